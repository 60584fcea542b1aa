#pragma once
// Small helpers the shop's widgets share: every child is optional, so each
// reaches its control through a null check.
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"

namespace VORN::shopui {

inline void ShowIf(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}
inline void ShowIf(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
inline void Label(engine::Text* text, std::string value) {
  if (text) text->SetText(std::move(value));
}
// The template's own listeners go first.
inline void Bind(Arvelin::UIButton* button, std::function<void()> action) {
  if (!button) return;
  button->onClick().RemoveAllListeners();
  button->onClick().RemoveAllPersistentListeners();
  button->onClick().AddListener(std::move(action));
}

}  // namespace VORN::shopui
