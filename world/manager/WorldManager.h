#pragma once
// The client's world manager: opens and closes worlds (a world scene, its
// core map and the numbered part maps, loaded additively one at a time),
// carries out the map moves the game server decides (portal and
// return-to-city requests, the move-server push, reconnecting to another game
// server) and keeps the movement kind of automatic movement.
//
// Every wait of a move ends: the waits for the network, the window openings,
// the connect reply, the barrack information and the character
// initialisation each give up after `WaitLimit()` seconds (the network
// interval of the system values, at least kMinWaitSeconds), destroy the
// loading window silently, let appear events flow and log; a reconnecting
// move then closes the game connection back to the start scene, once.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/math/Vector3.h"
#include "framework/BaseWorldManager.h"
#include "rx/ReactiveProperty.h"
#include "state/models/AutoMoveType.h"
#include "world/manager/RouteSearch.h"
#include "messages/common/Enums_generated.h"
#include "tables/gen/Enums.h"

namespace VORN {

namespace NetPacket {
struct sNetPositionT;
struct sNetServerInfoT;
}  // namespace NetPacket
namespace NetPacket::C2S {
struct sNetRecv_MovePortalT;
}
class BasePawn;
class CharacterPawn;
class MAP_BarrackHall_02;
class MAP_DressRoom_01;
class cQuestData;
class IWorldNetwork;
class ZoneWorld;
namespace tbl {
struct cWaypointTable_Record;
}

// cQuestData::E_QUEST_STATE.
enum class eQuestState : int32_t { QUEST_NONE = 0, QUEST_CAN_ACCEPT = 1, QUEST_DOING = 2, QUEST_CAN_COMPLETE = 3, QUEST_COMPLETE = 4 };

enum class eMoveMapType : int16_t { MoveMap_InServer = 0, MoveMap_OutServer = 1, ReconnectMoveMap = 2 };

class WorldManager final : public Arvelin::BaseWorldManager {
  VORN_ENGINE_TYPE(WorldManager, Arvelin::BaseWorldManager)

 public:
  using AUTO_MOVE_TYPE = automove::AUTO_MOVE_TYPE;
  static constexpr float kMinWaitSeconds = 5.0f;
  static constexpr const char* kLoadingWindow = "UIPanel_LoadingMain";

  WorldManager();
  ~WorldManager() override;

  // The framework's world manager when it is a WorldManager, else none.
  static WorldManager* inst();
  // The current world when it is a zone world; none otherwise (no current
  // world, a class not registered, an entry gone, the barrack world).
  static ZoneWorld* curZoneWorld();

  // Opening and closing; each is a routine the caller runs to its end.
  static engine::Routine OpenWorldAsync(std::string worldName, std::string mapName);
  static engine::Routine OpenWorldAsync(const engine::TypeInfo* worldType, std::string mapName);
  static engine::Routine LoadWorldSceneAsync(const engine::TypeInfo* worldType,
                                             std::function<void(Arvelin::WorldControl*)> callback);
  static engine::Routine LoadCoreMapSceneAsync(std::string mapName, std::function<void(Arvelin::CoreMap*)> callback);
  template <class T>
  static engine::Routine LoadCoreMapSceneAsync(std::function<void(Arvelin::CoreMap*)> callback) {
    return LoadCoreMapSceneAsync(T::StaticType().name, std::move(callback));
  }
  static engine::Routine LoadPartMapSceneAsync(std::string partMapName, std::function<void(Arvelin::PartMap*)> callback);
  // A core map's part maps 1, 2, ... up to the first that does not load.
  static engine::Routine LoadPartMapsAsync(engine::Ref<Arvelin::CoreMap> coreMap, std::string coreMapName);
  static engine::Routine CloseWorldAsync();
  static engine::Routine OpenPlaceAsync_OLD(std::string placeName);

  engine::Routine Initialize() override;
  void Terminate() override {}

