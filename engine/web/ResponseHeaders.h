#pragma once
// A reply's status line and header fields, as the transfer hands them over
// one raw line at a time. Kept apart from the transfer so that any bytes a
// server sends can be fed to it directly.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace engine::detail {

struct ResponseHeaders {
  std::string statusLine;

  // One line with or without its line end. A status line after an interim
  // 1xx reply starts a fresh set; a line without ':' is no field.
  void AddLine(std::string_view line);
  // The first field of that name, in any letter case; empty when absent.
  std::string Get(std::string_view name) const;
  // The text after the status code ("OK"); empty when there is none.
  std::string ReasonPhrase() const;

  size_t FieldCount() const { return count_; }
  // f(name, value) for each field, in the order they came, until f answers
  // false.
  template <class F>
  void ForEachField(F&& f) const {
    for (size_t at = 0; at < block_.size();) {
      uint32_t n = 0, v = 0;
      std::memcpy(&n, block_.data() + at, sizeof n);
      std::memcpy(&v, block_.data() + at + sizeof n, sizeof v);
      at += sizeof n + sizeof v;
      const std::string_view name(block_.data() + at, n);
      const std::string_view value(block_.data() + at + n, v);
      at += n + v;
      if (!f(name, value)) return;
    }
  }

 private:
  // Every field in one run of bytes (its name's and value's lengths, then
  // both): a reply's headers take one allocation, not two a field.
  std::string block_;
  size_t count_ = 0;
};

}  // namespace engine::detail
