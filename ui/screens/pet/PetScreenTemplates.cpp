/*
 * Forwards one call to the register functions that the pet screens' headers declare, one after
 * another. A further pet screen with its own register function needs a line here to be covered by
 * that call.
 */
#include "ui/screens/pet/PetScreenTemplates.h"

#include "ui/screens/pet/UIEntry_PetFixation.h"
#include "ui/screens/pet/UIEntry_PetIcon.h"
#include "ui/screens/pet/UIEntry_PetIncubation.h"
#include "ui/screens/pet/UIPanel_PetMain.h"
#include "ui/screens/pet/UIPopup_PetFilter.h"
#include "ui/screens/pet/UIPopup_PetIncubationInfo.h"
#include "ui/screens/pet/UIPopup_PetInfo.h"
#include "ui/screens/pet/UIPopup_PetReward.h"

namespace VORN {

void RegisterPetScreenTemplates() {
  RegisterPetIconTemplates();
  RegisterPetMainTemplates();
  RegisterPetFilterTemplates();
  RegisterPetInfoTemplates();
  RegisterPetIncubationTemplates();
  RegisterPetFixationTemplates();
  RegisterPetRewardTemplates();
  RegisterPetIncubationInfoTemplates();
}

}  // namespace VORN
