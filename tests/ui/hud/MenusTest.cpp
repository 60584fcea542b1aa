// The field screen's menus: every button's gate, refusal and window, the
// content looks, the red dots, the guild-battle countdown, the menu events,
// and what a quest's new state queues on the UI-effect queue.
#include <gmock/gmock.h>

#include "messages/c2wb/GuildActivity_records.h"
#include "messages/common/ContentRecords_records.h"
#include "runtime/DateTime.h"
#include "state/StateServices.h"
#include "state/cCharacterData.h"
#include "state/models/cGuildBattleData.h"
#include "state/models/cGuildData.h"
#include "state/models/cQuestData.h"
#include "support/HudFixture.h"
#include "support/RunMainFixture.h"
#include "tables/TutorialSaveType.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "ui/framework/UIWindowKinds.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPopup_ContentsOpen.h"

namespace hudtest {
namespace {

using VORN::ePanelBtnType;
using VORN::UIPanel_RunMain;
using VORN::runmain::eMenuButton;
using Kind = VORN::Types::eTutorialSaveType;
using State = VORN::cQuestData_E_QUEST_STATE;

// Clicks the field screen's menu buttons and raises bus events, then reads the outcome from the
// panel, the message list, the UI-effect queue and the debug log. A requested window is recognised
// by its class name in the log, so SetUp turns debug output on. Opened() reads the log from where
// the last call stopped: tests call it before an action to discard older lines and after it to see
// what the action caused. Content rows are seeded before the panel is asked to look at them. The
// derived fixtures reuse this setup for quest events and popups.
class hud_menus : public hud_panel {
 protected:
  void SetUp() override {
    hud_panel::SetUp();
    VORN::MyDebug::SetVisible(true);
    // The window manager is reached through static calls, so entries left by an earlier test would
    // otherwise show up in this one's queue.
    VORN::UIManager::Clear();
    // The boot hands the client state the UI's answers.
    VORN::StateServices services = dm->Services();
    // The services are copied, changed in this one field and handed back, so the others stay as
    // the base fixture set them. The state keeps a pointer to a member of this fixture.
    services.ui = &ui_;
    dm->SetServices(services);
  }
  // Rows of the contents-open table: each content open (family level 0) or
  // locked behind family level 10.
  void Contents(std::initializer_list<std::pair<VORN::eContentsType, bool>> rows) {
    // A content that is not listed gets no row at all, which is a third case besides open and
    // locked: its button is hidden. For example, {CRAFT, true} becomes a row with the condition
    // value 0 and {PET, false} one with 10.
    std::string json = "[";
    for (const auto& [content, open] : rows) {
      // A length above one means that a row already follows the bracket, so commas fall only
      // between rows.
      if (json.size() > 1) json += ",";
      json += R"({"CONTENTS_INDEX":)" + std::to_string(static_cast<int>(content)) +
              R"(,"CONDITION_TYPE_01":"FAMILY_LEVEL","CONDITION_VALUE_01":)" + (open ? "0" : "10") + "}";
    }
    SeedTable(VORN::TableManager::contentsOpenTable(), json + "]");
  }
  // Every content of the menus open.
  void AllOpen() {
    std::string json = "[";
    // Indexes 0 to 36 each get a row that asks for family level 0, so no button is hidden or
    // locked because of its content.
    for (int c = 0; c <= 36; ++c)
      json += std::string(c ? "," : "") + R"({"CONTENTS_INDEX":)" + std::to_string(c) +
              R"(,"CONDITION_TYPE_01":"FAMILY_LEVEL","CONDITION_VALUE_01":0})";
    SeedTable(VORN::TableManager::contentsOpenTable(), json + "]");
  }
  // Windows asked for by class name since the last call.
  std::vector<std::string> Opened() {
    std::vector<std::string> out;
    // Each log line is read once. A call whose result is ignored therefore serves to skip whatever
    // was logged so far.
    for (size_t i = seenLogs_; i < logs.size(); ++i) {
      // "<color=...>[time] message</color>"
      const size_t open = logs[i].find("] ");
      if (open == std::string::npos) continue;
      // From "[time] UIPanel_MailMain : ..." this keeps the part after the bracket and its space;
      // the cut at " : " below then leaves UIPanel_MailMain.
      const std::string line = logs[i].substr(open + 2);
      const size_t at = line.find(" : ");
      if (at == std::string::npos) continue;
      const std::string name = line.substr(0, at);
      // A name with a space in it is some other message that merely begins with a window's class
      // name, so it is not counted.
      if ((name.starts_with("UIPanel_") || name.starts_with("UIPopup_")) && name.find(' ') == std::string::npos)
        out.push_back(name);
    }
    seenLogs_ = logs.size();
    return out;
  }
  void Click(eMenuButton b) {
    // The click event is invoked directly, so a handler runs even when its button is hidden or
    // disabled. That is what lets the tests check the refusal inside the handler and not just the
    // button's look.
    Arvelin::UIButton* button = Panel()->MenuButton(b);
    // A failed assertion leaves only this helper; the calling test records the failure and goes
    // on.
    ASSERT_NE(button, nullptr);
    button->onClick().Invoke();
  }
  static std::vector<std::string> QueueNames() {
    std::vector<std::string> out;
    // Reads the waiting entries from front to back without taking them out, so it can be called
    // repeatedly.
    for (const auto& e : VORN::UIManager::EffectQueue()) out.emplace_back(e.type->name);
    return out;
  }
  // Index of the first log line that Opened() has not read yet.
  size_t seenLogs_ = 0;
  VORN::UIStateUI ui_;
};

// One click and its expected outcome; menuStays tells whether the full-screen menu is still open
// after the click.
struct ButtonCase {
  eMenuButton button;
  const char* opens;  // none: no window
  bool menuStays;
};

// Every wired button, with every content open, in a field.
TEST_F(hud_menus, EveryButtonOpensItsWindowWhenItsContentIsOpen) {
  AllOpen();
  dm->SetLeaderUid(100);
  // With the guild uid at zero the guild button is expected to lead to the matching window.
  dm->GuildData().SetUid(0);
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  const ButtonCase cases[] = {
      {eMenuButton::TimeSaleMain, "UIPopup_CashShop_TimeSale", false},
      {eMenuButton::EventMain, "UIPopup_EventMain", false},
      {eMenuButton::MailMain, "UIPanel_MailMain", false},
      {eMenuButton::CashShopMain, "UIPanel_CashShopMain", false},
      {eMenuButton::InventoryMain, "UIPopup_InventoryMain_New", false},
      {eMenuButton::HeroMain, "UIPanel_CharacterManage_New", false},
      {eMenuButton::FamilyAbility, "UIPanel_Account_Abillty", false},
      {eMenuButton::TeamMain, "UIPanel_TeamManage", false},
      {eMenuButton::CraftMain, "UIPanel_CraftMain", false},
      {eMenuButton::PioneerMain, "UIPanel_PioneerMain", true},
      {eMenuButton::ScoutMain, "UIPanel_SemiGachaMain", false},
      {eMenuButton::AuctionMain, "UIPanel_AuctionMain", false},
      {eMenuButton::QuestMain, "UIPanel_QuestMain", false},
      {eMenuButton::MissionMain, "UIPanel_MissionMain", false},
      {eMenuButton::AchievementMain, "UIPanel_AchievementMain", false},
      {eMenuButton::RankMain, "UIPanel_RankMain", false},
      {eMenuButton::GuildMain, "UIPanel_GuildMatching", false},
      {eMenuButton::WorldMapMain, "UIPanel_ZoneMap", false},
      {eMenuButton::PetMain, "UIPanel_PetMain", false},
      {eMenuButton::BookMain, "UIPanel_CollectionBookMain", false},
      {eMenuButton::Recruit, "UIPanel_QuestRecurt", true},
      {eMenuButton::DungeonMain, "UIPanel_Dungeon", false},
      {eMenuButton::BaronMain, "UIPanel_BaronMain", false},
      {eMenuButton::PvpMain, "UIPanel_PvPLobby", false},
      {eMenuButton::GuildBattleMain, "UIPanel_GuildBattleLobby", false},
      {eMenuButton::Expedition, "UIPanel_ExpeditionMain", false},
      {eMenuButton::BattlePass, "UIPopup_BattlePass", false},
      {eMenuButton::RotationCharacter, "UIPopup_RotationCharacter", false},
      {eMenuButton::EquipChange, "UIPanel_EquipChange", false},
      {eMenuButton::OptionMain, "UIPanel_OptionMain", false},
      {eMenuButton::JukeBox, "UIPopup_JukeBox", false},
      {eMenuButton::FamilyAccount, "UIPanel_Account_Info", false},
      {eMenuButton::ExitGame, "UIPopup_EndGame", true},
      {eMenuButton::GachaShop, "UIPanel_GachaShop", false},
  };
  size_t wired = 1;  // the menu button itself, below
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(VORN::runmain::MenuButton(c.button).field);
    // The menu is opened again for every case because most clicks close it. The Opened() call
    // after it discards anything that opening the menu logged.
    Panel()->DisplayMainMenu(true, true);
    Opened();
    Click(c.button);
    if (c.opens)
      EXPECT_THAT(Opened(), ::testing::ElementsAre(c.opens));
    else
      EXPECT_THAT(Opened(), ::testing::IsEmpty());
    EXPECT_EQ(Panel()->IsOpenDropMenu(), c.menuStays);
    ++wired;
  }
  // The 34 cases above and the menu button make 35. A button added to the table changes this
  // total.
  EXPECT_EQ(wired, 35u);
  // The four without a handler are not interactable and open nothing.
  size_t inert = 0;
  for (const auto& row : VORN::runmain::MenuButtons()) {
    if (!(row.flags & VORN::runmain::kMenuInert)) continue;
    ++inert;
    EXPECT_FALSE(Panel()->MenuButton(row.button)->interactable()) << row.field;
    // Because Click invokes the event itself, an empty result shows that nothing is attached, not
    // just that the button ignores input.
    Click(row.button);
    EXPECT_THAT(Opened(), ::testing::IsEmpty()) << row.field;
  }
  EXPECT_EQ(inert, 4u);
  // The menu button toggles the full-screen menu.
  Panel()->DisplayMainMenu(false, true);
  // The menu was closed just before, so the first click has to open it and the second close it.
  Click(eMenuButton::DropMenuOpen);
  EXPECT_TRUE(Panel()->IsOpenDropMenu());
  Click(eMenuButton::DropMenuOpen);
  EXPECT_FALSE(Panel()->IsOpenDropMenu());
  // The inventory hides the right HUD; the others show it again.
  Click(eMenuButton::InventoryMain);
  EXPECT_EQ(Panel()->_rightHud->alpha(), 0.0f);
}

// Each gated button: no record hides it and its click does nothing, a lock
// draws it disabled and its click shows the lock's message, open draws it
// enabled.
TEST_F(hud_menus, TheContentStateDecidesTheLookAndTheClick) {
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  UIPanel_RunMain* panel = Panel();
  for (const auto& row : VORN::runmain::ContentLooks()) {
    // A row without a content has no record to be missing or locked, so the three stages below do
    // not apply to it.
    if (row.content == VORN::eContentsType::NONE) continue;
    SCOPED_TRACE(VORN::runmain::MenuButton(row.button).field);
    Arvelin::UIButton* button = panel->MenuButton(row.button);
    ASSERT_NE(button, nullptr);
    // Only the NONE row is seeded, so this button's content has no record.
    Contents({{VORN::eContentsType::NONE, true}});
    // The look is refreshed after each seeding so that it reflects the new rows; the handler is
    // then tested against the same rows.
    panel->UpdateOpenContentsBtn();
    EXPECT_FALSE(button->gameObject()->activeSelf());
    // Messages pile up in the fixture. Clearing them here makes the count of one in the locked
    // stage belong to that click alone.
    messages->texts.clear();
    Opened();
    button->onClick().Invoke();
    EXPECT_TRUE(messages->texts.empty());
    EXPECT_THAT(Opened(), ::testing::IsEmpty());

    // The record now exists but asks for family level 10, so the button must be visible, drawn
    // disabled and answer with a message in place of a window.
    Contents({{VORN::eContentsType::NONE, true}, {row.content, false}});
    panel->UpdateOpenContentsBtn();
    EXPECT_TRUE(button->gameObject()->activeSelf());
    EXPECT_TRUE(button->IsDisabledState());
    button->onClick().Invoke();
    ASSERT_EQ(messages->texts.size(), 1u);
    EXPECT_THAT(messages->texts[0], ::testing::HasSubstr("ERRMSG_CONTENTS_LOCK_FAMILY_LEVEL"));
    EXPECT_THAT(Opened(), ::testing::IsEmpty());

    // The open stage checks only the look; which window each button opens is covered by the table
    // of cases in the test before.
    Contents({{VORN::eContentsType::NONE, true}, {row.content, true}});
    panel->UpdateOpenContentsBtn();
    EXPECT_TRUE(button->gameObject()->activeSelf());
    EXPECT_FALSE(button->IsDisabledState());
  }
}

TEST_F(hud_menus, InstanceMapsRefuseTheirButtonsAndDrawThemLocked) {
  // With every content open, a lock seen below can come only from the kind of map.
  AllOpen();
  EnterMap(3001, VORN::eNetAreaType::INSTANCE_PVE);
  UIPanel_RunMain* panel = Panel();
  panel->UpdateOpenContentsBtn();
  for (eMenuButton b : {eMenuButton::CashShopMain, eMenuButton::AuctionMain, eMenuButton::QuestMain,
                        eMenuButton::DungeonMain, eMenuButton::ScoutMain, eMenuButton::PvpMain, eMenuButton::GuildMain,
                        eMenuButton::Recruit}) {
    SCOPED_TRACE(VORN::runmain::MenuButton(b).field);
    EXPECT_TRUE(panel->MenuButton(b)->IsDisabledState());
    messages->texts.clear();
    Opened();
    Click(b);
    EXPECT_THAT(messages->texts, ::testing::ElementsAre(::testing::HasSubstr("ERRMSG_DUNGEON_PLAY_NOT_FUNCTION")));
    EXPECT_THAT(Opened(), ::testing::IsEmpty());
  }
  // The refusal belongs to particular buttons: craft stays usable in the same instance.
  EXPECT_FALSE(panel->MenuButton(eMenuButton::CraftMain)->IsDisabledState());
  // In a limit zone only the recruit button refuses.
  EnterMap(3002, VORN::eNetAreaType::ZONE_LIMIT);
  Opened();
  messages->texts.clear();
  Click(eMenuButton::Recruit);
  Click(eMenuButton::QuestMain);
  // Two clicks gave one message, and the window list below shows that the quest button went
  // through, so the message came from the recruit button.
  EXPECT_EQ(messages->texts.size(), 1u);
  EXPECT_THAT(Opened(), ::testing::ElementsAre("UIPanel_QuestMain"));
  // The family account is ignored in a guild battle.
  EnterMap(3003, VORN::eNetAreaType::INSTANCE_GVG);
  Opened();
  Click(eMenuButton::FamilyAccount);
  // Unlike the refusals above, this click is checked only for opening no window.
  EXPECT_THAT(Opened(), ::testing::IsEmpty());
}

TEST_F(hud_menus, TheTeamButtonRefusesWhileAHeroFightsAndFollowsTheFightMode) {
  AllOpen();
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  UIPanel_RunMain* panel = Panel();
  // The click and the look have different sources. This value alone makes the click refuse, before
  // any event is raised; the drawn state changes with the battle-mode event further down.
  dm->IsMyPawnsAnyFightMode().SetValue(true);
  Click(eMenuButton::TeamMain);
  EXPECT_THAT(messages->texts, ::testing::ElementsAre(::testing::HasSubstr("ERRMSG_COMBAT_STATE_TEAMSETTING")));
  EXPECT_THAT(Opened(), ::testing::IsEmpty());
  bus->OnUserBattleMode(true);
  EXPECT_TRUE(panel->MenuButton(eMenuButton::TeamMain)->IsDisabledState());
  bus->OnUserBattleMode(false);
  EXPECT_FALSE(panel->MenuButton(eMenuButton::TeamMain)->IsDisabledState());
  EXPECT_FALSE(panel->_goTeamMainLock->activeSelf());
  // Team setting locked: the button stays drawn disabled.
  Contents({{VORN::eContentsType::NONE, true}, {VORN::eContentsType::TEAM_SETTING, false}});
  // Leaving the fight must not simply enable the button. The content's lock is weighed again, so a
  // locked team setting keeps it disabled.
  bus->OnUserBattleMode(false);
  EXPECT_TRUE(panel->MenuButton(eMenuButton::TeamMain)->IsDisabledState());
}

TEST_F(hud_menus, AnInstancesStatesLockAndFreeTheGuildAndShopButtons) {
  AllOpen();
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  UIPanel_RunMain* panel = Panel();
  // Set by hand to stand for a player who has entered the guild's dungeon; the END state below has
  // to clear it.
  dm->GuildData().DungeonData().isEnter = true;
  bus->OnInstanceChangeStateEvent(VORN::eNetInstanceState::WAIT, false);
  EXPECT_TRUE(panel->MenuButton(eMenuButton::GuildMain)->IsDisabledState());
  EXPECT_TRUE(panel->MenuButton(eMenuButton::CashShopMain)->IsDisabledState());
  bus->OnInstanceChangeStateEvent(VORN::eNetInstanceState::START, false);
  // START keeps the lock that WAIT set, and the entered flag with it. Only END frees the buttons.
  EXPECT_TRUE(panel->MenuButton(eMenuButton::GuildMain)->IsDisabledState());
  EXPECT_TRUE(dm->GuildData().DungeonData().isEnter);
  bus->OnInstanceChangeStateEvent(VORN::eNetInstanceState::END, false);
  EXPECT_FALSE(panel->MenuButton(eMenuButton::GuildMain)->IsDisabledState());
  EXPECT_FALSE(panel->MenuButton(eMenuButton::CashShopMain)->IsDisabledState());
  EXPECT_FALSE(dm->GuildData().DungeonData().isEnter);
}

TEST_F(hud_menus, ATimeSaleQueuesItsPopupOnlyForANewProduct) {
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  // Product 0 stands for no new sale, so nothing may be queued; 42 below queues the popup and
  // travels as its first argument.
  bus->OnCommonUpdateTimeSale(0);
  EXPECT_TRUE(QueueNames().empty());
  // No sale listed: the button hides.
  EXPECT_FALSE(Panel()->MenuButton(eMenuButton::TimeSaleMain)->gameObject()->activeSelf());
  bus->OnCommonUpdateTimeSale(42);
  ASSERT_THAT(QueueNames(), ::testing::ElementsAre("UIPopup_CashShop_TimeSale"));
  int64_t product = 0;
  ASSERT_TRUE((*VORN::UIManager::EffectQueue().front().args)[0].TryGet(product));
  EXPECT_EQ(product, 42);
}

// ---- Red dots.

TEST_F(hud_menus, RedDotsLightTheMenuDotAndGoOutWithTheLastOne) {
  Contents({{VORN::eContentsType::NONE, true},
            {VORN::eContentsType::CRAFT, true},
            {VORN::eContentsType::PET, true},
            {VORN::eContentsType::BATTLE_PASS, true}});
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  UIPanel_RunMain* panel = Panel();
  dm->ShowRunMainPanelMenuAlarm(ePanelBtnType::CRAFT);
  dm->ShowRunMainPanelMenuAlarm(ePanelBtnType::PET);
  EXPECT_TRUE(panel->HasAlarmMark(ePanelBtnType::CRAFT));
  EXPECT_TRUE(panel->HasAlarmMark(ePanelBtnType::MENU));
  dm->HideRunMainPanelMenuAlarm(ePanelBtnType::CRAFT);
  EXPECT_FALSE(panel->HasAlarmMark(ePanelBtnType::CRAFT));
  // The menu's dot sums up the others: with craft gone the pet dot still holds it lit, and it goes
  // out only when that one is hidden too.
  EXPECT_TRUE(panel->HasAlarmMark(ePanelBtnType::MENU));
  dm->HideRunMainPanelMenuAlarm(ePanelBtnType::PET);
  EXPECT_FALSE(panel->HasAlarmMark(ePanelBtnType::MENU));
  // Each dot sits on its own button; the battle pass's at (0, 0).
  dm->ShowRunMainPanelMenuAlarm(ePanelBtnType::PET);
  dm->ShowRunMainPanelMenuAlarm(ePanelBtnType::BATTLE_PASS);
  auto dotOf = [panel](ePanelBtnType type) {
    engine::Transform* button = panel->GetBtnTypeTF(type);
    // Takes the button's last child as the dot, since the dot is added after the button's own
    // children. A missing button or one without children gives null.
    return button && button->childCount() > 0 ? button->GetChild(button->childCount() - 1) : nullptr;
  };
  ASSERT_NE(dotOf(ePanelBtnType::PET), nullptr);
  EXPECT_EQ(dotOf(ePanelBtnType::PET)->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition(),
            engine::Vector2(-13, -13));
  EXPECT_EQ(dotOf(ePanelBtnType::BATTLE_PASS)->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition(),
            engine::Vector2(0, 0));
}

TEST_F(hud_menus, AStoredDotOfALockedContentIsDrawnWhenTheContentOpens) {
  Contents({{VORN::eContentsType::NONE, true}, {VORN::eContentsType::PET, false}});
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  UIPanel_RunMain* panel = Panel();
  dm->ShowRunMainPanelMenuAlarm(ePanelBtnType::PET);
  // The alarm is stored although the content is locked; only its drawing is held back.
  EXPECT_FALSE(panel->HasAlarmMark(ePanelBtnType::PET));
  Contents({{VORN::eContentsType::NONE, true}, {VORN::eContentsType::PET, true}});
  // Covering and uncovering the HUD makes the panel go over its stored dots again, now with the
  // new content row in place.
  OpenPanelOver();
  ClosePanelOver();
  EXPECT_TRUE(panel->HasAlarmMark(ePanelBtnType::PET));
  EXPECT_TRUE(panel->HasAlarmMark(ePanelBtnType::MENU));
  // The hero button's click clears the stored hero dot.
  dm->ShowRunMainPanelMenuAlarm(ePanelBtnType::HERO);
  EXPECT_TRUE(panel->HasAlarmMark(ePanelBtnType::HERO));
  Click(eMenuButton::HeroMain);
  // Both the stored alarm and the drawn mark must go. If only the mark were removed, the next pass
  // over the stored dots would draw it again.
  EXPECT_FALSE(dm->IsShowRunMainPanelMenuAlarm(ePanelBtnType::HERO));
  EXPECT_FALSE(panel->HasAlarmMark(ePanelBtnType::HERO));
}

TEST_F(hud_menus, TheFamilyDotShowsWhileAbilityPointsAreUnspent) {
  AllOpen();
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  UIPanel_RunMain* panel = Panel();
  auto preset = std::make_shared<VORN::NetPacket::sNetFamilyAbilityPresetInfoT>();
  preset->PresetNum = 1;
  preset->UsingPoint = 3;
  dm->FamilyData().abilityPresetNum = 1;
  // The spent points are found through the active preset, so the map's key, the preset's own
  // number and abilityPresetNum are all 1 here. Five points with three used leave two, which
  // lights the dot.
  dm->FamilyData().abilityPresetInfos.Set(int16_t{1}, preset);
  dm->SetFamilyAbilityPoint(5);
  bus->OnUserFamilyAbilityPointUpdateEvent();
  EXPECT_TRUE(panel->HasAlarmMark(ePanelBtnType::FAMILY_ABILITY));
  // The map holds the same shared object, so this changes the stored preset. With 5 of 5 points
  // used none are left, and the repeated event has to put the dot out.
  preset->UsingPoint = 5;
  bus->OnUserFamilyAbilityPointUpdateEvent();
  EXPECT_FALSE(panel->HasAlarmMark(ePanelBtnType::FAMILY_ABILITY));
}

// ---- Guild battle.

TEST_F(hud_menus, TheGuildBattleCountdownRunsToZeroAndNeverBelow) {
  AllOpen();
  // The clock counts in ticks of 100 nanoseconds, ten million to the second, from the DateTime
  // origin; the added constant moves a Unix time onto that scale.
  int64_t now = 1'900'000'000LL * 10'000'000LL + runtime::DateTime::UnixEpochTicks;
  // The clock reads the local variable by reference, so changing it below moves UTC time. The
  // clock has to be reset before the variable goes out of scope at the end of the test.
  runtime::SetUtcClock([&now] { return now; });
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  UIPanel_RunMain* panel = Panel();
  auto info = std::make_shared<VORN::NetPacket::C2WB::sNetRecv_GuildBattleInfoT>();
  info->Info = std::make_shared<VORN::NetPacket::sNetApiGuildBattleInfoT>();
  // 3900 seconds ahead is one hour and five minutes, which the label shows as 01:05.
  info->Info->BattleTime = 1'900'000'000 + 3900;
  info->Info->InstanceUid = 555;
  dm->GuildBattleData().RecvHttp_GuildBattleInfo(info);  // raises the button-state event
  EXPECT_EQ(panel->_TxtGuildBattleTime->text(), "01:05");
  EXPECT_TRUE(panel->_GuildBattleTimeRoot->activeSelf());
  EXPECT_EQ(panel->_TxtGuildBattleState->text(), "UI_GUILDBATTLE_BATTLE_GOING");
  // The faked UTC time stands still here, so the countdown must run on the HUD's own ticks: 3900 -
  // 60 = 3840 seconds, or 01:04.
  Advance(60.5f);
  EXPECT_EQ(panel->_TxtGuildBattleTime->text(), "01:04");
  // Near the end: the next ticks read 00:00 and stop.
  now += 3800LL * 10'000'000LL;
  // The clock is now 3800 seconds further, so receiving the info again restarts the countdown at
  // 100 seconds. Advancing by 101 passes the end.
  dm->GuildBattleData().RecvHttp_GuildBattleInfo(info);
  Advance(101.0f);
  EXPECT_EQ(panel->_TxtGuildBattleTime->text(), "00:00");
  EXPECT_FALSE(panel->_GuildBattleTimeRoot->activeSelf());
  EXPECT_FALSE(panel->_GuildBattleOpenAnim->activeSelf());
  EXPECT_EQ(panel->_TxtGuildBattleState->text(), "UI_HUD_GUILDBATTLE");
  EXPECT_FALSE(panel->IsGuildBattleCounting());
  // Closing the menu disposes a running countdown.
  now -= 3800LL * 10'000'000LL;
  // With the clock set back there are 3900 seconds left again, and refreshing the UI alone
  // restarts the countdown from the info already held.
  panel->SetGuildBattleUI();
  EXPECT_TRUE(panel->IsGuildBattleCounting());
  panel->DisplayMainMenu(false, true);
  EXPECT_FALSE(panel->IsGuildBattleCounting());
  runtime::ResetUtcClock();
}

// ---- Family level-up and quest states.

TEST_F(hud_menus, AFamilyLevelUpQueuesItsPopupAndWritesTheLevel) {
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  bus->OnUserFamilyLevelUpEvent(10);
  ASSERT_THAT(QueueNames(), ::testing::ElementsAre("UIPopup_FamilyLevelUp"));
  int32_t level = 0;
  ASSERT_TRUE((*VORN::UIManager::EffectQueue().front().args)[0].TryGet(level));
  EXPECT_EQ(level, 10);
  // The label takes the level from the event; this test never sets the stored family level.
  EXPECT_EQ(Panel()->_txtLevel->text(), "10");
}

// Fixture for what quest events put on the UI-effect queue. It enters a field map once for all its
// tests and then empties the queue, so that the entries seen come from the quest events.
class hud_contents : public hud_menus {
 protected:
  void SeedTables() override {
    hud_menus::SeedTables();
    // Contents 8 and 7 open with quest 500. Content 3 has the same number but as a family level,
    // and content 6 waits for quest 501, so both must be left out when quest 500 completes.
    SeedTable(VORN::TableManager::contentsOpenTable(), R"([
      {"CONTENTS_INDEX":8,"CONDITION_TYPE_01":"QUEST","CONDITION_VALUE_01":500},
      {"CONTENTS_INDEX":3,"CONDITION_TYPE_01":"FAMILY_LEVEL","CONDITION_VALUE_01":500},
      {"CONTENTS_INDEX":7,"CONDITION_TYPE_01":"QUEST","CONDITION_VALUE_01":500},
      {"CONTENTS_INDEX":6,"CONDITION_TYPE_01":"QUEST","CONDITION_VALUE_01":501}])");
  }
  void SetUp() override {
    hud_menus::SetUp();
    // Both quest-to-tutorial maps start empty, so a test sees only the tutorials it ties to a
    // quest itself.
    VORN::TableManager::tutorialRequiredCompleteQuestIndexes1().Clear();
    VORN::TableManager::tutorialRequiredPlayingQuestIndexes1().Clear();
    EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
    // Cleared a second time because entering the map may queue entries of its own.
    VORN::UIManager::Clear();
  }
  // Only raises the event; no quest is added to the player's data.
  void QuestState(int64_t quest, State state) { bus->OnSetQuestStateEvent(quest, state, VORN::eQuestType{}); }
  // The queue's entries as "window kind" or "window record".
  static std::vector<std::string> Queue() {
    std::vector<std::string> out;
    for (const auto& e : VORN::UIManager::EffectQueue()) {
      std::string line = e.type->name;
      Kind kind{};
      std::shared_ptr<VORN::tbl::cContentsOpenTable_Record> record;
      // The first argument is tried as a tutorial kind and then as a content record, and the
      // number of the one that fits is appended. Refine gives "UITutorial_Quest_12_Refine 12"; an
      // entry without arguments keeps the bare window name.
      if (e.args && !e.args->empty() && (*e.args)[0].TryGet(kind)) line += " " + std::to_string(static_cast<int>(kind));
      if (e.args && !e.args->empty() && (*e.args)[0].TryGet(record)) line += " " + std::to_string(record->CONTENTS_INDEX);
      out.push_back(line);
    }
    return out;
  }
};

