#pragma once
// How many messages the player has been shown, for a caller that must know
// whether a completion it ran told the player something. Counted where the
// message panel or a dialog opens (the window layer's popups), however the
// message came there.
#include <cstdint>

#include "engine/Routine.h"

namespace VORN {

uint64_t MessagesShown();
// One more message shown: called by whatever opens the message panel or a
// dialog.
void CountMessageShown();

// While one lives, the shared message routines (Utils::OpenErrorMsg,
// OpenMsg, OpenClientMsg) log what they would show and show nothing: the
// request being ended was told to the player already, or ended by a close
// he chose; the window layer holds its dialogs back too. The error routine
// still answers as if shown, so its caller stops as on any refusal.
class MessagesHeld {
 public:
  MessagesHeld();
  ~MessagesHeld();
  MessagesHeld(const MessagesHeld&) = delete;
  MessagesHeld& operator=(const MessagesHeld&) = delete;
};

// True while a MessagesHeld lives, or in a watched routine (WatchAnswerOf)
// told already: what would tell the player (a message, a dialog) is held
// back.
bool MessagesAreHeld();

// A refused request's caller may answer from the routine that sent it, later
// in the frame the refusal came in: what that routine shows there is its
// answer, held back with `hold` (the player was told already). The watch
// ends with the frame; 0 when none is made (no routine).
uint32_t WatchAnswerOf(engine::RoutineHandle routine, bool hold);
// The watched routine showed the player something in that frame.
bool AnswerShown(uint32_t watch);

}  // namespace VORN
