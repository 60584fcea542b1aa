#pragma once
// What the option windows' sources share: entries nested in the panel,
// button and toggle bindings, labels, and parts shown or hidden.
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/ExtensionsUI.h"
#include "framework/UIButton.h"
#include "framework/UIToggle.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "ui/framework/UITemplates.h"
#include "ui/framework/ZiredToggle.h"

namespace VORN::options {

inline cOptionData* Model() {
  DataManager* dm = DataManager::inst();
  return dm ? &dm->OptionData() : nullptr;
}

// A slider's whole-number value: truncated, as the game always did.
inline int32_t Whole(float v) { return static_cast<int32_t>(std::trunc(v)); }

inline std::string L(std::string_view key) { return TableManager::GetLocalizeString(key); }
inline std::string L(std::string_view key, int32_t value) {
  return TableManager::GetLocalizeString(key, {runtime::FormatArg(value)});
}

inline void SetText(engine::Text* label, const std::string& text) {
  if (label) label->SetText(text);
}

template <class C>
void ShowPart(const engine::Ref<C>& part, bool shown) {
  if (part) part->gameObject()->SetActive(shown);
}

inline void BindClick(const engine::Ref<Arvelin::UIButton>& button, std::function<void()> action) {
  if (button) Arvelin::Extensions::SetEvent(button.Get(), std::move(action));
}

inline void BindToggle(const engine::Ref<Arvelin::UIToggle>& toggle, std::function<void(bool)> action) {
  if (toggle) toggle->onValueChanged().AddListener(std::move(action));
}

// Each row's colours again for its toggles' states, now rather than next frame.
inline void InitColours(const std::vector<engine::Ref<ZiredToggle>>& groups) {
  for (const auto& g : groups)
    if (g) g->InitToggleColor();
}

// Toggles of one row: choosing one turns the row's other off first.
void GroupRow(engine::GameObject& owner, const std::string& name, std::initializer_list<Arvelin::UIToggle*> row);

}  // namespace VORN::options
