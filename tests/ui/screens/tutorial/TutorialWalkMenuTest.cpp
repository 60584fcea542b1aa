// The tutorials the field HUD queues when a quest completes, which lead
// through its menu into the achievement, hero, pioneer and expedition screens
// or home to a city: each queued by the quest's completion (behind the
// content's unlock popup where the quest unlocks one), walked on the screens
// the boot registers, its armed steps touched at their pointers through the
// hit test, and the walk compared with its committed trace.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <set>

#include "engine/Log.h"
#include "messages/c2s/Family_records.h"
#include "messages/c2s/FieldEntry_records.h"
#include "messages/c2s/ItemUse_records.h"
#include "messages/c2s/Mission_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/common/MissionRecords_records.h"
#include "messages/common/Records_records.h"
#include "shell/EventManager.h"
#include "state/cCharacterData.h"
#include "state/models/cPioneerData.h"
#include "tests/ui/screens/character/growth/GrowthBed.h"
#include "tests/ui/screens/tutorial/TutorialDriver.h"
#include "tests/ui/screens/tutorial/TutorialWalkBed.h"
#include "ui/framework/UIPanel_LoadingMain.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/achievement/AchievementWindows.h"
#include "ui/screens/character/growth/UIEntry_CharacterLevelUpReward.h"
#include "ui/screens/character/growth/UIPopup_CharacterLevelUP.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"
#include "ui/screens/pioneer/PioneerWindows.h"
#include "ui/tutorial/TutorialSteps.h"
#include "ui/tutorial/UITutorial_Quest_23_Achievement.h"
#include "ui/tutorial/UITutorial_Quest_24_HeroLevelUP.h"
#include "ui/tutorial/UITutorial_Quest_25_ReturnHome.h"
#include "ui/tutorial/UITutorial_Quest_26_Pioneer.h"
#include "ui/tutorial/UITutorial_Quest_27_Expedition.h"
#include "world/manager/WorldManager.h"

