#pragma once
// How far one change of picks may go for a choice of a choice box: never
// below no picks, never past the picks the opening has left, and for a
// capped counter (monster pieces) one pick at most past the room under the
// cap, after which the choice is marked overflowing.
#include <cstdint>

namespace VORN::choicebox {

struct Choice {
  bool capped = false;      // a MONSTER_PIECE choice
  int64_t maxStack = 0;     // its cap
  int64_t held = 0;         // the count held now
  int64_t outputValue = 1;  // the count one pick gives
  int64_t selected = 0;     // picks given so far
  bool overflowing = false;
};

struct Change {
  int64_t applied = 0;  // 0: refused
  bool overflowing = false;
};

// `remaining` is the opening's picks left. An output value below 1 gives
// nothing to count against the cap, so a capped choice with one refuses.
Change ClampChange(const Choice& c, int64_t change, int64_t remaining);

}  // namespace VORN::choicebox
