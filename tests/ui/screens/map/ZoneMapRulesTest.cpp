// The zone map's arithmetic: the picture transform, the tap picker's ring
// search against a plain scan, travel kinds and the nearest waypoint, the
// field boss countdown on pinned clocks and zones, and the hot-time texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"
#include "messages/c2wb/Ranking_records.h"
#include "messages/common/EventRecords_records.h"
#include "runtime/DateTime.h"
#include "ui/screens/map/HotTimeRules.h"
#include "ui/screens/map/UIPanel_WorldMap.h"
#include "ui/screens/map/ZoneMapRules.h"

namespace {

using namespace VORN;
using zonemap::Texel;

// A 256 x 256 picture, walkable (black) where `walk` says so, white elsewhere.
template <class F>
std::unique_ptr<engine::Texture2D> Picture(F walk) {
  // Every byte starts at 255, so the picture begins opaque white. Clearing a texel later touches
  // only its three colour bytes.
  std::vector<uint8_t> rgba(256 * 256 * 4, 255);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      if (walk(x, y)) {
        // Rows are stored one after another, four bytes per texel: (3, 2) starts at byte (2 * 256
        // + 3) * 4 = 2060.
        const size_t at = (static_cast<size_t>(y) * 256 + static_cast<size_t>(x)) * 4;
        // The fourth byte, alpha, stays 255, so walkable texels are opaque black and not
        // transparent.
        rgba[at] = rgba[at + 1] = rgba[at + 2] = 0;
      }
  return std::make_unique<engine::Texture2D>("nav", 256, 256, std::move(rgba));
}

// The search as first written, in one pass: the walkable texels in (x, y)
// scan order, the smallest even ring up to 50 that one lies on exactly, the
// first of them in scan order.
std::vector<Texel> WalkableTexels(const engine::Texture2D& t) {
  // The outer loop runs over x and the inner one over y, so the list is sorted by x and then by y.
  // ScanRings settles ties by position in this list, so swapping the loops would change its
  // answers.
  std::vector<Texel> out;
  for (int g = 0; g < 256; ++g)
    for (int h = 0; h < 256; ++h)
      if (zonemap::IsWalkable(t.GetPixel(g, h))) out.push_back({g, h});
  return out;
}

// Plain reference answer for FindWalkableOnRings: it looks at every walkable texel instead of
// walking the rings. The start texel itself is never returned, because distance 0 maps to ring 0,
// which means no ring.
std::optional<Texel> ScanRings(const std::vector<Texel>& walkable, Texel at) {
  // The ring a squared distance lies on exactly (as floats), 0 for none.
  static const std::vector<int> ringOf = [] {
    // Indexed by squared distance, 0 to 50 * 50 = 2500, hence 2501 entries. Entry 16 holds ring 4,
    // while entry 9 (distance 3, an odd ring) and entry 5 (between rings) stay 0. Whole numbers
    // this small are exact as floats, so the comparison is true only for perfect squares of even
    // numbers.
    std::vector<int> r(2501, 0);
    for (int ring = 2; ring <= 50; ring += 2)
      for (int d = 0; d <= 2500; ++d)
        if (static_cast<float>(d) == static_cast<float>(ring * ring)) r[static_cast<size_t>(d)] = ring;
    return r;
  }();
  std::optional<Texel> best;
  // Read only once best holds a texel, so the starting 0 never takes part in a comparison.
  int bestRing = 0;
  for (const Texel& w : walkable) {
    const int d = (w.x - at.x) * (w.x - at.x) + (w.y - at.y) * (w.y - at.y);
    // Must come before the table lookup: across the picture the squared distance can reach 2 * 255
    // * 255 = 130050, far past the table's last index.
    if (d > 2500) continue;
    const int ring = ringOf[static_cast<size_t>(d)];
    // The comparison is strict, so of two texels on the same ring the one met first in the list
    // stays.
    if (ring != 0 && (!best || ring < bestRing)) {
      best = w;
      bestRing = ring;
    }
  }
  return best;
}

// Checks the margins and scale with hand-computed numbers, then sends random points from the
// picture to the world and back. The two conversions must undo each other, whatever height the
// world point carries.
TEST(zone_map_rules, TheTransformRoundTripsAndIgnoresHeight) {
  zonemap::MapFrame f;
  f.offsetX = 120.5f;
  f.offsetZ = -40.0f;
  f.fullW = 900.0f;
  f.fullH = 700.0f;
  f.topLeftX = 12.0f;
  f.topLeftY = 20.0f;
  f.bottomRightX = 8.0f;
  f.bottomRightY = 30.0f;
  f.zoneFullX = 1024.0f;
  f.zoneFullY = 1024.0f;
  const zonemap::Transform t = zonemap::MakeTransform(f);
  ASSERT_TRUE(t.placeable);
  // Margins on the 512 scale: k = 1024 / 256 * 0.5 = 2.
  EXPECT_FLOAT_EQ(t.info.MapOffset_Left_X, 24.0f);
  EXPECT_FLOAT_EQ(t.info.MapOffset_Right_Y, 60.0f);
  // The margins are taken off the 1024 picture before dividing by the walkable extent: 984 / 900
  // across here, and 924 / 700 down on the next line.
  EXPECT_FLOAT_EQ(t.scale.x, (1024.0f - 24.0f - 16.0f) / 900.0f);
  EXPECT_FLOAT_EQ(t.scale.y, (1024.0f - 40.0f - 60.0f) / 700.0f);
  // A fixed seed repeats the same points on every run, so a failure can be reproduced.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> u(-512.0f, 512.0f);
  for (int i = 0; i < 1000; ++i) {
    const engine::Vector2 ui(u(random), u(random));
    const engine::Vector3 world = t.ChangeWorldPosition(ui);
    EXPECT_EQ(world.y, 0.0f);
    // The height 999 replaces the 0 that came out of ChangeWorldPosition. If height leaked into
    // the result, the comparison below would fail.
    const engine::Vector2 back = t.ChangeUIPosition({world.x, 999.0f, world.z});
    // The trip there and back divides and multiplies in floats, so it is compared within a
    // tolerance and not for equality.
    EXPECT_NEAR(back.x, ui.x, 1e-3f);
    EXPECT_NEAR(back.y, ui.y, 1e-3f);
  }
  // The world origin shifted by the offset lands at the left and bottom margins.
  const engine::Vector2 corner = t.ChangeUIPosition({-120.5f, 0.0f, 40.0f});
  // The world point plus the offset is (0, 0), so only the margin remains. Picture coordinates
  // count from the centre, which puts the left edge at -512 and this corner at -488, with -452 for
  // y.
  EXPECT_FLOAT_EQ(corner.x, 24.0f - 512.0f);
  EXPECT_FLOAT_EQ(corner.y, 60.0f - 512.0f);
  // A map without a walkable extent places nothing.
  f.fullW = 0.0f;
  // The extent is the divisor of the scale, so a zero must be reported through placeable before
  // anyone uses the transform.
  EXPECT_FALSE(zonemap::MakeTransform(f).placeable);
}

TEST(zone_map_rules, TheTexelPickRoundsHalvesToEvenAndStaysInside) {
  // 512 units over 256 texels makes two units per texel, so a local value v falls on texel v / 2 +
  // 128 before rounding.
  const engine::Vector2 size(512.0f, 512.0f);
  // Local 0 is the centre: 0.5 * 256 = 128.
  EXPECT_EQ(zonemap::PickTexel({0, 0}, size, 256, 256), (Texel{128, 128}));
  // 1 unit = half a texel: 128.5 rounds to 128, 129.5 to 130.
  EXPECT_EQ(zonemap::PickTexel({1, 3}, size, 256, 256), (Texel{128, 130}));
  // The right and top edges land one past the last texel: clamped.
  EXPECT_EQ(zonemap::PickTexel({256, 256}, size, 256, 256), (Texel{255, 255}));
  // Far outside the picture the values are -322 and 578, clamped to the first and last texel.
  EXPECT_EQ(zonemap::PickTexel({-900, 900}, size, 256, 256), (Texel{0, 255}));
  // The way back: (128 - 128) * 2 = 0 and (0 - 128) * 2 = -256.
  EXPECT_EQ(zonemap::TexelToLocal({128, 0}, size), engine::Vector2(0.0f, -256.0f));
}

TEST(zone_map_rules, TheRingSearchTakesEvenRingsOnlyInScanOrder) {
  // Walkable at distance 3 and sqrt(5) from (100, 100), and on ring 4 at two
  // places: the one with the smaller x wins.
  const auto t = Picture([](int x, int y) {
    // The first two texels are nearer than ring 4 but lie on no even ring, so they must be passed
    // over. The last two tie at distance 4.
    return (x == 103 && y == 100) || (x == 102 && y == 101) || (x == 104 && y == 100) || (x == 96 && y == 100);
  });
  EXPECT_EQ(zonemap::FindWalkableOnRings(*t, {100, 100}), (Texel{96, 100}));
  // Nothing within 50: no point.
  const auto far = Picture([](int x, int y) { return x == 200 && y == 200; });
  // (200, 200) is about 141 texels away from this start.
  EXPECT_EQ(zonemap::FindWalkableOnRings(*far, {100, 100}), std::nullopt);
  // Exactly on ring 50 still counts; ring 52 does not.
  EXPECT_EQ(zonemap::FindWalkableOnRings(*far, {150, 200}), (Texel{200, 200}));
  EXPECT_EQ(zonemap::FindWalkableOnRings(*far, {148, 200}), std::nullopt);
}

// Compares the ring search with ScanRings from every unwalkable texel of three differently shaped
// pictures, so a wrong order or a missed ring position shows up somewhere.
TEST(zone_map_rules, TheRingWalkFindsWhatTheFullScanFindsOnEveryTexel) {
  std::mt19937 random(11);
  // Sparse dots, a band with holes, and one corner blob.
  std::vector<std::unique_ptr<engine::Texture2D>> pictures;
  // One draw per texel, in the order Picture visits them, leaves roughly one texel in 97 walkable.
  // The lambda captures the generator by reference so that its state advances between calls.
  pictures.push_back(Picture([&](int, int) { return random() % 97 == 0; }));
  pictures.push_back(Picture([](int x, int y) { return (x + 2 * y) % 61 == 0 && (x * y) % 7 != 0; }));
  pictures.push_back(Picture([](int x, int y) { return (x - 10) * (x - 10) + (y - 240) * (y - 240) < 90; }));
  for (size_t p = 0; p < pictures.size(); ++p) {
    // Collected once per picture, because a start texel changes only the distances and not which
    // texels are walkable.
    const std::vector<Texel> walkable = WalkableTexels(*pictures[p]);
    for (int x = 0; x < 256; ++x)
      for (int y = 0; y < 256; ++y) {
        // Only starts on unwalkable ground are compared. ScanRings would skip a walkable start and
        // report some other texel.
        if (zonemap::IsWalkable(pictures[p]->GetPixel(x, y))) continue;
        // ASSERT ends the test at the first mismatch, where EXPECT could report tens of thousands
        // of them.
        ASSERT_EQ(zonemap::FindWalkableOnRings(*pictures[p], {x, y}), ScanRings(walkable, {x, y}))
            << "picture " << p << " texel " << x << "," << y;
      }
  }
}

TEST(zone_map_rules, ChosenEntriesMoveByTheirKindAndTheNearestWaypointWins) {
  using T = WorldManager::AUTO_MOVE_TYPE;
  struct Case {
    WorldEntry_PLACE kind;
    T type;
    float distance;
  };
  for (const Case& c : {Case{WorldEntry_PLACE::ICON_CONSUME, T::Shop, 1.0f}, Case{WorldEntry_PLACE::ICON_EQUIP, T::Shop, 1.0f},
                        Case{WorldEntry_PLACE::ICON_SPECIAL, T::QUEST_TALK, 1.0f},
                        Case{WorldEntry_PLACE::ICON_GADGET_GATHER, T::QUEST_GATHER, 0.5f},
                        Case{WorldEntry_PLACE::ICON_PORTAL, T::NoneTarget, 0.1f},
                        Case{WorldEntry_PLACE::ICON_GADGET_STATUE, T::NoneTarget, 0.1f},
                        Case{WorldEntry_PLACE::ICON_WAYPOINT, T::NoneTarget, 0.1f},
                        Case{WorldEntry_PLACE::ICON_QUEST, T::QUEST_TALK, 1.0f},
                        Case{WorldEntry_PLACE::ICON_MATE, T::QUEST_TALK, 1.0f}}) {
    // A fresh record with only its kind set shows that the movement type and stop distance follow
    // from the kind alone.
    PortalInfo point;
    point.OrderValue = c.kind;
    EXPECT_EQ(point.AutoMoveType(), c.type) << static_cast<int>(c.kind);
    EXPECT_FLOAT_EQ(point.AutoMoveTargetDistance(), c.distance) << static_cast<int>(c.kind);
  }
  // With no waypoints the answer is index 0, so 0 stands for none.
  EXPECT_EQ(zonemap::NearestWayPoint({}, {0, 0}), 0);
  // 7 and 9 are equally near: the first listed wins.
  EXPECT_EQ(zonemap::NearestWayPoint({{{50, 0}, 5}, {{0, 10}, 7}, {{10, 0}, 9}}, {0, 0}), 7);
}

TEST(zone_map_rules, ThePointListGoesByKindWithoutGatheringGadgetsOrPlacelessEntries) {
  // Every record starts with slot number 99, a value the renumbering of this short list cannot
  // produce, so an untouched record can be recognised.
  const auto place = [](WorldEntry_PLACE kind, int64_t index, float x) {
    auto p = std::make_shared<PortalInfo>();
    p->OrderValue = kind;
    p->ObjectIndex = index;
    p->Pos = {x, 0.0f, 1.0f};
    p->SlotListNumber = 99;
    return p;
  };
  using W = WorldEntry_PLACE;
  cZoneMapData::PortalList places = {place(W::ICON_WAYPOINT, 1, 1), place(W::ICON_PORTAL, 2, 1),
                                     place(W::ICON_GADGET_GATHER, 3, 1), place(W::ICON_CONSUME, 4, 1),
                                     place(W::ICON_GADGET_GATHER, 5, 1), place(W::ICON_PORTAL, 6, 1),
                                     place(W::ICON_QUEST, 7, 0)};
  places[6]->Pos = {};  // a quest entry has no place
  // The predicate decides only about gathering gadgets: 5 passes and stays, 3 fails and is
  // dropped. The other kinds fail it too and are still listed.
  const auto list = zonemap::PointListOrder(places, [](const PortalInfo& p) { return p.ObjectIndex == 5; });
  std::vector<int64_t> order;
  for (const auto& p : list) order.push_back(p->ObjectIndex);
  // Shop, portals, gadget, waypoint. Portals 2 and 6 keep their order from the input.
  EXPECT_EQ(order, (std::vector<int64_t>{4, 2, 6, 5, 1}));
  // The slot numbers are rewritten to match the new positions, counting from 0.
  for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]->SlotListNumber, static_cast<int32_t>(i));
  EXPECT_EQ(places[2]->SlotListNumber, 99) << "a dropped record keeps its old number";
  EXPECT_FLOAT_EQ(zonemap::PointListScrollY(0, 10), 0.0f);
  EXPECT_FLOAT_EQ(zonemap::PointListScrollY(9, 10), 114.0f);
}

