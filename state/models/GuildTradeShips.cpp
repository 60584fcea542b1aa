// The guild's trade records and their loading from the web API: ships,
// docks, destinations with the day's conditions, passengers, and the
// answers the trade screens compute from them.
#include <algorithm>
#include <cmath>

#include "framework/MyDebug.h"
#include "messages/c2wb/TradeShip_records.h"
#include "messages/common/GuildRecords_records.h"
#include "messages/common/TradeShipRecords_records.h"
#include "net/http/NetHttpClient.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/DateTime.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "rx/MainThreadScheduler.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cItemData.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cDestinationTable.h"
#include "tables/gen/cGuildDockSlotTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cTradeShipBasicTable.h"

namespace VORN {

namespace C2WB = NetPacket::C2WB;
using PPResult = NetPacket::BaseHttpClient::PPResult;

namespace {

// Loads the guild's trade records from the web API and answers the trade screens' questions about
// them. A load builds the slots from the dock table and then runs a chain in which each reply
// starts the next request: ships, docks, destinations, passengers. The order matters because the
// later replies find their ships in the list the first one built. The condition list runs beside
// the chain, and the load number settles which conditions stand. Single-ship refreshes share the
// in-flight list with the game server requests, so one ship has one such request at a time.
cGuildData* TradeShipsModel() {
  auto* dm = DataManager::inst();
  return dm ? &dm->GuildData() : nullptr;
}

uint64_t TradeShipsFamilyUid() {
  auto* dm = DataManager::inst();
  return dm ? dm->FamilyUid() : 0;
}

// The key has two parts, the ship's index and its grade, so an upgraded ship resolves to a
// different record.
std::shared_ptr<tbl::cTradeShipBasicTable_Record> TradeShipRecord(int64_t shipIndex, int64_t shipKey) {
  return detail::Row(TableManager::tradeShipBasicTable(), cTradeShipBasicTable::Key(shipIndex, shipKey));
}

std::shared_ptr<tbl::cDestinationTable_Record> TradeDestinationRecord(int64_t destinationIdx) {
  return detail::Row(TableManager::destinationTable(), cDestinationTable::Key(destinationIdx));
}

// The ship's completion item: the first function row that gives this ship.
std::shared_ptr<tbl::cItemFunctionTable_Record> TradeShipCompletionItem(int64_t shipIndex) {
  std::shared_ptr<tbl::cItemFunctionTable_Record> found;
  detail::ForEachRow(TableManager::itemFunctionTable(), [&](const auto& row) {
    // ForEachRow goes on after a hit, so the test on found is what keeps the first match from
    // being overwritten.
    if (!found && row && row->ITEM_FUNCTION_TYPE == eNetItemFunctionType::GIVE_TRADE_SHIP_COMPLETION &&
        row->ITEM_FUNCTION_VALUE_01 == shipIndex)
      found = row;
  });
  return found;
}

// Durability one repair item restores: a share of the maximum for the rate
// kits (single precision, as the server reckons it), a fixed amount for
// the others; nothing for items that are no repair kit.
int32_t TradeShipRepairPerItem(const tbl::cItemBasicTable_Record& item, int64_t maxDurability, int64_t count) {
  switch (item.ITEM_TYPE_02) {
    case eNetItemSubType::TRADE_SHIP_REFIT_RATE: {
      // With a maximum of 1000, a value of 5 and 3 kits: 1000 * 0.01 * 5 * 3 = 150. A fixed kit
      // with value 40 would give 40 * 3 = 120, whatever the maximum.
      const float amount =
          static_cast<float>(maxDurability) * 0.01f * static_cast<float>(item.VARIABLE_VALUE) * static_cast<float>(count);
      return runtime::FloatToInt32(amount);
    }
    case eNetItemSubType::TRADE_SHIP_REFIT:
      return runtime::WrapMul(static_cast<int32_t>(item.VARIABLE_VALUE), static_cast<int32_t>(count));
    default: return 0;
  }
}

}  // namespace

// --- Records -----------------------------------------------------------------------

void cGuildData_cGuildTradeShip::Apply(const NetPacket::sNetTradeShipInfoT& info) {
  _uid = info.TradeShipUid;
  _grade = info.TradeShipKey;
  _state = info.Status;
  _durability = info.Durability;
  _safeTradeCount = info.SafeTradeCount;
  _totalTradeCount = info.TotalTradeCount;
  // An unknown index and grade keep the former record, so the ship does not lose its name and
  // maximum durability. The slot, voyage times and destination are not part of this answer and
  // stay as they are.
  if (auto record = TradeShipRecord(info.TradeShipIndex, info.TradeShipKey)) _shipBasicRecord = std::move(record);
}

void cGuildData_cGuildTradeShip::Apply(const NetPacket::sNetGuildExpeditionInfoT& info) {
  _slotIndex = info.SlotIdx;
  _uid = info.TradeShipUid;
  _waitTime = static_cast<double>(info.StartTime);
  _endTime = static_cast<double>(info.EndTime);
  _destinationRecord = TradeDestinationRecord(info.DestinationIdx);
}

bool cGuildData_cGuildTradeSlot::IsCheckReward() const {
  // Three things must hold: a ship in the slot, its voyage complete, and the player's family among
  // those aboard. A member who did not take part sees no reward.
  return _registShipData && _registShipData->_state == eNetTradeShipStatusType::COMPLETE &&
         _registShipData->_otherChars.ContainsKey(TradeShipsFamilyUid());
}

// --- Look-ups and the one-request-per-ship hold --------------------------------------

cGuildData::TradeShipPtr cGuildData::FindTradeShip(uint64_t shipUid) const {
  for (const auto& ship : _haveShipList)
    if (ship && ship->_uid == shipUid) return ship;
  return nullptr;
}

cGuildData::TradeSlotPtr cGuildData::FindTradeSlot(int32_t slotNum) const {
  for (const auto& slot : _tradeShipSlotList)
    if (slot && slot->_slotNum == slotNum) return slot;
  return nullptr;
}

bool cGuildData::HoldTradeShip(const TradeShipPtr& ship, const char* request) {
  if (!ship) {
    MyDebug::LogError(std::string(request) + " : no ship");
    return false;
  }
  // Two requests on one ship could apply their answers in the wrong order, so the second is
  // refused and logged, not queued.
  if (std::find(_tradeShipsInFlight.begin(), _tradeShipsInFlight.end(), ship->_uid) != _tradeShipsInFlight.end()) {
    MyDebug::LogError(runtime::Format("{0} : ship {1} has a request on the way", {std::string(request), ship->_uid}));
    return false;
  }
  // From here on each way a request can end must call ReleaseTradeShip, or the ship stays blocked
  // until ClearTradeData.
  _tradeShipsInFlight.push_back(ship->_uid);
  return true;
}

// Releasing a ship that is not held does nothing, so a late answer after ClearTradeData does no
// harm to the list.
void cGuildData::ReleaseTradeShip(uint64_t shipUid) { std::erase(_tradeShipsInFlight, shipUid); }

// --- Loading -----------------------------------------------------------------------

void cGuildData::SetGuildTradeData(TradeDone onDone) {
  // Slots come from the table and not from the server, so all docks exist, empty, before the first
  // reply arrives.
  _tradeShipSlotList.clear();
  _haveShipList.clear();
  detail::ForEachRow(TableManager::guildDockSlotTable(), [this](const auto& row) {
    if (!row) return;
    auto slot = std::make_shared<cGuildTradeSlot>();
    slot->_slotNum = static_cast<int32_t>(row->GUILD_DOCK_SLOT_INDEX);
    slot->_dockSlotData = row;
    _tradeShipSlotList.push_back(std::move(slot));
  });
  // Gives this load its own number. Replies that carry an older one no longer touch the conditions
  // set aside for it.
  ++_tradeLoad;
  _tradeLoadDestinationConditions.Clear();
  // The web client puts its own token into the request.
  C2WB::sNetSend_TradeShipListT send;
  send.GuildUid = _uid;
  RefreshTradeConditions();
  SendPkt_TradeShipList(send, std::move(onDone));
}

void cGuildData::SendPkt_TradeShipList(const C2WB::sNetSend_TradeShipListT& send, TradeDone onDone) {
  NetworkManager::inst().Http().SendTradeShipList(send, [onDone = std::move(onDone)](const PPResult& result) {
    auto* guild = TradeShipsModel();
    const auto reply = result.Get<C2WB::sNetRecv_TradeShipListT>();
    // Without a usable reply the chain ends here and onDone is not called; the later steps of the
    // chain do the same.
    if (!guild || !reply) return;
    // Cleared a second time because two loads can overlap; otherwise the second reply would add
    // each ship again.
    guild->_haveShipList.clear();
    for (const auto& info : reply->List.Items()) {
      if (!info) continue;
      auto record = TradeShipRecord(info->TradeShipIndex, info->TradeShipKey);
      auto completion = TradeShipCompletionItem(info->TradeShipIndex);
      // A ship needs both its basic record and its completion item. One that lacks either is left
      // out, and the dock, destination and passenger replies will then log it as unknown.
      if (!record || !completion) {
        MyDebug::LogError(runtime::Format("SendPkt_TradeShipList : unknown ship {0} ({1}, {2})",
                                          {info->TradeShipUid, info->TradeShipIndex, info->TradeShipKey}));
        continue;
      }
      auto ship = std::make_shared<cGuildTradeShip>();
      ship->_uid = info->TradeShipUid;
      ship->_durability = info->Durability;
      ship->_shipBasicRecord = std::move(record);
      ship->_itemIndex = completion->ITEM_INDEX;
      ship->_state = info->Status;
      ship->_grade = info->TradeShipKey;
      guild->_haveShipList.push_back(std::move(ship));
    }
    // Docks wait for the ship list, since they refer to ships by uid. The condition list on the
    // next line needs no ships and starts at once.
    guild->SendPkt_GuildDockList(onDone);
    guild->SendPkt_GuildExpeiditionConditionList(guild->_tradeLoad);
  });
}

void cGuildData::SendPkt_GuildDockList(TradeDone onDone) {
  NetworkManager::inst().Http().SendGuildDockList(_uid, [onDone = std::move(onDone)](const PPResult& result) {
    auto* guild = TradeShipsModel();
    const auto reply = result.Get<C2WB::sNetRecv_GuildDockListT>();
    if (!guild || !reply) return;
    for (const auto& dock : reply->List.Items()) {
      if (!dock) continue;
      const auto slot = guild->FindTradeSlot(dock->SlotIdx);
      const auto ship = guild->FindTradeShip(dock->TradeShipUid);
      if (!slot || !ship) {
        MyDebug::LogError(runtime::Format("SendPkt_GuildDockList : unknown slot {0} or ship {1}",
                                          {dock->SlotIdx, dock->TradeShipUid}));
        continue;
      }
      // Links both ways: the slot shows the ship, and the ship knows the slot number that the game
      // server requests send.
      slot->_registShipData = ship;
      ship->_slotIndex = slot->_slotNum;
    }
    guild->SendPkt_GuildDestinationList(onDone);
  });
}

void cGuildData::SendPkt_GuildDestinationList(TradeDone onDone) {
  // Taken when the request leaves, so that the reply can tell whether another load or a clear came
  // in between.
  const uint32_t load = _tradeLoad;
  NetworkManager::inst().Http().SendGuildDestinationList(
      _uid, [onDone = std::move(onDone), load](const PPResult& result) {
        auto* guild = TradeShipsModel();
        const auto reply = result.Get<C2WB::sNetRecv_GuildDestinationListT>();
        if (!guild || !reply) return;
        for (const auto& info : reply->List.Items()) {
          if (!info) continue;
          const auto ship = guild->FindTradeShip(info->TradeShipUid);
          if (!ship) {
            MyDebug::LogError(runtime::Format("SendPkt_GuildDestinationList : unknown ship {0}", {info->TradeShipUid}));
            continue;
          }
          ship->_slotIndex = info->SlotIdx;
          ship->_waitTime = static_cast<double>(info->StartTime);
          ship->_endTime = static_cast<double>(info->EndTime);
          if (auto destination = TradeDestinationRecord(info->DestinationIdx))
            ship->_destinationRecord = std::move(destination);
          const auto& conditions = info->ConditionList.Items();
          // Replaces the destination's list with the one the voyage carries.
          guild->_guildTradeConditions.Set(info->DestinationIdx, std::vector<int64_t>(conditions.begin(), conditions.end()));
          // A second copy is set aside because the condition list's reply clears
          // _guildTradeConditions and may come later; it puts these entries back. A reply of an
          // older load must not add to the copy.
          if (load == guild->_tradeLoad)
            guild->_tradeLoadDestinationConditions.Set(info->DestinationIdx,
                                                       std::vector<int64_t>(conditions.begin(), conditions.end()));
        }
        guild->SendPkt_GuildBoardingPassengetList(onDone);
      });
}

void cGuildData::SendPkt_GuildBoardingPassengetList(TradeDone onDone) {
  NetworkManager::inst().Http().SendGuildBoardingPassengerList(
      _uid, [onDone = std::move(onDone)](const PPResult& result) {
        auto* guild = TradeShipsModel();
        const auto reply = result.Get<C2WB::sNetRecv_GuildBoardingPassengerListT>();
        if (!guild || !reply) return;
        for (const auto& entry : reply->List.Items()) {
          if (!entry) continue;
          if (const auto ship = guild->FindTradeShip(entry->TradeShipUid))
            guild->ApplyTradePassengers(*ship, entry->List.Items());
          else
            MyDebug::LogError(runtime::Format("SendPkt_GuildBoardingPassengetList : unknown ship {0}", {entry->TradeShipUid}));
        }
        // The end of the loading chain: ships, docks, destinations and passengers are in place
        // when onDone runs.
        if (onDone) onDone();
      });
}

void cGuildData::ApplyTradePassengers(cGuildTradeShip& ship,
                                      std::span<const std::shared_ptr<NetPacket::sNetTradePassengerInfoT>> list) {
  // The list is the full set aboard, so both records start empty; a family no longer listed is
  // thereby off the ship.
  ship._otherChars.Clear();
  ship._myChars.clear();
  auto* dm = DataManager::inst();
  const uint64_t own = TradeShipsFamilyUid();
  for (const auto& passenger : list) {
    if (!passenger) continue;
    const auto member = std::find_if(_membersData.begin(), _membersData.end(),
                                     [&](const auto& m) { return m && m->UserUid == passenger->UserUid; });
    // The name and level come from the loaded member list, so a passenger missing from it is left
    // out. The member list has to be loaded before the passengers are, or the ship looks empty.
    if (member == _membersData.end()) continue;
    auto join = std::make_shared<cGuildTradeJoinMemberInfo>();
    join->_name = (*member)->FamilyName.value_or("");
    join->_level = (*member)->FamilyLevel;
    join->_charList.assign(passenger->CharIdxList.Items().begin(), passenger->CharIdxList.Items().end());
    ship._otherChars.Set(passenger->UserUid, std::move(join));
    // Other families need just the join entry; the own family's heroes are also resolved for
    // _myChars.
    if (passenger->UserUid != own || !dm) continue;
    for (const int64_t heroIndex : passenger->CharIdxList.Items()) {
      // The server lists heroes by table index, while _myChars holds uids, so each is looked up
      // among the player's characters; one that is not found is dropped.
      std::shared_ptr<cCharacterData> hero;
      if (dm->TryGetCharacterData(heroIndex, hero) && hero) ship._myChars.push_back(hero->Uid());
    }
  }
}

void cGuildData::SendPkt_GuildExpeiditionConditionList(uint32_t load) {
  NetworkManager::inst().Http().SendGuildExpeditionConditionList([load](const PPResult& result) {
    auto* guild = TradeShipsModel();
    const auto reply = result.Get<C2WB::sNetRecv_GuildExpeditionConditionListT>();
    if (!guild || !reply) return;
    guild->_guildTradeConditions.Clear();
    for (const auto& entry : reply->List.Items()) {
      if (!entry) continue;
      // Each entry carries one condition, so entries of one destination are gathered. (7, 3), (9,
      // 1), (7, 5) give 7 the list {3, 5} and 9 the list {1}.
      if (auto* list = guild->_guildTradeConditions.Find(entry->DestinationIdx))
        list->push_back(entry->ConditionTypeIdx);
      else
        guild->_guildTradeConditions.Set(entry->DestinationIdx, std::vector<int64_t>{entry->ConditionTypeIdx});
    }
    // Within one load the destination list comes after this list, whatever
    // the order the two replies took.
    if (load != 0 && load == guild->_tradeLoad)
      for (const auto& [destination, conditions] : guild->_tradeLoadDestinationConditions)
        guild->_guildTradeConditions.Set(destination, conditions);
  });
}

// --- Single-ship refreshes -------------------------------------------------------------

void cGuildData::SendPkt_GuildTradeShipInfo(const TradeShipPtr& ship, TradeDone onDone) {
  if (!HoldTradeShip(ship, "SendPkt_GuildTradeShipInfo")) return;
  RefreshHeldTradeShip(ship, std::move(onDone));
}

void cGuildData::RefreshHeldTradeShip(TradeShipPtr ship, TradeDone then) {
  // The caller must already hold the ship; this method does not take the hold, it only ends it.
  const uint64_t shipUid = ship->_uid;
  NetworkManager::inst().Http().SendTradeShipInfo(
      _uid, shipUid,
      [ship, then = std::move(then)](const PPResult& result) {
        auto* guild = TradeShipsModel();
        // Released before the reply is checked, so an unusable answer does not block the ship, and
        // before the callback, so that the callback can start the ship's next request.
        if (guild) guild->ReleaseTradeShip(ship->_uid);
        const auto reply = result.Get<C2WB::sNetRecv_TradeShipInfoT>();
        if (!reply || !reply->Info) return;
        ship->Apply(*reply->Info);
        if (then) then();
      },
      [shipUid](const PPResult&) {
        // The failure path releases the ship too, but does not call the callback.
        if (auto* guild = TradeShipsModel()) guild->ReleaseTradeShip(shipUid);
      });
}

void cGuildData::SendPkt_GuildDestinationInfo(const TradeShipPtr& ship, TradeDone onDone) {
  if (!HoldTradeShip(ship, "SendPkt_GuildDestinationInfo")) return;
  const uint64_t shipUid = ship->_uid;
  NetworkManager::inst().Http().SendGuildDestinationInfo(
      _uid, shipUid,
      [ship, onDone = std::move(onDone)](const PPResult& result) {
        auto* guild = TradeShipsModel();
        if (!guild) return;
        guild->ReleaseTradeShip(ship->_uid);
        const auto reply = result.Get<C2WB::sNetRecv_GuildDestinationInfoT>();
        if (!reply || !reply->Info) return;
        ship->Apply(*reply->Info);
        const auto& conditions = reply->Info->ConditionList.Items();
        // Changes the conditions of this one destination; those of the others stay.
        guild->_guildTradeConditions.Set(reply->Info->DestinationIdx,
                                         std::vector<int64_t>(conditions.begin(), conditions.end()));
        if (onDone) onDone();
      },
      [shipUid](const PPResult&) {
        if (auto* guild = TradeShipsModel()) guild->ReleaseTradeShip(shipUid);
      });
}

// Only reads who is aboard: it goes beside the ship's other request (the
// ship view asks for the voyage and the passengers at once).
void cGuildData::SendPkt_GuildBoardingPassengerInfo(const TradeShipPtr& ship, TradeDone onDone) {
  if (!ship) {
    MyDebug::LogError("SendPkt_GuildBoardingPassengerInfo : no ship");
    return;
  }
  NetworkManager::inst().Http().SendGuildBoardingPassengerInfo(
      _uid, ship->_uid, [ship, onDone = std::move(onDone)](const PPResult& result) {
        auto* guild = TradeShipsModel();
        const auto reply = result.Get<C2WB::sNetRecv_GuildBoardingPassengerInfoT>();
        if (!guild || !reply) return;
        guild->ApplyTradePassengers(*ship, reply->List.Items());
        if (onDone) onDone();
      });
}

void cGuildData::SendPkt_GuildDockInfo(const TradeShipPtr& ship) {
  if (!HoldTradeShip(ship, "SendPkt_GuildDockInfo")) return;
  const uint64_t shipUid = ship->_uid;
  NetworkManager::inst().Http().SendGuildDockInfo(
      _uid, ship->_slotIndex,
      [shipUid](const PPResult& result) {
        auto* guild = TradeShipsModel();
        if (!guild) return;
        guild->ReleaseTradeShip(shipUid);
        const auto reply = result.Get<C2WB::sNetRecv_GuildDockInfoT>();
        if (!reply || !reply->Info) return;
        if (const auto docked = guild->FindTradeShip(reply->Info->TradeShipUid))
          docked->_slotIndex = reply->Info->SlotIdx;
        else
          MyDebug::LogError(runtime::Format("SendPkt_GuildDockInfo : unknown ship {0}", {reply->Info->TradeShipUid}));
      },
      [shipUid](const PPResult&) {
        if (auto* guild = TradeShipsModel()) guild->ReleaseTradeShip(shipUid);
      });
}

// --- Daily conditions ------------------------------------------------------------------

void cGuildData::RefreshTradeConditions() {
  // Cancelled before the position check, so a member who is no longer leader or sub-leader also
  // loses the timer of an earlier load.
  _guildTradeConditionDispose.Dispose();
  _guildTradeConditionDispose = {};
  if (_positionType != eNetGuildMemberPosition::LEADER && _positionType != eNetGuildMemberPosition::SUBLEADER) return;
  const runtime::DateTime next = Utils::SetResetTime(ePeriodType::DAILY, 0);
  // Seconds until the next daily reset plus a fixed delay, so that the request leaves after the
  // reset and not on it. With the reset 3600 seconds away, the wait is 3600 plus that delay.
  const double wait = (next - runtime::DateTime::UtcNow()).TotalSeconds() + kTradeConditionDelaySeconds;
  // Fires once; the next load arms it again.
  _guildTradeConditionDispose = rx::MainThreadScheduler::Instance().Schedule(
      static_cast<float>(std::max(wait, 0.0)), rx::TimeKind::Unscaled, [] {
        auto* guild = TradeShipsModel();
        if (!guild) return;
        guild->_guildTradeConditionDispose = {};
        // Passes no load number, as this refresh belongs to no load.
        guild->SendPkt_GuildExpeiditionConditionList();
      });
}

void cGuildData::ClearTradeData() {
  _tradeShipSlotList.clear();
  _haveShipList.clear();
  _guildTradeConditions.Clear();
  _tradeRewardList.clear();
  _tradeShipsInFlight.clear();
  _tradeLoadDestinationConditions.Clear();
  // Moves the number on so that a destination reply still on its way cannot fill the copy that was
  // just cleared.
  ++_tradeLoad;
  _guildTradeConditionDispose.Dispose();
  _guildTradeConditionDispose = {};
}

// --- Queries -----------------------------------------------------------------------------

bool cGuildData::IsBoardingTradeChar(uint64_t heroUid, const TradeShipPtr& except) const {
  const auto aboard = [heroUid](const cGuildTradeShip& ship) {
    return std::find(ship._myChars.begin(), ship._myChars.end(), heroUid) != ship._myChars.end();
  };
  // A hero aboard the excepted ship counts as free, whatever the other ships hold. This lets a
  // screen that edits one ship still offer the heroes already on it.
  if (except && aboard(*except)) return false;
  return std::any_of(_haveShipList.begin(), _haveShipList.end(), [&](const auto& s) { return s && aboard(*s); });
}

bool cGuildData::IsBoardingTradeChar(int64_t heroIndex) const {
  auto* dm = DataManager::inst();
  if (!dm) return false;
  for (const auto& ship : _haveShipList) {
    if (!ship) continue;
    // _myChars holds uids, so each is turned into its character to compare table indices; a uid
    // without a character is passed over.
    for (const uint64_t heroUid : ship->_myChars)
      if (const auto* hero = dm->HaveCharacterDatas().Find(heroUid); hero && *hero && (*hero)->TableIndex() == heroIndex)
        return true;
  }
  return false;
}

int32_t cGuildData::GetTradeShipRePairExpectValue(const TradeShipPtr& ship, int64_t itemIndex, int64_t count) const {
  if (!ship || !ship->_shipBasicRecord) return 0;
  const auto item = detail::Row(TableManager::itemBasicTable(), cItemBasicTable::Key(itemIndex));
  if (!item) return 0;
  const int64_t maxDurability = ship->_shipBasicRecord->DURABILITY_VALUE;
  const int32_t amount = TradeShipRepairPerItem(*item, maxDurability, count);
  const int64_t missing = runtime::WrapSub(maxDurability, ship->_durability);
  // Caps the repair at what is missing: kits worth 150 on a ship at 920 of 1000 give 80, and on a
  // ship at 700 the full 150.
  return amount > missing ? static_cast<int32_t>(missing) : amount;
}

int32_t cGuildData::GetTradeShipUseRepairKitMaxCount(const TradeShipPtr& ship, const cItemData& kit) const {
  if (!ship || !ship->_shipBasicRecord) return 0;
  const auto item = detail::Row(TableManager::itemBasicTable(), cItemBasicTable::Key(kit.Index()));
  if (!item) return 0;
  const int64_t maxDurability = ship->_shipBasicRecord->DURABILITY_VALUE;
  const int64_t durability = static_cast<int32_t>(ship->_durability);
  // A full ship needs no kit, and returning here also keeps the subtraction below from going under
  // zero.
  if (durability >= maxDurability) return 0;
  if (item->ITEM_TYPE_02 != eNetItemSubType::TRADE_SHIP_REFIT &&
      item->ITEM_TYPE_02 != eNetItemSubType::TRADE_SHIP_REFIT_RATE)
    return 0;
  // Held to 32 bits, so that the result, which is never more than the stack, fits the return type.
  const int64_t stack = std::min<int64_t>(kit.StackCount(), INT32_MAX);
  if (stack <= 0) return 0;
  // Reckoned for a single kit, already as a whole number, and used as the step for all of them.
  const int64_t per = TradeShipRepairPerItem(*item, maxDurability, 1);
  // A kit that restores nothing never fills the ship: the whole stack.
  if (per <= 0) return static_cast<int32_t>(stack);
  // The first count whose repairs reach the maximum, without counting up to it.
  const uint64_t missing = static_cast<uint64_t>(maxDurability) - static_cast<uint64_t>(durability);
  const uint64_t step = static_cast<uint64_t>(per);
  // Division rounded up: with 300 missing and 120 per kit, 300 / 120 is 2 with 60 left over, so 3
  // kits are needed. A stack of 2 then limits the answer to 2.
  const uint64_t needed = missing / step + (missing % step != 0 ? 1 : 0);
  return static_cast<int32_t>(std::min<uint64_t>(needed, static_cast<uint64_t>(stack)));
}

bool cGuildData::CheckUpGradeCondition(const TradeShipPtr& ship) {
  if (!ship || !ship->_shipBasicRecord) return false;
  const auto& r = *ship->_shipBasicRecord;
  // Both counts must reach their thresholds and both requirement types must be set. With
  // thresholds 10 and 5, totals of 12 and 5 pass and 12 and 4 do not; if either type is NONE, no
  // count is enough.
  return ship->_totalTradeCount >= r.ADVANCEMENT_VALUE_01 && ship->_safeTradeCount >= r.ADVANCEMENT_VALUE_02 &&
         r.ADVANCEMENT_01 != eGuildAdvancementType::NONE && r.ADVANCEMENT_02 != eGuildAdvancementType::NONE;
}

}  // namespace VORN
