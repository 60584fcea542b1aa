#include "net/tcp/FrameCutter.h"

#include <cstring>

namespace Arvelin {

FrameCutter::FrameCutter() : _readBuffer(std::make_unique<uint8_t[]>(READ_BUFFER_SIZE)) {}

bool FrameCutter::Store(std::span<const uint8_t> bytes) {
  // At most one partial frame (< 65535) plus one receive fits; more means
  // the caller broke the one-receive rule.
  if (bytes.size() > READ_BUFFER_SIZE - _readSize) return false;
  if (!bytes.empty()) std::memcpy(_readBuffer.get() + _readSize, bytes.data(), bytes.size());
  _readSize += bytes.size();
  return true;
}

}  // namespace Arvelin
