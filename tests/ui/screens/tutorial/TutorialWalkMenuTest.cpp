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
#include "messages/c2s/Expedition_records.h"
#include "messages/c2s/Family_records.h"
#include "messages/c2s/FieldEntry_records.h"
#include "messages/c2s/ItemUse_records.h"
#include "messages/c2s/Mission_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/c2s/Team_records.h"
#include "messages/c2wb/Ranking_records.h"
#include "messages/common/ContentRecords_records.h"
#include "messages/common/ExpeditionRecords_records.h"
#include "messages/common/MissionRecords_records.h"
#include "messages/common/Records_records.h"
#include "shell/EventManager.h"
#include "shell/GameServices.h"
#include "state/cCharacterData.h"
#include "state/models/cPioneerData.h"
#include "tests/ui/screens/character/growth/GrowthBed.h"
#include "tests/ui/screens/tutorial/TutorialDriver.h"
#include "tests/ui/screens/tutorial/TutorialWalkBed.h"
#include "ui/framework/UIPanel_LoadingMain.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/hud/control/UIEntry_ControlGroup.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/achievement/AchievementWindows.h"
#include "ui/screens/character/growth/UIEntry_CharacterLevelUpReward.h"
#include "ui/screens/character/growth/UIPopup_CharacterLevelUP.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"
#include "ui/screens/expedition/ExpeditionWindows.h"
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
          // The ready slot shows no blind again, and one it draws finished later still can.
          EXPECT_FALSE(Shown(rewardSlot->_imgBlind.Get()));
          EXPECT_TRUE(rewardSlot->_imgBlind->enabled());
        }
        if (step == "UITutorial_Quest_23_AchievementItem06") AnswerReward();
        if (step == "UITutorial_Quest_23_AchievementItem07") {
          // The popup is the player's: the step waits while it is on top.
          for (int i = 0; i < 30; ++i) driver.Frame();
          EXPECT_STREQ(driver.Window()->CurrentStep()->GetType().name, "UITutorial_Quest_23_AchievementItem07");
          // The player's own tap closes it: the step holds no touch.
          auto* reward = UIManager::GetWindow<UIPopup_AchievementReward>();
          ASSERT_NE(reward, nullptr);
          ASSERT_TRUE(Click(reward->_btnClose.Get()));
        }
        if (book && step >= "UITutorial_Quest_23_AchievementItem05")
          tutorialButtonsHidden = tutorialButtonsHidden && !Shown(book->BtnTutorial03()) && !Shown(book->BtnTutorial04());
      },
      {"UITutorial_Quest_23_AchievementItem07"});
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
          // A tap, as the player's: the tutorial has given touch back over the popup.
          ASSERT_TRUE(Click(popup->_info->_characterLevelUpReward->_btnConfirm.Get()));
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
  // Walked to the loading of the move; the loading's window clean-up has run.
  // Answers whether the tutorial came through it. `untimed`: the request goes
  // with no game time passing, so an answer to it comes before the step's
  // first look at the loading.
  bool WalkToTheLoading(TutorialDriver& driver, std::vector<std::string>& walked, bool untimed = false) {
    UITutorial_BaseItem* s = driver.UntilArmed();
    if (!s) return false;
    walked.push_back(tutorialdrive::Line(driver.Read(*s)));
    if (!driver.TouchPointer(*s)) {
      ADD_FAILURE() << "the return-home button's touch hit " << driver.LastHit();
      return false;
    }
    driver.Frame();
    s = driver.UntilArmed();
    if (!s) return false;
    walked.push_back(tutorialdrive::Line(driver.Read(*s)));
    const auto asks = [&] {
      const auto ids = net().Sent();
      return std::count(ids.begin(), ids.end(), uint16_t(C2S::eNetSendPID::ReturnCity));
    };
    const auto before = asks();
    const auto asked = [&] { return asks() > before; };
    if (!driver.TouchPointer(*s)) {
      ADD_FAILURE() << "the confirm's touch hit " << driver.LastHit();
      return false;
    }
    driver.Frame();
    // The confirm's own work: the move's loading opens, then the request goes.
    if (untimed) {
      EXPECT_TRUE(GameScript::PumpUntil(asked));
    } else {
      // Frames until the client sends it (it waits on the reply from then); the server's thread reads it when it
      // gets to it, however many frames that takes on a busy machine.
      const auto sent = [] {
        const auto* game = VORN::NetworkManager::inst().GetNetClient(VORN::eNetServerType::GAME);
        return game && game->PendingCount(uint16_t(C2S::eNetRecvPID::ReturnCity)) > 0;
      };
      for (int i = 0; i < 120 && !asked() && !sent(); ++i) driver.Frame();
      EXPECT_TRUE(GameScript::PumpUntil(asked));
    }
    EXPECT_TRUE(UIManager::HasWindow<UIPanel_LoadingMain>());
    if (!untimed)
      for (int i = 0; i < 3; ++i) driver.Frame();
    return driver.Window() != nullptr;
  }

  void AnswerReturn(eNetResultType result) {
    C2S::sNetRecv_ReturnCityT r;
    r.Result = result;
    r.MoveType = static_cast<int16_t>(eMoveMapType::MoveMap_InServer);
    r.TerrainIdx = 10;
    net().Reply(uint16_t(C2S::eNetRecvPID::ReturnCity), r);
  }
  SaveLog log_;
};

