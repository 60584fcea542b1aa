// The battle input parser of the tool: malformed input is refused with
// FormatException (or ArgumentException for a short extended deck), never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "arena_sim/ArenaFixture.h"
#include "runtime/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    AiArenaLib::ParseBattleJson(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const runtime::Exception&) {
  }
  return 0;
}
