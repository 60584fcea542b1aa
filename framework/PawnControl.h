#pragma once
// The framework's base of every pawn controller. Its creation hook is the
// control's own; the pawn classes build on it.
#include "framework/Control.h"

namespace Arvelin {

class PawnControl : public Control {
  VORN_ENGINE_TYPE(PawnControl, Control)

 protected:
  PawnControl() = default;
};

}  // namespace Arvelin
