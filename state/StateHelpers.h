#pragma once
// Small helpers several client-state files share.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"

namespace VORN::statedetail {

inline EventManager* Bus() { return EventManager::inst(); }

inline std::string VectorText(const engine::Vector3& v) { return runtime::Format("{0}, {1}, {2}", {v.x, v.y, v.z}); }

inline bool Contains(const std::vector<int64_t>& list, int64_t v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace VORN::statedetail
