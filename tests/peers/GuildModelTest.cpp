// The game peers' guild model: relation requests, answers, proclamations and
// breaks, and the craft slots' registration, inputs, result and cancel, as a
// server takes or refuses them (with its result codes, changing nothing);
// every reply packs as the schema's table.
#include <gtest/gtest.h>

#include <string>

#include "messages/common/Enums_generated.h"
#include "tests/fixtures/peers/set/GuildModel.h"
#include "tests/fixtures/peers/set/MessageCodec.h"
#include "tests/fixtures/peers/set/MessageRoutes.h"

namespace {

using Json = nlohmann::json;
using R = VORN::eNetResultType;
using vorn::test::FieldAnswer;
using vorn::test::GuildModel;

// Guild 7001 at level 10: friends 5001 and 5002 (the list holds two), a
// proclamation against 5003 locked until second 100, a friendship 6001 asked
// for; slot 11 empty, slot 12 holding recipe 70 (30 of item 601, 2 of 607).
GuildModel GuildOf() {
  // In these tests kind 1 is friendship, 2 hostility and 3 a proclamation. The numbers under "put"
  // follow the order of the recipe's materials, so slot 12 still needs 10 of item 601 and 2 of
  // item 607. The bag holds more than that of both, 25 and 5. Level 10 is below the 15 a
  // proclamation asks for.
  return GuildModel(GuildModel::Parse(Json::parse(R"({
    "guildUid": 7001, "level": 10, "friendlyMax": 2, "hostileMax": 2, "proclaimLevel": 15, "proclaimLockSeconds": 100,
    "relations": [{"guild": 5001, "kind": 1}, {"guild": 5002, "kind": 1}, {"guild": 5003, "kind": 3, "lockedUntil": 100}],
    "waiting": [{"guild": 6001, "kind": 1}, {"guild": 6002, "kind": 2}],
    "slots": [{"slot": 11}, {"slot": 12, "craft": 70, "put": [20, 0]}],
    "recipes": [{"craft": 70, "materials": [{"item": 601, "count": 30}, {"item": 607, "count": 2}]}],
    "bag": [{"uid": 1, "item": 601, "count": 25}, {"uid": 2, "item": 607, "count": 5}]
  })")));
}

// The result is a number in this model's replies, not a name as in the growth model's. A reply
// without one makes at() throw, which fails the test.
R ResultOf(const FieldAnswer& a) { return static_cast<R>(a.reply.at("Result").get<int32_t>()); }

// A name without a route gives false, so a misspelt request cannot pass as packed.
bool GuildPacks(const char* request, const Json& reply) {
  for (const auto& [id, r] : vorn::test::GameRoutes())
    if (r.message.name == request)
      return r.message.verifyReply(vorn::test::MessageCodec::Default().FromJson(r.message.replyTable, reply.dump()));
  return false;
}

TEST(guild_model, RelationsRefuseWhatTheServerRefuses) {
  struct Case {
    const char* what;
    const char* request;
    Json fields;
    R want;
  };
  // Each row is sent to a fresh guild. The friend limit is checked both when asking 8001 and when
  // accepting 6001, as 5001 and 5002 already fill the list of two. The hostile request succeeds
  // because friends and hostile guilds have limits of their own.
  const Case cases[] = {
      {"the own guild", "GuildDiplomacyRequest", {{"GuildUid", 7001}, {"Diplomacy", 1}}, R::GUILD_DIPLOMACY_NOT_THIS},
      {"a relation held", "GuildDiplomacyRequest", {{"GuildUid", 5001}, {"Diplomacy", 2}}, R::GUILD_DIPLOMACY_ALREADY},
      {"friends at the maximum", "GuildDiplomacyRequest", {{"GuildUid", 8001}, {"Diplomacy", 1}}, R::GUILD_DIPLOMACY_MAX_FRIENDLY},
      {"a hostile request with room", "GuildDiplomacyRequest", {{"GuildUid", 8001}, {"Diplomacy", 2}}, R::SUCCESS},
      {"a proclamation below the level", "GuildDiplomacy", {{"GuildUid", 8001}, {"Diplomacy", 3}}, R::GUILD_DIPLOMACY_NOT_ENOUGH_LEVEL},
      {"a cancel before the proclamation's time", "GuildDiplomacyCancel", {{"GuildUid", 5003}}, R::GUILD_DIPLOMACY_NOT_SURRENDER_TIME},
      {"a cancel of no relation", "GuildDiplomacyCancel", {{"GuildUid", 8001}}, R::GUILD_DIPLOMACY_NOT_EXIST},
      {"an answer to no request", "GuildDiplomacyResponse", {{"GuildUid", 8001}, {"Approve", true}}, R::GUILD_DIPLOMACY_NOT_EXIST_REQUEST},
      {"accepting a friend into a full list", "GuildDiplomacyResponse", {{"GuildUid", 6001}, {"Approve", true}}, R::GUILD_DIPLOMACY_MAX_FRIENDLY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GuildModel m = GuildOf();
    const std::string name = c.request;
    // The 10 is the current second, well before 100, when the proclamation against 5003 may be
    // called off. DiplomacyResponse is the branch for any other name.
    const FieldAnswer a = name == "GuildDiplomacyRequest"    ? m.DiplomacyRequest(c.fields)
                          : name == "GuildDiplomacy"         ? m.Diplomacy(c.fields, 10)
                          : name == "GuildDiplomacyCancel"   ? m.DiplomacyCancel(c.fields, 10)
                                                             : m.DiplomacyResponse(c.fields);
    EXPECT_EQ(ResultOf(a), c.want);
    // A refusal text is present exactly when the code is not SUCCESS.
    EXPECT_EQ(a.refusal.empty(), c.want == R::SUCCESS);
    EXPECT_TRUE(GuildPacks(c.request, a.reply));
    // This holds for the accepted request too: asking 8001 adds no relation, since that guild has
    // yet to answer.
    EXPECT_EQ(m.State().relations.size(), 3u) << "nothing changed";
  }
}

TEST(guild_model, AnswersAndBreaksChangeTheRelations) {
  GuildModel m = GuildOf();
  // The hostile list has room, so accepting 6002 moves it from the waiting requests to the
  // relations with the kind it asked for.
  EXPECT_EQ(ResultOf(m.DiplomacyResponse({{"GuildUid", 6002}, {"Approve", true}})), R::SUCCESS);
  EXPECT_EQ(m.State().relations.at(6002), 2);
  // Declining needs no free place, so it succeeds although accepting the same request would meet
  // the full friend list. Both answers remove their request, which leaves nothing waiting.
  EXPECT_EQ(ResultOf(m.DiplomacyResponse({{"GuildUid", 6001}, {"Approve", false}})), R::SUCCESS);
  EXPECT_TRUE(m.State().waiting.empty());
  EXPECT_EQ(ResultOf(m.DiplomacyCancel({{"GuildUid", 5001}}, 10)), R::SUCCESS);
  // The lock runs until second 100, and a cancel at exactly 100 is already taken.
  EXPECT_EQ(ResultOf(m.DiplomacyCancel({{"GuildUid", 5003}}, 100)), R::SUCCESS) << "the lock has run out";
  EXPECT_EQ(m.State().relations.count(5001), 0u);
}

// A proclamation the server takes is told back by the relation's change
// notice, as the client waits for it, with the other guild's name.
TEST(guild_model, AProclamationTakenSendsTheRelationsChangeNotice) {
  // Level 15 equals the level required, which is enough. The other guild's name comes from
  // "names", as the request carries only its uid.
  GuildModel m(GuildModel::Parse(Json::parse(R"({
    "guildUid": 7001, "level": 15, "proclaimLevel": 15, "names": [{"guild": 8001, "name": "Thornwall"}]
  })")));
  const FieldAnswer a = m.Diplomacy({{"GuildUid", 8001}, {"Diplomacy", 3}}, 10);
  EXPECT_EQ(ResultOf(a), R::SUCCESS);
  EXPECT_EQ(a.reply["GuildUid"], 8001);
  EXPECT_EQ(a.reply["Diplomacy"], 3);
  EXPECT_TRUE(GuildPacks("GuildDiplomacy", a.reply));
  ASSERT_EQ(a.pushes.size(), 1u);
  EXPECT_EQ(a.pushes[0].name, "NtfyGuildChangeDiplomacy");
  // The whole message is compared, so an extra field would fail as surely as a missing one.
  EXPECT_EQ(a.pushes[0].message, Json::parse(R"({"DestGuildUid": 8001, "DestGuildName": "Thornwall", "Diplomacy": 3})"));
  const auto& push = vorn::test::FramePushes().at(a.pushes[0].name);
  EXPECT_TRUE(push.message.verifyReply(
      vorn::test::MessageCodec::Default().FromJson(push.message.replyTable, a.pushes[0].message.dump())));
  EXPECT_EQ(m.State().relations.at(8001), 3);
  // The relation now exists, so repeating the proclamation is refused and no second notice goes
  // out.
  EXPECT_TRUE(m.Diplomacy({{"GuildUid", 8001}, {"Diplomacy", 3}}, 11).pushes.empty()) << "a refusal tells nothing";
}

TEST(guild_model, CraftSlotsTakeOnlyWhatTheRecipeStillNeeds) {
  GuildModel m = GuildOf();
  // Registration: only into an empty slot, only a known recipe.
  EXPECT_EQ(ResultOf(m.CraftRegist({{"SlotIdx", 12}, {"CraftIdx", 70}})), R::GUILD_NOT_CRAFT_REGIST);
  EXPECT_EQ(ResultOf(m.CraftRegist({{"SlotIdx", 99}, {"CraftIdx", 70}})), R::GUILD_NOT_FOUND_CRAFT_SLOT);
  EXPECT_EQ(ResultOf(m.CraftRegist({{"SlotIdx", 11}, {"CraftIdx", 71}})), R::GUILD_NOT_CRAFT_REGIST);
  // This fills slot 11, which the cancel near the end relies on.
  EXPECT_EQ(ResultOf(m.CraftRegist({{"SlotIdx", 11}, {"CraftIdx", 70}})), R::SUCCESS);
  // Inputs: past the need, or more than the stack holds, are refused.
  const Json over = {{"SlotIdx", 12}, {"CraftIdx", 70}, {"ItemInfo1", {{"ItemUid", 1}, {"ItemCnt", 11}}}};
  // 20 are in already, so 11 more would make 31 of 30. The stack holds 25, so the recipe's need is
  // what refuses it.
  EXPECT_EQ(ResultOf(m.CraftResourceAdd(over)), R::GUILD_NOT_CRAFT_RESOURCE_CNT_OVER);
  const Json unheld = {{"SlotIdx", 12}, {"CraftIdx", 70}, {"ItemInfo1", {{"ItemUid", 9}, {"ItemCnt", 1}}}};
  // No stack has uid 9; that is answered with the same code as too large a count.
  EXPECT_EQ(ResultOf(m.CraftResourceAdd(unheld)), R::GUILD_NOT_CRAFT_RESOURCE_CNT_OVER);
  EXPECT_EQ(ResultOf(m.CraftResult({{"SlotIdx", 12}, {"CraftIdx", 70}})), R::GUILD_NOT_CRAFT_RESULT) << "incomplete";
  const FieldAnswer a = m.CraftResourceAdd({{"SlotIdx", 12}, {"CraftIdx", 70}, {"ItemInfo1", {{"ItemUid", 1}, {"ItemCnt", 10}}}});
  EXPECT_EQ(ResultOf(a), R::SUCCESS);
  // The reply gives the total now in the slot, 20 + 10, not the amount just added.
  EXPECT_EQ(a.reply.at("NowItemCnt"), 30);
  EXPECT_TRUE(GuildPacks("GuildCraftResourceAdd", a.reply));
  // The second material also goes in as ItemInfo1: the stack's item decides which need it fills,
  // not the field's number.
  EXPECT_EQ(ResultOf(m.CraftResourceAdd({{"SlotIdx", 12}, {"CraftIdx", 70}, {"ItemInfo1", {{"ItemUid", 2}, {"ItemCnt", 2}}}})),
            R::SUCCESS) << "the seventh material like the others";
  // Both needs are met now, 30 of 30 and 2 of 2. Taking the result ends the craft, so the cancel
  // after it finds nothing to call off.
  EXPECT_EQ(ResultOf(m.CraftResult({{"SlotIdx", 12}, {"CraftIdx", 70}})), R::SUCCESS);
  EXPECT_EQ(ResultOf(m.CraftCancel({{"SlotIdx", 12}, {"CraftIdx", 70}})), R::GUILD_ALREADY_CANCEL_CRAFT) << "taken already";
  EXPECT_EQ(ResultOf(m.CraftCancel({{"SlotIdx", 11}, {"CraftIdx", 70}})), R::SUCCESS);
  // Slot 11 was cancelled on the line before, so this packs the reply to a repeated cancel.
  EXPECT_TRUE(GuildPacks("GuildCraftCancel", m.CraftCancel({{"SlotIdx", 11}, {"CraftIdx", 70}}).reply));
}

// A section of the wrong type, one without its guild uid and one with text where a guild's number
// belongs each throw at parsing, before any model is built from them.
TEST(guild_model, ABrokenSectionIsNamed) {
  EXPECT_THROW(GuildModel::Parse(Json::array()), std::runtime_error);
  EXPECT_THROW(GuildModel::Parse(Json::object()), std::runtime_error) << "no guild uid";
  EXPECT_THROW(GuildModel::Parse(Json::parse(R"({"guildUid": 1, "relations": [{"guild": "x"}]})")), std::runtime_error);
}

}  // namespace
