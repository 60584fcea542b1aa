// The guild screens' hot paths.
// - A page of the guild list as the matching window draws it: ten rows from
//   a search answer, each with the two crest images of its mark (icon and
//   background, their atlas loaded once), refilled each round with the other
//   mark so every cell sets up anew. Reported: the time of a page until every
//   row shows both images, and the frames it took (goal: within 2 frames).
// - The lobby's members tab with 100 members: a sort button's re-sort and
//   the rebuilt list's next frame (goal: under 1 ms).
// - 50 one-second countdowns (25 dungeon cells, 25 pier cells) ticking: a
//   second of frames with every cell counting, beside the same second with
//   the cells idle. Reported: heap allocations per second of each (goal: the
//   countdowns add none).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/ui/screens/ScreenBenchWorld.h"
#include "engine/AssetCatalogue.h"
#include "engine/ui/Sprite.h"
#include "framework/BaseAssetManager.h"
#include "engine/GameObject.h"
#include "messages/common/GuildRecords_records.h"
#include "runtime/DateTime.h"
#include "state/DataManager.h"
#include "state/models/cGuildData.h"
#include "tests/support/AllocationCounter.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/guild/GuildDungeonPage.h"
#include "ui/screens/guild/GuildMemberPage.h"
#include "ui/screens/guild/GuildPages.h"
#include "ui/screens/guild/GuildTrade.h"
#include "ui/screens/guild/UIPanel_GuildLobby.h"
#include "ui/screens/guild/UIPanel_GuildMatching.h"

