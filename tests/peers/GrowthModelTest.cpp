// The game peer's growth model over the road tables: cards, a promotion, a
// skill level and a stance unlock change the hero, the bag and the money
// as a server does and tell the client through packable replies and pushes;
// what a server refuses is refused with its result code and changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/peers/set/GrowthModel.h"
#include "tests/fixtures/peers/set/MessageCodec.h"
#include "tests/fixtures/peers/set/MessageRoutes.h"

namespace vorn::test {
namespace {

using Json = nlohmann::json;
constexpr uint64_t kGrowthKnight = 7000001;

// One bag entry in the shape NtfyInventoryList carries. In nlohmann::json a braced list whose
// elements are all pairs starting with a string becomes an object, and any other list an array, so
// the depth of the braces in these literals decides what they mean.
Json GrowthStack(uint64_t uid, int64_t idx, int64_t n, bool locked = false) {
  return {{"ItemBaseInfo", {{"Uid", uid}, {"Idx", idx}, {"Stack", n}, {"IsLock", locked}}}};
}

// The knight at level 10 of a tier that ends at 11 (road rows), with cards of
// 100 experience (5101), promotion stones 6001/6002, skill stones 6003 and
// the stance items 6004/6005; 3,000 free and 4,000 paid VIS.
GrowthModel GrowthKnight(Json bag = nullptr, int32_t level = 10, int64_t exp = 1000) {
  // The model is filled only through Learn, with notices given by name: first the heroes, then the
  // bag, then the money. Skills 7001 and 7011 start at level 1, stance 10 is open and stance 40 is
  // locked.
  GrowthModel m(FieldModel::RoadTables());
  m.Learn("NtfyCharacterList", {{"CharList",
                                 {{{"Uid", kGrowthKnight}, {"Idx", 1001}, {"Level", level}, {"Exp", exp},
                                   {"ActiveSkillList", {{{"Idx", 7001}, {"Level", 1}}, {{"Idx", 7011}, {"Level", 1}}}},
                                   {"StanceList", {{{"StanceIdx", 10}}, {{"StanceIdx", 40}, {"IsLock", true}}}}}}}});
  // Only null asks for the default bag; an empty array is kept as it is and means nothing to
  // spend. The stack uids 1 to 7 are what the tests look for in the delete notices, and stack 4 is
  // the locked one.
  if (bag.is_null())
    bag = {GrowthStack(1, 5101, 3),         GrowthStack(2, 6001, 1), GrowthStack(3, 6002, 1),
           GrowthStack(4, 6002, 1, true),   GrowthStack(5, 6003, 2), GrowthStack(6, 6004, 1),
           GrowthStack(7, 6005, 1)};
  m.Learn("NtfyInventoryList", {{"List", bag}});
  // Both kinds feed one total: Money(103) reads 3000 + 4000 = 7000 until something is spent.
  m.Learn("NtfyUpdateCurrency", {{"PaidType", "VIS_CHARGED"}, {"PaidValue", 4000}, {"FreeType", "VIS_FREE"}, {"FreeValue", 3000}});
  return m;
}

// Encodes the reply and each push by their schema tables and runs the verifier on the bytes, so an
// answer counts only if it could really go out as a message. An answer without pushes passes on
// its reply alone.
bool GrowthPacks(const std::string& request, const FieldAnswer& a) {
  bool found = false;
  for (const auto& [id, r] : GameRoutes())
    if (r.message.name == request) {
      // Without this flag a misspelt request name would match no route and pass unchecked.
      found = true;
      if (!r.message.verifyReply(MessageCodec::Default().FromJson(r.message.replyTable, a.reply.dump()))) return false;
    }
  for (const auto& push : a.pushes) {
    // A push with no route under its name has no table to be packed by, so it counts as a failure.
    const auto route = FramePushes().find(push.name);
    if (route == FramePushes().end() ||
        !route->second.message.verifyReply(MessageCodec::Default().FromJson(route->second.message.replyTable, push.message.dump())))
      return false;
  }
  return found;
}

// The names keep the order of the pushes, so comparing the lists checks the sending order too.
std::vector<std::string> GrowthPushNames(const FieldAnswer& a) {
  std::vector<std::string> out;
  for (const auto& p : a.pushes) out.push_back(p.name);
  return out;
}

// One model runs through all four steps and each builds on the one before: the cards bring the
// hero to the cap that the promotion asks for, and the money the promotion leaves pays for the
// skill levels.
TEST(GrowthModel, CardsPromotionSkillAndStanceGrowTheHeroAndSpendWhatTheyNeed) {
  GrowthModel m = GrowthKnight();
  // Three cards: 300 experience, capped at the tier's last level (1,100).
  FieldAnswer a = m.UseCharacterExp({{"CharUid", kGrowthKnight}, {"UseItemList", {{{"ItemIdx", 5101}, {"ItemCnt", 3}}}}});
  // 1000 + 3 * 100 = 1300 experience is cut to 1100. All three cards are spent although one would
  // have reached the cap, so stack 1 is deleted and not modified.
  ASSERT_EQ(a.refusal, "");
  EXPECT_TRUE(GrowthPacks("ItemUseCharacterExp", a));
  EXPECT_EQ(a.reply["Level"], 11);
  EXPECT_EQ(a.reply["Exp"], 1100) << "what passes the cap is lost";
  EXPECT_EQ(GrowthPushNames(a), (std::vector<std::string>{"NtfyItemDelete"}));
  EXPECT_EQ(a.pushes[0].message["List"], Json::array({1}));

  // Both stone kinds count as one requirement; the locked stack stays.
  a = m.Promotion({{"CharUid", kGrowthKnight}, {"TargetTier", 1}});
  ASSERT_EQ(a.refusal, "");
  EXPECT_TRUE(GrowthPacks("CharacterPromotion", a));
  // The tier ended at level 11, so the promotion itself moves the hero to 12, the first level of
  // the next one.
  EXPECT_EQ(a.reply["Level"], 12);
  // That is 1200 plus 20 for each of the 11 levels above the first, 1420 at level 12.
  EXPECT_EQ(a.reply["MaxHp"], 1200 + 20 * 11) << "the new tier's maximum at the new level";
  EXPECT_EQ(GrowthPushNames(a), (std::vector<std::string>{"NtfyItemDelete", "NtfyUpdateCurrency"}));
  // One stone of 6001 and one of 6002 fill the requirement together, which empties stacks 2 and 3.
  // Stack 4 also holds 6002 but is locked.
  EXPECT_EQ(a.pushes[0].message["List"], Json::array({2, 3}));
  // The free VIS goes first.
  EXPECT_EQ(a.pushes[1].message["FreeValue"], 0);
  // The price is 5000: the 3000 free VIS go in full, and the other 2000 come out of the 4000 paid
  // ones.
  EXPECT_EQ(a.pushes[1].message["PaidValue"], 2000);
  EXPECT_EQ(m.Money(103), 2000);

  // Two levels at once cost both levels' rows together.
  a = m.SkillLevelUp({{"CharUid", kGrowthKnight}, {"SkillIdx", 7011}, {"TargetSkillLevel", 3}});
  ASSERT_EQ(a.refusal, "");
  EXPECT_TRUE(GrowthPacks("SkillLevelUp", a));
  EXPECT_EQ(a.reply["SkillLevel"], 3);
  // Going from level 1 to 3 takes the rows of levels 2 and 3, 300 VIS together, so 2000 becomes
  // 1700.
  EXPECT_EQ(m.Money(103), 1700);
  EXPECT_EQ(m.HeroOf(kGrowthKnight)->skills.at(7011), 3);

  // The second item kind is taken first.
  a = m.StanceUnlock({{"CharUid", kGrowthKnight}, {"StanceIdx", 40}});
  ASSERT_EQ(a.refusal, "");
  EXPECT_TRUE(GrowthPacks("StanceUnlock", a));
  // Stack 7 holds item 6005. Stack 6 with item 6004 stays in the bag, because one of the two kinds
  // is enough.
  EXPECT_EQ(a.pushes.at(0).message["List"], Json::array({7}));
  EXPECT_TRUE(m.HeroOf(kGrowthKnight)->stances.count(40));
}

// A stack used in part is told by NtfyItemModify with what is left, here 3 - 1 = 2, where a stack
// used up is told by NtfyItemDelete with its uid.
TEST(GrowthModel, PartOfAStackIsTakenAndTheRestTold) {
  GrowthModel m = GrowthKnight();
  const FieldAnswer a = m.UseCharacterExp({{"CharUid", kGrowthKnight}, {"UseItemList", {{{"ItemIdx", 5101}, {"ItemCnt", 1}}}}});
  ASSERT_EQ(a.refusal, "");
  ASSERT_EQ(GrowthPushNames(a), (std::vector<std::string>{"NtfyItemModify"}));
  EXPECT_EQ(a.pushes[0].message["List"][0]["ItemBaseInfo"]["Stack"], 2);
  EXPECT_TRUE(GrowthPacks("ItemUseCharacterExp", a));
}

TEST(GrowthModel, WhatAServerRefusesIsRefusedAndChangesNothing) {
  // The level, experience and bag set up the knight, the fields go to the method that request
  // selects, and result is the name of the expected code.
  struct Case {
    const char* name;
    int32_t level;
    int64_t exp;
    Json bag;  // null: the default bag
    std::string request;
    Json fields;
    const char* result;
  };
  // The promotion needs two stones, and here one is free and the other locked. The single skill
  // stone covers one level but not two, and neither stance item is present.
  const Json noLockedFree = {GrowthStack(2, 6001, 1), GrowthStack(4, 6002, 1, true), GrowthStack(5, 6003, 1)};
  // The code tells the causes apart. Stones that are missing give NOT_ENOUGH_ITEM_COUNT, but one
  // held and locked gives IS_LOCK_ITEM. Four cards against a stack of three are a shortage, while
  // INT64_MAX cards are an invalid parameter: that count times 100 experience does not fit 64
  // bits. Level 11 alone does not open the promotion either, since 1050 experience is refused
  // where 1100 is accepted.
  const Case cases[] = {
      {"cards for a hero not owned", 10, 1000, nullptr, "ItemUseCharacterExp",
       {{"CharUid", 1}, {"UseItemList", {{{"ItemIdx", 5101}, {"ItemCnt", 1}}}}}, "NOT_FOUND_CHARACTER"},
      {"no cards", 10, 1000, nullptr, "ItemUseCharacterExp", {{"CharUid", kGrowthKnight}}, "INVALID_PARAMETER"},
      {"a kind without experience", 10, 1000, nullptr, "ItemUseCharacterExp",
       {{"CharUid", kGrowthKnight}, {"UseItemList", {{{"ItemIdx", 6001}, {"ItemCnt", 1}}}}}, "INVALID_PARAMETER"},
      {"a kind twice", 10, 1000, nullptr, "ItemUseCharacterExp",
       {{"CharUid", kGrowthKnight}, {"UseItemList", {{{"ItemIdx", 5101}, {"ItemCnt", 1}}, {{"ItemIdx", 5101}, {"ItemCnt", 1}}}}},
       "INVALID_PARAMETER"},
      {"a count of none", 10, 1000, nullptr, "ItemUseCharacterExp",
       {{"CharUid", kGrowthKnight}, {"UseItemList", {{{"ItemIdx", 5101}}}}}, "INVALID_PARAMETER"},
      {"more cards than held", 10, 1000, nullptr, "ItemUseCharacterExp",
       {{"CharUid", kGrowthKnight}, {"UseItemList", {{{"ItemIdx", 5101}, {"ItemCnt", 4}}}}}, "NOT_ENOUGH_ITEM_COUNT"},
      {"an overflowing count", 10, 1000, nullptr, "ItemUseCharacterExp",
       {{"CharUid", kGrowthKnight}, {"UseItemList", {{{"ItemIdx", 5101}, {"ItemCnt", INT64_MAX}}}}}, "INVALID_PARAMETER"},
      {"cards at the tier's cap", 11, 1100, nullptr, "ItemUseCharacterExp",
       {{"CharUid", kGrowthKnight}, {"UseItemList", {{{"ItemIdx", 5101}, {"ItemCnt", 1}}}}}, "NOT_ENOUGH_TIER"},
      {"promotion below the cap", 11, 1050, nullptr, "CharacterPromotion", {{"CharUid", kGrowthKnight}, {"TargetTier", 1}},
       "NOT_ENOUGH_EXP"},
      {"promotion mid-tier", 10, 1000, nullptr, "CharacterPromotion", {{"CharUid", kGrowthKnight}, {"TargetTier", 1}},
       "NOT_ENOUGH_EXP"},
      {"promotion to another tier", 11, 1100, nullptr, "CharacterPromotion", {{"CharUid", kGrowthKnight}, {"TargetTier", 2}},
       "INVALID_PARAMETER"},
      {"promotion past the last row", 13, 1500, nullptr, "CharacterPromotion", {{"CharUid", kGrowthKnight}, {"TargetTier", 1}},
       "MAX_TIER"},
      {"promotion with a stone locked", 11, 1100, noLockedFree, "CharacterPromotion",
       {{"CharUid", kGrowthKnight}, {"TargetTier", 1}}, "IS_LOCK_ITEM"},
      {"promotion without stones", 11, 1100, Json::array(), "CharacterPromotion",
       {{"CharUid", kGrowthKnight}, {"TargetTier", 1}}, "NOT_ENOUGH_ITEM_COUNT"},
      {"a skill not held", 10, 1000, nullptr, "SkillLevelUp",
       {{"CharUid", kGrowthKnight}, {"SkillIdx", 7002}, {"TargetSkillLevel", 2}}, "DONT_HAVE_SKILL"},
      {"a skill level not above", 10, 1000, nullptr, "SkillLevelUp",
       {{"CharUid", kGrowthKnight}, {"SkillIdx", 7011}, {"TargetSkillLevel", 1}}, "INVALID_SKILL_LEVEL"},
      {"a skill level without a row", 10, 1000, nullptr, "SkillLevelUp",
       {{"CharUid", kGrowthKnight}, {"SkillIdx", 7011}, {"TargetSkillLevel", 4}}, "INVALID_SKILL_LEVEL"},
      {"two skill levels with stones for one", 10, 1000, noLockedFree, "SkillLevelUp",
       {{"CharUid", kGrowthKnight}, {"SkillIdx", 7011}, {"TargetSkillLevel", 3}}, "NOT_ENOUGH_ITEM_COUNT"},
      {"a stance of another hero", 10, 1000, nullptr, "StanceUnlock", {{"CharUid", kGrowthKnight}, {"StanceIdx", 20}},
       "INVALID_STANCE_IDX"},
      {"a stance open already", 10, 1000, nullptr, "StanceUnlock", {{"CharUid", kGrowthKnight}, {"StanceIdx", 10}},
       "AREADY_UNLOCK_STANCE"},
      {"a stance without its items", 10, 1000, noLockedFree, "StanceUnlock", {{"CharUid", kGrowthKnight}, {"StanceIdx", 40}},
       "NOT_FOUND_ITEM"},
  };
  // Each case gets a model of its own, so no case can lean on what an earlier one left behind.
  for (const Case& c : cases) {
    GrowthModel m = GrowthKnight(c.bag, c.level, c.exp);
    // This has to be a copy: a reference would follow the model's own hero, and the comparisons
    // below would hold whatever the call changed.
    const GrowthModel::Hero before = *m.HeroOf(kGrowthKnight);
    // StanceUnlock is the branch for any name not listed, so a case with a new request needs its
    // own branch here.
    const FieldAnswer a = c.request == "ItemUseCharacterExp"  ? m.UseCharacterExp(c.fields)
                          : c.request == "CharacterPromotion" ? m.Promotion(c.fields)
                          : c.request == "SkillLevelUp"       ? m.SkillLevelUp(c.fields)
                                                              : m.StanceUnlock(c.fields);
    // The reply carries the code by name for the client, while refusal holds a text that is empty
    // only when the request was taken.
    EXPECT_EQ(a.reply["Result"], c.result) << c.name << ": " << a.refusal;
    EXPECT_NE(a.refusal, "") << c.name;
    // Spent items are told by pushes, so an empty list also shows that no stack was reported as
    // changed.
    EXPECT_TRUE(a.pushes.empty()) << c.name;
    EXPECT_TRUE(GrowthPacks(c.request, a)) << c.name;
    const GrowthModel::Hero& after = *m.HeroOf(kGrowthKnight);
    EXPECT_EQ(after.level, before.level) << c.name;
    EXPECT_EQ(after.exp, before.exp) << c.name;
    EXPECT_EQ(after.skills, before.skills) << c.name;
    EXPECT_EQ(after.stances, before.stances) << c.name;
    // The untouched sum of 3000 free and 4000 paid VIS.
    EXPECT_EQ(m.Money(103), 7000) << c.name;
  }
}

// The field's stance change: the actor the character initialisation placed
// takes up an unlocked stance of his, told to the field; a locked stance or
// an actor of no hero of the team is refused.
TEST(GrowthModel, AStanceIsTakenUpOnTheFieldOnlyOnceUnlockedAndByTheTeamsActor) {
  GrowthModel m = GrowthKnight();
  // Ties actor 1 to the knight. ChangeStance is given an actor and no hero uid, so this notice is
  // how the model finds whose stance is meant.
  m.Learn("CharacterInit", {{"Char", {{{"CharUid", kGrowthKnight}, {"ActorId", 1}}}}});
  FieldAnswer a = m.ChangeStance({{"ActorId", 1}, {"StanceIdx", 40}});
  EXPECT_EQ(a.reply.value("Result", ""), "INVALID_STANCE_IDX") << "stance 40 is still locked";
  EXPECT_TRUE(a.pushes.empty());
  // Stance 10 is open for the knight, so the unknown actor is the only reason left for a refusal.
  a = m.ChangeStance({{"ActorId", 2}, {"StanceIdx", 10}});
  EXPECT_EQ(a.reply.value("Result", ""), "NOT_FOUND_CHARACTER");

  // The unlock goes by the hero's uid and needs no actor; after it the very request refused above
  // is taken.
  ASSERT_TRUE(m.StanceUnlock({{"CharUid", kGrowthKnight}, {"StanceIdx", 40}}).refusal.empty());
  a = m.ChangeStance({{"ActorId", 1}, {"StanceIdx", 40}});
  EXPECT_TRUE(a.refusal.empty()) << a.refusal;
  EXPECT_EQ(a.reply.value("StanceIdx", 0), 40);
  ASSERT_EQ(a.pushes.size(), 1u);
  EXPECT_EQ(a.pushes[0].name, "NtfyChangeStance");
  EXPECT_EQ(a.pushes[0].message.value("ActorId", 0), 1);
  EXPECT_TRUE(GrowthPacks("ChangeStance", a));
}

// A costume goes on only once the family owns it, on a hero of its kind and
// in its slot; what is refused leaves the hero dressed as it was.
TEST(GrowthModel, ACostumeIsPutOnOnlyWhenOwnedAndOfTheHerosKindAndSlot) {
  GrowthModel m = GrowthKnight();
  // Holds the model by reference, so all calls act on the same hero and what one puts on is there
  // for the next.
  const auto dress = [&m](uint64_t uid, const char* type, int64_t costume) {
    return m.CostumeUpdate({{"CharUid", uid}, {"CostumeType", type}, {"CostumeIdx", costume}});
  };
  FieldAnswer a = dress(kGrowthKnight, "CLOTHES", 11011);
  EXPECT_EQ(a.reply["Result"], "INVALID_COSTUME_IDX") << "not owned yet";
  // This notice is what makes the family an owner: the call refused just before succeeds with the
  // same arguments at the end.
  m.Learn("NtfyCostumeAdd", {{"CostumeIdx", 11011}});
  struct Case {
    uint64_t uid;
    const char* type;
    int64_t costume;
    const char* result;
  };
  // Only 11011 has been learned as owned, so the first two rows fail on the hero and on the slot,
  // not on ownership.
  const Case cases[] = {
      {kGrowthKnight + 1, "CLOTHES", 11011, "NOT_FOUND_CHARACTER"},
      {kGrowthKnight, "WEAPON", 11011, "INVALID_COSTUME_IDX"},   // another slot
      {kGrowthKnight, "CLOTHES", 11002, "INVALID_COSTUME_IDX"},  // another hero's
      {kGrowthKnight, "CLOTHES", 99999, "INVALID_COSTUME_IDX"},  // no such costume
  };
  for (const auto& c : cases) {
    a = dress(c.uid, c.type, c.costume);
    EXPECT_EQ(a.reply["Result"], c.result) << c.costume << " " << c.type;
    EXPECT_NE(a.refusal, "");
  }
  // 0 stands for the default costume, so none of the refused ids was stored.
  EXPECT_EQ(m.HeroOf(kGrowthKnight)->clothes, 0) << "still in its default";
  a = dress(kGrowthKnight, "CLOTHES", 11011);
  ASSERT_EQ(a.refusal, "");
  EXPECT_TRUE(GrowthPacks("CharacterCostumeUpdate", a));
  EXPECT_EQ(a.reply["CharUid"], kGrowthKnight);
  EXPECT_EQ(m.HeroOf(kGrowthKnight)->clothes, 11011);
  // Putting on what the hero already wears is a refusal with a code of its own, not a second
  // success.
  EXPECT_EQ(dress(kGrowthKnight, "CLOTHES", 11011).reply["Result"], "ALREADY_EQUIP_COSTUME");
}

}  // namespace
}  // namespace vorn::test