TEST_F(tutorial_walk_return_home, TheQuestOpensItAndAfterTheMovesLoadingItMarksTheTown) {
  EnterField(40, eNetAreaType::ZONE_FIELD);
  ASSERT_NE(CompleteQuest<UITutorial_Quest_25_ReturnHome>(*bus, 4401, false), nullptr);
  EXPECT_EQ(log_.saves, (Saves{{1 << 19, 0}}));
  TutorialDriver driver(UITutorial_Quest_25_ReturnHome::StaticType());
  std::vector<std::string> walked;
  ASSERT_TRUE(WalkToTheLoading(driver, walked)) << "the loading's clean-up spares it";
  ASSERT_NE(driver.Window()->CurrentStep(), nullptr);
  EXPECT_STREQ(driver.Window()->CurrentStep()->GetType().name, "UITutorial_Quest_25_ReturnHomeItem03");
  // A loading longer than the preparation time-out is not the step's fault.
  Clocks::AdvanceRealtime(UITutorial_BaseItem::PrepareTimeoutSeconds + 5.0);
  for (int i = 0; i < 6; ++i) driver.Frame();
  EXPECT_FALSE(driver.Window()->CurrentStep()->IsArmed()) << "waits the loading out";
  AnswerReturn(eNetResultType::SUCCESS);
  // The bed has no zone world to load the city in: the world ends the loading
  // at once, and the bed plays the arrival as the run mode's map entry does.
  for (int i = 0; i < 10 && UIManager::HasWindow<UIPanel_LoadingMain>(); ++i) driver.Frame();
  ASSERT_FALSE(UIManager::HasWindow<UIPanel_LoadingMain>());
  EnterField(10, eNetAreaType::ZONE_CITY);
  UITutorial_BaseItem* town = driver.UntilArmed();
  ASSERT_NE(town, nullptr);
  walked.push_back(tutorialdrive::Line(driver.Read(*town)));
  UIEntry_ControlGroup* group = tutorial::Hud()->_controlGroupUI.Get();
  EXPECT_EQ(driver.Window()->Overlay()->Hole(), group->_groupTown->GetComponent<engine::RectTransform>()) << "the town group is marked";
  // The step's own button takes the touch at the pointer.
  driver.TouchPointer(*town);
  EXPECT_EQ(driver.LastHit(), "UITutorial_Quest_25_ReturnHome/Steps/UITutorial_Quest_25_ReturnHomeItem03/Own/_btnSelectBG");
  EXPECT_EQ(walked, CommittedTrace("UITutorial_Quest_25_ReturnHome")) << ::testing::PrintToString(walked);
  ExpectGone(UITutorial_Quest_25_ReturnHome::StaticType());
  EXPECT_TRUE(dm->IsTutorialState(eTutorialSaveType::ReturnCity));
}

