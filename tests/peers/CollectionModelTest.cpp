// The game peers' collection book: item slots filled from the bag, monster
// levels raised while the trophies held cover them, ended collections deleted, each as a
// server does; what a server refuses is refused with its code and changes
// neither the book nor the bag, and every reply and push packs as the
// schema's table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages/common/ItemEnums_generated.h"
#include "tests/fixtures/peers/set/CollectionModel.h"
#include "tests/fixtures/peers/set/ItemModel.h"
#include "tests/fixtures/peers/set/MessageCodec.h"
#include "tests/fixtures/peers/set/MessageRoutes.h"

namespace {

using Json = nlohmann::json;
using vorn::test::CollectionModel;
using vorn::test::FieldAnswer;
using vorn::test::ItemModel;
using R = VORN::eNetResultType;

// 601: a ring at step 0, a sword at step 3, and a second sword or four
// of magic dust (2301) and charm dust (2202) instead; 602 ended in June; 701 raises charms (2201)
// to 1 for two and to 2 for three more, potions (2101, held as goods) to 1 for one.
const Json& BookTables() {
  static const Json tables = Json::parse(R"({
    "cCollectionBasicTable": [
      {"COLLECTION_INDEX": 601, "COLLECTION_TYPE": "ITEM", "COLLECTION_CONNECT_INDEX": 61},
      {"COLLECTION_INDEX": 602, "COLLECTION_TYPE": 2, "COLLECTION_CONNECT_INDEX": 62, "CHECK_PERIOD": true,
       "PERIOD_DATE_START": "2026-01-01", "PERIOD_DATE_END": "2026-06-30 23:59:59"},
      {"COLLECTION_INDEX": 701, "COLLECTION_TYPE": "MONSTER", "COLLECTION_CONNECT_INDEX": 71}],
    "cItemCollectionTable": [
      {"ITEM_COLLECTION_INDEX": 61, "ITEM_COLLECTION_KEY": 1, "ITEM_INDEX_01": 1103},
      {"ITEM_COLLECTION_INDEX": 61, "ITEM_COLLECTION_KEY": 2, "ITEM_INDEX_01": 1101, "ITEM_REIN_VALUE": 3},
      {"ITEM_COLLECTION_INDEX": 61, "ITEM_COLLECTION_KEY": 3, "ITEM_INDEX_01": 1102, "SUB_ITEM_INDEX_01": 2301,
       "SUB_ITEM_INDEX_02": 2202, "SUB_ITEM_VALUE": 4},
      {"ITEM_COLLECTION_INDEX": 62, "ITEM_COLLECTION_KEY": 1, "ITEM_INDEX_01": 1103}],
    "cMonsterCollectionTable": [
      {"MONSTER_COLLECTION_INDEX": 71, "MONSTER_COLLECTION_KEY": 1, "ITEM_INDEX": 2201, "MONSTER_COLLECTION_LEVEL": 1, "MONSTER_ITEM_VALUE": 2},
      {"MONSTER_COLLECTION_INDEX": 71, "MONSTER_COLLECTION_KEY": 2, "ITEM_INDEX": 2201, "MONSTER_COLLECTION_LEVEL": 2, "MONSTER_ITEM_VALUE": 3},
      {"MONSTER_COLLECTION_INDEX": 71, "MONSTER_COLLECTION_KEY": 3, "ITEM_INDEX": 2101, "MONSTER_COLLECTION_LEVEL": 1, "MONSTER_ITEM_VALUE": 1}]
  })");
  return tables;
}

constexpr int64_t kDecember = 1796126400;  // 2026-12-01 12:00:00 UTC

ItemModel BookBag() {
  const Json section = Json::parse(R"({"bag": [{"uid": 1, "item": 1101}, {"uid": 3, "item": 1103},
    {"uid": 6, "item": 2201, "stack": 5},
    {"uid": 7, "item": 2301, "stack": 3}, {"uid": 8, "item": 2202, "stack": 2}],
    "goods": [{"item": 2101, "count": 5}]})");
  return ItemModel(ItemModel::Parse(section, vorn::test::FieldModel::RoadTables()));
}

CollectionModel CollectionBook(const char* section = "{}") {
  return CollectionModel(CollectionModel::Parse(Json::parse(section), BookTables()), [] { return kDecember; });
}

