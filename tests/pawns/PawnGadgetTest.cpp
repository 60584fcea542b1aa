// Gadgets on the flat test mesh at 60 frames a second: the 100 ms
// visibility check against a stand-in camera view, the dead timer, pools by
// index and kind with the model limit, a gather point's state animation and
// effects, a trigger area's enter and exit from the physics pass, and the
// own leader's gathering chain up to a refused start.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Camera.h"
#include "engine/Renderer.h"
#include "engine/content/SceneDocument.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/NavMeshAgent.h"
#include "engine/behavior/BehaviorTree.h"
#include "engine/behavior/ExternalBehavior.h"
#include "engine/behavior/TaskRegistration.h"
#include "engine/physics/Colliders.h"
#include "pawns/behaviour/GatherTasks.h"
#include "pawns/factory/GadgetPawnFactory.h"
#include "net/tcp/NetworkManager.h"
#include "pawns/kinds/GadgetPawn.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/kinds/TriggerGadgetPawn.h"
#include "pawns/model/HeroPawnModels.h"
#include "shell/CameraManager.h"
#include "shell/Cameras.h"
#include "shell/EventManager.h"
#include "shell/events/EventRecords.h"
#include "state/cUserPawnData.h"
#include "tables/gen/cStringTable.h"
#include "tests/navmesh/NavTestSupport.h"
#include "tests/pawns/support/PawnTestSupport.h"

namespace {

using engine::Vector3;
using VORN::ePawnState;
using VORN::GadgetPawn;
using VORN::GatherGadgetPawn;
using VORN::PlayerPawn;

// Walks the hero one step towards its destination, as the own party's move
// task does.
class Probe_StepToDestination final : public VORN::User_Action {
 public:
  engine::behavior::TaskStatus OnUpdate() override {
    if (PlayerPawn* hero = _playerPawn.Get()) {
      hero->RefreshMoveDirection();
      hero->SetMove(false);
      hero->OnValueChange_Position();
    }
    return engine::behavior::TaskStatus::Success;
  }
  BOOST_DESCRIBE_CLASS(Probe_StepToDestination, (VORN::User_Action), (), (), ())
};

class pawn_gadget : public pawntest::PawnTest {
 public:
  void SetUp() override {
    // Hits and gadgets are driven by hand here, not by the pawns' trees.
    withTrees = false;
    PawnTest::SetUp();
    VORN::RegisterPawnBehaviourTasks();
    engine::behavior::TaskRegistry::Register<Probe_StepToDestination>("Probe_StepToDestination");
    navtest::PlaceMesh("flat");
    Tick();
  }
  // The own leader (slot 0) at `at`, with a body the trigger areas see.
  PlayerPawn* Leader(const Vector3& at) {
    auto record = std::make_shared<VORN::cUserPawnData>(9061, 61, 100, 500);
    record->SetHpMax(1000);
    record->SetPosition(at);
    record->SetTotalSpeedsForTests(4.0f, 1.0f, 1000.0f);
    dm->SetUserPawnData(0, record);
    PlayerPawn* pawn = RentNow<PlayerPawn>(100);
    EXPECT_NE(pawn, nullptr);
    if (!pawn) return nullptr;
    pawn->gameObject()->AddComponent<engine::NavMeshAgent>();
    // The template gives the hero its body; the trigger needs a rigid body.
    pawn->gameObject()->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    formation = VORN::PawnFormation::CreatePawnFormation(&zone);
    formation->Setup();
    pawn->ApplyPawnData(record);
    pawn->SetInfo(0, formation);
    zone.SetUserPawn(0, pawn);
    pawn->Init({});
    pawn->transform()->SetPosition(at);
    return pawn;
  }
  template <class T = GatherGadgetPawn>
  T* Place(int64_t index, const Vector3& at, int64_t spawnIdx = 1) {
    T* g = zone.gadgets->Rent<T>(index);
    EXPECT_NE(g, nullptr);
    if (!g) return nullptr;
    g->transform()->SetPosition(at);
    g->SetSpawnIdx(spawnIdx);
    return g;
  }
  static bool ModelShown(GadgetPawn* g) { return g->PawnModel() && g->PawnModel()->activeSelf(); }
  VORN::PawnFormation* formation = nullptr;
};

TEST_F(pawn_gadget, VisibilityFollowsTheViewWithinATenthOfASecond) {
  ASSERT_NE(Leader({0, 0, 0}), nullptr);
  struct Case {
    int64_t index;
    bool inView;
    bool model;
  };
  // ON: by the view alone; QUEST_ON: the model by the view, no mark without
  // a quest; QUEST_ON_OFF without a quest: hidden even in view.
  const Case cases[] = {{3001, true, true}, {3001, false, false}, {3002, true, true},
                        {3002, false, false}, {3003, true, false}};
  float x = 2.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + (c.inView ? " in view" : " out of view"));
    x += 1.0f;
    zone.viewMinX = c.inView ? -1e9f : 1e8f;
    GadgetPawn* g = Place<GadgetPawn>(c.index, {x, 0, 0});
    ASSERT_NE(g, nullptr);
    Tick(9);  // the check and the model's arrival
    EXPECT_EQ(ModelShown(g), c.model);
    if (c.model && g->Mark()) { EXPECT_FALSE(g->IsShowMarkWanted()); }
  }
  // The 100 ms toggle: out of view, hidden within 6 frames, and back.
  GadgetPawn* g = Place<GadgetPawn>(3001, {20, 0, 0});
  zone.viewMinX = -1e9f;
  Tick(9);
  ASSERT_TRUE(ModelShown(g));
  zone.viewMaxX = 10.0f;
  int frames = 0;
  while (g->PawnModel() && frames < 30) {
    Tick();
    ++frames;
  }
  EXPECT_EQ(g->PawnModel(), nullptr) << "the model went back to its pool";
  EXPECT_LE(frames, 7);
  EXPECT_EQ(zone.gadgets->PooledModelCount(3001), 1u);
  zone.viewMaxX = 1e9f;
  Tick(9);
  EXPECT_TRUE(ModelShown(g));
  EXPECT_EQ(zone.gadgets->PooledModelCount(3001), 0u) << "the pooled model came back";
}

