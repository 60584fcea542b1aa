// The monster HP bar and the top area: the boss stack's count, remainder,
// front bar and colour step (a missing cut line is one bar, at once, and huge
// HP costs no loop); the bar over a fake target and its HP updates; the top
// area's switch between currencies and HP bars by area, boss and pick, and
// the exchange counter of limit zones.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <limits>
#include <vector>

#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "messages/common/FieldRecords_records.h"
#include "messages/common/Records_records.h"
#include "pawns/kinds/PawnKinds.h"
#include "state/cMonsterPawnData.h"
#include "state/models/cInstanceDungeonData.h"
#include "support/HudFixture.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cBuffDebuffIconResourceTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "ui/hud/control/BossHpRules.h"
#include "ui/hud/control/UIEntry_MonsterHp.h"
#include "ui/hud/panel/UIEntry_RunMain_TopArea.h"
#include "ui/hud/saving/UIRunMainCounters.h"
#include "engine/ui/UITestDriver.h"
#include "messages/c2s/Growth_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/c2s/PacketIds.h"
#include "messages/common/Codec.h"
#include "support/RunMainFixture.h"
#include "tests/state/LoopbackFixture.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UIPopup_BuffDetailView.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/hud/team/UIEntry_BuffItem.h"

namespace hudtest {
namespace {

namespace bosshp = VORN::bosshp;

// For positive hp and cut the front bar holds 1 to cut HP and count is the number of full bars
// behind it: 2500 over 1000 gives 2 and 500, while 2000 gives 1 and 1000, never 2 and an empty
// front. Zero or negative hp passes through as the remainder with count 0. The front index is the
// parity of the count.
TEST(hud_boss_rules, TheStackSplitsIntoFullBarsBehindAndAFrontBarOfOneToTheCut) {
  // The type's extremes expose overflow. With hp and cut both at the maximum, rounding up through
  // hp + cut - 1 would overflow, yet the expected answer is simply 0 bars behind and the whole
  // value in front.
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  const struct {
    int64_t hp, cut, count, remainder;
    int32_t front;
  } cases[] = {
      {2500, 1000, 2, 500, 0},  {2000, 1000, 1, 1000, 1}, {1000, 1000, 0, 1000, 0}, {999, 1000, 0, 999, 0},
      {1001, 1000, 1, 1, 1},    {0, 1000, 0, 0, 0},       {-7, 1000, 0, -7, 0},
      // No cut line: one bar holding everything, never a loop that cannot end.
      {5000, 0, 0, 5000, 0},    {5000, -5, 0, 5000, 0},   {kMax, 0, 0, kMax, 0},
      // Constant time however many bars.
      {int64_t{1} << 62, 1, (int64_t{1} << 62) - 1, 1, 1}, {kMax, 1, kMax - 1, 1, 0}, {kMin, 1, 0, kMin, 0},
      {kMax, kMax, 0, kMax, 0},
  };
  // The front index is computed from the count Split returned, as the two are meant to be chained,
  // so a wrong count can fail both checks. The streamed pair names the failing row.
  for (const auto& c : cases) {
    const bosshp::sBarSplit s = bosshp::Split(c.hp, c.cut);
    EXPECT_EQ(s.count, c.count) << c.hp << " / " << c.cut;
    EXPECT_EQ(s.remainder, c.remainder) << c.hp << " / " << c.cut;
    EXPECT_EQ(bosshp::FrontIndex(s.count), c.front) << c.hp << " / " << c.cut;
  }
}

TEST(hud_boss_rules, StepColoursFloorAndTheBarSizeNeverDividesByAnEmptyMaximum) {
  // Six colours repeat, and negative steps wrap downwards: -1 gives 5 and -7 gives 5 again. C++'s
  // % truncates toward zero and would give -1 for both, an index outside the palette. The lowest
  // int64 leaves -2 under %, which wraps to 4.
  const struct {
    int64_t step;
    int32_t colour;
  } steps[] = {{0, 0}, {5, 5}, {6, 0}, {13, 1}, {-1, 5}, {-6, 0}, {-7, 5}, {std::numeric_limits<int64_t>::min(), 4}};
  for (const auto& c : steps) EXPECT_EQ(bosshp::StepColour(c.step), c.colour) << c.step;
  // The size is the smaller of cut and maximum, so a boss with 600 HP under a cut of 1000 gets a
  // bar of 600. A cut of 0 or less falls back to the maximum, and a maximum of 0 or less gives 0
  // whatever the cut is.
  const struct {
    int64_t cut, max, size;
  } sizes[] = {{1000, 10000, 1000}, {1000, 600, 600}, {1000, 0, 0}, {1000, -3, 0}, {0, 500, 500}, {-5, 500, 500}};
  for (const auto& c : sizes) EXPECT_EQ(bosshp::BarSize(c.cut, c.max), c.size) << c.cut << " " << c.max;
}

// Holds one HP bar standing alone, with no top area around it, and records every target pick or
// drop that goes over the event bus. Tests feed it data through Show and later HP through bus
// status events.
class hud_boss : public HudFixture {
 protected:
  // This is a pawn id, which status events are matched against. It is unrelated to the table
  // index, which selects the monster's grade and level.
  static constexpr int32_t kBossId = 900;
  void SeedTables() override {
    // The grade drives the bar's behaviour: index 1 gets one plain bar, 2 is stacked by the cut
    // line, and 3 also loses its cancel button. Index 99 is left out so a test can use it as a
    // monster without a record.
    SeedTable(VORN::TableManager::monsterBasicTable(), R"([
      {"MONSTER_INDEX":1,"GRADE_TYPE":"NORMAL","MONSTER_LV":3,"MONSTER_NAME_STRKEY":"MOB"},
      {"MONSTER_INDEX":2,"GRADE_TYPE":"BOSS_FIELD","MONSTER_LV":30,"MONSTER_NAME_STRKEY":"BOSS"},
      {"MONSTER_INDEX":3,"GRADE_TYPE":"BOSS_INSTANCE","MONSTER_LV":40,"MONSTER_NAME_STRKEY":"KING"}])");
    // Maps 600 and 601 share an area type and differ in the item index, so together they show that
    // a limit zone gets its counter only when the item is not 0. Map 12345 has no row and serves
    // as the unknown map.
    SeedTable(VORN::TableManager::mapBasicTable(), R"([
      {"MAP_INDEX":100,"AREA_TYPE":"ZONE_FIELD"},
      {"MAP_INDEX":600,"AREA_TYPE":"ZONE_LIMIT","DEADMAN_ITEM_INDEX":0},
      {"MAP_INDEX":601,"AREA_TYPE":"ZONE_LIMIT","DEADMAN_ITEM_INDEX":7001}])");
  }
  void SetUp() override {
    HudFixture::SetUp();
    engine::GameObject* go = engine::GameObject::Create("_MonsterHpHud");
    bar = VORN::UIEntry_MonsterHp::Build(*go);
    // A round cut line keeps the expected values easy to derive, and it must be set before data is
    // shown because the split depends on it.
    bar->BOSS_HP_CUTLINE = 1000;
    bar->Show();
    // The subscriber captures its own copy of this shared pointer, so the list it writes to stays
    // alive for as long as the subscription does, independently of the fixture member.
    picks = std::make_shared<std::vector<bool>>();
    auto seen = picks;
    // Each delivery adds one entry: true for a pick with a target, false for a drop. Tests compare
    // the whole list, so a repeated drop fails as surely as a missing one.
    picked = VORN::EventManager::OnEventAsObservable<VORN::cInputPickingUpdateTargetEvent>(
                 VORN::eEventType::INPUT_PICKING_UPDATE_TARGET)
                 .Subscribe([seen](const std::shared_ptr<VORN::cInputPickingUpdateTargetEvent>& e) {
                   seen->push_back(e && e->_targetPawn.Get() != nullptr);
                 });
  }
  void TearDown() override {
    // The subscription ends before the base fixture tears down, so nothing raised during that
    // teardown reaches the recorder.
    picked.Dispose();
    HudFixture::TearDown();
  }
  // Builds monster data without a pawn object or a packet. The table index must have a seeded row
  // unless the test wants the missing-record path.
  static std::shared_ptr<VORN::cMonsterPawnData> Monster(int32_t pawnId, int64_t table, int32_t hp, int32_t max) {
    auto data = VORN::cMonsterPawnData::New();
    data->SetTableIndex(table);
    data->SetPawnId(pawnId);
    data->SetHpMax(max);
    data->SetHp(hp);
    return data;
  }
  void Show(const std::shared_ptr<VORN::cMonsterPawnData>& data) {
    bar->Setup(engine::AnyList{engine::Any(data)});
  }
  // A copy of one slider's state at the moment of the call, so later updates do not alter a value
  // already read.
  struct sBar {
    bool shown;
    float value, max;
  };
  sBar Bar(size_t i) const {
    // activeSelf reads the slider's own flag, so the answer does not depend on whether a parent
    // object is hidden.
    const engine::Slider* s = bar->_sldHpProgress[i].Get();
    return {s->gameObject()->activeSelf(), s->value(), s->maxValue()};
  }
  std::string Count() const {
    const engine::Text* t = bar->_txtHpLineCount.Get();
    // A hidden label gives a marker in place of its text, so stale text such as "x1" left in an
    // inactive label cannot pass for a visible count.
    return t->gameObject()->activeSelf() ? t->text() : "<hidden>";
  }

