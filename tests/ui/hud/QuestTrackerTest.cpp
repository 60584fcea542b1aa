// The quest tracker: the order of its rows, the row a completable mission
// brings into view, the scroll to a row, the waypoint decision, the tracked
// quest's distance label and the taps that track and untrack a quest.
#include <gmock/gmock.h>

#include "engine/AssetCatalogue.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "shell/UpdateManager.h"
#include "state/models/cQuestDatas.h"
#include "support/HudFixture.h"
#include "tests/ui/ScrollingLabelPass.h"
#include "tables/gen/cQuestAcquireTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cQuestRewardTable.h"
#include "tables/gen/cQuestTextTable.h"
#include "tables/gen/cStringTable.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UITextTMPEx.h"
#include "ui/hud/quest/QuestTrackerRules.h"
#include "ui/hud/quest/UIEntry_RunMainSubMenuQuest.h"
#include "world/manager/WorldManager.h"

namespace hudtest {
namespace {

namespace qt = VORN::questtracker;
using VORN::eQuestType;
using VORN::ePeriodType;
using QState = VORN::cQuestData::E_QUEST_STATE;

// QuestRowLess is checked as a strict "comes before" test, which is what a sort needs: each case
// states whether a goes ahead of b, and the last one compares two identical EVENT rows and expects
// false. An ordering that answered true for equal rows would break std::sort. The cases pit one
// key against the later ones, so a key applied too late gives the wrong answer.
TEST(hud_quest_rules, RowsSortByKindThenMissionPeriodStateAndCityThenIndex) {
  // Builds one row from typed enums. The facts hold the state as a plain int32_t, so the cast is
  // made here once instead of in each case.
  const auto row = [](eQuestType t, ePeriodType p, QState s, int64_t city, int64_t index) {
    return qt::QuestRowFacts{t, p, static_cast<int32_t>(s), city, index};
  };
  // The indexes and cities are set against the expected answer on purpose. In the first case the
  // main quest has index 900 and the mission index 1, so a sort by index alone would fail. In the
  // daily against weekly case the daily row loses on state, city and index, and still comes first.
  const struct {
    qt::QuestRowFacts a, b;
    bool less;
  } cases[] = {
      // A main quest before every mission, whatever the indexes.
      {row(eQuestType::MAIN, ePeriodType::NONE, QState::QUEST_DOING, 0, 900),
       row(eQuestType::MISSION, ePeriodType::DAILY, QState::QUEST_CAN_COMPLETE, 0, 1), true},
      {row(eQuestType::SUB, ePeriodType::NONE, QState::QUEST_DOING, 0, 1),
       row(eQuestType::MAIN, ePeriodType::NONE, QState::QUEST_DOING, 0, 2), false},
      // Between missions: the period, then completable first, then the city.
      {row(eQuestType::MISSION, ePeriodType::DAILY, QState::QUEST_DOING, 9, 9),
       row(eQuestType::MISSION, ePeriodType::WEEKLY, QState::QUEST_CAN_COMPLETE, 1, 1), true},
      {row(eQuestType::MISSION, ePeriodType::DAILY, QState::QUEST_CAN_COMPLETE, 9, 9),
       row(eQuestType::MISSION, ePeriodType::DAILY, QState::QUEST_DOING, 1, 1), true},
      {row(eQuestType::MISSION, ePeriodType::DAILY, QState::QUEST_DOING, 1, 9),
       row(eQuestType::MISSION, ePeriodType::DAILY, QState::QUEST_DOING, 2, 1), true},
      // Other kinds ignore the period and the state: only the index.
      {row(eQuestType::SUB, ePeriodType::WEEKLY, QState::QUEST_CAN_COMPLETE, 0, 5),
       row(eQuestType::SUB, ePeriodType::DAILY, QState::QUEST_DOING, 0, 4), false},
      {row(eQuestType::EVENT, ePeriodType::NONE, QState::QUEST_DOING, 0, 4),
       row(eQuestType::EVENT, ePeriodType::NONE, QState::QUEST_DOING, 0, 4), false},
  };
  // The case's position in the table is printed on failure, since the rows have no names.
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(qt::QuestRowLess(cases[i].a, cases[i].b), cases[i].less) << i;
}

// Two helpers share a view that is three rows high. FirstRowShowing picks the first visible row
// for a rebuilt list and keeps the view filled where it can. ScrollFirstRowFor answers for a list
// already showing and returns nullopt when no scroll is needed.
TEST(hud_quest_rules, TheFirstRowKeepsTheRowInAViewOfThree) {
  // The results match the position capped at count - 3, and at 0 for short lists. Row 4 of 5 gives
  // min(4, 2) = 2, so rows 2 to 4 show; row 1 of 2 gives 0, as everything fits; row 7 of 10 gives
  // 7. A position past the end (5 of 5) and an empty list are accepted and stay in range.
  const struct {
    int position, count, first;
  } shows[] = {{4, 5, 2}, {1, 2, 0}, {0, 5, 0}, {2, 5, 2}, {3, 5, 2}, {5, 5, 2}, {0, 0, 0}, {7, 10, 7}};
  for (const auto& c : shows) EXPECT_EQ(qt::FirstRowShowing(c.position, c.count), c.first) << c.position << "/" << c.count;
  // From start 3 the view covers rows 3 to 5, so rows 3 and 5 need no scroll. Row 1 lies above and
  // becomes the first row; row 6 lies below and becomes the last, which gives 6 - 2 = 4. Likewise
  // row 9 from start 0 gives 7.
  const struct {
    int row, start;
    std::optional<int> first;
  } scrolls[] = {{1, 3, 1}, {3, 3, std::nullopt}, {5, 3, std::nullopt}, {6, 3, 4}, {9, 0, 7}, {0, 0, std::nullopt}};
  for (const auto& c : scrolls) EXPECT_EQ(qt::ScrollFirstRowFor(c.row, c.start), c.first) << c.row << "@" << c.start;
}

// DecideWaypoint is a pure decision over plain facts, so each reason to walk can be tested without
// a world or a map. Walking has three separate results, because walking for a nearer target or for
// lack of VIS is told apart from a plain walk.
TEST(hud_quest_rules, AWaypointTapWalksWhenNearerOrShortOfVisAndOffersOtherwise) {
  using C = qt::WaypointChoice;
  // The facts are filled by position, so a new or moved field in WaypointFacts changes what these
  // rows mean. The two distances are the waypoint's and then the party's; the last pair is the
  // price and the VIS held. Distances count on the same map alone: 300 against 1 still offers the
  // waypoint when the third flag is false. The price test is inclusive, so 50 held for a price of
  // 50 is enough and 49 is not.
  const struct {
    const char* name;
    qt::WaypointFacts facts;
    C choice;
  } cases[] = {
      {"a plain tap", {false, true, true, 1, 9, 0, 0}, C::Walk},
      {"no waypoint", {true, false, false, 0, 0, 0, 0}, C::Walk},
      {"party nearer than the waypoint", {true, true, true, 30, 10, 0, 100}, C::WalkNearer},
      {"no path from the waypoint counts as 0", {true, true, true, 0, 0.5f, 0, 0}, C::OfferWaypoint},
      {"target on another map", {true, true, false, 300, 1, 0, 0}, C::OfferWaypoint},
      {"lack of VIS", {true, true, false, 0, 0, 50, 49}, C::WalkLackingVis},
      {"exactly enough VIS", {true, true, false, 0, 0, 50, 50}, C::OfferWaypoint},
      {"price 0 asks no VIS", {true, true, false, 0, 0, 0, 0}, C::OfferWaypoint},
  };
  for (const auto& c : cases) EXPECT_EQ(qt::DecideWaypoint(c.facts), c.choice) << c.name;
}

// A float outside the range of int, or NaN, has no defined conversion to int in C++, so these
// inputs must be handled before the cast.
TEST(hud_quest_rules, WholeMetresTruncateAndCountNonFiniteAsZero) {
  EXPECT_EQ(qt::WholeMetres(12.9f), 12);
  EXPECT_EQ(qt::WholeMetres(0.0f), 0);
  EXPECT_EQ(qt::WholeMetres(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(qt::WholeMetres(std::numeric_limits<float>::infinity()), 0);
  // 3e38 is finite but far above the largest int. The result has to stay positive; the exact value
  // is left open.
  EXPECT_GT(qt::WholeMetres(3e38f), 0);
}

// Quests 101 MAIN, 201 SUB, missions 301, 302 (daily) and 303 (weekly).
class hud_quest : public HudFixture {
 protected:
  // The acquire, text and reward tables carry a bare row for each quest of the basic table, so
  // keep the four lists in step when adding a quest. Quest 401 is the one with a title of its own,
  // for the scrolling tests.
  void SeedTables() override {
    using TM = VORN::TableManager;
    SeedTable(TM::questBasicTable(), R"([
      {"QUEST_INDEX":101,"QUEST_TYPE":"MAIN","START_TYPE":"NPC","START_INDEX":500,"COMPLETE_INDEX":500},
      {"QUEST_INDEX":201,"QUEST_TYPE":"SUB","START_TYPE":"NPC","COMPLETE_INDEX":500},
      {"QUEST_INDEX":301,"QUEST_TYPE":"MISSION","PERIOD_TYPE":"DAILY","COMPLETE_INDEX":500},
      {"QUEST_INDEX":302,"QUEST_TYPE":"MISSION","PERIOD_TYPE":"DAILY","COMPLETE_INDEX":500},
      {"QUEST_INDEX":303,"QUEST_TYPE":"MISSION","PERIOD_TYPE":"WEEKLY","COMPLETE_INDEX":500},
      {"QUEST_INDEX":401,"QUEST_TYPE":"MAIN","START_TYPE":"NPC","START_INDEX":500,"COMPLETE_INDEX":500,
       "QUEST_TITLE":"QUEST_401_TITLE"}])");
    SeedTable(TM::questAcquireTable(), R"([{"QUEST_INDEX":101},{"QUEST_INDEX":201},{"QUEST_INDEX":301},
      {"QUEST_INDEX":302},{"QUEST_INDEX":303},{"QUEST_INDEX":401}])");
    SeedTable(TM::questTextTable(), R"([{"QUEST_INDEX":101},{"QUEST_INDEX":201},{"QUEST_INDEX":301},
      {"QUEST_INDEX":302},{"QUEST_INDEX":303},{"QUEST_INDEX":401}])");
    SeedTable(TM::questRewardTable(), R"([{"QUEST_INDEX":101},{"QUEST_INDEX":201},{"QUEST_INDEX":301},
      {"QUEST_INDEX":302},{"QUEST_INDEX":303},{"QUEST_INDEX":401}])");
    // The title is the same in each language listed, so its width does not hang on which of them
    // the test run uses.
    SeedTable(TM::stringTable(), R"([{"STRKEY":"QUEST_401_TITLE",
      "KO_KR":"The Long Road Past The Lake Of Seven Bridges And Back Again Before Nightfall",
      "EN_US":"The Long Road Past The Lake Of Seven Bridges And Back Again Before Nightfall",
      "ID_ID":"The Long Road Past The Lake Of Seven Bridges And Back Again Before Nightfall"}])");
  }
  // The quest data are initialised last, after the base fixture and the world objects are in
  // place. A test that seeds the quest tables again has to call InitializeQuestDatas again too, as
  // the reward line test does.
  void SetUp() override {
    HudFixture::SetUp();
    engine::GameObject* main = engine::GameObject::Create("WORLD_MAIN");
    main->AddComponent<VORN::UpdateManager>();
    wm = main->AddComponent<VORN::WorldManager>();
    ui = engine::GameObject::Create("QuestTrackerRoot");
    dm->QuestDatas().InitializeQuestDatas();
  }
  // Puts quests in the open state. The order of the indexes carries no meaning; the list test
  // passes them shuffled to show that the tracker sorts them itself.
  void Play(std::initializer_list<int64_t> indexes) {
    for (int64_t index : indexes) SetState(index, QState::QUEST_DOING);
  }
  // The state goes to the quest and then, with the quest, to the collection that holds it. A
  // failed ASSERT here leaves this helper but not the calling test, so the message names the
  // index. Trackers already on screen are told by the bus event the test raises afterwards.
  void SetState(int64_t index, QState state) {
    auto quest = dm->QuestDatas().GetQuestData(index);
    ASSERT_NE(quest, nullptr) << index;
    quest->SetQuestState(state);
    dm->QuestDatas().SetQuestState(quest, state);
  }
  // Returns the tracker before Setup, so the caller decides what the quests look like when the
  // list is first built. The check is an EXPECT because ASSERT needs a function that returns void.
  VORN::UIEntry_RunMainSubMenuQuest* MakeTracker() {
    auto* base = dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_RunMainSubMenuQuest"));
    EXPECT_NE(base, nullptr);
    auto* go = engine::GameObject::Instantiate(base, ui->transform());
    return go->GetComponent<VORN::UIEntry_RunMainSubMenuQuest>();
  }
  // Builds a single slot without a list around it, passing the quest as the first Setup argument,
  // the same place Rows reads it from. Set the quest's state and the tracked quest before calling
  // this, since Setup runs here.
  VORN::UISlot_RunMainSubMainQuestDoing* MakeSlot(int64_t index) {
    auto* base = dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_RunMainSubMainQuestDoing"));
    EXPECT_NE(base, nullptr);
    auto* slot = engine::GameObject::Instantiate(base, ui->transform())->GetComponent<VORN::UISlot_RunMainSubMainQuestDoing>();
    slot->Setup(engine::AnyList{engine::Any(dm->QuestDatas().GetQuestData(index))});
    return slot;
  }
  // Reads the arguments the list was given, not the row objects on screen, so rows outside the
  // three visible ones are counted too. Entries that are empty, or whose first argument is no
  // quest, are skipped.
  std::vector<int64_t> Rows(VORN::UIEntry_RunMainSubMenuQuest* tracker) {
    std::vector<int64_t> out;
    for (const auto& row : tracker->_scrollRect->ItemSetupArgList()) {
      std::shared_ptr<VORN::cQuestData> q;
      if (!row.empty() && row[0].TryGet(q) && q) out.push_back(q->Index());
    }
    return out;
  }
  engine::GameObject* ui = nullptr;
  VORN::WorldManager* wm = nullptr;
};

