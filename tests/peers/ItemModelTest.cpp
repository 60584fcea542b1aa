// The game peers' item model: equip, swap, take-off, extract, refine, multi
// refine, upgrade, enchant and the family name item change the bag and the
// worn items as a server does, what a server refuses is refused with its
// result code and changes nothing, and every reply and push packs as the
// schema's table.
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

// These uids must match the "heroes" keys in the JSON sections below.
constexpr uint64_t kKnight = 7000001, kRanger = 7000002;

// The road's rows: 1101/1102 knight's swords, 1103 a ring, 1104 a ranger's
// bow, 2101 potions, 2201 charms that break into dust (2301).
ItemModel BagModel(int capacity = 300) {
  // The order of the bag is relied on: tests compare the uids in order and find the charms at
  // position 5.
  Json section = Json::parse(R"({"heroes": {"7000001": 1001, "7000002": 1002},
    "bag": [{"uid": 1, "item": 1101}, {"uid": 2, "item": 1102}, {"uid": 3, "item": 1103}, {"uid": 4, "item": 1104},
            {"uid": 5, "item": 2101, "stack": 5}, {"uid": 6, "item": 2201, "stack": 5}]})");
  section["capacity"] = capacity;
  return ItemModel(ItemModel::Parse(section, vorn::test::FieldModel::RoadTables()));
}

Json BagRequest(uint64_t hero, std::vector<uint64_t> uids) { return {{"CharUid", hero}, {"ItemUid", uids}}; }

// One code for each item asked, in the order of the request. It fits replies whose Result is a
// list, not Extract's, where Result is a single number.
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

bool InBagOf(const ItemModel& m, uint64_t uid) {
  for (const auto& i : m.bag())
    if (i.uid == uid) return true;
  return false;
}

// Looks up the route by request name, encodes the reply with that route's reply table and runs its
// verifier over the bytes. A name with no route gives false, so a misspelt one fails the test
// instead of passing unnoticed.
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
  // Worn is keyed by slot number, and at() throws when the slot is empty.
  EXPECT_EQ(m.Worn(kKnight).at(1).uid, 1u);  // WEAPON
  EXPECT_EQ(m.Worn(kKnight).at(4).uid, 3u);  // RING
  EXPECT_EQ(BagUids(m.bag()), (std::vector<uint64_t>{2, 4, 5, 6}));

  // Sword 2 takes the slot of sword 1, which goes to the end of the bag: 2, 4, 5, 6 becomes 4, 5,
  // 6, 1.
  a = m.Swap(BagRequest(kKnight, {2}));
  ASSERT_EQ(BagCodes(a), (std::vector<int>{0}));
  EXPECT_EQ(a.reply["Result"][0]["UnEquipType"], 1) << "the slot the worn sword left";
  EXPECT_TRUE(BagPacks("ItemSwap", a.reply));
  EXPECT_EQ(m.Worn(kKnight).at(1).uid, 2u);
  EXPECT_EQ(BagUids(m.bag()), (std::vector<uint64_t>{4, 5, 6, 1}));

  // Items taken off are appended in the order of the request, 2 and then 3.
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
  // One refused request. The code is expected for every uid in the list, not just for one of them.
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
  // Each case starts from a new model whose knight already wears sword 1. The unknown hero asks
  // for that very sword, which is no longer in the bag, and still gets 31 instead of 32: the hero
  // is checked first. Likewise the twelve copies of sword 2 get 5 and not 372, so the number of
  // entries is checked before the items.
  for (const Case& c : cases) {
    ItemModel m = BagModel();
    ASSERT_EQ(BagCodes(m.Equip(BagRequest(kKnight, {1}))), (std::vector<int>{0}));
    const auto bag = BagUids(m.bag());
    const std::string kind = c.request;
    // Any word other than "equip" and "swap" ends in UnEquip.
    const FieldAnswer a = kind == "equip"  ? m.Equip(BagRequest(c.hero, c.uids))
                          : kind == "swap" ? m.Swap(BagRequest(c.hero, c.uids))
                                           : m.UnEquip(BagRequest(c.hero, c.uids));
    const std::vector<int> codes = BagCodes(a);
    // Without this an empty code list would skip the loop below and the case would pass without
    // checking a code.
    ASSERT_FALSE(codes.empty()) << c.what;
    for (int code : codes) EXPECT_EQ(code, c.code) << c.what;
    EXPECT_FALSE(a.refusal.empty()) << c.what << ": the log names the refusal";
    EXPECT_EQ(BagUids(m.bag()), bag) << c.what << ": nothing moved";
    EXPECT_EQ(m.Worn(kKnight).at(1).uid, 1u) << c.what;
  }
  // One good and one bad item: the good one goes on.
  ItemModel m = BagModel();
  // Items are judged one by one: the potion is refused, the sword after it is still put on, and
  // the codes keep the request's order.
  EXPECT_EQ(BagCodes(m.Equip(BagRequest(kKnight, {5, 1}))), (std::vector<int>{356, 0}));
  EXPECT_EQ(m.Worn(kKnight).at(1).uid, 1u);
}

