#pragma once

// Helpers of the generated record code (cmake/VornFbsRecords.py).

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <flatbuffers/flatbuffers.h>

#include "messages/common/NetList.h"
#include "messages/common/NetText.h"

namespace VORN::NetPacket {

[[noreturn]] void ThrowNullElement(const char* field);

// The list made present with n default elements, their storage in the
// message's blocks, ready to be set one by one. A list without storage (a
// fresh record's) is built where it stands: no temporary list moved in and
// destroyed, a tenth of a long list's unpack.
template <class T>
NetVector<T>& ListInArena(NetList<T>& list, RecordArena& arena, size_t n) {
  NetVector<T>& items = list.Items();
  if constexpr (!std::is_same_v<T, bool> && std::is_nothrow_default_constructible_v<T>) {
    if (items.capacity() == 0 && n != 0 && n <= MaxListElements(sizeof(T)) && !arena.Full()) {
      // The storage made ahead has exactly the size asked for, so building
      // the list cannot throw and leave it destroyed.
      void* ready = PrepareListBytes(arena, n * sizeof(T));
      std::destroy_at(&items);
      return *std::construct_at(&items, n, ListAllocator<T>(ready));
    }
  }
  list.AssignDefaultIn(arena, n);
  return list.Items();
}

// The element offsets of a vector of tables or strings while its elements
// are written: a buffer of the thread's own, borrowed for one Pack, so that
// packing into a reused builder allocates nothing once the buffers have grown.
class OffsetScratch {
 public:
  OffsetScratch();
  ~OffsetScratch();
  OffsetScratch(const OffsetScratch&) = delete;
  OffsetScratch& operator=(const OffsetScratch&) = delete;

  void push_back(::flatbuffers::uoffset_t offset) { items_->push_back(offset); }

  // Writes the vector as the builder's CreateVector would.
  template <class T>
  ::flatbuffers::Offset<::flatbuffers::Vector<::flatbuffers::Offset<T>>> Finish(::flatbuffers::FlatBufferBuilder& fbb) {
    const size_t n = items_->size();
    fbb.StartVector(n, sizeof(::flatbuffers::uoffset_t));
    for (size_t i = n; i-- > 0;) fbb.PushElement(::flatbuffers::Offset<T>((*items_)[i]));
    return ::flatbuffers::Offset<::flatbuffers::Vector<::flatbuffers::Offset<T>>>(fbb.EndVector(n));
  }

 private:
  std::vector<::flatbuffers::uoffset_t>* items_;
};

// Strings are quoted and escaped so a log line stays one line.
void AppendLogValue(std::string& out, const std::optional<std::string>& text);
void AppendLogValue(std::string& out, const std::string& text);
void AppendLogValue(std::string& out, std::string_view text);
void AppendLogValue(std::string& out, const NetText& text);
void AppendLogValue(std::string& out, bool v);
void AppendLogValue(std::string& out, float v);
void AppendLogValue(std::string& out, double v);
void AppendLogValue(std::string& out, int64_t v);
void AppendLogValue(std::string& out, uint64_t v);
inline void AppendLogValue(std::string& out, int8_t v) { AppendLogValue(out, static_cast<int64_t>(v)); }
inline void AppendLogValue(std::string& out, int16_t v) { AppendLogValue(out, static_cast<int64_t>(v)); }
inline void AppendLogValue(std::string& out, int32_t v) { AppendLogValue(out, static_cast<int64_t>(v)); }
inline void AppendLogValue(std::string& out, uint8_t v) { AppendLogValue(out, static_cast<uint64_t>(v)); }
inline void AppendLogValue(std::string& out, uint16_t v) { AppendLogValue(out, static_cast<uint64_t>(v)); }
inline void AppendLogValue(std::string& out, uint32_t v) { AppendLogValue(out, static_cast<uint64_t>(v)); }

// While one lives on a thread, DeepEqual there takes -0.0 and 0.0 as equal.
// The builder leaves out a field equal to its default and -0.0 == 0.0, so a
// received -0.0 in a field whose default is 0 is packed again as nothing and
// reads back as +0.0 (the original sender leaves it out alike). Only the
// re-pack check uses it; the bytes and the plain comparison stay exact.
struct ZeroSignIgnored {
  static inline thread_local bool active = false;
  bool was = active;
  ZeroSignIgnored() { active = true; }
  ~ZeroSignIgnored() { active = was; }
  ZeroSignIgnored(const ZeroSignIgnored&) = delete;
  ZeroSignIgnored& operator=(const ZeroSignIgnored&) = delete;
};

template <class T>
bool DeepEqual(const T& a, const T& b) {
  if constexpr (std::is_floating_point_v<T>) {
    // By bits: NaN equals itself, -0.0 differs from 0.0 (unless a re-pack
    // check asks otherwise, see ZeroSignIgnored).
    if (ZeroSignIgnored::active && a == 0 && b == 0) return true;
    return std::memcmp(&a, &b, sizeof(T)) == 0;
  } else {
    return a == b;
  }
}

template <class T>
bool DeepEqual(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
  if (!a || !b) return !a && !b;
  return *a == *b;
}

template <class T>
bool DeepEqual(const NetList<T>& a, const NetList<T>& b) {
  if (a.IsNull() != b.IsNull() || a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!DeepEqual(a[i], b[i])) return false;
  }
  return true;
}

}  // namespace VORN::NetPacket
