#pragma once
// Readers of reply bodies, pooled per client: each keeps an 8-byte aligned
// copy of the body it was last given, so a steady stream of replies reuses
// the same storage.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace VORN::NetPacket {

class ByteBufferReader {
 public:
  void Assign(std::span<const uint8_t> bytes);
  const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(_words.data()); }
  size_t size() const { return _size; }

 private:
  std::vector<uint64_t> _words;
  size_t _size = 0;
};

class ByteBufferPool {
 public:
  // A queued reader, or a new one when none is queued.
  std::unique_ptr<ByteBufferReader> Rent();
  void Return(std::unique_ptr<ByteBufferReader> reader);
  uint64_t Made() const { return _made; }

 private:
  std::vector<std::unique_ptr<ByteBufferReader>> _free;
  uint64_t _made = 0;
};

}  // namespace VORN::NetPacket
