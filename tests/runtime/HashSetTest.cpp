#include "runtime/HashSet.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "tests/support/Fixtures.h"

using vorn::test::SplitWords;

namespace {

using Set = runtime::HashSet<int>;

std::string Run(Set& h, const std::vector<std::string>& f, size_t at) {
  const std::string& op = f[at + 1];
  auto arg = [&](size_t i) { return std::stoi(f[at + 2 + i]); };
  if (op == "new") {
    h = Set();
    return "ok";
  }
  if (op == "add") return h.Add(arg(0)) ? "True" : "False";
  if (op == "remove") return h.Remove(arg(0)) ? "True" : "False";
  if (op == "contains") return h.Contains(arg(0)) ? "True" : "False";
  if (op == "clear") {
    h.Clear();
    return "ok";
  }
  if (op == "count") return std::to_string(h.Count());
  if (op == "print") {
    std::string s;
    for (int x : h) s += (s.empty() ? "" : ",") + std::to_string(x);
    return s;
  }
  if (op == "walk") {
    const int n = arg(0);
    int steps = 0;
    try {
      auto it = h.begin();
      if (n < 0) Run(h, f, at + 3);
      for (; it != h.end(); ++it) {
        if (steps++ == n) Run(h, f, at + 3);
      }
      return "ok " + std::to_string(steps);
    } catch (const runtime::InvalidOperationException&) {
      return "InvalidOperationException " + std::to_string(steps);
    }
  }
  ADD_FAILURE() << "unknown command " << op;
  return "";
}

void RunHashSetVectors(const std::string& file) {
  Set h;
  int checked = 0;
  for (const auto& line : vorn::test::FixtureLines(file)) {
    if (line.rfind("h ", 0) != 0) continue;
    const auto sep = line.find(" -> ");
    ASSERT_NE(sep, std::string::npos) << line;
    const std::string command = line.substr(0, sep);
    ASSERT_EQ(Run(h, SplitWords(command), 0), line.substr(sep + 4)) << file << ": " << command;
    ++checked;
  }
  EXPECT_GT(checked, 30);
}

// Slot reuse, the restart after the last item is removed, Clear, and which
// changes fail a walk (adding a present item does not).
TEST(HashSet, MatchesReferenceEdgeScript) { RunHashSetVectors("reference/collections/edges.vectors.txt"); }

TEST(HashSet, MatchesReferenceMixedScript) { RunHashSetVectors("reference/collections/mixed.vectors.txt"); }

TEST(HashSet, StringItems) {
  runtime::HashSet<std::string> h;
  EXPECT_TRUE(h.Add("b"));
  EXPECT_TRUE(h.Add(std::string("a")));
  EXPECT_FALSE(h.Add("b"));
  EXPECT_TRUE(h.Contains("a"));
  EXPECT_FALSE(h.Contains("c"));
  std::string order;
  for (const auto& s : h) order += s;
  EXPECT_EQ(order, "ba");
  EXPECT_TRUE(h.Remove("b"));
  EXPECT_FALSE(h.Remove("b"));
  EXPECT_EQ(h.Count(), 1);
}

}  // namespace