TEST(zone_map_rules, TheHmmTextReadsEveryTimeOfDay) {
  // The last two digits are minutes and the rest are hours, so 930 splits into 9 and 30.
  EXPECT_EQ(zonemap::ParseHmm(930), (zonemap::HourMinute{9, 30}));
  EXPECT_EQ(zonemap::ParseHmm(0), (zonemap::HourMinute{0, 0}));
  EXPECT_EQ(zonemap::ParseHmm(2359), (zonemap::HourMinute{23, 59}));
  // Hour 24 is refused, as are minute 60 and a negative number below, so midnight has to be
  // written as 0.
  EXPECT_EQ(zonemap::ParseHmm(2400), std::nullopt);
  EXPECT_EQ(zonemap::ParseHmm(1260), std::nullopt);
  EXPECT_EQ(zonemap::ParseHmm(-5), std::nullopt);
  // Arguments are the anchor, the present and the step. Before the anchor the answer is the anchor
  // itself; a moment exactly on a step returns that moment; one second later it is the next step,
  // 100 + 60 = 160.
  EXPECT_EQ(zonemap::NextIntervalTime(100, 90, 60), 100);
  EXPECT_EQ(zonemap::NextIntervalTime(100, 100, 60), 100);
  EXPECT_EQ(zonemap::NextIntervalTime(100, 101, 60), 160);
  // Far behind, one step: no walk, no hang.
  EXPECT_EQ(zonemap::NextIntervalTime(0, 4'000'000'000'000LL, 7), 4'000'000'000'003LL);
  // A step of zero or less never moves forward, so there is no next time.
  EXPECT_EQ(zonemap::NextIntervalTime(0, 10, 0), std::nullopt);
  EXPECT_EQ(zonemap::NextIntervalTime(0, 10, -3), std::nullopt);
}

