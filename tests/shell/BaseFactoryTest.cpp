/*
 * Drives a small factory with two keyed pools through returning, renting, limits and teardown,
 * checking which objects survive. A returned object waits inactive under a pool root that exists
 * only after the first frame, so most tests run one frame before they return anything. Returning
 * pushes onto the key's stack or releases the object, and renting pops the newest live one and
 * switches it on. The limits come from a shared settings document and the model lookup is a static
 * hook, so the fixture sets both before it creates the factory.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "framework/BaseWorldManager.h"
#include "framework/WorldControl.h"
#include "shell/BaseFactory.h"
#include "shell/SystemSettingDocument.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

using VORN::BaseFactory;
using VORN::eFactoryPoolingCountType;

// Pooled component with a second object attached, so a test can see whether releasing the
// component also releases what the model lookup returns for it.
class Element : public engine::Behaviour {
  VORN_ENGINE_TYPE(Element, engine::Behaviour)
 public:
  engine::Ref<engine::GameObject> model;  // stands in for a pawn's model object
};

// Leaves its pools public so that tests can read stack sizes and keys directly, and records in a
// flag that the hook ran.
class TestFactory : public BaseFactory {
  VORN_ENGINE_TYPE(TestFactory, BaseFactory)
 public:
  VORN::FactoryPool<int64_t, Element> elements;
  VORN::FactoryPool<std::string, engine::GameObject> objects;
  bool initialized = false;

 protected:
  std::string FactoryName() const override { return "TestFactoryRoot"; }
  void Initialized() override { initialized = true; }
};

// Adds no behaviour; its own static type is the key under which a test registers, selects and
// removes a world.
class TestWorld : public Arvelin::WorldControl {
  VORN_ENGINE_TYPE(TestWorld, Arvelin::WorldControl)
};

class BaseFactoryTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    auto doc = std::make_shared<VORN::SystemSettingDocument>();
    // Three different limits, so a tier that reads the wrong setting shows up as a wrong count.
    doc->_factoryCountLimitValue = 3;
    doc->_factoryCountHighLimitValue = 5;
    doc->_factoryCountVeryHighLimitValue = 7;
    VORN::SystemSettingDocument::SetInst(doc);
    // The lookup gives null for a component of another class and for an element without a model;
    // then there is only the element itself to release.
    BaseFactory::SetModelObjectLookup([](engine::Component* c) -> engine::GameObject* {
      auto* e = dynamic_cast<Element*>(c);
      return e ? e->model.Get() : nullptr;
    });
    // No frame has run yet when a test body starts, so the pool root is still missing until the
    // test calls Tick.
    factory = engine::GameObject::Create("Factory")->AddComponent<TestFactory>();
  }
  static Element* NewElement(const std::string& name, bool withModel = false) {
    auto* e = engine::GameObject::Create(name)->AddComponent<Element>();
    if (withModel) e->model = engine::GameObject::Create(name + "_Model");
    return e;
  }
  // The defaults are key 1, limited, with the DEFAULT tier, which means at most three waiting
  // elements.
  void Return(Element* e, int64_t key = 1, bool unlimit = false,
              eFactoryPoolingCountType type = eFactoryPoolingCountType::DEFAULT) {
    factory->Return(factory->elements, key, e, unlimit, type);
  }
  Element* Rent(int64_t key = 1) {
    // Starts from a non-null junk pointer that is never dereferenced. If a failed rent left the
    // output untouched, ok would be false while out is non-null, and the check below would fail.
    Element* out = reinterpret_cast<Element*>(0x1);
    const bool ok = factory->TryRent(factory->elements, key, out);
    EXPECT_EQ(ok, out != nullptr);
    return out;
  }
  TestFactory* factory = nullptr;
};

TEST_F(BaseFactoryTest, FirstFrameMakesThePoolRootThenCallsInitialized) {
  EXPECT_EQ(factory->Factory(), nullptr);
  EXPECT_FALSE(factory->initialized);
  Tick();
  ASSERT_NE(factory->Factory(), nullptr);
  EXPECT_EQ(factory->Factory()->gameObject()->name(), "TestFactoryRoot");
  EXPECT_TRUE(factory->initialized);
}

TEST_F(BaseFactoryTest, PoolRootLivesUnderTheCurrentWorld) {
  // The world must be current before the first frame, because that is when the pool root is made
  // and parented.
  auto* world = engine::GameObject::Create("World")->AddComponent<TestWorld>();
  Arvelin::BaseWorldManager::AddWorld(&TestWorld::StaticType(), world);
  Arvelin::BaseWorldManager::SetCurWorld(&TestWorld::StaticType());
  Tick();
  ASSERT_NE(factory->Factory(), nullptr);
  EXPECT_EQ(factory->Factory()->parent(), world->transform());
  // The pool root and what waits in it go with the world.
  Element* a = NewElement("A");
  Return(a);
  // The Ref is needed to ask about the element after its destruction, when the raw pointer may no
  // longer be used.
  engine::Ref<Element> pooled(a);
  engine::Object::DestroyImmediate(world->gameObject());
  EXPECT_FALSE(pooled.IsAlive());
  EXPECT_EQ(factory->Factory(), nullptr);
  EXPECT_EQ(Rent(), nullptr);
  Arvelin::BaseWorldManager::RemoveWorld(&TestWorld::StaticType());
}

TEST_F(BaseFactoryTest, LimitsComeFromTheSystemSettings) {
  EXPECT_EQ(BaseFactory::GetPoolingMaxCount(eFactoryPoolingCountType::DEFAULT), 3);
  EXPECT_EQ(BaseFactory::GetPoolingMaxCount(eFactoryPoolingCountType::HIGH), 5);
  EXPECT_EQ(BaseFactory::GetPoolingMaxCount(eFactoryPoolingCountType::VERY_HIGH), 7);
  // A value outside the enum falls back to the DEFAULT limit.
  EXPECT_EQ(BaseFactory::GetPoolingMaxCount(static_cast<eFactoryPoolingCountType>(9)), 3);
  // With the settings document gone, the limit reads as 0 instead of failing.
  VORN::SystemSettingDocument::ResetForTests();
  EXPECT_EQ(BaseFactory::GetPoolingMaxCount(eFactoryPoolingCountType::HIGH), 0);
}

TEST_F(BaseFactoryTest, RentIsLastInFirstOutAndReactivates) {
  Tick();
  EXPECT_EQ(Rent(), nullptr);  // never returned to
  Element* a = NewElement("A");
  Element* b = NewElement("B");
  Return(a);
  Return(b);
  // While it waits, an element is inactive and a child of the pool root.
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(a->transform()->parent(), factory->Factory());
  EXPECT_EQ(Rent(), b);
  EXPECT_TRUE(b->gameObject()->activeSelf());
  EXPECT_EQ(b->transform()->parent(), factory->Factory());  // the caller places it
  EXPECT_EQ(Rent(), a);
  EXPECT_EQ(Rent(), nullptr);
}

TEST_F(BaseFactoryTest, FullStackReleasesTheElementAndItsModel) {
  struct Case {
    eFactoryPoolingCountType type;
    bool unlimit;
    size_t pooled;
  };
  // Nine elements are returned in each case and the earliest ones stay: with HIGH, indexes 0 to 4
  // are pooled and 5 to 8 are released with their models. The unlimited case keeps all nine
  // although its tier allows three.
  const Case cases[] = {{eFactoryPoolingCountType::DEFAULT, false, 3},
                        {eFactoryPoolingCountType::HIGH, false, 5},
                        {eFactoryPoolingCountType::VERY_HIGH, false, 7},
                        {eFactoryPoolingCountType::DEFAULT, true, 9}};
  // Each case gets its own key, 100 to 103, so it starts with an empty stack.
  int64_t key = 100;
  Tick();
  for (const auto& c : cases) {
    std::vector<engine::Ref<Element>> made;
    std::vector<engine::Ref<engine::GameObject>> models;
    for (int i = 0; i < 9; ++i) {
      Element* e = NewElement("E" + std::to_string(i), true);
      made.emplace_back(e);
      models.push_back(e->model);
      Return(e, key, c.unlimit, c.type);
    }
    // A frame passes before the liveness checks, so a release that is not immediate has been
    // carried out.
    Tick();
    EXPECT_EQ(factory->elements[key].size(), c.pooled);
    for (size_t i = 0; i < made.size(); ++i) {
      EXPECT_EQ(made[i].IsAlive(), i < c.pooled) << i;
      EXPECT_EQ(models[i].IsAlive(), i < c.pooled) << i;
    }
    ++key;
  }
}

TEST_F(BaseFactoryTest, FirstReturnUnderANewKeyIsPooledWhateverTheLimit) {
  VORN::SystemSettingDocument::ResetForTests();  // limits 0
  Tick();
  engine::Ref<Element> a = NewElement("A");
  engine::Ref<Element> b = NewElement("B");
  // Key 5 has no stack yet, so this return is kept even though the limit is 0. The next one finds
  // an element already waiting and is released.
  Return(a.Get(), 5);
  Return(b.Get(), 5);
  Tick();
  EXPECT_EQ(factory->elements[5].size(), 1u);
  EXPECT_TRUE(a.IsAlive());
  EXPECT_FALSE(b.IsAlive());
}

TEST_F(BaseFactoryTest, DestroyedPooledElementsAreSkipped) {
  Tick();
  Element* a = NewElement("A");
  Element* b = NewElement("B");
  Return(a);
  Return(b);
  // The destroyed element is on top of the stack, so renting has to pass over it to reach the live
  // one beneath.
  engine::Object::DestroyImmediate(b->gameObject());
  EXPECT_EQ(Rent(), a);

  Element* c = NewElement("C");
  Element* d = NewElement("D");
  Return(c, 2);
  Return(d, 2);
  engine::Object::DestroyImmediate(c->gameObject());
  engine::Object::DestroyImmediate(d->gameObject());
  EXPECT_EQ(Rent(2), nullptr);
  // The failed rent also removed both dead entries; the key stays with an empty stack.
  EXPECT_TRUE(factory->elements[2].empty());
}

TEST_F(BaseFactoryTest, ObjectsThatDiedWhileWaitingAreForgotten) {
  Tick();
  // Ten elements go under each of the keys 0 and 1, unlimited because the limit of three would
  // release most of them.
  for (int i = 0; i < 20; ++i) Return(NewElement("E" + std::to_string(i)), i % 2, true);
  engine::Object::DestroyImmediate(factory->elements[0].back()->gameObject());
  EXPECT_NE(Rent(0), nullptr);
  // One of the 20 was destroyed and one rented, which leaves 18; the dead entry no longer counts.
  EXPECT_EQ(factory->PooledCount(), 18u);

  // A world that goes takes its pool root and everything waiting there.
  for (int cycle = 0; cycle < 50; ++cycle) {
    auto* world = engine::GameObject::Create("World")->AddComponent<TestWorld>();
    Arvelin::BaseWorldManager::AddWorld(&TestWorld::StaticType(), world);
    Arvelin::BaseWorldManager::SetCurWorld(&TestWorld::StaticType());
    // Only the first cycle finds a root here, the one from the opening frame with 18 elements
    // under it. Later cycles lost theirs with the previous world.
    if (factory->Factory()) engine::Object::DestroyImmediate(factory->Factory()->gameObject());
    factory->CreateFactoryObject("TestFactoryRoot");
    // Keys never repeat between cycles: 100 to 119, then 120 to 139. No later return touches an
    // old stack, so a count that stays at 20 shows that the factory drops dead entries by itself.
    for (int i = 0; i < 20; ++i) Return(NewElement("W" + std::to_string(i)), 100 + cycle * 20 + i);
    EXPECT_EQ(factory->PooledCount(), 20u) << cycle;
    engine::Object::DestroyImmediate(world->gameObject());
    Arvelin::BaseWorldManager::RemoveWorld(&TestWorld::StaticType());
  }
  Return(NewElement("After"));  // released: there is no pool root
  EXPECT_EQ(factory->PooledCount(), 0u);
}

TEST_F(BaseFactoryTest, ManyWaitingInTurnsAreEachCountedOnceAndNeverPooledTwice) {
  Tick();
  std::vector<Element*> all;
  for (int i = 0; i < 200; ++i) all.push_back(NewElement("M" + std::to_string(i)));
  for (int round = 0; round < 6; ++round) {
    for (size_t i = 0; i < all.size(); ++i) Return(all[i], static_cast<int64_t>(i % 7), true);
    // Returns 40 of the 200 a second time under the same key; the count has to stay at 200.
    for (size_t i = 0; i < all.size(); i += 5) Return(all[i], static_cast<int64_t>(i % 7), true);  // waiting already
    EXPECT_EQ(factory->PooledCount(), all.size()) << round;
    for (Element* e : all) EXPECT_TRUE(factory->IsPooled(e->gameObject())) << round;
    size_t rented = 0;
    for (int64_t key = 0; key < 7; ++key) {
      // Empties each key until renting gives null. Keys 0 to 3 hold 29 elements each and 4 to 6
      // hold 28, together 200.
      while (Element* e = Rent(key)) {
        EXPECT_FALSE(factory->IsPooled(e->gameObject())) << round;
        ++rented;
      }
    }
    EXPECT_EQ(rented, all.size()) << round;
    EXPECT_EQ(factory->PooledCount(), 0u) << round;
  }
}

TEST_F(BaseFactoryTest, ReturnBeforeTheFirstFrameOrAfterTheWorldIsGoneReleases) {
  Element* early = NewElement("Early", true);
  engine::Ref<Element> earlyRef(early);
  engine::Ref<engine::GameObject> model = early->model;
  Return(early);
  Tick();
  EXPECT_FALSE(earlyRef.IsAlive());
  EXPECT_FALSE(model.IsAlive());
  // Without a pool root the element is released before a stack is made for its key.
  EXPECT_TRUE(factory->elements.empty());

  engine::Object::DestroyImmediate(factory->Factory()->gameObject());
  Element* late = NewElement("Late");
  engine::Ref<Element> lateRef(late);
  Return(late);
  Tick();
  EXPECT_FALSE(lateRef.IsAlive());
}

TEST_F(BaseFactoryTest, DestroyedElementsAreIgnored) {
  Tick();
  Element* a = NewElement("A");
  engine::Object::DestroyImmediate(a->gameObject());
  Return(a);
  // The template arguments are spelled out because nullptr gives no element type to deduce.
  factory->Return<int64_t, Element>(factory->elements, 1, nullptr, false, eFactoryPoolingCountType::DEFAULT);
  EXPECT_TRUE(factory->elements.empty());
}

TEST_F(BaseFactoryTest, ADoubleReturnNeverPoolsOneObjectTwice) {
  Tick();
  Element* a = NewElement("A");
  Return(a);
  Return(a);
  Return(a, 2);  // not under another key either
  EXPECT_EQ(factory->elements[1].size(), 1u);
  // The refused return does not even create a stack for key 2.
  EXPECT_EQ(factory->elements.count(2), 0u);
  EXPECT_EQ(Rent(), a);
  EXPECT_EQ(Rent(), nullptr);
  // Once rented it may come back again.
  Return(a);
  EXPECT_EQ(Rent(), a);

  engine::GameObject* fx = engine::GameObject::Create("FX_Hit");
  // Plain objects follow the same rule: the second return of the same object adds nothing.
  factory->ReturnObject(factory->objects, std::string("FX_Hit"), fx, false, eFactoryPoolingCountType::DEFAULT);
  factory->ReturnObject(factory->objects, std::string("FX_Hit"), fx, false, eFactoryPoolingCountType::DEFAULT);
  EXPECT_EQ(factory->objects["FX_Hit"].size(), 1u);
}

TEST_F(BaseFactoryTest, PlainObjectsPoolTheSameWay) {
  Tick();
  const std::string key = "FX_Dead";
  engine::GameObject* first = engine::GameObject::Create("one");
  engine::GameObject* second = engine::GameObject::Create("two");
  factory->ReturnObject(factory->objects, key, first, false, eFactoryPoolingCountType::DEFAULT);
  factory->ReturnObject(factory->objects, key, second, false, eFactoryPoolingCountType::DEFAULT);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_TRUE(factory->IsPooled(first));
  engine::GameObject* out = nullptr;
  ASSERT_TRUE(factory->TryObjectRent(factory->objects, key, out));
  EXPECT_EQ(out, second);
  EXPECT_TRUE(second->activeSelf());
  EXPECT_FALSE(factory->IsPooled(second));
  ASSERT_TRUE(factory->TryObjectRent(factory->objects, key, out));
  EXPECT_EQ(out, first);
  EXPECT_FALSE(factory->TryObjectRent(factory->objects, key, out));
  // A failed rent clears the output, which still held the object from the previous rent.
  EXPECT_EQ(out, nullptr);
  EXPECT_FALSE(factory->TryObjectRent(factory->objects, std::string("unknown"), out));
}

}  // namespace
