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
  // Chunks grow with the load, so a big table takes few of them and a small
  // one wastes little; a text longer than a chunk gets one of its own.
  chunkSize_ = std::min<size_t>(std::max<size_t>(chunkSize_ * 2, 4096), size_t{1} << 20);
  const size_t size = std::max(n, chunkSize_);
  chunks_.push_back(std::make_unique_for_overwrite<char[]>(size));
  chunkEnd_ = chunks_.back().get() + size;
  return chunks_.back().get();
}

namespace stream {
void WriteString(runtime::BinaryWriter& w, const RecordText& v) { w.WriteString(v.view()); }
}  // namespace stream

}  // namespace Arvelin
