// The field screen: opened once and set up at every map entry through the
// shell's window service, its sub-menu following the toggles and the map's
// area type, notices that wait for their windows, the hero-danger warning's
// pace, the shop purchase totals and the hot-key labels.
#include <unistd.h>

#include <gmock/gmock.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>

#include "messages/c2s/Instance_records.h"
#include "messages/c2s/Mail_records.h"
#include "messages/common/Codec.h"
#include "messages/common/MailRecords_records.h"
#include "presentation/input/InputServices.h"
#include "shell/UpdateManager.h"
#include "state/cInventoryData.h"
#include "state/models/cMailData.h"
#include "state/NetPushState.h"
#include "state/StateServices.h"
#include "support/HudFixture.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UITestDriver.h"
#include "engine/web/WebRequest.h"
#include "runtime/DateTime.h"
#include "support/RunMainFixture.h"
#include "ui/hud/saving/UIRunMainCounters.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cFamilyExpTable.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "tables/gen/cStringTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIClientSeams.h"
#include "ui/framework/UIEntry_DeviceStatus.h"
#include "ui/hud/control/UIEntry_ChannelList.h"
#include "ui/hud/control/UIEntry_PawnList.h"
#include "framework/UIButton.h"
#include "engine/ui/Slider.h"
#include "tables/gen/cMapBasicTable.h"
#include "ui/hud/community/UIEntry_Community.h"
#include "ui/hud/feed/UIEntry_ItemAcquisitionHud.h"
#include "ui/hud/team/UIEntry_CharacterGroup.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "net/http/NetHttpClient.h"
#include "tests/fixtures/peers/CdnPeerTrust.h"
#include "tests/fixtures/peers/TestCertificates.h"
#include "tests/fixtures/peers/TlsHttpServer.h"
#include "tests/fixtures/peers/set/PeerSet.h"
#include "tests/net/NetTestSupport.h"
#include "tests/state/LoopbackFixture.h"

namespace hudtest {
namespace {

using VORN::UIPanel_RunMain;
using ::testing::ElementsAre;

TEST_F(hud_panel, TwoMapEntriesSetUpTwiceAndSubscribeOnce) {
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  EnterMap(1002, VORN::eNetAreaType::ZONE_CITY);
  UIPanel_RunMain* panel = Panel();
  EXPECT_EQ(panel->StartObservableCount(), 1);
  VORN::UISlot_MyTeamCharacterSlot* heroSlot = panel->_charGroupUI->_myTeamCharacterGroup->_myTeamItem[0].Get();
  EXPECT_FLOAT_EQ(heroSlot->_myTeamChar.SldHp->value(), 0.0f) << "no maximum yet";
  EXPECT_EQ(Count(panel->_entryRadar.Get(), "SetupAsync"), 2u);
  EXPECT_EQ(Count(panel->_entryAreaNotice.Get(), "NoticeMapName 1002"), 1u);
  EXPECT_TRUE(dm->CheckRunGame);
  EXPECT_FALSE(dm->IsNotUseSaveMode);
  // One handler per event: a character change sets the team and the
  // control group up once more (the group's set-up hides its interaction list).
  ASSERT_TRUE(panel->_controlGroupUI->_pawnList);
  panel->_controlGroupUI->_pawnList->gameObject()->SetActive(true);
  dm->UserPawnDatas()[0]->SetHpMax(2000);
  bus->OnCallEvent(VORN::eEventType::COMMON_CHARACTER_CHANGE);
  EXPECT_FLOAT_EQ(heroSlot->_myTeamChar.SldHp->value(), 50.0f) << "the team is set up again";
  EXPECT_FALSE(panel->_controlGroupUI->_pawnList->gameObject()->activeSelf());
  // The red dots set by the models stay over map entries.
  VORN::UIStateUI ui;
  ui.SetRunMainAlarmMark(VORN::ePanelBtnType::MENU, true);
  EnterMap(1003, VORN::eNetAreaType::ZONE_FIELD);
  EXPECT_TRUE(panel->HasAlarmMark(VORN::ePanelBtnType::MENU));
  EXPECT_TRUE(ui.IsRunMainShown());
}

TEST_F(hud_panel, TheStatusStripShowsTheClockTheBatteryAndTheWifiSignal) {
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  VORN::UIEntry_DeviceStatus* device = Panel()->_entryDevice.Get();
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(device->_txtCurrentTime);
  EXPECT_TRUE(std::regex_match(device->_txtCurrentTime->text(), std::regex("[0-2][0-9]:[0-5][0-9]")))
      << device->_txtCurrentTime->text();
  EXPECT_TRUE(Active(device->_txtCurrentTime.Get()));
  EXPECT_TRUE(device->HasClockTimer());
  ASSERT_TRUE(device->BatterySlider && device->BatteryFill && device->_obj_wifiGroup);
  EXPECT_TRUE(device->BatteryFill->transform()->IsChildOf(device->BatterySlider->transform()));
  ASSERT_TRUE(device->_img_Wifi_1 && device->_img_Wifi_2 && device->_img_Wifi_3);
  EXPECT_EQ(static_cast<int>(device->_img_Wifi_1->gameObject()->activeSelf()) +
                device->_img_Wifi_2->gameObject()->activeSelf() + device->_img_Wifi_3->gameObject()->activeSelf(),
            1)
      << "one signal picture at a time";
}

TEST_F(hud_panel, TheQuestToggleShowsTheTrackerInTheFieldAndTheConditionsInInstances) {
  struct Case {
    VORN::eNetAreaType area;
    bool tracker;
  };
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  UIPanel_RunMain* panel = Panel();
  dm->InstanceDungeonData().SetInstanceData(77, VORN::eNetMapDifficulty::HARD);
  for (const Case& c : {Case{VORN::eNetAreaType::ZONE_FIELD, true}, Case{VORN::eNetAreaType::INSTANCE_PVE, false},
                        Case{VORN::eNetAreaType::ZONE_CITY, true}, Case{VORN::eNetAreaType::INSTANCE_GVG, false}}) {
    SCOPED_TRACE(static_cast<int>(c.area));
    // Moving between maps with the toggle on: the sub-menu follows at once.
    EnterMap(2000 + static_cast<int>(c.area), c.area);
    EXPECT_EQ(Active(panel->_entryQuest.Get()), c.tracker);
    EXPECT_EQ(Active(panel->_entryClearCondition.Get()), !c.tracker);
    // Switching the toggle off and on again gives the same picture.
    panel->_tglSubMenuQuest->SetIsOn(false);
    EXPECT_FALSE(Active(panel->_entryQuest.Get()));
    EXPECT_FALSE(Active(panel->_entryClearCondition.Get()));
    panel->_tglSubMenuQuest->SetIsOn(true);
    EXPECT_EQ(Active(panel->_entryQuest.Get()), c.tracker);
    EXPECT_EQ(Active(panel->_entryClearCondition.Get()), !c.tracker);
  }
  // The last instance is a guild battle without a record in this state: the
  // conditions get none (the dungeon's record 77 came before).
  ASSERT_NE(panel->_entryClearCondition->Item(), nullptr);
  EXPECT_EQ(panel->_entryClearCondition->Item()->Table(), nullptr);
  EnterMap(2004, VORN::eNetAreaType::INSTANCE_PVE);
  ASSERT_NE(panel->_entryClearCondition->Item()->Table(), nullptr);
  EXPECT_EQ(panel->_entryClearCondition->Item()->Table()->INSTANCE_INDEX, 77);
}

// One sub-menu shows at a time; a tap on the lit one puts it away.
TEST_F(hud_panel, TheSubMenuTabsShowOneEntryAtATime) {
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  UIPanel_RunMain* panel = Panel();
  const std::array<Arvelin::UIToggle*, 3> tabs{panel->_tglSubMenuQuest.Get(), panel->_tglSubMenuMinimap.Get(),
                                               panel->_tglSubMenuRadar.Get()};
  const auto shown = [&] {
    return std::vector<bool>{Active(panel->_entryQuest.Get()), Active(panel->_entryMinimap.Get()),
                             Active(panel->_entryRadar.Get())};
  };
  const auto lit = [&] {
    std::vector<bool> out;
    for (auto* t : tabs) out.push_back(t->isOn());
    return out;
  };
  EXPECT_EQ(lit(), (std::vector<bool>{true, false, false})) << "the quests first";
  EXPECT_EQ(shown(), lit()) << "the control group shows nothing past the lit tab";
  struct Case {
    size_t tap;
    std::vector<bool> after;
  };
  for (const Case& c : {Case{1, {false, true, false}}, Case{2, {false, false, true}}, Case{0, {true, false, false}},
                        Case{0, {false, false, false}}}) {
    SCOPED_TRACE(c.tap);
    Advance(0.5f);  // past the least interval between two taps
    engine::UITestDriver::Press(tabs[c.tap]->gameObject());
    Tick();
    EXPECT_EQ(lit(), c.after);
    EXPECT_EQ(shown(), c.after);
  }
}

TEST_F(hud_panel, AChannelMoveSwitchesTheRadarOffAndResetsIt) {
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  UIPanel_RunMain* panel = Panel();
  panel->_tglSubMenuRadar->SetIsOn(true);
  EXPECT_TRUE(Active(panel->_entryRadar.Get()));
  panel->_entryRadar->ClearCalls();
  bus->OnEventChannelMove();
  Tick();
  EXPECT_FALSE(panel->_tglSubMenuRadar->isOn());
  EXPECT_FALSE(Active(panel->_entryRadar.Get()));
  EXPECT_THAT(panel->_entryRadar->calls(), ElementsAre("InitRadarOnHide", "Hide"));
  // With the radar already off a channel move changes nothing.
  bus->OnEventChannelMove();
  Tick();
  EXPECT_THAT(panel->_entryRadar->calls(), ElementsAre("InitRadarOnHide", "Hide"));
}

TEST_F(hud_panel, NoticesBeforeTheWindowLoadsGiveOneLoadAndArriveInOrder) {
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  bus->OnPartyInviteEvent(11, "Arden", 30);
  bus->OnPartyJoinReqEvent(12, 900, "Bree", 31);
  bus->OnPartyInviteEvent(13, "Cole", 32);
  EXPECT_TRUE(UISystem_NtfyPartyInvite::pushes.empty());
  Tick(10);
  EXPECT_EQ(UISystem_NtfyPartyInvite::loads, 1);
  EXPECT_THAT(UISystem_NtfyPartyInvite::pushes,
              ElementsAre("Invite 11 0 30 Arden", "Participate 12 900 31 Bree", "Invite 13 0 32 Cole"));
  // Loaded: the next one is pushed at once.
  bus->OnPartyInviteEvent(14, "Dara", 33);
  EXPECT_EQ(UISystem_NtfyPartyInvite::pushes.size(), 4u);
  // Invitations switched off in the game settings are not shown.
  dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::GAMESETTING,
                                         static_cast<int32_t>(VORN::eOptionGameSetting::PARTY_INVITE_OFF));
  bus->OnPartyInviteEvent(15, "Eli", 34);
  Tick(3);
  EXPECT_EQ(UISystem_NtfyPartyInvite::pushes.size(), 4u);
  EXPECT_EQ(UISystem_NtfyPartyInvite::loads, 1);
}

TEST_F(hud_panel, BattlePowerNoticesAreForThePlayersOwnHeroesOnly) {
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  dm->HaveCharacterDatas().Add(uint64_t{555}, VORN::cCharacterData::Make(555, 1, 100));
  bus->OnUserChangeBattlePower(555, 100, 10, 1000, 1200);
  bus->OnUserChangeBattlePower(556, 100, 10, 1000, 1300);  // another player's hero
  // The bus reuses its record: a later raise must not change a waiting notice.
  bus->OnUserChangeBattlePower(555, 100, 11, 1200, 1250);
  Tick(10);
  EXPECT_THAT(UISystem_CharacterLevelUpHud::pushes, ElementsAre("555 1000->1200", "555 1200->1250"));
  // Drawn where the player sees them: the window opened, its canvas on.
  auto* notice = VORN::UIManager::GetWindow<UISystem_CharacterLevelUpHud>();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->Canvas() && notice->Canvas()->enabled());
}

