#include "tables/RecordMap.h"

#include <gtest/gtest.h>

#include "runtime/Exceptions.h"

#include <algorithm>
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
      EXPECT_EQ(*found, "v" + std::to_string(i)) << mode;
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

// A record that builds its own key, as a table's does: the map keeps no copy
// of the key and probes, grows and walks through the record.
struct KeyedRecord {
  CollidingKey key;
  std::string text;
  CollidingKey KEY() const { return key; }
};

TEST(RecordMapTest, RecordsThatBuildTheirKeysAreFoundThroughThemWhateverTheHashesShare) {
  for (const auto& [mode, n] : {std::pair{0, 300}, std::pair{1, 3000}, std::pair{2, 70000}, std::pair{3, 70000}}) {
    SCOPED_TRACE(mode);
    Arvelin::RecordMap<CollidingKey, KeyedRecord> map;
    // One owner for all, as a load's block: the map grows from its first
    // size, rehashing through the records.
    auto block = std::make_shared<std::vector<KeyedRecord>>(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      (*block)[static_cast<size_t>(i)] = KeyedRecord{{i, mode}, "v" + std::to_string(i)};
      ASSERT_TRUE(map.TryAdd({i, mode}, &(*block)[static_cast<size_t>(i)], block)) << i;
    }
    auto again = std::make_shared<KeyedRecord>(KeyedRecord{{n / 2, mode}, "again"});
    EXPECT_FALSE(map.TryAdd({n / 2, mode}, again));
    ASSERT_EQ(map.Count(), n);
    for (int i = 0; i < n; i += (mode == 0 ? 1 : 3)) {
      const KeyedRecord* found = map.Find({i, mode});
      ASSERT_NE(found, nullptr) << i;
      EXPECT_EQ(found->text, "v" + std::to_string(i));
    }
    EXPECT_EQ(map.Find({n, mode}), nullptr);
    int next = 0;
    for (const auto& entry : map) {
      EXPECT_EQ(entry.key.id, next);
      EXPECT_EQ(entry.value->key.id, next++);
    }
    EXPECT_EQ(next, n);
  }
  // Only a record under its own key goes in, and a refused one changes nothing.
  Arvelin::RecordMap<CollidingKey, KeyedRecord> map;
  auto record = std::make_shared<KeyedRecord>(KeyedRecord{{1, 2}, "one"});
  EXPECT_THROW(map.TryAdd({2, 2}, record), runtime::ArgumentException);
  EXPECT_THROW(map.TryAdd({1, 2}, std::shared_ptr<KeyedRecord>()), runtime::ArgumentNullException);
  EXPECT_EQ(map.Count(), 0);
  EXPECT_TRUE(map.TryAdd({1, 2}, record));
  EXPECT_EQ(map.Share({1, 2}), record);
}

