// Table loading reads tens of megabytes of rows through BinaryReader: Int32,
// Int64, Single and String columns. Throughput in bytes per second.
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/BinaryReader.h"
#include "runtime/BinaryWriter.h"

namespace bench_runtime_binary_reader {

namespace {

// Builds buffers of about 50 MB in memory and times decoding them from start to end, once as mixed
// table rows and once as long strings. Reads must follow the order of the writes, since the loops
// check only whether bytes remain. This constant feeds a reported counter alone, so a new column
// means changing it, MakeRows and the read loop together.
constexpr int kRowColumns = 4;

std::vector<uint8_t> MakeRows(size_t targetBytes) {
  runtime::BinaryWriter w;
  const std::string ascii = "ITEM_NAME_SWORD_OF_";
  const std::string korean = "\xEC\x9E\xA5\xEA\xB2\x80 \xEC\x95\x84\xEC\x9D\xB4\xED\x85\x9C";  // Hangul text
  // The size is checked before a row is begun, so the last row is whole and may run past the
  // target.
  for (int64_t i = 0; w.Size() < targetBytes; ++i) {
    w.WriteInt64(100000 + i);
    w.WriteInt32(static_cast<int32_t>(i % 97));
    w.WriteSingle(static_cast<float>(i) * 0.5f);
    // Rows 0, 3, 6 and so on carry the 16-byte Korean text; row 1 gets ITEM_NAME_SWORD_OF_1, 20
    // bytes.
    w.WriteString(i % 3 == 0 ? korean : ascii + std::to_string(i));
  }
  return w.Take();
}

void BM_ReadTableRows(benchmark::State& state) {
  const auto bytes = MakeRows(50u << 20);
  for (auto _ : state) {
    runtime::BinaryReader r(bytes);
    int64_t sum = 0;
    size_t textBytes = 0;
    while (r.Remaining() != 0) {
      sum += r.ReadInt64();
      sum += r.ReadInt32();
      sum += static_cast<int64_t>(r.ReadSingle());
      textBytes += r.ReadString().size();
    }
    // Keeps the sums observable, so the compiler can't drop the reads.
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(textBytes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
  state.counters["columns"] = kRowColumns;
}
BENCHMARK(BM_ReadTableRows)->Unit(benchmark::kMillisecond);

void BM_ReadLongStrings(benchmark::State& state) {
  runtime::BinaryWriter w;
  const std::string text(4096, 'x');
  while (w.Size() < (50u << 20)) w.WriteString(text);
  const auto bytes = w.Take();
  for (auto _ : state) {
    runtime::BinaryReader r(bytes);
    size_t n = 0;
    while (r.Remaining() != 0) n += r.ReadString().size();
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadLongStrings)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench_runtime_binary_reader
