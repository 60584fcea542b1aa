// The whole field HUD in a crowded field: the real field screen with all its
// entries, the floating layer's plates and numbers, 300 pawns (3 own heroes,
// 100 other players, 197 monsters), 50 hits a second on the own heroes (HP
// through the client state, the number through the bus), 5 buffs on each hero
// (one renewed per hero every 10 s), the radar searching on its own every
// 15 s and the minimap on. Ten simulated minutes: mean <= 1 ms and p99 <= 3 ms
// a frame; a simulated hour: resident memory flat. The frames are whole engine
// frames, so the figures also carry the pawns' own frame work.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Camera.h"
#include "engine/CameraAfterUpdate.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/Transform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Templates.h"
#include "framework/UIToggle.h"
#include "pawns/core/PawnServices.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/kinds/PlayerPawn.h"
#include "shell/AssetManager.h"
#include "shell/BuffData.h"
#include "shell/CameraManager.h"
#include "shell/Cameras.h"
#include "shell/EventManager.h"
#include "shell/GameMode.h"
#include "shell/GameServices.h"
#include "shell/SystemSettingDocument.h"
#include "shell/UpdateManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "state/cOtherPawnData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tests/support/AllocationCounter.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIServices.h"
#include "ui/framework/UITemplates.h"
#include "ui/hud/HudZoneView.h"
#include "ui/hud/floating/UISystem_Floating.h"
#include "ui/hud/minimap/MapIconPools.h"
#include "ui/hud/minimap/UIEntry_RunMainSubMenuMinimap.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/hud/radar/RadarRules.h"
#include "ui/hud/radar/UIEntry_RunMainSubMenuRadar.h"
#include "ui/hud/team/UIEntry_BuffItem.h"
#include "ui/hud/team/UIEntry_CharacterGroup.h"
#include "world/manager/WorldManager.h"

