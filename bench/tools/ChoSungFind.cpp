// The battle simulator's list filter over 5,000 Hangul names (goal under
// 2 ms): each name is tried by the typed text, then by its initial
// consonants, as the screen's list refresh does it.
#include <benchmark/benchmark.h>

#include <span>
#include <string>
#include <vector>

#include "runtime/Text.h"
#include "tools/battle_sim/BattleSimulatorMain.h"

namespace bench_tools_chosung_find {

namespace {

// Two to four syllables from the Hangul block, spread over its initials.
std::vector<std::string> Names(size_t n) {
  std::vector<std::string> names;
  names.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    std::u16string name;
    const size_t syllables = 2 + i % 3;
    for (size_t s = 0; s < syllables; ++s)
      name.push_back(static_cast<char16_t>(0xAC00 + ((i * 7919 + s * 104729) % 11172)));
    names.push_back(runtime::Utf16ToUtf8(name));
  }
  return names;
}

void BM_FilterFiveThousandNamesByInitials(benchmark::State& state) {
  const std::vector<std::string> names = Names(5000);
  const std::string filter = "\xE3\x84\xB1\xE3\x85\x8E";  // two initials: giyeok, hieut
  for (auto _ : state) {
    size_t kept = 0;
    for (const std::string& name : names) {
      const std::span<const std::string> one(&name, 1);
      if (name.find(filter) != std::string::npos || VORN::Tool::BattleSimulatorMain::ChoSungFind(filter, one) > 0)
        ++kept;
    }
    benchmark::DoNotOptimize(kept);
  }
}
BENCHMARK(BM_FilterFiveThousandNamesByInitials)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench_tools_chosung_find
