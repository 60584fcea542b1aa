#pragma once
// A player's cash shop from the field: the field menu's shop button once
// the shop's user info is answered, a product's card and its detail, the
// count popup (the slider to its most, then one less), the purchase
// confirmed; then the locker's tab and its claim-all, confirmed, until the
// locker is empty. What the screens showed is kept for the caller.
#include <cstdint>

#include "apps/vorn-client/PressPhases.h"

namespace vorn::client {

class CashShopPresses : public PressPhases {
 public:
  struct Options {
    int64_t product = 10;  // the card bought
    int64_t bought = 2101;  // the item the purchase puts in the bag
    int64_t claimed = 2301;  // the item the locker's claim puts there
  };
  explicit CashShopPresses(Options options) : options_(options) { waited = "the field"; }
  CashShopPresses() : CashShopPresses(Options{}) {}

  // One look at the screens; true once the locker is empty and its item in
  // the bag (the shop stays open).
  bool Step(double now);
  static constexpr int kDone = 10;

  // What the player saw.
  int64_t sliderMax = -1, visBefore = -1, visAfter = -1, boughtCount = -1, claimedCount = -1;
  bool hudDotBefore = false, lockerDotAtOpen = false, lockerDotAfter = true, hudDotAfter = true;

 private:
  Options options_;
};

}  // namespace vorn::client
