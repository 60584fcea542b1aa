#pragma once
// The devices behind the input actions, headless: a keyboard, a mouse, a
// touch screen with two touches and a gamepad's left stick. Their state
// changes only in the input update at the start of each frame, which first
// clears the per-frame deltas (mouse and touch movement, scroll) and then
// applies the device events queued since the last update, one by one, each
// followed by the action callbacks it causes.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Input.h"
#include "engine/math/Vector2.h"

namespace engine::input {

enum class DeviceKind : uint8_t { None, Keyboard, Mouse, Touchscreen, Gamepad };

// Dense numbering of every control an action can bind: the keys by code,
// then the synthetic "either control key", the mouse, two touches and the
// stick.
using ControlId = uint16_t;
namespace control {
inline constexpr ControlId kAnyCtrl = static_cast<ControlId>(kKeyCodeCount);
inline constexpr ControlId kMousePosition = kAnyCtrl + 1;
inline constexpr ControlId kMouseDelta = kAnyCtrl + 2;
inline constexpr ControlId kMouseScroll = kAnyCtrl + 3;
inline constexpr ControlId kMouseLeft = kAnyCtrl + 4;
inline constexpr ControlId kMouseRight = kAnyCtrl + 5;
inline constexpr ControlId kMouseMiddle = kAnyCtrl + 6;
// Touch i's controls: kTouchBase + 4 * i + {press, position, delta, indirect}.
inline constexpr ControlId kTouchBase = kAnyCtrl + 7;
inline constexpr int kTouchCount = 2;
inline constexpr ControlId kLeftStick = kTouchBase + 4 * kTouchCount;
inline constexpr ControlId kCount = kLeftStick + 1;
inline constexpr ControlId kNone = 0;  // KeyCode::None's slot: never bound
constexpr ControlId Key(KeyCode key) { return static_cast<ControlId>(key); }
constexpr ControlId TouchPress(int i) { return static_cast<ControlId>(kTouchBase + 4 * i); }
constexpr ControlId TouchPosition(int i) { return static_cast<ControlId>(kTouchBase + 4 * i + 1); }
constexpr ControlId TouchDelta(int i) { return static_cast<ControlId>(kTouchBase + 4 * i + 2); }
constexpr ControlId TouchIndirect(int i) { return static_cast<ControlId>(kTouchBase + 4 * i + 3); }
}  // namespace control

// One control as a callback sees it.
struct InputControl {
  ControlId id = control::kNone;

  DeviceKind device() const;
  // Buttons read 0 or 1; the others are 2D vectors.
  bool isButton() const;
  // The key of a keyboard control (LeftControl for "either control key"),
  // None for every other device.
  KeyCode keyCode() const;
  // The control path as documents write it ("<Keyboard>/f1").
  std::string path() const;
  bool operator==(const InputControl&) const = default;
};

// The control a document's path names; kNone for a path no device has.
ControlId ControlFromPath(std::string_view path);

// One queued device event. Touch and pointer events carry a screen position,
// scroll and stick events their vector.
struct DeviceEvent {
  enum class Type : uint8_t {
    KeyDown,
    KeyUp,
    PointerMove,    // the mouse moves to `value`; its delta accumulates
    MouseDown,      // `index` 0 left, 1 right, 2 middle
    MouseUp,
    Scroll,         // adds `value` to this frame's scroll
    TouchBegin,     // touch `index` presses at `value` (`indirect`: a touch not on the screen)
    TouchMove,      // moves to `value`; its delta accumulates
    TouchEnd,       // lifts at `value`
    Stick,          // the left stick's deflection becomes `value`
  };
  Type type = Type::KeyDown;
  int8_t index = 0;
  bool indirect = false;
  KeyCode key = KeyCode::None;
  Vector2 value;
};

// A touch as the engine's plain touch query reports it.
struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
};

class InputDevices {
 public:
  // The most events one update applies: later ones wait in no queue, they
  // are dropped (one log line a frame says how many).
  static constexpr int kMaxEventsPerFrame = 1024;

  // Queues an event for the next input update. False when it was dropped.
  static bool QueueEvent(const DeviceEvent& event);

  // Current state, as of the last input update.
  static bool IsKeyPressed(KeyCode key);
  static float ReadButton(ControlId id);
  static Vector2 ReadVector(ControlId id);

  // The plain touch query: touches on the screen, in index order.
  static int touchCount();
  static Touch GetTouch(int i);

  // Events dropped since start (tests).
  static int64_t droppedEvents();
  // Runs the input update now; the frame loop runs it at EarlyUpdate.
  static void Update();
  // Makes sure the input update is pumped (done on first use of the system).
  static void EnsurePumped();
};

}  // namespace engine::input
