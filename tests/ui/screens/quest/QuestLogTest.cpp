// The quest log over a quest book the game server filled with its quest
// pushes: the city it opens on and where its arrows lead, the groups, the
// first selection and the progress, the details of the selected quest, and
// the accept button's two roads (the quest board at once for a quest with
// no character, the walk to the character after the log closed otherwise).
#include <string>
#include <vector>

#include "messages/c2s/Quest_records.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/models/cQuestDatas.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/screens/quest/QuestLogRules.h"
#include "ui/screens/quest/UIEntry_QuestInfo.h"
#include "ui/screens/quest/UIPanel_QuestMain.h"
#include "ui/screens/quest/UIPopup_QuestTalkHistory.h"
#include "world/manager/WorldManager.h"

namespace screentest {
namespace {

namespace C2S = VORN::NetPacket::C2S;
namespace qlog = VORN::quest_log;
using Recv = C2S::eNetRecvPID;
using Send = C2S::eNetSendPID;
using VORN::UIPanel_QuestMain;
using QuestState = VORN::cQuestData::E_QUEST_STATE;

// The percentage is the cleared count over the total, rounded to two decimals with trailing zeros
// dropped: 2 of 3 gives 66.67%, while 1 of 2 gives 50% and not 50.00%. A total of 0 has to come
// out as 0%, because a city without main quests puts exactly that pair on the screen.
TEST(screens_quest_log_rules, ProgressShowsUpToTwoDecimalsAndNothingOfNothingAsZero) {
  const std::tuple<int32_t, int32_t, const char*> cases[] = {
      {0, 3, "0 / 3 (0%)"}, {1, 2, "1 / 2 (50%)"}, {1, 3, "1 / 3 (33.33%)"}, {2, 3, "2 / 3 (66.67%)"},
      {3, 3, "3 / 3 (100%)"}, {0, 0, "0 / 0 (0%)"}};
  for (const auto& [cleared, total, text] : cases) EXPECT_EQ(qlog::ProgressText(cleared, total), text);
}

TEST(screens_quest_log_rules, TheCityWalkSkipsCitiesWithoutMainQuestsAndStopsAtALock) {
  using S = qlog::CityState;
  using W = qlog::WalkStop;
  // City numbers start at 1, while the walk takes and returns positions in this list, which start
  // at 0. City 4 therefore stands at position 3, and a position of -1 means no city.
  const std::vector<int64_t> cities = {1, 2, 3, 4};
  struct Case {
    const char* what;
    std::vector<S> states;  // of cities 1..4
    int32_t from;
    bool forward;
    W stop;
    int32_t to;
  };
  // In the fourth case the walk leaves position 0, passes cities 2 and 3 for want of main quests
  // and ends on city 4, position 3. A lock is not passed in the same way: it ends the walk with no
  // position, even though cities 3 and 4 behind it are open.
  const Case cases[] = {
      {"next", {S::Open, S::Open, S::Open, S::Open}, 0, true, W::Found, 1},
      {"next wraps to the first", {S::Open, S::Open, S::Open, S::Open}, 3, true, W::Found, 0},
      {"previous wraps to the last", {S::Open, S::Open, S::Open, S::Open}, 0, false, W::Found, 3},
      {"cities without main quests are passed", {S::Open, S::NoMainQuest, S::NoMainQuest, S::Open}, 0, true, W::Found,
       3},
      {"a locked city stops the walk", {S::Open, S::Locked, S::Open, S::Open}, 0, true, W::Locked, -1},
      {"an unlisted city starts from the last going back", {S::Open, S::Open, S::Open, S::Open}, -1, false, W::Found,
       3},
      {"no city with main quests ends after one pass",
       {S::NoMainQuest, S::NoMainQuest, S::NoMainQuest, S::NoMainQuest}, 1, true, W::NothingFound, -1},
  };
  for (const auto& c : cases) {
    // Counting the questions bounds the walk: with four cities it may ask at most four times, so a
    // walk that kept circling through cities without main quests would fail here.
    int asked = 0;
    const auto walk = qlog::WalkCities(cities, c.from, c.forward, [&](int64_t city) {
      ++asked;
      return c.states[static_cast<size_t>(city - 1)];
    });
    EXPECT_EQ(walk.stop, c.stop) << c.what;
    EXPECT_EQ(walk.position, c.to) << c.what;
    EXPECT_LE(asked, 4) << c.what;
  }
  // An empty city list must end the walk before a city is asked about or a position is wrapped by
  // the list's size.
  EXPECT_EQ(qlog::WalkCities({}, 0, true, [](int64_t) { return S::Open; }).stop, W::NothingFound);
}

// Fixture for the log's window tests. Each test first fills the book through Book, then opens the
// log, since the city and the first selection are worked out from the book at opening.
class screens_quest_log : public ScreenBed {
 protected:
  std::string Pack() const override { return "questlog"; }
  void SetUp() override {
    ScreenBed::SetUp();
    VORN::TableManager::SetMainMapIndexList();
    world = engine::GameObject::Create("WorldMain")->AddComponent<VORN::WorldManager>();
    net();
    dm->InitializeData();
  }
  // The server's quest pushes: the quests being played and the last main
  // quest cleared.
  void Book(std::vector<int64_t> playing, int64_t lastMainCleared) {
    // One clear record stands for the whole main line up to that quest: with 1002 as the last one
    // cleared, the log counts 1001 as cleared too and shows 2 of 3. With 0 the list is still
    // pushed, but empty.
    C2S::sNetRecv_NtfyQuestClearListT clear;
    if (lastMainCleared > 0) {
      auto info = std::make_shared<VORN::NetPacket::sNetQuestClearInfoT>();
      info->QuestType = VORN::eNetQuestType::MAIN;
      info->ValueKey = 0;
      info->QuestIdx = lastMainCleared;
      info->ClearCnt = 1;
      clear.QuestClearList.push_back(info);
    }
    net().Push(uint16_t(Recv::NtfyQuestClearList), clear);
    C2S::sNetRecv_NtfyQuestPlayListT list;
    for (const int64_t quest : playing) {
      auto info = std::make_shared<VORN::NetPacket::sNetQuestPlayInfoT>();
      info->QuestIdx = quest;
      list.QuestPlayList.push_back(info);
    }
    // The play list goes out after the clear list, so the quests in play arrive at a book that
    // already knows how far the main line has come.
    net().Push(uint16_t(Recv::NtfyQuestPlayList), list);
  }
  UIPanel_QuestMain* OpenLog() {
    return Open<UIPanel_QuestMain>(std::nullopt, 4);
  }
  // The selection is a static of the panel, so it can be read without a window pointer. It is null
  // in a city without quests, which reads as "none" here.
  static std::string Selected() {
    return UIPanel_QuestMain::SelectedQuestData ? std::to_string(UIPanel_QuestMain::SelectedQuestData->Index()) : "none";
  }
  // The group titles and quest titles the list shows.
  static std::vector<std::string> Rows(UIPanel_QuestMain* log) {
    std::vector<std::string> out;
    // The rows are read from the arguments handed to the list, not from the item objects on the
    // screen. An entry that is empty or does not hold a quest group is left out of the result. A
    // group G_A with two quests reads "G_A: 1001 1002".
    for (const auto& row : log->_LoopScroll->ItemSetupArgList()) {
      qlog::QuestGroup group;
      if (row.empty() || !row[0].TryGet(group)) continue;
      std::string line = group.title + ":";
      for (const auto& q : group.quests) line += " " + std::to_string(q->Index());
      out.push_back(line);
    }
    return out;
  }

