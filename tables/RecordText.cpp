#include "tables/RecordText.h"

#include <algorithm>
#include <ostream>

#include "runtime/BinaryReader.h"
#include "runtime/BinaryWriter.h"
#include "runtime/Exceptions.h"
#include "runtime/LargeBlock.h"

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
  // The large ones are blocks of their own, given back whole with the load.
  const size_t size = std::max(n, std::clamp<size_t>(chunkBytes_ / 8, 4096, size_t{128} << 10));
  // Room for the chunk's note first (doubling), so noting it cannot fail.
  if (chunks_.size() == chunks_.capacity()) chunks_.reserve(std::max<size_t>(8, chunks_.capacity() * 2));
  char* bytes = static_cast<char*>(runtime::AllocateBlock(size));
  chunks_.push_back(Chunk{bytes, size});
  chunkBytes_ += size;
  chunkEnd_ = bytes + size;
  return bytes;
}

void TextArena::ReadOther(runtime::BinaryReader& reader, RecordText& out) {
  // A short text that is valid but not ASCII (Hangul, say) is kept straight
  // from the reader's bytes.
  size_t n;
  if (const uint8_t* p = reader.PeekShortString(32, n); p != nullptr && runtime::IsValidUtf8({p, n})) {
    reader.TakePeeked(n);
    Keep({reinterpret_cast<const char*>(p), n}, out);
    return;
  }
  Keep(reader.ReadStringView(scratch_), out);
}

TextArena::~TextArena() {
  for (const Chunk& chunk : chunks_) runtime::ReleaseBlock(chunk.bytes, chunk.size);
}

namespace stream {
void WriteString(runtime::BinaryWriter& w, const RecordText& v) { w.WriteString(v.view()); }
}  // namespace stream

}  // namespace Arvelin
