// The game peers' pioneer steps: an opening by its requirement and price,
// steps paid in currency and materials whose outcome is the scenario's draw
// as the odds allow, the anti-drop item's hold; what a server refuses is
// refused with its code and changes neither the levels, the purse nor the
// bag, and every reply and push packs as the schema's table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/peers/set/ItemModel.h"
#include "tests/fixtures/peers/set/MessageCodec.h"
#include "tests/fixtures/peers/set/MessageRoutes.h"
#include "tests/fixtures/peers/set/PioneerModel.h"
#include "tests/fixtures/peers/set/ShopModel.h"

namespace {

using Json = nlohmann::json;
using vorn::test::FieldAnswer;
using vorn::test::ItemModel;
using vorn::test::PioneerModel;
using vorn::test::ShopModel;
using R = VORN::eNetResultType;

// 1: for hero 1001, free; 2: for quest 55, 500 FESO to open; 3: for hero 1009, which the family lacks.
// Steps of 1 cost 100 FESO, two of 2301 (or 2202 beside it) and hold with one 2801;
// from step 2 a failure can drop one level, and two only at step 3.
const Json& PioneerTables() {
  static const Json tables = [] {
    Json t = Json::parse(R"({
      "cPioneerTable": [
        {"PIONEER_INDEX": 1, "REQUIRE_TYPE": "CHAR", "REQUIRE_VALUE": 1001, "REIN_PRO_INDEX": 7},
        {"PIONEER_INDEX": 2, "REQUIRE_TYPE": "QUEST", "REQUIRE_VALUE": 55, "PRICE_TYPE": "FESO_FREE", "PRICE_VALUE": 500,
         "REIN_PRO_INDEX": 7},
        {"PIONEER_INDEX": 3, "REQUIRE_TYPE": 1, "REQUIRE_VALUE": 1009, "REIN_PRO_INDEX": 7}],
      "cPioneerReinTable": [],
      "cPioneerReinProTable": [
        {"REIN_PRO_INDEX": 7, "REIN_PRO_STEP": 1, "REIN_PRO": 500000},
        {"REIN_PRO_INDEX": 7, "REIN_PRO_STEP": 2, "REIN_PRO": 500000, "DOUBLE_REIN_PRO": 100000, "DECLINE_PRO": 300000},
        {"REIN_PRO_INDEX": 7, "REIN_PRO_STEP": 3, "REIN_PRO": 500000, "DECLINE_PRO": 300000, "DOUBLE_DECLINE_PRO": 100}]
    })");
    for (int pioneer = 1; pioneer <= 3; ++pioneer)
      for (int step = 0; step <= 15; ++step)
        t["cPioneerReinTable"].push_back(
            {{"PIONEER_INDEX", pioneer}, {"REIN_STEP", step}, {"REIN_PRICE_TYPE", step ? 12 : 0},
             {"REIN_PRICE_VALUE", step ? 100 : 0}, {"MATERIAL_INDEX_01_01", 2301}, {"MATERIAL_INDEX_01_02", 2202},
             {"MATERIAL_VALUE_01", step ? 2 : 0}, {"DECLINE_PREVENTION_INDEX_01", 2801},
             {"DECLINE_PREVENTION_VALUE", 1}});
    return t;
  }();
  return tables;
}

ItemModel PioneerBag(const char* bag = R"([{"uid": 1, "item": 2301, "stack": 3}, {"uid": 2, "item": 2202, "stack": 3},
                                          {"uid": 3, "item": 2801, "stack": 1}])") {
  const Json section = {{"heroes", {{"7000001", 1001}}}, {"bag", Json::parse(bag)}};
  return ItemModel(ItemModel::Parse(section, vorn::test::FieldModel::RoadTables()));
}

ShopModel PioneerPurse(int64_t feso = 1000) {
  return ShopModel(ShopModel::Parse({{"currencies", {{"12", feso}}}}, vorn::test::FieldModel::RoadTables()));
}

PioneerModel Pioneers(const char* section) {
  return PioneerModel(PioneerModel::Parse(Json::parse(section), PioneerTables()));
}

Json StepOf(int64_t index, bool hold = false) { return {{"Idx", index}, {"IsHold", hold}}; }

std::vector<std::pair<uint64_t, int64_t>> PioneerStacks(const ItemModel& m) {
  std::vector<std::pair<uint64_t, int64_t>> out;
  for (const auto& i : m.bag()) out.emplace_back(i.uid, i.stack);
  return out;
}

