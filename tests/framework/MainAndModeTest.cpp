// The entry point, the main object's start-up and manager creation, the tool
// flavour and the mode registry.
#include <chrono>

#include "FrameworkTestSupport.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "framework/BaseDebugManager.h"
#include "framework/BaseGameMode.h"
#include "framework/BaseToolMode.h"
#include "framework/ManagerShells.h"
#include "framework/internal/Display.h"
#include "engine/ui/Screen.h"

namespace frameworktest {
namespace {

using engine::GameObject;
using engine::Routine;
using engine::Scene;
using engine::SceneManager;

// Stub managers: each records its creation and the frames its Initialize
// begins and ends on; `frames` > 0 makes the initialisation span frames.
template <class TBase, int frames>
class StubManager : public TBase {
 public:
  // With a frame count of 0 the loop never awaits, so begin and end are recorded in one frame.
  // TableStub waits three times: begun in frame 2, it ends in frame 5.
  Routine Initialize() override {
    Record(At(Label() + ".Initialize begin"));
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
    Record(At(Label() + ".Initialize end"));
  }
  // Recorded without a frame number, unlike the other stub events, so an expected list names it
  // plainly, as in "ConfigStub.Terminate".
  void Terminate() override { Record(Label() + ".Terminate"); }

 protected:
  void Awake() override { Record(At(Label() + ".Awake")); }
  // The name comes from the object's own engine type, so one template gives every subclass its own
  // label. The explicit this-> is needed because the base class depends on a template parameter.
  std::string Label() const { return this->GetType().name; }
};

class ConfigStub : public StubManager<Arvelin::BaseConfigManager, 0> {
  using Base = StubManager<Arvelin::BaseConfigManager, 0>;
  // The Base alias is needed here: the comma inside the StubManager template arguments would
  // otherwise split them into two macro arguments.
  VORN_ENGINE_TYPE(ConfigStub, Base)
};
// Three waiting frames make an overlap visible: if the next manager did not wait for this one, its
// events would appear before frame 5.
class TableStub : public StubManager<Arvelin::BaseTableManager, 3> {
  using Base = StubManager<Arvelin::BaseTableManager, 3>;
  VORN_ENGINE_TYPE(TableStub, Base)
};
class InputStub : public StubManager<Arvelin::BaseInputManager, 0> {
  using Base = StubManager<Arvelin::BaseInputManager, 0>;
  VORN_ENGINE_TYPE(InputStub, Base)
};

// A framework base that cannot be made on demand (its initialisation and
// termination are left open): its object must come with the init scene.
using BaseOwnManager = Arvelin::BaseDebugManager;
class OwnStub : public StubManager<BaseOwnManager, 2> {
  using Base = StubManager<BaseOwnManager, 2>;
  VORN_ENGINE_TYPE(OwnStub, Base)
};

class TestMain : public Arvelin::BaseGameMain<TestMain> {
  using Base = Arvelin::BaseGameMain<TestMain>;
  VORN_ENGINE_TYPE(TestMain, Base)

 public:
  // Static, so it outlives a test and MainTest::SetUp has to zero it. It counts the calls of
  // Initialize, which is how the tests show that start-up ran once.
  static inline int initializeCount = 0;

