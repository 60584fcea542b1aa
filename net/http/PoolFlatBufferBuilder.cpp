/*
 * Keeps FlatBuffers builders in a first-in, first-out queue so that requests reuse their memory;
 * with the queue empty a rent makes a new builder instead of waiting.
 */
#include "net/http/PoolFlatBufferBuilder.h"

#include "flatbuffers/flatbuffers.h"

namespace VORN::NetPacket {

PoolFlatBufferBuilder::PoolFlatBufferBuilder(int32_t capacity) {
  for (int32_t i = 0; i < capacity; ++i) _pool.push_back(Make());
}

PoolFlatBufferBuilder::~PoolFlatBufferBuilder() = default;

std::unique_ptr<flatbuffers::FlatBufferBuilder> PoolFlatBufferBuilder::Make() {
  ++_made;
  return std::make_unique<flatbuffers::FlatBufferBuilder>(BUILDER_SIZE);
}

std::unique_ptr<flatbuffers::FlatBufferBuilder> PoolFlatBufferBuilder::Rent() {
  if (_pool.empty()) return Make();
  auto builder = std::move(_pool.front());
  _pool.pop_front();
  return builder;
}

void PoolFlatBufferBuilder::Return(std::unique_ptr<flatbuffers::FlatBufferBuilder> builder) {
  if (!builder) return;
  // Clear drops the old message but keeps the allocated buffer, so the next rent starts empty.
  builder->Clear();
  _pool.push_back(std::move(builder));
}

}  // namespace VORN::NetPacket