// The process's zone pinned through TZ for one test.
class PinnedZone {
 public:
  // Copies the old value before setenv, since the pointer from getenv may not survive the change.
  // The runtime's zone is reset last, after tzset has made the C library read the new TZ. TZ
  // belongs to the whole process, so pinned zones must not overlap between threads.
  explicit PinnedZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
    runtime::ResetLocalTimeZone();
  }
  ~PinnedZone() {
    // A variable that was not set is removed again and not left as an empty string, which would be
    // a different setting.
    if (old_) setenv("TZ", old_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
    runtime::ResetLocalTimeZone();
  }

 private:
  // Empty when TZ was not set at all before this object.
  std::optional<std::string> old_;
};

// The meaning of time depends on the type: an hour-minute number such as 1200 for ON_TIME, a
// number of seconds such as 3600 for INTERVAL_TIME.
cBossData::sBossSpawnData Boss(eBossSpawnType type, int32_t time) {
  cBossData::sBossSpawnData b;
  b._spawnType = type;
  b._spawnTime = time;
  return b;
}

runtime::DateTime Utc(int y, int mo, int d, int h, int mi, int s = 0) {
  return runtime::DateTime::SpecifyKind(runtime::DateTime(y, mo, d, h, mi, s), runtime::DateTimeKind::Utc);
}

