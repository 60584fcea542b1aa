/*
 * Checks how scene loads, unloads and asset requests play out over frames. A test registers
 * builders, texts or files under a name, asks for them and moves time with Tick; requests for
 * known names finish in a later frame, while unknown ones are answered at once. Components such as
 * ModeProbe, Marker and Probe turn their hooks into recorded lines, and TakeEvents returns those
 * and empties the record, so hook order is compared exactly. Use counts, weak pointers and Ref
 * show when an asset, an instance or a pending operation is really gone.
 */
#include <filesystem>
#include <fstream>

#include "EngineTestSupport.h"
#include "engine/AssetCatalogue.h"
#include "engine/Ref.h"
#include "engine/SceneManager.h"
#include "engine/TextAsset.h"
#include "engine/Time.h"

namespace enginetest {
namespace {

using engine::AssetCatalogue;
using engine::AssetHandle;
using engine::AsyncOperationStatus;
using engine::GameObject;
using engine::LoadSceneMode;
using engine::Ref;
using engine::Routine;
using engine::Scene;
using engine::SceneManager;
using engine::Time;
using engine::Vector3;

std::string AtFrame(const std::string& what) { return what + "@" + std::to_string(Time::frameCount()); }

// A scene root whose first frame is a routine.
class ModeProbe : public engine::Behaviour {
 protected:
  void Awake() override { Record(AtFrame(name() + ".Awake")); }
  Routine Start() override {
    Record(AtFrame(name() + ".Start"));
    co_await engine::NextFrame{};
    Record(AtFrame(name() + ".Start resumed"));
  }
  void OnDestroy() override { Record(AtFrame(name() + ".OnDestroy")); }
};

void Build(const char* root, const char* child) {
  GameObject* go = GameObject::Create(root);
  GameObject* c = GameObject::Create(child);
  c->transform()->SetParent(go->transform());
  // The child's hooks must still come after the root's: hierarchy order.
  c->AddComponent<ModeProbe>();
  go->AddComponent<ModeProbe>();
}

TEST_F(EngineTest, SceneLoadScenarioSingleThenAdditiveThenUnload) {
  SceneManager::RegisterScene("Field", [](Scene) { Build("FieldMode", "FieldChild"); });
  SceneManager::RegisterScene("Loading", [](Scene) { Build("LoadMode", "LoadChild"); });
  std::vector<std::string> notices;
  SceneManager::AddSceneLoaded([&](Scene s, LoadSceneMode m) {
    notices.push_back("loaded " + s.name() + (m == LoadSceneMode::Single ? " single" : " additive"));
  });
  SceneManager::AddSceneUnloaded([&](Scene s) { notices.push_back("unloaded " + s.name()); });
  Tick();  // frame 1

  // Asked for in frame 1, the scene is built and its Awake hooks run at the end of frame 2. Start
  // follows in frame 3, and the routine it returns resumes in frame 4.
  auto single = SceneManager::LoadSceneAsync("Field");
  ASSERT_TRUE(single);
  EXPECT_FALSE(single->isDone());
  Tick();  // frame 2: loads at its end
  EXPECT_TRUE(single->isDone());
  Scene field = single->scene();
  EXPECT_TRUE(field.IsValid());
  EXPECT_EQ(SceneManager::GetActiveScene(), field);
  EXPECT_EQ(TakeEvents(), (Strings{"FieldMode.Awake@2", "FieldChild.Awake@2"}));
  Tick(2);  // frames 3, 4
  // First frames follow the order of the enable hooks (hierarchy order).
  EXPECT_EQ(TakeEvents(), (Strings{"FieldMode.Start@3", "FieldChild.Start@3", "FieldMode.Start resumed@4",
                                   "FieldChild.Start resumed@4"}));

  auto additive = SceneManager::LoadSceneAsync("Loading", LoadSceneMode::Additive);
  Tick();  // frame 5
  ASSERT_TRUE(additive->isDone());
  Scene loading = additive->scene();
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene(), field);  // additive loads leave the active scene
  EXPECT_EQ(TakeEvents(), (Strings{"LoadMode.Awake@5", "LoadChild.Awake@5"}));
  Tick();  // frame 6
  EXPECT_EQ(TakeEvents(), (Strings{"LoadMode.Start@6", "LoadChild.Start@6"}));