// A load's records lie side by side in the order they are added; rows that
// leave that order at any point (another record, a gap, a step back, a
// refused key) are all still found and walked in the order they went in.
TEST(RecordMapTest, RowsOutOfTheirBlocksOrderAreKeptInTheOrderAdded) {
  // Each case lists what is added: 0..7 are the block's records, 100 and up
  // records of their own.
  const std::vector<std::vector<int>> cases = {
      {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 100, 4, 5, 6, 7}, {0, 1, 2, 3, 5, 6, 7}, {100, 0, 1, 2},
      {7, 6, 5, 4, 3, 2, 1, 0}, {0, 1, 1, 2, 3},           {3, 4, 5, 0, 1, 2},     {0},
  };
  for (const auto& adds : cases) {
    SCOPED_TRACE(::testing::PrintToString(adds));
    auto block = std::make_shared<std::vector<KeyedRecord>>(8);
    for (int i = 0; i < 8; ++i) (*block)[static_cast<size_t>(i)] = KeyedRecord{{i, 2}, "b" + std::to_string(i)};
    Arvelin::RecordMap<CollidingKey, KeyedRecord> map;
    map.Reserve(adds.size());
    std::vector<const KeyedRecord*> want;
    std::vector<std::shared_ptr<KeyedRecord>> own;
    for (int a : adds) {
      const bool again = std::find_if(want.begin(), want.end(), [a](const KeyedRecord* r) { return r->key.id == a; }) != want.end();
      if (a >= 100) {
        own.push_back(std::make_shared<KeyedRecord>(KeyedRecord{{a, 2}, "own"}));
        EXPECT_TRUE(map.TryAdd({a, 2}, own.back()));
        want.push_back(own.back().get());
      } else {
        KeyedRecord* record = &(*block)[static_cast<size_t>(a)];
        EXPECT_EQ(map.TryAdd({a, 2}, record, block), !again) << a;
        if (!again) want.push_back(record);
      }
    }
    ASSERT_EQ(map.Count(), static_cast<int32_t>(want.size()));
    size_t next = 0;
    for (const auto& entry : map) {
      ASSERT_LT(next, want.size());
      EXPECT_EQ(entry.value.get(), want[next]);
      EXPECT_EQ(entry.key.id, want[next]->key.id);
      ++next;
    }
    EXPECT_EQ(next, want.size());
    for (const KeyedRecord* r : want) EXPECT_EQ(map.Find(r->key), r);
    for (int i = 0; i < 8; ++i)
      if (std::find(adds.begin(), adds.end(), i) == adds.end()) { EXPECT_EQ(map.Find({i, 2}), nullptr) << i; }
    // Emptied, the map takes a new run from its first row.
    map.Clear();
    EXPECT_TRUE(map.TryAdd({5, 2}, &(*block)[5], block));
    EXPECT_TRUE(map.TryAdd({6, 2}, &(*block)[6], block));
    EXPECT_TRUE(map.TryAdd({2, 2}, &(*block)[2], block));
    EXPECT_EQ(map.Find({5, 2}), &(*block)[5]);
    EXPECT_EQ(map.Find({2, 2}), &(*block)[2]);
    EXPECT_EQ(map.Find({0, 2}), nullptr);
    std::vector<int64_t> walked;
    for (const auto& entry : map) walked.push_back(entry.key.id);
    EXPECT_EQ(walked, (std::vector<int64_t>{5, 6, 2}));
  }
}

// A record with a text key that compares it in place: look-ups and adds never
// build a key; a walk builds one a step, as it copied one before.
struct TextKey {
  std::string name;
  bool operator==(const TextKey&) const = default;
  struct Hash {
    size_t operator()(const TextKey& k) const noexcept { return std::hash<std::string>{}(k.name); }
  };
};
struct TextKeyedRecord {
  std::string name;
  int value = 0;
  static inline int built = 0;
  TextKey KEY() const {
    ++built;
    return TextKey{name};
  }
  bool KEY_IS(const TextKey& k) const { return name == k.name; }
};

TEST(RecordMapTest, TextKeysAreComparedInTheRecord) {
  Arvelin::RecordMap<TextKey, TextKeyedRecord> map;
  const int n = 2000;
  std::vector<std::shared_ptr<TextKeyedRecord>> records;
  for (int i = 0; i < n; ++i)
    records.push_back(
        std::make_shared<TextKeyedRecord>(TextKeyedRecord{"a key longer than a short text " + std::to_string(i), i}));
  map.Reserve(n);
  TextKeyedRecord::built = 0;
  for (const auto& r : records) ASSERT_TRUE(map.TryAdd(TextKey{r->name}, r));
  EXPECT_FALSE(map.TryAdd(TextKey{records[5]->name}, std::make_shared<TextKeyedRecord>(*records[5])));
  EXPECT_THROW(map.TryAdd(TextKey{"another"}, records[6]), runtime::ArgumentException);
  for (int i = 0; i < n; ++i) {
    const TextKeyedRecord* found = map.Find(TextKey{records[static_cast<size_t>(i)]->name});
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->value, i);
  }
  EXPECT_EQ(map.Find(TextKey{"a key longer than a short text"}), nullptr);
  EXPECT_EQ(TextKeyedRecord::built, 0);
  int next = 0;
  for (const auto& entry : map) EXPECT_EQ(entry.key.name, records[static_cast<size_t>(next++)]->name);
  EXPECT_EQ(next, n);
  EXPECT_EQ(map.Count(), n);
}

