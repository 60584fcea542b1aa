#pragma once
// A loop scroll list in a window's template: the list on its object, the
// viewport stretched over it, the content sized by a layout group along the
// scroll axis, and the cell the list's pool copies for its rows. A list
// without its cell fills rows that never show, so the cell is required:
//
//   static void DeclareFields(engine::WidgetFields<UIPopup_Example>& f) {
//     LoopListField(f, "_scroll", &UIPopup_Example::_scroll, {"UISlot_Example"});
//   }
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Templates.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UILoopVerticalScrollRect.h"

namespace VORN {

struct LoopListTemplate {
  std::string cell;  // the key of the cell's template
  engine::Vector2 size{300.0f, 200.0f};
  LoopScrollRectDirection direction = LoopScrollRectDirection::Vertical;
  float spacing = 0.0f;
  // Above 0: the content is a grid of that many cells across the scroll
  // axis, each `cellSize`.
  int gridConstraint = 0;
  engine::Vector2 cellSize{100.0f, 100.0f};
};

// The list at `path` under the template's root, with its parts. An empty cell
// key throws std::logic_error; a cell template missing from the catalogue
// when the list is built is logged. `add` puts the list's component on its
// object (by default the list of the direction).
using LoopListMaker = UILoopScrollRect* (*)(engine::GameObject&);
UILoopScrollRect* BuildLoopListAt(engine::TemplateContext& t, const std::string& path, const LoopListTemplate& list,
                                  LoopListMaker add = nullptr);

namespace detail {
template <class L>
L* MakeLoopList(engine::TemplateContext& t, const std::string& path, LoopListTemplate list) {
  if constexpr (std::is_base_of_v<UILoopVerticalScrollRect, L>) list.direction = LoopScrollRectDirection::Vertical;
  if constexpr (std::is_base_of_v<UILoopHorizontalScrollRect, L>) list.direction = LoopScrollRectDirection::Horizontal;
  if constexpr (std::is_abstract_v<L> || std::is_same_v<L, UILoopVerticalScrollRect> ||
                std::is_same_v<L, UILoopHorizontalScrollRect>) {
    return static_cast<L*>(BuildLoopListAt(t, path, list));
  } else {
    // A list class of its own (a screen's list) is the component itself.
    return static_cast<L*>(BuildLoopListAt(
        t, path, list, [](engine::GameObject& go) -> UILoopScrollRect* { return go.AddComponent<L>(); }));
  }
}
}  // namespace detail

template <class L = UILoopScrollRect>
L* BuildLoopList(engine::TemplateContext& t, const std::string& path, LoopListTemplate list) {
  static_assert(std::is_base_of_v<UILoopScrollRect, L>);
  L* built = detail::MakeLoopList<L>(t, path, std::move(list));
  // A list class of its own may declare parts beside its rows.
  if constexpr (engine::DeclaresParts<L>)
    if (built) engine::BuildDeclaredParts(*built);
  return built;
}

// Declares a loop list field with its cell; checked when the window's
// template is registered.
template <class T, class L, class B>
void LoopListField(engine::WidgetFields<T>& f, std::string name, engine::Ref<L> B::*member, LoopListTemplate list) {
  if (list.cell.empty()) throw std::logic_error(name + ": a loop list needs the template of its cell");
  f.Field(std::move(name), member,
          std::function<L*(engine::TemplateContext&, const std::string&)>(
              [list](engine::TemplateContext& t, const std::string& path) { return BuildLoopList<L>(t, path, list); }));
}

}  // namespace VORN
