/*
 * Keeps the bag in step with the server's notices, storing items with a unique id in one
 * dictionary and goods with uid 0 in another, by table index. List and modify notices have their
 * stacks checked before they are stored. The gear count _equipItemCnt is what the capacity and
 * slot-warning checks hold against MaxCapacity. Changes go out over the event bus and into the
 * collection data. Send methods pass the network manager a callback, and the matching Recv method
 * applies what the server accepted, then tells the listeners and the caller.
 */
#include "state/cInventoryData.h"

#include <algorithm>
#include <tuple>
#include <limits>

#include "framework/MyDebug.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/ItemEquip_records.h"
#include "messages/common/Records_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Numbers.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/MainThreadManager.h"
#include "shell/Utils.h"
#include "messages/c2s/ItemCraft_records.h"
#include "messages/common/ContentRecords_records.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/NonItems.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "messages/c2s/ItemUse_records.h"
#include "messages/common/ItemRecords_records.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "state/StateHelpers.h"

namespace VORN {

namespace {

using SavingMode = UIPanel_SavingMode_eSavingModeEventType;
constexpr auto kGetItem = static_cast<SavingMode>(7);

using statedetail::Bus;

void RaiseInventoryUpdate() {
  // The bus is tested before use, so without one the event is dropped and the state change still
  // stands.
  if (auto* bus = Bus()) bus->OnCallEvent(eEventType::INVENTORY_UPDATE);
}

void Refresh(const std::shared_ptr<cItemData>& item, cItemRefresh::eType type) {
  if (auto* bus = Bus()) bus->OnItemRefresh(item, type);
}

bool IsEquip(const cItemData& item) { return item.ItemType() == eItemType::EQUIP; }

// Back costume of the request's hero, when a zone world exists.
void UpdateBackCostume(uint64_t heroUid) {
  auto* world = DataManager::inst()->Services().world;
  if (auto* zone = world ? world->curZoneWorld() : nullptr) zone->SetEquipBackCostume(heroUid);
}

}  // namespace

cInventoryData::cInventoryData() = default;
cInventoryData::~cInventoryData() = default;

namespace {

// A stack outside 0 to the item's own limit is the server's fault: the bag
// keeps what it holds, and the line says why.
bool IsStackRefused(const NetPacket::sNetItemDetailInfoT& detail, const std::shared_ptr<cItemData>& held) {
  // Neither case is a refusal: SetItem ignores a detail without base info, and uid 0 is a good
  // whose count is not held to a stack limit here.
  if (!detail.ItemBaseInfo) return false;
  const auto& base = *detail.ItemBaseInfo;
  if (base.Uid == 0) return false;
  // The held item can supply the limit only if it has the same table index; otherwise a temporary
  // item is filled from the index just to read MaxStackCount.
  std::shared_ptr<cItemData> probe = held && held->Index() == base.Idx ? held : nullptr;
  if (!probe) {
    probe = cItemData::New();
    probe->Apply(base.Idx);
  }
  // A record without a limit bounds the stack by nothing but its sign.
  const int64_t limit = probe->MaxStackCount() > 0 ? probe->MaxStackCount() : std::numeric_limits<int64_t>::max();
  // Both ends are allowed: with a limit of 100, stacks of 0 and 100 pass, while -1 and 101 are
  // logged and refused.
  if (base.Stack >= 0 && base.Stack <= limit) return false;
  MyDebug::LogErrorFormat("Item {0} ({1}): a stack of {2} is outside 0 to {3}; refused",
                          {base.Uid, base.Idx, base.Stack, limit});
  return true;
}

}  // namespace

void cInventoryData::SetupNtfyPkt_InventoryList(const NetPacket::C2S::sNetRecv_NtfyInventoryListT& pkt) {
  // The list may come in several packets. A Sequence of 1 or less starts afresh and empties the
  // bag with its gear count; a Sequence of 2 adds to what the first one stored. Goods in
  // _nonInvenItems are not cleared.
  if (pkt.Sequence <= 1) {
    _invenItems.Clear();
    _equipItemCnt = 0;
  }
  // Entries go in as login items, so SetItem does not mark their arcanes and artifacts as newly
  // gained. A refused stack skips that entry alone.
  for (const auto& entry : pkt.List)
    if (entry && !IsStackRefused(*entry, entry->ItemBaseInfo ? GetInvenItem(entry->ItemBaseInfo->Uid) : nullptr))
      SetItem(*entry, true);
}

// Uses PutInItem rather than SetItem so that gains are announced and the free slots are checked
// after each entry. The update event is raised once, after the loop, even if the entries were
// skipped.
void cInventoryData::SetupNtfyPkt_ItemModify(std::span<const std::shared_ptr<NetPacket::sNetItemDetailInfoT>> list) {
  for (const auto& entry : list)
    if (entry && entry->ItemBaseInfo && !IsStackRefused(*entry, GetInvenItem(entry->ItemBaseInfo->Uid)))
      PutInItem(*entry);
  RaiseInventoryUpdate();
}

void cInventoryData::UpdateInvenMaxCapacity(int32_t remainCount) {
  // The clamp must come before the cast to 16 bits: 40000 is kept as 32767, where a bare cast
  // would give -25536.
  const int32_t clamped = std::clamp<int32_t>(remainCount, std::numeric_limits<int16_t>::min(),
                                              std::numeric_limits<int16_t>::max());
  if (clamped != remainCount)
    MyDebug::LogErrorFormat("UpdateInvenMaxCapacity : {0} does not fit the bag size, kept at {1}", {remainCount, clamped});
  MaxCapacity = static_cast<int16_t>(clamped);
}

void cInventoryData::SetItem(const NetPacket::sNetItemDetailInfoT& detail, bool loginList) {
  if (!detail.ItemBaseInfo) return;
  const auto& base = *detail.ItemBaseInfo;
  const uint64_t uid = base.Uid;
  auto* dm = DataManager::inst();
  // Uid 0 means a good known by its table index alone. GetNonInvenItem makes a missing entry, so
  // Apply has an object to write to.
  if (uid == 0) {
    GetNonInvenItem(base.Idx)->Apply(base.Idx, base.Stack, detail.PeriodEndTime);
    // The alarm state is tested first, so the collection is not searched when the alarm is already
    // showing.
    if (!dm->IsShowRunMainPanelMenuAlarm(ePanelBtnType::COLLECTION) && dm->CollectionData().IsHaveRegistMonsterItem())
      dm->ShowRunMainPanelMenuAlarm(ePanelBtnType::COLLECTION);
    return;
  }
  std::shared_ptr<cItemData> item;
  // A known uid is updated in place, so holders of the shared pointer see the new values. The gear
  // count is left alone, as no entry is added.
  if (_invenItems.TryGetValue(uid, item)) {
    item->Apply(detail);
    Refresh(item, cItemRefresh::eType::InInven);
    RegisterCollection(item);
    return;
  }
  item = cItemData::New();
  // Has to be decided before Add, or the lookup by index would find this very item. A second stack
  // of an index already in the bag is therefore not new.
  item->IsNewItem = !IsItemFromTableIndex(base.Idx);
  item->Apply(detail);
  // An index without a basic table row is dropped before it is stored, so this path adds no item
  // of unknown kind.
  if (!item->ItemBasicTableRecord()) return;
  _invenItems.Add(uid, item);
  if (IsEquip(*item)) {
    ++_equipItemCnt;
    if (!loginList && !dm->IsHaveNewArtifactItem) {
      if (item->ItemSubType() == eNetItemSubType::ARCANE) dm->IsHaveNewArcaneItem = true;
      if (item->ItemSubType() == eNetItemSubType::ARTIFACT) dm->IsHaveNewArtifactItem = true;
    }
  }
  Refresh(item, cItemRefresh::eType::InInven);
  RegisterCollection(item);
}

void cInventoryData::RegisterCollection(const std::shared_ptr<cItemData>& item) {
  // Only an unlocked item that has a table row and appears in the item collections is weighed.
  // SetItem calls this after Apply, so the test sees the item's updated state.
  if (!item->ItemBasicTableRecord() || !TableManager::itemCollectionRecords().ContainsKey(item->Index()) ||
      item->IsLocked())
    return;
  auto* dm = DataManager::inst();
  // The login list and a single notice both weigh every item collection.
  dm->CollectionData().ModifyRegistItemCollection(true, *item, nullptr);
  if (!dm->IsShowRunMainPanelMenuAlarm(ePanelBtnType::COLLECTION) && dm->CollectionData().IsHaveRegistItem())
    dm->ShowRunMainPanelMenuAlarm(ePanelBtnType::COLLECTION);
}

void cInventoryData::PutInItem(const NetPacket::sNetItemDetailInfoT& detail) {
  // Dereferenced without a test: the caller must have checked ItemBaseInfo, as
  // SetupNtfyPkt_ItemModify does.
  const auto& base = *detail.ItemBaseInfo;
  if (base.Uid != 0) {
    const auto held = GetInvenItem(base.Uid);
    // Stack is the new total, not an increment, so the gain has to be taken before SetItem
    // overwrites the held count. With 10 held and 25 reported the gain is 15; with 4 reported it
    // is -6 and no gain is announced. An item not yet held counts from 0.
    const int64_t gained = base.Stack - (held ? held->StackCount() : 0);
    if (gained > 0) {
      if (auto* bus = Bus()) {
        bus->OnItemAcquireEvent(base.Idx, gained, 0);
        bus->OnSavingModeEvent(kGetItem, gained, base.Idx);
      }
    }
    MyDebug::Log([&] { return runtime::Format("PutInItem : {0} ({1}) gained {2}", {base.Uid, base.Idx, gained}); });
  }
  SetItem(detail, false);
  // Comes after SetItem so that a newly added piece of gear is already in the count.
  CheckSlotWarning();
}

void cInventoryData::PutInItem(int64_t extractIndex, const NetPacket::sNetItemInfo_BaseT& info) {
  auto* bus = Bus();
  if (const auto held = GetInvenItem(info.ItemUid)) {
    // SellCount is treated as the item's new total: 30 held and 50 sent is a gain of 20. The
    // difference is taken before Apply replaces the held count, and both events below use it.
    const int64_t gained = runtime::WrapSub(info.SellCount, held->StackCount());
    if (bus) bus->OnSavingModeEvent(kGetItem, gained, info.ItemIdx);
    held->Apply(info.ItemIdx, info.SellCount);
    Refresh(held, cItemRefresh::eType::InInven);
    if (bus) bus->OnItemAcquireEvent(info.ItemIdx, gained, extractIndex);
    return;
  }
  // With no earlier stack the full count is the gain.
  auto item = std::make_shared<cItemData>(info.ItemUid, info.ItemIdx, info.SellCount);
  _invenItems.Add(info.ItemUid, item);
  Refresh(item, cItemRefresh::eType::InInven);
  if (bus) bus->OnItemAcquireEvent(info.ItemIdx, info.SellCount, extractIndex);
}

void cInventoryData::SetupNtfyPkt_ExtractItemModify(const NetPacket::C2S::sNetRecv_NtfyAutoExtractT& pkt) {
  // Results are stored by unique id, so an entry with uid 0 has no place here and is skipped.
  for (const auto& e : pkt.ResultList.Items())
    if (e && e->ItemUid != 0) PutInItem(pkt.Extract, *e);
  RaiseInventoryUpdate();
}

void cInventoryData::SetLoginAutoExtractData(const NetPacket::sNetAutoExtractT& data) {
  // Stores the same two values as SetAutoExtractData but does not refresh the auto-extract screen.
  _autoExtractOptions = data.Options.ToVector();
  _isActiveAutoExtract = data.Active;
}

void cInventoryData::SetAutoExtractData(std::vector<bool> options, bool isActive) {
  _autoExtractOptions = std::move(options);
  _isActiveAutoExtract = isActive;
  if (auto* ui = DataManager::inst()->Services().ui) ui->RefreshAutoExtractUI(isActive);
}

void cInventoryData::CheckSlotWarning() {
  // The slider's event flag is a latch shared with ResetSlotWarning: once set, further pickups
  // stay silent until enough slots are free again. With the notification option off, the latch is
  // not touched.
  auto& options = DataManager::inst()->OptionData();
  if (!options.CheckHaveOptionSetting(eOptionCategory::NOTIFY, eOptionNotification::NOTIFICATION_INVENTORY_SLOT_SCARCE_ON)) return;
  constexpr auto slider = eOptionNotificationSlider::NOTIFICATION_SLIDER_INVENTORY_SLOT_SCARCE;
  // Only gear is counted against the bag size. With 100 slots, 92 pieces and a threshold of 10, 8
  // are free and the warning is due.
  const int32_t free = MaxCapacity - _equipItemCnt;
  if (free < options.GetSliderOptionValue(slider) && !options.GetSliderOptionEvent(slider)) {
    // The latch is set before the message is handed over, so a following pickup does not ask for a
    // second one.
    options.SetSliderOptionEvent(slider, true);
    MainThreadManager::GetTimerAction(&cInventoryData::OpenErrorMsg_SHORTAGE_BAGSLOT);
  }
}

void cInventoryData::ResetSlotWarning() {
  auto& options = DataManager::inst()->OptionData();
  constexpr auto slider = eOptionNotificationSlider::NOTIFICATION_SLIDER_INVENTORY_SLOT_SCARCE;
  // Needs more free slots than the threshold, while the warning needs fewer. With a threshold of
  // 10, a count of 9 warns, 11 re-arms and exactly 10 changes nothing, so moving one item back and
  // forth does not repeat the message.
  if (options.GetSliderOptionValue(slider) < MaxCapacity - _equipItemCnt) options.SetSliderOptionEvent(slider, false);
}

void cInventoryData::OpenErrorMsg_SHORTAGE_BAGSLOT() {
  auto* dm = DataManager::inst();
  // This runs as a callback, so the data manager is fetched again and tested instead of being
  // assumed present.
  if (!dm) return;
  auto* ui = dm->Services().ui;
  // An open auction screen holds back the text only; the sound below depends on its own mute
  // option.
  if (!ui || !ui->IsAuctionMainShown()) Utils::OpenMsg("ERRMSG_SHORTAGE_BAGSLOT");
  if (!dm->OptionData().CheckHaveOptionSetting(eOptionCategory::NOTIFY,
                                              eOptionNotification::NOTIFICATION_SOUND_INVENTORY_SLOT_SCARCE_MUTE))
    if (auto* sound = dm->Services().sound) sound->PlaySE("SE_UI_CHARACTER_SELECT", false);
}

void cInventoryData::PutInItem(const std::shared_ptr<cItemData>& item) {
  if (!item) return;
  // A known uid has its stored pointer replaced, not its contents: whoever holds the old object
  // keeps the old values. Nothing is added, so the slot check is not needed.
  if (auto* held = _invenItems.Find(item->Uid())) {
    *held = item;
    return;
  }
  if (IsEquip(*item)) ++_equipItemCnt;
  _invenItems.Add(item->Uid(), item);
  CheckSlotWarning();
}

std::shared_ptr<cItemData> cInventoryData::PullOutItem(uint64_t uid, bool isDelete) {
  std::shared_ptr<cItemData> item;
  // An unknown uid returns null and raises no event.
  if (!_invenItems.TryGetValue(uid, item)) return nullptr;
  // The guard keeps the gear count from going below zero.
  if (IsEquip(*item) && _equipItemCnt > 0) --_equipItemCnt;
  // The refresh and the collection update run while the item is still in the bag. The local
  // pointer then keeps it alive past Remove, so it can be returned to the caller.
  Refresh(item, isDelete ? cItemRefresh::eType::Destroy : cItemRefresh::eType::OutInven);
  DataManager::inst()->CollectionData().ModifyRegistItemCollection(false, *item, nullptr);
  _invenItems.Remove(uid);
  // Has to follow the lowered count, or the slot just freed would not be seen.
  ResetSlotWarning();
  return item;
}

void cInventoryData::PullOutItems(const std::vector<uint64_t>* uids, bool isDelete) {
  if (!uids) return;
  // Uids that are not in the bag are passed over, and one update event covers the whole list.
  for (uint64_t uid : *uids) PullOutItem(uid, isDelete);
  RaiseInventoryUpdate();
}

bool cInventoryData::SubtractItem(uint64_t uid, int64_t count) {
  std::shared_ptr<cItemData> item;
  if (!_invenItems.TryGetValue(uid, item)) return false;
  // A result of 1 or more leaves the entry in place without a refresh; anything lower takes it out
  // by the same steps as PullOutItem with isDelete. The return value true means that the uid was
  // held, not that the item is still there.
  if (item->SubtractCount(count) >= 1) return true;
  if (IsEquip(*item) && _equipItemCnt > 0) --_equipItemCnt;
  Refresh(item, cItemRefresh::eType::Destroy);
  DataManager::inst()->CollectionData().ModifyRegistItemCollection(false, *item, nullptr);
  _invenItems.Remove(uid);
  ResetSlotWarning();
  return true;
}

bool cInventoryData::SearchNewItem(int64_t itemIndex) {
  // Asking uses up the mark: with two new items of one index, the first two calls return true and
  // the third returns false.
  for (const auto& [uid, item] : _invenItems)
    if (item->Index() == itemIndex && item->IsNewItem) {
      item->IsNewItem = false;
      return true;
    }
  return false;
}

void cInventoryData::Clear() {
  _invenItems.Clear();
  _nonInvenItems.Clear();
  _autoExtractOptions.clear();
  _isActiveAutoExtract = false;
}

void cInventoryData::ClearData() {
  // The bag size and the auto-extract settings are kept.
  _invenItems.Clear();
  _nonInvenItems.Clear();
  _equipItemCnt = 0;
}

std::vector<std::shared_ptr<cItemData>> cInventoryData::GetAllInvenItems() const {
  // The vector is a copy of the pointers, so a caller may add or remove bag items while walking
  // it, which would not be possible while iterating the dictionary itself.
  std::vector<std::shared_ptr<cItemData>> out;
  out.reserve(static_cast<size_t>(_invenItems.Count()));
  for (const auto& [uid, item] : _invenItems) out.push_back(item);
  return out;
}

std::shared_ptr<cItemData> cInventoryData::GetInvenItem(uint64_t uid) const {
  std::shared_ptr<cItemData> item;
  _invenItems.TryGetValue(uid, item);
  return item;
}

bool cInventoryData::TryGetInvenItem(uint64_t uid, std::shared_ptr<cItemData>& out) const {
  // Cleared first, so a failed lookup cannot leave the caller's previous item in out.
  out.reset();
  return _invenItems.TryGetValue(uid, out);
}

std::shared_ptr<cItemData> cInventoryData::GetInvenItemByType(eItemType type) const {
  for (const auto& [uid, item] : _invenItems)
    if (item->ItemType() == type) return item;
  return nullptr;
}

std::shared_ptr<cItemData> cInventoryData::GetInvenItemByIndex(int64_t itemIndex) const {
  // Several entries can share a table index; this returns whichever the dictionary yields first,
  // and null if there is none.
  for (const auto& [uid, item] : _invenItems)
    if (item->Index() == itemIndex) return item;
  return nullptr;
}

std::vector<std::shared_ptr<cItemData>> cInventoryData::GetInvenItemsBySubType(eNetItemSubType subType) const {
  std::vector<std::shared_ptr<cItemData>> out;
  for (const auto& [uid, item] : _invenItems)
    if (item->ItemSubType() == subType) out.push_back(item);
  return out;
}

std::vector<uint64_t> cInventoryData::GetInvenItems(int64_t itemIndex, bool exceptLocked) const {
  std::vector<uint64_t> out;
  for (const auto& [uid, item] : _invenItems)
    if (item->Index() == itemIndex && !(exceptLocked && item->IsLocked())) out.push_back(uid);
  return out;
}

int64_t cInventoryData::GetInvenItemCnt(int64_t itemIndex) const {
  int64_t sum = 0;
  // Adds up all entries of the index: stacks of 20 and 35 give 55. Locked items are included.
  for (const auto& [uid, item] : _invenItems)
    if (item->Index() == itemIndex) sum = runtime::WrapAdd(sum, item->StackCount());
  return sum;
}

int64_t cInventoryData::GetInvenItemCntBySubType(eNetItemSubType subType) const {
  int64_t sum = 0;
  for (const auto& [uid, item] : _invenItems)
    if (item->ItemSubType() == subType) sum = runtime::WrapAdd(sum, item->StackCount());
  return sum;
}

bool cInventoryData::IsItemFromTableIndex(int64_t itemIndex) const {
  // Index 0 is answered with false without searching the bag.
  return itemIndex != 0 && GetInvenItemByIndex(itemIndex) != nullptr;
}

bool cInventoryData::TryGetItemFromTableIndex(int64_t itemIndex, std::shared_ptr<cItemData>& out) const {
  out = GetInvenItemByIndex(itemIndex);
  return out != nullptr;
}

int64_t cInventoryData::GetTotalCount(int64_t itemIndex) const {
  // A goods entry wins even when its count is 0; the bag is searched only if no entry exists.
  if (const auto* n = _nonInvenItems.Find(itemIndex)) return (*n)->GetCount();
  return GetInvenItemCnt(itemIndex);
}

std::shared_ptr<INonItem> cInventoryData::GetNonInvenItem(int64_t itemIndex) {
  // The first request for an index creates its entry, so the result is not null. A charging sub
  // type gets the timer kind; anything else, including an index without a table row, gets a plain
  // good with count 0.
  if (auto* n = _nonInvenItems.Find(itemIndex)) return *n;
  const auto record = detail::Row(TableManager::itemBasicTable(), itemIndex);
  std::shared_ptr<INonItem> item;
  if (record && cNonItemTimerData::IsChargingSubType(record->ITEM_TYPE_02)) {
    item = std::make_shared<cNonItemTimerData>(itemIndex);
  } else {
    item = std::make_shared<cNonItemData>();
    item->Apply(itemIndex, 0, 0);
  }
  _nonInvenItems.Add(itemIndex, item);
  return item;
}

std::vector<std::shared_ptr<INonItem>> cInventoryData::GetAllNonInvenItems() const {
  std::vector<std::shared_ptr<INonItem>> out;
  for (const auto& [idx, item] : _nonInvenItems) out.push_back(item);
  return out;
}

int64_t cInventoryData::GetNonInvenItemCnt(int64_t itemIndex) const {
  const auto* n = _nonInvenItems.Find(itemIndex);
  return n ? (*n)->GetCount() : 0;
}

bool cInventoryData::TryGetNonInvenItemCnt(int64_t itemIndex, int64_t& count) const {
  // The return value tells a missing good from one whose count is 0, since count is 0 in both
  // cases.
  const auto* n = _nonInvenItems.Find(itemIndex);
  count = n ? (*n)->GetCount() : 0;
  return n != nullptr;
}

void cInventoryData::RemoveNonInvenItem(int64_t itemIndex) { _nonInvenItems.Remove(itemIndex); }

void cInventoryData::SetupTimeChargeTicketList(const NetPacket::C2S::sNetRecv_TimeChargeTicketListT& reply) {
  // The reply replaces the timed goods as a whole: those it does not list are gone afterwards,
  // while goods of type None stay. The indexes are collected first because removing entries inside
  // the loop would disturb the iteration.
  std::vector<int64_t> charging;
  for (const auto& [idx, item] : _nonInvenItems)
    if (item->GetItemType() != INonItem::eItemType::None) charging.push_back(idx);
  for (int64_t idx : charging) _nonInvenItems.Remove(idx);
  for (const auto& e : reply.List) SetupNtfyPkt_NtfyTimeChargeTicketInfo(e.get());
}

void cInventoryData::SetupNtfyPkt_NtfyTimeChargeTicketInfo(const NetPacket::sNetTimeChargeTicketInfoT* info) {
  if (!info) return;
  MyDebug::LogNet([&] {
    return runtime::Format("SetupNtfyPkt_NtfyTimeChargeTicketInfo : Idx = {0}, Count = {1}, Time = {2}",
                           {info->ItemIdx, info->Count, info->LastTime});
  });
  // An existing entry is updated through its interface, so pointers handed out earlier by
  // GetNonInvenItem stay current.
  if (auto* n = _nonInvenItems.Find(info->ItemIdx)) {
    (*n)->Apply(info->ItemIdx, info->Count, info->LastTime);
    return;
  }
  _nonInvenItems.Add(info->ItemIdx, std::make_shared<cNonItemTimerData>(*info));
}

// --- Sorting and the auto-equip button ---------------------------------------------

cInventoryData::SortKey cInventoryData::SortKeyOf(
    const cItemData& item, const runtime::Dictionary<eInventorySubFilterType, int32_t>* filterPriorities) {
  SortKey k;
  // Smaller values sort first, so gear gets 0 and everything else 1. The grade is negated for the
  // same reason: grade 5 becomes -5 and comes before grade 3 at -3. An item without a table row
  // gets 0.
  k.notEquip = IsEquip(item) ? 0 : 1;
  k.negGrade = item.ItemBasicTableRecord() ? -static_cast<int32_t>(item.ItemBasicTableRecord()->ITEM_GRADE_TYPE) : 0;
  if (filterPriorities) {
    int32_t p = 0;
    // Two items of no listed kind are equal past the grade: no index or uid order.
    if (!filterPriorities->TryGetValue(Extensions::ToFilterType(item.ItemSubType()), p)) {
      // Puts unlisted kinds after the listed ones of the same grade. Index and uid stay 0, so such
      // items compare equal and the stable sort keeps their incoming order.
      k.noPriority = 1;
      return k;
    }
    k.priority = p;
  }
  k.index = item.Index();
  k.uid = item.Uid();
  return k;
}

int32_t cInventoryData::SortKey::Compare(const SortKey& o) const {
  // Fields are compared from left to right, and a later one matters only if all before it are
  // equal, so both ties must list them in the same order. Grade -5 with priority 9 still comes
  // before grade -3 with priority 1.
  const auto a = std::tie(notEquip, negGrade, noPriority, priority, index, uid);
  const auto b = std::tie(o.notEquip, o.negGrade, o.noPriority, o.priority, o.index, o.uid);
  return a < b ? -1 : (b < a ? 1 : 0);
}

int32_t cInventoryData::CompareSort(const cItemData& x, const cItemData& y,
                                    const runtime::Dictionary<eInventorySubFilterType, int32_t>* filterPriorities) {
  return SortKeyOf(x, filterPriorities).Compare(SortKeyOf(y, filterPriorities));
}

void cInventoryData::SortItems(std::vector<std::shared_ptr<cItemData>>& items,
                               const runtime::Dictionary<eInventorySubFilterType, int32_t>* filterPriorities) {
  std::vector<std::pair<SortKey, std::shared_ptr<cItemData>>> keyed;
  keyed.reserve(items.size());
  // Each element must be non-null, as its key is read through the pointer. The pointers are moved
  // into the pairs, which leaves items holding empty ones until the last loop moves them back in
  // sorted order.
  for (auto& item : items) keyed.emplace_back(SortKeyOf(*item, filterPriorities), std::move(item));
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first.Compare(b.first) < 0; });
  for (size_t i = 0; i < items.size(); ++i) items[i] = std::move(keyed[i].second);
}