  engine::Ref<VORN::UIEntry_MonsterHp> bar;
  std::shared_ptr<std::vector<bool>> picks;
  rx::Disposable picked;
};

// The HP goes 2500, 2000, 700, 0 at a cut of 1000. The counts behind are 2, 1 and 0, so the front
// slider goes 0, 1, 0 while the other one either stands full behind it or is hidden.
TEST_F(hud_boss, ABossStacksBarsOfTheCutLineAndTheyTradePlacesAsHpFalls) {
  Show(Monster(kBossId, 2, 2500, 10000));
  EXPECT_EQ(Count(), "x2");
  EXPECT_EQ(bar->SliderIndex(), 0);
  EXPECT_TRUE(Bar(0).shown);
  EXPECT_TRUE(Bar(1).shown);
  EXPECT_FLOAT_EQ(Bar(0).value, 500.0f);
  EXPECT_FLOAT_EQ(Bar(0).max, 1000.0f);
  // The back bar carries no HP of its own. It is filled as 1 of 1, whatever the cut line is.
  EXPECT_FLOAT_EQ(Bar(1).value, 1.0f) << "the back bar is full";
  EXPECT_FLOAT_EQ(Bar(1).max, 1.0f);
  EXPECT_EQ(bar->_sldHpProgress[1]->transform()->GetSiblingIndex(), 0) << "the back bar is drawn behind";

  // An exact multiple is the edge case: 2000 shows a full front bar of 1000 with one bar behind,
  // not an empty front bar with two.
  bus->OnPawnUpdateStatusEvent(kBossId, 2000, 10000, 0, 0, 0, 0);
  EXPECT_EQ(Count(), "x1");
  EXPECT_EQ(bar->SliderIndex(), 1);
  EXPECT_FLOAT_EQ(Bar(1).value, 1000.0f);
  EXPECT_FLOAT_EQ(Bar(1).max, 1000.0f);
  EXPECT_FLOAT_EQ(Bar(0).value, 1.0f);

  // Applied by mistake, 10 HP would leave no bar behind and hide the label, so the unchanged "x1"
  // proves that the event was filtered by pawn id.
  bus->OnPawnUpdateStatusEvent(kBossId + 1, 10, 10000, 0, 0, 0, 0);
  EXPECT_EQ(Count(), "x1") << "another pawn's status leaves the bar";

  bus->OnPawnUpdateStatusEvent(kBossId, 700, 10000, 0, 0, 0, 0);
  EXPECT_EQ(Count(), "<hidden>");
  EXPECT_TRUE(Bar(0).shown);
  EXPECT_FALSE(Bar(1).shown);
  EXPECT_FLOAT_EQ(Bar(0).value, 700.0f);
  // Falling HP alone raises no drop. Checking this here pins the single drop expected below to the
  // update that reaches 0.
  EXPECT_TRUE(picks->empty());

  bus->OnPawnUpdateStatusEvent(kBossId, 0, 10000, 0, 0, 0, 0);
  EXPECT_EQ(*picks, std::vector<bool>{false}) << "a boss at 0 drops the target";
}