  auto unload = SceneManager::UnloadSceneAsync(loading);
  ASSERT_TRUE(unload);
  Tick();  // frame 7: routines resume, then the unload at the end of the frame
  EXPECT_TRUE(unload->isDone());
  EXPECT_FALSE(loading.IsValid());
  EXPECT_TRUE(field.IsValid());
  EXPECT_EQ(TakeEvents(), (Strings{"LoadMode.Start resumed@7", "LoadChild.Start resumed@7", "LoadMode.OnDestroy@7",
                                   "LoadChild.OnDestroy@7"}));
  // The single load unloads the scene that was there before, Untitled, ahead of announcing the new
  // one; the additive load unloads nothing.
  EXPECT_EQ(notices, (Strings{"unloaded Untitled", "loaded Field single", "loaded Loading additive", "unloaded Loading"}));
  // The last scene cannot be unloaded.
  engine::LogCapture capture;
  // The refusal is a null operation and not a failed one, so a caller has to test the pointer
  // before using it.
  EXPECT_EQ(SceneManager::UnloadSceneAsync(field), nullptr);
}

TEST_F(EngineTest, SceneRootsInOrderAndHandlesLoseValidity) {
  SceneManager::RegisterScene("S", [](Scene) {
    GameObject::Create("first");
    GameObject::Create("second")->SetActive(false);
    GameObject::Create("third");
  });
  // An unregistered name gives a null operation, and the load asked for next still goes through.
  EXPECT_EQ(SceneManager::LoadSceneAsync("Missing"), nullptr);
  SceneManager::LoadScene("S");
  Tick();
  Scene s = SceneManager::GetActiveScene();
  Strings names;
  for (GameObject* go : s.GetRootGameObjects()) names.push_back(go->name());
  // The inactive root is listed too, and the order is that of creation.
  EXPECT_EQ(names, (Strings{"first", "second", "third"}));
  EXPECT_EQ(SceneManager::GetSceneByName("S"), s);
  SceneManager::LoadScene("S");  // again: a new instance
  Tick();
  // Loading the same name again replaces the instance. The old handle does not pass over to the
  // new one: it turns invalid and compares unequal, so a Scene kept across such a load has to be
  // fetched again.
  EXPECT_FALSE(s.IsValid());
  EXPECT_NE(SceneManager::GetActiveScene(), s);
  EXPECT_TRUE(SceneManager::GetActiveScene().IsValid());
}

// The latency counts ticks after the request: with 3, two leave the operation open and the third
// completes it.
TEST_F(EngineTest, SceneLoadLatencyIsConfigurable) {
  SceneManager::RegisterScene("S", [](Scene) {});
  SceneManager::SetLoadLatencyFrames(3);
  auto op = SceneManager::LoadSceneAsync("S");
  Tick(2);
  EXPECT_FALSE(op->isDone());
  Tick();
  EXPECT_TRUE(op->isDone());
}

// ---- assets ------------------------------------------------------------------

class Marker : public engine::Behaviour {
  VORN_ENGINE_TYPE(Marker, engine::Behaviour)

 public:
  int value = 0;

