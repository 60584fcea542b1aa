// The game asset manager: sprites and controllers found through the tables,
// the fallbacks, the created objects and the scenes with their root.
#include <functional>
#include <optional>

#include "AssetTestSupport.h"
#include "engine/SceneManager.h"
#include "tests/shell/fakes/FakeAssetServices.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterResourceTable.h"
#include "tables/gen/cCostumeBasicTable.h"
#include "tables/gen/cMonsterResourceTable.h"
#include "tables/gen/cNPCBasicTable.h"
#include "tables/gen/cPetResourceTable.h"
#include "tables/gen/cStanceBasicTable.h"

namespace shelltest {
namespace {

using VORN::AssetManager;
using VORN::TableManager;
using AM = VORN::AssetManager;

// What a load handed over: nothing yet, none, or a sprite or controller by name.
struct Outcome {
  // Kept apart from name, since a callback that got null and a callback that never ran both leave
  // name empty.
  int calls = 0;
  std::optional<std::string> name;
  // Builds the callback handed to a loader. It captures this, so the Outcome must stay in place
  // until the last possible call, including a fallback that arrives after the loader's own routine
  // has ended.
  template <class T>
  std::function<void(T*)> Take() {
    return [this](T* got) {
      ++calls;
      name = got ? std::optional<std::string>(got->name()) : std::nullopt;
    };
  }
  // Folds the result into one string for the tables below: "(no call)" if the callback never ran,
  // "(none)" if it ran with null, else the name of the last object handed over.
  std::string Text() const { return calls == 0 ? "(no call)" : name ? *name : "(none)"; }
};

// Fills the tables, atlases, single sprites and controllers that the tests look up. Some rows
// deliberately point at things that do not exist, so that each step of a lookup can fail on its
// own.
class GameAssets : public AssetTest {
 protected:
  void SetUp() override {
    AssetTest::SetUp();
    // The two ABSENT rows name sprites that no atlas or single below provides: the key resolves
    // and the load then finds nothing. Keys such as K_X and K_NOT_IN_ASSETS have no row here and
    // fail one step earlier.
    Rows(TableManager::assetTable(), R"([
      {"ASSETKEY":"K_FACE","ASSET_NAME":"SPR_Icon_PC_Knight_01"},
      {"ASSETKEY":"K_FACE_ABSENT","ASSET_NAME":"SPR_Icon_PC_Absent_01"},
      {"ASSETKEY":"K_IMG","ASSET_NAME":"IMG_Portrait_Knight"},
      {"ASSETKEY":"K_IMG_ABSENT","ASSET_NAME":"IMG_Portrait_Absent"},
      {"ASSETKEY":"K_MESH_KNIGHT","ASSET_NAME":"PC_Knight_01"},
      {"ASSETKEY":"K_PET_ICON","ASSET_NAME":"SPR_Icon_Pet_Cat"},
      {"ASSETKEY":"K_PET_IMG","ASSET_NAME":"IMG_Pet_Cat"},
      {"ASSETKEY":"K_MON_ICON","ASSET_NAME":"SPR_Icon_Mon_Slime"},
      {"ASSETKEY":"K_MON_PORTRAIT","ASSET_NAME":"SPR_Portrait_Slime"},
      {"ASSETKEY":"K_MON_BG","ASSET_NAME":"SPR_BG_Slime"},
      {"ASSETKEY":"K_EXP_BG","ASSET_NAME":"SPR_Exp_BG"},
      {"ASSETKEY":"K_ICON","ASSET_NAME":"SPR_Icon_Custom"}])");
    // Hero 100 resolves fully, 101 has asset rows whose sprites are missing, and 102 has keys that
    // the asset table lacks. Index 999, used by the tests, has no row at all.
    Rows(TableManager::characterResourceTable(), R"([
      {"CHARACTER_INDEX":100,"ICON_ASSETKEY":"K_FACE","IMAGE_ASSETKEY":"K_IMG"},
      {"CHARACTER_INDEX":101,"ICON_ASSETKEY":"K_FACE_ABSENT","IMAGE_ASSETKEY":"K_IMG_ABSENT"},
      {"CHARACTER_INDEX":102,"ICON_ASSETKEY":"K_NOT_IN_ASSETS","IMAGE_ASSETKEY":"K_NOT_IN_ASSETS"}])");
    // Hero 200's default costume, 2000, is left out of the costume table below, and hero 300, to
    // whom costume 3001 belongs, is left out here. Both breaks are used by the controller cases.
    Rows(TableManager::characterBasicTable(), R"([
      {"CHARACTER_INDEX":100,"JOB_TYPE":"FIGHTER","CLO_COSTUME_INDEX":1000},
      {"CHARACTER_INDEX":200,"JOB_TYPE":"SCOUT","CLO_COSTUME_INDEX":2000}])");
    // K_OTHER has no asset row. The controller names expected for costumes 1001 and 1002 still
    // begin with PC_Knight, which comes from the mesh key of the hero's default costume 1000.
    Rows(TableManager::costumeBasicTable(), R"([
      {"COSTUME_INDEX":1000,"CHARACTER_INDEX":100,"COSTUME_CODE_01":"Base","MESH_ASSETKEY_01":"K_MESH_KNIGHT"},
      {"COSTUME_INDEX":1001,"CHARACTER_INDEX":100,"COSTUME_CODE_01":"Red","MESH_ASSETKEY_01":"K_OTHER"},
      {"COSTUME_INDEX":1002,"CHARACTER_INDEX":100,"COSTUME_CODE_01":"Blue","MESH_ASSETKEY_01":"K_OTHER"},
      {"COSTUME_INDEX":2001,"CHARACTER_INDEX":200,"COSTUME_CODE_01":"Green"},
      {"COSTUME_INDEX":3001,"CHARACTER_INDEX":300,"COSTUME_CODE_01":"Lost"}])");
    // The code becomes part of two names: the icon SPR_Icon_Stance_Sword and the controllers with
    // _L1_Sword_.
    Rows(TableManager::stanceBasicTable(), R"([{"STANCE_INDEX":7,"STANCE_CODE":"Sword"}])");
    // 500 is an NPC and not a hero, 100 a hero and not an NPC, so the job icon cases can tell
    // which table the loader's flag picks.
    Rows(TableManager::npcBasicTable(), R"([{"NPC_INDEX":500,"JOB_TYPE":"WIZARD"}])");
    Rows(TableManager::petResourceTable(), R"([{"PET_INDEX":30,"ICON_ASSETKEY":"K_PET_ICON","IMAGE_ASSETKEY":"K_PET_IMG"}])");
    Rows(TableManager::monsterResourceTable(), R"([
      {"MONSTER_INDEX":40,"ICON_ASSETKEY":"K_MON_ICON","PORTRAIT_ASSETKEY":"K_MON_PORTRAIT","BACKGROUND_ASSETKEY":"K_MON_BG"}])");

    // Each sprite is placed in one atlas, so a loader that asked a different atlas for it would
    // not find it and its case would fail.
    Atlas("UIAtlas_Icon_Character", {"SPR_Icon_PC_Knight_01"});
    Atlas("UIAtlas_Icon_Stance", {"SPR_Icon_Stance_Sword"});
    Atlas("UIAtlas_Icon_Job", {"SPR_Icon_Job_Fighter", "SPR_Icon_Job_Wizard", "SPR_Icon_Job_None"});
    // Three of the grade frames suffice: tier NONE ends in 00, NOVICE in 01 and GRANDMASTER in 08.
    Atlas("UIAtlas_Icon_Item", {"SPR_Frame_GradeBG_00", "SPR_Frame_GradeBG_01", "SPR_Frame_GradeBG_08"});
    Atlas("UIAtlas_Content_DraftCity", {"City_A"});
    Atlas("UIAtlas_Content_QuestMark", {"Mark_Q"});
    Atlas("UIAtlas_Icon_Pet", {"SPR_Icon_Pet_Cat"});
    Atlas("UIAtlas_Icon_Monster", {"SPR_Icon_Mon_Slime", "SPR_Portrait_Slime"});
    Atlas("UIAtlas_Common_Frame", {"SPR_BG_Slime"});
    Atlas("UIAtlas_Content_Expedition", {"SPR_Exp_BG"});
    Atlas("UIAtlas_Custom", {"SPR_Icon_Custom"});
    // The first two are the pictures shown when a lookup fails: IMG_Temp_LoadFail for job, pet and
    // monster icons, IMG_Portrait_PC_Unknown_01 for hero portraits and faces.
    for (const char* s : {"IMG_Temp_LoadFail", "IMG_Portrait_PC_Unknown_01", "IMG_Portrait_Knight", "IMG_Pet_Cat"}) {
      Single(s);
    }
    // Red has a controller for the sword but none without a weapon, Blue has none, and the lobby
    // has the default costume's alone. The gaps make the loader fall back to the "_01" form.
    for (const char* c : {"PC_Knight_01_L1_NoWeapon_OverrideController", "PC_Knight_01_L1_Sword_OverrideController",
                          "PC_Knight_Red_L1_Sword_OverrideController",
                          "PC_Knight_01_L1_CommonLobby_OverrideController"}) {
      engine::AnimatorOverrideController::Register(c);
    }
    // Comes after all the registrations above. The tests that add templates or scenes later call
    // it again before they load them.
    Relist();
  }
};

