/*
 * Fills an item object from table rows and server packets, then derives its main ability value,
 * battle power and cool-down state. The usual path sets the index, which loads the basic row and
 * renews the timer subscription, then the stack count, and ends in SetEquipData, which reads
 * whatever ability arrays are present at that moment. Refine, sub and enchant data therefore have
 * to be stored before that last step, and the factories and packet overloads are ordered that way.
 * Lock changes go to the server first and reach the item when the reply arrives.
 */
#include "state/BattlePowerRows.h"
#include "state/cItemData.h"

#include <charconv>
#include <cmath>

#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/common/Records_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Numbers.h"
#include "shell/CooltimeManager.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "state/StatBucket.h"
#include "state/StatFormulas.h"
#include "state/cCharacterData.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cBattlePowerTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cConstantTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemEquipTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cItemPeriodTable.h"
#include "tables/gen/cReinAbilityTable.h"
#include "tables/gen/cReinTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"

namespace VORN {

using detail::Row;
using TM = TableManager;

namespace {

// A missing row gives an empty option, which callers store as an empty slot, so the later entries
// keep their positions.
std::optional<cItemData::cItemAbilityData> ReinAbility(int64_t index) {
  const auto r = Row(TM::itemReinAbilityTable(), index);
  if (!r) return std::nullopt;
  return cItemData::cItemAbilityData{r->ABILITY_TYPE, r->ABILITY_VALUE};
}

// Gives n empty slots, and for 0 an array that is present but empty, ready for push_back. Setters
// assign a new array instead of clearing the old one because copies share the vector, and clearing
// would empty theirs too.
cItemData::AbilityArray NewArray(size_t n) {
  return std::make_shared<std::vector<std::optional<cItemData::cItemAbilityData>>>(n);
}

// The skill ability shared by the level-1 first ability value of a skill, or none.
std::optional<int64_t> SharedAbilityOf(int64_t itemIndex) {
  // Walks from the item's function row to level 1 of its skill, then to that level's first ability
  // value. Any missing row, or a function other than CALL_SKILL, ends in none, which the timer
  // handler treats as no match.
  const auto fn = Row(TM::itemFunctionTable(), itemIndex);
  if (!fn || fn->ITEM_FUNCTION_TYPE != eNetItemFunctionType::CALL_SKILL) return std::nullopt;
  const auto level = Row(TM::skillLevelTable(), fn->ITEM_FUNCTION_VALUE_01, int64_t{1});
  if (!level) return std::nullopt;
  const auto value = Row(TM::skillAbilityValueTable(), level->SKILL_ABILITYVALUE_INDEX_01);
  if (!value) return std::nullopt;
  return value->SKILL_ABILITY_INDEX;
}

}  // namespace

cItemData::cItemData() = default;
cItemData::cItemData(int64_t itemIndex) { Apply(itemIndex); }
cItemData::cItemData(int64_t itemIndex, int64_t count) { Apply(itemIndex, count); }
// The uid is set in the initializer because this Apply overload does not touch it.
cItemData::cItemData(uint64_t uid, int64_t itemIndex, int64_t count) : _uid(uid) { Apply(itemIndex, count); }

// The timer subscription holds a raw pointer to this item, so it has to end before the object
// does.
cItemData::~cItemData() { _coolDownEvent.Dispose(); }

std::shared_ptr<cItemData> cItemData::WithRefine(int64_t itemIndex, int64_t stackCount, int32_t refineCount) {
  auto item = std::make_shared<cItemData>();
  // Stored here as well because SetEquipAbility returns early for counts below 1 and would leave
  // the field unset. Both lines come before Apply, whose power calculation reads the refine count
  // and array.
  item->_refineCount = refineCount;
  item->SetEquipAbility(itemIndex, refineCount);
  item->Apply(itemIndex, stackCount);
  return item;
}

std::shared_ptr<cItemData> cItemData::FromEquipRecord(const tbl::cItemEquipTable_Record& record) {
  auto item = std::make_shared<cItemData>();
  // Before Apply, so the power counts them.
  item->SetSubAbilities(record);
  item->Apply(record.ITEM_INDEX);
  return item;
}

std::shared_ptr<cItemData> cItemData::CopyOf(const cItemData& o) {
  auto item = std::make_shared<cItemData>();
  // Fields are copied directly instead of through Apply or SetIndex, so the power is carried over
  // as it stands and no timer subscription is made for the copy.
  item->_periodEndTime = o._periodEndTime;
  item->_uid = o._uid;
  item->_totalPower = o._totalPower;
  item->_itemIndex = o._itemIndex;
  item->_itemBasicTable = o._itemBasicTable;
  item->_refineCount = o._refineCount;
  item->_mainAbilityType = o._mainAbilityType;
  item->_mainAbilityValue = o._mainAbilityValue;
  item->_subAbilities = o._subAbilities;
  item->_refineDatas = o._refineDatas;
  item->_enchantDatas = o._enchantDatas;
  item->_isLocked.SetValue(o.IsLocked());
  item->_stackCount.SetValue(o.StackCount());
  return item;
}

void cItemData::SetIndex(int64_t index) {
  _itemIndex = index;
  if (index < 1) {
    _itemBasicTable.reset();
  } else {
    _itemBasicTable = Row(TM::itemBasicTable(), index);
    if (!_itemBasicTable) MyDebug::LogErrorFormat("cItemData {0} : Not find itemBasicTable", {index});
  }
  // Runs after the index is stored, since the subscription is chosen by _itemIndex. It also runs
  // for a cleared index, which drops the previous item's subscription.
  RegistryEvents();
}

void cItemData::Apply(int64_t itemIndex) {
  // The index comes first: the period and equipment lookups that follow both read _itemIndex.
  SetIndex(itemIndex);
  SetPeriodTime();
  _stackCount.SetValue(1);
  SetEquipData();
}

void cItemData::Apply(int64_t itemIndex, int64_t count) {
  SetIndex(itemIndex);
  _stackCount.SetValue(count);
  SetPeriodTime();
  SetEquipData();
}

void cItemData::Apply(const NetPacket::sNetItemBaseInfoT& info) {
  // Leaves the period end time alone, so the value the detail overload took from the server
  // survives this call.
  _uid = info.Uid;
  SetIndex(info.Idx);
  _stackCount.SetValue(info.Stack);
  _isLocked.SetValue(info.IsLock);
  SetEquipData();
}

void cItemData::Apply(const NetPacket::sNetItemDetailInfoT& detail) {
  // Without base info there is no index to look up, so the item keeps its whole previous state.
  if (!detail.ItemBaseInfo) return;
  _refineCount = detail.Refine;
  _periodEndTime = detail.PeriodEndTime;
  _enchantDatas = NewArray(detail.EnchantAbility.size());
  _subAbilities = NewArray(detail.MinorAbility.size());
  const auto equip = Row(TM::itemEquipTable(), detail.ItemBaseInfo->Idx);
  if (_refineCount < 1 || !equip) {
    _refineDatas = NewArray(0);
  } else if (equip->REIN_INDEX > 0) {
    if (const auto rein = Row(TM::itemReinTable(), equip->REIN_INDEX, _refineCount)) {
      std::vector<int64_t> listed;
      for (int64_t idx : rein->REIN_ABILITY_INDEX) {
        // The first 0 ends the list, even if later columns are filled: 5, 7, 0, 9 yields 5 and 7.
        if (idx == 0) break;
        listed.push_back(idx);
      }
      const bool hasMain = rein->MAIN_ABILITY_INDEX > 0;
      // The main refine ability, when there is one, takes slot 0 and the listed ones follow. With
      // a main ability and 5 and 7 listed, the array has three slots.
      _refineDatas = NewArray(listed.size() + (hasMain ? 1 : 0));
      size_t at = 0;
      if (hasMain) (*_refineDatas)[at++] = ReinAbility(rein->MAIN_ABILITY_INDEX);
      for (int64_t idx : listed) (*_refineDatas)[at++] = ReinAbility(idx);
    }
  }
  // An entry absent from the packet leaves its slot empty instead of moving the rest up, so
  // positions match the server's order.
  for (size_t i = 0; i < detail.MinorAbility.size(); ++i)
    if (const auto& a = detail.MinorAbility[i]) (*_subAbilities)[i] = cItemAbilityData{a->Type, a->Value};
  for (size_t i = 0; i < detail.EnchantAbility.size(); ++i)
    if (const auto& a = detail.EnchantAbility[i]) (*_enchantDatas)[i] = cItemAbilityData{a->Type, a->Value};
  // Comes last because it runs SetEquipData, which needs the refine count and the three arrays
  // filled above.
  Apply(*detail.ItemBaseInfo);
}

void cItemData::Apply(const runtime::Dictionary<eNetAbilityType, int32_t>& enchants) {
  // A fresh array keeps copies of this item unchanged. The battle power still reflects the old
  // enchants until SetEquipData runs again.
  _enchantDatas = NewArray(0);
  for (const auto& [type, value] : enchants) _enchantDatas->push_back(cItemAbilityData{type, value});
}

void cItemData::SetEquipAbility(int64_t itemIndex, int32_t refineCount) {
  // Counts below 1 change nothing, so an earlier refine count and array stay in place.
  if (refineCount < 1) return;
  _refineCount = refineCount;
  const auto equip = Row(TM::itemEquipTable(), itemIndex);
  if (!equip) return;
  const auto rein = Row(TM::itemReinTable(), equip->REIN_INDEX, refineCount);
  if (!rein) return;
  // Builds at most two slots: the main refine ability, then the first listed one if its index is
  // at least 1. Slot 0 is reserved for the main ability because SetEquipData adds that slot to the
  // main value.
  std::vector<int64_t> listed{rein->MAIN_ABILITY_INDEX};
  if (!rein->REIN_ABILITY_INDEX.empty() && rein->REIN_ABILITY_INDEX.front() >= 1)
    listed.push_back(rein->REIN_ABILITY_INDEX.front());
  _refineDatas = NewArray(listed.size());
  for (size_t i = 0; i < listed.size(); ++i) (*_refineDatas)[i] = ReinAbility(listed[i]);
}

void cItemData::SetSubAbilities(const tbl::cItemEquipTable_Record& r) {
  _subAbilities = NewArray(0);
  const std::pair<eNetAbilityType, int64_t> cols[] = {{r.MINOR_STATIC_ABILITY_01, r.MINOR_STATIC_ABILITY_01_MAX},
                                                      {r.MINOR_STATIC_ABILITY_02, r.MINOR_STATIC_ABILITY_02_MAX},
                                                      {r.MINOR_STATIC_ABILITY_03, r.MINOR_STATIC_ABILITY_03_MAX},
                                                      {r.MINOR_STATIC_ABILITY_04, r.MINOR_STATIC_ABILITY_04_MAX}};
  // Unused columns are skipped, so positions close up: with only columns 1 and 3 in use, they land
  // in slots 0 and 1.
  for (const auto& [type, value] : cols)
    if (type != eNetAbilityType::NONE) _subAbilities->push_back(cItemAbilityData{type, value});
}

void cItemData::SetPeriodTime() {
  const auto period = Row(TM::itemPeriodTable(), _itemIndex);
  // Items without a period row keep the end time they already had.
  if (!period) return;
  if (period->PERIOD_TYPE == eNetItemPeriodType::DURATION_TIME) {
    // For a duration item the field holds a length, not a moment: a PERIOD_TIME of 90500 is stored
    // as 90. The expiration branch below stores a Unix time instead.
    _periodEndTime = period->PERIOD_TIME / 1000;
  } else if (period->PERIOD_TYPE == eNetItemPeriodType::EXPIRATION_DATE) {
    _periodEndTime = Arvelin::Extensions::DateTimeToUnixTime(Arvelin::Extensions::AsDateTime(period->DATE_PERIOD_END));
  }
}

// The count is not held between 0 and MaxStackCount here or in SubtractCount; taking 5 from 2
// stores -3. Callers keep the range. Each change goes through the reactive property that stack
// count subscribers listen to.
void cItemData::AddCount(int64_t n) { _stackCount.SetValue(runtime::WrapAdd(StackCount(), n)); }

int64_t cItemData::SubtractCount(int64_t n) {
  _stackCount.SetValue(runtime::WrapSub(StackCount(), n));
  return StackCount();
}

int32_t statroad::ItemBattlePowerOf(eCharacterStatType stat, float value, float multiplication, float sub, float criAtkBase) {
  float v = value;
  // These two rates count only for the part above their base, and never below zero.
  if (stat == eCharacterStatType::CRI_ATK_RATE) v = runtime::Mathf::Max(v - criAtkBase, 0.0f);
  if (stat == eCharacterStatType::BLK_DEF_RATE) v = runtime::Mathf::Max(v - 0.3f, 0.0f);
  const float product = v * multiplication;
  const float difference = product - sub;
  const float x = difference * 10000.0f;
  // Rounds to four decimals before the floor, so float error just under a whole number does not
  // cost a point: 2.99999 becomes 30000, then 3, where a plain floor would give 2. Negative
  // results go down: a value of 1.5 times 2.5 minus 4 is -0.25 and returns -1.
  const float r = std::nearbyint(x);
  const float scaled = r * 0.0001f;
  return runtime::FloatToInt32(std::floor(scaled));
}

void cItemData::SetEquipData() {
  // Reset first, so the early returns for a non-equipment item or one without a main ability leave
  // the power at 0.
  _totalPower = 0;
  const auto equip = Row(TM::itemEquipTable(), _itemIndex);
  if (!equip) {
    _mainAbilityType = eNetAbilityType::NONE;
    _mainAbilityValue = 0;
    return;
  }
  _mainAbilityType = equip->MAIN_ABILITY_TYPE;
  const bool hasRefine = _refineDatas && !_refineDatas->empty();
  if (_refineCount < 1) {
    _mainAbilityValue = equip->MAIN_ABILITY_VALUE;
  } else if (hasRefine) {
    const auto& first = (*_refineDatas)[0];
    // Refine slot 0 is added into the main value here; an empty slot adds 0. A base of 100 with 15
    // in slot 0 gives 115.
    _mainAbilityValue = runtime::WrapAdd(equip->MAIN_ABILITY_VALUE, first ? first->value : 0);
  } else {
    _mainAbilityValue = equip->MAIN_ABILITY_VALUE;
    MyDebug::Log([&] {
      return runtime::Format("cItemData.SetEquipData({0}) : have not refineDatas : refineCount = {1}",
                             {_itemIndex, _refineCount});
    });
  }
  if (_mainAbilityType == eNetAbilityType::NONE) return;

  // The main ability, the refine extras, and the sub and enchant abilities go into separate
  // buckets because the total calculation takes them as separate arguments.
  cStatBucket basic, refine, minor;
  std::vector<int32_t> types;
  // Records each ability type once, in order of first appearance.
  auto note = [&types](int32_t t) {
    for (int32_t seen : types)
      if (seen == t) return;
    types.push_back(t);
  };
  const auto main = static_cast<int32_t>(_mainAbilityType);
  basic.Merge(main, static_cast<float>(_mainAbilityValue), true);
  note(main);
  // Starts at 1 because slot 0 is already part of the main value; starting at 0 would count it
  // twice.
  if (_refineDatas)
    for (size_t i = 1; i < _refineDatas->size(); ++i)
      if (const auto& e = (*_refineDatas)[i]) {
        refine.Merge(static_cast<int32_t>(e->abilityType), static_cast<float>(e->value), true);
        note(static_cast<int32_t>(e->abilityType));
      }
  for (const AbilityArray* arr : {&_subAbilities, &_enchantDatas})
    if (*arr)
      for (const auto& e : **arr)
        if (e) {
          minor.Merge(static_cast<int32_t>(e->abilityType), static_cast<float>(e->value), true);
          note(static_cast<int32_t>(e->abilityType));
        }
  TM::Character::IntegrateStatValue(basic);
  TM::Character::IntegrateStatValue(refine);
  TM::Character::IntegrateStatValue(minor);
  std::vector<eCharacterStatType> stats;
  // Several ability types can map to one stat, so the stats are made unique again and each is
  // requested once.
  for (int32_t t : types) {
    const auto s = TM::Character::GetAbilityPairStatType(static_cast<eNetAbilityType>(t));
    bool seen = false;
    for (auto x : stats) seen = seen || x == s;
    if (!seen) stats.push_back(s);
  }
  const auto totals = DataManager::CalculTotalStatValue(nullptr, &basic, &refine, &minor, 0, 1, stats, true);
  const float criAtkBase = DataManager::GetConstant("CONSTANTBASE_CRI_ATK");
  const int64_t sum = statroad::ItemStatPart(totals, statroad::TableBattlePowerRows(), criAtkBase);
  _totalPower = sum;
}

void cItemData::SendPkt_ItemLock(bool isLock, uint64_t heroUid) {
  const bool inBag = DataManager::inst()->inventoryData().GetInvenItem(_uid) != nullptr;
  MyDebug::LogNet("SendPkt_ItemLock");
  // The reply finds the item again by uid: the object may be gone by then.
  const uint64_t uid = _uid;
  // An item in the bag is sent with hero 0, whatever heroUid the caller passed; otherwise the item
  // is treated as worn by that hero.
  NetworkManager::inst().SendItemLock(inBag ? 0 : heroUid, uid, !inBag, isLock,
                                      [uid](std::shared_ptr<NetPacket::C2S::sNetRecv_ItemLockT> reply) {
                                        if (!reply) return;
                                        const auto line = runtime::Format(
                                            "RecvPkt_ItemLock ({0})", {EnumNameeNetResultType(reply->Result)});
                                        if (reply->Result != eNetResultType::SUCCESS) {
                                          MyDebug::LogError(line);
                                          return;
                                        }
                                        MyDebug::LogNet(line);
                                        auto* dm = DataManager::inst();
                                        // Looks in the bag first and then among worn items, since
                                        // the item may have moved while the request was under way.
                                        // If neither has it, the item and collection updates are
                                        // skipped but the inventory event is still sent.
                                        auto item = dm->inventoryData().GetInvenItem(uid);
                                        if (!item) item = dm->FindEquippedItem(uid);
                                        if (item) item->SetLocked(reply->IsLock);
                                        dm->AuctionData().IsLockItem = true;
                                        if (item) dm->CollectionData().ModifyRegistItemCollection(!reply->IsLock, *item, nullptr);
                                        if (auto* bus = EventManager::inst()) bus->OnCallEvent(eEventType::INVENTORY_UPDATE);
                                        // The collection alarm is raised only for an item now
                                        // unlocked and not worn, when the alarm is not already
                                        // showing and something can be registered.
                                        if (item && !item->IsLocked() && !item->IsEquipped &&
                                            !dm->IsShowRunMainPanelMenuAlarm(ePanelBtnType::COLLECTION) &&
                                            dm->CollectionData().IsHaveRegistItem())
                                          dm->ShowRunMainPanelMenuAlarm(ePanelBtnType::COLLECTION);
                                      });
}

void cItemData::RegistryEvents() {
  // Ends the old subscription before any early return, so an item that changes index stops
  // reacting for its former skill.
  _coolDownEvent.Dispose();
  if (_itemIndex == 0) return;
  const auto fn = Row(TM::itemFunctionTable(), _itemIndex);
  if (!fn || fn->ITEM_FUNCTION_TYPE != eNetItemFunctionType::CALL_SKILL) return;
  const int64_t self = _itemIndex;
  cItemData* item = this;
  _coolDownEvent = EventManager::OnEventAsObservable<cCommonTimerEvent>(eEventType::COMMON_TIMER)
                       .Subscribe([item, self](const std::shared_ptr<cCommonTimerEvent>& e) {
                         if (!e) return;
                         int64_t k = 0;
                         const auto& key = e->_timerKey;
                         const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), k);
                         // The whole key must parse as a number, because StartCooldown uses the
                         // item index as key. Timers with other keys, such as "12a", are ignored.
                         if (ec != std::errc() || end != key.data() + key.size()) return;
                         const auto theirs = SharedAbilityOf(k);
                         const auto mine = SharedAbilityOf(self);
                         if (!theirs || !mine || *theirs != *mine) return;
                         // An unfinished timer event sets the flag and a finished one clears it,
                         // also when another item with the same skill ability started the timer.
                         item->_isCoolDown = !e->_isFinished;
                       });
}

