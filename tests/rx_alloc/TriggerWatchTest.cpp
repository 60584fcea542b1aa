// Objects kept inactive (pooled effects, hidden windows) hold triggers that
// are checked at every frame's end until they wake or die: while none dies
// a frame takes nothing from the heap, and a death is still noticed.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "rx/Disposable.h"
#include "rx/ObservableTriggers.h"
#include "tests/support/AllocationCounter.h"

namespace {

TEST(TriggerWatch, FramesWithSleepingTriggersAllocateNothingAndADeathIsStillNoticed) {
  engine::Engine::Reset();
  std::vector<engine::GameObject*> asleep;
  int disposed = 0;
  for (int i = 0; i < 8; ++i) {
    engine::GameObject* go = engine::GameObject::Create("Asleep");
    go->SetActive(false);
    rx::AddTo(rx::Disposable::Create([&disposed] { ++disposed; }), go);
    asleep.push_back(go);
  }
  engine::Engine::RunFrames(10, 0.25f);
  const uint64_t before = vorn::test::AllocationCount();
  engine::Engine::RunFrames(100, 0.25f);
  EXPECT_EQ(vorn::test::AllocationCount() - before, 0u);
  EXPECT_EQ(disposed, 0);
  engine::Object::Destroy(asleep[3]);
  engine::Engine::RunFrames(2, 0.25f);
  EXPECT_EQ(disposed, 1) << "the one that died, at its frame's end";
  engine::Engine::Reset();
}

}  // namespace
