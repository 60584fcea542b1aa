#pragma once
// The zone map's arithmetic, free of widgets: the picture transform, the tap
// picker's texel pick and ring search, the movement kind of a chosen entry,
// the nearest waypoint, the field boss countdown, the drop lists' order and
// the job resistance grades.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "runtime/DateTime.h"
#include "state/models/cBossData.h"
#include "state/models/cZoneMapData.h"
#include "world/manager/WorldManager.h"

namespace engine {
class Texture2D;
struct Color;
}  // namespace engine

namespace VORN {

// The picture geometry of one map (float arithmetic throughout).
struct MapSizeInfo {
  float OffsetX = 0, OffsetY = 0;
  float MeshW = 0, MeshH = 0;
  float MapOffset_Left_X = 0, MapOffset_Left_Y = 0;
  float MapOffset_Right_X = 0, MapOffset_Right_Y = 0;
};

// One item that can drop in an area of a map.
struct ItemInfo {
  eNetGradeType ITEM_GRADE = eNetGradeType::NONE;
  int32_t ITEM_ORDER_GRADE = 0;
  int32_t ITEM_ORDER_VALUE = 0;
  int64_t ITEM_INDEX = 0;
  std::string ITEM_EXPLANATION;
  // The localised names of the area's monsters that drop it: hunting
  // grounds only, none for a boss.
  std::optional<std::vector<std::string>> DROP_MONSTER_NAMELIST;
};

namespace zonemap {

// The map record's picture fields; `mesh` are those of the original map
// when the record names one.
struct MapFrame {
  float offsetX = 0, offsetZ = 0, fullW = 0, fullH = 0;  // of the original map
  float topLeftX = 0, topLeftY = 0, bottomRightX = 0, bottomRightY = 0;
  float zoneFullX = 0, zoneFullY = 0;
};

// World <-> picture: picture points have their origin at the picture's
// centre, x right and y up; world height is ignored.
struct Transform {
  MapSizeInfo info;
  engine::Vector2 scale;
  float W = 0, H = 0;
  // False for a map whose walkable extent is 0 (no icon can be placed).
  bool placeable = false;

  engine::Vector2 ChangeUIPosition(const engine::Vector3& world) const;
  engine::Vector3 ChangeWorldPosition(const engine::Vector2& ui) const;
};
Transform MakeTransform(const MapFrame& frame);

// ---- The tap picker.
inline constexpr int TEXTURE_SIZE = 256;
inline constexpr int MIN_PICK_RADIUS = 2;
inline constexpr int MAX_PICK_RADIUS = 50;
inline constexpr int RADIUS_INCREASE = 2;

struct Texel {
  int x = 0, y = 0;
  bool operator==(const Texel&) const = default;
};
// Walkable ground is pure black.
bool IsWalkable(const engine::Color& c);
// The texel under a local point of a w x h rectangle, halves rounded to even,
// kept inside the texture.
Texel PickTexel(const engine::Vector2& local, const engine::Vector2& rectSize, int texWidth, int texHeight);
// The first walkable texel on the rings 2, 4, ... 50 around `at`, walking
// each ring in (x, y) order; none within 50 gives nothing.
std::optional<Texel> FindWalkableOnRings(const engine::Texture2D& texture, Texel at);
// The local point of a texel of a w x h picture.
engine::Vector2 TexelToLocal(Texel t, const engine::Vector2& rectSize);

// ---- Travel.
// The object index of the waypoint nearest to `from` (squared distance; the
// first among equals), 0 with none.
int64_t NearestWayPoint(const std::vector<std::pair<engine::Vector2, int64_t>>& waypoints,
                        const engine::Vector2& from);

// ---- The point list.
// The listed points: exchange gadgets only among the gadgets (`isListedGadget`
// answers for a gather entry), by kind (stable), without points at the
// origin; each listed record gets its row number.
cZoneMapData::PortalList PointListOrder(const cZoneMapData::PortalList& places,
                                        const std::function<bool(const PortalInfo&)>& isListedGadget);
// The list's content offset that shows row `slot` of `count` rows.
float PointListScrollY(int32_t slot, int32_t count);
// The list's frame beside the picture and its rows, at the pitch that offset counts.
inline constexpr float kPointListWidth = 300.0f;
inline constexpr float kPointListHeight = 482.0f;
inline constexpr float kPointRowHeight = 62.0f;
inline constexpr float kPointRowPitch = 64.0f;
inline constexpr float kPointListX = 470.0f;

// ---- The field boss countdown.
struct HourMinute {
  int hour = 0, minute = 0;
  bool operator==(const HourMinute&) const = default;
};
// A daily time written as hours * 100 + minutes (930 = 09:30).
std::optional<HourMinute> ParseHmm(int32_t value);
// The first anchor + k * interval (k >= 0) at or after `now`; nothing for an
// interval of 0 or less.
std::optional<int64_t> NextIntervalTime(int64_t anchor, int64_t now, int64_t interval);

struct SpawnClock {
  runtime::DateTime nowUtc;
  uint64_t serverStartUnix = 0;
  std::string resetTime = "00:00:00";  // UTC "HH:mm:ss"
};
struct SpawnCountdown {
  enum class Kind { Unchanged, Appearance, Countdown };
  Kind kind = Kind::Unchanged;
  int32_t seconds = 0;
};
// The countdown of a boss not on the field, on the device's local clock.
SpawnCountdown CalculSpawnRemain(const cBossData::sBossSpawnData& boss, const SpawnClock& clock);

struct SpawnTimerText {
  std::string key;
  std::vector<int32_t> args;
  bool operator==(const SpawnTimerText&) const = default;
};
// The countdown label of `remainSec` seconds (whole days are not shown).
SpawnTimerText SpawnTimerTextOf(int32_t remainSec);
// The seconds label is a format given no numbers: one that asks for a number
// cannot be shown (nothing).
std::optional<std::string> SpawnSecondsText(std::string_view format);

// ---- The drop popup.
// Highest grade first, then the filter's order value, then the item index;
// equal items keep their order.
void OrderFromGrade(std::vector<std::shared_ptr<const ItemInfo>>& items);
// The row text of an item: its monsters joined by ", ", or `itemName` when
// the item names none.
std::string DropRowText(const ItemInfo& item, const std::string& itemName);

// ---- Job damage resistance.
struct ResistanceLook {
  enum class Arrow { Hidden, Up, Down };
  Arrow arrow = Arrow::Hidden;
  std::string grade;  // "I", "II" or "III"
  bool operator==(const ResistanceLook&) const = default;
};
// How a monster's damage rate against a job reads: above 1 up, below 1 down,
// exactly 1 hidden; the grade limits are strict.
ResistanceLook ResistanceLookOf(float rate);
// The rate's distance from 1 in per cent, computed in floats and rounded
// half to even.
int32_t ResistancePercent(float rate);

}  // namespace zonemap
}  // namespace VORN
