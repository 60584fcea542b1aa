#pragma once
// The world tests' engine: the fixture worlds and maps of tests/fixtures/world
// in an in-memory catalogue, their tables, the managers a world needs, fake
// pawns with a fake pool and a fake game connection, and windows that record
// what the moves open and destroy. Every test steps the engine by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/Transform.h"
#include "engine/content/SceneContent.h"
#include "engine/content/SceneDocument.h"
#include "engine/math/Random.h"
#include "engine/physics/Colliders.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/BaseWorldManager.h"
#include "framework/MyDebug.h"
#include "framework/WorldControl.h"
#include "messages/c2s/FieldEntry_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/c2s/SignIn_records.h"
#include "messages/c2s/Team_records.h"
#include "messages/common/Records_records.h"
#include "pawns/core/BasePawn.h"
#include "runtime/DateTime.h"
#include "shell/AssetManager.h"
#include "shell/CameraManager.h"
#include "shell/ConfigManager.h"
#include "shell/EventManager.h"
#include "shell/GameServices.h"
#include "shell/InstanceGameMode.h"
#include "shell/SystemSettingDocument.h"
#include "shell/UpdateManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/StateRegistration.h"
#include "state/cTargetData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMapPortalTable.h"
#include "tables/gen/cPortalLinkTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cStringTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "tables/gen/cWaypointTable.h"
#include "tests/shell/fakes/FakePopups.h"
#include "world/manager/WorldClasses.h"
#include "world/manager/WorldManager.h"
#include "world/manager/WorldNetwork.h"
#include "world/zone/ZonePawnOps.h"
#include "world/zone/ZoneWorld.h"
#include "presentation/camera/CMPawnCamera.h"

namespace worldtest {

// The two fixture field worlds and a hall that is no zone world.
class WORLD_Fixture_01 : public VORN::ZoneWorld {
  VORN_ENGINE_TYPE(WORLD_Fixture_01, VORN::ZoneWorld)
};
class WORLD_Fixture_02 : public VORN::ZoneWorld {
  VORN_ENGINE_TYPE(WORLD_Fixture_02, VORN::ZoneWorld)
};
class WORLD_FixtureHall_01 : public VORN::BaseWorld {
  VORN_ENGINE_TYPE(WORLD_FixtureHall_01, VORN::BaseWorld)
};

// A pawn on the map: an id, a kind, a table index, a state; what the zone
// world routed to it. A leader pawn enters portal colliders as the real one
// does: it stores the collider's position and raises the trigger flag.
class FakePawn : public VORN::BasePawn, public engine::TriggerReceiver {
  VORN_ENGINE_TYPE(FakePawn, VORN::BasePawn)

 public:
  int32_t id = 0;
  VORN::ePawnType kind = VORN::ePawnType::MONSTER;
  int64_t tableIndex = 0;
  uint64_t familyUid = 0;
  uint64_t charUid = 0;
  bool dying = false;
  bool interaction = false;
  bool leader = false;
  bool revive = false;  // set to play its revival
  bool inputMoving = false;
  int32_t interactionTargetId = 0;
  std::vector<VORN::eEventType> heard;
  int questRefreshes = 0;
  std::vector<engine::Vector3> gotos;  // where it was sent to walk
  bool offMesh = false;               // its agent is off the mesh
  int battleStates = 0;
  float collision = 0.0f;  // collision circle
  int32_t attackType = 0;
  int32_t jobType = 0;
  int32_t hp = 0;
  engine::Ref<VORN::BasePawn> interactionTarget;
  float attackRange = 0.0f;
  std::optional<float> useDistance;  // the current skill's SKILL_USE_DISTANCE
  bool returning = false;
  std::vector<engine::Vector3> returns;  // where it was sent back to
  bool dataAlive = true;                 // the client state's data
  std::optional<bool> rayHit;            // none: no model
  bool navAgent = false;
  std::shared_ptr<VORN::IStatePlayerPawn> stateView;  // how the client state reads it, when a test gives one

