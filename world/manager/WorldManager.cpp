/*
 * Opens and closes worlds as coroutines that load or unload additive scenes one after another, and
 * sets up the manager's per-frame work. Opening by name resolves to a type; the type overload
 * reuses or loads the world scene, then attaches a core map and its part maps. Closing goes the
 * other way: part maps, core map, world, then the registration. Objects held across an await sit
 * in engine::Ref and are tested again afterwards, because they can be destroyed while a scene
 * loads. Initialize ties the auto-move kind None to the clean-up of the walk, and Start polls the
 * route search and the interaction check.
 */
#include "world/manager/WorldManager.h"
#include "world/manager/WorldHud.h"

#include <algorithm>
#include <string>

#include "engine/AssetCatalogue.h"
#include "engine/MemoCast.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "framework/BaseAssetManager.h"
#include "framework/BaseSceneManager.h"
#include "framework/MyDebug.h"
#include "pawns/core/BasePawn.h"
#include "rx/ObservableTriggers.h"
#include "shell/AssetManager.h"
#include "shell/EventManager.h"
#include "shell/UpdateManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cSystemValueTable.h"
#include "world/manager/WorldClasses.h"
#include "world/manager/WorldNetwork.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

namespace {

constexpr float kWaitFor50Msec = 0.05f;
constexpr int kInteractionCheckFrames = 10;

void LogMissingWorldClass(const std::string& worldName) {
  MyDebug::LogErrorFormat("OpenWorldAsync : no world class {0}{1}", {std::string(WorldClasses::kNamespace), worldName});
}

}  // namespace

WorldManager::WorldManager()
    : _isAutoMoveTrigger(std::make_unique<rx::ReactiveProperty<AUTO_MOVE_TYPE>>(AUTO_MOVE_TYPE::None)) {}

WorldManager::~WorldManager() {
  // The job reads the graph and writes its own legs: it ends before they go.
  CompleteRouteSearch();
}

WorldManager* WorldManager::inst() {
  // A base manager already marked destroyed is not asked again unless one still exists in the
  // scene, so callers during shutdown have to expect null.
  if (Arvelin::BaseWorldManager::IsDestroy() && !engine::Object::FindObjectOfType<Arvelin::BaseWorldManager>())
    return nullptr;
  return dynamic_cast<WorldManager*>(Arvelin::BaseWorldManager::inst());
}

ZoneWorld* WorldManager::curZoneWorld() {
  const WorldType type = curWorldType();
  if (!type) return nullptr;
  return engine::RememberedCast<ZoneWorld>(GetWorld(type));
}

engine::Routine WorldManager::OpenWorldAsync(std::string worldName, std::string mapName) {
  const engine::TypeInfo* type = WorldClasses::Find(std::string(WorldClasses::kNamespace) + worldName);
  if (!type) {
    LogMissingWorldClass(worldName);
    co_return;
  }
  co_await OpenWorldAsync(type, std::move(mapName));
}

// A world already registered keeps its scene and just gets a new core map; registering and
// becoming current happen for a freshly loaded world.
engine::Routine WorldManager::OpenWorldAsync(const engine::TypeInfo* worldType, std::string mapName) {
  if (!worldType) co_return;
  engine::Ref<Arvelin::WorldControl> world(GetWorld(worldType));
  if (!world) {
    // The callback writes into a local of this coroutine, whose frame stays alive while the load
    // is awaited.
    co_await LoadWorldSceneAsync(worldType, [&world](Arvelin::WorldControl* loaded) { world = loaded; });
    if (!world) co_return;
    AddWorld(worldType, world.Get());
    SetCurWorld(worldType);
  }
  engine::Ref<Arvelin::CoreMap> coreMap;
  co_await LoadCoreMapSceneAsync(mapName, [&coreMap](Arvelin::CoreMap* map) { coreMap = map; });
  // Either object may have gone during the load, and an empty core map also stands for a load that
  // delivered nothing.
  if (!coreMap || !world) co_return;
  world->SetCoreMap(coreMap.Get());
  co_await LoadPartMapsAsync(coreMap, mapName);
}

engine::Routine WorldManager::LoadPartMapsAsync(engine::Ref<Arvelin::CoreMap> coreMap, std::string coreMapName) {
  // The numbering must have no gap: with parts 1, 2 and 4 present, the miss at 3 ends the loop and
  // 4 is not loaded.
  for (int part = 1;; ++part) {
    engine::Ref<Arvelin::PartMap> partMap;
    co_await LoadPartMapSceneAsync(MakePartMapName(coreMapName, part),
                                   [&partMap](Arvelin::PartMap* map) { partMap = map; });
    if (!partMap || !coreMap) co_return;
    coreMap->SetPartMap(part, partMap.Get());
  }
}

