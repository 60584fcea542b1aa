// The account's possessions that carry logic of their own: pet counts, hero
// growth and the collection book.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "messages/c2s/Collection_records.h"
#include "messages/c2s/Pet_records.h"
#include "net/tcp/NetDebug.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Dictionary.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "tables/TableManager.h"
#include "tables/WireEnumOffsets.h"
#include "tables/gen/cCollectionBasicTable.h"
#include "tables/gen/cHeroGrowTable.h"
#include "tables/gen/cItemCollectionTable.h"
#include "tables/gen/cMonsterCollectionTable.h"
#include "tables/gen/cPetBasicTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

using namespace NetPacket;
using namespace NetPacket::C2S;

namespace {

// Applies the server's pet-count, hero-growth and collection pushes to the client state, resolving
// the pushed indexes through the game tables first. A grow entry leads to its collection record,
// then to the hero-grow records between the stored and the new point, whose abilities are summed
// for the window or the state. The collection list also trims record lists that the table manager
// shares with the rest of the client. Total stats are refreshed only after the entries are
// applied, and the handlers do nothing without a state service.
constexpr int32_t kMaxItemCollectionSlots = 8;

// The grade whose name the system value holds; none when it names no grade.
std::optional<int32_t> ThresholdGrade() {
  const auto* values = TableManager::systemValueTable();
  const std::string name = values ? values->TryGetString("PET_EXCHANGE_CONFIRM_MOVE_GRADE", std::string()) : "";
  for (const auto& m : EnumInfo<eNetGradeType>::Members()) {
    if (m.name == name) return static_cast<int32_t>(m.value);
  }
  // With no grade found, OnNtfyPetCntModify treats no pet as high grade, so its pushes change the
  // count directly instead of waiting for a confirmation.
  return std::nullopt;
}

// A missing table and a missing record both end as a logged key and a null result, so callers only
// test the pointer and skip the entry.
std::shared_ptr<tbl::cCollectionBasicTable_Record> CollectionRecord(int64_t collectionIdx) {
  const auto* table = TableManager::collectionBasicTable();
  std::shared_ptr<tbl::cCollectionBasicTable_Record> r;
  if (!table || !table->TryGetRecord(collectionIdx, r) || !r) {
    NetDebug::LogError(runtime::Format("Not Found collectionBasicTable Key : {0}", {collectionIdx}));
    return nullptr;
  }
  return r;
}

using AbilitySums = runtime::Dictionary<int32_t, int32_t>;

// Steps 1 and 2 of a grow entry: the records reached, the stored point moved on.
std::vector<std::shared_ptr<tbl::cHeroGrowTable_Record>> ApplyGrow(INetPushState& s, const sNetCollectionGrowInfoT& g,
                                                                   const tbl::cCollectionBasicTable_Record& basic) {
  // A wire grow type without a table counterpart stops here, before the stored point is touched.
  const auto growType = ToHeroGrowType(g.GrowType);
  if (!growType) return {};
  const int32_t wire = static_cast<int32_t>(g.GrowType);
  // Must be read before SetHeroGrowValue below: once the new point is stored, the range between
  // old and new is lost and no record would count as reached. The state is keyed by the wire
  // value, the table by the converted type.
  const int32_t current = s.HeroGrowValue(wire, basic.GROW_INDEX);
  auto records = NetworkManager::HeroGrowRecords(basic.GROW_INDEX, *growType, current, g.GrowPoint);
  // Stored even when no record was reached, so the next push starts from this point. A point lower
  // than the current one is stored as well and yields no records.
  s.SetHeroGrowValue(wire, basic.GROW_INDEX, g.GrowPoint);
  return records;
}

// Adds both ability slots of each record into one sum per ability type. Records with (5, 10), (0,
// 0) and (5, 3), (7, 1) give 5 -> 13 and 7 -> 1. The records must not be null, which
// HeroGrowRecords ensures.
void AddAbilities(AbilitySums& sums, const std::vector<std::shared_ptr<tbl::cHeroGrowTable_Record>>& records) {
  for (const auto& r : records) {
    const std::pair<eNetAbilityType, int64_t> abilities[] = {{r->ABILITY_TYPE_01, r->ABILITY_VALUE_01},
                                                             {r->ABILITY_TYPE_02, r->ABILITY_VALUE_02}};
    for (const auto& [type, value] : abilities) {
      // Type 0 means the slot carries no ability, so it must not create an entry in the sums.
      if (static_cast<int32_t>(type) == 0) continue;
      // Taken as 32 bits, summed as the original's int does: wrapping.
      const auto v32 = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
      const int32_t key = static_cast<int32_t>(type);
      if (auto* sum = sums.Find(key)) {
        *sum = runtime::WrapAdd(*sum, v32);
      } else {
        sums.Add(key, v32);
      }
    }
  }
}

}  // namespace

