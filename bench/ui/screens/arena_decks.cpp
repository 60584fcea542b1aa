// The arena's deck unpacking as the screens meet it: a Top-50 reply of 50
// rankers with three deck snapshots each into the ranking list (goal
// < 5 ms), and the match view's three opponent snapshots, basic buffer and
// Brotli extension (goal well under a frame).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Log.h"
#include "messages/c2ars/Arena_records.h"
#include "messages/common/ArenaDeckRecords_records.h"
#include "messages/common/Codec.h"
#include "messages/common/NestedBuffer.h"
#include "state/DataManager.h"
#include "state/models/cArenaData.h"
#include "ui/screens/arena/ArenaOpponentDecks.h"

namespace bench_ui_screens_arena_decks {

namespace {

using namespace VORN;
namespace NP = VORN::NetPacket;

// Five characters with consecutive uids from `first`, so callers must space their `first` values
// at least five apart to keep decks from sharing a uid.
NP::sNetArenaDeckBasicInfoT Basic(uint64_t first) {
  NP::sNetArenaDeckBasicInfoT b;
  b.FormationIndex = 100;
  b.PetIndex = 7;
  for (uint64_t uid = first; uid < first + 5; ++uid) {
    auto c = std::make_shared<NP::sNetArenaCharacterBasicInfoT>();
    c->Uid = uid;
    // Cycles through 50 values by uid: uid 120 gives 1020, and uid 150 gives 1000 again.
    c->Idx = 1000 + static_cast<int64_t>(uid % 50);
    c->Level = 60;
    c->BattlePower = 250000;
    b.Chars.push_back(c);
  }
  return b;
}

// Extension half of a deck, encoded and then Brotli-compressed. Its uids run as in Basic, so the
// same `first` yields entries for the same five characters.
std::vector<uint8_t> Ext(uint64_t first) {
  NP::sNetArenaDeckExtInfoT x;
  for (uint64_t uid = first; uid < first + 5; ++uid) {
    auto e = std::make_shared<NP::sNetArenaCharacterExtInfoT>();
    e->Uid = uid;
    e->StanceIdx = 2000 + static_cast<int64_t>(uid % 7);
    e->Stats = std::vector<float>(62, 1.5f);
    x.Chars.push_back(e);
  }
  return NP::CompressBrotli(NP::EncodeToVector(x), 5);
}

// The static's initializer runs once per process, however often the benchmarks are entered; the
// client state it sets up is therefore shared by later runs, and logging stays off.
void Quiet() {
  static const bool once = [] {
    NP::SetDecodeLogSink([](std::string_view) {});
    engine::Log::SetEnabled(false);
    DataManager::inst()->Initialize(nullptr);
    return true;
  }();
  (void)once;
}

void BM_RankingTop50Unpack(benchmark::State& state) {
  Quiet();
  NP::C2ARS::sNetRecv_ArenaRankingTop50T top;
  top.ResultType = eNetResultType::SUCCESS;
  for (uint32_t rank = 1; rank <= 50; ++rank) {
    auto r = std::make_shared<NP::sNetArenaInvidualRankT>();
    r->RankNo = rank;
    r->RankPoint = 3000 - static_cast<int32_t>(rank);
    r->FamilyName = "Ranker" + std::to_string(rank);
    for (uint64_t d = 0; d < 3; ++d) {
      auto deck = std::make_shared<NP::sNetArenaRankDeckInfoT>();
      // The uid bases keep all 150 decks apart: rank 1 takes 100, 110 and 120, and rank 50 ends
      // with 5020 to 5024.
      deck->DeckBasicInfo = NP::EncodeToVector(Basic(rank * 100 + d * 10));
      r->RankDeckInfo.push_back(deck);
    }
    top.RankerList.push_back(r);
  }
  // The bytes as they arrive, so each round reads the whole reply.
  const std::vector<uint8_t> wire = NP::EncodeToVector(top);
  cArenaData& arena = DataManager::inst()->ArenaData();
  // Both the decode and the apply are timed; building and encoding the reply is not.
  for (auto _ : state) {
    const auto reply = NP::Decode<NP::C2ARS::sNetRecv_ArenaRankingTop50>(wire);
    arena.ApplyRanking(*reply);
    benchmark::DoNotOptimize(arena.TotalRankings.data());
  }
  // Read after the last round: a list that grew with each apply would show more than 50.
  state.counters["rankers"] = static_cast<double>(arena.TotalRankings.size());
}
BENCHMARK(BM_RankingTop50Unpack)->Unit(benchmark::kMicrosecond);

void BM_MatchOpponentDecks(benchmark::State& state) {
  Quiet();
  std::vector<std::shared_ptr<NP::sNetWebArenaDeckInfoT>> decks;
  for (uint64_t d = 0; d < 3; ++d) {
    auto deck = std::make_shared<NP::sNetWebArenaDeckInfoT>();
    // Both halves take the same base, so their uids agree: 1 to 5, 11 to 15, then 21 to 25.
    deck->DeckBasicInfo = NP::EncodeToVector(Basic(d * 10 + 1));
    deck->DeckExtInfoCompress = Ext(d * 10 + 1);
    decks.push_back(deck);
  }
  // Compression happened above, so a round covers the reading of the three decks and the release
  // of the result.
  for (auto _ : state) {
    auto read = ReadOpponentDecks(decks);
    benchmark::DoNotOptimize(read.data());
  }
}
BENCHMARK(BM_MatchOpponentDecks)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_screens_arena_decks
