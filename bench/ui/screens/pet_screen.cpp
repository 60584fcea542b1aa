// The pet screen's management tab over 500 pets, opened through the window
// type the boot registers. A filter change filters, sorts and lists the 500
// pets into the loop list (goal < 1 ms). A refresh of the live cells, as
// after every selection, sets each cell up again and so asks for its icon
// and grade frame again (goal < 0.2 ms a refresh): after the first refresh
// it must load no atlas anew and queue nothing, counted by the atlases'
// factories and the icon queue over 100 refreshes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/ui/screens/ScreenBenchWorld.h"
#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/ui/Sprite.h"
#include "framework/BaseAssetManager.h"
#include "messages/c2s/Pet_records.h"
#include "messages/common/PetRecords_records.h"
#include "state/cPetData.h"
#include "tables/TableManager.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cPetBasicTable.h"
#include "tables/gen/cPetResourceTable.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/screens/pet/PetRules.h"
#include "ui/screens/pet/UIEntry_PetManage.h"
#include "ui/screens/pet/UIPanel_PetMain.h"

namespace bench_ui_screens_pet_screen {

namespace {

using namespace VORN;
using vorn::bench::Rows;
namespace NP = VORN::NetPacket;

constexpr int kPets = 500;
constexpr int kIcons = 20;  // pets share icon pictures, as families of a kind do
constexpr float kPetDt = 1.0f / 60.0f;

int g_atlasLoads = 0;

// An atlas made on load, counted each time the catalogue makes it.
void CountedAtlas(const std::string& name, std::vector<std::string> sprites) {
  engine::AssetCatalogue::RegisterAsset(name, [name, sprites] {
    ++g_atlasLoads;
    auto atlas = std::make_unique<engine::SpriteAtlas>(name);
    for (const auto& sprite : sprites) atlas->Add(sprite);
    return atlas;
  });
}

struct PetScreenWorld {
  vorn::bench::ScreenWorld base;  // first: set up before, torn down after the rest
  UIEntry_PetManage* tab = nullptr;

  PetScreenWorld() {
    if (!vorn::bench::ScreenWorld::LoadPack("pettabs")) return;
    std::string basic = "[", resource = "[", assets = "[";
    for (int i = 0; i < kPets; ++i) {
      const std::string sep = i ? "," : "", idx = std::to_string(1000 + i);
      basic += sep + "{\"PET_INDEX\":" + idx + ",\"PET_VIEW_TYPE\":1,\"PET_GRADE_TYPE\":" + std::to_string(1 + i % 6) + "}";
      resource += sep + "{\"PET_INDEX\":" + idx + ",\"ICON_ASSETKEY\":\"PET_ICON_" + std::to_string(i % kIcons) +
                  "\",\"PET_NAME_STRKEY\":\"PET_NAME_" + idx + "\"}";
    }
    std::vector<std::string> icons, frames;
    for (int k = 0; k < kIcons; ++k) {
      assets += std::string(k ? "," : "") + "{\"ASSETKEY\":\"PET_ICON_" + std::to_string(k) +
                "\",\"ASSET_NAME\":\"SPR_Pet_" + std::to_string(k) + "\"}";
      icons.push_back("SPR_Pet_" + std::to_string(k));
    }
    for (int g = 1; g <= 6; ++g) frames.push_back("SPR_Frame_GradeBG_0" + std::to_string(g));
    Rows(TableManager::petBasicTable(), basic + "]");
    Rows(TableManager::petResourceTable(), resource + "]");
    Rows(TableManager::assetTable(), assets + "]");
    TableManager::CreateTypeDictionary();
    CountedAtlas("UIAtlas_Icon_Pet", icons);
    CountedAtlas("UIAtlas_Icon_Item", frames);
    CountedAtlas("UIAtlas_Common_Frame", {"SPR_Frame_Base_01"});
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();

    DataManager* dm = base.StartManagers();
    // Three in five owned, as the field start's push leaves them.
    NP::C2S::sNetRecv_NtfyPetInfoT pets;
    for (int i = 0; i < kPets; i += 5) {
      for (int k = 0; k < 3; ++k) {
        auto pet = std::make_shared<NP::sNetPetInfoT>();
        pet->PetIdx = 1000 + i + k;
        pet->StackCount = 1 + k;
        pets.PetList.push_back(pet);
      }
    }
    pets.EquipIdx = 1000 + 3 * 5 * 27;
    dm->PetData().Apply(pets);
    base.StartUI(kPetDt);
    UIManager::OpenWindow(UIManager::ResolveWindowType("UIPanel_PetMain", Arvelin::UIPanel::StaticType()),
                          std::nullopt);
    engine::Engine::RunFrames(4, kPetDt);
    auto* panel = UIManager::GetWindow<UIPanel_PetMain>();
    tab = panel ? panel->PetManage() : nullptr;
    if (tab && (!tab->_scrollRect || tab->_scrollRect->ItemSetupArgList().size() != kPets)) tab = nullptr;
  }
};

// Alternates all pets and the owned ones of three grades: each change
// filters, sorts and lists through the tab's own filter path.
void BM_PetManageFilterChange(benchmark::State& state) {
  PetScreenWorld world;
  if (!world.tab) {
    state.SkipWithError("the management tab did not open on the 500 pets");
    return;
  }
  const cPetData::sFilterOption all{eHaveStateFilterType::ALL, eGradeFilterType::ALL};
  const cPetData::sFilterOption some{eHaveStateFilterType::HAVE,
                                     static_cast<eGradeFilterType>(PetGradeFilterBit(1) | PetGradeFilterBit(3) |
                                                                   PetGradeFilterBit(5))};
  bool flip = false;
  size_t rows = 0;
  for (auto _ : state) {
    world.tab->UpdateFilterOption(flip ? some : all);
    flip = !flip;
    rows += world.tab->_scrollRect->ItemSetupArgList().size();
  }
  state.counters["rows_per_change"] =
      state.iterations() ? static_cast<double>(rows) / static_cast<double>(state.iterations()) : 0.0;
}
BENCHMARK(BM_PetManageFilterChange)->Unit(benchmark::kMicrosecond);

void BM_PetManageRefreshCells(benchmark::State& state) {
  PetScreenWorld world;
  if (!world.tab) {
    state.SkipWithError("the management tab did not open on the 500 pets");
    return;
  }
  // The first refresh and its frames load what the cells show.
  world.tab->_scrollRect->RefreshCells();
  engine::Engine::RunFrames(3, kPetDt);
  const int loadsBefore = g_atlasLoads;
  const uint64_t queuedBefore = UIManagerSprites::QueuedCount();
  int64_t refreshes = 0;
  for (auto _ : state) {
    world.tab->_scrollRect->RefreshCells();
    ++refreshes;
    if (refreshes % 100 == 0) {
      // The loads the refreshes started land (outside the timing).
      state.PauseTiming();
      engine::Engine::RunFrames(2, kPetDt);
      state.ResumeTiming();
    }
  }
  engine::Engine::RunFrames(3, kPetDt);
  state.counters["cells"] = static_cast<double>(world.tab->_scrollRect->ViewItemList().size());
  state.counters["refreshes"] = static_cast<double>(refreshes);
  state.counters["new_atlas_loads"] = static_cast<double>(g_atlasLoads - loadsBefore);
  state.counters["queued_icon_loads"] = static_cast<double>(UIManagerSprites::QueuedCount() - queuedBefore);
}
BENCHMARK(BM_PetManageRefreshCells)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_screens_pet_screen
