#pragma once
// One received frame, header included, in storage placed so that the payload
// (offset 5) starts on an 8-byte boundary: FlatBuffers reads its scalars in
// place, and a payload at an odd address would be read misaligned. The
// storage comes from a bounded pool shared by the threads (the network
// thread makes frames, the main thread lets them go), so a steady stream of
// frames takes nothing from the heap.
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "net/tcp/NetConsts.h"

namespace Arvelin {

class NetFrame {
 public:
  static constexpr size_t LEAD = 8 - NET_PACKET_HEADER_SIZE;  // 3

  NetFrame() = default;
  explicit NetFrame(std::span<const uint8_t> bytes);
  NetFrame(NetFrame&& o) noexcept
      : words_(std::exchange(o.words_, nullptr)), size_(std::exchange(o.size_, 0)),
        sizeClass_(o.sizeClass_) {}
  NetFrame& operator=(NetFrame&& o) noexcept {
    if (this != &o) {
      Release();
      words_ = std::exchange(o.words_, nullptr);
      size_ = std::exchange(o.size_, 0);
      sizeClass_ = o.sizeClass_;
    }
    return *this;
  }
  NetFrame(const NetFrame&) = delete;
  NetFrame& operator=(const NetFrame&) = delete;
  ~NetFrame() { Release(); }

  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }
  uint8_t* data() { return base() + LEAD; }
  const uint8_t* data() const { return base() + LEAD; }
  std::span<const uint8_t> bytes() const { return {data(), size_}; }
  std::span<uint8_t> mutableBytes() { return {data(), size_}; }
  // Message id at offset 2 (0 for a frame shorter than the header).
  uint16_t pid() const { return size_ >= NET_PACKET_HEADER_SIZE ? ReadU16(data() + 2) : 0; }
  uint8_t keyIndex() const { return size_ >= NET_PACKET_HEADER_SIZE ? data()[NET_ENCRYPT_PACKET_POS] : 0; }

  // Storage the pool holds for the next frames (tests, benchmarks).
  static size_t PooledBytes();

 private:
  uint8_t* base() const { return reinterpret_cast<uint8_t*>(words_); }
  void Release() noexcept;
  uint64_t* words_ = nullptr;
  size_t size_ = 0;
  uint8_t sizeClass_ = 0;
};

// The payload of a frame whose data() is NetFrame-aligned.
inline std::span<const uint8_t> PayloadOf(std::span<const uint8_t> frame, int offset) {
  if (offset < 0 || static_cast<size_t>(offset) > frame.size()) return {};
  return frame.subspan(static_cast<size_t>(offset));
}

}  // namespace Arvelin
