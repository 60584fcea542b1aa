// The mission board as the field menu opens it, on the offers and playing
// missions the game server pushed: the cities it unlocks, its counters and
// list by period and city, accept, give-up and the paid re-draw against the
// server's answers, and the completion popup that turns the drawn reward over.
#include <string>
#include <vector>

#include "messages/c2s/Mission_records.h"
#include "messages/c2s/Quest_records.h"
#include "messages/common/MissionRecords_records.h"
#include "messages/common/QuestRecords_records.h"
#include "shell/EventManager.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/screens/mission/MissionWindows.h"
#include "ui/screens/quest/UIEntry_QuestInfo.h"
#include "world/manager/WorldManager.h"

namespace screentest {
namespace {

namespace C2S = VORN::NetPacket::C2S;
namespace NP = VORN::NetPacket;
using Recv = C2S::eNetRecvPID;
using Send = C2S::eNetSendPID;
using QuestState = VORN::cQuestData::E_QUEST_STATE;
using VORN::UIPanel_MissionMain;
using VORN::UIPopup_MissionComplete;
using VORN::UISlot_MissionListItem;
using Result = VORN::eNetResultType;

// Every test starts from the same pushed state: daily offers 301 to 304, weekly 311, monthly 321,
// one daily mission already cleared, and 305 and 306 taken. The counters expected in the tests are
// worked out from these numbers, so a change to a push here shifts expectations in several of
// them.
class screens_mission : public ScreenBed {
 protected:
  std::string Pack() const override { return "mission"; }
  void SetUp() override {
    ScreenBed::SetUp();
    VORN::TableManager::SetMainMapIndexList();
    world = engine::GameObject::Create("WorldMain")->AddComponent<VORN::WorldManager>();
    Atlas("UIAtlas_Icon_Item", {"SPR_Item_5004"});
    // The last argument is how many values each string takes. An echoed string reads as its key
    // with the values in brackets, such as UI_MISSION_ACCEPT_MAX[1], or
    // UI_MISSION_COMPLETE_MAX[1|4] for two, so the tests check the values handed to the text and
    // not a translation.
    EchoStrings({"UI_MISSION_ACCEPT_MAX", "UI_MISSION_BUTTON_REFRESH", "UI_POPUP_REFRESH_COUNT"}, 1);
    EchoStrings({"UI_MISSION_COMPLETE_MAX", "UI_MISSION_TAP_CITY_NAME"}, 2);
    EchoStrings({"UI_MISSION_RESET_DAILY", "UI_MISSION_RESET_WEEKLY"}, 1);
    // The clock and the offset decide the reset hour on the board: the pushed reset at 04:00 UTC
    // plus 120 minutes reads as 6. The reset lies 27 hours ahead of this clock.
    clocks.SetUtc(runtime::DateTime::ParseExact("2026-12-31 01:00:00"));
    clocks.SetLocalOffset(std::chrono::minutes(120));
    net();
    dm->InitializeData();
    // Renewals after the test's clock: the board shows what was pushed.
    C2S::sNetRecv_NtfyMissionInfoT offer;
    // The three periods share one reset time and differ in the two counts: re-draws already used,
    // then missions already cleared.
    const auto info = [](int32_t refreshes, int32_t clears) {
      auto i = std::make_shared<NP::sNetMissionInfoT>();
      i->ResetTime = runtime::DateTime::ParseExact("2027-01-01 04:00:00").ToUnixSeconds();
      i->RefreshCnt = refreshes;
      i->ClearCnt = clears;
      return i;
    };
    // The single cleared daily mission is the 1 in UI_MISSION_COMPLETE_MAX[1|4], and it also
    // lowers how many can still be accepted: 4 - 1 cleared - 2 taken = 1.
    offer.DailyInfo = info(0, 1);
    // 301 to 303 belong to the first city and 304 to the second, so one daily list feeds both city
    // tabs.
    offer.DailyRandomList = std::vector<int64_t>{301, 302, 303, 304};
    offer.WeeklyInfo = info(0, 0);
    offer.WeeklyRandomList = std::vector<int64_t>{311};
    offer.MonthlyInfo = info(0, 0);
    offer.MonthlyRandomList = std::vector<int64_t>{321};
    net().Push(uint16_t(Recv::NtfyMissionInfo), offer);
    C2S::sNetRecv_NtfyQuestPlayListT playing;
    // IsComplete means the goal is met, not that the reward was claimed: 305 shows as ready to
    // hand in and reaches QUEST_COMPLETE after a reward answer, while 306 is still in progress.
    for (const auto& [quest, done] : {std::pair{305, true}, std::pair{306, false}}) {
      auto p = std::make_shared<NP::sNetQuestPlayInfoT>();
      p->QuestIdx = quest;
      p->IsComplete = done;
      p->PlayData = std::vector<int32_t>{done ? 5 : 1};
      playing.QuestPlayList.push_back(p);
    }
    net().Push(uint16_t(Recv::NtfyQuestPlayList), playing);
    // The player stands in the second city.
    dm->curMapIndexEvent().SetValue(20);
  }
  // The chosen mission and the stop on effect popups are statics that outlive the fixture. Left as
  // they are, one test's choice or a raised stop would carry over into the next test.
  void TearDown() override {
    UIPanel_MissionMain::SelectedQuestData.reset();
    VORN::UIManager::SetIsStopedUIEffectEvent(false);
    ScreenBed::TearDown();
  }

