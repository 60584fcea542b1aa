// The tutorials that the upgrade, arena, draw and scouting screens open (or
// the field HUD queues for them), walked on the real screens the boot
// registers: each opened by its own opener, each armed step read off and
// touched at its pointer through the hit test, the walk compared with its
// committed trace (tests/fixtures/tutorial/<class>.trace).
#include <gmock/gmock.h>

#include <fstream>

#include "engine/Log.h"
#include "messages/c2s/FieldEntry_records.h"
#include "messages/c2s/Growth_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/ItemUse_records.h"
#include "messages/c2s/ItemEquip_records.h"
#include "messages/c2wb/Player_records.h"
#include "shell/CutsceneManager.h"
#include "shell/Utils.h"
#include "state/cInventoryData.h"
#include "tables/TableManager.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "tests/ui/screens/arena/ArenaScreenBed.h"
#include "tests/ui/screens/character/growth/GrowthBed.h"
#include "tests/ui/screens/items/refine/RaiseBed.h"
#include "tests/ui/screens/tutorial/TutorialDriver.h"
#include "ui/tutorial/TutorialSteps.h"
#include "ui/screens/arena/ArenaDeckCards.h"
#include "ui/screens/arena/ArenaLobbyPages.h"
#include "ui/screens/arena/UIPanel_PvPLobby.h"
#include "ui/screens/character/equip/UIPanel_EquipChange.h"
#include "ui/screens/character/family/UIPanel_Account_Abillty.h"
#include "ui/screens/character/growth/UIPopup_CharacterPromotion.h"
#include "ui/screens/character/growth/UIPopup_CharacterSkillLevelUP.h"
#include "ui/screens/character/hero/UICharaterList.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"
#include "ui/screens/character/hero/UISlot_PlayerCharacter.h"
#include "ui/screens/draw/UIPanel_CutSceneSkip.h"
#include "engine/ui/UITestDriver.h"
#include "ui/screens/draw/UIPanel_GachaBox.h"
#include "ui/screens/items/enchant/UIPanel_EnchantMain_New.h"
#include "ui/screens/items/inventory/UIPopup_InventoryMain_New.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "ui/screens/pet/UIPanel_PetMain.h"
#include "ui/screens/scouting/UIPanel_SemiGachaMain.h"
#include "ui/tutorial/TutorialProgress.h"
#include "ui/tutorial/TutorialRegistry.h"
#include "ui/tutorial/UITutorial_Quest_14_Enchant.h"
#include "ui/tutorial/UITutorial_Quest_15_AccountAbility.h"
#include "ui/tutorial/UITutorial_Quest_16_SkillLevelUP.h"
#include "ui/tutorial/UITutorial_Quest_17_EquipChange.h"
#include "ui/tutorial/UITutorial_Quest_18_Promotion.h"
#include "ui/tutorial/UITutorial_Quest_19_Pvp.h"
#include "ui/tutorial/UITutorial_Quest_20_SummonBack.h"
#include "ui/tutorial/UITutorial_Quest_20_SummonBook.h"
#include "ui/tutorial/UITutorial_Quest_21_Pet.h"
#include "ui/tutorial/UITutorial_Quest_22_Scout.h"

