// The dungeon charge-ticket button: shown, hidden or left alone by the map
// limit's records, and its click handing the charge items to the client state.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TableRows.h"
#include "fakes/FakeClientState.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "shell/ClientStateServices.h"
#include "shell/Utils.h"
#include "tables/TableManager.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMapLimitTable.h"

namespace {

using TM = VORN::TableManager;

// Prepares one map per outcome: map 1 leads to limit 50 and has matching items, map 2 leads to a
// limit that no item matches, and map 3 leads to limit 70, which has no row. The fake state
// records what a click hands over, and the button starts with a listener that counts its own
// calls.
class ChargeTicket : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    TM::ResetForTests();
    state_ = std::make_shared<shelltest::FakeClientState>();
    VORN::ClientStateServices::Set(state_);
    shelltest::Rows(TM::mapBasicTable(), R"([{"MAP_INDEX":1},{"MAP_INDEX":2},{"MAP_INDEX":3}])");
    // The edit goes through the returned pointer into the table's own record, so the rows have to
    // be loaded before these lines run.
    TM::mapBasicTable()->GetRecord(VORN::cMapBasicTable::Key(1))->mapLimitIndex = 50;  // with charge items
    TM::mapBasicTable()->GetRecord(VORN::cMapBasicTable::Key(2))->mapLimitIndex = 60;  // limit without items
    TM::mapBasicTable()->GetRecord(VORN::cMapBasicTable::Key(3))->mapLimitIndex = 70;  // no limit record
    shelltest::Rows(TM::mapLimitTable(), R"([{"MAP_LIMIT_INDEX":50},{"MAP_LIMIT_INDEX":60}])");
    // Limit 50 yields 900 and 903: item 901 has another function type, and 902 names 60 in its
    // value column.
    shelltest::Rows(TM::itemFunctionTable(), R"([
      {"ITEM_INDEX":900,"ITEM_FUNCTION_TYPE":14,"ITEM_FUNCTION_VALUE_01":50},
      {"ITEM_INDEX":901,"ITEM_FUNCTION_TYPE":13,"ITEM_FUNCTION_VALUE_01":50},
      {"ITEM_INDEX":902,"ITEM_FUNCTION_TYPE":14,"ITEM_FUNCTION_VALUE_01":60},
      {"ITEM_INDEX":903,"ITEM_FUNCTION_TYPE":14,"ITEM_FUNCTION_VALUE_01":50}])");
    // The record is still found under key 60 but now reads 61. Item 902 would match the key, so
    // map 2 counts as having no items only because the record's own field is compared.
    TM::mapLimitTable()->GetRecord(VORN::cMapLimitTable::Key(60))->MAP_LIMIT_INDEX = 61;  // its items name 60
    button_ = engine::GameObject::Create("Ticket")->AddComponent<engine::Button>();
    button_->onClick().AddListener([this] { ++oldClicks_; });
  }
  void TearDown() override {
    VORN::ClientStateServices::Set(nullptr);
    TM::ResetForTests();
    engine::Engine::Reset();
  }
  std::shared_ptr<shelltest::FakeClientState> state_;
  engine::Button* button_ = nullptr;
  int oldClicks_ = 0;
};

TEST_F(ChargeTicket, TheCurrentMapShowsTheButtonAndTheClickUsesItsItems) {
  state_->map = 1;
  button_->gameObject()->SetActive(false);
  int done = 0;
  // Limit 0 means the limit comes from the current map, here map 1 and so limit 50.
  VORN::Utils::OpenPopup_DugeonChargeTicket(*button_, 0, [&done] { ++done; });
  EXPECT_TRUE(button_->gameObject()->activeSelf());
  button_->onClick().Invoke();
  ASSERT_EQ(state_->uses.size(), 1u);
  EXPECT_EQ(state_->uses[0].limit, 50);
  // The vectors are compared in order, so the items must arrive in table order as well as be the
  // right ones.
  EXPECT_EQ(state_->uses[0].items, (std::vector<int64_t>{900, 903}));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(oldClicks_, 0) << "the earlier listeners are gone";
}

TEST_F(ChargeTicket, HiddenWithoutALimitRecordOrWithoutChargeItems) {
  for (const int64_t map : {2, 3}) {
    // The pass before left the button hidden, so it is shown again to make the next check
    // meaningful.
    button_->gameObject()->SetActive(true);
    state_->map = map;
    VORN::Utils::OpenPopup_DugeonChargeTicket(*button_, 0, nullptr);
    EXPECT_FALSE(button_->gameObject()->activeSelf()) << map;
  }
  // A map the table lacks changes nothing.
  button_->gameObject()->SetActive(true);
  state_->map = 99;
  VORN::Utils::OpenPopup_DugeonChargeTicket(*button_, 0, nullptr);
  EXPECT_TRUE(button_->gameObject()->activeSelf());
}

// A nonzero limit is used directly, so no current map is set here, and the button's active state
// is not touched.
TEST_F(ChargeTicket, AGivenLimitBindsTheClickAndLeavesTheButtonAsItIs) {
  button_->gameObject()->SetActive(false);
  VORN::Utils::OpenPopup_DugeonChargeTicket(*button_, 50, nullptr);
  EXPECT_FALSE(button_->gameObject()->activeSelf());
  button_->onClick().Invoke();  // an inactive button can still be invoked by code
  ASSERT_EQ(state_->uses.size(), 1u);
  EXPECT_EQ(state_->uses[0].limit, 50);
  // No charge items: the button keeps its old click.
  VORN::Utils::OpenPopup_DugeonChargeTicket(*button_, 60, nullptr);
  VORN::Utils::OpenPopup_DugeonChargeTicket(*button_, 77, nullptr);
  EXPECT_EQ(state_->uses.size(), 1u);
}

}  // namespace
