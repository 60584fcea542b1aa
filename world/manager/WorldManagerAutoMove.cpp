// Automatic movement: a goal planned over the portal graph by a background
// route search, walked by the leader leg by leg, and the arrival check that
// starts what the goal asks for.
#include <algorithm>
#include <string>

#include "engine/Navigation.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "framework/ExtensionsObjects.h"
#include "framework/MyDebug.h"
#include "pawns/core/BasePawn.h"
#include "pawns/core/CharacterPawn.h"
#include "runtime/Format.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/Utils.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "state/models/DoingQuests.h"
#include "state/models/cQuestData.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "tables/gen/cMapPortalTable.h"
#include "tables/gen/cNPCSpawnTable.h"
#include "tables/gen/cPortalLinkTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cWaypointTable.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZonePawnOps.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

namespace {

constexpr float kCalculateDistanceWait = 0.05f;
// Stop distances for quest goals; PollArrival compares them with the distance along the navigation
// mesh.
constexpr float kQuestTalkDistance = 1.0f;
constexpr float kQuestHuntDistance = 0.5f;
// UIPanel_SavingMode::eSavingModeEventType::WAITING.
constexpr int32_t kSavingModeWaiting = 1;

std::optional<PortalGraph>& GraphStore() {
  // Empty means not built yet. The graph belongs to no manager instance, so it outlives each of
  // them.
  static std::optional<PortalGraph> graph;
  return graph;
}

// The path's corners are the main thread's: one path object for the manager.
engine::NavMeshPath& SharedNavPath() {
  // Each calculation overwrites the previous one, so the status and corners have to be read before
  // the next path is asked for.
  static engine::NavMeshPath path;
  return path;
}

// A partial path, which ends short of the target, counts as no path; AutoMoveToNextDetination
// relies on this to decide that a portal is needed.
bool NavPathExists(const engine::Vector3& from, const engine::Vector3& to) {
  engine::NavMeshPath& path = SharedNavPath();
  return engine::NavMesh::CalculatePath(from, to, engine::NavMesh::AllAreas, path) &&
         path.status() == engine::NavMeshPathStatus::Complete;
}

engine::Vector3 Snap(const engine::Vector3& p) { return Extensions::ToSamplePosition(p); }

void RaiseWaiting() {
  if (EventManager* bus = EventManager::inst())
    bus->OnSavingModeEvent(static_cast<UIPanel_SavingMode_eSavingModeEventType>(kSavingModeWaiting), 0, 0);
}

void SetUserAutoHunting(bool on) {
  if (DataManager* dm = DataManager::inst()) dm->UserAutoHunting().SetValue(on);
}

int64_t AutoMoveMapIndex() {
  DataManager* dm = DataManager::inst();
  return dm ? dm->curMapIndex() : 0;
}

const char* KindName(WorldManager::AUTO_MOVE_TYPE kind) {
  using K = WorldManager::AUTO_MOVE_TYPE;
  switch (kind) {
    case K::QUEST_TALK: return "QUEST_TALK";
    case K::QUEST_HUNT: return "QUEST_HUNT";
    case K::QUEST_GATHER: return "QUEST_GATHER";
    default: return "";
  }
}

}  // namespace

// The reference stays good until the stored graph is replaced or rebuilt. A route job reads the
// same graph, so a job has to be completed before that happens.
const PortalGraph& WorldManager::AutoMoveMapDataDic() {
  if (!GraphStore()) BuildAutoMoveMapDataDic();
  return *GraphStore();
}

// Copies the portal and link rows into plain structs and builds the graph from them. A missing
// table just contributes no rows; the result is stored all the same, so AutoMoveMapDataDic does
// not build a second time.
void WorldManager::BuildAutoMoveMapDataDic() {
  std::vector<RoutePortalRow> portals;
  std::vector<RoutePortalLinkRow> links;
  if (const cMapPortalTable* table = TableManager::mapPortalTable(); table && table->Records()) {
    for (const auto& entry : *table->Records()) {
      const auto& r = entry.value;
      if (!r) continue;
      portals.push_back({r->PORTAL_INDEX, r->PORTAL_LIST, r->MAP_INDEX, r->MAP_INDEX_SUB, {r->POS_X, r->POS_Y, r->POS_Z},
                         {r->DEST_POS_X, r->DEST_POS_Y, r->DEST_POS_Z}});
    }
  }
  if (const cPortalLinkTable* table = TableManager::portalLinkTable(); table && table->Records()) {
    for (const auto& entry : *table->Records())
      if (const auto& r = entry.value) links.push_back({r->START_PORTAL_INDEX, r->DEST_PORTAL_INDEX});
  }
  GraphStore() = PortalGraph::Build(portals, links);
  // The three lists report problems in the table data. They are logged and do not stop the build,
  // so routing works with whatever rows were accepted.
  for (int64_t map : GraphStore()->LinkedMapsWithoutList())
    MyDebug::LogError(runtime::Format("BuildAutoMoveMapDataDic : map {0} is reached through a portal but has no portal list", {map}));
  for (int64_t portal : GraphStore()->Unlinked())
    MyDebug::LogError(runtime::Format("BuildAutoMoveMapDataDic : portal {0} has no link", {portal}));
  for (const RoutePortalRow& row : GraphStore()->Refused())
    MyDebug::LogError(runtime::Format(
        "BuildAutoMoveMapDataDic : portal row {0} of map {1} refused: POS ({2}, {3}, {4}) or DEST_POS ({5}, {6}, {7}) "
        "is no finite point within ±{8}",
        {row.PORTAL_INDEX, row.MAP_INDEX, row.position.x, row.position.y, row.position.z, row.destPosition.x,
         row.destPosition.y, row.destPosition.z, engine::NavMesh::kMaxCoordinate}));
}