 protected:
  // The parent is read inside the hook, so the record tells whether it was already set when Awake
  // ran; a root reports "none".
  void Awake() override { Record(AtFrame(gameObject()->name() + ".Awake parent=" +
                                    (transform()->parent() ? transform()->parent()->name() : std::string("none")))); }
};

// The offsets tell the parenting modes apart: the root sits at (1, 2, 3) and MODEL one unit above
// it. The value 42 shows that component fields are carried over to instances.
void RegisterPawn() {
  AssetCatalogue::RegisterTemplate("Pawns/PAWN_Base.prefab", [](GameObject& root) {
    root.AddComponent<Marker>()->value = 42;
    GameObject* model = GameObject::Create("MODEL");
    model->transform()->SetParent(root.transform(), false);
    model->transform()->SetLocalPosition({0, 1, 0});
    root.transform()->SetLocalPosition({1, 2, 3});
  });
}

// The handle comes back already failed, so OnCompleted calls the function on the spot and calls is
// 1 without a Tick. Code that registers a callback must be ready for it to run before OnCompleted
// returns.
TEST_F(EngineTest, UnknownKeyCallsBackAtOnceWithNone) {
  int calls = 0;
  AssetHandle h = AssetCatalogue::LoadAssetAsync("NoSuchKey");
  h.OnCompleted([&](const AssetHandle& done) {
    ++calls;
    EXPECT_EQ(done.Result(), nullptr);
    EXPECT_EQ(done.Status(), AsyncOperationStatus::Failed);
  });
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(AssetCatalogue::ContainsKey("NoSuchKey"));
  AssetHandle inst = AssetCatalogue::InstantiateAsync("NoSuchKey");
  EXPECT_TRUE(inst.IsDone());
  EXPECT_EQ(inst.Result(), nullptr);
}

TEST_F(EngineTest, AKnownKeyCompletesOnTheConfiguredFrame) {
  AssetCatalogue::RegisterText("Tables/ClientStringTable", "{\"a\":1}");
  // The first pass asks in frame 0 and completes in frame 1. Its four ticks end in frame 4, where
  // the second pass asks, to complete in frame 7. A latency above 4 would need more ticks in the
  // body.
  for (int latency : {1, 3}) {
    AssetCatalogue::SetCompletionLatencyFrames(latency);
    const int requested = Time::frameCount();
    AssetHandle h = AssetCatalogue::LoadAssetAsync("Tables/ClientStringTable");
    int completedAt = -1;
    h.OnCompleted([&](const AssetHandle&) { completedAt = Time::frameCount(); });
    EXPECT_FALSE(h.IsDone());
    Tick(4);
    EXPECT_EQ(completedAt, requested + latency) << latency;
    ASSERT_NE(h.ResultAs<engine::TextAsset>(), nullptr);
    EXPECT_EQ(h.ResultAs<engine::TextAsset>()->text(), "{\"a\":1}");
    AssetCatalogue::Release(h);
  }
}

TEST_F(EngineTest, ALoadStillPendingAtResetIsFreedWithItsCallbacks) {
  AssetCatalogue::RegisterText("k", "v");
  auto witness = std::make_shared<int>(0);
  std::weak_ptr<engine::AssetOperation> op;
  {
    // The block ends the handle's life before the reset; a handle still in scope would keep the
    // operation alive, and op could not expire.
    AssetHandle h = AssetCatalogue::LoadAssetAsync("k");
    h.OnCompleted([witness](const AssetHandle&) { ++*witness; });
    op = h.operation();
  }
  std::weak_ptr<int> held = witness;
  // From here the callback's capture is the one remaining owner of the int, so held expires just
  // when the callback itself is destroyed.
  witness.reset();
  engine::Engine::Reset();
  EXPECT_TRUE(op.expired());
  EXPECT_TRUE(held.expired());
}

TEST_F(EngineTest, LoadsShareTheAssetAndReleaseGivesUsesBack) {
  AssetCatalogue::RegisterText("k", "v");
  AssetHandle a = AssetCatalogue::LoadAssetAsync("k");
  AssetHandle b = AssetCatalogue::LoadAssetAsync("k");
  Tick();
  ASSERT_EQ(a.Result(), b.Result());
  // Two loads of one key share one object and count two uses. Release works per handle: the second
  // release of a changes nothing, the count stays 1, and the asset lives until b gives up the last
  // use. After that b's result reads null.
  EXPECT_EQ(AssetCatalogue::UseCount("k"), 2);
  Ref<engine::Object> asset = a.Result();
  AssetCatalogue::Release(a);
  EXPECT_TRUE(asset);
  AssetCatalogue::Release(a);  // twice: nothing more
  EXPECT_EQ(AssetCatalogue::UseCount("k"), 1);
  AssetCatalogue::Release(b);
  EXPECT_FALSE(asset);
  EXPECT_EQ(b.Result(), nullptr);
  EXPECT_EQ(AssetCatalogue::UseCount("k"), 0);
}

// Unlike an unknown key, an injected failure keeps the normal timing: the handle is pending until
// the next frame and then carries the given message.
TEST_F(EngineTest, InjectedFailureEndsFailedOnItsFrame) {
  AssetCatalogue::RegisterText("k", "v");
  AssetCatalogue::InjectFailure("k", "disk on fire");
  AssetHandle h = AssetCatalogue::LoadAssetAsync("k");
  EXPECT_FALSE(h.IsDone());
  Tick();
  EXPECT_EQ(h.Status(), AsyncOperationStatus::Failed);
  EXPECT_EQ(h.operation()->error(), "disk on fire");
  AssetCatalogue::ClearFailures();
  AssetHandle again = AssetCatalogue::LoadAssetAsync("k");
  Tick();
  EXPECT_EQ(again.Status(), AsyncOperationStatus::Succeeded);
}

TEST_F(EngineTest, InstantiateUnderAParentRunsHooksWithTheParentSet) {
  RegisterPawn();
  GameObject* root = GameObject::Create("TM_MonsterRoot");
  root->transform()->SetPosition({10, 0, 0});
  // The flag says whether the template's position is kept in world space. With the root at (10, 0,
  // 0), false makes it a local offset and gives (11, 2, 3), while true leaves (1, 2, 3). The
  // overload with a position sets it in world space, so the parent's offset is not added.
  AssetHandle local = AssetCatalogue::InstantiateAsync("Pawns/PAWN_Base.prefab", root->transform(), false);
  AssetHandle world = AssetCatalogue::InstantiateAsync("Pawns/PAWN_Base.prefab", root->transform(), true);
  AssetHandle under = AssetCatalogue::InstantiateAsync("Pawns/PAWN_Base.prefab", AssetCatalogue::UndergroundPosition(),
                                                        engine::Quaternion::identity(), root->transform());
  EXPECT_TRUE(TakeEvents().empty());
  Tick();
  EXPECT_EQ(TakeEvents(), (Strings{"PAWN_Base(Clone).Awake parent=TM_MonsterRoot@1",
                                   "PAWN_Base(Clone).Awake parent=TM_MonsterRoot@1",
                                   "PAWN_Base(Clone).Awake parent=TM_MonsterRoot@1"}));
  GameObject* a = local.ResultAs<GameObject>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name(), "PAWN_Base(Clone)");
  EXPECT_EQ(a->transform()->parent(), root->transform());
  EXPECT_EQ(a->transform()->position(), Vector3(11, 2, 3));
  EXPECT_EQ(world.ResultAs<GameObject>()->transform()->position(), Vector3(1, 2, 3));
  EXPECT_EQ(under.ResultAs<GameObject>()->transform()->position(), Vector3(-1000, -1000, -1000));
  EXPECT_EQ(local.ResultAs<Marker>()->value, 42);
  ASSERT_NE(a->transform()->Find("MODEL"), nullptr);
  // MODEL's position adds up over root, instance and its own offset: x is 10 + 1 + 0, y is 0 + 2 +
  // 1, z is 0 + 0 + 3.
  EXPECT_EQ(a->transform()->Find("MODEL")->position(), Vector3(11, 3, 3));
  EXPECT_EQ(root->transform()->childCount(), 3);