// Returns the records with current < GROW_VALUE <= target. With values 10, 20 and 30, current 10
// and target 25 give only 20: 10 was reached before, and 30 is still ahead. An unknown index or
// type gives an empty list.
std::vector<std::shared_ptr<tbl::cHeroGrowTable_Record>> NetworkManager::HeroGrowRecords(int64_t heroGrowIndex,
                                                                                         eHeroGrowType growType,
                                                                                         int32_t current,
                                                                                         int32_t target) {
  std::vector<std::shared_ptr<tbl::cHeroGrowTable_Record>> out;
  const auto* byType = TableManager::customHeroGrowTable().Find(heroGrowIndex);
  if (!byType) return out;
  const auto* records = byType->Find(static_cast<int32_t>(growType));
  if (!records) return out;
  for (const auto& r : *records) {
    if (!r) continue;
    // Stopping here relies on the list being sorted by ascending GROW_VALUE; in an unsorted list,
    // reached records behind a larger value would be missed.
    if (r->GROW_VALUE > target) break;
    if (r->GROW_VALUE > current) out.push_back(r);
  }
  return out;
}

// The push carries the new total, while ModifyPetData takes a direction and an amount. With 5
// owned and 3 pushed, the change is -2, passed on as adding false and count 2. A high-grade pet
// that needs confirmation is recorded as pending instead.
void NetworkManager::OnNtfyPetCntModify(std::shared_ptr<sNetRecv_NtfyPetCntModifyT> pkt) {
  INetPushState* s = _pushServices.state;
  if (!pkt || !s) return;
  NetDebug::LogNet(runtime::Format("OnNtfyPetCntModify : {0} : {1} : {2}", {pkt->PetIdx, pkt->StackCnt, pkt->IsConfirm}));
  const auto* pets = TableManager::petBasicTable();
  std::shared_ptr<tbl::cPetBasicTable_Record> pet;
  if (!pets || !pets->TryGetRecord(pkt->PetIdx, pet) || !pet) {
    NetDebug::LogError(runtime::Format("OnNtfyPetCntModify : no pet record {0}", {pkt->PetIdx}));
    return;
  }
  const auto threshold = ThresholdGrade();
  const bool highGrade = threshold && static_cast<int32_t>(pet->PET_GRADE_TYPE) >= *threshold;
  // The new count must be a count: a value beyond 32 bits is bad data.
  if (pkt->StackCnt < INT32_MIN || pkt->StackCnt > INT32_MAX) {
    NetDebug::LogError(runtime::Format("OnNtfyPetCntModify : count {0} out of range", {pkt->StackCnt}));
    return;
  }
  const auto stack = static_cast<int32_t>(pkt->StackCnt);
  int64_t change = 0;
  bool adding = true;
  if (const auto owned = s->OwnedPetCount(pkt->PetIdx)) {
    // For an owned high-grade pet with IsConfirm set, adding stays true and the change stays 0, so
    // the push always reaches the confirmation branch below, whichever way the count moved.
    if (!(highGrade && pkt->IsConfirm)) {
      change = int64_t{stack} - *owned;
      adding = change > 0;
    }
  } else {
    // A pet not owned yet has no old count to subtract, so the whole pushed count is the change.
    change = stack;
  }
  if (highGrade && adding && pkt->IsConfirm) {
    int32_t sequence = 0;
    // The new confirmation is numbered one above the highest pending one of the same pet: pending
    // 2 and 5 give 6, and none pending gives 1.
    for (int32_t seq : s->PetFixationSequences(pkt->PetIdx)) sequence = std::max(sequence, seq);
    if (_pushServices.ui && _pushServices.ui->IsOpen(ePushWindow::UIPanel_PetMain)) _pushServices.ui->PetMainAcquireAlarm();
    const auto* values = TableManager::systemValueTable();
    const float waitMs = static_cast<float>(values ? values->TryGetInt32("PET_CONFIRMATION_TIME", 0) : 0);
    sNetPetConfirmInfoT info;
    info.Seq = runtime::WrapAdd(sequence, 1);
    info.PetIdx = pkt->PetIdx;
    info.ExchangeCnt = 0;
    // The setting is in milliseconds and the limit in whole Unix seconds, so the fraction is cut
    // off: 1500 adds 1 second. A missing setting adds 0, which makes the limit the current time.
    info.LimitTime = runtime::DateTime::UtcNow().ToUnixSeconds() + static_cast<int64_t>(waitMs * 0.001f);
    s->AddPetFixation(info);
    // The owned count is left alone on this path; only the pending confirmation is recorded.
    return;
  }
  // |change| of two 32-bit values fits in 32 bits except for the smallest one.
  const int64_t magnitude = change < 0 ? -change : change;
  if (magnitude > INT32_MAX) {
    NetDebug::LogError(runtime::Format("OnNtfyPetCntModify : change {0} out of range", {change}));
    return;
  }
  s->ModifyPetData(adding, pkt->PetIdx, static_cast<int32_t>(magnitude));
}

