#include "tables/RecordText.h"

#include <algorithm>
#include <ostream>

#include "runtime/BinaryReader.h"
#include "runtime/BinaryWriter.h"
#include "runtime/Exceptions.h"

namespace Arvelin {

uint32_t RecordText::CheckedSize(size_t n) {
  if (n > UINT32_MAX)
    throw runtime::OverflowException("A table text of " + std::to_string(n) + " bytes is too long to keep");
  return static_cast<uint32_t>(n);
}

std::ostream& operator<<(std::ostream& out, const RecordText& text) { return out << text.view(); }

char* TextArena::Allocate(size_t n) {
  if (n > left_) {
    // Chunks grow with the load, so a big table takes few of them and a small
    // one wastes little; a text longer than a chunk gets one of its own.
    chunkSize_ = std::min<size_t>(std::max<size_t>(chunkSize_ * 2, 4096), size_t{1} << 20);
    const size_t size = std::max(n, chunkSize_);
    chunks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    next_ = chunks_.back().get();
    left_ = size;
  }
  char* at = next_;
  next_ += n;
  left_ -= n;
  return at;
}

void TextArena::Keep(std::string_view text, RecordText& out) {
  if (text.empty()) {
    out = RecordText();
    return;
  }
  const uint32_t n = RecordText::CheckedSize(text.size());
  char* bytes = Allocate(n);
  std::memcpy(bytes, text.data(), n);
  RecordText(RecordText::BorrowTag{}, bytes, n).Swap(out);
}

void TextArena::Read(runtime::BinaryReader& reader, RecordText& out) {
  Keep(reader.ReadStringView(scratch_), out);
}

namespace stream {
void WriteString(runtime::BinaryWriter& w, const RecordText& v) { w.WriteString(v.view()); }
}  // namespace stream

}  // namespace Arvelin
