#pragma once
// The stance tooltip shown while a stance icon is pressed: attack form,
// passive abilities, basic-attack numbers and the condition to obtain the
// stance. Openers pass [stance index (64-bit), alignment, world position] or
// [stance index, one position: a 2-D screen point or a 3-D world position].
// A new opening stops an icon load still running; the barrack start
// screen's back hides it.
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "ui/framework/InsideTransform.h"
#include "ui/framework/UIAlignment.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UIPopup_StanceTooltip : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_StanceTooltip, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_StanceTooltip>& f);
  void Open(engine::AnyArgs args_) override;
  using Arvelin::UIPopup::Init;
  // Image off, texts empty.
  void Init();
  void SetAlignment(eAlignmentType alignment);

  engine::Ref<engine::RectTransform> _tooltipRect;
  engine::Ref<Arvelin::UIImage> _imgStance;
  engine::Ref<Arvelin::UITextTMP> _txtStanceName;
  engine::Ref<Arvelin::UITextTMP> _txtStanceInfo;
  engine::Ref<Arvelin::UITextTMP> _txtStanceOption;
  engine::Ref<Arvelin::UITextTMP> _txtRequireCharLv;
  engine::Ref<InsideTransform> _insideTransform;

 protected:
  void Awake() override;
};

// The tooltip's template and the two stance panels' templates; the skill
// tooltip's too.
void RegisterSkillStanceTemplates();

}  // namespace VORN
