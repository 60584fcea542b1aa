// The window census: the client booted as its entry boots it and played to
// the field of an existing family, then every window class its boot
// registers opened in turn by its name, left to run, closed by the back key
// (or as its owner closes it where it takes no back place), and checked to
// leave the client as it found it: nothing logged as an error, no request
// left unanswered, the window and what it made off the screen, as many
// windows on screen as before.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <utility>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "apps/vorn-client/ClientBoot.h"
#include "apps/vorn-client/Player.h"
#include "apps/vorn-client/PressPhases.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/Transform.h"
#include "engine/AssetCatalogue.h"
#include "engine/FrameWalk.h"
#include "engine/RegistrationCensus.h"
#include "tests/e2e/RoadPlay.h"
#include "framework/UIWindow.h"
#include "tests/e2e/WindowCensus.h"
#include "ui/framework/UITemplates.h"
#include "ui/framework/UIManager.h"

namespace {

namespace fs = std::filesystem;
using vorn::e2e::WindowRow;
using vorn::e2e::WindowVisit;

// Names the screens open that this client has no window for: the request
// queues, logs and fails as a missing template does. Each waits for its
// window; the list only shrinks.
const std::map<std::string, std::string> kNotBuilt = {
    // Not windows: a cell template and the animators the popups play.
    {"UIPopup_PetReward_Card", "the pet reward popup's card template"},
    {"UIPopup_QuestAccess_Notice", "an animator of the quest message popup"},
    {"UIPopup_QuestMessage_Page", "an animator of the quest message popup"},
};

// Windows the walk does not pass yet (an error logged, a request unanswered,
// something left on screen), each with what it lacks; the list only shrinks.
const std::map<std::string, std::string> kStillLogging = {
    {"UIPanel_ZoneMap", "the road's content holds no pictures of the map the census stands on: its opening logs so"},
};

// What a closed window may leave the frame to walk outside its own closed tree (which is the window's while
// it stays loaded), by window and kind: how much more at most, and why. The list only shrinks.
struct LeftRunning {
  size_t most;
  std::string why;
};
const std::string kTogglePoll =
    "its toggle set (ZiredToggle) polls its toggles every frame, since a state set without notice must recolour "
    "too: the poll lives as long as the closed window stays loaded";
const std::map<std::pair<std::string, std::string>, LeftRunning> kLeftRunning = {
    {{"UIPanel_AuctionMain", "timers"}, {1, kTogglePoll}},
    {{"UIPanel_CharacterManage_New", "timers"}, {1, kTogglePoll}},
    {{"UIPanel_DressRoom", "timers"}, {1, kTogglePoll}},
    {{"UIPanel_QuestMain", "timers"}, {1, kTogglePoll}},
    {{"UIPopup_PVPReward", "timers"}, {1, kTogglePoll}},
    {{"UIPopup_GuildBattleReward", "timers"}, {1, kTogglePoll}},
    {{"UIPopup_GuildBattleMap", "timers"}, {2,
         "the map's second and tenth-of-a-second clocks (the battle's time, the members' marks), held until the "
         "window is destroyed"}},
    {{"UIPanel_LoadingMain", "timers"}, {1,
         "its visit loads the field again, whose own timers are armed anew as the old ones go"}},
    {{"UITutorial_Quest_18_Promotion", "timers"}, {1,
         "opened over the hero screen, whose toggle set polls every frame while that closed screen stays "
         "loaded"}},
    {{"UIPanel_OptionMain", "timers"}, {9,
         "its nine toggle sets (ZiredToggle) each poll their toggles every frame while the closed window stays "
         "loaded"}},
    {{"UIPanel_GuildBattleLobby", "timers"}, {1,
         "the five seconds in which its open does not ask for the battle info again: the timer ends by itself"}},
    {{"UIPanel_PvPLobby", "timers"}, {2,
         "the lobby's and its season entry's one-second clocks (tickets, season time), held until the window "
         "is destroyed"}},
    {{"UIPanel_SavingMode", "timers"}, {4,
         "the clocks of its device status (time, battery, signal) and its idle watch, held until the window is "
         "destroyed"}},
    {{"UIPopup_DiePenaltyRestore", "timers"}, {1,
         "its first read of the free restores arms the penalty model's daily reset, which is the model's, not "
         "the window's"}},
    {{"UIPopup_RefineReward", "routines"}, {1,
         "the back key leaves it on screen and the routine of its showing is still running when it is closed "
         "as its owner would"}},
};

// Parts of a window a finger cannot tap by design, with the reason; the
// list only shrinks.
const fs::path kTapsUntakenList = fs::path(VORN_SOURCE_DIR) / "tests/e2e/taps_untaken.txt";
// The list only shrinks: lower this as parts come off it.
constexpr size_t kTapsUntakenCeiling = 5;
// Buttons a tap reaches whose click nothing hears, each with its reason; the
// list only shrinks.
const fs::path kTapsUnheardList = fs::path(VORN_SOURCE_DIR) / "tests/e2e/taps_unheard.txt";
constexpr size_t kTapsUnheardCeiling = 14;

// Each kind the frame walks more after the visit than before it, beyond what the list allows.
std::vector<std::string> WalkGrowth(const WindowVisit& v) {
  static const std::string kClosedTrees = " in closed windows";
  std::vector<std::string> out;
  for (const auto& [kind, after] : v.walkAfter) {
    if (kind.size() > kClosedTrees.size() && kind.ends_with(kClosedTrees)) continue;
    const auto before = v.walkBefore.find(kind);
    const size_t was = before == v.walkBefore.end() ? 0 : before->second;
    const auto allowed = kLeftRunning.find({v.name, kind});
    if (after > was + (allowed == kLeftRunning.end() ? 0 : allowed->second.most))
      out.push_back("the frame walks more " + kind + " after its close, " + std::to_string(was) + " -> " +
                    std::to_string(after));
  }
  return out;
}

std::string Describe(const WindowVisit& v) {
  std::string out = v.name + ":";
  if (!v.shown) out += " never shown;";
  if (v.shown && !v.gone) out += " still on screen after its close;";
  if (!v.errors.empty())
    out += " logged \"" + v.errors.front() + "\"" +
           (v.errors.size() > 1 ? " and " + std::to_string(v.errors.size() - 1) + " more" : "") + ";";
  if (v.repliesLeft) out += " " + std::to_string(v.repliesLeft) + " requests left unanswered;";
  if (v.windowsAfter != v.windowsBefore)
    out += " windows on screen " + std::to_string(v.windowsBefore) + " -> " + std::to_string(v.windowsAfter) + ";";
  if (v.uiObjectsAfter != v.uiObjectsBefore)
    out += " UI objects " + std::to_string(v.uiObjectsBefore) + " -> " + std::to_string(v.uiObjectsAfter) + ";";
  for (const std::string& grown : WalkGrowth(v)) out += " " + grown + ";";
  if (!v.note.empty()) out += " (" + v.note + ")";
  return out;
}

bool Clean(const WindowVisit& v) {
  return v.shown && v.gone && v.errors.empty() && v.repliesLeft == 0 && v.windowsAfter == v.windowsBefore &&
         v.uiObjectsAfter == v.uiObjectsBefore && WalkGrowth(v).empty();
}

// Walks the registered windows whose names fall in [from, to), printing each visit as it ends; `inAGuild`
// walks those of a family's guild, on the census's scenario whose family enters the world in one.
void WalkWindows(const std::string& from, const std::string& to, bool inAGuild = false) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-window-census-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  std::vector<WindowRow> rows;
  std::unique_ptr<vorn::e2e::WindowWalk> walk;
  std::vector<std::string> names;
  size_t printed = 0;
  std::vector<std::string> unclean;
  // What the taps on each window shown found.
  const vorn::e2e::TapsListed tapsListed = vorn::e2e::ReadTapsUntakenList(kTapsUntakenList);
  const vorn::e2e::TapsListed unheardListed = vorn::e2e::ReadTapsUntakenList(kTapsUnheardList);
  std::vector<std::string> tapFaults;
  std::set<std::string> tapsLooked;
  size_t tapParts = 0, tapUnbound = 0, tapInside = 0, tapGuided = 0;
  // The animators the frame walks as the walk starts and ends: the windows it opened stay loaded, hidden.
  size_t walkedFirst = 0, walkedLast = 0;
  // A visit is listed from its open on: it is reported once the next one began, or the walk ended.
  auto report = [&](bool ended) {
    for (; walk && printed + (ended ? 0 : 1) < walk->visits().size(); ++printed) {
      const WindowVisit& v = walk->visits()[printed];
      std::cout << "  " << Describe(v) << std::endl;
      const bool listed = kStillLogging.count(v.name) > 0;
      if (!listed && !Clean(v)) unclean.push_back(Describe(v));
      if (listed && Clean(v)) unclean.push_back(v.name + ": passes now, take it off the list of those still logging");
      if (v.tapsLooked) {
        tapsLooked.insert(v.name);
        tapParts += v.taps.parts;
        tapUnbound += v.taps.unbound.size();
        tapInside += v.taps.takenInside;
        tapGuided += v.taps.underAGuide;
        for (const auto& [part, why] : v.taps.misses) std::cout << "    no tap reaches " << part << ": " << why << std::endl;
        for (const std::string& part : v.taps.unbound) std::cout << "    nothing listens to " << part << std::endl;
        for (std::string& fault : vorn::e2e::TapFaults(v.name, v.taps, tapsListed)) tapFaults.push_back(std::move(fault));
        for (std::string& fault : vorn::e2e::UnheardFaults(v.name, v.taps, unheardListed))
          tapFaults.push_back(std::move(fault));
      }
    }
  };
  vorn::e2e::Script script;
  script.then = [&](double now) {
    if (!walk) {
      rows = vorn::e2e::BootedWindowRegistry();
      // Each a class with its factory and template: the registry's check names the others.
      for (const WindowRow& row : rows)
        if (row.name >= from && (to.empty() || row.name < to) && !vorn::e2e::WindowsLeftShut().count(row.name) &&
            !vorn::e2e::WindowsNeverAnswered().count(row.name) &&
            vorn::e2e::WindowsInAGuild().count(row.name) == (inAGuild ? 1u : 0u) && row.factory && row.templates > 0)
          names.push_back(row.name);
      walk =
          std::make_unique<vorn::e2e::WindowWalk>(names, &vorn::e2e::CensusArguments, vorn::e2e::WindowWalk::Options{});
      walkedFirst = engine::FrameWalkNow().animators;
    }
    const bool done = walk->Frame(now);
    if (done) walkedLast = engine::FrameWalkNow().animators;
    report(done);
    return done;
  };
  script.beforeTick = [&] {
    if (walk) walk->BeforeTick();
  };
  script.afterTick = [&] {
    if (walk) walk->AfterTick();
  };
  script.realSeconds = 540;
  const vorn::e2e::RoadRun run =
      vorn::e2e::PlayRoad(vorn::test::Scenario::Named(inAGuild ? "window-census-guild" : "window-census"),
                          {true, nullptr}, dir, VORN_CLIENT_CONTENT, 5000, 0, script);
  fs::remove_all(dir);
  report(true);
  std::cout << "window census: " << (walk ? walk->visits().size() : 0) << " windows opened of " << names.size()
            << " from " << (from.empty() ? "the first" : from) << " to " << (to.empty() ? "the last" : to) << ", "
            << rows.size() << " registered; animators walked " << walkedFirst << " -> " << walkedLast << std::endl;
  if (walk && !walk->visits().empty()) {
    std::cout << "  the closed windows' own trees walk at the end:";
    for (const auto& [kind, count] : walk->visits().back().walkAfter)
      if (kind.ends_with(" in closed windows")) std::cout << " " << count << " " << kind.substr(0, kind.find(" in "));
    std::cout << std::endl;
  }
  ASSERT_TRUE(run.finished && run.failure.empty()) << run.failure;
  ASSERT_TRUE(walk);
  EXPECT_FALSE(names.empty()) << "a share of the walk without windows";
  EXPECT_EQ(walk->visits().size(), names.size()) << "every window of the share was visited";
  for (const auto& [name, why] : kStillLogging)
    if (name >= from && (to.empty() || name < to) && vorn::e2e::WindowsInAGuild().count(name) == (inAGuild ? 1u : 0u) &&
        std::find(names.begin(), names.end(), name) == names.end())
      unclean.push_back(name + ": not a window of the walk, take it off the list of those still logging");
  EXPECT_EQ(unclean, std::vector<std::string>{});
  std::cout << "tap census: " << tapsLooked.size() << " windows looked at on screen, " << tapParts
            << " parts that take a tap (" << tapInside << " through an inner control of theirs, " << tapGuided
            << " under a guide), " << tapUnbound << " buttons a tap reaches whose click nothing hears" << std::endl;
  for (const auto& [where, why] : tapsListed)
    if (std::find(names.begin(), names.end(), where.first) != names.end() && !tapsLooked.count(where.first))
      tapFaults.push_back(where.first + " " + where.second + ": listed as taking no tap, yet the walk never saw it on screen");
  for (const auto& [where, why] : unheardListed)
    if (std::find(names.begin(), names.end(), where.first) != names.end() && !tapsLooked.count(where.first))
      tapFaults.push_back(where.first + " " + where.second + ": listed as heard by nothing, yet the walk never saw it on screen");
  EXPECT_EQ(tapFaults, std::vector<std::string>{}) << "parts of the windows no finger reaches";
  EXPECT_LE(tapsListed.size(), kTapsUntakenCeiling) << "a part went onto the list of those no tap reaches: place it";
  EXPECT_LE(unheardListed.size(), kTapsUnheardCeiling) << "a button went onto the list of those nothing hears: bind it";
}

