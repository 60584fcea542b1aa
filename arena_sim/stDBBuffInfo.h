#pragma once
// A stored buff as plain values: what one of the buff start forms takes.
#include <cstdint>

namespace AiArenaLib {

class stDBBuffInfo {
 public:
  int64_t casterUid = 0;
  int64_t abilityValueIdx = 0;
  float abilityValue = 0.0f;
  int64_t skillIdx = 0;
  int32_t skillLevel = 0;
  int32_t stakCnt = 0;
  int32_t tickCnt = 0;
  int64_t remainTime = 0;

  void initialize() { *this = stDBBuffInfo{}; }
};

}  // namespace AiArenaLib