  // Automatic movement: the kind (value and observable), the planned legs
  // over the portal graph and the walk of the leader leg by leg.
  using sAutoMovePortalData = VORN::sAutoMovePortalData;
  using sAutoMoveMapDestinationData = VORN::sAutoMoveMapDestinationData;
  using sAutoMovePathData = VORN::sAutoMovePathData;
  static constexpr float kArrivedDistance = 0.2f;
  static constexpr float kNoneTargetEndDistance = 3.0f;
  AUTO_MOVE_TYPE IsAutoMoveTrigger() const { return _isAutoMoveTrigger->Value(); }
  rx::ReactiveProperty<AUTO_MOVE_TYPE>& AutoMoveTrigger() { return *_isAutoMoveTrigger; }
  bool IsQuestAutoMove() const;
  AUTO_MOVE_TYPE PreMoveTriggerType() const { return _preMoveTriggerType; }
  float Distance() const { return _distance; }
  float TargetDistance() const { return _targetDistance; }
  bool WarpAutoMove() const { return _warpAutoMove; }
  void SetWarpAutoMove(bool warp, const engine::Vector3& target) {
    _warpAutoMove = warp;
    _targetPosition = target;
  }
  const engine::Vector3& TargetPosition() const { return _targetPosition; }
  BasePawn* TargetPawn() const { return _targetPawn.Get(); }
  bool HasAutoMoveNextDestinationData() const { return !_autoMoveNextDestinationDatas.empty(); }
  const std::deque<sAutoMoveMapDestinationData>& AutoMoveNextDestinationDatas() const {
    return _autoMoveNextDestinationDatas;
  }
  const sAutoMoveMapDestinationData& LastAutoMoveDestinationData() const { return _lastAutoMoveDestinationData; }

  void SetAutoMoveQuest(int64_t questIndex, bool useWaypoint);
  void SetUpdateAutoMove(const std::shared_ptr<cQuestData>& quest);
  void SetupAutoMoveDestination(int64_t startMap, const engine::Vector3& startPos, int64_t destMap,
                                const engine::Vector3& destPos, AUTO_MOVE_TYPE kind, float targetDistance,
                                bool huntAfter);
  void SetupAutoMoveLastDestination(int64_t mapIndex, const engine::Vector3& pos, AUTO_MOVE_TYPE kind,
                                    float targetDistance);
  bool SetLastAutoMove();
  void CheckAutoMove();
  void AutoMoveToNextDetination();
  void LeaderGoMove(AUTO_MOVE_TYPE kind, const engine::Vector3& point, float distance, int64_t mapIndex);
  void CalculateDistance(AUTO_MOVE_TYPE kind, const engine::Vector3& point, float distance, int64_t mapIndex);
  // One look of the arrival check (every 0.05 s while moving); true once
  // the check is over.
  bool PollArrival(AUTO_MOVE_TYPE kind, const engine::Vector3& point, float distance, int64_t mapIndex);
  void StopCalculateDistance();
  bool IsCalculatingDistance() const { return static_cast<bool>(corCalculateDistance); }
  void StopAutoMove();
  void AllMoveStop();
  void LeaderMoveStop();
  void TargetingMove(AUTO_MOVE_TYPE kind, int64_t mapIndex = 0);
  void ClearAutoMoveDestinationData();
  // Starts the interaction with the target pawn (an NPC or a mate).
  void OnClikcTalkNpc();
  // The waypoint of the map nearest to `pos` horizontally (the first of a
  // tie), or none.
  static std::shared_ptr<tbl::cWaypointTable_Record> GetNearestWayPoint(int64_t mapIndex, const engine::Vector3& pos);
  // Along the navigation mesh; 0 without a path of at least two corners.
  static float GetTotalDistance(const engine::Vector3& start, const engine::Vector3& end);

