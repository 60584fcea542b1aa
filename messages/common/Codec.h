#pragma once

// Turning message records into bytes and received bytes into records.
// Received bytes are never read in place where they arrive: they are copied
// to 8-byte aligned storage and run through the FlatBuffers verifier first;
// a buffer that fails is dropped with one log line.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "flatbuffers/flatbuffers.h"
#include "messages/common/CheckedTable.h"
#include "messages/common/RecordArena.h"
#include "messages/common/RecordTraits.h"

namespace VORN::NetPacket {

// The deepest chain of nested tables in the schemas is far below this.
inline constexpr flatbuffers::uoffset_t kVerifyMaxDepth = 64;
inline constexpr flatbuffers::uoffset_t kVerifyMaxTables = 100000;

// A copy of received bytes in storage aligned for every scalar width.
class AlignedBytes {
 public:
  AlignedBytes() = default;
  explicit AlignedBytes(std::span<const uint8_t> bytes);
  const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(words_.get()); }
  size_t size() const { return size_; }

 private:
  std::unique_ptr<uint64_t[]> words_;
  size_t size_ = 0;
};

// Received bytes in 8-byte aligned storage for as long as the view lives:
// where they are when already aligned, else in the thread's own copy, which
// keeps its capacity, so that a steady stream of messages takes nothing from
// the heap. A view made while that copy is in use (a reader's callback
// reading another message) takes a copy of its own.
class AlignedView {
 public:
  explicit AlignedView(std::span<const uint8_t> bytes);
  ~AlignedView();
  AlignedView(const AlignedView&) = delete;
  AlignedView& operator=(const AlignedView&) = delete;

  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  AlignedBytes own_;
  bool leased_ = false;
};

// Where the drop lines go; the default writes to stderr. Pass an empty
// function to restore it.
using DecodeLogSink = std::function<void(std::string_view line)>;
void SetDecodeLogSink(DecodeLogSink sink);
void LogDecodeFailure(std::string_view table, size_t size);
// A list walked in place stopped at a malformed element; those before it
// were handed on.
void LogDecodeStop(std::string_view table, size_t index, size_t count);
// A verified push lacked a record its handler reads and was dropped.
void LogDecodeMissing(std::string_view table, std::string_view field);
// A value of a decoded message that its reader skipped: "[Decode] <table>: <what>".
void LogDecodeSkip(std::string_view table, std::string_view what);

// Verifies a buffer that already sits in aligned storage (root offset at the
// start, no file identifier, no size prefix).
template <class Table>
bool VerifyAligned(const uint8_t* data, size_t size) {
  if (data == nullptr || size < sizeof(flatbuffers::uoffset_t) ||
      size >= FLATBUFFERS_MAX_BUFFER_SIZE ||
      reinterpret_cast<uintptr_t>(data) % alignof(uint64_t) != 0) {
    return false;
  }
  flatbuffers::Verifier verifier(data, size, kVerifyMaxDepth, kVerifyMaxTables);
  return verifier.VerifyBuffer<Table>(nullptr);
}

// Verifies and unpacks a buffer in aligned storage in one walk (the checks
// of VerifyAligned, each made before the field it guards is read); nullptr
// when the bytes fail, without a log line.
template <class Table>
std::shared_ptr<typename RecordTraits<Table>::Record> UnPackVerified(const uint8_t* data, size_t size) {
  if (data == nullptr || size < sizeof(flatbuffers::uoffset_t) || size >= FLATBUFFERS_MAX_BUFFER_SIZE ||
      reinterpret_cast<uintptr_t>(data) % alignof(uint64_t) != 0) {
    return nullptr;
  }
  flatbuffers::Verifier::Options opts;
  opts.max_depth = kVerifyMaxDepth;
  opts.max_tables = kVerifyMaxTables;
  CheckedVerifier verifier(data, size, opts);
  // The least a buffer with a root table holds, as VerifyBuffer requires.
  constexpr size_t kMinBuffer =
      sizeof(flatbuffers::uoffset_t) + sizeof(flatbuffers::soffset_t) + 2 * sizeof(flatbuffers::voffset_t);
  if (size < kMinBuffer) return nullptr;
  const flatbuffers::uoffset_t root = verifier.Flat().VerifyOffset(0);
  if (root == 0) return nullptr;
  RecordArena arena;
  auto record = MakeRecord<typename RecordTraits<Table>::Record>(arena);
  if (!UnPackChecked(verifier, *reinterpret_cast<const Table*>(data + root), *record, arena)) return nullptr;
  return record;
}

// A verified received table read in place (for the pushes that are never
// unpacked); owns its aligned copy.
template <class Table>
class Received {
 public:
  static std::optional<Received> From(std::span<const uint8_t> bytes) {
    Received r;
    r.bytes_ = AlignedBytes(bytes);
    if (!VerifyAligned<Table>(r.bytes_.data(), r.bytes_.size())) {
      LogDecodeFailure(RecordTraits<Table>::FullName, bytes.size());
      return std::nullopt;
    }
    r.root_ = flatbuffers::GetRoot<Table>(r.bytes_.data());
    return r;
  }
  const Table& operator*() const { return *root_; }
  const Table* operator->() const { return root_; }

 private:
  Received() = default;
  AlignedBytes bytes_;
  const Table* root_ = nullptr;
};

// Verify and unpack; nullptr (and a log line) when the bytes fail.
template <class Table>
std::shared_ptr<typename RecordTraits<Table>::Record> Decode(std::span<const uint8_t> bytes) {
  // The records keep nothing of the bytes: the view goes with the unpack.
  const AlignedView view(bytes);
  auto record = UnPackVerified<Table>(view.data(), view.size());
  if (!record) LogDecodeFailure(RecordTraits<Table>::FullName, bytes.size());
  return record;
}

// Packs the record into the builder and finishes the buffer with the root
// offset only. The builder is cleared first and keeps its capacity; the
// returned bytes live in it until its next use.
template <class Record>
std::span<const uint8_t> Encode(flatbuffers::FlatBufferBuilder& fbb, const Record& record) {
  fbb.Clear();
  fbb.Finish(Record::Pack(fbb, &record));
  return {fbb.GetBufferPointer(), fbb.GetSize()};
}

template <class Record>
std::vector<uint8_t> EncodeToVector(const Record& record) {
  flatbuffers::FlatBufferBuilder fbb(1024);
  const auto bytes = Encode(fbb, record);
  return {bytes.begin(), bytes.end()};
}

}  // namespace VORN::NetPacket
