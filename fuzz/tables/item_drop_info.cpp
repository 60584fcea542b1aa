// Arbitrary bytes as the developer tool's item-drop file: read with the
// patch stream's checks, true or false, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "tables/TableManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/vorn-fuzz-item-drop-" + std::to_string(::getpid());
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  VORN::TableManager::_itemDropInfoTables().Clear();
  (void)VORN::TableManager::LoadOnlyItemDropInfo(path);
  std::remove(path.c_str());
  return 0;
}