  // Release: instances go at the end of the frame; other objects are refused.
  Ref<GameObject> ra = a;
  EXPECT_TRUE(AssetCatalogue::ReleaseInstance(a));
  // This object was made with Create and not by the catalogue, so it is turned down.
  EXPECT_FALSE(AssetCatalogue::ReleaseInstance(root));
  EXPECT_TRUE(ra);
  Tick();
  // Ref turns false once its object is destroyed, so it can still be tested here, where the raw
  // pointer a no longer may be used.
  EXPECT_FALSE(ra);
  EXPECT_EQ(root->transform()->childCount(), 2);
}

TEST_F(EngineTest, LoadedTemplateYieldsItsComponentAndCanBeCopied) {
  RegisterPawn();
  AssetHandle h = AssetCatalogue::LoadAssetAsync("Pawns/PAWN_Base.prefab");
  Tick();
  // The loaded result is a GameObject; asked for as a Marker, it yields the component sitting on
  // it.
  Marker* marker = h.ResultAs<Marker>();
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(TakeEvents().empty());  // templates get no hooks
  EXPECT_EQ(engine::Object::FindObjectOfType<Marker>(), nullptr);  // nor count as scene objects
  GameObject* copy = GameObject::Instantiate(h.ResultAs<GameObject>());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "PAWN_Base(Clone)");
  // Instantiate runs Awake within the call, with no Tick between.
  EXPECT_EQ(TakeEvents(), Strings{"PAWN_Base(Clone).Awake parent=none@1"});
  EXPECT_EQ(engine::Object::FindObjectOfType<Marker>(), copy->GetComponent<Marker>());
}

