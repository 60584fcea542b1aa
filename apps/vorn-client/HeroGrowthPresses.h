#pragma once
// A player growing the leading knight from the field: the field menu's hero
// button, the status tab's level-up with the automatic choice of cards (a
// loss past the tier's cap agreed to), the promotion, the skill tab's second
// stance unlocked and its skill raised. What the screens showed on the way
// is kept for the caller to judge.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "apps/vorn-client/PressPhases.h"

namespace vorn::client {

class HeroGrowthPresses : public PressPhases {
 public:
  struct Options {
    uint64_t hero = 7000001;
    int64_t stance = 40;  // the stance unlocked
    int64_t skill = 7011;  // the skill raised
    // The skill levels chosen in turn: each but the last is one the server
    // refuses, its message awaited before the next.
    std::vector<int> skillLevels = {2};
    // Before the promotion the knight is picked in the panel's list, and the
    // promotion tutorial that pick opens is played through its pointer.
    bool promotionTutorial = false;
    // Before the level is chosen, the level-up popup's level-up-all button
    // opens the whole stances' plan, which is read and closed.
    bool levelUpAll = false;
    // Before the automatic choice, one card is added by hand with its plus
    // button; the automatic choice then replaces it.
    bool cardByHand = false;
  };
  struct Seen {
    std::string addLevel, wasteWarning, levels, promotedLevel, targetBeforeRefusal;
    std::vector<std::string> refusals;
    std::string powerBefore, powerAfter;  // the hero screen's battle power
    int32_t levelAfterCards = 0, levelAfterPromotion = 0, skillLevel = 0;
    int64_t cardsLeft = -1, vis = -1;
    // The card added by hand: its use count and the level it would add.
    std::string handUse, handLevel;
    bool stanceOpen = false;
    // The skill's detail in sight, not folded away, as its level-up button was tapped.
    bool skillDetailShown = false;
    // The promotion tutorial: its save bit set the frame it showed, the
    // steps whose pointers were pressed, and closed after them.
    bool tutorialSavedAtOpen = false, tutorialClosed = false;
    std::vector<std::string> tutorialSteps;
    // The level-up-all popup: its stances' names, each shown skill cell's
    // levels ("now -> planned"), the materials and VIS the plan asks, and
    // the VIS held.
    std::vector<std::string> allStances, allPlan;
    std::vector<std::pair<int64_t, int64_t>> allItems;
    std::string allRequireVis, allHasVis;
  };

  explicit HeroGrowthPresses(Options options) : options_(std::move(options)) { waited = "the field"; }
  // One look at the screens; true once the skill stands at its level with
  // its popup closed (the hero panel stays open).
  bool Step(double now);
  const Seen& seen() const { return seen_; }
  // The phase after the last.
  static constexpr int kDone = 15;

 private:
  // The promotion tutorial's presses; true once it has closed.
  bool PromotionTutorial(double now);

  Options options_;
  Seen seen_;
  bool autoAfterHand_ = false;
  size_t levelAt_ = 0;  // the skill level chosen now
  bool tutorialShown_ = false;
  bool levelUpAllOpened_ = false, levelUpAllSeen_ = false;
};

// The leader's stance changed on the field: a short press on the skill
// bar's other stance icon, until the bar shows that stance (the game server
// answers and tells the field).
struct StanceChangePresses : PressPhases {
  explicit StanceChangePresses(int64_t stance = 40) : stance_(stance) { waited = "the field"; }
  // One look at the screens; true once the bar shows the stance.
  bool Step(double now);
  static constexpr int kDone = 2;

  // What the bar showed before and after.
  int64_t before = 0, after = 0;

 private:
  int64_t stance_;
};

}  // namespace vorn::client
