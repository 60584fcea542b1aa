// Quest talks as the quest book and the field screen open them: the talk box
// paged by Next, options and Skip, the answers kept in the quest book and
// sent to the game server through the real network manager, and the talk
// history popup replaying them by speaker.
#include <string>
#include <vector>

#include "engine/ui/UITestDriver.h"
#include "messages/c2s/Quest_records.h"
#include "pawns/core/PawnModelQuestions.h"
#include "pawns/kinds/NonPlayerPawn.h"
#include "shell/EventManager.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "state/models/cQuestDatas.h"
#include "tables/gen/cQuestPlayTalkTable.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/hud/control/UIEntry_PawnList.h"
#include "ui/screens/quest/QuestTalkRules.h"
#include "ui/screens/quest/UIPanel_QuestTalkBox.h"
#include "ui/screens/quest/UIPopup_QuestTalkHistory.h"

namespace screentest {
namespace {

namespace C2S = VORN::NetPacket::C2S;
namespace talk = VORN::quest_talk;
using Send = C2S::eNetSendPID;
using Recv = C2S::eNetRecvPID;
using Stage = VORN::cQuestDatas::STATE;
using VORN::UIPanel_QuestTalkBox;
using VORN::UIPopup_QuestTalkHistory;

talk::TalkRow TalkPage(int64_t npc, std::vector<std::string> options = {}) {
  auto row = std::make_shared<VORN::tbl::cQuestPlayTalkTable_Record>();
  row->NPC_INDEX = npc;
  row->QUESTION_STRKEY = std::move(options);
  return row;
}

// ---- The rules, without a window.

TEST(screens_quest_talk_rules, PagesShowTheirTextOrTheChosenAnswer) {
  auto page = TalkPage(1, {"ANS_1", "", "ANS_3"});
  page->TALK_STRKEY = Arvelin::RecordText("PAGE");
  page->VOICE_ASSETKEY = Arvelin::RecordText("VO_PAGE");
  page->QUESTION_VOICE = {"VO_1", "", "VO_3"};
  struct Case {
    int32_t slot;
    const char* text;
    const char* voice;
  };
  const Case cases[] = {{0, "PAGE", "VO_PAGE"}, {1, "ANS_1", "VO_1"}, {2, "PAGE", "VO_PAGE"}, {3, "ANS_3", "VO_3"}};
  for (const auto& c : cases) {
    const talk::PageLine line = talk::PageLineOf(*page, c.slot);
    EXPECT_EQ(line.textKey, c.text) << c.slot;
    EXPECT_EQ(line.voiceKey, c.voice) << c.slot;
  }
  // Short option lists read as empty entries.
  EXPECT_EQ(talk::PageLineOf(*TalkPage(1, {"ONLY"}), 3).textKey, "");
  EXPECT_FALSE(talk::IsQuestionPage(*TalkPage(1)));
  EXPECT_FALSE(talk::IsQuestionPage(*TalkPage(1, {"", "B"})));
  EXPECT_TRUE(talk::IsQuestionPage(*TalkPage(1, {"A"})));
}

TEST(screens_quest_talk_rules, SkipStopsOnTheNextQuestionOrEndsAfterTheLastPage) {
  // Steps 1 plain, 2 plain, 3 question, 4 plain.
  const auto lookup = [](int64_t group, int32_t step) -> talk::TalkRow {
    if (group != 5 || step < 1 || step > 4) return nullptr;
    auto row = step == 3 ? TalkPage(1, {"Q"}) : TalkPage(1);
    row->TALK_STEP = step;
    return row;
  };
  const talk::SkipStop toQuestion = talk::SkipWalk(5, 1, lookup);
  ASSERT_NE(toQuestion.row, nullptr);
  EXPECT_EQ(toQuestion.row->TALK_STEP, 3);
  const talk::SkipStop toEnd = talk::SkipWalk(5, 3, lookup);
  EXPECT_EQ(toEnd.row, nullptr);
  EXPECT_EQ(toEnd.missingStep, 5);
  EXPECT_EQ(talk::SkipWalk(5, INT32_MAX, lookup).missingStep, INT32_MAX) << "the last step number ends the walk";
}

TEST(screens_quest_talk_rules, HistoryColumnsFollowTheSpeakersOrder) {
  using C = talk::HistoryColumn;
  struct Case {
    const char* what;
    std::vector<talk::TalkRow> pages;
    std::vector<uint8_t> answers;
    std::vector<std::pair<C, int32_t>> want;  // column and option of each entry
  };
  const auto plain = [](int64_t npc) { return TalkPage(npc); };
  const auto question = [](int64_t npc) { return TalkPage(npc, {"A", "B", "C"}); };
  const Case cases[] = {
      {"one speaker", {plain(1), plain(1), plain(1)}, {}, {{C::Left, 0}, {C::Left, 0}, {C::Left, 0}}},
      {"third speaker goes left again",
       {plain(1), plain(2), plain(1), plain(3), plain(2)},
       {},
       {{C::Left, 0}, {C::Right, 0}, {C::Left, 0}, {C::Left, 0}, {C::Right, 0}}},
      {"a question shows the choice, then its answer",
       {plain(1), question(1), question(2), plain(1)},
       {2},
       {{C::Left, 0}, {C::Middle, 2}, {C::Right, 2}, {C::Left, 0}}},
      {"two questions take the answers in order",
       {question(1), question(1), question(1), question(1)},
       {3, 1},
       {{C::Middle, 3}, {C::Left, 3}, {C::Middle, 1}, {C::Left, 1}}},
      {"a question without a recorded answer shows its answer page's own text",
       {question(1), question(2)},
       {},
       {{C::Right, 0}}},
      {"an answer no option has is no choice", {question(1), question(1)}, {7}, {{C::Left, 0}}},
  };
  for (const auto& c : cases) {
    const auto entries = talk::LayoutTalkHistory(c.pages, c.answers);
    std::vector<std::pair<C, int32_t>> got;
    for (const auto& e : entries) got.emplace_back(e.column, e.option);
    EXPECT_EQ(got, c.want) << c.what;
  }
}

// ---- The windows, opened by the quest book and the field screen.

class screens_quest_talk : public ScreenBed {
 protected:
  std::string Pack() const override { return "quest"; }
  void SetUp() override {
    ScreenBed::SetUp();
    // As the client's boot: the events ask the pawns what they are.
    VORN::EventManager::SetPawnServices(std::make_shared<VORN::PawnEventQuestions>());
    net();
    // As the world entry does: the quest book from the tables, then the
    // server's playing quests.
    dm->InitializeData();
    C2S::sNetRecv_NtfyQuestPlayListT playing;
    for (const int64_t quest : {501, 502, 503}) {
      auto info = std::make_shared<VORN::NetPacket::sNetQuestPlayInfoT>();
      info->QuestIdx = quest;
      playing.QuestPlayList.push_back(info);
    }
    net().Push(uint16_t(Recv::NtfyQuestPlayList), playing);
    npc = MakePawn(21, engine::Vector3(0, 0, 5), 7);
  }
  void TearDown() override {
    VORN::EventManager::SetPawnServices(nullptr);
    ScreenBed::TearDown();
  }

