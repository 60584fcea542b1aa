#pragma once
// A player's presses in the bag from the field: the field menu's bag
// button, an item's tooltip from its cell, equipping it from the tooltip,
// one refine with a stone from the tooltip's refine window, and two stacks
// broken into what they give. Each sequence keeps what the screens showed.
#include <cstdint>
#include <functional>
#include <string>

#include "apps/vorn-client/PressPhases.h"
#include "engine/Ref.h"

namespace VORN {
class cItemData;
class UIButtonColor;
class UIEntry_ItemTooltipGroupBtn;
}  // namespace VORN

namespace vorn::client {

// On the settled field, the field menu's bag button (through the drop menu
// when it is folded); true once the bag is open.
bool OpenBag(PressPhases& presses, double now);

// Phases 0 to 2 of a road from the bag: the bag, the tooltip of the bag
// item that `pick` takes, then the tooltip's `button` until `opened`; true
// once they are through (phase 3).
bool ThroughTooltip(PressPhases& presses, double now, const std::function<bool(const VORN::cItemData&)>& pick,
                    engine::Ref<VORN::UIButtonColor> VORN::UIEntry_ItemTooltipGroupBtn::*button, bool opened);

// The item `uid` (of row `index`) put on `hero` from its tooltip's equip
// button; through once the hero wears it and the tooltip has closed.
class EquipPresses : public PressPhases {
 public:
  EquipPresses(uint64_t hero, uint64_t uid, int64_t index) : hero_(hero), uid_(uid), index_(index) {
    waited = "the field";
  }
  bool Step(double now);
  static constexpr int kDone = 4;

 private:
  uint64_t hero_, uid_;
  int64_t index_;
};

// One refine of `uid` with the stone `stone` from the tooltip's refine
// window; through once the bag holds it one step up and one stone less, or
// after a failed step kept by a safe stone at its step (the refine window
// stays open).
class RefinePresses : public PressPhases {
 public:
  RefinePresses(uint64_t uid, int64_t index, uint64_t stone) : uid_(uid), index_(index), stone_(stone) {
    waited = "the field";
  }
  bool Step(double now);
  static constexpr int kDone = 6;
  int32_t stepBefore() const { return stepBefore_; }
  const std::string& slotName() const { return slotName_; }
  // The result's title of a failed step, the item kept; empty after a step up.
  const std::string& failedAs() const { return failedAs_; }

 private:
  uint64_t uid_;
  int64_t index_;
  uint64_t stone_;
  int32_t stepBefore_ = -1;
  int64_t stonesBefore_ = -1;
  std::string slotName_, failedAs_;
};

// Two stacks of rows `indexA` and `indexB` (uids `a`, `b`) broken up from the
// bag's decomposition mode: selected, confirmed, the reward shown; through
// once the bag is back in its inventory mode without them.
class DecomposePresses : public PressPhases {
 public:
  DecomposePresses(uint64_t a, int64_t indexA, uint64_t b, int64_t indexB)
      : a_(a), b_(b), indexA_(indexA), indexB_(indexB) {
    waited = "the bag";
  }
  bool Step(double now);
  static constexpr int kDone = 5;
  // The confirmation's first row's count ("8~16"), and the reward shown.
  const std::string& confirmation() const { return confirmation_; }
  bool rewardShown() const { return rewardShown_; }
  // The bag was back in its inventory mode when the reward showed.
  bool backInInventory() const { return backInInventory_; }

 private:
  uint64_t a_, b_;
  int64_t indexA_, indexB_;
  std::string confirmation_;
  bool rewardShown_ = false, backInInventory_ = false;
};

}  // namespace vorn::client
