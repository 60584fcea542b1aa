#include "net/tcp/NetFrame.h"

#include <cstring>
#include <mutex>
#include <new>

namespace Arvelin {

namespace {

// Storage by power-of-two size from 64 bytes to 128 KiB (a whole 65535-byte
// frame and its lead), each size holding at most kPoolBytesPerSize (and at
// most kPoolCountPerSize pieces) for reuse; the rest goes back to the heap.
constexpr size_t kFrameMinBytes = 64;
constexpr size_t kFrameSizes = 12;
constexpr size_t kPoolBytesPerSize = 512 * 1024;
constexpr size_t kPoolCountPerSize = 128;

struct FreeFrame {
  FreeFrame* next;
};

class FramePool {
 public:
  void* Take(size_t sizeClass, size_t bytes) {
    if (sizeClass == kFrameSizes) return ::operator new(bytes);
    {
      std::lock_guard lock(mutex_);
      if (FreeFrame* f = heads_[sizeClass]) {
        heads_[sizeClass] = f->next;
        --counts_[sizeClass];
        return f;
      }
    }
    return ::operator new(kFrameMinBytes << sizeClass);
  }
  void Give(void* p, size_t sizeClass) noexcept {
    if (sizeClass == kFrameSizes) {
      ::operator delete(p);
      return;
    }
    {
      std::lock_guard lock(mutex_);
      if (counts_[sizeClass] < Limit(sizeClass)) {
        auto* f = static_cast<FreeFrame*>(p);
        f->next = heads_[sizeClass];
        heads_[sizeClass] = f;
        ++counts_[sizeClass];
        return;
      }
    }
    ::operator delete(p);
  }
  size_t Bytes() {
    std::lock_guard lock(mutex_);
    size_t total = 0;
    for (size_t i = 0; i < kFrameSizes; ++i) total += counts_[i] * (kFrameMinBytes << i);
    return total;
  }

 private:
  static size_t Limit(size_t sizeClass) {
    const size_t byBytes = kPoolBytesPerSize / (kFrameMinBytes << sizeClass);
    return byBytes < kPoolCountPerSize ? byBytes : kPoolCountPerSize;
  }
  std::mutex mutex_;
  FreeFrame* heads_[kFrameSizes] = {};
  size_t counts_[kFrameSizes] = {};
};

// Never destroyed: frames may be let go by threads that outlive the statics.
FramePool& ThePool() {
  static FramePool* pool = new FramePool();
  return *pool;
}

// kFrameSizes for storage larger than any frame: from the heap as it is.
size_t SizeClassOf(size_t bytes) {
  size_t c = 0;
  while (c < kFrameSizes && (kFrameMinBytes << c) < bytes) ++c;
  return c;
}

}  // namespace

NetFrame::NetFrame(std::span<const uint8_t> bytes) : size_(bytes.size()) {
  const size_t need = LEAD + bytes.size();
  sizeClass_ = static_cast<uint8_t>(SizeClassOf(need));
  words_ = static_cast<uint64_t*>(ThePool().Take(sizeClass_, need));
  if (!bytes.empty()) std::memcpy(data(), bytes.data(), bytes.size());
}

void NetFrame::Release() noexcept {
  if (words_ == nullptr) return;
  ThePool().Give(words_, sizeClass_);
  words_ = nullptr;
}

size_t NetFrame::PooledBytes() { return ThePool().Bytes(); }

}  // namespace Arvelin
