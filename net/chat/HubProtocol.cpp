/*
 * Turns hub text into typed messages, and client calls into hub text. Bytes enter through
 * HubRecordReader::Append and leave as whole records through Next; ParseHubMessage then sorts a
 * record by its numeric type, and FillMsgData spreads an invocation's arguments over a MsgData
 * according to the argument shape listed for its method. The negotiate and handshake answers have
 * parsers of their own, and the record builders serve the other direction. Only the reader carries
 * parsing state from one call to the next; the parsers report through a bool and an error text,
 * which they leave alone on success.
 */
#include "net/chat/HubProtocol.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include <nlohmann/json.hpp>

namespace VORN::NetPacket {

namespace C2CH {

// Compares names exactly, case included. The result points into kHubMethods itself, so callers
// must not free it, and they get null for a name the table lacks.
const HubMethod* FindHubMethod(std::string_view target) {
  for (const auto& m : kHubMethods) {
    if (m.name == target) return &m;
  }
  return nullptr;
}

// The first entry with this reply wins, should two entries share one.
const HubMethod* FindHubMethod(eNetRecvPID reply) {
  for (const auto& m : kHubMethods) {
    if (m.reply == reply) return &m;
  }
  return nullptr;
}

// The view refers to the table's own name, so nothing is copied; an id without an entry reads as
// "NONE".
std::string_view ToString(eNetRecvPID pid) {
  const auto* m = FindHubMethod(pid);
  return m ? m->name : std::string_view("NONE");
}

}  // namespace C2CH

// Overwrites every field, so a reused record keeps nothing of its last message.
void MsgData::Set(C2CH::eNetRecvPID pid, eNetResultType result, uint64_t userUid,
                  std::optional<std::string> familyName, std::optional<std::string> text, int32_t channel) {
  PID = pid;
  eResultType = result;
  UserUid = userUid;
  FamilyName = std::move(familyName);
  Text = std::move(text);
  Channel = channel;
}

// The two texts become absent, which readers can tell apart from present but empty.
void MsgData::Clear() {
  PID = C2CH::eNetRecvPID::NONE;
  eResultType = eNetResultType::SUCCESS;
  UserUid = 0;
  FamilyName.reset();
  Text.reset();
  Channel = 0;
}

// Makes room, adds the bytes, then measures what is unread. It may move or reallocate the buffer,
// so a view handed out by Next must not be used after this call.
bool HubRecordReader::Append(std::string_view bytes) {
  if (!_error.empty()) return false;
  // With everything read the buffer is emptied without moving a byte. Otherwise the read part is
  // cut off only once it exceeds half: at 100 bytes with 60 read, 40 are moved to drop 60, so the
  // cost of moving stays below what is gained.
  if (_read > 0 && _read == _buffer.size()) {
    _buffer.clear();
    _read = 0;
  } else if (_read > _buffer.size() / 2) {
    _buffer.erase(0, _read);
    _read = 0;
  }
  _buffer.append(bytes);
  // Only the unfinished tail counts against the bound.
  const size_t lastSep = _buffer.rfind(kHubRecordSeparator);
  // The last separator may be the one Next already passed, at _read - 1; lastSep + 1 is then _read
  // again, and the loop below has nothing to do.
  const size_t tailStart = lastSep == std::string::npos ? _read : lastSep + 1;
  size_t longest = _buffer.size() - tailStart;
  // Records that are already complete are measured too, as one that arrives whole leaves no tail.
  // With a bound of 10, 12 bytes and a separator give a tail of 0 but a longest of 12, and are
  // refused.
  if (lastSep != std::string::npos) {
    size_t start = _read;
    while (start <= lastSep) {
      const size_t sep = _buffer.find(kHubRecordSeparator, start);
      longest = std::max(longest, sep - start);
      start = sep + 1;
    }
  }
  // A record of exactly _max bytes still passes.
  if (longest > _max) {
    // An unfinished record is at least as long as what came of it.
    const bool whole = longest != _buffer.size() - tailStart;
    _error = "hub record of " + std::string(whole ? "" : "at least ") + std::to_string(longest) +
             " bytes over the limit of " + std::to_string(_max) + " bytes";
    return false;
  }
  // Many small records can each keep their bound and still pile up, so the unread total,
  // separators included, has a bound of its own: twice the record bound. The caller has to drain
  // Next between appends to stay below it.
  if (_buffer.size() - _read > _maxBuffered) {
    _error = "hub reader holds " + std::to_string(_buffer.size() - _read) + " unread bytes, over the limit of " +
             std::to_string(_maxBuffered) + " bytes";
    return false;
  }
  return true;
}

// Gives nothing while the next record is unfinished or the reader has failed. From "ab",
// separator, "c" it returns "ab" and then nothing, and "c" waits for more bytes. Two separators in
// a row yield an empty record, which is not the same as no record.
std::optional<std::string_view> HubRecordReader::Next() {
  if (!_error.empty()) return std::nullopt;
  const size_t sep = _buffer.find(kHubRecordSeparator, _read);
  if (sep == std::string::npos) return std::nullopt;
  std::string_view record(_buffer.data() + _read, sep - _read);
  // Only the position moves; the bytes stay where they are, which keeps the returned view valid
  // until the next Append or Reset.
  _read = sep + 1;
  return record;
}

// The only way out of the failed state, in which Append and Next refuse everything.
void HubRecordReader::Reset() {
  _buffer.clear();
  _read = 0;
  _error.clear();
}

namespace {

// With exceptions switched off the parser hands back a discarded value for bad input, empty text
// included, and that value is turned into an error here.
bool HubParseJson(std::string_view text, nlohmann::json& out, std::string& error) {
  out = nlohmann::json::parse(text, nullptr, false);
  if (out.is_discarded()) {
    error = "hub record is not JSON";
    return false;
  }
  return true;
}

// A missing member and a null one both count as absent: the result is true and `out` keeps what it
// had, so callers pass it in empty.
bool HubOptionalText(const nlohmann::json& obj, const char* key, std::optional<std::string>& out,
                     std::string& error) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return true;
  if (!it->is_string()) {
    error = std::string("hub message member \"") + key + "\" is not text";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

}  // namespace

// On failure `out` may be partly filled and must not be used. `arguments` is written for an
// invocation only and otherwise keeps its earlier content.
bool ParseHubMessage(std::string_view record, HubMessage& out, nlohmann::json& arguments, std::string& error) {
  out = HubMessage{};
  nlohmann::json doc;
  if (!HubParseJson(record, doc, error)) return false;
  if (!doc.is_object()) {
    error = "hub message is not an object";
    return false;
  }
  auto type = doc.find("type");
  if (type == doc.end() || !type->is_number_integer()) {
    error = "hub message without a numeric type";
    return false;
  }
  const auto raw = type->get<int64_t>();
  // Numbers outside 0 to 255 are recorded as -1: 300 gives -1, while 2 stays 2 and ends as type
  // Other.
  out.rawType = raw >= 0 && raw <= 255 ? static_cast<int>(raw) : -1;
  switch (raw) {
    case 1: {
      out.type = HubMessage::Type::Invocation;
      auto target = doc.find("target");
      if (target == doc.end() || !target->is_string()) {
        error = "hub invocation without a target";
        return false;
      }
      out.target = target->get<std::string>();
      auto args = doc.find("arguments");
      if (args == doc.end() || !args->is_array()) {
        error = "hub invocation of " + out.target + " without an argument list";
        return false;
      }
      // Moved rather than copied, since `doc` ends with this call.
      arguments = std::move(*args);
      return true;
    }
    case 3: {
      out.type = HubMessage::Type::Completion;
      auto id = doc.find("invocationId");
      if (id == doc.end() || !id->is_string()) {
        error = "hub completion without an invocation id";
        return false;
      }
      out.invocationId = id->get<std::string>();
      // Only the error is taken from a completion; a result it may carry is not looked at.
      return HubOptionalText(doc, "error", out.error, error);
    }
    case 6:
      out.type = HubMessage::Type::Ping;
      return true;
    case 7: {
      out.type = HubMessage::Type::Close;
      // When the member is missing, the false set by the reset above stands. Null is refused here,
      // unlike for "error".
      auto allow = doc.find("allowReconnect");
      if (allow != doc.end()) {
        if (!allow->is_boolean()) {
          error = "hub close with a non-boolean allowReconnect";
          return false;
        }
        out.allowReconnect = allow->get<bool>();
      }
      return HubOptionalText(doc, "error", out.error, error);
    }
    default:
      // Stream items, acks and the like: the client uses none of them.
      out.type = HubMessage::Type::Other;
      return true;
  }
}

// An empty object is an acceptance. Any text under "error" is a refusal, even an empty one,
// because the test is for presence and not for content.
bool ParseHubHandshake(std::string_view record, std::string& error) {
  nlohmann::json doc;
  if (!HubParseJson(record, doc, error)) return false;
  if (!doc.is_object()) {
    error = "hub handshake answer is not an object";
    return false;
  }
  std::optional<std::string> refused;
  if (!HubOptionalText(doc, "error", refused, error)) return false;
  if (refused) {
    error = "hub refused the handshake: " + *refused;
    return false;
  }
  return true;
}

namespace {

// The argument readers: each refuses a value its type cannot hold.
bool HubArgResult(const nlohmann::json& v, eNetResultType& out, std::string& error) {
  // Floating-point numbers fail here even when their value is whole, such as 1.0.
  if (!v.is_number_integer()) {
    error = "result is not an integer";
    return false;
  }
  // Has to come before the signed read: 18446744073709551615 read as int64_t would turn into -1
  // and slip through the range test below.
  if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
    error = "result does not fit 32 bits";
    return false;
  }
  const auto n = v.get<int64_t>();
  if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) {
    error = "result does not fit 32 bits";
    return false;
  }
  // The result type is 16-bit: the server's 32-bit code is cut to it.
  out = static_cast<eNetResultType>(static_cast<uint16_t>(static_cast<uint32_t>(static_cast<int32_t>(n))));
  return true;
}

// Covers the whole unsigned range. A parsed 5 is stored as unsigned and takes the first branch;
// the second serves a non-negative number stored as signed; -5 fails both.
bool HubArgU64(const nlohmann::json& v, uint64_t& out, std::string& error) {
  if (v.is_number_unsigned()) {
    out = v.get<uint64_t>();
    return true;
  }
  if (v.is_number_integer() && v.get<int64_t>() >= 0) {
    out = static_cast<uint64_t>(v.get<int64_t>());
    return true;
  }
  error = "uid is not an unsigned integer";
  return false;
}

bool HubArgI64(const nlohmann::json& v, int64_t& out, std::string& error) {
  // Tested first, since 9223372036854775808 also counts as an integer and would come out negative
  // from the signed read.
  if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
    error = "value does not fit 64 bits";
    return false;
  }
  if (!v.is_number_integer()) {
    error = "value is not an integer";
    return false;
  }
  out = v.get<int64_t>();
  return true;
}

