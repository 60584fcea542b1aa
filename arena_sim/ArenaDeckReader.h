#pragma once
// Reading the arena server's deck snapshots. Both buffers of a snapshot are
// another player's data: each is verified before it is read, and the
// extended buffer's Brotli output is capped.
//
// The message records are only declared here: the message enumerations and
// the table enumerations share names, so no source may see both headers.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "messages/common/NestedBuffer.h"

namespace VORN::NetPacket {
struct sNetArenaDeckBasicInfoT;
struct sNetArenaDeckExtInfoT;
struct sNetWebArenaDeckInfoT;
struct sNetArenaHistoryT;
}  // namespace VORN::NetPacket

namespace AiArenaLib {

// A deck of three heroes with full equipment and skills decodes to a few KB.
inline constexpr size_t kMaxDeckExtInfoBytes = size_t{1} << 20;

// A snapshot buffer that cannot be read: empty, malformed, not a valid
// Brotli stream, or larger than the cap (the messages' nested-buffer error).
using ArenaDeckError = VORN::NetPacket::NestedBufferError;

// The client's one capped Brotli decoder; throws ArenaDeckError when the
// stream is invalid, truncated, followed by more bytes, or decodes to over maxBytes.
using VORN::NetPacket::DecompressBrotli;

struct ArenaDeckSnapshot {
  std::shared_ptr<VORN::NetPacket::sNetArenaDeckBasicInfoT> Basic;
  std::shared_ptr<VORN::NetPacket::sNetArenaDeckExtInfoT> Ext;
};

// Each returns a record, never null, or throws ArenaDeckError.
std::shared_ptr<VORN::NetPacket::sNetArenaDeckBasicInfoT> ReadDeckBasicInfo(std::span<const uint8_t> bytes);
std::shared_ptr<VORN::NetPacket::sNetArenaDeckExtInfoT> ReadDeckExtInfo(std::span<const uint8_t> compressed,
                                                                         size_t maxBytes = kMaxDeckExtInfoBytes);
ArenaDeckSnapshot ReadArenaDeck(const VORN::NetPacket::sNetWebArenaDeckInfoT& deck,
                                size_t maxExtBytes = kMaxDeckExtInfoBytes);
// Whole buffers of one snapshot record or of a stored battle (files, tests).
std::shared_ptr<VORN::NetPacket::sNetWebArenaDeckInfoT> ReadWebArenaDeckInfo(std::span<const uint8_t> bytes);
std::shared_ptr<VORN::NetPacket::sNetArenaHistoryT> ReadArenaHistory(std::span<const uint8_t> bytes);

}  // namespace AiArenaLib
