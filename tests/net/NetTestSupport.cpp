#include "tests/net/NetTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "net/tcp/NetworkManager.h"

namespace nettest {

namespace {
// In the game the network manager sends the transport's error lines to the
// game's log; the tests of the bare clients read them there as well.
const bool g_transportLog = [] {
  VORN::NetworkManager::InstallTransportLog();
  return true;
}();
}  // namespace

uint16_t ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);  // bound, never listened: connects are refused
  return ntohs(addr.sin_port);
}

}  // namespace nettest