  VORN::WorldManager* world = nullptr;
};

// Both hints for the opening city fail here: 2001 is a side quest, so it names no main city, and
// map 999 belongs to none.
TEST_F(screens_quest_log, WithoutAPlayingMainQuestAndAMapOfNoRowTheLogShowsTheFirstCity) {
  Book({2001}, 1002);
  dm->curMapIndexEvent().SetValue(999);
  UIPanel_QuestMain* log = OpenLog();
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log->CurMapIndex(), 1);
  EXPECT_EQ(Text(log->_textCityName.Get()), "CITY_1");
  EXPECT_EQ(Rows(log), (std::vector<std::string>{"G_A: 1001 1002", "G_B: 1003"}));
  EXPECT_EQ(Text(log->_textQuestCount.Get()), "2 / 3 (66.67%)");
  // The slider runs on the quest counts themselves, 2 out of a maximum of 3, and not on a fraction
  // or the percentage in the text.
  EXPECT_FLOAT_EQ(log->_sliderRate->maxValue(), 3.0f);
  EXPECT_FLOAT_EQ(log->_sliderRate->value(), 2.0f);
  EXPECT_EQ(Selected(), "1003") << "the first quest to play";
  EXPECT_TRUE(Shown(log->_Area_Info.Get()));
  EXPECT_EQ(Text(log->_Area_Info->_Info_strQuestName.Get()), "Q1003");
  EXPECT_TRUE(Shown(log->_btnQuestAccept.Get()));
  EXPECT_FALSE(Shown(log->_btnQuestReward.Get()));
  // The list, the details, the city's arrows and its name each have their own place.
  const engine::Component* parts[] = {log->_LoopScroll.Get(), log->_Area_Info.Get(), log->_btnPrevCity.Get(),
                                      log->_btnNextCity.Get(), log->_textCityName.Get()};
  // Starting j at i + 1 compares each pair once and never a part with itself; five parts make ten
  // pairs.
  for (size_t i = 0; i < std::size(parts); ++i)
    for (size_t j = i + 1; j < std::size(parts); ++j) EXPECT_TRUE(Apart(Box(parts[i]), Box(parts[j]))) << i << " " << j;

