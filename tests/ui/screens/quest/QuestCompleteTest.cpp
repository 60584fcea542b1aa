// The completion board as the quest book opens it after a completion talk:
// the rewards laid out, a choice picked and claimed from the game server
// through the real network manager, the random reward received, the next
// quest started through the quest board and its registration banner; the
// claim's refusals, its throttle and the recruit quest's hero cut scene.
#include <string>
#include <vector>

#include "framework/BaseAssetManager.h"
#include "messages/c2s/Quest_records.h"
#include "pawns/kinds/NonPlayerPawn.h"
#include "shell/ClientStateServices.h"
#include "shell/CutsceneManager.h"
#include "shell/EventManager.h"
#include "shell/SystemSettingDocument.h"
#include "shell/events/EventRecords.h"
#include "pawns/core/PawnModelQuestions.h"
#include "shell/GameServices.h"
#include "state/models/ModelServices.h"
#include "state/DataManager.h"
#include "state/cItemData.h"
#include "state/cMonsterPawnData.h"
#include "state/models/cQuestDatas.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/framework/UIListPopups.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/quest/UIPanel_QuestComplete.h"

namespace screentest {
namespace {

namespace C2S = VORN::NetPacket::C2S;
using Recv = C2S::eNetRecvPID;
using Send = C2S::eNetSendPID;
using Stage = VORN::cQuestDatas::STATE;
using VORN::UIPanel_QuestComplete;
using VORN::UIPanel_QuestRegistTalk;
using Slot = VORN::UISlot_Popup_QuestBoard_Item;

// The store's review prompt as the start-up services ask for it.
class ReviewSpy final : public VORN::IGameStartup {
 public:
  int asked = 0;
  // Counts the request and does nothing else, so a test can tell one prompt from none or from two.
  void RequestReview() override { ++asked; }
};

// The quests 3001, 3003 and 3004 are already being played in every test. 3002 is left out of the
// push because the first test expects it to be accepted as the follow-up of 3001.
class screens_quest_complete : public ScreenBed {
 protected:
  std::string Pack() const override { return "questreward"; }
  void SetUp() override {
    ScreenBed::SetUp();
    VORN::GameServices services = VORN::GameServices::Registered();
    // The registered services are copied, one entry is replaced and the set is put back, so the
    // other entries stay as the bed made them.
    services.startup = review;
    VORN::GameServices::Set(services);
    // As the boot: the content models ask the pawns who they are.
    VORN::ModelServices models = VORN::ModelServices::Registered();
    // The model services get a plain pointer to the fixture's own member; ownership stays with the
    // fixture.
    models.pawns = &pawnQuestions;
    VORN::ModelServices::Set(models);
    net();
    dm->InitializeData();
    C2S::sNetRecv_NtfyQuestPlayListT playing;
    for (const int64_t quest : {3001, 3003, 3004}) {
      auto info = std::make_shared<VORN::NetPacket::sNetQuestPlayInfoT>();
      info->QuestIdx = quest;
      playing.QuestPlayList.push_back(info);
    }
    net().Push(uint16_t(Recv::NtfyQuestPlayList), playing);
    // The character the quests are handed in to (table index 30).
    npc = engine::GameObject::Create("Npc")->AddComponent<VORN::NonPlayerPawn>();
    // The pawn's id is -40 and its table index 30. A claim sends the id negated, so the tests
    // expect 40 as the spawn index.
    npc->InitPawn(std::make_shared<VORN::cNonPlayerPawnData>(-40, 30, engine::Vector3{1, 0, 1}, 0.0f), nullptr);
  }
  // The recruit test installs its own settings document, and claims raise the static stop on
  // effect popups. Both would reach the next test if they were not put back here.
  void TearDown() override {
    VORN::SystemSettingDocument::SetInst(nullptr);
    VORN::UIManager::SetIsStopedUIEffectEvent(false);
    ScreenBed::TearDown();
  }

