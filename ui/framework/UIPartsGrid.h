#pragma once
// The headless templates' layout: each part of a window on a grid cell of
// its own so that none covers another (the hit test then reaches every
// part); recycling lists keep their size and sit side by side below.
#include <initializer_list>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {
class Component;
class TemplateContext;
class Transform;
}

namespace VORN {

void LayOutPartsOnGrid(engine::Transform* root);

// The same grid inside a list's cell: every part of the cell, nested ones
// too, on a place of its own within the cell's own rectangle, so that the
// grid goes with the cell wherever the list puts it. A cell with no layout
// element of its own keeps its size in the list that lays it out.
void LayOutPartsInCell(engine::Transform* cell);

// A bar of a template made by hand: the parts directly under `holder` side
// by side, each `cell` in size with `gap` between, the first on the
// holder's centre (a strip that scrolls from its first) or the row centred
// on it; what a part holds fills the part, so a tap on it reaches it.
enum class eRowStart { First, Centred };
void LayOutPartsInRow(engine::Transform* holder, engine::Vector2 cell, float gap, eRowStart start = eRowStart::First);

// A part laid out under `root` wider than its place on the grid: moved right
// until its left edge is on the screen's, where a player can reach its
// first cells.
void KeepLeftEdgeOnScreen(engine::Transform* part, const engine::Transform* root);

// What a part only shows (a row's labels, icons and marks, drawn over the
// row's button): every graphic under `root` with nothing above it up to
// `root` that takes a press or a drag stops catching taps, so a tap there
// reaches the button beneath. A toggle's mark lets taps through to the
// toggle's own graphic.
void LetTapsThroughMarks(engine::Transform* root);
// A widget laid as one part (an item icon in a row laid by hand or on the
// grid): every part under it fills it, and what only shows lets taps
// through to its own button.
void FillWithItsParts(engine::Transform* part);

// A currency's look inside its own rectangle: the icon a square at its left,
// the amount over the rest and the centre, so a press on the widget lands on
// one of them (the hold that shows its tooltip).
void IconAndAmountInside(engine::Component* holder, engine::Component* icon, engine::Component* amount);

// A window's close button in its top right corner, over everything else.
void CloseInCorner(engine::Component* button);

// A screen's way out, its back and home buttons, side by side in its top
// left corner over everything else.
void WayOutInCorner(engine::Component* back, engine::Component* home);

// Parts side by side in the order given, centred across at height `y` from
// their parent's centre, `pitch` apart, each on its own place over what lies
// there.
void PlaceRowAt(const std::vector<engine::Component*>& parts, float y, engine::Vector2 size, float pitch);
// A dialog's answers (cancel, confirm ...) so, at its foot.
void AnswersAtFoot(std::initializer_list<engine::Component*> buttons);

// A part of a window laid by hand: `size` in size with its centre `at` from
// its parent's centre, whatever its anchors were.
void PlaceInParent(engine::Transform* part, engine::Vector2 at, engine::Vector2 size);

// The same as a row template's finish.
template <class Row>
void RowMarksLetTapsThrough(engine::TemplateContext&, Row& row) {
  LetTapsThroughMarks(row.transform());
}

}  // namespace VORN
