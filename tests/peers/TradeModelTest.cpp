// The peers' trade ship model: the game server's requests taken or refused
// as a server does (with its result codes, changing nothing), and the web
// API's lists and records reporting what the game requests changed, a
// voyage arriving once the clock passes its end; every reply packs as the
// schema's table.
#include <gtest/gtest.h>

#include <string>

#include "messages/common/Enums_generated.h"
#include "messages/common/TradeShipRecords_generated.h"
#include "tests/fixtures/peers/set/MessageCodec.h"
#include "tests/fixtures/peers/set/MessageRoutes.h"
#include "tests/fixtures/peers/set/TradeModel.h"

namespace {

using Json = nlohmann::json;
using R = VORN::eNetResultType;
using Ship = VORN::eNetTradeShipStatusType;
using vorn::test::FieldAnswer;
using vorn::test::TradeModel;

constexpr uint64_t kTradeFamily = 5000001;

// Guild 880100, family 5000001 with heroes 1001-1003; piers 1 and 2; ship 41
// docked at pier 1, ship 42 at no pier (two a family, three aboard in all);
// destination 500 (a 60 s voyage, one departure left, item 880800 twice as
// reward), destination 501 with none left; one ticket, none to buy. Ship 41
// has 900 of its 1000 durability; the storage holds two kits of 300.
Json TradeSection() {
  return Json::parse(R"({
    "guildUid": 880100, "family": 5000001, "heroes": [1001, 1002, 1003], "docks": [1, 2], "tickets": 1, "payMax": 0,
    "unixAtStart": 1000,
    "destinations": [{"destination": 500, "seconds": 60, "dayCount": 1, "conditions": [1],
                      "rewards": [{"item": 880800, "count": 2}]},
                     {"destination": 501, "seconds": 60, "dayCount": 0}],
    "ships": [{"uid": 41, "index": 10, "familyMax": 2, "shipMax": 3, "durability": 900, "maxDurability": 1000},
              {"uid": 42, "index": 10, "familyMax": 2, "shipMax": 3}],
    "kits": [{"uid": 9901, "item": 880900, "count": 2, "value": 300}]
  })");
}

Json Repair(int32_t slot, int64_t item, int64_t count) {
  return {{"SlotIdx", slot}, {"ItemInfo", {{"ItemIdx", item}, {"ItemCnt", count}}}, {"ExpectRepairValue", 100}};
}

void DockFirst(TradeModel& m) {
  EXPECT_EQ(m.Game("DockingTradeShip", {{"SlotIdx", 1}, {"TradeShipUid", 41}}, 0)->refusal, "");
}

R TradeResultOf(const FieldAnswer& a) { return static_cast<R>(a.reply.at("Result").get<int32_t>()); }

bool TradePacks(const std::string& request, const Json& reply, bool web) {
  if (web) {
    const auto& routes = vorn::test::WebRoutes();
    const auto r = routes.find(request);
    return r != routes.end() &&
           r->second.verifyReply(vorn::test::MessageCodec::Default().FromJson(r->second.replyTable, reply.dump()));
  }
  for (const auto& [id, r] : vorn::test::GameRoutes())
    if (r.message.name == request)
      return r.message.verifyReply(vorn::test::MessageCodec::Default().FromJson(r.message.replyTable, reply.dump()));
  return false;
}

Json Boarding(uint64_t family, std::vector<int64_t> heroes) {
  return {{"SlotIdx", 1}, {"PassengerInfo", {{"UserUid", family}, {"CharIdxList", std::move(heroes)}}}};
}