// The reply and every push verify as their tables.
bool PioneerPacks(const FieldAnswer& a) {
  bool reply = false;
  for (const auto& [id, r] : vorn::test::GameRoutes())
    if (r.message.name == "PioneerStepup")
      reply = r.message.verifyReply(vorn::test::MessageCodec::Wire().FromJson(r.message.replyTable, a.reply.dump()));
  for (const auto& p : a.pushes) {
    const auto push = vorn::test::FramePushes().find(p.name);
    if (push == vorn::test::FramePushes().end() ||
        !push->second.message.verifyReply(
            vorn::test::MessageCodec::Wire().FromJson(push->second.message.replyTable, p.message.dump())))
      return false;
  }
  return reply;
}

TEST(pioneer_model, StepsPayTheirPriceAndMaterialsAndFollowTheDrawsAsTheOddsAllow) {
  // Step 1 has no jump odds: its "double" is a success; step 2 can drop and jump.
  PioneerModel model = Pioneers(R"({"levels": {"1": 0}, "draws": ["double", "drop", "double", "fail", "double"]})");
  ItemModel bag = PioneerBag(R"([{"uid": 1, "item": 2301, "stack": 3}, {"uid": 2, "item": 2202, "stack": 7}])");
  ShopModel purse = PioneerPurse();
  struct Expect {
    R result;
    int32_t step;
  };
  const Expect expected[] = {
      {R::SUCCESS, 1}, {R::FAIL_PIONEER_STEP, 0}, {R::SUCCESS, 1}, {R::FAIL_PIONEER_STEP, 1}, {R::SUCCESS, 3}};
  for (const Expect& e : expected) {
    const FieldAnswer a = model.Stepup(StepOf(1), &bag, &purse);
    EXPECT_EQ(a.reply.value("Result", -1), int(e.result)) << a.refusal;
    EXPECT_EQ(a.reply.value("Step", -1), e.step);
    EXPECT_EQ(a.reply.value("Idx", 0), 1);
    EXPECT_TRUE(a.refusal.empty()) << a.refusal;
    EXPECT_TRUE(PioneerPacks(a));
    ASSERT_FALSE(a.pushes.empty());
    EXPECT_EQ(a.pushes.front().name, "NtfyUpdateCurrency");
  }
  EXPECT_EQ(model.Level(1), 3);
  EXPECT_EQ(purse.Currency(12), 500);
  // Ten materials: the first index's three, then seven of the second.
  EXPECT_EQ(PioneerStacks(bag), (std::vector<std::pair<uint64_t, int64_t>>{}));
  // The list tells the levels as the first arrival asks for them.
  EXPECT_EQ(model.List().reply["List"], Json::parse(R"([{"Idx": 1, "Step": 3}])"));
}

TEST(pioneer_model, TheAntiDropItemIsSpentWithTheStepThatAsksForItAndHoldsADrop) {
  PioneerModel model = Pioneers(R"({"levels": {"1": 2}, "draws": ["doubleDrop", "doubleDrop"]})");
  ItemModel bag = PioneerBag(R"([{"uid": 1, "item": 2301, "stack": 9}, {"uid": 3, "item": 2801, "stack": 1}])");
  ShopModel purse = PioneerPurse();
  const FieldAnswer held = model.Stepup(StepOf(1, true), &bag, &purse);
  EXPECT_EQ(held.reply.value("Result", -1), int(R::FAIL_PIONEER_STEP_HOLD));
  EXPECT_EQ(held.reply.value("Step", -1), 2);
  EXPECT_TRUE(PioneerPacks(held));
  EXPECT_EQ(model.Level(1), 2);
  EXPECT_EQ(bag.Held(2801), 0);
  // None left: the next hold is refused before anything is paid.
  const FieldAnswer refused = model.Stepup(StepOf(1, true), &bag, &purse);
  EXPECT_EQ(refused.reply.value("Result", -1), int(R::NOT_ENOUGH_ITEM_COUNT));
  EXPECT_EQ(bag.Held(2301), 7);
  // Without the item the same draw drops two levels.
  const FieldAnswer dropped = model.Stepup(StepOf(1), &bag, &purse);
  EXPECT_EQ(dropped.reply.value("Result", -1), int(R::FAIL_PIONEER_STEP));
  EXPECT_EQ(dropped.reply.value("Step", -1), 0);
  EXPECT_EQ(purse.Currency(12), 800);
}

