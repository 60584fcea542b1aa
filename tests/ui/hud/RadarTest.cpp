// The radar: the filter, grouping, numbering and colour tables, and the tab
// over a fake zone: candidates in registry order, rows coloured by the level
// they show, escaped family names, and a floating number that cannot be made.
#include <gmock/gmock.h>

#include "engine/AssetCatalogue.h"
#include "engine/ui/Text.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/kinds/PlayerPawn.h"
#include "engine/Camera.h"
#include "pawns/indicators/SkillIndicator.h"
#include "presentation/camera/CMPawnCamera.h"
#include "shell/CameraManager.h"
#include "runtime/Dictionary.h"
#include "shell/UpdateManager.h"
#include "state/cMonsterPawnData.h"
#include "state/cOtherPawnData.h"
#include "support/HudFixture.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/hud/HudZoneView.h"
#include "ui/hud/radar/RadarRules.h"
#include "ui/hud/radar/UIEntry_RunMainSubMenuRadar.h"
#include "world/manager/WorldManager.h"

namespace hudtest {
namespace {

namespace rr = VORN::radar;
using VORN::eRadarSetType;

// Turns a radar setting into the plain int32_t the filters take, so that several settings can be
// joined with | into one flags word. A scoped enum has no such operator by itself.
constexpr int32_t F(eRadarSetType f) { return static_cast<int32_t>(f); }

// Gives the index into the candidate list for each row, in row order; it does not return the
// number painted on the row. An expected 1, 3, 4, 2, 5 therefore reads: the first row is candidate
// 1, the second is candidate 3, and so on.
std::vector<int32_t> NumbersOf(const rr::Numbering& n) {
  std::vector<int32_t> out;
  for (const auto& row : n.rows) out.push_back(static_cast<int32_t>(row.candidate));
  return out;
}

// Singles are candidates 1, 3 and 4 at distances 10, 20 and 30; family 9 is candidates 0, 2 and 5
// at 900, 400 and 500. The singles take three of the five rows, which leaves two for the family:
// candidate 2 at 400, then candidate 5 at 500.
TEST(hud_radar_rules, ThreeSinglesThenAFamilyOfThreeFillFiveRows) {
  // Candidates: a family (uid 9) of three far away, three single players near.
  const std::vector<rr::Candidate> c = {
      {true, 9, true, 900}, {true, 1, true, 10}, {true, 9, true, 400}, {true, 2, true, 20},
      {true, 3, true, 30},  {true, 9, true, 500}};
  // An output argument: GroupAndNumber fills both rows and groups, and a row's group field is an
  // index into groups.
  rr::Numbering n;
  rr::GroupAndNumber(c, 5, n);
  ASSERT_EQ(n.rows.size(), 5u);
  for (size_t i = 0; i < n.rows.size(); ++i) EXPECT_EQ(n.rows[i].number, static_cast<int32_t>(i + 1));
  EXPECT_THAT(NumbersOf(n), ::testing::ElementsAre(1, 3, 4, 2, 5)) << "the family's two nearest last";
  EXPECT_EQ(n.rows[3].group, n.rows[4].group) << "both rows carry the family";
  // Candidate 0 at distance 900 got no row, yet it must stay in the group. The row limit cuts what
  // is listed and leaves the family's membership whole.
  EXPECT_THAT(n.groups[n.rows[3].group], ::testing::ElementsAre(2, 5, 0)) << "the whole family, nearest first";
}

// The third field decides whether a candidate takes part. Candidates 1 and 4 are the nearest, at 1
// and 5, and still get no row because theirs is false. Candidate 3 at 10 leads, and candidates 0
// and 2 tie at 50, so only their place in the list can order them.
TEST(hud_radar_rules, EqualDistancesKeepCandidateOrderAndIneligibleOnesStayOut) {
  const std::vector<rr::Candidate> c = {
      {false, 0, true, 50}, {false, 0, false, 1}, {false, 0, true, 50}, {false, 0, true, 10}, {true, 7, false, 5}};
  rr::Numbering n;
  rr::GroupAndNumber(c, 10, n);
  EXPECT_THAT(NumbersOf(n), ::testing::ElementsAre(3, 0, 2));
  // The same result object is used a second time with no room for rows. It still holds three rows
  // from the call before, so this also proves that GroupAndNumber drops old rows instead of adding
  // to them.
  rr::GroupAndNumber(c, 0, n);
  EXPECT_TRUE(n.rows.empty());
}

// PlayerFacts is filled by position: guild battle, guildmate, attacking, baron state (1 waiting, 2
// baron), enemy guild. Without the priority flag everyone passes; with it a player needs at least
// one chosen setting that lets him in, so the settings add up and never narrow each other. A plain
// player gets in through NORMALPLAYER, FRIEND or REVENGE, but not through ATTACKING alone.
TEST(hud_radar_rules, PlayerFilterBySettings) {
  const int32_t priority = F(eRadarSetType::PRIORITY_PLAYER);
  const rr::PlayerFacts plain{};
  const rr::PlayerFacts attacker{false, false, true, 0, false};
  const rr::PlayerFacts waiting{false, false, false, 1, false};
  const rr::PlayerFacts baron{false, false, false, 2, false};
  const rr::PlayerFacts enemy{false, false, false, 0, true};
  const rr::PlayerFacts guildmate{false, true, false, 0, false};
  const struct {
    int32_t flags;
    rr::PlayerFacts facts;
    bool pass;
  } cases[] = {
      {0, plain, true},
      {priority, plain, false},
      {priority | F(eRadarSetType::ATTACKING), plain, false},
      {priority | F(eRadarSetType::ATTACKING), attacker, true},
      {priority | F(eRadarSetType::ATTACKING) | F(eRadarSetType::REVENGE), plain, true},
      {priority | F(eRadarSetType::NORMALPLAYER), plain, true},
      {priority | F(eRadarSetType::FRIEND), plain, true},
      {priority | F(eRadarSetType::BARONWAIT), waiting, true},
      {priority | F(eRadarSetType::BARONWAIT), baron, false},
      {priority | F(eRadarSetType::BARON), baron, true},
      {priority | F(eRadarSetType::ENEMYGUILD), enemy, true},
      {priority | F(eRadarSetType::GUILD), guildmate, true},
      {priority | F(eRadarSetType::GUILD), enemy, false},
  };
  // The index is printed on failure because the table rows carry no names; count from zero to find
  // the failing case.
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(rr::FilterPlayer(cases[i].flags, cases[i].facts), cases[i].pass) << i;
  // In a guild battle the settings do not count: everyone outside the guild.
  EXPECT_TRUE(rr::FilterPlayer(priority, {true, false, false, 0, false}));
  // Flags of 0 would let any plain player through, yet the guildmate is refused. The guild battle
  // rule must therefore be decided before the flags are looked at.
  EXPECT_FALSE(rr::FilterPlayer(0, {true, true, false, 0, false}));
}

// The middle fact is the grade: 1 passes as normal, 2 as elite, 3 and 5 as boss, while 6 is
// already outside the boss range. With the first fact false, a grade 1 monster is refused even
// when NORMALMONSTER is set, although with no flags at all it passes. A quest monster of grade 1
// gets in through QUESTMONSTER without the normal setting.
TEST(hud_radar_rules, MonsterFilterByGradeAndQuest) {
  const int32_t priority = F(eRadarSetType::PRIORITY_MONSTER);
  const struct {
    int32_t flags;
    rr::MonsterFacts facts;
    bool pass;
  } cases[] = {
      {0, {false, 0, false}, true},
      {priority, {false, 1, false}, false},
      {priority | F(eRadarSetType::NORMALMONSTER), {true, 1, false}, true},
      {priority | F(eRadarSetType::NORMALMONSTER), {false, 1, false}, false},
      {priority | F(eRadarSetType::ELITEMONSTER), {true, 1, false}, false},
      {priority | F(eRadarSetType::ELITEMONSTER), {true, 2, false}, true},
      {priority | F(eRadarSetType::BOSSMONSTER), {true, 3, false}, true},
      {priority | F(eRadarSetType::BOSSMONSTER), {true, 5, false}, true},
      {priority | F(eRadarSetType::BOSSMONSTER), {true, 6, false}, false},
      {priority | F(eRadarSetType::QUESTMONSTER), {true, 1, true}, true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(rr::FilterMonster(cases[i].flags, cases[i].facts), cases[i].pass) << i;
}

// The gaps sit on both sides of each border: up to -20 grey, -19 to -10 green, -9 to 5 white, 6 to
// 20 orange, from 21 red. The bands are not symmetric around zero, so moving a border by one
// breaks a case here.
TEST(hud_radar_rules, LevelGapColoursNamesAndCycles) {
  const struct {
    int32_t gap;
    const char* colour;
  } gaps[] = {{-21, "#D2D2D2"}, {-20, "#D2D2D2"}, {-19, "#26FF00"}, {-10, "#26FF00"}, {-9, "#FFFFFF"},
              {5, "#FFFFFF"},   {6, "#F07319"},   {20, "#F07319"},  {21, "#D21414"}};
  for (const auto& g : gaps) EXPECT_EQ(rr::LevelGapColour(g.gap), g.colour) << g.gap;
  EXPECT_EQ(rr::NameColour(true, 1, 50), "#D21414") << "hostile whatever the gap";
  // The gap between these levels does not fit in 32 bits. A plain int32_t subtraction that wrapped
  // would give 1 and so the white band; grey proves the difference is worked out without wrapping.
  EXPECT_EQ(rr::NameColour(false, INT32_MIN, INT32_MAX), "#D2D2D2");
  EXPECT_EQ(rr::PlayerRowName("Kim", 12, "Archer"), "Kim(LV.12 Archer)");
  // Each < is wrapped in its own noparse pair, which is enough to stop the text renderer from
  // seeing a tag. The > is left as it is, and so is the level and class part that the code adds
  // itself.
  EXPECT_EQ(rr::PlayerRowName("<b>Kim</b>", 12, "Archer"), "<noparse><</noparse>b>Kim<noparse><</noparse>/b>(LV.12 Archer)");
  EXPECT_EQ(rr::MonsterRowName(30, "Wolf"), "LV.30 Wolf");
  // Bit 1 switches the automatic search on, and bits 2, 4, 8 and 16 choose 15, 30, 60 and 300
  // seconds. Flags of 2 have a period but no switch, flags of 1 a switch but no period, and both
  // answer nothing. With two periods set, as in 1 | 2 | 16, the longer one of 300 wins.
  const struct {
    int32_t flags;
    std::optional<float> seconds;
  } cycles[] = {{2, std::nullopt}, {3, 15.0f}, {1 | 4, 30.0f}, {1 | 8, 60.0f}, {1 | 16, 300.0f}, {1 | 2 | 16, 300.0f},
                {1, std::nullopt}};
  for (const auto& c : cycles) EXPECT_EQ(rr::AutoCycleSeconds(c.flags), c.seconds) << c.flags;
  // The first argument picks between the two limits: true takes the 30, false the 5.
  EXPECT_EQ(rr::MaxRadarMobCount(true, 30, 5), 30);
  EXPECT_EQ(rr::MaxRadarMobCount(false, 30, 5), 5);
}

// ---- The tab over a fake zone.

// A circle warning as the zone's pool hands it out.
class ScanCircle final : public VORN::ISkillIndicator {
 public:
  // A real scene object, because the tab animates the circle through its transform; the tests read
  // the growing scale from here.
  engine::Ref<engine::GameObject> go = engine::GameObject::Create("ScanCircle");
  engine::Color main, sub;
  bool active = false;
  engine::Vector3 at;
  void SetColor(const engine::Color& m, const engine::Color& s) override {
    main = m;
    sub = s;
  }
  void SetActive(bool v) override { active = v; }
  engine::GameObject* GetSceneObject() override { return go.Get(); }
  // Answers null when go no longer refers to an object, so a caller is not handed the transform of
  // something that is gone.
  engine::Transform* GetTrans() override { return go ? go->transform() : nullptr; }
  VORN::eNetSkillTargetPatternType GetPatternType() const override { return VORN::eNetSkillTargetPatternType::CIRCLE; }
  void Initialize(std::span<engine::Material* const>) override {}
  void SetMaterial(std::span<engine::Material* const>) override {}
  // Keeps only the position. The size and angle arguments are dropped, since the scan's size is
  // read from the object's scale instead.
  void SetIndicator(int32_t, const engine::Vector3& pos, const engine::Quaternion&, float, float, float, float) override {
    at = pos;
  }
  void ShowIndicator(int32_t, engine::Transform*, const engine::Vector3&, const VORN::tbl::cSkillLevelTable_Record&,
                     float) override {}
};

// Replaces the zone the radar looks at. Tests fill others and monsters by hand, and the rent and
// return counters show whether the scan circle is given back exactly once. There is a single
// circle, held by value, so it must not be used after the zone is gone.
class RadarZone final : public VORN::IHudZoneView {
 public:
  ScanCircle circle;
  int rented = 0, returned = 0;
  // Calls back before returning, so a test can check the circle straight after Setup without a
  // Tick in between.
  void RentCircleIndicator(std::function<void(VORN::ISkillIndicator*)> cb) override {
    ++rented;
    cb(&circle);
  }
  // Adds 1 only when the pointer is this zone's own circle; returning null or anything else leaves
  // the count as it was.
  void ReturnIndicator(VORN::ISkillIndicator* i) override { returned += i == &circle; }
  engine::Ref<VORN::CharacterPawn> leader;
  runtime::Dictionary<int32_t, engine::Ref<VORN::CharacterPawn>> others, monsters;
  engine::Ref<VORN::CharacterPawn> picked;
  bool Exists() override { return true; }
  VORN::CharacterPawn* Leader() override { return leader.Get(); }
  VORN::CharacterPawn* UserPawn(int32_t slot) override { return slot == 0 ? leader.Get() : nullptr; }
  // Walks the dictionary in its slot order, and that order becomes the candidate order which
  // settles ties in distance. Empty references are skipped, so the radar receives no null pawn
  // from here.
  static void Append(const runtime::Dictionary<int32_t, engine::Ref<VORN::CharacterPawn>>& from,
                     std::vector<VORN::CharacterPawn*>& out) {
    for (const auto& e : from)
      if (e.value) out.push_back(e.value.Get());
  }
  void AppendOtherPawns(std::vector<VORN::CharacterPawn*>& out) override { Append(others, out); }
  void AppendMonsterPawns(std::vector<VORN::CharacterPawn*>& out) override { Append(monsters, out); }
  void AppendMatePawns(std::vector<VORN::CharacterPawn*>&) override {}
  // This and MayAttack answer true for every pawn, so a monster left out of the list was left out
  // by the settings, its state or its distance, not by the zone.
  bool IsRendered(VORN::CharacterPawn&) override { return true; }
  bool MayAttack(int32_t) override { return true; }
  engine::Vector3 AutoHuntRangeStart() override { return {}; }
  void SetAutoHuntRangeStart(const engine::Vector3&) override {}
  void SetPickingTargetPawn(VORN::CharacterPawn* p) override { picked = p; }
};

class hud_radar : public HudFixture {
 protected:
  // Two monsters that differ in grade and level, so one pair serves both the filter and the colour
  // tests. The rows are expected to show the string key itself, as in LV.30 MOB_WOLF.
  void SeedTables() override {
    SeedTable(VORN::TableManager::monsterBasicTable(), R"([
      {"MONSTER_INDEX":41,"GRADE_TYPE":"NORMAL","MONSTER_LV":30,"MONSTER_NAME_STRKEY":"MOB_WOLF"},
      {"MONSTER_INDEX":42,"GRADE_TYPE":"ELITE","MONSTER_LV":1,"MONSTER_NAME_STRKEY":"MOB_RAT"}])");
  }
  // The zone is put in place before the tab is instantiated, so that the tab finds it from its
  // first frame. The leader stands at the origin, which makes a monster's position vector its
  // distance from the searcher too.
  void SetUp() override {
    HudFixture::SetUp();
    engine::GameObject* main = engine::GameObject::Create("WORLD_MAIN");
    main->AddComponent<VORN::UpdateManager>();
    main->AddComponent<VORN::WorldManager>();
    zone = std::make_shared<RadarZone>();
    VORN::IHudZoneView::Set(zone);
    zone->leader = world.leader;
    world.leader->transform()->SetPosition({0, 0, 0});
    auto* base = dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_RunMainSubMenuRadar"));
    ASSERT_NE(base, nullptr);
    radar = engine::GameObject::Instantiate(base)->GetComponent<VORN::UIEntry_RunMainSubMenuRadar>();
    ASSERT_NE(radar, nullptr);
    // Caps the search at five rows and also fixes how many floating numbers are made; the tests
    // that count numbers rely on this value.
    radar->_MaxRadarMobCount = 5;
    Tick();
  }
  // The view is held in static state, so it is cleared before the fixture takes the world apart.
  // Otherwise this test's zone and the pawns it refers to would still be reachable from the next
  // test.
  void TearDown() override {
    VORN::IHudZoneView::Set(nullptr);
    HudFixture::TearDown();
  }
  // Builds an idle monster whose table index picks 41 (normal, level 30) or 42 (elite, level 1).
  // It does not enter the zone by itself: the caller must add it to zone->monsters, or the radar
  // will not see it.
  VORN::CharacterPawn* Monster(int32_t id, int64_t table, const engine::Vector3& at) {
    auto* p = engine::GameObject::Create("Mob" + std::to_string(id))->AddComponent<VORN::MonsterPawn>();
    auto data = VORN::cMonsterPawnData::New();
    data->SetTableIndex(table);
    data->SetPawnId(id);
    p->ApplyPawnData(data);
    p->transform()->SetPosition(at);
    p->SetState(VORN::ePawnState::STATE_IDLE);
    return p;
  }
  // Pawn ids in row order, read from the search result and not from the widgets, so it is right
  // directly after a search. A row whose target has been cleared shows up as -1 and keeps its
  // place.
  std::vector<int32_t> Listed() const {
    std::vector<int32_t> out;
    for (const auto& info : radar->RadarMob()) out.push_back(info->_target ? info->_target->PawnId() : -1);
    return out;
  }
  // Looks among the row widgets the scroll view has built, which is why callers Tick after Setup
  // first. Slots without a mob or a target are passed over, and null means that no widget
  // currently shows the pawn.
  VORN::Item_Hud_Search* RowOf(int32_t pawnId) {
    for (const auto& slot : radar->_loopScroll->ViewItemList()) {
      auto* row = dynamic_cast<VORN::Item_Hud_Search*>(slot.Get());
      if (row && row->Mob() && row->Mob()->_target && row->Mob()->_target->PawnId() == pawnId) return row;
    }
    return nullptr;
  }

  std::shared_ptr<RadarZone> zone;
  VORN::UIEntry_RunMainSubMenuRadar* radar = nullptr;
};

// Positions (3, 0, 4) and (4, 0, 3) both lie 5 from the leader, so distance decides nothing here.
// Removing 2 and then 1 leaves the slot of 1 as the last freed: 4 goes there, 5 takes the slot of
// 2, and 3 has stayed in the third slot all along.
TEST_F(hud_radar, EqualDistancesListInRegistryOrder) {
  // The registry reuses freed slots last-freed first: 4, 5, then 3.
  for (int32_t id : {1, 2, 3}) zone->monsters.Add(id, engine::Ref<VORN::CharacterPawn>(Monster(id, 41, {3, 0, 4})));
  zone->monsters.Remove(2);
  zone->monsters.Remove(1);
  for (int32_t id : {4, 5}) zone->monsters.Add(id, engine::Ref<VORN::CharacterPawn>(Monster(id, 41, {4, 0, 3})));
  radar->Setup(std::nullopt);
  EXPECT_THAT(Listed(), ::testing::ElementsAre(4, 5, 3));
}

// The wolf's level of 30 puts the gap above 20, hence red, while the rat's level of 1 falls in the
// white band. The wolf is also the nearer one, at 1 against 2, so it carries number 1.
TEST_F(hud_radar, AMonsterRowIsColouredByTheLevelItShows) {
  zone->monsters.Add(1, engine::Ref<VORN::CharacterPawn>(Monster(1, 41, {1, 0, 0})));
  zone->monsters.Add(2, engine::Ref<VORN::CharacterPawn>(Monster(2, 42, {2, 0, 0})));
  radar->Setup(std::nullopt);
  Tick(2);
  VORN::Item_Hud_Search* wolf = RowOf(1);
  VORN::Item_Hud_Search* rat = RowOf(2);
  ASSERT_NE(wolf, nullptr);
  ASSERT_NE(rat, nullptr);
  EXPECT_EQ(wolf->_textMonster->text(), "LV.30 MOB_WOLF");
  engine::Color red, white;
  engine::ColorUtility::TryParseHtmlString("#D21414", red);
  engine::ColorUtility::TryParseHtmlString("#FFFFFF", white);
  EXPECT_EQ(wolf->color, red) << "30 levels over the heroes' best";
  EXPECT_EQ(rat->color, white);
  EXPECT_EQ(wolf->_Number->text(), "1");
}

// Only the elite setting is on, so the wolf of grade NORMAL is dropped although it is nearer. The
// row and the rat are kept in pointers because RowOf can no longer find the row once its target is
// cleared.
TEST_F(hud_radar, OnlyPassingMonstersAreListedAndADeadOnesRowGoesWithinASecond) {
  dm->RadarSetFlag = F(eRadarSetType::PRIORITY_MONSTER) | F(eRadarSetType::ELITEMONSTER);
  zone->monsters.Add(1, engine::Ref<VORN::CharacterPawn>(Monster(1, 41, {1, 0, 0})));
  VORN::CharacterPawn* rat = Monster(2, 42, {2, 0, 0});
  zone->monsters.Add(2, engine::Ref<VORN::CharacterPawn>(rat));
  radar->Setup(std::nullopt);
  Tick(2);
  EXPECT_THAT(Listed(), ::testing::ElementsAre(2));
  VORN::Item_Hud_Search* row = RowOf(2);
  ASSERT_NE(row, nullptr);
  rat->SetState(VORN::ePawnState::STATE_DEAD);
  // Living targets are checked about once a second, so the wait is a little longer than that. The
  // row is hidden and its target emptied without another Setup.
  Advance(1.1f);
  EXPECT_FALSE(row->gameObject()->activeSelf());
  EXPECT_EQ(row->Mob()->_target.Get(), nullptr);
}

TEST_F(hud_radar, TheSearchButtonSearchesAndTheTypeTogglesSwitchWhatIsSought) {
  zone->monsters.Add(1, engine::Ref<VORN::CharacterPawn>(Monster(1, 41, {1, 0, 0})));
  ASSERT_NE(radar->_btnReSearch.Get(), nullptr);
  // No Setup comes before this, so the list can only have been filled by the button itself.
  radar->_btnReSearch->onClick().Invoke();
  EXPECT_THAT(Listed(), ::testing::ElementsAre(1));
  auto* player = MakePawn(300, {1, 0, 1}, 1);
  player->SetState(VORN::ePawnState::STATE_IDLE);
  auto other = std::make_shared<VORN::cOtherPawnData>();
  other->SetPawnId(300);
  other->SetFamilyUid(77);
  // The player's data goes into the data manager as well as onto the pawn, under the same pawn id
  // of 300.
  dm->AddOtherDummyData(other);
  player->ApplyPawnData(other);
  zone->others.Add(300, engine::Ref<VORN::CharacterPawn>(player));
  // Switching the toggle must search again at once: the list is checked without a Tick or a Setup
  // and holds the player alone, no longer the monster.
  radar->_tglPlayerType->SetIsOn(true);
  EXPECT_EQ(radar->SearchTargetType(), VORN::eSearchTargetType::PLAYER);
  EXPECT_THAT(Listed(), ::testing::ElementsAre(300));
  radar->_tglMonsterType->SetIsOn(true);
  EXPECT_THAT(Listed(), ::testing::ElementsAre(1));
}

// The second hit comes 2 s after the first. At 4 s the mark would be gone if the first hit's timer
// still ran, but only 2 s have passed since the second; at 5.2 s, 3.2 s after it, the mark is off.
TEST_F(hud_radar, AHitOnTheRowsTargetMarksItForThreeSeconds) {
  zone->monsters.Add(1, engine::Ref<VORN::CharacterPawn>(Monster(1, 41, {1, 0, 0})));
  zone->monsters.Add(2, engine::Ref<VORN::CharacterPawn>(Monster(2, 41, {2, 0, 0})));
  radar->Setup(std::nullopt);
  Tick(2);
  VORN::Item_Hud_Search* row = RowOf(1);
  ASSERT_NE(row, nullptr);
  bus->OnCommonRadarHit(2);
  EXPECT_FALSE(row->_imgHitDamage->activeSelf()) << "another pawn's hit";
  bus->OnCommonRadarHit(1);
  EXPECT_TRUE(row->_imgHitDamage->activeSelf());
  Advance(2.0f);
  bus->OnCommonRadarHit(1);  // starts the three seconds again
  Advance(2.0f);
  EXPECT_TRUE(row->_imgHitDamage->activeSelf());
  Advance(1.2f);
  EXPECT_FALSE(row->_imgHitDamage->activeSelf());
}

// The family name opens a colour tag that would tint the rest of the row if the renderer parsed
// it. Only the start of the text is compared, since the level and class that follow are not what
// this test is about.
TEST_F(hud_radar, APlayerRowEscapesItsFamilyName) {
  auto* player = MakePawn(300, {1, 0, 1}, 1);
  player->SetState(VORN::ePawnState::STATE_IDLE);
  auto other = std::make_shared<VORN::cOtherPawnData>();
  other->SetPawnId(300);
  other->SetFamilyUid(77);
  other->SetFamilyName("<color=red>Evil");
  dm->AddOtherDummyData(other);
  player->ApplyPawnData(other);
  zone->others.Add(300, engine::Ref<VORN::CharacterPawn>(player));
  // The type has to be chosen before Setup; the other tests show that monsters are sought unless
  // it is changed.
  radar->SetSearchTargetType(VORN::eSearchTargetType::PLAYER);
  radar->Setup(std::nullopt);
  Tick(2);
  VORN::Item_Hud_Search* row = RowOf(300);
  ASSERT_NE(row, nullptr) << ::testing::PrintToString(Listed());
  EXPECT_THAT(row->_textMonster->text(), ::testing::StartsWith("<noparse><</noparse>color=red>Evil(LV."));
}

// Three monsters, but five numbers: the pool is filled to _MaxRadarMobCount and the two spare ones
// stay inactive. The Ticks give the creation time to finish, and a second Setup must find the pool
// full and add nothing.
TEST_F(hud_radar, FloatingNumbersFollowTheRowsAndAreReused) {
  for (int32_t id = 1; id <= 3; ++id)
    zone->monsters.Add(id, engine::Ref<VORN::CharacterPawn>(Monster(id, 41, {static_cast<float>(id), 0, 0})));
  radar->Setup(std::nullopt);
  Tick(20);
  ASSERT_EQ(radar->Numbers().size(), 5u) << "made up to the maximum once";
  int shown = 0;
  for (const auto& n : radar->Numbers()) shown += n && n->gameObject()->activeSelf();
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(radar->Numbers()[0]->_Number->text(), "1");
  radar->Setup(std::nullopt);
  Tick(5);
  EXPECT_EQ(radar->Numbers().size(), 5u);
}

// Checks the scan at 0.5 s, 0.8 s and 1.2 s: growing at full strength, fading, then over. At the
// end the circle must be inactive and back at scale zero when the zone gets it, and the tab must
// no longer hold it.
TEST_F(hud_radar, TheScanCircleGrowsForASecondFadesAndGoesBack) {
  SeedTable(VORN::TableManager::systemValueTable(), R"([{"SYSTEMVALUEKEY":"PLAY_CHARACTER_SIGHT_RANGE","VALUE":20}])");
  world.leader->transform()->SetPosition({5, 0, 6});
  radar->Setup(std::nullopt);
  EXPECT_EQ(zone->rented, 1);
  EXPECT_TRUE(zone->circle.active);
  EXPECT_EQ(zone->circle.at.x, 5.0f) << "at the leader";
  EXPECT_EQ(zone->circle.main, engine::Color(0, 1, 0, 1));
  Advance(0.5f);
  const float half = zone->circle.go->transform()->localScale().x;
  EXPECT_GT(half, 20.0f);
  EXPECT_LT(half, 40.0f);
  // Only the flat extent grows; z keeps a fixed 100 throughout.
  EXPECT_EQ(zone->circle.go->transform()->localScale().z, 100.0f);
  Advance(0.3f);
  EXPECT_LT(zone->circle.main.a, 1.0f) << "fading from half a second on";
  Advance(0.4f);
  EXPECT_FALSE(zone->circle.active);
  EXPECT_EQ(zone->circle.go->transform()->localScale().x, 0.0f);
  EXPECT_EQ(zone->returned, 1);
  EXPECT_FALSE(radar->HasScanCircle());
}

// The second search comes at 0.8 s. At 1.1 s the first scan would have ended and returned the
// circle, so finding it active with nothing returned shows that the old routine was stopped.
// Closing the world returns it at once, and the 1.5 s wait outlasts a whole scan, so a routine
// left behind would show as a second return.
TEST_F(hud_radar, ASearchDuringTheScanStartsItAgainAndTheWorldClosingReturnsIt) {
  SeedTable(VORN::TableManager::systemValueTable(), R"([{"SYSTEMVALUEKEY":"PLAY_CHARACTER_SIGHT_RANGE","VALUE":20}])");
  radar->Setup(std::nullopt);
  Advance(0.8f);
  radar->Setup(std::nullopt);
  EXPECT_EQ(zone->rented, 1) << "the circle it holds is used again";
  Advance(0.3f);
  EXPECT_TRUE(zone->circle.active) << "the new growth replaced the old one";
  EXPECT_EQ(zone->returned, 0);
  bus->OnCallEvent(VORN::eEventType::CLOSE_CUR_WORLD);
  EXPECT_EQ(zone->returned, 1);
  Advance(1.5f);
  EXPECT_EQ(zone->returned, 1) << "nothing left running to return it twice";
}

// Both monsters are equally far from the leader, so the order of adding gives number 1 to the one
// ahead. The number is drawn above its target: raised by 2.5, a height of -2.5 becomes 0, which
// lies on the camera's axis and lands at 640, 360.
TEST_F(hud_radar, ANumberFollowsItsTargetOnScreenAndHidesBehindTheCamera) {
  engine::GameObject* camObject = engine::GameObject::Create("CAM_Radar");
  camObject->AddComponent<engine::Camera>()->SetFieldOfView(60.0f);
  auto* cam = camObject->AddComponent<VORN::CMPawnCamera>();
  VORN::CameraManager::SetCamera(VORN::CameraManager::kWorldMain, cam);
  radar->gameObject()->SetActive(true);
  radar->StartRoutine(radar->SetupAsync());
  Tick();
  VORN::CharacterPawn* ahead = Monster(1, 41, {0, -2.5f, 10});
  VORN::CharacterPawn* behind = Monster(2, 41, {0, -2.5f, -10});
  zone->monsters.Add(1, engine::Ref<VORN::CharacterPawn>(ahead));
  zone->monsters.Add(2, engine::Ref<VORN::CharacterPawn>(behind));
  radar->Setup(std::nullopt);
  Tick(20);
  ASSERT_GE(radar->Numbers().size(), 2u);
  VORN::UIEntry_RadarNumber* first = radar->Numbers()[0].Get();
  VORN::UIEntry_RadarNumber* second = radar->Numbers()[1].Get();
  ASSERT_EQ(first->_Target.Get(), ahead);
  // Hiding works on _BackGround, so that is what to check here, not the active state of the
  // number's own object.
  EXPECT_TRUE(first->_BackGround->gameObject()->activeSelf());
  // Straight ahead at the lifted height: the middle of the root canvas.
  EXPECT_NEAR(first->Rect()->anchoredPosition().x, 640.0f, 1.0f);
  EXPECT_NEAR(first->Rect()->anchoredPosition().y, 360.0f, 1.0f);
  EXPECT_FALSE(second->_BackGround->gameObject()->activeSelf()) << "behind the camera";
  // One Tick is enough for the number to let go of a dead target, whereas its row may take up to a
  // second.
  ahead->SetState(VORN::ePawnState::STATE_DEAD);
  Tick();
  EXPECT_FALSE(first->_BackGround->gameObject()->activeSelf()) << "a dead target at once";
  EXPECT_EQ(first->_Target.Get(), nullptr);
}

// The monster is added after the first search, so only a later one can list it: nothing at 14.5 s,
// found at 15.5 s. An auto event of 0 stops the cycle, and one of 5 starts a new cycle of 5 s that
// no longer follows the 15 s setting; the second monster appears within 5.5 s.
TEST_F(hud_radar, TheAutomaticSearchRunsOnItsCycleAndTheAutoEventReplacesIt) {
  dm->RadarSetFlag = F(eRadarSetType::USING_AUTO) | F(eRadarSetType::AUTO_CYCLE_15SEC);
  radar->Setup(std::nullopt);
  EXPECT_TRUE(Listed().empty());
  EXPECT_TRUE(radar->HasAutoCycle());
  zone->monsters.Add(1, engine::Ref<VORN::CharacterPawn>(Monster(1, 41, {1, 0, 0})));
  Advance(14.5f);
  EXPECT_TRUE(Listed().empty());
  Advance(1.0f);
  EXPECT_THAT(Listed(), ::testing::ElementsAre(1)) << "searched again after 15 s";
  bus->OnCommonRadarAuto(0.0f);
  EXPECT_FALSE(radar->HasAutoCycle());
  bus->OnCommonRadarAuto(5.0f);
  zone->monsters.Add(2, engine::Ref<VORN::CharacterPawn>(Monster(2, 41, {2, 0, 0})));
  Advance(5.5f);
  EXPECT_THAT(Listed(), ::testing::ElementsAre(1, 2));
}

class hud_radar_broken_number : public hud_radar {
 protected:
  // A template without the number's class: every creation answers none.
  void RegisterTemplates() override {
    // The usual templates go in first and the empty one after them, because the later registration
    // under the same name has to win.
    hud_radar::RegisterTemplates();
    engine::Templates::Register("UIEntry_RadarNumber", [](engine::TemplateContext&) {});
  }
};

// Five numbers are wanted, so trying again for each missing one would log five errors. Exactly one
// shows that creation stops at the first failure, and the empty pool shows that no null was
// stored.
TEST_F(hud_radar_broken_number, AFailedNumberIsNotPooledAndEndsTheCreation) {
  zone->monsters.Add(1, engine::Ref<VORN::CharacterPawn>(Monster(1, 41, {1, 0, 0})));
  radar->Setup(std::nullopt);
  Tick(20);
  EXPECT_TRUE(radar->Numbers().empty());
  EXPECT_EQ(CountErrors("no floating number"), 1u) << "one try, not one per missing number";
  EXPECT_THAT(Listed(), ::testing::ElementsAre(1)) << "the rows still show";
}

}  // namespace
}  // namespace hudtest