TEST_F(hud_boss, ANewTargetsStatusMovesTheBarAndTheOldTargetsNoLonger) {
  Show(Monster(kBossId, 2, 2500, 10000));
  // Showing a second pawn on the same bar must replace the pawn id it listens for. Both pawns have
  // the same HP, so the label reads "x2" before and after, and only the status events can tell
  // them apart.
  Show(Monster(kBossId + 1, 2, 2500, 10000));
  bus->OnPawnUpdateStatusEvent(kBossId, 700, 10000, 0, 0, 0, 0);
  EXPECT_EQ(Count(), "x2") << "the old target's status leaves the bar";
  bus->OnPawnUpdateStatusEvent(kBossId + 1, 700, 10000, 0, 0, 0, 0);
  EXPECT_EQ(Count(), "<hidden>");
  EXPECT_FLOAT_EQ(Bar(0).value, 700.0f);
}

TEST_F(hud_boss, WithoutACutLineABossIsOneBarAtOnce) {
  for (const int32_t cut : {0, -5}) {
    SCOPED_TRACE(cut);
    // The cut line is changed before Show because it takes effect when the data is set. Without a
    // usable cut the bar size is the full maximum, hence 5000 of 10000 on a single slider.
    bar->BOSS_HP_CUTLINE = cut;
    Show(Monster(kBossId, 2, 5000, 10000));
    EXPECT_EQ(Count(), "<hidden>");
    EXPECT_TRUE(Bar(0).shown);
    EXPECT_FALSE(Bar(1).shown);
    EXPECT_FLOAT_EQ(Bar(0).value, 5000.0f);
    EXPECT_FLOAT_EQ(Bar(0).max, 10000.0f);
  }
}

