#pragma once
// The receive side of the frame protocol: bytes are appended as they arrive
// and every whole frame is handed on in order. A length field below the
// 5-byte header means the stream can no longer be trusted (there is no way
// to find the next frame), so the cutter reports it and keeps nothing; its
// owner closes the connection.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <cstring>
#include <span>

#include "net/tcp/NetConsts.h"

namespace Arvelin {

class FrameCutter {
 public:
  static constexpr size_t READ_BUFFER_SIZE = 524280;

  enum class Result { Ok, BadLength };

  FrameCutter();
  // Appends up to 65535 bytes and calls onFrame with each whole frame (a
  // view into the cutter's buffer, valid during the call).
  template <class F>
  Result Append(std::span<const uint8_t> bytes, F&& onFrame);
  void Clear() { _readSize = 0; }
  size_t buffered() const { return _readSize; }
  // The length field of the last BadLength.
  size_t badLength() const { return _badLength; }

 private:
  bool Store(std::span<const uint8_t> bytes);
  std::unique_ptr<uint8_t[]> _readBuffer;
  size_t _readSize = 0;
  size_t _badLength = 0;
};

template <class F>
FrameCutter::Result FrameCutter::Append(std::span<const uint8_t> bytes, F&& onFrame) {
  if (!Store(bytes)) {
    _readSize = 0;
    return Result::BadLength;
  }
  size_t cursor = 0;
  while (_readSize - cursor >= 2) {
    const uint8_t* p = _readBuffer.get() + cursor;
    const size_t length = static_cast<size_t>(p[0] | (p[1] << 8));
    if (length < static_cast<size_t>(NET_PACKET_HEADER_SIZE)) {
      _badLength = length;
      _readSize = 0;
      return Result::BadLength;
    }
    if (_readSize - cursor < length) break;
    onFrame(std::span<const uint8_t>(p, length));
    cursor += length;
  }
  if (cursor > 0) {
    const size_t rest = _readSize - cursor;
    if (rest > 0) std::memmove(_readBuffer.get(), _readBuffer.get() + cursor, rest);
    _readSize = rest;
  }
  return Result::Ok;
}

}  // namespace Arvelin
