#pragma once
// The links of a rich-text label: `<link="id">text</link>` (or `<link=id>`),
// found by the visible characters they cover, and the link under a screen
// point by the label's deterministic metrics (every UTF-16 unit of visible
// text half the font size wide, lines one font size times the spacing high,
// laid out from the rectangle's upper-left corner). Also the escaping that
// keeps text from outside (player names) from being read as tags.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

class Text;
class Canvas;

struct TextLink {
  std::string id;
  // Visible UTF-16 units [first, last) the link covers, counted over the
  // whole visible text (line breaks count one unit).
  size_t first = 0;
  size_t last = 0;
};

class TextLinks {
 public:
  // The links in text order; an unclosed link runs to the end of the text.
  static std::vector<TextLink> Parse(std::string_view richText);
  // The link whose characters lie under the point (world units of a
  // screen-space canvas), or none.
  static std::optional<TextLink> FindIntersectingLink(const Text& label, Vector2 point);
  // Text shown as it is inside rich text: no '<' starts a tag any more.
  static std::string Escape(std::string_view text);
};

// Whether the canvas draws over the screen without a camera.
bool IsScreenSpaceOverlay(const Canvas* canvas);

}  // namespace engine
