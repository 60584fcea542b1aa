// The arena simulator's team file reader: malformed input is refused with a
// text naming the fault, never a crash; what it accepts has one to three
// heroes with positive characters, levels from 1 and at most ten items.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tools/pvp_sim/PvpSimulation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parsed = VORN::Tool::ParsePvpTeamFile(std::string_view(reinterpret_cast<const char*>(data), size));
  if (const auto* t = std::get_if<VORN::Tool::PvpTeamFile>(&parsed)) {
    if (t->heroes.empty() || t->heroes.size() > 3 || t->formation < 1 || t->pet < 0) std::abort();
    for (const auto& h : t->heroes) {
      if (h.character < 1 || h.level < 1 || h.stance < 0 || h.equip.size() > 10) std::abort();
      for (int64_t item : h.equip)
        if (item < 1) std::abort();
    }
  } else if (std::get<std::string>(parsed).empty()) {
    std::abort();
  }
  return 0;
}
