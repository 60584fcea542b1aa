#pragma once
// The closed set of presentation script classes a model template may name:
// class name -> factory, registered as scene components with their editor
// fields ("_preloadFxNames" as names separated by ',', "_CanAttackOffNavArea"
// and a class's own). A template naming any other class or field is refused
// by the scene reader, naming it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace VORN {

class BasePawnExpansion;
namespace expansion {
struct TemplateSpec;
}

struct ExpansionClass {
  std::string name;
  std::function<BasePawnExpansion*(engine::GameObject&)> add;
  const expansion::TemplateSpec* spec = nullptr;  // template-made classes
};

// Every class, each once, in registration order.
const std::vector<ExpansionClass>& ExpansionClasses();
const ExpansionClass* FindExpansionClass(std::string_view name);
// Into the component registry; a second call changes nothing.
void RegisterExpansionClasses();

namespace expansion {
// The configured monsters' specs (one file per group).
std::vector<const TemplateSpec*> ConfiguredMonsterSpecs();
// Monsters staging their follow-up skills themselves.
std::vector<const TemplateSpec*> FollowUpMonsterSpecs();
// Monsters with stages of their own beside the template's chains.
std::vector<const TemplateSpec*> CustomisedMonsterSpecs();
// Monsters replacing some of the template's chains.
std::vector<const TemplateSpec*> ReplacedChainMonsterSpecs();
}  // namespace expansion

}  // namespace VORN