TEST(item_model, ATakeOffIntoAFullBagIsRefused) {
  // A bag one short of full and two worn items.
  const Json section = Json::parse(R"({"capacity": 3, "heroes": {"7000001": 1001},
    "bag": [{"uid": 5, "item": 2101}, {"uid": 6, "item": 2201}],
    "worn": {"7000001": [{"uid": 1, "item": 1101}, {"uid": 3, "item": 1103}]}})");
  ItemModel m(ItemModel::Parse(section, vorn::test::FieldModel::RoadTables()));
  // The bag holds two of three. The sword takes the last place, so the ring finds it full and
  // stays worn; the first take-off is not undone.
  EXPECT_EQ(BagCodes(m.UnEquip(BagRequest(kKnight, {1, 3}))), (std::vector<int>{0, 33})) << "INVEN_FULL after the first";
  EXPECT_EQ(m.Worn(kKnight).at(4).uid, 3u);
  EXPECT_EQ(BagUids(m.bag()), (std::vector<uint64_t>{5, 6, 1}));
}

TEST(item_model, ExtractingTakesTheItemsAndMakesTheLeastOutputAsNewStacks) {
  ItemModel m = BagModel();
  // All five charms are asked for, so the stack empties and its uid appears in DelUidList.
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
  // A push is checked as a reply is, but with the table that FramePushes gives for its name.
  EXPECT_TRUE(route->second.message.verifyReply(
      vorn::test::MessageCodec::Default().FromJson(route->second.message.replyTable, a.pushes[0].message.dump())));
  // The dust is a new stack at the end of the bag, and 9000000 is the uid the model gave it. The
  // charms, uid 6, are gone.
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
  // Eleven copies of a good entry. They are answered 5, while two copies get 32, so the length of
  // the list is judged before its entries.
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
  // Unlike Equip, an extract is all or nothing: in the last case the good charms stand first in
  // the list and must still be there afterwards.
  for (const Case& c : cases) {
    ItemModel m = BagModel();
    const auto bag = BagUids(m.bag());
    const FieldAnswer a = m.Extract({{"ItemList", c.list}});
    EXPECT_EQ(a.reply["Result"], c.code) << c.what;
    EXPECT_TRUE(a.pushes.empty()) << c.what;
    EXPECT_FALSE(a.refusal.empty()) << c.what;
    EXPECT_EQ(BagUids(m.bag()), bag) << c.what;
    // The uids alone would not show a stack that was only partly used, so the count at position 5,
    // the charms, is checked as well.
    EXPECT_EQ(m.bag()[5].stack, 5) << c.what;
    EXPECT_TRUE(BagPacks("ItemExtract", a.reply)) << c.what;
  }
}

// The family's new name is paid with one name-change item (2801); anything
// else a server refuses changes nothing.
TEST(item_model, ANameChangeItemPaysForTheFamilysNewName) {
  // The stack of two name-change items sits at position 1, where the refused cases check it.
  const auto withTicket = [] {
    Json section = Json::parse(R"({"heroes": {"7000001": 1001},
      "bag": [{"uid": 5, "item": 2101, "stack": 5}, {"uid": 9, "item": 2801, "stack": 2}]})");
    section["capacity"] = 300;
    return ItemModel(ItemModel::Parse(section, vorn::test::FieldModel::RoadTables()));
  };
  ItemModel m = withTicket();
  const FieldAnswer taken = m.ChangeFamilyName({{"ItemUid", 9}, {"NewFamilyName", "Ember"}});
  EXPECT_EQ(taken.reply["Result"], 0);
  EXPECT_EQ(taken.reply["FamilyName"], "Ember");
  EXPECT_TRUE(taken.refusal.empty());
  ASSERT_EQ(taken.pushes.size(), 1u);
  // One item is left of the two, so the stack is reported as changed and not as deleted.
  EXPECT_EQ(taken.pushes[0].name, "NtfyItemModify") << "one of the two used";
  EXPECT_TRUE(BagPacks("ItemUseChangeFamilyName", taken.reply));

  // 32 NOT_FOUND_ITEM, 350 INVALID_ITEM_IDX, 65 INVALID_STRING_LENGTH.
  const struct {
    // A missing name and an empty one get the same code. In the last row the 65 inside std::string
    // is the length of the name, while the 65 after it is the expected code.
    const char* what;
    Json request;
    int code;
  } cases[] = {
      {"an item not in the bag", {{"ItemUid", 99}, {"NewFamilyName", "Ember"}}, 32},
      {"a potion", {{"ItemUid", 5}, {"NewFamilyName", "Ember"}}, 350},
      {"an empty name", {{"ItemUid", 9}, {"NewFamilyName", ""}}, 65},
      {"no name", {{"ItemUid", 9}}, 65},
      {"an overlong name", {{"ItemUid", 9}, {"NewFamilyName", std::string(65, 'x')}}, 65},
  };
  for (const auto& c : cases) {
    ItemModel fresh = withTicket();
    const FieldAnswer a = fresh.ChangeFamilyName(c.request);
    EXPECT_EQ(a.reply["Result"], c.code) << c.what;
    EXPECT_FALSE(a.refusal.empty()) << c.what;
    EXPECT_TRUE(a.pushes.empty()) << c.what;
    // No refusal may use up a name-change item.
    EXPECT_EQ(fresh.bag()[1].stack, 2) << c.what;
    EXPECT_TRUE(BagPacks("ItemUseChangeFamilyName", a.reply)) << c.what;
  }
}