// Checks the sort rules through the real list, from the quest data to the row arguments.
TEST_F(hud_quest, TheListHoldsOpenAndCompletableQuestsInTrackerOrder) {
  Play({303, 302, 201, 101, 301});
  SetState(302, QState::QUEST_CAN_COMPLETE);
  auto* tracker = MakeTracker();
  tracker->Setup(std::nullopt);
  // MAIN 101 leads, then SUB 201, then the missions. Daily 302 and 301 precede weekly 303, and 302
  // passes 301 because it is completable, although its index is higher.
  EXPECT_THAT(Rows(tracker), ::testing::ElementsAre(101, 201, 302, 301, 303));
  // A quest that leaves the playing states leaves the list at the next update.
  SetState(201, QState::QUEST_COMPLETE);
  bus->OnCallEvent(VORN::eEventType::QUEST_UPDATE_LIST);
  EXPECT_THAT(Rows(tracker), ::testing::ElementsAre(101, 302, 301, 303));
}

// When the tracked mission becomes completable, the list is rebuilt and its start row moves to
// show that mission. In the first case 303 is weekly and sorts last, at row 4 of 5, so the view
// starts at 2. In the second, 301 is row 1 of 2 and the view stays at 0.
TEST_F(hud_quest, ASelectedMissionTurningCompletableRebuildsTheListWithItInView) {
  const struct {
    std::vector<int64_t> quests;
    int64_t mission;
    int first;
  } cases[] = {{{101, 201, 301, 302, 303}, 303, 2}, {{101, 301}, 301, 0}};
  for (const auto& c : cases) {
    // Starts each case from fresh quest data, so no state is left over from the case before.
    dm->QuestDatas().InitializeQuestDatas();
    for (int64_t q : c.quests) SetState(q, QState::QUEST_DOING);
    auto* tracker = MakeTracker();
    tracker->Setup(std::nullopt);
    // The quest is selected after Setup, so the start row checked below comes from the event and
    // not from the first build.
    dm->QuestDatas().CurSelectedQuestIndex(c.mission);
    // The data change before the event is sent, because the rebuilt list reads its quests from the
    // data.
    SetState(c.mission, QState::QUEST_CAN_COMPLETE);
    bus->OnSetQuestStateEvent(c.mission, QState::QUEST_CAN_COMPLETE, eQuestType::MISSION);
    EXPECT_EQ(tracker->_scrollRect->viewStartIndex, c.first) << c.quests.size();
    EXPECT_EQ(Rows(tracker).size(), c.quests.size());
    // The old tracker goes, and a frame passes, before the next case makes its own and sends the
    // same kind of event.
    engine::GameObject::Destroy(tracker->gameObject());
    Tick();
  }
}

