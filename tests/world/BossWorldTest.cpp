// The boss maps' worlds on the test clock (60 frames a second): the wait for
// the boss and the forced start at 15 s, the intro with the boss borrowed and
// handed back when the server starts the fight, the voice by language, the
// outtro, a cut scene that cannot be made, and the challenge tower's portal
// outtro; the map notices as a loopback game server takes them.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "messages/c2s/Ids_generated.h"
#include "engine/Animator.h"
#include "engine/camera/CameraBrain.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/model/PawnModel.h"
#include "presentation/cutscene/BaseCutScene.h"
#include "presentation/cutscene/BossCutSceneScripts.h"
#include "messages/c2s/Instance_records.h"
#include "shell/CutsceneManager.h"
#include "shell/InstanceGameMode.h"
#include "shell/CutsceneServices.h"
#include "state/cBasePawnData.h"
#include "state/cOptionData.h"
#include "state/models/ModelServices.h"
#include "state/models/cInstanceDungeonData.h"
#include "tables/gen/cDungeonResourceTable.h"
#include "tables/gen/cInstanceDungeonTable.h"
#include "tests/state/LoopbackGame.h"
#include "tests/world/WorldTestSupport.h"
#include "world/manager/WorldSeams.h"
#include "world/worlds/BossZoneWorld.h"
#include "world/worlds/ChallengeWorld.h"

namespace worldtest {
namespace {

using VORN::eNetInstanceState;
namespace C2S = VORN::NetPacket::C2S;

// The cut scene borrows a character pawn together with its model, so the probe derives from
// CharacterPawn and gets a model through BindModel.
class BossProbePawn : public VORN::CharacterPawn {
  VORN_ENGINE_TYPE(BossProbePawn, VORN::CharacterPawn)

 public:
  VORN::ePawnType PawnType() const override { return VORN::ePawnType::MONSTER; }
  // Left empty: a reset asked of the probe changes nothing, since these tests drive no state
  // machine on it.
  void ResetObservableStateMachine() override {}
  // A model under the pawn's "MODEL" anchor, for the cut scene to borrow.
  void BindModel() {
    // Builds pawn, "MODEL", "Model" from the top down. The Animator is added before SetupAnimator
    // runs, and SetupModel comes last, when _modelParent already names the anchor; keep that
    // order.
    engine::GameObject* anchor = engine::GameObject::Create("MODEL");
    anchor->transform()->SetParent(transform(), false);
    engine::GameObject* modelGo = engine::GameObject::Create("Model");
    modelGo->transform()->SetParent(anchor->transform(), false);
    modelGo->AddComponent<engine::Animator>();
    auto* model = modelGo->AddComponent<VORN::PawnModel>();
    model->SetupAnimator();
    _modelParent = anchor->transform();
    SetupModel(model);
  }
  // A reference, not a copy: writing id changes the inherited _pawnId itself, which is the number
  // that later shows up in the boss HUD event.
  int32_t& id = _pawnId;
};

// A boss map whose cut scenes the catalogue does not hold.
class WORLD_FixtureBoss_01 : public VORN::BossZoneWorld {
  VORN_ENGINE_TYPE(WORLD_FixtureBoss_01, VORN::BossZoneWorld)

 protected:
  engine::Routine CreateIntro(CutSceneCallback callback) override {
    // SetUp registers no timeline for this name, so making the scene fails inside CreateCutScene,
    // on the same path that a real boss map would take.
    return CreateCutScene("CUT_FixtureBoss_Missing_Intro", std::move(callback));
  }
  engine::Routine CreateOuttro(CutSceneCallback callback) override {
    return CreateCutScene("CUT_FixtureBoss_Missing_Outtro", std::move(callback));
  }
};

// Keeps the windows opened by bare class name in a list of their own. The override does not call
// the base, so such an open leaves no trace in the base's own records.
struct BossWindows final : FakeWorldWindows {
  std::vector<std::string> plainOpens;
  void OpenWindow(std::string_view className) override { plainOpens.emplace_back(className); }
};
struct BossSound final : VORN::IGameSound {
  std::vector<int64_t> bgm;
  void PlayBGM(int64_t index, float, float) override { bgm.push_back(index); }
};
struct BossHomeWindows final : VORN::IModelWindows {
  // The tests ask for at least one call, not for an exact number.
  int homes = 0;
  void CloseWindowToHome() override { ++homes; }
};
// Hide and show go into one list in the order they come, so its last entry tells how the canvas
// was left; tests clear the list when earlier calls must not count.
struct BossCanvas final : VORN::CutsceneServices {
  std::vector<std::string> calls;
  void HideCanvas() override { calls.push_back("hide"); }
  void ShowCanvas() override { calls.push_back("show"); }
};
struct BossVoiceDevice final : VORN::IStateDevice {
  // Asks the catalogue at the time of the call, so an asset that a test registers after SetUp is
  // found as well.
  bool ContainsAssetKey(std::string_view key) override { return engine::AssetCatalogue::ContainsKey(key); }
};

struct BossProbeData final : VORN::cBasePawnData {
  VORN::ePawnType GetPawnType() const override { return VORN::ePawnType::MONSTER; }
};

// Runs a routine to its end and then sets the flag. Both parameters are taken by value and so live
// in the coroutine's frame; the shared flag stays valid whether the test or the routine finishes
// first. If the routine never ends, the flag stays false.
engine::Routine MarkBossDone(engine::Routine routine, std::shared_ptr<bool> done) {
  co_await std::move(routine);
  *done = true;
}

// These two repeat MAP_INDEX and MAP_SOUND_INDEX of the map row in SetUp; change them together.
constexpr int64_t kBossMap = 900;
constexpr int64_t kBossMusic = 77;

class BossWorlds : public WorldTest {
 protected:
  std::shared_ptr<BossSound> sound = std::make_shared<BossSound>();
  std::shared_ptr<BossCanvas> canvas = std::make_shared<BossCanvas>();
  // Handed over by address, unlike the shared sound and canvas, so TearDown resets the model
  // services while this member still exists.
  BossHomeWindows home;
  BossVoiceDevice device;
  std::unique_ptr<statetest::LoopbackGame> loopback;
  // Pawn ids from the SHOW_BOSS_HUD events, in order of arrival; comparing the whole list also
  // catches a HUD shown twice.
  std::vector<int32_t> bossHuds;

