// The zone map's hot-time label over a loopback web server: the request
// pair on showing the panel, the label of the shown map, the 30 s throttle
// a failed request leaving everything as it was, and the field minimap
// counting down the bonus of the current map.
#include <deque>
#include <mutex>

#include "engine/web/WebRequest.h"
#include "messages/c2wb/Ranking_records.h"
#include "messages/common/EventRecords_records.h"
#include "net/http/NetHttpClient.h"
#include "net/tcp/NetworkManager.h"
#include "tests/fixtures/peers/CdnPeerTrust.h"
#include "tests/fixtures/peers/TlsHttpServer.h"
#include "shell/EventManager.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/hud/minimap/UIEntry_RunMainSubMenuMinimap.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/hud/saving/UIRunMainCounters.h"
#include "ui/screens/map/UIPanel_ZoneMap.h"
#include "ui/screens/map/UIPopup_HotTime.h"

namespace {

using namespace VORN;
namespace C2WB = VORN::NetPacket::C2WB;

// Bonus windows in these tests are offsets from this instant, which SetUp also sets as the UTC
// clock. An end of kHotNow + 3600 therefore leaves exactly one hour at the start of a test.
constexpr int64_t kHotNow = 1'800'000'000;

// Runs a TLS server on loopback that answers the hot-time pair from a queue. Replies are handed
// out in the order they were scripted, whatever path is asked for, so a test must script the drop
// list first and the hot-time list second, before the panel is shown.
class screens_zone_map_hot_time : public screentest::ScreenBed {
 protected:
  std::string Pack() const override { return "map"; }
  static void SetUpTestSuite() { ca_ = vorn::test::TrustSuiteCa("zone-map-hot-time"); }
  static void TearDownTestSuite() { vorn::test::ForgetSuiteCa(ca_); }
  void SetUp() override {
    ScreenBed::SetUp();
    clocks.SetUtc(runtime::DateTime::FromUnixSeconds(kHotNow));
    net();
    // The handler and the test body both touch requests_ and replies_, so each side takes mutex_.
    // The captured this also means the server must be gone before the fixture's members are.
    https_ = std::make_unique<vorn::test::TlsHttpServer>(
        vorn::test::MakeServerCertificate(*ca_), [this](const vorn::test::HttpRequest& request) {
          std::lock_guard lock(mutex_);
          // The field polls its mail on the same server: only the hot-time pair counts.
          const std::string path = request.PathWithoutQuery();
          // Returning here, before the counter and the queue are touched, keeps an unrelated poll
          // from using up a reply meant for the pair.
          if (path != "/EventMonsterDropList" && path != "/HotTimeBuffList") return vorn::test::HttpResponse::Silent();
          // Counted before the queue is looked at, so a request no test scripted still shows up in
          // Requests() and fails the exact counts.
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
    // Map 10 becomes the player's current map. The map a panel shows is passed to Open separately,
    // which lets a test keep the two apart.
    EnterField(10);
  }
  void TearDown() override {
    // Order matters: pending requests are aborted first, then the server goes, then the bed.
    // https_ is declared before mutex_ and replies_, so leaving it to the implicit destructor
    // would destroy those two while the handler could still run.
    engine::WebRequestSystem::Instance().AbortAll();
    https_.reset();
    ScreenBed::TearDown();
  }
  // Encodes the record as it travels on the wire and queues it behind earlier replies. The status
  // is independent of the body, so a well-formed record can be sent with a 500.
  template <class R>
  void Script(int status, const R& reply) {
    const auto bytes = NetPacket::EncodeToVector(reply);
    std::lock_guard lock(mutex_);
    replies_.emplace_back(status, std::string(bytes.begin(), bytes.end()));
  }
  // Queues raw bytes without encoding, for a body that must arrive with a good status and yet fail
  // to decode.
  void ScriptBody(int status, std::string body) {
    std::lock_guard lock(mutex_);
    replies_.emplace_back(status, std::move(body));
  }
  // The count runs over the whole test and is not reset by scripting, so later steps compare it
  // with a value taken beforehand.
  int Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  // The condition is never true, so this pumps for the full 80 ms. It gives an unwanted request
  // time to arrive before a test asserts that none did.
  static void Settle() { screentest::GameScript::PumpUntil([] { return false; }, std::chrono::milliseconds(80)); }
  static bool PumpUntil(const std::function<bool()>& done) { return screentest::GameScript::PumpUntil(done); }

  // Builds a list of one event that is already running: it began a minute before kHotNow and ends
  // an hour after. Its uid must differ from that of the scripted hot time, because the tests count
  // both in one map.
  static C2WB::sNetRecv_EventMonsterDropListT Drops(uint64_t uid, const std::string& terrains) {
    C2WB::sNetRecv_EventMonsterDropListT r;
    auto d = std::make_shared<NetPacket::sNetEventMonsterDropInfoT>();
    d->Uid = uid;
    d->NameKey = "DROP_EVENT";
    d->Terrains = terrains;
    // This rate is the event's single effect; the popup test reads it back as the [10] of its
    // ability row.
    d->AddDropRate = 10;
    d->StartTimestamp = kHotNow - 60;
    d->EndTimestamp = kHotNow + 3600;
    r.List.Items().push_back(d);
    return r;
  }
  // Builds a list of one bonus whose window the caller chooses, so the same helper makes running
  // and future bonuses.
  static C2WB::sNetRecv_HotTimeBuffListT HotTimes(uint64_t uid, const std::string& terrains, int64_t start,
                                                  int64_t end) {
    C2WB::sNetRecv_HotTimeBuffListT r;
    auto h = std::make_shared<NetPacket::sNetHotTimeBuffInfoT>();
    h->Uid = uid;
    h->StrKey = "HOT_EXP";
    h->TerrainList = terrains;
    // One entry in the list gives one effect row, which the row counts in the detail popup rely
    // on.
    h->AbilityList = "[[3001,10]]";
    h->StartTimestamp = start;
    h->EndTimestamp = end;
    r.List.Items().push_back(h);
    return r;
  }

  // The template has no layout: buttons are pressed directly.
  static void PressHot(engine::Component* widget) {
    // A fatal assertion leaves just this helper: on a null widget the test is marked failed, but
    // the caller carries on with its next line.
    ASSERT_NE(widget, nullptr);
    Advance(kClickGap);
    engine::UITestDriver::Press(widget->gameObject());
    Tick();
  }
  // Collects the shown cells of one type in the list's own order, skipping hidden ones. A null
  // list gives an empty vector, so a size check fails instead of crashing. The pointers are a
  // snapshot: collect again after a press that redraws the list.
  template <class Cell>
  static std::vector<Cell*> HotCells(UILoopScrollRect* list) {
    std::vector<Cell*> out;
    if (!list) return out;
    for (const auto& cell : list->ViewItemList())
      if (auto* c = dynamic_cast<Cell*>(cell.Get()); c && Shown(c)) out.push_back(c);
    return out;
  }

  static vorn::test::KeyAndCert* ca_;
  std::unique_ptr<vorn::test::TlsHttpServer> https_;
  std::mutex mutex_;
  int requests_ = 0;
  // Status and body of replies still to be sent, oldest at the front.
  std::deque<std::pair<int, std::string>> replies_;
};
vorn::test::KeyAndCert* screens_zone_map_hot_time::ca_ = nullptr;

TEST_F(screens_zone_map_hot_time, ShowingTheMapFetchesTheBonusesAndLabelsTheShownMap) {
  Script(200, Drops(7, "[20]"));
  // The window ends 18,450 s from now, which is 05:07:30. The label drops the seconds and reads
  // 05:07, and the spare 30 s keep it from slipping to 05:06.
  Script(200, HotTimes(9, "[20,30]", kHotNow - 600, kHotNow + 5 * 3600 + 7 * 60 + 30));
  auto* panel = Open<UIPanel_ZoneMap>(engine::AnyList{engine::Any(int64_t{20})}, 6);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return panel->BuffMapList().Count() == 2; })) << "both replies merged";
  EXPECT_EQ(Requests(), 2);
  EXPECT_TRUE(Shown(panel->_hotTimeLabel.Get()));
  EXPECT_EQ(Text(panel->_buffNameTmp.Get()), "HOT_EXP") << "the first bonus of the map in the dictionary's order";
  EXPECT_EQ(Text(panel->_buffRemainTimeTmp.Get()), "05:07");
  EXPECT_TRUE(Shown(panel->_hotTimeBtn.Get()));
  // The panel's map holds both bonuses, while this dictionary takes just one of them.
  EXPECT_EQ(dm->MonsterTimeBuffDic.Count(), 1);
  // The panel's own list box is built hidden; showing the panel hides it again.
  UIEntry_HotTimeList* box = panel->PopupHotTime();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(Shown(box));
  // Forced visible by hand, so that finding it hidden after the next Show proves that showing the
  // panel hides it.
  box->gameObject()->SetActive(true);
  // Shown again within 30 s: no second pair.
  panel->Hide();
  Advance(20.0f);
  panel->Show();
  Settle();
  // No replies are left in the queue here, but a second pair would still raise the count.
  EXPECT_EQ(Requests(), 2);
  EXPECT_FALSE(Shown(box));
  // Another map without a bonus hides the label.
  panel = Open<UIPanel_ZoneMap>(engine::AnyList{engine::Any(int64_t{10})}, 6);
  // The bonuses fetched above cover maps 20 and 30, so map 10 has nothing to name.
  EXPECT_FALSE(Shown(panel->_hotTimeLabel.Get()));
}

