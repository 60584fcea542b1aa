// Arbitrary bytes as rich text: links stay inside the visible text, and an
// escaped text is seen as exactly itself, with no link and no tag.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/Text.h"
#include "engine/ui/TextLinks.h"
#include "runtime/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const size_t visible = runtime::Utf16Length(engine::Text::StripRichTextTags(text));
  for (const auto& link : engine::TextLinks::Parse(text))
    if (link.first > link.last || link.last > visible) __builtin_trap();
  const std::string escaped = engine::TextLinks::Escape(text);
  if (!engine::TextLinks::Parse(escaped).empty()) __builtin_trap();
  if (engine::Text::StripRichTextTags(escaped) != escaped) __builtin_trap();
  return 0;
}