  std::shared_ptr<BossWindows> bossWindows = std::make_shared<BossWindows>();

  void SetUp() override {
    // Set before the base set-up, so that whatever the base does with windows already meets this
    // recorder. bossWindows keeps the typed pointer to the same object.
    windows = bossWindows;
    WorldTest::SetUp();
    engine::AssetCatalogue::SetContentFolder(VORN_FIXTURES_DIR "/client/content");
    for (const VORN::BossCutSceneRow& row : VORN::BossCutSceneRows())
      ASSERT_TRUE(engine::AssetCatalogue::RegisterFile(VORN::CutSceneTimelineKey(row.className),
                                                       std::string("Cutscene/") + row.className + ".json"));
    ASSERT_TRUE(engine::AssetCatalogue::RegisterFile("Cutscene/CUT_Portal_Outtro", "Cutscene/CUT_Portal_Outtro.json"));
    VORN::RegisterCutSceneTemplates();
    VORN::WorldClasses::Register<WORLD_FixtureBoss_01>();
    for (const char* world : {"WORLD_ZuvavovBoss_01", "WORLD_FixtureBoss_01", "WORLD_TubkalBoss_01",
                              "WORLD_VevirureChallenge_03"}) {
      // Gives keys such as "world/WORLD_TubkalBoss_01". The generated scene text is stored under
      // the key, and the scene name is then pointed at it.
      const std::string key = std::string("world/") + world;
      engine::AssetCatalogue::RegisterText(key, WorldScene(world));
      engine::SceneContent::Register(world, key);
    }
    // Comes after the registrations above. A test that adds an asset later, as the Japanese voice
    // test does, has to call it again.
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    VORN::GameServices services;
    services.windows = windows;
    services.sound = sound;
    services.worlds = std::make_shared<VORN::WorldGameWorlds>();
    VORN::GameServices::Set(services);
    VORN::ModelServices models;
    models.windows = &home;
    VORN::ModelServices::Set(models);
    VORN::CutsceneManager::SetServices(canvas);
    // Takes the present services, swaps the device and puts them back, so the other services set
    // up by the base stay in place.
    VORN::StateServices state = dm->Services();
    state.device = &device;
    dm->SetServices(state);
    using TM = VORN::TableManager;
    // Gives the map its music, 77. The world class does not come from W_BOSS here: Open passes the
    // world's name itself, which is why other worlds can be opened on this same row.
    Rows(TM::mapBasicTable(),
         R"([{"MAP_INDEX":900,"AREA_TYPE":"INSTANCE_PVE","MAP_SOUND_INDEX":77,"MAP_TITLE_STRKEY":"MAP_TITLE_900",
              "WORLD_ASSETKEY":"W_BOSS","MAP_ASSETKEY":"M_FIX_02"}])");
    Rows(TM::assetTable(), R"([{"ASSETKEY":"W_BOSS","ASSET_NAME":"WORLD_ZuvavovBoss_01"},
                               {"ASSETKEY":"M_FIX_02","ASSET_NAME":"MAP_Fixture_02"}])");
    // An event without its payload is noted as -1, which fails a comparison with the expected ids
    // instead of reading through null.
    subs.push_back(VORN::EventManager::OnEventAsObservable<VORN::cInstanceStartEvent>(VORN::eEventType::SHOW_BOSS_HUD)
                       .Subscribe([this](const auto& e) { bossHuds.push_back(e ? e->_bossPawnId : -1); }));
    loopback = std::make_unique<statetest::LoopbackGame>();
    loopback->Start(dm);
    // Both ends must be up before a test starts, because Sent counts what the server side has
    // received.
    ASSERT_TRUE(loopback->Connect() && loopback->server.WaitForClient());
    SetParty({{11, 1, 100}});
  }
  void TearDown() override {
    // The loopback was started on dm, so it goes first, before the base tears its own things down.
    loopback.reset();
    VORN::CutsceneManager::SetServices(nullptr);
    VORN::ModelServices::Reset();
    WorldTest::TearDown();
  }

  // The type is put in twice, as the root object's name and as its component type. The component
  // is what makes the loaded scene carry the world class; the children are the camera, environment
  // and character nodes.
  static std::string WorldScene(const std::string& type) {
    return R"({"version": 1, "objects": [{"name": ")" + type + R"(", "components": [{"type": ")" + type +
           R"("}], "children": [
      {"name": "WORLD_CAMERA", "children": [
        {"name": "CAM_WorldMain", "components": [{"type": "Camera"}, {"type": "CMPawnCamera"}]}]},
      {"name": "WORLD_ENV"}, {"name": "WORLD_CHAR", "children": [{"name": "TM_TeamPCRoot"}]}]}]})";
  }

  // Fills in the map data before the world opens, so its set-up finds the music and title. A
  // missing row is passed over without a failure here.
  VORN::ZoneWorld* Open(const std::string& world) {
    VORN::cMapBasicTable::RecordPtr record;
    if (VORN::TableManager::mapBasicTable()->TryGetRecord(kBossMap, record) && record) dm->UpdateMapInfos(*record);
    // True says that the routine came to its end, not that a world was opened: with an unknown
    // name it is true as well, and curZoneWorld is then null.
    EXPECT_TRUE(Run(VORN::WorldManager::OpenWorldAsync(world, "MAP_Fixture_02")));
    Tick();
    return VORN::WorldManager::curZoneWorld();
  }
  VORN::BossZoneWorld* OpenBoss(const std::string& world = "WORLD_ZuvavovBoss_01") {
    auto* boss = dynamic_cast<VORN::BossZoneWorld*>(Open(world));
    // An EXPECT does not stop the test, and the cast gives null for any other kind of world, so
    // each caller asserts the pointer before using it.
    EXPECT_NE(boss, nullptr) << world;
    return boss;
  }
  // The instance as the server leaves it: the zone world and the model agree.
  void SetState(VORN::ZoneWorld* zone, eNetInstanceState state) {
    // Nothing is sent, and no instance mode is told. A test that uses this must itself call the
    // play or stop step that belongs to the state.
    zone->SetInstanceState(state);
    dm->InstanceDungeonData().InstanceState = state;
  }
  std::shared_ptr<bool> StartSetup(VORN::ZoneWorld* zone) {
    auto done = std::make_shared<bool>(false);
    // The set-up runs as a routine on the zone, so it moves on with the frames and this returns at
    // once; the flag tells when it has ended.
    zone->StartRoutine(MarkBossDone(zone->SetupInstanceWorld(VORN::eInstanceIntroType::NONE), done));
    return done;
  }
  // Frames of the test clock; the pawn pool answers every rent.
  void Frames(int n) {
    // Rents are answered before the tick, so a pawn asked for during one frame is there at the
    // start of the next.
    for (int i = 0; i < n; ++i) {
      pawns->AnswerRents();
      Tick();
    }
  }
  // The half rounds to the nearest frame, so a product that falls a hair short loses none: 14.8 s
  // is 888 frames, 0.4 s is 24.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  // The data position is kept apart from the transform, which a test can set to another place to
  // see which of the two is used.
  BossProbePawn* Boss(int32_t id, const engine::Vector3& dataPosition = {}) {
    auto* boss = engine::GameObject::Create("MON_Boss")->AddComponent<BossProbePawn>();
    auto data = std::make_shared<BossProbeData>();
    data->SetPosition(dataPosition);
    boss->ApplyPawnData(data);
    // Written after ApplyPawnData, so the id asked for stands whatever the data brings.
    boss->id = id;
    boss->BindModel();
    return boss;
  }
  // Counts the packets of one kind received since the connection was made, not since the last
  // call; a second notice therefore reads as 2. With atLeast 0 the first wait ends at once, and
  // the short wait below is what gives an unwanted packet time to arrive.
  size_t Sent(C2S::eNetSendPID pid, size_t atLeast = 0) {
    size_t n = 0;
    statetest::LoopbackGame::PumpUntil([&] {
      n = 0;
      for (const auto& f : loopback->server.Frames())
        if (f.pid == static_cast<uint16_t>(pid)) ++n;
      return n >= atLeast;
    });
    // Ten more rounds with real sleeps let a surplus packet come in, so "exactly once" can fail.
    // The ticks are of zero length and do not move the test clock.
    for (int i = 0; i < 10; ++i) {
      engine::Engine::Tick(0.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    n = 0;
    for (const auto& f : loopback->server.Frames())
      if (f.pid == static_cast<uint16_t>(pid)) ++n;
    return n;
  }
  // An empty string stands for no intro, or one not made from a script, so a string comparison
  // fails with a readable message instead of meeting null.
  static const char* IntroName(VORN::BossZoneWorld* world) {
    auto* script = dynamic_cast<VORN::BossCutSceneScript*>(world->IntroCutScene());
    return script ? script->ClassName().c_str() : "";
  }
};

TEST_F(BossWorlds, ABossKnownBeforeTheWaitStartsTheIntroAtOnceAndASecondBossIsIgnored) {
  VORN::BossZoneWorld* world = OpenBoss();
  ASSERT_NE(world, nullptr);
  BossProbePawn* first = Boss(5001);
  // The boss is known before WAIT is set and the set-up starts; the second call then checks that a
  // later pawn does not replace the first.
  world->ApplyBossMonsterPawn(first);
  world->ApplyBossMonsterPawn(Boss(5002));
  SetState(world, eNetInstanceState::WAIT);
  StartSetup(world);
  Frames(3);
  EXPECT_EQ(world->ForceStartWaitSec(), 0.0f) << "no frame waited for the boss";
  EXPECT_STREQ(IntroName(world), "CUT_ZuvavovBoss_Uraeus_Intro");
  auto* intro = dynamic_cast<VORN::BossCutScene*>(world->IntroCutScene());
  ASSERT_NE(intro, nullptr);
  EXPECT_EQ(intro->_cutscenePawn.Get(), first) << "the first boss script wins";
  EXPECT_EQ(Sent(C2S::eNetSendPID::NtfyMapLoadComPlete, 1), 1u);
  EXPECT_EQ(world->ForceStartCount(), 0);
}

TEST_F(BossWorlds, TheFirstRunCutsIntoFixedCamerasAndEasesOutOfThemOverOneAndAHalfSeconds) {
  VORN::BossZoneWorld* world = OpenBoss();
  ASSERT_NE(world, nullptr);
  Frames(3);
  VORN::CMPawnCamera* camera = VORN::CameraManager::camWorldMain();
  ASSERT_TRUE(camera && camera->CameraBrain());
  int seen = 0;
  // Looks at both directions of the fixed camera: the blend into it and the blend out of it.
  for (const engine::CustomBlend& entry : camera->CameraBrain()->customBlends()) {
    if (entry.to == VORN::CMPawnCamera::FIX_CAMERA) {
      ++seen;
      EXPECT_EQ(entry.blend.style, engine::BlendStyle::Cut);
      EXPECT_EQ(entry.blend.time, 0.0f);
    } else if (entry.from == VORN::CMPawnCamera::FIX_CAMERA) {
      ++seen;
      EXPECT_EQ(entry.blend.style, engine::BlendStyle::EaseInOut);
      EXPECT_EQ(entry.blend.time, 1.5f);
    }
  }
  // Without this count the test would pass on an empty list, since the loop would then check
  // nothing.
  EXPECT_EQ(seen, 2);
}

TEST_F(BossWorlds, ALateBossForcesTheStartOnceAt15SecondsAndTheIntroPlaysWhenItComes) {
  VORN::BossZoneWorld* world = OpenBoss();
  ASSERT_NE(world, nullptr);
  // Gives the forced start a loading window to take down; without it the Exists check below would
  // prove nothing.
  windows->loaded[VORN::WorldManager::kLoadingWindow] = true;
  SetState(world, eNetInstanceState::WAIT);
  auto done = StartSetup(world);
  // 15 s is frame 900. This stops at 888 and the next step at 912, so there are twelve frames of
  // room on either side.
  Seconds(14.8f);
  EXPECT_EQ(world->ForceStartCount(), 0);
  EXPECT_TRUE(sound->bgm.empty());
  Seconds(0.4f);
  EXPECT_EQ(world->ForceStartCount(), 1) << "summed frame time passed 15 s";
  // Comparing the whole list shows that the music started once, and the empty list before it that
  // it did not start early.
  EXPECT_EQ(sound->bgm, std::vector<int64_t>{kBossMusic});
  EXPECT_FALSE(windows->Exists(VORN::WorldManager::kLoadingWindow));
  EXPECT_GE(home.homes, 1);
  // Brings the clock to 1200 frames, 20 s: the set-up goes on waiting for the boss after the
  // forced start.
  Seconds(4.8f);
  EXPECT_EQ(world->IntroCutScene(), nullptr) << "still waiting for the boss";
  world->ApplyBossMonsterPawn(Boss(5001));
  Frames(3);
  EXPECT_STREQ(IntroName(world), "CUT_ZuvavovBoss_Uraeus_Intro");
  EXPECT_EQ(world->ForceStartCount(), 1) << "forced once";
  // The intro has just begun, and the set-up ends only after it.
  EXPECT_FALSE(*done);
}

TEST_F(BossWorlds, AFightStartedWithoutTheBossPassesTheIntroOver) {
  VORN::BossZoneWorld* world = OpenBoss();
  ASSERT_NE(world, nullptr);
  SetState(world, eNetInstanceState::WAIT);
  auto done = StartSetup(world);
  // One second past the forced start, with no boss ever given, so the set-up is in its second wait
  // when the fight begins.
  Seconds(16.0f);
  ASSERT_EQ(world->ForceStartCount(), 1);
  SetState(world, eNetInstanceState::START_BOSS);
  Frames(3);
  EXPECT_TRUE(*done) << "the wait after the forced start ends with the running fight";
  EXPECT_EQ(world->IntroCutScene(), nullptr);
  ASSERT_FALSE(canvas->calls.empty());
  EXPECT_EQ(canvas->calls.back(), "show");
}

TEST_F(BossWorlds, TheIntroEndsOneAndAHalfSecondsAfterItsTimelineAndSendsTheSkipOnce) {
  VORN::BossZoneWorld* world = OpenBoss();
  ASSERT_NE(world, nullptr);
  world->ApplyBossMonsterPawn(Boss(5001));
  SetState(world, eNetInstanceState::START);
  auto done = StartSetup(world);
  Frames(3);
  ASSERT_NE(world->IntroCutScene(), nullptr);
  EXPECT_EQ(windows->opened.back(), VORN::BossZoneWorld::kCutScenePanel);
  // With the three frames above this is frame 513, about 8.55 s: past the timeline's 480 frames
  // but short of the mark at 9.5 s, frame 570. The next 90 frames reach 603.
  Seconds(8.5f);  // the timeline is 8 s long
  EXPECT_FALSE(*done) << "the end mark waits 1.5 s";
  Seconds(1.5f);
  EXPECT_TRUE(*done);
  EXPECT_EQ(Sent(C2S::eNetSendPID::NtfyInstanceSkipCutScene, 1), 1u);
}

TEST_F(BossWorlds, StartBossDuringTheIntroHandsTheBossBackAtItsDataPositionWithoutTheEndMark) {
  VORN::BossZoneWorld* world = OpenBoss();
  ASSERT_NE(world, nullptr);
  BossProbePawn* boss = Boss(5001, {5, 0, 5});
  // Differs from the data position on purpose, so the check below shows which of the two the boss
  // was put back to.
  boss->transform()->SetPosition({1, 0, 1});
  world->ApplyBossMonsterPawn(boss);
  SetState(world, eNetInstanceState::START);
  auto done = StartSetup(world);
  Seconds(8.2f);  // the timeline ended: the 1.5 s mark is pending
  ASSERT_NE(world->IntroCutScene(), nullptr);
  SetState(world, eNetInstanceState::START_BOSS);
  // Called by hand, because SetState does not reach the instance mode that would otherwise react
  // to START_BOSS.
  world->StopInstanceIntroCutScene();
  Frames(60);
  EXPECT_EQ(world->IntroCutScene(), nullptr);
  EXPECT_EQ(boss->transform()->position(), (engine::Vector3{5, 0, 5}));
  EXPECT_EQ(bossHuds, std::vector<int32_t>{5001});
  EXPECT_GE(home.homes, 1);
  EXPECT_TRUE(*done) << "the set-up does not wait for an intro that was stopped";
  // Runs well beyond the moment the pending mark would have come, so a mark that was still alive
  // would have sent its notice by now.
  Seconds(3.0f);
  EXPECT_EQ(Sent(C2S::eNetSendPID::NtfyInstanceSkipCutScene), 0u) << "the end mark was cancelled";
}

TEST_F(BossWorlds, WithTheJapaneseVoiceTheSuffixedClipIsBoundBeforeTheIntroPlays) {
  // The intro's class name with VOICE_ in front and the language suffix behind.
  const std::string jp = "VOICE_CUT_ZuvavovBoss_Uraeus_Intro_JP";
  // The lambda holds its own copy of the name, so it can make the clip whenever the catalogue asks
  // for it.
  engine::AssetCatalogue::RegisterAsset(jp, [jp] { return std::make_unique<engine::AudioClip>(jp, 7.0f); });
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  // The language is set before the world opens, so it is in force when the intro picks its clip.
  dm->OptionData().SetConfigDataSoundLanguage(VORN::eOptionSoundLanguage::VOICE_JP);
  VORN::BossZoneWorld* world = OpenBoss();
  ASSERT_NE(world, nullptr);
  world->ApplyBossMonsterPawn(Boss(5001));
  SetState(world, eNetInstanceState::START);
  StartSetup(world);
  Frames(4);
  Frames(4);
  ASSERT_NE(world->IntroCutScene(), nullptr);
  EXPECT_EQ(world->IntroCutScene()->GetVoiceSoundName(), jp);
}

TEST_F(BossWorlds, ACutSceneThatCannotBeMadeLeavesTheRoutinesGoingWithoutIt) {
  VORN::BossZoneWorld* world = OpenBoss("WORLD_FixtureBoss_01");
  ASSERT_NE(world, nullptr);
  world->ApplyBossMonsterPawn(Boss(5001));
  SetState(world, eNetInstanceState::START);
  auto done = StartSetup(world);
  Frames(10);
  EXPECT_TRUE(*done);
  EXPECT_EQ(world->IntroCutScene(), nullptr);
  // The skip notice goes out even though no scene played, so the server still hears that the intro
  // is over.
  EXPECT_EQ(Sent(C2S::eNetSendPID::NtfyInstanceSkipCutScene, 1), 1u);
  SetState(world, eNetInstanceState::DIED_BOSS);
  world->PlayInstanceOuttroCutScene();
  Frames(10);
  EXPECT_EQ(world->OuttroCutScene(), nullptr);
  ASSERT_FALSE(canvas->calls.empty());
  EXPECT_EQ(canvas->calls.back(), "show") << "the windows come back";
}

TEST_F(BossWorlds, TheOuttroEmptiesTheMapKeepsTheBossAndGoesAtTheClear) {
  VORN::BossZoneWorld* world = OpenBoss();
  ASSERT_NE(world, nullptr);
  BossProbePawn* boss = Boss(5001);
  world->ApplyBossMonsterPawn(boss);
  // An ordinary monster beside the boss, so the test can tell "map emptied" from "boss kept".
  world->AddMonsterPawn(77, MakePawn(77, VORN::ePawnType::MONSTER));
  world->StopInstanceOuttroCutScene();  // before it exists: nothing
  SetState(world, eNetInstanceState::DIED_BOSS);
  world->PlayInstanceOuttroCutScene();
  Frames(4);
  EXPECT_EQ(world->GetMonsterPawn(77), nullptr) << "every pawn went back to its pool";
  EXPECT_EQ(world->BossMonsterPawn(), boss);
  auto* outtro = dynamic_cast<VORN::BossCutSceneScript*>(world->OuttroCutScene());
  ASSERT_NE(outtro, nullptr);
  EXPECT_EQ(outtro->ClassName(), "CUT_ZuvavovBoss_Uraeus_Outtro");
  SetState(world, eNetInstanceState::CLEAR);
  world->StopInstanceOuttroCutScene();
  Frames(60);
  EXPECT_EQ(world->OuttroCutScene(), nullptr);
  SetState(world, eNetInstanceState::REWARD);
  // A fresh object will do: Final acts on the world that is open, not on anything held by the
  // instance given to the services in SetUp.
  VORN::WorldGameWorlds().Final();
  EXPECT_EQ(world->BossMonsterPawn(), nullptr) << "the reward forgets the boss";
}

// The instance states as the game server pushes them, through the instance
// mode's rules, from the map notice to the boss world's final step.
TEST_F(BossWorlds, TheServersInstanceStatesCarryTheBossWorldFromTheMapNoticeToItsFinal) {
  InstanceModeOnTheBus();
  // Sends a state from the server side and pumps until the model holds it; false means it never
  // arrived. The model is what is waited for, so the zone's own copy is checked separately below.
  auto push = [this](eNetInstanceState state) {
    C2S::sNetRecv_NtfyInstanceChangeStateT pkt;
    pkt.State = state;
    loopback->server.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyInstanceChangeState),
                          statetest::LoopbackGame::Bytes(pkt));
    return statetest::LoopbackGame::PumpUntil([this, state] { return dm->InstanceDungeonData().InstanceState == state; });
  };
  VORN::BossZoneWorld* world = OpenBoss();
  ASSERT_NE(world, nullptr);
  BossProbePawn* boss = Boss(5001, {2, 0, 2});
  ASSERT_TRUE(push(eNetInstanceState::WAIT));
  auto done = StartSetup(world);
  Frames(3);
  EXPECT_GE(Sent(C2S::eNetSendPID::NtfyMapLoadComPlete, 1), 1u);
  world->ApplyBossMonsterPawn(boss);  // the boss script, once the boss appeared
  Frames(3);
  ASSERT_NE(world->IntroCutScene(), nullptr);
  ASSERT_TRUE(push(eNetInstanceState::START));
  EXPECT_EQ(world->State(), eNetInstanceState::START) << "the mode copied the state";
  // Covers the 8 s timeline and its 1.5 s mark, with half a second to spare.
  Seconds(10.0f);
  EXPECT_TRUE(*done);
  EXPECT_EQ(Sent(C2S::eNetSendPID::NtfyInstanceSkipCutScene, 1), 1u) << "the intro's skip notice, once";

  // No stop or play call is made by the test from here on; the pushed state alone has to end the
  // intro, show the HUD and later start the outtro.
  ASSERT_TRUE(push(eNetInstanceState::START_BOSS));
  Frames(5);
  EXPECT_EQ(world->IntroCutScene(), nullptr);
  EXPECT_EQ(bossHuds, std::vector<int32_t>{5001});
  EXPECT_EQ(boss->transform()->position(), (engine::Vector3{2, 0, 2}));

  ASSERT_TRUE(push(eNetInstanceState::DIED_BOSS));
  Frames(5);
  ASSERT_NE(world->OuttroCutScene(), nullptr);
  Seconds(10.0f);  // the outtro's end asks the server to go on
  // Sent counts from the connection on, so 2 is the intro's notice and one more from the outtro.
  EXPECT_EQ(Sent(C2S::eNetSendPID::NtfyInstanceSkipCutScene, 2), 2u);

  ASSERT_TRUE(push(eNetInstanceState::CLEAR));
  Frames(30);
  EXPECT_EQ(world->OuttroCutScene(), nullptr);
  // The reward panel is opened by its bare name, and it is the one window opened that way in the
  // whole run.
  EXPECT_EQ(bossWindows->plainOpens, std::vector<std::string>{"UIPanel_DungeonReward"});
  ASSERT_TRUE(push(eNetInstanceState::REWARD));
  EXPECT_EQ(world->BossMonsterPawn(), nullptr) << "the final step forgot the boss";
}