  // The portal graph, built from the portal tables on first use and kept.
  static const PortalGraph& AutoMoveMapDataDic();
  static void BuildAutoMoveMapDataDic();
  // Tests: a graph of their own (the running search completes first), or
  // none to build from the tables again.
  void SetAutoMoveMapDataDicForTests(std::optional<PortalGraph> graph);
  // Tests, with no manager left (its destruction completed its search).
  static void ForgetAutoMoveMapDataDicForTests();
  void SetRouteSearchLimits(RouteSearchLimits limits) { _routeLimits = limits; }
  // A route search under way (scheduled, its legs not taken yet).
  bool IsRouteSearching() const { return _routeJob.IsPending(); }
  bool IsRouteSearchFinished() const { return _routeJob.IsFinished(); }
  // The once-a-frame check of the route job.
  void PollRouteSearch();
  // Waits for the route job and drops its legs.
  void CompleteRouteSearch();

  // The side maps, loaded on their first open; while one opens, no other
  // does. A map still missing after its load (or its time-out) is logged and
  // the open ends, so later opens work.
  static constexpr float kDefaultSideMapLoadSeconds = 10.0f;
  void SetSideMapLoadSeconds(float seconds) { _sideMapLoadSeconds = seconds > 0.0f ? seconds : kDefaultSideMapLoadSeconds; }
  void OpenDressRoomWorld(int64_t characterIndex, int64_t costumeIndex, std::function<void()> action);
  void OpenScoutWorld(int64_t characterIndex, std::function<void()> action);
  void CloseDressRoom(bool activeMainWorld, bool closeUI);
  void CloseScoutRoom(bool activeMainWorld, bool closeUI);
  // Waits for the scouting cut scene's load, then closes the scouting room.
  engine::Routine WaitLoadCutScene();
  static constexpr float kWaitLoadCutSceneSeconds = 30.0f;
  bool IsLoadingSideMap() const { return _loadWorld.IsRunning(); }
  MAP_DressRoom_01* DressRoom() const;
  MAP_BarrackHall_02* ScoutBarrack() const;
  void SetTargetPawn(CharacterPawn* pawn);

  // The interaction check of every 10th frame.
  void CheckInteractionBtn();
  // Hands the zone's interaction list to the field HUD.
  void SetInteractionData();

  // Map moves.
  eNetPortalType MovePortalType() const { return _movePortalType; }
  void SetMovePortalType(eNetPortalType type) { _movePortalType = type; }
  int64_t ReserveQuestIndex() const { return _reserveQuestIndex; }
  void SetReserveQuestIndex(int64_t questIndex) { _reserveQuestIndex = questIndex; }
  // The value index a portal request sends: the caller's for MAP_LIMIT and
  // for quests being done or later, else 0.
  static int64_t PortalValueIdx(eNetPortalType type, int64_t valueIdx, eQuestState questState);
  void SendPkt_MovePortal(eNetPortalType type, int64_t typeIdx, int64_t valueIdx, eQuestState questState,
                          std::function<void(bool)> callback);
  engine::Routine SendPkt_MovePortalAsync(eNetPortalType type, int64_t typeIdx, int64_t valueIdx,
                                          eQuestState questState, std::function<void(bool)> callback);
  void RecvPkt_MovePortal(const std::shared_ptr<NetPacket::C2S::sNetRecv_MovePortalT>& pkt, eNetPortalType type,
                          int64_t typeIdx, int64_t valueIdx);
  // Offers the paid jump to a waypoint; on confirming with enough VIS the
  // waypoint request starts and `callback` runs at once.
  void MoveWaypoint(int64_t waypointIndex, std::function<void()> callback);
  void OpenPopupReturnCity();
  void SendPkt_ReturnCity(int64_t cityMapIndex);
  engine::Routine SendPkt_ReturnCityAsync(int64_t cityMapIndex);
  // A server-named address is usable: a host without NUL and a port 1-65535.
  static bool IsUsableServer(const NetPacket::sNetServerInfoT* server);
  void MoveMap(eMoveMapType type, int64_t destMapIndex, const NetPacket::sNetPositionT* pos, uint32_t connectKey,
               const NetPacket::sNetServerInfoT* server);
  bool IsCompleteConnect() const { return _isCompleteConnect; }
  bool IsMoving() const { return _moveRoutines > 0; }

