// The chat and mail censor as the social screens call it: a 100-character
// message against the table's 2,000 words (goal < 0.5 ms), and the worst
// case (goal < 5 ms): every word a long run of one letter ending in another,
// the message that letter spaced out, so that each position walks the
// longest word through the white space and fails at its end.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "shell/BadWordFilter.h"

namespace bench_ui_screens_social_censor {

namespace {

constexpr int kWords = 2000;
constexpr int kMessageChars = 100;

std::vector<std::string> MixedWords() {
  std::mt19937 rng(7);
  std::vector<std::string> words;
  for (int i = 0; i < kWords; ++i) {
    std::string w;
    for (int n = 2 + static_cast<int>(rng() % 5); n-- > 0;) w += static_cast<char>('a' + rng() % 26);
    words.push_back(w);
  }
  return words;
}

void BM_Censor100CharsOver2000Words(benchmark::State& state) {
  const VORN::BadWordFilter filter(MixedWords());
  std::mt19937 rng(11);
  std::string message;
  for (int i = 0; i < kMessageChars; ++i) message += (i % 6 == 5) ? ' ' : static_cast<char>('a' + rng() % 26);
  for (auto _ : state) benchmark::DoNotOptimize(filter.Censor(message));
}
BENCHMARK(BM_Censor100CharsOver2000Words)->Unit(benchmark::kMicrosecond);

void BM_CensorWorstCaseOver2000Words(benchmark::State& state) {
  std::vector<std::string> words;
  for (int i = 0; i < kWords; ++i) words.push_back(std::string(50 + i % 50, 'a') + static_cast<char>('b' + i % 24));
  const VORN::BadWordFilter filter(words);
  std::string message;
  for (int i = 0; i < kMessageChars / 2; ++i) message += "a ";
  for (auto _ : state) benchmark::DoNotOptimize(filter.Censor(message));
}
BENCHMARK(BM_CensorWorstCaseOver2000Words)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_screens_social_censor
