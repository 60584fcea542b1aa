/*
 * Type erasure through one table of four functions per callable type. The converting constructor
 * builds the callable in buf_, or stores there a pointer to a heap object, and points ops_ at the
 * table for that type; calls, copies, moves and destruction then go through ops_. A null ops_ is
 * the empty state, in which buf_ holds nothing to destroy, so the two must change together.
 */
#pragma once
// A copyable callable that keeps a callable of up to Capacity bytes in
// place: the closures of a frame's delayed steps and effect hand-overs are
// stored, moved and let go without the heap. A larger callable (or one whose
// move may throw) goes to the heap, as std::function would put it.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace runtime {

namespace detail {
template <class T>
struct IsStdFunction : std::false_type {};
template <class R, class... A>
struct IsStdFunction<std::function<R(A...)>> : std::true_type {};
}  // namespace detail

template <class Signature, size_t Capacity>
class InlineFunction;

template <class R, class... A, size_t Capacity>
class InlineFunction<R(A...), Capacity> {
  static constexpr size_t kAlign = alignof(void*);

 public:
  InlineFunction() noexcept = default;
  InlineFunction(std::nullptr_t) noexcept {}  // NOLINT(google-explicit-constructor)
  // Ruling out InlineFunction itself keeps a non-const lvalue from matching here better than the
  // copy constructor and being wrapped in another layer.
  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, A...>>>
  InlineFunction(F&& f) {  // NOLINT(google-explicit-constructor)
    if constexpr (detail::IsStdFunction<D>::value || std::is_pointer_v<D>) {
      if (!f) return;  // an empty std::function or null pointer stays empty
    }
    if constexpr (kInline<D>) {
      ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
    } else {
      *reinterpret_cast<D**>(buf_) = new D(std::forward<F>(f));
    }
    ops_ = &kOps<D>;
  }

  InlineFunction(const InlineFunction& o) : ops_(o.ops_) {
    if (ops_) ops_->copy(o.buf_, buf_);
  }
  InlineFunction(InlineFunction&& o) noexcept : ops_(o.ops_) {
    if (ops_) {
      ops_->move(o.buf_, buf_);
      // The move entry has already ended the source's callable, so the source must become empty or
      // its destructor would end it twice.
      o.ops_ = nullptr;
    }
  }
  InlineFunction& operator=(const InlineFunction& o) {
    if (this != &o) {
      // Copying first means a throwing copy leaves the current callable in place; the move after
      // it cannot throw.
      InlineFunction copy(o);
      *this = std::move(copy);
    }
    return *this;
  }
  InlineFunction& operator=(InlineFunction&& o) noexcept {
    if (this != &o) {
      Reset();
      if (o.ops_) {
        o.ops_->move(o.buf_, buf_);
        ops_ = o.ops_;
        o.ops_ = nullptr;
      }
    }
    return *this;
  }
  InlineFunction& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }
  ~InlineFunction() { Reset(); }

  explicit operator bool() const noexcept { return ops_ != nullptr; }
  R operator()(A... args) const {
    if (!ops_) throw std::bad_function_call();
    // The callable runs as a non-const D, so a mutable lambda can change its captures even through
    // a const InlineFunction.
    return ops_->invoke(const_cast<unsigned char*>(buf_), std::forward<A>(args)...);
  }
  void Reset() noexcept {
    if (const Ops* ops = std::exchange(ops_, nullptr)) ops->destroy(buf_);
  }

 private:
  struct Ops {
    R (*invoke)(void* self, A&&... args);
    void (*copy)(const void* from, void* to);
    void (*move)(void* from, void* to) noexcept;  // leaves `from` destroyed
    void (*destroy)(void* self) noexcept;
  };
  // With Capacity 32, a 24-byte closure can stay in place and a 40-byte one goes to the heap. The
  // move entry is noexcept, so a move that threw there would terminate the program.
  template <class D>
  static constexpr bool kInline =
      sizeof(D) <= Capacity && alignof(D) <= kAlign && std::is_nothrow_move_constructible_v<D>;

  template <class D>
  static constexpr Ops MakeOps() {
    if constexpr (kInline<D>) {
      return Ops{
          [](void* p, A&&... args) -> R { return std::invoke(*static_cast<D*>(p), std::forward<A>(args)...); },
          [](const void* from, void* to) { ::new (to) D(*static_cast<const D*>(from)); },
          [](void* from, void* to) noexcept {
            D* f = static_cast<D*>(from);
            ::new (to) D(std::move(*f));
            f->~D();
          },
          [](void* p) noexcept { static_cast<D*>(p)->~D(); },
      };
    } else {
      // Here buf_ holds just a D*: a move hands the pointer over, while a copy allocates a new D.
      return Ops{
          [](void* p, A&&... args) -> R { return std::invoke(**static_cast<D**>(p), std::forward<A>(args)...); },
          [](const void* from, void* to) { *static_cast<D**>(to) = new D(**static_cast<D* const*>(from)); },
          [](void* from, void* to) noexcept { *static_cast<D**>(to) = *static_cast<D**>(from); },
          [](void* p) noexcept { delete *static_cast<D**>(p); },
      };
    }
  }
  template <class D>
  static constexpr Ops kOps = MakeOps<D>();

  // Never smaller than a pointer, because the heap form needs room for its D* even with a Capacity
  // of 1.
  alignas(kAlign) unsigned char buf_[Capacity < sizeof(void*) ? sizeof(void*) : Capacity];
  const Ops* ops_ = nullptr;
};

template <size_t Capacity>
using InlineAction = InlineFunction<void(), Capacity>;

}  // namespace runtime
