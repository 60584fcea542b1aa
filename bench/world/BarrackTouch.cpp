// A tap on a start hero in the barrack hall, with no window up or with a
// start-team screen of state.range(0) graphics away from the hero: the touch's start (UI hit test, pick ray)
// and end (click, zoom-in event and its answer), then the zoom-out that
// makes the next tap a tap from the start view again. Reports heap
// allocations per tap.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputScript.h"
#include "engine/physics/Colliders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/PawnModel.h"
#include "presentation/input/BarrackInputManager.h"
#include "shell/Cameras.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "tests/support/AllocationCounter.h"
#include "world/worlds/BarrackHallWorld.h"

namespace VORN {
struct BarrackHallTestAccess {
  static std::vector<engine::Ref<PlayerPawn>>& StartList(WORLD_BarrackHall_01& hall) {
    return hall._startCharacterList;
  }
};
}  // namespace VORN

namespace bench_world_barrack_touch {

namespace {

using namespace VORN;

void BM_BarrackTouchEvent(benchmark::State& state) {
  engine::Engine::Reset();  // each row on its own scene
  engine::Log::SetEnabled(false);
  auto* bus = engine::GameObject::Create("EventManager")->AddComponent<EventManager>();
  engine::GameObject* root = engine::GameObject::Create("WORLD_BarrackHall_01");
  engine::GameObject* cameras = engine::GameObject::Create("WORLD_CAMERA");
  cameras->transform()->SetParent(root->transform(), false);
  for (const char* name : {"CAM_BarrackStart", "CAM_BarrackMain", "CAM_BarrackMake", "CAM_Character_0"}) {
    engine::GameObject* cam = engine::GameObject::Create(name);
    cam->transform()->SetParent(cameras->transform(), false);
    cam->AddComponent<engine::VirtualCamera>();
  }
  engine::GameObject* pos = engine::GameObject::Create("TM_BarrackCameraPos");
  pos->transform()->SetParent(cameras->transform(), false);
  engine::GameObject* main = engine::GameObject::Create("CAM_WorldMain");
  main->transform()->SetParent(pos->transform(), false);
  main->AddComponent<engine::Camera>();
  main->AddComponent<WorldCamera>();
  auto* hall = root->AddComponent<WORLD_BarrackHall_01>();
  engine::GameObject* go = engine::GameObject::Create("Hero");
  go->transform()->SetParent(hall->transform(), false);
  go->transform()->SetPosition({0.0f, 0.0f, 5.0f});
  go->SetLayer(Consts::LAYER_INDEX_CHARACTER);
  go->AddComponent<engine::BoxCollider>()->SetSize({1.0f, 2.0f, 1.0f});
  auto* hero = go->AddComponent<PlayerPawn>();
  engine::GameObject* model = engine::GameObject::Create("MODEL");
  model->transform()->SetParent(go->transform(), false);
  hero->SetupModel(model->AddComponent<PawnModel>());
  hero->ApplyTableIndex(101);
  BarrackHallTestAccess::StartList(*hall).emplace_back(hero);
  engine::Physics::SyncTransforms();
  engine::Engine::RunFrames(2, 1.0f / 60.0f);  // the hall subscribes on its first frame
  bus->OnBarrackCameraTouchActive(true);

  const auto at = hall->StartHeroScreenPoint(101);
  if (!at) {
    state.SkipWithError("the hero is not on the barrack camera's screen");
    return;
  }
  // The screen's graphics: slots in strips along the bottom edge.
  engine::GameObject* canvas = engine::GameObject::Create("UIPanel_BarrackStartTeam_New");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::GraphicRaycaster>();
  for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
    engine::GameObject* slot = engine::GameObject::Create("Slot_" + std::to_string(i));
    slot->transform()->SetParent(canvas->transform(), false);
    auto* rect = slot->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({8.0f, 8.0f});
    rect->SetAnchoredPosition({10.0f * static_cast<float>(i % 60), 5.0f + 10.0f * static_cast<float>(i / 60)});
    slot->AddComponent<engine::Image>();
  }
  // The finger stays down at the hero's point; the handlers read it there.
  engine::input::InputScript().TouchBegin(0, *at);
  engine::Engine::RunFrames(2, 1.0f / 60.0f);
  bus->OnBarrackCharacterZoomOut();
  engine::input::CallbackContext touch;
  touch.action = hall->Controls()->BarrackCameraRotation().PrimaryContact();
  touch.phase = engine::input::InputActionPhase::Started;
  const auto tap = [&] {
    hall->PrimaryCameraStartTouch(touch);
    hall->PrimaryCameraEndTouch(touch);
    const bool zoomed = hall->BarrackCameraState() == WORLD_BarrackHall_01::eCameraState::ZOOMIN;
    bus->OnBarrackCharacterZoomOut();
    return zoomed;
  };
  if (!tap() || !tap()) {
    state.SkipWithError("a tap on the hero does not zoom in");
    return;
  }
  int64_t zooms = 0;
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) zooms += tap() ? 1 : 0;
  state.counters["allocs_per_op"] = static_cast<double>(vorn::test::AllocationCount() - before) /
                                    static_cast<double>(state.iterations());
  state.counters["zooms_per_op"] = static_cast<double>(zooms) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BarrackTouchEvent)->Arg(0)->Arg(120)->Unit(benchmark::kMicrosecond);

// The UI hit test alone for a tap that lands on a window over the hero (a
// panel and its button): two hits, into the hall's kept list.
void BM_BarrackTouchOnWindow(benchmark::State& state) {
  engine::Engine::Reset();
  engine::Log::SetEnabled(false);
  engine::GameObject* root = engine::GameObject::Create("WORLD_BarrackHall_01");
  auto* hall = root->AddComponent<WORLD_BarrackHall_01>();
  engine::GameObject* canvas = engine::GameObject::Create("UIPanel_Over");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::GraphicRaycaster>();
  engine::Transform* parent = canvas->transform();
  for (const char* name : {"Panel", "Button"}) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({200.0f, 200.0f});
    go->AddComponent<engine::Image>();
    parent = go->transform();
  }
  engine::Engine::RunFrames(2, 1.0f / 60.0f);
  const engine::Vector3 middle = canvas->transform()->position();
  const engine::Vector2 at{middle.x, middle.y};
  if (!hall->IsPointerOverUIObject(at) || !hall->IsPointerOverUIObject(at)) {
    state.SkipWithError("the window does not take the tap");
    return;
  }
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(hall->IsPointerOverUIObject(at));
  state.counters["allocs_per_op"] = static_cast<double>(vorn::test::AllocationCount() - before) /
                                    static_cast<double>(state.iterations());
}
BENCHMARK(BM_BarrackTouchOnWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_world_barrack_touch
