// Any reply body under any reply id through each side-server client's
// decoding: verified first, so nothing but a record or null comes back.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "net/http/NetHttpArenaClientC2ARS.h"
#include "net/http/NetHttpAuctionClient.h"
#include "net/http/NetHttpClient.h"
#include "net/http/NetHttpLoginClient.h"
#include "net/http/NetHttpWorldQueueClient.h"

namespace {

using namespace VORN::NetPacket;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static NetHttpLoginClient login;
  static NetHttpWorldQueueClient queue;
  static NetHttpArenaClientC2ARS arena;
  static NetHttpClient web;
  static NetHttpAuctionClient auction;
  static bool quiet = [] {
    SetDecodeLogSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
  if (size < 5) return 0;
  uint32_t id = 0;
  std::memcpy(&id, data + 1, sizeof id);
  const std::span<const uint8_t> body(data + 5, size - 5);
  // Mostly ids the servers have, now and then any number.
  const bool known = data[0] & 0x80;
  switch (data[0] % 5) {
    case 0: (void)login.OnStub(static_cast<C2LS::eNetRecvPID>(known ? id % 128 : id), body); break;
    case 1: (void)queue.OnStub(static_cast<C2QS::eNetRecvPID>(known ? id % 128 : id), body); break;
    case 2: (void)arena.OnStub(static_cast<C2ARS::eNetRecvPID>(known ? id % 128 : id), body); break;
    case 3: (void)web.OnStub(static_cast<C2WB::eNetRecvPID>(known ? id % 64 : id), body); break;
    // The auction ids start at 4000.
    default: (void)auction.OnStub(static_cast<C2AU::eNetRecvPID>(known ? 3998 + id % 16 : id), body); break;
  }
  return 0;
}
