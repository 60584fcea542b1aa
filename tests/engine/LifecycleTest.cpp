/*
 * Drives the engine's objects through creation, activation, frames and destruction, and compares
 * the hooks that ran, in order, with written lists. The hooks append text to one shared event log,
 * and TakeEvents hands it over and empties it. Setup events therefore have to be taken before the
 * step under test, or they show up in its result. Simple cases are rows of a scenario table; later
 * tests let hooks change, destroy or wake parts of the tree while the engine is walking it.
 * Objects that may die are held by Ref, which tests false once its object is destroyed.
 */
#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

#include "EngineTestSupport.h"
#include "engine/FrameWalk.h"
#include "engine/Ref.h"
#include "engine/SceneManager.h"

namespace enginetest {
namespace {

using engine::Component;
using engine::Engine;
using engine::GameObject;
using engine::Object;
using engine::Ref;

// A scenario: steps of actions, each followed by the hooks it must produce.
struct World {
  // References and not raw pointers, because steps destroy these objects and then ask whether they
  // are gone. A scenario fills in only the ones it needs; the others stay null.
  Ref<GameObject> a, b, child;
  Ref<Probe> pa, pb, pchild;
};

// An empty expected list is a check as well: the step must run no hook at all.
struct Step {
  const char* what;
  std::function<void(World&)> act;
  Strings expected;
};

// The name also becomes part of the test's name once its punctuation is replaced, so names must
// still differ after that.
struct Scenario {
  const char* name;
  std::vector<Step> steps;
};

// A quarter of a second is exact in binary, so two frames make exactly the 0.5 s that the delayed
// destruction waits for.
void Frame(World&) { Engine::Tick(0.25f); }

// A component that is no behaviour, to stand between behaviours.
class Inert : public engine::Component {
  VORN_ENGINE_TYPE(Inert, engine::Component)
};
VORN_REGISTER_TYPE(Inert)

void AddInert(GameObject* go, int count) {
  for (int i = 0; i < count; ++i) go->AddComponent<Inert>();
}

// Always A before B, which fixes the order of the events the scenarios expect.
void SetBoth(World& w, bool active) {
  w.a->SetActive(active);
  w.b->SetActive(active);
}

// Destroys the first `count` inert components of the object.
void DestroyInert(GameObject* go, int count) {
  // The lookup is repeated each time because the component found before is gone. The object must
  // still hold at least `count` of them, as GetComponent gives null once none is left.
  for (int i = 0; i < count; ++i) Object::DestroyImmediate(go->GetComponent<Inert>());
}

// The active state is settled before any probe is added, so whether Awake runs at once or waits
// depends on this flag alone.
GameObject* Make(const char* name, bool active) {
  GameObject* go = GameObject::Create(name);
  go->SetActive(active);
  return go;
}

// Built on the first call and then kept, so the suite's size, the test names and the test body all
// read the same table.
const std::vector<Scenario>& Scenarios() {
  static const std::vector<Scenario> scenarios = {
      {"created active",
       {{"add", [](World& w) { w.a = Make("A", true); w.pa = w.a->AddComponent<Probe>(); }, {"A.Awake", "A.OnEnable"}},
        {"frame 1", Frame, {"A.Start", "A.Update", "A.LateUpdate"}},
        {"frame 2", Frame, {"A.Update", "A.LateUpdate"}}}},
      {"created inactive: awake deferred to first activation",
       {{"add", [](World& w) { w.a = Make("A", false); w.pa = w.a->AddComponent<Probe>(); }, {}},
        {"frame", Frame, {}},
        {"activate", [](World& w) { w.a->SetActive(true); }, {"A.Awake", "A.OnEnable"}},
        {"frame", Frame, {"A.Start", "A.Update", "A.LateUpdate"}}}},
      {"activation edges",
       {{"add", [](World& w) { w.a = Make("A", true); w.pa = w.a->AddComponent<Probe>(); }, {"A.Awake", "A.OnEnable"}},
        {"frame", Frame, {"A.Start", "A.Update", "A.LateUpdate"}},
        {"deactivate", [](World& w) { w.a->SetActive(false); }, {"A.OnDisable"}},
        {"deactivate again", [](World& w) { w.a->SetActive(false); }, {}},
        {"frame while inactive", Frame, {}},
        {"activate", [](World& w) { w.a->SetActive(true); }, {"A.OnEnable"}},
        {"frame: no second Start", Frame, {"A.Update", "A.LateUpdate"}}}},
      {"disabled component on an active object still awakes",
       {{"add disabled",
         [](World& w) {
           // The object starts inactive so that the probe can be disabled before it wakes. On an
           // active object, AddComponent would already have run Awake and OnEnable. Activation
           // then runs Awake only; OnEnable waits for the component to be enabled.
           w.a = Make("A", false);
           w.pa = w.a->AddComponent<Probe>();
           w.pa->SetEnabled(false);
           w.a->SetActive(true);
         },
         {"A.Awake"}},
        {"frame", Frame, {}},
        {"enable", [](World& w) { w.pa->SetEnabled(true); }, {"A.OnEnable"}},
        {"frame", Frame, {"A.Start", "A.Update", "A.LateUpdate"}},
        {"disable", [](World& w) { w.pa->SetEnabled(false); }, {"A.OnDisable"}}}},
      {"Start waits while disabled before its first frame",
       {{"add", [](World& w) { w.a = Make("A", true); w.pa = w.a->AddComponent<Probe>(); }, {"A.Awake", "A.OnEnable"}},
        {"disable before the frame", [](World& w) { w.pa->SetEnabled(false); }, {"A.OnDisable"}},
        {"frame", Frame, {}},
        {"enable", [](World& w) { w.pa->SetEnabled(true); }, {"A.OnEnable"}},
        {"frame", Frame, {"A.Start", "A.Update", "A.LateUpdate"}}}},
      {"parent activation reaches the child",
       {{"build",
         [](World& w) {
           // The child is active itself but stands under an inactive parent, so its new probe
           // stays asleep. Its probe is added before the parent's, yet on activation the parent's
           // hooks come first: the order follows the tree.
           w.a = Make("A", false);
           w.child = Make("C", true);
           w.child->transform()->SetParent(w.a->transform());
           w.pchild = w.child->AddComponent<Probe>();
           w.pa = w.a->AddComponent<Probe>();
         },
         {}},
        {"activate parent", [](World& w) { w.a->SetActive(true); }, {"A.Awake", "A.OnEnable", "C.Awake", "C.OnEnable"}},
        {"deactivate parent", [](World& w) { w.a->SetActive(false); }, {"A.OnDisable", "C.OnDisable"}},
        {"child stays active itself", [](World& w) { EXPECT_TRUE(w.child->activeSelf()); EXPECT_FALSE(w.child->activeInHierarchy()); }, {}}}},
      {"destroy within a frame takes effect at its end",
       {{"add", [](World& w) { w.a = Make("A", true); w.pa = w.a->AddComponent<Probe>(); }, {"A.Awake", "A.OnEnable"}},
        {"frame", Frame, {"A.Start", "A.Update", "A.LateUpdate"}},
        {"destroy", [](World& w) {
           Object::Destroy(w.a.Get());
           EXPECT_TRUE(w.a);  // still alive until the end of the frame
         }, {}},
        {"frame", [](World& w) {
           // The doomed object still gets its Update and LateUpdate in this frame, and only then
           // OnDisable and OnDestroy. Afterwards the Ref tests false but is not a null reference,
           // since it was once set to a real object.
           Engine::Tick(0.25f);
           EXPECT_FALSE(w.a);
           EXPECT_FALSE(w.pa);
           EXPECT_FALSE(w.a.IsNullReference());
         }, {"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}},
        {"frame after", Frame, {}}}},
      {"destroy with a delay",
       {{"add", [](World& w) { w.a = Make("A", true); w.pa = w.a->AddComponent<Probe>(); }, {"A.Awake", "A.OnEnable"}},
        {"destroy in 0.5 s", [](World& w) { Object::Destroy(w.a.Get(), 0.5f); }, {}},
        {"frame 1", Frame, {"A.Start", "A.Update", "A.LateUpdate"}},
        {"frame 2 (t = 0.5)", Frame, {"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}}}},
      {"destroy immediate of a parent destroys children, disable before destroy",
       {{"build",
         [](World& w) {
           w.a = Make("A", true);
           w.pa = w.a->AddComponent<Probe>();
           w.child = Make("C", true);
           w.child->transform()->SetParent(w.a->transform());
           w.pchild = w.child->AddComponent<Probe>();
         },
         {"A.Awake", "A.OnEnable", "C.Awake", "C.OnEnable"}},
        {"destroy", [](World& w) {
           // Destruction goes over the tree twice: every OnDisable, parent first, and then every
           // OnDestroy. A child's OnDestroy therefore never runs before its parent has been
           // disabled.
           Object::DestroyImmediate(w.a.Get());
           EXPECT_FALSE(w.child);
         }, {"A.OnDisable", "C.OnDisable", "A.OnDestroy", "C.OnDestroy"}}}},
      {"never-awoken objects get no destroy hook",
       {{"add inactive", [](World& w) { w.a = Make("A", false); w.pa = w.a->AddComponent<Probe>(); }, {}},
        {"destroy", [](World& w) { Object::DestroyImmediate(w.a.Get()); }, {}}}},
      {"destroying a component only",
       {{"add", [](World& w) { w.a = Make("A", true); w.pa = w.a->AddComponent<Probe>(); }, {"A.Awake", "A.OnEnable"}},
        {"destroy component", [](World& w) {
           // Only the component goes. It gets both of its closing hooks, while the object lives on
           // and no longer finds it.
           Object::DestroyImmediate(w.pa.Get());
           EXPECT_TRUE(w.a);
           EXPECT_EQ(w.a->GetComponent<Probe>(), nullptr);
         }, {"A.OnDisable", "A.OnDestroy"}},
        {"frame", Frame, {}}}},
      {"a behaviour moved down by a component going before it",
       {{"build",
         [](World& w) {
           // The probe is added behind two components that are then removed, so its place among
           // the object's components changes before it has ever woken. Activation and deactivation
           // must still find it.
           w.a = Make("A", false);
           AddInert(w.a.Get(), 2);
           w.pa = w.a->AddComponent<Probe>();
           DestroyInert(w.a.Get(), 2);
         },
         {}},
        {"activate", [](World& w) { w.a->SetActive(true); }, {"A.Awake", "A.OnEnable"}},
        {"deactivate", [](World& w) { w.a->SetActive(false); }, {"A.OnDisable"}}}},
      {"a behaviour behind many components, before and after some go",
       {{"build",
         [](World& w) {
           // A's probe sits behind 40 inert components, B's behind 31 and then 29. A probe far
           // down the list must be found for its hooks, just like one near the front.
           w.a = Make("A", false);
           AddInert(w.a.Get(), 40);
           w.pa = w.a->AddComponent<Probe>();
           w.b = Make("B", false);
           AddInert(w.b.Get(), 31);
           w.pb = w.b->AddComponent<Probe>();
           DestroyInert(w.b.Get(), 2);
         },
         {}},
        {"activate", [](World& w) { SetBoth(w, true); }, {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}},
        {"a few go while active",
         [](World& w) {
           // With both objects awake, A's probe moves up to stand behind 40 - 12 = 28 inert ones
           // and B's behind 29 - 25 = 4. The hooks must keep finding them, and neither may wake a
           // second time.
           DestroyInert(w.a.Get(), 12);
           DestroyInert(w.b.Get(), 25);
         },
         {}},
        {"deactivate", [](World& w) { SetBoth(w, false); }, {"A.OnDisable", "B.OnDisable"}},
        {"activate again", [](World& w) { SetBoth(w, true); }, {"A.OnEnable", "B.OnEnable"}}}},
      {"application notifications",
       {{"add", [](World& w) {
           // B is inactive, so none of the notifications below may reach it; its probe has not
           // even woken.
           w.a = Make("A", true); w.pa = w.a->AddComponent<Probe>();
           w.b = Make("B", false); w.pb = w.b->AddComponent<Probe>();
         }, {"A.Awake", "A.OnEnable"}},
        {"pause", [](World&) { Engine::RaiseApplicationPause(true); }, {"A.Pause(true)"}},
        {"resume", [](World&) { Engine::RaiseApplicationPause(false); }, {"A.Pause(false)"}},
        {"quit", [](World&) { Engine::RaiseApplicationQuit(); }, {"A.Quit"}}}},
  };
  return scenarios;
}

// The parameter is an index into the scenario table, so a failing case prints a plain number next
// to its readable name.
class LifecycleScenario : public EngineTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(LifecycleScenario, HooksInOrder) {
  const Scenario& scenario = Scenarios()[GetParam()];
  // Each scenario is a test of its own with a fresh World, so nothing carries over from one row of
  // the table to the next.
  World world;
  for (const Step& step : scenario.steps) {
    step.act(world);
    // This failure does not end the test: the later steps still run, and since the log was emptied
    // they are judged on their own events.
    EXPECT_EQ(TakeEvents(), step.expected) << scenario.name << " / " << step.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, LifecycleScenario, ::testing::Range<size_t>(0, Scenarios().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           std::string name = Scenarios()[info.param].name;
                           for (char& c : name) {
                             // Test names may hold only letters, digits and underscores, so
                             // "activation edges" becomes "activation_edges". The cast is needed
                             // because isalnum is undefined for negative char values.
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

// A probe whose enable or disable hook changes the tree it is being
// activated in.
class Meddler : public Probe {
  VORN_ENGINE_TYPE(Meddler, Probe)

 public:
  // Each callback runs at most once, at the next matching hook; an empty one leaves a plain probe.
  std::function<void()> onEnable, onDisable;

 protected:
  void OnEnable() override {
    Probe::OnEnable();
    // The callback is taken out before it runs. If it brings the same hook about again, for
    // instance by reactivating the tree, the nested call finds nothing to run and the recursion
    // ends. The probe's own line is recorded first, so it stands ahead of whatever the callback
    // causes.
    if (auto act = std::exchange(onEnable, nullptr)) act();
  }
  void OnDisable() override {
    Probe::OnDisable();
    if (auto act = std::exchange(onDisable, nullptr)) act();
  }
};

// A > {B > {B1}, C}, each with a meddler; A alone starts inactive.
struct Tree {
  // The references let a case destroy a member of the tree and the checks afterwards notice it.
  Ref<GameObject> a, b, b1, c;
  Ref<Meddler> ma, mb, mb1, mc;
  // A is made inactive before any meddler is added, and the others are placed under it before they
  // get theirs. So building the tree wakes nothing, and a test can plant its callbacks ahead of
  // the first Awake.
  Tree() {
    a = GameObject::Create("A");
    a->SetActive(false);
    auto under = [](const char* name, GameObject* parent, Ref<GameObject>& go, Ref<Meddler>& m) {
      go = GameObject::Create(name);
      go->transform()->SetParent(parent->transform(), false);
      m = go->AddComponent<Meddler>();
    };
    ma = a->AddComponent<Meddler>();
    under("B", a.Get(), b, mb);
    under("B1", b.Get(), b1, mb1);
    under("C", a.Get(), c, mc);
  }
};

// Hooks that deactivate, re-parent or destroy part of the tree while it
// is being walked: the walk goes on from the tree as the hook left it.
TEST_F(EngineTest, ActivationWalksTheTreeAsItsHooksLeaveIt) {
  // The meddle function plants callbacks on the sleeping tree; activeAfter is whether A itself
  // must end up active.
  struct Case {
    const char* name;
    std::function<void(Tree&)> meddle;
    bool activeAfter;
    Strings expected;
  };
  // When B's OnEnable deactivates A, the disable hooks of A and B run at once, inside the
  // activation still under way. The outer walk must then stop, so B1 and C never wake. When C
  // moves under B1, the walk reaches it there and must not visit it again at its old place under
  // A.
  const std::vector<Case> cases = {
      {"untouched",
       [](Tree&) {},
       true,
       {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "B1.Awake", "B1.OnEnable", "C.Awake", "C.OnEnable"}},
      {"B deactivates A: nothing below or after B wakes",
       [](Tree& t) { t.mb->onEnable = [&t] { t.a->SetActive(false); }; },
       false,
       {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.OnDisable", "B.OnDisable"}},
      {"B moves C under B1: C wakes under B1, not again under A",
       [](Tree& t) { t.mb->onEnable = [&t] { t.c->transform()->SetParent(t.b1->transform(), false); }; },
       true,
       {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "B1.Awake", "B1.OnEnable", "C.Awake", "C.OnEnable"}},
      {"B1 moves C out of the tree: C stays asleep",
       [](Tree& t) {
         // The new parent is inactive, so C stops being active in the hierarchy although its own
         // flag stays set. The walk must leave it asleep when it comes to where C used to be.
         t.mb1->onEnable = [&t] {
           GameObject* hidden = GameObject::Create("H");
           hidden->SetActive(false);
           t.c->transform()->SetParent(hidden->transform(), false);
         };
       },
       true,
       {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "B1.Awake", "B1.OnEnable"}},
      {"B1 destroys C before its turn",
       [](Tree& t) { t.mb1->onEnable = [&t] { Object::DestroyImmediate(t.c.Get()); }; },
       true,
       {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "B1.Awake", "B1.OnEnable"}},
  };
  for (const Case& c : cases) {
    // Every case begins with an emptied engine, so objects left by the previous one, such as the
    // hidden parent, cannot take part. The tree has to be built after this call.
    engine::Engine::Reset();
    Tree t;
    c.meddle(t);
    TakeEvents();
    t.a->SetActive(true);
    EXPECT_EQ(TakeEvents(), c.expected) << c.name;
    EXPECT_EQ(t.a->activeInHierarchy(), c.activeAfter) << c.name;
    // Every object left in the tree agrees with its parent.
    for (GameObject* go : {t.b.Get(), t.b1.Get(), t.c.Get()}) {
      // The case that destroys C leaves a null here. The others always have a parent to compare
      // with: C ends up under A, B1 or the hidden object.
      if (!go) continue;
      const GameObject* parent = go->transform()->parent()->gameObject();
      // The rule the engine keeps: an object is active in the hierarchy exactly when its own flag
      // is set and its parent is active in the hierarchy.
      EXPECT_EQ(go->activeInHierarchy(), go->activeSelf() && parent->activeInHierarchy())
          << c.name << " " << go->name();
    }
  }
}

// Deactivation that a disable hook undoes: the tree ends active; what the
// walk had not reached yet was never disabled.
TEST_F(EngineTest, ADisableHookThatReactivatesLeavesTheTreeConsistent) {
  Tree t;
  t.a->SetActive(true);
  // Planted only after the tree is awake, since it should answer the deactivation below. Being
  // taken out before it runs, it cannot set off a second round.
  t.mb->onDisable = [&t] { t.a->SetActive(true); };
  TakeEvents();
  t.a->SetActive(false);
  // A and B are disabled, then B's hook activates A again and both are enabled. B1 and C have no
  // lines at all: the deactivation had not reached them, and it must not go on once the hook has
  // returned.
  EXPECT_EQ(TakeEvents(), (Strings{"A.OnDisable", "B.OnDisable", "A.OnEnable", "B.OnEnable"}));
  for (GameObject* go : {t.a.Get(), t.b.Get(), t.b1.Get(), t.c.Get()})
    EXPECT_TRUE(go->activeInHierarchy()) << go->name();
}

// Every component reaches its object's placement, however it was added.
TEST_F(EngineTest, ComponentsReachTheirObjectsTransform) {
  GameObject* go = GameObject::Create("T");
  // Adds the component by its runtime type instead of a template argument, so that this way of
  // adding is checked along with the other.
  Component* byType = go->AddComponent(Inert::StaticType());
  ASSERT_NE(byType, nullptr);
  // The transform is a component too, and its own transform() must lead back to itself. The casts
  // give the three the one type that the braced list needs.
  for (const Component* c :
       {static_cast<Component*>(go->transform()), static_cast<Component*>(go->AddComponent<Probe>()), byType})
    EXPECT_EQ(c->transform(), go->transform());
}

// A hook that destroys its own object must be able to return safely.
class SelfDestroyer : public engine::Behaviour {
 protected:
  void Update() override {
    // The destruction happens while this very method is running. The object's memory has to stay
    // readable until the hook returns, so the next statement can still ask IsDestroyed() and must
    // get true.
    Object::DestroyImmediate(gameObject());
    Record(std::string("after destroy, still readable: ") + (IsDestroyed() ? "destroyed" : "alive"));
  }
};

TEST_F(EngineTest, HookDestroyingItsOwnObjectReturnsSafely) {
  GameObject* go = GameObject::Create("S");
  Ref<SelfDestroyer> s = go->AddComponent<SelfDestroyer>();
  Tick();
  EXPECT_EQ(TakeEvents(), Strings{"after destroy, still readable: destroyed"});
  EXPECT_FALSE(s);
}

// A destruction's hook that asks for a destruction again: of its own object
// or of an object whose own destruction is under way.
class DestroyAgain : public Probe {
 public:
  // Which of the two closing hooks makes the request. In OnDisable the destruction has run only
  // part of its course; in OnDestroy it is nearly over.
  enum class Hook { OnDisable, OnDestroy };
  Hook hook = Hook::OnDestroy;
  Ref<GameObject> target;
  bool detachFirst = false;  // moved out of the tree being destroyed first
  bool detachAfter = false;  // moved out once the destruction was asked

 protected:
  void OnDisable() override {
    Probe::OnDisable();
    if (hook == Hook::OnDisable) Again();
  }
  void OnDestroy() override {
    Probe::OnDestroy();
    if (hook == Hook::OnDestroy) Again();
  }
  // Each flag moves the object to the root, away from the parent being destroyed, either before or
  // after the request. After it, gameObject() may already be null, so it is tested before use.
  void Again() {
    if (detachFirst) gameObject()->transform()->SetParent(nullptr);
    Object::DestroyImmediate(target.Get());
    if (detachAfter && gameObject()) gameObject()->transform()->SetParent(nullptr);
  }
};

// C carries the probe that destroys again, P a plain one. Each row picks which of them is
// destroyed from outside, which hook answers, and what that hook destroys. Whatever the mix, each
// hook of a destroyed object may run only once.
TEST_F(EngineTest, ADestructionAskedAgainFromItsHooksRunsEachHookOnce) {
  struct Case {
    const char* name;
    bool destroyParent;  // first destroyed: P, else its child C
    DestroyAgain::Hook hook;
    bool hookDestroysParent;  // the hook in C destroys P, else C
    bool detachFirst = false;
    bool detachAfter = false;
  };
  using H = DestroyAgain::Hook;
  const Case cases[] = {
      {"C's OnDestroy destroys C", false, H::OnDestroy, false},
      {"C's OnDisable destroys C", false, H::OnDisable, false},
      {"C's OnDestroy destroys its parent", false, H::OnDestroy, true},
      {"C's OnDisable destroys its parent", false, H::OnDisable, true},
      {"P destroyed, C's OnDestroy destroys P", true, H::OnDestroy, true},
      {"P destroyed, C's OnDestroy destroys C", true, H::OnDestroy, false},
      {"P destroyed, C's OnDisable destroys C", true, H::OnDisable, false},
      {"P destroyed, C's OnDisable moves C out and destroys it", true, H::OnDisable, false, true},
      {"P destroyed, C's OnDestroy moves C out and destroys it", true, H::OnDestroy, false, true},
      {"P destroyed, C's OnDisable destroys C and moves it out", true, H::OnDisable, false, false, true},
      {"P destroyed, C's OnDestroy destroys C and moves it out", true, H::OnDestroy, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* p = GameObject::Create("P");
    GameObject* child = GameObject::Create("C");
    child->transform()->SetParent(p->transform());
    p->AddComponent<Probe>();
    DestroyAgain* again = child->AddComponent<DestroyAgain>();
    again->hook = c.hook;
    again->detachFirst = c.detachFirst;
    again->detachAfter = c.detachAfter;
    again->target = Ref<GameObject>(c.hookDestroysParent ? p : child);
    // Taken while both objects are alive, because the raw pointers are of no use for asking
    // afterwards who survived.
    Ref<GameObject> pr(p), cr(child);
    Tick();
    TakeEvents();
    Object::DestroyImmediate(c.destroyParent ? p : child);
    const Strings events = TakeEvents();
    // Hooks are counted and not compared as a list, since their order differs from case to case
    // while the count must not.
    for (const char* hook : {"P.OnDisable", "P.OnDestroy", "C.OnDisable", "C.OnDestroy"}) {
      // Moved out, C is enabled again before its own destruction disables it.
      if (c.detachFirst && std::string_view(hook) == "C.OnDisable") continue;
      // C's hooks are expected in every case, P's only when P is destroyed from outside or by C's
      // hook. For "C's OnDestroy destroys C", P's two hooks must count 0 and C's two 1.
      const bool gone = c.destroyParent || c.hookDestroysParent || hook[0] == 'C';
      EXPECT_EQ(std::count(events.begin(), events.end(), hook), gone ? 1 : 0) << hook;
    }
    EXPECT_FALSE(cr);
    EXPECT_EQ(!pr, c.destroyParent || c.hookDestroysParent);
    Tick();  // the graveyard frees each object once
    // Where only C was destroyed, P is still alive; it is removed here so that the next case
    // starts without it.
    if (GameObject* left = pr.Get()) Object::DestroyImmediate(left);
    Tick();
  }
}

class Thrower : public engine::Behaviour {
 protected:
  void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(EngineTest, ExceptionInHookIsLoggedAndFrameGoesOn) {
  engine::LogCapture capture;
  // The thrower is made before the probe, so the exception comes up ahead of the probe's turn. The
  // probe must still get its whole frame, and the exception must be logged exactly once.
  GameObject::Create("T")->AddComponent<Thrower>();
  GameObject::Create("P")->AddComponent<Probe>();
  TakeEvents();
  Tick();
  EXPECT_EQ(TakeEvents(), (Strings{"P.Start", "P.Update", "P.LateUpdate"}));
  EXPECT_EQ(capture.Count(engine::LogType::Exception, "boom"), 1u);
}

// Frame hooks reach every class that overrides them, also through a base
// of its own, whatever behaviours without them came and went beside it.
class LateOnly : public engine::Behaviour {
 protected:
  void LateUpdate() override { Record(gameObject()->name() + ".Late"); }
};
class Stepper : public engine::Behaviour {
 protected:
  void Update() override { Record(gameObject()->name() + ".Update"); }
};
// Overrides nothing itself: its Update is inherited, and the engine must still see that it has
// one.
class StepperKin : public Stepper {};
class Bare : public engine::Behaviour {};

TEST_F(EngineTest, FrameHooksReachEveryOverrideAsBehavioursWithoutThemComeAndGo) {
  // Made first, so that its removal changes the place of everything made after it.
  Ref<GameObject> bare = GameObject::Create("B");
  bare->AddComponent<Bare>();
  GameObject::Create("L")->AddComponent<LateOnly>();
  GameObject::Create("K")->AddComponent<StepperKin>();
  Tick();
  // L was made before K, but the frame runs every Update before any LateUpdate, so K comes first.
  EXPECT_EQ(TakeEvents(), (Strings{"K.Update", "L.Late"}));
  // The bare one goes: the others move down in the frame's list.
  engine::Object::Destroy(bare.Get());
  // Destroy takes effect at the end of the first of these two frames. The second then runs with
  // the shortened list and must give the same events.
  Tick(2);
  EXPECT_EQ(TakeEvents(), (Strings{"K.Update", "L.Late", "K.Update", "L.Late"}));
  GameObject::Create("S")->AddComponent<Stepper>();
  GameObject::Create("B2")->AddComponent<Bare>();
  Tick();
  EXPECT_EQ(TakeEvents(), (Strings{"K.Update", "S.Update", "L.Late"}));
}

// A hidden (a pooled or a closed window's) or destroyed behaviour costs the frame nothing: it leaves the
// update walks' counts, and shown again it steps in its making order, before those made after it.
TEST_F(EngineTest, HiddenAndDestroyedBehavioursLeaveTheFrameAndShownAgainStepInMakingOrder) {
  // A base to compare with, so that behaviours counted before the test do not matter. The counts
  // are those of the latest frame and not running totals: every check below adds only what that
  // one frame should step.
  const engine::FrameWalk at = engine::FrameWalkNow();
  Ref<GameObject> pool = GameObject::Create("Pool");
  for (const char* name : {"A", "B"}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(pool->transform());
    go->AddComponent<Stepper>();
    go->AddComponent<LateOnly>();
  }
  GameObject::Create("C")->AddComponent<Stepper>();
  Tick();
  EXPECT_EQ(TakeEvents(), (Strings{"A.Update", "B.Update", "C.Update", "A.Late", "B.Late"}));
  // Three steppers have an Update and two components have a LateUpdate. A component counts only in
  // the walk whose hook it overrides.
  EXPECT_EQ(engine::FrameWalkNow().updates, at.updates + 3);
  EXPECT_EQ(engine::FrameWalkNow().lateUpdates, at.lateUpdates + 2);
  pool->SetActive(false);
  Tick();
  EXPECT_EQ(TakeEvents(), (Strings{"C.Update"}));
  // With the pool hidden, only C is left in the update walk, and the late walk is back at its
  // base. Hidden behaviours are not merely skipped; they are no longer counted.
  EXPECT_EQ(engine::FrameWalkNow().updates, at.updates + 1);
  EXPECT_EQ(engine::FrameWalkNow().lateUpdates, at.lateUpdates);
  pool->SetActive(true);
  Tick();
  // A and B step ahead of C again, although C stayed in the frame while they were away.
  EXPECT_EQ(TakeEvents(), (Strings{"A.Update", "B.Update", "C.Update", "A.Late", "B.Late"}));
  engine::Object::DestroyImmediate(pool.Get());
  Tick(2);
  EXPECT_EQ(TakeEvents(), (Strings{"C.Update", "C.Update"}));
  EXPECT_EQ(engine::FrameWalkNow().updates, at.updates + 1);
  EXPECT_EQ(engine::FrameWalkNow().lateUpdates, at.lateUpdates);
}

// A behaviour that says it is idle costs the frame nothing until it says otherwise, also across a hiding;
// woken, it steps in its making order again.
TEST_F(EngineTest, AnIdleBehaviourLeavesTheFrameUntilItWakesAndKeepsItsPlace) {
  const engine::FrameWalk at = engine::FrameWalkNow();
  GameObject* a = GameObject::Create("A");
  auto* watcher = a->AddComponent<Stepper>();
  a->AddComponent<LateOnly>();
  GameObject::Create("B")->AddComponent<Stepper>();
  // Only this one component is made idle. The LateOnly on the same object goes on stepping, so
  // idleness belongs to the behaviour and not to its object.
  engine::SetFrameIdle(watcher, true);
  Tick();
  EXPECT_EQ(TakeEvents(), (Strings{"B.Update", "A.Late"}));
  EXPECT_EQ(engine::FrameWalkNow().updates, at.updates + 1);
  // Hiding and showing takes the object's behaviours out of the frame and back in. The idle mark
  // must outlast this, or the stepper would return without having been woken.
  a->SetActive(false);
  a->SetActive(true);
  Tick();
  EXPECT_EQ(TakeEvents(), (Strings{"B.Update", "A.Late"})) << "still idle once shown again";
  engine::SetFrameIdle(watcher, false);
  Tick();
  EXPECT_EQ(TakeEvents(), (Strings{"A.Update", "B.Update", "A.Late"}));
  // Two updates, A's and B's: waking puts the stepper back into the count as well as into the
  // order.
  EXPECT_EQ(engine::FrameWalkNow().updates, at.updates + 2);
}

// Runs its task once, in its Update.
class Switcher : public engine::Behaviour {
 public:
  std::function<void()> task;

 protected:
  void Update() override {
    if (auto run = std::move(task)) run();
  }
};

// A frame's walk takes each behaviour as it stands when its turn comes: an
// earlier Update that wakes, stills, disables or re-parents a later one
// decides that one's hooks in the same frame, and the walk keeps doing so
// after the frame's lists are compacted.
TEST_F(EngineTest, AnUpdateThatWakesOrStillsALaterBehaviourDecidesItsHooksInTheSameFrame) {
  Ref<GameObject> switcher = GameObject::Create("S");
  // The switcher is made before the others, so its Update comes first, and what it changes
  // concerns behaviours whose turn in this frame is still ahead.
  auto* s = switcher->AddComponent<Switcher>();
  Ref<GameObject> woken = Make("W", true);
  woken->AddComponent<Probe>();
  Ref<GameObject> stilled = Make("X", true);
  stilled->AddComponent<Probe>();
  Ref<GameObject> enabled = Make("E", true);
  Ref<Probe> e = enabled->AddComponent<Probe>();
  Ref<GameObject> hidden = Make("H", false);
  Ref<GameObject> moved = Make("M", true);
  moved->AddComponent<Probe>();
  // This frame uses up every Start, so the lists below hold only enable, disable and update hooks.
  Tick();
  // W is put to sleep through its object, E through the component alone. The task wakes each the
  // same way, so both ways of waking are covered.
  woken->SetActive(false);
  e->SetEnabled(false);
  TakeEvents();
  s->task = [&] {
    woken->SetActive(true);
    stilled->SetActive(false);
    e->SetEnabled(true);
    moved->transform()->SetParent(hidden->transform());
  };
  Tick();
  // The first four hooks run inside the switcher's Update, in the order of its task. W and E are
  // then updated in that same frame although they slept when it began, while X and M, awake at its
  // start, get neither Update nor LateUpdate.
  EXPECT_EQ(TakeEvents(), (Strings{"W.OnEnable", "X.OnDisable", "E.OnEnable", "M.OnDisable", "W.Update", "E.Update",
                                   "W.LateUpdate", "E.LateUpdate"}));
  // The switcher goes: the others move down the frame's lists, asleep or not.
  engine::Object::Destroy(switcher.Get());
  Tick(2);
  EXPECT_EQ(TakeEvents(), (Strings{"W.Update", "E.Update", "W.LateUpdate", "E.LateUpdate", "W.Update", "E.Update",
                                   "W.LateUpdate", "E.LateUpdate"}));
  stilled->SetActive(true);
  // M was moved under this object, so activating it is what wakes M.
  hidden->SetActive(true);
  Tick();
  // X and M take up their old places by making order, W, X, E, M, even though W and E never
  // stopped.
  EXPECT_EQ(TakeEvents(), (Strings{"X.OnEnable", "M.OnEnable", "W.Update", "X.Update", "E.Update", "M.Update",
                                   "W.LateUpdate", "X.LateUpdate", "E.LateUpdate", "M.LateUpdate"}));
}

// Steps under its object's name; told so, it makes a new object in its Update, or destroys its own.
class Mortal : public engine::Behaviour {
 public:
  bool dieInUpdate = false;
  bool spawnInUpdate = false;

 protected:
  void Update() override {
    Record(gameObject()->name() + ".Update");
    // The flag is cleared as it is read, so one Z is made however often this runs. The spawn comes
    // before the death, so a behaviour told to do both still makes its Z.
    if (std::exchange(spawnInUpdate, false)) GameObject::Create("Z")->AddComponent<Mortal>();
    if (dieInUpdate) Object::DestroyImmediate(gameObject());
  }
};

// However many behaviours go, before a frame or in their own Update, the living step in their making
// order and leave the walk's counts and the finds at once, frame after frame; one made in a frame steps
// from the next one on, after them.
TEST_F(EngineTest, BehavioursGoneFewOrManyLeaveTheLivingSteppingInMakingOrder) {
  // Both lists hold indices into the forty objects: the first are destroyed between two frames,
  // the second destroy themselves while the frame is walking over them.
  struct Case {
    const char* what;
    std::vector<int> goneBefore;
    std::vector<int> goneInUpdate;
  };
  constexpr int kCount = 40;
  std::vector<int> most, allButLast;
  for (int i = 0; i < kCount - 1; ++i) {
    allButLast.push_back(i);
    // Leaves every fourth one, 3, 7 and so on up to 39: 30 of the 40 go and 10 stay.
    if (i % 4 != 3) most.push_back(i);
  }
  const Case cases[] = {
      {"one early", {0}, {}},
      {"a few, one in its own update", {5, 21}, {30}},
      {"most, one in its own update", most, {3}},
      {"all but the last", allButLast, {}},
  };
  // Adding 100 keeps every name the same length, from A100 to A139.
  auto name = [](int i) { return "A" + std::to_string(100 + i); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::FrameWalk at = engine::FrameWalkNow();
    std::vector<Ref<GameObject>> made;
    std::vector<Mortal*> mortals;
    for (int i = 0; i < kCount; ++i) {
      GameObject* go = GameObject::Create(name(i).c_str());
      // Inert components are made in between, so the mortals are not neighbours among all the
      // components that exist.
      AddInert(go, 2);
      mortals.push_back(go->AddComponent<Mortal>());
      made.emplace_back(go);
    }
    Tick();
    TakeEvents();
    auto gone = [](const std::vector<int>& list, int i) { return std::find(list.begin(), list.end(), i) != list.end(); };
    Strings firstFrame, living;
    bool spawned = false;
    for (int i = 0; i < kCount; ++i) {
      if (gone(c.goneBefore, i)) {
        Object::DestroyImmediate(made[static_cast<size_t>(i)].Get());
        continue;
      }
      // The first one that is still living makes Z. In the "most" case that is number 3, which
      // also dies in the same Update.
      if (!std::exchange(spawned, true)) mortals[static_cast<size_t>(i)]->spawnInUpdate = true;
      mortals[static_cast<size_t>(i)]->dieInUpdate = gone(c.goneInUpdate, i);
      // One that dies in its own Update has recorded its step by then, so it belongs to this
      // frame's list but not to those of the living.
      firstFrame.push_back(name(i) + ".Update");
      if (!gone(c.goneInUpdate, i)) living.push_back(name(i) + ".Update");
    }
    Tick();
    EXPECT_EQ(TakeEvents(), firstFrame);
    // Z was made last and so steps last. It is missing from the frame that made it, which is why
    // it joins only this list.
    living.push_back("Z.Update");
    for (int frame = 0; frame < 2; ++frame) {
      Tick();
      EXPECT_EQ(TakeEvents(), living);
    }
    // For "a few, one in its own update" this is 40 - 2 - 1 = 37 survivors and Z, so 38. The dead
    // must be out of the count, not just passed over.
    EXPECT_EQ(engine::FrameWalkNow().updates, at.updates + living.size());
    Strings found;
    // The search must agree with the frame: the same objects in the same order, and none of the
    // dead.
    for (Mortal* m : Object::FindObjectsOfType<Mortal>()) found.push_back(m->gameObject()->name() + ".Update");
    EXPECT_EQ(found, living);
    for (auto& go : made)
      if (go) Object::DestroyImmediate(go.Get());
    // Z is not among the made objects. With all of those gone, the only Mortal left to find is Z.
    if (Mortal* z = Object::FindObjectOfType<Mortal>()) Object::DestroyImmediate(z->gameObject());
    Tick();
    EXPECT_EQ(TakeEvents(), Strings{});
    EXPECT_EQ(engine::FrameWalkNow().updates, at.updates);
  }
}

TEST_F(EngineTest, RefsAndPlainReferenceTests) {
  Ref<GameObject> never;
  EXPECT_TRUE(never.IsNullReference());
  EXPECT_TRUE(never == nullptr);
  GameObject* go = GameObject::Create("X");
  Ref<GameObject> r = go;
  // A reference to a derived type converts to one of its base, and the two still compare as the
  // same object.
  Ref<Object> base = r;
  EXPECT_TRUE(r);
  EXPECT_TRUE(base == r);
  Object::DestroyImmediate(go);
  EXPECT_TRUE(r == nullptr);           // the engine's test
  EXPECT_FALSE(r.IsNullReference());   // the plain reference test
  EXPECT_TRUE(r == never);             // both count as none
  EXPECT_EQ(r.Get(), nullptr);
  // Using the arrow on a destroyed object throws instead of reaching into it, whereas Get()
  // quietly gives null.
  EXPECT_THROW((void)r->name(), engine::MissingReferenceError);
  // A new object reusing the slot is not the old one.
  Ref<GameObject> fresh = GameObject::Create("Y");
  // The old reference must stay dead even if the new object takes over the place of the destroyed
  // one.
  EXPECT_FALSE(r);
  EXPECT_TRUE(fresh);
  EXPECT_NE(fresh->GetInstanceID(), 0);
}

TEST_F(EngineTest, InstanceIdsAreUnique) {
  std::vector<int> ids;
  for (int i = 0; i < 50; ++i) {
    GameObject* go = GameObject::Create("n");
    ids.push_back(go->GetInstanceID());
    ids.push_back(go->transform()->GetInstanceID());
    // Every second object is destroyed along the way, its transform with it. Ids given later must
    // not repeat those of the dead, so places that are freed cannot bring old ids back.
    if (i % 2) Object::DestroyImmediate(go);
  }
  std::sort(ids.begin(), ids.end());
  // After sorting, equal ids would stand side by side, so finding no equal neighbours proves that
  // all 100 differ.
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST_F(EngineTest, PersistentObjectsSurviveASingleLoadWithTheirChildren) {
  // The function builds the scene's contents when it is loaded; N's probe then shows when the new
  // scene wakes.
  engine::SceneManager::RegisterScene("Next", [](engine::Scene) { GameObject::Create("N")->AddComponent<Probe>(); });
  GameObject* keep = GameObject::Create("K");
  keep->AddComponent<Probe>();
  GameObject* child = GameObject::Create("KC");
  child->transform()->SetParent(keep->transform());
  child->AddComponent<Probe>();
  GameObject* gone = GameObject::Create("G");
  gone->AddComponent<Probe>();
  Object::DontDestroyOnLoad(child);  // marks its root
  EXPECT_TRUE(keep->isPersistent());
  EXPECT_TRUE(child->isPersistent());
  EXPECT_FALSE(gone->isPersistent());
  Ref<GameObject> rk = keep, rc = child, rg = gone;
  // Lets every Start run before the load, and the events up to here are then dropped.
  Tick();
  TakeEvents();
  auto op = engine::SceneManager::LoadSceneAsync("Next");
  ASSERT_TRUE(op);
  Tick();
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(rk);
  EXPECT_TRUE(rc);
  EXPECT_FALSE(rg);
  Strings events = TakeEvents();
  const Strings tail(events.end() - 4, events.end());
  // Only the last four events are compared, since the frame's ordinary updates come before them.
  // The old scene's object is fully destroyed before the new scene's wakes, and K and KC get no
  // closing hooks in between.
  EXPECT_EQ(tail, (Strings{"G.OnDisable", "G.OnDestroy", "N.Awake", "N.OnEnable"}));
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Next");
  // The persistent object belongs to a scene of its own and not to the one just loaded, which is
  // why replacing the active scene does not take it away.
  EXPECT_EQ(keep->scene(), engine::SceneManager::GetPersistentScene());
}

}  // namespace
}  // namespace enginetest
