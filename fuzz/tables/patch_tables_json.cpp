// Arbitrary text as the JSON file of every patch table, one table a run (the
// first byte picks it): a filled table or false with the file named, never a
// crash; deep nesting included.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/TextAsset.h"
#include "tables/TableManager.h"
#include "tables/TableRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::shared_ptr<VORN::TableRegistry> registry = VORN::TableManager::CreatePatchTables();
  const size_t count = registry->Count();
  if (size < 1 || count == 0) return 0;
  // Two bytes pick among more than 256 tables.
  const size_t pick = size >= 2 ? (size_t{data[0]} << 8 | data[1]) : data[0];
  const auto& entry = (*registry)[pick % count];
  const size_t skip = size >= 2 ? 2 : 1;
  const engine::TextAsset asset("fuzz", std::vector<uint8_t>(data + skip, data + size));
  entry.table->Clear();
  (void)entry.table->Parse(&asset);
  entry.table->Clear();
  return 0;
}
