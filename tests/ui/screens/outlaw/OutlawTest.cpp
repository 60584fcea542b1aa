// The outlaw screens: their rules as tables, then the screen from the field
// menu against the scripted game server and web API (history order, the
// chase list's cache, the season ranking), the chase chain from a history
// row and from the chase list to the portal move and its bookkeeping, the
// rank rewards popup and the outlaw notice over the field.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "messages/c2s/FieldEntry_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Movement_records.h"
#include "messages/c2s/Outlaw_records.h"
#include "messages/c2wb/Ranking_records.h"
#include "messages/common/ContentRecords_records.h"
#include "messages/common/OutlawRecords_records.h"
#include "messages/common/Records_records.h"
#include "net/http/BaseHttpClient.h"
#include "state/models/cBaronData.h"
#include "tables/TableManager.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/outlaw/OutlawNotices.h"
#include "ui/screens/outlaw/OutlawRules.h"
#include "ui/screens/outlaw/UIPanel_BaronMain.h"
#include "ui/screens/outlaw/UIPopup_BaronTraceInfo.h"
#include "world/manager/WorldManager.h"

namespace screentest {
namespace {

using namespace VORN;
using namespace VORN::NetPacket;
using Send = C2S::eNetSendPID;
using Recv = C2S::eNetRecvPID;

// --- Rules -----------------------------------------------------------------------------------------

TEST(screens_outlaw_rules, TheHistoryListsTheOldestRecordFirst) {
  // Users 1 and 3 share stamp 100, so the table covers a tie as well as the ascending sort. The
  // stamps 100, 50, 100, 7 must come back as users 4, 2, 1, 3: the tied pair keeps user 1 ahead of
  // user 3, which agrees with both their insertion order and their uid order.
  runtime::Dictionary<uint64_t, outlaw::HistoryPtr> histories;
  for (const auto& [uid, stamp] : {std::pair<uint64_t, uint64_t>{1, 100}, {2, 50}, {3, 100}, {4, 7}}) {
    auto h = std::make_shared<sNetBaronHistoryInfoT>();
    h->TargetUserUid = uid;
    h->RecTimestamp = stamp;
    histories.Set(uid, h);
  }
  std::vector<uint64_t> order;
  for (const auto& h : outlaw::HistoryInOrder(histories)) order.push_back(h->TargetUserUid);
  EXPECT_EQ(order, (std::vector<uint64_t>{4, 2, 1, 3}));
}

TEST(screens_outlaw_rules, TheChaseListIsFreshUpToAndIncludingItsMoment) {
  // The helper turns the moment of the answer and a refresh time in seconds into the last second
  // at which the cached list may still be used: 1000 and 60 give 1060. The cases below then probe
  // one second before it, the second itself and one second after. An until of 0 counts as stale
  // even when now is 0, so a zeroed moment means that there is no cache.
  const int64_t until = outlaw::ChaseListFreshUntil(1000, 60);
  EXPECT_EQ(until, 1060);
  const struct {
    int64_t until, now;
    bool fresh;
  } cases[] = {{0, 0, false}, {1060, 1059, true}, {1060, 1060, true}, {1060, 1061, false}};
  for (const auto& c : cases) EXPECT_EQ(outlaw::IsChaseListFresh(c.until, c.now), c.fresh) << c.until << " " << c.now;
  // Adding 60 to a value five short of the 64-bit maximum would overflow a signed integer, so the
  // sum must stop at the maximum instead of wrapping to a negative moment that reads as stale.
  EXPECT_EQ(outlaw::ChaseListFreshUntil(std::numeric_limits<int64_t>::max() - 5, 60), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(outlaw::ChaseListFreshUntil(1000, -5), 1000) << "a negative refresh refreshes every visit";
}

TEST(screens_outlaw_rules, ARankChangeShowsItsArrowColourAndNumber) {
  // The sign of the change picks the look. Zero has no arrow and no text, a negative change is red
  // with its arrow turned down, and a positive one is green. 999999 is a marker and not a
  // distance: it keeps the green upward look but prints as "New".
  const struct {
    int32_t change;
    const char* color;
    bool arrow, down;
    const char* text;
  } cases[] = {{0, "#FFFFFF", false, false, ""},
               {-3, "#FF0000", true, true, "-3"},
               {999999, "#00FF00", true, false, "New"},
               {12, "#00FF00", true, false, "12"}};
  for (const auto& c : cases) {
    const auto look = outlaw::RankChange(c.change);
    EXPECT_EQ(look.color, c.color) << c.change;
    EXPECT_EQ(look.arrow, c.arrow) << c.change;
    EXPECT_EQ(look.pointsDown, c.down) << c.change;
    EXPECT_EQ(look.text, c.text) << c.change;
  }
}

TEST(screens_outlaw_rules, AChaseIsFreeWhileFreeChasesAreLeft) {
  // Free chases left are the allowance minus those used, and the price applies once that is no
  // longer positive. With an allowance of 3, two used leaves 1 and costs 0, while three used
  // leaves 0 and costs 500. The last row shows that the difference is not clamped: 2 minus 5 stays
  // -3 and still charges the plain price.
  const struct {
    int32_t free;
    uint8_t used;
    int32_t left;
    int64_t amount;
  } cases[] = {{3, 2, 1, 0}, {3, 3, 0, 500}, {0, 0, 0, 500}, {2, 5, -3, 500}};
  for (const auto& c : cases) {
    const auto cost = outlaw::ChaseCostOf(c.free, c.used, 4, 500);
    // The used count is a uint8_t, which a stream would print as a character, so it is widened to
    // int to make the failure message readable.
    EXPECT_EQ(cost.freeLeft, c.left) << int(c.used);
    EXPECT_EQ(cost.currency, 4);
    EXPECT_EQ(cost.amount, c.amount) << int(c.used);
  }
}

TEST(screens_outlaw_rules, ZoneKindsNameTheirTextAndIcon) {
  // Each kind maps to a text key and a sprite. NONE shares the row of SAFE, so a reply that leaves
  // its zone unset still gives the popup something to show.
  const struct {
    eNetAreaPkType kind;
    const char* key;
    const char* sprite;
  } cases[] = {{eNetAreaPkType::FREE_PK, "UIPOPUP_ZONE_FREE_PK", "SPR_Icon_Zone_Battle"},
               {eNetAreaPkType::PK, "UIPOPUP_ZONE_PK", "SPR_Icon_Zone_Neutrality"},
               {eNetAreaPkType::FREE_PK_ALL, "UIPOPUP_ZONE_FREE_PK_ALL", "SPR_Icon_Zone_Baron"},
               {eNetAreaPkType::SAFE, "UIPOPUP_ZONE_SAFE", "SPR_Icon_Zone_Peace"},
               {eNetAreaPkType::NONE, "UIPOPUP_ZONE_SAFE", "SPR_Icon_Zone_Peace"}};
  for (const auto& c : cases) {
    const auto look = outlaw::ZoneOf(c.kind);
    EXPECT_EQ(look.key, c.key);
    EXPECT_EQ(look.sprite, c.sprite);
  }
}

TEST(screens_outlaw_rules, MarksSplitBandsTitleAndRefusalsComeInOrder) {
  // A mark packs two numbers into 32 bits, with the icon half above the low 15 bits (32768 is 2 to
  // the 15th). Within each half the last two digits are the colour and the rest is the picture:
  // 1205 splits into 1200 and 5, and 307 into 300 and 7.
  const auto parts = outlaw::SplitGuildMark((1200u + 5u) * 32768u + (300u + 7u));
  EXPECT_EQ(parts.icon, 1200u);
  EXPECT_EQ(parts.iconColor, 5u);
  EXPECT_EQ(parts.bg, 300u);
  EXPECT_EQ(parts.bgColor, 7u);
  // With every bit set the high half is 131071, which leaves 131000 once its last two digits are
  // taken off. A signed shift would give -1 here, so the split has to work on unsigned values.
  const auto top = outlaw::SplitGuildMark(0xFFFFFFFFu);
  EXPECT_EQ(top.icon, 131000u) << "the whole high part, no sign";
  // A band whose two ends are equal is titled with the single number; otherwise both ends are
  // joined by a tilde.
  EXPECT_EQ(outlaw::RankBandTitle(3, 3), "3");
  EXPECT_EQ(outlaw::RankBandTitle(4, 10), "4~10");
  // The first argument says whether the count allows a chase, the second whether the fight's
  // result rules it out. With both reasons present, the count's message wins, and an empty string
  // means that the chase may go on.
  EXPECT_EQ(outlaw::HistoryChaseRefusal(false, true), "ERRMSG_BARON_MOVE_NOT") << "the count is told first";
  EXPECT_EQ(outlaw::HistoryChaseRefusal(true, true), "ERRMSG_BARON_HISTORY_NOT_RESULT_TYPE_DEAD");
  EXPECT_EQ(outlaw::HistoryChaseRefusal(true, false), "");
  EXPECT_EQ(outlaw::RecordTimeText(std::numeric_limits<uint64_t>::max()), "") << "no date holds it";
}

// --- The screens ------------------------------------------------------------------------------------

constexpr uint64_t kRival = 7001, kOther = 7002, kOutlaw = 8001;

// Fixture for the screen tests. Its helpers play the server's side: pushes fill the player data,
// and the Reply helpers first expect the client's request and then answer it. Requests therefore
// have to be consumed in the order in which the screen makes them, or a later ExpectNothingMore
// will find the leftovers.
class screens_outlaw : public ScreenBed {
 protected:
  std::string Pack() const override { return "outlaw"; }
  void SetUp() override {
    ScreenBed::SetUp();
    // The date lies inside a ranking season, which the ranking test relies on; it moves the clock
    // to February to leave the season. The freshness and daily reset checks count from this moment
    // too.
    clocks.SetUtc(runtime::DateTime(2026, 3, 10, 12, 0, 0));
    // Echoed strings show the key with its arguments in brackets, such as
    // UIPOPUP_BARON_CHASE[Rival|1], so tests can check what was filled in without real texts. The
    // number is how many arguments the key takes.
    EchoStrings({"UIPOPUP_BARON_CHASE", "UI_BARON_LOGIN", "UI_BARON_LEVEL_UP"}, 2);
    EchoStrings({"UI_PVP_RANK_NOW_RANKING", "ERRMSG_BARON_HISTORY_TARGET_IN_CANT_TRACE_MAP"}, 1);
    world = engine::GameObject::Create("WorldMain")->AddComponent<WorldManager>();
    net();
  }
  // This is the starting moment as a constant. It does not follow the test clock, so after
  // AdvanceUtc it still names the start, and reset times built from it stay put while the clock
  // passes them.
  static int64_t Now() { return 1773144000; }  // 2026-03-10 12:00 UTC

  // Pushes one history record and pumps until the data holds more records than before. The wait
  // looks at the count, so each call has to bring a user who is not yet listed; a push that leaves
  // the count as it was ends in the assertion.
  void History(uint64_t uid, const std::string& name, uint64_t stamp, eNetBaronBattleResultType result,
               uint8_t traces = 0) {
    C2S::sNetRecv_NtfyBaronHistoryInfoT push;
    push.NtfyType = eNetBaronHistoryNtfyType::BARON_HISTORY_ADD;
    push.Info = std::make_shared<sNetBaronHistoryInfoT>();
    push.Info->TargetUserUid = uid;
    push.Info->FamilyName = name;
    push.Info->BattleResult = result;
    push.Info->TraceCnt = traces;
    push.Info->RecTimestamp = stamp;
    const int before = dm->BaronData().Histories().Count();
    net().Push(uint16_t(Recv::NtfyBaronHistoryInfo), push);
    ASSERT_TRUE(GameScript::PumpUntil([&] { return dm->BaronData().Histories().Count() > before; }));
  }
  // The player's own outlaw info: free chases used and when they reset.
  void FreeChases(uint8_t used, int64_t resetAt) {
    // The wait ends once any outlaw info is present, so it proves the arrival of the first push
    // only. Call this once per test, before the screen is opened.
    C2S::sNetRecv_NtfyBaronInfoUpdateT push;
    push.BaronInfo = std::make_shared<sNetBaronInfoT>();
    push.BaronInfo->FreeChaseCount = used;
    push.BaronInfo->FreeChaseResetTime = static_cast<uint64_t>(resetAt);
    net().Push(uint16_t(Recv::NtfyBaronInfoUpdate), push);
    ASSERT_TRUE(GameScript::PumpUntil([&] { return dm->BaronData().info != nullptr; }));
  }
  // The screen as the field menu opens it.
  UIPanel_BaronMain* OpenFromTheMenu() {
    // Enters field 10 and goes through the real menu button instead of opening the window
    // directly, so the button's visibility is tested as well. A missing HUD, a hidden button, a
    // refused press or a window that did not open all give null, which callers must assert on
    // before they use the panel.
    EnterField(10);
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    Arvelin::UIButton* button = hud ? hud->MenuButton(runmain::eMenuButton::BaronMain) : nullptr;
    if (!button || !button->gameObject()->activeSelf()) return nullptr;
    hud->DisplayMainMenu(true, true);
    Tick();
    if (!PressDirect(button)) return nullptr;
    Tick(3);
    return IsOpen<UIPanel_BaronMain>() ? UIManager::GetWindow<UIPanel_BaronMain>() : nullptr;
  }
  template <class T>
  static std::vector<T*> Rows(UILoopScrollRect* list) {
    // Collects the visible cells of one row type in the list's own order. Inactive cells are
    // skipped, so the size is the number of rows on show. A hidden or missing list also gives an
    // empty result, which means that emptiness alone does not tell an empty list from a hidden
    // one.
    std::vector<T*> out;
    if (!list || !list->gameObject()->activeInHierarchy()) return out;
    for (const auto& cell : list->ViewItemList())
      if (auto* t = dynamic_cast<T*>(cell.Get()); t && t->gameObject()->activeInHierarchy()) out.push_back(t);
    return out;
  }
  // Index 0 is the history, 1 the chase list and 2 the ranking. The extra ticks let the page
  // switch and any request it makes happen before the caller looks.
  static void Tab(UIPanel_BaronMain* w, size_t i) {
    PressDirect(w->_tglTaps[i].Get());
    Tick(2);
  }
  void ReplyLevelList(std::vector<std::pair<uint64_t, std::string>> outlaws) {
    // The request must already have been sent, so this also asserts that the tab did ask. An empty
    // argument is a valid answer with no outlaws in it.
    ASSERT_NE(net().Expect<C2S::sNetSend_BaronLevelListT>(uint16_t(Send::BaronLevelList)), nullptr);
    C2S::sNetRecv_BaronLevelListT reply;
    for (const auto& [uid, name] : outlaws) {
      auto e = std::make_shared<sNetBaronLevelInfoT>();
      e->TargetUserUid = uid;
      e->FamilyName = name;
      e->BaronLevel = 4;
      reply.BaronLevelList.push_back(e);
    }
    net().Reply(uint16_t(Recv::BaronLevelList), reply);
    Tick(2);
  }
  static UIPopup_BaronTraceInfo* TracePopup() {
    return IsOpen<UIPopup_BaronTraceInfo>() ? UIManager::GetWindow<UIPopup_BaronTraceInfo>() : nullptr;
  }
  // Gives -1 when there is no popup, no arguments or no entry for the currency. That keeps a
  // missing price apart from a free chase, which has an entry with amount 0.
  static int64_t CostOf(UIPopup_BaronTraceInfo* p, int64_t currency) {
    if (!p || !p->_args) return -1;
    const int64_t* amount = p->_args->currencies.Find(currency);
    return amount ? *amount : -1;
  }
  void ReplyMove(uint16_t sendId, eNetResultType result, uint64_t target, int64_t waypoint) {
    // Both kinds of chase move are answered with the MovePortal packet. That answer only grants or
    // refuses the chase; the move itself is a second exchange, handled by ReplyPortal. The target
    // and waypoint are checked just for MoveTargetTrace, whose record type is the one read here.
    const auto move = net().Expect<C2S::sNetSend_MoveTargetTraceT>(sendId);
    if (sendId == uint16_t(Send::MoveTargetTrace)) {
      ASSERT_NE(move, nullptr);
      EXPECT_EQ(move->TargetUserUid, target);
      EXPECT_EQ(move->WayPointIdx, static_cast<uint64_t>(waypoint));
    }
    C2S::sNetRecv_MovePortalT reply;
    reply.Result = result;
    net().Reply(uint16_t(Recv::MovePortal), reply);
    Tick(2);
  }
  // The portal move the world manager makes after a granted chase.
  void ReplyPortal(int64_t waypoint, eNetResultType result) {
    // The portal request follows the grant after a number of frames that is not fixed, so up to 60
    // ticks are spent waiting for its id among the sent packets. If it does not come, the Expect
    // after the loop reports it.
    for (int i = 0; i < 60 && !::testing::Value(net().Sent(), ::testing::Contains(uint16_t(Send::MovePortal))); ++i) Tick();
    const auto portal = net().Expect<C2S::sNetSend_MovePortalT>(uint16_t(Send::MovePortal));
    ASSERT_NE(portal, nullptr);
    EXPECT_EQ(portal->Type, eNetPortalType::WAYPOINT);
    EXPECT_EQ(portal->TypeIdx, waypoint);
    C2S::sNetRecv_MovePortalT reply;
    reply.Result = result;
    net().Reply(uint16_t(Recv::MovePortal), reply);
    Tick(3);
  }

  // Set afresh in SetUp. Tests read from it whether a walk is armed for the arrival and where that
  // walk leads.
  WorldManager* world = nullptr;
};

TEST_F(screens_outlaw, TheHistoryTabListsTheOldestFightFirstAndMarksWhatCanBeChased) {
  auto* w = OpenFromTheMenu();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(Shown(w->_txtHistoryListNotice.Get())) << "no history yet";
  EXPECT_TRUE(Rows<UISlot_BaronHistoryItem>(w->_historyList.Get()).empty());
  EXPECT_EQ(Text(w->_txtBotNotice.Get()), "UI_BARON_INFO_DESC");

  // The newer record is pushed first, so the order checked below has to come from the stamps and
  // not from arrival. The markup in the name is there for the check that it is stripped.
  History(kRival, "<b>Rival", 100, eNetBaronBattleResultType::KILL);
  History(kOther, "Other", 50, eNetBaronBattleResultType::DEAD);
  Tab(w, 1);
  // Leaving the history tab and coming back makes it list the new records. The detour opens the
  // chase list, which sends its request; it is answered here so that ExpectNothingMore at the end
  // sees a quiet line.
  ReplyLevelList({});
  Tab(w, 0);
  EXPECT_FALSE(Shown(w->_txtHistoryListNotice.Get()));
  const auto rows = Rows<UISlot_BaronHistoryItem>(w->_historyList.Get());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->UserUid(), kOther) << "stamp 50 before 100";
  // A lost fight can be chased and a won one cannot. The row says so through its button text, with
  // the refused one in red, yet the button of the won fight stays pressable and explains the
  // refusal.
  EXPECT_EQ(Text(rows[0]->_txtChase.Get()), "UI_BARON_BTN_CHASE");
  EXPECT_EQ(Text(rows[0]->_txtState.Get()), "UI_BARON_RANKING_DEAD");
  EXPECT_EQ(rows[1]->_txtFamilyName->text().find("<b>"), std::string::npos) << "a name carries no markup";
  EXPECT_EQ(Text(rows[1]->_txtChase.Get()), "UI_BARON_BTN_CHASE_NOT");
  EXPECT_EQ(rows[1]->_txtChase->color(), engine::Color(1.0f, 0.0f, 0.0f, 1.0f));

  // A won fight answers its chase button and sends nothing.
  PressDirect(rows[1]->_btnChase.Get());
  Tick(2);
  EXPECT_EQ(Strip(), "ERRMSG_BARON_HISTORY_NOT_RESULT_TYPE_DEAD");
  // The refusal is decided on the client from the record's result, so no packet may leave.
  net().ExpectNothingMore();
}

TEST_F(screens_outlaw, TheChaseListIsAskedOnceWhileFreshAndAgainAfterReopening) {
  auto* w = OpenFromTheMenu();
  ASSERT_NE(w, nullptr);
  Tab(w, 1);
  ReplyLevelList({{kOutlaw, "Outlaw"}});
  auto rows = Rows<UISlot_BaronTraceItem>(w->_baronList.Get());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Text(rows[0]->_txtLevel.Get()), "4");
  EXPECT_FALSE(Shown(w->_txtBaronListNotice.Get()));
  // The table's refresh time is 60 seconds, counted from the answer. The screen keeps the
  // resulting moment and compares it with the clock on each visit to the tab.
  EXPECT_EQ(w->RecvBaronListTime(), Now() + 60);

