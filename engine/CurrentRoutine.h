#pragma once
// The started routine whose step runs now (whatever it awaits inside it);
// none outside the routines' steps.
#include "engine/Routine.h"

namespace engine {

RoutineHandle CurrentRoutine();

}  // namespace engine
