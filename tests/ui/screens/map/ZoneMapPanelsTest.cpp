// The zone map's side panels on the screen bed, opened as a player opens
// them: the drop popup from an area row's drop button, the job resistance
// box with each map the screen sets up, and the field boss list from its
// button, its rows counting down and re-targeting the map, the game server's
// boss pushes redrawing them.
#include "messages/c2s/Gadget_records.h"
#include "shell/UISettings.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"
#include "ui/screens/map/UIPanel_ZoneMap.h"
#include "world/manager/WorldManager.h"

namespace {

using namespace VORN;

constexpr int64_t kPanelsField = 10;  // the player's map: no areas
constexpr int64_t kPanelsHunt = 20;   // a boss spot (880) and a hunting ground (700)

class screens_zone_map_panels : public screentest::ScreenBed {
 protected:
  std::string Pack() const override { return "map"; }
  void SetUp() override {
    ScreenBed::SetUp();
    engine::GameObject::Create("WORLD_MAIN")->AddComponent<WorldManager>();
    for (const std::string& map : {std::string("SPR_ZoneMap_10"), std::string("SPR_ZoneMap_20")})
      for (const std::string& name : {map, map + "_NavMesh"})
        engine::AssetCatalogue::RegisterAsset(
            name, [name] { return std::make_unique<engine::Sprite>(name, "", engine::Vector2(512, 512)); });
    clocks.SetUtc(runtime::DateTime::SpecifyKind(runtime::DateTime(2026, 3, 14, 11, 0, 0), runtime::DateTimeKind::Utc));
    clocks.SetLocalOffset(std::chrono::minutes(0));
    EnterField(kPanelsField);
  }

