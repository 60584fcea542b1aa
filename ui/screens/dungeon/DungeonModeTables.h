#pragma once
// Table steps the limited-time and daily lobbies share: a group's stages,
// a stage's weekday flags, the drops of a map's monsters, the heroes a
// group allows, the requirement message and the portal move with its power
// warning.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Ref.h"
#include "runtime/Exceptions.h"
#include "tables/gen/cMapLimitKeyTable.h"
#include "tables/gen/cMapLimitTable.h"
#include "ui/screens/dungeon/DungeonModeRules.h"

namespace engine {
class Behaviour;
class Image;
}  // namespace engine

namespace VORN {

class cCharacterData;
using MapLimitKeyRecord = std::shared_ptr<tbl::cMapLimitKeyTable_Record>;

// The record of a key, as the table's indexer gives it: a missing table or
// record throws runtime::KeyNotFoundException.
template <class T, class... K>
typename T::RecordPtr TableAt(const T* table, K&&... key) {
  if (!table) throw runtime::KeyNotFoundException(std::string(T::kFileName) + ": not loaded");
  auto record = (*table)[typename T::Key(std::forward<K>(key)...)];
  if (!record) throw runtime::KeyNotFoundException(std::string(T::kFileName) + ": no record");
  return record;
}

// Runs a lobby's step; a record the tables promised and lack ends it where it
// stands, logged under `what`.
void LobbyStep(std::string_view what, const std::function<void()>& step);

// The group's stages by key, ascending.
std::vector<MapLimitKeyRecord> MapLimitStages(int64_t groupIndex);

// The stage's weekday flags, Sunday first.
WeekdaySet StageWeekdayFlags(const tbl::cMapLimitKeyTable_Record& stage);

// The drop indexes of the monsters of a map (its spawn list, then its
// bosses, each in table order), each once, with a monster's level drop
// after its own. Boss grades go to `rare` when given, else to `normal`.
// Throws the table's KeyNotFound for a monster without a record.
void CollectMapDrops(int64_t mapIndex, std::vector<int64_t>& normal, std::vector<int64_t>* rare);

// The heroes of a character limit: the run of records of that index, in
// table order.
std::vector<int64_t> CharLimitHeroes(int64_t charLimitIndex);

// Shows the stage's failed requirement; false when it has none.
bool ShowStageRequirement(const tbl::cMapLimitKeyTable_Record& stage);

// The map-limit portal move into the stage; a team weaker than the stage's
// recommended power is warned first (never refused).
void MoveIntoStage(const tbl::cMapLimitKeyTable_Record& stage);

// Loads the group's lobby picture into `target` when it is another than the
// one `currentKey` names, releasing that one.
void SwapLobbyBackground(engine::Behaviour& owner, const tbl::cMapLimitTable_Record& group, std::string& currentKey,
                         engine::Ref<engine::Image> target);

// The team's battle power, 0 without a client state.
int64_t LobbyTeamPower();
// The hero at a team position, none for an empty one.
std::shared_ptr<cCharacterData> TeamHeroAt(size_t position);

}  // namespace VORN
