#pragma once
// The builders of one side-server client: rented for a request, given back
// cleared once its completion has run. No upper bound, no lock: every rent and
// return happens on the main thread.
#include <cstdint>
#include <deque>
#include <memory>

namespace flatbuffers {
class FlatBufferBuilder;
}

namespace VORN::NetPacket {

class PoolFlatBufferBuilder {
 public:
  static constexpr int32_t BUILDER_SIZE = 1024;

  explicit PoolFlatBufferBuilder(int32_t capacity);
  ~PoolFlatBufferBuilder();
  PoolFlatBufferBuilder(const PoolFlatBufferBuilder&) = delete;
  PoolFlatBufferBuilder& operator=(const PoolFlatBufferBuilder&) = delete;

  // The oldest queued builder, or a new one when none is queued.
  std::unique_ptr<flatbuffers::FlatBufferBuilder> Rent();
  void Return(std::unique_ptr<flatbuffers::FlatBufferBuilder> builder);

  size_t Count() const { return _pool.size(); }
  // Builders made since construction, the first `capacity` included.
  uint64_t Made() const { return _made; }

 private:
  std::unique_ptr<flatbuffers::FlatBufferBuilder> Make();
  std::deque<std::unique_ptr<flatbuffers::FlatBufferBuilder>> _pool;
  uint64_t _made = 0;
};

}  // namespace VORN::NetPacket
