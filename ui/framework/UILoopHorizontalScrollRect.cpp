/*
 * Supplies the horizontal measurements for the shared loop scroll logic.
 */
#include "ui/framework/UILoopHorizontalScrollRect.h"

namespace VORN {

float UILoopHorizontalScrollRect::GetSize(engine::RectTransform* item) {
  const float spacing = contentSpacing();
  // Grid cells have a fixed width: 100 with spacing 10 gives 110.
  if (engine::GridLayoutGroup* grid = gridLayout()) return spacing + grid->cellSize.x;
  return spacing + engine::LayoutUtility::GetPreferredSize(item, 0);
}

void UILoopHorizontalScrollRect::Awake() {
  // The axis is set before the base Awake, so the base starts with it.
  direction = LoopScrollRectDirection::Horizontal;
  m_Horizontal = true;
  m_Vertical = false;
  UILoopScrollRect::Awake();
}

// The two factors sum to 1; a left pivot of 0 gives 1 and 0.
float UILoopHorizontalScrollRect::StartShiftFactor() { return m_Content ? 1.0f - m_Content->pivot().x : 0.0f; }
float UILoopHorizontalScrollRect::EndShiftFactor() { return m_Content ? m_Content->pivot().x : 0.0f; }

}  // namespace VORN
