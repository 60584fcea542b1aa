// The zone map's hot-time label over a loopback web server: the request
// pair on showing the panel, the label of the shown map, the 30 s throttle
// and a failed request leaving everything as it was.
#include <deque>
#include <mutex>

#include "engine/web/WebRequest.h"
#include "messages/c2wb/Ranking_records.h"
#include "messages/common/EventRecords_records.h"
#include "net/http/NetHttpClient.h"
#include "net/tcp/NetworkManager.h"
#include "tests/fixtures/peers/CdnPeerTrust.h"
#include "tests/fixtures/peers/TlsHttpServer.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/screens/map/UIPanel_ZoneMap.h"

namespace {

using namespace VORN;
namespace C2WB = VORN::NetPacket::C2WB;

constexpr int64_t kHotNow = 1'800'000'000;

class screens_zone_map_hot_time : public screentest::ScreenBed {
 protected:
  std::string Pack() const override { return "map"; }
  static void SetUpTestSuite() { ca_ = vorn::test::TrustSuiteCa("zone-map-hot-time"); }
  static void TearDownTestSuite() { vorn::test::ForgetSuiteCa(ca_); }
  void SetUp() override {
    ScreenBed::SetUp();
    clocks.SetUtc(runtime::DateTime::FromUnixSeconds(kHotNow));
    net();
    https_ = std::make_unique<vorn::test::TlsHttpServer>(
        vorn::test::MakeServerCertificate(*ca_), [this](const vorn::test::HttpRequest& request) {
          std::lock_guard lock(mutex_);
          // The field polls its mail on the same server: only the hot-time pair counts.
          const std::string path = request.PathWithoutQuery();
          if (path != "/EventMonsterDropList" && path != "/HotTimeBuffList") return vorn::test::HttpResponse::Silent();
          ++requests_;
          if (replies_.empty()) return vorn::test::HttpResponse::Silent();
          auto [status, body] = replies_.front();
          replies_.pop_front();
          vorn::test::HttpResponse res;
          res.status = status;
          res.body.assign(body.begin(), body.end());
          return res;
        });
    ASSERT_TRUE(NetworkManager::inst().Http().SetAddress("127.0.0.1", https_->port(), "application/octet-stream"));
    NetworkManager::inst().Http().SetTimeOut(5.0);
    EnterField(10);
  }
  void TearDown() override {
    engine::WebRequestSystem::Instance().AbortAll();
    https_.reset();
    ScreenBed::TearDown();
  }
  template <class R>
  void Script(int status, const R& reply) {
    const auto bytes = NetPacket::EncodeToVector(reply);
    std::lock_guard lock(mutex_);
    replies_.emplace_back(status, std::string(bytes.begin(), bytes.end()));
  }
  int Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  static void Settle() { screentest::GameScript::PumpUntil([] { return false; }, std::chrono::milliseconds(80)); }
  static bool PumpUntil(const std::function<bool()>& done) { return screentest::GameScript::PumpUntil(done); }

  static C2WB::sNetRecv_EventMonsterDropListT Drops(uint64_t uid, const std::string& terrains) {
    C2WB::sNetRecv_EventMonsterDropListT r;
    auto d = std::make_shared<NetPacket::sNetEventMonsterDropInfoT>();
    d->Uid = uid;
    d->NameKey = "DROP_EVENT";
    d->Terrains = terrains;
    d->AddDropRate = 10;
    d->StartTimestamp = kHotNow - 60;
    d->EndTimestamp = kHotNow + 3600;
    r.List.Items().push_back(d);
    return r;
  }
  static C2WB::sNetRecv_HotTimeBuffListT HotTimes(uint64_t uid, const std::string& terrains, int64_t start,
                                                  int64_t end) {
    C2WB::sNetRecv_HotTimeBuffListT r;
    auto h = std::make_shared<NetPacket::sNetHotTimeBuffInfoT>();
    h->Uid = uid;
    h->StrKey = "HOT_EXP";
    h->TerrainList = terrains;
    h->AbilityList = "[[3001,10]]";
    h->StartTimestamp = start;
    h->EndTimestamp = end;
    r.List.Items().push_back(h);
    return r;
  }

  static vorn::test::KeyAndCert* ca_;
  std::unique_ptr<vorn::test::TlsHttpServer> https_;
  std::mutex mutex_;
  int requests_ = 0;
  std::deque<std::pair<int, std::string>> replies_;
};
vorn::test::KeyAndCert* screens_zone_map_hot_time::ca_ = nullptr;

TEST_F(screens_zone_map_hot_time, ShowingTheMapFetchesTheBonusesAndLabelsTheShownMap) {
  Script(200, Drops(7, "[20]"));
  Script(200, HotTimes(9, "[20,30]", kHotNow - 600, kHotNow + 5 * 3600 + 7 * 60 + 30));
  auto* panel = Open<UIPanel_ZoneMap>(engine::AnyList{engine::Any(int64_t{20})}, 6);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return panel->BuffMapList().Count() == 2; })) << "both replies merged";
  EXPECT_EQ(Requests(), 2);
  EXPECT_TRUE(Shown(panel->_hotTimeLabel.Get()));
  EXPECT_EQ(Text(panel->_buffNameTmp.Get()), "HOT_EXP") << "the first bonus of the map in the dictionary's order";
  EXPECT_EQ(Text(panel->_buffRemainTimeTmp.Get()), "05:07");
  EXPECT_TRUE(Shown(panel->_hotTimeBtn.Get()));
  EXPECT_EQ(dm->MonsterTimeBuffDic.Count(), 1);
  // Shown again within 30 s: no second pair.
  panel->Hide();
  Advance(20.0f);
  panel->Show();
  Settle();
  EXPECT_EQ(Requests(), 2);
  // Another map without a bonus hides the label.
  panel = Open<UIPanel_ZoneMap>(engine::AnyList{engine::Any(int64_t{10})}, 6);
  EXPECT_FALSE(Shown(panel->_hotTimeLabel.Get()));
}

TEST_F(screens_zone_map_hot_time, ABonusThatHasNotStartedHidesTheLabel) {
  Script(200, C2WB::sNetRecv_EventMonsterDropListT{});
  Script(200, HotTimes(9, "[20]", kHotNow + 3600, kHotNow + 7200));
  auto* panel = Open<UIPanel_ZoneMap>(engine::AnyList{engine::Any(int64_t{20})}, 6);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return panel->BuffMapList().Count() == 1; }));
  EXPECT_FALSE(Shown(panel->_hotTimeLabel.Get()));
}

TEST_F(screens_zone_map_hot_time, AFailedDropRequestSendsNothingMoreAndKeepsTheLabel) {
  Script(500, C2WB::sNetRecv_EventMonsterDropListT{});
  auto* panel = Open<UIPanel_ZoneMap>(engine::AnyList{engine::Any(int64_t{20})}, 6);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return Requests() >= 1; }));
  Settle();
  Settle();
  EXPECT_EQ(Requests(), 1) << "no hot-time request after a failed drop request";
  EXPECT_EQ(panel->BuffMapList().Count(), 0);
  EXPECT_FALSE(Shown(panel->_hotTimeLabel.Get()));
}

}  // namespace
