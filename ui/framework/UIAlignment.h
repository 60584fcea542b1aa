#pragma once
// Where a floating panel hangs from the point it is placed at: the pivot of
// its own rectangle, by row (upper, middle, lower) and column.
#include <cstdint>

#include "engine/Any.h"

namespace engine {
class RectTransform;
}

namespace VORN {

enum class eAlignmentType : int32_t {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

// An alignment argument, as the enumeration or its number.
bool TryGetAlignment(const engine::Any& arg, eAlignmentType& out);

// Sets the rectangle's pivot; a value outside the table changes nothing.
void SetAlignmentPivot(engine::RectTransform* rect, eAlignmentType alignment);

}  // namespace VORN
