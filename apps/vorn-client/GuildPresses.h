#pragma once
// A player without a guild joining one from the field: the field menu's
// guild button opens the matching window, the guild's row's join (pressed
// again while the first reply is still out, where asked), and the lobby on
// its information page with the guild's view. What showed is kept.
#include <cstdint>
#include <string>
#include <vector>

#include "apps/vorn-client/PressPhases.h"

namespace Arvelin {
class UIButton;
}

namespace vorn::client {

// The join button of the guild's row as the matching window's list shows
// it, or null.
Arvelin::UIButton* GuildRowJoin(uint64_t guildUid);

struct GuildJoinPresses : PressPhases {
  struct Options {
    uint64_t guild = 880100;
    int taps = 1;  // presses on the join, the later ones while the reply is out
  };
  explicit GuildJoinPresses(Options options) : options_(options) { waited = "the field"; }
  GuildJoinPresses() : GuildJoinPresses(Options{}) {}
  // One look at the screens; true once the lobby shows the guild's view.
  bool Step(double now);
  static constexpr int kDone = 3;

  // What the player saw.
  bool matchingGone = false;
  std::string shownPage;
  int64_t joinTime = 0;

 private:
  Options options_;
  int taps_ = 0;
  double firstTapAt_ = 0;
};

// A member of a guild in its lobby: the information page's normal donation,
// its reward popup closed by its own button (the attendance's, which the same
// popup shows on a first visit, closed too), then the members tab until the
// list shows its rows. What showed is kept.
struct GuildLobbyPresses : PressPhases {
  GuildLobbyPresses() { waited = "the guild lobby"; }
  // One look at the screens; true once the members page lists its rows.
  bool Step(double now);
  static constexpr int kDone = 4;

  // What the player saw.
  std::string donationCount;  // "done/limit" after the donation
  std::string rewardTitle;
  bool rewardSeen = false;
  std::vector<std::string> members;

 private:
  std::string countBefore_;  // the donation count shown when it was pressed
};

}  // namespace vorn::client
