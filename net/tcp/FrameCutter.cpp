#include "net/tcp/FrameCutter.h"

#include <cstring>

namespace Arvelin {

FrameCutter::FrameCutter() : buffer_(std::make_unique<uint8_t[]>(READ_BUFFER_SIZE)) {}

bool FrameCutter::Store(std::span<const uint8_t> bytes) {
  // At most one partial frame (< 65535) plus one receive fits; more means
  // the caller broke the one-receive rule.
  if (bytes.size() > READ_BUFFER_SIZE - readSize_) return false;
  if (!bytes.empty()) std::memcpy(buffer_.get() + readSize_, bytes.data(), bytes.size());
  readSize_ += bytes.size();
  return true;
}

}  // namespace Arvelin
