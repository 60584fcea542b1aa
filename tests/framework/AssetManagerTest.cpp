// Counted and uncounted loads, releases, failures and unlisted keys of the
// asset manager base; scene loads through it.
#include "FrameworkTestSupport.h"
#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/TextAsset.h"
#include "framework/BaseAssetManager.h"

namespace frameworktest {
namespace {

using Arvelin::BaseAssetManager;
using Arvelin::SceneInstance;
using engine::AssetCatalogue;
using engine::GameObject;

// Adds nothing to the base. It gives the tests a concrete type to attach to an object, while the
// loads themselves go through the static methods of BaseAssetManager.
class TestAssetManager : public BaseAssetManager {
  VORN_ENGINE_TYPE(TestAssetManager, BaseAssetManager)
};
// Owns the coroutines. The loads are coroutines that do nothing until a behaviour starts them, so
// each test passes them to StartRoutine on this component.
class Runner : public engine::Behaviour {
  VORN_ENGINE_TYPE(Runner, engine::Behaviour)
};
// Sits on the root of the "Prefabs/Icon" template and of one scene object, so that loads asking
// for a component type have something to find.
class Marker : public engine::Behaviour {
  VORN_ENGINE_TYPE(Marker, engine::Behaviour)
};

// Leaves each test with an initialised manager, three listed keys and a runner. Tests that need
// the state before initialisation use FrameworkTest directly instead.
class AssetManagerTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // The templates go in before Initialize runs. A key registered later is not listed until
    // UpdateAddressableResourceLocators is called, as KeyFoundBySuffix shows, and an unlisted key
    // is answered with none instead of being loaded.
    AssetCatalogue::RegisterTemplate("Prefabs/Icon", [](GameObject& root) { root.AddComponent<Marker>(); });
    AssetCatalogue::RegisterTemplate("UI/UIPopup_Common", [](GameObject&) {});
    AssetCatalogue::RegisterTemplate("UI/UIPopup_Common_Cost", [](GameObject&) {});
    runner = GameObject::Create("runner")->AddComponent<Runner>();
    manager = GameObject::Create("assets")->AddComponent<TestAssetManager>();
    runner->StartRoutine(manager->Initialize());
  }
  // Starts a counted load of "Prefabs/Icon" recording its callback as `name`.
  void Request(const std::string& name, const std::string& key = "Prefabs/Icon") {
    // The callback captures the name by value because it may run in a later Tick, long after this
    // function and its arguments are gone. Its event reads "first got Prefabs/Icon" for an asset
    // and "counted got none Missing/Key" for a null one.
    runner->StartRoutine(BaseAssetManager::LoadAsset<GameObject>(
        key, std::function<void(GameObject*, const std::string&)>([name](GameObject* asset, const std::string& k) {
          Record(name + (asset ? " got " : " got none ") + k);
        })));
  }
  Runner* runner = nullptr;
  TestAssetManager* manager = nullptr;
};

TEST_F(AssetManagerTest, TwoRequestsInOneFrameStartOneLoad) {
  Request("first");
  Request("second");
  // The count rises when the request is made, not when the load ends, so it is already 2 while the
  // catalogue still reports no use.
  EXPECT_EQ(BaseAssetManager::HandleCount("Prefabs/Icon"), 2);
  EXPECT_EQ(AssetCatalogue::UseCount("Prefabs/Icon"), 0);  // still loading
  EXPECT_TRUE(TakeEvents().empty());
  Tick();
  // Waiting callbacks run in the order of their requests.
  EXPECT_EQ(TakeEvents(), (Strings{"first got Prefabs/Icon", "second got Prefabs/Icon"}));
  EXPECT_EQ(AssetCatalogue::UseCount("Prefabs/Icon"), 1);  // one load for both
  // A later request is answered from the entry.
  Request("third");
  // No Tick comes between the request and this check: with the asset already held, the callback
  // runs inside StartRoutine. The count still rises, so this request needs its own release.
  EXPECT_EQ(TakeEvents(), (Strings{"third got Prefabs/Icon"}));
  EXPECT_EQ(BaseAssetManager::HandleCount("Prefabs/Icon"), 3);
  Tick(2);
  EXPECT_TRUE(TakeEvents().empty());  // each callback ran once
}

