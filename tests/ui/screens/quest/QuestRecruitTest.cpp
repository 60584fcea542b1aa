// The recruit board and its chain popup over a quest book the game server
// filled with its quest pushes: the cards' order, progress and lock texts,
// the city arrows, and the popup's selection, hero preview, walk and
// give-up against the server's answer.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/TextAsset.h"
#include "messages/c2s/Quest_records.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"
#include "ui/screens/quest/UIEntry_QuestInfo.h"
#include "ui/screens/quest/UIPanel_QuestRecurt.h"
#include "ui/screens/quest/UIPopup_QuestRecrutInfo.h"
#include "ui/screens/quest/UIPopup_QuestTalkHistory.h"
#include "world/manager/WorldManager.h"

namespace screentest {
namespace {

namespace C2S = VORN::NetPacket::C2S;
using Recv = C2S::eNetRecvPID;
using Send = C2S::eNetSendPID;
using VORN::UIPanel_QuestRecurt;
using VORN::UIPopup_QuestRecrutInfo;
using VORN::UISlot_QuestRecrut;
using RecruitQuestState = VORN::cQuestData::E_QUEST_STATE;

// Fixture for the recruit board and its popup. A chain is the list of quests of one character: 31
// to 35 belong to city 1, and 36 to city 2. Tests that need another city or another book change it
// after SetUp and before opening the board, which reads its city when it opens.
class screens_quest_recruit : public ScreenBed {
 protected:
  std::string Pack() const override { return "recruit"; }
  void SetUp() override {
    ScreenBed::SetUp();
    VORN::TableManager::SetMainMapIndexList();
    // An echoed string shows its key followed by its arguments, as in
    // "Scout_Lock_LevelQuest_Text[20|Q]", so a test can see which text was chosen and what was put
    // into it. The number is how many arguments the text takes.
    EchoStrings({"Scout_Lock_LevelQuest_Text"}, 2);
    EchoStrings({"Scout_Lock_Quest_Text", "Scout_Lock_Level_Text"}, 1);
    world = engine::GameObject::Create("WorldMain")->AddComponent<VORN::WorldManager>();
    for (const char* sprite : {"IMG_Npc_31", "IMG_Npc_32", "IMG_Npc_33", "IMG_Npc_34", "IMG_Npc_36"})
      engine::AssetCatalogue::RegisterAsset(sprite, [name = std::string(sprite)] {
        // Each sprite carries the name it was registered under, which is how the portrait tests
        // tell whose picture is showing. The name is captured by value because the factory runs
        // after the loop has moved on.
        return std::make_unique<engine::Sprite>(name, "");
      });
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    net();
    dm->InitializeData();
    // Chain 31 half done, chain 34 done; 3102 (no goals) is ready to hand in.
    C2S::sNetRecv_NtfyQuestClearListT clear;
    // For recruit quests the record's key is the character, and one record with the last quest
    // cleared covers the chain up to it. So 3101 gives chain 31 one of two, and 3403 gives chain
    // 34 three of three.
    for (const auto& [npc, quest] : {std::pair<int64_t, int64_t>{31, 3101}, {34, 3403}}) {
      auto info = std::make_shared<VORN::NetPacket::sNetQuestClearInfoT>();
      info->QuestType = VORN::eNetQuestType::SCOUT;
      info->ValueKey = npc;
      info->QuestIdx = quest;
      info->ClearCnt = 1;
      clear.QuestClearList.push_back(info);
    }
    net().Push(uint16_t(Recv::NtfyQuestClearList), clear);
    C2S::sNetRecv_NtfyQuestPlayListT list;
    auto playing = std::make_shared<VORN::NetPacket::sNetQuestPlayInfoT>();
    playing->QuestIdx = 3102;
    list.QuestPlayList.push_back(playing);
    net().Push(uint16_t(Recv::NtfyQuestPlayList), list);
    // Map 10 lies in city 1, so the board opens there unless a test sets another map first.
    dm->curMapIndexEvent().SetValue(10);
  }
  UIPanel_QuestRecurt* OpenBoard() { return Open<UIPanel_QuestRecurt>(std::nullopt, 4); }
  // The characters of the board's cards, in order.
  static std::vector<int64_t> Cards(UIPanel_QuestRecurt* board) {
    // The order comes from the arguments given to the list, so a card's position here is also the
    // index by which Card asks the list for its object.
    std::vector<int64_t> out;
    for (const auto& row : board->_recruitList->ItemSetupArgList()) {
      UISlot_QuestRecrut::SetupArgs args;
      if (!row.empty() && row[0].TryGet(args)) out.push_back(args.NpcIndex);
    }
    return out;
  }
  static UISlot_QuestRecrut* Card(UIPanel_QuestRecurt* board, int64_t npc) {
    const auto cards = Cards(board);
    const auto at = std::find(cards.begin(), cards.end(), npc);
    // A character without a card gives null instead of an index past the end of the list.
    if (at == cards.end()) return nullptr;
    return dynamic_cast<UISlot_QuestRecrut*>(
        board->_recruitList->GetItemFromIndex(static_cast<int>(at - cards.begin())));
  }
  // Goes the player's way, from the board through a tap on the card to the popup. Null means that
  // one of these steps failed, including a tap on a closed chain that opened nothing, so callers
  // assert on the result before using it.
  UIPopup_QuestRecrutInfo* OpenChain(int64_t npc) {
    UIPanel_QuestRecurt* board = OpenBoard();
    UISlot_QuestRecrut* card = board ? Card(board, npc) : nullptr;
    if (!card || !Click(card->_NPCBtn.Get())) return nullptr;
    Tick(3);
    return IsOpen<UIPopup_QuestRecrutInfo>() ? VORN::UIManager::GetWindow<UIPopup_QuestRecrutInfo>() : nullptr;
  }
  static std::string Selected() {
    return UIPopup_QuestRecrutInfo::QuestData ? std::to_string(UIPopup_QuestRecrutInfo::QuestData->Index()) : "none";
  }

