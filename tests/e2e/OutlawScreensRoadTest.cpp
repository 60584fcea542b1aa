// The outlaw screen in the booted client on the field, against the game
// peer: the field menu opens it on the history tab; the chase list asks the
// server for the outlaws, and the history fills with the fight the server
// tells of. The history's chase asks where the winner is, confirms the zone
// in the chase popup, is granted and jumps the team to the waypoint of the
// winner's map, then walks on to the winner. On that map the chase list's
// chase asks twice, is granted and jumps to the same map's waypoint, and the
// team walks on to the outlaw at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "messages/c2s/Movement_records.h"
#include "messages/c2s/Outlaw_records.h"
#include "messages/common/Codec.h"
#include "state/DataManager.h"
#include "state/models/cBaronData.h"
#include "tests/e2e/PopupSteps.h"
#include "tests/e2e/RoadPlay.h"
#include "tests/e2e/ScreenRoad.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/floating/UIEntry_FloatingCharacterInfo.h"
#include "ui/hud/floating/UISystem_Floating.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/outlaw/OutlawNotices.h"
#include "ui/screens/outlaw/UIPanel_BaronMain.h"
#include "ui/screens/outlaw/UIPopup_BaronTraceInfo.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

using namespace VORN;
using OutlawMenu = runmain::eMenuButton;
using vorn::client::LabelText;
using vorn::client::Live;

// These ids, the waypoint and the two positions below have to agree with what the "outlaw"
// scenario's game peer tells and accepts; the requests checked at the end are compared with them.
constexpr uint64_t kOutlaw = 6100001;  // the chase list's outlaw
constexpr uint64_t kVictor = 6100002;  // who won the history's fight
constexpr int64_t kChaseWaypoint = 2101;  // map 200's
// Both spots lie on map 200, 4.0 apart, while arrival counts within 1.5. Standing beside the
// victor therefore can't pass for having reached the outlaw.
const engine::Vector3 kVictorAt(6.0f, 0.0f, 11.0f), kOutlawAt(2.0f, 0.0f, 11.0f);

// Null unless the window exists, is open and is active in the hierarchy, so a non-null result can
// be read and tapped in the same frame.
template <class W>
W* ShownOutlawWindow() {
  auto* w = UIManager::GetWindow<W>();
  return w && UIManager::HasOpenWindow<W>() && w->gameObject()->activeInHierarchy() ? w : nullptr;
}

// Gathers the active cells of type `Row`. A null or hidden list gives the same empty result as a
// list without rows, so a caller that needs the difference has to check the list or its notice as
// well.
template <class Row>
std::vector<Row*> OutlawRows(UILoopScrollRect* list) {
  std::vector<Row*> out;
  if (!list || !list->gameObject()->activeInHierarchy()) return out;
  // Cells that are inactive or of another row type are skipped, so the size is the number of rows
  // on show and not the number of cells held.
  for (const auto& cell : list->ViewItemList())
    if (auto* r = dynamic_cast<Row*>(cell.Get()); r && r->gameObject()->activeInHierarchy()) out.push_back(r);
  return out;
}

// The leader's distance to `target` on map `map`; negative elsewhere.
float LeaderOff(int64_t map, const engine::Vector3& target) {
  // The negative result also covers the frames of a map change, when there may be no zone or no
  // leader pawn yet. Callers have to test for it before the upper bound, or -1 would count as very
  // near.
  DataManager* dm = DataManager::inst();
  ZoneWorld* zone = WorldManager::curZoneWorld();
  if (!dm || dm->curMapIndex() != map || !zone || !zone->GetLeaderPawn()) return -1.0f;
  return engine::Vector3::Distance(zone->GetLeaderPawn()->transform()->position(), target);
}

