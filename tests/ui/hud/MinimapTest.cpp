// The minimap: its mapping and scale rules, and the entry over a fake zone
// with heroes, players and monsters: icon kinds after a sweep, positions a
// frame after the job is scheduled, pawns gone in between, quest markers
// that never pile up, and a map record of no size.
#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "engine/AssetCatalogue.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/kinds/PlayerPawn.h"
#include "presentation/camera/CMPawnCamera.h"
#include "shell/UpdateManager.h"
#include "state/cMonsterPawnData.h"
#include "state/models/cQuestData.h"
#include "state/models/cQuestDatas.h"
#include "engine/ui/Sprite.h"
#include "state/cOtherPawnData.h"
#include "tables/gen/cGadgetMemorialTable.h"
#include "tables/gen/cGadgetResourceTable.h"
#include "messages/c2s/Gadget_records.h"
#include "messages/common/FieldRecords_records.h"
#include "ui/hud/saving/UIRunMainCounters.h"
#include "runtime/DateTime.h"
#include "support/HudFixture.h"
#include "support/RunMainFixture.h"
#include "ui/framework/UITemplates.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cNPCSpawnTable.h"
#include "tables/gen/cQuestAcquireTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cQuestRewardTable.h"
#include "tables/gen/cQuestTextTable.h"
#include "tables/gen/cStringTable.h"
#include "ui/hud/HudZoneView.h"
#include "ui/hud/minimap/MinimapRules.h"
#include "ui/hud/minimap/UIEntry_RunMainSubMenuMinimap.h"
#include "world/manager/WorldManager.h"

