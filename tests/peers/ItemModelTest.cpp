// The game peers' item model: equip, swap, take-off, extract and refine change the
// bag and the worn items as a server does, what a server refuses is refused
// with its result code and changes nothing, and every reply and push packs
// as the schema's table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/peers/set/ItemModel.h"
#include "tests/fixtures/peers/set/MessageCodec.h"
#include "tests/fixtures/peers/set/MessageRoutes.h"

namespace {

using Json = nlohmann::json;
using vorn::test::FieldAnswer;
using vorn::test::ItemModel;

constexpr uint64_t kKnight = 7000001, kRanger = 7000002;

// The road's rows: 1101/1102 knight's swords, 1103 a ring, 1104 a ranger's
// bow, 2101 potions, 2201 charms that break into dust (2301).
ItemModel BagModel(int capacity = 300) {
  Json section = Json::parse(R"({"heroes": {"7000001": 1001, "7000002": 1002},
    "bag": [{"uid": 1, "item": 1101}, {"uid": 2, "item": 1102}, {"uid": 3, "item": 1103}, {"uid": 4, "item": 1104},
            {"uid": 5, "item": 2101, "stack": 5}, {"uid": 6, "item": 2201, "stack": 5}]})");
  section["capacity"] = capacity;
  return ItemModel(ItemModel::Parse(section, vorn::test::FieldModel::RoadTables()));
}

Json BagRequest(uint64_t hero, std::vector<uint64_t> uids) { return {{"CharUid", hero}, {"ItemUid", uids}}; }

std::vector<int> BagCodes(const FieldAnswer& a) {
  std::vector<int> out;
  for (const Json& r : a.reply["Result"]) out.push_back(r["Result"].get<int>());
  return out;
}

std::vector<uint64_t> BagUids(const std::vector<ItemModel::Item>& items) {
  std::vector<uint64_t> out;
  for (const auto& i : items) out.push_back(i.uid);
  return out;
}

bool BagPacks(const char* request, const Json& reply) {
  for (const auto& [id, r] : vorn::test::GameRoutes())
    if (r.message.name == request)
      return r.message.verifyReply(vorn::test::MessageCodec::Default().FromJson(r.message.replyTable, reply.dump()));
  return false;
}

TEST(item_model, EquipSwapAndTakeOffMoveItemsBetweenTheBagAndTheHero) {
  ItemModel m = BagModel();
  FieldAnswer a = m.Equip(BagRequest(kKnight, {1, 3}));
  EXPECT_EQ(BagCodes(a), (std::vector<int>{0, 0}));
  EXPECT_TRUE(a.refusal.empty());
  EXPECT_TRUE(BagPacks("ItemEquip", a.reply));
  EXPECT_EQ(m.Worn(kKnight).at(1).uid, 1u);  // WEAPON
  EXPECT_EQ(m.Worn(kKnight).at(4).uid, 3u);  // RING
  EXPECT_EQ(BagUids(m.bag()), (std::vector<uint64_t>{2, 4, 5, 6}));

  a = m.Swap(BagRequest(kKnight, {2}));
  ASSERT_EQ(BagCodes(a), (std::vector<int>{0}));
  EXPECT_EQ(a.reply["Result"][0]["UnEquipType"], 1) << "the slot the worn sword left";
  EXPECT_TRUE(BagPacks("ItemSwap", a.reply));
  EXPECT_EQ(m.Worn(kKnight).at(1).uid, 2u);
  EXPECT_EQ(BagUids(m.bag()), (std::vector<uint64_t>{4, 5, 6, 1}));

  a = m.UnEquip(BagRequest(kKnight, {2, 3}));
  EXPECT_EQ(BagCodes(a), (std::vector<int>{0, 0}));
  EXPECT_TRUE(BagPacks("ItemUnEquip", a.reply));
  EXPECT_TRUE(m.Worn(kKnight).empty());
  EXPECT_EQ(BagUids(m.bag()), (std::vector<uint64_t>{4, 5, 6, 1, 2, 3}));

  // An empty list is answered with an empty one.
  a = m.Equip(BagRequest(kKnight, {}));
  EXPECT_TRUE(a.reply["Result"].empty());
  EXPECT_TRUE(BagPacks("ItemEquip", a.reply));
}

