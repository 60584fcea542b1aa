/*
 * Pure calculations behind the pet screens, with no widgets or shared state, so the same inputs
 * give the same result. The synthesis part works as a chain: PetAutoRegister or repeated
 * PetMixTargetSlot picks fill the slots, PetMixRequest turns the filled slots into counts, and the
 * odds functions describe the outcome. The time functions cut seconds down to whole ones through
 * WholeSeconds, except the hatch price, which rounds up. Out-of-range input mostly yields a
 * neutral value (0, false, "Empty", nullopt) rather than an error.
 */
#include "ui/screens/pet/PetRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "runtime/Format.h"

namespace VORN {

// Grade 4 gives "Fx_Grade_04_Hero". The range test must come first, since grade - 1 indexes the
// word table.
std::string PetGradeEffectState(int32_t grade) {
  static constexpr std::string_view kWords[] = {"Normal", "Magic", "Epic", "Hero", "Legendary", "Mythic"};
  if (grade < 1 || grade > 6) return "Empty";
  return runtime::Format("Fx_Grade_{0:00}_{1}", {grade, kWords[grade - 1]});
}

// The slot being edited does not count against itself: for deck 110 and pet 7, an entry {111, 7}
// blinds the pet and {110, 7} does not. Entries are not filtered by slot range here, so the
// caller's span decides which decks count.
bool IsPetInOtherGuildDeck(int32_t deckType, int64_t petIdx, std::span<const PetDeckEntry> decks) {
  if (deckType < kGuildBattleDeckFirst || deckType > kGuildBattleDeckLast) return false;
  return std::any_of(decks.begin(), decks.end(),
                     [&](const PetDeckEntry& d) { return d.slot != deckType && d.petIndex == petIdx; });
}

int32_t PetGradeFilterBit(int32_t grade) { return grade >= 1 && grade <= 6 ? 1 << grade : 0; }

// The value i + 1 is a mask and not a shift: toggles 0 and 1 give 1 and 2, while a toggle 2 would
// give 3 and touch both bits. Switching off clears only when the whole mask is set.
void PetFilterEdit::HaveToggle(int32_t i, bool on) {
  const int32_t bits = i + 1;
  if (on) haveState |= bits;
  else if ((haveState & bits) == bits) haveState &= ~bits;
}

// The bound of 29 keeps the highest shift at 30, below the sign bit. Toggle 2 drives bit 8, the
// one PetGradeFilterBit gives for grade 3.
void PetFilterEdit::GradeToggle(int32_t i, bool on) {
  if (i < 0 || i > 29) return;
  const int32_t bit = 1 << (i + 1);
  if (on) grade |= bit;
  else grade &= ~bit;
}

// The passed bits are stored before the toggles run, so bits without a toggle keep their values.
// With hideHave the have state stays exactly as passed. The grade loop reads bit i + 1, the same
// bit GradeToggle writes, so it leaves the grade mask unchanged.
void PetFilterEdit::Open(int32_t have, int32_t gradeBits, bool hideHave, bool onlyHave_, int32_t haveToggles,
                         int32_t gradeToggles) {
  haveState = have;
  grade = gradeBits;
  onlyHave = onlyHave_;
  if (!hideHave) {
    for (int32_t i = 0; i < haveToggles && i < 31; ++i) HaveToggle(i, (have >> i & 1) != 0);
  }
  for (int32_t i = 0; i < gradeToggles && i < 30; ++i) GradeToggle(i, (gradeBits >> (i + 1) & 1) != 0);
}

void PetFilterEdit::Reset() {
  grade = kPetFilterEverything;
  // With onlyHave the have state is fixed by the opener and survives a reset.
  if (!onlyHave) haveState = kPetFilterEverything;
}

void SortPetKeys(std::vector<PetListKey>& keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const PetListKey& x, const PetListKey& y) {
    if (x.owned != y.owned) return x.owned;
    if (x.grade != y.grade) return x.grade < y.grade;
    return x.petIdx < y.petIdx;
  });
}

int32_t PetListStartRow(int32_t liveCells, int32_t summonedPos, int32_t viewable) {
  int32_t visible = liveCells - 2;
  if (visible < 0) visible = 9;
  // With 12 live cells, 10 rows count as visible: pet 30 of 35 starts at min(30, 25) = 25, so the
  // list does not scroll past its end. Position -1, or a list shorter than the view, ends at 0.
  return std::max(0, std::min(summonedPos, viewable - visible));
}

int32_t PetMixSet(int32_t grade) { return grade < 5 ? 1 : 2; }

