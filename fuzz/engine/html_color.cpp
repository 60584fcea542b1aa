// HTML colour texts come from table data: any bytes must parse or fail cleanly,
// and whatever parses must format back to the same 8-bit colour.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/math/Color.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::Color color;
  if (!engine::ColorUtility::TryParseHtmlString(text, color)) return 0;
  engine::Color again;
  std::string html = "#" + engine::ColorUtility::ToHtmlStringRGBA(color);
  if (!engine::ColorUtility::TryParseHtmlString(html, again) || engine::Color32(again) != engine::Color32(color))
    std::abort();
  return 0;
}
