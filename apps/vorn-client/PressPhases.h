#pragma once
// What a player's presses through the screens share, for the headless
// player's day and the road tests alike: a press on a live widget, presses
// some time apart (buttons take one only some time after the last), the
// phase a sequence stands in, since when, and what it waits for.
#include <string>
#include <vector>

namespace engine {
class Component;
}

namespace vorn::client {

// A finger's tap at the widget's centre, through the event system: only a
// live widget takes it, and only where nothing else lies over it there. A
// tap that would land elsewhere is a miss (`PressMisses`) and presses
// nothing. Under a guide (a tutorial window) the finger taps what the guide
// shows first, its own button or the control it points at, until the guide
// lets the tap through or closes. True when the widget was pressed.
bool Tap(engine::Component* widget);

// The taps of this run that would have landed elsewhere than on their widget.
struct PressMisses {
  // The first miss that lasted `kSettleFrames` frames of taps, which
  // fails the road; empty for none. Until then a tap that misses presses
  // nothing, and the road taps again, as a finger waits for a list to settle.
  static const std::string& Fault();
  static constexpr int kSettleFrames = 60;
  static void Reset();
};

// A widget shown in the hierarchy.
bool Live(const engine::Component* widget);

// The text of a label, empty for none.
std::string LabelText(const engine::Component* label);

struct PressPhases {
  int phase = 0;
  double phaseAt = 0, pressedAt = -1;
  std::string waited;
  // Seconds from a press to the next on another widget, and to one on the
  // same widget (or the back key again): a press not answered yet is not
  // hammered, since a second one may send its request twice.
  double gap = 1, retry = 1;
  // Seconds the field stands settled before a screen is opened from it
  // (what an arrival pushes comes in first).
  double stand = 2;
  const void* pressedOn = nullptr;
  // A press `gap` (or `retry`) after the last; true when it was given.
  bool Tapped(engine::Component* widget, double now);
  void Next(double now);
  // A long press through the pointer: down on `widget` at the first call
  // (as `Tapped` paces it), up and a click there once it has been held
  // `seconds` while the frames play on; true at the release. What the hold
  // opens can be read between.
  bool Held(engine::Component* widget, double now, double seconds);
  const void* heldOn = nullptr;
  double heldSince = 0;
  // The phase has waited past `limit` seconds since it began.
  bool Stalled(double now, double limit) const { return now > phaseAt + limit; }
  // The back key `retry` after the last back key, `gap` after any other
  // press; `on` names what it closes when known (the window on top), so a
  // press on what the last one left is the next, not a retry.
  void BackKey(double now, const void* on = nullptr);
  // A press on `on` would come too soon.
  bool TooSoon(double now, const void* on) const {
    return pressedAt >= 0 && now < pressedAt + (on == pressedOn ? retry : gap);
  }
  // The day's player: quick on the next widget, patient on the same one,
  // on a field that has long stood.
  void PaceOfTheDay() { gap = stand = kDayGap; }
  static constexpr double kDayGap = 0.2;

  // While the sequence's request is out (`awaiting`), a refusal's message is
  // the server's answer to it: kept, and the sequence goes on from it.
  bool awaiting = false;
  std::string refusal;
  bool TakeRefusal(const std::string& text);
  // A lost game connection took the answer of the request out: the client does not send it again, so the
  // sequence presses again once the connection is back (`lostReplies` counts them).
  bool replyLost = false;
  int lostReplies = 0;
  void LoseReply();
};

// The field stands with its screen and its leader: no map move, no world
// load; what every sequence from the field menu waits for first.
bool FieldSettled();

}  // namespace vorn::client
