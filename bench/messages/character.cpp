// The largest character and quest messages: the achievement list verified
// and unpacked (3,000 entries), and the quest-talk history refilled and
// packed into the one reused builder on every answer (300 quests).
#include <benchmark/benchmark.h>

#include "bench/messages/MessageBench.h"

#include "messages/c2s/Mission_records.h"
#include "messages/c2s/QuestTalkHistory.h"
#include "messages/common/Codec.h"

namespace bench_messages_character {

namespace {

using vorn::bench::Allocations;
using vorn::bench::Framed;

using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;

std::vector<uint8_t> AchievementList(int n) {
  sNetRecv_NtfyAchievementListT r;
  r.List = std::make_shared<sNetAchievementInfoListT>();
  for (int i = 0; i < n; ++i) {
    auto a = std::make_shared<sNetAchievementInfoT>();
    a->GroupIdx = 100 + i / 10;
    a->AchievementIdx = 100000 + i;
    a->ClearCount = i % 37;
    r.List->AchievementList.push_back(a);
  }
  r.List->IsLast = true;
  return EncodeToVector(r);
}

void BM_VerifyUnpackNtfyAchievementList3000(benchmark::State& state) {
  const Framed framed(AchievementList(3000));
  for (auto _ : state) {
    auto rec = Decode<sNetRecv_NtfyAchievementList>(framed.payload());
    benchmark::DoNotOptimize(rec.get());
  }
  state.SetLabel(std::to_string(framed.payload().size()) + " bytes");
}
BENCHMARK(BM_VerifyUnpackNtfyAchievementList3000)->Unit(benchmark::kMicrosecond);

void BM_PackNtfyQuestTalkHistoryUpdate300(benchmark::State& state) {
  QuestTalkAnswers answers;
  for (int q = 0; q < 300; ++q) {
    auto& chosen = answers[30000 + q];
    for (int k = 0; k < 1 + q % 6; ++k) chosen.push_back(static_cast<uint8_t>(1 + (q + k) % 3));
  }
  flatbuffers::FlatBufferBuilder fbb(65535);  // one shared builder, as on the TCP path
  sNetSend_NtfyQuestTalkHistoryUpdateT request;
  FillTalkHistoryUpdate(answers, request);  // entries, texts and scratch grow once
  size_t size = Encode(fbb, request).size();
  const long before = vorn::test::AllocationCount();
  for (auto _ : state) {
    FillTalkHistoryUpdate(answers, request);
    const auto bytes = Encode(fbb, request);
    benchmark::DoNotOptimize(bytes.data());
  }
  Allocations(state, before);
  state.SetLabel(std::to_string(size) + " bytes");
}
BENCHMARK(BM_PackNtfyQuestTalkHistoryUpdate300)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_messages_character
