/*
 * Turns map records, clocks and tap points into the positions, orders, countdowns and label keys
 * that a map screen shows. MakeTransform fixes margins and scale once, and the two position
 * conversions then undo each other. PickTexel, FindWalkableOnRings and TexelToLocal form the path
 * of a tap: rectangle to texture, search, and back. CalculSpawnRemain picks a helper by spawn type
 * and folds a missing or failed result into an unchanged countdown. The functions keep no state
 * between calls apart from a constant table of square roots, but PointListOrder writes row numbers
 * into the records it is given.
 */
#include "ui/screens/map/ZoneMapRules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

#include "engine/math/Color.h"
#include "engine/ui/Sprite.h"
#include "framework/Extensions.h"
#include "runtime/Format.h"

namespace VORN::zonemap {

engine::Vector2 Transform::ChangeUIPosition(const engine::Vector3& world) const {
  // World z becomes picture y. Since y grows upward, it starts from the bottom margin
  // (MapOffset_Right_Y), while x starts from the left one. With OffsetX 0, scale 2, left margin 10
  // and W 512, world x 100 gives 200 + 10 - 256 = -46.
  return {(world.x + info.OffsetX) * scale.x + info.MapOffset_Left_X - W * 0.5f,
          (world.z + info.OffsetY) * scale.y + info.MapOffset_Right_Y - H * 0.5f};
}

// Undoes ChangeUIPosition step by step in reverse. It divides by the scale, which MakeTransform
// computes only for a placeable map, so that flag has to be checked first.
engine::Vector3 Transform::ChangeWorldPosition(const engine::Vector2& ui) const {
  return {(ui.x + W * 0.5f - info.MapOffset_Left_X) / scale.x - info.OffsetX, 0.0f,
          (ui.y + H * 0.5f - info.MapOffset_Right_Y) / scale.y - info.OffsetY};
}

Transform MakeTransform(const MapFrame& f) {
  Transform t;
  t.W = f.zoneFullX;
  t.H = f.zoneFullY;
  MapSizeInfo& m = t.info;
  m.OffsetX = f.offsetX;
  m.OffsetY = f.offsetZ;
  m.MeshW = f.fullW;
  m.MeshH = f.fullH;
  // The table's margins are measured on a 512-unit scale across the picture.
  const float k = f.zoneFullX / 256.0f * 0.5f;
  // A picture 1024 wide gives k = 2, so a table margin of 30 becomes 60. The width sets k for the
  // vertical margins too.
  m.MapOffset_Left_X = f.topLeftX * k;
  m.MapOffset_Left_Y = f.topLeftY * k;
  m.MapOffset_Right_X = f.bottomRightX * k;
  m.MapOffset_Right_Y = f.bottomRightY * k;
  // A NaN passes the != 0 test, so the isfinite checks are needed to keep it out of the divisions
  // below.
  t.placeable = m.MeshW != 0.0f && m.MeshH != 0.0f && std::isfinite(m.MeshW) && std::isfinite(m.MeshH);
  if (t.placeable) {
    t.scale.x = (t.W - m.MapOffset_Left_X - m.MapOffset_Right_X) / m.MeshW;
    t.scale.y = (t.H - m.MapOffset_Left_Y - m.MapOffset_Right_Y) / m.MeshH;
  }
  return t;
}

// Alpha plays no part, and a NaN component reads as not walkable.
bool IsWalkable(const engine::Color& c) { return c.r <= 0.0f && c.g <= 0.0f && c.b <= 0.0f; }

namespace {

int RoundAxis(float local, float size, int texels) {
  const float unit = size != 0.0f ? std::clamp(local / size, 0.0f, 1.0f) : 0.0f;
  // Halves to even (the default rounding mode); a NaN reads as the edge.
  const float scaled = std::nearbyint(unit * static_cast<float>(texels));
  // Written as a negated >= because comparisons with NaN are false: a plain scaled < 0 would let
  // it through to the cast.
  if (!(scaled >= 0.0f)) return 0;
  // 1.0 lands one past the last texel: the engine's clamp reads the edge.
  return std::min(static_cast<int>(scaled), std::max(texels - 1, 0));
}

// Integer square roots of 0 .. 50^2, -1 where none.
const std::array<int, MAX_PICK_RADIUS * MAX_PICK_RADIUS + 1>& Roots() {
  // Built on the first call and then shared. The table tells in whole numbers whether a column
  // meets the ring: entry 64 holds 8, entry 63 holds -1.
  static const auto roots = [] {
    std::array<int, MAX_PICK_RADIUS * MAX_PICK_RADIUS + 1> r{};
    r.fill(-1);
    for (int i = 0; i <= MAX_PICK_RADIUS; ++i) r[static_cast<size_t>(i * i)] = i;
    return r;
  }();
  return roots;
}

}  // namespace

// The local point counts from the centre, so half the size is added first. On a 512-wide rectangle
// over 256 texels, x = -256 picks texel 0, x = 0 picks 128 and x = 256 picks 255.
Texel PickTexel(const engine::Vector2& local, const engine::Vector2& rectSize, int texWidth, int texHeight) {
  const float px = local.x + rectSize.x / 2.0f;
  const float py = local.y + rectSize.y / 2.0f;
  return {RoundAxis(px, rectSize.x, texWidth), RoundAxis(py, rectSize.y, texHeight)};
}

// Tests the texels at a distance of exactly r. Ring 10 has twelve: (0, ±10), (±6, ±8), (±8, ±6)
// and (±10, 0). The texel `at` itself is not tested.
std::optional<Texel> FindWalkableOnRings(const engine::Texture2D& texture, Texel at) {
  const auto& roots = Roots();
  const auto walkable = [&](int x, int y) { return IsWalkable(texture.GetPixel(x, y)); };
  for (int r = MIN_PICK_RADIUS; r <= MAX_PICK_RADIUS; r += RADIUS_INCREASE) {
    // The ring's texels in the order of a scan over (x, y), x outer: per
    // column at most two, the lower first.
    for (int x = std::max(0, at.x - r); x <= std::min(TEXTURE_SIZE - 1, at.x + r); ++x) {
      const int dx = x - at.x;
      // The loop keeps |dx| <= r, so the index stays within 0..2500. For r = 10 and dx = 6 it is
      // 64, and s = 8.
      const int s = roots[static_cast<size_t>(r * r - dx * dx)];
      if (s < 0) continue;
      if (const int y = at.y - s; y >= 0 && y < TEXTURE_SIZE && walkable(x, y)) return Texel{x, y};
      // With s = 0 both candidates are the same texel, already read above.
      if (s == 0) continue;
      if (const int y = at.y + s; y >= 0 && y < TEXTURE_SIZE && walkable(x, y)) return Texel{x, y};
    }
  }
  return std::nullopt;
}

// The width sets the step for both axes, which presumes a square picture. At 512 wide the step is
// 2, so texel 128 gives 0.
engine::Vector2 TexelToLocal(Texel t, const engine::Vector2& rectSize) {
  const float c = rectSize.x / static_cast<float>(TEXTURE_SIZE);
  return {c * static_cast<float>(t.x) - rectSize.x / 2.0f, c * static_cast<float>(t.y) - rectSize.y / 2.0f};
}

int64_t NearestWayPoint(const std::vector<std::pair<engine::Vector2, int64_t>>& waypoints,
                        const engine::Vector2& from) {
  int64_t best = 0;
  float bestDistance = 0;
  bool any = false;
  for (const auto& [at, index] : waypoints) {
    const float d = (at - from).sqrMagnitude();
    // The flag lets the first waypoint set the distance; the strict < then keeps the earlier of
    // two equal ones.
    if (!any || d < bestDistance) {
      any = true;
      bestDistance = d;
      best = index;
    }
  }
  return best;
}

cZoneMapData::PortalList PointListOrder(const cZoneMapData::PortalList& places,
                                        const std::function<bool(const PortalInfo&)>& isListedGadget) {
  cZoneMapData::PortalList out;
  // Null entries are dropped. Without a predicate the gather entries all stay.
  for (const auto& p : places)
    if (p && (p->OrderValue != WorldEntry_PLACE::ICON_GADGET_GATHER || !isListedGadget || isListedGadget(*p)))
      out.push_back(p);
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->OrderValue < b->OrderValue; });
  out.erase(std::remove_if(out.begin(), out.end(), [](const auto& p) { return p->Pos.sqrMagnitude() < 1e-10f; }),
            out.end());
  // Numbered last, after filtering and sorting, so the rows run from 0 without gaps. Records left
  // out keep their old number.
  for (size_t i = 0; i < out.size(); ++i) out[i]->SlotListNumber = static_cast<int32_t>(i);
  return out;
}

