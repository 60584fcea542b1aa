// The title stage's world list and queue popups on the window manager: which
// worlds each tab shows and in what order, what a row shows, what pressing a
// row does for a world under maintenance, one without family creation and an
// open one; the queue popup's place and its world button.
#include <cmath>
#include <limits>

#include "startup/StartMainLogin.h"
#include "startup/UIPanel_StartMain.h"
#include "startup/UIPopup_Queue.h"
#include "startup/UIPopup_ServerSelect.h"
#include "tests/startup/BarrackTestSupport.h"

namespace {

using VORN::UIDriver;
using VORN::UIManager;
using VORN::UIPanel_StartMain;
using VORN::UIPopup_Queue;
using VORN::UIPopup_ServerSelect;
using VORN::UISlot_ServerListItem;
using VORN::Types::sGameServerInfo;

// Makes a world from a network record. Unless told otherwise it allows family creation and is not
// under maintenance. The name is "W" plus the id, which the row and title checks below compare
// against.
sGameServerInfo World(int32_t id, float rate, int32_t order, bool family = true, bool maintenance = false) {
  VORN::NetPacket::sNetServerInfoT net;
  net.WorldId = id;
  net.Ip = "127.0.0.1";
  net.Port = 9000;
  net.CrowdedRate = rate;
  net.IsFamilyCreate = family;
  sGameServerInfo w(net, maintenance);
  w.OrderVal = order;
  w.ServerName = "W" + std::to_string(id);
  return w;
}

// Keeps the order of the input, so comparing the result checks the sorting as well as the
// selection.
std::vector<int32_t> Ids(const std::vector<sGameServerInfo>& worlds) {
  std::vector<int32_t> out;
  for (const auto& w : worlds) out.push_back(w.WorldID);
  return out;
}

class WorldListPopups : public barracktest::BarrackTest {
 protected:
  void SetUp() override {
    BarrackTest::SetUp();
    VORN::RegisterWindowTemplate<UIPanel_StartMain>();
    VORN::RegisterWindowTemplate<UIPopup_Queue>();
    VORN::RegisterServerSelectTemplates();
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    // The panel is opened last, after the templates for it and its popups are registered and the
    // locators updated. A failed assertion after it stops the test body from running, so the tests
    // use startMain without a null check.
    startMain = UIDriver::OpenWindow<UIPanel_StartMain>(std::nullopt, 10);
    ASSERT_NE(startMain, nullptr) << log;
  }
  // Puts the worlds into the login state first, since the button's handler opens the popup from
  // that list, then runs three frames. The result is null when no such window exists, so callers
  // assert on it.
  UIPopup_ServerSelect* OpenList(std::vector<sGameServerInfo> worlds) {
    startMain->login()._worldQueueServerList = std::move(worlds);
    startMain->OnClickBtn_SelectServer();
    Tick(3);
    return UIManager::GetWindow<UIPopup_ServerSelect>();
  }
  // Runs two frames so that a tab change has reached the rows, then leaves out rows that are
  // inactive and therefore not on screen.
  std::vector<UISlot_ServerListItem*> Rows(UIPopup_ServerSelect* list) {
    Tick(2);
    std::vector<UISlot_ServerListItem*> rows;
    for (auto* r : list->_scrollRectServerList.Get()->GetComponentsInChildren<UISlot_ServerListItem>()) {
      if (r->gameObject()->activeInHierarchy()) rows.push_back(r);
    }
    return rows;
  }
  // Goes through Rows, so each call also advances two frames. It returns null when no active row
  // shows the world.
  UISlot_ServerListItem* Row(UIPopup_ServerSelect* list, int32_t worldId) {
    for (auto* r : Rows(list)) {
      if (r->_worldId == worldId) return r;
    }
    return nullptr;
  }

  UIPanel_StartMain* startMain = nullptr;
};

TEST_F(WorldListPopups, TabsShowComfortableWorldsByOrderAndEveryWorldOnTheOthers) {
  // NaN stands for a world that has no crowding figure. Comparisons with NaN are false, so such a
  // world needs care in any test against a limit.
  const float none = std::numeric_limits<float>::quiet_NaN();
  // Worlds 2, 3 and 4 (0.3, 0.1, 0.35) are the comfortable ones. Worlds 3 and 4 share order 2, and
  // 3 is listed before 4, so the expected result is 3, 4, 2.
  auto* list = OpenList({World(1, 0.9f, 1), World(2, 0.3f, 5), World(3, 0.1f, 2), World(4, 0.35f, 2),
                         World(5, none, 0), World(6, 0.6f, 0)});
  ASSERT_NE(list, nullptr);
  // Comfortable only, by order, equal orders as listed; a world without a
  // crowding figure is not recommended.
  EXPECT_EQ(Ids(list->shownWorlds()), (std::vector<int32_t>{3, 4, 2}));
  EXPECT_EQ(Rows(list).size(), 3u);
  // Crowding colours and the state label.
  UIDriver::Toggle(list, "_toggleAllServerTab");
  // Orders are 0 for worlds 5 and 6, 1 for world 1, 2 for worlds 3 and 4, and 5 for world 2. Ties
  // stay as listed, so the sort has to be stable.
  EXPECT_EQ(Ids(list->shownWorlds()), (std::vector<int32_t>{5, 6, 1, 3, 4, 2}));
  // One world for each colour: 0.1 is comfortable, 0.6 crowded, 0.9 full, and the world without a
  // figure gets plain white.
  const struct {
    int32_t id;
    engine::Color color;
  } colours[] = {{3, UISlot_ServerListItem::COLOR_COMFORT}, {6, UISlot_ServerListItem::COLOR_CROWDED},
                 {1, UISlot_ServerListItem::COLOR_FULL}, {5, {1, 1, 1, 1}}};
  for (const auto& c : colours) {
    auto* row = Row(list, c.id);
    ASSERT_NE(row, nullptr) << c.id;
    EXPECT_EQ(row->_imgDensityStateIcon.Get()->color(), c.color) << c.id;
    EXPECT_EQ(row->_textServerName.Get()->text(), "W" + std::to_string(c.id));
    EXPECT_EQ(row->_textFamilyCreatableState.Get()->text(), "UI_SERVER_FAMILY_CREATE_POSSIBLE");
    EXPECT_EQ(row->_textFamilyCount.Get()->text(), UISlot_ServerListItem::NEED_BINDING);
  }
  // The character tab shows every world too; back on the first tab, the recommended again.
  UIDriver::Toggle(list, "_toggleMyCharacterServerTab");
  EXPECT_EQ(Ids(list->shownWorlds()), (std::vector<int32_t>{5, 6, 1, 3, 4, 2}));
  UIDriver::Toggle(list, "_toggleRecommendServerTab");
  EXPECT_EQ(Ids(list->shownWorlds()), (std::vector<int32_t>{3, 4, 2}));
}

TEST_F(WorldListPopups, AllCrowdedLeavesTheRecommendedTabEmpty) {
  // 0.5 is already too crowded to be recommended, while 0.35 in the test above still is, so the
  // limit lies between those two figures.
  auto* list = OpenList({World(1, 0.9f, 1), World(2, 0.5f, 2)});
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->shownWorlds().empty());
  EXPECT_TRUE(Rows(list).empty());
}

