// The game peers' shop model: a purchase takes the price from the balance it
// keeps, counts against the buy limit and gives the stack; what a server
// refuses is refused with its result code and changes nothing; locker claims
// succeed or fail entry by entry; every reply and push packs as the schema's
// table.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "messages/common/Enums_generated.h"
#include "tests/fixtures/peers/set/MessageCodec.h"
#include "tests/fixtures/peers/set/MessageRoutes.h"
#include "tests/fixtures/peers/set/ItemModel.h"
#include "tests/fixtures/peers/set/ShopModel.h"
#include "tests/fixtures/peers/set/TeamModel.h"

namespace {

using Json = nlohmann::json;
using R = VORN::eNetResultType;
using vorn::test::FieldAnswer;
using vorn::test::ItemModel;
using vorn::test::ShopModel;

constexpr int32_t kVis = 103;
constexpr int64_t kTicket = 8090;  // COSTUME_REPLACE_TICKET, one worth 100 of a price

// The road's rows: product 10, ten potions for 100 VIS, five at most; 11,
// three materials for 40 VIS; the cash shop's cap of 50 a purchase.
ShopModel ShopOf(int64_t vis, int freeSlots = 300) {
  Json section = Json::parse(R"({"locker": [{"uid": 71, "product": 11}, {"uid": 72, "product": 10}]})");
  section["currencies"] = {{std::to_string(kVis), vis}};
  section["freeSlots"] = freeSlots;
  return ShopModel(ShopModel::Parse(section, vorn::test::FieldModel::RoadTables()));
}

Json BuyOf(int64_t product, int64_t count, int shopType = 0, int64_t shopIdx = 1) {
  return {{"ShopType", shopType}, {"ShopIdx", shopIdx}, {"ProductIdx", product}, {"StepIdx", 1}, {"Count", count}};
}

bool Packs(const char* request, const Json& reply) {
  for (const auto& [id, r] : vorn::test::GameRoutes())
    if (r.message.name == request)
      return r.message.verifyReply(vorn::test::MessageCodec::Default().FromJson(r.message.replyTable, reply.dump()));
  return false;
}

bool PushPacks(const FieldAnswer& a) {
  for (const auto& p : a.pushes) {
    auto it = vorn::test::FramePushes().find(p.name);
    if (it == vorn::test::FramePushes().end()) return false;
    if (!it->second.message.verifyReply(
            vorn::test::MessageCodec::Default().FromJson(it->second.message.replyTable, p.message.dump())))
      return false;
  }
  return true;
}

TEST(shop_model, APurchaseTakesThePriceCountsTheLimitAndGivesTheStack) {
  ShopModel m = ShopOf(1234);
  Json init = {{"Result", 0}};
  m.FillCharacterInit(init);
  ASSERT_EQ(init["CurrencyInfoList"].size(), 1u);
  EXPECT_EQ(init["CurrencyInfoList"][0]["CurrencyValue"], 1234);
  ASSERT_EQ(init["CashLockerInfos"].size(), 2u);
  EXPECT_EQ(init["CashLockerInfos"][0]["ShopTableKey"]["GroupIdx"], 11);
  EXPECT_TRUE(Packs("CharacterInit", init));
  EXPECT_TRUE(Packs("ShopUserInfo", m.UserInfo().reply));

  FieldAnswer a = m.Buy(BuyOf(10, 4));
  EXPECT_TRUE(a.refusal.empty()) << a.refusal;
  EXPECT_EQ(a.reply["Result"], 0);
  EXPECT_EQ(a.reply["UsedItemCnt"], 400);
  EXPECT_EQ(a.reply["ItemList"][0]["ItemCnt"], 40);
  EXPECT_TRUE(Packs("ShopBuy", a.reply));
  ASSERT_EQ(a.pushes.size(), 2u);
  EXPECT_EQ(a.pushes[0].message["PaidValue"], 834);
  EXPECT_EQ(a.pushes[1].message["List"][0]["ItemBaseInfo"]["Stack"], 40);
  EXPECT_TRUE(PushPacks(a));
  EXPECT_EQ(m.Currency(kVis), 834);
  EXPECT_EQ(m.Bought(10), 4);
}

// Each refusal keeps the balance and the counts.
TEST(shop_model, WhatAServerRefusesChangesNothing) {
  struct Case {
    const char* what;
    Json request;
    int64_t vis;
    int freeSlots;
    R result;
  };
  const Case cases[] = {
      {"an unknown product", BuyOf(99, 1), 1234, 300, R::NOT_FOUND_PRODUCT_IDX},
      {"the product under another shop", BuyOf(10, 1, 1, 1), 1234, 300, R::INVALID_SHOP_IDX},
      {"the product under another shop index", BuyOf(10, 1, 0, 2), 1234, 300, R::INVALID_SHOP_IDX},
      {"a count of 0", BuyOf(11, 0), 1234, 300, R::INVALID_PARAMETER},
      {"a negative count", BuyOf(11, -3), 1234, 300, R::INVALID_PARAMETER},
      {"over the cap of 50", BuyOf(11, 51), 100000, 300, R::INVALID_PARAMETER},
      {"over the buy limit", BuyOf(10, 6), 100000, 300, R::BUY_LIMIT},
      {"a price not paid", BuyOf(10, 2), 199, 300, R::NOT_ENOUGH_CURRENCY},
      {"a bag without room", BuyOf(11, 1), 1234, 0, R::INVEN_FULL},
      {"a shop type that is no number", Json{{"ShopType", "CASH"}, {"ShopIdx", 1}, {"ProductIdx", 11}, {"StepIdx", 1}, {"Count", 1}},
       1234, 300, R::INVALID_SHOP_IDX},
      {"no count at all", Json{{"ShopType", 0}, {"ShopIdx", 1}, {"ProductIdx", 11}, {"StepIdx", 1}}, 1234, 300,
       R::INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    ShopModel m = ShopOf(c.vis, c.freeSlots);
    const FieldAnswer a = m.Buy(c.request);
    EXPECT_EQ(a.reply["Result"], static_cast<int>(c.result)) << c.what;
    EXPECT_FALSE(a.refusal.empty()) << c.what;
    EXPECT_TRUE(a.pushes.empty()) << c.what;
    EXPECT_TRUE(Packs("ShopBuy", a.reply)) << c.what;
    EXPECT_EQ(m.Currency(kVis), c.vis) << c.what;
    EXPECT_EQ(m.Bought(10) + m.Bought(11), 0) << c.what;
  }
  // The limit counts across purchases: 3 then 3 of 5 refuses the second.
  ShopModel m = ShopOf(100000);
  // flatc leaves the defaults out: no shop type is CASH.
  EXPECT_EQ(m.Buy({{"ShopIdx", 1}, {"ProductIdx", 11}, {"StepIdx", 1}, {"Count", 1}}).reply["Result"], 0);
  EXPECT_EQ(m.Buy(BuyOf(10, 3)).reply["Result"], 0);
  EXPECT_EQ(m.Buy(BuyOf(10, 3)).reply["Result"], static_cast<int>(R::BUY_LIMIT));
  EXPECT_EQ(m.Buy(BuyOf(10, 2)).reply["Result"], 0);
}

// A step-up product sells the step the family stands at, each step's limit
// counted apart; its last step, bought out, sells no more. The shop user
// info tells the step reached.
TEST(shop_model, AStepUpProductSellsOnlyTheStepTheFamilyStandsAt) {
  Json section = Json::parse(R"({"stepUps": [{"product": 8, "step": 2, "bought": 0}]})");
  section["currencies"] = {{std::to_string(kVis), 1000}};
  ShopModel m(ShopModel::Parse(section, vorn::test::FieldModel::RoadTables(),
                               vorn::test::FieldModel::RoadPatchRows("shop-step-up")));
  const auto buy = [&](int64_t step) {
    Json request = BuyOf(8, 1, 5);
    request["StepIdx"] = step;
    return m.Buy(request).reply["Result"].get<int>();
  };
  const struct {
    int64_t step;
    R result;
  } turns[] = {
      {1, R::INVALID_PARAMETER},  // a step behind
      {3, R::INVALID_PARAMETER},  // a step ahead
      {2, R::SUCCESS},
      {2, R::INVALID_PARAMETER},  // bought out: on to step 3
      {3, R::SUCCESS},
      {3, R::BUY_LIMIT},  // the last step has none after it
  };
  for (const auto& t : turns) EXPECT_EQ(buy(t.step), static_cast<int>(t.result)) << "step " << t.step;
  std::map<std::string, Json> told;
  for (const auto& p : m.UserInfo().pushes) told[p.name] = p.message["List"];
  EXPECT_EQ(told["NtfyShopUserStepUpStepInfo"], Json::parse(R"([{"ProductIdx": 8, "Step": 3, "BuyCount": 1}])"));
  EXPECT_EQ(m.Currency(kVis), 1000 - 120 - 200);
}

// Claims go entry by entry: an unknown uid and one named twice fail, the
// rest are given and leave the locker; a full bag keeps the entry.
TEST(shop_model, LockerClaimsSucceedOrFailEachOnItsOwn) {
  ShopModel m = ShopOf(0);
  FieldAnswer a = m.LockerRecv({{"LockerUids", {71, 5, 71}}});
  EXPECT_TRUE(Packs("CashLockerRecv", a.reply));
  std::vector<int> results;
  for (const Json& r : a.reply["ResultInfos"]) results.push_back(r["Result"].get<int>());
  EXPECT_EQ(results, (std::vector<int>{0, static_cast<int>(R::NOT_FOUND_ITEM), static_cast<int>(R::NOT_FOUND_ITEM)}));
  ASSERT_EQ(a.pushes.size(), 1u);
  EXPECT_EQ(a.pushes[0].message["List"][0]["ItemBaseInfo"]["Idx"], 2301);
  EXPECT_TRUE(PushPacks(a));
  ASSERT_EQ(m.locker().size(), 1u);
  EXPECT_EQ(m.locker()[0].uid, 72u);

  ShopModel full = ShopOf(0, 0);
  a = full.LockerRecv({{"LockerUids", {72}}});
  EXPECT_EQ(a.reply["ResultInfos"][0]["Result"], static_cast<int>(R::INVEN_FULL));
  EXPECT_EQ(full.locker().size(), 2u);
  EXPECT_FALSE(full.LockerRecv({{"LockerUids", Json::array()}}).refusal.empty());
}

// The running time sales come with the shop user info, ahead of its reply, as the server tells them.
TEST(shop_model, TheFamilysTimeSalesComeWithItsShopUserInfo) {
  EXPECT_TRUE(ShopOf(0).UserInfo().pushes.empty());
  const ShopModel m(ShopModel::Parse(Json::parse(R"({"timeSales": [{"product": 50, "ends": 4102444800}]})"),
                                     vorn::test::FieldModel::RoadTables()));
  const FieldAnswer a = m.UserInfo();
  ASSERT_EQ(a.pushes.size(), 1u);
  EXPECT_EQ(a.pushes[0].name, "NtfyShopUserTimeSaleInfo");
  EXPECT_EQ(a.pushes[0].message["List"], Json::parse(R"([{"ProductIdx": 50, "EndDatetime": 4102444800}])"));
  EXPECT_TRUE(PushPacks(a));
  EXPECT_TRUE(Packs("ShopUserInfo", a.reply));
}

// The rest of the standing: what was bought of a limited product (the
// scenario's and the model's own purchases), the steps and guarantee counts.
TEST(shop_model, TheFamilysStandingComesWithItsShopUserInfo) {
  Json section = Json::parse(R"({"bought": {"10": 1, "11": 4}, "scoutSteps": {"60": 1}, "guarantees": {"851": 7}})");
  section["currencies"] = {{std::to_string(kVis), 1000}};
  ShopModel m(ShopModel::Parse(section, vorn::test::FieldModel::RoadTables()));
  ASSERT_EQ(m.Buy(BuyOf(10, 2)).refusal, "");
  std::map<std::string, Json> told;
  const FieldAnswer a = m.UserInfo();
  for (const auto& p : a.pushes) told[p.name] = p.message["List"];
  // Product 11 has no limit to count against.
  EXPECT_EQ(told["NtfyShopUserBuyLimitInfo"], Json::parse(R"([{"ProductIdx": 10, "BuyCount": 3, "ResetDatetime": 0}])"));
  EXPECT_EQ(told["NtfyShopUserSemiGachaStepInfo"], Json::parse(R"([{"ProductIdx": 60, "Step": 1}])"));
  EXPECT_EQ(told["NtfyUserRandomboxGuaranteeInfo"], Json::parse(R"([{"CubeIndex": 851, "GuaranteeCnt": 7}])"));
  EXPECT_TRUE(PushPacks(a));
}

// The buy-all list: every entry bought, or none when one is refused.
TEST(shop_model, TheBuyAllListIsBoughtWholeOrNotAtAll) {
  const auto list = [](std::vector<std::pair<int64_t, int64_t>> entries) {
    Json l = Json::array();
    for (const auto& [product, count] : entries) l.push_back({{"ProductIdx", product}, {"BuyCnt", count}, {"Step", 1}});
    return Json{{"List", l}};
  };
  struct Case {
    const char* what;
    int64_t vis;
    Json request;
    R result;
    int64_t visAfter;
  };
  const Case cases[] = {
      {"marked for it", 1234, list({{11, 5}}), R::SUCCESS, 1034},
      {"not marked for it", 1234, list({{11, 5}, {10, 1}}), R::INVALID_PARAMETER, 1234},
      {"over the purse", 100, list({{11, 5}}), R::NOT_ENOUGH_CURRENCY, 100},
      {"over the cap", 5000, list({{11, 51}}), R::INVALID_PARAMETER, 5000},
      {"empty", 1234, list({}), R::INVALID_PARAMETER, 1234},
  };
  for (const Case& c : cases) {
    ShopModel m = ShopOf(c.vis);
    const FieldAnswer a = m.BuyAll(c.request);
    EXPECT_EQ(a.reply.value("Result", -1), static_cast<int>(c.result)) << c.what;
    EXPECT_EQ(a.refusal.empty(), c.result == R::SUCCESS) << c.what << ": " << a.refusal;
    EXPECT_EQ(m.Currency(kVis), c.visAfter) << c.what;
    EXPECT_EQ(m.Bought(11), c.result == R::SUCCESS ? 5 : 0) << c.what;
    if (c.result != R::SUCCESS) EXPECT_TRUE(a.pushes.empty()) << c.what;
    EXPECT_TRUE(Packs("ShopBuyVisAll", a.reply)) << c.what;
    EXPECT_TRUE(PushPacks(a)) << c.what;
  }
}

TEST(shop_model, ABrokenSectionIsRefusedNamingTheFault) {
  const auto& tables = vorn::test::FieldModel::RoadTables();
  for (const char* bad : {R"({"currencies": {"999": 5}})", R"({"currencies": {"103": -1}})",
                          R"({"locker": [{"uid": 1, "product": 77}]})",
                          R"({"locker": [{"uid": 1, "product": 10}, {"uid": 1, "product": 11}]})",
                          R"({"timeSales": [{"product": 10, "ends": 4102444800}]})",  // a cash product
                          R"({"timeSales": [{"product": 77, "ends": 4102444800}]})",
                          R"({"timeSales": [{"product": 50, "ends": 0}]})", R"({"timeSales": [50]})",
                          R"({"bought": {"77": 1}})", R"({"bought": {"10": -1}})", R"({"guarantees": [851]})",
                          R"({"stepUps": [{"product": 10, "step": 2}]})", R"({"scoutOutcomes": [1]})"})
    EXPECT_THROW(ShopModel::Parse(Json::parse(bad), tables), std::runtime_error) << bad;
}

// A costume product: bought once, in its price or in replacement tickets
// (the price over the ticket's value, 200 / 100 and 250 / 100 both two), and
// told as a costume added; what a server refuses changes nothing.
TEST(shop_model, ACostumeIsBoughtOnceInItsPriceOrInTicketsAndToldAsACostume) {
  constexpr int kPrice = 3, kTickets = 4, kSpecial = 5;
  ShopModel m = ShopOf(500);
  const auto bagOf = [](int64_t tickets) {
    Json section = {{"bag", Json::array({{{"uid", 81}, {"item", kTicket}, {"stack", tickets}}})}};
    return ItemModel(ItemModel::Parse(section, vorn::test::FieldModel::RoadTables()));
  };
  ItemModel one = bagOf(1), three = bagOf(3);
  const auto buy = [&m](int64_t product, int64_t count, int pay, ItemModel* bag) {
    Json request = BuyOf(product, count, 3, 30);
    request["PriceFixBuyType"] = pay;
    return m.Buy(request, bag);
  };
  struct Refused {
    int64_t product, count;
    int pay;
    ItemModel* bag;
    R result;
  };
  for (const Refused& r : std::vector<Refused>{{30, 1, kTickets, &one, R::NOT_ENOUGH_ITEM_COUNT},
                                               {30, 1, kTickets, nullptr, R::INVALID_CURRENCY_TYPE},
                                               {30, 1, kSpecial, &three, R::INVALID_PARAMETER},
                                               {30, 2, kPrice, &three, R::INVALID_PARAMETER},
                                               {30, 2, kTickets, &three, R::INVALID_PARAMETER}}) {
    const FieldAnswer a = buy(r.product, r.count, r.pay, r.bag);
    EXPECT_EQ(a.reply["Result"], static_cast<int>(r.result)) << r.product << " paid by " << r.pay;
    EXPECT_TRUE(a.pushes.empty());
  }
  EXPECT_EQ(m.Currency(kVis), 500);
  EXPECT_EQ(one.Held(kTicket), 1);
  EXPECT_EQ(three.Held(kTicket), 3);

  const FieldAnswer tickets = buy(30, 1, kTickets, &three);
  ASSERT_EQ(tickets.refusal, "");
  EXPECT_TRUE(Packs("ShopBuy", tickets.reply));
  EXPECT_TRUE(PushPacks(tickets));
  EXPECT_EQ(tickets.reply["UsedItemIdx"], kTicket);
  EXPECT_EQ(tickets.reply["UsedItemCnt"], 2);
  ASSERT_EQ(tickets.pushes.size(), 2u);
  EXPECT_EQ(tickets.pushes[0].name, "NtfyItemModify") << "the ticket stack, before the costume";
  EXPECT_EQ(tickets.pushes[1].name, "NtfyCostumeAdd");
  EXPECT_EQ(tickets.pushes[1].message["CostumeIdx"], 11011);
  EXPECT_EQ(three.Held(kTicket), 1);
  EXPECT_EQ(m.Currency(kVis), 500) << "tickets, not VIS";

  const FieldAnswer price = buy(31, 1, kPrice, &three);
  ASSERT_EQ(price.refusal, "");
  EXPECT_TRUE(PushPacks(price));
  ASSERT_EQ(price.pushes.size(), 2u);
  EXPECT_EQ(price.pushes[0].name, "NtfyUpdateCurrency");
  EXPECT_EQ(price.pushes[1].message["CostumeIdx"], 11012);
  EXPECT_EQ(m.Currency(kVis), 250);
  EXPECT_EQ(three.Held(kTicket), 1);
  for (const int64_t product : {30, 31})
    EXPECT_EQ(buy(product, 1, kPrice, &three).reply["Result"], static_cast<int>(R::ALREADY_HAVE_COSTUME)) << product;
  EXPECT_EQ(m.Currency(kVis), 250);
}

// A draw opens product 40's box once for each item it counts (one, or ten
// for the second step), picking its hero cards 9601 (hero 1004) and 9602
// (1005) from a seeded stream: a hero the family lacks comes as the hero, a
// hero it holds as goods counted up; the price is taken once.
TEST(shop_model, ADrawBringsTheHeroesItLacksAndCountsTheRestAsGoods) {
  ShopModel m = ShopOf(2000);
  Json section = {{"heroes", {{"7000001", 1001}, {"7000004", 1004}}}};
  ItemModel family(ItemModel::Parse(section, vorn::test::FieldModel::RoadTables()));
  Json request = BuyOf(40, 1, 2, 40);
  request["StepIdx"] = 2;
  const FieldAnswer ten = m.Buy(request, &family);
  ASSERT_EQ(ten.refusal, "");
  EXPECT_TRUE(Packs("ShopBuy", ten.reply));
  EXPECT_TRUE(PushPacks(ten));
  EXPECT_EQ(ten.reply["UsedItemCnt"], 900);
  EXPECT_EQ(m.Currency(kVis), 1100);
  ASSERT_EQ(ten.reply["ItemList"].size(), 10u);
  int cards1004 = 0, cards1005 = 0;
  for (const Json& item : ten.reply["ItemList"]) {
    EXPECT_EQ(item["ItemIdx"], item["OriginalItemIdx"]);
    (item["ItemIdx"] == 9601 ? cards1004 : cards1005) += 1;
  }
  ASSERT_GT(cards1004, 0) << "the seed draws both cards";
  ASSERT_GT(cards1005, 0);
  std::vector<std::string> pushes;
  for (const auto& p : ten.pushes) pushes.push_back(p.name);
  EXPECT_EQ(pushes, (std::vector<std::string>{"NtfyUpdateCurrency", "NtfyCharacterAcquire", "NtfyNonInventoryList",
                                              "NtfyRandomBoxGuaranteeCountUpdate"}));
  EXPECT_EQ(ten.pushes.back().message["RandomboxGuaranteeList"],
            Json::parse(R"([{"CubeIndex": 851, "GuaranteeCnt": 10}])"))
      << "the box's guaranteeing cube counts the ten draws";
  ASSERT_EQ(ten.pushes[1].message["CharList"].size(), 1u) << "1005 once, however often drawn";
  EXPECT_EQ(ten.pushes[1].message["CharList"][0]["Idx"], 1005);
  EXPECT_TRUE(family.HoldsHero(1005));
  // Every 1004 card, and every 1005 card after the first, counted up.
  const Json& goods = ten.pushes[2].message["List"];
  ASSERT_EQ(goods.size(), static_cast<size_t>(cards1004 + cards1005 - 1));
  EXPECT_EQ(goods.back()["ItemCnt"], goods.back()["ItemIdx"] == 9601 ? cards1004 : cards1005 - 1);

  // The same seed draws the same cards; a held hero never comes twice.
  ShopModel again = ShopOf(2000);
  const FieldAnswer same = again.Buy(request, &family);
  EXPECT_EQ(same.reply["ItemList"], ten.reply["ItemList"]);
  for (const auto& p : same.pushes) EXPECT_NE(p.name, "NtfyCharacterAcquire");

  // Short of the price, or a count that draws past the cap: nothing drawn.
  ShopModel poor = ShopOf(899);
  EXPECT_EQ(poor.Buy(request, &family).reply["Result"], static_cast<int>(R::NOT_ENOUGH_CURRENCY));
  ShopModel rich = ShopOf(100000);
  request["Count"] = 11;
  EXPECT_EQ(rich.Buy(request, &family).reply["Result"], static_cast<int>(R::INVALID_PARAMETER)) << "110 draws";
  EXPECT_EQ(rich.Currency(kVis), 100000);
}

// A box used from the bag, as the tutorial walks' rows have summon ticket
// 9601 open box 9611, which always draws sword 1101: the ticket is taken and
// the sword put in the bag; a pet card drawn brings its pet; what a server
// refuses changes nothing.
TEST(shop_model, ABoxUsedFromTheBagTakesItAndPutsWhatItDrewThere) {
  const Json patch = vorn::test::FieldModel::RoadPatchRows("tutorial-walks");
  const auto bagOf = [](int capacity) {
    Json section = Json::parse(R"({"bag": [{"uid": 8000021, "item": 9601}, {"uid": 8000022, "item": 2101, "stack": 2}]})");
    section["capacity"] = capacity;
    return ItemModel(ItemModel::Parse(section, vorn::test::FieldModel::RoadTables()));
  };
  const auto use = [](int64_t item, int64_t count) { return Json{{"ItemIdx", item}, {"ItemCnt", count}}; };
  {
    ShopModel m(ShopModel::Parse(Json::object(), vorn::test::FieldModel::RoadTables(), patch));
    ItemModel family = bagOf(300);
    const FieldAnswer a = m.UseRandomBox(use(9601, 1), &family);
    ASSERT_EQ(a.refusal, "");
    EXPECT_TRUE(Packs("ItemUseRandomBox", a.reply));
    EXPECT_TRUE(PushPacks(a));
    EXPECT_EQ(a.reply["List"], Json::parse(R"([{"ItemIdx": 1101, "ItemCnt": 1}])"));
    EXPECT_EQ(family.Held(9601), 0);
    EXPECT_EQ(family.Held(1101), 1);
    std::vector<std::string> pushes;
    for (const auto& p : a.pushes) pushes.push_back(p.name);
    EXPECT_EQ(pushes, (std::vector<std::string>{"NtfyItemDelete", "NtfyItemCreate"}));
  }
  const struct {
    const char* what;
    Json request;
    int capacity;
    R result;
  } refused[] = {
      {"a second ticket", use(9601, 2), 300, R::NOT_ENOUGH_ITEM_COUNT},
      {"no count", use(9601, 0), 300, R::INVALID_PARAMETER},
      {"a potion, which opens no box", use(2101, 1), 300, R::INVALID_ITEM_IDX},
      {"a bag without room", use(9601, 1), 2, R::INVEN_FULL},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    ShopModel m(ShopModel::Parse(Json::object(), vorn::test::FieldModel::RoadTables(), patch));
    ItemModel family = bagOf(c.capacity);
    const FieldAnswer a = m.UseRandomBox(c.request, &family);
    EXPECT_EQ(a.reply["Result"], static_cast<int>(c.result)) << a.refusal;
    EXPECT_TRUE(Packs("ItemUseRandomBox", a.reply));
    EXPECT_TRUE(a.pushes.empty());
    EXPECT_EQ(family.Held(9601), 1);
    EXPECT_EQ(family.Held(1101), 0);
  }
  // The pet ticket's box draws card 9502, which names pet 5002: the pet
  // joins the family, a copy more at a second draw, and the bag keeps no card.
  {
    ShopModel m(ShopModel::Parse(Json::object(), vorn::test::FieldModel::RoadTables(), patch));
    ItemModel family(ItemModel::Parse(Json::parse(R"({"capacity": 300, "bag": [{"uid": 8000022, "item": 9501, "stack": 2}]})"),
                                      vorn::test::FieldModel::RoadTables()));
    vorn::test::TeamModel team;
    for (int64_t copies : {1, 2}) {
      const FieldAnswer a = m.UseRandomBox(use(9501, 1), &family, &team);
      ASSERT_EQ(a.refusal, "");
      EXPECT_TRUE(PushPacks(a));
      EXPECT_EQ(a.reply["List"], Json::parse(R"([{"ItemIdx": 9502, "ItemCnt": 1}])"));
      ASSERT_EQ(a.pushes.size(), 2u);
      EXPECT_EQ(a.pushes.back().name, "NtfyPetCntModify");
      EXPECT_EQ(a.pushes.back().message["PetIdx"], 5002);
      EXPECT_EQ(a.pushes.back().message["StackCnt"], copies);
      EXPECT_EQ(team.PetCopies(5002), copies);
    }
    EXPECT_EQ(family.Held(9502), 0);
    EXPECT_EQ(family.Held(9501), 0);
    EXPECT_EQ(team.PetEquip({{"PetIndex", 5002}}).refusal, "") << "the drawn pet can be summoned";
  }
  // Without the patch the ticket is no box.
  ShopModel plain(ShopModel::Parse(Json::object(), vorn::test::FieldModel::RoadTables()));
  ItemModel family = bagOf(300);
  EXPECT_EQ(plain.UseRandomBox(use(9601, 1), &family).reply["Result"], static_cast<int>(R::INVALID_ITEM_IDX));
}

// The scout patch's offer: product 60 scouts hero 1005 in two steps, 100 and
// 200 VIS, or employs it for 5000 FESO; the family holds 1001 and 1002. The
// steps begin again for a count-reset ticket once all are taken.
TEST(shop_model, AScoutingPersuasionPaysItsStepAndWinsOrCountsTheStep) {
  const Json patch = vorn::test::FieldModel::RoadPatchRows("scout");
  const auto shop = [&patch](Json outcomes, int64_t vis, int64_t feso = 0) {
    Json section = {{"currencies", {{std::to_string(kVis), vis}, {"13", feso}}}, {"scoutOutcomes", std::move(outcomes)}};
    return ShopModel(ShopModel::Parse(section, vorn::test::FieldModel::RoadTables(), patch));
  };
  const Json heroes = {{"heroes", {{"7000001", 1001}, {"7000002", 1002}}}};
  const auto persuade = [](int pay, int64_t relation) {
    Json request = BuyOf(60, 1, static_cast<int>(VORN::eNetShopType::SEMI_GACHA), 60);
    request["PriceFixBuyType"] = pay;
    request["RelationCharIdx"] = relation;
    return request;
  };
  const int vis = static_cast<int>(VORN::eNetPriceFixBuyType::PERSUASION_VIS);
  ItemModel family(ItemModel::Parse(heroes, vorn::test::FieldModel::RoadTables()));
  ShopModel m = shop({false, true}, 1000);
  const FieldAnswer lost = m.Buy(persuade(vis, 1002), &family);
  EXPECT_EQ(lost.refusal, "") << "a lost persuasion is an outcome, not a refusal";
  EXPECT_EQ(lost.reply["Result"], static_cast<int>(R::SEMIGACHA_STEP_PROB));
  EXPECT_TRUE(Packs("ShopBuy", lost.reply));
  EXPECT_EQ(m.Currency(kVis), 900) << "step 1's price";
  const FieldAnswer won = m.Buy(persuade(vis, 0), &family);
  EXPECT_EQ(won.reply["Result"], 0);
  EXPECT_EQ(m.Currency(kVis), 700) << "step 2's price";
  ASSERT_EQ(won.pushes.size(), 2u);
  EXPECT_EQ(won.pushes[1].name, "NtfyCharacterAcquire");
  EXPECT_EQ(won.pushes[1].message["CharList"][0]["Idx"], 1005);
  EXPECT_TRUE(PushPacks(won));
  EXPECT_TRUE(family.HoldsHero(1005));

  // What a server refuses takes nothing.
  struct Refused {
    const char* what;
    Json outcomes;
    int pay;
    int64_t relation;
    int64_t vis;
    R result;
  };
  const int ticket = static_cast<int>(VORN::eNetPriceFixBuyType::PERSUASION_TICKET);
  for (const Refused& c : {Refused{"a relation hero not the family's", {}, vis, 1003, 1000, R::INVALID_PARAMETER},
                           Refused{"short of the step's price", {}, vis, 0, 99, R::NOT_ENOUGH_CURRENCY},
                           Refused{"no persuasion ticket held", {}, ticket, 0, 1000, R::NOT_ENOUGH_ITEM_COUNT},
                           Refused{"both steps taken", {false, false}, vis, 0, 1000, R::SEMIGACHA_STEP_MAX}}) {
    ItemModel other(ItemModel::Parse(heroes, vorn::test::FieldModel::RoadTables()));
    ShopModel s = shop(c.outcomes, c.vis);
    for (size_t i = 0; i < c.outcomes.size(); ++i) s.Buy(persuade(vis, 0), &other);
    const int64_t left = s.Currency(kVis);
    const FieldAnswer a = s.Buy(persuade(c.pay, c.relation), &other);
    EXPECT_EQ(a.reply["Result"], static_cast<int>(c.result)) << c.what;
    EXPECT_NE(a.refusal, "") << c.what;
    EXPECT_EQ(s.Currency(kVis), left) << c.what;
    EXPECT_FALSE(other.HoldsHero(1005)) << c.what;
  }
  EXPECT_EQ(m.Buy(persuade(vis, 0), &family).reply["Result"], static_cast<int>(R::ALREADY_HAVE_CHARACTER));

  // A persuasion ticket (8094) pays a step in place of its VIS, one a step.
  Json patched = vorn::test::FieldModel::RoadTables();
  for (const auto& [name, rows] : patch.items())
    for (const auto& row : rows) patched[name].push_back(row);
  const Json persuader = {{"heroes", {{"7000001", 1001}, {"7000002", 1002}}},
                          {"bag", {{{"uid", 2}, {"item", 8094}, {"stack", 1}}}}};
  ItemModel bearer(ItemModel::Parse(persuader, patched));
  ShopModel t = shop({false, false}, 1000);
  const FieldAnswer byTicket = t.Buy(persuade(ticket, 1002), &bearer);
  EXPECT_EQ(byTicket.refusal, "");
  EXPECT_EQ(byTicket.reply["Result"], static_cast<int>(R::SEMIGACHA_STEP_PROB));
  EXPECT_EQ(t.Currency(kVis), 1000) << "no VIS paid";
  EXPECT_EQ(bearer.Held(8094), 0);
  EXPECT_TRUE(PushPacks(byTicket));
  const FieldAnswer spent = t.Buy(persuade(ticket, 1002), &bearer);
  EXPECT_EQ(spent.reply["Result"], static_cast<int>(R::NOT_ENOUGH_ITEM_COUNT)) << "the one ticket is spent";
  EXPECT_EQ(t.Currency(kVis), 1000);
  EXPECT_EQ(t.Buy(persuade(vis, 0), &bearer).reply["Result"], static_cast<int>(R::SEMIGACHA_STEP_PROB))
      << "the ticket's step counted: step 2 is next";
  EXPECT_EQ(t.Currency(kVis), 800) << "step 2's price";

  // Every step taken, the steps begin again for one count-reset ticket (8093).
  const Json ticketed = {{"heroes", {{"7000001", 1001}}}, {"bag", {{{"uid", 1}, {"item", 8093}, {"stack", 1}}}}};
  ItemModel holder(ItemModel::Parse(ticketed, vorn::test::FieldModel::RoadTables()));
  ShopModel r = shop({false, false, false, false}, 1000);
  Json init = BuyOf(60, 1, static_cast<int>(VORN::eNetShopType::SEMI_GACHA), 60);
  EXPECT_EQ(r.ScoutStepInit(init, &holder).reply["Result"], static_cast<int>(R::NOT_SEMIGACHA_MAX_STEP))
      << "both steps still to take";
  r.Buy(persuade(vis, 0), &holder);
  r.Buy(persuade(vis, 0), &holder);
  ASSERT_EQ(r.Currency(kVis), 700);
  const FieldAnswer begun = r.ScoutStepInit(init, &holder);
  EXPECT_EQ(begun.reply["Result"], 0) << begun.refusal;
  EXPECT_TRUE(Packs("SemiGachaStepInit", begun.reply));
  EXPECT_EQ(holder.Held(8093), 0);
  EXPECT_EQ(r.Buy(persuade(vis, 0), &holder).reply["Result"], static_cast<int>(R::SEMIGACHA_STEP_PROB));
  EXPECT_EQ(r.Currency(kVis), 600) << "step 1's price again";
  r.Buy(persuade(vis, 0), &holder);
  EXPECT_EQ(r.ScoutStepInit(init, &holder).reply["Result"], static_cast<int>(R::NOT_ENOUGH_ITEM_COUNT))
      << "the one ticket is spent";

  // Employment in FESO always wins.
  ItemModel employer(ItemModel::Parse(heroes, vorn::test::FieldModel::RoadTables()));
  ShopModel e = shop({false}, 0, 6000);
  const FieldAnswer hired = e.Buy(persuade(static_cast<int>(VORN::eNetPriceFixBuyType::CONFIRMATION_FESO), 0), &employer);
  EXPECT_EQ(hired.reply["Result"], 0);
  EXPECT_EQ(e.Currency(13), 1000);
  EXPECT_TRUE(employer.HoldsHero(1005));
}

}  // namespace

// A sale to an NPC shop pays each item's price per unit sold: a whole stack
// leaves the bag in the reply's list, part of one goes out as its new
// stack. One entry the shop would not take refuses the whole sale and
// changes nothing.
TEST(shop_model, ASaleToAnNpcShopPaysThePricesAndTakesTheItemsOrRefusesItAll) {
  const Json patch = Json::parse(R"({"cItemBasicTable": [
    {"ITEM_INDEX": 2101, "ITEM_TYPE_01": "CONSUME", "MAXSTACK_COUNT": 999, "SELL_ITEM_TYPE": "FESO", "SELL_ITEM_COUNT": 3},
    {"ITEM_INDEX": 1104, "ITEM_TYPE_01": "EQUIP", "ITEM_TYPE_02": "WEAPON", "MAXSTACK_COUNT": 1, "SELL_ITEM_TYPE": "FESO", "SELL_ITEM_COUNT": 100}]})");
  const auto fresh = [&] {
    return ShopModel(ShopModel::Parse(Json::parse(R"({"currencies": {"13": 500}})"), vorn::test::FieldModel::RoadTables(),
                                      patch));
  };
  const auto bag = [] {
    return ItemModel(ItemModel::Parse(Json::parse(R"({"bag": [{"uid": 4, "item": 1104}, {"uid": 5, "item": 2101, "stack": 5},
      {"uid": 6, "item": 2201, "stack": 5}]})"), vorn::test::FieldModel::RoadTables()));
  };
  const auto sale = [](std::vector<std::pair<uint64_t, int64_t>> items, int shopType = 1) {
    Json list = Json::array();
    for (const auto& [uid, count] : items) list.push_back({{"ItemUid", uid}, {"SellCount", count}});
    return Json{{"ShopType", shopType}, {"ShopIdx", 70}, {"ItemInfoList", list}};
  };
  {
    ShopModel shop = fresh();
    ItemModel items = bag();
    const FieldAnswer a = shop.Sell(sale({{4, 1}, {5, 2}}), items);
    ASSERT_TRUE(a.refusal.empty()) << a.refusal;
    EXPECT_EQ(a.reply["CurrencyInfo"], Json::parse(R"([{"CurrencyType": 13, "CurrencyValue": 606}])"));
    EXPECT_EQ(a.reply["RemoveItemUidList"], Json::array({4}));
    EXPECT_TRUE(Packs("ShopSell", a.reply));
    EXPECT_TRUE(PushPacks(a));
    ASSERT_EQ(a.pushes.size(), 1u);
    EXPECT_EQ(a.pushes[0].name, "NtfyItemModify");
    EXPECT_EQ(items.Find(4), nullptr);
    ASSERT_NE(items.Find(5), nullptr);
    EXPECT_EQ(items.Find(5)->stack, 3);
    EXPECT_EQ(shop.Currency(13), 606);
  }
  const struct {
    const char* why;
    Json request;
    VORN::eNetResultType code;
  } refused[] = {
      {"an item the shop does not buy", sale({{4, 1}, {6, 1}}), VORN::eNetResultType::INVALID_ITEM_IDX},
      {"more than the stack", sale({{5, 6}}), VORN::eNetResultType::INVALID_PARAMETER},
      {"nothing", sale({{5, 0}}), VORN::eNetResultType::INVALID_PARAMETER},
      {"an item not held", sale({{99, 1}}), VORN::eNetResultType::NOT_FOUND_ITEM},
      {"one item twice", sale({{5, 1}, {5, 1}}), VORN::eNetResultType::INVALID_PARAMETER},
      {"no list", sale({}), VORN::eNetResultType::INVALID_PARAMETER},
      {"to a cash shop", sale({{4, 1}}, 0), VORN::eNetResultType::INVALID_PARAMETER},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.why);
    ShopModel shop = fresh();
    ItemModel items = bag();
    const FieldAnswer a = shop.Sell(c.request, items);
    EXPECT_EQ(a.reply["Result"], static_cast<int>(c.code));
    EXPECT_FALSE(a.refusal.empty());
    EXPECT_TRUE(a.pushes.empty());
    EXPECT_NE(items.Find(4), nullptr);
    EXPECT_EQ(items.Find(5)->stack, 5);
    EXPECT_EQ(shop.Currency(13), 500);
  }
}
