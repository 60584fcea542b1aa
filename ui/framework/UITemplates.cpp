/*
 * Registers the builders from which the UI root and the framework's windows are made.
 * RegisterUITemplates is the entry point: it registers the two root names and several window
 * classes itself, then hands over to the registration functions for wait windows, widgets, slots,
 * loading and HUD. Window classes registered here through RegisterWindowTemplate get their root
 * from PrepareWindowRoot, and some add a finishing step that receives the typed window.
 */
#include "ui/framework/UITemplates.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/TypeInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "shell/Cameras.h"
#include "ui/framework/UIPanel_LoadingMain.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UIOtherSlots.h"
#include "ui/framework/UIPopup_StanceTooltip.h"
#include "ui/framework/UISkillSlots.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/framework/UISystem_WaitForReceive.h"
#include "ui/hud/HudTemplates.h"

namespace Arvelin {
// The UI manager opens the base panel once, with nothing.
VORN_OPEN_SHAPE(UIPanel_BaseMain, Args<>)
}  // namespace Arvelin

namespace VORN {

// RegisterWindowTemplate passes this function on for every class it registers, so a component
// added or removed here changes all those windows at once.
void PrepareWindowRoot(engine::TemplateContext& t) {
  engine::GameObject& root = t.root();
  root.AddComponent<engine::Canvas>();
  root.AddComponent<engine::CanvasScaler>();
  root.AddComponent<engine::GraphicRaycaster>();
}

namespace {

void BuildUIRoot(engine::TemplateContext& t) {
  t.Child("UI_WINDOW")->AddComponent<engine::CanvasGroup>();
  engine::GameObject* cam = t.Child("UI_CAMERA/CAM_UIMain");
  cam->AddComponent<engine::Camera>();
  cam->AddComponent<UICamera>();
}

}  // namespace

void RegisterUITemplates() {
  // Both root names share one builder, so a child path changed in BuildUIRoot changes for both.
  engine::Templates::Register("GAME_UI", &BuildUIRoot);
  engine::Templates::Register("TOOL_UI", &BuildUIRoot);
  engine::TypeRegistry::Register<Arvelin::UIPanel_BaseMain>();
  RegisterWindowTemplate<Arvelin::UIPanel_BaseMain>();
  RegisterWindowTemplate<UIPopup_Common>([](engine::TemplateContext&, UIPopup_Common& w) { LayOutDialog(w); });
  RegisterWindowTemplate<UIPopup_TopCommon>([](engine::TemplateContext&, UIPopup_TopCommon& w) { LayOutDialog(w); });
  RegisterWindowTemplate<UIPopup_EndGame>([](engine::TemplateContext&, UIPopup_EndGame& w) { LayOutDialog(w); });
  RegisterWaitWindowTemplates();
  RegisterWidgetWindowTemplates();
  RegisterSkillStanceTemplates();
  // The skill, stance, ability and level-up card cells other windows copy.
  RegisterSkillSlotTemplates();
  RegisterOtherSlotTemplates();
  RegisterLoadingWindowTemplate();
  RegisterHudTemplates();
  RegisterWindowTemplate<UISystem_MessagePanel>([](engine::TemplateContext& t, UISystem_MessagePanel& panel) {
    // A passing message line: taps on it reach what lies beneath.
    for (engine::Graphic* g : panel.gameObject()->GetComponentsInChildren<engine::Graphic>(true)) g->SetRaycastTarget(false);
    // Without an animation the panel gets no clip and so neither of its two events. The clip's
    // length and its finish event read the same value, so they stay together: by default
    // OnDoingEvent01 comes at 0.3 s and OnFinishEvent at 2 s.
    if (engine::Animation* ani = panel._aniOpenClose.Get()) {
      ani->AddClip({"MessagePanel_OpenClose", t.Value("clipLength", kMessagePanelClipLength),
                    {{t.Value("shownAt", kMessagePanelShownAt), "OnDoingEvent01"},
                     {t.Value("clipLength", kMessagePanelClipLength), "OnFinishEvent"}}});
    }
  });
}

}  // namespace VORN