// Runs each case against the same manager and key, so every case has to end with no uses left.
// Otherwise the next one would start with a count higher than its own number of loads.
TEST_F(AssetManagerTest, ReleaseSequences) {
  struct Step {
    // Passed on to ReleaseAsset. False takes one use away; true drops the whole entry. In the last
    // case three loads go 3, 2 after the normal release, then 0 after the immediate one.
    bool immediate;
    int countAfter;   // uses left in the entry
    bool loadedAfter; // the asset still held
  };
  struct Case {
    const char* name;
    int loads;
    std::vector<Step> releases;
  };
  const Case cases[] = {
      {"loaded twice: kept after the first release, given back after the second, a third does nothing",
       2,
       {{false, 1, true}, {false, 0, false}, {false, 0, false}}},
      {"immediate release gives back whatever uses are left", 3, {{true, 0, false}, {false, 0, false}}},
      {"once, then a normal release", 1, {{false, 0, false}}},
      {"normal then immediate", 3, {{false, 2, true}, {true, 0, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < c.loads; ++i) Request("r" + std::to_string(i));
    // One Tick finishes the shared load. The callbacks' events are then thrown away, as only the
    // counts matter here.
    Tick();
    TakeEvents();
    ASSERT_EQ(BaseAssetManager::HandleCount("Prefabs/Icon"), c.loads);
    for (const Step& s : c.releases) {
      BaseAssetManager::ReleaseAsset("Prefabs/Icon", s.immediate);
      EXPECT_EQ(BaseAssetManager::HandleCount("Prefabs/Icon"), s.countAfter);
      // The catalogue holds one use however many requests share the entry, so this compares held
      // or not held and not the number of uses.
      EXPECT_EQ(AssetCatalogue::UseCount("Prefabs/Icon") > 0, s.loadedAfter);
    }
  }
  // After removal a new request starts a new load.
  Request("again");
  // Unlike the third request in the test above, this one finds no entry and has to wait for a
  // Tick.
  EXPECT_TRUE(TakeEvents().empty());
  Tick();
  EXPECT_EQ(TakeEvents(), (Strings{"again got Prefabs/Icon"}));
}

// A failed load drops the entry together with both waiting requests. Callers get no callback at
// all, not even one with null, which differs from the answer for an unlisted key.
TEST_F(AssetManagerTest, FailedLoadIsGivenBackAndCallsNobody) {
  AssetCatalogue::InjectFailure("Prefabs/Icon");
  Request("first");
  Request("second");
  Tick(2);
  EXPECT_TRUE(TakeEvents().empty());
  EXPECT_EQ(BaseAssetManager::HandleCount("Prefabs/Icon"), 0);
  // The next request tries again.
  AssetCatalogue::ClearFailures();
  // Nothing of the failure is remembered under the key: the same request succeeds once the
  // injected failure is cleared.
  Request("retry");
  Tick();
  EXPECT_EQ(TakeEvents(), (Strings{"retry got Prefabs/Icon"}));
}

TEST_F(AssetManagerTest, ReleaseWhileLoadingCallsNobodyAndTheNextRequestLoadsAgain) {
  Request("first");
  Request("second");
  // The immediate form removes both uses at once, although the load they wait for has not
  // finished.
  BaseAssetManager::ReleaseAsset("Prefabs/Icon", true);
  EXPECT_EQ(BaseAssetManager::HandleCount("Prefabs/Icon"), 0);
  Request("third");  // a new load under the same key
  Tick(2);
  // The first two callbacks must stay silent even though a load under their key does complete. An
  // entry found again by key alone would wrongly answer them with the third request's asset.
  EXPECT_EQ(TakeEvents(), (Strings{"third got Prefabs/Icon"}));
  EXPECT_EQ(BaseAssetManager::HandleCount("Prefabs/Icon"), 1);
}

// All three ways of asking answer null without a Tick, so a caller must be ready for its callback
// to run before StartRoutine returns.
TEST_F(AssetManagerTest, UnlistedKeysCallBackAtOnceWithNone) {
  Request("counted", "Missing/Key");
  runner->StartRoutine(BaseAssetManager::LoadAssetAsync<GameObject>(
      "Missing/Key", [](GameObject* g) { Record(g ? "uncounted got" : "uncounted none"); }));
  runner->StartRoutine(BaseAssetManager::InstantiateAssetAsync<GameObject>(
      "Missing/Key", [](GameObject* g) { Record(g ? "copy got" : "copy none"); }));
  EXPECT_EQ(TakeEvents(), (Strings{"counted got none Missing/Key", "uncounted none", "copy none"}));
  // The counted request leaves no entry behind, so a caller that got none has nothing to release.
  EXPECT_EQ(BaseAssetManager::HandleCount("Missing/Key"), 0);
}

// Built on the plain fixture so that no manager exists when the copy is requested.
TEST_F(FrameworkTest, InstantiationWaitsForInitialisation) {
  AssetCatalogue::RegisterTemplate("Prefabs/Icon", [](GameObject&) {});
  Runner* runner = GameObject::Create("runner")->AddComponent<Runner>();
  // An unlisted key is answered at once when a manager is ready, so any delay seen here comes from
  // the wait for initialisation and not from loading.
  runner->StartRoutine(BaseAssetManager::InstantiateAssetAsync<GameObject>(
      "Missing/Key", [](GameObject* g) { Record(At(g ? "copy got" : "copy none")); }));
  Tick(2);
  EXPECT_TRUE(TakeEvents().empty());
  auto* manager = GameObject::Create("assets")->AddComponent<TestAssetManager>();
  runner->StartRoutine(manager->Initialize());
  Tick();
  // The 3 matches the ticks run so far: two spent waiting without a manager, and one after
  // Initialize was started.
  EXPECT_EQ(TakeEvents(), (Strings{"copy none@3"}));
}

TEST_F(AssetManagerTest, UncountedLoadAndUndergroundCopy) {
  // The key names an object template, but the type asked for is a component, so the callback
  // receives the Marker found on it.
  runner->StartRoutine(BaseAssetManager::LoadAssetAsync<Marker>(
      "Prefabs/Icon", [](Marker* m) { Record(m ? "marker" : "no marker"); }));
  runner->StartRoutine(BaseAssetManager::InstantiateAssetAsync<GameObject>(
      "Prefabs/Icon",
      [](GameObject* g) {
        // A fatal assertion leaves only this lambda, not the test. "copy" would then go
        // unrecorded, and the event check after the Tick would fail as well.
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->transform()->position(), engine::AssetCatalogue::UndergroundPosition());
        Record("copy");
      },
      nullptr, false, true));
  Tick();
  EXPECT_EQ(TakeEvents(), (Strings{"marker", "copy"}));
  EXPECT_EQ(BaseAssetManager::HandleCount("Prefabs/Icon"), 0);  // not counted
}

TEST_F(AssetManagerTest, KeyFoundBySuffix) {
  // The match is on the end of the key, not on any part of it: "UIPopup_Common" also occurs inside
  // "UI/UIPopup_Common_Cost" but does not end it. A name that matches nothing comes back
  // unchanged, so the result alone does not prove that a key exists.
  EXPECT_EQ(BaseAssetManager::FindAddressableResourceLocatorKeyInResources("UIPopup_Common"), "UI/UIPopup_Common");
  EXPECT_EQ(BaseAssetManager::FindAddressableResourceLocatorKeyInResources("Common_Cost"), "UI/UIPopup_Common_Cost");
  EXPECT_EQ(BaseAssetManager::FindAddressableResourceLocatorKeyInResources("Nowhere"), "Nowhere");
  EXPECT_TRUE(BaseAssetManager::ContainsAssetKey("Prefabs/Icon"));
  // Keys are compared with case.
  EXPECT_FALSE(BaseAssetManager::ContainsAssetKey("Prefabs/icon"));
  EXPECT_FALSE(BaseAssetManager::ContainsAssetKey(""));
  // Keys registered after the snapshot count only after a refresh.
  AssetCatalogue::RegisterTemplate("Late", [](GameObject&) {});
  EXPECT_FALSE(BaseAssetManager::ContainsAssetKey("Late"));
  BaseAssetManager::UpdateAddressableResourceLocators();
  EXPECT_TRUE(BaseAssetManager::ContainsAssetKey("Late"));
  // An answer remembered before a refresh is asked again after it.
  EXPECT_EQ(BaseAssetManager::FindAddressableResourceLocatorKeyInResources("Popup_New"), "Popup_New");
  AssetCatalogue::RegisterTemplate("UI/UIPopup_New", [](GameObject&) {});
  BaseAssetManager::UpdateAddressableResourceLocators();
  // "Popup_New" was first answered with itself. The refresh has to drop such remembered answers
  // too, or the new key would never be found by its suffix.
  EXPECT_EQ(BaseAssetManager::FindAddressableResourceLocatorKeyInResources("Popup_New"), "UI/UIPopup_New");
}

TEST_F(AssetManagerTest, SceneLoads) {
  // The object without a Marker is created first, so the typed load below has to look beyond the
  // first root to find its component.
  engine::SceneManager::RegisterScene("World_A", [](engine::Scene) {
    GameObject::Create("plain");
    GameObject* root = GameObject::Create("root");
    root->AddComponent<Marker>();
  });
  // An empty name ends the routine without any callback, while an unknown name calls back at once
  // with an invalid instance. Only the second leaves an event.
  runner->StartRoutine(BaseAssetManager::LoadSceneAsync("", engine::LoadSceneMode::Additive, false, false,
                                                         [](SceneInstance) { Record("empty name called"); }));
  runner->StartRoutine(BaseAssetManager::LoadSceneAsync("Nowhere", engine::LoadSceneMode::Additive, false, false,
                                                         [](SceneInstance s) { Record(s.IsValid() ? "valid" : "invalid"); }));
  EXPECT_EQ(TakeEvents(), (Strings{"invalid"}));
  Marker* found = nullptr;
  // The typed form hands over a component found in the loaded scene along with the scene instance.
  // The callback writes to a local by reference, which works because the ticks that run it happen
  // within this test.
  runner->StartRoutine(BaseAssetManager::LoadSceneAsync<Marker>(
      "World_A", engine::LoadSceneMode::Additive, true, true, [&](Marker* m, SceneInstance s) {
        found = m;
        Record(At(s.Scene.name()));
      }));
  Tick(3);
  // The load completes on the second of the three ticks, and the callback runs once.
  EXPECT_EQ(TakeEvents(), (Strings{"World_A@2"}));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->gameObject()->name(), "root");
  // The manager remembers the loaded scene in a static instance. UnloadSceneAsync takes no
  // argument and clears that instance, so it is invalid afterwards.
  EXPECT_EQ(BaseAssetManager::sceneInstance().Scene, found->gameObject()->scene());
  EXPECT_EQ(engine::SceneManager::GetActiveScene(), found->gameObject()->scene());
  runner->StartRoutine(BaseAssetManager::UnloadSceneAsync());
  Tick(2);
  EXPECT_FALSE(BaseAssetManager::sceneInstance().IsValid());
}

