/*
 * Answers ownership, deck and map questions straight from public containers that a test fills
 * beforehand, so no real client state is needed. Lookups change nothing; only using charge items
 * leaves a trace, which the test reads back from the list of uses.
 */
#pragma once
// The client state's answers for hero order and charge tickets, from
// fields, with every charge-item use recorded.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "shell/ClientStateServices.h"
#include "tables/gen/cItemFunctionTable.h"

namespace shelltest {

class FakeClientState : public VORN::ClientStateServices {
 public:
  std::set<int64_t> owned;
  std::map<uint64_t, int32_t> arenaSlot;
  std::map<uint64_t, std::pair<int32_t, int32_t>> guildDeck;  // deck, slot
  int64_t map = 0;
  struct Use {
    int64_t limit;
    std::vector<int64_t> items;
  };
  std::vector<Use> uses;

  bool IsUserPawnDataFromIdx(int64_t idx) override { return owned.count(idx) > 0; }
  bool IsArenaDeckChar(uint64_t uid) override { return arenaSlot.count(uid) > 0; }
  int32_t ArenaDeckSlotIndex(uint64_t uid) override {
    auto it = arenaSlot.find(uid);
    // -1 means that the hero is in no arena deck; 0 is left free as a real slot.
    return it == arenaSlot.end() ? -1 : it->second;
  }
  bool TryFindGuildBattleDeck(uint64_t uid, int32_t& deck, int32_t& slot) override {
    auto it = guildDeck.find(uid);
    // Both outputs are written even on a miss, as -1, so a caller never reads stale values.
    deck = it == guildDeck.end() ? -1 : it->second.first;
    slot = it == guildDeck.end() ? -1 : it->second.second;
    return it != guildDeck.end();
  }
  int64_t curMapIndex() override { return map; }
  void UseChargeItem(int64_t limit, const std::vector<std::shared_ptr<VORN::tbl::cItemFunctionTable_Record>>& records,
                     std::function<void()> action) override {
    Use u{limit, {}};
    // Keeps only the item indices, in the order given; the records must not be null.
    for (const auto& r : records) u.items.push_back(r->ITEM_INDEX);
    uses.push_back(u);
    // Runs before this call returns, as if the use had succeeded at once.
    if (action) action();
  }
};

}  // namespace shelltest
