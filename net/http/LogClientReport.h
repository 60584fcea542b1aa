#pragma once

// Builds the client error report (LogClient) of the login server.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "messages/c2ls/Service_records.h"

namespace VORN::NetPacket::C2LS {

// Texts of 100 UTF-8 bytes or more are sent compressed.
inline constexpr size_t kLogCompressThreshold = 100;

// Log: empty vector and IsComp false for no text; the UTF-8 bytes below the
// threshold; Brotli-compressed with IsComp true from it on. Except: empty
// vector for no text, otherwise always compressed. Both are always written.
sNetSend_LogClientT MakeLogClientReport(std::string logType, const std::optional<std::string>& log,
                                        const std::optional<std::string>& except);

// Brotli (RFC 7932) as the client log travels: quality 5, a 2^22-byte window.
inline constexpr int kLogBrotliQuality = 5;
inline constexpr int kLogBrotliWindow = 22;

}  // namespace VORN::NetPacket::C2LS