// The UI's gadget marks: its event-quest mark sprites by gather kind.
struct GadgetMarkWindows final : VORN::IPawnWindows {
  std::map<std::pair<int32_t, int32_t>, engine::Sprite*> sprites;
  bool TryGetQuestMark(VORN::eQuestType type, int32_t mark, engine::Sprite*& sprite) override {
    auto it = sprites.find({static_cast<int32_t>(type), mark});
    sprite = it == sprites.end() ? nullptr : it->second;
    return sprite != nullptr;
  }
};

// A gadget model written as a scene document carries its name plate: the
// plate shows the gadget's localised name and the picture of its gather
// kind (none: the picture is off) and faces the world camera.
TEST_F(pawn_gadget, TheNamePlateShowsTheGadgetsNameAndGatherPictureFacingTheWorldCamera) {
  VORN::RegisterPawnModelClasses();  // as the boot does
  std::string error;
  auto doc = engine::SceneDocument::Parse(R"({"version": 1, "objects": [{"name": "GADGET_Herb", "children": [
      {"name": "Mesh", "components": [{"type": "MeshRenderer"}]},
      {"name": "Mark", "position": [0, 2, 0], "components": [{"type": "GadgetMark"}]}]}]})", error);
  ASSERT_TRUE(doc) << error;
  engine::AssetCatalogue::RegisterTemplate("GADGET_Herb", [doc = *doc](engine::GameObject& root) { doc.BuildInto(root); });
  pawntest::TableRows(VORN::TableManager::stringTable(), nlohmann::json::parse(R"([
      {"STRKEY": "GADGET_HERB", "KO_KR": "Moon herb", "EN_US": "Moon herb", "ID_ID": "Moon herb", "JA_JP": "Moon herb",
       "ZH_TW": "Moon herb"}])"));
  auto gather = std::make_unique<engine::Sprite>("GadgetMark_Common", "QuestMarks");
  GadgetMarkWindows marks;
  VORN::PawnServices::Set({&pawnWorld, &marks, nullptr, &camera, &floating});
  engine::GameObject* camObject = engine::GameObject::Create("CAM_WorldMain");
  camObject->AddComponent<engine::Camera>();
  camObject->transform()->SetRotation(engine::Quaternion::Euler(45, 30, 0));
  VORN::CameraManager::SetCamera(VORN::CameraManager::kWorldMain, camObject->AddComponent<VORN::WorldCamera>());
  zone.viewMinX = -1e9f;
  for (const bool withPicture : {true, false}) {
    SCOPED_TRACE(withPicture);
    marks.sprites.clear();
    if (withPicture)
      marks.sprites[{static_cast<int32_t>(VORN::eQuestType::EVENT), static_cast<int32_t>(VORN::eGadgetGatherType::COMMON)}] =
          gather.get();
    GadgetPawn* g = Place<GadgetPawn>(3001, {withPicture ? 3.0f : 6.0f, 0, 0});
    ASSERT_NE(g, nullptr);
    Tick(9);
    ASSERT_TRUE(ModelShown(g));
    VORN::GadgetMark* mark = g->Mark();
    ASSERT_NE(mark, nullptr) << "the document's plate";
    ASSERT_NE(mark->Label(), nullptr);
    EXPECT_EQ(mark->Label()->text(), "Moon herb");
    engine::SpriteRenderer* picture = mark->gameObject()->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->enabled(), withPicture);
    if (withPicture) {
      EXPECT_EQ(picture->sprite(), gather.get());
    }
    mark->gameObject()->SetActive(true);
    Tick();
    const engine::Quaternion facing = mark->transform()->rotation(), cam = camObject->transform()->rotation();
    EXPECT_NEAR(std::fabs(facing.x * cam.x + facing.y * cam.y + facing.z * cam.z + facing.w * cam.w), 1.0f, 1e-4f)
        << "it turns to the world camera";
  }
  VORN::CameraManager::RemoveCamera(VORN::CameraManager::kWorldMain);
}