namespace screentest::tutorialwalkscreens {

using namespace VORN;
using Types::eTutorialSaveType;
using tutorialdrive::TutorialDriver;

using tutorialdrive::ExpectGone;
using tutorialdrive::SaveLog;
using tutorialdrive::WalkLines;
using Saves = tutorialdrive::Saves;

// Short name for a tutorial's committed lines, looked up by class name. The tests compare the
// whole vector with the walk, so a dropped, added or reordered line fails just as a changed one
// does.
std::vector<std::string> ScreensTrace(const std::string& tutorial) { return tutorialdrive::CommittedTrace(tutorial); }

// ---- Enchant -----------------------------------------------------------------------------

class tutorial_walk_enchant : public ScreenBed {
 protected:
  std::string Pack() const override { return "refine"; }
  void SetUp() override {
    ScreenBed::SetUp();
    // Put in before any screen opens, because the save under test is made while the screen is
    // opening. Installed later, the log would miss it and the comparison with one expected entry
    // would fail.
    log_.Install(dm);
    state.Hero(9001, 101, 10).Apply();
    dm->SetLeaderUid(9001);
    dm->inventoryData().UpdateInvenMaxCapacity(300);
    // Uid 13 is the item OpenScreen looks up and hands to the panel, so the bag has to be filled
    // here, ahead of the opening. Change the uid in both places together.
    raise::PushBag(net(), {raise::Item(13, 1003, 1, 0, {{eNetAbilityType::MHP_IN, 30}}), raise::Item(81, 7001, 5)});
    raise::PushVis(net(), 5000);
  }
  void TearDown() override {
    // The reverse of SetUp: the log leaves dm first, then the base bed is torn down.
    log_.Uninstall();
    ScreenBed::TearDown();
  }
  // Looks uid 13 up afresh at each call, so a second opening in the same test gets the bag's
  // current entry and not a pointer kept from the first.
  UIPanel_EnchantMain_New* OpenScreen() {
    return Open<UIPanel_EnchantMain_New>(engine::AnyList{engine::Any(dm->inventoryData().GetInvenItem(13))}, 4);
  }
  SaveLog log_;
};

// Runs the full cycle in one bed: first opening, walk to the end, close, second opening. Both
// openings have to share the bed, since the second is held back by the state that the first one
// saved.
TEST_F(tutorial_walk_enchant, TheScreensFirstOpeningWalksItsAreasAndTheNextOffersNothing) {
  ASSERT_NE(OpenScreen(), nullptr);
  ASSERT_NE(UIManager::GetWindow<UITutorial_Quest_14_Enchant>(), nullptr) << "opened at once by the screen";
  // One save with bit 13 alone (1 << 13 = 8192), checked before any step is touched: the tutorial
  // is recorded when it opens, not when it is finished. The test that leaves midway relies on the
  // same rule.
  EXPECT_EQ(log_.saves, (Saves{{1 << 13, 0}}));
  std::vector<std::string> marked;
  // The walk drives the tutorial through its steps and fills `marked` on the way, so it has to run
  // before `marked` is compared and before the window is expected to be gone.
  EXPECT_EQ(WalkLines(UITutorial_Quest_14_Enchant::StaticType(), &marked), ScreensTrace("UITutorial_Quest_14_Enchant"));
  // What each step left open for the player's eye ("-": the text alone).
  EXPECT_EQ(marked, (std::vector<std::string>{
                    "UIPanel_EnchantMain_New/_inventory/_materialInvenScrollRect/Viewport",
                    "UIPanel_EnchantMain_New/_enchantInfo",
                    "UIPanel_EnchantMain_New/_btnAbilityInfo",
                    "UIPanel_EnchantMain_New/_btnEnchant"}))
      << ::testing::PrintToString(marked);
  ExpectGone(UITutorial_Quest_14_Enchant::StaticType());
  EXPECT_TRUE(IsOpen<UIPanel_EnchantMain_New>()) << "the overlay's button did no work of the screen's";

  UIManager::CloseWindow<UIPanel_EnchantMain_New>(false);
  Tick(2);
  ASSERT_NE(OpenScreen(), nullptr);
  // Gives a tutorial that was wrongly offered again the time to appear. Looked for at once, the
  // null below could just mean that it was too early.
  Tick(3);
  EXPECT_EQ(UIManager::GetWindow<UITutorial_Quest_14_Enchant>(), nullptr) << "its bit is set";
  // Still the one entry from the first opening: the second neither opened the tutorial nor wrote a
  // save.
  EXPECT_EQ(log_.saves.size(), 1u);
}

// Touches the first step, waits for the second and then takes the screen away, so the tutorial is
// truly under way: past its start and short of its end.
TEST_F(tutorial_walk_enchant, LeavingTheScreenMidWayEndsTheTutorial) {
  ASSERT_NE(OpenScreen(), nullptr);
  TutorialDriver driver(UITutorial_Quest_14_Enchant::StaticType());
  UITutorial_BaseItem* first = driver.UntilArmed();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(driver.TouchPointer(*first));
  // Waiting for the second step to arm puts the close inside a step. Without the wait it could
  // fall in the change from one step to the next, which is a different case.
  ASSERT_NE(driver.UntilArmed(), nullptr);
  UIManager::CloseWindow<UIPanel_EnchantMain_New>(false);
  ExpectGone(UITutorial_Quest_14_Enchant::StaticType());
  EXPECT_TRUE(dm->IsTutorialState(eTutorialSaveType::Enchant)) << "not offered again";
}

// ---- Family ability ------------------------------------------------------------------------

class tutorial_walk_family : public ScreenBed {
 protected:
  std::string Pack() const override { return "family"; }
  void SeedTables() override {
    ScreenBed::SeedTables();
    // Runs after the base has seeded its rows; tutorial_walk_hero keeps the same order with rows
    // of its own. Rows added later would not be there when this call is made.
    TableManager::SetCustomTables();
  }
  void SetUp() override {
    ScreenBed::SetUp();
    log_.Install(dm);
    // The returned script is not used: the call is made for its effect alone, ahead of the family
    // data below.
    net();
    // Handed straight to the data manager instead of being pushed through the scripted server, so
    // the family data is in place when SetUp returns and no ticks are needed to deliver it.
    NetPacket::C2S::sNetRecv_CharacterInitT init;
    init.UserUid = 77;
    init.FamilyName = "Hearth";
    init.FamilyAbilityPoint = 20;
    init.FamilyAbilityPresetNum = 1;
    auto preset = std::make_shared<NetPacket::sNetFamilyAbilityPresetInfoT>();
    // The same number, 1, as FamilyAbilityPresetNum above, so the number in the packet names a
    // preset that is in its list. Change the two together.
    preset->PresetNum = 1;
    init.FamilyAbilityInfoList.push_back(preset);
    dm->SetupRecvPkt_CharacterInit(init);
  }
  void TearDown() override {
    log_.Uninstall();
    ScreenBed::TearDown();
  }
  SaveLog log_;
};

// The third step shows its text alone: it must still give touch back and go
// on at its button, or the player is stuck there.
TEST_F(tutorial_walk_family, TheScreensOpeningWalksItsFiveStepsThroughTheOneWithoutAnArea) {
  // Opened by a type resolved from its name, not through the bed's Open<T>, so the test has to
  // tick by itself before it looks for the panel and the tutorial over it.
  UIManager::OpenWindow(UIManager::ResolveWindowType("UIPanel_Account_Abillty", Arvelin::UIPanel::StaticType()),
                        std::nullopt);
  Tick(3);
  ASSERT_TRUE(IsOpen<UIPanel_Account_Abillty>());
  ASSERT_NE(UIManager::GetWindow<UITutorial_Quest_15_AccountAbility>(), nullptr);
  // Bit 23 alone (1 << 23 = 8388608), written on opening.
  EXPECT_EQ(log_.saves, (Saves{{1 << 23, 0}}));
  std::vector<std::string> marked;
  // Five marks are expected for five steps, with "-" in third place. The fourth and fifth,
  // _btnTotalStatus and _btnSelect, can show up only if the third step let the walk go on, so the
  // comparison also covers the step without an area.
  EXPECT_EQ(WalkLines(UITutorial_Quest_15_AccountAbility::StaticType(), &marked), ScreensTrace("UITutorial_Quest_15_AccountAbility"));
  // What each step left open for the player's eye ("-": the text alone).
  EXPECT_EQ(marked, (std::vector<std::string>{
                    "UIPanel_Account_Abillty/_info/_typeList/0/_stepList/0/_icon/1",
                    "UIPanel_Account_Abillty/_info/_pointArea",
                    "-",
                    "UIPanel_Account_Abillty/_info/_btnTotalStatus",
                    "UIPanel_Account_Abillty/_info/_btnSelect"}))
      << ::testing::PrintToString(marked);
  ExpectGone(UITutorial_Quest_15_AccountAbility::StaticType());
}

// ---- Equipment change ----------------------------------------------------------------------

class tutorial_walk_equip_change : public ScreenBed {
 protected:
  std::string Pack() const override { return "equip"; }
  void SetUp() override {
    ScreenBed::SetUp();
    log_.Install(dm);
    state.Hero(9001, 101, 60);
    state.Hero(9002, 102, 30);
    state.Apply();
    // Names the two heroes by the same pairs of uid and index as above, after Apply has put them
    // in place. A pair that differs from its Hero call would put someone else in the team.
    state.FieldTeam({{9001, 101}, {9002, 102}});
    // Called for its effect alone, as in tutorial_walk_family.
    net();
  }
  void TearDown() override {
    log_.Uninstall();
    ScreenBed::TearDown();
  }
  SaveLog log_;
};

TEST_F(tutorial_walk_equip_change, TheScreensFirstOpeningWalksItsFourParts) {
  ASSERT_NE(Open<UIPanel_EquipChange>(), nullptr);
  ASSERT_NE(UIManager::GetWindow<UITutorial_Quest_17_EquipChange>(), nullptr);
  // Bit 15 alone (1 << 15 = 32768), written on opening.
  EXPECT_EQ(log_.saves, (Saves{{1 << 15, 0}}));
  std::vector<std::string> marked;
  EXPECT_EQ(WalkLines(UITutorial_Quest_17_EquipChange::StaticType(), &marked), ScreensTrace("UITutorial_Quest_17_EquipChange"));
  // What each step left open for the player's eye ("-": the text alone).
  EXPECT_EQ(marked, (std::vector<std::string>{
                    "UIPanel_EquipChange/_swapScoll/Viewport/Content/UISlot_ChangeItem(Clone)",
                    "UIPanel_EquipChange/_editGroupTF",
                    "UIPanel_EquipChange/_equipInfoGroupTF",
                    "UIPanel_EquipChange/_btnSave"}))
      << ::testing::PrintToString(marked);
  ExpectGone(UITutorial_Quest_17_EquipChange::StaticType());
  EXPECT_TRUE(IsOpen<UIPanel_EquipChange>()) << "no save was pressed: the content buttons are the tutorial's";
}

// Here the screen goes while the first step is armed and untouched, where the enchant test leaves
// from the second. The new opening then shows that a tutorial broken off this early is still not
// offered again.
TEST_F(tutorial_walk_equip_change, ClosingTheScreenMidWayEndsTheTutorialAndTheNextOpeningOffersNone) {
  ASSERT_NE(Open<UIPanel_EquipChange>(), nullptr);
  TutorialDriver driver(UITutorial_Quest_17_EquipChange::StaticType());
  ASSERT_NE(driver.UntilArmed(), nullptr);
  UIManager::CloseWindow<UIPanel_EquipChange>(false);
  ExpectGone(UITutorial_Quest_17_EquipChange::StaticType());
  ASSERT_NE(Open<UIPanel_EquipChange>(), nullptr);
  // Time for a second offer to appear, so that the null below means something.
  Tick(3);
  EXPECT_EQ(UIManager::GetWindow<UITutorial_Quest_17_EquipChange>(), nullptr);
}

// ---- Promotion and skill level-up: the hero screen -------------------------------------------

class tutorial_walk_hero : public growth_bed::GrowthBed {
 protected:
  // The quest of "TUTORIAL_PROMOTION" has no row: it counts as cleared.
  void SeedTables() override {
    GrowthBed::SeedTables();
    // Item 6001 is the one the skill tutorial needs. The tests hold it as stack 41 or leave it out
    // and carry only 6002, so this value and their stacks have to change together.
    hudtest::SeedTable(TableManager::systemValueTable(), R"([
      {"SYSTEMVALUEKEY": "TUTORIAL_PROMOTION", "TYPE": "INT", "VALUE": 99001},
      {"SYSTEMVALUEKEY": "TUTORIAL_SKILL_ITEM_INDEX", "TYPE": "INT", "VALUE": 6001}])");
    // After both the base rows and the two above, so the system values are in place when it runs.
    TableManager::SetCustomTables();
  }
  void SetUp() override {
    GrowthBed::SetUp();
    log_.Install(dm);
    // The skill details show once their icon is answered.
    Atlas("UIAtlas_Icon_Skill", {});
    Atlas("UIAtlas_Icon_Item", {});
  }
  void TearDown() override {
    log_.Uninstall();
    GrowthBed::TearDown();
  }
  template <class T>
  void Serve(eTutorialSaveType save) {
    // Queues the tutorial by class name and save value, then ticks until its window is there,
    // twelve times at most, since queueing alone does not open it. A failed ASSERT in here returns
    // from this helper and not from the calling test, so when several failures are reported, the
    // first one is the one to read.
    tutorial::Queue(T::StaticType().name, save);
    for (int i = 0; i < 12 && !UIManager::GetWindow<T>(); ++i) Tick();
    ASSERT_NE(UIManager::GetWindow<T>(), nullptr) << T::StaticType().name << " was not served";
  }
  SaveLog log_;
};

