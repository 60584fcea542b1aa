/*
 * Sends a client log report once per log type, with secrets in the exception text masked first.
 * The text is scanned left to right for named values and addresses, then for long encoded runs,
 * and is cut to size last. Only then is it packed into the record.
 */
#include "net/http/NetHttpLoginClient.h"

#include <cctype>
#include <string_view>

#include "net/http/LogClientReport.h"

namespace VORN::NetPacket {

namespace {

bool IsTokenChar(unsigned char c) { return std::isalnum(c) || c == '+' || c == '/' || c == '_' || c == '-' || c == '='; }

// Runs that look like encoded keys or tokens: long, mixing letters and digits.
std::string MaskEncodedRuns(const std::string& text) {
  constexpr size_t kMinRun = 20;
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (!IsTokenChar(static_cast<unsigned char>(text[i]))) {
      out.push_back(text[i++]);
      continue;
    }
    size_t end = i;
    bool letter = false, digit = false;
    while (end < text.size() && IsTokenChar(static_cast<unsigned char>(text[end]))) {
      letter |= std::isalpha(static_cast<unsigned char>(text[end])) != 0;
      digit |= std::isdigit(static_cast<unsigned char>(text[end])) != 0;
      ++end;
    }
    // All three conditions must hold, so a long plain word survives. A slash counts as part of a
    // run: "src/net/http2/client/main", 25 characters with a digit, becomes "***".
    if (end - i >= kMinRun && letter && digit) {
      out += "***";
    } else {
      out.append(text, i, end - i);
    }
    i = end;
  }
  return out;
}

}  // namespace

std::string ScrubExceptionText(std::string_view input, size_t maxBytes) {
  static constexpr std::string_view kNames[] = {"pwd", "password", "passwd", "token", "key",
                                                "authcode", "codeverifier", "secret"};
  std::string text(input);
  std::string lower(text);
  // Lowered byte by byte, so an index into one string fits the other; output is copied from the
  // original to keep its case.
  for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto isSpace = [&](size_t i) { return i < text.size() && std::isspace(static_cast<unsigned char>(text[i])); };
  auto isValueEnd = [&](size_t i) {
    return i >= text.size() || std::isspace(static_cast<unsigned char>(text[i])) ||
           std::string_view("\"&,;}").find(text[i]) != std::string_view::npos;
  };
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    size_t valueStart = std::string::npos;
    for (auto name : kNames) {
      // Tried at every position, so a name also matches as the tail of a longer word. For example,
      // "token": "abc" becomes "token": "***".
      if (lower.compare(i, name.size(), name) != 0) continue;
      size_t j = i + name.size();
      if (j < text.size() && text[j] == '"') ++j;
      while (isSpace(j)) ++j;
      if (j >= text.size() || (text[j] != '=' && text[j] != ':')) continue;
      ++j;
      while (isSpace(j)) ++j;
      if (j < text.size() && text[j] == '"') ++j;
      valueStart = j;
      break;
    }
    // An empty value falls through, and the name is copied as it stands.
    if (valueStart != std::string::npos && !isValueEnd(valueStart)) {
      out.append(text, i, valueStart - i).append("***");
      i = valueStart;
      while (!isValueEnd(i)) ++i;
      continue;
    }
    if (text.compare(i, 3, "://") == 0) {
      // The user part and the query of an address.
      out.append("://");
      i += 3;
      size_t end = i;
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
      std::string_view address(text.data() + i, end - i);
      size_t at = address.find('@');
      if (at != std::string_view::npos && address.substr(0, at).find('/') == std::string_view::npos) {
        out.append("***@");
        address.remove_prefix(at + 1);
      }
      size_t query = address.find('?');
      if (query != std::string_view::npos) {
        size_t fragment = address.find('#', query);
        out.append(address.substr(0, query)).append("?***");
        if (fragment != std::string_view::npos) out.append(address.substr(fragment));
      } else {
        out.append(address);
      }
      i = end;
      continue;
    }
    out.push_back(text[i++]);
  }
  // Must precede the cut, which could shorten a run below the minimum and leave it readable.
  out = MaskEncodedRuns(out);
  if (out.size() > maxBytes) {
    // Steps back while the first dropped byte continues a UTF-8 character. With a limit of 10 and
    // a three-byte character at 9, the cut lands on 9.
    size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  return out;
}

void NetHttpLoginClient::SendLogClientOnce(const std::string& logType, const std::optional<std::string>& log,
                                           const std::optional<std::string>& except) {
  // The type is recorded before the send, not on its success.
  if (!_duplicateSet.insert(logType).second) return;
  std::optional<std::string> scrubbed;
  if (except) scrubbed = ScrubExceptionText(*except, MAX_EXCEPT_BYTES);
  SendLogClient(C2LS::MakeLogClientReport(logType, log, scrubbed));
}

}  // namespace VORN::NetPacket
