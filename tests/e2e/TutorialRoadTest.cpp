// The first-start tutorial on a new account's road: the family made at
// sign-in enters the starting map, the map move opens the introduction, its
// save goes to the web API over HTTPS, and the next login, given back what
// the server kept, does not offer it again.
#include <unistd.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "messages/c2wb/Player_records.h"
#include "messages/common/Codec.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UIManager.h"
#include "ui/tutorial/UITutorial_001_FirstStart.h"

namespace {

namespace fs = std::filesystem;
using namespace VORN;
using Types::eTutorialSaveType;

constexpr int64_t kStartingMap = 1001;

// The word lists the web API was asked to save, in order.
std::vector<std::vector<int32_t>> Saves(const vorn::e2e::RoadRun& run) {
  std::vector<std::vector<int32_t>> out;
  for (const auto& b : run.bodies) {
    if (b.server != "web" || b.request != "TutorialSave") continue;
    auto save = NetPacket::Decode<NetPacket::C2WB::sNetSend_TutorialSave>(b.bytes);
    if (save) out.emplace_back(save->Value.begin(), save->Value.end());
  }
  return out;
}

// Watches the introduction on the field and plays it as a player would: the
// talk skipped, then the pointed control pressed. Ends once it has closed,
// or `settle` seconds after the field stood without it.
struct IntroductionWatch {
  bool opened = false;
  bool closed = false;
  bool savedBefore = false;  // the bit was set the frame it opened
  std::vector<std::string> pressed;
  double fieldAt = -1;
  double openedAt = -1;
  std::string failure;

  bool Step(double now, double settle) {
    if (!vorn::e2e::SettledField(kStartingMap)) return false;
    if (fieldAt < 0) fieldAt = now;
    auto* intro = UIManager::GetWindow<UITutorial_001_FirstStart>();
    if (!intro) {
      if (opened) closed = true;
      if (opened || now > fieldAt + settle) return true;
      return false;
    }
    if (!opened) {
      opened = true;
      openedAt = now;
      DataManager* dm = DataManager::inst();
      savedBefore = dm && dm->IsTutorialState(eTutorialSaveType::Start_1st);
    }
    if (now > fieldAt + 30) {
      failure = "the introduction did not end in 30 s";
      return true;
    }
    // A player listens a moment before skipping the talk.
    if (intro->_state == 0 && now > openedAt + 2 && intro->_btnSkip && vorn::e2e::Tap(intro->_btnSkip.Get())) {
      pressed.push_back("skip");
      return false;
    }
    UITutorial_BaseItem* step = intro->CurrentStep();
    if (step && step->IsArmed() && step->_uiButton && vorn::e2e::Tap(step->_uiButton.Get()))
      pressed.push_back(step->GetType().name);
    return false;
  }
};

TEST(e2e_tutorial, ANewAccountsFirstFieldOpensTheIntroductionSavesItAndTheNextLoginDoesNotOfferIt) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-tutorial-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");

  IntroductionWatch first;
  vorn::e2e::Script script;
  script.then = [&](double now) { return first.Step(now, 10); };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("new-account-field"),
                                                     {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 2, script);
  ASSERT_TRUE(run.failure.empty() && first.failure.empty()) << run.failure << first.failure << "\n" << run.peers;
  EXPECT_TRUE(first.opened) << "the map move opens the introduction on the starting map\n" << run.log;
  EXPECT_TRUE(first.savedBefore) << "recorded the moment it opened";
  EXPECT_TRUE(first.closed);
  // The field HUD's quest tracker shows no slot on this road yet, so the
  // last step finds nothing to point at and ends the introduction.
  ASSERT_FALSE(first.pressed.empty());
  EXPECT_EQ(first.pressed[0], "skip");
  const auto saves = Saves(run);
  ASSERT_EQ(saves.size(), 1u) << run.peers;
  EXPECT_EQ(saves[0], (std::vector<int32_t>{1 << 2, 0}));
  bool answered = false;
  for (const auto& e : run.peerEntries)
    if (e.server == "web" && e.request == "TutorialSave") answered = e.outcome.rfind("200", 0) == 0;
  EXPECT_TRUE(answered) << "the web API took the save\n" << run.peers;

