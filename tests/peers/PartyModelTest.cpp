// The game peers' party model: create, join, leave, invitations and the
// field's list as a server answers them, and what a server refuses changes
// nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "messages/common/Enums_generated.h"
#include "tests/fixtures/peers/set/PartyModel.h"

namespace {

using Json = nlohmann::json;
using R = VORN::eNetResultType;
using vorn::test::FieldAnswer;
using vorn::test::PartyModel;

int Code(R r) { return static_cast<int>(r); }

// The family (level 10) beside a field with an open party 61, an approval
// party 63, a private one 64, a full one 65 and one for levels 20-40 (66).
PartyModel::Config Field() {
  Json member = {{"UserUid", 6100001}, {"FamilyLevel", 14}};
  // Builds a party with one member on terrain 100, then lets extra replace whole keys: party 65
  // swaps the member list for its own four, and 66 moves to terrain 200.
  auto party = [&](int id, Json extra) {
    Json p = {{"PartyId", id}, {"TerrainIdx", 100}, {"Member", Json::array({member})}};
    // Empty braces, as for party 61, make a null Json, and update() throws on anything but an
    // object.
    if (extra.is_object()) p.update(extra);
    return p;
  };
  Json full = Json::array();
  for (int i = 0; i < 4; ++i) full.push_back({{"UserUid", 6200001 + i}});
  // The order matters: later fixtures reach party 61 as parties[0] and party 65 as parties[3]. The
  // first party a test creates gets id 70.
  return PartyModel::Parse({{"family", {{"UserUid", 5000001}, {"FamilyName", "Harrow"}, {"FamilyLevel", 10}}},
                            {"parties", Json::array({party(61, {}), party(63, {{"JoinType", 1}}),
                                                     party(64, {{"IsPrivate", true}}), party(65, {{"Member", full}}),
                                                     party(66, {{"LevelMin", 20}, {"LevelMax", 40}, {"TerrainIdx", 200}})})},
                            {"nextPartyId", 70}});
}

// The two terrains cover the five parties of the field, so comparing this text before and after a
// request shows a change to any listed party. A fixture that uses another terrain has to be added
// here, or its parties go uncompared.
std::string State(const PartyModel& m) { return m.List({{"TerrainIdx", 100}}).reply.dump() + m.List({{"TerrainIdx", 200}}).reply.dump(); }

TEST(PartyModelTest, CreateJoinLeaveAndTheListFollowTheFamily) {
  PartyModel m(Field());
  FieldAnswer list = m.List({{"TerrainIdx", 100}});
  // Parties 61, 63, 64 and 65. The private and the full one are listed too; they are refused on
  // joining, not hidden.
  ASSERT_EQ(list.reply["List"].size(), 4u);
  EXPECT_EQ(list.reply["List"][0]["PartyId"], 61);
  EXPECT_EQ(list.reply["List"][0]["LeaderUserUid"], 6100001);
  // A terrain without parties gives an empty list and not a refusal.
  EXPECT_EQ(m.List({{"TerrainIdx", 300}}).reply["List"].size(), 0u);

  FieldAnswer made = m.Create({{"TerrainIdx", 100}, {"LevelMin", 1}, {"LevelMax", 60}, {"NoticeText", "wolves"}});
  ASSERT_EQ(made.reply["Result"], Code(R::SUCCESS)) << made.refusal;
  EXPECT_EQ(made.reply["PartyInfo"]["PartyId"], 70);
  // Key names differ between replies: a PartyInfo says LeaderUid, while a list entry says
  // LeaderUserUid.
  EXPECT_EQ(made.reply["PartyInfo"]["LeaderUid"], 5000001);
  EXPECT_EQ(made.reply["PartyInfo"]["MemberInfos"][0]["FamilyName"], "Harrow");
  EXPECT_EQ(m.List({{"TerrainIdx", 100}}).reply["List"].size(), 5u);

  // The family is alone in party 70, so leaving removes the party and the list falls from 5 back
  // to 4.
  ASSERT_EQ(m.Leave().reply["Result"], Code(R::SUCCESS));
  EXPECT_EQ(m.Own(), nullptr);
  EXPECT_EQ(m.List({{"TerrainIdx", 100}}).reply["List"].size(), 4u) << "the last one out ends the party";

  FieldAnswer joined = m.Join({{"PartyId", 61}});
  ASSERT_EQ(joined.reply["Result"], Code(R::SUCCESS)) << joined.refusal;
  // The leader and the joining family. Joining does not move the lead, which stays with 6100001.
  EXPECT_EQ(joined.reply["PartyInfo"]["MemberInfos"].size(), 2u);
  EXPECT_EQ(joined.reply["PartyInfo"]["LeaderUid"], 6100001);
  ASSERT_EQ(m.Leave().reply["Result"], Code(R::SUCCESS));
  EXPECT_EQ(m.List({{"TerrainIdx", 100}}).reply["List"][0]["Member"].size(), 1u) << "the leader's party stays";
}

TEST(PartyModelTest, RefusalsAnswerTheServersCodeAndChangeNothing) {
  // A row first brings a fresh model into its starting state with before, then sends the request
  // whose refusal is checked.
  struct Row {
    const char* what;
    std::function<void(PartyModel&)> before;
    std::function<FieldAnswer(PartyModel&)> request;
    R result;
  };
  auto none = [](PartyModel&) {};
  // A failed ASSERT returns from the lambda alone, not from the test, so the row's checks would
  // still run on a family without a party.
  auto inParty = [](PartyModel& m) { ASSERT_EQ(m.Join({{"PartyId", 61}}).reply["Result"], 0); };
  // Some rows also fix the order of the checks. Party 63 needs approval, yet a family already in
  // 61 is told of its other party first. Level bounds of 30 to 5 and of 20 to 30 around a level 10
  // family share one code. The id 18446744073709551615 is the largest uint64 and would turn into
  // -1 as an int64; it must be answered as an unknown party.
  const Row rows[] = {
      {"a second party", inParty, [](PartyModel& m) { return m.Create({{"TerrainIdx", 100}}); },
       R::ALREADY_HAVE_ANOTHER_PARTY},
      {"levels upside down", none,
       [](PartyModel& m) { return m.Create({{"TerrainIdx", 100}, {"LevelMin", 30}, {"LevelMax", 5}}); },
       R::NOT_VALID_LEVEL_IN_PARTY},
      {"levels without the family", none,
       [](PartyModel& m) { return m.Create({{"TerrainIdx", 100}, {"LevelMin", 20}, {"LevelMax", 30}}); },
       R::NOT_VALID_LEVEL_IN_PARTY},
      {"a dungeon party", none, [](PartyModel& m) { return m.Create({{"PartyType", 1}, {"TerrainIdx", 100}}); },
       R::NOT_DO_PARTY_STATE},
      {"join unknown", none, [](PartyModel& m) { return m.Join({{"PartyId", 99}}); }, R::NOT_EXIST_PARTY},
      {"join id past int64", none, [](PartyModel& m) { return m.Join({{"PartyId", 18446744073709551615ull}}); },
       R::NOT_EXIST_PARTY},
      {"join the own", inParty, [](PartyModel& m) { return m.Join({{"PartyId", 61}}); }, R::ALREADY_HAVE_THIS_PARTY},
      {"join another", inParty, [](PartyModel& m) { return m.Join({{"PartyId", 63}}); }, R::ALREADY_HAVE_ANOTHER_PARTY},
      {"join approval", none, [](PartyModel& m) { return m.Join({{"PartyId", 63}}); }, R::REFUSED_JOIN_PARTY},
      {"join private", none, [](PartyModel& m) { return m.Join({{"PartyId", 64}}); }, R::NOT_JOIN_PARTY_PRIVATE},
      {"join full", none, [](PartyModel& m) { return m.Join({{"PartyId", 65}}); }, R::PARTY_IS_FULL},
      {"join outside levels", none, [](PartyModel& m) { return m.Join({{"PartyId", 66}}); },
       R::NOT_VALID_LEVEL_IN_PARTY},
      {"leave without a party", none, [](PartyModel& m) { return m.Leave(); }, R::NOT_IN_PARTY},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    PartyModel m(Field());
    r.before(m);
    // Taken after the setup, so a join made there does not count as a change by the request.
    const std::string before = State(m);
    const PartyModel::Party* own = m.Own();
    const FieldAnswer a = r.request(m);
    EXPECT_EQ(a.reply["Result"], Code(r.result));
    EXPECT_FALSE(a.refusal.empty());
    EXPECT_EQ(State(m), before);
    // Own() is null outside a party, and 0 stands for that on both sides, so the family must
    // neither gain, lose nor switch a party.
    EXPECT_EQ(m.Own() ? m.Own()->id : 0, own ? own->id : 0);
  }
}

// The field above with three families out of any party: Brannoc (level 12)
// takes invitations, Mirel turns them down, Quill (level 50) is past most
// parties' levels; Osk leads party 61.
PartyModel::Config FieldWithInvitees() {
  PartyModel::Config c = Field();
  // The leader of 61 needs a name because invitations go by family name; this makes it possible to
  // invite someone who already has a party.
  c.parties[0].members[0].familyName = "Osk";
  auto invitee = [](uint64_t uid, const char* name, int32_t level, bool accepts) {
    return PartyModel::Invitee{{uid, name, level, 1001}, accepts};
  };
  // Mirel's level 9 fits the 1 to 40 party the tests create, so that refusal comes from the answer
  // alone. Quill would accept, so there the level decides.
  c.invitees = {invitee(6300001, "Brannoc", 12, true), invitee(6300002, "Mirel", 9, false),
                invitee(6300003, "Quill", 50, true)};
  return c;
}

// The refusal an invitation's answer pushes, 0 when none.
int RefusalOf(const FieldAnswer& a) {
  // An error push without a Result gives -1, which keeps it apart from the 0 that means no refusal
  // was pushed.
  for (const auto& p : a.pushes)
    if (p.name == "NtfyErrorMsg") return p.message.value("Result", -1);
  return 0;
}

TEST(PartyModelTest, AnInvitedFamilyJoinsByThePushOrItsRefusalIsPushedNamingTheInvitation) {
  PartyModel m(FieldWithInvitees());
  ASSERT_EQ(m.Create({{"TerrainIdx", 100}, {"LevelMin", 1}, {"LevelMax", 40}}).reply["Result"], 0);
  const FieldAnswer took = m.Invite({{"InvitedfamilyName", "Brannoc"}});
  // The outcome of an invitation can be read only from the pushes, which is why these tests use
  // RefusalOf and not reply["Result"].
  EXPECT_TRUE(took.reply.is_null()) << "an invitation has no reply";
  ASSERT_EQ(took.pushes.size(), 1u) << took.refusal;
  EXPECT_EQ(took.pushes[0].name, "NtfyPartyMemberJoin");
  EXPECT_EQ(took.pushes[0].message["MemberInfo"]["UserUid"], 6300001);
  EXPECT_EQ(took.pushes[0].message["MemberInfo"]["FamilyName"], "Brannoc");
  ASSERT_NE(m.Own(), nullptr);
  // The inviting family and Brannoc; the model adds the guest within the same call.
  EXPECT_EQ(m.Own()->members.size(), 2u);

  const FieldAnswer turned = m.Invite({{"InvitedfamilyName", "Mirel"}});
  ASSERT_EQ(turned.pushes.size(), 1u);
  // With no reply to carry a code, the error push has to hold both the SendPid and the reason.
  EXPECT_EQ(turned.pushes[0].message["SendPid"], 1201);
  EXPECT_EQ(RefusalOf(turned), Code(R::REFUSE_PARTY_INVITE));

  // The leave leaves Brannoc to lead.
  ASSERT_EQ(m.Leave().reply["Result"], 0);
  EXPECT_EQ(m.Own(), nullptr);
  // The party made here is the last in the list. It outlives its creator because a member remains,
  // whereas a party whose sole member leaves is removed.
  EXPECT_EQ(m.List({{"TerrainIdx", 100}}).reply["List"].back()["LeaderUserUid"], 6300001);
}

TEST(PartyModelTest, InvitationsAServerRefusesChangeNothing) {
  using Config = PartyModel::Config;
  // There are two stages of preparation: setup edits the Config before a model exists, and before
  // then sends requests to the finished model.
  struct Row {
    const char* what;
    std::function<void(Config&)> setup;
    std::function<void(PartyModel&)> before;
    const char* name;
    R result;
  };
  auto plain = [](Config&) {};
  auto none = [](PartyModel&) {};
  // Levels 1 to 40 let Brannoc (12) in and keep Quill (50) out.
  auto own = [](PartyModel& m) {
    ASSERT_EQ(m.Create({{"TerrainIdx", 100}, {"LevelMin", 1}, {"LevelMax", 40}}).reply["Result"], 0);
  };
  // The family in full party 65's place of its last member.
  auto inFull = [](Config& c) { c.parties[3].members.back() = c.family; };
  // 61 lets only its leader invite.
  auto leaderOnly = [](Config& c) { c.parties[0].inviteType = 1; };
  // Joining 61 makes the family an ordinary member under Osk, which the leader-only row needs.
  auto memberOf61 = [](PartyModel& m) { ASSERT_EQ(m.Join({{"PartyId", 61}}).reply["Result"], 0); };
  // Brannoc would accept, so those three rows are refused because of the inviter's side: no party,
  // no free place or no right to invite. An empty name is answered like an unknown one. The
  // family's own name and Osk's get different codes, one for this party and one for another.
  const Row rows[] = {
      {"outside a party", plain, none, "Brannoc", R::NOT_IN_PARTY},
      {"an unknown family", plain, own, "Nobody", R::NOT_FOUND_USER_UID},
      {"no name", plain, own, "", R::NOT_FOUND_USER_UID},
      {"the family itself", plain, own, "Harrow", R::ALREADY_HAVE_THIS_PARTY},
      {"a family in another party", plain, own, "Osk", R::ALREADY_HAVE_ANOTHER_PARTY},
      {"a full party", inFull, none, "Brannoc", R::PARTY_IS_FULL},
      {"past the party's levels", plain, own, "Quill", R::NOT_VALID_LEVEL_IN_PARTY},
      {"a member of a leader-only party", leaderOnly, memberOf61, "Brannoc", R::NOT_PARTY_LEADER},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Config c = FieldWithInvitees();
    r.setup(c);
    // The config is handed over to the model, so setup has to edit it before this line.
    PartyModel m(std::move(c));
    r.before(m);
    const std::string before = State(m);
    const FieldAnswer a = m.Invite({{"InvitedfamilyName", r.name}});
    EXPECT_EQ(RefusalOf(a), Code(r.result));
    // Exactly one push, the error itself, so no join can be announced beside the refusal.
    EXPECT_EQ(a.pushes.size(), 1u);
    EXPECT_FALSE(a.refusal.empty());
    EXPECT_EQ(State(m), before);
  }
}

TEST(PartyModelTest, ABrokenSectionIsNamed) {
  // In order: a party without members, two parties sharing id 1, a next id of 0 and a level given
  // as text. The two parties with the same id have different members, so the id is their only
  // clash.
  const Json bad[] = {
      {{"parties", Json::array({{{"PartyId", 1}}})}},
      {{"parties", Json::array({{{"PartyId", 1}, {"Member", Json::array({{{"UserUid", 2}}})}},
                                {{"PartyId", 1}, {"Member", Json::array({{{"UserUid", 3}}})}}})}},
      {{"nextPartyId", 0}},
      {{"family", {{"FamilyLevel", "ten"}}}},
  };
  // The section is printed on failure, since the entries have no names of their own.
  for (const Json& s : bad) EXPECT_THROW(PartyModel::Parse(s), std::runtime_error) << s.dump();
}

}  // namespace
