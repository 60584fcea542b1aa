/*
 * Reveals the lines of a recycled list in sequence. ItemPlayAnimation plays the line of an index,
 * scrolling first when that line lies below the shown ones; the clip's event reaches
 * OnNextItemAnimaion, which calls the action from the line's arguments with the next index. The
 * list's reveal index and the one read in Setup decide whether a line coming into view is visible.
 * Not more than one scroll routine is kept, and it is stopped before a new scroll, new rows or the
 * early finish.
 */
#include "ui/framework/UIAbilityRevealList.h"

#include <utility>

#include "engine/GameObject.h"
#include "framework/MyDebug.h"

namespace VORN {

namespace reveal_list_types {
VORN_REGISTER_TYPE(UILoopVerticalTextAbilityScrollRect)
VORN_REGISTER_TYPE(UISlot_AbilityAnimTxt)

UISlot_AbilityAnimTxt* RevealLine(const engine::Ref<Arvelin::UISlot>& slot) {
  return dynamic_cast<UISlot_AbilityAnimTxt*>(slot.Get());
}
}  // namespace reveal_list_types

using reveal_list_types::RevealLine;

void UILoopVerticalTextAbilityScrollRect::InitItemSetupArguments(const std::vector<Row>& rows, int offset) {
  // A scroll left from the previous rows would go on moving the new ones and look for an index of
  // the old reveal.
  StopRoutine(_scrolling);
  _playAnimationIndex = 0;
  UILoopVerticalScrollRect::InitItemSetupArguments(rows, offset);
  SetVerticalNormalizedPosition(0.0f);
}

void UILoopVerticalTextAbilityScrollRect::ItemPlayAnimation(int32_t index) {
  const auto& shown = ViewItemList();
  if (shown.empty()) {
    MyDebug::LogError("_viewItemList.Count == 0");
    return;
  }
  UISlot_AbilityAnimTxt* last = RevealLine(shown.back());
  if (last && last->Index() < index) {
    if (index < totalCount) {
      StopRoutine(_scrolling);
      _scrolling = StartRoutine(OnEventScroll(index, last->RectHeight() + 5.0f));
    } else {
      SetVerticalNormalizedPosition(1.0f);
      last->PlayItemAnimation();
    }
  } else {
    for (const auto& slot : shown) {
      if (auto* line = RevealLine(slot); line && line->Index() == index) {
        line->PlayItemAnimation();
        break;
      }
    }
  }
  _playAnimationIndex = index;
}

engine::Routine UILoopVerticalTextAbilityScrollRect::OnEventScroll(int32_t index, float step) {
  const engine::NextFrame nextFrame;
  for (;;) {
    // Scrolls before it looks, one step a frame, because the wanted line exists as a slot only
    // once it comes into view. The search starts at the back, where lines enter when scrolling
    // down.
    OnScroll(step);
    const auto& shown = ViewItemList();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
      if (auto* line = RevealLine(*it); line && line->Index() == index) {
        line->PlayItemAnimation();
        co_return;
      }
    }
    co_await nextFrame;
  }
}

void UILoopVerticalTextAbilityScrollRect::EndAllItemAnimation() {
  StopRoutine(_scrolling);
  _playAnimationIndex = static_cast<int32_t>(ItemSetupArgList().size());
  SetVerticalNormalizedPosition(1.0f);
  for (const auto& slot : ViewItemList()) {
    if (auto* line = RevealLine(slot)) line->StopItemAnimation();
  }
}

bool UILoopVerticalTextAbilityScrollRect::IsPlayAnim() const {
  const auto& shown = ViewItemList();
  if (shown.empty()) return false;
  const auto* last = RevealLine(shown.back());
  return last && last->IsShowAlpha();
}

void UISlot_AbilityAnimTxt::Awake() {
  Arvelin::UISlot::Awake();
  // The height is taken once here and later sizes the scroll step; a line resized afterwards keeps
  // the old value.
  if (auto* rect = Rect()) _rectHeight = rect->rect().height;
}

void UISlot_AbilityAnimTxt::Setup(const engine::AnyArgs& args_) {
  if (!args_ || args_->empty()) return;
  (*args_)[0].TryGet(_index);
  std::string text;
  if (args_->size() > 1 && (*args_)[1].TryGet(text) && _txtAbility) _txtAbility->SetText(std::move(text));
  RevealIndex revealed;
  if (args_->size() > 2) (*args_)[2].TryGet(revealed);
  // Cleared first so that a reused line without a fourth argument cannot call the action of its
  // former row.
  _animPlayFunc = nullptr;
  if (args_->size() > 3) (*args_)[3].TryGet(_animPlayFunc);
  // A recycled line shows as far as the reveal has come.
  if (_canvasGroup) _canvasGroup->SetAlpha(revealed && revealed() < _index ? 0.0f : 1.0f);
}

// One clip at a time: a finish must not let the reveal's closing event
// ask for the next line.
void UISlot_AbilityAnimTxt::PlayItemAnimation() {
  if (!_slotAnim) return;
  _slotAnim->Stop();
  _slotAnim->Play(kStartClip);
}

void UISlot_AbilityAnimTxt::StopItemAnimation() {
  if (!_slotAnim) return;
  _slotAnim->Stop();
  _slotAnim->Play(kEndClip);
}

void UISlot_AbilityAnimTxt::OnNextItemAnimaion() {
  if (_animPlayFunc) _animPlayFunc(_index + 1);
}

void UISlot_AbilityAnimTxt::OnAnimationEvent(std::string_view functionName) {
  // The name is compared exactly, spelling included, and other events are ignored.
  if (functionName == "OnNextItemAnimaion") OnNextItemAnimaion();
}

}  // namespace VORN
