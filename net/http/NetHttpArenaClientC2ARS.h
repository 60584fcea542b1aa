#pragma once
// The arena server's client: lobby, matching, rankings, histories and season
// information, every request but Token carrying the web token.
#include "net/http/HttpClient.h"
#include "net/http/NetHttpArenaClientC2ARS_sends_includes.h"

namespace VORN::NetPacket {

class NetHttpArenaClientC2ARS : public HttpClient {
#include "net/http/NetHttpArenaClientC2ARS_sends.inc"
};

}  // namespace VORN::NetPacket
