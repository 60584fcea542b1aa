// The battle input parser of the tool, against the fixture tables (so entries
// get past the table checks): malformed input is refused with a runtime
// exception naming the member, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "arena_sim/ArenaFixture.h"
#include "runtime/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool loaded = [] {
    if (!AiArenaLib::LoadTablesFromJsonDir(VORN_ARENA_TABLES).empty()) std::abort();
    return true;
  }();
  (void)loaded;
  try {
    AiArenaLib::ParseBattleJson(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const runtime::Exception&) {
  }
  return 0;
}