  // Builds by hand the same arguments the board gives a card, so a view can be switched to another
  // character at a chosen moment.
  UISlot_QuestRecrut::SetupArgs Chain32() const {
    UISlot_QuestRecrut::SetupArgs chain;
    chain.NpcIndex = 32;
    chain.QuestList = {dm->QuestDatas().GetQuestData(3201)};
    return chain;
  }
  // A view that asked for 31's held picture, then was set to chain 32: it
  // shows 32's, and 31's arriving late changes nothing.
  static void ExpectOnly32(Arvelin::UIImage* image, Arvelin::UITextTMP* name) {
    // The caller must hold 31's picture before its view asks for it. An ASSERT here leaves only
    // this helper, not the calling test.
    Tick(2);
    ASSERT_TRUE(Shown(image));
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->sprite()->name(), "IMG_Npc_32");
    // Only now does the older request finish, after the newer one. A view that took any picture
    // that arrived would change from 32 back to 31 at this point.
    Assets::Release("IMG_Npc_31");
    Tick(3);
    EXPECT_EQ(image->sprite()->name(), "IMG_Npc_32");
    EXPECT_EQ(Text(name), "NPC_32");
  }

  VORN::WorldManager* world = nullptr;
};

// City 1 shows all three kinds of chain at once: 31 and 32 are open, 33 and 35 closed, and 34
// finished.
TEST_F(screens_quest_recruit, CardsGoOpenThenClosedThenFinishedWithTheirProgressAndLocks) {
  UIPanel_QuestRecurt* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->_recruitList->CurMapIndex(), 1);
  EXPECT_EQ(Text(board->_recruitList->_CityName.Get()), "Ardin");
  EXPECT_FALSE(Shown(board->_recruitList->_DailyCount.Get()));
  // The sort keeps no order among equal chains: each side is a set.
  const auto cards = Cards(board);
  ASSERT_EQ(cards.size(), 5u) << "one card per character of the city; city 2's stays off";
  // Positions 0 and 1 hold the open chains, 2 and 3 the closed ones, and 4 the finished one.
  // Comparing sets checks the groups without fixing an order inside them.
  EXPECT_EQ(std::set<int64_t>(cards.begin(), cards.begin() + 2), (std::set<int64_t>{31, 32}));
  EXPECT_EQ(std::set<int64_t>(cards.begin() + 2, cards.begin() + 4), (std::set<int64_t>{33, 35}));
  EXPECT_EQ(cards[4], 34);
  // The same chains listed closed and finished first still sort open first.
  std::vector<std::shared_ptr<VORN::cQuestData>> backwards;
  for (int64_t q : {3501, 3401, 3402, 3403, 3301, 3201, 3101, 3102})
    backwards.push_back(dm->QuestDatas().GetQuestData(q));
  std::vector<int64_t> sorted;
  for (const auto& c : VORN::recruit_board::GroupByCharacter(backwards, 1)) sorted.push_back(c.NpcIndex);
  // The input starts with closed 3501 and finished 3401, so an order that merely followed the
  // input would fail. Chain 34 also comes in as three quests and must come out as one card.
  ASSERT_EQ(sorted.size(), 5u);
  EXPECT_EQ(std::set<int64_t>(sorted.begin(), sorted.begin() + 2), (std::set<int64_t>{31, 32}));
  EXPECT_EQ(std::set<int64_t>(sorted.begin() + 2, sorted.begin() + 4), (std::set<int64_t>{33, 35}));
  EXPECT_EQ(sorted[4], 34);