TEST_F(screens_zone_map_hot_time, ABonusThatHasNotStartedHidesTheLabel) {
  // The empty list still has to be scripted: it answers the first request of the pair and lets the
  // second one go out.
  Script(200, C2WB::sNetRecv_EventMonsterDropListT{});
  Script(200, HotTimes(9, "[20]", kHotNow + 3600, kHotNow + 7200));
  auto* panel = Open<UIPanel_ZoneMap>(engine::AnyList{engine::Any(int64_t{20})}, 6);
  ASSERT_NE(panel, nullptr);
  // Waiting for the merge first shows that the label is hidden because of the start time, not
  // because the bonus has yet to arrive.
  ASSERT_TRUE(PumpUntil([&] { return panel->BuffMapList().Count() == 1; }));
  EXPECT_FALSE(Shown(panel->_hotTimeLabel.Get()));
}

TEST_F(screens_zone_map_hot_time, AFailedDropRequestSendsNothingMoreAndKeepsTheLabel) {
  // The body would decode; the 500 alone makes this a failure.
  Script(500, C2WB::sNetRecv_EventMonsterDropListT{});
  auto* panel = Open<UIPanel_ZoneMap>(engine::AnyList{engine::Any(int64_t{20})}, 6);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return Requests() >= 1; }));
  Settle();
  Settle();
  EXPECT_EQ(Requests(), 1) << "no hot-time request after a failed drop request";
  EXPECT_EQ(panel->BuffMapList().Count(), 0);
  EXPECT_FALSE(Shown(panel->_hotTimeLabel.Get()));

  // A reply that does not decode is no empty one: what the panel shows stays.
  Script(200, Drops(7, "[20]"));
  Script(200, HotTimes(9, "[20]", kHotNow - 600, kHotNow + 3600));
  // 31 s carries the clock past the 30 s throttle, so the Show below sends a new pair.
  clocks.AdvanceRealtime(31.0);
  panel->Hide();
  panel->Show();
  ASSERT_TRUE(PumpUntil([&] { return panel->BuffMapList().Count() == 2; }));
  struct Case {
    const char* what;
    bool dropsDecode;
    int requests;  // sent for the pair
  };
  const Case cases[] = {{"an unreadable drop list asks nothing more", false, 1},
                        {"an unreadable bonus list changes nothing", true, 2}};
  for (const Case& c : cases) {
    // Taken per case because the count accumulates: the first case goes from 3 to 4, the second
    // from 4 to 6.
    const int before = Requests();
    // Uid 8 is new to the panel. The count staying at 2 below shows that a good drop list is not
    // merged when the bonus list after it cannot be read.
    if (c.dropsDecode) Script(200, Drops(8, "[30]"));
    // Answers the drop request in the first case and the hot-time request in the second, depending
    // on whether a drop list was queued ahead of it.
    ScriptBody(200, "bad");
    clocks.AdvanceRealtime(31.0);
    panel->Hide();
    panel->Show();
    ASSERT_TRUE(PumpUntil([&] { return Requests() >= before + c.requests; })) << c.what;
    // The wait above ends as soon as the request is counted; this leaves time for its reply to be
    // handled and for any surplus request to appear.
    Settle();
    Settle();
    EXPECT_EQ(Requests(), before + c.requests) << c.what;
    EXPECT_EQ(panel->BuffMapList().Count(), 2) << c.what;
    EXPECT_TRUE(Shown(panel->_hotTimeLabel.Get())) << c.what;
    EXPECT_EQ(Text(panel->_buffNameTmp.Get()), "HOT_EXP") << c.what;
    EXPECT_TRUE(Shown(panel->_hotTimeBtn.Get())) << c.what;
  }
}

