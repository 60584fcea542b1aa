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
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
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
  // check mark for toggles, and the parts a composite widget declares
  // (W::DeclareFields), built under the child wherever W is placed. A child
  // that already carries a W gives that one: building a part twice would
  // leave two of it on one object.
  template <class W>
  W* Widget(std::string_view path);

 private:
  const Any* FindOverride(std::string_view field) const;
  std::string key_;
  GameObject* root_;
};

template <class T>
class WidgetFields;

// A widget type with parts of its own, declared once by the type:
//   static void DeclareFields(engine::WidgetFields<UISlot_Example>& f);
// (a template over the owner when subclasses share the parts).
template <class W>
concept DeclaresParts = requires(WidgetFields<W>& f) { W::DeclareFields(f); };

namespace detail {

// One declared field or part, erased to plain data and function pointers: a
// screen declares hundreds, and a std::function per field was most of what a
// screens unit spent its compile time on.
struct FieldSlot {
  // A pointer to a data member of the owner, kept as its bytes.
  using Member = std::array<unsigned char, sizeof(std::ptrdiff_t) * 2>;
  std::string name;
  Member member{};
  size_t count = 0;  // elements of an array field; 0 for a single widget
  bool (*present)(const void* owner, const FieldSlot& slot, size_t index) = nullptr;
  void (*bind)(TemplateContext& t, void* owner, const FieldSlot& slot) = nullptr;
  std::shared_ptr<void> build;  // the field's own builder, when it has one
};

std::string FieldElementName(const std::string& name, size_t index);
std::vector<std::string> MissingFields(const std::vector<FieldSlot>& slots, const void* owner);
void BindFields(const std::vector<FieldSlot>& slots, TemplateContext& t, void* owner);

template <class M>
FieldSlot::Member StoreMember(M member) {
  static_assert(std::is_trivially_copyable_v<M> && sizeof(M) <= sizeof(FieldSlot::Member));
  FieldSlot::Member out{};
  std::memcpy(out.data(), &member, sizeof(M));
  return out;
}
template <class M>
M LoadMember(const FieldSlot& slot) {
  M member;
  std::memcpy(&member, slot.member.data(), sizeof(M));
  return member;
}

template <class T, class W>
struct RefFieldOps {
  using Member = Ref<W> T::*;
  using Build = std::function<W*(TemplateContext&, const std::string&)>;
  static bool Present(const void* owner, const FieldSlot& slot, size_t) {
    return static_cast<bool>(static_cast<const T*>(owner)->*LoadMember<Member>(slot));
  }
  static void Bind(TemplateContext& t, void* owner, const FieldSlot& slot) {
    static_cast<T*>(owner)->*LoadMember<Member>(slot) = t.Widget<W>(slot.name);
  }
  static void BindHidden(TemplateContext& t, void* owner, const FieldSlot& slot) {
    W* w = t.Widget<W>(slot.name);
    if constexpr (std::is_same_v<GameObject, W>) {
      w->SetActive(false);
    } else {
      w->gameObject()->SetActive(false);
    }
    static_cast<T*>(owner)->*LoadMember<Member>(slot) = w;
  }
  static void BindBuilt(TemplateContext& t, void* owner, const FieldSlot& slot) {
    static_cast<T*>(owner)->*LoadMember<Member>(slot) = (*static_cast<const Build*>(slot.build.get()))(t, slot.name);
  }
  static void DeleteBuild(void* build) { delete static_cast<Build*>(build); }
};

template <class T, class W, size_t N>
struct ArrayFieldOps {
  using Member = std::array<Ref<W>, N> T::*;
  static bool Present(const void* owner, const FieldSlot& slot, size_t index) {
    return static_cast<bool>((static_cast<const T*>(owner)->*LoadMember<Member>(slot))[index]);
  }
  static void Bind(TemplateContext& t, void* owner, const FieldSlot& slot) {
    auto& widgets = static_cast<T*>(owner)->*LoadMember<Member>(slot);
    for (size_t i = 0; i < N; ++i) widgets[i] = t.Widget<W>(FieldElementName(slot.name, i));
  }
};

}  // namespace detail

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
  // A member of T or of one of its bases.
  // A widget that is nothing without parts of its owner's template (a
  // recycling list without its cell) declares `kNeedsTemplateParts`; as a
  // plain field it is recorded in unbuilt(), and registration refuses it.
  template <class W, class B>
  void Field(std::string name, Ref<W> B::*member) {
    static_assert(std::is_base_of_v<B, T>);
    if constexpr (requires { W::kNeedsTemplateParts; }) unbuilt_.push_back(name);
    using Ops = detail::RefFieldOps<T, W>;
    names_.push_back(name);
    slots_.push_back({std::move(name), detail::StoreMember<typename Ops::Member>(member), 0, &Ops::Present, &Ops::Bind, {}});
  }
  // A field whose widget `build` makes at the child `name`, with its parts.
  template <class W, class B>
  void Field(std::string name, Ref<W> B::*member, std::function<W*(TemplateContext&, const std::string&)> build) {
    static_assert(std::is_base_of_v<B, T>);
    using Ops = detail::RefFieldOps<T, W>;
    names_.push_back(name);
    // A void* with a plain deleter: one shared_ptr instantiation for every field.
    std::shared_ptr<void> held(static_cast<void*>(new typename Ops::Build(std::move(build))), &Ops::DeleteBuild);
    slots_.push_back({std::move(name), detail::StoreMember<typename Ops::Member>(member), 0, &Ops::Present,
                      &Ops::BindBuilt, std::move(held)});
  }
  // A part built hidden: a mark or an effect its widget shows when it applies.
  template <class W, class B>
  void Hidden(std::string name, Ref<W> B::*member) {
    static_assert(std::is_base_of_v<B, T>);
    using Ops = detail::RefFieldOps<T, W>;
    names_.push_back(name);
    slots_.push_back({std::move(name), detail::StoreMember<typename Ops::Member>(member), 0, &Ops::Present,
                      &Ops::BindHidden, {}});
  }
  // A part only some placements carry: not built, and the census asks
  // nothing of it (the widget checks it before use).
  template <class W, class B>
  void Optional(std::string name, Ref<W> B::*) {
    static_assert(std::is_base_of_v<B, T>);
    optional_.push_back(std::move(name));
  }
  template <class W, size_t N, class B>
  void Field(std::string name, std::array<Ref<W>, N> B::*member) {
    static_assert(std::is_base_of_v<B, T>);
    using Ops = detail::ArrayFieldOps<T, W, N>;
    for (size_t i = 0; i < N; ++i) names_.push_back(detail::FieldElementName(name, i));
    slots_.push_back({std::move(name), detail::StoreMember<typename Ops::Member>(member), N, &Ops::Present, &Ops::Bind, {}});
  }
  // The child paths, in declaration order.
  const std::vector<std::string>& names() const { return names_; }
  // The fields declared without the parts their widget needs.
  const std::vector<std::string>& unbuilt() const { return unbuilt_; }
  // The parts declared optional.
  const std::vector<std::string>& optional() const { return optional_; }
  // The declared fields the owner does not hold.
  std::vector<std::string> Missing(const T& owner) const { return detail::MissingFields(slots_, &owner); }
  void Bind(TemplateContext& t, T& owner) const { detail::BindFields(slots_, t, &owner); }

 private:
  std::vector<std::string> names_;
  std::vector<std::string> unbuilt_;
  std::vector<std::string> optional_;
  std::vector<detail::FieldSlot> slots_;
};

