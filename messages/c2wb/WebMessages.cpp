/*
 * Maps web message ids to what the client needs for them: a reply decoder, the request's path and
 * whether the request has a token. One table, built at compile time from the message list, serves
 * all three lookups, and Find guards each access to it. A decoded reply carries either a record or
 * the reason there is none.
 */
#include "messages/c2wb/WebMessages.h"

#include <array>
#include <string>

#include "messages/c2wb/GuildActivity_records.h"
#include "messages/c2wb/Guild_records.h"
#include "messages/c2wb/Mail_records.h"
#include "messages/c2wb/Player_records.h"
#include "messages/c2wb/Ranking_records.h"
#include "messages/c2wb/TradeShip_records.h"
#include "messages/c2wb/WebMessageList.h"
#include "messages/common/Codec.h"

namespace VORN::NetPacket::C2WB {
namespace {

struct Message {
  eNetRecvPID id;
  bool carriesToken;
  DecodedReply (*decode)(std::span<const uint8_t> body);
};

template <class Table>
DecodedReply DecodeAs(std::span<const uint8_t> body) {
  // The copy lives only for this call, which is enough because the unpacked record does not point
  // into it.
  const AlignedBytes aligned(body);
  auto record = UnPackVerified<Table>(aligned.data(), aligned.size());
  if (!record) {
    LogDecodeFailure(RecordTraits<Table>::FullName, body.size());
    return {{}, eNoRecord::FailedVerification};
  }
  return {engine::Any(std::move(record)), eNoRecord::None};
}

// One row per name in the list: the token flag comes from the request record and the decoder from
// the reply table.
#define VORN_C2WB_ROW(Name) \
  Message{eNetRecvPID::Name, TokenCarrier<sNetSend_##Name##T>, &DecodeAs<sNetRecv_##Name>},
constexpr std::array kMessages{VORN_C2WB_MESSAGES(VORN_C2WB_ROW)};
#undef VORN_C2WB_ROW

// The list and the ids agree: the entry of the member named n has n's id as
// its place + 1, and every id of the enumeration has its entry.
constexpr bool ListMatchesIds() {
  for (size_t i = 0; i < kMessages.size(); ++i) {
    if (static_cast<uint32_t>(kMessages[i].id) != i + 1) return false;
  }
  // The loop alone would accept a list that lacks the last ids; comparing the count with both MAX
  // values catches that.
  return static_cast<size_t>(eNetRecvPID::MAX) == kMessages.size() &&
         static_cast<size_t>(eNetSendPID::MAX) == kMessages.size();
}
// Find indexes by id - 1 without comparing ids, so a list out of order must stop the build.
static_assert(ListMatchesIds());

const Message* Find(uint32_t id) {
  // Id 0 is refused first, since id - 1 would wrap to a huge index.
  if (id == 0 || id > kMessages.size()) return nullptr;
  return &kMessages[id - 1];
}

}  // namespace

const char* NoRecordText(eNoRecord reason) {
  switch (reason) {
    case eNoRecord::None: return "record";
    case eNoRecord::EmptyBody: return "empty body";
    case eNoRecord::NoReplyTable: return "no reply table for the id";
    case eNoRecord::FailedVerification: return "failed verification";
  }
  // Reached only by a value outside the enumeration.
  return "unknown";
}

DecodedReply DecodeReply(eNetRecvPID id, std::span<const uint8_t> body) {
  const Message* m = Find(static_cast<uint32_t>(id));
  // Tested before the empty body, so an unknown id is reported as such whatever its body, and the
  // name lookup below gets only known ids.
  if (m == nullptr) {
    LogDecodeSkip("VORN.NetPacket.C2WB", "no reply table for id " + std::to_string(static_cast<uint32_t>(id)));
    return {{}, eNoRecord::NoReplyTable};
  }
  if (body.empty()) {
    LogDecodeSkip(std::string("VORN.NetPacket.C2WB.sNetRecv_") + EnumNameeNetRecvPID(id), "empty body");
    return {{}, eNoRecord::EmptyBody};
  }
  return m->decode(body);
}

std::optional<std::string_view> RequestPath(eNetSendPID id) {
  const Message* m = Find(static_cast<uint32_t>(id));
  if (m == nullptr) return std::nullopt;
  return std::string_view(EnumNameeNetSendPID(id));
}

bool CarriesToken(eNetSendPID id) {
  const Message* m = Find(static_cast<uint32_t>(id));
  return m != nullptr && m->carriesToken;
}

}  // namespace VORN::NetPacket::C2WB