// ---- The world table: every content world resolves, each to its base.

TEST_F(BossWorlds, EveryWorldNameResolvesToItsBaseAndAnUnknownOneOpensNothing) {
  // The base is compared with the direct parent, so a class put somewhere deeper in the tree would
  // fail even if it still derived from that base.
  const struct {
    const char* name;
    const engine::TypeInfo* base;
  } cases[] = {
      {"WORLD_ZuvavovBoss_01", &VORN::BossZoneWorld::StaticType()},
      {"WORLD_DozoviBoss_01", &VORN::BossZoneWorld::StaticType()},
      {"WORLD_TubkalBoss_01", &VORN::ZoneWorld::StaticType()},
      {"WORLD_VevirureChallenge_01", &VORN::WORLD_BaseVevirureChallenge::StaticType()},
      {"WORLD_VevirureChallenge_18", &VORN::WORLD_BaseVevirureChallenge::StaticType()},
      {"WORLD_RirodidBattle2_02", &VORN::ZoneWorld::StaticType()},
      {"WORLD_QuestMain_42", &VORN::ZoneWorld::StaticType()},
      {"WORLD_GuildRaidSharffen_01", &VORN::ZoneWorld::StaticType()},
      {"WORLD_ArenaBattle_01", &VORN::ZoneWorld::StaticType()},
      {"WORLD_GuildBattle_01", &VORN::ZoneWorld::StaticType()},
  };
  for (const auto& c : cases) {
    // The table is keyed with the "VORN." prefix, while the type's own name goes without it.
    const engine::TypeInfo* type = VORN::WorldClasses::Find(std::string("VORN.") + c.name);
    ASSERT_NE(type, nullptr) << c.name;
    EXPECT_STREQ(type->name, c.name);
    EXPECT_EQ(type->parent, c.base) << c.name;
  }
  size_t boss = 0, floors = 0, plain = 0;
  for (const std::string& name : VORN::WorldClasses::Names()) {
    const engine::TypeInfo* type = VORN::WorldClasses::Find(name);
    if (type->parent == &VORN::BossZoneWorld::StaticType()) ++boss;
    if (type->parent == &VORN::WORLD_BaseVevirureChallenge::StaticType()) ++floors;
    // rfind with position 0 is a prefix test: it leaves out the fixture worlds that tests
    // register, and the two battle worlds are left out by name. Adding or removing a content world
    // means changing the totals below.
    if (type->parent == &VORN::ZoneWorld::StaticType() && name.rfind("VORN.WORLD_Fixture", 0) != 0 &&
        name != "VORN.WORLD_ArenaBattle_01" && name != "VORN.WORLD_GuildBattle_01")
      ++plain;
  }
  EXPECT_EQ(boss, 10u);  // nine boss maps and the fixture's
  EXPECT_EQ(floors, 18u);
  EXPECT_EQ(plain, 230u);
  EXPECT_EQ(VORN::WorldClasses::Find("VORN.WORLD_NoSuchPlace_01"), nullptr);
  EXPECT_TRUE(Run(VORN::WorldManager::OpenWorldAsync("WORLD_NoSuchPlace_01", "MAP_Fixture_02")));
  EXPECT_EQ(VORN::WorldManager::curZoneWorld(), nullptr);
}

