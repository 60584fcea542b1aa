#pragma once
// The tutorial windows' templates: a full-screen touch filter, then one step
// object per step class, in order, each with its blocking background, its
// pointer, its own button where the step presses one, and its advance bound
// to the window's next step.
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/GameObject.h"
#include "engine/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIButton.h"
#include "ui/framework/UITemplates.h"
#include "ui/tutorial/UITutorial_Base.h"

namespace VORN::tutorial {

// A step class that presses a button of its own says so.
template <class S>
constexpr bool HasOwnButton() {
  if constexpr (requires { S::kOwnButton; }) return S::kOwnButton;
  return false;
}

void BuildTutorialFrame(engine::TemplateContext& t, UITutorial_Base& w);
// The step's parts (background, pointer, own button) under `go`, bound to `w`'s step `index`.
void BuildTutorialStep(engine::TemplateContext& t, const std::string& path, UITutorial_BaseItem& step,
                       UITutorial_Base& w, int32_t index, bool ownButton);

// Every tutorial window this build has.
void RegisterTutorialTemplates();

template <class T, class... Steps>
void RegisterTutorialTemplate() {
  engine::TypeRegistry::Register<T>();
  RegisterWindowTemplate<T>([](engine::TemplateContext& t, T& w) {
    BuildTutorialFrame(t, w);
    int32_t index = 0;
    auto add = [&]<class S>() {
      const std::string path = std::string("Steps/") + S::StaticType().name;
      S* step = t.Child(path)->AddComponent<S>();
      BuildTutorialStep(t, path, *step, w, index, HasOwnButton<S>());
      // A step with parts of its own beyond the common ones builds them here.
      if constexpr (requires { S::BuildParts(t, path, *step); }) S::BuildParts(t, path, *step);
      ++index;
    };
    (add.template operator()<Steps>(), ...);
    (void)add;  // a tutorial without steps
  });
}

}  // namespace VORN::tutorial