TEST(zone_map_rules, TheBossCountdownRunsOnTheLocalClock) {
  using K = zonemap::SpawnCountdown::Kind;
  struct Case {
    const char* tz;
    eBossSpawnType type;
    int32_t time;
    runtime::DateTime now;
    K kind;
    int32_t seconds;
  };
  const uint64_t start = static_cast<uint64_t>(Utc(2026, 3, 10, 3, 0).ToUnixSeconds());
  // Worked cases: 1200 seen at 12:30 is 23.5 hours away, 84600 seconds. The hourly boss at 07:20
  // next appears at 08:00, 2400 seconds on, and exactly at 08:00 it counts as appearing. The Seoul
  // row gives the same 3600 as the UTC row, so the zone does not shift the wait.
  const Case cases[] = {
      {"UTC", eBossSpawnType::ON_TIME, 1200, Utc(2026, 3, 14, 11, 0), K::Countdown, 3600},
      {"UTC", eBossSpawnType::ON_TIME, 1200, Utc(2026, 3, 14, 12, 30), K::Countdown, 84600},
      // Before 10:00: read now.
      {"UTC", eBossSpawnType::ON_TIME, 930, Utc(2026, 3, 14, 9, 0), K::Countdown, 1800},
      // Passed today: tomorrow; exactly now: tomorrow too.
      {"UTC", eBossSpawnType::ON_TIME, 930, Utc(2026, 3, 14, 9, 30), K::Countdown, 86400},
      {"Asia/Seoul", eBossSpawnType::ON_TIME, 1200, Utc(2026, 3, 14, 11, 0), K::Countdown, 3600},
      {"UTC", eBossSpawnType::ON_TIME, 2460, Utc(2026, 3, 14, 9, 0), K::Unchanged, 0},
      // Reset 05:00, server start 03:00: anchored 05:00 the day before, every hour.
      {"UTC", eBossSpawnType::INTERVAL_TIME, 3600, Utc(2026, 3, 14, 7, 20), K::Countdown, 2400},
      {"UTC", eBossSpawnType::INTERVAL_TIME, 3600, Utc(2026, 3, 14, 8, 0), K::Appearance, 0},
      {"UTC", eBossSpawnType::INTERVAL_TIME, 0, Utc(2026, 3, 14, 8, 0), K::Unchanged, 0},
      {"UTC", eBossSpawnType::BOSS_FIELD, 0, Utc(2026, 3, 14, 8, 0), K::Appearance, 0},
      {"UTC", eBossSpawnType::AFTER_DEAD_TIME, 60, Utc(2026, 3, 14, 8, 0), K::Appearance, 0},
      // Berlin moves its clocks on 2026-03-29 at 01:00 UTC: the wall-clock
      // seconds of both dates put the next spawn an hour off, as the original does.
      {"Europe/Berlin", eBossSpawnType::INTERVAL_TIME, 86400, Utc(2026, 3, 29, 3, 0), K::Countdown, 7200},
  };
  for (const Case& c : cases) {
    // Declared inside the loop and before the calculation, so each case runs in its own zone and
    // the old one returns before the next case.
    PinnedZone zone(c.tz);
    const zonemap::SpawnCountdown r =
        zonemap::CalculSpawnRemain(Boss(c.type, c.time), {c.now, start, "05:00:00"});
    EXPECT_EQ(r.kind, c.kind) << c.tz << " " << c.time << " " << c.now.ToString("yyyy-MM-dd HH:mm");
    EXPECT_EQ(r.seconds, c.seconds) << c.tz << " " << c.time << " " << c.now.ToString("yyyy-MM-dd HH:mm");
  }
  // A reset time that names no time leaves the countdown.
  EXPECT_EQ(zonemap::CalculSpawnRemain(Boss(eBossSpawnType::INTERVAL_TIME, 60), {Utc(2026, 3, 14, 8, 0), start, "5am"}).kind,
            K::Unchanged);
}

