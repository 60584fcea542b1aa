/*
 * Registers the HUD's default templates in one call. Three builders are written here as lambdas;
 * the rest are left to the registration functions of the classes and modules concerned. A builder
 * gets a template context and a component, and fills the component's fields with children and
 * widgets looked up by name. The skill slot's builder also sets the slot's starting look and
 * decides which of its graphics take presses.
 */
#include "ui/hud/HudTemplates.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/hud/control/UIEntry_ChannelList.h"
#include "ui/hud/draw/UIEntry_GachaReward.h"
#include "ui/hud/draw/UIPanel_GachaCutScene.h"
#include "ui/hud/control/UIEntry_PawnList.h"
#include "ui/hud/control/UIEntry_TargetRange.h"
#include "ui/hud/floating/UISystem_Floating.h"
#include "ui/hud/minimap/MapIconPools.h"
#include "ui/hud/minimap/UIEntry_RunMainSubMenuMinimap.h"
#include "ui/hud/quest/UIEntry_RunMainSubMenuClearCondition.h"
#include "ui/hud/quest/UIEntry_RunMainSubMenuQuest.h"
#include "ui/hud/radar/UIEntry_RunMainSubMenuRadar.h"
#include "ui/hud/saving/UIRunMainCounters.h"
#include "ui/hud/team/UIEntry_BuffItem.h"
#include "ui/hud/team/UIEntry_CharacterGroup.h"
#include "ui/hud/team/UIEntry_PartyCharacterGroup.h"
#include "ui/hud/skills/UIEntry_ControlSkill.h"
#include "ui/hud/skills/UIEntry_MainQuickSlot.h"
#include "ui/hud/skills/UISlot_ControlSkillSlot.h"

namespace VORN {

void RegisterHudTemplates() {
  UISystem_Floating::RegisterTemplates();
  // The builder only reads _imgIcon, _txtCoolTime and _sldCoolTime, so they have to be filled
  // before it runs for their raycast changes to apply; an empty one is passed over.
  engine::Templates::RegisterDefault<UISlot_ControlSkillSlot>({}, [](engine::TemplateContext& t, UISlot_ControlSkillSlot& s) {
    s._skillInfoPivot = t.Child("_skillInfoPivot")->transform();
    s._coolTime = t.Child("_coolTime");
    s._action = t.Child("_action");
    s._autoSelect = t.Child("_autoSelect");
    s._autoSelectGuide = t.Child("_autoSelectGuide");
    s._reservation = t.Child("_reservation");
    s._lock = t.Child("_lock");
    // _action and _autoSelectGuide are not in the list that follows, so they keep the active state
    // the template gave them.
    s._notEnoughSp = t.Child("_notEnoughSp");
    // A slot starts as its set-up leaves it: a slot the bar never sets up
    // (no skill, no stance there) shows no mark or cover.
    for (engine::GameObject* mark : {s._lock.Get(), s._reservation.Get(), s._autoSelect.Get(), s._coolTime.Get(),
                                     s._notEnoughSp.Get()})
      if (mark) mark->SetActive(false);
    // The icon and the cool-down bar and count let a press through to the
    // button beneath.
    if (s._imgIcon) s._imgIcon->SetRaycastTarget(false);
    if (s._txtCoolTime) s._txtCoolTime->SetRaycastTarget(false);
    // A slider is drawn by several graphics below it, so the whole subtree is walked; one graphic
    // left as a target would still take the press.
    if (s._sldCoolTime)
      for (engine::Graphic* g : s._sldCoolTime->gameObject()->GetComponentsInChildren<engine::Graphic>(true))
        g->SetRaycastTarget(false);
  });
  UIEntry_ControlSkill::RegisterTemplate();
  UIEntry_ChannelList::RegisterTemplate();
  UIEntry_RunMainSubMenuQuest::RegisterTemplates();
  UIEntry_RunMainSubMenuClearCondition::RegisterTemplates();
  UISlot_Buff::RegisterTemplates();
  UIEntry_PartyCharacterGroup::RegisterTemplates();
  UIEntry_PawnList::RegisterTemplates();
  UIEntry_TargetRange::RegisterTemplates();
  UIEntry_MainQuickSlot::RegisterTemplates();
  UIEntry_RunMainSubMenuMinimap::RegisterTemplates();
  RegisterMapIconTemplates();
  UIEntry_RunMainSubMenuRadar::RegisterTemplates();
  // The draw window opens these.
  UIEntry_GachaReward::RegisterTemplates();
  UIPanel_GachaCutScene::RegisterTemplate();
  UIEntry_CharacterGroup::RegisterTemplates();
  engine::Templates::RegisterDefault<UIRunMainTimeLimitCount>({}, [](engine::TemplateContext& t, UIRunMainTimeLimitCount& c) {
    c._txt = t.Widget<engine::Text>("_txt");
    c._image = t.Widget<engine::Image>("_image");
    // A template whose hasPlusButton value is false gets no plus button, and the field is then not
    // filled. Code that uses _plusBtn has to allow for that.
    if (t.Value("hasPlusButton", true)) c._plusBtn = t.Widget<engine::Button>("_plusBtn");
  });
  engine::Templates::RegisterDefault<UIRunMainItemCount>({}, [](engine::TemplateContext& t, UIRunMainItemCount& c) {
    c._txt_Str = t.Widget<engine::Text>("_txt_Str");
    c._txt_ItmeCount = t.Widget<engine::Text>("_txt_ItmeCount");
  });
}

}  // namespace VORN
