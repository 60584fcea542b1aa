#pragma once
// The completions of the side-server wrappers: the result is logged under the
// wrapper's label; a failure reaches only the failure action, once; a
// decoded reply reaches the typed callback whole or in parts.
#include <optional>
#include <utility>

#include "net/http/NetHttpClients.h"
#include "net/tcp/NetworkManager.h"

namespace VORN {

using HttpResult = NetPacket::BaseHttpClient::PPResult;

template <class Hand>
NetworkManager::OnHttpFail HttpCompletion(const char* label, Hand hand, NetworkManager::OnHttpFail onFail) {
  return [label, hand = std::move(hand), onFail = std::move(onFail)](const HttpResult& result) {
    if (NetHttpClients::IsHttpErrorCode(label, result)) {
      if (onFail) onFail(result);
      return;
    }
    hand(result);
  };
}

// The transport ended the exchange (after its popup in the driven way).
inline NetworkManager::OnHttpFail HttpFailure(const char* label, NetworkManager::OnHttpFail onFail) {
  return [label, onFail = std::move(onFail)](const HttpResult& result) {
    NetHttpClients::IsHttpErrorCode(label, result);
    if (onFail) onFail(result);
  };
}

// An undecodable body comes as an empty optional, never as a null record.
template <class Reply, class Callback>
auto HandWhole(Callback callback) {
  return [callback = std::move(callback)](const HttpResult& result) {
    if (!callback) return;
    auto reply = result.Get<Reply>();
    callback(reply ? std::optional<Reply>(*reply) : std::nullopt);
  };
}

// Without a decoded reply there are no parts to hand on: nothing is called.
template <class Reply, class Callback, class Pick>
auto HandParts(Callback callback, Pick pick) {
  return [callback = std::move(callback), pick = std::move(pick)](const HttpResult& result) {
    auto reply = result.Get<Reply>();
    if (!reply || !callback) return;
    pick(callback, *reply);
  };
}

}  // namespace VORN
