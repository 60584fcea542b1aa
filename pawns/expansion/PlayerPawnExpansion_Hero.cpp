/*
 * Drives hero skills through their animation states, following a HeroSpec that gives each of four
 * skills a shape. Observe subscribes handlers for the states that shape uses. In a three-stage
 * skill the first stage notes when the cast ends and requests the second, the second raises the
 * skill's event and requests the third, and leaving the third ends the skill. A single-stage skill
 * does its work in one state. GetFxData resolves the effect for an event from the current stance's
 * record.
 */
#include "pawns/expansion/PlayerPawnExpansion_Hero.h"

#include "engine/Time.h"
#include "engine/animation/AnimatorData.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/expansion/TemplateSpec.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cStanceBasicTable.h"

namespace VORN {

namespace expansion {

namespace {

// The stances each script stages.
namespace PlayerPawnExpansion_Zizud {
constexpr int64_t CONSTRUCTION_STANCE_INDEX = 1018102;
}
namespace PlayerPawnExpansion_Dizu {
constexpr int64_t CONSTRUCTION_STANCE_INDEX = 1021101, DESTROYER_STANCE_INDEX = 1021102;
}
namespace PlayerPawnExpansion_Zovozid {
constexpr int64_t STRUCTUREBUILDS_STANCE_INDEX = 1019102;
}

std::vector<HeroSpec> MakeHeroSpecs() {
  namespace Zizud = PlayerPawnExpansion_Zizud;
  namespace Dizu = PlayerPawnExpansion_Dizu;
  namespace Zovozid = PlayerPawnExpansion_Zovozid;
  using S = HeroSkill;
  const std::vector<HeroFx> builders = {
      {SKILL_01_02_ENTER, 1, false}, {SKILL_02_02_ENTER, 2, false}, {SKILL_03_02_ENTER, 3, false}};
  std::vector<HeroSpec> v;
  // Skill 4 of Zizud and Dizu stays unstaged: neither the pawn nor the script starts or ends it.
  v.push_back({"PlayerPawnExpansion_Zizud",
               {Zizud::CONSTRUCTION_STANCE_INDEX},
               {S::ThreeStage, S::ThreeStage, S::ThreeStage, S::None},
               builders});
  v.push_back({"PlayerPawnExpansion_Dizu",
               {Dizu::CONSTRUCTION_STANCE_INDEX, Dizu::DESTROYER_STANCE_INDEX},
               {S::ThreeStage, S::ThreeStage, S::ThreeStage, S::None},
               builders});
  v.push_back({"PlayerPawnExpansion_Zovozid",
               {Zovozid::STRUCTUREBUILDS_STANCE_INDEX},
               {S::Single, S::HeldThreeStage, S::HeldThreeStage, S::Single},
               {{SKILL_01_01_ENTER, 1, false},
                {SKILL_02_02_ENTER, 2, true},
                {SKILL_03_02_ENTER, 3, true},
                {SKILL_04_01_ENTER, 4, false}}});
  return v;
}

}  // namespace

std::vector<const HeroSpec*> HeroSpecs() {
  static const std::vector<HeroSpec> specs = MakeHeroSpecs();
  std::vector<const HeroSpec*> out;
  // Iterates by reference because the pointers must refer to the static vector's elements, which
  // are built once and then stay put.
  for (const HeroSpec& s : specs) out.push_back(&s);
  return out;
}

}  // namespace expansion

namespace {

struct HeroStates {
  std::array<std::array<int32_t, 3>, 4> hashes{};
  std::array<std::array<std::string, 3>, 4> names;
};

// Names and hashes are computed on the first call and shared by all heroes. Both arrays are
// indexed from 0, so skill 2 stage 3 is at [1][2].
const HeroStates& States() {
  static const HeroStates states = [] {
    HeroStates s;
    for (int32_t n = 1; n <= 4; ++n)
      for (int32_t v = 1; v <= 3; ++v) {
        s.names[size_t(n - 1)][size_t(v - 1)] = expansion::SkillStateName(n, v);
        s.hashes[size_t(n - 1)][size_t(v - 1)] = engine::AnimatorNameHash(s.names[size_t(n - 1)][size_t(v - 1)]);
      }
    return s;
  }();
  return states;
}

}  // namespace

std::span<const int64_t> PlayerPawnExpansion_Hero::OverrideStanceIndexs() const {
  return _spec ? std::span<const int64_t>(_spec->_overrideStanceIndexs) : std::span<const int64_t>();
}

// The first row matching the event wins. For PlayerPawnExpansion_Zovozid, SKILL_02_02_ENTER finds
// stanceSkill 2 with casting true, so the name comes from the stance's SKILL_INDEX_02. The result
// refers to _fxData, which the next successful lookup overwrites, so copy it if it must last.
const BasePawnExpansion::FxData& PlayerPawnExpansion_Hero::GetFxData(eStateEventType type) {
  IExpansionHeroPawn* pawn = HeroPawnPort();
  if (!_spec || !pawn) return NoFx();
  auto stance = detail::Row(TableManager::stanceBasicTable(), _curStanceIndex);
  if (!stance) return NoFx();
  for (const expansion::HeroFx& row : _spec->fx) {
    if (row.event != static_cast<int32_t>(type)) continue;
    const int64_t skills[] = {stance->SKILL_INDEX_01, stance->SKILL_INDEX_02, stance->SKILL_INDEX_03,
                              stance->SKILL_INDEX_04};
    // stanceSkill counts from 1; a value outside 1 to 4 yields index 0.
    const int64_t index = row.stanceSkill >= 1 && row.stanceSkill <= 4 ? skills[row.stanceSkill - 1] : 0;
    _fxData = {false, row.casting, pawn->ExpansionSkillFxName(index)};
    return _fxData;
  }
  return NoFx();
}

void PlayerPawnExpansion_Hero::Observe(int32_t n, rx::ObservableStateMachineTrigger* trigger) {
  if (!_spec || n < 1 || n > 4) return;
  const auto shape = _spec->skills[size_t(n - 1)];
  if (shape == expansion::HeroSkill::None) return;
  const auto& h = States().hashes[size_t(n - 1)];
  engine::Ref<PlayerPawnExpansion_Hero> self(this);
  const int32_t pawnId = _pawnId;
  // The pawn id is captured at subscription and compared on each call, so a handler left from an
  // earlier pawn does nothing once this object serves another.
  auto bind = [self, pawnId, n](void (PlayerPawnExpansion_Hero::*fn)(int32_t, float)) {
    return [self, pawnId, n, fn](float length) {
      PlayerPawnExpansion_Hero* s = self.Get();
      if (s && s->_pawnId == pawnId) (s->*fn)(n, length);
    };
  };
  if (shape == expansion::HeroSkill::Single) {
    Subscribe(trigger, false, h[0], bind(&PlayerPawnExpansion_Hero::OnSingleStage));
    Subscribe(trigger, true, h[0], [self, pawnId](float) {
      PlayerPawnExpansion_Hero* s = self.Get();
      if (!s || s->_pawnId != pawnId) return;
      if (IExpansionHeroPawn* p = s->HeroPawnPort()) p->ExpansionSkillExit();
    });
    return;
  }
  Subscribe(trigger, false, h[0], bind(&PlayerPawnExpansion_Hero::OnFirstStage));
  Subscribe(trigger, false, h[1], bind(&PlayerPawnExpansion_Hero::OnHoldStage));
  // Only the held shape removes the casting effect when the third stage begins.
  const bool held = shape == expansion::HeroSkill::HeldThreeStage;
  Subscribe(trigger, false, h[2], [self, pawnId, n, held](float) {
    PlayerPawnExpansion_Hero* s = self.Get();
    if (!s || s->_pawnId != pawnId) return;
    // Remembers which first-stage entry this finish belongs to; OnFinishExit compares it with the
    // running count.
    s->_finishEnteredAt[size_t(n - 1)] = s->_firstStageEnters;
    if (held) s->RemoveCastingFx();
  });
  Subscribe(trigger, true, h[2], [self, pawnId, n](float) {
    PlayerPawnExpansion_Hero* s = self.Get();
    if (s && s->_pawnId == pawnId) s->OnFinishExit(n);
  });
}

void PlayerPawnExpansion_Hero::OnFirstStage(int32_t n, float length) {
  // One counter serves all four skills, so starting any three-stage skill marks earlier finishes
  // as outdated.
  ++_firstStageEnters;
  IExpansionHeroPawn* pawn = HeroPawnPort();
  if (!pawn) return;
  const std::string& state = States().names[size_t(n - 1)][0];
  pawn->ExpansionSkillEnter(state);
  if (!pawn->ExpansionHasCurUseSkill()) return;
  int32_t castFireTime = 0;
  if (!pawn->TryGetCurUseSkillCastFireTime(castFireTime)) return;  // no skill record: no chain
  // The cast time is in milliseconds while the engine clock is in seconds: 1500 puts the end 1.5
  // seconds from now.
  _castingEndTime = engine::Time::realtimeSinceStartup() + float(castFireTime) * 0.001f;
  PlayNextSkillAnimation(state, pawn->ExpansionCastSkillIndex(), 2, 3, length, false);
}

void PlayerPawnExpansion_Hero::OnHoldStage(int32_t n, float length) {
  IExpansionHeroPawn* pawn = HeroPawnPort();
  if (!pawn) return;
  StateEvent(SkillEvent(n, 2), true, 0.0f, engine::Vector3::zero(), true);
  PlayNextSkillAnimation(States().names[size_t(n - 1)][1], pawn->ExpansionCastSkillIndex(), 3, 3, length, true);
}

void PlayerPawnExpansion_Hero::OnSingleStage(int32_t n, float length) {
  IExpansionHeroPawn* pawn = HeroPawnPort();
  if (!pawn) return;
  const std::string& state = States().names[size_t(n - 1)][0];
  pawn->ExpansionSkillEnter(state);
  StateEvent(SkillEvent(n, 1), true, 0.0f, engine::Vector3::zero(), true);
  engine::Ref<PlayerPawnExpansion_Hero> self(this);
  const int32_t pawnId = _pawnId;
  // Once the state's length has passed, the animation is set to NONE, as no further stage follows.
  // The id is checked again because the pawn may have changed during the wait.
  DelayCall(state, length, [self, pawnId] {
    PlayerPawnExpansion_Hero* s = self.Get();
    if (!s || s->_pawnId != pawnId) return;
    if (IExpansionHeroPawn* p = s->HeroPawnPort()) p->ExpansionPlayAnimation(eCharacterAnimation::NONE, 0, 0, false);
  });
}

// Ends the skill only if no first stage was entered since this finish began. If the finish was
// entered at count 7 and another cast has raised it to 8, the exit is ignored, so the old skill's
// late exit can't end the new one. If the count is still 7, the pawn is told.
void PlayerPawnExpansion_Hero::OnFinishExit(int32_t n) {
  if (_firstStageEnters != _finishEnteredAt[size_t(n - 1)]) return;
  if (IExpansionHeroPawn* pawn = HeroPawnPort()) pawn->ExpansionSkillExit();
}

}  // namespace VORN
