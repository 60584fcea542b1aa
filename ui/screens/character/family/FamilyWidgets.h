#pragma once
// What the family popups share in wiring their buttons.
#include <initializer_list>
#include <optional>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIWindow.h"

namespace VORN::family_ui {

// Close and cancel both go back, without an answer.
inline void GoBackOn(Arvelin::UIWindow& window, std::initializer_list<Arvelin::UIButton*> buttons) {
  engine::Ref<Arvelin::UIWindow> self(&window);
  for (Arvelin::UIButton* b : buttons)
    if (b)
      b->onClick().AddListener([self] {
        if (self) self->Back(std::nullopt);
      });
}

}  // namespace VORN::family_ui