  UIPanel_ZoneMap* OpenSectors(int64_t map) {
    auto* panel = Open<UIPanel_ZoneMap>(
        engine::AnyList{engine::Any(map), engine::Any(eSetupScrollType::SECTOR_SCROLL), engine::Any(int64_t{0})}, 6);
    EXPECT_NE(panel, nullptr);
    return panel;
  }
  // The template has no layout: buttons are pressed directly.
  static void Tap(engine::Component* widget) {
    ASSERT_NE(widget, nullptr);
    Advance(kClickGap);
    engine::UITestDriver::Press(widget->gameObject());
    Tick();
  }
  template <class Cell>
  static std::vector<Cell*> Cells(UILoopScrollRect* list) {
    std::vector<Cell*> out;
    if (!list) return out;
    for (const auto& cell : list->ViewItemList())
      if (auto* c = dynamic_cast<Cell*>(cell.Get()); c && Shown(c)) out.push_back(c);
    return out;
  }
  static std::vector<int64_t> ItemsOf(UILoopScrollRect* list) {
    std::vector<int64_t> out;
    for (auto* cell : Cells<Item_BlockItem>(list)) out.push_back(cell->Info()->ITEM_INDEX);
    return out;
  }
  Item_Hud_Sector* AreaRow(UIPanel_ZoneMap* panel, eSectorType kind) {
    for (auto* row : Cells<Item_Hud_Sector>(panel->_ZoneScroll->_loopSroll.Get()))
      if (row->Info() && row->Info()->SectorType == kind) return row;
    ADD_FAILURE() << "no area row of that kind";
    return nullptr;
  }
};

TEST_F(screens_zone_map_panels, TheDropButtonListsTheAreasItemsInBothViewsFromItsCache) {
  UIPanel_ZoneMap* panel = OpenSectors(kPanelsHunt);
  Add_Popup_Zone_Mob* popup = panel->Add_Popup_ZoneMob();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(Shown(popup)) << "closed until a drop button asks";
  Tap(AreaRow(panel, eSectorType::FIELD)->ShowItemList.Get());
  Tick(2);
  ASSERT_TRUE(Shown(popup));
  EXPECT_TRUE(popup->IsBlockStyle());
  // Grade first (5003 legendary), equal grade and order value by index
  // (5002 drops first in the table), 5004 has no resource row.
  EXPECT_EQ(ItemsOf(popup->_blockLoopList.Get()), (std::vector<int64_t>{5003, 5001, 5002, 5005}));
  EXPECT_FALSE(Shown(popup->_scrollLoopList.Get()));
  // The row view names the monsters of the area that drop each item, in the area's order.
  Tap(popup->_tglScrollList.Get());
  EXPECT_FALSE(popup->IsBlockStyle());
  EXPECT_FALSE(Shown(popup->_blockLoopList.Get()));
  auto rows = Cells<Item_ScrollItem>(popup->_scrollLoopList.Get());
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(Text(rows[0]->_item_NameText.Get()), "MOB_3002");
  EXPECT_EQ(Text(rows[1]->_item_NameText.Get()), "MOB_3001, MOB_3002");
  EXPECT_EQ(Text(rows[3]->_item_NameText.Get()), "MOB_3001");
  EXPECT_EQ(rows[1]->Info()->ITEM_EXPLANATION, "DESC_5001");
  // The boss spot's rows name the items; the view chosen stays.
  Tap(AreaRow(panel, eSectorType::BOSS)->ShowItemList.Get());
  rows = Cells<Item_ScrollItem>(popup->_scrollLoopList.Get());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(Text(rows[0]->_item_NameText.Get()), "ITEM_5003");
  EXPECT_EQ(Text(rows[1]->_item_NameText.Get()), "ITEM_5005");
  // The hunting ground again comes from the cache.
  Tap(AreaRow(panel, eSectorType::FIELD)->ShowItemList.Get());
  EXPECT_EQ(popup->BuiltLists(), 2u);
  EXPECT_EQ(Cells<Item_ScrollItem>(popup->_scrollLoopList.Get()).size(), 4u);
  // A cell's button opens the item's tooltip.
  Tap(Cells<Item_ScrollItem>(popup->_scrollLoopList.Get())[0]->_btn_tooltip.Get());
  Tick(3);
  EXPECT_TRUE(IsOpen<UIPopup_ItemTooltip_New>());
  UIManager::CloseWindow<UIPopup_ItemTooltip_New>(false);
  Tick(2);
  // Choosing an area closes the popup.
  Tap(AreaRow(panel, eSectorType::FIELD)->tgl.Get());
  EXPECT_FALSE(Shown(popup));
}

TEST_F(screens_zone_map_panels, TheResistanceBoxFollowsTheMapsFirstMonsterAndTheEntryPenalty) {
  EchoStrings({"JOB_MONSTER_BUFF_ATK_IN", "JOB_MONSTER_BUFF_ATK_DE"}, 2);
  EchoStrings({"SKILL_HUD_DEBUFF_MHP_DE_RATE"}, 1);
  UIPanel_ZoneMap* panel = OpenSectors(kPanelsHunt);
  UIEntry_JobDamageResistance* box = panel->_jobDamageResistance.Get();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(Shown(box));
  // Monster 3001's rates: 1.5, 0.7, 1.0, 1.25 (no rate for the fifth job).
  const auto& cells = box->_list;
  EXPECT_EQ(Text(cells[0]->_txt.Get()), "III");
  EXPECT_EQ(cells[0]->_cross->color(), UISettings::COLOR_JOB_DAMAGE_RESISTANCE_UP());
  EXPECT_EQ(Text(cells[1]->_txt.Get()), "II");
  EXPECT_EQ(cells[1]->_cross->color(), UISettings::COLOR_JOB_DAMAGE_RESISTANCE_Down());
  EXPECT_NEAR(cells[1]->_cross->transform()->localEulerAngles().z, 180.0f, 1e-3f) << "the arrow points down";
  EXPECT_FALSE(Shown(cells[2].Get())) << "a neutral rate";
  EXPECT_EQ(Text(cells[3]->_txt.Get()), "II");
  EXPECT_FALSE(Shown(cells[4].Get())) << "beyond the rates";
  ASSERT_TRUE(Shown(box->_check.Get()));
  EXPECT_FALSE(Shown(cells[3]->_desc.Get()));
  // The toggle redraws the cells with their sentences.
  Tap(box->_check.Get());
  ASSERT_TRUE(Shown(cells[3]->_desc.Get()));
  EXPECT_EQ(Text(cells[3]->_desc.Get()), "JOB_MONSTER_BUFF_ATK_IN[JOB_NAME_MUSKETEER|25]");
  EXPECT_EQ(Text(cells[1]->_desc.Get()), "JOB_MONSTER_BUFF_ATK_DE[JOB_NAME_WIZARD|30]");
  // The map's entry penalty on wizards and warlocks.
  UISlot_MapEntryAbilityItem* entry = box->_mapEntryAbility.Get();
  ASSERT_TRUE(Shown(entry));
  EXPECT_FALSE(Shown(entry->_fighter.Get()));
  EXPECT_TRUE(Shown(entry->_wizard.Get()));
  EXPECT_FALSE(Shown(entry->_scout.Get()));
  EXPECT_TRUE(Shown(entry->_warlock.Get()));
  EXPECT_EQ(Text(entry->_txtDetail.Get()),
            "SKILL_HUD_DEBUFF_MHP_DE_RATE[30]<color=#FFAF32> JOB_NAME_WIZARD JOB_NAME_WARLOCK</color>");
  // A map without areas hides the box; its "[]" hides the penalty.
  panel = OpenSectors(kPanelsField);
  EXPECT_FALSE(Shown(box));
  EXPECT_FALSE(Shown(entry));
}

TEST_F(screens_zone_map_panels, TheFieldBossListCountsDownByCityAndABossTapShowsItsSpot) {
  UIPanel_ZoneMap* panel = OpenSectors(kPanelsField);
  EXPECT_FALSE(panel->IsFieldBossEnable());
  Tap(panel->_btnFieldBoss.Get());
  Tick(2);
  UIEntry_FieldBoss* list = panel->_fieldBoss.Get();
  ASSERT_TRUE(Shown(list));
  EXPECT_TRUE(panel->IsFieldBossEnable());
  auto cities = Cells<UISlot_FieldBossCity>(list->_cityScroll.Get());
  ASSERT_EQ(cities.size(), 2u);
  EXPECT_EQ(Text(cities[0]->_txtCityName.Get()), "AREA_CITY_30");
  EXPECT_TRUE(cities[0]->_tglSelect->isOn()) << "the first city is chosen";
  EXPECT_FALSE(cities[1]->_tglSelect->isOn());
  auto bosses = Cells<UISlot_FieldBossTimer>(list->_timerScroll.Get());
  ASSERT_EQ(bosses.size(), 2u);
  // At 11:00 UTC the 12:00 boss is an hour away.
  EXPECT_EQ(Text(bosses[0]->_txtBossName.Get()), "BOSS_3000");
  EXPECT_EQ(Text(bosses[0]->_txtBossType.Get()), "UI_MONSTER_GRADE_FIELDBOSS");
  EXPECT_EQ(Text(bosses[0]->_bossTimer.Get()), "MONSTER_SPAWN_HOUR");
  EXPECT_TRUE(bosses[0]->CountingDown());
  // A world boss has no grade text; one that spawns on the field is up.
  EXPECT_EQ(Text(bosses[1]->_txtBossType.Get()), "");
  EXPECT_EQ(Text(bosses[1]->_bossTimer.Get()), "MONSTER_SPAWN_APPEARANCE");
  // The game server reports boss 3000 up: its row says so.
  namespace C2S = VORN::NetPacket::C2S;
  C2S::sNetRecv_NtfyFieldBossSpawnT spawn;
  spawn.BossIdx = 3000;
  net().Push(uint16_t(C2S::eNetRecvPID::NtfyFieldBossSpawn), spawn);
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return dm->BossData().HasFieldBoss(3000); }));
  Tick();
  EXPECT_EQ(Text(bosses[0]->_bossTimer.Get()), "MONSTER_SPAWN_APPEARANCE");
  // Its countdown ends there rather than write over the appearance.
  Advance(1.0f);
  Tick();
  EXPECT_EQ(Text(bosses[0]->_bossTimer.Get()), "MONSTER_SPAWN_APPEARANCE");
  EXPECT_FALSE(bosses[0]->CountingDown());
  // The other city: its 09:30 boss spawns tomorrow, 22 h 30 min away.
  EchoStrings({"MONSTER_SPAWN_HOUR"}, 2);
  C2S::sNetRecv_NtfyFieldBossDeadT dead;
  dead.BossIdx = 3000;
  net().Push(uint16_t(C2S::eNetRecvPID::NtfyFieldBossDead), dead);
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return !dm->BossData().HasFieldBoss(3000); }));
  Tap(cities[1]->_tglSelect.Get());
  EXPECT_EQ(dm->BossData().CurSelectCity().Value(), 31);
  EXPECT_FALSE(cities[0]->_tglSelect->isOn());
  EXPECT_TRUE(cities[1]->_tglSelect->isOn());
  Tap(cities[1]->_tglSelect.Get());
  EXPECT_TRUE(cities[1]->_tglSelect->isOn()) << "tapping the lit city keeps it lit";
  EXPECT_EQ(dm->BossData().CurSelectCity().Value(), 31);
  bosses = Cells<UISlot_FieldBossTimer>(list->_timerScroll.Get());
  ASSERT_EQ(bosses.size(), 1u);
  EXPECT_EQ(bosses[0]->BossSpawnData()._spawnKey, 890);
  EXPECT_EQ(Text(bosses[0]->_bossTimer.Get()), "MONSTER_SPAWN_HOUR[22|30]");
  // Back to the first city; the boss tap shows map 20 with its spot chosen.
  Tap(cities[0]->_tglSelect.Get());
  bosses = Cells<UISlot_FieldBossTimer>(list->_timerScroll.Get());
  ASSERT_EQ(bosses.size(), 2u);
  Tap(bosses[0]->_btnSelect.Get());
  Tick(6);
  EXPECT_FALSE(Shown(list));
  EXPECT_EQ(panel->InsertMapIndex(), kPanelsHunt);
  EXPECT_EQ(panel->SetupScrollType(), eSetupScrollType::SECTOR_SCROLL);
  EXPECT_TRUE(AreaRow(panel, eSectorType::BOSS)->tgl->isOn());
  EXPECT_EQ(panel->AutoMoveTargetPos(), engine::Vector3(-50.0f, 0.0f, 60.0f));
  // Closing the map closes the list.
  Tap(panel->_btnFieldBoss.Get());
  ASSERT_TRUE(Shown(list));
  UIManager::CloseWindow<UIPanel_ZoneMap>(false);
  Tick(2);
  EXPECT_FALSE(Shown(list));
}

