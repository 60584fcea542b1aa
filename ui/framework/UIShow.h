#pragma once
// Showing and hiding a window's parts. A template may lack a part a class
// declares, so a missing part is no error. One form for every window, so the
// windows' units can be compiled together.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace VORN::ui {

inline void Show(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
inline void Show(const engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}
template <class T>
void Show(const engine::Ref<T>& part, bool on) {
  Show(part.Get(), on);
}

inline bool IsShown(const engine::GameObject* go) { return go && go->activeSelf(); }
inline bool IsShown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
template <class T>
bool IsShown(const engine::Ref<T>& part) {
  return IsShown(part.Get());
}

}  // namespace VORN::ui
