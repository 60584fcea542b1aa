// The main object and the scene manager on the test clock: the manager
// creation order, multi-frame steps holding later ones back, own-object
// managers kept under "GAME_MAIN", the held failure popup, the quit paths
// and the scene chain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "fakes/FakeGame.h"
#include "fakes/FakePopups.h"
#include "framework/Utils.h"
#include "shell/GameMain.h"
#include "shell/GameMode.h"
#include "shell/GameScenes.h"
#include "shell/MainThreadManager.h"
#include "shell/SceneManager.h"
#include "shell/Utils.h"
#include "tables/TableManager.h"

namespace {

using namespace shelltest;
using VORN::eSceneType;
using VORN::GameMain;
using VORN::SceneManager;

// The tests boot the game through its first scene and tick frames while the main object makes its
// managers. Each finished step is recorded with its name and frame, which gives both the order and
// the waiting times. Later tests open further scenes through the scene manager and check what
// survives a load, what is repeated and how quitting is passed on. For the scene chain, a small
// run mode writes its callbacks with their frame into the shared call log, so calls of the fakes
// and of the mode can be read as one sequence.
class GameSpine : public GameTest {
 protected:
  // Thirty frames leave room for the manager steps that take several frames, so tests can read the
  // finished list right after this.
  void Boot() {
    engine::SceneManager::LoadScene(SceneManager::SCENE_NAMES[0]);
    Tick(30);
  }
  // Drops the frame stored beside each name, so the order can be compared without the timing.
  std::vector<std::string> StepNames() const {
    std::vector<std::string> names;
    for (const auto& s : game.progress->steps) names.push_back(s.first);
    return names;
  }
  // Null when no main object exists, for instance before the boot, so callers check it before use.
  static engine::GameObject* Main() {
    GameMain* main = engine::Object::FindObjectOfType<GameMain>();
    return main ? main->gameObject() : nullptr;
  }
};

TEST_F(GameSpine, ManagersComeInTheirOrderAndStepsThatTakeFramesHoldTheLaterOnesBack) {
  RegisterFakeOwnManagers();
  Boot();
  // The list has 23 entries although the numbers end at 21, because 6 and 10 each stand for two
  // managers.
  const std::vector<std::string> golden = {
      "1 ConfigManager",          "2 AssetManager",
      "3 EventManager",           "4 TriggerSystemManager (not built)",
      "5 TableManager",           "6 DataManager",
      "6 UpdateManager",          "7 CameraManager",
      "8 UIManager",              "9 WorldManager (not built)",
      "10 NetworkManager",        "10 PlatformManager (not built)",
      "11 SceneManager",          "12 SoundManager",
      "13 InputManager (not built)", "14 CooltimeManager",
      "15 CutsceneManager",       "16 FirebaseManager (not built)",
      "17 AccountManager (not built)",  "18 NotificationManager (not built)",
      "19 WebViewManager (not built)",  "20 MainThreadManager",
      "21 AnalyticsManager (not built)"};
  // Stops on a mismatch, as the waiting times below are looked up by these names.
  ASSERT_EQ(StepNames(), golden);
  const auto& steps = game.progress->steps;
  for (size_t i = 1; i < steps.size(); ++i) {
    const int waited = steps[i].second - steps[i - 1].second;
    // A step is recorded when it is finished, so its own wait shows in the gap before it. If step
    // 7 is recorded at frame 10, step 8 comes at 13, steps 9 to 11 also at 13, and step 12 at 15.
    const int expected = steps[i].first == "8 UIManager" ? 3 : steps[i].first == "12 SoundManager" ? 2 : 0;
    EXPECT_EQ(waited, expected) << steps[i].first;
  }
  // The plain objects: the client state with step 6, the network layer with step 10.
  EXPECT_LT(game.log.Find("state.Initialize"), game.log.Find("network.Initialize"));
  ASSERT_NE(Main(), nullptr);
  EXPECT_EQ(Main()->name(), "GAME_MAIN");
  // Persistence keeps the object, and the managers under it, through single scene loads.
  EXPECT_TRUE(Main()->isPersistent());
}

TEST_F(GameSpine, OwnObjectManagersStayUnderTheMainObjectAndTheEntryPointRunsOnce) {
  RegisterFakeOwnManagers();
  Boot();  // the init window has no logo: the start scene follows by itself
  ASSERT_TRUE(engine::SceneManager::GetSceneByName("GAME_01_Start").IsValid());
  SceneManager* scenes = SceneManager::inst();
  ASSERT_NE(scenes, nullptr);
  // Goes through two other scenes and back to the start scene, so that the entry point gets
  // several chances to make the managers again.
  for (eSceneType next : {eSceneType::GAME_03_RUN, eSceneType::GAME_04_INSTANCE, eSceneType::GAME_01_START}) {
    scenes->OpenScene(next, false, engine::AnyList{engine::Any(int64_t{10})});
    Tick(10);
    ASSERT_TRUE(engine::SceneManager::GetSceneByName(*SceneManager::GetSceneName(next)).IsValid());
  }
  engine::GameObject* main = Main();
  ASSERT_NE(main, nullptr);
  for (const char* name : {"UIManager", "SoundManager", "CutsceneManager", "MainThreadManager"}) {
    // Found by name below the main object, which shows that they were moved there and so outlived
    // the scenes just replaced.
    engine::Transform* own = main->transform()->Find(name);
    ASSERT_NE(own, nullptr) << name;
  }
  EXPECT_EQ(game.progress->steps.size(), 23u) << "the managers are made once";
  EXPECT_EQ(game.log.Count("network.Initialize"), 1);
}

TEST_F(GameSpine, AFailurePopupBeforeTheWindowManagerIsHeldUntilItExistsAndClosingItQuits) {
  // No verify address: the download is refused before the window manager exists.
  size_t dialogsWhenUiStarted = 99;
  // Replaces the maker of one manager to look at the popups at the moment it is made, then lets
  // MakeManager do the normal work. The count starts at 99, so the 0 expected later also proves
  // that this maker ran.
  GameMain::SetManagerMaker(
      "UIManager", {[] { engine::GameObject::Create("UIManager")->AddComponent<SlowUIManager>(); },
                    [&](engine::GameObject* main, engine::Transform* parent) {
                      dialogsWhenUiStarted = popups->dialogs.size();
                      return GameMain::MakeManager<SlowUIManager, Arvelin::BaseUIManager>(main, parent);
                    }});
  Boot();
  EXPECT_EQ(dialogsWhenUiStarted, 0u);
  ASSERT_GE(popups->dialogs.size(), 1u);
  // The popup was held, not lost: it appears after the window manager exists and still carries its
  // error code.
  EXPECT_NE(popups->dialogs[0].second.contents.find("(-1:0)"), std::string::npos);
  EXPECT_EQ(game.progress->steps.size(), 23u) << "start-up goes on";
  EXPECT_FALSE(Arvelin::Utils::App::IsQuit);
  // The failure itself does not quit the game; closing the popup does, as the two checks around
  // this line show.
  popups->CloseDialog(VORN::eDialogWindow::Common);
  EXPECT_TRUE(Arvelin::Utils::App::IsQuit);
}

TEST_F(GameSpine, TheMainObjectPumpsTheNetworkAndPassesPauseQuitAndDestruction) {
  Boot();
  const int pumped = game.network->updates;
  Tick(3);
  // One network update per frame: three ticks add exactly three.
  EXPECT_EQ(game.network->updates, pumped + 3);

  game.log.calls.clear();
  engine::Engine::RaiseApplicationPause(true);
  engine::Engine::RaiseApplicationQuit();  // from the system: nothing
  EXPECT_EQ(game.log.calls, (std::vector<std::string>{"network.Pause on"}));

  game.log.calls.clear();
  // Marks the quit as asked for by the client. The same quit event that was ignored above now
  // reaches the network, after the analytics log-out.
  Arvelin::Utils::App::QuitPlayer();
  engine::Engine::RaiseApplicationQuit();
  EXPECT_EQ(game.log.calls, (std::vector<std::string>{"analytics.LogOut", "network.OnApplicationQuit"}));

  game.log.calls.clear();
  engine::Object::DestroyImmediate(Main());
  // The client state is told before the network connections are closed.
  EXPECT_EQ(game.log.calls, (std::vector<std::string>{"state.OnDestroy", "network.AllDisconnect"}));
}

// The first call refuses and puts up one dialog. Once QuitPlayer has run, the answer is true and
// the dialog count stays at 1, so the player is not asked twice.
TEST_F(GameSpine, WantsToQuitOnlyOnceTheClientAskedOtherwiseItAsksThePlayer) {
  EXPECT_FALSE(GameMain::WantsToQuit());
  EXPECT_EQ(popups->dialogs.size(), 1u);
  Arvelin::Utils::App::QuitPlayer();
  EXPECT_TRUE(GameMain::WantsToQuit());
  EXPECT_EQ(popups->dialogs.size(), 1u);
}

// A run scene whose mode writes down each part of the chain.
GameCallLog* g_chain = nullptr;
// Tells absent arguments from an empty list: "none" against "[]". A 64-bit 7 gives "[7]" and a
// value of another type "?". Values follow each other without a separator.
std::string Args(const engine::AnyArgs& args) {
  if (!args) return "none";
  std::string out = "[";
  for (const auto& a : *args) {
    int64_t v = 0;
    out += a.TryGet(v) ? std::to_string(v) : std::string("?");
  }
  return out + "]";
}
// The " @" mark lets a test find the frame number at the end of an entry and turn it into an
// offset.
std::string At() { return " @" + std::to_string(engine::Time::frameCount()); }

// Writes through g_chain, so the pointer must be set before a scene creates this mode.
class ChainMode final : public VORN::GameMode {
  VORN_ENGINE_TYPE(ChainMode, VORN::GameMode)