  void Live() { SetCurStateValue(VORN::ePawnState::STATE_IDLE); }
  void SetState(VORN::ePawnState s) { SetCurStateValue(s); }
  VORN::ePawnType PawnType() const override { return kind; }
  int64_t GetTableIndex() const override { return tableIndex; }
  int32_t GetPawnID() const override { return id; }
  std::vector<int32_t> lods;      // the levels handed over, in order
  engine::Vector3 boxExtents{0.5f, 1.0f, 0.5f};  // around its position
  void UpdateStateLOD(int32_t level, bool) override { lods.push_back(level); }
  engine::Bounds Bounds() override { return {transform()->position(), boxExtents * 2.0f}; }
  std::span<const float> ScreenRelativeTransitionHeight() override {
    return VORN::ZoneWorld::DefaultScreenRelativeTransitionHeight(kind);
  }
  void UpdateHaveQuests() override { ++questRefreshes; }
  void OnTriggerEnter(const engine::Ref<engine::Collider>& other) override;
};

// Makes a living fake pawn at a position.
FakePawn* MakePawn(int32_t id, VORN::ePawnType kind, const engine::Vector3& position = {}, int64_t tableIndex = 0);

// The pawn pool and the pawn kinds as the world sees them.
class FakePawnOps : public VORN::ZonePawnOps {
 public:
  std::vector<int32_t> returned;  // pawn ids in the order given back
  std::vector<int32_t> petsReturned;
  std::vector<int32_t> castingLeaves;
  struct Rent {
    int64_t tableIndex;
    int64_t costumeIndex;
    std::function<void(VORN::BasePawn*)> done;
  };
  std::deque<Rent> rents;  // answered by AnswerRents
  std::vector<int32_t> setUp;  // slots set up, in order
  int cameraAttaches = 0;
  int32_t nextRentId = 900;

