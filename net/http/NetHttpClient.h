#pragma once
// The web-API server's client: guild, ranking, mail, bookmark, tutorial,
// expedition, trade-ship and event lists, and the web token's own request.
// The token-carrying requests send the shared web token.
#include "net/http/HttpClient.h"
#include "net/http/NetHttpClient_sends_includes.h"

namespace VORN::NetPacket {

class NetHttpClient : public HttpClient {
#include "net/http/NetHttpClient_sends.inc"
};

}  // namespace VORN::NetPacket
