// The floating layer's hot paths: the placement pass with 1,000 numbers
// alive (goal <= 300 us a frame), one hit with its rent, set-up and trim
// (<= 2 us), the view test over 1,000 numbers (<= 100 us), and a fight of
// 300 pawns taking 1,000 hits a second with the limit at 3 (<= 500 us a
// frame mean). None allocates once warm.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Camera.h"
#include "engine/CameraAfterUpdate.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Templates.h"
#include "pawns/core/PawnServices.h"
#include "pawns/kinds/PawnKinds.h"
#include "shell/AssetManager.h"
#include "shell/CameraManager.h"
#include "shell/Cameras.h"
#include "shell/EventManager.h"
#include "shell/GameMode.h"
#include "shell/SystemSettingDocument.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cOptionData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tests/support/AllocationCounter.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIServices.h"
#include "ui/framework/UITemplates.h"
#include "ui/hud/floating/UISystem_Floating.h"

namespace bench_ui_hud_floating {

namespace {

using VORN::eFloatingType;
using VORN::eTeamTags;
using VORN::UISystem_Floating;

constexpr float kDt = 1.0f / 60.0f;

class BenchZone final : public VORN::IPawnZoneWorld, public VORN::IPawnWorld {
 public:
  engine::Ref<VORN::CharacterPawn> leader;
  VORN::IPawnZoneWorld* curZoneWorld() override { return this; }
  VORN::CharacterPawn* FindPawnFormFamilyUid(uint64_t) override { return leader.Get(); }
};

BenchZone& Zone() {
  static BenchZone zone;
  return zone;
}

// A field with the layer, a camera at the origin looking along +z, the
// leader 60 units ahead and `pawns` targets around it.
struct Field {
  UISystem_Floating* layer = nullptr;
  std::vector<engine::Transform*> targets;
};

Field Boot(int pawns, float clipLength) {
  engine::Log::SetEnabled(false);
  engine::Engine::Reset();
  VORN::TableManager::ResetForTests();
  VORN::CameraManager::ResetForTests();
  VORN::GameMode::SetIsCompleteLoad(true);
  engine::Screen::SetResolution(1280, 720);
  VORN::RegisterUITemplates();
  engine::Templates::Override("UIEntry_FloatingDamageInfo", "clipLength", engine::Any(clipLength));
  VORN::Utils::SetPopupServices(std::make_shared<VORN::UIPopupServices>());
  auto* assets = engine::GameObject::Create("AssetManager")->AddComponent<VORN::AssetManager>();
  assets->StartRoutine(assets->Initialize());
  engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
  VORN::DataManager::ResetForTests();
  VORN::DataManager* dm = VORN::DataManager::inst();
  dm->Initialize(engine::GameObject::Create("GAME_MAIN"));
  for (int32_t slot = 0; slot < 3; ++slot)
    dm->SetUserPawnData(slot, std::make_shared<VORN::cUserPawnData>(100 + slot, 7 + slot, 1, 1000));
  dm->OptionData().SetConfigDataCategory(
      VORN::eOptionCategory::GRAPHIC_2, static_cast<int32_t>(VORN::eOptionGraphic_2::GRAPHIC_FLOATING_INDIVIDUAL));
  VORN::SystemSettingDocument::SetInst(VORN::SystemSettingDocument::Parse(R"({"_damageFloatingLimit":3})"));
  VORN::PawnServices services;
  services.world = &Zone();
  VORN::PawnServices::Set(services);
  engine::GameObject* cam = engine::GameObject::Create("CAM_WorldMain");
  cam->AddComponent<engine::Camera>()->SetFieldOfView(60.0f);
  VORN::CameraManager::SetCamera(VORN::CameraManager::kWorldMain, cam->AddComponent<VORN::WorldCamera>());
  auto* leader = engine::GameObject::Create("leader")->AddComponent<VORN::PlayerPawn>();
  leader->ApplyPawnData(dm->UserPawnDatas()[0]);
  leader->transform()->SetPosition(engine::Vector3(0, 0, 60));
  Zone().leader = leader;
  auto* ui = engine::GameObject::Create("UIManager")->AddComponent<VORN::UIManager>();
  ui->StartRoutine(ui->Initialize());
  engine::Engine::RunFrames(3, kDt);
  ui->StartRoutine(VORN::UIManager::PostCreateUIs());
  engine::Engine::RunFrames(3, kDt);
  Field field;
  field.layer = UISystem_Floating::Instance();
  for (int i = 0; i < pawns; ++i) {
    engine::GameObject* go = engine::GameObject::Create("target");
    go->transform()->SetPosition(engine::Vector3(static_cast<float>(i % 20) - 10.0f, 0, 55.0f + static_cast<float>(i / 20)));
    field.targets.push_back(go->transform());
  }
  return field;
}

void Shutdown() {
  engine::Engine::Reset();
  VORN::PawnServices::Reset();
  VORN::Utils::SetPopupServices(nullptr);
  VORN::CameraManager::ResetForTests();
  VORN::DataManager::ResetForTests();
}

VORN::cFloatingDamageInfoEvent HitOn(engine::Transform* target, int32_t pawnId, int32_t value) {
  VORN::cFloatingDamageInfoEvent e;
  e._targetPawnId = pawnId;
  e._target = target;
  e._targetTableIndex = 1;
  e._value = value;
  e._floatingType = eFloatingType::COMMON;
  e._teamTag = eTeamTags::RedTeam;
  return e;
}

void CountAllocations(benchmark::State& state, uint64_t before, int64_t units) {
  state.counters["allocs/iter"] =
      static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(units > 0 ? units : 1);
}

// 1,000 numbers alive (334 pawns at the limit of 3): one placement pass.
void BM_PlacementPass1000(benchmark::State& state) {
  Field f = Boot(334, 1e6f);
  for (int i = 0; i < 1000; ++i) f.layer->OnDamage(HitOn(f.targets[static_cast<size_t>(i % 334)], 1000 + i % 334, i + 1));
  engine::CameraAfterUpdate::Run();
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) engine::CameraAfterUpdate::Run();
  CountAllocations(state, before, state.iterations());
  state.counters["alive"] = static_cast<double>(engine::CameraAfterUpdate::Count());
  Shutdown();
}
BENCHMARK(BM_PlacementPass1000)->Unit(benchmark::kMicrosecond);

// One hit on a pawn whose queue is full: rent, set-up, rises and the trim.
void BM_OneHit(benchmark::State& state) {
  Field f = Boot(64, 1e6f);
  int32_t n = 0;
  for (int i = 0; i < 64 * 4; ++i) f.layer->OnDamage(HitOn(f.targets[static_cast<size_t>(i % 64)], 1000 + i % 64, i + 1));
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    const size_t p = static_cast<size_t>(n++ % 64);
    f.layer->OnDamage(HitOn(f.targets[p], 1000 + static_cast<int32_t>(p), n));
  }
  CountAllocations(state, before, state.iterations());
  Shutdown();
}
BENCHMARK(BM_OneHit)->Unit(benchmark::kMicrosecond);