TEST(trade_model, TheGameRequestsRefuseWhatTheServerRefusesAndChangeNothing) {
  struct Case {
    const char* what;
    const char* request;
    Json fields;
    R want;
    int before = 0;  // 1: the ship waits for boarding first
  };
  const Case cases[] = {
      {"a pier that is not there", "DockingTradeShip", {{"SlotIdx", 3}, {"TradeShipUid", 42}}, R::GUILD_DOCK_NOT_FOUND},
      {"a pier taken", "DockingTradeShip", {{"SlotIdx", 1}, {"TradeShipUid", 42}}, R::GUILD_DOCK_IS_NOT_EMPTY},
      {"a ship not the guild's", "DockingTradeShip", {{"SlotIdx", 2}, {"TradeShipUid", 99}}, R::GUILD_TRADE_SHIP_NOT_FOUND},
      {"a ship at another pier", "DockingTradeShip", {{"SlotIdx", 2}, {"TradeShipUid", 41}}, R::GUILD_TRADE_SHIP_CAN_NOT_DOCKING},
      {"an empty pier undocked", "UnDockingTradeShip", {{"SlotIdx", 2}}, R::GUILD_DOCK_IS_EMPTY},
      {"an unknown destination", "RegistGuildExpedition", {{"SlotIdx", 1}, {"DestinationIdx", 502}}, R::NOT_EXIST_DESTINATION},
      {"no departure left", "RegistGuildExpedition", {{"SlotIdx", 1}, {"DestinationIdx", 501}}, R::NOT_ENOUGH_DESTINATION_COUNT},
      {"boarding a docked ship", "TradeShipBoarding", Boarding(kTradeFamily, {1001}), R::GUILD_TRADE_SHIP_CAN_NOT_BOARDING},
      {"sailing a docked ship", "TradeShipSailing", {{"SlotIdx", 1}}, R::GUILD_TRADE_SHIP_CAN_NOT_SAILING},
      {"another family's boarding", "TradeShipBoarding", Boarding(777, {1001}), R::GUILD_TRADE_SHIP_CAN_NOT_BOARDING, 1},
      {"a hero not the family's", "TradeShipBoarding", Boarding(kTradeFamily, {1009}), R::GUILD_TRADE_SHIP_CAN_NOT_BOARDING, 1},
      {"a hero twice", "TradeShipBoarding", Boarding(kTradeFamily, {1001, 1001}), R::GUILD_TRADE_SHIP_CAN_NOT_BOARDING, 1},
      {"more than a family takes", "TradeShipBoarding", Boarding(kTradeFamily, {1001, 1002, 1003}), R::OVER_COUNT_PASSENGER, 1},
      {"no hero", "TradeShipBoarding", Boarding(kTradeFamily, {}), R::NO_ONE_PASSENGER, 1},
      {"sailing with nobody aboard", "TradeShipSailing", {{"SlotIdx", 1}}, R::NO_ONE_PASSENGER, 1},
      {"a claim before the arrival", "RewardGuildTrade", {{"SlotIdxList", {1}}}, R::CAN_NOT_GET_GUILD_TRADE_REWARD},
      {"ending a voyage not under way", "InstantCompleteGuildTrade", {{"SlotIdx", 1}}, R::CAN_NOT_INSTANT_COMPLETE},
      {"a ticket past the day's purchases", "GuildTradeTicketCharge", Json::object(), R::CAN_NOT_CHARGE_GUILD_TRADE_PAY_TICKET},
      {"repairing an empty pier", "RepairGuildTradeShip", Repair(2, 880900, 1), R::GUILD_DOCK_IS_EMPTY},
      {"a kit the storage lacks", "RepairGuildTradeShip", Repair(1, 880901, 1), R::NOT_FOUND_ITEM},
      {"more kits than stored", "RepairGuildTradeShip", Repair(1, 880900, 3), R::NOT_ENOUGH_ITEM_COUNT},
      {"no kit at all", "RepairGuildTradeShip", Repair(1, 880900, 0), R::CAN_NOT_REPAIR_TRADE_SHIP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TradeModel m(TradeModel::Parse(TradeSection()));
    DockFirst(m);
    if (c.before == 1) {
      ASSERT_EQ(m.Game("RegistGuildExpedition", {{"SlotIdx", 1}, {"DestinationIdx", 500}}, 0)->refusal, "");
    }
    const TradeModel::Config was = m.State();
    const auto a = m.Game(c.request, c.fields, 0);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(TradeResultOf(*a), c.want);
    EXPECT_FALSE(a->refusal.empty());
    EXPECT_TRUE(TradePacks(c.request, a->reply, false));
    const TradeModel::Config now = m.State();
    for (size_t i = 0; i < now.ships.size(); ++i) {
      EXPECT_EQ(now.ships[i].status, was.ships[i].status);
      EXPECT_EQ(now.ships[i].slot, was.ships[i].slot);
      EXPECT_EQ(now.ships[i].passengers, was.ships[i].passengers);
      EXPECT_EQ(now.ships[i].durability, was.ships[i].durability);
    }
    EXPECT_EQ(now.tickets, was.tickets);
    EXPECT_EQ(now.kits.at(9901).count, was.kits.at(9901).count);
  }
}

TEST(trade_model, AMemberWithoutTheRightSteersNoShipAndBuysNoTicket) {
  Json section = TradeSection();
  section["decider"] = false;
  TradeModel m(TradeModel::Parse(section));
  for (const char* request : {"DockingTradeShip", "UnDockingTradeShip", "RegistGuildExpedition", "TradeShipSailing",
                              "InstantCompleteGuildTrade", "GuildTradeTicketCharge", "RepairGuildTradeShip"})
    EXPECT_EQ(TradeResultOf(*m.Game(request, {{"SlotIdx", 1}, {"TradeShipUid", 42}}, 0)), R::GUILD_NOT_HAVE_PERMISSION)
        << request;
  EXPECT_EQ(TradeResultOf(*m.Game("GuildTradeTicketInfo", Json::object(), 0)), R::SUCCESS);
  section.erase("kits");
  EXPECT_FALSE(TradeModel(TradeModel::Parse(section)).Game("RepairGuildTradeShip", {{"SlotIdx", 1}}, 0).has_value())
      << "without the storage's kits the repair is left to the scenario";
}

// A voyage as the two servers see it: the web API reports each step the game
// requests took, the ship arrives once the clock passes its end, and the
// claim brings it back to its pier.
TEST(trade_model, TheWebReportsTheVoyageTheGameRequestsMadeUntilItsClaim) {
  TradeModel m(TradeModel::Parse(TradeSection()));
  DockFirst(m);
  auto web = [&](const char* request, Json fields, double clock) {
    fields["GuildUid"] = 880100;
    auto a = m.Web(request, fields, clock);
    EXPECT_TRUE(a && a->status == 200) << request;
    EXPECT_TRUE(a && TradePacks(request, a->reply, true)) << request;
    return a ? a->reply : Json();
  };
  auto ok = [&](const char* request, Json fields, double clock) {
    const auto a = m.Game(request, fields, clock);
    ASSERT_TRUE(a.has_value()) << request;
    EXPECT_EQ(TradeResultOf(*a), R::SUCCESS) << request;
    EXPECT_TRUE(TradePacks(request, a->reply, false)) << request;
  };
  EXPECT_EQ(web("GuildDockList", Json::object(), 0)["List"], Json::parse(R"([{"SlotIdx": 1, "TradeShipUid": 41}])"));
  ok("RegistGuildExpedition", {{"SlotIdx", 1}, {"DestinationIdx", 500}}, 0);
  ok("TradeShipBoarding", Boarding(kTradeFamily, {1001, 1002}), 1);
  EXPECT_EQ(web("GuildBoardingPassengerInfo", {{"TradeShipUid", 41}}, 1)["List"],
            Json::parse(R"([{"UserUid": 5000001, "CharIdxList": [1001, 1002]}])"));
  ok("TradeShipSailing", {{"SlotIdx", 1}}, 10);
  const Json voyage = web("GuildDestinationInfo", {{"TradeShipUid", 41}}, 10)["Info"];
  EXPECT_EQ(voyage["StartTime"], 1010);
  EXPECT_EQ(voyage["EndTime"], 1070);
  EXPECT_EQ(voyage["ConditionList"], Json::array({1}));
  EXPECT_EQ(TradeResultOf(*m.Game("TradeShipSailing", {{"SlotIdx", 1}}, 11)), R::GUILD_TRADE_SHIP_CAN_NOT_SAILING);
  EXPECT_EQ(web("TradeShipInfo", {{"TradeShipUid", 41}}, 69)["Info"]["Status"],
            static_cast<int32_t>(Ship::SAILING));
  EXPECT_EQ(TradeResultOf(*m.Game("GuildDestinationLimitInfo", Json::object(), 69)), R::SUCCESS);
  EXPECT_EQ(m.Game("GuildDestinationLimitInfo", Json::object(), 69)->reply["List"][0]["RemainCount"], 0);
  EXPECT_EQ(m.Game("GuildTradeTicketInfo", Json::object(), 69)->reply["Info"]["TicketCount"], 0);
  // The clock passes the end: arrived, whichever server is asked first.
  EXPECT_EQ(web("TradeShipInfo", {{"TradeShipUid", 41}}, 70)["Info"]["Status"], static_cast<int32_t>(Ship::COMPLETE));
  EXPECT_EQ(TradeResultOf(*m.Game("RewardGuildTrade", {{"SlotIdxList", {1, 2}}}, 71)), R::CAN_NOT_GET_GUILD_TRADE_REWARD)
      << "all or nothing: pier 2 holds no ship";
  const auto claim = m.Game("RewardGuildTrade", {{"SlotIdxList", {1}}}, 71);
  ASSERT_EQ(TradeResultOf(*claim), R::SUCCESS);
  EXPECT_EQ(claim->reply["RewardInfoList"], Json::parse(R"([{"SlotIdx": 1, "Status": 2,
      "RewardItemList": [{"ItemIdx": 880800, "ItemCnt": 2}]}])"));
  EXPECT_EQ(TradeResultOf(*m.Game("RewardGuildTrade", {{"SlotIdxList", {1}}}, 72)), R::CAN_NOT_GET_GUILD_TRADE_REWARD)
      << "claimed once";
  EXPECT_EQ(web("TradeShipInfo", {{"TradeShipUid", 41}}, 72)["Info"]["Status"], static_cast<int32_t>(Ship::DOCK));
  EXPECT_EQ(web("GuildDestinationList", Json::object(), 72)["List"], Json::array());
}

