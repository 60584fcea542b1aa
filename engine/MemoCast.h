#pragma once
// dynamic_cast with its answer remembered per dynamic type. The engine asks
// the same few questions of the same classes many times a frame (a component
// by type, a behaviour among an object's components, a layout interface), and
// a failing dynamic_cast compares type names along the whole hierarchy. A
// remembered answer costs a pointer compare and, for a yes, the offset the
// cast added: a base sits at the same place in every object of one dynamic
// type.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace engine::detail {

// The memory is not guarded: the first thread to ask owns it (the main
// thread, in the client and the tests); any other thread casts as before.
inline std::atomic<bool> castMemoClaimed{false};
inline thread_local signed char castMemoOwner = 0;  // 0 not yet asked, 1 owner, -1 not
inline bool OwnsCastMemo() {
  if (castMemoOwner == 0) {
    bool expected = false;
    castMemoOwner = castMemoClaimed.compare_exchange_strong(expected, true) ? 1 : -1;
  }
  return castMemoOwner > 0;
}

// Answers kept per dynamic type in a table that grows with the types seen.
// A cast site sees a handful of types, and the client has a thousand sites:
// a fixed table each was megabytes of written pages, nearly all empty.
// Constant-initialised and never freed, so a cast from a static destructor
// still finds it.
template <class Value>
class TypeMemo {
 public:
  struct Entry {
    const std::type_info* type = nullptr;
    Value value{};
  };
  // The entry of `type`, or nullptr.
  Entry* Find(const std::type_info* type) const {
    if (!entries_) return nullptr;
    // At most half the table is used, so the probe meets an empty entry.
    for (size_t at = Home(type); ; at = (at + 1) & mask_) {
      Entry& e = entries_[at];
      if (e.type == type) return &e;
      if (!e.type) return nullptr;
    }
  }
  // A new entry for `type`, which Find did not have; nullptr once `limit`
  // types are kept (the caller answers without remembering).
  Entry* Add(const std::type_info* type, size_t limit) {
    if (used_ >= limit) return nullptr;
    if (!entries_ || (used_ + 1) * 2 > mask_ + 1) Grow();
    size_t at = Home(type);
    while (entries_[at].type) at = (at + 1) & mask_;
    ++used_;
    entries_[at].type = type;
    return &entries_[at];
  }
  size_t Size() const { return used_; }
  // Gives the table back: for a memo that is not static, which no later
  // cast asks (a static one is never freed).
  void Free() {
    delete[] entries_;
    entries_ = nullptr;
    mask_ = used_ = 0;
  }

 private:
  size_t Home(const std::type_info* type) const { return (reinterpret_cast<uintptr_t>(type) >> 4) & mask_; }
  void Grow() {
    const size_t capacity = entries_ ? 2 * (mask_ + 1) : 8;
    Entry* old = entries_;
    const size_t oldCapacity = entries_ ? mask_ + 1 : 0;
    entries_ = new Entry[capacity]();
    mask_ = capacity - 1;
    for (size_t i = 0; i < oldCapacity; ++i) {
      if (!old[i].type) continue;
      size_t at = Home(old[i].type);
      while (entries_[at].type) at = (at + 1) & mask_;
      entries_[at] = old[i];
    }
    delete[] old;
  }

  Entry* entries_ = nullptr;
  size_t mask_ = 0;
  size_t used_ = 0;
};

struct CastAnswer {
  int32_t offset = 0;
  int32_t fromTop = 0;
  bool is = false;
};

template <class To, class From, size_t kSlots = 128>
To* MemoCast(From* object) {
  static_assert(std::is_polymorphic_v<std::remove_cv_t<From>>, "casts from a class with virtual functions");
  if (!object) return nullptr;
  if constexpr (std::is_base_of_v<std::remove_cv_t<To>, std::remove_cv_t<From>>) {
    return object;
  } else {
    if (!OwnsCastMemo()) return dynamic_cast<To*>(object);
    using Byte = std::conditional_t<std::is_const_v<From> || std::is_const_v<To>, const char, char>;
    constinit static TypeMemo<CastAnswer> memo;
    const std::type_info* type = &typeid(*object);
    // Where `object` sits in its whole object: a class holding From twice
    // (through two bases) has two such places, and each has its own answer.
    const std::ptrdiff_t fromTop =
        reinterpret_cast<const char*>(object) - static_cast<const char*>(dynamic_cast<const void*>(object));
    if (const auto* known = memo.Find(type)) {
      const CastAnswer& a = known->value;
      if (a.fromTop != fromTop) return dynamic_cast<To*>(object);
      return a.is ? reinterpret_cast<To*>(reinterpret_cast<Byte*>(object) + a.offset) : nullptr;
    }
    To* result = dynamic_cast<To*>(object);
    const std::ptrdiff_t offset =
        result ? reinterpret_cast<Byte*>(result) - reinterpret_cast<Byte*>(object) : std::ptrdiff_t{0};
    // An offset past 32 bits is never remembered (no class is that big).
    if (offset >= INT32_MIN && offset <= INT32_MAX && fromTop >= INT32_MIN && fromTop <= INT32_MAX) {
      if (auto* fresh = memo.Add(type, kSlots))
        fresh->value = {static_cast<int32_t>(offset), static_cast<int32_t>(fromTop), result != nullptr};
    }
    return result;
  }
}

}  // namespace engine::detail

namespace engine {

// For a cast asked many times a frame of objects of few dynamic types (a
// record on the event bus, a pawn on the hit path, a manager's instance);
// elsewhere a plain dynamic_cast. Answers as dynamic_cast<To*> does.
template <class To, class From>
To* RememberedCast(From* from) {
  return detail::MemoCast<To>(from);
}
// The shared form: shares `from`'s ownership, empty when the cast fails.
template <class To, class From>
std::shared_ptr<To> RememberedCast(const std::shared_ptr<From>& from) {
  To* to = detail::MemoCast<To>(from.get());
  return to ? std::shared_ptr<To>(from, to) : std::shared_ptr<To>();
}

}  // namespace engine
