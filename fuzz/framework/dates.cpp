// Arbitrary text through the date readers: the exact formats the client
// names and the framework's lenient and UTC readers give a date or a format
// error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/Extensions.h"
#include "runtime/DateTime.h"
#include "runtime/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte picks the format; the rest is the text.
  static constexpr std::string_view kFormats[] = {
      "yyyy-MM-dd HH:mm:ss", "HH:mm:ss.ffff", "yyyy-MM-dd", "yyyyMMddHHmmss", "yyyy.MM.dd HH:mm", "MM/dd/yyyy",
  };
  const std::string_view text(reinterpret_cast<const char*>(data) + (size ? 1 : 0), size ? size - 1 : 0);
  const std::string_view format = kFormats[size ? data[0] % std::size(kFormats) : 0];
  try {
    (void)runtime::DateTime::ParseExact(text, format);
  } catch (const runtime::Exception&) {
  }
  try {
    (void)Arvelin::Extensions::ToDateTimeUtc(text);
  } catch (const runtime::Exception&) {
  }
  try {
    (void)Arvelin::Extensions::AsDateTime(text);
  } catch (const runtime::Exception&) {
  }
  return 0;
}
