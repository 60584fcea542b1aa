#pragma once
// The shared request builder: a FlatBuffers builder that also takes a
// message laid out by hand in its own memory (the requests sent many times a
// second), as Finish would leave the same bytes.
#include <cstddef>
#include <cstdint>

#include "flatbuffers/flatbuffers.h"

namespace VORN::NetPacket {

class RequestBuilder : public flatbuffers::FlatBufferBuilder {
 public:
  explicit RequestBuilder(size_t capacity) : flatbuffers::FlatBufferBuilder(capacity) {}

  // Room for `size` bytes in front of an empty builder; the message is
  // written back to front from its end.
  uint8_t* Claim(size_t size) { return buf_.make_space(size); }
  // The last `size` bytes of the claimed room are the finished message,
  // whose widest element is `minalign` bytes.
  void Commit(size_t size, size_t claimed, size_t minalign) {
    buf_.pop(claimed - size);
    minalign_ = minalign;
    finished = true;
  }
};

}  // namespace VORN::NetPacket
