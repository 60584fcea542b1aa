/*
 * Lends out readers that copy reply bytes into whole words, the last returned going first; the
 * renter owns one until Return.
 */
#include "net/http/ByteBufferPool.h"

#include <cstring>

namespace VORN::NetPacket {

void ByteBufferReader::Assign(std::span<const uint8_t> bytes) {
  // Rounds up: 9 bytes take 2 words, 0 take none.
  _words.resize((bytes.size() + sizeof(uint64_t) - 1) / sizeof(uint64_t));
  if (!bytes.empty()) std::memcpy(_words.data(), bytes.data(), bytes.size());
  _size = bytes.size();
}

std::unique_ptr<ByteBufferReader> ByteBufferPool::Rent() {
  if (_free.empty()) {
    ++_made;
    return std::make_unique<ByteBufferReader>();
  }
  auto reader = std::move(_free.back());
  _free.pop_back();
  return reader;
}

void ByteBufferPool::Return(std::unique_ptr<ByteBufferReader> reader) {
  // Null is dropped, so Rent never hands one out.
  if (reader) _free.push_back(std::move(reader));
}

}  // namespace VORN::NetPacket
