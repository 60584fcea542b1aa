#pragma once

// A received table's fields read while they are checked: the same checks as
// the verifier's VerifyTableStart, VerifyField, VerifyOffset, VerifyVector
// and VerifyString (alignment, bounds, offset sign, vtable shape), with each
// vtable slot read once and the value read in the same step. The verifier
// keeps the depth and table counts.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "flatbuffers/flatbuffers.h"

#if defined(FLATBUFFERS_TRACK_VERIFIER_BUFFER_SIZE) || defined(FLATBUFFERS_DEBUG_VERIFICATION_FAILURE)
#error "the checks below stand for the verifier's own only without its size tracking and failure asserts"
#endif

namespace VORN::NetPacket {

// Inlined: one call per field costs more than its checks.
#define VORN_CHECKED_INLINE [[gnu::always_inline]] inline

// The verifier of a walk that unpacks while it checks. It also knows where
// its buffer starts, which the verifier keeps to itself, so that the checks
// of each field run inline instead of as calls; it stands for the verifier
// wherever one is asked for.
class CheckedVerifier {
 public:
  // Alignment is always checked, as the verifier does by default: each
  // check is then one test.
  CheckedVerifier(const uint8_t* buf, size_t size, const flatbuffers::Verifier::Options& opts)
      : v_(buf, size, Aligning(opts)), buf_(buf), size_(size) {}
  CheckedVerifier(const CheckedVerifier&) = delete;
  CheckedVerifier& operator=(const CheckedVerifier&) = delete;

  operator flatbuffers::Verifier&() noexcept { return v_; }  // NOLINT: stands for the verifier
  flatbuffers::Verifier& Flat() noexcept { return v_; }

  bool EndTable() { return v_.EndTable(); }

  // VerifyTableStart.
  VORN_CHECKED_INLINE bool TableStart(const uint8_t* table) {
    const size_t tableo = At(table);
    if (!Holds<flatbuffers::soffset_t>(tableo)) return false;
    // Subtracted unsigned, as the verifier does: a wrapped result fails the bounds.
    const size_t vtableo = tableo - static_cast<size_t>(flatbuffers::ReadScalar<flatbuffers::soffset_t>(table));
    if (!(v_.VerifyComplexity() && Holds<flatbuffers::voffset_t>(vtableo) &&
          Aligned(flatbuffers::ReadScalar<flatbuffers::voffset_t>(buf_ + vtableo), sizeof(flatbuffers::voffset_t))))
      return false;
    return InRange(vtableo, flatbuffers::ReadScalar<flatbuffers::voffset_t>(buf_ + vtableo));
  }
  // VerifyField at `base` + `off`.
  VORN_CHECKED_INLINE bool Field(const uint8_t* base, flatbuffers::voffset_t off, size_t len) const {
    const size_t f = At(base) + off;
    return Aligned(f, len) && InRange(f, len);
  }
  // VerifyOffset at `base` + `off`: the offset read there, 0 when it fails.
  VORN_CHECKED_INLINE flatbuffers::uoffset_t Offset(const uint8_t* base, flatbuffers::voffset_t off) const {
    const size_t start = At(base) + off;
    if (!Holds<flatbuffers::uoffset_t>(start)) return 0;
    const auto o = flatbuffers::ReadScalar<flatbuffers::uoffset_t>(buf_ + start);
    if (o == 0 || static_cast<flatbuffers::soffset_t>(o) < 0) return 0;
    if (!InRange(start + o, 1)) return 0;
    return o;
  }
  template <class T>
  VORN_CHECKED_INLINE bool VerifyVector(const flatbuffers::Vector<T>* vec) const {
    return !vec || VectorOrString(reinterpret_cast<const uint8_t*>(vec), sizeof(T), nullptr);
  }
  template <class T>
  VORN_CHECKED_INLINE bool VerifyVector(const flatbuffers::Vector<const T*>* vec) const {
    return VerifyVector(reinterpret_cast<const flatbuffers::Vector<T>*>(vec));
  }
  VORN_CHECKED_INLINE bool VerifyString(const flatbuffers::String* str) const {
    size_t end = 0;
    return !str || (VectorOrString(reinterpret_cast<const uint8_t*>(str), 1, &end) && InRange(end, 1) &&
                    buf_[end] == '\0');
  }
  bool VerifyVectorOfStrings(const flatbuffers::Vector<flatbuffers::Offset<flatbuffers::String>>* vec) const {
    if (vec)
      for (flatbuffers::uoffset_t i = 0; i < vec->size(); ++i)
        if (!VerifyString(vec->Get(i))) return false;
    return true;
  }

 private:
  VORN_CHECKED_INLINE size_t At(const uint8_t* p) const { return static_cast<size_t>(p - buf_); }
  VORN_CHECKED_INLINE bool InRange(size_t elem, size_t len) const { return len < size_ && elem <= size_ - len; }
  VORN_CHECKED_INLINE static bool Aligned(size_t elem, size_t align) { return (elem & (align - 1)) == 0; }
  static flatbuffers::Verifier::Options Aligning(flatbuffers::Verifier::Options o) {
    o.check_alignment = true;
    return o;
  }
  template <class T>
  VORN_CHECKED_INLINE bool Holds(size_t elem) const {
    return Aligned(elem, sizeof(T)) && InRange(elem, sizeof(T));
  }
  VORN_CHECKED_INLINE bool VectorOrString(const uint8_t* vec, size_t elemSize, size_t* end) const {
    const size_t veco = At(vec);
    if (!Holds<flatbuffers::uoffset_t>(veco)) return false;
    const auto n = flatbuffers::ReadScalar<flatbuffers::uoffset_t>(vec);
    // The element count past which the byte size could overflow.
    if (n >= FLATBUFFERS_MAX_BUFFER_SIZE / elemSize) return false;
    const size_t bytes = sizeof(n) + elemSize * n;
    if (end) *end = veco + bytes;
    return InRange(veco, bytes);
  }

  flatbuffers::Verifier v_;
  const uint8_t* buf_;
  size_t size_;
};

class CheckedTable {
 public:
  // False when the table's start fails; pair with v.EndTable().
  VORN_CHECKED_INLINE bool Open(CheckedVerifier& v, const void* table) {
    table_ = static_cast<const uint8_t*>(table);
    if (!v.TableStart(table_)) return false;
    // In the bytes: the start's checks cover the vtable and its length.
    vtable_ = table_ - flatbuffers::ReadScalar<flatbuffers::soffset_t>(table_);
    vsize_ = flatbuffers::ReadScalar<flatbuffers::voffset_t>(vtable_);
    return true;
  }

  // An absent field reads 0, the default of every field of the schemas.
  template <class T>
  VORN_CHECKED_INLINE bool Scalar(const CheckedVerifier& v, flatbuffers::voffset_t field, T& out) const {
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
      if (!v.Field(table_, o, sizeof(T))) return false;
      out = flatbuffers::ReadScalar<T>(table_ + o);
      return true;
    }
  }

  // Fields from this vtable offset on are absent.
  flatbuffers::voffset_t End() const { return vsize_; }

  // Where an offset field points, null when absent; the target itself is
  // not checked.
  VORN_CHECKED_INLINE bool Offset(const CheckedVerifier& v, flatbuffers::voffset_t field, const uint8_t*& out) const {
    out = nullptr;
    const flatbuffers::voffset_t o = Slot(field);
    if (o == 0) return true;
    const flatbuffers::uoffset_t to = v.Offset(table_, o);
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