void WorldManager::SetAutoMoveMapDataDicForTests(std::optional<PortalGraph> graph) {
  CompleteRouteSearch();
  GraphStore() = std::move(graph);
}

void WorldManager::ForgetAutoMoveMapDataDicForTests() { GraphStore().reset(); }

void WorldManager::StartRouteSearch(int64_t startMap, const engine::Vector3& startPos, int64_t destMap,
                                    const engine::Vector3& destPos) {
  _routeJob.Schedule(AutoMoveMapDataDic(), startMap, startPos, destMap, destPos, _routeLimits);
}

void WorldManager::CompleteRouteSearch() { _routeJob.Complete(); }

// Runs from the update subscription in Start, so the finished route is handled in the frame loop,
// where pawns and messages can be used, and not inside the job.
void WorldManager::PollRouteSearch() {
  RouteSearchReport report;
  if (_routeJob.Poll(_routeLegs, report)) OnRouteSearched(report);
}

// Logs why a search ended early, then queues its legs and starts the first one. The log branches
// do not return: a capped or refused search reaches NoRoute through the empty queue.
void WorldManager::OnRouteSearched(const RouteSearchReport& r) {
  if (r.deadEndMap != 0)
    MyDebug::LogError(runtime::Format("FindAutoMoveDestinationPath : map {0} has no portal list, the search ends",
                                      {r.deadEndMap}));
  if (r.Capped())
    MyDebug::LogError(runtime::Format("FindAutoMoveDestinationPath : {0} cap reached after {1} expansions: no route",
                                      {r.expansionCapped ? "expansion" : "depth", r.expansions}));
  if (r.badEnds) MyDebug::LogError("FindAutoMoveDestinationPath : the start or the goal is out of bounds: no route");
  for (const sAutoMoveMapDestinationData& leg : _routeLegs) _autoMoveNextDestinationDatas.push_back(leg);
  if (_autoMoveNextDestinationDatas.empty()) {
    NoRoute();
    return;
  }
  AutoMoveToNextDetination();
}

void WorldManager::NoRoute() {
  // Nothing would move while the HUD shows a move: the kind goes back.
  Utils::OpenMsg(std::string_view("ERRMSG_QUEST_AUTO_MOVE_NOT_PATH"));
  _isAutoMoveTrigger->SetValue(AUTO_MOVE_TYPE::None);
}

// Starts a new goal in one of three ways. If the start map is in the portal graph, a background
// search begins and the leader sets off later, from OnRouteSearched. If it is not but the goal
// lies on the same map, a single direct leg is walked at once. Otherwise there is no way to the
// goal, and the player gets a message.
void WorldManager::SetupAutoMoveDestination(int64_t startMap, const engine::Vector3& startPos, int64_t destMap,
                                            const engine::Vector3& destPos, AUTO_MOVE_TYPE kind, float targetDistance,
                                            bool huntAfter) {
  const PortalGraph& graph = AutoMoveMapDataDic();
  // Comes before anything new is stored, so that legs of an older goal or of a search still
  // running cannot mix with this one.
  ClearAutoMoveDestinationData();
  _isAutoMoveTrigger->SetValue(kind);
  // Set after the kind, because a change to None resets the stop distance to 0.1.
  _targetDistance = targetDistance;
  _isPathCalculAfterAutoHuntEnable = huntAfter;
  if (graph.Find(startMap)) {
    StartRouteSearch(startMap, startPos, destMap, destPos);
    return;
  }
  if (startMap != destMap) {
    Utils::OpenMsg(std::string_view("ERRMSG_QUEST_AUTO_MOVE_NOT_PATH"));
    // With no quest selected, a later arrival in PollArrival does not take up the unreachable
    // quest again.
    if (DataManager* dm = DataManager::inst()) dm->QuestDatas().CurSelectedQuestIndex(0);
    _isAutoMoveTrigger->SetValue(AUTO_MOVE_TYPE::None);
    return;
  }
  _autoMoveNextDestinationDatas.push_back({startMap, destPos, engine::Vector3::Distance(startPos, destPos)});
  AutoMoveToNextDetination();
}

