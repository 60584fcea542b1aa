#pragma once
// The player's bag: the owned items that are not worn, by unique id, the
// goods that have a count but no unique id, the capacity, and the equip,
// unequip, swap and extension requests with their replies.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "messages/common/Enums_generated.h"
#include "runtime/Dictionary.h"
#include "tables/gen/Enums.h"

namespace VORN {

class cItemData;
class INonItem;
class cCharacterData;
namespace NetPacket {
struct sNetItemDetailInfoT;
struct sNetTimeChargeTicketInfoT;
struct sNetItemInfo_BaseT;
struct sNetAutoExtractT;
namespace C2S {
struct sNetRecv_TimeChargeTicketListT;
struct sNetRecv_NtfyInventoryListT;
struct sNetRecv_NtfyItemCreateT;
struct sNetRecv_NtfyItemModifyT;
struct sNetRecv_ItemEquipT;
struct sNetRecv_ItemUnEquipT;
struct sNetRecv_ItemSwapT;
struct sNetRecv_InventoryExtensionT;
struct sNetRecv_NtfyAutoExtractT;
}  // namespace C2S
}  // namespace NetPacket

enum class eInvenAutoEquipBtnType : int32_t { NONE = 0, ALL_AUTO_EQUIP = 1, ALL_LIFT_EQUIP = 2 };

class cInventoryData {
 public:
  cInventoryData();
  ~cInventoryData();

  // The snapshot's bag size.
  void Setup(int32_t maxInventory) { UpdateInvenMaxCapacity(maxInventory); }
  void SetupNtfyPkt_InventoryList(const NetPacket::C2S::sNetRecv_NtfyInventoryListT& pkt);
  void SetupNtfyPkt_ItemModify(std::span<const std::shared_ptr<NetPacket::sNetItemDetailInfoT>> list);
  // The bag size is 16-bit: a larger value is clamped and logged.
  void UpdateInvenMaxCapacity(int32_t remainCount);
  void SetupNtfyPkt_ExtractItemModify(const NetPacket::C2S::sNetRecv_NtfyAutoExtractT& pkt);
  void SetLoginAutoExtractData(const NetPacket::sNetAutoExtractT& data);
  void SetAutoExtractData(std::vector<bool> options, bool isActive);

  void SetItem(const NetPacket::sNetItemDetailInfoT& detail, bool loginList);
  void PutInItem(const NetPacket::sNetItemDetailInfoT& detail);
  void PutInItem(const std::shared_ptr<cItemData>& item);
  // One auto-extract result: the item's new stack count.
  void PutInItem(int64_t extractIndex, const NetPacket::sNetItemInfo_BaseT& info);
  std::shared_ptr<cItemData> PullOutItem(uint64_t uid, bool isDelete);
  void PullOutItems(const std::vector<uint64_t>* uids, bool isDelete);
  bool SubtractItem(uint64_t uid, int64_t count);
  bool SearchNewItem(int64_t itemIndex);
  void Clear();
  void ClearData();