TEST_F(tutorial_walk_hero, APickOnTheCharacterTabOpensThePromotionTutorialOverThePanel) {
  Arrange(30, 30000, {});
  using Tab = UIEntry_CharacterInfo::TYPE;
  // Opens on the Character tab with the hero as argument. The same hero's cell is picked next, so
  // kHero has to be in the panel's list.
  auto* panel = Open<UIPanel_CharacterManage_New>(engine::AnyList{dm->GetHaveCharacterData(growth_bed::kHero), Tab::Character}, 4);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(Click(panel->CharacterList()->CellOf(growth_bed::kHero)->BtnSelected()));
  Tick(4);
  ASSERT_NE(UIManager::GetWindow<UITutorial_Quest_18_Promotion>(), nullptr);
  // Bit 16 alone (1 << 16 = 65536). A single entry also shows that opening the panel and picking
  // the hero did not record the tutorial twice.
  EXPECT_EQ(log_.saves, (Saves{{1 << 16, 0}}));
  std::vector<std::string> marked;
  EXPECT_EQ(WalkLines(UITutorial_Quest_18_Promotion::StaticType(), &marked), ScreensTrace("UITutorial_Quest_18_Promotion"));
  // What each step left open for the player's eye ("-": the text alone).
  EXPECT_EQ(marked, (std::vector<std::string>{
                    "UIPanel_CharacterManage_New/_charInfo/_charStatus/_btnCharPromotion"}))
      << ::testing::PrintToString(marked);
  ExpectGone(UITutorial_Quest_18_Promotion::StaticType());
  EXPECT_FALSE(IsOpen<UIPopup_CharacterPromotion>()) << "the content button is the tutorial's own";
}

