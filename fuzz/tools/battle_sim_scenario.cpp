// The battle simulator's scenario reader: malformed input is refused with a
// text naming the fault, never a crash; what it accepts stays in its bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tools/battle_sim/BattleScenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parsed = VORN::Tool::ParseBattleScenario(std::string_view(reinterpret_cast<const char*>(data), size));
  if (const auto* s = std::get_if<VORN::Tool::BattleScenario>(&parsed)) {
    if (s->spawnPoints.empty() || s->spawnPoints.size() > VORN::Tool::kMaxSpawnPoints) std::abort();
    if (s->count < 0 || static_cast<size_t>(s->count) > s->spawnPoints.size()) std::abort();
    for (const auto& e : s->events)
      if (e.at < 0 || e.at > s->seconds || e.spawn < 0 || static_cast<size_t>(e.spawn) >= s->spawnPoints.size())
        std::abort();
  } else if (std::get<std::string>(parsed).empty()) {
    std::abort();
  }
  return 0;
}
