#pragma once
// The ways a step waits for its screen. Each checks the predicate and waits
// in its own order; the home forms bring the field HUD back to the top.
#include <cstdint>
#include <functional>

#include "engine/Routine.h"

namespace VORN::tutorial {

enum class eWait : uint8_t {
  Until,           // check; while it fails wait 0.1 s and check again
  UntilThen100,    // check, wait 0.1 s; on when that check held, else again
  EachFrameUntil,  // as Until, a frame between checks
  UntilThenFrame,  // check; when it holds wait for the frame's end, else 0.1 s and again
  Home,            // HUD newest? if not, close to home; wait 0.1 s; on when it was
  HomeAtOnce,      // HUD newest? on at once; else close to home, 0.1 s, again
  HomeEachFrame,   // as HomeAtOnce, a frame between checks
};

// `pred` is the screen check; the home forms test the field HUD when it is
// empty.
engine::Routine Wait(eWait form, std::function<bool()> pred = {});

// The field HUD is the newest window.
bool IsHomeNewest();

}  // namespace VORN::tutorial