TEST_F(screens_zone_map_panels, TheLastMinuteCountsInSecondsAndASecondsTextAskingForANumberEndsTheCountdown) {
  EchoStrings({"MONSTER_SPAWN_MINUTE"}, 2);
  // 11:58:59 UTC: the 12:00 boss is 61 s away.
  clocks.SetUtc(runtime::DateTime::SpecifyKind(runtime::DateTime(2026, 3, 14, 11, 58, 59), runtime::DateTimeKind::Utc));
  UIPanel_ZoneMap* panel = OpenSectors(kPanelsField);
  Tap(panel->_btnFieldBoss.Get());
  Tick(2);
  auto bosses = Cells<UISlot_FieldBossTimer>(panel->_fieldBoss->_timerScroll.Get());
  ASSERT_EQ(bosses.size(), 2u);
  UISlot_FieldBossTimer* boss = bosses[0];
  EXPECT_EQ(Text(boss->_bossTimer.Get()), "MONSTER_SPAWN_MINUTE[1|1]");
  Advance(1.0f);
  Tick();
  EXPECT_EQ(Text(boss->_bossTimer.Get()), "MONSTER_SPAWN_MINUTE[1|0]");
  // The seconds text is used with no number; one that asks for a number
  // cannot be shown: the countdown ends there, logged.
  EchoStrings({"MONSTER_SPAWN_SECOND"}, 1);
  Advance(1.0f);
  Tick();
  EXPECT_FALSE(boss->CountingDown());
  EXPECT_EQ(Text(boss->_bossTimer.Get()), "MONSTER_SPAWN_MINUTE[1|0]");
}