int32_t PetMixTargetSlot(std::span<const int32_t> slotCounts) {
  if (slotCounts.empty()) return 0;
  const int32_t most = *std::max_element(slotCounts.begin(), slotCounts.end());
  for (size_t i = 0; i < slotCounts.size(); ++i) {
    if (slotCounts[i] < most) return static_cast<int32_t>(i);
  }
  return 0;
}

bool PetMixSlotsFull(int32_t total, int32_t slots, int32_t limitPerSlot) {
  // The product is taken in 64 bits so a large limit cannot overflow. With 0 slots a total of 0
  // already counts as full.
  return static_cast<int64_t>(total) >= static_cast<int64_t>(slots) * limitPerSlot;
}

// Rows must come grouped by grade, because a change of grade closes the group before it. With 3
// slots and a limit of 2, spares A, A, B, B, B give five picks and one whole pass: the slots get
// A, A and B, and the last two B stay unused.
PetAutoRegistration PetAutoRegister(std::span<const PetMixRow> rows, const std::function<int32_t(int32_t)>& slotsOf,
                                    int32_t limitPerSlot, int32_t firstSetSlots) {
  int64_t needed = firstSetSlots;
  int64_t collected = 0;
  int32_t grade = 0;
  int32_t slots = firstSetSlots;
  std::vector<int64_t> picks;
  for (const auto& row : rows) {
    const int64_t spare = static_cast<int64_t>(row.owned) - 1;
    if (spare < 1) continue;
    if (grade != 0 && row.grade != grade) {
      // The finished grade is enough, so stop here; otherwise its picks are dropped and counting
      // restarts with the new grade.
      if (collected >= needed) break;
      picks.clear();
      collected = 0;
    }
    grade = row.grade;
    slots = slotsOf(grade);
    needed = slots;
    // Room left under slots × limit; clamped at 0 so the take never goes negative.
    const int64_t room = std::max<int64_t>(static_cast<int64_t>(slots) * limitPerSlot - collected, 0);
    const int64_t take = std::min(spare, room);
    picks.insert(picks.end(), static_cast<size_t>(take), row.petIdx);
    collected += take;
  }
  PetAutoRegistration out;
  if (collected < needed || slots < 1) return out;
  out.grade = grade;
  const size_t per = picks.size() / static_cast<size_t>(slots);
  out.slots.resize(static_cast<size_t>(slots));
  for (size_t k = 0; k < out.slots.size(); ++k) {
    out.slots[k].assign(picks.begin() + static_cast<std::ptrdiff_t>(k * per),
                        picks.begin() + static_cast<std::ptrdiff_t>(k * per + per));
  }
  return out;
}

// Slots {7, 7} and {7, 9} with n = 2 give {7, 3}, {9, 1}. A linear search is used because the
// output must keep first-seen order. A slot holding fewer than n gives what it has, and a negative
// n gives nothing.
std::vector<std::pair<int64_t, int32_t>> PetMixRequest(std::span<const std::vector<int64_t>> slots, int32_t n) {
  std::vector<std::pair<int64_t, int32_t>> out;
  for (const auto& slot : slots) {
    const size_t take = std::min(slot.size(), static_cast<size_t>(std::max(n, 0)));
    for (size_t i = 0; i < take; ++i) {
      auto it = std::find_if(out.begin(), out.end(), [&](const auto& p) { return p.first == slot[i]; });
      if (it == out.end()) out.emplace_back(slot[i], 1);
      else ++it->second;
    }
  }
  return out;
}

PetMixOdds SumPetMixOdds(std::span<const PetMixOutput> outputs, int32_t registeredGrade) {
  PetMixOdds odds;
  // An output of a grade other than the registered one, higher or lower, counts as up.
  for (const auto& o : outputs) (o.grade == registeredGrade ? odds.same : odds.up) += o.rate;
  return odds;
}

std::optional<std::pair<std::string_view, std::string_view>> PetMixOddsKeys(int32_t grade) {
  static constexpr std::string_view kKeys[] = {
      "UI_PET_SYNTHETIC_CONFIRMATION_NORMAL_RATE", "UI_PET_SYNTHETIC_CONFIRMATION_MAGIC_RATE",
      "UI_PET_SYNTHETIC_CONFIRMATION_RARE_RATE",   "UI_PET_SYNTHETIC_CONFIRMATION_EPIC_RATE",
      "UI_PET_SYNTHETIC_CONFIRMATION_LEGENDARY_RATE", "UI_PET_SYNTHETIC_CONFIRMATION_MYTHIC_RATE"};
  if (grade < 1 || grade > 5) return std::nullopt;
  // The table is indexed by grade from 0, so [grade - 1] is the grade itself and [grade] the next;
  // grade 5 is the last with a next one.
  return std::pair{kKeys[grade - 1], kKeys[grade]};
}