  // At the moment itself the cache still holds.
  clocks.AdvanceUtc(runtime::TimeSpan::FromSeconds(60));
  Tab(w, 0);
  Tab(w, 1);
  // Start plus 60 is still fresh, so switching away and back shows the stored list without a new
  // request, and the row must still be there.
  net().ExpectNothingMore();
  EXPECT_EQ(Rows<UISlot_BaronTraceItem>(w->_baronList.Get()).size(), 1u);

  // A second later it is asked again; an empty answer clears the list.
  clocks.AdvanceUtc(runtime::TimeSpan::FromSeconds(1));
  Tab(w, 0);
  Tab(w, 1);
  ReplyLevelList({});
  EXPECT_TRUE(Rows<UISlot_BaronTraceItem>(w->_baronList.Get()).empty());
  EXPECT_TRUE(Shown(w->_txtBaronListNotice.Get()));

  // Reopened, the screen forgets the cache.
  UIManager::CloseWindow<UIPanel_BaronMain>(false);
  Tick(2);
  w = OpenFromTheMenu();
  ASSERT_NE(w, nullptr);
  // The clock has not moved on past the last answer's minute, so only the forgotten cache explains
  // why the next visit to the tab asks again. The panel pointer is fetched anew because the old
  // window was closed.
  EXPECT_TRUE(w->LevelDatas().empty());
  Tab(w, 1);
  ReplyLevelList({{kOutlaw, "Outlaw"}});
  EXPECT_EQ(Rows<UISlot_BaronTraceItem>(w->_baronList.Get()).size(), 1u);
}

TEST_F(screens_outlaw, TheRankingShowsTheServersOrderAndTheOwnRowOnlyInASeason) {
  C2WB::sNetRecv_BaronRankingListT list;
  // The three rows cover a fall, a newcomer and no change. The third has rank 4 rather than 3, so
  // it also shows a row outside the medal ranks.
  for (const auto& [rank, change] : {std::pair<uint32_t, int32_t>{1, -3}, {2, 999999}, {4, 0}}) {
    auto row = std::make_shared<sNetBaronRankingInfoT>();
    row->Ranking = rank;
    row->ChangeRanking = change;
    row->SeasonInfo = std::make_shared<sNetBaronSeasonInfoT>();
    row->SeasonInfo->FamilyName = "F" + std::to_string(rank);
    row->SeasonInfo->Kill = 1234;
    list.List.push_back(row);
  }
  C2WB::sNetRecv_MyBaronRankingT mine;
  mine.Rank = 2;
  // The answers are scripted before the screen opens because choosing the ranking tab sends the
  // requests at once.
  web().Answer("BaronRankingList", list);
  web().Answer("MyBaronRanking", mine);
  C2S::sNetRecv_NtfyBaronSeasonInfoT season;
  season.Info = std::make_shared<sNetBaronSeasonInfoT>();
  season.Info->FamilyName = "Me";
  season.Info->Point = 98765;
  net().Push(uint16_t(Recv::NtfyBaronSeasonInfo), season);
  // The own row draws on two sources: the points come from this push and the rank from the web
  // answer. Waiting for the name makes sure that the push was taken in before the tab is built.
  ASSERT_TRUE(GameScript::PumpUntil([&] { return dm->BaronData().MyData().FamilyName.has_value(); }));

  auto* w = OpenFromTheMenu();
  ASSERT_NE(w, nullptr);
  Tab(w, 2);
  web().Settle();
  Tick(2);
  EXPECT_EQ(web().Requests("MyBaronRanking"), 1u);
  EXPECT_TRUE(Shown(w->_objMyRankInfo.Get()));
  EXPECT_EQ(Text(w->_txtMyRank.Get()), "2");
  EXPECT_EQ(Text(w->_txtMyPoint.Get()), "98,765");
  const auto rows = Rows<UISlot_BaronRankItem>(w->_rankList.Get());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Text(rows[0]->_txtChange.Get()), "-3");
  EXPECT_EQ(rows[0]->_txtChange->color(), engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_TRUE(rows[0]->_imgChangeArrow->enabled());
  // One arrow picture serves both directions; a fall turns it by 180 degrees around z.
  EXPECT_EQ(rows[0]->_imgChangeArrow->transform()->localRotation(), engine::Quaternion::Euler(0.0f, 0.0f, 180.0f));
  EXPECT_EQ(Text(rows[1]->_txtChange.Get()), "New");
  EXPECT_EQ(Text(rows[2]->_txtChange.Get()), "");
  EXPECT_FALSE(rows[2]->_imgChangeArrow->enabled());
  EXPECT_FALSE(rows[2]->_imgRank->enabled()) << "no medal below the third";
  EXPECT_EQ(Text(rows[2]->_txtKill.Get()), "1,234");
  EXPECT_FALSE(Shown(w->_txtRankListNotice.Get()));

  // Out of season the own row hides and only the list is asked; a failed
  // list leaves the ranking empty, without its notice.
  clocks.SetUtc(runtime::DateTime(2026, 2, 15, 12, 0, 0));
  // Each try of the three fails, two seconds apart.
  for (int i = 0; i < NetPacket::BaseHttpClient::MAX_TRY_COUNT; ++i) web().Fail("BaronRankingList", 500);
  // Only entering the tab starts the requests, so the test leaves and returns for the changed date
  // to take effect.
  Tab(w, 0);
  Tab(w, 2);
  // Each round lets one failure arrive and then moves time 2.1 seconds on, just past the
  // two-second pause, so that the next try is sent. The Settle after the loop lets anything still
  // under way finish before the counts are read.
  for (int i = 0; i < NetPacket::BaseHttpClient::MAX_TRY_COUNT; ++i) {
    web().Settle();
    Advance(2.1f);
  }
  web().Settle();
  Tick(2);
  // Request counts run over the whole test. The own rank stays at the one request from the season
  // visit, while the list has that visit's request plus every failed try.
  EXPECT_EQ(web().Requests("MyBaronRanking"), 1u);
  EXPECT_EQ(web().Requests("BaronRankingList"), 1u + NetPacket::BaseHttpClient::MAX_TRY_COUNT);
  EXPECT_FALSE(Shown(w->_objMyRankInfo.Get()));
  EXPECT_TRUE(Rows<UISlot_BaronRankItem>(w->_rankList.Get()).empty());
  EXPECT_FALSE(Shown(w->_txtRankListNotice.Get()));
}

// The history chase: info, confirmation with price and zone, trace, move,
// portal and bookkeeping. A refused move leaves no walk armed, and the
// chase after the daily reset restarts the free count.
TEST_F(screens_outlaw, AHistoryChaseRunsToThePortalAndBooksOnlyAMoveThatHappened) {
  // Two free chases are used and the allowance is three, which leaves the one shown in the popup.
  // The reset lies an hour ahead, so the first chase falls before it and the granted one after.
  FreeChases(2, Now() + 3600);
  History(kRival, "Rival", 100, eNetBaronBattleResultType::DEAD);
  auto* w = OpenFromTheMenu();
  ASSERT_NE(w, nullptr);
  auto rows = Rows<UISlot_BaronHistoryItem>(w->_historyList.Get());
  ASSERT_EQ(rows.size(), 1u);

  // Runs one chase up to the server's answer to the move and leaves the portal step to the caller.
  // It reuses the rows fetched above, which works because a refused move leaves the screen open.
  // An ASSERT in here ends only the lambda, so the checks after each call still run.
  auto chaseToTheMove = [&](eNetResultType moveResult) {
    PressDirect(rows[0]->_btnChase.Get());
    Tick(2);
    const auto info = net().Expect<C2S::sNetSend_BaronHistoryTargetTraceInfoT>(uint16_t(Send::BaronHistoryTargetTraceInfo));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->TargetUserUid, kRival);
    C2S::sNetRecv_BaronHistoryTargetTraceInfoT infoReply;
    infoReply.TargetUserUid = kRival;
    infoReply.AreaPkType = eNetAreaPkType::FREE_PK_ALL;
    net().Reply(uint16_t(Recv::BaronHistoryTargetTraceInfo), infoReply);
    Tick(3);
    auto* popup = TracePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Text(popup->_txtZoneType.Get()), "UIPOPUP_ZONE_FREE_PK_ALL");
    PressDirect(popup->_btnEnter.Get());
    Tick(2);
    EXPECT_EQ(TracePopup(), nullptr) << "the answer closes the popup";
    ASSERT_NE(net().Expect<C2S::sNetSend_BaronHistoryTargetTraceT>(uint16_t(Send::BaronHistoryTargetTrace)), nullptr);
    C2S::sNetRecv_BaronHistoryTargetTraceT trace;
    trace.TargetUserUid = kRival;
    trace.TraceInfo = std::make_shared<sNetBaronHistoryTargetTraceInfoT>();
    // Map 20 with position 90, 90 resolves to waypoint 2002, which ReplyMove checks. The same
    // position later becomes the target of the walk that starts at the waypoint.
    trace.TraceInfo->TerrainIdx = 20;
    trace.TraceInfo->Pos = std::make_shared<sNetVector3T>();
    trace.TraceInfo->Pos->X = 90.0f;
    trace.TraceInfo->Pos->Z = 90.0f;
    net().Reply(uint16_t(Recv::BaronHistoryTargetTrace), trace);
    Tick(2);
    ReplyMove(uint16_t(Send::MoveTargetTrace), moveResult, kRival, 2002);
  };

  // The popup carries one free chase left, at no cost.
  PressDirect(rows[0]->_btnChase.Get());
  Tick(2);
  ASSERT_NE(net().Expect<C2S::sNetSend_BaronHistoryTargetTraceInfoT>(uint16_t(Send::BaronHistoryTargetTraceInfo)), nullptr);
  C2S::sNetRecv_BaronHistoryTargetTraceInfoT infoReply;
  infoReply.TargetUserUid = kRival;
  net().Reply(uint16_t(Recv::BaronHistoryTargetTraceInfo), infoReply);
  Tick(3);
  ASSERT_NE(TracePopup(), nullptr);
  EXPECT_EQ(Text(TracePopup()->_txtContents.Get()), "UIPOPUP_BARON_CHASE[Rival|1]");
  // Zero here means a price entry with amount 0; a missing entry would have read as -1.
  EXPECT_EQ(CostOf(TracePopup(), 4), 0);
  EXPECT_EQ(Text(TracePopup()->_txtZoneType.Get()), "UIPOPUP_ZONE_SAFE") << "NONE reads as safe";
  PressDirect(TracePopup()->_btnCancel.Get());
  Tick(2);
  EXPECT_EQ(TracePopup(), nullptr);
  net().ExpectNothingMore();

  // A refused move: its error, no walk armed, nothing booked.
  chaseToTheMove(eNetResultType::FAIL);
  EXPECT_EQ(Strip(), "ERRMSG_FAIL");
  // The walk must not stay armed after a refusal, because a later and unrelated arrival would then
  // set the player walking to the old target.
  EXPECT_FALSE(world->WarpAutoMove());
  EXPECT_EQ((*dm->BaronData().Histories().Find(kRival))->TraceCnt, 0);
  net().ExpectNothingMore();

  // Granted, after the daily reset: the portal moves, the walk is armed on
  // the target and the chase is booked as the first of the new day.
  clocks.AdvanceUtc(runtime::TimeSpan::FromSeconds(3601));
  // The clock is now one second past the reset, so the two used chases no longer count. Booking
  // this one gives 1, where counting on from the old day would give 3.
  chaseToTheMove(eNetResultType::SUCCESS);
  EXPECT_TRUE(world->WarpAutoMove()) << "armed by the granted chase, before the portal move's arrival";
  EXPECT_EQ((*dm->BaronData().Histories().Find(kRival))->TraceCnt, 0) << "booked only once the team moved";
  ReplyPortal(2002, eNetResultType::SUCCESS);
  EXPECT_TRUE(world->WarpAutoMove());
  // The height was left unset in the trace and stays 0; x and z are the target's own position, not
  // the waypoint's.
  EXPECT_EQ(world->TargetPosition(), engine::Vector3(90.0f, 0.0f, 90.0f));
  EXPECT_EQ((*dm->BaronData().Histories().Find(kRival))->TraceCnt, 1);
  EXPECT_EQ(dm->BaronData().FreeTraceCnt(), 1);
}

