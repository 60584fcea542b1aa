// Name plates and map icons: 200 plates placed in one frame (goal <= 60 us),
// the 100 ms re-order of 200 plates (<= 100 us), one status event reaching
// 200 plates (<= 20 us), 500 plates under 2,000 status events a second
// (<= 1 ms a frame), and one icon rent and return (<= 0.2 us). None
// allocates once warm.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/AssetCatalogue.h"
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
#include "state/cMonsterPawnData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tests/support/AllocationCounter.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIServices.h"
#include "ui/framework/UITemplates.h"
#include "ui/hud/floating/UIEntry_FloatingCharacterInfo.h"
#include "ui/hud/floating/UISystem_Floating.h"
#include "ui/hud/minimap/MapIconPools.h"

namespace bench_ui_hud_plates {

namespace {

// Each benchmark here builds its own world, warms the path it measures, reads the allocation
// count, runs the timed loop and reports counters before tearing the world down. Four of them go
// through BootPlates, which returns raw pointers to the floating layer and the pawns; the icon
// benchmark needs only BootEngine. The managers and the bench zone are shared by the whole
// process, so each boot resets or overwrites what the last one left. Counters must be taken before
// ShutdownPlates, because the plate count is read from the live layer.
constexpr float kPlateDt = 1.0f / 60.0f;

// Plays both the zone and the world for the pawn code: the zone hands itself back as its own
// world, so one object answers both interfaces.
class PlateBenchZone final : public VORN::IPawnZoneWorld, public VORN::IPawnWorld {
 public:
  // Assigned in BootPlates once the leader pawn exists, and overwritten by each later boot.
  engine::Ref<VORN::CharacterPawn> leader;
  VORN::IPawnZoneWorld* curZoneWorld() override { return this; }
  // The uid is ignored: whichever family is asked for, the answer is the one leader.
  VORN::CharacterPawn* FindPawnFormFamilyUid(uint64_t) override { return leader.Get(); }
};

// A function static, so the pointer put into PawnServices stays valid across every boot and
// shutdown in the process.
PlateBenchZone& PlateZone() {
  static PlateBenchZone zone;
  return zone;
}

// What a benchmark needs from a booted scene. It owns nothing: the pointers are good only until
// ShutdownPlates. Index i of pawns holds the monster with pawn id 1000 + i.
struct PlateField {
  VORN::UISystem_Floating* layer = nullptr;
  std::vector<VORN::CharacterPawn*> pawns;
};

// The common ground for the plate and icon benchmarks. Resets come before anything is created, and
// templates are registered before the objects that may be built from them. Logging is turned off
// first so that it adds neither time nor allocations.
void BootEngine() {
  engine::Log::SetEnabled(false);
  engine::Engine::Reset();
  VORN::TableManager::ResetForTests();
  VORN::CameraManager::ResetForTests();
  VORN::GameMode::SetIsCompleteLoad(true);
  engine::Screen::SetResolution(1280, 720);
  VORN::RegisterUITemplates();
  // A bare icon with just the component on its root is enough for BM_MapIconRentReturn, which
  // rents this kind.
  engine::Templates::Register("PAWNICON_PERSON",
                              [](engine::TemplateContext& t) { t.root().AddComponent<VORN::MovingIconEntry>(); });
  VORN::Utils::SetPopupServices(std::make_shared<VORN::UIPopupServices>());
  auto* assets = engine::GameObject::Create("AssetManager")->AddComponent<VORN::AssetManager>();
  // The routine is started here but this function runs no frames; the caller supplies them, either
  // in BootPlates or in the icon benchmark's wait loop.
  assets->StartRoutine(assets->Initialize());
  engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
  VORN::DataManager::ResetForTests();
  VORN::DataManager::inst()->Initialize(engine::GameObject::Create("GAME_MAIN"));
}

// The floating layer, a camera at the origin looking along +z, the leader 60
// units ahead and `count` monsters around it, each with its plate.
PlateField BootPlates(int count) {
  BootEngine();
  VORN::DataManager* dm = VORN::DataManager::inst();
  for (int32_t slot = 0; slot < 3; ++slot)
    dm->SetUserPawnData(slot, std::make_shared<VORN::cUserPawnData>(100 + slot, 7 + slot, 1, 1000));
  VORN::SystemSettingDocument::SetInst(VORN::SystemSettingDocument::Parse(R"({"_damageFloatingLimit":3})"));
  // The world has to be in place before the leader and the monsters are created below.
  VORN::PawnServices services;
  services.world = &PlateZone();
  VORN::PawnServices::Set(services);
  engine::GameObject* cam = engine::GameObject::Create("CAM_WorldMain");
  cam->AddComponent<engine::Camera>()->SetFieldOfView(60.0f);
  VORN::CameraManager::SetCamera(VORN::CameraManager::kWorldMain, cam->AddComponent<VORN::WorldCamera>());
  auto* leader = engine::GameObject::Create("leader")->AddComponent<VORN::PlayerPawn>();
  // The leader takes the data of slot 0, so the three user pawns set above must come first.
  leader->ApplyPawnData(dm->UserPawnDatas()[0]);
  leader->transform()->SetPosition(engine::Vector3(0, 0, 60));
  PlateZone().leader = leader;
  auto* ui = engine::GameObject::Create("UIManager")->AddComponent<VORN::UIManager>();
  // Start-up has two stages with frames after each: Initialize gets three before PostCreateUIs
  // starts, and that gets three more before the floating layer is looked up.
  ui->StartRoutine(ui->Initialize());
  engine::Engine::RunFrames(3, kPlateDt);
  ui->StartRoutine(VORN::UIManager::PostCreateUIs());
  engine::Engine::RunFrames(3, kPlateDt);
  PlateField field;
  field.layer = VORN::UISystem_Floating::Instance();
  for (int i = 0; i < count; ++i) {
    auto* pawn = engine::GameObject::Create("mob")->AddComponent<VORN::MonsterPawn>();
    auto data = VORN::cMonsterPawnData::New();
    data->SetTableIndex(501);
    // Ids run from 1000 to 1000 + count - 1; the status benchmarks address the monsters by this
    // range.
    data->SetPawnId(1000 + i);
    pawn->ApplyPawnData(data);
    // A grid twenty wide, with x from -10 to 9 and each row one unit deeper. Monster 0 stands at
    // (-10, 0, 45) and monster 199 at (9, 0, 54), all nearer than the leader at 60; with 500
    // monsters the last row reaches z = 69.
    pawn->transform()->SetPosition(
        engine::Vector3(static_cast<float>(i % 20) - 10.0f, 0, 45.0f + static_cast<float>(i / 20)));
    pawn->SetupBarTarget();
    // Raised last, when the pawn already has its data, position and bar target.
    VORN::EventManager::inst()->OnFloatingCharacterInfo(pawn, false);
    field.pawns.push_back(pawn);
  }
  // Lets the new plates settle, so their creation falls outside every measurement.
  engine::Engine::RunFrames(12, kPlateDt);
  return field;
}

// The engine goes first, while the services and managers its objects use are still there. The icon
// benchmark calls this too, although it never set any pawn services.
void ShutdownPlates() {
  engine::Engine::Reset();
  VORN::PawnServices::Reset();
  VORN::Utils::SetPopupServices(nullptr);
  VORN::CameraManager::ResetForTests();
  VORN::DataManager::ResetForTests();
}

// Spreads the allocations since `before` over the iterations, so 30 in 1,000 iterations show as
// 0.03. Take `before` right ahead of the loop, after the warm-up, or set-up work is counted as
// well.
void PlateAllocations(benchmark::State& state, uint64_t before, const PlateField& f) {
  state.counters["allocs/iter"] =
      static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(state.iterations());
  // A figure other than the number booted means the timing is not for the scene intended; a null
  // layer gives 0.
  state.counters["plates"] = static_cast<double>(f.layer ? f.layer->CharacterInfoCount() : 0);
}

// 200 plates follow their pawns after the camera moved: one placement pass.
void BM_Plates200Placement(benchmark::State& state) {
  PlateField f = BootPlates(200);
  // One untimed pass, so buffers that grow on first use are not counted. Only the after-update
  // hook runs here, not a whole engine frame.
  engine::CameraAfterUpdate::Run();
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) engine::CameraAfterUpdate::Run();
  PlateAllocations(state, before, f);
  ShutdownPlates();
}
BENCHMARK(BM_Plates200Placement)->Unit(benchmark::kMicrosecond);

// The re-order by camera distance, with the pawns moving between passes so
// that some siblings are out of place each time.
void BM_Plates200Reorder(benchmark::State& state) {
  PlateField f = BootPlates(200);
  size_t turn = 0;
  f.layer->SortCharacterInfos();
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    state.PauseTiming();
    // One pawn moves per pass. 37 shares no factor with 200, so all 200 are visited before one
    // repeats. As turn is raised here, the depth below uses the new value: the first pass puts
    // pawn 0 at z = 48, the second puts pawn 37 at z = 51.
    VORN::CharacterPawn* p = f.pawns[(turn++ * 37) % f.pawns.size()];
    engine::Vector3 at = p->transform()->position();
    // Depths stay within 45 to 54, the range the grid started with.
    at.z = 45.0f + static_cast<float>((turn * 13) % 10);
    p->transform()->SetPosition(at);
    // Only the clock was paused: an allocation made by the move would still show in allocs/iter.
    state.ResumeTiming();
    f.layer->SortCharacterInfos();
  }
  PlateAllocations(state, before, f);
  ShutdownPlates();
}
BENCHMARK(BM_Plates200Reorder)->Unit(benchmark::kMicrosecond);