// Queues a single leg but does not start walking; the leader sets off when CheckAutoMove or
// another caller runs AutoMoveToNextDetination.
void WorldManager::SetupAutoMoveLastDestination(int64_t mapIndex, const engine::Vector3& pos, AUTO_MOVE_TYPE kind,
                                                float targetDistance) {
  ClearAutoMoveDestinationData();
  _isAutoMoveTrigger->SetValue(kind);
  _targetDistance = targetDistance;
  _autoMoveNextDestinationDatas.push_back({mapIndex, pos, 0.0f});
}

void WorldManager::ClearAutoMoveDestinationData() {
  // A plan under way is superseded: its legs are dropped.
  CompleteRouteSearch();
  _autoMoveNextDestinationDatas.clear();
  _lastAutoMoveDestinationData = {};
}

// Picks the next point to walk to. A front leg the leader can reach on the navigation mesh is
// taken off the queue. If it can't be reached, the leader heads for a reachable portal leading to
// that leg's map and the leg stays queued, to be tried again after the map change.
void WorldManager::AutoMoveToNextDetination() {
  if (_autoMoveNextDestinationDatas.empty()) return;
  // Remembered because the kind may fall back to None before the next leg starts; that leg then
  // still walks with the original kind.
  if (IsAutoMoveTrigger() != AUTO_MOVE_TYPE::None) _preMoveTriggerType = IsAutoMoveTrigger();
  ZoneWorld* zone = curZoneWorld();
  BasePawn* leader = zone ? zone->GetLeaderPawn() : nullptr;
  // Returning here leaves the queue as it was, so a later call can try the same leg once a leader
  // exists.
  if (!leader) return;
  const engine::Vector3 from = leader->transform()->position();
  // A copy, because pop_front below would leave a reference dangling.
  const sAutoMoveMapDestinationData next = _autoMoveNextDestinationDatas.front();
  if (NavPathExists(from, Snap(next._destinationPos))) {
    _autoMoveNextDestinationDatas.pop_front();
    _lastAutoMoveDestinationData = next;
  } else if (const PortalGraph::PortalList* list = AutoMoveMapDataDic().Find(next._mapIndex)) {
    _lastAutoMoveDestinationData = {};
    bool viaPortal = false;
    for (const sAutoMovePortalData& portal : *list) {
      // Both conditions are needed: the portal must link to the leg's map, and the leader must be
      // able to walk to it from here. The first match in list order is taken, not the nearest.
      if (portal._linkMapIndex != next._mapIndex || !NavPathExists(from, portal._portalPosition)) continue;
      _lastAutoMoveDestinationData = {portal._mapIndex, Snap(portal._portalPosition),
                                      engine::Vector3::Distance(from, portal._portalPosition)};
      viaPortal = true;
      break;
    }
    // With no usable portal the leg is taken anyway, and the leader is sent towards its point.
    if (!viaPortal) {
      _autoMoveNextDestinationDatas.pop_front();
      _lastAutoMoveDestinationData = next;
    }
  }
  // The map index goes along just when the queue is empty. With legs left it is 0, which matches
  // no real map in PollArrival, so reaching a portal halfway does not start the goal's action. For
  // example, heading for a portal to map 7 with the leg still queued passes 0; the final leg on
  // map 7 passes 7.
  const int64_t arrivalMap = _autoMoveNextDestinationDatas.empty() ? _lastAutoMoveDestinationData._mapIndex : 0;
  LeaderGoMove(_preMoveTriggerType, Snap(_lastAutoMoveDestinationData._destinationPos), _targetDistance, arrivalMap);
  // Used once per goal: auto hunting goes on when the first leg starts, and later legs leave the
  // setting alone.
  if (_isPathCalculAfterAutoHuntEnable) {
    _isPathCalculAfterAutoHuntEnable = false;
    SetUserAutoHunting(true);
  }
}

void WorldManager::LeaderGoMove(AUTO_MOVE_TYPE kind, const engine::Vector3& point, float distance, int64_t mapIndex) {
  ZoneWorld* zone = curZoneWorld();
  if (!zone) return;
  engine::Ref<WorldManager> self(this);
  // Everything is captured by value and the manager through a Ref, so the callback does not depend
  // on this call's arguments still existing.
  zone->GetLeaderPawn([self, kind, point, distance, mapIndex](BasePawn* leader) {
    if (!self || !leader) return;
    engine::Vector3 p = point;
    // Levelling the height makes the test below horizontal. A leader at height 5 and a point 0.1
    // away at height 0 would otherwise be about 5 apart and not count as arrived.
    p.y = leader->transform()->position().y;
    if (engine::Vector3::Distance(leader->transform()->position(), p) < kArrivedDistance) {
      // Already there: the walk ends without GotoPosition and without an arrival action, because
      // no check is started.
      self->_isAutoMoveTrigger->SetValue(AUTO_MOVE_TYPE::None);
      self->_lastAutoMoveDestinationData = {};
      return;
    }
    ZonePawnOps::Get().GotoPosition(*leader, p);
    // The kind is set before the check starts, since a change to None stops a running check. With
    // None as the kind the leader simply walks, and nothing watches for the arrival.
    self->_isAutoMoveTrigger->SetValue(kind);
    if (kind != AUTO_MOVE_TYPE::None) self->CalculateDistance(kind, p, distance, mapIndex);
  });
}

