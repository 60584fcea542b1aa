// The arena server's matching and Top-50 replies as another player's bytes:
// the outer reply, and the deck snapshots nested in it (the basic buffer and
// the Brotli extension, which may be truncated, shorter than the basic half,
// or a bomb). The match view's reading and the ranking list's must never
// crash, keep one deck per snapshot, and take no more heroes than a basic
// buffer holds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/Log.h"
#include "messages/c2ars/Arena_records.h"
#include "messages/common/ArenaDeckRecords_records.h"
#include "messages/common/Codec.h"
#include "messages/common/NestedBuffer.h"
#include "state/DataManager.h"
#include "state/models/cArenaData.h"
#include "ui/screens/arena/ArenaOpponentDecks.h"

namespace {

using namespace VORN;
namespace NP = VORN::NetPacket;

void Require(bool ok) {
  if (!ok) __builtin_trap();
}

struct Halves {
  std::vector<uint8_t> basic, ext;
};

// A readable snapshot of three heroes, to pair with a mutated other half.
const Halves& Valid() {
  static const Halves v = [] {
    NP::sNetArenaDeckBasicInfoT b;
    b.FormationIndex = 100;
    b.PetIndex = 7;
    NP::sNetArenaDeckExtInfoT x;
    for (uint64_t uid = 1; uid <= 3; ++uid) {
      auto c = std::make_shared<NP::sNetArenaCharacterBasicInfoT>();
      c->Uid = uid;
      c->Idx = 1000 + static_cast<int64_t>(uid);
      c->Level = 10;
      c->BattlePower = 4000000000u;  // the sums wrap as the server's do
      b.Chars.push_back(c);
      auto e = std::make_shared<NP::sNetArenaCharacterExtInfoT>();
      e->Uid = uid;
      e->StanceIdx = 2000 + static_cast<int64_t>(uid);
      x.Chars.push_back(e);
    }
    const auto ext = NP::EncodeToVector(x);
    return Halves{NP::EncodeToVector(b), NP::CompressBrotli(ext, 5)};
  }();
  return v;
}

std::shared_ptr<NP::sNetWebArenaDeckInfoT> Deck(std::span<const uint8_t> basic, std::span<const uint8_t> ext) {
  auto d = std::make_shared<NP::sNetWebArenaDeckInfoT>();
  d->DeckBasicInfo = std::vector<uint8_t>(basic.begin(), basic.end());
  d->DeckExtInfoCompress = std::vector<uint8_t>(ext.begin(), ext.end());
  return d;
}

size_t HeroesIn(const NP::NetList<uint8_t>& basic) {
  const auto b = NP::Decode<NP::sNetArenaDeckBasicInfo>(basic.Items());
  return b ? b->Chars.size() : 0;
}

void ReadMatch(const std::vector<std::shared_ptr<NP::sNetWebArenaDeckInfoT>>& decks) {
  const auto read = ReadOpponentDecks(decks);
  Require(read.size() == decks.size());
  for (size_t i = 0; i < decks.size(); ++i)
    Require(!decks[i] ? read[i].places.empty() : read[i].places.size() <= HeroesIn(decks[i]->DeckBasicInfo));
}

void ReadRanking(const NP::C2ARS::sNetRecv_ArenaRankingTop50T& reply) {
  cArenaData& arena = DataManager::inst()->ArenaData();
  arena.ApplyRanking(reply);
  Require(arena.TotalRankings.size() <= reply.RankerList.size());
  for (const auto& info : arena.TotalRankings) Require(info != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    NP::SetDecodeLogSink([](std::string_view) {});
    engine::Log::SetEnabled(false);
    DataManager::inst()->Initialize(nullptr);
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  const std::span<const uint8_t> input(data + 1, size - 1);
  switch (data[0] % 3) {
    case 0: {  // the whole matching reply
      if (const auto reply = NP::Decode<NP::C2ARS::sNetRecv_ArenaMatching>(input)) {
        const auto& items = reply->VsUserDeckInfo.Items();
        ReadMatch({items.begin(), items.end()});
      }
      break;
    }
    case 1: {  // the whole Top-50 reply
      if (const auto reply = NP::Decode<NP::C2ARS::sNetRecv_ArenaRankingTop50>(input)) ReadRanking(*reply);
      break;
    }
    default: {  // well-formed replies around mutated snapshot halves
      const size_t cut = input.empty() ? 0 : input[0] % input.size();
      const auto a = input.subspan(0, cut), b = input.subspan(cut);
      const Halves& v = Valid();
      std::vector<std::shared_ptr<NP::sNetWebArenaDeckInfoT>> decks = {
          Deck(v.basic, b), Deck(a, v.ext), Deck(a, b), Deck(v.basic, NP::CompressBrotli(a, 1)), nullptr};
      ReadMatch(decks);
      NP::C2ARS::sNetRecv_ArenaRankingTop50T top;
      top.ResultType = eNetResultType::SUCCESS;
      auto ranker = std::make_shared<NP::sNetArenaInvidualRankT>();
      ranker->RankNo = 1;
      for (const auto& deck : decks) {
        auto rank = std::make_shared<NP::sNetArenaRankDeckInfoT>();
        if (deck) rank->DeckBasicInfo = deck->DeckBasicInfo;
        ranker->RankDeckInfo.push_back(rank);
      }
      top.RankerList.push_back(ranker);
      top.RankerList.push_back(nullptr);
      ReadRanking(top);
      break;
    }
  }
  return 0;
}
