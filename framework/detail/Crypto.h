#pragma once
// The few primitives the framework needs, over OpenSSL's libcrypto.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Arvelin::detail {

using Bytes = std::vector<uint8_t>;

inline std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// PBKDF2 (RFC 8018) with HMAC-SHA1.
Bytes Pbkdf2HmacSha1(std::span<const uint8_t> password, std::span<const uint8_t> salt, int iterations, size_t length);

Bytes Md5(std::span<const uint8_t> data);
Bytes Sha256(std::span<const uint8_t> data);
// Lower-case hexadecimal, two digits per byte, first byte first.
std::string ToHexLower(std::span<const uint8_t> bytes);

// AES in CBC mode with a 16-, 24- or 32-byte key and a 16-byte IV. With
// padding, PKCS#7. Encrypt throws std::runtime_error on a bad key or IV size
// (or, without padding, a length that is not whole blocks); Decrypt answers
// nothing for any failure (size, padding, cipher).
Bytes AesCbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv, std::span<const uint8_t> plain,
                    bool padding = true);
std::optional<Bytes> AesCbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                   std::span<const uint8_t> cipher, bool padding = true);

// Bytes from the system's cryptographic random generator; throws
// std::runtime_error if it cannot deliver.
Bytes RandomBytes(size_t count);

}  // namespace Arvelin::detail