eInvenAutoEquipBtnType cInventoryData::CheckAutoEquip(const cCharacterData& hero) const {
  const auto record = hero.CharacterBasicTableRecord();
  // A hero without a table row gets job NONE and so matches only items that require no job.
  const eJobType job = record ? record->JOB_TYPE : eJobType::NONE;
  const int16_t familyLevel = DataManager::inst()->FamilyLevel();
  std::vector<std::pair<eNetItemSubType, std::vector<std::shared_ptr<cItemData>>>> groups;
  for (const auto& [uid, item] : _invenItems) {
    const auto& b = item->ItemBasicTableRecord();
    if (!b || b->ITEM_TYPE_01 != eItemType::EQUIP) continue;
    if (b->REQUIRE_JOB != eJobType::NONE && b->REQUIRE_JOB != job) continue;
    if (b->REQUIRE_FAMILY_LEVEL > familyLevel || b->REQUIRE_LEVEL > hero.Level()) continue;
    // Candidates are grouped by sub type, so the worn item is looked up once for a group rather
    // than for every candidate.
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == b->ITEM_TYPE_02; });
    if (it == groups.end()) {
      groups.push_back({b->ITEM_TYPE_02, {}});
      it = groups.end() - 1;
    }
    it->second.push_back(item);
  }
  const int64_t heroIndex = hero.TableIndex();
  for (const auto& [subType, candidates] : groups) {
    const auto worn = hero.GetEquippedItem(Extensions::ToEquipType(subType));
    for (const auto& c : candidates) {
      // An empty slot with any wearable candidate settles the answer at once, whatever its power.
      if (!worn) return eInvenAutoEquipBtnType::ALL_AUTO_EQUIP;
      if (subType == eNetItemSubType::ARTIFACT) {
        const auto& w = worn->ItemBasicTableRecord();
        // A worn artifact of the hero's own is never replaced.
        if (w && w->VARIABLE_VALUE == heroIndex) continue;
        // An artifact whose VARIABLE_VALUE is this hero's index beats a worn one tied to something
        // else, regardless of battle power. Other artifacts fall through to the power comparison.
        if (c->ItemBasicTableRecord()->VARIABLE_VALUE == heroIndex) return eInvenAutoEquipBtnType::ALL_AUTO_EQUIP;
      }
      // Equal power is no improvement: against a worn 1200, another 1200 is passed over and 1201
      // is taken.
      if (worn->TotalBattlePower() < c->TotalBattlePower()) return eInvenAutoEquipBtnType::ALL_AUTO_EQUIP;
    }
  }
  // Reached when no candidate improves on what is worn, which includes an empty bag.
  return eInvenAutoEquipBtnType::ALL_LIFT_EQUIP;
}

