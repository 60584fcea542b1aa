// Tabs and filters are one choice. Over every UI template the booted client
// registers, toggles that stand side by side under one parent, and toggles
// built one into each entry of a row (the same place in entries 0, 1, ...
// of one parent), are a tab or filter set unless listed below as check
// boxes that are chosen apart: each such set must be one toggle group, or a
// tap on a second tab leaves the first one lit and the list follows neither.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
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
// parent's path in it, "" for the root), why, and which of them when the
// parent also holds a set that is one choice (none: all of them). The list
// only shrinks.
struct ChosenApart {
  const char* why;
  std::vector<std::string> toggles;
};
using Where = std::pair<std::string, std::string>;
const std::map<Where, ChosenApart> kChosenApart = {
    {{"UIPopup_TermsOfService", ""}, {"each agreement is given on its own", {}}},
#if VORN_DEVELOPER_BUILD
    // Only a developer build registers the developer panel.
    {{"UIPanel_DebugMode", ""}, {"each developer switch is set on its own", {}}},
#endif
    {{"UIPopup_Option_Radar", ""},
     {"each kind of player and of monster is listed on its own",
      {"_tglAttacking", "_tglRevenge", "_tglBaronWait", "_tglEnemyGuild", "_tglBaron", "_tglNormalPlayer", "_tglGuild",
       "_tglFriend", "_tglNormalMonster", "_tglEliteMonster", "_tglBossMonster", "_tglQuestMonster"}}},
    {{"UIPopup_JukeBox", ""}, {"shuffle and repeat are switched each on its own", {}}},
    {{"UIPopup_JukeBoxList", ""}, {"each list selects all its rows on its own", {}}},
    {{"UIPopup_CharacterListFilter", "_tfAreaOwnCharacter"},
     {"owned and not owned heroes are listed each on its own", {}}},
    {{"UIPopup_CharacterListFilter", ""},
     {"each kind and each job of hero is a filter of its own",
      {"_tglClassificationNormal", "_tglClassificationRecurit", "_tglClassificationCollect", "_tglClassificationNone",
       "_tglJobFighter", "_tglJobWizard", "_tglJobScout", "_tglJobMusketeer", "_tglJobWarlock"}}},
    {{"UIPanel_CharacterManage_New", "_charInfo/_charInven/_groupList/_decompositionGradeFilter/_tglGrades"},
     {"each grade is a filter of its own", {}}},
    {{"UIPopup_InventoryMain_New", "_groupList/_decompositionGradeFilter/_tglGrades"},
     {"each grade is a filter of its own", {}}},
    {{"UIPanel_NpcShop", "_entryInventory/_groupList/_decompositionGradeFilter/_tglGrades"},
     {"each grade is a filter of its own", {}}},
    {{"UIPanel_AuctionMain", "_sellList/_invenGroupList/_decompositionGradeFilter/_tglGrades"},
     {"each grade is a filter of its own", {}}},
    {{"UIPopup_AuctionFilterOption", "_tglGrades"},
     {"each grade is a filter of its own; the first stands for every grade", {}}},
    {{"UIPopup_CollectionBookItemFilter", "_tglGrades"},
     {"each grade is a filter of its own; the first stands for every grade", {}}},
    {{"UIPopup_CollectionBookItemFilter", ""},
     {"complete and uncomplete may be chosen together; all stands for both", {}}},
    {{"UIPopup_PetFilter", "_tfHaveArea/_tglHaveStates"}, {"owned and not owned pets are listed each on its own", {}}},
    {{"UIPopup_PetFilter", "_tfGradeArea/_tglPetGrades"}, {"each grade is a filter of its own", {}}},
    {{"UISlot_DemonicItem", "_group_days"}, {"a stage opens on several weekdays, each lit on its own", {}}},
    {{"UIPopup_ChatMain", "_uiChatSetting"}, {"each channel is shown in the log on its own", {}}},
    {{"UIPanel_OptionMain", "_entryOptionBackGround/_tfSound/_tglProperty"}, {"each sound is muted on its own", {}}},
    {{"UIPanel_OptionMain", "_entryOptionNotify/_optionParentControl/0/_tglNotifyGroup"},
     {"each warning's sound is muted on its own", {}}},
    {{"UIPopup_OptionExtract", "_options"}, {"each kind and grade of item is extracted on its own", {}}},
    {{"UIPanel_CraftMain", "_tapGroupParent"},
     {"each group's sub-tab is the form its sub-tabs are made from when the window builds its tabs; those of "
      "one group are one set of their own",
      {"0/Sub/_tglTapType", "1/Sub/_tglTapType", "2/Sub/_tglTapType", "3/Sub/_tglTapType", "4/Sub/_tglTapType",
       "5/Sub/_tglTapType", "6/Sub/_tglTapType"}}},
    {{"UIPopup_ServerMerge", "_serverCheck/_userInfos"},
     {"the confirmation shows the family already chosen; its rows choose nothing", {}}},
};

