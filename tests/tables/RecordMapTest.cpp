#include "tables/RecordMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Keys whose hashes collide: wholly (one hash for every key), in the probe
// start only (hashes differ above the bits a table of this size uses), not
// at all, or in the high bits only (the same bits beside every slot's entry
// number, different probe starts).
struct CollidingKey {
  int64_t id{};
  int mode{};
  bool operator==(const CollidingKey& o) const { return id == o.id; }
  struct Hash {
    size_t operator()(const CollidingKey& k) const noexcept {
      if (k.mode == 0) return 42;
      if (k.mode == 1) return (static_cast<uint64_t>(k.id) << 40) | 7;
      if (k.mode == 3) return (uint64_t{0x5a5a5a5a} << 32) | (Arvelin::HashMix(static_cast<uint64_t>(k.id)) & 0xffffffffu);
      return static_cast<size_t>(Arvelin::HashMix(static_cast<uint64_t>(k.id)));
    }
  };
};

TEST(RecordMapTest, CollidingKeysAreKeptOnceEachFoundAndWalkedInInsertionOrder) {
  // 300 grows the map several times from its first size; 3000 and 70000
  // make its slots' entry numbers take 13 and 17 bits.
  for (const auto& [mode, n] : {std::pair{0, 300}, std::pair{1, 300}, std::pair{2, 300}, std::pair{3, 300},
                                std::pair{1, 3000}, std::pair{2, 70000}, std::pair{3, 70000}}) {
    Arvelin::RecordMap<CollidingKey, std::string> map;
    if (mode == 2) map.Reserve(100);
    for (int i = 0; i < n; ++i)
      EXPECT_TRUE(map.TryAdd({i, mode}, std::make_shared<std::string>("v" + std::to_string(i)))) << mode << " " << i;
    for (int i = 0; i < n; i += 7)
      EXPECT_FALSE(map.TryAdd({i, mode}, std::make_shared<std::string>("again"))) << mode << " " << i;
    ASSERT_EQ(map.Count(), n) << mode;
    for (int i = 0; i < n; ++i) {
      const auto* found = map.Find({i, mode});
      ASSERT_NE(found, nullptr) << mode << " " << i;
      EXPECT_EQ(**found, "v" + std::to_string(i)) << mode;
    }
    EXPECT_EQ(map.Find({n, mode}), nullptr) << mode;
    EXPECT_FALSE(map.ContainsKey({-1, mode})) << mode;
    int next = 0;
    for (const auto& entry : map) EXPECT_EQ(entry.key.id, next++) << mode;
    EXPECT_EQ(next, n) << mode;
    map.Clear();
    EXPECT_EQ(map.Count(), 0) << mode;
    EXPECT_EQ(map.Find({0, mode}), nullptr) << mode;
  }
}

}  // namespace