// The type's name doubles as the scene name. The callback runs on failure too, with null, so the
// caller can tell the outcome.
engine::Routine WorldManager::LoadWorldSceneAsync(const engine::TypeInfo* worldType,
                                                  std::function<void(Arvelin::WorldControl*)> callback) {
  if (!worldType) {
    if (callback) callback(nullptr);
    co_return;
  }
  Arvelin::SceneInstance loaded;
  co_await Arvelin::BaseAssetManager::LoadSceneAsync(worldType->name, engine::LoadSceneMode::Additive, false, false,
                                                     [&loaded](Arvelin::SceneInstance instance) { loaded = instance; });
  Arvelin::WorldControl* world = nullptr;
  if (loaded.IsValid())
    world = dynamic_cast<Arvelin::WorldControl*>(Arvelin::BaseSceneManager::GetComponentInRootObject(*worldType, loaded.Scene));
  // CloseWorldAsync later unloads the scene through this instance, so it is stored before anyone
  // receives the world.
  if (world) world->SetSceneInstance(loaded);
  if (!world) MyDebug::LogErrorFormat("LoadWorldSceneAsync : no world object in {0}", {std::string(worldType->name)});
  if (callback) callback(world);
}

// Unlike the world loader, nothing here reports a failure: callers start with an empty Ref and
// read a still empty one as a failed load.
engine::Routine WorldManager::LoadCoreMapSceneAsync(std::string mapName, std::function<void(Arvelin::CoreMap*)> callback) {
  co_await Arvelin::BaseAssetManager::LoadSceneAsync<Arvelin::CoreMap>(
      std::move(mapName), engine::LoadSceneMode::Additive, true, true,
      [&callback](Arvelin::CoreMap* map, Arvelin::SceneInstance instance) {
        map->SetSceneInstance(instance);
        if (callback) callback(map);
      });
}

engine::Routine WorldManager::LoadPartMapSceneAsync(std::string partMapName,
                                                    std::function<void(Arvelin::PartMap*)> callback) {
  co_await Arvelin::BaseAssetManager::LoadSceneAsync<Arvelin::PartMap>(
      std::move(partMapName), engine::LoadSceneMode::Additive, false, true,
      [&callback](Arvelin::PartMap* map, Arvelin::SceneInstance instance) {
        map->SetSceneInstance(instance);
        if (callback) callback(map);
      });
}

engine::Routine WorldManager::CloseWorldAsync() {
  // The type is read once up front, so the removal at the end names the same world even if the
  // current one changes during the awaits.
  const WorldType type = curWorldType();
  engine::Ref<Arvelin::WorldControl> world(type ? GetWorld(type) : nullptr);
  if (!world) {
    MyDebug::LogError("CloseWorldAsync : no current world is registered");
    co_return;
  }
  // Listeners hear of the closing while the scenes are still loaded.
  if (EventManager* bus = EventManager::inst()) bus->OnCallEvent(eEventType::CLOSE_CUR_WORLD);
  engine::Ref<Arvelin::CoreMap> coreMap(world ? world->coreMap() : nullptr);
  if (coreMap) {
    const int count = coreMap->PartMapCount();
    // The core map is tested on each round because every unload suspends the routine. An empty
    // part slot is skipped.
    for (int part = 1; part <= count && coreMap; ++part) {
      if (Arvelin::PartMap* partMap = coreMap->GetPartMap(part))
        co_await Arvelin::BaseAssetManager::UnloadSceneAsync(partMap->sceneInstance());
    }
    if (coreMap) {
      coreMap->ClearPartMaps();
      // The instance is copied out first, since the map that holds it is destroyed with the scene
      // being unloaded.
      const Arvelin::SceneInstance scene = coreMap->sceneInstance();
      co_await Arvelin::BaseAssetManager::UnloadSceneAsync(scene);
    }
  }
  if (world) {
    world->SetCoreMap(nullptr);
    const Arvelin::SceneInstance scene = world->sceneInstance();
    co_await Arvelin::BaseAssetManager::UnloadSceneAsync(scene);
  }
  // Runs even if the world object vanished during the unloads, so no entry for it stays
  // registered.
  RemoveWorld(type);
  ClearCurWorld();
  co_await engine::WaitForSeconds{kWaitFor50Msec};
  engine::AssetCatalogue::UnloadUnusedAssets();
  co_await engine::WaitForSeconds{kWaitFor50Msec};
}

engine::Routine WorldManager::OpenPlaceAsync_OLD(std::string placeName) {
  // A place that is already loaded is not loaded again; its scene becomes the active one and its
  // name the current one.
  if (Arvelin::PlaceEnvironment* place = GetPlace(placeName)) {
    engine::SceneManager::SetActiveScene(place->sceneInstance().Scene);
    SetCurPlaceName_OLD(placeName);
    co_return;
  }
  engine::Ref<Arvelin::PlaceEnvironment> loaded;
  co_await AssetManager::LoadAsync_PlaceScene(placeName, true, false,
                                              [&loaded](Arvelin::PlaceEnvironment* place) { loaded = place; });
  if (!loaded) co_return;
  AddPlace(placeName, loaded.Get());
  SetCurPlaceName_OLD(placeName);
}

