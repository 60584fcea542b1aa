#pragma once
// Walks over tables that take "the rows of one key stand together" for
// granted stop at the end of a key's first run; a key that comes back after
// other rows would lose its later rows there. This finds such keys in table
// order, so the load can report them.
#include <algorithm>
#include <vector>

namespace VORN::detail {

template <class Key>
class RunCheck {
 public:
  // The next row's key; true the first time a key comes back after its run.
  bool Split(const Key& key) {
    if (has_ && key == last_) return false;
    has_ = true;
    last_ = key;
    if (std::find(ended_.begin(), ended_.end(), key) == ended_.end()) {
      ended_.push_back(key);
      return false;
    }
    if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return false;
    reported_.push_back(key);
    return true;
  }

 private:
  bool has_ = false;
  Key last_{};
  std::vector<Key> ended_;
  std::vector<Key> reported_;
};

}  // namespace VORN::detail