void WorldManager::CalculateDistance(AUTO_MOVE_TYPE kind, const engine::Vector3& point, float distance,
                                     int64_t mapIndex) {
  // Ending the previous check first keeps a single one running; two would each measure against
  // their own point and could both act.
  StopCalculateDistance();
  corCalculateDistance = StartRoutine(CalculateDistanceAsync(kind, point, distance, mapIndex));
}

void WorldManager::StopCalculateDistance() {
  // An empty handle makes this a no-op, so the observer of None can call it whether or not a check
  // is running.
  if (!corCalculateDistance) return;
  MyDebug::Log("StopCalculateDistance");
  StopRoutine(corCalculateDistance);
  corCalculateDistance = {};
}

engine::Routine WorldManager::CalculateDistanceAsync(AUTO_MOVE_TYPE kind, engine::Vector3 point, float distance,
                                                     int64_t mapIndex) {
  // The first look waits a frame, so CalculateDistance has stored the routine's handle before
  // PollArrival may clear it.
  co_await engine::NextFrame{};
  while (!PollArrival(kind, point, distance, mapIndex)) co_await engine::WaitForSeconds{kCalculateDistanceWait};
}

// Returns true to end the polling. Without a zone world the check is over; a missing leader or a
// distance that can't be measured just means another look in 0.05 s.
bool WorldManager::PollArrival(AUTO_MOVE_TYPE kind, const engine::Vector3& point, float distance, int64_t mapIndex) {
  ZoneWorld* zone = curZoneWorld();
  if (!zone) return true;
  BasePawn* leader = zone->GetLeaderPawn();
  if (!leader) return false;
  const std::optional<float> measured = ZonePawnOps::Get().NavDistanceTo(*leader, point);
  if (!measured) return false;
  _distance = *measured;
  // Distance and map must both match. A talk goal with stop distance 1.0 on map 7 arrives at 0.8
  // while the leader is on map 7, but not at 0.8 on another map.
  if (_distance <= distance && AutoMoveMapIndex() == mapIndex) {
    _lastAutoMoveDestinationData = {};
    // The kind in force now decides the action, not the one the check started with, because it can
    // change during the walk. With None or MonsterTargeting nothing is triggered here.
    const AUTO_MOVE_TYPE current = IsAutoMoveTrigger();
    if (current != AUTO_MOVE_TYPE::None && current != AUTO_MOVE_TYPE::MonsterTargeting) {
      OnArrival(current, point, leader);
      corCalculateDistance = {};
      return true;
    }
  }
  // This kind ends at 3.0 whatever the stop distance or the map: at 2.5 it is over even if the
  // stop distance is 0.1.
  if (kind == AUTO_MOVE_TYPE::NoneTarget && _distance <= kNoneTargetEndDistance) {
    // The handle is dropped before the kind changes. The observer of None calls
    // StopCalculateDistance, which would otherwise stop the very routine that is running this
    // code.
    corCalculateDistance = {};
    _isAutoMoveTrigger->SetValue(AUTO_MOVE_TYPE::None);
    RaiseWaiting();
    DataManager* dm = DataManager::inst();
    if (dm && dm->UserAutoHunting().Value()) {
      if (BasePawn* now = zone->GetLeaderPawn()) ZonePawnOps::Get().ClearInteractionTargets(*now);
      if (EventManager* bus = EventManager::inst()) bus->OnMinimapAutoHuntRange(true, point);
    }
    const int64_t selected = dm ? dm->QuestDatas().CurSelectedQuestIndex() : 0;
    // A quest still selected is taken up again from here. This starts a walk of its own, with its
    // own check, so the current one ends by returning true.
    if (selected > 0) SetAutoMoveQuest(selected, false);
    return true;
  }
  return false;
}