TEST_F(pawn_gadget, DeadReturnsToIdleAfterFiveSecondsUnlessAnotherStateCame) {
  GadgetPawn* g = Place<GadgetPawn>(3001, {3, 0, 0});
  ASSERT_NE(g, nullptr);
  g->SetState(ePawnState::STATE_DEAD);
  Tick(5 * 60 - 3);
  EXPECT_EQ(g->CurState(), ePawnState::STATE_DEAD);
  Tick(6);
  EXPECT_EQ(g->CurState(), ePawnState::STATE_IDLE);
  g->SetState(ePawnState::STATE_DEAD);
  Tick(60);
  g->SetState(ePawnState::STATE_GATHER);
  Tick(5 * 60);
  EXPECT_EQ(g->CurState(), ePawnState::STATE_GATHER) << "the dead timer was cancelled";
  // Pooled (NONE): a DEAD is ignored.
  zone.gadgets->Return(g);
  g->SetState(ePawnState::STATE_DEAD);
  EXPECT_EQ(g->CurState(), ePawnState::NONE);
}

TEST_F(pawn_gadget, PoolsAreKeptByIndexAndKindAndModelsByTheLimit) {
  auto* gather = Place<GatherGadgetPawn>(3001, {3, 0, 0});
  ASSERT_NE(gather, nullptr);
  zone.gadgets->Return(gather);
  EXPECT_FALSE(gather->gameObject()->activeSelf());
  EXPECT_EQ(gather->CurState(), ePawnState::NONE);
  // Another kind for the same index: a fresh pawn; the pooled one stays.
  auto* box = Place<VORN::BoxGadgetPawn>(3001, {3, 0, 0});
  ASSERT_NE(box, nullptr);
  EXPECT_NE(static_cast<GadgetPawn*>(box), static_cast<GadgetPawn*>(gather));
  EXPECT_EQ(zone.gadgets->PooledPawnCount(3001), 1u);
  auto* again = Place<GatherGadgetPawn>(3001, {3, 0, 0});
  EXPECT_EQ(again, gather);
  EXPECT_EQ(again->CurState(), ePawnState::STATE_IDLE);
  EXPECT_TRUE(again->gameObject()->activeSelf());
  // No record: none, and no pool entry.
  EXPECT_EQ(zone.gadgets->Rent<GadgetPawn>(99999), nullptr);

  // Models: at most the limit per index are kept, the rest destroyed.
  PoolLimit(2);
  std::vector<engine::Ref<engine::GameObject>> models;
  for (int i = 0; i < 3; ++i) {
    zone.gadgets->RentModel(3001, [&models](engine::GameObject* m) { models.emplace_back(m); }, nullptr);
  }
  Tick(6);
  ASSERT_EQ(models.size(), 3u);
  for (auto& m : models) zone.gadgets->ReturnModel(3001, m.Get());
  EXPECT_EQ(zone.gadgets->PooledModelCount(3001), 2u);
  Tick();
  EXPECT_EQ(models[2].Get(), nullptr) << "destroyed";
  EXPECT_NE(models[0].Get(), nullptr);
}