TEST_F(hud_contents, ACompletedQuestQueuesAPopupPerContentInTableOrder) {
  // Being ready to complete is not enough; the contents open only with the completed state.
  QuestState(500, State::QUEST_CAN_COMPLETE);
  EXPECT_TRUE(Queue().empty());
  QuestState(500, State::QUEST_COMPLETE);
  // The order 8, 7 is that of the seeded rows; sorting by index would give 7 first.
  EXPECT_THAT(Queue(), ::testing::ElementsAre("UIPopup_UnLock_Contents 8", "UIPopup_UnLock_Contents 7"));
  EXPECT_EQ(CountErrors("CheckContentsOpen"), 0u);
}

TEST_F(hud_contents, ATutorialDoneOrWaitingIsNotQueuedAgain) {
  VORN::TableManager::tutorialRequiredCompleteQuestIndexes1().Set(int64_t{700}, Kind::Refine);
  VORN::TableManager::tutorialRequiredCompleteQuestIndexes1().Set(int64_t{701}, Kind::Expedition);
  VORN::TableManager::tutorialRequiredCompleteQuestIndexes1().Set(int64_t{702}, Kind::Enchant);
  QuestState(700, State::QUEST_COMPLETE);
  // The first completion's entry is still waiting in the queue, so this repeat must not add a
  // second one.
  QuestState(700, State::QUEST_COMPLETE);
  QuestState(702, State::QUEST_COMPLETE);  // a kind without a window
  // Expedition is marked as done before its quest completes, so quest 701 queues nothing.
  dm->SetTutorialState(Kind::Expedition, true);
  QuestState(701, State::QUEST_COMPLETE);
  ASSERT_THAT(Queue(), ::testing::ElementsAre("UITutorial_Quest_12_Refine 12"));
  // The tutorial window's own type rides second.
  std::string type;
  ASSERT_TRUE((*VORN::UIManager::EffectQueue().front().args)[1].TryGet(type));
  EXPECT_EQ(type, VORN::UIManager::EffectQueue().front().type->name);
}

