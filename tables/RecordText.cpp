#include "tables/RecordText.h"

#include <algorithm>
#include <ostream>

#include "runtime/BinaryReader.h"
#include "runtime/BinaryWriter.h"
#include "runtime/Exceptions.h"

namespace Arvelin {

void RecordText::ThrowTooLong(size_t n) {
  throw runtime::OverflowException("A table text of " + std::to_string(n) + " bytes is too long to keep");
}

std::ostream& operator<<(std::ostream& out, const RecordText& text) { return out << text.view(); }

char* TextArena::NewChunk(size_t n) {
  // A chunk is an eighth of what this load has kept so far (4 KB to 128 KB):
  // the unused end of the last chunk is most of the waste, and doubling left
  // up to half of a table's texts unused there (3 MB over a live-size load).
  // A text longer than a chunk gets one of its own.
  const size_t size = std::max(n, std::clamp<size_t>(chunkBytes_ / 8, 4096, size_t{128} << 10));
  chunkBytes_ += size;
  chunks_.push_back(std::make_unique_for_overwrite<char[]>(size));
  chunkEnd_ = chunks_.back().get() + size;
  return chunks_.back().get();
}

namespace stream {
void WriteString(runtime::BinaryWriter& w, const RecordText& v) { w.WriteString(v.view()); }
}  // namespace stream

}  // namespace Arvelin
