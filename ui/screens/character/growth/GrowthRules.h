#pragma once
// The level-up and promotion rules over plain table views, apart from the
// windows that show them: the card list and its automatic choice, the
// previewed level band, the hold-to-repeat schedule, the wasted experience,
// the promotion's costs and the names and colours of tiers and grades.
#include <cstdint>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "messages/common/CostumeRecords_generated.h"
#include "messages/common/Enums_generated.h"
#include "ui/framework/ExpCard.h"

namespace VORN::growth {

// One row of the experience table, in table order.
struct ExpLevel {
  int32_t level = 0;
  int64_t exp = 0;  // cumulative: the total at which the level is full
  eNetCharTierType tier = eNetCharTierType::NONE;
};
using ExpLevels = std::span<const ExpLevel>;

// The row of a level; none without one.
const ExpLevel* LevelRow(ExpLevels levels, int32_t level);

// --- Experience cards --------------------------------------------------------
using ExpCard = cExpCard;
struct CardKind {
  int64_t itemIndex = 0;
  int32_t grade = 0;
  std::optional<int64_t> exp;  // the function row's value, none without a row
};
// Lowest grade first, then the smallest experience.
std::vector<ExpCard> BuildCardList(std::vector<CardKind> kinds);

// The previewed band: the level a total reaches, never one of the next tier.
struct Band {
  const ExpLevel* cur = nullptr;
  const ExpLevel* pre = nullptr;  // the level below, none for the first
};
// `held` is the band shown now; it stays while it still holds `total`. A total
// past the table shows `tierLastLevel`, the last level of the hero's tier.
Band PreviewBand(ExpLevels levels, int64_t total, int32_t tierLastLevel, eNetCharTierType tier, Band held = {});

struct AutoChoice {
  int64_t totalAddExp = 0;
  int32_t lastIndex = 0;        // the list position chosen last
  std::vector<int32_t> visited;  // positions visited, in order (each scrolled into view)
};
// Fills the choice up to the tier's cap: the largest cards first without
// passing it, then one card of the first kind still held when short (or of
// the first kind when the cap is met). `held[i]` is the count of card i; kinds
// without experience are left alone (each would take every card for nothing).
AutoChoice AutoSelect(std::vector<ExpCard>& cards, std::span<const int64_t> held, int64_t need);

// A plus or minus on one card: plus takes `k` cards at once when they are
// held and fit the whole room under the cap, else one; minus gives back one.
// Returns whether the choice changed.
bool ChangeCount(ExpCard& card, bool add, int32_t k, int64_t& totalAddExp, int64_t room);

// The timers of a held plus or minus. Each frame's Step returns the change:
// 1 every 0.8 s, 10 every 0.16 s from 4 s on, 0 between; Release returns 1
// for a tap (at most 0.8 s and no step yet), else 0.
struct HoldTimer {
  static constexpr float kStep = 0.8f;
  static constexpr float kBoost = 4.0f;
  static constexpr float kBoostInterval = kStep / 5.0f;
  float total = 0.0f;
  float cur = 0.0f;
  bool stepped = false;
  int32_t Step(float dt);
  int32_t Release() const;
};

// What the level-up button does.
struct LevelUpDecision {
  enum class Kind { LimitLevel, Send, Warn } kind = Kind::Send;
  int64_t wasted = 0;  // experience past the previewed level (Warn)
};
LevelUpDecision Wasted(int64_t heroExp, int64_t totalAddExp, int64_t previewExp);

// --- Promotion -----------------------------------------------------------------
struct PromotionCost {
  int64_t shownItem = 0;  // the second index when set, else the first
  int64_t itemA = 0, itemB = 0;
  int64_t held = 0;  // both items together
  int32_t required = 0;
  int64_t money = 0;
  eNetCurrencyType currency = eNetCurrencyType::VIS;
};
struct PromotionRow {
  int64_t item1 = 0, item2 = 0;
  int32_t count = 0;
  int64_t money = 0;
  eNetCurrencyType moneyType = eNetCurrencyType::NONE;
};
// `heldA`, `heldB`: the held counts of both items over all their stacks.
PromotionCost PromotionRequirement(const PromotionRow& row, int64_t heldA, int64_t heldB);
// The notice key of the first cost not met, empty when both are.
std::string CostCheck(const PromotionCost& cost, int64_t moneyHeld);
// "<color=#FF0000>h/r</color>" when short, else in "#56FF32".
std::string RequireCountText(int64_t held, int64_t required);

// The animator state of an item grade's effect: "Fx_Grade_03_Epic", "Empty".
std::string GradeStateName(int32_t grade);
// A tier's colour on the promotion result page.
engine::Color TierColor(eNetCharTierType tier);
// A tier's name as a text key; an undefined value prints its number.
std::string TierName(eNetCharTierType tier);
// The tier after `tier` (undefined past the last).
eNetCharTierType NextTier(eNetCharTierType tier);

// --- Skill costs -----------------------------------------------------------------
// One requirement: items of either index count together.
struct ItemPair {
  int64_t first = 0, second = 0;
  bool operator==(const ItemPair&) const = default;
};
// The costs of one upgrade row: up to three pairs with counts, and money.
struct UpgradeRow {
  std::array<ItemPair, 3> pairs{};
  std::array<int32_t, 3> counts{};
  int64_t money = 0;
  eNetCurrencyType moneyType = eNetCurrencyType::NONE;
};
// The costs of a span of levels: the pairs in the order first met, equal
// pairs summed, empty pairs left out; the money summed.
struct UpgradeCost {
  std::vector<std::pair<ItemPair, int64_t>> items;
  int64_t money = 0;
  eNetCurrencyType currency = eNetCurrencyType::VIS;
};
void AddUpgradeRow(UpgradeCost& cost, const UpgradeRow& row);
// Every pair covered by what is owned (`owned(pair)`) and the money held.
template <class Owned>
bool MaterialsCheck(const UpgradeCost& cost, Owned owned, int64_t moneyHeld) {
  for (const auto& [pair, count] : cost.items)
    if (owned(pair) < count) return false;
  return moneyHeld >= cost.money;
}

// --- Stats -----------------------------------------------------------------------
// A stat as a whole number: truncated toward zero and saturated; NaN and
// infinities give 0.
int32_t TruncateStat(float value);
struct StatRange {
  float min = 0.0f;
  float max = 0.0f;
};
// "a~b" of the truncated ends, one value when they agree.
std::string RangeText(float lo, float hi);

}  // namespace VORN::growth
