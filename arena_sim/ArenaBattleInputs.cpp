/*
 * Turns arena deck snapshots into battle families and starts rounds from them. The constructor
 * decodes each deck through Read, converts its records with ToBattleRecord and lets BuildFamily
 * add facing and actor ids; home and away families are kept in two lists that a round pairs by
 * position. StartRound hands a round deep copies made by CopyForBattle, so the stored families
 * stay as they were read. A deck that cannot be read ends construction with an ArenaDeckError,
 * while a home deck without a formation record is only noted and left out.
 */
#include "arena_sim/ArenaBattleInputs.h"

#include <string>
#include <utility>

#include "messages/common/ArenaDeckRecords_records.h"

namespace AiArenaLib {

namespace NP = VORN::NetPacket;

// Parameter and result have the same type name in two namespaces: the NP one is the message
// record, the unqualified one the battle's own.
sNetArenaCharacterBasicInfoT ToBattleRecord(const NP::sNetArenaCharacterBasicInfoT& r) {
  sNetArenaCharacterBasicInfoT b;
  b.Uid = r.Uid;
  b.Idx = r.Idx;
  b.Level = r.Level;
  b.BattlePower = r.BattlePower;
  return b;
}

namespace {

std::vector<sNetItemAbilityT> Abilities(const NP::NetList<std::shared_ptr<NP::sNetItemAbilityT>>& list) {
  std::vector<sNetItemAbilityT> out;
  out.reserve(list.size());
  for (const auto& a : list.Items()) {
    sNetItemAbilityT x;
    if (a) {
      x.Type = static_cast<int16_t>(a->Type);
      x.Value = a->Value;
    }
    // A null entry is still pushed as a default record, so the result has as many entries as the
    // message list and the later ones keep their positions.
    out.push_back(x);
  }
  return out;
}

}  // namespace

sNetArenaCharacterExtInfoT ToBattleRecord(const NP::sNetArenaCharacterExtInfoT& r) {
  sNetArenaCharacterExtInfoT x;
  x.Uid = r.Uid;
  x.CostumeClothesIdx = r.CostumeClothesIdx;
  x.CostumeWeaponIdx = r.CostumeWeaponIdx;
  x.IsBackVisible = r.IsBackVisible;
  x.StanceIdx = r.StanceIdx;
  x.Skills.reserve(r.Skills.size());
  for (const auto& s : r.Skills.Items()) {
    sNetArenaDeckSkillInfoT d;
    if (s) {
      d.SkillIdx = s->SkillIdx;
      d.SkillLevel = s->SkillLevel;
      d.SkillPriority = s->SkillPriority;
    }
    x.Skills.push_back(d);
  }
  // Equip is a pointer that is used here without being allocated, so the record's own constructor
  // has to supply the list.
  x.Equip->reserve(r.Equip.size());
  for (const auto& e : r.Equip.Items()) {
    sNetDeckEquipDetailInfoT d;
    if (e) {
      d.ItemIdx = e->ItemIdx;
      d.Refine = e->Refine;
      d.MinorAbility = Abilities(e->MinorAbility);
      d.EnchantAbility = Abilities(e->EnchantAbility);
    }
    x.Equip->push_back(std::move(d));
  }
  x.Stats = r.Stats.ToVector();
  return x;
}

// Copying the family copies the shared pointers, not the lists behind them, so each of the three
// lists is then replaced by a new one. A null list becomes an empty one, which means a round gets
// non-null pointers for all three.
ParamFamily CopyForBattle(const ParamFamily& family) {
  ParamFamily f = family;
  for (ParamCharacter& c : f.Characters) {
    c.Stats = std::make_shared<std::vector<float>>(c.Stats ? *c.Stats : std::vector<float>{});
    c.Equips = std::make_shared<std::vector<sNetDeckEquipDetailInfoT>>(
        c.Equips ? *c.Equips : std::vector<sNetDeckEquipDetailInfoT>{});
    c.BuffList = std::make_shared<std::vector<sNetDBBuffInfoT>>(c.BuffList ? *c.BuffList
                                                                            : std::vector<sNetDBBuffInfoT>{});
  }
  return f;
}

namespace {

// The family of one deck, with the arena world's actor ids: first + j.
ParamFamily BuildFamily(const ArenaDeckSnapshot& deck, eTeamSideType side, Vec3 forward, int64_t firstActorId,
                        const std::string& where) {
  const NP::sNetArenaDeckBasicInfoT& b = *deck.Basic;
  const NP::sNetArenaDeckExtInfoT& x = *deck.Ext;
  // The extended entry at each basic entry's position is read.
  if (x.Chars.size() < b.Chars.size())
    throw ArenaDeckError(where + ": the ext info lists " + std::to_string(x.Chars.size()) +
                         " characters, the basic info " + std::to_string(b.Chars.size()));
  std::vector<sNetArenaCharacterBasicInfoT> basics;
  std::vector<sNetArenaCharacterExtInfoT> exts;
  basics.reserve(b.Chars.size());
  exts.reserve(x.Chars.size());
  // Null entries become default records instead of being dropped, because basics and exts are
  // matched by position; dropping one would give a hero another hero's skills and equipment.
  for (const auto& c : b.Chars.Items()) basics.push_back(c ? ToBattleRecord(*c) : sNetArenaCharacterBasicInfoT{});
  for (const auto& c : x.Chars.Items()) exts.push_back(c ? ToBattleRecord(*c) : sNetArenaCharacterExtInfoT{});
  ParamFamily f(side, b.PetIndex, basics, exts, b.FormationIndex, b.FormationLevel, forward,
                stConfig(b.HealPer, b.SpPer), b.FamilyIndex, b.FamilyLevel);
  // With a first id of 20000001, three characters get 20000001, 20000002 and 20000003. The sum is
  // made in 64 bits and its low 32 bits are kept.
  for (size_t j = 0; j < f.Characters.size(); ++j)
    f.Characters[j].ActorId = static_cast<int32_t>(static_cast<uint32_t>(firstActorId + static_cast<int64_t>(j)));
  return f;
}

// Checks the pointer before dereferencing it, then rethrows a reader error with the side and deck
// number in front, which ReadArenaDeck does not know.
ArenaDeckSnapshot Read(const WebArenaDeckList& decks, size_t k, const std::string& where) {
  if (!decks[k]) throw ArenaDeckError(where + ": no deck record");
  try {
    return ReadArenaDeck(*decks[k]);
  } catch (const ArenaDeckError& e) {
    throw ArenaDeckError(where + ": " + e.what());
  }
}

}  // namespace

ArenaBattleInputs::ArenaBattleInputs(const WebArenaDeckList& myDecks, const WebArenaDeckList& vsDecks,
                                     int32_t arenaRandomSeed, int64_t SeasonUid)
    : arenaRandomSeed(arenaRandomSeed), SeasonUid(SeasonUid) {
  for (size_t k = 0; k < myDecks.size(); ++k) {
    const std::string where = "home deck " + std::to_string(k);
    const ArenaDeckSnapshot deck = Read(myDecks, k, where);
    // A deck without its formation record plays no round; the later decks move
    // up, but their actor ids keep their own deck number.
    if (!ArenaFormationExists(deck.Basic->FormationIndex, deck.Basic->FormationLevel)) {
      SkippedDecks.push_back(where + ": ArenaFormationTable has no formation " +
                             std::to_string(deck.Basic->FormationIndex) + " at level " +
                             std::to_string(deck.Basic->FormationLevel));
      // Leaving out home deck 1 of three makes home family 1 deck 2, with ids from 30000001, and
      // round 1 plays it against away family 1.
      continue;
    }
    // Home ids start at 10000001 for deck 0 and 20000001 for deck 1. k is the deck number, not the
    // position in HomeFamilies.
    const int64_t first = 10000000 * (static_cast<int64_t>(k) + 1) + 1;
    HomeFamilies.push_back(BuildFamily(deck, eTeamSideType::Home, Vec3{-1.0f, 0.0f, 0.0f}, first, where));
  }
  // No away deck is left out: each one either becomes a family or throws, so away family k is away
  // deck k.
  for (size_t k = 0; k < vsDecks.size(); ++k) {
    const std::string where = "away deck " + std::to_string(k);
    const ArenaDeckSnapshot deck = Read(vsDecks, k, where);
    // Away ids start at 100000001 for deck 0 and 200000001 for deck 1, a step ten times that of
    // the home side.
    const int64_t first = static_cast<int64_t>(k) * 100000000 + 100000001;
    AwayFamilies.push_back(BuildFamily(deck, eTeamSideType::Away, Vec3{1.0f, 0.0f, 0.0f}, first, where));
  }
}

// Decks and seed come from the stored battle, but the season is the caller's, and it decides the
// play time.
ArenaBattleInputs ArenaBattleInputs::FromHistory(const NP::sNetArenaHistoryT& history, int64_t SeasonUid) {
  return ArenaBattleInputs(history.UserDeckInfo.ToVector(), history.VsUserDeckInfo.ToVector(), history.RandomSeed,
                           SeasonUid);
}

std::unique_ptr<ArenaRound> ArenaBattleInputs::StartRound(size_t r, AiEventCallback onAiEvent) const {
  // Three home families and two away families give two rounds, so r = 2 returns null here before
  // either list is indexed.
  if (r >= RoundCount()) return nullptr;
  const std::optional<int64_t> total = TotalPlayTick();
  if (!total) return nullptr;
  // Each round is given the same match seed; r selects only the families.
  return std::make_unique<ArenaRound>(arenaRandomSeed, *total, CopyForBattle(HomeFamilies[r]),
                                      CopyForBattle(AwayFamilies[r]), std::move(onAiEvent));
}

}  // namespace AiArenaLib
