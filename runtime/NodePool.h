#pragma once
// Nodes of one size for objects a path makes and lets go at a high rate (a
// frame's timers, their handles): each thread keeps the nodes it let go in a
// bounded free list and hands them out again, so the steady state takes
// nothing from the heap. A node made on one thread may be let go on another;
// it then joins that thread's list.
#include <cstddef>
#include <memory>
#include <new>

namespace runtime {

template <size_t Bytes, size_t Align>
class NodeFreeList {
 public:
  static constexpr size_t kMaxFree = 16384;

  static NodeFreeList& Mine() {
    thread_local NodeFreeList list;
    return list;
  }
  ~NodeFreeList() {
    // Nodes let go while the thread ends go straight back to the heap.
    closed_ = true;
    while (head_ != nullptr) {
      Free* next = head_->next;
      ::operator delete(static_cast<void*>(head_));
      head_ = next;
    }
  }
  void* Take() {
    if (head_ == nullptr) return ::operator new(kBytes);
    Free* f = head_;
    head_ = f->next;
    --count_;
    return f;
  }
  void Give(void* p) noexcept {
    if (closed_ || count_ == kMaxFree) {
      ::operator delete(p);
      return;
    }
    auto* f = static_cast<Free*>(p);
    f->next = head_;
    head_ = f;
    ++count_;
  }
  size_t FreeCount() const { return count_; }

 private:
  struct Free {
    Free* next;
  };
  static constexpr size_t kBytes = Bytes < sizeof(Free) ? sizeof(Free) : Bytes;
  static_assert(Align <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "the plain heap's alignment");
  Free* head_ = nullptr;
  size_t count_ = 0;
  bool closed_ = false;
};

// An allocator over the node lists for std::allocate_shared: one object per
// allocation comes from its size's list, anything else from the heap.
template <class T>
class NodeAllocator {
 public:
  using value_type = T;
  NodeAllocator() noexcept = default;
  template <class U>
  NodeAllocator(const NodeAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor): rebinding

  T* allocate(size_t n) {
    if (n == 1) return static_cast<T*>(NodeFreeList<sizeof(T), alignof(T)>::Mine().Take());
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, size_t n) noexcept {
    if (n == 1) {
      NodeFreeList<sizeof(T), alignof(T)>::Mine().Give(p);
      return;
    }
    std::allocator<T>().deallocate(p, n);
  }
  template <class U>
  bool operator==(const NodeAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace runtime
