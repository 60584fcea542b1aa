// Arbitrary text as a URL: unescaped, and its query split into pairs.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/Utils.h"
#include "runtime/Exceptions.h"
#include "runtime/Url.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    (void)runtime::UrlUnescape(text);
  } catch (const runtime::Exception&) {
  }
  try {
    (void)Arvelin::Utils::ParseQueryString(text);
  } catch (const runtime::Exception&) {
  }
  return 0;
}
