// The server merge choice: the merged-world list read as ids (every run of
// digits, never past the rows), one row per world with a family, the stored
// choice pre-selected, confirm refused without a choice, and the marker kept
// only when the login server really stored the choice.
#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <string>
#include <vector>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/web/WebRequest.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestDriver.h"
#include "messages/c2ls/Service_records.h"
#include "messages/common/Enums_generated.h"
#include "messages/common/Records_records.h"
#include "support/HudFixture.h"
#include "tables/gen/cServerNameTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/hud/merge/ServerMergeRules.h"
#include "ui/hud/merge/UIPopup_ServerMerge.h"
#include "net/http/NetHttpLoginClient.h"
#include "net/tcp/NetworkManager.h"
#include "tests/fixtures/peers/set/PeerSet.h"

namespace hudtest {
namespace {

namespace merge = VORN::merge;
namespace NP = VORN::NetPacket;

// Each case gives the text, the row limit and the ids expected. A lone run is split into digits
// only when it is the sole run: "13" gives 1 and 3, while "[10,11]" keeps both numbers whole. An
// id too large for 32 bits is dropped without using up a row, so "99999999999,7" still yields 7.
TEST(hud_merge_rules, TheWorldListReadsRunsOfDigitsAndStopsAtTheRows) {
  const struct {
    const char* text;
    size_t max;
    std::vector<uint32_t> ids;
  } cases[] = {
      {"1;3", 4, {1, 3}},
      {"[10,11]", 4, {10, 11}},  // never 1, 0, 1, 1
      {"13", 4, {1, 3}},         // one run without separators: digit by digit
      {"", 4, {}},
      {"a;b", 4, {}},
      {"1,2,3,4,5,6", 4, {1, 2, 3, 4}},
      {"99999999999,7", 4, {7}},  // past 32 bits: left out
      {"4294967295;4294967296", 4, {4294967295u}},
      {"123456789", 3, {1, 2, 3}},
  };
  for (const auto& c : cases) EXPECT_EQ(merge::ParseWorldList(c.text, c.max), c.ids) << c.text;
  // The result holds indexes into this list, in the order of the world ids and not of the
  // families. World 1 appears twice, at 0 and 3, and the first entry wins: {1, 3} gives 0 and 2.
  // An id with no family, such as 9, is skipped and leaves no gap, and the last argument caps the
  // number of rows.
  const std::vector<merge::FamilyView> families = {{1, 5}, {2, 7}, {3, 0}, {1, 9}};
  EXPECT_EQ(merge::RowFamilies({1, 3}, families, 4), (std::vector<size_t>{0, 2}));
  EXPECT_EQ(merge::RowFamilies({9, 2, 1}, families, 4), (std::vector<size_t>{1, 0})) << "worlds outside the reply";
  EXPECT_EQ(merge::RowFamilies({1, 2, 3}, families, 2), (std::vector<size_t>{0, 1}));
  // The status names of the error message: members by name, others by number.
  EXPECT_EQ(NP::HttpStatusName(404), "NotFound");
  EXPECT_EQ(NP::HttpStatusName(520), "520");
}

// Stands in for the login server. It answers from a queue inside the Send call itself, so a test
// must queue its answer before it triggers the request.
class MergeLoginSpy final : public VORN::IServerMergeLogin {
 public:
  std::vector<uint32_t> upserts;
  int familyRequests = 0;
  std::deque<NP::BaseHttpClient::PPResult> answers;
  void SendWorldFamilyInfo(OnResult onDone) override {
    ++familyRequests;
    Answer(std::move(onDone));
  }
  void SendWorldMergeInfoUpsert(uint32_t worldId, OnResult onDone) override {
    upserts.push_back(worldId);
    Answer(std::move(onDone));
  }

