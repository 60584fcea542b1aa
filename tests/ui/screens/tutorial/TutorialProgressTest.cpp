// The tutorial flags on their way to the web API and back, against a fake
// web API that holds its answers, completes them in any order and fails on
// demand; the client's changes come through DataManager as the tutorials make
// them.
#include <gmock/gmock.h>

#include <deque>
#include <fstream>
#include <sstream>

#include "framework/BitFlag.h"
#include "messages/c2s/Barrack_records.h"
#include "messages/c2wb/Player_records.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "tests/ui/screens/support/TutorialRecord.h"
#include "ui/framework/UITemplates.h"
#include "ui/tutorial/TutorialProgress.h"
#include "ui/tutorial/TutorialRegistry.h"

namespace screentest::tutorialprogress {

using namespace VORN;
using Types::eTutorialSaveType;

// Applies each save when the test completes it, whole words over whole words.
struct FakeWebApi {
  // One save as it reached the fake: the full word list and the callback that answers it, kept
  // together so a test can choose the moment and the result.
  struct Call {
    std::vector<int32_t> words;
    TutorialProgress::Done done;
  };
  // Unanswered saves in order of arrival, so index 0 is the oldest and `size() - 1` the latest.
  std::deque<Call> held;
  std::vector<int32_t> stored{0, 0};
  int requests = 0;
  // Only records the save and never answers from inside the call, so a save stays in flight until
  // the test calls `Complete`.
  void Take(std::vector<int32_t> words, TutorialProgress::Done done) {
    ++requests;
    held.push_back({std::move(words), std::move(done)});
  }
  // Answers the held save at `i`, which must be below `held.size()`. A success replaces all of
  // `stored` with that save's words, even when a newer list landed before; any other result leaves
  // `stored` as it was.
  void Complete(size_t i, eNetResultType result = eNetResultType::SUCCESS) {
    // The call is moved out and erased before its callback runs, because `done` may send the next
    // save at once. That re-enters `Take` and appends to `held`, which would invalidate a
    // reference into the deque.
    Call c = std::move(held[i]);
    held.erase(held.begin() + static_cast<std::ptrdiff_t>(i));
    if (result == eNetResultType::SUCCESS) stored = c.words;
    c.done(result);
  }
  // Reads the bit from what the server holds, not from the client's flags; the two differ while a
  // save is in flight or has failed.
  bool Stores(eTutorialSaveType bit) const {
    Utility::BitFlag f(64);
    f.SetValue(stored);
    return f.Is(static_cast<int>(bit));
  }
};

// Bare windows for the queue tests: a plain popup that does not depend on the flags, and below it
// a tutorial that does.
class UIPopup_ProgressProbe : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_ProgressProbe, Arvelin::UIPopup)
};
class UITutorial_ProgressProbe : public UITutorial {
  VORN_ENGINE_TYPE(UITutorial_ProgressProbe, UITutorial)
};

// Puts a real `TutorialProgress` between the test's `DataManager` and the fake web API. No record
// is loaded here, so each test decides when, and whether, the flags arrive.
class tutorial_progress : public ScreenBed {
 protected:
  void SetUp() override {
    ScreenBed::SetUp();
    tutorial::ResetForTests();
    // The sender captures the fixture and writes to `api`, so it must not be called once the
    // fixture is gone; `TearDown` uninstalls it first.
    progress = std::make_shared<TutorialProgress>(
        [this](std::vector<int32_t> words, TutorialProgress::Done done) { api.Take(std::move(words), std::move(done)); });
    TutorialProgress::Install(progress);
  }
  void TearDown() override {
    TutorialProgress::Install(nullptr);
    tutorial::ResetForTests();
    ScreenBed::TearDown();
  }
  // Declared before `progress` so that it is destroyed after it: the sender that `progress` holds
  // refers to this member.
  FakeWebApi api;
  std::shared_ptr<TutorialProgress> progress;
};