namespace bench_ui_hud_whole_hud {

namespace {

using VORN::eFloatingType;
using VORN::eTeamTags;

// One simulated frame. kFramesPerMinute and the 600-frame buff period in FeedCrowd are written for
// 60 frames a second, so a change here has to be carried over to both.
constexpr float kCrowdDt = 1.0f / 60.0f;
constexpr int kCrowdPlayers = 100;
constexpr int kCrowdMonsters = 197;
constexpr double kHitsPerSecond = 50.0;
constexpr int kBuffsPerHero = 5;
constexpr int kFramesPerMinute = 60 * 60;

// Replaces a table's rows with the given JSON text. Clear comes first, so a second boot in the
// same process starts from these rows alone.
template <class Table>
void CrowdRows(Table* table, const std::string& rows) {
  table->Clear();
  engine::TextAsset text("rows", std::vector<uint8_t>(rows.begin(), rows.end()));
  table->Parse(&text);
}

// The field as the HUD's zone view reaches it.
class CrowdZone final : public VORN::IHudZoneView {
 public:
  engine::Ref<VORN::CharacterPawn> leader;
  std::vector<engine::Ref<VORN::CharacterPawn>> heroes, others, monsters;
  bool Exists() override { return true; }
  VORN::CharacterPawn* Leader() override { return leader.Get(); }
  // Gives null for a slot outside the list: with three heroes, slots 0 to 2 answer and -1 or 3 do
  // not.
  VORN::CharacterPawn* UserPawn(int32_t slot) override {
    return slot >= 0 && static_cast<size_t>(slot) < heroes.size() ? heroes[static_cast<size_t>(slot)].Get() : nullptr;
  }
  // Adds to what the caller's vector already holds and skips empty references, so no null pointer
  // is handed on.
  static void AppendAll(const std::vector<engine::Ref<VORN::CharacterPawn>>& from, std::vector<VORN::CharacterPawn*>& out) {
    for (const auto& p : from)
      if (p) out.push_back(p.Get());
  }
  void AppendOtherPawns(std::vector<VORN::CharacterPawn*>& out) override { AppendAll(others, out); }
  void AppendMonsterPawns(std::vector<VORN::CharacterPawn*>& out) override { AppendAll(monsters, out); }
  void AppendMatePawns(std::vector<VORN::CharacterPawn*>&) override {}
  bool IsRendered(VORN::CharacterPawn&) override { return true; }
  bool MayAttack(int32_t) override { return true; }
  // The callback is dropped without being called, so no skill indicator ever enters the scene.
  void RentCircleIndicator(std::function<void(VORN::ISkillIndicator*)>) override {}
  void ReturnIndicator(VORN::ISkillIndicator*) override {}
  engine::Vector3 AutoHuntRangeStart() override { return {}; }
  void SetAutoHuntRangeStart(const engine::Vector3&) override {}
  void SetPickingTargetPawn(VORN::CharacterPawn*) override {}
};

// And as the pawn layer reaches it.
class CrowdPawnWorld final : public VORN::IPawnZoneWorld, public VORN::IPawnWorld {
 public:
  engine::Ref<VORN::CharacterPawn> leader;
  VORN::IPawnZoneWorld* curZoneWorld() override { return this; }
  VORN::CharacterPawn* FindPawnFormFamilyUid(uint64_t) override { return leader.Get(); }
};

// PawnServices is given this object's address, so it has static storage and outlives each Crowd.
// BootCrowd overwrites the leader on the next run.
CrowdPawnWorld& CrowdWorld() {
  static CrowdPawnWorld world;
  return world;
}

struct Crowd {
  std::shared_ptr<CrowdZone> zone;
  // Owned by the engine, not by the Crowd: null if the window did not open, and not to be used
  // after EndCrowd.
  VORN::UIPanel_RunMain* panel = nullptr;
  // The same data objects that the client state and the hero pawns hold, so FeedCrowd reads back
  // the HP it sent through DataManager.
  std::vector<std::shared_ptr<VORN::cUserPawnData>> heroes;
  int64_t hits = 0;
  // Fraction of a hit carried from frame to frame, below 1 once FeedCrowd returns.
  double owed = 0;
  int64_t frame = 0;
  int32_t nextBuffId = 1;
  // Buff ids per hero, oldest first; FeedCrowd removes from the front and AddHeroBuff appends.
  std::vector<std::vector<int32_t>> heroBuffs;
};

// The keys here must match their users: map 100 is the one BootCrowd enters, monsters 41 to 43 are
// the indices it deals out, and abilities 1 to 8 are the range AddHeroBuff picks from. Odd
// abilities are buffs and even ones debuffs, so heroes carry a mix.
void SeedCrowdTables() {
  using TM = VORN::TableManager;
  CrowdRows(TM::mapBasicTable(), R"([{"MAP_INDEX":100,"AREA_TYPE":"ZONE_FIELD","PARTY_TYPE":"NORMAL",
    "MAP_ZONE_IMAGE_ASSETKEY":"MINIMAP_100","FULL_SIZE_W":512,"FULL_SIZE_H":512}])");
  CrowdRows(TM::assetTable(), R"([{"ASSETKEY":"MINIMAP_100","ASSET_NAME":"Minimap_100"}])");
  CrowdRows(TM::monsterBasicTable(), R"([{"MONSTER_INDEX":41,"GRADE_TYPE":"NORMAL","MONSTER_LV":3},
    {"MONSTER_INDEX":42,"GRADE_TYPE":"ELITE","MONSTER_LV":9},{"MONSTER_INDEX":43,"GRADE_TYPE":"BOSS_FIELD"}])");
  std::string abilities = "[";
  for (int a = 1; a <= 8; ++a)
    abilities += std::string(a == 1 ? "" : ",") + R"({"SKILL_ABILITY_INDEX":)" + std::to_string(a) +
                 R"(,"ABILITY_BUFF_TYPE":")" + (a % 2 ? "BUFF" : "DEBUFF") + R"(","ABILITY_ICON_GROUP":)" +
                 std::to_string(a) + "}";
  CrowdRows(TM::skillAbilityTable(), abilities + "]");
}

// Shared last step for heroes, players and monsters. The bar target is set up last, once the pawn
// has its data, position and idle state.
VORN::CharacterPawn* CrowdPawn(VORN::CharacterPawn* pawn, std::shared_ptr<VORN::cBasePawnData> data,
                               const engine::Vector3& at) {
  pawn->ApplyPawnData(std::move(data));
  pawn->transform()->SetPosition(at);
  pawn->SetState(VORN::ePawnState::STATE_IDLE);
  pawn->SetupBarTarget();
  return pawn;
}