 private:
  void Answer(OnResult onDone) {
    // With nothing queued the callback is never called, which leaves the request looking as if it
    // were still pending.
    if (answers.empty()) return;
    // The answer is copied and removed before the callback runs, so a callback that sends another
    // request gets the next answer and not this one again.
    NP::BaseHttpClient::PPResult r = answers.front();
    answers.pop_front();
    if (onDone) onDone(r);
  }
};

class MergeMessageSpy final : public VORN::UIPopupServices {
 public:
  std::vector<std::string> texts;
  void OpenMessagePanel(const std::string& text, std::optional<bool>) override { texts.push_back(text); }
};

class hud_merge : public HudFixture {
 protected:
  void RegisterTemplates() override { VORN::UIPopup_ServerMerge::RegisterTemplate(); }
  // Worlds 1 and 3 are merged here, so a family of world 2 in a reply must never get a row.
  void SeedTables() override {
    SeedTable(VORN::TableManager::systemValueTable(),
              R"([{"SYSTEMVALUEKEY":"SEVER_INTEFRATION_WORLD_LIST","VALUE":"1;3"}])");
  }
  // The fixture's own set-up runs first because it provides dm. The account id set at the end is
  // part of the marker's key, which Marked() and the DeleteKey calls spell out in full; change
  // them together.
  void SetUp() override {
    HudFixture::SetUp();
    login = std::make_shared<MergeLoginSpy>();
    VORN::IServerMergeLogin::Set(login);
    messages = std::make_shared<MergeMessageSpy>();
    VORN::Utils::SetPopupServices(messages);
    dm->SetAccountId("acc-7");
  }
  void TearDown() override {
    VORN::IServerMergeLogin::Set(nullptr);
    HudFixture::TearDown();
  }
  // A selected id of 0 stands for no stored choice. Select is filled in even then, so the pop-up
  // always finds the object.
  static std::shared_ptr<NP::C2LS::sNetRecv_WorldFamilyInfoT> Reply(
      std::vector<std::tuple<uint32_t, int16_t, std::string>> families, uint32_t selected = 0) {
    auto reply = std::make_shared<NP::C2LS::sNetRecv_WorldFamilyInfoT>();
    for (auto& [world, level, name] : families) {
      auto f = std::make_shared<NP::sNetSimpleFamilyInfoT>();
      f->WorldID = world;
      f->Lv = level;
      f->Name = name;
      reply->Infos.push_back(f);
    }
    reply->Select = std::make_shared<NP::sNetWorldMergeSelectT>();
    reply->Select->WorldId = selected;
    return reply;
  }
  // Hands the pop-up a ready reply, so no family request goes out. The window may be null if it
  // failed to open, which is why callers assert on it before use.
  VORN::UIPopup_ServerMerge* Open(std::shared_ptr<NP::C2LS::sNetRecv_WorldFamilyInfoT> reply) {
    VORN::OpenServerMergePopup(std::move(reply));
    Tick(3);
    return VORN::UIManager::GetWindow<VORN::UIPopup_ServerMerge>();
  }
  // Hidden rows are left out, so an index into the result equals the row's index in _userInfos
  // only while the shown rows come first.
  static std::vector<std::string> Shown(const std::vector<VORN::cUserData>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows)
      if (r.objInfo->activeSelf()) out.push_back(r.txtFamilyName->text());
    return out;
  }
  // The HTTP status and the result in the body are set apart from each other, so a test can build
  // a 200 whose body still reports a failure.
  static NP::BaseHttpClient::PPResult Upserted(int32_t status, VORN::eNetResultType result) {
    auto reply = std::make_shared<NP::C2LS::sNetRecv_WorldMergeInfoUpsertT>();
    reply->Result = result;
    return NP::BaseHttpClient::PPResult(status, std::nullopt, engine::Any(reply));
  }
  bool Marked() const { return engine::PlayerPrefs::HasKey("ServerMerge_acc-7"); }
  bool IsOpen() const { return VORN::UIManager::IsEnableWindowType(&VORN::UIPopup_ServerMerge::StaticType()); }

