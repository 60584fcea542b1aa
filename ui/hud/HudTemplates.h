#pragma once
// The templates of the HUD's windows and entries, under their class names
// (the editor's values, which tests override one by one).

namespace VORN {

void RegisterHudTemplates();

}  // namespace VORN
