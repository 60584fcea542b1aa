/*
 * Runs a zone map from waking to destruction: portals, taps, automatic hunting, event routing and
 * the instance intro. Awake builds the portal list from the tables and Start turns it into trigger
 * colliders and arrows, while InitPawn sets up the pawn factory, the reactive values and the event
 * routes. Subscriptions and routines outlast single calls, so they hold an engine::Ref to the
 * world and test it before use. What needs a concrete pawn class goes through ZonePawnOps.
 * OnDestroy undoes the camera registration, the routines and the pawn subscriptions.
 */
#include "world/zone/ZoneWorld.h"

#include <exception>
#include <limits>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/MemoCast.h"
#include "engine/Navigation.h"
#include "engine/Transform.h"
#include "engine/physics/Colliders.h"
#include "framework/BaseAssetManager.h"
#include "framework/ExtensionsObjects.h"
#include "framework/MyDebug.h"
#include "pawns/core/BasePawn.h"
#include "pawns/factory/GadgetPawnFactory.h"
#include "pawns/fx/FxEntry.h"
#include "pawns/fx/FxFactory.h"
#include "presentation/camera/CMPawnCamera.h"
#include "runtime/Format.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "shell/CameraManager.h"
#include "shell/ConfigManager.h"
#include "shell/CutsceneManager.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "shell/UpdateManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cTargetData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cMapPortalTable.h"
#include "tables/gen/cPortalLinkTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZonePawnOps.h"