// The largest unit present picks the text, and the arguments are that unit and the one below it.
// 25 hours is one day and one hour, so the day is dropped and the text gets 1 and 0.
TEST(zone_map_rules, TheCountdownTextDropsWholeDays) {
  EXPECT_EQ(zonemap::SpawnTimerTextOf(59), (zonemap::SpawnTimerText{"MONSTER_SPAWN_SECOND", {}}));
  EXPECT_EQ(zonemap::SpawnTimerTextOf(60), (zonemap::SpawnTimerText{"MONSTER_SPAWN_MINUTE", {1, 0}}));
  EXPECT_EQ(zonemap::SpawnTimerTextOf(3600), (zonemap::SpawnTimerText{"MONSTER_SPAWN_HOUR", {1, 0}}));
  EXPECT_EQ(zonemap::SpawnTimerTextOf(25 * 3600), (zonemap::SpawnTimerText{"MONSTER_SPAWN_HOUR", {1, 0}}));
  EXPECT_EQ(zonemap::SpawnTimerTextOf(84600), (zonemap::SpawnTimerText{"MONSTER_SPAWN_HOUR", {23, 30}}));
}

std::optional<hottime::AbilityLook> Abilities(int32_t ability) {
  if (ability == 3001) return hottime::AbilityLook{"ABILITY_ATK", "UIAtlas_Icon_Buff", "ICON_ATK"};
  if (ability == 3002) return hottime::AbilityLook{"ABILITY_DEF", "", ""};
  return std::nullopt;
}

