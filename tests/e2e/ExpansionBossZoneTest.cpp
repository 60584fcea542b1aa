// Mufasar's boss map opened by the world manager with a real Mufasar: the
// map's intro waits until the boss's script registers the pawn, and plays
// with it; in a map class derived from the boss map the script registers
// nothing, so the wait runs out and the start is forced at its limit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/content/SceneContent.h"
#include "engine/TextAsset.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/BaseAssetManager.h"
#include "framework/BaseWorldManager.h"
#include "framework/WorldControl.h"
#include "pawns/core/PawnServices.h"
#include "pawns/expansion/ExpansionClasses.h"
#include "pawns/kinds/PawnExpansion.h"
#include "pawns/kinds/PawnKinds.h"
#include "presentation/cutscene/BaseCutScene.h"
#include "presentation/cutscene/BossCutSceneScripts.h"
#include "runtime/DateTime.h"
#include "shell/AssetManager.h"
#include "shell/ConfigManager.h"
#include "shell/CutsceneManager.h"
#include "shell/CutsceneServices.h"
#include "shell/EventManager.h"
#include "shell/GameServices.h"
#include "shell/SystemSettingDocument.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "state/StateRegistration.h"
#include "state/cMonsterPawnData.h"
#include "state/models/cInstanceDungeonData.h"
#include "tables/TableManager.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "world/manager/WorldClasses.h"
#include "world/manager/WorldManager.h"
#include "world/manager/WorldSeams.h"
#include "world/worlds/BossZoneWorld.h"
#include "world/zone/ZonePawnOps.h"

