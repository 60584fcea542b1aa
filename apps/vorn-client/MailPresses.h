#pragma once
// A player's mailbox from the field: the field menu's mail button, the
// line of a letter and its reading popup with what the web server sent.
#include <cstdint>
#include <string>

#include "apps/vorn-client/PressPhases.h"

namespace vorn::client {

struct MailReadPresses : PressPhases {
  explicit MailReadPresses(uint64_t letter = 31) : letter_(letter) { waited = "the field"; }
  // One look at the screens; true once the letter's popup shows it.
  bool Step(double now);
  static constexpr int kDone = 3;

  // What the reading popup showed.
  std::string title, body;

 private:
  uint64_t letter_;
};

// The claim from a letter's reading popup: its get button, the reward popup
// with the letter's items, closed by a touch on it. A claim whose answer a
// lost connection took is made again from the letter's line.
struct MailClaimPresses : PressPhases {
  explicit MailClaimPresses(uint64_t letter = 31) : letter_(letter) { waited = "the reading popup"; }
  // One look at the screens; true once the reward popup showed and is closed.
  bool Step(double now);
  static constexpr int kDone = 3;

  // What the reward popup showed: its rows.
  size_t rewardRows = 0;

 private:
  uint64_t letter_;
};

}  // namespace vorn::client
