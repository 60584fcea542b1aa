// The field screen: opened once and set up at every map entry through the
// shell's window service, its sub-menu following the toggles and the map's
// area type, notices that wait for their windows, the hero-danger warning's
// pace, the shop purchase totals and the hot-key labels.
#include <gmock/gmock.h>

#include "shell/UpdateManager.h"
#include "state/StateServices.h"
#include "support/HudFixture.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "ui/framework/UIClientSeams.h"
#include "ui/hud/panel/UIPanel_RunMain.h"

namespace hudtest {
namespace {

using VORN::UIPanel_RunMain;
using ::testing::ElementsAre;

// The party notice window: counts its loads and keeps its pushes.
class UISystem_NtfyPartyInvite : public VORN::UISystem, public VORN::INtfyPartyInvite {
  VORN_ENGINE_TYPE(UISystem_NtfyPartyInvite, VORN::UISystem)

 public:
  static inline int loads = 0;
  static inline std::vector<std::string> pushes;
  void Push(eNtfyType type, uint64_t partyId, uint64_t userUid, int32_t level, const std::string& name) override {
    pushes.push_back(std::string(type == eNtfyType::Invite ? "Invite " : "Participate ") + std::to_string(partyId) +
                     " " + std::to_string(userUid) + " " + std::to_string(level) + " " + name);
  }

 protected:
  void Awake() override {
    ++loads;
    VORN::UISystem::Awake();
  }
};

// The battle-power notice window: keeps what it was handed.
class UISystem_CharacterLevelUpHud : public VORN::UISystem, public VORN::ICharacterLevelUpHud {
  VORN_ENGINE_TYPE(UISystem_CharacterLevelUpHud, VORN::UISystem)

 public:
  static inline std::vector<std::string> pushes;
  void Push(const VORN::cUserCharacterChangeBattlePower& c) override {
    pushes.push_back(std::to_string(c._charUid) + " " + std::to_string(c._preBattlePower) + "->" +
                     std::to_string(c._curBattlePower));
  }
};

// A full-screen panel the player opens over the field screen.
class UIPanel_PanelOverHud : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_PanelOverHud, Arvelin::UIPanel)
};

class PanelSoundSpy final : public VORN::IGameSound {
 public:
  std::vector<std::string> played;
  void PlaySE(std::string_view name) override { played.emplace_back(name); }
};

class PanelMessageSpy final : public VORN::UIPopupServices {
 public:
  int messages = 0;
  void OpenMessagePanel(const std::string&, std::optional<bool>) override { ++messages; }
};

class hud_panel : public HudFixture {
 protected:
  void RegisterTemplates() override {
    VORN::RegisterRunMainTemplates();
    engine::TypeRegistry::Register<UISystem_NtfyPartyInvite>();
    engine::TypeRegistry::Register<UIPanel_PanelOverHud>();
    engine::TypeRegistry::Register<UISystem_CharacterLevelUpHud>();
    VORN::RegisterWindowTemplate<UISystem_CharacterLevelUpHud>();
    VORN::RegisterWindowTemplate<UISystem_NtfyPartyInvite>();
    VORN::RegisterWindowTemplate<UIPanel_PanelOverHud>();
  }
  void SeedTables() override {
    SeedTable(VORN::TableManager::shopBasicTable(), R"([
      {"PRODUCT_INDEX":1,"PRODUCT_SUB_KEY":1,"ITEM_INDEX":300,"ITEM_COUNT":5},
      {"PRODUCT_INDEX":2,"PRODUCT_SUB_KEY":1,"ITEM_INDEX":200,"ITEM_COUNT":1},
      {"PRODUCT_INDEX":2,"PRODUCT_SUB_KEY":2,"ITEM_INDEX":300,"ITEM_COUNT":10}])");
    SeedTable(VORN::TableManager::instanceBasicTable(), R"([{"INSTANCE_INDEX":77,"DIFFICULTY_TYPE":"HARD"}])");
  }
  void SetUp() override {
    HudFixture::SetUp();
    UISystem_NtfyPartyInvite::loads = 0;
    UISystem_NtfyPartyInvite::pushes.clear();
    UISystem_CharacterLevelUpHud::pushes.clear();
    messages = std::make_shared<PanelMessageSpy>();
    VORN::Utils::SetPopupServices(messages);
    sound = std::make_shared<PanelSoundSpy>();
    VORN::GameServices services;
    services.sound = sound;
    services.windows = std::make_shared<VORN::UIGameWindows>();
    VORN::GameServices::Set(services);
    engine::GameObject::Create("UpdateManager")->AddComponent<VORN::UpdateManager>();
    Tick();
  }
  void TearDown() override {
    VORN::GameServices::Reset();
    HudFixture::TearDown();
  }

  // A map entry as the run mode makes it: the first opens the panel, later
  // ones open and show it again; both then run its set-up to the end.
  void EnterMap(int64_t mapIndex, VORN::eNetAreaType area) {
    dm->SetCurMapAreaType(area);
    dm->curMapIndexEvent().SetValue(mapIndex);
    VORN::IGameWindows& windows = VORN::GameServices::Windows();
    if (!windows.Exists("UIPanel_RunMain")) {
      manager->StartRoutine(windows.OpenWindowAsync("UIPanel_RunMain", std::nullopt));
      for (int i = 0; i < 20 && !Panel(); ++i) Tick();
    } else {
      windows.OpenWindow("UIPanel_RunMain");
      windows.ShowWindow("UIPanel_RunMain");
    }
    Tick(3);
    ASSERT_NE(Panel(), nullptr) << ::testing::PrintToString(errors);
    manager->StartRoutine(windows.SetupRunMain());
    Tick(2);
    windows.NoticeAreaName(mapIndex);
    Tick();
  }
  static UIPanel_RunMain* Panel() { return VORN::UIManager::GetWindow<UIPanel_RunMain>(); }
  static size_t Count(const VORN::UIEntry_HudCalls* entry, std::string_view call) {
    size_t n = 0;
    for (const std::string& c : entry->calls()) n += c == call ? 1 : 0;
    return n;
  }
  static bool Active(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
  void OpenPanelOver() {
    VORN::UIManager::OpenWindow<UIPanel_PanelOverHud>();
    Tick(5);
  }
  void ClosePanelOver() {
    VORN::UIManager::CloseWindow<UIPanel_PanelOverHud>(false);
    Tick(5);
  }
  void RaiseGameSetting(VORN::eOptionGameSetting setting) {
    bus->OnOptionGameSetting(setting);
    Tick();
  }

  std::shared_ptr<PanelMessageSpy> messages;
  std::shared_ptr<PanelSoundSpy> sound;
};

