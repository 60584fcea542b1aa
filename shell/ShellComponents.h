#pragma once
// The shell's components that templates and scenes carry: levels of detail
// and their mesh sets, cut-scene triggers, and the root-motion pin of
// standing models.
namespace VORN {

void RegisterShellComponents();

}  // namespace VORN