// Row 10 of 20 gives 640 + 40 - 482 = 198; row 2 gives -314, which becomes 0 so the list does not
// scroll above its top.
float PointListScrollY(int32_t slot, int32_t count) {
  const float y = static_cast<float>(slot) * 64.0f + static_cast<float>(count) * 2.0f - 482.0f;
  return y < 0.0f ? 0.0f : y;
}

// 1275 splits into 12 and 75 and is refused; 45 reads as 00:45.
std::optional<HourMinute> ParseHmm(int32_t value) {
  if (value < 0) return std::nullopt;
  const int32_t h = value / 100;
  const int32_t m = value % 100;
  if (h >= 24 || m >= 60) return std::nullopt;
  return HourMinute{h, m};
}

std::optional<int64_t> NextIntervalTime(int64_t anchor, int64_t now, int64_t interval) {
  if (interval <= 0) return std::nullopt;
  if (anchor >= now) return anchor;
  const int64_t behind = now - anchor;
  // Rounds the step count up. Anchor 100, now 250, interval 60: 150 behind makes 3 steps, so 280.
  // At now = 220 the division is even and 220 itself is returned.
  const int64_t steps = behind / interval + (behind % interval != 0 ? 1 : 0);
  return anchor + steps * interval;
}

namespace {

// Places the UTC time on today's UTC date to convert it, then compares times of day only. A spawn
// at 09:30 seen at 10:00 gives -1800 + 86400 = 84600; the result is at least 1, so this type does
// not report an appearance.
std::optional<int64_t> OnTimeRemain(int32_t spawnTime, const runtime::DateTime& nowUtc,
                                    const runtime::DateTime& nowLocal) {
  const std::optional<HourMinute> hm = ParseHmm(spawnTime);
  if (!hm) return std::nullopt;
  const runtime::DateTime utc = runtime::DateTime::SpecifyKind(
      nowUtc.Date() + runtime::TimeSpan(hm->hour, hm->minute, 0), runtime::DateTimeKind::Utc);
  const int64_t at = static_cast<int64_t>(utc.ToLocalTime().TimeOfDay().TotalSeconds());
  int64_t r = at - static_cast<int64_t>(nowLocal.TimeOfDay().TotalSeconds());
  if (r <= 0) r += 86'400;
  return r;
}

// Here _spawnTime is an interval in seconds, not a clock time. The intervals count from the reset
// time on the server's start day.
std::optional<int64_t> IntervalRemain(const cBossData::sBossSpawnData& boss, const SpawnClock& clock,
                                      const runtime::DateTime& nowLocal) {
  if (boss._spawnTime <= 0) return std::nullopt;
  runtime::DateTime s = runtime::DateTime::FromUnixSeconds(clock.serverStartUnix).ToLocalTime();
  const runtime::DateTime resetUtc = runtime::DateTime::SpecifyKind(
      runtime::DateTime::ParseExact(clock.nowUtc.ToString("yyyy-MM-dd ") + clock.resetTime), runtime::DateTimeKind::Utc);
  const runtime::DateTime z = resetUtc.ToLocalTime();
  // A start before the reset hour belongs to the previous day: 03:10 with a reset at 05:00 anchors
  // at 05:00 the day before.
  if (s.Hour() < z.Hour()) s = s.AddDays(-1);
  // Both sides count wall-clock seconds of the local dates, so a daylight
  // saving change between them shifts the result by its hour.
  const int64_t anchor = Arvelin::Extensions::DateTimeToUnixTime(s.Date() + z.TimeOfDay());
  const int64_t now = Arvelin::Extensions::DateTimeToUnixTime(nowLocal);
  const std::optional<int64_t> next = NextIntervalTime(anchor, now, boss._spawnTime);
  if (!next) return std::nullopt;
  return *next - now;
}

}  // namespace