TEST_F(hud_panel, HeroDangerWarnsAtMostOnceInTenSecondsEvenWhenAPanelHidesTheHud) {
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  VORN::cOptionData& option = dm->OptionData();
  option.SetHeroDangerEvent(kLeaderPawnId, true);
  option.SetHeroDangerEvent(kLeaderPawnId + 1, true);
  Tick();
  EXPECT_EQ(messages->messages, 1);
  EXPECT_THAT(sound->played, ElementsAre("SE_UI_CHARACTER_SELECT"));
  // A panel over the field screen hides it during the wait.
  OpenPanelOver();
  EXPECT_FALSE(VORN::UIStateUI().IsRunMainShown());
  Advance(5.0f);
  option.SetHeroDangerEvent(kLeaderPawnId + 2, true);
  EXPECT_EQ(messages->messages, 1);
  Advance(5.5f);
  EXPECT_FALSE(option.HeroDangerNotification());
  ClosePanelOver();
  option.SetHeroDangerEvent(kLeaderPawnId + 2, true);
  Tick();
  EXPECT_EQ(messages->messages, 2);
  EXPECT_EQ(sound->played.size(), 2u);
  // The mute option keeps the message and drops the sound.
  Advance(10.5f);
  option.SetConfigDataCategory(VORN::eOptionCategory::NOTIFY,
                               static_cast<int32_t>(VORN::eOptionNotification::NOTIFICATION_SOUND_HERO_HP_DANGER_MUTE));
  option.SetHeroDangerEvent(kLeaderPawnId, true);
  Tick();
  EXPECT_EQ(messages->messages, 3);
  EXPECT_EQ(sound->played.size(), 2u);
}

TEST_F(hud_panel, ShopPurchasesShowOneTotalPerItemWhenTheShopCloses) {
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  UIPanel_RunMain* panel = Panel();
  VORN::UIEntry_ItemAcquisitionHud* feed = panel->_entryItemAcquistionHud.Get();
  ASSERT_NE(feed, nullptr);
  // The feed's lines a little after the last acquisition, one per item.
  auto linesShown = [feed] {
    Advance(0.3f);
    const size_t n = feed->Lines().size();
    Advance(1.5f);
    return n;
  };
  bus->OnPurchaseStoreItems(false, 1, 1, 2);   // 10 of item 300
  bus->OnPurchaseStoreItems(false, 2, 1, 3);   // 3 of item 200
  bus->OnPurchaseStoreItems(false, 2, 2, 1);   // 10 more of item 300
  bus->OnPurchaseStoreItems(false, 9, 9, 1);   // no such product: nothing
  EXPECT_EQ(linesShown(), 0u);
  bus->OnPurchaseStoreItems(true, 0, 0, 0);
  EXPECT_EQ(linesShown(), 2u) << "one line per item, 300 then 200";
  EXPECT_EQ(CountErrors("unknown shop product 9/9"), 1u);
  // The next visit starts from zero.
  bus->OnPurchaseStoreItems(false, 2, 1, 1);
  bus->OnPurchaseStoreItems(true, 0, 0, 0);
  EXPECT_EQ(linesShown(), 1u);
  // Items found outside a shop go to the feed one by one.
  bus->OnItemAcquireEvent(500, 4, 0);
  EXPECT_EQ(linesShown(), 1u);
}

