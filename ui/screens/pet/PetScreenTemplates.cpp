#include "ui/screens/pet/PetScreenTemplates.h"

#include "ui/screens/pet/UIEntry_PetIcon.h"
#include "ui/screens/pet/UIPanel_PetMain.h"

namespace VORN {

void RegisterPetScreenTemplates() {
  RegisterPetIconTemplates();
  RegisterPetMainTemplates();
}

}  // namespace VORN
