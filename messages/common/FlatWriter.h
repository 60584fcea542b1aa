#pragma once
// A back-to-front writer that lays out FlatBuffers bytes exactly as
// flatbuffers::FlatBufferBuilder does for the same calls made on an empty
// builder (padding, minimum alignment, field order, shared vtables), in room
// claimed once: no growth check per push, no scratch stack, fields and known
// vtables in small fixed arrays. For small requests sent many times a second.
// A message past its fixed limits (too many fields, too many distinct
// vtables) is not written: Failed() says so and the caller packs it with
// the builder instead, so the bytes never depend on the limits.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "flatbuffers/flatbuffers.h"

namespace VORN::NetPacket {

static_assert(std::endian::native == std::endian::little, "the writer copies scalars as they lie in memory");

class FlatWriter {
 public:
  // Highest field id a table may use, and vtables one message may hold.
  static constexpr size_t kMaxFieldId = 13;
  static constexpr size_t kMaxVtables = 32;

  struct Vtable {
    uint64_t w[(kMaxFieldId + 3) / 4];
  };
  // The fields of the open table and the vtables written so far; kept apart
  // from the writer (a local of the caller) so that the writer's own state
  // stays in registers.
  struct Scratch {
    struct Field {
      uint32_t off;
      uint16_t voffset;
    };
    struct Known {
      Vtable vt;
      uint32_t at;  // distance from the end
    };
    Field fields[kMaxFieldId + 1];
    Known known[kMaxVtables];
  };

  // Writes downward from room + size.
  FlatWriter(uint8_t* room, size_t size, Scratch& scratch)
      : begin_(room), end_(room + size), cur_(end_), scratch_(&scratch) {}

  uint32_t Size() const { return static_cast<uint32_t>(end_ - cur_); }
  size_t MinAlign() const { return minalign_; }
  bool Failed() const { return failed_; }
  const uint8_t* Data() const { return cur_; }

  [[gnu::always_inline]] void Align(size_t a) {
    TrackMinAlign(a);
    Pad(flatbuffers::PaddingBytes(Size(), a));
  }
  [[gnu::always_inline]] void PreAlign(size_t len, size_t a) {
    if (len == 0) return;
    TrackMinAlign(a);
    Pad(flatbuffers::PaddingBytes(Size() + len, a));
  }
  template <class T>
  [[gnu::always_inline]] uint32_t Push(T v) {
    Align(sizeof(T));
    if (!Room(sizeof(T))) return Size();
    cur_ -= sizeof(T);
    std::memcpy(cur_, &v, sizeof(T));
    return Size();
  }
  [[gnu::always_inline]] uint32_t ReferTo(uint32_t off) {
    Align(sizeof(uint32_t));
    return Size() - off + static_cast<uint32_t>(sizeof(uint32_t));
  }

  [[gnu::always_inline]] uint32_t StartTable() {
    fieldCount_ = 0;
    maxVoffset_ = 0;
    return Size();
  }
  // Left out when equal to its default (so -0.0 is left out of a 0.0 field).
  template <class T>
  [[gnu::always_inline]] void Add(uint16_t id, T v, T def) {
    if (v == def) return;
    Track(id, Push(v));
  }
  [[gnu::always_inline]] void AddOffset(uint16_t id, uint32_t off) {
    if (off == 0) return;
    Track(id, Push(ReferTo(off)));
  }
  // Inlined into the writing function, as is all of this class: the writer
  // then lives in registers, where stores into the message (bytes, which may
  // alias anything whose address is known) do not reload its state.
  [[gnu::always_inline]] uint32_t EndTable(uint32_t start);

  template <class T>
  [[gnu::always_inline]] uint32_t Vector(const T* items, size_t n) {
    PreAlign(n * sizeof(T), sizeof(uint32_t));
    PreAlign(n * sizeof(T), sizeof(T));
    if (n != 0 && Room(n * sizeof(T))) {
      cur_ -= n * sizeof(T);
      std::memcpy(cur_, items, n * sizeof(T));
    }
    return Push(static_cast<uint32_t>(n));
  }
  // Offsets of tables written before, in element order.
  [[gnu::always_inline]] uint32_t OffsetVector(const uint32_t* offsets, size_t n) {
    PreAlign(n * sizeof(uint32_t), sizeof(uint32_t));
    for (size_t i = n; i-- > 0;) Push(ReferTo(offsets[i]));
    return Push(static_cast<uint32_t>(n));
  }
  [[gnu::always_inline]] void Finish(uint32_t root) {
    PreAlign(sizeof(uint32_t), minalign_);
    Push(ReferTo(root));
  }

