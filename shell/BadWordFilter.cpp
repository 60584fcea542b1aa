#include "shell/BadWordFilter.h"

#include <algorithm>
#include <deque>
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
  std::vector<uint32_t> wordLength(1, 0);
  auto key = [](int32_t node, char16_t unit) { return (static_cast<uint64_t>(node) << 16) | unit; };
  for (const std::string& word : words) {
    uint32_t length = 0;
    int32_t node = 0;
    for (const char16_t unit : LowerUnits(ValidUtf8(word))) {
      if (IsWhiteSpace(unit)) continue;
      auto [it, added] = goTo.try_emplace(key(node, unit), static_cast<int32_t>(wordLength.size()));
      if (added) wordLength.push_back(0);
      node = it->second;
      ++length;
    }
    if (length != 0) wordLength[static_cast<size_t>(node)] = length;
  }

  nodes_.resize(wordLength.size());
  edges_.reserve(goTo.size());
  std::vector<std::pair<uint64_t, int32_t>> sorted(goTo.begin(), goTo.end());
  std::sort(sorted.begin(), sorted.end());
  for (const auto& [k, to] : sorted) {
    Node& from = nodes_[static_cast<size_t>(k >> 16)];
    if (from.edgeCount == 0) from.firstEdge = static_cast<uint32_t>(edges_.size());
    ++from.edgeCount;
    edges_.push_back({static_cast<char16_t>(k & 0xFFFF), to});
  }

  // Fail links breadth first, so a node's fail target is final before its children.
  std::deque<int32_t> queue;
  for (size_t i = 0; i < nodes_.size(); ++i) nodes_[i].longest = wordLength[i];
  const Node& root = nodes_[0];
  for (uint32_t e = root.firstEdge; e < root.firstEdge + root.edgeCount; ++e) queue.push_back(edges_[e].to);
  while (!queue.empty()) {
    const int32_t u = queue.front();
    queue.pop_front();
    const Node& nu = nodes_[static_cast<size_t>(u)];
    for (uint32_t e = nu.firstEdge; e < nu.firstEdge + nu.edgeCount; ++e) {
      const auto [unit, v] = edges_[e];
      Node& nv = nodes_[static_cast<size_t>(v)];
      nv.fail = Step(nu.fail, unit);
      nv.longest = std::max(nv.longest, nodes_[static_cast<size_t>(nv.fail)].longest);
      queue.push_back(v);
    }
  }
}

int32_t BadWordFilter::Child(int32_t node, char16_t unit) const {
  const Node& n = nodes_[static_cast<size_t>(node)];
  const Edge* first = edges_.data() + n.firstEdge;
  const Edge* last = first + n.edgeCount;
  const Edge* it = std::lower_bound(first, last, unit, [](const Edge& e, char16_t u) { return e.unit < u; });
  return it != last && it->unit == unit ? it->to : -1;
}

int32_t BadWordFilter::Step(int32_t node, char16_t unit) const {
  for (;;) {
    const int32_t next = Child(node, unit);
    if (next >= 0) return next;
    if (node == 0) return 0;
    node = nodes_[static_cast<size_t>(node)].fail;
  }
}

std::string BadWordFilter::Censor(std::string_view input) const {
  const std::string valid = ValidUtf8(input);
  if (empty()) return valid;
  std::u16string typed = runtime::Utf8ToUtf16(valid);
  const std::u16string lower = LowerUnits(valid);
  if (lower.size() != typed.size()) return valid;  // never: lower-casing is unit for unit

  // Positions of the letters (non-white units): a word matches a run of
  // consecutive letters, whatever white space stands between them.
  std::vector<uint32_t> letters;
  letters.reserve(typed.size());
  int32_t node = 0;
  for (size_t i = 0; i < lower.size(); ++i) {
    if (IsWhiteSpace(lower[i])) continue;
    letters.push_back(static_cast<uint32_t>(i));
    node = Step(node, lower[i]);
    const uint32_t length = nodes_[static_cast<size_t>(node)].longest;
    if (length == 0) continue;
    const size_t start = letters[letters.size() - length];
    // The longest word ending here covers every shorter one that ends here.
    for (size_t j = start; j <= i; ++j) typed[j] = u'*';
  }
  return runtime::Utf16ToUtf8(typed);
}

}  // namespace VORN
