/*
 * Sorts asset keys into one list of names for each kind and answers lookups on those lists. Load
 * waits for the asset manager and sends its keys through LoadKeys and Classify, while
 * AddResourcesPath takes one file name, judges it by the parts it contains and also records its
 * path. Both ways end in AddFileNameList, which filters, shortens and de-duplicates names, so each
 * list and its set of known names must change together. GetAllFilePaths and GetCommonBaseAsset are
 * static and touch none of this state.
 */
#include "tools/asset_tester/cAssetTesterData.h"

#include <algorithm>

#include "engine/AssetCatalogue.h"
#include "framework/BaseAssetManager.h"
#include "framework/MyDebug.h"

namespace VORN {

// The table is indexed by the enum's value, so its order must follow the enum: 3 gives "NPC" and
// 10 gives "MATE". A negative value turns into a huge size_t and gives "?", like one past the end.
std::string_view AssetTesterAssetTypeName(eAssetTesterAssetType type) {
  static constexpr std::string_view kNames[] = {"NONE", "WORLD", "PC",  "NPC", "MONSTER", "WEAPON",
                                                "PET",  "BACK",  "ANIMATOR_CONTROLLER", "FX", "MATE"};
  const auto i = static_cast<size_t>(type);
  return i < std::size(kNames) ? kNames[i] : std::string_view("?");
}

namespace Tool {

namespace {

using T = eAssetTesterAssetType;

// The search goes on from the cut itself, not from the start, so a match that a cut forms further
// left stays: taking "ab" out of "aabb" leaves "ab". The text to remove must not be empty, or the
// loop would not end.
void RemoveAll(std::string& s, std::string_view what) {
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at)) s.erase(at, what.size());
}

}  // namespace

eAssetTesterAssetType cAssetTesterData::Classify(std::string_view key) {
  // The order decides: a hero's controller is a controller, an NPC is no hero.
  if (key.starts_with("WORLD")) return T::WORLD;
  if (key.ends_with("Controller")) return T::ANIMATOR_CONTROLLER;
  // These are bare prefixes and none begins with another, so their order among themselves does not
  // matter here. MATE has no entry, so a key that starts with it ends up as NONE.
  static constexpr std::pair<std::string_view, T> kPrefixes[] = {
      {"FX", T::FX},       {"NPC", T::NPC}, {"PC", T::PC},     {"MON", T::MONSTER},
      {"WPN", T::WEAPON},  {"PET", T::PET}, {"BACK", T::BACK},
  };
  for (const auto& [prefix, type] : kPrefixes)
    if (key.starts_with(prefix)) return type;
  return T::NONE;
}

engine::Routine cAssetTesterData::Load() {
  // The tool's boot made the asset manager before this scene: ten seconds is long.
  constexpr int kReadyFrames = 600;
  for (int i = 0; i < kReadyFrames && !Arvelin::BaseAssetManager::isInitialize(); ++i) co_await engine::NextFrame{};
  // The loop also ends when its frames run out, so readiness is asked once more before the keys
  // are read.
  if (!Arvelin::BaseAssetManager::isInitialize()) {
    MyDebug::LogError("the asset tester's catalogue: the asset manager is not ready; the lists stay empty");
    co_return;
  }
  // A world is its scene, which the catalogue keeps under its folder; every
  // other kind is there under its own name.
  std::vector<std::string> keys = engine::AssetCatalogue::Keys();
  constexpr std::string_view kScenes = "Scenes/";
  // Works on the local copy of the keys. "Scenes/WORLD_01" becomes "WORLD_01", while
  // "Scenes/Sub/WORLD_01" keeps its folders and then meets no prefix rule.
  for (std::string& key : keys)
    if (key.starts_with(kScenes) && key.find('/', kScenes.size()) == std::string::npos) key.erase(0, kScenes.size());
  LoadKeys(keys);
}

void cAssetTesterData::LoadKeys(std::span<const std::string> keys) {
  for (const std::string& key : keys)
    if (const T type = Classify(key); type != T::NONE) AddFileNameList(type, key);
}

// Takes the name by value because it is shortened before it is stored. A name that is already
// listed for the kind is dropped, so calling this again with the same key changes nothing.
void cAssetTesterData::AddFileNameList(eAssetTesterAssetType resourceType, std::string fileName) {
  if (fileName.starts_with("_")) return;
  // Only for weapons and back items does a mesh stand for the item itself: "WPN_01_L1_Mesh" is
  // listed as "WPN_01", but "PC_01_L1_Mesh" is left out.
  const bool meshKind = resourceType == T::WEAPON || resourceType == T::BACK;
  if (!meshKind && fileName.find("_Mesh") != std::string::npos) return;
  std::vector<std::string>* list = _resourcesNameListDic.Find(resourceType);
  if (!list) {
    _resourcesNameListDic.Add(resourceType, {});
    list = _resourcesNameListDic.Find(resourceType);
  }
  // Only the L1 endings are cut. "PC_01_L2_Skin" keeps its full name and so gets an entry of its
  // own.
  if (fileName.find("_Skin") != std::string::npos) {
    RemoveAll(fileName, "_L1_Skin");
  } else if (fileName.find("_Mesh") != std::string::npos) {
    RemoveAll(fileName, "_L1_Mesh");
  }
  const auto kind = static_cast<size_t>(resourceType);
  // The duplicate test must follow the shortening, so that "PC_01" and "PC_01_L1_Skin" make one
  // entry. The insert both asks and records.
  if (kind < std::size(_listed) && !_listed[kind].insert(fileName).second) return;
  // A value outside the enum has no set in the array, so its list is searched instead.
  if (kind >= std::size(_listed) && std::find(list->begin(), list->end(), fileName) != list->end()) return;
  list->push_back(std::move(fileName));
}

