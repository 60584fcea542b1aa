#pragma once
// The guild side of the rename popup: what a guild rename costs, read from
// the guild storage through the open lobby, and the lobby's name test. The
// popup (with the family modes) shows the cost and calls these; the
// management form sends the rename itself once the popup hands back a name.
#include <cstdint>
#include <functional>
#include <string>

namespace VORN::guild {

struct RenameCost {
  bool ticket = false;  // one name-change ticket from the guild storage
  std::string text;     // "1", or the currency amount with thousands separators
  std::string atlas;
  std::string sprite;   // the ticket's asset key, or the coin's sprite name
  bool spriteIsAssetKey = false;
};

// Fetches the storage (the lobby's throttled list on a fresh 5 s interval),
// refills the guild model's storage and answers the cost. False, and no
// answer, without an open lobby; a refused or failed list answers nothing.
bool AskRenameCost(std::function<void(const RenameCost&)> onCost);
// The lobby's name test: true when the name is free (a server refusal shows
// its own message first). False, and no answer, without an open lobby.
bool CheckRenameName(const std::string& name, std::function<void(bool)> onDone);

}  // namespace VORN::guild