  struct Expect {
    int64_t npc;
    const char* progress;
    bool locked, finished;
    const char* lock;
  };
  const std::string precede = dm->QuestDatas().GetQuestData(1001)->GetQuestTypeAndName();
  // The expected texts below keep only a pointer into this string, so it has to be a named
  // variable that lives as long as the table; a temporary would leave the pointer dangling.
  const std::string levelAndQuest = "Scout_Lock_LevelQuest_Text[20|" + precede + "]";
  // Chain 33 waits for both level 20 and quest 1001, so its text names both, while 35 shows the
  // general message for closed content. A null lock text means the chain has no lock and the text
  // is not checked.
  const Expect expected[] = {
      {31, "1/2", false, false, nullptr},
      {32, "0/1", false, false, nullptr},
      {33, "0/1", true, false, levelAndQuest.c_str()},
      {35, "0/1", true, false, "ERRMSG_DUNGEON_NOT_OPEN_MENU"},
      {34, "3/3", false, true, nullptr},
  };
  for (const auto& e : expected) {
    UISlot_QuestRecrut* card = Card(board, e.npc);
    ASSERT_NE(card, nullptr) << e.npc;
    EXPECT_EQ(Text(card->_NPCName.Get()), "NPC_" + std::to_string(e.npc));
    EXPECT_EQ(Text(card->_NPCQuestplayCount.Get()), e.progress) << e.npc;
    EXPECT_EQ(Shown(card->_goLock.Get()), e.locked) << e.npc;
    EXPECT_EQ(Shown(card->_goGet.Get()), e.finished) << e.npc;
    if (e.lock) { EXPECT_EQ(Text(card->_lockText.Get()), e.lock) << e.npc; }
  }
  // The job icon depends on the chain: 31 has one, while 32, which leads to no hero, hides it.
  EXPECT_TRUE(Shown(Card(board, 31)->_npcJobIcon.Get()));
  EXPECT_FALSE(Shown(Card(board, 32)->_npcJobIcon.Get()));
  EXPECT_TRUE(Shown(Card(board, 31)->_NPCchar.Get())) << "the portrait arrived";

  // A closed chain's card opens nothing.
  ASSERT_TRUE(Click(Card(board, 33)->_NPCBtn.Get()));
  Tick(2);
  // The tap itself reaches the card, as the assertion on it shows; it is the closed chain that
  // keeps the popup from opening.
  EXPECT_FALSE(IsOpen<UIPopup_QuestRecrutInfo>());
}

TEST_F(screens_quest_recruit, TheFieldMenuOpensTheBoardByItsClassName) {
  EnterField(10, VORN::eNetAreaType::ZONE_CITY);
  auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
  ASSERT_NE(hud, nullptr);
  hud->UpdateOpenContentsBtn();
  Arvelin::UIButton* button = hud->MenuButton(VORN::runmain::eMenuButton::Recruit);
  ASSERT_NE(button, nullptr);
  Advance(kClickGap);
  button->onClick().Invoke();
  Tick(4);
  auto* board = VORN::UIManager::GetWindow<UIPanel_QuestRecurt>();
  // The window must exist and be open, as a closed window can still be found by its class.
  ASSERT_TRUE(board && IsOpen<UIPanel_QuestRecurt>());
  EXPECT_EQ(Cards(board).size(), 5u);
}