TEST_F(BossWorlds, TubkalsBossMapIsAPlainZoneWorld) {
  VORN::ZoneWorld* world = Open("WORLD_TubkalBoss_01");
  ASSERT_NE(world, nullptr);
  EXPECT_STREQ(world->GetType().name, "WORLD_TubkalBoss_01");
  // Despite the name there is no boss intro or outtro here, so code must not take "Boss" in a
  // world's name for the type.
  EXPECT_EQ(dynamic_cast<VORN::BossZoneWorld*>(world), nullptr);
  EXPECT_EQ(world->CurZoneClassName(), "WORLD_TubkalBoss_01");
}

// A plain instance map's intro takes the loading window of the move down
// and shows the canvas again, whatever hid it before (an NPC's view, a cut
// scene), with or without a loading window.
TEST_F(BossWorlds, APlainInstanceIntroShowsTheCanvasAsItTakesTheLoadingWindowDown) {
  for (const bool loading : {true, false}) {
    SCOPED_TRACE(loading ? "after a move's loading window" : "no loading window");
    VORN::ZoneWorld* world = Open("WORLD_TubkalBoss_01");
    ASSERT_NE(world, nullptr);
    if (loading) bossWindows->loaded["UIPanel_LoadingMain"] = true;
    // Hides the canvas and then forgets the call, so the single "show" expected below can come
    // only from the set-up.
    VORN::CutsceneManager::Services().HideCanvas();
    canvas->calls.clear();
    auto done = StartSetup(world);
    Frames(10);
    EXPECT_FALSE(bossWindows->Exists("UIPanel_LoadingMain"));
    EXPECT_EQ(canvas->calls, std::vector<std::string>{"show"}) << "the hidden HUD comes back";
  }
}

