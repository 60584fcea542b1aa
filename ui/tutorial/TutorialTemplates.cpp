/*
 * Builds the object trees of the tutorial windows and registers their templates. For each window
 * RegisterTutorialTemplate calls BuildTutorialFrame once, then BuildTutorialStep for each step
 * class in turn, with an index that rises from 0. The frame makes the Steps parent that the step
 * paths lie under, so it has to come first. Each step is tied to its window twice: by its place in
 * _list and by the callback that asks for the next index.
 */
#include "ui/tutorial/TutorialTemplates.h"

#include "ui/tutorial/UITutorial_001_2ndStart.h"
#include "ui/tutorial/UITutorial_001_3thStart.h"
#include "ui/tutorial/UITutorial_001_4thStart.h"
#include "ui/tutorial/UITutorial_001_5thStart.h"
#include "ui/tutorial/UITutorial_001_6thStart.h"
#include "ui/tutorial/UITutorial_001_7thStart.h"
#include "ui/tutorial/UITutorial_001_8thStart.h"
#include "ui/tutorial/UITutorial_001_FirstStart.h"
#include "ui/tutorial/UITutorial_Quest_11_QuickSlot.h"
#include "ui/tutorial/UITutorial_Quest_12_Refine.h"
#include "ui/tutorial/UITutorial_Quest_13_Craft.h"
#include "ui/tutorial/UITutorial_Quest_14_Enchant.h"
#include "ui/tutorial/UITutorial_Quest_15_AccountAbility.h"
#include "ui/tutorial/UITutorial_Quest_16_SkillLevelUP.h"
#include "ui/tutorial/UITutorial_Quest_17_EquipChange.h"
#include "ui/tutorial/UITutorial_Quest_18_Promotion.h"
#include "ui/tutorial/UITutorial_Quest_19_Pvp.h"
#include "ui/tutorial/UITutorial_Quest_20_SummonBack.h"
#include "ui/tutorial/UITutorial_Quest_20_SummonBook.h"
#include "ui/tutorial/UITutorial_Quest_21_Pet.h"
#include "ui/tutorial/UITutorial_Quest_22_Scout.h"
#include "ui/tutorial/UITutorial_Quest_23_Achievement.h"
#include "ui/tutorial/UITutorial_Quest_24_HeroLevelUP.h"
#include "ui/tutorial/UITutorial_Quest_25_ReturnHome.h"
#include "ui/tutorial/UITutorial_Quest_26_Pioneer.h"
#include "ui/tutorial/UITutorial_Quest_27_Expedition.h"
#include "ui/tutorial/UITutorial_Recurt.h"
#include "ui/tutorial/UITutorial_StanceSetting.h"
#include "ui/tutorial/UITutorial_TeamSetting.h"

namespace VORN::tutorial {

// A new tutorial class needs its own call here as well as its include above; defining
// RegisterTemplate alone registers nothing.
void RegisterTutorialTemplates() {
  UITutorial_001_3thStart::RegisterTemplate();
  UITutorial_001_4thStart::RegisterTemplate();
  UITutorial_001_5thStart::RegisterTemplate();
  UITutorial_Quest_12_Refine::RegisterTemplate();
  UITutorial_Quest_13_Craft::RegisterTemplate();
  UITutorial_Quest_14_Enchant::RegisterTemplate();
  UITutorial_Quest_15_AccountAbility::RegisterTemplate();
  UITutorial_Quest_16_SkillLevelUP::RegisterTemplate();
  UITutorial_Quest_17_EquipChange::RegisterTemplate();
  UITutorial_Quest_18_Promotion::RegisterTemplate();
  UITutorial_Quest_19_Pvp::RegisterTemplate();
  UITutorial_Quest_20_SummonBack::RegisterTemplate();
  UITutorial_Quest_20_SummonBook::RegisterTemplate();
  UITutorial_Quest_21_Pet::RegisterTemplate();
  UITutorial_Quest_22_Scout::RegisterTemplate();
  UITutorial_001_FirstStart::RegisterTemplate();
  UITutorial_001_2ndStart::RegisterTemplate();
  UITutorial_001_6thStart::RegisterTemplate();
  UITutorial_001_7thStart::RegisterTemplate();
  UITutorial_001_8thStart::RegisterTemplate();
  UITutorial_Quest_11_QuickSlot::RegisterTemplate();
  UITutorial_TeamSetting::RegisterTemplate();
  UITutorial_Recurt::RegisterTemplate();
  UITutorial_StanceSetting::RegisterTemplate();
  UITutorial_Quest_23_Achievement::RegisterTemplate();
  UITutorial_Quest_24_HeroLevelUP::RegisterTemplate();
  UITutorial_Quest_25_ReturnHome::RegisterTemplate();
  UITutorial_Quest_26_Pioneer::RegisterTemplate();
  UITutorial_Quest_27_Expedition::RegisterTemplate();
}

void BuildTutorialFrame(engine::TemplateContext& t, UITutorial_Base& w) {
  engine::GameObject* overlay = t.Child("Overlay");
  overlay->GetComponent<engine::RectTransform>()->StretchToParent();
  w._overlay = overlay->AddComponent<TutorialOverlay>();
  // Starts inactive, as the steps do, so a freshly built window neither filters touches nor shows
  // a step until something activates them.
  overlay->SetActive(false);
  // The steps cover the screen, and so do their own buttons.
  t.Child("Steps")->GetComponent<engine::RectTransform>()->StretchToParent();
}

// `path` must be the object that already carries `step`, because the parts made here are its
// children and the object itself goes into the window's list. `index` must equal the list's size
// on entry; otherwise the callback would ask for the wrong step.
void BuildTutorialStep(engine::TemplateContext& t, const std::string& path, UITutorial_BaseItem& step,
                       UITutorial_Base& w, int32_t index, bool ownButton) {
  engine::GameObject* go = t.Child(path);
  go->GetComponent<engine::RectTransform>()->StretchToParent();
  engine::GameObject* bg = t.Child(path + "/Bg");
  bg->GetComponent<engine::RectTransform>()->StretchToParent();
  bg->AddComponent<engine::Image>();
  // The step keeps direct references to its background and pointer, so later code need not find
  // them by path.
  step._disableBg = bg;
  engine::GameObject* fx = t.Child(path + "/Fx");
  fx->GetComponent<engine::RectTransform>()->SetSizeDelta({80.0f, 80.0f});
  step._transFx = fx->transform();
  if (ownButton) {
    // The whole screen is the button: the pointer only marks an area beneath.
    t.Child(path + "/Own")->GetComponent<engine::RectTransform>()->StretchToParent();
    t.Widget<Arvelin::UIButton>(path + "/Own/BtnNext")->GetComponent<engine::RectTransform>()->StretchToParent();
  }
  // The callback holds a Ref, not the bare reference `w`, so that a press arriving after the
  // window is destroyed finds null and does nothing.
  engine::Ref<UITutorial_Base> window(&w);
  step._onNext = [window, index] {
    // Step 0 asks for 1 and step 1 for 2. The last of three steps, index 2, asks for 3, one past
    // the end of the list, so the window's OnClick_Next must accept an index equal to the number
    // of steps.
    if (UITutorial_Base* owner = window.Get()) owner->OnClick_Next(index + 1);
  };
  // Appended in the order of the calls, which keeps list position and `index` equal.
  w._list.emplace_back(go);
  go->SetActive(false);
}

}  // namespace VORN::tutorial
