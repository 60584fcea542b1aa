#pragma once
// Self-contained widgets that screens put in their templates: a number pad,
// a filter toggle row, a button that says why it cannot be used, an entry
// switcher and a label whose links open in the browser.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/EventSystem.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "messages/common/Enums_generated.h"
#include "rx/ReactiveProperty.h"
#include "rx/Subject.h"

namespace VORN {

class UISlot_Commom_Calculator : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_Commom_Calculator, Arvelin::UISlot)

 public:
  void Setup(const engine::AnyArgs& args_) override;
  Arvelin::UIButton* EnterBtn() const { return _enterBTN.Get(); }
  int64_t GetTotalCount() const { return _totalCount.Value(); }
  void CalculatorOutPut(int digit);

  engine::Ref<Arvelin::UITextTMP> _valueTMP;
  engine::Ref<Arvelin::UIButton> _resetBTN;
  engine::Ref<Arvelin::UIButton> _delBTN;
  engine::Ref<Arvelin::UIButton> _plusBTN;
  engine::Ref<Arvelin::UIButton> _minusBTN;
  engine::Ref<Arvelin::UIButton> _enterBTN;
  std::vector<engine::Ref<Arvelin::UIButton>> _numListBTN;
  int32_t _maxNum = 100;
  int32_t _minNum = 0;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void OnPlus();
  void OnMinus();
  void OnReset();
  void OnDelete();
  // The typed text's number; 0 for none, the largest for one too long.
  static int64_t Number(const std::string& digits);

  std::string _stringbuilder;
  rx::ReactiveProperty<int64_t> _totalCount{0};
  int64_t _shownTotal = -1;
};

class UISlot_FilterOptionItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_FilterOptionItem, Arvelin::UISlot)

 public:
  using ClickFunc = std::function<void(int32_t, eNetAbilityType, bool)>;
  // [slot index, ability type, state, action].
  void Setup(const engine::AnyArgs& args_) override;

  int32_t _slotIdx = 0;
  engine::Ref<Arvelin::UIToggle> _tglBtn;
  eNetAbilityType _tglType = eNetAbilityType::NONE;
  ClickFunc _onClickFunc;
  engine::Ref<Arvelin::UITextTMP> _txtName;

 protected:
  void Awake() override;
};

class UIAlwaysClickableButton : public Arvelin::UIButton {
  VORN_ENGINE_TYPE(UIAlwaysClickableButton, Arvelin::UIButton)

 public:
  rx::Observable<bool> OnClickObserver() const { return _subjectOnClick.AsObservable(); }
  std::string ErrorString() const;
  bool IsUsable() const { return _isUsable; }
  void SetUsable(bool usable);

  engine::Ref<Arvelin::UIImage> _imgEnable;
  engine::Ref<Arvelin::UIImage> _imgDisable;
  std::string _messageStringKey;

 protected:
  void Awake() override;

 private:
  void UpdateLook();
  void OnClickBtn();

  bool _isUsable = true;
  rx::Subject<bool> _subjectOnClick;
};

class UIEntry_Switcher : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_Switcher, Arvelin::UIEntry)

 public:
  void Setup(const engine::AnyArgs& args_) override;
  void SetActiveEntry(int index, engine::AnyArgs args_);

  std::vector<engine::Ref<Arvelin::UIEntry>> _entrys;
};

// A label's links open in the browser: only https links to an allowed host,
// and never links in text that players wrote.
class UITextTMProHyperLink : public engine::Behaviour, public engine::IPointerClickHandler {
  VORN_ENGINE_TYPE(UITextTMProHyperLink, engine::Behaviour)

 public:
  void OnPointerClick(engine::PointerEventData& eventData) override;
  // The hosts links may lead to (a deployment setting); none at start.
  static void SetAllowedHosts(std::vector<std::string> hosts);
  static bool IsAllowedLink(std::string_view url);

  // Set on labels that show text from players.
  bool _isPlayerText = false;
  engine::Object* HitCamera() const { return _camera.Get(); }

 protected:
  engine::Routine Start() override;

 private:
  engine::Ref<engine::Object> _camera;
  engine::Ref<engine::Text> _label;
};

}  // namespace VORN