  // Side quests: the selection follows the kind.
  ASSERT_TRUE(Click(log->_tglFilters[1].Get()));
  // The remembered filter, the rows, the selection and the details must all change together. A
  // selection left on main quest 1003 would show details of a quest that is no longer in the list.
  EXPECT_EQ(log->LastSelectedFilter(), UIPanel_QuestMain::FilterType::Sub);
  EXPECT_EQ(Rows(log), (std::vector<std::string>{"G_S: 2001"}));
  EXPECT_EQ(Selected(), "2001");
  EXPECT_EQ(Text(log->_Area_Info->_Info_strQuestName.Get()), "Q2001");
  EXPECT_FALSE(log->_tglFilters[0]->isOn()) << "one kind lit at a time";

  // Back to the main quests; a second tap on the lit kind leaves it lit.
  for (int tap = 0; tap < 2; ++tap) ASSERT_TRUE(Click(log->_tglFilters[0].Get()));
  // The second tap must not switch the lit kind off, or the list would be left with no kind to
  // show.
  EXPECT_TRUE(log->_tglFilters[0]->isOn());
  EXPECT_FALSE(log->_tglFilters[1]->isOn());
  EXPECT_EQ(log->LastSelectedFilter(), UIPanel_QuestMain::FilterType::Main);
  EXPECT_EQ(Rows(log), (std::vector<std::string>{"G_A: 1001 1002", "G_B: 1003"}));
}

TEST_F(screens_quest_log, TheFieldMenuOpensTheLogByItsClassName) {
  // Clearing 1003 completes city 1, and 1101 is a main quest of city 2, so the log should open on
  // city 2 although the player stands on map 10.
  Book({1101}, 1003);
  EnterField(10, VORN::eNetAreaType::ZONE_CITY);
  auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
  ASSERT_NE(hud, nullptr);
  hud->UpdateOpenContentsBtn();
  Arvelin::UIButton* button = hud->MenuButton(VORN::runmain::eMenuButton::QuestMain);
  ASSERT_NE(button, nullptr);
  // The handler is invoked directly instead of through a tap, so this checks what the button
  // opens, not whether a finger can reach it.
  button->onClick().Invoke();
  Tick(4);
  auto* log = VORN::UIManager::GetWindow<UIPanel_QuestMain>();
  // Both halves are needed: a window object can exist while the window is closed.
  ASSERT_TRUE(log && IsOpen<UIPanel_QuestMain>());
  EXPECT_EQ(log->CurMapIndex(), 2);
  EXPECT_EQ(Rows(log), (std::vector<std::string>{"G_C: 1101"}));
  EXPECT_EQ(Selected(), "1101");
  EXPECT_TRUE(Shown(log->_btnQuestReward.Get())) << "the quest is ready to hand in";
}

// The log opens on city 2, where 1101 is in play, and steps back to the completed city 1. No quest
// there is left to play, so the selection falls to 1003, the last quest of the last group, G_B.
TEST_F(screens_quest_log, ACityAllClearedSelectsTheLastClearedQuestOfItsLastGroup) {
  Book({1101}, 1003);
  UIPanel_QuestMain* log = OpenLog();
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log->CurMapIndex(), 2) << "the playing main quest's city";
  ASSERT_TRUE(Click(log->_btnPrevCity.Get()));
  EXPECT_EQ(log->CurMapIndex(), 1);
  EXPECT_EQ(Text(log->_textQuestCount.Get()), "3 / 3 (100%)");
  EXPECT_EQ(Selected(), "1003");
  // A tap on a cleared quest's row selects it and offers its talk history.
  auto* group = dynamic_cast<VORN::Item_QuestList_Main*>(log->_LoopScroll->GetItemFromIndex(0));
  ASSERT_NE(group, nullptr);
  // The size is asserted before use, as the checks below index rows 0 and 1 of this group.
  ASSERT_EQ(group->list.size(), 2u);
  EXPECT_EQ(Text(group->_Text_Title.Get()), "G_A");
  EXPECT_EQ(Text(group->list[1]->_Text_SubName.Get()), "Q1002");
  EXPECT_TRUE(Shown(group->list[1]->_Img_Cheak.Get()));
  ASSERT_TRUE(Click(group->list[1]->_btn.Get()));
  EXPECT_EQ(Selected(), "1002");
  // Selecting a row must also clear the mark of the others; checking only the tapped row would
  // miss two rows lit at once.
  EXPECT_TRUE(Shown(group->list[1]->_Img_IconSelect.Get()));
  EXPECT_FALSE(Shown(group->list[0]->_Img_IconSelect.Get()));
  ASSERT_TRUE(Shown(log->_btnTalkHistory.Get()));
  ASSERT_TRUE(Click(log->_btnTalkHistory.Get()));
  EXPECT_TRUE(IsOpen<VORN::UIPopup_QuestTalkHistory>());
  VORN::UIManager::CloseWindow<VORN::UIPopup_QuestTalkHistory>(false);
  Tick();
  // The title bar folds the group to its own height.
  const float open = group->TitleHeight() + 2 * group->SubItemHeight();
  // The height follows from the contents: G_A has two quests, so the open group is one title plus
  // two rows high. The folded group must shrink to the title alone, or a gap would stay in the
  // list.
  EXPECT_FLOAT_EQ(engine::RectOf(group)->sizeDelta().y, open);
  ASSERT_TRUE(Click(group->_btn.Get()));
  EXPECT_FALSE(Shown(group->list[0].Get()));
  EXPECT_FLOAT_EQ(engine::RectOf(group)->sizeDelta().y, group->TitleHeight());