TEST_F(hud_panel, AnAcquisitionPlaysTheNoticeBannerOfItsKind) {
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  VORN::UIEntry_ItemAcquisitionHud* feed = Panel()->_entryItemAcquistionHud.Get();
  ASSERT_NE(feed, nullptr);
  auto* notice = feed->gameObject()->GetComponentInChildren<VORN::UIEntry_GetItemNotice>(true);
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(notice->_itemNotice->activeSelf());
  bus->OnItemAcquireEvent(500, 4, 0);
  Tick(3);
  EXPECT_TRUE(notice->_itemNotice->activeSelf());
  EXPECT_FALSE(notice->_visNotice->activeSelf());
  bus->OnItemAcquireEvent(11, 300, 0);  // gold
  Advance(0.3f);
  EXPECT_TRUE(notice->_visNotice->activeSelf());
}

TEST_F(hud_panel, HotKeyLabelsFollowTheOptionAndAreHiddenAgainOnEveryShow) {
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  UIPanel_RunMain* panel = Panel();
  auto allActive = [](const std::vector<engine::Ref<engine::GameObject>>& labels, bool active) {
    for (const auto& go : labels)
      if (go->activeSelf() != active) return false;
    return !labels.empty();
  };
  EXPECT_TRUE(allActive(panel->HotkeyHud(), false));
  RaiseGameSetting(VORN::eOptionGameSetting::SHORTCUT_KEY_UI_ON);
  EXPECT_TRUE(allActive(panel->HotkeyHud(), true));
  EXPECT_TRUE(allActive(panel->HotkeyDrop(), true));
  OpenPanelOver();
  ClosePanelOver();
  ASSERT_TRUE(VORN::UIStateUI().IsRunMainShown());
  EXPECT_TRUE(allActive(panel->HotkeyHud(), false));
  EXPECT_TRUE(allActive(panel->HotkeyDrop(), false));
  RaiseGameSetting(VORN::eOptionGameSetting::SHORTCUT_KEY_UI_ON);
  RaiseGameSetting(VORN::eOptionGameSetting::SHORTCUT_KEY_UI_OFF);
  EXPECT_TRUE(allActive(panel->HotkeyHud(), false));
}

TEST_F(hud_panel, TheObserverViewHidesItsListOnlyForAnInvisibleLeader) {
  EnterMap(1001, VORN::eNetAreaType::INSTANCE_GVG);
  UIPanel_RunMain* panel = Panel();
  dm->SetLeaderUid(100);
  panel->SetGvGEventObserverUI(true);
  EXPECT_TRUE(panel->_charGroupUI->gameObject()->activeSelf());
  dm->SetUserPawnData(0, std::make_shared<VORN::cUserPawnData>(100, kLeaderPawnId, 999, 1000));
  panel->SetGvGEventObserverUI(true);
  EXPECT_FALSE(panel->_charGroupUI->gameObject()->activeSelf());
  EXPECT_FALSE(panel->_controlGroupUI->gameObject()->activeSelf());
  panel->SetGvGEventObserverUI(false);
  EXPECT_TRUE(panel->_charGroupUI->gameObject()->activeSelf());
}

TEST_F(hud_panel, TheInstanceModesEndHidesTheTimeLimitCount) {
  EnterMap(1001, VORN::eNetAreaType::INSTANCE_PVE);
  VORN::GameServices::Windows().HideTimeLimitCount();
  EXPECT_EQ(Count(Panel()->_entryMinimap.Get(), "HideTimeLimitCount TIMELIMIT"), 1u);
}

TEST_F(hud_panel, TheMinimapCarriesTheCountdownsAndTheChannelList) {
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  UIPanel_RunMain* panel = Panel();
  VORN::UIEntry_RunMainSubMenuMinimap* minimap = panel->UIMainMinimap();
  ASSERT_NE(minimap->TimeLimitCount(), nullptr);
  ASSERT_NE(minimap->HotTimeLimitCount(), nullptr);
  EXPECT_FALSE(minimap->ShowTimeLimitCount(VORN::eTimeLimitCountType::Minus, 10.0f, "", "",
                                           static_cast<VORN::eTimeLimitUIType>(7)));
  ASSERT_TRUE(minimap->ShowTimeLimitCount(VORN::eTimeLimitCountType::Minus, 65.0f, "", "",
                                          VORN::eTimeLimitUIType::TIMELIMIT));
  EXPECT_EQ(minimap->TimeLimitCount()->CurText(), "01:05");
  minimap->PlayTimeLimitCount(nullptr, VORN::eTimeLimitUIType::TIMELIMIT);
  minimap->gameObject()->SetActive(true);
  EXPECT_TRUE(minimap->IsPlayTimeLimitCount(VORN::eTimeLimitUIType::TIMELIMIT));
  EXPECT_FALSE(minimap->IsPlayTimeLimitCount(VORN::eTimeLimitUIType::HOTTIME));
  // The instance mode's end stops and hides it.
  VORN::GameServices::Windows().HideTimeLimitCount();
  EXPECT_FALSE(minimap->IsPlayTimeLimitCount(VORN::eTimeLimitUIType::TIMELIMIT));
  EXPECT_FALSE(minimap->TimeLimitCount()->gameObject()->activeSelf());
  // The channel button opens the channel list once the minimap was shown.
  panel->_tglSubMenuMinimap->SetIsOn(true);
  ASSERT_NE(minimap->_entryChannelList.Get(), nullptr);
  EXPECT_FALSE(minimap->_entryChannelList->IsListShown());
  minimap->_BtnChannel->onClick().Invoke();
  EXPECT_TRUE(minimap->_entryChannelList->IsListShown());
  // Showing the field screen again closes it.
  OpenPanelOver();
  ClosePanelOver();
  EXPECT_FALSE(minimap->_entryChannelList->IsListShown());
}

// Every map entry loads the map into the minimap through the control group's set-up.
class hud_panel_minimap : public hud_panel {
 protected:
  void SeedTables() override {
    hud_panel::SeedTables();
    SeedTable(VORN::TableManager::mapBasicTable(), R"([
      {"MAP_INDEX":1001,"MAP_ZONE_IMAGE_ASSETKEY":"MINIMAP_1001","MAP_TITLE_STRKEY":"MAP_ASTER","FULL_SIZE_W":512,
       "FULL_SIZE_H":512},
      {"MAP_INDEX":1002,"MAP_ZONE_IMAGE_ASSETKEY":"MINIMAP_1001","MAP_TITLE_STRKEY":"MAP_HOLLOW","FULL_SIZE_W":256,
       "FULL_SIZE_H":256}])");
    SeedTable(VORN::TableManager::assetTable(), R"([{"ASSETKEY":"MINIMAP_1001","ASSET_NAME":"Minimap_1001"}])");
    SeedTable(VORN::TableManager::stringTable(), R"([
      {"STRKEY":"MAP_ASTER","KO_KR":"Aster","EN_US":"Aster","ID_ID":"Aster"},
      {"STRKEY":"MAP_HOLLOW","KO_KR":"Hollow","EN_US":"Hollow","ID_ID":"Hollow"}])");
  }
};

