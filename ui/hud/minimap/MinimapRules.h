#pragma once
// The minimap's rules as plain functions over values: the world-to-minimap
// mapping and its scale, the range marker, the PK badge, which places and
// pawns get which icons, and the countdowns' times.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace VORN {

inline constexpr float MINIMAP_ORIGINALSIZE_W = 512.0f;
inline constexpr float MINIMAP_ORIGINALSIZE_H = 512.0f;

struct MiniMapInfo {
  float OffsetX = 0.0f;
  float OffsetY = 0.0f;
  float MeshW = 0.0f;
  float MeshH = 0.0f;
  float MapOffset_Left_X = 0.0f;
  float MapOffset_Left_Y = 0.0f;
  float MapOffset_Right_X = 0.0f;
  float MapOffset_Right_Y = 0.0f;
};

// The sizes of a map record the minimap reads.
struct MinimapMapSizes {
  float fullW = 0.0f, fullH = 0.0f, offsetX = 0.0f, offsetZ = 0.0f;
  float topLeftX = 0.0f, topLeftY = 0.0f, bottomRightX = 0.0f, bottomRightY = 0.0f;
};

namespace minimap {

// Offsets and size from the base map (the terrain's own), margins from the
// current one.
MiniMapInfo MakeInfo(const MinimapMapSizes& base, const MinimapMapSizes& current);
// Minimap units per world unit; none for a map of no (or no finite) size.
std::optional<engine::Vector2> Scale(const MiniMapInfo& info);
// The leader's spot on the image from its lower-left corner.
engine::Vector2 PlayerSpot(const MiniMapInfo& info, const engine::Vector2& scale, const engine::Vector3& leader);
// The image's local position that puts the leader's spot at the centre.
engine::Vector2 ImagePosition(const engine::Vector2& playerSpot);
// A world position in the parent space of the image at `imagePos`.
engine::Vector2 WorldToMinimap(const MiniMapInfo& info, const engine::Vector2& scale,
                               const engine::Vector3& imagePos, const engine::Vector3& world);
// 371.1 over the larger size; none for a map of no size.
std::optional<float> AutoHuntScale(float fullW, float fullH);
// The factor of the first range flag set (10, 20, 40, 50 m); none for none
// of them (the free range among them).
std::optional<float> RangeFactor(int32_t autoManualBits);
// The yaw about the screen normal of a world yaw in degrees, normalised.
float PointerAngle(float yawDegrees);

struct AreaLook {
  std::string_view badge;
  std::string_view nameKey;
  std::string_view colour;
};
AreaLook AreaOf(int32_t pkType);

// The world icon kind of a quest state.
int32_t GetWorldEntryPlaceType(int32_t questState);
// The moving icon kind of a monster grade.
int32_t MonsterIconKind(int32_t grade);

// What a player's or mate's moving icon shows, told from the facts about it;
// the first rule that holds decides.
enum class ePawnIconRelation : int32_t { Person, Squad, Guild, Party, PvpWait, Baron, EnemyGuild, FriendGuild,
                                         GvgRed, GvgBlue, GvgRedTower, GvgBlueTower, GvgRedNexus, GvgBlueNexus };
struct sPawnIconFacts {
  bool hasMapRecord = false;
  bool gvgMapWithBothSides = false;
  bool hasPawnData = true;  // the pawn form without data is a stranger
  bool isMate = false, isPlayer = false;
  bool mateIsOwnNexus = false, mateIsEnemyNexus = false, mateIsOwnLiveTower = false;
  bool playerOnOwnSide = false;
  bool ownFamily = false;
  bool freePkAll = false;
  int32_t baronState = 0;  // NONE 0, WAIT 1, BARON 2
  bool antagonisticGuild = false, friendlyGuild = false;
  bool partyMember = false, guildMember = false;
};
ePawnIconRelation PawnIconRelation(const sPawnIconFacts& f);

// Whether a map place gets an icon: all but gather points do; a gather
// point only when an exchange gadget or a playing quest's gather target.
struct PlaceFacts {
  int32_t orderValue = 0;
  bool exchangeGadget = false;
  bool questGatherTarget = false;
};
bool PlaceGetsIcon(const PlaceFacts& place);

// The hot-time countdown shows from 2 ms left.
inline bool HotTimeShows(int64_t milliseconds) { return milliseconds >= 2; }
// The instance countdown's milliseconds when an instance starts; none hides
// it. A quest instance falls back to its life time even when that is 0.
std::optional<int64_t> InstanceStartMilliseconds(bool questInstance, int64_t failTime, int64_t clearTime,
                                                 int64_t lifeTime);
// The radar tab's x beside a title of that width.
inline float RadarTabX(float titleWidth) { return -10.0f - titleWidth; }

}  // namespace minimap
}  // namespace VORN