// Runs the same tables at several latencies, so the results may not depend on how long a load
// takes.
class GameAssetsAtLatency : public GameAssets, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    // Set before the base SetUp, so that whatever it prepares already works with this latency.
    latency = GetParam();
    GameAssets::SetUp();
  }
};

TEST_P(GameAssetsAtLatency, SpritesFoundThroughTheTablesAndTheirFallbacks) {
  using Load = std::function<engine::Routine(AM::SpriteCallback)>;
  struct Case {
    const char* what;
    Load load;
    const char* expected;
  };
  // The failures differ by loader and callers rely on that. A missing monster gives
  // IMG_Temp_LoadFail for the icon but no call at all for the portrait and the background; a
  // missing pet gives a null portrait but the fail picture as icon. int64_t{7} and nullptr select
  // the LoadStanceIcon overloads that take an index and a record.
  const Case cases[] = {
      {"asset icon", [](auto cb) { return AM::LoadAssetIcon("UIAtlas_Custom", "K_ICON", cb); }, "SPR_Icon_Custom"},
      {"asset icon, key not in the asset table", [](auto cb) { return AM::LoadAssetIcon("UIAtlas_Custom", "K_X", cb); },
       "(none)"},
      {"face icon", [](auto cb) { return AM::LoadPCFaceIcon(100, cb); }, "SPR_Icon_PC_Knight_01"},
      {"face icon, no hero", [](auto cb) { return AM::LoadPCFaceIcon(999, cb); }, "(none)"},
      {"portrait", [](auto cb) { return AM::LoadPCPortrait(100, cb); }, "IMG_Portrait_Knight"},
      {"stance icon", [](auto cb) { return AM::LoadStanceIcon(int64_t{7}, cb); }, "SPR_Icon_Stance_Sword"},
      {"stance icon, no stance", [](auto cb) { return AM::LoadStanceIcon(int64_t{8}, cb); }, "(none)"},
      {"stance icon, no record given", [](auto cb) { return AM::LoadStanceIcon(nullptr, cb); }, "(none)"},
      {"job icon", [](auto cb) { return AM::LoadJobIcon(VORN::eJobType::FIGHTER, cb); }, "SPR_Icon_Job_Fighter"},
      {"job icon NONE", [](auto cb) { return AM::LoadJobIcon(VORN::eJobType::NONE, cb); }, "SPR_Icon_Job_None"},
      {"job icon of a hero", [](auto cb) { return AM::LoadJobIcon(100, cb, false); }, "SPR_Icon_Job_Fighter"},
      {"job icon of an NPC", [](auto cb) { return AM::LoadJobIcon(500, cb, true); }, "SPR_Icon_Job_Wizard"},
      {"job icon, no hero", [](auto cb) { return AM::LoadJobIcon(500, cb, false); }, "IMG_Temp_LoadFail"},
      {"job icon, no NPC", [](auto cb) { return AM::LoadJobIcon(100, cb, true); }, "IMG_Temp_LoadFail"},
      {"tier NONE", [](auto cb) { return AM::LoadTierBg(VORN::eNetCharTierType::NONE, cb); }, "SPR_Frame_GradeBG_00"},
      {"tier NOVICE", [](auto cb) { return AM::LoadTierBg(VORN::eNetCharTierType::NOVICE, cb); },
       "SPR_Frame_GradeBG_01"},
      {"tier GRANDMASTER", [](auto cb) { return AM::LoadTierBg(VORN::eNetCharTierType::GRANDMASTER, cb); },
       "SPR_Frame_GradeBG_08"},
      {"city image", [](auto cb) { return AM::LoadCityImage("City_A", cb); }, "City_A"},
      {"quest mark", [](auto cb) { return AM::LoadSprite_PawnQuestMark("Mark_Q", cb); }, "Mark_Q"},
      {"pet portrait", [](auto cb) { return AM::LoadPetPortrait(30, cb); }, "IMG_Pet_Cat"},
      {"pet portrait, no pet", [](auto cb) { return AM::LoadPetPortrait(31, cb); }, "(none)"},
      {"pet icon", [](auto cb) { return AM::LoadPetIcon(30, cb); }, "SPR_Icon_Pet_Cat"},
      {"pet icon, no pet", [](auto cb) { return AM::LoadPetIcon(31, cb); }, "IMG_Temp_LoadFail"},
      {"monster icon", [](auto cb) { return AM::LoadMonsterIcon(40, cb); }, "SPR_Icon_Mon_Slime"},
      {"monster icon, no monster", [](auto cb) { return AM::LoadMonsterIcon(41, cb); }, "IMG_Temp_LoadFail"},
      {"monster portrait", [](auto cb) { return AM::LoadMonsterPortrait(40, cb); }, "SPR_Portrait_Slime"},
      {"monster portrait, no monster", [](auto cb) { return AM::LoadMonsterPortrait(41, cb); }, "(no call)"},
      {"monster background", [](auto cb) { return AM::LoadMonsterBackGroundIcon(40, cb); }, "SPR_BG_Slime"},
      {"monster background, no monster", [](auto cb) { return AM::LoadMonsterBackGroundIcon(41, cb); }, "(no call)"},
      {"expedition background", [](auto cb) { return AM::LoadExpeditionBackGround("K_EXP_BG", cb); }, "SPR_Exp_BG"},
      {"expedition background, no key", [](auto cb) { return AM::LoadExpeditionBackGround("K_X", cb); },
       "(no call)"},
  };
  for (const Case& c : cases) {
    Outcome got;
    // Drives the routine to its end while got is still in scope, since the callback points into
    // it. A negative return fails the check below.
    const int frames = Drive(c.load(got.Take<engine::Sprite>()));
    EXPECT_GE(frames, 0) << c.what;
    // At most one call, not exactly one, because some failing loads never call back. The expected
    // text then tells "(no call)" from "(none)".
    EXPECT_LE(got.calls, 1) << c.what;
    EXPECT_EQ(got.Text(), c.expected) << c.what;
  }
}