TEST_F(hud_panel_minimap, EachMapEntryShowsItsMapInTheMinimap) {
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  VORN::UIEntry_RunMainSubMenuMinimap* minimap = Panel()->UIMainMinimap();
  ASSERT_NE(minimap, nullptr);
  ASSERT_TRUE(minimap->_txtTitle);
  EXPECT_EQ(minimap->_txtTitle->text(), "Aster");
  const float fieldScale = minimap->Scale().x;
  EnterMap(1002, VORN::eNetAreaType::ZONE_FIELD);
  EXPECT_EQ(minimap->_txtTitle->text(), "Hollow");
  EXPECT_FLOAT_EQ(minimap->Scale().x, 2.0f * fieldScale) << "the smaller map is drawn larger";
}

TEST_F(hud_panel_minimap, TheAreaBannerNamesTheMapEnteredAndHidesWhenItsTimeIsUp) {
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  VORN::UIEntry_AreaNotice* banner = Panel()->_entryAreaNotice.Get();
  ASSERT_TRUE(banner && banner->_txtMapName);
  EXPECT_EQ(banner->_txtMapName->text(), "Aster");
  EXPECT_TRUE(banner->gameObject()->activeSelf());
  Advance(banner->_noticeTime - 0.5f);
  EXPECT_TRUE(banner->gameObject()->activeSelf());
  // A second map entered before the first banner's time is up gets a full
  // time of its own: the first timer no longer hides it.
  EnterMap(1002, VORN::eNetAreaType::ZONE_FIELD);
  EXPECT_EQ(banner->_txtMapName->text(), "Hollow");
  Advance(1.0f);
  EXPECT_TRUE(banner->gameObject()->activeSelf()) << "hidden on the first map's timer";
  Advance(banner->_noticeTime - 1.0f);
  EXPECT_FALSE(banner->gameObject()->activeSelf());
}

TEST(hud_menus_figures, TheGaugeTheExperienceShareAndTheCountdownLabel) {
  const struct {
    int64_t items, capacity;
    int32_t gauge;
  } gauges[] = {{37, 120, 30}, {0, 120, 0}, {37, 0, 0}, {120, 120, 100}, {5, -3, 0}, {INT64_MAX, 1, INT32_MAX}};
  for (const auto& g : gauges) EXPECT_EQ(VORN::runmain::InventoryGauge(g.items, g.capacity), g.gauge) << g.items;
  // Level 2 spans 100..300: exactly the previous total is an empty bar.
  EXPECT_EQ(VORN::runmain::FamilyExpLabel(*VORN::runmain::FamilyExpPercent(100, 300, 100)), "0.00%");
  EXPECT_EQ(VORN::runmain::FamilyExpLabel(*VORN::runmain::FamilyExpPercent(150, 300, 100)), "25.00%");
  EXPECT_EQ(VORN::runmain::FamilyExpLabel(*VORN::runmain::FamilyExpPercent(1, 3, std::nullopt)), "33.33%");
  EXPECT_FALSE(VORN::runmain::FamilyExpPercent(5, std::nullopt, 1));
  EXPECT_EQ(VORN::runmain::FamilyExpPercent(5, 100, 100), 0.0) << "an empty span";
  const struct {
    double seconds;
    const char* label;
  } clocks[] = {{3900.0, "01:05"}, {0.0, "00:00"}, {-3900.0, "00:00"}, {59.9, "00:00"},
                {std::numeric_limits<double>::quiet_NaN(), "00:00"}, {36.0 * 3600 + 60, "36:01"}};
  for (const auto& c : clocks) EXPECT_EQ(VORN::runmain::GuildBattleTimeLabel(c.seconds), c.label) << c.seconds;
}

// An instance's time limit on the field screen's minimap, as the game
// server announces the instance.
class hud_panel_instance_clock : public statetest::Loopback<hud_panel> {
 protected:
  static constexpr int64_t kQuestFails = 81, kQuestClears = 82, kQuestUntimed = 83, kGuildDungeon = 84;
  void SeedTables() override {
    hud_panel::SeedTables();
    SeedTable(VORN::TableManager::instanceBasicTable(), R"([
      {"INSTANCE_INDEX":77,"DIFFICULTY_TYPE":"HARD"},
      {"INSTANCE_INDEX":81,"DIFFICULTY_TYPE":"NORMAL","INSTANCE_TYPE":"QUEST","LIFE_TIME":600000,
       "FAIL_CONDITION_01":"MONSTER_KILL","FAIL_VALUE_01_01":5,"FAIL_CONDITION_02":"TIME","FAIL_VALUE_02_01":90000,
       "CLEAR_CONDITION_01":"TIME","CLEAR_VALUE_01_01":60000},
      {"INSTANCE_INDEX":82,"DIFFICULTY_TYPE":"NORMAL","INSTANCE_TYPE":"QUEST","LIFE_TIME":600000,
       "CLEAR_CONDITION_01":"MONSTER_KILL","CLEAR_VALUE_01_01":3,"CLEAR_CONDITION_02":"TIME","CLEAR_VALUE_02_01":60000},
      {"INSTANCE_INDEX":83,"DIFFICULTY_TYPE":"NORMAL","INSTANCE_TYPE":"QUEST","LIFE_TIME":600000},
      {"INSTANCE_INDEX":84,"DIFFICULTY_TYPE":"NORMAL","INSTANCE_TYPE":"GUILD_DUNGEON","LIFE_TIME":600000}])");
  }
  void SetUp() override {
    Loopback::SetUp();
    // The countdowns read the wall clock: held still, so the labels are exact.
    runtime::SetUtcClock([this] { return utc; });
    ASSERT_TRUE(ConnectGame());
    EnterMap(1001, VORN::eNetAreaType::INSTANCE_PVE);
    Panel()->_tglSubMenuMinimap->SetIsOn(true);
    Tick();
  }
  void TearDown() override {
    runtime::ResetUtcClock();
    Loopback::TearDown();
  }
  void Announce(int64_t instance, VORN::eNetInstanceState state) {
    VORN::NetPacket::C2S::sNetRecv_NtfyInstanceInfoT info;
    info.Idx = instance;
    info.Difficulty = VORN::eNetMapDifficulty::NORMAL;
    info.State = state;
    ASSERT_TRUE(server.Send(static_cast<uint16_t>(VORN::NetPacket::C2S::eNetRecvPID::NtfyInstanceInfo),
                            VORN::NetPacket::EncodeToVector(info)));
    ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] {
      const auto& record = dm->InstanceDungeonData().InstanceTable();
      return record && record->INSTANCE_INDEX == instance;
    }));
    Tick();
  }
  VORN::UIRunMainTimeLimitCount* Clock() { return Panel()->UIMainMinimap()->TimeLimitCount(); }
  int64_t utc = runtime::DateTime(2026, 3, 1, 12, 0, 0, runtime::DateTimeKind::Utc).Ticks();
};

