#pragma once
// Empty bases of the game's pawn and equipment-unit classes: the control's
// own hooks, nothing more.
#include "framework/Control.h"

namespace Arvelin {

class PawnControl : public Control {
  VORN_ENGINE_TYPE(PawnControl, Control)
};

class UnitControl : public Control {
  VORN_ENGINE_TYPE(UnitControl, Control)
};

}  // namespace Arvelin