TEST_P(GameAssetsAtLatency, ControllerNamesFollowCostumeAndStance) {
  struct Case {
    const char* what;
    int64_t costume;
    int64_t stance;
    bool lobby;
    const char* expected;
  };
  // Costume 1001 has the code Red: with stance 7, PC_Knight_Red_L1_Sword_OverrideController is
  // registered and is used. With stance 0 the Red form without a weapon is missing, so
  // PC_Knight_01_L1_NoWeapon_OverrideController is delivered. In the lobby all three costumes get
  // the default one. A missing costume, stance, hero or default costume ends without a call, where
  // many sprite loaders would report null.
  const Case cases[] = {
      {"default costume, no weapon", 1000, 0, false, "PC_Knight_01_L1_NoWeapon_OverrideController"},
      {"default costume, stance", 1000, 7, false, "PC_Knight_01_L1_Sword_OverrideController"},
      {"costume with its own controller", 1001, 7, false, "PC_Knight_Red_L1_Sword_OverrideController"},
      // Not listed: the default form, "_01" kept.
      {"costume without its own controller", 1001, 0, false, "PC_Knight_01_L1_NoWeapon_OverrideController"},
      {"other costume without one", 1002, 7, false, "PC_Knight_01_L1_Sword_OverrideController"},
      {"lobby, default costume", 1000, 0, true, "PC_Knight_01_L1_CommonLobby_OverrideController"},
      {"lobby, other costume", 1001, 0, true, "PC_Knight_01_L1_CommonLobby_OverrideController"},
      {"lobby, third costume", 1002, 0, true, "PC_Knight_01_L1_CommonLobby_OverrideController"},
      {"costume 0", 0, 7, false, "(no call)"},
      {"lobby, costume 0", 0, 0, true, "(no call)"},
      {"no such costume", 1009, 0, false, "(no call)"},
      {"no such stance", 1000, 8, false, "(no call)"},
      {"hero without its default costume", 2001, 0, false, "(no call)"},
      {"costume of no hero", 3001, 0, true, "(no call)"},
  };
  for (const Case& c : cases) {
    Outcome got;
    auto cb = got.Take<engine::RuntimeAnimatorController>();
    // Lobby cases pass no stance on; their stance column is just a filler.
    const int frames = Drive(c.lobby ? AM::LoadLobbyAnimatorController(c.costume, cb)
                                     : AM::LoadAnimatorController(c.costume, c.stance, cb));
    EXPECT_GE(frames, 0) << c.what;
    EXPECT_EQ(got.Text(), c.expected) << c.what;
  }
}