// The server grants the chase but the portal move that follows is refused:
// the walk armed for the target is taken back and nothing is booked. The
// move's loading window took the screens down with it, as every loading
// does; reopened from the menu, the same row chases again and moves.
TEST_F(screens_outlaw, AGrantedChaseWhosePortalMoveFailsTakesItsWalkBack) {
  FreeChases(2, Now() + 3600);
  History(kRival, "Rival", 100, eNetBaronBattleResultType::DEAD);
  ASSERT_NE(OpenFromTheMenu(), nullptr);
  // Opens the screen again if the loading window has closed it, using the menu directly because
  // the player is still in the field and need not enter it a second time. Panel and rows are
  // looked up on each call, since pointers from before the loading would belong to a closed
  // window.
  auto pressChase = [&] {
    if (!IsOpen<UIPanel_BaronMain>()) {
      auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
      ASSERT_NE(hud, nullptr);
      hud->DisplayMainMenu(true, true);
      Tick();
      ASSERT_TRUE(PressDirect(hud->MenuButton(runmain::eMenuButton::BaronMain)));
      Tick(3);
    }
    ASSERT_TRUE(IsOpen<UIPanel_BaronMain>());
    auto* w = UIManager::GetWindow<UIPanel_BaronMain>();
    auto rows = Rows<UISlot_BaronHistoryItem>(w->_historyList.Get());
    ASSERT_EQ(rows.size(), 1u);
    PressDirect(rows[0]->_btnChase.Get());
    Tick(2);
  };
  // Plays the whole exchange up to the grant: info, confirmation, trace, move. A failed ASSERT in
  // pressChase returns only from that lambda, and the Expect right after it then fails because no
  // info request was sent.
  auto chaseToThePortal = [&] {
    pressChase();
    ASSERT_NE(net().Expect<C2S::sNetSend_BaronHistoryTargetTraceInfoT>(uint16_t(Send::BaronHistoryTargetTraceInfo)), nullptr);
    C2S::sNetRecv_BaronHistoryTargetTraceInfoT infoReply;
    infoReply.TargetUserUid = kRival;
    net().Reply(uint16_t(Recv::BaronHistoryTargetTraceInfo), infoReply);
    Tick(3);
    ASSERT_NE(TracePopup(), nullptr);
    PressDirect(TracePopup()->_btnEnter.Get());
    Tick(2);
    ASSERT_NE(net().Expect<C2S::sNetSend_BaronHistoryTargetTraceT>(uint16_t(Send::BaronHistoryTargetTrace)), nullptr);
    C2S::sNetRecv_BaronHistoryTargetTraceT trace;
    trace.TargetUserUid = kRival;
    trace.TraceInfo = std::make_shared<sNetBaronHistoryTargetTraceInfoT>();
    trace.TraceInfo->TerrainIdx = 20;
    trace.TraceInfo->Pos = std::make_shared<sNetVector3T>();
    trace.TraceInfo->Pos->X = 90.0f;
    trace.TraceInfo->Pos->Z = 90.0f;
    net().Reply(uint16_t(Recv::BaronHistoryTargetTrace), trace);
    Tick(2);
    ReplyMove(uint16_t(Send::MoveTargetTrace), eNetResultType::SUCCESS, kRival, 2002);
    EXPECT_TRUE(world->WarpAutoMove()) << "armed once the chase is granted";
  };

  // Kept for comparison, so the check after the failed portal move does not depend on how the free
  // count is worked out.
  const auto freeBefore = dm->BaronData().FreeTraceCnt();
  chaseToThePortal();
  ReplyPortal(2002, eNetResultType::FAIL);
  EXPECT_EQ(Strip(), "ERRMSG_FAIL");
  EXPECT_FALSE(world->WarpAutoMove()) << "a move that did not happen leaves no walk for a later arrival";
  // Booking hangs on the portal move's result and not on the grant. After a granted chase with a
  // failed move, the row's count and the free count both stand where they were.
  EXPECT_EQ((*dm->BaronData().Histories().Find(kRival))->TraceCnt, 0);
  EXPECT_EQ(dm->BaronData().FreeTraceCnt(), freeBefore);
  EXPECT_FALSE(IsOpen<UIPanel_BaronMain>()) << "the loading window closed the screens";
  net().ExpectNothingMore();

  // The same row chases again, and this time the team moves.
  chaseToThePortal();
  ReplyPortal(2002, eNetResultType::SUCCESS);
  EXPECT_TRUE(world->WarpAutoMove());
  EXPECT_EQ(world->TargetPosition(), engine::Vector3(90.0f, 0.0f, 90.0f));
  EXPECT_EQ((*dm->BaronData().Histories().Find(kRival))->TraceCnt, 1);
}