  VORN::cQuestDatas& Book() { return dm->QuestDatas(); }
  VORN::WorldManager* world = nullptr;
  // As the field menu and the hot key open it: by class name.
  UIPanel_MissionMain* OpenBoard() {
    VORN::UIManager::OpenWindow(
        VORN::UIManager::ResolveWindowType("UIPanel_MissionMain", Arvelin::UIPanel::StaticType()), std::nullopt);
    // The window is fetched after three frames, so the tests see the board once its opening steps
    // have run. The result can be null, which is why each test asserts it first.
    Tick(3);
    return VORN::UIManager::GetWindow<UIPanel_MissionMain>();
  }
  // The scroll's view list can also hold cells that are hidden or carry no mission; these are
  // skipped, as is a cell of another type. The order of the view list is kept, so comparisons on
  // Rows check the sorting too.
  static std::vector<UISlot_MissionListItem*> Cells(UIPanel_MissionMain& board) {
    std::vector<UISlot_MissionListItem*> out;
    for (const auto& cell : board._LoopScroll->ViewItemList())
      if (auto* item = dynamic_cast<UISlot_MissionListItem*>(cell.Get()); item && Shown(item) && item->Data())
        out.push_back(item);
    return out;
  }
  // Each cell as "title place marks": c ready to hand in, d in progress, * selected.
  static std::vector<std::string> Rows(UIPanel_MissionMain& board) {
    std::vector<std::string> out;
    // The space before the marks is added even when none follow, so a plain offer ends in a space:
    // "Q302 MAP_10 ". A mission that is ready and selected reads "Q305 MAP_10 c*".
    for (auto* cell : Cells(board))
      out.push_back(Text(cell->_txtMain.Get()) + " " + Text(cell->_txtSub.Get()) + " " +
                    (Shown(cell->_goCheck.Get()) ? "c" : "") + (Shown(cell->_goDoing.Get()) ? "d" : "") +
                    (Shown(cell->_selected.Get()) ? "*" : ""));
    return out;
  }
  // Searches the shown cells alone, so a mission of another city or period gives nullptr even
  // though the book knows it.
  static UISlot_MissionListItem* CellOf(UIPanel_MissionMain& board, int64_t quest) {
    for (auto* cell : Cells(board))
      if (cell->Data()->Index() == quest) return cell;
    return nullptr;
  }
  // Which of accept, cancel and hand-in show; "A-" marks a disabled accept look.
  static std::string Buttons(UIPanel_MissionMain& board) {
    // The letters come in a fixed order and hidden buttons add nothing, so a result of "R" also
    // proves that accept and cancel are hidden.
    std::string out;
    if (Shown(board._btnQuestAccept.Get())) out += board._btnQuestAccept->IsDisabledState() ? "A-" : "A";
    if (Shown(board._btnQuestCancel.Get())) out += "C";
    if (Shown(board._btnQuestReward.Get())) out += "R";
    return out;
  }
  // A hidden tab becomes "-" and keeps its place, so the index in the result is the tab's index.
  // "UI_MISSION_TAP_CITY_NAME[Ardin|02] !" reads as the city's name, its two taken missions 305
  // and 306, and a lit red dot.
  static std::vector<std::string> CityTitles(UIPanel_MissionMain& board) {
    std::vector<std::string> out;
    for (const auto& city : board._tglCityTabs)
      out.push_back(Shown(city.Get()) ? Text(city->_title.Get()) + (Shown(city->_redDots.Get()) ? " !" : "") : "-");
    return out;
  }
  // The common dialogs take their taps straight, as in the bed's other screens.
  static void Confirm(engine::Component* button) {
    // The gap passes first, then the press goes to the button's own game object instead of through
    // Click. The three frames afterwards let the dialog act on the answer before the caller checks
    // anything.
    Advance(kClickGap);
    engine::UITestDriver::Press(button->gameObject());
    Tick(3);
  }
  // Plays the server's side of an accept. The tests first take the sent request with Expect and
  // then answer it here; the two frames let the board redraw from the new state.
  void AnswerAccept(int64_t quest, Result result) {
    C2S::sNetRecv_QuestAcceptT reply;
    reply.Result = result;
    reply.QuestIdx = quest;
    net().Reply(uint16_t(Recv::QuestAccept), reply);
    Tick(2);
  }
};

// The steps build on one another: the second city as opened, then the first city, then the weekly
// tab. Each tap starts from the selection the previous one left, so the order matters.
TEST_F(screens_mission, TheBoardOpensOnThePlayersUnlockedCityWithThePeriodsCountersAndList) {
  UIPanel_MissionMain* board = OpenBoard();
  ASSERT_NE(board, nullptr) << "the menu's open by class name reaches the board";
  ASSERT_TRUE(IsOpen<UIPanel_MissionMain>());
  // The third city waits for a quest not cleared: it and every later city stay hidden.
  EXPECT_EQ(CityTitles(*board), (std::vector<std::string>{"UI_MISSION_TAP_CITY_NAME[Ardin|02] !",
                                                          "UI_MISSION_TAP_CITY_NAME[CITY_2|00]", "-", "-"}));
  // City numbers count from 1 and tabs from 0, so city 2 is the tab at index 1.
  EXPECT_EQ(board->CurMapIndex(), 2);
  EXPECT_TRUE(board->_tglCityTabs[1]->isOn());
  EXPECT_EQ(Text(board->_txtReflashNotice.Get()), "UI_MISSION_RESET_DAILY[6]") << "04:00 UTC is 06 here";
  // The main tabs are indexed by period: 0 daily, 1 weekly, 2 monthly. 305 lights the daily dot,
  // and nothing weekly is ready.
  EXPECT_TRUE(Shown(board->_goMainRedDots[0].Get())) << "a daily mission is ready to hand in";
  EXPECT_FALSE(Shown(board->_goMainRedDots[1].Get()));
  // The last unlocked city's maxima stand: 4 daily, less 1 done and 2 taken.
  EXPECT_EQ(Text(board->_txtAcceptCount.Get()), "UI_MISSION_ACCEPT_MAX[1]");
  EXPECT_EQ(Text(board->_txtCompleteCount.Get()), "UI_MISSION_COMPLETE_MAX[1|4]");
  // No re-draw was used in the pushed info, so the 2 shown here is the whole daily allowance. The
  // price of 10 belongs to the first of them.
  EXPECT_EQ(Text(board->_txtReflash.Get()), "UI_MISSION_BUTTON_REFRESH[2]");
  EXPECT_FALSE(board->_btnReflash->IsDisabledState());
  EXPECT_EQ(Text(board->_ReflashCost->_text.Get()), "10");
  // The city's one offer is selected without a tap, which is why accept and the details are
  // already there when the board opens.
  EXPECT_EQ(Rows(*board), (std::vector<std::string>{"Q304 MAP_20 *"}));
  EXPECT_EQ(Buttons(*board), "A");
  EXPECT_TRUE(Shown(board->_Area_Info.Get()));

  // The first city: ready first, then offers, then in progress, each hardest first.
  ASSERT_TRUE(Click(board->_tglCityTabs[0].Get()));
  EXPECT_EQ(board->CurMapIndex(), 1);
  // Changing the city selects its first row, here 305, and so brings up the hand-in button. 303
  // starts at a character and not on a map, so it shows the no-position text where the others name
  // their map.
  EXPECT_EQ(Rows(*board), (std::vector<std::string>{"Q305 MAP_10 c*", "Q303 UI_MISSION_INFO_NOT_POSITION ",
                                                    "Q302 MAP_10 ", "Q301 MAP_10 ", "Q306 MAP_10 d"}));
  EXPECT_EQ(Buttons(*board), "R");
  // Selecting another row moves the mark and changes the button, but leaves the order of the rows
  // alone.
  ASSERT_TRUE(Click(CellOf(*board, 306)));
  EXPECT_EQ(Rows(*board).back(), "Q306 MAP_10 d*");
  EXPECT_EQ(Rows(*board).front(), "Q305 MAP_10 c");
  EXPECT_EQ(Buttons(*board), "C");

  // The weekly tab: its own counts and reset hour.
  ASSERT_TRUE(Click(board->_tglMain[1].Get()));
  EXPECT_EQ(board->MainTab(), VORN::ePeriodType::WEEKLY);
  EXPECT_EQ(Text(board->_txtReflashNotice.Get()), "UI_MISSION_RESET_WEEKLY[6]");
  // Nothing weekly is cleared or taken, so the full weekly maximum shows: 2 - 0 - 0 = 2.
  EXPECT_EQ(Text(board->_txtAcceptCount.Get()), "UI_MISSION_ACCEPT_MAX[2]");
  EXPECT_EQ(Rows(*board), (std::vector<std::string>{"Q311 MAP_10 *"}));
  EXPECT_EQ(Text(board->_tglCityTabs[0]->_title.Get()), "UI_MISSION_TAP_CITY_NAME[Ardin|00]") << "no weekly mission taken";
  // A city without weekly missions keeps the first city's mission chosen,
  // with its details and its button.
  ASSERT_TRUE(Click(board->_tglCityTabs[1].Get()));
  EXPECT_EQ(board->CurMapIndex(), 2);
  EXPECT_TRUE(Rows(*board).empty());
  EXPECT_EQ(Buttons(*board), "A");
  EXPECT_TRUE(Shown(board->_Area_Info.Get()));
  // The selection lives in a static of the panel and not in the cells, so it can outlast the empty
  // list and still drive the details and the accept button.
  ASSERT_NE(UIPanel_MissionMain::SelectedQuestData, nullptr);
  EXPECT_EQ(UIPanel_MissionMain::SelectedQuestData->Index(), 311);
  // Opening the board and moving through cities, periods and rows works on the pushed data alone;
  // none of it may send a request.
  net().ExpectNothingMore();
}

// Compares a mission on a city map with one on a field map. The list row names just the map in
// both cases; the level range is added in the details text alone.
TEST_F(screens_mission, TheDetailsAddAFieldMissionsMonsterLevelsToItsPlace) {
  UIPanel_MissionMain* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  ASSERT_EQ(Rows(*board), (std::vector<std::string>{"Q304 MAP_20 *"}));
  EXPECT_EQ(Text(board->_Area_Info->_Info_strQuestSubName.Get()), "MAP_20") << "a city map has no level range";
  // The monthly mission hunts on a field map: its sector's monsters, less the field boss.
  ASSERT_TRUE(Click(board->_tglMain[2].Get()));
  ASSERT_EQ(Rows(*board), (std::vector<std::string>{"Q321 MAP_60 *"}));
  // The range runs from the lowest to the highest level among the monsters counted, here 10 to 14.
  // If the field boss were included, its level could widen the range.
  EXPECT_EQ(Text(board->_Area_Info->_Info_strQuestSubName.Get()), "MAP_60 Lv.10 ~ Lv.14");
}

// One run through the states of mission 301: refused, accepted, given up and offered again. The
// daily limit is tested in the middle because accepting 301 is what uses up the last free place.
TEST_F(screens_mission, AcceptAndGiveUpFollowTheServersAnswers) {
  UIPanel_MissionMain* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(Click(board->_tglCityTabs[0].Get()));
  ASSERT_TRUE(Click(CellOf(*board, 301)));
  ASSERT_EQ(Buttons(*board), "A");

  // Refused: the message shows, the offer stays and the held effect popups
  // go on.
  VORN::UIManager::SetIsStopedUIEffectEvent(true);
  ASSERT_TRUE(Click(board->_btnQuestAccept.Get()));
  auto accept = net().Expect<C2S::sNetSend_QuestAcceptT>(uint16_t(Send::QuestAccept));
  ASSERT_NE(accept, nullptr);
  EXPECT_EQ(accept->QuestIdx, 301);
  // An accept made on the board names no pawn, so the spawn index goes out as 0.
  EXPECT_EQ(accept->SpawnIdx, 0);
  AnswerAccept(301, Result::FAIL);
  EXPECT_EQ(Strip(), "ERRMSG_FAIL");
  // The state must not move on the tap alone. It changes when the server agrees, so a refusal has
  // nothing to undo.
  EXPECT_EQ(Book().GetQuestData(301)->State(), QuestState::QUEST_CAN_ACCEPT);
  // The test raised this stop itself before the tap, so finding it lowered proves that the refusal
  // path releases it.
  EXPECT_FALSE(VORN::UIManager::IsStopedUIEffectEvent());

  // The same button is tapped again without choosing the mission anew: a refusal leaves both the
  // selection and the button usable.
  ASSERT_TRUE(Click(board->_btnQuestAccept.Get()));
  ASSERT_NE(net().Expect<C2S::sNetSend_QuestAcceptT>(uint16_t(Send::QuestAccept)), nullptr);
  AnswerAccept(301, Result::SUCCESS);
  EXPECT_EQ(Book().GetQuestData(301)->State(), QuestState::QUEST_DOING);
  // Equal difficulties keep the order they were taken in.
  EXPECT_EQ(Rows(*board), (std::vector<std::string>{"Q305 MAP_10 c*", "Q303 UI_MISSION_INFO_NOT_POSITION ",
                                                    "Q302 MAP_10 ", "Q306 MAP_10 d", "Q301 MAP_10 d"}));
  // The count in the title rises from 02 to 03 as 301 joins 305 and 306.
  EXPECT_EQ(CityTitles(*board)[0], "UI_MISSION_TAP_CITY_NAME[Ardin|03] !");
  // Four daily, one done and three taken: the offers keep a disabled look and refuse a tap.
  EXPECT_EQ(Text(board->_txtAcceptCount.Get()), "UI_MISSION_ACCEPT_MAX[0]");
  ASSERT_TRUE(Click(CellOf(*board, 302)));
  // The disabled state is a look and does not block input: the tap below still lands, and the
  // panel answers with a message in place of a request. The first pass of the loop further down
  // confirms that nothing was sent.
  EXPECT_EQ(Buttons(*board), "A-");
  ASSERT_TRUE(Click(board->_btnQuestAccept.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_MISSION_LIST_MAX");

  // Giving 301 up puts it back among the city's offers (the question's
  // cancel keeps it).
  ASSERT_TRUE(Click(CellOf(*board, 301)));
  ASSERT_EQ(Buttons(*board), "C");
  // Answer 0 is the dialog's cancel and answer 2 its confirmation. Cancel goes first so that the
  // check for silence runs while no request is waiting; the second pass leaves its request to be
  // taken after the loop.
  for (const size_t answer : {size_t{0}, size_t{2}}) {
    ASSERT_TRUE(Click(board->_btnQuestCancel.Get()));
    Tick(3);
    ASSERT_NE(Dialog(), nullptr);
    Confirm(Dialog()->_btnAnswers[answer].Get());
    if (answer == 0) net().ExpectNothingMore();
  }
  const auto cancel = net().Expect<C2S::sNetSend_QuestCancelT>(uint16_t(Send::QuestCancel));
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->QuestIdx, 301);
  C2S::sNetRecv_QuestCancelT cancelled;
  cancelled.QuestIdx = 301;
  net().Reply(uint16_t(Recv::QuestCancel), cancelled);
  Tick(2);
  // The mission returns to the offers on the server's answer, without a new offer list being
  // pushed.
  EXPECT_EQ(Book().GetQuestData(301)->State(), QuestState::QUEST_CAN_ACCEPT);
  EXPECT_EQ(Rows(*board), (std::vector<std::string>{"Q305 MAP_10 c*", "Q303 UI_MISSION_INFO_NOT_POSITION ",
                                                    "Q302 MAP_10 ", "Q301 MAP_10 ", "Q306 MAP_10 d"}));
  // The place is free again: 4 - 1 cleared - 2 taken = 1.
  EXPECT_EQ(Text(board->_txtAcceptCount.Get()), "UI_MISSION_ACCEPT_MAX[1]");

  // A mission that starts at a character: the board closes and the walk starts.
  ASSERT_TRUE(Click(CellOf(*board, 303)));
  ASSERT_TRUE(Click(board->_btnQuestAccept.Get()));
  // Unlike 301, this accept tap sends no request. The mission is remembered as the current one in
  // the book, and the final check confirms that the server heard nothing.
  EXPECT_FALSE(IsOpen<UIPanel_MissionMain>());
  EXPECT_EQ(Book().CurSelectedQuestIndex(), 303);
  net().ExpectNothingMore();
}

TEST_F(screens_mission, APaidRedrawReplacesTheCitysOffersUntilNoneAreLeft) {
  UIPanel_MissionMain* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(Click(board->_tglCityTabs[0].Get()));
  // Runs one whole paid re-draw: tap, price popup, confirmation, request and answer. It returns
  // either the step that failed or the request as "period:city", so one comparison shows how far
  // it came. "3:1" is the daily period's value 3 and city 1.
  const auto redraw = [&](Result result, std::vector<int64_t> offers) {
    if (!Click(board->_btnReflash.Get())) return std::string("no tap");
    Tick(3);
    auto* cost = VORN::UIManager::GetWindow<VORN::UIPopup_Common_Cost>();
    if (!cost || !cost->IsShow()) return std::string("no price");
    Confirm(cost->BtnEnter());
    const auto sent = net().Expect<C2S::sNetSend_MissionRefreshT>(uint16_t(Send::MissionRefresh));
    if (!sent) return std::string("not sent");
    C2S::sNetRecv_MissionRefreshT reply;
    reply.Result = result;
    reply.PeriodType = VORN::eNetQuestPeriodType::DAILY;
    reply.RandomList = std::move(offers);
    net().Reply(uint16_t(Recv::MissionRefresh), reply);
    Tick(2);
    return std::to_string(int(sent->PeriodType)) + ":" + std::to_string(sent->TerrainIdx);
  };
  // The price popup's cancel re-draws nothing.
  ASSERT_TRUE(Click(board->_btnReflash.Get()));
  Tick(3);
  auto* asked = VORN::UIManager::GetWindow<VORN::UIPopup_Common_Cost>();
  ASSERT_TRUE(asked && asked->IsShow());
  Confirm(asked->_btnCancel.Get());
  EXPECT_FALSE(asked->IsShow());
  net().ExpectNothingMore();

  EXPECT_EQ(redraw(Result::SUCCESS, {302}), "3:1");
  // The answer's list replaces the city's open offers, so 301 and 303 go. The taken missions 305
  // and 306 are no offers and stay.
  EXPECT_EQ(Rows(*board), (std::vector<std::string>{"Q305 MAP_10 c*", "Q302 MAP_10 ", "Q306 MAP_10 d"}));
  // One of the two re-draws is spent, and the next one costs 20 in place of 10.
  EXPECT_EQ(Text(board->_txtReflash.Get()), "UI_MISSION_BUTTON_REFRESH[1]");
  EXPECT_EQ(Text(board->_ReflashCost->_text.Get()), "20") << "the second re-draw's price";

  // The refused answer carries a list on purpose: 301 must not reach the board, and the remaining
  // count must not drop.
  EXPECT_EQ(redraw(Result::FAIL, {301}), "3:1");
  EXPECT_EQ(Strip(), "ERRMSG_FAIL");
  EXPECT_EQ(Rows(*board).size(), 3u) << "a refused re-draw keeps the offers";
  EXPECT_EQ(Text(board->_txtReflash.Get()), "UI_MISSION_BUTTON_REFRESH[1]");

  EXPECT_EQ(redraw(Result::SUCCESS, {301, 303}), "3:1");
  EXPECT_EQ(Text(board->_txtReflash.Get()), "UI_MISSION_BUTTON_REFRESH[0]");
  EXPECT_TRUE(board->_btnReflash->IsDisabledState());
  // The button looks disabled but still takes the tap, and the limit's message comes before any
  // price is asked.
  ASSERT_TRUE(Click(board->_btnReflash.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_MISSION_REFRESH_MAX_FAIL");
  auto* cost = VORN::UIManager::GetWindow<VORN::UIPopup_Common_Cost>();
  // The popup from the earlier re-draws may still exist while hidden, so either no window or one
  // that is not showing counts as not asked.
  EXPECT_TRUE(!cost || !cost->IsShow());
  net().ExpectNothingMore();
}

// Between request and answer the board's current city changes. Applying the answer to the city on
// show would overwrite the second city's offer and leave the first one stale.
TEST_F(screens_mission, ARedrawAnsweredAfterTheCityChangedRenewsTheCityItWasAskedFor) {
  UIPanel_MissionMain* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(Click(board->_tglCityTabs[0].Get()));
  ASSERT_TRUE(Click(board->_btnReflash.Get()));
  Tick(3);
  auto* cost = VORN::UIManager::GetWindow<VORN::UIPopup_Common_Cost>();
  ASSERT_TRUE(cost && cost->IsShow());
  Confirm(cost->BtnEnter());
  const auto sent = net().Expect<C2S::sNetSend_MissionRefreshT>(uint16_t(Send::MissionRefresh));
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->TerrainIdx, 1);
  // The player goes to the second city while the answer is on its way.
  ASSERT_TRUE(Click(board->_tglCityTabs[1].Get()));
  // The answer is filled with a period and a list but no city, so the client has to tie it to the
  // city of its own request. Result keeps its default, which is handled as success.
  C2S::sNetRecv_MissionRefreshT reply;
  reply.PeriodType = VORN::eNetQuestPeriodType::DAILY;
  reply.RandomList = std::vector<int64_t>{302};
  net().Reply(uint16_t(Recv::MissionRefresh), reply);
  Tick(2);
  EXPECT_EQ(Rows(*board), (std::vector<std::string>{"Q304 MAP_20 *"})) << "the second city keeps its offer";
  ASSERT_TRUE(Click(board->_tglCityTabs[0].Get()));
  // Back in the first city the new list is in place: 302 is the one offer left beside the two
  // taken missions.
  EXPECT_EQ(Rows(*board), (std::vector<std::string>{"Q305 MAP_10 c*", "Q302 MAP_10 ", "Q306 MAP_10 d"}));
  net().ExpectNothingMore();
}

// Follows one hand-in from the board to the popup closing by itself. The tapped card matters
// throughout: the drawn reward has to appear on card 1, the one tapped, and not on the first card.
TEST_F(screens_mission, TheCompletionPopupTurnsTheDrawnRewardOverOnTheTappedCardAndCloses) {
  UIPanel_MissionMain* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(Click(board->_tglCityTabs[0].Get()));
  ASSERT_EQ(Buttons(*board), "R");
  ASSERT_TRUE(Click(board->_btnQuestReward.Get()));
  auto* popup = VORN::UIManager::GetWindow<UIPopup_MissionComplete>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(IsOpen<UIPopup_MissionComplete>());
  EXPECT_EQ(popup->_title->StringKey(), "Q305");
  EXPECT_EQ(Text(popup->_familyExp.Get()), "1,500");
  EXPECT_EQ(Text(popup->_exp.Get()), "250");
  EXPECT_EQ(Text(popup->_vis.Get()), "0") << "the first fixed reward is no currency";
  // No close button is offered until the server has answered; it appears together with the
  // revealed reward.
  EXPECT_FALSE(Shown(popup->_btnClose.Get()));
  // Three candidates for four cards: the last icon hides (a count of 1 shows none).
  std::vector<std::string> icons;
  // A hidden icon gives "-", while a shown icon without a number gives an empty string, so the two
  // cases stay apart in the comparison.
  for (const auto& icon : popup->_RewardItems) icons.push_back(Shown(icon.Get()) ? Text(icon->_txtValue.Get()) : "-");
  EXPECT_EQ(icons, (std::vector<std::string>{"3", "", "7", "-"}));
  EXPECT_FALSE(popup->_btnRewardItems[1]->interactable()) << "the cards wait for the opening";
  // The opening takes time before the cards can be tapped, and 0.6 seconds is enough to pass it.
  Advance(0.6f);
  Tick();
  ASSERT_TRUE(popup->_btnRewardItems[1]->interactable());

  ASSERT_TRUE(Click(popup->_btnRewardItems[1].Get()));
  ASSERT_TRUE(Click(popup->_btnRewardItems[2].Get())) << "a second tap reaches the card";
  // Both taps landed, yet one claim is taken here and the check below finds no second, so the
  // first tap locks in the card.
  const auto claim = net().Expect<C2S::sNetSend_QuestRewardT>(uint16_t(Send::QuestReward));
  ASSERT_NE(claim, nullptr);
  EXPECT_EQ(claim->QuestIdx, 305);
  EXPECT_EQ(claim->ChoiceReward, 0);
  EXPECT_EQ(claim->SpawnIdx, 0);
  net().ExpectNothingMore();

  C2S::sNetRecv_QuestRewardT reply;
  reply.QuestIdx = 305;
  reply.RandomRewardInfo = std::make_unique<NP::sNetItemIdxCntT>();
  reply.RandomRewardInfo->ItemIdx = 5004;
  reply.RandomRewardInfo->ItemCnt = 9;
  net().Reply(uint16_t(Recv::QuestReward), reply);
  Tick(4);
  // The drawn reward overwrites the candidate that lay on the card: its text was empty before and
  // now shows the 9 from the answer.
  EXPECT_EQ(Text(popup->_RewardItems[1]->_txtValue.Get()), "9");
  EXPECT_FALSE(Shown(popup->_btnRewardItems[1].Get())) << "the tapped card turned over";
  EXPECT_TRUE(Shown(popup->_btnRewardItems[2].Get()));
  EXPECT_TRUE(Shown(popup->_btnClose.Get()));
  EXPECT_EQ(Book().GetQuestData(305)->State(), QuestState::QUEST_COMPLETE);
  // The argument 3 is the daily period. One clear was pushed at the start and this hand-in adds
  // the second.
  EXPECT_EQ(Book().GetCompleteMissionCount(3), 2);
  // The two waits bracket the two-second timer: after 1.5 seconds the popup must still be open,
  // and after 2.1 in all it must be gone.
  Advance(1.5f);
  EXPECT_TRUE(IsOpen<UIPopup_MissionComplete>());
  Advance(0.6f);
  EXPECT_FALSE(IsOpen<UIPopup_MissionComplete>()) << "closed two seconds after the reveal";
}

// Uses the same mission twice: the refusal must leave 305 ready to hand in, or the second half
// could not open the popup again.
TEST_F(screens_mission, ARefusedHandInClosesThePopupAndAClosedPopupLeavesNoTimer) {
  UIPanel_MissionMain* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(Click(board->_tglCityTabs[0].Get()));
  ASSERT_TRUE(Click(board->_btnQuestReward.Get()));
  auto* popup = VORN::UIManager::GetWindow<UIPopup_MissionComplete>();
  ASSERT_NE(popup, nullptr);
  Advance(0.6f);
  ASSERT_TRUE(Click(popup->_btnRewardItems[0].Get()));
  ASSERT_NE(net().Expect<C2S::sNetSend_QuestRewardT>(uint16_t(Send::QuestReward)), nullptr);
  C2S::sNetRecv_QuestRewardT refused;
  refused.Result = Result::FAIL;
  refused.QuestIdx = 305;
  net().Reply(uint16_t(Recv::QuestReward), refused);
  Tick(2);
  EXPECT_FALSE(IsOpen<UIPopup_MissionComplete>());
  EXPECT_EQ(Strip(), "ERRMSG_FAIL");
  // A refused claim costs the player nothing: the mission can still be handed in, and the board
  // still offers the button for it.
  EXPECT_EQ(Book().GetQuestData(305)->State(), QuestState::QUEST_CAN_COMPLETE);

  // Handed in without a drawn reward and closed by hand: reopened, it stays open past the old timer.
  ASSERT_TRUE(Click(board->_btnQuestReward.Get()));
  ASSERT_TRUE(IsOpen<UIPopup_MissionComplete>());
  Advance(0.6f);
  // The pointer from the first opening is used again, since reopening shows the same popup object.
  // That reuse is what could let an old timer close a newer showing.
  ASSERT_TRUE(Click(popup->_btnRewardItems[0].Get()));
  ASSERT_NE(net().Expect<C2S::sNetSend_QuestRewardT>(uint16_t(Send::QuestReward)), nullptr);
  C2S::sNetRecv_QuestRewardT plain;
  plain.QuestIdx = 305;
  net().Reply(uint16_t(Recv::QuestReward), plain);
  Tick(2);
  EXPECT_TRUE(Shown(popup->_btnRewardItems[0].Get())) << "no drawn reward: the card stays";
  ASSERT_TRUE(Click(popup->_btnClose.Get()));
  EXPECT_FALSE(IsOpen<UIPopup_MissionComplete>());
  // Opened directly with 306, which the board would not offer for hand-in; the popup shows
  // whatever mission it is given.
  VORN::UIManager::OpenWindow<UIPopup_MissionComplete>(
      engine::AnyList{engine::Any(Book().GetQuestData(306)), engine::Any(int32_t{0})});
  Tick(2);
  // 2,500 in place of the earlier 0 shows that the popup was filled anew from 306 and kept nothing
  // of 305.
  EXPECT_EQ(Text(popup->_vis.Get()), "2,500");
  // Longer than the two-second timer, so a leftover one would have closed the popup by now.
  Advance(2.5f);
  EXPECT_TRUE(IsOpen<UIPopup_MissionComplete>()) << "the closed popup's timer went with it";
}

}  // namespace
}  // namespace screentest
