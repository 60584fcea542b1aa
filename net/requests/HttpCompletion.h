#pragma once
// The completions of the side-server wrappers: the result is logged under the
// wrapper's label; a failure, or a reply that does not decode, reaches only
// the failure action, once; a decoded reply reaches the typed callback whole
// or in parts.
#include <optional>
#include <utility>

#include "net/http/NetHttpClients.h"
#include "net/tcp/NetworkManager.h"

namespace VORN {

using HttpResult = NetPacket::BaseHttpClient::PPResult;

// A status-200 reply whose body did not decode: logged under `label`, the
// player shown the web error, the request ended as failed.
void EndUndecodedHttp(const char* label);

// The hand answers whether the reply decoded; one that did not ends the
// request as a failed exchange would, the typed callback never called.
template <class Hand>
NetworkManager::OnHttpFail HttpCompletion(const char* label, Hand hand, NetworkManager::OnHttpFail onFail) {
  return [label, hand = std::move(hand), onFail = std::move(onFail)](const HttpResult& result) {
    if (NetHttpClients::IsHttpErrorCode(label, result)) {
      if (onFail) onFail(result);
      return;
    }
    if (hand(result)) return;
    EndUndecodedHttp(label);
    if (onFail) onFail(result);
  };
}

// The transport ended the exchange (after its popup in the driven way).
inline NetworkManager::OnHttpFail HttpFailure(const char* label, NetworkManager::OnHttpFail onFail) {
  return [label, onFail = std::move(onFail)](const HttpResult& result) {
    NetHttpClients::IsHttpErrorCode(label, result);
    if (onFail) onFail(result);
  };
}

// The whole reply record reaches the callback; false when it did not decode.
template <class Reply, class Callback>
auto HandWhole(Callback callback) {
  return [callback = std::move(callback)](const HttpResult& result) {
    auto reply = result.Get<Reply>();
    if (!reply) return false;
    if (callback) callback(std::optional<Reply>(*reply));
    return true;
  };
}

// The parts `pick` takes of the reply reach the callback; false when it did
// not decode.
template <class Reply, class Callback, class Pick>
auto HandParts(Callback callback, Pick pick) {
  return [callback = std::move(callback), pick = std::move(pick)](const HttpResult& result) {
    auto reply = result.Get<Reply>();
    if (!reply) return false;
    if (callback) pick(callback, *reply);
    return true;
  };
}

}  // namespace VORN