void AddHeroBuff(Crowd& c, size_t hero) {
  VORN::sBuffData buff;
  buff._buffId = c.nextBuffId++;
  // Cycles through the eight seeded abilities: id 1 gives ability 2, id 7 gives 8, id 8 gives 1.
  buff._abilityIdx = 1 + (buff._buffId % 8);
  // An end time of a billion seconds lies far beyond the simulated hour, so the buff count is
  // governed by FeedCrowd's renewals and not by this deadline.
  buff._endSinceStartupSec = 1e9f;
  buff._remainTime = 600000;
  c.heroes[hero]->AddBuff(buff, true, 0);
  c.heroBuffs[hero].push_back(buff._buffId);
}

// Builds the scene in dependency order: clean globals, templates, managers and tables, services
// and camera, UI, pawns, then the field screen. It does not fail itself; a screen that did not
// open shows as a null panel, which the callers must check.
Crowd BootCrowd() {
  engine::Log::SetEnabled(false);
  engine::Engine::Reset();
  VORN::TableManager::ResetForTests();
  VORN::CameraManager::ResetForTests();
  VORN::GameMode::SetIsCompleteLoad(true);
  engine::Screen::SetResolution(1280, 720);
  VORN::RegisterUITemplates();
  VORN::RegisterRunMainTemplates();
  // Registers one template per icon kind under the enumerator's name. The loop counts from 0 to
  // the last enumerator inclusive, so a kind added after that one needs the bound moved.
  for (int k = 0; k <= static_cast<int>(VORN::MovingEntry_PAWN::DEFUALT); ++k)
    engine::Templates::Register(std::string(VORN::EnumName(static_cast<VORN::MovingEntry_PAWN>(k))),
                                [](engine::TemplateContext& t) { t.root().AddComponent<VORN::MovingIconEntry>(); });
  for (int k = 0; k <= static_cast<int>(VORN::WorldEntry_PLACE::ICON_GVG_TOWER_DESTROY); ++k)
    engine::Templates::Register(std::string(VORN::EnumName(static_cast<VORN::WorldEntry_PLACE>(k))),
                                [](engine::TemplateContext& t) { t.root().AddComponent<VORN::WorldIconEntry>(); });
  VORN::Utils::SetPopupServices(std::make_shared<VORN::UIPopupServices>());
  auto* assets = engine::GameObject::Create("AssetManager")->AddComponent<VORN::AssetManager>();
  assets->StartRoutine(assets->Initialize());
  auto* bus = engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
  bus->SetIsBuffItemEventObservable(true);
  bus->SetIsAppearEventObservable(true);
  VORN::DataManager::ResetForTests();
  VORN::DataManager* dm = VORN::DataManager::inst();
  dm->Initialize(engine::GameObject::Create("GAME_MAIN"));
  dm->FamilyData().userUid = 1234;
  SeedCrowdTables();
  VORN::SystemSettingDocument::SetInst(VORN::SystemSettingDocument::Parse(R"({"_damageFloatingLimit":3})"));
  // Radar: automatic, every 15 s.
  dm->RadarSetFlag = static_cast<int32_t>(VORN::eRadarSetType::USING_AUTO) |
                     static_cast<int32_t>(VORN::eRadarSetType::AUTO_CYCLE_15SEC) |
                     static_cast<int32_t>(VORN::eRadarSetType::NORMALPLAYER) |
                     static_cast<int32_t>(VORN::eRadarSetType::NORMALMONSTER);

  Crowd c;
  c.zone = std::make_shared<CrowdZone>();
  VORN::IHudZoneView::Set(c.zone);
  VORN::PawnServices services;
  services.world = &CrowdWorld();
  VORN::PawnServices::Set(services);
  VORN::GameServices game;
  game.windows = std::make_shared<VORN::UIGameWindows>();
  VORN::GameServices::Set(game);
  engine::GameObject* main = engine::GameObject::Create("WORLD_MAIN");
  main->AddComponent<VORN::UpdateManager>();
  main->AddComponent<VORN::WorldManager>();
  engine::GameObject* cam = engine::GameObject::Create("CAM_WorldMain");
  cam->AddComponent<engine::Camera>()->SetFieldOfView(60.0f);
  cam->transform()->SetPosition({256, 30, 200});
  VORN::CameraManager::SetCamera(VORN::CameraManager::kWorldMain, cam->AddComponent<VORN::WorldCamera>());
  auto* ui = engine::GameObject::Create("UIManager")->AddComponent<VORN::UIManager>();
  ui->StartRoutine(ui->Initialize());
  // Initialize runs as a routine, so it is given frames to advance before PostCreateUIs is started
  // on top of it.
  engine::Engine::RunFrames(3, kCrowdDt);
  ui->StartRoutine(VORN::UIManager::PostCreateUIs());
  engine::Engine::RunFrames(3, kCrowdDt);

  // The pawns in sight, each with its plate.
  for (int32_t slot = 0; slot < 3; ++slot) {
    auto data = std::make_shared<VORN::cUserPawnData>(100 + slot, 7 + slot, 1, 1000);
    data->SetHpMax(100000);
    data->SetHp(100000);
    data->SetSpMax(100);
    dm->SetUserPawnData(slot, data);
    c.heroes.push_back(data);
    auto* hero = engine::GameObject::Create("H")->AddComponent<VORN::PlayerPawn>();
    c.zone->heroes.emplace_back(CrowdPawn(hero, data, {256.0f + static_cast<float>(slot), 0, 256}));
  }
  c.zone->leader = c.zone->heroes[0];
  CrowdWorld().leader = c.zone->heroes[0];
  dm->SetLeaderUid(100);
  for (int i = 0; i < kCrowdPlayers; ++i) {
    auto data = std::make_shared<VORN::cOtherPawnData>();
    data->SetPawnId(100 + i);
    auto* pawn = engine::GameObject::Create("P")->AddComponent<VORN::PlayerPawn>();
    // Rows of 40, one unit apart in x and four in z: pawn 57 stands at x 253, z 240.
    c.zone->others.emplace_back(CrowdPawn(
        pawn, data, {236.0f + static_cast<float>(i % 40), 0, 236.0f + static_cast<float>(i / 40) * 4.0f}));
  }
  for (int i = 0; i < kCrowdMonsters; ++i) {
    auto data = VORN::cMonsterPawnData::New();
    // Deals the three seeded grades in turn: 66 normal, 66 elite and 65 field boss monsters among
    // the 197.
    data->SetTableIndex(41 + i % 3);
    // Ids from 10000 up stay clear of the range from 100 given to the players.
    data->SetPawnId(10000 + i);
    data->SetHpMax(1000);
    data->SetHp(1000);
    auto* pawn = engine::GameObject::Create("M")->AddComponent<VORN::MonsterPawn>();
    // The x offset wraps at 60 and the z offset at 61, which scatters the monsters without two
    // sharing a spot: monster 10 stands at x 236 (70 % 60 = 10) and z 236.
    c.zone->monsters.emplace_back(CrowdPawn(
        pawn, data, {226.0f + static_cast<float>(i * 7 % 60), 0, 226.0f + static_cast<float>(i % 61)}));
  }
  // Announces all 300 pawns on the bus, after the UI has been created and the zone's lists are
  // complete.
  for (const auto* list : {&c.zone->heroes, &c.zone->others, &c.zone->monsters})
    for (const auto& p : *list) bus->OnFloatingCharacterInfo(p.Get(), false);

  // The field screen as the run mode opens it on a map entry.
  dm->SetCurMapAreaType(VORN::eNetAreaType::ZONE_FIELD);
  dm->curMapIndexEvent().SetValue(100);
  VORN::IGameWindows& windows = VORN::GameServices::Windows();
  ui->StartRoutine(windows.OpenWindowAsync("UIPanel_RunMain", std::nullopt));
  // Opening is asynchronous, so frames are run until the window exists, for 30 at most (half a
  // second). Past that the panel stays null.
  for (int i = 0; i < 30 && !VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>(); ++i)
    engine::Engine::RunFrames(1, kCrowdDt);
  c.panel = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
  engine::Engine::RunFrames(3, kCrowdDt);
  ui->StartRoutine(windows.SetupRunMain());
  engine::Engine::RunFrames(3, kCrowdDt);
  windows.NoticeAreaName(100);
  if (c.panel) {
    if (auto* t = c.panel->_tglSubMenuMinimap.Get()) t->SetIsOn(true);
    if (auto* t = c.panel->_tglSubMenuRadar.Get()) t->SetIsOn(true);
  }
  // Must come before the loop, since AddHeroBuff indexes heroBuffs by hero and appends to that
  // list.
  c.heroBuffs.resize(3);
  for (size_t h = 0; h < 3; ++h)
    for (int b = 0; b < kBuffsPerHero; ++b) AddHeroBuff(c, h);
  // Half a second to settle without FeedCrowd, so the hit and frame counts still stand at zero
  // when the caller takes over.
  engine::Engine::RunFrames(30, kCrowdDt);
  return c;
}

