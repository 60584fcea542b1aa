#pragma once
// A vertical loop list whose lines fade in one after the other: each line's
// reveal clip ends by asking its owner for the next line, the list scrolls
// down to follow the line being revealed, and the whole reveal can be
// finished at once. Lines scrolled into view later show as far as the
// reveal has come.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Animation.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Canvas.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "ui/framework/UILoopVerticalScrollRect.h"

namespace VORN {

class UILoopVerticalTextAbilityScrollRect : public UILoopVerticalScrollRect {
  VORN_ENGINE_TYPE(UILoopVerticalTextAbilityScrollRect, UILoopVerticalScrollRect)

 public:
  // Starts a new reveal at the top.
  void InitItemSetupArguments(const std::vector<Row>& rows, int offset = 0);
  void ItemPlayAnimation(int32_t index);
  void EndAllItemAnimation();
  int32_t PlayAnimationIndex() const { return _playAnimationIndex; }
  // While the last shown line still fades in.
  bool IsPlayAnim() const;

 private:
  engine::Routine OnEventScroll(int32_t index, float step);

  int32_t _playAnimationIndex = 0;
  engine::RoutineHandle _scrolling;
};

class UISlot_AbilityAnimTxt : public Arvelin::UISlot, public engine::IAnimationEventReceiver {
  VORN_ENGINE_TYPE(UISlot_AbilityAnimTxt, Arvelin::UISlot)

 public:
  static constexpr const char* kStartClip = "Ani_Ability_Txt_Start";
  static constexpr const char* kEndClip = "Ani_Ability_Txt_End";
  using PlayFunc = std::function<void(int32_t)>;
  using RevealIndex = std::function<int32_t()>;

  // [line index (32-bit), text, the owner's reveal index, next-line action].
  void Setup(const engine::AnyArgs& args_) override;
  void PlayItemAnimation();
  void StopItemAnimation();
  // The start clip's closing event.
  void OnNextItemAnimaion();
  void OnAnimationEvent(std::string_view functionName) override;

  int32_t Index() const { return _index; }
  float RectHeight() const { return _rectHeight; }
  bool IsShowAlpha() const { return _canvasGroup && _canvasGroup->alpha() < 1.0f; }

  engine::Ref<Arvelin::UITextTMP> _txtAbility;
  engine::Ref<engine::Animation> _slotAnim;
  engine::Ref<engine::CanvasGroup> _canvasGroup;

 protected:
  void Awake() override;

 private:
  int32_t _index = 0;
  float _rectHeight = 0.0f;
  PlayFunc _animPlayFunc;
};

}  // namespace VORN
