// The guild battle world on the test clock, built from its scene document:
// the scene's values on the directors and movers, the set-up's waits held
// until what they wait for comes however late (the start pushed over a real
// connection), the skip notice only without an intro, the outtro's flight to
// the losing side's nexus for each result and side (none for NONE), after a
// late result too, the result window opening when the movers never arrive
// or the player has no guild, the observer's camera targets, listener
// and observer-only filter, battle pawns placed and dressed by kind, a nexus
// coloured once, towers coloured by side and again on the refresh, and the
// towers' glow fading over their death (at once for a zero length, cut short
// by the death's end, never twice at a time).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/camera/VirtualCamera.h"
#include "framework/MyDebug.h"
#include "messages/c2s/GuildActivity_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Instance_records.h"
#include "messages/c2wb/GuildActivity_records.h"
#include "messages/common/GuildBattleRecords_records.h"
#include "pawns/expansion/StandingMonsters.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/model/PawnModel.h"
#include "presentation/sound/SoundManager.h"
#include "shell/CameraManager.h"
#include "shell/Cameras.h"
#include "shell/EventManager.h"
#include "shell/GameServices.h"
#include "shell/InstanceGameMode.h"
#include "shell/SystemSettingDocument.h"
#include "state/cCharacterData.h"
#include "state/cMonsterPawnData.h"
#include "state/cOtherPawnData.h"
#include "tables/TableManager.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cMonsterResourceTable.h"
#include "tables/gen/cMonsterSpawnListTable.h"
#include "tables/gen/cMonsterSpawnTable.h"
#include "state/models/cGuildBattleData.h"
#include "state/models/cGuildData.h"
#include "state/models/cInstanceDungeonData.h"
#include "tests/state/LoopbackGame.h"
#include "tests/world/WorldTestSupport.h"
#include "world/manager/WorldHud.h"
#include "world/manager/WorldSeams.h"
#include "world/worlds/GuildBattleWorld.h"
#include "world/worlds/GvgOuttroCameras.h"

namespace {

using VORN::GuildBattleTowerDirector;
using VORN::WORLD_GuildBattle_01;
using Result = VORN::eNetGuildBattleResult;
using Side = VORN::eNetInfluenceType;
namespace C2S = VORN::NetPacket::C2S;

constexpr uint64_t kGvgOwnGuild = 77;
constexpr uint64_t kGvgRivalGuild = 88;

// The outtro's progress lines are written only while the debug log is shown.
struct GvgShownLog {
  GvgShownLog() : was(VORN::MyDebug::IsVisible()) { VORN::MyDebug::SetVisible(true); }
  ~GvgShownLog() { VORN::MyDebug::SetVisible(was); }
  bool was;
};

struct GvgHud final : VORN::IWorldHud {
  std::vector<bool> observerUi;
  void SetGvGEventObserverUI(bool active) override { observerUi.push_back(active); }
};

class GuildBattleWorld : public worldtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    VORN::GameServices services;
    services.windows = windows;
    services.worlds = std::make_shared<VORN::WorldGameWorlds>();
    VORN::GameServices::Set(services);
    VORN::SetWorldHud(hud);
    VORN::GuildBattleWaits::SetSeconds(1.0f);
    // The directors and movers stand before the world, which takes them.
    const std::string scene = R"({"version": 1, "objects": [{"name": "WORLD_GuildBattle_01",
      "components": [
        {"type": "GuildBattleNexusDirector", "fields": {"_NexusDustEffectStartTimeRatio": 0.35,
          "_DeadAnimDelayTime": 1.5, "_BrokenRedEffectName": "FX_Gvg_Broken_Red",
          "_BrokenBlueEffectName": "FX_Gvg_Broken_Blue", "_BrokenSoundName": "SE_Gvg_NexusBroken"}},
        {"type": "GuildBattleTowerDirector", "fields": {"_MyTowerSkillIdx": 3600100020,
          "_EnemyTowerSkillIdx": 3600100010, "TowerHeadRendererIndex": 0, "_TowerFadeOutDurationRatio": 0.5}},
        {"type": "GvgOuttro_CameraTraslater", "fields": {"_MaxSpeed": 40, "_MinSpeed": 3, "_Acceleration": 2,
          "_Deceleration": 4}},
        {"type": "GvgOuttro_CameraRotater", "fields": {"_RotateSpeed": 90}},
        {"type": "WORLD_GuildBattle_01", "fields": {"_OuttroCamFarClip": 1500}}], "children": [
      {"name": "WORLD_CAMERA", "children": [
        {"name": "CAM_WorldMain", "position": [0, 12, -20], "components": [{"type": "Camera"}, {"type": "CMPawnCamera"}]},
        {"name": "CAM_OuttroStart", "components": [{"type": "VirtualCamera"}]}]},
      {"name": "WORLD_ENV"}, {"name": "WORLD_CHAR", "children": [{"name": "TM_TeamPCRoot"}]},
      {"name": "TM_DummyNexusPawnRoot"}, {"name": "TM_DummyTowerPawnRoot"},
      {"name": "TM_ATeamNexusShow", "position": [-40, 8, 0], "rotation": [20, 90, 0]},
      {"name": "TM_BTeamNexusShow", "position": [40, 8, 0], "rotation": [20, -90, 0]},
      {"name": "TM_CamTarget_1", "position": [5, 20, 5]}, {"name": "TM_CamTarget_2", "position": [-5, 20, -5]}]}]})";
    engine::AssetCatalogue::RegisterText("world/WORLD_GuildBattle_01", scene);
    engine::SceneContent::Register("WORLD_GuildBattle_01", "world/WORLD_GuildBattle_01");
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    ASSERT_TRUE(Run(VORN::WorldManager::OpenWorldAsync("WORLD_GuildBattle_01", "MAP_Fixture_02")));
    Tick();
    world = dynamic_cast<WORLD_GuildBattle_01*>(VORN::WorldManager::curZoneWorld());
    ASSERT_NE(world, nullptr);
    dm->GuildData().SetUid(kGvgOwnGuild);
  }
  void TearDown() override {
    VORN::GuildBattleWaits::SetSeconds(VORN::GuildBattleWaits::kDefaultSeconds);
    VORN::SetWorldHud(nullptr);
    VORN::SystemSettingDocument::ResetForTests();
    WorldTest::TearDown();
  }
  VORN::cGuildBattleData& Battle() { return dm->GuildBattleData(); }
  void Sides(Side own, int64_t ownNexus = 5001, int64_t rivalNexus = 5002) {
    auto team = [](uint64_t guild) {
      VORN::NetPacket::sNetGuildBattleTeamInfoT info;
      info.GuildUid = guild;
      return info;
    };
    const Side rival = own == Side::TEAM_A ? Side::TEAM_B : Side::TEAM_A;
    auto& mine = own == Side::TEAM_A ? Battle().ATeamInfo() : Battle().BTeamInfo();
    auto& theirs = own == Side::TEAM_A ? Battle().BTeamInfo() : Battle().ATeamInfo();
    mine.Set(team(kGvgOwnGuild), ownNexus, {}, own);
    theirs.Set(team(kGvgRivalGuild), rivalNexus, {}, rival);
  }
  void PushResult(Result result) {
    auto pkt = std::make_shared<VORN::NetPacket::C2S::sNetRecv_NtfyGuildBattleResultT>();
    auto entry = std::make_shared<VORN::NetPacket::sNetGuildBattleResultT>();
    entry->GuildUid = kGvgOwnGuild;
    entry->Result = result;
    pkt->StateList.push_back(entry);
    Battle().NtfyGuildBattleResult(pkt);
  }
  engine::Transform* OuttroHost() const { return world->_OuttroStartCam->transform(); }
  // Starts the set-up; the flag is set once it has run to its end.
  std::shared_ptr<bool> StartSetUp(VORN::eInstanceIntroType intro) {
    auto done = std::make_shared<bool>(false);
    wm->StartRoutine([](engine::Routine r, std::shared_ptr<bool> d) -> engine::Routine {
      co_await std::move(r);
      *d = true;
    }(world->SetupInstanceWorld(intro), done));
    return done;
  }
  // The web API's answer to the intro's request for the target guild.
  void AnswerTargetGuild() {
    Tick(3);  // the intro has asked (and cleared the last one)
    auto target = std::make_shared<VORN::NetPacket::C2WB::sNetRecv_GuildBattleTargetT>();
    target->TargetUid = kGvgRivalGuild;
    Battle().RecvHttp_GuildBattleTarget(target);
  }
  size_t Opened(const char* window) const {
    return static_cast<size_t>(std::count(windows->opened.begin(), windows->opened.end(), window));
  }
  bool ResultOpened() const {
    return std::count(windows->opened.begin(), windows->opened.end(), WORLD_GuildBattle_01::kResultWindow) == 1;
  }

  std::shared_ptr<GvgHud> hud = std::make_shared<GvgHud>();
  WORLD_GuildBattle_01* world = nullptr;
};

