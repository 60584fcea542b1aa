#include "shell/BadWordFilter.h"

#include <algorithm>
#include <unordered_map>

#include "runtime/Text.h"
#include "shell/detail/ValidUtf8.h"

namespace VORN {

namespace {

using detail::ValidUtf8;

// Lower-casing maps code unit to code unit, so positions agree with the typed text.
std::u16string LowerUnits(const std::string& valid) { return runtime::Utf8ToUtf16(runtime::ToLowerInvariant(valid)); }

}  // namespace

bool BadWordFilter::IsWhiteSpace(char16_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

BadWordFilter::BadWordFilter(std::span<const std::string> words) {
  // The trie, built with a hash of (node, unit); then flattened into sorted
  // edge runs per node.
  std::unordered_map<uint64_t, int32_t> goTo;
  std::vector<int32_t> wordAt(1, -1);
  auto key = [](int32_t node, char16_t unit) { return (static_cast<uint64_t>(node) << 16) | unit; };
  int32_t index = 0;
  for (const std::string& word : words) {
    bool any = false;
    int32_t node = 0;
    for (const char16_t unit : LowerUnits(ValidUtf8(word))) {
      auto [it, added] = goTo.try_emplace(key(node, unit), static_cast<int32_t>(wordAt.size()));
      if (added) wordAt.push_back(-1);
      node = it->second;
      any = true;
    }
    // A word listed twice keeps its first place.
    if (any && wordAt[static_cast<size_t>(node)] < 0) wordAt[static_cast<size_t>(node)] = index;
    ++index;
  }

  nodes_.resize(wordAt.size());
  for (size_t i = 0; i < nodes_.size(); ++i) nodes_[i].word = wordAt[i];
  edges_.reserve(goTo.size());
  std::vector<std::pair<uint64_t, int32_t>> sorted(goTo.begin(), goTo.end());
  std::sort(sorted.begin(), sorted.end());
  for (const auto& [k, to] : sorted) {
    Node& from = nodes_[static_cast<size_t>(k >> 16)];
    if (from.edgeCount == 0) from.firstEdge = static_cast<uint32_t>(edges_.size());
    ++from.edgeCount;
    from.white = from.white || IsWhiteSpace(static_cast<char16_t>(k & 0xFFFF));
    edges_.push_back({static_cast<char16_t>(k & 0xFFFF), to});
  }
}

int32_t BadWordFilter::Child(int32_t node, char16_t unit) const {
  const Node& n = nodes_[static_cast<size_t>(node)];
  const Edge* first = edges_.data() + n.firstEdge;
  const Edge* last = first + n.edgeCount;
  const Edge* it = std::lower_bound(first, last, unit, [](const Edge& e, char16_t u) { return e.unit < u; });
  return it != last && it->unit == unit ? it->to : -1;
}

std::string BadWordFilter::Censor(std::string_view input) const {
  const std::string valid = ValidUtf8(input);
  if (empty()) return valid;
  std::u16string typed = runtime::Utf8ToUtf16(valid);
  const std::u16string lower = LowerUnits(valid);
  if (lower.size() != typed.size()) return valid;  // never: lower-casing is unit for unit

  // Where the run of white space starting at each unit ends.
  const size_t size = lower.size();
  std::vector<uint32_t> runEnd(size + 1, static_cast<uint32_t>(size));
  for (size_t i = size; i-- > 0;) runEnd[i] = IsWhiteSpace(lower[i]) ? runEnd[i + 1] : static_cast<uint32_t>(i);

  // The trie nodes matched from one place, each with the unit after its
  // last one. A node is one prefix, so it is reached at one place at most.
  struct At {
    int32_t node;
    size_t next;
  };
  std::vector<At> open;
  size_t from = 0;
  while (from < size) {
    int32_t best = -1;
    size_t bestEnd = 0;
    open.clear();
    auto reach = [&](int32_t node, size_t at) {
      if (node < 0) return;
      const int32_t word = nodes_[static_cast<size_t>(node)].word;
      // Every word that matches here is one path of the trie: the first
      // listed of them wins.
      if (word >= 0 && (best < 0 || word < best)) {
        best = word;
        bestEnd = at;
      }
      open.push_back({node, at + 1});
    };
    reach(Child(0, lower[from]), from);
    while (!open.empty()) {
      const At at = open.back();
      open.pop_back();
      // White space may stand before the next character; a white character
      // of the word is the first of its kind in that run.
      const size_t gapEnd = runEnd[std::min(at.next, size)];
      const Node& n = nodes_[static_cast<size_t>(at.node)];
      for (uint32_t e = n.firstEdge; n.white && e < n.firstEdge + n.edgeCount; ++e) {
        const char16_t unit = edges_[e].unit;
        if (!IsWhiteSpace(unit)) continue;
        for (size_t k = at.next; k < gapEnd; ++k)
          if (lower[k] == unit) {
            reach(edges_[e].to, k);
            break;
          }
      }
      if (gapEnd < size) reach(Child(at.node, lower[gapEnd]), gapEnd);
    }
    if (best < 0) {
      ++from;
      continue;
    }
    for (size_t j = from; j <= bestEnd; ++j) typed[j] = u'*';
    from = bestEnd + 1;
  }
  return runtime::Utf16ToUtf8(typed);
}

}  // namespace VORN