TEST_F(screens_zone_map_hot_time, ThePopupListsTheBonusesByCityAndMapAndARowShowsItsMap) {
  // Makes these texts print their key and arguments, as in KEY[05|07], so the checks can see the
  // numbers passed in. The second parameter is the number of arguments.
  EchoStrings({"UI_CASHSHOP_SEASEON_REMAIN_TIME_02"}, 2);
  EchoStrings({"BUFF_LIST_ESTIMATED_TIME"}, 3);
  EchoStrings({"SKILL_HUD_BUFF_ITEM_RATE_IN_RATE"}, 1);
  Script(200, Drops(7, "[20]"));
  auto hot = HotTimes(9, "[20,30]", kHotNow - 600, kHotNow + 5 * 3600 + 7 * 60 + 30);
  // A bonus of tomorrow on the town only.
  auto later = HotTimes(11, "[30]", kHotNow + 86400, kHotNow + 90000).List.Items().front();
  // later is its own shared pointer, so the record outlives the temporary list it was taken from.
  // A separate name tells it apart from the running bonus.
  later->StrKey = "HOT_LATER";
  hot.List.Items().push_back(later);
  Script(200, hot);
  auto* panel = Open<UIPanel_ZoneMap>(engine::AnyList{engine::Any(int64_t{20})}, 6);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return panel->BuffMapList().Count() == 3; }));
  PressHot(panel->_hotTimeBtn.Get());
  Tick(3);
  auto* popup = UIManager::GetWindow<UIPopup_HotTime>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(IsOpen<UIPopup_HotTime>());
  UIEntry_HotTimeList* list = popup->HotTimeList();
  // A tab per city with maps; the first city's maps with bonuses.
  auto tabs = HotCells<UISlot_FieldTab>(list->_cityScroll.Get());
  ASSERT_EQ(tabs.size(), 2u);
  EXPECT_EQ(Text(tabs[0]->_txtTabName.Get()), "AREA_FIELD_10");
  EXPECT_EQ(Text(tabs[1]->_txtTabName.Get()), "AREA_CITY_30");
  EXPECT_TRUE(tabs[0]->_toggle->isOn()) << "the first city's tab is chosen as the popup opens";
  EXPECT_EQ(tabs[1]->CityType(), eCityType::VAVIREDIZ);
  auto areas = HotCells<UISlot_HotTimeArea>(list->_areaScroll.Get());
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(Text(areas[0]->_areaNameText.Get()), "MAP_TITLE_20");
  // The map row shows its two bonuses, the hot time first.
  PressHot(areas[0]->_mainBtn.Get());
  auto bonuses = HotCells<UISlot_HotTime>(list->BuffItemScroll());
  ASSERT_EQ(bonuses.size(), 2u);
  EXPECT_EQ(Text(bonuses[0]->_hotTimeName.Get()), "HOT_EXP");
  EXPECT_EQ(Text(bonuses[0]->_remainTime.Get()), "UI_CASHSHOP_SEASEON_REMAIN_TIME_02[05|07]");
  EXPECT_EQ(Text(bonuses[1]->_hotTimeName.Get()), "DROP_EVENT");
  ASSERT_EQ(bonuses[1]->AbilityRows().size(), 1u);
  EXPECT_EQ(Text(bonuses[1]->AbilityRows()[0]->_buffAbilityName.Get()), "SKILL_HUD_BUFF_ITEM_RATE_IN_RATE[10]");
  EXPECT_FALSE(Shown(bonuses[1]->_buffItem.Get())) << "the template stays hidden";
  // The town's tab: its two bonuses, tomorrow's announced by its start.
  PressHot(tabs[1]->_toggle.Get());
  // The tab cells collected earlier are still used after the switch, whereas the area and bonus
  // cells are collected anew.
  EXPECT_FALSE(tabs[0]->_toggle->isOn()) << "one city's tab is lit at a time";
  // Tapping the lit tab again keeps it lit and its city shown.
  PressHot(tabs[1]->_toggle.Get());
  EXPECT_TRUE(tabs[1]->_toggle->isOn());
  areas = HotCells<UISlot_HotTimeArea>(list->_areaScroll.Get());
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0]->MapIdx(), 30);
  PressHot(areas[0]->_mainBtn.Get());
  bonuses = HotCells<UISlot_HotTime>(list->BuffItemScroll());
  ASSERT_EQ(bonuses.size(), 2u);
  // 1 800 000 000 is 2027-01-15 08:00 UTC: the bonus starts on the 16th at 8.
  EXPECT_EQ(Text(bonuses[1]->_remainTime.Get()), "BUFF_LIST_ESTIMATED_TIME[1|16|8]");
  // Its detail lists its effects under its name.
  PressHot(bonuses[1]->_detailBtn.Get());
  Tick(3);
  auto* detail = UIManager::GetWindow<UIPopup_HotTimeDetail>();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(Text(detail->_popupTitle.Get()), "HOT_LATER");
  EXPECT_EQ(HotCells<UISlot_BuffAbility>(detail->_loopScroll.Get()).size(), 1u);
  PressHot(detail->_btnClose.Get());
  Tick(2);
  EXPECT_FALSE(IsOpen<UIPopup_HotTimeDetail>());
  // A bonus row's main button closes the popup and shows its map's areas.
  PressHot(bonuses[0]->_mainBtn.Get());
  Tick(6);
  EXPECT_FALSE(IsOpen<UIPopup_HotTime>());
  // The panel was opened on map 20, so 30 can only come from the pressed row.
  EXPECT_EQ(panel->InsertMapIndex(), 30);
  EXPECT_EQ(panel->SetupScrollType(), eSetupScrollType::SECTOR_SCROLL);
}

