// The tutorials walked on the real screens the boot registers: each queued as
// its opener queues it, each armed step read off and touched at its pointer
// through the hit test, the walk compared with its committed trace
// (tests/fixtures/tutorial/<class>.trace: step | control | watched window).
#include <gmock/gmock.h>

#include <fstream>

#include "engine/Log.h"
#include "messages/c2s/ItemRefine_records.h"
#include "messages/c2wb/Player_records.h"
#include "state/cInventoryData.h"
#include "tests/ui/screens/items/refine/RaiseBed.h"
#include "tests/ui/screens/tutorial/TutorialDriver.h"
#include "ui/tutorial/TutorialProgress.h"
#include "ui/tutorial/TutorialRegistry.h"
#include "ui/tutorial/TutorialSteps.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/tutorial/UITutorial_001_3thStart.h"
#include "ui/tutorial/UITutorial_001_4thStart.h"
#include "ui/tutorial/UITutorial_001_5thStart.h"
#include "ui/tutorial/UITutorial_Quest_12_Refine.h"
#include "ui/tutorial/UITutorial_Quest_13_Craft.h"
#include "messages/c2s/ItemCraft_records.h"
#include "messages/c2s/ItemEquip_records.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "shell/MainThreadManager.h"

namespace screentest::tutorialwalk {

using namespace VORN;
using Types::eTutorialSaveType;
using tutorialdrive::TutorialDriver;

std::vector<std::string> CommittedTrace(const std::string& tutorial) {
  std::ifstream in(std::string(VORN_FIXTURES_DIR) + "/tutorial/" + tutorial + ".trace");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}

class tutorial_walk : public ScreenBed {
 protected:
  std::string Pack() const override { return "tutorial"; }
  void SetUp() override {
    ScreenBed::SetUp();
    tutorial::ResetForTests();
    progress_ = std::make_shared<TutorialProgress>([this](std::vector<int32_t> words, TutorialProgress::Done done) {
      saves.push_back(words);
      done(eNetResultType::SUCCESS);
    });
    TutorialProgress::Install(progress_);
    state.Hero(kHero, 101, 10).Apply();
    dm->SetLeaderUid(kHero);
    dm->inventoryData().UpdateInvenMaxCapacity(300);
    raise::PushVis(net(), 100000);
    EnterField();
    NetPacket::C2WB::sNetRecv_TutorialListT list;
    list.Data = {0, 0};
    dm->RecvHttp_TutorialList(list);
  }
  void TearDown() override {
    TutorialProgress::Install(nullptr);
    tutorial::ResetForTests();
    ScreenBed::TearDown();
  }
  void Bag(std::vector<std::shared_ptr<NetPacket::sNetItemDetailInfoT>> items) {
    const uint64_t last = items.back()->ItemBaseInfo->Uid;
    raise::PushBag(net(), std::move(items));
    ASSERT_TRUE(GameScript::PumpUntil([&] { return dm->inventoryData().GetInvenItem(last) != nullptr; }));
  }
  template <class T>
  void Serve(const char* name, eTutorialSaveType save) {
    tutorial::Queue(name, save);
    for (int i = 0; i < 12 && !UIManager::GetWindow<T>(); ++i) Tick();
    ASSERT_NE(UIManager::GetWindow<T>(), nullptr) << name << " was not served";
  }