SpawnCountdown CalculSpawnRemain(const cBossData::sBossSpawnData& boss, const SpawnClock& clock) {
  std::optional<int64_t> r;
  try {
    const runtime::DateTime nowLocal = clock.nowUtc.ToLocalTime();
    switch (boss._spawnType) {
      case eBossSpawnType::ON_TIME:
        r = OnTimeRemain(boss._spawnTime, clock.nowUtc, nowLocal);
        break;
      case eBossSpawnType::INTERVAL_TIME:
        r = IntervalRemain(boss, clock, nowLocal);
        break;
      default:
        r = 0;
        break;
    }
  } catch (const std::exception&) {
    // A reset time or server start that names no date: the countdown stays.
    return {};
  }
  if (!r) return {};
  // A wait beyond the 32-bit range is capped, not wrapped.
  if (*r > 0) return {SpawnCountdown::Kind::Countdown, static_cast<int32_t>(std::min<int64_t>(*r, INT32_MAX))};
  return {SpawnCountdown::Kind::Appearance, 0};
}

// 3725 seconds give the hour key with {1, 2}, 125 seconds the minute key with {2, 5}. The seconds
// key carries no numbers.
SpawnTimerText SpawnTimerTextOf(int32_t remainSec) {
  const runtime::TimeSpan d = runtime::TimeSpan::FromSeconds(remainSec);
  if (d.Hours() >= 1) return {"MONSTER_SPAWN_HOUR", {d.Hours(), d.Minutes()}};
  if (d.Minutes() >= 1) return {"MONSTER_SPAWN_MINUTE", {d.Minutes(), d.Seconds()}};
  return {"MONSTER_SPAWN_SECOND", {}};
}