// Steps walked at their pointers; the game server answers the level-up
// request the popup's button sends.
std::vector<std::string> WalkSkill(TutorialDriver& driver, GameScript& net, bool answer) {
  std::vector<std::string> walked;
  // Eight rounds are a bound, so that a tutorial that keeps arming steps cannot hang the test. The
  // normal way out is a null from UntilArmed, once no further step arms.
  for (int i = 0; i < 8; ++i) {
    UITutorial_BaseItem* s = driver.UntilArmed();
    if (!s) break;
    // Taken before the touch and kept by value. The touch may move the tutorial on, and the step's
    // name is still needed afterwards, for the failure text and for the check on step 6.
    const auto read = driver.Read(*s);
    walked.push_back(tutorialdrive::Line(read));
    EXPECT_TRUE(driver.TouchPointer(*s)) << read.step << " hit " << driver.LastHit();
    driver.Frame();
    // The touch on step 6 presses the popup's own button, so the request is looked for right after
    // it and answered in the same round, before the next step is awaited. With `answer` false the
    // request is neither expected nor answered.
    if (read.step == "UITutorial_Quest_16_SkillLevelUPItem06" && answer) {
      EXPECT_NE(net.Expect<NetPacket::C2S::sNetSend_SkillLevelUpT>(1102), nullptr) << "the button's own work";
      NetPacket::C2S::sNetRecv_SkillLevelUpT r;
      r.Result = eNetResultType::SUCCESS;
      r.CharUid = growth_bed::kHero;
      r.SkillIdx = 7001;
      // The test reads this level back from skill 7001 at its end, so the 2 here and the 2 there
      // belong together.
      r.SkillLevel = 2;
      net.Reply(growth_bed::kSkillReply, r);
    }
  }
  return walked;
}

TEST_F(tutorial_walk_hero, TheSkillTutorialLevelsTheFirstSkillUpFromTheHud) {
  ArrangeSkilled({growth_bed::Stack(41, 6001, 3), growth_bed::Stack(42, 6002, 2)}, 250);
  dm->SetLeaderUid(growth_bed::kHero);
  // Ahead of Serve, because a queued tutorial is opened from the field HUD; without the field,
  // Serve would tick its twelve times and fail.
  EnterField();
  Serve<UITutorial_Quest_16_SkillLevelUP>(eTutorialSaveType::SkillLevelUP);
  // Bit 14 alone (1 << 14 = 16384).
  EXPECT_EQ(log_.saves, (Saves{{1 << 14, 0}}));
  TutorialDriver driver(UITutorial_Quest_16_SkillLevelUP::StaticType());
  EXPECT_EQ(WalkSkill(driver, net(), true), ScreensTrace("UITutorial_Quest_16_SkillLevelUP"));
  ExpectGone(UITutorial_Quest_16_SkillLevelUP::StaticType());
  EXPECT_EQ(dm->GetHaveCharacterData(growth_bed::kHero)->GetSkillData(7001)->Level(), 2);
}

// Both rows run the same loop, and the number of steps it records tells the two endings apart. The
// log checks afterwards make sure that the tutorial ended by its own rule and not by one of the
// general closes that write an error line.
TEST_F(tutorial_walk_hero, TheSkillTutorialEndsWithoutItsItemOrWhenADialogComesUpOverThePopup) {
  struct Row {
    const char* name;
    bool holdsItem;
  };
  for (const Row& row : {Row{"the skill item is not held: closed at step 6", false},
                         Row{"a common dialog over the popup at step 7: closed", true}}) {
    SCOPED_TRACE(row.name);
    if (row.holdsItem)
      ArrangeSkilled({growth_bed::Stack(41, 6001, 3), growth_bed::Stack(42, 6002, 2)}, 250);
    else
      ArrangeSkilled({growth_bed::Stack(42, 6002, 5)}, 250);
    dm->SetLeaderUid(growth_bed::kHero);
    EnterField();
    Serve<UITutorial_Quest_16_SkillLevelUP>(eTutorialSaveType::SkillLevelUP);
    TutorialDriver driver(UITutorial_Quest_16_SkillLevelUP::StaticType());
    // Made anew for each row and after Serve, so the counts below cover this row's walk and
    // nothing from the row before.
    engine::LogCapture log;
    std::vector<std::string> walked;
    for (int i = 0; i < 8; ++i) {
      UITutorial_BaseItem* s = driver.UntilArmed();
      if (!s) break;
      walked.push_back(s->GetType().name);
      // The name is recorded before this check, so step 7 counts as walked though it is never
      // touched. The dialog is opened here, while the step is armed, and the loop is left at once;
      // ExpectGone then waits for the tutorial to react.
      if (walked.back() == "UITutorial_Quest_16_SkillLevelUPItem07") {
        // A confirmation the level-up asked for, over the popup.
        Utils::OpenUIPopup_Check("UI_POPUP_NOTIFICATION_TOP");
        break;
      }
      // The level-up request sent by step 6 gets no answer in this test, and step 7 is still
      // expected to arm.
      ASSERT_TRUE(driver.TouchPointer(*s)) << walked.back() << " hit " << driver.LastHit();
      driver.Frame();
    }
    ExpectGone(UITutorial_Quest_16_SkillLevelUP::StaticType());
    // With the item: steps 1 to 6 are touched and step 7 is recorded before the dialog, which
    // makes 7. Without it: steps 1 to 5 are touched and the tutorial closes before step 6 arms, so
    // UntilArmed gives null and the count stays at 5.
    EXPECT_EQ(walked.size(), row.holdsItem ? 7u : 5u) << ::testing::PrintToString(walked);
    EXPECT_EQ(log.Count(engine::LogType::Error, "Close Tutorial"), 0u) << "a close of its own, without the follow's line";
    EXPECT_EQ(log.Count(engine::LogType::Error, "closes: step"), 0u) << "not the stuck-step close";
    // The rows share one bed, so it is put back here: windows closed, a few ticks for that to
    // happen, then the tutorial state reset. Otherwise the bit saved by the first row would still
    // be set when the second begins.
    UIManager::CloseWindowToHome(true);
    Tick(3);
    dm->InitTutorial();
  }
}