TEST_F(screens_quest_recruit, TheCityArrowsStopAtALockedCity) {
  UIPanel_QuestRecurt* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  // City 2 waits for main quest 1001; city 3 and 4 have no recruit quests.
  ASSERT_TRUE(Click(board->_recruitList->_btnNextCity.Get()));
  // The refused step leaves the board on city 1 and reports the lock on the strip.
  EXPECT_EQ(board->_recruitList->CurMapIndex(), 1);
  EXPECT_EQ(Strip(), "UI_QUEST_AREALOCK_MESSAGE");
  ASSERT_TRUE(Click(board->_recruitList->_btnPrevCity.Get()));
  // Going back wraps to cities 4 and 3, passes both for want of recruit quests and meets the lock
  // of city 2, so the board again stays where it was with its five cards.
  EXPECT_EQ(board->_recruitList->CurMapIndex(), 1);
  EXPECT_EQ(Cards(board).size(), 5u);
  // Back and home close the board.
  ASSERT_TRUE(Click(board->_btnBack.Get()));
  EXPECT_FALSE(IsOpen<UIPanel_QuestRecurt>());
}

TEST_F(screens_quest_recruit, OnACityWithoutRecruitsBehindALockTheBoardStaysAndItsArrowsLeave) {
  // City 4 has no recruit quests; going back, city 3 has none and city 2 is locked.
  dm->curMapIndexEvent().SetValue(40);
  UIPanel_QuestRecurt* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  // The board does not insist on a city with cards: when the walk back ends at a lock, it opens on
  // the player's own city with an empty list.
  EXPECT_EQ(board->_recruitList->CurMapIndex(), 4);
  EXPECT_TRUE(Cards(board).empty());
  // Forward wraps round to the first city.
  ASSERT_TRUE(Click(board->_recruitList->_btnNextCity.Get()));
  // City 1 is the first stop after the wrap and has recruit quests, so the walk ends there and the
  // lock of city 2 is not met.
  EXPECT_EQ(board->_recruitList->CurMapIndex(), 1);
  EXPECT_EQ(Cards(board).size(), 5u);
}

TEST_F(screens_quest_recruit, WithoutRecruitQuestsAnywhereTheNextArrowDoesNothing) {
  // A quest table of one main quest: no city offers recruit quests, and none is locked.
  const std::string rows = R"([{"QUEST_INDEX": 1001, "QUEST_TYPE": 0, "QUEST_MAP_INDEX": 1}])";
  for (const auto& e : *VORN::TableManager::PatchTables())
    if (e.table->FileName() == "QuestBasicTable") {
      // The old rows are cleared first so that the parse leaves the table with the single main
      // quest and no recruit quests from the pack.
      e.table->Clear();
      const engine::TextAsset asset(e.table->FileName(), std::vector<uint8_t>(rows.begin(), rows.end()));
      ASSERT_TRUE(e.table->Parse(&asset)) << e.table->ExceptionMessage();
    }
  // The book was built from the full table in SetUp, so it has to be built again from the reduced
  // one before the board reads it.
  dm->QuestDatas().InitializeQuestDatas();
  UIPanel_QuestRecurt* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  EXPECT_TRUE(Cards(board).empty());
  ASSERT_TRUE(Click(board->_recruitList->_btnNextCity.Get()));
  EXPECT_EQ(board->_recruitList->CurMapIndex(), 1);
  // Nothing found and locked both leave the city unchanged; only the empty strip tells them apart.
  // It also shows that the walk ends after one pass when no city qualifies.
  EXPECT_EQ(Strip(), "") << "no lock to report";
}

TEST_F(screens_quest_recruit, ALateSpriteForARecycledCardIsDropped) {
  // The picture has to be held before the board opens, as the card asks for it while it is being
  // set up.
  Assets::Hold("IMG_Npc_31");
  UIPanel_QuestRecurt* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  UISlot_QuestRecrut* card = Card(board, 31);
  ASSERT_NE(card, nullptr);
  // Until its own picture arrives, the card shows no portrait at all.
  ASSERT_FALSE(Shown(card->_NPCchar.Get()));
  // The card is recycled for character 32 before 31's picture arrives.
  card->Setup(engine::AnyList{engine::Any(Chain32())});
  ExpectOnly32(card->_NPCchar.Get(), card->_NPCName.Get());
}