  // The count goes up before the first co_await, so even a start-up that never finished would be
  // counted. The base part runs first and calls ApplyConfig; the managers are made only after it
  // has ended.
  Routine Initialize() override {
    ++initializeCount;
    co_await Base::Initialize();
    Record(At("Main.Initialize after base"));
    co_await CreateManagers();
  }
  // Each co_await finishes one manager before the next begins, so the order of these lines is the
  // start-up order the tests expect. The last argument picks the parent: null puts the component
  // on the main object itself, a transform places the manager's object under it.
  Routine CreateManagers() override {
    GameObject* go = gameObject();
    co_await InitializeManager<ConfigStub, Arvelin::BaseConfigManager>(go, nullptr);
    co_await InitializeManager<TableStub, Arvelin::BaseTableManager>(go, nullptr);
    // OwnStub already exists at this point, having woken with the init scene, so this call records
    // no second Awake. It moves the object under the main one and runs its Initialize.
    co_await InitializeManager<OwnStub, BaseOwnManager>(go, transform());
    co_await InitializeManager<InputStub, Arvelin::BaseInputManager>(go, nullptr);
    // Asked again: nothing happens.
    co_await InitializeManager<ConfigStub, Arvelin::BaseConfigManager>(go, nullptr);
    // The flag is still false here because start-up is not over until this routine has returned.
    // Code run from a manager's Initialize therefore cannot take it as set.
    Record(std::string("managers done, isInitialize=") + (isInitialize() ? "true" : "false"));
  }
  void ApplyConfig() override { Record("Main.ApplyConfig"); }
  // Gives the tests a way to end the config manager without holding a TestMain. The object is
  // passed on as given, and it may be null.
  static void EndConfig(GameObject* go) { TerminateManager<ConfigStub, Arvelin::BaseConfigManager>(go); }
};

// Self is the concrete mode class, which lets the shared Awake register each mode under its own
// type instead of under this template.
template <class Self>
class TestGameMode : public Arvelin::BaseGameMode<TestMain> {
 protected:
  void Awake() override {
    // The cast is valid only because every subclass passes itself as Self. Registration comes
    // before the base Awake and before the first frame, so the mode is current by the time the
    // entry point runs.
    SetMode<Self>(static_cast<Self*>(this));
    BaseGameMode::Awake();
  }
  // The base Start runs the entry point and is awaited, so the event marks the end of all
  // start-up. In the init scene that is frame 7, the frame in which the last manager finishes.
  Routine Start() override {
    co_await BaseGameMode::Start();
    Record(At(std::string(GetType().name) + " first frame done"));
  }
};
class InitMode : public TestGameMode<InitMode> {
  VORN_ENGINE_TYPE(InitMode, TestGameMode<InitMode>)
};
class StartMode : public TestGameMode<StartMode> {
  VORN_ENGINE_TYPE(StartMode, TestGameMode<StartMode>)
};

class MainTest : public FrameworkTest {
 protected:
  // The base fixture is set up first, then the counter and the scenes. The lambdas only describe
  // the scenes: they run when a scene is loaded, so every load makes new objects.
  void SetUp() override {
    FrameworkTest::SetUp();
    TestMain::initializeCount = 0;
    SceneManager::RegisterScene("GAME_00_Init", [](Scene) {
      GameObject::Create("InitMode")->AddComponent<InitMode>();
      GameObject::Create("OwnManager")->AddComponent<OwnStub>();
    });
    // This scene brings no OwnManager, so an OwnStub found after loading it must have been carried
    // over from the init scene.
    SceneManager::RegisterScene("GAME_01_Start", [](Scene) { GameObject::Create("StartMode")->AddComponent<StartMode>(); });
  }
};

// The frame numbers add up from the stubs' waits. The scene loads in frame 1 and its mode starts
// in frame 2; the table manager takes 3 frames (2 to 5), the scene's own manager 2 more (5 to 7),
// and the config and input managers none. Changing a stub's frame count moves every later number.
TEST_F(MainTest, StartUpCreatesManagersInOrderEachFinishingBeforeTheNext) {
  SceneManager::LoadScene("GAME_00_Init");
  Tick();  // frame 1: the scene loads at its end
  Tick(10);
  // Taking the events also empties the record, so a later call returns just what came after it.
  EXPECT_EQ(TakeEvents(), (Strings{
                              "OwnStub.Awake@1",  // with its scene
                              "Main.ApplyConfig",
                              "Main.Initialize after base@2",
                              "ConfigStub.Awake@2",
                              "ConfigStub.Initialize begin@2",
                              "ConfigStub.Initialize end@2",
                              "TableStub.Awake@2",
                              "TableStub.Initialize begin@2",
                              "TableStub.Initialize end@5",
                              "OwnStub.Initialize begin@5",
                              "OwnStub.Initialize end@7",
                              "InputStub.Awake@7",
                              "InputStub.Initialize begin@7",
                              "InputStub.Initialize end@7",
                              "managers done, isInitialize=false",
                              "InitMode first frame done@7",
                          }));
  // True by now, although the event recorded inside CreateManagers still said false: the flag
  // changes between the two.
  EXPECT_TRUE(TestMain::isInitialize());
  EXPECT_EQ(TestMain::initializeCount, 1);

  TestMain* main = engine::Object::FindObjectOfType<TestMain>();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->gameObject()->name(), "GAME_MAIN");
  EXPECT_TRUE(main->gameObject()->isPersistent());
  // Managers without a parent live on the main object; the scene's own
  // manager was moved under it.
  EXPECT_NE(main->GetComponent<ConfigStub>(), nullptr);
  EXPECT_NE(main->GetComponent<TableStub>(), nullptr);
  // One component only, so the repeated InitializeManager call for the config manager added no
  // duplicate.
  EXPECT_EQ(main->gameObject()->GetComponents<ConfigStub>().size(), 1u);
  OwnStub* own = engine::Object::FindObjectOfType<OwnStub>();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->transform()->parent(), main->transform());
}

