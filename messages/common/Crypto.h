#pragma once

// Small cryptographic helpers of the sign-in messages (OpenSSL).

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace VORN::NetPacket {

// Fills the bytes from the operating system's CSPRNG; throws
// runtime::InvalidOperationException when the generator fails.
void RandomBytes(std::span<uint8_t> out);

std::array<uint8_t, 32> Sha256(std::span<const uint8_t> data);

// RFC 4648 section 5 ("+" as "-", "/" as "_"), without "=" padding.
std::string Base64UrlNoPad(std::span<const uint8_t> data);

// Lower-case hexadecimal, two digits per byte.
std::string HexLower(std::span<const uint8_t> data);

// A random (version 4) GUID as 36 lower-case characters with hyphens.
std::string NewGuidText();

}  // namespace VORN::NetPacket
