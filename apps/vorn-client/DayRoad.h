#pragma once
// One player's day past the field's arrival, played by the headless player
// through the windows with a player's presses (touches on widgets, the back
// key): each stage in its own limit, reached when the screens show what it
// waits for, the next begun on the field again. The first stage that does
// not come ends the day, naming what it waited for.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorn::client {

class DayRoad {
 public:
  // Each stage reached: its name, the time and what it showed.
  using Reached = std::function<void(const std::string& stage, double now, const std::string& detail)>;
  explicit DayRoad(Reached reached);
  ~DayRoad();
  DayRoad(const DayRoad&) = delete;
  DayRoad& operator=(const DayRoad&) = delete;

  // One look at the screens per frame.
  void Step(double now);
  // A frame the presses wait out (the game connection being made again):
  // the stage's limit counts from the last such frame.
  void Hold(double now);
  bool done() const;
  const std::string& failure() const { return failure_; }
  // The stage under way ("day done" once through).
  std::string Awaited() const;
  // A refusal's message shown to the player: true when the stage under way
  // has a request out that it answers, and goes on from it.
  bool TakeRefusal(const std::string& text);
  // The player told that a request went with the lost connection: true when
  // the stage under way has one out that it presses again once it is back.
  bool TakeLostReply() const;
  // The game connection is back after a loss: a request the stage under way
  // had out lost its answer with it.
  void Reconnected();
  // The names of the day's stages in order, the last "day done".
  static std::vector<std::string> StageNames();

 private:
  struct Stages;
  Reached reached_;
  std::unique_ptr<Stages> stages_;
  std::string failure_;
};

}  // namespace vorn::client
