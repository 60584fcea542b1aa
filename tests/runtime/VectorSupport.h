/*
 * Turns bytes, strings and thrown exceptions into plain text, so that a test can compare what the
 * code under test did with the result half of a reference line. A line is split at its last arrow,
 * hex text in it becomes bytes, and the outcome is rendered as hex, as UTF-16 units or as an
 * exception name behind "!". The helpers share no changing state and can be called in any order.
 */
#pragma once
// Helpers shared by the tests that compare against the reference vectors.
#include <cstdint>
#include <exception>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"

namespace vorn::test {

// "0A FF 3c" -> bytes; the empty text gives no bytes.
inline std::vector<uint8_t> ParseHex(const std::string& text) {
  std::vector<uint8_t> out;
  std::istringstream in(text);
  // A token with no hex digits at its start makes std::stoul throw, so a malformed vector fails
  // the test instead of being skipped.
  for (std::string token; in >> token;) out.push_back(static_cast<uint8_t>(std::stoul(token, nullptr, 16)));
  return out;
}

inline std::string ToHex(const std::vector<uint8_t>& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (uint8_t b : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// The runtime's exception type name for what `body` throws, with a leading
// "!", or the body's own result.
inline std::string ResultOrException(const std::function<std::string()>& body) {
  // Handlers are tried from top to bottom, so a derived type has to stand above its base, and the
  // general Exception comes last. A thrown type that matches none of them passes on to the caller.
  try {
    return body();
  } catch (const runtime::ArgumentOutOfRangeException&) {
    return "!ArgumentOutOfRangeException";
  } catch (const runtime::ArgumentNullException&) {
    return "!ArgumentNullException";
  } catch (const runtime::ArgumentException&) {
    return "!ArgumentException";
  } catch (const runtime::FormatException&) {
    return "!FormatException";
  } catch (const runtime::OverflowException&) {
    return "!OverflowException";
  } catch (const runtime::EndOfStreamException&) {
    return "!EndOfStreamException";
  } catch (const runtime::SerializationException&) {
    return "!SerializationException";
  } catch (const runtime::NotSupportedException&) {
    return "!NotSupportedException";
  } catch (const runtime::Exception& e) {
    return std::string("!Exception ") + e.what();
  }
}

// Splits "<case> => <result>".
inline std::pair<std::string, std::string> SplitVector(const std::string& line) {
  // Searching from the end keeps an arrow inside the case text: "a => b => c" gives "a => b" and
  // "c". A line without an arrow has an empty result.
  const auto at = line.rfind(" => ");
  if (at == std::string::npos) return {line, ""};
  return {line.substr(0, at), line.substr(at + 4)};
}

// UTF-8 (valid) to UTF-16 code units as "XXXX XXXX".
inline std::string Utf16Hex(const std::string& s) {
  std::string out;
  char buf[8];
  auto add = [&](unsigned unit) {
    std::snprintf(buf, sizeof buf, "%04X", unit);
    if (!out.empty()) out += ' ';
    out += buf;
  };
  for (size_t i = 0; i < s.size();) {
    const unsigned c = static_cast<uint8_t>(s[i]);
    unsigned cp;
    int len;
    if (c < 0x80) cp = c, len = 1;
    else if (c < 0xE0) cp = c & 0x1F, len = 2;
    else if (c < 0xF0) cp = c & 0x0F, len = 3;
    else cp = c & 0x07, len = 4;
    for (int k = 1; k < len && i + k < s.size(); ++k) cp = cp << 6 | (static_cast<uint8_t>(s[i + k]) & 0x3F);
    i += len;
    if (cp >= 0x10000) {
      // Code points above FFFF become a surrogate pair: U+1F600 leaves F600 after the subtraction,
      // which gives D83D from the upper ten bits and DE00 from the lower ten.
      cp -= 0x10000;
      add(0xD800 + (cp >> 10));
      add(0xDC00 + (cp & 0x3FF));
    } else {
      add(cp);
    }
  }
  return out;
}

}  // namespace vorn::test