  void ReturnPawn(VORN::BasePawn* pawn) override;
  void ReturnPet(VORN::BasePawn* pet) override;
  void RentPlayerPawn(int64_t tableIndex, int64_t costumeIndex, engine::Transform*,
                      std::function<void(VORN::BasePawn*)> done) override {
    rents.push_back({tableIndex, costumeIndex, std::move(done)});
  }
  VORN::IStatePlayerPawn* StateView(VORN::BasePawn& pawn) override { return Fake(pawn).stateView.get(); }
  bool IsDying(const VORN::BasePawn& pawn) override { return Fake(pawn).dying; }
  uint64_t FamilyUid(const VORN::BasePawn& pawn) override { return Fake(pawn).familyUid; }
  uint64_t CharUid(const VORN::BasePawn& pawn) override { return Fake(pawn).charUid; }
  bool IsInteraction(const VORN::BasePawn& pawn) override { return Fake(pawn).interaction && !pawn.IsDead(); }
  int32_t InteractionTargetPawnId(const VORN::BasePawn& pawn) override { return Fake(pawn).interactionTargetId; }
  void ClearInteractionTargets(VORN::BasePawn& pawn) override {
    Fake(pawn).interactionTargetId = 0;
    Fake(pawn).interactionTarget = nullptr;
  }
  VORN::BasePawn* InteractionTarget(const VORN::BasePawn& pawn) override { return Fake(pawn).interactionTarget.Get(); }
  float AttackRange(const VORN::BasePawn& pawn) override { return Fake(pawn).attackRange; }
  std::optional<float> CurUseSkillDistance(const VORN::BasePawn& pawn) override { return Fake(pawn).useDistance; }
  bool IsReturningToHuntStartPos(const VORN::BasePawn& pawn) override { return Fake(pawn).returning; }
  void ReturnToHuntStart(VORN::BasePawn& pawn, const engine::Vector3& position) override {
    Fake(pawn).returning = true;
    Fake(pawn).returns.push_back(position);
  }
  bool HasLivingData(const VORN::BasePawn& pawn) override { return Fake(pawn).dataAlive; }
  bool HasNavAgent(const VORN::BasePawn& pawn) override { return Fake(pawn).navAgent; }
  std::optional<bool> ModelIntersectsRay(const VORN::BasePawn& pawn, const engine::Ray&) override {
    return Fake(pawn).rayHit;
  }
  engine::Transform* HitTarget(const VORN::BasePawn& pawn) override {
    return const_cast<VORN::BasePawn&>(pawn).transform();
  }
  void DisappearSkillCastingData(VORN::BasePawn& pawn, const CastingInfo&) override {
    castingLeaves.push_back(pawn.GetPawnID());
    ReturnPawn(&pawn);
  }
  void OnPawnEvent(VORN::BasePawn& pawn, VORN::eEventType type, const VORN::cEventBase&) override {
    Fake(pawn).heard.push_back(type);
  }
  void SetupUserPawn(VORN::BasePawn& pawn, int32_t slot, const std::shared_ptr<VORN::cUserPawnData>& data,
                     VORN::ZoneWorld&) override {
    setUp.push_back(slot);
    Fake(pawn).id = data->PawnId();
    Fake(pawn).leader = slot == 0;
  }
  void SetPlayReviveAnim(VORN::BasePawn& pawn, bool isRevive) override { Fake(pawn).revive = isRevive; }
  void AttachCameraTarget(VORN::BasePawn*, VORN::ZoneWorld&) override { ++cameraAttaches; }
  bool IsInputMoving(const VORN::BasePawn& pawn) override { return Fake(pawn).inputMoving; }
  void GotoPosition(VORN::BasePawn& pawn, const engine::Vector3& position) override {
    Fake(pawn).gotos.push_back(position);
    Fake(pawn).SetState(VORN::ePawnState::STATE_MOVE);
  }
  void SetBattleState(VORN::BasePawn& pawn) override { ++Fake(pawn).battleStates; }
  std::vector<int32_t> notTargets;  // ids the target rules refuse
  std::vector<int32_t> npcCreations;  // NPC pawn ids asked for, in order
  bool devNpcs = false;
  void CreateNpcPawn(VORN::ZoneWorld& world, const std::shared_ptr<VORN::cNonPlayerPawnData>& data,
                     std::function<void()> done) override;
  bool IsDevNpcCreate(VORN::ZoneWorld&) override { return devNpcs; }
  bool IsTargetAttackPossible(int32_t pawnId) override {
    return std::find(notTargets.begin(), notTargets.end(), pawnId) == notTargets.end();
  }
  bool IsTargetTeamSkillPossible(int32_t pawnId) override { return IsTargetAttackPossible(pawnId); }
  float CollisionCircle(const VORN::BasePawn& pawn) override { return Fake(pawn).collision; }
  bool IsAgentOnNavMesh(const VORN::BasePawn& pawn) override { return !Fake(pawn).offMesh; }
  int32_t AttackType(const VORN::BasePawn& pawn) override { return Fake(pawn).attackType; }
  int32_t JobType(const VORN::BasePawn& pawn) override { return Fake(pawn).jobType; }
  int32_t Hp(const VORN::BasePawn& pawn) override { return Fake(pawn).hp; }
  void SetState(VORN::BasePawn& pawn, VORN::ePawnState state) override { Fake(pawn).SetState(state); }
  // The flat fixture mesh: the path is the straight line.
  std::optional<float> NavDistanceTo(VORN::BasePawn& pawn, const engine::Vector3& position) override {
    if (Fake(pawn).offMesh) return std::nullopt;
    return engine::Vector3::Distance(pawn.transform()->position(), position);
  }
  // Answers every waiting rent with a new living pawn (or none when `fail`
  // holds for its table index).
  void AnswerRents(std::function<bool(int64_t)> fail = {});