TEST_F(hud_panel_instance_clock, AQuestInstanceCountsDownItsFailTimeThenItsClearTimeThenItsLife) {
  const struct {
    int64_t instance;
    const char* shown;
  } cases[] = {{kQuestFails, "01:30"}, {kQuestClears, "01:00"}, {kQuestUntimed, "10:00"}};
  for (const auto& c : cases) {
    Announce(c.instance, VORN::eNetInstanceState::START);
    ASSERT_NE(Clock(), nullptr);
    EXPECT_TRUE(Clock()->gameObject()->activeSelf()) << c.instance;
    EXPECT_EQ(Clock()->CurText(), c.shown) << c.instance;
  }
}

TEST_F(hud_panel_instance_clock, AGuildDungeonCountsDownToItsCloseTimeFromAnyState) {
  const int64_t now = runtime::DateTime::UtcNow().ToUnixSeconds();
  bus->OnGuildDungeonOpenEvent(kGuildDungeon, now + 300, VORN::eNetMapDifficulty::NORMAL);
  Announce(kGuildDungeon, VORN::eNetInstanceState::WAIT);
  VORN::UIEntry_RunMainSubMenuMinimap* minimap = Panel()->UIMainMinimap();
  ASSERT_NE(Clock(), nullptr);
  EXPECT_TRUE(Clock()->gameObject()->activeSelf());
  EXPECT_EQ(Clock()->CurText(), "05:00");
  EXPECT_TRUE(minimap->IsPlayTimeLimitCount(VORN::eTimeLimitUIType::TIMELIMIT));
  utc += runtime::TimeSpan::TicksPerSecond;
  Advance(1.1f);
  EXPECT_EQ(Clock()->CurText(), "04:59");
}

TEST_F(hud_panel, TheExperienceBarAndTheGaugeFollowTheirEvents) {
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  UIPanel_RunMain* panel = Panel();
  dm->FamilyData().level = 2;
  bus->OnUserFamilyUpdateExpEvent(100);
  EXPECT_EQ(panel->_txtExp->text(), "0.00%");
  bus->OnUserFamilyUpdateExpEvent(250);
  EXPECT_EQ(panel->_txtExp->text(), "75.00%");
  EXPECT_FLOAT_EQ(panel->_sldExpGage->value(), 75.0f);
  // A level without a record changes nothing.
  dm->FamilyData().level = 9;
  bus->OnUserFamilyUpdateExpEvent(999);
  EXPECT_EQ(panel->_txtExp->text(), "75.00%");
  panel->_sldInventoryGauge->SetValue(50.0f);
  dm->inventoryData().MaxCapacity = 0;
  bus->OnCallEvent(VORN::eEventType::INVENTORY_UPDATE);
  EXPECT_EQ(panel->_sldInventoryGauge->value(), 0.0f);
}

// ---- The input manager's keys.

TEST_F(hud_panel, TheHotKeysPressTheFieldScreensButtonsOnlyWhenAFingerCould) {
  VORN::IInputHud& keys = VORN::InputServices::Hud();
  // No field screen yet: nothing is pressed.
  EXPECT_FALSE(keys.PressAutoButton());
  // Outside a town, map 1001 refuses the home button: another field here.
  EnterMap(1003, VORN::eNetAreaType::ZONE_FIELD);
  UIPanel_RunMain* panel = Panel();
  int autoClicks = 0, modeClicks = 0, homeClicks = 0, searches = 0;
  panel->_controlGroupUI->_btnAuto->onClick().AddListener([&] { ++autoClicks; });
  panel->_controlGroupUI->_btnChangeSelectMode->onClick().AddListener([&] { ++modeClicks; });
  panel->_communityUI->_btnHome->onClick().AddListener([&] { ++homeClicks; });
  panel->_entryRadar->_btnReSearch->onClick().AddListener([&] { ++searches; });
  EXPECT_TRUE(keys.PressAutoButton());
  EXPECT_TRUE(keys.PressChangeSelectModeButton());
  EXPECT_TRUE(keys.PressHomeButton());
  panel->_controlGroupUI->_btnAuto->SetInteractable(false);
  panel->_communityUI->_btnHome->gameObject()->SetActive(false);
  EXPECT_FALSE(keys.PressAutoButton());
  EXPECT_FALSE(keys.PressHomeButton());
  EXPECT_EQ(autoClicks, 1);
  EXPECT_EQ(modeClicks, 1);
  EXPECT_EQ(homeClicks, 1);
  // The radar key switches the radar on, then searches again.
  ASSERT_FALSE(panel->_tglSubMenuRadar->isOn());
  keys.RadarKey();
  EXPECT_TRUE(panel->_tglSubMenuRadar->isOn());
  EXPECT_TRUE(Active(panel->_entryRadar.Get()));
  EXPECT_EQ(searches, 0);
  keys.RadarKey();
  EXPECT_EQ(searches, 1);
  EXPECT_TRUE(panel->_tglSubMenuRadar->isOn());
  // The party key, the interaction key and the whisper question reach the entries.
  VORN::UIEntry_PawnList* interactions = panel->_controlGroupUI->_pawnList.Get();
  ASSERT_TRUE(interactions && !interactions->_pawnListOptions.empty());
  interactions->gameObject()->SetActive(true);
  interactions->_pawnListOptions.front()->gameObject()->SetActive(true);
  int talks = 0;
  interactions->_pawnListOptions.front()->BtnTalkActive()->onClick().AddListener([&] { ++talks; });
  SeedTable(VORN::TableManager::mapBasicTable(), R"([{"MAP_INDEX":1003,"PARTY_TYPE":"UNABLE"}])");
  messages->texts.clear();
  keys.OpenPartyUI();
  keys.InvokeInteractionPawnList();
  EXPECT_THAT(messages->texts, ElementsAre("ERRMSG_NOT_PARTY_AREA"));
  EXPECT_EQ(talks, 1);
  EXPECT_FALSE(keys.IsOpenWhisperChat());
  panel->_communityUI->_newChatAlarm->SetActive(true);
  EXPECT_TRUE(keys.IsOpenWhisperChat());
  keys.DisplayMainMenu(true, false);
  EXPECT_TRUE(panel->IsOpenDropMenu());
  EXPECT_EQ(panel->_rightHud->alpha(), 0.0f);
}

// ---- The mail poll.

TEST_F(hud_panel, TheMailRedDotGoesOffOnlyWhenNoListHasUnreadMail) {
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  UIPanel_RunMain* panel = Panel();
  VORN::UIStateUI ui;
  VORN::StateServices services = dm->Services();
  services.ui = &ui;
  dm->SetServices(services);
  auto& lists = dm->MailData().MailListDic();
  lists.clear();
  lists[VORN::eNetMailCategory::NORMAL] = std::make_shared<VORN::cMailData::cMailListInfo>();
  lists[VORN::eNetMailCategory::LETTER] = std::make_shared<VORN::cMailData::cMailListInfo>();
  lists[VORN::eNetMailCategory::LETTER]->_newMailUpdate = true;
  dm->ShowRunMainPanelMenuAlarm(VORN::ePanelBtnType::MAIL);
  ASSERT_TRUE(panel->HasAlarmMark(VORN::ePanelBtnType::MAIL));
  // The mail screen runs the action it was handed after each refresh.
  std::function<void()> redDotOff = VORN::InputServices::Hud().MailRedDotOff();
  ASSERT_TRUE(redDotOff);
  redDotOff();
  EXPECT_TRUE(panel->HasAlarmMark(VORN::ePanelBtnType::MAIL));
  lists[VORN::eNetMailCategory::LETTER]->_newMailUpdate = false;
  redDotOff();
  EXPECT_FALSE(panel->HasAlarmMark(VORN::ePanelBtnType::MAIL));
  EXPECT_FALSE(dm->IsShowRunMainPanelMenuAlarm(VORN::ePanelBtnType::MAIL));
}

