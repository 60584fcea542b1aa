#pragma once
// The bosses that keep their own dispatch instead of the template's: each
// announced index starts one animation with or without its warning, a few
// indexes only set off effects already in play, and the stages are rows of
// the template's verbs. Dilos Latemn (a teleport that waits for its strike)
// and the treasure golem (a skill joined from three announcements) add their
// own acts to the same rows.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "pawns/expansion/MonsterPawnExpansion_Template.h"

namespace VORN {

namespace expansion {

// Where the effects of `fixPos` stages play after a start.
enum class Fix : uint8_t { Keep, FromEnd, Zero };

// What an announced index starts: (kind, n, v), its warning until the cast.
struct BossStart {
  int64_t index = 0;
  eCharacterAnimation kind{};
  int32_t n = 0;
  int32_t v = 0;
  bool warn = true;
  Fix fix = Fix::Keep;
  int32_t custom = 0;  // the script's own start instead
};

struct DirectBossSpec {
  TemplateSpec base;  // class, effects, chains, ignored indexes, boss zone
  std::vector<BossStart> starts;
  // Ignored indexes that raise the interaction of their own index.
  std::vector<int64_t> interactions;
  // Loading an index's records also sets the cast clock.
  bool tableSetsClock = false;
  // A start whose level record is this index's plays without warning.
  int64_t noWarnLevelIndex = 0;
};

// Doctor Vudaduz, Chimera and FranMothtein.
std::vector<const DirectBossSpec*> DirectBossSpecs();
const DirectBossSpec& DilosLatemnSpec();
const DirectBossSpec& TreasureGolemSpec();

}  // namespace expansion

class MonsterPawnExpansion_DirectBoss : public MonsterPawnExpansion_Template {
  VORN_ENGINE_TYPE(MonsterPawnExpansion_DirectBoss, MonsterPawnExpansion_Template)

 public:
  void SetBossSpec(const expansion::DirectBossSpec* spec);
  const expansion::DirectBossSpec& BossSpec() const { return *_boss; }

  void OnAttack(int64_t skillIndex, const engine::Vector3& startSkillPos, float startSkillDir,
                const engine::Vector3& endSkillPos, float endSkillDir, int16_t atkMotionNo, int16_t attackCount,
                int32_t targetPawnId) override;
  // A follow-up's stage: (SKILL, n, v) with its warning.
  void SkillAttack(int32_t animNumber, int32_t animValue) override;
  using MonsterPawnExpansion::Attack;
  // (kind, n, v), then, warned, the cast clock and the warning.
  void Attack(eCharacterAnimation kind, int32_t animNumber, int32_t animValue, bool warn = true);

 protected:
  // Records of the index (and the cast clock where the spec says so); false
  // when they are missing.
  bool LoadSkill(int64_t skillIndex);
  const expansion::BossStart* FindStart(int64_t skillIndex) const;
  void StartIndex(const expansion::BossStart& start);
  virtual void CustomStart(const expansion::BossStart& /*start*/) {}
  // Not listed with the keyed steps, so an announcement does not cancel it.
  void UnlistedCall(std::string_view key, float sec, Action act);
  void CancelUnlistedCall(std::string_view key);

  const expansion::DirectBossSpec* _boss = nullptr;
};

class MonsterPawnExpansion_DilosLatemn final : public MonsterPawnExpansion_DirectBoss {
  VORN_ENGINE_TYPE(MonsterPawnExpansion_DilosLatemn, MonsterPawnExpansion_DirectBoss)

 public:
  static constexpr int64_t IDX_SKILL_ATTACK_1_1 = 3200100800;
  static constexpr int64_t IDX_SKILL_ATTACK_1_2 = 3200100810;
  enum Custom : int32_t { kTeleport = 1, kSkill2Or4, kBasicFx, kLandOrLeave, kRisen };

  MonsterPawnExpansion_DilosLatemn();
  void Setup(IExpansionMonsterPawn* pawn) override;
  void Clear() override;
  void OnAttack(int64_t skillIndex, const engine::Vector3& startSkillPos, float startSkillDir,
                const engine::Vector3& endSkillPos, float endSkillDir, int16_t atkMotionNo, int16_t attackCount,
                int32_t targetPawnId) override;
  void Disappear(const std::shared_ptr<NetPacket::sNetCastingSkillInfoT>& casting) override;
  void Die() override;

  bool IsTeleportComplete() const { return _isTeleportComplete; }
  bool IsDisappearing() const { return _isDisppear; }
  bool HasPendingStrike() const { return _pendingStrike.has_value(); }

 protected:
  void CustomStart(const expansion::BossStart& start) override;
  void RunCustom(const expansion::Act& act, float length) override;
  void OnDestroy() override;

 private:
  engine::Routine WaitForTeleport();
  void Strike(const AttackData& strike);
  void SkillAttack_1();
  void LandOrLeave();

  bool _isDisppear = false;
  bool _isTeleportComplete = false;
  // One strike waits for the rise, however late; a later announcement takes its place.
  std::optional<AttackData> _pendingStrike;
  int32_t _pendingStrikePawnId = 0;
  bool _isWaitingForTeleport = false;
  bool _loggedOffMesh = false;
};

class MonsterPawnExpansion_TreasureGolem final : public MonsterPawnExpansion_DirectBoss {
  VORN_ENGINE_TYPE(MonsterPawnExpansion_TreasureGolem, MonsterPawnExpansion_DirectBoss)

 public:
  static constexpr int64_t IDX_SKILL_ATTACK_2_1 = 3200100200;
  static constexpr int64_t IDX_SKILL_ATTACK_2_2 = 3200100210;
  static constexpr int64_t IDX_SKILL_ATTACK_2_3 = 3200100220;
  enum Custom : int32_t { kPart1 = 1, kPart2, kPart3, kRendezvous };

  MonsterPawnExpansion_TreasureGolem();
  void OnAttack(int64_t skillIndex, const engine::Vector3& startSkillPos, float startSkillDir,
                const engine::Vector3& endSkillPos, float endSkillDir, int16_t atkMotionNo, int16_t attackCount,
                int32_t targetPawnId) override;
  const std::array<bool, 2>& IsUsingSkill2() const { return _isUsingSkill2; }

 protected:
  void CustomStart(const expansion::BossStart& start) override;
  void RunCustom(const expansion::Act& act, float length) override;

 private:
  // Part `index` of skill 2 at stage v with its own records and warning.
  void SkillAttack_2(int64_t index, int32_t value);
  void Rendezvous(size_t flag, int64_t index, int32_t value, float wait, std::string_view key);

  // Made false at construction too, so a part 2 or 3 before any part 1 waits.
  std::array<bool, 2> _isUsingSkill2{false, false};
};

}  // namespace VORN