namespace hudtest {
namespace {

namespace mm = VORN::minimap;
using VORN::MovingEntry_PAWN;
using VORN::WorldEntry_PLACE;

// The tolerance is a thousandth of a unit on each axis. Both checks are EXPECT, so a wrong x still
// lets y be checked. A failure is reported at these lines and not at the caller, so `what` is what
// tells which call went wrong.
void ExpectNear(const engine::Vector2& got, float x, float y, const char* what) {
  EXPECT_NEAR(got.x, x, 1e-3f) << what;
  EXPECT_NEAR(got.y, y, 1e-3f) << what;
}

// Terrain and image are both 512 wide, so one metre is one unit and the numbers can be followed by
// hand: world x 0 gives 0 - 256 = -256, world x 512 gives 256. World z becomes the minimap's y.
// The height of 7 in the first point must have no effect.
TEST(hud_minimap_rules, AFullMapWithoutMarginsMapsCornerToCornerAndCentresTheLeader) {
  const VORN::MiniMapInfo info = mm::MakeInfo({512, 512, 0, 0, 0, 0, 0, 0}, {512, 512, 0, 0, 0, 0, 0, 0});
  const auto scale = mm::Scale(info);
  ASSERT_TRUE(scale);
  ExpectNear(*scale, 1.0f, 1.0f, "one unit per metre");
  // The image's pivot is its centre: with it at the origin, world (0, 0) is
  // its lower-left corner and (512, 512) its upper-right one.
  ExpectNear(mm::WorldToMinimap(info, *scale, {}, {0, 7, 0}), -256, -256, "lower left");
  ExpectNear(mm::WorldToMinimap(info, *scale, {}, {512, 0, 512}), 256, 256, "upper right");
  // The spot is where the leader stands on a still image, and the image position is its negative.
  // For a leader at (100, 400) the spot is (-156, 144), so the image moves to (156, -144), and
  // mapping the same world point through the moved image gives 0 on both axes.
  const engine::Vector2 spot = mm::PlayerSpot(info, *scale, {256, 0, 256});
  ExpectNear(mm::ImagePosition(spot), 0, 0, "leader at the middle");
  // The leader's spot lands on the frame centre once the image moved.
  const engine::Vector2 image = mm::ImagePosition(mm::PlayerSpot(info, *scale, {100, 0, 400}));
  ExpectNear(mm::WorldToMinimap(info, *scale, {image.x, image.y, 0}, {100, 0, 400}), 0, 0, "centred");
}

// MakeInfo takes terrain size and offset from its first record and the margins from its second.
// The nines in the first and the zeros in the second are bait: if either came through, the scale
// would not be (512 - 32) / 1000 = 0.48 by (512 - 16) / 500 = 0.992.
TEST(hud_minimap_rules, MarginsAndOffsetsComeFromTheirOwnRecordsAndTheJobMapsAlike) {
  // Terrain of a base map 1000 x 500 offset by (100, 50); margins of the copy.
  const VORN::MiniMapInfo info = mm::MakeInfo({1000, 500, 100, 50, 9, 9, 9, 9}, {0, 0, 0, 0, 12, 6, 20, 10});
  EXPECT_EQ(info.MeshW, 1000.0f);
  EXPECT_EQ(info.OffsetY, 50.0f);
  EXPECT_EQ(info.MapOffset_Left_X, 12.0f);
  EXPECT_EQ(info.MapOffset_Right_Y, 10.0f);
  const auto scale = mm::Scale(info);
  ASSERT_TRUE(scale);
  ExpectNear(*scale, (512.0f - 12 - 20) / 1000.0f, (512.0f - 6 - 10) / 500.0f, "scale");
  // The job carries its own copy of the numbers and has its own Map, so the formula exists twice
  // and a change to one needs the same change to the other. Only the left X and right Y margins
  // are handed over; the other two reach the job through the scale.
  VORN::sPawnIconCalcJob job;
  job.minimapOffsetX = info.OffsetX;
  job.minimapOffsetY = info.OffsetY;
  job.minimapImgOffset_Left_X = info.MapOffset_Left_X;
  job.minimapImgOffset_Right_Y = info.MapOffset_Right_Y;
  job.minimapLocalPosition = {30, -40, 5};
  job.scale = *scale;
  // The last point lies outside the 1000 x 500 terrain on both axes. The two mappings have to
  // agree there as well, so neither may clamp on its own.
  for (const engine::Vector3 world : {engine::Vector3(0, 0, 0), engine::Vector3(250, 3, 125), engine::Vector3(-8, 0, 900)}) {
    const engine::Vector2 a = VORN::sPawnIconCalcJob::Map(job, world);
    const engine::Vector2 b = mm::WorldToMinimap(info, *scale, job.minimapLocalPosition, world);
    EXPECT_FLOAT_EQ(a.x, b.x);
    EXPECT_FLOAT_EQ(a.y, b.y);
  }
}

// Scale divides by the terrain's size, so it must answer with no value instead of an infinite or
// reversed scale. NaN needs its own row, because it compares false with everything and slips past
// a plain "less than or equal to zero" check. One bad side is enough to refuse.
TEST(hud_minimap_rules, AMapOfNoSizeHasNoScale) {
  for (const VORN::MinimapMapSizes base : {VORN::MinimapMapSizes{0, 512}, VORN::MinimapMapSizes{512, 0},
                                           VORN::MinimapMapSizes{-1, 512},
                                           VORN::MinimapMapSizes{std::numeric_limits<float>::quiet_NaN(), 512},
                                           VORN::MinimapMapSizes{std::numeric_limits<float>::infinity(), 512}})
    EXPECT_FALSE(mm::Scale(mm::MakeInfo(base, {}))) << base.fullW << "x" << base.fullH;
  // The marker's scale depends on the larger side, so it is refused when even that one is not
  // positive: for (-5, -1) the larger is -1.
  EXPECT_FALSE(mm::AutoHuntScale(0, 0));
  EXPECT_FALSE(mm::AutoHuntScale(-5, -1));
}

// The lowest of the range bits 1, 2, 4 and 8 wins: 2 | 8 gives 0.4 and not 1.0. Bits 16 and 64
// carry no range of their own, so alone they give no factor, while 16 | 4 still gives the 0.8 of
// bit 4. The final marker scale is the product, 0.7422 * 0.4 = 0.29688.
TEST(hud_minimap_rules, TheMarkerScalesByTheLargerSideAndTheFirstRangeFlag) {
  const auto scale = mm::AutoHuntScale(300, 500);
  ASSERT_TRUE(scale);
  EXPECT_NEAR(*scale, 0.7422f, 1e-6f);
  const struct {
    int32_t bits;
    std::optional<float> factor;
  } flags[] = {{1, 0.2f}, {2, 0.4f}, {4, 0.8f}, {8, 1.0f}, {2 | 8, 0.4f}, {16, std::nullopt},
               {64, std::nullopt}, {16 | 4, 0.8f}, {0, std::nullopt}};
  for (const auto& f : flags) EXPECT_EQ(mm::RangeFactor(f.bits), f.factor) << f.bits;
  EXPECT_NEAR(*scale * *mm::RangeFactor(2), 0.29688f, 1e-6f) << "the 20 m range";
}

// Types 2 and 4 must differ in their badge while name and colour stay equal, so they can't be
// folded into one case. The 9 stands for a value outside the known ones and falls back to the
// peaceful look, as 0 does.
TEST(hud_minimap_rules, PeaceForNoneAndSafeAndTheLawlessPairSharesNameAndColourOnly) {
  const struct {
    int32_t pk;
    const char* badge;
    const char* name;
    const char* colour;
  } rows[] = {{0, "SPR_Icon_Zone_Peace", "UI_ZONE_SAFE", "#55B95F"},
              {1, "SPR_Icon_Zone_Peace", "UI_ZONE_SAFE", "#55B95F"},
              {2, "SPR_Icon_Zone_Battle", "UI_ZONE_LAWLESSNESS", "#963216"},
              {3, "SPR_Icon_Zone_Neutrality", "UI_ZONE_TROUBLE", "#DD8731"},
              {4, "SPR_Icon_Zone_Baron", "UI_ZONE_LAWLESSNESS", "#963216"},
              {9, "SPR_Icon_Zone_Peace", "UI_ZONE_SAFE", "#55B95F"}};
  for (const auto& r : rows) {
    const mm::AreaLook look = mm::AreaOf(r.pk);
    EXPECT_EQ(look.badge, r.badge) << r.pk;
    EXPECT_EQ(look.nameKey, r.name) << r.pk;
    EXPECT_EQ(look.colour, r.colour) << r.pk;
  }
  // GetAreaColor goes one step further than AreaOf and turns the hex text into channels. "#963216"
  // has 0x96 = 150 for red, which is 150 / 255, about 0.588, and 0x16 = 22 for blue, about 0.086.
  const engine::Color colour = VORN::UIEntry_RunMainSubMenuMinimap::GetAreaColor(2);
  EXPECT_NEAR(colour.r, 0x96 / 255.0f, 1e-3f);
  EXPECT_NEAR(colour.b, 0x16 / 255.0f, 1e-3f);
}

// Each of the three mappings has a fallback. Quest states besides 1, 2 and 3 take the plain quest
// icon, and monster grades besides 2 and 3 take the normal one. The sweep test further down counts
// on the latter when it adds world bosses to the normal monsters.
TEST(hud_minimap_rules, IconKindsOfQuestsMonstersAndPlaces) {
  EXPECT_EQ(mm::GetWorldEntryPlaceType(1), static_cast<int32_t>(WorldEntry_PLACE::ICON_QUEST_CAN_ACCEPT));
  EXPECT_EQ(mm::GetWorldEntryPlaceType(2), static_cast<int32_t>(WorldEntry_PLACE::ICON_QUEST_DOING));
  EXPECT_EQ(mm::GetWorldEntryPlaceType(3), static_cast<int32_t>(WorldEntry_PLACE::ICON_QUEST_CAN_COMPLETE));
  EXPECT_EQ(mm::GetWorldEntryPlaceType(0), static_cast<int32_t>(WorldEntry_PLACE::ICON_QUEST));
  EXPECT_EQ(mm::GetWorldEntryPlaceType(4), static_cast<int32_t>(WorldEntry_PLACE::ICON_QUEST));
  const struct {
    int32_t grade;
    MovingEntry_PAWN kind;
  } grades[] = {{1, MovingEntry_PAWN::MOBICON_NORMAL}, {2, MovingEntry_PAWN::MOBICON_ELITE},
                {3, MovingEntry_PAWN::MOBICON_BOSS_FIELD}, {4, MovingEntry_PAWN::MOBICON_NORMAL},
                {5, MovingEntry_PAWN::MOBICON_NORMAL}};
  for (const auto& g : grades) EXPECT_EQ(mm::MonsterIconKind(g.grade), static_cast<int32_t>(g.kind)) << g.grade;
  // A gathering place needs at least one of its two facts to be true before it gets an icon. The
  // portal row has both false and still gets one, so the condition applies to gathering places
  // alone.
  const int32_t gather = static_cast<int32_t>(WorldEntry_PLACE::ICON_GADGET_GATHER);
  const struct {
    mm::PlaceFacts place;
    bool icon;
  } places[] = {{{static_cast<int32_t>(WorldEntry_PLACE::ICON_PORTAL), false, false}, true},
                {{gather, true, false}, true},
                {{gather, false, true}, true},
                {{gather, false, false}, false}};
  for (const auto& p : places) EXPECT_EQ(mm::PlaceGetsIcon(p.place), p.icon);
}

// The names are compared letter for letter, so odd spellings have to stay as they are unless the
// rule and the sprite asset change with them. Kinds that aren't part of the battle answer with an
// empty name, which is how a caller can tell that there is no battle sprite to set.
TEST(hud_minimap_rules, GuildBattleKindsTakeTheirBattleSprites) {
  const struct {
    WorldEntry_PLACE kind;
    const char* sprite;
  } kinds[] = {{WorldEntry_PLACE::ICON_GVG_TOWER_RED, "SPR_Icon_MiniMap_Tower_Red"},
               {WorldEntry_PLACE::ICON_GVG_TOWER_BLUE, "SPR_Icon_MiniMap_Tower_Blue"},
               {WorldEntry_PLACE::ICON_GVG_NEXUS_RED, "SPR_Icon_MiniMap_EnemyGuild"},
               {WorldEntry_PLACE::ICON_GVG_NEXUS_BLUE, "SPR_Icon_MiniMap_Nuxus_Blue"},
               {WorldEntry_PLACE::ICON_GVG_TOWER_DESTROY, "SPR_Icon_MiniMap_Tower_Breakage"},
               {WorldEntry_PLACE::ICON_MATE, ""},
               {WorldEntry_PLACE::ICON_PORTAL, ""}};
  for (const auto& k : kinds) EXPECT_EQ(VORN::WorldIconEntry::BattleSpriteOf(k.kind), k.sprite);
}

TEST(hud_minimap_rules, APawnsIconTellsItsRelationByTheFirstRuleThatHolds) {
  using R = mm::ePawnIconRelation;
  // Starts every row from a player on a map with a record, so that a row names just what differs
  // from a stranger. The "no map record" row can't use it, because the helper sets that flag, and
  // builds its facts by hand.
  const auto facts = [](auto set) {
    mm::sPawnIconFacts f;
    f.hasMapRecord = true;
    f.isPlayer = true;
    set(f);
    return f;
  };
  // Rows that set two facts pin the order of the rules. Own family with outlaw state 2 is still
  // Squad, outlaw 2 beats a hostile guild, a hostile guild beats the party and the party beats the
  // guild. On a battle map the sides replace all of that: own family on the own side gives
  // GvgBlue, not Squad. Moving a rule up or down changes at least one of these answers.
  const struct {
    const char* what;
    mm::sPawnIconFacts facts;
    R relation;
  } cases[] = {
      {"no map record", [] { mm::sPawnIconFacts f; f.ownFamily = true; return f; }(), R::Person},
      {"stranger", facts([](auto&) {}), R::Person},
      {"own family", facts([](auto& f) { f.ownFamily = true; f.baronState = 2; }), R::Squad},
      {"anonymous area hides everything else", facts([](auto& f) { f.freePkAll = true; f.partyMember = true; }), R::Person},
      {"outlaw before guild", facts([](auto& f) { f.baronState = 2; f.antagonisticGuild = true; }), R::Baron},
      {"waiting outlaw", facts([](auto& f) { f.baronState = 1; }), R::PvpWait},
      {"enemy guild before party", facts([](auto& f) { f.antagonisticGuild = true; f.partyMember = true; }), R::EnemyGuild},
      {"friendly guild", facts([](auto& f) { f.friendlyGuild = true; f.guildMember = true; }), R::FriendGuild},
      {"party before guild", facts([](auto& f) { f.partyMember = true; f.guildMember = true; }), R::Party},
      {"guild", facts([](auto& f) { f.guildMember = true; }), R::Guild},
      {"battle: own side", facts([](auto& f) { f.gvgMapWithBothSides = true; f.playerOnOwnSide = true; f.ownFamily = true; }), R::GvgBlue},
      {"battle: other side", facts([](auto& f) { f.gvgMapWithBothSides = true; f.partyMember = true; }), R::GvgRed},
      {"battle: no data", facts([](auto& f) { f.gvgMapWithBothSides = true; f.hasPawnData = false; }), R::Person},
      {"battle: own base", facts([](auto& f) { f.gvgMapWithBothSides = true; f.isPlayer = false; f.isMate = true; f.mateIsOwnNexus = true; }), R::GvgBlueNexus},
      {"battle: enemy base", facts([](auto& f) { f.gvgMapWithBothSides = true; f.isPlayer = false; f.isMate = true; f.mateIsEnemyNexus = true; }), R::GvgRedNexus},
      {"battle: own tower", facts([](auto& f) { f.gvgMapWithBothSides = true; f.isPlayer = false; f.isMate = true; f.mateIsOwnLiveTower = true; }), R::GvgBlueTower},
      {"battle: other tower", facts([](auto& f) { f.gvgMapWithBothSides = true; f.isPlayer = false; f.isMate = true; }), R::GvgRedTower},
      {"battle: monster", facts([](auto& f) { f.gvgMapWithBothSides = true; f.isPlayer = false; }), R::Person},
  };
  for (const auto& c : cases) EXPECT_EQ(mm::PawnIconRelation(c.facts), c.relation) << c.what;
}

// With a quest the first time that isn't zero counts, in the order fail, clear, life, and three
// zeros still give 0. Without a quest only the life time counts: the fail time of 3000 is passed
// over for 9000, and a life of 0 means no start at all. The tab's x is -10 minus the title's
// width. The angle is wrapped into one turn and then negated: 450 becomes 90 and then -90, while
// -90 becomes 270 and then -270.
TEST(hud_minimap_rules, CountdownTimesAndTheRadarTab) {
  EXPECT_FALSE(mm::HotTimeShows(1));
  EXPECT_TRUE(mm::HotTimeShows(2));
  EXPECT_FALSE(mm::HotTimeShows(0));
  const struct {
    bool quest;
    int64_t fail, clear, life;
    std::optional<int64_t> ms;
  } starts[] = {{true, 3000, 5000, 9000, 3000}, {true, 0, 5000, 9000, 5000}, {true, 0, 0, 9000, 9000},
                {true, 0, 0, 0, 0},             {false, 3000, 0, 9000, 9000}, {false, 0, 0, 0, std::nullopt}};
  for (const auto& s : starts)
    EXPECT_EQ(mm::InstanceStartMilliseconds(s.quest, s.fail, s.clear, s.life), s.ms) << s.quest << s.fail << s.life;
  EXPECT_EQ(mm::RadarTabX(120.0f), -130.0f);
  EXPECT_EQ(mm::PointerAngle(450.0f), -90.0f);
  EXPECT_EQ(mm::PointerAngle(-90.0f), -270.0f);
}

// ---- The entry over a fake zone.

class MinimapZone final : public VORN::IHudZoneView {
 public:
  bool exists = true;
  engine::Ref<VORN::CharacterPawn> leader;
  // The tests edit these lists directly between sweeps. A hero belongs in `heroes` even while it
  // is the leader, so the entry meets the leader there too and has to leave it out itself.
  std::vector<engine::Ref<VORN::CharacterPawn>> heroes, others, monsters;
  // Where auto hunting started. The marker test treats the zero vector as "no start yet", which is
  // also its value in a new zone.
  engine::Vector3 rangeStart;
  bool Exists() override { return exists; }
  VORN::CharacterPawn* Leader() override { return leader.Get(); }
  // The sign is checked before the cast, because a negative slot turned into size_t would be a
  // huge index. Slots past the end answer null, so a caller may ask for more slots than there are
  // heroes.
  VORN::CharacterPawn* UserPawn(int32_t slot) override {
    return slot >= 0 && static_cast<size_t>(slot) < heroes.size() ? heroes[static_cast<size_t>(slot)].Get() : nullptr;
  }
  // Adds to `out` without clearing it, so one vector can collect several groups in a row. Empty
  // refs are skipped and no null pointer gets into the result.
  static void Append(const std::vector<engine::Ref<VORN::CharacterPawn>>& from,
                     std::vector<VORN::CharacterPawn*>& out) {
    for (const auto& p : from)
      if (p) out.push_back(p.Get());
  }
  void AppendOtherPawns(std::vector<VORN::CharacterPawn*>& out) override { Append(others, out); }
  void AppendMonsterPawns(std::vector<VORN::CharacterPawn*>& out) override { Append(monsters, out); }
  void AppendMatePawns(std::vector<VORN::CharacterPawn*>&) override {}
  // Every pawn counts as rendered and attackable here, so when an icon is missing in a test, the
  // reason is never one of these two answers.
  bool IsRendered(VORN::CharacterPawn&) override { return true; }
  bool MayAttack(int32_t) override { return true; }
  // The callback is dropped without being called: code that rents an indicator from this zone
  // never receives one and must cope with waiting forever.
  void RentCircleIndicator(std::function<void(VORN::ISkillIndicator*)>) override {}
  void ReturnIndicator(VORN::ISkillIndicator*) override {}
  engine::Vector3 AutoHuntRangeStart() override { return rangeStart; }
  // Writes to the same field the tests read, which is how they see whether the entry forgot the
  // start or set it anew.
  void SetAutoHuntRangeStart(const engine::Vector3& p) override { rangeStart = p; }
  void SetPickingTargetPawn(VORN::CharacterPawn*) override {}
};

// Puts one minimap entry over the fake zone. A test changes the zone, the data manager or the
// options, then moves things on by Sweep, Tick, FinishJob or an event on the bus, and finally
// reads the entry's icon lists. Icons come from pools and positions from a worker job, so a result
// may be looked up only after the helper that waits for it.
class hud_minimap : public HudFixture {
 protected:
  static constexpr int64_t kMap = 100;

