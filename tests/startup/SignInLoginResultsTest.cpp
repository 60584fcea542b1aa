// What the start screen does with each login result, under two time zones
// (the ban and maintenance times are local), and its start-login button.
#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "engine/SystemInfo.h"
#include "framework/SecurityPlayerPrefs.h"
#include "startup/StartMainLogin.h"
#include "startup/UIPanel_DebugMode.h"
#include "tests/startup/SignInTestSupport.h"

namespace {

using namespace signintest;
using VORN::eNetResultType;
using VORN::eNetSNSAccessType;
using VORN::Experimental::StartMainLogin;
using VORN::Types::cLoginResult;
using Category = VORN::eConfigCategoryType;

// Switches the process to a time zone for its lifetime and puts the earlier TZ back at the end. TZ
// belongs to the whole process, so two scopes must end in the reverse order of their start.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    // Copied at once, since the setenv below may overwrite the text that getenv points to.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneScope() {
    // Empty stands for no earlier TZ. The variable is then removed, since TZ set to an empty text
    // is a setting of its own.
    if (old_.empty()) {
      unsetenv("TZ");
    } else {
      setenv("TZ", old_.c_str(), 1);
    }
    tzset();
  }

 private:
  std::string old_;
};

std::shared_ptr<VORN::NetPacket::sNetServerInfoT> World(int32_t id, const std::string& ip) {
  auto w = std::make_shared<VORN::NetPacket::sNetServerInfoT>();
  w->WorldId = id;
  w->Ip = ip;
  w->Port = 7000;
  return w;
}

// World 0 stands for the whole service in the tests below, other ids for one world. The times are
// 2024-01-01 and 2024-07-01, 00:00 UTC.
std::shared_ptr<VORN::NetPacket::sNetMaintenanceT> Maintenance(int32_t world, VORN::eNetMaintenanceType type,
                                                               std::optional<std::string> desc = std::nullopt) {
  auto m = std::make_shared<VORN::NetPacket::sNetMaintenanceT>();
  m->WorldId = world;
  m->Type = type;
  m->StartTime = 1704067200;
  m->EndTime = 1719792000;
  m->Desc = std::move(desc);
  return m;
}

// Runs each test once per zone, against a StartMainLogin whose hooks write to the counters here.
// SetUp and TearDown are also called from inside a test, so SetUp must reset what the object keeps
// between runs.
class signinLoginResults : public SignInTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    // Set before the base is set up and released after the base is torn down, so that code in
    // between sees one zone throughout.
    zone_ = std::make_unique<ZoneScope>(GetParam());
    SignInTest::SetUp();
    Arvelin::Utils::App::IsQuit = false;
    merges_.clear();
    loginGroupShows_ = 0;
    // A stored guest, so that a log-out shows as the kind going back to NONE.
    Utility::SecurityPlayerPrefs::SetString("GUEST_LOGIN_ID", "GUEST-20240101000000-0123");
    // Kind 1 is the guest whose id is stored above. Both go in before Start(); a test that changes
    // them calls Start() again.
    VORN::ConfigManager::SetInt_Common(Category::USER, VORN::eConfigKeyType::PLATFORM_USER_TYPE, 1);
    Start();
    StartMainLogin::Hooks hooks;
    hooks.showLoginGroup = [this] { ++loginGroupShows_; };
    hooks.testLoginId = [] { return std::string("tester01"); };
    // true records a merge popup opened with a reply, false the call with null that closes it.
    hooks.openServerMerge = [this](auto reply) { merges_.push_back(reply != nullptr); };
    screen_ = std::make_unique<StartMainLogin>(hooks);
  }
  void TearDown() override {
    screen_.reset();
    SignInTest::TearDown();
    Arvelin::Utils::App::IsQuit = false;
    zone_.reset();
  }
  static cLoginResult Ok() {
    cLoginResult r;
    r.Result = eNetResultType::SUCCESS;
    r.UserId = "acct-9";
    r.AuthToken = "auth-token-planted";
    r.WorldServerList = std::vector<std::shared_ptr<VORN::NetPacket::sNetServerInfoT>>{World(3, "10.0.0.3")};
    return r;
  }
  void ScriptToken(eNetResultType result = eNetResultType::SUCCESS) {
    C2LS::sNetRecv_TokenT token;
    token.Result = result;
    token.Token = std::vector<uint8_t>{7, 7};
    server_->Script("Token", token);
  }
  // Tells something only because SetUp stores a guest; without an account the kind would be NONE
  // from the start.
  bool LoggedOut() const { return manager_->userType() == eNetSNSAccessType::NONE; }

  std::unique_ptr<ZoneScope> zone_;
  std::unique_ptr<StartMainLogin> screen_;
  int loginGroupShows_ = 0;
  std::vector<bool> merges_;
};

