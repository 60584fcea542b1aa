// The ability reveal list: ten lines in a view that shows four, revealed
// one after the other through the lines' own clips and their closing event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoopListScene.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/MyDebug.h"
#include "ui/framework/UIAbilityRevealList.h"

namespace {

using VORN::UILoopVerticalTextAbilityScrollRect;
using VORN::UISlot_AbilityAnimTxt;

std::vector<std::string>& RevealLog() {
  static std::vector<std::string> log;
  return log;
}

// A line as its template builds it: a fade, and a start clip of 0.1 s whose
// end shows the line and asks for the next one; the finish clip shows it at once.
class RevealTestLine : public UISlot_AbilityAnimTxt {
  VORN_ENGINE_TYPE(RevealTestLine, UISlot_AbilityAnimTxt)

 public:
  void OnAnimationEvent(std::string_view name) override {
    if (name == "Shown" || name == "Finished") {
      _canvasGroup->SetAlpha(1.0f);
      RevealLog().push_back(std::string(name) + " " + std::to_string(Index()));
    }
    UISlot_AbilityAnimTxt::OnAnimationEvent(name);
  }

 protected:
  void Awake() override {
    _canvasGroup = gameObject()->AddComponent<engine::CanvasGroup>();
    _slotAnim = gameObject()->AddComponent<engine::Animation>();
    _slotAnim->AddClip({kStartClip, 0.1f, {{0.1f, "Shown"}, {0.1f, "OnNextItemAnimaion"}}});
    _slotAnim->AddClip({kEndClip, 0.05f, {{0.0f, "Finished"}}});
    UISlot_AbilityAnimTxt::Awake();
  }
};
VORN_REGISTER_TYPE(RevealTestLine)

class ui_misc_RevealList : public ::testing::Test {
 protected:
  static constexpr int kLines = 10;

  void SetUp() override {
    engine::Engine::Reset();
    VORN::MyDebug::ResetForTests();
    RevealLog().clear();
    looptest::LoopListLayout layout;
    layout.cell = 90.0f;  // the fourth line ends past the view's 300
    layout.spacing = 4.0f;
    layout.padding = 10;
    scene = looptest::BuildLoopListScene<RevealTestLine, UILoopVerticalTextAbilityScrollRect>(layout);
    list = static_cast<UILoopVerticalTextAbilityScrollRect*>(scene.list);
    Tick(2);
  }
  void TearDown() override { engine::Engine::Reset(); }
  static void Tick(int frames = 1) { engine::Engine::RunFrames(frames, 1.0f / 60.0f); }

  // The owner's rows: the next line while there is one, else the list's end.
  void Fill(int lastToReveal) {
    std::vector<engine::AnyList> rows;
    UISlot_AbilityAnimTxt::RevealIndex revealed = [this] { return list->PlayAnimationIndex(); };
    UISlot_AbilityAnimTxt::PlayFunc next = [this, lastToReveal](int32_t i) {
      if (i <= lastToReveal && i < list->totalCount) {
        list->ItemPlayAnimation(i);
      } else {
        list->SetVerticalNormalizedPosition(1.0f);
      }
    };
    for (int32_t i = 0; i < kLines; ++i)
      rows.push_back({engine::Any(i), engine::Any("ability " + std::to_string(i)), engine::Any(revealed), engine::Any(next)});
    list->InitItemSetupArguments(rows);
    Tick(2);
  }
  std::vector<int32_t> Shown() const {
    std::vector<int32_t> out;
    for (const auto& s : list->ViewItemList()) out.push_back(static_cast<UISlot_AbilityAnimTxt*>(s.Get())->Index());
    return out;
  }
  float Alpha(int32_t index) const {
    for (const auto& s : list->ViewItemList()) {
      auto* line = static_cast<UISlot_AbilityAnimTxt*>(s.Get());
      if (line->Index() == index) return line->_canvasGroup->alpha();
    }
    return -1.0f;
  }

  looptest::LoopListScene scene;
  UILoopVerticalTextAbilityScrollRect* list = nullptr;
};

TEST_F(ui_misc_RevealList, LinesRevealInPlaceThenTheListScrollsByALinePlusFiveToTheFifth) {
  Fill(4);
  ASSERT_EQ(Shown(), (std::vector<int32_t>{0, 1, 2, 3}));
  // Lines still to come are hidden; the first shows as the reveal stands at it.
  EXPECT_EQ(Alpha(0), 1.0f);
  EXPECT_EQ(Alpha(3), 0.0f);
  const float top = scene.content->anchoredPosition().y;

  // Where the content stood as each line was shown, frame by frame.
  std::vector<float> at;
  list->ItemPlayAnimation(0);
  for (int frame = 0; frame < 200 && RevealLog().size() < 5; ++frame) {
    Tick();
    while (at.size() < RevealLog().size()) at.push_back(scene.content->anchoredPosition().y - top);
  }
  ASSERT_EQ(RevealLog(), (std::vector<std::string>{"Shown 0", "Shown 1", "Shown 2", "Shown 3", "Shown 4"}));
  EXPECT_EQ(at[2], 0.0f) << "the first four reveal in place";
  // Line 3's closing event asks for line 4, which is below the view: the
  // list scrolls one line's height plus 5 in that frame, which shows it.
  EXPECT_EQ(at[3], 95.0f);
  EXPECT_EQ(list->PlayAnimationIndex(), 4);
}

TEST_F(ui_misc_RevealList, EndingTheRevealFinishesTheShownLinesAndLaterLinesShowWhole) {
  Fill(kLines);
  list->ItemPlayAnimation(0);
  Tick(8);  // line 0 shown, line 1 under way
  RevealLog().clear();
  list->EndAllItemAnimation();
  EXPECT_EQ(list->PlayAnimationIndex(), kLines);
  EXPECT_NEAR(list->verticalNormalizedPosition(), 1.0f, 0.02f);
  Tick(3);
  const auto shown = Shown();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), kLines - 1);
  for (int32_t i : shown) EXPECT_EQ(Alpha(i), 1.0f) << "line " << i;
  EXPECT_FALSE(list->IsPlayAnim());
  // The lines now shown are those scrolled in: each took the finish clip or came whole.
  for (const auto& entry : RevealLog()) EXPECT_EQ(entry.rfind("Finished ", 0), 0u) << entry;
}

TEST_F(ui_misc_RevealList, RevealingInAnEmptyListOnlyLogs) {
  engine::LogCapture log;
  list->InitItemSetupArguments({});
  Tick(2);
  list->ItemPlayAnimation(3);
  EXPECT_EQ(list->PlayAnimationIndex(), 0);
  EXPECT_TRUE(log.Contains("_viewItemList.Count == 0"));
  EXPECT_FALSE(list->IsPlayAnim());
}

}  // namespace
