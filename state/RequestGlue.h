#pragma once
// The one way the request wrappers send: a request that cannot go out (no
// game-server connection) is answered at once with a refused reply, and a
// reply that arrives empty reads as refused too, so every wrapper's
// completion runs exactly once.
#include <functional>
#include <memory>
#include <utility>

#include "net/tcp/NetworkManager.h"
#include "state/StateHelpers.h"

namespace VORN::statedetail {

template <class Reply, class Send>
void SendOrRefuse(Send&& send, std::function<void(std::shared_ptr<Reply>)> onReply) {
  auto& nm = NetworkManager::inst();
  if (!nm.isConnectToGameServer()) {
    ClientRefusalMark mark;
    onReply(RefusedReply<Reply>());
    return;
  }
  send(nm, [onReply = std::move(onReply)](std::shared_ptr<Reply> reply) {
    if (reply) return onReply(std::move(reply));
    ClientRefusalMark mark;
    onReply(RefusedReply<Reply>());
  });
}

}  // namespace VORN::statedetail
