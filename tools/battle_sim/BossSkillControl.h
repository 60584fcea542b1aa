#pragma once
// The battle simulator's boss skill controllers: they stand in for the game
// server's cast announcements, one numeric-pad key per skill, for every boss
// pawn they were given and aimed at the fixed target.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/math/Vector3.h"

namespace VORN {
class CharacterPawn;
namespace tbl {
struct cMonsterBasicTable_Record;
}

namespace Tool {

// What a controller reads of a pawn: its id, world position and yaw. The
// zone world owns it; a controller keeps weak handles only.
struct BossSkillPawn {
  int32_t pawnId = 0;
  engine::Vector3 position;
  float yaw = 0;
};

class BattleSimulatorBaseBossSkillControl {
 public:
  static constexpr int kPadKeys = 9;
  // Where a caster or the target stands now; none once it has gone.
  using PawnSource = std::function<std::optional<BossSkillPawn>()>;
  virtual ~BattleSimulatorBaseBossSkillControl() = default;

  // Key 1..9: whether it carries a skill, and its announcement (nothing for
  // a key without one).
  virtual bool IsKeypad(int key) const = 0;
  virtual void Keypad(int /*key*/) {}
  // Key N by its own name, over the numbered form every caller uses.
  bool IsKeypad1() const { return IsKeypad(1); }
  bool IsKeypad2() const { return IsKeypad(2); }
  bool IsKeypad3() const { return IsKeypad(3); }
  bool IsKeypad4() const { return IsKeypad(4); }
  bool IsKeypad5() const { return IsKeypad(5); }
  bool IsKeypad6() const { return IsKeypad(6); }
  bool IsKeypad7() const { return IsKeypad(7); }
  bool IsKeypad8() const { return IsKeypad(8); }
  bool IsKeypad9() const { return IsKeypad(9); }
  void Keypad1() { Keypad(1); }
  void Keypad2() { Keypad(2); }
  void Keypad3() { Keypad(3); }
  void Keypad4() { Keypad(4); }
  void Keypad5() { Keypad(5); }
  void Keypad6() { Keypad(6); }
  void Keypad7() { Keypad(7); }
  void Keypad8() { Keypad(8); }
  void Keypad9() { Keypad(9); }
  // Replaces the casters and the target.
  void Setup(std::vector<std::weak_ptr<const BossSkillPawn>> bossPawns_,
             std::weak_ptr<const BossSkillPawn> targetPawn_);
  // The same with pawns of the zone world, read where they stand at each
  // announcement; a pawn no longer found under the id it had here is skipped.
  void Setup(const std::vector<engine::Ref<CharacterPawn>>& bossPawns_, const engine::Ref<CharacterPawn>& targetPawn_);
  virtual bool SetupSkillControl(const tbl::cMonsterBasicTable_Record* /*tableData*/) { return true; }

 protected:
  // One casting event per caster still on the map, in the order Setup got
  // them; nothing before the first Setup or once the target has gone.
  void Send_MonsterCasting(int64_t skillIndex_);

  bool _hasPawns = false;
  std::vector<PawnSource> _bossPawns;
  PawnSource _targetPawn;
};

// The key map built from the skill table for whatever monster is chosen.
class BattleSimulatorSkillController final : public BattleSimulatorBaseBossSkillControl {
 public:
  static constexpr int kKeys = 12;
  bool IsKeypad(int key) const override { return key >= 1 && key <= kKeys && _iskeypad[key - 1]; }
  void Keypad(int key) override { Send_MonsterCastingKeyPad(key - 1); }
  // Keys past the pad's nine: no key or button reaches them.
  bool IsKeypad10() const { return IsKeypad(10); }
  bool IsKeypad11() const { return IsKeypad(11); }
  bool IsKeypad12() const { return IsKeypad(12); }
  void Keypad10() { Keypad(10); }
  void Keypad11() { Keypad(11); }
  void Keypad12() { Keypad(12); }
  bool SetupSkillControl(const tbl::cMonsterBasicTable_Record* tableData) override;
  static bool CheckNextSkillIndex(int64_t num1, int64_t num2) { return num1 / 100 == num2 / 100; }

  // The first skill of each group in key order (position 0 is key 1); none
  // until a setup found one.
  const std::optional<std::vector<int64_t>>& SkillTableData() const { return skillTableData; }

 private:
  void Send_MonsterCastingKeyPad(int index);
  void SetKeyPadControl(int index);

  std::array<bool, kKeys> _iskeypad{};
  std::optional<std::vector<int64_t>> skillTableData;
};

// One boss's fixed keys.
struct BossSkillPreset {
  const char* name;
  std::array<int64_t, BattleSimulatorBaseBossSkillControl::kPadKeys> keys;  // 0: no skill
  int moveKey;  // the key raising a teleport move instead of a cast, or 0
};
std::span<const BossSkillPreset> BossSkillPresets();
const BossSkillPreset* FindBossSkillPreset(const std::string& name);

class BattleSimulatorPresetSkillControl final : public BattleSimulatorBaseBossSkillControl {
 public:
  explicit BattleSimulatorPresetSkillControl(const BossSkillPreset& preset) : _preset(preset) {}
  bool IsKeypad(int key) const override { return key >= 1 && key <= kPadKeys && _preset.keys[key - 1] != 0; }
  void Keypad(int key) override;

 private:
  void Send_MonsterMove(int64_t skillIndex);
  const BossSkillPreset& _preset;
};

}  // namespace Tool
}  // namespace VORN
