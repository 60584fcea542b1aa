#pragma once
// The game server's pushes by id (generated from net/handlers/Pushes.rows).
#include <cstdint>
#include <optional>
#include <span>

#include "net/tcp/TcpClientNtfyManager.h"

namespace VORN {

// Decodes the frame as the push of its id and hands it to the handler on
// `nm`: none when the id is no push, false when the payload did not decode
// (nothing was handed over), true when it was delivered.
std::optional<bool> DispatchPush(TcpClientNtfyManager* nm, uint32_t pid, std::span<const uint8_t> frame, int offset);

}  // namespace VORN