namespace bench_ui_screens_guild_screens {

namespace {

using namespace VORN;

constexpr int kRows = 10;
constexpr float kDt = 1.0f / 60.0f;

struct GuildWorld {
  vorn::bench::ScreenWorld base;  // first: set up before, torn down after the rest
  GuildWorld() {
    if (!vorn::bench::ScreenWorld::LoadPack("guild")) std::abort();
    engine::AssetCatalogue::RegisterAsset("UIAtlas_Icon_GuildMark", [] {
      auto atlas = std::make_unique<engine::SpriteAtlas>("UIAtlas_Icon_GuildMark");
      for (const char* s : {"SPR_Mark_100", "SPR_Mark_200", "SPR_Mark_5000", "SPR_Mark_5100"}) atlas->Add(s);
      return atlas;
    });
    base.StartManagers();
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    base.StartUI(kDt);
  }
};

std::vector<UIEntry_GuildList::GuildRow> Page(int32_t mark) {
  std::vector<UIEntry_GuildList::GuildRow> rows;
  for (int i = 0; i < kRows; ++i) {
    auto r = std::make_shared<NetPacket::sNetApiGuildListT>();
    r->GuildUid = 880100 + static_cast<uint64_t>(i);
    r->Ranking = i + 1;
    r->GuildName = "Guild" + std::to_string(i);
    r->LeaderName = "Leader" + std::to_string(i);
    r->Level = 3;
    r->Mark = mark;
    r->CurMember = 5;
    r->MaxMember = 20;
    rows.push_back(std::move(r));
  }
  return rows;
}

bool Shows(const engine::Ref<engine::Image>& image, const std::string& sprite) {
  return image && image->enabled() && image->sprite() && image->sprite()->name() == sprite;
}

// Every row on show with the icon and background of `icon` and `bg`.
bool Drawn(UIEntry_GuildList& list, const std::string& icon, const std::string& bg) {
  int rows = 0;
  for (const auto& slot : list._scrollRect->ViewItemList()) {
    auto* row = dynamic_cast<UISlot_GuildScrollItem*>(slot.Get());
    if (!row || !row->gameObject()->activeInHierarchy()) continue;
    if (!Shows(row->_imgGuildMarkIcon, icon) || !Shows(row->_imgGuildMarkBG, bg)) return false;
    ++rows;
  }
  return rows == kRows;
}

void BM_GuildListPageDrawn(benchmark::State& state) {
  GuildWorld world;
  UIManager::OpenWindow<UIPanel_GuildMatching>();
  engine::Engine::RunFrames(3, kDt);
  auto* matching = UIManager::GetWindow<UIPanel_GuildMatching>();
  if (!matching || !matching->_guildList || !matching->_guildList->_scrollRect) {
    state.SkipWithError("no guild list");
    return;
  }
  UIEntry_GuildList& list = *matching->_guildList;
  list.gameObject()->SetActive(true);
  struct Look {
    int32_t mark;
    std::string icon, bg;
  };
  const Look looks[2] = {{Utils::PackGuildMark(100, 1, 5000, 2), "SPR_Mark_100", "SPR_Mark_5000"},
                         {Utils::PackGuildMark(200, 2, 5100, 1), "SPR_Mark_200", "SPR_Mark_5100"}};
  const std::vector<UIEntry_GuildList::GuildRow> pages[2] = {Page(looks[0].mark), Page(looks[1].mark)};
  const UIEntry_GuildList::OnJoined onJoined = [](uint64_t) {};
  // The atlas's first load is outside the rounds: the marks are cached.
  list.OnSearchGuild(pages[1], onJoined);
  engine::Engine::RunFrames(5, kDt);
  int round = 0, worstFrames = 0;
  for (auto _ : state) {
    const Look& look = looks[round % 2];
    list.OnSearchGuild(pages[round % 2], onJoined);
    int frames = 0;
    while (!Drawn(list, look.icon, look.bg) && frames < 30) {
      engine::Engine::RunFrames(1, kDt);
      ++frames;
    }
    if (frames == 30) {
      state.SkipWithError("the page was not drawn in 30 frames");
      return;
    }
    worstFrames = std::max(worstFrames, frames);
    ++round;
  }
  state.counters["rows"] = kRows;
  state.counters["worst_frames"] = worstFrames;
}
BENCHMARK(BM_GuildListPageDrawn)->Unit(benchmark::kMicrosecond);

// The player leading a guild of level 10 whose dungeon 9101 is open for a day.
void LeadAGuild(DataManager& dm) {
  NetPacket::sNetGuildInfoT info;
  info.GuildUid = 880100;
  info.GuildName = "Lantern";
  info.Level = 10;
  dm.GuildData().Apply(info, true);
  NetPacket::sNetApiGuildInstanceInfoT open;
  open.InstanceIdx = 9101;
  open.Difficulty = eNetMapDifficulty::NORMAL;
  open.ExpireTime = runtime::DateTime::UtcNow().ToUnixSeconds() + 86400;
  dm.GuildData().DungeonData().Setup(open);
}

void BM_GuildMembersSortAndRefresh(benchmark::State& state) {
  GuildWorld world;
  DataManager* dm = DataManager::inst();
  LeadAGuild(*dm);
  auto& members = dm->GuildData().MemberDatasRef();
  for (int i = 0; i < 100; ++i) {
    auto m = std::make_shared<NetPacket::sNetApiGuildMemberInfoT>();
    m->UserUid = 6000000 + static_cast<uint64_t>(i);
    m->FamilyName = "Member" + std::to_string(i);
    m->FamilyLevel = static_cast<int16_t>(10 + i % 40);
    m->BattlePower = 10000 + (i * 7919) % 50000;
    m->LastLoginTime = i % 3 == 0 ? 0 : 1767182400 - i * 600;
    m->Position = i == 0 ? eNetGuildMemberPosition::LEADER
                         : (i < 3 ? eNetGuildMemberPosition::SUBLEADER
                                  : (i < 20 ? eNetGuildMemberPosition::ELITE : eNetGuildMemberPosition::NORMAL));
    members.push_back(std::move(m));
  }
  UIManager::OpenWindow<UIPanel_GuildLobby>();
  engine::Engine::RunFrames(3, kDt);
  auto* lobby = UIManager::GetWindow<UIPanel_GuildLobby>();
  if (!lobby || !lobby->_tglTaps[UIPanel_GuildLobby::MEMBER]) {
    state.SkipWithError("no lobby");
    return;
  }
  lobby->_tglTaps[UIPanel_GuildLobby::MEMBER]->SetIsOn(true);
  engine::Engine::RunFrames(3, kDt);
  UIEntry_GuildMember* tab = lobby->_guildMemberInfo.Get();
  if (!tab || !tab->gameObject()->activeInHierarchy() || dm->GuildData().MemberDatas().size() != 100) {
    state.SkipWithError("no members tab");
    return;
  }
  for (auto _ : state) {
    tab->OnClickSortFamilyPower();
    engine::Engine::RunFrames(1, kDt);
  }
  state.counters["members"] = static_cast<double>(dm->GuildData().MemberDatas().size());
}
BENCHMARK(BM_GuildMembersSortAndRefresh)->Unit(benchmark::kMicrosecond);

// 25 dungeon cells showing the open dungeon and 25 pier cells with a ship
// under way, instantiated from the templates the boot registers.
struct Countdowns {
  std::vector<UISlot_GuildDungeonItem*> dungeons;
  std::vector<UISlot_GuildTradeShip*> piers;
};

template <class C>
C* CellFromTemplate(engine::Transform* parent) {
  const auto* made = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset(C::StaticType().name));
  engine::GameObject* go = made ? engine::GameObject::Instantiate(made, parent) : nullptr;
  return go ? go->template GetComponent<C>() : nullptr;
}

Countdowns MakeCountdowns(bool counting) {
  Countdowns out;
  engine::GameObject* root = engine::GameObject::Create("Countdowns");
  const double now = static_cast<double>(runtime::DateTime::UtcNow().ToUnixSeconds());
  for (int i = 0; i < 25; ++i) {
    auto* cell = CellFromTemplate<UISlot_GuildDungeonItem>(root->transform());
    if (!cell) std::abort();
    cell->Setup(engine::AnyList{engine::Any(int32_t{i + 1}), engine::Any(int64_t{counting ? 9101 : 9102}),
                                engine::Any(int64_t{0}), engine::Any(true)});
    out.dungeons.push_back(cell);
    auto* pier = CellFromTemplate<UISlot_GuildTradeShip>(root->transform());
    if (!pier) std::abort();
    auto ship = std::make_shared<cGuildData_cGuildTradeShip>();
    ship->_uid = 990000 + static_cast<uint64_t>(i);
    ship->_slotIndex = i + 1;
    ship->_state = counting ? eNetTradeShipStatusType::SAILING : eNetTradeShipStatusType::DOCK;
    ship->_endTime = now + 86400;
    auto slot = std::make_shared<cGuildData_cGuildTradeSlot>();
    slot->_slotNum = i + 1;
    slot->_registShipData = ship;
    pier->Setup(engine::AnyList{engine::Any(slot)});
    out.piers.push_back(pier);
  }
  return out;
}

void TickSeconds(benchmark::State& state, bool counting) {
  GuildWorld world;
  LeadAGuild(*DataManager::inst());
  const Countdowns cells = MakeCountdowns(counting);
  // Every label has had its longest text once.
  engine::Engine::RunFrames(180, kDt);
  for (auto* cell : cells.dungeons)
    if (counting != cell->IsCounting()) {
      state.SkipWithError("a dungeon cell is not as asked");
      return;
    }
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) engine::Engine::RunFrames(60, kDt);
  state.counters["allocs/s"] =
      static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(state.iterations());
  state.counters["countdowns"] = counting ? static_cast<double>(cells.dungeons.size() + cells.piers.size()) : 0.0;
}

void BM_GuildCountdownsTicking(benchmark::State& state) { TickSeconds(state, true); }
void BM_GuildCountdownsIdle(benchmark::State& state) { TickSeconds(state, false); }
BENCHMARK(BM_GuildCountdownsTicking)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GuildCountdownsIdle)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench_ui_screens_guild_screens