// The parts a class's template must build beside its declared fields, for a
// class whose template builds them by hand:
//
//   static void DeclareParts(engine::TemplateParts<UIPanel_Example>& p) {
//     p.Part("_list", &UIPanel_Example::_list);
//     p.Optional("_debugInfo", &UIPanel_Example::_debugInfo);  // may stay null
//   }
template <class T>
class TemplateParts {
 public:
  template <class W, class B>
  void Part(std::string name, Ref<W> B::*member) {
    static_assert(std::is_base_of_v<B, T>);
    using Ops = detail::RefFieldOps<T, W>;
    parts_.push_back({std::move(name), detail::StoreMember<typename Ops::Member>(member), 0, &Ops::Present, nullptr, {}});
  }
  template <class W, class B>
  void Optional(std::string, Ref<W> B::*) {}
  std::vector<std::string> Missing(const T& owner) const { return detail::MissingFields(parts_, &owner); }

 private:
  std::vector<detail::FieldSlot> parts_;
};

// Every template with the parts its copies must carry: the census of the
// boot's templates instantiates each and asks what is missing. A template
// registered by hand is checked for the parts of the widgets inside it; a
// default template also for the parts its class declares by hand.
class TemplateCensus {
 public:
  // The parts missing on `copy`, the template's fresh copy (none when whole).
  using Check = std::function<std::vector<std::string>(GameObject& copy)>;
  static void Register(std::string key, Check check);
  // Key and check, in key order.
  static std::vector<std::pair<std::string, Check>> All();

  // The declared parts a widget of one type lacks, and the parts the type
  // declares optional: a subclass may leave out a part its base requires.
  using PartsCheck = std::vector<std::string> (*)(const Component& widget);
  using OptionalParts = std::vector<std::string> (*)();
  static void RegisterParts(const TypeInfo& type, PartsCheck check, OptionalParts optional);
  // Every widget in the tree of `copy`, at any depth and active or not, whose
  // type or a base of it declares parts, checked for each: "path.part", the
  // path from `copy` ("" for `copy` itself).
  static std::vector<std::string> MissingParts(const GameObject& copy);
};

namespace detail {

// Registers W's declared parts with the census before main, for every W the
// program builds through the template helpers: a widget made bare elsewhere
// is then still known by its type.
template <class W>
struct DeclaredPartsCensus {
  static std::vector<std::string> Check(const Component& widget) {
    const W* w = dynamic_cast<const W*>(&widget);
    if (!w) return {};
    WidgetFields<W> fields;
    W::DeclareFields(fields);
    return fields.Missing(*w);
  }
  static std::vector<std::string> Optional() {
    WidgetFields<W> fields;
    W::DeclareFields(fields);
    return fields.optional();
  }
  static inline const bool registered =
      (TemplateCensus::RegisterParts(W::StaticType(), &Check, &Optional), true);
};

}  // namespace detail