struct OuttroCase {
  const char* name;
  Result result;
  Side own;
  const char* target;  // the show transform flown to, or none
};

// The case's name, not its bytes: a pointer member would change the test's listed name per run.
void PrintTo(const OuttroCase& c, std::ostream* os) { *os << c.name; }

class GuildBattleOuttro : public GuildBattleWorld, public ::testing::WithParamInterface<OuttroCase> {};

TEST_P(GuildBattleOuttro, FliesToTheLosingNexusThenOpensTheResult) {
  const OuttroCase& c = GetParam();
  Sides(c.own);
  PushResult(c.result);
  EXPECT_EQ(world->OuttroTarget(c.result), c.target ? world->transform()->Find(c.target) : nullptr);
  world->PlayInstanceOuttroCutScene();
  Tick(2);
  EXPECT_TRUE(world->_DummyNexusPawnRoot->gameObject()->activeSelf()) << "the dummies shown at the outtro";
  // The start pose over the field, looking down.
  EXPECT_FLOAT_EQ(OuttroHost()->position().y, WORLD_GuildBattle_01::kOuttroRiseHeight);
  ASSERT_TRUE(TickUntil([this] { return ResultOpened(); }, 60 * 20));
  engine::Transform* target = c.target ? world->transform()->Find(c.target) : nullptr;
  if (target) {
    EXPECT_LT((OuttroHost()->position() - target->position()).magnitude(), 0.01f);
    EXPECT_LE(engine::Quaternion::Angle(OuttroHost()->rotation(), target->rotation()), 0.1f);
  } else {
    EXPECT_FLOAT_EQ(OuttroHost()->position().y, WORLD_GuildBattle_01::kOuttroRiseHeight) << "no flight";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Results, GuildBattleOuttro,
    ::testing::Values(OuttroCase{"WinAsA", Result::WIN, Side::TEAM_A, "TM_BTeamNexusShow"},
                      OuttroCase{"WinAsB", Result::WIN, Side::TEAM_B, "TM_ATeamNexusShow"},
                      OuttroCase{"LoseAsA", Result::LOSE, Side::TEAM_A, "TM_ATeamNexusShow"},
                      OuttroCase{"LoseAsB", Result::LOSE, Side::TEAM_B, "TM_BTeamNexusShow"},
                      OuttroCase{"None", Result::NONE, Side::TEAM_A, nullptr}),
    [](const ::testing::TestParamInfo<OuttroCase>& info) { return std::string(info.param.name); });

// The result push may come long after the outtro asked for it: the outtro
// waits on (logged once), then flies to the losing nexus and opens the result.
TEST_F(GuildBattleWorld, AResultThatComesLateStillLeadsToTheFlightAndTheResult) {
  engine::LogCapture log;
  Sides(Side::TEAM_A);
  world->PlayInstanceOuttroCutScene();
  Tick(60 * 6);  // the outtro's first move and twice the wait's log limit
  EXPECT_FALSE(ResultOpened()) << "no result window without the result";
  EXPECT_EQ(log.Count(engine::LogType::Error, "no result push"), 1u);
  PushResult(Result::WIN);
  ASSERT_TRUE(TickUntil([this] { return ResultOpened(); }, 60 * 20));
  engine::Transform* target = world->transform()->Find("TM_BTeamNexusShow");
  EXPECT_LT((OuttroHost()->position() - target->position()).magnitude(), 0.01f) << "the flight to the losing nexus";
  EXPECT_EQ(log.Count(engine::LogType::Error, "no result push"), 1u);
  EXPECT_EQ(log.Count(engine::LogType::Error, "StateList MyTeamData Is Null"), 0u);
}

// Movers with no speed never arrive: the outtro gives up on them, logged
// once, and still breaks the nexus and opens the result window.
TEST_F(GuildBattleWorld, MoversThatNeverArriveStillLeadToTheBreakAndTheResult) {
  GvgShownLog shown;
  engine::LogCapture log;
  world->_OuttroCameraTranslate->_MaxSpeed = 0.0f;
  world->_OuttroCameraRotater->_RotateSpeed = 0.0f;
  Sides(Side::TEAM_A);
  PushResult(Result::WIN);
  world->PlayInstanceOuttroCutScene();
  ASSERT_TRUE(TickUntil([this] { return ResultOpened(); }, 60 * 20));
  EXPECT_EQ(log.Count(engine::LogType::Error, "the outtro camera did not arrive"), 1u);
  EXPECT_EQ(log.Count(engine::LogType::Log, "GuildBattle End NexusBroken"), 1u) << "the break after the give-up";
}

// A player without a guild (uid 0) has no entry, not the entry whose uid was
// never set: no flight, no break, the notice and the result window all the same.
TEST_F(GuildBattleWorld, APlayerWithoutAGuildMatchesNoResultEntry) {
  GvgShownLog shown;
  engine::LogCapture log;
  Sides(Side::TEAM_A);
  dm->GuildData().SetUid(0);
  dm->InstanceDungeonData().InstanceState = VORN::eNetInstanceState::START;
  auto pkt = std::make_shared<VORN::NetPacket::C2S::sNetRecv_NtfyGuildBattleResultT>();
  auto unset = std::make_shared<VORN::NetPacket::sNetGuildBattleResultT>();
  unset->Result = Result::WIN;
  pkt->StateList.push_back(unset);
  Battle().NtfyGuildBattleResult(pkt);
  world->PlayInstanceOuttroCutScene();
  ASSERT_TRUE(TickUntil([this] { return ResultOpened(); }, 60 * 20));
  EXPECT_EQ(log.Count(engine::LogType::Error, "StateList MyTeamData Is Null"), 1u);
  EXPECT_EQ(log.Count(engine::LogType::Log, "GuildBattle Start NexusBroken"), 0u) << "no break";
  EXPECT_FLOAT_EQ(OuttroHost()->position().y, WORLD_GuildBattle_01::kOuttroRiseHeight) << "no flight";
  EXPECT_TRUE(dm->InstanceDungeonData().IsSendSkipCutScene());
}

// The world scene's values reach the world's own directors and movers (the
// outtro above flies only with the scene's speeds); values the scene leaves
// out keep their defaults, and the world makes no second director of its own.
TEST_F(GuildBattleWorld, TheWorldScenesValuesReachItsDirectorsMoversAndOuttroCamera) {
  engine::GameObject* go = world->gameObject();
  EXPECT_EQ(go->GetComponents<VORN::GuildBattleNexusDirector>().size(), 1u);
  EXPECT_EQ(go->GetComponents<GuildBattleTowerDirector>().size(), 1u);
  EXPECT_EQ(go->GetComponents<VORN::GvgOuttro_CameraTraslater>().size(), 1u);
  const VORN::GuildBattleNexusDirector& nexus = *world->_NexusDirector;
  EXPECT_FLOAT_EQ(nexus._NexusDustEffectStartTimeRatio, 0.35f);
  EXPECT_FLOAT_EQ(nexus._DeadAnimDelayTime, 1.5f);
  EXPECT_EQ(nexus._BrokenRedEffectName, "FX_Gvg_Broken_Red");
  EXPECT_EQ(nexus._BrokenBlueEffectName, "FX_Gvg_Broken_Blue");
  EXPECT_EQ(nexus._BrokenSoundName, "SE_Gvg_NexusBroken");
  const GuildBattleTowerDirector& towers = *world->_TowerDirector;
  EXPECT_EQ(towers._MyTowerSkillIdx, 3600100020);
  EXPECT_EQ(towers._EnemyTowerSkillIdx, 3600100010);
  EXPECT_FLOAT_EQ(towers._TowerFadeOutDurationRatio, 0.5f);
  EXPECT_EQ(towers._ShaderEmissionPropertyNameA, "Vector1_df1e58c73a344129988032b15785fa23_1");
  EXPECT_EQ(towers._ShaderEmissionPropertyNameB, "Vector1_df1e58c73a344129988032b15785fa23");
  EXPECT_EQ(towers._ShaderEmissionColorPropertyName, "Color_5bd20afb7eb24cd8992a7edb785932dd");
  EXPECT_EQ(towers._ShaderBaseColorPropertyName, "_ColorA");
  const VORN::GvgOuttro_CameraTraslater& t = *world->_OuttroCameraTranslate;
  EXPECT_FLOAT_EQ(t._MaxSpeed, 40.0f);
  EXPECT_FLOAT_EQ(t._StartSpeed, 10.0f) << "not in the scene: the default";
  EXPECT_FLOAT_EQ(t._DecelerationDistance, 10.0f);
  EXPECT_FLOAT_EQ(world->_OuttroCameraRotater->_RotateSpeed, 90.0f);

  Sides(Side::TEAM_A);
  world->PlayInstanceOuttroCutScene();
  Tick(2);
  EXPECT_FLOAT_EQ(world->_OuttroStartCam->lens().farClipPlane, 1500.0f) << "the scene's far clip";
  EXPECT_FLOAT_EQ(world->_OuttroCamFov, 60.0f) << "kept, never applied";
}

// With the target guild and the deck state in hand, the set-up runs through
// without a wait logged. An intro played by the instance's triggers leaves
// the skip notice to them: the set-up neither waits for the start nor sends
// it; without one it sends it once the instance has started (a late start:
// GuildBattleOnline).
TEST_F(GuildBattleWorld, ASetUpInHandRunsThroughAndOnlyOneWithoutAnIntroSendsTheSkipNotice) {
  const struct {
    VORN::eInstanceIntroType intro;
    VORN::eNetInstanceState worldState;
    bool skipSent;
  } cases[] = {
      {VORN::eInstanceIntroType::TRIGGER, VORN::eNetInstanceState::WAIT, false},
      {VORN::eInstanceIntroType::NONE, VORN::eNetInstanceState::START, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.intro) * 10 + static_cast<int>(c.worldState));
    engine::LogCapture log;
    windows->opened.clear();
    dm->InstanceDungeonData().Clear();
    dm->InstanceDungeonData().InstanceState = VORN::eNetInstanceState::START;  // a notice would go
    world->SetInstanceState(c.worldState);
    Battle().ChangeGvgGameState(VORN::eNetInstanceState::WAIT);  // the deck state
    auto done = StartSetUp(c.intro);
    AnswerTargetGuild();
    ASSERT_TRUE(TickUntil([done] { return *done; }, 30)) << "a wait held on";
    EXPECT_EQ(world->IntroType(), c.intro);
    EXPECT_EQ(dm->InstanceDungeonData().IsSendSkipCutScene(), c.skipSent);
    EXPECT_EQ(log.Count(engine::LogType::Error, "GuildBattle : no "), 0u);
    EXPECT_EQ(Opened(WORLD_GuildBattle_01::kReadyWindow), 1u);
    EXPECT_EQ(Opened(WORLD_GuildBattle_01::kHudPopup), 0u) << "the fixture's map is no guild battle area";
  }
}