// One status event of one pawn: every plate hears it, one takes it.
void BM_OneStatusTo200Plates(benchmark::State& state) {
  PlateField f = BootPlates(200);
  int32_t hp = 0;
  VORN::EventManager* bus = VORN::EventManager::inst();
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    // hp stays within 0 to 99, and the id below follows it: 7 goes to pawn 1007, 98 to pawn 1098,
    // then 5 to pawn 1005.
    hp = (hp + 7) % 100;
    bus->OnPawnUpdateStatusEvent(1000 + hp % 200, hp, 100, 0, 0, 0, 0, 0, 0, 0);
  }
  PlateAllocations(state, before, f);
  ShutdownPlates();
}
BENCHMARK(BM_OneStatusTo200Plates)->Unit(benchmark::kMicrosecond);

// 500 plates, 2,000 status events a second spread over the frames, and the
// placement pass: one frame's share.
void BM_Plates500At2000StatusPerSecond(benchmark::State& state) {
  PlateField f = BootPlates(500);
  VORN::EventManager* bus = VORN::EventManager::inst();
  double owed = 0;
  int64_t sent = 0;
  auto frame = [&] {
    // A frame is due about 33.3 events. The fraction is carried over, so frames send 33, 33 and
    // then 34, which keeps the rate at 2,000 a second.
    owed += 2000.0 * kPlateDt;
    for (; owed >= 1.0; owed -= 1.0, ++sent) {
      // 7919 shares no factor with 500, so any 500 events in a row reach 500 different pawns:
      // 1000, 1419, 1338 and so on.
      const int32_t id = 1000 + static_cast<int32_t>((sent * 7919) % 500);
      bus->OnPawnUpdateStatusEvent(id, static_cast<int32_t>(sent % 100), 100, 0, 0, 0, 0, 0, 0, 0);
    }
    engine::CameraAfterUpdate::Run();
  };
  // Sixty frames send about 2,000 events, roughly four for each pawn, before counting starts.
  for (int i = 0; i < 60; ++i) frame();
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) frame();
  PlateAllocations(state, before, f);
  ShutdownPlates();
}
BENCHMARK(BM_Plates500At2000StatusPerSecond)->Unit(benchmark::kMicrosecond);