// Applies to both TEST_P tables above, which therefore run three times each. The TEST_F tests
// below use the plain fixture and run once.
INSTANTIATE_TEST_SUITE_P(Latency, GameAssetsAtLatency, ::testing::Values(1, 2, 3));

TEST_F(GameAssets, PortraitFallbackArrivesAfterTheCallersRoutineAndHoldsOneUse) {
  auto services = std::make_shared<FakeAssetServices>();
  // Gives the fallback a component to run on. The started counter checked below shows that each
  // failing load began one routine through these services.
  services->windowManager = engine::GameObject::Create("UIManager")->AddComponent<Runner>();
  AssetManager::SetServices(services);
  struct Case {
    const char* what;
    std::function<engine::Routine(AM::SpriteCallback)> load;
  };
  // Four failures at different steps: no hero row, no asset row for the key, a single sprite that
  // is not there, and a sprite its atlas lacks. All end at the same unknown portrait.
  const Case cases[] = {
      {"no hero", [](auto cb) { return AM::LoadPCPortrait(999, cb); }},
      {"image key not in the asset table", [](auto cb) { return AM::LoadPCPortrait(102, cb); }},
      {"portrait that loads none", [](auto cb) { return AM::LoadPCPortrait(101, cb); }},
      {"face icon the atlas lacks", [](auto cb) { return AM::LoadPCFaceIcon(101, cb); }},
  };
  int started = 0;
  for (const Case& c : cases) {
    Outcome got;
    // Started on the runner and not through Drive, so the moment the caller's own routine ends can
    // be checked apart from the arrival of the fallback.
    engine::RoutineHandle own = runner->StartRoutine(c.load(got.Take<engine::Sprite>()));
    // Bounded, so that a routine that never ends fails the assertion after 20 ticks instead of
    // hanging the test.
    for (int i = 0; i < 20 && own.IsRunning(); ++i) Tick();
    ASSERT_FALSE(own.IsRunning()) << c.what;
    EXPECT_EQ(got.calls, 0) << c.what << ": the caller's routine does not wait for the fallback";
    // The macro evaluates its arguments once, so started rises by one per case, in step with the
    // services' counter.
    EXPECT_EQ(services->started, ++started) << c.what;
    // got must still be alive here: the fallback routine calls back into it during these ticks,
    // after the caller's routine has finished.
    Tick(3);
    EXPECT_EQ(got.Text(), "IMG_Portrait_PC_Unknown_01") << c.what;
  }
  // Four fallbacks have been delivered by now, yet the shared picture is held once: repeats must
  // not pile up further handles.
  EXPECT_EQ(Arvelin::BaseAssetManager::HandleCount("IMG_Portrait_PC_Unknown_01"), 1);
}

