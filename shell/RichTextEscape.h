#pragma once
// Player-written text (family names) shown on rich-text labels: every tag
// opener is made literal, so a name such as "<b>x" reads as typed and can
// carry no markup.
#include <string>
#include <string_view>

namespace VORN {

inline std::string EscapeRichText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '<') {
      out += "<noparse><</noparse>";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace VORN