TEST_F(GuildBattleWorld, TheObserverPicksATargetByItsValueAndOnlyAnObserverLeaderIsHeard) {
  VORN::CMPawnCamera* main = VORN::CameraManager::camWorldMain();
  ASSERT_NE(main, nullptr);
  // Value -> where the camera stands (none: back to the rig).
  struct Row {
    int32_t value;
    const char* target;
  };
  // The listener: on the main world camera while a target is watched.
  auto* sound = engine::GameObject::Create("SoundManager")->AddComponent<VORN::SoundManager>();
  sound->StartRoutine(sound->Initialize());
  Tick(2);
  engine::AudioListener* listener = Arvelin::BaseSoundManager::audioListener();
  ASSERT_NE(listener, nullptr);
  engine::Transform* listenerHome = listener->transform()->parent();
  for (const Row& row : {Row{1, "TM_CamTarget_1"}, Row{2, "TM_CamTarget_2"}, Row{0, nullptr}, Row{3, nullptr}}) {
    main->transform()->SetPosition({0, 12, -20});
    listener->transform()->SetParent(listenerHome, false);
    world->SetObserveView(row.value);
    if (row.target) {
      EXPECT_EQ(main->transform()->position(), world->transform()->Find(row.target)->position()) << row.value;
      EXPECT_EQ(listener->transform()->parent(), main->transform()) << row.value;
    } else {
      EXPECT_EQ(main->transform()->position(), (engine::Vector3{0, 12, -20})) << row.value;
      EXPECT_NE(listener->transform()->parent(), main->transform()) << row.value << ": to the leader, not the camera";
    }
  }
  EXPECT_EQ(hud->observerUi, std::vector<bool>(4, true));

  // The key event: ignored for a normal leader, heard for an invisible one.
  auto leader = std::make_shared<VORN::cCharacterData>();
  leader->SetUid(9100);
  leader->SetTableIndex(1000100101);
  dm->HaveCharacterDatas().Set(9100, leader);
  dm->SetLeaderUid(9100);
  hud->observerUi.clear();
  bus->OnInputObserverEvent(1);
  EXPECT_TRUE(hud->observerUi.empty());
  VORN::SystemSettingDocument::SetInst(
      VORN::SystemSettingDocument::Parse(R"({"_invisibleCharacterIndex": [1000100101]})"));
  bus->OnInputObserverEvent(1);
  EXPECT_EQ(hud->observerUi, std::vector<bool>{true});
  EXPECT_EQ(main->transform()->position(), world->transform()->Find("TM_CamTarget_1")->position());
}

// Own pawns hold on the guild-battle map while it waits or while the leader is
// an invisible observer; the same wait on a field holds nothing.
TEST_F(GuildBattleWorld, OwnPawnsHoldOnTheBattleMapWhileItWaitsOrTheLeaderIsInvisible) {
  VORN::SystemSettingDocument::SetInst(
      VORN::SystemSettingDocument::Parse(R"({"_invisibleCharacterIndex": [1000100101]})"));
  struct Row {
    const char* name;
    VORN::eNetAreaType area;
    VORN::eNetInstanceState state;
    int64_t leaderIndex;
    bool hold;
  };
  for (const Row& row : {Row{"battle map, waiting", VORN::eNetAreaType::INSTANCE_GVG, VORN::eNetInstanceState::WAIT,
                             1000100201, true},
                         Row{"battle map, invisible leader", VORN::eNetAreaType::INSTANCE_GVG,
                             VORN::eNetInstanceState::START, 1000100101, true},
                         Row{"battle running", VORN::eNetAreaType::INSTANCE_GVG, VORN::eNetInstanceState::START,
                             1000100201, false},
                         Row{"field, waiting", VORN::eNetAreaType::ZONE_FIELD, VORN::eNetInstanceState::WAIT,
                             1000100101, false}}) {
    SCOPED_TRACE(row.name);
    SetParty({{91, row.leaderIndex, 100}});
    dm->SetCurMapAreaType(row.area);
    world->SetInstanceState(row.state);
    EXPECT_EQ(world->IsNotMovePawns(), row.hold);
  }
}