  // The power-saving window needs its type and template registered before the test that opens it.
  // The atlas must list each sprite name that the relation and memorial tests expect to read back
  // from an image.
  void RegisterTemplates() override {
    engine::TypeRegistry::Register<UIPanel_SavingMode>();
    VORN::RegisterWindowTemplate<UIPanel_SavingMode>();
    // The icon kinds' templates are the boot's own.
    engine::SpriteAtlas::Register("UIAtlas_Content_MapMark",
                                  {"SPR_Icon_MiniMap_Person", "SPR_Icon_MiniMap_Squrd", "SPR_Icon_MiniMap_Murder",
                                   "SPR_Icon_MiniMap_Enemy", "SPR_Icon_MiniMap_Party", "SPR_Icon_MiniMap_Guild",
                                   "SPR_Mark_Statue"});
  }
  void SeedTables() override {
    using TM = VORN::TableManager;
    // 100: a 512 field; 200 copies 100's terrain with margins of its own and
    // a smaller range; 300 has no size.
    SeedTable(TM::mapBasicTable(), R"([
      {"MAP_INDEX":100,"MAP_ZONE_IMAGE_ASSETKEY":"MINIMAP_100","MAP_TITLE_STRKEY":"MAP_FIELD","PK_TYPE":"FREE_PK",
       "FULL_SIZE_W":512,"FULL_SIZE_H":512},
      {"MAP_INDEX":200,"ORIGINAL_MAP_INDEX":100,"MAP_ZONE_IMAGE_ASSETKEY":"MINIMAP_100","FULL_SIZE_W":300,
       "FULL_SIZE_H":500,"MAP_TOP_LEFT_X":16,"MAP_BOTTOM_RIGHT_X":16,"MAP_TOP_LEFT_Y":8,"MAP_BOTTOM_RIGHT_Y":8},
      {"MAP_INDEX":300,"MAP_ZONE_IMAGE_ASSETKEY":"MINIMAP_100","MAP_TITLE_STRKEY":"MAP_VOID"},
      {"MAP_INDEX":400,"MAP_ZONE_IMAGE_ASSETKEY":"MINIMAP_100","AREA_TYPE":"ZONE_LIMIT","FULL_SIZE_W":512,
       "FULL_SIZE_H":512}])");
    // All four maps point to this one image, so changing map in a test changes sizes, margins and
    // title but never needs a second picture.
    SeedTable(TM::assetTable(), R"([{"ASSETKEY":"MINIMAP_100","ASSET_NAME":"Minimap_100"}])");
    // Indices 41 to 44 run through the grades in order, which lets the sweep test spread its
    // monsters with 41 + i % 4.
    SeedTable(TM::monsterBasicTable(), R"([
      {"MONSTER_INDEX":41,"GRADE_TYPE":"NORMAL","MONSTER_LV":3},
      {"MONSTER_INDEX":42,"GRADE_TYPE":"ELITE","MONSTER_LV":9},
      {"MONSTER_INDEX":43,"GRADE_TYPE":"BOSS_FIELD","MONSTER_LV":20},
      {"MONSTER_INDEX":44,"GRADE_TYPE":"BOSS_WORLD","MONSTER_LV":30}])");
    // Quests 101 and 201 start at the same spawn, 900, and differ in type. A marker for the side
    // quest would therefore sit on top of the main quest's and show up only in the count.
    SeedTable(TM::questBasicTable(), R"([
      {"QUEST_INDEX":101,"QUEST_TYPE":"MAIN","START_TYPE":"NPC","START_INDEX":500,"COMPLETE_INDEX":500,
       "PLAY_TYPE_01":"TALK","START_MOVE_INDEX":900},
      {"QUEST_INDEX":102,"QUEST_TYPE":"MAIN","START_TYPE":"NPC","START_INDEX":500,"COMPLETE_INDEX":500,
       "PLAY_TYPE_01":"TALK","START_MOVE_INDEX":901},
      {"QUEST_INDEX":201,"QUEST_TYPE":"SUB","START_TYPE":"NPC","START_INDEX":500,"COMPLETE_INDEX":500,
       "PLAY_TYPE_01":"TALK","START_MOVE_INDEX":900}])");
    SeedTable(TM::questAcquireTable(), R"([{"QUEST_INDEX":101},{"QUEST_INDEX":102},{"QUEST_INDEX":201}])");
    SeedTable(TM::questTextTable(), R"([{"QUEST_INDEX":101},{"QUEST_INDEX":102},{"QUEST_INDEX":201}])");
    SeedTable(TM::questRewardTable(), R"([{"QUEST_INDEX":101},{"QUEST_INDEX":102},{"QUEST_INDEX":201}])");
    // The markers stand where these spawns are, on map 100. The quest test recognises 101 by x =
    // 40, so the two spawns need different x values.
    SeedTable(TM::npcSpawnTable(), R"([{"NPC_SPAWN_INDEX":900,"MAP_INDEX":100,"POS_X":40,"POS_Z":60},
      {"NPC_SPAWN_INDEX":901,"MAP_INDEX":100,"POS_X":80,"POS_Z":20}])");
  }
  // The order matters. The fake zone, the leader, the camera and the current map are in place
  // before the entry is created, and UpdateMinimapData comes before Show and Setup, since it works
  // out the map's sizes and scale from the current map index.
  void SetUp() override {
    HudFixture::SetUp();
    engine::GameObject* main = engine::GameObject::Create("WORLD_MAIN");
    main->AddComponent<VORN::UpdateManager>();
    main->AddComponent<VORN::WorldManager>();
    zone = std::make_shared<MinimapZone>();
    VORN::IHudZoneView::Set(zone);
    // The middle of the 512 x 512 field, so the image starts at (0, 0) and an icon's expected
    // place is just its world position minus 256.
    leader = MakePawn(kLeaderPawnId, {256, 0, 256});
    Alive(leader);
    zone->leader = leader;
    zone->heroes = {engine::Ref<VORN::CharacterPawn>(leader)};
    auto* cam = engine::GameObject::Create("CAM_Pawn")->AddComponent<VORN::CMPawnCamera>();
    cam->AttachTarget(dynamic_cast<VORN::PlayerPawn*>(leader), {});
    VORN::CameraManager::SetCamera(VORN::CameraManager::kWorldMain, cam);
    dm->curMapIndexEvent().SetValue(kMap);
    dm->QuestDatas().InitializeQuestDatas();
    auto* base = dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_RunMainSubMenuMinimap"));
    // A fatal failure in SetUp makes the test framework skip the test's body, so the tests can use
    // `minimap` without checking it again.
    ASSERT_NE(base, nullptr);
    minimap = engine::GameObject::Instantiate(base)->GetComponent<VORN::UIEntry_RunMainSubMenuMinimap>();
    ASSERT_NE(minimap, nullptr);
    minimap->UpdateMinimapData();
    minimap->Show();
    minimap->Setup(std::nullopt);
  }
  // The view is registered statically and would outlive this test, so it is taken out before the
  // base fixture clears up. The zone object itself lives on until the fixture's own pointer goes.
  void TearDown() override {
    VORN::IHudZoneView::Set(nullptr);
    HudFixture::TearDown();
  }
  // The state decides whether a pawn keeps its icon: a dead one loses it at the next sweep. The
  // helpers below set it so that their pawns count from the first sweep on.
  static void Alive(VORN::CharacterPawn* p) { p->SetState(VORN::ePawnState::STATE_IDLE); }
  // `table` selects the pawn's table index. Most tests leave it at 1; the sweep test passes 999 to
  // get a player that is hidden and so has no icon.
  VORN::CharacterPawn* Player(int32_t id, const engine::Vector3& at, int64_t table = 1) {
    VORN::CharacterPawn* p = MakePawn(id, at, table);
    Alive(p);
    return p;
  }
  // Index and id are filled in before ApplyPawnData, so the pawn gets complete data in one go. The
  // index chooses the grade, and with it the kind of icon; the id is what IconOf searches for.
  VORN::CharacterPawn* Monster(int32_t id, int64_t table, const engine::Vector3& at) {
    auto* p = engine::GameObject::Create("Mob" + std::to_string(id))->AddComponent<VORN::MonsterPawn>();
    auto data = VORN::cMonsterPawnData::New();
    data->SetTableIndex(table);
    data->SetPawnId(id);
    p->ApplyPawnData(data);
    p->transform()->SetPosition(at);
    Alive(p);
    return p;
  }
  // Waits (up to 5 s) for the worker, then applies the job in flight.
  void FinishJob() {
    // The deadline keeps a stuck worker from hanging the test run. With no job in flight the loop
    // ends at once and nothing is applied, so calling this when idle does no harm. It steps the
    // job directly and not through Tick, so no frame passes and no new job is scheduled behind the
    // test's back.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (minimap->Job().InFlight() && !minimap->Job().Ready() && std::chrono::steady_clock::now() < until)
      std::this_thread::yield();
    if (minimap->Job().InFlight()) minimap->StepPawnIconJob();
  }
  // One sweep, then frames until the pools answered.
  void Sweep() {
    // The sweep only asks the pools for icons, and they arrive through callbacks in later frames.
    // Reading PawnIcons straight after SweepPawnIcons could miss them.
    minimap->SweepPawnIcons();
    Tick(2);
  }
  // The list may hold empty slots, which are skipped. A kind without icons has no key at all, so a
  // later at() throws and fails the test instead of quietly giving 0.
  std::map<MovingEntry_PAWN, int> Kinds() const {
    std::map<MovingEntry_PAWN, int> out;
    for (const auto& icon : minimap->PawnIcons())
      if (icon) ++out[icon->GetTypeName()];
    return out;
  }
  // Null means that no icon in the list belongs to this pawn. An icon back in its pool isn't
  // found, although the object still exists.
  VORN::MovingIconEntry* IconOf(int32_t pawnId) const {
    for (const auto& icon : minimap->PawnIcons())
      if (icon && icon->PawnId() == pawnId) return icon.Get();
    return nullptr;
  }
  // Each comparison adds 0 or 1. Markers are told by their order value, which is ICON_QUEST even
  // for the quests that the marker test makes acceptable.
  int QuestMarkers() const {
    int n = 0;
    for (const auto& icon : minimap->WorldIcons()) n += icon && icon->GetOrderValue() == WorldEntry_PLACE::ICON_QUEST;
    return n;
  }

  // The registered view and this pointer share one object, so a change made here is what the entry
  // sees at its next look.
  std::shared_ptr<MinimapZone> zone;
  // Plain pointers to components whose game objects belong to the engine; the fixture never
  // deletes them.
  VORN::CharacterPawn* leader = nullptr;
  VORN::UIEntry_RunMainSubMenuMinimap* minimap = nullptr;
};