  static FakePawn& Fake(const VORN::BasePawn& pawn) {
    return const_cast<FakePawn&>(dynamic_cast<const FakePawn&>(pawn));
  }
};

// The game connection of the map moves: what was sent, in order (as message
// ids: 101 portal, 109 return to city, 4 connect, 103 character
// initialisation), and replies the test gives when it wants.
class FakeWorldNetwork : public VORN::IWorldNetwork {
 public:
  std::vector<int> sent;
  bool recvParPkt = true;
  std::vector<std::tuple<VORN::eNetPortalType, int64_t, int64_t>> portalRequests;
  std::function<void(std::shared_ptr<VORN::NetPacket::C2S::sNetRecv_MovePortalT>)> portalReply;
  std::function<void(std::shared_ptr<VORN::NetPacket::C2S::sNetRecv_ReturnCityT>)> returnReply;
  std::function<void(std::shared_ptr<VORN::NetPacket::C2S::sNetRecv_ConnectT>)> connectReply;
  std::function<void(std::shared_ptr<VORN::NetPacket::C2S::sNetRecv_CharacterInitT>)> initReply;
  std::vector<std::pair<std::string, int32_t>> reconnects;
  std::optional<bool> reconnectAnswer = true;  // none: never answers
  int disconnectsToStart = 0;
  bool disconnectMe = false;
  std::vector<int64_t> chatMaps;
  std::optional<std::string> lastDeviceUid;

  bool IsRecvParPkt() override { return recvParPkt; }
  void SendMovePortal(VORN::eNetPortalType type, int64_t typeIdx, int64_t valueIdx,
                      Reply<VORN::NetPacket::C2S::sNetRecv_MovePortalT> onResponse) override {
    sent.push_back(101);
    portalRequests.emplace_back(type, typeIdx, valueIdx);
    portalReply = std::move(onResponse);
  }
  void SendReturnCity(int64_t, Reply<VORN::NetPacket::C2S::sNetRecv_ReturnCityT> onResponse) override {
    sent.push_back(109);
    returnReply = std::move(onResponse);
  }
  void SendConnect(const std::optional<std::string>&, uint32_t, VORN::eNetSNSAccessType,
                   const std::optional<std::string>& deviceUid,
                   Reply<VORN::NetPacket::C2S::sNetRecv_ConnectT> onResponse) override {
    sent.push_back(4);
    lastDeviceUid = deviceUid;
    connectReply = std::move(onResponse);
  }
  void SendCharacterInit(Reply<VORN::NetPacket::C2S::sNetRecv_CharacterInitT> onResponse) override {
    sent.push_back(103);
    initReply = std::move(onResponse);
  }
  engine::Routine Reconnect(std::string host, int32_t port, std::function<void(bool)> done) override {
    reconnects.emplace_back(host, port);
    if (reconnectAnswer && done) done(*reconnectAnswer);
    return {};
  }
  void DisconnectToStart() override { ++disconnectsToStart; }
  void SetDisconnectMe(bool value) override { disconnectMe = value; }
  void ChangeTerrainChat(int64_t mapIndex) override { chatMaps.push_back(mapIndex); }
};

// The windows the moves open and destroy: a window opens after
// `openFrames` frames (never with a negative count); destroying the loading
// window without {false} counts one map-load-complete notification.
class FakeWorldWindows : public VORN::IGameWindows {
 public:
  int openFrames = 1;
  std::vector<std::string> opened;
  std::vector<std::pair<std::string, bool>> destroyed;  // class, notified
  std::map<std::string, bool, std::less<>> loaded;      // class -> shown
  int mapLoadCompletes = 0;
  std::vector<engine::AnyArgs> loadingArgs;

  engine::Routine OpenWindowAsync(std::string className, engine::AnyArgs args) override;
  bool Exists(std::string_view className) override { return loaded.count(className) > 0; }
  bool IsShow(std::string_view className) override {
    auto it = loaded.find(className);
    return it != loaded.end() && it->second;
  }
  void ShowWindow(std::string_view className) override { loaded[std::string(className)] = true; }
  void CloseWindow(std::string_view className) override {
    if (auto it = loaded.find(className); it != loaded.end()) it->second = false;
  }
  void DestroyWindow(std::string_view className) override { Destroy(className, true); }
  void DestroyWindowWithArgs(std::string_view className, engine::AnyArgs args) override {
    bool notify = true;
    if (args && !args->empty()) {
      bool first = true;
      if ((*args)[0].TryGet(first) && !first) notify = false;
    }
    Destroy(className, notify);
  }
  void Destroy(std::string_view className, bool notify);
};

std::string ReadWorldFixture(const std::string& relative);

class WorldTest : public ::testing::Test {
 public:
  static constexpr float kDt = 1.0f / 60.0f;

