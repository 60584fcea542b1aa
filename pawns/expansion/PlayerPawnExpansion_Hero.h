#pragma once
// The hero stance scripts as one data-driven class: the stances it stages,
// each skill's shape (three stages, three stages holding the effect, one
// stage, or none) and which stance skill names each event's effect.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pawns/kinds/PawnExpansion.h"

namespace VORN {

namespace expansion {

enum class HeroSkill : uint8_t { None, ThreeStage, HeldThreeStage, Single };

struct HeroFx {
  int32_t event = 0;
  int32_t stanceSkill = 1;  // SKILL_INDEX_01..04 of the stance record
  bool casting = false;
};

struct HeroSpec {
  std::string className;
  std::vector<int64_t> _overrideStanceIndexs;  // the stances whose skills the script stages
  std::array<HeroSkill, 4> skills{};
  std::vector<HeroFx> fx;
};

// Zizud, Dizu and Zovozid.
std::vector<const HeroSpec*> HeroSpecs();

}  // namespace expansion

class PlayerPawnExpansion_Hero : public PlayerPawnExpansion {
  VORN_ENGINE_TYPE(PlayerPawnExpansion_Hero, PlayerPawnExpansion)

 public:
  // The spec lives for the process; set before Setup.
  void SetSpec(const expansion::HeroSpec* spec) { _spec = spec; }
  const expansion::HeroSpec* Spec() const { return _spec; }
  std::span<const int64_t> OverrideStanceIndexs() const override;
  const FxData& GetFxData(eStateEventType type) override;
  void SkillAttack01_Observable(rx::ObservableStateMachineTrigger* trigger) override { Observe(1, trigger); }
  void SkillAttack02_Observable(rx::ObservableStateMachineTrigger* trigger) override { Observe(2, trigger); }
  void SkillAttack03_Observable(rx::ObservableStateMachineTrigger* trigger) override { Observe(3, trigger); }
  void SkillAttack04_Observable(rx::ObservableStateMachineTrigger* trigger) override { Observe(4, trigger); }

 private:
  void Observe(int32_t n, rx::ObservableStateMachineTrigger* trigger);
  void OnFirstStage(int32_t n, float length);
  void OnHoldStage(int32_t n, float length);
  void OnSingleStage(int32_t n, float length);
  void OnFinishExit(int32_t n);

  const expansion::HeroSpec* _spec = nullptr;
  FxData _fxData;  // what GetFxData last answered
  // First stages entered, and that count when each finishing state was
  // entered: a finishing exit after a newer first stage ends nothing.
  uint64_t _firstStageEnters = 0;
  std::array<uint64_t, 4> _finishEnteredAt{};
};

}  // namespace VORN