// One rent and return of a warm kind: the top idle icon and back.
void BM_MapIconRentReturn(benchmark::State& state) {
  BootEngine();
  engine::GameObject* go = engine::GameObject::Create("pool");
  auto* pool = go->AddComponent<VORN::MovingIconFactory>();
  engine::GameObject* pooling = engine::GameObject::Create("pooling");
  pooling->transform()->SetParent(go->transform());
  // The pool needs its parking transform before the first rent.
  pool->_tmPooling = pooling->transform();
  VORN::MovingIconEntry* icon = nullptr;
  pool->RentIcon(VORN::MovingEntry_PAWN::PAWNICON_PERSON, [&icon](VORN::MovingIconEntry* made) { icon = made; });
  // The first icon may arrive some frames after the request, so wait up to twenty frames and stop
  // as soon as the callback has delivered it.
  for (int i = 0; i < 20 && !icon; ++i) engine::Engine::RunFrames(1, kPlateDt);
  if (!icon) {
    state.SkipWithError("no icon made");
    ShutdownPlates();
    return;
  }
  // Puts the icon back so that the first timed rent already finds an idle one.
  pool->ReturnIcon(icon);
  VORN::MovingIconEntry* got = nullptr;
  auto take = [&got](VORN::MovingIconEntry* e) { got = e; };
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    // The next line uses `got` at once, so this relies on a warm rent calling back before RentIcon
    // returns.
    pool->RentIcon(VORN::MovingEntry_PAWN::PAWNICON_PERSON, take);
    pool->ReturnIcon(got);
  }
  state.counters["allocs/iter"] =
      static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(state.iterations());
  ShutdownPlates();
}
BENCHMARK(BM_MapIconRentReturn)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_hud_plates
