#pragma once
// A text label. The text is kept exactly as given, rich-text tags included.
//
// Text metrics are deterministic, with no font behind them: every UTF-16
// code unit of the visible text advances half the font size, lines break only
// at '\n', and each line is one font size times the line spacing high. With
// rich text on, tags ("<b>", "</color>", "<size=20>", "<#ff0000>") are not
// visible: a tag is '<', an optional '/', then a letter or '#', up to the
// next '>' on the same line with no '<' in between.
#include <string>
#include <string_view>

#include "engine/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Text : public Graphic {
  VORN_ENGINE_TYPE(Text, Graphic)

 public:
  enum class Overflow { Wrap = 0, Overflow = 1 };

  const std::string& text() const { return text_; }
  virtual void SetText(std::string text) { text_ = std::move(text); }
  // SetText into the label's own storage: a text set again and again (a
  // recycled cell's count) costs no heap call once the storage fits it. A
  // label kind that reacts to its text overrides both.
  virtual void AssignText(std::string_view text) { text_.assign(text); }
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }
  Font* font() const { return font_.Get(); }
  void SetFont(Font* font) { font_ = font; }
  bool supportRichText() const { return richText_; }
  void SetSupportRichText(bool value) { richText_ = value; }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor anchor) { alignment_ = anchor; }
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }
  Overflow horizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(Overflow o) { horizontalOverflow_ = o; }
  Overflow verticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(Overflow o) { verticalOverflow_ = o; }

  // The text without its rich-text tags (the text itself when rich text is off).
  std::string visibleText() const;
  float preferredWidth() const override;
  float preferredHeight() const override;

  // Width of a text under the rule above.
  static float MeasureWidth(std::string_view text, float fontSize, bool richText);
  static std::string StripRichTextTags(std::string_view text);

 private:
  std::string text_;
  float fontSize_ = 14.0f;
  Ref<Font> font_;
  bool richText_ = true;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  float lineSpacing_ = 1.0f;
  Overflow horizontalOverflow_ = Overflow::Wrap;
  Overflow verticalOverflow_ = Overflow::Wrap;
};

}  // namespace engine
