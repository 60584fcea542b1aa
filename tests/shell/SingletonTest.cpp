/*
 * Checks the single-instance component base through a small subclass that counts its callbacks.
 * The first instance, whether made on demand or placed in the scene, is registered and
 * initialised; a later one is reported to the first and destroyed. That registration lives in
 * static state which outlasts the objects, so the fixture clears it before and after each test.
 * Object destruction that is not immediate needs a frame, which the tests run with Tick.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "shell/Singleton.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

class GameSingleton : public VORN::Singleton<GameSingleton> {
  VORN_ENGINE_TYPE(GameSingleton, VORN::Singleton<GameSingleton>)

 public:
  static inline int inits = 0;
  static inline int duplicates = 0;
  static inline GameSingleton* lastDuplicate = nullptr;
  static void Clear() {
    // Besides the counters, the base's own record must go: once an instance has been destroyed,
    // IsInstance stays false until this call.
    InitMember();
    inits = duplicates = 0;
    lastDuplicate = nullptr;
  }

 protected:
  void InitSingleton() override { ++inits; }
  void DuplicateDetection(GameSingleton* duplicate) override {
    ++duplicates;
    lastDuplicate = duplicate;
  }
};

class SingletonTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    GameSingleton::Clear();
  }
  void TearDown() override {
    GameSingleton::Clear();
    ShellTest::TearDown();
  }
};

TEST_F(SingletonTest, InsMakesOneObjectNamedAfterTheClassAndInitialisesOnce) {
  EXPECT_FALSE(GameSingleton::IsInstance());
  GameSingleton* a = GameSingleton::Ins();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->gameObject()->name(), "GameSingleton");
  EXPECT_TRUE(a->gameObject()->isPersistent());
  EXPECT_EQ(GameSingleton::Ins(), a);
  EXPECT_EQ(GameSingleton::Ins(), a);
  EXPECT_EQ(GameSingleton::inits, 1);
  EXPECT_TRUE(GameSingleton::IsInstance());
  EXPECT_EQ(GameSingleton::initInstance(), a);
}

TEST_F(SingletonTest, AnObjectCreatedInTheSceneRegistersItself) {
  auto* placed = engine::GameObject::Create("Placed")->AddComponent<GameSingleton>();
  EXPECT_EQ(GameSingleton::inits, 1);
  EXPECT_EQ(GameSingleton::Ins(), placed);
  EXPECT_EQ(GameSingleton::inits, 1);
}

TEST_F(SingletonTest, ASecondObjectIsDestroyedAndTheFirstIsTold) {
  GameSingleton* first = GameSingleton::Ins();
  engine::GameObject* second = engine::GameObject::Create("Second");
  // The Ref can still be asked whether the object lives after it has been destroyed, which the
  // plain pointer cannot.
  engine::Ref<engine::GameObject> secondRef(second);
  auto* dup = second->AddComponent<GameSingleton>();
  EXPECT_EQ(GameSingleton::duplicates, 1);
  // Checked before the frame runs, while the duplicate still exists; afterwards the pointer would
  // only be a stale address.
  EXPECT_EQ(GameSingleton::lastDuplicate, dup);
  Tick();
  EXPECT_FALSE(secondRef.IsAlive());
  EXPECT_EQ(GameSingleton::Ins(), first);
  EXPECT_EQ(GameSingleton::inits, 1);
  EXPECT_TRUE(GameSingleton::IsInstance());
}

TEST_F(SingletonTest, DestructionIsRecordedUntilInitMember) {
  GameSingleton* first = GameSingleton::Ins();
  // Immediate destruction, so the next two checks need no Tick in between.
  engine::Object::DestroyImmediate(first->gameObject());
  EXPECT_FALSE(GameSingleton::IsInstance());
  EXPECT_TRUE(GameSingleton::isDestroy());
  GameSingleton* again = GameSingleton::Ins();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(GameSingleton::inits, 2);  // the new instance is initialised
  EXPECT_FALSE(GameSingleton::IsInstance());  // until the state is cleared
  GameSingleton::Clear();
  Tick();
  EXPECT_FALSE(GameSingleton::isDestroy());
  EXPECT_NE(GameSingleton::Ins(), nullptr);
  EXPECT_TRUE(GameSingleton::IsInstance());
}

}  // namespace