TEST_F(hud_boss, OrdinaryMonstersEmptyMaximumsInstanceBossesAndMissingData) {
  // An ordinary monster is not split: the front slider runs over its own maximum, here 30 of 80,
  // and neither a count nor a back bar is shown.
  Show(Monster(kBossId, 1, 30, 80));
  EXPECT_TRUE(Bar(0).shown);
  EXPECT_FALSE(Bar(1).shown);
  EXPECT_FLOAT_EQ(Bar(0).value, 30.0f);
  EXPECT_FLOAT_EQ(Bar(0).max, 80.0f);
  EXPECT_EQ(Count(), "<hidden>");
  EXPECT_TRUE(bar->_btnCancel->gameObject()->activeSelf());
  // The button drops the target by raising a pick event without a pawn, which is why the result is
  // read from the recorded picks.
  bar->_btnCancel->onClick().Invoke();
  EXPECT_EQ(*picks, std::vector<bool>{false}) << "cancel drops the target";

  // A boss with a maximum of 0 has a bar size of 0, so the slider gets a range of 0 and no
  // division takes place.
  Show(Monster(kBossId, 2, 0, 0));
  EXPECT_FLOAT_EQ(Bar(0).max, 0.0f) << "an empty maximum is an empty bar";

  Show(Monster(kBossId, 3, 5000, 10000));
  EXPECT_FALSE(bar->_btnCancel->gameObject()->activeSelf()) << "an instance boss cannot be dropped";
  EXPECT_NE(bar->_txtInfo->text().find("LV.40"), std::string::npos) << bar->_txtInfo->text();

  // The cancel press has already left an entry, so the list is emptied to let the two failing
  // setups below be counted on their own.
  picks->clear();
  // The argument is present but holds a null pointer of the expected type, which reaches the bar's
  // own null check. That check logs one error and drops the target.
  bar->Setup(engine::AnyList{engine::Any(std::shared_ptr<VORN::cMonsterPawnData>())});
  EXPECT_EQ(CountErrors("_monsterData == null"), 1u);
  // Here the data is valid but index 99 has no monster record. This adds the second drop to the
  // one from the null data.
  Show(Monster(kBossId, 99, 5, 10));
  EXPECT_EQ(*picks, (std::vector<bool>{false, false})) << "no data or no record drops the target";
}

