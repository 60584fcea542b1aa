// Packing a small request and decoding a large list reply, with the heap
// allocations of one iteration counted.
#include <benchmark/benchmark.h>

#include "bench/messages/MessageBench.h"

#include "messages/c2ls/SignIn_records.h"
#include "messages/c2s/Barrack_records.h"
#include "messages/c2s/SignIn_records.h"
#include "messages/common/Codec.h"

namespace bench_messages_codec {

namespace {

using vorn::bench::Allocations;

using namespace VORN::NetPacket;

// About the size of a three-hero move request: an id, enums and a short list.
C2S::sNetSend_ReconnectT MoveSized() {
  C2S::sNetSend_ReconnectT r;
  r.UserUid = 0x1122334455667788ull;
  r.Id = "account-0001";
  r.UserType = VORN::eNetSNSAccessType::GOOGLE;
  r.Goodkind = VORN::eNetClientPlatformStoreType::GOOGLE_PLAY;
  r.CharUid = {1001, 1002, 1003};
  return r;
}

void BM_PackMoveSizedRequest(benchmark::State& state) {
  const auto record = MoveSized();
  flatbuffers::FlatBufferBuilder fbb(65535);  // one shared builder, as on the TCP path
  const long before = vorn::test::AllocationCount();
  for (auto _ : state) {
    const auto bytes = Encode(fbb, record);
    benchmark::DoNotOptimize(bytes.data());
  }
  Allocations(state, before);
  state.SetLabel(std::to_string(Encode(fbb, record).size()) + " bytes");
}
BENCHMARK(BM_PackMoveSizedRequest);

std::vector<uint8_t> CharacterListReply(int n) {
  C2S::sNetRecv_NtfyCharacterListT r;
  for (int i = 0; i < n; ++i) {
    auto c = std::make_shared<sNetCharacterBaseInfoT>();
    c->Uid = 100000u + static_cast<uint64_t>(i);
    c->Idx = 1000 + i;
    c->Level = static_cast<int16_t>(i % 60 + 1);
    c->Exp = i * 1000;
    c->StanceIdx = 3;
    auto s = std::make_shared<sNetSkillBaseT>();
    s->Idx = 7000 + i;
    s->Level = 1;
    c->ActiveSkillList = {s};
    auto st = std::make_shared<sNetStanceInfoT>();
    st->StanceIdx = 3;
    c->StanceList = {st};
    r.CharList.push_back(c);
  }
  return EncodeToVector(r);
}

void BM_VerifyUnpack200EntryList(benchmark::State& state) {
  const auto bytes = CharacterListReply(200);
  const long before = vorn::test::AllocationCount();
  for (auto _ : state) {
    auto rec = Decode<C2S::sNetRecv_NtfyCharacterList>(bytes);
    benchmark::DoNotOptimize(rec.get());
  }
  Allocations(state, before);
  state.SetLabel(std::to_string(bytes.size()) + " bytes");
}
BENCHMARK(BM_VerifyUnpack200EntryList);

std::vector<uint8_t> ServerListReply(int n) {
  C2LS::sNetRecv_Login_IDT r;
  r.UserId = "account-0001";
  r.AuthToken = "token";
  for (int i = 0; i < n; ++i) {
    auto s = std::make_shared<sNetServerInfoT>();
    s->WorldId = i + 1;
    s->ServerId = 1;
    s->Ip = "10.0.0." + std::to_string(i % 250);
    s->Port = 7000;
    s->CrowdedRate = 0.25f;
    s->IsFamilyCreate = true;
    r.WorldServerList.push_back(s);
  }
  return EncodeToVector(r);
}

void BM_VerifyUnpack200EntryServerList(benchmark::State& state) {
  const auto bytes = ServerListReply(200);
  const long before = vorn::test::AllocationCount();
  for (auto _ : state) {
    auto rec = Decode<C2LS::sNetRecv_Login_ID>(bytes);
    benchmark::DoNotOptimize(rec.get());
  }
  Allocations(state, before);
  state.SetLabel(std::to_string(bytes.size()) + " bytes");
}
BENCHMARK(BM_VerifyUnpack200EntryServerList);

void BM_VerifyOnly200EntryList(benchmark::State& state) {
  const auto bytes = CharacterListReply(200);
  const long before = vorn::test::AllocationCount();
  for (auto _ : state) {
    auto view = Received<C2S::sNetRecv_NtfyCharacterList>::From(bytes);
    benchmark::DoNotOptimize(view.has_value());
  }
  Allocations(state, before);
}
BENCHMARK(BM_VerifyOnly200EntryList);

}  // namespace

}  // namespace bench_messages_codec
