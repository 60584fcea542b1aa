// The asset tester's clip rules: what the animation list leaves to the pawn
// controller, and how long a pick plays when clips are missing or empty.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tools/asset_tester/AssetTesterClips.h"

namespace {

using namespace VORN::Tool;

// Keeps the rows in the order given, duplicates included, because some cases depend on which clip
// of a name comes first.
AssetTesterClipList TesterClips(std::initializer_list<std::pair<const char*, float>> rows) {
  AssetTesterClipList clips;
  for (const auto& [name, length] : rows) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->length = length;
    // A length of 0 doubles as the mark for a clip without animation, so a row needs no third
    // value.
    clip->empty = length == 0.0f;
    clips.push_back(std::move(clip));
  }
  return clips;
}

TEST(AssetTesterClips, ListLeavesOutMovementAndLaterPartsOnly) {
  // Tries 7 skills by 11 parts, 77 names, and counts the hidden ones. Skills 0 and 6 and parts 0,
  // 1 and 10 lie just outside the hidden range, so a limit off by one changes the 40 (5 skills by
  // 8 parts).
  int unlisted = 0;
  for (int skill = 0; skill <= 6; ++skill)
    for (int part = 0; part <= 10; ++part) unlisted += IsAssetTesterUnlistedAnimation(AssetTesterSkillClipName(skill, part));
  EXPECT_EQ(unlisted, 40);  // parts 02..09 of skills 1..5
  for (const char* name : {"Run_01_01", "Walk_01_01", "Sprint_01_01", "Knockback_01_02", "Knockback_01_03"})
    EXPECT_TRUE(IsAssetTesterUnlistedAnimation(name)) << name;
  // "skill_01_02" stays listed because the rule minds case, and "Knockback_01_01" because its
  // first part is the one to pick.
  for (const char* name : {"Skill_01_01", "Skill_05_01", "Knockback_01_01", "Skill_01_10", "skill_01_02", "Stand_01_01"})
    EXPECT_FALSE(IsAssetTesterUnlistedAnimation(name)) << name;

  // Seven rows give four names: "Skill_01_02" and "Run_01_01" are hidden and the second
  // "Idle_01_01" is merged. The sort goes by character code, so "attack_01_01" lands behind
  // "Skill_01_01".
  const auto names = AssetTesterAnimationNames(TesterClips(
      {{"Skill_01_02", 1}, {"Idle_01_01", 1}, {"Attack_01_01", 1}, {"Run_01_01", 1}, {"Idle_01_01", 2}, {"Skill_01_01", 1},
       {"attack_01_01", 1}}));
  EXPECT_EQ(names, (std::vector<std::string>{"Attack_01_01", "Idle_01_01", "Skill_01_01", "attack_01_01"}));
}

TEST(AssetTesterClips, MonsterSkillChainsWhileTheNextPartHasAnimation) {
  struct Case {
    const char* what;
    AssetTesterClipList clips;
    std::vector<std::pair<int, float>> parts;
  };
  // The clips of the first case are out of order on purpose: parts are looked up by name, not by
  // position. In the third, part 2 has length 0, so the chain stops at part 1 although part 3
  // could play.
  const std::vector<Case> cases = {
      {"three parts", TesterClips({{"Skill_01_03", 0.75f}, {"Skill_01_01", 1.5f}, {"Skill_01_02", 0.5f}}),
       {{1, 1.5f}, {2, 0.5f}, {3, 0.75f}}},
      {"first clip of a name wins", TesterClips({{"Skill_01_01", 1.5f}, {"Skill_01_01", 9.0f}}), {{1, 1.5f}}},
      {"an empty part ends it", TesterClips({{"Skill_01_01", 1.0f}, {"Skill_01_02", 0.0f}, {"Skill_01_03", 1.0f}}),
       {{1, 1.0f}}},
      {"a gap ends it", TesterClips({{"Skill_01_01", 1.0f}, {"Skill_01_03", 1.0f}}), {{1, 1.0f}}},
      {"a missing first part plays 0 s", TesterClips({{"Skill_02_01", 1.0f}}), {{1, 0.0f}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int, float>> got;
    for (const auto& p : AssetTesterMonsterSkillChain(cAssetTesterClipDic(c.clips), 1)) got.emplace_back(p.part, p.length);
    EXPECT_EQ(got, c.parts) << c.what;
  }
}

TEST(AssetTesterClips, MissingClipsCountZero) {
  // Part 02 is missing and adds 0, yet part 03 still counts: 0.5 + 0 + 0.25 = 0.75. A knockback is
  // a plain sum, where a skill chain would stop at the gap.
  const cAssetTesterClipDic clips(TesterClips({{"Knockback_01_01", 0.5f}, {"Knockback_01_03", 0.25f}}));
  EXPECT_FLOAT_EQ(AssetTesterKnockbackDuration(clips), 0.75f);
  EXPECT_FLOAT_EQ(clips.Length("Nothing_01_01"), 0.0f);
  // A clip that does not exist counts as empty, just like one without animation.
  EXPECT_TRUE(clips.IsEmptyAnimation("Knockback_01_02"));
  EXPECT_FLOAT_EQ(AssetTesterKnockbackDuration(cAssetTesterClipDic()), 0.0f);
}

TEST(AssetTesterClips, MonsterCodeIsTheSecondPartOfTheName) {
  // The code is what stands between the first and the second underscore, or the end: "MON__01" has
  // nothing there, and "MON" has no second part, so both give an empty code.
  const std::pair<const char*, const char*> rows[] = {
      {"MON_Wolf_01", "Wolf"}, {"MON_Wolf", "Wolf"}, {"MON__01", ""}, {"MON", ""}, {"", ""}};
  for (const auto& [name, code] : rows) EXPECT_EQ(AssetTesterMonsterCode(name), code) << name;
  // The attack number is padded to two digits, 3 becoming "03".
  EXPECT_EQ(AssetTesterMonsterAttackFxName("Wolf", 3), "FX_Attack_Mon_Wolf_03");
}

}  // namespace