void cItemData::StartCooldown() {
  const auto fn = Row(TM::itemFunctionTable(), _itemIndex);
  if (!fn || fn->ITEM_FUNCTION_TYPE != eNetItemFunctionType::CALL_SKILL) return;
  const auto skill = Row(TM::skillBasicTable(), fn->ITEM_FUNCTION_VALUE_01);
  if (!skill) return;
  // COOL_TIME is divided by 1000 to get seconds, so 2500 gives 2.5.
  const float seconds = static_cast<float>(skill->COOL_TIME) / 1000.0f;
  _isCoolDown = true;
  // Must stay the plain decimal index, since the handlers in RegistryEvents parse it back to find
  // the skill ability.
  const std::string key = std::to_string(_itemIndex);
  if (auto* bus = EventManager::inst()) bus->OnCommonTimerEvent(key, seconds);
  CooltimeManager::StartCooltime(eCooltimeType::USE_ITEM, key, seconds);
}

std::shared_ptr<tbl::cReinAbilityTable_Record> cItemData::FindAbiltyRecord(int64_t key) {
  return Row(TM::itemReinAbilityTable(), key);
}

eItemType cItemData::ItemType() const { return _itemBasicTable ? _itemBasicTable->ITEM_TYPE_01 : eItemType::NONE; }
eNetItemSubType cItemData::ItemSubType() const {
  return _itemBasicTable ? _itemBasicTable->ITEM_TYPE_02 : eNetItemSubType::NONE;
}
eItemBoundType cItemData::BoundType() const { return _itemBasicTable ? _itemBasicTable->BOUND_TYPE : eItemBoundType{}; }
int64_t cItemData::MaxStackCount() const { return _itemBasicTable ? _itemBasicTable->MAXSTACK_COUNT : 0; }

