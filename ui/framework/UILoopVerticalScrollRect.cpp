/*
 * Measures rows and pivot shares along y for the base loop list.
 */
#include "ui/framework/UILoopVerticalScrollRect.h"

namespace VORN {

float UILoopVerticalScrollRect::GetSize(engine::RectTransform* item) {
  const float spacing = contentSpacing();
  // A grid's cell height wins over the item's own preferred height (axis 1).
  if (engine::GridLayoutGroup* grid = gridLayout()) return spacing + grid->cellSize.y;
  return spacing + engine::LayoutUtility::GetPreferredSize(item, 1);
}

void UILoopVerticalScrollRect::Awake() {
  direction = LoopScrollRectDirection::Vertical;
  m_Vertical = true;
  m_Horizontal = false;
  UILoopScrollRect::Awake();
}

float UILoopVerticalScrollRect::StartShiftFactor() { return m_Content ? m_Content->pivot().y : 0.0f; }
// Pivot y 0.25 gives a start share of 0.25 and an end share of 0.75.
float UILoopVerticalScrollRect::EndShiftFactor() { return m_Content ? 1.0f - m_Content->pivot().y : 0.0f; }

}  // namespace VORN
