// The market window over a catalogue the size of a live one, against a
// loopback auction server:
// - a type-list page arriving for a category whose 5,000 item kinds are
//   cached: merged into the cache, sorted and cut to the pages received
//   (goal < 2 ms), timed over the frame its reply runs in; once with the
//   server's count above a page (the list gets the 20 received) and once
//   within it (the list gets all 5,000);
// - the window opened with 15 category records on the buy tab (goal < 5 ms):
//   open to shown, reusing the closed window and creating it anew;
// - a refresh of a 1,000-row cached category: its time, and the cells the
//   list set up beside its rows (goal: only the visible ones).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/ui/screens/ScreenBenchWorld.h"
#include "engine/web/WebRequest.h"
#include "messages/c2au/Auction_records.h"
#include "messages/c2wb/Player_records.h"
#include "messages/common/AuctionRecords_records.h"
#include "messages/common/Codec.h"
#include "net/http/NetHttpClients.h"
#include "runtime/DateTime.h"
#include "tables/gen/cAuctionCategoryIncludeTable.h"
#include "tables/gen/cAuctionCategoryTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "tests/fixtures/peers/ScriptedHttps.h"
#include "tests/fixtures/peers/TestCertificates.h"
#include "ui/screens/auction/AuctionCells.h"
#include "ui/screens/auction/UIEntry_AuctionBuyList.h"
#include "ui/screens/auction/UIPanel_AuctionMain.h"

namespace bench_ui_screens_auction_market {

namespace {

using namespace VORN;
using vorn::bench::Rows;

constexpr int kCached = 5000;   // item kinds of category 601
constexpr int kRefresh = 1000;  // item kinds of category 602
constexpr int kPage = 20;       // AUCTION_PAGE_COUNT
const std::string kTypeList = "/AuctionRepresentList";

// The market's server and clock: the clock moves only when told to.
class MarketWorld {
 public:
  vorn::bench::ScreenWorld base;  // first: set up before, torn down after the rest

  MarketWorld() : ca_(vorn::test::MakeCertificateAuthority("vorn market bench root")) {
    engine::WebRequestSystem::Instance().AddTrustedCaFile(vorn::test::WriteTempFile("market-bench-ca.pem", ca_.certPem));
    ticks_ = std::make_shared<int64_t>(runtime::DateTime(2030, 1, 2, 0, 0, 0, runtime::DateTimeKind::Utc).Ticks());
    runtime::SetUtcClock([ticks = ticks_] { return *ticks; });
    std::string items = "[";
    for (int i = 0; i < kCached + kRefresh; ++i) {
      const bool cached = i < kCached;
      items += (i ? "," : "") + std::string("{\"ITEM_INDEX\":") + std::to_string(100000 + i) +
               ",\"ITEM_TYPE_01\":5,\"ITEM_TYPE_02\":" + (cached ? "458753" : "458754") +
               ",\"ITEM_GRADE_TYPE\":" + std::to_string(1 + i % 5) +
               ",\"MAXSTACK_COUNT\":999,\"AUCTION_ON\":true,\"ITEM_NAME_STRKEY\":\"N" + std::to_string(i) + "\"}";
    }
    Rows(TableManager::itemBasicTable(), items + "]");
    // Fifteen records: the home tab, then four main tabs of sub tabs.
    std::string categories = R"([{"CATEGORY_INDEX":101,"MAIN_CATEGORY":"AUCTION_HOME","SUB_CATEGORY":0})";
    const char* mains[] = {"AUCTION_WEAPON", "AUCTION_ARMOR", "AUCTION_ACCESSORY", "AUCTION_GROW"};
    const int subs[] = {4, 4, 3, 3};
    for (int m = 0; m < 4; ++m)
      for (int s = 1; s <= subs[m]; ++s)
        categories += ",{\"CATEGORY_INDEX\":" + std::to_string((m == 3 ? 600 : 200 + m * 100) + s) +
                      ",\"MAIN_CATEGORY\":\"" + mains[m] + "\",\"SUB_CATEGORY\":" + std::to_string(s) + "}";
    Rows(TableManager::auctionCategoryTable(), categories + "]");
    Rows(TableManager::auctionCategoryIncludeTable(),
         R"([{"CATEGORY_TYPE":458753,"CATEGORY_VALUE":601},{"CATEGORY_TYPE":458754,"CATEGORY_VALUE":602}])");
    Rows(TableManager::systemValueTable(), "[{\"SYSTEMVALUEKEY\":\"AUCTION_PAGE_COUNT\",\"TYPE\":\"INT\",\"VALUE\":" +
                                               std::to_string(kPage) + "}]");
    TableManager::CreateTypeDictionary();
    TableManager::SetCustomAuctionBuyListTables();
    base.StartManagers();
    base.StartUI();
    https_ = std::make_unique<vorn::test::ScriptedHttps>(ca_);
    const auto token = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{4, 3, 2, 1});
    for (NetPacket::HttpClient* client : {static_cast<NetPacket::HttpClient*>(&NetworkManager::inst().Http()),
                                          static_cast<NetPacket::HttpClient*>(&NetworkManager::inst().HttpAuction())}) {
      client->SetAddress("127.0.0.1", https_->port(), "application/octet-stream");
      client->SetTimeOut(5.0);
      client->SetToken(token);
    }
  }
  MarketWorld(const MarketWorld&) = delete;
  MarketWorld& operator=(const MarketWorld&) = delete;
  ~MarketWorld() {
    engine::WebRequestSystem::Instance().AbortAll();
    https_.reset();
    engine::WebRequestSystem::Instance().ClearExtraTrust();
  }

