// World scenes with their anchors and part maps, the world registries, map
// sectors, light-map merging and the cut-scene registry.
#include "FrameworkTestSupport.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "framework/BaseCutsceneManager.h"
#include "framework/BaseWorldManager.h"
#include "framework/MapFeature.h"

namespace frameworktest {
namespace {

using Arvelin::BaseAssetManager;
using Arvelin::BaseSceneManager;
using Arvelin::BaseWorldManager;
using Arvelin::CoreMap;
using Arvelin::PartMap;
using Arvelin::SceneInstance;
using Arvelin::WorldControl;
using engine::GameObject;
using engine::Routine;
using engine::Scene;
using engine::SceneManager;

// The class registers itself in Awake, so any scene that creates one makes GetWorld<WORLD_Field>()
// work without further calls. The key is the runtime type.
class WORLD_Field : public WorldControl {
  VORN_ENGINE_TYPE(WORLD_Field, WorldControl)

 protected:
  void Awake() override {
    WorldControl::Awake();
    BaseWorldManager::AddWorld(&GetType(), this);
  }
};
// Adds nothing to CoreMap but its own type, which the Registries test needs to show that a typed
// lookup tells this class from a plain CoreMap.
class MAP_DressRoom_01 : public CoreMap {
  VORN_ENGINE_TYPE(MAP_DressRoom_01, CoreMap)
};
class WorldTestAssets : public BaseAssetManager {
  VORN_ENGINE_TYPE(WorldTestAssets, BaseAssetManager)
};
// An empty behaviour whose only use is to have routines started on it.
class WorldMapRunner : public engine::Behaviour {
  VORN_ENGINE_TYPE(WorldMapRunner, engine::Behaviour)
};

GameObject* Child(GameObject* parent, const char* name) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetParent(parent->transform());
  return go;
}

// Registers builders only; an object appears when its scene is loaded. Exactly two part scenes
// exist, so a search that counts upwards finds 01 and 02 and misses at 03.
void RegisterWorldFixture() {
  SceneManager::RegisterScene("WORLD_Field", [](Scene) {
    GameObject* root = GameObject::Create("WORLD_Field");
    for (const char* name : {"WORLD_CAMERA", "WORLD_LIGHT", "WORLD_ENV", "WORLD_ETC"}) Child(root, name);
    GameObject* chars = Child(root, "WORLD_CHAR");
    // These four hang under WORLD_CHAR, one level deeper than the other anchors, so finding them
    // takes more than a look at the root's direct children.
    for (const char* name : {"TM_TeamPCRoot", "TM_NPCRoot", "TM_MonsterRoot", "TM_OtherPCRoot"}) Child(chars, name);
    // The component goes on last, so the whole anchor tree is in place before WorldControl's Awake
    // can run.
    root->AddComponent<WORLD_Field>();
  });
  SceneManager::RegisterScene("MAP_Field_01", [](Scene) {
    GameObject* root = GameObject::Create("MAP_Field_01");
    Child(root, "volume")->AddComponent<engine::PostProcessVolume>();
    root->AddComponent<CoreMap>();
  });
  for (const char* part : {"MAP_Field_01_PART_01", "MAP_Field_01_PART_02"}) {
    // The capture copies the pointer, not the text. That is enough because it points at a string
    // literal, which outlives the loop and the registered builder.
    SceneManager::RegisterScene(part, [part](Scene) { GameObject::Create(part)->AddComponent<PartMap>(); });
  }
}

// What the game's world manager does when it opens a world.
Routine OpenWorld(std::string worldName, std::string mapName, Strings* tried) {
  // The names are taken by value and so live in the coroutine frame across each co_await, as do
  // the locals that the callbacks capture by reference. The tried list is a bare pointer, so the
  // caller must keep it alive until the routine ends.
  WorldControl* world = nullptr;
  co_await BaseAssetManager::LoadSceneAsync<WorldControl>(
      worldName, engine::LoadSceneMode::Additive, false, false, [&](WorldControl* w, SceneInstance s) {
        world = w;
        w->SetSceneInstance(s);
        // Uses the same key as WORLD_Field::Awake, the runtime type, so that curWorld() resolves
        // to the object registered there.
        BaseWorldManager::SetCurWorld(&w->GetType());
      });
  // A null pointer here means that the callback never delivered a world, and nothing after this
  // point can work without one.
  if (!world) co_return;
  CoreMap* core = nullptr;
  co_await BaseAssetManager::LoadSceneAsync<CoreMap>(mapName, engine::LoadSceneMode::Additive, true, false,
                                                     [&](CoreMap* c, SceneInstance s) {
                                                       core = c;
                                                       c->SetSceneInstance(s);
                                                     });
  // The part loop stores its results through this pointer, so a missing core map ends the opening
  // before any part is tried.
  if (!core) co_return;
  world->SetCoreMap(core);
  // The loop has no upper bound; the first index without a scene ends it. Parts must therefore be
  // numbered from 1 without gaps: with 01, 02 and 04 present, 04 would never be tried.
  for (int index = 1;; ++index) {
    const std::string name = BaseWorldManager::MakePartMapName(mapName, index);
    // Recorded before the load, so the name that fails is in the list as well. For MAP_Field_01
    // that gives three names for two parts.
    tried->push_back(name);
    // Declared inside the loop so that it starts false for each index; a value kept from the
    // previous part would hide the missing one and the loop would not end.
    bool found = false;
    co_await BaseAssetManager::LoadSceneAsync<PartMap>(name, engine::LoadSceneMode::Additive, false, true,
                                                       [&](PartMap* p, SceneInstance s) {
                                                         p->SetSceneInstance(s);
                                                         core->SetPartMap(index, p);
                                                         found = true;
                                                       });
    if (!found) break;
  }
}

class WorldTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    RegisterWorldFixture();
    GameObject* main = GameObject::Create("GAME_MAIN");
    auto* assets = main->AddComponent<WorldTestAssets>();
    runner = main->AddComponent<WorldMapRunner>();
    // No frame is ticked here, so whatever Initialize leaves for later frames runs during the
    // ticks of the test itself.
    runner->StartRoutine(assets->Initialize());
  }
  WorldMapRunner* runner = nullptr;
};