TEST(item_model, RefusesWhatAServerRefusesPerItemAndKeepsTheRest) {
  struct Case {
    const char* what;
    const char* request;
    uint64_t hero;
    std::vector<uint64_t> uids;
    int code;
  };
  // 32 NOT_FOUND_ITEM, 31 NOT_FOUND_CHARACTER, 356 NONE_EQUIP_ITEM, 58
  // NOT_MATCH_JOB_TYPE, 372 ITEM_ALREADY_EQUIP_TYPE, 5 INVALID_PARAMETER.
  const Case cases[] = {
      {"an unknown hero", "equip", 9, {1}, 31},
      {"an item not in the bag", "equip", kKnight, {99}, 32},
      {"a potion", "equip", kKnight, {5}, 356},
      {"another job's bow", "equip", kKnight, {4}, 58},
      {"a second sword for a worn slot", "equip", kKnight, {2}, 372},
      {"more items than slots", "equip", kKnight, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 5},
      {"a swap into an empty slot", "swap", kKnight, {3}, 356},
      {"a swap of another job's bow", "swap", kKnight, {4}, 58},
      {"a take-off of an item not worn", "unequip", kKnight, {2}, 32},
      {"a take-off for another hero", "unequip", kRanger, {1}, 32},
  };
  for (const Case& c : cases) {
    ItemModel m = BagModel();
    ASSERT_EQ(BagCodes(m.Equip(BagRequest(kKnight, {1}))), (std::vector<int>{0}));
    const auto bag = BagUids(m.bag());
    const std::string kind = c.request;
    const FieldAnswer a = kind == "equip"  ? m.Equip(BagRequest(c.hero, c.uids))
                          : kind == "swap" ? m.Swap(BagRequest(c.hero, c.uids))
                                           : m.UnEquip(BagRequest(c.hero, c.uids));
    const std::vector<int> codes = BagCodes(a);
    ASSERT_FALSE(codes.empty()) << c.what;
    for (int code : codes) EXPECT_EQ(code, c.code) << c.what;
    EXPECT_FALSE(a.refusal.empty()) << c.what << ": the log names the refusal";
    EXPECT_EQ(BagUids(m.bag()), bag) << c.what << ": nothing moved";
    EXPECT_EQ(m.Worn(kKnight).at(1).uid, 1u) << c.what;
  }
  // One good and one bad item: the good one goes on.
  ItemModel m = BagModel();
  EXPECT_EQ(BagCodes(m.Equip(BagRequest(kKnight, {5, 1}))), (std::vector<int>{356, 0}));
  EXPECT_EQ(m.Worn(kKnight).at(1).uid, 1u);
}

TEST(item_model, ATakeOffIntoAFullBagIsRefused) {
  // A bag one short of full and two worn items.
  const Json section = Json::parse(R"({"capacity": 3, "heroes": {"7000001": 1001},
    "bag": [{"uid": 5, "item": 2101}, {"uid": 6, "item": 2201}],
    "worn": {"7000001": [{"uid": 1, "item": 1101}, {"uid": 3, "item": 1103}]}})");
  ItemModel m(ItemModel::Parse(section, vorn::test::FieldModel::RoadTables()));
  EXPECT_EQ(BagCodes(m.UnEquip(BagRequest(kKnight, {1, 3}))), (std::vector<int>{0, 33})) << "INVEN_FULL after the first";
  EXPECT_EQ(m.Worn(kKnight).at(4).uid, 3u);
  EXPECT_EQ(BagUids(m.bag()), (std::vector<uint64_t>{5, 6, 1}));
}

