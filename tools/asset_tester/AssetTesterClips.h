#pragma once
// What the asset tester makes of a controller's clips: the animation list the
// screen offers, and the clip chains the pawn controller plays from a pick
// (a monster skill's later parts, the knock-back's three parts).
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Animation.h"
#include "runtime/Dictionary.h"

namespace VORN::Tool {

using AssetTesterClipList = std::vector<std::shared_ptr<const engine::AnimationClip>>;

// The movement clips and the later parts of the knock-back and of the five
// skills: played by the pawn controller itself, never picked (45 names).
bool IsAssetTesterUnlistedAnimation(std::string_view clipName);

// The clip names the screen lists: the unlisted ones left out, ordinal
// order, each once.
std::vector<std::string> AssetTesterAnimationNames(const AssetTesterClipList& clips);

// The pawn controller's clips by name, the first clip of a name winning.
class cAssetTesterClipDic {
 public:
  explicit cAssetTesterClipDic(const AssetTesterClipList& clips = {});
  // A clip the controller does not hold counts as 0 seconds long.
  float Length(std::string_view name) const;
  // No clip of that name, or one without animation data.
  bool IsEmptyAnimation(std::string_view name) const;
  bool Contains(std::string_view name) const;

 private:
  runtime::Dictionary<std::string, std::shared_ptr<const engine::AnimationClip>> _clips;
};

// "Skill_0k_{part:00}".
std::string AssetTesterSkillClipName(int skill, int part);

// The parts a monster skill plays from a pick of "Skill_0k_01": part 1, then
// each next part while its clip exists and is not empty. A missing first
// part still plays, 0 seconds long.
struct AssetTesterChainPart {
  int part = 0;
  float length = 0.0f;
};
std::vector<AssetTesterChainPart> AssetTesterMonsterSkillChain(const cAssetTesterClipDic& clips, int skill);

// How long a pick of "Knockback_01_01" runs: the lengths of its three parts,
// a missing one counted as 0.
float AssetTesterKnockbackDuration(const cAssetTesterClipDic& clips);

// The code a monster's effect and sound names use: the text between the
// asset name's first and second "_" (empty without a first one).
std::string AssetTesterMonsterCode(std::string_view assetName);
// "FX_Attack_Mon_{code}_{number:00}".
std::string AssetTesterMonsterAttackFxName(std::string_view code, int number);

}  // namespace VORN::Tool