// Both bounds are inclusive and must themselves lie within 32 bits, or the cast at the end would
// cut the value.
bool HubArgRange(const nlohmann::json& v, int64_t lo, int64_t hi, int32_t& out, std::string& error) {
  int64_t n = 0;
  if (!HubArgI64(v, n, error)) return false;
  if (n < lo || n > hi) {
    error = "value " + std::to_string(n) + " out of range";
    return false;
  }
  out = static_cast<int32_t>(n);
  return true;
}

// Null is a valid value and means absent, so a sender may leave out a name or a text without the
// call being refused.
bool HubArgText(const nlohmann::json& v, std::optional<std::string>& out, std::string& error) {
  if (v.is_null()) {
    out.reset();
    return true;
  }
  if (!v.is_string()) {
    error = "text argument is not text";
    return false;
  }
  out = v.get<std::string>();
  return true;
}

// These counts guard the indices FillMsgData reads. A new shape needs its case in both switches,
// with a count that covers the highest index used there.
size_t HubArgCount(C2CH::eHubArgs args) {
  using A = C2CH::eHubArgs;
  switch (args) {
    case A::Nothing: return 0;
    case A::Result: case A::AuctionSold: return 1;
    case A::ResultText: case A::ResultChannel: case A::ResultUid: case A::Notice: return 2;
    case A::ResultUidName: case A::ResultRevisionText: case A::ChangeFamilyName: case A::EventSummon: return 3;
    case A::ResultUidNameText: return 4;
  }
  return 0;
}

}  // namespace