TEST(item_model, ExtractingTakesTheItemsAndMakesTheLeastOutputAsNewStacks) {
  ItemModel m = BagModel();
  FieldAnswer a = m.Extract({{"ItemList", {{{"ItemUid", 6}, {"ItemIdx", 2201}, {"SellCount", 5}}}}});
  EXPECT_EQ(a.reply["Result"], 0) << a.refusal;
  EXPECT_EQ(a.reply["DelUidList"], Json::array({6}));
  ASSERT_EQ(a.reply["ResultList"].size(), 1u);
  EXPECT_EQ(a.reply["ResultList"][0]["ItemIdx"], 2301);
  EXPECT_EQ(a.reply["ResultList"][0]["SellCount"], 5) << "one dust a charm at least";
  EXPECT_TRUE(BagPacks("ItemExtract", a.reply));
  ASSERT_EQ(a.pushes.size(), 1u);
  EXPECT_EQ(a.pushes[0].name, "NtfyItemCreate");
  const auto route = vorn::test::FramePushes().find("NtfyItemCreate");
  ASSERT_NE(route, vorn::test::FramePushes().end());
  EXPECT_TRUE(route->second.message.verifyReply(
      vorn::test::MessageCodec::Default().FromJson(route->second.message.replyTable, a.pushes[0].message.dump())));
  EXPECT_EQ(BagUids(m.bag()), (std::vector<uint64_t>{1, 2, 3, 4, 5, 9000000}));
  // The bag push packs too.
  const auto bag = vorn::test::FramePushes().find("NtfyInventoryList");
  ASSERT_NE(bag, vorn::test::FramePushes().end());
  EXPECT_TRUE(bag->second.message.verifyReply(
      vorn::test::MessageCodec::Default().FromJson(bag->second.message.replyTable, m.Bag().pushes[0].message.dump())));
}

TEST(item_model, ARefusedExtractChangesNothing) {
  struct Case {
    const char* what;
    Json list;
    int code;
  };
  const Json charms = {{"ItemUid", 6}, {"ItemIdx", 2201}, {"SellCount", 5}};
  Json tooMany = Json::array();
  for (int i = 0; i < 11; ++i) tooMany.push_back(charms);
  // 5 INVALID_PARAMETER, 32 NOT_FOUND_ITEM, 350 INVALID_ITEM_IDX, 57 NOT_ENOUGH_ITEM_COUNT.
  const Case cases[] = {
      {"an empty list", Json::array(), 5},
      {"more than EXTRACT_MAX_COUNT entries", tooMany, 5},
      {"an item not in the bag", Json::array({{{"ItemUid", 99}, {"ItemIdx", 2201}, {"SellCount", 1}}}), 32},
      {"the same stack twice", Json::array({charms, charms}), 32},
      {"a wrong item index", Json::array({{{"ItemUid", 6}, {"ItemIdx", 2202}, {"SellCount", 1}}}), 350},
      {"more than the stack", Json::array({{{"ItemUid", 6}, {"ItemIdx", 2201}, {"SellCount", 6}}}), 57},
      {"a count of 0", Json::array({{{"ItemUid", 6}, {"ItemIdx", 2201}, {"SellCount", 0}}}), 57},
      {"an item without extraction beside a good one",
       Json::array({charms, {{"ItemUid", 5}, {"ItemIdx", 2101}, {"SellCount", 1}}}), 350},
  };
  for (const Case& c : cases) {
    ItemModel m = BagModel();
    const auto bag = BagUids(m.bag());
    const FieldAnswer a = m.Extract({{"ItemList", c.list}});
    EXPECT_EQ(a.reply["Result"], c.code) << c.what;
    EXPECT_TRUE(a.pushes.empty()) << c.what;
    EXPECT_FALSE(a.refusal.empty()) << c.what;
    EXPECT_EQ(BagUids(m.bag()), bag) << c.what;
    EXPECT_EQ(m.bag()[5].stack, 5) << c.what;
    EXPECT_TRUE(BagPacks("ItemExtract", a.reply)) << c.what;
  }
}

