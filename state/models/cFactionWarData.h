#pragma once
// Whether the player may join the faction war: family level and heroes owned.
#include <cstdint>

namespace VORN {

class cFactionWarData {
 public:
  static constexpr int32_t _joinableLimitLevel = 10;
  static constexpr int32_t _joinableLimitCharacterCount = 10;

  // Family level at least 10 and more than 10 heroes owned.
  bool isJoinableFactionWar() const;
};

}  // namespace VORN
