#include "ui/hud/HudTemplates.h"

#include "ui/hud/floating/UISystem_Floating.h"

namespace VORN {

void RegisterHudTemplates() { UISystem_Floating::RegisterTemplates(); }

}  // namespace VORN
