// Every component class of the client comes to be made: its own code adds
// it (AddComponent, a template that adds what it is given, or by class name
// through the type registry the boot fills), or content can carry it (a
// component type the scene documents may name). A class that neither can
// make is built and tested and never live; the few that are neither for a
// reason stand below with it, and the list only shrinks.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "apps/vorn-client/ClientBoot.h"
#include "apps/vorn-client/Player.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/TypeInfo.h"
#include "engine/content/ComponentRegistry.h"
#include "tests/e2e/ContentCensus.h"

namespace {

using vorn::e2e::SourceCensus;

// The templates that register what they are given as a component type of
// content (the registry, the world's classes, the layers' own helpers): the
// booted registry answers for what they register.
const std::set<std::string> kRegistrars = {"Register", "RegisterComponent", "RegisterOnce", "RegisterModelType",
                                           "Own", "OwnBoss", "FxKind"};

// Concrete component classes that neither the client's code nor its content
// makes, each with its reason.
const std::map<std::string, std::string>& Unmade() {
  static const std::map<std::string, std::string> list = {
      // Bases of kinds that content names: only their kinds are made.
      {"BaseCamera", "the base of the world's cameras; a scene names its camera's own class"},
      {"MonsterPawnExpansion", "the base of the monsters' presentation scripts, which content names by kind"},
      {"MonsterPawnExpansion_Stationary", "the base of the standing monsters' scripts (the gargoyle, the tower)"},
      {"PlayerPawnExpansion", "the base of the heroes' presentation scripts"},
      {"SideMapBase", "the base of the side maps (dress room, barrack hall); each map names its own class"},
      {"SpriteBillboard", "the base of the pawns' marks and the gadget name plate"},
      {"WORLD_BaseVevirureChallenge", "the base world of the challenge floors, each floor's world is its own class"},
      {"UIPanel_TeamSettingBase", "the base of the team setting panels"},
      // The developer tool's own worlds, registered when the tool starts.
      {"WORLD_AISimulator_01", "the developer tool's AI simulator world"},
      {"WORLD_AssetTester_01", "the developer tool's asset tester world"},
      {"WORLD_BattleSimulator_01", "the developer tool's battle simulator world"},
      // Nothing in the client uses them.
      {"ActorControl", "a kind of control from which no class derives and that nothing makes"},
      {"PlayerPrefsTracker", "class-level operations only; nothing in the client calls them"},
      {"SampleUseUpdateManager", "the update manager's sample; no code refers to it"},
      {"GpuLODDataSave", "the editor's bake of level-of-detail data; the running client reads the baked data"},
      {"UIPanel_Test_SummonFx", "a developer panel of the summon effects that no window opens"},
      {"UISlot_LoopScrollDemoItem", "the loop list's demonstration slot"},
      // Widgets no window template of the client builds.
      {"UIBlank", "an invisible touch area; no window template places one"},
      {"UIMask", "no window template places a mask"},
      {"UIParticle", "no window template shows a particle effect"},
      {"UIScrollbar", "the scroll views of the templates have no bar"},
      {"UISafeArea", "the headless screen has no unsafe border; no template fits a panel to it"},
      {"UISortingRenderer", "no window template sorts a renderer among its widgets"},
      {"UILoadAnimCallBack", "no window template plays a load animation with a callback event"},
      {"UIEntry_Cheat", "the cheat entry of the developer HUD, which no template builds"},
      {"UIEntry_OpenWebviewButton", "no HUD template places the web-view button"},
      {"UITutorial_ContentButtonStep", "no tutorial names a content button step"},
      {"UITutorial_MenuButtonStep", "no tutorial names a menu button step"},
      {"ObservableEventTrigger", "the event trigger of the shell's streams, which no code subscribes to"},
  };
  return list;
}

struct Made {
  std::set<std::string> content;  // registered names and the classes they make
  std::map<std::string, std::string> contentClasses;  // the classes alone, with their parents
  std::set<std::string> byName;   // classes the type registry makes by name
  std::set<std::string> componentsByName;  // ... of them the components
};

// What the booted client can make: each registered component type added to an
// inactive object (no hook runs), and the type registry's classes with a factory.
Made BootedMakers(const std::set<std::string>& leaveOut = {}) {
  Made made;
  for (const std::string& name : engine::ComponentRegistry::Names()) {
    if (leaveOut.count(name)) continue;
    const engine::ComponentType* type = engine::ComponentRegistry::Find(name);
    made.content.insert(name);
    engine::GameObject* scratch = engine::GameObject::Create("census");
    scratch->SetActive(false);
    if (engine::Component* c = type->add(*scratch)) {
      made.content.insert(c->GetType().name);
      made.contentClasses[c->GetType().name] = c->GetType().parent ? c->GetType().parent->name : "";
    }
    engine::Object::DestroyImmediate(scratch);
  }
  for (const engine::TypeInfo* type : engine::TypeRegistry::All())
    if (engine::TypeRegistry::FindFactory(type->name)) {
      made.byName.insert(type->name);
      if (type->IsA(engine::Component::StaticType())) made.componentsByName.insert(type->name);
    }
  return made;
}

std::vector<std::string> Faults(const SourceCensus& census, const Made& made,
                                const std::map<std::string, std::string>& unmade) {
  std::vector<std::string> faults;
  for (const auto& [name, c] : census.classes) {
    // A class typed by its template's argument is made under each argument's
    // name; the check that the scan is not blind covers those.
    if (!census.IsComponent(name) || c.abstract || c.computedName) continue;
    // A base of other classes is made as them, unless one of them is a kind
    // content carries: then it is a kind too (the common hit of the hits).
    const std::vector<std::string> derived = census.Derived(name);
    const bool contentBase = std::any_of(derived.begin(), derived.end(),
                                         [&made](const std::string& d) { return made.content.count(d) > 0; });
    if (!derived.empty() && !contentBase) continue;
    const bool makes = census.added.count(name) || made.content.count(name) || made.byName.count(name);
#if !VORN_DEVELOPER_BUILD
    // A shipped tree leaves out what only developer builds make.
    if (census.developerOnly.count(name)) continue;
#endif
    if (!makes && !unmade.count(name))
      faults.push_back(name + " (" + c.file + "): neither added by the client's code nor registered for content");
    if (makes && unmade.count(name)) faults.push_back(name + ": listed as unmade, but it is made");
  }
  for (const auto& [name, why] : unmade)
    if (!census.classes.count(name)) faults.push_back(name + ": listed as unmade, but no such class");
  return faults;
}

class ContentCensus : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::Engine::Reset();
    player_ = new vorn::client::Player({});
    vorn::client::Boot(player_, [](const std::string&) {});
    census_ = new SourceCensus(vorn::e2e::ScanSources(VORN_SOURCE_DIR, kRegistrars));
  }
  static void TearDownTestSuite() {
    vorn::client::Shutdown();
    delete player_;
    delete census_;
  }
  static vorn::client::Player* player_;
  static SourceCensus* census_;
};

