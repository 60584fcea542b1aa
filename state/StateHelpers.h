#pragma once
// Small helpers several client-state files share.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "messages/common/Enums_generated.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"

namespace VORN::statedetail {

inline EventManager* Bus() { return EventManager::inst(); }

inline std::string VectorText(const engine::Vector3& v) { return runtime::Format("{0}, {1}, {2}", {v.x, v.y, v.z}); }

inline bool Contains(const std::vector<int64_t>& list, int64_t v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

// The reply of a request that never went out (no connection), so the
// wrapper's completion still runs once, with FAIL.
template <class Reply>
std::shared_ptr<Reply> RefusedReply(eNetResultType code = eNetResultType::FAIL) {
  auto reply = std::make_shared<Reply>();
  if constexpr (requires(Reply r) { r.Result = code; }) reply->Result = code;
  return reply;
}

}  // namespace VORN::statedetail