TEST_F(hud_minimap, TheImageFollowsTheLeaderAndTheMarkerRidesFirst) {
  Tick();
  const engine::Vector3 image = minimap->_imgMinimap->transform()->localPosition();
  EXPECT_NEAR(image.x, 0.0f, 1e-3f);
  EXPECT_NEAR(image.y, 0.0f, 1e-3f);
  // Leader minus centre is (44, -56), and the image moves the opposite way, to (-44, 56). The move
  // shows after a frame, hence the Tick.
  leader->transform()->SetPosition({300, 0, 200});
  Tick();
  EXPECT_NEAR(minimap->_imgMinimap->transform()->localPosition().x, -44.0f, 1e-3f);
  EXPECT_NEAR(minimap->_imgMinimap->transform()->localPosition().y, 56.0f, 1e-3f);
  ASSERT_FALSE(minimap->WorldIcons().empty());
  // The range marker takes the first slot of the world icons even when no place or quest is
  // marked, so code that walks the list has to expect it there.
  EXPECT_EQ(minimap->WorldIcons()[0].Get(), minimap->_iconEntryTargetRangeLine.Get());
  EXPECT_EQ(minimap->_txtTitle->text(), "MAP_FIELD");
}

// The option is a set of bits: the range flags, the free range and the switch for the mark. Each
// new value is stored before its event goes out, so that a listener reading the options finds the
// new bits.
TEST_F(hud_minimap, TheRangeMarkerFollowsTheOptionsAndRestartsWhereTheLeaderWalked) {
  constexpr int32_t k20m = 2, kFree = 16, kMarkOn = 64;
  dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::AUTO_MANUAL, k20m | kMarkOn);
  dm->UserAutoHunting().SetValue(true);
  zone->rangeStart = {100, 0, 200};
  minimap->Show();
  VORN::WorldIconEntry* marker = minimap->_iconEntryTargetRangeLine.Get();
  EXPECT_TRUE(marker->gameObject()->activeSelf());
  EXPECT_EQ(marker->TargetWorldPos().x, 100.0f);
  EXPECT_NEAR(marker->transform()->localScale().x, minimap->AutoHuntScale() * 0.4f, 1e-6f);
  // The free range hides it and forgets the start; a range flag then starts
  // it again at the leader.
  dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::AUTO_MANUAL, kFree | kMarkOn);
  bus->OnOptionAutoManual(VORN::eOptionAutoManual::AUTOBATTLE_TARGET_RANGE_FREE);
  EXPECT_FALSE(marker->gameObject()->activeSelf());
  EXPECT_EQ(zone->rangeStart.sqrMagnitude(), 0.0f);
  // Bit 8 has the factor 1.0, so the marker's scale is the map's own hunt scale. The start was
  // zeroed by the free range just before, which is why the leader's (256, 256) is taken and not
  // the old (100, 200).
  dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::AUTO_MANUAL, 8 | kMarkOn);
  bus->OnOptionAutoManual(VORN::eOptionAutoManual::AUTOBATTLE_TARGET_RANGE_50M);
  EXPECT_TRUE(marker->gameObject()->activeSelf());
  EXPECT_EQ(zone->rangeStart.x, 256.0f) << "at the leader";
  EXPECT_EQ(marker->TargetWorldPos().z, 256.0f);
  EXPECT_NEAR(marker->transform()->localScale().x, minimap->AutoHuntScale(), 1e-6f);
  // Switching auto hunting off hides the marker by itself, without another option event and with
  // the range bits still set.
  dm->UserAutoHunting().SetValue(false);
  EXPECT_FALSE(marker->gameObject()->activeSelf());
}

