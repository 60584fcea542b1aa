#pragma once
// How many messages the player has been shown, for a caller that must know
// whether a completion it ran told the player something. Counted where the
// message panel opens (the window layer's popups), however the message came
// there.
#include <cstdint>

namespace VORN {

uint64_t MessagesShown();
// One more message shown: called by whatever opens the message panel.
void CountMessageShown();

}  // namespace VORN
