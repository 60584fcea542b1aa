#pragma once
// What the battle-power ranking's last request that came back without data
// answered, for the screen's notice: its HTTP status, 0 when no answer came.
#include <cstdint>
#include <memory>
#include <utility>

#include "net/http/BaseHttpClient.h"

namespace VORN::rank_requests {

int32_t LastFailure(bool own);
void SetLastFailure(bool own, int32_t status);

// The ranking models answer a failed exchange too, with no record: the
// screen then hides the section and says so rather than waiting on it.
// (onAction, onFail), both the one handler.
inline std::pair<NetPacket::BaseHttpClient::OnResult, NetPacket::BaseHttpClient::OnResult> AnswerBothWays(
    NetPacket::BaseHttpClient::OnResult handler) {
  auto shared = std::make_shared<NetPacket::BaseHttpClient::OnResult>(std::move(handler));
  auto call = [shared](const NetPacket::BaseHttpClient::PPResult& r) {
    if (*shared) (*shared)(r);
  };
  return {call, call};
}

}  // namespace VORN::rank_requests