// Sums are gathered over the whole list first, so several entries of one hero collection lead to a
// single completion window with their combined abilities.
void NetworkManager::OnNtfyCollectionHeroGrowList(std::shared_ptr<sNetRecv_NtfyCollectionHeroGrowListT> pkt) {
  INetPushState* s = _pushServices.state;
  if (!pkt || !s) return;
  // Hero collection index -> ability type -> sum, in first-reached order.
  runtime::Dictionary<int64_t, AbilitySums> reached;
  for (const auto& g : pkt->List) {
    if (!g) continue;
    const auto basic = CollectionRecord(g->CollectionIdx);
    if (!basic) continue;
    const auto records = ApplyGrow(*s, *g, *basic);
    if (records.empty()) continue;
    if (!reached.ContainsKey(basic->COLLECTION_CONNECT_INDEX)) reached.Add(basic->COLLECTION_CONNECT_INDEX, AbilitySums());
    AddAbilities(reached.At(basic->COLLECTION_CONNECT_INDEX), records);
  }
  // Called before the window check and even when no record was reached, because ApplyGrow has
  // already changed the stored points.
  s->SetHeroTotalStat();
  INetPushUI* ui = _pushServices.ui;
  // Only the completion windows and the menu alarm depend on the open field screen; the growth
  // itself is in the state by now.
  if (!ui || !ui->IsOpen(ePushWindow::UIPanel_RunMain) || reached.Count() == 0) return;
  for (const auto& [heroCollection, sums] : reached) {
    std::vector<HeroGrowAbility> list;
    for (const auto& [type, value] : sums) list.push_back({type, value});
    ui->QueueCollectionBookComplete(heroCollection, list);
  }
  s->ShowRunMainPanelMenuAlarm(ePushMenuAlarm::COLLECTION);
}

// The single-entry form queues no completion window. It marks the menu and the ability alarm even
// when the new point reached no record, and hands the sums to the state.
void NetworkManager::OnNtfyCollectionHeroGrowUpdate(std::shared_ptr<sNetRecv_NtfyCollectionHeroGrowUpdateT> pkt) {
  INetPushState* s = _pushServices.state;
  if (!pkt || !pkt->Data || !s) return;
  const auto& g = *pkt->Data;
  const auto basic = CollectionRecord(g.CollectionIdx);
  if (!basic) return;
  const auto records = ApplyGrow(*s, g, *basic);
  s->SetHeroTotalStat();
  s->ShowRunMainPanelMenuAlarm(ePushMenuAlarm::COLLECTION);
  s->ModifyHeroAlarmAbilityType(static_cast<int32_t>(g.GrowType), basic->COLLECTION_CONNECT_INDEX, true);
  AbilitySums sums;
  AddAbilities(sums, records);
  // Keyed by the pushed collection index, unlike the ability alarm above, which takes the connect
  // index.
  for (const auto& [type, value] : sums) s->AddAchieveAbilityValue(g.CollectionIdx, type, value);
}