  VORN::cQuestDatas& Book() { return dm->QuestDatas(); }
  // The quest book's talk start, as its quest board calls it.
  UIPanel_QuestTalkBox* StartTalk(int64_t quest, int64_t group, Stage stage = Stage::DoingTalk) {
    Book().SetTalk(stage, Book().GetQuestData(quest), group, 1, VORN::ModelPawnRef(npc));
    Tick(3);
    return VORN::UIManager::GetWindow<UIPanel_QuestTalkBox>();
  }
  // A tap without the bed's pause before it.
  static void TapNow(engine::Component* widget) {
    engine::UITestDriver::Click(widget->gameObject());
    Tick();
  }
  static std::string Page(UIPanel_QuestTalkBox* box) { return Text(box->_txtText.Get()); }
  // The answer texts of a 505 the client sent.
  std::vector<std::pair<int64_t, std::string>> Sent505() {
    std::vector<std::pair<int64_t, std::string>> out;
    const auto sent = net().Expect<C2S::sNetSend_NtfyQuestTalkHistoryUpdateT>(uint16_t(Send::NtfyQuestTalkHistoryUpdate));
    if (!sent) return out;
    for (const auto& e : sent->History.Items())
      if (e) out.emplace_back(e->QuestIdx, e->History.value_or(""));
    return out;
  }

