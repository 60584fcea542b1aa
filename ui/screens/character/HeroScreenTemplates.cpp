/*
 * Gathers the template registrations of the hero, growth, costume, account, team and equipment
 * screens behind one call, so that the code starting the client needs to know a single function.
 * The builders themselves live with their screens.
 */
#include "ui/screens/character/HeroScreenTemplates.h"

#include "ui/screens/character/costume/UIEntry_CostumeAbilityInfo.h"
#include "ui/screens/character/costume/UIEntry_CostumeInfo.h"
#include "ui/screens/character/costume/UIPanel_DressRoom.h"
#include "ui/screens/character/family/UIPanel_Account_Abillty.h"
#include "ui/screens/character/family/UIPanel_Account_Info.h"
#include "ui/screens/character/family/UIPopup_ChangeGroupName.h"
#include "ui/screens/character/family/UIPopup_AccountAbility.h"
#include "ui/screens/character/growth/UIPopup_CharacterLevelUP.h"
#include "ui/screens/character/growth/UIPopup_CharacterPromotion.h"
#include "ui/screens/character/growth/UIPopup_CharacterSkillLevelUP.h"
#include "ui/screens/character/growth/UIPopup_CharacterSkillLevelUP_ALL.h"
#include "ui/screens/character/growth/UIEntry_CharacterSkillInfo.h"
#include "ui/screens/character/growth/UIEntry_StanceInfo.h"
#include "ui/screens/character/growth/UIPopup_TotalAbilityDetailInfo.h"
#include "ui/screens/character/equip/UIPanel_EquipChange.h"
#include "ui/screens/character/growth/UISystem_CharacterLevelUpHud.h"
#include "ui/screens/character/growth/UISystem_CharacterPowerUpgrade.h"
#include "ui/screens/character/hero/UICharaterList.h"
#include "ui/screens/character/hero/UIEntry_CharacterList.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"
#include "ui/screens/character/team/UIPanel_TeamManage.h"

namespace VORN {

// A new screen of this group needs its include above and its call in this list; without the call
// its template is never registered from here. RegisterAccountAbilityTemplates and
// RegisterAccountAbillityTemplates are two different functions whose names differ by one letter,
// so neither is a duplicate to be removed. RegisterCostumeInfoTemplates covers two entries at
// once, the ability view and the information card.
void RegisterHeroScreenTemplates() {
  RegisterHeroListTemplates();
  RegisterCharacterListEntryTemplates();
  RegisterCharacterLevelUpHudTemplates();
  RegisterCharacterPowerUpgradeTemplate();
  RegisterCharacterLevelUpTemplates();
  RegisterCharacterPromotionTemplates();
  RegisterStanceTemplates();
  RegisterTotalAbilityDetailTemplates();
  RegisterSkillLevelUpTemplates();
  RegisterSkillLevelUpAllTemplates();
  RegisterCharacterSkillInfoTemplates();
  RegisterCostumeInfoTemplates();
  RegisterCostumeListTemplates();
  RegisterDressRoomTemplates();
  RegisterAccountAbilityTemplates();
  RegisterAccountAbillityTemplates();
  RegisterAccountInfoTemplates();
  RegisterChangeGroupNameTemplate();
  RegisterCharacterManageTemplates();
  RegisterTeamScreenTemplates();
  RegisterEquipChangeTemplates();
}

}  // namespace VORN