void WorldManager::Awake() { Arvelin::BaseWorldManager::Awake(); }

engine::Routine WorldManager::Initialize() {
  engine::Ref<WorldManager> self(this);
  // Setting the kind to None anywhere runs this clean-up: it drops the last leg, resets the stop
  // distance and ends the arrival check. Queued legs stay. Code that sets None must therefore copy
  // beforehand whatever it still needs from those fields.
  _autoMoveObserve = rx::AddTo(_isAutoMoveTrigger->Subscribe([self](const AUTO_MOVE_TYPE& kind) {
    if (!self || kind != AUTO_MOVE_TYPE::None) return;
    // An ended or stopped walk leaves no leg for the idle leader to resume.
    self->_lastAutoMoveDestinationData = {};
    self->_targetDistance = 0.1f;
    self->StopCalculateDistance();
    if (ZoneWorld* zone = curZoneWorld()) zone->DisablePickingFx();
  }),
                               this);
  SubscribeQuestMoves();
  co_return;
}

engine::Routine WorldManager::Start() {
  engine::Ref<WorldManager> self(this);
  rx::AddTo(UpdateManager::UpdateAsObservable(this).Subscribe([self](const rx::Unit&) {
    if (!self) return;
    // Polled before the loading test, so a search that finishes during a world load is still
    // collected.
    self->PollRouteSearch();
    if (Arvelin::WorldControl::isLoadingWorld) return;
    if (engine::Time::frameCount() % kInteractionCheckFrames != 0) return;
    self->CheckInteractionBtn();
  }),
            this);
  co_return;
}

bool WorldManager::IsQuestAutoMove() const {
  const AUTO_MOVE_TYPE kind = IsAutoMoveTrigger();
  return kind == AUTO_MOVE_TYPE::QUEST_TALK || kind == AUTO_MOVE_TYPE::QUEST_HUNT || kind == AUTO_MOVE_TYPE::QUEST_GATHER;
}

void WorldManager::CheckInteractionBtn() {
  ZoneWorld* zone = curZoneWorld();
  if (!zone || !WorldHud().IsFieldScreenLoaded()) return;
  BasePawn* leader = zone->GetLeaderPawn();
  if (!leader) return;
  // Overwritten on each check, so a leader who walked away from a pawn also loses it as the
  // target.
  _targetPawn = zone->FindNearbyInteractionPawn(leader->transform()->position());
  SetInteractionData();
}

void WorldManager::SetInteractionData() {
  // Tested here as well because the arrival handling calls this directly, without
  // CheckInteractionBtn.
  if (!WorldHud().IsFieldScreenLoaded()) return;
  if (ZoneWorld* zone = curZoneWorld()) WorldHud().SetInteractionList(zone->InteractionPawnList());
}

namespace {
std::shared_ptr<IWorldHud>& WorldHudSlot() {
  // Allocated once and not freed, so the slot can still be reached while other statics are
  // destroyed at exit.
  static auto* hud = new std::shared_ptr<IWorldHud>();
  return *hud;
}
}  // namespace

// The reference lasts until the next SetWorldHud, which may release the HUD behind it; fetch it
// anew for each use.
IWorldHud& WorldHud() {
  static IWorldHud neutral;
  const std::shared_ptr<IWorldHud>& hud = WorldHudSlot();
  return hud ? *hud : neutral;
}
void SetWorldHud(std::shared_ptr<IWorldHud> hud) { WorldHudSlot() = std::move(hud); }
const std::shared_ptr<IWorldHud>& WorldHudAnswer() { return WorldHudSlot(); }

void WorldManager::SetPhotoZone(engine::Component* photoZone) {
  // Later zones are ignored while the first one lives; once its Ref is empty, the next caller
  // takes the place.
  if (!_photoZone) _photoZone = photoZone;
}

float WorldManager::WaitLimit() const {
  if (_waitLimitForTests) return *_waitLimitForTests;
  const cSystemValueTable* values = TableManager::systemValueTable();
  const float interval = values ? values->NetworkIntervalSecCache() : 0.0f;
  // The table can lengthen the wait but not shorten it below the minimum: 3 gives 5 seconds, 12
  // gives 12, and a missing table gives 5. The test value above bypasses this floor.
  return std::max(kMinWaitSeconds, interval);
}

void WorldManager::SetNetwork(std::shared_ptr<IWorldNetwork> network) { _network = std::move(network); }

IWorldNetwork& WorldManager::Network() {
  // Built on first use, so a network set earlier wins, and setting null brings the default back on
  // the next call.
  if (!_network) _network = MakeNetWorldNetwork();
  return *_network;
}

}  // namespace VORN
