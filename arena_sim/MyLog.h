#pragma once
// Console lines in colour for the battle's diagnostic texts. Nothing in the
// battle calls it, and it stays silent until switched on.
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace AiArenaLib {

// The console's text colours.
enum class ConsoleColor : int32_t {
  Black = 0, DarkBlue = 1, DarkGreen = 2, DarkCyan = 3, DarkRed = 4, DarkMagenta = 5, DarkYellow = 6, Gray = 7,
  DarkGray = 8, Blue = 9, Green = 10, Cyan = 11, Red = 12, Magenta = 13, Yellow = 14, White = 15,
};

class MyLog {
 public:
  // Writes the text as one line in the colour, then sets the colour back to
  // white. Does nothing while logging is off.
  static void Log(std::string_view text, ConsoleColor color);

  static void SetEnabled(bool enabled) { enabled_ = enabled; }
  static bool IsEnabled() { return enabled_; }
  // Where the lines go; the standard output by default.
  static void SetOutput(std::FILE* out) { out_ = out; }
  // Off, to the standard output.
  static void ResetForTests();

 private:
  static bool enabled_;
  static std::FILE* out_;
};

}  // namespace AiArenaLib
