#pragma once
// The world-queue server's client: register, ask whether the world server
// takes the player yet, unregister. No request carries a token.
#include "net/http/HttpClient.h"
#include "net/http/NetHttpWorldQueueClient_sends_includes.h"

namespace VORN::NetPacket {

class NetHttpWorldQueueClient : public HttpClient {
#include "net/http/NetHttpWorldQueueClient_sends.inc"
};

}  // namespace VORN::NetPacket
