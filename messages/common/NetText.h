#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "messages/common/NetList.h"

namespace VORN::NetPacket {

// A text member of a record (a schema field marked `in_message`) that the
// unpack keeps in the message's blocks: a list of a thousand rows then takes
// no allocation per text. Its bytes keep the blocks alive as a record does,
// so a text moved out of its record, or a record kept after its message, still
// reads its own bytes. Copies and assignments are on the heap. Absent or
// present like std::optional<std::string>; a caller that keeps the value
// takes a std::string of it (value_or, str).
class NetText {
 public:
  NetText() = default;
  NetText(std::nullopt_t) {}                                            // NOLINT: implicit on purpose
  NetText(std::string_view s) : chars_(s.begin(), s.end()), present_(true) {}  // NOLINT: implicit on purpose
  NetText(const std::string& s) : NetText(std::string_view(s)) {}       // NOLINT: implicit on purpose
  NetText(const char* s) : NetText(std::string_view(s)) {}              // NOLINT: implicit on purpose
  NetText(const std::optional<std::string>& s) {                        // NOLINT: implicit on purpose
    if (s) *this = std::string_view(*s);
  }

  NetText& operator=(std::nullopt_t) {
    reset();
    return *this;
  }
  NetText& operator=(std::string_view s) {
    // Fresh heap storage: the old bytes may be the message's.
    NetVector<char> chars(s.begin(), s.end());
    chars_.swap(chars);
    present_ = true;
    return *this;
  }
  NetText& operator=(const std::string& s) { return *this = std::string_view(s); }
  NetText& operator=(const char* s) { return *this = std::string_view(s); }
  NetText& operator=(const std::optional<std::string>& s) {
    if (!s) return *this = std::nullopt;
    return *this = std::string_view(*s);
  }

  bool has_value() const { return present_; }
  explicit operator bool() const { return present_; }
  // The text; empty when absent.
  std::string_view view() const { return {chars_.data(), chars_.size()}; }
  std::string_view operator*() const { return view(); }
  const char* data() const { return chars_.data(); }
  size_t size() const { return chars_.size(); }
  std::string str() const { return std::string(view()); }
  std::string value_or(std::string_view fallback) const { return std::string(present_ ? view() : fallback); }

  void reset() {
    NetVector<char>().swap(chars_);
    present_ = false;
  }
  void emplace(const char* p, size_t n) { *this = std::string_view(p, n); }
  // Present with the bytes, kept in the blocks of the message being
  // unpacked (on the heap once the message is over its cap).
  void AssignIn(RecordArena& arena, const char* p, size_t n) {
    present_ = true;
    if (n != 0 && n <= MaxListElements(1) && !arena.Full()) {
      NetVector<char> chars(p, p + n, ListAllocator<char>(PrepareListBytes(arena, n)));
      chars_.swap(chars);
      return;
    }
    NetVector<char> chars(p, p + n);
    chars_.swap(chars);
  }

  friend bool operator==(const NetText& a, const NetText& b) {
    return a.present_ == b.present_ && a.view() == b.view();
  }
  friend bool operator==(const NetText& a, std::string_view b) { return a.present_ && a.view() == b; }
  friend bool operator==(const NetText& a, const std::string& b) { return a == std::string_view(b); }
  friend bool operator==(const NetText& a, const char* b) { return a == std::string_view(b); }
  friend bool operator==(const NetText& a, const std::optional<std::string>& b) {
    return b ? a == std::string_view(*b) : !a.present_;
  }

 private:
  NetVector<char> chars_;
  bool present_ = false;
};

}  // namespace VORN::NetPacket