// Builds the parts W declares under the widget's object; for a maker of a
// widget of its own kind (a list), the same step TemplateContext::Widget
// takes. Bound after the component is added, as the default template binds
// its class's fields: inside a build, Awake runs when the build ends.
template <DeclaresParts W>
void BuildDeclaredParts(W& w) {
  (void)detail::DeclaredPartsCensus<W>::registered;
  TemplateContext parts(std::string(W::StaticType().name), *w.gameObject());
  WidgetFields<W> fields;
  W::DeclareFields(fields);
  fields.Bind(parts, w);
}

template <class W>
W* TemplateContext::Widget(std::string_view path) {
  GameObject* go = Child(path);
  if constexpr (std::is_same_v<GameObject, W>) {
    return go;
  } else if constexpr (std::is_same_v<RectTransform, W>) {
    return go->GetComponent<RectTransform>();
  } else {
    if (W* existing = go->GetComponent<W>()) return existing;
    W* w = nullptr;
    if constexpr (std::is_base_of_v<Selectable, W>) {
      Image* image = go->AddComponent<Image>();
      w = go->AddComponent<W>();
      w->SetTargetGraphic(image);
      if constexpr (std::is_base_of_v<InputField, W>) {
        w->SetTextComponent(Child(std::string(path) + "/Text")->AddComponent<Text>());
      } else if constexpr (std::is_base_of_v<Dropdown, W>) {
        w->SetCaptionText(Child(std::string(path) + "/Label")->AddComponent<Text>());
      } else if constexpr (std::is_base_of_v<Toggle, W>) {
        w->SetGraphic(Child(std::string(path) + "/Checkmark")->AddComponent<Image>());
      }
    } else {
      w = go->AddComponent<W>();
    }
    if constexpr (DeclaresParts<W>) BuildDeclaredParts(*w);
    return w;
  }
}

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
    using Ops = DefaultTemplateOps<T>;
    if constexpr (Ops::kHasFields) {
      WidgetFields<T> fields;
      T::DeclareFields(fields);
      if (!fields.unbuilt().empty())
        throw std::logic_error(std::string(T::StaticType().name) + ": " + fields.unbuilt().front() +
                               " is declared without the parts its template must build");
    }
    TemplateCensus::Register(std::string(T::StaticType().name), &Ops::Census);
    DefaultTemplate builder{std::move(prepare), &Ops::Add, &Ops::BindFields, nullptr, {}};
    if (finish) {
      builder.finish = std::shared_ptr<void>(static_cast<void*>(new typename Ops::Finish(std::move(finish))),
                                             &Ops::DeleteFinish);
      builder.runFinish = &Ops::RunFinish;
    }
    Register<T>(std::move(builder));
  }
  // Values for later instantiations of the template (Engine::Reset clears them).
  static void Override(std::string_view key, std::string field, Any value);
  static void ClearOverrides();

 private:
  // The default template's builder: one type for every class, its per-class
  // steps plain function pointers (a lambda per class cost a std::function
  // instantiation in every unit that registers windows).
  struct DefaultTemplate {
    Builder prepare;
    void* (*add)(TemplateContext& t);
    void (*bindFields)(TemplateContext& t, void* owner);
    void (*runFinish)(const void* finish, TemplateContext& t, void* owner);
    std::shared_ptr<void> finish;
    void operator()(TemplateContext& t) const;
  };
  template <class T>
  struct DefaultTemplateOps {
    using Finish = std::function<void(TemplateContext&, T&)>;
    static constexpr bool kHasFields = requires(WidgetFields<T>& f) { T::DeclareFields(f); };
    static void* Add(TemplateContext& t) { return t.root().AddComponent<T>(); }
    static void BindFields(TemplateContext& t, void* owner) {
      if constexpr (kHasFields) {
        WidgetFields<T> fields;
        T::DeclareFields(fields);
        fields.Bind(t, *static_cast<T*>(owner));
      }
    }
    static void RunFinish(const void* finish, TemplateContext& t, void* owner) {
      (*static_cast<const Finish*>(finish))(t, *static_cast<T*>(owner));
    }
    static void DeleteFinish(void* finish) { delete static_cast<Finish*>(finish); }
    static std::vector<std::string> Census(GameObject& copy) {
      const T* owner = copy.GetComponent<T>();
      if (!owner) return std::vector<std::string>{"(no " + std::string(T::StaticType().name) + ")"};
      // The class's own fields are those of its component at the root.
      if constexpr (kHasFields) (void)detail::DeclaredPartsCensus<T>::registered;
      std::vector<std::string> missing = TemplateCensus::MissingParts(copy);
      if constexpr (requires(TemplateParts<T>& p) { T::DeclareParts(p); }) {
        TemplateParts<T> parts;
        T::DeclareParts(parts);
        for (std::string& name : parts.Missing(*owner)) missing.push_back(std::move(name));
      }
      return missing;
    }
  };
};

}  // namespace engine
