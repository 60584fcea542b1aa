// A hero's skill animation (slot parameters, speed from the cast time),
// its clip queries, the stance's effect names and preloads, and its
// footstep, attack, skill and death sounds.
#include <array>
#include <string>

#include "engine/Animator.h"
#include "engine/Time.h"
#include "framework/MyDebug.h"
#include "pawns/core/PawnServices.h"
#include "pawns/fx/FxFactory.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/PawnModel.h"
#include "runtime/Format.h"
#include "shell/Consts.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cStanceBasicTable.h"

namespace VORN {

namespace {

// Turns a skill index into a stance slot from 1 to 4, and from that slot picks the clips to
// measure and the animator parameter to set. PlaySkillAnimation combines these with the cast time
// of _curUseSkillData, which must therefore be set before it is called. Effect names are built
// from the current stance record and the skill row, and serve both preloading and unloading. The
// sound methods play through the hero's audio source, with some voices and footsteps kept for the
// user's pawn.
constexpr std::array<const char*, 3> kSkillClipParts = {"_01", "_02", "_03"};
// Position is slot number minus one, in the same order as the stance row's four skill columns.
constexpr std::array<const char*, 4> kSkillSlots = {"Skill_01", "Skill_02", "Skill_03", "Skill_04"};

// Gives 1, which changes nothing when multiplied, unless an arena world is current and a zone
// exists to supply its play speed.
float ArenaSpeed() {
  DataManager* dm = DataManager::inst();
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  return dm && dm->IsCurArenaWorld() && zone ? zone->ArenaPlaySpeed() : 1.0f;
}

}  // namespace

int32_t PlayerPawn::GetStanceSkillSlot(int64_t skillIndex) const {
  const auto* stance = _stanceBasicTableRecord.get();
  // Refusing index 0 also keeps an unfilled slot holding 0 from being taken for a match.
  if (!stance || skillIndex == 0) return 0;
  const int64_t slots[] = {stance->SKILL_INDEX_01, stance->SKILL_INDEX_02, stance->SKILL_INDEX_03,
                           stance->SKILL_INDEX_04};
  // The result is 1-based so that 0 can mean "not in this stance". If a skill stands in two slots,
  // the lower one wins.
  for (int32_t i = 0; i < 4; ++i)
    if (slots[i] == skillIndex) return i + 1;
  return 0;
}

float PlayerPawn::GetUseSkillAnimationLength(int64_t skillIndex) const {
  const int32_t slot = GetStanceSkillSlot(skillIndex);
  // A skill outside the stance is measured with the Skill_01 clips. For slot 2 the sum covers
  // Skill_02_01, Skill_02_02 and Skill_02_03.
  const std::string base = kSkillSlots[static_cast<size_t>(slot == 0 ? 0 : slot - 1)];
  float total = 0.0f;
  for (const char* part : kSkillClipParts) total += GetAnimationLength(base + part);
  return total;
}

int32_t PlayerPawn::GetUseSkillAnimatorParameterNameHash(int64_t skillIndex) const {
  switch (GetStanceSkillSlot(skillIndex)) {
    case 1: return Consts::ANIM_PARAM_HASH_SKILL_01;
    case 2: return Consts::ANIM_PARAM_HASH_SKILL_02;
    case 3: return Consts::ANIM_PARAM_HASH_SKILL_03;
    case 4: return Consts::ANIM_PARAM_HASH_SKILL_04;
    default: return Consts::ANIM_PARAM_HASH_NONE;
  }
}

float PlayerPawn::GetUseSkillTotalAnimationLength(std::span<const std::string_view> animationNames) const {
  float total = 0.0f;
  for (std::string_view name : animationNames) total += GetAnimationLength(name);
  return total;
}

bool PlayerPawn::IsFirstAttacking() const { return GetCurrAnimationName() == "Attack_01_01"; }
bool PlayerPawn::IsLastAttacking() const { return GetCurrAnimationName() == "Attack_03_01"; }
bool PlayerPawn::IsPlayingReviveAnimation() const { return GetCurrAnimationName() == "Revive_01_01"; }

// False covers more than a filled next clip: it is also the answer during the last attack and when
// no attack is playing.
bool PlayerPawn::IsEmptyNextAttackAnimation() const {
  const std::string clip = GetCurrAnimationName();
  if (clip == "Attack_01_01") return IsAnimationEmpty("Attack_02_01");
  if (clip == "Attack_02_01") return IsAnimationEmpty("Attack_03_01");
  return false;
}

void PlayerPawn::PlaySkillAnimation(int64_t skillIndex, int32_t attackCount, float arenaSpeed) {
  PawnModel* model = Model();
  engine::Animator* animator = model ? model->animator() : nullptr;
  // The cast time comes from this record, while the slot comes from skillIndex, so both must
  // describe the same skill.
  const tbl::cSkillBasicTable_Record* skill = _curUseSkillData.get();
  if (!skill) {
    MyDebug::LogError("_curUseSkillData is Null ");
    return;
  }
  if (!animator) return;
  // Cleared only after both guards, so a call that cannot play leaves the flag alone.
  _isBattleAnimationEnd = false;
  // A cast time of 0 plays at speed 1 (the speed guards its division).
  animator->SetSpeed(GetSkillSpeed(GetUseSkillAnimationLength(skillIndex), static_cast<float>(skill->CASTING_TIME)) *
                     arenaSpeed);
  model->SetAnimatorParameterBool(Consts::ANIM_PARAM_HASH_FIGHT, true);
  model->SetAnimatorParameterBool(GetUseSkillAnimatorParameterNameHash(skillIndex), true);
  // The parameter is set only for a hero with an expansion whose animator has it. A count of 0 is
  // sent as 1; a count of 3 stays 3.
  if (_playerPawnExpansion && model->AnimatorParameters().count(Consts::ANIM_PARAM_HASH_SKILLVALUE))
    model->SetAnimatorParameterInt(Consts::ANIM_PARAM_HASH_SKILLVALUE, attackCount == 0 ? 1 : attackCount);
}

std::string PlayerPawn::GetSkillFxName(int64_t skillIndex) const {
  if (skillIndex == 0) return {};
  const auto skill = detail::Row(TableManager::skillBasicTable(), skillIndex);
  if (!skill) return {};
  // Without a stance record the name is still built, with an empty stance code, whereas
  // ExpansionSkillFxName returns an empty name.
  const std::string stance = _stanceBasicTableRecord ? _stanceBasicTableRecord->STANCE_CODE.str() : std::string();
  return GetPCSkillFxName(stance, skill->SKILL_CODE.view());
}

void PlayerPawn::LoadStanceBasicAttackFx(int64_t stanceIndex) {
  if (stanceIndex == 0) return;
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  FxFactory* fx = zone ? zone->fxFactory() : nullptr;
  if (!fx) return;
  for (int32_t n = 1; n <= 3; ++n)
    if (const std::string name = GetBasicAttackFxName(n); !name.empty()) fx->PreloadFx(name, true);
  // The basic attack effects are already requested by now, so a missing stance row skips only the
  // skill effects.
  const auto stance = detail::Row(TableManager::stanceBasicTable(), stanceIndex);
  if (!stance) return;
  // Unfilled slots need no test of their own: index 0 gives an empty name, which is skipped.
  for (int64_t skill : {stance->SKILL_INDEX_01, stance->SKILL_INDEX_02, stance->SKILL_INDEX_03, stance->SKILL_INDEX_04})
    if (const std::string name = GetSkillFxName(skill); !name.empty()) fx->PreloadFx(name, true);
}

// Mirrors LoadStanceBasicAttackFx and must keep covering the same effects. Skill names contain the
// code held in _stanceBasicTableRecord, so they match the loaded ones only while that record is
// the same as at loading.
void PlayerPawn::UnloadStanceBasicAttackFx(int64_t stanceIndex) {
  if (stanceIndex == 0) return;
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  FxFactory* fx = zone ? zone->fxFactory() : nullptr;
  if (!fx) return;
  for (int32_t n = 1; n <= 3; ++n)
    if (const std::string name = GetBasicAttackFxName(n); !name.empty()) fx->UnloadFx(name, true);
  const auto stance = detail::Row(TableManager::stanceBasicTable(), stanceIndex);
  if (!stance) return;
  for (int64_t skill : {stance->SKILL_INDEX_01, stance->SKILL_INDEX_02, stance->SKILL_INDEX_03, stance->SKILL_INDEX_04})
    if (const std::string name = GetSkillFxName(skill); !name.empty()) fx->UnloadFx(name, true);
}

void PlayerPawn::PlayFootStep() {
  CharacterPawn::PlayFootStep();
  // The base handling runs for every hero; the sound below is for the user's pawn alone.
  if (!_isUserPawn) return;
  const float now = engine::Time::realtimeSinceStartup();
  // Limits how often steps sound. With a duration of 0.3 and the last sound at 10.0, a step at
  // 10.2 is silent and leaves the stored time alone, while one at 10.4 plays.
  if (!(now - _lastPlayFootstepSoundSec > _footstepSfxDuration)) return;
  _lastPlayFootstepSoundSec = now;
  PlayFootstepSound();
}

void PlayerPawn::PlayFootstepSound() { PawnServices::Sound().PlaySE_CharacterFootstep(_tmAudioSource.Get()); }

void PlayerPawn::PlayAttackSound(int32_t attackStateNumber, float attackSpeed) {
  // The arena factor multiplies the given speed: 1.5 in an arena running at 2 gives 3. It applies
  // to the attack sound, not to the shout.
  const float speed = attackSpeed * ArenaSpeed();
  const std::string_view stance =
      _stanceBasicTableRecord ? _stanceBasicTableRecord->STANCE_CODE.view() : std::string_view();
  IPawnSound& sound = PawnServices::Sound();
  sound.PlaySE_CharacterAttack(_tmAudioSource.Get(), _pawnCode, stance, attackStateNumber, speed);
  sound.PlayVoice_CharacterAttackShout(_tmAudioSource.Get(), _pawnCode, attackStateNumber);
}

void PlayerPawn::PlaySkillSound(float skillSpeed) {
  const tbl::cSkillBasicTable_Record* skill = _curUseSkillData.get();
  if (!skill) return;
  IPawnSound& sound = PawnServices::Sound();
  sound.PlaySE_CharacterSkill(_tmAudioSource.Get(), _pawnCode, skill->SKILL_CODE.view(), skillSpeed * ArenaSpeed());
  // The skill's sound effect plays for every hero, its voice only for the user's pawn.
  if (_isUserPawn) sound.PlayVoice_CharacterSkill(_tmAudioSource.Get(), _pawnCode, skill->SKILL_CODE.view());
}

void PlayerPawn::PlayDieSound() {
  if (_isUserPawn) PawnServices::Sound().PlayVoice_CharacterDeathShout(_tmAudioSource.Get(), _pawnCode);
}

}  // namespace VORN