namespace VORN {

namespace {

// Time the arrival effects of a waypoint move stay before OnDestroyLoadingUI gives them back.
constexpr float kTeleportFxSeconds = 2.0f;
// Taps on the world count only while this window is showing.
constexpr const char* kRunMain = "UIPanel_RunMain";

// The pawn id each routed event names.
struct RoutedEvent {
  // The key of the row. FindRouted returns the first match, so a type belongs in the table once.
  eEventType type;
  bool levelUpOrStance;  // matched against the slot data's pawn id, never monsters or mates
  bool battle;           // not routed in the arena world
  // Reads the pawn id out of the record; 0 when the record is of another class.
  int32_t (*pawnId)(const cEventBase&);
};

// The field is a template argument, so each use becomes a plain function that fits
// RoutedEvent::pawnId without any captured state.
template <class T, int32_t T::*Field>
int32_t FieldOf(const cEventBase& e) {
  const auto* r = engine::RememberedCast<const T>(&e);
  return r ? r->*Field : 0;
}
// The victim's id sits one level deeper than the other ids, in target data that may be null.
int32_t VictimId(const cEventBase& e) {
  const auto* r = engine::RememberedCast<const cBattleVictimEvent>(&e);
  return r && r->_targetData ? r->_targetData->ActorId() : 0;
}

// One row is enough to subscribe an event and find its pawn. The table is static, so subscriptions
// may keep pointers to its rows.
const RoutedEvent kRoutedEvents[] = {
    {eEventType::USER_CHARACTER_LEVEL_UP, true, false, &FieldOf<cUserCharacterLevelUpEvent, &cUserCharacterLevelUpEvent::_pawnId>},
    {eEventType::COMMON_CHARACTER_CHANGE_STANCE, true, false, &FieldOf<cPawnChangeStance, &cPawnChangeStance::_pawnId>},
    {eEventType::PAWN_UPDATE_STATUS, false, true, &FieldOf<cPawnUpdateStatusEvent, &cPawnUpdateStatusEvent::_pawnId>},
    {eEventType::BATTLE_CASTING_SKILL, false, true, &FieldOf<cBattleCastingSkillEvent, &cBattleCastingSkillEvent::_castPawnId>},
    {eEventType::BATTLE_CASTING_SKILL_STOP, false, true,
     &FieldOf<cBattleCastingSkillStopEvent, &cBattleCastingSkillStopEvent::_castPawnId>},
    {eEventType::BATTLE_VICTIM, false, true, &VictimId},
    {eEventType::BUFF_ADD, false, true, &FieldOf<cBuffAddEvent, &cBuffAddEvent::pawnId>},
    {eEventType::GADGET_INTERACTION_CANCEL, false, true, &FieldOf<cGadgetInteractionEvent, &cGadgetInteractionEvent::_pawnId>},
    {eEventType::GADGET_INTERACTION_END, false, true, &FieldOf<cGadgetInteractionEvent, &cGadgetInteractionEvent::_pawnId>},
};

const RoutedEvent* FindRouted(eEventType type) {
  for (const RoutedEvent& r : kRoutedEvents)
    if (r.type == type) return &r;
  return nullptr;
}

// A missing table or key reads as 0, so a lost setting gives a zero range or speed and no error.
float SystemValue(std::string_view key) {
  const cSystemValueTable* values = TableManager::systemValueTable();
  return values ? values->TryGetSingle(key, 0.0f) : 0.0f;
}

// Without a data manager every option reads as off.
bool HasOption(eOptionCategory category, int32_t flag) {
  DataManager* dm = DataManager::inst();
  return dm && dm->OptionData().CheckHaveOptionSetting(category, flag);
}

// `e` is null for a thrown object that is not a std::exception.
void LogFault(const char* where, const std::exception* e) {
  MyDebug::LogError(std::string("ZoneWorld ") + where + " failed: " + (e ? e->what() : "unknown error"));
}

}  // namespace

ZoneWorld::ZoneWorld() = default;
ZoneWorld::~ZoneWorld() = default;

// Works in two passes: first it picks a link for each portal of the map, then it resolves each
// link to its start and destination records. Missing tables give an empty list, and a bad link is
// logged and left out without stopping the rest.
std::vector<sMapPortalInfo> ZoneWorld::BuildMapPortalInfos(int64_t mapIndex) {
  std::vector<sMapPortalInfo> infos;
  const cMapPortalTable* portals = TableManager::mapPortalTable();
  const cPortalLinkTable* links = TableManager::portalLinkTable();
  if (!portals || !links || !portals->Records() || !links->Records()) return infos;
  std::vector<int64_t> linkIndexes;
  for (const auto& portalEntry : *portals->Records()) {
    const auto& portal = portalEntry.value;
    if (!portal || portal->MAP_INDEX != mapIndex) continue;
    for (const auto& linkEntry : *links->Records()) {
      const auto& link = linkEntry.value;
      if (link && link->START_PORTAL_INDEX == portal->PORTAL_INDEX) {
        linkIndexes.push_back(link->PORTAL_LINK_INDEX);
        // Only the first link that starts at a portal counts. A portal with links 7 and 9, in that
        // order, yields 7 alone, so it gets one entry.
        break;
      }
    }
  }
  // Turns the layer's index into a bit mask; an index of 3 would give 8.
  const int32_t characterMask = 1 << Consts::LAYER_INDEX_CHARACTER;
  for (int64_t linkIndex : linkIndexes) {
    cPortalLinkTable::RecordPtr link;
    cMapPortalTable::RecordPtr start;
    cMapPortalTable::RecordPtr dest;
    if (!links->TryGetRecord(linkIndex, link) || !link || !portals->TryGetRecord(link->START_PORTAL_INDEX, start) ||
        !start || !portals->TryGetRecord(link->DEST_PORTAL_INDEX, dest) || !dest) {
      MyDebug::LogErrorFormat("ZoneWorld portal link {0}: its start or destination portal is missing", {linkIndex});
      continue;
    }
    const engine::Vector3 at{start->POS_X, start->POS_Y, start->POS_Z};
    // The two ends use different columns: the trigger stands at the start portal's POS, while the
    // hero arrives at the destination portal's DEST_POS.
    const engine::Vector3 arrival{dest->DEST_POS_X, dest->DEST_POS_Y, dest->DEST_POS_Z};
    // A trigger there would never be met, and the arrival sends the hero off every mesh.
    if (!engine::NavMesh::IsWithinBounds(at) || !engine::NavMesh::IsWithinBounds(arrival)) {
      MyDebug::LogError(runtime::Format(
          "ZoneWorld portal link {0}: POS ({1}, {2}, {3}) of portal {4} or DEST_POS ({5}, {6}, {7}) of portal {8} "
          "is no finite point within ±{9}, left out",
          {linkIndex, at.x, at.y, at.z, start->PORTAL_INDEX, arrival.x, arrival.y, arrival.z, dest->PORTAL_INDEX,
           engine::NavMesh::kMaxCoordinate}));
      continue;
    }
    sMapPortalInfo info;
    info.PortalLinkIndex = linkIndex;
    // Besides placing the collider, this position identifies the portal in CheckPortal.
    info.Position = at;
    info.Radius = start->RADIUS;
    info.LayerMask = characterMask;
    info.DestMapIndex = dest->MAP_INDEX;
    info.DestPosition = arrival;
    info.ArrowPosition = {start->ARROW_POS_X, start->ARROW_POS_Y, start->ARROW_POS_Z};
    info.ArrowRotation = {start->ARROW_ROT_X, start->ARROW_ROT_Y, start->ARROW_ROT_Z};
    infos.push_back(info);
  }
  return infos;
}

// Tests the ray against every triangle and keeps the hit nearest to the ray's origin, measured
// squared on the ground plane. Hits offset by (3, 4) and (6, 8) score 25 and 100, so the first
// wins. The zero vector stands for "nothing hit", and OnInputPicking tests for it.
engine::Vector3 ZoneWorld::PickGroundPoint(const engine::NavMeshTriangulation& mesh, const engine::Ray& ray) {
  engine::Vector3 chosen = engine::Vector3::zero();
  float best = std::numeric_limits<float>::max();
  const auto& v = mesh.vertices;
  const auto& idx = mesh.indices;
  const int32_t vertexCount = static_cast<int32_t>(v.size());
  // Writing the bound as i + 2 avoids the unsigned wrap that size() - 2 would have on an empty
  // list. It also drops an incomplete last triple: with 7 indices, triangles start at 0 and 3 and
  // index 6 is ignored.
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    const int32_t a = idx[i], b = idx[i + 1], c = idx[i + 2];
    // A triangle that names a vertex outside the list is skipped, as reading it would run past the
    // array.
    if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
    engine::Vector3 hit;
    if (!Utils::IntersectRayTriangle(ray, v[a], v[b], v[c], hit)) continue;
    const float d = Arvelin::Extensions::SqrDistanceToXZ(hit, ray.origin);
    // Strictly less, so of two equally near hits the earlier triangle stays.
    if (d < best) {
      best = d;
      chosen = hit;
    }
  }
  return chosen;
}

