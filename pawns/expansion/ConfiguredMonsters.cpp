// Monsters that are nothing but a configuration of the template.
#include "pawns/expansion/ExpansionClasses.h"
#include "pawns/expansion/TemplateSpec.h"

namespace VORN::expansion {

std::vector<const TemplateSpec*> ConfiguredMonsterSpecs() { return {}; }

}  // namespace VORN::expansion
