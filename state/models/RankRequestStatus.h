#pragma once
// How the ranking models answer their web requests.
#include <cstdint>
#include <memory>
#include <utility>

#include "net/http/BaseHttpClient.h"

namespace VORN::rank_requests {

// The ranking models answer a failed exchange too, with no record: the
// screen then hides the section rather than waiting on it.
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
