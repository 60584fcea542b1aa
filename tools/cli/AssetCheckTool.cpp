/*
 * Checks that a content catalogue has the keys each model is built from. One checker walks the
 * kinds and their names; a needed key is either printed or noted as a gap, and controller keys
 * lead on to their JSON documents, whose clips are listed and timed. A gap lets the walk go on and
 * is printed at the end without changing the exit code. A document that is too large or cannot be
 * parsed ends the run at once, before the gaps are printed.
 */
#include "tools/cli/AssetCheckTool.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <unordered_set>

#include "engine/animation/AnimatorContent.h"
#include "engine/content/ContentCatalogue.h"
#include "tools/asset_tester/AssetTesterClips.h"
#include "tools/asset_tester/cAssetTesterData.h"
#include "tools/cli/AssetCatalogueTool.h"
#include "tools/cli/ToolCli.h"

namespace VORN::Tool {

const char* const kAssetCheckToolUsage =
    "  asset-check --content DIR\n"
    "      checks each hero, NPC, monster, pet, weapon and back item of DIR/catalogue.json as the asset\n"
    "      tester builds it: base or common base, skin or mesh, a hero's stance controllers, a monster's\n"
    "      controller and attack effects; for each controller with a JSON document under DIR the\n"
    "      animation list, a monster's skill chains and the knock-back's length; then every gap found.\n";

namespace {

using T = eAssetTesterAssetType;

// A controller document is a few KB; the largest the game has is well under this.
constexpr std::streamoff kMaxControllerBytes = std::streamoff{8} << 20;

int AssetCheckFail(const ToolFailure& f) { return ToolFail("asset-check", f); }

// With no precision given, to_chars writes the shortest text that reads back as the same float,
// whatever the locale: 0.5f gives "0.5 s". It writes no terminator, so the string's end is taken
// from the returned pointer.
std::string Seconds(float v) {
  char text[32];
  const auto r = std::to_chars(text, text + sizeof text, v);
  return std::string(text, r.ptr) + " s";
}

// Judges the path by its text alone, without touching the disk. A ".." part is refused even where
// the path would come back inside, as in "a/../b.json", while "a..b.json" passes because only a
// whole part is compared.
bool InsideFolder(const std::string& relative) {
  const std::filesystem::path p(relative);
  if (relative.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

class AssetCheck {
 public:
  // The same keys go into the set that answers Has and into the tester's data that sorts them by
  // kind, so both speak of one catalogue.
  AssetCheck(std::string content, const engine::ContentCatalogue& catalogue)
      : _content(std::move(content)), _catalogue(catalogue), _keys(catalogue.keys().begin(), catalogue.keys().end()) {
    _data.LoadKeys(catalogue.keys());
  }

  std::optional<ToolFailure> Run() {
    static constexpr T kKinds[] = {T::PC, T::NPC, T::MONSTER, T::WEAPON, T::PET, T::BACK};
    for (const T kind : kKinds) {
      const std::vector<std::string>* names = _data.ResourcesNameListDic().Find(kind);
      if (!names) continue;
      for (const std::string& name : *names) {
        // A common base is listed under its kind, but no model is made of it.
        if (name == cAssetTesterData::GetCommonBaseAsset(kind)) continue;
        std::printf("%s %s\n", std::string(AssetTesterAssetTypeName(kind)).c_str(), name.c_str());
        // Weapons and back items have no controllers to follow, so they take the shorter check. A
        // failure from either check leaves the walk at once.
        if (auto f = (kind == T::WEAPON || kind == T::BACK) ? CheckItem(kind, name) : CheckPawn(kind, name)) return f;
      }
    }
    std::printf("gaps %zu\n", _gaps.size());
    for (const std::string& g : _gaps) std::printf("  %s\n", g.c_str());
    return std::nullopt;
  }

 private:
  bool Has(const std::string& key) const { return _keys.contains(key); }

  // Gaps are collected and not printed here, so that they come out together after the walk, behind
  // their count.
  void Gap(T kind, const std::string& name, const std::string& what) {
    _gaps.push_back(std::string(AssetTesterAssetTypeName(kind)) + " " + name + ": " + what);
  }

  // A key that must be there: printed when it is, a gap when not.
  void Need(T kind, const std::string& name, const char* role, const std::string& key) {
    if (Has(key)) std::printf("  %s %s\n", role, key.c_str());
    else Gap(kind, name, std::string("no ") + role + " " + key);
  }

  std::optional<ToolFailure> CheckPawn(T kind, const std::string& name) {
    // The base is the model's own key when there is one, else its kind's.
    const std::string common = cAssetTesterData::GetCommonBaseAsset(kind);
    // A missing own key is no gap by itself, since the common base can stand in for it. Only when
    // both are missing is a gap noted, and it names the common key.
    if (Has(name)) std::printf("  base %s\n", name.c_str());
    else Need(kind, name, "base", common);
    Need(kind, name, "skin", name + "_L1_Skin");
    if (kind == T::MONSTER) {
      const std::string code = AssetTesterMonsterCode(name);
      // Each of the three effects is asked for on its own, so one monster can add up to three gaps
      // here.
      for (int n = 1; n <= 3; ++n) Need(kind, name, "effect", AssetTesterMonsterAttackFxName(code, n));
    }
    const std::vector<std::string> controllers = _data.GetControllerAssetName(name);
    // Having no controller is a gap for heroes and monsters only; an NPC or a pet without one
    // passes silently.
    if (controllers.empty() && kind == T::PC) Gap(kind, name, "no stance controller");
    if (controllers.empty() && kind == T::MONSTER) Gap(kind, name, "no controller");
    for (const std::string& key : controllers)
      if (auto f = CheckController(kind, name, key)) return f;
    return std::nullopt;
  }

  // Unlike a pawn, an item is not tried for a base under its own name; only the common base
  // counts. A weapon W needs W_L1_Mesh and a back item W needs W_L1_Skin.
  std::optional<ToolFailure> CheckItem(T kind, const std::string& name) {
    Need(kind, name, "base", cAssetTesterData::GetCommonBaseAsset(kind));
    if (kind == T::WEAPON) Need(kind, name, "mesh", name + "_L1_Mesh");
    else Need(kind, name, "skin", name + "_L1_Skin");
    return std::nullopt;
  }

  std::optional<ToolFailure> CheckController(T kind, const std::string& name, const std::string& key) {
    std::printf("  controller %s\n", key.c_str());
    std::shared_ptr<const engine::AnimatorControllerData> data;
    if (auto f = LoadController(key, data, 0)) return f;
    // The key is in the catalogue but leads to no document that can be read from the folder. This
    // is a gap and not a failure, so the model's other controllers are still checked.
    if (!data) {
      Gap(kind, name, "no clip document for controller " + key);
      return std::nullopt;
    }
    std::string list;
    for (const std::string& clip : AssetTesterAnimationNames(data->clips)) list += " " + clip;
    std::printf("    animations%s\n", list.c_str());
    const cAssetTesterClipDic clips(data->clips);
    if (kind == T::MONSTER) {
      for (int skill = 1; skill <= 5; ++skill) {
        // A skill counts as present when its first part has a clip. Numbers may have holes: with
        // skills 1 and 3 only, 2 is passed over and 3 is still printed.
        if (!clips.Contains(AssetTesterSkillClipName(skill, 1))) continue;
        std::string parts;
        for (const AssetTesterChainPart& p : AssetTesterMonsterSkillChain(clips, skill))
          parts += " " + AssetTesterSkillClipName(skill, p.part) + " " + Seconds(p.length);
        std::printf("    skill %d plays%s\n", skill, parts.c_str());
      }
    }
    // The length is asked for only when this clip exists, so a controller without a knock-back
    // prints no line and adds no gap.
    if (clips.Contains("Knockback_01_01"))
      std::printf("    knockback runs %s\n", Seconds(AssetTesterKnockbackDuration(clips)).c_str());
    return std::nullopt;
  }

  // The controller's document named by its location, or nothing when the
  // location is no JSON document in the content folder; an override is
  // applied to its base.
  std::optional<ToolFailure> LoadController(const std::string& key,
                                            std::shared_ptr<const engine::AnimatorControllerData>& out, int depth) {
    // Cleared first, so that a return with neither a failure nor a document leaves null, which
    // both callers read as "no document".
    out.reset();
    const auto locations = _catalogue.Locate(key);
    if (locations.empty()) return std::nullopt;
    // Only the first location is looked at; a key with several is not tried further.
    const std::string& id = locations.front()->internalId;
    if (!id.ends_with(".json")) return std::nullopt;
    // Has to come before the id is joined to the folder below, because the id is catalogue data
    // and could name a path elsewhere.
    if (!InsideFolder(id))
      return ToolFailure{eToolExit::BadInput, "controller " + key + " names " + id + ", outside the content folder"};
    const std::string path = _content + "/" + id;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // A document the catalogue names but the folder lacks is treated like a location that is not
    // JSON: no data and no failure.
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxControllerBytes)
      return ToolFailure{eToolExit::BadInput,
                         path + " is larger than " + std::to_string(kMaxControllerBytes) + " bytes"};
    in.seekg(0);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
      if (engine::AnimatorContent::DocumentKind(text) != engine::AnimatorContent::kOverrideKind) {
        out = engine::AnimatorContent::ParseController(text);
        return std::nullopt;
      }
      // A base is a controller, never another override.
      if (depth > 0) return ToolFailure{eToolExit::BadInput, path + ": an override's base is an override"};
      const engine::AnimatorOverrideContent over = engine::AnimatorContent::ParseOverride(text);
      std::shared_ptr<const engine::AnimatorControllerData> base;
      // A failure in the base is passed on unchanged, with the base's own path in its message. A
      // base without a document leaves the override without data too, and the caller notes the gap
      // under the override's key.
      if (auto f = LoadController(over.baseKey, base, depth + 1)) return f;
      if (!base) return std::nullopt;
      out = engine::AnimatorContent::ApplyOverride(*base, over);
    } catch (const std::exception& e) {
      return ToolFailure{eToolExit::BadInput, path + ": " + e.what()};
    }
    return std::nullopt;
  }

  std::string _content;
  // Held by reference, so the catalogue must outlive the checker; RunAssetCheckTool declares it
  // first for that reason.
  const engine::ContentCatalogue& _catalogue;
  std::unordered_set<std::string> _keys;
  cAssetTesterData _data;
  std::vector<std::string> _gaps;
};

}  // namespace

int RunAssetCheckTool(const std::vector<std::string>& args) {
  ToolCommonOptions common;
  bool help = false;
  if (auto f = ReadToolOptions(args, common, {}, help)) return AssetCheckFail(*f);
  // Help is answered before the catalogue is read, so it needs no content folder.
  if (help) {
    std::printf("usage: vorn-tool\n%s", kAssetCheckToolUsage);
    return 0;
  }
  engine::ContentCatalogue catalogue;
  if (auto f = ReadToolCatalogue(common.content, catalogue)) return AssetCheckFail(*f);
  AssetCheck check(common.content, catalogue);
  if (auto f = check.Run()) return AssetCheckFail(*f);
  return 0;
}

}  // namespace VORN::Tool