// A repair takes the kits it asks for and adds their durability up to the
// ship's maximum, which the ship's record and the storage then report; a
// full ship takes no more.
TEST(trade_model, ARepairTakesTheStoragesKitsUpToTheShipsMaximum) {
  TradeModel m(TradeModel::Parse(TradeSection()));
  DockFirst(m);
  const auto a = m.Game("RepairGuildTradeShip", Repair(1, 880900, 1), 0);
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(TradeResultOf(*a), R::SUCCESS);
  EXPECT_TRUE(TradePacks("RepairGuildTradeShip", a->reply, false));
  const auto info = m.Web("TradeShipInfo", {{"GuildUid", 880100}, {"TradeShipUid", 41}}, 0);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->reply["Info"]["Durability"], 1000) << "300 added, 100 of it room";
  const auto storage = m.Web("GuildInventoryList", {{"GuildUid", 880100}}, 0);
  ASSERT_TRUE(storage.has_value());
  EXPECT_TRUE(TradePacks("GuildInventoryList", storage->reply, true));
  EXPECT_EQ(storage->reply["List"], Json::parse(R"([{"ItemUid": 9901, "ItemIdx": 880900, "ItemCnt": 1}])"));
  EXPECT_EQ(TradeResultOf(*m.Game("RepairGuildTradeShip", Repair(1, 880900, 1), 0)), R::CAN_NOT_REPAIR_TRADE_SHIP)
      << "a full ship";
  EXPECT_EQ(m.State().kits.at(9901).count, 1);
}

TEST(trade_model, TheWebShowsNoOtherGuildsShipsAndAnswersOnlyItsOwnRequests) {
  TradeModel m(TradeModel::Parse(TradeSection()));
  DockFirst(m);
  const auto other = m.Web("TradeShipList", {{"GuildUid", 880101}}, 0);
  ASSERT_TRUE(other.has_value());
  EXPECT_EQ(other->status, 400);
  const auto unknown = m.Web("TradeShipInfo", {{"GuildUid", 880100}, {"TradeShipUid", 99}}, 0);
  ASSERT_TRUE(unknown.has_value());
  EXPECT_EQ(unknown->status, 400);
  Json noKits = TradeSection();
  noKits.erase("kits");
  EXPECT_FALSE(TradeModel(TradeModel::Parse(noKits)).Web("GuildInventoryList", {{"GuildUid", 880100}}, 0).has_value())
      << "a storage the section does not give is left to the scenario";
  EXPECT_THROW(TradeModel::Parse(Json::parse(R"({"guildUid": 880100})")), std::runtime_error);
}

}  // namespace