// The view test of 1,000 numbers (what the ten-frame interval spreads out).
void BM_ViewTest1000(benchmark::State& state) {
  Field f = Boot(334, 1e6f);
  for (int i = 0; i < 1000; ++i) f.layer->OnDamage(HitOn(f.targets[static_cast<size_t>(i % 334)], 1000 + i % 334, i + 1));
  std::vector<VORN::UIEntry_FloatingInfo*> entries = f.layer->AllEntries();
  const uint64_t before = vorn::test::AllocationCount();
  int visible = 0;
  for (auto _ : state) {
    for (VORN::UIEntry_FloatingInfo* e : entries) visible += e->IsParentActive() ? 1 : 0;
  }
  benchmark::DoNotOptimize(visible);
  CountAllocations(state, before, state.iterations());
  state.counters["entries"] = static_cast<double>(entries.size());
  Shutdown();
}
BENCHMARK(BM_ViewTest1000)->Unit(benchmark::kMicrosecond);

// 300 pawns, 1,000 hits a second spread over the frames, limit 3, clips of
// one second, raised on the event bus: whole frames of the engine with the
// layer's work in them.
void BM_Fight300Pawns(benchmark::State& state) {
  Field f = Boot(300, 1.0f);
  int64_t hits = 0;
  double owed = 0;
  auto frame = [&] {
    owed += 1000.0 * kDt;
    for (; owed >= 1.0; owed -= 1.0, ++hits) {
      const size_t p = static_cast<size_t>((hits * 7919) % 300);
      VORN::EventManager::inst()->OnFloatingDamageInfo(1000 + static_cast<int32_t>(p), f.targets[p], 1,
                                                       static_cast<int32_t>(hits % 9000 + 1), eFloatingType::COMMON,
                                                       eTeamTags::RedTeam, false, false);
    }
    engine::Engine::Tick(kDt);
  };
  for (int i = 0; i < 180; ++i) frame();  // warm: pools at their peak
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) frame();
  CountAllocations(state, before, state.iterations());
  state.counters["made"] = static_cast<double>(f.layer->MadeDamageCount());
  Shutdown();
}
BENCHMARK(BM_Fight300Pawns)->Unit(benchmark::kMicrosecond);

// The same field's frames without a hit: what the frame costs and takes from
// the heap without the layer's work (the baseline of the fight above).
void BM_FieldFrameWithoutHits(benchmark::State& state) {
  Field f = Boot(300, 1.0f);
  for (int i = 0; i < 180; ++i) engine::Engine::Tick(kDt);
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) engine::Engine::Tick(kDt);
  CountAllocations(state, before, state.iterations());
  Shutdown();
}
BENCHMARK(BM_FieldFrameWithoutHits)->Unit(benchmark::kMicrosecond);

// The fight's hits straight into the layer, without the bus or the frame.
void BM_Fight300PawnsLayerOnly(benchmark::State& state) {
  Field f = Boot(300, 1.0f);
  int64_t hits = 0;
  double owed = 0;
  auto frame = [&] {
    owed += 1000.0 * kDt;
    for (; owed >= 1.0; owed -= 1.0, ++hits) {
      const size_t p = static_cast<size_t>((hits * 7919) % 300);
      f.layer->OnDamage(HitOn(f.targets[p], 1000 + static_cast<int32_t>(p), static_cast<int32_t>(hits % 9000 + 1)));
    }
    engine::CameraAfterUpdate::Run();
  };
  for (int i = 0; i < 180; ++i) frame();
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) frame();
  CountAllocations(state, before, state.iterations());
  Shutdown();
}
BENCHMARK(BM_Fight300PawnsLayerOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_hud_floating