// Records of shared owners (a load's block) and records of their own, mixed in
// runs: whatever hands a record out (a look-up, a walk, a walk's copied
// iterator) shares the owner it was added with, and nothing of an owner goes
// before its last record is let go.
TEST(RecordMapTest, RecordsAreHandedOutWithTheOwnerTheyWereAddedWith) {
  using Map = Arvelin::RecordMap<int, std::string>;
  auto blockA = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"a0", "a1", "a2"});
  auto blockB = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"b0", "b1"});
  std::vector<std::shared_ptr<std::string>> own = {std::make_shared<std::string>("x"),
                                                   std::make_shared<std::string>("y")};
  // The owner each key was added with, in insertion order.
  std::vector<std::pair<int, std::shared_ptr<void>>> want = {
      {10, blockA}, {11, blockA}, {20, own[0]}, {21, own[1]}, {12, blockA}, {30, blockB}, {31, blockB}};
  const auto sameOwner = [](const std::shared_ptr<void>& a, const auto& b) {
    return !a.owner_before(b) && !b.owner_before(a);
  };
  auto map = std::make_unique<Map>();
  EXPECT_TRUE(map->TryAdd(10, &(*blockA)[0], blockA));
  EXPECT_TRUE(map->TryAdd(11, &(*blockA)[1], blockA));
  EXPECT_TRUE(map->TryAdd(20, own[0]));
  EXPECT_TRUE(map->TryAdd(21, own[1]));
  EXPECT_TRUE(map->TryAdd(12, &(*blockA)[2], blockA));
  EXPECT_TRUE(map->TryAdd(30, &(*blockB)[0], blockB));
  EXPECT_FALSE(map->TryAdd(30, &(*blockB)[1], blockB)) << "the first record of a key stays";
  EXPECT_FALSE(map->TryAdd(10, own[1]));
  EXPECT_TRUE(map->TryAdd(31, &(*blockB)[1], blockB));
  ASSERT_EQ(map->Count(), 7);
  for (const auto& [key, owner] : want) {
    SCOPED_TRACE(key);
    const std::shared_ptr<std::string> shared = map->Share(key);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared.get(), map->Find(key));
    EXPECT_TRUE(sameOwner(owner, shared));
    EXPECT_TRUE(sameOwner(owner, map->At(key)));
  }
  EXPECT_EQ(map->Share(99), nullptr);
  EXPECT_THROW(map->At(99), runtime::KeyNotFoundException);

  std::vector<Map::Iterator> copies;
  size_t i = 0;
  for (auto it = map->begin(); it != map->end(); ++it, ++i) {
    ASSERT_LT(i, want.size());
    EXPECT_EQ(it->key, want[i].first);
    const std::shared_ptr<std::string> shared = it->value;
    EXPECT_EQ(shared.get(), map->Find(it->key));
    EXPECT_TRUE(sameOwner(want[i].second, shared)) << i;
    copies.push_back(it);
  }
  EXPECT_EQ(i, want.size());
  // A copied iterator's entry is its own, whatever the original went on to.
  for (size_t c = 0; c < copies.size(); ++c) {
    EXPECT_EQ(copies[c]->key, want[c].first);
    EXPECT_TRUE(sameOwner(want[c].second, std::shared_ptr<std::string>((*copies[c]).value))) << c;
  }
  copies.clear();
  want.clear();

  // Only the map and a handed-out record keep a block now.
  std::weak_ptr<void> watchA = blockA, watchB = blockB, watchX = own[0];
  std::shared_ptr<std::string> heldA2 = map->Share(12);
  std::weak_ptr<std::string> weakB = map->Share(31);
  blockA.reset();
  blockB.reset();
  own.clear();
  EXPECT_FALSE(weakB.expired());
  // The entry in hand outlives a Clear in the body; the next step fails.
  bool cleared = false;
  EXPECT_THROW(
      for (const auto& entry : *map) {
        if (entry.key != 30) continue;
        map->Clear();
        cleared = true;
        EXPECT_FALSE(watchB.expired());
        EXPECT_EQ(*entry.value, "b0");
      },
      runtime::InvalidOperationException);
  EXPECT_TRUE(cleared);
  EXPECT_TRUE(watchB.expired());
  EXPECT_TRUE(weakB.expired());
  EXPECT_TRUE(watchX.expired());
  EXPECT_FALSE(watchA.expired());
  EXPECT_EQ(*heldA2, "a2");
  heldA2.reset();
  EXPECT_TRUE(watchA.expired());

  // A cleared map takes owners afresh.
  auto fresh = std::make_shared<std::string>("z");
  EXPECT_TRUE(map->TryAdd(10, fresh));
  EXPECT_TRUE(sameOwner(fresh, map->Share(10)));
  EXPECT_EQ(fresh.use_count(), 2) << "the caller and the map";
}

}  // namespace
