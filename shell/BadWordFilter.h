#pragma once
// The chat and mail censor: every occurrence of a listed word in typed text,
// letter case ignored and white space allowed between its letters ("a b c"
// is "abc"), is covered by asterisks, one per UTF-16 code unit, white space
// inside the occurrence included. Everything else stays as typed. The words
// are plain text (no pattern syntax); their own white space is ignored and a
// word left empty is dropped. One Aho–Corasick automaton over the lower-cased
// words, built once per list, so a message costs one pass however many words
// there are.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace VORN {

class BadWordFilter {
 public:
  explicit BadWordFilter(std::span<const std::string> words);

  // Text that is not valid UTF-8 is read with its invalid bytes replaced.
  std::string Censor(std::string_view input) const;
  bool empty() const { return nodes_.size() <= 1; }

  // The white space of the original runtime (its "\s"): all in the basic plane.
  static bool IsWhiteSpace(char16_t c);

 private:
  struct Node {
    uint32_t firstEdge = 0;  // edges_[firstEdge, firstEdge + edgeCount), sorted by unit
    uint32_t edgeCount = 0;
    int32_t fail = 0;
    uint32_t longest = 0;  // longest word ending here, through the fail links too
  };
  struct Edge {
    char16_t unit;
    int32_t to;
  };
  int32_t Child(int32_t node, char16_t unit) const;
  int32_t Step(int32_t node, char16_t unit) const;

  std::vector<Node> nodes_;
  std::vector<Edge> edges_;
};

}  // namespace VORN
