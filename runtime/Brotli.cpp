/*
 * Packs and unpacks byte buffers with the Brotli library. Packing is one call into a buffer of the
 * library's worst-case size, while unpacking runs the streaming decoder chunk by chunk so that the
 * size cap is tested as output appears. Failures of either become exceptions.
 */
#include "runtime/Brotli.h"

#include <brotli/decode.h>
#include <brotli/encode.h>

#include <algorithm>
#include <memory>
#include <string>

#include "runtime/Exceptions.h"

namespace runtime {

std::vector<uint8_t> BrotliCompress(std::span<const uint8_t> raw, int quality, int window) {
  quality = std::clamp(quality, BROTLI_MIN_QUALITY, BROTLI_MAX_QUALITY);
  window = std::clamp(window, BROTLI_MIN_WINDOW_BITS, BROTLI_MAX_WINDOW_BITS);
  // The library's bound is 0 when the size does not fit a size_t, hence the empty test below.
  std::vector<uint8_t> out(BrotliEncoderMaxCompressedSize(raw.size()));
  size_t outSize = out.size();
  if (out.empty() ||
      !BrotliEncoderCompress(quality, window, BROTLI_DEFAULT_MODE, raw.size(), raw.data(), &outSize, out.data()))
    throw InvalidOperationException("brotli encoder failed");
  // outSize went in as the capacity and came back as the packed length.
  out.resize(outSize);
  return out;
}

std::vector<uint8_t> BrotliDecompress(std::span<const uint8_t> packed, size_t maxBytes) {
  // The unique_ptr destroys the decoder on the throwing paths as well.
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> state(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!state) throw InvalidOperationException("brotli decoder could not be created");
  std::vector<uint8_t> out;
  size_t availIn = packed.size();
  const uint8_t* nextIn = packed.data();
  uint8_t chunk[16384];
  for (;;) {
    size_t availOut = sizeof chunk;
    uint8_t* nextOut = chunk;
    const BrotliDecoderResult r =
        BrotliDecoderDecompressStream(state.get(), &availIn, &nextIn, &availOut, &nextOut, nullptr);
    const size_t produced = sizeof chunk - availOut;
    // Tested before the chunk is appended, so out never exceeds maxBytes and the subtraction
    // cannot wrap. With a cap of 10 and 8 bytes held, 3 more are refused.
    if (produced > maxBytes - out.size())
      throw InvalidDataException("brotli stream decodes to more than " + std::to_string(maxBytes) + " bytes");
    out.insert(out.end(), chunk, chunk + produced);
    switch (r) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        if (availIn != 0) throw InvalidDataException("bytes follow the end of the brotli stream");
        return out;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        // Leaves only the switch; the loop goes on with an emptied chunk and the advanced input
        // pointer.
        break;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
        // The decoder was given the whole input at the start, so a wish for more means the stream
        // is cut short.
        throw InvalidDataException("brotli stream is truncated");
      default:
        throw InvalidDataException(std::string("brotli stream is invalid: ") +
                                   BrotliDecoderErrorString(BrotliDecoderGetErrorCode(state.get())));
    }
  }
}

}  // namespace runtime
