#pragma once
// The chat and mail censor: one case-insensitive alternation of the listed
// words, white space allowed between a word's characters ("abc" matches
// "a b c").
// As the alternation runs, the leftmost position where some word matches
// wins, and there the first word in list order that matches (not the
// longest); the match is covered by asterisks, one per UTF-16 code unit,
// white space inside it included, and the search goes on after it.
// Everything else stays as typed. The words are plain text (no pattern
// syntax); a word's own white space is one of its characters ("a b" needs
// that blank, so it does not match "ab"), and a word left empty is dropped.
// A trie over the lower-cased words, built once per list, so a message
// costs at most its length times the trie's prefixes that match there,
// however many words there are.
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
    int32_t word = -1;  // the first listed word ending here; -1 none
    bool white = false;  // an edge of a white-space unit leaves it
  };
  struct Edge {
    char16_t unit;
    int32_t to;
  };
  int32_t Child(int32_t node, char16_t unit) const;

  std::vector<Node> nodes_;
  std::vector<Edge> edges_;
};

}  // namespace VORN
