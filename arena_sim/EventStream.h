#pragma once
// A canonical text of the battle events, one line per event, and its hash:
// what the tool prints and what tests and the cross-compiler check compare.
#include <cstdint>
#include <string>
#include <vector>

#include "arena_sim/AiEvents.h"

namespace AiArenaLib {

// One event as a line: play tick, state, then the record's fields. Floats are
// written with nine significant digits, enough to tell every float apart.
std::string FormatEvent(eAiEventState state, const IAE* record);

// FNV-1a, 64 bits.
uint64_t Fnv1a(const std::string& text, uint64_t hash = 14695981039346656037ull);

class EventRecorder {
 public:
  explicit EventRecorder(bool keepLines = true) : keepLines_(keepLines) {}
  void operator()(eAiEventState state, const IAE* record);
  AiEventCallback Callback() {
    return [this](eAiEventState s, const IAE* r) { (*this)(s, r); };
  }
  const std::vector<std::string>& Lines() const { return lines_; }
  uint64_t Hash() const { return hash_; }
  size_t Count() const { return count_; }
  bool HomeWin() const { return homeWin_; }
  int64_t GameOverTick() const { return gameOverTick_; }

 private:
  bool keepLines_;
  std::vector<std::string> lines_;
  uint64_t hash_ = 14695981039346656037ull;
  size_t count_ = 0;
  bool homeWin_ = false;
  int64_t gameOverTick_ = -1;
};

}  // namespace AiArenaLib