TEST_F(screens_quest_recruit, AFinishedChainSelectsItsLastQuestAndPreviewsItsHero) {
  UIPopup_QuestRecrutInfo* popup = OpenChain(34);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->characterTableIndex, 7) << "the last quest's second reward item gives the hero";
  // With every quest of the chain cleared there is none in play to select, so the popup takes the
  // last one. Giving up and walking make no sense for it, and only the talk history is offered.
  EXPECT_EQ(Selected(), "3403");
  EXPECT_TRUE(Shown(popup->_goGet.Get()));
  EXPECT_FALSE(Shown(popup->_BtnQuestCancel.Get()));
  EXPECT_FALSE(Shown(popup->_BtnAutoMove.Get()));
  EXPECT_TRUE(Shown(popup->_btnTalkHistory.Get()));
  EXPECT_EQ(Text(popup->NpcName.Get()), "NPC_34");
  EXPECT_EQ(Text(popup->_info->_Info_strQuestName.Get()), "Q3403");
  // The count is asserted first because the rows at 0 and 2 are fetched next.
  ASSERT_EQ(popup->list->ItemSetupArgList().size(), 3u);
  auto* first = dynamic_cast<VORN::Item_QuestList_Recrut*>(popup->list->GetItemFromIndex(0));
  auto* last = dynamic_cast<VORN::Item_QuestList_Recrut*>(popup->list->GetItemFromIndex(2));
  ASSERT_TRUE(first && last);
  EXPECT_EQ(Text(first->_QuestTitle.Get()), "Q3401");
  EXPECT_TRUE(Shown(first->_Img_Cheak.Get()));
  EXPECT_FALSE(Shown(first->Selected_Mark.Get()));
  EXPECT_TRUE(Shown(last->Selected_Mark.Get()));

  // A row's tap selects its quest.
  ASSERT_TRUE(Click(first->_BtnQuestEntry.Get()));
  EXPECT_EQ(Selected(), "3401");
  EXPECT_EQ(Text(popup->_info->_Info_strQuestName.Get()), "Q3401");
  // The mark must leave the old row as well as appear on the tapped one.
  EXPECT_FALSE(Shown(last->Selected_Mark.Get()));

  ASSERT_TRUE(Click(popup->_btnTalkHistory.Get()));
  EXPECT_TRUE(IsOpen<VORN::UIPopup_QuestTalkHistory>());
  VORN::UIManager::CloseWindow<VORN::UIPopup_QuestTalkHistory>(false);
  Tick();
  // The hero button opens the hero screen on a level-1 hero nobody owns.
  ASSERT_TRUE(Click(popup->_btnIcon.Get()));
  Tick(3);
  auto* heroes = VORN::UIManager::GetWindow<VORN::UIPanel_CharacterManage_New>();
  ASSERT_TRUE(heroes && IsOpen<VORN::UIPanel_CharacterManage_New>()) << ::testing::PrintToString(History());
  // The hero screen is given a hero made up for the preview: table row 7 at level 1, with a Uid of
  // 0 since no owned hero stands behind it.
  const auto& preview = heroes->currentSelectedCharData();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->TableIndex(), 7);
  EXPECT_EQ(preview->Level(), 1);
  EXPECT_EQ(preview->Uid(), 0u);
}

TEST_F(screens_quest_recruit, AChainWithoutAHeroItemHasANoOpHeroButton) {
  UIPopup_QuestRecrutInfo* popup = OpenChain(32);
  ASSERT_NE(popup, nullptr);
  // An index of 0 means that the chain leads to no hero, and the button has to check for it before
  // opening the hero screen.
  EXPECT_EQ(popup->characterTableIndex, 0);
  ASSERT_TRUE(Click(popup->_btnIcon.Get()));
  Tick(3);
  const auto history = History();
  // The window history is searched instead of asking whether the screen is open, so a screen that
  // opened and closed again would be caught too.
  EXPECT_EQ(std::find(history.begin(), history.end(), "UIPanel_CharacterManage_New"), history.end());
  EXPECT_EQ(UIPopup_QuestRecrutInfo::GetCharacterTableIndex(5001), 0) << "an item of another function";
  EXPECT_EQ(UIPopup_QuestRecrutInfo::GetCharacterTableIndex(9999), 0) << "an item without a function row";
}

