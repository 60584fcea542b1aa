#pragma once
// The login server's client: sign-in and account requests, the login token
// that five of them carry, and the once-per-kind client error report.
#include <optional>
#include <string>
#include <unordered_set>

#include "net/http/HttpClient.h"
#include "net/http/NetHttpLoginClient_sends_includes.h"

namespace VORN::NetPacket {

class NetHttpLoginClient : public HttpClient {
 public:
  // Exception texts longer than this are cut (at a character boundary).
  static constexpr size_t MAX_EXCEPT_BYTES = 4096;

  // Reports a client error at most once per `logType` in the run; the kind
  // counts as reported before its exchange ends.
  void SendLogClientOnce(const std::string& logType, const std::optional<std::string>& log,
                         const std::optional<std::string>& except);

#include "net/http/NetHttpLoginClient_sends.inc"

 private:
  std::unordered_set<std::string> _duplicateSet;
};

// What of an exception text may leave the device: credentials after their
// names ("Token=...", "\"Pwd\":\"...\""), long Base64 or hex runs, and the
// user part and query of addresses become "***"; the rest is cut to
// `maxBytes` at a UTF-8 character boundary.
std::string ScrubExceptionText(std::string_view text, size_t maxBytes);

}  // namespace VORN::NetPacket