// A state machine driven by `Step`. The fields keep what the screen showed on the way, because
// rows and popups are gone by the time the test checks them. Their defaults are values the checks
// reject, so a phase that read nothing can't pass.
struct OutlawRoad : vorn::e2e::RoadPhases {
  bool historyEmptyAtFirst = false;
  std::string outlawLevel, historyChase, historyZone, levelZone;
  std::string historyPopup, levelPopup;
  float victorOff = -1, outlawOff = -1;
  // Stays -1 when the history holds no entry for the victor, which the final check for 1 then
  // reports.
  int traceCount = -1;

  // The screen opened from the field menu: true once it shows.
  bool OpenFromTheMenu(UIPanel_BaronMain* panel, double now) {
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    // The settled field comes before the panel check, so a panel seen while the map is still
    // loading doesn't count as open.
    if (!vorn::client::FieldSettled() || !hud) return false;
    if (panel) return true;
    // Tries the outlaw button first. Only if that tap doesn't go through and the drop menu is
    // closed is the menu's own button tapped, so an already open menu isn't tapped again. The
    // result is false either way; a later frame finds the panel.
    if (!Tapped(hud->MenuButton(OutlawMenu::BaronMain), now) && !hud->IsOpenDropMenu())
      Tapped(hud->MenuButton(OutlawMenu::DropMenuOpen), now);
    return false;
  }

  // Called repeatedly with the current time and advances by at most one phase a call. A tap that
  // doesn't go through leaves the phase as it is, so its readings are taken anew on the next call.
  // Only the last phase returns true.
  bool Step(double now) {
    auto* panel = ShownOutlawWindow<UIPanel_BaronMain>();
    auto* popup = ShownOutlawWindow<UIPopup_BaronTraceInfo>();
    switch (phase) {
      case 0:
        waited = "the outlaw button of the field menu";
        if (!OpenFromTheMenu(panel, now)) return false;
        // Read before the chase list is asked for, since that is what brings the fight. The
        // visible notice shows that the tab really stands empty, which an empty row vector alone
        // can't tell.
        historyEmptyAtFirst = Live(panel->_txtHistoryListNotice.Get()) &&
                              OutlawRows<UISlot_BaronHistoryItem>(panel->_historyList.Get()).empty();
        Next(now);
        return false;
      case 1:
        waited = "the chase list's tab";
        // As used here, toggle 0 is the history, 1 the chase list and 2 the ranking.
        if (panel && Tapped(panel->_tglTaps[1].Get(), now)) Next(now);
        return false;
      case 2: {
        waited = "the chase list from the game server";
        const auto rows = panel ? OutlawRows<UISlot_BaronTraceItem>(panel->_baronList.Get())
                                : std::vector<UISlot_BaronTraceItem*>{};
        if (rows.size() != 1) return false;
        // The level has to be read before the tap on the history tab, as rows of a hidden list are
        // no longer gathered.
        outlawLevel = LabelText(rows[0]->_txtLevel.Get());
        if (Tapped(panel->_tglTaps[0].Get(), now)) Next(now);
        return false;
      }
      case 3: {
        waited = "the history's fight";
        const auto rows = panel ? OutlawRows<UISlot_BaronHistoryItem>(panel->_historyList.Get())
                                : std::vector<UISlot_BaronHistoryItem*>{};
        // The row appears only after the chase list was asked for, so this phase can't be moved
        // ahead of the two before it.
        if (rows.size() != 1) return false;
        historyChase = LabelText(rows[0]->_txtChase.Get());
        if (Tapped(rows[0]->_btnChase.Get(), now)) Next(now);
        return false;
      }
      case 4:
        waited = "the history chase's popup";
        if (!popup) return false;
        // Text and zone are read before the tap on the enter button, because the popup may be gone
        // in the next frame.
        historyPopup = LabelText(popup->_txtContents.Get());
        historyZone = LabelText(popup->_txtZoneType.Get());
        if (Tapped(popup->_btnEnter.Get(), now)) Next(now);
        return false;
      case 5:
        waited = "the team walking to the victor on map 200";
        victorOff = LeaderOff(200, kVictorAt);
        // With the victor at x = 6, a leader at x = 5 on the same line is 1.0 off and has arrived;
        // at x = 4 it is 2.0 off and the phase goes on waiting. The negative test covers the old
        // map and the jump itself.
        if (victorOff < 0 || victorOff > 1.5f) return false;
        // Taken only on arrival, so the count is the one left after the chase has moved the team.
        // Both the lookup and the entry it finds may be null.
        if (DataManager* dm = DataManager::inst())
          if (auto* h = dm->BaronData().Histories().Find(kVictor); h && *h) traceCount = (*h)->TraceCnt;
        Next(now);
        return false;
      case 6:
        waited = "the outlaw screen again, on map 200";
        // The field has to settle again after the jump. Opening the tab anew is also what sends
        // the second `BaronLevelList` the test expects.
        if (!OpenFromTheMenu(panel, now)) return false;
        if (Tapped(panel->_tglTaps[1].Get(), now)) Next(now);
        return false;
      case 7: {
        waited = "the chase list's outlaw";
        const auto rows = panel ? OutlawRows<UISlot_BaronTraceItem>(panel->_baronList.Get())
                                : std::vector<UISlot_BaronTraceItem*>{};
        // The row's chase button is tapped once here and the popup's enter button once in the next
        // phase.
        if (rows.size() == 1 && Tapped(rows[0]->_btnChase.Get(), now)) Next(now);
        return false;
      }
      case 8:
        waited = "the level chase's popup";
        if (!popup) return false;
        levelPopup = LabelText(popup->_txtContents.Get());
        levelZone = LabelText(popup->_txtZoneType.Get());
        if (Tapped(popup->_btnEnter.Get(), now)) Next(now);
        return false;
      // The final phase: there is no `Next`, and its true result ends the road. The distance is
      // stored first, so it holds the last measured value even when the team doesn't arrive.
      default:
        waited = "the team walking to the outlaw on the same map";
        outlawOff = LeaderOff(200, kOutlawAt);
        return outlawOff >= 0 && outlawOff <= 1.5f;
    }
  }
};

