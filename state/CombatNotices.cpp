// The server decides every hit, heal, buff and death; here they reach the
// pawn data and the events the pawns, the HUD and the floating numbers
// follow. Also the stance and leader requests, the party condition tests,
// HP updates with their deaths, and the low-HP warning.
#include <algorithm>
#include <optional>
#include <string>

#include "framework/MyDebug.h"
#include "messages/c2s/Skill_records.h"
#include "messages/c2s/Team_records.h"
#include "messages/common/FieldRecords_records.h"
#include "messages/common/Records_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/CooltimeManager.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/SystemSettingDocument.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "state/cOtherPawnData.h"
#include "state/cTargetData.h"
#include "state/models/cGuildBattleData.h"
#include "tables/TableGeneration.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCostumeBasicTable.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "state/StateHelpers.h"

namespace VORN {

using NetPacket::sNetTargetInfoT;
using A = eNetAbilityType;

namespace {

using statedetail::Bus;

// Builds the cooldown key from hero and skill, so hero 7 with skill 1200 gives "7_1200". The same
// text must come out when a cooldown is started, looked up and removed, or a stop notice would
// miss the entry the cast made.
std::string CooltimeKey(uint64_t charUid, int64_t skillIdx) {
  return runtime::Format("{0}_{1}", {charUid, skillIdx});
}

// Tests the table index against the settings' list of hidden characters. The cast and hit handlers
// below drop a notice about such a target before it changes data or raises an event.
bool IsInvisibleIndex(int64_t tableIndex) {
  const auto& hidden = SystemSettingDocument::INVISIBLE_CHARACTER_INDEX();
  return std::find(hidden.begin(), hidden.end(), tableIndex) != hidden.end();
}

// A missing position becomes the default vector, so callers need no null test of their own. The
// direction is read apart from this and falls back to 0 in the same case.
engine::Vector3 NoticePosOf(const std::shared_ptr<NetPacket::sNetPositionT>& p) {
  return p ? engine::Vector3(p->X, p->Y, p->Z) : engine::Vector3();
}

// Wrapping 32-bit arithmetic, as the servers' values are summed.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

}  // namespace

// --- Hit results ---------------------------------------------------------------

cTargetData::cTargetData(int32_t attacker, const sNetTargetInfoT& t, std::span<const int64_t> indexes,
                         bool isNormalAttack, std::string skillCode, int16_t comboNo, int16_t comboUseCnt)
    : _attackerId(attacker),
      _actorId(t.ActorId),
      _hp(t.Hp),
      _hpMax(t.MaxHp),
      _sp(t.Sp),
      _spMax(t.MaxSp),
      _damage(t.Damage),
      _reflectDmg(t.CounterDmg),
      _abilityValueIndexs(indexes.begin(), indexes.end()),
      _skillCode(std::move(skillCode)),
      _isNormalAttack(isNormalAttack),
      _comboNo(comboNo),
      _comboUseCnt(comboUseCnt) {
  // The order matters for one step: TakeEffectRows walks _abilityValueIndexs, which the
  // initializer list has already filled. The flags, the costume type and the buff lists don't
  // depend on each other.
  SetAttackResultBitFlag(t.AttackResultBitFlag);
  TakeEffectRows();
  TakeCostumeWeaponType();
  if (t.ChangePos) _changePos = Extensions::ToVector3(*t.ChangePos);
  TakeBuffLists(t);
}

// Builds a hit from loose values instead of a server record. HP and damage come from the
// arguments, while the maxima, SP and shield are read from the target's current data; a null
// target gives zeros for them. The reflected-damage event in RecvPkt_NtfyAbilityData is made this
// way.
cTargetData::cTargetData(int32_t bitFlag, int32_t attackerPawnId, int32_t actorId, const cBasePawnData* target,
                         int32_t hp, int32_t damage, int64_t skillIndex, std::span<const int64_t> indexes,
                         uint64_t skillEndTime, const engine::Vector3& changePos,
                         std::span<const sBuffData> addBuffDatas, bool isNormalAttack, int16_t comboNo,
                         int16_t comboUseCnt)
    : _attackerId(attackerPawnId),
      _actorId(actorId),
      _hp(hp),
      _hpMax(target ? target->HpMax() : 0),
      _sp(target ? target->Sp() : 0),
      _spMax(target ? target->SpMax() : 0),
      // Hit takes these over: a hit from values keeps the pawn's shield.
      _reinforce(target ? target->ReinForce() : 0),
      _reinforceMax(target ? target->ReinForceMax() : 0),
      _damage(damage),
      _abilityValueIndexs(indexes.begin(), indexes.end()),
      _isNormalAttack(isNormalAttack),
      _comboNo(comboNo),
      _comboUseCnt(comboUseCnt),
      _skillEndTime(skillEndTime),
      _changePos(changePos),
      _addBuffDatas(addBuffDatas.begin(), addBuffDatas.end()) {
  SetAttackResultBitFlag(bitFlag);
  TakeCostumeWeaponType();
  TakeEffectRows();
  // With no row for the skill the code text stays empty and the hit is still usable.
  if (const auto skill = detail::Row(TableManager::skillBasicTable(), skillIndex)) _skillCode = skill->SKILL_CODE;
}

// Builds a hit from a server record when only the skill and its level are known, so the
// ability-value indexes are looked up here instead of being handed in. Missing table rows are
// tolerated: without a level row there are no effects, and without a basic row the hit counts as a
// normal attack with no code.
cTargetData::cTargetData(int32_t attacker, const sNetTargetInfoT& t, int64_t skillIndex, int64_t skillLv,
                         int16_t comboNo, int16_t comboUseCnt)
    : _attackerId(attacker),
      _actorId(t.ActorId),
      _hp(t.Hp),
      _hpMax(t.MaxHp),
      _sp(t.Sp),
      _spMax(t.MaxSp),
      _reinforce(t.CurReinHp),
      _reinforceMax(t.MaxReinHp),
      _damage(t.Damage),
      _reflectDmg(t.CounterDmg),
      _isNormalAttack(true),
      _comboNo(comboNo),
      _comboUseCnt(comboUseCnt),
      _costumeWeaponType() {
  SetAttackResultBitFlag(t.AttackResultBitFlag);
  if (const auto level = detail::Row(TableManager::skillLevelTable(), skillIndex, skillLv)) {
    // A zero marks an unused column and is left out, so columns 11, 0, 13, 0, 0 become the list
    // 11, 13. MainAbilityValueTableRecord takes the front of that list, so the column order must
    // be kept.
    for (const int64_t index : {level->SKILL_ABILITYVALUE_INDEX_01, level->SKILL_ABILITYVALUE_INDEX_02,
                                level->SKILL_ABILITYVALUE_INDEX_03, level->SKILL_ABILITYVALUE_INDEX_04,
                                level->SKILL_ABILITYVALUE_INDEX_05})
      if (index != 0) _abilityValueIndexs.push_back(index);
  }
  // Must follow the loop above, since it resolves the indexes collected there; called earlier it
  // would find an empty list and leave _isDamage unset.
  TakeEffectRows();
  if (const auto skill = detail::Row(TableManager::skillBasicTable(), skillIndex)) {
    _isNormalAttack = skill->SKILL_ATTACK_TYPE == eNetSkillAttackType::NORMAL;
    _skillCode = skill->SKILL_CODE;
  }
  if (t.ChangePos) _changePos = Extensions::ToVector3(*t.ChangePos);
  TakeBuffLists(t);
}

// Copies the record's buff changes into this hit. Null entries among the added buffs are skipped,
// so _addBuffDatas can be shorter than the server's list, and the reserve is only an upper bound.
void cTargetData::TakeBuffLists(const sNetTargetInfoT& t) {
  _delBuffIndexs.assign(t.DelBuffList.begin(), t.DelBuffList.end());
  _addBuffDatas.reserve(t.AddBuffList.size());
  for (const auto& entry : t.AddBuffList) {
    if (!entry) continue;
    sBuffData buff;
    ApplyBuff(buff, *entry);
    _addBuffDatas.push_back(std::move(buff));
  }
}

// The main row is the one of the first index, not the first row that was found. If that index has
// no table row the answer is null, even when later indexes do have rows.
std::shared_ptr<tbl::cSkillAbilityValueTable_Record> cTargetData::MainAbilityValueTableRecord() const {
  if (_abilityValueIndexs.empty()) return nullptr;
  const auto* row = _skillAbilityValueTableRecords.Find(_abilityValueIndexs.front());
  return row ? *row : nullptr;
}

// The hit, critical and block marks are read from the lowest byte, but the hide test looks at the
// whole value. A flag of 256 therefore sets none of the three marks and still doesn't hide the
// floating number; only a flag of exactly 0 does.
void cTargetData::SetAttackResultBitFlag(int32_t bitFlag) {
  const auto low = static_cast<uint8_t>(bitFlag);
  _isHideFloating = bitFlag == 0;
  _isHit = (low & static_cast<uint8_t>(eNetAttackResultType::DAMAGE)) != 0;
  _isCritical = (low & static_cast<uint8_t>(eNetAttackResultType::CRITICAL_DAM)) != 0;
  _isBlocking = (low & static_cast<uint8_t>(eNetAttackResultType::BLK_SUCCESS)) != 0;
}

// Resolves each index to its ability-value row and, through that, to its ability. One ability of
// buff type DD is enough to make the whole hit a damage hit. Indexes without a row are passed over
// and stay in _abilityValueIndexs.
void cTargetData::TakeEffectRows() {
  for (const int64_t index : _abilityValueIndexs) {
    // The same index may stand in several columns; its row is added once, and the ability lookup
    // is not repeated.
    if (_skillAbilityValueTableRecords.ContainsKey(index)) continue;
    const auto value = detail::Row(TableManager::skillAbilityValueTable(), index);
    if (!value) continue;
    _skillAbilityValueTableRecords.Add(index, value);
    const auto ability = detail::Row(TableManager::skillAbilityTable(), value->SKILL_ABILITY_INDEX);
    if (ability && ability->ABILITY_BUFF_TYPE == eNetBuffType::DD) _isDamage = true;
  }
}

// Derives the weapon's effect type from the costume the attacker wears at this moment. When the
// attacker is unknown or the costume has no row, _costumeWeaponType keeps the value it was
// constructed with.
void cTargetData::TakeCostumeWeaponType() {
  auto* dm = DataManager::inst();
  std::shared_ptr<cBasePawnData> attacker;
  if (!dm || !dm->TryGetPawnData(_attackerId, attacker)) return;
  // The last costume's answer while the tables stay: a crowd's strikes come
  // from one look, mostly none.
  thread_local Arvelin::KeptByGeneration<int64_t, std::optional<std::string>> last;
  // The lambda's answer is kept per costume index, so it may depend on nothing but that index and
  // the tables. Anything taken from the attacker or this hit would be handed on to later hits with
  // the same costume.
  const auto& type = last.Get(attacker->WeaponCostumeIndex(), [](int64_t costume) -> std::optional<std::string> {
    const auto row = detail::Row(TableManager::costumeBasicTable(), costume);
    if (!row) return std::nullopt;
    // Several effect codes share one type: "Snow" is answered as "Santa" and "BlueMarlin" as
    // "Water". A code not named here passes through unchanged, so a new costume needs an entry
    // only when its type differs from its code.
    const std::string& code = row->EFFECT_CODE;
    if (code == "Santa" || code == "Snow") return "Santa";
    if (code == "SmarWatch") return "None";
    if (code == "BlueMarlin") return "Water";
    return code;
  });
  if (type) _costumeWeaponType = *type;
}

// --- Casting --------------------------------------------------------------------

void DataManager::RecvPkt_NtfyCastingSkill(const NetPacket::sNetCastingSkillInfoT& info) {
  // Settles first whether the caster can be shown at all, then raises the cast event. A caster may
  // be waiting to appear, known, or unknown; an unknown one costs the whole notice, because there
  // is no pawn to play the cast on.
  const int32_t caster = info.CastActorId;
  const int32_t target = info.TargetActorId;
  // The pawn id belongs to one of the own slots, but the hero uid and table index in the notice
  // name someone else. Going on would start cooldowns and change SP on the wrong hero, so the
  // notice ends here.
  if (const int32_t slot = OwnSlotOfPawnId(caster); slot >= 0 && IsAnotherHerosRecord(slot, info.CharUid, info.TableIdx)) {
    RefuseForeignOwnId(slot, caster, eForeignOwnIdKind::CAST,
                       runtime::Format("RecvPkt_NtfyCastingSkill : the cast of hero {0}, table {1}",
                                       {info.CharUid, info.TableIdx}));
    return;
  }
  auto* zone = CurZoneWorld();
  if (const auto* held = _waitAppearOtherPawnDatas.Find(caster)) {
    // Taken as a copy, because the Remove below erases the entry that held points to, and
    // PromoteWaiting still needs the data afterwards.
    const auto waiting = *held;
    if (const auto* shownTarget = _otherPawnDatas.Find(target); shownTarget && IsInvisibleIndex((*shownTarget)->GetTableIndex()))
      return;
    // A waiting hero that attacks the own party must be seen.
    if (IsPartyTarget(target)) {
      // The caster leaves the waiting list and any older shown pawn under the same id is cleared,
      // from the world first and then from the data, before the waiting data is promoted. This way
      // the two records never compete for one id.
      _waitAppearOtherPawnDatas.Remove(caster);
      if (_otherPawnDatas.ContainsKey(caster)) {
        if (zone) zone->DisappearOtherPawn(caster, nullptr);
        _otherPawnDatas.Remove(caster);
      }
      PromoteWaiting(caster, waiting);
    }
  } else {
    if (const auto targetData = GetPawnData(target); targetData && IsInvisibleIndex(targetData->GetTableIndex()))
      return;
    // For an unknown caster a reload of data that just disappeared is tried first. Failing that,
    // an appear request is queued, but only if the cast starts within sight range and no request
    // for this id is pending, so repeated casts don't queue the same id again. Without a zone the
    // range is 0.
    if (!HasPawnData(caster)) {
      if (TryDisappearPawnDataReload(caster, info.CharUid, info.TableIdx)) return;
      const engine::Vector3 start = NoticePosOf(info.StartPos);
      const bool pending = std::any_of(_appearReqPawnId.begin(), _appearReqPawnId.end(),
                                       [caster](const sAppearRequest& r) { return r.pawnId == caster; });
      if (!IsUserPawnDistanceOver(start, zone ? zone->pcSightRange() : 0.0f) && !pending) {
        AppendAppearRequest(caster);
        SendDelayAppearRequest();
      }
      // The cast itself is dropped even when an appear request was made; it is not kept and played
      // later.
      return;
    }
  }
  const engine::Vector3 startPos = NoticePosOf(info.StartPos);
  const float startDir = info.StartPos ? info.StartPos->Direction : 0.0f;
  const engine::Vector3 endPos = NoticePosOf(info.EndPos);
  const float endDir = info.EndPos ? info.EndPos->Direction : 0.0f;
  // Data can exist before the world has a pawn for it. The appear event goes out first, so that
  // the casting event at the end of this method has a pawn to address.
  if (zone && !zone->HasPawn(caster))
    if (const auto data = GetPawnData(caster)) data->CallAppearEvent(true);
  auto* bus = Bus();
  if (const auto own = GetUserPawnData(caster)) {
    if (const auto skill = detail::Row(TableManager::skillBasicTable(), info.SkillIdx)) {
      // The hero's rate with its buffs, as the pawn takes it when the skill plays.
      const float rate = own->CalculCurrentStat(eCharacterStatType::COOL_TIME_RATE);
      // The table holds milliseconds and the timer takes seconds. With COOL_TIME 10000 and a rate
      // of 0.2 this gives 10000 * 0.8 * 0.001 = 8 seconds.
      const float coolTime = static_cast<float>(skill->COOL_TIME) * (1.0f - rate) * 0.001f;
      CooltimeManager::StartCooltime(eCooltimeType::USE_SKILL, CooltimeKey(own->CharUid(), info.SkillIdx), coolTime);
      if (bus) bus->OnSkillUseEvent(caster, info.SkillIdx, info.SkillLevel);
      // The cast the reservation asked for has now happened, so it is taken out; left in, the
      // skill would be asked for again.
      own->RemoveReservationSkill(info.SkillIdx);
      own->SetSp(info.Sp);
      own->SetSpMax(info.MaxSp);
      if (bus)
        bus->OnPawnUpdateStatusEvent(caster, own->Hp(), own->HpMax(), own->Sp(), own->SpMax(), own->ReinForce(),
                                     own->ReinForceMax(), 0, 0, 0);
    }
  }
  if (bus)
    bus->OnBattleCastingSkillEvent(caster, info.SkillIdx, info.SkillLevel, startPos, startDir, endPos, endDir,
                                   info.MotionNo, info.ComboNo, info.ComboUseCnt, target);
}

// Own heroes count as party. Shown heroes and mates are judged by their family uid, so a mate
// counts through the family it carries. Heroes still waiting to appear are not looked up and give
// false.
bool DataManager::IsPartyTarget(int32_t pawnId) const {
  if (GetUserPawnData(pawnId)) return true;
  if (const auto* shown = _otherPawnDatas.Find(pawnId)) return _partyData->IsPartyMember((*shown)->FamilyUid());
  if (const auto* mate = _matePawnDatas.Find(pawnId)) return _partyData->IsPartyMember((*mate)->FamilyUid());
  return false;
}

// The result decides what happens to the cooldown. SKILL_COOLTIME starts it with the server's
// remaining time, SUCCESS clears it, and any other refusal leaves it alone. Except for a cooldown
// notice without a hero uid, the use and stop events follow in each case.
void DataManager::RecvPkt_NtfyCastingSkillStop(eNetResultType result, uint64_t charUid, int32_t pawnId,
                                               int64_t skillIdx, int64_t resultValue) {
  auto* bus = Bus();
  if (result == eNetResultType::SKILL_COOLTIME) {
    if (charUid == 0) return;
    // The server sends milliseconds, so a resultValue of 2500 starts a timer of 2.5 seconds.
    CooltimeManager::StartCooltime(eCooltimeType::USE_SKILL, CooltimeKey(charUid, skillIdx),
                                   static_cast<float>(static_cast<double>(resultValue) * 0.001));
  } else if (result == eNetResultType::SUCCESS) {
    const auto key = CooltimeKey(charUid, skillIdx);
    if (CooltimeManager::HasCooltime(eCooltimeType::USE_SKILL, key))
      CooltimeManager::RemoveCooltime(eCooltimeType::USE_SKILL, key);
    if (bus) {
      bus->OnSkillUseEvent(pawnId, skillIdx, 1);
      bus->OnBattleCastingSkillStopEvent(pawnId, skillIdx);
    }
    // Leaves before the reservation is removed, so after a successful stop a reserved skill stays
    // in reserve, unlike after a refusal.
    return;
  }
  if (bus) {
    bus->OnSkillUseEvent(pawnId, skillIdx, 1);
    bus->OnBattleCastingSkillStopEvent(pawnId, skillIdx);
  }
  // A refused skill held in reserve would be asked again on every pass.
  if (const auto own = GetUserPawnData(pawnId)) own->RemoveReservationSkill(skillIdx);
}

// --- Casts landing and hits -----------------------------------------------------------

void DataManager::RecvPkt_NtfyCastSkill(const NetPacket::sNetCastSkillInfoT& info) {
  // Turns a landed cast into hits: the skill's rows supply the effect indexes, the code and the
  // normal-attack mark, and RecvPkt_NtfyAbilityData applies them to the targets.
  const auto& use = info.UseSkill;
  const auto basic = use ? detail::Row(TableManager::skillBasicTable(), use->Idx) : nullptr;
  const auto level = use ? detail::Row(TableManager::skillLevelTable(), use->Idx, static_cast<int64_t>(use->Level))
                         : nullptr;
  if (!basic || !level) {
    // Without table rows the hits must still count, because the server has already decided them.
    // They go through with no effect indexes and no code, marked as a normal attack.
    RecvPkt_NtfyAbilityData(info.CastActorId, {}, std::string(), true, info.ComboNo, info.ComboUseCnt,
                            info.TargetActerList.Items());
    return;
  }
  if (!TableManager::Skill::IsTargetRangeType(*level)) return;
  int64_t indexes[5];
  // Packs the used columns to the front of the fixed array. indexCount is the valid length, and
  // only that part is passed on below; the rest of the array is uninitialised.
  size_t indexCount = 0;
  for (const int64_t i : {level->SKILL_ABILITYVALUE_INDEX_01, level->SKILL_ABILITYVALUE_INDEX_02,
                          level->SKILL_ABILITYVALUE_INDEX_03, level->SKILL_ABILITYVALUE_INDEX_04,
                          level->SKILL_ABILITYVALUE_INDEX_05})
    if (i != 0) indexes[indexCount++] = i;
  // A negative change on the caster is shown through RefreshCurStatus, unless the caster is also
  // among the targets. Then its own target record brings the new values through Hit, and
  // refreshing here as well would handle them twice. For the sums, CurrHp 900 with ChangeHp -100
  // passes 800.
  if (info.ChangeHp < 0 || info.ChangeSp < 0) {
    const bool casterHit = std::any_of(info.TargetActerList.begin(), info.TargetActerList.end(),
                                       [&](const auto& t) { return t && t->ActorId == info.CastActorId; });
    if (!casterHit)
      if (const auto caster = GetPawnData(info.CastActorId))
        caster->RefreshCurStatus(info.CurrHp, info.CurrReinHp, info.CurrSp, Wrap(int64_t{info.CurrHp} + info.ChangeHp),
                                 Wrap(int64_t{info.CurrSp} + info.ChangeSp));
  }
  RecvPkt_NtfyAbilityData(info.CastActorId, std::span<const int64_t>(indexes, indexCount), basic->SKILL_CODE,
                          basic->SKILL_ATTACK_TYPE == eNetSkillAttackType::NORMAL, info.ComboNo, info.ComboUseCnt,
                          info.TargetActerList.Items());
}

// Books contribution values only; it changes no HP and raises no events. Damage is added per
// target to that target's attacker.
void DataManager::RecvPkt_NtfyCastSkill(std::span<const std::shared_ptr<cTargetData>> targets, int32_t healValue) {
  for (const auto& t : targets) {
    if (!t) continue;
    if (const auto caster = GetPawnData(t->AttackerId()))
      caster->AddContributionValue(eContributionType::AttackDamage, t->Damage());
  }
  // The heal is the cast's total over its slots: booked once, or a cast on
  // several would count it again for each.
  if (healValue <= 0) return;
  for (const auto& t : targets)
    if (t) {
      if (const auto caster = GetPawnData(t->AttackerId()))
        caster->AddContributionValue(eContributionType::HealValue, healValue);
      // Ends after the first usable target, so a heal of 500 over three slots is booked as 500 and
      // not 1500. If that target's attacker is unknown, the heal is not booked at all.
      return;
    }
}

// All hit notices end here. For each target it books contributions, applies the hit, handles a
// revive or a death, and raises the victim event; what concerns the whole cast, such as the
// emergency panel and the multi-target event, waits until after the loop. An unknown caster is
// allowed: its bookings and the reflected damage are then left out.
void DataManager::RecvPkt_NtfyAbilityData(int32_t castPawnId, std::span<const int64_t> indexes,
                                          const std::string& skillCode, bool isNormalAttack, int16_t comboNo,
                                          int16_t comboUseCnt, TargetList targets) {
  auto* zone = CurZoneWorld();
  auto* bus = Bus();
  const auto caster = GetPawnData(castPawnId);
  bool ownHeroDied = false;
  // Most notices hit one pawn: the list is only made for a second.
  int32_t firstHit = 0;
  size_t hitCount = 0;
  std::vector<int32_t> hitPawns;
  for (const auto& record : targets) {
    if (!record) continue;
    const auto& t = *record;
    // The arena's own world answers its pawns (not built here): the map's
    // registries stand in.
    const auto victim = GetPawnData(t.ActorId);
    if (!victim) {
      // The world may hold a pawn that has no data here. The event is still raised so that pawn
      // can react, but nothing is booked and it doesn't count toward the multi-target list.
      if (zone && zone->HasPawn(t.ActorId) && bus)
        bus->OnBattleVictimEvent(
            std::make_shared<cTargetData>(castPawnId, t, indexes, isNormalAttack, skillCode, comboNo, comboUseCnt),
            false);
      continue;
    }
    if (IsInvisibleIndex(victim->GetTableIndex())) continue;
    victim->AddContributionValue(eContributionType::HitDamage, t.Damage);
    if (caster) {
      caster->AddContributionValue(eContributionType::AttackDamage, t.Damage);
      // Has to run before Hit, because it compares the HP held so far with the server's new HP. A
      // victim going from 400 to 650 credits the caster with 250 healed; one that lost HP credits
      // nothing.
      if (victim->Hp() < t.Hp) caster->AddContributionValue(eContributionType::HealValue, Wrap(int64_t{t.Hp} - victim->Hp()));
    }
    // Kept from before the hit, since a revive can only be told by the change from 0 to at least
    // 1.
    const int32_t before = victim->Hp();
    victim->Hit(t, castPawnId);
    if (hitCount++ == 0) {
      firstHit = victim->PawnId();
    } else {
      // With victims 11, 12 and 13 the first leaves the vector empty, the second puts in 11 and
      // 12, and the third adds 13. A single hit never allocates, and the event after the loop is
      // skipped for it.
      if (hitPawns.empty()) hitPawns.push_back(firstHit);
      hitPawns.push_back(victim->PawnId());
    }
    const auto own = GetUserPawnData(t.ActorId);
    if (before <= 0 && victim->Hp() >= 1 && own) {
      if (t.ChangePos) {
        const engine::Vector3 to = Extensions::ToVector3(*t.ChangePos);
        // A position of nearly zero length, below about 0.00001, is taken as not given. Without
        // this test a revived hero would be moved to the world's origin.
        if (to.sqrMagnitude() >= 9.9999994e-11f) own->SetPosition(to);
      }
      own->AppearMyPawn(true);
    }
    // An own hero's death is carried through fully here. For any other pawn only the world's
    // target mark is dropped; this method raises no OnCharacterDead for it, which
    // SetupNtfyPkt_UpdateHp does when it is told of HP 0.
    if (victim->Hp() <= 0) {
      if (own) {
        SetupMyPawnKiller(castPawnId);
        MateSummonerDead(own->PawnId());
        OnCharacterDead(own->PawnId(), *own, true);
        // Passing false asks for a fresh test of all heroes. The fallen one no longer counts, so
        // the warning goes away unless another living hero is still low.
        HpDangerousEmergency(false);
        ownHeroDied = true;
      } else if (zone) {
        zone->RemoveTargetData(t.ActorId);
      }
    }
    if (bus)
      bus->OnBattleVictimEvent(
          std::make_shared<cTargetData>(castPawnId, t, indexes, isNormalAttack, skillCode, comboNo, comboUseCnt), false);
    // Reflected damage is shown as a second victim event with the sides swapped: the caster is the
    // victim and the original victim the attacker. The caster's stored HP is not changed here;
    // only the event carries it reduced, for example 1000 - 120 = 880.
    if (t.CounterDmg >= 1 && zone && zone->HasPawn(castPawnId) && caster && bus)
      bus->OnBattleVictimEvent(
          std::make_shared<cTargetData>(0, t.ActorId, castPawnId, caster.get(),
                                        Wrap(int64_t{caster->Hp()} - t.CounterDmg), t.CounterDmg, 0, indexes, 0,
                                        engine::Vector3(), std::span<const sBuffData>(), false, comboNo, comboUseCnt),
          false);
  }
  // Tested after the loop, when every hit of the notice has been applied. If one cast fells the
  // last two heroes, the panel opens once and not in the middle of the list.
  if (ownHeroDied && IsUserPawnAllDead()) {
    OpenEmergencyPanel();
    DisappearPetPawn(_familyData->userUid);
  }
  if (hitCount > 1 && bus)
    bus->OnBattleMultiTarget(castPawnId, std::make_shared<std::vector<int32_t>>(std::move(hitPawns)));
}

// Applies a buff's hit using the skill that caused it. Without skill info or its rows nothing is
// applied. All five columns are passed, zeros included, so the first column stays the main index;
// columns without a row fall away in TakeEffectRows. The combo numbers are fixed at 1.
void DataManager::RecvPkt_NtfyAbilityData(const NetPacket::sNetBuffInfoT& buff, TargetList targets) {
  const auto& skill = buff.SkillBaseInfo;
  if (!skill) return;
  const auto basic = detail::Row(TableManager::skillBasicTable(), skill->Idx);
  const auto level = detail::Row(TableManager::skillLevelTable(), skill->Idx, static_cast<int64_t>(skill->Level));
  if (!basic || !level) return;
  const int64_t indexes[] = {level->SKILL_ABILITYVALUE_INDEX_01, level->SKILL_ABILITYVALUE_INDEX_02,
                             level->SKILL_ABILITYVALUE_INDEX_03, level->SKILL_ABILITYVALUE_INDEX_04,
                             level->SKILL_ABILITYVALUE_INDEX_05};
  RecvPkt_NtfyAbilityData(buff.CasterActorId, indexes, basic->SKILL_CODE,
                          basic->SKILL_ATTACK_TYPE == eNetSkillAttackType::NORMAL, 1, 1, targets);
}

// Here the server names the single ability value itself, so no level row is needed. The skill only
// supplies the code text; without it the hit still goes through with an empty one.
void DataManager::RecvPkt_NtfyApplyOperationAbility(const NetPacket::C2S::sNetRecv_NtfyApplyOperationAbilityT& pkt) {
  std::string code;
  if (pkt.SkillInfo)
    if (const auto basic = detail::Row(TableManager::skillBasicTable(), pkt.SkillInfo->Idx)) code = basic->SKILL_CODE;
  const int64_t index[] = {pkt.AbilityValueIdx};
  RecvPkt_NtfyAbilityData(pkt.CastActorId, index, code, false, 1, 1, pkt.TargetActerList.Items());
}

// --- Buffs, HP, SP and stances --------------------------------------------------

void DataManager::SetupNtfyPkt_UpdateBuff_Pvp(int32_t pawnId, std::span<const sBuffData> addBuffs,
                                             std::span<const int32_t> delBuffIds) {
  // Takes the lists as given, with no sorting of heals and damage as SetupNtfyPkt_UpdateBuff does.
  // Additions run before removals, and an unknown pawn is ignored.
  const auto pawn = GetPawnData(pawnId);
  if (!pawn) return;
  for (const auto& buff : addBuffs) pawn->AddBuff(buff, false, 0);
  for (const int32_t id : delBuffIds) pawn->RemoveBuff(id, true);
}

// Sorts each buff by its ability type. Healing and damage over time are turned into a hit record
// and sent through RecvPkt_NtfyAbilityData, so they get the same bookings, deaths and events as a
// skill hit; everything else is simply added to the pawn.
void DataManager::SetupNtfyPkt_UpdateBuff(const NetPacket::sNetUpdateBuffInfoT& info) {
  const auto pawn = GetPawnData(info.ActorId);
  if (!pawn) return;
  for (const auto& buff : info.BuffInfoList) {
    if (!buff) continue;
    const auto ability = detail::Row(TableManager::skillAbilityTable(), buff->AbliltyIdx);
    if (!ability) continue;
    const auto type = static_cast<int32_t>(ability->ABILITY_TYPE);
    // These tests depend on the order of eNetAbilityType. The range from HEAL to PSY_DMG_RATE is
    // treated as healing or damage, with the potion types cut out of its middle. A value inserted
    // into the enum inside this range would be picked up here without any change to this code.
    if (type < static_cast<int32_t>(A::HEAL) || type > static_cast<int32_t>(A::PSY_DMG_RATE) ||
        (type >= static_cast<int32_t>(A::HEAL_POTION) && type <= static_cast<int32_t>(A::SP_HEAL_POTION_RATE))) {
      pawn->AddBuff(*buff, false, 0);
      continue;
    }
    auto target = std::make_shared<sNetTargetInfoT>();
    target->ActorId = info.ActorId;
    target->Hp = buff->Hp;
    target->MaxHp = buff->MaxHp;
    target->Sp = buff->Sp;
    target->MaxSp = buff->MaxSp;
    const bool heal = type <= static_cast<int32_t>(A::SP_HEAL_RATE);
    if (heal) {
      // Types up to HEAL_RATE restore both HP and SP, those after it up to HP_HEAL_RATE only HP,
      // and those from SP_HEAL on only SP.
      const bool hp = type <= static_cast<int32_t>(A::HP_HEAL_RATE);
      const bool sp = type <= static_cast<int32_t>(A::HEAL_RATE) || type >= static_cast<int32_t>(A::SP_HEAL);
      // The change is the old value minus the new one, so a heal has a negative sign: from 700 to
      // 1000 HP gives -300. This must be computed before the hit below updates the pawn.
      if (hp) target->ChangeHp = Wrap(int64_t{pawn->Hp()} - buff->Hp);
      if (sp) target->ChangeSp = Wrap(int64_t{pawn->Sp()} - buff->Sp);
    } else {
      // Damage over time: the buff's value is the damage of this tick.
      const float v = buff->Value;
      // Clamped because converting a float outside the int32 range is undefined in C++. The upper
      // bound literal itself rounds to 2147483648 as a float, which is why the test uses >= and
      // not >.
      target->Damage = v >= 2147483647.0f ? INT32_MAX : v <= -2147483648.0f ? INT32_MIN : static_cast<int32_t>(v);
    }
    const std::shared_ptr<sNetTargetInfoT> one[] = {target};
    RecvPkt_NtfyAbilityData(*buff, one);
    // A heal tick ends with its effect and is not kept as a buff, while damage over time stays on
    // the pawn.
    if (!heal) pawn->AddBuff(*buff, false, 0);
  }
  for (const int32_t id : info.DelBuffList) pawn->RemoveBuff(id, true);
  pawn->RemoveFinishedBuff(true);
}

void DataManager::SetupNtfyPkt_UpdateHp(const NetPacket::sNetUpdateHpInfoT& info) {
  SetupNtfyPkt_UpdateHp(info.ActorId, info.Hp, info.MaxHp, info.ReinHp);
}

// Sets HP outside a hit and follows up on what the change means: back from 0 makes the pawn appear
// again, full HP clears a monster's floating info, and 0 runs the death steps. Full HP returns
// early, so the death steps are reached only when hp differs from hpMax.
void DataManager::SetupNtfyPkt_UpdateHp(int32_t pawnId, int32_t hp, int32_t hpMax, int32_t reinHp) {
  const auto pawn = GetPawnData(pawnId);
  if (!pawn) return;
  auto* zone = CurZoneWorld();
  if (hp < 1) {
    MyDebug::Log([&] { return runtime::Format("!!! UpdateHp : hp_ <= 0 : {0}", {pawnId}); });
    // After the boss fell the instance ends its mates itself.
    if (zone && zone->InstanceStateValue() >= 4 && pawn->GetPawnType() == ePawnType::MATE) return;
  }
  // Read before SetHp, as the appear test further down needs the old value.
  const int32_t before = pawn->Hp();
  pawn->SetHp(hp);
  pawn->SetHpMax(hpMax);
  pawn->SetReinforce(reinHp, hpMax);
  pawn->OnEventHPTrigger();
  auto* bus = Bus();
  if (bus)
    bus->OnPawnUpdateStatusEvent(pawnId, hp, hpMax, pawn->Sp(), pawn->SpMax(), pawn->ReinForce(), pawn->ReinForceMax(),
                                 0, 0, 0);
  const auto own = GetUserPawnData(pawnId);
  if (hp != 0 && before == 0) {
    if (own) own->AppearMyPawn(true);
    else pawn->CallAppearEvent(true);
  }
  if (hp == hpMax) {
    const auto type = pawn->GetPawnType();
    if ((type == ePawnType::MONSTER || type == ePawnType::MONSTER_OBJECT) && bus) bus->OnFloatingCharacterInfoDisappear(pawnId);
    return;
  }
  if (hp > 0) return;
  // The new HP is already stored, so this hero counts as fallen in IsUserPawnAllDead. Tested
  // before SetHp, the last hero's death would not open the panel.
  if (own && IsUserPawnAllDead()) {
    OpenEmergencyPanel();
    DisappearPetPawn(_familyData->userUid);
  }
  MateSummonerDead(pawnId);
  if (zone) zone->RemoveTargetData(pawnId);
  OnCharacterDead(pawnId, *pawn, true);
}

void DataManager::SetupNtfyPkt_UpdateSp(const NetPacket::sNetUpdateSpInfoT& info) {
  SetupNtfyPkt_UpdateSp(info.ActorId, info.Sp, info.MaxSp);
}

// The SP counterpart of SetupNtfyPkt_UpdateHp: it stores the values and tells the listeners, but 0
// SP has no consequence of its own.
void DataManager::SetupNtfyPkt_UpdateSp(int32_t pawnId, int32_t sp, int32_t spMax) {
  const auto pawn = GetPawnData(pawnId);
  if (!pawn) return;
  pawn->SetSp(sp);
  pawn->SetSpMax(spMax);
  if (auto* bus = Bus())
    bus->OnPawnUpdateStatusEvent(pawnId, pawn->Hp(), pawn->HpMax(), sp, spMax, pawn->ReinForce(), pawn->ReinForceMax(),
                                 0, 0, 0);
}

void DataManager::SetupNtfyPkt_ChangeStance(const NetPacket::C2S::sNetRecv_NtfyChangeStanceT& pkt) {
  // Own heroes are looked up first, then the other pawns. The index is stored on the pawn even
  // when its stance row is missing; only the event is held back in that case, since it carries the
  // row.
  std::shared_ptr<cBasePawnData> pawn = GetUserPawnData(pkt.ActorId);
  if (!pawn) pawn = GetOtherPawnData(pkt.ActorId, true);
  if (pawn) pawn->SetupStanceIndex(pkt.StanceIdx);
  const auto stance = detail::Row(TableManager::stanceBasicTable(), pkt.StanceIdx);
  if (!stance) {
    // The original read the row without a fallback; a missing one is the server's error.
    MyDebug::LogErrorFormat("SetupNtfyPkt_ChangeStance : Not find stanceBasicTable = {0}", {pkt.StanceIdx});
    return;
  }
  if (auto* bus = Bus()) bus->OnPawnChangeStance(pkt.ActorId, stance);
}

// The stance is not changed by a successful reply itself; the reply only reports through onResult.
// The callback is captured by value because the answer comes after this call has returned. A null
// reply counts as a failure without an error message.
void DataManager::SendPkt_ChangeStance(int32_t pawnId, int64_t stanceIdx, std::function<void(bool)> onResult) {
  auto& nm = NetworkManager::inst();
  if (nm.isConnectToGameServer()) {
    nm.SendChangeStance(pawnId, stanceIdx, [onResult](std::shared_ptr<NetPacket::C2S::sNetRecv_ChangeStanceT> reply) {
      const bool ok = reply && reply->Result == eNetResultType::SUCCESS;
      if (!ok && reply) {
        Utils::OpenErrorMsg(reply->Result);
        MyDebug::LogErrorFormat("RecvtPkt_ChangeStance ({0})", {EnumNameeNetResultType(reply->Result)});
      }
      if (onResult) onResult(ok);
    });
    return;
  }
  // Offline (the tools' worlds) the stance is taken at once.
  bool changed = false;
  if (const auto own = GetUserPawnData(pawnId)) {
    own->SetupStanceIndex(stanceIdx);
    if (auto* bus = Bus()) bus->OnPawnChangeStance(pawnId, own->CurStanceBasicTableRecord());
    changed = true;
  }
  if (onResult) onResult(changed);
}

// If no slot holds the uid, leaderSlotIndex keeps its former value while _leaderUid already has
// the new one. The two agree only when the leader is one of the three own heroes.
void DataManager::SetLeaderUidProperty(uint64_t uid) {
  _leaderUid = uid;
  for (int32_t i = 0; i < 3; ++i)
    if (userPawnDatas[static_cast<size_t>(i)]->IsMatchCharUid(uid)) {
      leaderSlotIndex = i;
      return;
    }
}

void DataManager::SendPkt_ChangeLeader(uint64_t charUid, bool isLeaderDie) {
  if (charUid == 0) return;
  // The manager is fetched again when the reply arrives instead of being captured, because it may
  // be gone by then. FAIL ends without a message, other errors show one, and the leader changes
  // only on SUCCESS, with the uid the server sent back.
  NetworkManager::inst().SendChangeLeader(charUid, [isLeaderDie](std::shared_ptr<NetPacket::C2S::sNetRecv_ChangeLeaderT> reply) {
    auto* self = DataManager::inst();
    if (!self || !reply) return;
    if (reply->Result == eNetResultType::FAIL) return;
    if (reply->Result != eNetResultType::SUCCESS) {
      Utils::OpenErrorMsg(reply->Result);
      return;
    }
    self->SetLeaderUidProperty(reply->CharUid);
    if (auto* bus = Bus()) bus->OnUserChangeLeaderEvent(self->leaderSlotIndex, self->_leaderUid);
    // When the change follows the old leader's death, the new leader takes over without its voice
    // line.
    if (isLeaderDie || !self->_services.sound) return;
    if (const auto hero = self->GetHaveCharacterData(reply->CharUid))
      if (const auto row = hero->CharacterBasicTableRecord())
        self->_services.sound->PlayVoice_CharacterChangeLeader(row->CHARACTER_CODE);
  });
}

void DataManager::OnCharacterDead(int32_t pawnId, const cBasePawnData& data, bool isDead) {
  if (auto* bus = Bus()) bus->OnCharacterDead(pawnId, data.GetPawnType(), data.GetTableIndex(), isDead);
}

// Runs when the whole own party has fallen. Auto hunting, the camera target and the guild battle
// record are dealt with in every case; only the panel depends on where the party is. Scouting
// suppresses it, and so does a guild dungeon that has already ended.
void DataManager::OpenEmergencyPanel() {
  _userAutoHunting->SetValue(false);
  if (_services.world) _services.world->ClearPawnCameraTarget();
  _guildBattleData->InGameInfo().AllDeadDeckCharacter();
  IStateUI* ui = _services.ui;
  if (IsScouting || (ui && ui->IsScoutingScreenOpen())) return;
  if (_curMapAreaType == eNetAreaType::INSTANCE_PVE) {
    const auto& instance = _instanceDungeonData->InstanceTable();
    if (!instance || instance->INSTANCE_TYPE != eInstanceType::GUILD_DUNGEON) {
      // The instance's own result follows unless a party member fights on.
      if (_partyData->HasAlivePartyMember() && ui)
        ui->OpenEmergencyPanel(EmergencyTypeData{_instanceDungeonData->InstanceResultType(), false});
      return;
    }
    auto* zone = CurZoneWorld();
    if (zone && zone->InstanceStateValue() == static_cast<int32_t>(eNetInstanceState::END)) return;
  }
  if (ui) ui->OpenEmergencyPanel(std::nullopt);
}

// When an own hero dies, its mates die with it. The call returns at once for a pawn that is not an
// own hero, which also stops the recursion when a mate's death leads back here through
// SetupNtfyPkt_UpdateHp.
void DataManager::MateSummonerDead(int32_t pawnId) {
  if (!IsUserPawn(pawnId)) return;
  std::vector<int32_t> mates;
  for (const auto& [id, mate] : _matePawnDatas)
    if (mate->SummonerPawnId() == pawnId) mates.push_back(id);
  // The ids are collected first, so the map is not being walked while the deaths run. The maximum
  // is 1 and not 0 on purpose: with 0 of 0 the test for full HP would return before the death
  // steps.
  for (const int32_t id : mates) SetupNtfyPkt_UpdateHp(id, 0, 1, 0);
}

// Remembers who killed the hero. An own hero as the killer is ignored and the earlier entry stays;
// an unknown killer is recorded by id with an empty name.
void DataManager::SetupMyPawnKiller(int32_t pawnId) {
  if (GetUserPawnData(pawnId)) return;
  _myPawnKillerData._pawnId = pawnId;
  const auto killer = GetPawnData(pawnId);
  _myPawnKillerData._name = killer ? killer->GetName() : std::string();
}

// --- Party condition tests -------------------------------------------------------

bool DataManager::IsAnyNotFullHpPawn() const {
  // Heroes with 0 HP are left out, since a heal is no use to them and a fallen hero would
  // otherwise make this true.
  for (const auto& s : userPawnDatas)
    if (s->Hp() != 0 && s->Hp() < s->HpMax()) return true;
  return false;
}

bool DataManager::IsAnyTargetPerUnderHpPawn(float ratio) const {
  // The comparison is strict: with a ratio of 0.5 a hero at 499 of 1000 counts and one at 500
  // doesn't. The test for 0 HP comes first and also keeps a slot without HP out of the division.
  for (const auto& s : userPawnDatas)
    if (s->Hp() != 0 && static_cast<float>(s->Hp()) / static_cast<float>(s->HpMax()) < ratio) return true;
  return false;
}

bool DataManager::IsAnyNotFullSpPawn() const {
  for (const auto& s : userPawnDatas)
    if (s->Sp() != 0 && s->Sp() < s->SpMax()) return true;
  return false;
}

bool DataManager::IsAnyTargetPerUnderSpPawn(float ratio) const {
  for (const auto& s : userPawnDatas)
    if (s->Sp() != 0 && static_cast<float>(s->Sp()) / static_cast<float>(s->SpMax()) < ratio) return true;
  return false;
}

bool DataManager::IsAnyMezStatePawn(eNetAbilityType type) const {
  for (const auto& s : userPawnDatas)
    if (!s->IsCharacterEmpty() && s->IsContainsBuffType(type)) return true;
  return false;
}

// Unlike the form above, which asks for one exact ability type, this looks up each buff's ability
// row and compares its class, such as DEBUFF. Buffs whose ability has no row never match.
bool DataManager::IsAnyMezStatePawn(eNetBuffType type) const {
  for (const auto& s : userPawnDatas) {
    if (s->IsCharacterEmpty()) continue;
    for (const auto& [id, buff] : s->BuffDataDic()) {
      const auto ability = detail::Row(TableManager::skillAbilityTable(), buff._abilityIdx);
      if (ability && ability->ABILITY_BUFF_TYPE == type) return true;
    }
  }
  return false;
}

bool DataManager::IsAnyDeadMyPawn() const {
  // An empty slot also has no living hero, so it must be ruled out here or it would pass as a dead
  // one.
  for (const auto& s : userPawnDatas)
    if (!s->IsCharacterEmpty() && s->Hp() < 1) return true;
  return false;
}

bool DataManager::IsUserPawnAllDead() const {
  // Empty slots are not ruled out: one with 0 HP counts as dead, so a party of two is all dead
  // once both have fallen. With no heroes at all the answer is true as well.
  for (const auto& s : userPawnDatas)
    if (s->Hp() >= 1) return false;
  return true;
}

bool DataManager::TryGetUserDeadPawnId(int32_t& pawnId) const {
  // Gives the first fallen hero in slot order. An id of 0 marks a slot without a pawn, and 0 is
  // also what the caller gets back when nobody is dead.
  for (const auto& s : userPawnDatas)
    if (s->PawnId() != 0 && s->Hp() < 1) {
      pawnId = s->PawnId();
      return true;
    }
  pawnId = 0;
  return false;
}

std::vector<int32_t> DataManager::FindDeadPawnIds(std::span<const std::shared_ptr<cBasePawnData>> datas,
                                                  int32_t targetCount) {
  std::vector<int32_t> out;
  for (const auto& d : datas) {
    // Compared as signed numbers, so a targetCount of 0 or less gives an empty list. As an
    // unsigned value, -1 would become a huge limit.
    if (static_cast<int32_t>(out.size()) >= targetCount) break;
    if (d && d->IsDead()) out.push_back(d->PawnId());
  }
  return out;
}

std::vector<int32_t> DataManager::FindDeadOtherPawnIds(int32_t targetCount) const {
  std::vector<std::shared_ptr<cBasePawnData>> all;
  for (const auto& [id, other] : _otherPawnDatas) all.push_back(other);
  return FindDeadPawnIds(all, targetCount);
}

void DataManager::RefreshUserSpeedValue() {
  for (const auto& s : userPawnDatas) s->MarkSpeedsStale();
}

// The positive values of the level's ability-value rows, rows in order and
// values in column order: a cleanse names there the kinds it lifts.
std::vector<int64_t> DataManager::GetSkillAbilityValueTableToLevelTable(const tbl::cSkillLevelTable_Record& level) {
  std::vector<int64_t> out;
  for (const int64_t index : level.SKILL_ABILITYVALUE_INDEXS) {
    const auto row = detail::Row(TableManager::skillAbilityValueTable(), index);
    if (!row) continue;
    for (const int64_t v : {row->ABILITY_TYPE_VALUE_01, row->ABILITY_TYPE_VALUE_02, row->ABILITY_TYPE_VALUE_03,
                            row->ABILITY_TYPE_VALUE_04, row->ABILITY_TYPE_VALUE_05})
      if (v > 0) out.push_back(v);
  }
  return out;
}

// Tells whether using the skill now would help anyone. Skills that neither heal, cleanse nor
// resurrect always pass, and a skill without its rows never does. The own heroes are tested first,
// and the party only if the skill targets it and there is one.
bool DataManager::HasSkillUseTarget(int64_t skillIndex, int64_t lv, bool isReservation) const {
  const auto basic = detail::Row(TableManager::skillBasicTable(), skillIndex);
  const auto level = detail::Row(TableManager::skillLevelTable(), skillIndex, lv);
  if (!basic || !level) return false;
  const eNetAbilityType support[] = {A::HP_HEAL,        A::HP_HEAL_RATE, A::SP_HEAL,
                                     A::SP_HEAL_RATE,   A::HEAL,         A::HEAL_RATE,
                                     A::RESURRECT_RATE, A::DEBUFF_CLEAR, A::DEBUFF_CLEAR_ALL};
  const eNetAbilityType match = TableManager::Skill::GetMatchSkillAbilityType(*level, support);
  if (match == A::NONE) return true;
  // Auto battle waits for the player's slider, while manual and reserved use accepts any missing
  // HP. With the slider at 70 the ratio is 0.7: a hero at 600 of 1000 is a target for auto battle,
  // one at 800 is not, yet both are for a manual cast.
  const bool autoBattle = _userAutoHunting->Value() && !isReservation;
  const float pHp = static_cast<float>(_optionData->GetSliderOptionValue(eOptionControlAcquireSlider::AUTOBATTLE_SLIDER_PRIORITY_HP)) * 0.01f;
  const float pSp = static_cast<float>(_optionData->GetSliderOptionValue(eOptionControlAcquireSlider::AUTOBATTLE_SLIDER_PRIORITY_SP)) * 0.01f;
  const bool ownHp = autoBattle ? IsAnyTargetPerUnderHpPawn(pHp) : IsAnyNotFullHpPawn();
  const bool ownSp = autoBattle ? IsAnyTargetPerUnderSpPawn(pSp) : IsAnyNotFullSpPawn();
  const bool toParty = basic->SKILL_USE_TARGET_TYPE == eNetSkillUseTargetType::PARTY && _partyData->HasParty();
  const auto partyHp = [&] {
    return autoBattle ? _partyData->IsAnyTargetPerUnderHpPawn(pHp) : _partyData->IsAnyNotFullHpPawn();
  };
  switch (match) {
    case A::HEAL:
    case A::HEAL_RATE: return ownHp || ownSp || (toParty && partyHp());
    case A::HP_HEAL:
    case A::HP_HEAL_RATE: return ownHp || (toParty && partyHp());
    case A::SP_HEAL:
    // Only the own heroes' SP is considered, even when the skill targets the party.
    case A::SP_HEAL_RATE: return ownSp;
    case A::DEBUFF_CLEAR: {
      // The level's ability values name the ability types this cleanse lifts, so each is cast to
      // that enum and looked for, on the own heroes first and then on the party.
      const auto types = GetSkillAbilityValueTableToLevelTable(*level);
      for (const int64_t value : types)
        if (IsAnyMezStatePawn(static_cast<eNetAbilityType>(value))) return true;
      if (toParty)
        for (const int64_t value : types)
          if (_partyData->IsAnyMezStatePawn(static_cast<eNetAbilityType>(value))) return true;
      return false;
    }
    case A::DEBUFF_CLEAR_ALL:
      return IsAnyMezStatePawn(eNetBuffType::DEBUFF) || (toParty && _partyData->IsAnyMezStatePawn(eNetBuffType::DEBUFF));
    case A::RESURRECT_RATE: return IsAnyDeadMyPawn() || (toParty && IsAnyDeadPartyPawn());
    default: return true;
  }
}

// --- Low-HP warning ------------------------------------------------------------------

void DataManager::HpDangerousEmergency(bool isActive) {
  IStateUI* ui = _services.ui;
  if (!ui || !ui->IsRunMainCreated()) return;
  const bool visible = IsScouting || ui->IsRunMainShown() || ui->IsScoutingScreenOpen();
  if (isActive && visible) {
    if (!ui->IsEmergencyOverlayShown()) ui->OpenEmergencyOverlay();
    return;
  }
  const int64_t option = _optionData->GetSliderOptionValue(eOptionNotificationSlider::NOTIFICATION_SLIDER_HERO_HP_DANGER);
  bool danger = false;
  for (const auto& s : userPawnDatas) {
    // Dead heroes and empty slots are left out, otherwise their 0 HP would keep the warning on for
    // good.
    if (s->IsCharacterEmpty() || s->Hp() < 1) continue;
    // In 64 bits: a maximum above about 21 million overflows the product in 32.
    if (static_cast<int64_t>(s->Hp()) <= static_cast<int64_t>(s->HpMax()) * option / 100) danger = true;
  }
  if (danger) {
    if (visible) ui->OpenEmergencyOverlay();
    return;
  }
  if (ui->IsEmergencyOverlayShown()) ui->HideEmergencyOverlay();
}

}  // namespace VORN