  VORN::cQuestDatas& Book() { return dm->QuestDatas(); }
  // The end of a quest's completion talk, as the talk box reports it.
  UIPanel_QuestComplete* Complete(int64_t quest) {
    // The talk's end carries the character along, and the claim later takes its spawn index from
    // it. Nothing opens the board directly here: the quest book does so in response.
    Book().SetTalkEnd(Stage::CompletTalk, Book().GetQuestData(quest), 0, 2, VORN::ModelPawnRef(npc));
    Tick(3);
    return VORN::UIManager::GetWindow<UIPanel_QuestComplete>();
  }
  // Takes the waiting claim off the sent messages, or gives null if none was sent. A later
  // ExpectNothingMore therefore concerns what came after it.
  std::shared_ptr<C2S::sNetSend_QuestRewardT> Claimed() {
    return net().Expect<C2S::sNetSend_QuestRewardT>(uint16_t(Send::QuestReward));
  }
  // Without a random item the answer carries no reward info at all, instead of an empty one. No
  // frame passes in here, so a test can check what the answer changes at once and tick when it
  // needs to.
  void AnswerReward(int64_t quest, VORN::eNetResultType result, int64_t randomItem = 0, int64_t randomCount = 0) {
    C2S::sNetRecv_QuestRewardT reply;
    reply.Result = result;
    reply.QuestIdx = quest;
    if (randomItem > 0) {
      reply.RandomRewardInfo = std::make_unique<VORN::NetPacket::sNetItemIdxCntT>();
      reply.RandomRewardInfo->ItemIdx = randomItem;
      reply.RandomRewardInfo->ItemCnt = randomCount;
    }
    net().Reply(uint16_t(Recv::QuestReward), reply);
  }
  // Takes a list of any slot type that has a value text. A hidden slot becomes "-" and keeps its
  // position, so gaps in the layout stay visible in the comparison.
  static std::vector<std::string> ShownSlots(const auto& slots) {
    std::vector<std::string> out;
    for (const auto& slot : slots)
      out.push_back(Shown(slot.Get()) ? Text(slot->_txtValue.Get()) : "-");
    return out;
  }
  // Reads the mark of each choice slot, including the hidden ones, so the result has five entries
  // even when three choices are offered.
  static std::vector<bool> Marks(const VORN::UIEntry_Popup_QuestBoard& board) {
    std::vector<bool> out;
    for (const auto& slot : board._SelectRewardItems) out.push_back(Shown(slot->_Icon_Select.Get()));
    return out;
  }

