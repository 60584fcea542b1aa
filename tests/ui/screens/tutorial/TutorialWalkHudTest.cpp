// The tutorials that start on the field HUD and lead into the hero, team and
// recruit screens or stay on the skill bar, walked on the screens the boot
// registers: each opened by its own opener (a quest's start, the content
// unlock popup's close, the control group's set-up), each armed step read off
// and touched at its pointer through the hit test, the walk compared with its
// committed trace (tests/fixtures/tutorial/<class>.trace).
#include <gmock/gmock.h>

#include "engine/Log.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/Quest_records.h"
#include "messages/c2s/Team_records.h"
#include "messages/common/Records_records.h"
#include "shell/ConfigManager.h"
#include "shell/EventManager.h"
#include "state/cCharacterData.h"
#include "state/cInventoryData.h"
#include "state/cQuickSlotData.h"
#include "state/cUserPawnData.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "tests/ui/screens/tutorial/TutorialDriver.h"
#include "tests/ui/screens/tutorial/TutorialWalkBed.h"
#include "ui/hud/control/UIEntry_ControlGroup.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/framework/UISkillSlots.h"
#include "ui/hud/panel/UIPopup_ContentsOpen.h"
#include "ui/hud/skills/UIEntry_ControlSkill.h"
#include "ui/hud/skills/UISlot_ControlSkillSlot.h"
#include "ui/screens/character/equip/UIEntry_CharacterInven.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"
#include "ui/screens/character/team/UIPanel_TeamManage.h"
#include "ui/screens/quest/UIPanel_QuestRecurt.h"
#include "ui/screens/quest/UIPopup_QuestRecrutInfo.h"
#include "ui/tutorial/TutorialSteps.h"
#include "ui/tutorial/UITutorial_Quest_11_QuickSlot.h"
#include "ui/tutorial/UITutorial_Recurt.h"
#include "ui/tutorial/UITutorial_StanceSetting.h"
#include "ui/tutorial/UITutorial_TeamSetting.h"
#include "world/manager/WorldManager.h"

