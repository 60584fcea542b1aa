#include "runtime/IntroSort.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Random.h"
#include "tests/support/Fixtures.h"

namespace {

struct Entry {
  int key;
  int id;
};

// Replays one reference line ("<comparison> <seed> <capacity> : keys") with
// the same comparison and returns "calls=C [ArgumentException ]ids...".
std::string Replay(const std::string& input) {
  const auto colon = input.find(" :");
  std::istringstream head(input.substr(0, colon));
  std::string kind, capacity;
  int32_t seed;
  head >> kind >> seed >> capacity;
  std::vector<Entry> items;
  {
    std::istringstream keys(input.substr(colon + 2));
    for (int k; keys >> k;) items.push_back({k, static_cast<int>(items.size())});
  }
  const int n = static_cast<int>(items.size());
  long calls = 0;
  runtime::Random rng(seed);
  std::vector<int> val(static_cast<size_t>(n), n);
  const int gas = n;
  int nsolid = 0, candidate = 0;
  auto compare = [&](const Entry& a, const Entry& b) -> int {
    ++calls;
    if (kind == "key") return a.key < b.key ? -1 : (a.key > b.key ? 1 : 0);
    if (kind == "skill") return a.key > b.key ? -10000 : 10000;
    if (kind == "rps") {
      const int m = ((a.key - b.key) % 3 + 3) % 3;
      return m == 0 ? 0 : (m == 1 ? 1 : -1);
    }
    if (kind == "random") return rng.Next(-1, 2);
    if (kind == "biased") return rng.Next(10) < 8 ? -1 : 1;
    if (kind == "killer") {
      const int x = a.id, y = b.id;
      if (val[x] == gas && val[y] == gas) {
        if (x == candidate) val[x] = nsolid++;
        else val[y] = nsolid++;
      }
      if (val[x] == gas) candidate = x;
      else if (val[y] == gas) candidate = y;
      return val[x] - val[y];
    }
    ADD_FAILURE() << "unknown comparison " << kind;
    return 0;
  };
  std::string result;
  try {
    runtime::IntroSort(items, compare);
  } catch (const runtime::ArgumentException&) {
    result = "ArgumentException ";
  }
  std::string out = "calls=" + std::to_string(calls) + " " + result;
  for (size_t i = 0; i < items.size(); ++i) out += (i ? " " : "") + std::to_string(items[i].id);
  return out;
}

// Same order, same number of comparisons, and the same failure (with the same
// partial order) as the runtime's list sort: ties ordered by key only (the
// instability shows in the ids), a never-equal comparison, an intransitive one,
// random answers from the seeded generator, answers biased enough to run a
// partition scan off the end, and an adversary that forces the heap-sort
// fallback; list capacities exact, grown and oversized.
TEST(IntroSort, MatchesReferenceVectors) {
  const auto lines = vorn::test::FixtureLines("reference/sort/vectors.txt");
  ASSERT_GT(lines.size(), 500u);
  int failures = 0, pastTheEnd = 0;
  for (const auto& line : lines) {
    const auto sep = line.find(" -> ");
    ASSERT_NE(sep, std::string::npos) << line;
    const std::string input = line.substr(0, sep);
    const std::string expected = line.substr(sep + 4);
    const std::string actual = Replay(input);
    const bool failed = actual.find("ArgumentException") != std::string::npos;
    if (failed && input.find(" exact ") == std::string::npos) {
      // A scan ran off the end of the list. The original reads on into the
      // list's spare capacity (default entries, which can then be swapped into
      // the list) and fails only at the end of its backing array; we stop at
      // the end of the entries, as it does when there is no spare capacity.
      ++pastTheEnd;
      EXPECT_GE(std::stol(expected.substr(6)), std::stol(actual.substr(6))) << input.substr(0, 60);
      continue;
    }
    if (failed) ++failures;
    EXPECT_EQ(actual, expected) << input.substr(0, 60);
  }
  // The vectors do cover failing scans, with and without spare capacity.
  EXPECT_GT(failures, 0);
  EXPECT_GT(pastTheEnd, 0);
}

TEST(IntroSort, SmallCasesAndSpans) {
  std::vector<int> empty;
  runtime::IntroSort(empty, [](int a, int b) { return a - b; });
  std::vector<int> one{3};
  runtime::IntroSort(one, [](int a, int b) { return a - b; });
  EXPECT_EQ(one, std::vector<int>{3});

  // A span over part of an array sorts only that part.
  int raw[] = {9, 5, 4, 3, 2, 1, 0};
  runtime::IntroSort(std::span<int>(raw + 1, 5), [](int a, int b) { return a - b; });
  EXPECT_EQ(std::vector<int>(raw, raw + 7), (std::vector<int>{9, 1, 2, 3, 4, 5, 0}));

  std::vector<std::string> words{"pear", "fig", "apple", "kiwi"};
  runtime::IntroSort(words, [](const std::string& a, const std::string& b) { return a.compare(b); });
  EXPECT_EQ(words, (std::vector<std::string>{"apple", "fig", "kiwi", "pear"}));
}

// Whatever the comparison answers, the sort ends (or fails cleanly) with a
// permutation of its input; ASan would catch any index outside the span.
TEST(IntroSort, HostileComparisonsNeverLeaveTheSpan) {
  for (int32_t seed = 0; seed < 300; ++seed) {
    runtime::Random rng(seed);
    const int n = rng.Next(0, 300);
    std::vector<int> items(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) items[static_cast<size_t>(i)] = i;
    const int bias = rng.Next(0, 11);
    try {
      runtime::IntroSort(items, [&](int, int) { return rng.Next(10) < bias ? -1 : (rng.Next(2) ? 1 : 0); });
    } catch (const runtime::ArgumentException&) {
    }
    std::vector<bool> seen(static_cast<size_t>(n));
    for (int v : items) {
      ASSERT_GE(v, 0);
      ASSERT_LT(v, n);
      ASSERT_FALSE(seen[static_cast<size_t>(v)]);
      seen[static_cast<size_t>(v)] = true;
    }
  }
}

// Move-only entries sort too (the pivot is never copied).
TEST(IntroSort, MoveOnlyEntries) {
  std::vector<std::unique_ptr<int>> items;
  for (int i = 0; i < 100; ++i) items.push_back(std::make_unique<int>((i * 37) % 100));
  runtime::IntroSort(items, [](const std::unique_ptr<int>& a, const std::unique_ptr<int>& b) { return *a - *b; });
  for (int i = 0; i < 100; ++i) ASSERT_EQ(*items[static_cast<size_t>(i)], i);
}

}  // namespace