TEST_F(WorldTest, WorldSceneOpensWithItsAnchorsAndPartMapsUntilTheFirstMissingOne) {
  Strings tried;
  auto handle = runner->StartRoutine(OpenWorld("WORLD_Field", "MAP_Field_01", &tried));
  // The routine makes five loads: the world, the core map, two parts and the missing third. Ten
  // frames have to cover them all, and the next check stops the test if they did not.
  Tick(10);
  ASSERT_FALSE(handle.IsRunning());
  WorldControl* world = BaseWorldManager::curWorld();
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(BaseWorldManager::GetWorld<WORLD_Field>(), world);
  EXPECT_EQ(world->WorldName(), "WORLD_Field");
  // Each anchor is paired with the object name it must lead to, so two anchors swapped by mistake
  // fail even though neither is null.
  const std::pair<engine::Transform*, const char*> anchors[] = {
      {world->TmCameraRoot(), "WORLD_CAMERA"},       {world->TmLightRoot(), "WORLD_LIGHT"},
      {world->TmEnvRoot(), "WORLD_ENV"},             {world->TmCharRoot(), "WORLD_CHAR"},
      {world->TmCharRoot_TeamPC(), "TM_TeamPCRoot"}, {world->TmCharRoot_NPC(), "TM_NPCRoot"},
      {world->TmCharRoot_Monster(), "TM_MonsterRoot"}, {world->TmCharRoot_OtherPC(), "TM_OtherPCRoot"},
      {world->TmEtcRoot(), "WORLD_ETC"},
  };
  for (auto [tm, name] : anchors) {
    ASSERT_NE(tm, nullptr) << name;
    EXPECT_EQ(tm->gameObject()->name(), name);
  }
  EXPECT_EQ(world->TmCharRoot_NPC()->parent(), world->TmCharRoot());
  EXPECT_EQ(world->MapName(), "MAP_Field_01");
  CoreMap* core = world->coreMap();
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(tried, (Strings{"MAP_Field_01_PART_01", "MAP_Field_01_PART_02", "MAP_Field_01_PART_03"}));
  EXPECT_EQ(core->PartMapCount(), 2);
  EXPECT_EQ(core->GetPartMap(1)->gameObject()->name(), "MAP_Field_01_PART_01");
  EXPECT_EQ(core->GetPartMap(2)->gameObject()->name(), "MAP_Field_01_PART_02");
  // Part indices start at 1, so 0 and -1 are below the range and 3 is just past the two loaded
  // parts. Each gives null instead of reading out of bounds.
  EXPECT_EQ(core->GetPartMap(0), nullptr);
  EXPECT_EQ(core->GetPartMap(-1), nullptr);
  EXPECT_EQ(core->GetPartMap(3), nullptr);
  // The core map's scene became active; the world's post-processing is the core map's.
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "MAP_Field_01");
  // The volume is fetched from the core map but switched through the world, which shows that the
  // world passes the call on to the map set with SetCoreMap.
  auto* volume = core->GetComponentInChildren<engine::PostProcessVolume>();
  world->DisablePostProcessing();
  EXPECT_FALSE(volume->enabled());
  world->EnablePostProcessing();
  EXPECT_TRUE(volume->enabled());

  core->HideAllMaps();
  EXPECT_FALSE(core->gameObject()->activeSelf());
  // The part lives in its own scene and is not a child of the core map, so it has to be
  // deactivated itself. It also stays reachable through GetPartMap while hidden.
  EXPECT_FALSE(core->GetPartMap(2)->gameObject()->activeSelf());
  core->ShowAllMaps();
  EXPECT_TRUE(core->GetPartMap(2)->gameObject()->activeSelf());
  core->ClearPartMaps();
  EXPECT_EQ(core->PartMapCount(), 0);
  core->HideAllMaps();  // the core map only
  EXPECT_FALSE(core->gameObject()->activeSelf());

  // Closing.
  EXPECT_TRUE(BaseWorldManager::RemoveWorld(&WORLD_Field::StaticType()));
  // The first call took the entry out, so the second finds nothing and reports false.
  EXPECT_FALSE(BaseWorldManager::RemoveWorld(&WORLD_Field::StaticType()));
  BaseWorldManager::ClearCurWorld();
  EXPECT_EQ(BaseWorldManager::curWorld(), nullptr);
}