  std::shared_ptr<MergeLoginSpy> login;
  std::shared_ptr<MergeMessageSpy> messages;
};

TEST_F(hud_merge, OneRowPerMergedWorldWithAFamilyAndConfirmNeedsAChoice) {
  auto* p = Open(Reply({{1, 10, "<b>Ann</b>"}, {2, 20, "Bob"}, {3, 30, "Cy"}}));
  ASSERT_NE(p, nullptr);
  VORN::UIEntry_ServerMerge& view = *p->_serverMerge;
  ASSERT_EQ(Shown(view._userInfos).size(), 2u);
  EXPECT_EQ(Shown(view._userInfos)[1], "Cy");
  // Only the difference from the raw markup is checked; how the name is neutralised is left open.
  EXPECT_NE(Shown(view._userInfos)[0], "<b>Ann</b>") << "a family name is outside text";
  EXPECT_FALSE(view._btnConfirm->interactable());

  // Invoke runs the click handler although the button is not interactable, so this tests the
  // handler's own refusal and not just the greyed button.
  view._btnConfirm->onClick().Invoke();
  EXPECT_EQ(messages->texts.size(), 1u) << "confirm without a choice is refused";
  EXPECT_TRUE(p->_serverMerge->gameObject()->activeSelf());

  // Row 1 belongs to world 3, since world 2 is not in the merged list; hence 3 is expected and not
  // 2.
  view._userInfos[1].toggle->SetIsOn(true);
  EXPECT_EQ(view.SelectWorldID(), 3u);
  EXPECT_TRUE(view._btnConfirm->interactable());
  // Row 0 was never on. Only the chosen row going off may clear the choice, otherwise the order in
  // which toggles report would decide the result.
  view._userInfos[0].toggle->SetIsOn(false);
  EXPECT_EQ(view.SelectWorldID(), 3u) << "switching off another row changes nothing";
  view._userInfos[1].toggle->SetIsOn(false);
  EXPECT_EQ(view.SelectWorldID(), 0u);
  EXPECT_FALSE(view._btnConfirm->interactable());

  // The first confirm only swaps the choice panel for the check panel inside the same window. The
  // check panel lists the chosen family alone, and its back button returns to the untouched
  // choice.
  view._userInfos[1].toggle->SetIsOn(true);
  view._btnConfirm->onClick().Invoke();
  EXPECT_FALSE(p->_serverMerge->gameObject()->activeSelf());
  EXPECT_TRUE(p->_serverCheck->gameObject()->activeSelf());
  EXPECT_EQ(Shown(p->_serverCheck->_userInfos), std::vector<std::string>{"Cy"});
  p->_serverCheck->_btnBack->onClick().Invoke();
  EXPECT_TRUE(p->_serverMerge->gameObject()->activeSelf());
  EXPECT_EQ(view.SelectWorldID(), 3u) << "back keeps the choice";
}

// The rows are one choice: a tap on a second family lets go of the first,
// and a tap on the chosen one leaves none chosen.
TEST_F(hud_merge, TappingAFamilyLetsGoOfTheOneChosenBefore) {
  auto* p = Open(Reply({{1, 10, "Ann"}, {3, 30, "Cy"}}, 1));
  ASSERT_NE(p, nullptr);
  VORN::UIEntry_ServerMerge& view = *p->_serverMerge;
  // The tap goes through the UI driver, unlike the direct SetIsOn calls of the test above, and a
  // frame runs afterwards before the toggles are read.
  const auto press = [](const VORN::cUserData& row) {
    Advance(0.5f);
    engine::UITestDriver::Press(row.toggle->gameObject());
    Tick();
  };
  // Reads the toggles anew at each call, so it shows the state after the latest tap.
  const auto lit = [&view] {
    std::vector<bool> out;
    for (size_t i = 0; i < 2; ++i) out.push_back(view._userInfos[i].toggle->isOn());
    return out;
  };
  EXPECT_EQ(lit(), (std::vector<bool>{true, false})) << "the stored choice";
  press(view._userInfos[1]);
  EXPECT_EQ(lit(), (std::vector<bool>{false, true}));
  EXPECT_EQ(view.SelectWorldID(), 3u);
  EXPECT_TRUE(view._btnConfirm->interactable());
  press(view._userInfos[1]);
  EXPECT_EQ(lit(), (std::vector<bool>{false, false}));
  EXPECT_EQ(view.SelectWorldID(), 0u);
  EXPECT_FALSE(view._btnConfirm->interactable());
}

TEST_F(hud_merge, TheMarkerIsStoredOnlyWhenTheServerStoredTheChoice) {
  const struct {
    const char* what;
    NP::BaseHttpClient::PPResult answer;
    bool marked;
    std::string message;
  } cases[] = {
      {"success", Upserted(200, VORN::eNetResultType::SUCCESS), true, "MSG_SERVER_INTEGRATION_INFO_SAVE"},
      {"200 with a failing result", Upserted(200, VORN::eNetResultType::FAIL), false, ""},
      {"404", NP::BaseHttpClient::PPResult(404, std::string("gone"), engine::Any()), false, "HttpErrorCode_NotFound"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The first case sets the marker and preferences outlast a round, so without this the failing
    // cases would find the old one.
    engine::PlayerPrefs::DeleteKey("ServerMerge_acc-7");
    messages->texts.clear();
    auto* p = Open(Reply({{1, 10, "Ann"}}, 1));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->_serverMerge->SelectWorldID(), 1u) << "the stored choice is pre-selected";
    EXPECT_TRUE(p->_serverMerge->_btnConfirm->interactable());
    login->answers.push_back(c.answer);
    p->_serverMerge->_btnConfirm->onClick().Invoke();
    p->_serverCheck->_btnConfirm->onClick().Invoke();
    Tick(3);
    EXPECT_FALSE(IsOpen());
    // The spy collects upserts over all rounds, so only the last entry belongs to this one.
    EXPECT_EQ(login->upserts.back(), 1u);
    EXPECT_EQ(Marked(), c.marked);
    // Exactly one message is expected in every case, even on failure. Where the expected text is
    // empty, only the count is checked.
    ASSERT_EQ(messages->texts.size(), 1u);
    if (!c.message.empty()) { EXPECT_NE(messages->texts[0].find(c.message), std::string::npos) << messages->texts[0]; }
  }
}

TEST_F(hud_merge, NoFamilyClosesOnConfirmAndAFailedFetchCloses) {
  // World 1 is merged and the family has a name, but its level is 0, and that counts as having no
  // family.
  auto* p = Open(Reply({{1, 0, "Ann"}}));
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->_serverMerge->_txtEmpty->gameObject()->activeSelf());
  EXPECT_TRUE(Shown(p->_serverMerge->_userInfos).empty());
  // With no family to choose, confirm closes the window instead of refusing, and nothing is sent
  // to the server.
  p->_serverMerge->_btnConfirm->onClick().Invoke();
  Tick(3);
  EXPECT_FALSE(IsOpen());
  EXPECT_TRUE(login->upserts.empty());

