#pragma once
// The team panel's working copy and the rules it is edited and saved by:
// three hero slots (each with its own copy of the leader slot), the pet,
// the leader slot, and which preset was applied. Pure over the values
// handed in; the panel draws the copy and sends it.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VORN {

class cCharacterData;
class cPetPawnData;

namespace team {

using HeroPtr = std::shared_ptr<cCharacterData>;
using PetPtr = std::shared_ptr<cPetPawnData>;

constexpr int32_t kSlotCount = 3;

// Whether a hero uid stands in the saved team with a dead pawn.
using DeadTeamHero = std::function<bool(uint64_t uid)>;

struct EditResult {
  enum class Kind { Applied, Emptied, Unchanged, Refused };
  Kind kind = Kind::Unchanged;
  std::string refusal;  // the message key of a refusal
  static EditResult Refuse(std::string key) { return {Kind::Refused, std::move(key)}; }
  bool Changed() const { return kind == Kind::Applied || kind == Kind::Emptied; }
};

// The saved team the copy is compared with.
struct SavedTeam {
  std::array<int64_t, kSlotCount> heroKinds{};  // table index per slot, 0 empty
  int32_t leaderSlot = 0;
  int64_t petIndex = 0;
};

struct TeamCopy {
  struct Slot {
    HeroPtr hero;
    int32_t leaderSlot = 0;  // the slot's own copy of the leader slot
  };
  std::array<Slot, kSlotCount> slots;
  PetPtr pet;
  int32_t leaderSlotIndex = 0;

  static uint64_t UidOf(const HeroPtr& hero);
  static int64_t KindOf(const HeroPtr& hero);
  uint64_t Uid(int32_t slot) const { return UidOf(slots[static_cast<size_t>(slot)].hero); }
  int64_t Kind(int32_t slot) const { return KindOf(slots[static_cast<size_t>(slot)].hero); }
  int64_t PetIndex() const;
  bool IsLeaderSlot(int32_t slot) const { return slots[static_cast<size_t>(slot)].leaderSlot == slot; }

  // A hero put into slot `t` (none empties it): a hero of the same kind in
  // another slot changes places with what `t` held.
  EditResult Apply(int32_t t, HeroPtr hero, const DeadTeamHero& dead, bool pvp);
  // The leader's hero may be replaced, never removed.
  EditResult Remove(int32_t t);
  EditResult ApplyPet(PetPtr pet);
  // The copy differs from the saved team by hero kind per slot, by a slot's
  // leader copy or by pet.
  bool IsDifferentDeck(const SavedTeam& saved) const;
  // Any slot holding a saved-team hero whose pawn is dead.
  bool HasDeadTeamHero(const DeadTeamHero& dead) const;
  std::array<uint64_t, kSlotCount> Uids() const;
};

// The character indexes of limit group `group`: the first run of its
// records in table order; none for a group not above 0.
std::vector<int64_t> GroupScan(int64_t group);
// The limit group of a map-limit index: its record's CHAR_LIMIT_INDEX, or 0
// (no group) when the record is missing.
int64_t LimitGroupOf(int64_t mapLimitIdx);

// Automatic arrangement. `candidates` are the owned heroes with their
// battle power; `open(slot)` is the slot's lock gate; `presetLeader` the
// applied preset's leader slot, if any.
struct ArrangeInput {
  std::vector<std::pair<HeroPtr, int32_t>> candidates;
  std::vector<int64_t> allowed;
  int32_t leaderSlot = 0;
  std::function<bool(int32_t slot)> open;
  std::optional<int32_t> presetLeader;
  PetPtr bestPet;
};
void AutoArrange(TeamCopy& copy, ArrangeInput in);

// What accept does with the copy.
struct AcceptDecision {
  enum class Kind { DeckExchange, PetThenChange, Refuse, Resurrect };
  Kind kind = Kind::PetThenChange;
  std::string refusal;
};
struct AcceptInput {
  bool gvg = false;
  bool fighting = false;
  bool allDead = false;  // every party pawn under 1 HP (guild battle)
  int64_t mapLimitIdx = 0;
  std::vector<int64_t> mapCharLimitIdxs;  // the picker's list, when filled
  uint8_t deckSlot = 0;                   // the applied, unedited preset
};
AcceptDecision Accept(const TeamCopy& copy, const AcceptInput& in);

// The pet request a save needs: none, a release of the equipped pet or a
// summon of the copy's pet.
struct PetRequest {
  enum class Kind { None, Release, Summon };
  Kind kind = Kind::None;
  int64_t petIndex = 0;
};
PetRequest PetChange(int64_t copyPet, int64_t equippedPet);

// The accept cool-down in float seconds (1500 ms is 1.5 s).
float CoolDownSeconds(int32_t milliseconds);

// The preset editor's three hero places and its leader place: a click on a
// hero places it (or takes it out when it is there); the leader follows the
// first filled place.
struct PresetEditor {
  struct Place {
    int64_t index = 0;
    uint64_t uid = 0;
  };
  std::array<Place, 3> places{};
  int32_t leader = 0;

  bool Empty(size_t i) const { return places[i].uid == 0; }
  // False when every place is filled and the hero is in none.
  bool RegistChar(int64_t index, uint64_t uid);
  void RemoveChar(int64_t index);
  void ChangeLeader(int32_t previous);
};

// The display pet card's skill lines from the pet's table row (by index):
// every passive ability line, and each active skill's name once with every
// one of its ability lines. Missing rows leave their lines out.
struct PetSkillLines {
  std::string passive;
  std::string active;
  std::string active2;
};
PetSkillLines PetSkillTexts(int64_t petIndex);

}  // namespace team
}  // namespace VORN
