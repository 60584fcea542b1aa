#pragma once
// A drop-down list: options with a text and an optional image, the chosen
// index (value) shown in the caption. A click opens or closes the list;
// choosing an option sets the value (and closes the list).
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  VORN_ENGINE_TYPE(Dropdown, Selectable)

 public:
  struct OptionData {
    std::string text;
    Ref<Sprite> image;
  };
  using DropdownEvent = UIEvent<int>;

  const std::vector<OptionData>& options() const { return options_; }
  void SetOptions(std::vector<OptionData> options);
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<OptionData>& options);
  void ClearOptions();
  // The chosen index, within the options (0 when there are none).
  int value() const { return value_; }
  void SetValue(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  DropdownEvent& onValueChanged() { return onValueChanged_; }

  Text* captionText() const { return caption_.Get(); }
  void SetCaptionText(Text* t) { caption_ = t; }
  Image* captionImage() const { return captionImage_.Get(); }
  void SetCaptionImage(Image* i) { captionImage_ = i; }
  void RefreshShownValue();

  bool IsExpanded() const { return expanded_; }
  void Show();
  void Hide() { expanded_ = false; }
  // Picks an option from the open list (the list closes).
  void ChooseOption(int index);

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit() override;

 protected:
  void OnDisable() override;

 private:
  void Set(int v, bool sendCallback);
  std::vector<OptionData> options_;
  int value_ = 0;
  bool expanded_ = false;
  Ref<Text> caption_;
  Ref<Image> captionImage_;
  DropdownEvent onValueChanged_;
};

}  // namespace engine
