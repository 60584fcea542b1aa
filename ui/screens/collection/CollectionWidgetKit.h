#pragma once
// Small drawing helpers the collection book's widgets share.
#include <functional>
#include <string>
#include <string_view>

#include "engine/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "messages/common/Enums_generated.h"
#include "runtime/Format.h"
#include "tables/TableManager.h"
#include "tables/ext/EnumText.h"

namespace VORN::collection::kit {

inline const engine::Color kGrey{0.3529412f, 0.3529412f, 0.3529412f, 1.0f};
inline const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

template <class C>
void SetShown(const engine::Ref<C>& part, bool shown) {
  if (part) part->gameObject()->SetActive(shown);
}
template <class C>
void SetOn(const engine::Ref<C>& image, bool on) {
  if (image) image->SetEnabled(on);
}
inline void Label(const engine::Ref<engine::Text>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}
inline void Tint(const engine::Ref<engine::Text>& label, const engine::Color& c) {
  if (label) label->SetColor(c);
}
inline void Gauge(const engine::Ref<engine::Slider>& slider, float value) {
  if (slider) slider->SetValue(value);
}
inline std::string Loc(std::string_view key) { return TableManager::GetLocalizeString(key); }

// The enumeration member's name, or the number of an undefined value.
inline std::string AbilityName(eNetAbilityType type) { return EnumText(type); }
// A stat line: the prefix and the ability's name as a key, formatted with the value.
template <class V>
std::string StatLine(std::string_view prefix, eNetAbilityType type, V value) {
  return TableManager::GetLocalizeString(std::string(prefix) + AbilityName(type), {value});
}

template <class C>
void Click(const engine::Ref<Arvelin::UIButton>& button, C* owner, std::function<void(C&)> act) {
  if (!button) return;
  engine::Ref<C> self(owner);
  button->onClick().AddListener([self, act = std::move(act)] {
    if (self) act(*self.Get());
  });
}

}  // namespace VORN::collection::kit
