#pragma once
// Scripted input: device events with a time on the engine's real-time clock,
// handed to the input update once their time has come. Tests and the
// headless player script touches, keys, the pointer and the stick with it:
//
//   InputScript().TouchBegin(0, {100, 200}).Wait(0.1).TouchMove(0, {140, 200})
//                .Wait(0.1).TouchEnd(0, {140, 200});
//
// Each script starts at the current time; Wait moves its own cursor. An
// event goes to the first input update whose time is past its own, so a
// script of Wait(frame) steps gives one step a frame. Events due in the same
// update go out in the order they were scripted.
#include <cstddef>

#include "engine/input/InputDevices.h"

namespace engine::input {

class InputScript {
 public:
  // Most events waiting for their time; further ones are dropped with a log line.
  static constexpr size_t kMaxPending = 65536;

  InputScript();
  InputScript& Wait(double seconds);
  InputScript& KeyDown(KeyCode key);
  InputScript& KeyUp(KeyCode key);
  // Down and up again `hold` seconds later.
  InputScript& Key(KeyCode key, double hold = 0.0);
  InputScript& PointerMove(const Vector2& position);
  InputScript& MouseDown(int button);  // 0 left, 1 right, 2 middle
  InputScript& MouseUp(int button);
  InputScript& Scroll(const Vector2& delta);
  InputScript& TouchBegin(int touch, const Vector2& position, bool indirect = false);
  InputScript& TouchMove(int touch, const Vector2& position);
  InputScript& TouchEnd(int touch, const Vector2& position);
  InputScript& Stick(const Vector2& value);
  InputScript& Event(const DeviceEvent& event);

  // Events still waiting (tests).
  static size_t pending();
  static void Clear();

 private:
  double _at;
};

}  // namespace engine::input