std::string PetMixOddsText(std::string_view sameColor, std::string_view sameName, int64_t same,
                           std::string_view upColor, std::string_view upName, int64_t up) {
  return runtime::Format("<color=#{0}>{1} : {2}%</color> \n<color=#{3}>{4} : {5}%</color>",
                         {sameColor, sameName, static_cast<double>(same) * 0.0001, upColor, upName,
                          static_cast<double>(up) * 0.0001});
}

}  // namespace VORN

namespace VORN {

namespace {

int64_t WholeSeconds(double seconds) {
  // Written as a negated test so that NaN also gives 0. The cap below is needed because casting a
  // double beyond the int64 range is undefined.
  if (!(seconds > 0)) return 0;
  if (seconds >= 9.0e15) return static_cast<int64_t>(9.0e15);
  return static_cast<int64_t>(seconds);
}

}  // namespace

std::string PetHmsText(double seconds) {
  PetHmsBuffer out;
  return std::string(PetHmsChars(seconds, out));
}

// 3725.9 seconds give "1:2:5". The returned view points into the caller's buffer and holds only
// while that buffer lives and is not rewritten.
std::string_view PetHmsChars(double seconds, PetHmsBuffer& out) {
  const int64_t s = WholeSeconds(seconds);
  char* at = out.data();
  char* const end = out.data() + out.size();
  const int64_t parts[] = {s / 3600 % 24, s / 60 % 60, s % 60};
  for (size_t i = 0; i < 3; ++i) {
    if (i > 0) *at++ = ':';
    at = std::to_chars(at, end, parts[i]).ptr;
  }
  return {out.data(), static_cast<size_t>(at - out.data())};
}

// 601 seconds with a 600000 ms step give ceil(601 / 600) = 2 steps, so a step price of 10 costs
// 20. The step is at least 1 second, which avoids a division by zero. Time at or below zero costs
// nothing, and the cap keeps the count within int32.
int64_t PetFastHatchPrice(double remainTimeSec, int64_t reductionMs, int32_t stepPrice) {
  const int64_t step = std::max<int64_t>(reductionMs / 1000, 1);
  const float steps = std::ceil(static_cast<float>(remainTimeSec) / static_cast<float>(step));
  if (!(steps > 0.0f)) return 0;
  const auto whole = static_cast<int64_t>(std::min(steps, 2.0e9f));
  return static_cast<int64_t>(static_cast<int32_t>(whole) * static_cast<int64_t>(stepPrice));
}

int64_t PetNextDailyReset(int64_t nowUnix, std::string_view timeOfDay) {
  constexpr int64_t kDay = 86400;
  // Division is floored by hand for times before 1970, where C++ would round toward zero. At
  // 100000 with "05:00:00" the result is 172800 + 18000 = 190800, on tomorrow's date even if
  // today's reset is still ahead.
  const int64_t tomorrow = (nowUnix >= 0 ? nowUnix / kDay : (nowUnix - kDay + 1) / kDay) * kDay + kDay;
  int h = 0, m = 0, s = 0;
  char tail = 0;
  const std::string text(timeOfDay);
  // The extra %c catches trailing characters: "05:00:00x" reads four items instead of three and
  // falls back to midnight.
  if (std::sscanf(text.c_str(), "%2d:%2d:%2d%c", &h, &m, &s, &tail) != 3 || h < 0 || h > 23 || m < 0 || m > 59 ||
      s < 0 || s > 59)
    return tomorrow;
  return tomorrow + h * 3600 + m * 60 + s;
}

// Only the largest unit is shown, rounded down: 90000 gives 1 day, 5400 gives 1 hour, 59 gives the
// bare 59.
PetTimeLeftText PetFixationTimeText(double seconds) {
  const int64_t s = WholeSeconds(seconds);
  const int64_t days = s / 86400, hours = s / 3600 % 24, minutes = s / 60 % 60;
  if (days >= 1) return {"UI_PET_CONFIRMATION_TIME_DAY", days};
  if (hours < 1 && minutes < 1) return {"{0}", s % 60};
  if (hours < 1) return {"UI_PET_CONFIRMATION_TIME_MINUTE", minutes};
  return {"UI_PET_CONFIRMATION_TIME_HOUR", hours};
}

}  // namespace VORN