TEST_F(screens_zone_map_hot_time, TheLabelOpensTheDetailOfTheShownMapsBonuses) {
  Script(200, Drops(7, "[20]"));
  Script(200, HotTimes(9, "[20,30]", kHotNow - 600, kHotNow + 3600));
  auto* panel = Open<UIPanel_ZoneMap>(engine::AnyList{engine::Any(int64_t{20})}, 6);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return panel->BuffMapList().Count() == 2; }));
  ASSERT_TRUE(Shown(panel->_hotTimeLabel.Get()));
  PressHot(panel->_hotTimeLabel.Get());
  Tick(3);
  auto* detail = UIManager::GetWindow<UIPopup_HotTimeDetail>();
  ASSERT_NE(detail, nullptr);
  ASSERT_TRUE(IsOpen<UIPopup_HotTimeDetail>());
  EXPECT_EQ(Text(detail->_popupTitle.Get()), "HOT_EXP") << "the first bonus names the list";
  // The effects of both bonuses of map 20, in list order.
  EXPECT_EQ(HotCells<UISlot_BuffAbility>(detail->_loopScroll.Get()).size(), 2u);
}

TEST_F(screens_zone_map_hot_time, TheMinimapCountsDownTheZoneMapsBonusOfTheCurrentMap) {
  // The player stands on map 10; the zone map is shown on map 20. No drop
  // event is kept and the leader has no hot-time buff.
  struct Case {
    const char* what;
    const char* terrains;
    int64_t start;
    bool shown;
  };
  const Case cases[] = {{"a running bonus of the current map", "[20,10]", kHotNow - 600, true},
                        {"a bonus of another map only", "[20]", kHotNow - 600, false},
                        {"a bonus of the current map starting later", "[10]", kHotNow + 600, false}};
  EchoStrings({"UI_CASH_SHOP_TEMPORARY_LIMIT_HOUR"}, 2);
  // The field's minimap tab shows the minimap.
  auto* run = UIManager::GetWindow<UIPanel_RunMain>();
  // Switching off first makes the next call a real change, whatever state the toggle was in.
  run->_tglSubMenuMinimap->SetIsOn(false);
  run->_tglSubMenuMinimap->SetIsOn(true);
  Tick(2);
  auto* minimap = run->UIMainMinimap();
  ASSERT_TRUE(Shown(minimap));
  UIRunMainTimeLimitCount* count = minimap->HotTimeLimitCount();
  ASSERT_NE(count, nullptr) << "the field screen's template builds the hot-time countdown";
  for (const Case& c : cases) {
    Script(200, C2WB::sNetRecv_EventMonsterDropListT{});
    // Gives uids 9, 10 and 11, so the wait for this uid cannot be met by a bonus left from the
    // previous case.
    const uint64_t uid = 9 + static_cast<uint64_t>(&c - cases);
    // The end is the same in each case, so only the maps and the start decide the outcome; the
    // running case reads [02|00].
    auto hot = HotTimes(uid, c.terrains, c.start, kHotNow + 2 * 3600);
    Script(200, hot);
    // Each case needs a fresh pair, so each must first get past the throttle.
    clocks.AdvanceRealtime(31.0);
    auto* panel = Open<UIPanel_ZoneMap>(engine::AnyList{engine::Any(int64_t{20})}, 6);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(PumpUntil([&] {
      return panel->BuffMapList().ContainsKey(uid);
    })) << c.what;
    PressHot(panel->_btnBacktoTheContents.Get());
    Tick(3);
    ASSERT_FALSE(IsOpen<UIPanel_ZoneMap>()) << c.what;
    // The next map entry's loading screen closes.
    auto args = std::make_shared<std::vector<engine::Any>>(std::vector<engine::Any>{engine::Any(true)});
    EventManager::inst()->OnCallEvent(eEventType::COMMON_DESTROY_LOADING_UI, args);
    Tick();
    // The running case comes first, so the two after it also show that a countdown already on
    // screen is taken down.
    EXPECT_EQ(Shown(count), c.shown) << c.what;
    EXPECT_EQ(count->IsPlaying(), c.shown) << c.what;
    if (c.shown) { EXPECT_EQ(count->CurText(), "UI_CASH_SHOP_TEMPORARY_LIMIT_HOUR[02|00]") << c.what; }
  }
}

}  // namespace
