// Battle inputs from the arena server's deck snapshots: decoding (and
// refusing) the nested buffers, the families and actor ids the arena world
// gives them, and the battle of a round.
#include <algorithm>
#include <string>
#include <vector>

#include "arena_sim/ArenaBattleInputs.h"
#include "arena_sim/ArenaDeckReader.h"
#include "tests/arena_sim/ArenaTestSupport.h"
#include "tests/arena_sim/DeckSnapshots.h"

namespace arena_test {
namespace {

using decks::DeckSpec;
using decks::Hero;
using decks::Snapshot;

Hero InputFighter(uint64_t uid, uint32_t bp) { return {uid, 1001, 20, bp, 2001, {{3101, 1, 0}}, 62}; }

std::vector<int32_t> ActorIds(const ParamFamily& f) {
  std::vector<int32_t> ids;
  for (const auto& c : f.Characters) ids.push_back(c.ActorId);
  return ids;
}

std::vector<int64_t> BuffSkills(const ParamCharacter& c) {
  std::vector<int64_t> v;
  for (const auto& b : *c.BuffList) v.push_back(b.skillIdx * 10000 + b.abilityValueIdx);
  return v;
}

class ArenaInputs : public ArenaTest {
 protected:
  decks::QuietDecodeLog quiet_;
};

// The arena world's numbering: 10,000,000 x (k + 1) + j + 1 at home, counted
// over every deck (skipped ones too); k x 100,000,000 + j + 100,000,001 away.
TEST_F(ArenaInputs, DecksBecomeFamiliesWithTheArenaWorldsActorIds) {
  struct Row {
    const char* name;
    std::vector<DeckSpec> home, away;
    std::vector<std::vector<int32_t>> homeIds, awayIds;
  };
  const DeckSpec two{.heroes = {InputFighter(11, 100), InputFighter(12, 200)}};
  const DeckSpec one{.heroes = {InputFighter(13, 300)}};
  const DeckSpec noFormation{.formation = 100, .formationLevel = 2, .heroes = {InputFighter(14, 400)}};
  const DeckSpec empty{.heroes = {}};
  const std::vector<Row> rows = {
      {"two decks", {two, one}, {one, two}, {{10000001, 10000002}, {20000001}}, {{100000001}, {200000001, 200000002}}},
      {"a skipped home deck keeps its number", {noFormation, two, one}, {two}, {{20000001, 20000002}, {30000001}},
       {{100000001, 100000002}}},
      {"every home deck skipped", {noFormation, noFormation}, {one}, {}, {{100000001}}},
      {"away decks are never skipped", {two}, {noFormation, one}, {{10000001, 10000002}}, {{100000001}, {200000001}}},
      {"a deck without positions", {empty, one}, {empty}, {{}, {20000001}}, {{}}},
      {"no decks", {}, {}, {}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    WebArenaDeckList home, away;
    for (const auto& d : r.home) home.push_back(Snapshot(d));
    for (const auto& d : r.away) away.push_back(Snapshot(d));
    const ArenaBattleInputs in(home, away, 7, 1);
    ASSERT_EQ(in.HomeFamilies.size(), r.homeIds.size());
    ASSERT_EQ(in.AwayFamilies.size(), r.awayIds.size());
    for (size_t k = 0; k < r.homeIds.size(); ++k) EXPECT_EQ(ActorIds(in.HomeFamilies[k]), r.homeIds[k]) << k;
    for (size_t k = 0; k < r.awayIds.size(); ++k) EXPECT_EQ(ActorIds(in.AwayFamilies[k]), r.awayIds[k]) << k;
    EXPECT_EQ(in.RoundCount(), std::min(r.homeIds.size(), r.awayIds.size()));
  }
}

TEST_F(ArenaInputs, FamilyTakesTheDeckValuesSidePositionsAndPassives) {
  DeckSpec d{.pet = 3001, .healPer = 0.55f, .spPer = 0.2f, .heroes = {InputFighter(11, 4000000000u), InputFighter(12, 500000000u)}};
  d.heroes[1].statCount = 40;
  d.heroes[1].skills = {{3101, 2, 200}, {3102, 1, 3}};
  d.heroes[1].equip = true;
  DeckSpec away = d;
  away.formationLevel = 2;  // no formation record: origin, no formation passive
  const ArenaBattleInputs in({Snapshot(d)}, {Snapshot(away)}, 7, 1);
  ASSERT_EQ(in.HomeFamilies.size(), 1u);
  const ParamFamily& h = in.HomeFamilies[0];
  EXPECT_EQ(h.PetUid, 3001);
  EXPECT_EQ(h.PetGrade, 1);
  EXPECT_EQ(h.Config.StartHp, 0.55f);
  EXPECT_EQ(h.Config.StartSp, 0.2f);
  EXPECT_EQ(h.BattlePower, 205032704u);  // 4,500,000,000 modulo 2^32
  ASSERT_EQ(h.Characters.size(), 2u);
  EXPECT_EQ(h.Characters[0].Forward, (Vec3{-1.0f, 0.0f, 0.0f}));
  EXPECT_EQ(h.Characters[0].StartPos, (Vec3{-6.0f, 0.0f, 0.0f}));
  EXPECT_EQ(h.Characters[1].StartPos, (Vec3{-7.5f, 0.0f, 2.5f}));
  // formation passive 3801 (abilities 4801, 4802), then the family skill 3802 (4811)
  EXPECT_EQ(BuffSkills(h.Characters[1]), (std::vector<int64_t>{38014801, 38014802, 38024811}));
  EXPECT_EQ((*h.Characters[1].BuffList)[2].abilityValue, 10.0f);
  EXPECT_EQ((*h.Characters[1].BuffList)[2].remainTime, 2147483647);
  // a short stat list is padded; the values sent stay in place
  ASSERT_EQ(h.Characters[1].Stats->size(), 62u);
  EXPECT_EQ((*h.Characters[1].Stats)[39], 40.0f);
  EXPECT_EQ((*h.Characters[1].Stats)[40], 0.0f);
  // skills pass unfiltered and the arena order keeps its unsigned value
  ASSERT_EQ(h.Characters[1].Skills.size(), 2u);
  EXPECT_EQ(h.Characters[1].Skills[0].SkillLevel, 2);
  EXPECT_EQ(h.Characters[1].Skills[0].SkillPriority, 200);
  EXPECT_EQ(h.Characters[1].Skills[1].SkillPriority, 3);
  // equipment as sent, the empty entry included (the battle passes it over)
  const auto& equips = *h.Characters[1].Equips;
  ASSERT_EQ(equips.size(), 2u);
  EXPECT_EQ(equips[0].ItemIdx, 51001);
  EXPECT_EQ(equips[0].Refine, 255);
  ASSERT_EQ(equips[0].MinorAbility.size(), 1u);
  EXPECT_EQ(equips[0].MinorAbility[0].Type, 1);
  EXPECT_EQ(equips[0].MinorAbility[0].Value, 120);
  ASSERT_EQ(equips[0].EnchantAbility.size(), 1u);
  EXPECT_EQ(equips[0].EnchantAbility[0].Type, 999);
  EXPECT_EQ(equips[0].EnchantAbility[0].Value, -5);
  EXPECT_EQ(equips[1].ItemIdx, 0);
  EXPECT_TRUE(h.Characters[0].Equips->empty());

  ASSERT_EQ(in.AwayFamilies.size(), 1u);
  const ParamFamily& a = in.AwayFamilies[0];
  EXPECT_EQ(a.Characters[0].Forward, (Vec3{1.0f, 0.0f, 0.0f}));
  EXPECT_EQ(a.Characters[1].StartPos, (Vec3{}));
  EXPECT_EQ(BuffSkills(a.Characters[0]), (std::vector<int64_t>{38024811}));
}

TEST_F(ArenaInputs, EmptyPositionsStayInTheirPlaces) {
  DeckSpec d{.heroes = {InputFighter(11, 100), Hero{}, InputFighter(13, 300)}};
  const ArenaBattleInputs in({Snapshot(d)}, {Snapshot(d)}, 7, 1);
  const ParamFamily& h = in.HomeFamilies[0];
  ASSERT_EQ(h.Characters.size(), 3u);
  EXPECT_EQ(h.Characters[1].CharIdx, 0);  // skipped by the actor manager
  EXPECT_EQ(ActorIds(h), (std::vector<int32_t>{10000001, 10000002, 10000003}));
  EXPECT_EQ(h.Characters[2].StartPos, (Vec3{-7.5f, 0.0f, -2.5f}));
  auto round = in.StartRound(0, {});
  ASSERT_TRUE(round);
  EXPECT_EQ(round->Arena().HomeActorManager()->GetActors().size(), 2u);
}

// Every way a snapshot can be unreadable is refused with the deck named;
// none builds a partial battle.
TEST_F(ArenaInputs, UnreadableSnapshotsAreRefused) {
  const DeckSpec good{.heroes = {InputFighter(11, 100)}};
  for (const auto& r : decks::SpoiledSnapshots(good)) {
    SCOPED_TRACE(r.name);
    for (bool home : {true, false}) {
      WebArenaDeckList mine = {Snapshot(good), Snapshot(good)}, theirs = {Snapshot(good)};
      (home ? mine[1] : theirs[0]) = r.deck;
      try {
        ArenaBattleInputs in(mine, theirs, 7, 1);
        ADD_FAILURE() << "accepted";
      } catch (const ArenaDeckError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(home ? "home deck 1" : "away deck 0"), std::string::npos) << what;
        EXPECT_NE(what.find(r.message), std::string::npos) << what;
      }
    }
  }
  EXPECT_THROW(ArenaBattleInputs({nullptr}, {}, 7, 1), ArenaDeckError);
}

TEST_F(ArenaInputs, BrotliCapIsInclusive) {
  const std::vector<uint8_t> raw(5000, 7);
  const auto packed = decks::Compress(raw);
  EXPECT_EQ(DecompressBrotli(packed, 5000), raw);
  EXPECT_THROW(DecompressBrotli(packed, 4999), ArenaDeckError);
  EXPECT_EQ(DecompressBrotli(decks::Compress({}), 0), std::vector<uint8_t>{});
}

TEST_F(ArenaInputs, EveryBrotliQualityAndWindowReadsTheSame) {
  const std::vector<uint8_t> raw = decks::FixtureBytes("arena/decks/duel_home_ext.bin");
  for (int quality : {0, 1, 5, 9, 11})
    for (int window : {10, 16, 22, 24}) {
      SCOPED_TRACE(testing::Message() << "quality " << quality << " window " << window);
      EXPECT_EQ(DecompressBrotli(decks::Compress(raw, quality, window), kMaxDeckExtInfoBytes), raw);
    }
}

// The ext buffers of the fixture decks were compressed by the brotli command
// line (quality 11 window 22, quality 0 window 10).
TEST_F(ArenaInputs, OutsideCompressedStreamsDecode) {
  for (const char* side : {"home", "away"}) {
    SCOPED_TRACE(side);
    const std::string stem = std::string("arena/decks/duel_") + side;
    const auto deck = ReadWebArenaDeckInfo(decks::FixtureBytes(stem + ".deck.bin"));
    EXPECT_EQ(DecompressBrotli(decks::ExtStream(*deck), kMaxDeckExtInfoBytes), decks::FixtureBytes(stem + "_ext.bin"));
  }
}

TEST_F(ArenaInputs, SeasonRecordGivesThePlayTime) {
  const DeckSpec d{.heroes = {InputFighter(11, 100)}};
  struct Row {
    int64_t season;
    bool plays;
  };
  for (const Row& r : {Row{1, true}, Row{2, false}, Row{0, false}}) {
    SCOPED_TRACE(r.season);
    const ArenaBattleInputs in({Snapshot(d)}, {Snapshot(d)}, 7, r.season);
    EXPECT_EQ(in.TotalPlayTick().has_value(), r.plays);
    if (r.plays) {
      EXPECT_EQ(*in.TotalPlayTick(), int64_t{180000} * 10000);
    }
    std::vector<eAiEventState> events;
    auto round = in.StartRound(0, [&](eAiEventState s, const IAE*) { events.push_back(s); });
    EXPECT_EQ(round != nullptr, r.plays);
    if (r.plays) {
      // the actors' start buffs, then Start
      EXPECT_EQ(std::count(events.begin(), events.end(), eAiEventState::Start), 1);
      EXPECT_EQ(events.back(), eAiEventState::Start);
    } else {
      EXPECT_TRUE(events.empty());  // no battle at all
    }
  }
}

TEST_F(ArenaInputs, RoundWithoutAFamilyOnBothSidesIsNotStarted) {
  const DeckSpec d{.heroes = {InputFighter(11, 100)}};
  const ArenaBattleInputs in({Snapshot(d), Snapshot(d)}, {Snapshot(d)}, 7, 1);
  EXPECT_TRUE(in.StartRound(0, {}));
  EXPECT_FALSE(in.StartRound(1, {}));
}

WebArenaDeckList DuelDeck(const char* side) {
  return {ReadWebArenaDeckInfo(decks::FixtureBytes(std::string("arena/decks/duel_") + side + ".deck.bin"))};
}

uint64_t PlayRound(const ArenaBattleInputs& in, size_t r) {
  AiLinkBuffGroupManager::ResetIdsForTests();  // process-wide, as in the original
  EventRecorder rec(false);
  auto round = in.StartRound(r, rec.Callback());
  EXPECT_TRUE(round);
  if (!round) return 0;
  round->Arena().Calculate();
  return rec.Hash();
}

// A round is the battle of the two families with a new generator seeded with
// the match seed and steps of 1,000,000 ticks; playing it again repeats it.
TEST_F(ArenaInputs, RoundPlaysFromTheMatchSeed) {
  struct Row {
    int32_t seed;
    int32_t sameAs;  // a seed that gives the same generator
  };
  std::vector<uint64_t> seen;
  for (const Row& r : {Row{42, -42}, Row{43, 43}, Row{2147483647, -2147483647 - 1}}) {
    SCOPED_TRACE(r.seed);
    const ArenaBattleInputs in(DuelDeck("home"), DuelDeck("away"), r.seed, 1);
    const uint64_t first = PlayRound(in, 0);
    EXPECT_EQ(PlayRound(in, 0), first);
    EXPECT_EQ(PlayRound(ArenaBattleInputs(DuelDeck("home"), DuelDeck("away"), r.sameAs, 1), 0), first);
    const ParamFamily home = CopyForBattle(in.HomeFamilies[0]), away = CopyForBattle(in.AwayFamilies[0]);
    AiLinkBuffGroupManager::ResetIdsForTests();
    const Ran direct = RunBattle(home, away, r.seed, *in.TotalPlayTick(), true, 1000000);
    EXPECT_EQ(direct.rec->Hash(), first);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), first), 0) << "another seed gave the same battle";
    seen.push_back(first);
  }
}

