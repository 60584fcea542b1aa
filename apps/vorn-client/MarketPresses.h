#pragma once
// A player's market purchase from the field: the field menu's market button
// once the field has stood a moment, a category tab, an item's row with its
// lowest price, one listing of it and the purchase popup confirmed; through
// once the bought stack is in the bag. The lists come from the auction
// server, the purchase goes to the game server.
#include <cstdint>

#include "apps/vorn-client/PressPhases.h"

namespace vorn::client {

struct MarketPresses : PressPhases {
  struct Options {
    int64_t tab = 600;        // the category tab
    int64_t material = 2201;  // the item's row
    uint64_t listing = 9101;  // the listing bought
    uint64_t boughtUid = 8009101;  // the stack it puts in the bag
  };
  explicit MarketPresses(Options options) : options_(options) { waited = "the field"; }
  MarketPresses() : MarketPresses(Options{}) {}
  // One look at the screens; true once the bought stack is in the bag.
  bool Step(double now);
  static constexpr int kDone = 6;

  // What the player saw.
  double standingSince = -1;
  int64_t fesoBefore = -1, fesoAfter = -1, boughtStack = -1;

 private:
  Options options_;
};

}  // namespace vorn::client