  std::vector<std::shared_ptr<cItemData>> GetAllInvenItems() const;
  std::shared_ptr<cItemData> GetInvenItem(uint64_t uid) const;
  bool TryGetInvenItem(uint64_t uid, std::shared_ptr<cItemData>& out) const;
  std::shared_ptr<cItemData> GetInvenItemByType(eItemType type) const;
  std::shared_ptr<cItemData> GetInvenItemByIndex(int64_t itemIndex) const;
  std::vector<std::shared_ptr<cItemData>> GetInvenItemsBySubType(eNetItemSubType subType) const;
  std::vector<uint64_t> GetInvenItems(int64_t itemIndex, bool exceptLocked) const;
  int64_t GetInvenItemCnt(int64_t itemIndex) const;
  int64_t GetInvenItemCntBySubType(eNetItemSubType subType) const;
  bool IsItemFromTableIndex(int64_t itemIndex) const;
  bool TryGetItemFromTableIndex(int64_t itemIndex, std::shared_ptr<cItemData>& out) const;
  bool CheckFullInventory() const { return _equipItemCnt >= MaxCapacity; }
  // -1 when x sorts first, 1 when y does.
  static int32_t CompareSort(const cItemData& x, const cItemData& y,
                             const runtime::Dictionary<eInventorySubFilterType, int32_t>* filterPriorities);
  // CompareSort's order as a value read once an item: equal keys compare 0.
  struct SortKey {
    int32_t notEquip = 0, negGrade = 0, noPriority = 0, priority = 0;
    int64_t index = 0;
    uint64_t uid = 0;
    int32_t Compare(const SortKey& o) const;
  };
  static SortKey SortKeyOf(const cItemData& item,
                           const runtime::Dictionary<eInventorySubFilterType, int32_t>* filterPriorities);
  // A stable sort in CompareSort's order, each item's key read once.
  static void SortItems(std::vector<std::shared_ptr<cItemData>>& items,
                        const runtime::Dictionary<eInventorySubFilterType, int32_t>* filterPriorities);
  // Whether the bag holds something the hero would wear over what it wears.
  eInvenAutoEquipBtnType CheckAutoEquip(const cCharacterData& hero) const;
  // Goods. A missing entry is made by GetNonInvenItem only.
  std::shared_ptr<INonItem> GetNonInvenItem(int64_t itemIndex);
  std::vector<std::shared_ptr<INonItem>> GetAllNonInvenItems() const;
  int64_t GetNonInvenItemCnt(int64_t itemIndex) const;
  bool TryGetNonInvenItemCnt(int64_t itemIndex, int64_t& count) const;
  void RemoveNonInvenItem(int64_t itemIndex);
  void SetupTimeChargeTicketList(const NetPacket::C2S::sNetRecv_TimeChargeTicketListT& reply);
  void SetupNtfyPkt_NtfyTimeChargeTicketInfo(const NetPacket::sNetTimeChargeTicketInfoT* info);
  // A good's count when the index is a good, else the bag count.
  int64_t GetTotalCount(int64_t itemIndex) const;

  static void SendPkt_EquipItem(uint64_t charUid, std::vector<uint64_t> itemUids, std::function<void()> onSuccess);
  static void SendPkt_UnEquipItem(uint64_t charUid, std::vector<uint64_t> itemUids, std::function<void()> onSuccess);
  static void SendPkt_SwapItem(uint64_t charUid, std::vector<uint64_t> itemUids, std::function<void()> onSuccess);
  void SendPkt_ExtensionInventorySlot(int64_t slots, std::function<void(int64_t)> onResult);
  // The reply completions, by the request's hero uid.
  static void RecvPkt_ItemEquip(uint64_t requestCharUid, const NetPacket::C2S::sNetRecv_ItemEquipT& reply,
                                const std::function<void()>& onSuccess);
  static void RecvPkt_ItemUnEquip(uint64_t requestCharUid, const NetPacket::C2S::sNetRecv_ItemUnEquipT& reply,
                                  const std::function<void()>& onSuccess);
  static void RecvPkt_ItemSwap(uint64_t requestCharUid, const NetPacket::C2S::sNetRecv_ItemSwapT& reply,
                               const std::function<void()>& onSuccess);
  void RecvPkt_InventoryExtension(const NetPacket::C2S::sNetRecv_InventoryExtensionT& reply,
                                  const std::function<void(int64_t)>& onResult);

  int32_t Capacity() const { return _equipItemCnt; }
  int16_t MaxCapacity = 1;
  const std::vector<bool>& AutoExtractOptions() const { return _autoExtractOptions; }
  bool IsActiveAutoExtract() const { return _isActiveAutoExtract; }
 private:
  // The few-free-slots warning and its re-arming.
  void CheckSlotWarning();
  void ResetSlotWarning();
  void RegisterCollection(const std::shared_ptr<cItemData>& item);
  static void OpenErrorMsg_SHORTAGE_BAGSLOT();

  int32_t _equipItemCnt = 0;
  runtime::Dictionary<uint64_t, std::shared_ptr<cItemData>> _invenItems;
  runtime::Dictionary<int64_t, std::shared_ptr<INonItem>> _nonInvenItems;
  std::vector<bool> _autoExtractOptions;
  bool _isActiveAutoExtract = false;
};

}  // namespace VORN
