// The arena deck snapshot records against buffers that flatc -b made from the
// JSON fixtures, and the verifier in front of the buffers that arrive nested
// in byte vectors (the outer verifier never looks inside those).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "messages/common/ArenaDeckChars.h"
#include "messages/common/ArenaDeckRecords_records.h"
#include "messages/common/Codec.h"
#include "messages/common/TableRegistry.h"
#include "tests/messages/Golden.h"

namespace VORN::NetPacket {
namespace {

using test::Golden;

// Looks a table up by full name with a linear scan. An unknown name throws instead of returning
// null, so a misspelled entry fails the test with that name in the message. The result refers to
// an element of the AllTables() container, which must outlive the call.
const Samples::TableInfo& Table(const std::string& fullName) {
  for (const auto& t : Samples::AllTables())
    if (fullName == t.fullName) return t;
  throw std::runtime_error("no table " + fullName);
}

// Scope guard that swallows decode log lines while a test provokes a great many rejections. The
// destructor sets an empty sink and does not put back an earlier one, so a sink set before the
// guard is gone afterwards.
struct QuietDecodeLog {
  QuietDecodeLog() { SetDecodeLogSink([](std::string_view) {}); }
  ~QuietDecodeLog() { SetDecodeLogSink({}); }
};

// Takes the record by value and moves it into shared ownership. A named record passed in is copied
// first, so the caller can still change or reuse it without touching the element in the list.
template <class T>
std::shared_ptr<T> Make(T value) {
  return std::make_shared<T>(std::move(value));
}

// Builds the record that the basic info fixture describes. The packing test and the reading test
// both compare with it, so changing a value here means changing the JSON fixture and its buffer
// too.
sNetArenaDeckBasicInfoT Basic() {
  sNetArenaDeckBasicInfoT r;
  r.PetIndex = 3001;
  r.FormationIndex = 100;
  r.FormationLevel = -2;
  r.HealPer = 0.7f;
  r.SpPer = 0.25f;
  r.FamilyIndex = 3802;
  r.FamilyLevel = 4;
  sNetArenaCharacterBasicInfoT a;
  a.Uid = std::numeric_limits<uint64_t>::max();
  a.Idx = 1001;
  a.Level = 31;
  a.BattlePower = 4000000000u;
  sNetArenaCharacterBasicInfoT c;
  c.Uid = 700003;
  c.Idx = 1003;
  c.Level = 1;
  c.BattlePower = 1;
  // The middle position is a pointer to a default record, not a null pointer, so the third
  // character stays at index 2.
  r.Chars = {Make(a), Make(sNetArenaCharacterBasicInfoT{}), Make(c)};
  return r;
}

// Builds two characters: the first with filled lists, the second with lists that are present but
// have no entries.
sNetArenaDeckExtInfoT Ext() {
  auto ability = [](eNetAbilityType t, int32_t v) {
    sNetItemAbilityT a;
    a.Type = t;
    a.Value = v;
    return Make(a);
  };
  sNetArenaCharacterExtInfoT a;
  a.Uid = 700001;
  a.CostumeClothesIdx = 91001;
  a.CostumeWeaponIdx = -1;
  a.IsBackVisible = true;
  a.StanceIdx = 2001;
  // SkillPriority is left unset on this skill and set to 200 on the next, so the reading test sees
  // both the default 0 and a written value.
  sNetArenaDeckSkillInfoT s1;
  s1.SkillIdx = 3101;
  s1.SkillLevel = 3;
  sNetArenaDeckSkillInfoT s2;
  s2.SkillIdx = 3102;
  s2.SkillLevel = 1;
  s2.SkillPriority = 200;
  a.Skills = {Make(s1), Make(s2)};
  sNetDeckEquipDetailInfoT e;
  e.ItemIdx = 51001;
  e.Refine = 255;
  e.MinorAbility = {ability(eNetAbilityType::MHP_IN, 120)};
  // The cast puts a raw 999 into the enumeration. The reading test expects the same number back,
  // so unpacking must not clamp or replace it.
  e.EnchantAbility = {ability(eNetAbilityType::MSP_IN_RATE, -5), ability(static_cast<eNetAbilityType>(999), 1)};
  a.Equip = {Make(e), Make(sNetDeckEquipDetailInfoT{})};  // the second: ItemIdx 0, no lists
  a.Stats = {6000.0f, 100.0f, 0.5f, 2.0f, 3.0f, 0.0f, 0.0f, 500.0f, 150.0f, 0.1f};
  sNetArenaCharacterExtInfoT b;
  b.Uid = 700002;
  // AssignEmpty marks a list as present without entries. Leaving the call out would keep the list
  // null, and the packed bytes would no longer match the fixture.
  b.Skills.AssignEmpty();
  b.Equip.AssignEmpty();
  b.Stats.AssignEmpty();
  sNetArenaDeckExtInfoT r;
  r.Chars = {Make(a), Make(b)};
  return r;
}

sNetArenaHistoryT History() {
  sNetArenaHistoryT r;
  r.StartDate = 1767225600;
  // The lowest 32-bit value, -2147483648, would show a lost sign or a narrower field.
  r.RandomSeed = std::numeric_limits<int32_t>::min();
  r.WinOrLose = true;
  r.GainRankPoint = -12;
  r.RankStep = eNetArenaRankStep::GOLD_2;
  // This is 2 to the power 63, one more than the greatest signed 64-bit value, so a signed read
  // would turn it negative.
  r.VsUserUid = 9223372036854775808ull;
  r.VsBattlePower = 12345;
  r.VsFamilyName = "Rival";
  r.VsFamilyLevel = 65535;
  r.VsRankStep = eNetArenaRankStep::CHAMPION;
  sNetWebArenaRoundInfoT round;
  round.ReportInfoCompress = {11, 3, 128};
  r.RoundInfo = {Make(round), Make(sNetWebArenaRoundInfoT{})};
  sNetWebArenaDeckInfoT deck;
  deck.DeckBasicInfo = {1, 2, 3};
  deck.DeckExtInfoCompress.AssignEmpty();
  r.UserDeckInfo = {Make(deck)};
  r.VsUserDeckInfo.AssignEmpty();
  return r;
}

TEST(ArenaDeckRecords, PackedRecordsMatchTheFlatcBuffers) {
  struct Case {
    const char* fixture;
    std::vector<uint8_t> packed;
  };
  // Packing runs while this list is being built, before the loop starts to name fixtures in its
  // trace.
  const std::vector<Case> cases = {
      {"sNetArenaDeckBasicInfo.full", EncodeToVector(Basic())},
      {"sNetArenaDeckExtInfo.mixed", EncodeToVector(Ext())},
      {"sNetArenaHistory.mixed", EncodeToVector(History())},
      {"sNetWebArenaDeckInfo.absent", EncodeToVector(sNetWebArenaDeckInfoT{})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    // Equality of bytes is stricter than equality of decoded values: field order, padding and
    // left-out defaults must all agree with flatc.
    EXPECT_EQ(c.packed, Golden(c.fixture));
  }
}

TEST(ArenaDeckRecords, BasicInfoReadsEveryWidth) {
  const auto r = Decode<sNetArenaDeckBasicInfo>(Golden("sNetArenaDeckBasicInfo.full"));
  ASSERT_TRUE(r);
  // Basic() makes new shared pointers on each call, so this holds only if record equality compares
  // the characters behind the pointers. The single checks below pin some values without leaning on
  // that operator.
  EXPECT_TRUE(*r == Basic());
  EXPECT_EQ(r->FormationLevel, -2);
  ASSERT_EQ(r->Chars.size(), 3u);
  EXPECT_EQ(r->Chars[0]->Uid, std::numeric_limits<uint64_t>::max());
  // Read as a signed 32-bit number, 4000000000 would come out as -294967296.
  EXPECT_EQ(r->Chars[0]->BattlePower, 4000000000u);
  // an empty position is a record of zeros, not a missing one
  ASSERT_TRUE(r->Chars[1]);
  EXPECT_EQ(r->Chars[1]->Uid, 0u);
  EXPECT_EQ(r->Chars[1]->Idx, 0);
}

TEST(ArenaDeckRecords, ExtInfoReadsSkillsEquipmentAndStats) {
  const auto r = Decode<sNetArenaDeckExtInfo>(Golden("sNetArenaDeckExtInfo.mixed"));
  ASSERT_TRUE(r);
  ASSERT_EQ(r->Chars.size(), 2u);
  const auto& a = *r->Chars[0];
  EXPECT_EQ(a.CostumeWeaponIdx, -1);
  EXPECT_TRUE(a.IsBackVisible);
  ASSERT_EQ(a.Skills.size(), 2u);
  EXPECT_EQ(a.Skills[0]->SkillPriority, 0);
  EXPECT_EQ(a.Skills[1]->SkillPriority, 200);  // unsigned: no order below First
  ASSERT_EQ(a.Equip.size(), 2u);
  EXPECT_EQ(a.Equip[0]->Refine, 255);
  ASSERT_EQ(a.Equip[0]->EnchantAbility.size(), 2u);
  EXPECT_EQ(a.Equip[0]->EnchantAbility[0]->Value, -5);
  EXPECT_EQ(static_cast<int>(a.Equip[0]->EnchantAbility[1]->Type), 999);
  EXPECT_EQ(a.Equip[1]->ItemIdx, 0);
  EXPECT_TRUE(a.Equip[1]->MinorAbility.empty());
  ASSERT_EQ(a.Stats.size(), 10u);
  // An exact comparison is fine here, because both sides come from the same single precision value
  // and no arithmetic lies between them.
  EXPECT_EQ(a.Stats[9], 0.1f);
  const auto& b = *r->Chars[1];
  EXPECT_TRUE(b.Skills.empty());
  EXPECT_TRUE(b.Stats.empty());
}

TEST(ArenaDeckRecords, HistoryReadsSeedAndBothDeckLists) {
  const auto r = Decode<sNetArenaHistory>(Golden("sNetArenaHistory.mixed"));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->RandomSeed, std::numeric_limits<int32_t>::min());
  EXPECT_EQ(r->VsUserUid, 9223372036854775808ull);
  EXPECT_EQ(r->RankStep, eNetArenaRankStep::GOLD_2);
  EXPECT_EQ(r->VsRankStep, eNetArenaRankStep::CHAMPION);
  ASSERT_EQ(r->UserDeckInfo.size(), 1u);
  EXPECT_EQ(r->UserDeckInfo[0]->DeckBasicInfo.Items(), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_TRUE(r->UserDeckInfo[0]->DeckExtInfoCompress.empty());
  EXPECT_TRUE(r->VsUserDeckInfo.empty());
  ASSERT_EQ(r->RoundInfo.size(), 2u);
  EXPECT_TRUE(r->RoundInfo[1]->ReportInfoCompress.empty());
}

TEST(ArenaDeckRecords, AbsentByteVectorsUnpackAsEmptyLists) {
  const auto r = Decode<sNetWebArenaDeckInfo>(Golden("sNetWebArenaDeckInfo.absent"));
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->DeckBasicInfo.empty());
  // Unpacking turns an absent vector into a list that is empty but not null. A reader of the
  // record therefore cannot tell absent from empty; that needs the flatbuffers view.
  EXPECT_FALSE(r->DeckBasicInfo.IsNull());
  EXPECT_TRUE(r->DeckExtInfoCompress.empty());
}

TEST(ArenaDeckRecords, RankStepNamesFollowTheirValues) {
  struct Row {
    eNetArenaRankStep step;
    int value;
    const char* name;
  };
  const Row rows[] = {{eNetArenaRankStep::NONE, 0, "NONE"},
                      {eNetArenaRankStep::BRONZE_3, 1, "BRONZE_3"},
                      {eNetArenaRankStep::GOLD_2, 8, "GOLD_2"},
                      {eNetArenaRankStep::GRAND_MASTER_1, 21, "GRAND_MASTER_1"},
                      {eNetArenaRankStep::MASTER_CHALLENGER_3, 25, "MASTER_CHALLENGER_3"},
                      {eNetArenaRankStep::CHAMPION, 31, "CHAMPION"}};
  // The numbers are what travels in a message, so inserting a member in the middle of the
  // enumeration would shift the later ones and fail here.
  for (const auto& r : rows) {
    EXPECT_EQ(static_cast<int>(r.step), r.value) << r.name;
    EXPECT_STREQ(EnumNameeNetArenaRankStep(r.step), r.name);
  }
}

// The snapshot buffers arrive inside byte vectors, so the outer verifier
// passes them unchecked: each root must reject a cut or damaged buffer itself.
TEST(ArenaDeckRecords, NestedRootsRejectCutBuffers) {
  QuietDecodeLog quiet;
  for (const char* name : {"VORN.NetPacket.sNetArenaDeckBasicInfo", "VORN.NetPacket.sNetArenaDeckExtInfo",
                           "VORN.NetPacket.sNetArenaHistory", "VORN.NetPacket.sNetWebArenaDeckInfo"}) {
    SCOPED_TRACE(name);
    const auto& t = Table(name);
    const auto bytes = t.packSample(5);
    // The whole sample has to pass first, otherwise the rejections below would prove nothing.
    ASSERT_TRUE(t.verifyUnpack(bytes));
    // Tries each length that drops at least 8 bytes: for 40 bytes, 0 up to 32. The sum on the left
    // avoids size() - 8, which would wrap around for a buffer shorter than 8.
    for (size_t n = 0; n + 8 <= bytes.size(); ++n) {
      const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
      EXPECT_FALSE(t.verifyUnpack(cut)) << "length " << n << " of " << bytes.size();
    }
    // Inverts one byte at a time on a fresh copy. The damage may hit a plain value and leave a
    // well-formed buffer, so acceptance is allowed, but then the repack check must hold as well.
    for (size_t i = 0; i < bytes.size(); ++i) {
      auto bad = bytes;
      bad[i] ^= 0xff;
      if (t.verifyUnpack(bad)) {
        EXPECT_TRUE(t.repackEqual(bad)) << "byte " << i;
      }
    }
  }
}

// The extended list comes from another player's buffer and may be shorter.
TEST(ArenaDeckRecords, ExtInfoIsReadByPositionNeverPastItsEnd) {
  std::vector<std::string> log;
  SetDecodeLogSink([&](std::string_view line) { log.emplace_back(line); });
  sNetArenaDeckBasicInfoT basic;
  for (uint64_t uid : {11u, 12u, 13u}) {
    auto c = std::make_shared<sNetArenaCharacterBasicInfoT>();
    c->Uid = uid;
    basic.Chars.push_back(c);
  }
  // Numbers the costumes from 100 by position, so a value found later tells which entry it came
  // from: 101 can come from position 1 alone.
  auto extOf = [](int n) {
    sNetArenaDeckExtInfoT ext;
    for (int i = 0; i < n; ++i) {
      auto c = std::make_shared<sNetArenaCharacterExtInfoT>();
      c->CostumeClothesIdx = 100 + i;
      ext.Chars.push_back(c);
    }
    return ext;
  };
  // With no extended entries three positions are empty and yet one line is expected, so the log
  // reports a short list once per call and not once per position.
  const struct {
    int extCount;
    std::vector<int64_t> costumes;  // -1: an empty position
    size_t logLines;
  } cases[] = {
      {3, {100, 101, 102}, 0},
      {4, {100, 101, 102}, 0},  // beyond the basic list: not read
      {2, {100, 101, -1}, 1},
      {0, {-1, -1, -1}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extCount);
    // Cleared for each case, so the count at the end belongs to this one call.
    log.clear();
    const auto byPosition = ExtInfoByPosition(basic, extOf(c.extCount));
    ASSERT_EQ(byPosition.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
      EXPECT_EQ(byPosition[i] ? byPosition[i]->CostumeClothesIdx : -1, c.costumes[i]) << i;
    EXPECT_EQ(log.size(), c.logLines);
  }
  SetDecodeLogSink({});
}

}  // namespace
}  // namespace VORN::NetPacket
