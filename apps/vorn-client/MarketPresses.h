#pragma once
// A player's market purchase from the field: the field menu's market button
// once the field has stood a moment, a category tab, an item's row with its
// lowest price, one listing of it and the purchase popup confirmed; through
// once the bought stack is in the bag. The lists come from the auction
// server, the purchase goes to the game server.
#include <cstdint>
#include <string>
#include <vector>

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

// A player's listing from the field: the field menu's market button once the
// field has stood a moment, the sell tab, the bag's stack of the material,
// the registration popup at the day's lowest price for the whole stack, its
// confirmation; the listing on the sell tab with the stack out of the bag,
// then the trade history's rows from the auction server. Asked for, two
// steps come before the history: the proceeds of a listing already sold
// taken from its row, and the new listing recalled through its confirmation
// until the stack is back in the bag.
struct MarketSellPresses : PressPhases {
  struct Options {
    int64_t material = 2201;   // the material listed
    uint64_t stack = 8002201;  // its stack in the bag
    uint64_t listing = 9201;   // the listing the game server makes of it
    size_t historyRows = 2;    // the rows the history shows
    uint64_t soldListing = 0;  // a sold listing whose proceeds are taken (0: none)
    bool recall = false;       // recall the new listing before the history
    int32_t count = 0;         // typed on the count's keypad, one digit (0: the whole stack)
  };
  explicit MarketSellPresses(Options options) : options_(options) { waited = "the field"; }
  MarketSellPresses() : MarketSellPresses(Options{}) {}
  // One look at the screens; true once the history shows its rows (the market stays open).
  bool Step(double now);
  static constexpr int kDone = 11;

  // What the player saw.
  double standingSince = -1;
  std::string startCount, startTotal;
  int64_t fesoBeforeProceeds = -1, fesoAfterProceeds = -1;
  bool soldRowGone = false, recalledRowGone = false;
  int64_t recalledStack = -1;  // the stack back in the bag
  std::string proceedsSaid, recallSaid;  // the message strip after each
  int64_t listedPrice = -1, listedCount = -1;
  std::string listedName;
  bool bagEmptied = false;
  int64_t bagBefore = -1, bagLeft = -1;  // the stack in the bag before and after the listing
  std::string bagShown;  // the count the sell tab's bag shows on what is left
  int64_t visBefore = -1, visAfter = -1;  // the listing's fee is paid in VIS
  std::vector<std::string> history;  // the kind, price and proceeds of each row shown

 private:
  Options options_;
  int countTaps_ = 0;
};

}  // namespace vorn::client