TEST(pioneer_model, AnOpeningAsksItsRequirementAndPriceAndStartsAtLevelZero) {
  PioneerModel model = Pioneers(R"({"clearedQuests": [55]})");
  ItemModel bag = PioneerBag();
  ShopModel purse = PioneerPurse(700);
  const FieldAnswer free = model.Stepup(StepOf(1), &bag, &purse);
  EXPECT_EQ(free.reply.value("Result", -1), int(R::SUCCESS)) << free.refusal;
  EXPECT_EQ(free.reply.value("Step", -1), 0);
  EXPECT_TRUE(free.pushes.empty()) << "a free opening pays nothing";
  const FieldAnswer priced = model.Stepup(StepOf(2), &bag, &purse);
  EXPECT_EQ(priced.reply.value("Result", -1), int(R::SUCCESS)) << priced.refusal;
  EXPECT_TRUE(PioneerPacks(priced));
  EXPECT_EQ(purse.Currency(12), 200);
  EXPECT_EQ(model.Level(2), 0);
}

TEST(pioneer_model, RefusesWhatAServerRefusesAndChangesNothing) {
  struct Case {
    const char* what;
    const char* section;
    int64_t feso;
    Json request;
    R code;
  };
  const Case cases[] = {
      {"an unknown pioneer", R"({"levels": {"1": 0}})", 1000, StepOf(9), R::NOT_FOUND_PIONEER_STEP_DATA},
      {"no index", R"({"levels": {"1": 0}})", 1000, Json::object(), R::NOT_FOUND_PIONEER_STEP_DATA},
      {"a hero the family lacks", "{}", 1000, StepOf(3), R::NOT_OPEN_PIONEER_REQUIRE},
      {"a quest not cleared", "{}", 1000, StepOf(2), R::NOT_OPEN_PIONEER_REQUIRE},
      {"an opening price short", R"({"clearedQuests": [55]})", 499, StepOf(2), R::NOT_ENOUGH_CURRENCY},
      {"an anti-drop spend on an opening", "{}", 1000, StepOf(1, true), R::INVALID_PARAMETER},
      {"the highest level", R"({"levels": {"1": 15}})", 1000, StepOf(1), R::MAX_PIONEER_STEP},
      {"a step's price short", R"({"levels": {"1": 0}})", 99, StepOf(1), R::NOT_ENOUGH_CURRENCY},
  };
  for (const Case& c : cases) {
    PioneerModel model = Pioneers(c.section);
    ItemModel bag = PioneerBag();
    ShopModel purse = PioneerPurse(c.feso);
    const auto stacks = PioneerStacks(bag);
    const FieldAnswer a = model.Stepup(c.request, &bag, &purse);
    EXPECT_EQ(a.reply.value("Result", -1), int(c.code)) << c.what;
    EXPECT_FALSE(a.refusal.empty()) << c.what;
    EXPECT_TRUE(a.pushes.empty()) << c.what;
    EXPECT_TRUE(PioneerPacks(a)) << c.what;
    EXPECT_EQ(PioneerStacks(bag), stacks) << c.what;
    EXPECT_EQ(purse.Currency(12), c.feso) << c.what;
    EXPECT_EQ(model.List().reply, Pioneers(c.section).List().reply) << c.what;
  }
  // Materials short: one of the pair's two, and a bag without the anti-drop item.
  PioneerModel model = Pioneers(R"({"levels": {"1": 0}})");
  ItemModel one = PioneerBag(R"([{"uid": 1, "item": 2202, "stack": 1}])");
  ShopModel purse = PioneerPurse();
  EXPECT_EQ(model.Stepup(StepOf(1), &one, &purse).reply.value("Result", -1), int(R::NOT_ENOUGH_ITEM_COUNT));
  ItemModel noHold = PioneerBag(R"([{"uid": 1, "item": 2301, "stack": 5}])");
  EXPECT_EQ(model.Stepup(StepOf(1, true), &noHold, &purse).reply.value("Result", -1), int(R::NOT_ENOUGH_ITEM_COUNT));
  EXPECT_EQ(model.Level(1), 0);
  EXPECT_EQ(purse.Currency(12), 1000);
}

TEST(pioneer_model, ASectionTheTablesDoNotBearIsRefusedAtTheStart) {
  for (const char* bad : {R"({"levels": {"8": 1}})", R"({"levels": {"1x": 1}})", R"({"levels": {"1": 16}})",
                          R"({"draws": ["maybe"]})", R"({"levels": []})", R"([])"})
    EXPECT_THROW(Pioneers(bad), std::runtime_error) << bad;
}

}  // namespace
