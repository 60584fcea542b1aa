#pragma once
// The animator parameter names the game knows, with their hashes (the
// engine's parameter hash, the same function as Consts::AnimatorParameterHash).
// Controllers of the object templates must use these names.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace VORN {

struct sPawnAnimationParameterNameHash {
  // The vocabulary in its order, "None" first.
  static std::span<const std::string_view> Names();
  // The hash of a name of the vocabulary (exact, case-sensitive) and true;
  // for any other name the hash of "None" and false.
  static bool TryGetParameterNameHash(std::string_view parameterName, int32_t& parameterNameHash);
  // The reverse, for diagnostics: the name and true, else "None" and false.
  static bool TryGetParameterName(int32_t parameterNameHash, std::string& parameterName);
};

}  // namespace VORN