  // The book's own selected quest goes first.
  dm->QuestDatas().CurSelectedQuestIndex(1001);
  // Opening again works out the selection afresh. The log still starts on city 2 because 1101 is
  // in play, hence the step back to city 1, where the stored 1001 now wins over the 1003 chosen
  // earlier.
  log = OpenLog();
  ASSERT_TRUE(Click(log->_btnPrevCity.Get()));
  EXPECT_EQ(Selected(), "1001");
}

TEST_F(screens_quest_log, ALockedCityStopsTheArrows) {
  Book({1101}, 1003);
  UIPanel_QuestMain* log = OpenLog();
  ASSERT_EQ(log->CurMapIndex(), 2);
  // City 3 waits for quest 1101.
  ASSERT_TRUE(Click(log->_btnNextCity.Get()));
  // A refused step leaves the city as it was and tells the player why on the message strip.
  EXPECT_EQ(log->CurMapIndex(), 2);
  EXPECT_EQ(Strip(), "UI_QUEST_AREALOCK_MESSAGE");
  // Going back from city 1: city 4 has no main quest, city 3 is locked.
  ASSERT_TRUE(Click(log->_btnPrevCity.Get()));
  ASSERT_EQ(log->CurMapIndex(), 1);
  ASSERT_TRUE(Click(log->_btnPrevCity.Get()));
  // The walk back wraps from city 1 to city 4, passes it for want of main quests and stops at the
  // lock of city 3, so the log stays on city 1 and does not go on to city 2.
  EXPECT_EQ(log->CurMapIndex(), 1);
}