TEST_F(hud_minimap, TheLoadingScreenClosingClearsTheHotTimeTableAndAFalseFlagStopsThere) {
  auto* base = dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIRunMainTimeLimitCount"));
  ASSERT_NE(base, nullptr);
  minimap->_timeLimitCount =
      engine::GameObject::Instantiate(base, minimap->transform())->GetComponent<VORN::UIRunMainTimeLimitCount>();
  // A running clock has to be there first; without one the later checks for "still shown" and
  // "gone" would say nothing.
  ASSERT_TRUE(minimap->ShowTimeLimitCount(VORN::eTimeLimitCountType::Minus, 30.0f, "", "",
                                          VORN::eTimeLimitUIType::TIMELIMIT));
  dm->MonsterTimeBuffDic.Add(5, {});
  // Event arguments travel as a list of Any. A first argument of false tells the handler to stop
  // early, but only after it has emptied the hot time table, so the clearing has to stay ahead of
  // that check.
  auto no = std::make_shared<std::vector<engine::Any>>(std::vector<engine::Any>{engine::Any(false)});
  bus->OnCallEvent(VORN::eEventType::COMMON_DESTROY_LOADING_UI, no);
  EXPECT_EQ(dm->MonsterTimeBuffDic.Count(), 0);
  EXPECT_TRUE(minimap->TimeLimitCount()->gameObject()->activeSelf()) << "nothing else changes";
  // On a plain field both clocks go.
  bus->OnCallEvent(VORN::eEventType::COMMON_DESTROY_LOADING_UI);
  EXPECT_FALSE(minimap->TimeLimitCount()->gameObject()->activeSelf());
}