// A mate pawn with a model: one renderer whose material glows, and a death
// clip of `dieSeconds` (none for 0).
VORN::MatePawn* GvgMate(int32_t pawnId, int64_t tableIndex, float glow, float dieSeconds = 0.0f) {
  static engine::Shader* shader = nullptr;
  if (!engine::Shader::Find("VORN/GvgTower")) {
    shader = engine::Shader::Register("VORN/GvgTower",
                                      {{GuildBattleTowerDirector::kGlowA, engine::ShaderPropertyType::Float, {0, 0, 0, 0}},
                                       {GuildBattleTowerDirector::kGlowB, engine::ShaderPropertyType::Float, {0, 0, 0, 0}},
                                       {"_ColorTexture_02_On", engine::ShaderPropertyType::Float, {0, 0, 0, 0}}});
  }
  shader = engine::Shader::Find("VORN/GvgTower");
  engine::GameObject* go = engine::GameObject::Create("Mate " + std::to_string(pawnId));
  auto* pawn = go->AddComponent<VORN::MatePawn>();
  engine::GameObject* modelGo = engine::GameObject::Create("MODEL");
  modelGo->transform()->SetParent(go->transform(), false);
  if (dieSeconds > 0.0f) {
    const std::string key = "GvgTowerController_" + std::to_string(pawnId);
    engine::AnimatorController::RegisterJson(
        key, R"({"kind": "AnimatorController", "name": ")" + key +
                 R"(", "parameters": [], "clips": [{"name": "Die_01_01", "length": )" + std::to_string(dieSeconds) +
                 R"(}], "layers": [{"name": "Base", "defaultState": "Die_01_01", "states": [{"name": "Die_01_01", "clip": "Die_01_01"}], "anyStateTransitions": [], "transitions": []}]})");
    modelGo->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(
        dynamic_cast<engine::RuntimeAnimatorController*>(engine::AssetCatalogue::LoadAsset(key)));
  }
  auto* model = modelGo->AddComponent<VORN::PawnModel>();
  engine::GameObject* head = engine::GameObject::Create("HEAD");
  head->transform()->SetParent(modelGo->transform(), false);
  auto* renderer = head->AddComponent<engine::MeshRenderer>();
  static std::vector<std::unique_ptr<engine::Material>> kept;
  kept.push_back(std::make_unique<engine::Material>(shader, "glow"));
  kept.back()->SetFloat(GuildBattleTowerDirector::kGlowA, glow);
  kept.back()->SetFloat(GuildBattleTowerDirector::kGlowB, glow / 2);
  renderer->SetSharedMaterial(kept.back().get());
  pawn->SetupModel(model);
  model->SetRenderers();
  model->SetAnimatorData();
  pawn->ApplyTableIndex(tableIndex);
  return pawn;
}

float GvgGlow(VORN::MatePawn* pawn, const char* property) {
  engine::MaterialPropertyBlock block;
  pawn->Model()->Renderers()[0]->GetPropertyBlock(block);
  return block.GetFloat(property);
}

TEST_F(GuildBattleWorld, ANexusIsColouredOnceAndItsEffectGoesUnderItsModel) {
  Sides(Side::TEAM_A, 5001, 5002);
  VORN::GuildBattleNexusDirector* nexus = world->_NexusDirector.Get();
  nexus->_BlueTeamNexusEffect = engine::GameObject::Create("FX_Blue");
  VORN::MatePawn* own = GvgMate(31, 5001, 0.0f);
  nexus->FillNexusColor(own);
  EXPECT_EQ(nexus->_BlueTeamNexusEffect->transform()->parent(), own->Model()->transform());
  EXPECT_TRUE(own->Model()->HasCutomLodObject(nexus->_BlueTeamNexusEffect.Get()));
  nexus->_BlueTeamNexusEffect->transform()->SetLocalPosition({1, 2, 3});
  nexus->FillNexusColor(own);
  EXPECT_EQ(nexus->_BlueTeamNexusEffect->transform()->localPosition(), (engine::Vector3{1, 2, 3}))
      << "the second call changes nothing";
  // The enemy's effect is not loaded: its nexus stays as it is.
  VORN::MatePawn* rival = GvgMate(32, 5002, 0.0f);
  nexus->FillNexusColor(rival);
  EXPECT_FALSE(rival->Model()->HasCutomLodObject(nexus->_BlueTeamNexusEffect.Get()));
}

TEST_F(GuildBattleWorld, ATowersGlowFadesOverItsDeathAndTheBrokenModelCutsTheFadeShort) {
  GuildBattleTowerDirector* towers = world->_TowerDirector.Get();
  // No death clip: a fade time of 0 ends in the first frame.
  VORN::MatePawn* quick = GvgMate(41, 6001, 1.0f);
  towers->StartTowerDeadDirection(quick);
  EXPECT_TRUE(towers->IsFading(6001));
  Tick(2);
  EXPECT_FALSE(towers->IsFading(6001));
  EXPECT_FLOAT_EQ(GvgGlow(quick, GuildBattleTowerDirector::kGlowA), 0.0f);

  // A one-second fade (ratio 1 over a death of 1 s), stepped at 60 fps.
  VORN::MatePawn* slow = GvgMate(42, 6002, 1.0f, 1.0f);
  ASSERT_FLOAT_EQ(slow->GetDeadAnimationLength(), 1.0f);
  towers->_TowerFadeOutDurationRatio = 1.0f;
  towers->StartTowerDeadDirection(slow);
  Tick(30);
  const float half = GvgGlow(slow, GuildBattleTowerDirector::kGlowA);
  EXPECT_GT(half, 0.3f);
  EXPECT_LT(half, 0.7f);
  EXPECT_NEAR(GvgGlow(slow, GuildBattleTowerDirector::kGlowB), half / 2, 0.05f);
  towers->StartTowerDeadDirection(slow);  // a second start while fading: nothing
  Tick(1);
  EXPECT_LT(GvgGlow(slow, GuildBattleTowerDirector::kGlowA), half);
  // Its broken model was never made: logged, the fade goes on.
  towers->SetActiveBrokenTowerModel(6002, true);
  EXPECT_TRUE(towers->IsFading(6002));
  towers->StopDirection(6002);
  EXPECT_FALSE(towers->IsFading(6002));
  EXPECT_FLOAT_EQ(GvgGlow(slow, GuildBattleTowerDirector::kGlowA), 0.0f);
  EXPECT_FLOAT_EQ(GvgGlow(slow, GuildBattleTowerDirector::kGlowB), 0.0f);
}

