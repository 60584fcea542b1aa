#pragma once
// A short notice: one line of text and maybe a row of item icons, closing
// itself 1.5 s (scaled) after its last opening.
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIWindow.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"

namespace engine {
template <class T>
class WidgetFields;
class Animation;
class Text;
}  // namespace engine

namespace VORN {

class UIPopup_Toast_Rewad_Mini : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_Toast_Rewad_Mini, Arvelin::UIPopup)

 public:
  static constexpr float kLifeSeconds = 1.5f;
  static void DeclareFields(engine::WidgetFields<UIPopup_Toast_Rewad_Mini>& f);
  static void RegisterTemplate();

  // [text (localised), items (optional, a list of cItemData)].
  void Open(engine::AnyArgs args_) override;

  engine::Ref<engine::Text> _txtMessage;
  engine::Ref<UILoopHorizontalScrollRect> _loopScroll;
  engine::Ref<engine::Animation> _anim;

 private:
  engine::Routine PopupLife();

  engine::RoutineHandle _corLife;
};

}  // namespace VORN
