#pragma once

// Values the login-server sign-in requests carry that the client makes itself.

#include <cstdint>
#include <string>
#include <string_view>

namespace VORN::NetPacket::C2LS {

// A code verifier of the authorisation-code exchange with proof key:
// 32 random bytes in unpadded Base64url (43 characters).
std::string GenerateCodeVerifier();

// The S256 code challenge of a verifier: SHA-256 over its ASCII bytes in
// unpadded Base64url.
std::string GenerateCodeChallenge(std::string_view codeVerifier);

// A new guest id: "GUEST-", the UTC time as yyyyMMddHHmmss, "-", then 128
// random bits as 32 lower-case hex digits. The id is the guest's only
// credential, so its random part is as long as a key's, not a few digits.
std::string MakeGuestId(int64_t unixSecondsUtc);

}  // namespace VORN::NetPacket::C2LS