TEST(item_model, ABrokenSectionIsRefusedByName) {
  const auto& tables = vorn::test::FieldModel::RoadTables();
  // The texts break, in turn: a known item index, unique uids, a known hero, the capacity, the
  // section being an object, a wearable item in "worn", one item per slot, worn items only for a
  // listed hero, a period that is not negative, true or false for "active", true or false for each
  // option, and at most 13 options.
  for (const char* text : {R"({"bag": [{"uid": 1, "item": 424242}]})",
                           R"({"bag": [{"uid": 1, "item": 1101}, {"uid": 1, "item": 1102}]})",
                           R"({"heroes": {"7000001": 9999}})", R"({"capacity": 1, "bag": [{"uid": 1, "item": 1101},
                           {"uid": 2, "item": 1102}]})", R"([])",
                           R"({"heroes": {"7000001": 1001}, "worn": {"7000001": [{"uid": 1, "item": 2101}]}})",
                           R"({"heroes": {"7000001": 1001}, "worn": {"7000001": [{"uid": 1, "item": 1101},
                           {"uid": 2, "item": 1102}]}})",
                           R"({"worn": {"7000009": [{"uid": 1, "item": 1101}]}})",
                           R"({"bag": [{"uid": 1, "item": 2101, "periodIn": -60}]})",
                           R"({"autoExtract": {"active": 1}})", R"({"autoExtract": {"options": [true, 0]}})",
                           R"({"autoExtract": {"options": [false, false, false, false, false, false, false,
                           false, false, false, false, false, false, false]}})"})
    EXPECT_THROW(ItemModel::Parse(Json::parse(text), tables), std::runtime_error) << text;
}

// The auto-extract setting is the family's: none until it sends one, then
// the last one taken; a setting with more flags than options is refused and
// the one held stays.
TEST(item_model, TheAutoExtractSettingIsKeptAsSentAndAnOversizedOneIsRefused) {
  ItemModel m = BagModel();
  // Null tells "never sent" apart from a setting that is switched off.
  EXPECT_TRUE(m.autoExtract().is_null());
  // Builds a whole request with the given number of flags, all true.
  const auto setting = [](bool active, size_t flags) {
    return Json{{"AutoExtractInfo", {{"Active", active}, {"Options", std::vector<bool>(flags, true)}}}};
  };
  const FieldAnswer taken = m.AutoExtractOption(setting(true, 13));
  EXPECT_EQ(taken.reply["Result"], 0);
  EXPECT_TRUE(taken.refusal.empty());
  EXPECT_TRUE(BagPacks("AutoExtractOption", taken.reply));
  // The model keeps the inner AutoExtractInfo object, not the request around it.
  EXPECT_EQ(m.autoExtract(), setting(true, 13)["AutoExtractInfo"]);
  // 14 flags are one more than the 13 just taken. This request also turns Active off, so the
  // comparison below would show even a partly stored setting.
  const FieldAnswer refused = m.AutoExtractOption(setting(false, 14));
  EXPECT_EQ(refused.reply["Result"], static_cast<int>(VORN::eNetResultType::INVALID_PARAMETER));
  EXPECT_FALSE(refused.refusal.empty());
  EXPECT_EQ(m.autoExtract(), setting(true, 13)["AutoExtractInfo"]) << "the setting held stays";
}

// The sword 1 (step 0 or `step`), the ring 3 that no refine takes, potions
// 5, three weapon stones 7 (one, with `lastStone`), two safe stones 8, a
// second sword 9 and `vis` to pay with. The sword's steps cost 100, 200
// and 300; step 3 is the first unsure one.
ItemModel RefineModel(int step = 0, bool lastStone = false, int64_t vis = 1000) {
  // Positions matter here and in the tests: 0 is sword 1, 3 the weapon stones, 4 the safe stones,
  // and sword 9 comes last.
  Json section = Json::parse(R"({"bag": [{"uid": 1, "item": 1101}, {"uid": 3, "item": 1103},
    {"uid": 5, "item": 2101, "stack": 5}, {"uid": 7, "item": 2401, "stack": 3}, {"uid": 8, "item": 2402, "stack": 2},
    {"uid": 9, "item": 1101}]})");
  // The step, the VIS and the stone count are patched in before Parse, so the model starts in that
  // state without any refine having run.
  section["bag"][0]["refine"] = step;
  section["vis"] = vis;
  if (lastStone) section["bag"][3]["stack"] = 1;
  return ItemModel(ItemModel::Parse(section, vorn::test::FieldModel::RoadTables()));
}