// Follows the label through three switches: a quest move starts it, disabling the slot stops it,
// and another kind of move ends it. The changes are checked straight after each call without a
// tick, so they must take effect at once.
TEST_F(hud_quest, TheTrackedQuestsDistanceLabelRunsOnlyWhileTheSlotIsEnabled) {
  Play({101});
  dm->QuestDatas().CurSelectedQuestIndex(101);
  auto* slot = MakeSlot(101);
  engine::Text* label = slot->_txtDistance.Get();
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(label->gameObject()->activeSelf());  // no quest move yet
  wm->AutoMoveTrigger().SetValue(VORN::WorldManager::AUTO_MOVE_TYPE::QUEST_HUNT);
  EXPECT_TRUE(label->gameObject()->activeSelf());
  // The label and the complete indicator take turns: while the distance shows the indicator is
  // hidden, and the Shop move below swaps them back.
  EXPECT_FALSE(slot->_imgCompleteIndicator->gameObject()->activeSelf());
  EXPECT_TRUE(slot->_goDoingFxGroup->activeSelf());
  EXPECT_EQ(label->text(), "0m");
  // Clearing the text is what makes the next check mean something. The value would be "0m" again
  // anyway, so without this a stopped routine would pass unnoticed.
  label->SetText("");
  Tick(8);  // 0.13 s: one step of the label
  EXPECT_EQ(label->text(), "0m");

  slot->gameObject()->SetActive(false);
  EXPECT_FALSE(label->gameObject()->activeSelf());
  EXPECT_FALSE(slot->_goDoingFxGroup->activeSelf());
  label->SetText("");
  slot->gameObject()->SetActive(true);
  EXPECT_TRUE(label->gameObject()->activeSelf());
  // No frame has passed since the slot was enabled, so the text is written on enabling and not at
  // the routine's next step.
  EXPECT_EQ(label->text(), "0m");

  // A move that is not a quest's hides it, and the routine stays stopped.
  wm->AutoMoveTrigger().SetValue(VORN::WorldManager::AUTO_MOVE_TYPE::Shop);
  EXPECT_FALSE(label->gameObject()->activeSelf());
  EXPECT_TRUE(slot->_imgCompleteIndicator->gameObject()->activeSelf());
  label->SetText("");
  // Twelve frames are more than the eight that gave a step above, so a routine still running would
  // have filled the text.
  Tick(12);
  EXPECT_EQ(label->text(), "");
}