// ---- Arena ---------------------------------------------------------------------------------

class tutorial_walk_arena : public ArenaScreenBed {
 protected:
  void SetUp() override {
    ArenaScreenBed::SetUp();
    // Clears the arena bit so that the lobby will offer the tutorial. Done before the log is
    // installed, which keeps this write out of the saves that the test compares with exactly one
    // entry.
    dm->SetTutorialState(eTutorialSaveType::Arena, false);
    log_.Install(dm);
  }
  void TearDown() override {
    log_.Uninstall();
    ArenaScreenBed::TearDown();
  }
  SaveLog log_;
};

// A lobby entry that is not the season's first opens it at once; the lobby
// stays the newest window through all fifteen steps (its ready and match
// views are parts of it), and step 11 fills the decks with the tutorial team.
TEST_F(tutorial_walk_arena, TheLobbyEntryOpensItAndItWalksTheLobbyTheReadyViewAndTheMatch) {
  // 11 and 12 are banned from the arena; nine others make the tutorial team.
  state.Hero(11, 101, 30).Hero(12, 102, 31);
  // Uids 21 to 29 with indexes 103 to 111: i = 0 gives 21 and 103, i = 8 gives 29 and 111. Nine is
  // just enough for three decks of three, so one hero fewer would leave the team short.
  for (uint64_t i = 0; i < 9; ++i) state.Hero(21 + i, 103 + static_cast<int64_t>(i));
  state.Apply();
  // The decks are saved with the banned 11 and 12 in them, so step 11 does its fill over decks
  // that already exist.
  for (uint8_t slot : {100, 101, 102}) SaveDeck(slot, {11, 12, 0});
  NetPacket::C2S::sNetRecv_NtfyTimeChargeTicketInfoT ticket;
  ticket.Info = std::make_shared<NetPacket::sNetTimeChargeTicketInfoT>();
  ticket.Info->ItemIdx = 5001;
  ticket.Info->Count = 2;
  // Ten minutes ahead of the clock at run time. A fixed time would sooner or later lie in the past
  // and change what the ticket area shows.
  ticket.Info->LastTime = runtime::DateTime::UtcNow().ToUnixSeconds() + 600;
  net().Push(uint16_t(NetPacket::C2S::eNetRecvPID::NtfyTimeChargeTicketInfo), ticket);
  // Scripted before OpenLobby, so the answers are ready when the lobby asks for them.
  arena().Reply(kArenaLobbyPath, Standing(40, 5.0f, 1500));
  NoRanking();
  ASSERT_NE(OpenLobby(), nullptr);
  Tick(3);
  ASSERT_NE(UIManager::GetWindow<UITutorial_Quest_19_Pvp>(), nullptr) << "opened at once over the lobby";
  // Bit 24 alone (1 << 24 = 16777216).
  EXPECT_EQ(log_.saves, (Saves{{1 << 24, 0}}));
  std::vector<std::string> marked;
  // One walk crosses three views: steps 2 to 9 mark the lobby, 11 and 13 the ready view, 14 and 15
  // the match view. Steps 1, 10 and 12 show text alone. Steps 7 and 8 mark the same ticket area,
  // so that repeated line is intended.
  EXPECT_EQ(WalkLines(UITutorial_Quest_19_Pvp::StaticType(), &marked), ScreensTrace("UITutorial_Quest_19_Pvp"));
  // What each step left open for the player's eye ("-": the text alone).
  EXPECT_EQ(marked, (std::vector<std::string>{
                    "-",
                    "UIPanel_PvPLobby/_lobby/_info/_rankMark",
                    "UIPanel_PvPLobby/_lobby/_info/Area_RankInfo",
                    "UIPanel_PvPLobby/_lobby/_info/Area_BanCharacter",
                    "UIPanel_PvPLobby/_lobby/_info/Area_SeasonTime",
                    "UIPanel_PvPLobby/_lobby/_info/_pvpBattleReportBtn",
                    "UIPanel_PvPLobby/_lobby/_info/Area_ArenaTicket",
                    "UIPanel_PvPLobby/_lobby/_info/Area_ArenaTicket",
                    "UIPanel_PvPLobby/_lobby/_battleBtn",
                    "-",
                    "UIPanel_PvPLobby/_pvpReady/Layout_DeckSlot/_deckSlots/0/_formationBtn",
                    "-",
                    "UIPanel_PvPLobby/_pvpReady/_battleStartBtn",
                    "UIPanel_PvPLobby/_entryMatchInfo/TutoralRect",
                    "UIPanel_PvPLobby/_entryMatchInfo/_skipStartBattleBtn"}))
      << ::testing::PrintToString(marked);
  ExpectGone(UITutorial_Quest_19_Pvp::StaticType());
  EXPECT_TRUE(IsOpen<UIPanel_PvPLobby>());
  // Collects the uids from the three decks the tutorial fills, 100 to 102: three decks of three
  // make the nine expected below. This counts entries and does not look at which heroes they are.
  std::vector<uint64_t> placed;
  for (int32_t slot : {100, 101, 102})
    for (const auto& c : dm->TeamFreeSetList()[slot]->CharInfo.Items()) placed.push_back(c->CharUid);
  EXPECT_EQ(placed.size(), 9u) << "the tutorial team";
}

