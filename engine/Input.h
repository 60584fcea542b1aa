#pragma once
// Keys, headless: a key "goes down" in the frame after it is pressed and
// stays down for that one frame only. Tests and the application's window
// press keys through PressKey; the game polls GetKeyDown once per frame.
#include <cstdint>

namespace engine {

enum class KeyCode : int32_t { None = 0, Escape = 27 };

class Input {
 public:
  // True during the one frame in which the key went down.
  static bool GetKeyDown(KeyCode key);
  // The key goes down at the start of the next frame.
  static void PressKey(KeyCode key);
};

}  // namespace engine