TEST_F(EngineTest, ContentFilesAreLookedUpByKeyAndPathsStayInsideTheFolder) {
  // The process id keeps test processes that run at the same time out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("vorn_content_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "tables");
  // The temporary stream is closed at the end of this statement, so the text is written out before
  // the load reads it.
  std::ofstream(dir / "tables" / "a.json") << "[1,2]";
  AssetCatalogue::SetContentFolder(dir.string());
  engine::LogCapture capture;
  EXPECT_TRUE(AssetCatalogue::RegisterFile("TableA", "tables/a.json"));
  EXPECT_FALSE(AssetCatalogue::RegisterFile("Escape", "../etc/passwd"));
  EXPECT_FALSE(AssetCatalogue::RegisterFile("Absolute", "/etc/passwd"));
  EXPECT_FALSE(AssetCatalogue::ContainsKey("Escape"));
  // Registering does not ask whether the file exists; a missing one is accepted here and shows up
  // later as a failed load.
  EXPECT_TRUE(AssetCatalogue::RegisterFile("Gone", "tables/missing.json"));
  AssetHandle a = AssetCatalogue::LoadAssetAsync("TableA");
  AssetHandle gone = AssetCatalogue::LoadAssetAsync("Gone");
  AssetHandle byPath = AssetCatalogue::LoadAssetAsync("tables/a.json");  // a path is not a key
  Tick();
  ASSERT_NE(a.ResultAs<engine::TextAsset>(), nullptr);
  EXPECT_EQ(a.ResultAs<engine::TextAsset>()->text(), "[1,2]");
  EXPECT_EQ(gone.Status(), AsyncOperationStatus::Failed);
  EXPECT_EQ(byPath.Status(), AsyncOperationStatus::Failed);
  // Refused registrations leave no key behind, and a key stays listed after its load has failed.
  EXPECT_EQ(AssetCatalogue::Keys(), (Strings{"TableA", "Gone"}));
  std::filesystem::remove_all(dir);
}

