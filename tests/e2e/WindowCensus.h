#pragma once
// The census of the booted client's windows: the registry of window classes
// its boot leaves (class, factory, template and how often it was registered),
// the names its screens open windows by, and a walk over the field that opens
// each class in turn, lets it run, presses the back key and checks that it
// went as it came. Shared by the end-to-end census and its benchmark.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Any.h"
#include "tests/e2e/TapCensus.h"

namespace engine {
struct TypeInfo;
class LogCapture;
}  // namespace engine

namespace vorn::e2e {

// One window class as the booted client knows it.
struct WindowRow {
  std::string name;
  const engine::TypeInfo* type = nullptr;
  bool factory = false;
  int templates = 0;  // registrations of its template since the boot's reset
};

// Every registered class that is a window and can be made (a factory or a
// template), by name. Read in the booted client.
std::vector<WindowRow> BootedWindowRegistry();

// The window class names the client's own sources under `sourceDir` spell
// out ("UIPanel_…", "UIPopup_…", "UISystem_…", "UITutorial_…"): the names its
// screens, menus and tables open windows by. Sorted, once each.
std::vector<std::string> WindowNamesInSources(const std::filesystem::path& sourceDir);

// What is wrong with the registry: a class without its template or factory,
// a template registered twice, a name two classes claim, a name the sources
// open that no row answers. `notBuilt` names those the client knowingly
// lacks (name -> why); a listed name that is registered after all, or that
// no source names any more, is a fault too (the list only shrinks).
std::vector<std::string> RegistryFaults(const std::vector<WindowRow>& rows,
                                        const std::vector<std::string>& openedByName,
                                        const std::vector<std::string>& clashes,
                                        const std::map<std::string, std::string>& notBuilt);

// The arguments a class opens on in the census, as its usual opener gives
// them, from the booted client's tables; none for the classes that open bare.
engine::AnyArgs CensusArguments(const std::string& name);

// Registered windows the census leaves shut, and why: the screens of other
// scenes and the one it stands on.
const std::map<std::string, std::string>& WindowsLeftShut();

// Registered windows the walk also leaves shut, as what each leaves behind
// falls on the visits after it: a tutorial step whose time-out logs seconds
// after its visit, or a refusal whose window outlasts the visit. The list only
// shrinks.
const std::map<std::string, std::string>& WindowsNeverAnswered();

// Registered windows the walk visits with the family in a guild (its own
// share, on a scenario whose family enters the world in one), and why.
const std::map<std::string, std::string>& WindowsInAGuild();

// The screen a window opens over, as its real opener has it on top (a
// screen's own tutorial waits for that screen); empty for the others.
std::string CensusHost(const std::string& name);

// Readies the screen a window opens over as a player does before the window's
// opener shows (the guild lobby's craft tab pressed, its slots answered); true
// once ready, at once for the others.
bool PrepareCensusHost(const std::string& name);

// Presses what a visit's close handed over, as a player taps it: the unlock
// notice that follows the family's level-up. True when it pressed something.
bool PressWhatTheCloseHandedOver(const std::string& name);

// What the frame walks now, by kind (pumps, the behaviours each frame hook
// reaches, routines, the timers armed since `timersSince` (an arming mark of
// the main-thread scheduler), animation steps), what a closed window's own
// tree walks apart ("... in closed windows"): a closed window and its pooled
// children must leave the rest as they found it.
std::map<std::string, size_t> FrameWalkByKind(uint64_t timersSince = 0);

// What one window's visit saw.
struct WindowVisit {
  std::string name;
  bool shown = false;                           // on screen within its frames
  bool backListed = false;                      // it took a place in the back list
  bool closedByBack = false;                    // the back key took it off the screen
  bool gone = false;                            // off the screen once closed
  bool heldByField = false;                     // on screen with the field before the walk: a layer it keeps
  std::vector<std::string> errors;              // error, assert and exception lines logged during the visit
  int repliesLeft = 0;                          // requests still unanswered once its wait ended
  int windowsBefore = 0, windowsAfter = 0;      // windows on screen
  int uiObjectsBefore = 0, uiObjectsAfter = 0;  // active UI objects outside the field's own windows
  double openSeconds = 0;                       // open request to the end of its first frame on screen (engine time)
  uint64_t openAllocations = 0;
  double idleFrameSeconds = 0;  // mean engine tick with it on screen, after it settled
  double fieldFrameSeconds = 0;  // mean engine tick of the quiet field just before its open
  std::map<std::string, size_t> walkBefore, walkAfter;  // what the frame walks before its open and once it closed
  bool tapsLooked = false;  // on screen when its frames ran out, and its taps looked at then
  TapLook taps;
  std::string note;
};

// Walks the windows over the booted field: each visit waits for the client
// to be quiet, opens the class (with its arguments), steps `frames` frames,
// presses the back key where the class took a back place (otherwise closes
// it as its owner would), steps `frames` more, then waits (bounded) for the
// requests it sent. Drive it from a road script's frame hook, and its tick
// hooks from the script's tick hooks.
class WindowWalk {
 public:
  struct Options {
    int frames = 30;
    double settleLimit = 10;                // virtual seconds a visit waits for quiet before it opens anyway
    double repliesLimit = 20;               // virtual seconds for its requests' replies or time-outs
    int baselineFrames = 60;                // idle field frames timed before the first visit, after as many settle
    std::function<uint64_t()> allocations;  // the main thread's count, when counted
    std::function<std::string(const std::string&)> hostOf = &CensusHost;
    std::function<bool(const std::string&)> prepareHost = &PrepareCensusHost;
    std::function<bool(const std::string&)> pressHandedOver = &PressWhatTheCloseHandedOver;
  };
  using ArgsOf = std::function<engine::AnyArgs(const std::string& name)>;
  WindowWalk(std::vector<std::string> names, ArgsOf argsOf, Options options);
  ~WindowWalk();

