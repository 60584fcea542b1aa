#include <gtest/gtest.h>

#include <string>

#include "runtime/JsonNesting.h"

namespace {

struct NestingCase {
  const char* name;
  std::string text;
  int limit;
  int depth;  // the answer: the deepest level, or the first level past the limit
};

TEST(JsonNesting, CountsContainersAndSkipsStrings) {
  const NestingCase cases[] = {
      {"flat", R"({"a":1})", 8, 1},
      {"empty text", "", 8, 0},
      {"mixed", R"({"a":[{"b":[]}],"c":{}})", 8, 4},
      {"brackets in a string", R"({"a":"[[[[{{{{"})", 8, 1},
      {"escaped quote keeps the string open", R"({"a":"\"[[[["})", 8, 1},
      {"escaped backslash ends the escape", R"({"a":"\\"}[[)", 8, 2},
      {"siblings do not add", "[[],[],[[]]]", 8, 3},
      {"stops past the limit", std::string(1000, '[') + std::string(1000, ']'), 10, 11},
      {"at the limit", std::string(10, '{') + std::string(10, '}'), 10, 10},
      // Stray closers cannot buy room for deeper nesting later.
      {"stray closers first", "]]]]]]" + std::string(6, '['), 5, 6},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runtime::JsonNestingDepth(c.text, c.limit), c.depth) << c.name;
    EXPECT_EQ(runtime::JsonNestingWithin(c.text, c.limit), c.depth <= c.limit) << c.name;
  }
}

}  // namespace
