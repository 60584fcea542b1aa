#include "world/worlds/GuildBattleWorld.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/NavMeshAgent.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/DescribedComponent.h"
#include "framework/MyDebug.h"
#include "messages/c2s/GuildActivity_records.h"
#include "net/tcp/NetworkManager.h"
#include "pawns/expansion/StandingMonsters.h"
#include "pawns/core/PawnServices.h"
#include "pawns/fx/FxEntry.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/PawnModel.h"
#include "presentation/camera/CMPawnCamera.h"
#include "shell/CutsceneManager.h"
#include "shell/AssetManager.h"
#include "shell/CameraManager.h"
#include "shell/Cameras.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "shell/GameServices.h"
#include "shell/MapScenes.h"
#include "shell/SystemSettingDocument.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cMonsterPawnData.h"
#include "state/models/ModelServices.h"
#include "state/models/cGuildBattleData.h"
#include "state/models/cGuildData.h"
#include "state/models/cInstanceDungeonData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cMonsterResourceTable.h"
#include "tables/gen/cMonsterSpawnListTable.h"
#include "tables/gen/cMonsterSpawnTable.h"
#include "world/manager/WorldHud.h"
#include "world/manager/WorldManager.h"
#include "world/worlds/GvgOuttroCameras.h"

namespace VORN {

namespace {

// Has two uses: in WaitGuildBattle it only times a log line, in the outtro it is a real limit on
// how long the camera may travel.
float g_guildBattleWaitSeconds = GuildBattleWaits::kDefaultSeconds;

using GB = cGuildBattleData;

// Null without a DataManager. The wait predicates count that as done, so a missing manager does
// not hold a routine for good.
GB* GuildBattle() {
  DataManager* dm = DataManager::inst();
  return dm ? &dm->GuildBattleData() : nullptr;
}

// The player's own team, or null while there is no battle data or no own team in it. The colour
// and result code does nothing on null.
const GB::cTeamInfo* OwnSide() {
  GB* gb = GuildBattle();
  return gb ? gb->MyTeamInfo() : nullptr;
}

// Waits until `done`, however long it takes: the step after each wait needs
// what it waits for (the skip notice, for one, goes only once the instance
// has started). A long wait is logged once, and waited on.
template <class F>
engine::Routine WaitGuildBattle(F done, const char* what) {
  // Fixed on entry, so a later SetSeconds does not move the moment of the log line for a wait
  // already running.
  const float logAt = engine::Time::time() + g_guildBattleWaitSeconds;
  bool logged = false;
  // The condition is tested before the first frame is given away, so a wait that is already met
  // costs no frame. Since nothing else ends the loop, a predicate that depends on an object must
  // also turn true once that object is gone.
  while (!done()) {
    if (!logged && engine::Time::time() >= logAt) {
      MyDebug::LogErrorFormat("GuildBattle : no {0} after {1} s, still waiting", {std::string(what), g_guildBattleWaitSeconds});
      logged = true;
    }
    co_await engine::NextFrame{};
  }
}

// Scans the whole spawn list for the map and returns shared pointers, so the rows stay valid for
// callers that load assets between them. A missing table gives an empty list.
std::vector<std::shared_ptr<tbl::cMonsterSpawnListTable_Record>> SpawnListOfMap(int64_t mapIndex) {
  std::vector<std::shared_ptr<tbl::cMonsterSpawnListTable_Record>> rows;
  const auto* table = TableManager::monsterSpawnListTable();
  if (!table || !table->Records()) return rows;
  for (const auto& e : *table->Records())
    if (e.value && e.value->MAP_INDEX == mapIndex) rows.push_back(e.value);
  return rows;
}

int64_t CurMapIndex() {
  DataManager* dm = DataManager::inst();
  return dm ? dm->curMapIndex() : 0;
}

// Each renderer's property block as a glow of that value.
void SetGlow(engine::Renderer* renderer, const std::string& property, float value) {
  if (!renderer) return;
  engine::MaterialPropertyBlock block;
  // The block is read before it is written back, so other values already set on this renderer are
  // kept. The material itself is not changed.
  renderer->GetPropertyBlock(block);
  block.SetFloat(property, value);
  renderer->SetPropertyBlock(block);
}

}  // namespace

float GuildBattleWaits::Seconds() { return g_guildBattleWaitSeconds; }
void GuildBattleWaits::SetSeconds(float seconds) {
  // Zero and negative values bring back the default, and so does NaN, since it fails the
  // comparison: SetSeconds(-1) has the same effect as SetSeconds(kDefaultSeconds).
  g_guildBattleWaitSeconds = seconds > 0.0f ? seconds : kDefaultSeconds;
}

// ---- Nexus director.

void GuildBattleNexusDirector::Awake() {
  // The handler holds a bare this, so the subscription must not outlive the director; OnDestroy
  // disposes of it.
  _subscriptions.Add(EventManager::OnEventAsObservable(eEventType::GUILD_BATTLE_REFRESH_DATA)
                         .Subscribe([this](const EventManager::Record&) { RefreshNexusColor(); }));
}

void GuildBattleNexusDirector::OnDestroy() { _subscriptions.Dispose(); }

// May run on every refresh event: FillNexusColor returns early for a nexus that already carries
// its effect. A nexus whose pawn is not there yet is passed over until the next event.
void GuildBattleNexusDirector::RefreshNexusColor() {
  GB* gb = GuildBattle();
  ZoneWorld* zone = WorldManager::curZoneWorld();
  if (!gb || !zone) return;
  for (const GB::cTeamInfo* side : {&gb->ATeamInfo(), &gb->BTeamInfo()})
    if (auto* mate = dynamic_cast<MatePawn*>(zone->GetMatePawn(side->NexusPawnID()))) FillNexusColor(mate);
}

// Switches a colour on by setting its property to 1 in the materials themselves, whereas SetGlow
// works through a property block. Materials without the property are left alone.
void GuildBattleNexusDirector::SetNexusMaterialData(engine::Transform* root, const std::string& propertyName) {
  if (!root) return;
  for (engine::Renderer* renderer : root->gameObject()->GetComponentsInChildren<engine::Renderer>(true))
    for (engine::Material* material : renderer->materials())
      if (material && material->HasProperty(propertyName)) material->SetFloat(propertyName, 1.0f);
}

void GuildBattleNexusDirector::FillNexusColor(MatePawn* pawn) {
  const GB::cTeamInfo* own = OwnSide();
  PawnModel* model = pawn ? pawn->Model() : nullptr;
  if (!own || !model) return;
  const bool isOwn = pawn->GetTableIndex() == own->NexusTableIdx();
  engine::GameObject* effect = (isOwn ? _BlueTeamNexusEffect : _RedTeamNexusEffect).Get();
  // An effect still loading leaves the nexus uncoloured until a later refresh. An effect already
  // on the model means the work is done.
  if (!effect || model->HasCutomLodObject(effect)) return;
  engine::Transform* tm = effect->transform();
  // The loaded effect is moved here, not copied. Its local position, rotation and scale are reset
  // so that it sits exactly on the model.
  tm->SetParent(model->transform(), false);
  tm->SetLocalPosition(engine::Vector3{});
  tm->SetLocalRotation(engine::Quaternion::identity());
  tm->SetLocalScale({1.0f, 1.0f, 1.0f});
  model->AddCustomLodObject(effect);
  const std::string property = isOwn ? kOwnColour : kEnemyColour;
  SetNexusMaterialData(model->LODRoot(), property);
  const GB::cTeamInfo* side = nullptr;
  if (GB* gb = GuildBattle()) {
    // A side matches by pawn ID or by table index, so one of the two is enough. If both sides
    // matched, the later one, team B, would be taken.
    for (const GB::cTeamInfo* s : {&gb->ATeamInfo(), &gb->BTeamInfo()})
      if (s->NexusPawnID() == pawn->GetPawnID() || s->NexusTableIdx() == pawn->GetTableIndex()) side = s;
  }
  PawnModel* dummy = nullptr;
  if (side && side->TeamType() == eNetInfluenceType::TEAM_B) dummy = _BTeamDummyNexus.Get();
  if (side && side->TeamType() == eNetInfluenceType::TEAM_A) dummy = _ATeamDummyNexus.Get();
  if (dummy) SetNexusMaterialData(dummy->LODRoot(), property);
}

engine::Routine GuildBattleNexusDirector::CreateDummyNexusCo(engine::Transform* dummyRoot) {
  engine::Ref<GuildBattleNexusDirector> self(this);
  engine::Ref<engine::Transform> root(dummyRoot);
  // The root is switched off before anything is put under it, so what is loaded stays unseen until
  // the outtro switches the root on.
  if (root) root->gameObject()->SetActive(false);
  int64_t a = 0, b = 0;
  if (GB* gb = GuildBattle(); gb && gb->InstanceTable()) {
    const int64_t first = gb->InstanceTable()->FAIL_VALUE_01_01, second = gb->InstanceTable()->FAIL_VALUE_01_02;
    const auto m1 = detail::Row(TableManager::monsterBasicTable(), first);
    const auto m2 = detail::Row(TableManager::monsterBasicTable(), second);
    if (m1 && m2) {
      if (m1->INFLUENCE_TYPE == eNetInfluenceType::TEAM_B && m2->INFLUENCE_TYPE == eNetInfluenceType::TEAM_A) {
        a = second;
        b = first;
      } else if (m1->INFLUENCE_TYPE == eNetInfluenceType::TEAM_A && m2->INFLUENCE_TYPE == eNetInfluenceType::TEAM_B) {
        a = first;
        b = second;
      }
    }
  }
  co_await LoadDummyNexus(a, root.Get());
  if (!self) co_return;
  co_await LoadDummyNexus(b, root.Get());
  if (!self) co_return;
  co_await LoadNexusEffect(kBlueEffect, true, root.Get());
  if (!self) co_return;
  co_await LoadNexusEffect(kRedEffect, false, root.Get());
}

engine::Routine GuildBattleNexusDirector::LoadDummyNexus(int64_t nexusMonsterIndex, engine::Transform* dummyRoot) {
  engine::Ref<GuildBattleNexusDirector> self(this);
  engine::Ref<engine::Transform> root(dummyRoot);
  // Loaded ahead here, so that PlayDeadAnim can rent the effect quickly at the end of the battle.
  if (ZoneWorld* zone = WorldManager::curZoneWorld()) zone->PreloadFx(kBrokenEffect);
  const int64_t map = CurMapIndex();
  std::shared_ptr<tbl::cMonsterSpawnListTable_Record> listRow;
  for (const auto& row : SpawnListOfMap(map)) {
    if (row->MONSTER_INDEX == nexusMonsterIndex) {
      listRow = row;
      break;
    }
  }
  const auto resource = detail::Row(TableManager::monsterResourceTable(), nexusMonsterIndex);
  if (!resource || !listRow) co_return;
  cMonsterSpawnTable::RecordPtr spawn;
  const auto* spawns = TableManager::monsterSpawnTable();
  if (!spawns || !spawns->TryGetRecord(map, listRow->SPAWN_LIST_INDEX, spawn) || !spawn) co_return;
  // A PAWN_NAME of "Abc" gives the asset "Abc_L1_Skin".
  const std::string asset = std::string(resource->PAWN_NAME.view()) + "_L1_Skin";
  // The callback writes to this local by reference. It lives in the routine's frame, so the
  // creation has to be awaited here and cannot be left running on its own.
  engine::Ref<PawnModel> made;
  co_await AssetManager::CreateAssetAsync<PawnModel>(asset, [&made](PawnModel* m) { made = m; }, root.Get(), false,
                                                     false);
  if (!self) co_return;
  if (!made) {
    MyDebug::LogError("CreateAssetAsync x == null : " + asset);
    co_return;
  }
  engine::Transform* tm = made->transform();
  tm->SetLocalScale({resource->MESH_SCALE, resource->MESH_SCALE, resource->MESH_SCALE});
  tm->SetPosition({spawn->POS_X, spawn->POS_Y, spawn->POS_Z});
  tm->SetRotation(engine::Quaternion::Euler(0.0f, spawn->ROT_Y, 0.0f));
  // Active in itself, but still hidden by its inactive parent.
  made->gameObject()->SetActive(true);
  made->ForceSetActiveCustomLodObject(false);
  made->SetUseCustomLodObject(false);
  const auto monster = detail::Row(TableManager::monsterBasicTable(), nexusMonsterIndex);
  if (!monster) co_return;
  // The model is filed by the team in its own monster row, not by the order of loading.
  if (monster->INFLUENCE_TYPE == eNetInfluenceType::TEAM_B) _BTeamDummyNexus = made;
  if (monster->INFLUENCE_TYPE == eNetInfluenceType::TEAM_A) _ATeamDummyNexus = made;
}

// The effect waits under the hidden root until FillNexusColor moves it onto a nexus. The name is
// taken by value because it is used again after the wait.
engine::Routine GuildBattleNexusDirector::LoadNexusEffect(std::string assetName, bool blue, engine::Transform* parent) {
  engine::Ref<GuildBattleNexusDirector> self(this);
  engine::Ref<engine::GameObject> made;
  co_await AssetManager::CreateAssetAsync<engine::GameObject>(assetName, [&made](engine::GameObject* go) { made = go; },
                                                              parent, false, false);
  if (!self) co_return;
  if (!made) {
    MyDebug::LogErrorFormat("NexusEffect Is Null  EffectName : {0}", {assetName});
    co_return;
  }
  (blue ? _BlueTeamNexusEffect : _RedTeamNexusEffect) = made;
}

PawnModel* GuildBattleNexusDirector::LosingDummyNexus(eNetGuildBattleResult result) const {
  const GB::cTeamInfo* own = OwnSide();
  if (!own) return nullptr;
  const eNetInfluenceType side = own->TeamType();
  if (result == eNetGuildBattleResult::LOSE) {
    if (side == eNetInfluenceType::TEAM_A) return _ATeamDummyNexus.Get();
    if (side == eNetInfluenceType::TEAM_B) return _BTeamDummyNexus.Get();
  } else if (result == eNetGuildBattleResult::WIN) {
    if (side == eNetInfluenceType::TEAM_B) return _ATeamDummyNexus.Get();
    if (side == eNetInfluenceType::TEAM_A) return _BTeamDummyNexus.Get();
  }
  return nullptr;
}

engine::Routine GuildBattleNexusDirector::PlayDeadAnim(eNetGuildBattleResult result) {
  engine::Ref<GuildBattleNexusDirector> self(this);
  engine::Ref<PawnModel> target(LosingDummyNexus(result));
  _isEffectLoaded = false;
  MyDebug::Log("GuildBattle Start NexusBroken", WORLD_GuildBattle_01::kLogColour);
  // Shared between the routine and the callback, because the effect may arrive after the routine
  // has stopped waiting or has ended.
  auto arrived = std::make_shared<bool>(false);
  auto onEffect = [self, target, arrived](FxEntry* fx) {
    *arrived = true;
    if (!self) return;
    // A battle sound at the director: the battle mute and volume hold for it.
    if (!self->_BrokenSoundName.empty()) PawnServices::Sound().PlaySE_Battle(self->transform(), self->_BrokenSoundName);
    if (fx) {
      engine::Transform* point = nullptr;
      // The model's first effect point is used. Without one the effect keeps the place it came
      // with.
      if (target && !target->TmFxBindings().empty()) point = target->TmFxBindings().front().Get();
      if (point) {
        fx->transform()->SetPositionAndRotation(point->position(), point->rotation());
        // An effect of fixed scale keeps its own size.
        if (!fx->IsFixScale()) fx->transform()->SetLocalScale(point->localScale());
        fx->SetEffectPoint(point);
      }
      fx->Play(true);
    }
    self->_isEffectLoaded = true;
  };
  if (ZoneWorld* zone = WorldManager::curZoneWorld()) {
    zone->RentFx(kBrokenEffect, onEffect);
  } else {
    // With no zone to rent from, the callback runs at once with no effect, so the sound still
    // plays and the wait below ends immediately.
    onEffect(nullptr);
  }
  float waited = 0.0f;
  // Gives up after kBrokenEffectWaitSeconds, so a missing effect does not hold back the result.
  // One that arrives later still plays.
  while (waited < kBrokenEffectWaitSeconds && !*arrived) {
    waited += engine::Time::deltaTime();
    co_await engine::NextFrame{};
    if (!self) co_return;
  }
  float wait = 0.0f;
  engine::Animator* animator = target ? target->gameObject()->GetComponentInChildren<engine::Animator>(true) : nullptr;
  if (animator) {
    animator->SetTrigger("Die");
    // Looks up how long the death clip lasts, since the trigger does not tell. For every base clip
    // the override is taken, or the base clip if there is none, and the first with one of the two
    // names counts. If it is 2 s long the routine ends 2 s after the trigger; with no match it
    // ends at once.
    if (auto* overrides = dynamic_cast<engine::AnimatorOverrideController*>(animator->runtimeAnimatorController())) {
      for (const auto& base : overrides->baseAnimationClips()) {
        if (!base) continue;
        const engine::AnimationClip* clip = overrides->GetClip(base->name);
        if (!clip) clip = base.get();
        if (clip->name == "Die_01_01" || clip->name == "Die_02_01") {
          wait = clip->length;
          break;
        }
      }
    }
  }
  if (wait > 0.0f) co_await engine::WaitForSeconds{wait};
}

// ---- Tower director.

GuildBattleTowerDirector::TowerMaterialData::TowerMaterialData(engine::Renderer* renderer,
                                                               const engine::Material* material,
                                                               const std::string& propertyA,
                                                               const std::string& propertyB)
    : _Renderer(renderer) {
  // Remembers the glow each property starts from, as SetRatio always counts from that value. A
  // missing material or property counts as 0.
  for (const std::string* name : {&propertyA, &propertyB}) {
    PropertyData p;
    p._PropertyName = *name;
    p._OriginEmissionColor = material && material->HasProperty(*name) ? material->GetFloat(*name) : 0.0f;
    _PropertyData.push_back(std::move(p));
  }
}

// Moves each glow from its start value towards 0. With a start of 2 and a ratio of 0.25 it is 2 +
// (0 - 2) * 0.25 = 1.5, and at ratio 1 it is 0. Counting from the stored start keeps frames from
// adding up errors.
void GuildBattleTowerDirector::TowerMaterialData::SetRatio(float ratio) {
  engine::Renderer* renderer = _Renderer.Get();
  if (!renderer) return;
  engine::MaterialPropertyBlock block;
  renderer->GetPropertyBlock(block);
  for (const PropertyData& p : _PropertyData)
    block.SetFloat(p._PropertyName, p._OriginEmissionColor + (0.0f - p._OriginEmissionColor) * ratio);
  renderer->SetPropertyBlock(block);
}

// Sets the glow to 0 whatever ratio had been reached, then forgets the renderer, so a second call
// changes nothing.
void GuildBattleTowerDirector::TowerMaterialData::Clear() {
  for (const PropertyData& p : _PropertyData) SetGlow(_Renderer.Get(), p._PropertyName, 0.0f);
  _PropertyData.clear();
  _Renderer = nullptr;
}

void GuildBattleTowerDirector::DirectionData::Clear() {
  for (TowerMaterialData& m : _MaterialDatas) m.Clear();
  _MaterialDatas.clear();
}

void GuildBattleTowerDirector::Awake() {
  // The filter for the two death events, which come for other pawns as well: a null pawn or one
  // that is no tower is ignored.
  auto tower = [](CharacterPawn* pawn) { return pawn && GB::cInGameInfo::CheckTower(pawn->GetTableIndex()); };
  _subscriptions.Add(
      EventManager::OnEventAsObservable<cPawnStartDeadAnimEvent>(eEventType::PAWN_START_DEADANIM)
          .Subscribe([this, tower](const std::shared_ptr<cPawnStartDeadAnimEvent>& e) {
            // A tower's death runs in two events: its start begins the fading of the glow, its end
            // shows the broken model and stops whatever is left of the fade.
            if (e && tower(e->_Pawn.Get())) StartTowerDeadDirection(e->_Pawn.Get());
          }));
  _subscriptions.Add(EventManager::OnEventAsObservable<cPawnEndDeadAnimEvent>(eEventType::PAWN_END_DEADANIM)
                         .Subscribe([this, tower](const std::shared_ptr<cPawnEndDeadAnimEvent>& e) {
                           if (e && tower(e->_Pawn.Get())) SetActiveBrokenTowerModel(e->_Pawn->GetTableIndex(), true);
                         }));
  _subscriptions.Add(
      EventManager::OnEventAsObservable<cGvGUpdateTowerStateEvent>(eEventType::GUILD_BATTLE_UPDATE_TOWER_STATE)
          .Subscribe([this](const std::shared_ptr<cGvGUpdateTowerStateEvent>& e) {
            // Just the initial state of a tower hides its broken model again; later updates do not
            // touch it.
            if (e && e->_IsInit) SetActiveBrokenTowerModel(e->_TowerTableIdx, false);
          }));
  _subscriptions.Add(EventManager::OnEventAsObservable(eEventType::GUILD_BATTLE_REFRESH_DATA)
                         .Subscribe([this](const EventManager::Record&) { RefreshTowerColor(); }));
}

void GuildBattleTowerDirector::OnDestroy() {
  _subscriptions.Dispose();
  // Drops the map's share of the fade data. A routine holds its own shared pointer to it.
  _PlayingCo.clear();
}

// Marks a tower as own or enemy through its head's colours and its basic attack. The renderer
// index is a scene value, so it is checked against the model at hand.
void GuildBattleTowerDirector::FillTowerData(MatePawn* pawn) {
  const GB::cTeamInfo* own = OwnSide();
  PawnModel* model = pawn ? pawn->Model() : nullptr;
  if (!own || !model) return;
  const auto& renderers = model->Renderers();
  // The negative case is tested before the cast, since -1 turned into size_t would be a huge
  // number.
  if (TowerHeadRendererIndex < 0 || static_cast<size_t>(TowerHeadRendererIndex) >= renderers.size()) return;
  engine::Renderer* renderer = renderers[static_cast<size_t>(TowerHeadRendererIndex)].Get();
  if (!renderer) return;
  const auto monster = detail::Row(TableManager::monsterBasicTable(), pawn->GetTableIndex());
  // A tower without a monster row counts as an enemy one.
  const bool isOwn = monster && monster->INFLUENCE_TYPE == own->TeamType();
  engine::MaterialPropertyBlock block;
  renderer->GetPropertyBlock(block);
  const engine::Material* shared = renderer->sharedMaterial();
  // A colour is written only where the shared material has that property; the block keeps its
  // other values.
  if (shared && shared->HasProperty(_ShaderBaseColorPropertyName))
    block.SetColor(_ShaderBaseColorPropertyName, isOwn ? _MyTowerBaseColor : _EnemyTowerBaseColor);
  if (shared && shared->HasProperty(_ShaderEmissionColorPropertyName))
    block.SetColor(_ShaderEmissionColorPropertyName, isOwn ? _MyTowerEmissionColorB : _EnemyTowerEmissionColorB);
  renderer->SetPropertyBlock(block);
  if (auto* expansion = pawn->FindTemplateScript<MonsterPawnExpansion_GuildBattleTower>())
    expansion->SetBasicAttackIdx(isOwn ? _MyTowerSkillIdx : _EnemyTowerSkillIdx);
}

// Repeats the colouring once team data has changed. A tower with no pawn yet is skipped and gets
// its colours from PlaceGuildBattleMatePawn when it appears.
void GuildBattleTowerDirector::RefreshTowerColor() {
  const GB::cTeamInfo* own = OwnSide();
  ZoneWorld* zone = WorldManager::curZoneWorld();
  if (!own || !zone) return;
  for (const int64_t tableIndex : own->LiveTowerList())
    if (auto* mate = dynamic_cast<MatePawn*>(zone->GetMatePawnFromTableIndex(tableIndex))) FillTowerData(mate);
}

// Places a broken tower model for the towers in the map's spawn list, to be shown when the real
// one has died. On the way it registers the towers with the battle data.
engine::Routine GuildBattleTowerDirector::CreateDummyTowerPawn(engine::Transform* brokenRoot) {
  engine::Ref<GuildBattleTowerDirector> self(this);
  engine::Ref<engine::Transform> root(brokenRoot);
  const int64_t map = CurMapIndex();
  const auto rows = SpawnListOfMap(map);
  GB* gb = GuildBattle();
  for (const auto& row : rows) {
    const auto monster = detail::Row(TableManager::monsterBasicTable(), row->MONSTER_INDEX);
    if (!monster || !GB::cInGameInfo::CheckTower(monster->UNIT_TYPE)) continue;
    // Registered before the model is loaded, so a tower whose model fails still counts in the
    // total.
    if (gb) gb->InGameInfo().AddTotalTowerList(monster->INFLUENCE_TYPE, monster->UNIT_TYPE, row->MONSTER_INDEX);
    engine::Ref<engine::GameObject> made;
    co_await AssetManager::CreateAssetAsync<engine::GameObject>(
        kBrokenTowerAsset, [&made](engine::GameObject* go) { made = go; }, root.Get(), false, false);
    if (!self) co_return;
    cMonsterSpawnTable::RecordPtr spawn;
    const auto* spawns = TableManager::monsterSpawnTable();
    // There is one model per monster index, so a second row with the same index is turned away, as
    // is a row without a spawn place.
    const bool placed = made && _DummyTowerData.count(row->MONSTER_INDEX) == 0 && spawns &&
                        spawns->TryGetRecord(map, row->SPAWN_LIST_INDEX, spawn) && spawn;
    if (!placed) {
      MyDebug::LogError(std::string("CreateAssetAsync x == null : ") + kBrokenTowerAsset);
      // A model that cannot be placed would otherwise stay under the root with nothing pointing to
      // it.
      if (made) engine::Object::Destroy(made.Get());
      continue;
    }
    engine::Transform* tm = made->transform();
    tm->SetPosition({spawn->POS_X, spawn->POS_Y, spawn->POS_Z});
    tm->SetRotation(engine::Quaternion::Euler(0.0f, spawn->ROT_Y, 0.0f));
    if (const auto resource = detail::Row(TableManager::monsterResourceTable(), row->MONSTER_INDEX))
      tm->SetLocalScale({resource->MESH_SCALE, resource->MESH_SCALE, resource->MESH_SCALE});
    made->SetActive(true);
    // A broken tower must not glow, so both emission values are set to 0. The loop covers the
    // direct children, not deeper levels.
    for (int i = 0; i < tm->childCount(); ++i) {
      if (auto* renderer = tm->GetChild(i)->gameObject()->GetComponent<engine::Renderer>()) {
        SetGlow(renderer, _ShaderEmissionPropertyNameA, 0.0f);
        SetGlow(renderer, _ShaderEmissionPropertyNameB, 0.0f);
      }
    }
    _DummyTowerData[row->MONSTER_INDEX] = made;
  }
}

// Null means either that the index is unknown or that its model has been destroyed; the callers
// need not tell the two apart.
engine::GameObject* GuildBattleTowerDirector::BrokenTowerModel(int64_t tableIndex) const {
  auto it = _DummyTowerData.find(tableIndex);
  return it == _DummyTowerData.end() ? nullptr : it->second.Get();
}

void GuildBattleTowerDirector::SetActiveBrokenTowerModel(int64_t tableIndex, bool show) {
  engine::GameObject* model = BrokenTowerModel(tableIndex);
  if (!model) {
    MyDebug::Log("UpdateTowerModel_NotFoundTableIdx  TableIdx : " + std::to_string(tableIndex),
                 WORLD_GuildBattle_01::kLogColour);
    return;
  }
  model->SetActive(show);
  // The broken model replaces the fading tower, so a fade still running is ended here. Hiding the
  // model leaves a fade alone.
  if (show) StopDirection(tableIndex);
}

void GuildBattleTowerDirector::StartTowerDeadDirection(CharacterPawn* pawn) {
  // One fade per tower: a second start event for the same table index is ignored while the first
  // is running.
  if (!pawn || _PlayingCo.count(pawn->GetTableIndex()) != 0) return;
  auto data = std::make_shared<DirectionData>();
  // Entered before the routine starts, because the routine removes this entry when it is done. The
  // handle stored next is what StopDirection needs to stop it.
  _PlayingCo[pawn->GetTableIndex()] = data;
  data->_PlayCo = StartRoutine(Co_TowerDeadDirection(engine::Ref<CharacterPawn>(pawn), data));
}

void GuildBattleTowerDirector::StopDirection(int64_t tableIndex) {
  auto it = _PlayingCo.find(tableIndex);
  if (it == _PlayingCo.end()) return;
  // Copied before the erase, which may release the map's entry, as the data is still needed to
  // stop the routine and clear the glow.
  std::shared_ptr<DirectionData> data = it->second;
  _PlayingCo.erase(it);
  StopRoutine(data->_PlayCo);
  data->_PlayCo = {};
  data->Clear();
}

// Fades a dying tower's glow over a share of its death animation. With an animation of 2 s and a
// ratio of 0.5 the fade takes 1 s, so after 0.25 s a quarter of the glow is gone.
engine::Routine GuildBattleTowerDirector::Co_TowerDeadDirection(engine::Ref<CharacterPawn> pawn,
                                                                 std::shared_ptr<DirectionData> data) {
  // Read at the start, since the pawn may be gone by the time the entry has to be erased.
  const int64_t tableIndex = pawn ? pawn->GetTableIndex() : 0;
  const float fadeTime = pawn ? pawn->GetDeadAnimationLength() * _TowerFadeOutDurationRatio : 0.0f;
  if (PawnModel* model = pawn ? pawn->Model() : nullptr) {
    for (const auto& renderer : model->Renderers())
      if (renderer)
        data->_MaterialDatas.emplace_back(renderer.Get(), renderer->sharedMaterial(), _ShaderEmissionPropertyNameA,
                                          _ShaderEmissionPropertyNameB);
  }
  float elapsed = 0.0f;
  float ratio = 0.0f;
  // The body runs before the test, so even a fade of no length sets the glow to 0 and gives one
  // frame away.
  do {
    elapsed += engine::Time::deltaTime();
    // A zero fade time gives x/0 = inf (or NaN for 0/0): both end at once.
    const float r = elapsed / fadeTime;
    ratio = std::isnan(r) ? 1.0f : std::clamp(r, 0.0f, 1.0f);
    for (TowerMaterialData& m : data->_MaterialDatas) m.SetRatio(ratio);
    co_await engine::NextFrame{};
  } while (ratio < 1.0f);
  data->Clear();
  data->_PlayCo = {};
  // With the entry gone, the same tower can start a new fade if it dies again.
  _PlayingCo.erase(tableIndex);
}

// ---- The world.

void WORLD_GuildBattle_01::BindScene() {
  // Fills in what the scene has left unset and keeps what is set. The lookups go by object name,
  // so the names in the map and the strings here must agree.
  engine::GameObject* go = gameObject();
  // Takes the component from this game object or adds a new one, so the directors and camera
  // movers exist even on a map that was not given them.
  auto take = [go]<class T>(engine::Ref<T>& field) {
    if (!field) field = go->GetComponent<T>();
    if (!field) field = go->AddComponent<T>();
  };
  take(_OuttroCameraTranslate);
  take(_OuttroCameraRotater);
  take(_TowerDirector);
  take(_NexusDirector);
  engine::Transform* root = transform();
  if (!_OuttroStartCam) {
    if (engine::Transform* cam = root->Find("WORLD_CAMERA/CAM_OuttroStart"))
      _OuttroStartCam = cam->GetComponent<engine::VirtualCamera>();
  }
  if (!_DummyNexusPawnRoot) _DummyNexusPawnRoot = root->Find("TM_DummyNexusPawnRoot");
  if (!_DummyTowerPawnRoot) _DummyTowerPawnRoot = root->Find("TM_DummyTowerPawnRoot");
  if (_camTarget.empty()) {
    // The targets are numbered from 1 and the search stops at the first gap: with 1, 2 and 4 in
    // the scene, two are taken.
    for (int i = 1;; ++i) {
      engine::Transform* target = root->Find("TM_CamTarget_" + std::to_string(i));
      if (!target) break;
      _camTarget.emplace_back(target);
    }
  }
  if (GuildBattleNexusDirector* nexus = _NexusDirector.Get()) {
    if (!nexus->_ATeamNexusShowTr) nexus->_ATeamNexusShowTr = root->Find("TM_ATeamNexusShow");
    if (!nexus->_BTeamNexusShowTr) nexus->_BTeamNexusShowTr = root->Find("TM_BTeamNexusShow");
  }
}

engine::Transform* WORLD_GuildBattle_01::ATeamNexusShowTr() const {
  return _NexusDirector ? _NexusDirector->ATeamNexusShowTr() : nullptr;
}
engine::Transform* WORLD_GuildBattle_01::BTeamNexusShowTr() const {
  return _NexusDirector ? _NexusDirector->BTeamNexusShowTr() : nullptr;
}

// An observer is known by the leader's character: its table index is in the settings' list of
// invisible characters. Without a leader the answer is false.
bool WORLD_GuildBattle_01::IsObserverLeader() {
  DataManager* dm = DataManager::inst();
  const std::shared_ptr<cCharacterData> leader = dm ? dm->LeaderCharData() : nullptr;
  if (!leader) return false;
  const auto& invisible = SystemSettingDocument::INVISIBLE_CHARACTER_INDEX();
  return std::find(invisible.begin(), invisible.end(), leader->TableIndex()) != invisible.end();
}

void WORLD_GuildBattle_01::Awake() {
  ZoneWorld::Awake();
  // Comes before the subscriptions, since their handlers use the directors and camera targets
  // bound here.
  BindScene();
  _gvgSubscriptions.Add(EventManager::OnEventAsObservable<cInputObserverEvent>(eEventType::INPUT_CAMERA_TARGET)
                            .Subscribe([this](const std::shared_ptr<cInputObserverEvent>& e) {
                              // The event reaches ordinary players too; just an observer may move
                              // the view.
                              if (e && IsObserverLeader()) SetObserveView(e->Value);
                            }));
  _gvgSubscriptions.Add(EventManager::OnEventAsObservable(eEventType::CLOSE_CUR_WORLD)
                            .Subscribe([](const EventManager::Record&) {
                              GameServices::Windows().CloseWindow(kHudPopup);
                              if (IsObserverLeader()) WorldHud().SetGvGEventObserverUI(false);
                            }));
  _gvgSubscriptions.Add(EventManager::OnEventAsObservable<cMatePawnInitEvent>(eEventType::MATE_PAWN_INIT)
                            .Subscribe([this](const std::shared_ptr<cMatePawnInitEvent>& e) {
                              MatePawn* pawn = e ? e->_InitMatePawn.Get() : nullptr;
                              if (!pawn) return;
                              const auto monster = detail::Row(TableManager::monsterBasicTable(), pawn->GetTableIndex());
                              // The event comes for mates of other kinds as well, so the unit type
                              // decides whether the battle places the pawn.
                              if (monster && GB::cInGameInfo::CheckGuildBattleMatePawn(monster->UNIT_TYPE, true))
                                PlaceGuildBattleMatePawn(pawn);
                            }));
}

void WORLD_GuildBattle_01::OnDestroy() {
  // The handlers capture this, so they are cut off before the members they use are cleared.
  _gvgSubscriptions.Dispose();
  _OuttroCameraTranslate = nullptr;
  _OuttroCameraRotater = nullptr;
  _TowerDirector = nullptr;
  _NexusDirector = nullptr;
  ZoneWorld::OnDestroy();
}

// Puts a building of the battle where its data says and lets the right director colour it. Without
// pawn data it is left where it is; without a monster row it is placed but not coloured.
void WORLD_GuildBattle_01::PlaceGuildBattleMatePawn(MatePawn* pawn) {
  DataManager* dm = DataManager::inst();
  // Nexus, towers, guardians and turrets are mates of the battle, never other players.
  std::shared_ptr<cMatePawnData> data;
  if (!dm || !dm->MatePawnDatas().TryGetValue(pawn->GetPawnID(), data) || !data) return;
  // Switched off before the position is written, so that navigation has no say in where the
  // building stands.
  if (engine::NavMeshAgent* agent = pawn->Agent()) agent->SetEnabled(false);
  pawn->transform()->SetPosition(data->Position());
  pawn->transform()->SetRotation(engine::Quaternion::Euler(0.0f, data->Direction(), 0.0f));
  const auto monster = detail::Row(TableManager::monsterBasicTable(), pawn->GetTableIndex());
  if (!monster) return;
  switch (monster->UNIT_TYPE) {
    case eNetMonsterUnitType::HOME:
      if (engine::Animator* animator = pawn->Animator()) animator->SetEnabled(false);
      if (_NexusDirector) _NexusDirector->FillNexusColor(pawn);
      break;
    case eNetMonsterUnitType::TOWER:
    case eNetMonsterUnitType::HOME_TURRET:
      if (_TowerDirector) _TowerDirector->FillTowerData(pawn);
      break;
    default:
      break;
  }
}

// The value counts from 1. With three targets, 1 to 3 pick entries 0 to 2, while 0 or 4 drops the
// target and gives the audio listener back to the leader. Testing for at least 1 first keeps
// negative values out of the cast.
void WORLD_GuildBattle_01::SetObserveView(int32_t value) {
  WorldHud().SetGvGEventObserverUI(true);
  if (value >= 1 && static_cast<size_t>(value) <= _camTarget.size()) {
    CameraManager::SetObserverCam(_camTarget[static_cast<size_t>(value) - 1].Get(), eCameraMode::FREE);
    // The ears follow the view: while a fixed target is watched, sound is heard from the world
    // camera and not from the leader.
    CameraManager::AttachAudioListenerAtWorldMain();
    return;
  }
  CameraManager::SetObserverCam(nullptr, eCameraMode::FREE);
  if (auto* leader = dynamic_cast<PlayerPawn*>(GetLeaderPawn())) leader->AttachAudioListener();
}

// Brings the battle to its start: load everything, wait for the deck state, open the main and
// ready windows, then drop the loading window, start the music and show the canvas. The skip
// notice ends it, but just for an intro type of NONE.
engine::Routine WORLD_GuildBattle_01::SetupInstanceWorld(eInstanceIntroType introType) {
  engine::Ref<WORLD_GuildBattle_01> self(this);
  SetIntroType(introType);
  co_await PlayIntroCutscene();
  if (!self) co_return;
  co_await WaitGuildBattle([] { return !GuildBattle() || GuildBattle()->IsReadyDeckState(); }, "deck state");
  if (!self) co_return;
  co_await GameServices::Windows().SetupRunMain();
  if (!self) co_return;
  engine::AnyList readyArgs;
  readyArgs.emplace_back(kReadyOpenPlayGuildBattle);
  co_await GameServices::Windows().OpenWindowAsync(kReadyWindow, std::move(readyArgs));
  if (!self) co_return;
  IGameWindows& windows = GameServices::Windows();
  // Removed after the ready window is open, so the player goes from one to the other. The false
  // argument is the same as in the boss world, where it keeps the window from reporting the map
  // again; PlayIntroCutscene has already done so.
  if (windows.Exists(WorldManager::kLoadingWindow)) {
    engine::AnyList args;
    args.emplace_back(false);
    windows.DestroyWindowWithArgs(WorldManager::kLoadingWindow, std::move(args));
  }
  const int64_t map = CurMapIndex();
  const std::optional<MapScenes> scenes = MapScenes::Find(map);
  // A map without an entry or with a sound index below 1 stays silent with an error in the log,
  // and the set-up goes on.
  if (!scenes) {
    MyDebug::LogErrorFormat("InstanceGameMode : Not Find mapBasicTable : curMapIndex = {0}", {map});
  } else if (scenes->soundIndex < 1) {
    MyDebug::LogErrorFormat("InstanceGameMode : mapBasicTable MAP_SOUND_INDEX = 0 : curMapIndex = {0}", {map});
  } else {
    GameServices::Sound().PlayBGM(scenes->soundIndex, 0.75f, 1.0f);
  }
  CutsceneManager::Services().ShowCanvas();
  co_await engine::NextFrame{};
  if (!self) co_return;
  if (IntroType() != eInstanceIntroType::NONE) {
    co_await engine::NextFrame{};
    co_return;
  }
  // True as well when the world is gone, as the wait would otherwise go on without end.
  auto started = [self] { return !self || self->State() > eNetInstanceState::WAIT; };
  co_await WaitGuildBattle(std::move(started), "instance start");
  if (!self) co_return;
  if (DataManager* dm = DataManager::inst()) dm->InstanceDungeonData().SendPK_InstanceSkipCutscene();
  co_await engine::NextFrame{};
}

// Plays no film: it gathers what the battle needs before the server is told that the map is
// loaded. SetupInstanceWorld calls it first and relies on the ready window being created here.
engine::Routine WORLD_GuildBattle_01::PlayIntroCutscene() {
  engine::Ref<WORLD_GuildBattle_01> self(this);
  co_await engine::NextFrame{};
  if (!self) co_return;
  if (DataManager* dm = DataManager::inst()) {
    // The answer lands in the battle data, which is why the next line watches that data and not
    // this call.
    dm->SendHttp_GuildBattleTarget(nullptr);
    co_await WaitGuildBattle([] { return !GuildBattle() || GuildBattle()->HasTargetGuildData(); }, "target guild");
    if (!self) co_return;
  }
  // Created ahead, so that opening it later in the set-up is quick.
  co_await GameServices::Windows().PostCreateWindow(kReadyWindow);
  if (!self) co_return;
  if (const std::optional<MapScenes> scenes = MapScenes::Find(CurMapIndex());
      scenes && scenes->areaType == eNetAreaType::INSTANCE_GVG) {
    co_await GameServices::Windows().OpenWindowAsync(kHudPopup);
    if (!self) co_return;
  }
  if (_TowerDirector) co_await _TowerDirector->CreateDummyTowerPawn(_DummyTowerPawnRoot.Get());
  if (!self) co_return;
  if (_NexusDirector) co_await _NexusDirector->CreateDummyNexusCo(_DummyNexusPawnRoot.Get());
  if (!self) co_return;
  co_await CreateMyPawn();
  if (!self) co_return;
  // Comes last on purpose: from here on the server may act as if everything above were in place.
  NetworkManager::inst().SendNtfyMapLoadComPlete();
}

// The canvas and windows go at once; the rest runs over many frames in the routine.
void WORLD_GuildBattle_01::PlayInstanceOuttroCutScene() {
  CutsceneManager::Services().HideCanvas();
  ModelServices::Windows().CloseWindowToHome();
  StartRoutine(PlayGvgOutroCutScene());
}

// Chooses the spot in front of the losing nexus, by the same rule as LosingDummyNexus, and the two
// must stay in step or the camera would watch the wrong nexus. A TEAM_A player who loses is shown
// team A's. Other results give null and the camera stays.
engine::Transform* WORLD_GuildBattle_01::OuttroTarget(eNetGuildBattleResult result) const {
  const GB::cTeamInfo* own = OwnSide();
  if (!own) return nullptr;
  const eNetInfluenceType side = own->TeamType();
  if (result == eNetGuildBattleResult::WIN) {
    if (side == eNetInfluenceType::TEAM_A) return BTeamNexusShowTr();
    if (side == eNetInfluenceType::TEAM_B) return ATeamNexusShowTr();
  } else if (result == eNetGuildBattleResult::LOSE) {
    if (side == eNetInfluenceType::TEAM_A) return ATeamNexusShowTr();
    if (side == eNetInfluenceType::TEAM_B) return BTeamNexusShowTr();
  }
  return nullptr;
}

// Plays the end in stages: the camera rises above its present place, the result is awaited, the
// camera travels to the losing nexus, the nexus breaks, and the result window opens.
engine::Routine WORLD_GuildBattle_01::PlayGvgOutroCutScene() {
  engine::Ref<WORLD_GuildBattle_01> self(this);
  MyDebug::Log("GuildBattle Start OuttroCutScene", kLogColour);
  IGameWindows& windows = GameServices::Windows();
  if (windows.IsShow(kObserveWindow)) windows.CloseWindow(kObserveWindow);
  CMPawnCamera* main = CameraManager::camWorldMain();
  if (main) main->ClearTarget();
  ForceDisappearAllPawn(true);
  if (DataManager* dm = DataManager::inst()) dm->ClearOtherDatas(false);
  if (_DummyNexusPawnRoot) _DummyNexusPawnRoot->gameObject()->SetActive(true);
  MyDebug::Log("GuildBattle Outtro Start CameraMoving_1", kLogColour);

  if (main && _OuttroStartCam) {
    // The start camera takes over the main camera's ground position and heading. From (10, 5, 20)
    // with a yaw of 90 it goes to (10, kOuttroRiseHeight, 20), looking at kOuttroPitch with the
    // yaw still 90. It is placed before it is shown, so the blend has its goal.
    const engine::Vector3 p = main->transform()->position();
    const engine::Vector3 euler = main->transform()->rotation().eulerAngles();
    _OuttroStartCam->lens().farClipPlane = _OuttroCamFarClip;
    _OuttroStartCam->transform()->SetPosition({p.x, kOuttroRiseHeight, p.z});
    _OuttroStartCam->transform()->SetRotation(engine::Quaternion::Euler(kOuttroPitch, euler.y, euler.z));
    main->SetToFixCameraBlendData(engine::BlendStyle::EaseInOut, kOuttroBlendSeconds);
    main->SetFromFixCameraBlendData(engine::BlendStyle::EaseInOut, kOuttroBlendSeconds);
    main->SetFixCamera(_OuttroStartCam.Get());
    main->ShowFixCamera();
  }
  // As long as the blend set above. It is waited for even without a camera, so the stages keep
  // their timing.
  co_await engine::WaitForSeconds{kOuttroBlendSeconds};
  if (!self) co_return;
  MyDebug::Log("GuildBattle Outtro Complete CameraMoving_1", kLogColour);
  MyDebug::Log("GuildBattle WaitGuildBattleResultData", kLogColour);
  // The result is pushed by the server and decides where the camera goes, so this wait has no
  // limit and is just logged when it is long.
  co_await WaitGuildBattle([] { return !GuildBattle() || GuildBattle()->GuildBattleResultData() != nullptr; },
                           "result push");
  if (!self) co_return;
  MyDebug::Log("GuildBattle RecvGuildBattleResultData", kLogColour);
  MyDebug::Log("GuildBattle Outtro Start CameraMoving_2", kLogColour);
  std::shared_ptr<NetPacket::sNetGuildBattleResultT> mine;
  {
    DataManager* dm = DataManager::inst();
    const uint64_t guild = dm ? dm->GuildData().Uid() : 0;
    // Without a guild the player has no entry: 0 is also an entry's unset uid.
    if (GB* gb = GuildBattle(); guild != 0 && gb && gb->GuildBattleResultData()) {
      // Looks for the own guild's entry, since the list holds both sides and the result is told
      // from each guild's view.
      for (const auto& entry : gb->GuildBattleResultData()->StateList)
        if (entry && entry->GuildUid == guild) mine = entry;
    }
    if (!mine) MyDebug::LogError("StateList MyTeamData Is Null");
  }
  // Without an own entry there is no losing nexus to show. The skip notice and the result window
  // below still follow.
  if (mine) {
    const eNetGuildBattleResult result = mine->Result;
    // The camera's fixed camera is the outtro's; a camera without a rig has none.
    engine::VirtualCamera* fixed = main ? main->GetFixCamera() : nullptr;
    // Falls back on the start camera, which has been moved but may not have been taken up by the
    // main camera.
    if (!fixed) fixed = _OuttroStartCam.Get();
    engine::Transform* host = fixed ? fixed->transform() : nullptr;
    if (engine::Transform* target = OuttroTarget(result)) {
      // Moving and turning start together and run side by side; the wait below lasts until both
      // are done.
      if (_OuttroCameraTranslate) _OuttroCameraTranslate->StartTranslater(host, target, nullptr);
      if (_OuttroCameraRotater) _OuttroCameraRotater->StartRotater(host, target->rotation());
    }
    // A mover that never arrives (a scene speed of 0) must not keep the result
    // from the player: after the limit the nexus breaks and the result opens.
    const float giveUpAt = engine::Time::time() + g_guildBattleWaitSeconds;
    // A mover counts as running while its component is active and enabled. A destroyed world or a
    // missing mover counts as not moving, so neither holds the loop.
    auto moving = [self] {
      return self && ((self->_OuttroCameraTranslate && self->_OuttroCameraTranslate->isActiveAndEnabled()) ||
                      (self->_OuttroCameraRotater && self->_OuttroCameraRotater->isActiveAndEnabled()));
    };
    while (moving() && engine::Time::time() < giveUpAt) co_await engine::NextFrame{};
    if (moving())
      MyDebug::LogErrorFormat("GuildBattle : the outtro camera did not arrive after {0} s, not waited for any longer",
                              {g_guildBattleWaitSeconds});
    if (!self) co_return;
    MyDebug::Log("GuildBattle Outtro End CameraMoving_2", kLogColour);
    if (_NexusDirector) co_await _NexusDirector->PlayDeadAnim(result);
    if (!self) co_return;
    MyDebug::Log("GuildBattle End NexusBroken", kLogColour);
  }
  // Sent on both paths, with or without an own entry, and before the result window is opened.
  if (DataManager* dm = DataManager::inst()) dm->InstanceDungeonData().SendPK_InstanceSkipCutscene();
  co_await GameServices::Windows().OpenWindowAsync(kResultWindow);
}

// ---- Scene values.

BOOST_DESCRIBE_STRUCT(GuildBattleNexusDirector, (),
                      (_NexusDustEffectStartTimeRatio, _DeadAnimDelayTime, _BrokenRedEffectName, _BrokenBlueEffectName,
                       _BrokenSoundName))
BOOST_DESCRIBE_STRUCT(GuildBattleTowerDirector, (),
                      (_EnemyTowerSkillIdx, _MyTowerSkillIdx, TowerHeadRendererIndex, _ShaderEmissionPropertyNameA,
                       _ShaderEmissionPropertyNameB, _ShaderEmissionColorPropertyName, _ShaderBaseColorPropertyName,
                       _TowerFadeOutDurationRatio))
BOOST_DESCRIBE_STRUCT(GvgOuttro_CameraRotater, (), (_RotateSpeed))
BOOST_DESCRIBE_STRUCT(GvgOuttro_CameraTraslater, (),
                      (_StartSpeed, _MaxSpeed, _MinSpeed, _Acceleration, _Deceleration, _DecelerationDistance,
                       _StopDistance))
BOOST_DESCRIBE_STRUCT(WORLD_GuildBattle_01, (), (_OuttroCamFov, _OuttroCamFarClip, _IsRecvPacket))

namespace {

template <class T>
void RegisterGuildBattleSceneType() {
  // A type whose name is already registered is left as it is, so calling this again adds nothing.
  if (!engine::ComponentRegistry::Find(T::StaticType().name)) engine::ComponentRegistry::Register<T>();
}

}  // namespace

// Lists the same five types whose scene values are described above; a type added there belongs
// here as well.
void RegisterGuildBattleSceneTypes() {
  RegisterGuildBattleSceneType<GuildBattleNexusDirector>();
  RegisterGuildBattleSceneType<GuildBattleTowerDirector>();
  RegisterGuildBattleSceneType<GvgOuttro_CameraRotater>();
  RegisterGuildBattleSceneType<GvgOuttro_CameraTraslater>();
  RegisterGuildBattleSceneType<WORLD_GuildBattle_01>();
}

}  // namespace VORN