TEST_F(EngineTest, RoutinesAwaitAssetHandles) {
  AssetCatalogue::RegisterAsset("SystemSettingDocument", [] {
    return std::make_unique<engine::TextAsset>("SystemSettingDocument", std::vector<uint8_t>{});
  });
  class Loader : public engine::Behaviour {
   public:
    // The routine uses its Loader again after resuming, so the object has to live that long. The
    // handle is a local in the coroutine frame and lasts across the wait. Asked for in frame 0,
    // the load completes in frame 1, and the routine resumes in that frame.
    Routine Load() {
      AssetHandle h = AssetCatalogue::LoadAssetAsync("SystemSettingDocument");
      co_await h;
      Record(AtFrame(std::string("loaded ") + (h.Result() ? h.Result()->name() : "none")));
    }
  };
  Loader* loader = GameObject::Create("L")->AddComponent<Loader>();
  loader->StartRoutine(loader->Load());
  Tick(2);
  EXPECT_EQ(TakeEvents(), Strings{"loaded SystemSettingDocument@1"});
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

TEST_F(EngineTest, ASceneBuilderMayCopyTemplatesAndAllHooksWaitForTheWholeScene) {
  engine::AssetCatalogue::RegisterTemplate("UI/Window", [](engine::GameObject& root) { root.AddComponent<Probe>(); });
  engine::SceneManager::RegisterScene("WithCopies", [](engine::Scene) {
    // Hooks are held back until the builder returns, so "builder done" comes before Holder.Awake,
    // and a hook finds the hierarchy finished.
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    holder->AddComponent<Probe>();
    Record("builder done");
  });
  engine::SceneManager::LoadScene("WithCopies");
  Tick();
  EXPECT_EQ(TakeEvents(), (Strings{"builder done", "Holder.Awake", "Holder.OnEnable"}));

  auto load = engine::AssetCatalogue::LoadAssetAsync("UI/Window");
  Tick();
  engine::GameObject* prefab = load.ResultAs<engine::GameObject>();
  ASSERT_NE(prefab, nullptr);
  // Drops what Holder recorded during the asset load, its Start among it, so the next list begins
  // with frame 3.
  TakeEvents();
  // The builder captures a bare pointer to the template. It stays good while the load is not
  // released, since giving back the last use destroys the asset.
  engine::SceneManager::RegisterScene("Nested", [prefab](engine::Scene) {
    engine::GameObject* a = engine::GameObject::Instantiate(prefab);
    Record(std::string("copied ") + a->name());
    engine::GameObject::Create("After")->AddComponent<Probe>();
  });
  engine::SceneManager::LoadScene("Nested", engine::LoadSceneMode::Additive);
  Tick();
  // The additive load comes after the late updates of frame 3. The copy's hooks wait for the whole
  // builder too, and then run root by root: Awake and OnEnable of Window(Clone), then those of
  // After.
  EXPECT_EQ(TakeEvents(), (Strings{"Holder.Update", "Holder.LateUpdate", "copied Window(Clone)", "Window(Clone).Awake",
                                   "Window(Clone).OnEnable", "After.Awake", "After.OnEnable"}));
  EXPECT_EQ(engine::SceneManager::GetSceneByName("Nested").rootCount(), 2);
}

class Spawner : public engine::Behaviour {
 protected:
  void Update() override {
    if (!spawned_) {
      // Without the flag, each further Update would create another object.
      spawned_ = true;
      engine::GameObject::Create("Late")->AddComponent<Probe>();
    }
  }

 private:
  bool spawned_ = false;
};

// Created during the Update of frame 1, the new object gets Awake and OnEnable in that frame but
// is not taken into the pass under way; Start and its updates wait for frame 2. Spawner records
// nothing itself, so both lists hold the lines of Late alone.
TEST_F(EngineTest, AComponentAddedDuringUpdateStartsOnTheNextFrame) {
  engine::GameObject::Create("Sp")->AddComponent<Spawner>();
  Tick();
  EXPECT_EQ(TakeEvents(), (Strings{"Late.Awake", "Late.OnEnable"}));
  Tick();
  EXPECT_EQ(TakeEvents(), (Strings{"Late.Start", "Late.Update", "Late.LateUpdate"}));
}

}  // namespace
}  // namespace enginetest