TEST_F(GameAssets, WithoutAWindowManagerTheFallbackRunsOnTheAssetManager) {
  Outcome got;
  // No services are set in this test. 0 means the caller's routine ended without taking a frame;
  // the picture follows in the ticks after it.
  EXPECT_EQ(Drive(AM::LoadPCPortrait(999, got.Take<engine::Sprite>())), 0);
  Tick(3);
  EXPECT_EQ(got.Text(), "IMG_Portrait_PC_Unknown_01");
}

// Stands in for the real photo zone. CreatePhotoZone is a template over the component type, so a
// type that has SetStandingInitValue will do, and this one counts the calls.
class TestPhotoZone : public engine::Behaviour {
  VORN_ENGINE_TYPE(TestPhotoZone, engine::Behaviour)

 public:
  int standingInits = 0;
  void SetStandingInitValue() { ++standingInits; }
};

TEST_F(GameAssets, PhotoZoneIsMadeOnceAndRegistered) {
  auto services = std::make_shared<FakeAssetServices>();
  AssetManager::SetServices(services);
  // The template is not registered yet, so the first attempt must answer with null and must not
  // register anything as the photo zone.
  Outcome missing;
  Drive(AM::CreatePhotoZone<TestPhotoZone>(missing.Take<TestPhotoZone>()));
  EXPECT_EQ(missing.Text(), "(none)");
  EXPECT_EQ(services->photoZoneSets, 0);

  engine::AssetCatalogue::RegisterTemplate("PhotoZone", [](engine::GameObject& root) {
    root.AddComponent<TestPhotoZone>();
  });
  Relist();
  TestPhotoZone* first = nullptr;
  TestPhotoZone* second = nullptr;
  // More than 0 frames, as the zone is really loaded this time. It is initialised once and handed
  // to the services, which is where the second request finds it.
  EXPECT_GT(Drive(AM::CreatePhotoZone<TestPhotoZone>([&](TestPhotoZone* z) { first = z; })), 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->standingInits, 1);
  EXPECT_EQ(services->photoZone, first);
  EXPECT_EQ(Drive(AM::CreatePhotoZone<TestPhotoZone>([&](TestPhotoZone* z) { second = z; })), 0)
      << "answered at once, without a load";
  EXPECT_EQ(second, first);
  // Compares the number of live objects as well: returning the first zone while leaving a second
  // copy behind would pass the pointer check alone.
  EXPECT_EQ(engine::Object::FindObjectsOfType<TestPhotoZone>().size(), 1u);
}