eDiscompositionResult cItemData::ResultDiscomposition() const {
  // The order decides the reported reason: an item both locked and worn reports Locked.
  if (IsLocked()) return eDiscompositionResult::Locked;
  if (IsEquipped) return eDiscompositionResult::Equiped;
  // Without its record nothing says the item may be extracted.
  if (!_itemBasicTable || (_itemBasicTable->ITEM_LIMIT_FLAG & 256) != 0) return eDiscompositionResult::NotExtract;
  return eDiscompositionResult::Success;
}

bool cItemData::IsNotSell() const {
  // An item without its basic row is reported as not sellable.
  if (!_itemBasicTable) return true;
  return _itemBasicTable->SELL_ITEM_TYPE == eNetCurrencyType::NONE || IsLocked() || IsEquipped;
}

eNetResultType cItemData::IsUsable(const cCharacterData* hero) const {
  if (!_itemBasicTable) return eNetResultType::FAIL;
  if (DataManager::inst()->FamilyLevel() < _itemBasicTable->REQUIRE_FAMILY_LEVEL)
    return eNetResultType::NOT_ENOUGH_FAMILY_LEVEL;
  // With no hero given, only the basic row and the family level are checked; level and job are
  // not.
  if (!hero) return eNetResultType::SUCCESS;
  if (hero->Level() < _itemBasicTable->REQUIRE_LEVEL) return eNetResultType::NOT_ENOUGH_LEVEL;
  if (_itemBasicTable->REQUIRE_JOB != eJobType::NONE) {
    const auto record = hero->CharacterBasicTableRecord();
    // A hero without a character row cannot meet a job requirement and counts as a mismatch.
    if (!record || record->JOB_TYPE != _itemBasicTable->REQUIRE_JOB) return eNetResultType::NOT_MATCH_JOB_TYPE;
  }
  return eNetResultType::SUCCESS;
}

