// Arbitrary text as the system value listing the worlds kept out of guild
// battles: every id read is one comma-cut entry that reads whole as a 32-bit
// number, and a list written from the ids reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "state/models/cGuildBattleData.h"

namespace {
void Require(bool ok) {
  if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Log::SetEnabled(false);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<int32_t> ids = VORN::cGuildBattleData::ParseBlockServerList(text);
  size_t parts = 1;
  for (char c : text) parts += c == ',';
  Require(ids.size() <= parts);
  std::string written = "[";
  for (size_t i = 0; i < ids.size(); ++i) written += (i ? ", " : "") + std::to_string(ids[i]);
  written += "]";
  Require(VORN::cGuildBattleData::ParseBlockServerList(written) == ids);
  return 0;
}