// Undoes the global hooks of BootCrowd, also on the path where the panel did not open. The zone
// view is unhooked before the engine is reset; the Crowd still shares ownership of the zone object
// until it goes out of scope.
void EndCrowd() {
  VORN::IHudZoneView::Set(nullptr);
  engine::Engine::Reset();
  VORN::PawnServices::Reset();
  VORN::GameServices::Reset();
  VORN::Utils::SetPopupServices(nullptr);
  VORN::CameraManager::ResetForTests();
  VORN::DataManager::ResetForTests();
}

// What the field delivers before one frame: the hits owed by now (each an HP
// update of the hero through the client state and its number on the bus),
// every 10 s one buff of each hero renewed, and the crowd walking a little.
void FeedCrowd(Crowd& c) {
  VORN::DataManager* dm = VORN::DataManager::inst();
  VORN::EventManager* bus = VORN::EventManager::inst();
  // Adds about 0.83 hits a frame. The first frame delivers none, the second reaches 1.67 and
  // delivers one, and so on: five hits in six frames.
  c.owed += kHitsPerSecond * kCrowdDt;
  for (; c.owed >= 1.0; c.owed -= 1.0, ++c.hits) {
    // Hits go round the three heroes, each taking about 17 a second, with damage running from 100
    // to 499 so that the numbers' text keeps changing.
    const size_t h = static_cast<size_t>(c.hits % 3);
    const auto& hero = c.heroes[h];
    const int32_t damage = static_cast<int32_t>(100 + c.hits % 400);
    // Healed back to full now and then, so nobody falls in an hour.
    const int32_t hp = hero->Hp() - damage < 20000 ? hero->HpMax() : hero->Hp() - damage;
    dm->SetupNtfyPkt_UpdateHp(hero->PawnId(), hp, hero->HpMax(), 0);
    if (auto* pawn = c.zone->heroes[h].Get())
      bus->OnFloatingDamageInfo(hero->PawnId(), pawn->transform(), 1, damage, eFloatingType::COMMON,
                                eTeamTags::RedTeam, false, false);
  }
  // First true in frame 599, then every 600 frames. Removing one and adding one keeps each hero at
  // five buffs, so a renewed buff lives for five periods, or 50 s.
  if (c.frame % 600 == 599) {
    for (size_t h = 0; h < 3; ++h) {
      auto& buffs = c.heroBuffs[h];
      c.heroes[h]->RemoveBuff(buffs.front(), true);
      buffs.erase(buffs.begin());
      AddHeroBuff(c, h);
    }
  }
  const float phase = static_cast<float>(c.frame) * kCrowdDt;
  // Every seventh monster moves, 29 of the 197; the others stand still.
  for (size_t i = 0; i < c.zone->monsters.size(); i += 7)
    if (auto* m = c.zone->monsters[i].Get()) {
      engine::Vector3 p = m->transform()->position();
      // The step's direction turns by one radian a second, so 0.05 a frame traces a circle of
      // about 3 units' radius in 6.3 s. The monsters thus stay near their places however long the
      // run. The index shifts the phase, so they do not move in step.
      p.x += 0.05f * std::cos(phase + static_cast<float>(i));
      p.z += 0.05f * std::sin(phase + static_cast<float>(i));
      m->transform()->SetPosition(p);
    }
  ++c.frame;
}

