// What the local battle computation reads of every pawn: the buff sums, the
// attacker and victim totals of heroes and monsters, and the hits it makes.
// Also other players' equipment, costume and item notices, and the
// placeholder heroes of party members not yet in sight.
#include <algorithm>
#include <cmath>

#include "framework/MyDebug.h"
#include "messages/c2s/Costume_records.h"
#include "messages/common/FieldRecords_records.h"
#include "state/DataManager.h"
#include "state/StateHelpers.h"
#include "state/cItemData.h"
#include "state/cMonsterPawnData.h"
#include "state/cOtherPawnData.h"
#include "state/cSkillData.h"
#include "state/cTargetData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterLevelTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cStanceBasicTable.h"

namespace VORN {

namespace {

using A = eNetAbilityType;

// A stance for which the table query yields nothing gives an empty list, so the totals below pass
// the result straight on without a check of their own.
std::vector<sSkillAbilityValue> StanceAbilities(int64_t stanceIndex) {
  auto list = TableManager::Stance::GetStanceAbilityValue(stanceIndex);
  return list ? std::move(*list) : std::vector<sSkillAbilityValue>{};
}

// The monster totals bind this function to the local name K. Constants are looked up by name at
// each use, so the compiler cannot catch a misspelt one.
float TotalsConstant(const char* name) { return DataManager::GetConstant(name); }

}  // namespace

// --- Buff sums and hits ---------------------------------------------------------

sAttackerValue cBasePawnData::GetAttackerBuffValue() const {
  // The sum is rebuilt from the buff dictionary on each call and not cached, so a buff added or
  // removed counts from the next call without further bookkeeping.
  sAttackerValue v;
  for (const auto& [id, buff] : _buffDataDic) LocalSkillCaster::AddAttackerAbilityValue(v, buff._skillAbilityType, buff._value);
  return v;
}

sVictimValue cBasePawnData::GetVictimBuffValue() const {
  sVictimValue v;
  for (const auto& [id, buff] : _buffDataDic) LocalSkillCaster::AddVictimAbilityValue(v, buff._skillAbilityType, buff._value);
  return v;
}

// Takes over the outcome of a hit as absolute values, not as differences: hp, sp and reinforce are
// overwritten with what the target data holds. The old hp must be saved first, because the status
// event at the end reports it beside the new one.
void cBasePawnData::Hit(const cTargetData& d, int32_t castPawnId) {
  const int32_t preHp = _hp;
  _hp = d.Hp();
  _hpMax = d.HpMax();
  _sp = d.Sp();
  _spMax = d.SpMax();
  _reinforce = d.Reinforce();
  _reinforceMax = d.ReinforceMax();
  // Additions go in before removals, so the removals act on a set that already holds the buffs
  // this hit brought. The hp trigger comes after both and therefore sees the new hp together with
  // the new buffs.
  for (const auto& buff : d.AddBuffDatas()) AddBuff(buff, true, castPawnId);
  for (const int32_t id : d.DelBuffIndexs()) RemoveBuff(id, true);
  OnEventHPTrigger();
  // The contribution uses the damage carried by the target data, not preHp - _hp. A hit reported
  // as 500 on a pawn with 200 hp left counts as 500.
  AddContributionValue(eContributionType::HitDamage, d.Damage());
  if (auto* bus = statedetail::Bus())
    bus->OnPawnUpdateStatusEvent(_pawnId, _hp, _hpMax, _sp, _spMax, _reinforce, _reinforceMax, preHp, 0, 0);
}

// --- Own heroes ------------------------------------------------------------------

sAttackerTotalValue cUserPawnData::GetAttackerTotalValue() {
  // Without character data or a level row the default-constructed total is returned, so a caller
  // cannot tell a missing hero from one with default values.
  sAttackerTotalValue total;
  const auto hero = CharacterData();
  if (!hero) return total;
  const auto level = hero->CharacterLevelTableRecord();
  if (!level) return total;
  const auto stance = StanceAbilities(_curStanceTableIndex);
  // The main equipment value, the option values of the equipment, the buffs and the stance go in
  // as separate inputs; how they combine is decided in IntegrateAttackerValue. The buffs are
  // summed at this moment, so the total is valid for the current buffs only.
  LocalSkillCaster::IntegrateAttackerValue(total, hero->Level(), hero->GetEquipItemValue(A::ATK_IN, A::ATK_IN_RATE),
                                           *level, hero->GetEquipItemAttackerOptionValue(), GetAttackerBuffValue(),
                                           stance);
  return total;
}

sVictimTotalValue cUserPawnData::GetVictimTotalValue() {
  sVictimTotalValue total;
  const auto hero = CharacterData();
  if (!hero) return total;
  const auto level = hero->CharacterLevelTableRecord();
  if (!level) return total;
  const auto stance = StanceAbilities(_curStanceTableIndex);
  // The defending side needs two main equipment values, defence and block, where the attacking
  // side needs one.
  LocalSkillCaster::IntegrateVictimValue(total, hero->Level(), hero->GetEquipItemValue(A::DEF_IN, A::DEF_IN_RATE),
                                         hero->GetEquipItemValue(A::BLK_IN, A::BLK_IN_RATE), *level,
                                         hero->GetEquipItemVictimOptionValue(), GetVictimBuffValue(), stance);
  return total;
}

// --- Other players -----------------------------------------------------------------

void cOtherPawnData::AddEquipItemData(std::shared_ptr<cItemData> item) {
  if (item) _equipItemDatas.push_back(std::move(item));
}

// Builds the item from its table index alone, for callers that hold no item object. Unlike the
// overload above it has no null case to drop.
void cOtherPawnData::AddEquipItemData(int32_t itemIndex) {
  auto item = cItemData::New();
  item->Apply(itemIndex);
  _equipItemDatas.push_back(std::move(item));
}

// Flat values and percentages are gathered apart and multiplied at the end, so the order of the
// items does not matter. Items with flat 100 and 50 and rates 10 and 5 give sum 150 and rate 1.15,
// hence 172.5. Rates without a flat value give 0. Only main abilities count here; sub abilities
// and enchants go through the option values.
float cOtherPawnData::GetEquipItemValue(eNetAbilityType valueType, eNetAbilityType valueRateType) const {
  float sum = 0.0f, rate = 1.0f;
  for (const auto& item : _equipItemDatas) {
    if (!item) continue;
    if (item->MainAbilityType() == valueType) sum += static_cast<float>(item->MainAbilityValue());
    else if (item->MainAbilityType() == valueRateType) rate += static_cast<float>(item->MainAbilityValue()) * 0.01f;
  }
  return rate * sum;
}

namespace {
// Adds up the sub abilities and enchants of the items with the given add function, which receives
// v by reference. Both lists may be absent and may hold empty entries, hence the tests at each
// level.
template <class V, class Add>
V FoldOtherOptions(const std::vector<std::shared_ptr<cItemData>>& items, Add add) {
  V v;
  for (const auto& item : items) {
    if (!item) continue;
    // The loop runs over the addresses of the two lists, so neither list is copied.
    for (const auto* list : {&item->SubAbilities(), &item->EnchantDatas()})
      if (*list)
        for (const auto& e : **list)
          if (e) add(v, e->abilityType, static_cast<float>(e->value));
  }
  return v;
}
}  // namespace

sAttackerValue cOtherPawnData::GetEquipItemAttackerOptionValue() const {
  return FoldOtherOptions<sAttackerValue>(_equipItemDatas, LocalSkillCaster::AddAttackerAbilityValue);
}

sVictimValue cOtherPawnData::GetEquipItemVictimOptionValue() const {
  return FoldOtherOptions<sVictimValue>(_equipItemDatas, LocalSkillCaster::AddVictimAbilityValue);
}

namespace {
// Goes from the table index to the hero's basic row, and from its CHARACTER_INDEX to the level
// row. The tier is fixed to NOVICE whatever the real tier of the other player's hero is, so totals
// and hp built on it are those of that tier.
std::shared_ptr<tbl::cCharacterLevelTable_Record> NoviceLevelRow(int64_t tableIndex) {
  const auto hero = detail::Row(TableManager::characterBasicTable(), tableIndex);
  if (!hero) return nullptr;
  return detail::Row(TableManager::characterLevelTable(), hero->CHARACTER_INDEX, eNetCharTierType::NOVICE);
}
}  // namespace

// Same path as for an own hero, but the level row comes from NoviceLevelRow and level and
// equipment from this pawn's own fields. No row means a default total.
sAttackerTotalValue cOtherPawnData::GetAttackerTotalValue() {
  sAttackerTotalValue total;
  const auto level = NoviceLevelRow(GetTableIndex());
  if (!level) return total;
  const auto stance = StanceAbilities(_curStanceTableIndex);
  LocalSkillCaster::IntegrateAttackerValue(total, _level, GetEquipItemValue(A::ATK_IN, A::ATK_IN_RATE), *level,
                                           GetEquipItemAttackerOptionValue(), GetAttackerBuffValue(), stance);
  return total;
}

sVictimTotalValue cOtherPawnData::GetVictimTotalValue() {
  sVictimTotalValue total;
  const auto level = NoviceLevelRow(GetTableIndex());
  if (!level) return total;
  const auto stance = StanceAbilities(_curStanceTableIndex);
  LocalSkillCaster::IntegrateVictimValue(total, _level, GetEquipItemValue(A::DEF_IN, A::DEF_IN_RATE),
                                         GetEquipItemValue(A::BLK_IN, A::BLK_IN_RATE), *level,
                                         GetEquipItemVictimOptionValue(), GetVictimBuffValue(), stance);
  return total;
}

// Fills the pawn from single values and starts it at full hp and sp. The table index has to be
// stored before the level row is looked up, and the appear event comes last so that listeners find
// complete data.
void cOtherPawnData::Apply(std::string familyName, int32_t pawnId, int64_t tableIndex, int16_t lv,
                           int64_t curStanceIndex, const engine::Vector3& pos, float dir) {
  _familyName = std::move(familyName);
  _pawnId = pawnId;
  _position = pos;
  _direction = dir;
  _tableIndex = tableIndex;
  _level = lv;
  SetupStanceIndex(curStanceIndex);
  // With no level row hp and sp keep their previous values, and the appear event is still raised.
  if (const auto level = NoviceLevelRow(_tableIndex)) {
    // 32-bit as the servers count, wrapping rather than overflowing.
    const auto grow = [&](int32_t base, int32_t perLevel) {
      // One level step is counted for each level above 1: base 1000 with 50 a level gives 1450 at
      // level 10. At level 0 the factor wraps to the unsigned form of -1 and the result is 950.
      return static_cast<int32_t>(static_cast<uint32_t>(base) +
                                  static_cast<uint32_t>(perLevel) * static_cast<uint32_t>(int32_t{lv} - 1));
    };
    _hp = _hpMax = grow(level->MHP, level->LEVELUP_MHP);
    _sp = _spMax = grow(level->MSP, level->LEVELUP_MSP);
  }
  // shared_from_this requires that a shared pointer already owns this object; calling Apply on a
  // pawn held otherwise would throw.
  if (auto* bus = statedetail::Bus()) bus->OnOtherCharacterAppearEvent(shared_from_this(), nullptr, false);
}

// Sets the fields without raising an event and leaves family name and stance as they are. The
// maximum hp also serves as the upper bound of reinforce, as the call brings no separate one.
void cOtherPawnData::ApplyDummyData(uint64_t uid, int32_t pawnId, int64_t charIndex, int32_t lv, int32_t curHp,
                                    int32_t maxHp, int32_t curReinforce, const engine::Vector3& pos) {
  _familyUid = uid;
  _tableIndex = charIndex;
  _level = lv;
  _pawnId = pawnId;
  _hp = curHp;
  _hpMax = maxHp;
  _reinforce = curReinforce;
  _reinforceMax = maxHp;
  _position = pos;
}

void cOtherPawnData::SetCostumeTableIndex(eNetCostumeType type, int64_t costumeIndex) {
  switch (type) {
    // The clothes index is not stored here, yet the event below still goes out with it. An unknown
    // type returns before the event.
    case eNetCostumeType::CLOTHES: break;
    case eNetCostumeType::WEAPON: _weaponCostumeIndex = costumeIndex; break;
    case eNetCostumeType::BACK: _backCostumeIndex = costumeIndex; break;
    default: return;
  }
  if (auto* bus = statedetail::Bus()) bus->OnOtherCharacterCostumeChangeEvent(_pawnId, shared_from_this(), costumeIndex, type);
}

// Compares the notice field by field with what the pawn holds and raises an event only for a
// difference, so a repeated notice does not redraw the weapon or the back.
void cOtherPawnData::SetCostumeOtherPawn(const NetPacket::C2S::sNetRecv_NtfyCharacterItemUpdateT& pkt) {
  const auto& item = pkt.ItemInfo;
  if (!item) return;
  auto* bus = statedetail::Bus();
  // Without an event bus the raise does nothing, but the fields below are updated all the same.
  const auto raise = [&](int64_t index, eNetCostumeType type) {
    if (bus) bus->OnOtherCharacterCostumeChangeEvent(_pawnId, shared_from_this(), index, type);
  };
  // The pawn that redraws the clothes stores their index itself.
  if (item->CostumeClothesIdx != _clothesCostumeIndex) raise(item->CostumeClothesIdx, eNetCostumeType::CLOTHES);
  // The index is stored before the event, so a listener that reads the pawn already sees the new
  // weapon.
  if (item->CostumeWeaponIdx != _weaponCostumeIndex) {
    _weaponCostumeIndex = item->CostumeWeaponIdx;
    raise(_weaponCostumeIndex, eNetCostumeType::WEAPON);
  }
  if (item->EquipBackIdx != _backCostumeIndex) {
    _backCostumeIndex = item->EquipBackIdx;
    raise(_backCostumeIndex, eNetCostumeType::BACK);
  }
  // A changed refine count redraws the weapon under its current costume. When costume and refine
  // change together, the weapon event is raised twice, and the new count is in place at the second
  // one.
  if (item->EquipWeaponRefine != _weaponRefineCount) {
    _weaponRefineCount = item->EquipWeaponRefine;
    raise(_weaponCostumeIndex, eNetCostumeType::WEAPON);
  }
}

// Only adds skills, at level 1, and removes none, so skills of an earlier stance stay. It can be
// called again without making duplicates.
void cOtherPawnData::SetupSkillData() {
  if (!_curStanceBasicTableRecord) return;
  const auto& s = *_curStanceBasicTableRecord;
  for (const int64_t index : {s.SKILL_INDEX_01, s.SKILL_INDEX_02, s.SKILL_INDEX_03, s.SKILL_INDEX_04}) {
    if (index == 0) continue;
    // The scan covers skills pushed earlier in this same loop, so an index that stands in two
    // columns of the row is added once.
    bool held = false;
    for (const auto& skill : _skillDatas) held = held || (skill && skill->TableIndex() == index);
    if (!held) _skillDatas.push_back(std::make_shared<cSkillData>(index, int16_t{1}));
  }
}

// --- Monsters ----------------------------------------------------------------------

sAttackerTotalValue cMonsterPawnData::GetAttackerTotalValue() {
  // A monster's total comes from its table row and its buffs alone; no equipment or stance enters.
  // Without a row the default total is returned.
  sAttackerTotalValue total;
  if (!_monsterBasicTableRecord) return total;
  const auto b = GetAttackerBuffValue();
  const auto& r = *_monsterBasicTableRecord;
  const auto K = TotalsConstant;
  // The rate scales the table value and the flat buff is added unscaled: table 100, rate 0.2 and
  // flat 30 give 150. The floor of 1 holds when strong debuffs push the result to zero or below.
  total.ATK = std::max(1.0f, b.ATK + (1.0f + b.ATK_RATE) * static_cast<float>(r.ATK));
  total.HIT = AttackerHitValue(b.HIT, b.HIT_RATE);
  // In this form the constant is the flat amount worth 1.0. With a constant of 1000, flat 250 and
  // rate 0.1 give 0.35. The element lines and CC_HIT work alike.
  total.IDEF = b.IDEF_RATE + b.IDEF / K("IDEF_CONSTANT");
  total.FIRE_ATK = b.FIRE_ATK_RATE + b.FIRE_ATK / K("FIRE_ATK_CONSTANT");
  total.ICE_ATK = b.ICE_ATK_RATE + b.ICE_ATK / K("ICE_ATK_CONSTANT");
  total.LIGHT_ATK = b.LIGHT_ATK_RATE + b.LIGHT_ATK / K("LIGHT_ATK_CONSTANT");
  total.PSY_ATK = b.PSY_ATK_RATE + b.PSY_ATK / K("PSY_ATK_CONSTANT");
  const float c = b.CRI + (1.0f + b.CRI_RATE) * static_cast<float>(r.CRI);
  // A curve with diminishing returns, in percent: c equal to the constant gives 50, three times
  // the constant gives 75, and a positive c stays below 100.
  total.CRI = c / (c + K("CRI_PROB_CONSTANT")) * 100.0f;
  // Without buffs the critical factor is 1.5; buffs add to it.
  total.CRI_ATK = b.CRI_ATK_RATE + 1.5f + b.CRI_ATK / K("CRI_ATK_CONSTANT");
  total.CC_HIT = b.CC_HIT_RATE + b.CC_HIT / K("CC_HIT_PROB_CONSTANT");
  return total;
}

sVictimTotalValue cMonsterPawnData::GetVictimTotalValue() {
  sVictimTotalValue total;
  if (!_monsterBasicTableRecord) return total;
  const auto b = GetVictimBuffValue();
  const auto& r = *_monsterBasicTableRecord;
  const auto K = TotalsConstant;
  const float L = static_cast<float>(_level);
  const float d = b.DEF + (1.0f + b.DEF_RATE) * static_cast<float>(r.DEF);
  // The same curve as for CRI, but cut at 95 so that some damage share remains. That bound is
  // reached when d is 19 times the constant, and a slightly negative d is lifted to 0.
  total.DEF = std::clamp(d / (d + K("DEF_CONSTANT")) * 100.0f, 0.0f, 95.0f);
  const float e = b.EVA + (1.0f + b.EVA_RATE) * static_cast<float>(r.EVA);
  // The divisor grows with the monster's own level, so the same e is worth less at a higher level.
  // With e 200, level 20, a level constant of 10 and a base constant of 400 the result is 200 /
  // 800, or 25 percent.
  total.EVA = e / (e + K("EVA_PROB_LEVEL_CONSTANT") * L + K("EVA_PROB_CONSTANT")) * 100.0f;
  total.IDEF_DEF = b.IDEF_DEF_RATE + b.IDEF_DEF / K("IDEF_DEF_CONSTANT");
  total.FIRE_DEF = b.FIRE_DEF_RATE + b.FIRE_DEF / K("FIRE_DEF_CONSTANT");
  total.ICE_DEF = b.ICE_DEF_RATE + b.ICE_DEF / K("ICE_DEF_CONSTANT");
  total.LIGHT_DEF = b.LIGHT_DEF_RATE + b.LIGHT_DEF / K("LIGHT_DEF_CONSTANT");
  total.PSY_DEF = b.PSY_DEF_RATE + b.PSY_DEF / K("PSY_DEF_CONSTANT");
  const float c = b.CRI_RES + (1.0f + b.CRI_RES_RATE) * static_cast<float>(r.CRI_RES);
  total.CRI_RES = c / (c + K("CRI_RES_PROB_CONSTANT")) * 100.0f;
  total.CC_RES = b.CC_RES_RATE + b.CC_RES / K("CC_RES_PROB_CONSTANT");
  return total;
}

// --- Placeholder heroes ------------------------------------------------------------

void DataManager::AddOtherDummyData(uint64_t charUid, int32_t pawnId, int64_t charIndex, int32_t curHp, int32_t maxHp,
                                    int32_t curReinforce, const engine::Vector3& pos) {
  // An entry already held under the id wins, so a placeholder cannot overwrite a hero with real
  // data.
  if (_otherPawnDatas.ContainsKey(pawnId)) return;
  auto data = cOtherPawnData::New();
  // The level is set to 1 because the caller passes none.
  data->ApplyDummyData(charUid, pawnId, charIndex, 1, curHp, maxHp, curReinforce, pos);
  _otherPawnDatas.Add(pawnId, std::move(data));
}

// The registry shares the caller's object instead of copying it, so later changes through either
// pointer are seen by both.
void DataManager::AddOtherDummyData(const std::shared_ptr<cOtherPawnData>& data) {
  if (!data || _otherPawnDatas.ContainsKey(data->PawnId())) return;
  _otherPawnDatas.Add(data->PawnId(), data);
}

}  // namespace VORN
