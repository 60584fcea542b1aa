// The field screen's control group: the select-mode cycle, the nearest NPC
// of a shortcut (on a worker, answered on the main thread), the town
// shortcuts a map's NPCs show, the attack icons as they answer, and the
// first show's final word over the auto-battle mark.
#include <gmock/gmock.h>

#include <thread>

#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UITestDriver.h"
#include "framework/UIButton.h"
#include "shell/ConfigManager.h"
#include "shell/Extensions.h"
#include "shell/MainThreadManager.h"
#include "state/cCharacterData.h"
#include "state/models/cPartyData.h"
#include "support/RunMainFixture.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cGadgetBasicTable.h"
#include "tables/gen/cGadgetMemorialTable.h"
#include "tables/gen/cNPCBasicTable.h"
#include "tables/gen/cNPCSpawnTable.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/hud/control/ControlGroupRules.h"
#include "ui/hud/control/UIEntry_ControlGroup.h"
#include "ui/hud/control/UIEntry_PawnList.h"
#include "pawns/kinds/NonPlayerPawn.h"
#include "world/manager/WorldHud.h"

namespace hudtest {
namespace {

using VORN::eTeamSelectMode;
namespace cg = VORN::controlgroup;

TEST(hud_control_rules, TheSelectModeCyclesThroughTheHoldingModesOnlyWhileTheyAreOpen) {
  const struct {
    bool open;
    std::vector<eTeamSelectMode> cycle;
  } cases[] = {
      {false, {eTeamSelectMode::SINGLE_SELECT, eTeamSelectMode::ALL_SELECT, eTeamSelectMode::SINGLE_SELECT}},
      {true,
       {eTeamSelectMode::SINGLE_SELECT, eTeamSelectMode::ALL_SELECT, eTeamSelectMode::SINGLE_SELECT_HOLDING,
        eTeamSelectMode::ALL_SELECT_HOLDING, eTeamSelectMode::SINGLE_SELECT}},
  };
  for (const auto& c : cases)
    for (size_t i = 0; i + 1 < c.cycle.size(); ++i)
      EXPECT_EQ(cg::NextSelectMode(c.cycle[i], c.open), c.cycle[i + 1]) << c.open << " " << i;
  // A holding mode left from an open gate falls back to the start.
  EXPECT_EQ(cg::NextSelectMode(eTeamSelectMode::ALL_SELECT_HOLDING, false), eTeamSelectMode::SINGLE_SELECT);
}

class hud_control : public hud_panel {
 protected:
  static constexpr int64_t kTown = 2001;
  static constexpr int64_t kField = 1001;

