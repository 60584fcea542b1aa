// Guild messages of a running battle and of the tax distribution: the kill
// count update verified and unpacked (50 members), and the distribution
// request packed into the one reused builder (100 members).
#include <benchmark/benchmark.h>

#include "bench/messages/MessageBench.h"

#include "messages/c2s/GuildActivity_records.h"
#include "messages/c2s/TaxReward_records.h"
#include "messages/common/Codec.h"

namespace bench_messages_guild {

namespace {

using vorn::bench::Allocations;
using vorn::bench::Framed;

using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;

void BM_VerifyUnpackNtfyGuildBattleMemberInfoUpdate50(benchmark::State& state) {
  sNetRecv_NtfyGuildBattleMemberInfoUpdateT r;
  for (int i = 0; i < 50; ++i) {
    auto m = std::make_shared<sNetGuildBattleMemberStateT>();
    m->UserUid = 900000000000ull + static_cast<uint64_t>(i);
    m->KillCount = i % 13;
    r.List.push_back(m);
  }
  const Framed framed(EncodeToVector(r));
  for (auto _ : state) {
    auto rec = Decode<sNetRecv_NtfyGuildBattleMemberInfoUpdate>(framed.payload());
    benchmark::DoNotOptimize(rec.get());
  }
  state.SetLabel(std::to_string(framed.payload().size()) + " bytes");
}
BENCHMARK(BM_VerifyUnpackNtfyGuildBattleMemberInfoUpdate50);

void BM_PackTaxRewardGuildDistribute100(benchmark::State& state) {
  sNetSend_TaxRewardGuildDistributeT request;
  request.Type = VORN::eNetTaxRewardType::GUILD_BATTLE;
  request.ItemIdx = 5001;
  for (int i = 0; i < 100; ++i) {
    auto m = std::make_shared<sNetTaxRewardDistributeInfoT>();
    m->UserUid = 900000000000ull + static_cast<uint64_t>(i);
    m->Stack = 10 + i;
    request.GuidMemberList.push_back(m);
  }
  flatbuffers::FlatBufferBuilder fbb(65535);  // one shared builder, as on the TCP path
  const size_t size = Encode(fbb, request).size();
  const long before = vorn::test::AllocationCount();
  for (auto _ : state) {
    const auto bytes = Encode(fbb, request);
    benchmark::DoNotOptimize(bytes.data());
  }
  Allocations(state, before);
  state.SetLabel(std::to_string(size) + " bytes");
}
BENCHMARK(BM_PackTaxRewardGuildDistribute100);

}  // namespace

}  // namespace bench_messages_guild
