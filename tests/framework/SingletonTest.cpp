// Find, make, destroy and persistence of scene-object singletons; plain
// singletons.
#include <functional>

#include "FrameworkTestSupport.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "framework/Manager.h"
#include "framework/cBaseSingleton.h"

namespace frameworktest {
namespace {

using Arvelin::BaseSingleton;
using Arvelin::ISingletonDestroyable;
using Arvelin::ISingletonDontDestroyable;
using engine::GameObject;
using engine::Object;
using engine::Scene;
using engine::SceneManager;

class Kept : public BaseSingleton<Kept, ISingletonDontDestroyable> {
  using Base = BaseSingleton<Kept, ISingletonDontDestroyable>;
  // The alias is needed because the preprocessor would split the template's argument list at its
  // comma and pass the macro too many arguments.
  VORN_ENGINE_TYPE(Kept, Base)
};
class Dropped : public BaseSingleton<Dropped, ISingletonDestroyable> {
  using Base = BaseSingleton<Dropped, ISingletonDestroyable>;
  VORN_ENGINE_TYPE(Dropped, Base)
};
// Looked up under an abstract base: found when a derived object exists,
// never made.
class AbstractBase : public Arvelin::Manager<AbstractBase, ISingletonDontDestroyable> {
  using Base = Arvelin::Manager<AbstractBase, ISingletonDontDestroyable>;
  VORN_ENGINE_TYPE(AbstractBase, Base)
};
// Supplies the two overrides that make the type creatable, so an object of it can be found through
// AbstractBase.
class Concrete : public AbstractBase {
  VORN_ENGINE_TYPE(Concrete, AbstractBase)