TEST_F(GameAssets, CreatedObjectsAndTheirComponents) {
  engine::AssetCatalogue::RegisterTemplate("FX_Hit", [](engine::GameObject& root) { root.AddComponent<TestFxEntry>(); });
  engine::AssetCatalogue::RegisterTemplate("FX_Bare", [](engine::GameObject&) {});
  engine::AssetCatalogue::RegisterTemplate("Fx/Deep/MESH_Tree", [](engine::GameObject& root) {
    root.AddComponent<TestLODList>();
  });
  Relist();
  engine::Transform* parent = engine::GameObject::Create("Parent")->transform();
  // Away from the origin, so the position checks can tell world coordinates at the parent from a
  // plain zero.
  parent->SetPosition({5, 0, 0});

  TestFxEntry* fx = nullptr;
  Drive(AM::CreateFxEntry<TestFxEntry>("FX_Hit", [&](TestFxEntry* e) { fx = e; }, parent));
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->transform()->parent(), parent);
  // The position is in world space: an offset from the parent would have given -995 for x. Effects
  // start far away, while the moving icon made further down from the same template starts at its
  // parent's (5, 0, 0).
  EXPECT_EQ(fx->transform()->position(), engine::Vector3(-1000, -1000, -1000)) << "made out of sight";

  // Two separate failures with the same answer: FX_Bare loads but its root lacks the asked
  // component, and FX_None was never registered. Both callbacks run with null.
  Outcome bare, unlisted;
  Drive(AM::CreateFxEntry<TestFxEntry>("FX_Bare", bare.Take<TestFxEntry>(), parent));
  Drive(AM::CreateWorldIcon<TestFxEntry>("FX_None", unlisted.Take<TestFxEntry>(), parent));
  EXPECT_EQ(bare.Text(), "(none)");
  EXPECT_EQ(unlisted.Text(), "(none)");

  TestFxEntry* icon = nullptr;
  Drive(AM::CreateMovingIcon<TestFxEntry>("FX_Hit", [&](TestFxEntry* e) { icon = e; }, parent));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->transform()->position(), engine::Vector3(5, 0, 0)) << "in sight, at its parent";

  Outcome noMesh;
  // MESH_Tree is just the last part of the registered key. It is not matched, and the refusal
  // takes no frame.
  EXPECT_EQ(Drive(AM::CreateMeshAsync<TestLODList>("MESH_Tree", noMesh.Take<TestLODList>(), parent)), 0);
  EXPECT_EQ(noMesh.Text(), "(none)") << "the key must be listed as it is";
  TestLODList* mesh = nullptr;
  Drive(AM::CreateMeshAsync<TestLODList>("Fx/Deep/MESH_Tree", [&](TestLODList* m) { mesh = m; }, parent));
  ASSERT_NE(mesh, nullptr);
  // The object carries the whole key as its name, folders included.
  EXPECT_EQ(mesh->gameObject()->name(), "Fx/Deep/MESH_Tree");
}