// The broken towers come from the map's spawn rows: one per tower or home
// turret with a spawn record, placed, turned and scaled from the tables,
// shown with its glow off and entered in its side's tower list; a monster
// that is no tower, and a tower without a spawn record, get none.
TEST_F(GuildBattleWorld, TheBrokenTowersAreBuiltFromTheMapsSpawnRows) {
  const std::string map = std::to_string(dm->curMapIndex());
  Rows(VORN::TableManager::monsterBasicTable(), R"([
      {"MONSTER_INDEX": 6001, "UNIT_TYPE": "TOWER", "INFLUENCE_TYPE": "TEAM_A"},
      {"MONSTER_INDEX": 6002, "UNIT_TYPE": "HOME_TURRET", "INFLUENCE_TYPE": "TEAM_B"},
      {"MONSTER_INDEX": 6003, "UNIT_TYPE": "TOWER", "INFLUENCE_TYPE": "TEAM_B"},
      {"MONSTER_INDEX": 7001, "INFLUENCE_TYPE": "TEAM_A"}])");
  Rows(VORN::TableManager::monsterResourceTable(), R"([{"MONSTER_INDEX": 6001, "MESH_SCALE": 2.0}])");
  Rows(VORN::TableManager::monsterSpawnListTable(), R"([
      {"MAP_INDEX": )" + map + R"(, "SPAWN_LIST_INDEX": 1, "MONSTER_INDEX": 6001},
      {"MAP_INDEX": )" + map + R"(, "SPAWN_LIST_INDEX": 2, "MONSTER_INDEX": 6002},
      {"MAP_INDEX": )" + map + R"(, "SPAWN_LIST_INDEX": 3, "MONSTER_INDEX": 6003},
      {"MAP_INDEX": )" + map + R"(, "SPAWN_LIST_INDEX": 4, "MONSTER_INDEX": 7001},
      {"MAP_INDEX": 99999, "SPAWN_LIST_INDEX": 5, "MONSTER_INDEX": 6004}])");
  Rows(VORN::TableManager::monsterSpawnTable(), R"([
      {"MAP_INDEX": )" + map + R"(, "SPAWN_INDEX": 1, "POS_X": 10, "POS_Y": 1, "POS_Z": -4, "ROT_Y": 90},
      {"MAP_INDEX": )" + map + R"(, "SPAWN_INDEX": 2, "POS_X": -6, "POS_Y": 0, "POS_Z": 3, "ROT_Y": 0},
      {"MAP_INDEX": )" + map + R"(, "SPAWN_INDEX": 4, "POS_X": 1, "POS_Y": 1, "POS_Z": 1, "ROT_Y": 0}])");
  static engine::Material* brokenGlow = nullptr;
  if (!brokenGlow) {
    if (!engine::Shader::Find("VORN/GvgTower")) GvgMate(90, 6009, 1.0f);  // registers the glow shader
    brokenGlow = new engine::Material(engine::Shader::Find("VORN/GvgTower"), "broken");
  }
  brokenGlow->SetFloat(GuildBattleTowerDirector::kGlowA, 1.0f);
  engine::AssetCatalogue::RegisterTemplate(GuildBattleTowerDirector::kBrokenTowerAsset, [](engine::GameObject& root) {
    engine::GameObject* piece = engine::GameObject::Create("Piece");
    piece->transform()->SetParent(root.transform(), false);
    piece->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(brokenGlow);
  });
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  GuildBattleTowerDirector* towers = world->_TowerDirector.Get();
  engine::Transform* root = world->_DummyTowerPawnRoot.Get();
  ASSERT_TRUE(Run(towers->CreateDummyTowerPawn(root)));

  engine::GameObject* a = towers->BrokenTowerModel(6001);
  engine::GameObject* b = towers->BrokenTowerModel(6002);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(towers->BrokenTowerModel(6003), nullptr) << "no spawn record";
  EXPECT_EQ(towers->BrokenTowerModel(7001), nullptr) << "not a tower";
  EXPECT_EQ(towers->BrokenTowerModel(6004), nullptr) << "another map's row";
  EXPECT_EQ(a->transform()->parent(), root);
  EXPECT_TRUE(a->activeSelf());
  const engine::Vector3 at = a->transform()->position();
  EXPECT_NEAR(at.x, 10.0f, 1e-4f);
  EXPECT_NEAR(at.y, 1.0f, 1e-4f);
  EXPECT_NEAR(at.z, -4.0f, 1e-4f);
  EXPECT_NEAR(a->transform()->rotation().eulerAngles().y, 90.0f, 1e-2f);
  EXPECT_EQ(a->transform()->localScale(), engine::Vector3(2.0f, 2.0f, 2.0f));
  EXPECT_EQ(b->transform()->localScale(), engine::Vector3::one()) << "no resource record: the template's scale";
  engine::MaterialPropertyBlock block;
  a->transform()->GetChild(0)->gameObject()->GetComponent<engine::Renderer>()->GetPropertyBlock(block);
  EXPECT_FLOAT_EQ(block.GetFloat(GuildBattleTowerDirector::kGlowA), 0.0f) << "the broken model does not glow";
  EXPECT_EQ(Battle().InGameInfo().ATeamInfo().TotalTowerlst().Count(), 1);
  EXPECT_EQ(Battle().InGameInfo().BTeamInfo().TotalTowerlst().Count(), 2) << "a tower without a spawn still counts";

  // A tower reported live hides its broken model; its death's end shows it.
  towers->SetActiveBrokenTowerModel(6001, false);
  EXPECT_FALSE(a->activeSelf());
  towers->SetActiveBrokenTowerModel(6001, true);
  EXPECT_TRUE(a->activeSelf());

  // Through the events: the tower is reported live, its death starts the
  // fade (the scene's ratio 0.5 of a 1 s death), and a death that ends before
  // the fade stops it with both glows at 0 and the broken model shown.
  bus->OnGvGUpdateTowerStateEvent(kGvgOwnGuild, 6001, 2, 100, 100, true);
  EXPECT_FALSE(a->activeSelf());
  VORN::MatePawn* dying = GvgMate(43, 6001, 1.0f, 1.0f);
  bus->OnPawnStartDeadAnimEvent(dying);
  ASSERT_TRUE(towers->IsFading(6001));
  Tick(6);
  EXPECT_LT(GvgGlow(dying, GuildBattleTowerDirector::kGlowA), 1.0f);
  EXPECT_GT(GvgGlow(dying, GuildBattleTowerDirector::kGlowA), 0.5f);
  bus->OnPawnEndDeadAnimEvent(43, 6001, dying);
  EXPECT_FALSE(towers->IsFading(6001));
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FLOAT_EQ(GvgGlow(dying, GuildBattleTowerDirector::kGlowA), 0.0f);
  EXPECT_FLOAT_EQ(GvgGlow(dying, GuildBattleTowerDirector::kGlowB), 0.0f);
  Tick(60);
  EXPECT_FLOAT_EQ(GvgGlow(dying, GuildBattleTowerDirector::kGlowA), 0.0f) << "the stopped fade writes no more";
  // A monster that is no tower starts no fade.
  VORN::MatePawn* guard = GvgMate(44, 7001, 1.0f, 1.0f);
  bus->OnPawnStartDeadAnimEvent(guard);
  EXPECT_FALSE(towers->IsFading(7001));

  // The scene's ratio on its own: half of a 1 s death, then done at 0.
  VORN::MatePawn* fading = GvgMate(45, 6002, 1.0f, 1.0f);
  bus->OnPawnStartDeadAnimEvent(fading);
  Tick(25);
  EXPECT_TRUE(towers->IsFading(6002));
  EXPECT_GT(GvgGlow(fading, GuildBattleTowerDirector::kGlowA), 0.0f);
  Tick(8);
  EXPECT_FALSE(towers->IsFading(6002));
  EXPECT_FLOAT_EQ(GvgGlow(fading, GuildBattleTowerDirector::kGlowA), 0.0f);
}

