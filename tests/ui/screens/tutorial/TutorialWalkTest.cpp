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
#include "tables/gen/cCharacterBasicTable.h"
#include "tests/ui/screens/items/refine/RaiseBed.h"
#include "tests/ui/screens/support/TutorialRecord.h"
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
#include "engine/Animator.h"
#include "engine/ui/EventSystem.h"
#include "messages/c2s/Movement_records.h"
#include "messages/c2s/Quest_records.h"
#include "messages/c2s/Team_records.h"
#include "shell/EventManager.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "ui/framework/UIAnimationEvent.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/hud/control/UIEntry_ControlGroup.h"
#include "ui/hud/quest/UIEntry_RunMainSubMenuQuest.h"
#include "ui/hud/skills/UISlot_ControlSkillSlot.h"
#include "ui/screens/character/growth/UIEntry_StanceInfo.h"
#include "ui/tutorial/UITutorial_001_2ndStart.h"
#include "ui/tutorial/UITutorial_001_6thStart.h"
#include "ui/tutorial/UITutorial_001_7thStart.h"
#include "ui/tutorial/UITutorial_001_8thStart.h"
#include "ui/tutorial/UITutorial_001_FirstStart.h"
#include "world/manager/WorldManager.h"

namespace screentest::tutorialwalk {

using namespace VORN;
using Types::eTutorialSaveType;
using tutorialdrive::TutorialDriver;

// Blank lines and lines starting with '#' are dropped, so a trace can carry notes. A trace that
// cannot be opened gives an empty list rather than an error, and then fails the comparison with
// any walk that armed a step.
std::vector<std::string> CommittedTrace(const std::string& tutorial) {
  std::ifstream in(std::string(VORN_FIXTURES_DIR) + "/tutorial/" + tutorial + ".trace");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}

// The bed shared by the walks: it installs a TutorialProgress whose saves land in `saves`, brings
// a hero, bag capacity and currency in, and enters the field. Derived beds change the pack, the
// heroes or the moment the record arrives by overriding the virtual hooks, which SetUp calls.
class tutorial_walk : public ScreenBed {
 protected:
  std::string Pack() const override { return "tutorial"; }
  void SetUp() override {
    ScreenBed::SetUp();
    tutorial::ResetForTests();
    // Stands in for the server's side of a save. The words are noted and success is answered
    // before the call returns, so a test can compare `saves` at once without waiting for a reply.
    progress_ = std::make_shared<TutorialProgress>([this](std::vector<int32_t> words, TutorialProgress::Done done) {
      saves.push_back(words);
      done(eNetResultType::SUCCESS);
    });
    // Installed before the field is entered, so that a save asked for during entry or by the first
    // record already lands in `saves`.
    TutorialProgress::Install(progress_);
    // A virtual call that reaches the derived bed's heroes, because gtest runs SetUp after the
    // whole object is constructed; from a constructor it would run this class's version.
    ArrangeHeroes();
    dm->SetLeaderUid(kHero);
    dm->inventoryData().UpdateInvenMaxCapacity(300);
    raise::PushVis(net(), 100000);
    EnterField();
    // The record {0, 0} has no bit set, so every tutorial counts as not yet done. Beds that return
    // false from RecordOnEntry deliver their own record later, in the test body.
    if (RecordOnEntry()) Record({0, 0});
  }
  // The owned heroes, before the field is entered.
  virtual void ArrangeHeroes() { state.Hero(kHero, 101, 10).Apply(); }
  // Whether the family's tutorial record is in when the field opens.
  virtual bool RecordOnEntry() const { return true; }
  void Record(std::vector<int32_t> words) { ReceiveTutorialRecord(*dm, std::move(words)); }
  void TearDown() override {
    // Uninstalled before the bed goes down: the save callback holds `this` and writes to `saves`,
    // so it must not stay reachable once the fixture is destroyed.
    TutorialProgress::Install(nullptr);
    tutorial::ResetForTests();
    ScreenBed::TearDown();
  }
  // Puts the items in the bag through a server push and waits for the last one to show in the
  // inventory. The list must not be empty, since its last element is read.
  void Bag(std::vector<std::shared_ptr<NetPacket::sNetItemDetailInfoT>> items) {
    // Read before the list is moved into the push; afterwards `items` can no longer be relied on.
    const uint64_t last = items.back()->ItemBaseInfo->Uid;
    raise::PushBag(net(), std::move(items));
    ASSERT_TRUE(GameScript::PumpUntil([&] { return dm->inventoryData().GetInvenItem(last) != nullptr; }));
  }
  template <class T>
  void Serve(const char* name, eTutorialSaveType save) {
    // Queues under the given name and save type, then gives the queue up to 12 ticks to open the
    // window, stopping as soon as it is there. The assertion below leaves only this helper, so the
    // calling test carries on after a failure.
    tutorial::Queue(name, save);
    for (int i = 0; i < 12 && !UIManager::GetWindow<T>(); ++i) Tick();
    ASSERT_NE(UIManager::GetWindow<T>(), nullptr) << name << " was not served";
  }

