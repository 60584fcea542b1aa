// The guild battle's pawns as the game server pushes them: the client state
// hands each hero that comes into sight or leaves it, each battle building
// that appears, a team change and the fall of the deck's last hero to the
// battle model.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "messages/c2s/FieldUpdate_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Movement_records.h"
#include "messages/c2s/Team_records.h"
#include "messages/common/Codec.h"
#include "messages/common/FieldRecords_records.h"
#include "state/StateServices.h"
#include "tests/state/LoopbackFixture.h"
#include "tests/state/models/GuildBattleFixture.h"

namespace gbtest {
namespace {

using GbPawnPid = C2S::eNetRecvPID;

// Runs the battle tests over a loopback connection: the helpers build actor records, encode them
// as the server's packets and send them, and the tests then pump until the client has taken them
// in. Checks on the battle model have to follow such a wait, since a push has no effect until it
// is received.
class GuildBattlePawns : public statetest::Loopback<GuildBattleTest> {
 public:
  // A zone without user pawns, so whatever the tests find in the teams comes from the pushed
  // packets and not from the world.
  struct GbPawnsZone final : VORN::IStateZoneWorld {
    std::span<VORN::IStatePlayerPawn* const> UserPawns() override { return {}; }
    void SetEquipBackCostume(uint64_t) override {}
  };
  // Hands out the zone that SetUp links in; until then the current zone is null.
  struct GbPawnsWorld final : VORN::IStateWorld {
    GbPawnsZone* zone = nullptr;
    VORN::IStateZoneWorld* curZoneWorld() override { return zone; }
    void ClearAutoMoveDestination() override {}
  };

  // The world must be complete before the data manager gets it, and the connection must stand
  // before anything is pushed. The target guild and the battle map come last, so each test starts
  // inside a battle against a known rival.
  void SetUp() override {
    Loopback::SetUp();
    world.zone = &zone;
    dm->SetServices({&world});
    ASSERT_TRUE(ConnectGame());
    Target();
    EnterBattleMap();
  }
  // The services point at the fixture's own world member, so they are taken back before the base
  // class tears down the rest.
  void TearDown() override {
    dm->SetServices({});
    Loopback::TearDown();
  }
  static bool Until(const std::function<bool()>& done) { return statetest::LoopbackGame::PumpUntil(done); }

  // Fills the nested records an appearing actor needs, with Hp equal to MaxHp so that it counts as
  // alive. The influence names the team of a building; for heroes it stays NONE.
  static std::shared_ptr<NP::sNetAppearInfoT> Actor(VORN::eNetActorType type, int32_t id, int64_t tableIdx,
                                                    eNetInfluenceType influence = eNetInfluenceType::NONE) {
    auto e = std::make_shared<NP::sNetAppearInfoT>();
    e->ActorInfo = std::make_shared<NP::sNetActorInfoT>();
    // A reference to the pointer inside ActorInfo, so the lines below fill the record in place.
    auto& base = e->ActorInfo->ActorBaseInfo = std::make_shared<NP::sNetActorBaseInfoT>();
    base->Type = type;
    base->ActorId = id;
    base->TableIdx = tableIdx;
    base->Hp = base->MaxHp = 500;
    base->InfluenceType = influence;
    base->Pos = std::make_shared<NP::sNetPositionT>();
    return e;
  }
  // The side of a hero follows from its guild uid. The default table index makes two heroes of one
  // family the same hero, which the replacement check relies on.
  static std::shared_ptr<NP::sNetAppearInfoT> HeroOf(int32_t id, uint64_t family, uint64_t guild,
                                                     int64_t tableIdx = 100) {
    auto e = Actor(VORN::eNetActorType::CHAR, id, tableIdx);
    e->ActorInfo->FamilyInfo = std::make_shared<NP::sNetFamilyBaseInfoT>();
    e->ActorInfo->FamilyInfo->Uid = family;
    e->ActorInfo->FamilyInfo->Name = "family" + std::to_string(family);
    e->ActorInfo->FamilyInfo->GuildUid = guild;
    return e;
  }
  // Returns void because ASSERT_TRUE needs it. A failed send ends only this helper, and the
  // caller's next wait then fails as well.
  void PushAppear(std::vector<std::shared_ptr<NP::sNetAppearInfoT>> actors) {
    C2S::sNetRecv_NtfyAppearListT pkt;
    pkt.AppearList = std::move(actors);
    ASSERT_TRUE(server.Send(static_cast<uint16_t>(GbPawnPid::NtfyAppearList), NP::EncodeToVector(pkt)));
  }
  void PushDisappear(int32_t id) {
    C2S::sNetRecv_NtfyDisappearT pkt;
    pkt.ActorId = id;
    ASSERT_TRUE(server.Send(static_cast<uint16_t>(GbPawnPid::NtfyDisappear), NP::EncodeToVector(pkt)));
  }
  // The pawn ids of the add (287) or remove (288) events, in order.
  std::vector<int32_t> PawnEvents(eEventType type) const {
    std::vector<int32_t> out;
    for (const auto& e : recorder.Of<VORN::cGvGUpdatePawnEvent>(type)) out.push_back(e->_PawnId);
    return out;
  }
  // It returns a reference, so ASSERT cannot be used here; a missing member is reported as a
  // failure and a shared empty one is returned, which lets the test go on without dereferencing
  // null.
  GB::cMemberInfo& MemberOf(GB::cTeamInfo& team, uint64_t family) {
    static GB::cMemberInfo none(0, 0, false, "", eNetInfluenceType::NONE);
    const auto* m = team.MemberInfos().Find(family);
    if (!m || !*m) {
      ADD_FAILURE() << "no member " << family;
      return none;
    }
    return **m;
  }