void WorldManager::OnArrival(AUTO_MOVE_TYPE current, const engine::Vector3& point, BasePawn* leader) {
  ZoneWorld* zone = curZoneWorld();
  // Read before LeaderMoveStop puts the leader into the idle state, so the log shows the state on
  // arrival.
  const std::string state = std::to_string(static_cast<int32_t>(leader->CurState()));
  switch (current) {
    case AUTO_MOVE_TYPE::QUEST_TALK:
    case AUTO_MOVE_TYPE::Shop:
    case AUTO_MOVE_TYPE::NormalPvP: {
      if (current == AUTO_MOVE_TYPE::QUEST_TALK)
        MyDebug::Log(runtime::Format("CalculateDistance_Async : QUEST_TALK, CurrState = {0}", {state}));
      // Sets the kind to None as well; the switch keeps working because the kind was passed in by
      // value.
      LeaderMoveStop();
      if (zone) {
        if (BasePawn* now = zone->GetLeaderPawn()) {
          // Searched again at the stopping point, because the regular check runs every tenth frame
          // and its target may be stale. OnClikcTalkNpc below acts on this pawn.
          _targetPawn = zone->FindNearbyInteractionPawn(now->transform()->position());
          zone->UpdateInteractionPawn();
          SetInteractionData();
        }
      }
      OnClikcTalkNpc();
      SetUserAutoHunting(false);
      RaiseWaiting();
      return;
    }
    case AUTO_MOVE_TYPE::QUEST_HUNT:
    case AUTO_MOVE_TYPE::QUEST_GATHER:
      MyDebug::Log(runtime::Format("CalculateDistance_Async : {0}, CurrState = {1}", {KindName(current), state}));
      LeaderMoveStop();
      // Old interaction targets are cleared before hunting is switched on, so the hunt does not
      // begin with one of them.
      if (zone)
        if (BasePawn* now = zone->GetLeaderPawn()) ZonePawnOps::Get().ClearInteractionTargets(*now);
      SetUserAutoHunting(true);
      // The event carries the goal point rather than the leader's position, which may be up to the
      // stop distance away.
      if (EventManager* bus = EventManager::inst()) bus->OnMinimapAutoHuntRange(true, point);
      if (current == AUTO_MOVE_TYPE::QUEST_GATHER) RaiseWaiting();
      return;
    case AUTO_MOVE_TYPE::NoneTarget:
      LeaderMoveStop();
      if (zone)
        if (BasePawn* now = zone->GetLeaderPawn()) ZonePawnOps::Get().ClearInteractionTargets(*now);
      RaiseWaiting();
      return;
    default:
      return;
  }
}

void WorldManager::OnClikcTalkNpc() {
  BasePawn* target = _targetPawn.Get();
  // Other pawn types are ignored, so a stale or unsuitable target starts nothing.
  if (!target || (target->PawnType() != ePawnType::NPC && target->PawnType() != ePawnType::MATE)) return;
  auto* character = dynamic_cast<CharacterPawn*>(target);
  DataManager* dm = DataManager::inst();
  EventManager* bus = EventManager::inst();
  if (!dm) return;
  // Its trigger functions are registered before the quests hear of the talk.
  if (character) character->SetTriggerSystem();
  // A pawn that belongs to a quest interaction yields that quest, and its board opens. Without
  // one, the pawn is announced through the common interaction event.
  const std::shared_ptr<cQuestData> quest =
      character ? dm->QuestDatas().SetQuestInteractionPawn(ModelPawnRef(character)) : nullptr;
  if (bus && character) bus->OnTSEventPawnInterationEvent(engine::Ref<CharacterPawn>(character));
  if (!quest) {
    if (bus) bus->OnCommonAutoMoveInteraction(engine::Ref<BasePawn>(target));
  } else {
    dm->OpenQuestBoard(quest->Index(), nullptr);
  }
}

// Continues automatic movement in a fixed order: a reserved quest first, then a pending warp
// target, then the legs still queued.
void WorldManager::CheckAutoMove() {
  EventManager* bus = EventManager::inst();
  // Nothing has been consumed at this point, so while appear events are held back the reservation,
  // the warp flag and the queue wait for a later call.
  if (bus && !bus->IsAppearEventObservable()) return;
  const int64_t curMap = AutoMoveMapIndex();
  if (_reserveQuestIndex >= 1) {
    MyDebug::Log(runtime::Format("CheckAutoMove 1 : curMapIndex = {0}, _reserveQuestIndex = {1}",
                                 {curMap, _reserveQuestIndex}));
    const int64_t quest = _reserveQuestIndex;
    // Cleared before the quest starts, so one reservation is used once even if the quest turns out
    // to have no usable goal.
    _reserveQuestIndex = 0;
    SetAutoMoveQuest(quest, false);
    return;
  }
  if (_warpAutoMove) {
    MyDebug::Log(runtime::Format("CheckAutoMove 1 : curMapIndex = {0}, _reserveQuestIndex = {1}, _warpAutoMove = {2}",
                                 {curMap, _reserveQuestIndex, std::string("True")}));
    _warpAutoMove = false;
    _isAutoMoveTrigger->SetValue(AUTO_MOVE_TYPE::NoneTarget);
    // Added at the end of the queue, so legs already waiting are walked before the warp target.
    _autoMoveNextDestinationDatas.push_back({curMap, _targetPosition, 0.0f});
  }
  MyDebug::Log(runtime::Format("CheckAutoMove 3 : curMapIndex = {0}", {curMap}));
  AutoMoveMapDataDic();
  AutoMoveToNextDetination();
}