TEST_F(screens_quest_recruit, GoingToAQuestClosesThePopupAndTheBoardThenWalksWithTheWaypointOffer) {
  UIPopup_QuestRecrutInfo* popup = OpenChain(32);
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(Selected(), "3201");
  EXPECT_FALSE(Shown(popup->_BtnQuestCancel.Get())) << "an acceptable quest cannot be given up";
  ASSERT_TRUE(Shown(popup->_BtnAutoMove.Get()));
  // Each entry holds whether the popup and then the board were open at the moment of the walk
  // event. Sampling inside the handler proves the order, which a check after the tap could not.
  std::vector<std::pair<bool, bool>> openAtWalk;
  rx::Disposable walk = VORN::EventManager::OnEventAsObservable<VORN::cEventBase>(VORN::eEventType::QUEST_SELECT)
                            .Subscribe([&](const auto&) {
                              openAtWalk.emplace_back(IsOpen<UIPopup_QuestRecrutInfo>(), IsOpen<UIPanel_QuestRecurt>());
                            });
  ASSERT_TRUE(Click(popup->_BtnAutoMove.Get()));
  // One entry of two falses means that the event came once, with both windows already closed.
  EXPECT_EQ(openAtWalk, (std::vector<std::pair<bool, bool>>{{false, false}}));
  EXPECT_EQ(dm->QuestDatas().CurSelectedQuestIndex(), 3201);
  // Its character stands on map 20: the walk offers the waypoint there first.
  Tick(3);
  EXPECT_TRUE(IsOpen<VORN::UIPopup_Common_Cost>()) << ::testing::PrintToString(History());
  // The offer is only a question at this point; nothing goes to the server before the player
  // answers it.
  net().ExpectNothingMore();
}

TEST_F(screens_quest_recruit, GoingToARemoteQuestClosesBothWindowsThenOpensItsBoard) {
  // Main quest 1001 cleared opens city 2, whose recruit quest 3601 starts without its character.
  C2S::sNetRecv_NtfyQuestClearListT clear;
  auto info = std::make_shared<VORN::NetPacket::sNetQuestClearInfoT>();
  info->QuestType = VORN::eNetQuestType::MAIN;
  info->QuestIdx = 1001;
  info->ClearCnt = 1;
  clear.QuestClearList.push_back(info);
  // This push comes on top of the one from SetUp and brings the main line to 1001, the quest city
  // 2 waits for. Without it the city would stay locked.
  net().Push(uint16_t(Recv::NtfyQuestClearList), clear);
  // Map 20 lies in city 2, so the board opens there directly and no arrow is needed to reach
  // character 36.
  dm->curMapIndexEvent().SetValue(20);
  UIPopup_QuestRecrutInfo* popup = OpenChain(36);
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(Selected(), "3601");
  // Being remote decides the road taken: such a quest has nobody to walk to, so its board opens
  // instead. The assertion makes sure the data still describes this case.
  ASSERT_TRUE(UIPopup_QuestRecrutInfo::QuestData->IsRemote());
  ASSERT_TRUE(Shown(popup->_BtnAutoMove.Get()));
  ASSERT_TRUE(Click(popup->_BtnAutoMove.Get()));
  EXPECT_FALSE(IsOpen<UIPopup_QuestRecrutInfo>());
  EXPECT_FALSE(IsOpen<UIPanel_QuestRecurt>());
  // The board of a quest to accept asks the server for it.
  auto sent = net().Expect<C2S::sNetSend_QuestAcceptT>(uint16_t(Send::QuestAccept));
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->QuestIdx, 3601);
}

