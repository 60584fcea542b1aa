#pragma once
// A player's arena lobby from the field: the field menu's arena button, the
// lobby's standing and its ranking rows from the arena server, then the
// standing's report button and the stored battles' rows.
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

}  // namespace vorn::client
