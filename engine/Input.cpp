/*
 * Presses are double-buffered: PressKey collects them in one bit set, and an EarlyUpdate pump
 * moves that set to the one GetKeyDown tests. GetAxis uses neither set and asks InputDevices what
 * is held. The pump and the reset hook are registered the first time K() runs.
 */
#include "engine/Input.h"

#include <bitset>

#include "engine/Engine.h"
#include "engine/input/InputDevices.h"

namespace engine {

namespace {

constexpr size_t kKeys = static_cast<size_t>(kKeyCodeCount);

struct Keys {
  std::bitset<kKeys> pressed;  // waiting for the next frame
  std::bitset<kKeys> down;     // went down in this frame
};

Keys& K() {
  static Keys* keys = [] {
    auto* k = new Keys();
    Engine::AddFramePump(
        FramePhase::EarlyUpdate,
        [k] {
          k->down = k->pressed;
          // Without this reset a key would go down again in each later frame. Two presses before
          // the same frame merge into one.
          k->pressed.reset();
        },
        true);
    Engine::AddResetHook([k] { *k = Keys{}; });
    return k;
  }();
  return *keys;
}

size_t Slot(KeyCode key) {
  // A negative code wraps to a huge unsigned value, so the single comparison below rejects it too.
  const auto code = static_cast<size_t>(static_cast<uint32_t>(key));
  return code < kKeys ? code : 0;  // slot 0 is None's: never set
}

}  // namespace

bool Input::GetKeyDown(KeyCode key) { return Slot(key) != 0 && K().down.test(Slot(key)); }

float Input::GetAxis(std::string_view axisName) {
  using input::InputDevices;
  auto held = [](KeyCode a, KeyCode b) { return InputDevices::IsKeyPressed(a) || InputDevices::IsKeyPressed(b); };
  auto axis = [&](KeyCode lowA, KeyCode lowB, KeyCode highA, KeyCode highB) {
    return (held(highA, highB) ? 1.0f : 0.0f) - (held(lowA, lowB) ? 1.0f : 0.0f);
  };
  if (axisName == "Horizontal") return axis(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
  if (axisName == "Vertical") return axis(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W);
  return 0.0f;
}

void Input::PressKey(KeyCode key) {
  if (Slot(key) != 0) K().pressed.set(Slot(key));
}

}  // namespace engine