// The name key carries the uid, so after a merge the tests can tell which record was kept. The
// event lasts one hour.
std::shared_ptr<NetPacket::sNetEventMonsterDropInfoT> Drop(uint64_t uid, std::string terrains, uint16_t rate,
                                                            int64_t tickMax) {
  auto d = std::make_shared<NetPacket::sNetEventMonsterDropInfoT>();
  d->Uid = uid;
  d->NameKey = "DROP_" + std::to_string(uid);
  d->Terrains = std::move(terrains);
  d->AddDropRate = rate;
  d->SpawnTickMax = tickMax;
  d->StartTimestamp = 1'800'000'000;
  d->EndTimestamp = 1'800'003'600;
  return d;
}

// Also names itself by uid, with the prefix HOT_ where a drop has DROP_. The event lasts two
// hours.
std::shared_ptr<NetPacket::sNetHotTimeBuffInfoT> HotTime(uint64_t uid, std::string terrains, std::string abilities,
                                                          int64_t start = 1'800'000'000) {
  auto h = std::make_shared<NetPacket::sNetHotTimeBuffInfoT>();
  h->Uid = uid;
  h->StrKey = "HOT_" + std::to_string(uid);
  h->TerrainList = std::move(terrains);
  h->AbilityList = std::move(abilities);
  h->StartTimestamp = start;
  h->EndTimestamp = start + 7200;
  return h;
}

