// The peers' expedition market: the web API's list of the day's prices and
// the game server's sale of a held stack at that price, refused as a server
// refuses (with its result code, the bag and the takings unchanged); every
// reply packs as the schema's table.
#include <gtest/gtest.h>

#include <string>

#include "messages/common/Enums_generated.h"
#include "tests/fixtures/peers/set/ItemModel.h"
#include "tests/fixtures/peers/set/MarketModel.h"
#include "tests/fixtures/peers/set/MessageCodec.h"
#include "tests/fixtures/peers/set/MessageRoutes.h"

namespace {

using Json = nlohmann::json;
using R = VORN::eNetResultType;
using vorn::test::FieldAnswer;
using vorn::test::ItemModel;
using vorn::test::MarketModel;

// The market buys material 2201 at 150 (line 31) and 2202 at 80 (line 32);
// the bag holds five 2201 (uid 6) and a potion the market does not buy.
Json MarketSection() {
  // The takings start at 1000, and the sums expected below build on that. There is no "open" key,
  // and sales still succeed, so a market without it is open.
  return Json::parse(R"({"feso": 1000, "lines": [{"market": 31, "item": 2201, "price": 150},
                                                  {"market": 32, "item": 2202, "price": 80}]})");
}
ItemModel MarketBag() {
  return ItemModel(ItemModel::Parse(
      Json::parse(R"({"bag": [{"uid": 5, "item": 2101, "stack": 5}, {"uid": 6, "item": 2201, "stack": 5}]})"),
      vorn::test::FieldModel::RoadTables()));
}
// SellCost is the price of one piece, not of the whole line: selling 2 or 3 pieces both send 150.
// The count is signed so that a test can ask for a negative one. Json::array keeps the single line
// inside a list.
Json Sale(uint64_t uid, int64_t count, int64_t cost) {
  return {{"ItemInfos", Json::array({{{"ItemUid", uid}, {"SellCount", count}, {"SellCost", cost}}})}};
}
// at() throws when a reply has no Result, so a malformed reply fails the test instead of reading
// as some code.
R MarketResultOf(const FieldAnswer& a) { return static_cast<R>(a.reply.at("Result").get<int32_t>()); }
// Turns the JSON reply into the message its route names and runs the route's verifier on the
// result. A request name without a route gives false, so a misspelt name fails the check rather
// than skipping it.
bool MarketPacks(const std::string& request, const Json& reply, bool web) {
  if (web) {
    const auto r = vorn::test::WebRoutes().find(request);
    return r != vorn::test::WebRoutes().end() &&
           r->second.verifyReply(vorn::test::MessageCodec::Default().FromJson(r->second.replyTable, reply.dump()));
  }
  // The key of this map is not the request's name, so the entries are searched for it, unlike the
  // web routes above, which are looked up by name.
  for (const auto& [id, r] : vorn::test::GameRoutes())
    if (r.message.name == request)
      return r.message.verifyReply(vorn::test::MessageCodec::Default().FromJson(r.message.replyTable, reply.dump()));
  return false;
}

TEST(market_model, ASaleAtTheDaysPriceTakesTheCountAndPaysForIt) {
  MarketModel m(MarketModel::Parse(MarketSection()));
  ItemModel bag = MarketBag();
  const auto list = m.Web("ExpeditionMarketList");
  ASSERT_TRUE(list.has_value());
  // The text can be compared whole because nlohmann::json keeps object keys sorted, which puts
  // Price before TableIdx. TableIdx is the market line, 31, and not the item, 2201.
  EXPECT_EQ(list->reply.dump(), R"({"List":[{"Price":150,"TableIdx":31},{"Price":80,"TableIdx":32}]})");
  EXPECT_TRUE(MarketPacks("ExpeditionMarketList", list->reply, true));

  const auto sold = m.Game("ExpeditionMarketSell", Sale(6, 2, 150), bag);
  ASSERT_TRUE(sold.has_value());
  EXPECT_EQ(MarketResultOf(*sold), R::SUCCESS) << sold->refusal;
  EXPECT_TRUE(MarketPacks("ExpeditionMarketSell", sold->reply, false));
  // The reply carries the new total and not the gain: 1000 + 2 * 150 = 1300.
  EXPECT_EQ(sold->reply.at("CurrencyInfos").at(0).at("CurrencyValue"), 1300);
  EXPECT_EQ(bag.Held(2201), 3);
  ASSERT_EQ(sold->pushes.size(), 1u);
  // Three of the five pieces remain, so the stack is pushed as modified; the sale of the remaining
  // three below pushes a delete instead.
  EXPECT_EQ(sold->pushes[0].name, "NtfyItemModify");
  // The whole stack sold leaves the bag.
  const auto all = m.Game("ExpeditionMarketSell", Sale(6, 3, 150), bag);
  EXPECT_EQ(MarketResultOf(*all), R::SUCCESS);
  EXPECT_EQ(bag.Find(6), nullptr);
  ASSERT_EQ(all->pushes.size(), 1u);
  EXPECT_EQ(all->pushes[0].name, "NtfyItemDelete");
  // Both sales add up: 1300 + 3 * 150 = 1750.
  EXPECT_EQ(m.State().feso, 1750);
  // An empty optional means the model does not answer this request at all. A refused sale differs:
  // it has a value, with a result code in its reply.
  EXPECT_FALSE(m.Game("ExpeditionTicketInfo", Json::object(), bag).has_value()) << "left to the scenario";
}

