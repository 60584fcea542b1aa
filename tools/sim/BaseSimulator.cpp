/*
 * Gives the simulators their common ground: the game's managers and services, a client state
 * filled with owned heroes, a world to open and player pawns to stand in it. The registration
 * functions prepare the services, Start then loads the tables and builds the heroes, LoadWorld
 * opens a zone, and CreatePlayerPawn needs that zone. A pawn is made through two callbacks, one
 * for the base pawn and one for its model, and only the second fills the slot. The slot number
 * ties together the pawn array, the pawn data array, the client state and the zone.
 */
#include "tools/sim/BaseSimulator.h"

#include <limits>

#include "engine/Log.h"
#include "engine/Object.h"
#include "framework/BaseGameMain.h"
#include "framework/MyDebug.h"
#include "pawns/behaviour/PawnTasks.h"
#include "pawns/core/PawnServices.h"
#include "pawns/factory/PawnFormation.h"
#include "pawns/indicators/IndicatorAssets.h"
#include "world/zone/TransparentObject.h"
#include "pawns/model/PawnMarks.h"
#include "pawns/model/PawnModel.h"
#include "pawns/kinds/PlayerPawn.h"
#include "presentation/camera/CMPawnCamera.h"
#include "presentation/input/InputManager.h"
#include "presentation/sound/SoundSeams.h"
#include "shell/AssetManager.h"
#include "shell/CameraManager.h"
#include "shell/GameMain.h"
#include "shell/GameServices.h"
#include "shell/SystemSettingDocument.h"
#include "state/DataManager.h"
#include "state/StateRegistration.h"
#include "state/cCharacterData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterLevelTable.h"
#include "tables/gen/cCostumeBasicTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIServices.h"
#include "world/manager/WorldManager.h"
#include "world/manager/WorldSeams.h"
#include "world/zone/ZonePawnOps.h"
#include "world/zone/ZoneWorld.h"

