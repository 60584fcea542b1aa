#pragma once
// A player's options from the field: the field menu's options button, the
// sound page, the master volume's slider dragged by a touch (heard at once,
// stored when the touch ends), then the account page's sign-out, agreed to,
// to the start scene.
#include <cstdint>

#include "apps/vorn-client/PressPhases.h"

namespace vorn::client {

struct OptionsPresses : PressPhases {
  OptionsPresses() { waited = "the field"; }
  // One look at the screens; true once the start scene shows after the sign-out.
  bool Step(double now);
  static constexpr int kDone = 8;

  // What the player saw: the master volume before and after the touch, and
  // what the options hold once the touch ended.
  int32_t volumeBefore = -1, volumeAfter = -1, volumeStored = -1, storedDuringDrag = -1;
};

}  // namespace vorn::client