// The walk in shares by name, each its own ctest entry, that together cover every name: a single run over
// every window takes longer than a ctest entry may under the sanitizers.
TEST(window_census, WindowsUpToPanelNOpenRunCloseAndLeaveTheClientAsItWas) { WalkWindows("", "UIPanel_N"); }
TEST(window_census, WindowsFromPanelNToPopupCOpenRunCloseAndLeaveTheClientAsItWas) {
  WalkWindows("UIPanel_N", "UIPopup_C");
}
TEST(window_census, WindowsFromPopupCToPopupFOpenRunCloseAndLeaveTheClientAsItWas) {
  WalkWindows("UIPopup_C", "UIPopup_F");
}
TEST(window_census, WindowsFromPopupFToPopupPOpenRunCloseAndLeaveTheClientAsItWas) {
  WalkWindows("UIPopup_F", "UIPopup_P");
}
TEST(window_census, WindowsFromPopupPToSystemOpenRunCloseAndLeaveTheClientAsItWas) {
  WalkWindows("UIPopup_P", "UISystem_");
}
TEST(window_census, SystemAndTutorialWindowsOpenRunCloseAndLeaveTheClientAsItWas) { WalkWindows("UISystem_", ""); }
TEST(window_census, TheWindowsOfAFamilysGuildOpenRunCloseAndLeaveTheClientAsItWas) { WalkWindows("", "", true); }