  void SeedTables() override {
    hud_panel::SeedTables();
    using TM = VORN::TableManager;
    // The holding modes: 28 (KEEP_HUNT) locked; recruit 1 open.
    SeedTable(TM::contentsOpenTable(),
              R"([{"CONTENTS_INDEX":0},{"CONTENTS_INDEX":18},{"CONTENTS_INDEX":1},
                  {"CONTENTS_INDEX":28,"VIEW_TYPE":"UPDATE"}])");
    SeedTable(TM::npcBasicTable(), R"([
      {"NPC_INDEX":501,"FUNCTION_TYPE_01":"CONSUME_SHOP"},
      {"NPC_INDEX":502,"FUNCTION_TYPE_01":"CONSUME_SHOP"},
      {"NPC_INDEX":503,"FUNCTION_TYPE_01":"NORMAL_PVP","FUNCTION_TYPE_02":"EQUIP_SHOP"},
      {"NPC_INDEX":504,"FUNCTION_TYPE_03":"SOUL_SHOP"}])");
    // 10 and 11 tie for the potion shop from the origin; 12 is nearer but on
    // another map; 13's NPC has no record.
    SeedTable(TM::npcSpawnTable(), R"([
      {"NPC_SPAWN_INDEX":10,"MAP_INDEX":2001,"NPC_INDEX":501,"POS_X":3,"POS_Y":9,"POS_Z":4},
      {"NPC_SPAWN_INDEX":11,"MAP_INDEX":2001,"NPC_INDEX":502,"POS_X":-4,"POS_Y":0,"POS_Z":3},
      {"NPC_SPAWN_INDEX":12,"MAP_INDEX":1001,"NPC_INDEX":501,"POS_X":1,"POS_Y":0,"POS_Z":0},
      {"NPC_SPAWN_INDEX":13,"MAP_INDEX":2001,"NPC_INDEX":999,"POS_X":0,"POS_Y":0,"POS_Z":0},
      {"NPC_SPAWN_INDEX":14,"MAP_INDEX":2001,"NPC_INDEX":503,"POS_X":50,"POS_Y":0,"POS_Z":0},
      {"NPC_SPAWN_INDEX":15,"MAP_INDEX":2001,"NPC_INDEX":504,"POS_X":60,"POS_Y":0,"POS_Z":0}])");
    SeedTable(TM::gadgetBasicTable(), R"([
      {"GADGET_INDEX":61,"GADGET_TYPE":"BOX"},{"GADGET_INDEX":62,"GADGET_TYPE":"RESURRECT"},
      {"GADGET_INDEX":64,"GADGET_TYPE":"BOX"}])");
    // The town has the first BOX gadget's well and a memorial; the field only
    // a well of the second BOX gadget, which the shortcut never takes.
    SeedTable(TM::gadgetMemorialTable(), R"([
      {"GADGET_MEMORIAL_INDEX":1,"MAP_INDEX":2001,"GADGET_INDEX":61,"POS_X":5,"POS_Y":0,"POS_Z":5},
      {"GADGET_MEMORIAL_INDEX":2,"MAP_INDEX":2001,"GADGET_INDEX":62,"POS_X":6,"POS_Y":0,"POS_Z":6},
      {"GADGET_MEMORIAL_INDEX":3,"MAP_INDEX":1001,"GADGET_INDEX":64,"POS_X":7,"POS_Y":0,"POS_Z":7}])");
    SeedTable(TM::characterBasicTable(), R"([{"CHARACTER_INDEX":1,"JOB_TYPE":"FIGHTER"}])");
    SeedTable(TM::assetTable(), R"([
      {"ASSETKEY":"UI_ICON_AUTOATTACK_MUSKETEER","ASSET_NAME":"SPR_Attack_Musketeer"},
      {"ASSETKEY":"UI_ICON_AUTOATTACK_FIGHTER","ASSET_NAME":"SPR_Attack_Fighter"},
      {"ASSETKEY":"UI_ICON_AUTOATTACK_WIZARD","ASSET_NAME":"SPR_Attack_Wizard"},
      {"ASSETKEY":"UI_ICON_AUTOATTACK_WARLOCK","ASSET_NAME":"SPR_Attack_Warlock"},
      {"ASSETKEY":"UI_ICON_AUTOATTACK_SCOUT","ASSET_NAME":"SPR_Attack_Scout"}])");
  }
  void RegisterTemplates() override {
    hud_panel::RegisterTemplates();
    // The scout's sprite is missing from the atlas.
    engine::SpriteAtlas::Register("UIAtlas_Common_HUD", {"SPR_Attack_Musketeer", "SPR_Attack_Fighter",
                                                         "SPR_Attack_Wizard", "SPR_Attack_Warlock", "SPR_Btn_Hud_Baron"});
  }
  void SetUp() override {
    hud_panel::SetUp();
    auto* threads = engine::GameObject::Create("MainThreadManager")->AddComponent<VORN::MainThreadManager>();
    threads->StartRoutine(threads->Initialize());
    Tick();
  }
  VORN::UIEntry_ControlGroup* Group() { return Panel() ? Panel()->_controlGroupUI.Get() : nullptr; }
  static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
  static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
  cg::NearestNpcQuery Query(VORN::eNpcFunctionType function, engine::Vector3 from, int64_t map) const {
    cg::NearestNpcQuery q;
    q.functionType = function;
    q.basePos = from;
    q.mapIndex = map;
    q.spawns = VORN::TableManager::npcSpawnTable()->Records();
    q.npcs = VORN::TableManager::npcBasicTable()->Records();
    return q;
  }
};

using VORN::eNpcFunctionType;