// Adds the whole top area, which has an HP bar of its own. The inherited bar also exists but is
// never given data here, so tests must read area->_MonsterHpHud and not bar.
class hud_top_area : public hud_boss {
 protected:
  void SetUp() override {
    hud_boss::SetUp();
    engine::GameObject* go = engine::GameObject::Create("_topArea");
    area = VORN::UIEntry_RunMain_TopArea::Build(*go);
    // The cut line is a field of each bar, so the value set on the inherited bar does not carry
    // over to this one.
    area->_MonsterHpHud->BOSS_HP_CUTLINE = 1000;
    area->Setup(std::nullopt);
  }
  // Creates a monster pawn with a maximum of 10000 HP and returns it without selecting it. Passing
  // the result to Pick does that. An hp of 0 makes the bar drop the target at once.
  VORN::CharacterPawn* Picked(int32_t id, int64_t table, int32_t hp) {
    auto* p = engine::GameObject::Create("Mob" + std::to_string(id))->AddComponent<VORN::MonsterPawn>();
    p->ApplyPawnData(Monster(id, table, hp, 10000));
    return p;
  }
  // Raises the same event the recorder listens to. A null pawn means that the target is dropped.
  void Pick(VORN::CharacterPawn* pawn) { bus->OnInputPickingUpdateTarget(engine::Ref<VORN::CharacterPawn>(pawn)); }
  bool Currencies() const { return area->_currencyHud->activeSelf(); }
  bool HpBar() const { return area->_MonsterHpHud->gameObject()->activeSelf(); }
  // Changes only the area type held by the data manager. Tests that depend on a map record set the
  // map index themselves.
  void Area(VORN::eNetAreaType type) { dm->SetCurMapAreaType(type); }
  // Plays the appear packet first and the announcement second. The announcement carries only an
  // id, and one that matches no pawn in sight changes nothing, so the reverse order would leave
  // the boss unshown.
  void AnnounceBoss(int32_t id, int64_t table, int32_t hp) {
    auto a = std::make_shared<VORN::NetPacket::sNetActorInfoT>();
    a->ActorBaseInfo = std::make_shared<VORN::NetPacket::sNetActorBaseInfoT>();
    a->ActorBaseInfo->Type = VORN::eNetActorType::MONSTER;
    a->ActorBaseInfo->ActorId = id;
    a->ActorBaseInfo->TableIdx = table;
    a->ActorBaseInfo->Hp = hp;
    a->ActorBaseInfo->MaxHp = 10000;
    a->ActorBaseInfo->Pos = std::make_shared<VORN::NetPacket::sNetPositionT>();
    dm->RecvPkt_Appear(a.get(), nullptr, false);
    bus->OnShowBossHud(id);
  }

  engine::Ref<VORN::UIEntry_RunMain_TopArea> area;
};

TEST_F(hud_top_area, InAFieldAPickedMonsterShowsItsBarAndAnythingElseTheCurrencies) {
  Area(VORN::eNetAreaType::ZONE_FIELD);
  EXPECT_TRUE(Currencies());
  EXPECT_FALSE(HpBar());
  Pick(Picked(50, 1, 40));
  EXPECT_FALSE(Currencies());
  EXPECT_TRUE(HpBar());
  EXPECT_EQ(area->_MonsterHpHud->MonsterData()->PawnId(), 50);
  // This pawn is a character but not a monster, so picking it takes the bar away just as dropping
  // the target does.
  Pick(MakePawn(kLeaderPawnId + 20, engine::Vector3(0, 0, 0)));
  EXPECT_TRUE(Currencies());
  EXPECT_FALSE(HpBar());
  // A monster is picked again first, so that the drop after it starts from a visible bar and
  // really has something to switch back.
  Pick(Picked(51, 1, 40));
  Pick(nullptr);
  EXPECT_TRUE(Currencies());
}

TEST_F(hud_top_area, InADungeonTheAnnouncedBossStaysUntilItDies) {
  Area(VORN::eNetAreaType::INSTANCE_PVE);
  bus->OnShowBossHud(0);
  bus->OnShowBossHud(777);
  EXPECT_TRUE(Currencies()) << "no boss id, or none in sight, changes nothing";
  AnnounceBoss(kBossId, 3, 5000);
  ASSERT_NE(area->InstanceBoss(), nullptr);
  EXPECT_TRUE(HpBar());
  // A picked monster takes over the bar while the announced boss stays remembered behind it, which
  // is what lets the following drop return to the boss.
  Pick(Picked(50, 1, 40));
  EXPECT_EQ(area->_MonsterHpHud->MonsterData()->PawnId(), 50);
  Pick(nullptr);
  EXPECT_TRUE(HpBar()) << "dropping the target goes back to the boss";
  EXPECT_EQ(area->_MonsterHpHud->MonsterData()->PawnId(), kBossId);
  // The boss's death clears the remembered boss. The drop that follows then has nothing to fall
  // back on, so the currencies return.
  bus->OnInstanceChangeStateEvent(VORN::eNetInstanceState::DIED_BOSS, false);
  EXPECT_EQ(area->InstanceBoss(), nullptr);
  Pick(nullptr);
  EXPECT_TRUE(Currencies());
  EXPECT_FALSE(HpBar());
}