  // The seconds a move waits for anything before it gives up.
  float WaitLimit() const;
  void SetWaitLimitForTests(std::optional<float> seconds) { _waitLimitForTests = seconds; }
  void SetNetwork(std::shared_ptr<IWorldNetwork> network);
  IWorldNetwork& Network();

  // The photo zone that registered first.
  engine::Component* PhotoZone() const { return _photoZone.Get(); }
  void SetPhotoZone(engine::Component* photoZone);

 protected:
  void Awake() override;
  engine::Routine Start() override;

 private:
  engine::Routine MoveMapAsync(eMoveMapType type, int64_t destMapIndex, engine::Vector3 position, float direction,
                               uint32_t connectKey, std::shared_ptr<NetPacket::sNetServerInfoT> server);
  engine::Routine ReconnectAsync(int64_t destMapIndex, engine::Vector3 position, float direction);
  // Waits until `ready` or the limit; false on the limit.
  engine::Routine WaitFor(std::function<bool()> ready, bool& reached);
  // The end of a move that could not go on: the loading window destroyed
  // silently, appear events flowing.
  void AbandonMove(const std::string& why);
  void FailReconnect(const std::string& why);
  void SameMapArrival(const engine::Vector3& position, float direction, bool reconnected);

  void StartRouteSearch(int64_t startMap, const engine::Vector3& startPos, int64_t destMap,
                        const engine::Vector3& destPos);
  void OnRouteSearched(const RouteSearchReport& report);
  void NoRoute();
  engine::Routine CalculateDistanceAsync(AUTO_MOVE_TYPE kind, engine::Vector3 point, float distance, int64_t mapIndex);
  void OnArrival(AUTO_MOVE_TYPE startedWith, const engine::Vector3& point, BasePawn* leader);
  void SubscribeQuestMoves();

  AUTO_MOVE_TYPE _preMoveTriggerType = AUTO_MOVE_TYPE::None;
  std::deque<sAutoMoveMapDestinationData> _autoMoveNextDestinationDatas;
  sAutoMoveMapDestinationData _lastAutoMoveDestinationData;
  bool _isPathCalculAfterAutoHuntEnable = false;
  engine::Ref<BasePawn> _targetPawn;
  engine::RoutineHandle _loadWorld;
  engine::Ref<Arvelin::CoreMap> _dressRoom;
  engine::Ref<Arvelin::CoreMap> _scoutBarrack;
  float _sideMapLoadSeconds = kDefaultSideMapLoadSeconds;
  template <class TMap>
  engine::Routine OpenSideMap(engine::Ref<Arvelin::CoreMap>* slot, std::function<void(TMap*)> setup);
  engine::RoutineHandle corCalculateDistance;
  RouteSearchJob _routeJob;
  std::vector<sAutoMoveMapDestinationData> _routeLegs;
  RouteSearchLimits _routeLimits;
  std::unique_ptr<rx::ReactiveProperty<AUTO_MOVE_TYPE>> _isAutoMoveTrigger;
  int64_t _reserveQuestIndex = 0;
  bool _warpAutoMove = false;
  engine::Vector3 _targetPosition;
  float _targetDistance = 0.1f;
  float _distance = 0.0f;
  engine::Ref<engine::Component> _photoZone;
  bool _isCompleteConnect = false;
  bool _reconnectFailed = false;
  eNetPortalType _movePortalType = eNetPortalType::NONE;
  int _moveRoutines = 0;
  std::optional<float> _waitLimitForTests;
  std::shared_ptr<IWorldNetwork> _network;
  rx::Disposable _autoMoveObserve;
};

}  // namespace VORN
