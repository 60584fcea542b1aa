#pragma once
// The team setting's decisions over plain values: which heroes a deck loads
// and writes back, which heroes the list offers, the skill rows' order, and
// the swap of two arena decks in the team deck store.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "messages/common/ContentRecords_records.h"
#include "runtime/Dictionary.h"

namespace VORN::ArenaTeamRules {

inline constexpr size_t kDeckHeroes = 3;
// Team index t is stored under deck key kFirstArenaDeckKey + t.
inline constexpr int32_t kFirstArenaDeckKey = 100;
// The skill order that shows no number.
inline constexpr int32_t kSkillOrderNone = 3;

// The deck's heroes in place order, each once, empty places and heroes no
// longer owned left out: [0, A, B] loads as [A, B].
template <class Owned>
std::vector<uint64_t> ChosenHeroes(const NetPacket::sNetDeckInfoT& deck, Owned&& owned) {
  std::vector<uint64_t> out;
  for (const auto& place : deck.CharInfo.Items()) {
    if (!place || place->CharUid == 0 || !owned(place->CharUid)) continue;
    bool seen = false;
    for (uint64_t u : out) seen = seen || u == place->CharUid;
    if (!seen) out.push_back(place->CharUid);
  }
  return out;
}

struct ChosenHero {
  uint64_t uid = 0;
  int64_t stance = 0;
};
// Writes the chosen heroes into the deck's places in order, empty places
// after them: [A, B] applies as [A, B, 0]. Heroes beyond the places are not stored.
void WriteDeck(NetPacket::sNetDeckInfoT& deck, int teamIndex, const std::vector<ChosenHero>& chosen, int64_t petIndex);

// The heroes and pets the other arena decks hold.
std::vector<uint64_t> HeroesOfOtherDecks(const std::vector<std::shared_ptr<NetPacket::sNetDeckInfoT>>& decks,
                                         int teamIndex);
std::vector<int64_t> PetsOfOtherDecks(const std::vector<std::shared_ptr<NetPacket::sNetDeckInfoT>>& decks,
                                      int teamIndex);

struct ListedHero {
  uint64_t uid = 0;
  int64_t tableIndex = 0;
};
// Drops the heroes another deck holds, then, per excluded table index, the
// first hero left of that index.
std::vector<ListedHero> OfferedHeroes(std::vector<ListedHero> heroes, const std::vector<uint64_t>& otherDecks,
                                      const std::vector<int64_t>& excluded);

// Row positions after a change of order: ascending by value, equal values
// keeping their order. Element i is the row that moves to position i.
std::vector<size_t> SkillRowOrder(const std::vector<int32_t>& values);
// "SPR_Icon_Skill_Num_01".. by position, the empty number for None.
std::string OrderSprite(int32_t value, int32_t slotIndex);

// Swaps the decks under keys 100 + a and 100 + b, each taking its new key as
// its Slot; the store keeps its walk order. False when either is missing.
bool SwapDecks(runtime::Dictionary<int32_t, std::shared_ptr<NetPacket::sNetDeckInfoT>>& store, int a, int b);

}  // namespace VORN::ArenaTeamRules