TEST_F(hud_panel, TwoMapEntriesSetUpTwiceAndSubscribeOnce) {
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  EnterMap(1002, VORN::eNetAreaType::ZONE_CITY);
  UIPanel_RunMain* panel = Panel();
  EXPECT_EQ(panel->StartObservableCount(), 1);
  EXPECT_EQ(Count(panel->_charGroupUI.Get(), "Setup_MyTeam"), 2u);
  EXPECT_EQ(Count(panel->_entryRadar.Get(), "SetupAsync"), 2u);
  EXPECT_EQ(Count(panel->_entryAreaNotice.Get(), "NoticeMapName 1002"), 1u);
  EXPECT_TRUE(dm->CheckRunGame);
  EXPECT_FALSE(dm->IsNotUseSaveMode);
  // One handler per event: a character change sets the team up once more.
  bus->OnCallEvent(VORN::eEventType::COMMON_CHARACTER_CHANGE);
  EXPECT_EQ(Count(panel->_charGroupUI.Get(), "Setup_MyTeam"), 3u);
  EXPECT_EQ(Count(panel->_controlGroupUI.Get(), "Setup"), 3u);
  // The red dots set by the models stay over map entries.
  VORN::UIStateUI ui;
  ui.SetRunMainAlarmMark(VORN::ePanelBtnType::MENU, true);
  EnterMap(1003, VORN::eNetAreaType::ZONE_FIELD);
  EXPECT_TRUE(panel->HasAlarmMark(VORN::ePanelBtnType::MENU));
  EXPECT_TRUE(ui.IsRunMainShown());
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
  EXPECT_EQ(Count(panel->_entryClearCondition.Get(), "Setup 77"), 1u);
  // No guild-battle record in this state: the conditions get none.
  EXPECT_EQ(Count(panel->_entryClearCondition.Get(), "Setup none"), 1u);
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
  panel->_entryItemAcquistionHud->ClearCalls();
  bus->OnPurchaseStoreItems(false, 1, 1, 2);   // 10 of item 300
  bus->OnPurchaseStoreItems(false, 2, 1, 3);   // 3 of item 200
  bus->OnPurchaseStoreItems(false, 2, 2, 1);   // 10 more of item 300
  bus->OnPurchaseStoreItems(false, 9, 9, 1);   // no such product: nothing
  EXPECT_TRUE(panel->_entryItemAcquistionHud->calls().empty());
  bus->OnPurchaseStoreItems(true, 0, 0, 0);
  EXPECT_THAT(panel->_entryItemAcquistionHud->calls(), ElementsAre("Setup 300:20 200:3"));
  EXPECT_EQ(CountErrors("unknown shop product 9/9"), 1u);
  // The next visit starts from zero.
  bus->OnPurchaseStoreItems(false, 2, 1, 1);
  bus->OnPurchaseStoreItems(true, 0, 0, 0);
  EXPECT_THAT(panel->_entryItemAcquistionHud->calls(), ElementsAre("Setup 300:20 200:3", "Setup 200:1"));
  // Items found outside a shop go to the feed one by one.
  bus->OnItemAcquireEvent(500, 4, 0);
  EXPECT_EQ(panel->_entryItemAcquistionHud->calls().back(), "AddItemData 500 4");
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

}  // namespace
}  // namespace hudtest
