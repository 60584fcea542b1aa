#include "engine/ui/TextLinks.h"

#include <cctype>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "runtime/Text.h"

namespace engine {

namespace {

// A tag by the label's rule: '<', an optional '/', a letter or '#', up to the
// next '>' on the line with no '<' between. Returns its end (past '>') or 0.
size_t TagEnd(std::string_view t, size_t i) {
  size_t j = i + 1;
  if (j < t.size() && t[j] == '/') ++j;
  if (j >= t.size() || !(std::isalpha(static_cast<unsigned char>(t[j])) || t[j] == '#')) return 0;
  size_t k = j;
  while (k < t.size() && t[k] != '>' && t[k] != '<' && t[k] != '\n') ++k;
  return k < t.size() && t[k] == '>' ? k + 1 : 0;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// The id of "<link=...>" ("link" then '=', quotes taken off).
std::string LinkId(std::string_view tag) {
  std::string_view body = tag.substr(5, tag.size() - 6);  // past "<link", before '>'
  if (body.empty() || body[0] != '=') return {};
  body.remove_prefix(1);
  if (body.size() >= 2 && (body.front() == '"' || body.front() == '\'') && body.back() == body.front())
    body = body.substr(1, body.size() - 2);
  return std::string(body);
}

}  // namespace

std::vector<TextLink> TextLinks::Parse(std::string_view t) {
  std::vector<TextLink> links;
  std::optional<TextLink> open;
  // Visible text so far; positions are measured on it as the label measures.
  std::string shown;
  size_t i = 0;
  while (i < t.size()) {
    if (t[i] == '<') {
      if (const size_t end = TagEnd(t, i)) {
        const std::string_view tag = t.substr(i, end - i);
        const size_t units = runtime::Utf16Length(shown);
        if (StartsWithNoCase(tag, "<link") && tag.size() > 6 && (tag[5] == '=' || tag[5] == '>')) {
          if (open) {
            open->last = units;
            links.push_back(*open);
          }
          open = TextLink{LinkId(tag), units, units};
        } else if (StartsWithNoCase(tag, "</link>") && open) {
          open->last = units;
          links.push_back(*open);
          open.reset();
        }
        i = end;
        continue;
      }
    }
    shown.push_back(t[i]);
    ++i;
  }
  if (open) {
    open->last = runtime::Utf16Length(shown);
    links.push_back(*open);
  }
  return links;
}

std::optional<TextLink> TextLinks::FindIntersectingLink(const Text& label, Vector2 point) {
  const RectTransform* rect = label.rectTransform();
  if (!rect) return std::nullopt;
  const auto corners = rect->GetWorldCorners();  // corner 1 is the upper left
  const float advance = label.fontSize() * 0.5f;
  const float lineHeight = label.fontSize() * label.lineSpacing();
  if (advance <= 0.0f || lineHeight <= 0.0f) return std::nullopt;
  const float dx = point.x - corners[1].x;
  const float dy = corners[1].y - point.y;
  if (!(dx >= 0.0f) || !(dy >= 0.0f)) return std::nullopt;
  const auto line = static_cast<size_t>(std::floor(dy / lineHeight));
  const auto column = static_cast<size_t>(std::floor(dx / advance));
  // The visible unit under the point: walk the lines of the visible text.
  const std::u16string visible = runtime::Utf8ToUtf16(label.visibleText());
  size_t index = 0, currentLine = 0;
  while (currentLine < line) {
    const size_t nl = visible.find(u'\n', index);
    if (nl == std::u16string::npos) return std::nullopt;
    index = nl + 1;
    ++currentLine;
  }
  const size_t nl = visible.find(u'\n', index);
  const size_t lineEnd = nl == std::u16string::npos ? visible.size() : nl;
  if (column >= lineEnd - index) return std::nullopt;
  const size_t unit = index + column;
  for (const TextLink& link : Parse(label.text()))
    if (unit >= link.first && unit < link.last) return link;
  return std::nullopt;
}

std::string TextLinks::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out.push_back(c);
    // A zero-width space after '<': nothing that follows can make it a tag.
    if (c == '<') out += "\xE2\x80\x8B";
  }
  return out;
}

bool IsScreenSpaceOverlay(const Canvas* canvas) {
  return canvas && canvas->renderMode() == RenderMode::ScreenSpaceOverlay;
}

}  // namespace engine
