// Talks in the popup over the field screen, as the quest book opens it for a
// quest with no character to talk to and the trigger system for a talk with
// no character on the map: pages that go on with the page animation, Next's
// half-second guard, Skip, and who hears the end. And the notice that points
// at a quest in progress.
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/AssetCatalogue.h"
#include "engine/ui/Sprite.h"
#include "framework/BaseAssetManager.h"
#include "messages/c2s/Quest_records.h"
#include "shell/EventManager.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "state/models/cQuestDatas.h"
#include "tests/support/OpenShapeGuard.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/screens/quest/QuestTalkRules.h"
#include "ui/screens/quest/UIPanel_QuestComplete.h"
#include "ui/screens/quest/UIPopup_QuestMessage.h"

namespace screentest {
namespace {

namespace C2S = VORN::NetPacket::C2S;
using Recv = C2S::eNetRecvPID;
using Stage = VORN::cQuestDatas::STATE;
using VORN::UIPopup_QuestAccess;
using VORN::UIPopup_QuestMessage;

class screens_quest_message : public ScreenBed {
 protected:
  std::string Pack() const override { return "quest"; }
  void SetUp() override {
    ScreenBed::SetUp();
    net();
    dm->InitializeData();
    C2S::sNetRecv_NtfyQuestPlayListT playing;
    auto info = std::make_shared<VORN::NetPacket::sNetQuestPlayInfoT>();
    info->QuestIdx = 501;
    playing.QuestPlayList.push_back(info);
    net().Push(uint16_t(Recv::NtfyQuestPlayList), playing);
  }
  VORN::cQuestDatas& Book() { return dm->QuestDatas(); }
  static std::string Page(UIPopup_QuestMessage* popup) { return Text(popup->_txtText.Get()); }
  // Every step of the talk's end as its handler hears it.
  VORN::cQuestDatas::TalkEndAction Recorder(std::vector<std::pair<int64_t, int32_t>>& heard) {
    return [&heard](Stage, VORN::cQuestDatas::QuestPtr, int64_t group, int32_t step, VORN::ModelPawnRef) {
      heard.emplace_back(group, step);
    };
  }
  // As the quest book opens it, [row, context]; with a target as the trigger's talk does, [row, none, target].
  UIPopup_QuestMessage* OpenTalk(int64_t group, int32_t step, engine::Any context, engine::Any target = {}) {
    engine::AnyList args{engine::Any(VORN::quest_talk::FindTalkRow(group, step)), std::move(context)};
    if (!target.IsNull()) args.push_back(std::move(target));
    return Open<UIPopup_QuestMessage>(std::move(args));
  }
};

TEST_F(screens_quest_message, ARemoteQuestsTalkRunsOnWithItsAnimationAndRegistersTheQuest) {
  const auto quest = Book().GetQuestData(504);
  ASSERT_TRUE(quest && quest->IsRemote()) << "504 starts without a character";
  Book().SetTalk(Stage::RegistTalk, quest, 9006, 1, nullptr);
  Tick(2);
  UIPopup_QuestMessage* popup = VORN::UIManager::GetWindow<UIPopup_QuestMessage>();
  ASSERT_NE(popup, nullptr) << "the quest book's open by class name reaches the popup";
  ASSERT_TRUE(IsOpen<UIPopup_QuestMessage>());
  EXPECT_EQ(Page(popup), "T9006_1");
  EXPECT_EQ(Text(popup->_txtNPCName.Get()), "NPC_30");
  EXPECT_FLOAT_EQ(popup->_ani->LastPlayed(-1).normalizedTime, 0.0f) << "a new speaker plays the page from its start";
  // Next in the first half second is ignored.
  engine::UITestDriver::Click(popup->_btnNext->gameObject());
  Tick();
  EXPECT_EQ(Page(popup), "T9006_1");

  // The page's part-way event brings the same speaker's next page, its
  // animation half a second in.
  Advance(1.5f);
  EXPECT_EQ(Page(popup), "T9006_2");
  EXPECT_GT(popup->_ani->LastPlayed(-1).normalizedTime, 0.0f);
  Advance(1.1f);
  EXPECT_EQ(Page(popup), "T9006_3");
  // The last page waits for its animation's end, then the quest registers.
  Advance(1.1f);
  EXPECT_TRUE(IsOpen<UIPopup_QuestMessage>()) << "no next page: the part-way event does nothing";
  Advance(1.6f);
  EXPECT_FALSE(IsOpen<UIPopup_QuestMessage>());
  Tick(2);
  auto* banner = VORN::UIManager::GetWindow<VORN::UIPanel_QuestRegistTalk>();
  ASSERT_NE(banner, nullptr) << "the quest book heard the end of the registration talk";
  EXPECT_TRUE(IsOpen<VORN::UIPanel_QuestRegistTalk>());
  EXPECT_EQ(banner->_board->_QuestTitle->StringKey(), "QUEST_504");
}

TEST_F(screens_quest_message, NextAndSkipReportTheStepAfterTheLastShown) {
  std::vector<std::pair<int64_t, int32_t>> heard;
  // Speakers alternate: only the animation's end or Next turns the page.
  UIPopup_QuestMessage* popup =
      OpenTalk(9007, 1, engine::Any(UIPopup_QuestMessage::QuestArgs{Stage::DoingTalk, Book().GetQuestData(501),
                                                                    Recorder(heard)}));
  ASSERT_NE(popup, nullptr);
  Advance(1.6f);
  EXPECT_EQ(Page(popup), "T9007_1") << "another speaker follows: the part-way event waits";
  ASSERT_TRUE(Click(popup->_btnNext.Get()));
  EXPECT_EQ(Page(popup), "T9007_2");
  EXPECT_EQ(Text(popup->_txtNPCName.Get()), "NPC_40");
  ASSERT_TRUE(Click(popup->_btnSkip.Get()));
  EXPECT_FALSE(IsOpen<UIPopup_QuestMessage>());
  EXPECT_EQ(heard, (std::vector<std::pair<int64_t, int32_t>>{{9007, 3}})) << "Skip on page 2 reports step 3";

  // Through to the end: the step after the last page.
  heard.clear();
  popup = OpenTalk(9004, 1, engine::Any(UIPopup_QuestMessage::QuestArgs{Stage::DoingTalk, Book().GetQuestData(501),
                                                                        Recorder(heard)}));
  ASSERT_TRUE(Click(popup->_btnNext.Get()));
  EXPECT_FALSE(IsOpen<UIPopup_QuestMessage>());
  EXPECT_EQ(heard, (std::vector<std::pair<int64_t, int32_t>>{{9004, 2}}));
}

TEST_F(screens_quest_message, AnEarlierSpeakersPortraitArrivingLateIsDropped) {
  for (const char* sprite : {"SPR_Talk_30", "SPR_Talk_40"})
    engine::AssetCatalogue::RegisterAsset(sprite, [name = std::string(sprite)] {
      return std::make_unique<engine::Sprite>(name, "");
    });
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  Assets::Hold("SPR_Talk_30");
  UIPopup_QuestMessage* popup = OpenTalk(9007, 1, engine::Any());
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(Shown(popup->_imgNPCIcon.Get())) << "no portrait while the speaker's loads";
  ASSERT_TRUE(Click(popup->_btnNext.Get()));
  ASSERT_EQ(Text(popup->_txtNPCName.Get()), "NPC_40");
  Tick(2);
  ASSERT_TRUE(Shown(popup->_imgNPCIcon.Get()));
  EXPECT_EQ(popup->_imgNPCIcon->sprite()->name(), "SPR_Talk_40");
  Assets::Release("SPR_Talk_30");
  Tick(3);
  EXPECT_EQ(popup->_imgNPCIcon->sprite()->name(), "SPR_Talk_40") << "the page shows its own speaker";
}

TEST_F(screens_quest_message, ATriggersTalkReportsItsCharactersTalkEnd) {
  EventSpy<VORN::cTSEventNPCEvent> talkEnds(VORN::eEventType::TS_EVENT_NPC_TALK_END);
  UIPopup_QuestMessage* popup = OpenTalk(9004, 1, engine::Any(), engine::Any(int64_t{30}));
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(talkEnds.seen.empty());
  ASSERT_TRUE(Click(popup->_btnNext.Get()));
  EXPECT_FALSE(IsOpen<UIPopup_QuestMessage>());
  ASSERT_EQ(talkEnds.seen.size(), 1u);
  EXPECT_EQ(talkEnds.seen[0].tableIndex, 30);
  // Without a first page its shape refuses the opening: nothing opens.
  {
    vorn::test::ExpectedRefusals refused;
    Open<UIPopup_QuestMessage>(engine::AnyList{});
    EXPECT_FALSE(IsOpen<UIPopup_QuestMessage>());
    EXPECT_EQ(refused.lines().size(), 1u);
  }
}

TEST_F(screens_quest_message, TheQuestNoticeShowsAPlayingQuestAFrameLaterAndGoesWithItsAnimation) {
  EventSpy<VORN::cTSEventNPCEvent> talkEnds(VORN::eEventType::TS_EVENT_NPC_TALK_END);
  // Not in progress: closed at once, its body never shown.
  UIPopup_QuestAccess* notice = Open<UIPopup_QuestAccess>(engine::AnyList{engine::Any(Book().GetQuestData(504))});
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(IsOpen<UIPopup_QuestAccess>());
  EXPECT_FALSE(Shown(notice->_goBase.Get()));

  VORN::UIManager::OpenWindow<UIPopup_QuestAccess>(engine::AnyList{engine::Any(Book().GetQuestData(501))});
  EXPECT_FALSE(Shown(notice->_goBase.Get())) << "the body waits a frame";
  Tick();
  ASSERT_TRUE(Shown(notice->_goBase.Get()));
  EXPECT_EQ(Text(notice->_Text_QuestGuide_Title.Get()), "QUEST_501");
  EXPECT_EQ(sound->played.back(), "SE SE_UI_Quest_Success");
  Advance(2.1f);
  EXPECT_FALSE(IsOpen<UIPopup_QuestAccess>());
  // Only the quest an NPC gave ends that NPC's talk as its notice goes.
  ASSERT_EQ(talkEnds.seen.size(), 1u);
  EXPECT_EQ(talkEnds.seen[0].tableIndex, 30);
}

}  // namespace
}  // namespace screentest
