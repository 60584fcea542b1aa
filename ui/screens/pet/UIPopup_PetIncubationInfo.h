#pragma once
// The egg registration popup an empty incubator opens: the player's eggs, and
// for the chosen one the incubation time, the price and the extra materials
// the incubator asks for; registering puts the egg in through the pet screen.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Animator.h"
#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "ui/framework/UIManagerSprites.h"

namespace engine {
template <class T>
class WidgetFields;
}  // namespace engine

namespace VORN {

class UILoopHorizontalScrollRect;

class UISlot_PetEggInfo : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_PetEggInfo, Arvelin::UISlot)
 public:
  using OnClick = std::function<void(int32_t, int64_t, int64_t)>;
  static void DeclareFields(engine::WidgetFields<UISlot_PetEggInfo>& f);
  // [position, egg item index, selected, callback].
  void Setup(const engine::AnyArgs& args_) override;
  void Release();
  int64_t EggIdx() const { return _eggIdx; }
  int64_t EggHaveCnt() const { return _eggHaveCnt; }

  engine::Ref<Arvelin::UIImage> _imgEggBG;
  engine::Ref<engine::Animator> _aniGradeBG;
  engine::Ref<Arvelin::UIImage> _imgEggIcon;
  engine::Ref<Arvelin::UIButton> _btnEggIcon;
  engine::Ref<Arvelin::UITextTMP> _txtHaveCnt;
  engine::Ref<Arvelin::UIImage> _imgSelect;

 protected:
  void Awake() override;

 private:
  int32_t _slotIdx = 0;
  int64_t _eggHaveCnt = 0;
  int64_t _eggIdx = 0;
  OnClick _onClickFunc;
  UIManagerSprites::Request _bgLoad;
  UIManagerSprites::Request _iconLoad;
};

class UISlot_PetHatchMaterial : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_PetHatchMaterial, Arvelin::UISlot)
 public:
  static void DeclareFields(engine::WidgetFields<UISlot_PetHatchMaterial>& f);
  // [item index, second item index, count needed, callback(enough)].
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<Arvelin::UIButton> _btnSelect;
  engine::Ref<Arvelin::UIImage> _imgItemGradeBG;
  engine::Ref<Arvelin::UIImage> _imgItemIcon;
  engine::Ref<engine::Animator> _aniItemGradeBG;
  engine::Ref<Arvelin::UITextTMP> _txtItemCntInfo;

 protected:
  void Awake() override;

 private:
  int64_t _dedicatedItemIdx = 0;
  UIManagerSprites::Request _bgLoad;
  UIManagerSprites::Request _iconLoad;
};

class UIPopup_PetIncubationInfo : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_PetIncubationInfo, Arvelin::UIPopup)
 public:
  using OnHatch = std::function<void(int64_t)>;
  struct sResourceData {
    int64_t index_1 = 0;
    int64_t index_2 = 0;
    int32_t needCnt = 0;
  };
  static void DeclareFields(engine::WidgetFields<UIPopup_PetIncubationInfo>& f);
  // [incubation index, callback with the registered egg].
  void Open(engine::AnyArgs args_) override;
  void UpdateHatchingInfo(int32_t selectSlotIdx, int64_t eggIdx, int64_t eggHaveCnt);
  void OnClickRegistration();
  void OnClickProbability();
  const std::vector<int64_t>& EggItemIdxs() const { return _eggItemIdxs; }
  bool IsHaveMaterial() const { return _isHaveMaterial; }
  // The button stays pressable in its disabled look: a press names what is missing.
  bool RegistrationLookNormal() const { return _registrationNormal; }

  engine::Ref<UILoopHorizontalScrollRect> _eggItems;
  engine::Ref<Arvelin::UITextTMP> _txtHatchingTimer;
  engine::Ref<UILoopHorizontalScrollRect> _scrollRect;
  engine::Ref<Arvelin::UIImage> _imgCost;
  engine::Ref<Arvelin::UITextTMP> _txtCost;
  engine::Ref<Arvelin::UIButton> _btnRegistration;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnProbability;

 protected:
  void Awake() override;

 private:
  void SetRegistrationLook(bool normal);
  // Every material met, then the egg held and the price affordable.
  void RefreshRegistrationLook();

  bool _isHaveMaterial = false;
  bool _registrationNormal = false;
  int32_t _selectSlotIdx = -1;
  int64_t _curEggIdx = 0;
  int64_t _curEggHaveCnt = 0;
  int64_t _incubationIdx = 0;
  // Per material position of the chosen egg: a cell set up again reports again.
  std::vector<bool> _materialsMet;
  std::vector<int64_t> _eggItemIdxs;
  OnHatch _onHatchFunc;
};

void RegisterPetIncubationInfoTemplates();

}  // namespace VORN