// Eleven ticks cover the loading frame and the ten after it, as in the start-up test. The next
// scene then loads at the end of frame 12 and its mode starts in frame 13, which is the number in
// the expected event.
TEST_F(MainTest, EntryPointRunsOnceAcrossSceneLoads) {
  SceneManager::LoadScene("GAME_00_Init");
  Tick(11);
  ASSERT_TRUE(TestMain::isInitialize());
  TestMain* main = engine::Object::FindObjectOfType<TestMain>();
  TakeEvents();

  SceneManager::LoadScene("GAME_01_Start");
  Tick(3);
  // The start scene's mode ran the entry point, which ended at once.
  EXPECT_EQ(TakeEvents(), (Strings{"StartMode first frame done@13"}));
  EXPECT_EQ(TestMain::initializeCount, 1);
  EXPECT_EQ(engine::Object::FindObjectsOfType<TestMain>().size(), 1u);
  // Comparing the pointer as well as the count shows that the main object was kept, not destroyed
  // and made again.
  EXPECT_EQ(engine::Object::FindObjectOfType<TestMain>(), main);
  EXPECT_NE(engine::Object::FindObjectOfType<OwnStub>(), nullptr);  // survived under GAME_MAIN
  // The newly loaded mode took over as current when its Awake registered it, although the entry
  // point had no work left to do.
  EXPECT_EQ(Arvelin::BaseMode<TestMain>::current(), Arvelin::BaseMode<TestMain>::GetMode<StartMode>());
}

TEST_F(MainTest, TerminatingAManagerEndsItAndDestroysItsComponent) {
  SceneManager::LoadScene("GAME_00_Init");
  Tick(11);
  TakeEvents();
  TestMain* main = engine::Object::FindObjectOfType<TestMain>();
  TestMain::EndConfig(nullptr);  // no object given: the manager component alone
  Tick();
  EXPECT_EQ(TakeEvents(), (Strings{"ConfigStub.Terminate"}));
  EXPECT_EQ(main->GetComponent<ConfigStub>(), nullptr);
  // ConfigStub sits on the main object itself, so destroying the whole object instead of the
  // component would have taken TestMain with it.
  EXPECT_NE(engine::Object::FindObjectOfType<TestMain>(), nullptr);
}

// The scene places its own TestMain, so the entry point finds one and uses it. The adopted object
// gets the usual name but stays bound to its scene, unlike the object that start-up creates
// itself, which is persistent.
TEST_F(MainTest, MainObjectInTheSceneIsAdoptedAndRenamedButNotMadePersistent) {
  SceneManager::RegisterScene("Adopt", [](Scene) {
    GameObject::Create("PlacedMain")->AddComponent<TestMain>();
    GameObject::Create("InitMode")->AddComponent<InitMode>();
    GameObject::Create("OwnManager")->AddComponent<OwnStub>();
  });
  SceneManager::LoadScene("Adopt");
  Tick(11);
  ASSERT_TRUE(TestMain::isInitialize());
  auto mains = engine::Object::FindObjectsOfType<TestMain>();
  ASSERT_EQ(mains.size(), 1u);
  EXPECT_EQ(mains[0]->gameObject()->name(), "GAME_MAIN");
  EXPECT_FALSE(mains[0]->gameObject()->isPersistent());
}

TEST_F(MainTest, InitialisationAppliesScreenFrameAndSeedSettings) {
  // Set before the scene loads, because start-up reads the resolution once and keeps it as the
  // original size.
  engine::Screen::SetResolution(2400, 1080);
  SceneManager::LoadScene("GAME_00_Init");
  Tick(11);
  EXPECT_EQ(TestMain::originalScreenWidth, 2400);
  EXPECT_EQ(TestMain::originalScreenHeight, 1080);
  EXPECT_EQ(Arvelin::detail::Display().vSyncCount, 0);
  EXPECT_EQ(Arvelin::detail::Display().sleepTimeout, -1);
  EXPECT_EQ(engine::Engine::targetFrameRate(), 60);
  // The entry point switches the engine logger and the developer console off.
  EXPECT_FALSE(engine::Log::IsEnabled());
  EXPECT_FALSE(Debug::developerConsoleEnabled());
  EXPECT_FALSE(Debug::developerConsoleVisible());
}

