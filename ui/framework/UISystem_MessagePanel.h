#pragma once
// The one-line message strip: slides in, stays for its clip and slides out.
// A new message replaces the one on screen and restarts the clip; a held
// message (auto-close off) stops at the clip's middle until it is hidden.
#include <deque>
#include <string>

#include "engine/Animation.h"
#include "framework/UIWidgets.h"
#include "ui/framework/UIAnimationEvent.h"
#include "ui/framework/UIWindowKinds.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UISystem_MessagePanel : public UISystem {
  VORN_ENGINE_TYPE(UISystem_MessagePanel, UISystem)

 public:
  static void DeclareFields(engine::WidgetFields<UISystem_MessagePanel>& f);

  void Open(engine::AnyArgs args_) override;
  void Show() override;
  void Hide() override;
  void DoingEvent();

  const std::string& LastText() const { return lastText; }
  bool IsAutoClose() const { return _isAutoClose; }
  // What the strip showed, newest last (bounded), for the UI test driver.
  static std::deque<std::string>& ShownHistory();

  engine::Ref<Arvelin::UITextTMP> msgText;
  engine::Ref<engine::Animation> _aniOpenClose;
  engine::Ref<UIAnimationEvent> _aniEvent;
  engine::Ref<engine::RectTransform> _tfMessagePanel;

 protected:
  void Awake() override;

 private:
  void RestartAnimation();

  std::string lastText;
  bool _isAutoClose = true;
};

}  // namespace VORN