TEST_F(pawn_gadget, AGatherPointAnimatesItsStateAndSwapsItsEffect) {
  auto* g = Place<GatherGadgetPawn>(3001, {3, 0, 0});
  ASSERT_NE(g, nullptr);
  Tick(9);
  ASSERT_TRUE(ModelShown(g));
  engine::Animator* animator = g->PawnModel()->GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  g->SetState(ePawnState::STATE_GATHER);
  Tick(2);
  ASSERT_NE(g->CurrentEffect(), nullptr);
  EXPECT_EQ(g->CurrentEffect()->name(), "FX_Herb_open");
  ASSERT_FALSE(zone.fxReturned.empty());
  EXPECT_EQ(zone.fxReturned.back()->name(), "FX_Idle") << "the model's own effect went back";
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Gather_01"));
  g->SetState(ePawnState::STATE_DEAD);
  Tick(2);
  EXPECT_EQ(g->CurrentEffect()->name(), "FX_Herb_die");
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Die_01"));
}

TEST_F(pawn_gadget, AStateEffectWithNoEffectChildToReplaceGoesBackToItsPool) {
  auto* g = Place<GatherGadgetPawn>(3001, {3, 0, 0});
  ASSERT_NE(g, nullptr);
  Tick(9);
  ASSERT_TRUE(ModelShown(g));
  engine::Object::Destroy(g->PawnModel()->transform()->Find("FX_Idle")->gameObject());
  Tick();
  g->SetState(ePawnState::STATE_GATHER);
  Tick(2);
  EXPECT_EQ(g->CurrentEffect(), nullptr);
  ASSERT_FALSE(zone.fxReturned.empty());
  EXPECT_EQ(zone.fxReturned.back()->name(), "FX_Herb_open");
}

// A trigger area hidden while its model is still on its way (the spawn
// step's hide): the late model goes back to the pool instead of being left
// switched off, and the next show takes that one again: one area model,
// however often this happens.
TEST_F(pawn_gadget, ATriggerModelOvertakenByAHideGoesBackToThePool) {
  auto* area = Place<VORN::TriggerGadgetPawn>(3010, {10, 0, 0});
  ASSERT_NE(area, nullptr);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    area->HideModel();  // before the rent has answered
    Tick(12);
    EXPECT_EQ(area->PawnModel(), nullptr);
    EXPECT_EQ(zone.gadgets->PooledModelCount(3010), 1u) << "the late model is back in its pool";
    area->ShowModel();
    Tick(12);
    ASSERT_TRUE(ModelShown(area));
    EXPECT_EQ(zone.gadgets->PooledModelCount(3010), 0u) << "shown from the pool";
    EXPECT_EQ(engine::Object::FindObjectsOfType<engine::SphereCollider>(true).size(), 1u) << "one area model made";
    area->HideModel();
    area->ShowModel();  // the next round's rent
  }
}