std::string PathOf(const engine::GameObject& go, const engine::GameObject& root) {
  std::string path;
  for (const engine::Transform* t = go.transform(); t && t->gameObject() != &root; t = t->parent())
    path = path.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + path;
  return path;
}

bool Loose(const engine::GameObject& go) {
  const auto* toggle = go.GetComponent<engine::Toggle>();
  return toggle && !toggle->group();
}

// The loose toggles inside `entry` (itself left out), by their path in it.
void LooseInside(const engine::GameObject& entry, const engine::GameObject& at, std::vector<std::string>& out) {
  const engine::Transform* t = at.transform();
  for (int i = 0; i < t->childCount(); ++i) {
    const engine::GameObject* child = t->GetChild(i)->gameObject();
    if (Loose(*child)) out.push_back(PathOf(*child, entry));
    LooseInside(entry, *child, out);
  }
}

// An entry of a row: a child named by its place, as array fields name theirs.
bool IsRowEntry(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The parents under `root` whose child toggles, two or more, are in no
// group; and the parents of a row of entries, two or more, that each hold a
// loose toggle at the same path: the toggles named entry/path.
void Ungrouped(const engine::GameObject& root, const engine::GameObject& at,
               std::vector<std::pair<std::string, std::vector<std::string>>>& out) {
  std::vector<std::string> loose;
  std::map<std::string, std::vector<std::string>> rows;
  std::vector<std::string> rowOrder;
  const engine::Transform* t = at.transform();
  for (int i = 0; i < t->childCount(); ++i) {
    const engine::GameObject* child = t->GetChild(i)->gameObject();
    if (Loose(*child)) loose.push_back(child->name());
    std::vector<std::string> inside;
    if (IsRowEntry(child->name())) LooseInside(*child, *child, inside);
    for (const std::string& path : inside) {
      auto& entries = rows[path];
      if (entries.empty()) rowOrder.push_back(path);
      entries.push_back(child->name() + "/" + path);
    }
    Ungrouped(root, *child, out);
  }
  if (loose.size() >= 2) out.emplace_back(PathOf(at, root), std::move(loose));
  std::vector<std::string> cousins;
  for (const std::string& path : rowOrder)
    if (rows[path].size() >= 2) cousins.insert(cousins.end(), rows[path].begin(), rows[path].end());
  if (!cousins.empty()) out.emplace_back(PathOf(at, root), std::move(cousins));
}

bool IsUiTemplate(const std::string& key, const std::set<std::string>& declared) {
  return declared.count(key) != 0 || key.rfind("UI", 0) == 0;
}

// What the census found of kChosenApart: the parents, and their toggles.
struct Seen {
  std::set<Where> parents;
  std::set<std::pair<Where, std::string>> toggles;
};

// One line per parent of template `key` whose side-by-side toggles in no
// group are not all listed as chosen apart: the ones that are not.
std::vector<std::string> LooseSets(const std::string& key, const engine::GameObject& root, Seen& seen) {
  std::vector<std::pair<std::string, std::vector<std::string>>> loose;
  Ungrouped(root, root, loose);
  std::vector<std::string> lines;
  for (auto& [parent, toggles] : loose) {
    const Where where{key, parent};
    const auto apart = kChosenApart.find(where);
    std::vector<std::string> left;
    if (apart != kChosenApart.end()) {
      seen.parents.insert(where);
      const std::vector<std::string>& listed = apart->second.toggles;
      for (const std::string& name : toggles) {
        seen.toggles.emplace(where, name);
        if (!listed.empty() && std::find(listed.begin(), listed.end(), name) == listed.end()) left.push_back(name);
      }
    } else {
      left = toggles;
    }
    if (left.size() < (apart == kChosenApart.end() ? 2u : 1u)) continue;
    std::string line = key + ":" + (parent.empty() ? "(root)" : parent) + " [";
    for (size_t i = 0; i < left.size(); ++i) line += (i ? ", " : "") + left[i];
    lines.push_back(line + "]");
  }
  return lines;
}

// A copy of template `key`, kept asleep, with the set that holds its toggle
// at `tabPath` put back loose; the census's lines for it.
std::vector<std::string> WithSetPutBackLoose(const std::string& key, const std::string& tabPath) {
  const auto* asset = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset(key));
  if (!asset) return {"(no template " + key + ")"};
  engine::GameObject* asleep = engine::GameObject::Create("asleep");
  asleep->SetActive(false);
  engine::GameObject* copy = engine::GameObject::Instantiate(asset, asleep->transform());
  std::vector<std::string> lines;
  const engine::Transform* at = copy->transform()->Find(tabPath);
  const engine::Toggle* tab = at ? at->gameObject()->GetComponent<engine::Toggle>() : nullptr;
  if (engine::ToggleGroup* set = tab ? tab->group() : nullptr) {
    for (engine::Toggle* t : copy->GetComponentsInChildren<engine::Toggle>(true))
      if (t->group() == set) t->SetGroup(nullptr);
    Seen ignored;
    lines = LooseSets(key, *copy, ignored);
  } else {
    lines = {"(no set at " + tabPath + ")"};
  }
  engine::Object::DestroyImmediate(asleep);
  engine::AssetCatalogue::ReleaseAsset(key);
  return lines;
}