// The tap census's own check, on a popup the boot's template builds: with its
// answers placed apart each takes its tap; one piled back under another is
// named with what covers it, and the list's entries hold only while their
// part is covered.
TEST(window_census, APartPiledUnderAnotherFailsTheTapCensusAndAListedPartATapReachesToo) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-tap-census-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  const std::string key = "UIPopup_Decomposition";
  vorn::e2e::TapLook placed, piled;
  bool built = false;
  vorn::e2e::Script script;
  int frame = 0;
  engine::GameObject* window = nullptr;
  script.then = [&](double) {
    ++frame;
    if (!window) {
      if (!vorn::client::FieldSettled()) return false;
      const engine::TypeInfo* type = VORN::UIManager::ResolveWindowType(key, Arvelin::UIWindow::StaticType());
      Arvelin::UIWindow* shown = type ? VORN::UIManager::GetWindow(type) : nullptr;
      if (!shown || !shown->IsShow()) {
        if (frame % 60 == 1) VORN::UIManager::OpenWindow(type, vorn::e2e::CensusArguments(key));
        return frame > 600;
      }
      window = shown->gameObject();
      built = true;
      frame = 0;
      return false;
    }
    if (frame == 30) {
      placed = vorn::e2e::LookAtTaps(*window);
      // The cancel button back on the decompose button's place, drawn under it.
      engine::Transform* cancel = window->transform()->Find("_btnCancel");
      engine::Transform* decompose = window->transform()->Find("_btnDecomposition");
      if (!cancel || !decompose) return true;
      cancel->gameObject()->GetComponent<engine::RectTransform>()->SetAnchoredPosition(
          decompose->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition());
      cancel->SetAsFirstSibling();
      // The close button left with nothing to hear its click.
      if (engine::Transform* close = window->transform()->Find("_btnClose"))
        if (auto* button = close->gameObject()->GetComponent<engine::Button>()) {
          button->onClick().RemoveAllListeners();
          button->onClick().RemoveAllPersistentListeners();
        }
      return false;
    }
    if (frame < 32) return false;
    piled = vorn::e2e::LookAtTaps(*window);
    return true;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("window-census"), {true, nullptr},
                                                     dir, VORN_CLIENT_CONTENT, 5000, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.finished) << run.failure;
  ASSERT_TRUE(built);
  EXPECT_GE(placed.parts, 3u) << "its close, cancel and decompose buttons";
  EXPECT_EQ(placed.misses, (std::map<std::string, std::string>{}));
  EXPECT_EQ(placed.unbound, std::vector<std::string>{}) << "each of its buttons is heard";
  ASSERT_EQ(piled.misses.size(), 1u);
  EXPECT_EQ(piled.misses.begin()->first, "_btnCancel");
  EXPECT_NE(piled.misses.begin()->second.find("_btnDecomposition takes the press"), std::string::npos)
      << piled.misses.begin()->second;
  EXPECT_EQ(vorn::e2e::TapFaults(key, piled, {}).size(), 1u);
  EXPECT_EQ(vorn::e2e::TapFaults(key, piled, {{{key, "_btnCancel"}, "piled"}}), std::vector<std::string>{});
  EXPECT_EQ(vorn::e2e::TapFaults(key, piled, {{{key, "_btnCancel"}, "piled"}, {{key, "_btnClose"}, "said to be"}}),
            std::vector<std::string>{key + " _btnClose: listed as taking no tap, yet a tap reaches it (or it is gone): "
                                           "take it off the list"});
  // A button nothing hears fails unless listed with its reason; a listed one heard again fails too.
  EXPECT_EQ(piled.unbound, std::vector<std::string>{"_btnClose"});
  EXPECT_EQ(vorn::e2e::UnheardFaults(key, piled, {}),
            std::vector<std::string>{key + " _btnClose: a tap reaches it and nothing hears its click"});
  EXPECT_EQ(vorn::e2e::UnheardFaults(key, piled, {{{key, "_btnClose"}, "no behaviour"}}), std::vector<std::string>{});
  EXPECT_EQ(vorn::e2e::UnheardFaults(key, placed, {{{key, "_btnClose"}, "no behaviour"}}).size(), 1u);
}

