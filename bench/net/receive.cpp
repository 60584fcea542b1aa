// The receive path on one thread: descrambling, and cutting a stream of
// frames out of receives of up to 64 KiB.
#include <benchmark/benchmark.h>

#include <algorithm>

#include <random>
#include <string>
#include <vector>

#include "net/tcp/EncryptKeyTable.h"
#include "net/tcp/FrameCutter.h"
#include "net/tcp/NetFrame.h"
#include "tests/support/AllocationCounter.h"

namespace bench_net_receive {

namespace {

// Built on first use and kept for the life of the program. Each line is seven characters, BK00000
// to BK00254, which with the terminator fills the eight-byte buffer exactly.
std::shared_ptr<const Arvelin::EncryptKeyTable> Keys() {
  static auto table = [] {
    std::string text;
    for (int i = 0; i < 255; ++i) {
      char k[8];
      std::snprintf(k, sizeof k, "BK%05d", i);
      text += std::string(k) + "\n";
    }
    return Arvelin::EncryptKeyTable::Parse(text);
  }();
  return table;
}

void BM_Descramble(benchmark::State& state) {
  std::vector<uint8_t> buf(static_cast<size_t>(state.range(0)), 0x42);
  // Looked up outside the loop so only the XOR is timed. The pointer outlives the temporary it was
  // taken from because the static in Keys() still holds the table.
  const uint8_t* pattern = Keys()->Pattern(77);
  for (auto _ : state) {
    Arvelin::XorPattern(pattern, buf.data(), buf.size());
    benchmark::DoNotOptimize(buf.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Descramble)->Arg(64)->Arg(1024)->Arg(65530);

// Uses the same key index and fill as BM_Descramble, so the two can be compared at 65530 bytes.
void BM_DescrambleBytewise(benchmark::State& state) {
  std::vector<uint8_t> buf(static_cast<size_t>(state.range(0)), 0x42);
  const auto key = Keys()->Key(77);
  for (auto _ : state) {
    Arvelin::Xor(key, buf.data(), 0, buf.size());
    benchmark::DoNotOptimize(buf.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_DescrambleBytewise)->Arg(65530);

// A stream of frames of `range(0)` bytes (0: mixed 16 B to 8 KiB) fed in
// receives of 65535 bytes; counts frames cut per second, each copied into
// its own aligned frame as the client does.
void BM_CutFrames(benchmark::State& state) {
  // The fixed seed gives the same frame sizes on every run.
  std::mt19937 rng(3);
  std::vector<uint8_t> stream;
  size_t frames = 0;
  while (stream.size() < (1u << 22)) {
    // The mixed case yields 16 to 8191 bytes.
    const size_t size = state.range(0) ? static_cast<size_t>(state.range(0)) : 16 + rng() % 8176;
    const size_t at = stream.size();
    stream.resize(at + size, 0x11);
    // The length goes in low byte first and counts the whole frame, these two bytes included: 20
    // is stored as 0x14, 0x00.
    stream[at] = static_cast<uint8_t>(size);
    stream[at + 1] = static_cast<uint8_t>(size >> 8);
    ++frames;
  }
  Arvelin::FrameCutter cutter;
  size_t cut = 0;
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    cutter.Clear();
    // Receives seldom end on a frame boundary: with 20-byte frames the first holds 3,276 whole
    // ones and 15 bytes of the next, which the cutter has to carry over.
    for (size_t pos = 0; pos < stream.size(); pos += 65535) {
      const size_t n = std::min<size_t>(65535, stream.size() - pos);
      cutter.Append(std::span<const uint8_t>(stream.data() + pos, n), [&](std::span<const uint8_t> f) {
        Arvelin::NetFrame frame(f);
        benchmark::DoNotOptimize(frame.data());
        ++cut;
      });
    }
  }
  // There is no warm-up here, so storage taken in the first pass is included, spread over the
  // frames cut in all iterations.
  state.counters["allocs/frame"] =
      static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(std::max<size_t>(cut, 1));
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(cut), benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
  (void)frames;
}
BENCHMARK(BM_CutFrames)->Arg(20)->Arg(0);

}  // namespace

}  // namespace bench_net_receive
