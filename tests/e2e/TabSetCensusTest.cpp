// Tabs and filters are one choice. Over every UI template the booted client
// registers, toggles that stand side by side under one parent are a tab or
// filter set unless listed below as check boxes that are chosen apart: each
// such set must be one toggle group, or a tap on a second tab leaves the
// first one lit and the list follows neither.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "tests/e2e/RoadPlay.h"

namespace {

namespace fs = std::filesystem;

// Sibling toggles that are chosen each on its own (template key and the
// parent's path in it, "" for the root), and why. The list only shrinks.
const std::map<std::pair<std::string, std::string>, std::string> kChosenApart = {};

std::string PathOf(const engine::GameObject& go, const engine::GameObject& root) {
  std::string path;
  for (const engine::Transform* t = go.transform(); t && t->gameObject() != &root; t = t->parent())
    path = path.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + path;
  return path;
}

// The parents under `root` whose child toggles, two or more, are in no group.
void Ungrouped(const engine::GameObject& root, const engine::GameObject& at,
               std::vector<std::pair<std::string, std::vector<std::string>>>& out) {
  std::vector<std::string> loose;
  const engine::Transform* t = at.transform();
  for (int i = 0; i < t->childCount(); ++i) {
    const engine::GameObject* child = t->GetChild(i)->gameObject();
    if (const auto* toggle = child->GetComponent<engine::Toggle>(); toggle && !toggle->group())
      loose.push_back(child->name());
    Ungrouped(root, *child, out);
  }
  if (loose.size() >= 2) out.emplace_back(PathOf(at, root), std::move(loose));
}

bool IsUiTemplate(const std::string& key, const std::set<std::string>& declared) {
  return declared.count(key) != 0 || key.rfind("UI", 0) == 0;
}

// Off until its first run has listed the check boxes that stand side by side
// and are chosen apart (kChosenApart); it has not run yet.
TEST(TabSetCensus, DISABLED_SideBySideTogglesOfEveryTemplateTheBootRegistersAreOneGroup) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-tab-census-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  std::vector<std::string> faults, staleExceptions;
  size_t walked = 0;
  vorn::e2e::Script script;
  script.then = [&](double) {
    std::set<std::string> declared;
    for (const auto& [key, check] : engine::TemplateCensus::All()) declared.insert(key);
    std::set<std::pair<std::string, std::string>> seen;
    for (const std::string& key : engine::AssetCatalogue::Keys()) {
      if (!IsUiTemplate(key, declared)) continue;
      engine::Object* asset = engine::AssetCatalogue::LoadAsset(key);
      const auto* root = dynamic_cast<const engine::GameObject*>(asset);
      if (root) {
        ++walked;
        std::vector<std::pair<std::string, std::vector<std::string>>> loose;
        Ungrouped(*root, *root, loose);
        for (auto& [parent, toggles] : loose) {
          seen.emplace(key, parent);
          if (kChosenApart.count({key, parent})) continue;
          std::string line = key + ":" + (parent.empty() ? "(root)" : parent) + " [";
          for (size_t i = 0; i < toggles.size(); ++i) line += (i ? ", " : "") + toggles[i];
          faults.push_back(line + "]");
        }
      }
      if (asset) engine::AssetCatalogue::ReleaseAsset(key);
    }
    for (const auto& [where, why] : kChosenApart)
      if (!seen.count(where)) staleExceptions.push_back(where.first + ":" + where.second);
    return true;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("existing-family"), {true, nullptr},
                                                     dir, VORN_CLIENT_CONTENT, 100, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.finished) << run.failure;
  EXPECT_GT(walked, 200u);
  EXPECT_EQ(faults, std::vector<std::string>{}) << "side-by-side toggles in no group";
  EXPECT_EQ(staleExceptions, std::vector<std::string>{}) << "listed as chosen apart, and no longer found";
}

}  // namespace