// Sends the leader back to the leg that was under way and returns false if there is none. A map
// index of 0 or below marks a cleared leg.
bool WorldManager::SetLastAutoMove() {
  if (_lastAutoMoveDestinationData._mapIndex <= 0) return false;
  MyDebug::Log("CheckAutoMove : 2");
  AUTO_MOVE_TYPE kind = IsAutoMoveTrigger();
  // An idle leader takes the remembered kind; a kind still in force is remembered in turn, so that
  // a later resume uses it.
  if (kind == AUTO_MOVE_TYPE::None) {
    kind = _preMoveTriggerType;
  } else {
    _preMoveTriggerType = kind;
  }
  LeaderGoMove(kind, _lastAutoMoveDestinationData._destinationPos, _targetDistance,
               _lastAutoMoveDestinationData._mapIndex);
  return true;
}

// Goes further than LeaderMoveStop and AllMoveStop, which leave the queue alone: the quest
// selection, the queued legs and a running search are dropped too. It does not itself change the
// state of any pawn.
void WorldManager::StopAutoMove() {
  if (IsAutoMoveTrigger() != AUTO_MOVE_TYPE::None) MyDebug::Log("StopAutoMove");
  _targetPosition = engine::Vector3::zero();
  if (DataManager* dm = DataManager::inst()) dm->QuestDatas().CurSelectedQuestIndex(0);
  _isAutoMoveTrigger->SetValue(AUTO_MOVE_TYPE::None);
  ClearAutoMoveDestinationData();
}

void WorldManager::AllMoveStop() {
  if (ZoneWorld* zone = curZoneWorld()) {
    for (int32_t slot = 0; slot < ZoneWorld::kPartySlots; ++slot) {
      BasePawn* pawn = zone->UserSlotPawn(slot);
      if (!pawn) continue;
      // The battle data goes before the idle state, so a pawn does not turn idle while still
      // holding a fight. Empty party slots are skipped.
      ZonePawnOps::Get().ClearAllBattleData(*pawn);
      ZonePawnOps::Get().SetState(*pawn, ePawnState::STATE_IDLE);
    }
  }
  _isAutoMoveTrigger->SetValue(AUTO_MOVE_TYPE::None);
}

void WorldManager::LeaderMoveStop() {
  ZoneWorld* zone = curZoneWorld();
  // Without a zone world the kind stays as it is, whereas AllMoveStop resets it in any case.
  if (!zone) return;
  if (BasePawn* leader = zone->GetLeaderPawn()) ZonePawnOps::Get().SetState(*leader, ePawnState::STATE_IDLE);
  _isAutoMoveTrigger->SetValue(AUTO_MOVE_TYPE::None);
}

// Sets the kind and puts pawns into the battle state, but starts no arrival check. Both all-select
// modes affect the whole party; any other mode affects the leader alone.
void WorldManager::TargetingMove(AUTO_MOVE_TYPE kind, int64_t /*mapIndex*/) {
  _isAutoMoveTrigger->SetValue(kind);
  ZoneWorld* zone = curZoneWorld();
  if (!zone) return;
  if (zone->TeamSelectModeValue() == eTeamSelectMode::ALL_SELECT ||
      zone->TeamSelectModeValue() == eTeamSelectMode::ALL_SELECT_HOLDING) {
    for (int32_t slot = 0; slot < ZoneWorld::kPartySlots; ++slot)
      if (BasePawn* pawn = zone->UserSlotPawn(slot)) ZonePawnOps::Get().SetBattleState(*pawn);
  } else if (BasePawn* leader = zone->GetLeaderPawn()) {
    ZonePawnOps::Get().SetBattleState(*leader);
  }
}

std::shared_ptr<tbl::cWaypointTable_Record> WorldManager::GetNearestWayPoint(int64_t mapIndex,
                                                                             const engine::Vector3& pos) {
  auto& byMap = TableManager::customWayPointTables();
  const auto* list = byMap.Find(mapIndex);
  if (!list) return nullptr;
  std::shared_ptr<tbl::cWaypointTable_Record> best;
  float bestSqr = 0.0f;
  for (const auto& waypoint : *list) {
    if (!waypoint) continue;
    // Squared distances are enough for comparing and need no root: offsets of (3, 4) and (0, 6)
    // give 25 and 36, so the first is nearer.
    const float sqr = Arvelin::Extensions::SqrDistanceToXZ(pos, waypoint->POS_X, waypoint->POS_Z);
    if (!best || sqr < bestSqr) {
      best = waypoint;
      bestSqr = sqr;
    }
  }
  return best;
}