TEST(zone_map_rules, HotTimeTextsBuildTheBonuses) {
  const auto maps = hottime::ParseStringToIntList("[101,102,103]");
  EXPECT_EQ(maps.Count(), 3);
  EXPECT_TRUE(maps.Contains(101) && maps.Contains(102) && maps.Contains(103));
  // Four parts go in and three effects come out: the lone [3001] vanishes, while the unknown 9999
  // keeps its place as an empty effect.
  const auto effects = hottime::ParseStringToDoubleIntList("[[3001,10],[3002,5],[3001],[9999,4]]", &Abilities);
  ASSERT_EQ(effects.size(), 3u) << "a part with one number is skipped";
  EXPECT_EQ(effects[0], (HotTimeBuffAbilityData{"UIAtlas_Icon_Buff", "ICON_ATK", "ABILITY_ATK", 10}));
  EXPECT_EQ(effects[1], (HotTimeBuffAbilityData{"", "", "ABILITY_DEF", 5}));
  EXPECT_EQ(effects[2], HotTimeBuffAbilityData{}) << "an ability without its record gives an empty effect";

  const HotTimeBuffMapList drop = hottime::BonusOfDrop(*Drop(1, "[7]", 20, 90000), 9);
  ASSERT_EQ(drop.AbilityList.size(), 2u);
  EXPECT_EQ(drop.AbilityList[0].NameStrKey, "SKILL_HUD_BUFF_ITEM_RATE_IN_RATE");
  // The spawn tick is divided by 1000 for display: 90000 becomes 90.
  EXPECT_EQ(drop.AbilityList[1], (HotTimeBuffAbilityData{"UIAtlas_Icon_Buff", "BUFF_SPAWN_TIME", "SKILL_HUD_BUFF_SPAWN_TIME", 90}));
  // The service clock: UTC plus nine hours.
  EXPECT_EQ(drop.StartTimeStamp.Hour(), (runtime::DateTime::FromUnixSeconds(int64_t{1'800'000'000}).Hour() + 9) % 24);
  // Seconds no calendar holds read as no time.
  EXPECT_EQ(hottime::ServiceTime(INT64_MAX, 0), runtime::DateTime::MinValue());

  // The same uid in both lists: the hot time wins; drops of other uids join after.
  const std::vector<std::shared_ptr<NetPacket::sNetEventMonsterDropInfoT>> replyDrops = {
      Drop(5, "[7]", 10, 0), Drop(6, "[8]", 10, 0), Drop(5, "[9]", 1, 0)};
  // Uid 5 appears twice, so three records become two entries.
  const auto drops = hottime::DropDicOf(replyDrops, 0);
  ASSERT_TRUE(drops.has_value());
  EXPECT_EQ(drops->Count(), 2) << "the first drop of a uid wins";
  const std::vector<std::shared_ptr<NetPacket::sNetHotTimeBuffInfoT>> replyHot = {HotTime(5, "[7]", "[[3001,10]]")};
  const hottime::BuffDic merged = hottime::MergeBuffMapList(replyHot, *drops, 0, &Abilities);
  // ASSERT, because the lines below follow the found pointers and a missing entry would crash the
  // run.
  ASSERT_EQ(merged.Count(), 2);
  EXPECT_EQ(merged.Find(5)->StrKey, "HOT_5");
  EXPECT_EQ(merged.Find(6)->StrKey, "DROP_6");
  // The lookup is by map number: 8 is in the terrain list of drop 6 only, and a map in no list
  // gives a null pointer.
  EXPECT_EQ(hottime::FirstBonusOf(merged, 8)->StrKey, "DROP_6");
  EXPECT_EQ(hottime::FirstBonusOf(merged, 99), nullptr);
  // An empty drop reply keeps the old events.
  EXPECT_EQ(hottime::DropDicOf({}, 0), std::nullopt);
}

TEST(zone_map_rules, TheLabelShowsHoursUnderADayAndTheThrottleIgnoresTheWallClock) {
  // The seconds are cut off, not rounded: 5 hours, 7 minutes and 30 seconds reads 05:07.
  EXPECT_EQ(hottime::RemainTextOf(runtime::TimeSpan(0, 5, 7, 30)).plain, "05:07");
  EXPECT_EQ(hottime::RemainTextOf(runtime::TimeSpan(0, 23, 59, 59)).plain, "23:59");
  EXPECT_EQ(hottime::RemainTextOf(runtime::TimeSpan(2, 3, 4, 0)),
            (hottime::RemainText{"", "UI_HOTTIME_REMAINING_TIME", {2, 3, 4}}));
  // The caller passes the time in. The refused call at 129 must not restart the wait, or the one
  // at 130, thirty after the accepted call, would be refused as well.
  hottime::RequestThrottle throttle;
  EXPECT_TRUE(throttle.TryCall(100.0));
  EXPECT_FALSE(throttle.TryCall(129.0));
  EXPECT_TRUE(throttle.TryCall(130.0));
}

TEST(zone_map_rules, APinchGrowsAndShrinksByTheFrameTimeWithinTheLimits) {
  // The first frame always grows (the previous distance starts at 0).
  EXPECT_FLOAT_EQ(PinchZoomStep(1.0f, 0.0f, 10.0f, 0.1f, 0.6f, 1.2f), 1.1f);
  // The arguments are scale, previous distance, present distance, frame time and the two limits.
  // Only the direction of the change counts: the fingers closed by 10, yet the scale falls by the
  // frame time, 0.1.
  EXPECT_FLOAT_EQ(PinchZoomStep(1.0f, 20.0f, 10.0f, 0.1f, 0.6f, 1.2f), 0.9f);
  EXPECT_FLOAT_EQ(PinchZoomStep(1.0f, 10.0f, 10.0f, 0.1f, 0.6f, 1.2f), 1.0f);
  // 1.15 + 0.1 = 1.25 is cut to the upper limit, and 0.65 - 0.1 = 0.55 on the next line is raised
  // to the lower one.
  EXPECT_FLOAT_EQ(PinchZoomStep(1.15f, 1.0f, 50.0f, 0.1f, 0.6f, 1.2f), 1.2f);
  EXPECT_FLOAT_EQ(PinchZoomStep(0.65f, 50.0f, 1.0f, 0.1f, 0.6f, 1.2f), 0.6f);
}

}  // namespace

namespace {

using VORN::ItemInfo;
using Look = VORN::zonemap::ResistanceLook;

TEST(zone_map_rules, ResistanceGradesUseStrictLimitsAndPercentRoundsHalfToEven) {
  struct Case {
    float rate;
    Look look;
    int32_t percent;
  };
  // 1.125 and 1.375 are exact in binary, so they give true halves: 12.5 goes to 12 and 37.5 to 38,
  // the even neighbour each time.
  const Case cases[] = {
      {1.5f, {Look::Arrow::Up, "III"}, 50},   {1.3f, {Look::Arrow::Up, "II"}, 30},
      {1.1f, {Look::Arrow::Up, "I"}, 10},     {1.2f, {Look::Arrow::Up, "I"}, 20},
      {1.4f, {Look::Arrow::Up, "II"}, 40},    {1.25f, {Look::Arrow::Up, "II"}, 25},
      {0.5f, {Look::Arrow::Down, "III"}, 50}, {0.7f, {Look::Arrow::Down, "II"}, 30},
      {0.9f, {Look::Arrow::Down, "I"}, 10},   {0.8f, {Look::Arrow::Down, "I"}, 20},
      {0.6f, {Look::Arrow::Down, "II"}, 40},  {0.75f, {Look::Arrow::Down, "II"}, 25},
      {1.0f, {}, 0},                          {1.125f, {Look::Arrow::Up, "I"}, 12},
      {1.375f, {Look::Arrow::Up, "II"}, 38},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VORN::zonemap::ResistanceLookOf(c.rate), c.look) << c.rate;
    EXPECT_EQ(VORN::zonemap::ResistancePercent(c.rate), c.percent) << c.rate;
  }
  // Rates far out of range stay defined.
  EXPECT_EQ(VORN::zonemap::ResistancePercent(1e30f), 2147483647);
  // NaN compares false with every limit, and converting it to an integer is undefined in C++, so
  // it needs its own answer: 0 percent and no arrow.
  EXPECT_EQ(VORN::zonemap::ResistancePercent(std::nanf("")), 0);
  EXPECT_EQ(VORN::zonemap::ResistanceLookOf(std::nanf("")), Look{});
}

TEST(zone_map_rules, DropsGoByGradeThenOrderThenIndexAndRowsNameTheirMonsters) {
  const auto item = [](VORN::eNetGradeType grade, int32_t order, int64_t index) {
    auto i = std::make_shared<ItemInfo>();
    i->ITEM_GRADE = grade;
    i->ITEM_ORDER_VALUE = order;
    i->ITEM_INDEX = index;
    return std::shared_ptr<const ItemInfo>(i);
  };
  using G = VORN::eNetGradeType;
  // The values are chosen so that each key matters: the mythic item comes first despite the
  // highest order value, the normal one last despite the lowest, and items 3 and 9 differ only by
  // index.
  std::vector<std::shared_ptr<const ItemInfo>> items = {item(G::RARE, 2, 9), item(G::NORMAL, 0, 1),
                                                        item(G::RARE, 2, 3), item(G::MYTHIC, 7, 5),
                                                        item(G::RARE, 1, 8)};
  VORN::zonemap::OrderFromGrade(items);
  std::vector<int64_t> order;
  for (const auto& i : items) order.push_back(i->ITEM_INDEX);
  EXPECT_EQ(order, (std::vector<int64_t>{5, 8, 3, 9, 1}));

  // The monster list is optional. Left unset, it marks a boss's item.
  ItemInfo boss;
  EXPECT_EQ(VORN::zonemap::DropRowText(boss, "SWORD"), "SWORD") << "a boss's row names the item";
  ItemInfo field;
  // Here the list is present but empty, which must not produce an empty row.
  field.DROP_MONSTER_NAMELIST.emplace();
  EXPECT_EQ(VORN::zonemap::DropRowText(field, "SWORD"), "SWORD") << "no monster named: the item";
  field.DROP_MONSTER_NAMELIST = std::vector<std::string>{"Wolf", "Bear", "Boar"};
  EXPECT_EQ(VORN::zonemap::DropRowText(field, "SWORD"), "Wolf, Bear, Boar");
}

TEST(zone_map_rules, TheSecondsLabelShowsOnlyATextThatAsksForNoNumber) {
  EXPECT_EQ(VORN::zonemap::SpawnSecondsText("Soon"), std::optional<std::string>("Soon"));
  // Doubled braces are an escape for literal ones, so this text needs no number and is shown with
  // single braces.
  EXPECT_EQ(VORN::zonemap::SpawnSecondsText("{{0}} s"), std::optional<std::string>("{0} s"));
  // A real placeholder asks for a number, so the function returns nothing instead of showing the
  // raw braces.
  EXPECT_EQ(VORN::zonemap::SpawnSecondsText("{0} s"), std::nullopt);
}

}  // namespace
