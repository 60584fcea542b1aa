// The guild's craft slots and the dungeon it opens.
#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "framework/MyDebug.h"
#include "messages/common/GuildRecords_records.h"
#include "messages/common/InstanceRecords_records.h"
#include "messages/common/ItemRecords_records.h"
#include "runtime/DateTime.h"
#include "runtime/Format.h"
#include "rx/MainThreadScheduler.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCraftTable.h"
#include "tables/gen/cInstanceBasicTable.h"

namespace VORN {

namespace {

// Keeps the guild's craft slots and its dungeon record in the guild model. A craft slot takes its
// materials from the server's resource list, or from the craft table when no list came, and its
// counts can then be set singly or filled to the recipe's need. The dungeon record runs two
// timers, one that closes the dungeon and one that resets the clear count; both call back into the
// record, so they are cancelled when it is cleared. Clear modes are stored per dungeon index, and
// a dungeon without an entry reads as NONE.
struct CraftMaterialSlot {
  int64_t index;
  int64_t value;
};

// The recipe's seven material slots: each slot's first material and its count.
std::array<CraftMaterialSlot, 7> CraftMaterialSlots(const tbl::cCraftTable_Record& r) {
  return {{{r.MATERIAL_INDEX_01_01, r.MATERIAL_VALUE_01},
           {r.MATERIAL_INDEX_02_01, r.MATERIAL_VALUE_02},
           {r.MATERIAL_INDEX_03_01, r.MATERIAL_VALUE_03},
           {r.MATERIAL_INDEX_04_01, r.MATERIAL_VALUE_04},
           {r.MATERIAL_INDEX_05_01, r.MATERIAL_VALUE_05},
           {r.MATERIAL_INDEX_06_01, r.MATERIAL_VALUE_06},
           {r.MATERIAL_INDEX_07_01, r.MATERIAL_VALUE_07}}};
}

cCraftTable::RecordPtr CraftRow(int64_t craftIdx) {
  auto row = detail::Row(TableManager::CraftTable(), craftIdx);
  if (!row) MyDebug::LogError(runtime::Format("Not Found CraftTable Key : {0}", {craftIdx}));
  return row;
}

// Clamps instead of casting, so a count too large for 32 bits stays large: 3,000,000,000 becomes
// 2,147,483,647, where a plain cast would turn it negative.
int32_t CraftCount(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

double GuildDungeonNowUnix() {
  return static_cast<double>(runtime::DateTime::UtcNow().Ticks() - runtime::DateTime::UnixEpochTicks) /
         static_cast<double>(runtime::TimeSpan::TicksPerSecond);
}

// A time already past gives 0, not a negative delay: with now at 1000.0, a target of 1012.5 waits
// 12.5 seconds and a target of 990 waits none.
float GuildDungeonWait(double atUnix) { return static_cast<float>(std::max(0.0, atUnix - GuildDungeonNowUnix())); }

}  // namespace

// ---- Craft slots ----------------------------------------------------------------

void cGuildData::cCraftItemData::Setup(int64_t craft, const ItemIdxCntList& resources) {
  craftIdx = craft;
  materialItems.clear();
  // A list that is present wins even when it is empty: the slot then has no materials and the
  // recipe is not consulted.
  if (!resources.IsNull()) {
    for (const auto& r : resources.Items())
      if (r) materialItems.push_back({r->ItemIdx, CraftCount(r->ItemCnt)});
    return;
  }
  const auto row = CraftRow(craftIdx);
  if (!row) return;
  // Without a list, the recipe's used slots become entries with count 0, to be filled by
  // SetMaterialCnt or FillMaterialsFull.
  for (const auto& slot : CraftMaterialSlots(*row))
    if (slot.value > 0) materialItems.push_back({slot.index, 0});
}

void cGuildData::cCraftItemData::SetMaterialCnt(int32_t position, int32_t count) {
  // The position counts entries of materialItems, not recipe slots. For entries built from a
  // recipe that uses slots 1 and 3, position 1 is the material of slot 3.
  if (position < 0 || static_cast<size_t>(position) >= materialItems.size()) {
    MyDebug::LogError(runtime::Format("cCraftItemData.SetMaterialCnt : Not Found Material : {0}", {position}));
    return;
  }
  materialItems[static_cast<size_t>(position)].count = count;
}

void cGuildData::cCraftItemData::FillMaterialsFull() {
  const auto row = CraftRow(craftIdx);
  if (!row) return;
  // By material index: a recipe with a gap in its slots, or counts the
  // server listed in its own order, keeps each count on its own material.
  for (const auto& slot : CraftMaterialSlots(*row)) {
    if (slot.value <= 0) continue;
    const auto at = std::find_if(materialItems.begin(), materialItems.end(),
                                 [&](const sItemData& m) { return m.index == slot.index; });
    if (at != materialItems.end()) at->count = CraftCount(slot.value);
  }
}

void cGuildData::cCraftItemData::ResetData() {
  craftIdx = 0;
  materialItems.clear();
}

void cGuildData::SetupCraftData(const NetPacket::NetList<std::shared_ptr<NetPacket::sNetApiGuildCraftSlotInfoT>>& slots) {
  for (const auto& slot : slots.Items())
    if (slot) SetupCraftData(slot->SlotIdx, slot->CraftIdx, slot->Resource);
}

void cGuildData::SetupCraftData(int64_t slotIdx, int64_t craftIdx, const ItemIdxCntList& resources) {
  std::shared_ptr<cCraftItemData> data;
  if (!_craftItemDatas.TryGetValue(slotIdx, data) || !data) {
    data = std::make_shared<cCraftItemData>();
    _craftItemDatas.Set(slotIdx, data);
  }
  data->Setup(craftIdx, resources);
}

void cGuildData::UpdateCraftData(int64_t slotIdx, int64_t craftIdx) {
  std::shared_ptr<cCraftItemData> data;
  if (!_craftItemDatas.TryGetValue(slotIdx, data) || !data) {
    MyDebug::LogError(runtime::Format("Not Found Slot Idx : {0}", {slotIdx}));
    return;
  }
  // Comes after the slot check, so an unknown slot leaves the limit untouched. A recipe without an
  // entry has no count to lower; with 2 left the entry becomes 1, and with 1 left it is removed.
  if (int32_t* left = _craftLimitItemDatas.Find(craftIdx)) {
    --*left;
    if (*left <= 0) _craftLimitItemDatas.Remove(craftIdx);
  }
  data->ResetData();
}

// ---- Guild dungeon --------------------------------------------------------------

cGuildData::cInstanceDungeonData::cInstanceDungeonData() { ClearData(); }

// Both timers capture this, so they have to be cancelled before the record's memory goes.
cGuildData::cInstanceDungeonData::~cInstanceDungeonData() { ClearData(); }

void cGuildData::cInstanceDungeonData::Setup(const NetPacket::sNetApiGuildInstanceInfoT& info) {
  index = info.InstanceIdx;
  closeUnixTime = static_cast<double>(info.ExpireTime);
  isEnter = false;
  challengeMode = info.Difficulty;
  // Cancels the timer of an earlier setup first; otherwise the old expire time could still close
  // the newly opened dungeon.
  disposable.Dispose();
  // The handle dies with the record, so the timer never outlives it.
  disposable = rx::MainThreadScheduler::Instance().Schedule(GuildDungeonWait(closeUnixTime), rx::TimeKind::Unscaled,
                                                            [this] { OnClose(); });
}

void cGuildData::cInstanceDungeonData::Setup(int32_t clearCount, double resetUnixTime) {
  clearCnt = clearCount;
  resetDisposable.Dispose();
  resetDisposable = rx::MainThreadScheduler::Instance().Schedule(GuildDungeonWait(resetUnixTime),
                                                                 rx::TimeKind::Unscaled, [this] {
                                                                   clearCnt = 0;
                                                                   resetDisposable = {};
                                                                 });
}

void cGuildData::cInstanceDungeonData::OnClose() {
  disposable = {};
  isEnter = false;
  // Taken out before ClearData, which nulls the member, and called last, so the callback meets a
  // cleared record and whatever it sets up is not wiped.
  auto close = std::move(closeDungeonFunc);
  ClearData();
  if (close) close();
}

void cGuildData::cInstanceDungeonData::ClearDungeon() {
  // Unlike in OnClose, the callback runs first, while the index and close time are still set.
  // Calling a copy keeps the function alive if the callback replaces the member.
  if (auto close = closeDungeonFunc) close();
  closeDungeonFunc = nullptr;
  remainTimeSec = 0;
  closeUnixTime = 0;
  ++clearCnt;
  index = 0;
  disposable.Dispose();
  disposable = {};
  resetDisposable.Dispose();
  resetDisposable = {};
}

void cGuildData::cInstanceDungeonData::ClearData() {
  challengeMode = eNetMapDifficulty::NONE;
  closeDungeonFunc = nullptr;
  clearCnt = 0;
  index = 0;
  remainTimeSec = 0;
  disposable.Dispose();
  disposable = {};
  resetDisposable.Dispose();
  resetDisposable = {};
}

void cGuildData::SetHighClearDungeonMode(int64_t dungeonIdx, eNetMapDifficulty clearMode) {
  std::optional<eNetMapDifficulty> top;
  detail::ForEachRow(TableManager::instanceBasicTable(), [&](const auto& row) {
    if (row && row->INSTANCE_INDEX == dungeonIdx) top = row->DIFFICULTY_TYPE;
  });
  if (!top) {
    MyDebug::LogError(runtime::Format("cGuildData.SetHighClearDungeonMode : Not find InstanceBasicTable : {0}", {dungeonIdx}));
    return;
  }
  // Below the table's difficulty the next one up is stored; at or above it the cleared mode is
  // kept. With a table value of 3, clearing 2 stores 3 and clearing 3 also stores 3.
  const auto stored = static_cast<int32_t>(clearMode) < static_cast<int32_t>(*top)
                          ? static_cast<eNetMapDifficulty>(static_cast<int32_t>(clearMode) + 1)
                          : clearMode;
  _dungeonHighClearModes.Set(dungeonIdx, stored);
}

void cGuildData::SetHighClearDungeonMode(
    const NetPacket::NetList<std::shared_ptr<NetPacket::sNetInstanceClearInfoT>>& clears) {
  // These difficulties are stored as sent, without the step up that the single-dungeon overload
  // applies.
  for (const auto& c : clears.Items())
    if (c) _dungeonHighClearModes.Set(c->InstanceIdx, c->Difficulty);
}

eNetMapDifficulty cGuildData::GetHighClearDungeonMode(int64_t dungeonIdx) const {
  eNetMapDifficulty mode = eNetMapDifficulty::NONE;
  _dungeonHighClearModes.TryGetValue(dungeonIdx, mode);
  return mode;
}

}  // namespace VORN
