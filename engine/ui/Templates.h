#pragma once
// Window and object templates. The game's windows and objects come from
// templates whose values were set in an editor; ours are builder functions
// registered in the asset catalogue under the template's key (for a window,
// its class name). A builder creates the child objects and components that
// the class's fields name, and reads each editor value through the context,
// so that a test can override one value for the next instantiations:
//
//   Templates::Register<UIPopup_Example>([](TemplateContext& t) {
//     auto* popup = t.root().AddComponent<UIPopup_Example>();
//     popup->_btnClose = t.Widget<Button>("Frame/_btnClose");
//     popup->_clickIntervalTime = t.Value("_clickIntervalTime", 0.13f);
//   });
//   Templates::Override("UIPopup_Example", "_clickIntervalTime", 0.5f);
//
// Builders run again for every instantiation (hooks run after the builder
// returns), so fields set by the builder are those of the copy.
#include <functional>
#include <string>
#include <string_view>

#include "engine/Any.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

class TemplateContext {
 public:
  TemplateContext(std::string key, GameObject& root);

  GameObject& root() const { return *root_; }
  const std::string& key() const { return key_; }

  // An editor value: the override set for this template and field, when one
  // of type T is set, else `fallback`.
  template <class T>
  T Value(std::string_view field, T fallback) const {
    const Any* v = FindOverride(field);
    T out;
    if (v && v->TryGet(out)) return out;
    return fallback;
  }
  std::string Value(std::string_view field, const char* fallback) const {
    return Value<std::string>(field, std::string(fallback));
  }

  // The object at a slash path under the root, made (with a RectTransform)
  // level by level where missing.
  GameObject* Child(std::string_view path);
  // A child at `path` carrying a widget W, with the parts the widget needs: a
  // target image for selectables, a label for input fields and drop-downs, a
  // check mark for toggles.
  template <class W>
  W* Widget(std::string_view path) {
    GameObject* go = Child(path);
    if constexpr (std::is_base_of_v<Selectable, W>) {
      Image* image = go->AddComponent<Image>();
      W* w = go->AddComponent<W>();
      w->SetTargetGraphic(image);
      if constexpr (std::is_base_of_v<InputField, W>) {
        w->SetTextComponent(Child(std::string(path) + "/Text")->AddComponent<Text>());
      } else if constexpr (std::is_base_of_v<Dropdown, W>) {
        w->SetCaptionText(Child(std::string(path) + "/Label")->AddComponent<Text>());
      } else if constexpr (std::is_base_of_v<Toggle, W>) {
        w->SetGraphic(Child(std::string(path) + "/Checkmark")->AddComponent<Image>());
      }
      return w;
    } else {
      return go->AddComponent<W>();
    }
  }

 private:
  const Any* FindOverride(std::string_view field) const;
  std::string key_;
  GameObject* root_;
};

class Templates {
 public:
  using Builder = std::function<void(TemplateContext&)>;

  // Registers the builder in the asset catalogue under `key`.
  static void Register(std::string key, Builder builder);
  // Under the class name of T (a window's key).
  template <class T>
  static void Register(Builder builder) {
    Register(T::StaticType().name, std::move(builder));
  }
  // Values for later instantiations of the template (Engine::Reset clears them).
  static void Override(std::string_view key, std::string field, Any value);
  static void ClearOverrides();
};

}  // namespace engine