TEST_F(hud_minimap, ATimeLimitedMapShowsItsGroupsTimeAndFollowsItsRefreshes) {
  // The clock reads the wall clock: held still, so the labels are exact.
  const int64_t utc = runtime::DateTime(2026, 3, 1, 12, 0, 0, runtime::DateTimeKind::Utc).Ticks();
  // The tick value is captured by copy, so each reading of the clock returns the same moment.
  runtime::SetUtcClock([utc] { return utc; });
  // The clock is shared by the whole process. A destructor puts it back even when one of the
  // ASSERT lines below returns early, so the tests that follow don't run with time standing still.
  struct ResetClock {
    ~ResetClock() { runtime::ResetUtcClock(); }
  } resetClock;
  auto* base = dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIRunMainTimeLimitCount"));
  ASSERT_NE(base, nullptr);
  minimap->_timeLimitCount =
      engine::GameObject::Instantiate(base, minimap->transform())->GetComponent<VORN::UIRunMainTimeLimitCount>();
  // The table manager gives map 400 its access rule's group after loading.
  VORN::TableManager::mapBasicTable()->GetRecord(VORN::cMapBasicTable::Key(400))->mapLimitIndex = 9;
  dm->curMapIndexEvent().SetValue(400);
  dm->SetCurMapAreaType(VORN::eNetAreaType::ZONE_LIMIT);
  // Times are in milliseconds: 65000 is 65 seconds and reads "01:05", 95000 reads "01:35".
  auto limit = [](int64_t group, int64_t ms) {
    auto e = std::make_shared<VORN::NetPacket::sNetMapLimitTimeInfoT>();
    e->GroupIdx = group;
    e->BaseLimitTime = ms;
    return e;
  };
  VORN::NetPacket::C2S::sNetRecv_NtfyMapLimitTimeInfoListT list;
  // Group 8 comes first on purpose. Code that took the first entry and ignored the map's group
  // would show 30 seconds.
  list.List = {limit(8, 30000), limit(9, 65000)};
  dm->RecvPkt_NtfyMapLimitTimeInfoList(list);
  VORN::UIRunMainTimeLimitCount* clock = minimap->TimeLimitCount();
  EXPECT_TRUE(clock->gameObject()->activeSelf());
  EXPECT_EQ(clock->CurText(), "01:05") << "group 9's time, not group 8's";
  EXPECT_TRUE(minimap->IsPlayTimeLimitCount(VORN::eTimeLimitUIType::TIMELIMIT));
  // A new budget for the group resets the clock; a charge to a running one only adds.
  VORN::NetPacket::C2S::sNetRecv_NtfyMapLimitTimeInfoT update;
  update.List = limit(9, 95000);
  dm->RecvPkt_NtfyMapLimitTimeInfo(update);
  EXPECT_EQ(clock->CurText(), "01:35");
  const auto info = *dm->MapLimitTimeInfoList().Find(9);
  // Charges 10000 ms, so 95 + 10 = 105 seconds read "01:45". Advance moves the frames on far
  // enough for the label to be written again, while the held wall clock keeps the remaining time
  // from shrinking by that 1.1 seconds.
  bus->OnCommonRefreshMapLimitInfo(info, 10000, false);
  Advance(1.1f);  // the label follows at the next tick
  EXPECT_EQ(clock->CurText(), "01:45");
  bus->OnCommonRefreshMapLimitInfo(*dm->MapLimitTimeInfoList().Find(8), 10000, false);
  Advance(1.1f);
  EXPECT_EQ(clock->CurText(), "01:45") << "another group's";
  // The loading screen closing starts the clock again from the group's budget.
  bus->OnCallEvent(VORN::eEventType::COMMON_DESTROY_LOADING_UI);
  EXPECT_EQ(clock->CurText(), "01:35");
  EXPECT_TRUE(minimap->IsPlayTimeLimitCount(VORN::eTimeLimitUIType::TIMELIMIT));
}

// Map 200 borrows its terrain from map 100 and keeps the rest. The scale is (512 - 16 - 16) / 512
// = 0.9375, with the size from the base and the margins from the copy. The hunt scale uses the
// copy's own 300 x 500, the same pair as in the rule test above.
TEST_F(hud_minimap, ACopiedTerrainTakesTheBaseSizesAndItsOwnMarginsAndRange) {
  dm->curMapIndexEvent().SetValue(200);
  minimap->UpdateMinimapData();
  EXPECT_EQ(minimap->Info().MeshW, 512.0f) << "the base map's terrain";
  EXPECT_EQ(minimap->Info().MapOffset_Left_X, 16.0f) << "its own margins";
  EXPECT_NEAR(minimap->Scale().x, (512.0f - 32.0f) / 512.0f, 1e-5f);
  EXPECT_NEAR(minimap->AutoHuntScale(), 0.7422f, 1e-6f) << "its own full size";
}

// The record is rejected as a whole. Had the title been set before the sizes were checked, it
// would show the new map's name over the old map's image. The frames after it make sure that no
// division by zero reaches the image's position.
TEST_F(hud_minimap, AMapOfNoSizeKeepsThePreviousMinimapAndLogs) {
  const engine::Vector2 before = minimap->Scale();
  const size_t icons = minimap->WorldIcons().size();
  dm->curMapIndexEvent().SetValue(300);
  minimap->UpdateMinimapData();
  EXPECT_EQ(minimap->Scale().x, before.x);
  EXPECT_EQ(minimap->Info().MeshW, 512.0f);
  EXPECT_EQ(minimap->WorldIcons().size(), icons);
  EXPECT_EQ(minimap->_txtTitle->text(), "MAP_FIELD") << "nothing of the empty map shows";
  EXPECT_EQ(CountErrors("has no size"), 1u);
  Tick(3);
  EXPECT_TRUE(std::isfinite(minimap->_imgMinimap->transform()->localPosition().x));
}

// The monsters' kinds repeat every four, so 50 of them split into 13, 13, 12 and 12. Normal ones
// take 13 plus the 12 world bosses, 25 in all. Own heroes count as persons here, because their
// relation changes the sprite and not the kind of icon.
TEST_F(hud_minimap, OneSweepShowsEachPawnAsItsKind) {
  zone->heroes.emplace_back(Player(8, {250, 0, 250}));
  zone->heroes.emplace_back(Player(9, {260, 0, 250}));
  for (int i = 0; i < 20; ++i) zone->others.emplace_back(Player(100 + i, {10.0f * i, 0, 30}));
  zone->others.emplace_back(Player(199, {5, 0, 5}, 999));  // hidden by the settings
  for (int i = 0; i < 50; ++i) zone->monsters.emplace_back(Monster(1000 + i, 41 + i % 4, {2.0f * i, 0, 90}));
  Sweep();
  const std::map<MovingEntry_PAWN, int> kinds = Kinds();
  EXPECT_EQ(kinds.at(MovingEntry_PAWN::PAWNICON_PERSON), 22) << "two heroes besides the leader and 20 players";
  EXPECT_EQ(kinds.at(MovingEntry_PAWN::MOBICON_NORMAL), 25) << "normal and world bosses";
  EXPECT_EQ(kinds.at(MovingEntry_PAWN::MOBICON_ELITE), 13);
  EXPECT_EQ(kinds.at(MovingEntry_PAWN::MOBICON_BOSS_FIELD), 12);
  EXPECT_EQ(IconOf(kLeaderPawnId), nullptr) << "the pointer shows the leader";
  EXPECT_EQ(IconOf(199), nullptr);
  // A second sweep asks for nothing new.
  const size_t count = minimap->PawnIcons().size();
  Sweep();
  EXPECT_EQ(minimap->PawnIcons().size(), count);
}

// Every icon kind the three map screens rent has its template at boot, with
// the image its sprite goes on.
TEST_F(hud_minimap, EveryIconKindRentsAnIconWithItsImage) {
  // Missing kinds are collected by name instead of failing at the first one, so a single run lists
  // them all.
  std::vector<std::string> missing;
  for (int32_t k = 0; k < static_cast<int32_t>(MovingEntry_PAWN::DEFUALT); ++k) {
    const auto kind = static_cast<MovingEntry_PAWN>(k);
    VORN::MovingIconEntry* got = nullptr;
    // The pool answers through the callback, possibly some frames later. The ticks come inside the
    // same round of the loop, while `got` is still there to be written to.
    minimap->_MovingIconFactory->RentIcon(kind, [&](VORN::MovingIconEntry* icon) { got = icon; });
    Tick(2);
    if (!got || !got->_iconImg) missing.emplace_back(VORN::EnumName(kind));
  }
  // The two loops have different bounds: pawn kinds run from 0 and stop before DEFUALT, place
  // kinds run from 1 up to and including ICON_GVG_TOWER_DESTROY. A place kind added after that one
  // isn't covered until the bound moves.
  for (int32_t k = 1; k <= static_cast<int32_t>(WorldEntry_PLACE::ICON_GVG_TOWER_DESTROY); ++k) {
    const auto kind = static_cast<WorldEntry_PLACE>(k);
    VORN::WorldIconEntry* got = nullptr;
    minimap->_WorldIconFactory->RentIcon(kind, [&](VORN::WorldIconEntry* icon) { got = icon; });
    Tick(2);
    if (!got || !got->_imgIcon) missing.emplace_back(VORN::EnumName(kind));
  }
  EXPECT_THAT(missing, ::testing::IsEmpty());
}