const std::vector<std::string>& cAssetTesterData::ListOf(eAssetTesterAssetType type) const {
  static const std::vector<std::string> kNone;
  const auto* list = _resourcesNameListDic.Find(type);
  return list ? *list : kNone;
}

void cAssetTesterData::AddResourcesPath(const std::string& fileName, const std::string& filePath) {
  // The first path recorded for a name wins; later ones are ignored.
  if (_resourcesPathDic.Find(fileName)) return;
  const auto has = [&](std::string_view part) { return fileName.find(part) != std::string::npos; };
  T type = T::NONE;
  if (has("WORLD")) {
    type = T::WORLD;
  } else if (std::string_view(fileName).ends_with("Controller")) {
    type = T::ANIMATOR_CONTROLLER;
  } else {
    // Here the order does matter, since parts may stand anywhere: "NPC_01" also contains "PC", so
    // NPC has to be tried first.
    static constexpr std::pair<std::string_view, T> kParts[] = {
        {"FX", T::FX},      {"NPC", T::NPC}, {"PC", T::PC},     {"MON", T::MONSTER},
        {"WPN", T::WEAPON}, {"PET", T::PET}, {"BACK", T::BACK},
    };
    for (const auto& [part, kind] : kParts)
      if (has(part)) {
        type = kind;
        break;
      }
  }
  // The list gets the shortened name, but the path is stored under the full one, even when no kind
  // matched.
  if (type != T::NONE) AddFileNameList(type, fileName);
  _resourcesPathDic.Add(fileName, filePath);
}

std::vector<std::string> cAssetTesterData::GetAllFilePaths(const std::filesystem::path& directoryInfo,
                                                           std::span<const std::string> excepStrings,
                                                           std::string_view includeString) {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  std::error_code ec;
  std::vector<fs::path> folders;
  // Errors go to the error code instead of being thrown, so a folder that cannot be opened simply
  // yields no entries.
  for (fs::directory_iterator it(directoryInfo, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory(ec) && !it->is_symlink(ec)) folders.push_back(it->path());
  // The file system's own order differs between machines: by name.
  std::sort(folders.begin(), folders.end());
  for (const fs::path& folder : folders) {
    std::vector<std::string> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      const std::string path = it->path().string();
      // The whole path is searched, including the part above the scanned folder. Empty exceptions
      // are skipped because an empty text is found in every path and would exclude all files.
      const bool excepted = std::any_of(excepStrings.begin(), excepStrings.end(), [&](const std::string& e) {
        return !e.empty() && path.find(e) != std::string::npos;
      });
      if (!excepted && path.find(includeString) != std::string::npos) files.push_back(path);
    }
    std::sort(files.begin(), files.end());
    out.insert(out.end(), files.begin(), files.end());
    // The call does not list files directly in the folder it is given, so those added just above
    // do not appear twice.
    std::vector<std::string> deeper = GetAllFilePaths(folder, excepStrings, includeString);
    out.insert(out.end(), deeper.begin(), deeper.end());
  }
  return out;
}

std::string cAssetTesterData::GetCommonBaseAsset(eAssetTesterAssetType assetType) {
  switch (assetType) {
    case T::PC: return "PC_CommonBase_00";
    case T::NPC: return "NPC_CommonBase_00";
    case T::MONSTER: return "MON_CommonBase_00";
    case T::WEAPON: return "WPN_CommonBase_00";
    case T::PET: return "PET_CommonBase_00";
    case T::BACK: return "BACK_CommonBase_00";
    case T::MATE: return "MATE_CommonBase_00";
    default: return {};
  }
}

// A plain prefix match that keeps the list's order: "PC_01" also finds a name starting with
// "PC_011", and an empty name returns every controller.
std::vector<std::string> cAssetTesterData::GetControllerAssetName(std::string_view pcName) const {
  std::vector<std::string> out;
  if (const auto* list = _resourcesNameListDic.Find(T::ANIMATOR_CONTROLLER))
    for (const std::string& name : *list)
      if (std::string_view(name).starts_with(pcName)) out.push_back(name);
  return out;
}

}  // namespace Tool
}  // namespace VORN