// Reads into locals and writes `out` in one step at the end, so a refused call leaves the record
// as it was.
bool FillMsgData(const C2CH::HubMethod& method, const nlohmann::json& a, MsgData& out, std::string& error) {
  using A = C2CH::eHubArgs;
  const size_t want = HubArgCount(method.args);
  // An exact count is demanded, neither fewer nor more, which keeps every a[i] below within the
  // array.
  if (!a.is_array() || a.size() != want) {
    error = std::string(method.name) + " takes " + std::to_string(want) + " arguments";
    return false;
  }
  eNetResultType result = eNetResultType::SUCCESS;
  uint64_t uid = 0;
  std::optional<std::string> name, text;
  // Shapes without a result or a channel pass on these starting values: SUCCESS and channel 1.
  int32_t channel = 1;
  bool ok = true;
  std::string why;
  // Each chain stops at its first bad argument, so `why` tells of that one.
  switch (method.args) {
    case A::Nothing: break;
    case A::Result: ok = HubArgResult(a[0], result, why); break;
    case A::ResultText: ok = HubArgResult(a[0], result, why) && HubArgText(a[1], text, why); break;
    case A::ResultChannel:
      ok = HubArgResult(a[0], result, why) &&
           HubArgRange(a[1], std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), channel, why);
      break;
    case A::ResultUid: ok = HubArgResult(a[0], result, why) && HubArgU64(a[1], uid, why); break;
    case A::ResultUidName:
      ok = HubArgResult(a[0], result, why) && HubArgU64(a[1], uid, why) && HubArgText(a[2], name, why);
      break;
    case A::ResultUidNameText:
      ok = HubArgResult(a[0], result, why) && HubArgU64(a[1], uid, why) && HubArgText(a[2], name, why) &&
           HubArgText(a[3], text, why);
      break;
    // The revision travels in the Channel field: a second argument of 42 arrives as Channel 42.
    case A::ResultRevisionText:
      ok = HubArgResult(a[0], result, why) &&
           HubArgRange(a[1], std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), channel,
                       why) &&
           HubArgText(a[2], text, why);
      break;
    // Limited to one byte because Dispatch hands a notice's number on as uint8_t.
    case A::Notice: ok = HubArgRange(a[0], 0, 255, channel, why) && HubArgText(a[1], text, why); break;
    case A::AuctionSold: ok = HubArgU64(a[0], uid, why); break;
    // The first text lands in FamilyName and the second in Text.
    case A::ChangeFamilyName:
      ok = HubArgU64(a[0], uid, why) && HubArgText(a[1], name, why) && HubArgText(a[2], text, why);
      break;
    case A::EventSummon: {
      int64_t monster = 0;
      ok = HubArgRange(a[0], 0, 255, channel, why) && HubArgI64(a[1], monster, why) && HubArgText(a[2], name, why);
      // The signed id is carried bit for bit in the unsigned uid: -1 becomes 18446744073709551615,
      // and Dispatch's cast back to int64_t gives -1 again.
      uid = static_cast<uint64_t>(monster);
      break;
    }
  }
  if (!ok) {
    error = std::string(method.name) + ": " + why;
    return false;
  }
  out.Set(method.reply, result, uid, std::move(name), std::move(text), channel);
  return true;
}

