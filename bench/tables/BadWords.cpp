// The name test over a live-sized list of 5,000 forbidden words, and the
// compile of that list that every patch load runs once.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tables/ext/BadWordPattern.h"
#include "tables/gen/cBadWordNameTable.h"

namespace bench_tables_bad_words {

namespace {

// Hangul syllables and a few Latin words with a pattern character, seeded.
std::vector<std::string> Words(size_t count) {
  std::mt19937 rng(25);
  std::vector<std::string> words;
  for (size_t i = 0; i < count; ++i) {
    std::string w;
    const int len = 2 + static_cast<int>(rng() % 4);
    if (i % 10 == 0) {
      for (int k = 0; k < len; ++k) w += static_cast<char>('a' + rng() % 26);
      w += ".";
    } else {
      for (int k = 0; k < len; ++k) {
        const char32_t c = 0xAC00 + rng() % 11172;
        w += static_cast<char>(0xE0 | (c >> 12));
        w += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        w += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    words.push_back(std::move(w));
  }
  return words;
}

void BM_CompileWords(benchmark::State& state) {
  const auto words = Words(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    auto pattern = VORN::BadWordPattern::Compile(words);
    benchmark::DoNotOptimize(pattern);
  }
}
BENCHMARK(BM_CompileWords)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_DetectBadWordFromName(benchmark::State& state) {
  VORN::cBadWordNameTable table("BadWordNameTable", true);
  table.New();
  int64_t index = 0;
  for (auto& w : Words(static_cast<size_t>(state.range(0)))) {
    auto r = std::make_shared<VORN::cBadWordNameTable::Record>();
    r->BAD_WORD_INDEX = ++index;
    r->BAD_WORD_KR = std::move(w);
    table.AddRecord(r);
  }
  table.InitBadWords();
  // A clean name of 12 characters runs the whole automaton to its end.
  const std::vector<std::string> names = {"HeroOfVorn12", "\xEA\xB0\x80\xEA\xB0\x81 Knight of dawn", "xx yy zz ww"};
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(table.DetectBadWordFromName(names[i++ % names.size()]));
  }
}
BENCHMARK(BM_DetectBadWordFromName)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_tables_bad_words