// A popup whose template is registered and whose class is not.
class CensusTemplateOnlyPopup final : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(CensusTemplateOnlyPopup, Arvelin::UIPopup)
};

// The census's own check over the registry the boot leaves, and over copies
// with one row taken out or registered twice.
TEST(window_census, ARegistryMissingAClassTheScreensOpenOrHoldingOneTwiceFailsTheCensus) {
  engine::Engine::Reset();
  vorn::client::Player player({});
  vorn::client::Boot(&player, [](const std::string&) {});
  const std::vector<WindowRow> rows = vorn::e2e::BootedWindowRegistry();
  const std::vector<std::string> clashes = engine::registration::TypeNameClashes();
  // A window template whose class the type registry does not hold counts all the same.
  VORN::RegisterWindowTemplate<CensusTemplateOnlyPopup>();
  const std::vector<WindowRow> withTemplateOnly = vorn::e2e::BootedWindowRegistry();
  vorn::client::Shutdown();
  std::cout << "window census: " << rows.size() << " windows registered" << std::endl;
  EXPECT_EQ(withTemplateOnly.size(), rows.size() + 1);
  EXPECT_TRUE(std::any_of(withTemplateOnly.begin(), withTemplateOnly.end(), [](const WindowRow& r) {
    return r.name == "CensusTemplateOnlyPopup" && r.templates == 1 && !r.factory;
  })) << "a template the census does not count";
  const std::vector<std::string> opened = vorn::e2e::WindowNamesInSources(VORN_SOURCE_DIR);
  ASSERT_FALSE(rows.empty());
  // The check is judged by what each change adds to the faults of the registry as the boot leaves it
  // (the census itself fails on those).
  const std::vector<std::string> base = vorn::e2e::RegistryFaults(rows, opened, clashes, kNotBuilt);
  EXPECT_EQ(base, std::vector<std::string>{}) << "the registry the boot leaves";
#if !VORN_DEVELOPER_BUILD
  // A shipped build neither opens the developers' windows (the scan above) nor registers them.
  for (const std::string dev : {"UIPanel_DebugMode", "UIPopup_CustomDebugUI"})
    EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [&dev](const WindowRow& r) { return r.name == dev; })) << dev;