 public:
  engine::Routine OnPreSceneLoadingProc(engine::AnyArgs args_) override {
    g_chain->Add("pre " + Args(args_) + At());
    // Waiting one frame shows whether the caller waits for this step: "post" must not be logged
    // before "pre end".
    co_await engine::NextFrame{};
    g_chain->Add("pre end" + At());
  }
  engine::Routine OnPostSceneLoadingProc(engine::AnyArgs) override {
    g_chain->Add("post" + At());
    // There is no co_await, so this is a plain function: the entry is written during the call and
    // the empty routine leaves nothing to wait for.
    return {};
  }

 protected:
  void Awake() override {
    // Registers the mode before the base Awake runs, so it is current from then on; the entry
    // below records that.
    SetMode<ChainMode>(this);
    g_chain->Add(std::string("created, current: ") + (current() == this ? "yes" : "no") + At());
    GameMode::Awake();
  }
  engine::Routine Start() override {
    g_chain->Add("first frame" + At());
    // The base Start runs the loading steps, so the pre and post entries fall between the two
    // written here.
    co_await GameMode::Start();
    g_chain->Add("loading done" + At());
  }
};

class SceneChain : public GameSpine {
 protected:
  void SetUp() override {
    GameSpine::SetUp();
    // Needs the fixture's log to be set up and must come before any run scene is loaded.
    g_chain = &game.log;
    Boot();
    // Registered after the boot, this makes the run scene build just the recording mode.
    engine::SceneManager::RegisterScene("GAME_03_Run", [](engine::Scene) {
      engine::GameObject::Create("ChainMode")->AddComponent<ChainMode>();
    });
    engine::SceneManager::AddSceneLoaded(
        [this](engine::Scene s, engine::LoadSceneMode) { game.log.Add("loaded " + s.name() + At()); });
    // Drops the entries of the boot, so the expected lists begin with the scene request.
    game.log.calls.clear();
  }
  void TearDown() override {
    // The pointer is dropped last, so a mode destroyed by the base teardown can still write to the
    // log.
    GameSpine::TearDown();
    g_chain = nullptr;
  }
};

// The request opens the loading window, loads the scene at the end of the frame and then runs the
// mode's loading steps, with the argument 7 passed through to the first of them.
TEST_F(SceneChain, OpenSceneRunsTheWholeChainInItsOrder) {
  const size_t managers = game.progress->steps.size();
  const int start = engine::Time::frameCount();
  SceneManager::inst()->OpenScene(eSceneType::GAME_03_RUN, true, engine::AnyList{engine::Any(int64_t{7})});
  Tick(8);
  // WaitFrames relative to the request.
  std::vector<std::string> seen;
  for (const std::string& c : game.log.calls) {
    auto at = c.rfind(" @");
    // Rewrites the absolute frame as a distance from the request: with start at 40, "pre [7] @43"
    // becomes "pre [7] +3". Entries of the fakes have no mark and stay as they are.
    seen.push_back(at == std::string::npos ? c
                                           : c.substr(0, at) + " +" + std::to_string(std::stoi(c.substr(at + 2)) - start));
  }
  const std::vector<std::string> golden = {
      "windows.OpenAsync UIPanel_LoadingMain",  // its first step runs inside the request
      "windows.ClearSprites",                   // after the window is open, with the arguments stored
      "created, current: yes +1",               // the single load at the end of that frame: the
      "loaded GAME_03_Run +1",                  // mode is current from its creation
      "first frame +2",                         // the entry point: nothing more the second time
      "scene GAME_03_Run",
      "pre [7] +3",
      "pre end +4",
      "post +5",                                // one frame after the pre-loading step ended
      "loading done +6",                        // after the memory clean-up
  };
  EXPECT_EQ(seen, golden);
  // Opening another scene reaches the entry point again, but no manager step is added.
  EXPECT_EQ(game.progress->steps.size(), managers);
}

TEST_F(SceneChain, LoadingStepsRunOncePerSceneInstanceAndAgainAfterAReload) {
  SceneManager* scenes = SceneManager::inst();
  scenes->OpenScene(eSceneType::GAME_03_RUN, false);
  EXPECT_EQ(game.log.calls, (std::vector<std::string>{"windows.ClearSprites"}))
      << "no loading window: straight to the load, inside the request";
  Tick(8);
  auto* mode = static_cast<ChainMode*>(Arvelin::BaseMode<GameMain>::GetMode<ChainMode>());
  ASSERT_NE(mode, nullptr);
  // Asks for the loading steps a second time on the same scene, which must not repeat them.
  mode->StartRoutine(scenes->ProcessLoading());
  Tick(8);
  auto pres = [&] {
    int n = 0;
    // Passing position 0 to rfind makes this a prefix test, and the bracket keeps "pre end" out of
    // the count.
    for (const auto& c : game.log.calls) n += c.rfind("pre [", 0) == 0;
    return n;
  };
  EXPECT_EQ(pres(), 1);
  // This load replaces the scene that owns mode, so that pointer is not used again. The log is not
  // cleared, which is why the count goes from 1 to 2.
  scenes->OpenScene(eSceneType::GAME_03_RUN, false);
  Tick(8);
  EXPECT_EQ(pres(), 2);
}

TEST_F(SceneChain, TheLoadSceneAndTypesOutsideTheTableAreAddedBesideTheCurrentOne) {
  SceneManager* scenes = SceneManager::inst();
  scenes->OpenScene(eSceneType::GAME_03_RUN, false);
  Tick(8);
  // The value 9 is no scene type in the table and ends up at the load scene like GAME_02_LOAD.
  for (auto type : {eSceneType::GAME_02_LOAD, static_cast<eSceneType>(9)}) {
    scenes->OpenScene(type, false);
    Tick(4);
    EXPECT_TRUE(engine::SceneManager::GetSceneByName("GAME_02_Load").IsValid());
    EXPECT_TRUE(engine::SceneManager::GetSceneByName("GAME_03_Run").IsValid());
    // An added scene leaves the current mode alone, while a single load would have replaced the
    // run scene and its mode.
    EXPECT_TRUE(Arvelin::BaseMode<GameMain>::IsCurrentMode<ChainMode>());
    EXPECT_EQ(VORN::GameMode::loadMode(), nullptr);
  }
  EXPECT_EQ(SceneManager::GetSceneName(eSceneType::NONE), std::nullopt);
  EXPECT_EQ(SceneManager::GetSceneName(eSceneType::MAX), std::nullopt);
}

}  // namespace

namespace {

TEST_F(GameSpine, LeavingASceneWhileItsModeWaitsOnAWindowEndsTheModesRoutinesCleanly) {
  // Windows now take 50 frames to open, which leaves plenty of time to change the scene while the
  // start mode is waiting.
  game.windows->openFrames = 50;
  Boot();
  // Ticks until the start screen is requested, with 300 frames as a limit so that a missing
  // request fails the check below instead of looping for ever.
  for (int i = 0; i < 300 && !game.log.Has("windows.OpenAsync UIPanel_StartMain"); ++i) Tick();
  Tick(5);  // the start mode now waits for its start screen
  ASSERT_TRUE(game.log.Has("windows.OpenAsync UIPanel_StartMain"));
  // The load destroys the start mode while its routine is suspended on the window, so the routine
  // must end without touching the mode again.
  SceneManager::inst()->OpenScene(eSceneType::GAME_03_RUN, false);
  Tick(5);
  EXPECT_TRUE(engine::SceneManager::GetSceneByName("GAME_03_Run").IsValid());
  // The static pointer to the start mode must be cleared when the mode goes, or later callers
  // would reach a destroyed object.
  EXPECT_EQ(VORN::GameMode::startMode(), nullptr);
}

}  // namespace