// A live tower takes its side's colours (on the head renderer's block, for
// the properties its shader has) and its side's attack, whose effect the
// tower's script swaps; a head index past the renderers leaves it as it is.
TEST_F(GuildBattleWorld, ATowerTakesItsSidesColoursAndAttackUnlessItsHeadIndexIsOutOfRange) {
  Sides(Side::TEAM_A);
  Rows(VORN::TableManager::monsterBasicTable(), R"([
      {"MONSTER_INDEX": 6001, "UNIT_TYPE": "TOWER", "INFLUENCE_TYPE": "TEAM_A"},
      {"MONSTER_INDEX": 6002, "UNIT_TYPE": "TOWER", "INFLUENCE_TYPE": "TEAM_B"}])");
  if (!engine::Shader::Find("VORN/GvgTowerHead")) {
    engine::Shader::Register("VORN/GvgTowerHead",
                             {{GuildBattleTowerDirector::kBaseColour, engine::ShaderPropertyType::Color, {1, 1, 1, 1}},
                              {GuildBattleTowerDirector::kEmissionColour, engine::ShaderPropertyType::Color, {0, 0, 0, 1}}});
  }
  // Kept past the test: the pawns' renderers point at it until the engine's reset.
  static std::vector<std::unique_ptr<engine::Material>> heads;
  heads.push_back(std::make_unique<engine::Material>(engine::Shader::Find("VORN/GvgTowerHead"), "head"));
  engine::Material* head = heads.back().get();
  auto tower = [head](int32_t id, int64_t index) {
    VORN::MatePawn* pawn = GvgMate(id, index, 1.0f);
    pawn->Model()->Renderers()[0]->SetSharedMaterial(head);
    auto* script = pawn->gameObject()->AddComponent<VORN::MonsterPawnExpansion_GuildBattleTower>();
    script->_FxName_Blue = "FX_Tower_Blue";
    script->_FxName_Red = "FX_Tower_Red";
    return pawn;
  };
  auto block = [](VORN::MatePawn* pawn) {
    engine::MaterialPropertyBlock b;
    pawn->Model()->Renderers()[0]->GetPropertyBlock(b);
    return b;
  };
  GuildBattleTowerDirector& towers = *world->_TowerDirector;
  const struct {
    int32_t id;
    int64_t index;
    engine::Color base, emission;
    int64_t skill;
    const char* fx;
  } cases[] = {
      {51, 6001, towers._MyTowerBaseColor, towers._MyTowerEmissionColorB, 3600100020, "FX_Tower_Blue"},
      {52, 6002, towers._EnemyTowerBaseColor, towers._EnemyTowerEmissionColorB, 3600100010, "FX_Tower_Red"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    VORN::MatePawn* pawn = tower(c.id, c.index);
    towers.FillTowerData(pawn);
    const engine::MaterialPropertyBlock b = block(pawn);
    EXPECT_EQ(b.GetColor(GuildBattleTowerDirector::kBaseColour), c.base);
    EXPECT_EQ(b.GetColor(GuildBattleTowerDirector::kEmissionColour), c.emission);
    auto* script = pawn->gameObject()->GetComponent<VORN::MonsterPawnExpansion_GuildBattleTower>();
    EXPECT_EQ(script->IDX_BASIC_ATTACK_1(), c.skill);
    EXPECT_EQ(script->FxName(), c.fx);
  }
  for (const int32_t index : {1, -1}) {
    SCOPED_TRACE(index);
    towers.TowerHeadRendererIndex = index;
    VORN::MatePawn* pawn = tower(53 + index, 6001);
    towers.FillTowerData(pawn);
    EXPECT_FALSE(block(pawn).HasProperty(GuildBattleTowerDirector::kBaseColour));
    EXPECT_EQ(pawn->gameObject()->GetComponent<VORN::MonsterPawnExpansion_GuildBattleTower>()->IDX_BASIC_ATTACK_1(), 0);
  }
}

// The battle's refresh recolours the own side's live towers with the
// director's present colours (enemy and fallen towers keep theirs) and dresses
// both nexuses the world holds.
TEST_F(GuildBattleWorld, TheRefreshRecoloursOwnLiveTowersAndBothNexuses) {
  Sides(Side::TEAM_A, 5001, 5002);
  Rows(VORN::TableManager::monsterBasicTable(), R"([
      {"MONSTER_INDEX": 5001, "UNIT_TYPE": "HOME", "INFLUENCE_TYPE": "TEAM_A"},
      {"MONSTER_INDEX": 5002, "UNIT_TYPE": "HOME", "INFLUENCE_TYPE": "TEAM_B"},
      {"MONSTER_INDEX": 6001, "UNIT_TYPE": "TOWER", "INFLUENCE_TYPE": "TEAM_A"},
      {"MONSTER_INDEX": 6002, "UNIT_TYPE": "TOWER", "INFLUENCE_TYPE": "TEAM_B"},
      {"MONSTER_INDEX": 6003, "UNIT_TYPE": "TOWER", "INFLUENCE_TYPE": "TEAM_A"}])");
  if (!engine::Shader::Find("VORN/GvgRefreshHead"))
    engine::Shader::Register("VORN/GvgRefreshHead",
                             {{GuildBattleTowerDirector::kBaseColour, engine::ShaderPropertyType::Color, {1, 1, 1, 1}}});
  static std::vector<std::unique_ptr<engine::Material>> refreshHeads;
  refreshHeads.push_back(std::make_unique<engine::Material>(engine::Shader::Find("VORN/GvgRefreshHead"), "head"));
  GuildBattleTowerDirector& towers = *world->_TowerDirector;
  const engine::Color ownBefore = towers._MyTowerBaseColor, enemyBefore = towers._EnemyTowerBaseColor;
  auto base = [](VORN::MatePawn* pawn) {
    engine::MaterialPropertyBlock b;
    pawn->Model()->Renderers()[0]->GetPropertyBlock(b);
    return b.GetColor(GuildBattleTowerDirector::kBaseColour);
  };
  const struct {
    int32_t id;
    int64_t index;
    bool live;
    engine::Color after;
  } cases[] = {{71, 6001, true, {0.0f, 1.0f, 0.0f, 1.0f}}, {72, 6002, true, enemyBefore}, {73, 6003, false, ownBefore}};
  std::vector<VORN::MatePawn*> made;
  for (const auto& c : cases) {
    VORN::MatePawn* pawn = GvgMate(c.id, c.index, 1.0f);
    pawn->Model()->Renderers()[0]->SetSharedMaterial(refreshHeads.back().get());
    world->AddMatePawn(c.id, pawn);
    towers.FillTowerData(pawn);  // as it appeared
    if (c.live) {
      auto data = VORN::cMonsterPawnData::New();
      data->SetTableIndex(c.index);
      (c.index == 6002 ? Battle().BTeamInfo() : Battle().ATeamInfo()).AddLiveTower(*data);
    }
    made.push_back(pawn);
  }
  VORN::MatePawn* ownNexus = GvgMate(81, 5001, 1.0f);
  VORN::MatePawn* rivalNexus = GvgMate(82, 5002, 1.0f);
  world->AddMatePawn(81, ownNexus);
  world->AddMatePawn(82, rivalNexus);
  Battle().ATeamInfo().SetNexusPawnID(81);
  Battle().BTeamInfo().SetNexusPawnID(82);
  VORN::GuildBattleNexusDirector& nexus = *world->_NexusDirector;
  nexus._BlueTeamNexusEffect = engine::GameObject::Create("FX_Blue");
  nexus._RedTeamNexusEffect = engine::GameObject::Create("FX_Red");

  towers._MyTowerBaseColor = {0.0f, 1.0f, 0.0f, 1.0f};
  towers._EnemyTowerBaseColor = {1.0f, 1.0f, 0.0f, 1.0f};
  bus->OnCallEvent(VORN::eEventType::GUILD_BATTLE_REFRESH_DATA);
  for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(base(made[i]), cases[i].after) << cases[i].id;
  EXPECT_EQ(nexus._BlueTeamNexusEffect->transform()->parent(), ownNexus->Model()->transform());
  EXPECT_EQ(nexus._RedTeamNexusEffect->transform()->parent(), rivalNexus->Model()->transform());
}

