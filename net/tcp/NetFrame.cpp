#include "net/tcp/NetFrame.h"

#include <cstring>

namespace Arvelin {

NetFrame::NetFrame(std::span<const uint8_t> bytes) : size_(bytes.size()) {
  const size_t words = (LEAD + bytes.size() + 7) / 8;
  words_ = std::make_unique_for_overwrite<uint64_t[]>(words == 0 ? 1 : words);
  if (!bytes.empty()) std::memcpy(data(), bytes.data(), bytes.size());
}

}  // namespace Arvelin