  // The next login: the same stores, and the flags the server kept.
  nlohmann::json kept = saves[0];
  const std::string again = R"({"base": "new-account-field", "servers": {"game": {"BarrackInfo": [{"reply": {
      "Result": "SUCCESS", "UserUid": 5000002, "FamilyName": "Fennic", "LeaderCharUid": 7000001, "Slot1CharUid": 7000001},
      "pushes": [{"push": "NtfyCharacterList", "message": {"CharList": [{"Uid": 7000001, "Idx": 1001, "Level": 1}]}}]}]},
      "web": {"TutorialList": [{"reply": {"ResultType": "SUCCESS", "Data": )" +
                            kept.dump() + "}}]}}}";
  IntroductionWatch second;
  vorn::e2e::Script next;
  next.then = [&](double now) { return second.Step(now, 3); };
  const vorn::e2e::RoadRun rerun = vorn::e2e::PlayRoad(vorn::test::Scenario::Parse(again, "new-account-field again"),
                                                       {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0, next);
  fs::remove_all(dir);
  ASSERT_TRUE(rerun.failure.empty() && second.failure.empty()) << rerun.failure << second.failure << "\n" << rerun.peers;
  EXPECT_GE(second.fieldAt, 0) << "the second login reached the starting map";
  EXPECT_FALSE(second.opened) << "done at the first login";
  EXPECT_TRUE(Saves(rerun).empty()) << rerun.peers;
}

// A returning player whose tutorial record comes late (the first request
// failed, the retry answered only after the field stood): the map move must
// neither offer the introduction over the record nor save anything before
// it; a record without the introduction's bit has it opened once it is in.
TEST(e2e_tutorial, ALateRecordIsNeitherOverwrittenNorAnsweredWithTheIntroductionItHolds) {
  struct Row {
    const char* name;
    std::vector<int32_t> record;
    bool opens;
    std::vector<std::vector<int32_t>> saves;
  };
  const std::vector<Row> rows{
      {"the introduction done", {(1 << 2) | (1 << 12), 1 << 3}, false, {}},
      {"the introduction not done", {1 << 12, 1 << 3}, true, {{(1 << 2) | (1 << 12), 1 << 3}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-tutorial-late-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    nlohmann::json record = row.record;
    const std::string late = R"({"base": "new-account-field", "servers": {"game": {"BarrackInfo": [{"reply": {
        "Result": "SUCCESS", "UserUid": 5000002, "FamilyName": "Fennic", "LeaderCharUid": 7000001, "Slot1CharUid": 7000001},
        "pushes": [{"push": "NtfyCharacterList", "message": {"CharList": [{"Uid": 7000001, "Idx": 1001, "Level": 1}]}}]}]},
        "web": {"TutorialList": [{"fault": "Reset"}, {"delay": 12, "reply": {"ResultType": "SUCCESS", "Data": )" +
                             record.dump() + "}}]}}}";
    IntroductionWatch watch;
    vorn::e2e::Script script;
    script.then = [&](double now) { return watch.Step(now, 25); };
    const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Parse(late, "late tutorial record"),
                                                       {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0, script);
    fs::remove_all(dir);
    ASSERT_TRUE(run.failure.empty() && watch.failure.empty()) << run.failure << watch.failure << "\n" << run.peers;
    EXPECT_GE(watch.fieldAt, 0) << "the field stood";
    EXPECT_EQ(watch.opened, row.opens) << run.log;
    EXPECT_EQ(Saves(run), row.saves) << run.peers;
    int lists = 0;
    double askedLast = -1;
    for (const auto& e : run.peerEntries) {
      if (e.server != "web" || e.request != "TutorialList") continue;
      ++lists;
      askedLast = e.time;
    }
    EXPECT_GE(lists, 2) << "the failed request was asked again\n" << run.peers;
    EXPECT_GT(askedLast + 12, watch.fieldAt) << "the record came after the field stood";
  }
}

// A returning player whose tutorial record is refused at first: the player
// is told why, the record is asked again, and once it is in, holding the
// introduction done, nothing is offered or saved.
TEST(e2e_tutorial, ARefusedRecordIsToldAndAskedAgainUntilItComes) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-tutorial-refused-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  nlohmann::json record = std::vector<int32_t>{(1 << 2) | (1 << 12), 1 << 3};
  const std::string refused = R"({"base": "new-account-field", "servers": {"game": {"BarrackInfo": [{"reply": {
      "Result": "SUCCESS", "UserUid": 5000002, "FamilyName": "Fennic", "LeaderCharUid": 7000001, "Slot1CharUid": 7000001},
      "pushes": [{"push": "NtfyCharacterList", "message": {"CharList": [{"Uid": 7000001, "Idx": 1001, "Level": 1}]}}]}]},
      "web": {"TutorialList": [{"reply": {"ResultType": "FAIL"}}, {"reply": {"ResultType": "SUCCESS", "Data": )" +
                              record.dump() + "}}]}}}";
  IntroductionWatch watch;
  vorn::e2e::Script script;
  script.then = [&](double now) { return watch.Step(now, 10); };
  // The refusal's message is the one the road awaits.
  std::vector<std::string> told;
  vorn::client::Player::Options options{true, nullptr};
  options.expected = [&](const std::string& message) {
    told.push_back(message);
    return message == TableManager::GetLocalizeString("ERRMSG_FAIL");
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Parse(refused, "refused tutorial record"),
                                                     options, dir, VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && watch.failure.empty()) << run.failure << watch.failure << "\n" << run.peers;
  EXPECT_GE(watch.fieldAt, 0) << "the field stood";
  EXPECT_FALSE(watch.opened) << "the record holds the introduction done";
  EXPECT_TRUE(Saves(run).empty()) << run.peers;
  int lists = 0;
  for (const auto& e : run.peerEntries) lists += e.server == "web" && e.request == "TutorialList";
  EXPECT_EQ(lists, 2) << "asked again once refused\n" << run.peers;
  EXPECT_EQ(std::count(told.begin(), told.end(), TableManager::GetLocalizeString("ERRMSG_FAIL")), 1)
      << "told once: " << ::testing::PrintToString(told);
}

}  // namespace
