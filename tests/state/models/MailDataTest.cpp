// The mailbox against a loopback web-API server and game server: paging to
// the first empty page, the token renewal, the trim, one refresh per
// category, the page time-out, and the replies of the mail requests.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <thread>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/web/WebRequest.h"
#include "messages/c2s/Mail_records.h"
#include "messages/c2wb/Ids_generated.h"
#include "messages/c2wb/Mail_records.h"
#include "messages/common/Codec.h"
#include "messages/common/ItemRecords_records.h"
#include "net/http/NetHttpClient.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "state/models/cMailData.h"
#include "tests/fixtures/peers/CdnPeerTrust.h"
#include "tests/fixtures/peers/TestCertificates.h"
#include "tests/fixtures/peers/TlsHttpServer.h"
#include "tests/state/LoopbackFixture.h"
#include "tests/state/models/ModelHarness.h"
#include "tests/support/Fixtures.h"

namespace {

namespace MailNP = VORN::NetPacket;
namespace MailC2S = VORN::NetPacket::C2S;
namespace MailC2WB = VORN::NetPacket::C2WB;
using VORN::eNetMailCategory;
using VORN::eNetResultType;

constexpr const char* kMailAccount = "acct-7731";
constexpr const char* kMailAuthKey = "auth-key-55aa";

std::shared_ptr<MailNP::sNetMailListT> MailOf(uint64_t uid, bool read = true, bool locked = false) {
  auto m = std::make_shared<MailNP::sNetMailListT>();
  m->Uid = uid;
  m->IsRead = read;
  m->IsLock = locked;
  m->Title = "mail " + std::to_string(uid);
  return m;
}

std::vector<uint8_t> MailPage(eNetResultType result, std::vector<std::shared_ptr<MailNP::sNetMailListT>> mails = {}) {
  MailC2WB::sNetRecv_MailListT r;
  r.ResultType = result;
  for (auto& m : mails) r.List.Items().push_back(std::move(m));
  return MailNP::EncodeToVector(r);
}

std::vector<std::shared_ptr<MailNP::sNetMailListT>> MailRange(uint64_t from, uint64_t to) {
  std::vector<std::shared_ptr<MailNP::sNetMailListT>> out;
  for (uint64_t u = from; u <= to; ++u) out.push_back(MailOf(u));
  return out;
}

class MailHost : public engine::Behaviour {
  VORN_ENGINE_TYPE(MailHost, engine::Behaviour)
};

class MailData : public statetest::Loopback<modeltest::ModelTest> {
 protected:
  static void SetUpTestSuite() { ca_ = vorn::test::TrustSuiteCa("mail"); }
  static void TearDownTestSuite() { vorn::test::ForgetSuiteCa(ca_); }
  void SetUp() override {
    Loopback::SetUp();
    https_ = std::make_unique<vorn::test::TlsHttpServer>(
        vorn::test::MakeServerCertificate(*ca_), [this](const vorn::test::HttpRequest& r) {
          std::unique_lock lock(httpMutex_);
          const std::string path = r.PathWithoutQuery();
          if (path == "/MailList") {
            const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(r.body.data()), r.body.size());
            auto sent = MailNP::Decode<MailC2WB::sNetSend_MailList>(bytes);
            offsets_.push_back(sent ? sent->Offset : ~0ull);
            if (offsets_.size() == holdPage_)
              released_.wait_for(lock, std::chrono::seconds(5), [this] { return holdPage_ == 0; });
          }
          auto& queue = script_[path];
          if (queue.empty()) return vorn::test::HttpResponse::Silent();
          auto next = queue.front();
          if (queue.size() > 1 || !repeatLast_) queue.pop_front();
          if (next.empty()) return vorn::test::HttpResponse::Silent();
          vorn::test::HttpResponse res;
          res.body.assign(next.begin(), next.end());
          if (path == "/Token" && ++tokens_ == holdToken_) {
            // Outside the server's handler lock, so other requests are served meanwhile.
            res.hold = [this](const std::function<bool()>&) {
              std::unique_lock held(httpMutex_);
              released_.wait_for(held, std::chrono::seconds(5), [this] { return holdToken_ == 0; });
            };
          }
          return res;
        });
    ASSERT_TRUE(nm->Http().SetAddress("127.0.0.1", https_->port(), "application/octet-stream"));
    nm->Http().SetTimeOut(5.0);
    dm->SetAccountId(kMailAccount);
    dm->SetMailAuthKey(kMailAuthKey);
    host_ = engine::GameObject::Create("Hud")->AddComponent<MailHost>();
    recorder.Record<VORN::cMailExcessAttachEvent>(VORN::eEventType::MAIL_EXCESS_ATTACH);
    recorder.Record({VORN::eEventType::MAIL_UI_UPDATE});
  }
  void TearDown() override {
    ReleasePage();
    engine::WebRequestSystem::Instance().AbortAll();
    https_.reset();
    Loopback::TearDown();
  }
  // The replies of one path in order; an empty one is never answered.
  void Script(const std::string& path, std::vector<std::vector<uint8_t>> replies, bool repeatLast = false) {
    std::lock_guard lock(httpMutex_);
    script_[path] = {replies.begin(), replies.end()};
    repeatLast_ = repeatLast;
  }
  static std::vector<uint8_t> TokenOk() {
    MailC2WB::sNetRecv_TokenT t;
    t.ResultType = eNetResultType::SUCCESS;
    t.Token = std::vector<uint8_t>{9, 8, 7};
    return MailNP::EncodeToVector(t);
  }
  // The n-th page request (from 1) waits for ReleasePage, at most 5 s.
  void HoldPage(size_t n) {
    std::lock_guard lock(httpMutex_);
    holdPage_ = n;
  }
  void ReleasePage() {
    {
      std::lock_guard lock(httpMutex_);
      holdPage_ = 0;
      holdToken_ = 0;
    }
    released_.notify_all();
  }
  // The answer to the n-th token request (from 1) waits for ReleasePage, at most 5 s.
  void HoldToken(size_t n) {
    std::lock_guard lock(httpMutex_);
    holdToken_ = n;
  }
  size_t Requests(const std::string& path) const {
    size_t n = 0;
    for (const auto& r : https_->Requests()) n += r.PathWithoutQuery() == path;
    return n;
  }
  std::vector<uint64_t> Offsets() {
    std::lock_guard lock(httpMutex_);
    return offsets_;
  }
  engine::RoutineHandle Refresh(eNetMailCategory category) {
    auto handle = host_->StartRoutine(Mail().GetMailListInfo(category));
    Mail().SetCorGetMailList(handle);
    return handle;
  }
  // Frames of 10 ms each real millisecond or so: the refresh's waits are on
  // engine time, the exchanges on the wall clock.
  static bool Pump(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
      engine::Engine::Tick(0.01f);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  size_t Received(const char* what) const { return logs.Count(engine::LogType::Log, what); }
  std::vector<uint64_t> KeptUids(eNetMailCategory category) {
    std::vector<uint64_t> out;
    auto it = Mail().MailListDic().find(category);
    if (it != Mail().MailListDic().end())
      for (const auto& m : it->second->_mailList) out.push_back(m->Uid);
    return out;
  }
  void Keep(eNetMailCategory category, std::vector<std::shared_ptr<MailNP::sNetMailListT>> mails) {
    Mail().SetupMailDictionary(category);
    Mail().MailListDic()[category]->_mailList = std::move(mails);
  }
  VORN::cMailData& Mail() { return dm->MailData(); }

  static vorn::test::KeyAndCert* ca_;
  std::unique_ptr<vorn::test::TlsHttpServer> https_;
  std::mutex httpMutex_;
  std::map<std::string, std::deque<std::vector<uint8_t>>> script_;
  bool repeatLast_ = false;
  size_t holdPage_ = 0;
  size_t holdToken_ = 0;
  size_t tokens_ = 0;
  std::condition_variable released_;
  std::vector<uint64_t> offsets_;
  MailHost* host_ = nullptr;
};
vorn::test::KeyAndCert* MailData::ca_ = nullptr;

// A push-started refresh: one second, then pages until an empty one, with
// one expired token on the way. The kept list merges without doubles, trims
// to the limit passing over the locked mail, sorts largest first, and the
// offset moves on. The credentials appear in no log line.
TEST_F(MailData, RefreshPagesMergesTrimsAndRenewsTheTokenOnce) {
  SystemValue("MAIL_GET_MAX_COUNT", "INT32", runtime::NrbfValue::Int32(100));
  // Kept already: 1 (locked), 2..4, and 50 which the server sends again.
  auto kept = MailRange(2, 4);
  kept.insert(kept.begin(), MailOf(1, true, true));
  kept.push_back(MailOf(50));
  Keep(eNetMailCategory::NORMAL, kept);
  auto first = MailRange(50, 80);
  first.push_back(MailOf(81, /*read=*/false));
  Script("/MailList", {MailPage(eNetResultType::TOKEN_EXPIRED), MailPage(eNetResultType::SUCCESS, first),
                       MailPage(eNetResultType::SUCCESS, MailRange(82, 150)), MailPage(eNetResultType::SUCCESS)});
  Script("/Token", {TokenOk()});

  auto handle = Refresh(eNetMailCategory::NORMAL);
  clock->Advance(0.9);
  EXPECT_EQ(Requests("/MailList"), 0u) << "a refresh first waits a second";
  ASSERT_TRUE(Pump([&] { return !handle.IsRunning(); }));

  EXPECT_EQ(Offsets(), (std::vector<uint64_t>{0, 0, 81, 150}));
  EXPECT_EQ(Requests("/Token"), 1u);
  // 5 kept + 100 new (50 is not doubled) = 105 -> trim 5: 2, 3, 4, 50, 51; 1 is locked.
  const auto uids = KeptUids(eNetMailCategory::NORMAL);
  ASSERT_EQ(uids.size(), 100u);
  EXPECT_EQ(uids.front(), 150u);
  EXPECT_EQ(uids[98], 52u);
  EXPECT_EQ(uids.back(), 1u) << "the locked mail stays";
  const auto excess = recorder.Of<VORN::cMailExcessAttachEvent>(VORN::eEventType::MAIL_EXCESS_ATTACH);
  std::vector<uint64_t> dropped;
  for (const auto& e : excess) {
    dropped.push_back(e->_mailUid);
    EXPECT_EQ(e->_category, eNetMailCategory::NORMAL);
  }
  EXPECT_EQ(dropped, (std::vector<uint64_t>{2, 3, 4, 50, 51}));
  EXPECT_EQ(Mail().MailLastUidDic()[eNetMailCategory::NORMAL], 150u);
  EXPECT_TRUE(Mail().MailListDic()[eNetMailCategory::NORMAL]->_newMailUpdate);
  EXPECT_TRUE(dm->IsShowRunMainPanelMenuAlarm(VORN::ePanelBtnType::MAIL));
  EXPECT_FALSE(Mail().CorGetMailList().IsRunning());
  EXPECT_FALSE(Mail().IsRefreshing(eNetMailCategory::NORMAL));
  EXPECT_FALSE(logs.Contains(kMailAccount));
  EXPECT_FALSE(logs.Contains(kMailAuthKey));
}

// A second refresh of the category while the first is paging joins it: the
// pages are fetched once and every mail reaches the kept list (sharing the
// fetched pages emptied the ones the offset had already passed).
TEST_F(MailData, ASecondRefreshOfTheCategoryJoinsTheRunningOne) {
  Script("/MailList", {MailPage(eNetResultType::SUCCESS, MailRange(1, 10)), MailPage(eNetResultType::SUCCESS, MailRange(11, 20)),
                       MailPage(eNetResultType::SUCCESS)});
  HoldPage(2);
  auto first = Refresh(eNetMailCategory::ACCOUNT);
  ASSERT_TRUE(Pump([&] { return Offsets().size() == 2; }));
  auto second = Refresh(eNetMailCategory::ACCOUNT);
  clock->Advance(1.5);  // the second is past its wait while the first pages
  EXPECT_TRUE(second.IsRunning());
  ReleasePage();
  ASSERT_TRUE(Pump([&] { return !first.IsRunning() && !second.IsRunning(); }));
  EXPECT_EQ(Offsets(), (std::vector<uint64_t>{0, 10, 20}));
  EXPECT_EQ(KeptUids(eNetMailCategory::ACCOUNT).size(), 20u);
  EXPECT_FALSE(Mail().CorGetMailList().IsRunning());

  // The next refresh fetches only what is newer.
  Script("/MailList", {MailPage(eNetResultType::SUCCESS, MailRange(21, 21)), MailPage(eNetResultType::SUCCESS)});
  auto third = Refresh(eNetMailCategory::ACCOUNT);
  ASSERT_TRUE(Pump([&] { return !third.IsRunning(); }));
  EXPECT_EQ(Offsets().back(), 21u);
  EXPECT_EQ(KeptUids(eNetMailCategory::ACCOUNT).front(), 21u);
}

// A page never answered ends its refresh at the time-out with the pages
// that came merged and the handle emptied, so a later push refreshes again.
TEST_F(MailData, ASilentPageEndsTheRefreshAtItsTimeOut) {
  Script("/MailList", {MailPage(eNetResultType::SUCCESS, MailRange(1, 3)), {}});
  nm->Http().SetTimeOut(60.0);
  auto handle = Refresh(eNetMailCategory::LETTER);
  ASSERT_TRUE(Pump([&] { return Requests("/MailList") == 2; }));
  clock->Advance(VORN::cMailData::kPageTimeOutSeconds - 1.0);
  EXPECT_TRUE(handle.IsRunning());
  clock->Advance(1.5);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_FALSE(Mail().CorGetMailList().IsRunning());
  EXPECT_EQ(KeptUids(eNetMailCategory::LETTER), (std::vector<uint64_t>{3, 2, 1}));
  EXPECT_EQ(logs.Count(engine::LogType::Error, "GetMailListOfPaging : page timed out (LETTER)"), 1u);

  Script("/MailList", {MailPage(eNetResultType::SUCCESS)});
  auto again = Refresh(eNetMailCategory::LETTER);
  ASSERT_TRUE(Pump([&] { return !again.IsRunning(); }));
  EXPECT_EQ(Offsets().back(), 3u);
}

// A server that keeps refusing the token gets a few renewals, spaced out,
// then the refresh ends with the error; categories refused together share
// one renewal.
TEST_F(MailData, TokenRefusalsAreRenewedAFewTimesThenTheRefreshEnds) {
  Script("/MailList", {MailPage(eNetResultType::TOKEN_INVALID)}, /*repeatLast=*/true);
  Script("/Token", {TokenOk()}, true);
  HoldToken(1);
  auto normal = Refresh(eNetMailCategory::NORMAL);
  auto account = Refresh(eNetMailCategory::ACCOUNT);
  // Both first refusals are answered while the first renewal is still out:
  // the category refused second waits on it instead of asking again.
  ASSERT_TRUE(Pump([&] {
    return Requests("/Token") >= 1 && Requests("/MailList") == 2 &&
           engine::WebRequestSystem::Instance().ActiveCount() == 1;
  }));
  for (int i = 0; i < 10; ++i) engine::Engine::Tick(0.01f);
  EXPECT_EQ(Requests("/Token"), 1u);
  ReleasePage();
  ASSERT_TRUE(Pump([&] { return !normal.IsRunning() && !account.IsRunning(); }));
  constexpr size_t renewals = VORN::cMailData::kMaxTokenRenewals;
  // Later renewals are shared when their waits happen to meet.
  EXPECT_GE(Requests("/Token"), renewals);
  EXPECT_LT(Requests("/Token"), 2 * renewals) << "the first renewal serves both";
  EXPECT_EQ(Requests("/MailList"), 2 * (renewals + 1));
  EXPECT_EQ(popups.get()->Texts().size(), 2u) << "one error per refresh";
  EXPECT_FALSE(Mail().CorGetMailList().IsRunning());
}

// ---- Game-server replies ---------------------------------------------------------------

std::shared_ptr<MailNP::sNetItemIdxCntT> MailItem(int64_t idx, int64_t cnt) {
  auto i = std::make_shared<MailNP::sNetItemIdxCntT>();
  i->ItemIdx = idx;
  i->ItemCnt = cnt;
  return i;
}

// A partly successful attach-all: the taken mails go, their rewards show
// (summed by item), then the bag-full message.
TEST_F(MailData, AttachAllOfTwoMailsThenABagFullShowsBoth) {
  ASSERT_TRUE(ConnectGame());
  Keep(eNetMailCategory::NORMAL, {MailOf(7), MailOf(5), MailOf(3)});
  MailC2S::sNetRecv_MailAttachAllT reply;
  reply.Result = eNetResultType::MAIL_INVENTORY_MAX;
  reply.MailCategory = eNetMailCategory::NORMAL;
  reply.MailUids.Items() = {7, 3};
  reply.Items.Items() = {MailItem(900, 2), MailItem(901, 1), MailItem(900, 5)};
  Reply(MailC2S::eNetSendPID::MailAttachAll, reply);
  Mail().SendPkt_MailAttachAll(eNetMailCategory::NORMAL);
  ASSERT_TRUE(Pump([&] { return !popups->panels.empty(); }));
  EXPECT_EQ(KeptUids(eNetMailCategory::NORMAL), (std::vector<uint64_t>{5}));
  using Rewards = std::vector<std::pair<int64_t, int64_t>>;
  EXPECT_EQ(windows.Last("UIPopup_Mail_Reward").Arg<Rewards>(0), (Rewards{{900, 7}, {901, 1}}));
  EXPECT_EQ(popups->Texts(), (std::vector<std::string>{"ERRMSG_INVEN_FULL_BAG"}));
  EXPECT_EQ(recorder.Types(), (std::vector<int>{232}));
}

// Single attach by result: what is removed, which message, which event.
TEST_F(MailData, AttachOneByResult) {
  ASSERT_TRUE(ConnectGame());
  struct Case {
    eNetResultType result;
    uint64_t uid;
    std::vector<uint64_t> keptAfter;
    std::vector<std::string> texts;
    size_t uiUpdates;
    size_t rewardWindows;
  };
  const Case cases[] = {
      {eNetResultType::SUCCESS, 5, {7}, {}, 1, 1},
      {eNetResultType::SUCCESS, 99, {7, 5}, {}, 1, 1},  // no longer kept: still the event and popup
      {eNetResultType::INVEN_FULL, 5, {7, 5}, {"ERRMSG_MAIL_INVENTORY_MAX"}, 0, 0},
      {eNetResultType::MAIL_INVENTORY_MAX, 5, {7, 5}, {"ERRMSG_INVEN_FULL_BAG"}, 0, 0},
      {eNetResultType::MAIL_ATTACH_NO_ITEM, 5, {7}, {"ERRMSG_MAIL_EMPTY"}, 1, 0},
      {eNetResultType::FAIL, 5, {7, 5}, {}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.result));
    Keep(eNetMailCategory::NORMAL, {MailOf(7), MailOf(5)});
    popups->panels.clear();
    recorder.Clear();
    windows.opened.clear();
    MailC2S::sNetRecv_MailAttachT reply;
    reply.Result = c.result;
    reply.MailUid = c.uid;
    reply.Items.Items() = {MailItem(900, 2)};
    Reply(MailC2S::eNetSendPID::MailAttach, reply);
    const size_t before = Received("Receive MailAttach");
    Mail().SendPkt_MailAttach(c.uid, eNetMailCategory::NORMAL, false);
    ASSERT_TRUE(Pump([&] { return Received("Receive MailAttach") > before; }));
    clock->Advance(0.2);
    EXPECT_EQ(KeptUids(eNetMailCategory::NORMAL), c.keptAfter);
    EXPECT_EQ(popups->Texts(), c.texts);
    EXPECT_EQ(recorder.Types().size(), c.uiUpdates);
    EXPECT_EQ(windows.Count("UIPopup_Mail_Reward"), c.rewardWindows);
  }
}

// A lock reply sets the flag of the kept mail only; a missing one is left.
TEST_F(MailData, LockReplySetsTheKeptMailsFlag) {
  ASSERT_TRUE(ConnectGame());
  Keep(eNetMailCategory::NORMAL, {MailOf(7), MailOf(5)});
  MailC2S::sNetRecv_MailLockT reply;
  reply.Result = eNetResultType::SUCCESS;
  reply.MailUid = 5;
  Reply(MailC2S::eNetSendPID::MailLock, reply);
  Mail().SendPkt_MailLock(5, eNetMailCategory::NORMAL, true);
  ASSERT_TRUE(Pump([&] { return Mail().MailListDic()[eNetMailCategory::NORMAL]->_mailList[1]->IsLock; }));
  EXPECT_FALSE(Mail().MailListDic()[eNetMailCategory::NORMAL]->_mailList[0]->IsLock);
  EXPECT_TRUE(recorder.Types().empty());
}

}  // namespace
