#pragma once
// The indicator templates ("SKILL_INDICATOR_*", "TARGET_INDICATOR") and their
// six materials on the indicator shader, listed in the asset catalogue at
// start-up.
namespace VORN {

void RegisterIndicatorAssets();

}  // namespace VORN