TEST(TabSetCensus, SideBySideTogglesOfEveryTemplateTheBootRegistersAreOneGroup) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-tab-census-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  std::vector<std::string> faults, staleExceptions, zoneMapLoose, sortOrdersLoose;
  size_t walked = 0;
  bool developerPanel = false;
  vorn::e2e::Script script;
  script.then = [&](double) {
    std::set<std::string> declared;
    for (const auto& [key, check] : engine::TemplateCensus::All()) declared.insert(key);
    Seen seen;
    for (const std::string& key : engine::AssetCatalogue::Keys()) {
      if (key == "UIPanel_DebugMode") developerPanel = true;
      if (!IsUiTemplate(key, declared)) continue;
      engine::Object* asset = engine::AssetCatalogue::LoadAsset(key);
      if (const auto* root = dynamic_cast<const engine::GameObject*>(asset)) {
        ++walked;
        for (std::string& line : LooseSets(key, *root, seen)) faults.push_back(std::move(line));
      }
      if (asset) engine::AssetCatalogue::ReleaseAsset(key);
    }
    for (const auto& [where, apart] : kChosenApart) {
      const std::string at = where.first + ":" + where.second;
      if (!seen.parents.count(where)) staleExceptions.push_back(at);
      for (const std::string& name : apart.toggles)
        if (!seen.toggles.count({where, name})) staleExceptions.push_back(at + " " + name);
    }
    // The census sees a set put back loose, alone under its parent or beside
    // toggles chosen apart.
    zoneMapLoose = WithSetPutBackLoose("UIPanel_ZoneMap", "_tglPortal");
    sortOrdersLoose = WithSetPutBackLoose("UIPopup_CharacterListFilter", "_tglLevelAscending");
    return true;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("existing-family"), {true, nullptr},
                                                     dir, VORN_CLIENT_CONTENT, 100, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.finished) << run.failure;
  EXPECT_GT(walked, 200u);
  EXPECT_EQ(developerPanel, static_cast<bool>(VORN_DEVELOPER_BUILD)) << "the developer panel in a developer build only";
  std::string loose;
  for (const std::string& f : faults) loose += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << "side-by-side toggles in no group:" << loose;
  EXPECT_EQ(staleExceptions, std::vector<std::string>{}) << "listed as chosen apart, and no longer found";
  EXPECT_EQ(zoneMapLoose, std::vector<std::string>{"UIPanel_ZoneMap:(root) [_tglZone, _tglPortal]"});
  EXPECT_EQ(sortOrdersLoose,
            std::vector<std::string>{"UIPopup_CharacterListFilter:(root) [_tglLevelAscending, _tglLevelDescending, "
                                     "_tglBattlePowerAscending, _tglBattlePowerDescending]"});
}

}  // namespace