// Steps scaled time in coarse frames (the poll counts minutes).
void CoarseAdvance(float seconds) {
  constexpr float kStep = 0.25f;
  engine::Engine::RunFrames(static_cast<int>(seconds / kStep + 0.5f), kStep);
}

TEST_F(hud_panel, TheMailListsAreFetchedAtTheFirstFrameEveryTenMinutesAndAfterAPush) {
  auto& lists = dm->MailData().MailListDic();
  auto fetched = [&lists](VORN::eNetMailCategory c) { return lists.count(c) != 0; };
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  CoarseAdvance(2.0f);
  EXPECT_TRUE(fetched(VORN::eNetMailCategory::NORMAL));
  // Each list is fetched after the one before it has ended.
  CoarseAdvance(100.0f);
  EXPECT_TRUE(fetched(VORN::eNetMailCategory::ACCOUNT));
  EXPECT_TRUE(fetched(VORN::eNetMailCategory::LETTER));
  EXPECT_TRUE(Panel()->IsMailPolling());
  lists.clear();
  CoarseAdvance(397.0f);  // 499 s
  EXPECT_FALSE(fetched(VORN::eNetMailCategory::NORMAL));
  // A push at 500 s fetches its category and puts the next poll at 1,100 s.
  bus->OnMailDataUpdate(VORN::eNetMailCategory::LETTER);
  EXPECT_TRUE(dm->MailData().CorGetMailList());
  // While that fetch runs further pushes are ignored.
  bus->OnMailDataUpdate(VORN::eNetMailCategory::ACCOUNT);
  CoarseAdvance(2.0f);
  EXPECT_TRUE(fetched(VORN::eNetMailCategory::LETTER));
  EXPECT_FALSE(fetched(VORN::eNetMailCategory::ACCOUNT));
  CoarseAdvance(150.0f);  // past 600 s
  EXPECT_FALSE(fetched(VORN::eNetMailCategory::NORMAL));
  CoarseAdvance(450.0f);  // past 1,100 s
  EXPECT_TRUE(fetched(VORN::eNetMailCategory::NORMAL));
}

TEST_F(hud_panel, AMailFetchStartedBeforeThePanelIsSwitchedOffStillEnds) {
  auto& lists = dm->MailData().MailListDic();
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  CoarseAdvance(200.0f);
  lists.clear();
  bus->OnMailDataUpdate(VORN::eNetMailCategory::LETTER);
  ASSERT_TRUE(dm->MailData().CorGetMailList());
  // A panel that hides by switching its object off stops its own routines.
  Panel()->gameObject()->SetActive(false);
  CoarseAdvance(5.0f);
  EXPECT_EQ(lists.count(VORN::eNetMailCategory::LETTER), 1u);
  EXPECT_FALSE(dm->MailData().CorGetMailList());
  // And the next push is heard.
  lists.clear();
  bus->OnMailDataUpdate(VORN::eNetMailCategory::ACCOUNT);
  EXPECT_TRUE(dm->MailData().CorGetMailList());
  CoarseAdvance(5.0f);
  EXPECT_EQ(lists.count(VORN::eNetMailCategory::ACCOUNT), 1u);
}

// The panel against a loopback game server: the mails it claims or deletes.
class hud_panel_mail : public statetest::Loopback<hud_panel> {
 protected:
  static std::shared_ptr<VORN::NetPacket::sNetMailListT> Mail(uint64_t uid, bool attached) {
    auto mail = std::make_shared<VORN::NetPacket::sNetMailListT>();
    mail->Uid = uid;
    if (attached) mail->AttachItems.Items().push_back("item");
    return mail;
  }
  std::vector<uint64_t> Kept() {
    std::vector<uint64_t> out;
    for (const auto& m : dm->MailData().MailListDic()[VORN::eNetMailCategory::NORMAL]->_mailList) out.push_back(m->Uid);
    return out;
  }
};

TEST_F(hud_panel_mail, AnOverflowingMailIsClaimedWhenItCarriesItemsAndDeletedOtherwise) {
  ASSERT_TRUE(ConnectGame());
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  auto info = std::make_shared<VORN::cMailData::cMailListInfo>();
  info->_mailList = {Mail(9, false), Mail(5, true), Mail(3, false)};
  dm->MailData().MailListDic()[VORN::eNetMailCategory::NORMAL] = info;
  VORN::NetPacket::C2S::sNetRecv_MailAttachT attached;
  attached.Result = VORN::eNetResultType::SUCCESS;
  attached.MailUid = 5;
  Reply(VORN::NetPacket::C2S::eNetSendPID::MailAttach, attached);
  VORN::NetPacket::C2S::sNetRecv_MailDeleteT deleted;
  deleted.Result = VORN::eNetResultType::SUCCESS;
  deleted.MailUid = 3;
  Reply(VORN::NetPacket::C2S::eNetSendPID::MailDelete, deleted);
  const size_t before = server.Frames().size();
  bus->OnMailExcessAttach(5, VORN::eNetMailCategory::NORMAL);
  bus->OnMailExcessAttach(3, VORN::eNetMailCategory::NORMAL);
  bus->OnMailExcessAttach(77, VORN::eNetMailCategory::NORMAL);  // not in the list: nothing sent
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return Kept().size() == 1; }));
  EXPECT_THAT(Kept(), ElementsAre(9u));
  std::vector<uint16_t> sent;
  for (size_t i = before; i < server.Frames().size(); ++i) sent.push_back(server.Frames()[i].pid);
  EXPECT_THAT(sent, ElementsAre(static_cast<uint16_t>(VORN::NetPacket::C2S::eNetSendPID::MailAttach),
                                static_cast<uint16_t>(VORN::NetPacket::C2S::eNetSendPID::MailDelete)));
  const auto claim =
      VORN::NetPacket::Decode<VORN::NetPacket::C2S::sNetSend_MailAttach>(server.Frames()[before].payload);
  ASSERT_TRUE(claim);
  EXPECT_EQ(claim->MailUid, 5u);
  EXPECT_TRUE(claim->OverLimit);
  // The same overflow twice while its claim waits: one claim goes out.
  {
    auto again = std::make_shared<VORN::cMailData::cMailListInfo>();
    again->_mailList = {Mail(9, false), Mail(8, true)};
    dm->MailData().MailListDic()[VORN::eNetMailCategory::NORMAL] = again;
    const size_t from = server.Frames().size();
    bus->OnMailExcessAttach(8, VORN::eNetMailCategory::NORMAL);
    bus->OnMailExcessAttach(8, VORN::eNetMailCategory::NORMAL);
    nettest::PumpFor(std::chrono::milliseconds(200));
    size_t claims = 0;
    for (size_t i = from; i < server.Frames().size(); ++i)
      claims += server.Frames()[i].pid == static_cast<uint16_t>(VORN::NetPacket::C2S::eNetSendPID::MailAttach);
    EXPECT_EQ(claims, 1u);
  }
  // A refusal shows the server's reason and keeps the list as it is.
  attached.Result = VORN::eNetResultType::MAIL_ATTACH_NO_ITEM;
  attached.MailUid = 9;
  Reply(VORN::NetPacket::C2S::eNetSendPID::MailAttach, attached);
  Panel()->SendPkt_MailAttach(9, VORN::eNetMailCategory::NORMAL, true);
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return CountErrors("RecvPkt_MailAttach") > 0; }));
  EXPECT_THAT(Kept(), ElementsAre(9u));
}

}  // namespace
}  // namespace hudtest

