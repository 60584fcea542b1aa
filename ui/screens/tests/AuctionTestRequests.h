#pragma once
// The auction test panel's thirteen requests and the lines their replies
// log, shared by the panel of developer builds and `vorn-tool auction-probe`.
#include <cstdint>
#include <functional>
#include <string>

namespace VORN {
class NetworkManager;
namespace NetPacket {
class NetHttpAuctionClient;
}
}  // namespace VORN

namespace VORN::Tool {

constexpr int32_t kTestAuctionPort = 30412;
constexpr int kAuctionTestRequestCount = 13;

struct sAuctionTestInputs {
  uint64_t uid = 0;
  int64_t index = 0;
  uint32_t count = 0;
  uint64_t auctionUid = 0;
};

// Where the lines go; `expiry` writes an expiry time given in Unix seconds.
struct sAuctionTestLog {
  std::function<void(const std::string&)> line;
  std::function<void(const std::string&)> error;
  std::function<std::string(int64_t)> expiry;
};

// Called once a request ended: `sent` when one went out, `replied` when its
// reply was read.
using AuctionTestDone = std::function<void(bool sent, bool replied)>;

// Requests 0 to 3 and 9 go to the game server, the others to the auction server.
bool IsAuctionTestGameRequest(int index);
// The two lines every press logs first.
void LogAuctionTestPress(const sAuctionTestLog& log, int index, const sAuctionTestInputs& in);
// Request 0 to 3 or 9 on the game connection; 1 to 3 with auction uid 0
// send nothing. `onAuctionUid` keeps an auction uid a reply names.
void SendAuctionTestGameRequest(NetworkManager& net, int index, const sAuctionTestInputs& in,
                                const sAuctionTestLog& log, std::function<void(uint64_t)> onAuctionUid,
                                AuctionTestDone done);
// Request 4 to 8, 10 or 12 through `client`; 11 sends nothing.
void SendAuctionTestHttpRequest(NetPacket::NetHttpAuctionClient& client, int index, const sAuctionTestInputs& in,
                                const sAuctionTestLog& log, std::function<void(uint64_t)> onAuctionUid,
                                AuctionTestDone done);

}  // namespace VORN::Tool
