/*
 * Exercises the keyed in-memory tables through adding, looking up, searching, walking and
 * clearing. A table keeps its records in a shared store that Records() hands out, so tests hold on
 * to that store while Clear or New acts on the table, then look at both sides. Clear empties the
 * store and drops it, after which look-ups by key raise until New makes another; New swaps in a
 * fresh store and leaves the held one alone. The last two tests turn to keys of several columns
 * and text keys.
 */
#include <gtest/gtest.h>

#include "tables/gen/cAchievementDetailTable.h"
#include "tables/gen/cItemFilterTable.h"
#include "tables/gen/cSoundTable.h"
#include "tables/gen/cStringTable.h"
#include "tables/gen/cWeaponReinEffectTable.h"

using namespace VORN;

namespace {

cSoundTable::RecordPtr Sound(int64_t index, const std::string& name = "") {
  auto r = std::make_shared<cSoundTable::Record>();
  r->SOUND_INDEX = index;
  r->SOUND_NAME_STRKEY = name;
  return r;
}

std::vector<int64_t> Indexes(const std::vector<cSoundTable::RecordPtr>& rs) {
  std::vector<int64_t> out;
  for (const auto& r : rs) out.push_back(r->SOUND_INDEX);
  return out;
}

TEST(DictionaryTable, NewTableAnswersEmpty) {
  cSoundTable t("SoundTable");
  EXPECT_EQ(t.Count(), 0);
  EXPECT_FALSE(t.ContainsKey(1));
  EXPECT_EQ(t.GetRecord(1), nullptr);
  // Starts out non-null, so the null seen after the failed look-up proves that TryGetRecord writes
  // its output on a miss.
  cSoundTable::RecordPtr out = Sound(9);
  EXPECT_FALSE(t.TryGetRecord(1, out));
  EXPECT_EQ(out, nullptr);
  EXPECT_THROW(t.Item(1), runtime::KeyNotFoundException);
  EXPECT_EQ(t.Find([](const auto&) { return true; }), nullptr);
  EXPECT_TRUE(t.FindAll([](const auto&) { return true; }).empty());
  // With no match the result is a default pair. An index of 0 alone does not tell a miss from a
  // real key 0; the null record does.
  auto pair = t.FirstOrDefault([](const auto&) { return true; });
  EXPECT_EQ(pair.first.SOUND_INDEX, 0);
  EXPECT_EQ(pair.second, nullptr);
  EXPECT_EQ(t.Keys().Count(), 0);
  ASSERT_NE(t.Records(), nullptr);
  EXPECT_FALSE(t.IsLoaded());
  EXPECT_EQ(t.ExceptionMessage(), "");
}

TEST(DictionaryTable, FirstRecordOfAKeyWinsAndOrderIsInsertionOrder) {
  cSoundTable t("SoundTable");
  auto first5 = Sound(5, "first");
  t.AddRecord(first5);
  t.AddRecord(Sound(2));
  t.AddRecord(Sound(9));
  // Key 5 is taken already, so this record is dropped: the count stays 3, and the look-up returns
  // the very pointer added first.
  t.AddRecord(Sound(5, "second"));
  EXPECT_EQ(t.Count(), 3);
  EXPECT_EQ(t.GetRecord(5), first5);
  std::vector<int64_t> keys;
  for (const auto& k : t.Keys()) keys.push_back(k.SOUND_INDEX);
  EXPECT_EQ(keys, (std::vector<int64_t>{5, 2, 9}));
  auto pred = [](const cSoundTable::RecordPtr& r) { return r->SOUND_INDEX != 5; };
  EXPECT_EQ(t.Find(pred)->SOUND_INDEX, 2);
  EXPECT_EQ(Indexes(t.FindAll(pred)), (std::vector<int64_t>{2, 9}));
  auto pair = t.FirstOrDefault([](const auto& p) { return p.first.SOUND_INDEX == 9; });
  EXPECT_EQ(pair.second->SOUND_INDEX, 9);
  EXPECT_THROW(t.FirstOrDefault(nullptr), runtime::ArgumentNullException);
  EXPECT_EQ(t.Find(nullptr), nullptr);
  EXPECT_TRUE(t.FindAll(nullptr).empty());
}

TEST(DictionaryTable, ClearEmptiesHeldStoresAndLeavesNoStore) {
  cSoundTable t("SoundTable");
  t.AddRecord(Sound(1));
  // Two things are held across the Clear: the store, which is emptied, and one record, which lives
  // on through its shared pointer.
  auto held = t.Records();
  auto record = t.GetRecord(1);
  t.Clear();
  EXPECT_EQ(held->Count(), 0);
  EXPECT_EQ(t.Records(), nullptr);
  EXPECT_EQ(record->SOUND_INDEX, 1);  // a held record stays valid
  EXPECT_FALSE(t.ContainsKey(1));
  EXPECT_THROW(t.Count(), Arvelin::NullReferenceException);
  EXPECT_THROW(t.Keys(), Arvelin::NullReferenceException);
  EXPECT_THROW(t.Item(1), Arvelin::NullReferenceException);
  EXPECT_THROW(t.GetRecord(1), Arvelin::NullReferenceException);
  // A non-null start value shows that the error comes before the output is written; a plain miss
  // would have set it to null.
  cSoundTable::RecordPtr out = Sound(7);
  EXPECT_THROW(t.TryGetRecord(1, out), Arvelin::NullReferenceException);
  EXPECT_EQ(out->SOUND_INDEX, 7);  // not written
  EXPECT_THROW(t.AddRecord(Sound(2)), Arvelin::NullReferenceException);
  EXPECT_THROW(t.Find([](const auto&) { return true; }), Arvelin::NullReferenceException);
  // The null predicate is dealt with before the store is touched, so these two calls still answer,
  // where Find with a real predicate raises.
  EXPECT_EQ(t.Find(nullptr), nullptr);
  EXPECT_TRUE(t.FindAll(nullptr).empty());
  // The predicate is not null here; it is the absent store that brings the argument error, where
  // the other look-ups raise a null reference.
  EXPECT_THROW(t.FirstOrDefault([](const auto&) { return true; }), runtime::ArgumentNullException);
  t.Clear();
  t.New();
  EXPECT_EQ(t.Count(), 0);
}

TEST(DictionaryTable, NewLeavesAHeldStoreItsRecords) {
  cSoundTable t("SoundTable");
  t.AddRecord(Sound(1));
  auto held = t.Records();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  // A reference to the table's own pointer, not a copy of it: held keeps the old store with its
  // one record, while field follows New to the empty one.
  const auto& field = t.GetRecordAll();
#pragma GCC diagnostic pop
  t.New();
  EXPECT_EQ(held->Count(), 1);
  EXPECT_EQ(t.Count(), 0);
  EXPECT_EQ(field->Count(), 0);  // the reference sees the new store
  EXPECT_EQ(field, t.Records());
}

TEST(DictionaryTable, MisuseRaisesItsErrors) {
  cSoundTable t("SoundTable");
  t.AddRecord(Sound(1));
  cSoundTable::RecordPtr r = t.GetRecord(1);
  EXPECT_THROW(t.SetRecord(r, {}), Arvelin::NotImplementedException);
  EXPECT_EQ(t.GetRecord(1), r);
  EXPECT_THROW(t.AddRecord(nullptr), Arvelin::NullReferenceException);
  EXPECT_EQ(t.Count(), 1);
}

TEST(DictionaryTable, AWalkFailsAtItsNextStepWhenTheStoreChanges) {
  cSoundTable t("SoundTable");
  t.AddRecord(Sound(1));
  t.AddRecord(Sound(2));
  int calls = 0;
  // The first call adds record 100 while the walk stands on record 1, and moving on to the next
  // entry raises. The counter gives a fresh key for any further call, since a taken key adds no
  // record.
  EXPECT_THROW(t.FindAll([&](const auto&) {
                 t.AddRecord(Sound(100 + calls++));
                 return true;
               }),
               runtime::InvalidOperationException);
  // Find that adds and answers true returns that record without an error.
  auto found = t.Find([&](const auto& r) {
    // Record 1 matches at once, so Find returns before it takes a next step, and the add goes
    // unnoticed.
    t.AddRecord(Sound(500));
    return r->SOUND_INDEX == 1;
  });
  EXPECT_EQ(found->SOUND_INDEX, 1);
  // An error in the predicate passes to the caller and leaves the table usable.
  int n = 0;
  EXPECT_THROW(t.FindAll([&](const auto&) {
                 if (++n == 2) throw std::runtime_error("boom");
                 return true;
               }),
               std::runtime_error);
  EXPECT_EQ(t.FindAll([](const auto&) { return true; }).size(), static_cast<size_t>(t.Count()));
}

// A walk over the store or its keys: the entry in hand stays readable after
// the body changed the store (the runtime hands out a copy), and the next
// step fails, the last entry's included.
TEST(DictionaryTable, WalksOverTheStoreFailWhenTheBodyChangesIt) {
  struct Case {
    const char* name;
    int changeAt;  // the entry whose body changes the store
    bool clear;    // Clear, else an add that moves the entries
  };
  const Case cases[] = {{"add at the first", 0, false}, {"add at the last", 2, false},
                        {"clear at the first", 0, true}, {"clear at the last", 2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cSoundTable t("SoundTable");
    for (int64_t i = 1; i <= 3; ++i) t.AddRecord(Sound(i, "s" + std::to_string(i)));
    auto store = t.Records();
    std::vector<std::string> seen;
    int at = 0;
    EXPECT_THROW(
        for (const auto& entry : *store) {
          if (at++ == c.changeAt) {
            if (c.clear) {
              t.Clear();
            } else {
              // Ninety adds to a store of three make it grow, so a reference into the old entries
              // would dangle. The entry is read after this to show that it is a copy.
              for (int64_t k = 10; k < 100; ++k) t.AddRecord(Sound(k));
            }
          }
          seen.push_back(entry.value->SOUND_NAME_STRKEY.str() + "/" + std::to_string(entry.key.SOUND_INDEX));
        },
        runtime::InvalidOperationException);
    const std::vector<std::string> want = {"s1/1", "s2/2", "s3/3"};
    // The entry at which the change happens is still recorded, so changeAt + 1 names are expected:
    // one for 0, three for 2.
    EXPECT_EQ(seen, std::vector<std::string>(want.begin(), want.begin() + c.changeAt + 1));
  }
  cSoundTable t("SoundTable");
  t.AddRecord(Sound(1));
  t.AddRecord(Sound(2));
  std::vector<int64_t> keys;
  EXPECT_THROW(
      for (const auto& key : t.Keys()) {
        // Key 1 adds 11 and is collected after that; the step to key 2 then raises, which leaves
        // {1}.
        t.AddRecord(Sound(key.SOUND_INDEX + 10));
        keys.push_back(key.SOUND_INDEX);
      },
      runtime::InvalidOperationException);
  EXPECT_EQ(keys, std::vector<int64_t>{1});
}

TEST(DictionaryTable, MultiColumnKeysCompareEveryColumn) {
  cAchievementDetailTable t("AchievementDetailTable");
  auto make = [](int64_t a, int64_t b) {
    auto r = std::make_shared<cAchievementDetailTable::Record>();
    r->ACHIEVEMENT_GROUP_INDEX = a;
    r->ACHIEVEMENT_INDEX = b;
    return r;
  };
  auto r11 = make(1, 1);
  t.AddRecord(r11);
  t.AddRecord(make(1, 2));
  // The same pair as r11, so it is dropped; (1, 2) above differs in one column and counts as a key
  // of its own, which makes 2 records.
  t.AddRecord(make(1, 1));
  EXPECT_EQ(t.Count(), 2);
  EXPECT_EQ(t.GetRecord(1, 1), r11);
  EXPECT_EQ(t.Item(1, 1), r11);
  EXPECT_EQ(t.GetRecord(2, 1), nullptr);
  cAchievementDetailTable::RecordPtr out;
  EXPECT_TRUE(t.TryGetRecord(1, 2, out));
  EXPECT_EQ(out->ACHIEVEMENT_INDEX, 2);
  EXPECT_TRUE(t.ContainsKey({1, 2}));

  cItemFilterTable f("ItemFilterTable");
  auto fr = [](int third) {
    auto r = std::make_shared<cItemFilterTable::Record>();
    r->SUB_FILTER_VALUE = 3;
    r->SUB_FILTER_TYPE = static_cast<eInventorySubFilterType>(third);
    return r;
  };
  f.AddRecord(fr(1));
  f.AddRecord(fr(2));
  EXPECT_EQ(f.Count(), 2);
}

TEST(DictionaryTable, TextKeysMatchByContentAndAbsentIsNotEmpty) {
  cStringTable t("StringTable");
  auto make = [](Arvelin::NullableString key) {
    auto r = std::make_shared<cStringTable::Record>();
    r->STRKEY = std::move(key);
    return r;
  };
  t.AddRecord(make(std::string("UI_OK")));
  t.AddRecord(make(std::nullopt));
  EXPECT_TRUE(t.ContainsKey("UI_OK"));
  EXPECT_TRUE(t.ContainsKey(std::string("UI_") + "OK"));
  EXPECT_FALSE(t.ContainsKey("ui_ok"));
  // An absent key is a key like any other and finds the row added with nullopt; the empty text is
  // a different key and finds nothing.
  EXPECT_TRUE(t.ContainsKey(std::nullopt));
  EXPECT_FALSE(t.ContainsKey(""));

  cWeaponReinEffectTable w("WeaponReinEffectTable");
  auto wr = std::make_shared<cWeaponReinEffectTable::Record>();
  wr->WPN_TYPE = static_cast<eCostumeSubType>(3);
  wr->PAWN_NAME = "Hero";
  w.AddRecord(wr);
  EXPECT_NE(w.GetRecord(static_cast<eCostumeSubType>(3), "Hero"), nullptr);
  // One matching column is not enough: here the letter case of the name differs, in the next line
  // the type.
  EXPECT_EQ(w.GetRecord(static_cast<eCostumeSubType>(3), "hero"), nullptr);
  EXPECT_EQ(w.GetRecord(static_cast<eCostumeSubType>(4), "Hero"), nullptr);
  auto none = w.FirstOrDefault([](const auto&) { return false; });
  EXPECT_EQ(none.first.WPN_TYPE, eCostumeSubType{});
  EXPECT_FALSE(none.first.PAWN_NAME.has_value());
}

}  // namespace
