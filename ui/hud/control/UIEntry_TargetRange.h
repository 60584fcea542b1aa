#pragma once
// The choice of the auto-battle targeting range, opened from the minimap's
// range button: one slot per range bit of the battle options, the chosen one
// marked and written back to the options.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIControl.h"
#include "state/cOptionData.h"

namespace engine {
class Text;
}

namespace Arvelin {
class UIButton;
}

namespace VORN {

class UISlot_TargetRange;

class UIEntry_TargetRange : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_TargetRange, Arvelin::UIEntry)

 public:
  static void RegisterTemplates();
  // The first of `slots` range bits set in the option bits; none without one.
  static std::optional<int32_t> FirstRangeBit(int32_t bits, size_t slots);

  void Setup(const engine::AnyArgs&) override {}
  // The range button's label takes the current range's text.
  void InitTargetRangeList(engine::Text* rangeButtonLabel);
  void OpenTargetRangeList();
  void UpdateTargetRangeState();
  void SelectRangeSlot(UISlot_TargetRange* slot);
  void ApplyGameSettingValue(eOptionAutoManual flag);
  UISlot_TargetRange* CurrentSelectTargetRange() const { return _CurrentSelectTargetRange.Get(); }

  engine::Ref<engine::Text> _txtTargetRange10mHud;
  engine::Ref<engine::Text> _txtTargetRange20mHud;
  engine::Ref<engine::Text> _txtTargetRange40mHud;
  engine::Ref<engine::Text> _txtTargetRange50mHud;
  engine::Ref<engine::Text> _txtTargetRangeNolimit;
  std::vector<engine::Ref<UISlot_TargetRange>> _rangeScrollList;
  engine::Ref<Arvelin::UIButton> _BtnExit;
  // The minimap's range label, which follows the choice.
  engine::Ref<engine::Text> _TargetRangeTxt;

 protected:
  void OnEnable() override;

 private:
  UISlot_TargetRange* CurrentSlot();
  void Wire();

  engine::Ref<UISlot_TargetRange> _CurrentSelectTargetRange;
  int32_t _autoManualFlag = 0;
  std::map<int32_t, engine::Ref<UISlot_TargetRange>> _trDic;
  bool _wired = false;
};

class UISlot_TargetRange : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_TargetRange, Arvelin::UISlot)

 public:
  void Setup(const engine::AnyArgs&) override {}
  void Selected();
  void UnSelected();
  Arvelin::UIButton* Btn() const { return _Btn.Get(); }
  engine::Text* txtRange() const { return _txtRange.Get(); }
  eOptionAutoManual Flag() const { return flag; }

  engine::Ref<engine::Text> _txtRange;
  engine::Ref<engine::GameObject> _SelectImgObj;
  engine::Ref<Arvelin::UIButton> _Btn;
  eOptionAutoManual flag = eOptionAutoManual::AUTOBATTLE_TARGET_RANGE_10M;
};

}  // namespace VORN