// ApplyRefine is the step to reach, not the number of steps to add: a sword at 2 asks for 3.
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
  // The order is checked too: first the stone's change, then the currency.
  ASSERT_EQ(a.pushes.size(), 2u);
  EXPECT_EQ(a.pushes[0].name, "NtfyItemModify");
  EXPECT_EQ(a.pushes[0].message["List"][0]["ItemBaseInfo"]["Stack"], 2);
  EXPECT_EQ(a.pushes[1].name, "NtfyUpdateCurrency");
  // PaidValue is the balance left after paying, 1000 - 100 = 900, not the price.
  EXPECT_EQ(a.pushes[1].message["PaidValue"], 900) << "step 1's price paid";
  EXPECT_EQ(m.vis(), 900);
  EXPECT_EQ(m.bag()[0].refine, 1);
  EXPECT_EQ(m.Bag().pushes[0].message["List"][0]["Refine"], 1) << "the bag tells the step again";

  // With a single stone the same refine empties the stack, so the push is a delete instead of a
  // modify.
  ItemModel last = RefineModel(0, true);
  a = last.Refine(RefineRequest(1, 7, 1));
  ASSERT_FALSE(a.pushes.empty());
  EXPECT_EQ(a.pushes[0].name, "NtfyItemDelete") << "the last stone leaves the bag";
  EXPECT_EQ(BagUids(last.bag()), (std::vector<uint64_t>{1, 3, 5, 8, 9}));
}

// An unsure step fails every time: the safe stone keeps the item at its
// step, a plain stone loses it; both use the stone and pay the step.
TEST(item_model, ARefineFailingAnUnsureStepKeepsTheItemWithASafeStoneAndLosesItWithout) {
  ItemModel m = RefineModel(2);
  // The sword stands at 2 and asks for step 3, priced 300. The safe stone leaves it at 2, and 1000
  // - 300 leaves 700 VIS.
  FieldAnswer a = m.Refine(RefineRequest(1, 8, 3));
  EXPECT_EQ(a.reply["Result"], 362);
  EXPECT_EQ(a.reply["Info"]["Refine"], 2);
  EXPECT_TRUE(BagPacks("ItemRefine", a.reply));
  EXPECT_EQ(m.bag()[0].refine, 2);
  EXPECT_EQ(m.bag()[4].stack, 1) << "the safe stone is used";
  EXPECT_EQ(m.vis(), 700);

  // The same model goes on with a plain stone: another 300 is paid, which leaves 400, and the
  // sword is lost.
  a = m.Refine(RefineRequest(1, 7, 3));
  EXPECT_EQ(a.reply["Result"], 363);
  EXPECT_EQ(a.reply["Info"]["ItemBaseInfo"]["Uid"], 1) << "the lost item as it was";
  EXPECT_TRUE(BagPacks("ItemRefine", a.reply));
  EXPECT_FALSE(InBagOf(m, 1));
  ASSERT_FALSE(a.pushes.empty());
  EXPECT_EQ(a.pushes[0].name, "NtfyItemDelete") << "the client hears the sword is gone";
  // A delete push lists bare uids, while a modify push lists whole item records.
  EXPECT_EQ(a.pushes[0].message["List"], Json::array({1}));
  EXPECT_EQ(m.vis(), 400);
}

TEST(item_model, ARefineTheServerRefusesChangesNothing) {
  // step is the sword's step before the request. Rows that leave vis out start with 1000.
  const struct Case {
    const char* what;
    int step;
    Json request;
    int code;
    int64_t vis = 1000;
  } cases[] = {
      {"an unknown item", 0, RefineRequest(99, 7, 1), 32},
      {"an item no refine takes", 0, RefineRequest(3, 7, 1), 359},
      {"a potion for a stone", 0, RefineRequest(1, 5, 1), 360},
      {"an unknown stone", 0, RefineRequest(1, 99, 1), 364},
      {"two steps with a one-step stone", 0, RefineRequest(1, 7, 2), 5},
      {"the step it has", 0, RefineRequest(1, 7, 0), 5},
      {"a step below it", 4, RefineRequest(1, 7, 3), 5},
      {"past the highest step", 15, RefineRequest(1, 7, 16), 361},
      {"VIS short of the step's price", 0, RefineRequest(1, 7, 1), 39, 99},
  };
  // The price case has 99 VIS against step 1's 100, one short. A step at or below the present one
  // and a jump of two steps get 5, while a sword at 15 asking for 16 gets 361.
  for (const Case& c : cases) {
    ItemModel m = RefineModel(c.step, false, c.vis);
    const FieldAnswer a = m.Refine(c.request);
    EXPECT_EQ(a.reply["Result"], c.code) << c.what;
    EXPECT_FALSE(a.refusal.empty()) << c.what;
    EXPECT_TRUE(a.pushes.empty()) << c.what;
    EXPECT_EQ(m.bag()[0].refine, c.step) << c.what;
    // Position 3 holds the weapon stones: a refused refine must not use one.
    EXPECT_EQ(m.bag()[3].stack, 3) << c.what;
    EXPECT_EQ(m.vis(), c.vis) << c.what;
    EXPECT_TRUE(BagPacks("ItemRefine", a.reply)) << c.what;
  }
}

