#pragma once
// The templates of the UI layer's own objects: the UI root and the framework
// windows. A window template is the class's default template on a root that
// carries what every window finds in its creation hook (rectangle, canvas,
// scaler, raycaster).
#include <functional>
#include <string>

#include "engine/ui/Templates.h"

namespace VORN {

void PrepareWindowRoot(engine::TemplateContext& t);

template <class T>
void RegisterWindowTemplate(std::function<void(engine::TemplateContext&, T&)> finish = {}) {
  engine::Templates::RegisterDefault<T>(&PrepareWindowRoot, std::move(finish));
}

// The message strip's clip: shown in full at 0.3 s, gone at 2 s.
constexpr float kMessagePanelClipLength = 2.0f;
constexpr float kMessagePanelShownAt = 0.3f;

// "GAME_UI" and "TOOL_UI" (window root with its canvas group, UI camera),
// UIPanel_BaseMain, the dialogs and the message strip.
void RegisterUITemplates();

}  // namespace VORN
