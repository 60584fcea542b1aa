// Arbitrary bytes through the decipherers: URL-safe Base64, the enciphered
// file form and the Base64 text form give bytes or a clear failure.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "framework/FileSecurity.h"
#include "framework/Utils.h"
#include "runtime/Base64.h"
#include "runtime/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    (void)runtime::FromBase64Url(text);
  } catch (const runtime::Exception&) {
  }
  (void)Utility::FileSecurity::Decrypt(bytes);
  static const uint8_t key[32] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                  17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
  static const uint8_t iv[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
  try {
    (void)Arvelin::Utils::DecryptBase64Text(text, key, iv);
  } catch (const runtime::Exception&) {
    // A format or cipher error: both are the reader's refusals.
  }
  return 0;
}