// The equipment change plan trades one slot's items between two heroes, all
// or nothing; each hero's list then shows what he wears.
TEST(item_model, TheExchangePlanTradesSlotsAndTheListsShowTheResult) {
  ItemModel m = BagModel();
  ASSERT_TRUE(m.Equip(BagRequest(kKnight, {1, 3})).refusal.empty());
  ASSERT_TRUE(m.Equip(BagRequest(kRanger, {4})).refusal.empty());
  // Reads the worn uids back through EquipList, so every use also checks that its reply packs. The
  // weapon comes before the ring.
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
  // The reason is looked for by name in the refusal text, as it is for EquipSwap below.
  EXPECT_NE(unknown.refusal.find("NOT_FOUND_CHARACTER"), std::string::npos);

  // The knight's sword cannot go to the ranger: the ring's trade is undone too.
  const Json both = {{"SwapCnt", 2},
                     {"SwapInfos", Json::array({{{"FirstCharUid", kKnight}, {"SecondCharUid", kRanger}, {"EquipType", 4}},
                                                {{"FirstCharUid", kKnight}, {"SecondCharUid", kRanger}, {"EquipType", 1}}})}};
  // The ring's trade stands first in the plan and could go through alone. The sword after it
  // fails, so both lists must read as before.
  const FieldAnswer refused = m.EquipSwap(both);
  EXPECT_NE(refused.refusal.find("NOT_MATCH_JOB_TYPE"), std::string::npos);
  EXPECT_EQ(listed(kKnight), (std::vector<uint64_t>{1, 3}));
  EXPECT_EQ(listed(kRanger), (std::vector<uint64_t>{4}));

  // EquipType may be a name as well as the number used above. The ranger wears no ring, so this
  // also trades against an empty slot: the ring moves over and the knight gets nothing back.
  const Json ring = {{"SwapCnt", 1},
                     {"SwapInfos", Json::array({{{"FirstCharUid", kKnight}, {"SecondCharUid", kRanger}, {"EquipType", "RING"}}})}};
  EXPECT_TRUE(m.EquipSwap(ring).refusal.empty());
  EXPECT_EQ(listed(kKnight), (std::vector<uint64_t>{1}));
  EXPECT_EQ(listed(kRanger), (std::vector<uint64_t>{4, 3}));
  const Json stranger = {{"SwapCnt", 1},
                         {"SwapInfos", Json::array({{{"FirstCharUid", kKnight}, {"SecondCharUid", 99}, {"EquipType", 1}}})}};
  EXPECT_NE(m.EquipSwap(stranger).refusal.find("NOT_FOUND_CHARACTER"), std::string::npos);
}

// One step is asked for all the items together, and the stones are a list of stack uids, not one
// uid as in a single refine.
Json MultiRequest(std::vector<uint64_t> items, int step, std::vector<uint64_t> stones) {
  Json list = Json::array();
  for (uint64_t uid : items) list.push_back({{"ItemUid", uid}});
  return {{"ItemList", std::move(list)}, {"ApplyRefine", step}, {"ResourceList", std::move(stones)}};
}

// The counterpart of BagCodes for a multi refine, whose entries stand under ResultList.
std::vector<int> MultiCodes(const FieldAnswer& a) {
  std::vector<int> out;
  for (const Json& r : a.reply["ResultList"]) out.push_back(r["Result"].get<int>());
  return out;
}

TEST(item_model, AMultiRefineTakesEverySwordToTheStepAndFailsEachAtTheUnsureStep) {
  // 1200 VIS covers both rounds: 500 for the first leaves 700, and two failed tries at step 3 for
  // 300 each leave 100.
  ItemModel m = RefineModel(1, false, 1200);
  // Sword 1 at step 1 and sword 9 at 0 to step 2: three stones, 200 + 100 + 200 VIS.
  FieldAnswer a = m.MultiRefine(MultiRequest({1, 9}, 2, {7}));
  EXPECT_TRUE(a.refusal.empty()) << a.refusal;
  EXPECT_EQ(MultiCodes(a), (std::vector<int>{0, 0}));
  // Results keep the order of the request, so entry 1 is sword 9.
  EXPECT_EQ(a.reply["ResultList"][1]["ItemInfo"]["Refine"], 2);
  EXPECT_TRUE(BagPacks("ItemMultiRefine", a.reply));
  EXPECT_EQ(m.bag()[0].refine, 2);
  EXPECT_EQ(m.bag().back().refine, 2) << "sword 9";
  EXPECT_FALSE(InBagOf(m, 7)) << "all three stones used";
  EXPECT_EQ(m.vis(), 700);

  // Step 3 is unsure: with safe stones both swords stay at 2 and two stones go.
  a = m.MultiRefine(MultiRequest({1, 9}, 3, {8}));
  EXPECT_EQ(MultiCodes(a), (std::vector<int>{362, 362}));
  EXPECT_EQ(a.reply["ResultList"][0]["FailRefine"], 3);
  EXPECT_TRUE(BagPacks("ItemMultiRefine", a.reply));
  EXPECT_EQ(m.bag()[0].refine, 2);
  // One safe stone goes for each sword, which empties the stack of two.
  EXPECT_FALSE(InBagOf(m, 8));
  EXPECT_EQ(m.vis(), 100) << "each failed step is paid";

  ItemModel plain = RefineModel(2);
  a = plain.MultiRefine(MultiRequest({1}, 3, {7}));
  EXPECT_EQ(MultiCodes(a), (std::vector<int>{363}));
  EXPECT_FALSE(InBagOf(plain, 1)) << "the sword is lost";
  ASSERT_FALSE(a.pushes.empty());
  EXPECT_EQ(a.pushes[0].name, "NtfyItemDelete");
  EXPECT_EQ(a.pushes[0].message["List"], Json::array({1}));
  // Sword 9 was not in the request and must outlive the loss of sword 1.
  EXPECT_TRUE(InBagOf(plain, 9));
}

