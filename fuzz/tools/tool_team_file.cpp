// The AI simulator's team file reader: malformed input is refused with a
// text naming the fault, never a crash; what it accepts has one to three
// positive character indexes a team.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tools/ai_sim/AiSimulation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parsed = VORN::Tool::ParseAiTeamFile(std::string_view(reinterpret_cast<const char*>(data), size));
  if (const auto* t = std::get_if<VORN::Tool::AiTeamFile>(&parsed)) {
    for (const auto* team : {&t->home, &t->away}) {
      if (team->empty() || team->size() > 3) std::abort();
      for (int64_t idx : *team)
        if (idx < 1) std::abort();
    }
  } else if (std::get<std::string>(parsed).empty()) {
    std::abort();
  }
  return 0;
}
