/*
 * Turns lobby values passed in as arguments into answers for the screen: a text key, a list order,
 * a yes or no, a result code, a number of seconds. No function keeps state or calls another, so
 * they may be called in any order. Only the sort changes its argument.
 */
#include "ui/screens/dungeon/DungeonLobbyRules.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <tuple>

#include "state/models/cInstanceDungeonData.h"
#include "tables/gen/cInstanceDungeonTable.h"

namespace VORN {

std::string_view PowerGapKey(int64_t power, int32_t recommended) {
  const float gap =
      (static_cast<float>(power) - static_cast<float>(recommended)) * 100.0f / static_cast<float>(recommended);
  // The bounds are strict: against 1000 recommended, 800 gives -20 and reads HARD, 900 gives -10
  // and reads NORMAL, 1100 gives 10 and reads EASY.
  if (gap < -20.0f) return "UI_DUNGEON_PARTYDUNGEON_POWER_GAP_VERY_HARD_COLOR";
  if (gap < -10.0f) return "UI_DUNGEON_PARTYDUNGEON_POWER_GAP_HARD_COLOR";
  if (gap < 10.0f) return "UI_DUNGEON_PARTYDUNGEON_POWER_GAP_NORMAL_COLOR";
  return "UI_DUNGEON_PARTYDUNGEON_POWER_GAP_EASY_COLOR";
}

void SortDungeonParties(std::vector<std::shared_ptr<InstancePartyListInfo>>& parties, uint64_t ownPartyId,
                        int64_t shownInstance, eNetMapDifficulty shownDifficulty) {
  // Tuples compare left to right and false sorts before true, hence the negated flags. A null
  // party gets a key too, so the sort can hold empty entries without dereferencing them.
  const auto key = [&](const std::shared_ptr<InstancePartyListInfo>& p) {
    const bool own = p && ownPartyId != 0 && p->PartyId == ownPartyId;
    const int64_t instance = p && p->dungeonTable ? p->dungeonTable->INSTANCE_INDEX : (p ? p->InstanceIdx : 0);
    const bool shown = p && p->dungeonTable && p->dungeonTable->INSTANCE_INDEX == shownInstance;
    const eNetMapDifficulty difficulty = p ? p->Difficulty : eNetMapDifficulty::NONE;
    return std::make_tuple(!own, !shown, instance, difficulty != shownDifficulty, static_cast<int32_t>(difficulty),
                           p ? p->PartyId : 0);
  };
  std::stable_sort(parties.begin(), parties.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
}

bool IsListedParty(const InstancePartyListInfo& party, uint64_t ownPartyId) {
  return !party.IsPrivate || (ownPartyId != 0 && party.PartyId == ownPartyId);
}

eNetResultType JoinDecision(eNetResultType entryCheck, int32_t members, int32_t maxMembers) {
  // A failed entry check outranks a full party, so the player sees the check's reason.
  if (entryCheck != eNetResultType::SUCCESS) return entryCheck;
  return members < maxMembers ? eNetResultType::SUCCESS : eNetResultType::PARTY_IS_FULL;
}

int32_t RefreshSeconds(float remaining) {
  // Written as a negated range so that NaN also lands here and gives 0; casting a value outside
  // int32 would be undefined.
  if (!(remaining > -2147483648.0f && remaining < 2147483648.0f)) return remaining > 0 ? INT32_MAX : 0;
  // nearbyint follows the thread's rounding mode, so it is set for this call and put back: 2.5
  // gives 2, 3.5 gives 4.
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const float r = std::nearbyint(remaining);
  std::fesetround(saved);
  return static_cast<int32_t>(r);
}

}  // namespace VORN
