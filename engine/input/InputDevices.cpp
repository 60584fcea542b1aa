/*
 * Keeps the current state of the keyboard, mouse, touches and left stick, and passes each change
 * on to the enabled actions whose bindings name the changed control. Device events wait in a queue
 * until the update pump runs; the update zeroes the last deltas, applies the events one by one
 * with the listeners evaluated after each, then runs the requested initial checks and the
 * held-button checks. Attaching an action enters it in one listener list per control, and
 * detaching takes it out of them. All functions share one state object, and callbacks may attach
 * or detach actions while its lists are in use.
 */
#include "engine/input/InputDevices.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "runtime/Format.h"
#include "engine/input/InputInternal.h"

namespace engine::input {

namespace {

// State of one touch slot, addressed by the event's index. The position outlives the release,
// while the delta sums the movement of one update and is zeroed at the start of the next.
struct TouchState {
  bool press = false;
  bool indirect = false;
  Vector2 position;
  Vector2 delta;
};

struct System {
  std::bitset<kKeyCodeCount> keys;
  Vector2 mousePosition;
  Vector2 mouseDelta;
  Vector2 scroll;
  std::array<bool, 3> mouseButtons{};
  std::array<TouchState, control::kTouchCount> touches{};
  Vector2 leftStick;

  std::vector<DeviceEvent> queue;    // filled between updates
  // Swapped with the queue before events are applied, so an event queued from a callback waits for
  // the next update and cannot disturb the running loop.
  std::vector<DeviceEvent> applying; // the update's own copy
  int droppedThisFrame = 0;
  int64_t droppedTotal = 0;

  // Enabled actions by control, each list in dispatch order.
  std::array<std::vector<InputAction*>, control::kCount> listeners;
  // Raw pointers, as in the other action lists: Detach must run before an action dies.
  std::vector<InputAction*> checks;  // initial-state checks due
  std::vector<InputAction*> holds;   // running holds
  std::vector<InputAction*> scratch;
  std::vector<InputAction*> scratchHolds;
  // Not cleared by a reset, so the pump is registered only once.
  bool pumped = false;