TEST_F(screens_quest_log, OnALockedPreviousCityTheLogKeepsTheCurrentOne) {
  // With no quest in play, only the field's map can name the city. Clearing up to 1003 leaves 1101
  // undone, which keeps city 3 locked.
  Book({}, 1003);
  // The field's city 4 has no main quest; the one before it is locked.
  dm->curMapIndexEvent().SetValue(40);
  UIPanel_QuestMain* log = OpenLog();
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log->CurMapIndex(), 4);
  // A city without main quests is a valid state of the log: the progress must not divide by its
  // total of 0, and with nothing selected both the details and the accept button are hidden.
  EXPECT_EQ(Text(log->_textQuestCount.Get()), "0 / 0 (0%)");
  EXPECT_EQ(Selected(), "none");
  EXPECT_FALSE(Shown(log->_Area_Info.Get()));
  EXPECT_FALSE(Shown(log->_btnQuestAccept.Get()));
}

TEST_F(screens_quest_log, TheDetailsPutTheCurrencyInItsTextAndItemsInTheIcons) {
  // Both pushes are empty, as for a new player, so the first main quest is the one selected.
  Book({}, 0);
  UIPanel_QuestMain* log = OpenLog();
  ASSERT_NE(log, nullptr);
  ASSERT_EQ(Selected(), "1001");
  VORN::UIEntry_QuestInfo* info = log->_Area_Info.Get();
  EXPECT_EQ(Text(info->_Info_strReward_Vis.Get()), "5,000");
  EXPECT_EQ(Text(info->_Info_strReward_FamilyExp.Get()), "1,200");
  EXPECT_EQ(Text(info->_Info_strReward_Exp.Get()), "300");
  EXPECT_EQ(Text(info->_Info_strQuestSubName.Get()), "MAP_10");
  EXPECT_EQ(Text(info->_Info_strQuestContents.Get()), "DESC_1001");
  EXPECT_EQ(info->_titleRewardItems->StringKey(), "UI_ADD_REWARD");
  ASSERT_TRUE(Shown(info->_parentRewardItems.Get()));
  EXPECT_TRUE(Shown(info->_RewardItems[0].Get()));
  EXPECT_EQ(Text(info->_RewardItems[0]->_txtValue.Get()), "2");
  // Quest 1001 has one fixed item, with a count of 2. Its currency has its own text, so it must
  // not take up the second icon.
  EXPECT_FALSE(Shown(info->_RewardItems[1].Get()));
  EXPECT_FALSE(Shown(info->_parentSelectRewardItems.Get()));
  EXPECT_FALSE(Shown(info->_Info_strReward_PeeragePoint.Get()));
  // A hidden group hides its icons with it: no choice or random icon shows.
  for (const auto& icon : info->_SelectRewardItems) EXPECT_FALSE(Shown(icon.Get()));
  for (const auto& icon : info->_RandomRewardItems) EXPECT_FALSE(Shown(icon.Get()));

  // A random drop lists its items in place of the fixed ones.
  info->Setup(engine::AnyList{engine::Any(dm->QuestDatas().GetQuestData(1003))});
  // The same entry is set up again for another quest, so everything left from 1001 has to be
  // replaced: the heading changes its key, the first icon goes from 2 to 3, and the currency falls
  // from 5,000 to 0.
  EXPECT_EQ(info->_titleRewardItems->StringKey(), "UI_MISSION_RANDOM_REWARD");
  EXPECT_EQ(Text(info->_RewardItems[0]->_txtValue.Get()), "3");
  EXPECT_FALSE(Shown(info->_RewardItems[1].Get()));
  EXPECT_EQ(Text(info->_Info_strReward_Vis.Get()), "0");

  // Items to choose between and items one of which comes at random show in
  // their own groups, each with its icons.
  info->Setup(engine::AnyList{engine::Any(dm->QuestDatas().GetQuestData(1002))});
  // A quest may have no fixed items at all. That group then hides, and the choice and random
  // groups, hidden for 1001, must come back with their own icons.
  EXPECT_FALSE(Shown(info->_parentRewardItems.Get())) << "no fixed item";
  ASSERT_TRUE(Shown(info->_parentSelectRewardItems.Get()));
  EXPECT_EQ(Text(info->_SelectRewardItems[0]->_txtValue.Get()), "4");
  EXPECT_EQ(Text(info->_SelectRewardItems[1]->_txtValue.Get()), "6");
  EXPECT_FALSE(Shown(info->_SelectRewardItems[2].Get()));
  ASSERT_TRUE(Shown(info->_parentRandomRewardItems.Get()));
  for (const auto& icon : info->_RandomRewardItems) EXPECT_TRUE(Shown(icon.Get()));
}

