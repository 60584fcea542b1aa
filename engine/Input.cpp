#include "engine/Input.h"

#include <bitset>

#include "engine/Engine.h"

namespace engine {

namespace {

constexpr size_t kKeys = 128;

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
          k->pressed.reset();
        },
        true);
    Engine::AddResetHook([k] { *k = Keys{}; });
    return k;
  }();
  return *keys;
}

size_t Slot(KeyCode key) { return static_cast<size_t>(key) % kKeys; }

}  // namespace

bool Input::GetKeyDown(KeyCode key) { return key != KeyCode::None && K().down.test(Slot(key)); }

void Input::PressKey(KeyCode key) {
  if (key != KeyCode::None) K().pressed.set(Slot(key));
}

}  // namespace engine
