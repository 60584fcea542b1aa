#pragma once
// A player's arena lobby from the field: the field menu's arena button, the
// lobby's standing and its ranking rows from the arena server, then the
// standing's report button and the stored battles' rows; from a town, a
// stored battle replayed to its result and the lobby again.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "apps/vorn-client/PressPhases.h"

namespace engine {
class Component;
}
namespace VORN {
class UIPanel_PvPLobby;
}

namespace vorn::client {

// The arena lobby while it is open, or null.
VORN::UIPanel_PvPLobby* ShownArenaLobby();

// The field's drop menu's arena button through `tap`, until the lobby
// shows; true once it does.
bool OpenArenaLobbyFromTheField(const std::function<bool(engine::Component*)>& tap);

struct ArenaLobbyPresses : PressPhases {
  ArenaLobbyPresses() { waited = "the field"; }
  // One look at the screens; true once the report rows show.
  bool Step(double now);
  static constexpr int kDone = 3;

  // What the lobby showed.
  std::string record;
  std::vector<std::string> rankers, opponents;
};

// A replay is refused in a party (the dungeon's stays after it): the team
// strip's party window, its leave button and the warning's confirm, until
// the server has taken the party away.
struct PartyLeavePresses : PressPhases {
  PartyLeavePresses() { waited = "the field"; }
  bool Step(double now);
  static constexpr int kDone = 3;
  bool left = false;  // there was a party to leave
};

// A replay starts only in a town: the minimap's zone map, its world map's
// town list and a town's go button, the free jump confirmed, until the field
// stands on the town.
struct TownJumpPresses : PressPhases {
  explicit TownJumpPresses(int64_t town) : town(town) { waited = "the field"; }
  bool Step(double now);
  static constexpr int kDone = 4;
  int64_t town;
};

// From the lobby's report rows: the first row's replay button, the arena
// world's battle at the screen's fastest speed (or skipped to its end), its
// result (with `rematch`, the result's own replay button once and the match
// played again to its result), and the result's lobby button back to the
// field with the lobby open (or, with `exitToField`, its exit button to the
// field alone).
struct ArenaReplayPresses : PressPhases {
  ArenaReplayPresses() { waited = "the report rows"; }
  // One look at the screens; true once the lobby stands on the field again.
  bool Step(double now);
  static constexpr int kDone = 4;

  // What the replay showed: the opponent, the banner, the rounds' winners
  // and the hash of the match's events.
  std::string opponent;
  bool victory = false;
  std::vector<bool> homeWins;
  uint64_t hash = 0;
  float speedPressedAt = 0;  // the replay's speed at the last press on its speed button
  bool skip = false;         // the battle screen's skip button in place of its speed button
  bool rematch = false;      // the result's replay button once, before its lobby button
  bool rematched = false;    // its press was taken: the result view went for the new match
  std::string firstResult;   // what the result showed before the replay button
  bool loadingOverResult = false;  // the loading window still up when the replayed match ended
  bool report = false;       // the result's report button first, its popup read and shut
  int reportHeroes = -1;     // the hero rows the report showed
  std::vector<std::string> reportFamilies;  // the two sides' family names on the report
  bool exitToField = false;  // the result's exit button in place of its lobby button
  bool lobbyAfterExit = false;  // the lobby stood on the field after the exit button
  double fieldSince = -1;       // when the field first stood after the exit button
  // "won against Rival in 1 round (events 37bb461817a23ada)"
  std::string Result() const;
};

}  // namespace vorn::client