  GbPawnsZone zone;
  GbPawnsWorld world;
};

TEST_F(GuildBattlePawns, HeroesJoinTheirTeamsAsTheyComeIntoSightAndLeaveIt) {
  // The battle info names the members before any of them is seen, so they exist in their teams
  // without pawns.
  BattleInfo({kOwnFamily, 2001}, {3001});  // nobody in sight yet
  recorder.Record<VORN::cGvGUpdatePawnEvent>({eEventType::GUILD_BATTLE_UPDATE_ADD_PAWN,
                                               eEventType::GUILD_BATTLE_UPDATE_REMOVE_PAWN});
  auto& mine = Model().ATeamInfo();
  auto& theirs = Model().BTeamInfo();
  ASSERT_FALSE(MemberOf(mine, 2001).IsInGvgMap());

  // One hero of the own guild, one of the rival and one of a third guild, 4444. All three become
  // known as other pawns, but only the first two get a place in the battle.
  PushAppear({HeroOf(21, 2001, kOwnGuild), HeroOf(31, 3001, kRivalGuild), HeroOf(41, 4001, 4444)});
  ASSERT_TRUE(Until([&] { return dm->OtherPawnDatas().Count() == 3; }));
  EXPECT_TRUE(MemberOf(mine, 2001).IsInGvgMap());
  EXPECT_EQ(MemberOf(mine, 2001).FamilyName(), "family2001");
  EXPECT_EQ(MemberOf(theirs, 3001).PawnsCount(), 1);
  EXPECT_EQ(theirs.LiveMemberList().size(), 1u);
  EXPECT_EQ(Model().InGameInfo().FindTeamInfoByFamilyUid(4001), nullptr);  // no side of this battle
  // Pawn 41 raises no add event, since it joined neither team.
  EXPECT_EQ(PawnEvents(eEventType::GUILD_BATTLE_UPDATE_ADD_PAWN), (std::vector<int32_t>{21, 31}));

  // The member's same hero under a new pawn id takes the old one's place.
  PushAppear({HeroOf(22, 2001, kOwnGuild)});
  ASSERT_TRUE(Until([&] { return dm->OtherPawnDatas().ContainsKey(22); }));
  // Both pawns carry table index 100, so 22 replaces 21 and the count stays at 1 instead of
  // growing to 2. No disappear packet came for 21; its remove event comes from the replacement.
  EXPECT_EQ(MemberOf(mine, 2001).PawnsCount(), 1);
  EXPECT_TRUE(MemberOf(mine, 2001).Pawns().ContainsKey(22));
  EXPECT_EQ(PawnEvents(eEventType::GUILD_BATTLE_UPDATE_REMOVE_PAWN), std::vector<int32_t>{21});

  // The rival's hero leaves sight: the member stays, without a pawn.
  PushDisappear(31);
  // The wait is on the team's own count, as that is what the checks below depend on.
  ASSERT_TRUE(Until([&] { return MemberOf(theirs, 3001).PawnsCount() == 0; }));
  EXPECT_TRUE(theirs.HasMember(3001));
  EXPECT_TRUE(theirs.LiveMemberList().empty());
  EXPECT_EQ(PawnEvents(eEventType::GUILD_BATTLE_UPDATE_REMOVE_PAWN), (std::vector<int32_t>{21, 31}));
}

TEST_F(GuildBattlePawns, BattleBuildingsInSightStandForTheirTeam) {
  BattleInfo({kOwnFamily}, {3001});
  PushAppear({Actor(VORN::eNetActorType::MONSTER, 60, kTowerB1, eNetInfluenceType::TEAM_B),
              Actor(VORN::eNetActorType::MONSTER, 61, kNexusB, eNetInfluenceType::TEAM_B),
              Actor(VORN::eNetActorType::MONSTER, 62, kAssistA, eNetInfluenceType::TEAM_A)});
  // Pawn 62 is the last actor in the packet, and as a building of the own team it shows up as a
  // mate pawn.
  ASSERT_TRUE(Until([&] { return dm->IsMatePawn(62); }));
  EXPECT_TRUE(Model().BTeamInfo().HasLiveTower(kTowerB1));
  EXPECT_FALSE(Model().BTeamInfo().IsAllDeadSubTower());
  // The nexus is remembered by its pawn id, 61, while the towers are looked up by their table
  // index.
  EXPECT_EQ(Model().BTeamInfo().NexusPawnID(), 61);
  EXPECT_TRUE(Model().ATeamInfo().HasLiveTower(kAssistA));
  // The standing tower shields the enemy nexus.
  EXPECT_FALSE(Model().CheckGuildBattleAttackAbleMatePawn(eNetMonsterUnitType::HOME, eNetInfluenceType::TEAM_B));
}

TEST_F(GuildBattlePawns, ATeamChangeAndTheDecksLastHeroFallingReachTheBattle) {
  // Two heroes in slots 0 and 1 with pawn ids 11 and 12; both count as pawns of the own member
  // once the battle info arrives.
  Own(0, 11);
  Own(1, 12);
  BattleInfo({kOwnFamily}, {3001});
  auto& me = MemberOf(Model().ATeamInfo(), kOwnFamily);
  ASSERT_EQ(me.PawnsCount(), 2);

  // Slot 1 emptied: the own member keeps the one hero left.
  C2S::sNetRecv_CharacterChangeT reply;
  reply.LeaderCharUid = 50;
  // The new line-up keeps 50 in the first slot and has zeros for the empty ones. The reply is
  // handed over directly and not sent through the server, so no wait is needed before the check.
  dm->SetupRecvPkt_TeamReorganization({50, 0, 0}, reply);
  EXPECT_EQ(me.PawnsCount(), 1);
  EXPECT_TRUE(me.Pawns().ContainsKey(11));

  // The last hero of the deck in use falls: that deck is spent.
  Model().InGameInfo().ReadyGuildBattleDeckState();
  // The decks are made ready before one is chosen. Choosing the second makes it the deck in use,
  // the one that has to pay for the fall.
  Model().InGameInfo().SelectGuildBattleDeck(VORN::eNetDeckContentType::GUILD_BATTLE_2);
  C2S::sNetRecv_NtfyUpdateHpT hp;
  hp.Info = std::make_shared<NP::sNetUpdateHpInfoT>();
  hp.Info->ActorId = 11;
  // Pawn 11 is the only hero left after the change, so its Hp of 0 means that the whole deck has
  // fallen.
  hp.Info->Hp = 0;
  hp.Info->MaxHp = 100;
  ASSERT_TRUE(server.Send(static_cast<uint16_t>(GbPawnPid::NtfyUpdateHp), NP::EncodeToVector(hp)));
  ASSERT_TRUE(Until([&] {
    return Model().InGameInfo().CurUsingDeckType() == VORN::eNetDeckContentType::NONE;
  }));
  // Starts as NONE so that a lookup which writes nothing cannot pass for NOT_USEABLE; the second
  // lookup likewise has to overwrite the first one's answer.
  GB::DeckState state = GB::DeckState::NONE;
  Model().InGameInfo().TryGetGuildBattleDeckState(VORN::eNetDeckContentType::GUILD_BATTLE_2, state);
  EXPECT_EQ(state, GB::DeckState::NOT_USEABLE);
  // Only the deck in use is spent; the first deck was never chosen and can still be played.
  Model().InGameInfo().TryGetGuildBattleDeckState(VORN::eNetDeckContentType::GUILD_BATTLE_1, state);
  EXPECT_EQ(state, GB::DeckState::USEABLE);
}

}  // namespace
}  // namespace gbtest