// Runs the same two changes and the same reversed answers through two senders, so the difference
// in the result comes from the sender alone.
TEST_F(tutorial_progress, TwoChangesWhoseSavesWouldCrossLeaveBothBitsOnTheServer) {
  ReceiveTutorialRecord(*dm);
  struct Row {
    const char* sender;
    bool singleFlight;
  };
  for (const Row& row : {Row{"fire and forget, the fault", false}, Row{"one save in flight", true}}) {
    SCOPED_TRACE(row.sender);
    // Both rows share one fixture, so the fake's held saves, stored words and request count start
    // afresh, and `InitTutorial` below clears the client's bits.
    api = {};
    dm->InitTutorial();
    if (!row.singleFlight) {
      dm->SetTutorialSaveSender([this](std::vector<int32_t> w, TutorialProgress::Done d) { api.Take(std::move(w), std::move(d)); });
    } else {
      // The first row put its own sender on `dm`, so `progress` has to be installed again for this
      // one.
      TutorialProgress::Install(progress);
    }
    // The stance quest's two bits, 0.1 s apart.
    dm->SetTutorialState(eTutorialSaveType::UnlockStanceQuestSucces, true);
    dm->SetTutorialState(eTutorialSaveType::UnlockStance, true);
    // The server answers the later request first.
    while (!api.held.empty()) api.Complete(api.held.size() - 1);
    // Sent directly, both saves are held together: the first carries bit 9, the second bits 8 and
    // 9. Answered in reverse, the second stores both, then the first overwrites the word with bit
    // 9 alone and bit 8 is lost. With one save in flight, the second is sent only from the first
    // one's answer, which the loop above picks up because it checks `held` again each time.
    if (!row.singleFlight) {
      EXPECT_FALSE(api.Stores(eTutorialSaveType::UnlockStance)) << "the older list landed last";
      continue;
    }
    EXPECT_EQ(api.requests, 2) << "the second change rode on the next save";
    EXPECT_TRUE(api.Stores(eTutorialSaveType::UnlockStanceQuestSucces));
    EXPECT_TRUE(api.Stores(eTutorialSaveType::UnlockStance));
    EXPECT_EQ(api.stored, (std::vector<int32_t>{(1 << 8) | (1 << 9), 0})) << "the whole word list each time";
  }
}

// Follows one save through two failures and a reconnect. `held` is empty during a pause, so its
// size shows whether a retry has gone out.
TEST_F(tutorial_progress, AFailedSaveGoesAgainAfterAGrowingPauseAndAtOnceOnReconnect) {
  ReceiveTutorialRecord(*dm);
  dm->SetTutorialState(eTutorialSaveType::Refine, true);
  ASSERT_EQ(api.held.size(), 1u);
  api.Complete(0, eNetResultType::FAIL);
  EXPECT_TRUE(progress->IsRetryScheduled());
  dm->SetTutorialState(eTutorialSaveType::Craft, true);
  EXPECT_TRUE(api.held.empty()) << "a change meanwhile waits for the retry";
  Advance(0.9f);
  EXPECT_TRUE(api.held.empty()) << "not before the first pause of 1 s";
  // 0.9 s and 0.2 s make 1.1 s, just past the first pause. The retry builds its words when it
  // goes, so Craft (bit 22) travels with Refine (bit 12) without a save of its own.
  Advance(0.2f);
  ASSERT_EQ(api.held.size(), 1u);
  EXPECT_EQ(api.held[0].words, (std::vector<int32_t>{(1 << 12) | (1 << 22), 0})) << "with the latest words";
  api.Complete(0, eNetResultType::FAIL);
  Advance(1.5f);
  EXPECT_TRUE(api.held.empty()) << "the second pause is 2 s";
  // Only 1.5 s of the 2 s pause have passed, so a save held now can only come from the reconnect.
  progress->OnReconnected();
  ASSERT_EQ(api.held.size(), 1u) << "the connection came back: at once";
  api.Complete(0);
  EXPECT_TRUE(api.Stores(eTutorialSaveType::Refine));
  EXPECT_TRUE(api.Stores(eTutorialSaveType::Craft));
  EXPECT_FALSE(progress->IsRetryScheduled());
  // A success also takes the pause back to its first length, so a later failure does not inherit
  // the grown one.
  EXPECT_FLOAT_EQ(progress->NextRetrySeconds(), TutorialProgress::kFirstRetrySeconds);
  Advance(5.0f);
  EXPECT_TRUE(api.held.empty()) << "nothing more to send";
}