// Local time fields -> seed: second + millisecond + month.
TEST_F(FrameworkTest, RandomSeedLiesBetween1And1070) {
  struct Case {
    int month, second, millisecond;
  };
  const Case cases[] = {{1, 0, 0}, {12, 59, 999}, {6, 30, 500}, {2, 0, 999}, {11, 59, 0}};
  // With no offset the local time fields equal those of the wall clock set below, so the sums do
  // not depend on the machine's time zone.
  engine::Time::SetLocalUtcOffset(std::chrono::seconds(0));
  for (const Case& c : cases) {
    using namespace std::chrono;
    // Year, day, hour and minute are fixed because they take no part in the seed; only the three
    // fields of the case do.
    const sys_days day = year{2026} / c.month / 14;
    const auto at = day + hours(9) + minutes(5) + seconds(c.second) + milliseconds(c.millisecond);
    // The lambda holds its own copy of the time point, since the clock may be read after this pass
    // of the loop has ended. The cast turns milliseconds into the system clock's own unit.
    engine::Time::SetWallClock([at] { return time_point_cast<system_clock::duration>(at); });
    const int seed = TestMain::RandomSeed();
    EXPECT_EQ(seed, c.month + c.second + c.millisecond);
    EXPECT_GE(seed, 1);
    EXPECT_LE(seed, 1070);
  }
}

// The clock is set to the top of the range, 59 + 999 + 12 = 1070, and must be set before the scene
// loads, since the seed is taken during start-up.
TEST_F(MainTest, InitialisationSeedsTheEngineRandomFromTheClock) {
  using namespace std::chrono;
  engine::Time::SetLocalUtcOffset(seconds(0));
  const auto at = sys_days{year{2026} / 12 / 27} + hours(9) + minutes(5) + seconds(59) + milliseconds(999);
  engine::Time::SetWallClock([at] { return time_point_cast<system_clock::duration>(at); });
  SceneManager::LoadScene("GAME_00_Init");
  Tick(11);
  // A generator seeded directly with 1070 gives the state to expect. The match holds only while
  // nothing draws from the engine's random source between seeding and this check, so a stub that
  // used it would break the test.
  const engine::RandomState expected = engine::RandomGenerator(1070).state();
  const engine::RandomState actual = engine::Random::state();
  EXPECT_EQ(actual.s0, expected.s0);
  EXPECT_EQ(actual.s1, expected.s1);
  EXPECT_EQ(actual.s2, expected.s2);
  EXPECT_EQ(actual.s3, expected.s3);
}

// The tool flavour.
class ToolMain : public Arvelin::Tool::BaseToolMain<ToolMain> {
  using Base = Arvelin::Tool::BaseToolMain<ToolMain>;
  VORN_ENGINE_TYPE(ToolMain, Base)

 public:
  // The event is recorded so that a call would show up; the tool test expects the record to stay
  // empty.
  void ApplyConfig() override { Record("ToolMain.ApplyConfig"); }
};
class ToolMode : public Arvelin::Tool::BaseToolMode<ToolMain> {
  using Base = Arvelin::Tool::BaseToolMode<ToolMain>;
  VORN_ENGINE_TYPE(ToolMode, Base)

 protected:
  void Awake() override { SetMode<ToolMode>(this); }
};

// Each setting first gets a value that game start-up would change, such as 30 frames per second
// where the game sets 60. Values that are still in place afterwards show that the tool flavour
// left them alone; only the engine logger is switched off.
TEST_F(FrameworkTest, ToolFlavourNamesTOOL_MAINAndAppliesNoSettings) {
  SceneManager::RegisterScene("Tool", [](Scene) { GameObject::Create("ToolMode")->AddComponent<ToolMode>(); });
  Debug::SetDeveloperConsoleVisible(true);
  Debug::SetDeveloperConsoleEnabled(true);
  engine::Log::SetEnabled(true);
  engine::Engine::SetTargetFrameRate(30);
  engine::Screen::SetResolution(2400, 1080);
  const engine::RandomState before = engine::Random::state();
  SceneManager::LoadScene("Tool");
  Tick(3);
  ASSERT_TRUE(ToolMain::isInitialize());
  ToolMain* main = engine::Object::FindObjectOfType<ToolMain>();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->gameObject()->name(), "TOOL_MAIN");
  EXPECT_FALSE(engine::Log::IsEnabled());
  EXPECT_TRUE(Debug::developerConsoleEnabled());
  EXPECT_TRUE(Debug::developerConsoleVisible());
  EXPECT_EQ(engine::Engine::targetFrameRate(), 30);
  // Still 0 although the screen was set to 2400 wide: the tool flavour does not record the
  // original size.
  EXPECT_EQ(ToolMain::origianlScreenWidth, 0);
  // This is only the stored value. It reads 60 while the engine's target stays at 30, so it was
  // not applied.
  EXPECT_EQ(ToolMain::curFrameRate, 60);
  EXPECT_EQ(ToolMain::screenSleepTimeout, -1);
  EXPECT_EQ(Arvelin::detail::Display().vSyncCount, 1);
  EXPECT_EQ(engine::Random::state().s0, before.s0);
  EXPECT_TRUE(TakeEvents().empty());  // ApplyConfig is not called
}

