/*
 * Translates between animator parameter names and their hashes in both directions. The names sit
 * in one fixed array, and a table of hashes sorted on first use points back into it by index, so
 * both lookups are binary searches.
 */
#include "pawns/model/sPawnAnimationParameterNameHash.h"

#include <algorithm>
#include <array>
#include <utility>

#include "shell/Consts.h"

namespace VORN {

namespace {

// The order is what Names() hands out. The size must grow with the list: too many names do not
// compile, too few leave empty names at the end. The indexes are stored as uint8_t, which allows
// at most 256 names.
constexpr std::array<std::string_view, 39> kParameterNames = {
    "None",     "Stand",   "Die",      "Revive",   "Idle",     "Move",     "MoveSpeed", "Stand_02",
    "Display",  "Display_02", "Yes",   "No",       "Barrack",  "Select",   "Cancel",    "Join",
    "Gather",   "Knockback", "Stun",   "Attack",   "AttackCount", "Skill_01", "Skill_02", "Skill_03",
    "Skill_04", "Fight",   "Inability", "Idle_01", "Idle_02",  "Idle_03",  "Run",       "Walk",
    "Attack_01", "Attack_02", "Attack_03", "Skill_05", "SkillValue", "Quest_01", "Quest_02"};

// (hash, index into the names), sorted by hash; made once.
const std::array<std::pair<int32_t, uint8_t>, kParameterNames.size()>& ByHash() {
  static const auto table = [] {
    std::array<std::pair<int32_t, uint8_t>, kParameterNames.size()> t{};
    for (size_t i = 0; i < kParameterNames.size(); ++i)
      t[i] = {Consts::AnimatorParameterHash(std::string(kParameterNames[i])), static_cast<uint8_t>(i)};
    std::sort(t.begin(), t.end());
    return t;
  }();
  return table;
}

int32_t NoneHash() {
  static const int32_t none = Consts::AnimatorParameterHash("None");
  return none;
}

}  // namespace

std::span<const std::string_view> sPawnAnimationParameterNameHash::Names() { return kParameterNames; }

bool sPawnAnimationParameterNameHash::TryGetParameterNameHash(std::string_view parameterName,
                                                              int32_t& parameterNameHash) {
  const int32_t hash = Consts::AnimatorParameterHash(std::string(parameterName));
  const auto& table = ByHash();
  // Pairs sort by hash, then index, so searching with index 0 lands on the first entry of that
  // hash.
  auto it = std::lower_bound(table.begin(), table.end(), std::pair<int32_t, uint8_t>{hash, 0});
  for (; it != table.end() && it->first == hash; ++it) {
    // The text is compared too, since a name outside the vocabulary could share a hash with one
    // inside it.
    if (kParameterNames[it->second] == parameterName) {
      parameterNameHash = hash;
      return true;
    }
  }
  // "None" itself yields this same hash with true, so only the return value tells a miss from a
  // real "None".
  parameterNameHash = NoneHash();
  return false;
}

bool sPawnAnimationParameterNameHash::TryGetParameterName(int32_t parameterNameHash, std::string& parameterName) {
  const auto& table = ByHash();
  auto it = std::lower_bound(table.begin(), table.end(), std::pair<int32_t, uint8_t>{parameterNameHash, 0});
  if (it != table.end() && it->first == parameterNameHash) {
    parameterName = kParameterNames[it->second];
    return true;
  }
  parameterName = "None";
  return false;
}

}  // namespace VORN
