// Stored preference texts from outside (an edited or damaged store): opening
// one never throws, and a text that opens is a value followed by its digest.
// With a leading 0x01 the rest is taken as plain bytes and enciphered first,
// so the digest split and the text decoding see arbitrary input too. The
// opened text also goes through the typed parsers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/SecurityPlayerPrefs.h"
#include "framework/detail/NumberParse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string stored(reinterpret_cast<const char*>(data), size);
  if (size > 0 && data[0] == 0x01) {
    stored = Utility::SecurityPlayerPrefs::Encrypt(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  }
  const std::string value = Utility::detail::OpenStoredValue(stored);
  if (!value.empty() && Utility::detail::OpenStoredValue(Utility::SecurityPlayerPrefs::Encrypt(
                            value + Utility::SecurityPlayerPrefs::MakeHash(value))) != value) {
    std::abort();
  }
  const std::string text(reinterpret_cast<const char*>(data), size);
  int64_t i = 0;
  double d = 0;
  bool b = false;
  (void)Arvelin::detail::ParseInteger(text, INT64_MIN, INT64_MAX, i);
  (void)Arvelin::detail::ParseFloating(text, true, d);
  (void)Arvelin::detail::ParseBool(text, b);
  return 0;
}