namespace {

// A map class derived from Mufasar's boss map.
class WORLD_ZidozBoss_01_Annex : public VORN::WORLD_ZidozBoss_01 {
  // The second test expects CurZoneClassName to give this derived name, so the class states its
  // own name and base here instead of passing for its parent.
  VORN_ENGINE_TYPE(WORLD_ZidozBoss_01_Annex, VORN::WORLD_ZidozBoss_01)
};

// These two numbers must match the MAP_INDEX and MONSTER_INDEX that SetUp writes as JSON: 900
// finds the map record in OpenAndSetUp, and 600 ties Mufasar's data to his row.
constexpr int64_t kBossZoneMap = 900;
constexpr int64_t kMufasarIndex = 600;

// Each test gets a small client of managers, tables, scenes and class registries. Nearly all of
// that state is process-wide, so the fixture clears it on both sides of a test and keeps only two
// manager pointers and the pawns' world itself.
class expansion_real_zone : public ::testing::Test {
 public:
  void SetUp() override {
    // Clearing first means a test does not depend on what ran before it in the same process. It
    // has to precede the lines below, because Reset also removes the cutscene services and the
    // tables they set.
    Reset();
    VORN::CutsceneManager::SetServices(std::make_shared<VORN::CutsceneServices>());
    engine::GameObject* main = engine::GameObject::Create("GAME_MAIN");
    main->AddComponent<VORN::EventManager>();
    main->AddComponent<VORN::UpdateManager>();
    auto* assets = main->AddComponent<VORN::AssetManager>();
    assets->StartRoutine(assets->Initialize());
    wm = main->AddComponent<VORN::WorldManager>();
    wm->StartRoutine(wm->Initialize());
    wm->SetWaitLimitForTests(1.0f);
    dm = VORN::DataManager::inst();
    dm->Initialize(main);
    VORN::TableManager::CreateEnumDictionary();
    using TM = VORN::TableManager;
    // The rows form a chain: map 900 names the keys W_BOSS and M_BOSS, and the asset table turns
    // those into scene names. The derived world has no row of its own; its test passes its name
    // straight to OpenWorldAsync.
    Rows(TM::mapBasicTable(), R"([{"MAP_INDEX": 900, "AREA_TYPE": "INSTANCE_PVE", "WORLD_ASSETKEY": "W_BOSS",
                                    "MAP_ASSETKEY": "M_BOSS"}])");
    Rows(TM::assetTable(), R"([{"ASSETKEY": "W_BOSS", "ASSET_NAME": "WORLD_ZidozBoss_01"},
                                {"ASSETKEY": "M_BOSS", "ASSET_NAME": "MAP_ZidozBoss_Fixture"}])");
    Rows(TM::monsterBasicTable(), R"([{"MONSTER_INDEX": 600, "MONSTER_CODE": "Mufasar", "MONSTER_TYPE": "MONSTER"}])");
    VORN::RegisterWorldClasses();
    VORN::WorldClasses::Register<WORLD_ZidozBoss_01_Annex>();
    // Both worlds get the same scene, differing in the type name alone, so a difference between
    // the two tests comes from the class. The key for the first is "world/WORLD_ZidozBoss_01".
    for (const char* world : {"WORLD_ZidozBoss_01", "WORLD_ZidozBoss_01_Annex"}) {
      const std::string key = std::string("world/") + world;
      engine::AssetCatalogue::RegisterText(key, WorldScene(world));
      engine::SceneContent::Register(world, key);
    }
    engine::AssetCatalogue::RegisterText("map/MAP_ZidozBoss_Fixture",
                                         R"({"version": 1, "objects": [{"name": "MAP_ZidozBoss_Fixture"}]})");
    engine::SceneContent::Register("MAP_ZidozBoss_Fixture", "map/MAP_ZidozBoss_Fixture");
    engine::AssetCatalogue::SetContentFolder(VORN_CLIENT_CONTENT);
    // A timeline file that cannot be registered fails SetUp fatally, and gtest then skips the test
    // body but still runs TearDown.
    for (const VORN::BossCutSceneRow& row : VORN::BossCutSceneRows())
      ASSERT_TRUE(engine::AssetCatalogue::RegisterFile(VORN::CutSceneTimelineKey(row.className),
                                                       std::string("Cutscene/") + row.className + ".json"));
    VORN::RegisterCutSceneTemplates();
    VORN::RegisterExpansionClasses();
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    // The pawns see the current zone as the client's boot lets them.
    VORN::PawnServices services;
    // This points at a member of the fixture, so TearDown must reset the pawn services before the
    // fixture object is destroyed.
    services.world = &pawnWorld;
    VORN::PawnServices::Set(services);
    engine::Engine::RunFrames(1, kDt);
  }
  void TearDown() override { Reset(); }

  static void Reset() {
    VORN::PawnServices::Reset();
    VORN::DataManager::ResetForTests();
    VORN::UnregisterStateServices();
    engine::Engine::Reset();
    VORN::WorldManager::ForgetAutoMoveMapDataDicForTests();
    engine::Log::Reset();
    VORN::TableManager::ResetForTests();
    engine::PlayerPrefs::ResetForTests();
    VORN::SystemSettingDocument::ResetForTests();
    VORN::ConfigManager::SetAppServiceTypeSource(nullptr);
    VORN::GameServices::Reset();
    VORN::ZonePawnOps::Set(nullptr);
    VORN::CutsceneManager::SetServices(nullptr);
    Arvelin::BaseWorldManager::ClearCurWorld();
    Arvelin::WorldControl::ResetFlagsForTests();
    runtime::ResetUtcClock();
  }
  // Replaces a table's whole content with the given JSON by clearing it first. The fatal
  // assertions need a void function and leave only this helper, but gtest still skips the test
  // body when one fails during SetUp.
  template <class T>
  static void Rows(T* table, std::string_view json) {
    ASSERT_NE(table, nullptr);
    table->Clear();
    engine::TextAsset asset("rows", std::vector<uint8_t>(json.begin(), json.end()));
    ASSERT_TRUE(table->Parse(&asset)) << json;
  }
  // Puts the type name in twice, as the root object's name and as its component's type, so the
  // component created is the world class asked for. The children give it a camera, an environment
  // and a character root.
  static std::string WorldScene(const std::string& type) {
    return R"({"version": 1, "objects": [{"name": ")" + type + R"(", "components": [{"type": ")" + type +
           R"("}], "children": [
      {"name": "WORLD_CAMERA", "children": [
        {"name": "CAM_WorldMain", "components": [{"type": "Camera"}, {"type": "CMPawnCamera"}]}]},
      {"name": "WORLD_ENV"}, {"name": "WORLD_CHAR", "children": [{"name": "TM_TeamPCRoot"}]}]}]})";
  }
  // The boss map of `world` open and its instance set up as the server has
  // it before the fight (waiting).
  VORN::BossZoneWorld* OpenAndSetUp(const std::string& world) {
    VORN::cMapBasicTable::RecordPtr record;
    if (VORN::TableManager::mapBasicTable()->TryGetRecord(kBossZoneMap, record) && record) dm->UpdateMapInfos(*record);
    // The flag is shared because the routine may still be running when the loop below gives up and
    // this function returns. The lambda takes its values as parameters for a similar reason: a
    // coroutine keeps its parameters, while captures would go with the temporary lambda.
    auto done = std::make_shared<bool>(false);
    wm->StartRoutine([](engine::Routine r, std::shared_ptr<bool> d) -> engine::Routine {
      co_await std::move(r);
      *d = true;
    }(VORN::WorldManager::OpenWorldAsync(world, "MAP_ZidozBoss_Fixture"), done));
    // At a sixtieth of a second per frame, 600 frames allow ten simulated seconds for the opening.
    // Running out gives null, which the tests assert on.
    for (int i = 0; i < 600 && !*done; ++i) engine::Engine::RunFrames(1, kDt);
    auto* zone = dynamic_cast<VORN::BossZoneWorld*>(VORN::WorldManager::curZoneWorld());
    if (!*done || !zone) return nullptr;
    // The waiting state is written both to the zone and to the data manager's model, so the two
    // agree before the set-up routine starts. That routine is left running; the tests advance it
    // with Seconds.
    zone->SetInstanceState(VORN::eNetInstanceState::WAIT);
    dm->InstanceDungeonData().InstanceState = VORN::eNetInstanceState::WAIT;
    zone->StartRoutine(zone->SetupInstanceWorld(VORN::eInstanceIntroType::NONE));
    return zone;
  }
  // Mufasar coming into sight: a real monster carrying its boss script,
  // bound to its record.
  VORN::MonsterPawn* Mufasar(int32_t pawnId) {
    engine::GameObject* go = engine::GameObject::Create("MON_Mufasar");
    auto* pawn = go->AddComponent<VORN::MonsterPawn>();
    const VORN::ExpansionClass* c = VORN::FindExpansionClass("MonsterPawnExpansion_Mufasar_MainBoss");
    if (!c) return nullptr;
    // The script goes on the object before InitPawn binds the data, so the pawn already carries it
    // when it is initialised. The last line returns null if the pawn does not report the script.
    c->add(*go);
    auto data = VORN::cMonsterPawnData::New();
    data->SetPawnId(pawnId);
    data->SetTableIndex(kMufasarIndex);
    data->SetHpMax(1000);
    data->SetHp(1000);
    pawn->InitPawn(data, nullptr);
    return pawn->HasMonsterPawnExpansion() ? pawn : nullptr;
  }
  // Adding a half before the cast rounds to the nearest frame instead of cutting down: 0.2 seconds
  // gives 12 frames, and 14.5 gives 870.
  static void Seconds(float s) { engine::Engine::RunFrames(static_cast<int>(s * 60.0f + 0.5f), kDt); }

  static constexpr float kDt = 1.0f / 60.0f;
  VORN::DataManager* dm = nullptr;
  VORN::WorldManager* wm = nullptr;
  VORN::WorldPawnWorld pawnWorld;
};