TEST_F(pawn_gadget, ATriggerAreaReportsEnterAndExitOfTheLeaderOnlyFromThePhysicsPass) {
  std::vector<std::pair<int64_t, VORN::eTSEventGadgetConditionType>> reports;
  auto sub = VORN::EventManager::OnEventAsObservable<VORN::cTSEventGadgetEvent>(
                 VORN::eEventType::TS_EVENT_GADGET_COLLISION)
                 .Subscribe([&reports](const std::shared_ptr<VORN::cTSEventGadgetEvent>& e) {
                   reports.emplace_back(e->gadgetIndex, e->condition);
                 });
  PlayerPawn* leader = Leader({0, 0, 0});
  ASSERT_NE(leader, nullptr);
  auto* area = Place<VORN::TriggerGadgetPawn>(3010, {10, 0, 0});
  ASSERT_NE(area, nullptr);
  Tick(12);  // shown 100 ms after the model came
  ASSERT_TRUE(ModelShown(area));
  EXPECT_EQ(area->SqrCollisionRadius(), 9.0f);
  EXPECT_EQ(VORN::GadgetPawn::SqrDistance(), 100.0f) << "the icon distance of every gadget stays";
  Tick(3);
  EXPECT_TRUE(reports.empty());
  leader->transform()->SetPosition({10, 0, 0.5f});
  Tick(2);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].first, 3010);
  EXPECT_EQ(reports[0].second, VORN::eTSEventGadgetConditionType::ENTER);
  EXPECT_EQ(area->TargetPawn(), leader);
  Tick(10);
  EXPECT_EQ(reports.size(), 1u) << "staying reports nothing";
  leader->transform()->SetPosition({0, 0, 0});
  Tick(2);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1].second, VORN::eTSEventGadgetConditionType::EXIT);

  // Another player's hero fails the requirements: nothing at all.
  auto other = Other(300);
  other->SetPosition({0, 0, 0});
  auto* hero = RentNow<PlayerPawn>(100);
  ASSERT_NE(hero, nullptr);
  hero->gameObject()->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  hero->InitPawn(other, nullptr);
  hero->transform()->SetPosition({10, 0, -0.5f});
  Tick(3);
  EXPECT_EQ(reports.size(), 2u);
  sub.Dispose();
}

TEST_F(pawn_gadget, AResumeAreaEnteredByAMonsterPollsUntilTheLeaderIsNearAndStopsWhenItLeaves) {
  PlayerPawn* leader = Leader({0, 0, 20});
  ASSERT_NE(leader, nullptr);
  auto* area = Place<VORN::TriggerGadgetPawn>(3011, {10, 0, 0});
  Tick(12);
  ASSERT_TRUE(ModelShown(area));
  // A monster of the influence the area names enters, the leader far away: polling.
  Monster(70, 500);
  for (int i = 0; i < 20 && !zone.FindPawn(70); ++i) Tick();
  VORN::CharacterPawn* monster = zone.FindPawn(70);
  ASSERT_NE(monster, nullptr);
  monster->PawnData()->SetInfluenceType(VORN::eNetInfluenceType::MONSTER);
  engine::Collider* body = monster->gameObject()->GetComponent<engine::Collider>();
  ASSERT_NE(body, nullptr);
  area->OnAreaEnter(body);
  EXPECT_EQ(area->TargetPawn(), monster);
  EXPECT_FALSE(area->CheckDistanceMe());
  EXPECT_TRUE(area->HasPatrolPolling());
  EXPECT_TRUE(ModelShown(area));
  // The leader comes within the radius of the monster.
  leader->transform()->SetPosition(monster->transform()->position() + Vector3{1, 0, 0});
  EXPECT_TRUE(area->CheckDistanceMe());
  // Its leaving ends the polling.
  area->OnAreaExit(body);
  EXPECT_FALSE(area->HasPatrolPolling());
  // The leader is no target of this area.
  area->OnAreaEnter(leader->gameObject()->GetComponent<engine::Collider>());
  EXPECT_EQ(area->TargetPawn(), monster);
}