  VORN::CharacterPawn* npc = nullptr;
};

TEST_F(screens_quest_talk, TheQuestBooksTalkPagesByNextAndSendsTheChosenAnswer) {
  UIPanel_QuestTalkBox* box = StartTalk(501, 9001);
  ASSERT_NE(box, nullptr) << "the quest book's open by class name reaches the talk box";
  ASSERT_TRUE(IsOpen<UIPanel_QuestTalkBox>());
  EXPECT_EQ(Page(box), "T9001_1");
  EXPECT_EQ(Text(box->_txtNPCName.Get()), "NPC_30");
  EXPECT_EQ(sound->played, (std::vector<std::string>{"VOICE Voice_9001_1"}));
  EXPECT_TRUE(Shown(box->_btnNext.Get()));
  EXPECT_FALSE(Shown(box->_parentChoice.Get()));

  // Within half a second of opening, Next does nothing.
  TapNow(box->_btnNext.Get());
  EXPECT_EQ(Page(box), "T9001_1");
  // Two taps within half a second advance once.
  ASSERT_TRUE(Click(box->_btnNext.Get()));
  Advance(0.2f);
  TapNow(box->_btnNext.Get());
  EXPECT_EQ(Page(box), "T9001_2");

  // The question page: options only.
  EXPECT_FALSE(Shown(box->_btnNext.Get()));
  EXPECT_FALSE(Shown(box->_btnSkip.Get()));
  ASSERT_TRUE(Shown(box->_parentChoice.Get()));
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(Shown(box->_btnQuestions[i].Get())) << i;
    EXPECT_FALSE(Shown(box->_goSelectQuestions[i].Get())) << i;
  }
  EXPECT_EQ(box->_txtQuestions[2]->StringKey(), "OPT_3");

  ASSERT_TRUE(Click(box->_btnQuestions[2].Get()));
  EXPECT_EQ(Page(box), "ANS_3") << "the next page shows the answer to option 3";
  EXPECT_EQ(sound->played.back(), "VOICE Voice_Answer_3");
  EXPECT_TRUE(Shown(box->_goSelectQuestions[2].Get()));
  EXPECT_FALSE(box->_btnQuestions[0]->interactable());
  EXPECT_TRUE(Shown(box->_btnNext.Get()));
  Advance(0.2f);
  EXPECT_FALSE(Shown(box->_parentChoice.Get())) << "the options go 100 ms after the choice";
  EXPECT_EQ(Sent505(), (std::vector<std::pair<int64_t, std::string>>{{501, "3"}}));
  EXPECT_EQ(Book().SelectTalkHistoryDatas().At(501), (std::vector<uint8_t>{3}));