float WorldManager::GetTotalDistance(const engine::Vector3& start, const engine::Vector3& end) {
  engine::NavMeshPath& path = SharedNavPath();
  // The path status is not looked at, so for a partial path the result is the length up to where
  // that path ends.
  if (!engine::NavMesh::CalculatePath(start, end, engine::NavMesh::AllAreas, path)) return 0.0f;
  const auto& corners = path.corners();
  if (corners.size() < 2) return 0.0f;
  float total = 0.0f;
  // Adds up the segments between neighbouring corners: (0,0,0), (3,0,0), (3,0,4) gives 3 + 4 = 7,
  // where the straight line would be 5.
  for (size_t i = 1; i < corners.size(); ++i) total += engine::Vector3::Distance(corners[i - 1], corners[i]);
  return total;
}

// Turns a quest into a goal: its state decides the map, the point, the kind and the stop distance.
// The leader then walks there, or is first offered a paid jump to a waypoint near the goal.
void WorldManager::SetAutoMoveQuest(int64_t questIndex, bool useWaypoint) {
  // Stops the old walk first, since this sets the kind to None and so clears the last leg and the
  // arrival check. The returns further down therefore leave the party standing still.
  AllMoveStop();
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  dm->QuestDatas().CurSelectedQuestIndex(questIndex);
  if (EventManager* bus = EventManager::inst()) bus->OnCallEvent(eEventType::QUEST_SELECT);
  AUTO_MOVE_TYPE kind = AUTO_MOVE_TYPE::QUEST_TALK;
  int64_t goalMap = dm->curMapIndex();
  engine::Vector3 goal;
  float stopDistance = kQuestTalkDistance;
  std::shared_ptr<cQuestData> quest = dm->QuestDatas().GetQuestData(questIndex);
  if (!quest) return;
  // Fills the goal from a spawn record. On false the goal is untouched and the caller gives up. It
  // captures locals by reference, so it must not be kept beyond this call.
  auto fromSpawn = [&](int64_t spawnIndex) {
    const cNPCSpawnTable* spawns = TableManager::npcSpawnTable();
    cNPCSpawnTable::RecordPtr spawn;
    if (!spawns || !spawns->TryGetRecord(spawnIndex, spawn) || !spawn) return false;
    goalMap = spawn->MAP_INDEX;
    goal = {spawn->POS_X, spawn->POS_Y, spawn->POS_Z};
    return true;
  };
  const auto& basic = quest->BasicTable();
  switch (quest->State()) {
    case cQuestData::E_QUEST_STATE::QUEST_CAN_ACCEPT:
      if (!basic || !fromSpawn(basic->START_MOVE_INDEX)) return;
      break;
    case cQuestData::E_QUEST_STATE::QUEST_CAN_COMPLETE:
      if (!basic || !fromSpawn(basic->COMPLETE_MOVE_INDEX)) return;
      break;
    case cQuestData::E_QUEST_STATE::QUEST_DOING: {
      IDoingQuest* doing = quest->GetDoingAutoMoveData();
      if (!doing) return;
      goalMap = doing->GetTargetMap();
      goal = doing->GetTargetPos();
      // A hunt or gather step aimed at an NPC keeps the talk kind and its distance of 1.0; other
      // hunt and gather steps stop at 0.5 and end in auto hunting.
      const bool npcTarget = doing->GetTargetMoveType() == eQuestAutomoveSpawnType::NPC;
      if (doing->GetPlayType() == eQuestPlayType::HUNT && !npcTarget) {
        kind = AUTO_MOVE_TYPE::QUEST_HUNT;
        stopDistance = kQuestHuntDistance;
      } else if (doing->GetPlayType() == eQuestPlayType::GATHER && !npcTarget) {
        kind = AUTO_MOVE_TYPE::QUEST_GATHER;
        stopDistance = kQuestHuntDistance;
      }
      break;
    }
    default:
      break;
  }
  engine::Ref<WorldManager> self(this);
  // May run long after this call, from the popup or the portal reply. The goal is therefore
  // captured by value, while the current map and the leader's position are read when it runs.
  auto walk = [self, goalMap, goal, kind, stopDistance] {
    DataManager* data = DataManager::inst();
    if (!self || !data) return;
    ZoneWorld* zone = curZoneWorld();
    BasePawn* leader = zone ? zone->GetLeaderPawn() : nullptr;
    const engine::Vector3 start = leader ? leader->transform()->position() : engine::Vector3::zero();
    self->SetupAutoMoveDestination(data->curMapIndex(), start, goalMap, goal, kind, stopDistance, true);
  };
  const std::shared_ptr<tbl::cWaypointTable_Record> waypoint =
      useWaypoint && goalMap != dm->curMapIndex() ? GetNearestWayPoint(goalMap, goal) : nullptr;
  if (!waypoint) {
    walk();
    return;
  }
  const int64_t price = waypoint->PRICE_VALUE;
  const int64_t waypointIndex = waypoint->WAYPOINT_INDEX;
  // A cast by number: the values of both enums have to stay in step, for example 2 for
  // QUEST_DOING.
  const auto state = static_cast<eQuestState>(quest->State());
  CostPopupSetup setup;
  setup.title = TableManager::GetLocalizeString("UI_POPUP_DUNGEON_NOTIFICATION_TOP", {});
  setup.contents = TableManager::GetLocalizeString(
      "UI_MSG_WAYPOINT_PRICE_CHECK", {TableManager::GetLocalizeString(waypoint->WAYPOINT_NAME_STRKEY.view(), {})});
  setup.currencyType = static_cast<int64_t>(eNetCurrencyType::VIS);
  setup.amount = price;
  setup.isFreeText = true;
  // Each way of not jumping ends in the walk: declining, too little VIS, or a refused portal
  // request. With a price of 500 and 300 VIS held, the message opens and the leader walks. A price
  // below 1 skips the balance check.
  setup.onClickAction = [self, walk, price, waypointIndex, questIndex, state](bool confirmed) {
    if (!self) return;
    DataManager* data = DataManager::inst();
    if (!confirmed) {
      walk();
      return;
    }
    if (price >= 1 && (!data || data->GetCurrencyCount(eNetCurrencyType::VIS) < price)) {
      Utils::OpenMsg(std::string_view("UI_POPUP_ENCHANT_VIS_LACK"));
      walk();
      return;
    }
    self->SendPkt_MovePortal(eNetPortalType::WAYPOINT, waypointIndex, questIndex, state, [walk](bool moved) {
      if (!moved) walk();
    });
  };
  Utils::Popups().OpenCostPopup(std::move(setup));
}

