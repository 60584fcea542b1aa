/*
 * Keeps the option list, the chosen index and the open flag, and mirrors the choice in the
 * caption. Changes to the options or the index end in RefreshShownValue, which writes the caption
 * text and image. Opening and closing only flips the flag; no list objects are built here.
 */
#include "engine/ui/Dropdown.h"

namespace engine {

void Dropdown::SetOptions(std::vector<OptionData> options) {
  options_ = std::move(options);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options_.push_back({t, {}});
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
  options_.insert(options_.end(), options.begin(), options.end());
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options_.clear();
  value_ = 0;
  RefreshShownValue();
}

// Clamps before comparing: with three options, 7 becomes 2 and -1 becomes 0. If the clamped index
// equals the current one, nothing is refreshed or sent. The caption is updated before the
// callback, so listeners already see the new choice.
void Dropdown::Set(int v, bool sendCallback) {
  const int count = static_cast<int>(options_.size());
  int c = v < 0 ? 0 : v;
  if (count > 0 && c > count - 1) c = count - 1;
  if (count == 0) c = 0;
  if (c == value_) return;
  value_ = c;
  RefreshShownValue();
  if (sendCallback) onValueChanged_.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
  const OptionData* shown = value_ >= 0 && value_ < static_cast<int>(options_.size()) ? &options_[value_] : nullptr;
  if (Text* t = caption_.Get()) t->SetText(shown ? shown->text : std::string());
  if (Image* i = captionImage_.Get()) {
    i->SetSprite(shown ? shown->image.Get() : nullptr);
    i->SetEnabled(shown && shown->image.IsAlive());
  }
}

void Dropdown::Show() {
  if (!IsActive() || !IsInteractable() || expanded_) return;
  expanded_ = true;
}

void Dropdown::ChooseOption(int index) {
  if (!expanded_) return;
  SetValue(index);
  Hide();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  if (expanded_) {
    Hide();
  } else {
    Show();
  }
}

void Dropdown::OnSubmit() { Show(); }

void Dropdown::OnDisable() {
  Hide();
  Selectable::OnDisable();
}

}  // namespace engine
