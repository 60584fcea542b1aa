// The web server's messages: every request packed and finished into one
// reused 1 KB builder (as the web client's pooled builders are), and the two
// largest replies, 1,000 ranking rows and 1,000 guild members, verified and
// unpacked through the reply decoder; heap allocations of one iteration
// counted.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "messages/c2wb/GuildActivity_records.h"
#include "messages/c2wb/Guild_records.h"
#include "messages/c2wb/Mail_records.h"
#include "messages/c2wb/Player_records.h"
#include "messages/c2wb/Ranking_records.h"
#include "messages/c2wb/TradeShip_records.h"
#include "messages/c2wb/WebMessageList.h"
#include "messages/c2wb/WebMessages.h"
#include "messages/common/Codec.h"
#include "messages/common/TableRegistry.h"
#include "tests/support/AllocationCounter.h"

namespace bench_messages_web {

namespace {

using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2WB;

// kAvgIterations divides the difference by the iterations: 3,000 allocations in 1,000 passes read
// as 3. The earlier count has to be read straight ahead of the loop and this called straight after
// it, or other work is counted too.
void Allocations(benchmark::State& state, uint64_t before) {
  state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(vorn::test::AllocationCount() - before),
                                                     benchmark::Counter::kAvgIterations);
}

// A request with every field set (texts of sample length), and a 32-byte
// token where the request carries one.
template <class Table>
typename RecordTraits<Table>::Record FilledRequest() {
  // Finds the table's sample by full name, compared as text through string_view and not by
  // address, and decodes it back into a record. The caller gets a copy, as the decoded record is
  // released on return.
  for (const auto& t : Samples::AllTables()) {
    if (std::string_view(t.fullName) != RecordTraits<Table>::FullName) continue;
    auto record = Decode<Table>(t.packSample(1));
    const std::vector<uint8_t> token(32, 0xa5);
    SetRequestToken(*record, &token);
    return *record;
  }
  // Reached when no table has the name: the exception keeps an empty request from being measured
  // in its place.
  throw std::runtime_error(std::string("no sample of ") + RecordTraits<Table>::FullName);
}

template <class Table>
void BM_PackRequest(benchmark::State& state) {
  const auto record = FilledRequest<Table>();
  flatbuffers::FlatBufferBuilder fbb(1024);
  // This pack also serves as the warm-up: a request too large for the 1,024 bytes makes the
  // builder grow here, ahead of the count.
  const size_t size = Encode(fbb, record).size();
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    const auto bytes = Encode(fbb, record);
    benchmark::DoNotOptimize(bytes.data());
  }
  Allocations(state, before);
  state.SetLabel(std::to_string(size) + " bytes");
}

// Expands to one registration per message in the list, so a message added there gets a benchmark
// without a change here; FilledRequest then needs a sample of it.
#define VORN_BENCH_REQUEST(M) BENCHMARK(BM_PackRequest<sNetSend_##M>)->Name("BM_PackRequest/" #M);
VORN_C2WB_MESSAGES(VORN_BENCH_REQUEST)
#undef VORN_BENCH_REQUEST

void DecodeReplies(benchmark::State& state, eNetRecvPID id, const std::vector<uint8_t>& body) {
  // The id tells DecodeReply what the body holds, so the two have to belong to the same message.
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    auto reply = DecodeReply(id, body);
    if (!reply) state.SkipWithError("no record");
    benchmark::DoNotOptimize(reply.record);
  }
  Allocations(state, before);
  state.SetLabel(std::to_string(body.size()) + " bytes");
}

void BM_DecodeRankingPeerageList1000(benchmark::State& state) {
  sNetRecv_RankingPeerageListT r;
  for (int i = 0; i < 1000; ++i) {
    auto row = std::make_shared<sNetPeerageRankingInfoT>();
    row->Peerage = VORN::eNetPeerage::KNIGHT1;
    row->FamilyName = "Family" + std::to_string(i);
    row->Point = 5000000 - i;
    row->GuildName = "Guild" + std::to_string(i % 97);
    row->GuildMark = 1081377;
    row->Ranking = i + 1;
    // Runs from -3 to 3, so negative, zero and positive changes are all present: i = 0 gives -3
    // and i = 3 gives 0.
    row->ChangeRanking = i % 7 - 3;
    r.List.push_back(row);
  }
  // The temporary buffer lives until the call returns, which covers the whole timed loop.
  DecodeReplies(state, eNetRecvPID::RankingPeerageList, EncodeToVector(r));
}
BENCHMARK(BM_DecodeRankingPeerageList1000);

void BM_DecodeGuildMemberList1000(benchmark::State& state) {
  sNetRecv_GuildMemberListT r;
  for (int i = 0; i < 1000; ++i) {
    auto m = std::make_shared<sNetApiGuildMemberInfoT>();
    m->UserUid = 4100000000ull + static_cast<uint64_t>(i);
    m->FamilyName = "Member" + std::to_string(i);
    // Levels go from 1 to 80 and repeat: i = 79 gives 80 and i = 80 gives 1, so the cast to
    // int16_t loses nothing.
    m->FamilyLevel = static_cast<int16_t>(1 + i % 80);
    m->BattlePower = 10000 + i;
    m->LastLoginTime = 1767225600 - i;
    m->Position = VORN::eNetGuildMemberPosition::NORMAL;
    m->Memo = "on most evenings";
    r.List.push_back(m);
  }
  DecodeReplies(state, eNetRecvPID::GuildMemberList, EncodeToVector(r));
}
BENCHMARK(BM_DecodeGuildMemberList1000);

}  // namespace

}  // namespace bench_messages_web
