#pragma once
// The pet screens' decisions as plain functions over values: the grade
// effect a frame plays, the guild-deck blind, the filter popup's bits, the
// pet list's order and first row, and the synthesis tab's slot filling,
// auto registration, request records and odds.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tables/gen/Enums.h"

namespace VORN {

// "Fx_Grade_{0:00}_{1}" for grades 1 to 6; the words are the effect
// clips' own, one step off the grade names from RARE on. Others: "Empty".
std::string PetGradeEffectState(int32_t grade);

// Deck slots of the guild battle; a list choosing a pet for one of them
// blinds pets already set in another.
inline constexpr int32_t kGuildBattleDeckFirst = 110;
inline constexpr int32_t kGuildBattleDeckLast = 112;
struct PetDeckEntry {
  int32_t slot = 0;
  int64_t petIndex = 0;
};
bool IsPetInOtherGuildDeck(int32_t deckType, int64_t petIdx, std::span<const PetDeckEntry> decks);

// 1 shl grade for grades 1 to 6, else 0.
int32_t PetGradeFilterBit(int32_t grade);
inline constexpr int32_t kPetFilterEverything = 2147483647;

// The filter popup's edit of {have state, grade} bits as its toggles drive
// it: have toggle i stands for the value i + 1, grade toggle i for the bit
// 1 shl (i + 1).
struct PetFilterEdit {
  int32_t haveState = kPetFilterEverything;
  int32_t grade = kPetFilterEverything;
  bool onlyHave = false;

  void HaveToggle(int32_t i, bool on);
  void GradeToggle(int32_t i, bool on);
  // Opening sets each toggle from the bits; each set writes its bits back.
  void Open(int32_t have, int32_t gradeBits, bool hideHave, bool onlyHave, int32_t haveToggles,
            int32_t gradeToggles);
  void Reset();
};

// List order: owned first, lower grade, lower pet index.
struct PetListKey {
  int64_t petIdx = 0;
  bool owned = false;
  int32_t grade = 0;
};
void SortPetKeys(std::vector<PetListKey>& keys);

// The first row shown so the summoned pet (position -1 when not listed) is
// in view: visible = live cells - 2, 9 when negative.
int32_t PetListStartRow(int32_t liveCells, int32_t summonedPos, int32_t viewable);

// ---- synthesis

// Pets of grade below 5 go to the first slot set, the others to the second.
int32_t PetMixSet(int32_t grade);
// The slot a tapped copy goes to: the first holding fewer than the fullest;
// slot 0 when all hold the same.
int32_t PetMixTargetSlot(std::span<const int32_t> slotCounts);
bool PetMixSlotsFull(int32_t total, int32_t slots, int32_t limitPerSlot);

struct PetMixRow {
  int64_t petIdx = 0;
  int32_t grade = 0;
  int32_t owned = 0;  // copies; one stays with the player
};
struct PetAutoRegistration {
  int32_t grade = 0;                     // 0: refused
  std::vector<std::vector<int64_t>> slots;  // per slot, in order
};
// The lowest grade (rows in list order) with at least one spare copy per
// slot, up to slots × limit copies of it; whole passes over the slots only.
// slotsOf gives the slot count of a grade's set.
PetAutoRegistration PetAutoRegister(std::span<const PetMixRow> rows, const std::function<int32_t(int32_t grade)>& slotsOf,
                                    int32_t limitPerSlot, int32_t firstSetSlots);

// What a synthesis of n per slot sends: counts by pet index, first seen first.
std::vector<std::pair<int64_t, int32_t>> PetMixRequest(std::span<const std::vector<int64_t>> slots, int32_t n);

struct PetMixOutput {
  int64_t rate = 0;  // per million
  int32_t grade = 0;
};
struct PetMixOdds {
  int64_t same = 0;
  int64_t up = 0;
};
PetMixOdds SumPetMixOdds(std::span<const PetMixOutput> outputs, int32_t registeredGrade);
// The text keys of the odds lines; none for grades without a next grade.
std::optional<std::pair<std::string_view, std::string_view>> PetMixOddsKeys(int32_t grade);
// "<color=#..>same : n%</color> \n<color=#..>next : m%</color>", rates in
// double precision (700000 → "70").
std::string PetMixOddsText(std::string_view sameColor, std::string_view sameName, int64_t same,
                           std::string_view upColor, std::string_view upName, int64_t up);

}  // namespace VORN

namespace VORN {

// ---- incubation and fixation

// "h:m:s" of whole seconds without leading zeros; the hours are the day's
// component (25 h reads "1:0:0"). Below 0 reads "0:0:0".
std::string PetHmsText(double seconds);
// The same text written into `out`, for a countdown's tick: no heap call.
using PetHmsBuffer = std::array<char, 32>;
std::string_view PetHmsChars(double seconds, PetHmsBuffer& out);
// The price of finishing a countdown now: the ceiling of the seconds left
// over the step (milliseconds / 1000, whole seconds) in single precision,
// times the step price.
int64_t PetFastHatchPrice(double remainTimeSec, int64_t reductionMs, int32_t stepPrice);
// The Unix time of tomorrow's UTC date at `timeOfDay` ("HH:mm:ss"); a time
// that does not read gives tomorrow at midnight.
int64_t PetNextDailyReset(int64_t nowUnix, std::string_view timeOfDay);

// A fixation card's time left: a text key and its number. "{0}" holds the
// bare seconds below a minute.
struct PetTimeLeftText {
  std::string_view key;
  int64_t value = 0;
};
PetTimeLeftText PetFixationTimeText(double seconds);

}  // namespace VORN
