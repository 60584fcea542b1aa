// Any body under any reply id of the web server through the reply decoder:
// a record comes back only for a known id and a body that verifies, which
// then packs and reads again to the same record; otherwise no record, with
// the reason that fits.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "messages/c2wb/WebMessages.h"
#include "messages/common/Codec.h"
#include "messages/common/TableRegistry.h"

namespace {

using namespace VORN::NetPacket;

const Samples::TableInfo* ReplyTable(uint32_t id) {
  static const std::vector<const Samples::TableInfo*> tables = [] {
    std::vector<const Samples::TableInfo*> out(49, nullptr);
    for (uint32_t i = 1; i < out.size(); ++i) {
      const auto path = C2WB::RequestPath(static_cast<C2WB::eNetSendPID>(i));
      const std::string name = "VORN.NetPacket.C2WB.sNetRecv_" + std::string(*path);
      for (const auto& t : Samples::AllTables()) {
        if (name == t.fullName) out[i] = &t;
      }
    }
    return out;
  }();
  return id < tables.size() ? tables[id] : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    SetDecodeLogSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
  if (size < 1) return 0;
  // mostly the web server's ids, now and then any number
  uint32_t id = data[0] % 52;
  size_t skip = 1;
  if (data[0] == 0xff && size >= 5) {
    std::memcpy(&id, data + 1, sizeof id);
    skip = 5;
  }
  const std::span<const uint8_t> body(data + skip, size - skip);
  const auto reply = C2WB::DecodeReply(static_cast<C2WB::eNetRecvPID>(id), body);
  const auto* table = ReplyTable(id);
  if (reply) {
    if (table == nullptr || reply.record.IsNull() || !table->repackEqual(body)) __builtin_trap();
    return 0;
  }
  if (!reply.record.IsNull()) __builtin_trap();
  const C2WB::eNoRecord expected = table == nullptr ? C2WB::eNoRecord::NoReplyTable
                                   : body.empty()   ? C2WB::eNoRecord::EmptyBody
                                                    : C2WB::eNoRecord::FailedVerification;
  if (reply.noRecord != expected) __builtin_trap();
  if (expected == C2WB::eNoRecord::FailedVerification && table->verifyUnpack(body)) __builtin_trap();
  return 0;
}
