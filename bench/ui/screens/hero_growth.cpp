// The hero growth screens' hot paths: the automatic card choice over 12
// card kinds in the level-up popup, whose list shows 4 (goal < 1 ms and at
// most 12 refills, counted); the all-skill plan over 10 skills of 30 levels
// (goal < 0.5 ms); and a frame of the popup with the plus button of a card
// held, its repeat steps running, over the hero panel's skill detail whose
// order drop-down is polled every frame (goal < 50 us of screen code and no
// allocation; timed against the same frame with nothing held, allocations
// counted).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/ui/screens/ScreenBenchWorld.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "framework/MyDebug.h"
#include "framework/Utils.h"
#include "messages/c2s/Barrack_records.h"
#include "messages/c2s/Inventory_records.h"
#include "shell/AssetManager.h"
#include "shell/ClientStateServices.h"
#include "shell/EventManager.h"
#include "shell/GameMode.h"
#include "shell/UpdateManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/StateRegistration.h"
#include "state/cCharacterData.h"
#include "state/cInventoryData.h"
#include "tables/TableManager.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterExpTable.h"
#include "tables/gen/cCharacterLevelTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "tests/support/AllocationCounter.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIOtherSlots.h"
#include "ui/framework/UIServices.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/ScreenTemplates.h"
#include "ui/screens/character/growth/SkillPlan.h"
#include "ui/screens/character/growth/UIPopup_CharacterLevelUP.h"
#include "ui/screens/character/growth/UIPopup_CharacterSkillLevelUP.h"
#include "ui/screens/character/hero/UIEntry_CharacterInfo.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"