  // The last page: a voice with no asset row is logged and not played.
  const size_t voices = sound->played.size();
  ASSERT_TRUE(Click(box->_btnNext.Get()));
  EXPECT_EQ(Page(box), "T9001_4");
  EXPECT_EQ(sound->played.size(), voices);
  EXPECT_EQ(CountErrors("UIPanel_QuestTalkBox.SetUI : Not find assetTable : VO_MISSING"), 1u);
  // Next on the last page ends the talk and closes the box.
  ASSERT_TRUE(Click(box->_btnNext.Get()));
  EXPECT_FALSE(IsOpen<UIPanel_QuestTalkBox>());
  net().ExpectNothingMore();
}

TEST_F(screens_quest_talk, AnswersOfEveryQuestGoTogetherInTheBooksOrder) {
  UIPanel_QuestTalkBox* box = StartTalk(502, 9002);
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(Click(box->_btnQuestions[0].Get()));
  EXPECT_EQ(Page(box), "ANS_X");
  EXPECT_EQ(Sent505(), (std::vector<std::pair<int64_t, std::string>>{{502, "1"}}));
  ASSERT_TRUE(Click(box->_btnNext.Get()));
  ASSERT_FALSE(IsOpen<UIPanel_QuestTalkBox>());

  box = StartTalk(501, 9001);
  ASSERT_TRUE(Click(box->_btnNext.Get()));
  ASSERT_TRUE(Click(box->_btnQuestions[2].Get()));
  EXPECT_EQ(Sent505(), (std::vector<std::pair<int64_t, std::string>>{{502, "1"}, {501, "3"}}));

  // A later talk of the same quest adds to its list.
  Book().SelectTalkHistoryDatas().Remove(502);
  box = StartTalk(501, 9001);
  ASSERT_TRUE(Click(box->_btnNext.Get()));
  ASSERT_TRUE(Click(box->_btnQuestions[0].Get()));
  EXPECT_EQ(Sent505(), (std::vector<std::pair<int64_t, std::string>>{{501, "3,1"}}));
  // A quest answered again after its removal takes the freed first place,
  // as the runtime's dictionary reuses it.
  box = StartTalk(502, 9002);
  ASSERT_TRUE(Click(box->_btnQuestions[0].Get()));
  EXPECT_EQ(Sent505(), (std::vector<std::pair<int64_t, std::string>>{{502, "1"}, {501, "3,1"}}));
  net().ExpectNothingMore();
}

TEST_F(screens_quest_talk, ARecordPastOneFrameStaysHereAndSendsNothing) {
  // About 64 KB of earlier answers: with one more the record no longer fits.
  Book().SelectTalkHistoryDatas().Set(int64_t{503}, std::vector<uint8_t>(32760, 1));
  UIPanel_QuestTalkBox* box = StartTalk(502, 9002);
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(Click(box->_btnQuestions[0].Get()));
  EXPECT_EQ(Page(box), "ANS_X") << "the talk goes on";
  EXPECT_EQ(Book().SelectTalkHistoryDatas().At(502), (std::vector<uint8_t>{1}));
  EXPECT_EQ(CountErrors("does not fit a frame; not sent"), 1u);
  EXPECT_EQ(CountErrors("too large to send"), 0u) << "nothing reached the network manager";
  net().ExpectNothingMore();
}

TEST_F(screens_quest_talk, SkipStopsOnAQuestionAndEndsTheTalkAfterIt) {
  std::vector<std::pair<Stage, int32_t>> ends;
  UIPanel_QuestTalkBox* box = StartTalk(501, 9001);
  ASSERT_NE(box, nullptr);
  Advance(0.6f);
  ASSERT_TRUE(Click(box->_btnSkip.Get()));
  EXPECT_EQ(Page(box), "T9001_2") << "Skip never passes a question";
  ASSERT_TRUE(Click(box->_btnQuestions[1].Get()));
  // Option 2 has no answer text on the next page: the page's own text shows.
  EXPECT_EQ(Page(box), "T9001_3");
  EXPECT_EQ(Text(box->_txtNPCName.Get()), "NPC_40");
  EXPECT_EQ(Sent505(), (std::vector<std::pair<int64_t, std::string>>{{501, "2"}}));
  ASSERT_TRUE(Click(box->_btnSkip.Get()));
  EXPECT_FALSE(IsOpen<UIPanel_QuestTalkBox>()) << "no question left: Skip ends the talk";
  EXPECT_EQ(box->CurrentTalk(), nullptr);
  net().ExpectNothingMore();
}

TEST_F(screens_quest_talk, TheQuestBookHearsTheEndWithTheStepAfterTheLastPage) {
  // The box as the quest book opens it, with a handler of its own.
  std::vector<std::string> heard;
  const auto handler = [&heard](Stage stage, VORN::cQuestDatas::QuestPtr quest, int64_t group, int32_t step,
                                VORN::ModelPawnRef) {
    heard.push_back(std::to_string(int(stage)) + " " + std::to_string(quest ? quest->Index() : 0) + " " +
                    std::to_string(group) + " " + std::to_string(step));
  };
  const auto open = [&](int64_t group, Stage stage) {
    VORN::cQuestDatas::QuestTalkBoxArgs args{VORN::eTalkType::QUEST, talk::FindTalkRow(group, 1),
                                             VORN::ModelPawnRef(npc), stage, Book().GetQuestData(503), handler};
    return Open<UIPanel_QuestTalkBox>(engine::AnyList{args});
  };
  UIPanel_QuestTalkBox* box = open(9004, Stage::DoingTalk);
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(Click(box->_btnNext.Get()));
  EXPECT_FALSE(IsOpen<UIPanel_QuestTalkBox>()) << "a one-page talk ends on Next";
  // Closed from outside (the player is hit), a registration talk still
  // registers, with the step after the shown one; an ended talk does not
  // report twice.
  box = open(9001, Stage::RegistTalk);
  VORN::UIManager::CloseWindow<UIPanel_QuestTalkBox>(false);
  Tick();
  EXPECT_EQ(heard, (std::vector<std::string>{"2 503 9004 2", "1 503 9001 2"}));
}

TEST_F(screens_quest_talk, ATalkWithoutAQuestKeepsAndSendsNoAnswer) {
  // A plain talk of a character, as the field screen opens it.
  VORN::cQuestDatas::QuestTalkBoxArgs args{VORN::eTalkType::NORMALTALK, talk::FindTalkRow(9002, 1),
                                           VORN::ModelPawnRef(npc)};
  UIPanel_QuestTalkBox* box = Open<UIPanel_QuestTalkBox>(engine::AnyList{args});
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(Click(box->_btnQuestions[0].Get()));
  EXPECT_EQ(Page(box), "ANS_X");
  EXPECT_EQ(Book().SelectTalkHistoryDatas().Count(), 0);
  ASSERT_TRUE(Click(box->_btnNext.Get()));
  EXPECT_FALSE(IsOpen<UIPanel_QuestTalkBox>());
  net().ExpectNothingMore();
}

TEST_F(screens_quest_talk, TheHerosOwnTalkShowsTheHeroAndItsPortrait) {
  engine::AssetCatalogue::RegisterAsset("SPR_Hero_7", [] { return std::make_unique<engine::Sprite>("SPR_Hero_7", ""); });
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  // No character row for the speaker: the talk's pawn (hero 7) speaks.
  VORN::cQuestDatas::QuestTalkBoxArgs args{VORN::eTalkType::NORMALTALK, talk::FindTalkRow(9005, 1),
                                           VORN::ModelPawnRef(npc)};
  UIPanel_QuestTalkBox* box = Open<UIPanel_QuestTalkBox>(engine::AnyList{args}, 5);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(Text(box->_txtNPCName.Get()), "HERO_7");
  ASSERT_NE(box->_imgNPCIcon->sprite(), nullptr);
  EXPECT_EQ(box->_imgNPCIcon->sprite()->name(), "SPR_Hero_7");
}

TEST_F(screens_quest_talk, ACharactersServicesFollowItsTalk) {
  auto* character = engine::GameObject::Create("Npc")->AddComponent<VORN::NonPlayerPawn>();
  character->InitPawn(std::make_shared<VORN::cNonPlayerPawnData>(-40, 30, engine::Vector3{1, 0, 1}, 0.0f), nullptr);
  EventSpy<VORN::cTSEventNPCEvent> talkEnds(VORN::eEventType::TS_EVENT_NPC_TALK_END);
  int served = 0;
  VORN::InteractionFunctionList services;
  for (int i = 0; i < 3; ++i) {
    auto info = std::make_shared<VORN::cInteractionFunctionInfo>();
    info->pawn = character;
    info->npcFunctionType = VORN::eNpcFunctionType::CONSUME_SHOP;
    info->action = [&served] { ++served; };
    services.push_back(info);
  }
  VORN::cQuestDatas::QuestTalkBoxArgs args{VORN::eTalkType::INTERACTION, talk::FindTalkRow(9005, 1),
                                           VORN::ModelPawnRef(character)};
  UIPanel_QuestTalkBox* box = Open<UIPanel_QuestTalkBox>(engine::AnyList{args, engine::Any(services)});
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(Shown(box->_talkList.Get())) << "three services show the list";
  // Skip waits half a second in a character's talk.
  TapNow(box->_btnSkip.Get());
  EXPECT_EQ(Page(box), "T9005_1");
  ASSERT_TRUE(Click(box->_btnNext.Get()));
  ASSERT_TRUE(Click(box->_btnNext.Get()));
  ASSERT_TRUE(Click(box->_btnNext.Get()));
  EXPECT_TRUE(IsOpen<UIPanel_QuestTalkBox>()) << "after the last page the box stays with the services";
  EXPECT_EQ(talkEnds.seen.size(), 1u) << "the trigger system hears the talk's end";
  ASSERT_TRUE(Click(box->_talkList->_talkListOptions[1]->_btnTalkActive.Get()));
  EXPECT_EQ(served, 1);
  // Skip with nothing left closes it.
  ASSERT_TRUE(Click(box->_btnSkip.Get()));
  EXPECT_FALSE(IsOpen<UIPanel_QuestTalkBox>());
}

TEST_F(screens_quest_talk, TheHistoryReplaysAClearedQuestsTalksBySpeaker) {
  Atlas("UIAtlas_Icon_Character", {"SPR_Icon_30"});
  Atlas("UIAtlas_Icon_Monster", {"SPR_Icon_40"});
  // The server's saved answers, as the first requests bring them.
  C2S::sNetRecv_QuestTalkHistoryT saved;
  auto entry = std::make_shared<VORN::NetPacket::sNetQuestTalkHistoryT>();
  entry->QuestIdx = 501;
  entry->History = "1";
  saved.History.push_back(entry);
  auto objective = std::make_shared<VORN::NetPacket::sNetQuestTalkHistoryT>();
  objective->QuestIdx = 505;
  objective->History = "1";
  saved.History.push_back(objective);
  dm->RecvPkt_QuestTalkHistory(saved);

  UIPopup_QuestTalkHistory* popup = Open<UIPopup_QuestTalkHistory>(engine::AnyList{engine::Any(int64_t{501})}, 5);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Text(popup->_txtTitle.Get()), "QUEST_501");
  // Registration talk: 30, 30 (question, answered 1), 40 (answer), 50; then
  // the completion talk: 40. Speakers 30 and 50 go left, 40 right.
  const auto shown = [](const std::vector<engine::Ref<VORN::UISlot_QuestTalkItem>>& column) {
    std::vector<std::string> out;
    for (const auto& item : column)
      if (Shown(item.Get())) out.push_back(Text(item->_txtContents.Get()));
    return out;
  };
  EXPECT_EQ(shown(popup->_leftTalkSlot), (std::vector<std::string>{"T9001_1", "T9001_4"}));
  EXPECT_EQ(shown(popup->_midTalkSlot), (std::vector<std::string>{"OPT_1"}));
  EXPECT_EQ(shown(popup->_rightTalkSlot), (std::vector<std::string>{"ANS_1", "T9003_1"}));
  ASSERT_FALSE(popup->_rightTalkSlot.empty());
  EXPECT_EQ(Text(popup->_rightTalkSlot[0]->_txtCharName.Get()), "NPC_40");
  ASSERT_NE(popup->_leftTalkSlot[0]->_ImgCharIcon->sprite(), nullptr);
  EXPECT_EQ(popup->_leftTalkSlot[0]->_ImgCharIcon->sprite()->name(), "SPR_Icon_30");
  ASSERT_NE(popup->_rightTalkSlot[0]->_ImgCharIcon->sprite(), nullptr);
  EXPECT_EQ(popup->_rightTalkSlot[0]->_ImgCharIcon->sprite()->name(), "SPR_Icon_40");