TEST_F(hud_contents, TheStanceQuestMarksItsSuccessAndQueuesTheTutorialOnlyForAnOwnedLockedStance) {
  SeedTable(VORN::TableManager::characterBasicTable(),
            R"([{"CHARACTER_INDEX":40,"STANCE_INDEX01":1,"STANCE_INDEX02":2}])");
  VORN::TableManager::tutorialRequiredCompleteQuestIndexes1().Set(int64_t{800}, Kind::UnlockStance);
  // The tutorial is about one particular hero. Nobody owns character 40 yet, so the first
  // completion below records the success but queues nothing.
  VORN::TableManager::tutorialRequiredStanceHeroIndex() = 40;
  QuestState(800, State::QUEST_COMPLETE);
  EXPECT_TRUE(dm->IsTutorialState(Kind::UnlockStanceQuestSucces));
  EXPECT_TRUE(Queue().empty());
  // Taken back so that the second completion starts from the same state as the first; the only
  // difference is the hero added next.
  dm->SetTutorialState(Kind::UnlockStanceQuestSucces, false);
  dm->HaveCharacterDatas().Add(uint64_t{4040}, VORN::cCharacterData::Make(4040, 10, 40));
  QuestState(800, State::QUEST_COMPLETE);
  ASSERT_THAT(Queue(), ::testing::ElementsAre("UITutorial_001_7thStart 8"));
  std::shared_ptr<VORN::tbl::cCharacterBasicTable_Record> record;
  // The third argument carries the table record of the hero concerned.
  ASSERT_TRUE((*VORN::UIManager::EffectQueue().front().args)[2].TryGet(record));
  EXPECT_EQ(record->CHARACTER_INDEX, 40);
  // Done: nothing more.
  dm->SetTutorialState(Kind::UnlockStance, true);
  // Emptied first so that the result depends on the done mark and not on an equal entry that is
  // still waiting.
  VORN::UIManager::Clear();
  QuestState(800, State::QUEST_COMPLETE);
  EXPECT_TRUE(Queue().empty());
}

