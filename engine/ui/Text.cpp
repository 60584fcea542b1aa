#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>

#include "runtime/Text.h"

namespace engine {

std::string Text::StripRichTextTags(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      size_t j = i + 1;
      if (j < text.size() && text[j] == '/') ++j;
      const bool starts = j < text.size() && (std::isalpha(static_cast<unsigned char>(text[j])) || text[j] == '#');
      if (starts) {
        size_t k = j;
        while (k < text.size() && text[k] != '>' && text[k] != '<' && text[k] != '\n') ++k;
        if (k < text.size() && text[k] == '>') {
          i = k + 1;
          continue;
        }
      }
    }
    out.push_back(text[i]);
    ++i;
  }
  return out;
}

std::string Text::visibleText() const { return richText_ ? StripRichTextTags(text_) : text_; }

float Text::MeasureWidth(std::string_view text, float fontSize, bool richText) {
  const std::string visible = richText ? StripRichTextTags(text) : std::string(text);
  size_t widest = 0;
  size_t start = 0;
  while (true) {
    const size_t nl = visible.find('\n', start);
    const std::string_view line = std::string_view(visible).substr(start, nl == std::string::npos ? nl : nl - start);
    widest = std::max(widest, runtime::Utf16Length(line));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return static_cast<float>(widest) * fontSize * 0.5f;
}

float Text::preferredWidth() const { return MeasureWidth(text_, fontSize_, richText_); }

float Text::preferredHeight() const {
  const std::string visible = visibleText();
  const auto lines = static_cast<float>(std::count(visible.begin(), visible.end(), '\n') + 1);
  return lines * fontSize_ * lineSpacing_;
}

}  // namespace engine