// Reacts to a quest's new state. A running step that allows automatic movement is walked to, and
// one that does not stops the leader and switches hunting off. A finished quest is walked to
// unless it is remote, in which case its board opens on the spot. Other states change nothing.
void WorldManager::SetUpdateAutoMove(const std::shared_ptr<cQuestData>& quest) {
  if (!quest) return;
  MyDebug::Log(runtime::Format("SetUpdateAutoMove : {0}", {static_cast<int32_t>(quest->State())}));
  switch (quest->State()) {
    case cQuestData::E_QUEST_STATE::QUEST_DOING: {
      IDoingQuest* doing = quest->GetDoingAutoMoveData();
      if (!doing || !doing->IsAutoMove()) {
        LeaderMoveStop();
        SetUserAutoHunting(false);
        return;
      }
      SetAutoMoveQuest(quest->Index(), false);
      return;
    }
    case cQuestData::E_QUEST_STATE::QUEST_CAN_COMPLETE:
      if (quest->IsRemote()) {
        if (DataManager* dm = DataManager::inst()) dm->OpenQuestBoard(quest->Index(), nullptr);
        return;
      }
      SetAutoMoveQuest(quest->Index(), false);
      return;
    default:
      return;
  }
}

// Registers the two quest events that keep a selected or newly started quest moving. Both
// subscriptions are tied to this object, and the Ref inside is checked as well before use.
void WorldManager::SubscribeQuestMoves() {
  engine::Ref<WorldManager> self(this);
  rx::AddTo(EventManager::OnEventAsObservable<cQuestDoingClearEvent>(eEventType::DOING_QEUST_CLEAR)
                .Subscribe([self](const std::shared_ptr<cQuestDoingClearEvent>& e) {
                  DataManager* dm = DataManager::inst();
                  if (!self || !e || !e->questData || !dm) return;
                  const int64_t index = e->questData->Index();
                  // Progress on a quest that is not the selected one must not pull the leader away
                  // from the current goal.
                  if (index != dm->QuestDatas().CurSelectedQuestIndex()) return;
                  MyDebug::Log(runtime::Format("DOING_QEUST_CLEAR({0}) : playIndex = {1}", {index, e->playIndex}));
                  IDoingQuest* doing = e->questData->GetDoingAutoMoveData();
                  if (doing && doing->IsAutoMove()) self->SetAutoMoveQuest(index, false);
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cBaseQuestEvent>(eEventType::MISSION_NEXT_QUEST_PLAY)
                .Subscribe([self](const std::shared_ptr<cBaseQuestEvent>& e) {
                  DataManager* dm = DataManager::inst();
                  if (!self || !e || !dm) return;
                  const auto& playing = dm->QuestDatas().CurPlayingQuestList();
                  // A quest missing from the playing list is ignored, so an event naming an
                  // unknown index does nothing.
                  if (const auto* quest = playing.Find(e->questIndex)) self->SetUpdateAutoMove(*quest);
                }),
            this);
}

}  // namespace VORN
