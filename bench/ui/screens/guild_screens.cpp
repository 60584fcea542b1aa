// A page of the guild list as the matching window draws it: ten rows from a
// search answer, each with the two crest images of its mark (icon and
// background, their atlas loaded once), refilled each round with the other
// mark so every cell sets up anew. Reported: the time of a page until every
// row shows both images, and the frames it took (goal: within 2 frames).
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
#include "messages/common/GuildRecords_records.h"
#include "ui/screens/guild/GuildPages.h"
#include "ui/screens/guild/UIPanel_GuildMatching.h"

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

}  // namespace
