#include "pawns/expansion/ExpansionClasses.h"

#include "engine/GameObject.h"
#include "engine/content/ComponentRegistry.h"
#include "pawns/expansion/MonsterPawnExpansion_Template.h"

namespace VORN {

namespace {

ExpansionClass TemplateClass(const expansion::TemplateSpec* spec) {
  return {spec->className,
          [spec](engine::GameObject& go) -> BasePawnExpansion* {
            auto* script = go.AddComponent<MonsterPawnExpansion_Template>();
            script->SetSpec(spec);
            return script;
          },
          spec};
}

std::vector<engine::ComponentField> MonsterFields() {
  std::vector<engine::ComponentField> fields(2);
  fields[0].name = "_preloadFxNames";
  fields[0].type = engine::FieldType::String;
  fields[0].set = [](engine::Component& c, const engine::FieldValue& v) {
    if (auto* m = dynamic_cast<MonsterPawnExpansion*>(&c)) m->SetPreloadFxNames(std::get<std::string>(v));
  };
  fields[1].name = "_CanAttackOffNavArea";
  fields[1].type = engine::FieldType::Bool;
  fields[1].set = [](engine::Component& c, const engine::FieldValue& v) {
    if (auto* m = dynamic_cast<MonsterPawnExpansion*>(&c)) m->SetCanAttackOffNavArea(std::get<bool>(v));
  };
  return fields;
}

}  // namespace

const std::vector<ExpansionClass>& ExpansionClasses() {
  static const std::vector<ExpansionClass> classes = [] {
    std::vector<ExpansionClass> all;
    all.push_back(TemplateClass(&MonsterPawnExpansion_Template::DefaultSpec()));
    for (const expansion::TemplateSpec* spec : expansion::ConfiguredMonsterSpecs()) all.push_back(TemplateClass(spec));
    return all;
  }();
  return classes;
}

const ExpansionClass* FindExpansionClass(std::string_view name) {
  for (const ExpansionClass& c : ExpansionClasses())
    if (c.name == name) return &c;
  return nullptr;
}

void RegisterExpansionClasses() {
  for (const ExpansionClass& c : ExpansionClasses()) {
    if (engine::ComponentRegistry::Find(c.name)) continue;
    engine::ComponentType type;
    type.name = c.name;
    type.add = [add = c.add](engine::GameObject& go) -> engine::Component* { return add(go); };
    type.fields = MonsterFields();
    engine::ComponentRegistry::Register(std::move(type));
  }
}

}  // namespace VORN
