// The trade screens' requests to the game server: docking, destinations,
// boarding, sailing, rewards, tickets, repairs and upgrades, each applied
// to the trade records on success and shown by its result's name on
// refusal.
#include <algorithm>
#include <string>

#include "engine/Any.h"
#include "framework/MyDebug.h"
#include "messages/c2s/TradeShip_records.h"
#include "messages/common/GuildRecords_records.h"
#include "messages/common/ItemRecords_records.h"
#include "messages/common/TradeShipRecords_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/RequestGlue.h"
#include "state/StateHelpers.h"
#include "state/cItemData.h"
#include "state/models/ModelServices.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cDestinationTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cTradeShipBasicTable.h"

namespace VORN {

using namespace statedetail;
namespace C2S = NetPacket::C2S;

namespace {

// The trade tab's ship view (UIEntry_GuildTrade::eCategoryChange::SHIP).
constexpr auto kTradeRequestShipCategory = static_cast<UIEntry_GuildTrade_eCategoryChange>(2);

// Sends the trade screens' requests and applies their replies to the ships, slots, tickets,
// rewards and inventory of the guild model. Requests about one ship go through TradeShipRequest,
// which holds the ship so that a second one cannot overlap; the success handler then either
// changes the records itself and releases the ship, or passes the hold on to RefreshHeldTradeShip.
// Requests not tied to one ship call SendOrRefuse directly and take no hold. Reply handlers look
// the model up again instead of capturing it, because it may be gone by the time they run.
cGuildData* TradeRequestsModel() {
  auto* dm = DataManager::inst();
  return dm ? &dm->GuildData() : nullptr;
}

void TradeRequestsShowShip(const cGuildData::TradeShipPtr& ship) {
  if (auto* bus = Bus()) bus->OnGuildTradeChangeCategory(kTradeRequestShipCategory, ship);
}

// A ship without a basic record gives an empty name, so callers need not check the record.
std::string TradeRequestsShipName(const cGuildData::cGuildTradeShip& ship) {
  return ship._shipBasicRecord ? TableManager::GetLocalizeString(ship._shipBasicRecord->SHIP_NAME) : std::string();
}

}  // namespace

void cGuildData::GuildTradeErrorMsg(eNetResultType result) {
  const char* name = EnumNameeNetResultType(result);
  // The result's name doubles as the message key. A value without a name falls back to its number,
  // so a result of 1234 would open the message "1234" and still tell which result came.
  const std::string key =
      (name && *name) ? std::string(name) : std::to_string(static_cast<std::underlying_type_t<eNetResultType>>(result));
  Utils::OpenMsg(key);
}

// A request about one ship: held while on the way; a refusal lets go and
// shows its result, a success goes to `onSuccess`, which lets go itself
// (directly or after the ship's refresh).
template <class Reply, class Send>
void cGuildData::TradeShipRequest(const TradeShipPtr& ship, const char* request, Send&& send,
                                  std::function<void(cGuildData&, Reply&)> onSuccess) {
  // The hold comes before anything is sent. It also refuses and logs a null ship, which is why the
  // line below and the success handlers can use the ship without a check.
  if (!HoldTradeShip(ship, request)) return;
  const uint64_t shipUid = ship->_uid;
  SendOrRefuse<Reply>(std::forward<Send>(send),
                      [shipUid, onSuccess = std::move(onSuccess)](std::shared_ptr<Reply> reply) {
                        auto* guild = TradeRequestsModel();
                        if (reply->Result != eNetResultType::SUCCESS) {
                          // A refusal has to let go here, since onSuccess will not run; otherwise
                          // the ship would take no further request.
                          if (guild) guild->ReleaseTradeShip(shipUid);
                          GuildTradeErrorMsg(reply->Result);
                          return;
                        }
                        // Nothing is released on this path. An onSuccess that neither calls
                        // ReleaseTradeShip nor hands over to RefreshHeldTradeShip leaves the ship
                        // blocked.
                        if (guild) onSuccess(*guild, *reply);
                      });
}

void cGuildData::SendPkt_DockingTradeShip(const TradeShipPtr& ship, const TradeSlotPtr& slot, TradeDone onDone) {
  if (!slot) {
    MyDebug::LogError("SendPkt_DockingTradeShip : no slot");
    return;
  }
  const int32_t slotNum = slot->_slotNum;
  // Runs before HoldTradeShip has turned a null ship away, so it must tolerate one; the 0 is never
  // sent.
  const uint64_t shipUid = ship ? ship->_uid : 0;
  TradeShipRequest<C2S::sNetRecv_DockingTradeShipT>(
      ship, "SendPkt_DockingTradeShip",
      [&](NetworkManager& nm, auto cb) { nm.SendDockingTradeShip(slotNum, shipUid, std::move(cb)); },
      [ship, slot, onDone = std::move(onDone)](cGuildData& guild, C2S::sNetRecv_DockingTradeShipT&) {
        // Docking is applied locally without asking for the ship again, so the state, the ship's
        // slot number and the slot's ship must all be set here to keep both directions in step.
        guild.ReleaseTradeShip(ship->_uid);
        ship->_state = eNetTradeShipStatusType::DOCK;
        ship->_slotIndex = slot->_slotNum;
        slot->_registShipData = ship;
        ModelServices::Windows().CloseWindow("UIPopup_GuildShip", false);
        if (onDone) onDone();
      });
}

void cGuildData::SendPkt_UnDockingTradeShip(const TradeShipPtr& ship, TradeDone onDone) {
  // Checked before TradeShipRequest, because the slot number is read from the ship on the next
  // line. A null ship is dropped here without a log.
  if (!ship) return;
  const int32_t slotNum = ship->_slotIndex;
  // The slot keeps the ship until the next load.
  TradeShipRequest<C2S::sNetRecv_UnDockingTradeShipT>(
      ship, "SendPkt_UnDockingTradeShip",
      [&](NetworkManager& nm, auto cb) { nm.SendUnDockingTradeShip(slotNum, std::move(cb)); },
      [ship, onDone = std::move(onDone)](cGuildData& guild, C2S::sNetRecv_UnDockingTradeShipT&) {
        // The hold is still on and passes to the refresh, which releases it when its answer comes;
        // onDone runs only after the ship's new data is applied.
        guild.RefreshHeldTradeShip(ship, onDone);
      });
}

void cGuildData::SendPkt_RegistGuildExpedition(const TradeShipPtr& ship,
                                               std::shared_ptr<tbl::cDestinationTable_Record> destination) {
  if (!ship || !destination) {
    MyDebug::LogError("SendPkt_RegistGuildExpedition : no ship or destination");
    return;
  }
  const int32_t slotNum = ship->_slotIndex;
  const auto destinationIdx = static_cast<uint64_t>(destination->DESTINATION_INDEX);
  TradeShipRequest<C2S::sNetRecv_RegistGuildExpeditionT>(
      ship, "SendPkt_RegistGuildExpedition",
      [&](NetworkManager& nm, auto cb) { nm.SendRegistGuildExpedition(slotNum, destinationIdx, std::move(cb)); },
      [ship, destination](cGuildData& guild, C2S::sNetRecv_RegistGuildExpeditionT&) {
        // The server's answer carries nothing that is used, so the new state and destination are
        // written from what was asked for.
        guild.ReleaseTradeShip(ship->_uid);
        ship->_state = eNetTradeShipStatusType::WAIT_BOARDING;
        ship->_destinationRecord = destination;
        const std::string shipName = TradeRequestsShipName(*ship);
        Utils::OpenMsg("UI_POPUP_GUILD_TRADE_PRODUCT_CHAT_READY", {runtime::FormatArg(shipName)});
        TradeRequestsShowShip(ship);
        // The popup above gets a key and its argument, while the chat gets the finished text with
        // the ship's name already in it.
        NetworkManager::inst().SendChatGuild(
            TableManager::GetLocalizeString("UI_POPUP_GUILD_TRADE_PRODUCT_CHAT_READY", {shipName}), {});
      });
}

void cGuildData::SendPkt_TradeShipBoarding(const TradeShipPtr& ship, std::vector<uint64_t> heroUids,
                                           std::shared_ptr<NetPacket::sNetTradePassengerInfoT> passenger,
                                           std::shared_ptr<cGuildTradeJoinMemberInfo> joinInfo) {
  if (!ship) return;
  // What is sent is the passenger record; heroUids and joinInfo are kept for the local update on
  // success. The caller must build all three from the same choice of heroes, as nothing here
  // compares them.
  const int32_t slotNum = ship->_slotIndex;
  TradeShipRequest<C2S::sNetRecv_TradeShipBoardingT>(
      ship, "SendPkt_TradeShipBoarding",
      [&](NetworkManager& nm, auto cb) { nm.SendTradeShipBoarding(slotNum, passenger, std::move(cb)); },
      [ship, heroUids = std::move(heroUids), joinInfo = std::move(joinInfo)](
          cGuildData& guild, C2S::sNetRecv_TradeShipBoardingT&) {
        guild.ReleaseTradeShip(ship->_uid);
        // Replaces the player's earlier heroes on this ship instead of adding to them.
        ship->_myChars = heroUids;
        if (auto* dm = DataManager::inst()) ship->_otherChars.Set(dm->FamilyUid(), joinInfo);
        ModelServices::Windows().CloseWindow("UIPopup_GuildTradeSelect", false);
        TradeRequestsShowShip(ship);
      });
}

void cGuildData::SendPkt_TradeShipSailing(const TradeShipPtr& ship) {
  if (!ship) return;
  // A leader or sub-leader of the loaded member list must be aboard.
  bool leaderAboard = false;
  // Matches the family uids aboard against the member list. If the list is not loaded, no match is
  // possible and sailing is refused, even with a leader aboard. With families 11 and 12 aboard and
  // 12 a sub-leader, the check passes.
  for (const auto& [familyUid, join] : ship->_otherChars)
    for (const auto& member : _membersData)
      if (member && member->UserUid == familyUid &&
          (member->Position == eNetGuildMemberPosition::SUBLEADER ||
           member->Position == eNetGuildMemberPosition::LEADER))
        leaderAboard = true;
  if (!leaderAboard) {
    Utils::OpenMsg("GUILD_TRADE_NEED_LEADER_CHARACTERS");
    return;
  }
  const int32_t slotNum = ship->_slotIndex;
  TradeShipRequest<C2S::sNetRecv_TradeShipSailingT>(
      ship, "SendPkt_TradeShipSailing",
      [&](NetworkManager& nm, auto cb) { nm.SendTradeShipSailing(slotNum, std::move(cb)); },
      [ship](cGuildData& guild, C2S::sNetRecv_TradeShipSailingT&) {
        // The ship view is shown from the refresh's callback, so that it draws the state after
        // sailing; if the refresh brings no usable answer, the view is not switched.
        guild.RefreshHeldTradeShip(ship, [ship] { TradeRequestsShowShip(ship); });
      });
}

void cGuildData::SendPkt_GuildTradeCompleteImmadiate(const TradeShipPtr& ship, TradeDone onDone) {
  if (!ship) return;
  const int32_t slotNum = ship->_slotIndex;
  TradeShipRequest<C2S::sNetRecv_InstantCompleteGuildTradeT>(
      ship, "SendPkt_GuildTradeCompleteImmadiate",
      [&](NetworkManager& nm, auto cb) { nm.SendInstantCompleteGuildTrade(slotNum, std::move(cb)); },
      [ship, onDone = std::move(onDone)](cGuildData& guild, C2S::sNetRecv_InstantCompleteGuildTradeT&) {
        guild.RefreshHeldTradeShip(ship, onDone);
      });
}

// Claims several slots at once, so no ship is held. Each reply entry names its own slot, through
// which the ship is found.
void cGuildData::SendPkt_RewardGuildTrade(std::vector<int32_t> slotNums, TradeDone onDone) {
  SendOrRefuse<C2S::sNetRecv_RewardGuildTradeT>(
      [&](NetworkManager& nm, auto cb) {
        // Moves the slot numbers out of the parameter, so this lambda can be run only once.
        nm.SendRewardGuildTrade(NetPacket::NetList<int32_t>(std::move(slotNums)), std::move(cb));
      },
      [onDone = std::move(onDone)](std::shared_ptr<C2S::sNetRecv_RewardGuildTradeT> reply) {
        auto* guild = TradeRequestsModel();
        if (!guild) return;
        // Emptied before the result is checked, so a refusal also leaves no rewards of an earlier
        // claim behind.
        guild->_tradeRewardList.clear();
        if (reply->Result != eNetResultType::SUCCESS) {
          GuildTradeErrorMsg(reply->Result);
          return;
        }
        if (!reply->RewardInfoList.IsNull()) {
          const uint64_t own = DataManager::inst() ? DataManager::inst()->FamilyUid() : 0;
          for (const auto& info : reply->RewardInfoList.Items()) {
            if (!info) continue;
            // The items are collected before the slot is looked up; a slot without a ship is
            // logged, but its rewards still appear in the popup.
            for (const auto& item : info->RewardItemList.Items())
              if (item) guild->_tradeRewardList.push_back(std::make_shared<cItemData>(item->ItemIdx, item->ItemCnt));
            const auto slot = guild->FindTradeSlot(info->SlotIdx);
            if (!slot || !slot->_registShipData) {
              MyDebug::LogError(runtime::Format("SendPkt_RewardGuildTrade : no ship in slot {0}", {info->SlotIdx}));
              continue;
            }
            // Takes the player off the ship. IsCheckReward looks for the own family in
            // _otherChars, so the slot stops offering a reward once this entry is gone.
            slot->_registShipData->_otherChars.Remove(own);
            slot->_registShipData->_myChars.clear();
          }
          // The window gets its own copy of the list, because the member is cleared by the next
          // claim.
          ModelServices::Windows().OpenWindow(
              "UIPopup_Toast_Rewad_Mini",
              engine::AnyList{engine::Any(TableManager::GetLocalizeString("GUILD_TRADE_REWARD_CONTENTS")),
                              engine::Any(std::vector<std::shared_ptr<cItemData>>(guild->_tradeRewardList))});
        }
        if (onDone) onDone();
      });
}

void cGuildData::ApplyTradeTickets(const NetPacket::sNetGuildTradeTicketInfoT* tickets) {
  // A reply without ticket info keeps the former counts. Otherwise both are overwritten with the
  // server's totals, not added to.
  if (!tickets) return;
  _tradeCount = tickets->TicketCount;
  _payTradeCount = tickets->UsePayTicketCount;
}

void cGuildData::SendPkt_GuildTradeTicketInfo(TradeDone onDone) {
  SendOrRefuse<C2S::sNetRecv_GuildTradeTicketInfoT>(
      [&](NetworkManager& nm, auto cb) { nm.SendGuildTradeTicketInfo(std::move(cb)); },
      [onDone = std::move(onDone)](std::shared_ptr<C2S::sNetRecv_GuildTradeTicketInfoT> reply) {
        if (reply->Result != eNetResultType::SUCCESS) {
          GuildTradeErrorMsg(reply->Result);
          return;
        }
        if (auto* guild = TradeRequestsModel()) guild->ApplyTradeTickets(reply->Info.get());
        if (onDone) onDone();
      });
}

void cGuildData::SendPkt_GuildTradeTicketCharge(TradeDone onDone) {
  SendOrRefuse<C2S::sNetRecv_GuildTradeTicketChargeT>(
      [&](NetworkManager& nm, auto cb) { nm.SendGuildTradeTicketCharge(std::move(cb)); },
      [onDone = std::move(onDone)](std::shared_ptr<C2S::sNetRecv_GuildTradeTicketChargeT> reply) {
        if (reply->Result != eNetResultType::SUCCESS) {
          GuildTradeErrorMsg(reply->Result);
          return;
        }
        // The charge reply carries the counts after the charge, so no second ticket request is
        // needed.
        if (auto* guild = TradeRequestsModel()) guild->ApplyTradeTickets(reply->Info.get());
        if (onDone) onDone();
      });
}

void cGuildData::SendPkt_GuildTradeShipRepair(const TradeShipPtr& ship, int64_t itemIndex, int64_t itemCount,
                                              int32_t expectRepairValue, TradeDone onDone) {
  if (!ship) return;
  // A ship at full durability is refused before any hold or request: 500 of 500 stops here, 499
  // goes on. Without a basic record the maximum is unknown and the check is passed over.
  if (ship->_shipBasicRecord && ship->_durability >= ship->_shipBasicRecord->DURABILITY_VALUE) {
    Utils::OpenMsg("UI_GUILD_TRADE_SHIP_DURABILITY_REFIT_NOT_USE");
    return;
  }
  const int32_t slotNum = ship->_slotIndex;
  auto kit = std::make_shared<NetPacket::sNetItemIdxCntT>();
  kit->ItemIdx = itemIndex;
  kit->ItemCnt = itemCount;
  TradeShipRequest<C2S::sNetRecv_RepairGuildTradeShipT>(
      ship, "SendPkt_GuildTradeShipRepair",
      [&](NetworkManager& nm, auto cb) { nm.SendRepairGuildTradeShip(slotNum, kit, expectRepairValue, std::move(cb)); },
      [ship, onDone = std::move(onDone)](cGuildData& guild, C2S::sNetRecv_RepairGuildTradeShipT&) {
        // The repair used up kits, so the storage is read again and an open kit list redrawn. This
        // runs beside the ship's refresh, and neither waits for the other.
        guild.ReloadTradeInventory(true);
        guild.RefreshHeldTradeShip(ship, onDone);
      });
}

void cGuildData::SendPkt_GuildTradeShipUpdate(const TradeShipPtr& ship, TradeDone onDone) {
  if (!ship) return;
  const uint64_t shipUid = ship->_uid;
  TradeShipRequest<C2S::sNetRecv_UpgradeGuildTradeShipT>(
      ship, "SendPkt_GuildTradeShipUpdate",
      [&](NetworkManager& nm, auto cb) { nm.SendUpgradeGuildTradeShip(shipUid, std::move(cb)); },
      [ship, onDone = std::move(onDone)](cGuildData& guild, C2S::sNetRecv_UpgradeGuildTradeShipT&) {
        // Comes without the kit list, which matters to repairs alone.
        guild.ReloadTradeInventory(false);
        // The name of the grade the ship had before the upgrade.
        Utils::OpenMsg("UI_POPUP_GUILD_TRADE_GRADE_UP_CLEAR", {runtime::FormatArg(TradeRequestsShipName(*ship))});
        // The refresh brings the new grade and with it the new basic record; the message above has
        // to be built before that.
        guild.RefreshHeldTradeShip(ship, onDone);
      });
}

void cGuildData::SendPkt_GuildDestinationChanceInfo(TradeDone onDone) {
  SendOrRefuse<C2S::sNetRecv_GuildDestinationLimitInfoT>(
      [&](NetworkManager& nm, auto cb) { nm.SendGuildDestinationLimitInfo(std::move(cb)); },
      [onDone = std::move(onDone)](std::shared_ptr<C2S::sNetRecv_GuildDestinationLimitInfoT> reply) {
        if (reply->Result != eNetResultType::SUCCESS) {
          GuildTradeErrorMsg(reply->Result);
          return;
        }
        auto* guild = TradeRequestsModel();
        if (!guild) return;
        // Cleared only once a successful reply is in hand, so a refusal keeps the old chances. A
        // destination the server leaves out has no entry afterwards.
        guild->_guildDestinationLimitChance.Clear();
        for (const std::shared_ptr<NetPacket::sNetGuildDestinationLimitInfoT>& limit : reply->List.Items())
          if (limit) guild->_guildDestinationLimitChance.Set(limit->DestinationIdx, limit->RemainCount);
        if (onDone) onDone();
      });
}

void cGuildData::ApplyInventoryList(const NetPacket::NetList<std::shared_ptr<NetPacket::sNetApiGuildItemInfoT>>& list) {
  // The reply is the whole storage, so items that are gone must vanish; entries are keyed by item
  // uid, and two stacks of one item stay apart.
  _inventoryDatas.Clear();
  for (const auto& item : list.Items())
    if (item) _inventoryDatas.Set(item->ItemUid, sItemData{item->ItemIdx, static_cast<int32_t>(item->ItemCnt)});
}

void cGuildData::ReloadTradeInventory(bool listRepairKits) {
  // One handler serves both ways of loading and captures just the flag, as it may run after this
  // call has returned.
  const auto apply = [listRepairKits](const IModelWindows::GuildStorageList* list) {
    auto* guild = TradeRequestsModel();
    if (!guild) return;
    // A null list keeps the inventory as it was, but the kit list below is still rebuilt from it.
    if (list) guild->ApplyInventoryList(*list);
    auto& windows = ModelServices::Windows();
    if (!listRepairKits || !windows.HasOpenWindow("UIPopup_Common_UISlot")) return;
    // The repair kits left, for the open kit list.
    std::vector<std::shared_ptr<cItemData>> kits;
    for (const auto& [uid, item] : guild->_inventoryDatas) {
      const auto record = detail::Row(TableManager::itemBasicTable(), cItemBasicTable::Key(item.index));
      if (record && (record->ITEM_TYPE_02 == eNetItemSubType::TRADE_SHIP_REFIT ||
                     record->ITEM_TYPE_02 == eNetItemSubType::TRADE_SHIP_REFIT_RATE))
        kits.push_back(std::make_shared<cItemData>(uid, item.index, item.count));
    }
    // Passed on even when empty, so that the open list loses the last kit once it is used up.
    windows.RefeshCommonUISlot(kits);
  };
  // The lobby's gate takes the request when the lobby is open.
  if (ModelServices::Windows().RefreshGuildStorage(apply)) return;
  NetworkManager::inst().SendHttp_GuildInventoryList(
      _uid, [apply](const IModelWindows::GuildStorageList& list) { apply(&list); });
}

}  // namespace VORN