  template <class R>
  void Answer(const std::string& path, const R& record) {
    const auto bytes = NetPacket::EncodeToVector(record);
    https_->Answer(path, std::string(bytes.begin(), bytes.end()));
  }
  // What the window's opening asks for, answered empty.
  void AnswerOpening() {
    NetPacket::C2AU::sNetRecv_AuctionMySellListT listings;
    listings.ResultType = eNetResultType::SUCCESS;
    Answer("/AuctionMySellList", listings);
    NetPacket::C2WB::sNetRecv_BookMarkListT marks;
    marks.ResultType = eNetResultType::SUCCESS;
    Answer("/BookMarkList", marks);
    NetPacket::C2AU::sNetRecv_AuctionRecommandT recommended;
    recommended.ResultType = eNetResultType::SUCCESS;
    Answer("/AuctionRecommand", recommended);
  }
  void AdvanceClock(int seconds) { *ticks_ += static_cast<int64_t>(seconds) * 10'000'000; }
  // Frames until no request is out.
  static bool Settle() {
    return vorn::bench::PumpUntil([] { return engine::WebRequestSystem::Instance().ActiveCount() == 0; });
  }

  UIEntry_AuctionBuyList* OpenBuyTab() {
    AnswerOpening();
    UIManager::OpenWindow<UIPanel_AuctionMain>();
    if (!vorn::bench::PumpUntil([] {
          auto* w = UIManager::GetWindow<UIPanel_AuctionMain>();
          return w && w->IsShow();
        }))
      return nullptr;
    Settle();
    auto* panel = UIManager::GetWindow<UIPanel_AuctionMain>();
    return panel ? panel->_buyList.Get() : nullptr;
  }