TEST_F(WorldTest, WorldWithoutAnchorsLeavesThemEmpty) {
  SceneManager::RegisterScene("WORLD_Bare", [](Scene) { GameObject::Create("WORLD_Bare")->AddComponent<WORLD_Field>(); });
  SceneManager::LoadScene("WORLD_Bare", engine::LoadSceneMode::Additive);
  Tick();
  // This scene is loaded directly, without OpenWorld, so the world is found only because its Awake
  // registered it. For the same reason it has been given neither a core map nor a scene instance.
  WorldControl* world = BaseWorldManager::GetWorld<WORLD_Field>();
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->TmCharRoot_NPC(), nullptr);
  world->EnablePostProcessing();  // no core map: nothing
  // There is no result to compare; the test passes if the call returns normally on such a world.
  world->SetActiveScene();
}

TEST_F(WorldTest, SectorsLoadInOrderUntilTheFirstMissingOne) {
  // The object's name differs from the scene's on purpose. Sector names come from the object: the
  // "_MAP(Clone)" ending is dropped and "_SECTOR_" with the number is added, while "Hall" plays no
  // part.
  SceneManager::RegisterScene("Hall", [](Scene) { GameObject::Create("BarrackHall_MAP(Clone)")->AddComponent<CoreMap>(); });
  for (const char* sector : {"BarrackHall_SECTOR_01", "BarrackHall_SECTOR_02"}) {
    SceneManager::RegisterScene(sector, [sector](Scene) { GameObject::Create(sector)->AddComponent<PartMap>(); });
  }
  SceneManager::LoadScene("Hall", engine::LoadSceneMode::Additive);
  Tick();
  CoreMap* core = engine::Object::FindObjectOfType<CoreMap>();
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(core->MakeSectorNameByIndex(7), "BarrackHall_SECTOR_07");
  std::vector<PartMap*> reported;
  // Kept apart from the list so that a callback with no parts can be told from a callback that
  // never came. The lambda writes to both locals by reference, so they must outlive the routine.
  bool called = false;
  runner->StartRoutine(core->LoadSectorAllAsync([&](std::vector<PartMap*> parts) {
    reported = std::move(parts);
    called = true;
  }));
  Tick(8);
  ASSERT_TRUE(called);
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_EQ(reported[0]->gameObject()->name(), "BarrackHall_SECTOR_01");
  EXPECT_EQ(reported[1]->gameObject()->name(), "BarrackHall_SECTOR_02");
  // No callback in this test calls SetSceneInstance, so the loading routine must have stored the
  // instance on the part itself.
  EXPECT_TRUE(reported[1]->sceneInstance().IsValid());
  runner->StartRoutine(core->UnloadSectorAllAsync());
  Tick(4);
  EXPECT_EQ(core->PartMapCount(), 0);
  // Unloading has to do both: empty the core map's list, checked above, and remove the sector's
  // scene, checked here.
  EXPECT_FALSE(SceneManager::GetSceneByName("BarrackHall_SECTOR_01").IsValid());
}