bool cItemData::IsQuickSlotRegist() const {
  using S = eNetItemSubType;
  switch (ItemSubType()) {
    case S::HP_POTION:
    case S::SP_POTION:
    case S::MIX_POTION:
    case S::BUFF:
    case S::FOOD:
    case S::RANDOM_BOX:
    case S::PACKAGE_BOX:
    case S::SOUL_CRYSTAL:
    case S::BUFF_POTION:
      return true;
    default:
      return false;
  }
}

std::string cItemData::GetMinorOptionStringKey(size_t position) const {
  // A position past the end or an empty slot yields an empty string, so callers can pass any
  // position.
  if (!_subAbilities || position >= _subAbilities->size() || !(*_subAbilities)[position]) return {};
  return "UI_ITEM_MINER_ABILITY_" + EnumText((*_subAbilities)[position]->abilityType);
}

int64_t cItemData::SumOf(eNetAbilityType type) const {
  // Refine bonuses enter only through the main value, which already includes slot 0. A main value
  // of 100, a sub ability of 20 and an enchant of 5 of the same type give 125.
  int64_t sum = _mainAbilityType == type ? _mainAbilityValue : 0;
  for (const AbilityArray* arr : {&_subAbilities, &_enchantDatas})
    if (*arr)
      for (const auto& e : **arr)
        if (e && e->abilityType == type) sum = runtime::WrapAdd(sum, e->value);
  return sum;
}

std::optional<cItemData::cItemAbilityData> cItemData::GetReinAbilityData(size_t position) const {
  // None covers three cases alike: no array, a position past the end, and an empty slot.
  if (!_refineDatas || position >= _refineDatas->size()) return std::nullopt;
  return (*_refineDatas)[position];
}

std::optional<cItemData::cItemAbilityData> cItemData::GetSubAbilityData(eNetAbilityType type) const {
  if (!_subAbilities) return std::nullopt;
  // Returns the first match only; if a type occurs twice, the later entry is not seen here, while
  // SumOf adds both.
  for (const auto& e : *_subAbilities)
    if (e && e->abilityType == type) return e;
  return std::nullopt;
}

}  // namespace VORN
