/*
 * Sorts a controller's animation clips into what a user may pick and what is played as a
 * follow-up, working purely on clip names. The name builders are shared by the unlisted set and
 * the skill chain, so both agree on the spelling. The clip dictionary answers lookups by name, and
 * the chain and knock-back functions read their lengths from it.
 */
#include "tools/asset_tester/AssetTesterClips.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace VORN::Tool {

namespace {

// Pads to at least two digits: 7 gives "07", 12 gives "12" and 123 stays "123".
std::string TwoDigits(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

}  // namespace

bool IsAssetTesterUnlistedAnimation(std::string_view clipName) {
  // Built once, on the first call. The transparent std::less<> lets a string_view be looked up
  // without making a string. "Skill_01_01" is not in the set, "Skill_01_02" is.
  static const std::set<std::string, std::less<>> kUnlisted = [] {
    std::set<std::string, std::less<>> s = {"Run_01_01", "Walk_01_01", "Sprint_01_01", "Knockback_01_02",
                                            "Knockback_01_03"};
    for (int skill = 1; skill <= 5; ++skill)
      for (int part = 2; part <= 9; ++part) s.insert(AssetTesterSkillClipName(skill, part));
    return s;
  }();
  return kUnlisted.contains(clipName);
}

std::vector<std::string> AssetTesterAnimationNames(const AssetTesterClipList& clips) {
  std::vector<std::string> names;
  for (const auto& clip : clips)
    if (clip && !IsAssetTesterUnlistedAnimation(clip->name)) names.push_back(clip->name);
  // std::unique removes only neighbouring repeats, so the sort has to come first.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

cAssetTesterClipDic::cAssetTesterClipDic(const AssetTesterClipList& clips) {
  // Null clips are left out here, which is why the lookups dereference what they find without a
  // further test.
  for (const auto& clip : clips)
    if (clip) _clips.TryAdd(std::string(clip->name), std::shared_ptr<const engine::AnimationClip>(clip));
}

bool cAssetTesterClipDic::Contains(std::string_view name) const { return _clips.Find(std::string(name)) != nullptr; }

float cAssetTesterClipDic::Length(std::string_view name) const {
  const auto* clip = _clips.Find(std::string(name));
  return clip ? (*clip)->length : 0.0f;
}

bool cAssetTesterClipDic::IsEmptyAnimation(std::string_view name) const {
  const auto* clip = _clips.Find(std::string(name));
  return !clip || (*clip)->empty;
}

std::string AssetTesterSkillClipName(int skill, int part) {
  return "Skill_" + TwoDigits(skill) + "_" + TwoDigits(part);
}

std::vector<AssetTesterChainPart> AssetTesterMonsterSkillChain(const cAssetTesterClipDic& clips, int skill) {
  std::vector<AssetTesterChainPart> chain;
  // Part 1 goes in untested, and the first gap ends the chain: with parts 1, 2 and 4 present, only
  // 1 and 2 are returned.
  for (int part = 1;; ++part) {
    chain.push_back({part, clips.Length(AssetTesterSkillClipName(skill, part))});
    if (clips.IsEmptyAnimation(AssetTesterSkillClipName(skill, part + 1))) break;
  }
  return chain;
}

float AssetTesterKnockbackDuration(const cAssetTesterClipDic& clips) {
  return clips.Length("Knockback_01_01") + clips.Length("Knockback_01_02") + clips.Length("Knockback_01_03");
}

std::string AssetTesterMonsterCode(std::string_view assetName) {
  const size_t first = assetName.find('_');
  if (first == std::string_view::npos) return {};
  const std::string_view rest = assetName.substr(first + 1);
  // Without a second "_" the rest of the name is taken: "Mon_A12_Red" and "Mon_A12" both give
  // "A12".
  return std::string(rest.substr(0, rest.find('_')));
}

std::string AssetTesterMonsterAttackFxName(std::string_view code, int number) {
  return "FX_Attack_Mon_" + std::string(code) + "_" + TwoDigits(number);
}

}  // namespace VORN::Tool