// Sets `connectionToken` only when all checks have passed. An "error" text outranks whatever else
// the answer holds.
bool ParseNegotiate(std::string_view body, std::string& connectionToken, std::string& error) {
  nlohmann::json doc;
  if (!HubParseJson(body, doc, error)) return false;
  if (!doc.is_object()) {
    error = "negotiate answer is not an object";
    return false;
  }
  std::optional<std::string> refused;
  if (!HubOptionalText(doc, "error", refused, error)) return false;
  if (refused) {
    error = "negotiate refused: " + *refused;
    return false;
  }
  auto token = doc.find("connectionToken");
  // The fallback applies only when the key is missing; a null or empty connectionToken is refused,
  // even if a connectionId stands beside it.
  if (token == doc.end()) token = doc.find("connectionId");
  if (token == doc.end() || !token->is_string() || token->get_ref<const std::string&>().empty()) {
    error = "negotiate answer without a connection token";
    return false;
  }
  // An answer without a transport list is refused just like one that lists only other transports.
  bool webSockets = false;
  auto transports = doc.find("availableTransports");
  if (transports != doc.end() && transports->is_array()) {
    for (const auto& t : *transports) {
      if (t.is_object() && t.value("transport", std::string()) == "WebSockets") webSockets = true;
    }
  }
  if (!webSockets) {
    error = "negotiate answer offers no WebSockets transport";
    return false;
  }
  connectionToken = token->get<std::string>();
  return true;
}