  // Another quest reuses the entries and hides the surplus.
  popup = Open<UIPopup_QuestTalkHistory>(engine::AnyList{engine::Any(int64_t{503})});
  EXPECT_EQ(shown(popup->_leftTalkSlot), (std::vector<std::string>{"T9004_1"}));
  EXPECT_EQ(shown(popup->_midTalkSlot), (std::vector<std::string>{}));
  EXPECT_EQ(shown(popup->_rightTalkSlot), (std::vector<std::string>{}));

  // A talk objective's pages come between the registration and completion talks.
  popup = Open<UIPopup_QuestTalkHistory>(engine::AnyList{engine::Any(int64_t{505})});
  EXPECT_EQ(Text(popup->_txtTitle.Get()), "QUEST_505");
  EXPECT_EQ(shown(popup->_leftTalkSlot), (std::vector<std::string>{"T9004_1", "ANS_X"}));
  EXPECT_EQ(shown(popup->_midTalkSlot), (std::vector<std::string>{"OPT_X"}));
  EXPECT_EQ(shown(popup->_rightTalkSlot), (std::vector<std::string>{"T9003_1"}));

  // No text record: the title stays and the list is empty.
  popup = Open<UIPopup_QuestTalkHistory>(engine::AnyList{engine::Any(int64_t{999})});
  EXPECT_EQ(Text(popup->_txtTitle.Get()), "QUEST_505");
  EXPECT_TRUE(shown(popup->_leftTalkSlot).empty());
  EXPECT_TRUE(shown(popup->_midTalkSlot).empty());
  EXPECT_TRUE(shown(popup->_rightTalkSlot).empty());
  ASSERT_TRUE(Click(popup->_btnClose.Get()));
  EXPECT_FALSE(IsOpen<UIPopup_QuestTalkHistory>());
}

}  // namespace
}  // namespace screentest
