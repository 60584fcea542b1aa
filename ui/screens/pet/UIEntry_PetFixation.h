#pragma once
// The pet screen's fixation tab: a card per newly drawn pet still pending,
// with its time left, the next exchange's price, the exchanges left and the
// exchange, fix, odds and information buttons.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Animator.h"
#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "rx/Disposable.h"
#include "state/cPetData.h"
#include "ui/screens/pet/PetRules.h"

namespace engine {
class TemplateContext;
template <class T>
class WidgetFields;
}  // namespace engine

namespace VORN {

class UILoopHorizontalScrollRect;

class UISlot_PetFixation : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_PetFixation, Arvelin::UISlot)
 public:
  using Record = std::shared_ptr<cPetData::cPetFixationData>;
  using OnPet = std::function<void(int64_t, int32_t)>;
  static void DeclareFields(engine::WidgetFields<UISlot_PetFixation>& f);
  // [pending record, next exchange's number, change callback, fix callback].
  void Setup(const engine::AnyArgs& args_) override;
  void UpdateTimer();
  void UpdateTimerText(double seconds);
  void PetFixation();
  void OnClickExchange();
  void OnClickFixed();
  void OnClickProbability();
  // The exchange's target: the pool's output holding the pet (an EXCHANGE
  // cube names the output, another the cube); none without such an output.
  static std::optional<int64_t> ExchangeTarget(int64_t petIdx, eNetGradeType grade);
  const Record& PetData() const { return _petData; }
  bool ExchangeLookNormal() const { return _exchangeNormal; }

  engine::Ref<Arvelin::UIButton> _btnPetIcon;
  engine::Ref<Arvelin::UIImage> _imgPetIcon;
  engine::Ref<Arvelin::UITextTMP> _txtPetName;
  engine::Ref<Arvelin::UIImage> _imgCost;
  engine::Ref<Arvelin::UITextTMP> _txtExchangeCost;
  engine::Ref<Arvelin::UITextTMP> _txtExchangeCnt;
  engine::Ref<Arvelin::UIButton> _btnExchange;
  engine::Ref<Arvelin::UITextTMP> _txtFixedTimer;
  engine::Ref<Arvelin::UIButton> _btnFixed;
  engine::Ref<Arvelin::UIButton> _btnProbability;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  rx::Disposable _disposable;
  bool _exchangeNormal = false;
  // What the timer label shows, so that a tick that shows the same (a day
  // left, hour after hour) neither looks the text up nor formats it.
  std::optional<PetTimeLeftText> _shownTime;
  Record _petData;
  OnPet _onChangeFunc;
  OnPet _onFixationFunc;
  engine::Ref<Arvelin::UIImage> _imgBackground;
  engine::Ref<engine::Animator> _animBackground;
};

class UIEntry_PetFixation : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_PetFixation, Arvelin::UIEntry)
 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_PetFixation>& f);
  // The arguments are not read.
  void Setup(const engine::AnyArgs& args_) override;
  void ClearData();

  engine::Ref<UILoopHorizontalScrollRect> _scrollRect;
  engine::Ref<Arvelin::UIButton> _btnPercentInfo;

 private:
  void OnChange(int64_t petIdx, int32_t sequence);
  void OnFixed(int64_t petIdx, int32_t sequence);
};

UIEntry_PetFixation* BuildPetFixationAt(engine::TemplateContext& t, const std::string& path);
void RegisterPetFixationTemplates();

}  // namespace VORN
