#pragma once
// The pet screen's incubation tab: the day's incubation counter and the
// incubators, each locked, empty, counting down or ready. An empty one opens
// the egg registration popup; a counting one offers the paid fast hatch; a
// ready one hatches into the draw's cut scene.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "rx/Disposable.h"
#include "state/cPetData.h"
#include "ui/framework/UIManagerSprites.h"

namespace engine {
class RectTransform;
class TemplateContext;
template <class T>
class WidgetFields;
}  // namespace engine

namespace VORN {

class UILoopHorizontalScrollRect;

class UISlot_PetIncubation : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_PetIncubation, Arvelin::UISlot)
 public:
  using OnUpdateHatching = std::function<void(int32_t)>;
  static void DeclareFields(engine::WidgetFields<UISlot_PetIncubation>& f);
  // [incubation index, the tab's counter callback].
  void Setup(const engine::AnyArgs& args_) override;
  void StartHatchingTimer(cPetData::cPetIncubationData& data);
  void OnCompleteHatching();
  void OnResetInfo();
  void OnClickSlot();
  void OnClickTimer();
  int64_t IncubationIdx() const { return _incubationIdx; }

  engine::Ref<Arvelin::UIButton> _btnTimer;
  engine::Ref<Arvelin::UIImage> _imgEggIcon;
  engine::Ref<Arvelin::UITextTMP> _txtHatchingTimer;
  engine::Ref<Arvelin::UIButton> _btnSlot;
  engine::Ref<Arvelin::UITextTMP> _txtSlotBntName;
  engine::Ref<Arvelin::UIImage> _imgSlotBtnBlind;
  engine::Ref<engine::RectTransform> _objLock;
  engine::Ref<Arvelin::UITextTMP> _txtLockCondition;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  cPetData::cPetIncubationData* Data() const;
  void LoadEggIcon(int64_t eggIdx);
  void OnRegistered(int64_t eggIdx);
  void Hatch();

  int64_t _incubationIdx = 0;
  rx::Disposable _disposable;
  OnUpdateHatching _onUpdateHatchingFunc;
  UIManagerSprites::Request _iconLoad;
};

class UIEntry_PetIncubation : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_PetIncubation, Arvelin::UIEntry)
 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_PetIncubation>& f);
  // The arguments are not read.
  void Setup(const engine::AnyArgs& args_) override;
  void UpdateHatchingCnt(int32_t addCnt);
  void ClearData();

  engine::Ref<UILoopHorizontalScrollRect> _scrollRect;
  engine::Ref<Arvelin::UITextTMP> _txtHatchLimitCnt;

 protected:
  void OnDestroy() override;

 private:
  void ResetDailyCount();

  rx::Disposable _disposable;
};

UIEntry_PetIncubation* BuildPetIncubationAt(engine::TemplateContext& t, const std::string& path);
void RegisterPetIncubationTemplates();

}  // namespace VORN