vorn::client::Player* ContentCensus::player_ = nullptr;
SourceCensus* ContentCensus::census_ = nullptr;

TEST_F(ContentCensus, EveryConcreteComponentClassIsAddedByTheClientOrRegisteredForContent) {
  // The scan reads the sources it should: the engine's and the client's classes, and the adders.
  ASSERT_GT(census_->classes.size(), 1000u);
  for (const char* known : {"Component", "Behaviour", "CoreMap", "CustomMapData", "UIPanel_RunMain"})
    EXPECT_TRUE(census_->classes.count(known)) << known;
  for (const char* adder : {"AddComponent", "Widget", "RegisterDefault"})
    EXPECT_TRUE(census_->adders.count(adder)) << adder;
  EXPECT_TRUE(census_->added.count("UIText")) << "a widget member its window's template builds";
  // Each registrar is still one, and none counts as adding: the registry answers.
  EXPECT_EQ(census_->registrarsSeen, kRegistrars);
  EXPECT_FALSE(census_->added.count("CustomMapData"));
  // What only developer builds register is known as such.
  EXPECT_TRUE(census_->developerOnly.count("MAP_TestAuction"));
  EXPECT_FALSE(census_->developerOnly.count("CustomMapData"));
  EXPECT_TRUE(census_->classes.at("MapFeatureBase").abstract);
  EXPECT_TRUE(census_->classes.at("Renderer").abstract);  // its constructor is protected
  EXPECT_FALSE(census_->classes.at("CustomMapData").abstract);

  const Made made = BootedMakers();
  // The scan is not blind: every class the booted registries make is one it
  // found, but for the classes written as rows (the plain map worlds, the
  // boss worlds of one template).
  auto ofComputedName = [](const std::string& parent) {
    for (const auto& [n, c] : census_->classes)
      if (c.computedName && c.parent == parent) return true;
    return false;
  };
  std::vector<std::string> unseen;
  for (const auto& [name, parent] : made.contentClasses)
    if (!census_->classes.count(name) && !census_->rowClasses.count(name) && !ofComputedName(parent))
      unseen.push_back(name);
  for (const std::string& name : made.componentsByName)
    if (!census_->classes.count(name) && !census_->rowClasses.count(name)) unseen.push_back(name);
  EXPECT_EQ(unseen, std::vector<std::string>{});
  const std::vector<std::string> faults = Faults(*census_, made, Unmade());
  std::string named;
  for (const std::string& f : faults) named += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " classes:" << named;
}

// A class content carries, its registration taken out, is named: an effect
// kind, a base kind of effects, a map feature, a model part.
TEST_F(ContentCensus, AClassWhoseRegistrationIsTakenOutIsNamed) {
  for (const std::string name : {"FxEntry_Attack_Chain", "FxEntry_Hit", "FxEntry_Projectile", "CustomMapData",
                                 "NEW_MapRuntimeFeature", "PawnSilhouette", "CustomLOD"}) {
    const std::vector<std::string> faults = Faults(*census_, BootedMakers({name}), Unmade());
    ASSERT_EQ(faults.size(), 1u) << name << ": " << ::testing::PrintToString(faults);
    EXPECT_TRUE(faults[0].starts_with(name + " (")) << faults[0];
  }
}

TEST(content_census_scan, CommentsAndLiteralsAreNoCode) {
  const std::string text = "a // AddComponent<X>\n\"AddComponent<Y>\" /* z */ R\"(w)\" 'q' b";
  const std::string stripped = vorn::e2e::StripCode(text);
  EXPECT_EQ(stripped.size(), text.size());
  EXPECT_EQ(stripped.find("AddComponent"), std::string::npos);
  EXPECT_NE(stripped.find('b'), std::string::npos);
  EXPECT_EQ(stripped.find('w'), std::string::npos);
}

}  // namespace
