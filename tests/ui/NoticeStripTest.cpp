// The notice and epic strips: queued messages one after the other, the
// SYSTEM ticker timeline, the toast pause and the one-line epic text.
#include <gmock/gmock.h>

#include "UITestSupport.h"
#include "engine/ui/Screen.h"
#include "messages/common/ChatRecords_generated.h"
#include "state/DataManager.h"
#include "tables/gen/cStringTable.h"
#include "ui/framework/UISystem_NoticeMessage.h"

namespace uitest {
namespace {

using VORN::eNetIngameMsgType;
using VORN::UISystem_GetEpicMessage;
using VORN::UISystem_NoticeMessage;

class ui_misc_Notices : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    VORN::DataManager::ResetForTests();
    VORN::DataManager::inst()->Initialize(engine::GameObject::Create("GAME_MAIN"));
    // The ticker's start and end positions depend on the screen width, so it is fixed here for the
    // numbers worked out below.
    engine::Screen::SetResolution(1000, 500, true);
  }
  void TearDown() override {
    UITest::TearDown();
    // Reset comes after the UI teardown, so the windows go while the data manager they use is
    // still there.
    VORN::DataManager::ResetForTests();
  }
  template <class T>
  T* Post(const std::string& text, eNetIngameMsgType type) {
    // The strips take their arguments by position: the text first, then the message type.
    UIManager::OpenWindow<T>(engine::AnyList{engine::Any(text), engine::Any(type)});
    Tick(3);
    return UIManager::GetWindow<T>();
  }
  template <class T>
  static std::string Shown(T* w) {
    // A hidden panel reads as "-", so text left over in its label is not mistaken for a shown
    // message.
    return w->_tfMessagePanel->gameObject()->activeSelf() ? w->msgText->text() : "-";
  }
  static float Speed(engine::Animation* a) { return a->defaultState()->speed; }
  // Turns seconds into whole frames, rounded to the nearest: 2.5 s at 0.25 s a frame is 10 frames,
  // 3.25 s is 13.
  static void Seconds(float s, float dt = 0.25f) { engine::Engine::RunFrames(static_cast<int>(s / dt + 0.5f), dt); }
};

TEST_F(ui_misc_Notices, ImportantMessagesFollowEachOtherAfterTheClip) {
  auto* w = Post<UISystem_NoticeMessage>("first", eNetIngameMsgType::IMPORTANT);
  ASSERT_NE(w, nullptr);
  Post<UISystem_NoticeMessage>("second", eNetIngameMsgType::IMPORTANT);
  EXPECT_EQ(Shown(w), "first");
  // The message on screen is not counted, only the one waiting behind it.
  EXPECT_EQ(w->QueuedCount(), 1u);
  Seconds(2.5f);
  EXPECT_EQ(Shown(w), "first");
  Seconds(1.0f);
  EXPECT_EQ(Shown(w), "second") << "after the first one's clip ended";
  Seconds(3.5f);
  EXPECT_EQ(Shown(w), "-") << "the queue ran out";
  EXPECT_TRUE(w->IsFinished());
}

TEST_F(ui_misc_Notices, SystemTickerHoldsTwoSecondsThenLeavesAtDoubleSpeed) {
  // Screen 1000 wide: starts at 400; "hi" is 14 wide, so the ticker ends at
  // 7 - (14 + 500) + 100 = -407, 807 units at 40 per second.
  auto* w = Post<UISystem_NoticeMessage>("hi", eNetIngameMsgType::SYSTEM);
  ASSERT_NE(w, nullptr);
  engine::Transform* label = w->msgText->transform();
  // Post has already run three frames, in which the label may have moved 40 * 3 / 60 = 2 units;
  // the tolerance covers that.
  EXPECT_NEAR(label->localPosition().x, 400.0f, 40.0f * 3 / 60.0f + 1e-3f);
  Seconds(1.0f);
  // The tolerance of 10 units is one frame of 0.25 s at 40 units per second.
  EXPECT_NEAR(label->localPosition().x, 400.0f - 40.0f, 10.0f + 1e-3f);
  EXPECT_EQ(Speed(w->_aniOpenClose.Get()), 1.0f);
  Seconds(1.5f);
  EXPECT_EQ(Speed(w->_aniOpenClose.Get()), 0.0f) << "frozen at 2 s until the text has passed";
  // About 18.5 s have passed by now, while the text needs 807 / 40 = 20.2 s, so the clip must
  // still be frozen.
  Seconds(16.0f);
  EXPECT_EQ(Shown(w), "hi");
  EXPECT_EQ(Speed(w->_aniOpenClose.Get()), 0.0f);
  Seconds(2.0f);  // about 20.6 s: passed at 20.2 s, the clip's last second takes half
  // Steps of 10 units would not land on -407 by themselves; the exact match shows that the label
  // stops at its end position.
  EXPECT_FLOAT_EQ(label->localPosition().x, -407.0f);
  EXPECT_EQ(Speed(w->_aniOpenClose.Get()), 2.0f) << "leaves at double speed";
  EXPECT_EQ(Shown(w), "hi");
  Seconds(0.5f);
  EXPECT_EQ(Shown(w), "-");
  // The speed has to return to 1, or the next message would play its clip too fast.
  EXPECT_EQ(Speed(w->_aniOpenClose.Get()), 1.0f);
}