// The duel fixture as deck snapshots made by flatc and the brotli command
// line, alone and inside a stored battle: the same battle as the duel's
// plain inputs with the arena world's actor ids.
TEST_F(ArenaInputs, SnapshotFilesReplayTheDuel) {
  auto deckFile = [](const char* name) {
    return ReadWebArenaDeckInfo(decks::FixtureBytes(std::string("arena/decks/") + name));
  };
  BattleSetup duel = Battle("duel.json");
  duel.home.Characters[0].ActorId = 10000001;
  duel.away.Characters[0].ActorId = 100000001;
  AiLinkBuffGroupManager::ResetIdsForTests();
  const Ran expected = RunBattle(duel.home, duel.away, duel.seed, duel.totalPlayTick);

  const auto history = ReadArenaHistory(decks::FixtureBytes("arena/decks/duel_history.bin"));
  const ArenaBattleInputs fromFiles({deckFile("duel_home.deck.bin")}, {deckFile("duel_away.deck.bin")}, duel.seed, 1);
  const ArenaBattleInputs fromHistory = ArenaBattleInputs::FromHistory(*history, 1);
  EXPECT_EQ(fromHistory.arenaRandomSeed, duel.seed);
  for (const ArenaBattleInputs* in : {&fromFiles, &fromHistory}) {
    AiLinkBuffGroupManager::ResetIdsForTests();
    EventRecorder rec(true);
    auto round = in->StartRound(0, rec.Callback());
    ASSERT_TRUE(round);
    round->Arena().Calculate();
    EXPECT_EQ(rec.Lines(), expected.rec->Lines());
  }
}

}  // namespace
}  // namespace arena_test
