// The bad-word list and the name test on arbitrary words and names: the
// bytes split at newlines into words, the last piece is the name. Words that
// are no pattern, empty words and invalid UTF-8 must neither throw nor crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "tables/gen/cBadWordNameTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  VORN::cBadWordNameTable table("BadWordNameTable", true);
  table.New();
  int64_t index = 0;
  size_t start = 0;
  for (size_t nl; (nl = bytes.find('\n', start)) != std::string_view::npos; start = nl + 1) {
    auto r = std::make_shared<VORN::cBadWordNameTable::Record>();
    r->BAD_WORD_INDEX = ++index;
    r->BAD_WORD_KR = std::string(bytes.substr(start, nl - start));
    table.AddRecord(r);
  }
  table.InitBadWords();
  (void)table.DetectBadWordFromName(std::string(bytes.substr(start)));
  (void)table.DetectBadWordFromName(std::string(bytes));
  return 0;
}
