#pragma once
// Small widget steps the dungeon windows share.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "engine/GameObject.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "runtime/Format.h"
#include "tables/TableManager.h"

namespace VORN::dungeon_ui {

inline void Show(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}
inline bool IsShown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
inline void Label(engine::Component* c, std::string text) {
  if (auto* label = dynamic_cast<Arvelin::UITextTMP*>(c)) label->SetText(std::move(text));
}
// Replaces the button's listeners (the template's too) by `act`.
inline void Click(Arvelin::UIButton* button, std::function<void()> act) {
  if (!button) return;
  button->onClick().RemoveAllListeners();
  button->onClick().RemoveAllPersistentListeners();
  button->onClick().AddListener(std::move(act));
}

inline std::string Localized(std::string_view key, std::initializer_list<runtime::FormatArg> args = {}) {
  return TableManager::GetLocalizeString(key, args);
}
// A number with thousands separators ("N0").
inline std::string Grouped(int64_t v) { return runtime::Format("{0:N0}", {v}); }

// The dungeon confirmation: cancel on the left, go on the right; either
// closes it, and only the right one then runs `onRight`.
void Confirm(std::string text, std::function<void()> onRight);

}  // namespace VORN::dungeon_ui
