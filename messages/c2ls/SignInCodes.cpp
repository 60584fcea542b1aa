/*
 * Makes the random and hashed values of a sign-in; the caller must keep the verifier, since the
 * challenge is a one-way digest of it.
 */
#include "messages/c2ls/SignInCodes.h"

#include <array>
#include <cstdio>
#include <ctime>

#include "messages/common/Crypto.h"
#include "runtime/Exceptions.h"

namespace VORN::NetPacket::C2LS {

std::string GenerateCodeVerifier() {
  std::array<uint8_t, 32> bytes{};
  RandomBytes(bytes);
  return Base64UrlNoPad(bytes);
}

std::string GenerateCodeChallenge(std::string_view codeVerifier) {
  // Hashes the verifier's text as passed, not the random bytes it encodes.
  const auto digest = Sha256({reinterpret_cast<const uint8_t*>(codeVerifier.data()), codeVerifier.size()});
  return Base64UrlNoPad(digest);
}

std::string MakeGuestId(int64_t unixSecondsUtc) {
  const std::time_t t = static_cast<std::time_t>(unixSecondsUtc);
  std::tm tm{};
  // Years 1 to 9999 keep the stamp at 14 digits: time 0 gives 19700101000000, and the whole id has
  // 53 characters.
  if (gmtime_r(&t, &tm) == nullptr || tm.tm_year + 1900 > 9999 || tm.tm_year + 1900 < 1) {
    throw runtime::ArgumentOutOfRangeException("guest id time out of range");
  }
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  std::array<uint8_t, 16> random{};
  RandomBytes(random);
  return std::string("GUEST-") + stamp + "-" + HexLower(random);
}

}  // namespace VORN::NetPacket::C2LS
