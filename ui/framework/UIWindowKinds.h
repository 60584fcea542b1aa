#pragma once
// The window kinds the framework leaves to the game: tutorial windows, system
// windows (above popups, never in the back history) and system pop-ups (the
// top-most layer). A class's kind is its derivation, whatever its name says.
#include "framework/UIWindow.h"

namespace VORN {

class UITutorial : public Arvelin::UIWindow {
  VORN_ENGINE_TYPE(UITutorial, Arvelin::UIWindow)

 public:
  Arvelin::eUISortingOrderType SortingOrderType() const override { return Arvelin::eUISortingOrderType::TUTORIAL; }

 protected:
  UITutorial() = default;
};

class UISystem : public Arvelin::UIWindow {
  VORN_ENGINE_TYPE(UISystem, Arvelin::UIWindow)

 public:
  Arvelin::eUISortingOrderType SortingOrderType() const override { return Arvelin::eUISortingOrderType::SYSTEM; }

 protected:
  UISystem() = default;
};

class UISystemPopup : public Arvelin::UIWindow {
  VORN_ENGINE_TYPE(UISystemPopup, Arvelin::UIWindow)

 public:
  Arvelin::eUISortingOrderType SortingOrderType() const override {
    return Arvelin::eUISortingOrderType::SYSTEM_POPUP;
  }

 protected:
  UISystemPopup() = default;
};

}  // namespace VORN
