#pragma once
// Window bases that also switch their scene object: a hidden one is
// inactive, so the routines it owns end with it. And a loading animation's
// end-of-clip hook.
#include <functional>
#include <string_view>

#include "engine/Animation.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "framework/UIWindow.h"

namespace VORN {

class UIPanel_Active : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_Active, Arvelin::UIPanel)

 public:
  void Show() override {
    Arvelin::UIPanel::Show();
    gameObject()->SetActive(true);
  }
  void Hide() override {
    Arvelin::UIPanel::Hide();
    gameObject()->SetActive(false);
  }

 protected:
  UIPanel_Active() = default;
};

class UIPopup_Active : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_Active, Arvelin::UIPopup)

 public:
  void Show() override {
    Arvelin::UIPopup::Show();
    gameObject()->SetActive(true);
  }
  void Hide() override {
    Arvelin::UIPopup::Hide();
    gameObject()->SetActive(false);
  }

 protected:
  UIPopup_Active() = default;
};

class UILoadAnimCallBack : public engine::Behaviour, public engine::IAnimationEventReceiver {
  VORN_ENGINE_TYPE(UILoadAnimCallBack, engine::Behaviour)

 public:
  void Init(std::function<void()> action) { _onCompleteFunc = std::move(action); }
  // Called by an event placed on the animation.
  void OnAnimationCallbackFunc() {
    if (_onCompleteFunc) _onCompleteFunc();
  }
  void OnAnimationEvent(std::string_view functionName) override {
    if (functionName == "OnAnimationCallbackFunc") OnAnimationCallbackFunc();
  }

 protected:
  void OnDestroy() override { _onCompleteFunc = nullptr; }

 private:
  std::function<void()> _onCompleteFunc;
};

}  // namespace VORN