TEST_F(screens_outlaw, AChaseToAMapWithoutWaypointsOrANonPlaceGoesNowhere) {
  History(kRival, "Rival", 100, eNetBaronBattleResultType::DEAD);
  auto* w = OpenFromTheMenu();
  ASSERT_NE(w, nullptr);
  auto rows = Rows<UISlot_BaronHistoryItem>(w->_historyList.Get());
  ASSERT_EQ(rows.size(), 1u);
  // The first two maps give no waypoint to travel to. The third case uses map 20, which the other
  // chases reach without trouble, so there the unusable coordinate alone has to stop the chase.
  const struct {
    int64_t map;
    float x;
  } cases[] = {{30, 1.0f}, {99, 1.0f}, {20, std::numeric_limits<float>::quiet_NaN()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.map);
    PressDirect(rows[0]->_btnChase.Get());
    Tick(2);
    ASSERT_NE(net().Expect<C2S::sNetSend_BaronHistoryTargetTraceInfoT>(uint16_t(Send::BaronHistoryTargetTraceInfo)), nullptr);
    // The answer is left at its defaults, without even the target's id, and the popup must still
    // open from the row that was pressed.
    net().Reply(uint16_t(Recv::BaronHistoryTargetTraceInfo), C2S::sNetRecv_BaronHistoryTargetTraceInfoT{});
    Tick(3);
    ASSERT_NE(TracePopup(), nullptr);
    PressDirect(TracePopup()->_btnEnter.Get());
    Tick(2);
    ASSERT_NE(net().Expect<C2S::sNetSend_BaronHistoryTargetTraceT>(uint16_t(Send::BaronHistoryTargetTrace)), nullptr);
    C2S::sNetRecv_BaronHistoryTargetTraceT trace;
    trace.TargetUserUid = kRival;
    trace.TraceInfo = std::make_shared<sNetBaronHistoryTargetTraceInfoT>();
    trace.TraceInfo->TerrainIdx = c.map;
    trace.TraceInfo->Pos = std::make_shared<sNetVector3T>();
    trace.TraceInfo->Pos->X = c.x;
    net().Reply(uint16_t(Recv::BaronHistoryTargetTrace), trace);
    Tick(2);
    EXPECT_EQ(Strip(), "ERRMSG_BARON_MOVE_NOT");
    EXPECT_FALSE(world->WarpAutoMove());
    // The chase ends on the client after the trace answer, so no move request may follow. The
    // screen stays open and the next case presses the same row.
    net().ExpectNothingMore();
  }
}