  static constexpr uint64_t kHero = 9001;
  std::vector<std::vector<int32_t>> saves;
  std::shared_ptr<TutorialProgress> progress_;
};

TEST_F(tutorial_walk, RefineWalksFromTheHudToTheRefineRequest) {
  Bag({raise::Item(11, 1001, 1, 2), raise::Item(51, 5101, 20)});
  Serve<UITutorial_Quest_12_Refine>("UITutorial_Quest_12_Refine", eTutorialSaveType::Refine);
  EXPECT_EQ(saves, (std::vector<std::vector<int32_t>>{{1 << 12, 0}}));
  TutorialDriver driver(UITutorial_Quest_12_Refine::StaticType());
  std::vector<std::string> walked;
  for (const auto& step : driver.Walk()) walked.push_back(tutorialdrive::Line(step));
  EXPECT_EQ(walked, CommittedTrace("UITutorial_Quest_12_Refine")) << ::testing::PrintToString(walked);
  // The last touch did the refine button's own work.
  auto sent = net().Expect<NetPacket::C2S::sNetSend_ItemRefineT>(711);
  ASSERT_NE(sent, nullptr);
  Tick(2);
  EXPECT_EQ(UIManager::GetWindow<UITutorial_Quest_12_Refine>(), nullptr);
  EXPECT_FALSE(UIManager::IsOpenedTutorialUI());
}

TEST_F(tutorial_walk, RefineWaitsAboutOneSecondForItsItemThenClosesOrGoesOn) {
  struct Row {
    const char* name;
    int arrivesAtCheck;  // -1: never
  };
  for (const Row& row : {Row{"never in the bag: closed after the tenth repeat", -1},
                         Row{"arrives during the repeats: goes on", 5}}) {
    SCOPED_TRACE(row.name);
    Serve<UITutorial_Quest_12_Refine>("UITutorial_Quest_12_Refine", eTutorialSaveType::Refine);
    TutorialDriver driver(UITutorial_Quest_12_Refine::StaticType());
    UITutorial_BaseItem* first = driver.UntilArmed();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(driver.TouchPointer(*first));
    engine::LogCapture log;
    // 0.1 s, then ten repeats 0.1 s apart (the first at once), then 0.1 s.
    for (int f = 0; f < 6 * row.arrivesAtCheck && row.arrivesAtCheck > 0; ++f) driver.Frame();
    if (row.arrivesAtCheck > 0) Bag({raise::Item(11, 1001, 1, 2), raise::Item(51, 5101, 20)});
    UITutorial_BaseItem* second = driver.UntilArmed(6 * 12 + 6);
    if (row.arrivesAtCheck < 0) {
      EXPECT_EQ(second, nullptr);
      Tick(2);
      EXPECT_EQ(UIManager::GetWindow<UITutorial_Quest_12_Refine>(), nullptr) << "closed";
      EXPECT_EQ(log.Count(engine::LogType::Error, "closes: step"), 0u) << "a close of its own, not a stuck step";
      EXPECT_TRUE(dm->IsTutorialState(eTutorialSaveType::Refine)) << "the bit stays";
      EXPECT_FALSE(UIManager::IsOpenedTutorialUI());
    } else {
      ASSERT_NE(second, nullptr);
      EXPECT_STREQ(second->GetType().name, "UITutorial_Quest_12_RefineItem02");
      UIManager::GetWindow<UITutorial_Quest_12_Refine>()->CloseSelf();
      Tick(2);
    }
    dm->InitTutorial();
  }
}

// Steps walked at their pointers; after the touch of `replyAfter`, the game
// server answers the equip request as it would.
std::vector<std::string> WalkThirdStart(TutorialDriver& driver, GameScript& net, bool answerEquip,
                                        std::vector<int>* armedAt = nullptr) {
  std::vector<std::string> walked;
  for (int i = 0; i < 6; ++i) {
    UITutorial_BaseItem* s = driver.UntilArmed();
    if (!s) break;
    const auto read = driver.Read(*s);
    walked.push_back(tutorialdrive::Line(read));
    if (armedAt) armedAt->push_back(read.frame);
    EXPECT_TRUE(driver.TouchPointer(*s)) << read.step << " hit " << driver.LastHit();
    driver.Frame();
    if (read.step == "UITutorial_001_3thStartItem05" && answerEquip) {
      auto sent = net.Expect<NetPacket::C2S::sNetSend_ItemEquipT>(703);
      EXPECT_NE(sent, nullptr) << "the equip button's own work";
      NetPacket::C2S::sNetRecv_ItemEquipT reply;
      reply.CharUid = 9001;
      auto r = std::make_shared<NetPacket::sNetItemEquipResultT>();
      r->ItemUid = 11;
      r->Result = eNetResultType::SUCCESS;
      reply.Result.push_back(r);
      net.Reply(609, reply);
    }
  }
  return walked;
}

TEST_F(tutorial_walk, TheThirdStartEquipsAnItemAndLeavesTheHeroScreen) {
  Bag({raise::Item(11, 1001, 1, 2), raise::Item(51, 5101, 20)});
  Serve<UITutorial_001_3thStart>("UITutorial_001_3thStart", eTutorialSaveType::Start_3th);
  EXPECT_EQ(saves, (std::vector<std::vector<int32_t>>{{1 << 4, 0}}));
  TutorialDriver driver(UITutorial_001_3thStart::StaticType());
  const auto walked = WalkThirdStart(driver, net(), true);
  EXPECT_EQ(walked, CommittedTrace("UITutorial_001_3thStart")) << ::testing::PrintToString(walked);
  EXPECT_EQ(saves.size(), 1u) << "the equip step records its bit again: no change, no save";
  Tick(2);
  EXPECT_EQ(UIManager::GetWindow<UITutorial_001_3thStart>(), nullptr);
  EXPECT_FALSE(UIManager::IsOpenedTutorialUI());
}

TEST_F(tutorial_walk, TheThirdStartsLastStepGoesOnAfterThreeSecondsWithoutTheHeroScreenOnTop) {
  Bag({raise::Item(11, 1001, 1, 2)});
  Serve<UITutorial_001_3thStart>("UITutorial_001_3thStart", eTutorialSaveType::Start_3th);
  TutorialDriver driver(UITutorial_001_3thStart::StaticType());
  engine::LogCapture log;
  std::vector<int> armedAt;
  // The equip request goes unanswered: the tooltip stays over the hero screen.
  const auto walked = WalkThirdStart(driver, net(), false, &armedAt);
  ASSERT_EQ(walked.size(), 5u) << ::testing::PrintToString(walked);
  // The last step arms after 3 s of frames (180 at 60 fps) and the common
  // preparation's 0.1 s; its follow then finds the tooltip on top at once.
  const int waited = driver.frames() - armedAt[4];
  EXPECT_GE(waited, 180 + 6);
  EXPECT_LE(waited, 180 + 9);
  Tick(2);
  EXPECT_TRUE(log.Contains("Close Tutorial type : VORN.UITutorial_001_3thStart, targetWindow Type : "
                           "VORN.UIPanel_CharacterManage_New, LastWindow : VORN.UIPopup_ItemTooltip_New"))
      << "and then its follow sees the tooltip on top";
}

// A tutorial of one HUD control walked with auto-hunting on or off before;
// auto-hunting after its end.
bool WalkAutoHunting(DataManager* dm, const char* name, eTutorialSaveType save, bool huntingBefore) {
  dm->UserAutoHunting().SetValue(huntingBefore);
  const UIManager::WindowType type = tutorial::WindowType(name);
  tutorial::Queue(name, save);
  for (int i = 0; i < 12 && !UIManager::GetWindow(type); ++i) engine::Engine::Tick(1.0f / 60.0f);
  EXPECT_NE(UIManager::GetWindow(type), nullptr);
  EXPECT_FALSE(dm->UserAutoHunting().Value()) << "off while it runs";
  TutorialDriver driver(*type);
  std::vector<std::string> walked;
  for (const auto& step : driver.Walk()) walked.push_back(tutorialdrive::Line(step));
  EXPECT_EQ(walked, CommittedTrace(name)) << ::testing::PrintToString(walked);
  engine::Engine::RunFrames(2, 1.0f / 60.0f);
  EXPECT_EQ(UIManager::GetWindow(type), nullptr);
  return dm->UserAutoHunting().Value();
}

TEST_F(tutorial_walk, TheAttackTutorialSwitchesAutoHuntingOnAtItsEnd) {
  EXPECT_TRUE(WalkAutoHunting(dm, "UITutorial_001_4thStart", eTutorialSaveType::Start_4th, false));
}

TEST_F(tutorial_walk, TheRadarTutorialLeavesAutoHuntingOffWhenItWasOffAndShowsTheQuestTab) {
  EXPECT_FALSE(WalkAutoHunting(dm, "UITutorial_001_5thStart", eTutorialSaveType::Start_5th, false));
  EXPECT_TRUE(tutorial::Hud()->TglSubMenuQuest()->isOn()) << "the quest tab is back";
}

TEST_F(tutorial_walk, TheRadarTutorialSwitchesAutoHuntingBackOnWhenItWasOn) {
  EXPECT_TRUE(WalkAutoHunting(dm, "UITutorial_001_5thStart", eTutorialSaveType::Start_5th, true));
}

// The craft tutorial over the craft screen of a pack whose craft content is open.
class tutorial_walk_craft : public tutorial_walk {
 protected:
  std::string Pack() const override { return "tutorialcraft"; }
};

TEST_F(tutorial_walk_craft, CraftWalksFromTheHudToTheCraftRequest) {
  Bag({raise::Item(21, 7002), raise::Item(22, 7002), raise::Item(23, 7002), raise::Item(30, 5004, 10)});
  tutorial::Hud()->UpdateOpenContentsBtn();
  Serve<UITutorial_Quest_13_Craft>("UITutorial_Quest_13_Craft", eTutorialSaveType::Craft);
  EXPECT_EQ(saves, (std::vector<std::vector<int32_t>>{{1 << 22, 0}}));
  TutorialDriver driver(UITutorial_Quest_13_Craft::StaticType());
  std::vector<std::string> walked;
  for (const auto& step : driver.Walk()) walked.push_back(tutorialdrive::Line(step));
  EXPECT_EQ(walked, CommittedTrace("UITutorial_Quest_13_Craft")) << ::testing::PrintToString(walked);
  auto sent = net().Expect<NetPacket::C2S::sNetSend_ItemCraftT>(712);
  ASSERT_NE(sent, nullptr) << "the last touch did the craft button's own work";
  EXPECT_EQ(sent->CraftIdx, 11);
  Tick(2);
  EXPECT_EQ(UIManager::GetWindow<UITutorial_Quest_13_Craft>(), nullptr);
}

}  // namespace screentest::tutorialwalk