// Runs through all three outcomes on one popup: the player declines, the server refuses, and the
// server agrees. Each leaves the popup fit for the next.
TEST_F(screens_quest_recruit, GivingUpAsksFirstAndFollowsTheServersAnswer) {
  UIPopup_QuestRecrutInfo* popup = OpenChain(31);
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(Selected(), "3102") << "the first quest in play";
  ASSERT_TRUE(Shown(popup->_BtnQuestCancel.Get()));
  // Row 0 is 3101, already cleared. It keeps its tick but is not selected, because a quest in play
  // goes before it.
  auto* done = dynamic_cast<VORN::Item_QuestList_Recrut*>(popup->list->GetItemFromIndex(0));
  ASSERT_NE(done, nullptr);
  EXPECT_TRUE(Shown(done->_Img_Cheak.Get()));
  EXPECT_FALSE(Shown(done->Selected_Mark.Get()));

  // The dialog's left button only closes it.
  ASSERT_TRUE(Click(popup->_BtnQuestCancel.Get()));
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Text(Dialog()->_txtTitle.Get()), "UI_OPTION_NOTIFICATION_TITLE");
  ASSERT_TRUE(PressDialog(0));
  EXPECT_EQ(Dialog(), nullptr);
  // Declining must leave no trace: the dialog is gone and no cancel request was sent.
  net().ExpectNothingMore();

  // The right button gives the quest up; a refusal changes nothing.
  ASSERT_TRUE(Click(popup->_BtnQuestCancel.Get()));
  ASSERT_TRUE(PressDialog(2));
  EXPECT_EQ(Dialog(), nullptr);
  // The request names the selected quest, 3102, and nothing changes on the screen until the answer
  // arrives.
  auto sent = net().Expect<C2S::sNetSend_QuestCancelT>(uint16_t(Send::QuestCancel));
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->QuestIdx, 3102);
  C2S::sNetRecv_QuestCancelT refused;
  refused.Result = VORN::eNetResultType::FAIL;
  refused.QuestIdx = 3102;
  net().Reply(uint16_t(Recv::QuestCancel), refused);
  // On a refusal the reason goes to the strip, while the button and the quest's state stay as they
  // were, so the player can try again. Changing the state when the request was sent would fail
  // here.
  EXPECT_EQ(Strip(), "ERRMSG_FAIL");
  EXPECT_TRUE(Shown(popup->_BtnQuestCancel.Get()));
  EXPECT_EQ(dm->QuestDatas().GetQuestData(3102)->State(), RecruitQuestState::QUEST_CAN_COMPLETE);

  ASSERT_TRUE(Click(popup->_BtnQuestCancel.Get()));
  ASSERT_TRUE(PressDialog(2));
  sent = net().Expect<C2S::sNetSend_QuestCancelT>(uint16_t(Send::QuestCancel));
  ASSERT_NE(sent, nullptr);
  C2S::sNetRecv_QuestCancelT taken;
  taken.Result = VORN::eNetResultType::SUCCESS;
  taken.QuestIdx = 3102;
  net().Reply(uint16_t(Recv::QuestCancel), taken);
  EXPECT_FALSE(Shown(popup->_BtnQuestCancel.Get()));
  // The quest goes back to acceptable and not to locked, because 3101 before it is still cleared.
  EXPECT_EQ(dm->QuestDatas().GetQuestData(3102)->State(), RecruitQuestState::QUEST_CAN_ACCEPT);
  // Its row is redrawn as a quest to take again.
  auto* given = dynamic_cast<VORN::Item_QuestList_Recrut*>(popup->list->GetItemFromIndex(1));
  ASSERT_NE(given, nullptr);
  // A quest to take again is neither cleared, locked nor in progress, so all three marks of the
  // row have to be off.
  EXPECT_FALSE(Shown(given->_Img_Cheak.Get()));
  EXPECT_FALSE(Shown(given->_Img_Lock.Get()));
  EXPECT_FALSE(Shown(given->_Fx_ing.Get()));
}

TEST_F(screens_quest_recruit, APortraitArrivingForAnEarlierChainIsDropped) {
  // The hold comes before the popup opens, so 31's picture is still on its way when the popup is
  // given another chain.
  Assets::Hold("IMG_Npc_31");
  UIPopup_QuestRecrutInfo* popup = OpenChain(31);
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(Shown(popup->NpcPortrait.Get())) << "nobody's portrait while 31's loads";
  // The popup shows chain 32 before 31's picture arrives.
  popup->Open(engine::AnyList{engine::Any(Chain32())});
  // The popup was opened again without being closed, so the request for 31 is still pending and
  // has to be recognised as out of date when it ends.
  ExpectOnly32(popup->NpcPortrait.Get(), popup->NpcName.Get());
}

TEST_F(screens_quest_recruit, TheLockSaysWhatTheFirstQuestWaitsFor) {
  // Each case is the level, the preceding quest and the expected text. A level of 10000 decides
  // the text alone, with or without a quest. Otherwise 0 means no such condition: 20 with 5 names
  // both, either one alone has its own text, and two zeros give an empty text.
  const std::tuple<int32_t, int64_t, const char*> cases[] = {
      {10000, 0, "ERRMSG_DUNGEON_NOT_OPEN_MENU"}, {10000, 5, "ERRMSG_DUNGEON_NOT_OPEN_MENU"},
      {20, 5, "Scout_Lock_LevelQuest_Text[20|Q]"}, {0, 5, "Scout_Lock_Quest_Text[Q]"},
      {20, 0, "Scout_Lock_Level_Text[20]"},        {0, 0, ""},
  };
  for (const auto& [level, precede, text] : cases)
    EXPECT_EQ(VORN::recruit_board::LockText(level, precede, "Q"), text) << level << " " << precede;
}

}  // namespace
}  // namespace screentest