TEST(item_model, AMultiRefineTheServerRefusesChangesNothingAndAnswersEveryEntry) {
  // The code is expected for every entry, even where only one is bad: items 1 and 99 both get 32.
  // This differs from Equip, which judges each item alone.
  const struct Case {
    const char* what;
    Json request;
    int code;
    int64_t vis = 1000;
  } cases[] = {
      {"no items", MultiRequest({}, 1, {7}), 5},
      {"eleven items", MultiRequest({1, 9, 1, 9, 1, 9, 1, 9, 1, 9, 1}, 1, {7}), 5},
      {"no stones", MultiRequest({1, 9}, 1, {}), 364},
      {"an unknown item", MultiRequest({1, 99}, 1, {7}), 32},
      {"an item twice", MultiRequest({1, 1}, 1, {7}), 32},
      {"a ring no refine takes", MultiRequest({1, 3}, 1, {7}), 359},
      {"a potion for a stone", MultiRequest({1, 9}, 1, {5}), 360},
      {"a stone twice", MultiRequest({1, 9}, 1, {7, 7}), 364},
      {"a step one already has", MultiRequest({1, 9}, 0, {7}), 5},
      {"past the highest step", MultiRequest({1, 9}, 16, {7}), 5},
      {"stones short of the steps", MultiRequest({1, 9}, 2, {7}), 57},
      {"VIS short of the steps", MultiRequest({1, 9}, 1, {7}), 39, 199},
  };
  // Two cases sit just past a limit. Two swords taken from 0 to 2 need four stones and there are
  // three, while their 600 VIS would be covered. Two swords taken to step 1 cost 200 VIS and there
  // are 199, while the stones suffice.
  for (const Case& c : cases) {
    ItemModel m = RefineModel(0, false, c.vis);
    const FieldAnswer a = m.MultiRefine(c.request);
    EXPECT_FALSE(a.refusal.empty()) << c.what;
    // For the request with no items this expects an empty list. The code loop below then runs zero
    // times, so that row rests on the refusal and the unchanged state.
    EXPECT_EQ(a.reply["ResultList"].size(), c.request["ItemList"].size()) << c.what;
    for (int code : MultiCodes(a)) EXPECT_EQ(code, c.code) << c.what;
    EXPECT_TRUE(a.pushes.empty()) << c.what;
    EXPECT_EQ(m.bag()[0].refine, 0) << c.what;
    EXPECT_EQ(m.bag()[3].stack, 3) << c.what;
    EXPECT_EQ(m.vis(), c.vis) << c.what;
    EXPECT_TRUE(BagPacks("ItemMultiRefine", a.reply)) << c.what;
  }
}

}  // namespace

