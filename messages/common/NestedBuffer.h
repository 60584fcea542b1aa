#pragma once

// Byte vectors of the arena records that hold a whole buffer of another
// table: DeckBasicInfo (uncompressed), DeckExtInfoCompress (Brotli),
// Compressed (uncompressed despite its name), ReportInfoCompress (Brotli)
// and the ranking's DeckBasicInfo. They are another player's data: each is
// copied to aligned storage, decompressed with a cap on its output, verified
// and unpacked; any failure is an error, never a partial record.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "messages/common/Codec.h"
#include "runtime/Exceptions.h"

namespace VORN::NetPacket {

// A deck snapshot or a round report decodes to a few KB.
inline constexpr size_t kMaxNestedBufferBytes = size_t{1} << 20;

// A nested buffer that cannot be read: empty, malformed, not a whole valid
// Brotli stream, or larger than the cap.
class NestedBufferError : public runtime::FormatException {
 public:
  using runtime::FormatException::FormatException;
};

// Decodes one whole Brotli stream; throws when the stream is invalid,
// truncated, followed by more bytes, or decodes to more than maxBytes.
std::vector<uint8_t> DecompressBrotli(std::span<const uint8_t> compressed, size_t maxBytes);
// A Brotli stream of bytes, for tests and the developer tool.
std::vector<uint8_t> CompressBrotli(std::span<const uint8_t> bytes, int quality = 11, int windowBits = 22);

[[noreturn]] void ThrowNestedBufferError(const char* table, const char* what);

// The unpacked root table of a whole, uncompressed buffer.
template <class Table>
std::shared_ptr<typename RecordTraits<Table>::Record> ReadNestedBuffer(std::span<const uint8_t> bytes) {
  auto record = Decode<Table>(bytes);
  if (!record) ThrowNestedBufferError(RecordTraits<Table>::Name, "is not a valid buffer");
  return record;
}

// The unpacked root table of a Brotli stream of a whole buffer.
template <class Table>
std::shared_ptr<typename RecordTraits<Table>::Record> ReadCompressedNestedBuffer(
    std::span<const uint8_t> compressed, size_t maxBytes = kMaxNestedBufferBytes) {
  return ReadNestedBuffer<Table>(DecompressBrotli(compressed, maxBytes));
}

// The buffer a record packs to, compressed when the field is, for tests and
// the developer tool.
template <class Record>
std::vector<uint8_t> WriteNestedBuffer(const Record& record, bool compressed, int quality = 11) {
  auto bytes = EncodeToVector(record);
  return compressed ? CompressBrotli(bytes, quality) : bytes;
}

}  // namespace VORN::NetPacket
