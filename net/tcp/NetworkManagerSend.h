#pragma once
// The two request forms every Send and SendNtfy method of NetworkManager
// follows. Included by the request sources, not by NetworkManager.h, to keep
// the generated message code out of widely included headers.
#include <functional>
#include <memory>

#include "flatbuffers/flatbuffers.h"
#include "messages/common/Codec.h"
#include "net/tcp/NetDecode.h"
#include "net/tcp/NetworkManager.h"

namespace VORN {

// Paired: pack, frame and send; the reply's record reaches onResponse.
template <class ReplyTable, class SendRecord>
void SendPaired(NetworkManager& nm, uint32_t sendId, const SendRecord& record,
                std::function<void(std::shared_ptr<typename NetPacket::RecordTraits<ReplyTable>::Record>)> onResponse) {
  auto& fbb = nm._bufferBuilder();
  fbb.Clear();
  fbb.Finish(SendRecord::Pack(fbb, &record));
  nm.SendPairedFrame(sendId, [onResponse = std::move(onResponse)](std::span<const uint8_t> frame, int offset) {
    auto reply = DecodePayload<ReplyTable>(frame, offset);
    if (reply && onResponse) onResponse(std::move(reply));
  });
}

// One-way: pack, frame and send; nothing comes back.
template <class SendRecord>
void SendOneWay(NetworkManager& nm, uint32_t sendId, const SendRecord& record) {
  auto& fbb = nm._bufferBuilder();
  fbb.Clear();
  fbb.Finish(SendRecord::Pack(fbb, &record));
  nm.UpdatePacketBuffer(sendId);
}

}  // namespace VORN
