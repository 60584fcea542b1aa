#pragma once
// The two request forms every Send and SendNtfy method of NetworkManager
// follows: the method takes the fields of its request record sNetSend_<Name>T
// and fills the record; a paired one also takes onResponse. Included by the
// request sources, not by NetworkManager.h, to keep the generated message
// code out of widely included headers.
#include <functional>
#include <memory>

#include "flatbuffers/flatbuffers.h"
#include "messages/c2s/RequestWriters.h"
#include "messages/common/Codec.h"
#include "messages/common/RequestBuilder.h"
#include "net/tcp/NetDebug.h"
#include "net/tcp/NetDecode.h"
#include "net/tcp/NetworkManager.h"
#include "net/tcp/ReplyHandlers.h"

namespace VORN {

// The reply record of a refused request: empty but for the refused code in
// its result field (Result, or ResultType where the schema names it so);
// none for a reply without one.
template <class Record>
std::shared_ptr<Record> RefusedReply(eNetResultType code) {
  if constexpr (requires(Record r, eNetResultType c) { r.Result = c; }) {
    auto reply = std::make_shared<Record>();
    reply->Result = code;
    return reply;
  } else if constexpr (requires(Record r, eNetResultType c) { r.ResultType = c; }) {
    auto reply = std::make_shared<Record>();
    reply->ResultType = code;
    return reply;
  } else {
    return nullptr;
  }
}

// What a paired request registers: the reply's record reaches onResponse
// (unpacked and dropped without one), or the refused reply when the server
// refuses the request or its reply does not decode.
template <class ReplyTable>
struct PairedReply {
  using Record = typename NetPacket::RecordTraits<ReplyTable>::Record;
  using Handler = std::function<void(std::shared_ptr<Record>)>;
  static void OnFrame(const Handler& onResponse, std::span<const uint8_t> frame, int offset) {
    auto reply = DecodePayload<ReplyTable>(frame, offset);
    if (!reply) {
      // Ends as FAIL, shown once whether or not the caller shows it.
      NetDebug::LogError("A reply did not decode: its request ends as FAIL");
      RequestEnding(eNetResultType::FAIL).Refuse(true, [&] { return OnRefused(onResponse, eNetResultType::FAIL); });
      return;
    }
    if (onResponse) onResponse(std::move(reply));
  }
  static bool OnRefused(const Handler& onResponse, eNetResultType code) {
    auto reply = RefusedReply<Record>(code);
    if (!reply) {
      if (!onResponse.template target<TakesEveryRefusal<Record>>()) return false;
      reply = std::make_shared<Record>();
    }
    RefusalMark refusal;
    if (onResponse) onResponse(std::move(reply));
    return true;
  }
};

template <class ReplyTable>
RecvCompletion PairedCompletion(typename PairedReply<ReplyTable>::Handler onResponse) {
  using P = PairedReply<ReplyTable>;
  return RecvCompletion::Held<typename P::Handler, &P::OnFrame, &P::OnRefused>(std::move(onResponse));
}

// The record as the finished message in the shared builder: written by hand
// where a writer exists for it (the same bytes, without the builder's
// bookkeeping), packed otherwise.
template <class SendRecord>
void PackRequest(NetworkManager& nm, const SendRecord& record) {
  auto& fbb = nm._bufferBuilder();
  fbb.Clear();
  if constexpr (requires(NetPacket::RequestBuilder& b) { WriteRequest(b, record); }) {
    if (WriteRequest(nm.requestBuilder(), record)) return;
  }
  fbb.Finish(SendRecord::Pack(fbb, &record));
}

// Paired: pack, frame and send; the completion waits for the reply.
template <class ReplyTable, class SendRecord>
void SendPaired(NetworkManager& nm, uint32_t sendId, const SendRecord& record,
                std::function<void(std::shared_ptr<typename NetPacket::RecordTraits<ReplyTable>::Record>)> onResponse) {
  PackRequest(nm, record);
  nm.SendPairedFrame(sendId, PairedCompletion<ReplyTable>(std::move(onResponse)));
}

// One-way: pack, frame and send; nothing comes back.
template <class SendRecord>
void SendOneWay(NetworkManager& nm, uint32_t sendId, const SendRecord& record) {
  PackRequest(nm, record);
  nm.UpdatePacketBuffer(sendId);
}

}  // namespace VORN