Json RegistSlot(int64_t collection, int seq, uint64_t uid1, uint64_t uid2 = 0, int64_t sub = 0, int count = 1) {
  return {{"CollectionIdx", collection}, {"Seq", seq}, {"ItemUid1", uid1}, {"ItemUid2", uid2},
          {"SubItemIdx", sub},           {"ItemCnt", count}};
}

int BookResult(const FieldAnswer& a) { return a.reply.value("Result", -1); }

std::vector<std::pair<uint64_t, int64_t>> BagStacks(const ItemModel& m) {
  std::vector<std::pair<uint64_t, int64_t>> out;
  for (const auto& i : m.bag()) out.emplace_back(i.uid, i.stack);
  return out;
}

// The reply (when there is one) and every push verify as their tables.
bool BookPacks(const char* request, const FieldAnswer& a) {
  bool reply = a.reply.is_null();
  for (const auto& [id, r] : vorn::test::GameRoutes())
    if (r.message.name == request && !a.reply.is_null())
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

TEST(collection_model, AnItemSlotTakesTheBagsCopyOnceAndTheBookTellsIt) {
  ItemModel bag = BookBag();
  CollectionModel book = CollectionBook();
  FieldAnswer a = book.ItemRegist(RegistSlot(601, 0, 3), bag);
  EXPECT_EQ(BookResult(a), int(R::SUCCESS)) << a.refusal;
  EXPECT_TRUE(BookPacks("CollectionItemRegist", a));
  EXPECT_EQ(bag.Find(3), nullptr) << "the ring is given up";
  ASSERT_EQ(a.pushes.size(), 1u);
  EXPECT_EQ(a.pushes[0].name, "NtfyItemDelete");
  FieldAnswer again = book.ItemRegist(RegistSlot(601, 0, 1), bag);
  EXPECT_EQ(BookResult(again), int(R::INVALID_PARAMETER)) << "a filled slot";
  const FieldAnswer told = book.Book();
  EXPECT_TRUE(BookPacks("CollectionItemRegist", told));
  ASSERT_EQ(told.pushes.size(), 1u);
  EXPECT_EQ(told.pushes[0].message["Data"],
            Json::parse(R"([{"CollectionIdx": 601, "Data": [1, 0, 0]}])"));
}

TEST(collection_model, ASubstituteGivesUpTheSlotsCountFromTheNamedStacks) {
  ItemModel bag = BookBag();
  CollectionModel book = CollectionBook();
  // Sent with the two stacks' whole five: the slot takes its four.
  FieldAnswer a = book.ItemRegist(RegistSlot(601, 2, 7, 8, 1102, 5), bag);
  EXPECT_EQ(BookResult(a), int(R::SUCCESS)) << a.refusal;
  EXPECT_TRUE(BookPacks("CollectionItemRegist", a));
  EXPECT_EQ(bag.Find(7), nullptr);
  ASSERT_NE(bag.Find(8), nullptr);
  EXPECT_EQ(bag.Find(8)->stack, 1);
  ASSERT_NE(book.Filled(601), nullptr);
  EXPECT_EQ(*book.Filled(601), (std::vector<int64_t>{3}));
}

TEST(collection_model, RefusesWhatAServerRefusesAndChangesNothing) {
  struct Case {
    const char* what;
    Json request;
    R code;
  };
  const Case cases[] = {
      {"an unknown collection", RegistSlot(699, 0, 3), R::INVALID_PARAMETER},
      {"a monster collection", RegistSlot(701, 0, 3), R::INVALID_PARAMETER},
      {"a slot it lacks", RegistSlot(601, 8, 3), R::INVALID_PARAMETER},
      {"a negative slot", RegistSlot(601, -3, 3), R::INVALID_PARAMETER},
      {"an item not in the bag", RegistSlot(601, 0, 99), R::INVALID_ITEM_UID},
      {"no item", RegistSlot(601, 0, 0), R::INVALID_PARAMETER},
      {"two items", RegistSlot(601, 0, 3, 1), R::INVALID_PARAMETER},
      {"a count of two", RegistSlot(601, 0, 3, 0, 0, 2), R::INVALID_PARAMETER},
      {"another kind", RegistSlot(601, 0, 1), R::NOT_MATCH_MTRL_ITEM},
      {"the slot's kind as its second", RegistSlot(601, 0, 0, 3), R::NOT_MATCH_MTRL_ITEM},
      {"another step", RegistSlot(601, 1, 1), R::NOT_ENOUGH_ITEM_REQUIRE_REFINE},
      {"an ended collection", RegistSlot(602, 0, 3), R::NOT_OPEN_TIME},
      {"a substitute where none is", RegistSlot(601, 0, 7, 0, 1103, 4), R::INVALID_PARAMETER},
      {"a substitute for another item", RegistSlot(601, 2, 7, 8, 1101, 4), R::INVALID_PARAMETER},
      {"a substitute count short", RegistSlot(601, 2, 7, 8, 1102, 3), R::NOT_ENOUGH_ITEM_COUNT},
      {"substitutes short in the bag", RegistSlot(601, 2, 7, 0, 1102, 4), R::NOT_ENOUGH_ITEM_COUNT},
      {"a substitute of another kind", RegistSlot(601, 2, 6, 0, 1102, 4), R::NOT_MATCH_MTRL_ITEM},
  };
  for (const auto& c : cases) {
    ItemModel bag = BookBag();
    const auto before = BagStacks(bag);
    CollectionModel book = CollectionBook();
    FieldAnswer a = book.ItemRegist(c.request, bag);
    EXPECT_EQ(BookResult(a), int(c.code)) << c.what << ": " << a.refusal;
    EXPECT_FALSE(a.refusal.empty()) << c.what;
    EXPECT_TRUE(a.pushes.empty()) << c.what;
    EXPECT_EQ(BagStacks(bag), before) << c.what;
    EXPECT_EQ(book.Filled(c.request["CollectionIdx"].get<int64_t>()), nullptr) << c.what;
    EXPECT_TRUE(BookPacks("CollectionItemRegist", a)) << c.what;
  }
}

TEST(collection_model, MonsterLevelsRiseOneAtATimeAndAreToldBeforeTheAnswer) {
  ItemModel bag = BookBag();
  CollectionModel book = CollectionBook();
  FieldAnswer one = book.MonsterRegist({{"CollectionIdx", 701}, {"ItemIdx", 2201}}, bag);
  EXPECT_EQ(BookResult(one), int(R::SUCCESS)) << one.refusal;
  EXPECT_TRUE(BookPacks("CollectionMonsterRegist", one));
  ASSERT_FALSE(one.pushes.empty());
  EXPECT_EQ(one.pushes[0].name, "NtfyCollectionList");
  EXPECT_EQ(one.pushes[0].message["Data"], Json::parse(R"([{"CollectionIdx": 701, "Data": [1, 0]}])"))
      << "a level per item, in the order of their rows";
  EXPECT_EQ(bag.Held(2201), 5) << "a registration counts the trophies, never takes them";
  FieldAnswer all = book.MonsterRegistAll({{"IdxList", {2201, 2101}}}, bag);
  EXPECT_EQ(BookResult(all), int(R::SUCCESS)) << all.refusal;
  EXPECT_TRUE(BookPacks("CollectionMonsterRegistAll", all));
  EXPECT_EQ(all.pushes[0].message["Data"], Json::parse(R"([{"CollectionIdx": 701, "Data": [2, 1]}])"))
      << "five charms cover the second level's three and the first's two";
  EXPECT_EQ(bag.Held(2201), 5);
  EXPECT_EQ(bag.Held(2101), 5);
  // Goods go to the client in their own list after the bag, as the server sends them.
  const FieldAnswer told = bag.Bag();
  ASSERT_EQ(told.pushes.size(), 2u);
  EXPECT_EQ(told.pushes[1].name, "NtfyNonInventoryList");
  EXPECT_EQ(told.pushes[1].message["List"], Json::parse(R"([{"ItemIdx": 2101, "ItemCnt": 5}])"));
  EXPECT_TRUE(BookPacks("", told));
  // Paying in goods tells the count left.
  FieldAnswer paid;
  bag.Take(2101, 2, paid);
  EXPECT_EQ(bag.Held(2101), 3);
  ASSERT_EQ(paid.pushes.size(), 1u);
  EXPECT_EQ(paid.pushes[0].message["List"], Json::parse(R"([{"ItemIdx": 2101, "ItemCnt": 3}])"));
  EXPECT_TRUE(BookPacks("", paid));

  struct Case {
    const char* what;
    Json request;
    R code;
  };
  const Case refused[] = {
      {"past the last level", {{"IdxList", {2101, 2201}}}, R::INVALID_PARAMETER},
      {"an empty list", {{"IdxList", Json::array()}}, R::INVALID_PARAMETER},
      {"an item twice", {{"IdxList", {2101, 2101}}}, R::INVALID_PARAMETER},
      {"an item of no collection", {{"IdxList", {1103}}}, R::INVALID_PARAMETER},
  };
  const auto before = BagStacks(bag);
  for (const auto& c : refused) {
    FieldAnswer a = book.MonsterRegistAll(c.request, bag);
    EXPECT_EQ(BookResult(a), int(c.code)) << c.what << ": " << a.refusal;
    EXPECT_TRUE(a.pushes.empty()) << c.what;
  }
  EXPECT_EQ(BagStacks(bag), before);
  EXPECT_EQ(book.MonsterLevel(701, 2101), 1);
  EXPECT_EQ(BookResult(book.MonsterRegist({{"CollectionIdx", 601}, {"ItemIdx", 2201}}, bag)), int(R::INVALID_PARAMETER));
}

TEST(collection_model, AMonsterLevelShortOfItemsIsRefused) {
  ItemModel bag = BookBag();
  CollectionModel book = CollectionBook(R"({"levels": [{"collection": 701, "item": 2201, "level": 1}]})");
  FieldAnswer sold;
  bag.TakeStacks({6}, 3, sold);
  ASSERT_EQ(bag.Held(2201), 2);
  FieldAnswer a = book.MonsterRegistAll({{"IdxList", {2101, 2201}}}, bag);
  EXPECT_EQ(BookResult(a), int(R::NOT_ENOUGH_ITEM_COUNT)) << a.refusal;
  EXPECT_EQ(bag.Held(2101), 5) << "all or nothing";
  EXPECT_EQ(book.MonsterLevel(701, 2101), 0);
  EXPECT_EQ(BookResult(book.MonsterRegist({{"CollectionIdx", 701}, {"ItemIdx", 2201}}, bag)),
            int(R::NOT_ENOUGH_ITEM_COUNT));
  EXPECT_EQ(book.MonsterLevel(701, 2201), 1);
}

TEST(collection_model, OnlyAnEndedItemCollectionIsDeleted) {
  CollectionModel book = CollectionBook(R"({"registered": [{"collection": 601, "slots": [1]}, {"collection": 602, "slots": [1]}]})");
  const Json item = static_cast<int>(VORN::eNetCollectionType::ITEM);
  EXPECT_EQ(BookResult(book.PeriodEndDel({{"CollectionType", item}, {"IdxList", {602, 601}}})), int(R::INVALID_PARAMETER))
      << "601 has no period";
  EXPECT_EQ(BookResult(book.PeriodEndDel({{"CollectionType", 3}, {"IdxList", {602}}})), int(R::INVALID_PARAMETER));
  EXPECT_NE(book.Filled(602), nullptr) << "a refused list deletes nothing";
  FieldAnswer a = book.PeriodEndDel({{"CollectionType", item}, {"IdxList", {602}}});
  EXPECT_EQ(BookResult(a), int(R::SUCCESS)) << a.refusal;
  EXPECT_TRUE(BookPacks("CollectionPeriodEndDel", a));
  EXPECT_EQ(book.Filled(602), nullptr);
  EXPECT_NE(book.Filled(601), nullptr);
  // Before its end it is still running.
  CollectionModel june(CollectionModel::Parse(Json::object(), BookTables()), [] { return int64_t{1782820800}; });
  EXPECT_EQ(BookResult(june.PeriodEndDel({{"CollectionType", item}, {"IdxList", {602}}})), int(R::INVALID_PARAMETER));
}

TEST(collection_model, ABrokenSectionOrTableIsRefusedByName) {
  for (const char* text : {R"({"registered": [{"collection": 701, "slots": [1]}]})",
                           R"({"registered": [{"collection": 601, "slots": [4]}]})",
                           R"({"levels": [{"collection": 701, "item": 2201, "level": 3}]})",
                           R"({"levels": [{"collection": 601, "item": 2201, "level": 1}]})"})
    EXPECT_THROW(CollectionModel::Parse(Json::parse(text), BookTables()), std::runtime_error) << text;
  Json tables = BookTables();
  tables["cCollectionBasicTable"][1]["PERIOD_DATE_END"] = "2026-13-01";
  EXPECT_THROW(CollectionModel::Parse(Json::object(), tables), std::runtime_error);
}

}  // namespace
