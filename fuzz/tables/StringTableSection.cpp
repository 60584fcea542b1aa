// The one-language string table section and the JSON table text on arbitrary
// bytes: a clear error or a table, never a crash.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/TextAsset.h"
#include "runtime/Exceptions.h"
#include "tables/TableManager.h"
#include "tables/gen/cClientStringTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  // The first byte picks the language (values past JA_JP read keys only).
  const auto language = static_cast<VORN::eLanguageType>(size ? data[0] % 7 : 0);
  try {
    VORN::TableManager::Load_StringTable(language, size ? bytes.subspan(1) : bytes);
  } catch (const runtime::Exception&) {
  }
  // The same bytes as a client table's JSON text.
  VORN::cClientStringTable table("ClientStringTable");
  const engine::TextAsset asset("fuzz", std::vector<uint8_t>(bytes.begin(), bytes.end()));
  table.Parse(&asset);
  (void)table.GetLocalizeString("K", {});
  return 0;
}