TEST_F(screens_outlaw, AChaseListChaseAsksTwiceThenMovesOnTheCurrentMapWithoutTouchingTheHistory) {
  // Supplies the sprite that the popup's zone icon is compared with further down.
  Atlas("UIAtlas_Common_HUD", {"SPR_Icon_Zone_Battle"});
  // The entry snapshot stands the player on map 10, a free-fight field.
  C2S::sNetRecv_CharacterInitT entry;
  entry.TerrainIdx = 10;
  dm->SetupRecvPkt_CharacterInit(entry);
  // All three free chases are used, so this chase has its price. The history record added next is
  // a bystander: its count is read at the end to show that a chase from this list leaves it alone.
  FreeChases(3, Now() + 3600);
  History(kRival, "Rival", 100, eNetBaronBattleResultType::DEAD);
  auto* w = OpenFromTheMenu();
  ASSERT_NE(w, nullptr);
  Tab(w, 1);
  ReplyLevelList({{kOutlaw, "Outlaw"}});
  auto rows = Rows<UISlot_BaronTraceItem>(w->_baronList.Get());
  ASSERT_EQ(rows.size(), 1u);
  // The same request is sent twice in one chase, once when the row is pressed and again when the
  // popup is confirmed, so one helper answers both. The second answer is the one that leads to the
  // move.
  auto answerTrace = [&](eNetResultType result) {
    const auto sent = net().Expect<C2S::sNetSend_BaronLevelTraceT>(uint16_t(Send::BaronLevelTrace));
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->TargetuserUid, kOutlaw);
    C2S::sNetRecv_BaronLevelTraceT reply;
    reply.Result = result;
    reply.TraceInfo = std::make_shared<sNetBaronLevelTargetTraceInfoT>();
    reply.TraceInfo->Pos = std::make_shared<sNetVector3T>();
    reply.TraceInfo->Pos->X = 4.0f;
    net().Reply(uint16_t(Recv::BaronLevelTrace), reply);
    Tick(3);
  };
  // A target in a map that cannot be chased.
  PressDirect(rows[0]->_btnChase.Get());
  Tick(2);
  answerTrace(eNetResultType::BARON_HISTORY_TARGET_IN_CANT_TRACE_MAP);
  // The refusal comes with the first answer, names the target and opens no popup, so the player is
  // not asked to confirm a chase that cannot happen.
  EXPECT_EQ(Strip(), "ERRMSG_BARON_HISTORY_TARGET_IN_CANT_TRACE_MAP[Outlaw]");
  EXPECT_EQ(TracePopup(), nullptr);

  PressDirect(rows[0]->_btnChase.Get());
  Tick(2);
  answerTrace(eNetResultType::SUCCESS);
  auto* popup = TracePopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Text(popup->_txtContents.Get()), "UIPOPUP_BARON_CHASE[Outlaw|0]");
  EXPECT_EQ(CostOf(popup, 4), 500) << "no free chase left";
  // Each price shows its icon beside its amount, both within the price.
  size_t prices = 0;
  for (const auto& row : popup->_uiTotalCurrency->currencyLists)
    for (UICurrency* price : row->GetActiveCurrencylst()) {
      ++prices;
      const auto whole = Box(price), icon = Box(price->_icon.Get()), amount = Box(price->_text.Get());
      EXPECT_TRUE(Inside(icon, whole) && Inside(amount, whole)) << "price " << prices;
      EXPECT_TRUE(Apart(icon, amount)) << "price " << prices;
    }
  EXPECT_GT(prices, 0u);
  // This chase's trace reply brings no zone, so the popup takes it from the map in the entry
  // snapshot. The history chase shows the zone sent in its info reply instead.
  EXPECT_EQ(Text(popup->_txtZoneType.Get()), "UIPOPUP_ZONE_FREE_PK") << "the zone the player stands in";
  EXPECT_TRUE(popup->_imgIcon->enabled());
  ASSERT_TRUE(popup->_imgIcon->sprite());
  EXPECT_EQ(popup->_imgIcon->sprite()->name(), "SPR_Icon_Zone_Battle");
  // Cancel closes the popup and chases nothing.
  PressDirect(popup->_btnCancel.Get());
  Tick(2);
  EXPECT_EQ(TracePopup(), nullptr);
  net().ExpectNothingMore();
  EXPECT_FALSE(world->WarpAutoMove());

  PressDirect(rows[0]->_btnChase.Get());
  Tick(2);
  answerTrace(eNetResultType::SUCCESS);
  popup = TracePopup();
  ASSERT_NE(popup, nullptr);
  PressDirect(popup->_btnEnter.Get());
  Tick(2);
  answerTrace(eNetResultType::SUCCESS);
  // This list has its own move packet, so it is checked here and not through ReplyMove. The grant
  // after it keeps its default result, and the portal move that follows shows that this counts as
  // success.
  const auto move = net().Expect<C2S::sNetSend_MoveBaronLevelTraceT>(uint16_t(Send::MoveBaronLevelTrace));
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->TargetUerUid, kOutlaw);
  EXPECT_EQ(move->WayPointIdx, 1001u) << "the current map's nearest waypoint";
  C2S::sNetRecv_MovePortalT granted;
  net().Reply(uint16_t(Recv::MovePortal), granted);
  Tick(2);
  ReplyPortal(1001, eNetResultType::SUCCESS);
  EXPECT_TRUE(world->WarpAutoMove());
  EXPECT_EQ((*dm->BaronData().Histories().Find(kRival))->TraceCnt, 0) << "the history is not this chase's";
}