// The move and the auto hunt are both running before the slots are made, so the slots must pick up
// the current state in Setup and not wait for a change. Slot 201 sits beside the tracked one to
// show that the effect belongs to the tracked quest alone.
TEST_F(hud_quest, TappingTheTrackedOpenQuestUntracksItStopsTheLeaderAndTheAutoHunt) {
  Play({101, 201});
  dm->QuestDatas().CurSelectedQuestIndex(101);
  dm->UserAutoHunting().SetValue(true);
  wm->AutoMoveTrigger().SetValue(VORN::WorldManager::AUTO_MOVE_TYPE::QUEST_HUNT);
  auto* tracked = MakeSlot(101);
  auto* other = MakeSlot(201);
  EXPECT_TRUE(tracked->_goDoingFxGroup->activeSelf());
  EXPECT_FALSE(other->_goDoingFxGroup->activeSelf());
  tracked->_btnSlot->onClick().Invoke();
  // Index 0 stands for no tracked quest.
  EXPECT_EQ(dm->QuestDatas().CurSelectedQuestIndex(), 0);
  EXPECT_FALSE(dm->UserAutoHunting().Value());
  EXPECT_FALSE(tracked->_goDoingFxGroup->activeSelf());
  EXPECT_FALSE(tracked->_txtDistance->gameObject()->activeSelf());
}