// Data is positional. For an item collection, a non-zero element i means slot i is registered; for
// a monster collection, element p is the level of the p-th distinct item in table order.
void NetworkManager::OnNtfyCollectionList(std::shared_ptr<sNetRecv_NtfyCollectionListT> pkt) {
  INetPushState* s = _pushServices.state;
  if (!pkt || !s) return;
  const auto* itemTable = TableManager::ItemCollectionTable();
  const auto* monsterTable = TableManager::MonsterCollectionTable();
  // A reference to the table manager's own map: the erasures below change what its other users
  // see.
  auto& open = TableManager::monsterCollectionRecords();
  for (const auto& entry : pkt->Data) {
    if (!entry) continue;
    const auto basic = CollectionRecord(entry->CollectionIdx);
    if (!basic) continue;
    const int64_t c = basic->COLLECTION_CONNECT_INDEX;
    const auto& data = entry->Data.Items();
    if (basic->COLLECTION_TYPE == eCollectionType::ITEM) {
      // Table keys start at 1 and slots at 0. Counting stops at the first gap, so records 1, 2 and
      // 4 give two slots.
      int32_t slots = 0;
      std::shared_ptr<tbl::cItemCollectionTable_Record> rec;
      while (slots < kMaxItemCollectionSlots && itemTable && itemTable->TryGetRecord(c, slots + 1, rec) && rec) ++slots;
      // Comes before SetRegistItemSlot so that the bit set exists when slots are marked. This call
      // takes the collection index, the slot call the connect index.
      s->AddRegistItemData(entry->CollectionIdx, slots);
      // Slots without a value in Data (a short list) stay unregistered.
      for (int32_t i = 0; i < slots && static_cast<size_t>(i) < data.size(); ++i) {
        if (data[static_cast<size_t>(i)] == 0) continue;
        s->SetRegistItemSlot(c, i);
        if (itemTable && itemTable->TryGetRecord(c, i + 1, rec) && rec) TableManager::RemoveItemCollectionRecord(*rec);
      }
    } else if (basic->COLLECTION_TYPE == eCollectionType::MONSTER) {
      std::vector<int64_t> items;
      std::shared_ptr<tbl::cMonsterCollectionTable_Record> rec;
      for (int64_t key = 1; monsterTable && monsterTable->TryGetRecord(c, key, rec) && rec; ++key) {
        // Several records can name the same item, and Data has one level per item, so only the
        // first occurrence counts. Items 7, 7, 9 become 7, 9, and data[1] is the level of 9.
        if (std::find(items.begin(), items.end(), rec->ITEM_INDEX) == items.end()) items.push_back(rec->ITEM_INDEX);
      }
      // Makes the entry with its items at level 0 before the loop below sets the pushed levels.
      s->EnsureMonsterCollection(c, items);
      for (size_t p = 0; p < items.size() && p < data.size(); ++p) {
        const uint16_t level = data[p];
        // Stored as a byte: a level above 255 is bad data, not a wrap.
        if (level > UINT8_MAX) {
          NetDebug::LogError(runtime::Format("OnNtfyCollectionList : level {0} of item {1} out of range",
                                             {level, items[p]}));
          continue;
        }
        s->SetMonsterCollectionLevel(c, items[p], static_cast<uint8_t>(level));
        // Level 0 is stored but has reached no record, so there is nothing to trim.
        if (level == 0) continue;
        auto* list = open.Find(items[p]);
        if (!list) continue;
        // Drops the records up to and including the reached level: levels 1, 2, 3 at level 2 leave
        // 3. Working from the front relies on ascending levels.
        while (!list->empty() && list->front() && list->front()->MONSTER_COLLECTION_LEVEL <= level) {
          list->erase(list->begin());
        }
        if (list->empty()) open.Remove(items[p]);
      }
    }
  }
  // Runs over every level the state holds, so items absent from this push are trimmed too. Here
  // only records below the held level go: 1, 2, 3 at level 2 leave 2 and 3.
  s->ForEachMonsterCollectionLevel([&open](int64_t, int64_t itemIdx, uint8_t level) {
    auto* list = open.Find(itemIdx);
    if (!list) return;
    auto end = list->begin();
    while (end != list->end() && *end && (*end)->MONSTER_COLLECTION_LEVEL < level) ++end;
    list->erase(list->begin(), end);
  });
  s->SetItemTotalStat();
  s->SetMonsterTotalStat();
}

}  // namespace VORN
