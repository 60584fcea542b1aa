#pragma once
// The terms popup of the init screen: two agreements, both needed to go on;
// agreeing is stored and opens the start scene, anything less shows the
// logos again. The init flow itself does not open it.
#include <functional>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIToggle.h"
#include "framework/UIWindow.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UIPopup_TermsOfService : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_TermsOfService, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_TermsOfService>& f);

  void OnConfirmNext();
  void OnAllAgree();

  engine::Ref<Arvelin::UIToggle> _applicationUsingAgreeToggle;
  engine::Ref<Arvelin::UIToggle> _informationAgreeToggle;
  engine::Ref<Arvelin::UIButton> _close;
  engine::Ref<Arvelin::UIButton> _confirmAndNext;
  engine::Ref<Arvelin::UIButton> _allAgree;
  engine::Ref<Arvelin::UIButton> _appAgreePageOpen;
  engine::Ref<Arvelin::UIButton> _informationAgreePageOpen;
  // What agreeing leads to; the start scene without a loading screen.
  std::function<void()> onAgreed;

 protected:
  void Awake() override;
};

}  // namespace VORN
