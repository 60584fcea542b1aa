#pragma once
// The barrack hall's and the dress room's action maps: turning the camera
// and the displayed hero.
#include "presentation/input/InputActionWrapper.h"

#define VORN_IA_BARRACK_CAMERA_ROTATION(A, Map)                                                    \
  A(Map, PrimaryContact) A(Map, PrimaryTouchPosition) A(Map, PrimaryTouchDelta)                    \
  A(Map, SecondaryTouchContact) A(Map, SecondaryTouchPosition) A(Map, SecondaryTouchDelta)
#define VORN_IA_BARRACK_CHARACTER_ROTATION(A, Map) \
  A(Map, PrimaryContact) A(Map, PrimaryTouchPosition) A(Map, PrimaryTouchDelta)

#define VORN_IA_BARRACK_MAPS(M, W)                                  \
  M(W, BarrackCameraRotation, VORN_IA_BARRACK_CAMERA_ROTATION)     \
  M(W, BarrackCharacterRotation, VORN_IA_BARRACK_CHARACTER_ROTATION)

namespace VORN {

class BarrackInputManager final : public InputActionWrapper {
  VORN_INPUT_WRAPPER_BODY(BarrackInputManager, VORN_IA_BARRACK_MAPS)
};

}  // namespace VORN