TEST_F(hud_top_area, AGuildBattleIgnoresPicksAndLimitZonesCountTheirExchangeItem) {
  Area(VORN::eNetAreaType::INSTANCE_GVG);
  // The same pick shows the bar in a field, so the area type is what suppresses it here.
  Pick(Picked(50, 1, 40));
  EXPECT_TRUE(Currencies());
  EXPECT_FALSE(HpBar());

  VORN::UIRunMainItemCount* counter = area->_ExchangeItemCount.Get();
  // Map 601 appears twice so that the counter is seen to switch off and on again. Each hidden case
  // also follows a shown one, so a counter that never changes would fail.
  const struct {
    int64_t map;
    bool shown;
  } zones[] = {{601, true}, {600, false}, {601, true}, {100, false}};
  for (const auto& z : zones) {
    dm->curMapIndexEvent().SetValue(z.map);
    // The end of the loading screen is the moment the counter is decided, so the map index must
    // already hold the new map when this is raised.
    bus->OnCallEvent(VORN::eEventType::COMMON_DESTROY_LOADING_UI);
    EXPECT_EQ(counter->gameObject()->activeSelf(), z.shown) << z.map;
  }
  // The loop ended on a hidden counter. Showing it again first makes "changes nothing"
  // distinguishable from "hides it" for the unknown map.
  dm->curMapIndexEvent().SetValue(601);
  bus->OnCallEvent(VORN::eEventType::COMMON_DESTROY_LOADING_UI);
  dm->curMapIndexEvent().SetValue(12345);
  bus->OnCallEvent(VORN::eEventType::COMMON_DESTROY_LOADING_UI);
  EXPECT_TRUE(counter->gameObject()->activeSelf()) << "a map without a record changes nothing";
}

// A target at 0 HP makes the bar drop it from inside the pick's delivery: the
// nested pick reaches every subscriber first and the bus reuses its record, so
// later subscribers of the outer pick read the dropped target too.
TEST_F(hud_top_area, ANestedDropIsDeliveredFirstAndLaterSubscribersReadIt) {
  Area(VORN::eNetAreaType::ZONE_FIELD);
  // This listener subscribes after the top area and its bar, so they react to the outer pick, and
  // raise the drop, before it is called for that pick.
  auto later = std::make_shared<std::vector<bool>>();
  rx::Disposable after = VORN::EventManager::OnEventAsObservable<VORN::cInputPickingUpdateTargetEvent>(
                             VORN::eEventType::INPUT_PICKING_UPDATE_TARGET)
                             .Subscribe([later](const std::shared_ptr<VORN::cInputPickingUpdateTargetEvent>& e) {
                               later->push_back(e && e->_targetPawn.Get() != nullptr);
                             });
  Pick(Picked(50, 1, 0));
  after.Dispose();
  EXPECT_TRUE(Currencies());
  EXPECT_FALSE(HpBar());
  // One Pick gives two entries. The first is the nested drop and the second is the outer pick,
  // whose shared record has by then lost its target. A separate record for each event would give
  // false, true.
  EXPECT_EQ(*later, (std::vector<bool>{false, false}));
}

}  // namespace
}  // namespace hudtest

namespace hudtest {
namespace {

// The boss bar of the field screen as the boot registers it, fed by the game
// peer's appear push: the boss's buffs show under the bar, and a tap on them
// opens their detail for the boss.
class hud_boss_buffs : public statetest::Loopback<hud_panel> {
 protected:
  static constexpr int32_t kBoss = 900;
  void SeedTables() override {
    hud_panel::SeedTables();
    SeedTable(VORN::TableManager::monsterBasicTable(), R"([
      {"MONSTER_INDEX":2,"GRADE_TYPE":"BOSS_FIELD","MONSTER_LV":30,"MONSTER_NAME_STRKEY":"BOSS"}])");
    // An icon is found through a chain of tables: ability 11 has icon group 1, the group names
    // ICON_ATK, and that asset key names SPR_Buff_Atk. A missing link anywhere would leave the
    // ability without its own sprite.
    SeedTable(VORN::TableManager::skillAbilityTable(), R"([
      {"SKILL_ABILITY_INDEX":11,"ABILITY_BUFF_TYPE":"BUFF","ABILITY_ICON_GROUP":1},
      {"SKILL_ABILITY_INDEX":12,"ABILITY_BUFF_TYPE":"DEBUFF","ABILITY_ICON_GROUP":2}])");
    SeedTable(VORN::TableManager::buffDebuffIconResourceTable(), R"([
      {"ABILITY_ICON_GROUP_INDEX":1,"BUFFDEBUFF_ICON_ASSETKEY":"ICON_ATK"},
      {"ABILITY_ICON_GROUP_INDEX":2,"BUFFDEBUFF_ICON_ASSETKEY":"ICON_SLOW"}])");
    SeedTable(VORN::TableManager::assetTable(), R"([
      {"ASSETKEY":"ICON_ATK","ASSET_NAME":"SPR_Buff_Atk"},{"ASSETKEY":"ICON_SLOW","ASSET_NAME":"SPR_Debuff_Slow"}])");
    SeedTable(VORN::TableManager::skillBasicTable(), R"([
      {"SKILL_INDEX":7001,"SKILL_NAME_STRKEY":"SKILL_7001"},{"SKILL_INDEX":7002,"SKILL_NAME_STRKEY":"SKILL_7002"}])");
  }
  void RegisterTemplates() override {
    hud_panel::RegisterTemplates();
    // The sprite names must equal the asset names seeded above, as the end of that chain is looked
    // up by name in this atlas.
    engine::SpriteAtlas::Register("UIAtlas_Icon_Buff", {"SPR_Buff_Atk", "SPR_Debuff_Slow"});
  }
  // The three numbers play different parts: the buff id tells instances apart, the ability decides
  // the icon and the stack, and the skill decides the row in the detail view.
  static std::shared_ptr<VORN::NetPacket::sNetBuffInfoT> Buff(int32_t id, int64_t ability, int64_t skill) {
    auto b = std::make_shared<VORN::NetPacket::sNetBuffInfoT>();
    b->BuffId = id;
    b->AbliltyIdx = ability;
    b->SkillBaseInfo = std::make_shared<VORN::NetPacket::sNetSkillBaseT>();
    b->SkillBaseInfo->Idx = skill;
    b->SkillBaseInfo->Level = 1;
    b->RemainTime = 60000;
    return b;
  }
};