TEST_F(tutorial_progress, AFailedListIsAskedForAgainAndMeanwhileOnlyTutorialsWait) {
  engine::TypeRegistry::Register<UIPopup_ProgressProbe>();
  RegisterWindowTemplate<UIPopup_ProgressProbe>();
  engine::TypeRegistry::Register<UITutorial_ProgressProbe>();
  RegisterWindowTemplate<UITutorial_ProgressProbe>();
  // Run after both templates are registered, and before anything asks for either window.
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  EnterField();
  ASSERT_FALSE(dm->IsInitTutorialData());
  NetPacket::C2WB::sNetRecv_TutorialListT failed;
  failed.ResultType = eNetResultType::FAIL;
  dm->RecvHttp_TutorialList(failed);
  EXPECT_FALSE(dm->IsInitTutorialData());
  EXPECT_TRUE(UpdateManager::HasDelayCall("DataManager.TutorialList")) << "asked for again";
  // The tutorial is queued ahead of the popup on purpose: the popup opening below shows that a
  // waiting tutorial does not block the entries behind it.
  tutorial::Queue("UITutorial_ProgressProbe", eTutorialSaveType::Pet);
  UIManager::SetUIEffectEvent<UIPopup_ProgressProbe>();
  Advance(0.3f);
  EXPECT_TRUE(UIManager::HasOpenWindow<UIPopup_ProgressProbe>()) << "the other entry was served";
  EXPECT_EQ(UIManager::GetWindow<UITutorial_ProgressProbe>(), nullptr) << "the tutorial waits for the flags";
  EXPECT_TRUE(tutorial::IsQueuedOrOpen("UITutorial_ProgressProbe"));
  UIManager::RemoveUIEffectEvent();
  NetPacket::C2WB::sNetRecv_TutorialListT list;
  list.Data = {0, 0};
  dm->RecvHttp_TutorialList(list);
  Advance(0.5f);
  EXPECT_NE(UIManager::GetWindow<UITutorial_ProgressProbe>(), nullptr) << "served once the flags are in";
}

// The barrack asks for the record and moves to the field at once: what the
// player does before it comes must neither wipe the record nor be lost.
TEST_F(tutorial_progress, ChangesBeforeTheRecordStayHereAndGoOverItInOneSave) {
  // Both changes are made while no record is loaded, so they are kept on the client; the failed
  // list that follows must neither drop them nor release a save.
  dm->SetTutorialState(eTutorialSaveType::UnlockStanceQuestSucces, true);
  dm->SetTutorialState(eTutorialSaveType::Refine, true);
  NetPacket::C2WB::sNetRecv_TutorialListT failed;
  failed.ResultType = eNetResultType::FAIL;
  dm->RecvHttp_TutorialList(failed);
  EXPECT_EQ(api.requests, 0) << "no save before the record";
  NetPacket::C2WB::sNetRecv_TutorialListT list;
  list.Data = {(1 << 3) | (1 << 12), 1 << 4};
  dm->RecvHttp_TutorialList(list);
  ASSERT_EQ(api.held.size(), 1u) << "one save of the merged record";
  // The save is the union of both sides: bit 3 comes from the record, bit 9 from the client and
  // bit 12 from both. The second word has no local change and must still be sent as received,
  // since a save replaces the whole list.
  EXPECT_EQ(api.held[0].words, (std::vector<int32_t>{(1 << 3) | (1 << 9) | (1 << 12), 1 << 4}));
  // Answered first because a save still in flight would hold back the Craft change below.
  api.Complete(0);
  dm->SetTutorialState(eTutorialSaveType::Craft, true);
  ASSERT_EQ(api.held.size(), 1u) << "once in, changes go as they come";
  EXPECT_EQ(api.held[0].words, (std::vector<int32_t>{(1 << 3) | (1 << 9) | (1 << 12) | (1 << 22), 1 << 4}));
}

