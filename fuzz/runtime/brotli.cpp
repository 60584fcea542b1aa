// Arbitrary bytes as a packed stream: the decoder either returns at most the
// cap or throws InvalidDataException, nothing else. A small cap keeps bombs
// from dominating the run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "runtime/Brotli.h"
#include "runtime/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kCap = 1 << 20;
  try {
    if (runtime::BrotliDecompress(std::span<const uint8_t>(data, size), kCap).size() > kCap) std::abort();
  } catch (const runtime::InvalidDataException&) {
  }
  return 0;
}