TEST_F(screens_outlaw, TheRewardPopupListsEachBandAndSwitchesPages) {
  auto* p = Open<UIPopup_BaronReward>();
  ASSERT_NE(p, nullptr);
  const auto rows = Rows<UISlot_BaronRankBuffItem>(p->_rankBuffs.Get());
  ASSERT_EQ(rows.size(), 2u);
  // The first band has equal ends and so shows one number; the second joins its two ends, as in
  // the rule for band titles.
  EXPECT_EQ(Text(rows[0]->_txtTitle.Get()), "UI_PVP_RANK_NOW_RANKING[3]");
  EXPECT_EQ(Text(rows[1]->_txtTitle.Get()), "UI_PVP_RANK_NOW_RANKING[4~10]");
  EXPECT_TRUE(Rows<UISlot_BaronRankBuffItemTxt>(rows[0]->_abilities.Get()).empty()) << "a buff without a level-1 skill";
  EXPECT_TRUE(Shown(p->_rankBuffs.Get())) << "the bands' page first";
  EXPECT_FALSE(Shown(p->_objEffect.Get())) << "the other page's effect waits for its tab";
  // Switching goes through the toggles, as a player would do it, and each direction checks both
  // pages so that the two cannot be shown together.
  p->_tglRewards[1]->SetIsOn(true);
  Tick();
  EXPECT_TRUE(Shown(p->_objEffect.Get()));
  EXPECT_FALSE(Shown(p->_rankBuffs.Get()));
  p->_tglRewards[0]->SetIsOn(true);
  Tick();
  EXPECT_FALSE(Shown(p->_objEffect.Get()));
  EXPECT_TRUE(Shown(p->_rankBuffs.Get()));
  // Calls the handler with the off value directly. A switch between two toggles turns one off as
  // well as the other on, and only the one turning on may choose the page.
  p->OnClickTap(1, false);
  EXPECT_TRUE(Shown(p->_rankBuffs.Get())) << "a toggle turning off changes nothing";
}

