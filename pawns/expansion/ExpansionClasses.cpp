/*
 * Builds the closed list of script classes once and copies it into the component registry. Each
 * entry pairs a class name with a factory that adds the component to a game object; many names
 * share one C++ type and differ in the spec their factory hands over. Lookup by name and
 * registration both walk that one list, so an entry added to it reaches both. Registration also
 * attaches the editor fields, whose setters check the component's real type before they write.
 */
#include "pawns/expansion/ExpansionClasses.h"

#include "engine/GameObject.h"
#include "engine/content/ComponentRegistry.h"
#include "pawns/expansion/DirectBosses.h"
#include "pawns/expansion/MonsterPawnExpansion_Template.h"
#include "pawns/expansion/PlayerCharacterMonster.h"
#include "pawns/expansion/PlayerPawnExpansion_Hero.h"
#include "pawns/expansion/StandingMonsters.h"

namespace VORN {

namespace {

// For scripts with a C++ type of their own. The entry's spec pointer stays null, which marks the
// class as not made from a template spec.
template <class T>
ExpansionClass Own(std::string name) {
  return {std::move(name), [](engine::GameObject& go) -> BasePawnExpansion* { return go.AddComponent<T>(); }};
}

// The lambda keeps the bare spec pointer, so the spec has to live as long as the class list. A
// HeroSpec is not a TemplateSpec, so the entry's own spec field stays null.
ExpansionClass HeroClass(const expansion::HeroSpec* spec) {
  return {spec->className, [spec](engine::GameObject& go) -> BasePawnExpansion* {
            auto* script = go.AddComponent<PlayerPawnExpansion_Hero>();
            script->SetSpec(spec);
            return script;
          }};
}

// The setter is a plain function pointer, so a lambda passed here must not capture anything. A
// component of another type is left untouched.
engine::ComponentField TextField(std::string name, void (*set)(MonsterPawnExpansion_GuildBattleTower&, std::string)) {
  engine::ComponentField f;
  f.name = std::move(name);
  f.type = engine::FieldType::String;
  f.set = [set](engine::Component& c, const engine::FieldValue& v) {
    if (auto* t = dynamic_cast<MonsterPawnExpansion_GuildBattleTower*>(&c)) set(*t, std::get<std::string>(v));
  };
  return f;
}

// Every class made here is the same C++ type; the spec given right after AddComponent is what
// tells them apart.
ExpansionClass TemplateClass(const expansion::TemplateSpec* spec) {
  return {spec->className,
          [spec](engine::GameObject& go) -> BasePawnExpansion* {
            auto* script = go.AddComponent<MonsterPawnExpansion_Template>();
            script->SetSpec(spec);
            return script;
          },
          spec};
}

ExpansionClass BossClass(const expansion::DirectBossSpec* spec) {
  return {spec->base.className,
          [spec](engine::GameObject& go) -> BasePawnExpansion* {
            auto* script = go.AddComponent<MonsterPawnExpansion_DirectBoss>();
            script->SetBossSpec(spec);
            return script;
          },
          &spec->base};
}

// The factory does not hand the spec to T, so T has to fetch its own. The entry stores the address
// of spec.base, so the argument must be a lasting object and not a temporary.
template <class T>
ExpansionClass OwnBoss(const expansion::DirectBossSpec& spec) {
  return {spec.base.className, [](engine::GameObject& go) -> BasePawnExpansion* { return go.AddComponent<T>(); },
          &spec.base};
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

// A function-local static is built on the first call and not changed afterwards, so pointers to
// its elements stay valid until the program ends.
const std::vector<ExpansionClass>& ExpansionClasses() {
  static const std::vector<ExpansionClass> classes = [] {
    std::vector<ExpansionClass> all;
    all.push_back(TemplateClass(&MonsterPawnExpansion_Template::DefaultSpec()));
    for (const expansion::TemplateSpec* spec : expansion::ConfiguredMonsterSpecs()) all.push_back(TemplateClass(spec));
    all.push_back(Own<MonsterPawnExpansion_BossMonster>("MonsterPawnExpansion_BossMonster"));
    all.push_back(Own<MonsterPawnExpansion_GARGOYLE_L_01>("MonsterPawnExpansion_GARGOYLE_L_01"));
    all.push_back(Own<MonsterPawnExpansion_GuildBattleTower>("MonsterPawnExpansion_GuildBattleTower"));
    all.push_back(Own<MonsterPawnExpansion_GuildBattleNexus>("MonsterPawnExpansion_GuildBattleNexus"));
    for (const expansion::HeroSpec* spec : expansion::HeroSpecs()) all.push_back(HeroClass(spec));
    // The direct bosses: three as rows, two with acts of their own.
    for (const expansion::DirectBossSpec* spec : expansion::DirectBossSpecs()) all.push_back(BossClass(spec));
    all.push_back(OwnBoss<MonsterPawnExpansion_DilosLatemn>(expansion::DilosLatemnSpec()));
    all.push_back(OwnBoss<MonsterPawnExpansion_TreasureGolem>(expansion::TreasureGolemSpec()));
    // Its spec is built from its records at set-up.
    all.push_back(Own<MonsterPawnExpansion_PlayerCharacter>("MonsterPawnExpansion_PlayerCharacter"));
    return all;
  }();
  return classes;
}

// Compares the exact name, case included, and returns null for an unknown one.
const ExpansionClass* FindExpansionClass(std::string_view name) {
  for (const ExpansionClass& c : ExpansionClasses())
    if (c.name == name) return &c;
  return nullptr;
}

void RegisterExpansionClasses() {
  for (const ExpansionClass& c : ExpansionClasses()) {
    // Skipping a known name is what makes a second call harmless; it also means the first entry
    // wins should two share a name.
    if (engine::ComponentRegistry::Find(c.name)) continue;
    engine::ComponentType type;
    type.name = c.name;
    type.add = [add = c.add](engine::GameObject& go) -> engine::Component* { return add(go); };
    // The prefix decides who gets the two common monster fields; a class whose name starts
    // otherwise is registered without them.
    if (c.name.starts_with("MonsterPawnExpansion")) type.fields = MonsterFields();
    if (c.name == "MonsterPawnExpansion_GuildBattleTower") {
      // Appended after the common fields, so the tower ends up with four.
      type.fields.push_back(TextField("_FxName_Blue", [](auto& t, std::string v) { t._FxName_Blue = std::move(v); }));
      type.fields.push_back(TextField("_FxName_Red", [](auto& t, std::string v) { t._FxName_Red = std::move(v); }));
    }
    engine::ComponentRegistry::Register(std::move(type));
  }
}

}  // namespace VORN