TEST_F(ui_misc_Notices, PausedToastsQueueAndPlayInOrderAfterThePause) {
  // Held by reference, so that SetValue reaches the property the strips watch.
  auto& pause = VORN::DataManager::inst()->IsPauseingToast();
  auto* notice = Post<UISystem_NoticeMessage>("one", eNetIngameMsgType::IMPORTANT);
  pause.SetValue(true);
  Post<UISystem_NoticeMessage>("two", eNetIngameMsgType::IMPORTANT);
  EXPECT_EQ(Shown(notice), "one") << "the notice strip is not touched";
  Post<UISystem_NoticeMessage>("three", eNetIngameMsgType::IMPORTANT);
  Seconds(4.0f);
  EXPECT_EQ(Shown(notice), "-") << "the clip ended during the pause";
  // A pause lets the running clip finish but takes nothing from the queue, so both later messages
  // are still waiting.
  EXPECT_EQ(notice->QueuedCount(), 2u);

  auto* epic = Post<UISystem_GetEpicMessage>("e1", eNetIngameMsgType::IMPORTANT);
  EXPECT_EQ(Shown(epic), "-") << "the epic strip hides at once";

  pause.SetValue(false);
  // No frame runs between the end of the pause and these checks: both strips must react inside
  // SetValue.
  EXPECT_EQ(Shown(notice), "two");
  EXPECT_EQ(Shown(epic), "e1");
  Seconds(3.25f);
  EXPECT_EQ(Shown(notice), "three");
}

TEST_F(ui_misc_Notices, EpicTextsStayOnOneLineAndNamesAreNotMarkup) {
  auto* epic = Post<UISystem_GetEpicMessage>("Got the\nbig sword", eNetIngameMsgType::IMPORTANT);
  // Spaces become no-break spaces (C2 A0 in UTF-8) and the line break is dropped without a
  // replacement, which joins "the" and "big".
  EXPECT_EQ(epic->msgText->text(), "Got\xC2\xA0thebig\xC2\xA0sword");
  auto* notice = Post<UISystem_NoticeMessage>("Got the\nbig sword", eNetIngameMsgType::IMPORTANT);
  EXPECT_EQ(notice->msgText->text(), "Got the\nbig sword");

  auto* strings = VORN::TableManager::stringTable();
  ASSERT_NE(strings, nullptr);
  strings->Clear();
  // The three language columns hold the same text, so the result does not depend on the selected
  // language.
  const std::string rows = R"([{"STRKEY":"MSG_EPIC_ITEM_GET","KO_KR":"{0} got {1}","ID_ID":"{0} got {1}","EN_US":"{0} got {1}"}])";
  engine::TextAsset text("rows", std::vector<uint8_t>(rows.begin(), rows.end()));
  ASSERT_TRUE(strings->Parse(&text));
  const std::string shown = UISystem_GetEpicMessage::EpicItemText("<color=red>Admin</color>", "<color=#FF0>Sword</color>");
  // Stripping removes the item name's working tags, while the player's tags survive as plain text
  // because a zero-width space follows each "<". The literal is split after \x8B because the "c"
  // of "color" would otherwise be read as another hex digit.
  EXPECT_EQ(engine::Text::StripRichTextTags(shown), "<\xE2\x80\x8B" "color=red>Admin<\xE2\x80\x8B/color> got Sword");
}

}  // namespace
}  // namespace uitest
