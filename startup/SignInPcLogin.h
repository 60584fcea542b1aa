#pragma once
// The desktop sign-in: the device's public address from the IP-echo
// endpoint, then the login server's Login request. The mobile flow does not
// use it, and its reply is not handled.
#include <cstdint>
#include <string>

#include "engine/Routine.h"
#include "messages/common/Enums_generated.h"

namespace VORN::Experimental {

// The echo may take this long at most (seconds); past it the address is "".
inline constexpr double kPcLoginEchoTimeOut = 10.0;

engine::Routine PcLogin(eNetSNSAccessType userType, int32_t osType, std::string userId, std::string password,
                        int32_t protocolVersion, int32_t buildVersion, std::string idToken,
                        eNetClientPlatformType userPlatformType);

}  // namespace VORN::Experimental
