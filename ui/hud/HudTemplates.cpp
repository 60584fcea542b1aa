#include "ui/hud/HudTemplates.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "ui/hud/floating/UISystem_Floating.h"
#include "ui/hud/skills/UIEntry_ControlSkill.h"
#include "ui/hud/skills/UISlot_ControlSkillSlot.h"

namespace VORN {

void RegisterHudTemplates() {
  UISystem_Floating::RegisterTemplates();
  engine::Templates::RegisterDefault<UISlot_ControlSkillSlot>({}, [](engine::TemplateContext& t, UISlot_ControlSkillSlot& s) {
    s._skillInfoPivot = t.Child("_skillInfoPivot")->transform();
    s._coolTime = t.Child("_coolTime");
    s._action = t.Child("_action");
    s._autoSelect = t.Child("_autoSelect");
    s._autoSelectGuide = t.Child("_autoSelectGuide");
    s._reservation = t.Child("_reservation");
    s._lock = t.Child("_lock");
    s._notEnoughSp = t.Child("_notEnoughSp");
  });
  UIEntry_ControlSkill::RegisterTemplate();
}

}  // namespace VORN
