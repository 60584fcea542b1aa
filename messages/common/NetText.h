#pragma once

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "messages/common/RecordArena.h"

namespace VORN::NetPacket {

// A text member of a record (a schema field marked `in_message`) that the
// unpack keeps in the message's blocks when it is longer than a string's own
// buffer and its record lives there: a list of a thousand rows then takes no
// allocation per text, and the record's own count keeps those bytes. A text
// copied or moved out of its record, or assigned, is a plain string, so it
// never outlives the bytes it reads. Absent or present like
// std::optional<std::string>; a caller that keeps the value takes a
// std::string of it (value_or, str).
class NetText {
 public:
  NetText() = default;
  NetText(std::nullopt_t) {}                                            // NOLINT: implicit on purpose
  NetText(std::string_view s) : small_(s), present_(true) {}            // NOLINT: implicit on purpose
  NetText(const std::string& s) : NetText(std::string_view(s)) {}       // NOLINT: implicit on purpose
  NetText(const char* s) : NetText(std::string_view(s)) {}              // NOLINT: implicit on purpose
  NetText(const std::optional<std::string>& s) {                        // NOLINT: implicit on purpose
    if (s) *this = std::string_view(*s);
  }
  NetText(const NetText& o) : small_(o.view()), present_(o.present_) {}
  // A move copies bytes of the message: the record that keeps them may go first.
  NetText(NetText&& o) : small_(o.kept_ ? std::string(o.view()) : std::move(o.small_)), present_(o.present_) {}
  NetText& operator=(const NetText& o) {
    if (this != &o) {
      *this = o.view();
      present_ = o.present_;
    }
    return *this;
  }
  NetText& operator=(NetText&& o) {
    if (this != &o) {
      if (o.kept_) {
        *this = o.view();
      } else {
        small_ = std::move(o.small_);
        kept_ = nullptr;
        keptSize_ = 0;
      }
      present_ = o.present_;
    }
    return *this;
  }
  ~NetText() = default;

  NetText& operator=(std::nullopt_t) {
    reset();
    return *this;
  }
  NetText& operator=(std::string_view s) {
    // Into the string first: `s` may be this text's own bytes.
    std::string fresh(s);
    small_.swap(fresh);
    kept_ = nullptr;
    keptSize_ = 0;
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
  std::string_view view() const { return kept_ ? std::string_view(kept_, keptSize_) : std::string_view(small_); }
  std::string_view operator*() const { return view(); }
  const char* data() const { return view().data(); }
  size_t size() const { return view().size(); }
  std::string str() const { return std::string(view()); }
  std::string value_or(std::string_view fallback) const { return std::string(present_ ? view() : fallback); }

  void reset() {
    small_.clear();
    kept_ = nullptr;
    keptSize_ = 0;
    present_ = false;
  }
  void emplace(const char* p, size_t n) { *this = std::string_view(p, n); }
  // Present with the bytes, kept in the blocks of the message being
  // unpacked when this text's record lives there; a short text stays in the
  // string's own buffer.
  void AssignIn(RecordArena& arena, const char* p, size_t n) {
    present_ = true;
    void* at = n > small_.capacity() ? arena.AllocateFor(this, n) : nullptr;
    if (at == nullptr) {
      small_.assign(p, n);
      kept_ = nullptr;
      keptSize_ = 0;
      return;
    }
    std::memcpy(at, p, n);
    small_.clear();
    kept_ = static_cast<const char*>(at);
    keptSize_ = n;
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
  std::string small_;
  // An unpacked long text in the message's blocks, kept by this text's
  // record; null otherwise.
  const char* kept_ = nullptr;
  size_t keptSize_ = 0;
  bool present_ = false;
};

}  // namespace VORN::NetPacket