// Resident memory: whatever allocator the program links, freed memory that
// is never reused shows here as growth.
double ResidentKB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

// Wall time of one frame in milliseconds. Feeding is inside the span because the HP updates and
// bus calls may do HUD work before the tick.
double CrowdFrame(Crowd& c) {
  const auto t0 = std::chrono::steady_clock::now();
  FeedCrowd(c);
  engine::Engine::Tick(kCrowdDt);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_WholeHudCrowdedFieldTenMinutes(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Crowd c = BootCrowd();
    if (!c.panel) {
      // The scene is torn down before returning, so the next benchmark does not inherit its hooks.
      state.SkipWithError("the field screen did not open");
      EndCrowd();
      return;
    }
    // These 600 frames include the first buff renewal, in frame 599, so that path has run once
    // before measuring.
    for (int i = 0; i < kFramesPerMinute / 6; ++i) CrowdFrame(c);  // warm: ten seconds
    state.ResumeTiming();
    std::vector<double> ms;
    // Reserved before the allocation count is read, so storing the 36000 timings adds nothing to
    // allocs/frame.
    ms.reserve(10 * kFramesPerMinute);
    const uint64_t before = vorn::test::AllocationCount();
    for (int i = 0; i < 10 * kFramesPerMinute; ++i) ms.push_back(CrowdFrame(c));
    const uint64_t allocs = vorn::test::AllocationCount() - before;
    state.PauseTiming();
    double sum = 0;
    for (double v : ms) sum += v;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    state.counters["mean_ms"] = sum / static_cast<double>(ms.size());
    // With 36000 frames this is element 35640 of the sorted times, which leaves 359 frames above
    // it.
    state.counters["p99_ms"] = sorted[sorted.size() * 99 / 100];
    state.counters["max_ms"] = sorted.back();
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(ms.size());
    // Counted since boot, warm-up included: 610 s at 50 a second gives about 30500, a check that
    // the load was really delivered.
    state.counters["hits"] = static_cast<double>(c.hits);
    state.counters["plates+numbers"] = static_cast<double>(engine::CameraAfterUpdate::Count());
    if (auto* radar = c.panel->_entryRadar.Get()) state.counters["radarRows"] = static_cast<double>(radar->RadarMob().size());
    if (auto* minimap = c.panel->_entryMinimap.Get())
      state.counters["minimapIcons"] = static_cast<double>(minimap->PawnIcons().size());
    // The hero slots follow the hits and show the buffs.
    if (auto* team = c.panel->_charGroupUI ? c.panel->_charGroupUI->_myTeamCharacterGroup.Get() : nullptr) {
      // Three heroes with five buffs hold 15 in the state, the figure to compare this sum with.
      double icons = 0;
      for (const auto& slot : team->_myTeamItem)
        if (slot && slot->_buffItem) icons += static_cast<double>(slot->_buffItem->BuffItems().size());
      state.counters["heroBuffIcons"] = icons;
      if (!team->_myTeamItem.empty() && team->_myTeamItem[0] && team->_myTeamItem[0]->_myTeamChar.SldHp)
        state.counters["hero0HpBar"] = team->_myTeamItem[0]->_myTeamChar.SldHp->value();
    }
    // Only after the last counter is read, since the panel and its entries go with the engine's
    // objects.
    EndCrowd();
    // The library stops the timer itself when the loop ends, so it must be running again by then.
    state.ResumeTiming();
  }
}
// One iteration is already ten simulated minutes, and the counters describe one run.
BENCHMARK(BM_WholeHudCrowdedFieldTenMinutes)->Iterations(1)->Unit(benchmark::kSecond);