TEST_F(hud_contents, AQuestStartedQueuesItsStartTutorialsByWhatThePlayerHolds) {
  auto& playing = VORN::TableManager::tutorialRequiredPlayingQuestIndexes1();
  playing.Set(int64_t{900}, Kind::Start_3th);
  playing.Set(int64_t{901}, Kind::Start_8th);
  playing.Set(int64_t{902}, Kind::QuickSlot);
  // Starting a quest is not enough for these two: Start_3th also needs equipment and QuickSlot a
  // quick-slot item, and the player holds neither. Start_8th queues without such a condition, and
  // its repeat is dropped while the first entry waits.
  QuestState(900, State::QUEST_DOING);  // no equipment held
  QuestState(902, State::QUEST_DOING);  // no quick-slot item held
  QuestState(901, State::QUEST_DOING);
  QuestState(901, State::QUEST_DOING);
  QuestState(901, State::QUEST_COMPLETE);  // a completion of a start quest queues no start tutorial
  EXPECT_THAT(Queue(), ::testing::ElementsAre("UITutorial_001_8thStart 10"));
}

}  // namespace
}  // namespace hudtest

namespace hudtest {
namespace {

// Adds nothing to the setup; it gives the popup tests a suite name of their own.
class hud_popups : public hud_contents {};

TEST_F(hud_popups, TheLevelUpPopupShowsBothLevelsQueuesItsContentsAndClosesAtTheClipsEnd) {
  SeedTable(VORN::TableManager::contentsOpenTable(), R"([
      {"CONTENTS_INDEX":8,"CONDITION_TYPE_01":"FAMILY_LEVEL","CONDITION_VALUE_01":10},
      {"CONTENTS_INDEX":3,"CONDITION_TYPE_01":"FAMILY_LEVEL","CONDITION_VALUE_01":9},
      {"CONTENTS_INDEX":7,"CONDITION_TYPE_01":"FAMILY_LEVEL","CONDITION_VALUE_01":10}])");
  // The popup's contents are those whose family level equals the new one: 8 and 7 ask for 10 and
  // are queued in table order, while 3 asks for 9 and belongs to the level before.
  dm->FamilyData().level = 10;
  VORN::UIManager::OpenWindow<VORN::UIPopup_FamilyLevelUp>(engine::AnyList{engine::Any(int32_t{10})});
  Tick(5);
  auto* popup = VORN::UIManager::GetWindow<VORN::UIPopup_FamilyLevelUp>();
  ASSERT_NE(popup, nullptr);
  // The level before is the argument less one: 10 - 1 = 9.
  EXPECT_EQ(popup->_goMain->_txtBeforeLevel->text(), "9");
  EXPECT_EQ(popup->_goMain->_txtLevel->text(), "10");
  EXPECT_THAT(sound->played, ::testing::Contains("SE_UI_FAMILY_LVUP"));
  EXPECT_THAT(Queue(), ::testing::ElementsAre("UIPopup_UnLock_Contents 8", "UIPopup_UnLock_Contents 7"));
  // Nothing closes the popup by hand; it has to go by itself once its clip has run out.
  Advance(2.5f);
  EXPECT_FALSE(popup->IsShow());
}

TEST_F(hud_popups, ClosingAnUnlockPopupQueuesTheTutorialOfItsContent) {
  SeedTable(VORN::TableManager::contentsOpenTable(), R"([
      {"CONTENTS_INDEX":17,"CONTENTS_OPEN_TITLE":"TITLE_TEAM"},{"CONTENTS_INDEX":8}])");
  // Opens the unlock popup with the record of the given content, lets it settle for some ticks and
  // closes it. The tutorial is queued by the closing, so the queue is read only after this
  // returns.
  auto open = [](int64_t content) {
    VORN::cContentsOpenTable::RecordPtr record;
    ASSERT_TRUE(VORN::TableManager::contentsOpenTable()->TryGetRecord(content, record));
    VORN::UIManager::OpenWindow<VORN::UIPopup_UnLock_Contents>(engine::AnyList{engine::Any(record)});
    Tick(5);
    auto* popup = VORN::UIManager::GetWindow<VORN::UIPopup_UnLock_Contents>();
    ASSERT_NE(popup, nullptr);
    VORN::UIManager::CloseWindow<VORN::UIPopup_UnLock_Contents>(false);
    Tick(5);
  };
  // Team setting without the tutorial's hero: nothing.
  open(17);
  EXPECT_TRUE(Queue().empty());
  open(8);
  // Content 8 leads to the craft tutorial, whose kind is number 22; the 8 of the content does not
  // appear in the entry.
  EXPECT_THAT(Queue(), ::testing::ElementsAre("UITutorial_Quest_13_Craft 22"));
  open(8);
  EXPECT_EQ(Queue().size(), 1u) << "already waiting";
}

}  // namespace
}  // namespace hudtest
