#include "runtime/Dictionary.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "tests/support/Fixtures.h"

using vorn::test::SplitWords;

namespace {

using Dict = runtime::Dictionary<int, int>;

// Runs one "d ..." command of the reference scripts and prints its result the
// way the generator program does.
std::string Run(Dict& d, const std::vector<std::string>& f, size_t at) {
  const std::string& op = f[at + 1];
  auto arg = [&](size_t i) { return std::stoi(f[at + 2 + i]); };
  try {
    if (op == "new") {
      d = Dict();
      return "ok";
    }
    if (op == "add") {
      d.Add(arg(0), arg(1));
      return "ok";
    }
    if (op == "tryadd") return d.TryAdd(arg(0), arg(1)) ? "True" : "False";
    if (op == "set") {
      d.Set(arg(0), arg(1));
      return "ok";
    }
    if (op == "remove") return d.Remove(arg(0)) ? "True" : "False";
    if (op == "get") return std::to_string(d[arg(0)]);
    if (op == "contains") return d.ContainsKey(arg(0)) ? "True" : "False";
    if (op == "clear") {
      d.Clear();
      return "ok";
    }
    if (op == "count") return std::to_string(d.Count());
    if (op == "print") {
      std::string s;
      for (const auto& e : d) s += (s.empty() ? "" : ",") + std::to_string(e.key) + "=" + std::to_string(e.value);
      return s;
    }
    if (op == "walk") {
      const int n = arg(0);
      int steps = 0;
      try {
        auto it = d.begin();
        if (n < 0) Run(d, f, at + 3);
        for (; it != d.end(); ++it) {
          if (steps++ == n) Run(d, f, at + 3);
        }
        return "ok " + std::to_string(steps);
      } catch (const runtime::InvalidOperationException&) {
        return "InvalidOperationException " + std::to_string(steps);
      }
    }
  } catch (const runtime::KeyNotFoundException&) {
    return "KeyNotFoundException";
  } catch (const runtime::ArgumentException&) {
    return "ArgumentException";
  }
  ADD_FAILURE() << "unknown command " << op;
  return "";
}

void RunVectors(const std::string& file) {
  Dict d;
  int checked = 0;
  for (const auto& line : vorn::test::FixtureLines(file)) {
    if (line.rfind("d ", 0) != 0) continue;
    const auto sep = line.find(" -> ");
    ASSERT_NE(sep, std::string::npos) << line;
    const std::string command = line.substr(0, sep);
    ASSERT_EQ(Run(d, SplitWords(command), 0), line.substr(sep + 4)) << file << ": " << command;
    ++checked;
  }
  EXPECT_GT(checked, 50);
}

// Walk order after insertions, removals (slot reuse, most recently freed
// first), removal of the last entry, emptying, Clear and growth; which changes
// fail a walk and at which step; duplicate and missing keys.
TEST(Dictionary, MatchesReferenceEdgeScript) { RunVectors("reference/collections/edges.vectors.txt"); }

// Thousands of random additions, sets, removals and clears over small and
// large key ranges.
TEST(Dictionary, MatchesReferenceMixedScript) { RunVectors("reference/collections/mixed.vectors.txt"); }

TEST(Dictionary, AccessForms) {
  runtime::Dictionary<std::string, std::unique_ptr<int>> d;
  d.Add("a", std::make_unique<int>(1));
  d.Set(std::string("b"), std::make_unique<int>(2));
  EXPECT_FALSE(d.TryAdd("a", std::make_unique<int>(9)));
  EXPECT_EQ(*d.At("a"), 1);  // TryAdd left the value alone
  ASSERT_NE(d.Find("b"), nullptr);
  EXPECT_EQ(**d.Find("b"), 2);
  EXPECT_EQ(d.Find("c"), nullptr);
  EXPECT_THROW(d.At("c"), runtime::KeyNotFoundException);
  EXPECT_THROW(d.Add("a", nullptr), runtime::ArgumentException);

  std::string keys;
  for (auto& [k, v] : d) keys += k + std::to_string(*v);
  for (const auto& kv : d) keys += kv.first + std::to_string(*kv.second);
  EXPECT_EQ(keys, "a1b2a1b2");

  // Values can be changed in place during a walk; that is not a change of
  // the dictionary.
  for (auto& e : d) *e.value += 10;
  for (auto& e : d) e.value = std::make_unique<int>(7);
  EXPECT_EQ(*d.At("b"), 7);

  runtime::Dictionary<int, std::string> plain;
  plain.Set(1, "x");
  std::string out;
  EXPECT_TRUE(plain.TryGetValue(1, out));
  EXPECT_EQ(out, "x");
  EXPECT_FALSE(plain.TryGetValue(2, out));
  const auto& cref = plain;
  EXPECT_EQ(cref[1], "x");
  EXPECT_THROW(cref[2], runtime::KeyNotFoundException);
}

// Copies carry the slot layout, so they keep walking and reusing slots like
// the original; a moved-from dictionary is empty and usable.
TEST(Dictionary, CopyKeepsSlotReuse) {
  runtime::Dictionary<int, int> a;
  for (int i = 0; i < 6; ++i) a.Add(i, i);
  a.Remove(1);
  a.Remove(4);
  runtime::Dictionary<int, int> b = a;
  a.Add(100, 0);
  b.Add(100, 0);
  std::string sa, sb;
  for (auto& e : a) sa += std::to_string(e.key) + ",";
  for (auto& e : b) sb += std::to_string(e.key) + ",";
  EXPECT_EQ(sa, "0,2,3,100,5,");
  EXPECT_EQ(sb, sa);

  runtime::Dictionary<int, int> c = std::move(a);
  EXPECT_EQ(c.Count(), 5);
  EXPECT_EQ(a.Count(), 0);  // NOLINT(bugprone-use-after-move)
  a.Add(1, 1);
  EXPECT_TRUE(a.ContainsKey(1));
}

// Keys whose hashes all collide still behave; order is not affected.
struct ConstantHash {
  size_t operator()(int) const { return 42; }
};
TEST(Dictionary, CollidingHashes) {
  runtime::Dictionary<int, int, ConstantHash> d;
  for (int i = 0; i < 100; ++i) d.Add(i, i * 2);
  for (int i = 0; i < 100; i += 3) EXPECT_TRUE(d.Remove(i));
  for (int i = 0; i < 100; ++i) EXPECT_EQ(d.ContainsKey(i), i % 3 != 0) << i;
  for (int i = 1; i < 100; i += 3) EXPECT_EQ(d.At(i), i * 2);
  EXPECT_EQ(d.Count(), 66);
}

// After warm-up, the same workload reuses the same memory.
TEST(Dictionary, SteadyStateKeepsStorage) {
  runtime::Dictionary<int, int> d;
  for (int i = 0; i < 1000; ++i) d.Add(i, i);
  const int* first = &d.At(0);
  for (int round = 0; round < 5; ++round) {
    d.Clear();
    for (int i = 0; i < 1000; ++i) d.Add(i, i);
    EXPECT_EQ(&d.At(0), first);
  }
}

}  // namespace