namespace hudtest {
namespace {

// The first frame's requests against the loopback game and web servers:
// made once, however many maps are entered.
class hud_panel_first_frame : public statetest::Loopback<hud_panel> {
 protected:
  static void SetUpTestSuite() { ca_ = vorn::test::TrustSuiteCa("hud-panel"); }
  static void TearDownTestSuite() { vorn::test::ForgetSuiteCa(ca_); }
  void SetUp() override {
    Loopback::SetUp();
    https_ = std::make_unique<vorn::test::TlsHttpServer>(
        vorn::test::MakeServerCertificate(*ca_), [this](const vorn::test::HttpRequest& r) {
          std::lock_guard lock(pathsMutex_);
          paths_.push_back(r.PathWithoutQuery());
          return vorn::test::HttpResponse::Silent();
        });
    ASSERT_TRUE(nm->Http().SetAddress("127.0.0.1", https_->port(), "application/octet-stream"));
    dm->SetAccountId("acct-hud");
    dm->SetMailAuthKey("auth-hud");
    // In a guild: the first frame asks for its members.
    dm->GuildData().SetUid(77);
  }
  void TearDown() override {
    https_.reset();
    Loopback::TearDown();
  }
  // What both servers saw since `from`, game pids then web paths.
  std::vector<std::string> Seen(size_t framesFrom, size_t pathsFrom) {
    std::vector<std::string> out;
    for (size_t i = framesFrom; i < server.Frames().size(); ++i) out.push_back("game " + std::to_string(server.Frames()[i].pid));
    std::lock_guard lock(pathsMutex_);
    for (size_t i = pathsFrom; i < paths_.size(); ++i) out.push_back("web " + paths_[i]);
    return out;
  }
  size_t PathCount() {
    std::lock_guard lock(pathsMutex_);
    return paths_.size();
  }

