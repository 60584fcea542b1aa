#pragma once
// The auction server's client: the read-only auction lists and checks, every
// one carrying the shared web token. Whatever moves items or money goes to
// the game server instead.
#include "net/http/HttpClient.h"
#include "net/http/NetHttpAuctionClient_sends_includes.h"

namespace VORN::NetPacket {

class NetHttpAuctionClient : public HttpClient {
#include "net/http/NetHttpAuctionClient_sends.inc"
};

}  // namespace VORN::NetPacket