TEST_F(AssetManagerTest, ResourcesLoadAtOnceAndUnloadFromMemory) {
  AssetCatalogue::RegisterText("Texts/Hello", "hello");
  // Resource loads return their result directly, with no coroutine, callback or Tick.
  engine::TextAsset* text = BaseAssetManager::LoadResource<engine::TextAsset>("Texts/Hello");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "hello");
  EXPECT_EQ(BaseAssetManager::LoadResource<engine::TextAsset>("Texts/Hello"), text);  // shared per path
  EXPECT_EQ(BaseAssetManager::LoadResource<engine::TextAsset>("Nowhere/Path"), nullptr);
  // A path that exists but holds another kind of asset gives null, just like a path that does not
  // exist.
  EXPECT_EQ(BaseAssetManager::LoadResource<GameObject>("Texts/Hello"), nullptr);  // another kind

  Marker* marker = BaseAssetManager::LoadResource<Marker>("Prefabs/Icon");
  ASSERT_NE(marker, nullptr);
  GameObject* icon = BaseAssetManager::LoadResource<GameObject>("Prefabs/Icon");
  EXPECT_EQ(marker->gameObject(), icon);
  // A Ref can be asked whether its object still lives. The raw pointer must not be used once the
  // object is destroyed.
  engine::Ref<GameObject> iconRef(icon);

  // Unloading frees it whatever its uses; the next load makes it anew.
  BaseAssetManager::ReleaseResource(marker);
  // Passing the component frees the whole object it sits on, in one call, although the path was
  // loaded twice.
  EXPECT_FALSE(iconRef.IsAlive());
  EXPECT_EQ(AssetCatalogue::UseCount("Prefabs/Icon"), 0);
  GameObject* again = BaseAssetManager::LoadResource<GameObject>("Prefabs/Icon");
  ASSERT_NE(again, nullptr);
  // Compares Refs and not raw pointers, since a new object may be given the address of the freed
  // one.
  EXPECT_NE(engine::Ref<GameObject>(again), iconRef);
  BaseAssetManager::ReleaseResource(text);
  EXPECT_EQ(AssetCatalogue::UseCount("Texts/Hello"), 0);
  BaseAssetManager::ReleaseResource(nullptr);
  EXPECT_TRUE(TakeEvents().empty());
}

}  // namespace
}  // namespace frameworktest

namespace frameworktest {
namespace {

TEST_F(AssetManagerTest, ResourcesByPath) {
  GameObject* parent = GameObject::Create("parent");
  // The parent transform is passed after the callback, and the copy is already attached to it when
  // the callback runs.
  runner->StartRoutine(BaseAssetManager::CreateResourceAsync<Marker>(
      "Prefabs/Icon",
      [parent](Marker* m) {
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->transform()->parent(), parent->transform());
        Record("copy");
      },
      parent->transform()));
  runner->StartRoutine(BaseAssetManager::InstantiateResourceAsync<GameObject>(
      "Nowhere/Path", [](GameObject* g) { Record(g ? "copy of nothing" : "none"); }));
  Tick(2);
  // The missing path was requested second but is answered first, so the order of callbacks need
  // not follow the order of requests.
  EXPECT_EQ(TakeEvents(), (Strings{"none", "copy"}));
}

}  // namespace
}  // namespace frameworktest