TEST_P(signinLoginResults, EachResultCodeTakesItsPath) {
  struct Case {
    const char* name;
    std::function<void(cLoginResult&)> make;
    std::vector<std::string> messages;
    bool loggedOut;
    bool completed;
    size_t dialogs;
  };
  const auto ban = [](VORN::eNetBanType kind) {
    auto b = std::make_shared<VORN::NetPacket::sNetBanT>();
    b->BanType = kind;
    b->StartTime = 1704067200;
    b->EndTime = 1719792000;
    return b;
  };
  // make starts from Ok(), so a row changes just what its name says. Three results besides plain
  // success still sign in: self-auth, world maintenance, and a ban from chat.
  const std::vector<Case> cases{
      {"success", [](cLoginResult&) {}, {}, false, true, 0},
      {"self-auth", [](cLoginResult& r) { r.Result = eNetResultType::SELFAUTH_ACCOUNT; }, {}, false, true, 0},
      {"world maintenance", [](cLoginResult& r) { r.Result = eNetResultType::WORLD_MAINTENANCE; }, {}, false, true, 0},
      {"chat ban signs in",
       [&](cLoginResult& r) {
         // BAN_ACCOUNT alone does not decide: with CHAT_PERIOD the sign-in goes on, with
         // LOGIN_PERMANENT in the last row it stops at a notice.
         r.Result = eNetResultType::BAN_ACCOUNT;
         r.Ban = ban(VORN::eNetBanType::CHAT_PERIOD);
       },
       {}, false, true, 0},
      {"empty world list",
       [](cLoginResult& r) { r.WorldServerList.Items().clear(); },
       {"ERRMSG_NOT_WORLD_Q_LIST"}, false, false, 0},
      {"no auth token", [](cLoginResult& r) { r.AuthToken.reset(); }, {"ERRMSG_LOGIN_FAIL"}, false, false, 0},
      {"deleted", [](cLoginResult& r) { r.Result = eNetResultType::DELETED_ACCOUNT; }, {"ERRMSG_ACCOUNT_DELITE"}, true,
       false, 0},
      {"unknown user", [](cLoginResult& r) { r.Result = eNetResultType::NOT_FOUND_USER_UID; }, {"ERRMSG_NOT_FOUND_USER_UID"},
       true, false, 0},
      {"no queue list", [](cLoginResult& r) { r.Result = eNetResultType::NOT_WORLD_Q_LIST; }, {"ERRMSG_NOT_WORLD_Q_LIST"},
       false, false, 0},
      {"all maintenance", [](cLoginResult& r) { r.Result = eNetResultType::ALL_MAINTENANCE; }, {}, false, false, 0},
      {"other", [](cLoginResult& r) { r.Result = eNetResultType::FAIL; }, {"ERRMSG_FAIL"}, true, false, 0},
      {"rerazove",
       [](cLoginResult& r) {
         r.Result = eNetResultType::RERAZOVE_FAIL;
         r.ErrorCode = 4;
       },
       {"ERRMSG_RERAZOVE_FAIL"}, true, false, 0},
      {"permanent ban",
       [&](cLoginResult& r) {
         r.Result = eNetResultType::BAN_ACCOUNT;
         r.Ban = ban(VORN::eNetBanType::LOGIN_PERMANENT);
       },
       {}, false, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (&c != &cases.front()) {
      // TearDown must come first. Otherwise the new ZoneScope would be made while the old one
      // lives, and the old one's destructor would then put back the TZ from before, undoing the
      // new zone.
      TearDown();
      SetUp();
    }
    ScriptToken();
    C2LS::sNetRecv_WorldFamilyInfoT family;
    server_->Script("WorldFamilyInfo", family);
    cLoginResult r = Ok();
    c.make(r);
    // Stands for an attempt under way, so that the check below shows the path clearing the flag
    // and not one that was false all along.
    screen_->_isBlockLogin = true;
    screen_->OnReceiveLoginPkt(r);
    Frames(3);
    EXPECT_EQ(popups_->messages, c.messages);
    EXPECT_EQ(LoggedOut(), c.loggedOut);
    EXPECT_EQ(screen_->_isCompleteLogin, c.completed);
    EXPECT_EQ(popups_->dialogs.size(), c.dialogs);
    EXPECT_FALSE(screen_->_isBlockLogin) << "every path ends the attempt";
    if (c.completed) {
      EXPECT_EQ(VORN::DataManager::inst()->AccountId(), "acct-9");
      EXPECT_EQ(VORN::DataManager::inst()->MailAuthKey(), "auth-token-planted");
      EXPECT_TRUE(VORN::DataManager::inst()->IsSucceededSelfAuth());
      EXPECT_EQ(server_->loginToken, (std::vector<uint8_t>{7, 7}));
      EXPECT_EQ(merges_, std::vector<bool>{true}) << "the merge check follows the token";
    }
    if (!c.dialogs) continue;
    // The ban notice logs out once it has closed.
    popups_->dialogs.back().onClosed();
    EXPECT_TRUE(LoggedOut());
  }
}

TEST_P(signinLoginResults, BanAndMaintenanceTimesAreLocal) {
  const bool newYork = std::string(GetParam()) == "America/New_York";
  // 2024-01-01 00:00 UTC (winter) and 2024-07-01 00:00 UTC (summer time in New York).
  EXPECT_EQ(StartMainLogin::LocalTimeText(1704067200), newYork ? "2023-12-31 19:00:00" : "2024-01-01 00:00:00");
  // New York is five hours behind UTC in January and four in July, so 00:00 becomes 19:00 and
  // 20:00 of the day before. The offset must be taken for the date shown, not for today.
  EXPECT_EQ(StartMainLogin::LocalTimeText(1719792000), newYork ? "2024-06-30 20:00:00" : "2024-07-01 00:00:00");
  cLoginResult r = Ok();
  r.Result = eNetResultType::BAN_ACCOUNT;
  r.Ban = std::make_shared<VORN::NetPacket::sNetBanT>();
  r.Ban->BanType = VORN::eNetBanType::LOGIN_PERIOD;
  r.Ban->StartTime = 1704067200;
  r.Ban->EndTime = 1719792000;
  screen_->OnReceiveLoginPkt(r);
  ASSERT_EQ(popups_->dialogs.size(), 1u);
  EXPECT_EQ(popups_->dialogs[0].contents, newYork ? "LOGIN_PERIOD\n2023-12-31 19:00:00 - 2024-06-30 20:00:00"
                                                  : "LOGIN_PERIOD\n2024-01-01 00:00:00 - 2024-07-01 00:00:00");
  // A JSON notice replaces the dates.
  r.Ban->Desc = R"({"text":"Banned until summer"})";
  // The dates are still set in r, yet the notice's text takes the place of the whole contents,
  // kind included.
  screen_->OnReceiveLoginPkt(r);
  ASSERT_EQ(popups_->dialogs.size(), 2u);
  EXPECT_EQ(popups_->dialogs[1].contents, "Banned until summer");
}

TEST_P(signinLoginResults, MaintenanceTableKeepsTheFirstEntryAndTheWholeServiceQuitsUnlessSignedIn) {
  using MT = VORN::eNetMaintenanceType;
  cLoginResult r = Ok();
  r.Result = eNetResultType::ALL_MAINTENANCE;
  // World 3 comes twice and keeps URGENT, the first; with world 0 that makes two entries. The
  // entry for world 0 is the one that raises the dialog with its text.
  r.MaintenanceList = std::vector<std::shared_ptr<VORN::NetPacket::sNetMaintenanceT>>{
      Maintenance(3, MT::URGENT), Maintenance(3, MT::REGULAR), Maintenance(0, MT::REGULAR, R"({"text":"KEY_X"})")};
  screen_->OnReceiveLoginPkt(r);
  ASSERT_EQ(screen_->_maintenanceTable.Count(), 2);
  EXPECT_EQ(screen_->_maintenanceTable[3]->Type, MT::URGENT);
  ASSERT_EQ(popups_->dialogs.size(), 1u);
  EXPECT_EQ(popups_->dialogs[0].contents, "KEY_X") << "the notice's text is a text key";
  popups_->dialogs[0].onClosed();
  EXPECT_TRUE(Arvelin::Utils::App::IsQuit);

  // A result without a list keeps the table; a successful one marks its worlds and does not quit.
  Arvelin::Utils::App::IsQuit = false;
  ScriptToken();
  // ok has no MaintenanceList, so the table from the result before still holds 3 and 0: world 3 is
  // marked, world 4 is not.
  cLoginResult ok = Ok();
  ok.WorldServerList = std::vector<std::shared_ptr<VORN::NetPacket::sNetServerInfoT>>{World(3, "a"), World(4, "b")};
  screen_->OnReceiveLoginPkt(ok);
  EXPECT_EQ(screen_->_maintenanceTable.Count(), 2);
  ASSERT_EQ(screen_->_worldQueueServerList.size(), 2u);
  EXPECT_TRUE(screen_->_worldQueueServerList[0].inMaintenance);
  EXPECT_FALSE(screen_->_worldQueueServerList[1].inMaintenance);
  // Another whole-service entry, now in a successful result: its notice appears, but closing it
  // must not quit.
  ok.MaintenanceList = std::vector<std::shared_ptr<VORN::NetPacket::sNetMaintenanceT>>{Maintenance(0, MT::URGENT)};
  ScriptToken();
  screen_->OnReceiveLoginPkt(ok);
  popups_->dialogs.back().onClosed();
  EXPECT_FALSE(Arvelin::Utils::App::IsQuit);
}

TEST_P(signinLoginResults, LastWorldIsTheLastEntryOfTheStoredId) {
  VORN::ConfigManager::SetInt_Common(Category::PLAY, VORN::eConfigKeyType::PLAY_LAST_PLAYED_WORLD_SERVER_ID, 4);
  ScriptToken();
  cLoginResult r = Ok();
  // Two entries share the stored id 4. The later one, "second", wins, so a search that stops at
  // the first match would break this.
  r.WorldServerList =
      std::vector<std::shared_ptr<VORN::NetPacket::sNetServerInfoT>>{World(3, "a"), World(4, "first"), World(4, "second")};
  screen_->OnReceiveLoginPkt(r);
  ASSERT_TRUE(screen_->_worldQueueServerInfo);
  EXPECT_EQ(screen_->_worldQueueServerInfo->IpAddress, "second");
}

TEST_P(signinLoginResults, RestoreOfferShowsTheTimeLeftAndSignsInAgainOnOk) {
  // Fixes the present at 1704067200, which leaves DeleteTime 86400 + 3600 + 61 = 90061 seconds
  // ahead.
  runtime::SetUtcClock([] { return runtime::DateTime::FromUnixSeconds(int64_t{1704067200}).Ticks(); });
  ScriptToken();
  C2LS::sNetRecv_RestoreAccountT restored;
  restored.Result = eNetResultType::SUCCESS;
  server_->Script("RestoreAccount", restored);
  server_->Script("Login_ID", LoginOk());
  cLoginResult r = Ok();
  r.Result = eNetResultType::LEAVING_ACCOUNT;
  r.DeleteTime = 1704067200 + 86400 + 3600 + 61;
  screen_->OnReceiveLoginPkt(r);
  Frames(2);
  // Reset before the first ASSERT, which leaves the test when it fails and would hand the fixed
  // clock to the tests after it.
  runtime::ResetUtcClock();
  ASSERT_EQ(popups_->dialogs.size(), 1u);
  EXPECT_EQ(popups_->dialogs[0].contents, "ERRMSG_ACCOUNT_WITHDRAWAL_CANCEL");
  // A tick is 100 ns, ten million to the second. 90061 seconds are 1 day, 1 hour, 1 minute and 1
  // second.
  EXPECT_EQ(StartMainLogin::TimeSpanText(int64_t{90061} * 10'000'000), "1.01:01:01");
  // The sign stands in front once, a day part of zero is left out, and the 5 extra ticks fill a
  // seven-digit fraction.
  EXPECT_EQ(StartMainLogin::TimeSpanText(-int64_t{61} * 10'000'000 - 5), "-00:01:01.0000005");
  popups_->Press(VORN::eDialogButtonType::RightButton);
  // Pressing OK sets off a chain: RestoreAccount, Login_ID for the stored guest, then Token, each
  // answered by a reply scripted above.
  Frames(4);
  EXPECT_EQ(server_->Count("RestoreAccount"), 1u);
  EXPECT_EQ(server_->Count("Login_ID"), 1u) << "the stored guest signs in again";
  EXPECT_TRUE(screen_->_isCompleteLogin);
}

TEST_P(signinLoginResults, StartButtonSendsOneRequestAndATransportFailureFreesIt) {
  screen_->OnClickBtn_StartLogin();
  screen_->OnClickBtn_StartLogin();
  EXPECT_EQ(server_->Count("Login_ID"), 1u);
  Frames(2);  // no reply scripted: the transport fails
  EXPECT_FALSE(screen_->_isBlockLogin);
  server_->Script("Login_ID", LoginOk());
  ScriptToken();
  screen_->OnClickBtn_StartLogin();
  Frames(4);
  EXPECT_EQ(server_->Count("Login_ID"), 2u);
  EXPECT_TRUE(screen_->_isCompleteLogin);
}

TEST_P(signinLoginResults, TokenFailureShowsTheSignInAgain) {
  ScriptToken(eNetResultType::FAIL);
  screen_->_isBlockLogin = true;
  screen_->SucceededLogin(Ok(), true);
  Frames(2);
  // The login succeeded but the Token request did not, so the login group is shown once more and
  // the attempt is released.
  EXPECT_EQ(loginGroupShows_, 1);
  EXPECT_FALSE(screen_->_isBlockLogin);
  ASSERT_FALSE(popups_->messages.empty());
  EXPECT_EQ(popups_->messages.front(), "ERRMSG_FAIL");
}

TEST_P(signinLoginResults, AFailedMergeCheckNamesTheStatusAndClosesTheMergePopup) {
  ScriptToken();
  // The token is fine here; the merge check after it gets HTTP 404, which the popup names by its
  // status.
  server_->ScriptFailure("WorldFamilyInfo", 404);
  screen_->SucceededLogin(Ok(), false);
  Frames(3);
  EXPECT_EQ(popups_->messages, std::vector<std::string>{"HttpErrorCode_NotFound"});
  EXPECT_EQ(merges_, std::vector<bool>{false}) << "closed, not opened";
  EXPECT_TRUE(screen_->_isSelectServer);
  EXPECT_FALSE(VORN::DataManager::inst()->IsSucceededSelfAuth());
}

TEST_P(signinLoginResults, FirstSignInOfAGoogleAccountNamesTheLinkedProviderOnce) {
  VORN::ConfigManager::SetInt_Common(Category::USER, VORN::eConfigKeyType::PLATFORM_USER_TYPE, 11);
  VORN::ConfigManager::SetString_Common(Category::PLATFORM, "LOGIN_ID", "g-user");
  Start();
  ScriptToken();
  ScriptToken();
  screen_->SucceededLogin(Ok(), true);
  screen_->SucceededLogin(Ok(), true);
  Frames(2);
  EXPECT_EQ(popups_->messages.front(), "MSG_ACCOUNT_LINKED_GOOGLE");
  EXPECT_EQ(std::count(popups_->messages.begin(), popups_->messages.end(), "MSG_ACCOUNT_LINKED_GOOGLE"), 1)
      << "the same account id again names nothing";
}

#if VORN_DEVELOPER_BUILD
TEST_P(signinLoginResults, DebugSwitchSignsInWithTheTestId) {
  // A development server: production kinds refuse test login.
  VORN::ConfigManager::SetAppServiceTypeSource([] { return Arvelin::eAppServiceType::DEV; });
  VORN::UIPanel_DebugMode::UseTestLogin = true;
  engine::SystemInfo::Set({.deviceUniqueIdentifier = std::string("device-of-the-tester")});
  C2LS::sNetRecv_TestLoginT reply;
  reply.Result = eNetResultType::SUCCESS;
  reply.AuthToken = "auth-token-planted";
  reply.WorldServerList = std::vector<std::shared_ptr<VORN::NetPacket::sNetServerInfoT>>{World(1, "a")};
  server_->Script("TestLogin", reply);
  ScriptToken();
  screen_->OnClickBtn_StartLogin();
  Frames(4);
  // The switch is static and outlives the test, so it goes off before the ASSERT that could leave
  // early.
  VORN::UIPanel_DebugMode::UseTestLogin = false;
  auto sent = server_->Requests<C2LS::sNetSend_TestLoginT>("TestLogin");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->UserId, "tester01");
  EXPECT_EQ(sent[0]->DeviceUid.value_or(""), "device-of-the-tester") << "the device's own id, as a game connect sends it";
  EXPECT_EQ(server_->Count("Login_ID"), 0u);
  EXPECT_TRUE(screen_->_isCompleteLogin);
}

