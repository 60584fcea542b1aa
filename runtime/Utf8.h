#pragma once
// UTF-8 decoding with the runtime's replacement rules. Two different invalid
// byte strings can decode to the same text, and tables key records by such
// texts, so the number of U+FFFD per invalid run must match the runtime's.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace runtime {

// Decodes bytes as a whole text: each invalid sequence becomes U+FFFD, a
// sequence cut off at the end becomes one U+FFFD.
std::string DecodeUtf8Lossy(std::span<const uint8_t> bytes);

// The length (1-4) of the valid UTF-8 sequence at the front of bytes, or 0
// when the front is invalid or cut off.
size_t ValidUtf8SequenceLength(std::span<const uint8_t> bytes) noexcept;

// Whether bytes are whole, valid UTF-8 (then decoding them changes nothing).
bool IsValidUtf8(std::span<const uint8_t> bytes) noexcept;

// Outside text (a key, a name, a value from a file or a peer) fit for an
// error line: in single quotes, with the quote, the backslash, control
// characters and bytes that are no UTF-8 written as escapes (\', \\, \x1b),
// and cut after `maxBytes` of input with its whole length named.
std::string QuotedText(std::string_view text, size_t maxBytes = 120);

// A decoder that keeps an incomplete sequence at the end of one call for the
// next, as the runtime's BinaryReader does between strings: a string that ends
// inside a sequence loses that tail, and the next string starts with it.
class Utf8Decoder {
 public:
  // Appends the decoded text to out; invalid sequences become U+FFFD. With
  // flush, an incomplete tail becomes one U+FFFD instead of being kept.
  void DecodeLossy(std::span<const uint8_t> bytes, std::string& out, bool flush = false);
  // The same but refusing invalid sequences: returns false (out then holds
  // an unspecified prefix and the decoder is reset).
  bool DecodeStrict(std::span<const uint8_t> bytes, std::string& out, bool flush = false);
  // Decodes exactly one UTF-16 code unit's worth of input, reading bytes from
  // the front of `bytes` one at a time as the runtime's ReadChar does.
  // Returns the number of bytes consumed and sets `unit`; returns 0 when the
  // bytes run out first, -1 for an invalid sequence or a character outside
  // the basic plane (which needs two units).
  int DecodeOneStrict(std::span<const uint8_t> bytes, char32_t& unit);

  bool HasPending() const { return pendingCount_ != 0; }
  void Reset() { pendingCount_ = 0; }

 private:
  template <bool Strict>
  bool Decode(std::span<const uint8_t> bytes, std::string& out, bool flush);

  uint8_t pending_[3] = {};
  uint8_t pendingCount_ = 0;
};

}  // namespace runtime
