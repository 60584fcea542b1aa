// The patch table loader on arbitrary bytes: it must report, never crash.
#include <cstddef>
#include <cstdint>
#include <span>

#include "tables/TableManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VORN::TableManager::Load_Table(std::span<const uint8_t>(data, size));
  return 0;
}
