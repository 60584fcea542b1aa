/*
 * Writes coloured console lines through terminal escape codes, governed by one static switch and
 * one static output shared by all callers.
 */
#include "arena_sim/MyLog.h"

namespace AiArenaLib {

bool MyLog::enabled_ = false;
std::FILE* MyLog::out_ = nullptr;

namespace {

// The terminal's select-graphic-rendition code of a console colour.
int AnsiCode(ConsoleColor c) {
  // Indexed by ConsoleColor, whose order differs from the terminal's: DarkBlue is 1 but code 34,
  // DarkRed is 4 but code 31.
  static const int codes[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
  const int i = static_cast<int>(c);
  return i >= 0 && i < 16 ? codes[i] : 97;
}

}  // namespace

void MyLog::Log(std::string_view text, ConsoleColor color) {
  if (!enabled_) return;
  std::FILE* out = out_ ? out_ : stdout;
  // The length is passed explicitly because a string_view need not end in a null character.
  std::fprintf(out, "\x1b[%dm%.*s\n\x1b[%dm", AnsiCode(color), static_cast<int>(text.size()), text.data(),
               AnsiCode(ConsoleColor::White));
  std::fflush(out);
}

void MyLog::ResetForTests() {
  enabled_ = false;
  out_ = nullptr;
}

}  // namespace AiArenaLib
