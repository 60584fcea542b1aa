// The family screens: the ability panel's set-up over a full tree (three
// kinds of seven steps of three abilities, 63 icons) and eight bought
// presets, each copied into the panel's working set (goal < 1 ms); and idle
// frames with the account information and its battle-power reward cells
// open (goal < 50 us, no allocation). Heap calls are counted.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/ui/screens/ScreenBenchWorld.h"
#include "messages/c2s/FieldEntry_records.h"
#include "messages/common/ContentRecords_records.h"
#include "state/cFamilyData.h"
#include "tables/gen/cFamilyAbilityLevelTable.h"
#include "tables/gen/cFamilyAbilityPresetTable.h"
#include "tables/gen/cFamilyAbilityTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tests/support/AllocationCounter.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISkillSlots.h"
#include "ui/screens/character/family/UIPanel_Account_Abillty.h"
#include "ui/screens/character/family/UIPanel_Account_Info.h"

namespace bench_ui_screens_family_screens {

namespace {

using vorn::bench::Rows;
namespace NP = VORN::NetPacket;

// Three kinds of seven steps of three abilities give 63 abilities, and five levels each give 315
// level rows. kPresets is an int16_t like the loop counters that run up to it and fill PresetNum.
constexpr int kKinds = 3;
constexpr int kSteps = 7;
constexpr int kPerStep = 3;
constexpr int kLevels = 5;
constexpr int16_t kPresets = 8;

// Packs the three zero-based places into one number: kind 2, step 6, place 2 gives 5262. The
// numbers stay unique only while there are at most ten places in a step and ten steps in a kind;
// beyond that they would run into the next step or kind.
int64_t AbilityIndex(int kind, int step, int place) { return 5000 + kind * 100 + step * 10 + place; }

// The base is declared first, so it is destroyed last. The constructor fills the tables, builds
// what is derived from them, starts the managers, feeds in the character packet and only then
// starts the UI, so the panel opens on complete data.
struct AbilityWorld {
  vorn::bench::ScreenWorld base;
  VORN::DataManager* dm = nullptr;
  AbilityWorld() {
    std::string abilities = "[", levels = "[", presets = "[";
    for (int kind = 0; kind < kKinds; ++kind)
      for (int step = 0; step < kSteps; ++step)
        for (int place = 0; place < kPerStep; ++place) {
          const std::string index = std::to_string(AbilityIndex(kind, step, place));
          // STEP counts from 1 in the table while AbilityIndex takes the step from 0, so index
          // 5000 lies in STEP 1. Each ability refers to skill ability 71, the single row added to
          // that table below.
          abilities += (abilities.size() > 1 ? "," : "") + std::string("{\"FAMILY_ABILITY_INDEX\":") + index +
                       ",\"FAMILY_ABILITY_NAME_STRKEY\":\"FA_" + index + "\",\"FAMILY_ABILITY_CATEGORY\":" +
                       std::to_string(kind) + ",\"STEP\":" + std::to_string(step + 1) + ",\"SKILL_ABILITY_INDEX\":71}";
          // Levels run from 1 to 5 with values from 1.25 to 6.25, and each level costs one point.
          for (int level = 1; level <= kLevels; ++level)
            levels += (levels.size() > 1 ? "," : "") + std::string("{\"FAMILY_ABILITY_INDEX\":") + index +
                      ",\"FAMILY_ABILITY_LEVEL\":" + std::to_string(level) + ",\"ABILITY_TYPE_VALUE\":" +
                      std::to_string(1.25 * level) + ",\"REQUIRE_POINT\":1}";
        }
    // Only preset 1 is open by default; the other seven count as owned through the packet below,
    // which lists all eight.
    for (int p = 1; p <= kPresets; ++p)
      presets += (p > 1 ? "," : "") + std::string("{\"FAMILY_ABILITY_PRESET_INDEX\":") + std::to_string(p) +
                 ",\"DEFAULT_PRESET_OPEN\":" + (p == 1 ? "true" : "false") + ",\"REQUIRE_TYPE\":13,\"REQUIRE_VALUE\":100}";
    Rows(VORN::TableManager::familyAbilityTable(), abilities + "]");
    Rows(VORN::TableManager::familyAbilityLevelTable(), levels + "]");
    Rows(VORN::TableManager::familyAbilityPresetTable(), presets + "]");
    Rows(VORN::TableManager::skillAbilityTable(), R"([{"SKILL_ABILITY_INDEX":71,"ABILITY_TYPE":21}])");
    // Both calls come after the last Rows call, because they take no arguments and can work only
    // from rows already in the tables.
    VORN::TableManager::CreateTypeDictionary();
    // The per-kind step lists the panel reads are built at table load.
    VORN::TableManager::SetCustomTables();
    dm = base.StartManagers();
    // Eight bought presets, each with every first-step ability of each kind raised.
    NP::C2S::sNetRecv_CharacterInitT init;
    init.UserUid = 77;
    init.FamilyName = "Hearth";
    init.FamilyAbilityPoint = 200;
    init.FamilyAbilityPresetNum = 1;
    for (int16_t p = 1; p <= kPresets; ++p) {
      auto preset = std::make_shared<NP::sNetFamilyAbilityPresetInfoT>();
      preset->PresetNum = p;
      // Agrees with the lists filled below: three kinds times three abilities at level 1, at one
      // point a level, make 9. Change this together with the loops or with REQUIRE_POINT.
      preset->UsingPoint = 9;
      preset->PresetName = "Preset " + std::to_string(p);
      for (int kind = 0; kind < kKinds; ++kind)
        for (int place = 0; place < kPerStep; ++place) {
          auto e = std::make_shared<NP::sNetFamilyAbilityInfoT>();
          // Step 0 here is STEP 1 in the table. The kind then picks the list: 0 goes to attack, 1
          // to defense and 2 to utility, matching the category written in the ability rows.
          e->FamilyAbilityIdx = AbilityIndex(kind, 0, place);
          e->Level = 1;
          (kind == 0 ? preset->AttackList : kind == 1 ? preset->DefenseList : preset->UtilityList).push_back(e);
        }
      init.FamilyAbilityInfoList.push_back(preset);
    }
    dm->SetupRecvPkt_CharacterInit(init);
    dm->SetTutorialState(VORN::Types::eTutorialSaveType::FamilyAbility, true);
    base.StartUI();
  }
};

// Measures a repeated set-up of a panel that already stands, not its first opening. The window is
// opened and five frames are run before the loop, so the cost of creating it stays out of the
// figures.
void BM_FamilyAbilityPanelSetup(benchmark::State& state) {
  AbilityWorld world;
  VORN::UIManager::OpenWindow<VORN::UIPanel_Account_Abillty>();
  engine::Engine::RunFrames(5, 1.0f / 60.0f);
  auto* panel = VORN::UIManager::GetWindow<VORN::UIPanel_Account_Abillty>();
  if (!panel || !panel->_info) {
    state.SkipWithError("no ability panel");
    return;
  }
  uint64_t setups = 0;
  // The count is read once before and once after the whole loop, then divided by the number of
  // set-ups, so the result is an average over all passes.
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    panel->_info->Setup(std::nullopt);
    ++setups;
  }
  const uint64_t allocations = vorn::test::AllocationCount() - before;
  // A check on the work done, made after the allocations are read. Empty places and icons switched
  // off are not counted; a full tree shows 3 x 7 x 3 = 63, and a lower number means the timing
  // covered less than intended.
  int icons = 0;
  for (const auto& type : panel->_info->_typeList)
    for (const auto& step : type->_stepList)
      for (const auto& icon : step->_icon) icons += icon && icon->gameObject()->activeSelf() ? 1 : 0;
  state.counters["icons"] = icons;
  state.counters["allocs_per_setup"] = setups ? static_cast<double>(allocations) / static_cast<double>(setups) : 0.0;
}
BENCHMARK(BM_FamilyAbilityPanelSetup)->Unit(benchmark::kMicrosecond);

// Idle frames with the account information open (arg 1) or without it
// (arg 0): the difference is the panel's share.
void BM_AccountInfoIdleFrame(benchmark::State& state) {
  // Unlike the ability benchmark, this one takes its tables from a pack, which must load before
  // the managers start. If it cannot be loaded, the run is reported as skipped instead of timing a
  // screen without data.
  vorn::bench::ScreenWorld base;
  if (!vorn::bench::ScreenWorld::LoadPack("familyinfo")) {
    state.SkipWithError("no familyinfo table pack");
    return;
  }
  VORN::DataManager* dm = base.StartManagers();
  NP::C2S::sNetRecv_CharacterInitT init;
  init.UserUid = 77;
  init.FamilyName = "Hearth";
  dm->SetupRecvPkt_CharacterInit(init);
  // The details as a reply left them: the panel asks nothing.
  dm->FamilyData().initDetailInfo = true;
  dm->FamilyData().introduce = "Wanderers of the north";
  base.StartUI();
  // Everything but this call is the same for both arguments, including the 60 frames of settling,
  // so that subtracting one result from the other leaves the panel's cost.
  if (state.range(0) == 1) VORN::UIManager::OpenWindow<VORN::UIPanel_Account_Info>();
  engine::Engine::RunFrames(60, 1.0f / 60.0f);
  auto* panel = VORN::UIManager::GetWindow<VORN::UIPanel_Account_Info>();
  // A panel that is missing or hidden would give nearly the figures of the run without it and look
  // like a very cheap screen, so the run with the panel stops here. With argument 0 no panel is
  // expected and the check is passed over.
  if (state.range(0) == 1 && (!panel || !panel->gameObject()->activeInHierarchy())) {
    state.SkipWithError("no account information");
    return;
  }
  vorn::bench::TickFramesCountingAllocations(state);
  state.counters["panel"] = static_cast<double>(state.range(0));
}
// Each argument is a run of its own that builds its world afresh, so the panel opened for 1 cannot
// affect the frames measured for 0.
BENCHMARK(BM_AccountInfoIdleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_screens_family_screens
