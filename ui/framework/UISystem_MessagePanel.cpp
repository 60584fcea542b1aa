/*
 * Shows a message strip whose animation clip also times its closing. Open sets the text, records
 * it in a capped history shared by all panels and restarts the clip. An event within the clip
 * halts it when auto-close is off; otherwise the clip's finish event calls Hide.
 */
#include "ui/framework/UISystem_MessagePanel.h"

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "framework/internal/ResetHooks.h"

namespace VORN {

namespace {
constexpr size_t kHistoryCap = 64;
}

VORN_REGISTER_TYPE(UISystem_MessagePanel)

void UISystem_MessagePanel::DeclareFields(engine::WidgetFields<UISystem_MessagePanel>& f) {
  f.Field("_tfMessagePanel", &UISystem_MessagePanel::_tfMessagePanel);
  f.Field("_tfMessagePanel/msgText", &UISystem_MessagePanel::msgText);
  // The clip's events reach the components of the animation's own object.
  f.Field("_tfMessagePanel", &UISystem_MessagePanel::_aniOpenClose);
  f.Field("_tfMessagePanel", &UISystem_MessagePanel::_aniEvent);
}

std::deque<std::string>& UISystem_MessagePanel::ShownHistory() {
  static std::deque<std::string> history;
  Arvelin::detail::HookReset<UISystem_MessagePanel>([] { history.clear(); });
  return history;
}

void UISystem_MessagePanel::Awake() {
  UISystem::Awake();
  if (UIAnimationEvent* events = _aniEvent.Get()) {
    engine::Ref<UISystem_MessagePanel> self(this);
    // These handlers must be set for the clip to close the panel; the Ref covers an event that
    // arrives after the panel is gone.
    events->onFinishEvent = [self] {
      if (self) self->Hide();
    };
    events->onDoingEvent01 = [self] {
      if (self) self->DoingEvent();
    };
  }
}

VORN_OPEN_SHAPE(UISystem_MessagePanel, Opt<std::string>, Opt<bool>)
void UISystem_MessagePanel::Open(engine::AnyArgs args_) {
  UISystem::Open(args_);
  engine::RectTransform* strip = _tfMessagePanel.Get();
  if (!args_ || args_->empty()) {
    if (strip) strip->gameObject()->SetActive(false);
    return;
  }
  if (strip) strip->gameObject()->SetActive(true);
  std::string text;
  (*args_)[0].TryGet(text);
  // A message closes by itself unless the second argument says otherwise.
  bool isAutoClose = true;
  if (args_->size() >= 2) (*args_)[1].TryGet(isAutoClose);
  _isAutoClose = isAutoClose;
  // Only the label write is skipped for a repeated text; it still enters the history and restarts
  // the clip.
  if (text != lastText) {
    lastText = text;
    if (Arvelin::UITextTMP* label = msgText.Get()) label->SetText(text);
  }
  auto& history = ShownHistory();
  history.push_back(text);
  if (history.size() > kHistoryCap) history.pop_front();
  RestartAnimation();
}

void UISystem_MessagePanel::RestartAnimation() {
  if (engine::Animation* ani = _aniOpenClose.Get()) {
    // Rewound first so that a message arriving midway gets the full clip.
    ani->Rewind();
    ani->Play();
  }
}

void UISystem_MessagePanel::DoingEvent() {
  // Halting here means the finish event is not reached, so the message stays until Hide is called
  // from elsewhere or a new Open restarts the clip.
  if (!_isAutoClose && _aniOpenClose) _aniOpenClose->Stop();
}

void UISystem_MessagePanel::Show() {
  // A message arriving over another keeps the window's sorting order.
  if (IsHide()) UISystem::Show();
}

void UISystem_MessagePanel::Hide() {
  // Forgotten so that the same message, opened again later, is written to the label anew.
  lastText.clear();
  UISystem::Hide();
  if (engine::Animation* ani = _aniOpenClose.Get()) {
    ani->Rewind();
    ani->Stop();
  }
}

}  // namespace VORN