// A concrete WorldControl to put on a scene's root. The loader hands it over through the base
// type, as the callback below takes a WorldControl pointer.
class WORLD_Test : public Arvelin::WorldControl {
  VORN_ENGINE_TYPE(WORLD_Test, Arvelin::WorldControl)
};

TEST_F(GameAssets, ScenesAreHandedOverWithTheirRootOrUnloaded) {
  engine::SceneManager::RegisterScene("World_A", [](engine::Scene) {
    engine::GameObject::Create("Root")->AddComponent<WORLD_Test>();
  });
  // Has a root object but no control component on it, which is what the loader counts as a scene
  // without its root.
  engine::SceneManager::RegisterScene("World_Bare", [](engine::Scene) { engine::GameObject::Create("Root"); });
  engine::SceneManager::RegisterScene("Cut_A", [](engine::Scene) {
    engine::GameObject::Create("Root")->AddComponent<Arvelin::CutsceneControl>();
  });
  Relist();

  Arvelin::WorldControl* world = nullptr;
  Drive(AM::LoadAsync_WorldScene("World_A", false, false, [&](Arvelin::WorldControl* w) { world = w; }));
  ASSERT_NE(world, nullptr);
  // The control carries the instance of the scene it came from, which is what a caller later
  // passes to the unload, as the cutscene below does.
  EXPECT_TRUE(world->sceneInstance().IsValid());
  EXPECT_EQ(world->sceneInstance().Scene.name(), "World_A");

  Arvelin::CutsceneControl* cut = nullptr;
  Drive(AM::LoadAsync_CutsceneScene("Cut_A", false, false, [&](Arvelin::CutsceneControl* c) { cut = c; }));
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->sceneInstance().Scene.name(), "Cut_A");
  Drive(AM::UnloadAsync_CutsceneScene(cut->sceneInstance()));
  EXPECT_FALSE(engine::SceneManager::GetSceneByName("Cut_A").IsValid());

  int calls = 0;
  // Takes any pointer type, so one counter serves the world and the place loaders, whose callbacks
  // receive different control types.
  auto count = [&calls](auto*) { ++calls; };
  // The routine must still end normally. The callback is not run, and the scene, though it was
  // loaded, is no longer valid afterwards.
  EXPECT_GE(Drive(AM::LoadAsync_WorldScene("World_Bare", false, false, count)), 0);
  EXPECT_FALSE(engine::SceneManager::GetSceneByName("World_Bare").IsValid()) << "a scene without its root is unloaded";
  // World_A's root has a world control and no place control, so asking for it as a place does not
  // call back either. The empty name and the unlisted one end the same way.
  Drive(AM::LoadAsync_PlaceScene("World_A", false, false, count));
  Drive(AM::LoadAsync_WorldScene("", false, false, count));
  Drive(AM::LoadAsync_WorldScene("World_Unlisted", false, false, count));
  EXPECT_EQ(calls, 0);
  // Unloading a default instance, which refers to no scene, ends at once without taking a frame.
  EXPECT_EQ(Drive(AM::UnloadAsync_WorldScene(Arvelin::SceneInstance{})), 0);
}

}  // namespace
}  // namespace shelltest