std::optional<std::string> SpawnSecondsText(std::string_view format) {
  try {
    return runtime::Format(format, std::span<const runtime::FormatArg>{});
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// ---- The drop popup.

void OrderFromGrade(std::vector<std::shared_ptr<const ItemInfo>>& items) {
  // Entries are dereferenced untested, so the list must hold no null.
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
    if (a->ITEM_GRADE != b->ITEM_GRADE) return a->ITEM_GRADE > b->ITEM_GRADE;
    if (a->ITEM_ORDER_VALUE != b->ITEM_ORDER_VALUE) return a->ITEM_ORDER_VALUE < b->ITEM_ORDER_VALUE;
    return a->ITEM_INDEX < b->ITEM_INDEX;
  });
}

std::string DropRowText(const ItemInfo& item, const std::string& itemName) {
  if (!item.DROP_MONSTER_NAMELIST || item.DROP_MONSTER_NAMELIST->empty()) return itemName;
  std::string out;
  for (const std::string& name : *item.DROP_MONSTER_NAMELIST) {
    if (!out.empty()) out += ", ";
    out += name;
  }
  return out;
}

// ---- Job damage resistance.

ResistanceLook ResistanceLookOf(float rate) {
  // Limits are tested from the far end inward: 1.5 reads III, 1.3 II and 1.1 I. A NaN fails both
  // comparisons and stays hidden.
  if (rate > 1.0f) return {ResistanceLook::Arrow::Up, rate > 1.4f ? "III" : rate > 1.2f ? "II" : "I"};
  if (rate < 1.0f) return {ResistanceLook::Arrow::Down, rate < 0.6f ? "III" : rate < 0.8f ? "II" : "I"};
  return {};
}

int32_t ResistancePercent(float rate) {
  const float diff = rate > 1.0f ? rate - 1.0f : 1.0f - rate;
  const float percent = diff * 100.0f;
  // A rate far out of range reads as the largest number that fits.
  if (std::isnan(percent)) return 0;
  // This is the largest float below 2^31; casting anything above it to int32_t would be undefined.
  if (percent >= 2147483520.0f) return 2147483647;
  return static_cast<int32_t>(std::nearbyint(percent));
}

}  // namespace VORN::zonemap