namespace {

// The road's rows with an upgrade (sword 1101 and a +15 sword plus 25 of
// the materials 2601/2602 into sword 1105 for 500 VIS) and the sword's
// enchant abilities (stones of values 1 and 2 only, 50 VIS).
Json UpgradeTables() {
  // A copy, so the rows added here do not reach the road tables that the other tests use.
  Json t = vorn::test::FieldModel::RoadTables();
  for (const char* row : {R"({"ITEM_INDEX": 1105, "ITEM_TYPE_01": "EQUIP", "ITEM_TYPE_02": "WEAPON", "REQUIRE_JOB": "FIGHTER"})",
                          R"({"ITEM_INDEX": 2501, "ITEM_TYPE_01": "RESOURCE", "ITEM_TYPE_02": "ENCHANT_STONE", "VARIABLE_VALUE": 1})",
                          R"({"ITEM_INDEX": 2502, "ITEM_TYPE_01": "RESOURCE", "ITEM_TYPE_02": "ENCHANT_STONE", "VARIABLE_VALUE": 3})",
                          R"({"ITEM_INDEX": 2601, "ITEM_TYPE_01": "RESOURCE", "ITEM_TYPE_02": "MATERIAL"})",
                          R"({"ITEM_INDEX": 2602, "ITEM_TYPE_01": "RESOURCE", "ITEM_TYPE_02": "MATERIAL"})"})
    t["cItemBasicTable"].push_back(Json::parse(row));
  // Ties sword 1101 to ability 700, which is added below. The ring gets no such entry, and the
  // enchant test relies on that.
  for (Json& row : t["cItemEquipTable"])
    if (row["ITEM_INDEX"] == 1101) row["ENCHANT_ABILITY_INDEX_01"] = 700;
  for (Json& row : t["cItemPriceTable"])
    if (row["PRICE_INDEX"] == 1) row["ENCHANT_PRICE_VALUE_01"] = 50;
  // The four maxima belong to one ability. The enchant test expects 5, the first of them, from a
  // stone of value 1.
  t["cItemAbilityTable"] = Json::parse(R"([
    {"ITEM_ABILITY_INDEX": 700, "ITEM_ABILITY_KEY": 1, "ABILITY_TYPE": "ATK_IN", "ABILITY_RANGE_MAX_01": 5,
     "ABILITY_RANGE_MAX_02": 10, "ABILITY_RANGE_MAX_03": 15, "ABILITY_RANGE_MAX_04": 20}])");
  // The first material is the sword being upgraded, the second the +15 sword, and the third a
  // total of 25 that 2601 and 2602 may fill together.
  t["cUpgradeTable"] = Json::parse(R"([{"UPGRADE_INDEX": 900, "UPGRADE_PRICE_TYPE": "VIS", "UPGRADE_PRICE_VALUE": 500,
    "MATERIAL_INDEX_01_01": 1101, "MATERIAL_INDEX_02_01": 1101, "MATERIAL_VALUE_02": 1, "REQUIRE_VALUE_02": 15,
    "MATERIAL_INDEX_03_01": 2601, "MATERIAL_INDEX_03_02": 2602, "MATERIAL_VALUE_03": 25, "RESULT_INDEX": 1105}])");
  return t;
}

// Sword 1 at +3, sword 2 at +15, sword 3 at +14, the ring 4, potions 5,
// `materials` + 10 materials (10, 11), enchant stones 20 (two, value 1) and
// 21 (value 3).
ItemModel UpgradeModel(int64_t vis = 1000, int64_t materials = 20) {
  Json section = Json::parse(R"({"bag": [{"uid": 1, "item": 1101, "refine": 3}, {"uid": 2, "item": 1101, "refine": 15},
    {"uid": 3, "item": 1101, "refine": 14}, {"uid": 4, "item": 1103}, {"uid": 5, "item": 2101, "stack": 5},
    {"uid": 10, "item": 2601}, {"uid": 11, "item": 2602, "stack": 10},
    {"uid": 20, "item": 2501, "stack": 2}, {"uid": 21, "item": 2502}]})");
  // Position 5 is the stack with uid 10. Uid 11 keeps its 10, so the default of 20 gives 30
  // materials against the 25 needed.
  section["bag"][5]["stack"] = materials;
  section["vis"] = vis;
  return ItemModel(ItemModel::Parse(section, UpgradeTables()));
}

// Gives null when the uid is not in the bag. The pointer leads into the model's own bag, so look
// the item up again after a call that changes it.
const ItemModel::Item* Held(const ItemModel& m, uint64_t uid) {
  for (const auto& i : m.bag())
    if (i.uid == uid) return &i;
  return nullptr;
}

// The equip list starts with the item to upgrade and then names the ingredient; a list in another
// order is refused.
Json UpgradeRequest(uint64_t item, std::vector<uint64_t> equip, int64_t row = 900) {
  return {{"UpgradeIdx", row}, {"ItemUid", item}, {"EquipList", std::move(equip)}};
}

}  // namespace

TEST(item_model, AnUpgradeTurnsTheSwordIntoTheRowsResultAndUsesItsIngredients) {
  ItemModel m = UpgradeModel();
  const FieldAnswer a = m.Upgrade(UpgradeRequest(1, {1, 2}));
  EXPECT_TRUE(a.refusal.empty()) << a.refusal;
  EXPECT_EQ(a.reply["Result"], 0);
  EXPECT_EQ(a.reply["Info"]["ItemBaseInfo"]["Uid"], 1);
  // The sword keeps its uid and changes its item index, so it is the same bag entry with a new
  // kind.
  EXPECT_EQ(a.reply["Info"]["ItemBaseInfo"]["Idx"], 1105);
  EXPECT_TRUE(BagPacks("ItemUpgrade", a.reply));
  ASSERT_NE(Held(m, 1), nullptr);
  EXPECT_EQ(Held(m, 1)->index, 1105);
  // The +3 the sword had does not carry over to the result.
  EXPECT_EQ(Held(m, 1)->refine, 0);
  EXPECT_EQ(Held(m, 2), nullptr) << "the +15 ingredient is used";
  EXPECT_NE(Held(m, 3), nullptr);
  EXPECT_EQ(Held(m, 10), nullptr) << "the first material all used";
  ASSERT_NE(Held(m, 11), nullptr);
  // 25 are needed: all 20 of uid 10 go first, then 5 of the 10 in uid 11, which leaves 5.
  EXPECT_EQ(Held(m, 11)->stack, 5) << "the second material makes up the rest";
  EXPECT_EQ(m.vis(), 500);
}