  static constexpr uint64_t kHero = 9001;
  // One entry for each save asked for, oldest first, holding the record's words as they were
  // handed over. Its size therefore tells how often a save was sent, not only what was in it.
  std::vector<std::vector<int32_t>> saves;
  std::shared_ptr<TutorialProgress> progress_;
};

TEST_F(tutorial_walk, RefineWalksFromTheHudToTheRefineRequest) {
  // Both items are in the bag before the tutorial starts, because its second step waits for them
  // and the tutorial closes if they do not come.
  Bag({raise::Item(11, 1001, 1, 2), raise::Item(51, 5101, 20)});
  Serve<UITutorial_Quest_12_Refine>("UITutorial_Quest_12_Refine", eTutorialSaveType::Refine);
  // Refine owns bit 12 of the first word, so the save is {4096, 0}. It is checked before the walk
  // begins: the bit is recorded when the tutorial is served, not when it is finished.
  EXPECT_EQ(saves, (std::vector<std::vector<int32_t>>{{1 << 12, 0}}));
  TutorialDriver driver(UITutorial_Quest_12_Refine::StaticType());
  std::vector<std::string> walked;
  for (const auto& step : driver.Walk()) walked.push_back(tutorialdrive::Line(step));
  EXPECT_EQ(walked, CommittedTrace("UITutorial_Quest_12_Refine")) << ::testing::PrintToString(walked);
  // The last touch did the refine button's own work.
  auto sent = net().Expect<NetPacket::C2S::sNetSend_ItemRefineT>(711);
  ASSERT_NE(sent, nullptr);
  // Two more ticks let the closing after the last step run through before the window is looked
  // for.
  Tick(2);
  EXPECT_EQ(UIManager::GetWindow<UITutorial_Quest_12_Refine>(), nullptr);
  EXPECT_FALSE(UIManager::IsOpenedTutorialUI());
}

// Covers both ends of the wait with one script. The order of the rows matters: the second row
// fills the bag and nothing empties it, so the row that expects no item has to run first.
TEST_F(tutorial_walk, RefineWaitsAboutOneSecondForItsItemThenClosesOrGoesOn) {
  struct Row {
    const char* name;
    // How many tenths of a second pass before the items are pushed, at six frames each: 5 means 30
    // driven frames, in the middle of the ten repeats.
    int arrivesAtCheck;  // -1: never
  };
  for (const Row& row : {Row{"never in the bag: closed after the tenth repeat", -1},
                         Row{"arrives during the repeats: goes on", 5}}) {
    SCOPED_TRACE(row.name);
    Serve<UITutorial_Quest_12_Refine>("UITutorial_Quest_12_Refine", eTutorialSaveType::Refine);
    TutorialDriver driver(UITutorial_Quest_12_Refine::StaticType());
    // The first step is touched while the bag is still without the items, which is what starts the
    // repeated check for them.
    UITutorial_BaseItem* first = driver.UntilArmed();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(driver.TouchPointer(*first));
    // Capturing starts after the first touch, so the count of errors below covers just the wait
    // and the close.
    engine::LogCapture log;
    // 0.1 s, then ten repeats 0.1 s apart (the first at once), then 0.1 s.
    for (int f = 0; f < 6 * row.arrivesAtCheck && row.arrivesAtCheck > 0; ++f) driver.Frame();
    if (row.arrivesAtCheck > 0) Bag({raise::Item(11, 1001, 1, 2), raise::Item(51, 5101, 20)});
    // 78 frames, or 1.3 s at 60 fps. The wait described above takes about 1.1 s (66 frames), so a
    // second step that has not armed within this limit is not coming.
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
      // The rest of the walk is not under test in this row, so the tutorial is closed by hand
      // instead of being left running over the HUD.
      UIManager::GetWindow<UITutorial_Quest_12_Refine>()->CloseSelf();
      Tick(2);
    }
    // The row that closes leaves the Refine bit set, as checked above, and the next row queues the
    // same tutorial, so the tutorial state is started over between them.
    dm->InitTutorial();
  }
}