TEST_P(signinLoginResults, TestLoginIsRefusedOnProductionServerKinds) {
  using K = Arvelin::eAppServiceType;
  for (K kind : {K::LIVE, K::STAGING, K::REVIEW}) {
    SCOPED_TRACE(std::string(Arvelin::EnumName(kind)));
    VORN::ConfigManager::SetAppServiceTypeSource([kind] { return kind; });
    VORN::UIPanel_DebugMode::UseTestLogin = true;
    // The same screen serves all three kinds, so the flag is cleared for each; a blocked click
    // would send nothing and pass the request check below for the wrong reason.
    screen_->_isBlockLogin = false;
    const size_t shown = popups_->messages.size() + popups_->dialogs.size();
    screen_->OnClickBtn_StartLogin();
    Frames(4);
    VORN::UIPanel_DebugMode::UseTestLogin = false;
    EXPECT_EQ(server_->Count("TestLogin"), 0u) << "nothing goes to the login server";
    EXPECT_FALSE(screen_->_isCompleteLogin);
    // Compared with the count before the click, since messages from the earlier kinds are still
    // listed. Either a message or a dialog will do.
    EXPECT_GT(popups_->messages.size() + popups_->dialogs.size(), shown) << "the refusal is shown";
  }
}
#endif

// GoogleTest allows letters, digits and underscores in these names, so "America/New_York" cannot
// be used as it is.
INSTANTIATE_TEST_SUITE_P(Zones, signinLoginResults, ::testing::Values("UTC", "America/New_York"),
                         [](const auto& info) { return std::string(info.param) == "UTC" ? "UTC" : "NewYork"; });

}  // namespace
