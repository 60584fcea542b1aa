#pragma once
// The spoken introduction on the starting map: talk pages with their voices,
// then the field HUD's main-quest slot.
#include <cstdint>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "ui/tutorial/UITutorial_Base.h"

namespace engine {
class Animator;
}

namespace VORN {

class UIAnimationEvent;

class UITutorial_001_FirstStart : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_001_FirstStart, UITutorial_Base)

 public:
  // Presses of the next button this soon after creation are taken for the
  // tap that brought the player here.
  static constexpr double kNextGuardSeconds = 1.0;
  static constexpr int32_t kPageCount = 5;

  void Open(engine::AnyArgs args_) override;
  void OnClick_Next(int32_t state_) override;
  void OnClick_Msg(int32_t talkIndex_);
  static void RegisterTemplate();

  engine::Ref<Arvelin::UITextTMP> _message;
  engine::Ref<Arvelin::UIButton> _msgNextBtn;
  engine::Ref<Arvelin::UIButton> _btnSkip;
  engine::Ref<engine::Animator> _msgAni;
  engine::Ref<UIAnimationEvent> _msgAniEvent;
  int32_t talkStateValue = 3;
  int32_t _talkIndex = 0;

 protected:
  void Awake() override;

 private:
  void ShowPage(int32_t page);
  double _createdAt = 0.0;
};

class UITutorial_001_FirstStartItem08 : public UITutorial_BaseItem {
  VORN_ENGINE_TYPE(UITutorial_001_FirstStartItem08, UITutorial_BaseItem)

 public:
  engine::Routine SetUI(engine::RectTransform* targetRT_) override;
};

}  // namespace VORN