// Too few heroes for the tutorial team: the fill is refused with its message
// and step 11 points at the first deck slot all the same.
TEST_F(tutorial_walk_arena, ARefusedTutorialTeamStillPointsAtTheFirstDeckSlot) {
  // Lets the message show as its own key, so that the strip can be compared with the key below
  // whatever the wording in a language table.
  EchoStrings({"ERRMSG_ARENA_NOT_EXISTS_MY_DECK_INFO"}, 0);
  arena().Reply(kArenaLobbyPath, Standing(40, 5.0f, 1500));
  NoRanking();
  ASSERT_NE(OpenLobby(), nullptr);
  Tick(3);
  TutorialDriver driver(UITutorial_Quest_19_Pvp::StaticType());
  UITutorial_BaseItem* s = nullptr;
  // Eleven rounds but ten touches: the last round only waits for step 11 to arm and leaves it
  // standing, so `s` still points at it for the checks below. Touching it would move the tutorial
  // on and take away the hole to be measured.
  for (int i = 0; i < 11; ++i) {
    s = driver.UntilArmed();
    ASSERT_NE(s, nullptr);
    if (i < 10) {
      ASSERT_TRUE(driver.TouchPointer(*s)) << s->GetType().name << " hit " << driver.LastHit();
      driver.Frame();
    }
  }
  EXPECT_STREQ(s->GetType().name, "UITutorial_Quest_19_PvpItem11");
  EXPECT_EQ(Strip(), "ERRMSG_ARENA_NOT_EXISTS_MY_DECK_INFO");
  // The expected rectangle is read from the live button, not written as numbers, so a change of
  // layout moves both sides and the check stays about which button is pointed at.
  auto* lobby = UIManager::GetWindow<UIPanel_PvPLobby>();
  EXPECT_EQ(UIManager::GetWindow<UITutorial_Quest_19_Pvp>()->Overlay()->Hole(),
            engine::RectOf(lobby->PvpReady()->UISlotFirst()->FormationBtn()));
}

// ---- Draws: the back-item summon ---------------------------------------------------------------

// The field HUD over the bag; the summon item is 1001, an item this pack's
// bag lists (its filters list equipment only).
class tutorial_walk_draw : public ScreenBed {
 protected:
  std::string Pack() const override { return "tutorial"; }
  void SeedTables() override {
    ScreenBed::SeedTables();
    // Both tutorials are given the same item, so one stack of 1001 in the bag serves the
    // summon-back and the pet test alike.
    hudtest::SeedTable(TableManager::systemValueTable(), R"([
      {"SYSTEMVALUEKEY": "TUTORIAL_BACK_ITEM_INDEX", "TYPE": "INT", "VALUE": 1001},
      {"SYSTEMVALUEKEY": "TUTORIAL_PET_ITEM_INDEX", "TYPE": "INT", "VALUE": 1001}])");
    // Scouting and pets open from the start.
    hudtest::SeedTable(TableManager::contentsOpenTable(), R"([
      {"CONTENTS_INDEX": 3, "VIEW_TYPE": 0, "CONDITION_TYPE_01": 1, "CONDITION_VALUE_01": 0},
      {"CONTENTS_INDEX": 7, "VIEW_TYPE": 0, "CONDITION_TYPE_01": 1, "CONDITION_VALUE_01": 0}])");
  }
  void SetUp() override {
    ScreenBed::SetUp();
    log_.Install(dm);
    state.Hero(kDrawHero, 101, 10).Apply();
    dm->SetLeaderUid(kDrawHero);
    dm->inventoryData().UpdateInvenMaxCapacity(300);
    raise::PushVis(net(), 100000);
    EnterField();
    // Refreshes the content buttons by hand after EnterField, since it needs the HUD that call
    // brings up. The scouting and pet walks go through buttons of this menu.
    tutorial::Hud()->UpdateOpenContentsBtn();
  }
  void TearDown() override {
    log_.Uninstall();
    ScreenBed::TearDown();
  }
  void Bag(std::vector<std::shared_ptr<NetPacket::sNetItemDetailInfoT>> items) {
    // Read before the vector is moved from on the next line; afterwards its contents can't be
    // relied on. The list must not be empty, because back() has no last item to give then.
    const uint64_t last = items.back()->ItemBaseInfo->Uid;
    raise::PushBag(net(), std::move(items));
    // Waits until the last item of the push can be found in the bag, so a tutorial served right
    // after this call already sees the items.
    ASSERT_TRUE(GameScript::PumpUntil([&] { return dm->inventoryData().GetInvenItem(last) != nullptr; }));
  }
  // The same bounded wait as Serve in tutorial_walk_hero, fixed to one tutorial.
  void ServeSummonBack() {
    tutorial::Queue("UITutorial_Quest_20_SummonBack", eTutorialSaveType::SummonBack);
    for (int i = 0; i < 12 && !UIManager::GetWindow<UITutorial_Quest_20_SummonBack>(); ++i) Tick();
    ASSERT_NE(UIManager::GetWindow<UITutorial_Quest_20_SummonBack>(), nullptr);
  }
  // Touches the armed steps up to (not including) `until`; their lines.
  std::vector<std::string> TouchUntil(TutorialDriver& driver, const std::string& until) {
    std::vector<std::string> walked;
    for (int i = 0; i < 8; ++i) {
      UITutorial_BaseItem* s = driver.UntilArmed();
      // Checked before the step is read or touched, so the step named `until` is not among the
      // lines and is left armed for the caller. If no step has that name, the walk goes on until
      // nothing arms or the eight rounds are used up.
      if (!s || s->GetType().name == until) break;
      walked.push_back(tutorialdrive::Line(driver.Read(*s)));
      EXPECT_TRUE(driver.TouchPointer(*s)) << walked.back() << " hit " << driver.LastHit();
      // Noted before the next frame runs, so a time measured from it starts at the touch itself.
      // The scouting test uses it to time the tutorial's close.
      lastTouch_ = driver.frames();
      driver.Frame();
    }
    return walked;
  }
  // The game server's yes to the equip request the tooltip's apply sent.
  void AnswerEquip(uint64_t itemUid) {
    const auto sent = net().Expect<NetPacket::C2S::sNetSend_ItemEquipT>(703);
    ASSERT_NE(sent, nullptr) << "the apply button's own work";
    // The whole list is compared: the request has to carry this one uid and no second item. Tests
    // pass the uid they expect, which is how they tell which item the tutorial led the player to.
    EXPECT_EQ(sent->ItemUid.Items(), (std::vector<uint64_t>{itemUid}));
    NetPacket::C2S::sNetRecv_ItemEquipT reply;
    reply.CharUid = kDrawHero;
    auto r = std::make_shared<NetPacket::sNetItemEquipResultT>();
    r->ItemUid = itemUid;
    r->Result = eNetResultType::SUCCESS;
    reply.Result.push_back(r);
    net().Reply(609, reply);
    Tick(2);
  }
  // The use's answer as the client plays it: the draw's cut scene, then its
  // result panel, which the player closes; the watching step goes on by itself.
  void Draw(TutorialDriver& driver, std::vector<int64_t> results, std::vector<std::string>& walked) {
    // The client's services are called directly here, in the order in which a draw plays: cut
    // scene first, result panel second. The line of the watching step goes into `walked` between
    // them, so the caller's list keeps the order of the trace.
    CutsceneManager::Services().OpenCutSceneSkip(eCutSceneType::BOXGACHA, 0, [] { return true; });
    UITutorial_BaseItem* watch = driver.UntilArmed();
    ASSERT_NE(watch, nullptr);
    walked.push_back(tutorialdrive::Line(driver.Read(*watch)));
    CutsceneManager::Services().OpenGachaBox(results, nullptr, true);
    // Twelve frames with the result panel up, more than enough for a step that did not wait to
    // slip on. The check compares the step object itself, not just its name.
    for (int i = 0; i < 12; ++i) driver.Frame();
    ASSERT_EQ(driver.Window()->CurrentStep(), watch) << "it waits while the result panel is on top";
    // The player turns the cards with "open all" and leaves by the way out.
    auto* box = UIManager::GetWindow<UIPanel_GachaBox>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(engine::UITestDriver::Click(box->_btnAllOpen->gameObject()));
    // The way out becomes active only after the cards have turned, so the button is polled. At 6
    // frames for 0.1 s, as the scouting test counts, 600 frames are ten seconds at most.
    for (int i = 0; i < 600 && !box->_btnQuitGacha->gameObject()->activeInHierarchy(); ++i) driver.Frame();
    ASSERT_TRUE(engine::UITestDriver::Click(box->_btnQuitGacha->gameObject()));
    for (int i = 0; i < 3; ++i) driver.Frame();
    ASSERT_FALSE(UIManager::HasOpenWindow<UIPanel_GachaBox>());
    CutsceneManager::Services().CloseCutSceneSkip();
    // Ends as soon as the watching step is no longer the current one. The window is tested first
    // because the tutorial may close altogether, and then there is no current step to ask for.
    for (int i = 0; i < 12 && driver.Window() && driver.Window()->CurrentStep() == watch; ++i) driver.Frame();
  }
  static constexpr uint64_t kDrawHero = 9001;
  SaveLog log_;
  int lastTouch_ = 0;
};