TEST_F(tutorial_progress, AChangeTheRecordAlreadyHoldsIsNotSentAndNoAtOnceTutorialOpensBeforeIt) {
  engine::TypeRegistry::Register<UITutorial_ProgressProbe>();
  RegisterWindowTemplate<UITutorial_ProgressProbe>();
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  EnterField();
  // A screen's own tutorial, as the enchant or arena screens open theirs.
  tutorial::OpenAtOnce("UITutorial_ProgressProbe", eTutorialSaveType::Enchant);
  Advance(0.5f);
  EXPECT_EQ(UIManager::GetWindow<UITutorial_ProgressProbe>(), nullptr) << "the record may hold it";
  // Refine is bit 12, which the record below already has. Merging therefore changes no word, and
  // there is nothing to send.
  dm->SetTutorialState(eTutorialSaveType::Refine, true);
  NetPacket::C2WB::sNetRecv_TutorialListT list;
  list.Data = {1 << 12, 0};
  dm->RecvHttp_TutorialList(list);
  EXPECT_EQ(api.requests, 0) << "the server holds it already";
  tutorial::OpenAtOnce("UITutorial_ProgressProbe", eTutorialSaveType::Enchant);
  Advance(0.5f);
  EXPECT_NE(UIManager::GetWindow<UITutorial_ProgressProbe>(), nullptr) << "the screen's next opening offers it";
}

// Signing out to the title and in again in one process: the barrack's
// summary names the family; the title's reset keeps the held bits.
class tutorial_progress_relogin : public tutorial_progress {
 protected:
  // Only names the family, as the barrack's reply does; the tutorial record is a separate message
  // that each test delivers itself.
  void SignIn(uint64_t family) {
    NetPacket::C2S::sNetRecv_BarrackInfoT info;
    info.Result = eNetResultType::SUCCESS;
    info.UserUid = family;
    dm->RecvPkt_BarrackInfo(info);
  }
  void SignOut() { dm->InitializeData(); }
};

TEST_F(tutorial_progress_relogin, AnotherAccountNeitherSendsNorHoldsTheBitsOfTheOneSignedOut) {
  SignIn(77);
  ReceiveTutorialRecord(*dm, {1 << 12, 0});
  dm->SetTutorialState(eTutorialSaveType::Craft, true);
  ASSERT_EQ(api.held.size(), 1u);
  // Leaves a retry scheduled that carries family 77's bits, which is what must not survive the
  // change of account.
  api.Complete(0, eNetResultType::FAIL);
  ASSERT_TRUE(progress->IsRetryScheduled());
  SignOut();
  SignIn(88);
  EXPECT_FALSE(progress->IsRetryScheduled());
  // Five seconds outlast the first retry pause, and the reconnect would send a waiting save at
  // once, so the count of 1 rules out both ways for the old save to go.
  Advance(5.0f);
  progress->OnReconnected();
  EXPECT_EQ(api.requests, 1) << "77's save never goes under 88's token";
  EXPECT_FALSE(dm->IsInitTutorialData()) << "88's record is not in";
  EXPECT_FALSE(dm->IsTutorialState(eTutorialSaveType::Refine));
  EXPECT_FALSE(dm->IsTutorialState(eTutorialSaveType::Craft));
  dm->SetTutorialState(eTutorialSaveType::Enchant, true);
  EXPECT_EQ(api.requests, 1) << "nothing saved before 88's record";
  ReceiveTutorialRecord(*dm, {0, 1 << 3});
  ASSERT_EQ(api.held.size(), 1u);
  // Enchant is bit 13. Bits 12 and 22 would show here if anything of family 77 had been merged
  // into this record.
  EXPECT_EQ(api.held[0].words, (std::vector<int32_t>{1 << 13, 1 << 3})) << "88's record with 88's own change, once";
}

