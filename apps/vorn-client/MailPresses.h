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

}  // namespace vorn::client