TEST_F(BossWorlds, AChallengeClearBeforeThePortalSceneExistsLeavesItUntilTheWorldGoes) {
  auto* world = dynamic_cast<VORN::WORLD_BaseVevirureChallenge*>(Open("WORLD_VevirureChallenge_03"));
  ASSERT_NE(world, nullptr);
  SetState(world, eNetInstanceState::DIED_BOSS);
  VORN::CutsceneManager::Services().HideCanvas();  // as the boss's death scene left it
  canvas->calls.clear();
  // No frame runs between play and stop, so the stop finds no scene yet; the scene made afterwards
  // must not be ended by it.
  world->PlayInstanceOuttroCutScene();
  world->StopInstanceOuttroCutScene();  // the clear comes first: nothing to end
  Frames(10);
  VORN::BaseCutScene* portal = world->OuttroCutScene();
  ASSERT_NE(portal, nullptr) << "made afterwards";
  EXPECT_STREQ(portal->GetType().name, "CUT_Portal_Outtro");
  ASSERT_FALSE(canvas->calls.empty());
  EXPECT_EQ(canvas->calls.back(), "show") << "the scene plays over the shown canvas";
  EXPECT_NE(world->GetLeaderPawn(), nullptr) << "the party came back for the scene";
  Frames(30);
  EXPECT_EQ(world->OuttroCutScene(), portal) << "it stays";
  // Turns false when the object is destroyed, so it can be asked after the close; the plain
  // pointer must not be used by then.
  engine::Ref<VORN::BaseCutScene> held(portal);
  EXPECT_TRUE(Run(VORN::WorldManager::CloseWorldAsync()));
  Frames(2);
  EXPECT_FALSE(held) << "it goes with the world";
}

