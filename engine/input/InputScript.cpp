/*
 * Keeps scripted device events in one time-sorted queue until the input update collects them. Each
 * script stamps its events with its own time cursor, but the queue is shared, so the timelines of
 * several scripts interleave. FeedScriptedEvents moves the due events from the front into the
 * device queue. Waiting events don't depend on the script object, so a temporary can schedule a
 * whole gesture.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <deque>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/input/InputInternal.h"

namespace engine::input {

namespace {

struct Timed {
  double at;
  uint64_t seq;
  DeviceEvent event;
};

struct Pending {
  std::deque<Timed> events;  // sorted by (at, seq)
  uint64_t seq = 0;
};

Pending& P() {
  static Pending pending;
  return pending;
}

}  // namespace

void FeedScriptedEvents(double now) {
  Pending& p = P();
  // Strictly earlier: an event stamped exactly `now` waits for a later update. The sort order lets
  // the loop stop at the first event not yet due.
  while (!p.events.empty() && p.events.front().at < now) {
    InputDevices::QueueEvent(p.events.front().event);
    p.events.pop_front();
  }
}

// Empties the queue for every script; existing scripts keep their cursors and `seq` runs on.
void ResetScriptedEvents() { P().events.clear(); }

InputScript::InputScript() : _at(Time::realtimeSinceStartupAsDouble()) { InputDevices::EnsurePumped(); }

InputScript& InputScript::Wait(double seconds) {
  // Zero, negative and NaN waits leave the cursor alone, so it never moves back here.
  if (seconds > 0.0) _at += seconds;
  return *this;
}

InputScript& InputScript::Event(const DeviceEvent& event) {
  Pending& p = P();
  if (p.events.size() >= kMaxPending) {
    Log::Warning("InputScript: too many events waiting; this one is dropped");
    return *this;
  }
  // The newest `seq` is the highest, so equal times keep call order: events scripted at 2.0, 1.0,
  // 2.0 are stored as 1.0, first 2.0, second 2.0.
  Timed t{_at, ++p.seq, event};
  auto it = std::upper_bound(p.events.begin(), p.events.end(), t, [](const Timed& a, const Timed& b) {
    return a.at < b.at || (a.at == b.at && a.seq < b.seq);
  });
  p.events.insert(it, t);
  return *this;
}

InputScript& InputScript::KeyDown(KeyCode key) { return Event({DeviceEvent::Type::KeyDown, 0, false, key, {}}); }
InputScript& InputScript::KeyUp(KeyCode key) { return Event({DeviceEvent::Type::KeyUp, 0, false, key, {}}); }
InputScript& InputScript::Key(KeyCode key, double hold) {
  KeyDown(key);
  const double at = _at;
  Wait(hold);
  KeyUp(key);
  // The cursor returns to the press, so keys can overlap: Key(a, 1.0).Wait(0.5).Key(b) presses b
  // while a is still down.
  _at = at;
  return *this;
}
InputScript& InputScript::PointerMove(const Vector2& position) {
  return Event({DeviceEvent::Type::PointerMove, 0, false, KeyCode::None, position});
}
InputScript& InputScript::MouseDown(int button) {
  return Event({DeviceEvent::Type::MouseDown, static_cast<int8_t>(button), false, KeyCode::None, {}});
}
InputScript& InputScript::MouseUp(int button) {
  return Event({DeviceEvent::Type::MouseUp, static_cast<int8_t>(button), false, KeyCode::None, {}});
}
InputScript& InputScript::Scroll(const Vector2& delta) {
  return Event({DeviceEvent::Type::Scroll, 0, false, KeyCode::None, delta});
}
InputScript& InputScript::TouchBegin(int touch, const Vector2& position, bool indirect) {
  return Event({DeviceEvent::Type::TouchBegin, static_cast<int8_t>(touch), indirect, KeyCode::None, position});
}
InputScript& InputScript::TouchMove(int touch, const Vector2& position) {
  return Event({DeviceEvent::Type::TouchMove, static_cast<int8_t>(touch), false, KeyCode::None, position});
}
InputScript& InputScript::TouchEnd(int touch, const Vector2& position) {
  return Event({DeviceEvent::Type::TouchEnd, static_cast<int8_t>(touch), false, KeyCode::None, position});
}
InputScript& InputScript::Stick(const Vector2& value) {
  return Event({DeviceEvent::Type::Stick, 0, false, KeyCode::None, value});
}

size_t InputScript::pending() { return P().events.size(); }
void InputScript::Clear() { P().events.clear(); }

}  // namespace engine::input
