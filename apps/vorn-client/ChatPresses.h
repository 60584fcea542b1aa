#pragma once
// A player's line to the guild channel from the field: the field screen's
// chat button, the input channel's choice opened and the guild's taken, the
// line typed and entered, until the hub relays it back into the chat's
// list; the chat closed by its own button.
#include <string>

#include "apps/vorn-client/PressPhases.h"

namespace vorn::client {

struct GuildChatPresses : PressPhases {
  explicit GuildChatPresses(std::string line) : line_(std::move(line)) { waited = "the field"; }
  // One look at the screens; true once the echoed line showed and the chat is closed.
  bool Step(double now);
  static constexpr int kDone = 6;

  const std::string& line() const { return line_; }
  // What the player saw: the echoed line's sender and how many times it showed.
  std::string sender;
  int echoes = 0;

 private:
  std::string line_;
};

}  // namespace vorn::client