TEST_F(expansion_real_zone, MufasarsBossMapHoldsItsIntroUntilTheBossRegisters) {
  VORN::BossZoneWorld* zone = OpenAndSetUp("WORLD_ZidozBoss_01");
  ASSERT_NE(zone, nullptr);
  // Five seconds is well inside the limit, which the other test places between 14.5 and 15.5, so a
  // missing intro here shows the wait holding.
  Seconds(5.0f);
  EXPECT_EQ(zone->IntroCutScene(), nullptr) << "no boss yet";
  EXPECT_GT(zone->ForceStartWaitSec(), 4.5f);
  VORN::MonsterPawn* mufasar = Mufasar(5001);
  ASSERT_NE(mufasar, nullptr);
  EXPECT_EQ(zone->BossMonsterPawn(), mufasar) << "the script registered its pawn with the exact class";
  // Registration happens while the pawn is made, without a frame being run; these 12 frames let
  // the zone's waiting routine notice it and start the intro.
  Seconds(0.2f);
  auto* intro = zone->IntroCutScene();
  ASSERT_NE(intro, nullptr);
  EXPECT_EQ(intro->_cutscenePawn.Get(), mufasar);
  EXPECT_EQ(zone->ForceStartCount(), 0) << "the boss came before the limit";
  // A second Mufasar does not take over.
  VORN::MonsterPawn* second = Mufasar(5002);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(zone->BossMonsterPawn(), mufasar);
}

TEST_F(expansion_real_zone, InAMapClassDerivedFromItMufasarRegistersNothingAndTheStartIsForced) {
  VORN::BossZoneWorld* zone = OpenAndSetUp("WORLD_ZidozBoss_01_Annex");
  ASSERT_NE(zone, nullptr);
  // Without this check, a zone of some other class would also have no boss and the test could pass
  // for the wrong reason.
  ASSERT_EQ(zone->CurZoneClassName(), "WORLD_ZidozBoss_01_Annex");
  VORN::MonsterPawn* mufasar = Mufasar(5001);
  ASSERT_NE(mufasar, nullptr);
  EXPECT_EQ(zone->BossMonsterPawn(), nullptr);
  // The two spans bracket the limit: no forced start after 14.5 seconds, and exactly one after
  // 15.5. Making the pawn runs no frames, so the count starts when OpenAndSetUp returns.
  Seconds(14.5f);
  EXPECT_EQ(zone->ForceStartCount(), 0);
  Seconds(1.0f);
  EXPECT_EQ(zone->ForceStartCount(), 1) << "forced at its limit";
  EXPECT_EQ(zone->IntroCutScene(), nullptr);
}

}  // namespace