namespace VORN::Tool {

VORN_REGISTER_TYPE(BaseSimulator)

namespace {

// Goes together with the 29 level-ups in SimulatorLevel30Value: changing one alone would give
// heroes whose HP and SP do not fit their level.
constexpr int16_t kOwnedLevel = 30;

// Null when no world camera is registered; the callers then skip their camera steps or hand the
// null on.
CMPawnCamera* WorldCamera() {
  return CameraManager::IsCamera(CameraManager::kWorldMain) ? CameraManager::camWorldMain() : nullptr;
}

std::string AssetName(std::string_view assetKey) {
  const auto asset = detail::Row(TableManager::assetTable(), tbl::cAssetTable_Key(std::string(assetKey)));
  return asset ? std::string(asset->ASSET_NAME.view()) : std::string();
}

}  // namespace

// The stance setup comes last, once the uid, level and table index are in place.
std::shared_ptr<cCharacterData> SimulatorCharacterGenerator::CreateCharacterData(uint64_t uid, int16_t level,
                                                                               int64_t tableIndex) {
  auto hero = cCharacterData::New();
  hero->SetUid(uid);
  hero->SetLevel(level);
  hero->SetBestLevel(level);
  hero->SetTableIndex(tableIndex);
  hero->SetupCharacterStanceInfo();
  return hero;
}

// One pass builds the heroes, the index list and the link together, so the three agree. A table
// with characters 1001 and 1005 gives uids 1 and 2, the list 1001, 1005 and the link 1001 -> 1,
// 1005 -> 2.
std::map<int64_t, uint64_t> SimulatorCharacterGenerator::SetupHaveCharacterData() {
  std::map<int64_t, uint64_t> link;
  cCharacterData::HeroMap heroes;
  std::vector<int64_t> indexes;  // table order, as the uids are given
  uint64_t uid = 1;
  detail::ForEachRow(TableManager::characterBasicTable(), [&](const auto& r) {
    heroes.Set(uid, CreateCharacterData(uid, kOwnedLevel, r->CHARACTER_INDEX));
    link[r->CHARACTER_INDEX] = uid;
    indexes.push_back(r->CHARACTER_INDEX);
    ++uid;
  });
  // The finished collections are moved in whole. Without a client state they are dropped, but the
  // link is still returned.
  if (DataManager* dm = DataManager::inst()) {
    dm->HaveCharacterDatas() = std::move(heroes);
    dm->HaveCharacterIndexs() = std::move(indexes);
  }
  return link;
}

void RegisterSimulatorManagers() {
  // Starts from what is already registered, because Set replaces the whole record: services not
  // named here would otherwise be lost. The two below are filled only when empty, so an earlier
  // choice stays.
  GameServices services = GameServices::Registered();
  if (!services.clientState) services.clientState = MakeClientStateService();
  if (!services.worlds) services.worlds = std::make_shared<WorldGameWorlds>();
  GameServices::Set(std::move(services));
  RegisterUIManager();
  RegisterWorldLayer();
  RegisterSoundManager();
  InputManager::Register();
}

void InstallToolPawnSeams() {
  // Read, changed and set back as a whole, so the other pawn services keep their values. World and
  // camera are overwritten even if they were set before.
  PawnServices pawns = PawnServices::Registered();
  pawns.world = &PawnWorld();
  pawns.camera = &CMPawnCamera::PawnSeam();
  PawnServices::Set(pawns);
}

void InstallSimulatorPawns() {
  InstallZonePawnOps();
  // The pawns' trees (their walking and fighting), marks and skill areas.
  RegisterPawnBehaviourTasks();
  RegisterPawnBehaviourTrees();
  RegisterPawnMarkAssets();
  RegisterIndicatorAssets();
  // The scenery's and the pawns' shaders, as the client registers them: a map's and a model's materials name them.
  RegisterSceneryShaders();
  RegisterPawnModelShader();
  InstallToolPawnSeams();
}

// A base of 1000 with 50 per level gives 1000 + 29 * 50 = 2450. A base of 2000000000 with 10000000
// per level would reach 2290000000, above the 32-bit limit, and gives 2147483647.
int32_t SimulatorLevel30Value(int32_t base, int32_t levelUp) {
  // Widened before the multiplication, not after: the product could already overflow 32 bits. In
  // 64 bits no pair of 32-bit inputs can overflow.
  const int64_t v = static_cast<int64_t>(base) + 29 * static_cast<int64_t>(levelUp);
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// Null both for a slot out of range and for a slot with no pawn.
PlayerPawn* BaseSimulator::PlayerPawnAt(int32_t slot) const {
  return slot >= 0 && slot < kSlots ? _playerPawns[static_cast<size_t>(slot)].Get() : nullptr;
}

const std::shared_ptr<cUserPawnData>& BaseSimulator::PawnDataAt(int32_t slot) const {
  // The function returns a reference, so the answer for a slot out of range needs an object that
  // outlives the call.
  static const std::shared_ptr<cUserPawnData> none;
  return slot >= 0 && slot < kSlots ? _pawnDatas[static_cast<size_t>(slot)] : none;
}

engine::Routine BaseSimulator::Start() {
  // Tested after the waits below: the simulator can be destroyed during one, and the routine must
  // then end without touching its members.
  engine::Ref<BaseSimulator> self(this);
  co_await Arvelin::BaseGameMain<GameMain>::StartEntryPoint();
  if (!self) co_return;
  // The entry silences the log as a release client's does; the tool's
  // developer reads it.
  engine::Log::SetEnabled(true);
  // The client state reaches the zone world and the sound as the client's own boot lets it.
  if (DataManager* dm = DataManager::inst()) {
    // A local record that is filled only where empty and then set back, so services given earlier
    // are kept.
    StateServices services = dm->Services();
    if (!services.world) services.world = &StateWorld();
    if (!services.sound) services.sound = &StateSound();
    dm->SetServices(services);
  }
  // Must finish before the character list and the owned heroes are built below, since both are
  // read from the tables.
  co_await TableManager::LoadPatchTables();
  if (!self) co_return;
  co_await UIManager::PreCreateUIs();
  if (!self) co_return;
  co_await SystemSettingDocument::LoadAsync();
  if (!self) co_return;
  if (DataManager* dm = DataManager::inst()) dm->OptionData().SetTotalOptionsConfigDataStartGame();
  // Emptied first so a second start does not append the characters again. The list has the same
  // table order as the uids: its third entry is linked to uid 3.
  _characterTableIndexs.clear();
  detail::ForEachRow(TableManager::characterBasicTable(),
                     [&](const auto& r) { _characterTableIndexs.push_back(r->CHARACTER_INDEX); });
  _characterUidLink = SimulatorCharacterGenerator::SetupHaveCharacterData();
}

engine::Routine BaseSimulator::LoadWorld(int64_t mapBasicTableIndex) {
  const auto map = detail::Row(TableManager::mapBasicTable(), tbl::cMapBasicTable_Key(mapBasicTableIndex));
  // An unknown index ends here, before anything is closed, so a world that is already open stays
  // open.
  if (!map) {
    MyDebug::LogError("BaseSimulator.LoadWorld : no map " + std::to_string(mapBasicTableIndex));
    co_return;
  }
  co_await LoadWorld(AssetName(map->WORLD_ASSETKEY.view()), AssetName(map->MAP_ASSETKEY.view()));
}

// The names are taken by value because the routine uses them after a wait, when a caller's
// temporary strings could be gone.
engine::Routine BaseSimulator::LoadWorld(std::string worldName, std::string mapName) {
  engine::Ref<BaseSimulator> self(this);
  // The old world's closing is waited for before the new one opens, so the two do not overlap.
  if (WorldManager::curZoneWorld()) co_await WorldManager::CloseWorldAsync();
  if (!self) co_return;
  co_await WorldManager::OpenWorldAsync(std::move(worldName), std::move(mapName));
  if (!self) co_return;
  // Opening may leave no zone, and this routine reports no error for it; a caller that needs the
  // world checks curZoneWorld afterwards.
  if (ZoneWorld* zone = WorldManager::curZoneWorld()) {
    zone->InitFx();
    co_await zone->InitPawn();
    if (!self) co_return;
  }
  if (CMPawnCamera* camera = WorldCamera()) camera->EnableBrain();
}

engine::Routine BaseSimulator::CreatePlayerPawn(int32_t slot, uint64_t uid, int64_t charTableIndex,
                                                engine::Vector3 initPos, PawnReady callback) {
  // A negative costume index stands for the hero's own clothes.
  return CreatePlayerPawnOf(slot, uid, charTableIndex, -1, initPos, std::move(callback));
}

engine::Routine BaseSimulator::CreatePlayerPawn(int32_t slot, uint64_t uid, int64_t charTableIndex,
                                                int64_t costumeIndex, engine::Vector3 initPos, PawnReady callback) {
  return CreatePlayerPawnOf(slot, uid, charTableIndex, costumeIndex, initPos, std::move(callback));
}

// An invalid slot or a missing zone ends the routine silently, a missing table record ends it with
// a log line. In these cases the callback does not run, so a caller must not count on it to learn
// of a failure.
engine::Routine BaseSimulator::CreatePlayerPawnOf(int32_t slot, uint64_t uid, int64_t charTableIndex,
                                                  int64_t costumeIndex, engine::Vector3 initPos, PawnReady callback) {
  engine::Ref<BaseSimulator> self(this);
  ZoneWorld* zone = WorldManager::curZoneWorld();
  if (slot < 0 || slot >= kSlots || !zone) co_return;
  // Made on first need for the open zone and made again if the reference has become empty.
  if (!_pawnFormation) _pawnFormation = engine::Ref<PawnFormation>(PawnFormation::CreatePawnFormation(zone));
  // The slot holds one pawn, so the one standing there is handed back before a new one is made.
  if (BasePawn* held = zone->UserSlotPawn(slot)) ZonePawnOps::Get().ReturnPawn(held);

  const auto hero = detail::Row(TableManager::characterBasicTable(), tbl::cCharacterBasicTable_Key(charTableIndex));
  if (!hero) {
    MyDebug::LogError("BaseSimulator.CreatePlayerPawn : no character " + std::to_string(charTableIndex));
    co_return;
  }
  // A removal drops the slot's owned hero; standing it again owns it again,
  // or the pawn would go without its hero (no skills, no table index).
  if (DataManager* dm = DataManager::inst(); dm && !dm->GetHaveCharacterData(uid))
    dm->HaveCharacterDatas().Set(uid, SimulatorCharacterGenerator::CreateCharacterData(uid, kOwnedLevel, charTableIndex));
  // Zero counts as a given costume index; only negative values fall back to the hero's own.
  const int64_t costume = costumeIndex >= 0 ? costumeIndex : hero->CLO_COSTUME_INDEX;
  const auto clothes = detail::Row(TableManager::costumeBasicTable(), tbl::cCostumeBasicTable_Key(costume));
  // The base pawn is found through the hero's own costume even when another is worn; only the mesh
  // comes from the chosen one. With own costume 100 and a requested 205, the model is read from
  // row 205 and the pawn name from the root of 100.
  const auto root = TableManager::Character::GetRootCharacterCostumeTable(hero->CLO_COSTUME_INDEX);
  const std::string model = clothes ? AssetName(clothes->MESH_ASSETKEY_01.view()) : std::string();
  if (!clothes || !root || model.empty()) {
    MyDebug::LogError("BaseSimulator.CreatePlayerPawn : no costume model for character " +
                      std::to_string(charTableIndex) + ", costume " + std::to_string(costume));
    co_return;
  }
  const std::string baseName(root->PAWN_NAME_01.view());
  // Captures copies, since the callback may run after this routine has ended and its locals are
  // gone.
  auto onPawn = [self, slot, uid, charTableIndex, initPos, model, callback](PlayerPawn* pawn) {
    if (!pawn || !self) return;
    // The pawn can be destroyed while its model loads, so the inner callback holds this reference
    // and tests it instead of keeping the bare pointer.
    engine::Ref<PlayerPawn> made(pawn);
    pawn->SetLOD(
        model,
        [self, slot, uid, charTableIndex, initPos, made, callback](CharacterPawn*) {
          if (self && made) self->OnPlayerPawnReady(slot, uid, charTableIndex, initPos, made.Get(), callback);
        },
        0, true);
  };
  co_await AssetManager::CreateBaseCharacterPawnAsync<PlayerPawn>(eCommonBaseAssetType::PC, baseName, std::move(onPawn),
                                                                  zone->TmCharRoot_TeamPC(), false, true);
  if (!self) co_return;
  // Empty on purpose: the camera is initialised with no clip data. As a named local it lives until
  // the wait on Init is over.
  const std::optional<cVirtualCamData> defaultClips;
  if (CMPawnCamera* camera = WorldCamera()) co_await camera->Init(defaultClips);
}

// Last step of a pawn's creation: builds its data, stores it under the slot, then readies the pawn
// and shows it in the zone.
void BaseSimulator::OnPlayerPawnReady(int32_t slot, uint64_t uid, int64_t charTableIndex, engine::Vector3 initPos,
                                      PlayerPawn* pawn, const PawnReady& callback) {
  // Fetched again, not carried over from the request, because the world may have closed or changed
  // while the model loaded.
  ZoneWorld* zone = WorldManager::curZoneWorld();
  const auto hero = detail::Row(TableManager::characterBasicTable(), tbl::cCharacterBasicTable_Key(charTableIndex));
  if (!zone || !hero) return;
  // The level row is optional: without it the pawn still appears, with 0 for HP and SP.
  const auto level =
      detail::Row(TableManager::characterLevelTable(), hero->CHARACTER_INDEX, eNetCharTierType::NOVICE);
  const size_t at = static_cast<size_t>(slot);
  _playerPawns[at] = engine::Ref<PlayerPawn>(pawn);
  // The second argument counts from 1 while slots count from 0, so slot 0 passes 1.
  auto data = std::make_shared<cUserPawnData>(uid, slot + 1, charTableIndex,
                                              level ? SimulatorLevel30Value(level->MHP, level->LEVELUP_MHP) : 0);
  data->SetSlot(slot);
  data->SetSp(level ? SimulatorLevel30Value(level->MSP, level->LEVELUP_MSP) : 0);
  data->SetPosition(initPos);
  data->SetDirection(0.0f);
  data->SetupStanceIndex(hero->STANCE_INDEX01);
  _pawnDatas[at] = data;
  // The same data object is kept in the slot, given to the client state and applied to the pawn,
  // so the three start from one set of values.
  if (DataManager* dm = DataManager::inst()) dm->SetUserPawnData(slot, data);
  pawn->ApplyPawnData(data);
  pawn->SetInfo(slot, _pawnFormation.Get());
  pawn->SetPawnCam(WorldCamera());
  // Runs after the data, the formation and the camera have been given to the pawn, and before the
  // zone shows it.
  pawn->Init({});
  zone->AddLODGroup(pawn);
  zone->AppearMyPawn(slot, pawn);
  // The leader's slot: the camera follows it, and the client state leads from it.
  if (slot == 0) {
    if (CMPawnCamera* camera = WorldCamera()) camera->RefreshTarget(pawn);
    if (DataManager* dm = DataManager::inst()) dm->SetLeaderSlotIndex(0);
  }
  // Called last, so the callback already finds the pawn through PlayerPawnAt and its data through
  // PawnDataAt.
  if (callback) callback(pawn);
}

// Slot 0 is refused together with the invalid ones, as the camera target and the leader index rest
// on it.
void BaseSimulator::RemoveCharacter(int32_t slot) {
  if (slot <= 0 || slot >= kSlots) return;
  const size_t at = static_cast<size_t>(slot);
  if (!_playerPawns[at]) return;
  // The pawn goes, not back to the pool.
  engine::Object::Destroy(_playerPawns[at]->gameObject());
  DataManager* dm = DataManager::inst();
  // The uid is read from the slot's data, so this must come before the reset below.
  if (dm && _pawnDatas[at]) dm->HaveCharacterDatas().Remove(_pawnDatas[at]->CharUid());
  _pawnDatas[at].reset();
  // Emptied at once, so a second removal of the slot ends at the check above.
  _playerPawns[at] = {};
  if (dm) dm->SetUserPawnData(slot, nullptr);
}

}  // namespace VORN::Tool