TEST(item_model, ABrokenSectionIsRefusedByName) {
  const auto& tables = vorn::test::FieldModel::RoadTables();
  for (const char* text : {R"({"bag": [{"uid": 1, "item": 424242}]})",
                           R"({"bag": [{"uid": 1, "item": 1101}, {"uid": 1, "item": 1102}]})",
                           R"({"heroes": {"7000001": 9999}})", R"({"capacity": 1, "bag": [{"uid": 1, "item": 1101},
                           {"uid": 2, "item": 1102}]})", R"([])",
                           R"({"heroes": {"7000001": 1001}, "worn": {"7000001": [{"uid": 1, "item": 2101}]}})",
                           R"({"heroes": {"7000001": 1001}, "worn": {"7000001": [{"uid": 1, "item": 1101},
                           {"uid": 2, "item": 1102}]}})",
                           R"({"worn": {"7000009": [{"uid": 1, "item": 1101}]}})"})
    EXPECT_THROW(ItemModel::Parse(Json::parse(text), tables), std::runtime_error) << text;
}

// The sword 1 (step 0 or `step`), the ring 3 that no refine takes, potions
// 5 and three weapon stones 7 (one, with `lastStone`).
ItemModel RefineModel(int step = 0, bool lastStone = false) {
  Json section = Json::parse(R"({"bag": [{"uid": 1, "item": 1101}, {"uid": 3, "item": 1103},
    {"uid": 5, "item": 2101, "stack": 5}, {"uid": 7, "item": 2401, "stack": 3}]})");
  section["bag"][0]["refine"] = step;
  if (lastStone) section["bag"][3]["stack"] = 1;
  return ItemModel(ItemModel::Parse(section, vorn::test::FieldModel::RoadTables()));
}

Json RefineRequest(uint64_t item, uint64_t stone, int step) {
  return {{"Type", 1}, {"ItemUid", item}, {"ResourceUid", stone}, {"ApplyRefine", step}};
}

TEST(item_model, ARefineRaisesTheSwordToTheStepAskedAndUsesOneStone) {
  ItemModel m = RefineModel();
  FieldAnswer a = m.Refine(RefineRequest(1, 7, 1));
  EXPECT_TRUE(a.refusal.empty()) << a.refusal;
  EXPECT_EQ(a.reply["Result"], 0);
  EXPECT_EQ(a.reply["Info"]["Refine"], 1);
  EXPECT_EQ(a.reply["Info"]["ItemBaseInfo"]["Uid"], 1);
  EXPECT_TRUE(BagPacks("ItemRefine", a.reply));
  ASSERT_EQ(a.pushes.size(), 1u);
  EXPECT_EQ(a.pushes[0].name, "NtfyItemModify");
  EXPECT_EQ(a.pushes[0].message["List"][0]["ItemBaseInfo"]["Stack"], 2);
  EXPECT_EQ(m.bag()[0].refine, 1);
  EXPECT_EQ(m.Bag().pushes[0].message["List"][0]["Refine"], 1) << "the bag tells the step again";

  ItemModel last = RefineModel(0, true);
  a = last.Refine(RefineRequest(1, 7, 1));
  ASSERT_EQ(a.pushes.size(), 1u);
  EXPECT_EQ(a.pushes[0].name, "NtfyItemDelete") << "the last stone leaves the bag";
  EXPECT_EQ(BagUids(last.bag()), (std::vector<uint64_t>{1, 3, 5}));
}