// --- Requests -------------------------------------------------------------------

void cInventoryData::SendPkt_EquipItem(uint64_t charUid, std::vector<uint64_t> itemUids, std::function<void()> onSuccess) {
  MyDebug::LogNet([&] { return runtime::Format("SendPkt_EquipItem >> Send packet ({0}).", {charUid}); });
  // The callback owns copies of the uid and onSuccess because it may run after this method has
  // returned. A null reply ends the request without calling onSuccess.
  NetworkManager::inst().SendItemEquip(
      charUid, NetPacket::NetList<uint64_t>(std::move(itemUids)), [charUid, onSuccess](std::shared_ptr<NetPacket::C2S::sNetRecv_ItemEquipT> reply) {
         if (reply) RecvPkt_ItemEquip(charUid, *reply, onSuccess);
       });
}

void cInventoryData::RecvPkt_ItemEquip(uint64_t requestCharUid, const NetPacket::C2S::sNetRecv_ItemEquipT& reply,
                                       const std::function<void()>& onSuccess) {
  std::vector<uint64_t> uids;
  eNetResultType last = eNetResultType::SUCCESS;
  // Results are judged one by one, and a single success is enough to go on: with three results and
  // one failure, the other two items are still equipped. The failures are only logged.
  for (size_t i = 0; i < reply.Result.size(); ++i) {
    const auto& e = reply.Result[i];
    if (!e) continue;
    if (e->Result == eNetResultType::SUCCESS) {
      uids.push_back(e->ItemUid);
      continue;
    }
    last = e->Result;
    MyDebug::LogNet([&] {
      return runtime::Format("RecvPkt_ItemEquip // Index: {0} // Result: {1} / ItemUid: {2}",
                             {i, EnumNameeNetResultType(e->Result), e->ItemUid});
    });
  }
  // The log line shows the last failure, or SUCCESS if the reply held no results. onSuccess is not
  // called.
  if (uids.empty()) {
    MyDebug::Log([&] { return runtime::Format("RecvPkt_EquipItem : ({0})", {EnumNameeNetResultType(last)}); });
    return;
  }
  auto* dm = DataManager::inst();
  // The hero comes from the reply's uid, while EquipItem and the back costume are given the uid of
  // the request.
  const auto hero = dm->GetHaveCharacterData(reply.CharUid);
  if (!hero) {
    MyDebug::LogErrorFormat("RecvPkt_ItemEquip : Not find haveCharacterDatas : charUid = {0}", {reply.CharUid});
    return;
  }
  hero->EquipItem(uids, requestCharUid, true);
  hero->ShowChangedStatusValue();
  // Raised after the hero has changed, so listeners that read its gear find the new state.
  if (auto* bus = Bus()) {
    bus->OnCallEvent(eEventType::INVENTORY_UPDATE);
    bus->OnUserCharEquipDataUpdatEvent(reply.CharUid);
    bus->OnAutoEquipCheck(true);
  }
  if (auto* sound = dm->Services().sound) sound->PlaySE("SE_UI_EQUIPMENT_EQUIP", false);
  UpdateBackCostume(requestCharUid);
  dm->HpDangerousEmergency(false);
  if (onSuccess) onSuccess();
  MyDebug::LogNet([&] { return runtime::Format("RecvPkt_EquipItem >> received SUCCESS. Char Uid : {0}", {reply.CharUid}); });
}