TEST(market_model, ASaleTheServerWouldRefuseChangesNothing) {
  struct Case {
    const char* what;
    Json request;
    R want;
  };
  // Sale(6, 1, 150) would succeed, and the rows depart from it. Counts of 6, 0 and -1 share one
  // code; a -1 let through would mean a larger stack and 150 less in the takings. Uid 5 is in the
  // bag but has no market line, and is answered like an item not held. The two lines sent together
  // are each valid alone, so it is their number that is refused.
  const Case cases[] = {
      {"a price no longer the day's", Sale(6, 1, 149), R::INVALID_EXPEDITION_MARKET_SELL_COST},
      {"more than the stack holds", Sale(6, 6, 150), R::NOT_ENOUGH_ITEM_COUNT},
      {"nothing", Sale(6, 0, 150), R::NOT_ENOUGH_ITEM_COUNT},
      {"a negative count", Sale(6, -1, 150), R::NOT_ENOUGH_ITEM_COUNT},
      {"an item not held", Sale(99, 1, 150), R::NOT_FOUND_ITEM},
      {"an item the market does not buy", Sale(5, 1, 150), R::NOT_FOUND_ITEM},
      {"no line", Json{{"ItemInfos", Json::array()}}, R::INVALID_PARAMETER},
      {"two lines at once",
       Json{{"ItemInfos", Json::array({Sale(6, 1, 150)["ItemInfos"][0], Sale(6, 1, 150)["ItemInfos"][0]})}},
       R::INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MarketModel m(MarketModel::Parse(MarketSection()));
    ItemModel bag = MarketBag();
    const auto a = m.Game("ExpeditionMarketSell", c.request, bag);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(MarketResultOf(*a), c.want);
    EXPECT_FALSE(a->refusal.empty());
    EXPECT_TRUE(a->pushes.empty());
    // A refusal is still sent as a reply, so it has to fit the schema's table just as a success
    // does.
    EXPECT_TRUE(MarketPacks("ExpeditionMarketSell", a->reply, false));
    EXPECT_EQ(bag.Held(2201), 5);
    EXPECT_EQ(m.State().feso, 1000);
  }
}

TEST(market_model, AClosedMarketListsNothingAndBuysNothing) {
  Json section = MarketSection();
  section["open"] = false;
  MarketModel m(MarketModel::Parse(section));
  ItemModel bag = MarketBag();
  EXPECT_EQ(m.Web("ExpeditionMarketList")->reply.dump(), R"({"List":[]})");
  // The same sale is valid in an open market, so the code can come only from the closing.
  EXPECT_EQ(MarketResultOf(*m.Game("ExpeditionMarketSell", Sale(6, 1, 150), bag)), R::UNAVAILABLE_CONTENT);
  EXPECT_EQ(bag.Held(2201), 5);

  // A line without a price, a price of 0 and a section that is not an object. The exceptions
  // nlohmann::json throws do not derive from std::runtime_error, so one escaping from Parse would
  // fail this check.
  for (const char* text : {R"({"lines": [{"market": 31, "item": 2201}]})", R"({"lines": [{"market": 31, "item": 2201, "price": 0}]})",
                           R"([])"})
    EXPECT_THROW(MarketModel::Parse(Json::parse(text)), std::runtime_error) << text;
}

}  // namespace