namespace bench_ui_screens_hero_growth {

namespace {

constexpr uint64_t kHero = 9001;
constexpr int kCardKinds = 12;
constexpr int64_t kSkill = 7001;

using vorn::bench::Rows;

// A hero at level 28 of a tier capped at 30, 12 card kinds of four grades
// held in two stacks each, and the managers a window needs.
struct GrowthWorld {
  vorn::bench::ScreenWorld base;  // first: set up before, torn down after the rest
  GrowthWorld() {
    std::string exps = "[", items = "[", functions = "[";
    for (int level = 1; level <= 40; ++level)
      exps += (level > 1 ? "," : "") + std::string("{\"CHARACTER_LEVEL_INDEX\":") + std::to_string(level) +
              ",\"CHARACTER_LEVEL\":" + std::to_string(level) + ",\"CHARACTER_EXP\":" + std::to_string(level * 1000) +
              ",\"TIER_TYPE\":" + (level <= 30 ? "0" : "1") + "}";
    for (int k = 0; k < kCardKinds; ++k) {
      const int index = 5001 + k;
      items += (k ? "," : "") + std::string("{\"ITEM_INDEX\":") + std::to_string(index) +
               ",\"ITEM_TYPE_01\":2,\"ITEM_TYPE_02\":131084,\"ITEM_GRADE_TYPE\":" + std::to_string(1 + k % 4) +
               ",\"MAXSTACK_COUNT\":999}";
      functions += (k ? "," : "") + std::string("{\"ITEM_INDEX\":") + std::to_string(index) +
                   ",\"ITEM_FUNCTION_VALUE_01\":" + std::to_string(50 * (k + 1)) + "}";
    }
    Rows(VORN::TableManager::characterExpTable(), exps + "]");
    Rows(VORN::TableManager::itemBasicTable(), items + "]");
    Rows(VORN::TableManager::itemFunctionTable(), functions + "]");
    Rows(VORN::TableManager::characterBasicTable(),
         R"([{"CHARACTER_INDEX":101,"CHARACTER_VIEW_TYPE":1,"JOB_TYPE":1,"STANCE_INDEX01":10}])");
    Rows(VORN::TableManager::stanceBasicTable(), R"([{"STANCE_INDEX":10,"STANCE_USE_TYPE":"VIEW","SKILL_INDEX_01":7001}])");
    Rows(VORN::TableManager::skillBasicTable(), R"([{"SKILL_INDEX":7001,"SKILL_ATTACK_TYPE":2}])");
    Rows(VORN::TableManager::skillLevelTable(), R"([{"SKILL_INDEX":7001,"SKILL_LEVEL_INDEX":1,"REQUIRE_CHARACTER_LEVEL":1}])");
    Rows(VORN::TableManager::characterLevelTable(),
         R"([{"CHARACTER_INDEX":101,"TIER_TYPE":0,"ATK":100,"DEF":50,"MHP":1000},{"CHARACTER_INDEX":101,"TIER_TYPE":1,"ATK":300}])");
    dm = base.StartManagers();
    VORN::NetPacket::C2S::sNetRecv_NtfyCharacterListT list;
    auto hero = std::make_shared<VORN::NetPacket::sNetCharacterBaseInfoT>();
    hero->Uid = kHero;
    hero->Idx = 101;
    hero->Level = 28;
    hero->BestLevel = 28;
    hero->Exp = 27500;
    hero->StanceIdx = 10;
    auto stance = std::make_shared<VORN::NetPacket::sNetStanceInfoT>();
    stance->StanceIdx = 10;
    hero->StanceList.push_back(stance);
    auto skill = std::make_shared<VORN::NetPacket::sNetSkillBaseT>();
    skill->Idx = kSkill;
    skill->Level = 1;
    hero->ActiveSkillList.push_back(skill);
    list.CharList.push_back(hero);
    dm->RecvPkt_NtfyCharacterList(list);
    dm->inventoryData().UpdateInvenMaxCapacity(300);
    VORN::NetPacket::C2S::sNetRecv_NtfyInventoryListT bag;
    bag.Sequence = 1;
    for (int k = 0; k < 2 * kCardKinds; ++k) {
      auto d = std::make_shared<VORN::NetPacket::sNetItemDetailInfoT>();
      d->ItemBaseInfo = std::make_shared<VORN::NetPacket::sNetItemBaseInfoT>();
      d->ItemBaseInfo->Uid = 80000 + static_cast<uint64_t>(k);
      d->ItemBaseInfo->Idx = 5001 + k % kCardKinds;
      d->ItemBaseInfo->Stack = 400;
      bag.List.push_back(std::move(d));
    }
    dm->inventoryData().SetupNtfyPkt_InventoryList(bag);
    base.StartUI();
  }
  // The hero panel on its skill tab with the skill's detail shown, its order
  // drop-down polled each frame; the detail.
  VORN::UIEntry_CharacterManageSkillInfo* OpenSkillDetail() {
    const auto hero = dm->GetHaveCharacterData(kHero);
    VORN::UIManager::OpenWindow<VORN::UIPanel_CharacterManage_New>(
        engine::AnyList{engine::Any(hero), engine::Any(VORN::UIEntry_CharacterInfo::TYPE::Skill)});
    engine::Engine::RunFrames(4, 1.0f / 60.0f);
    auto* panel = VORN::UIManager::GetWindow<VORN::UIPanel_CharacterManage_New>();
    if (!panel || !panel->_charInfo || !hero->GetSkillData(kSkill)) std::abort();
    panel->_charInfo->OnClick_Skill(hero->GetSkillData(kSkill), false);
    engine::Engine::RunFrames(2, 1.0f / 60.0f);
    auto* detail = dynamic_cast<VORN::UIEntry_CharacterManageSkillInfo*>(panel->_charInfo->_charSkillInfo.Get());
    if (!detail || !detail->gameObject()->activeInHierarchy() || !detail->_drpSkillOrder) std::abort();
    return detail;
  }
  // The popup open and settled; its entry.
  VORN::UIEntry_CharacterLevelUp* OpenLevelUp() {
    VORN::UIManager::OpenWindow<VORN::UIPopup_CharacterLevelUP>(engine::AnyList{dm->GetHaveCharacterData(kHero)});
    engine::Engine::RunFrames(30, 1.0f / 60.0f);
    auto* popup = VORN::UIManager::GetWindow<VORN::UIPopup_CharacterLevelUP>();
    if (!popup || !popup->_info || popup->_info->cards().size() != kCardKinds) std::abort();
    return popup->_info.Get();
  }
  VORN::DataManager* dm = nullptr;
};

void BM_LevelUpAutoSelect(benchmark::State& state) {
  GrowthWorld world;
  VORN::UIEntry_CharacterLevelUp* e = world.OpenLevelUp();
  const auto hero = world.dm->GetHaveCharacterData(kHero);
  int most = 0;
  for (auto _ : state) {
    // Each choice starts from none, the list at its start.
    state.PauseTiming();
    e->Setup(engine::AnyList{engine::Any(hero)});
    const int before = e->refills();
    state.ResumeTiming();
    e->CalculAutoSelect();
    most = std::max(most, e->refills() - before);
  }
  state.counters["refills"] = most;
  state.counters["added_exp"] = static_cast<double>(e->totalAddExp());
}
BENCHMARK(BM_LevelUpAutoSelect)->Unit(benchmark::kMicrosecond);

// 10 skills of 30 levels, each level asking two stone pairs (the second
// shared by all skills) and money; the bag holds enough for about half.
void BM_SkillPlanAllSkills(benchmark::State& state) {
  using namespace VORN::growth;
  std::vector<PlanSkill> order;
  for (int s = 0; s < 10; ++s) order.push_back({7001 + s, 1, false});
  std::map<int64_t, UpgradeRow> rows;
  for (int level = 2; level <= 30; ++level) {
    UpgradeRow row;
    row.pairs = {ItemPair{6000 + level, 0}, ItemPair{6100, 6101}, ItemPair{0, 0}};
    row.counts = {1, level, 0};
    row.money = 100 * level;
    row.moneyType = VORN::eNetCurrencyType::NONE;
    rows[level] = row;
  }
  PlanTables tables;
  tables.heroLevel = 60;
  tables.requireLevel = [](int64_t, int64_t level) -> std::optional<int64_t> {
    if (level < 1 || level > 30) return std::nullopt;
    return level;
  };
  tables.upgrade = [&rows](int64_t level, int64_t) -> std::optional<UpgradeRow> {
    const auto it = rows.find(level);
    if (it == rows.end()) return std::nullopt;
    return it->second;
  };
  tables.owned = [](const ItemPair& pair) -> int64_t { return pair.first == 6100 ? 2500 : 5; };
  tables.money = [](VORN::eNetCurrencyType) -> int64_t { return 200000; };
  size_t planned = 0;
  for (auto _ : state) {
    SkillPlan plan = BuildPlan(order, tables);
    planned = static_cast<size_t>(plan.levels.Count());
    benchmark::DoNotOptimize(plan);
  }
  state.counters["skills_planned"] = static_cast<double>(planned);
}
BENCHMARK(BM_SkillPlanAllSkills)->Unit(benchmark::kMicrosecond);

// Frames with the level-up popup open over the skill detail, whose order
// drop-down is polled: arg 1 holds a card's plus button down (its repeat
// steps running), arg 0 holds nothing; the difference is the hold's share.
// Allocations per frame are counted.
void BM_LevelUpHoldPlusFrame(benchmark::State& state) {
  GrowthWorld world;
  VORN::UIEntry_CharacterManageSkillInfo* detail = world.OpenSkillDetail();
  VORN::UIEntry_CharacterLevelUp* e = world.OpenLevelUp();
  if (!detail->gameObject()->activeInHierarchy()) std::abort();
  VORN::UISlot_LevelUpCard* slot = e->GetViewExpItemSlot(5001);
  if (!slot || !slot->BtnPlus()) std::abort();
  engine::PointerEventData data;
  if (state.range(0) == 1) slot->BtnPlus()->OnPointerDown(data);
  engine::Engine::RunFrames(2, 1.0f / 60.0f);
  vorn::bench::TickFramesCountingAllocations(state);
  if (state.range(0) == 1) slot->BtnPlus()->OnPointerUp(data);
  state.counters["held"] = static_cast<double>(state.range(0));
  state.counters["cards_added"] = static_cast<double>(e->cards()[0].useCount);
  state.counters["order_polled"] = detail->gameObject()->activeInHierarchy() ? 1.0 : 0.0;
}
BENCHMARK(BM_LevelUpHoldPlusFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_screens_hero_growth