  static inline vorn::test::KeyAndCert* ca_ = nullptr;
  std::unique_ptr<vorn::test::TlsHttpServer> https_;
  std::mutex pathsMutex_;
  std::vector<std::string> paths_;
};

TEST_F(hud_panel_first_frame, TheFirstFramesRequestsGoOutOnceOverTwoMapEntries) {
  ASSERT_TRUE(ConnectGame());
  const size_t frames0 = server.Frames().size();
  const size_t paths0 = PathCount();
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  ASSERT_TRUE(nettest::PumpUntil([&] { return PathCount() > paths0; }, 0.0f, std::chrono::seconds(5)));
  nettest::PumpFor(std::chrono::milliseconds(200));
  const std::vector<std::string> first = Seen(frames0, paths0);
  EXPECT_THAT(first, ::testing::Contains("web /GuildMemberList"));
  const size_t frames1 = server.Frames().size();
  const size_t paths1 = PathCount();
  EnterMap(1002, VORN::eNetAreaType::ZONE_FIELD);
  nettest::PumpFor(std::chrono::milliseconds(300));
  EXPECT_THAT(Seen(frames1, paths1), ::testing::IsEmpty()) << ::testing::PrintToString(first);
  EXPECT_EQ(Panel()->StartObservableCount(), 1);
}

// The mail poll against the local server set's web peer (scenario "mail-poll").
class hud_panel_mail_set : public statetest::Loopback<hud_panel> {
 protected:
  virtual const char* ScenarioName() const { return "mail-poll"; }
  void SetUp() override {
    Loopback::SetUp();
    // One folder per test and process: ctest runs them side by side, and
    // other trees on the machine run the same tests.
    folder = std::filesystem::path(::testing::TempDir()) /
                        (std::string("hud-mail-set-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                         "-" + std::to_string(::getpid()));
    set = std::make_unique<vorn::test::PeerSet>(vorn::test::Scenario::Named(ScenarioName()), folder.string());
    engine::WebRequestSystem::Instance().AddTrustedCaFile(set->caFile());
    ASSERT_TRUE(nm->Http().SetAddress("127.0.0.1", set->web().port(), "application/octet-stream"));
    dm->SetAccountId("acct-hud");
    dm->SetMailAuthKey("auth-hud");
  }
  void TearDown() override {
    Loopback::TearDown();
    // The set's CA goes with it: a later case in this process trusts its own.
    engine::WebRequestSystem::Instance().ClearExtraTrust();
    set.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  size_t Pages() const {
    size_t n = 0;
    for (const auto& e : set->log().Entries("web")) n += e.request == "MailList";
    return n;
  }
  // Real time for the pages in flight, the engine's clock creeping on in
  // hundredths so that the lists' turns come (a few seconds at most). The
  // clock never runs ahead of real time: a page slowed by a full machine
  // would otherwise meet its 15 s time-out after a few real seconds.
  bool Creep(const std::function<bool()>& done) {
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::seconds(20);
    double crept = 0;
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (crept + 0.01 <= real) {
        engine::Engine::RunFrames(1, 0.01f);
        crept += 0.01;
      } else {
        engine::Engine::RunFrames(1, 0.0f);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  // A page is logged when the set takes it, before its answer: the fetch
  // has ended only once no list is refreshing.
  bool PagesReach(size_t n) {
    return Creep([&] {
      auto& mail = dm->MailData();
      return Pages() >= n && !mail.CorGetMailList() && !mail.IsRefreshing(VORN::eNetMailCategory::NORMAL) &&
             !mail.IsRefreshing(VORN::eNetMailCategory::ACCOUNT) && !mail.IsRefreshing(VORN::eNetMailCategory::LETTER);
    });
  }
  static double Now() { return engine::Time::timeAsDouble(); }
  // Coarse frames up to a time on the engine's clock, whatever the creeping
  // before took: the poll's ten minutes count from the field's first frame.
  static void AdvanceTo(double time) {
    while (Now() < time) CoarseAdvance(0.25f);
  }
  std::filesystem::path folder;
  std::unique_ptr<vorn::test::PeerSet> set;
};

TEST_F(hud_panel_mail_set, ThePollFetchesEveryTenMinutesAPushMovesItAndAStalledPageEndsAtItsTimeOut) {
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  const double start = Now();
  CoarseAdvance(1.0f);
  // At the first frame: the three lists, one after the other.
  ASSERT_TRUE(PagesReach(3)) << set->log().Text() << ::testing::PrintToString(errors);
  AdvanceTo(start + 590.0);
  EXPECT_EQ(Pages(), 3u);
  AdvanceTo(start + 605.0);
  ASSERT_TRUE(PagesReach(6)) << "the poll at 600 s";
  // A push at 900 s fetches its list and puts the next poll 600 s after it.
  AdvanceTo(start + 900.0);
  const double push = Now();
  bus->OnMailDataUpdate(VORN::eNetMailCategory::LETTER);
  ASSERT_TRUE(PagesReach(7));
  AdvanceTo(start + 1210.0);
  EXPECT_EQ(Pages(), 7u) << "no poll at 1,200 s";
  AdvanceTo(push + 605.0);
  // The third list's page never comes: its time-out ends the fetch.
  ASSERT_TRUE(Creep([&] { return Pages() >= 10 && set->web().http().InService() > 0; }));
  EXPECT_EQ(CountErrors("page timed out"), 0u) << ::testing::PrintToString(errors);
  CoarseAdvance(20.0f);
  EXPECT_EQ(CountErrors("page timed out (LETTER)"), 1u);
  // Ended, not stuck: the next push asks again (and the server stalls again).
  bus->OnMailDataUpdate(VORN::eNetMailCategory::LETTER);
  EXPECT_TRUE(Creep([&] { return set->web().http().InService() > 1; }));
}

// A page the set holds until the test lets it go (scenario "mail-held").
class hud_panel_mail_held : public hud_panel_mail_set {
 protected:
  const char* ScenarioName() const override { return "mail-held"; }
  // The first frame's three lists, then a push whose page the set holds.
  void HoldAPushedPage() {
    EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
    CoarseAdvance(1.0f);
    ASSERT_TRUE(PagesReach(3)) << set->log().Text() << ::testing::PrintToString(errors);
    // The first frame's fetch over (its end empties the push's handle too).
    ASSERT_TRUE(Creep([&] {
      auto& mail = dm->MailData();
      return mail.MailListDic().count(VORN::eNetMailCategory::LETTER) > 0 &&
             !mail.IsRefreshing(VORN::eNetMailCategory::LETTER);
    }));
    bus->OnMailDataUpdate(VORN::eNetMailCategory::LETTER);
    ASSERT_TRUE(dm->MailData().CorGetMailList());
    // Held, not only taken: a release before the set reads its clock for the
    // hold would put the page's time past the release.
    ASSERT_TRUE(Creep([&] { return set->clock().Waiting(vorn::test::VirtualClock::Holder::Http) > 0; }));
    ASSERT_TRUE(dm->MailData().CorGetMailList()) << set->log().Text() << ::testing::PrintToString(errors);
  }
  void Release() { set->clock().Set(90000.0); }
  bool Holds(uint64_t uid) {
    auto& lists = dm->MailData().MailListDic();
    const auto it = lists.find(VORN::eNetMailCategory::LETTER);
    if (it == lists.end() || !it->second) return false;
    for (const auto& m : it->second->_mailList)
      if (m && m->Uid == uid) return true;
    return false;
  }
};

TEST_F(hud_panel_mail_held, PushesDuringAFetchAskForNothingMore) {
  HoldAPushedPage();
  for (auto category : {VORN::eNetMailCategory::LETTER, VORN::eNetMailCategory::NORMAL, VORN::eNetMailCategory::LETTER})
    bus->OnMailDataUpdate(category);
  CoarseAdvance(2.0f);
  // The one fetch they ask may reach the peer late on a busy machine; none after it.
  ASSERT_TRUE(Creep([&] { return Pages() >= 4u; })) << set->log().Text();
  nettest::PumpFor(std::chrono::milliseconds(100));
  EXPECT_EQ(Pages(), 4u) << set->log().Text();
  Release();
  ASSERT_TRUE(PagesReach(5)) << set->log().Text() << ::testing::PrintToString(errors);
  EXPECT_TRUE(Holds(21));
  EXPECT_EQ(Pages(), 5u) << "the ignored pushes left nothing behind";
}

TEST_F(hud_panel_mail_held, AFetchOutlivesItsPanelBeingSwitchedOff) {
  HoldAPushedPage();
  Panel()->gameObject()->SetActive(false);
  Release();
  ASSERT_TRUE(PagesReach(5)) << set->log().Text() << ::testing::PrintToString(errors);
  EXPECT_TRUE(Holds(21));
  // Ended, so the next push is heard.
  bus->OnMailDataUpdate(VORN::eNetMailCategory::ACCOUNT);
  EXPECT_TRUE(PagesReach(6));
}

// Mails past the mailbox limit, claimed and deleted on the set's game peer
// (scenario "mail-overflow").
class hud_panel_mail_overflow : public hud_panel_mail_set {
 protected:
  const char* ScenarioName() const override { return "mail-overflow"; }
  void SeedTables() override {
    hud_panel_mail_set::SeedTables();
    SeedTable(VORN::TableManager::systemValueTable(), R"([{"SYSTEMVALUEKEY":"MAIL_GET_MAX_COUNT","TYPE":"INT32","VALUE":"2"}])");
  }
  void SetUp() override {
    hud_panel_mail_set::SetUp();
    // The loopback's manager is replaced by one connected to the set's game server.
    Arvelin::EncryptKeyTable::SetShared(Arvelin::EncryptKeyTable::LoadFile(set->keyTableFile()));
    VORN::NetworkManager::ResetInstance();
    VORN::NetworkManager::inst().Initialize(dm, game.driver);
    VORN::RegisterNetPushState();
    nm = &VORN::NetworkManager::inst();
    ASSERT_TRUE(nm->Http().SetAddress("127.0.0.1", set->web().port(), "application/octet-stream"));
    bool connected = false;
    nm->Connect(VORN::eNetServerType::GAME, "127.0.0.1", set->game().port(), [&connected](bool ok) { connected = ok; });
    ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return connected; }));
  }
  void TearDown() override {
    VORN::NetworkManager::ResetInstance();
    hud_panel_mail_set::TearDown();
  }
  std::vector<std::string> GameHeard(const std::string& request) const {
    std::vector<std::string> out;
    for (const auto& e : set->log().Entries("game"))
      if (e.request == request) out.push_back(e.fields);
    return out;
  }
  std::vector<uint64_t> KeptNormal() {
    std::vector<uint64_t> out;
    auto& lists = dm->MailData().MailListDic();
    const auto it = lists.find(VORN::eNetMailCategory::NORMAL);
    if (it != lists.end() && it->second)
      for (const auto& m : it->second->_mailList) out.push_back(m->Uid);
    return out;
  }
};

TEST_F(hud_panel_mail_overflow, EachOverflowingMailGetsOneClaimOrOneDelete) {
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  CoarseAdvance(1.0f);
  ASSERT_TRUE(PagesReach(4)) << set->log().Text() << ::testing::PrintToString(errors);
  // The two oldest leave the local list at once; the set holds the claim's answer.
  ASSERT_TRUE(Creep([&] { return KeptNormal() == std::vector<uint64_t>{13, 12}; }))
      << ::testing::PrintToString(KeptNormal());
  // The claim unanswered, a push's fetch lists that mail again: its overflow asks nothing.
  bus->OnMailDataUpdate(VORN::eNetMailCategory::NORMAL);
  ASSERT_TRUE(PagesReach(6)) << set->log().Text();
  nettest::PumpFor(std::chrono::milliseconds(200));
  EXPECT_THAT(KeptNormal(), ElementsAre(13u, 12u));
  // The set answers what it holds, in the order it came: one claim, one delete.
  ASSERT_TRUE(Creep([&] { return set->clock().Waiting(vorn::test::VirtualClock::Holder::Frame) > 0; }));
  set->clock().Set(90000.0);
  ASSERT_TRUE(Creep([&] { return !GameHeard("MailAttach").empty() && !GameHeard("MailDelete").empty(); }))
      << set->log().Text() << ::testing::PrintToString(errors);
  nettest::PumpFor(std::chrono::milliseconds(200));
  const auto claims = GameHeard("MailAttach");
  const auto deletes = GameHeard("MailDelete");
  ASSERT_EQ(claims.size(), 1u) << set->log().Text();
  EXPECT_THAT(claims[0], ::testing::AllOf(::testing::HasSubstr("10"), ::testing::HasSubstr("true")));
  ASSERT_EQ(deletes.size(), 1u);
  EXPECT_THAT(deletes[0], ::testing::HasSubstr("11"));
  EXPECT_THAT(KeptNormal(), ElementsAre(13u, 12u));
}

}  // namespace
}  // namespace hudtest
