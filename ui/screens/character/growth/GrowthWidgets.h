#pragma once
// Template helpers the growth windows share.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace VORN::growth_ui {

// Sizes and places a widget apart from the others, so that it takes its own
// taps.
inline void Place(engine::Component* c, engine::Vector2 at, engine::Vector2 size) {
  if (auto* rt = c ? engine::EnsureRectTransform(c->gameObject()) : nullptr) {
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
  }
}

}  // namespace VORN::growth_ui