TEST(WorldNames, PartMapNames) {
  struct Case {
    int index;
    const char* name;
  };
  // Two digits are a minimum width and not a limit: 1 is padded to 01, 12 fits as it is, and 100
  // keeps all three digits.
  const Case cases[] = {{1, "M_PART_01"}, {3, "M_PART_03"}, {12, "M_PART_12"}, {100, "M_PART_100"}};
  for (const Case& c : cases) EXPECT_EQ(BaseWorldManager::MakePartMapName("M", c.index), c.name);
}

TEST_F(WorldTest, Registries) {
  GameObject* a = GameObject::Create("a");
  a->SetActive(false);
  auto* first = a->AddComponent<WORLD_Field>();
  auto* second = GameObject::Create("b")->AddComponent<WORLD_Field>();
  // Both objects have the same class and so compete for one key. WORLD_Field also registers itself
  // in Awake, so these explicit calls fix which one comes last.
  BaseWorldManager::AddWorld(&WORLD_Field::StaticType(), first);
  BaseWorldManager::AddWorld(&WORLD_Field::StaticType(), second);  // keeps only the second
  EXPECT_EQ(BaseWorldManager::GetWorld(&WORLD_Field::StaticType()), second);

  auto* dress = GameObject::Create("MAP_DressRoom_01")->AddComponent<MAP_DressRoom_01>();
  // No name is passed, yet the entry is stored under MAP_DressRoom_01, as the replacement by that
  // name below shows.
  BaseWorldManager::SetCoreMap(dress);
  EXPECT_EQ(BaseWorldManager::GetCoreMap<MAP_DressRoom_01>(), dress);
  auto* other = GameObject::Create("other")->AddComponent<CoreMap>();
  BaseWorldManager::SetCoreMap("MAP_DressRoom_01", other);  // another class under that name
  // The typed lookup finds the entry by the class name and then checks the object's class, so a
  // plain CoreMap gives null and not a wrongly typed pointer. The lookup by name, next, still
  // returns it.
  EXPECT_EQ(BaseWorldManager::GetCoreMap<MAP_DressRoom_01>(), nullptr);
  EXPECT_EQ(BaseWorldManager::GetCoreMap("MAP_DressRoom_01"), other);
  EXPECT_EQ(BaseWorldManager::GetCoreMap("Nothing"), nullptr);
  // A core map whose object is gone counts as absent.
  engine::Object::DestroyImmediate(other->gameObject());
  EXPECT_EQ(BaseWorldManager::GetCoreMap("MAP_DressRoom_01"), nullptr);
}

class WorldMapMarker : public engine::Behaviour {
  VORN_ENGINE_TYPE(WorldMapMarker, engine::Behaviour)
};

TEST_F(WorldTest, ComponentInRootObjectsSearchesRootsOnlyInOrder) {
  SceneManager::RegisterScene("Roots", [](Scene) {
    GameObject* first = GameObject::Create("first");
    // This marker sits below the first root. A search that went into children would return it, so
    // getting "second" shows that only components on the roots themselves count.
    Child(first, "child")->AddComponent<WorldMapMarker>();
    GameObject::Create("second")->AddComponent<WorldMapMarker>();
  });
  SceneManager::LoadScene("Roots", engine::LoadSceneMode::Additive);
  Tick();
  Scene scene = SceneManager::GetSceneByName("Roots");
  WorldMapMarker* found = BaseSceneManager::GetComponentInRootObject<WorldMapMarker>(scene);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->gameObject()->name(), "second");
  EXPECT_EQ(BaseSceneManager::GetComponentInRootObject(WorldMapMarker::StaticType(), scene), found);
  // A default Scene refers to no loaded scene, and the search answers null for it.
  EXPECT_EQ(BaseSceneManager::GetComponentInRootObject<WorldMapMarker>(Scene{}), nullptr);
}