void ZoneWorld::Awake() {
  BaseWorld::Awake();
  if (auto* cam = Find<CMPawnCamera>("WORLD_CAMERA/CAM_WorldMain"))
    CameraManager::SetCamera<CMPawnCamera>(CameraManager::kWorldMain, cam);
  DataManager* dm = DataManager::inst();
  // Has to be filled before Start, which creates one collider per entry.
  _mapPortalInfos = BuildMapPortalInfos(dm ? dm->curMapIndex() : 0);
  // The server may announce the instance's state while this world still
  // loads; the instance keeps it, and the world starts from it.
  _isInstanceWorld = dm && (dm->IsCurPvEWorld() || dm->IsCurZoneGvg());
  if (_isInstanceWorld) _state = dm->InstanceDungeonData().InstanceState;
  _triangulatedNavMesh = engine::NavMesh::CalculateTriangulation();
  SubscribeCreation();
  InitLOD();
}

// These subscriptions keep the interaction pawns in step with the quests and catch the end of
// loading. They are bound to this object's life, and each callback still tests `self`.
void ZoneWorld::SubscribeCreation() {
  engine::Ref<ZoneWorld> self(this);
  rx::AddTo(EventManager::OnEventAsObservable<cQuestStateEvent>(eEventType::QUEST_SET_STATE)
                .Subscribe([self](const std::shared_ptr<cQuestStateEvent>& e) {
                  if (!self || !e) return;
                  // A change to QUEST_NONE alone does not refresh the interaction pawns.
                  if (e->state != cQuestData_E_QUEST_STATE::QUEST_NONE) self->UpdateInteractionPawn();
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::QUEST_UPDATE_LIST).Subscribe([self](const auto&) {
    if (self) self->UpdateInteractionPawn();
  }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::COMMON_DESTROY_LOADING_UI).Subscribe([self](const auto&) {
    if (self) self->OnDestroyLoadingUI();
  }),
            this);
}

// Finishes an arrival once the loading screen is gone. The portal type is read first, since it
// decides on the teleport effect, and is cleared afterwards.
void ZoneWorld::OnDestroyLoadingUI() {
  WorldManager* wm = WorldManager::inst();
  if (!wm) return;
  if (wm->MovePortalType() == eNetPortalType::WAYPOINT) {
    engine::Ref<ZoneWorld> self(this);
    for (const PawnRef& slot : _userPawns) {
      BasePawn* pawn = slot.Get();
      if (!pawn) continue;
      // The effect is delivered through a callback, so it is noted for the later return only if it
      // was made and the world still exists.
      RentObjectFx(kPortalTeleportAsset, pawn->transform(), [self](engine::GameObject* fx) {
        if (self && fx) self->_teleportFx.emplace_back(fx);
      });
    }
    UpdateManager::OnDelayCall(this, kTeleportFxSeconds, [self] {
      if (!self) return;
      for (auto& fx : self->_teleportFx)
        if (fx) self->ReturnObjectFx(fx.Get());
      self->_teleportFx.clear();
    });
  }
  // Without this reset, the next closing of a loading screen would play the waypoint effect again.
  wm->SetMovePortalType(eNetPortalType::NONE);
  // The arrival of a move: the planned legs go on.
  wm->CheckAutoMove();
}

// Places the portals one after another, waiting for each arrow before going on to the next. Since
// the world may be destroyed during a wait, `self` is tested before members are touched again.
engine::Routine ZoneWorld::Start() {
  engine::Ref<ZoneWorld> self(this);
  // Subscribed before the first wait, so taps, portal checks and the hunting timer already work
  // while the arrows load.
  SubscribeFirstFrame();
  if (CMPawnCamera* world = CameraManager::camWorldMain()) {
    if (UICamera* ui = CameraManager::camUIMain()) {
      // The UI camera becomes an overlay before it joins the stack, because URP stacks only
      // overlay cameras on a base camera.
      ui->SetURPRenderType(engine::CameraRenderType::Overlay);
      world->SetURPCameraStack(ui->Camera());
    }
  }
  for (size_t i = 0; i < _mapPortalInfos.size(); ++i) {
    if (!self) co_return;
    // A copy, because the entry is used again after the wait below, when a reference into the list
    // might no longer hold.
    const sMapPortalInfo info = _mapPortalInfos[i];
    engine::GameObject* go = engine::GameObject::Create(kPortalColliderName);
    go->transform()->SetParent(TmEnvRoot(), false);
    go->transform()->SetPosition(info.Position);
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    // Kinematic and without gravity, the body stays at the portal and is not pushed about by
    // physics.
    body->SetIsKinematic(true);
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(info.Radius);
    sphere->SetIsTrigger(true);
    // Recorded before the arrow is requested, so the portal keeps its trigger even when the arrow
    // cannot be made.
    _portalColliders.emplace_back(go);

    engine::Ref<engine::GameObject> arrow;
    bool answered = false;
    co_await Arvelin::BaseAssetManager::CreateAssetAsync<engine::GameObject>(
        kPortalArrowAsset,
        [&arrow, &answered](engine::GameObject* made) {
          arrow = made;
          answered = true;
        },
        TmEnvRoot());
    if (!self) co_return;
    if (!arrow) {
      FxFactory::NoteUnmadeObject(kPortalArrowAsset);
      MyDebug::LogErrorFormat("ZoneWorld portal link {0}: the arrow {1} could not be made",
                              {info.PortalLinkIndex, std::string(kPortalArrowAsset)});
      // Only the arrow is lost; the next portal is still set up.
      continue;
    }
    arrow->transform()->SetPositionAndRotation(
        info.ArrowPosition, engine::Quaternion::Euler(info.ArrowRotation.x, info.ArrowRotation.y, info.ArrowRotation.z));
    _portalArrows.push_back(arrow);
    (void)answered;
  }
  if (!self) co_return;
  // Announced after every portal's arrow has been answered, whether it was made or not.
  if (EventManager* bus = EventManager::inst()) bus->OnCallEvent(eEventType::OPEN_ZONE_WORLD);
}

void ZoneWorld::SubscribeFirstFrame() {
  engine::Ref<ZoneWorld> self(this);
  rx::AddTo(UpdateManager::UpdateAsObservable(this).Subscribe([self](const rx::Unit&) {
    if (self) self->CheckPortal();
  }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cInputPickingEvent>(eEventType::INPUT_PICKING)
                .Subscribe([self](const std::shared_ptr<cInputPickingEvent>& e) {
                  // Without a leader there is nobody to send and no one to choose a target for.
                  if (!self || !e || !self->GetLeaderPawn()) return;
                  if (!GameServices::Windows().IsShow(kRunMain)) return;
                  self->OnInputPicking(e->_pos);
                }),
            this);
  if (DataManager* dm = DataManager::inst()) {
    rx::AddTo(dm->UserAutoHunting().Subscribe([self](const bool& on) {
      if (self) self->OnAutoHunting(on);
    }),
              this);
  }
  rx::AddTo(rx::Interval(1.0f).Subscribe([self](const int64_t&) {
    if (self) self->OnAutoHuntTimer();
  }),
            this);
}

// Runs every frame and sends a move request when the leader has touched a portal. Nothing is sent
// while a world loads. The portal is found by position and not by id, so of two portals on one
// point the first in the list would be used.
void ZoneWorld::CheckPortal() {
  for (const sMapPortalInfo& portal : _mapPortalInfos) {
    if (Arvelin::WorldControl::isLoadingWorld || !Arvelin::WorldControl::isTriggerLeader) return;
    if (!(_curTriggerPortalPos == portal.Position)) continue;
    // Cleared before the request goes out, so one touch sends one request and not one per frame.
    Arvelin::WorldControl::isTriggerLeader = false;
    if (WorldManager* wm = WorldManager::inst())
      wm->SendPkt_MovePortal(eNetPortalType::PORTAL, portal.PortalLinkIndex, 0, eQuestState::QUEST_NONE, nullptr);
    return;
  }
}

// A tap is tried as a pawn first and as ground second, each only when its option is on. A hit pawn
// becomes the target and ends the call without a walk. With ground touch off, the call ends before
// the picked target is removed; with it on, the target goes even if no ground was hit.
void ZoneWorld::OnInputPicking(const engine::Vector2& screenPos) {
  // The old marker goes first, whatever this tap turns out to mean.
  DisablePickingFx();
  CMPawnCamera* cam = CameraManager::camWorldMain();
  engine::Camera* camera = cam ? cam->Camera() : nullptr;
  if (!camera) return;
  const engine::Ray ray = camera->ScreenPointToRay(engine::Vector3(screenPos.x, screenPos.y, 0.0f));
  if (HasOption(eOptionCategory::GAMESETTING, static_cast<int32_t>(eOptionGameSetting::TARGETING_ON))) {
    if (BasePawn* pawn = TryGetIntersectRayPawn(ray, camera->transform()->position())) {
      SetPickingTargetPawn(pawn);
      return;
    }
  }
  if (!HasOption(eOptionCategory::GAMESETTING, static_cast<int32_t>(eOptionGameSetting::GROUND_TOUCH_ON))) return;
  // The map's walking mesh comes on after this world wakes: until the first
  // tap finds it, there is no ground to touch.
  if (_triangulatedNavMesh.indices.empty()) _triangulatedNavMesh = engine::NavMesh::CalculateTriangulation();
  const engine::Vector3 point = PickGroundPoint(_triangulatedNavMesh, ray);
  if (!(point == engine::Vector3::zero())) {
    WorldManager* wm = WorldManager::inst();
    // Must come before LeaderGoMove; the other way round it would stop the walk this tap starts.
    if (wm) wm->StopAutoMove();
    if (DataManager* dm = DataManager::inst()) {
      const bool keep =
          HasOption(eOptionCategory::AUTO_MANUAL, static_cast<int32_t>(eOptionAutoManual::MANUALMOVE_KEEP_AUTOSTATE_ON));
      // The option keeps automatic hunting on through a manual move, except in a city, where a
      // ground tap always switches it off.
      if (!keep || dm->curMapAreaType() == eNetAreaType::ZONE_CITY) dm->UserAutoHunting().SetValue(false);
    }
    // Shown before the walk is requested, so that the check after LeaderGoMove can still take it
    // down.
    if (FxFactory* factory = _fxFactory.Get()) factory->SetPickingFx(true, point);
    if (wm) {
      wm->LeaderGoMove(WorldManager::AUTO_MOVE_TYPE::NoneTarget, point, 0.0f, 0);
      // A tap where the leader stands starts no walk whose end would take
      // the marker down.
      if (wm->IsAutoMoveTrigger() == WorldManager::AUTO_MOVE_TYPE::None) DisablePickingFx();
    }
  }
  RemovePickingTargetPawn();
}

// Remembers where automatic hunting began, as the centre of its range. The zero vector means there
// is no such centre: hunting is off or the range is free. Switching on at (10, 0, 5) stores that
// point, and switching off stores zero.
void ZoneWorld::OnAutoHunting(bool on) {
  BasePawn* leader = GetLeaderPawn();
  if (!leader) return;
  const bool free =
      HasOption(eOptionCategory::AUTO_MANUAL, static_cast<int32_t>(eOptionAutoManual::AUTOBATTLE_TARGET_RANGE_FREE));
  _autoHuntRangeStartPositon = (!on || free) ? engine::Vector3::zero() : leader->transform()->position();
  _isReturnStartPos = false;
}

// Once a second, while hunting with a limited range, decides whether the minimap should be told
// about the range. Any one reason is enough: the player steers, the party's hunt type is not the
// default, a first-priority target exists, or a matching automatic move is under way.
void ZoneWorld::OnAutoHuntTimer() {
  DataManager* dm = DataManager::inst();
  BasePawn* leader = GetLeaderPawn();
  if (!dm || !leader || !dm->UserAutoHunting().Value()) return;
  if (HasOption(eOptionCategory::AUTO_MANUAL, static_cast<int32_t>(eOptionAutoManual::AUTOBATTLE_TARGET_RANGE_FREE)))
    return;
  bool raise = ZonePawnOps::Get().IsInputMoving(*leader) || dm->PartyData().IsNotDefaultAutoHuntType() ||
               HasFirstPriorityTarget();
  if (WorldManager* wm = WorldManager::inst()) {
    // Three quest moves and the plain ground walk count; other kinds of automatic move add no
    // reason.
    const auto kind = wm->IsAutoMoveTrigger();
    raise = raise || kind == WorldManager::AUTO_MOVE_TYPE::QUEST_TALK || kind == WorldManager::AUTO_MOVE_TYPE::QUEST_HUNT ||
            kind == WorldManager::AUTO_MOVE_TYPE::QUEST_GATHER || kind == WorldManager::AUTO_MOVE_TYPE::NoneTarget;
  }
  if (raise)
    if (EventManager* bus = EventManager::inst()) bus->OnMinimapAutoHuntRange(true, leader->transform()->position());
}

// The property exists only after InitPawn has made it; until then the mode reads as ALL_SELECT.
eTeamSelectMode ZoneWorld::TeamSelectModeValue() const {
  return _teamSelectMode ? _teamSelectMode->Value() : eTeamSelectMode::ALL_SELECT;
}

void ZoneWorld::ReadSettings() {
  _pcSightRange = SystemValue("PLAY_CHARACTER_SIGHT_RANGE");
  // Kept beside the plain range so that distance checks can compare squares: a range of 15 gives
  // 225.
  _sqrPcSightRange = _pcSightRange * _pcSightRange;
  _teamSingleSelectDistanceLimit = SystemValue("TEAM_DISTANCE_LIMITE");
  _teamAllSelectDistanceLimit = SystemValue("TEAM_DISTANCE");
  _leaderDistanceLimit = SystemValue("LEADER_DISTANCE_LIMITE");
  const float icon = SystemValue("UI_INTERACTION_ICON_OUTPUT");
  // Only the square is stored, so this must be compared with a squared distance: a setting of 5 is
  // held as 25.
  _uiInteractionIconOutPut = icon * icon;
  _magWalkSpeed = SystemValue("WALK_SPEED_ABILITY");
  _magSprintSpeed = SystemValue("RUSH_SPEED_ABILITY");
  _villageSprintSpeed = SystemValue("RUSH_MOVE_SPEED");
  _battleTargetResetRange = SystemValue("BATTLE_TARGET_RESET_RANGE");
}

// Sets up what the pawns need, in a fixed order: factory, appear events, select mode, reactive
// values, settings, then subscriptions. Appear events released before the factory stands would ask
// for pawns that cannot be rented yet.
engine::Routine ZoneWorld::InitPawn() {
  engine::Ref<ZoneWorld> self(this);
  InitNewPawn();
  co_await ZonePawnOps::Get().CreatePawnFactory(*this);
  if (!self) co_return;
  DataManager* dm = DataManager::inst();
  // Once the pool stands, the appear events held by a map move flow again.
  if (EventManager* bus = EventManager::inst()) bus->SetIsAppearEventObservable(true);
  // The choice is saved per family: uid 42 reads "42_USER_SELECT_MODE", and without a data manager
  // the uid is 0.
  const std::string key = std::to_string(dm ? dm->FamilyUid() : 0) + "_USER_SELECT_MODE";
  int32_t mode = ConfigManager::GetInt(eConfigCategoryType::USER, key, static_cast<int32_t>(eTeamSelectMode::ALL_SELECT));
  // A saved holding mode is valid only while its content is open; otherwise, or without the table,
  // it falls back to ALL_SELECT.
  if (mode == static_cast<int32_t>(eTeamSelectMode::SINGLE_SELECT_HOLDING) ||
      mode == static_cast<int32_t>(eTeamSelectMode::ALL_SELECT_HOLDING)) {
    const cContentsOpenTable* open = TableManager::contentsOpenTable();
    if (!open || open->IsOpenContents(eContentsType::KEEP_HUNT) != 1) mode = static_cast<int32_t>(eTeamSelectMode::ALL_SELECT);
  }
  // The number comes from saved settings, so it is brought into range before the cast to the enum
  // below.
  if (mode < 0 || mode > 3) mode = static_cast<int32_t>(eTeamSelectMode::ALL_SELECT);
  _isMyLeaderPawnMoving = std::make_unique<rx::ReactiveProperty<bool>>(false);
  _isMyLeaderMezState = std::make_unique<rx::ReactiveProperty<bool>>(false);
  _teamSelectMode = std::make_unique<rx::ReactiveProperty<eTeamSelectMode>>(static_cast<eTeamSelectMode>(mode));
  // Reset before the subscription below, so that a fight left over from an earlier map is not
  // reported as a new one.
  if (dm) dm->IsMyPawnsAnyFightMode().SetValue(false);
  ReadSettings();

  // Drops an earlier subscription, or a second set-up would report each change of fight mode
  // twice.
  _fightModeObserve.Dispose();
  if (dm) {
    _fightModeObserve = rx::AddTo(dm->IsMyPawnsAnyFightMode().Subscribe([](const bool& fight) {
      if (EventManager* bus = EventManager::inst()) bus->OnUserBattleMode(fight);
      if (!fight)
        if (DataManager* d = DataManager::inst()) d->BaronData().ClearTarget();
    }),
                                  this);
  }
  // The arena takes only the level-up and stance rows; the other seven are marked as battle
  // events.
  SubscribePawnEvents(!(dm && dm->IsCurArenaWorld()));
  co_return;
}

void ZoneWorld::SubscribePawnEvents(bool battleEvents) {
  // The set is emptied but stays usable for the additions below; OnDestroy disposes of it for
  // good.
  _pawnEventSubscriptions.Clear();
  engine::Ref<ZoneWorld> self(this);
  for (const RoutedEvent& routed : kRoutedEvents) {
    if (routed.battle && !battleEvents) continue;
    const RoutedEvent* row = &routed;
    _pawnEventSubscriptions.Add(rx::AddTo(
        EventManager::OnEventAsObservable(routed.type).Subscribe([self, row](const EventManager::Record& record) {
          if (!self || !record) return;
          // The id is read from the record when the event arrives, and the pawn is then looked up
          // afresh, so no pawn pointer is kept between events.
          self->RoutePawnEvent(row->type, row->pawnId(*record), *record);
        }),
        this));
  }
}

// Gives 0 for a type that is not in the table, and also when the record does not fit the type.
int32_t ZoneWorld::RoutedPawnId(eEventType type, const cEventBase& record) {
  const RoutedEvent* row = FindRouted(type);
  return row ? row->pawnId(record) : 0;
}

std::vector<eEventType> ZoneWorld::RoutedEventTypes() {
  std::vector<eEventType> out;
  for (const RoutedEvent& r : kRoutedEvents) out.push_back(r.type);
  return out;
}

// Searches the own party, then other players, monsters and mates, and returns the first pawn with
// the id. Null means that no live pawn here has it, and the event is then dropped.
BasePawn* ZoneWorld::RouteTarget(eEventType type, int32_t pawnId) {
  const RoutedEvent* row = FindRouted(type);
  if (!row) return nullptr;
  DataManager* dm = DataManager::inst();
  for (int32_t slot = 0; slot < kPartySlots; ++slot) {
    BasePawn* pawn = _userPawns[slot].Get();
    if (!pawn || !dm) continue;
    const auto& data = dm->UserPawnDatas()[slot];
    // A slot whose data is missing or empty is passed over even if a pawn still stands in it.
    if (!data || data->IsCharacterEmpty()) continue;
    // Level-up and stance events are matched by the id in the slot's data, the others by the id
    // the pawn itself carries.
    const int32_t id = row->levelUpOrStance ? data->PawnId() : pawn->GetPawnID();
    if (id == pawnId) return pawn;
  }
  if (BasePawn* other = Live(_otherPawns, pawnId)) return other;
  // Stops here so that a level-up or stance event cannot reach a monster or mate with the same id.
  if (row->levelUpOrStance) return nullptr;
  if (BasePawn* monster = Live(_monsterPawns, pawnId)) return monster;
  return Live(_matePawns, pawnId);
}

// Exceptions end here and are logged, so one pawn's failing handler does not break into the event
// stream that called it.
void ZoneWorld::RoutePawnEvent(eEventType type, int32_t pawnId, const cEventBase& record) {
  try {
    BasePawn* pawn = RouteTarget(type, pawnId);
    if (!pawn) return;
    // A level-up needs only an effect at the pawn's transform, so it does not pass through
    // ZonePawnOps.
    if (type == eEventType::USER_CHARACTER_LEVEL_UP) {
      PlayLevelUpEffect(pawn->transform());
      return;
    }
    ZonePawnOps::Get().OnPawnEvent(*pawn, type, record);
  } catch (const std::exception& e) {
    LogFault("event routing", &e);
  } catch (...) {
    LogFault("event routing", nullptr);
  }
}

void ZoneWorld::PlayLevelUpEffect(engine::Transform* transform) {
  // Power saving mode skips the effect altogether.
  if (!transform || PawnServices::IsSavingMode()) return;
  // An effect entry at the hero: it plays and goes back to its pool.
  RentFx("FX_PC_LevelUp", [at = engine::Ref<engine::Transform>(transform)](FxEntry* entry) {
    entry->SetEffectPoint(at.Get());
    entry->Play(true);
  });
}

// Brings up the own pawns, then the HUD, then the intro, each awaited before the next. The intro
// type is stored first because PlayIntroCutscene reads it from the member.
engine::Routine ZoneWorld::SetupInstanceWorld(eInstanceIntroType introType) {
  engine::Ref<ZoneWorld> self(this);
  _introType = introType;
  co_await CreateMyPawn();
  if (!self) co_return;
  co_await GameServices::Windows().SetupRunMain();
  if (!self) co_return;
  co_await PlayIntroCutscene();
  co_await engine::NextFrame{};
}

// Clears away the loading window, shows the canvas and, when there is no intro, waits for the
// instance to leave its waiting state before sending the skip packet.
engine::Routine ZoneWorld::PlayIntroCutscene() {
  engine::Ref<ZoneWorld> self(this);
  co_await engine::NextFrame{};
  IGameWindows& windows = GameServices::Windows();
  if (windows.Exists(WorldManager::kLoadingWindow)) windows.DestroyWindow(WorldManager::kLoadingWindow);
  // The HUD comes back even when a camera view or a cut scene left it hidden.
  CutsceneManager::Services().ShowCanvas();
  co_await engine::NextFrame{};
  // With any other intro type the routine ends here and sends nothing.
  if (!self || _introType != eInstanceIntroType::NONE) co_return;
  // A world destroyed during the wait also ends it, as the state could no longer change. The
  // comparison relies on the enum's order: the states after WAIT must have larger values.
  const engine::WaitUntil waited{[self] { return !self || self->_state > eNetInstanceState::WAIT; }};
  co_await waited;
  if (!self) co_return;
  if (DataManager* dm = DataManager::inst()) dm->InstanceDungeonData().SendPK_InstanceSkipCutscene();
}

// Plays nothing itself; it sends the same skip packet as the intro.
void ZoneWorld::PlayInstanceOuttroCutScene() {
  if (DataManager* dm = DataManager::inst()) dm->InstanceDungeonData().SendPK_InstanceSkipCutscene();
}

// Takes down what the earlier steps set up, and calls the base class last, the reverse of Awake,
// where it comes first.
void ZoneWorld::OnDestroy() {
  // A state left behind would start the next instance's world early.
  if (DataManager* dm = DataManager::inst(); dm && _isInstanceWorld)
    dm->InstanceDungeonData().InstanceState = eNetInstanceState::NONE;
  OnDestroyLOD();
  // Pairs with SetCamera in Awake, so the manager does not keep a camera of a destroyed world.
  CameraManager::RemoveCamera(CameraManager::kWorldMain);
  // Suspended routines are stopped before the subscriptions and the base state they work with are
  // taken down.
  StopAllRoutines();
  _pawnEventSubscriptions.Dispose();
  _newPawnSubscriptions.Dispose();
  _fightModeObserve.Dispose();
  MyDebug::Log("!!! ZoneWorld.OnDestory : " + gameObject()->name(), "#FF00FFFF");
  BaseWorld::OnDestroy();
}

}  // namespace VORN
