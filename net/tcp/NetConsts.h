#pragma once
// Layout of the TCP frame shared with the world and game servers:
// u16 length (header included), u16 message id, u8 key index, payload.
#include <cstddef>
#include <cstdint>

namespace Arvelin {

inline constexpr int NET_PACKET_SIZE_T_SIZE = 2;
inline constexpr int NET_PACKET_PID_SIZE = 2;
inline constexpr int NET_ENCRYPT_PACKET_KEY_SIZE = 1;
inline constexpr int NET_PACKET_HEADER_SIZE = 5;
inline constexpr int NET_ENCRYPT_PACKET_POS = 4;
inline constexpr int NET_PACKET_BUFFER_MAX_SIZE = 65535;
// The largest message a frame can carry.
inline constexpr int NET_PACKET_MESSAGE_MAX_SIZE = NET_PACKET_BUFFER_MAX_SIZE - NET_PACKET_HEADER_SIZE;

inline uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline void WriteU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace Arvelin