// Each request of `pid` the game server received, decoded and picked.
template <class Table, class Pick>
auto OutlawSent(const vorn::e2e::RoadRun& run, NetPacket::C2S::eNetSendPID pid, Pick pick) {
  // The element type is whatever `pick` returns, so one helper yields plain uids for some requests
  // and pairs of uid and waypoint for others.
  std::vector<decltype(pick(std::declval<const typename NetPacket::RecordTraits<Table>::Record&>()))> out;
  // Keeps the order in which the frames arrived. A frame that doesn't decode is left out, and the
  // comparison then fails on a list that is too short.
  for (const auto& f : run.gameFrames)
    if (f.pid == static_cast<uint16_t>(pid))
      if (auto r = NetPacket::Decode<Table>(f.payload)) out.push_back(pick(*r));
  return out;
}

TEST(e2e_field, TheOutlawScreensChasesJumpToTheTargetsWaypointAndWalkOnToIt) {
  OutlawRoad road;
  road.waited = "the field";
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "outlaw", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 240);
  // Stops the test here, since after a broken road the fields below would only hold defaults or
  // half the story and bury the real cause.
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << "\n" << run.peers << run.log;
  EXPECT_TRUE(road.historyEmptyAtFirst);
  EXPECT_EQ(road.outlawLevel, "4");
  EXPECT_EQ(road.historyChase, "UI_BARON_BTN_CHASE") << "a lost fight with chases left";
  EXPECT_EQ(road.historyPopup, "UIPOPUP_BARON_CHASE") << "the text the road's strings leave as its key";
  EXPECT_EQ(road.historyZone, "UIPOPUP_ZONE_FREE_PK") << "the zone the server named";
  EXPECT_EQ(road.levelPopup, "UIPOPUP_BARON_CHASE");
  EXPECT_EQ(road.levelZone, "UIPOPUP_ZONE_SAFE") << "the zone the player stands in, a town";
  EXPECT_EQ(road.traceCount, 1) << "the history chase is booked once it moved";

  // What the game server heard of the chases, in order, and what each asked.
  std::vector<std::string> heard;
  // Other traffic of the field is filtered out so that the exact order can be compared.
  // `MovePortal` has neither word in its name and is let in by its full name.
  for (const std::string& r : vorn::e2e::RequestsTo(run, "game"))
    if (r.find("Baron") != std::string::npos || r.find("Trace") != std::string::npos || r == "MovePortal")
      heard.push_back(r);
  // The order matters as much as the names: a move request has to come after its trace request and
  // before the portal jump.
  EXPECT_EQ(heard, (std::vector<std::string>{"BaronLevelList", "BaronHistoryTargetTraceInfo", "BaronHistoryTargetTrace",
                                             "MoveTargetTrace", "MovePortal", "BaronLevelList", "BaronLevelTrace",
                                             "BaronLevelTrace", "MoveBaronLevelTrace", "MovePortal"}))
      << ::testing::PrintToString(vorn::e2e::RequestsTo(run, "game"));
  namespace C2S = NetPacket::C2S;
  using Target = std::pair<uint64_t, uint64_t>;
  EXPECT_EQ(OutlawSent<C2S::sNetSend_BaronHistoryTargetTrace>(run, C2S::eNetSendPID::BaronHistoryTargetTrace,
                                                              [](const auto& r) { return r.TargetUserUid; }),
            std::vector<uint64_t>{kVictor});
  // Both asks must name the same outlaw; a second one with another uid would fail here though the
  // order above still held.
  EXPECT_EQ(OutlawSent<C2S::sNetSend_BaronLevelTrace>(run, C2S::eNetSendPID::BaronLevelTrace,
                                                      [](const auto& r) { return r.TargetuserUid; }),
            (std::vector<uint64_t>{kOutlaw, kOutlaw}));
  EXPECT_EQ(OutlawSent<C2S::sNetSend_MoveTargetTrace>(
                run, C2S::eNetSendPID::MoveTargetTrace, [](const auto& r) { return Target{r.TargetUserUid, r.WayPointIdx}; }),
            (std::vector<Target>{{kVictor, kChaseWaypoint}}));
  EXPECT_EQ(OutlawSent<C2S::sNetSend_MoveBaronLevelTrace>(
                run, C2S::eNetSendPID::MoveBaronLevelTrace, [](const auto& r) { return Target{r.TargetUerUid, r.WayPointIdx}; }),
            (std::vector<Target>{{kOutlaw, kChaseWaypoint}}));
  // Two equal jumps: the first brings the team to map 200, the second starts on that map and still
  // goes through the waypoint.
  EXPECT_EQ(OutlawSent<C2S::sNetSend_MovePortal>(run, C2S::eNetSendPID::MovePortal,
                                                 [](const auto& r) { return std::pair{r.Type, r.TypeIdx}; }),
            (std::vector<std::pair<eNetPortalType, int64_t>>{{eNetPortalType::WAYPOINT, kChaseWaypoint},
                                                              {eNetPortalType::WAYPOINT, kChaseWaypoint}}));
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.outcome.find("refused") != std::string::npos) ADD_FAILURE() << e.request << ": " << e.outcome;
}