#endif
  auto added = [&base](const std::vector<std::string>& faults) {
    std::set<std::string> out(faults.begin(), faults.end());
    for (const std::string& fault : base) out.erase(fault);
    return out;
  };
  auto faultless = [&base](const WindowRow& r) {
    return std::none_of(base.begin(), base.end(), [&r](const std::string& f) { return f.rfind(r.name + ":", 0) == 0; });
  };

  // A class a screen opens by name, left out of the boot.
  const auto dropped = std::find_if(rows.begin(), rows.end(), [&](const WindowRow& r) {
    return faultless(r) && std::find(opened.begin(), opened.end(), r.name) != opened.end();
  });
  ASSERT_NE(dropped, rows.end());
  std::vector<WindowRow> without = rows;
  without.erase(without.begin() + (dropped - rows.begin()));
  EXPECT_EQ(added(vorn::e2e::RegistryFaults(without, opened, clashes, kNotBuilt)),
            std::set<std::string>{dropped->name + ": opened by name, the boot leaves it out"});

  struct Case {
    const char* what;
    int templates;
    bool factory;
    bool clash;
    std::string fault;
  };
  const size_t at = static_cast<size_t>(dropped - rows.begin());
  const std::string name = dropped->name;
  const Case cases[] = {
      {"its template registered twice", 2, true, false, name + ": template registered 2 times"},
      {"its template left out", 0, true, false, name + ": no template, the boot leaves it out"},
      {"no class to make", 1, false, false, name + ": a template without a class to make"},
      {"a second class of its name", 1, true, true, name + ": two classes claim the name"},
  };
  for (const Case& c : cases) {
    std::vector<WindowRow> copy = rows;
    copy[at].templates = c.templates;
    copy[at].factory = c.factory;
    std::vector<std::string> copyClashes = clashes;
    if (c.clash) copyClashes.push_back(name);
    EXPECT_EQ(added(vorn::e2e::RegistryFaults(copy, opened, copyClashes, kNotBuilt)), std::set<std::string>{c.fault})
        << c.what;
  }

  // The list of those not built only shrinks.
  std::map<std::string, std::string> stale = kNotBuilt;
  stale[name] = "built after all";
  stale["UIPopup_NoSourceNamesThis"] = "gone from the sources";
  EXPECT_EQ(added(vorn::e2e::RegistryFaults(rows, opened, clashes, stale)),
            (std::set<std::string>{
                "UIPopup_NoSourceNamesThis: no source names it any more, take it off the list",
                name + ": registered now, take it off the list of those not built",
            }));
}

}  // namespace