// Both pawns stay in the hero list throughout and only the zone's leader changes. The sweep has to
// work both ways: take the icon from the new leader and give one to the old.
TEST_F(hud_minimap, TheLeadershipMovingSwapsTheIcons) {
  VORN::CharacterPawn* second = Player(8, {250, 0, 250});
  zone->heroes.emplace_back(second);
  Sweep();
  ASSERT_NE(IconOf(8), nullptr);
  zone->leader = second;
  Sweep();
  EXPECT_EQ(IconOf(8), nullptr);
  EXPECT_NE(IconOf(kLeaderPawnId), nullptr);
}

TEST_F(hud_minimap, TheJobPlacesIconsAFrameAfterItIsScheduled) {
  VORN::CharacterPawn* other = Player(100, {300, 0, 256});
  zone->others.emplace_back(other);
  Sweep();
  VORN::MovingIconEntry* icon = IconOf(100);
  ASSERT_NE(icon, nullptr);
  Tick(4);  // settled
  EXPECT_NEAR(icon->transform()->localPosition().x, 44.0f, 1e-3f);
  other->transform()->SetPosition({320, 0, 266});
  // Applies whatever job is still in flight. It took its positions before the move, so the icon
  // stays at 300 - 256 = 44. Afterwards nothing is in flight, which the next step needs in order
  // to schedule: one step either applies a job or starts one.
  FinishJob();
  other->transform()->SetPosition({320, 0, 266});
  minimap->StepPawnIconJob();  // schedules with the new spot
  ASSERT_TRUE(minimap->Job().InFlight());
  EXPECT_NEAR(icon->transform()->localPosition().x, 44.0f, 1e-3f) << "nothing moves in the scheduling frame";
  FinishJob();
  // The new spot relative to the centre: 320 - 256 = 64 and 266 - 256 = 10.
  EXPECT_NEAR(icon->transform()->localPosition().x, 64.0f, 1e-3f);
  EXPECT_NEAR(icon->transform()->localPosition().y, 10.0f, 1e-3f);
}

TEST_F(hud_minimap, APawnGoneBetweenScheduleAndApplyKeepsNoIcon) {
  VORN::CharacterPawn* other = Player(100, {300, 0, 256});
  zone->others.emplace_back(other);
  Sweep();
  Tick(4);
  VORN::MovingIconEntry* icon = IconOf(100);
  ASSERT_NE(icon, nullptr);
  FinishJob();
  minimap->StepPawnIconJob();
  ASSERT_TRUE(minimap->Job().InFlight());
  zone->others.clear();
  // The pawn vanishes while a job that includes it is in flight, so applying the result must not
  // reach for the pawn. The icon pointer stays usable below because icons go back to their pool,
  // switched off, and aren't destroyed.
  engine::Object::DestroyImmediate(other->gameObject());
  FinishJob();
  Sweep();
  EXPECT_EQ(IconOf(100), nullptr);
  EXPECT_FALSE(icon->gameObject()->activeSelf()) << "back in its pool";
}

TEST_F(hud_minimap, ADeadPawnLosesItsIconAndGetsANewOneAlive) {
  VORN::CharacterPawn* mob = Monster(1000, 42, {10, 0, 10});
  zone->monsters.emplace_back(mob);
  Sweep();
  ASSERT_NE(IconOf(1000), nullptr);
  mob->SetState(VORN::ePawnState::STATE_DEAD);
  Sweep();
  EXPECT_EQ(IconOf(1000), nullptr);
  // It comes back as a fresh pawn under its id.
  zone->monsters = {engine::Ref<VORN::CharacterPawn>(Monster(1000, 42, {12, 0, 10}))};
  Sweep();
  EXPECT_NE(IconOf(1000), nullptr);
}

// Opening a window takes some frames, and up to three jobs may still start in them. The count that
// must stand still is therefore taken after the window is up. The job in flight is finished first,
// so that it can't be the reason why no other starts.
TEST_F(hud_minimap, NoJobWhileThePowerSavingScreenIsUp) {
  zone->others.emplace_back(Player(100, {300, 0, 256}));
  Sweep();
  Tick(4);
  FinishJob();
  const size_t before = minimap->Job().ScheduledCount();
  VORN::UIManager::OpenWindow<UIPanel_SavingMode>();
  Tick(3);
  ASSERT_TRUE(VORN::UIManager::IsEnableWindowType(&UIPanel_SavingMode::StaticType()));
  FinishJob();
  const size_t during = minimap->Job().ScheduledCount();
  Tick(6);
  EXPECT_EQ(minimap->Job().ScheduledCount(), during) << "no job while it is up";
  EXPECT_LE(during, before + 3);
  VORN::UIManager::CloseWindow<UIPanel_SavingMode>(false);
  Tick(3);
  FinishJob();
  Tick();
  EXPECT_GT(minimap->Job().ScheduledCount(), before);
}

TEST_F(hud_minimap, PlayerIconsShowTheirRelationAndFollowOutlawNews) {
  // Builds another player with a family uid of ten times the id, so 103 belongs to family 1030.
  // The data is returned because the pawn was given this same object, and changing it later is how
  // the test makes a player an outlaw. The spots lie far outside the field, which doesn't matter
  // here, as only sprites are read.
  auto other = [this](int32_t id, VORN::eNetBaronStateType baron) {
    auto data = VORN::cOtherPawnData::New();
    data->SetPawnId(id);
    data->SetFamilyUid(static_cast<uint64_t>(id) * 10);
    data->SetBaronState(baron);
    dm->AddOtherDummyData(data);
    auto* pawn = engine::GameObject::Create("Other" + std::to_string(id))->AddComponent<VORN::PlayerPawn>();
    pawn->ApplyPawnData(data);
    pawn->transform()->SetPosition({20.0f * id, 0, 40});
    Alive(pawn);
    zone->others.emplace_back(pawn);
    return data;
  };
  zone->heroes.emplace_back(Player(8, {250, 0, 250}));
  other(101, VORN::eNetBaronStateType::NONE);
  other(102, VORN::eNetBaronStateType::BARON);
  auto waiting = other(103, VORN::eNetBaronStateType::NONE);
  Sweep();
  Tick(2);
  // Answers an empty name when any link is missing, so a missing icon shows up as a failed
  // comparison and not as a crash.
  auto spriteOf = [this](int32_t id) -> std::string {
    VORN::MovingIconEntry* icon = IconOf(id);
    if (!icon || !icon->_iconImg || !icon->_iconImg->sprite()) return "";
    return icon->_iconImg->sprite()->name();
  };
  EXPECT_EQ(spriteOf(8), "SPR_Icon_MiniMap_Squrd") << "an own hero";
  EXPECT_EQ(spriteOf(101), "SPR_Icon_MiniMap_Person");
  EXPECT_EQ(spriteOf(102), "SPR_Icon_MiniMap_Murder");
  EXPECT_EQ(spriteOf(103), "SPR_Icon_MiniMap_Person");
  // Outlaw news for that family re-tells its icon only.
  waiting->SetBaronState(VORN::eNetBaronStateType::WAIT);
  // The event names a family, not a pawn. The data of 103 already says WAIT at this point, yet its
  // icon has to keep the old sprite until its own family, 1030, is named.
  bus->OnMinimapPawnIconChange(1020);
  Tick(2);
  EXPECT_EQ(spriteOf(103), "SPR_Icon_MiniMap_Person") << "another family's news";
  bus->OnMinimapPawnIconChange(1030);
  Tick(2);
  EXPECT_EQ(spriteOf(103), "SPR_Icon_MiniMap_Enemy");
}