TEST_F(pawn_gadget, TheLeaderGathersThroughTheChainAndARefusedStartEndsItIdle) {
  PlayerPawn* leader = Leader({0.5f, 0, 0.5f});
  ASSERT_NE(leader, nullptr);
  auto* herb = Place<GatherGadgetPawn>(3001, {4.5f, 0, 0.5f}, 77);
  ASSERT_NE(herb, nullptr);
  Tick(9);
  std::vector<float> timer;
  std::vector<int32_t> starts, cancels;
  auto t = VORN::EventManager::OnEventAsObservable<VORN::cGadgetInterationTimerEvent>(
               VORN::eEventType::GADGET_INTERACTION_TIMER)
               .Subscribe([&timer](const std::shared_ptr<VORN::cGadgetInterationTimerEvent>& e) {
                 timer.push_back(e->_curSec);
               });
  auto s = VORN::EventManager::OnEventAsObservable<VORN::cGadgetInteractionEvent>(
               VORN::eEventType::GADGET_INTERACTION_START)
               .Subscribe([&starts](const std::shared_ptr<VORN::cGadgetInteractionEvent>& e) {
                 starts.push_back(e->controlTime);
               });
  // The zone answers a cancel by ending the hero's interaction.
  auto c = VORN::EventManager::OnEventAsObservable<VORN::cGadgetInteractionEvent>(
               VORN::eEventType::GADGET_INTERACTION_CANCEL)
               .Subscribe([&cancels, leader](const std::shared_ptr<VORN::cGadgetInteractionEvent>& e) {
                 cancels.push_back(e->_pawnId);
                 leader->UpdateGadgetInteraction();
               });
  const std::string bound = R"("fields": {"_pawn": {"var": "_pawn"}, "_data": {"var": "_data"}})";
  auto task = [&bound](const char* type) { return std::string("{\"type\": \"") + type + "\", " + bound + "}"; };
  const std::string text =
      R"({"variables": [{"name": "_pawn", "type": "SharePawnControl"}, {"name": "_data", "type": "ShareBaseData"}],
          "root": {"type": "Selector", "children": [{"type": "Sequence", "children": [)" +
      std::string(R"({"type": "Common_Behavior_IsMatchState", "fields": {"_pawn": {"var": "_pawn"}, "_pawnState": "STATE_GATHER"}},)") +
      R"({"type": "Selector", "children": [{"type": "User_Behavior_Gather", )" + bound + R"(, "children": [)" +
      task("User_Behavior_GatherTargetSearch") + "," + task("User_Behavior_IsGatherDistance") + "," +
      task("User_Behavior_PlayGatherAnimation") + "," + task("User_Behavior_WaitForGatherAnimation") + "," +
      task("User_Behavior_SendPkt_EndGather") + "," + task("User_Behavior_EndGatherAnimation") + "]}," +
      task("Probe_StepToDestination") + "]}]}]}}";
  std::string error;
  auto tree = engine::behavior::ExternalBehavior::Parse("gather", text, &error);
  ASSERT_TRUE(tree) << error;
  engine::behavior::BehaviorTree* bt = leader->BehaviorTree();
  bt->SetExternalBehavior(tree);
  bt->SetVariable("_pawn", std::make_shared<VORN::SharePawnControl>(leader));
  bt->SetVariable("_data", std::make_shared<VORN::ShareBaseData>(leader->PawnData()));
  bt->EnableBehavior();

  // The idle decision's pick: the gadget, then the gather state.
  leader->SetInteractionGadget(herb);
  leader->SetState(ePawnState::STATE_GATHER);
  int walked = 0;
  while (starts.empty() && walked < 300) {
    Tick();
    ++walked;
  }
  ASSERT_EQ(starts.size(), 1u) << "arrived and started";
  EXPECT_EQ(starts[0], 3000);
  EXPECT_LT(std::hypot(leader->transform()->position().x - 4.5f, leader->transform()->position().z - 0.5f), 0.5f);
  EXPECT_GT(walked, 40) << "4 units at 4 a second";
  // One second of timer events, then the start goes out (refused offline, on
  // the network manager's next frame as the client pumps it).
  const int pump = engine::Engine::AddFramePump(engine::FramePhase::EarlyUpdate, [] { VORN::NetworkManager::inst().Pump(); });
  for (int i = 0; i < 70 && cancels.empty(); ++i) Tick();
  engine::Engine::RemoveFramePump(pump);
  ASSERT_EQ(cancels.size(), 1u);
  // The play counts up to its second; once the start is out, the wait's own
  // count stands at one second until the refusal ends it.
  size_t played = 1;
  while (played < timer.size() && timer[played] > timer[played - 1]) ++played;
  ASSERT_GE(played, 59u);
  EXPECT_NEAR(timer.front(), 1.0f / 60.0f, 1e-4f);
  EXPECT_NEAR(timer[played - 1], 1.0f, 2.0f / 60.0f);
  EXPECT_LE(timer.size() - played, 2u);
  for (size_t i = played; i < timer.size(); ++i) EXPECT_NEAR(timer[i], 1.0f, 1e-4f) << "the wait's count";
  EXPECT_EQ(herb->CurState(), ePawnState::STATE_DEAD) << "a refused start";
  Tick(2);
  EXPECT_EQ(leader->CurState(), ePawnState::STATE_IDLE);
  EXPECT_EQ(leader->InteractionGadget(), nullptr);
  t.Dispose();
  s.Dispose();
  c.Dispose();
}

}  // namespace

namespace {

class pawn_mate : public pawntest::PawnTest {
 public:
  // A summoned mate of table 503 that survives `survivalMs`.
  VORN::MatePawn* Summon(int32_t id, int32_t survivalMs) {
    auto a = std::make_shared<VORN::NetPacket::sNetActorInfoT>();
    a->ActorBaseInfo = std::make_shared<VORN::NetPacket::sNetActorBaseInfoT>();
    a->ActorBaseInfo->Type = VORN::eNetActorType::MONSTER;
    a->ActorBaseInfo->ActorId = id;
    a->ActorBaseInfo->TableIdx = 503;
    a->ActorBaseInfo->Hp = 100;
    a->ActorBaseInfo->MaxHp = 100;
    a->ActorBaseInfo->Pos = std::make_shared<VORN::NetPacket::sNetPositionT>();
    a->SummonInfo = std::make_shared<VORN::NetPacket::sNetSummonInfoT>();
    a->SummonInfo->SurvivalTime = survivalMs;
    dm->RecvPkt_Appear(a.get(), nullptr, false);
    for (int i = 0; i < 20 && !zone.FindPawn(id); ++i) Tick();
    return dynamic_cast<VORN::MatePawn*>(zone.FindPawn(id));
  }
};

TEST_F(pawn_mate, ASurvivalMateIsReturnedFiveSecondsAfterItsSurvivalEnds) {
  VORN::MatePawn* mate = Summon(80, 2000);
  ASSERT_NE(mate, nullptr);
  EXPECT_TRUE(mate->HasRemoveTimer());
  EXPECT_FALSE(mate->IsInteraction()) << "no function, no flag";
  mate->SetIsInteraction(true);
  EXPECT_TRUE(mate->IsInteraction());
  // Survival 2 s (counted from its appear) + 5 s.
  int frames = 0;
  while (zone.mates.count(80) && frames < 600) {
    Tick();
    ++frames;
  }
  EXPECT_FALSE(zone.mates.count(80));
  EXPECT_NEAR(frames / 60.0f, 7.0f, 0.5f);

  // No survival time: no timer. A mate taken back first cancels its timer.
  VORN::MatePawn* lasting = Summon(81, 0);
  ASSERT_NE(lasting, nullptr);
  EXPECT_FALSE(lasting->HasRemoveTimer());
  VORN::MatePawn* early = Summon(82, 1000);
  ASSERT_NE(early, nullptr);
  ASSERT_TRUE(early->HasRemoveTimer());
  Disappear(82);
  Tick(2);
  EXPECT_FALSE(early->HasRemoveTimer());
}

}  // namespace