// Resident memory at the end of each simulated minute of an hour.
void BM_WholeHudCrowdedFieldHourMemory(benchmark::State& state) {
  for (auto _ : state) {
    Crowd c = BootCrowd();
    if (!c.panel) {
      state.SkipWithError("the field screen did not open");
      EndCrowd();
      return;
    }
    std::vector<double> kb;
    // Read after boot, so only the 216000 frames of the hour and the few allocations of sampling
    // are counted.
    const uint64_t before = vorn::test::AllocationCount();
    for (int minute = 0; minute < 60; ++minute) {
      for (int i = 0; i < kFramesPerMinute; ++i) CrowdFrame(c);
      kb.push_back(ResidentKB());
    }
    state.counters["rssKB_min1"] = kb.front();
    state.counters["rssKB_min10"] = kb[9];
    state.counters["rssKB_min60"] = kb.back();
    state.counters["rssKB_max"] = *std::max_element(kb.begin(), kb.end());
    // Measured from the tenth minute, so that pools and caches filled early on do not pass for
    // growth. A negative value means memory was given back.
    state.counters["rssKB_growth_min10_to_60"] = kb.back() - kb[9];
    state.counters["allocs/frame"] =
        static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(60 * kFramesPerMinute);
    EndCrowd();
  }
}
BENCHMARK(BM_WholeHudCrowdedFieldHourMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

}  // namespace bench_ui_hud_whole_hud