 private:
  [[gnu::always_inline]] void TrackMinAlign(size_t a) {
    if (a > minalign_) minalign_ = a;
  }
  [[gnu::always_inline]] bool Room(size_t n) {
    if (static_cast<size_t>(cur_ - begin_) >= n) return true;
    failed_ = true;
    return false;
  }
  [[gnu::always_inline]] void Pad(size_t n) {
    if (!Room(n)) return;
    for (; n != 0; --n) *--cur_ = 0;
  }
  [[gnu::always_inline]] void Track(uint16_t id, uint32_t off) {
    if (id > kMaxFieldId) {
      failed_ = true;
      return;
    }
    const auto voffset = static_cast<uint16_t>(4 + 2 * id);
    scratch_->fields[fieldCount_++] = {off, voffset};
    if (voffset > maxVoffset_) maxVoffset_ = voffset;
  }

  uint8_t* begin_;
  uint8_t* end_;
  uint8_t* cur_;
  size_t minalign_ = 1;
  bool failed_ = false;
  Scratch* scratch_;
  size_t fieldCount_ = 0;
  uint16_t maxVoffset_ = 0;
  size_t vtableCount_ = 0;
};

[[gnu::always_inline]] inline uint32_t FlatWriter::EndTable(uint32_t start) {
  const uint32_t loc = Push<int32_t>(0);
  if (failed_) return loc;
  const auto bytes = static_cast<uint16_t>(maxVoffset_ + 2 > 4 ? maxVoffset_ + 2 : 4);
  // The vtable's 16-bit words four to a 64-bit word, zero past its size, so
  // that whole vtables compare in registers.
  Vtable vt{};
  vt.w[0] = bytes | static_cast<uint64_t>(static_cast<uint16_t>(loc - start)) << 16;
  for (size_t i = 0; i < fieldCount_; ++i) {
    const size_t word = scratch_->fields[i].voffset / 2;
    vt.w[word / 4] |= static_cast<uint64_t>(static_cast<uint16_t>(loc - scratch_->fields[i].off)) << (word % 4 * 16);
  }
  fieldCount_ = 0;
  maxVoffset_ = 0;
  // The builder points a table at the first vtable of the message with the
  // same bytes, whichever table wrote it.
  uint32_t use = 0;
  for (size_t i = 0; i < vtableCount_; ++i) {
    const Vtable& k = scratch_->known[i].vt;
    if (k.w[0] == vt.w[0] && k.w[1] == vt.w[1] && k.w[2] == vt.w[2] && k.w[3] == vt.w[3]) {
      use = scratch_->known[i].at;
      break;
    }
  }
  if (use == 0) {
    if (vtableCount_ == kMaxVtables || !Room(bytes)) {
      failed_ = true;
      return loc;
    }
    cur_ -= bytes;
    for (size_t word = 0; word < bytes / 2u; ++word) {
      const auto v = static_cast<uint16_t>(vt.w[word / 4] >> (word % 4 * 16));
      std::memcpy(cur_ + 2 * word, &v, sizeof v);
    }
    use = Size();
    scratch_->known[vtableCount_++] = {vt, use};
  }
  const int32_t soffset = static_cast<int32_t>(use) - static_cast<int32_t>(loc);
  std::memcpy(end_ - loc, &soffset, sizeof soffset);
  return loc;
}

// The shared request builder: a FlatBuffers builder that also takes a
// message written by a FlatWriter in its own memory.
class RequestBuilder : public flatbuffers::FlatBufferBuilder {
 public:
  explicit RequestBuilder(size_t capacity) : flatbuffers::FlatBufferBuilder(capacity) {}

  // Room for `size` bytes in front of an empty builder.
  uint8_t* Claim(size_t size) { return buf_.make_space(size); }
  // The writer's message, written into the claimed room, is the finished
  // buffer, as Finish would leave it.
  void Commit(const FlatWriter& writer, size_t claimed) { Commit(writer.Size(), claimed, writer.MinAlign()); }
  // The same for a message of `size` bytes laid out by other means, whose
  // widest element is `minalign` bytes.
  void Commit(size_t size, size_t claimed, size_t minalign) {
    buf_.pop(claimed - size);
    minalign_ = minalign;
    finished = true;
  }
};

}  // namespace VORN::NetPacket
