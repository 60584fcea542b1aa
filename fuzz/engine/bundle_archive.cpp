// Arbitrary bytes as a bundle archive: refused, or every entry is a run of the
// file's own bytes and no two entries share one.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "engine/content/BundleArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto a = engine::BundleArchive::Parse(std::vector<uint8_t>(data, data + size));
  if (!a) return 0;
  std::vector<std::span<const uint8_t>> spans;
  size_t total = 0;
  for (const auto& k : a->keys()) {
    if (k.empty() || !a->Contains(k)) __builtin_trap();
    const auto entry = a->Read(k);
    total += entry.size();
    if (total > size) __builtin_trap();
    if (!entry.empty()) spans.push_back(entry);
  }
  // The archive keeps its own copy of the bytes: in order of address each
  // entry ends before the next begins, all within a stretch no longer than
  // the input, and each is a run of the input's bytes.
  std::sort(spans.begin(), spans.end(), [](auto l, auto r) { return l.data() < r.data(); });
  for (size_t i = 1; i < spans.size(); ++i)
    if (spans[i - 1].data() + spans[i - 1].size() > spans[i].data()) __builtin_trap();
  if (!spans.empty()) {
    const uint8_t* low = spans.front().data();
    const uint8_t* high = spans.back().data() + spans.back().size();
    if (static_cast<size_t>(high - low) > size) __builtin_trap();
  }
  for (const auto& entry : spans) {
    if (std::search(data, data + size, entry.begin(), entry.end()) == data + size) __builtin_trap();
  }
  return 0;
}