void cInventoryData::SendPkt_UnEquipItem(uint64_t charUid, std::vector<uint64_t> itemUids,
                                         std::function<void()> onSuccess) {
  MyDebug::LogNet("SendPkt_ItemUnEquip");
  NetworkManager::inst().SendItemUnEquip(
      charUid, NetPacket::NetList<uint64_t>(std::move(itemUids)), [charUid, onSuccess](std::shared_ptr<NetPacket::C2S::sNetRecv_ItemUnEquipT> reply) {
         if (reply) RecvPkt_ItemUnEquip(charUid, *reply, onSuccess);
       });
}

void cInventoryData::RecvPkt_ItemUnEquip(uint64_t requestCharUid, const NetPacket::C2S::sNetRecv_ItemUnEquipT& reply,
                                         const std::function<void()>& onSuccess) {
  auto* dm = DataManager::inst();
  // Looked up before the results are read, because the hero is needed to turn each item uid into a
  // slot.
  const auto hero = dm->GetHaveCharacterData(reply.CharUid);
  if (!hero) {
    MyDebug::LogErrorFormat("RecvPkt_ItemUnEquip : Not find haveCharacterDatas : charUid = {0}", {reply.CharUid});
    return;
  }
  bool any = false;
  for (const auto& e : reply.Result) {
    if (!e) continue;
    if (e->Result != eNetResultType::SUCCESS) {
      MyDebug::LogErrorFormat("RecvPkt_ItemUnEquip ({0})", {EnumNameeNetResultType(e->Result)});
      continue;
    }
    MyDebug::LogNet([&] { return runtime::Format("RecvPkt_ItemUnEquip ({0})", {EnumNameeNetResultType(e->Result)}); });
    any = true;
    // The reply names items but the hero takes gear off by slot, so the slot is asked from the
    // hero for each uid.
    hero->UnEquipItem(hero->GetEquipType(e->ItemUid), false, false);
  }
  // If nothing came off, the status refresh, the events and onSuccess are all skipped. Otherwise
  // they run once for the whole reply.
  if (!any) return;
  hero->ShowChangedStatusValue();
  dm->RefreshUserStatus();
  dm->RefreshUserSpeedValue();
  if (auto* bus = Bus()) {
    bus->OnCallEvent(eEventType::INVENTORY_UPDATE);
    bus->OnUserCharEquipDataUpdatEvent(reply.CharUid);
    bus->OnAutoEquipCheck(false);
  }
  UpdateBackCostume(requestCharUid);
  dm->HpDangerousEmergency(false);
  if (onSuccess) onSuccess();
}