namespace screentest::tutorialwalkmenu {

using namespace VORN;
using Types::eTutorialSaveType;
using tutorialdrive::CommittedTrace;
using tutorialdrive::ExpectGone;
using tutorialdrive::SaveLog;
using tutorialdrive::Saves;
using tutorialdrive::TutorialDriver;
using tutorialdrive::WalkWith;
using tutorialwalk_bed::SeedSystemValues;
using tutorialwalk_bed::Served;
using QState = cQuestData_E_QUEST_STATE;
namespace C2S = NetPacket::C2S;

// A content whose unlock comes with quest `quest`: the quest has no row, so
// the content counts as open.
std::string ContentRow(eContentsType content, int64_t quest) {
  return "[{\"CONTENTS_INDEX\": " + std::to_string(static_cast<int>(content)) +
         ", \"VIEW_TYPE\": 0, \"CONDITION_TYPE_01\": 0, \"CONDITION_VALUE_01\": " + std::to_string(quest) + "}]";
}

// The completion of `quest` as the quest book announces it; the unlock popup
// it queues closed by the player; frames until `T` is served.
template <class T>
T* CompleteQuest(EventManager& bus, int64_t quest, bool unlockPopup) {
  bus.OnSetQuestStateEvent(quest, QState::QUEST_COMPLETE, eQuestType::MAIN);
  if (unlockPopup) {
    for (int i = 0; i < 12 && !UIManager::HasOpenWindow<UIPopup_UnLock_Contents>(); ++i) tutorialwalk_bed::Frames();
    EXPECT_TRUE(UIManager::HasOpenWindow<UIPopup_UnLock_Contents>()) << "the content's unlock comes first";
    EXPECT_EQ(UIManager::GetWindow<T>(), nullptr) << "and the tutorial waits behind it";
    UIManager::CloseWindow<UIPopup_UnLock_Contents>(false);
  }
  return Served<T>();
}

// ---- Achievement --------------------------------------------------------------------------

// The achievement pack's book (group 11 has a reward ready); quest 4201
// unlocks the content.
class tutorial_walk_achievement : public ScreenBed {
 protected:
  std::string Pack() const override { return "achievement"; }
  void SeedTables() override {
    ScreenBed::SeedTables();
    hudtest::SeedTable(TableManager::contentsOpenTable(), ContentRow(eContentsType::ACHIEVEMENT, 4201));
  }
  void SetUp() override {
    ScreenBed::SetUp();
    log_.Install(dm);
    TableManager::SetTurorialRequiredData();
    net();
    EnterField();
    tutorial::Hud()->UpdateOpenContentsBtn();
  }
  void TearDown() override {
    log_.Uninstall();
    ScreenBed::TearDown();
  }
  static std::shared_ptr<NetPacket::sNetAchievementGroupInfoT> Group(int64_t g, int32_t count) {
    auto e = std::make_shared<NetPacket::sNetAchievementGroupInfoT>();
    e->GroupIdx = g;
    e->ClearCount = count;
    return e;
  }
  // The book's first request answered: group 11 at 10 of 10.
  void AnswerRenew() {
    ASSERT_NE(net().Expect<C2S::sNetSend_AchievementRenewT>(uint16_t(C2S::eNetSendPID::AchievementRenew)), nullptr);
    C2S::sNetRecv_AchievementRenewT reply;
    reply.List = std::make_shared<NetPacket::sNetAchievementListT>();
    for (auto g : {Group(1, 5), Group(11, 10), Group(12, 5), Group(21, 15)}) reply.List->GroupList.push_back(g);
    net().Reply(uint16_t(C2S::eNetRecvPID::AchievementRenew), reply);
    GameScript::PumpUntil([] { return false; }, std::chrono::milliseconds(40));
    Tick(3);
  }
  void AnswerReward() {
    const auto req = net().Expect<C2S::sNetSend_AchievementRewardT>(uint16_t(C2S::eNetSendPID::AchievementReward));
    ASSERT_NE(req, nullptr) << "the claim button's own work";
    EXPECT_EQ(req->Idx, 1101);
    C2S::sNetRecv_AchievementRewardT reply;
    reply.Result = eNetResultType::SUCCESS;
    reply.RewardType = eNetAchievementRewardType::ACHIEVEMENT;
    reply.RewardIdxList = {1101};
    auto item = std::make_shared<NetPacket::sNetItemIdxCntT>();
    item->ItemIdx = 5;
    item->ItemCnt = 1;
    reply.RewardList.push_back(item);
    net().Reply(uint16_t(C2S::eNetRecvPID::AchievementReward), reply);
    GameScript::PumpUntil([] { return false; }, std::chrono::milliseconds(40));
    Tick(3);
  }
  SaveLog log_;
};

TEST_F(tutorial_walk_achievement, TheUnlockingQuestOpensItAndItClaimsAReadyRewardThenGoesHome) {
  ASSERT_NE(CompleteQuest<UITutorial_Quest_23_Achievement>(*bus, 4201, true), nullptr);
  EXPECT_EQ(log_.saves, (Saves{{1 << 26, 0}}));
  TutorialDriver driver(UITutorial_Quest_23_Achievement::StaticType());
  engine::Ref<UISlot_AchievementItem> rewardSlot;
  bool tutorialButtonsHidden = true;
  const auto walked = WalkWith(
      driver,
      [&](const std::string& step) {
        auto* book = UIManager::GetWindow<UIPanel_AchievementMain>();
        if (step == "UITutorial_Quest_23_AchievementItem02") AnswerRenew();
        if (step == "UITutorial_Quest_23_AchievementItem05") {
          // The clear button laid over the slot is gone, its blind back.
          rewardSlot = book->GetViewAchievementSlot();
          ASSERT_TRUE(rewardSlot);
          EXPECT_EQ(rewardSlot->_imgBlind->GetComponent<Arvelin::UIButton>(), nullptr);
          EXPECT_FALSE(rewardSlot->_imgBlind->raycastTarget());
          EXPECT_FLOAT_EQ(rewardSlot->_imgBlind->color().a, 250.0f / 255.0f);
        }
        if (step == "UITutorial_Quest_23_AchievementItem06") AnswerReward();
        if (step == "UITutorial_Quest_23_AchievementItem07") {
          // The popup is the player's: the step waits while it is on top.
          for (int i = 0; i < 30; ++i) driver.Frame();
          EXPECT_STREQ(driver.Window()->CurrentStep()->GetType().name, "UITutorial_Quest_23_AchievementItem07");
          UIManager::CloseWindow<UIPopup_AchievementReward>(false);
        }
        if (book && step >= "UITutorial_Quest_23_AchievementItem05")
          tutorialButtonsHidden = tutorialButtonsHidden && !Shown(book->BtnTutorial03()) && !Shown(book->BtnTutorial04());
      },
      {"UITutorial_Quest_23_AchievementItem07"},
      // The headless slot template gives its blind no size: the button laid
      // on it is pressed straight.
      {"UITutorial_Quest_23_AchievementItem05"});
  EXPECT_EQ(walked, CommittedTrace("UITutorial_Quest_23_Achievement")) << ::testing::PrintToString(walked);
  EXPECT_TRUE(tutorialButtonsHidden) << "the screen's tutorial buttons show only with their steps";
  ExpectGone(UITutorial_Quest_23_Achievement::StaticType());
  EXPECT_FALSE(IsOpen<UIPanel_AchievementMain>()) << "the home button's own work";
  ASSERT_TRUE(dm->GetAchievementData(11));
  EXPECT_EQ(dm->GetAchievementData(11)->step, 1) << "the reward was taken";
}

// ---- Hero level-up ------------------------------------------------------------------------

// The growth pack's hero 101 at level 1 of 1,000 experience; card 5001 gives
// 100; quest 4301 is the tutorial's.
class tutorial_walk_levelup : public growth_bed::GrowthBed {
 protected:
  void SeedTables() override {
    GrowthBed::SeedTables();
    SeedSystemValues("growth", R"({"SYSTEMVALUEKEY": "TUTORIAL_LEVELUP_QUEST_INDEX", "TYPE": "INT", "VALUE": 4301},
      {"SYSTEMVALUEKEY": "TUTORIAL_LEVELUP_ITEM_INDEX", "TYPE": "INT", "VALUE": 5001})");
  }
  void SetUp() override {
    GrowthBed::SetUp();
    log_.Install(dm);
    TableManager::SetTurorialRequiredData();
  }
  void TearDown() override {
    log_.Uninstall();
    GrowthBed::TearDown();
  }
  void ArrangeLeader(int64_t exp, bool withCards) {
    std::vector<std::shared_ptr<NetPacket::sNetItemDetailInfoT>> bag{growth_bed::Stack(21, 5002, 1)};
    if (withCards) bag.push_back(growth_bed::Stack(22, 5001, 3));
    Arrange(1, exp, bag);
    dm->SetLeaderUid(growth_bed::kHero);
    ASSERT_TRUE(GameScript::PumpUntil([&] { return dm->inventoryData().GetInvenItem(21) != nullptr; }));
    EnterField();
  }
  void AnswerLevelUp(int16_t level, int64_t exp) {
    const auto sent = net().Expect<C2S::sNetSend_ItemUseCharacterExpT>(708);
    ASSERT_NE(sent, nullptr) << "the level-up button's own work";
    std::vector<std::pair<int64_t, int64_t>> used;
    for (const auto& i : sent->UseItemList) used.emplace_back(i->ItemIdx, i->ItemCnt);
    EXPECT_EQ(used, (std::vector<std::pair<int64_t, int64_t>>{{5001, 1}})) << "one card, through the plus button";
    C2S::sNetRecv_ItemUseCharacterExpT reply;
    reply.Result = eNetResultType::SUCCESS;
    reply.CharUid = growth_bed::kHero;
    reply.Level = level;
    reply.Exp = exp;
    net().Reply(614, reply);
    Tick(2);
  }
  SaveLog log_;
};

// The level-up's result covers the popup: the watching step then goes on.
TEST_F(tutorial_walk_levelup, TheQuestOpensItAndOneCardRaisesTheLeaderAndTheResultMovesItOn) {
  ArrangeLeader(950, true);
  ASSERT_NE(CompleteQuest<UITutorial_Quest_24_HeroLevelUP>(*bus, 4301, false), nullptr);
  EXPECT_EQ(log_.saves, (Saves{{1 << 18, 0}}));
  TutorialDriver driver(UITutorial_Quest_24_HeroLevelUP::StaticType());
  const auto walked = WalkWith(
      driver,
      [&](const std::string& step) {
        if (step == "UITutorial_Quest_24_HeroLevelUPItem05") {
          EXPECT_TRUE(UIManager::GetWindow<UITutorial_Quest_24_HeroLevelUP>()->IsLevelUp) << "950 + 100 passes 1,000";
          AnswerLevelUp(2, 1050);
        }
        // The result page is the player's, in the popup: the step waits
        // until the player's confirm closes it.
        if (step == "UITutorial_Quest_24_HeroLevelUPItem06") {
          for (int i = 0; i < 30; ++i) driver.Frame();
          ASSERT_STREQ(driver.Window()->CurrentStep()->GetType().name, "UITutorial_Quest_24_HeroLevelUPItem06");
          auto* popup = UIManager::GetWindow<UIPopup_CharacterLevelUP>();
          ASSERT_TRUE(PressDirect(popup->_info->_characterLevelUpReward->_btnConfirm.Get()));
        }
      },
      {"UITutorial_Quest_24_HeroLevelUPItem06"});
  EXPECT_EQ(walked, CommittedTrace("UITutorial_Quest_24_HeroLevelUP")) << ::testing::PrintToString(walked);
  ExpectGone(UITutorial_Quest_24_HeroLevelUP::StaticType());
  EXPECT_EQ(dm->GetHaveCharacterData(growth_bed::kHero)->Level(), 2);
  EXPECT_FALSE(IsOpen<UIPanel_CharacterManage_New>()) << "the home button's own work";
}

TEST_F(tutorial_walk_levelup, TheForecastIsAStrictPassAndWithoutTheCardsTheTutorialEnds) {
  struct Row {
    const char* name;
    int64_t exp;
    bool cards;
    int armed;      // steps armed before it ends or reaches the watch
    bool levelUp;
  };
  for (const Row& row : {Row{"no card of the item: closed at the popup", 901, false, 3, false},
                         Row{"exactly the level's experience: no level-up", 900, true, 5, false},
                         Row{"one point more: a level-up", 901, true, 5, true}}) {
    SCOPED_TRACE(row.name);
    ArrangeLeader(row.exp, row.cards);
    ASSERT_NE(CompleteQuest<UITutorial_Quest_24_HeroLevelUP>(*bus, 4301, false), nullptr);
    TutorialDriver driver(UITutorial_Quest_24_HeroLevelUP::StaticType());
    engine::LogCapture log;
    int armed = 0;
    bool forecast = false;
    while (UITutorial_BaseItem* s = armed < row.armed ? driver.UntilArmed() : nullptr) {
      ++armed;
      ASSERT_TRUE(driver.TouchPointer(*s)) << s->GetType().name << " hit " << driver.LastHit();
      driver.Frame();
    }
    EXPECT_EQ(armed, row.armed);
    if (auto* w = UIManager::GetWindow<UITutorial_Quest_24_HeroLevelUP>()) forecast = w->IsLevelUp;
    EXPECT_EQ(forecast, row.levelUp);
    if (!row.cards) {
      for (int i = 0; i < 60 && UIManager::GetWindow<UITutorial_Quest_24_HeroLevelUP>(); ++i) Tick();
      ExpectGone(UITutorial_Quest_24_HeroLevelUP::StaticType());
      EXPECT_EQ(log.Count(engine::LogType::Error, "closes: step"), 0u) << "a close of its own";
    }
    if (auto* w = UIManager::GetWindow<UITutorial_Quest_24_HeroLevelUP>()) w->CloseSelf();
    UIManager::CloseWindowToHome(true);
    Tick(3);
    dm->InitTutorial();
    TableManager::SetTurorialRequiredData();
  }
}

// ---- Return home --------------------------------------------------------------------------

// The recruit pack's maps: 10 a city, 40 a field; quest 4401 is the
// tutorial's.
class tutorial_walk_return_home : public ScreenBed {
 protected:
  std::string Pack() const override { return "recruit"; }
  void SeedTables() override {
    ScreenBed::SeedTables();
    SeedSystemValues("recruit",
                     R"({"SYSTEMVALUEKEY": "TUTORIAL_CITY_RETURN_QUEST_INDEX", "TYPE": "INT", "VALUE": 4401})");
  }
  void SetUp() override {
    ScreenBed::SetUp();
    log_.Install(dm);
    TableManager::SetTurorialRequiredData();
    engine::GameObject::Create("WorldMain")->AddComponent<WorldManager>();
    state.Hero(9001, 101, 30).Apply();
    dm->SetLeaderUid(9001);
    net();
  }
  void TearDown() override {
    log_.Uninstall();
    ScreenBed::TearDown();
  }
  SaveLog log_;
};

TEST_F(tutorial_walk_return_home, TheQuestOpensItAndItConfirmsTheReturnTheLoadingEndsIt) {
  EnterField(40, eNetAreaType::ZONE_FIELD);
  ASSERT_NE(CompleteQuest<UITutorial_Quest_25_ReturnHome>(*bus, 4401, false), nullptr);
  EXPECT_EQ(log_.saves, (Saves{{1 << 19, 0}}));
  TutorialDriver driver(UITutorial_Quest_25_ReturnHome::StaticType());
  std::vector<std::string> walked;
  UITutorial_BaseItem* s = driver.UntilArmed();
  ASSERT_NE(s, nullptr);
  walked.push_back(tutorialdrive::Line(driver.Read(*s)));
  // The headless community strip and the dialog stack their widgets on one
  // spot: the return-home button and the confirm are pressed straight.
  ASSERT_TRUE(PressDirect(s->_uiButton.Get()));
  s = driver.UntilArmed();
  ASSERT_NE(s, nullptr);
  walked.push_back(tutorialdrive::Line(driver.Read(*s)));
  ASSERT_TRUE(PressDialog(2));
  // The confirm's own work: the move's loading opens, then the request goes.
  const uint16_t returnCity = uint16_t(C2S::eNetSendPID::ReturnCity);
  const auto asked = [&] {
    const auto ids = net().Sent();
    return std::find(ids.begin(), ids.end(), returnCity) != ids.end();
  };
  for (int i = 0; i < 120 && !asked(); ++i) driver.Frame();
  ASSERT_TRUE(asked());
  ASSERT_TRUE(UIManager::HasWindow<UIPanel_LoadingMain>());
  // The loading's window clean-up ends every tutorial: the bit stays set.
  for (int i = 0; i < 3; ++i) driver.Frame();
  EXPECT_EQ(walked, CommittedTrace("UITutorial_Quest_25_ReturnHome")) << ::testing::PrintToString(walked);
  ExpectGone(UITutorial_Quest_25_ReturnHome::StaticType());
  EXPECT_TRUE(dm->IsTutorialState(eTutorialSaveType::ReturnCity));
}

TEST_F(tutorial_walk_return_home, InACityItOpensAndClosesAtOnceAndIsNotOfferedAgain) {
  EnterField(10, eNetAreaType::ZONE_CITY);
  engine::LogCapture log;
  bus->OnSetQuestStateEvent(4401, QState::QUEST_COMPLETE, eQuestType::MAIN);
  Tick(12);
  EXPECT_EQ(log_.saves, (Saves{{1 << 19, 0}})) << "opened: its bit is set";
  ExpectGone(UITutorial_Quest_25_ReturnHome::StaticType());
  EXPECT_EQ(log.Count(engine::LogType::Error, ""), 0u) << "silently";
  bus->OnSetQuestStateEvent(4401, QState::QUEST_COMPLETE, eQuestType::MAIN);
  Tick(12);
  EXPECT_EQ(log_.saves.size(), 1u);
  EXPECT_EQ(UIManager::GetWindow<UITutorial_Quest_25_ReturnHome>(), nullptr);
}

// ---- Pioneer ------------------------------------------------------------------------------

// The pioneer pack's three pioneers, the first owned through hero 101;
// quest 4501 unlocks the content.
class tutorial_walk_pioneer : public ScreenBed {
 protected:
  std::string Pack() const override { return "pioneer"; }
  void SeedTables() override {
    ScreenBed::SeedTables();
    hudtest::SeedTable(TableManager::contentsOpenTable(), ContentRow(eContentsType::PIONEER, 4501));
  }
  void SetUp() override {
    ScreenBed::SetUp();
    log_.Install(dm);
    TableManager::SetTurorialRequiredData();
    state.Hero(9001, 101, 30).Apply();
    dm->SetLeaderUid(9001);
    net();
  }
  void TearDown() override {
    log_.Uninstall();
    ScreenBed::TearDown();
  }
  void Levels(std::initializer_list<std::pair<int64_t, int32_t>> levels) {
    C2S::sNetRecv_PioneerListT list;
    for (const auto& [index, step] : levels) {
      auto e = std::make_shared<NetPacket::sNetPioneerInfoT>();
      e->Idx = index;
      e->Step = step;
      list.List.push_back(std::move(e));
    }
    dm->RecvPkt_PioneerList(list);
  }
  SaveLog log_;
};

// A pioneer already open shows its entry at the first press, which hides the
// list: that press goes on, or the player would be left with nothing to press.
TEST_F(tutorial_walk_pioneer, TheUnlockingQuestOpensItAndItsFirstEntryGoesOnWhenItsDetailShows) {
  struct Row {
    const char* name;
    bool opened;
    int presses;
  };
  for (const Row& row : {Row{"an opened pioneer: one press", true, 1}}) {
    SCOPED_TRACE(row.name);
    if (row.opened) Levels({{1, 2}});
    else Levels({});
    EnterField();
    tutorial::Hud()->UpdateOpenContentsBtn();
    ASSERT_NE(CompleteQuest<UITutorial_Quest_26_Pioneer>(*bus, 4501, true), nullptr);
    EXPECT_EQ(log_.saves.back(), (std::vector<int32_t>{1 << 28, 0}));
    TutorialDriver driver(UITutorial_Quest_26_Pioneer::StaticType());
    int presses = 0;
    const auto walked = WalkWith(driver, [&](const std::string& step) {
      if (step != "UITutorial_Quest_26_PioneerItem03") return;
      ++presses;
      auto* w = UIManager::GetWindow<UIPanel_PioneerMain>();
      if (row.opened || presses > 1) {
        EXPECT_TRUE(w->Entry()->IsTable()) << "the press showed the entry";
        return;
      }
      // The first press of a pioneer to open asks the server; the step stays.
      auto sent = net().Expect<C2S::sNetSend_PioneerStepupT>(uint16_t(C2S::eNetSendPID::PioneerStepup));
      ASSERT_NE(sent, nullptr);
      EXPECT_EQ(sent->Idx, 1);
      C2S::sNetRecv_PioneerStepupT r;
      r.Result = eNetResultType::SUCCESS;
      r.Idx = 1;
      r.Step = 0;
      net().Reply(uint16_t(C2S::eNetRecvPID::PioneerStepup), r);
      Tick(2);
      EXPECT_STREQ(driver.Window()->CurrentStep()->GetType().name, "UITutorial_Quest_26_PioneerItem03");
    });
    EXPECT_EQ(presses, row.presses);
    std::vector<std::string> trace = CommittedTrace("UITutorial_Quest_26_Pioneer");
    if (!row.opened) trace.insert(trace.begin() + 2, trace[2]);
    EXPECT_EQ(walked, trace) << ::testing::PrintToString(walked);
    ExpectGone(UITutorial_Quest_26_Pioneer::StaticType());
    EXPECT_FALSE(IsOpen<UIPanel_PioneerMain>()) << "the home button's own work";
    UIManager::CloseWindowToHome(true);
    Tick(3);
    dm->InitTutorial();
    TableManager::SetTurorialRequiredData();
  }
}

// ---- Expedition ---------------------------------------------------------------------------

// Quest 4601 unlocks the expedition content; the walk's first two steps on
// the field HUD (the ship list comes over HTTPS, see left for the rest).
class tutorial_walk_expedition : public ScreenBed {
 protected:
  std::string Pack() const override { return "expedition"; }
  void SeedTables() override {
    ScreenBed::SeedTables();
    hudtest::SeedTable(TableManager::contentsOpenTable(), ContentRow(eContentsType::EXPEDITION, 4601));
  }
  void SetUp() override {
    ScreenBed::SetUp();
    log_.Install(dm);
    TableManager::SetTurorialRequiredData();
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

TEST_F(tutorial_walk_expedition, TheUnlockingQuestOpensItOnTheHudsMenuAndItsExpeditionButton) {
  ASSERT_NE(CompleteQuest<UITutorial_Quest_27_Expedition>(*bus, 4601, true), nullptr);
  EXPECT_EQ(log_.saves, (Saves{{1 << 29, 0}}));
  TutorialDriver driver(UITutorial_Quest_27_Expedition::StaticType());
  std::vector<std::string> walked;
  for (int i = 0; i < 2; ++i) {
    UITutorial_BaseItem* s = driver.UntilArmed();
    ASSERT_NE(s, nullptr);
    walked.push_back(tutorialdrive::Line(driver.Read(*s)));
    if (i == 0) {
      ASSERT_TRUE(driver.TouchPointer(*s)) << driver.LastHit();
      driver.Frame();
    }
  }
  EXPECT_EQ(walked, (std::vector<std::string>{
                        "UITutorial_Quest_27_ExpeditionItem01 | UIPanel_RunMain/_rightHud/_btnDropMenuOpen | UIPanel_RunMain",
                        "UITutorial_Quest_27_ExpeditionItem02 | UIPanel_RunMain/_goDropMenuRoot/_btnExpedition | UIPanel_RunMain"}));
  UIManager::GetWindow<UITutorial_Quest_27_Expedition>()->CloseSelf();
  ExpectGone(UITutorial_Quest_27_Expedition::StaticType());
}

}  // namespace screentest::tutorialwalkmenu