// The field screen's currency group, as its template builds it, follows the
// balances the game server pushes.
using hud_top_area_currencies = statetest::Loopback<hud_panel>;

TEST_F(hud_top_area_currencies, TheGroupShowsEachBalanceAndFollowsItsPush) {
  ASSERT_TRUE(ConnectGame());
  dm->SetCurrencyCount(VORN::eNetCurrencyType::SILVER, 12345);
  EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
  VORN::UIEntry_RunMain_TopArea* area = Panel()->_topArea.Get();
  ASSERT_TRUE(area && area->_currencyHud);
  ASSERT_TRUE(area->_currencyHud->activeInHierarchy());
  std::map<VORN::eNetCurrencyType, VORN::UIUpdateCurrency*> shown;
  // Collects the visible entries by currency type. Two entries of one type would fall on one key,
  // so the size check below also catches duplicates.
  for (engine::Transform* child : area->_currencyHud->transform()->children())
    if (auto* c = child->gameObject()->GetComponent<VORN::UIUpdateCurrency>(); c && child->gameObject()->activeSelf())
      shown[c->Type] = c;
  ASSERT_EQ(shown.size(), std::size(VORN::UIEntry_RunMain_TopArea::kHudCurrencies));
  // operator[] adds a null entry when the type is missing, which the assertion after it turns into
  // a clean failure.
  VORN::UIUpdateCurrency* silver = shown[VORN::eNetCurrencyType::SILVER];
  ASSERT_TRUE(silver && silver->_text && silver->_icon);
  EXPECT_EQ(silver->_text->text(), "12,345");

  VORN::NetPacket::C2S::sNetRecv_NtfyUpdateCurrencyT push;
  push.PaidType = VORN::eNetCurrencyType::SILVER;
  push.PaidValue = 20000;
  ASSERT_TRUE(server.Send(static_cast<uint16_t>(VORN::NetPacket::C2S::eNetRecvPID::NtfyUpdateCurrency),
                          VORN::NetPacket::EncodeToVector(push)));
  // The push travels over the loopback connection and arrives some pumps later, so the test waits
  // for the text instead of reading it straight away.
  EXPECT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return silver->_text->text() == "20,000"; }))
      << silver->_text->text();
}