void cInventoryData::SendPkt_SwapItem(uint64_t charUid, std::vector<uint64_t> itemUids, std::function<void()> onSuccess) {
  NetworkManager::inst().SendItemSwap(
      charUid, NetPacket::NetList<uint64_t>(std::move(itemUids)), [charUid, onSuccess](std::shared_ptr<NetPacket::C2S::sNetRecv_ItemSwapT> reply) {
    if (reply) RecvPkt_ItemSwap(charUid, *reply, onSuccess);
  });
}

void cInventoryData::RecvPkt_ItemSwap(uint64_t requestCharUid, const NetPacket::C2S::sNetRecv_ItemSwapT& reply,
                                      const std::function<void()>& onSuccess) {
  std::vector<uint64_t> uids;
  std::vector<eNetEquipType> types;
  for (const auto& e : reply.Result) {
    // A success carries both the uid to put on and the slot to clear, so the two lists grow
    // together. Failed pairs are left out, and the hero keeps what it wears there.
    if (!e || e->Result != eNetResultType::SUCCESS) continue;
    uids.push_back(e->EquipUid);
    types.push_back(e->UnEquipType);
  }
  // Nothing swapped is a failure, as for the equip reply.
  if (uids.empty()) {
    MyDebug::Log("RecvPkt_SwapItem : nothing succeeded");
    return;
  }
  auto* dm = DataManager::inst();
  const auto hero = dm->GetHaveCharacterData(reply.CharUid);
  if (!hero) {
    MyDebug::LogErrorFormat("RecvPkt_SwapItem : Not find haveCharacterDatas : charUid = {0}", {reply.CharUid});
    return;
  }
  // The slots are cleared before the new items go in; the other way round, this call would act on
  // the slots just filled.
  hero->UnEquipItem(types, false, false);
  hero->EquipItem(uids, requestCharUid, true);
  hero->ShowChangedStatusValue();
  if (auto* bus = Bus()) {
    bus->OnCallEvent(eEventType::INVENTORY_UPDATE);
    bus->OnUserCharEquipDataUpdatEvent(reply.CharUid);
    bus->OnAutoEquipCheck(false);
  }
  UpdateBackCostume(requestCharUid);
  if (onSuccess) onSuccess();
  MyDebug::LogNet([&] {
    return runtime::Format("RecvPkt_SwapItem.SendPkt_SwapItem >> received SUCCESS  Char Uid : {0}", {reply.CharUid});
  });
}