TEST_F(hud_minimap, APlacesIconTakesItsMemorialsMarkAndAnUnknownOneKeepsItsOwn) {
  SeedTable(VORN::TableManager::gadgetMemorialTable(), R"([{"GADGET_MEMORIAL_INDEX":70,"MAP_INDEX":100,"GADGET_INDEX":7}])");
  SeedTable(VORN::TableManager::gadgetResourceTable(),
            R"([{"GADGET_INDEX":7,"ICON_MINIMAP_ASSETKEY":"MARK_STATUE"},{"GADGET_INDEX":8,"ICON_MINIMAP_ASSETKEY":"MARK_NONE"}])");
  // The mark is found in steps: memorial 70 names gadget 7, the gadget names the key MARK_STATUE,
  // and this table turns the key into the sprite's name in the atlas. The map's own image row is
  // listed again, so that the table still holds it after this seeding.
  SeedTable(VORN::TableManager::assetTable(),
            R"([{"ASSETKEY":"MINIMAP_100","ASSET_NAME":"Minimap_100"},{"ASSETKEY":"MARK_STATUE","ASSET_NAME":"SPR_Mark_Statue"}])");
  auto* icon = engine::GameObject::Create("Place")->AddComponent<VORN::WorldIconEntry>();
  icon->_imgIcon = engine::GameObject::Create("Img")->AddComponent<engine::Image>();
  // The chain already breaks at the memorial, so nothing is loaded and the image keeps what it
  // had, here no sprite.
  icon->LoadIconImg(71);  // no memorial
  Tick(2);
  EXPECT_EQ(icon->_imgIcon->sprite(), nullptr);
  icon->LoadIconImg(70);
  Tick(2);
  ASSERT_NE(icon->_imgIcon->sprite(), nullptr);
  EXPECT_EQ(icon->_imgIcon->sprite()->name(), "SPR_Mark_Statue");
}

// Each quest gets its state on the object as well as through the collection, before the one event
// that makes the entry build its markers.
TEST_F(hud_minimap, QuestRefreshesNeverPileMarkersUp) {
  auto quest = dm->QuestDatas().GetQuestData(101);
  ASSERT_NE(quest, nullptr);
  quest->SetQuestState(VORN::cQuestData::E_QUEST_STATE::QUEST_CAN_ACCEPT);
  dm->QuestDatas().SetQuestState(quest, VORN::cQuestData::E_QUEST_STATE::QUEST_CAN_ACCEPT);
  auto second = dm->QuestDatas().GetQuestData(102);
  second->SetQuestState(VORN::cQuestData::E_QUEST_STATE::QUEST_CAN_ACCEPT);
  dm->QuestDatas().SetQuestState(second, VORN::cQuestData::E_QUEST_STATE::QUEST_CAN_ACCEPT);
  auto sub = dm->QuestDatas().GetQuestData(201);
  sub->SetQuestState(VORN::cQuestData::E_QUEST_STATE::QUEST_CAN_ACCEPT);
  dm->QuestDatas().SetQuestState(sub, VORN::cQuestData::E_QUEST_STATE::QUEST_CAN_ACCEPT);
  bus->OnCallEvent(VORN::eEventType::QUEST_UPDATE_LIST);
  Tick(2);
  EXPECT_EQ(QuestMarkers(), 2) << "two main quests; the side quest is not marked";
  // Each round repeats a state the quest already has. An entry that added a marker per event
  // without removing the old one would end with 12 instead of 2.
  for (int i = 0; i < 10; ++i) {
    bus->OnSetQuestStateEvent(101, VORN::cQuestData::E_QUEST_STATE::QUEST_CAN_ACCEPT, VORN::eQuestType::MAIN);
    Tick(2);
  }
  EXPECT_EQ(QuestMarkers(), 2);
  Tick();
  bool found = false;
  for (const auto& icon : minimap->WorldIcons())
    if (icon && icon->GetOrderValue() == WorldEntry_PLACE::ICON_QUEST && icon->TargetWorldPos().x == 40.0f)
      found = true;
  EXPECT_TRUE(found) << "at the start NPC's spawn";
}

// On the field screen the radar tab sits left of the map title, as far as the map's name is wide.
class hud_minimap_on_screen : public hud_panel {
 protected:
  // The base class seeds its tables first and the ones needed here follow. Both maps share image
  // and size, so the title is the only thing that can move the tab.
  void SeedTables() override {
    hud_panel::SeedTables();
    SeedTable(VORN::TableManager::mapBasicTable(), R"([
      {"MAP_INDEX":1001,"MAP_ZONE_IMAGE_ASSETKEY":"MINIMAP_1001","MAP_TITLE_STRKEY":"MAP_ASH","FULL_SIZE_W":512,
       "FULL_SIZE_H":512},
      {"MAP_INDEX":1002,"MAP_ZONE_IMAGE_ASSETKEY":"MINIMAP_1001","MAP_TITLE_STRKEY":"MAP_LONG","FULL_SIZE_W":512,
       "FULL_SIZE_H":512}])");
    SeedTable(VORN::TableManager::assetTable(), R"([{"ASSETKEY":"MINIMAP_1001","ASSET_NAME":"Minimap_1001"}])");
    // The text is the same in each language column, so the measured width doesn't depend on the
    // language in use.
    SeedTable(VORN::TableManager::stringTable(), R"([
      {"STRKEY":"MAP_ASH","KO_KR":"Ash","EN_US":"Ash","ID_ID":"Ash"},
      {"STRKEY":"MAP_LONG","KO_KR":"The Sunken Gardens of Old Meridian","EN_US":"The Sunken Gardens of Old Meridian",
       "ID_ID":"The Sunken Gardens of Old Meridian"}])");
  }
};

TEST_F(hud_minimap_on_screen, TheRadarTabSitsLeftOfTheTitleATenthOfASecondLater) {
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  VORN::UIEntry_RunMainSubMenuMinimap* minimap = Panel()->UIMainMinimap();
  ASSERT_NE(minimap, nullptr);
  ASSERT_NE(minimap->_radarTab.Get(), nullptr) << "the screen holds the minimap of its own template";
  ASSERT_EQ(minimap->_txtTitle->text(), "Ash");
  engine::RectTransform* title = minimap->_txtTitle->rectTransform();
  const float shortWidth = title->rect().width;
  EXPECT_FLOAT_EQ(shortWidth, minimap->_txtTitle->preferredWidth()) << "the title is its name's width";
  // A recognisable start position: x must still be 5 right after the call, because the move is
  // delayed, and y must still be 7 after it, because only x is replaced.
  minimap->_radarTab->SetLocalPosition({5, 7, 1});
  minimap->UpdateRadarTabPos();
  EXPECT_EQ(minimap->_radarTab->localPosition().x, 5.0f);
  Advance(0.15f);
  EXPECT_FLOAT_EQ(minimap->_radarTab->localPosition().x, -10.0f - shortWidth);
  EXPECT_EQ(minimap->_radarTab->localPosition().y, 7.0f);

  // No call to UpdateRadarTabPos this time: entering the map has to start the delayed move by
  // itself.
  EnterMap(1002, VORN::eNetAreaType::ZONE_FIELD);
  Advance(0.15f);
  ASSERT_EQ(minimap->_txtTitle->text(), "The Sunken Gardens of Old Meridian");
  const float longWidth = title->rect().width;
  EXPECT_FLOAT_EQ(longWidth, minimap->_txtTitle->preferredWidth());
  // The long name has 34 characters against 3, so a factor of five leaves room for letters of
  // different widths and still fails if the title kept its old width.
  EXPECT_GT(longWidth, shortWidth * 5.0f);
  EXPECT_FLOAT_EQ(minimap->_radarTab->localPosition().x, -10.0f - longWidth) << "the tab moves with the name";
}

}  // namespace
}  // namespace hudtest