TEST(item_model, AnUpgradeTheServerRefusesChangesNothing) {
  // Rows that leave out vis and materials start with 1000 and 20, which is enough for the upgrade.
  // Each of the other rows is one short: 14 + 10 materials make 24 of 25, and 499 VIS stand
  // against 500.
  const struct Case {
    const char* what;
    Json request;
    int code;
    int64_t vis = 1000, materials = 20;
  } cases[] = {
      {"no such row", UpgradeRequest(1, {1, 2}, 901), 5},
      {"an unknown item", UpgradeRequest(99, {99, 2}), 32},
      {"an item the row does not upgrade", UpgradeRequest(4, {4, 2}), 350},
      {"a list not led by the item", UpgradeRequest(1, {2, 1}), 5},
      {"no ingredient", UpgradeRequest(1, {1}), 64},
      {"an ingredient one step short", UpgradeRequest(1, {1, 3}), 64},
      {"the item as its own ingredient", UpgradeRequest(1, {1, 1}), 64},
      {"entries past the row's", UpgradeRequest(1, {1, 2, 3}), 5},
      {"materials short", UpgradeRequest(1, {1, 2}), 57, 1000, 14},
      {"VIS short", UpgradeRequest(1, {1, 2}), 39, 499},
  };
  for (const Case& c : cases) {
    ItemModel m = UpgradeModel(c.vis, c.materials);
    // A copy of the whole bag, taken before the call, to compare entry by entry.
    const auto before = m.bag();
    const FieldAnswer a = m.Upgrade(c.request);
    EXPECT_EQ(a.reply["Result"], c.code) << c.what;
    EXPECT_FALSE(a.refusal.empty()) << c.what;
    EXPECT_TRUE(a.pushes.empty()) << c.what;
    // The sizes must agree first, because the loop indexes both bags with the same i.
    ASSERT_EQ(m.bag().size(), before.size()) << c.what;
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(m.bag()[i].index, before[i].index) << c.what;
      EXPECT_EQ(m.bag()[i].stack, before[i].stack) << c.what;
    }
    EXPECT_EQ(m.vis(), c.vis) << c.what;
    EXPECT_TRUE(BagPacks("ItemUpgrade", a.reply)) << c.what;
  }
}

TEST(item_model, AnEnchantSetsTheAbilitiesOfTheStonesGroupAndTheServerRefusesTheRest) {
  // 100 VIS pays for two enchants at 50 each, so one leaves 50.
  ItemModel m = UpgradeModel(100);
  FieldAnswer a = m.Enchant({{"ItemUid", 1}, {"ResourceUid", 20}});
  EXPECT_TRUE(a.refusal.empty()) << a.refusal;
  EXPECT_EQ(a.reply["Result"], 0);
  ASSERT_EQ(a.reply["Info"]["EnchantAbility"].size(), 1u);
  EXPECT_EQ(a.reply["Info"]["EnchantAbility"][0]["Value"], 5) << "the top of the value-1 range";
  EXPECT_TRUE(BagPacks("ItemEnchant", a.reply));
  EXPECT_EQ(Held(m, 20)->stack, 1);
  EXPECT_EQ(m.vis(), 50);
  // The ability must be kept on the item, not just told in the reply, so the bag push is read as
  // well.
  EXPECT_EQ(m.Bag().pushes[0].message["List"][0]["EnchantAbility"][0]["Value"], 5) << "the bag tells it again";

  // 365 covers two causes: the ring has no enchant abilities at all, and the sword has none for a
  // stone of value 3. A potion in the stone's place gets 360 and an unknown stone uid 364. The
  // last row has 49 VIS against a price of 50.
  const struct Case {
    const char* what;
    Json request;
    int code;
    int64_t vis = 100;
  } cases[] = {
      {"an unknown item", {{"ItemUid", 99}, {"ResourceUid", 20}}, 32},
      {"a ring without enchant abilities", {{"ItemUid", 4}, {"ResourceUid", 20}}, 365},
      {"a potion for a stone", {{"ItemUid", 1}, {"ResourceUid", 5}}, 360},
      {"an unknown stone", {{"ItemUid", 1}, {"ResourceUid", 99}}, 364},
      {"a stone of the group the sword lacks", {{"ItemUid", 1}, {"ResourceUid", 21}}, 365},
      {"VIS short", {{"ItemUid", 1}, {"ResourceUid", 20}}, 39, 49},
  };
  for (const Case& c : cases) {
    // A new model for each case, since the one above already carries an ability and has used a
    // stone.
    ItemModel r = UpgradeModel(c.vis);
    a = r.Enchant(c.request);
    EXPECT_EQ(a.reply["Result"], c.code) << c.what;
    EXPECT_FALSE(a.refusal.empty()) << c.what;
    EXPECT_TRUE(a.pushes.empty()) << c.what;
    EXPECT_TRUE(Held(r, 1)->enchant.empty()) << c.what;
    EXPECT_EQ(Held(r, 20)->stack, 2) << c.what;
    EXPECT_EQ(r.vis(), c.vis) << c.what;
    EXPECT_TRUE(BagPacks("ItemEnchant", a.reply)) << c.what;
  }
}
