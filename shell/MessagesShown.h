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

// While one lives, the shared message routines (Utils::OpenErrorMsg,
// OpenMsg, OpenClientMsg) log what they would show and show nothing: the
// request being ended was told to the player already, or ended by a close
// he chose. The error routine still answers as if shown, so its caller
// stops as on any refusal.
// True while a MessagesHeld lives: what would tell the player (a message,
// a dialog) is held back.
bool MessagesAreHeld();

class MessagesHeld {
 public:
  MessagesHeld();
  ~MessagesHeld();
  MessagesHeld(const MessagesHeld&) = delete;
  MessagesHeld& operator=(const MessagesHeld&) = delete;
};

}  // namespace VORN
