// The input-action system: parsing the three action-map documents; one
// frame's input update over the game's full action set with ten actions
// firing (ten key presses, or releases, per frame), per frame and per device
// event, heap allocations counted; and the navigation snapping of one talk
// step (three placements) on the baked terrain.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NavMeshData.h"
#include "engine/Navigation.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputDevices.h"
#include "shell/Extensions.h"
#include "tests/support/AllocationCounter.h"

namespace bench_engine_input_bench {

namespace {

using engine::KeyCode;
using engine::Vector3;
using engine::input::InputActionAsset;

std::string ReadDocument(const char* name) {
  std::ifstream in(std::string(VORN_SOURCE_DIR) + "/presentation/input/documents/" + name + ".json");
  if (!in) throw std::runtime_error(std::string("document missing: ") + name);
  return {std::istreambuf_iterator<char>(in), {}};
}

const std::vector<std::string>& Documents() {
  static const std::vector<std::string> docs = {ReadDocument("InputAction_VORN"), ReadDocument("BarrackInputManager"),
                                                ReadDocument("WorldMapInputManager")};
  return docs;
}

void BM_ParseTheThreeDocuments(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& text : Documents()) benchmark::DoNotOptimize(InputActionAsset::FromJson(text));
}
BENCHMARK(BM_ParseTheThreeDocuments)->Unit(benchmark::kMillisecond);

// Ten keys of "UIControls", each bound once; with the movement keys and the
// rest of the game's maps enabled beside them.
constexpr KeyCode kTenKeys[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4, KeyCode::Alpha5,
                                KeyCode::I,      KeyCode::K,      KeyCode::M,      KeyCode::F5,     KeyCode::F6};

void BM_DispatchTenActionsPerFrame(benchmark::State& state) {
  engine::Engine::Reset();
  engine::Log::SetEnabled(false);
  auto asset = InputActionAsset::FromJson(Documents()[0]);
  int64_t fired = 0;
  for (const auto& map : asset->actionMaps())
    for (const auto& a : map->actions()) {
      a->started.Add([&fired](const engine::input::CallbackContext&) { ++fired; });
      a->performed.Add([&fired](const engine::input::CallbackContext&) { ++fired; });
      a->canceled.Add([&fired](const engine::input::CallbackContext&) { ++fired; });
    }
  asset->Enable();
  bool down = false;
  auto frame = [&] {
    down = !down;
    for (KeyCode k : kTenKeys)
      engine::input::InputDevices::QueueEvent(
          {down ? engine::input::DeviceEvent::Type::KeyDown : engine::input::DeviceEvent::Type::KeyUp, 0, false, k, {}});
    engine::input::InputDevices::Update();
  };
  for (int i = 0; i < 4; ++i) frame();  // warm the lists
  const uint64_t before = vorn::test::AllocationCount();
  int64_t frames = 0;
  fired = 0;
  for (auto _ : state) {
    frame();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      frames ? static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(frames) : 0.0;
  state.counters["callbacks_per_frame"] = frames ? static_cast<double>(fired) / static_cast<double>(frames) : 0.0;
  state.counters["events_per_frame"] = 10;
  state.counters["per_event"] = benchmark::Counter(static_cast<double>(frames) * 10.0,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  asset.reset();
  engine::Engine::Reset();
}
BENCHMARK(BM_DispatchTenActionsPerFrame)->Unit(benchmark::kMicrosecond);

// The pointer and two touches moving every frame over the full set: the
// per-frame deltas, positions and the touch contacts.
void BM_DispatchTouchAndPointerMoves(benchmark::State& state) {
  engine::Engine::Reset();
  auto asset = InputActionAsset::FromJson(Documents()[0]);
  asset->Enable();
  using T = engine::input::DeviceEvent::Type;
  engine::input::InputDevices::QueueEvent({T::TouchBegin, 0, false, KeyCode::None, {100, 100}});
  engine::input::InputDevices::QueueEvent({T::TouchBegin, 1, false, KeyCode::None, {300, 100}});
  engine::input::InputDevices::Update();
  float x = 0;
  const uint64_t before = vorn::test::AllocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    x = x > 500 ? 0 : x + 1;
    engine::input::InputDevices::QueueEvent({T::TouchMove, 0, false, KeyCode::None, {100 + x, 100}});
    engine::input::InputDevices::QueueEvent({T::TouchMove, 1, false, KeyCode::None, {300 - x, 100}});
    engine::input::InputDevices::QueueEvent({T::PointerMove, 0, false, KeyCode::None, {x, x}});
    engine::input::InputDevices::Update();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      frames ? static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(frames) : 0.0;
  state.counters["per_event"] = benchmark::Counter(static_cast<double>(frames) * 3.0,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  asset.reset();
  engine::Engine::Reset();
}
BENCHMARK(BM_DispatchTouchAndPointerMoves)->Unit(benchmark::kMicrosecond);

// One talk step places three heroes around the speaking NPC and snaps each
// onto the mesh; two of them stand just off the mesh's edge (the widening
// search), one on it.
void BM_SnapOneTalkStep(benchmark::State& state) {
  engine::Engine::Reset();
  std::ifstream in(std::string(VORN_NAV_FIXTURES_DIR) + "/terrain.navtiles", std::ios::binary);
  if (!in) throw std::runtime_error("terrain.navtiles missing");
  engine::AssetCatalogue::RegisterBytes("nav/terrain", {std::istreambuf_iterator<char>(in), {}});
  engine::GameObject::Create("Terrain")->AddComponent<engine::NavMeshData>()->SetAssetKey("nav/terrain");
  engine::NavMeshHit hit;
  Vector3 edge;
  bool found = false;
  for (float y = 40; y > -40 && !found; y -= 1)
    if (engine::NavMesh::SamplePosition({509, y, 10}, hit, 12.0f, engine::NavMesh::AllAreas)) {
      edge = hit.position;
      found = true;
    }
  if (!found) throw std::runtime_error("no east edge");
  const Vector3 places[] = {edge + Vector3(1.5f, 0, 0), edge + Vector3(1.2f, 0, 1.0f), edge + Vector3(-2.0f, 0, 0)};
  for (auto _ : state)
    for (const Vector3& p : places) benchmark::DoNotOptimize(VORN::Extensions::ToSamplePosition(p));
  engine::Engine::Reset();
}
BENCHMARK(BM_SnapOneTalkStep)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_engine_input_bench