  System() {
    queue.reserve(InputDevices::kMaxEventsPerFrame);
    applying.reserve(InputDevices::kMaxEventsPerFrame);
    scratch.reserve(64);
  }
  // Clears device state and pending events only; listeners, checks and holds stay, so enabled
  // actions remain attached.
  void ResetDevices() {
    keys.reset();
    mousePosition = mouseDelta = scroll = leftStick = Vector2();
    mouseButtons = {};
    touches = {};
    queue.clear();
    droppedThisFrame = 0;
  }
};

// Built on first use and never freed, so code that runs during static destruction can still reach
// it.
System& S() {
  static System* system = [] {
    auto* s = new System();
    Engine::AddResetHook([s] {
      s->ResetDevices();
      s->droppedTotal = 0;
      ResetScriptedEvents();
    });
    return s;
  }();
  return *system;
}


// Appends the actions that hear `id` to the scratch list.
void Collect(System& s, ControlId id) {
  // An action may be added more than once, for example when a pointer move collects both position
  // and delta; EvaluateCollected drops the repeats.
  for (InputAction* a : s.listeners[id]) s.scratch.push_back(a);
}

void EvaluateCollected(System& s, double now) {
  auto& list = s.scratch;
  if (list.size() > 1) {
    // Sorting gives the dispatch order across controls and also brings repeats together, which
    // std::unique needs.
    std::sort(list.begin(), list.end(), [](const InputAction* a, const InputAction* b) {
      return ActionDispatch::Order(*a) < ActionDispatch::Order(*b);
    });
    list.erase(std::unique(list.begin(), list.end()), list.end());
  }
  // A callback may enable, disable or destroy actions: a detached one is
  // blanked here and skipped.
  for (size_t i = 0; i < list.size(); ++i) {
    InputAction* a = list[i];
    // An earlier handler in this same pass may have disabled the action, so its state is tested
    // just before the call.
    if (a && a->enabled()) ActionDispatch::Evaluate(*a, now);
  }
  list.clear();
}

// Changes the state and collects the listeners but evaluates nothing, so handlers run only once
// the event is fully applied. Events with an index or key out of range are dropped.
void Apply(System& s, const DeviceEvent& e) {
  const int i = e.index;
  switch (e.type) {
    case DeviceEvent::Type::KeyDown:
    case DeviceEvent::Type::KeyUp: {
      const auto code = static_cast<int32_t>(e.key);
      if (code <= 0 || code >= kKeyCodeCount) return;
      s.keys.set(static_cast<size_t>(code), e.type == DeviceEvent::Type::KeyDown);
      Collect(s, control::Key(e.key));
      // The combined ctrl control has its own listener list and reads as pressed while either key
      // is down: releasing left with right still held leaves it at 1.
      if (e.key == KeyCode::LeftControl || e.key == KeyCode::RightControl) Collect(s, control::kAnyCtrl);
      return;
    }
    case DeviceEvent::Type::PointerMove:
      // The delta is taken before the position is overwritten, and adds up over the update: moves
      // from x 10 to 14 to 20 give 4 + 6 = 10.
      s.mouseDelta += e.value - s.mousePosition;
      s.mousePosition = e.value;
      Collect(s, control::kMousePosition);
      Collect(s, control::kMouseDelta);
      return;
    case DeviceEvent::Type::MouseDown:
    case DeviceEvent::Type::MouseUp:
      if (i < 0 || i > 2) return;
      s.mouseButtons[static_cast<size_t>(i)] = e.type == DeviceEvent::Type::MouseDown;
      Collect(s, static_cast<ControlId>(control::kMouseLeft + i));
      return;
    case DeviceEvent::Type::Scroll:
      s.scroll += e.value;
      Collect(s, control::kMouseScroll);
      return;
    case DeviceEvent::Type::TouchBegin:
    case DeviceEvent::Type::TouchMove:
    case DeviceEvent::Type::TouchEnd: {
      if (i < 0 || i >= control::kTouchCount) return;
      TouchState& t = s.touches[static_cast<size_t>(i)];
      // A new touch adds no delta, because the stored position belongs to the slot's previous
      // touch.
      if (e.type == DeviceEvent::Type::TouchBegin) {
        t.press = true;
        t.indirect = e.indirect;
      } else {
        // The end event's movement counts too, and the delta stays readable after the release
        // until the next update clears it.
        t.delta += e.value - t.position;
        Collect(s, control::TouchDelta(i));
        if (e.type == DeviceEvent::Type::TouchEnd) t.press = false;
      }
      t.position = e.value;
      Collect(s, control::TouchPress(i));
      Collect(s, control::TouchPosition(i));
      Collect(s, control::TouchIndirect(i));
      if (e.type == DeviceEvent::Type::TouchEnd) t.indirect = false;
      return;
    }
    case DeviceEvent::Type::Stick:
      s.leftStick = e.value;
      Collect(s, control::kLeftStick);
      return;
  }
}

// Collects listeners only for deltas that were not zero, so actions see the return to zero and
// idle devices cause no evaluations. The caller must evaluate the collected list afterwards.
void ClearDeltas(System& s) {
  auto clear = [&s](Vector2& v, ControlId id) {
    if (v.x == 0.0f && v.y == 0.0f) return;
    v = Vector2();
    Collect(s, id);
  };
  clear(s.mouseDelta, control::kMouseDelta);
  clear(s.scroll, control::kMouseScroll);
  for (int i = 0; i < control::kTouchCount; ++i) clear(s.touches[static_cast<size_t>(i)].delta, control::TouchDelta(i));
}

void Remove(std::vector<InputAction*>& list, InputAction* a) {
  list.erase(std::remove(list.begin(), list.end(), a), list.end());
}

// The list must already be sorted by Order for the binary search: with orders 1, 4 and 9, a 5 goes
// before the 9. An action with two bindings on one control is entered once.
void InsertOrdered(std::vector<InputAction*>& list, InputAction* a) {
  if (std::find(list.begin(), list.end(), a) != list.end()) return;
  auto at = std::upper_bound(list.begin(), list.end(), a, [](const InputAction* x, const InputAction* y) {
    return ActionDispatch::Order(*x) < ActionDispatch::Order(*y);
  });
  list.insert(at, a);
}

// May yield the same control twice, which both callers tolerate. Masked plans are visited as well,
// so a mask changed while the action is attached does not alter which lists Detach cleans.
template <class F>
void ForEachControl(const InputAction& action, F&& f) {
  for (const ActionBindingPlan& p : ActionDispatch::Plans(action))
    for (ControlId id : {p.main, p.up, p.down, p.left, p.right, p.modifier})
      if (id != control::kNone) f(id);
}

}  // namespace

// --- controls ---------------------------------------------------------------

DeviceKind InputControl::device() const {
  // The range tests rely on the id order: keys, combined ctrl, mouse, touches, left stick.
  if (id == control::kNone) return DeviceKind::None;
  if (id <= control::kAnyCtrl) return DeviceKind::Keyboard;
  if (id < control::kTouchBase) return DeviceKind::Mouse;
  if (id < control::kLeftStick) return DeviceKind::Touchscreen;
  return id == control::kLeftStick ? DeviceKind::Gamepad : DeviceKind::None;
}

bool InputControl::isButton() const {
  if (id == control::kNone) return false;
  if (id <= control::kAnyCtrl) return true;
  if (id >= control::kMouseLeft && id <= control::kMouseMiddle) return true;
  if (id >= control::kTouchBase && id < control::kLeftStick) {
    // Each touch owns four consecutive ids, in the order of kTouchParts. Offset 7 is touch 1, part
    // 3, so a button; parts 1 and 2 are vectors.
    const int part = (id - control::kTouchBase) % 4;
    return part == 0 || part == 3;
  }
  return false;
}

KeyCode InputControl::keyCode() const {
  // No single key code stands for either ctrl key, so the left one represents both.
  if (id == control::kAnyCtrl) return KeyCode::LeftControl;
  if (id != control::kNone && id < control::kAnyCtrl) return static_cast<KeyCode>(id);
  return KeyCode::None;
}

namespace {

struct KeyName {
  const char* name;
  KeyCode key;
};
// Keys whose path name is not a single letter, a digit or an f-number. The table is read in both
// directions, so one entry serves parsing and printing.
constexpr KeyName kKeyNames[] = {
    {"tab", KeyCode::Tab}, {"escape", KeyCode::Escape}, {"space", KeyCode::Space}, {"comma", KeyCode::Comma},
    {"minus", KeyCode::Minus}, {"period", KeyCode::Period}, {"slash", KeyCode::Slash},
    {"semicolon", KeyCode::Semicolon}, {"equals", KeyCode::Equals}, {"leftBracket", KeyCode::LeftBracket},
    {"rightBracket", KeyCode::RightBracket}, {"backquote", KeyCode::BackQuote},
    {"leftShift", KeyCode::LeftShift}, {"rightShift", KeyCode::RightShift},
    {"leftCtrl", KeyCode::LeftControl}, {"rightCtrl", KeyCode::RightControl},
};

// Counts on digits, letters and function keys having consecutive codes: F5 lies 4 above F1, and 4
// + 1 gives "f5". A key without a name yields an empty string.
std::string KeyPathName(KeyCode key) {
  const auto code = static_cast<int32_t>(key);
  if (code >= static_cast<int32_t>(KeyCode::Alpha0) && code <= static_cast<int32_t>(KeyCode::Alpha9))
    return std::string(1, static_cast<char>('0' + code - static_cast<int32_t>(KeyCode::Alpha0)));
  if (code >= static_cast<int32_t>(KeyCode::A) && code <= static_cast<int32_t>(KeyCode::Z))
    return std::string(1, static_cast<char>('a' + code - static_cast<int32_t>(KeyCode::A)));
  if (code >= static_cast<int32_t>(KeyCode::F1) && code <= static_cast<int32_t>(KeyCode::F12))
    return "f" + std::to_string(code - static_cast<int32_t>(KeyCode::F1) + 1);
  for (const KeyName& k : kKeyNames)
    if (k.key == key) return k.name;
  return {};
}

// The order is the id layout within a touch; the readers' remainder tests depend on it.
constexpr const char* kTouchParts[] = {"press", "position", "delta", "indirectTouch"};

}  // namespace

std::string InputControl::path() const {
  switch (device()) {
    case DeviceKind::Keyboard:
      return "<Keyboard>/" + (id == control::kAnyCtrl ? std::string("ctrl") : KeyPathName(keyCode()));
    case DeviceKind::Mouse: {
      // Indexed by distance from the mouse position id. ControlFromPath holds the same list, and
      // the two must change together.
      static constexpr const char* kMouse[] = {"position", "delta", "scroll", "leftButton", "rightButton",
                                               "middleButton"};
      return std::string("<Mouse>/") + kMouse[id - control::kMousePosition];
    }
    case DeviceKind::Touchscreen: {
      // Offset 9 gives 9 / 4 = 2 and 9 % 4 = 1, so "<Touchscreen>/touch2/position".
      const int n = id - control::kTouchBase;
      return "<Touchscreen>/touch" + std::to_string(n / 4) + "/" + kTouchParts[n % 4];
    }
    case DeviceKind::Gamepad:
      return "<Gamepad>/leftStick";
    case DeviceKind::None:
      break;
  }
  return {};
}

// The reverse of InputControl::path. Matching is case-sensitive, and an unknown path gives kNone.
ControlId ControlFromPath(std::string_view path) {
  // Strips the prefix only when it matches, so a failed attempt leaves the path whole for the next
  // device.
  auto take = [&path](std::string_view prefix) {
    if (!path.starts_with(prefix)) return false;
    path.remove_prefix(prefix.size());
    return true;
  };
  if (take("<Keyboard>/")) {
    if (path == "ctrl") return control::kAnyCtrl;
    // Tested before the function keys, so a lone "f" means the letter key.
    if (path.size() == 1) {
      const char c = path[0];
      if (c >= '0' && c <= '9') return control::Key(static_cast<KeyCode>(static_cast<int32_t>(KeyCode::Alpha0) + c - '0'));
      if (c >= 'a' && c <= 'z') return control::Key(static_cast<KeyCode>(static_cast<int32_t>(KeyCode::A) + c - 'a'));
      return control::kNone;
    }
    if (path.size() <= 3 && path[0] == 'f') {
      int n = 0;
      for (char c : path.substr(1)) {
        if (c < '0' || c > '9') return control::kNone;
        n = n * 10 + (c - '0');
      }
      if (n >= 1 && n <= 12) return control::Key(static_cast<KeyCode>(static_cast<int32_t>(KeyCode::F1) + n - 1));
      return control::kNone;
    }
    for (const KeyName& k : kKeyNames)
      if (path == k.name) return control::Key(k.key);
    return control::kNone;
  }
  if (take("<Mouse>/")) {
    static constexpr const char* kMouse[] = {"position", "delta", "scroll", "leftButton", "rightButton",
                                             "middleButton"};
    for (int i = 0; i < 6; ++i)
      if (path == kMouse[i]) return static_cast<ControlId>(control::kMousePosition + i);
    return control::kNone;
  }
  if (take("<Touchscreen>/touch")) {
    // Expects one digit, a slash and a part name. "2/delta" becomes base + 4 * 2 + 2, offset 10.
    if (path.size() < 3 || path[1] != '/' || path[0] < '0' || path[0] >= '0' + control::kTouchCount)
      return control::kNone;
    const int touch = path[0] - '0';
    path.remove_prefix(2);
    for (int part = 0; part < 4; ++part)
      if (path == kTouchParts[part]) return static_cast<ControlId>(control::kTouchBase + 4 * touch + part);
    return control::kNone;
  }
  if (path == "<Gamepad>/leftStick") return control::kLeftStick;
  return control::kNone;
}

// --- devices ----------------------------------------------------------------

bool InputDevices::QueueEvent(const DeviceEvent& event) {
  System& s = S();
  EnsurePumped();
  if (s.queue.size() >= static_cast<size_t>(kMaxEventsPerFrame)) {
    // Only the first drop between two updates logs, so a flood gives one warning while the total
    // still counts each lost event.
    if (s.droppedThisFrame++ == 0)
      Log::Warning(runtime::Format("Input: more than {0} device events in one frame; the rest are dropped", {kMaxEventsPerFrame}));
    ++s.droppedTotal;
    return false;
  }
  s.queue.push_back(event);
  return true;
}

bool InputDevices::IsKeyPressed(KeyCode key) {
  const auto code = static_cast<int32_t>(key);
  // The range test comes first because bitset::test throws on a position outside the set. Queued
  // events do not show here until the update applies them.
  return code > 0 && code < kKeyCodeCount && S().keys.test(static_cast<size_t>(code));
}

float InputDevices::ReadButton(ControlId id) {
  const System& s = S();
  if (id == control::kNone || id >= control::kCount) return 0.0f;
  if (id < control::kAnyCtrl) return s.keys.test(id) ? 1.0f : 0.0f;
  if (id == control::kAnyCtrl)
    return s.keys.test(static_cast<size_t>(KeyCode::LeftControl)) || s.keys.test(static_cast<size_t>(KeyCode::RightControl))
               ? 1.0f
               : 0.0f;
  if (id >= control::kMouseLeft && id <= control::kMouseMiddle)
    return s.mouseButtons[static_cast<size_t>(id - control::kMouseLeft)] ? 1.0f : 0.0f;
  if (id >= control::kTouchBase && id < control::kLeftStick) {
    const int n = id - control::kTouchBase;
    const TouchState& t = s.touches[static_cast<size_t>(n / 4)];
    if (n % 4 == 0) return t.press ? 1.0f : 0.0f;
    // An indirect touch reads as 1 only while it is also pressed.
    if (n % 4 == 3) return t.press && t.indirect ? 1.0f : 0.0f;
  }
  // Vector controls read as their length, so a stick at (0.6, 0.8) gives 1. ReadVector falls back
  // to this function in turn, so a new control id must be handled directly in one of the two, or
  // the calls never end.
  return ReadVector(id).magnitude();
}

Vector2 InputDevices::ReadVector(ControlId id) {
  const System& s = S();
  switch (id) {
    case control::kMousePosition: return s.mousePosition;
    case control::kMouseDelta: return s.mouseDelta;
    case control::kMouseScroll: return s.scroll;
    case control::kLeftStick: return s.leftStick;
    default: break;
  }
  if (id >= control::kTouchBase && id < control::kLeftStick) {
    const int n = id - control::kTouchBase;
    const TouchState& t = s.touches[static_cast<size_t>(n / 4)];
    if (n % 4 == 1) return t.position;
    if (n % 4 == 2) return t.delta;
  }
  // Buttons come back as (1, 0) or (0, 0).
  return Vector2(ReadButton(id), 0.0f);
}

int InputDevices::touchCount() {
  int n = 0;
  for (const TouchState& t : S().touches) n += t.press ? 1 : 0;
  return n;
}

// Counts pressed touches, not slots: with slots 1 and 3 down, index 1 returns slot 3. The result
// carries the slot number, which stays the same when a lower touch ends; an index out of range
// gives a default Touch.
Touch InputDevices::GetTouch(int i) {
  int seen = 0;
  const auto& touches = S().touches;
  for (size_t k = 0; k < touches.size(); ++k) {
    if (!touches[k].press) continue;
    if (seen++ == i) return Touch{static_cast<int>(k), touches[k].position, touches[k].delta};
  }
  return {};
}

int64_t InputDevices::droppedEvents() { return S().droppedTotal; }

// Called both on queueing an event and on attaching an action, so whichever happens first starts
// the updates.
void InputDevices::EnsurePumped() {
  System& s = S();
  if (s.pumped) return;
  s.pumped = true;
  Engine::AddFramePump(FramePhase::EarlyUpdate, [] { InputDevices::Update(); }, true);
}

void InputDevices::Update() {
  System& s = S();
  // Read once, so every evaluation in this update shares the same time.
  const double now = Time::realtimeSinceStartupAsDouble();
  // Runs ahead of the swap, so anything it queues is applied in this update.
  FeedScriptedEvents(now);
  s.droppedThisFrame = 0;
  ClearDeltas(s);
  // Listeners must see the old deltas return to zero before new movement is applied.
  EvaluateCollected(s, now);
  s.applying.swap(s.queue);
  for (const DeviceEvent& e : s.applying) {
    Apply(s, e);
    // Evaluating after each event keeps short presses: a key down and up queued in one frame is
    // seen as 1, then 0.
    EvaluateCollected(s, now);
  }
  s.applying.clear();
  if (!s.checks.empty()) {
    // The scratch list is empty here, so the swap also empties the checks; a check requested by a
    // callback waits for the next update.
    s.scratch.swap(s.checks);
    EvaluateCollected(s, now);
  }
  if (!s.holds.empty()) {
    // A hold check may run handlers that change the holds list, so the loop walks a copy and skips
    // entries no longer in the original. A removed pointer is only compared, not followed.
    s.scratchHolds.assign(s.holds.begin(), s.holds.end());
    for (InputAction* a : s.scratchHolds)
      if (std::find(s.holds.begin(), s.holds.end(), a) != s.holds.end()) ActionDispatch::CheckHold(*a, now);
    s.scratchHolds.clear();
    std::erase_if(s.holds, [](const InputAction* a) { return !ActionDispatch::HoldRunning(*a); });
  }
}

// --- dispatch ---------------------------------------------------------------

void ActionDispatch::Attach(InputAction& action) {
  System& s = S();
  InputDevices::EnsurePumped();
  ForEachControl(action, [&s, &action](ControlId id) { InsertOrdered(s.listeners[id], &action); });
}

void ActionDispatch::Detach(InputAction& action) {
  // Needs the same plan controls that Attach saw; otherwise a stale pointer would stay in a
  // listener list.
  System& s = S();
  ForEachControl(action, [&s, &action](ControlId id) { Remove(s.listeners[id], &action); });
  Remove(s.checks, &action);
  Remove(s.holds, &action);
  // Blanked, not erased, because EvaluateCollected may be walking this list by index: if the first
  // of three actions erased itself, the second would move into its place and be skipped.
  std::replace(s.scratch.begin(), s.scratch.end(), &action, static_cast<InputAction*>(nullptr));
}

void ActionDispatch::RequestCheck(InputAction& action) {
  System& s = S();
  // Appending is enough, as the checks are sorted into dispatch order when evaluated.
  if (std::find(s.checks.begin(), s.checks.end(), &action) == s.checks.end()) s.checks.push_back(&action);
}

void ActionDispatch::WatchHold(InputAction& action) {
  System& s = S();
  // Holds are checked in the order they were added. An entry leaves through Detach, or at the end
  // of an update once its hold no longer runs.
  if (std::find(s.holds.begin(), s.holds.end(), &action) == s.holds.end()) s.holds.push_back(&action);
}

}  // namespace engine::input
