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
#include <array>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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
    if constexpr (std::is_same_v<RectTransform, W>) {
      return go->GetComponent<RectTransform>();
    } else if constexpr (std::is_base_of_v<Selectable, W>) {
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

// A class's widget fields, declared once by the class:
//
//   static void DeclareFields(engine::WidgetFields<UIPopup_Example>& f) {
//     f.Field("_btnClose", &UIPopup_Example::_btnClose);
//     f.Field("_btnAnswers", &UIPopup_Example::_btnAnswers);  // children _btnAnswers/0, /1, ...
//   }
//
// The default builder (Templates::RegisterDefault) makes one child per field
// carrying the field's widget and binds it, so tests drive the copy by field name.
template <class T>
class WidgetFields {
 public:
  using Binder = std::function<void(TemplateContext&, T&)>;

  // A member of T or of one of its bases.
  // A widget that is nothing without parts of its owner's template (a
  // recycling list without its cell) declares `kNeedsTemplateParts`; as a
  // plain field it is recorded in unbuilt(), and registration refuses it.
  template <class W, class B>
  void Field(std::string name, Ref<W> B::*member) {
    static_assert(std::is_base_of_v<B, T>);
    if constexpr (requires { W::kNeedsTemplateParts; }) unbuilt_.push_back(name);
    names_.push_back(name);
    binders_.push_back([name, member](TemplateContext& t, T& owner) { owner.*member = t.Widget<W>(name); });
  }
  // A field whose widget `build` makes at the child `name`, with its parts.
  template <class W, class B>
  void Field(std::string name, Ref<W> B::*member, std::function<W*(TemplateContext&, const std::string&)> build) {
    static_assert(std::is_base_of_v<B, T>);
    names_.push_back(name);
    binders_.push_back([name, member, build = std::move(build)](TemplateContext& t, T& owner) {
      owner.*member = build(t, name);
    });
  }
  template <class W, size_t N, class B>
  void Field(std::string name, std::array<Ref<W>, N> B::*member) {
    static_assert(std::is_base_of_v<B, T>);
    for (size_t i = 0; i < N; ++i) names_.push_back(name + "/" + std::to_string(i));
    binders_.push_back([name, member](TemplateContext& t, T& owner) {
      for (size_t i = 0; i < N; ++i) (owner.*member)[i] = t.Widget<W>(name + "/" + std::to_string(i));
    });
  }
  // The child paths, in declaration order.
  const std::vector<std::string>& names() const { return names_; }
  // The fields declared without the parts their widget needs.
  const std::vector<std::string>& unbuilt() const { return unbuilt_; }
  void Bind(TemplateContext& t, T& owner) const {
    for (const Binder& b : binders_) b(t, owner);
  }

 private:
  std::vector<std::string> names_;
  std::vector<std::string> unbuilt_;
  std::vector<Binder> binders_;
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
  // The default template of T under its class name: `prepare` first (the
  // parts the class's base expects on the root), then T with one child per
  // declared field (T::DeclareFields, when it has one), then `finish`.
  // A field declared without its widget's parts throws std::logic_error here,
  // at the boot's registration, not at the first opening.
  template <class T>
  static void RegisterDefault(Builder prepare = {}, std::function<void(TemplateContext&, T&)> finish = {}) {
    if constexpr (requires(WidgetFields<T>& f) { T::DeclareFields(f); }) {
      WidgetFields<T> fields;
      T::DeclareFields(fields);
      if (!fields.unbuilt().empty())
        throw std::logic_error(std::string(T::StaticType().name) + ": " + fields.unbuilt().front() +
                               " is declared without the parts its template must build");
    }
    Register<T>([prepare = std::move(prepare), finish = std::move(finish)](TemplateContext& t) {
      if (prepare) prepare(t);
      T* owner = t.root().AddComponent<T>();
      if constexpr (requires(WidgetFields<T>& f) { T::DeclareFields(f); }) {
        WidgetFields<T> fields;
        T::DeclareFields(fields);
        fields.Bind(t, *owner);
      }
      if (finish) finish(t, *owner);
    });
  }
  // Values for later instantiations of the template (Engine::Reset clears them).
  static void Override(std::string_view key, std::string field, Any value);
  static void ClearOverrides();
};

}  // namespace engine
