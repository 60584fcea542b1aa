// The censor: a 100-character chat line against 5,000 words, the automaton
// built once beforehand as the table's list is.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "shell/BadWordFilter.h"

namespace bench_shell_bad_words {

namespace {

std::vector<std::string> Words(std::mt19937& rng) {
  // Hangul syllables and Latin letters, 2 to 6 characters each.
  std::vector<std::string> words;
  for (int i = 0; i < 5000; ++i) {
    std::string w;
    for (int n = 2 + static_cast<int>(rng() % 5); n-- > 0;) {
      if (rng() % 2) {
        const char32_t c = 0xAC00 + rng() % 400;
        w += static_cast<char>(0xE0 | (c >> 12));
        w += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        w += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        w += static_cast<char>('a' + rng() % 26);
      }
    }
    words.push_back(w);
  }
  return words;
}

void BM_Censor100Chars5000Words(benchmark::State& state) {
  std::mt19937 rng(11);
  const VORN::BadWordFilter filter(Words(rng));
  std::string line;
  for (int i = 0; i < 100; ++i) line += i % 7 == 0 ? ' ' : static_cast<char>('a' + rng() % 26);
  for (auto _ : state) benchmark::DoNotOptimize(filter.Censor(line));
}
BENCHMARK(BM_Censor100Chars5000Words)->Unit(benchmark::kMicrosecond);

void BM_Build5000Words(benchmark::State& state) {
  std::mt19937 rng(11);
  const std::vector<std::string> words = Words(rng);
  for (auto _ : state) benchmark::DoNotOptimize(VORN::BadWordFilter(words));
}
BENCHMARK(BM_Build5000Words)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench_shell_bad_words