// The outlaw news the game server tells on the field, and what the player
// sees of it: an outlaw in sight shows an outlaw's red name under the effect
// of the rank her buff names, one who is none
// stays white, and the player's own heroes, whose family waits to become one,
// the waiting magenta; the notice over the field names an outlaw come into
// the zone, another's rise and the family's own; the outlaw screen's history
// lists the told fight, and the family's state, level and season record
// follow the pushes.
TEST(e2e_field, TheOutlawNewsColourTheNamesAnnounceOutlawsOverTheFieldAndFollowTheFamilysOwnState) {
  constexpr int32_t kIlsePawn = 201, kOrenPawn = 202, kLeaderPawn = 1;
  // Empty until the plate and its name text exist, which lets the step wait for them instead of
  // reading a colour too early.
  const auto nameColour = [](int32_t pawn) -> std::optional<engine::Color> {
    auto* plates = UIManager::GetWindow<UISystem_Floating>();
    UIEntry_FloatingCharacterInfo* plate = plates ? plates->CharacterInfo(pawn) : nullptr;
    if (!plate || !plate->_txtMainName) return std::nullopt;
    return plate->_txtMainName->color();
  };
  // The notice over the field as it stands; a later one replaces it.
  const auto notice = []() -> std::string {
    auto* shown = vorn::e2e::ShownWindow<UISystem_Baron_LevelUp>();
    return shown ? LabelText(shown->_txtMessage.Get()) : std::string();
  };
  const auto chaseRows = [](UIPanel_BaronMain* panel) {
    return panel ? OutlawRows<UISlot_BaronTraceItem>(panel->_baronList.Get()) : std::vector<UISlot_BaronTraceItem*>{};
  };
  // Each notice as it came on screen, watched every frame.
  std::vector<std::string> said;
  // Notes a notice only when it differs from the last one noted. Shown A, A, nothing, A, B over
  // five frames gives A, B. The steps below rely on this when they take a changed `said.back()`
  // for a new notice.
  const auto watch = [&] {
    const std::string now = notice();
    if (!now.empty() && (said.empty() || said.back() != now)) said.push_back(now);
  };
  vorn::e2e::PopupSteps road;
  std::optional<engine::Color> ilse, oren, leader;
  std::string enterSaid, otherRiseSaid, ownRiseSaid;
  road.Then("the names over the field, once the arrival's news came", [&](double) {
    DataManager* dm = DataManager::inst();
    // The own state and the told fight show that the arrival's news has been taken in; before that
    // the names could still have their earlier colours.
    if (!vorn::client::FieldSettled() || !dm || dm->BaronData().CurBaronState() != eNetBaronStateType::WAIT ||
        dm->BaronData().Histories().Count() != 1)
      return false;
    ilse = nameColour(kIlsePawn);
    oren = nameColour(kOrenPawn);
    leader = nameColour(kLeaderPawn);
    // Waits only for the three colours to be there, not for the right ones. A wrong colour is then
    // reported as a value after the run and not as a step that ran out of time.
    return ilse && oren && leader;
  });
  // The effect of an outlaw's rank over Ilse's name, once it has loaded.
  std::string ilseRank;
  road.Then("the outlaw rank's effect over Ilse's name", [&](double) {
    auto* plates = UIManager::GetWindow<UISystem_Floating>();
    UIEntry_FloatingCharacterInfo* plate = plates ? plates->CharacterInfo(kIlsePawn) : nullptr;
    engine::GameObject* fx = plate ? plate->fxObject() : nullptr;
    // An effect object may exist before it is in place, so it also has to be active and hang under
    // the plate's effect anchor.
    if (!fx || !fx->activeInHierarchy() || fx->transform()->parent() != plate->_tfBaronFx.Get()) return false;
    ilseRank = fx->name();
    return true;
  });
  // Shared by three steps and meant to be called anew each frame: it returns the panel if it
  // shows, otherwise it taps towards it and returns null.
  const auto openTheScreen = [&](double now) -> UIPanel_BaronMain* {
    auto* panel = ShownOutlawWindow<UIPanel_BaronMain>();
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    if (!panel && hud && !road.Tapped(hud->MenuButton(OutlawMenu::BaronMain), now) && !hud->IsOpenDropMenu())
      road.Tapped(hud->MenuButton(OutlawMenu::DropMenuOpen), now);
    return panel;
  };
  std::vector<std::string> history;
  road.Then("the outlaw screen's history", [&](double now) {
    auto* panel = openTheScreen(now);
    if (!panel) return false;
    // The step can run over several frames, and without the clearing the names would pile up.
    history.clear();
    for (auto* row : OutlawRows<UISlot_BaronHistoryItem>(panel->_historyList.Get()))
      history.push_back(LabelText(row->_txtFamilyName.Get()));
    // Waiting for a first notice makes `said.back()` valid here and in the later steps, which call
    // it without checking.
    if (history.empty() || said.empty()) return false;
    enterSaid = said.back();
    return true;
  });
  road.Then("the first chase list and the notice it brought", [&](double now) {
    auto* panel = openTheScreen(now);
    if (!panel) return false;
    // The list and the notice may arrive in different frames, so both are required. `enterSaid` is
    // the mark against which a new notice is told from the old one.
    if (chaseRows(panel).size() == 1 && said.back() != enterSaid) {
      otherRiseSaid = said.back();
      return true;
    }
    road.Tapped(panel->_tglTaps[1].Get(), now);
    return false;
  });
  // Closing the screen makes the next step open it afresh, so that the chase list is asked for a
  // second time.
  road.Then("the outlaw screen closed", [&](double now) {
    auto* panel = ShownOutlawWindow<UIPanel_BaronMain>();
    if (!panel) return true;
    road.Tapped(panel->_btnHome.Get(), now);
    return false;
  });
  road.Then("the next chase list, and the family an outlaw at level 3", [&](double now) {
    auto* panel = openTheScreen(now);
    if (!panel) return false;
    const cBaronData& baron = DataManager::inst()->BaronData();
    // State, level and notice are awaited together, as they need not change in the same frame. The
    // notice has to differ from the other outlaw's rise.
    if (baron.CurBaronState() == eNetBaronStateType::BARON && baron.Level() == 3 && said.back() != otherRiseSaid) {
      ownRiseSaid = said.back();
      return true;
    }
    // Tapped only while no rows show; once the list is there the step just waits for the family's
    // rise.
    if (chaseRows(panel).empty()) road.Tapped(panel->_tglTaps[1].Get(), now);
    return false;
  });
  vorn::e2e::ScreenRoad outlaw{.scenario = "outlaw-news", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = outlaw.Play(road, [&](double now) {
    // The watch runs before the step, so a step already finds this frame's notice in `said`.
    watch();
    return road.Step(now);
  });
  // Has to come before the checks below, which dereference the three colours; they are set for
  // certain only once the first step is done.
  ASSERT_TRUE(outlaw.Done(run, road, road.Last())) << outlaw.Story(run, road) << ::testing::PrintToString(said);
  EXPECT_EQ(*ilse, engine::Color(1.0f, 0.0f, 0.0f, 1.0f)) << "an outlaw's name";
  EXPECT_EQ(*oren, engine::Color(1.0f, 1.0f, 1.0f, 1.0f)) << "a player who is none";
  EXPECT_EQ(*leader, engine::Color(1.0f, 0.0f, 1.0f, 1.0f)) << "the own family waits to become an outlaw";
  EXPECT_EQ(ilseRank, "FX_Baron_Rank_02") << "her rank's buff names the second rank's effect";
  EXPECT_EQ(history, std::vector<std::string>{"Ilse"});
  // The notices read as the content's UI_BARON_LOGIN and UI_BARON_LEVEL_UP.
  EXPECT_EQ(enterSaid, "The outlaw Vex (level 3) is here");
  EXPECT_EQ(otherRiseSaid, "The outlaw Vex reached level 4");
  EXPECT_EQ(ownRiseSaid, "The outlaw Harrow reached level 3");
  const cBaronData& baron = DataManager::inst()->BaronData();
  EXPECT_EQ(baron.MyData().Kill, 1u);
  EXPECT_EQ(baron.MyData().Point, 40u);
  ASSERT_EQ(baron.Histories().Count(), 1);
  EXPECT_TRUE(baron.Histories().ContainsKey(8000001)) << "the told fight with Ilse";
  const std::vector<std::string> game = vorn::e2e::RequestsTo(run, "game");
  // One request from each of the two openings of the tab.
  EXPECT_EQ(std::count(game.begin(), game.end(), "BaronLevelList"), 2) << ::testing::PrintToString(game);
}

// The ranking tab: the web server's rows as they came, each with its place,
// family, guild (none without a mark) and change of place; within a season
// of the outlaw season table the family's own place too, outside one
// neither the own row nor its request.
TEST(e2e_field, TheOutlawRankingTabShowsTheWebServersRowsAndTheOwnPlaceOnlyInASeason) {
  // The rows cover the ways a change of place can read: 999999 comes out as "New" with the arrow
  // up, 0 as no text and no arrow, -2 as "-2" with the arrow down. The second row has no guild at
  // all.
  const std::string rows =
      R"([{"Ranking": 1, "ChangeRanking": 999999, "SeasonInfo": {"FamilyName": "Vesk", "GuildName": "Ember",)"
      R"( "GuildMark": 3314669, "Kill": 12, "Dead": 1, "Point": 90}},)"
      R"( {"Ranking": 2, "ChangeRanking": 0, "SeasonInfo": {"FamilyName": "Harrow", "Kill": 7, "Point": 60}},)"
      R"( {"Ranking": 3, "ChangeRanking": -2, "SeasonInfo": {"FamilyName": "Corvin", "GuildName": "Moss",)"
      R"( "GuildMark": 3314669, "Kill": 5, "Dead": 4, "Point": 40}}])";
  // The blank at the end of the second entry belongs there: it stands before the change text,
  // which is empty for a change of 0.
  const std::vector<std::string> shownRows{"1 Vesk [Ember] New up", "2 Harrow [] ", "3 Corvin [Moss] -2 down"};
  for (const bool inSeason : {true, false}) {
    SCOPED_TRACE(inSeason ? "in a season" : "outside a season");
    std::vector<std::string> seen;
    // Starts as the opposite of what is expected, so a step that never read the screen can't pass
    // the check.
    bool ownShown = !inSeason;
    std::string ownPlace;
    vorn::e2e::PopupSteps road;
    road.FromMenu<UIPanel_BaronMain>(OutlawMenu::BaronMain, "the outlaw screen");
    road.Then("the ranking rows", [&](double now) {
      auto* panel = ShownOutlawWindow<UIPanel_BaronMain>();
      if (!panel) return false;
      const auto items = OutlawRows<UISlot_BaronRankItem>(panel->_rankList.Get());
      if (items.size() < shownRows.size()) {
        // The tab is tapped only until its list shows. After that the step waits for the reply,
        // which fits the single list request checked at the end.
        if (!Live(panel->_rankList.Get())) road.Tapped(panel->_tglTaps[2].Get(), now);
        return false;
      }
      seen.clear();
      for (auto* r : items) {
        const bool arrow = r->_imgChangeArrow && r->_imgChangeArrow->enabled();
        // Both directions share one image; a turned image is the arrow down, an unturned one the
        // arrow up.
        const bool down = arrow && r->_imgChangeArrow->transform()->localRotation() != engine::Quaternion::identity();
        seen.push_back(LabelText(r->_txtRank.Get()) + " " + LabelText(r->_txtFamilyName.Get()) + " [" +
                       (Live(r->_txtGuildName.Get()) ? LabelText(r->_txtGuildName.Get()) : "") + "] " +
                       LabelText(r->_txtChange.Get()) + (arrow ? (down ? " down" : " up") : ""));
      }
      ownShown = Live(panel->_objMyRankInfo.Get());
      ownPlace = ownShown ? LabelText(panel->_txtMyRank.Get()) : "";
      // In a season the own place has its own request and may come later than the rows, so the
      // step goes on until it reads "2". Outside one the rows are enough.
      return !inSeason || ownPlace == "2";
    });
    // Both runs have a `MyBaronRanking` answer ready and differ only in the season patch. A
    // missing own row outside the season is thus the client's choice and not the lack of a reply.
    vorn::e2e::ScreenRoad outlaw{
        .scenario = inSeason ? "outlaw-ranking-season" : "outlaw-ranking",
        .json = std::string(R"({"base": "outlaw", )") + (inSeason ? R"("patch": "baron-season", )" : "") +
                R"("servers": {"web": {"BaronRankingList": [{"reply": {"List": )" + rows +
                R"(}}], "MyBaronRanking": [{"reply": {"Rank": 2, "Point": 60}}]}}})",
        .content = VORN_CLIENT_CONTENT,
        .virtualLimit = 300};
    const vorn::e2e::RoadRun run = outlaw.Play(road, [&](double now) { return road.Step(now); });
    ASSERT_TRUE(outlaw.Done(run, road, road.Last())) << outlaw.Story(run, road);
    EXPECT_EQ(seen, shownRows);
    EXPECT_EQ(ownShown, inSeason);
    const auto web = vorn::e2e::RequestsTo(run, "web");
    EXPECT_EQ(std::count(web.begin(), web.end(), "MyBaronRanking"), inSeason ? 1 : 0) << ::testing::PrintToString(web);
    EXPECT_EQ(std::count(web.begin(), web.end(), "BaronRankingList"), 1);
  }
}

// A ranking list that is empty, or a reply that does not read, leaves the
// tab with its notice in place of rows.
TEST(e2e_field, TheOutlawRankingTabWithoutRowsShowsItsNotice) {
  // The corrupted case carries the same empty list, so only the fault sets the two apart.
  const std::pair<const char*, const char*> cases[] = {
      {"empty", R"({"reply": {"List": []}})"},
      {"corrupted", R"({"fault": "Corrupted", "reply": {"List": []}})"},
  };
  for (const auto& [name, answer] : cases) {
    SCOPED_TRACE(name);
    // Starts true so that the check below fails unless the step really looked at the list.
    bool rowsShown = true;
    vorn::e2e::PopupSteps road;
    road.FromMenu<UIPanel_BaronMain>(OutlawMenu::BaronMain, "the outlaw screen");
    road.Then("the ranking tab's notice", [&](double now) {
      auto* panel = ShownOutlawWindow<UIPanel_BaronMain>();
      if (!panel) return false;
      if (!Live(panel->_rankList.Get())) {
        road.Tapped(panel->_tglTaps[2].Get(), now);
        return false;
      }
      // Read only once the list itself is live, so no rows here means an empty list and not a
      // hidden one.
      rowsShown = !OutlawRows<UISlot_BaronRankItem>(panel->_rankList.Get()).empty();
      return Live(panel->_txtRankListNotice.Get());
    });
    vorn::e2e::ScreenRoad outlaw{
        .scenario = std::string("outlaw-ranking-") + name,
        .json = std::string(R"({"base": "outlaw", "servers": {"web": {"BaronRankingList": [)") + answer + "]}}}",
        .content = VORN_CLIENT_CONTENT,
        .virtualLimit = 300};
    const vorn::e2e::RoadRun run = outlaw.Play(road, [&](double now) { return road.Step(now); });
    ASSERT_TRUE(outlaw.Done(run, road, road.Last())) << outlaw.Story(run, road);
    EXPECT_FALSE(rowsShown);
    const auto web = vorn::e2e::RequestsTo(run, "web");
    // One request in both cases: an unreadable reply doesn't make the client ask again during the
    // road.
    EXPECT_EQ(std::count(web.begin(), web.end(), "BaronRankingList"), 1);
  }
}

}  // namespace
