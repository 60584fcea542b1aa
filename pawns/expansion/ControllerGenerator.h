#pragma once
// Turns a spec's chains into an animator controller document the engine
// reads: the basic attacks and every chained state, hold stages looping,
// final stages leaving by exit time, one state-machine trigger behaviour on
// the layer (so each entry and exit reaches a script once), and the attack
// and skill transitions tested before the stand trigger.
#include <map>
#include <string>

namespace VORN::expansion {

struct TemplateSpec;

// `lengths`: clip seconds per state name; 1 s for any other.
std::string GenerateControllerJson(const TemplateSpec& spec, const std::string& name,
                                   const std::map<std::string, float>& lengths = {});

}  // namespace VORN::expansion