  std::shared_ptr<ReviewSpy> review = std::make_shared<ReviewSpy>();
  VORN::PawnModelQuestions pawnQuestions;
  VORN::NonPlayerPawn* npc = nullptr;
};

// The full path of a claim: the board, the choice, the server's answer, the next quest's accept
// and its banner. The steps hang on timers and answers in that order, so none can be moved on its
// own.
TEST_F(screens_quest_complete, AClaimWithAChoiceSendsItAndTheNextQuestFollows) {
  // The spy is set up before the board opens, so an event sent too early would be caught by the
  // check for an empty list further down.
  EventSpy<VORN::cBaseQuestEvent> newQuests(VORN::eEventType::QUEST_NEW_EFFECT);
  UIPanel_QuestComplete* panel = Complete(3001);
  ASSERT_NE(panel, nullptr) << "the quest book's open by class name reaches the board";
  ASSERT_TRUE(IsOpen<UIPanel_QuestComplete>());
  const VORN::UIEntry_Popup_QuestBoard& board = *panel->_board;
  EXPECT_EQ(board._QuestTitle->StringKey(), "UI_STRING_QUEST_FINISH");
  EXPECT_EQ(board._QuestContent->StringKey(), "Q3001");
  EXPECT_EQ(Text(board._txt_FamilyExp.Get()), "1,200");
  EXPECT_FALSE(Shown(board._txt_CharExp.Get())) << "no hero experience";
  // The currency goes to its own text; the other fixed rewards stay item slots,
  // counts capped by kind.
  ASSERT_TRUE(Shown(board._parentVis.Get()));
  EXPECT_EQ(Text(board._txt_Vis.Get()), "5,000");
  // Slot 0 is empty because its currency moved to the separate text, and the others do not close
  // up. An item count above the cap reads "9999+", while the 20000 in slot 3 is a currency and is
  // shown in full.
  EXPECT_EQ(ShownSlots(board._RewardItems), (std::vector<std::string>{"-", "2", "9999+", "20000", "-"}));
  // Three choices: positions 0 to 2, the first marked.
  EXPECT_EQ(ShownSlots(board._SelectRewardItems), (std::vector<std::string>{"1", "1", "1", "-", "-"}));
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(board._SelectRewardItems[size_t(i)]->choiceRewardListIndex, i);
  // Fixed rewards carry -1, which keeps them apart from choice position 0.
  EXPECT_EQ(board._RewardItems[1]->choiceRewardListIndex, -1);
  // The first choice is marked from the start, so a claim without a tap still has a choice to
  // send.
  EXPECT_EQ(Marks(board), (std::vector<bool>{true, false, false, false, false}));
  EXPECT_EQ(ShownSlots(board._RandomRewardItems), (std::vector<std::string>{"1", "1"}));

  ASSERT_TRUE(Click(board._SelectRewardItems[2].Get()));
  EXPECT_EQ(Marks(board), (std::vector<bool>{false, false, true, false, false}));
  ASSERT_TRUE(Click(panel->_Btn_QuestReward.Get()));
  // The button goes away on the tap itself, before any answer, so the same claim cannot be tapped
  // twice.
  EXPECT_FALSE(Shown(panel->_Btn_QuestReward.Get()));
  const auto claim = Claimed();
  ASSERT_NE(claim, nullptr);
  EXPECT_EQ(claim->QuestIdx, 3001);
  // The choice goes out as its position in the list, not as an item index.
  EXPECT_EQ(claim->ChoiceReward, 2);
  EXPECT_EQ(claim->SpawnIdx, 40) << "the handing-in character's pawn id, negated";
  EXPECT_TRUE(VORN::UIManager::IsStopedUIEffectEvent()) << "the effect popups wait for the claim";

  AnswerReward(3001, VORN::eNetResultType::SUCCESS, 5002, 3);
  // Before the claim both candidates were shown; the answer leaves just the one received, with its
  // own count of 3.
  EXPECT_EQ(ShownSlots(board._RandomRewardItems), (std::vector<std::string>{"3", "-"}));
  EXPECT_EQ(board._RandomRewardItems[0]->ItemIndex(), 5002);
  EXPECT_EQ(review->asked, 1) << "3001 is the review quest";
  // The board stays up after the answer so the received reward can be seen before the next step.
  EXPECT_TRUE(IsOpen<UIPanel_QuestComplete>());

  // Half a second later the next quest is accepted through the quest board.
  Advance(0.6f);
  const auto accept = net().Expect<C2S::sNetSend_QuestAcceptT>(uint16_t(Send::QuestAccept));
  ASSERT_NE(accept, nullptr);
  EXPECT_EQ(accept->QuestIdx, 3002);
  EXPECT_TRUE(IsOpen<UIPanel_QuestComplete>()) << "the board waits for the accept";
  // Just the quest index is filled in; the result keeps its default, which lets the accept
  // succeed.
  C2S::sNetRecv_QuestAcceptT accepted;
  accepted.QuestIdx = 3002;
  net().Reply(uint16_t(Recv::QuestAccept), accepted);
  Tick(3);
  EXPECT_FALSE(IsOpen<UIPanel_QuestComplete>());
  EXPECT_FALSE(VORN::UIManager::IsStopedUIEffectEvent()) << "every step of the claim freed the effect popups again";
  EXPECT_EQ(Book().GetQuestData(3001)->State(), VORN::cQuestData::E_QUEST_STATE::QUEST_COMPLETE);

  // 3002 has no registration talk: its banner shows it, then goes.
  UIPanel_QuestRegistTalk* banner = VORN::UIManager::GetWindow<UIPanel_QuestRegistTalk>();
  ASSERT_NE(banner, nullptr);
  ASSERT_TRUE(IsOpen<UIPanel_QuestRegistTalk>());
  EXPECT_EQ(banner->_board->_QuestTitle->StringKey(), "Q3002");
  EXPECT_EQ(banner->_board->_QuestContent->StringKey(), "DESC_3002");
  EXPECT_FALSE(Shown(banner->_board->_Btn_QuestReward.Get()));
  // The new-quest effect is held back while the banner is up, and goes out once when the banner
  // closes.
  EXPECT_TRUE(newQuests.seen.empty());
  Advance(2.6f);
  EXPECT_FALSE(IsOpen<UIPanel_QuestRegistTalk>());
  ASSERT_EQ(newQuests.seen.size(), 1u);
  EXPECT_EQ(newQuests.seen[0].questIndex, 3002);
  net().ExpectNothingMore();
}

// A currency reward on the board shows its tooltip while held, though the
// slot's button lies over the icon; a tap on an item does not.
TEST_F(screens_quest_complete, HoldingACurrencyRewardShowsItsTooltipUntilTheFingerLifts) {
  UIPanel_QuestComplete* panel = Complete(3001);
  ASSERT_NE(panel, nullptr);
  const VORN::UIEntry_Popup_QuestBoard& board = *panel->_board;
  const auto tooltip = [] { return VORN::UIManager::HasOpenWindow<VORN::UIPopup_CurrencyTooltip>(); };
  Slot* currency = board._RewardItems[3].Get();
  ASSERT_EQ(Text(currency->_txtValue.Get()), "20000") << "the currency's count, past an item's cap";
  // The touch starts on the button's object because that lies on top and receives the finger; the
  // tooltip has to work through it.
  ASSERT_TRUE(engine::UITestDriver::TouchDown(currency->_btn->gameObject()));
  // The two waits bracket the hold time: no tooltip after 0.4 seconds, but one after 0.6 in all.
  Advance(0.4f);
  EXPECT_FALSE(tooltip()) << "not held long enough yet";
  Advance(0.2f);
  EXPECT_TRUE(tooltip());
  engine::UITestDriver::TouchUp();
  Tick(3);
  EXPECT_FALSE(tooltip());

  ASSERT_TRUE(engine::UITestDriver::TouchDown(board._RewardItems[1]->_btn->gameObject()));
  // The same 0.6 seconds that brought up the currency's tooltip, so the difference comes from the
  // kind of reward and not from the time.
  Advance(0.6f);
  EXPECT_FALSE(tooltip()) << "an item held";
  engine::UITestDriver::TouchUp();
}

TEST_F(screens_quest_complete, ARefusedClaimClosesTheBoardAndARepeatWithinThreeSecondsIsDropped) {
  UIPanel_QuestComplete* panel = Complete(3004);
  ASSERT_NE(panel, nullptr);
  // Quest 3004 lists a reward that the item table does not know. The slot reports it once, and the
  // board still opens and can be claimed from.
  EXPECT_EQ(CountErrors("UISlot_Popup_QuestBoard_Item.Setup : Not find itemBasicTable = 9999"), 1u);
  ASSERT_TRUE(Click(panel->_Btn_QuestReward.Get()));
  ASSERT_NE(Claimed(), nullptr);
  AnswerReward(3004, VORN::eNetResultType::FAIL);
  Tick(2);
  EXPECT_FALSE(IsOpen<UIPanel_QuestComplete>());
  EXPECT_FALSE(VORN::UIManager::IsStopedUIEffectEvent()) << "a refusal frees the effect popups";
  EXPECT_EQ(Strip(), "ERRMSG_FAIL") << "the refusal's message shows";
  // The refusal leaves the quest unfinished, which is what allows the second talk below to open
  // the board again.
  EXPECT_NE(Book().GetQuestData(3004)->State(), VORN::cQuestData::E_QUEST_STATE::QUEST_COMPLETE);

  // Talked to again at once: the board is back, but the claim waits out its 3 s.
  panel = Complete(3004);
  ASSERT_TRUE(IsOpen<UIPanel_QuestComplete>());
  ASSERT_TRUE(Shown(panel->_Btn_QuestReward.Get()));
  ASSERT_TRUE(Click(panel->_Btn_QuestReward.Get()));
  // The tap was accepted by the button but dropped before sending. The button also stays up, since
  // it is tapped again after the wait.
  net().ExpectNothingMore();
  Advance(3.0f);
  ASSERT_TRUE(Click(panel->_Btn_QuestReward.Get()));
  EXPECT_NE(Claimed(), nullptr);
}

// The stop on effect popups is raised at the claim and normally released by the board's later
// steps. Here the board is gone before they run, so closing has to end in a release as well.
TEST_F(screens_quest_complete, ABoardClosedBeforeItsNextStepStillFreesTheEffectPopups) {
  UIPanel_QuestComplete* panel = Complete(3001);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(Click(panel->_Btn_QuestReward.Get()));
  ASSERT_NE(Claimed(), nullptr);
  // A success without a random reward: the half-second wait for the next step begins just the
  // same.
  AnswerReward(3001, VORN::eNetResultType::SUCCESS);
  Tick();
  ASSERT_TRUE(VORN::UIManager::IsStopedUIEffectEvent());
  // Another flow closes the board within the half second before its next step.
  VORN::UIManager::CloseWindow<UIPanel_QuestComplete>(false);
  Tick();
  ASSERT_FALSE(IsOpen<UIPanel_QuestComplete>());
  Advance(1.0f);
  EXPECT_FALSE(VORN::UIManager::IsStopedUIEffectEvent()) << "the field's effect popups go on";
  // The follow-up accept of 3002, which the first test sees at this point, is not sent once the
  // board is closed.
  net().ExpectNothingMore();
}

// The cut scene needs both the player's setting and the scene asset. Each case also checks that
// the claim is still sent, so a skipped scene must not cost the player the reward.
TEST_F(screens_quest_complete, ARecruitQuestPlaysTheHeroDrawOnlyWhenItsSceneExists) {
  struct Case {
    const char* what;
    bool setting;
    bool sceneAsset;
    bool cutScene;
  };
  const Case cases[] = {
      {"setting on, scene present", true, true, true},
      {"scene missing", true, false, false},
      {"setting off", false, true, false},
  };
  for (const auto& c : cases) {
    // The document is parsed from text, so the key must match the name the parser looks for letter
    // by letter, spelling included.
    VORN::SystemSettingDocument::SetInst(VORN::SystemSettingDocument::Parse(
        c.setting ? R"({"_isPlayRecuitCharacterCutscene": true})" : R"({"_isPlayRecuitCharacterCutscene": false})"));
    // The catalogue outlasts a single pass of the loop, so each case sets or removes the scene
    // explicitly instead of relying on what the previous one left.
    if (c.sceneAsset) {
      engine::AssetCatalogue::RegisterAsset(std::string(VORN::CutsceneManager::kScoutResultScene),
                                            [] { return std::make_unique<engine::Sprite>("scene", ""); });
    } else {
      engine::AssetCatalogue::Unregister(VORN::CutsceneManager::kScoutResultScene);
    }
    // The locators are refreshed after the catalogue has changed and before the board opens, so
    // the check for the scene works on the current case.
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    // The first case leaves this flag raised; without the reset the later cases would read its
    // value and not their own.
    VORN::ClientStateServices::Get().SetIsCutSceneStart(false);

    UIPanel_QuestComplete* panel = Complete(3003);
    ASSERT_NE(panel, nullptr) << c.what;
    ASSERT_TRUE(Click(panel->_Btn_QuestReward.Get())) << c.what;
    EXPECT_EQ(VORN::ClientStateServices::Get().IsCutSceneStart(), c.cutScene) << c.what;
    // The claim follows the cut scene's end (here at once: no scene host runs).
    const auto claim = Claimed();
    ASSERT_NE(claim, nullptr) << c.what;
    EXPECT_EQ(claim->QuestIdx, 3003);
    // The refusal is deliberate: a success would complete 3003, and the next case could not hand
    // it in again.
    AnswerReward(3003, VORN::eNetResultType::FAIL);
    Tick(2);
    // Waits out the three-second claim throttle, or the next case's claim would be dropped.
    Advance(3.0f);
  }
  net().ExpectNothingMore();
}

TEST_F(screens_quest_complete, AnEventsItemsShowInTheListAndTheButtonCloses) {
  std::vector<std::shared_ptr<VORN::cItemData>> items = {std::make_shared<VORN::cItemData>(5001, 4),
                                                         std::make_shared<VORN::cItemData>(12, 30000000)};
  // Opened with its arguments directly and not through a talk: the kind of panel, the items and
  // the event's index 700, which becomes the title key EVENT_700.
  UIPanel_QuestComplete* panel = Open<UIPanel_QuestComplete>(
      engine::AnyList{engine::Any(VORN::eCompletePanel::EVENT), engine::Any(items), engine::Any(int64_t{700})});
  ASSERT_NE(panel, nullptr);
  const VORN::UIEntry_Popup_QuestBoard& board = *panel->_board;
  EXPECT_EQ(board._QuestTitle->StringKey(), "EVENT_700");
  EXPECT_FALSE(Shown(panel->_itemGroup.Get()));
  ASSERT_TRUE(Shown(board._loopScroll.Get()));
  std::vector<std::string> cells;
  for (const auto& cell : board._loopScroll->ViewItemList())
    if (auto* slot = dynamic_cast<Slot*>(cell.Get()); slot && Shown(slot)) cells.push_back(Text(slot->_txtValue.Get()));
  // Items of an event go into the scrolling list and not the fixed slots. The second count,
  // 30000000, exceeds its kind's cap and reads "9999999+", a higher limit than the 9999 of an
  // ordinary item.
  EXPECT_EQ(cells, (std::vector<std::string>{"4", "9999999+"}));
  EXPECT_FALSE(Shown(board._parentFamilyExp.Get()));
  // In this mode the same button just closes the board: the items are on display, and no claim may
  // go to the server.
  ASSERT_TRUE(Click(panel->_Btn_QuestReward.Get()));
  EXPECT_FALSE(IsOpen<UIPanel_QuestComplete>());
  net().ExpectNothingMore();
}

}  // namespace
}  // namespace screentest
