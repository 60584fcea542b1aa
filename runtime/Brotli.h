#pragma once
// Brotli (RFC 7932) packing of byte buffers exchanged with the side servers.
// Unpacking is capped: a small stream can expand without bound, so a stream
// that decodes to more than the cap is refused instead of exhausting memory.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace runtime {

inline constexpr size_t kBrotliMaxDecodedBytes = size_t{16} << 20;  // 16 MiB

// Packs with the library's default quality and window.
std::vector<uint8_t> BrotliCompress(std::span<const uint8_t> raw);

// Decodes one whole stream. Throws InvalidDataException when the stream is
// corrupt, truncated, followed by further bytes, or decodes to more than
// `maxBytes`; memory use stays within `maxBytes` plus one work chunk.
std::vector<uint8_t> BrotliDecompress(std::span<const uint8_t> packed, size_t maxBytes = kBrotliMaxDecodedBytes);

}  // namespace runtime
