#pragma once
// A record's text column whose bytes one load keeps side by side in its
// record block, instead of a heap buffer per text. A text the load made
// borrows the block's bytes; the record lives in the same block, so the text
// is readable exactly as long as its record. Every copy (and every move of a
// borrowed text) owns its bytes, so nothing copied out of a record can
// outlive them.
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <stdexcept>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "runtime/BinaryReader.h"

namespace runtime {
class BinaryWriter;
}  // namespace runtime

namespace Arvelin {

class TextArena;

class RecordText {
 public:
  RecordText() noexcept = default;
  // Explicit, so a text argument never picks this over std::string.
  explicit RecordText(std::string_view text) { Own(text); }
  explicit RecordText(const std::string& text) { Own(text); }
  explicit RecordText(const char* text) { Own(text ? std::string_view(text) : std::string_view()); }
  RecordText(const RecordText& other) { Own(other.view()); }
  RecordText(RecordText&& other) {
    if (other.owned_) {
      Steal(other);
    } else {
      Own(other.view());
    }
  }
  RecordText& operator=(const RecordText& other) {
    if (this != &other) RecordText(other).Swap(*this);
    return *this;
  }
  RecordText& operator=(RecordText&& other) {
    if (this != &other) RecordText(std::move(other)).Swap(*this);
    return *this;
  }
  RecordText& operator=(std::string_view text) {
    RecordText(text).Swap(*this);
    return *this;
  }
  RecordText& operator=(const std::string& text) { return *this = std::string_view(text); }
  RecordText& operator=(const char* text) { return *this = RecordText(text); }
  ~RecordText() {
    if (owned_) delete[] data_;
  }

  // No data(): the bytes end without a NUL, so they are read as a view.
  std::string_view view() const noexcept { return {data_, size_}; }
  operator std::string_view() const noexcept { return view(); }
  operator std::string() const { return std::string(view()); }
  std::string str() const { return std::string(view()); }
  size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }

  friend bool operator==(const RecordText& a, std::string_view b) noexcept { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& out, const RecordText& text);

 private:
  friend class TextArena;
  static uint32_t CheckedSize(size_t n) {
    if (n > UINT32_MAX) [[unlikely]] ThrowTooLong(n);
    return static_cast<uint32_t>(n);
  }
  [[noreturn]] static void ThrowTooLong(size_t n);
  void Own(std::string_view text) {
    if (text.empty()) return;
    const uint32_t n = CheckedSize(text.size());
    char* bytes = new char[n];
    std::memcpy(bytes, text.data(), n);
    data_ = bytes;
    size_ = n;
    owned_ = true;
  }
  void Steal(RecordText& other) noexcept {
    data_ = other.data_;
    size_ = other.size_;
    owned_ = other.owned_;
    other.data_ = nullptr;
    other.size_ = 0;
    other.owned_ = false;
  }
  // Now a text borrowing `size` bytes at `data`, its own bytes given back.
  void Borrow(const char* data, uint32_t size) noexcept {
    if (owned_) delete[] data_;
    data_ = data;
    size_ = size;
    owned_ = false;
  }
  void Swap(RecordText& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(owned_, other.owned_);
  }

  const char* data_ = nullptr;
  uint32_t size_ = 0;
  bool owned_ = false;
};

// A record's array column whose elements one load keeps in its record
// block, as a RecordText keeps its bytes: one the load made borrows them,
// every copy (and every move of a borrowed one) owns its elements. Read as a
// range; a change replaces it whole.
template <class T>
class RecordArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  RecordArray() noexcept = default;
  explicit RecordArray(std::span<const T> values) { Own(values); }
  explicit RecordArray(const std::vector<T>& values) : RecordArray(std::span<const T>(values)) {}
  RecordArray(std::initializer_list<T> values) : RecordArray(std::span<const T>(values.begin(), values.size())) {}
  RecordArray(const RecordArray& other) { Own(other.span()); }
  RecordArray(RecordArray&& other) {
    if (other.owned_) {
      Steal(other);
    } else {
      Own(other.span());
    }
  }
  RecordArray& operator=(const RecordArray& other) {
    if (this != &other) RecordArray(other).Swap(*this);
    return *this;
  }
  RecordArray& operator=(RecordArray&& other) {
    if (this != &other) RecordArray(std::move(other)).Swap(*this);
    return *this;
  }
  ~RecordArray() {
    if (owned_) delete[] data_;
  }

  const T* begin() const noexcept { return data_; }
  const T* end() const noexcept { return data_ + size_; }
  const T* data() const noexcept { return data_; }
  size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  const T& operator[](size_t i) const noexcept { return data_[i]; }
  const T& front() const noexcept { return data_[0]; }
  std::span<const T> span() const noexcept { return {data_, size_}; }
  operator std::span<const T>() const noexcept { return span(); }
  std::vector<T> vec() const { return std::vector<T>(begin(), end()); }
  void clear() noexcept { RecordArray().Swap(*this); }

  friend bool operator==(const RecordArray& a, const RecordArray& b) noexcept {
    if (a.size_ != b.size_) return false;
    for (size_t i = 0; i < a.size_; ++i)
      if (!(a.data_[i] == b.data_[i])) return false;
    return true;
  }

 private:
  friend class TextArena;
  void Own(std::span<const T> values) {
    if (values.empty()) return;
    const uint32_t n = CheckedCount(values.size());
    T* copy = new T[n];
    std::memcpy(static_cast<void*>(copy), values.data(), n * sizeof(T));
    data_ = copy;
    size_ = n;
    owned_ = true;
  }
  static uint32_t CheckedCount(size_t n) {
    if (n > UINT32_MAX) [[unlikely]] throw std::length_error("a table array of more than 2^32 elements");
    return static_cast<uint32_t>(n);
  }
  void Borrow(const T* data, uint32_t size) noexcept {
    if (owned_) delete[] data_;
    data_ = data;
    size_ = size;
    owned_ = false;
  }
  void Steal(RecordArray& other) noexcept {
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    owned_ = std::exchange(other.owned_, false);
  }
  void Swap(RecordArray& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(owned_, other.owned_);
  }

  const T* data_ = nullptr;
  uint32_t size_ = 0;
  bool owned_ = false;
};

