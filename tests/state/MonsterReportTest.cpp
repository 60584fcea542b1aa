// A monster that the current map does not spawn, coming into sight, is told
// to the login server once a run: the report as the login peer receives it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/web/WebRequest.h"
#include "messages/c2ls/Service_records.h"
#include "messages/common/FieldRecords_records.h"
#include "messages/common/Records_records.h"
#include "messages/common/Codec.h"
#include "net/http/NetHttpLoginClient.h"
#include "state/cMonsterPawnData.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tests/fixtures/peers/CdnPeerTrust.h"
#include "tests/fixtures/peers/ScriptedHttps.h"
#include "tests/state/LoopbackFixture.h"
#include "tests/state/StateTestSupport.h"

namespace {

namespace C2LS = VORN::NetPacket::C2LS;
namespace NP = VORN::NetPacket;

// Feeds monster appearances straight into the data manager and catches the resulting report at a
// scripted HTTPS login peer. The peer's handler stores the raw request bodies, and the test
// decodes them on demand; a mutex guards the list on both sides. Requests move forward while
// engine frames tick, so a test has to run frames before it looks for a report. The certificate
// authority is made once for the suite, while the peer is built and dropped around each test.
class MonsterReport : public statetest::Loopback<statetest::StateTest> {
 protected:
  static void SetUpTestSuite() { ca_ = vorn::test::TrustSuiteCa("monster-report"); }
  static void TearDownTestSuite() { vorn::test::ForgetSuiteCa(ca_); }
  void SetUp() override {
    // The base set-up comes first because it assigns nm, which the address call at the end uses.
    // The peer must also exist by then, since its port is part of the address.
    Loopback::SetUp();
    https_ = std::make_unique<vorn::test::ScriptedHttps>(*ca_, [this](const vorn::test::HttpRequest& r) {
      if (r.PathWithoutQuery() != "/LogClient") return;
      std::lock_guard lock(reportsMutex_);
      reports_.push_back(r.body);
    });
    ASSERT_TRUE(nm->HttpLogin().SetAddress("127.0.0.1", https_->port(), "application/octet-stream"));
  }
  void TearDown() override {
    // Requests are aborted before their peer goes away. The peer is dropped here and not left to
    // the destructor: members die in reverse order, so the mutex and the list its handler uses
    // would be gone before it.
    engine::WebRequestSystem::Instance().AbortAll();
    https_.reset();
    Loopback::TearDown();
  }
  std::vector<std::shared_ptr<C2LS::sNetSend_LogClientT>> Reports() {
    std::lock_guard lock(reportsMutex_);
    std::vector<std::shared_ptr<C2LS::sNetSend_LogClientT>> out;
    for (const auto& body : reports_) {
      const std::vector<uint8_t> bytes(body.begin(), body.end());
      out.push_back(NP::Decode<C2LS::sNetSend_LogClient>(bytes));
    }
    return out;
  }
  // Frames of 10 ms for a wall-time while, or until `done`.
  static bool FramesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      // Each pass advances engine time by 10 ms but sleeps for 1 ms, so the two clocks differ; the
      // limit is measured in wall time.
      engine::Engine::Tick(0.01f);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One last look, so that a condition met as the time ran out still counts.
    return done();
  }
  void AppearMonster(int32_t actorId, int64_t tableIdx) {
    NP::sNetActorInfoT a;
    a.ActorBaseInfo = std::make_shared<NP::sNetActorBaseInfoT>();
    a.ActorBaseInfo->Type = VORN::eNetActorType::MONSTER;
    a.ActorBaseInfo->ActorId = actorId;
    a.ActorBaseInfo->TableIdx = tableIdx;
    a.ActorBaseInfo->Hp = a.ActorBaseInfo->MaxHp = 100;
    a.ActorBaseInfo->InfluenceType = VORN::eNetInfluenceType::MONSTER;
    a.ActorBaseInfo->Pos = std::make_shared<NP::sNetPositionT>();
    dm->RecvPkt_Appear(&a, nullptr, false);
  }

  static vorn::test::KeyAndCert* ca_;
  std::unique_ptr<vorn::test::ScriptedHttps> https_;
  std::mutex reportsMutex_;
  std::vector<std::string> reports_;
};
vorn::test::KeyAndCert* MonsterReport::ca_ = nullptr;

TEST_F(MonsterReport, AMonsterTheMapDoesNotSpawnIsReportedOnceARunAndStillAppears) {
  // The two kinds differ in experience: 7001 gives 50 and 7002 gives 0. No spawn of either is set
  // up for map 4101.
  Rows(VORN::TableManager::monsterBasicTable(), R"([
    {"MONSTER_INDEX":7001,"MONSTER_TYPE":0,"EXP":50},{"MONSTER_INDEX":7002,"MONSTER_TYPE":0,"EXP":0}])");
  Rows(VORN::TableManager::mapBasicTable(), R"([{"MAP_INDEX":4101,"AREA_TYPE":"ZONE_FIELD"}])");
  // The map and the family uid must be set before the monsters appear, because both values end up
  // in the report text.
  dm->UpdateMapInfos(*VORN::detail::Row(VORN::TableManager::mapBasicTable(), int64_t{4101}));
  dm->SetFamilyUid(500);
  // Two answers are queued although one report is expected, so a second request would find an
  // answer too.
  https_->Answer("/LogClient", std::string());
  https_->Answer("/LogClient", std::string());

  AppearMonster(700, 7001);
  AppearMonster(701, 7001);  // the kind is told once a run
  AppearMonster(702, 7002);  // gives no experience: nothing to tell
  ASSERT_TRUE(FramesUntil([&] { return !Reports().empty(); }, std::chrono::seconds(10)));
  // The condition is never true, so this runs frames for the full 300 ms. Without it, a second
  // report still on its way would be missed by the count below.
  FramesUntil([] { return false; }, std::chrono::milliseconds(300));

  const auto reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  ASSERT_NE(reports[0], nullptr);
  EXPECT_EQ(reports[0]->LogType.value_or(""), "MonsterErr");
  EXPECT_FALSE(reports[0]->IsComp);
  // The log is a byte vector and is turned into a string for the comparison. Actor 700 is named
  // because it was the first of its kind to appear.
  EXPECT_EQ(std::string(reports[0]->Log.begin(), reports[0]->Log.end()),
            "Uid: 500 | CurMapIndex: 4101 | CreateMonterIndex: 7001 | MonsterActorId: 700");
  EXPECT_TRUE(reports[0]->Except.empty());
  // The monsters are handled as usual.
  std::shared_ptr<VORN::cBasePawnData> pawn;
  // Actor 701 went unreported, yet it must be registered just like 700.
  EXPECT_TRUE(dm->TryGetPawnData(700, pawn));
  EXPECT_TRUE(dm->TryGetPawnData(701, pawn));
}

}  // namespace
