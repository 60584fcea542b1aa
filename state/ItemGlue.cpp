// Item use, destroy, decomposition, equipment loads and swaps, auto-extract
// settings and craft limits; the item-use checks and the box replies.
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/ItemCraft_records.h"
#include "messages/c2s/ItemEquip_records.h"
#include "messages/c2s/ItemUse_records.h"
#include "messages/common/ItemRecords_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "shell/CooltimeManager.h"
#include "shell/EventManager.h"
#include "shell/UpdateManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/RequestGlue.h"
#include "state/StateHelpers.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cMapLimitTable.h"
#include "tables/gen/cRandomboxTable.h"
#include "tables/gen/cSkillBasicTable.h"

namespace VORN {

using namespace statedetail;
namespace C2S = NetPacket::C2S;

namespace {

// Null covers a table that is not loaded as well as an index with no row, so callers need one test
// for both. Check_ItemUse takes null to mean an item without a special function and sends it as a
// plain use.
std::shared_ptr<tbl::cItemFunctionTable_Record> ItemFunctionOf(int64_t itemIndex) {
  const auto* table = TableManager::itemFunctionTable();
  std::shared_ptr<tbl::cItemFunctionTable_Record> r;
  if (table && table->TryGetRecord(itemIndex, r)) return r;
  return nullptr;
}

// Null entries are dropped, so the result can be shorter than the reply's list. Order is kept and
// equal indexes are not merged.
std::vector<std::shared_ptr<cItemData>> ItemDatasOf(std::span<const std::shared_ptr<NetPacket::sNetItemIdxCntT>> list) {
  std::vector<std::shared_ptr<cItemData>> items;
  for (const auto& e : list)
    if (e) items.push_back(std::make_shared<cItemData>(e->ItemIdx, e->ItemCnt));
  return items;
}

}  // namespace

// --- Item use ----------------------------------------------------------------

void DataManager::Check_ItemUse(int64_t itemIndex, int16_t useCount, OnItemResult onResult, bool isNoSuccessMsg) {
  std::shared_ptr<cItemData> item;
  // Looks the item up by table index and hands over to the overload that takes the item, where the
  // real checks are. An index not in the bag is answered with FAIL at the end.
  if (_inventoryData->TryGetItemFromTableIndex(itemIndex, item) && item) {
    Check_ItemUse(item, useCount, std::move(onResult), isNoSuccessMsg);
    return;
  }
  if (onResult) onResult(eNetResultType::FAIL);
}

// The plain use packet and its reply. The zone, bag and charge checks are in Check_ItemUse, so a
// direct call here skips them.
void DataManager::SendPkt_ItemUse(const std::shared_ptr<cItemData>& item, int16_t useCount, OnItemResult onResult,
                                  bool isNoSuccessMsg) {
  if (!item) {
    if (onResult) onResult(eNetResultType::FAIL);
    return;
  }
  // The send lambda borrows item and useCount by reference and must run before this function
  // returns. The reply lambda runs later, so it owns its copy of item and the moved callback.
  SendOrRefuse<C2S::sNetRecv_ItemUseT>(
      [&](NetworkManager& nm, auto cb) { nm.SendItemUse(item->Index(), useCount, std::move(cb)); },
      [item, onResult = std::move(onResult), isNoSuccessMsg](std::shared_ptr<C2S::sNetRecv_ItemUseT> reply) {
        if (reply->Result != eNetResultType::SUCCESS) {
          MyDebug::LogErrorFormat("RecvtPkt_ItemUse ({0})", {EnumNameeNetResultType(reply->Result)});
          if (onResult) onResult(reply->Result);
          Utils::OpenErrorMsg(reply->Result);
          return;
        }
        MyDebug::LogNet("RecvtPkt_ItemUse (SUCCESS)");
        auto* self = DataManager::inst();
        auto* bus = Bus();
        // Only items whose function is CALL_SKILL start a cooldown. ITEM_FUNCTION_VALUE_01 is then
        // the key of the skill row that holds its length.
        if (const auto function = ItemFunctionOf(item->Index());
            function && function->ITEM_FUNCTION_TYPE == eNetItemFunctionType::CALL_SKILL) {
          const auto* skills = TableManager::skillBasicTable();
          std::shared_ptr<tbl::cSkillBasicTable_Record> skill;
          if (skills && skills->TryGetRecord(function->ITEM_FUNCTION_VALUE_01, skill) && skill) {
            MyDebug::Log(runtime::Format("cItemData.StartCooldown() >> Item[{0}] :: Cooltime in table : {1} ms",
                                         {item->Index(), skill->COOL_TIME}));
            // COOL_TIME is in milliseconds and both timers below take seconds, so 1500 becomes
            // 1.5.
            const float sec = static_cast<float>(skill->COOL_TIME) * 0.001f;
            // The two timers use different keys: the event carries the item index as text, while
            // CooltimeManager gets the sub type as text. Items of one sub type therefore share the
            // USE_ITEM entry.
            if (bus) bus->OnCommonTimerEvent(std::to_string(item->Index()), sec);
            CooltimeManager::StartCooltime(eCooltimeType::USE_ITEM, EnumText(item->ItemSubType()), sec);
          }
        }
        if (!isNoSuccessMsg) {
          const auto& record = item->ItemBasicTableRecord();
          Utils::OpenMsg("MSG_INVEN_USE_SUCCESS", {runtime::FormatArg(record ? Utils::GetItemName(*record, "") : std::string())});
        }
        if (bus) bus->OnItemRefresh(item, cItemRefresh::eType::Use);
        // Stays true unless an HP potion branch below clears it. The event is held back until
        // after the switch so that each branch can decide.
        bool refreshQuickSlot = true;
        auto* sound = self ? self->Services().sound : nullptr;
        // An item without a basic table record counts as NONE and falls through to the default,
        // with no sound or warning.
        switch (item->ItemBasicTableRecord() ? item->ItemSubType() : eNetItemSubType::NONE) {
          case eNetItemSubType::RANDOM_BOX:
            MyDebug::LogError("Use Item : RandomBox");
            break;
          case eNetItemSubType::FOOD:
            if (sound) sound->PlaySE("SE_UI_USE_FOOD", false);
            break;
          case eNetItemSubType::HP_POTION: {
            if (!self) break;
            auto& options = self->OptionData();
            if (!options.CheckHaveOptionSetting(eOptionCategory::NOTIFY, eOptionNotification::NOTIFICATION_HP_POTION_SCARCE_ON)) {
              refreshQuickSlot = false;
              break;
            }
            const auto slider = eOptionNotificationSlider::NOTIFICATION_SLIDER_HP_POTION_SCARCE;
            const int64_t threshold = options.GetSliderOptionValue(slider);
            const bool warned = options.GetSliderOptionEvent(slider);
            const int64_t stack = item->StackCount();
            // With a threshold of 10, a stack of 11 is silent and a stack of exactly 10 warns even
            // if the flag is set. A stack of 9 warns only if the flag is clear, which covers a use
            // that jumps from 11 to 9 and never lands on 10.
            if ((stack != threshold && warned) || stack > threshold) break;
            Utils::OpenMsg("ERRMSG_SHORTAGE_POTION");
            // Remembers that the warning was shown, which keeps later uses below the threshold
            // quiet.
            options.SetSliderOptionEvent(slider, true);
            if (options.CheckHaveOptionSetting(eOptionCategory::NOTIFY,
                                               eOptionNotification::NOTIFICATION_SOUND_HP_POTION_SCARCE_MUTE)) {
              refreshQuickSlot = false;
              break;
            }
            if (sound) sound->PlaySE("SE_UI_CHARACTER_SELECT", false);
            break;
          }
          default:
            break;
        }
        if (refreshQuickSlot && bus) bus->OnCallEvent(eEventType::QUICK_SLOT_REFRESH);
        if (onResult) onResult(reply->Result);
      });
}

void DataManager::Check_ItemUse(const std::shared_ptr<cItemData>& item, int16_t useCount, OnItemResult onResult,
                                bool isNoSuccessMsg) {
  // Holds onResult by reference, so it may be called only while onResult has not been moved away.
  // Both moves below happen in a final send, after the last possible refusal on that path.
  const auto fail = [&onResult] {
    if (onResult) onResult(eNetResultType::FAIL);
  };
  if (!item) {
    fail();
    return;
  }
  // A soul crystal is refused in a GvG zone and also when none of the player's pawns is dead. Both
  // tests come before the function lookup, so they hold whatever function row the item has.
  if (item->ItemBasicTableRecord() && item->ItemSubType() == eNetItemSubType::SOUL_CRYSTAL) {
    if (IsCurZoneGvg()) {
      Utils::OpenMsg("ERRMSG_MAIL_NOT_USE_PLACE");
      fail();
      return;
    }
    if (!IsAnyDeadMyPawn()) {
      Utils::OpenMsg("SOULCRYSTAL_NONDIE_USE");
      fail();
      return;
    }
  }
  const auto function = ItemFunctionOf(item->Index());
  if (!function) {
    SendPkt_ItemUse(item, useCount, std::move(onResult), isNoSuccessMsg);
    return;
  }
  // The two box types have their own packets and return from their case. LIMIT_MAP_CHARGE only
  // adds a check, then breaks out to the plain send below, as other types do.
  switch (function->ITEM_FUNCTION_TYPE) {
    case eNetItemFunctionType::RANDOM_BOX: {
      // One box at a time; a refused second use still hears back.
      if (!AbleUseRandomBox || _packetFunctionType == eNetItemFunctionType::RANDOM_BOX) {
        fail();
        return;
      }
      AbleUseRandomBox = false;
      if (_inventoryData->CheckFullInventory()) {
        // Only AbleUseRandomBox has been changed so far, so it is put back by hand. Without this a
        // full bag would block later boxes.
        AbleUseRandomBox = true;
        Utils::OpenMsg("ERRMSG_INVEN_FULL_BAG");
        fail();
        return;
      }
      // From here on four pieces of state are held for this box: the packet type,
      // AcquireItemActive, the toast pause and AbleUseRandomBox. ResetRandomBoxGuard releases them
      // together.
      _packetFunctionType = eNetItemFunctionType::RANDOM_BOX;
      AcquireItemActive = false;
      IsPauseingToast().SetValue(true);
      // Drops an earlier timer before a new one is armed, so that it cannot fire during this
      // request and reset it.
      _resetFunciontTypeAction.Dispose();
      // A reply that never comes must not lock the boxes until the next login.
      _resetFunciontTypeAction = UpdateManager::OnDelayCall(kRandomBoxResetSeconds, [onResult] {
        auto* self = DataManager::inst();
        // The type still being RANDOM_BOX means that no reply has been handled yet. If one has,
        // the timer must neither touch the guard nor answer a second time.
        if (!self || self->_packetFunctionType != eNetItemFunctionType::RANDOM_BOX) return;
        MyDebug::LogError("RecvtPkt_ItemUseRandomBox : no reply");
        self->ResetRandomBoxGuard();
        // Emptying the handle is what lets RecvPkt_ItemUseRandomBox recognise a late reply: no
        // timer and no packet type means the caller has already been told FAIL.
        self->_resetFunciontTypeAction = {};
        if (onResult) onResult(eNetResultType::FAIL);
      });
      // onResult is copied into both the timer and the reply handler, since either may be the one
      // to answer. The timer's type test and the handler's late-reply test keep it to one answer.
      SendOrRefuse<C2S::sNetRecv_ItemUseRandomBoxT>(
          [&](NetworkManager& nm, auto cb) { nm.SendItemUseRandomBox(item->Index(), useCount, std::move(cb)); },
          [item, onResult](std::shared_ptr<C2S::sNetRecv_ItemUseRandomBoxT> reply) {
            if (auto* self = DataManager::inst()) self->RecvPkt_ItemUseRandomBox(item, reply, onResult);
          });
      return;
    }
    case eNetItemFunctionType::PACKAGE_BOX:
      // Package boxes need room in the bag too, but they take no guard and arm no timer.
      if (_inventoryData->CheckFullInventory()) {
        Utils::OpenMsg("ERRMSG_INVEN_FULL_BAG");
        fail();
        return;
      }
      SendOrRefuse<C2S::sNetRecv_ItemUsePackageBoxT>(
          [&](NetworkManager& nm, auto cb) { nm.SendItemUsePackageBox(item->Index(), useCount, std::move(cb)); },
          [onResult](std::shared_ptr<C2S::sNetRecv_ItemUsePackageBoxT> reply) {
            if (auto* self = DataManager::inst()) self->RecvPkt_ItemUsePackageBox(*reply, onResult);
          });
      return;
    case eNetItemFunctionType::LIMIT_MAP_CHARGE: {
      // ITEM_FUNCTION_VALUE_01 is the limited map's key, both in the player's time list and in the
      // limit table.
      const auto* info = _mapLimitTimeInfoList.Find(function->ITEM_FUNCTION_VALUE_01);
      const auto* limits = TableManager::mapLimitTable();
      std::shared_ptr<tbl::cMapLimitTable_Record> limit;
      // Refuses only when the time is already at the maximum: with a maximum of 7200, a value of
      // 7200 is refused and 7199 is sent. If the time info or the table row is missing, the use is
      // sent without this check.
      if (info && *info && limits && limits->TryGetRecord(function->ITEM_FUNCTION_VALUE_01, limit) && limit &&
          (*info)->ChargeLimitTime >= limit->MAX_CHARGE_VALUE) {
        Utils::OpenMsg("ERRMSG_LIMIT_MAP_MAX_CHARGE", {runtime::FormatArg(TableManager::GetLocalizeString(limit->LIMIT_MAP_NAME))});
        fail();
        return;
      }
      break;
    }
    default:
      break;
  }
  SendPkt_ItemUse(item, useCount, std::move(onResult), isNoSuccessMsg);
}

// Undoes everything Check_ItemUse set for a random box. It runs on a timeout, a failed reply, a
// box without a cut scene and a box with no table row. Any state added to the guard must be
// restored here as well.
void DataManager::ResetRandomBoxGuard() {
  _packetFunctionType = eNetItemFunctionType{};
  AcquireItemActive = true;
  IsPauseingToast().SetValue(false);
  AbleUseRandomBox = true;
}

void DataManager::RecvPkt_ItemUseRandomBox(const std::shared_ptr<cItemData>& item,
                                           const std::shared_ptr<C2S::sNetRecv_ItemUseRandomBoxT>& reply,
                                           const OnItemResult& onResult) {
  // Answered already by the reset of a reply that came too late.
  if (!_resetFunciontTypeAction && _packetFunctionType != eNetItemFunctionType::RANDOM_BOX) {
    MyDebug::LogErrorFormat("RecvtPkt_ItemUseRandomBox ({0}) after the reset", {EnumNameeNetResultType(reply->Result)});
    return;
  }
  // Stops the timeout first, so it cannot report FAIL for a box that has been answered.
  _resetFunciontTypeAction.Dispose();
  _resetFunciontTypeAction = {};
  _packetFunctionType = eNetItemFunctionType{};
  if (reply->Result != eNetResultType::SUCCESS) {
    ResetRandomBoxGuard();
    if (onResult) onResult(reply->Result);
    Utils::OpenErrorMsg(reply->Result);
    return;
  }
  MyDebug::LogNet("RecvtPkt_ItemUseRandomBox (SUCCESS)");
  const auto function = ItemFunctionOf(item ? item->Index() : 0);
  // A missing item or function row gives box index 0. The lookup below then decides, and a miss is
  // logged with that index.
  const int64_t boxIndex = function ? function->ITEM_FUNCTION_VALUE_01 : 0;
  const auto* boxes = TableManager::randomboxTable();
  std::shared_ptr<tbl::cRandomboxTable_Record> box;
  if (boxes && boxes->TryGetRecord(boxIndex, box) && box) {
    // With a cut scene the guard stays held after this handler ends: boxes remain refused and
    // toasts paused until ResetRandomBoxGuard is called. The scene gets the item indexes only,
    // without counts.
    if (box->SCENE_TYPE != eRandomBoxSceneType::NONE) {
      ActiveGetItemSound = false;
      std::vector<int64_t> indexes;
      for (const auto& e : reply->List.Items())
        if (e) indexes.push_back(e->ItemIdx);
      if (_services.ui) _services.ui->ShowGachaCutScene(indexes, box->SCENE_TYPE);
    } else {
      // With no scene to wait for, the guard is released at once, which also lifts the toast pause
      // before the reward toast is opened.
      ResetRandomBoxGuard();
      const auto items = ItemDatasOf(reply->List.Items());
      for (const auto& e : reply->List.Items())
        if (e && (e->ItemIdx == 102 || e->ItemIdx == 103))
          NetworkManager::inst().SystemChatCurrency(e->ItemIdx, e->ItemCnt);
      if (_services.ui) _services.ui->OpenRewardToast(TableManager::GetLocalizeString("UI_GET_REWARD"), items);
      MyDebug::Log(runtime::Format("!!! RandomboxTable({0}) : SCENE_TYPE = NONE", {boxIndex}));
    }
  } else {
    ResetRandomBoxGuard();
    MyDebug::LogErrorFormat("!!! Not find RandomboxTable : {0}", {boxIndex});
  }
  // Reached even when the box row is missing: the server accepted the use, so the caller hears
  // SUCCESS and only the display is lost.
  if (onResult) onResult(eNetResultType::SUCCESS);
}

void DataManager::RecvPkt_ItemUsePackageBox(const C2S::sNetRecv_ItemUsePackageBoxT& reply, const OnItemResult& onResult) {
  MyDebug::Log(runtime::Format("RecvPkt_ItemUserPackageBox {0}", {EnumNameeNetResultType(reply.Result)}));
  if (reply.Result != eNetResultType::SUCCESS) {
    Utils::OpenErrorMsg(reply.Result);
  } else if (_services.ui) {
    _services.ui->OpenRewardToast(TableManager::GetLocalizeString("UI_GET_REWARD"), ItemDatasOf(reply.List.Items()));
  }
  // The caller gets the server's result in both cases, after the error message or reward toast has
  // been requested.
  if (onResult) onResult(reply.Result);
}

void DataManager::UseChargeItem(int64_t limitMapIndex,
                                std::span<const std::shared_ptr<tbl::cItemFunctionTable_Record>> records,
                                std::function<void()> onDone) {
  // Only the first record is looked at, so the order of the list decides which item is used.
  if (records.empty() || !records.front()) {
    Utils::OpenMsg("ERRMSG_NOT_FOUND_ITEM");
    return;
  }
  const auto item = _inventoryData->GetInvenItemByIndex(records.front()->ITEM_INDEX);
  if (!item) {
    Utils::OpenMsg("ERRMSG_NOT_FOUND_ITEM");
    return;
  }
  if (!ItemFunctionOf(item->Index())) return;
  // With several in the stack a window opens and receives onDone and the map index. A single item
  // goes straight through Check_ItemUse with a count of 1 and an empty result callback.
  if (item->StackCount() > 1) {
    if (_services.ui) _services.ui->OpenNpcShopTradeUse(item, std::move(onDone), limitMapIndex);
  } else if (item->StackCount() == 1) {
    Check_ItemUse(item, 1, {}, false);
  } else {
    Utils::OpenMsg("ERRMSG_NOT_FOUND_ITEM");
  }
}

// --- Destroy, decomposition, equipment ------------------------------------------

void DataManager::SendPkt_ItemDestroy(const std::shared_ptr<cItemData>& item, OnItemResult onResult) {
  if (!item) {
    if (onResult) onResult(eNetResultType::FAIL);
    return;
  }
  MyDebug::LogNet(runtime::Format("SendPkt_ItemDestroy >> Send packet ({0}).", {item->Uid()}));
  // The reply handler needs only the index for the chat line, so it copies that and does not keep
  // the item alive.
  const int64_t index = item->Index();
  SendOrRefuse<C2S::sNetRecv_ItemDestroyT>(
      [&](NetworkManager& nm, auto cb) { nm.SendItemDestroy(item->Uid(), item->StackCount(), std::move(cb)); },
      [index, onResult = std::move(onResult)](std::shared_ptr<C2S::sNetRecv_ItemDestroyT> reply) {
        if (reply->Result == eNetResultType::SUCCESS) {
          NetworkManager::inst().SystemChatItem(eSystemChatType::MSG_ITEM_DELETE, index, 0, 0);
          MyDebug::LogNet("RecvPkt_ItemDestroy >> SUCCESS.");
        } else {
          Utils::OpenErrorMsg(reply->Result);
          MyDebug::LogErrorFormat("RecvPkt_ItemDestroy >> received : {0}", {EnumNameeNetResultType(reply->Result)});
        }
        if (onResult) onResult(reply->Result);
      });
}

void DataManager::SendPkt_ItemDecomposition(const std::vector<std::shared_ptr<cItemData>>& items, OnItemResult onResult) {
  std::vector<std::shared_ptr<NetPacket::sNetItemInfo_BaseT>> list;
  for (const auto& item : items) {
    if (!item) continue;
    auto e = std::make_shared<NetPacket::sNetItemInfo_BaseT>();
    e->ItemUid = item->Uid();
    e->ItemIdx = item->Index();
    // A snapshot of the full stack at send time. The reply handler compares it with the stack held
    // by then.
    e->SellCount = item->StackCount();
    list.push_back(std::move(e));
  }
  MyDebug::LogNet("SendPkt_ItemExtract");
  // list is used twice, by the packet and by the reply handler, so the handler takes a copy and
  // the send must not move it away.
  SendOrRefuse<C2S::sNetRecv_ItemExtractT>(
      [&](NetworkManager& nm, auto cb) { nm.SendItemExtract(list, std::move(cb)); },
      [list, onResult = std::move(onResult)](std::shared_ptr<C2S::sNetRecv_ItemExtractT> reply) {
        auto* self = DataManager::inst();
        if (reply->Result != eNetResultType::SUCCESS || !self) {
          MyDebug::LogErrorFormat("RecvPkt_ItemExtract ({0})", {EnumNameeNetResultType(reply->Result)});
          if (onResult) onResult(reply->Result);
          return;
        }
        MyDebug::LogNet(runtime::Format("RecvPkt_ItemExtract ({0})", {EnumNameeNetResultType(reply->Result)}));
        auto* bus = Bus();
        auto& bag = self->inventoryData();
        for (const uint64_t uid : reply->DelUidList.Items()) {
          std::shared_ptr<cItemData> held;
          if (bag.TryGetInvenItem(uid, held) && held) {
            // The stack can grow while the reply is on its way: if 3 were sent and 5 are held now,
            // 2 stay in the bag. This is done only for a request with one entry, since a longer
            // list is not matched to its uids here. Otherwise the item is removed whole.
            if (list.size() == 1 && list.front()->SellCount < held->StackCount()) {
              held->Apply(held->Index(), held->StackCount() - list.front()->SellCount);
            } else {
              bag.PullOutItem(uid, true);
              if (bus) bus->OnCallEvent(eEventType::INVENTORY_UPDATE);
            }
            continue;
          }
          // A uid that is not in the bag may be worn, and only the leader's equipment is searched.
          // Without a leader the uid is skipped.
          const auto leader = self->GetHaveCharacterData(self->LeaderUid());
          if (!leader) continue;
          for (const auto& [type, worn] : leader->EquipItemDatas()) {
            if (!worn || worn->Uid() != uid) continue;
            // The Destroy event goes out before the unequip, while the item is still in its slot.
            // The loop then stops at once, so it does not walk on over slots that have just been
            // changed.
            if (bus) bus->OnItemRefresh(worn, cItemRefresh::eType::Destroy);
            leader->UnEquipItem(type, true, true);
            leader->ShowChangedStatusValue();
            if (bus) bus->OnUserCharEquipDataUpdatEvent(leader->Uid());
            break;
          }
        }
        // Sent once after all the uids are handled, unlike INVENTORY_UPDATE, which goes out for
        // each item removed.
        if (bus) bus->OnCallEvent(eEventType::INVENTORY_DECOMPOSITION);
        if (auto* ui = self->_services.ui) {
          ui->CloseWindow("UIPopup_Decomposition");
          ui->OpenDecompositionReward(reply->ResultList.Items());
        }
        if (onResult) onResult(reply->Result);
      });
}

void DataManager::SendPkt_EquipList(uint64_t charUid, OnItemResult onResult) {
  if (charUid == 0) {
    if (onResult) onResult(eNetResultType::FAIL);
    return;
  }
  MyDebug::LogNet(runtime::Format("SendPkt_EquipList >> Send EquipList ({0}).", {charUid}));
  auto& nm = NetworkManager::inst();
  // This method sends directly and not through SendOrRefuse, so it tests the connection here and a
  // null reply in the handler.
  if (!nm.isConnectToGameServer()) {
    if (onResult) onResult(eNetResultType::FAIL);
    return;
  }
  nm.SendEquipList(charUid, [charUid, onResult = std::move(onResult)](std::shared_ptr<C2S::sNetRecv_EquipListT> reply) {
    auto* self = DataManager::inst();
    // The hero is looked up again when the reply arrives, because it may be gone by then. Only the
    // uid is captured.
    const auto hero = self ? self->GetHaveCharacterData(charUid) : nullptr;
    if (!reply || !hero) {
      MyDebug::LogErrorFormat("RecvPkt_EquipList : no hero {0}", {charUid});
      if (onResult) onResult(eNetResultType::FAIL);
      return;
    }
    int32_t count = 0;
    for (const auto& e : reply->List.Items())
      if (e) {
        hero->SetEquipItem(*e);
        ++count;
      }
    // Set even when the list is empty, so a hero who wears nothing still counts as loaded.
    hero->SetIsRecvEquipItemData(true);
    if (auto* bus = Bus()) bus->OnUserCharEquipDataUpdatEvent(charUid);
    MyDebug::LogNet(runtime::Format("RecvPkt_EquipList ({0}) : {1}", {charUid, count}));
    if (onResult) onResult(eNetResultType::SUCCESS);
  });
}

void DataManager::SendPkt_EquipChange(uint8_t swapCount, std::vector<std::shared_ptr<NetPacket::sNetEquipSwapInfoT>> swaps,
                                      EquipChangeMap equips, std::function<void()> onSuccess,
                                      std::function<void()> onFail) {
  // The send lambda moves swaps out, so it can run only once. The reply handler works from equips,
  // the caller's own map of hero to slots.
  SendOrRefuse<C2S::sNetRecv_EquipSwapT>(
      [&](NetworkManager& nm, auto cb) { nm.SendEquipSwap(swapCount, std::move(swaps), std::move(cb)); },
      [equips = std::move(equips), onSuccess = std::move(onSuccess),
       onFail = std::move(onFail)](std::shared_ptr<C2S::sNetRecv_EquipSwapT> reply) {
        auto* self = DataManager::inst();
        if (reply->Result != eNetResultType::SUCCESS || !self) {
          // The result code is appended as a number, so a code of 12 ends the message with "(12)".
          Utils::OpenMsg(TableManager::GetLocalizeString("ERRMSG_TRY_AGAIN") +
                         runtime::Format("({0})", {static_cast<int32_t>(reply->Result)}));
          if (onFail) onFail();
          return;
        }
        auto* zone = self->CurZoneWorld();
        for (const auto& [heroUid, slots] : equips) {
          const auto hero = self->GetHaveCharacterData(heroUid);
          if (!hero) continue;
          // The pawn is null when there is no zone or the hero has none in it. The equipment data
          // is still updated then and only the visuals are skipped.
          IStatePlayerPawn* pawn = zone ? zone->FindUserPawnFormCharUid(heroUid) : nullptr;
          for (const auto& [type, item] : slots) {
            hero->SetEquippedItem(type, item);
            if (!pawn) continue;
            if (type == eNetEquipType::WEAPON) pawn->CreateWeaponRefineEffect();
            // A null item means the slot was emptied, which is passed on as index 0.
            if (type == eNetEquipType::BACK) pawn->SetupBackCostume(item ? item->Index() : 0);
          }
          hero->RefreshBattlePower(true);
          if (auto* bus = Bus()) bus->OnUserCharEquipDataUpdatEvent(heroUid);
        }
        self->RefreshUserStatus();
        self->RefreshUserSpeedValue();
        // Must follow the hero loop, so that the party figure is refreshed after each hero's own
        // battle power.
        self->PartyData().RefreshUserBattlePower();
        if (onSuccess) onSuccess();
        Utils::OpenMsg("MSG_EQUIP_CHANGE");
        // The reply names nothing: read the server's equipment back.
        for (const auto& [heroUid, slots] : equips)
          if (self->GetHaveCharacterData(heroUid)) self->SendPkt_EquipList(heroUid);
      });
}

void DataManager::RecvPkt_ItemUseCharacterExp(const C2S::sNetRecv_ItemUseCharacterExpT& reply) {
  const auto hero = GetHaveCharacterData(reply.CharUid);
  if (!hero) {
    MyDebug::LogErrorFormat("RecvPkt_ItemUseCharacterExp : no hero {0}", {reply.CharUid});
    return;
  }
  // Applied before the event below, so listeners that read the hero see the new level and
  // experience.
  hero->ApplyLevel(reply.Level, reply.Exp);
  const auto slot = GetUserPawnData(reply.CharUid);
  // A hero without a pawn slot still raises the event, with pawn id 0.
  if (auto* bus = Bus()) bus->OnUserCharacterLvUpEvent(slot ? slot->PawnId() : 0, reply.CharUid, reply.Level);
}

void DataManager::SendPkt_AutoExtractOption(std::shared_ptr<NetPacket::sNetAutoExtractT> settings, OnItemResult onResult) {
  MyDebug::LogNet("SendPkt_AutoExtractOption");
  // Null settings are replaced by a default object, which is what gets sent and, on success,
  // stored.
  if (!settings) settings = std::make_shared<NetPacket::sNetAutoExtractT>();
  SendOrRefuse<C2S::sNetRecv_AutoExtractOptionT>(
      [&](NetworkManager& nm, auto cb) { nm.SendAutoExtractOption(settings, std::move(cb)); },
      [settings, onResult = std::move(onResult)](std::shared_ptr<C2S::sNetRecv_AutoExtractOptionT> reply) {
        auto* self = DataManager::inst();
        // The local copy changes only once the server accepts. settings is shared with the caller
        // and not cloned, so a change made to it before the reply would be stored too.
        if (reply->Result == eNetResultType::SUCCESS && self)
          self->inventoryData().SetAutoExtractData(settings->Options.ToVector(), settings->Active);
        if (onResult) onResult(reply->Result);
      });
}

void DataManager::SendPkt_CraftLimitInfo(std::function<void(bool)> onResult, NetworkManager* network) {
  // A caller may supply its own connection; null selects the shared one.
  NetworkManager& nm = network ? *network : NetworkManager::inst();
  if (!nm.isConnectToGameServer()) {
    if (onResult) onResult(false);
    return;
  }
  nm.SendCraftLimitInfo(FamilyUid(), [onResult = std::move(onResult)](std::shared_ptr<C2S::sNetRecv_CraftLimitInfoT> reply) {
    auto* self = DataManager::inst();
    if (reply && self) self->SetupRecvPkt_CraftLimitInfo(*reply);
    // The limits are stored before the callback runs, so it can read them. True means that a reply
    // was received and stored.
    if (onResult) onResult(reply && self);
    MyDebug::LogNet("RecvPkt_CraftLimitInfo (SUCCESS)");
  });
  MyDebug::LogNet("SendPkt_CraftLimitInfo");
}

void DataManager::SetupRecvPkt_CraftLimitInfo(const C2S::sNetRecv_CraftLimitInfoT& reply) {
  for (const auto& e : reply.CraftLimitInfo.Items()) {
    if (!e) continue;
    sCraftLimitData data;
    data._craftCount = e->CraftCount;
    // A time the calendar cannot hold is kept as the default.
    if (e->ResetTime >= 1) data._resetTime = UtcFromUnix(e->ResetTime, runtime::DateTime());
    // Replaces the entry for this craft. Crafts that the reply does not list keep what they had.
    _craftLimitItemDatas.Set(e->CraftIdx, data);
  }
}

namespace {
// MinValue marks an entry with no reset time, which never ends. The comparison is strict, so a
// period whose reset time equals now is still running, in step with the >= in RecordCrafts.
bool CraftPeriodEnded(const DataManager::sCraftLimitData& d, runtime::DateTime now) {
  return d._resetTime != runtime::DateTime::MinValue() && d._resetTime < now;
}
}  // namespace

void DataManager::RestartExpiredCraftLimits(runtime::DateTime now) {
  for (auto&& [idx, data] : _craftLimitItemDatas) {
    // Expired entries are reset in place and not erased, so the loop does not alter the map it
    // walks.
    if (CraftPeriodEnded(data, now)) data = sCraftLimitData{};
  }
}

void DataManager::RestartCraftLimitIfExpired(int64_t craftIdx, runtime::DateTime now,
                                              runtime::DateTime newResetTime) {
  auto* data = _craftLimitItemDatas.Find(craftIdx);
  // Starts a new period with a count of 0 and the given reset time. A craft without an entry, or
  // with a period still running, is left alone.
  if (data && CraftPeriodEnded(*data, now)) *data = sCraftLimitData{0, newResetTime};
}

void DataManager::RecordCrafts(int64_t craftIdx, int64_t crafts, runtime::DateTime now,
                               runtime::DateTime newResetTime) {
  const auto* data = _craftLimitItemDatas.Find(craftIdx);
  // With 3 crafts recorded and a reset at 12:00, adding 2 at 11:00 gives 5, while adding 2 at
  // 12:01 starts again at 2. A craft with no entry also starts from the new amount.
  const bool running = data && data->_resetTime >= now;
  const int64_t count = running ? runtime::WrapAdd(data->_craftCount, crafts) : crafts;
  // The new reset time is stored in both cases, so it replaces that of a running period too.
  _craftLimitItemDatas.Set(craftIdx, sCraftLimitData{count, newResetTime});
}

}  // namespace VORN