  login->answers.push_back(NP::BaseHttpClient::PPResult(404, std::nullopt, engine::Any()));
  // Opened without a reply, the pop-up fetches the families itself. The count of 1 below also
  // shows that the first opening, which had a reply, sent no request.
  VORN::UIManager::OpenWindow<VORN::UIPopup_ServerMerge>();
  Tick(3);
  EXPECT_EQ(login->familyRequests, 1);
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(messages->texts.size(), 1u);
}

// The same pop-up against the local server set's login peer.
class hud_merge_peer : public hud_merge {
 protected:
  // The base set-up installs the spy, so it has to run before the spy is taken out again. The
  // peer's certificate authority and address must both be in place before the first request.
  void SetUp() override {
    hud_merge::SetUp();
    VORN::IServerMergeLogin::Set(nullptr);  // the client's own login requests
    const auto folder = std::filesystem::path(::testing::TempDir()) / "hud-server-merge";
    set = std::make_unique<vorn::test::PeerSet>(vorn::test::Scenario::Named("server-merge"), folder.string());
    engine::WebRequestSystem::Instance().AddTrustedCaFile(set->caFile());
    ASSERT_TRUE(VORN::NetworkManager::inst().HttpLogin().SetAddress(
        "127.0.0.1", set->scenario().Ports().at("login"), "application/octet-stream"));
  }
  // Requests are aborted while the peers still exist, and the added trust is cleared because the
  // request system is shared and would carry it into later tests.
  void TearDown() override {
    engine::WebRequestSystem::Instance().AbortAll();
    engine::WebRequestSystem::Instance().ClearExtraTrust();
    set.reset();
    hud_merge::TearDown();
  }
  // Frames of 10 ms, for at most five seconds of wall time, until `done`.
  static bool FramesUntil(const std::function<bool()>& done) {
    // The answer comes over a real socket, so the limit is wall time and not a frame count. Each
    // pass sleeps at least 1 ms, so at most about 5000 frames, or 50 seconds of game time, can go
    // by.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
      engine::Engine::Tick(0.01f);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // Counts over the whole life of the peer set, not per round, so callers compare the result with
  // the round number.
  size_t Requested(const std::string& request) const {
    size_t n = 0;
    for (const auto& e : set->log().Entries()) n += e.server == "login" && e.request == request ? 1 : 0;
    return n;
  }
  std::unique_ptr<vorn::test::PeerSet> set;
};

TEST_F(hud_merge_peer, TheLoginPeersFamiliesGiveTheMergedRowsAndOnlyAStoredChoiceSetsTheMarker) {
  // Three answers to the choice, in turn: stored, a failing result, a 404.
  const struct {
    const char* what;
    bool marked;
    const char* message;
  } cases[] = {{"stored", true, "MSG_SERVER_INTEGRATION_INFO_SAVE"},
               {"200 with a failing result", false, nullptr},
               {"404", false, "HttpErrorCode_NotFound"}};
  size_t round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ++round;
    engine::PlayerPrefs::DeleteKey("ServerMerge_acc-7");
    messages->texts.clear();
    // A window kept from the round before still holds "Ann" in its first row, which would satisfy
    // the wait below before the new answer had arrived.
    if (auto* old = VORN::UIManager::GetWindow<VORN::UIPopup_ServerMerge>())
      for (auto& row : old->_serverMerge->_userInfos) row.txtFamilyName->SetText("");
    VORN::UIManager::OpenWindow<VORN::UIPopup_ServerMerge>();
    // The rows are filled when the peer's answer arrives.
    ASSERT_TRUE(FramesUntil([&] {
      auto* w = VORN::UIManager::GetWindow<VORN::UIPopup_ServerMerge>();
      return Requested("WorldFamilyInfo") == round && w && w->_serverMerge->_userInfos[0].txtFamilyName->text() == "Ann";
    }));
    auto* p = VORN::UIManager::GetWindow<VORN::UIPopup_ServerMerge>();
    VORN::UIEntry_ServerMerge& view = *p->_serverMerge;
    // "1;3" merges worlds 1 and 3: two rows, world 2's family is not among them.
    const std::vector<std::string> rows = Shown(view._userInfos);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], "Ann");
    EXPECT_NE(rows[1], "<b>Cy</b>") << "the peer's family name is shown as text";
    // Nothing is pre-selected, so this is refused and the upsert count stays at that of the
    // earlier rounds: 0 in round 1, 1 in round 2.
    view._btnConfirm->onClick().Invoke();
    EXPECT_EQ(messages->texts.size(), 1u) << "confirm without a choice is refused";
    EXPECT_EQ(Requested("WorldMergeInfoUpsert"), round - 1);
    // The refusal's message has to go, since the wait below takes any message as the sign that the
    // answer was handled.
    messages->texts.clear();
    view._userInfos[1].toggle->SetIsOn(true);
    view._btnConfirm->onClick().Invoke();
    p->_serverCheck->_btnConfirm->onClick().Invoke();
    // The log entry shows that the peer got the request, the message that the client has dealt
    // with the answer. Only after both can the marker be judged and texts[0] be read.
    ASSERT_TRUE(FramesUntil([&] { return Requested("WorldMergeInfoUpsert") == round && !messages->texts.empty(); }));
    EXPECT_EQ(Marked(), c.marked);
    if (c.message) { EXPECT_NE(messages->texts[0].find(c.message), std::string::npos) << messages->texts[0]; }
    EXPECT_FALSE(IsOpen());
  }
}

}  // namespace
}  // namespace hudtest
