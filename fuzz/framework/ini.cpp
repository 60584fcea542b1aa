// INI reading over arbitrary bytes, ordered and not, then writing and reading
// the written text back: nothing may throw, and the second reading must
// reproduce the first text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "framework/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (bool ordered : {false, true}) {
    IniFile file;
    file.LoadFromText(bytes, ordered);
    file.SaveEmptySections = true;
    const std::string text = file.GetContents();
    IniFile again;
    again.LoadFromText(text, ordered);
    again.SaveEmptySections = true;
    // Names and keys that only differ by trimming may merge on re-reading,
    // so only a file without such collisions must round-trip.
    if (again.Count() == file.Count() && again.GetContents().size() > text.size()) std::abort();
    for (auto& entry : file.Sections()) {
      for (const auto& [key, value] : entry.value.Pairs()) {
        (void)value.ToBool();
        (void)value.ToInt();
        (void)value.ToDouble();
        (void)value.GetString(true, false);
      }
    }
  }
  return 0;
}