TEST_F(WorldListPopups, ARowChoosesItsWorldUnlessClosedToFamiliesOrUnderMaintenance) {
  VORN::NetPacket::sNetMaintenanceT m;
  m.WorldId = 2;
  m.Desc = "Regular maintenance";
  // World 2 is marked twice: by this entry in the maintenance table under its id, and by the flag
  // on the world itself below.
  startMain->login()._maintenanceTable.TryAdd(2, std::make_shared<VORN::NetPacket::sNetMaintenanceT>(m));
  auto* list = OpenList({World(1, 0.2f, 1), World(2, 0.2f, 2, true, true), World(3, 0.2f, 3, false)});
  ASSERT_NE(list, nullptr);
  // World 2 does allow family creation, so this shows that the maintenance label takes precedence
  // over the family one.
  EXPECT_EQ(Row(list, 2)->_textFamilyCreatableState.Get()->text(), "UI_SERVER_INSPECTION");
  EXPECT_EQ(Row(list, 3)->_textFamilyCreatableState.Get()->text(), "UI_SERVER_FAMILY_CREATE_IMPOSSIBLE");

  UIDriver::Press(Row(list, 3), "_btnServerListItem");
  Tick(3);
  ASSERT_FALSE(popups->messages.empty());
  // The refusal is told by a message, and the chosen world stays unset.
  EXPECT_EQ(popups->messages.back(), "ERRMSG_NOT_SERVER_CREATE_FAMILY");
  EXPECT_FALSE(startMain->login()._worldQueueServerInfo);

  UIDriver::Press(Row(list, 2), "_btnServerListItem");
  Tick(3);
  EXPECT_FALSE(startMain->login()._worldQueueServerInfo) << "a world under maintenance is not chosen";
  // A refused press leaves the list open, so the next row can be pressed on the same window.
  EXPECT_NE(UIManager::GetWindow<UIPopup_ServerSelect>(), nullptr);

  // The accepted press stores the world, shows its name on the start panel and destroys the popup.
  // The pointer in list is dead after this, which is why a new one is fetched below.
  UIDriver::Press(Row(list, 1), "_btnServerListItem");
  Tick(3);
  ASSERT_TRUE(startMain->login()._worldQueueServerInfo);
  EXPECT_EQ(startMain->login()._worldQueueServerInfo->WorldID, 1);
  EXPECT_EQ(startMain->_txtServerName.Get()->text(), "W1");
  EXPECT_EQ(UIManager::GetWindow<UIPopup_ServerSelect>(), nullptr) << "closed and destroyed";

  // A later opening takes the list of that moment.
  auto* again = OpenList({World(7, 0.2f, 1)});
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Ids(again->worldServerList()), (std::vector<int32_t>{7}));
}

TEST_F(WorldListPopups, TheQueuePopupShowsThePlaceAndItsWorldButtonOpensTheList) {
  // The place in the queue travels as the window's single argument, boxed as an int32_t.
  UIManager::OpenWindow<UIPopup_Queue>(engine::AnyList{engine::Any(int32_t{502})});
  Tick(3);
  auto* queue = UIManager::GetWindow<UIPopup_Queue>();
  ASSERT_NE(queue, nullptr);
  const std::string shown = queue->_txtContent.Get()->text();
  // Looks for the text key anywhere in the string, so other text around it does not fail the
  // check.
  EXPECT_NE(shown.find("UI_STRING_WAITING_SERVER_NUMBER"), std::string::npos) << shown;

  // Must be set before the press, because the button opens the list from the login state.
  startMain->login()._worldQueueServerList = {World(1, 0.2f, 1)};
  UIDriver::Press(queue, "_btnServerSelect");
  Tick(4);
  EXPECT_FALSE(queue->IsShow());
  // Unlike the server list, which is destroyed on closing, this popup is merely hidden. The same
  // pointer comes back and stays valid.
  EXPECT_EQ(UIManager::GetWindow<UIPopup_Queue>(), queue) << "kept loaded";
  auto* list = UIManager::GetWindow<UIPopup_ServerSelect>();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->IsShow());
}

}  // namespace
