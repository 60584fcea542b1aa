#pragma once
// The hero screens' window, entry and cell templates (the client's boot
// registers them through the feature screens' list).

namespace VORN {

void RegisterHeroScreenTemplates();

}  // namespace VORN
