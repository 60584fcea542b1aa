#pragma once
// One where-to-obtain entry of an item, as the patch stream's item-drop section
// carries it.
#include <cstdint>
#include <string>

namespace VORN {

// Group kinds of the item-drop map.
enum class eItemDropInfoType : int32_t {
  MONSTER = 0,
  DUNGEON = 1,
  MISSION = 2,
  CRAFT = 3,
  ARENA = 4,
  NPC = 5,
  CASHSHOP = 6,
  EXTRACT = 7,
  EVENT = 8,
  EVENT_SUMMON = 9,
};

// The entries' own kind; from EVENT on it differs from the group kind.
enum class eItemDropInfoDataType : int32_t {
  MONSTER = 0,
  DUNGEON = 1,
  MISSION = 2,
  CRAFT = 3,
  ARENA = 4,
  NPC = 5,
  CASHSHOP = 6,
  EXTRACT = 7,
  BOSS = 8,
  EVENT = 9,
  EVENT_SUMMON = 10,
};

class cItemDropInfoData {
 public:
  eItemDropInfoDataType Type = eItemDropInfoDataType::MONSTER;
  int64_t value1 = 0;
  int64_t value2 = 0;
  std::string startDate;
  std::string endDate;

  int64_t tableIndex() const { return value1; }
  int64_t mapSectorIndex() const { return value2; }
  int64_t spawnKeyIndex() const { return value2; }
};

}  // namespace VORN