TEST_F(hud_boss_buffs, TheBossBarShowsTheBossesBuffsAndTheirDetail) {
  ASSERT_TRUE(ConnectGame());
  EnterMap(1001, VORN::eNetAreaType::INSTANCE_PVE);
  VORN::NetPacket::C2S::sNetRecv_NtfyAppearT appear;
  appear.ActorInfo = std::make_shared<VORN::NetPacket::sNetActorInfoT>();
  // A reference to the packet's own field, so the object assigned through it is the one that gets
  // encoded.
  auto& base = appear.ActorInfo->ActorBaseInfo;
  base = std::make_shared<VORN::NetPacket::sNetActorBaseInfoT>();
  base->Type = VORN::eNetActorType::MONSTER;
  base->ActorId = kBoss;
  base->TableIdx = 2;
  base->Hp = 5000;
  base->MaxHp = 10000;
  base->Pos = std::make_shared<VORN::NetPacket::sNetPositionT>();
  // Three buffs over two abilities: the two of ability 11 share one icon with a stack of 2, and
  // the one of ability 12 gets its own icon.
  appear.ActorInfo->BuffList = {Buff(1, 11, 7001), Buff(2, 11, 7001), Buff(3, 12, 7002)};
  ASSERT_TRUE(server.Send(static_cast<uint16_t>(VORN::NetPacket::C2S::eNetRecvPID::NtfyAppear),
                          VORN::NetPacket::EncodeToVector(appear)));
  std::shared_ptr<VORN::cBasePawnData> pawn;
  // The announcement below finds the boss by id, so the pawn must be registered first. The appear
  // packet is handled only while the loop pumps.
  ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return dm->TryGetPawnData(kBoss, pawn) && pawn; }));
  // What the boss map raises once its boss has registered.
  bus->OnShowBossHud(kBoss);
  Tick(3);

  VORN::UIEntry_MonsterHp* bar = Panel()->_topArea->_MonsterHpHud.Get();
  ASSERT_TRUE(bar && bar->gameObject()->activeInHierarchy());
  VORN::UIEntry_BuffItem* row = bar->_buffItem.Get();
  ASSERT_TRUE(row && row->gameObject()->activeInHierarchy()) << "the bar's buff row";
  EXPECT_EQ(row->PawnId(), kBoss);
  ASSERT_EQ(row->BuffItems().size(), 2u) << "one icon per ability";
  const VORN::UISlot_Buff* buff = row->BuffItems()[0].Get();
  const VORN::UISlot_Buff* debuff = row->BuffItems()[1].Get();
  ASSERT_TRUE(buff && debuff);
  EXPECT_TRUE(buff->gameObject()->activeSelf());
  EXPECT_EQ(buff->AbilityIndex(), 11);
  ASSERT_TRUE(buff->_imgBuff);
  EXPECT_TRUE(buff->_imgBuff->gameObject()->activeSelf()) << "the icon shows once its sprite came";
  ASSERT_NE(buff->_imgBuff->sprite(), nullptr);
  EXPECT_EQ(buff->_imgBuff->sprite()->name(), "SPR_Buff_Atk") << "ability 11's icon group";
  EXPECT_EQ(buff->transform()->parent(), row->_buffSlotTM.Get());
  EXPECT_EQ(buff->_txtStack->text(), "2");
  EXPECT_EQ(debuff->AbilityIndex(), 12);
  EXPECT_EQ(debuff->transform()->parent(), row->_debuffSlotTM.Get());

  ASSERT_TRUE(row->_btnBuffDetailView);
  engine::UITestDriver::Press(row->_btnBuffDetailView->gameObject());
  Tick(4);
  auto* view = VORN::UIManager::GetWindow<VORN::UIPopup_BuffDetailView>();
  ASSERT_TRUE(view && view->isActiveAndEnabled());
  EXPECT_EQ(view->CurBuffDetailPawnId(), kBoss);
  // One row per skill of the chosen tab: the buffs first, the debuffs on
  // their own tab.
  const auto names = [&] {
    std::vector<std::string> out;
    // Inactive children and those without a detail row are skipped, so only rows the player would
    // see are counted.
    for (engine::Transform* child : view->_buffDetailScroll->content()->transform()->children()) {
      auto* info = child->gameObject()->GetComponent<VORN::UISlot_BuffDetailInfo>();
      if (child->gameObject()->activeSelf() && info && info->_txtSkillName) out.push_back(info->_txtSkillName->text());
    }
    return out;
  };
  // Requires exactly one row. Buffs 1 and 2 share skill 7001, so a second row would mean that they
  // were not grouped.
  const auto named = [](const std::vector<std::string>& rows, const std::string& skill) {
    return rows.size() == 1 && rows[0].find(skill) != std::string::npos;
  };
  EXPECT_TRUE(named(names(), "SKILL_7001")) << ::testing::PrintToString(names());
  ASSERT_TRUE(view->_tglShowDebuff);
  engine::UITestDriver::Press(view->_tglShowDebuff->gameObject());
  Tick(2);
  EXPECT_TRUE(named(names(), "SKILL_7002")) << ::testing::PrintToString(names());
}

}  // namespace
}  // namespace hudtest