std::string HubHandshakeRecord() { return std::string(R"({"protocol":"json","version":1})") + kHubRecordSeparator; }

std::string HubPingRecord() { return std::string(R"({"type":6})") + kHubRecordSeparator; }

std::string HubCloseRecord() { return std::string(R"({"type":7})") + kHubRecordSeparator; }

// The id travels as text and returns in the completion, where OnServerMessage turns it back into a
// number. JSON writes control characters as escapes, so a 0x1E inside a player's text cannot end
// the record early.
std::string HubInvocationRecord(std::string_view invocationId, std::string_view target,
                                const nlohmann::json& arguments) {
  nlohmann::json doc = {{"type", 1}, {"invocationId", invocationId}, {"target", target}, {"arguments", arguments}};
  // Player text is not ours to vouch for: bad UTF-8 is replaced, not thrown.
  return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + kHubRecordSeparator;
}

// Works byte by byte, so a character of several bytes becomes several groups: "a+b" gives "a%2Bb",
// and the bytes C3 A9 give "%C3%A9". The unsigned type keeps isalnum's argument in range and both
// hex indices within 0 to 15.
std::string HubUrlEncode(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// All or nothing: one bad entry empties the list again. An empty array is a valid, empty list, and
// duplicates are kept.
bool ParseBlockUserList(std::string_view text, std::vector<BlockUserEntry>& out, std::string& error) {
  out.clear();
  nlohmann::json doc;
  if (!HubParseJson(text, doc, error)) {
    error = "block list is not JSON";
    return false;
  }
  if (!doc.is_array()) {
    error = "block list is not an array";
    return false;
  }
  for (const auto& e : doc) {
    BlockUserEntry entry;
    auto u = e.is_object() ? e.find("u") : e.end();
    auto f = e.is_object() ? e.find("f") : e.end();
    std::string why;
    // The object test must stand first, since for anything else `u` and `f` are mere end iterators
    // that must not be followed.
    if (!e.is_object() || u == e.end() || !HubArgU64(*u, entry.u, why) || f == e.end() || !f->is_string()) {
      error = "block list entry without a uid and a family name";
      out.clear();
      return false;
    }
    entry.f = f->get<std::string>();
    out.push_back(std::move(entry));
  }
  return true;
}

// As with the block list, a bad entry voids the whole result: [1, -2] yields both numbers, [1,
// 2.5] yields none.
bool ParseChatTokenIds(std::string_view text, std::vector<int64_t>& out, std::string& error) {
  out.clear();
  nlohmann::json doc;
  if (!HubParseJson(text, doc, error)) {
    error = "token list is not JSON";
    return false;
  }
  if (!doc.is_array()) {
    error = "token list is not an array";
    return false;
  }
  for (const auto& v : doc) {
    // An unsigned value past the signed range would read as a negative id.
    if (!v.is_number_integer() ||
        (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))) {
      error = "token list entry is not a 64-bit integer";
      out.clear();
      return false;
    }
    out.push_back(v.get<int64_t>());
  }
  return true;
}

}  // namespace VORN::NetPacket