 public:
  engine::Routine Initialize() override { return {}; }
  void Terminate() override {}
};

// Passing true includes inactive objects. Counts can therefore exceed what inst() finds, which the
// inactive-object case depends on.
template <class T>
int Count() {
  return static_cast<int>(Object::FindObjectsOfType<T>(true).size());
}
// The frame after LoadScene lets the load take effect and the old scene's objects go. "Other" must
// be registered first.
void LoadEmptyScene() {
  SceneManager::LoadScene("Other");
  engine::Engine::RunFrames(1, 0.25f);
}

// A table row: the name labels failures through SCOPED_TRACE, and the function holds the checks.
struct Case {
  const char* name;
  std::function<void()> run;
};

// Each case runs in a freshly reset engine, so none depends on an object left by another. A failed
// ASSERT inside a case returns only from its lambda, and the remaining cases still run.
TEST_F(FrameworkTest, SingletonFindMakeDestroyPersist) {
  SceneManager::RegisterScene("Other", [](Scene) {});
  SceneManager::RegisterScene("WithKept", [](Scene) { GameObject::Create("placed")->AddComponent<Kept>(); });
  const Case cases[] = {
      {"found in the loaded scene: taken, no second one, not made persistent",
       [] {
         SceneManager::LoadScene("WithKept");
         Tick();
         Kept* k = Kept::inst();
         ASSERT_NE(k, nullptr);
         EXPECT_EQ(k->gameObject()->name(), "placed");
         EXPECT_EQ(Count<Kept>(), 1);
         // inst() makes persistent only what it creates itself; an object placed in a scene keeps
         // that scene's lifetime.
         EXPECT_FALSE(k->gameObject()->isPersistent());
         EXPECT_EQ(Kept::inst(), k);
       }},
      {"nothing anywhere, don't-destroy kind: made after the class, survives a scene load",
       [] {
         // With nothing cached yet IsDestroy is already true, so it means "no live instance
         // known", not that one was destroyed.
         EXPECT_TRUE(Kept::IsDestroy());
         Kept* k = Kept::inst();
         ASSERT_NE(k, nullptr);
         EXPECT_EQ(k->gameObject()->name(), "Kept");
         EXPECT_FALSE(Kept::IsDestroy());
         LoadEmptyScene();
         EXPECT_EQ(Kept::inst(), k);
         EXPECT_EQ(Count<Kept>(), 1);
       }},
      {"nothing anywhere, destroyable kind: made, dies with its scene",
       [] {
         Dropped* d = Dropped::inst();
         ASSERT_NE(d, nullptr);
         EXPECT_EQ(d->gameObject()->name(), "Dropped");
         // The Ref turns false once its object is destroyed. The raw pointer d would simply dangle
         // after the scene change and could not be tested.
         engine::Ref<Dropped> ref(d);
         LoadEmptyScene();
         EXPECT_FALSE(ref);
         EXPECT_TRUE(Dropped::IsDestroy());
       }},
      {"an inactive object is not found: a new one is made",
       [] {
         GameObject* off = GameObject::Create("off");
         off->AddComponent<Kept>();
         off->SetActive(false);
         Kept* k = Kept::inst();
         ASSERT_NE(k, nullptr);
         EXPECT_NE(k->gameObject(), off);
         // Both are counted: the inactive object that the look-up passed over and the new one it
         // made.
         EXPECT_EQ(Count<Kept>(), 2);
       }},
      {"destroying a stray second instance clears the cache; the next look-up finds the live one",
       [] {
         Kept* first = GameObject::Create("first")->AddComponent<Kept>();
         EXPECT_EQ(Kept::inst(), first);
         Kept* stray = GameObject::Create("stray")->AddComponent<Kept>();
         // Destroying any instance of the type clears the cached pointer, even when another
         // instance was cached. No harm follows here because the next inst() searches again and
         // returns the first object.
         Object::DestroyImmediate(stray->gameObject());
         EXPECT_TRUE(Kept::IsDestroy());
         EXPECT_EQ(Kept::inst(), first);
         EXPECT_EQ(Count<Kept>(), 1);
       }},
      {"IsDestroy after the instance's object is destroyed; the next look-up makes one",
       [] {
         Kept* k = Kept::inst();
         Object::Destroy(k->gameObject());
         // Destroy takes effect with the frame, unlike DestroyImmediate, so a tick is needed
         // before checking.
         Tick();
         EXPECT_TRUE(Kept::IsDestroy());
         Kept* again = Kept::inst();
         ASSERT_NE(again, nullptr);
         EXPECT_EQ(Count<Kept>(), 1);
       }},
      {"DestroyThis with nothing cached does nothing; with an instance it destroys the object",
       [] {
         GameObject* bystander = GameObject::Create("bystander");
         bystander->AddComponent<Dropped>();
         // Nothing of type Kept exists yet; the unrelated Dropped object must survive the call.
         Kept::DestroyThis();
         Tick();
         EXPECT_EQ(Count<Dropped>(), 1);
         Kept* k = Kept::inst();
         engine::Ref<GameObject> go(k->gameObject());
         Kept::DestroyThis();
         // The cache is cleared at once, while the object itself goes only with the next tick.
         EXPECT_TRUE(Kept::IsDestroy());
         Tick();
         EXPECT_FALSE(go);
         EXPECT_EQ(Count<Kept>(), 0);
       }},
      {"an abstract base finds a derived object",
       [] {
         Concrete* c = GameObject::Create("concrete")->AddComponent<Concrete>();
         EXPECT_EQ(AbstractBase::inst(), c);
       }},
      {"an abstract base with nothing to find yields none and makes nothing",
       [] {
         engine::LogCapture capture;
         // The root count is taken before the look-up, so an object made by mistake would show as
         // a difference.
         size_t roots = SceneManager::GetActiveScene().GetRootGameObjects().size();
         EXPECT_EQ(AbstractBase::inst(), nullptr);
         EXPECT_EQ(SceneManager::GetActiveScene().GetRootGameObjects().size(), roots);
         EXPECT_EQ(capture.Count(engine::LogType::Error, "AbstractBase"), 1u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Scenes are registered again after the reset, and before the case runs, because the cases
    // load them by name.
    engine::Engine::Reset();
    SceneManager::RegisterScene("Other", [](Scene) {});
    SceneManager::RegisterScene("WithKept", [](Scene) { GameObject::Create("placed")->AddComponent<Kept>(); });
    c.run();
  }
}

// The constructor counts its calls, which makes the moment of creation visible to the test.
struct PlainSingleton : Arvelin::cBaseSingleton<PlainSingleton> {
  static inline int made = 0;
  PlainSingleton() { ++made; }
};

// The count must still be zero before inst() and one after two calls. This holds only if nothing
// earlier in the process has used PlainSingleton, since its instance outlives a single call.
TEST_F(FrameworkTest, PlainSingletonIsMadeOnceOnFirstUse) {
  PlainSingleton::made = 0;
  EXPECT_EQ(PlainSingleton::made, 0);
  PlainSingleton* p = PlainSingleton::inst();
  EXPECT_EQ(PlainSingleton::inst(), p);
  EXPECT_EQ(PlainSingleton::made, 1);
}

}  // namespace
}  // namespace frameworktest