// Battle pawns are placed from their data when they are initialised: the
// nexus stands still with its side's effect, a tower takes its side's attack,
// a guardian is only placed; a monster of no battle kind, or a pawn without
// data, stays where the factory put it. Their data comes as the peer's appear
// push does: mate data of the battle's structures.
TEST_F(GuildBattleWorld, InitialisedBattlePawnsArePlacedFromTheirDataAndDressedByKind) {
  Sides(Side::TEAM_A, 5001, 5002);
  Rows(VORN::TableManager::monsterBasicTable(), R"([
      {"MONSTER_INDEX": 5001, "MONSTER_TYPE": "MATE_NPC", "UNIT_TYPE": "HOME", "INFLUENCE_TYPE": "TEAM_A"},
      {"MONSTER_INDEX": 6001, "MONSTER_TYPE": "MATE_NPC", "UNIT_TYPE": "TOWER", "INFLUENCE_TYPE": "TEAM_A"},
      {"MONSTER_INDEX": 8001, "MONSTER_TYPE": "MATE_NPC", "UNIT_TYPE": "GUARDIAN", "INFLUENCE_TYPE": "TEAM_B"},
      {"MONSTER_INDEX": 9001, "MONSTER_TYPE": "MATE_NPC", "INFLUENCE_TYPE": "TEAM_B"}])");
  const auto appear = [this](int32_t id, int64_t index) {
    VORN::NetPacket::sNetActorInfoT actor;
    actor.ActorBaseInfo = std::make_shared<VORN::NetPacket::sNetActorBaseInfoT>();
    actor.ActorBaseInfo->Type = VORN::eNetActorType::MONSTER;
    actor.ActorBaseInfo->ActorId = id;
    actor.ActorBaseInfo->TableIdx = index;
    actor.ActorBaseInfo->Hp = actor.ActorBaseInfo->MaxHp = 100;
    actor.ActorBaseInfo->InfluenceType = index == 5001 || index == 6001 ? VORN::eNetInfluenceType::TEAM_A
                                                                        : VORN::eNetInfluenceType::TEAM_B;
    actor.ActorBaseInfo->Pos = std::make_shared<VORN::NetPacket::sNetPositionT>();
    actor.ActorBaseInfo->Pos->X = float(id);
    actor.ActorBaseInfo->Pos->Z = 5;
    actor.ActorBaseInfo->Pos->Direction = 90;
    dm->RecvPkt_Appear(&actor, nullptr, false);
  };
  VORN::GuildBattleNexusDirector& nexus = *world->_NexusDirector;
  nexus._BlueTeamNexusEffect = engine::GameObject::Create("FX_Blue");
  const struct {
    int32_t id;
    int64_t index;
    bool withData;
    bool placed;
  } cases[] = {{61, 5001, true, true}, {62, 6001, true, true}, {63, 8001, true, true},
               {64, 9001, true, false}, {65, 6001, false, false}};
  std::vector<VORN::MatePawn*> made;
  for (const auto& c : cases) {
    VORN::MatePawn* pawn = GvgMate(c.id, c.index, 1.0f, 1.0f);
    pawn->gameObject()->AddComponent<VORN::MonsterPawnExpansion_GuildBattleTower>();
    if (c.withData) {
      appear(c.id, c.index);
      std::shared_ptr<VORN::cMatePawnData> data;
      ASSERT_TRUE(dm->MatePawnDatas().TryGetValue(c.id, data)) << c.id;
      pawn->ApplyPawnData(data);
    } else {  // a pawn whose record the state never held
      auto orphan = VORN::cOtherPawnData::New();
      orphan->ApplyDummyData(900u + static_cast<uint64_t>(c.id), c.id, c.index, 1, 100, 100, 0, {float(c.id), 0, 5});
      pawn->ApplyPawnData(orphan);
    }
    ASSERT_EQ(pawn->GetTableIndex(), c.index);
    bus->OnInitMatePawnEvent(pawn);
    made.push_back(pawn);
  }
  for (size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE(cases[i].id);
    const engine::Vector3 at = made[i]->transform()->position();
    if (cases[i].placed) {
      EXPECT_EQ(at, (engine::Vector3{float(cases[i].id), 0, 5}));
      EXPECT_NEAR(made[i]->transform()->rotation().eulerAngles().y, 90.0f, 1e-2f);
    } else {
      EXPECT_EQ(at, engine::Vector3{});
    }
  }
  auto attack = [](VORN::MatePawn* pawn) {
    return pawn->gameObject()->GetComponent<VORN::MonsterPawnExpansion_GuildBattleTower>()->IDX_BASIC_ATTACK_1();
  };
  EXPECT_FALSE(made[0]->Model()->GetComponent<engine::Animator>()->enabled()) << "the nexus stands still";
  EXPECT_EQ(nexus._BlueTeamNexusEffect->transform()->parent(), made[0]->Model()->transform());
  EXPECT_EQ(attack(made[1]), 3600100020) << "the own tower's attack from the scene";
  EXPECT_EQ(attack(made[2]), 0) << "a guardian gets no tower data";
  EXPECT_TRUE(made[2]->Model()->GetComponent<engine::Animator>()->enabled());
  EXPECT_EQ(attack(made[4]), 0) << "no data: not dressed";
}

// A renderer's fade record: both glow properties, A first, with the
// material's values when made; its clear puts both to 0 and forgets them.
TEST_F(GuildBattleWorld, ATowerMaterialRecordKeepsBothGlowsAndItsClearPutsThemToZero) {
  VORN::MatePawn* tower = GvgMate(46, 6001, 0.8f);
  engine::Renderer* renderer = tower->Model()->Renderers()[0].Get();
  const GuildBattleTowerDirector& towers = *world->_TowerDirector;
  GuildBattleTowerDirector::TowerMaterialData data(renderer, renderer->sharedMaterial(),
                                                   towers._ShaderEmissionPropertyNameA,
                                                   towers._ShaderEmissionPropertyNameB);
  ASSERT_EQ(data.PropertyCnt(), 2);
  EXPECT_EQ(data._PropertyData[0]._PropertyName, GuildBattleTowerDirector::kGlowA);
  EXPECT_FLOAT_EQ(data._PropertyData[0]._OriginEmissionColor, 0.8f);
  EXPECT_FLOAT_EQ(data._PropertyData[1]._OriginEmissionColor, 0.4f);
  data.SetRatio(0.25f);
  EXPECT_FLOAT_EQ(GvgGlow(tower, GuildBattleTowerDirector::kGlowA), 0.6f);
  EXPECT_FLOAT_EQ(GvgGlow(tower, GuildBattleTowerDirector::kGlowB), 0.3f);
  data.Clear();
  EXPECT_EQ(data.PropertyCnt(), 0);
  EXPECT_FALSE(data._Renderer);
  EXPECT_FLOAT_EQ(GvgGlow(tower, GuildBattleTowerDirector::kGlowA), 0.0f);
  EXPECT_FLOAT_EQ(GvgGlow(tower, GuildBattleTowerDirector::kGlowB), 0.0f);
}

