#include "arena_sim/AiDefine.h"

namespace AiArenaLib {

int64_t PlayTick::PLAY_TICK = 1000000;
float PlayTick::PLAY_TICK_FLOAT = 0.1f;

void PlayTick::ResetForTests() {
  PLAY_TICK = 1000000;
  PLAY_TICK_FLOAT = 0.1f;
}

float Mathf2::Floor(float value, int32_t digits) {
  const float p = std::pow(10.0f, static_cast<float>(digits));
  return std::floor(value * p) / p;
}

}  // namespace AiArenaLib
