#pragma once
// The hub's JSON protocol: records ended by 0x1E (several per frame, one
// across frames), the messages the client takes (invocation 1, completion 3,
// ping 6, close 7) and the server calls of the chat methods turned into
// records. Every reader here refuses malformed bytes with a text and never
// throws.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "messages/common/Enums_generated.h"
#include "net/chat/ChatIds.h"

namespace VORN::NetPacket {

inline constexpr char kHubRecordSeparator = '\x1e';

// One message from the server (pooled by the chat client).
class MsgData {
 public:
  C2CH::eNetRecvPID PID = C2CH::eNetRecvPID::NONE;
  eNetResultType eResultType = eNetResultType::SUCCESS;
  uint64_t UserUid = 0;
  std::optional<std::string> FamilyName;
  std::optional<std::string> Text;
  int32_t Channel = 1;

  void Set(C2CH::eNetRecvPID pid, eNetResultType result, uint64_t userUid, std::optional<std::string> familyName,
           std::optional<std::string> text, int32_t channel);
  void Clear();
};

// Cuts a byte stream into records; a record longer than its bound (with or
// without its separator), or more unread bytes than the buffer's, is an
// error, and the reader stays failed. A message is not a unit here: one of
// many small records is taken piece by piece, whatever its length.
class HubRecordReader {
 public:
  static constexpr size_t MAX_RECORD = 1 << 20;

  explicit HubRecordReader(size_t maxRecord = MAX_RECORD) : _max(maxRecord), _maxBuffered(2 * maxRecord) {}
  // False (and `error` set) when a record or the unread bytes exceed the bounds.
  bool Append(std::string_view bytes);
  // The next whole record, without its separator.
  std::optional<std::string_view> Next();
  void Reset();
  const std::string& error() const { return _error; }

 private:
  size_t _max;
  size_t _maxBuffered;
  std::string _buffer;
  size_t _read = 0;
  std::string _error;
};

struct HubMessage {
  enum class Type : uint8_t { Invocation = 1, Completion = 3, Ping = 6, Close = 7, Other = 0 };
  Type type = Type::Other;
  int rawType = 0;
  std::string invocationId;       // completion
  std::string target;             // invocation
  std::optional<std::string> error;  // completion, close
  bool allowReconnect = false;    // close
};

// Parses one record. An invocation's arguments are left in `arguments`.
bool ParseHubMessage(std::string_view record, HubMessage& out, nlohmann::json& arguments, std::string& error);

// The handshake answer: true when accepted; `error` holds the server's
// refusal or what was wrong with the answer.
bool ParseHubHandshake(std::string_view record, std::string& error);

// Fills `out` from the arguments of a server call of `method`.
bool FillMsgData(const C2CH::HubMethod& method, const nlohmann::json& arguments, MsgData& out, std::string& error);

// The negotiate answer's connection token (its connectionId for version 0).
bool ParseNegotiate(std::string_view body, std::string& connectionToken, std::string& error);

// Client records, separator included.
std::string HubHandshakeRecord();
std::string HubPingRecord();
std::string HubCloseRecord();
std::string HubInvocationRecord(std::string_view invocationId, std::string_view target,
                                const nlohmann::json& arguments);

// Percent-encodes a query value.
std::string HubUrlEncode(std::string_view text);

// The block list of an accepted authentication: a JSON array of {"u": uid,
// "f": family name}, in order.
struct BlockUserEntry {
  uint64_t u = 0;
  std::string f;
};
bool ParseBlockUserList(std::string_view text, std::vector<BlockUserEntry>& out, std::string& error);

// The token answer's text: a JSON array of 64-bit integers, in order.
bool ParseChatTokenIds(std::string_view text, std::vector<int64_t>& out, std::string& error);

}  // namespace VORN::NetPacket