// Mode registry.
class ModeA : public Arvelin::BaseGameMode<TestMain> {
  VORN_ENGINE_TYPE(ModeA, Arvelin::BaseGameMode<TestMain>)
};
class ModeB : public Arvelin::BaseGameMode<TestMain> {
  VORN_ENGINE_TYPE(ModeB, Arvelin::BaseGameMode<TestMain>)
};
using Modes = Arvelin::BaseMode<TestMain>;

TEST_F(FrameworkTest, ModeRegistry) {
  EXPECT_EQ(Modes::current(), nullptr);
  EXPECT_EQ(Modes::GetMode<ModeA>(), nullptr);  // never registered
  EXPECT_FALSE(Modes::IsCurrentMode<ModeA>());

  // Components made on inactive objects: no first frame, no entry point.
  auto make = [](const char* name, auto tag) {
    // The object is made inactive before the component is added, because adding it to an active
    // object would wake it. The tag carries the class as a value, since a generic lambda takes no
    // template argument at an ordinary call.
    GameObject* go = GameObject::Create(name);
    go->SetActive(false);
    return go->AddComponent<typename decltype(tag)::type>();
  };
  ModeA* a1 = make("a1", std::type_identity<ModeA>{});
  ModeA* a2 = make("a2", std::type_identity<ModeA>{});
  ModeB* b = make("b", std::type_identity<ModeB>{});

  Modes::SetMode<ModeA>(a1);
  EXPECT_EQ(Modes::current(), a1);
  EXPECT_TRUE(Modes::IsCurrentMode<ModeA>());
  Modes::SetMode<ModeB>(b);
  EXPECT_FALSE(Modes::IsCurrentMode<ModeA>());  // registered, no longer current
  EXPECT_TRUE(Modes::IsCurrentMode<ModeB>());
  // The registry keeps one entry per class next to the current mode, so making ModeB current did
  // not remove a1.
  EXPECT_EQ(Modes::GetMode<ModeA>(), a1);
  Modes::SetMode<ModeA>(a2);  // a second object of the class replaces the first
  EXPECT_EQ(Modes::GetMode<ModeA>(), a2);
  EXPECT_TRUE(Modes::IsCurrentMode<ModeA>());

  // A destroyed mode counts as none, in the registry and as current.
  engine::Object::DestroyImmediate(a2->gameObject());
  // The first object, a1, is still alive but was replaced by a2, so it does not come back when a2
  // is destroyed.
  EXPECT_EQ(Modes::GetMode<ModeA>(), nullptr);
  // The registry does not fall back to another mode either: b is alive and registered, yet nothing
  // is current until SetMode is called again.
  EXPECT_EQ(Modes::current(), nullptr);
  EXPECT_FALSE(Modes::IsCurrentMode<ModeA>());
  EXPECT_EQ(Modes::GetMode<ModeB>(), b);
}

TEST_F(FrameworkTest, PatchStepsWaitOneFrame) {
  GameObject* go = GameObject::Create("mode");
  go->SetActive(false);
  ModeA* mode = go->AddComponent<ModeA>();
  go->SetActive(true);
  Tick();  // the mode's first frame (entry point) runs here; not watched
  TakeEvents();
  // ConfigStub serves here only as an active component that can run a routine; its manager role
  // plays no part.
  auto* runner = GameObject::Create("runner")->AddComponent<ConfigStub>();
  // The routine runs at once up to its first wait, so the handle is still running before the next
  // tick and finished after it. A step with no wait, or with two, would fail one of the two
  // checks.
  auto handle = runner->StartRoutine(mode->PatchCheck());
  EXPECT_TRUE(handle.IsRunning());
  Tick();
  EXPECT_FALSE(handle.IsRunning());
}

}  // namespace
}  // namespace frameworktest
