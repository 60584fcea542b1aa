#include "messages/common/NestedBuffer.h"

#include <brotli/encode.h>

#include "runtime/Brotli.h"
#include "runtime/Exceptions.h"

namespace VORN::NetPacket {

void ThrowNestedBufferError(const char* table, const char* what) {
  throw NestedBufferError(std::string(table) + " " + what);
}

std::vector<uint8_t> DecompressBrotli(std::span<const uint8_t> compressed, size_t maxBytes) {
  // One capped decoder for the whole client; its refusal keeps this layer's error type.
  try {
    return runtime::BrotliDecompress(compressed, maxBytes);
  } catch (const runtime::InvalidDataException& e) {
    throw NestedBufferError(e.what());
  }
}

std::vector<uint8_t> CompressBrotli(std::span<const uint8_t> bytes, int quality, int windowBits) {
  std::vector<uint8_t> out(BrotliEncoderMaxCompressedSize(bytes.size()) + 16);
  size_t size = out.size();
  if (BrotliEncoderCompress(quality, windowBits, BROTLI_MODE_GENERIC, bytes.size(), bytes.data(), &size,
                            out.data()) == BROTLI_FALSE) {
    throw NestedBufferError("brotli encoder failed");
  }
  out.resize(size);
  return out;
}

}  // namespace VORN::NetPacket