// The dummy nexuses come from the map's spawn rows and the monsters'
// resources: placed, turned and scaled, their custom detail objects off,
// each stored by its monster's side; a nexus without a resource makes none.
// The losing side's dummy is the one the outtro breaks.
TEST_F(GuildBattleWorld, TheDummyNexusesAreBuiltFromTheTablesAndKeptBySide) {
  const std::string map = std::to_string(dm->curMapIndex());
  Rows(VORN::TableManager::monsterBasicTable(), R"([
      {"MONSTER_INDEX": 5001, "INFLUENCE_TYPE": "TEAM_A"}, {"MONSTER_INDEX": 5002, "INFLUENCE_TYPE": "TEAM_B"},
      {"MONSTER_INDEX": 5003, "INFLUENCE_TYPE": "TEAM_A"}])");
  Rows(VORN::TableManager::monsterResourceTable(), R"([
      {"MONSTER_INDEX": 5001, "PAWN_NAME": "MATE_GvgNexusA", "MESH_SCALE": 3.0},
      {"MONSTER_INDEX": 5002, "PAWN_NAME": "MATE_GvgNexusB", "MESH_SCALE": 1.5}])");
  Rows(VORN::TableManager::monsterSpawnListTable(), R"([
      {"MAP_INDEX": )" + map + R"(, "SPAWN_LIST_INDEX": 11, "MONSTER_INDEX": 5001},
      {"MAP_INDEX": )" + map + R"(, "SPAWN_LIST_INDEX": 12, "MONSTER_INDEX": 5002},
      {"MAP_INDEX": )" + map + R"(, "SPAWN_LIST_INDEX": 13, "MONSTER_INDEX": 5003}])");
  Rows(VORN::TableManager::monsterSpawnTable(), R"([
      {"MAP_INDEX": )" + map + R"(, "SPAWN_INDEX": 11, "POS_X": -40, "POS_Y": 0, "POS_Z": 2, "ROT_Y": 180},
      {"MAP_INDEX": )" + map + R"(, "SPAWN_INDEX": 12, "POS_X": 40, "POS_Y": 0, "POS_Z": -2, "ROT_Y": 0},
      {"MAP_INDEX": )" + map + R"(, "SPAWN_INDEX": 13, "POS_X": 0, "POS_Y": 0, "POS_Z": 0, "ROT_Y": 0}])");
  // Each model's skin can take either side's colour.
  static engine::Shader* skin = engine::Shader::Register(
      "VORN/GvgNexusSkin", {{VORN::GuildBattleNexusDirector::kOwnColour, engine::ShaderPropertyType::Float, {0, 0, 0, 0}},
                            {VORN::GuildBattleNexusDirector::kEnemyColour, engine::ShaderPropertyType::Float, {0, 0, 0, 0}}});
  static std::vector<std::unique_ptr<engine::Material>> skins;
  for (const char* name : {"MATE_GvgNexusA_L1_Skin", "MATE_GvgNexusB_L1_Skin"}) {
    engine::AssetCatalogue::RegisterTemplate(name, [](engine::GameObject& root) {
      auto* model = root.AddComponent<VORN::PawnModel>();
      engine::GameObject* glow = engine::GameObject::Create("Glow");
      glow->transform()->SetParent(root.transform(), false);
      model->AddCustomLodObject(glow);
      model->SetUseCustomLodObject(true);
      skins.push_back(std::make_unique<engine::Material>(skin, "skin"));
      engine::GameObject* mesh = engine::GameObject::Create("Mesh");
      mesh->transform()->SetParent(root.transform(), false);
      mesh->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(skins.back().get());
      model->SetLODRootPath("Mesh");
    });
  }
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  VORN::GuildBattleNexusDirector* nexus = world->_NexusDirector.Get();
  ASSERT_NE(nexus, nullptr);
  engine::Transform* root = world->_DummyNexusPawnRoot.Get();
  for (int64_t index : {5001, 5002, 5003}) ASSERT_TRUE(Run(nexus->LoadDummyNexus(index, root)));

  VORN::PawnModel* a = nexus->_ATeamDummyNexus.Get();
  VORN::PawnModel* b = nexus->_BTeamDummyNexus.Get();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->gameObject()->name().rfind("MATE_GvgNexusA", 0), 0u) << "5003 has no resource and does not replace A";
  EXPECT_EQ(b->gameObject()->name().rfind("MATE_GvgNexusB", 0), 0u);
  EXPECT_EQ(a->transform()->parent(), root);
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_NEAR(a->transform()->position().x, -40.0f, 1e-4f);
  EXPECT_NEAR(a->transform()->position().z, 2.0f, 1e-4f);
  EXPECT_NEAR(std::fabs(a->transform()->rotation().eulerAngles().y), 180.0f, 1e-2f);
  EXPECT_EQ(a->transform()->localScale(), engine::Vector3(3.0f, 3.0f, 3.0f));
  EXPECT_EQ(b->transform()->localScale(), engine::Vector3(1.5f, 1.5f, 1.5f));
  EXPECT_FALSE(a->UseCustomLodObject());
  EXPECT_FALSE(a->transform()->Find("Glow")->gameObject()->activeSelf()) << "detail objects hidden";

  Sides(Side::TEAM_A);
  EXPECT_EQ(nexus->LosingDummyNexus(Result::LOSE), a);
  EXPECT_EQ(nexus->LosingDummyNexus(Result::WIN), b);
  EXPECT_EQ(nexus->LosingDummyNexus(Result::NONE), nullptr);

  // The nexuses coloured on the battle's refresh: each side's dummy takes
  // its nexus's colour, the own side's and the enemy's.
  nexus->_BlueTeamNexusEffect = engine::GameObject::Create("FX_Blue");
  nexus->_RedTeamNexusEffect = engine::GameObject::Create("FX_Red");
  world->AddMatePawn(81, GvgMate(81, 5001, 0.0f));
  world->AddMatePawn(82, GvgMate(82, 5002, 0.0f));
  Battle().ATeamInfo().SetNexusPawnID(81);
  Battle().BTeamInfo().SetNexusPawnID(82);
  bus->OnCallEvent(VORN::eEventType::GUILD_BATTLE_REFRESH_DATA);
  const auto colour = [](VORN::PawnModel* dummy, const char* property) {
    return dummy->transform()->Find("Mesh")->gameObject()->GetComponent<engine::Renderer>()->materials()[0]->GetFloat(property);
  };
  using N = VORN::GuildBattleNexusDirector;
  EXPECT_EQ(colour(a, N::kOwnColour), 1.0f);
  EXPECT_EQ(colour(a, N::kEnemyColour), 0.0f);
  EXPECT_EQ(colour(b, N::kEnemyColour), 1.0f);
  EXPECT_EQ(colour(b, N::kOwnColour), 0.0f);
}

// The instance as the game server runs it: its states pushed over a real
// connection and copied into the world by the instance mode, the client's
// notices read at the server.
class GuildBattleOnline : public GuildBattleWorld {
 protected:
  void SetUp() override {
    GuildBattleWorld::SetUp();
    if (HasFatalFailure()) return;
    loopback = std::make_unique<statetest::LoopbackGame>();
    loopback->Start(dm);
    ASSERT_TRUE(loopback->Connect());
    InstanceModeOnTheBus();
  }
  void TearDown() override {
    loopback.reset();
    GuildBattleWorld::TearDown();
  }
  bool Push(VORN::eNetInstanceState state) {
    C2S::sNetRecv_NtfyInstanceChangeStateT pkt;
    pkt.State = state;
    loopback->server.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyInstanceChangeState),
                          statetest::LoopbackGame::Bytes(pkt));
    return statetest::LoopbackGame::PumpUntil([this, state] { return dm->InstanceDungeonData().InstanceState == state; });
  }
  // The frames of `pid` the server holds, once at least `atLeast` came (or
  // the pump's time ran out), after a moment for any more to arrive.
  size_t Sent(C2S::eNetSendPID pid, size_t atLeast = 0) {
    auto count = [&] {
      size_t n = 0;
      for (const auto& f : loopback->server.Frames())
        if (f.pid == static_cast<uint16_t>(pid)) ++n;
      return n;
    };
    if (atLeast > 0) statetest::LoopbackGame::PumpUntil([&] { return count() >= atLeast; });
    for (int i = 0; i < 10; ++i) {
      engine::Engine::Tick(0.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return count();
  }
  std::unique_ptr<statetest::LoopbackGame> loopback;
};

// Everything the set-up waits for comes late, the instance's start last and
// long after the waits' log limit: each step follows its arrival, and a
// battle without an intro tells the server to skip the cut scene once it
// has started.
TEST_F(GuildBattleOnline, EachLateArrivalLeadsToItsNextStepAndTheStartToTheSkipNotice) {
  engine::LogCapture log;
  ASSERT_TRUE(Push(VORN::eNetInstanceState::WAIT));
  ASSERT_EQ(world->State(), VORN::eNetInstanceState::WAIT) << "the mode copied the state";
  auto done = StartSetUp(VORN::eInstanceIntroType::NONE);

  Tick(60 * 3);
  EXPECT_EQ(log.Count(engine::LogType::Error, "no target guild"), 1u);
  EXPECT_EQ(Sent(C2S::eNetSendPID::NtfyMapLoadComPlete), 0u) << "the intro waits on the target guild";
  AnswerTargetGuild();
  EXPECT_EQ(Sent(C2S::eNetSendPID::NtfyMapLoadComPlete, 1), 1u);

  Tick(60 * 3);
  EXPECT_EQ(log.Count(engine::LogType::Error, "no deck state"), 1u);
  EXPECT_EQ(Opened(WORLD_GuildBattle_01::kReadyWindow), 0u) << "the battle screen waits on the deck state";
  Battle().ChangeGvgGameState(VORN::eNetInstanceState::WAIT);  // as the instance mode does in a battle area
  ASSERT_TRUE(TickUntil([this] { return Opened(WORLD_GuildBattle_01::kReadyWindow) == 1; }, 60));

  Tick(60 * 3);
  EXPECT_EQ(log.Count(engine::LogType::Error, "no instance start"), 1u);
  EXPECT_FALSE(*done);
  EXPECT_EQ(Sent(C2S::eNetSendPID::NtfyInstanceSkipCutScene), 0u) << "no notice before the start";
  ASSERT_TRUE(Push(VORN::eNetInstanceState::START));
  ASSERT_TRUE(TickUntil([done] { return *done; }, 60));
  EXPECT_EQ(Sent(C2S::eNetSendPID::NtfyInstanceSkipCutScene, 1), 1u) << "the skip notice, once the start came";
  for (const char* what : {"no target guild", "no deck state", "no instance start"})
    EXPECT_EQ(log.Count(engine::LogType::Error, what), 1u) << what << ": logged once";
}

}  // namespace