  VORN::DataManager* dm = nullptr;
  VORN::EventManager* bus = nullptr;
  VORN::WorldManager* wm = nullptr;
  std::shared_ptr<FakePawnOps> pawns = std::make_shared<FakePawnOps>();
  std::shared_ptr<FakeWorldNetwork> net = std::make_shared<FakeWorldNetwork>();
  std::shared_ptr<FakeWorldWindows> windows = std::make_shared<FakeWorldWindows>();
  std::shared_ptr<shelltest::FakePopups> popups = std::make_shared<shelltest::FakePopups>();
  std::vector<rx::Disposable> subs;
  std::vector<VORN::eEventType> events;  // recorded types, in order

  void SetUp() override;
  void TearDown() override;
  static void Reset();
  static void Tick(int frames = 1, float dt = kDt) { engine::Engine::RunFrames(frames, dt); }
  // Ticks until `done` or `maxFrames`; true when done.
  static bool TickUntil(const std::function<bool()>& done, int maxFrames = 600);
  // Ticks until the route search has been taken up; its job runs on a worker
  // thread, which a busy machine may not run within any count of instant frames,
  // so an unfinished job is given real time (30 s at most) before each frame.
  bool RouteSearched(int maxFrames = 600);
  void Record(std::initializer_list<VORN::eEventType> types);
  // An instance mode, its scene entry not the test's, that takes every instance
  // state the bus carries, as the game mode does in play.
  void InstanceModeOnTheBus() {
    engine::GameObject* modeObject = engine::GameObject::Create("InstanceMode");
    modeObject->SetActive(false);
    auto* mode = modeObject->AddComponent<VORN::InstanceGameMode>();
    subs.push_back(VORN::EventManager::OnEventAsObservable<VORN::cInstanceChangeStateEvent>(
                       VORN::eEventType::INSTANCE_CHANGE_STATE)
                       .Subscribe([mode](const auto& e) {
                         if (e) mode->OnInstanceChangeState(e->state);
                       }));
  }
  // Runs a routine on the world manager to its end (or the frame bound).
  bool Run(engine::Routine routine, int maxFrames = 600);
  // Opens the fixture world of a map of the map table and makes it current.
  VORN::ZoneWorld* OpenField(int64_t mapIndex = 100);
  // The party's slot data: a hero per slot of the given pawn ids (0: empty
  // slot); hp 0 for a dead hero.
  void SetParty(const std::vector<std::tuple<int32_t, int64_t, int32_t>>& slots, int32_t leaderSlot = 0);
  template <class T>
  static void LoadTable(T* table, const std::string& file) {
    ASSERT_NE(table, nullptr);
    table->Clear();
    const std::string text = ReadWorldFixture("tables/" + file);
    engine::TextAsset asset(file, std::vector<uint8_t>(text.begin(), text.end()));
    ASSERT_TRUE(table->Parse(&asset)) << file;
  }
  template <class T>
  static void Rows(T* table, std::string_view json) {
    ASSERT_NE(table, nullptr);
    table->Clear();
    engine::TextAsset asset("rows", std::vector<uint8_t>(json.begin(), json.end()));
    ASSERT_TRUE(table->Parse(&asset)) << json;
  }
  static std::shared_ptr<VORN::NetPacket::C2S::sNetRecv_MovePortalT> PortalReply(
      VORN::eNetResultType result, int16_t moveType = 0, int64_t terrain = 100,
      std::optional<std::pair<std::string, uint32_t>> server = std::nullopt);
};

}  // namespace worldtest
