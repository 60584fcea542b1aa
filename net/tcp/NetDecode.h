#pragma once
// Reading a received message out of a frame. Every payload is verified
// before it is read; payloads of NetFrame storage are aligned and verified
// in place, anything else is first copied to aligned storage.
#include <cstdint>
#include <memory>
#include <span>

#include "messages/common/Codec.h"
#include "net/tcp/NetFrame.h"

namespace VORN {

template <class Table>
std::shared_ptr<typename NetPacket::RecordTraits<Table>::Record> DecodePayload(std::span<const uint8_t> frame,
                                                                                int offset) {
  const auto payload = Arvelin::PayloadOf(frame, offset);
  if (reinterpret_cast<uintptr_t>(payload.data()) % alignof(uint64_t) != 0) {
    return NetPacket::Decode<Table>(payload);
  }
  auto record = NetPacket::UnPackVerified<Table>(payload.data(), payload.size());
  if (!record) NetPacket::LogDecodeFailure(NetPacket::RecordTraits<Table>::FullName, payload.size());
  return record;
}

}  // namespace VORN
