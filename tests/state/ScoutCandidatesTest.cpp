// The heroes the scouting draw offers: collectable, not owned, sold as a
// scouting product whose quest conditions are cleared; the first one shown.
#include "messages/common/Records_records.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "tests/state/StateTestSupport.h"

using namespace VORN;
using namespace statetest;

namespace {

class ScoutCandidates : public StateTest {
 public:
  void SetUp() override {
    StateTest::SetUp();
    // 107 comes before 100 in the table; the draw still shows 100 first.
    Rows(TableManager::characterBasicTable(), R"([
      {"CHARACTER_INDEX":107,"CHARACTER_TYPE":"COLLECT","CREATE_LV":7},
      {"CHARACTER_INDEX":100,"CHARACTER_TYPE":"COLLECT","CREATE_LV":5},
      {"CHARACTER_INDEX":101,"CHARACTER_TYPE":"COLLECT"},
      {"CHARACTER_INDEX":102,"CHARACTER_TYPE":"NORMAL"},
      {"CHARACTER_INDEX":103,"CHARACTER_TYPE":"RECRUIT"},
      {"CHARACTER_INDEX":104,"CHARACTER_TYPE":"COLLECT"},
      {"CHARACTER_INDEX":105,"CHARACTER_TYPE":"COLLECT"},
      {"CHARACTER_INDEX":106,"CHARACTER_TYPE":"COLLECT"}])");
    Rows(TableManager::shopBasicTable(), R"([
      {"PRODUCT_INDEX":1,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"SEMI_GACHA","ITEM_INDEX":100},
      {"PRODUCT_INDEX":2,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"SEMI_GACHA","ITEM_INDEX":101},
      {"PRODUCT_INDEX":3,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"SEMI_GACHA","ITEM_INDEX":102},
      {"PRODUCT_INDEX":4,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"SEMI_GACHA","ITEM_INDEX":103},
      {"PRODUCT_INDEX":5,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"GACHA","ITEM_INDEX":105},
      {"PRODUCT_INDEX":6,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"SEMI_GACHA","ITEM_INDEX":106,
       "CONDITION_TYPE_3":"QUEST","CONDITION_VALUE_3":3001},
      {"PRODUCT_INDEX":7,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":"SEMI_GACHA","ITEM_INDEX":107,
       "CONDITION_TYPE_1":"FAMILY_LEVEL","CONDITION_VALUE_1":99,
       "CONDITION_TYPE_2":"QUEST","CONDITION_VALUE_2":0}])");
    // Quest 3001 exists and nothing is cleared yet.
    Rows(TableManager::questBasicTable(), R"([{"QUEST_INDEX":3001}])");
    NetPacket::sNetCharacterBaseInfoT owned;
    owned.Uid = 9;
    owned.Idx = 101;
    cCharacterData::Create(dm->HaveCharacterDatas(), dm->HaveCharacterIndexs(), owned);
  }
};

TEST_F(ScoutCandidates, OnlyUnownedCollectablesOnSaleWithClearedQuestsCanBeScouted) {
  const std::pair<int64_t, bool> cases[] = {
      {100, true},   // plain scouting product
      {101, false},  // owned
      {102, false},  // a normal hero
      {103, false},  // a recruit
      {104, false},  // not sold
      {105, false},  // sold by another shop kind
      {106, false},  // its product needs an uncleared quest
      {107, true},   // other conditions, and a quest value of 0, are not tested here
      {999, false},  // no record
  };
  for (const auto& [index, expected] : cases) EXPECT_EQ(dm->IsPossibleScoutChar(index), expected) << index;
}

TEST_F(ScoutCandidates, TheDrawShowsTheFirstCandidateInScoutOrderAtItsCreationLevel) {
  const auto first = dm->GetSemiGachaFirstCharData();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->TableIndex(), 100);
  EXPECT_EQ(first->Uid(), 0u);
  EXPECT_EQ(first->Level(), 5);

  Rows(TableManager::shopBasicTable(), "[]");
  EXPECT_EQ(dm->GetSemiGachaFirstCharData(), nullptr);
}

}  // namespace
