// The censor on arbitrary bytes: the input's first line is the word list
// (words split at '|'), the rest the message. The result is valid UTF-8 and
// as long as the message in UTF-16 units (every unit is kept or becomes one
// asterisk); nothing may throw.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Text.h"
#include "runtime/Utf8.h"
#include "shell/BadWordFilter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const size_t line = all.find('\n');
  const std::string_view list = all.substr(0, line == std::string_view::npos ? all.size() : line);
  const std::string_view message = line == std::string_view::npos ? std::string_view() : all.substr(line + 1);
  std::vector<std::string> words;
  for (size_t start = 0;;) {
    const size_t bar = list.find('|', start);
    words.emplace_back(list.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  const VORN::BadWordFilter filter(words);
  const std::string out = filter.Censor(message);
  const std::span<const uint8_t> outBytes(reinterpret_cast<const uint8_t*>(out.data()), out.size());
  if (runtime::DecodeUtf8Lossy(outBytes) != out) std::abort();
  const std::string valid = runtime::DecodeUtf8Lossy(std::span<const uint8_t>(data + (size - message.size()), message.size()));
  if (runtime::Utf16Length(out) != runtime::Utf16Length(valid)) std::abort();
  return 0;
}
