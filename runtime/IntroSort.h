#pragma once
// The class library's in-place introspective sort (insertion sort up to 16
// entries, median-of-three quicksort, heap sort past the depth limit). It is
// not stable, and it must give the same order as the original for the same
// comparison, including comparisons that are inconsistent: the comparison is
// called the same number of times on the same pairs.
//
// An inconsistent comparison can make a partition scan run past the end of the
// entries. The original then reads on into the list's spare capacity (default
// entries, which it may swap into the list) and fails with ArgumentException
// at the end of its backing array. Here the scan fails at the end of the span,
// which is what the original does when the list has no spare capacity: the
// entries stay a permutation of the input, left as far as the sort got.
#include <cstddef>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/Exceptions.h"

namespace runtime {

namespace detail {

[[noreturn]] void ThrowBadComparer();

template <class T, class Cmp>
class IntroSorter {
 public:
  IntroSorter(std::span<T> items, Cmp& compare)
      : keys_(items.data()), n_(static_cast<std::ptrdiff_t>(items.size())), compare_(compare) {}

  void Sort(int depthLimit) {
    if (n_ < 2) return;
    Intro(0, n_ - 1, depthLimit);
  }

  static int FloorLog2PlusOne(std::ptrdiff_t n) {
    int result = 0;
    while (n >= 1) {
      ++result;
      n /= 2;
    }
    return result;
  }

 private:
  bool Less(const T& a, const T& b) { return compare_(a, b) < 0; }

  void SwapIfGreater(std::ptrdiff_t a, std::ptrdiff_t b) {
    if (a != b && compare_(keys_[a], keys_[b]) > 0) {
      using std::swap;
      swap(keys_[a], keys_[b]);
    }
  }

  void Intro(std::ptrdiff_t lo, std::ptrdiff_t hi, int depthLimit) {
    while (hi > lo) {
      const std::ptrdiff_t size = hi - lo + 1;
      if (size <= 16) {
        if (size == 2) {
          SwapIfGreater(lo, hi);
        } else if (size == 3) {
          SwapIfGreater(lo, hi - 1);
          SwapIfGreater(lo, hi);
          SwapIfGreater(hi - 1, hi);
        } else {
          Insertion(lo, hi);
        }
        return;
      }
      if (depthLimit == 0) {
        Heap(lo, hi);
        return;
      }
      --depthLimit;
      const std::ptrdiff_t p = Partition(lo, hi);
      Intro(p + 1, hi, depthLimit);
      hi = p - 1;
    }
  }

  std::ptrdiff_t Partition(std::ptrdiff_t lo, std::ptrdiff_t hi) {
    using std::swap;
    const std::ptrdiff_t middle = lo + ((hi - lo) >> 1);
    SwapIfGreater(lo, middle);
    SwapIfGreater(lo, hi);
    SwapIfGreater(middle, hi);
    swap(keys_[middle], keys_[hi - 1]);
    // The scans below never swap entry hi - 1, so the pivot can stay in place.
    const T& pivot = keys_[hi - 1];
    std::ptrdiff_t left = lo;
    std::ptrdiff_t right = hi - 1;
    while (left < right) {
      do {
        if (++left >= n_) ThrowBadComparer();
      } while (Less(keys_[left], pivot));
      do {
        if (--right < 0) ThrowBadComparer();
      } while (Less(pivot, keys_[right]));
      if (left >= right) break;
      swap(keys_[left], keys_[right]);
    }
    if (left != hi - 1) swap(keys_[left], keys_[hi - 1]);
    return left;
  }

  void Insertion(std::ptrdiff_t lo, std::ptrdiff_t hi) {
    for (std::ptrdiff_t i = lo; i < hi; ++i) {
      std::ptrdiff_t j = i;
      T t = std::move(keys_[i + 1]);
      while (j >= lo && Less(t, keys_[j])) {
        keys_[j + 1] = std::move(keys_[j]);
        --j;
      }
      keys_[j + 1] = std::move(t);
    }
  }

  void Heap(std::ptrdiff_t lo, std::ptrdiff_t hi) {
    using std::swap;
    const std::ptrdiff_t n = hi - lo + 1;
    for (std::ptrdiff_t i = n / 2; i >= 1; --i) DownHeap(i, n, lo);
    for (std::ptrdiff_t i = n; i > 1; --i) {
      swap(keys_[lo], keys_[lo + i - 1]);
      DownHeap(1, i - 1, lo);
    }
  }

  void DownHeap(std::ptrdiff_t i, std::ptrdiff_t n, std::ptrdiff_t lo) {
    T d = std::move(keys_[lo + i - 1]);
    while (i <= n / 2) {
      std::ptrdiff_t child = 2 * i;
      if (child < n && Less(keys_[lo + child - 1], keys_[lo + child])) ++child;
      if (!Less(d, keys_[lo + child - 1])) break;
      keys_[lo + i - 1] = std::move(keys_[lo + child - 1]);
      i = child;
    }
    keys_[lo + i - 1] = std::move(d);
  }

  T* keys_;
  std::ptrdiff_t n_;
  Cmp& compare_;
};

}  // namespace detail

// compare(a, b) returns an int: negative when a goes first, 0 for a tie,
// positive when b goes first.
template <class T, class Cmp>
void IntroSort(std::span<T> items, Cmp compare) {
  static_assert(!std::is_same_v<std::invoke_result_t<Cmp&, const T&, const T&>, bool>,
                "the comparison returns an int (<0, 0, >0), not a less-than bool");
  detail::IntroSorter<T, Cmp> sorter(items, compare);
  sorter.Sort(2 * detail::IntroSorter<T, Cmp>::FloorLog2PlusOne(
                      static_cast<std::ptrdiff_t>(items.size())));
}

template <class T, class Cmp>
void IntroSort(std::vector<T>& items, Cmp compare) {
  IntroSort(std::span<T>(items), std::move(compare));
}

}  // namespace runtime
