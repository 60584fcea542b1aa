/*
 * Starts a PeerSet of local servers from a JSON Scenario, sends them real HTTPS requests through
 * WebRequest, and checks both the decoded replies and the set's log. The fixture tests share one
 * set through Post, while the plain tests parse a scenario inline and build a set only when they
 * need traffic. WebRequestSystem is a singleton shared by the whole process, so a test trusts its
 * set's certificate before sending and drops that trust afterwards. Requests advance only while
 * someone calls Poll, which is why sends are followed by a polling loop. Later tests leave the
 * network aside and check scenario parsing, inheritance between scenarios, and the packing of the
 * shipped replies into their records.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/web/WebRequest.h"
#include "messages/c2ls/Account_records.h"
#include "messages/c2ls/SignIn_records.h"
#include "messages/c2qs/Queue_records.h"
#include "messages/c2wb/Guild_generated.h"
#include "messages/c2wb/Guild_records.h"
#include "messages/c2wb/Player_records.h"
#include "messages/c2wb/Ranking_records.h"
#include "messages/common/ArenaDeckRecords_generated.h"
#include "messages/common/ArenaDeckRecords_records.h"
#include "messages/common/Codec.h"
#include "messages/common/NestedBuffer.h"
#include "tests/peers/PeerTestSupport.h"
#include "tests/fixtures/peers/set/MessageCodec.h"
#include "tests/fixtures/peers/set/NestedBuffers.h"
#include "tests/fixtures/peers/set/PeerSet.h"

namespace {

namespace NP = VORN::NetPacket;
using engine::WebRequest;
using engine::WebRequestSystem;
using vorn::test::PeerSet;
using vorn::test::Scenario;
using namespace std::chrono_literals;

using peertest::RunFolder;

// Gives each test a fresh set of servers on the existing-family scenario, so saved flags, consumed
// steps and log entries do not carry over from one test to the next.
class ScenarioPeersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_ = std::make_unique<PeerSet>(Scenario::Named("existing-family"), RunFolder());
    set_->clock().Set(0);  // on virtual time, moved on while a request waits
    // The servers present certificates under the set's own CA, so this has to come before the
    // first request.
    WebRequestSystem::Instance().AddTrustedCaFile(set_->caFile());
  }
  // Runs while set_ is still alive, since the fixture's members are destroyed after TearDown.
  // Requests still in flight are therefore aborted before the servers they talk to go away.
  void TearDown() override {
    WebRequestSystem::Instance().AbortAll();
    WebRequestSystem::Instance().ClearExtraTrust();
  }

  // POSTs a request record to a server of the set and returns the reply bytes.
  template <class Record>
  std::shared_ptr<WebRequest> Post(vorn::test::ScenarioHttpPeer& peer, const std::string& name, const Record& r) {
    // The name is given without a slash and becomes the whole path, so "Login_ID" is posted to
    // /Login_ID.
    auto request = WebRequest::Post(peer.http().Url("/" + name), NP::EncodeToVector(r));
    bool done = false;
    request->SendWebRequest([&](WebRequest&) { done = true; });
    // The deadline is real time, so a server that stays silent fails the test after ten seconds
    // however far the virtual clock has moved.
    auto end = std::chrono::steady_clock::now() + 10s;
    while (!done && std::chrono::steady_clock::now() < end) {
      WebRequestSystem::Instance().Poll();
      std::this_thread::sleep_for(1ms);
      // Each pass moves the set's clock on by 0.05. Without this the clock would stand at 0, and
      // anything waiting on virtual time would not come due.
      set_->clock().Set(set_->clock().Now() + 0.05);
    }
    // An EXPECT, because the ASSERT macros return void and cannot be used in a function with a
    // result. After a timeout the caller still gets the request and goes on to its own checks.
    EXPECT_TRUE(done) << name;
    return request;
  }

  // Created in SetUp and not in a constructor, so that a derived fixture can choose another
  // scenario.
  std::unique_ptr<PeerSet> set_;
};

// Checks the two sides of one sign-in: the client gets the scenario's values with live ports
// filled in, and the log gets a line with the identifying values left out.
TEST_F(ScenarioPeersTest, SignInRepliesComeFromTheScenarioWithTheSetsAddresses) {
  NP::C2LS::sNetSend_Login_IDT login;
  login.UserType = VORN::eNetSNSAccessType::GUEST;
  // The word "planted" is a marker: the log is searched for it below, so a user id that leaks into
  // the log is found by a plain text search.
  login.UserId = "GUEST-planted-5d1e";
  auto reply = Post(set_->login(), "Login_ID", login);
  ASSERT_EQ(reply->responseCode(), 200) << reply->error();
  auto record = NP::Decode<NP::C2LS::sNetRecv_Login_ID>(reply->data());
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Result, VORN::eNetResultType::SUCCESS);
  EXPECT_EQ(record->AuthToken, "AUTH-7f3a9c2e41b8d605");
  // An ASSERT, since the lines below index both entries.
  ASSERT_EQ(record->WorldServerList.size(), 2u);
  EXPECT_EQ(record->WorldServerList[0]->Ip, "127.0.0.1");
  EXPECT_EQ(record->WorldServerList[0]->Port, set_->queue().port()) << "the world list points at the queue";
  EXPECT_EQ(record->WorldServerList[1]->Name, "Brume");

  auto log = set_->log().Entries("login");
  // Exactly one entry also shows that the request was not logged twice or sent again.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].request, "Login_ID");
  EXPECT_NE(log[0].fields.find("GUEST"), std::string::npos) << "the access type is shown: " << log[0].fields;
  // The masking is selective: the access type has to stay readable while the id is absent. The
  // next check does the same for part of the auth token in the outcome.
  EXPECT_EQ(log[0].fields.find("planted"), std::string::npos) << log[0].fields;
  EXPECT_EQ(log[0].outcome.find("7f3a9c2e"), std::string::npos) << log[0].outcome;
}

// Follows one token through read, save, read, two refused saves and a last read, so that state
// kept on the server is told apart from the scenario's scripted reply.
TEST_F(ScenarioPeersTest, TheWebServerKeepsATokensTutorialFlagsAndRefusesWhatItCannotStore) {
  // Reads the flags stored for a token. The result is null when the reply does not decode, so
  // callers assert it before use.
  auto list = [this](std::vector<uint8_t> token) {
    NP::C2WB::sNetSend_TutorialListT r;
    r.Token = token;
    return NP::Decode<NP::C2WB::sNetRecv_TutorialList>(Post(set_->web(), "TutorialList", r)->data());
  };
  // Returns the server's result code. A reply that does not decode becomes UNKNOW_SERVER, which
  // none of the checks below expect, so it shows up as a failed comparison and not as a null
  // dereference.
  auto save = [this](std::vector<uint8_t> token, std::vector<int32_t> words) {
    NP::C2WB::sNetSend_TutorialSaveT r;
    r.Token = token;
    r.Value = words;
    auto reply = NP::Decode<NP::C2WB::sNetRecv_TutorialSave>(Post(set_->web(), "TutorialSave", r)->data());
    return reply ? reply->ResultType : VORN::eNetResultType::UNKNOW_SERVER;
  };
  auto before = list({7, 7});
  ASSERT_TRUE(before);
  EXPECT_EQ(before->Data.ToVector(), (std::vector<int32_t>{1, 2})) << "the scenario's flags until a save";
  // Sets bit 12 of the first word, the value 4096. It shares no bit with the scenario's {1, 2}, so
  // the next read can tell replacement from merging: a merge by OR would give {4097, 2}.
  EXPECT_EQ(save({7, 7}, {1 << 12, 0}), VORN::eNetResultType::SUCCESS);
  auto after = list({7, 7});
  ASSERT_TRUE(after);
  EXPECT_EQ(after->Data.ToVector(), (std::vector<int32_t>{1 << 12, 0}));
  // An empty token has no owner to store under, and is refused with a different code from an empty
  // list sent with a valid token.
  EXPECT_EQ(save({}, {1, 0}), VORN::eNetResultType::TOKEN_INVALID);
  EXPECT_EQ(save({7, 7}, {}), VORN::eNetResultType::FAIL) << "an empty list would wipe the progress";
  // Reads once more after both refusals: the words of the last good save must still be there, so a
  // refusal has to happen before anything is written.
  auto kept = list({7, 7});
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->Data.ToVector(), (std::vector<int32_t>{1 << 12, 0}));
}

// The bonus lists name no player but by the web token: asked without one,
// the web server refuses them and the scenario's step stays for the next.
class ScenarioPeersMapTest : public ScenarioPeersTest {
 protected:
  // Replaces the base SetUp without calling it, so the clock and the trust have to be set here
  // again. TearDown is inherited and still clears both requests and trust.
  void SetUp() override {
    set_ = std::make_unique<PeerSet>(Scenario::Named("map"), RunFolder());
    set_->clock().Set(0);
    WebRequestSystem::Instance().AddTrustedCaFile(set_->caFile());
  }
};

TEST_F(ScenarioPeersMapTest, TheBonusListsAskedWithoutAWebTokenAreRefused) {
  NP::C2WB::sNetSend_HotTimeBuffListT hot;
  NP::C2WB::sNetSend_EventMonsterDropListT drops;
  // Both records still have an empty Token here. The refusal shows as HTTP status 401, unlike the
  // tutorial save, which reports a bad token inside a decoded reply.
  EXPECT_EQ(Post(set_->web(), "HotTimeBuffList", hot)->responseCode(), 401);
  EXPECT_EQ(Post(set_->web(), "EventMonsterDropList", drops)->responseCode(), 401);
  hot.Token = {7, 7};
  drops.Token = {7, 7};
  // Sent after the refusals on purpose: if a 401 had used up the scenario's step, this request
  // would not get the expected row.
  auto hotReply = Post(set_->web(), "HotTimeBuffList", hot);
  ASSERT_EQ(hotReply->responseCode(), 200);
  auto hotList = NP::Decode<NP::C2WB::sNetRecv_HotTimeBuffList>(hotReply->data());
  // The null test and the size test stand in one ASSERT, so the index below is reached only with a
  // decoded list of one row.
  ASSERT_TRUE(hotList && hotList->List.size() == 1u);
  EXPECT_EQ(hotList->List[0]->StrKey, "HOT_EXP");
  auto dropReply = Post(set_->web(), "EventMonsterDropList", drops);
  ASSERT_EQ(dropReply->responseCode(), 200);
  auto dropList = NP::Decode<NP::C2WB::sNetRecv_EventMonsterDropList>(dropReply->data());
  ASSERT_TRUE(dropList && dropList->List.size() == 1u);
  EXPECT_EQ(dropList->List[0]->Uid, 7u);
  auto log = set_->log().Entries("web");
  // Four requests make four entries in sending order, because Post waits for one to finish before
  // the next starts. Indices 0 and 1 are therefore the refusals and 2 is the first accepted list.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].outcome, "401 no web token");
  EXPECT_EQ(log[1].outcome, "401 no web token");
  // A search with rfind from position 0 can match only at the start, so this is a prefix test. The
  // text after the status is left open.
  EXPECT_EQ(log[2].outcome.rfind("200 ", 0), 0u) << log[2].outcome;
}

// The stored list is keyed by token and kind together, and a save is checked in full before it
// replaces anything. The test varies one part of the key at a time.
TEST_F(ScenarioPeersTest, TheWebServerKeepsEachKindsBookmarksPerTokenAndRefusesAMalformedList) {
  using Kind = VORN::eNetBookMarkType;
  auto list = [this](std::vector<uint8_t> token, Kind kind) {
    NP::C2WB::sNetSend_BookMarkListT r;
    r.Token = token;
    r.Type = kind;
    return NP::Decode<NP::C2WB::sNetRecv_BookMarkList>(Post(set_->web(), "BookMarkList", r)->data());
  };
  // Same convention as the tutorial save: an undecodable reply turns into UNKNOW_SERVER, which no
  // case here expects.
  auto save = [this](std::vector<uint8_t> token, Kind kind, std::string text) {
    NP::C2WB::sNetSend_BookMarkSaveT r;
    r.Token = token;
    r.Type = kind;
    r.Data = std::move(text);
    auto reply = NP::Decode<NP::C2WB::sNetRecv_BookMarkSave>(Post(set_->web(), "BookMarkSave", r)->data());
    return reply ? reply->ResultType : VORN::eNetResultType::UNKNOW_SERVER;
  };
  auto before = list({7, 7}, Kind::COLLECTION_ITEM);
  ASSERT_TRUE(before);
  EXPECT_EQ(before->Data, "") << "the scenario's list until a save";
  EXPECT_EQ(save({7, 7}, Kind::COLLECTION_ITEM, "601,603"), VORN::eNetResultType::SUCCESS);
  // One save that must be refused, with the code that tells the client why.
  struct Refused {
    std::vector<uint8_t> token;
    Kind kind;
    std::string text;
    VORN::eNetResultType code;
  };
  // Each row breaks one rule and keeps the rest valid, so the code can be tied to that rule: no
  // token, no kind, an empty item in the middle, an empty item at the end, a letter in a number,
  // and too much text. The last is 5000 digits, well formed apart from its length, and so must
  // give the length code and not the parameter one.
  const Refused refused[] = {
      {{}, Kind::COLLECTION_ITEM, "1", VORN::eNetResultType::TOKEN_INVALID},
      {{7, 7}, Kind::NONE, "1", VORN::eNetResultType::INVALID_PARAMETER},
      {{7, 7}, Kind::COLLECTION_ITEM, "601,,603", VORN::eNetResultType::INVALID_PARAMETER},
      {{7, 7}, Kind::COLLECTION_ITEM, "601,", VORN::eNetResultType::INVALID_PARAMETER},
      {{7, 7}, Kind::COLLECTION_ITEM, "60a", VORN::eNetResultType::INVALID_PARAMETER},
      {{7, 7}, Kind::COLLECTION_ITEM, std::string(5000, '1'), VORN::eNetResultType::INVALID_STRING_LENGTH},
  };
  // The text is cut to 20 characters in the failure message, which keeps the 5000-digit row from
  // flooding the output.
  for (const auto& r : refused) EXPECT_EQ(save(r.token, r.kind, r.text), r.code) << r.text.substr(0, 20);
  auto kept = list({7, 7}, Kind::COLLECTION_ITEM);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->Data, "601,603") << "a refused save keeps the list";
  // Same token with another kind, then another token with the same kind. A store that ignored
  // either part of the key would return "601,603" in one of the two reads.
  auto craft = list({7, 7}, Kind::CRAFT);
  ASSERT_TRUE(craft);
  EXPECT_EQ(craft->Data, "") << "each kind has its own list";
  auto other = list({8, 8}, Kind::COLLECTION_ITEM);
  ASSERT_TRUE(other);
  EXPECT_EQ(other->Data, "") << "and each family";
  // Empty text is a valid save here, unlike the empty word list of the tutorial flags, because
  // removing the last bookmark leaves nothing to list.
  EXPECT_EQ(save({7, 7}, Kind::COLLECTION_ITEM, ""), VORN::eNetResultType::SUCCESS) << "the last mark taken off";
  auto emptied = list({7, 7}, Kind::COLLECTION_ITEM);
  ASSERT_TRUE(emptied);
  EXPECT_EQ(emptied->Data, "");
}

// Polls three times, one more than it takes to reach the front, to show that the final answer
// holds for a client that keeps asking.
TEST_F(ScenarioPeersTest, QueueWalksItsStepsAndRepeatsTheLast) {
  NP::C2QS::sNetSend_IsPossibleConnectWorldServerT poll;
  poll.Id = "10001";
  // Carries the marker word that the log check at the end looks for.
  poll.Authkey = "KEY-planted-93ab";
  std::vector<int32_t> numbers;
  for (int i = 0; i < 3; ++i) {
    auto reply = Post(set_->queue(), "IsPossibleConnectWorldServer", poll);
    auto record = NP::Decode<NP::C2QS::sNetRecv_IsPossibleConnectWorldServer>(reply->data());
    ASSERT_TRUE(record) << i;
    numbers.push_back(record->QueueNumber);
    // The first poll is still waiting at number 480, so the world server's details are required
    // only from the second poll on. Their port must be the one the set's world server really
    // listens on.
    if (i > 0) {
      ASSERT_TRUE(record->WorldServerInfo);
      EXPECT_EQ(record->WorldServerInfo->Port, set_->world().port());
    }
  }
  EXPECT_EQ(numbers, (std::vector<int32_t>{480, 0, 0}));
  for (const auto& e : set_->log().Entries("queue")) {
    EXPECT_EQ(e.fields.find("planted"), std::string::npos) << e.fields;
  }
}

// Three ways for a request to miss the script, each with its own status and log text: a known
// request without steps, a name the server does not know, and a body that is no record.
TEST_F(ScenarioPeersTest, RequestsOutsideTheScenarioAreAnsweredAndLoggedAsSuch) {
  NP::C2LS::sNetSend_RestoreAccountT restore;  // not in the scenario
  // Pairs a finished request with the status the client must see and the start of the outcome the
  // log must show.
  struct Case {
    std::shared_ptr<WebRequest> request;
    long status;
    const char* outcome;
  };
  std::vector<Case> cases;
  cases.push_back({Post(set_->login(), "RestoreAccount", restore), 404, "404 not in scenario"});
  // The body is a valid record of another request, so the unknown name is the only thing that can
  // cause the 404.
  cases.push_back({Post(set_->login(), "NoSuchThing", restore), 404, "404 unknown request"});
  // Built by hand because Post encodes a record, and the point here is three bytes that are none.
  // The path is a real request, so the server gets as far as decoding.
  auto garbage = WebRequest::Post(set_->login().http().Url("/Login_ID"), {1, 2, 3});
  bool done = false;
  garbage->SendWebRequest([&](WebRequest&) { done = true; });
  while (!done) WebRequestSystem::Instance().Poll();
  cases.push_back({garbage, 400, "400 undecodable"});
  auto log = set_->log().Entries("login");
  // The requests ran one after another, so entry i of the log belongs to case i. The sizes must
  // agree before the loop pairs them by index.
  ASSERT_EQ(log.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(cases[i].request->responseCode(), cases[i].status) << i;
    EXPECT_EQ(log[i].outcome.rfind(cases[i].outcome, 0), 0u) << log[i].outcome;
  }
}

// Covers how a step is chosen when plain and conditional steps share one list, and that the
// received bodies are kept whole while the log is masked.
TEST(ScenarioTest, ASignInIsAnsweredByItsUserIdAndItsBodyKeptAsReceived) {
  // The plain step stands first in the list, yet it must not win over a "when" that matches. The
  // two Google steps have the same condition and so form a sequence of their own.
  auto scenario = Scenario::Parse(R"({"servers": {"login": {"Login_ID": [
      {"reply": {"Result": "SUCCESS", "UserId": "10002"}},
      {"when": {"UserId": "g-1", "UserType": "GOOGLE"}, "reply": {"Result": "SUCCESS", "UserId": "20001"}},
      {"when": {"UserId": "g-1", "UserType": "GOOGLE"}, "reply": {"Result": "SUCCESS", "UserId": "20002"}}]}}})",
                                  "by user id");
  PeerSet set(scenario, RunFolder());
  set.clock().Set(0);
  WebRequestSystem::Instance().AddTrustedCaFile(set.caFile());
  // What one sign-in sends, kept so that the stored bodies can be compared with it afterwards.
  struct Sent {
    VORN::eNetSNSAccessType kind;
    const char* userId;
  };
  // A Google id sent as a guest's matches nothing but the plain list.
  const Sent sent[] = {{VORN::eNetSNSAccessType::GOOGLE, "g-1"}, {VORN::eNetSNSAccessType::GUEST, "GUEST-planted-1"},
                       {VORN::eNetSNSAccessType::GUEST, "g-1"},  {VORN::eNetSNSAccessType::GOOGLE, "g-1"},
                       {VORN::eNetSNSAccessType::GOOGLE, "g-1"}};
  // Account ids in sending order. The five sign-ins trace as follows: Google g-1 takes 20001; the
  // guest takes the plain 10002; a guest using g-1 fails the UserType condition and gets 10002
  // again; Google g-1 takes 20002; the last finds its sequence used up and repeats 20002.
  std::vector<std::string> accounts;
  for (const auto& s : sent) {
    NP::C2LS::sNetSend_Login_IDT login;
    login.UserType = s.kind;
    login.UserId = s.userId;
    auto request = WebRequest::Post(set.login().http().Url("/Login_ID"), NP::EncodeToVector(login));
    bool done = false;
    request->SendWebRequest([&](WebRequest&) { done = true; });
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!done && std::chrono::steady_clock::now() < end) WebRequestSystem::Instance().Poll();
    auto record = done ? NP::Decode<NP::C2LS::sNetRecv_Login_ID>(request->data()) : nullptr;
    // Every attempt adds one string, even without a reply or without a user id, so a failure keeps
    // its position and the comparison shows which sign-in went wrong.
    accounts.push_back(record ? record->UserId.value_or("?") : "no reply");
  }
  // Done before the ASSERTs below, which leave the test at once. A plain TEST has no TearDown to
  // remove the trust from the shared system.
  WebRequestSystem::Instance().ClearExtraTrust();
  // Each list counts on its own; the last of each repeats.
  EXPECT_EQ(accounts, (std::vector<std::string>{"20001", "10002", "10002", "20002", "20002"}));
  // The bodies are the bytes as received, so they decode back to the request record and still hold
  // the user ids that the log leaves out.
  const auto bodies = set.login().Bodies();
  ASSERT_EQ(bodies.size(), std::size(sent));
  for (size_t i = 0; i < bodies.size(); ++i) {
    EXPECT_EQ(bodies[i].request, "Login_ID");
    auto login = NP::Decode<NP::C2LS::sNetSend_Login_ID>(bodies[i].body);
    ASSERT_TRUE(login) << i;
    EXPECT_EQ(login->UserType, sent[i].kind) << i;
    EXPECT_EQ(login->UserId, sent[i].userId) << i;
  }
  for (const auto& e : set.log().Entries("login")) {
    EXPECT_EQ(e.fields.find("planted"), std::string::npos) << "the log stays masked: " << e.fields;
    EXPECT_EQ(e.fields.find("g-1"), std::string::npos) << "the log stays masked: " << e.fields;
  }
}

// A list made up only of conditional steps has no default, so a request that matches none of them
// gets no step at all.
TEST(ScenarioTest, StepsGivenOnlyForOtherFieldsLeaveARequestUnscripted) {
  auto scenario = Scenario::Parse(
      R"({"servers": {"login": {"Token": [{"when": {"UserId": "20001"}, "reply": {"Result": "SUCCESS"}}]}}})",
      "only when");
  EXPECT_TRUE(scenario.PicksByFields("login", "Token"));
  // Nothing is returned for a different id, nor when no fields are given. A missing field counts
  // as a mismatch and not as a wildcard.
  EXPECT_FALSE(scenario.Next("login", "Token", {{"UserId", "10002"}}));
  EXPECT_FALSE(scenario.Next("login", "Token"));
  // Fields that the condition does not name are ignored: the extra Authkey does not stop the match
  // on UserId.
  EXPECT_TRUE(scenario.Next("login", "Token", {{"UserId", "20001"}, {"Authkey", "k"}}));
}

// The condition is compared by structure: an object inside "when" has to match inside the record's
// member of the same name, not equal it as a whole.
TEST(ScenarioTest, AStepGivenForANestedFieldAnswersOnlyRecordsWithThatField) {
  auto scenario = Scenario::Parse(
      R"({"servers": {"game": {"NtfyCastingSkill": [
      {"when": {"CastingSkillInfo": {"CastActorId": 1}}, "pushes": [{"push": "NtfyCastingSkill", "message": {}}]}]}}})",
      "nested when");
  // The two records differ only in CastActorId, 1 against 2. The SkillIdx is not in the condition,
  // so it must not affect the first match.
  const nlohmann::json leader = {{"CastingSkillInfo", {{"CastActorId", 1}, {"SkillIdx", 7001}}}};
  const nlohmann::json mate = {{"CastingSkillInfo", {{"CastActorId", 2}, {"SkillIdx", 7001}}}};
  EXPECT_TRUE(scenario.Next("game", "NtfyCastingSkill", leader));
  EXPECT_FALSE(scenario.Next("game", "NtfyCastingSkill", mate));
  // A number where the condition expects an object must count as no match, and must not throw
  // while its members are looked up.
  EXPECT_FALSE(scenario.Next("game", "NtfyCastingSkill", {{"CastingSkillInfo", 1}}));
  EXPECT_FALSE(scenario.Next("game", "NtfyCastingSkill"));
}

// A fault takes up its step like a reply does, so the same request sent again moves on to the next
// one.
TEST(ScenarioTest, FaultStepsBreakTheExchange) {
  auto scenario = Scenario::Parse(R"({"servers": {"queue": {"WorldQueueRegister": [
      {"fault": "BadGateway"}, {"reply": {"Result": "FAIL"}}]}}})", "inline");
  PeerSet set(scenario, RunFolder());
  WebRequestSystem::Instance().AddTrustedCaFile(set.caFile());
  std::vector<long> statuses;
  for (int i = 0; i < 2; ++i) {
    auto request = WebRequest::Post(set.queue().http().Url("/WorldQueueRegister"),
                                    NP::EncodeToVector(NP::C2QS::sNetSend_WorldQueueRegisterT{}));
    bool done = false;
    request->SendWebRequest([&](WebRequest&) { done = true; });
    while (!done) WebRequestSystem::Instance().Poll();
    statuses.push_back(request->responseCode());
  }
  WebRequestSystem::Instance().ClearExtraTrust();
  // The second status is 200 although the record's Result is "FAIL": a refusal by the game is
  // carried in the body and does not change the HTTP status.
  EXPECT_EQ(statuses, (std::vector<long>{502, 200}));
}

// A shaping fault over a base breaks the base's reply on the way: a corrupted
// sign-in reply is one no reader takes. The content server's lists answer
// its files: a document in place of the generated one, or a fault.
TEST(ScenarioTest, ShapingFaultsBreakTheBasesReplyAndContentListsAnswerTheirFiles) {
  // The login list gives only a fault and takes its reply from the base. The cdn list is keyed by
  // file, and "$login.port" stands for the port the set's login server gets at run time.
  auto scenario = Scenario::Parse(R"({"base": "existing-family", "servers": {
      "login": {"Login_ID": [{"fault": "Corrupted"}]},
      "cdn": {"verify.json": [{"reply": {"010000": {"LoginServerPort": "$login.port"}}}],
              "manifest": [{"fault": "NotFound"}]}}})",
                                  "inline");
  PeerSet set(scenario, RunFolder());
  // Drawn from a copy of the scenario, so that looking at the step does not use it up for the real
  // sign-in sent below.
  auto step = Scenario(set.scenario()).Next("login", "Login_ID");
  ASSERT_TRUE(step);
  EXPECT_EQ(step->fault, vorn::test::HttpFault::Corrupted);
  EXPECT_EQ(step->reply.value("Result", ""), "SUCCESS") << "the base's reply, to be broken";
  EXPECT_TRUE(step->reply.contains("WorldServerList"));

  WebRequestSystem::Instance().AddTrustedCaFile(set.caFile());
  // Sends a request, polls until it is done and hands it back, so one line below makes one
  // complete exchange.
  auto run = [](std::shared_ptr<WebRequest> request) {
    bool done = false;
    request->SendWebRequest([&](WebRequest&) { done = true; });
    while (!done) WebRequestSystem::Instance().Poll();
    return request;
  };
  // Status 200 and a non-empty body show that the exchange itself succeeded. The damage lies in
  // the content, and only decoding reveals it.
  auto login = run(WebRequest::Post(set.login().http().Url("/Login_ID"), NP::EncodeToVector(NP::C2LS::sNetSend_Login_IDT{})));
  EXPECT_EQ(login->responseCode(), 200);
  EXPECT_FALSE(login->data().empty());
  EXPECT_EQ(NP::Decode<NP::C2LS::sNetRecv_Login_ID>(login->data()), nullptr) << "a corrupted reply decodes";
  auto verify = run(WebRequest::Get(set.VerifyUrl() + "/Android/verify.json"));
  // Compares the exact text: the placeholder becomes a bare number without quotes, and the
  // document is written without spaces.
  EXPECT_EQ(verify->text(), R"({"010000":{"LoginServerPort":)" + std::to_string(set.login().port()) + "}}");
  auto manifest = run(WebRequest::Get(set.cdn().BaseUrl() + set.cdn().ManifestPath()));
  EXPECT_EQ(manifest->responseCode(), 404);
  WebRequestSystem::Instance().ClearExtraTrust();

  // Parsing takes this scenario, as it stands outside the try. The unknown file name is found when
  // the PeerSet is built, so a test learns of it before any request is sent.
  auto unknown = Scenario::Parse(R"({"servers": {"cdn": {"bundles": [{"fault": "NotFound"}]}}})", "unknown");
  try {
    PeerSet refused(unknown, RunFolder());
    ADD_FAILURE() << "a content list for no file was taken";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("no file \"bundles\""), std::string::npos) << e.what();
  }
}

// A side server's "rows" step sends its list that long, as built: the
// client's reader refuses it, and a reader with room for it finds every row.
TEST(ScenarioTest, ARowsStepSendsItsListThatLongUncheckedByThePeer) {
  // The reply holds a single row, and "rows" asks for it 100000 times, which keeps the scenario
  // short.
  auto scenario = Scenario::Parse(R"({"servers": {"web": {"GuildList": [
      {"rows": {"List": 100000}, "reply": {"List": [{"GuildUid": 880100, "GuildName": "Lantern"}]}}]}}})",
                                  "inline");
  PeerSet set(scenario, RunFolder());
  WebRequestSystem::Instance().AddTrustedCaFile(set.caFile());
  auto request =
      WebRequest::Post(set.web().http().Url("/GuildList"), NP::EncodeToVector(NP::C2WB::sNetSend_GuildListT{}));
  bool done = false;
  request->SendWebRequest([&](WebRequest&) { done = true; });
  while (!done) WebRequestSystem::Instance().Poll();
  WebRequestSystem::Instance().ClearExtraTrust();
  ASSERT_EQ(request->responseCode(), 200);
  const std::vector<uint8_t> body(request->data().begin(), request->data().end());
  // Null here means the limits of the client's reader turned the body down. The checks below show
  // that the bytes themselves are well formed.
  EXPECT_EQ(NP::Decode<NP::C2WB::sNetRecv_GuildList>(body), nullptr) << "the client's reader takes it";
  // FlatBuffers reads scalars in place and needs the buffer aligned, which a plain byte vector
  // does not promise, so the verifier and the reads below use this copy.
  const NP::AlignedBytes aligned(body);
  // Keeps the reader's depth limit and sets the table limit to one million, enough for the root
  // and its 100000 rows.
  flatbuffers::Verifier roomy(aligned.data(), aligned.size(), NP::kVerifyMaxDepth, 1'000'000);
  ASSERT_TRUE(roomy.VerifyBuffer<NP::C2WB::sNetRecv_GuildList>(nullptr));
  const auto* list = flatbuffers::GetRoot<NP::C2WB::sNetRecv_GuildList>(aligned.data())->List();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 100000u);
  // The last row carries the id given for the first, so the list was filled by repetition to its
  // end and not padded with empty rows.
  EXPECT_EQ(list->Get(99999)->GuildUid(), 880100u);
}

// A mistake in a scenario has to stop at parsing with a message that names it, because in a
// running test it would look like a fault of the client.
TEST(ScenarioTest, MalformedScenariosAreRefusedWithTheirFault) {
  // A scenario text and a fragment its error must contain. Matching a fragment leaves the rest of
  // the wording free. Some rows mark limits: "rows" is refused at 0 and at 100001, while 100000 is
  // used by the test above, and a shaping fault is refused here because no base supplies a reply.
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"[]", "not a JSON object"},
      {"{", "not a JSON object"},
      {R"({"description": 1, "servers": {}})", "description"},
      {R"({})", "no \"servers\""},
      {R"({"servers": {"login": []}})", "login is not an object"},
      {R"({"servers": {"login": {"Token": []}}})", "login.Token is not a list"},
      {R"({"servers": {"login": {"Token": [{}]}}})", "a reply, a fault or pushes"},
      {R"({"servers": {"login": {"Token": [{"reply": {}, "fault": "Reset"}]}}})", "a reply or a fault"},
      {R"({"servers": {"login": {"Token": [{"fault": "Explode"}]}}})", "unknown fault"},
      {R"({"servers": {"login": {"Token": [{"reply": {}, "delay": -1}]}}})", "delay"},
      {R"({"servers": {"login": {"Token": [{"reply": {}, "wait": 1}]}}})", "unknown key wait"},
      {R"({"servers": {"login": {"Token": [{"reply": []}]}}})", "reply is not an object"},
      {R"({"servers": {"login": {"Token": [{"reply": {}, "when": "UserId"}]}}})", "when is not an object"},
      {R"({"servers": {"login": {"Token": [{"reply": {}, "when": {}}]}}})", "when is not an object"},
      {R"({"servers": {"login": {"Token": [{"when": {"UserId": "1"}}]}}})", "a reply, a fault or pushes"},
      {R"({"servers": {"game": {"Connect": [{"pushes": [{"push": "NtfyErrorMsg"}]}]}}})", "a push is"},
      {R"({"servers": {"game": {"Connect": [{"reply": {}, "after": "Explode"}]}}})", "after is"},
      {R"({"base": "../new-account", "servers": {}})", "scenario names are"},
      {R"({"base": "no-such-base", "servers": {}})", "cannot read scenario"},
      {R"({"servers": {"login": {"Token": [{"fault": "Corrupted"}]}}})", "a shaping fault needs a reply"},
      {R"({"servers": {"game": {"Connect": [{"reply": {"List": [{}]}, "rows": {"List": 2}}]}}})",
       "rows is for a side server's reply"},
      {R"({"servers": {"web": {"GuildList": [{"reply": {"List": [{}]}, "rows": {"List": 0}}]}}})", "rows is {"},
      {R"({"servers": {"web": {"GuildList": [{"reply": {"List": [{}]}, "rows": {"List": 100001}}]}}})", "rows is {"},
      {R"({"servers": {"web": {"GuildList": [{"reply": {"List": [{}]}, "rows": {"List": 2, "Other": 2}}]}}})",
       "rows is {"},
      {R"({"servers": {"web": {"GuildList": [{"reply": {}, "rows": {"List": 2}}]}}})", "rows repeats the first row"},
      {R"({"servers": {"web": {"GuildList": [{"reply": {"List": []}, "rows": {"List": 2}}]}}})",
       "rows repeats the first row"},
      {R"({"servers": {"web": {"GuildList": [{"fault": "Corrupted", "reply": {"List": [{}]}, "rows": {"List": 2}}]}}})",
       "rows repeats the first row"},
      {R"({"player": "--through-portal", "servers": {}})", "player is not a list"},
      {R"({"player": ["through-portal"], "servers": {}})", "is not a client option"},
      {R"({"borrow": [], "servers": {}})", "borrow is not an object"},
      {R"({"borrow": {"auction": []}, "servers": {}})", "not a list of server.request"},
      {R"({"borrow": {"auction": ["AuctionList"]}, "servers": {}})", "is not server.request"},
      {R"({"borrow": {"auction": ["auction.NoSuchList"]}, "servers": {}})", "is not one of its requests"},
      {R"({"borrow": {"../auction": ["auction.AuctionList"]}, "servers": {}})", "scenario names are"},
  };
  for (const auto& c : cases) {
    try {
      Scenario::Parse(c.text, "case");
      ADD_FAILURE() << c.text << " was accepted";
    } catch (const std::runtime_error& e) {
      // The scenario text is printed with the message, since all the rows share this one check.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.text << ": " << e.what();
    }
  }
  // Scenario names are looked up as files, so a parent path, a capital letter, an empty name and a
  // slash are all refused.
  for (const char* name : {"../secrets", "Existing", "", "a/b"}) {
    EXPECT_THROW(Scenario::Named(name), std::runtime_error) << name;
  }
}

// Every reply of every shipped scenario packs, so a typo fails here and not mid-run.
// A variant names its base and replaces only the lists it gives; bases nest.
TEST(ScenarioTest, AVariantReplacesTheListsItGivesAndKeepsItsBases) {
  // Three levels deep: the scenario's own list, then one from reconnect, then one from
  // existing-family. One lookup is made at each level.
  Scenario s = Scenario::Named("reconnect-refused");
  auto reconnect = s.Next("game", "Reconnect");
  ASSERT_TRUE(reconnect);
  EXPECT_EQ(reconnect->fault, vorn::test::HttpFault::Reset) << "its own list";
  auto barrack = s.Next("game", "BarrackInfo");
  ASSERT_TRUE(barrack);
  EXPECT_EQ(barrack->after, vorn::test::ConnectionEnd::Reset) << "from its base, reconnect";
  EXPECT_EQ(barrack->reply["FamilyName"], "Harrow");
  EXPECT_TRUE(s.Has("login", "Login_ID")) << "from the base's base, existing-family";
  // The name stays that of the outermost scenario, even though most of what it answers may come
  // from its bases.
  EXPECT_EQ(s.name(), "reconnect-refused");
  // The player's options come with the base unless the variant names its own.
  const Scenario portal = Scenario::Named("field-portal");
  EXPECT_EQ(portal.player(), std::vector<std::string>{"--through-portal"});
  // The plain field scenario has no options, so the comparisons below can only succeed through
  // field-portal.
  EXPECT_TRUE(Scenario::Named("field").player().empty());
  // Leaving "player" out keeps the base's options, while giving an empty list replaces them with
  // none. The two must not be treated alike.
  const Scenario kept = Scenario::Parse(R"({"base": "field-portal", "servers": {}})", "kept");
  EXPECT_EQ(kept.player(), portal.player());
  const Scenario none = Scenario::Parse(R"({"base": "field-portal", "player": [], "servers": {}})", "none");
  EXPECT_TRUE(none.player().empty());
  // A borrowed list comes over the base's and gives way to the scenario's own.
  Scenario day = Scenario::Parse(R"({"base": "existing-family",
      "borrow": {"auction": ["auction.AuctionList", "auction.AuctionMySellList"]},
      "servers": {"auction": {"AuctionMySellList": [{"reply": {"Result": "AUCTION_ERROR"}}]}}})", "day-like");
  // The lender is loaded on its own, so the borrowed step can be compared with the original and
  // not with a copied literal.
  Scenario auction = Scenario::Named("auction");
  auto borrowed = day.Next("auction", "AuctionList");
  auto original = auction.Next("auction", "AuctionList");
  ASSERT_TRUE(borrowed && original);
  EXPECT_EQ(borrowed->reply, original->reply);
  // This list is both borrowed and given by the scenario, and the scenario's own one has to win.
  auto own = day.Next("auction", "AuctionMySellList");
  ASSERT_TRUE(own);
  EXPECT_EQ(own->reply["Result"], "AUCTION_ERROR");
  EXPECT_TRUE(day.Has("login", "Login_ID")) << "the base stays";
  EXPECT_FALSE(day.Has("auction", "AuctionRecommand")) << "only the named lists come";
}

// Walks each scenario file, server, request and step, and pushes every message it can through the
// record that the peer would use.
TEST(ScenarioTest, EveryShippedReplyPacksThroughItsRecord) {
  int scenarios = 0;
  for (const auto& file : std::filesystem::directory_iterator(Scenario::Directory())) {
    if (file.path().extension() != ".json") continue;
    ++scenarios;
    // Loaded by file stem, which also puts the file name through the naming rule and the file
    // through the parser's checks.
    Scenario scenario = Scenario::Named(file.path().stem().string());
    PeerSet set(scenario, RunFolder());
    std::string text = std::filesystem::path(file.path()).string();
    // The raw file is read as well because it holds just the lists this scenario gives. Lists from
    // a base are checked when the loop reaches the base's own file.
    auto doc = nlohmann::json::parse(std::ifstream(file.path()));
    for (const auto& [server, requests] : doc["servers"].items()) {
      if (server == "cdn") continue;  // documents, served as they stand
      // Server names not tested for here fall through to the queue's routes. For world, game and
      // game2 that choice is thrown away just below.
      vorn::test::MessageRoutes routes = server == "login"   ? vorn::test::LoginRoutes()
                                         : server == "web" ? vorn::test::WebRoutes()
                                         : server == "arena" ? vorn::test::ArenaRoutes()
                                         : server == "auction" ? vorn::test::AuctionRoutes()
                                                           : vorn::test::QueueRoutes();
      // The servers that speak in frames keep their routes by message id, so the table is rebuilt
      // by name to allow the same lookup as for the others.
      if (server == "world" || server == "game" || server == "game2") {
        routes.clear();
        for (const auto& [id, r] : server == "world" ? vorn::test::WorldRoutes() : vorn::test::GameRoutes()) {
          routes.emplace(r.message.name, r.message);
        }
      }
      for (const auto& [request, steps] : requests.items()) {
        // Checked before the lookup, because at would throw on a missing name without saying which
        // file and server it came from.
        ASSERT_TRUE(routes.count(request)) << text << ": " << server << " has no request " << request;
        const auto& route = routes.at(request);
        for (size_t i = 0; i < steps.size(); ++i) {
          // Asked as a request the step answers.
          const nlohmann::json fields = steps[i].contains("when") ? steps[i]["when"] : nlohmann::json();
          // Called once per step of the file, so a list is walked to its end and not checked at
          // its first step alone. Passing the step's own condition as the fields lets a
          // conditional step answer.
          auto step = set.scenario().Next(server, request, fields);
          ASSERT_TRUE(step);
          // Pushes are checked before the skip below, as a step may have pushes and no reply.
          for (const auto& push : step->pushes) {
            auto known = vorn::test::FramePushes().find(push.name);
            ASSERT_NE(known, vorn::test::FramePushes().end()) << text << ": no push " << push.name;
            const auto& message = known->second.message;
            EXPECT_TRUE(message.repackReply(
                vorn::test::MessageCodec::Default().FromJson(message.replyTable, push.message.dump())))
                << text << " " << request << " push " << push.name;
          }
          // A step with a fault or without a reply leaves nothing further to pack here.
          if (step->fault || step->reply.is_null()) continue;
          // A one-way request has pushes, never a reply.
          ASSERT_FALSE(route.replyTable.empty()) << text << " " << request << " step " << i << " replies to a notice";
          std::vector<uint8_t> bytes;
          // Marked nested buffers are turned into bytes first, because the codec builds the outer
          // table from plain values. A misspelled field makes this step throw.
          ASSERT_NO_THROW(bytes = vorn::test::MessageCodec::Default().FromJson(
                              route.replyTable, vorn::test::WriteNestedBuffers(step->reply).dump()))
              << text << " " << request << " step " << i;
          // Reads the built bytes back through the record type, so a reply must fit the record as
          // well as the schema.
          EXPECT_TRUE(route.repackReply(bytes)) << text << " " << request << " step " << i;
        }
      }
    }
  }
  // Keeps the test from passing without checking anything, for instance when the directory holds
  // no scenario files.
  EXPECT_GE(scenarios, 2);
}

// The replayed battles of arena-replay as its arena server writes them: each
// stored battle and every deck in it reads through the client's nested-buffer
// readers (the extension lists within their Brotli cap); a buffer the writer
// cannot make names its table instead of reaching a client.
TEST(ScenarioTest, NestedBuffersAreWrittenFromTheirRecordsAndReadBackWhole) {
  namespace NP = VORN::NetPacket;
  Scenario scenario = Scenario::Named("arena-replay");
  // The arena history is asked for with a token given as a list of byte values, the form a byte
  // field has in JSON.
  const auto step = scenario.Next("arena", "ArenaHistory", nlohmann::json{{"Token", {87, 66, 45, 57, 48, 50, 49, 48}}});
  ASSERT_TRUE(step && step->reply.is_object());
  // Writes the buffers directly, without a server, so the test sees the same JSON that goes to the
  // codec.
  const nlohmann::json written = vorn::test::WriteNestedBuffers(step->reply);
  ASSERT_EQ(written["Historys"].size(), 2u);
  std::vector<std::string> names;
  for (const auto& entry : written["Historys"]) {
    const std::vector<uint8_t> bytes = entry["Compressed"].get<std::vector<uint8_t>>();
    std::shared_ptr<NP::sNetArenaHistoryT> history;
    // The variable is declared outside because the macro runs its statement in a scope of its own.
    // A buffer that cannot be read throws, and the ASSERT stops before it is used.
    ASSERT_NO_THROW(history = NP::ReadNestedBuffer<NP::sNetArenaHistory>(bytes));
    names.push_back(history->VsFamilyName.value_or(""));
    // Both sides of the battle are checked alike, one deck each.
    for (const auto* decks : {&history->UserDeckInfo, &history->VsUserDeckInfo}) {
      ASSERT_EQ(decks->size(), 1u);
      for (const auto& deck : decks->Items()) {
        std::shared_ptr<NP::sNetArenaDeckBasicInfoT> basic;
        std::shared_ptr<NP::sNetArenaDeckExtInfoT> ext;
        ASSERT_NO_THROW(basic = NP::ReadNestedBuffer<NP::sNetArenaDeckBasicInfo>(deck->DeckBasicInfo.Items()));
        // The basic part is a plain nested buffer and this one is Brotli-compressed, so each needs
        // its own reader.
        ASSERT_NO_THROW(ext = NP::ReadCompressedNestedBuffer<NP::sNetArenaDeckExtInfo>(deck->DeckExtInfoCompress.Items()));
        ASSERT_EQ(basic->Chars.size(), 1u);
        ASSERT_EQ(ext->Chars.size(), 1u);
        EXPECT_EQ(ext->Chars.Items()[0]->Stats.size(), 62u);
      }
    }
    // The reports are nested one level further, inside each round of the decoded battle, so this
    // also shows that inner buffers were written before the outer one was closed.
    for (const auto& round : history->RoundInfo.Items())
      EXPECT_NO_THROW(NP::ReadCompressedNestedBuffer<NP::sNetArenaRoundInfo>(round->ReportInfoCompress.Items()));
  }
  // The order counts: the battles have to come out as the scenario lists them.
  EXPECT_EQ(names, (std::vector<std::string>{"Second", "Rival"}));

  // Each value has one mistake, and the message must point at it. A wrong field name is reported
  // through the table's name, which tells a scenario's author where to look.
  const struct {
    const char* name;
    nlohmann::json value;
    const char* message;
  } refused[] = {
      {"a table no byte field holds", {{"$buffer", "sNetRecv_ArenaHistory"}, {"of", nlohmann::json::object()}},
       "is not a table held in a byte field"},
      {"no record", {{"$buffer", "sNetArenaDeckBasicInfo"}}, "\"of\" is not an object"},
      {"a field the table lacks", {{"$buffer", "sNetArenaDeckBasicInfo"}, {"of", {{"Nothing", 1}}}},
       "sNetArenaDeckBasicInfo"},
      {"an unknown key", {{"$buffer", "sNetArenaDeckExtInfo"}, {"brotli", true}, {"of", nlohmann::json::object()}, {"cap", 1}},
       "unknown key cap"},
      {"brotli not a flag", {{"$buffer", "sNetArenaDeckExtInfo"}, {"brotli", "yes"}, {"of", nlohmann::json::object()}},
       "\"brotli\" is not true or false"},
  };
  for (const auto& r : refused) {
    try {
      // The value is placed under an ordinary key, so the writer has to find the marker while
      // walking the document and not just at its root.
      vorn::test::WriteNestedBuffers(nlohmann::json{{"Deck", r.value}});
      ADD_FAILURE() << r.name << ": written";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << r.name << ": " << e.what();
    }
  }
}

}  // namespace
