#pragma once
// The pet screens' templates: the icon cells and the pet panel.

namespace VORN {

void RegisterPetScreenTemplates();

}  // namespace VORN
