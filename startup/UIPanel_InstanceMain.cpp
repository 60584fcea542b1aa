/*
 * Registers the instance panel's type and its open shape without arguments.
 */
#include "startup/UIPanel_InstanceMain.h"

#include "engine/OpenShape.h"

namespace VORN {

VORN_REGISTER_TYPE(UIPanel_InstanceMain)
VORN_OPEN_SHAPE(UIPanel_InstanceMain, Args<>)

}  // namespace VORN
