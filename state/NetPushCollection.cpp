// The collection book, the arena's free ticket and the draw's item sound as
// the hand-written push handlers change them.
#include <algorithm>
#include <cmath>
#include <memory>

#include "framework/MyDebug.h"
#include "runtime/DateTime.h"
#include "runtime/Format.h"
#include "state/DataManager.h"
#include "state/NetPushState.h"
#include "state/NonItems.h"
#include "state/cCollectionData.h"
#include "state/cInventoryData.h"
#include "state/models/cArenaData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCollectionBasicTable.h"

namespace VORN {

namespace {

// The last grow point applied per hero-grow index, by grow type (1 to 4).
runtime::Dictionary<int64_t, int32_t>* GrowValues(DataManager& dm, int32_t growType) {
  auto& book = dm.CollectionData();
  // growType is cast without a range check, so a number outside the four cases ends in default and
  // yields nullptr, which callers must test for. The pointer refers to the dictionary inside the
  // collection book, so a write through it changes the book at once.
  switch (static_cast<eNetCollectionGrowType>(growType)) {
    case eNetCollectionGrowType::LEVEL: return &book.HeroTotalGrowLvValues();
    case eNetCollectionGrowType::SKILL_LEVEL: return &book.HeroTotalGrowSkillLvValues();
    case eNetCollectionGrowType::COSTUME: return &book.HeroTotalCostumeCnts();
    case eNetCollectionGrowType::ARTIFACT: return &book.HeroArtifactTotalScores();
    default: return nullptr;
  }
}

}  // namespace

void NetPushState::SetActiveGetItemSound(bool value) {
  if (auto* dm = DataManager::inst()) dm->ActiveGetItemSound = value;
}

// Reading has a side effect: the first request for a hero-grow index creates its entry at 0. With
// an unknown grow type or no DataManager the result is also 0, but nothing is stored.
int32_t NetPushState::HeroGrowValue(int32_t growType, int64_t heroGrowIndex) {
  auto* dm = DataManager::inst();
  auto* values = dm ? GrowValues(*dm, growType) : nullptr;
  if (!values) return 0;
  values->TryAdd(heroGrowIndex, 0);
  return values->At(heroGrowIndex);
}

// Stores the value as given, replacing the old one instead of adding to it. An unknown grow type
// is dropped without a log.
void NetPushState::SetHeroGrowValue(int32_t growType, int64_t heroGrowIndex, int32_t value) {
  auto* dm = DataManager::inst();
  if (auto* values = dm ? GrowValues(*dm, growType) : nullptr) values->Set(heroGrowIndex, value);
}

void NetPushState::SetHeroTotalStat() {
  if (auto* dm = DataManager::inst()) dm->CollectionData().SetHeroTotalStat();
}

void NetPushState::ModifyHeroAlarmAbilityType(int32_t growType, int64_t heroCollectionIndex, bool show) {
  if (auto* dm = DataManager::inst())
    dm->CollectionData().ModifyHeroAlarmAbilityType(static_cast<eNetCollectionGrowType>(growType),
                                                    heroCollectionIndex, show);
}

// Keeps one running sum per ability type inside each collection. Both levels are seeded before
// they are read, so the first value for a new collection or type needs no special case: adding 10
// and then 15 to the same pair leaves 25.
void NetPushState::AddAchieveAbilityValue(int64_t collectionIdx, int32_t abilityType, int32_t value) {
  auto* dm = DataManager::inst();
  if (!dm) return;
  auto& all = dm->CollectionData().AchieveAbilityValues();
  all.TryAdd(collectionIdx, runtime::Dictionary<eNetAbilityType, int32_t>());
  auto& sums = all.At(collectionIdx);
  const auto type = static_cast<eNetAbilityType>(abilityType);
  // The sum is computed in uint32_t because signed overflow is undefined in C++; 2147483647 plus 1
  // is stored as -2147483648.
  sums.TryAdd(type, 0);
  // Sums of server values wrap as the 32-bit sum they are.
  sums.At(type) = static_cast<int32_t>(static_cast<uint32_t>(sums.At(type)) + static_cast<uint32_t>(value));
}

void NetPushState::AddRegistItemData(int64_t collectionIdx, int32_t slots) {
  auto* dm = DataManager::inst();
  // Both the table row and the DataManager are required; if either is missing, the registration is
  // skipped silently.
  const auto record = detail::Row(TableManager::collectionBasicTable(), collectionIdx);
  if (dm && record) dm->CollectionData().AddRegistItemData(*record, slots);
}

void NetPushState::SetRegistItemSlot(int64_t connectIndex, int32_t slot) {
  auto* dm = DataManager::inst();
  if (!dm) return;
  // The slot is only added to an entry that already exists. A missing entry is logged and not
  // created, so the collection must have been registered beforehand.
  if (auto* flags = dm->CollectionData().ItemCollectionRegistedItems().Find(connectIndex)) {
    flags->AddSet(slot);
  } else {
    MyDebug::LogErrorFormat("SetRegistItemSlot : no registered slots of {0}", {connectIndex});
  }
}

void NetPushState::EnsureMonsterCollection(int64_t connectIndex, const std::vector<int64_t>& items) {
  auto* dm = DataManager::inst();
  if (!dm) return;
  auto& all = dm->CollectionData().MonsterCollectionRegisterItems();
  // An existing collection is left untouched; rebuilding it would put levels that were already set
  // back to 0.
  if (all.ContainsKey(connectIndex)) return;
  runtime::Dictionary<int64_t, uint8_t> levels;
  // TryAdd lets a repeated item through harmlessly: items 7, 7 and 9 give two entries, both at
  // level 0.
  for (const int64_t item : items) levels.TryAdd(item, 0);
  all.Add(connectIndex, std::move(levels));
}

// Works only on a collection that EnsureMonsterCollection or the model has already created;
// otherwise the level is dropped without a log.
void NetPushState::SetMonsterCollectionLevel(int64_t connectIndex, int64_t itemIdx, uint8_t level) {
  auto* dm = DataManager::inst();
  if (!dm) return;
  if (auto* levels = dm->CollectionData().MonsterCollectionRegisterItems().Find(connectIndex))
    levels->Set(itemIdx, level);
}

// The callback runs while both maps are being iterated, so it should not call
// EnsureMonsterCollection, which inserts into the outer one. It must also hold a target, since
// calling an empty std::function throws.
void NetPushState::ForEachMonsterCollectionLevel(const std::function<void(int64_t, int64_t, uint8_t)>& fn) const {
  auto* dm = DataManager::inst();
  if (!dm) return;
  for (const auto& [connectIndex, levels] : dm->CollectionData().MonsterCollectionRegisterItems())
    for (const auto& [item, level] : levels) fn(connectIndex, item, level);
}

void NetPushState::SetItemTotalStat() {
  if (auto* dm = DataManager::inst()) dm->CollectionData().SetItemTotalStat();
}

void NetPushState::SetMonsterTotalStat() {
  if (auto* dm = DataManager::inst()) dm->CollectionData().SetMonsterTotalStat();
}

// An empty optional means there is no ticket at all, which differs from a ticket whose count or
// remaining time is 0.
std::optional<INetPushState::TicketState> NetPushState::ArenaFreeTicket() const {
  auto* dm = DataManager::inst();
  const auto ticket = dm ? dm->ArenaData().FreeTicket() : nullptr;
  if (!ticket) return std::nullopt;
  // The finite check comes before the cast because converting NaN or infinity to int64_t is
  // undefined. Fractions are cut off, so 12.7 becomes 12 and 0.4 becomes 0, and a negative time is
  // reported as 0.
  const float remain = ticket->GetRemainTime();
  return TicketState{ticket->GetIndex(), ticket->GetCount(),
                     std::isfinite(remain) && remain > 0.0f ? static_cast<int64_t>(remain) : 0};
}

void NetPushState::ApplyNonInvenItem(int64_t itemIdx, int64_t count, int64_t chargeUnixTime) {
  auto* dm = DataManager::inst();
  if (!dm) return;
  // Nothing is applied when the lookup gives no item for this index.
  if (const auto item = dm->inventoryData().GetNonInvenItem(itemIdx)) item->Apply(itemIdx, count, chargeUnixTime);
}

void NetPushState::SetArenaFesoCount(int32_t count) {
  // Clamping before the narrowing keeps the value from wrapping: 70000 becomes 65535 instead of
  // 4464, and -1 becomes 0 instead of 65535.
  if (auto* dm = DataManager::inst()) dm->ArenaData().FesoCount = static_cast<uint16_t>(std::clamp(count, 0, 65535));
}

}  // namespace VORN