TEST(item_model, ARefineTheServerRefusesChangesNothing) {
  const struct Case {
    const char* what;
    int step;
    Json request;
    int code;
  } cases[] = {
      {"an unknown item", 0, RefineRequest(99, 7, 1), 32},
      {"an item no refine takes", 0, RefineRequest(3, 7, 1), 359},
      {"a potion for a stone", 0, RefineRequest(1, 5, 1), 360},
      {"an unknown stone", 0, RefineRequest(1, 99, 1), 364},
      {"two steps with a one-step stone", 0, RefineRequest(1, 7, 2), 5},
      {"the step it has", 0, RefineRequest(1, 7, 0), 5},
      {"a step below it", 4, RefineRequest(1, 7, 3), 5},
      {"past the highest step", 15, RefineRequest(1, 7, 16), 361},
  };
  for (const Case& c : cases) {
    ItemModel m = RefineModel(c.step);
    const FieldAnswer a = m.Refine(c.request);
    EXPECT_EQ(a.reply["Result"], c.code) << c.what;
    EXPECT_FALSE(a.refusal.empty()) << c.what;
    EXPECT_TRUE(a.pushes.empty()) << c.what;
    EXPECT_EQ(m.bag()[0].refine, c.step) << c.what;
    EXPECT_EQ(m.bag()[3].stack, 3) << c.what;
    EXPECT_TRUE(BagPacks("ItemRefine", a.reply)) << c.what;
  }
}

// The equipment change plan trades one slot's items between two heroes, all
// or nothing; each hero's list then shows what he wears.
TEST(item_model, TheExchangePlanTradesSlotsAndTheListsShowTheResult) {
  ItemModel m = BagModel();
  ASSERT_TRUE(m.Equip(BagRequest(kKnight, {1, 3})).refusal.empty());
  ASSERT_TRUE(m.Equip(BagRequest(kRanger, {4})).refusal.empty());
  const auto listed = [&m](uint64_t hero) {
    std::vector<uint64_t> out;
    const FieldAnswer a = m.EquipList({{"CharUid", hero}});
    EXPECT_TRUE(BagPacks("EquipList", a.reply));
    for (const Json& d : a.reply["List"]) out.push_back(d["ItemBaseInfo"]["Uid"].get<uint64_t>());
    return out;
  };
  EXPECT_EQ(listed(kKnight), (std::vector<uint64_t>{1, 3}));
  const FieldAnswer unknown = m.EquipList({{"CharUid", 99}});
  EXPECT_TRUE(unknown.reply["List"].empty());
  EXPECT_NE(unknown.refusal.find("NOT_FOUND_CHARACTER"), std::string::npos);

  // The knight's sword cannot go to the ranger: the ring's trade is undone too.
  const Json both = {{"SwapCnt", 2},
                     {"SwapInfos", Json::array({{{"FirstCharUid", kKnight}, {"SecondCharUid", kRanger}, {"EquipType", 4}},
                                                {{"FirstCharUid", kKnight}, {"SecondCharUid", kRanger}, {"EquipType", 1}}})}};
  const FieldAnswer refused = m.EquipSwap(both);
  EXPECT_NE(refused.refusal.find("NOT_MATCH_JOB_TYPE"), std::string::npos);
  EXPECT_EQ(listed(kKnight), (std::vector<uint64_t>{1, 3}));
  EXPECT_EQ(listed(kRanger), (std::vector<uint64_t>{4}));

  const Json ring = {{"SwapCnt", 1},
                     {"SwapInfos", Json::array({{{"FirstCharUid", kKnight}, {"SecondCharUid", kRanger}, {"EquipType", "RING"}}})}};
  EXPECT_TRUE(m.EquipSwap(ring).refusal.empty());
  EXPECT_EQ(listed(kKnight), (std::vector<uint64_t>{1}));
  EXPECT_EQ(listed(kRanger), (std::vector<uint64_t>{4, 3}));
  const Json stranger = {{"SwapCnt", 1},
                         {"SwapInfos", Json::array({{{"FirstCharUid", kKnight}, {"SecondCharUid", 99}, {"EquipType", 1}}})}};
  EXPECT_NE(m.EquipSwap(stranger).refusal.find("NOT_FOUND_CHARACTER"), std::string::npos);
}

}  // namespace