void cInventoryData::SendPkt_ExtensionInventorySlot(int64_t slots, std::function<void(int64_t)> onResult) {
  MyDebug::LogNet([&] { return runtime::Format("SendPkt_ExtensionInventorySlot ExtensionCnt : {0}", {slots}); });
  // The request carries a 32-bit count. A value outside that range is refused rather than cut
  // down: nothing is sent and onResult is not called.
  if (slots < std::numeric_limits<int32_t>::min() || slots > std::numeric_limits<int32_t>::max()) {
    MyDebug::LogErrorFormat("SendPkt_ExtensionInventorySlot : {0} slots cannot be sent", {slots});
    return;
  }
  // The reply is applied through this object, so it has to outlive the request; the equip, unequip
  // and swap senders are static and have no such need.
  NetworkManager::inst().SendInventoryExtension(
      static_cast<int32_t>(slots), [this, onResult](std::shared_ptr<NetPacket::C2S::sNetRecv_InventoryExtensionT> reply) {
         if (reply) RecvPkt_InventoryExtension(*reply, onResult);
       });
}

void cInventoryData::RecvPkt_InventoryExtension(const NetPacket::C2S::sNetRecv_InventoryExtensionT& reply,
                                                const std::function<void(int64_t)>& onResult) {
  const auto line = runtime::Format("RecvPkt_ExtensionInventorySlot >> Result : {0}", {EnumNameeNetResultType(reply.Result)});
  MyDebug::LogNet(line);
  if (reply.Result != eNetResultType::SUCCESS) {
    MyDebug::LogError(line);
    return;
  }
  // RemainCount becomes the new bag size, while the callback receives ExtensionCount. The size is
  // stored first, so a callback that reads MaxCapacity sees the new value.
  UpdateInvenMaxCapacity(reply.RemainCount);
  if (onResult) onResult(reply.ExtensionCount);
}

}  // namespace VORN