// A title wider than the tracker's slot runs across its frame; a short one stands.
TEST_F(hud_quest, ALongTitleScrollsInTheSlotsWidthAndAShortOneStandsStill) {
  Play({401, 101});
  auto* slot = MakeSlot(401);
  Tick(3);
  VORN::UITextTMPMove* title = slot->_txtTitle.Get();
  ASSERT_NE(title, nullptr);
  engine::RectTransform* frame = title->rectTransform()->parentRect();
  ASSERT_NE(frame, nullptr);
  EXPECT_FLOAT_EQ(frame->rect().width, slot->Rect()->rect().width) << "the frame is the slot's width";
  const float excess = title->rectTransform()->rect().width - frame->rect().width;
  EXPECT_GT(excess, 0.0f);
  const uitest::ScrollingLabelPass pass = uitest::PlayScrollingLabelPass(*title, kDt, 60.0f);
  EXPECT_NEAR(pass.startLeft, pass.frameLeft, 0.5f) << "the title starts at the slot's left edge";
  ASSERT_TRUE(pass.rested);
  // The label moves in whole frames, so it may stop up to one frame's travel away from the exact
  // end; the half unit covers rounding.
  const float step = title->_scrollSpeed * kDt + 0.5f;
  EXPECT_NEAR(pass.travel, excess, step) << "runs to its end and no further";
  EXPECT_NEAR(pass.endRight, pass.frameRight, step);
  // Taken after the pass has been played, so the lower x two seconds later belongs to a new run.
  // Moving left means a falling x.
  const float start = title->rectTransform()->anchoredPosition().x;
  Advance(2.0f);
  EXPECT_TRUE(title->IsMoving());
  EXPECT_LT(title->rectTransform()->anchoredPosition().x, start) << "runs towards its end again";

  auto* plain = MakeSlot(101);
  Advance(0.5f);
  // The position is read after half a second, once the slot has settled, and must be the same two
  // seconds later.
  const float at = plain->_txtTitle->rectTransform()->anchoredPosition().x;
  Advance(2.0f);
  EXPECT_FLOAT_EQ(plain->_txtTitle->rectTransform()->anchoredPosition().x, at);
  ASSERT_FALSE(plain->_txtConditionValues.empty());
  // The cast succeeds just when the first condition label is of the scrolling type as well. The
  // check above guards the index.
  EXPECT_NE(dynamic_cast<VORN::UITextTMPMove*>(plain->_txtConditionValues[0].Get()), nullptr);
}

