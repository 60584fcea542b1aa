#pragma once

// A received table's fields read while they are checked: the same checks as
// the verifier's VerifyField and VerifyOffset (alignment, bounds, offset
// sign), with each vtable slot read once and the value read in the same
// step. The table's start and end go through the verifier, which checks the
// vtable and keeps the depth and table counts.

#include <cstdint>
#include <type_traits>

#include "flatbuffers/flatbuffers.h"

namespace VORN::NetPacket {

// Inlined: one call per field costs more than its checks.
#define VORN_CHECKED_INLINE [[gnu::always_inline]] inline

class CheckedTable {
 public:
  // False when the verifier refuses the table's start; pair with v.EndTable().
  VORN_CHECKED_INLINE bool Open(flatbuffers::Verifier& v, const void* table) {
    table_ = static_cast<const uint8_t*>(table);
    if (!v.VerifyTableStart(table_)) return false;
    // In the bytes: VerifyTableStart checked the vtable and its length.
    vtable_ = table_ - flatbuffers::ReadScalar<flatbuffers::soffset_t>(table_);
    vsize_ = flatbuffers::ReadScalar<flatbuffers::voffset_t>(vtable_);
    return true;
  }

  // An absent field reads 0, the default of every field of the schemas.
  template <class T>
  VORN_CHECKED_INLINE bool Scalar(const flatbuffers::Verifier& v, flatbuffers::voffset_t field, T& out) const {
    if constexpr (std::is_enum_v<T>) {
      std::underlying_type_t<T> raw{};
      if (!Scalar(v, field, raw)) return false;
      out = static_cast<T>(raw);
      return true;
    } else {
      const flatbuffers::voffset_t o = Slot(field);
      if (o == 0) {
        out = T{};
        return true;
      }
      if (!v.VerifyField<T>(table_, o, sizeof(T))) return false;
      out = flatbuffers::ReadScalar<T>(table_ + o);
      return true;
    }
  }

  // Fields from this vtable offset on are absent.
  flatbuffers::voffset_t End() const { return vsize_; }

  // Where an offset field points, null when absent; the target itself is
  // not checked.
  VORN_CHECKED_INLINE bool Offset(const flatbuffers::Verifier& v, flatbuffers::voffset_t field, const uint8_t*& out) const {
    out = nullptr;
    const flatbuffers::voffset_t o = Slot(field);
    if (o == 0) return true;
    const flatbuffers::uoffset_t to = v.VerifyOffset(table_, o);
    if (to == 0) return false;
    out = table_ + o + to;
    return true;
  }

 private:
  VORN_CHECKED_INLINE flatbuffers::voffset_t Slot(flatbuffers::voffset_t field) const {
    return field < vsize_ ? flatbuffers::ReadScalar<flatbuffers::voffset_t>(vtable_ + field) : 0;
  }

  const uint8_t* table_ = nullptr;
  const uint8_t* vtable_ = nullptr;
  flatbuffers::voffset_t vsize_ = 0;
};

#undef VORN_CHECKED_INLINE

}  // namespace VORN::NetPacket