  // One frame; true once every window was visited.
  bool Frame(double now);
  void BeforeTick();
  void AfterTick();

  const std::vector<WindowVisit>& visits() const { return visits_; }
  double baselineFrameSeconds() const { return baselineFrameSeconds_; }

 private:
  enum class Phase { Baseline, Settle, Host, Open, Shown, Closing, Replies, Done };
  void Begin(double now);
  void OpenVisited(double now);
  void Finish();
  int ShownWindows() const;
  int ActiveUiObjects() const;

  std::vector<std::string> names_;
  ArgsOf argsOf_;
  Options options_;
  std::vector<WindowVisit> visits_;
  size_t next_ = 0;
  Phase phase_ = Phase::Baseline;
  double phaseAt_ = 0;
  int frame_ = 0;
  const engine::TypeInfo* type_ = nullptr;
  const engine::TypeInfo* host_ = nullptr;  // the screen the visit opened first, closed after it
  uint64_t timersMark_ = 0;  // the scheduler's arming mark at the visit's open
  bool goneJudged_ = false;
  bool hostClosing_ = false;
  std::vector<const void*> fieldWindows_;  // the windows on screen before the walk: their contents churn
  std::unique_ptr<engine::LogCapture> capture_;
  // Tick timing.
  double tickStart_ = 0, lastTick_ = 0;
  int fieldUiObjects_ = 0;  // active UI objects outside the field's windows before the walk
  int repliesBefore_ = 0;   // requests out when the visit opened
  int repliesCarried_ = 0;  // requests earlier visits left unanswered (each reported on its own visit)
  double openClock_ = -1;  // engine time since the open request, while it is not yet shown
  uint64_t openAllocationsAt_ = 0;
  double idleSum_ = 0;
  int idleTicks_ = 0;
  double baselineSum_ = 0;
  int baselineTicks_ = 0;
  double baselineFrameSeconds_ = 0;
  bool timingIdle_ = false;
  // The quiet field's ticks before each open: what the windows loaded so far cost every frame is
  // the field's, not the next window's.
  bool timingField_ = false;
  double fieldSum_ = 0;
  int fieldTicks_ = 0;
};

}  // namespace vorn::e2e
