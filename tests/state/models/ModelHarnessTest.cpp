// The harness itself: what the model tests lean on must hold first.
#include <gtest/gtest.h>

#include "rx/MainThreadScheduler.h"
#include "tests/state/models/ModelHarness.h"

namespace {

using namespace modeltest;
using VORN::eDialogButtonType;
using VORN::eEventType;

using ModelHarness = ModelTest;

// The timer is due at 3.0 s. The first step stops at 2.9 s and must not fire it; the second ends
// at 3.1 s, yet the callback must read start + 3 in whole seconds. The last check shows that
// UtcNow keeps the fraction that UnixNow drops.
TEST_F(ModelHarness, EngineTimeAndTheUtcClockMoveAsOne) {
  const int64_t start = clock->UnixNow();
  EXPECT_EQ(start, TestClock::kDefaultStart);
  int64_t firedAt = 0;
  auto timer = rx::MainThreadScheduler::Instance().Schedule(3.0f, rx::TimeKind::Unscaled,
                                                            [&] { firedAt = clock->UnixNow(); });
  clock->Advance(2.9);
  EXPECT_EQ(firedAt, 0);
  clock->Advance(0.2);
  EXPECT_EQ(firedAt, start + 3);
  EXPECT_EQ(runtime::DateTime::UtcNow(), runtime::DateTime::FromUnixSeconds(start).AddSeconds(3.1));
}

TEST_F(ModelHarness, RecorderKeepsEachDeliveryAsItWas) {
  recorder.Record<VORN::cQuestStateEvent>(eEventType::QUEST_SET_STATE);
  recorder.Record(eEventType::QUEST_SELECT);
  // A nested raise of the same form rewrites the bus's one record.
  auto nested = VORN::EventManager::OnEventAsObservable(eEventType::QUEST_SET_STATE)
                    .Subscribe([this](const std::shared_ptr<VORN::cEventBase>& r) {
                      // Raising 8 from inside the handler enters this handler again; testing for 7
                      // ends the recursion there.
                      if (static_cast<const VORN::cQuestStateEvent&>(*r).questIndex == 7) {
                        bus->OnSetQuestStateEvent(8, static_cast<VORN::cQuestData_E_QUEST_STATE>(3),
                                                  static_cast<VORN::eQuestType>(1));
                        bus->OnCallEvent(eEventType::QUEST_SELECT);
                      }
                    });
  bus->OnSetQuestStateEvent(7, static_cast<VORN::cQuestData_E_QUEST_STATE>(1), static_cast<VORN::eQuestType>(0));
  nested.Dispose();
  // The recorder subscribed before the nested handler, so 7 is stored before 8 is raised, and
  // QUEST_SELECT comes last.
  EXPECT_EQ(recorder.Types(), (std::vector<int>{100, 100, 99}));
  EXPECT_EQ(recorder.At<VORN::cQuestStateEvent>(0).questIndex, 7);
  EXPECT_EQ(static_cast<int>(recorder.At<VORN::cQuestStateEvent>(0).state), 1);
  EXPECT_EQ(recorder.At<VORN::cQuestStateEvent>(1).questIndex, 8);
  EXPECT_EQ(recorder.Of<VORN::cQuestStateEvent>(eEventType::QUEST_SET_STATE).size(), 2u);
}

TEST_F(ModelHarness, ScriptedPressAnswersTheNextDialogOnTheFollowingFrame) {
  std::vector<eDialogButtonType> answers;
  popups->Script({eDialogButtonType::RightButton});
  VORN::DialogSetup setup;
  setup.onClickAction = [&](eDialogButtonType b) { answers.push_back(b); };
  popups->OpenDialog(VORN::eDialogWindow::Common, setup);
  // The scripted answer must not arrive inside OpenDialog, so the list is still empty until a
  // frame has run.
  EXPECT_TRUE(answers.empty());
  clock->Frame();
  EXPECT_EQ(answers, (std::vector<eDialogButtonType>{eDialogButtonType::RightButton}));
  // Press needs no frame: its answer is there as soon as the call returns.
  popups->Press(eDialogButtonType::LeftButton);
  EXPECT_EQ(answers.back(), eDialogButtonType::LeftButton);
}

TEST_F(ModelHarness, TablesStringsWindowsAndPawns) {
  Rows(VORN::TableManager::stringTable(), R"([{"STRKEY":"PLAIN","ID_ID":"plain text"}])");
  EchoStrings({"ECHO"}, 2);
  using TM = VORN::TableManager;
  EXPECT_EQ(TM::GetLocalizeString("ECHO", {7, "x"}), "ECHO(7|x)");
  EXPECT_EQ(TM::GetLocalizeString("PLAIN"), "plain text");
  // A key without a row comes back as itself instead of as an empty text.
  EXPECT_EQ(TM::GetLocalizeString("MISSING"), "MISSING");

  // The braces make the first argument an int64_t, the same type it is read back with below.
  VORN::ModelServices::Windows().OpenWindow("UIPanel_Some", engine::AnyList{int64_t{5}, std::string("five")});
  VORN::ModelServices::Windows().CloseWindowToHome();
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"open UIPanel_Some", "home"}));
  EXPECT_EQ(windows.Last("UIPanel_Some").Arg<int64_t>(0), 5);
  EXPECT_EQ(windows.Last("UIPanel_Some").Arg<std::string>(1), "five");
  // Going home leaves no window open, while the list of calls still holds the earlier opening and
  // its arguments.
  EXPECT_FALSE(VORN::ModelServices::Windows().HasOpenWindow("UIPanel_Some"));

  auto* npc = Pawn(41, 9001);
  const VORN::ModelPawnRef ref(npc);
  EXPECT_EQ(VORN::ModelServices::Pawns().TableIndex(ref), 9001);
  // The reference outlives its pawn here. Asking for the id afterwards must give 0, not the old
  // 41.
  engine::GameObject::DestroyImmediate(npc->gameObject());
  EXPECT_EQ(VORN::ModelServices::Pawns().PawnId(ref), 0);
}

}  // namespace
