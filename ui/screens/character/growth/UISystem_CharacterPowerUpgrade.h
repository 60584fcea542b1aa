#pragma once
// A short-lived window showing a hero's battle power before and after an
// equipment or skill change, then the changed stats a page at a time. The
// back key does not close it; it closes itself.
#include <cstdint>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIWidgets.h"
#include "runtime/Dictionary.h"
#include "ui/framework/UIWindowKinds.h"

namespace engine {
template <class T>
class WidgetFields;
class Animation;
class RectTransform;
}  // namespace engine

namespace VORN {

class UISystem_CharacterPowerUpgrade : public UISystem {
  VORN_ENGINE_TYPE(UISystem_CharacterPowerUpgrade, UISystem)

 public:
  static constexpr float kEntryGap = 0.25f;
  static constexpr float kPageTime = 2.0f;
  static constexpr float kPowerOnlyTime = 1.0f;
  static constexpr float kRefineWait = 0.5f;
  using StatChanges = runtime::Dictionary<int32_t, float>;

  struct sDetailStatus {
    engine::Ref<engine::GameObject> _go;
    engine::Ref<Arvelin::UITextTMP> _status;
    engine::Ref<Arvelin::UITextTMP> _value;
    engine::Ref<engine::Transform> _icon;
  };

  static void DeclareFields(engine::WidgetFields<UISystem_CharacterPowerUpgrade>& f);

  // [old battle power (int32), new battle power (int32), changed stats
  // (shared StatChanges) or none].
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void Back(engine::AnyArgs) override {}

  // The name key of a stat change line: "UI_REIN_ENCH_ABILITY_" and the
  // ability's name, with "_IN" turned into "_DE" for a value of 0 or less.
  static std::string StatLineKey(int32_t abilityType, float value);

  engine::Ref<engine::RectTransform> _content;
  engine::Ref<engine::Animation> _animation;
  engine::Ref<Arvelin::UITextTMP> _preBattlePower;
  engine::Ref<Arvelin::UITextTMP> _addBattlePower;
  engine::Ref<Arvelin::UIImage> _icon;
  engine::Ref<engine::RectTransform> _layoutGroup;
  std::vector<sDetailStatus> _detailStatus;

 private:
  void ResetView();
  engine::Routine OpenWhenSettled(engine::AnyArgs args);
  void LayOut(const engine::AnyArgs& args);
  engine::Routine ShowPages();
  engine::Routine CloseAfter(float seconds);
  void CloseSelf();

  StatChanges _detailStatusValues;
};

// The window with "lines" stat lines (3 by default).
void RegisterCharacterPowerUpgradeTemplate();

}  // namespace VORN
