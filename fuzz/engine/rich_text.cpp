// Label texts arrive from the network (chat, notices) and go through the rich
// text rule and the text metrics; any bytes must measure without fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/ui/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string visible = engine::Text::StripRichTextTags(text);
  if (visible.size() > text.size()) std::abort();
  const float rich = engine::Text::MeasureWidth(text, 20.0f, true);
  const float plain = engine::Text::MeasureWidth(text, 20.0f, false);
  if (!std::isfinite(rich) || rich < 0.0f || rich > plain) std::abort();
  return 0;
}
