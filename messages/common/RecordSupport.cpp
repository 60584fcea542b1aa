/*
 * Lends out reusable offset buffers, writes values as log text and raises the error for a null
 * list element. Buffers come from a free list kept per thread and go back to it when the borrower
 * is destroyed, so nested borrowers never share one.
 */
#include "messages/common/RecordSupport.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "runtime/Exceptions.h"

namespace VORN::NetPacket {

void ThrowNullElement(const char* field) {
  throw runtime::ArgumentNullException(std::string("null element in list ") + field);
}

namespace {

// Buffers not borrowed at the moment; nested Packs each borrow their own.
std::vector<std::unique_ptr<std::vector<::flatbuffers::uoffset_t>>>& FreeScratch() {
  thread_local std::vector<std::unique_ptr<std::vector<::flatbuffers::uoffset_t>>> free;
  return free;
}

}  // namespace

OffsetScratch::OffsetScratch() {
  auto& free = FreeScratch();
  if (free.empty()) {
    items_ = new std::vector<::flatbuffers::uoffset_t>();
  } else {
    items_ = free.back().release();
    free.pop_back();
  }
}

OffsetScratch::~OffsetScratch() {
  std::unique_ptr<std::vector<::flatbuffers::uoffset_t>> items(items_);
  // Clearing keeps the capacity, so the next borrower starts empty but seldom has to grow.
  items->clear();
  FreeScratch().push_back(std::move(items));
}

void AppendLogValue(std::string& out, const std::string& text) { AppendLogValue(out, std::string_view(text)); }

void AppendLogValue(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and count as control characters;
    // unsigned, they pass through and UTF-8 stays intact.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7f) {
      // A newline becomes \x0a, so a text cannot break its log line.
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  out += '"';
}

void AppendLogValue(std::string& out, const std::optional<std::string>& text) {
  // Unquoted, so an absent text differs from the text "null".
  if (!text) {
    out += "null";
    return;
  }
  AppendLogValue(out, *text);
}

void AppendLogValue(std::string& out, const NetText& text) {
  if (!text) {
    out += "null";
    return;
  }
  AppendLogValue(out, text.view());
}

void AppendLogValue(std::string& out, bool v) { out += v ? "true" : "false"; }

void AppendLogValue(std::string& out, float v) {
  char buf[32];
  // Nine significant digits identify any float: 0.1f gives 0.100000001.
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  out += buf;
}

void AppendLogValue(std::string& out, double v) {
  char buf[32];
  // A double needs seventeen.
  std::snprintf(buf, sizeof buf, "%.17g", v);
  out += buf;
}

void AppendLogValue(std::string& out, int64_t v) { out += std::to_string(v); }
void AppendLogValue(std::string& out, uint64_t v) { out += std::to_string(v); }

}  // namespace VORN::NetPacket