// The draw is the player's: the step waits out the cut scene and the result
// cards without following anything, keeps the first result and goes on once
// the result panel is gone; the next steps find that item in the bag.
TEST_F(tutorial_walk_draw, TheSummonBackCarriesTheDrawnItemIntoTheBagAndEquipsIt) {
  Bag({raise::Item(61, 1001, 1)});
  ServeSummonBack();
  // Bit 17 alone (1 << 17 = 131072).
  EXPECT_EQ(log_.saves, (Saves{{1 << 17, 0}}));
  TutorialDriver driver(UITutorial_Quest_20_SummonBack::StaticType());
  // Stops short of step 4, the one that watches the draw, because that step needs the cut scene
  // and the results which Draw plays. The three lines gathered here become the start of the full
  // walk.
  std::vector<std::string> walked = TouchUntil(driver, "UITutorial_Quest_20_SummonBackItem04");
  ASSERT_EQ(walked.size(), 3u) << ::testing::PrintToString(walked);
  AnswerEquip(61);

  // The drawn items are put into the bag by hand, since Draw only shows results. They have to be
  // there before the steps after the draw look for them.
  Bag({raise::Item(71, 1003, 1), raise::Item(72, 1002, 1)});
  Draw(driver, {1003, 1002}, walked);
  EXPECT_EQ(UIManager::GetWindow<UITutorial_Quest_20_SummonBack>()->SummonItemIdx, 1003) << "the first result only";
  for (const auto& line : TouchUntil(driver, "")) walked.push_back(line);
  EXPECT_EQ(walked, ScreensTrace("UITutorial_Quest_20_SummonBack")) << ::testing::PrintToString(walked);
  // Uid 71 is the item with index 1003, the first result. Had the tutorial taken the second
  // result, 1002, the request would carry 72 and fail here.
  AnswerEquip(71);
  ExpectGone(UITutorial_Quest_20_SummonBack::StaticType());
}

TEST_F(tutorial_walk_draw, TheSummonBackEndsWithoutTheItemOrWithAFullBagBeforeTheItemIsUsed) {
  struct Row {
    const char* name;
    int64_t item;
    int16_t capacity;
    size_t touched;
  };
  // First row: the bag holds 1003 and not the summon item 1001, so the walk ends after one touch.
  // Second row: the item is there, but one item in a bag with room for one leaves no space, so it
  // ends after two touches, before the apply button sends anything.
  for (const Row& row : {Row{"no summon item: closed at the inventory", 1003, 300, 1},
                         Row{"a full bag: closed at the tooltip, the item unused", 1001, 1, 2}}) {
    SCOPED_TRACE(row.name);
    Bag({raise::Item(61, row.item, 1)});
    dm->inventoryData().UpdateInvenMaxCapacity(row.capacity);
    ServeSummonBack();
    TutorialDriver driver(UITutorial_Quest_20_SummonBack::StaticType());
    engine::LogCapture log;
    const auto walked = TouchUntil(driver, "UITutorial_Quest_20_SummonBackItem04");
    EXPECT_EQ(walked.size(), row.touched) << ::testing::PrintToString(walked);
    ExpectGone(UITutorial_Quest_20_SummonBack::StaticType());
    EXPECT_EQ(log.Count(engine::LogType::Error, "closes: step"), 0u) << "a close of its own";
    EXPECT_TRUE(dm->IsTutorialState(eTutorialSaveType::SummonBack)) << "the bit stays";
    // No equip request may have gone out: in both rows the tutorial has to end before the item is
    // used up.
    net().ExpectNothingMore();
    UIManager::CloseWindowToHome(true);
    Tick(3);
    // Clears the saved state for the next row. It has to come after the check that the bit stays,
    // which would fail otherwise.
    dm->InitTutorial();
    dm->inventoryData().UpdateInvenMaxCapacity(300);
  }
}

