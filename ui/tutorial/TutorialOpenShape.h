#pragma once
// What every tutorial window opens on: its save value, then what its opener
// hands its steps (the class name, a queued mark, a slot).
#include "engine/OpenShape.h"
#include "tables/TutorialSaveType.h"

namespace VORN::tutorial {

using OpenShapeArgs = engine::args::Args<Types::eTutorialSaveType, engine::args::Rest<engine::args::Anything>>;

}  // namespace VORN::tutorial