// The text bytes (and array elements) of one load, in a few large chunks
// freed together with the load's records.
class TextArena {
 public:
  TextArena() = default;
  TextArena(const TextArena&) = delete;
  TextArena& operator=(const TextArena&) = delete;
  ~TextArena();

  // `out` becomes a text borrowing a copy of `text` kept here; only a record
  // of the block that holds this arena may be given.
  void Keep(std::string_view text, RecordText& out) {
    if (text.empty()) {
      out.Borrow(nullptr, 0);
      return;
    }
    const uint32_t n = RecordText::CheckedSize(text.size());
    char* bytes = n <= static_cast<size_t>(chunkEnd_ - next_) ? next_ : NewChunk(n);
    next_ = bytes + n;
    CopyShort(bytes, text.data(), n);
    out.Borrow(bytes, n);
  }
  // The same with the next string of the reader (as ReadString reads it).
  inline void Read(runtime::BinaryReader& reader, RecordText& out);
  // The next array of the reader (an Int32 count, checked against the bytes
  // left as ReadArrayCount does, then the elements as the reader stores
  // them), kept here.
  template <class T>
  void Read(runtime::BinaryReader& reader, RecordArray<T>& out) {
    const int32_t count = reader.ReadArrayCount(sizeof(T));
    if (count == 0) {
      out.Borrow(nullptr, 0);
      return;
    }
    const size_t bytes = static_cast<size_t>(count) * sizeof(T);
    const uint8_t* from = reader.ReadExactBytes(bytes).data();
    // Elements start on their own alignment among the texts' bytes.
    const size_t pad = static_cast<size_t>(-reinterpret_cast<uintptr_t>(next_)) & (alignof(T) - 1);
    char* at = next_ && pad + bytes <= static_cast<size_t>(chunkEnd_ - next_) ? next_ + pad : NewChunk(bytes);
    next_ = at + bytes;
    std::memcpy(at, from, bytes);
    out.Borrow(reinterpret_cast<const T*>(at), static_cast<uint32_t>(count));
  }

 private:
  // Most table texts are a few words: up to 32 bytes are copied as two
  // overlapping words from each end, without a call.
  static void CopyShort(char* to, const char* from, size_t n) noexcept {
    const auto pair = [to, from, n](auto word) {
      decltype(word) head;
      decltype(word) tail;
      std::memcpy(&head, from, sizeof head);
      std::memcpy(&tail, from + n - sizeof tail, sizeof tail);
      std::memcpy(to, &head, sizeof head);
      std::memcpy(to + n - sizeof tail, &tail, sizeof tail);
    };
    struct Half {
      uint64_t a, b;
    };
    if (n > 32) {
      std::memcpy(to, from, n);
    } else if (n >= 16) {
      pair(Half{});
    } else if (n >= 8) {
      pair(uint64_t{});
    } else if (n >= 4) {
      pair(uint32_t{});
    } else {
      // 1 to 3 bytes: the first, the middle and the last.
      to[0] = from[0];
      to[n / 2] = from[n / 2];
      to[n - 1] = from[n - 1];
    }
  }
  // Read's way for any text but short ASCII.
  void ReadOther(runtime::BinaryReader& reader, RecordText& out);
  // Starts a chunk that holds at least n bytes; returns its start.
  char* NewChunk(size_t n);

  struct Chunk {
    char* bytes;
    size_t size;
  };
  std::vector<Chunk> chunks_;
  char* next_ = nullptr;
  char* chunkEnd_ = nullptr;
  size_t chunkBytes_ = 0;  // bytes of all chunks so far
  std::string scratch_;
};

namespace stream {
void WriteString(runtime::BinaryWriter& w, const RecordText& v);
}  // namespace stream

inline void TextArena::Read(runtime::BinaryReader& reader, RecordText& out) {
#ifdef __SSE2__
  // Most texts are short ASCII read into a record of a new load: one is
  // checked and copied as 32 bytes (both ends inside the reader's data and
  // the chunk), without a call.
  size_t n;
  const uint8_t* p = reader.PeekShortString(32, n);
  char* to = next_;
  if (p != nullptr && chunkEnd_ - to >= 32 && !out.owned_) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    const uint64_t high = static_cast<uint32_t>(_mm_movemask_epi8(a)) |
                          static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(b))) << 16;
    if ((high & ((uint64_t{1} << n) - 1)) == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to), a);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16), b);
      reader.TakePeeked(n);
      next_ = to + n;
      out.data_ = to;
      out.size_ = static_cast<uint32_t>(n);
      return;
    }
  }
#endif
  ReadOther(reader, out);
}

}  // namespace Arvelin
