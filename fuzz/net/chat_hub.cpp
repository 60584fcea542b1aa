// Hub bytes from the server through the record cutter, the message parser and
// the server-call records; the first byte picks the frame cut and whether the
// rest is read as a block list, negotiate answer and token list instead.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/chat/HubProtocol.h"

using namespace VORN::NetPacket;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string error;
  if (mode & 0x80) {
    std::vector<BlockUserEntry> entries;
    ParseBlockUserList(bytes, entries, error);
    std::string token;
    ParseNegotiate(bytes, token, error);
    // A token list read is one that reads back the same once written out.
    std::vector<int64_t> ids;
    std::string why;
    if (ParseChatTokenIds(bytes, ids, why)) {
      std::vector<int64_t> again;
      if (!ParseChatTokenIds(nlohmann::json(ids).dump(), again, why) || again != ids) __builtin_trap();
    } else if (!ids.empty() || why.empty()) {
      __builtin_trap();
    }
    return 0;
  }
  HubRecordReader reader(4096);
  const size_t step = 1 + (mode & 0x3f);
  bool first = true;
  for (size_t at = 0; at < bytes.size(); at += step) {
    if (!reader.Append(bytes.substr(at, step))) break;
    while (auto record = reader.Next()) {
      if (first) {
        first = false;
        ParseHubHandshake(*record, error);
        continue;
      }
      HubMessage msg;
      nlohmann::json args;
      if (!ParseHubMessage(*record, msg, args, error)) continue;
      if (msg.type != HubMessage::Type::Invocation) continue;
      const auto* method = VORN::NetPacket::C2CH::FindHubMethod(msg.target);
      if (!method) continue;
      MsgData out;
      FillMsgData(*method, args, out, error);
    }
  }
  return 0;
}
