#pragma once
// The filter and sort popup of every hero list. It starts from the caller's
// option, writes kind changes straight into it (they hold even when the
// popup is closed without Apply) and hands a new option to the caller's
// action on Apply.
#include <functional>
#include <memory>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIToggle.h"
#include "framework/UIWindow.h"
#include "ui/screens/character/hero/HeroListFilter.h"

namespace engine {
template <class T>
class WidgetFields;
class RectTransform;
}  // namespace engine

namespace VORN {

class UIPopup_CharacterListFilter : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_CharacterListFilter, Arvelin::UIPopup)

 public:
  using cFilterOption = VORN::cFilterOption;
  struct cCharacterListFilterPopupSetupArgs {
    std::function<void(std::shared_ptr<cFilterOption>)> filterFunc;
    std::shared_ptr<cFilterOption> filterOption;
  };

  static void DeclareFields(engine::WidgetFields<UIPopup_CharacterListFilter>& f);

  // [cCharacterListFilterPopupSetupArgs (shared)].
  void Open(engine::AnyArgs args_) override;
  void SetToggles(const cFilterOption& option);
  void ResetToggles();
  std::shared_ptr<cFilterOption> GetFilterOption() const;
  void OnClickBtn_Apply();

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnReset;
  engine::Ref<Arvelin::UIButton> _btnApply;
  engine::Ref<engine::RectTransform> _tfAreaOwnCharacter;
  engine::Ref<Arvelin::UIToggle> _tglOwnCharacter;
  engine::Ref<Arvelin::UIToggle> _tglNotOwnCharacter;
  engine::Ref<Arvelin::UIToggle> _tglClassificationNormal;
  engine::Ref<Arvelin::UIToggle> _tglClassificationRecurit;
  engine::Ref<Arvelin::UIToggle> _tglClassificationCollect;
  engine::Ref<Arvelin::UIToggle> _tglClassificationNone;
  engine::Ref<Arvelin::UIToggle> _tglJobFighter;
  engine::Ref<Arvelin::UIToggle> _tglJobWizard;
  engine::Ref<Arvelin::UIToggle> _tglJobScout;
  engine::Ref<Arvelin::UIToggle> _tglJobMusketeer;
  engine::Ref<Arvelin::UIToggle> _tglJobWarlock;
  engine::Ref<Arvelin::UIToggle> _tglLevelAscending;
  engine::Ref<Arvelin::UIToggle> _tglLevelDescending;
  engine::Ref<Arvelin::UIToggle> _tglBattlePowerAscending;
  engine::Ref<Arvelin::UIToggle> _tglBattlePowerDescending;
  std::shared_ptr<cCharacterListFilterPopupSetupArgs> _args;

 protected:
  void Awake() override;

 private:
  void OnKindToggle(eNetCharacterType kind, bool on);
  void OnNoKindToggle(bool on);
};

}  // namespace VORN