TEST_F(screens_outlaw, TheNoticeShowsOnlyInAFieldAndTwoWithinOneClipHideOnce) {
  // Pushes an outlaw's arrival in the zone and gives the notice a few frames to appear.
  auto enter = [&](const std::string& name, int16_t level) {
    C2S::sNetRecv_NtfyBaronEnterZoneT push;
    push.FamilyName = name;
    push.BaronState = eNetBaronStateType::BARON;
    push.BaronLevel = level;
    net().Push(uint16_t(Recv::NtfyBaronEnterZone), push);
    Tick(5);
  };
  EnterField(10, eNetAreaType::ZONE_CITY);
  enter("Early", 1);
  // The window is not even created in a city, which is stronger than being hidden. The notice is
  // also not saved up: the next one on show belongs to a new push in the field.
  EXPECT_EQ(UIManager::GetWindow<UISystem_Baron_LevelUp>(), nullptr) << "no notice in a city";

  EnterField(10);
  enter("<i>First", 2);
  auto* notice = UIManager::GetWindow<UISystem_Baron_LevelUp>();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->IsShow());
  EXPECT_TRUE(Shown(notice->_popup.Get()));
  // The second notice arrives one second into the first, while its clip is still running.
  Advance(1.0f);
  C2S::sNetRecv_NtfyUpdateBaronLevelT up;
  up.FamilyName = "Second";
  up.Level = 3;
  net().Push(uint16_t(Recv::NtfyUpdateBaronLevel), up);
  Tick(3);
  EXPECT_EQ(Text(notice->_txtMessage.Get()), "UI_BARON_LEVEL_UP[Second|3]") << "the second replaces the first";
  // The first notice's clip would have ended here; the restarted one has not.
  Advance(2.5f);
  // About 3.5 seconds have passed since the first notice but only 2.5 since the second. The popup
  // is still up, so the hide planned for the first clip must have been dropped when the second
  // restarted it.
  EXPECT_TRUE(notice->IsShow());
  Advance(1.0f);
  // One more second brings the second notice to about 3.5 seconds, past the end of its clip, and
  // both the window's state and the popup must now be off.
  EXPECT_FALSE(notice->IsShow());
  EXPECT_FALSE(Shown(notice->_popup.Get()));
}

}  // namespace
}  // namespace screentest
