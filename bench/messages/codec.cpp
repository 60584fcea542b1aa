// Packing a small request and decoding a large list reply, with the heap
// allocations of one iteration counted; the list's unpack beside its reads
// in place (goal: within 1.3x, nothing from the heap).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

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

// FlatBufferBuilder takes its buffer at the first write, not in its constructor, so that one
// allocation falls inside the counted loop and is spread over the iterations. The record is made
// before the count is read and does not show.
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

// The records depend on n alone, so the benchmarks that ask for 200 entries work on the same list
// and their times can be compared. Each entry has one active skill and one stance; passive skills
// and equipment stay unset.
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

// The record lives for one pass of the loop, so its release is timed along with the verify and
// unpack. The reply is built before the count is read and adds nothing to it.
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

// Takes the same list as BM_VerifyUnpack200EntryList but stops after the check, so the difference
// between the two times is roughly what building and releasing the records costs.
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

// Every value of the list read where it lies, as a reader without records
// would: what the unpack is measured against.
int64_t ReadInPlace(const C2S::sNetRecv_NtfyCharacterList& list) {
  // The accessors follow offsets in the buffer without checking them, so the caller has to verify
  // the buffer first. The sum gives the reads a use; without it the compiler could drop them.
  int64_t sum = 0;
  // A list left out of the buffer comes back as a null pointer, not as an empty vector, hence the
  // test here and on the other lists below.
  const auto skills = [&sum](const flatbuffers::Vector<flatbuffers::Offset<sNetSkillBase>>* v) {
    if (v)
      for (const sNetSkillBase* s : *v) sum += s->Idx() + s->Level();
  };
  if (const auto* chars = list.CharList()) {
    for (const sNetCharacterBaseInfo* c : *chars) {
      // Uid is cast first because an unsigned 64-bit operand would turn the whole addition
      // unsigned.
      sum += static_cast<int64_t>(c->Uid()) + c->Idx() + c->CostumeClothesIdx() + c->CostumeWeaponIdx() +
             c->IsBackVisible() + c->Level() + c->BestLevel() + c->Exp() + c->StanceIdx();
      if (const auto* equip = c->Equip()) sum += equip->size();
      skills(c->ActiveSkillList());
      skills(c->PassiveSkillList());
      if (const auto* stances = c->StanceList())
        for (const sNetStanceInfo* st : *stances) sum += st->StanceIdx() + st->IsLock();
    }
  }
  return sum;
}

// The verify and unpack of the 200-entry list (its record let go again)
// beside the verify and reads in place of the same buffer, in turn.
void BM_UnpackOverZeroCopy200EntryList(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto bytes = CharacterListReply(200);
  double unpack = 0, inPlace = 0;
  int64_t sum = 0;
  const long before = vorn::test::AllocationCount();
  for (auto _ : state) {
    // Both ways run in every iteration, one after the other, so a change in the machine's speed
    // during the run touches both totals. t1 closes the first span and opens the second.
    const auto t0 = Clock::now();
    {
      // The inner braces destroy the record before t1 is read, which puts its release into the
      // unpack time and not into the in-place time.
      auto rec = Decode<C2S::sNetRecv_NtfyCharacterList>(bytes);
      benchmark::DoNotOptimize(rec.get());
    }
    const auto t1 = Clock::now();
    {
      const AlignedView view(bytes);
      // GetRoot does no checking, so it runs only when the verify has passed, and on the same view
      // that was verified.
      if (VerifyAligned<C2S::sNetRecv_NtfyCharacterList>(view.data(), view.size()))
        sum += ReadInPlace(*flatbuffers::GetRoot<C2S::sNetRecv_NtfyCharacterList>(view.data()));
    }
    const auto t2 = Clock::now();
    unpack += std::chrono::duration<double>(t1 - t0).count();
    inPlace += std::chrono::duration<double>(t2 - t1).count();
  }
  Allocations(state, before);
  benchmark::DoNotOptimize(sum);
  const double n = static_cast<double>(state.iterations());
  state.counters["unpack_us"] = 1e6 * unpack / n;
  state.counters["zero_copy_us"] = 1e6 * inPlace / n;
  // The iteration count cancels out, so the totals are divided directly: 26 ms against 20 ms gives
  // 1.3. A zero in-place total reports 0 instead of dividing by it.
  state.counters["unpack_over_zero_copy"] = inPlace > 0 ? unpack / inPlace : 0.0;
}
BENCHMARK(BM_UnpackOverZeroCopy200EntryList);

}  // namespace

}  // namespace bench_messages_codec
