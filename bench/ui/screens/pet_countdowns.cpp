// The pet countdowns: 50 incubator slots and 50 waiting-pet cards, made from
// the templates the boot registers and set up on the pet model's records,
// each counting down on its own 1 s interval. One iteration is one second
// of frames; the heap calls of those frames are reported per second against
// the same frames without the cells (goal: the same, no allocation per tick),
// with how many timer labels were written (the slots' every second, the
// cards' only when their shown day, hour or minute changes).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/ui/screens/ScreenBenchWorld.h"
#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "messages/c2s/Pet_records.h"
#include "messages/common/PetRecords_records.h"
#include "runtime/DateTime.h"
#include "state/cPetData.h"
#include "tables/TableManager.h"
#include "tables/gen/cPetBasicTable.h"
#include "tables/gen/cPetResourceTable.h"
#include "tests/support/AllocationCounter.h"
#include "ui/screens/pet/UIEntry_PetFixation.h"
#include "ui/screens/pet/UIEntry_PetIncubation.h"

namespace bench_ui_screens_pet_countdowns {

namespace {

constexpr int kCells = 50;
constexpr int kFramesPerSecond = 10;
constexpr float kDt = 1.0f / kFramesPerSecond;

using vorn::bench::Rows;
namespace NP = VORN::NetPacket;

int64_t NowUnix() {
  return (runtime::DateTime::UtcNow().Ticks() - runtime::DateTime::UnixEpochTicks) / 10'000'000;
}

struct CountdownWorld {
  vorn::bench::ScreenWorld base;  // first: set up before, torn down after the rest
  std::vector<engine::GameObject*> cells;
  std::vector<engine::Text*> labels;

  explicit CountdownWorld(bool withCells) {
    Rows(VORN::TableManager::petBasicTable(), R"([{"PET_INDEX": 501, "PET_VIEW_TYPE": 1, "PET_GRADE_TYPE": 4}])");
    Rows(VORN::TableManager::petResourceTable(),
         R"([{"PET_INDEX": 501, "ICON_ASSETKEY": "PET_ICON_501", "PET_NAME_STRKEY": "PET_NAME_501"}])");
    VORN::DataManager* dm = base.StartManagers();
    // The model's incubators hatching in ten hours, its waiting pets kept in
    // three days, as the field start's push leaves them.
    NP::C2S::sNetRecv_NtfyPetInfoT pets;
    const int64_t now = NowUnix();
    for (int i = 0; i < kCells; ++i) {
      auto incubator = std::make_shared<NP::sNetIncubationInfoT>();
      incubator->IncubationIdx = i + 1;
      incubator->ItemIdx = 7201;
      incubator->LimitTime = now + 36000 + i;
      pets.IncubationList.push_back(incubator);
      auto waiting = std::make_shared<NP::sNetPetConfirmInfoT>();
      waiting->PetIdx = 501;
      waiting->Seq = i + 1;
      waiting->LimitTime = now + 3 * 86400 + i * 60;
      pets.ConfirmList.push_back(waiting);
    }
    dm->PetData().Apply(pets);
    base.StartUI(kDt);
    if (!withCells) return;
    std::vector<engine::AssetHandle> handles;
    for (int i = 0; i < kCells; ++i) {
      handles.push_back(engine::AssetCatalogue::InstantiateAsync("UISlot_PetIncubation"));
      handles.push_back(engine::AssetCatalogue::InstantiateAsync("UISlot_PetFixation"));
    }
    engine::Engine::RunFrames(3, kDt);
    const auto& waiting = dm->PetData().HavePetFixationDatas();
    for (size_t h = 0; h < handles.size(); ++h) {
      const int i = static_cast<int>(h / 2);
      if (auto* slot = handles[h].ResultAs<VORN::UISlot_PetIncubation>()) {
        slot->Setup(engine::AnyList{engine::Any(int64_t{i + 1})});
        labels.push_back(slot->_txtHatchingTimer.Get());
        cells.push_back(slot->gameObject());
      } else if (auto* card = handles[h].ResultAs<VORN::UISlot_PetFixation>()) {
        if (static_cast<size_t>(i) >= waiting.size()) std::abort();
        card->Setup(engine::AnyList{engine::Any(waiting[static_cast<size_t>(i)]), engine::Any(int32_t{1})});
        labels.push_back(card->_txtFixedTimer.Get());
        cells.push_back(card->gameObject());
      }
    }
    if (cells.size() != 2 * kCells) std::abort();
  }
};

// Arg 0: the same seconds without the cells; arg 1: with the 100 cells.
void BM_PetCountdownSecond(benchmark::State& state) {
  CountdownWorld world(state.range(0) == 1);
  // The first second after set-up settles the labels' storage.
  engine::Engine::RunFrames(kFramesPerSecond, kDt);
  std::vector<std::string> last;
  for (const auto* label : world.labels) last.push_back(label ? label->text() : std::string());
  uint64_t seconds = 0, written = 0, looking = 0;
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    for (int f = 0; f < kFramesPerSecond; ++f) engine::Engine::Tick(kDt);
    ++seconds;
    state.PauseTiming();
    const uint64_t paused = vorn::test::AllocationCount();
    for (size_t i = 0; i < world.labels.size(); ++i)
      if (world.labels[i] && world.labels[i]->text() != last[i]) {
        ++written;
        last[i] = world.labels[i]->text();
      }
    looking += vorn::test::AllocationCount() - paused;  // the benchmark's own look, not the cells'

    state.ResumeTiming();
  }
  const uint64_t allocations = vorn::test::AllocationCount() - before - looking;
  state.counters["allocs_per_second"] = seconds ? static_cast<double>(allocations) / static_cast<double>(seconds) : 0.0;
  state.counters["labels_written_per_second"] = seconds ? static_cast<double>(written) / static_cast<double>(seconds) : 0.0;
  state.counters["cells"] = static_cast<double>(world.cells.size());
}
BENCHMARK(BM_PetCountdownSecond)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_screens_pet_countdowns