 private:
  vorn::test::KeyAndCert ca_;
  std::shared_ptr<int64_t> ticks_;
  std::unique_ptr<vorn::test::ScriptedHttps> https_;
};

// A type-list page: the first `count` item kinds of category 601, listed.
NetPacket::C2AU::sNetRecv_AuctionRepresentListT TypePage(int count, int32_t listCount) {
  NetPacket::C2AU::sNetRecv_AuctionRepresentListT r;
  r.ResultType = eNetResultType::SUCCESS;
  r.ListCount = listCount;
  for (int i = 0; i < count; ++i) {
    auto e = std::make_shared<NetPacket::sNetAuctionRepresentT>();
    e->ItemIdx = 100000 + i * (kCached / count);
    e->Price = 1000.0 + i;
    e->Count = 3;
    r.ItemList.Items().push_back(e);
  }
  return r;
}

// Arg: the server's count of listed kinds (above a page: cut; within: all shown).
void BM_MarketTypePageMerge(benchmark::State& state) {
  MarketWorld world;
  UIEntry_AuctionBuyList* buy = world.OpenBuyTab();
  if (!buy) {
    state.SkipWithError("no market window");
    return;
  }
  const auto page = TypePage(kPage, static_cast<int32_t>(state.range(0)));
  size_t shown = 0;
  for (auto _ : state) {
    // A stale cache: the category asks its first page again.
    world.AdvanceClock(UIEntry_AuctionBuyList::_listUpdateTimeInterval + 1);
    world.Answer(kTypeList, page);
    buy->UpdateItemList(600, 1, false);
    const auto* tap = buy->TapData(601);
    double replyFrame = -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (replyFrame < 0 && std::chrono::steady_clock::now() < end) {
      const auto t0 = std::chrono::steady_clock::now();
      engine::Engine::Tick(0.0f);
      const auto t1 = std::chrono::steady_clock::now();
      if (!tap) tap = buy->TapData(601);
      if (tap && tap->curPage == 1) replyFrame = std::chrono::duration<double>(t1 - t0).count();
    }
    if (replyFrame < 0) {
      state.SkipWithError("the page never came");
      return;
    }
    state.SetIterationTime(replyFrame);
    shown = buy->_typeItems ? buy->_typeItems->ItemSetupArgList().size() : 0;
  }
  const auto* tap = buy->TapData(601);
  state.counters["cached"] = tap ? static_cast<double>(tap->list.Count()) : 0;
  state.counters["rows_shown"] = static_cast<double>(shown);
}
BENCHMARK(BM_MarketTypePageMerge)->Arg(45)->Arg(kPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Arg 1: the window is destroyed on close, so each opening builds it and its tabs.
void BM_MarketWindowOpen(benchmark::State& state) {
  MarketWorld world;
  const bool destroy = state.range(0) != 0;
  size_t mainTabs = 0, subTabs = 0;
  for (auto _ : state) {
    world.AnswerOpening();
    const auto t0 = std::chrono::steady_clock::now();
    UIManager::OpenWindow<UIPanel_AuctionMain>();
    auto* panel = UIManager::GetWindow<UIPanel_AuctionMain>();
    for (int frame = 0; frame < 600 && (!panel || !panel->IsShow()); ++frame) {
      engine::Engine::Tick(0.0f);
      panel = UIManager::GetWindow<UIPanel_AuctionMain>();
    }
    if (!panel || !panel->IsShow()) {
      state.SkipWithError("the market window never showed");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (UIEntry_AuctionBuyList* buy = panel->_buyList.Get()) {
      mainTabs = buy->MainTaps().size();
      subTabs = 0;
      for (const auto& [key, tabs] : buy->SubTaps()) subTabs += tabs.size();
    }
    MarketWorld::Settle();
    UIManager::CloseWindow<UIPanel_AuctionMain>(destroy);
    engine::Engine::RunFrames(2, 1.0f / 60.0f);
    MarketWorld::Settle();
  }
  state.counters["main_tabs"] = static_cast<double>(mainTabs);
  state.counters["sub_tabs"] = static_cast<double>(subTabs);
}
BENCHMARK(BM_MarketWindowOpen)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_MarketCachedListRefresh(benchmark::State& state) {
  MarketWorld world;
  UIEntry_AuctionBuyList* buy = world.OpenBuyTab();
  if (!buy || !buy->_typeItems) {
    state.SkipWithError("no market window");
    return;
  }
  // Nothing listed: every kind of the category is a row.
  NetPacket::C2AU::sNetRecv_AuctionRepresentListT none;
  none.ResultType = eNetResultType::SUCCESS;
  world.Answer(kTypeList, none);
  buy->UpdateItemList(600, 2, false);
  vorn::bench::PumpUntil([buy] {
    const auto* tap = buy->TapData(602);
    return tap && tap->curPage == 1;
  });
  engine::Engine::RunFrames(2, 1.0f / 60.0f);
  UILoopVerticalScrollRect* list = buy->_typeItems.Get();
  for (auto _ : state) {
    buy->UpdateItemList(600, 2, false);  // within the cache's 10 s: no request
    engine::Engine::Tick(0.0f);
  }
  std::vector<UISlot_AuctionTypeItem*> cells;
  list->gameObject()->GetComponentsInChildren(cells, true);
  state.counters["rows"] = static_cast<double>(list->ItemSetupArgList().size());
  state.counters["cells"] = static_cast<double>(cells.size());
  state.counters["cells_in_view"] = static_cast<double>(list->ViewItemList().size());
}
BENCHMARK(BM_MarketCachedListRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_screens_auction_market