namespace screentest::tutorialwalkhud {

using namespace VORN;
using Types::eTutorialSaveType;
using tutorialdrive::CommittedTrace;
using tutorialdrive::ExpectGone;
using tutorialdrive::SaveLog;
using tutorialdrive::Saves;
using tutorialdrive::TutorialDriver;
using tutorialdrive::WalkLines;
using tutorialdrive::WalkWith;
using tutorialwalk_bed::BagItem;
using tutorialwalk_bed::CloseUnlockPopup;
using tutorialwalk_bed::SeedSystemValues;
using tutorialwalk_bed::Served;
using QState = cQuestData_E_QUEST_STATE;
namespace C2S = NetPacket::C2S;

// ---- Quick slot ---------------------------------------------------------------------------

// A potion (2001) of the items pack in the bag; its quest, 4101, is the
// tutorial's "TUTORIAL_001_2ND".
class tutorial_walk_quickslot : public ScreenBed {
 protected:
  std::string Pack() const override { return "items"; }
  void SeedTables() override {
    ScreenBed::SeedTables();
    SeedSystemValues("items", R"({"SYSTEMVALUEKEY": "TUTORIAL_001_2ND", "TYPE": "INT", "VALUE": 4101},
      {"SYSTEMVALUEKEY": "TUTORIAL_QUICKSLOT_ITEM_INDEX", "TYPE": "INT", "VALUE": 2001})");
  }
  void SetUp() override {
    ScreenBed::SetUp();
    log_.Install(dm);
    TableManager::SetTurorialRequiredData();
    state.Hero(kHero, 101, 10).Apply();
    dm->SetLeaderUid(kHero);
    dm->inventoryData().UpdateInvenMaxCapacity(300);
    dm->QuickSlotData().Initialize();
    C2S::sNetRecv_NtfyInventoryListT bag;
    bag.Sequence = 1;
    bag.List = {BagItem(11, 1001, 1), BagItem(15, 2001, 5)};
    net().Push(600, bag);
    ASSERT_TRUE(GameScript::PumpUntil([this] { return dm->inventoryData().GetInvenItem(15) != nullptr; }));
    EnterField();
  }
  void TearDown() override {
    log_.Uninstall();
    ScreenBed::TearDown();
  }
  // The quest's start, as the quest book announces it.
  UITutorial_Quest_11_QuickSlot* StartQuest() {
    bus->OnSetQuestStateEvent(4101, QState::QUEST_DOING, eQuestType::MAIN);
    return Served<UITutorial_Quest_11_QuickSlot>();
  }
  int64_t StoredIndex(int page, int k) {
    return ConfigManager::GetLong(eConfigCategoryType::USER, dm->QuickSlotData().GetQuickSlotItemIndexConfigKey(page, k), -1);
  }
  static Arvelin::UIScrollRect* Strip() {
    auto* hero = UIManager::GetWindow<UIPanel_CharacterManage_New>();
    UIEntry_CharacterInven* inven = hero ? hero->CharacterInven() : nullptr;
    return inven ? inven->QuickScrollRect() : nullptr;
  }
  static constexpr uint64_t kHero = 9001;
  SaveLog log_;
};

TEST_F(tutorial_walk_quickslot, TheQuestsStartOpensItAndItPutsThePotionOnTheFirstQuickSlot) {
  ASSERT_NE(StartQuest(), nullptr) << "queued by the quest's start";
  EXPECT_EQ(log_.saves, (Saves{{1 << 11, 0}}));
  TutorialDriver driver(UITutorial_Quest_11_QuickSlot::StaticType());
  const auto walked = WalkWith(driver, {});
  EXPECT_EQ(walked, CommittedTrace("UITutorial_Quest_11_QuickSlot")) << ::testing::PrintToString(walked);
  ExpectGone(UITutorial_Quest_11_QuickSlot::StaticType());
  EXPECT_EQ(StoredIndex(0, 0), 2001) << "the sixth step's press did the slot's own work";
  EXPECT_FALSE(IsOpen<UIPanel_CharacterManage_New>()) << "the back button's own work";
  ASSERT_NE(Strip(), nullptr);
  EXPECT_TRUE(Strip()->enabled()) << "the strip scrolls again";
  // Done once: the quest's start does not bring it back.
  bus->OnSetQuestStateEvent(4101, QState::QUEST_DOING, eQuestType::MAIN);
  EXPECT_EQ(Served<UITutorial_Quest_11_QuickSlot>(), nullptr);
}

// The strip is held still while the step points into it; a step that ends
// otherwise (its screen gone from the top) must give it back.
TEST_F(tutorial_walk_quickslot, LeavingTheHeroScreenAtTheQuickSlotStepEndsItAndTheStripScrollsAgain) {
  ASSERT_NE(StartQuest(), nullptr);
  TutorialDriver driver(UITutorial_Quest_11_QuickSlot::StaticType());
  UITutorial_BaseItem* s = nullptr;
  for (int i = 0; i < 6; ++i) {
    s = driver.UntilArmed();
    ASSERT_NE(s, nullptr) << i;
    if (i < 5) {
      ASSERT_TRUE(driver.TouchPointer(*s)) << s->GetType().name << " hit " << driver.LastHit();
      driver.Frame();
    }
  }
  ASSERT_STREQ(s->GetType().name, "UITutorial_Quest_11_QuickSlotItem06");
  ASSERT_NE(Strip(), nullptr);
  EXPECT_FALSE(Strip()->enabled()) << "held while the step points into it";
  engine::LogCapture log;
  UIManager::CloseWindow<UIPanel_CharacterManage_New>(false);
  ExpectGone(UITutorial_Quest_11_QuickSlot::StaticType());
  EXPECT_TRUE(log.Contains("Close Tutorial type : VORN.UITutorial_Quest_11_QuickSlot, targetWindow Type : "
                           "VORN.UIPanel_CharacterManage_New, LastWindow : VORN.UIPanel_RunMain"));
  EXPECT_TRUE(Strip()->enabled());
  EXPECT_EQ(StoredIndex(0, 0), -1) << "nothing placed";
}

// ---- Team setting -------------------------------------------------------------------------

// Heroes 101 and 102 fielded, 103 (the tutorial's hero) and 104 owned; the
// pack opens team setting.
class tutorial_walk_team : public ScreenBed {
 protected:
  std::string Pack() const override { return "teams"; }
  void SeedTables() override {
    ScreenBed::SeedTables();
    SeedSystemValues("teams", R"({"SYSTEMVALUEKEY": "TUTORIAL_TEAMSETTING_HERO_INDEX", "TYPE": "INT", "VALUE": 103})");
  }
  void SetUp() override {
    ScreenBed::SetUp();
    log_.Install(dm);
    state.Hero(9001, 101, 30).Hero(9002, 102, 7).Hero(9003, 103, 20).Hero(9004, 104, 12).Apply();
    state.FieldTeam({{9001, 101}, {9002, 102}, {0, 0}});
    dm->SetLeaderUid(9001);
    net();
    EnterField();
    tutorial::Hud()->UpdateOpenContentsBtn();
  }
  void TearDown() override {
    log_.Uninstall();
    ScreenBed::TearDown();
  }
  SaveLog log_;
};

TEST_F(tutorial_walk_team, TheUnlockPopupsCloseOpensItAndItPutsTheHeroInTheLeadersSlot) {
  // A skill reserved on the leader's bar before the tutorial.
  UIEntry_ControlSkill* leaderBar = tutorial::Hud()->_controlGroupUI->Skills()[0].Get();
  ASSERT_NE(leaderBar, nullptr);
  ASSERT_TRUE(leaderBar->IsShow());
  CloseUnlockPopup(eContentsType::TEAM_SETTING);
  ASSERT_NE(Served<UITutorial_TeamSetting>(), nullptr) << "queued by the popup's close";
  EXPECT_EQ(log_.saves, (Saves{{1 << 1, 0}}));
  TutorialDriver driver(UITutorial_TeamSetting::StaticType());
  std::vector<std::string> walked;
  for (int i = 0; i < 8; ++i) {
    UITutorial_BaseItem* s = driver.UntilArmed();
    if (!s) break;
    const auto read = driver.Read(*s);
    walked.push_back(tutorialdrive::Line(read));
    EXPECT_TRUE(driver.TouchPointer(*s)) << read.step << " hit " << driver.LastHit();
    driver.Frame();
    if (read.step == "UITutorial_TeamSettingItem06") {
      auto sent = net().Expect<C2S::sNetSend_CharacterChangeT>(107);
      ASSERT_NE(sent, nullptr) << "the accept button's own work";
      std::vector<std::pair<int16_t, uint64_t>> pairs;
      for (const auto& c : sent->ChangeInfo.Items()) pairs.emplace_back(c->Slot, c->DcharUid);
      EXPECT_THAT(pairs, ::testing::Contains(std::pair<int16_t, uint64_t>{0, 9003})) << "the tutorial's hero leads";
    }
  }
  EXPECT_EQ(walked, CommittedTrace("UITutorial_TeamSetting")) << ::testing::PrintToString(walked);
  ExpectGone(UITutorial_TeamSetting::StaticType());
  EXPECT_FALSE(IsOpen<UIPanel_TeamManage>()) << "the back button's own work";
}

TEST_F(tutorial_walk_team, WithoutTheHeroThePopupsCloseQueuesNothing) {
  SeedSystemValues("teams", R"({"SYSTEMVALUEKEY": "TUTORIAL_TEAMSETTING_HERO_INDEX", "TYPE": "INT", "VALUE": 199})");
  CloseUnlockPopup(eContentsType::TEAM_SETTING);
  EXPECT_EQ(Served<UITutorial_TeamSetting>(), nullptr);
  EXPECT_TRUE(log_.saves.empty());
}

// ---- Recruit ------------------------------------------------------------------------------

// The recruit pack's quest book: chain 31 half done, 3102 in play; the
// recruit content is open from the start.
class tutorial_walk_recruit : public ScreenBed {
 protected:
  std::string Pack() const override { return "recruit"; }
  void SetUp() override {
    ScreenBed::SetUp();
    net();
    dm->InitializeData();
    log_.Install(dm);
    TableManager::SetMainMapIndexList();
    engine::GameObject::Create("WorldMain")->AddComponent<WorldManager>();
    for (const char* sprite : {"IMG_Npc_31", "IMG_Npc_32", "IMG_Npc_33", "IMG_Npc_34", "IMG_Npc_36"})
      engine::AssetCatalogue::RegisterAsset(sprite, [name = std::string(sprite)] {
        return std::make_unique<engine::Sprite>(name, "");
      });
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    net();
    C2S::sNetRecv_NtfyQuestClearListT clear;
    auto info = std::make_shared<NetPacket::sNetQuestClearInfoT>();
    info->QuestType = eNetQuestType::SCOUT;
    info->ValueKey = 31;
    info->QuestIdx = 3101;
    info->ClearCnt = 1;
    clear.QuestClearList.push_back(info);
    net().Push(uint16_t(C2S::eNetRecvPID::NtfyQuestClearList), clear);
    C2S::sNetRecv_NtfyQuestPlayListT list;
    auto playing = std::make_shared<NetPacket::sNetQuestPlayInfoT>();
    playing->QuestIdx = 3102;
    list.QuestPlayList.push_back(playing);
    net().Push(uint16_t(C2S::eNetRecvPID::NtfyQuestPlayList), list);
    state.Hero(9001, 101, 30).Apply();
    dm->SetLeaderUid(9001);
    EnterField();
    tutorial::Hud()->UpdateOpenContentsBtn();
  }
  void TearDown() override {
    log_.Uninstall();
    ScreenBed::TearDown();
  }
  SaveLog log_;
};

TEST_F(tutorial_walk_recruit, TheUnlockPopupsCloseOpensItAndItSendsThePartyToTheFirstRecruitsQuest) {
  CloseUnlockPopup(eContentsType::RECRUIT);
  ASSERT_NE(Served<UITutorial_Recurt>(), nullptr) << "queued by the popup's close";
  EXPECT_EQ(log_.saves, (Saves{{1 << 21, 0}}));
  std::vector<std::string> marked;
  EXPECT_EQ(WalkLines(UITutorial_Recurt::StaticType(), &marked), CommittedTrace("UITutorial_Recurt"))
      << ::testing::PrintToString(History());
  // The first step is its text alone; the fifth marks the popup's quest list.
  ASSERT_EQ(marked.size(), 6u);
  EXPECT_EQ(marked[0], "-");
  EXPECT_THAT(marked[4], ::testing::StartsWith("UIPopup_QuestRecrutInfo/"));
  ExpectGone(UITutorial_Recurt::StaticType());
  EXPECT_FALSE(IsOpen<UIPopup_QuestRecrutInfo>()) << "the auto-move's own work";
  EXPECT_FALSE(IsOpen<UIPanel_QuestRecurt>());
  EXPECT_NE(dm->QuestDatas().CurSelectedQuestIndex(), 0) << "the party is on its way";
}

// In a city with its bit set the popup's close leaves the tutorial alone;
// elsewhere it queues it, and the queue drops it once its bit is set.
TEST_F(tutorial_walk_recruit, ACitysPopupAfterTheTutorialQueuesNothingAndADoneTutorialIsDropped) {
  dm->SetTutorialState(eTutorialSaveType::Recruit, true);
  dm->SetCurMapAreaType(eNetAreaType::ZONE_CITY);
  CloseUnlockPopup(eContentsType::RECRUIT);
  EXPECT_FALSE(tutorial::IsQueuedOrOpen("UITutorial_Recurt"));
  dm->SetCurMapAreaType(eNetAreaType::ZONE_FIELD);
  CloseUnlockPopup(eContentsType::RECRUIT);
  EXPECT_EQ(Served<UITutorial_Recurt>(), nullptr) << "its bit is set: dropped when served";
  EXPECT_FALSE(tutorial::IsQueuedOrOpen("UITutorial_Recurt"));
}

// ---- Stance -------------------------------------------------------------------------------

// Hero 101 leads with stance 10; hero 102 in the second slot has unlocked its
// second stance, 11.
class tutorial_walk_stance : public ScreenBed {
 protected:
  std::string Pack() const override { return "tutorialstart"; }
  void SetUp() override {
    ScreenBed::SetUp();
    log_.Install(dm);
    state.Hero(9001, 101, 30);
    AddStance(10, false);
    state.Hero(9002, 102, 12);
    AddStance(10, false);
    AddStance(11, false);
    state.Apply();
    // The second stance unlocked, as the unlock's reply leaves the hero.
    dm->GetHaveCharacterData(9002)->UnlockStance(11);
    if (WithStanceHero())
      state.FieldTeam({{9001, 101}, {9002, 102}});
    else
      state.FieldTeam({{9001, 101}});
    dm->SetLeaderUid(9001);
    net();
    EnterField();
    // The field's effects on, as the run mode's map entry switches them: the
    // leader's bar shows its mark.
    bus->OnRunMainFxActive(true);
  }
  void TearDown() override {
    log_.Uninstall();
    ScreenBed::TearDown();
  }
  virtual bool WithStanceHero() const { return true; }
  void AddStance(int64_t index, bool locked) {
    auto s = std::make_shared<NetPacket::sNetStanceInfoT>();
    s->StanceIdx = index;
    s->IsLock = locked;
    state.Last().StanceList.push_back(std::move(s));
  }
  static UIEntry_ControlSkill* Bar(size_t slot) { return tutorial::Hud()->_controlGroupUI->Skills()[slot].Get(); }
  SaveLog log_;
};

TEST_F(tutorial_walk_stance, TheControlGroupOpensItForTheSlotWhoseHeroUnlockedItsSecondStance) {
  auto* stance = Served<UITutorial_StanceSetting>();
  ASSERT_NE(stance, nullptr) << "queued by the control group's set-up";
  EXPECT_EQ(stance->_slotIndex, 1);
  EXPECT_EQ(log_.saves, (Saves{{1 << 25, 0}}));
  TutorialDriver driver(UITutorial_StanceSetting::StaticType());
  std::vector<std::string> walked;
  UITutorial_BaseItem* first = driver.UntilArmed();
  ASSERT_NE(first, nullptr);
  walked.push_back(tutorialdrive::Line(driver.Read(*first)));
  ASSERT_TRUE(driver.TouchPointer(*first)) << driver.LastHit();
  driver.Frame();
  auto* watch = dynamic_cast<UITutorial_StanceSettingItem02*>(driver.UntilArmed());
  ASSERT_NE(watch, nullptr);
  walked.push_back(tutorialdrive::Line(driver.Read(*watch)));
  EXPECT_EQ(watch->_slotIndex, 1) << "handed on by the advance";
  EXPECT_EQ(watch->_controlSkill.Get(), Bar(1));
  // No press moves it on, and the pointer stays on the slot's bar.
  const engine::Ref<UITutorial_StanceSettingItem02> watchRef(watch);
  for (int i = 0; i < 30; ++i) driver.Frame();
  ASSERT_TRUE(watchRef && watchRef->gameObject()->activeSelf());
  EXPECT_EQ(driver.Window()->Overlay()->Hole(), engine::RectOf(Bar(1)));
  // The player taps the other stance's icon on that bar: the change is
  // reserved for the hero, and the step still waits for the stance itself.
  UISlot_NewStanceIcon* other = Bar(1)->_stanceIcons[1].Get();
  ASSERT_TRUE(other && other->_btnSelect);
  ASSERT_TRUE(engine::UITestDriver::Click(other->_btnSelect->gameObject())) << "the tap reaches the icon";
  for (int i = 0; i < 100 && Bar(1)->IsClickSkillSlotMove(); ++i) driver.Frame();
  const auto pawn = dm->GetUserPawnData(uint64_t{9002});
  ASSERT_NE(pawn, nullptr);
  EXPECT_EQ(pawn->GetChangeReservationStanceIndex(), 11);
  ASSERT_TRUE(watchRef && watchRef->gameObject()->activeSelf());
  // The server's notice of the hero's new stance moves it on.
  C2S::sNetRecv_NtfyChangeStanceT changed;
  changed.ActorId = pawn->PawnId();
  changed.StanceIdx = 11;
  net().Push(uint16_t(C2S::eNetRecvPID::NtfyChangeStance), changed);
  auto* buttons = dynamic_cast<UITutorial_StanceSettingItem03*>(driver.UntilArmed());
  ASSERT_NE(buttons, nullptr);
  walked.push_back(tutorialdrive::Line(driver.Read(*buttons)));
  EXPECT_EQ(buttons->_slotIndex, 1);
  EXPECT_EQ(driver.Window()->Overlay()->Hole(), Bar(1)->StanceGroupRT()) << "the bar's stance buttons are marked";
  ASSERT_TRUE(driver.TouchPointer(*buttons)) << driver.LastHit();
  EXPECT_EQ(walked, CommittedTrace("UITutorial_StanceSetting")) << ::testing::PrintToString(walked);
  ExpectGone(UITutorial_StanceSetting::StaticType());
  // The last press set the control group up again on the new stance.
  EXPECT_EQ(Bar(1)->CurStanceIndex(), 11);
  EXPECT_EQ(dm->IsChangeStanceTutorial(), -1) << "not offered again";
}

class tutorial_walk_stance_slotless : public tutorial_walk_stance {
 protected:
  bool WithStanceHero() const override { return false; }
};

// Opened without a slot it says so and goes on with the first.
TEST_F(tutorial_walk_stance_slotless, WithoutASlotArgumentItLogsAndTakesTheFirstSlot) {
  EXPECT_FALSE(tutorial::IsQueuedOrOpen("UITutorial_StanceSetting")) << "no hero of the party has a second stance";
  engine::LogCapture log;
  tutorial::Queue("UITutorial_StanceSetting", eTutorialSaveType::ChangeStance);
  auto* stance = Served<UITutorial_StanceSetting>();
  ASSERT_NE(stance, nullptr);
  EXPECT_TRUE(log.Contains("Not Found Character SlotIndex // slotIdx : 0"));
  EXPECT_EQ(stance->_slotIndex, 0);
  TutorialDriver driver(UITutorial_StanceSetting::StaticType());
  ASSERT_NE(driver.UntilArmed(), nullptr);
  stance->CloseSelf();
  ExpectGone(UITutorial_StanceSetting::StaticType());
}

// A slot the control group has no bar for: the stance watch has nothing to
// wait on and goes on at once; the stance buttons' step then finds no bar and
// ends the tutorial.
TEST_F(tutorial_walk_stance_slotless, ASlotWithoutABarSkipsTheStanceWatch) {
  engine::LogCapture log;
  tutorial::Queue("UITutorial_StanceSetting", eTutorialSaveType::ChangeStance, engine::AnyList{engine::Any(int32_t{7})});
  ASSERT_NE(Served<UITutorial_StanceSetting>(), nullptr);
  TutorialDriver driver(UITutorial_StanceSetting::StaticType());
  UITutorial_BaseItem* first = driver.UntilArmed();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(driver.TouchPointer(*first)) << driver.LastHit();
  for (int i = 0; i < 60 && driver.Window(); ++i) driver.Frame();
  ExpectGone(UITutorial_StanceSetting::StaticType());
  EXPECT_FALSE(log.Contains("step UITutorial_StanceSettingItem02")) << "the watch moved it on";
  EXPECT_TRUE(log.Contains("step UITutorial_StanceSettingItem03 ended before it was ready"));
}

}  // namespace screentest::tutorialwalkhud