// Light-map merging.
TEST(LightmapMerge, Cases) {
  // Texture identities only: never dereferenced.
  const engine::Object* c[4] = {reinterpret_cast<const engine::Object*>(0x10), reinterpret_cast<const engine::Object*>(0x20),
                                reinterpret_cast<const engine::Object*>(0x30), reinterpret_cast<const engine::Object*>(0x40)};
  // Entry i is the direction texture that goes with colour map c[i]. All the values differ, so
  // comparing pointers is enough to tell the textures apart.
  const engine::Object* d[4] = {reinterpret_cast<const engine::Object*>(0x11), reinterpret_cast<const engine::Object*>(0x21),
                                reinterpret_cast<const engine::Object*>(0x31), reinterpret_cast<const engine::Object*>(0x41)};
  using Arvelin::LightmapData;
  using Arvelin::LightmapsMode;
  // The count is the size of the merged list, and indices[i] is the place in that list of the
  // feature's map i. dirsComplete is false when the direction list's length did not match.
  struct Case {
    const char* name;
    std::vector<LightmapData> existing, feature;
    bool dirsComplete;
    size_t count;
    std::vector<int> indices;
    LightmapsMode mode;
  };
  // In the first case the existing map keeps place 0 and the two new ones get 1 and 2, so the
  // count is 3. In the third, places 0 and 1 both match and the later one, 1, is reported.
  const Case cases[] = {
      {"new maps are appended after the existing ones", {{c[0], d[0]}}, {{c[1], d[1]}, {c[2], d[2]}}, true, 3, {1, 2},
       LightmapsMode::CombinedDirectional},
      {"maps already in the list are reused and nothing is added", {{c[0], d[0]}, {c[1], d[1]}}, {{c[1], d[1]}, {c[0], d[0]}},
       true, 2, {1, 0}, LightmapsMode::CombinedDirectional},
      {"the last equal entry wins", {{c[0], d[0]}, {c[0], d[0]}}, {{c[0], d[0]}}, true, 2, {1},
       LightmapsMode::CombinedDirectional},
      {"one map without a direction texture makes the scene non-directional", {}, {{c[0], d[0]}, {c[3], nullptr}}, true, 2,
       {0, 1}, LightmapsMode::NonDirectional},
      {"direction list of another length: non-directional", {}, {{c[0], d[0]}}, false, 1, {0},
       LightmapsMode::NonDirectional},
      {"an empty list counts as all present", {}, {}, true, 0, {}, LightmapsMode::CombinedDirectional},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const auto merged = Arvelin::MergeLightmaps(k.existing, k.feature, k.dirsComplete);
    EXPECT_EQ(merged.lightmaps.size(), k.count);
    EXPECT_EQ(merged.indices, k.indices);
    EXPECT_EQ(merged.mode, k.mode);
  }

  // Applying: renderers follow the merged indices; no renderer infos changes nothing.
  Arvelin::LightmapSettings settings;
  settings.lightmaps = {{c[0], d[0]}};
  settings.lightmapsMode = LightmapsMode::NonDirectional;
  // With no renderers to update the call returns false and leaves the settings alone, although the
  // map offered is not in the list yet.
  EXPECT_FALSE(Arvelin::ApplyLightmaps(settings, {{c[1], nullptr}}, {}));
  EXPECT_EQ(settings.lightmaps.size(), 1u);
  EXPECT_EQ(settings.lightmapsMode, LightmapsMode::NonDirectional);
  Arvelin::LightmapRendererState r0, r1;
  EXPECT_TRUE(Arvelin::ApplyLightmaps(settings, {{c[1], d[1]}, {c[0], d[0]}},
                                      {{&r0, 0, {1, 1, 0, 0}}, {&r1, 1, {0.5f, 0.5f, 0.5f, 0}}}));
  // Renderer r0 uses feature map 0, which is new and lands at place 1 of the merged list. Renderer
  // r1 uses feature map 1, which was already there at place 0.
  EXPECT_EQ(r0.lightmapIndex, 1);
  EXPECT_EQ(r1.lightmapIndex, 0);
  EXPECT_EQ(r1.lightmapScaleOffset, engine::Vector4(0.5f, 0.5f, 0.5f, 0));
  EXPECT_EQ(settings.lightmaps.size(), 2u);
  // The mode is worked out afresh from the merged list: it began as non-directional and changes
  // because both maps now have a direction texture.
  EXPECT_EQ(settings.lightmapsMode, LightmapsMode::CombinedDirectional);
  // Running again (after another scene load) appends nothing.
  EXPECT_TRUE(Arvelin::ApplyLightmaps(settings, {{c[1], d[1]}}, {{&r0, 0, {1, 1, 0, 0}}}));
  EXPECT_EQ(settings.lightmaps.size(), 2u);
  EXPECT_EQ(r0.lightmapIndex, 1);
}