// The slot made alone gets its width from its own prefab, while a row in the tracker gets it from
// the list, so scrolling is checked again in that setting.
TEST_F(hud_quest, ALongTitleScrollsInTheRowTheTrackersListGivesIt) {
  Play({401});
  auto* tracker = MakeTracker();
  tracker->Setup(std::nullopt);
  Tick(3);
  VORN::UISlot_RunMainSubMainQuestDoing* row = nullptr;
  // The search may also find rows that are not showing, so just those active in the hierarchy
  // count. With a single open quest there is one to find.
  for (auto* slot : tracker->gameObject()->GetComponentsInChildren<VORN::UISlot_RunMainSubMainQuestDoing>())
    if (slot->gameObject()->activeInHierarchy()) row = slot;
  ASSERT_NE(row, nullptr) << "the list shows the quest's row";
  VORN::UITextTMPMove* title = row->_txtTitle.Get();
  ASSERT_NE(title, nullptr);
  engine::RectTransform* frame = title->rectTransform()->parentRect();
  ASSERT_NE(frame, nullptr);
  // Without this a frame of width 0 would make any title count as too wide, and the next check
  // would prove nothing.
  EXPECT_GT(frame->rect().width, 0.0f);
  EXPECT_GT(title->rectTransform()->rect().width, frame->rect().width);
  const float start = title->rectTransform()->anchoredPosition().x;
  Advance(2.0f);
  EXPECT_TRUE(title->IsMoving());
  EXPECT_LT(title->rectTransform()->anchoredPosition().x, start);
}

