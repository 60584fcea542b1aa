// The game's Brotli unpacking on arbitrary bytes, with its own cap: the
// result is never larger than the cap, and a bad stream throws
// InvalidDataException, nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "runtime/Brotli.h"
#include "runtime/Exceptions.h"
#include "shell/Extensions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    if (VORN::Extensions::DecompressFromBrotli(std::span<const uint8_t>(data, size)).size() >
        runtime::kBrotliMaxDecodedBytes)
      std::abort();
  } catch (const runtime::InvalidDataException&) {
  }
  return 0;
}