// Cut scenes.
class GachaCut : public Arvelin::CutsceneControl {
  VORN_ENGINE_TYPE(GachaCut, Arvelin::CutsceneControl)
};

TEST_F(FrameworkTest, CutsceneRegistryAndBindings) {
  using Arvelin::BaseCutsceneManager;
  auto* first = GameObject::Create("one")->AddComponent<Arvelin::CutsceneControl>();
  auto* second = GameObject::Create("two")->AddComponent<Arvelin::CutsceneControl>();
  BaseCutsceneManager::AddCutscene("Gacha_Scene", first);
  // The same name again replaces the earlier entry, without an error.
  BaseCutsceneManager::AddCutscene("Gacha_Scene", second);
  EXPECT_EQ(BaseCutsceneManager::GetCutscene("Gacha_Scene"), second);
  EXPECT_FALSE(BaseCutsceneManager::RemoveCutscene("Nothing"));
  EXPECT_EQ(BaseCutsceneManager::curCutscene(), nullptr);
  // The current cut scene is kept as a name and looked up on each request. That is why
  // curCutscene() turns null further down once the entry is removed, though the name is not reset.
  BaseCutsceneManager::SetCurCutsceneName("Gacha_Scene");
  EXPECT_EQ(BaseCutsceneManager::curCutscene(), second);
  // Another class registered under GachaCut's name.
  BaseCutsceneManager::AddCutscene("GachaCut", first);
  EXPECT_EQ(BaseCutsceneManager::GetCutscene<GachaCut>(), nullptr);
  auto* gacha = GameObject::Create("gacha")->AddComponent<GachaCut>();
  BaseCutsceneManager::AddCutscene("GachaCut", gacha);
  EXPECT_EQ(BaseCutsceneManager::GetCutscene<GachaCut>(), gacha);
  EXPECT_TRUE(BaseCutsceneManager::RemoveCutscene("Gacha_Scene"));
  EXPECT_EQ(BaseCutsceneManager::curCutscene(), nullptr);

  // Every track of the name is bound.
  auto* director = gacha->gameObject()->AddComponent<engine::PlayableDirector>();
  auto* s1 = GameObject::Create("s1");
  auto* s2 = GameObject::Create("s2");
  auto* s3 = GameObject::Create("s3");
  // The two "Pawn" tracks have another between them, so a binding that stopped at the first match
  // would leave s3 empty.
  director->outputs() = {{"Pawn", s1}, {"Camera", s2}, {"Pawn", s3}};
  gacha->SetDirector(director);
  auto* pawn = GameObject::Create("pawn");
  gacha->BindingObject("Pawn", pawn);
  EXPECT_EQ(director->GetGenericBinding(s1), pawn);
  EXPECT_EQ(director->GetGenericBinding(s2), nullptr);
  EXPECT_EQ(director->GetGenericBinding(s3), pawn);
  // Were case ignored, s1 would now be bound to s2; it keeps the pawn instead.
  gacha->BindingObject("pawn", s2);  // exact names only
  EXPECT_EQ(director->GetGenericBinding(s1), pawn);
}

}  // namespace
}  // namespace frameworktest
