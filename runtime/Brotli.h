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

inline constexpr int kBrotliDefaultQuality = 11;
inline constexpr int kBrotliDefaultWindow = 22;

// Packs at `quality` (0 to 11) with a window of 2^`window` bytes (10 to 24);
// values outside those ranges are taken as the nearest one.
std::vector<uint8_t> BrotliCompress(std::span<const uint8_t> raw, int quality = kBrotliDefaultQuality,
                                    int window = kBrotliDefaultWindow);

// Decodes one whole stream. Throws InvalidDataException when the stream is
// corrupt, truncated, followed by further bytes, or decodes to more than
// `maxBytes`; memory use stays within `maxBytes` plus one work chunk.
std::vector<uint8_t> BrotliDecompress(std::span<const uint8_t> packed, size_t maxBytes = kBrotliMaxDecodedBytes);

}  // namespace runtime