// Ended once it plays, the portal scene goes and the canvas comes back.
TEST_F(BossWorlds, AChallengesPortalSceneEndedGivesTheCanvasBack) {
  // The floor's resource row places the portal scene.
  using TM = VORN::TableManager;
  // The rows form a chain: instance 3001 with difficulty NONE leads to resource 61, whose row
  // gives the position (4, 1.5, -7) checked below. It is filled in before the world opens.
  Rows(TM::InstanceDungeonTable(), R"([{"INSTANCE_INDEX":3001,"DIFFICULTY_TYPE":"NONE","RESOURCE_INDEX":61}])");
  Rows(TM::dungeonResourceTable(),
       R"([{"RESOURCE_INDEX":61,"CUT_SCENE_POS_X":4,"CUT_SCENE_POS_Y":1.5,"CUT_SCENE_POS_Z":-7}])");
  dm->InstanceDungeonData().SetInstanceData(3001, VORN::eNetMapDifficulty::NONE);
  auto* world = dynamic_cast<VORN::WORLD_BaseVevirureChallenge*>(Open("WORLD_VevirureChallenge_03"));
  ASSERT_NE(world, nullptr);
  SetState(world, eNetInstanceState::DIED_BOSS);
  world->PlayInstanceOuttroCutScene();
  Frames(10);
  ASSERT_NE(world->OuttroCutScene(), nullptr);
  EXPECT_EQ(world->OuttroCutScene()->transform()->position(), (engine::Vector3{4, 1.5f, -7}));
  // The canvas is hidden again while the scene plays and the list is cleared, so a "show" at the
  // end must come from ending the scene, not from starting it.
  VORN::CutsceneManager::Services().HideCanvas();
  canvas->calls.clear();
  world->StopInstanceOuttroCutScene();
  Frames(60);
  EXPECT_EQ(world->OuttroCutScene(), nullptr);
  ASSERT_FALSE(canvas->calls.empty());
  EXPECT_EQ(canvas->calls.back(), "show");
}

}  // namespace
}  // namespace worldtest