TEST_F(hud_control, TheNearestNpcOfAFunctionIsTheEarlierOfEqualDistancesOnTheCurrentMapOnly) {
  const struct {
    eNpcFunctionType function;
    engine::Vector3 from;
    int64_t map;
    int64_t spawn;  // 0: none
  } cases[] = {
      {eNpcFunctionType::CONSUME_SHOP, {0, 100, 0}, kTown, 10},   // 10 and 11 both 25 away: the earlier; height ignored
      {eNpcFunctionType::CONSUME_SHOP, {-4, 0, 3}, kTown, 11},    // standing on 11
      {eNpcFunctionType::CONSUME_SHOP, {0, 0, 0}, kField, 12},    // the field's own
      {eNpcFunctionType::EQUIP_SHOP, {0, 0, 0}, kTown, 14},       // found by its second function
      {eNpcFunctionType::SOUL_SHOP, {0, 0, 0}, kTown, 15},        // and by its third
      {eNpcFunctionType::POINT_SHOP, {0, 0, 0}, kTown, 0},
      {eNpcFunctionType::EQUIP_SHOP, {0, 0, 0}, kField, 0},
  };
  for (const auto& c : cases) {
    const auto found = cg::FindNearestNpcSpawn(Query(c.function, c.from, c.map));
    EXPECT_EQ(found ? found->NPC_SPAWN_INDEX : 0, c.spawn) << static_cast<int>(c.function) << " on " << c.map;
  }
  // No stores copied: nothing, not a crash.
  EXPECT_EQ(cg::FindNearestNpcSpawn(cg::NearestNpcQuery{}), nullptr);
}