// Steps walked at their pointers; after the touch of `replyAfter`, the game
// server answers the equip request as it would.
std::vector<std::string> WalkThirdStart(TutorialDriver& driver, GameScript& net, bool answerEquip,
                                        std::vector<int>* armedAt = nullptr) {
  std::vector<std::string> walked;
  // Six rounds for a walk of five steps: the spare round is the one in which nothing arms any
  // more, and it ends the loop. A tutorial that never finished would still stop here.
  for (int i = 0; i < 6; ++i) {
    UITutorial_BaseItem* s = driver.UntilArmed();
    if (!s) break;
    const auto read = driver.Read(*s);
    // The step is read before it is touched, since the touch can end the step and move its pointer
    // away.
    walked.push_back(tutorialdrive::Line(read));
    if (armedAt) armedAt->push_back(read.frame);
    EXPECT_TRUE(driver.TouchPointer(*s)) << read.step << " hit " << driver.LastHit();
    driver.Frame();
    if (read.step == "UITutorial_001_3thStartItem05" && answerEquip) {
      // The request has to be on its way before it can be answered, so the driver runs one frame
      // after the touch and the reply is built only after the fifth step's button was pressed.
      auto sent = net.Expect<NetPacket::C2S::sNetSend_ItemEquipT>(703);
      EXPECT_NE(sent, nullptr) << "the equip button's own work";
      NetPacket::C2S::sNetRecv_ItemEquipT reply;
      // The same uid as the bed's kHero, written out because this free function has no access to
      // the fixture's protected constant.
      reply.CharUid = 9001;
      auto r = std::make_shared<NetPacket::sNetItemEquipResultT>();
      // Names the item the tests put first in the bag, so the client applies the result to the
      // item it asked to equip.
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
  // Bit 4 of the first word, {16, 0}, saved once on serving. The size check after the walk relies
  // on this being the sole entry.
  EXPECT_EQ(saves, (std::vector<std::vector<int32_t>>{{1 << 4, 0}}));
  TutorialDriver driver(UITutorial_001_3thStart::StaticType());
  const auto walked = WalkThirdStart(driver, net(), true);
  EXPECT_EQ(walked, CommittedTrace("UITutorial_001_3thStart")) << ::testing::PrintToString(walked);
  EXPECT_EQ(saves.size(), 1u) << "the equip step records its bit again: no change, no save";
  Tick(2);
  EXPECT_EQ(UIManager::GetWindow<UITutorial_001_3thStart>(), nullptr);
  EXPECT_FALSE(UIManager::IsOpenedTutorialUI());
}

// Runs the same walk with the equip request left without a reply. The last step then has to get
// past its wait by time alone, and the test measures that time in frames.
TEST_F(tutorial_walk, TheThirdStartsLastStepGoesOnAfterThreeSecondsWithoutTheHeroScreenOnTop) {
  Bag({raise::Item(11, 1001, 1, 2)});
  Serve<UITutorial_001_3thStart>("UITutorial_001_3thStart", eTutorialSaveType::Start_3th);
  TutorialDriver driver(UITutorial_001_3thStart::StaticType());
  // Opened before the walk, because the line looked for at the end is logged while the last step
  // is being followed.
  engine::LogCapture log;
  std::vector<int> armedAt;
  // The equip request goes unanswered: the tooltip stays over the hero screen.
  const auto walked = WalkThirdStart(driver, net(), false, &armedAt);
  // Fatal on purpose: `armedAt[4]`, the fifth step's frame, is read next and would be out of range
  // on a shorter walk.
  ASSERT_EQ(walked.size(), 5u) << ::testing::PrintToString(walked);
  // The last step arms after 3 s of frames (180 at 60 fps) and the common
  // preparation's 0.1 s; its follow then finds the tooltip on top at once.
  const int waited = driver.frames() - armedAt[4];
  // With 180 frames of waiting and 6 of preparation the earliest end is 186; the upper bound of
  // 189 allows three frames for the hand-over between steps.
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
  // Set before the tutorial is queued, because serving it switches auto-hunting off. Whatever the
  // tutorial does at its end can then be told apart from the state it started with.
  dm->UserAutoHunting().SetValue(huntingBefore);
  // The window is found by name, so one helper serves tutorials of different classes without being
  // a template.
  const UIManager::WindowType type = tutorial::WindowType(name);
  tutorial::Queue(name, save);
  // Steps the engine directly at 60 fps, since a free function cannot call the fixture's Tick. It
  // waits for at most 12 frames, like Serve.
  for (int i = 0; i < 12 && !UIManager::GetWindow(type); ++i) engine::Engine::Tick(1.0f / 60.0f);
  EXPECT_NE(UIManager::GetWindow(type), nullptr);
  EXPECT_FALSE(dm->UserAutoHunting().Value()) << "off while it runs";
  TutorialDriver driver(*type);
  std::vector<std::string> walked;
  for (const auto& step : driver.Walk()) walked.push_back(tutorialdrive::Line(step));
  EXPECT_EQ(walked, CommittedTrace(name)) << ::testing::PrintToString(walked);
  // The tutorial's end needs these frames to take effect, so the window and the auto-hunting value
  // are read only after them.
  engine::Engine::RunFrames(2, 1.0f / 60.0f);
  EXPECT_EQ(UIManager::GetWindow(type), nullptr);
  return dm->UserAutoHunting().Value();
}

// Auto-hunting is off beforehand and on afterwards, so this tutorial turns it on itself; a
// tutorial that merely restored the earlier state would leave it off.
TEST_F(tutorial_walk, TheAttackTutorialSwitchesAutoHuntingOnAtItsEnd) {
  EXPECT_TRUE(WalkAutoHunting(dm, "UITutorial_001_4thStart", eTutorialSaveType::Start_4th, false));
}

// Together with the next test this shows a restore: off stays off here and on comes back on there,
// although auto-hunting is off during both runs.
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
  // Three separate items share index 7002 under uids 21 to 23, next to a stack with uid 30. Bag
  // waits for uid 30, the last of them.
  Bag({raise::Item(21, 7002), raise::Item(22, 7002), raise::Item(23, 7002), raise::Item(30, 5004, 10)});
  // The HUD's content buttons are brought up to date before the tutorial is queued, because the
  // walk begins at the HUD.
  tutorial::Hud()->UpdateOpenContentsBtn();
  Serve<UITutorial_Quest_13_Craft>("UITutorial_Quest_13_Craft", eTutorialSaveType::Craft);
  // Craft owns bit 22 of the first word, so the save is {4194304, 0}.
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

// ---- The first start's introduction, drop menu, skill auto-use, second
// stance and warp, over a pack with a stance hero, its skills and quests.

using Recv = NetPacket::C2S::eNetRecvPID;
using Send = NetPacket::C2S::eNetSendPID;
using QState = cQuestData_E_QUEST_STATE;

// Adds what the start tutorials need: two heroes with stances, a skill for the skill bar, a field
// team, and helpers that put quests in play and walk a tutorial already on its way. The base's
// ArrangeHeroes is replaced, not extended.
class tutorial_walk_first_start : public tutorial_walk {
 protected:
  std::string Pack() const override { return "tutorialstart"; }
  // Hero kHero (table 101) leads the field team with stance 10 and its skill
  // 7001; hero kStanceHero (102, the stance hero) has stance 11 still locked.
  void ArrangeHeroes() override {
    // The table data and the quest book are prepared first, while the field has not been entered
    // and no quest list has been pushed.
    TableManager::SetTurorialRequiredData();
    dm->QuestDatas().InitializeQuestDatas();
    state.Hero(kHero, 101, 30);
    auto skill = std::make_shared<NetPacket::sNetSkillBaseT>();
    skill->Idx = 7001;
    skill->Level = 1;
    // `state.Last()` is the hero added most recently, so the skill and the stances have to follow
    // their own Hero call. Moving the AddStance(10, false) above the second Hero call below it
    // would give both stances to the first hero.
    state.Last().ActiveSkillList.push_back(skill);
    AddStance(10, false);
    state.Hero(kStanceHero, 102, 12);
    AddStance(10, false);
    AddStance(11, true);
    // Both heroes are applied together before the field team names one of them by uid.
    state.Apply();
    state.FieldTeam({{kHero, 101}});
  }
  // Adds to the hero last passed to `state.Hero`, and takes effect only with the following Apply.
  void AddStance(int64_t index, bool locked) {
    auto s = std::make_shared<NetPacket::sNetStanceInfoT>();
    s->StanceIdx = index;
    s->IsLock = locked;
    state.Last().StanceList.push_back(std::move(s));
  }
  // The quests the game server says are in play.
  void Playing(std::initializer_list<int64_t> quests) {
    // The push carries a whole list, which is why a test that adds a quest names the earlier ones
    // again, as in {4001} followed by {4001, 4002}.
    NetPacket::C2S::sNetRecv_NtfyQuestPlayListT list;
    for (const int64_t quest : quests) {
      auto info = std::make_shared<NetPacket::sNetQuestPlayInfoT>();
      info->QuestIdx = quest;
      list.QuestPlayList.push_back(info);
    }
    net().Push(uint16_t(Recv::NtfyQuestPlayList), list);
    // The push is handled during these ticks, so callers may rely on the quests as soon as Playing
    // returns.
    Tick(2);
  }
  // A tutorial served from the effect queue, walked to its end at its
  // pointers; its walk.
  std::vector<std::string> WalkServed(const UIManager::WindowType type) {
    // Queues nothing itself: the caller must already have triggered the tutorial. Failure is noted
    // with EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    for (int i = 0; i < 12 && !UIManager::GetWindow(type); ++i) Tick();
    EXPECT_NE(UIManager::GetWindow(type), nullptr) << type->name << " was not served";
    TutorialDriver driver(*type);
    std::vector<std::string> walked;
    for (const auto& step : driver.Walk()) walked.push_back(tutorialdrive::Line(step));
    return walked;
  }
  static constexpr uint64_t kStanceHero = 9002;
};

// The centre of a control on the screen, where a finger presses it.
engine::Vector2 CentreOf(const engine::Component* c) {
  // Without a rect the result is the origin, so a press there reports through PressThrough whether
  // it reached the control.
  const engine::RectTransform* rt = engine::RectOf(c);
  if (!rt) return {};
  const engine::Rect r = rt->rect();
  const engine::Vector3 local = rt->transform()->localPosition();
  // The rect is relative to the control's own pivot, so adding the local position gives the centre
  // in the parent's space. With x 0, width 100 and local x 30 the centre is at 80; with x -50 it
  // is at 30.
  const engine::Vector3 p{r.x + r.width / 2 + local.x, r.y + r.height / 2 + local.y, 0.0f};
  const engine::Transform* parent = rt->transform()->parent();
  // The parent's transform carries the point the rest of the way to the screen. A control without
  // a parent is there already.
  const engine::Vector3 w = parent ? parent->TransformPoint(p) : p;
  return {w.x, w.y};
}

// A press and release at the control's centre through the hit test; whether
// the hit lies in the control.
bool PressThrough(const engine::Component* c) {
  const engine::Vector2 at = CentreOf(c);
  // The hit is taken, and judged on the next line, before the press is sent, because the press may
  // close the window and destroy the object that was hit.
  const engine::RaycastResult hit = engine::EventSystem::Raycast(at);
  const bool reaches = c && hit.gameObject.IsAlive() && hit.gameObject->transform()->IsChildOf(c->transform());
  // The press goes out even when something else covers the control, as a finger's would; the
  // returned value is what tells the caller that it landed elsewhere.
  engine::EventSystem::PointerDown(at);
  engine::EventSystem::PointerUp(at);
  return reaches;
}

std::vector<std::string> Lines(const std::vector<tutorialdrive::ArmedStep>& steps) {
  std::vector<std::string> out;
  for (const auto& s : steps) out.push_back(tutorialdrive::Line(s));
  return out;
}

TEST_F(tutorial_walk_first_start, TheIntroductionTalksItsPagesThenPointsAtTheMainQuest) {
  // The message label then shows the key itself, so the checks below can name the page by its key
  // instead of a translated text.
  EchoStrings({"Tutorial_Guide_Text_15_01", "Tutorial_Guide_Text_15_02", "Tutorial_Guide_Text_15_03"}, 0);
  // The main quest has to be in play before the introduction opens, since it ends by pointing at
  // that quest.
  Playing({4001});
  // Another effect window holds the queue's in-use flag: the introduction,
  // opened straight by the map move, must leave it as it found it.
  UIManager::SetIsUsedUIEffectEvent(true);
  // Opened through the window service instead of tutorial::Queue, as the queue is held by the flag
  // set above.
  manager->StartRoutine(GameServices::Windows().OpenWindowAsync(
      "UITutorial_001_FirstStart", tutorial::OpenArgs(eTutorialSaveType::Start_1st, "UITutorial_001_FirstStart")));
  Tick(2);
  auto* intro = UIManager::GetWindow<UITutorial_001_FirstStart>();
  ASSERT_NE(intro, nullptr);
  // Bit 2 of the first word, {4, 0}: the introduction is recorded as soon as it opens, before a
  // page has been turned.
  EXPECT_EQ(saves, (std::vector<std::vector<int32_t>>{{1 << 2, 0}}));
  EXPECT_EQ(Text(intro->_message.Get()), "Tutorial_Guide_Text_15_01");
  EXPECT_EQ(intro->_msgAni->LastPlayed(0).state, "Open");
  EXPECT_THAT(sound->played, ::testing::Contains("VOICE Voice_Wanida_01"));
  // The tap that brought the player here is not taken for a page.
  EXPECT_TRUE(PressThrough(intro->_msgNextBtn.Get()));
  EXPECT_EQ(intro->_talkIndex, 0);
  // Just past one second at 60 fps, after which the same press turns the page.
  Tick(61);
  EXPECT_TRUE(PressThrough(intro->_msgNextBtn.Get()));
  EXPECT_EQ(Text(intro->_message.Get()), "Tutorial_Guide_Text_15_02");
  EXPECT_THAT(sound->played, ::testing::Contains("VOICE Voice_Wanida_02"));
  // The page's animation moves on in its middle while pages remain; on the
  // last page only its end does.
  intro->_msgAniEvent->OnAnimationEvent("OnDoingEvent01");
  // The press made the index 1 and this event makes it 2, the last of the three pages counted from
  // 0.
  EXPECT_EQ(intro->_talkIndex, 2);
  intro->_msgAniEvent->OnAnimationEvent("OnDoingEvent01");
  EXPECT_EQ(intro->_talkIndex, 2) << "no page past the last";
  EXPECT_EQ(intro->_state, 0);
  // The animation events are raised by hand, so the test does not depend on the clip's length. On
  // the last page the end event changes `_state` from 0 to 1.
  intro->_msgAniEvent->OnAnimationEvent("OnFinishEvent");
  EXPECT_EQ(intro->_state, 1) << "past the last page: the main quest";
  TutorialDriver driver(UITutorial_001_FirstStart::StaticType());
  const auto walked = Lines(driver.Walk());
  EXPECT_EQ(walked, CommittedTrace("UITutorial_001_FirstStart")) << ::testing::PrintToString(walked);
  Tick(2);
  EXPECT_EQ(UIManager::GetWindow<UITutorial_001_FirstStart>(), nullptr);
  EXPECT_TRUE(UIManager::IsUsedUIEffectEvent()) << "the other window's flag stays";
}

TEST_F(tutorial_walk_first_start, TheIntroductionsSkipGoesToTheMainQuestAtOnce) {
  Playing({4001});
  manager->StartRoutine(GameServices::Windows().OpenWindowAsync(
      "UITutorial_001_FirstStart", tutorial::OpenArgs(eTutorialSaveType::Start_1st, "UITutorial_001_FirstStart")));
  Tick(2);
  auto* intro = UIManager::GetWindow<UITutorial_001_FirstStart>();
  ASSERT_NE(intro, nullptr);
  // Pressed two ticks after opening, without the second's wait that the page button needs:
  // skipping is accepted at once.
  EXPECT_TRUE(PressThrough(intro->_btnSkip.Get()));
  EXPECT_EQ(intro->_state, 1);
  TutorialDriver driver(UITutorial_001_FirstStart::StaticType());
  // Nothing is touched between the two calls, so the second is expected to return the step that is
  // still armed.
  ASSERT_NE(driver.UntilArmed(), nullptr);
  EXPECT_STREQ(driver.UntilArmed()->GetType().name, "UITutorial_001_FirstStartItem08");
}

// The barrack asks for the record and starts the map move at once: a late
// record must not find the introduction's bit saved over it.
class tutorial_walk_first_start_late : public tutorial_walk_first_start {
 protected:
  // Leaves the client without a record after SetUp; the tests below decide when it comes and what
  // it holds.
  bool RecordOnEntry() const override { return false; }
  // Repeats what the move to the starting map does while the record is still out: the map index is
  // set, the quest list arrives and the introduction is opened directly.
  void MapMoveOpensTheIntroduction() {
    dm->curMapIndexEvent().SetValue(1001);
    Playing({4001});
    manager->StartRoutine(GameServices::Windows().OpenWindowAsync(
        "UITutorial_001_FirstStart", tutorial::OpenArgs(eTutorialSaveType::Start_1st, "UITutorial_001_FirstStart")));
    // Long enough for the window to have opened if it were going to, which gives the callers'
    // checks for its absence their meaning.
    Tick(12);
  }
};

TEST_F(tutorial_walk_first_start_late, AReturningPlayersLateRecordKeepsItsProgressAndIsNotOfferedTheIntroduction) {
  MapMoveOpensTheIntroduction();
  EXPECT_EQ(UIManager::GetWindow<UITutorial_001_FirstStart>(), nullptr) << "not before the record";
  EXPECT_TRUE(saves.empty()) << "nothing sent before the record";
  // The first word is 4 + 4096 = 4100, with the introduction (bit 2) and Refine (bit 12) done; the
  // second word is 8. A save built on an empty record would have lost both the Refine bit and the
  // second word.
  Record({(1 << 2) | (1 << 12), 1 << 3});
  Tick(12);
  EXPECT_EQ(UIManager::GetWindow<UITutorial_001_FirstStart>(), nullptr) << "done on the server";
  EXPECT_TRUE(saves.empty());
  EXPECT_TRUE(dm->IsTutorialState(eTutorialSaveType::Refine)) << "the record as the server keeps it";
}

TEST_F(tutorial_walk_first_start_late, ANewPlayersLateRecordOpensTheIntroductionOnceItIsInAndFreesTheQueueAfter) {
  MapMoveOpensTheIntroduction();
  EXPECT_EQ(UIManager::GetWindow<UITutorial_001_FirstStart>(), nullptr);
  // Bit 12 is set but bit 2 is not, so the introduction is still due and the record is not empty,
  // which makes a save that ignored it visible.
  Record({1 << 12, 0});
  for (int i = 0; i < 12 && !UIManager::GetWindow<UITutorial_001_FirstStart>(); ++i) Tick();
  auto* intro = UIManager::GetWindow<UITutorial_001_FirstStart>();
  ASSERT_NE(intro, nullptr) << "served once the record is in";
  // The expected first word is again 4100: the new bit is merged into the record that arrived, and
  // a single save is sent.
  EXPECT_EQ(saves, (std::vector<std::vector<int32_t>>{{(1 << 2) | (1 << 12), 0}})) << "its bit over the record, once";
  Tick(61);
  EXPECT_TRUE(PressThrough(intro->_btnSkip.Get()));
  TutorialDriver driver(UITutorial_001_FirstStart::StaticType());
  driver.Walk();
  Tick(2);
  EXPECT_EQ(UIManager::GetWindow<UITutorial_001_FirstStart>(), nullptr);
  // Served by the queue, it gave the queue back: the next tutorial comes.
  tutorial::Queue("UITutorial_001_2ndStart", eTutorialSaveType::None);
  for (int i = 0; i < 12 && !UIManager::GetWindow<UITutorial_001_2ndStart>(); ++i) Tick();
  EXPECT_NE(UIManager::GetWindow<UITutorial_001_2ndStart>(), nullptr);
}

TEST_F(tutorial_walk_first_start_late, ARecordThatComesAfterThePlayerLeftTheStartingMapDropsTheIntroduction) {
  MapMoveOpensTheIntroduction();
  // The player moves to another map while the introduction is still waiting for the record.
  EnterField(10);
  // An empty record would normally make the introduction due, so if it stays closed the reason is
  // the map and not a bit already set.
  Record({0, 0});
  Tick(12);
  EXPECT_EQ(UIManager::GetWindow<UITutorial_001_FirstStart>(), nullptr) << "not over another map";
  EXPECT_TRUE(saves.empty());
  EXPECT_FALSE(dm->IsTutorialState(eTutorialSaveType::Start_1st)) << "offered again on the starting map";
  // A dropped introduction must also release the effect queue. Queuing another tutorial proves it,
  // since that one would never be served otherwise.
  tutorial::Queue("UITutorial_001_2ndStart", eTutorialSaveType::None);
  for (int i = 0; i < 12 && !UIManager::GetWindow<UITutorial_001_2ndStart>(); ++i) Tick();
  EXPECT_NE(UIManager::GetWindow<UITutorial_001_2ndStart>(), nullptr) << "the effect queue was given back";
}

// Nothing in the game opens it: its one step, walked when it is opened.
TEST_F(tutorial_walk_first_start, TheSecondStartIsOneOwnButtonOverTheHud) {
  // Queued with the save type None, which is why `saves` has to stay empty after the walk.
  tutorial::Queue("UITutorial_001_2ndStart", eTutorialSaveType::None);
  const auto walked = WalkServed(&UITutorial_001_2ndStart::StaticType());
  EXPECT_EQ(walked, CommittedTrace("UITutorial_001_2ndStart")) << ::testing::PrintToString(walked);
  EXPECT_TRUE(saves.empty()) << "no bit of its own";
  Tick(2);
  EXPECT_EQ(UIManager::GetWindow<UITutorial_001_2ndStart>(), nullptr);
}

// The second step is tried with four releases measured from the press. A drop of exactly 5 is
// refused and one of 6 accepted, which pins the limit as strictly more than 5 downwards.
TEST_F(tutorial_walk_first_start, TheSixthStartGoesOnOnlyWhenASwipeDownTurnsTheFirstSkillsAutoUseOn) {
  struct Row {
    const char* name;
    float dy;  // the release, from the press; down is negative
    bool advances;
  };
  // The accepted swipe must stay last: it ends the step, and the rows before it need the step
  // still armed.
  const Row rows[] = {{"a tap", 0.0f, false}, {"a swipe up", 12.0f, false}, {"exactly 5 down", -5.0f, false},
                      {"a swipe down", -6.0f, true}};
  // Uses the trigger's own entry instead of tutorial::Queue, so the route from the trigger to the
  // opened window is covered as well.
  dm->OpenTutorial(eTutorialStateType::START_6TH);
  Tick();
  for (int i = 0; i < 12 && !UIManager::GetWindow<UITutorial_001_6thStart>(); ++i) Tick();
  ASSERT_NE(UIManager::GetWindow<UITutorial_001_6thStart>(), nullptr) << "the trigger's route";
  EXPECT_FALSE(dm->UserAutoHunting().Value());
  TutorialDriver driver(UITutorial_001_6thStart::StaticType());
  std::vector<std::string> walked;
  UITutorial_BaseItem* first = driver.UntilArmed();
  ASSERT_NE(first, nullptr);
  walked.push_back(tutorialdrive::Line(driver.Read(*first)));
  UISlot_ControlSkillSlot* slot = tutorial::FirstSkillSlot(tutorial::Hud()->_controlGroupUI.Get());
  ASSERT_NE(slot, nullptr) << "the skill bar shows the hero's skill";
  // The expected position is worked out from the slot itself, so the pointer is checked against
  // the skill bar's real layout and not against a fixed coordinate.
  EXPECT_EQ(CentreOf(slot), driver.Read(*first).pointer) << "the pointer marks the first skill";
  EXPECT_TRUE(driver.TouchPointer(*first)) << driver.LastHit();
  auto* second = dynamic_cast<UITutorial_001_6thStartItem02*>(driver.UntilArmed());
  ASSERT_NE(second, nullptr);
  walked.push_back(tutorialdrive::Line(driver.Read(*second)));
  // Both steps have been read by now, so the trace is compared before the swipes; the second step
  // is never touched through the driver.
  EXPECT_EQ(walked, CommittedTrace("UITutorial_001_6thStart")) << ::testing::PrintToString(walked);
  EXPECT_EQ(second->_skillSlot.Get(), slot);
  // Advancing may destroy the step. The Ref then tests as false, whereas the plain pointer could
  // not be asked.
  const engine::Ref<UITutorial_001_6thStartItem02> secondRef(second);
  // Read once while the step is certainly armed, so that all four rows press at the same point.
  const engine::Vector2 at = driver.Read(*second).pointer;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine::EventSystem::PointerDown(at);
    driver.Frame();
    engine::EventSystem::PointerUp({at.x, at.y + row.dy});
    driver.Frame();
    // Advancing shows either as a destroyed step or as one switched off; both count, and the
    // outcome must match the row in either direction.
    EXPECT_EQ(!secondRef || !secondRef->gameObject()->activeSelf(), row.advances);
  }
  EXPECT_TRUE(slot->IsAutoReservation());
  Tick(2);
  EXPECT_EQ(UIManager::GetWindow<UITutorial_001_6thStart>(), nullptr);
  EXPECT_TRUE(dm->UserAutoHunting().Value()) << "auto-hunting on at its end";
}

TEST_F(tutorial_walk_first_start, TheSeventhStartUnlocksTheStanceHerosSecondStance) {
  // The item the unlock uses up is in the bag before the tutorial starts; without it the walk ends
  // at the popup, as the next test shows.
  Bag({raise::Item(31, 7001, 1)});
  // Completing the quest is announced on the event bus, and the tutorial has to be queued by
  // whatever listens there; the test never queues it.
  bus->OnSetQuestStateEvent(4003, QState::QUEST_COMPLETE, eQuestType::SUB);
  EXPECT_TRUE(dm->IsTutorialState(eTutorialSaveType::UnlockStanceQuestSucces));
  for (int i = 0; i < 12 && !UIManager::GetWindow<UITutorial_001_7thStart>(); ++i) Tick();
  auto* seventh = UIManager::GetWindow<UITutorial_001_7thStart>();
  ASSERT_NE(seventh, nullptr) << "queued by the quest's completion";
  ASSERT_NE(seventh->CharBasicRecord(), nullptr);
  EXPECT_EQ(seventh->CharBasicRecord()->CHARACTER_INDEX, 102);
  TutorialDriver driver(UITutorial_001_7thStart::StaticType());
  std::vector<std::string> walked;
  for (int i = 0; i < 8; ++i) {
    UITutorial_BaseItem* s = driver.UntilArmed();
    if (!s) break;
    const auto read = driver.Read(*s);
    walked.push_back(tutorialdrive::Line(read));
    EXPECT_TRUE(driver.TouchPointer(*s)) << read.step << " hit " << driver.LastHit();
    driver.Frame();
    // The unlock is answered inside the loop, before the next step is waited for, so the remaining
    // steps run over a stance that is already unlocked.
    if (read.step == "UITutorial_001_7thStartItem07") {
      auto sent = net().Expect<NetPacket::C2S::sNetSend_StanceUnlockT>(uint16_t(Send::StanceUnlock));
      ASSERT_NE(sent, nullptr) << "the unlock button's own work";
      EXPECT_EQ(sent->StanceIdx, 11);
      NetPacket::C2S::sNetRecv_StanceUnlockT done;
      done.Result = eNetResultType::SUCCESS;
      done.CharUid = kStanceHero;
      done.StanceIdx = 11;
      net().Reply(uint16_t(Recv::StanceUnlock), done);
    }
  }
  EXPECT_EQ(walked, CommittedTrace("UITutorial_001_7thStart")) << ::testing::PrintToString(walked);
  Tick(2);
  EXPECT_EQ(UIManager::GetWindow<UITutorial_001_7thStart>(), nullptr);
  // Stance 11 was added as locked in ArrangeHeroes, so this shows that the reply reached the
  // hero's own data.
  EXPECT_TRUE(dm->GetHaveCharacterData(kStanceHero)->IsUnlockStance(11));
}

// Two ways to end early, told apart by the number of steps that armed: none without a hero record,
// six with the record but without the item, which this test never puts in the bag.
TEST_F(tutorial_walk_first_start, TheSeventhStartClosesWithoutItsHeroOrTheUnlockItem) {
  struct Row {
    const char* name;
    bool record;  // the opener hands the hero's record
    int steps;    // armed before it closes
  };
  for (const Row& row : {Row{"no hero record: closed at its opening", false, 0},
                         Row{"no unlock item: closed at the popup", true, 6}}) {
    SCOPED_TRACE(row.name);
    engine::LogCapture log;
    tutorial::Queue("UITutorial_001_7thStart", eTutorialSaveType::UnlockStance,
                    row.record ? engine::AnyList{engine::Any(dm->GetHaveCharacterData(kStanceHero)->CharacterBasicTableRecord())}
                               : engine::AnyArgs{});
    TutorialDriver driver(UITutorial_001_7thStart::StaticType());
    int armed = 0;
    // Stops at the open window or at the logged refusal, whichever comes first, since without a
    // record the window may never be seen open.
    for (int i = 0; i < 12 && !UIManager::GetWindow<UITutorial_001_7thStart>() && !log.Contains("Not Found"); ++i) Tick();
    // Ends when no step arms within the limit of 300, or after eight steps, so a tutorial that
    // failed to close could not hold the test forever.
    while (UITutorial_BaseItem* s = armed < 8 ? driver.UntilArmed(300) : nullptr) {
      ++armed;
      driver.TouchPointer(*s);
      driver.Frame();
    }
    Tick(2);
    EXPECT_EQ(armed, row.steps);
    EXPECT_EQ(UIManager::GetWindow<UITutorial_001_7thStart>(), nullptr);
    EXPECT_EQ(log.Contains("Not Found UITutorial_001_7thStart Record"), !row.record);
    EXPECT_TRUE(dm->IsTutorialState(eTutorialSaveType::UnlockStance)) << "the bit stays";
    EXPECT_FALSE(UIManager::IsOpenedTutorialUI());
    EXPECT_THAT(net().Sent(), ::testing::Not(::testing::Contains(uint16_t(Send::StanceUnlock)))) << "nothing unlocked";
    // The second row closes in the middle of the hero screens, so these are closed too before the
    // state is put back.
    UIManager::CloseWindowToHome(false);
    Tick(2);
    // The checks above expect the bit to stay set; it is cleared here so that the next row can
    // queue the same tutorial again.
    dm->SetTutorialState(eTutorialSaveType::UnlockStance, false);
  }
}

TEST_F(tutorial_walk_first_start, TheStanceHeroGainedAfterTheQuestOpensTheSeventhStartWithItsRecordAndKeepsTheRestOfThePush) {
  // The quest's completion is set directly, leaving the stance hero as the one condition still
  // open; gaining it must then open the tutorial.
  dm->SetTutorialState(eTutorialSaveType::UnlockStanceQuestSucces, true);
  NetPacket::C2S::sNetRecv_NtfyCharacterAcquireT pkt;
  auto hero = std::make_shared<NetPacket::sNetCharacterBaseInfoT>();
  hero->Uid = 9003;
  hero->Idx = 102;
  hero->Level = 1;
  pkt.CharList.push_back(hero);
  // A hero gained in the same push after the stance hero.
  auto other = std::make_shared<NetPacket::sNetCharacterBaseInfoT>();
  other->Uid = 9004;
  other->Idx = 101;
  other->Level = 1;
  pkt.CharList.push_back(other);
  // Both heroes travel in one push, the stance hero first, so the second is handled after the
  // tutorial has been queued.
  net().Push(uint16_t(Recv::NtfyCharacterAcquire), pkt);
  for (int i = 0; i < 12 && !UIManager::GetWindow<UITutorial_001_7thStart>(); ++i) Tick();
  auto* seventh = UIManager::GetWindow<UITutorial_001_7thStart>();
  ASSERT_NE(seventh, nullptr);
  ASSERT_NE(seventh->CharBasicRecord(), nullptr) << "the push's route hands the hero too";
  EXPECT_EQ(seventh->CharBasicRecord()->CHARACTER_INDEX, 102);
  EXPECT_NE(dm->GetHaveCharacterData(9003), nullptr);
  // If queuing the tutorial cut the handling of the push short, this hero would be absent while
  // the one before it was present.
  EXPECT_NE(dm->GetHaveCharacterData(9004), nullptr) << "the queued tutorial does not cost the next hero";
}

TEST_F(tutorial_walk_first_start, TheEighthStartWarpsAlongTheMainQuestThroughTheCostPopup) {
  // The quest slot asks the world manager for the warp, as on the field.
  engine::GameObject::Create("WORLD_MAIN")->AddComponent<WorldManager>();
  Playing({4001});
  // Quest 4001 is followed beforehand so that the last check, which expects 0, sees a change.
  dm->QuestDatas().CurSelectedQuestIndex(4001);
  // Switched on first, or the check at the end that it is off would hold without the tutorial
  // doing anything.
  dm->UserAutoHunting().SetValue(true);
  // The start quest taken: the quest book's state event.
  Playing({4001, 4002});
  // The tutorial is triggered by this event for quest 4002, after the quest list that contains it
  // has been handled.
  bus->OnSetQuestStateEvent(4002, QState::QUEST_DOING, eQuestType::SUB);
  const auto walked = WalkServed(&UITutorial_001_8thStart::StaticType());
  EXPECT_EQ(walked, CommittedTrace("UITutorial_001_8thStart")) << ::testing::PrintToString(walked);
  ASSERT_FALSE(saves.empty());
  // Compares the latest save alone, {1024, 0}, which is bit 10 of the first word; the assertion
  // before it keeps `back()` from being called on an empty list.
  EXPECT_EQ(saves.back(), (std::vector<int32_t>{1 << 10, 0}));
  // The move opens its loading window first, then asks.
  for (int i = 0; i < 60 && !::testing::Value(net().Sent(), ::testing::Contains(uint16_t(Send::MovePortal))); ++i) Tick();
  auto move = net().Expect<NetPacket::C2S::sNetSend_MovePortalT>(uint16_t(Send::MovePortal));
  ASSERT_NE(move, nullptr) << "the cost popup's own work: the warp asked for";
  // The request must name the waypoint 501 as its target, so a warp sent to another place fails
  // here even though the walk matched its trace.
  EXPECT_EQ(move->Type, eNetPortalType::WAYPOINT);
  EXPECT_EQ(move->TypeIdx, 501);
  EXPECT_EQ(UIManager::GetWindow<UITutorial_001_8thStart>(), nullptr);
  EXPECT_FALSE(dm->UserAutoHunting().Value()) << "switched off by its first step, not back on";
  EXPECT_EQ(dm->QuestDatas().CurSelectedQuestIndex(), 0) << "the followed quest was let go first";
}

}  // namespace screentest::tutorialwalk