// Nothing opens the summon book's window; opened, it has only the common
// opening and no step.
TEST_F(tutorial_walk_draw, TheSummonBookHasNoStepsOfItsOwn) {
  UIManager::OpenUIEffectWindow(&UITutorial_Quest_20_SummonBook::StaticType(),
                                tutorial::OpenArgs(eTutorialSaveType::None, "UITutorial_Quest_20_SummonBook"));
  Tick(3);
  auto* book = UIManager::GetWindow<UITutorial_Quest_20_SummonBook>();
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->StepCount(), 0);
  EXPECT_TRUE(UIManager::IsOpenedTutorialUI());
  EXPECT_TRUE(log_.saves.empty()) << "no save value: nothing recorded";
  // With no steps there is nothing to go on to, so a "next" from index 0 closes the window.
  book->OnClick_Next(0);
  ExpectGone(UITutorial_Quest_20_SummonBook::StaticType());
}

// A scouting screen whose map slots are none (this pack sells no scouting):
// the third step tries ten times, 0.1 s apart, and ends the tutorial.
TEST_F(tutorial_walk_draw, TheScoutTutorialEndsWhenNoMapSlotCanBeChosenWithinTenTries) {
  tutorial::Queue("UITutorial_Quest_22_Scout", eTutorialSaveType::Scout);
  for (int i = 0; i < 12 && !UIManager::GetWindow<UITutorial_Quest_22_Scout>(); ++i) Tick();
  ASSERT_NE(UIManager::GetWindow<UITutorial_Quest_22_Scout>(), nullptr);
  // Bit 20 alone (1 << 20 = 1048576).
  EXPECT_EQ(log_.saves, (Saves{{1 << 20, 0}}));
  TutorialDriver driver(UITutorial_Quest_22_Scout::StaticType());
  engine::LogCapture log;
  // The third step never arms: the walk ends when it closes the tutorial.
  const auto walked = TouchUntil(driver, "UITutorial_Quest_22_ScoutItem03");
  EXPECT_EQ(walked, ScreensTrace("UITutorial_Quest_22_Scout")) << ::testing::PrintToString(walked);
  // The menu's scouting button opened the screen (the trace); it goes with the tutorial.
  EXPECT_FALSE(IsOpen<UIPanel_SemiGachaMain>()) << "the screen it led to closes with it";
  EXPECT_TRUE(UIManager::IsLastWindow<UIPanel_RunMain>()) << "the field is the player's again";
  EXPECT_EQ(UIManager::GetWindow<UITutorial_Quest_22_Scout>(), nullptr);
  // The screen's wait, ten tries 0.1 s apart, then the close.
  const int closedAfter = driver.frames() - lastTouch_;
  // Ten tries at 6 frames each make 60 frames, the least it can take. The count runs from the last
  // touch, so it also holds the wait for the screen to open.
  EXPECT_GE(closedAfter, 10 * 6) << "ten tries, 0.1 s apart";
  // 13 * 6 + 4 = 82 frames: the ten tries, three more intervals for the screen's wait and four
  // spare frames. A slower close would mean further tries or a longer pause between them.
  EXPECT_LE(closedAfter, 13 * 6 + 4);
  EXPECT_EQ(log.Count(engine::LogType::Error, "closes: step"), 0u) << "a close of its own";
  ExpectGone(UITutorial_Quest_22_Scout::StaticType());
}

// The pet draw's result is an item; the pet it stands for comes from the
// item's function. A drawn item without one ends the tutorial with a line
// saying so, rather than a step stuck without a pet to look for.
TEST_F(tutorial_walk_draw, ThePetTutorialCarriesItsDrawAndEndsWhenTheDrawnItemNamesNoPet) {
  Bag({raise::Item(61, 1001, 1)});
  tutorial::Queue("UITutorial_Quest_21_Pet", eTutorialSaveType::Pet);
  for (int i = 0; i < 12 && !UIManager::GetWindow<UITutorial_Quest_21_Pet>(); ++i) Tick();
  ASSERT_NE(UIManager::GetWindow<UITutorial_Quest_21_Pet>(), nullptr);
  // Bit 27 alone (1 << 27 = 134217728).
  EXPECT_EQ(log_.saves, (Saves{{1 << 27, 0}}));
  TutorialDriver driver(UITutorial_Quest_21_Pet::StaticType());
  std::vector<std::string> walked = TouchUntil(driver, "UITutorial_Quest_21_PetItem04");
  AnswerEquip(61);
  // Unlike the summon-back test, nothing is pushed into the bag for the drawn 1003: the walk is to
  // end because no pet can be named from it.
  Draw(driver, {1003}, walked);
  EXPECT_EQ(UIManager::GetWindow<UITutorial_Quest_21_Pet>()->SummonPetIdx, 1003);
  // Started after the draw, so the lines checked below come from the steps that work with its
  // result.
  engine::LogCapture log;
  for (const auto& line : TouchUntil(driver, "UITutorial_Quest_21_PetItem07")) walked.push_back(line);
  EXPECT_EQ(walked, ScreensTrace("UITutorial_Quest_21_Pet")) << ::testing::PrintToString(walked);
  // The menu's pet button opened the screen (the trace); it goes with the tutorial.
  for (int i = 0; i < 30 && UIManager::GetWindow<UITutorial_Quest_21_Pet>(); ++i) driver.Frame();
  ExpectGone(UITutorial_Quest_21_Pet::StaticType());
  EXPECT_FALSE(IsOpen<UIPanel_PetMain>()) << "the pet screen closes with the tutorial";
  EXPECT_TRUE(UIManager::IsLastWindow<UIPanel_RunMain>()) << "the field is the player's again";
  // These two lines tell the endings apart: the first would mean that the step had no draw to work
  // with, the second that it had item 1003 but found no function on it.
  EXPECT_FALSE(log.Contains("Not Found Pet Index")) << "the seventh step was handed the draw";
  EXPECT_TRUE(log.Contains("Tutorial pet: no item function for 1003"));
  EXPECT_EQ(log.Count(engine::LogType::Error, "closes: step"), 0u) << "a close of its own";
}

}  // namespace screentest::tutorialwalkscreens
