/*
 * Reads an alignment argument and turns its number into a rectangle's pivot.
 */
#include "ui/framework/UIAlignment.h"

#include "engine/ui/RectTransform.h"

namespace VORN {

bool TryGetAlignment(const engine::Any& arg, eAlignmentType& out) {
  if (arg.TryGet(out)) return true;
  int32_t v = 0;
  if (!arg.TryGet(v)) return false;
  out = static_cast<eAlignmentType>(v);
  return true;
}

void SetAlignmentPivot(engine::RectTransform* rect, eAlignmentType alignment) {
  const int32_t v = static_cast<int32_t>(alignment);
  if (!rect || v < 0 || v > 8) return;
  constexpr float kColumn[3] = {0.0f, 0.5f, 1.0f};
  constexpr float kRow[3] = {1.0f, 0.5f, 0.0f};
  // Value 5 gives column 2 and row 1, so the pivot is (1, 0.5); row 0 is the top, at 1.
  rect->SetPivot({kColumn[v % 3], kRow[v / 3]});
}

}  // namespace VORN
