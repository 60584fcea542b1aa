// The run and tick loop, teams and inputs.
#include <cmath>
#include <functional>
#include <set>
#include <utility>

#include "tests/arena_sim/ArenaTestSupport.h"

namespace arena_test {

// RunBattle is given a total of 0 here, so the loop must still play step 0 before it compares the
// play time with the total. The end is found on the following step, which is 1,000,000 play ticks,
// or 100 ms, later.
TEST_F(ArenaTest, ZeroTotalRunsExactlyOneStepAndEndsOneStepLater) {
  Ran r = RunBattle(Team(eTeamSideType::Home, {Fighter()}), Team(eTeamSideType::Away, {Fighter()}), 1, 0);
  // A set drops repeats, so the test fixes which ticks appear in the stream and not how many
  // events share a tick.
  std::set<std::string> ticks;
  for (const auto& l : r.rec->Lines()) ticks.insert(l.substr(0, l.find(' ')));
  // Start/End lines start with "-"; events of step 0 and the game over at 1,000,000.
  EXPECT_EQ(ticks, (std::set<std::string>{"-", "0", "1000000"}));
  EXPECT_EQ(r.rec->GameOverTick(), 1000000);
  EXPECT_EQ(r.arena->PlayTicks(), 1000000);
}

// The stream is searched for the cast that brings actor 4 to hp 0, and the game over must follow
// exactly one step later. The step that kills does not end the battle itself; the loop sees the
// empty side on its next round.
TEST_F(ArenaTest, EliminationAtTickTReportsGameOverOneStepLater) {
  BattleSetup s = Battle("duel.json");
  Ran r = RunBattle(s.home, s.away, s.seed, s.totalPlayTick);
  int64_t deathTick = -1;
  for (const auto& l : r.rec->Lines())
    if (l.find("SkillCast") != std::string::npos && l.find("| target=4 hp=0/") != std::string::npos)
      deathTick = std::stoll(l.substr(0, l.find(' ')));
  // The value stays -1 when no line matches, so this stops the test before a missing death could
  // be compared as if it were a real tick.
  ASSERT_GT(deathTick, 0);
  // PLAY_TICK is shared by the whole process and set when an arena is built, so it is read here
  // after the run that set it.
  EXPECT_EQ(r.rec->GameOverTick(), deathTick + PlayTick::PLAY_TICK);
  EXPECT_TRUE(r.rec->HomeWin());
}

// With equal survivor counts the side with the higher rate of remaining hp wins, and a tie goes to
// away. Both sides field the same Fighter, so their maxima are equal and the losses can be
// compared directly: 500 lost at home against 100 away leaves home with the lower rate.
TEST_F(ArenaTest, GameOverTieBreaks) {
  struct Row {
    const char* name;
    int homeHpLoss, awayHpLoss;
    bool homeWin;
  } rows[] = {
      {"equal survivors, equal rates: away wins", 0, 0, false},
      {"home hurt more: away wins", 500, 100, false},
      {"away hurt more: home wins", 100, 500, true},
      {"equal losses on equal maxima: away wins", 300, 300, false},
  };
  for (const Row& row : rows) {
    // The false argument builds the arena without playing it. Each row therefore starts from full
    // hp, and ForceGameOver judges just the losses written below.
    Ran r = RunBattle(Team(eTeamSideType::Home, {Fighter()}), Team(eTeamSideType::Away, {Fighter()}), 1, 100000000, false);
    r.arena->HomeActorManager()->GetActors()[0]->Hp -= row.homeHpLoss;
    r.arena->AwayActorManager()->GetActors()[0]->Hp -= row.awayHpLoss;
    r.arena->ForceGameOver();
    EXPECT_EQ(r.rec->HomeWin(), row.homeWin) << row.name;
  }
}

// Home has an unhurt character and a summon with 1 hp, while away has lost a single hp. If the
// summon counted, the home rate would drop below the away rate and away would win, so a home win
// shows that it is left out.
TEST_F(ArenaTest, HpRateCountsCharactersOnly) {
  Ran r = RunBattle(Team(eTeamSideType::Home, {Fighter()}), Team(eTeamSideType::Away, {Fighter()}), 1, 100000000, false);
  AiActor* home = r.arena->HomeActorManager()->GetActors()[0];
  ASSERT_TRUE(home->onSummonMonster(5001, 1, 2, 0, 0.7f, 1.0f));
  // The summon is looked up only after this call, which must have put it in the team's list by the
  // time the size is checked.
  r.arena->HomeActorManager()->ReserveSummon();
  ASSERT_EQ(r.arena->HomeActorManager()->GetActors().size(), 2u);
  AiActor* summon = r.arena->HomeActorManager()->GetActors()[1];
  summon->Hp = 1;  // hurt summon: the home rate is still 1
  // Losing one hp is enough to break the tie; at equal rates away would win and the test could not
  // tell the two rules apart.
  r.arena->AwayActorManager()->GetActors()[0]->Hp -= 1;
  r.arena->ForceGameOver();
  EXPECT_TRUE(r.rec->HomeWin());
}

// The generator works from the size of the seed, not its sign. The size of INT32_MIN is
// 2147483648, one more than an int32_t can hold, so that seed has to share its battle with
// INT32_MAX.
TEST_F(ArenaTest, SeedsOfOppositeSignAndTheMinimumSeedGiveTheSameBattle) {
  BattleSetup s = Battle("duel.json");
  auto hash = [&](int32_t seed) {
    // Group ids come from a counter that outlives a battle. Without the reset a second run could
    // start from other ids than the first, and the hashes would not be comparable.
    AiLinkBuffGroupManager::ResetIdsForTests();
    // The inputs are parsed anew for each call, so no run starts from data that an earlier run may
    // have changed.
    BattleSetup c = Battle("duel.json");
    return RunBattle(c.home, c.away, seed, c.totalPlayTick).rec->Hash();
  };
  EXPECT_EQ(hash(12345), hash(-12345));
  EXPECT_EQ(hash(INT32_MIN), hash(INT32_MAX));
  // A different seed must change the hash; otherwise the two equalities above would also hold for
  // a battle that ignored its seed.
  EXPECT_NE(hash(12345), hash(12346));
}

// The fraction is cut off and not rounded: 3.97 is stored as 3, where rounding would give 4, and
// 0.5 becomes 0. One pass fills the tables of both opponents, so the value is read from either
// side.
TEST_F(ArenaTest, StoredDistancesAreTruncatedToWholeUnits) {
  struct Row {
    float x;
    float stored;
  } rows[] = {{2.999f, 2.0f}, {3.97f, 3.0f}, {0.5f, 0.0f}, {12.0f, 12.0f}};
  for (const Row& row : rows) {
    Ran r = RunBattle(Team(eTeamSideType::Home, {Fighter()}), Team(eTeamSideType::Away, {Fighter()}), 1, 0, false);
    AiActor* h = r.arena->HomeActorManager()->GetActors()[0];
    AiActor* a = r.arena->AwayActorManager()->GetActors()[0];
    h->Position = {0, 0, 0};
    a->Position = {row.x, 0, 0};
    r.arena->PreCalcDistance(r.arena->HomeActorManager()->GetActors(), r.arena->AwayActorManager()->GetActors());
    EXPECT_EQ(h->GetDistanceFromEnemy(a->ActorId), row.stored) << row.x;
    EXPECT_EQ(a->GetDistanceFromEnemy(h->ActorId), row.stored) << row.x;
  }
}

// A pass whose inputs are all unchanged may be left out; any change to an
// actor's place or to a table in between must bring the stored values back.
TEST_F(ArenaTest, DistancesAreStoredAgainAfterAnyChangeBetweenSteps) {
  // The first pass stores 5 for a gap of 5.5, then one row changes something and the second pass
  // runs. The last two rows move nobody, so comparing positions alone is not enough to decide that
  // a pass can be left out: a 99 written into the table must become 5 again.
  struct Row {
    const char* change;
    std::function<void(AiActor* h, AiActor* a)> apply;
    float stored;
  } rows[] = {
      {"nothing", [](AiActor*, AiActor*) {}, 5.0f},
      {"away moved", [](AiActor*, AiActor* a) { a->Position = {7.5f, 0, 0}; }, 7.0f},
      {"home moved", [](AiActor* h, AiActor*) { h->Position = {-2.0f, 0, 0}; }, 7.0f},
      {"entry overwritten", [](AiActor* h, AiActor* a) { h->SetDistanceFromEnemy(a->ActorId, 99.0f); }, 5.0f},
      {"table replaced", [](AiActor* h, AiActor*) { h->_distanceFromEnemys = DistanceTable{}; }, 5.0f},
  };
  for (const Row& row : rows) {
    Ran r = RunBattle(Team(eTeamSideType::Home, {Fighter()}), Team(eTeamSideType::Away, {Fighter()}), 1, 0, false);
    ActorList& home = r.arena->HomeActorManager()->GetActors();
    ActorList& away = r.arena->AwayActorManager()->GetActors();
    AiActor* h = home[0];
    AiActor* a = away[0];
    h->Position = {0, 0, 0};
    a->Position = {5.5f, 0, 0};
    r.arena->PreCalcDistance(home, away);
    row.apply(h, a);
    r.arena->PreCalcDistance(home, away);
    // Both directions are read although a row touches one actor only, because a pair has an entry
    // in each opponent's table.
    EXPECT_EQ(h->GetDistanceFromEnemy(a->ActorId), row.stored) << row.change;
    EXPECT_EQ(a->GetDistanceFromEnemy(h->ActorId), row.stored) << row.change;
  }
}

// With away actor 2 moved to -9.5, its distances become 9 (from 9.5) and 10 (from 10.5), while the
// unmoved away actor keeps 13 and 12. A partial update must therefore redo the mover's pairs in
// both tables and leave the others correct.
TEST_F(ArenaTest, OnlyTheMovedActorsPairsChangeTheirDistance) {
  // One actor moves; every pair must read what a full pass stores.
  struct Row {
    size_t mover;  // 0, 1 home; 2, 3 away
    float to;
  } rows[] = {{0, 20.5f}, {1, 20.5f}, {2, -9.5f}, {3, -9.5f}};
  for (const Row& row : rows) {
    Ran r = RunBattle(Team(eTeamSideType::Home, {Fighter(), Fighter()}),
                      Team(eTeamSideType::Away, {Fighter(), Fighter()}), 1, 0, false);
    ActorList& home = r.arena->HomeActorManager()->GetActors();
    ActorList& away = r.arena->AwayActorManager()->GetActors();
    ASSERT_EQ(home.size(), 2u);
    ASSERT_EQ(away.size(), 2u);
    AiActor* all[] = {home[0], home[1], away[0], away[1]};
    const float x[] = {0.0f, 1.0f, 10.0f, 13.0f};
    for (size_t i = 0; i < 4; ++i) all[i]->Position = {x[i], 0, 0};
    r.arena->PreCalcDistance(home, away);
    all[row.mover]->Position = {row.to, 0, 0};
    r.arena->PreCalcDistance(home, away);
    for (AiActor* h : {home[0], home[1]})
      for (AiActor* a : {away[0], away[1]}) {
        // The actors stand on the x axis, so the distance is the plain difference in x. It is
        // worked out from the present positions, which makes it what a full pass would store.
        const float want = std::trunc(std::fabs(h->Position.x - a->Position.x));
        EXPECT_EQ(h->GetDistanceFromEnemy(a->ActorId), want) << row.mover;
        EXPECT_EQ(a->GetDistanceFromEnemy(h->ActorId), want) << row.mover;
      }
  }
}

// Distances are keyed by ActorId, so both away actors write the same entry and the later one in
// list order wins: 5 is stored first, then 8. After the first moves to 3.5, redoing only its pair
// would leave 3 in the entry; the result must still be 8.
TEST_F(ArenaTest, TwoOpposingActorsWithOneIdLeaveTheLastOnesDistance) {
  // The first of them moves; the entry they share holds the second's distance.
  Ran r = RunBattle(Team(eTeamSideType::Home, {Fighter()}), Team(eTeamSideType::Away, {Fighter(), Fighter()}), 1, 0,
                    false);
  ActorList& home = r.arena->HomeActorManager()->GetActors();
  ActorList& away = r.arena->AwayActorManager()->GetActors();
  ASSERT_EQ(away.size(), 2u);
  away[1]->ActorId = away[0]->ActorId;
  home[0]->Position = {0, 0, 0};
  away[0]->Position = {5.5f, 0, 0};
  away[1]->Position = {8.5f, 0, 0};
  r.arena->PreCalcDistance(home, away);
  EXPECT_EQ(home[0]->GetDistanceFromEnemy(away[0]->ActorId), 8.0f);
  away[0]->Position = {3.5f, 0, 0};
  r.arena->PreCalcDistance(home, away);
  EXPECT_EQ(home[0]->GetDistanceFromEnemy(away[0]->ActorId), 8.0f);
}

// The sight sort reorders a team between passes; with a move in the same
// step every pair must still read what a full pass stores.
TEST_F(ArenaTest, AReorderedTeamKeepsEveryPairsDistance) {
  struct Row {
    bool swapHome;
    size_t mover;  // 0, 1 home; 2, 3 away; 4 nobody
  } rows[] = {{false, 4}, {false, 0}, {false, 2}, {false, 3}, {true, 1}, {true, 2}};
  for (const Row& row : rows) {
    Ran r = RunBattle(Team(eTeamSideType::Home, {Fighter(), Fighter()}),
                      Team(eTeamSideType::Away, {Fighter(), Fighter()}), 1, 0, false);
    ActorList& home = r.arena->HomeActorManager()->GetActors();
    ActorList& away = r.arena->AwayActorManager()->GetActors();
    // The pointers are taken before the swap, so mover keeps naming the same actor whatever its
    // place in the list is afterwards.
    AiActor* all[] = {home[0], home[1], away[0], away[1]};
    const float x[] = {0.0f, 1.0f, 10.0f, 13.0f};
    for (size_t i = 0; i < 4; ++i) all[i]->Position = {x[i], 0, 0};
    r.arena->PreCalcDistance(home, away);
    // The swap changes the live list itself. Anything remembered by list index from the first pass
    // now belongs to the other actor, so a comparison by index must not take one actor's old place
    // for the other's.
    std::swap((row.swapHome ? home : away)[0], (row.swapHome ? home : away)[1]);
    if (row.mover < 4) all[row.mover]->Position = {-20.5f, 0, 0};
    r.arena->PreCalcDistance(home, away);
    for (AiActor* h : {home[0], home[1]})
      for (AiActor* a : {away[0], away[1]}) {
        const float want = std::trunc(std::fabs(h->Position.x - a->Position.x));
        EXPECT_EQ(h->GetDistanceFromEnemy(a->ActorId), want) << row.swapHome << " " << row.mover;
        EXPECT_EQ(a->GetDistanceFromEnemy(h->ActorId), want) << row.swapHome << " " << row.mover;
      }
  }
}

// The id is an input of the pass just as the position is. While shared, the entry ends up as 8;
// after the split the first actor's entry must go back to 5 and the second needs 8 under its own
// id.
TEST_F(ArenaTest, AnIdNoLongerSharedReadsItsOwnActorsDistance) {
  // The shared entry held the second actor's distance; once the second takes
  // another id, the first one's must be stored, though neither moved.
  Ran r = RunBattle(Team(eTeamSideType::Home, {Fighter()}), Team(eTeamSideType::Away, {Fighter(), Fighter()}), 1, 0,
                    false);
  ActorList& home = r.arena->HomeActorManager()->GetActors();
  ActorList& away = r.arena->AwayActorManager()->GetActors();
  const int32_t own = away[1]->ActorId;
  away[1]->ActorId = away[0]->ActorId;
  home[0]->Position = {0, 0, 0};
  away[0]->Position = {5.5f, 0, 0};
  away[1]->Position = {8.5f, 0, 0};
  r.arena->PreCalcDistance(home, away);
  away[1]->ActorId = own;
  r.arena->PreCalcDistance(home, away);
  EXPECT_EQ(home[0]->GetDistanceFromEnemy(away[0]->ActorId), 5.0f);
  EXPECT_EQ(home[0]->GetDistanceFromEnemy(own), 8.0f);
}

TEST_F(ArenaTest, AnActorLeftOutOfAPassMeetsWhatMovedMeanwhile) {
  // One actor sits out a pass in which an opposing one moves; back in the
  // next pass, unchanged itself, its pair must still be stored anew.
  struct Row {
    bool homeSitsOut;
  } rows[] = {{false}, {true}};
  for (const Row& row : rows) {
    Ran r = RunBattle(Team(eTeamSideType::Home, {Fighter(), Fighter()}),
                      Team(eTeamSideType::Away, {Fighter(), Fighter()}), 1, 0, false);
    ActorList& home = r.arena->HomeActorManager()->GetActors();
    ActorList& away = r.arena->AwayActorManager()->GetActors();
    AiActor* all[] = {home[0], home[1], away[0], away[1]};
    const float x[] = {0.0f, 1.0f, 10.0f, 13.0f};
    for (size_t i = 0; i < 4; ++i) all[i]->Position = {x[i], 0, 0};
    r.arena->PreCalcDistance(home, away);
    ActorList& outSide = row.homeSitsOut ? home : away;
    // The last actor is the one taken out, so putting it back restores the old order and the row
    // tests absence alone, without a reordering.
    AiActor* out = outSide.back();
    outSide.pop_back();
    (row.homeSitsOut ? away : home)[0]->Position = {-20.5f, 0, 0};
    r.arena->PreCalcDistance(home, away);
    outSide.push_back(out);
    r.arena->PreCalcDistance(home, away);
    for (AiActor* h : {home[0], home[1]})
      for (AiActor* a : {away[0], away[1]}) {
        const float want = std::trunc(std::fabs(h->Position.x - a->Position.x));
        EXPECT_EQ(h->GetDistanceFromEnemy(a->ActorId), want) << row.homeSitsOut;
        EXPECT_EQ(a->GetDistanceFromEnemy(h->ActorId), want) << row.homeSitsOut;
      }
  }
}

// CalculateFrame returns true once the battle is over. With a total of 0 the first call plays step
// 0, the second ends the battle, and a third call reports the ending again, so a caller has to
// stop at the first true to get one GameOver and one End.
TEST_F(ArenaTest, CalculateFrameAfterTheEndRepeatsGameOverAndEnd) {
  Ran r = RunBattle(Team(eTeamSideType::Home, {Fighter()}), Team(eTeamSideType::Away, {Fighter()}), 1, 0, false);
  EXPECT_FALSE(r.arena->CalculateFrame());
  EXPECT_TRUE(r.arena->CalculateFrame());
  EXPECT_TRUE(r.arena->CalculateFrame());
  EXPECT_EQ(CountLines(*r.rec, "GameOver"), 2u);
  EXPECT_EQ(CountLines(*r.rec, "- End"), 2u);
}

// The step length is a static value that building an arena overwrites, so two arenas with
// different steps cannot be used side by side. The float is the same step in seconds: 20000 /
// 10000000 is 0.002.
TEST_F(ArenaTest, StepLengthIsSharedAndSetByInit) {
  Ran r = RunBattle(Team(eTeamSideType::Home, {Fighter()}), Team(eTeamSideType::Away, {Fighter()}), 1, 0, false, 20000);
  EXPECT_EQ(PlayTick::PLAY_TICK, 20000);
  EXPECT_EQ(PlayTick::PLAY_TICK_FLOAT, 20000.0f / 10000000.0f);
}

// The character with idx 0 is an empty slot. Ids follow the slots and not the characters present,
// so home gets 1 and 3 with a gap at 2, and away begins at 4 even though home has only two actors.
TEST_F(ArenaTest, EmptySlotsAreSkippedInSlotOrder) {
  ParamFamily f = Team(eTeamSideType::Home, {Fighter(), {Basic(0), Ext(2001, {}, {})}, Fighter()});
  EXPECT_EQ(f.Characters[0].ActorId, 1);
  EXPECT_EQ(f.Characters[2].ActorId, 3);
  Ran r = RunBattle(f, Team(eTeamSideType::Away, {Fighter()}), 1, 0, false);
  const ActorList& home = r.arena->HomeActorManager()->GetActors();
  ASSERT_EQ(home.size(), 2u);
  EXPECT_EQ(home[0]->ActorId, 1);
  EXPECT_EQ(home[1]->ActorId, 3);
  EXPECT_EQ(r.arena->AwayActorManager()->GetActors()[0]->ActorId, 4);
}

// A death that is only reserved already takes the actor out of the survivor count, with no step in
// between to make the state final.
TEST_F(ArenaTest, ReservedDeathIsNotASurvivor) {
  Ran r = RunBattle(Team(eTeamSideType::Home, {Fighter(), Fighter()}), Team(eTeamSideType::Away, {Fighter()}), 1, 0, false);
  AiActor* a = r.arena->HomeActorManager()->GetActors()[0];
  EXPECT_EQ(r.arena->HomeActorManager()->GetSurvivorCount(), 2);
  a->SetReserveActorState(eNetActorStateType::DEATH);
  EXPECT_EQ(r.arena->HomeActorManager()->GetSurvivorCount(), 1);
}

// The same record is handed to the listener again for the next event of that actor and kind. A
// listener that keeps the pointer will find later values in it, so it must copy what it wants to
// keep.
TEST_F(ArenaTest, EventRecordsAreReusedPerActorAndKind) {
  std::vector<const IAE*> sights;
  runtime::Random random(3);
  AiArena arena(random, 1000000, 200000000, Team(eTeamSideType::Home, {Fighter()}),
                Team(eTeamSideType::Away, {Fighter()}), [&](eAiEventState s, const IAE* e) {
                  if (s == eAiEventState::Sight && e->ActorId == 1) sights.push_back(e);
                });
  arena.Calculate();
  ASSERT_GE(sights.size(), 2u);
  EXPECT_EQ(sights[0], sights[1]);
}

// The record points at the arena's own actor lists and not at copies, so they can be used only
// while the arena lives and they show later changes. ActorId is 0 because the event belongs to no
// single actor.
TEST_F(ArenaTest, GameOverRecordCarriesTheLiveLists) {
  const AEGameOver* over = nullptr;
  runtime::Random random(3);
  AiArena arena(random, 1000000, 0, Team(eTeamSideType::Home, {Fighter()}), Team(eTeamSideType::Away, {Fighter()}),
                [&](eAiEventState s, const IAE* e) {
                  if (s == eAiEventState::GameOver) over = static_cast<const AEGameOver*>(e);
                });
  arena.Calculate();
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(over->ActorId, 0);
  EXPECT_EQ(over->HomeList, &arena.HomeActorManager()->GetActors());
  EXPECT_EQ(over->AwayList, &arena.AwayActorManager()->GetActors());
}

// Play ticks are tenths of a microsecond, so 123,000,000 is 12.3 seconds, written with four whole
// digits and one decimal.
TEST(ArenaEvents, PlayTimeText) {
  IAE e;
  e.PlayTicks = 123000000;
  EXPECT_EQ(e.PlayTime(), "[0012.3]");
  e.PlayTicks = 0;
  EXPECT_EQ(e.PlayTime(), "[0000.0]");
}

// Basic and extended records are paired by index to make the characters. The stats of 40 entries
// are filled up to 62 in the caller's own vector, so the caller sees its records change.
TEST_F(ArenaTest, InputsFromDeckRecords) {
  sNetArenaCharacterExtInfoT x = Ext(2001, {}, {});
  x.Stats.resize(40);
  std::vector<sNetArenaCharacterExtInfoT> exts{x, x};
  std::vector<sNetArenaCharacterBasicInfoT> basics{Basic(1001), Basic(1002)};
  // The sum of the two powers is 4,500,000,000, which is past 32 bits and wraps to 205,032,704.
  basics[0].BattlePower = 4000000000u;
  basics[1].BattlePower = 500000000u;
  ParamFamily f(eTeamSideType::Home, 7, basics, exts, 100, 1, {-1, 0, 0}, stConfig(0.5f, 0.9f), 3802, 1);
  EXPECT_EQ(exts[0].Stats.size(), 62u);  // the received record itself is padded
  EXPECT_EQ(f.Characters[0].Stats->size(), 62u);
  EXPECT_EQ(f.BattlePower, static_cast<uint32_t>(4500000000ull));  // wraps
  EXPECT_EQ(f.PetGrade, 1);
  EXPECT_EQ(f.Characters[1].StartPos, (Vec3{-7.5f, 0, 2.5f}));
  // Formation passive (two abilities), then the family skill.
  const auto& buffs = *f.Characters[1].BuffList;
  ASSERT_EQ(buffs.size(), 3u);
  EXPECT_EQ(buffs[0].abilityValueIdx, 4801);
  EXPECT_EQ(buffs[0].abilityValue, 5.0f);
  EXPECT_EQ(buffs[0].remainTime, 2147483647);
  EXPECT_EQ(buffs[2].skillIdx, 3802);
  EXPECT_EQ(ParamFamily::GetStartPosition(eTeamSideType::Away, 0, 100, 1), (Vec3{6, 0, 0}));
  // A slot beyond the third or an unknown formation gives the zero position, and an unknown
  // formation gives an empty skill list, instead of throwing.
  EXPECT_EQ(ParamFamily::GetStartPosition(eTeamSideType::Away, 3, 100, 1), (Vec3{}));
  EXPECT_EQ(ParamFamily::GetStartPosition(eTeamSideType::Home, 0, 999, 1), (Vec3{}));
  EXPECT_TRUE(ParamFamily::GetFormationSkillList(0, 999, 1).empty());
}

// Two basic records come with one extended record. The second character would have no partner at
// its index, so the constructor throws.
TEST_F(ArenaTest, ShortExtendedDeckIsRefused) {
  std::vector<sNetArenaCharacterExtInfoT> exts{Ext(2001, {}, {})};
  std::vector<sNetArenaCharacterBasicInfoT> basics{Basic(1001), Basic(1001)};
  EXPECT_THROW(ParamFamily(eTeamSideType::Home, 0, basics, exts, 100, 1, {}, stConfig(), 0, 0), runtime::ArgumentException);
}

TEST_F(ArenaTest, BattleInputParserRejectsMalformedInputNamingTheMember) {
  // Each entry is refused, not dropped or cast, with the member's path in the text.
  const std::string hero = "{\"idx\": 1001, \"level\": 20, \"stance\": 2001";
  // The hero text is left open so that a row can add members before closing it. This tail closes
  // its own hero, the list, the away object and the whole document, so a row has to close only its
  // home object.
  const std::string away = ", \"away\": {\"chars\": [" + hero + "}]}}";
  // Several rows with a bad setting also have an empty or missing home list. They expect the
  // setting to be named, so the parser must check the settings before the teams; swapping that
  // order would change the messages.
  const struct {
    std::string text, named;
  } cases[] = {
      {"", "not JSON"},
      {"{", "not JSON"},
      {"[]", "not an object"},
      {"{\"home\": {}}", "\"home.chars\" is missing"},
      {"{\"home\": {\"chars\": 3}" + away, "\"home.chars\" is not a list"},
      {"{\"home\": {\"chars\": [" + hero + ", \"stats\": {\"NOPE\": 1}}]}" + away, "unknown stat \"NOPE\""},
      {"{\"home\": {\"chars\": [" + hero + ", \"skills\": [[1, 2]]}]}" + away, "\"home.chars[0].skills[0]\""},
      {"{\"home\": {\"chars\": [null]}" + away, "\"home.chars[0]\" is not a character"},
      {"{\"home\": {\"chars\": [5]}" + away, "\"home.chars[0]\" is not a character"},
      {"{\"home\": {\"chars\": [{}]}" + away, "\"home.chars[0].idx\" is missing"},
      {"{\"home\": {\"chars\": [{\"idx\": 0}]}" + away, "\"home.chars[0].idx\" 0 is not in CharacterBasicTable"},
      {"{\"home\": {\"chars\": [" + hero + ", \"skills\": [[9999, 1, 0]]}]}" + away,
       "\"home.chars[0].skills[0][0]\" 9999 is not in SkillBasicTable"},
      // Numbers past their field: a float where an integer goes, and each integer width.
      {"{\"home\": {\"formation\": [111111111111111111111, 1], \"chars\": [" + hero + "}]}" + away,
       "\"home.formation[0]\" is not an integer"},
      {"{\"home\": {\"chars\": [" + hero + ", \"level\": 40000}]}" + away, "\"home.chars[0].level\" 40000 is outside"},
      {"{\"seed\": 2147483648, \"home\": {\"chars\": []}" + away, "\"seed\" 2147483648 is outside"},
      {"{\"home\": {\"chars\": [{\"idx\": -1}]}" + away, "\"home.chars[0].idx\" -1 is not in"},
      {"{\"home\": {\"chars\": [" + hero + ", \"stats\": {\"MHP\": 1e39}}]}" + away,
       "\"home.chars[0].stats.MHP\" 1e+39 is outside the range of a float"},
      // Equipment abilities are [type, value] pairs.
      {"{\"home\": {\"chars\": [" + hero + ", \"equip\": [{\"minor\": [[7]]}]}]}" + away,
       "\"home.chars[0].equip[0].minor[0]\" is not [type, value]"},
      {"{\"home\": {\"chars\": [" + hero + ", \"equip\": [{\"enchant\": 7}]}]}" + away,
       "\"home.chars[0].equip[0].enchant\" is not a list"},
      // One text whatever the compiler's order of evaluation.
      {"{\"home\": {\"formation\": [], \"chars\": [" + hero + "}]}" + away,
       "\"home.formation\" does not hold 2 entries"},
      // A team stands in a formation of three slots; whole-number stats stay in 32 bits.
      {"{\"home\": {\"chars\": []}" + away, "\"home.chars\" holds 0 characters; a team has 1 to 3"},
      {"{\"home\": {\"chars\": [" + hero + "}, " + hero + "}, " + hero + "}, " + hero + "}]}" + away,
       "\"home.chars\" holds 4 characters"},
      {"{\"home\": {\"chars\": [" + hero + ", \"stats\": {\"MHP\": 3.4e38}}]}" + away,
       "\"home.chars[0].stats.MHP\" 3.4e+38 is outside the 32-bit whole numbers"},
      {"{\"home\": {\"chars\": [" + hero + ", \"stats\": {\"ATK\": -2147483904}}]}" + away,
       "\"home.chars[0].stats.ATK\" -2147483904 is outside the 32-bit whole numbers"},
      // Settings that would never end.
      {"{\"msPerTick\": 0, \"home\": {\"chars\": []}" + away, "\"msPerTick\" 0 is below 10000"},
      {"{\"msPerTick\": 9999, \"home\": {\"chars\": []}" + away, "\"msPerTick\" 9999 is below 10000"},
      {"{\"msPerTick\": 10000, \"totalPlayTick\": 10000010000, \"home\": {\"chars\": []}" + away,
       "\"totalPlayTick\" 10000010000 makes more than 1000000 steps"},
      {"{\"totalPlayTick\": -1, \"home\": {\"chars\": []}" + away, "\"totalPlayTick\" -1"},
      // A step and a play time this long would carry the play tick past 64 bits.
      {"{\"msPerTick\": 9223372036854775807, \"totalPlayTick\": 9223372036854775807, \"home\": {}}",
       "\"msPerTick\" 9223372036854775807 is above 1000000000000000"},
      {"{\"msPerTick\": 1000000000000000, \"totalPlayTick\": 1000000000000001, \"home\": {}}",
       "\"totalPlayTick\" 1000000000000001 is above 1000000000000000"},
      {"{\"season\": 77, \"home\": {\"chars\": []}" + away, "\"season\" 77 is not in ArenaSeasonTable"},
  };
  for (const auto& c : cases) {
    try {
      ParseBattleJson(c.text);
      // This is reached only when the text was accepted. It records the failure and lets the loop
      // go on, so one run shows all rows that fail this way.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const runtime::FormatException& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << c.text << "\n  gave: " << e.what();
    }
  }
  // The longest accepted battle: a million steps of 1 ms.
  EXPECT_NO_THROW(
      ParseBattleJson("{\"msPerTick\": 10000, \"totalPlayTick\": 10000000000, \"home\": {\"chars\": [" + hero + "}]}" +
                      away));
  // And the longest step: one of them plays the whole battle.
  EXPECT_NO_THROW(ParseBattleJson("{\"msPerTick\": 1000000000000000, \"totalPlayTick\": 1000000000000000, "
                                  "\"home\": {\"chars\": [" + hero + "}]}" + away));
}

// The arena keeps these limits itself, for settings that do not come through the parser. For
// example, 10000010000 / 10000 makes 1,000,001 steps, one too many, and a step of INT64_MAX is
// refused even with a total of 0. The battle is not played, so the exception has to come from
// building it.
TEST_F(ArenaTest, BattleSettingsThatNeverEndAreRefusedByTheArena) {
  for (const auto& [msPerTick, total] :
       {std::pair<int64_t, int64_t>{0, 1000}, {-5, 1000}, {1, 1800000000}, {9999, 1000}, {10000, 10000010000},
        {1000000, -1}, {INT64_MAX, INT64_MAX}, {INT64_MAX, 0}, {1000000, 1000000000000001}})
    EXPECT_THROW(RunBattle(Team(eTeamSideType::Home, {Fighter()}), Team(eTeamSideType::Away, {Fighter()}), 1, total,
                           false, msPerTick),
                 runtime::ArgumentOutOfRangeException)
        << msPerTick << " " << total;
}

// Values a battle file or option can carry that once overflowed (the
// sanitizer build aborts on any signed overflow): cast and attack speeds of
// 1e19 and a clock at the end of 64-bit time, with start buffs to read it.
TEST_F(ArenaTest, FarOutSpeedsAndClockRunAsTheRuntimeWraps) {
  // A speed of 1e19 is above the largest 64-bit integer, about 9.22e18, so it fits no signed
  // integer it might be converted to. The other two rows put the clock at either end of its range.
  for (const auto& [speed, clock] : {std::pair<float, int64_t>{1e19f, 1700000000}, {1.0f, INT64_MAX},
                                     {-1e19f, INT64_MIN}}) {
    // The init capture makes a copy under a new name, since C++17 does not let a lambda capture a
    // structured binding directly.
    ArenaClock::Set([c = clock] { return c; });
    auto hero = Fighter();
    hero.second.Stats[eNetStatType::CSPD] = speed;
    hero.second.Stats[eNetStatType::ASPD] = speed;
    hero.second.Skills = {{3101, 1, 0}, {3102, 1, 1}};
    Ran r = RunBattle(Team(eTeamSideType::Home, {hero}, 0.7f, 100, 3802), Team(eTeamSideType::Away, {Fighter()}),
                      1, 20000000);
    // The count only shows that events were produced; the main point is that the run reaches this
    // line.
    EXPECT_GT(r.rec->Count(), 0u) << speed << " " << clock;
  }
}

// The parser accepts these three inputs, and the records are looked up when the arena is built.
// Skill 3101 exists, but not at level 7, so the message gives both parts of the key.
TEST_F(ArenaTest, MissingTableRecordsNameTheTableAndTheKey) {
  const std::string away = ", \"away\": {\"chars\": [{\"idx\": 1002, \"level\": 20, \"stance\": 2002}]}}";
  const struct {
    std::string hero, named;
  } cases[] = {
      {"\"level\": 99, \"stance\": 2001", "CharacterExpTable has no record 99"},
      {"\"level\": 20, \"stance\": 2999", "StanceBasicTable has no record 2999"},
      {"\"level\": 20, \"stance\": 2001, \"skills\": [[3101, 7, 0]]", "SkillLevelTable has no record 3101, 7"},
  };
  for (const auto& c : cases) {
    // Parsing stays outside the try block, so a refusal by the parser would fail the test and not
    // pass for the missing record.
    BattleSetup s = ParseBattleJson("{\"home\": {\"chars\": [{\"idx\": 1001, " + c.hero + "}]}" + away);
    try {
      RunBattle(s.home, s.away, 1, s.totalPlayTick, false);
      ADD_FAILURE() << "built: " << c.hero;
    } catch (const runtime::KeyNotFoundException& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << c.hero << "\n  gave: " << e.what();
    }
  }
}

}  // namespace arena_test