// A refused return ends the loading under a dialog, which the step's watch
// sees on top of the HUD, also when the refusal came before the step first
// looked for the loading; a return to the start scene ends it whatever step.
TEST_F(tutorial_walk_return_home, ARefusedReturnOrTheStartScenesCleanUpEndsIt) {
  struct Row {
    const char* name;
    bool refused;
    bool untimed;
  };
  for (const Row& row : {Row{"refused with the loading shown", true, false}, Row{"refused at once", true, true},
                         Row{"start scene", false, false}}) {
    SCOPED_TRACE(row.name);
    const bool refused = row.refused;
    EnterField(40, eNetAreaType::ZONE_FIELD);
    ASSERT_NE(CompleteQuest<UITutorial_Quest_25_ReturnHome>(*bus, 4401, false), nullptr);
    TutorialDriver driver(UITutorial_Quest_25_ReturnHome::StaticType());
    std::vector<std::string> walked;
    ASSERT_TRUE(WalkToTheLoading(driver, walked, row.untimed));
    engine::LogCapture log;
    if (refused) {
      AnswerReturn(eNetResultType::CANT_BECAUSE_MEZ_STATE);
      for (int i = 0; i < 60 && driver.Window(); ++i) driver.Frame();
      ASSERT_NE(Dialog(), nullptr);
      EXPECT_EQ(Text(Dialog()->_txtContents.Get()), "ERRMSG_CANT_BECAUSE_MEZ_STATE");
      EXPECT_TRUE(log.Contains("Close Tutorial type : VORN.UITutorial_Quest_25_ReturnHome, targetWindow Type : "
                               "VORN.UIPanel_RunMain, LastWindow : VORN.UIPopup_Common"));
      UIManager::CloseWindowToHome(true);
    } else {
      UIManager::DestroyWindows();
    }
    ExpectGone(UITutorial_Quest_25_ReturnHome::StaticType());
    EXPECT_TRUE(dm->IsTutorialState(eTutorialSaveType::ReturnCity));
    if (UIManager::HasWindow<UIPanel_LoadingMain>()) GameServices::Windows().DestroyWindow("UIPanel_LoadingMain");
    Tick(3);
    dm->InitTutorial();
    TableManager::SetTurorialRequiredData();
  }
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

// A pioneer still to open is opened by the first press and shown by the
// second, which goes on. One already open shows its entry at the first press,
// which hides the list: that press goes on, or the player would be left with
// nothing to press.
TEST_F(tutorial_walk_pioneer, TheUnlockingQuestOpensItAndItsFirstEntryGoesOnWhenItsDetailShows) {
  struct Row {
    const char* name;
    bool opened;
    int presses;
  };
  for (const Row& row : {Row{"a pioneer to open: the second press", false, 2}, Row{"an opened pioneer: one press", true, 1}}) {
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
      // The player looks at the opened entry before pressing it again.
      Advance(kClickGap);
    });
    EXPECT_EQ(presses, row.presses);
    std::vector<std::string> trace = CommittedTrace("UITutorial_Quest_26_Pioneer");
    if (!row.opened) trace.insert(trace.begin() + 2, trace[2]);
    EXPECT_EQ(walked, trace) << ::testing::PrintToString(walked);
    ExpectGone(UITutorial_Quest_26_Pioneer::StaticType());
    EXPECT_FALSE(IsOpen<UIPanel_PioneerMain>()) << "the home button's own work";
    // The content opens with the quest that queues the tutorial: each row's
    // screen is a first opening.
    UIManager::CloseWindowToHome(true);
    GameServices::Windows().DestroyWindow("UIPanel_PioneerMain");
    Tick(3);
    dm->InitTutorial();
    TableManager::SetTurorialRequiredData();
  }
}

// ---- Expedition ---------------------------------------------------------------------------

