// Dictionary against std::unordered_map: fill (reusing the table, as steady
// game use does), lookups that hit and miss, and a full walk.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/Dictionary.h"
#include "runtime/Random.h"

namespace bench_runtime_dictionary {

namespace {

// Pairs each Dictionary benchmark with an unordered_map twin that takes the same steps on the same
// data, so their times can be compared directly. The fixed seed gives both twins one key sequence.
// Containers live outside the timed loops, and each loop hands its result to DoNotOptimize to keep
// the work alive. A change to one twin belongs in the other too.
std::vector<int32_t> Keys(int64_t n) {
  runtime::Random rng(12345);
  std::vector<int32_t> keys(static_cast<size_t>(n));
  for (auto& k : keys) k = rng.Next();
  return keys;
}

void DictionaryInsert(benchmark::State& state) {
  const auto keys = Keys(state.range(0));
  runtime::Dictionary<int32_t, int32_t> d;
  for (auto _ : state) {
    d.Clear();
    for (int32_t k : keys) d.Set(k, k);
    benchmark::DoNotOptimize(d.Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void UnorderedMapInsert(benchmark::State& state) {
  const auto keys = Keys(state.range(0));
  std::unordered_map<int32_t, int32_t> m;
  for (auto _ : state) {
    // Destroys the elements, so each pass pays for making them again.
    m.clear();
    for (int32_t k : keys) m[k] = k;
    benchmark::DoNotOptimize(m.size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Draws twice range(0) keys but stores only the first half, so apart from repeated keys a pass is
// half hits, then half misses. With 16, 32 keys are probed against 16 stored, and 32 items are
// counted.
void DictionaryLookup(benchmark::State& state) {
  const auto keys = Keys(state.range(0) * 2);
  runtime::Dictionary<int32_t, int32_t> d;
  for (int64_t i = 0; i < state.range(0); ++i) d.Set(keys[static_cast<size_t>(i)], 1);
  for (auto _ : state) {
    int64_t sum = 0;
    for (int32_t k : keys) {
      if (const int32_t* v = d.Find(k)) sum += *v;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

void UnorderedMapLookup(benchmark::State& state) {
  const auto keys = Keys(state.range(0) * 2);
  std::unordered_map<int32_t, int32_t> m;
  for (int64_t i = 0; i < state.range(0); ++i) m[keys[static_cast<size_t>(i)]] = 1;
  for (auto _ : state) {
    int64_t sum = 0;
    for (int32_t k : keys) {
      auto it = m.find(k);
      if (it != m.end()) sum += it->second;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

void DictionaryIterate(benchmark::State& state) {
  const auto keys = Keys(state.range(0));
  runtime::Dictionary<int32_t, int32_t> d;
  // The mask keeps values in 0 to 7, so even 65,536 entries sum to at most 458,752.
  for (int32_t k : keys) d.Set(k, k & 7);
  for (auto _ : state) {
    int64_t sum = 0;
    for (const auto& e : d) sum += e.value;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void UnorderedMapIterate(benchmark::State& state) {
  const auto keys = Keys(state.range(0));
  std::unordered_map<int32_t, int32_t> m;
  for (int32_t k : keys) m[k] = k & 7;
  for (auto _ : state) {
    int64_t sum = 0;
    for (const auto& [k, v] : m) sum += v;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void DictionaryStringLookup(benchmark::State& state) {
  std::vector<std::string> keys;
  // The keys run ITEM_KEY_0, ITEM_KEY_7919, up to ITEM_KEY_8101137 for 1,024 of them. All differ
  // but share a nine-character prefix.
  for (int64_t i = 0; i < state.range(0); ++i) keys.push_back("ITEM_KEY_" + std::to_string(i * 7919));
  runtime::Dictionary<std::string, int32_t> d;
  for (const auto& k : keys) d.Set(k, 1);
  for (auto _ : state) {
    int64_t sum = 0;
    // Dereferenced without a test because every key was stored above; probing for absent keys
    // would need the check the integer lookup makes.
    for (const auto& k : keys) sum += *d.Find(k);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void UnorderedMapStringLookup(benchmark::State& state) {
  std::vector<std::string> keys;
  for (int64_t i = 0; i < state.range(0); ++i) keys.push_back("ITEM_KEY_" + std::to_string(i * 7919));
  std::unordered_map<std::string, int32_t> m;
  for (const auto& k : keys) m[k] = 1;
  for (auto _ : state) {
    int64_t sum = 0;
    // Relies on every key being present: find gives end() for an absent one, which must not be
    // dereferenced.
    for (const auto& k : keys) sum += m.find(k)->second;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

// Arg becomes state.range(0), the number of keys to store; the integer lookups draw twice that,
// 131,072 at the largest size.
BENCHMARK(DictionaryInsert)->Arg(16)->Arg(1024)->Arg(65536);
BENCHMARK(UnorderedMapInsert)->Arg(16)->Arg(1024)->Arg(65536);
BENCHMARK(DictionaryLookup)->Arg(16)->Arg(1024)->Arg(65536);
BENCHMARK(UnorderedMapLookup)->Arg(16)->Arg(1024)->Arg(65536);
BENCHMARK(DictionaryIterate)->Arg(1024)->Arg(65536);
BENCHMARK(UnorderedMapIterate)->Arg(1024)->Arg(65536);
BENCHMARK(DictionaryStringLookup)->Arg(1024);
BENCHMARK(UnorderedMapStringLookup)->Arg(1024);

}  // namespace bench_runtime_dictionary