TEST_F(tutorial_progress_relogin, TheSameAccountKeepsItsBitsAndSendsWhatTheServerNeverGotOnceItsRecordIsIn) {
  SignIn(77);
  ReceiveTutorialRecord(*dm, {1 << 12, 0});
  dm->SetTutorialState(eTutorialSaveType::Craft, true);
  ASSERT_EQ(api.held.size(), 1u) << "in flight at the sign-out";
  SignOut();
  // The answer arrives between the two sessions. Its failure means the server never stored Craft,
  // so the bit now lives only on the client.
  api.Complete(0, eNetResultType::FAIL);
  EXPECT_FALSE(progress->IsRetryScheduled()) << "a late answer of the last session is not retried";
  SignIn(77);
  EXPECT_TRUE(dm->IsTutorialState(eTutorialSaveType::Refine));
  EXPECT_TRUE(dm->IsTutorialState(eTutorialSaveType::Craft));
  EXPECT_EQ(api.requests, 1);
  ReceiveTutorialRecord(*dm, {1 << 12, 0});
  ASSERT_EQ(api.held.size(), 1u);
  // The record returns with bit 12 alone while the client holds 12 and 22; the difference is what
  // triggers this one save.
  EXPECT_EQ(api.held[0].words, (std::vector<int32_t>{(1 << 12) | (1 << 22), 0})) << "the step the server lacks, once";
}

// Bit 40 lies in the second word (40 - 32 = 8), so a list of one word does not reach it.
TEST_F(tutorial_progress, FlagsLoadWithAndWithoutAFamilyAndANewFamilyStartsClear) {
  // With a family: the list reply, extra words ignored, missing ones kept.
  dm->TutorialState().SetFlag(40, true);
  NetPacket::C2WB::sNetRecv_TutorialListT list;
  list.Data = {1 << 12};
  dm->RecvHttp_TutorialList(list);
  EXPECT_TRUE(dm->IsInitTutorialData());
  EXPECT_TRUE(dm->IsTutorialState(eTutorialSaveType::Refine));
  EXPECT_TRUE(dm->TutorialState().Is(40)) << "a word the list left out keeps its value";
  // A new family: every bit clear, nothing sent.
  dm->InitTutorial();
  EXPECT_FALSE(dm->IsTutorialState(eTutorialSaveType::Refine));
  EXPECT_EQ(api.requests, 0);
  // Without a family: one zero word, loaded at once.
  dm->FamilyData().userUid = 0;
  // Set beforehand so that the cleared bit below proves the flags were really overwritten with
  // zero, not just marked as loaded.
  dm->TutorialState().SetFlag(3, true);
  dm->SendPkt_TutorialData();
  EXPECT_TRUE(dm->IsInitTutorialData());
  EXPECT_FALSE(dm->TutorialState().Is(3));
}

// Each row of the file reads `word,word => text`. A row without the arrow, a blank one included,
// fails the test.
TEST_F(tutorial_progress, TheFlagsLogTextIsTheReferenceRuntimes) {
  std::ifstream in(std::string(VORN_FIXTURES_DIR) + "/reference/framework/bitflag_vectors.txt");
  ASSERT_TRUE(in) << "vectors";
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    const size_t arrow = line.find(" => ");
    ASSERT_NE(arrow, std::string::npos) << line;
    std::vector<int32_t> words;
    std::stringstream list(line.substr(0, arrow));
    // Parsed as 64-bit and then narrowed, so a word written unsigned is accepted too: 4294967295
    // becomes -1, the same 32 bits.
    for (std::string w; std::getline(list, w, ',');) words.push_back(static_cast<int32_t>(std::stoll(w)));
    Utility::BitFlag f(static_cast<int>(words.size()) * 32);
    f.SetValue(words);
    // The arrow with its spaces is four characters long, so the expected text starts at `arrow +
    // 4`.
    EXPECT_EQ(f.ToString(), line.substr(arrow + 4)) << line;
    ++rows;
  }
  // Without a minimum, an empty file would pass with nothing compared.
  EXPECT_GE(rows, 8);
}

}  // namespace screentest::tutorialprogress
