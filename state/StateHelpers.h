#pragma once
// Small helpers several client-state files share.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "messages/common/Enums_generated.h"
#include "runtime/DateTime.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"

namespace VORN::statedetail {

inline EventManager* Bus() { return EventManager::inst(); }

inline std::string VectorText(const engine::Vector3& v) { return runtime::Format("{0}, {1}, {2}", {v.x, v.y, v.z}); }

inline bool Contains(const std::vector<int64_t>& list, int64_t v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

// A server's Unix time as a UTC date-time; one the calendar cannot hold
// gives the fallback instead of throwing.
inline runtime::DateTime UtcFromUnix(int64_t seconds, runtime::DateTime fallback) {
  constexpr int64_t kMin = -62135596800;  // 0001-01-01
  constexpr int64_t kMax = 253402300799;  // 9999-12-31 23:59:59
  if (seconds < kMin || seconds > kMax) return fallback;
  return runtime::DateTime::FromUnixSeconds(seconds);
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
