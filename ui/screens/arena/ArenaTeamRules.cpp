/*
 * Works out the arena team setting over plain values handed in, without reaching for a window or a
 * manager. A deck belongs to a team index through its Slot, and the two queries on other decks
 * rest on that match. Their results feed OfferedHeroes as the heroes to leave out, while WriteDeck
 * and SwapDecks change the shared deck records in place.
 */
#include "ui/screens/arena/ArenaTeamRules.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace VORN::ArenaTeamRules {

namespace {
bool OtherDeck(const NetPacket::sNetDeckInfoT& deck, int teamIndex) {
  return int32_t{deck.Slot} != kFirstArenaDeckKey + teamIndex;
}
}  // namespace

void WriteDeck(NetPacket::sNetDeckInfoT& deck, int teamIndex, const std::vector<ChosenHero>& chosen, int64_t petIndex) {
  deck.Slot = static_cast<uint8_t>(kFirstArenaDeckKey + teamIndex);
  deck.LeaderSlot = 0;
  deck.PetIndex = petIndex;
  size_t i = 0;
  for (auto& place : deck.CharInfo.Items()) {
    if (!place) place = std::make_shared<NetPacket::sNetDeckCharInfoT>();
    // Each place is rewritten, so a hero taken out of the selection cannot linger: with three
    // places, [A] is stored as [A, 0, 0].
    place->CharUid = i < chosen.size() ? chosen[i].uid : 0;
    place->SkillStance = i < chosen.size() ? chosen[i].stance : 0;
    ++i;
  }
}

std::vector<uint64_t> HeroesOfOtherDecks(const std::vector<std::shared_ptr<NetPacket::sNetDeckInfoT>>& decks,
                                         int teamIndex) {
  std::vector<uint64_t> out;
  for (const auto& deck : decks) {
    if (!deck || !OtherDeck(*deck, teamIndex)) continue;
    for (const auto& place : deck->CharInfo.Items())
      if (place && place->CharUid != 0) out.push_back(place->CharUid);
  }
  return out;
}

std::vector<int64_t> PetsOfOtherDecks(const std::vector<std::shared_ptr<NetPacket::sNetDeckInfoT>>& decks,
                                      int teamIndex) {
  std::vector<int64_t> out;
  for (const auto& deck : decks)
    if (deck && OtherDeck(*deck, teamIndex) && deck->PetIndex >= 1) out.push_back(deck->PetIndex);
  return out;
}

std::vector<ListedHero> OfferedHeroes(std::vector<ListedHero> heroes, const std::vector<uint64_t>& otherDecks,
                                      const std::vector<int64_t>& excluded) {
  std::erase_if(heroes, [&](const ListedHero& h) {
    return h.uid != 0 && std::find(otherDecks.begin(), otherDecks.end(), h.uid) != otherDecks.end();
  });
  for (int64_t index : excluded) {
    // One entry goes per listed index, so [7, 7] drops two heroes of index 7. It runs after the
    // uid pass, so a hero already held by another deck does not use up an exclusion.
    const auto it = std::find_if(heroes.begin(), heroes.end(), [&](const ListedHero& h) { return h.tableIndex == index; });
    if (it != heroes.end()) heroes.erase(it);
  }
  return heroes;
}

std::vector<size_t> SkillRowOrder(const std::vector<int32_t>& values) {
  std::vector<size_t> order(values.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Values [3, 1, 3, 2] give [1, 3, 0, 2]: the two rows of value 3 keep their order.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] < values[b]; });
  return order;
}

std::string OrderSprite(int32_t value, int32_t slotIndex) {
  if (value == kSkillOrderNone) return "SPR_Icon_Skill_Num_Empty";
  char buf[48];
  std::snprintf(buf, sizeof buf, "SPR_Icon_Skill_Num_%02d", slotIndex + 1);
  return buf;
}

bool SwapDecks(runtime::Dictionary<int32_t, std::shared_ptr<NetPacket::sNetDeckInfoT>>& store, int a, int b) {
  const int32_t ka = kFirstArenaDeckKey + a, kb = kFirstArenaDeckKey + b;
  if (a == b || !store.ContainsKey(ka) || !store.ContainsKey(kb)) return false;
  // Both pointers are copied out first, because the first Set overwrites the entry that da came
  // from.
  auto da = store[ka], db = store[kb];
  // Set on a present key keeps its place in the walk order.
  store.Set(ka, db);
  store.Set(kb, da);
  if (db) db->Slot = static_cast<uint8_t>(ka);
  if (da) da->Slot = static_cast<uint8_t>(kb);
  return true;
}

}  // namespace VORN::ArenaTeamRules
