#include "startup/UIPanel_InstanceMain.h"

namespace VORN {

VORN_REGISTER_TYPE(UIPanel_InstanceMain)

}  // namespace VORN