TEST_F(screens_zone_map_panels, ACountdownThatRunsOutWithTheBossAwayCountsToItsNextSpawn) {
  EchoStrings({"MONSTER_SPAWN_HOUR"}, 2);
  // 11:59:58 UTC: the 12:00 boss is 2 s away.
  clocks.SetUtc(runtime::DateTime::SpecifyKind(runtime::DateTime(2026, 3, 14, 11, 59, 58), runtime::DateTimeKind::Utc));
  UIPanel_ZoneMap* panel = OpenSectors(kPanelsField);
  Tap(panel->_btnFieldBoss.Get());
  Tick(2);
  auto bosses = Cells<UISlot_FieldBossTimer>(panel->_fieldBoss->_timerScroll.Get());
  ASSERT_EQ(bosses.size(), 2u);
  UISlot_FieldBossTimer* boss = bosses[0];
  EXPECT_EQ(Text(boss->_bossTimer.Get()), "MONSTER_SPAWN_SECOND");
  // The game server reports no spawn: at 12:00:01 the countdown has run out
  // and the next one, to tomorrow's 12:00, takes over.
  clocks.SetUtc(runtime::DateTime::SpecifyKind(runtime::DateTime(2026, 3, 14, 12, 0, 1), runtime::DateTimeKind::Utc));
  for (int s = 0; s < 3; ++s) {
    Advance(1.0f);
    Tick();
  }
  EXPECT_TRUE(boss->CountingDown());
  EXPECT_EQ(Text(boss->_bossTimer.Get()), "MONSTER_SPAWN_HOUR[23|59]");
}

}  // namespace
