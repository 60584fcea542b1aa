#pragma once
// A player's dungeon from the field: the field menu's dungeon button, the
// boss row of the dungeon, its lobby with the server's open party (back to
// the list and in again when the admission came after the lobby's own
// check), a party of his own made and agreed to, which closes the screen;
// then the leader's start on the field screen's party group (agreed to for
// a party short of members), the dungeon's map, the clear banner, a reward
// box taken, the summary, and the countdown's way back to the field (or the
// summary's exit). What the screens showed is kept for the caller to judge.
#include <cstdint>
#include <string>
#include <vector>

#include "apps/vorn-client/PressPhases.h"

namespace vorn::client {

struct DungeonPresses : PressPhases {
  struct Options {
    int64_t instance = 1001;  // the boss dungeon's row
    int64_t dungeonMap = 910;
    size_t box = 1;  // the reward box taken
    // The summary's exit pressed, once, instead of waiting out its countdown.
    bool leaveByExit = false;
  };
  explicit DungeonPresses(Options options) : options_(options) { waited = "the field"; }
  DungeonPresses() : DungeonPresses(Options{}) {}
  // One look at the screens; true once the field stands again after the run.
  bool Step(double now);
  // The party made and the screen closed.
  static constexpr int kPartyMade = 5;
  // In the dungeon's map.
  static constexpr int kInDungeon = 7;
  static constexpr int kDone = 10;

  // What the player saw.
  std::vector<uint64_t> listed;  // the lobby's parties
  bool backedOut = false, dungeonParty = false, closed = false;
  bool sawClear = false, sawBoxes = false, sawSummary = false, wonItem = false, pressedExit = false;
  std::string picker;  // the name the taken box shows
  std::string countdown;
  std::vector<int64_t> rewardRows;
  int currencies = 0;
  int64_t fieldMap = 0;  // the map the run was started from, and came back to

 private:
  Options options_;
};

// What the dungeon's result panel shows, for a failure's message.
std::string DungeonResultSeen();

}  // namespace vorn::client