TEST_F(hud_control, TheSearchAnswersOnTheMainThreadAndIsDroppedWhenTheMapChangedOrItsOwnerWent) {
  dm->curMapIndexEvent().SetValue(kTown);
  auto owner = std::make_shared<int>(0);
  const std::thread::id mainThread = std::this_thread::get_id();
  auto search = [&](std::shared_ptr<int> who) {
    auto answers = std::make_shared<std::vector<int64_t>>();
    cg::SearchNearestNpcAsync(Query(eNpcFunctionType::CONSUME_SHOP, {0, 0, 0}, kTown), std::weak_ptr<const void>(who),
                              [answers, mainThread](std::shared_ptr<const VORN::tbl::cNPCSpawnTable_Record> found) {
                                EXPECT_EQ(std::this_thread::get_id(), mainThread);
                                answers->push_back(found ? found->NPC_SPAWN_INDEX : 0);
                              });
    return answers;
  };
  auto waitFor = [](const std::function<bool()>& done) {
    for (int i = 0; i < 600 && !done(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Tick();
    }
  };
  const auto answered = search(owner);
  waitFor([&] { return !answered->empty(); });
  EXPECT_THAT(*answered, ::testing::ElementsAre(10));
  // The map changes while the worker searches: the town's answer is dropped.
  const auto moved = search(owner);
  dm->curMapIndexEvent().SetValue(kField);
  const auto gone = search(nullptr);
  Tick(30);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Tick(30);
  EXPECT_TRUE(moved->empty());
  EXPECT_TRUE(gone->empty());
  EXPECT_EQ(VORN::MainThreadManager::PendingActionCount(), 0u);
}

TEST_F(hud_control, TheSelectModeButtonStoresTheModeUnderTheFamilyAndShowsItsIcon) {
  EnterMap(kField, VORN::eNetAreaType::ZONE_FIELD);
  VORN::UIEntry_ControlGroup* group = Group();
  ASSERT_NE(group, nullptr);
  const eTeamSelectMode start = group->TeamSelectMode();
  ASSERT_TRUE(start == eTeamSelectMode::SINGLE_SELECT || start == eTeamSelectMode::ALL_SELECT);
  const eTeamSelectMode other =
      start == eTeamSelectMode::SINGLE_SELECT ? eTeamSelectMode::ALL_SELECT : eTeamSelectMode::SINGLE_SELECT;
  // KEEP_HUNT is locked: two presses come back.
  for (eTeamSelectMode expected : {other, start}) {
    group->_btnChangeSelectMode->onClick().Invoke();
    EXPECT_EQ(group->TeamSelectMode(), expected);
    EXPECT_EQ(VORN::ConfigManager::GetInt(VORN::eConfigCategoryType::USER, "1234_USER_SELECT_MODE", -1),
              static_cast<int32_t>(expected));
    EXPECT_EQ(group->_imgTeamSelectMode->sprite(), group->_sprTeamSelectMode[static_cast<size_t>(expected)].Get());
  }
}

TEST_F(hud_control, ATownShowsTheShortcutsOfItsNpcsFirstFunctionsAndItsWellAndMemorial) {
  EnterMap(kTown, VORN::eNetAreaType::ZONE_CITY);
  VORN::UIEntry_ControlGroup* group = Group();
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(Shown(group->_btnPotionShop.Get()));
  // The equip shop is only 503's second function, the soul shop 504's third.
  EXPECT_FALSE(Shown(group->_btnEquipShop.Get()));
  EXPECT_FALSE(Shown(group->_btnSoulShop.Get()));
  EXPECT_FALSE(Shown(group->_btnPvp.Get()));
  EXPECT_TRUE(Shown(group->_btnRestoration.Get()));
  EXPECT_TRUE(group->UseHealLifeWell());
  EXPECT_TRUE(Shown(group->_btnHealLifeWell.Get()));
  EXPECT_TRUE(Shown(group->_btnChangeTownFunction.Get()));
  // The town's group shows in place of the sub-menu's minimap until the
  // switch flips it: the switch lights the minimap's tab, so the tracker
  // gives way, and a second press gives the quest tab back.
  VORN::UIPanel_RunMain* panel = Panel();
  VORN::UIEntry_RunMainSubMenuMinimap* minimap = panel->UIMainMinimap();
  ASSERT_NE(minimap, nullptr);
  ASSERT_EQ(group->_entryMinimap.Get(), minimap);
  const auto subMenu = [&] {
    return std::vector<bool>{panel->_tglSubMenuQuest->isOn(), Shown(panel->_entryQuest.Get()),
                             panel->_tglSubMenuMinimap->isOn(), Shown(minimap)};
  };
  EXPECT_FALSE(group->IsMinimapFunction());
  EXPECT_TRUE(Shown(group->_groupTown));
  EXPECT_EQ(subMenu(), (std::vector<bool>{true, true, false, false}));
  EXPECT_FALSE(Shown(group->_imgChannel));
  engine::UITestDriver::Press(group->_btnChangeTownFunction->gameObject());
  EXPECT_TRUE(group->IsMinimapFunction());
  EXPECT_FALSE(Shown(group->_groupTown));
  EXPECT_EQ(subMenu(), (std::vector<bool>{false, false, true, true}));
  EXPECT_TRUE(Shown(group->_imgChannel));
  Advance(0.5f);  // past the least interval between two taps
  engine::UITestDriver::Press(group->_btnChangeTownFunction->gameObject());
  EXPECT_EQ(subMenu(), (std::vector<bool>{true, true, false, false}));
  EXPECT_TRUE(Shown(group->_groupTown));
  // A minimap the player lit by its tab gives way to the shortcuts on a new
  // entry and on the switch's town face alike; the tracker takes its tab.
  const auto townFace = [&](const char* when) {
    EXPECT_EQ(subMenu(), (std::vector<bool>{true, true, false, false})) << when;
    EXPECT_FALSE(panel->_tglSubMenuRadar->isOn()) << when;
    EXPECT_TRUE(Shown(group->_groupTown)) << when;
  };
  Advance(0.5f);
  engine::UITestDriver::Press(panel->_tglSubMenuMinimap->gameObject());
  EnterMap(kTown, VORN::eNetAreaType::ZONE_CITY);
  townFace("entered with the minimap tab lit");
  Advance(0.5f);
  engine::UITestDriver::Press(panel->_tglSubMenuMinimap->gameObject());
  Advance(0.5f);
  engine::UITestDriver::Press(group->_btnChangeTownFunction->gameObject());
  EXPECT_EQ(subMenu(), (std::vector<bool>{false, false, true, true}));
  EXPECT_FALSE(Shown(group->_groupTown));
  Advance(0.5f);
  engine::UITestDriver::Press(group->_btnChangeTownFunction->gameObject());
  townFace("switched back with the minimap tab lit");
  // Recruit is open, PvP (no record) is not: only PvP looks disabled.
  EXPECT_FALSE(group->_btnRecurt->IsDisabledState());
  EXPECT_TRUE(group->_btnPvp->IsDisabledState());
  // In the field: no switch, and the well of another BOX gadget is none of the shortcut's.
  EnterMap(kField, VORN::eNetAreaType::ZONE_FIELD);
  EXPECT_EQ(subMenu(), (std::vector<bool>{true, true, false, false})) << "outside towns the lit tab stands";
  EXPECT_FALSE(Shown(group->_btnChangeTownFunction.Get()));
  EXPECT_FALSE(group->UseHealLifeWell());
  group->_btnChangeTownFunction->onClick().Invoke();  // outside towns the switch does nothing
  EXPECT_TRUE(group->IsMinimapFunction());
}

TEST_F(hud_control, AMissingClassIconEndsTheLoadingWithTheOthersAndTheLeadersIconShows) {
  // The leader (slot 0, hero 100) is a fighter.
  dm->HaveCharacterDatas().Add(uint64_t{100}, VORN::cCharacterData::Make(100, 10, 1));
  EnterMap(kField, VORN::eNetAreaType::ZONE_FIELD);
  VORN::UIEntry_ControlGroup* group = Group();
  ASSERT_NE(group, nullptr);
  for (int i = 0; i < 30 && group->IsLoadingAttackIcons(); ++i) Tick();
  EXPECT_FALSE(group->IsLoadingAttackIcons());
  EXPECT_EQ(group->JobAttackIconCount(), 4u);
  ASSERT_NE(group->_imgAttack->sprite(), nullptr);
  EXPECT_EQ(group->_imgAttack->sprite()->name(), "SPR_Attack_Fighter");
  EXPECT_GE(CountErrors("UI_ICON_AUTOATTACK_SCOUT"), 1u);
  // Four icons are fewer than five: the next set-up asks again, and ends again.
  group->Setup(std::nullopt);
  for (int i = 0; i < 30 && group->IsLoadingAttackIcons(); ++i) Tick();
  EXPECT_FALSE(group->IsLoadingAttackIcons());
}

TEST_F(hud_control, AutoBattleOnBeforeTheFirstShowLeavesItsMarkHiddenUntilTheNextChange) {
  dm->UserAutoHunting().SetValue(true);
  EnterMap(kField, VORN::eNetAreaType::ZONE_FIELD);
  VORN::UIEntry_ControlGroup* group = Group();
  ASSERT_NE(group, nullptr);
  EXPECT_FALSE(Shown(group->_autoBattle));
  EXPECT_FALSE(group->_btnAttack->IsInteractable());
  dm->UserAutoHunting().SetValue(false);
  dm->UserAutoHunting().SetValue(true);
  EXPECT_TRUE(Shown(group->_autoBattle));
  // Without a leader on a map the auto button changes nothing.
  group->_btnAuto->onClick().Invoke();
  EXPECT_TRUE(dm->UserAutoHunting().Value());
  // The party's hunt kinds show one mark each.
  group->SetCurAutoHuntType(VORN::eNetPartyHuntType::LEADER_TARGET);
  EXPECT_FALSE(Shown(group->_autoBattle));
  EXPECT_TRUE(Shown(group->_partyLeaderTargetHunt));
  EXPECT_FALSE(Shown(group->_partyLeaderAreaHunt));
}

TEST_F(hud_control, TheWorldsInteractionListShowsTheGroupsPawnListAndAnEmptyOneHidesIt) {
  EnterMap(kField, VORN::eNetAreaType::ZONE_FIELD);
  VORN::UIEntry_ControlGroup* group = Group();
  ASSERT_TRUE(group && group->_pawnList && !group->_pawnList->_pawnListOptions.empty());
  auto* npc = engine::GameObject::Create("Npc")->AddComponent<VORN::NonPlayerPawn>();
  npc->ApplyTableIndex(501);
  // The boot's answer: the world manager's list reaches the field screen.
  VORN::WorldHud().SetInteractionList({engine::Ref<VORN::BasePawn>(npc)});
  EXPECT_TRUE(Shown(group->_pawnList.Get()));
  EXPECT_TRUE(Shown(group->_pawnList->_pawnListOptions[0].Get()));
  EXPECT_EQ(group->_pawnList->_pawnListOptions[0]->Pawn(), npc);
  VORN::WorldHud().SetInteractionList({});
  EXPECT_FALSE(Shown(group->_pawnList.Get()));
}

}  // namespace
}  // namespace hudtest