// Covers two ends of a completable quest: a completion index of 0, which gives the line for
// receiving the reward, and an index with no NPC behind it, which must not stop the slot from
// being built.
TEST_F(hud_quest, ACompletableQuestShowsTheRewardLineAndTheCompleteBackground) {
  // Replaces the fixture's quest rows, so 101 is a SUB quest here and 201 the MAIN one. The data
  // are initialised again below to take up the new rows.
  SeedTable(VORN::TableManager::questBasicTable(),
            R"([{"QUEST_INDEX":101,"QUEST_TYPE":"SUB","COMPLETE_INDEX":0},
                {"QUEST_INDEX":201,"QUEST_TYPE":"MAIN","COMPLETE_INDEX":777}])");
  dm->QuestDatas().InitializeQuestDatas();
  SetState(101, QState::QUEST_CAN_COMPLETE);
  SetState(201, QState::QUEST_CAN_COMPLETE);
  auto* reward = MakeSlot(101);
  EXPECT_TRUE(reward->_goCompleteBG->activeSelf());
  EXPECT_FALSE(reward->_goBaseBG->activeSelf());
  EXPECT_TRUE(reward->_goConditions[0]->activeSelf());
  EXPECT_FALSE(reward->_goConditions[1]->activeSelf());
  // The expected text is looked up by its key, so the test holds whatever the string table gives
  // for it.
  EXPECT_EQ(reward->_txtConditionValues[0]->text(), VORN::TableManager::GetLocalizeString("UI_QUEST_RECEIVE_REWARD", {}));
  EXPECT_EQ(reward->_imgIndicator->color(), engine::Color(engine::Color32(200, 30, 30, 255)));
  // An unknown completion NPC is logged and leaves the line.
  auto* missing = MakeSlot(201);
  // The fixture's list of logged errors is printed on failure, to show what was logged instead.
  EXPECT_THAT(errors, ::testing::Contains(::testing::HasSubstr("Not find npcBasicTable = 777"))) << ::testing::PrintToString(errors);
  EXPECT_EQ(missing->_imgIndicator->color(), engine::Color(engine::Color32(255, 200, 120, 255)));
}

}  // namespace
}  // namespace hudtest
