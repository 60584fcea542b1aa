#pragma once
// What a player's presses through the screens share, for the headless
// player's day and the road tests alike: a press on a live widget, presses a
// second apart (buttons take one only some time after the last), the phase
// a sequence stands in, since when, and what it waits for.
#include <string>

namespace engine {
class Component;
}

namespace vorn::client {

// A press straight to the widget's handlers: the field screen's template lays
// its menu out on top of each other. Only a live widget takes it.
bool Tap(engine::Component* widget);

// A widget shown in the hierarchy.
bool Live(const engine::Component* widget);

// The text of a label, empty for none.
std::string LabelText(const engine::Component* label);

struct PressPhases {
  int phase = 0;
  double phaseAt = 0, pressedAt = -1;
  std::string waited;
  // A press a second after the last; true when it was given.
  bool Tapped(engine::Component* widget, double now);
  void Next(double now);
  // The phase has waited past `limit` seconds since it began.
  bool Stalled(double now, double limit) const { return now > phaseAt + limit; }
  // The back key a second after the last press.
  void BackKey(double now);

  // While the sequence's request is out (`awaiting`), a refusal's message is
  // the server's answer to it: kept, and the sequence goes on from it.
  bool awaiting = false;
  std::string refusal;
  bool TakeRefusal(const std::string& text);
};

// The field stands with its screen and its leader: no map move, no world
// load; what every sequence from the field menu waits for first.
bool FieldSettled();

}  // namespace vorn::client
