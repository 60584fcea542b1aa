/*
 * Wraps Brotli for buffers nested in records, reporting each failure as a NestedBufferError.
 * Decoding streams through a fixed stack chunk into a growing vector, so the size cap is checked
 * as output appears. Encoding is one call into a buffer sized beforehand.
 */
#include "messages/common/NestedBuffer.h"

#include <brotli/decode.h>
#include <brotli/encode.h>

namespace VORN::NetPacket {

void ThrowNestedBufferError(const char* table, const char* what) {
  throw NestedBufferError(std::string(table) + " " + what);
}

std::vector<uint8_t> DecompressBrotli(std::span<const uint8_t> compressed, size_t maxBytes) {
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> state(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!state) throw NestedBufferError("brotli decoder could not be created");
  std::vector<uint8_t> out;
  size_t availIn = compressed.size();
  const uint8_t* nextIn = compressed.data();
  uint8_t chunk[16384];
  for (;;) {
    size_t availOut = sizeof chunk;
    uint8_t* nextOut = chunk;
    const BrotliDecoderResult r =
        BrotliDecoderDecompressStream(state.get(), &availIn, &nextIn, &availOut, &nextOut, nullptr);
    const size_t produced = sizeof chunk - availOut;
    // out never exceeds maxBytes, so this subtraction cannot wrap. With a cap of 20000, a first
    // full chunk of 16384 leaves 3616, and a second chunk of 3617 throws before it is appended.
    if (produced > maxBytes - out.size()) {
      throw NestedBufferError("brotli stream decodes to more than " + std::to_string(maxBytes) + " bytes");
    }
    out.insert(out.end(), chunk, chunk + produced);
    switch (r) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        if (availIn != 0) throw NestedBufferError("bytes follow the end of the brotli stream");
        return out;
      // The decoder keeps its state and input position, so the next pass continues with an emptied
      // chunk.
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        break;
      // All input was offered from the first call, so a request for more means the stream stops
      // early.
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
        throw NestedBufferError("brotli stream is truncated");
      default:
        throw NestedBufferError(std::string("brotli stream is invalid: ") +
                                BrotliDecoderErrorString(BrotliDecoderGetErrorCode(state.get())));
    }
  }
}

std::vector<uint8_t> CompressBrotli(std::span<const uint8_t> bytes, int quality, int windowBits) {
  std::vector<uint8_t> out(BrotliEncoderMaxCompressedSize(bytes.size()) + 16);
  size_t size = out.size();
  // size goes in as the capacity of out and comes back as the length written, which the resize
  // below trims to.
  if (BrotliEncoderCompress(quality, windowBits, BROTLI_MODE_GENERIC, bytes.size(), bytes.data(), &size,
                            out.data()) == BROTLI_FALSE) {
    throw NestedBufferError("brotli encoder failed");
  }
  out.resize(size);
  return out;
}

}  // namespace VORN::NetPacket
