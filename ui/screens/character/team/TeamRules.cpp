/*
 * Edits a three-slot team held in a TeamCopy and decides what a save of it asks for. Single edits
 * report an EditResult and AutoArrange rewrites the copy in one go, while Accept and PetChange
 * only read their input and return a decision for the caller to carry out. Heroes are matched by
 * table index, so two heroes of one kind count as the same, whereas the dead-hero checks go by
 * uid; an empty slot reads as 0 for both. The preset editor keeps its own places and leader apart
 * from TeamCopy, and the pet skill texts are built from table rows.
 */
#include "ui/screens/character/team/TeamRules.h"

#include <algorithm>

#include "state/cCharacterData.h"
#include "state/cPetData.h"
#include "state/models/ModelTables.h"
#include "tables/TableManager.h"
#include "tables/gen/cMapLimitTable.h"
#include "tables/gen/cPetBasicTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "ui/framework/SkillStanceTexts.h"
#include "ui/screens/character/hero/HeroListFilter.h"

namespace VORN::team {

uint64_t TeamCopy::UidOf(const HeroPtr& hero) { return hero ? hero->Uid() : 0; }
int64_t TeamCopy::KindOf(const HeroPtr& hero) { return hero ? hero->TableIndex() : 0; }
int64_t TeamCopy::PetIndex() const { return pet ? pet->Index() : 0; }

// As long as a kind sits in at most one slot, the refusals come before the first write, so a
// refused or unchanged result leaves the slots as they were.
EditResult TeamCopy::Apply(int32_t t, HeroPtr hero, const DeadTeamHero& dead, bool pvp) {
  if (t < 0 || t >= kSlotCount) return {};
  Slot& target = slots[static_cast<size_t>(t)];
  if (!hero) {
    target.hero = nullptr;
    return {EditResult::Kind::Emptied, {}};
  }
  if (!pvp && dead && dead(hero->Uid())) return EditResult::Refuse("ERRMSG_NOT_HERO_CHANGE");
  for (int32_t i = 0; i < kSlotCount; ++i) {
    Slot& other = slots[static_cast<size_t>(i)];
    if (KindOf(other.hero) != hero->TableIndex()) continue;
    // The same kind in the same slot counts as unchanged, even when the uid differs.
    if (i == t) return {};
    if (target.hero && dead && dead(target.hero->Uid())) return EditResult::Refuse("ERRMSG_NOT_HERO_CHANGE");
    // The swap hands the other slot whatever `t` holds, so an empty `t` would leave the leader
    // slot without a hero.
    if (other.leaderSlot == i && !target.hero) return EditResult::Refuse("ERRMSG_NOT_EMPTY_LEADER_SLOT");
    // With A in slot 0 and B in slot 1, putting A into slot 1 writes B to slot 0 here and A to
    // slot 1 after the loop. When `t` was empty this is a plain move.
    other.hero = target.hero;
  }
  target.hero = std::move(hero);
  return {EditResult::Kind::Applied, {}};
}

EditResult TeamCopy::Remove(int32_t t) {
  if (t < 0 || t >= kSlotCount) return {};
  // This reads the team's leaderSlotIndex, while Apply reads each slot's own leader copy, so the
  // two must be kept in step.
  if (t == leaderSlotIndex) return EditResult::Refuse("ERRMSG_NOT_HERO_CHANGE");
  slots[static_cast<size_t>(t)].hero = nullptr;
  return {EditResult::Kind::Emptied, {}};
}

EditResult TeamCopy::ApplyPet(PetPtr next) {
  // The index is read before the move below leaves `next` null.
  const int64_t index = next ? next->Index() : 0;
  // Only a real pet can be unchanged; passing none reports Emptied even when no pet was set.
  if (next && index == PetIndex()) return {};
  pet = std::move(next);
  return {index ? EditResult::Kind::Applied : EditResult::Kind::Emptied, {}};
}

bool TeamCopy::IsDifferentDeck(const SavedTeam& saved) const {
  for (int32_t i = 0; i < kSlotCount; ++i) {
    const Slot& slot = slots[static_cast<size_t>(i)];
    // Each slot's leader copy is compared, so one slot that differs from the saved leader is
    // enough to make the deck different.
    if (saved.heroKinds[static_cast<size_t>(i)] != KindOf(slot.hero) || saved.leaderSlot != slot.leaderSlot) return true;
  }
  return PetIndex() != saved.petIndex;
}

bool TeamCopy::HasDeadTeamHero(const DeadTeamHero& dead) const {
  // Calling an empty std::function would throw, so no predicate means no dead hero.
  if (!dead) return false;
  return std::any_of(slots.begin(), slots.end(), [&](const Slot& s) { return s.hero && dead(s.hero->Uid()); });
}

std::array<uint64_t, kSlotCount> TeamCopy::Uids() const {
  std::array<uint64_t, kSlotCount> out{};
  for (int32_t i = 0; i < kSlotCount; ++i) out[static_cast<size_t>(i)] = Uid(i);
  return out;
}

std::vector<int64_t> GroupScan(int64_t group) { return CharacterLimitIndexes(group); }

int64_t LimitGroupOf(int64_t mapLimitIdx) {
  if (mapLimitIdx < 1) return 0;
  const auto row = models::Row(TableManager::mapLimitTable(), mapLimitIdx);
  // A group index of 0 is no group, on every path that reads it.
  return row && row->CHAR_LIMIT_INDEX > 0 ? row->CHAR_LIMIT_INDEX : 0;
}

void AutoArrange(TeamCopy& copy, ArrangeInput in) {
  const auto allowed = [&in](const HeroPtr& h) {
    return std::find(in.allowed.begin(), in.allowed.end(), h->TableIndex()) != in.allowed.end();
  };
  auto& c = in.candidates;
  // Null heroes go first, because the later steps dereference each candidate.
  c.erase(std::remove_if(c.begin(), c.end(), [](const auto& e) { return !e.first; }), c.end());
  // A hero a locked slot keeps is not seated a second time beside it.
  for (int32_t s = 0; s < kSlotCount; ++s) {
    const HeroPtr& kept = copy.slots[static_cast<size_t>(s)].hero;
    if (!kept || !in.open || in.open(s)) continue;
    c.erase(std::remove_if(c.begin(), c.end(), [&](const auto& e) { return e.first->TableIndex() == kept->TableIndex(); }),
            c.end());
  }
  // The allowed list ranks and does not filter: with kind 7 allowed, a 7 of power 100 comes before
  // a 9 of power 900, yet the 9 may still be seated. Equal heroes keep their incoming order.
  std::stable_sort(c.begin(), c.end(), [&](const auto& x, const auto& y) {
    if (!in.allowed.empty()) {
      const bool ax = allowed(x.first), ay = allowed(y.first);
      if (ax != ay) return ax;
    }
    return x.second > y.second;
  });
  copy.leaderSlotIndex = in.leaderSlot;
  for (int32_t k = 0; k < kSlotCount; ++k) {
    // Seating starts at the leader slot and wraps, so the strongest candidate leads: leader slot 1
    // gives the order 1, 2, 0. Adding kSlotCount keeps a negative leader slot in range, as -1
    // starts at slot 2.
    const int32_t s = ((in.leaderSlot % kSlotCount) + kSlotCount + k) % kSlotCount;
    // The same gates as the slots' locks: a locked slot keeps its hero.
    if (in.open && !in.open(s)) continue;
    TeamCopy::Slot& slot = copy.slots[static_cast<size_t>(s)];
    // An open slot with no candidate left is emptied.
    slot.hero = static_cast<size_t>(k) < c.size() ? c[static_cast<size_t>(k)].first : nullptr;
    if (in.presetLeader) slot.leaderSlot = *in.presetLeader;
  }
  copy.pet = std::move(in.bestPet);
}

AcceptDecision Accept(const TeamCopy& copy, const AcceptInput& in) {
  const auto confirm = [&in] {
    return AcceptDecision{in.deckSlot != 0 ? AcceptDecision::Kind::DeckExchange : AcceptDecision::Kind::PetThenChange, {}};
  };
  const auto refuse = [](const char* key) { return AcceptDecision{AcceptDecision::Kind::Refuse, key}; };
  // Guild battle is settled before the combat and map checks, so neither can refuse it.
  if (in.gvg) return in.allDead ? AcceptDecision{AcceptDecision::Kind::Resurrect, {}} : confirm();
  if (in.fighting) return refuse("ERRMSG_COMBAT_STATE_TEAMSETTING");
  if (in.mapLimitIdx < 1) return confirm();
  // A filled list decides alone; the limit group's table is read only when the list is empty.
  const auto& listed = in.mapCharLimitIdxs;
  if (!listed.empty()) {
    for (int32_t i = 0; i < kSlotCount; ++i) {
      const int64_t kind = copy.Kind(i);
      if (kind != 0 && std::find(listed.begin(), listed.end(), kind) == listed.end())
        return refuse("ERRMSG_MAPLIMIT_TEAMSETTING_FAIL");
    }
    return confirm();
  }
  const int64_t group = LimitGroupOf(in.mapLimitIdx);
  if (group == 0) return confirm();
  std::vector<int64_t> kinds;
  for (int32_t i = 0; i < kSlotCount; ++i)
    if (copy.Kind(i) != 0) kinds.push_back(copy.Kind(i));
  // Each group member strikes out one matching hero, and any hero left over is outside the group.
  // Kinds 5 and 9 against members 5 and 7 leave 9, which refuses. An empty team leaves nothing and
  // is confirmed.
  for (int64_t member : GroupScan(group)) {
    if (kinds.empty()) break;
    if (auto at = std::find(kinds.begin(), kinds.end(), member); at != kinds.end()) kinds.erase(at);
  }
  return kinds.empty() ? confirm() : refuse("ERRMSG_MAPLIMIT_TEAMSETTING_FAIL");
}

PetRequest PetChange(int64_t copyPet, int64_t equippedPet) {
  if (copyPet == equippedPet) return {};
  if (copyPet == 0) return {PetRequest::Kind::Release, equippedPet};
  // Replacing one equipped pet by another is a single summon, with no release asked for.
  return {PetRequest::Kind::Summon, copyPet};
}

float CoolDownSeconds(int32_t milliseconds) { return milliseconds > 0 ? static_cast<float>(milliseconds) / 1000.0f : 0.0f; }

bool PresetEditor::RegistChar(int64_t index, uint64_t uid) {
  // This runs before the full check, so a click can still take a hero out of a full preset. The
  // uid test keeps empty places, whose index is 0, from matching.
  for (const Place& p : places)
    if (p.uid != 0 && p.index == index) {
      RemoveChar(index);
      return true;
    }
  size_t filled = 0;
  for (size_t i = 0; i < places.size(); ++i) filled += Empty(i) ? 0 : 1;
  if (filled == places.size()) return false;
  if (filled == 0) {
    places[0] = {index, uid};
    leader = 0;
    return true;
  }
  for (size_t i = 0; i < places.size(); ++i)
    if (Empty(i)) {
      places[i] = {index, uid};
      break;
    }
  // The new hero may have landed before the leader. With places 1 and 2 filled and leader 1, a
  // hero entering place 0 makes ChangeLeader skip 1 and pick 0.
  for (size_t i = 0; i < places.size(); ++i)
    if (!Empty(i)) {
      if (static_cast<int32_t>(i) != leader) ChangeLeader(leader);
      break;
    }
  return true;
}

void PresetEditor::RemoveChar(int64_t index) {
  for (size_t i = 0; i < places.size(); ++i) {
    if (places[i].uid == 0 || places[i].index != index) continue;
    // Cleared before the leader moves on; the other places keep their positions.
    places[i] = {};
    if (static_cast<int32_t>(i) == leader) ChangeLeader(leader);
    return;
  }
}

void PresetEditor::ChangeLeader(int32_t previous) {
  for (size_t i = 0; i < places.size(); ++i)
    if (static_cast<int32_t>(i) != previous && !Empty(i)) {
      leader = static_cast<int32_t>(i);
      return;
    }
  // With no other filled place the leader falls back to place 0.
  leader = 0;
}

namespace {

// The level-1 ability-value rows of a skill, in slot order.
std::vector<std::shared_ptr<const tbl::cSkillAbilityValueTable_Record>> PetSkillValues(int64_t skillIndex) {
  std::vector<std::shared_ptr<const tbl::cSkillAbilityValueTable_Record>> out;
  // Ability values hang on the skill's level row, so a skill without a level 1 row yields no
  // lines.
  const auto level = models::Row(TableManager::skillLevelTable(), skillIndex, int64_t{1});
  if (!level) return out;
  for (int64_t value : {level->SKILL_ABILITYVALUE_INDEX_01, level->SKILL_ABILITYVALUE_INDEX_02,
                        level->SKILL_ABILITYVALUE_INDEX_03, level->SKILL_ABILITYVALUE_INDEX_04,
                        level->SKILL_ABILITYVALUE_INDEX_05})
    if (value > 0)
      if (auto row = models::Row(TableManager::skillAbilityValueTable(), value)) out.push_back(std::move(row));
  return out;
}

std::string PetValueLine(const tbl::cSkillAbilityValueTable_Record& value) {
  return FormatOrLog(TableManager::GetLocalizeString(value.SKILL_DESC_STRKEY.view()), {value.ABILITY_TYPE_VALUE_01});
}

std::string PetActiveLabel(int64_t skillIndex) {
  if (skillIndex == 0) return {};
  const auto values = PetSkillValues(skillIndex);
  const auto basic = models::Row(TableManager::skillBasicTable(), skillIndex);
  // A skill without ability lines shows nothing, not even its name.
  if (values.empty() || !basic) return {};
  std::string label = TableManager::GetLocalizeString(basic->SKILL_NAME_STRKEY.view()) + "\r";
  // Breaks go between lines only, unlike the passive text, where each line ends with one.
  for (size_t i = 0; i < values.size(); ++i) label += (i ? "\n" : "") + PetValueLine(*values[i]);
  return label;
}

}  // namespace

PetSkillLines PetSkillTexts(int64_t petIndex) {
  PetSkillLines lines;
  const auto pet = models::Row(TableManager::petBasicTable(), petIndex);
  if (!pet) return lines;
  for (int64_t skill : {pet->PASSIVE_SKILL_INDEX_01, pet->PASSIVE_SKILL_INDEX_02})
    if (skill != 0)
      for (const auto& value : PetSkillValues(skill)) lines.passive += PetValueLine(*value) + "\n";
  lines.active = PetActiveLabel(pet->SKILL_INDEX_01);
  lines.active2 = PetActiveLabel(pet->SKILL_INDEX_02);
  return lines;
}

}  // namespace VORN::team
