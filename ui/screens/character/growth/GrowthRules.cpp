/*
 * Calculates experience card choices, level previews, promotion and upgrade costs, and the texts
 * and colours that show them. The functions work on rows and counts passed in by the caller and
 * keep no state between calls; what must persist lives in the caller's cards, totals, costs or
 * HoldTimer. BuildCardList fixes the card order that AutoSelect depends on, and ChangeCount then
 * adjusts single cards against the same running total. Experience and cost sums are clamped at the
 * 64-bit limits instead of wrapping.
 */
#include "ui/screens/character/growth/GrowthRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/Format.h"

namespace VORN::growth {

namespace {

int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t out = 0;
  if (!__builtin_add_overflow(a, b, &out)) return out;
  // An addition overflows only when both operands have the same sign, so the sign of b alone tells
  // which limit was passed.
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t SaturatingSub(int64_t a, int64_t b) {
  int64_t out = 0;
  if (!__builtin_sub_overflow(a, b, &out)) return out;
  // A subtraction can pass the upper limit only when b is negative, hence the reversed test
  // compared with SaturatingAdd.
  return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// Moves one card from held to used, so the sum of both counts is unchanged. The callers check
// beforehand that a card is left.
void TakeOne(ExpCard& card, int64_t& total) {
  total = SaturatingAdd(total, card.addExpValue);
  card.haveCount -= 1;
  card.useCount += 1;
}

}  // namespace

// Returns a pointer into the caller's rows, valid only while those rows exist, or null when the
// level is absent.
const ExpLevel* LevelRow(ExpLevels levels, int32_t level) {
  for (const ExpLevel& row : levels)
    if (row.level == level) return &row;
  return nullptr;
}

std::vector<ExpCard> BuildCardList(std::vector<CardKind> kinds) {
  // Cards are ordered by grade, then by experience, with a missing experience counted as 0. The
  // stable sort keeps equal kinds in their given order.
  std::stable_sort(kinds.begin(), kinds.end(), [](const CardKind& x, const CardKind& y) {
    if (x.grade != y.grade) return x.grade < y.grade;
    return x.exp.value_or(0) < y.exp.value_or(0);
  });
  std::vector<ExpCard> cards;
  cards.reserve(kinds.size());
  for (const CardKind& kind : kinds) cards.push_back(ExpCard{kind.itemIndex, kind.exp.value_or(0), -1, 0});
  return cards;
}

// Finds the row the total falls into and the row one level below it. Levels must be ordered by
// rising experience, since the first row that reaches the total wins. With rows at 100, 200 and
// 300, totals 150 and 200 both give the 200 row with the 100 row before it, and 201 gives the 300
// row.
Band PreviewBand(ExpLevels levels, int64_t total, int32_t tierLastLevel, eNetCharTierType tier, Band held) {
  // The held band is returned without a look at the levels or the tier, so it must come from the
  // same ones.
  if (held.cur && held.pre && total > held.pre->exp && total <= held.cur->exp) return held;
  const ExpLevel* row = nullptr;
  for (const ExpLevel& r : levels)
    if (r.exp >= total) {
      row = &r;
      break;
    }
  // A total beyond the last row falls back to the last level of the tier.
  if (!row) row = LevelRow(levels, tierLastLevel);
  // The preview never shows the next tier.
  if (row && row->tier != tier && row->level > std::numeric_limits<int32_t>::min())
    row = LevelRow(levels, row->level - 1);
  if (!row) return {};
  // The lowest level has no row before it, so pre is null there and callers must allow for that.
  const ExpLevel* pre = row->level > std::numeric_limits<int32_t>::min() ? LevelRow(levels, row->level - 1) : nullptr;
  return {row, pre};
}

// Spends large cards first without passing the need, then closes the gap from the small end. With
// cards worth 100, 500 and 1000, five of each, and a need of 1750, the first pass takes one 1000,
// one 500 and two 100s, leaving 50; the second adds one more 100 for a total of 1800.
AutoChoice AutoSelect(std::vector<ExpCard>& cards, std::span<const int64_t> held, int64_t need) {
  AutoChoice out;
  const auto n = static_cast<int32_t>(cards.size());
  for (int32_t i = n - 1; i >= 0; --i) {
    ExpCard& card = cards[static_cast<size_t>(i)];
    card.haveCount = static_cast<size_t>(i) < held.size() ? held[static_cast<size_t>(i)] : 0;
    card.useCount = 0;
    // Without the test for a positive value, a card worth 0 would be used up to the last one for
    // no gain.
    while (card.addExpValue > 0 && card.haveCount > 0 && need >= card.addExpValue) {
      out.lastIndex = i;
      TakeOne(card, out.totalAddExp);
      need -= card.addExpValue;
    }
    out.visited.push_back(i);
  }
  for (int32_t i = 0; i < n; ++i) {
    ExpCard& card = cards[static_cast<size_t>(i)];
    // A card still held after the first pass is worth more than the remaining need, so the first
    // one found is enough. Its index then appears in visited a second time.
    if (card.addExpValue > 0 && card.haveCount > 0) {
      out.lastIndex = i;
      TakeOne(card, out.totalAddExp);
      need = SaturatingSub(need, card.addExpValue);
      out.visited.push_back(i);
    }
    if (need < 1) break;
  }
  return out;
}

// Returns whether anything changed. Removal gives back one card whatever k is. Adding tries a
// batch of k and otherwise takes a single card: with room 1000, cards worth 300 and k 10, the
// batch of 3000 does not fit and one card is added.
bool ChangeCount(ExpCard& card, bool add, int32_t k, int64_t& totalAddExp, int64_t room) {
  if (!add) {
    if (card.useCount == 0) return false;
    card.haveCount += 1;
    card.useCount -= 1;
    totalAddExp = SaturatingSub(totalAddExp, card.addExpValue);
    return true;
  }
  if (card.haveCount <= 0 || totalAddExp >= room) return false;
  int64_t batch = 0;
  // The batch is compared with the whole room under the cap, not with what
  // the current choice leaves of it.
  if (k >= 2 && card.haveCount >= k && !__builtin_mul_overflow(int64_t{k}, card.addExpValue, &batch) &&
      room >= batch) {
    card.haveCount -= k;
    card.useCount += k;
    totalAddExp = SaturatingAdd(totalAddExp, batch);
    return true;
  }
  TakeOne(card, totalAddExp);
  return true;
}

int32_t HoldTimer::Step(float dt) {
  total += dt;
  cur += dt;
  int32_t change = 0;
  // The boosted step is tested first, so a long hold moves by 10 at its own interval. One call
  // yields at most one step, and resetting cur drops any time beyond the interval.
  if (total >= kBoost && cur >= kBoostInterval) {
    change = 10;
  } else if (cur >= kStep) {
    change = 1;
  }
  if (change != 0) {
    cur = 0.0f;
    stepped = true;
  }
  return change;
}

// A press released at exactly 0.8 s has already stepped once: no tap on top.
int32_t HoldTimer::Release() const { return total <= kStep && !stepped ? 1 : 0; }

LevelUpDecision Wasted(int64_t heroExp, int64_t totalAddExp, int64_t previewExp) {
  if (heroExp == previewExp) return {LevelUpDecision::Kind::LimitLevel, 0};
  // Experience 900 plus 300 with a preview of 1000 wastes 200 and gives Warn; adding only 100
  // wastes nothing and gives Send.
  const int64_t w = SaturatingSub(SaturatingAdd(heroExp, totalAddExp), previewExp);
  if (w < 1) return {LevelUpDecision::Kind::Send, 0};
  return {LevelUpDecision::Kind::Warn, w};
}

PromotionCost PromotionRequirement(const PromotionRow& row, int64_t heldA, int64_t heldB) {
  PromotionCost cost;
  cost.itemA = row.item1;
  cost.itemB = row.item2;
  cost.shownItem = row.item2 != 0 ? row.item2 : row.item1;
  // Both items count towards the one required number, while only one is shown, the second if there
  // is one.
  cost.held = SaturatingAdd(heldA, heldB);
  cost.required = row.count;
  cost.money = row.money;
  cost.currency = row.moneyType == eNetCurrencyType::NONE ? eNetCurrencyType::VIS : row.moneyType;
  return cost;
}

// Returns the message key of the first shortage, or an empty string when the cost is covered.
// Items are tested before money, so lacking both reports the item.
std::string CostCheck(const PromotionCost& cost, int64_t moneyHeld) {
  if (cost.held < cost.required) return "ERRMSG_HAVE_NOT_ITEM";
  if (moneyHeld < cost.money) {
    if (cost.currency == eNetCurrencyType::VIS) return "ERRMSG_HAVE_NOT_VIS";
    const char* name = EnumNameeNetCurrencyType(cost.currency);
    return std::string("ERRMSG_HAVE_NOT_") +
           (name && *name ? std::string(name) : std::to_string(static_cast<int32_t>(cost.currency)));
  }
  return {};
}

std::string RequireCountText(int64_t held, int64_t required) {
  return runtime::Format(held < required ? "<color=#FF0000>{0}/{1}</color>" : "<color=#56FF32>{0}/{1}</color>",
                         {held, required});
}

std::string GradeStateName(int32_t grade) {
  // RARE and EPIC are named "Epic" and "Hero" as the animator's states are.
  static const char* const kWords[] = {"Normal", "Magic", "Epic", "Hero", "Legendary", "Mythic"};
  // The range test also guards the array index below. Grade 3 gives "Fx_Grade_03_Epic".
  if (grade < 1 || grade > 6) return "Empty";
  return runtime::Format("Fx_Grade_{0:00}_{1}", {grade, std::string(kWords[grade - 1])});
}

engine::Color TierColor(eNetCharTierType tier) {
  const char* html = "#FFFFFFFF";
  switch (tier) {
    case eNetCharTierType::PAGE: html = "#69AF50FF"; break;
    case eNetCharTierType::SQUIRE: html = "#5A96E6FF"; break;
    case eNetCharTierType::VETERAN: html = "#D7A0FFFF"; break;
    case eNetCharTierType::EXPERT: html = "#FAC337FF"; break;
    case eNetCharTierType::MASTER: html = "#A07319FF"; break;
    case eNetCharTierType::HIGHMASTER: html = "#F005F0FF"; break;
    case eNetCharTierType::GRANDMASTER: html = "#FF0000FF"; break;
    default: break;
  }
  engine::Color c(1, 1, 1, 1);
  // A failed parse resets the colour to white in case c was changed on the way.
  if (!engine::ColorUtility::TryParseHtmlString(html, c)) c = engine::Color(1, 1, 1, 1);
  return c;
}

std::string TierName(eNetCharTierType tier) {
  const char* name = EnumNameeNetCharTierType(tier);
  if (name && *name) return name;
  return std::to_string(static_cast<int32_t>(tier));
}

eNetCharTierType NextTier(eNetCharTierType tier) {
  const auto v = static_cast<int32_t>(tier);
  // The cap keeps the number within int8_t; the result is simply the next number and need not have
  // a named tier.
  return static_cast<eNetCharTierType>(std::min(v + 1, int32_t{std::numeric_limits<int8_t>::max()}));
}

// Adds one row to a running cost, so it is called once for each upgrade step. Items merge only
// when the whole pair matches: 3 and then 4 of the same pair become one entry of 7.
void AddUpgradeRow(UpgradeCost& cost, const UpgradeRow& row) {
  for (size_t i = 0; i < row.pairs.size(); ++i) {
    const ItemPair& pair = row.pairs[i];
    if (pair.first == 0 && pair.second == 0) continue;
    auto it = std::find_if(cost.items.begin(), cost.items.end(), [&](const auto& e) { return e.first == pair; });
    if (it == cost.items.end()) {
      cost.items.emplace_back(pair, row.counts[i]);
    } else {
      it->second = SaturatingAdd(it->second, row.counts[i]);
    }
  }
  cost.money = SaturatingAdd(cost.money, row.money);
  if (row.moneyType != eNetCurrencyType::NONE) cost.currency = row.moneyType;
}

int32_t TruncateStat(float value) {
  if (!std::isfinite(value)) return 0;
  // The range is tested before the cast because converting a float outside int32_t is undefined.
  // The literal rounds to 2147483648 as a float, so the test catches the first value that no
  // longer fits.
  if (value >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

std::string RangeText(float lo, float hi) {
  const int32_t a = TruncateStat(lo), b = TruncateStat(hi);
  // The ends are compared after truncation: 10.2 and 10.9 show "10", while 10.9 and 11.1 show
  // "10~11".
  if (a == b) return runtime::Format("{0}", {a});
  return runtime::Format("{0}~{1}", {a, b});
}

}  // namespace VORN::growth
