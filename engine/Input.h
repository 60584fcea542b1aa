#pragma once
// Keys, headless: a key "goes down" in the frame after it is pressed and
// stays down for that one frame only. Tests and the application's window
// press keys through PressKey; the game polls GetKeyDown once per frame.
#include <cstdint>
#include <string_view>

namespace engine {

// The keys the game reads or binds, numbered as printable characters where
// they have one (letters as their lower-case code).
enum class KeyCode : int32_t {
  None = 0,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Comma = 44,
  Minus = 45,
  Period = 46,
  Slash = 47,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Semicolon = 59,
  Equals = 61,
  LeftBracket = 91,
  RightBracket = 93,
  BackQuote = 96,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadMinus = 269,
  KeypadEnter = 271,
  UpArrow = 273,
  DownArrow = 274,
  RightArrow = 275,
  LeftArrow = 276,
  F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  RightShift = 303,
  LeftShift = 304,
  RightControl = 305,
  LeftControl = 306,
};
// One past the highest key code.
inline constexpr int32_t kKeyCodeCount = 307;

class Input {
 public:
  // True during the one frame in which the key went down.
  static bool GetKeyDown(KeyCode key);
  // The key goes down at the start of the next frame.
  static void PressKey(KeyCode key);
  // "Horizontal" (left/right arrows, A/D) and "Vertical" (up/down arrows,
  // W/S) from the keys held on the keyboard: -1, 0 or 1, unsmoothed;
  // opposite keys cancel out. Any other name reads 0.
  static float GetAxis(std::string_view axisName);
};

}  // namespace engine
