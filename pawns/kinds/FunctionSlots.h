#pragma once
// The three function slots an NPC or a monster row carries, read one way for
// every kind that talks: a trigger slot is registered by the talk, never
// listed as a function of its own.
#include <array>
#include <cstdint>
#include <utility>

#include "state/models/ModelServices.h"
#include "tables/gen/Enums.h"

namespace VORN::function_slots {

using Slots = std::array<std::pair<eNpcFunctionType, int64_t>, 3>;

template <class Row>
Slots Of(const Row& row) {
  return {std::pair{row.FUNCTION_TYPE_01, row.FUNCTION_VALUE_01}, std::pair{row.FUNCTION_TYPE_02, row.FUNCTION_VALUE_02},
          std::pair{row.FUNCTION_TYPE_03, row.FUNCTION_VALUE_03}};
}

inline bool IsFunction(eNpcFunctionType t) { return t != eNpcFunctionType::NONE && t != eNpcFunctionType::TRIGGER; }
inline eNpcFunctionType Listed(eNpcFunctionType t) { return t == eNpcFunctionType::TRIGGER ? eNpcFunctionType::NONE : t; }

inline bool AnyFunction(const Slots& slots) {
  for (const auto& [type, value] : slots)
    if (IsFunction(type)) return true;
  return false;
}

// Registers every trigger slot; the last one's value, 0 without any.
inline int64_t RegisterTriggers(const Slots& slots) {
  int64_t last = 0;
  for (const auto& [type, value] : slots) {
    if (type != eNpcFunctionType::TRIGGER) continue;
    last = value;
    ModelServices::World().AddTrigger(value);
  }
  return last;
}

}  // namespace VORN::function_slots