TEST_F(screens_quest_log, TheListScrollsPastItsGroupsTitleToTheSelectedQuestsRow) {
  // City 3's one group of 15 quests is taller than the list.
  Book({1203}, 1202);
  UIPanel_QuestMain* log = OpenLog();
  ASSERT_NE(log, nullptr);
  ASSERT_EQ(log->CurMapIndex(), 3);
  ASSERT_EQ(Selected(), "1203") << "the third quest of the group";
  auto* group = dynamic_cast<VORN::Item_QuestList_Main*>(log->_LoopScroll->GetItemFromIndex(0));
  ASSERT_NE(group, nullptr);
  // Two quests stand above 1203 in its group, so the content moves up by the title and two rows.
  // Leaving out the title's height would stop the scroll one title short.
  EXPECT_FLOAT_EQ(log->_LoopScroll->content()->anchoredPosition().y, group->TitleHeight() + 2 * group->SubItemHeight());
}

// The two halves need different books: 1003 has no character and is asked for at once, while 1101
// has one and makes the player walk.
TEST_F(screens_quest_log, AcceptTakesAQuestWithoutACharacterAtOnceAndWalksToTheOthers) {
  Book({}, 1002);
  UIPanel_QuestMain* log = OpenLog();
  ASSERT_EQ(Selected(), "1003");
  ASSERT_EQ(UIPanel_QuestMain::SelectedQuestData->State(), QuestState::QUEST_CAN_ACCEPT);
  ASSERT_TRUE(Shown(log->_btnQuestAccept.Get()));
  ASSERT_TRUE(Click(log->_btnQuestAccept.Get()));
  EXPECT_FALSE(IsOpen<UIPanel_QuestMain>());
  // The request goes out with the tap itself, without a walk or a further dialog in between.
  const auto accept = net().Expect<C2S::sNetSend_QuestAcceptT>(uint16_t(Send::QuestAccept));
  ASSERT_NE(accept, nullptr);
  EXPECT_EQ(accept->QuestIdx, 1003);

  // A quest with a character: the log closes, then the walk starts.
  Book({}, 1003);
  log = OpenLog();
  ASSERT_TRUE(Click(log->_btnNextCity.Get()));
  ASSERT_EQ(Selected(), "1101");
  // Whether the log is open is sampled inside the event's handler. A check after the tap would
  // only show that both things happened, not that the log closed first. The single false also
  // shows that the event came exactly once. The handler writes here by reference, so this vector
  // has to outlive the subscription.
  std::vector<bool> logOpenAtWalk;
  rx::Disposable walk = VORN::EventManager::OnEventAsObservable<VORN::cEventBase>(VORN::eEventType::QUEST_SELECT)
                            .Subscribe([&](const auto&) { logOpenAtWalk.push_back(IsOpen<UIPanel_QuestMain>()); });
  ASSERT_TRUE(Click(log->_btnQuestAccept.Get()));
  EXPECT_EQ(logOpenAtWalk, std::vector<bool>{false});
  EXPECT_EQ(dm->QuestDatas().CurSelectedQuestIndex(), 1101);
  // Accepting a quest with a character sends nothing yet; the tap only stores the selected quest
  // and starts the walk.
  net().ExpectNothingMore();
}

}  // namespace
}  // namespace screentest
