#pragma once
// The one way the request wrappers send. A request that cannot go out (its
// connection down) ends as every unsent request does: on the next frame, as
// NOT_CONNECTED, told to the player once. Its completion runs exactly once
// whatever the ending; a refusal of a reply without a result field, the
// server's or the client's, comes as an empty record, read under IsRefusal().
#include <functional>
#include <memory>
#include <utility>

#include "net/tcp/NetworkManager.h"
#include "net/tcp/ReplyHandlers.h"
#include "state/StateHelpers.h"

namespace VORN::statedetail {

template <class Reply, class Send>
void SendOrRefuse(Send&& send, std::function<void(std::shared_ptr<Reply>)> onReply) {
  send(NetworkManager::inst(),
       std::function<void(std::shared_ptr<Reply>)>(TakesEveryRefusal<Reply>{std::move(onReply)}));
}

}  // namespace VORN::statedetail