// Quest 4601 unlocks the expedition content; the day's ships 100 and 102
// come over HTTPS, the tickets over the game connection.
class tutorial_walk_expedition : public ScreenBed {
 protected:
  std::string Pack() const override { return "expedition"; }
  void SeedTables() override {
    ScreenBed::SeedTables();
    hudtest::SeedTable(TableManager::contentsOpenTable(), ContentRow(eContentsType::EXPEDITION, 4601));
  }
  void SetUp() override {
    ScreenBed::SetUp();
    // 2026-12-31 01:00 UTC, before the day's 05:00 reset.
    clocks.SetLocalOffset(std::chrono::minutes(540));
    clocks.SetUtc(runtime::DateTime::FromUnixSeconds(int64_t{1'798'678'800}));
    log_.Install(dm);
    TableManager::SetTurorialRequiredData();
    net();
    NetPacket::C2WB::sNetRecv_ExpeditionListT ships;
    for (int64_t ship : {100, 102}) {
      auto k = std::make_shared<NetPacket::sNetExpeditionKeyT>();
      k->TableKey = std::make_shared<NetPacket::sNetTableKeyT>();
      k->TableKey->GroupIdx = ship;
      k->TableKey->GroupKey = 1;
      k->ConditionKey = std::make_shared<NetPacket::sNetTableKeyT>();
      k->ConditionKey->GroupIdx = 40;
      k->ConditionKey->GroupKey = ship;
      ships.List.push_back(k);
    }
    // The lobby asks at its opening and again once the tickets are in.
    for (int i = 0; i < 4; ++i) web().Answer("ExpeditionList", ships);
    EnterField();
    tutorial::Hud()->UpdateOpenContentsBtn();
  }
  void TearDown() override {
    log_.Uninstall();
    ScreenBed::TearDown();
  }
  // The lobby's question at its opening: the day's tickets.
  void AnswerTickets() {
    for (int i = 0; i < 30 && !IsOpen<UIPanel_ExpeditionMain>(); ++i) Tick();
    ASSERT_TRUE(IsOpen<UIPanel_ExpeditionMain>());
    auto asked = net().Expect<C2S::sNetSend_ExpeditionTicketInfoT>(uint16_t(C2S::eNetSendPID::ExpeditionTicketInfo));
    ASSERT_NE(asked, nullptr);
    C2S::sNetRecv_ExpeditionTicketInfoT reply;
    reply.ExpeditionTicketInfo = std::make_shared<NetPacket::sNetExpeditionTicketInfoT>();
    reply.ExpeditionTicketInfo->TicketCnt = 2;
    net().Reply(uint16_t(C2S::eNetRecvPID::ExpeditionTicketInfo), reply);
    ASSERT_TRUE(web().WaitRequests("ExpeditionList", 1));
  }
  SaveLog log_;
};

// The eleven steps on the real lobby and crew popup: the areas explained go on
// only at the tutorial's own button, and the crew popup closes with no
// dispatch sent.
TEST_F(tutorial_walk_expedition, TheUnlockingQuestOpensItAndItWalksTheShipAndItsCrewPopupWithoutADispatch) {
  ASSERT_NE(CompleteQuest<UITutorial_Quest_27_Expedition>(*bus, 4601, true), nullptr);
  EXPECT_EQ(log_.saves, (Saves{{1 << 29, 0}}));
  TutorialDriver driver(UITutorial_Quest_27_Expedition::StaticType());
  const auto walked = WalkWith(driver, [&](const std::string& step) {
    if (step == "UITutorial_Quest_27_ExpeditionItem02") AnswerTickets();
    auto* lobby = UIManager::GetWindow<UIPanel_ExpeditionMain>();
    if (step == "UITutorial_Quest_27_ExpeditionItem03") {
      ASSERT_NE(lobby, nullptr);
      EXPECT_TRUE(lobby->_shipInfoView->gameObject()->activeInHierarchy()) << "the card's press shows its ship";
    }
    if (step == "UITutorial_Quest_27_ExpeditionItem06") {
      EXPECT_TRUE(UIManager::HasOpenWindow<UIPopup_ExpeditionSelect>()) << "the dispatch button's own work";
    }
  });
  EXPECT_EQ(walked, CommittedTrace("UITutorial_Quest_27_Expedition")) << ::testing::PrintToString(walked);
  ExpectGone(UITutorial_Quest_27_Expedition::StaticType());
  EXPECT_FALSE(UIManager::HasOpenWindow<UIPopup_ExpeditionSelect>());
  EXPECT_FALSE(UIManager::HasOpenWindow<UIPanel_ExpeditionMain>()) << "the home button's own work";
  const auto sent = net().Sent();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), uint16_t(C2S::eNetSendPID::ExpeditionDispatch)), 0);
}

// The popup's dispatch button pressed while its step marks it: the popup's
// own check speaks, nothing is sent, and the step waits for its own button.
TEST_F(tutorial_walk_expedition, TheMarkedDispatchButtonPressedDoesNotMoveTheStepOn) {
  ASSERT_NE(CompleteQuest<UITutorial_Quest_27_Expedition>(*bus, 4601, true), nullptr);
  TutorialDriver driver(UITutorial_Quest_27_Expedition::StaticType());
  UITutorial_BaseItem* s = nullptr;
  for (int i = 0; i < 9; ++i) {
    s = driver.UntilArmed();
    ASSERT_NE(s, nullptr);
    if (i == 8) break;
    ASSERT_TRUE(driver.TouchPointer(*s)) << s->GetType().name << " hit " << driver.LastHit();
    driver.Frame();
    if (i == 1) AnswerTickets();
  }
  ASSERT_STREQ(s->GetType().name, "UITutorial_Quest_27_ExpeditionItem09");
  const engine::Ref<UITutorial_BaseItem> marking(s);
  auto* crew = UIManager::GetWindow<UIPopup_ExpeditionSelect>();
  ASSERT_NE(crew, nullptr);
  ASSERT_TRUE(PressDirect(crew->_btnDispatch.Get()));
  for (int i = 0; i < 6; ++i) driver.Frame();
  ASSERT_TRUE(marking);
  EXPECT_EQ(driver.Window()->CurrentStep(), marking.Get()) << "the screen's press is not the step's";
  const auto sent = net().Sent();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), uint16_t(C2S::eNetSendPID::ExpeditionDispatch)), 0);
  UIManager::GetWindow<UITutorial_Quest_27_Expedition>()->CloseSelf();
  ExpectGone(UITutorial_Quest_27_Expedition::StaticType());
}

}  // namespace screentest::tutorialwalkmenu
