/*
 * Tracks collection progress for heroes, pets, items and monsters and turns it into four separate
 * stat totals. Each total is rebuilt by clearing it and adding the table rows whose condition is
 * met, so a rebuild does not count a bonus twice. For items, AddRegistItemData first opens a set
 * of slot flags, ModifyRegistItemCollection lists owned items that fit open slots, and
 * RegistItemCollectionData sets a slot's flag and takes it off that waiting list. The flags must
 * exist before a slot is registered, since registering does not create them. The waiting list also
 * drives the menu alarm and the tab marks.
 */
#include "state/cCollectionData.h"

#include <algorithm>
#include <exception>

#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "state/DataManager.h"
#include "state/NonItems.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "state/cPetData.h"
#include "tables/detail/Rows.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cCollectionBasicTable.h"
#include "tables/gen/cHeroGrowTable.h"
#include "tables/gen/cItemCollectionTable.h"
#include "tables/gen/cMonsterCollectionTable.h"
#include "tables/gen/cMonsterGrowTable.h"
#include "tables/gen/cPetBasicTable.h"
#include "tables/gen/cPetCollectionTable.h"
#include "state/StateHelpers.h"

namespace VORN {

using detail::ForEachRow;
using detail::Row;
using TM = TableManager;

namespace {

// The tables store values in more than one numeric type while the totals hold floats, so the cast
// is made here once. A float keeps whole numbers exact up to 16777216.
template <class V>
void AddTo(StatTotals& totals, eNetAbilityType type, V value) {
  DataManager::AddStat(totals, true, type, static_cast<float>(value));
}

// Works for any row type with these four field names, which is why pet, hero, item and monster
// rows can share it. It passes both pairs on without filtering out NONE.
template <class R>
void AddBoth(StatTotals& totals, const R& r) {
  AddTo(totals, r.ABILITY_TYPE_01, r.ABILITY_VALUE_01);
  AddTo(totals, r.ABILITY_TYPE_02, r.ABILITY_VALUE_02);
}

using statedetail::Contains;

void ShowCollectionAlarm() { DataManager::inst()->ShowRunMainPanelMenuAlarm(ePanelBtnType::COLLECTION); }

}  // namespace

// Progress and totals are emptied together because the totals do not watch the maps: clearing only
// the maps would leave the old bonuses in force until the next rebuild. The menu alarm is not
// touched here.
void cCollectionData::Clear() {
  _limitCollectionIdxs.clear();
  _heroAcquireAbilityTypes.Clear();
  _heroTotalGrowSkillLvValues.Clear();
  _heroTotalCostumeCnts.Clear();
  _heroTotalGrowLvValues.Clear();
  _heroArtifactTotalScores.Clear();
  _itemCollectionRegistedItems.Clear();
  _validItemCollectionItems.Clear();
  _monsterCollectionRegisterItems.Clear();
  _petCollectionValues.Clear();
  _achieveAbilityValues.Clear();
  _acquireHeroIdxs.clear();
  _acquirePetIdxs.clear();
  _itemBookmarkIdxs.clear();
  _tableKeyPair.clear();
  _collectionBasicRecords.clear();
  _heroTotalStat.Clear();
  _itemTotalStat.Clear();
  _petTotalStat.Clear();
  _monsterTotalStat.Clear();
}

// --- Heroes and pets ----------------------------------------------------------

void cCollectionData::AddAcquireHero(int64_t characterIndex) {
  if (!Contains(_acquireHeroIdxs, characterIndex)) _acquireHeroIdxs.push_back(characterIndex);
}

// Growth types 1 to 4 map to marks 0 to 3, so type 3 sets marks[2]. Type 0 or 5 falls outside the
// array and is logged instead of written.
void cCollectionData::ModifyHeroAlarmAbilityType(eNetCollectionGrowType type, int64_t heroCollectionIndex, bool mark) {
  const int32_t slot = static_cast<int32_t>(type) - 1;
  if (slot < 0 || slot >= 4) {
    MyDebug::LogErrorFormat("ModifyHeroAlarmAbilityType : growth type {0} has no mark", {static_cast<int32_t>(type)});
    return;
  }
  auto* marks = _heroAcquireAbilityTypes.Find(heroCollectionIndex);
  if (!marks) {
    // A new entry starts with four false marks, so clearing a mark for an unknown collection still
    // creates an entry. IsAcquireHeroAbility looks at the marks and not at the entry's presence,
    // so that does no harm.
    _heroAcquireAbilityTypes.Add(heroCollectionIndex, std::array<bool, 4>{});
    marks = _heroAcquireAbilityTypes.Find(heroCollectionIndex);
  }
  (*marks)[static_cast<size_t>(slot)] = mark;
}

bool cCollectionData::IsAcquireHeroAbility() const {
  for (const auto& [index, marks] : _heroAcquireAbilityTypes)
    for (bool m : marks)
      if (m) return true;
  return false;
}

// Counts a newly owned pet toward its grade and records the abilities of a step that is reached.
// With steps at 1, 3 and 5 and an entry holding 2 pets and target 3, the next pet makes the count
// 3, moves the target to 5 and stores the abilities of step 3. A repeated pet index returns at
// once, so a pet is counted no more than once.
void cCollectionData::AddAcquirePet(int64_t petIndex) {
  if (Contains(_acquirePetIdxs, petIndex)) return;
  const auto pet = Row(TM::petBasicTable(), petIndex);
  const eNetGradeType grade = pet ? pet->PET_GRADE_TYPE : eNetGradeType{};
  std::vector<std::shared_ptr<tbl::cPetCollectionTable_Record>> steps;
  ForEachRow(TM::PetCollectionTable(), [&](const auto& r) {
    if (r->PET_GRADE == grade) steps.push_back(r);
  });
  // Recorded before the step checks, so a pet whose grade has no steps is still owned and its
  // error is logged only on the first call.
  _acquirePetIdxs.push_back(petIndex);
  if (steps.empty()) {
    MyDebug::LogErrorFormat("Not Found PetCollectionTable Grade : {0}, COLLECTION_VALUE : {1}",
                            {EnumText(grade), 0});
    return;
  }
  const int32_t last = static_cast<int32_t>(steps.size()) - 1;
  int32_t s = 0;
  cPetCollectionData* entry = _petCollectionValues.Find(grade);
  if (entry) {
    // Finds the step the stored target belongs to; -1 means no row has that value yet.
    s = -1;
    for (int32_t i = 0; i <= last; ++i)
      if (steps[static_cast<size_t>(i)]->COLLECTION_VALUE == entry->collectionVal) {
        s = i;
        break;
      }
    // A target below 1 is not set, so it is worked out from the count: take the last step already
    // covered, then move one further. With steps 1, 3, 5 and 3 pets, the search stops at step 3
    // and the target becomes 5. With no pets it becomes 1, and when all steps are covered it stays
    // on the last.
    if (entry->collectionVal < 1) {
      for (int32_t i = last; i >= 0; --i)
        if (steps[static_cast<size_t>(i)]->COLLECTION_VALUE <= entry->havePetCnt) {
          s = i;
          break;
        }
      if (s + 1 <= last) s = s + 1;
      if (s >= 0) entry->collectionVal = steps[static_cast<size_t>(s)]->COLLECTION_VALUE;
    }
    // Reached only when a target of 1 or more matches no row of the grade, because the branch
    // above always ends on a real step.
    if (s < 0) {
      MyDebug::LogErrorFormat("Not Found PetCollectionTable Grade : {0}, COLLECTION_VALUE : {1}",
                              {EnumText(grade), entry->collectionVal});
      return;
    }
  } else {
    _petCollectionValues.Add(grade, cPetCollectionData{0, steps.front()->COLLECTION_VALUE});
    // Looked up again after the insert, because the pointer has to refer to the entry inside the
    // dictionary for the count below.
    entry = _petCollectionValues.Find(grade);
  }
  entry->havePetCnt += 1;
  const auto& step = *steps[static_cast<size_t>(s)];
  if (entry->havePetCnt < step.COLLECTION_VALUE) return;
  // On the last step the target stays where it is. Each later pet of the grade then passes the
  // check above again and stores the same abilities anew, which replaces them and does not add
  // them up.
  if (s < last) entry->collectionVal = steps[static_cast<size_t>(s) + 1]->COLLECTION_VALUE;
  auto* reached = _achieveAbilityValues.Find(step.PET_COLLECTION_INDEX);
  if (!reached) {
    _achieveAbilityValues.Add(step.PET_COLLECTION_INDEX, runtime::Dictionary<eNetAbilityType, int32_t>{});
    reached = _achieveAbilityValues.Find(step.PET_COLLECTION_INDEX);
  }
  if (step.ABILITY_TYPE_01 != eNetAbilityType::NONE)
    reached->Set(step.ABILITY_TYPE_01, static_cast<int32_t>(step.ABILITY_VALUE_01));
  if (step.ABILITY_TYPE_02 != eNetAbilityType::NONE)
    reached->Set(step.ABILITY_TYPE_02, static_cast<int32_t>(step.ABILITY_VALUE_02));
}

// Counts the given pets by grade and does not use the running counts kept by AddAcquirePet. Steps
// are cumulative: with rows at 1, 3 and 5 and four pets of a grade, the rows at 1 and 3 both add
// their abilities. A grade without pets adds nothing, whatever its row asks for.
void cCollectionData::SetPetTotalStat(const runtime::Dictionary<int64_t, std::shared_ptr<cPetPawnData>>& pets) {
  _petTotalStat.Clear();
  runtime::Dictionary<eNetGradeType, int32_t> counts;
  for (const auto& [index, pet] : pets) {
    if (!pet) continue;
    if (auto* c = counts.Find(pet->PetGrade())) {
      ++*c;
    } else {
      counts.Add(pet->PetGrade(), 1);
    }
  }
  ForEachRow(TM::PetCollectionTable(), [&](const auto& r) {
    int32_t n = 0;
    if (counts.TryGetValue(r->PET_GRADE, n) && n >= r->COLLECTION_VALUE) AddBoth(_petTotalStat, *r);
  });
}

void cCollectionData::SetHeroTotalStat() {
  _heroTotalStat.Clear();
  // Holds pointers so the four dictionaries are not copied. Each is paired with the growth type
  // that selects its rows, so a wrong pairing would read, say, costume counts against level rows.
  const std::pair<runtime::Dictionary<int64_t, int32_t>*, eHeroGrowType> maps[] = {
      {&_heroTotalGrowLvValues, eHeroGrowType::LEVEL},
      {&_heroTotalGrowSkillLvValues, eHeroGrowType::SKILL_LEVEL},
      {&_heroTotalCostumeCnts, eHeroGrowType::COSTUME},
      {&_heroArtifactTotalScores, eHeroGrowType::ARTIFACT}};
  for (const auto& [points, type] : maps) {
    for (const auto& [growIndex, value] : *points) {
      const auto* byType = TM::customHeroGrowTable().Find(growIndex);
      const auto* list = byType ? byType->Find(static_cast<int32_t>(type)) : nullptr;
      if (!list) continue;
      for (const auto& r : *list) {
        // Stopping at the first row out of reach depends on the list being sorted by rising
        // GROW_VALUE. With rows at 10, 20 and 30 and a value of 25, the first two are added; an
        // unsorted list would lose rows behind the stop.
        if (r->GROW_VALUE > value) break;
        AddBoth(_heroTotalStat, *r);
      }
    }
  }
}

// --- Item collections ---------------------------------------------------------

void cCollectionData::AddRegistItemData(const BasicRecord& record, int32_t slotCount) {
  // An existing entry is kept with its flags, and the new slot count is ignored, so a repeated
  // call cannot wipe registered slots. Note the two keys: flags use the connect index, the list of
  // timed collections uses the collection index.
  if (_itemCollectionRegistedItems.ContainsKey(record.COLLECTION_CONNECT_INDEX)) return;
  _itemCollectionRegistedItems.Add(record.COLLECTION_CONNECT_INDEX, cIntFlag(slotCount));
  if (record.CHECK_PERIOD && !Contains(_limitCollectionIdxs, record.COLLECTION_INDEX))
    _limitCollectionIdxs.push_back(record.COLLECTION_INDEX);
}

void cCollectionData::RegistItemCollectionData(const tbl::cItemCollectionTable_Record& record) {
  if (auto* flag = _itemCollectionRegistedItems.Find(record.ITEM_COLLECTION_INDEX)) {
    // Slot keys start at 1 and flag bits at 0, hence the minus one: key 3 sets bit 2. HasFlag
    // tests elsewhere must use the same shift.
    flag->AddSet(static_cast<int32_t>(record.ITEM_COLLECTION_KEY - 1));
  } else {
    MyDebug::LogErrorFormat("Not Found _itemCollectionRegistedItems Key : {0}", {record.ITEM_COLLECTION_INDEX});
  }
  // The record is still read further down, so the reference must stay valid through this removal;
  // the caller needs its own hold on the record.
  TM::RemoveItemCollectionRecord(record);
  // Runs after the flag is set, so a collection completed by this very slot already counts in the
  // new total.
  SetItemTotalStat();
  // Only the registered collection loses the slot: the same slot key of
  // another collection still waits for its own items.
  const int64_t c = record.ITEM_COLLECTION_INDEX;
  const auto k = static_cast<int32_t>(record.ITEM_COLLECTION_KEY);
  if (auto* e = _validItemCollectionItems.Find(c); e && _itemCollectionRegistedItems.ContainsKey(c)) {
    e->slotDatas.Remove(k);
    // Dropping an entry with no slots left matters because IsValidHaveItemCollections reads the
    // entry's flags and not its slots; an empty entry would keep its tab marked.
    if (e->slotDatas.Count() == 0) _validItemCollectionItems.Remove(c);
  }
  UpdateAlarmMark();
}

void cCollectionData::SetItemTotalStat() {
  _itemTotalStat.Clear();
  for (const auto& [index, flag] : _itemCollectionRegistedItems) {
    // Bonuses are all or nothing: with four of five slots registered the collection adds nothing.
    if (!flag.IsAllFlag()) continue;
    std::shared_ptr<BasicRecord> b;
    if (!TM::customBasicCollectionTableItem().TryGetValue(index, b) || !b) continue;
    AddBoth(_itemTotalStat, *b);
  }
}

void cCollectionData::RemoveItemCollectionAbility(const BasicRecord& record) {
  // The list of timed collections also serves as a guard. The index is erased at the end, so a
  // second call for the same collection stops here and does not subtract again.
  if (!Contains(_limitCollectionIdxs, record.COLLECTION_INDEX)) return;
  const std::pair<eNetAbilityType, int32_t> abilities[] = {{record.ABILITY_TYPE_01, record.ABILITY_VALUE_01},
                                                           {record.ABILITY_TYPE_02, record.ABILITY_VALUE_02}};
  for (const auto& [type, value] : abilities) {
    const auto key = static_cast<int32_t>(type);
    float* present = type == eNetAbilityType::NONE ? nullptr : _itemTotalStat.Find(key);
    if (!present) continue;
    const float left = *present - static_cast<float>(value);
    // Only a result below zero removes the ability. Taking 30 from 30 leaves an entry of 0, while
    // taking 30 from 20 removes it instead of leaving a penalty of -10.
    if (left < 0.0f) {
      _itemTotalStat.Remove(key);
    } else {
      *present = left;
    }
  }
  std::erase(_limitCollectionIdxs, record.COLLECTION_INDEX);
}

bool cCollectionData::IsCompleteItemCollection(int64_t itemCollectionIndex) const {
  // A collection without flags counts as not complete, so callers need not check for its presence
  // first.
  const auto* flag = _itemCollectionRegistedItems.Find(itemCollectionIndex);
  return flag && flag->IsAllFlag();
}

void cCollectionData::ModifyRegistItemCollection(bool add, const cItemData& item, const BasicRecords* records) {
  const auto* found = TM::itemCollectionRecords().Find(item.Index());
  if (!found) return;
  // A copy, so the loop stays valid even if the table's own list changes while the calls below
  // run.
  const std::vector<TableManager::sTableKeyPair> pairs = *found;
  BasicRecords all;
  // Without a list from the caller, every item collection record is gathered from the table.
  // Callers that change many items can pass a ready list and save this work on each call.
  if (!records) {
    for (const auto& [key, r] : TM::customBasicCollectionTableItem()) all.push_back(r);
    records = &all;
  }
  const bool isEquip = item.ItemType() == eItemType::EQUIP;
  const uint64_t uid = item.Uid();
  for (const auto& [c, key] : pairs) {
    const auto k = static_cast<int32_t>(key);
    // A slot already registered, or any slot of a finished collection, needs no waiting item, so
    // such a pair is passed over in both directions, add and remove.
    if (const auto* reg = _itemCollectionRegistedItems.Find(c); reg && (reg->HasFlag(k - 1) || reg->IsAllFlag()))
      continue;
    const auto r = Row(TM::ItemCollectionTable(), c, key);
    if (!r) continue;
    auto* valid = _validItemCollectionItems.Find(c);
    if (!add || (!isEquip && valid && valid->slotDatas.ContainsKey(k))) add = false;
    if (add) {
      // The refine count must match exactly. An item that no longer fits falls through to the
      // removal below: if the slot asks for 3 and a listed item is now at 4, its uid is taken out.
      if (r->ITEM_REIN_VALUE == item.RefineCount()) {
        if (!valid) {
          _validItemCollectionItems.Add(c, cValidRegistData{});
          valid = _validItemCollectionItems.Find(c);
        }
        std::shared_ptr<BasicRecord> b;
        for (const auto& x : *records)
          if (x && x->COLLECTION_CONNECT_INDEX == c) {
            b = x;
            break;
          }
        if (!b) continue;
        // Tab flags and alarm are set only when a slot gets its first item. The collection type
        // itself is the bit number, with no shift, so type 2 sets bit 2; a bookmarked collection
        // also gets the BOOKMARK bit.
        if (!valid->slotDatas.ContainsKey(k)) {
          valid->slotDatas.Add(k, std::vector<uint64_t>{});
          valid->flag.AddSet(static_cast<int32_t>(b->ITEM_COLLECTION_TYPE));
          ShowCollectionAlarm();
          if (IsBookmarked(b->COLLECTION_INDEX)) valid->flag.AddSet(static_cast<int32_t>(eItemTapType::BOOKMARK));
        }
        auto& uids = valid->slotDatas.At(k);
        // Keeps each uid once per slot, so one erase later is enough to decide whether the slot is
        // empty.
        if (std::find(uids.begin(), uids.end(), uid) == uids.end()) uids.push_back(uid);
        continue;
      }
    }
    // Removal.
    if (!valid) continue;
    auto* slot = valid->slotDatas.Find(k);
    if (!slot || std::find(slot->begin(), slot->end(), uid) == slot->end()) continue;
    auto* ui = DataManager::inst()->Services().ui;
    if (const auto shown = ui ? ui->ShownCollectionBookRecord() : nullptr) {
      if (isEquip) {
        if (shown->ITEM_COLLECTION_INDEX == c && shown->ITEM_COLLECTION_KEY == key) {
          // The whole slot goes, including other uids listed in it. The pointer is cleared because
          // it referred to the removed entry and is tested again below.
          valid->slotDatas.Remove(k);
          slot = nullptr;
        }
      } else if (item.StackCount() > 0 && shown->ITEM_COLLECTION_INDEX != c && shown->ITEM_COLLECTION_KEY != key) {
        continue;
      }
    }
    if (slot) {
      std::erase(*slot, uid);
      if (slot->empty()) valid->slotDatas.Remove(k);
    }
    if (valid->slotDatas.Count() == 0) {
      valid->flag.ClearAll();
      _validItemCollectionItems.Remove(c);
    }
    // Called after the removal, as the slot just emptied may have been the last one that kept the
    // alarm on.
    UpdateAlarmMark();
  }
}

void cCollectionData::UpdateAlarmMark() {
  bool any = false;
  // Slots are counted, not entries, so an entry that holds no slot does not light the alarm. Hero
  // marks and monster items are not considered here.
  for (const auto& [c, e] : _validItemCollectionItems) any = any || e.slotDatas.Count() > 0;
  auto* dm = DataManager::inst();
  if (any) {
    dm->ShowRunMainPanelMenuAlarm(ePanelBtnType::COLLECTION);
  } else {
    dm->HideRunMainPanelMenuAlarm(ePanelBtnType::COLLECTION);
  }
}

std::array<bool, 5> cCollectionData::IsValidHaveItemCollections() const {
  std::array<bool, 5> tabs{};
  for (const auto& [c, e] : _validItemCollectionItems) {
    for (int32_t j = 0; j < 5; ++j) {
      if (tabs[static_cast<size_t>(j)]) continue;
      // Bit j + 1 belongs to position j, which matches the type numbers stored by
      // ModifyRegistItemCollection: type 3 shows up in tabs[2].
      if (e.flag.HasFlag(j + 1)) {
        tabs[static_cast<size_t>(j)] = true;
        break;
      }
    }
  }
  return tabs;
}

bool cCollectionData::IsHaveRegistItem() const {
  for (bool t : IsValidHaveItemCollections())
    if (t) return true;
  return false;
}

// Lists the collections that want an item, grouped by tab. The refine value is not used, so
// collections for every refine level are returned. For a tooltip, slots already registered are
// left out.
std::vector<std::vector<int64_t>> cCollectionData::SearchItems(int64_t itemIndex, int32_t /*refineValue*/,
                                                               bool isTooltip) {
  std::vector<std::shared_ptr<tbl::cItemCollectionTable_Record>> kept;
  ForEachRow(TM::ItemCollectionTable(), [&](const auto& r) {
    if (r->ITEM_INDEX_01 != itemIndex && r->ITEM_INDEX_02 != itemIndex) return;
    if (isTooltip) {
      const auto* reg = _itemCollectionRegistedItems.Find(r->ITEM_COLLECTION_INDEX);
      if (reg && reg->HasFlag(static_cast<int32_t>(r->ITEM_COLLECTION_KEY - 1))) return;
    }
    kept.push_back(r);
  });
  std::vector<std::vector<int64_t>> tabs(5);
  // Fetched once before the loop, because each call rebuilds the bookmark list.
  const auto& bookmarks = ItemBookmarkIdxs();
  for (const auto& r : kept) {
    std::shared_ptr<BasicRecord> b;
    if (!TM::customBasicCollectionTableItem().TryGetValue(r->ITEM_COLLECTION_INDEX, b) || !b) {
      MyDebug::LogErrorFormat("Not Found collectionBasicTable Key : {0}", {r->ITEM_COLLECTION_INDEX});
      continue;
    }
    const auto tab = static_cast<int32_t>(b->ITEM_COLLECTION_TYPE);
    // Valid types are 1 to 5 and become positions 0 to 4; anything else is logged and skipped,
    // since it would index outside the five lists.
    if (tab < 1 || tab > 5) {
      MyDebug::LogErrorFormat("Not Setting collectionBasicTable ITEM_COLLECTION_TYPE : {0}",
                              {EnumText(b->ITEM_COLLECTION_TYPE)});
      continue;
    }
    auto& list = tabs[static_cast<size_t>(tab - 1)];
    // An item can fill several slots of one collection, which should still appear once. The test
    // comes before the bookmark push, so a repeated slot does not add a second bookmark entry
    // either. A bookmarked collection of type 2 lands in tabs[1] and tabs[4].
    if (Contains(list, b->COLLECTION_INDEX)) continue;
    list.push_back(b->COLLECTION_INDEX);
    if (Contains(bookmarks, b->COLLECTION_INDEX)) tabs[4].push_back(b->COLLECTION_INDEX);
  }
  return tabs;
}

// Returns the live list for callers to edit, after removing repeats and keeping the first of each:
// 7, 3, 7 becomes 7, 3. Repeats added through the reference last until the next call, which also
// invalidates iterators from an earlier one.
std::vector<int64_t>& cCollectionData::ItemBookmarkIdxs() {
  std::vector<int64_t> unique;
  for (int64_t v : _itemBookmarkIdxs)
    if (!Contains(unique, v)) unique.push_back(v);
  _itemBookmarkIdxs = std::move(unique);
  return _itemBookmarkIdxs;
}

// Reads the list as it stands; repeats cannot change the answer, so no cleanup is needed and the
// method stays const.
bool cCollectionData::IsBookmarked(int64_t collectionIndex) const { return Contains(_itemBookmarkIdxs, collectionIndex); }

// --- Monster collections --------------------------------------------------------

namespace {

// Levels are single bytes, so the sum is kept in 64 bits: 200 and 100 give 300 and do not wrap.
int64_t RegisteredLevels(const runtime::Dictionary<int64_t, uint8_t>& levels) {
  int64_t s = 0;
  for (const auto& [item, lv] : levels) s += lv;
  return s;
}

}  // namespace

int32_t cCollectionData::MonsterCollectionGrowLv(const BasicRecord& record) const {
  const auto* levels = _monsterCollectionRegisterItems.Find(record.COLLECTION_CONNECT_INDEX);
  // With nothing registered the sum is 0 and not an early exit, so a grow row with threshold 0
  // still counts. With thresholds 5, 10 and 20 and levels 4, 3 and 4, the sum is 11 and the result
  // is 2.
  const int64_t s = levels ? RegisteredLevels(*levels) : 0;
  const auto* grow = TM::customMonsterGrowTable().Find(record.GROW_INDEX);
  if (!grow) return 0;
  int32_t n = 0;
  for (const auto& [key, r] : *grow)
    if (r && r->MONSTER_LEVEL_VALUE <= s) ++n;
  return n;
}

std::vector<std::shared_ptr<tbl::cMonsterCollectionTable_Record>> cCollectionData::MonsterRecords(
    int64_t monsterIndex) const {
  std::vector<std::shared_ptr<tbl::cMonsterCollectionTable_Record>> out;
  for (const auto& p : _tableKeyPair) {
    const auto r = Row(TM::MonsterCollectionTable(), p.mainKey, p.subKey);
    if (!r) continue;
    // An index below 1 means no filter and returns every record the key list can resolve.
    if (monsterIndex < 1 || r->MONSTER_INDEX == monsterIndex) out.push_back(r);
  }
  return out;
}

// Tells whether enough of the item is owned for a whole run of slots. The argument only supplies
// the item index; the run starts at the first listed record. If keys 3 and 2 need 2 each and key 1
// wants another item, owning 4 leaves 0 and succeeds, while owning 3 drops to -1 and fails.
bool cCollectionData::IsHaveRegistMonsterItem(const tbl::cMonsterCollectionTable_Record& record) const {
  const auto* list = TM::monsterCollectionRecords().Find(record.ITEM_INDEX);
  if (!list || list->empty() || !list->front()) return false;
  const auto& f = *list->front();
  int64_t count = 0;
  if (!DataManager::inst()->inventoryData().TryGetNonInvenItemCnt(f.ITEM_INDEX, count) || count <= 0) return false;
  for (int64_t k = f.MONSTER_COLLECTION_KEY; k > 0; --k) {
    const auto r = Row(TM::MonsterCollectionTable(), f.MONSTER_COLLECTION_INDEX, k);
    if (!r) return false;
    // The run ends at the first lower key that wants another item; what was subtracted so far
    // decides the answer.
    if (r->ITEM_INDEX != f.ITEM_INDEX) break;
    count -= r->MONSTER_ITEM_VALUE;
    if (count < 0) return false;
  }
  return true;
}

bool cCollectionData::IsHaveRegistMonsterItem() const {
  auto& inv = DataManager::inst()->inventoryData();
  for (const auto& [item, list] : TM::monsterCollectionRecords()) {
    if (list.empty() || !list.front()) continue;
    int64_t count = 0;
    // Skips items with no stored count before the costlier walk over the slots.
    if (!inv.TryGetNonInvenItemCnt(list.front()->ITEM_INDEX, count)) continue;
    if (IsHaveRegistMonsterItem(*list.front())) return true;
  }
  return false;
}

void cCollectionData::SetMonsterTotalStat() {
  _monsterTotalStat.Clear();
  // Taken once, so all collections in this rebuild are judged against the same moment.
  const auto now = runtime::DateTime::UtcNow();
  for (const auto& [connect, b] : TM::customBasicCollectionTableMonster()) {
    if (!b) continue;
    if (b->CHECK_PERIOD) {
      // A period the table cannot state leaves the collection out.
      try {
        const auto start = Arvelin::Extensions::ToDateTimeUtc(b->PERIOD_DATE_START);
        const auto end = Arvelin::Extensions::ToDateTimeUtc(b->PERIOD_DATE_END);
        // Both ends belong to the period: a collection still counts at its exact start and end
        // tick.
        if (now.Ticks() < start.Ticks() || now.Ticks() > end.Ticks()) continue;
      } catch (const std::exception& e) {
        MyDebug::LogErrorFormat("SetMonsterTotalStat : collection {0} period ({1})", {b->COLLECTION_INDEX, e.what()});
        continue;
      }
    }
    const auto* levels = _monsterCollectionRegisterItems.Find(b->COLLECTION_CONNECT_INDEX);
    // Nothing registered means no bonus at all here, even from a row with threshold 0.
    if (!levels) continue;
    const int64_t s = RegisteredLevels(*levels);
    const auto* grow = TM::customMonsterGrowTable().Find(b->GROW_INDEX);
    if (!grow) continue;
    // Every reached row adds its abilities, so bonuses build up with the level sum. There is no
    // early stop as in SetHeroTotalStat, so the rows may come in any order.
    for (const auto& [key, r] : *grow)
      if (r && r->MONSTER_LEVEL_VALUE <= s) AddBoth(_monsterTotalStat, *r);
  }
}

}  // namespace VORN
