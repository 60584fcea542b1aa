// The pawns in sight on the test clocks: the crowd limit and its waiting
// list, replacement of a player's older pawn, the disappeared store and its
// returns, unknown movers and the delayed appear requests, the registries'
// bounds, first-match look-ups in walk order, and the own movement batch
// against the loopback game server.
#include <algorithm>
#include <cmath>
#include <limits>

#include "InSightFixture.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "messages/c2s/Barrack_records.h"
#include "messages/c2s/FieldReaders.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/Movement_records.h"
#include "net/tcp/NetDecode.h"
#include "net/tcp/NetFrame.h"
#include "rx/MainThreadScheduler.h"
#include "tests/state/LoopbackFixture.h"

using namespace VORN;
using namespace statetest;
using AT = eNetActorType;

namespace {

class InSight : public InSightTest {
 public:
  void SetUp() override {
    InSightTest::SetUp();
    engine::Log::SetSink([this](engine::LogType, std::string_view line) { logs.emplace_back(line); });
  }
  bool Logged(std::string_view text) const {
    for (const auto& l : logs)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> logs;
};

TEST_F(InSight, UnderCrowdLimitTwoTheFourthWaitsUntilItsOwnMoveFindsRoom) {
  for (int32_t id : {11, 12, 13}) Appear(Hero(id, static_cast<uint64_t>(id)));
  Appear(Hero(14, 14));
  // the registry reaches the limit + 1
  EXPECT_EQ(Ids(dm->OtherPawnDatas()), (std::vector<int32_t>{11, 12, 13}));
  EXPECT_EQ(Ids(dm->WaitAppearOtherPawnDatas()), (std::vector<int32_t>{14}));
  EXPECT_EQ(seen, (std::vector<std::string>{"appear 11", "appear 12", "appear 13"}));

  // while the crowd is full neither its move nor a new appear shows it
  Move(14, 1.0f);
  Appear(Hero(14, 14));
  EXPECT_EQ(dm->WaitAppearOtherPawnDatas().Count(), 1);
  EXPECT_EQ(dm->OtherPawnDatas().Count(), 3);

  dm->SetupNtfyPkt_Disappear(11, nullptr, false);
  seen.clear();
  Move(14, 2.0f, 88, 100);
  // it moves as data first, then shows ahead of those queued
  EXPECT_EQ(seen, (std::vector<std::string>{"move 14", "appear 14 first"}));
  EXPECT_EQ(Ids(dm->OtherPawnDatas()), (std::vector<int32_t>{14, 12, 13}));
  EXPECT_EQ(dm->WaitAppearOtherPawnDatas().Count(), 0);
  EXPECT_EQ(dm->GetOtherPawnData(14, false)->Position().x, 2.0f);

  // the move that showed it named its hero, so it returns from the store by that uid
  const auto shown = dm->GetOtherPawnData(14, false);
  dm->SetupNtfyPkt_Disappear(14, nullptr, false);
  Move(14, 3.0f, 88, 100);
  EXPECT_EQ(dm->GetOtherPawnData(14, false).get(), shown.get());
}

TEST_F(InSight, TheCrowdLimitHoldsNeitherInTheGuildBattleNorWhenSwitchedOff) {
  dm->SetCurMapAreaType(eNetAreaType::INSTANCE_GVG);
  for (int32_t id = 1; id <= 6; ++id) Appear(Hero(id, static_cast<uint64_t>(id)));
  EXPECT_EQ(dm->OtherPawnDatas().Count(), 6);
  dm->SetCurMapAreaType(eNetAreaType::ZONE_FIELD);
  Settings(2, 0.5f, 3, false);
  for (int32_t id = 1; id <= 6; ++id) Appear(Hero(id, static_cast<uint64_t>(id)));
  EXPECT_EQ(dm->OtherPawnDatas().Count(), 6);
  EXPECT_EQ(dm->WaitAppearOtherPawnDatas().Count(), 0);
}

TEST_F(InSight, APlayersNewPawnOfTheSameHeroReplacesTheOlderOne) {
  Appear(Hero(21, 9, 100));
  Appear(Hero(22, 9, 101));  // another hero of the family stays
  Appear(Hero(23, 9, 100));
  EXPECT_EQ(Ids(dm->OtherPawnDatas()), (std::vector<int32_t>{23, 22}));
  EXPECT_EQ(zone.calls, (std::vector<std::string>{"hideOther 21"}));
}

TEST_F(InSight, DeadActorsRegisterNothingAndAMateSaysSo) {
  Appear(Actor(AT::MONSTER, 31, 7001, 0));
  EXPECT_FALSE(Logged("Actor Hp == 0"));
  Appear(Actor(AT::MONSTER, 32, 7002, 0));
  EXPECT_TRUE(Logged("Actor Hp == 0 TableIdx = 7002"));
  Appear(Hero(33, 3, 100, 0));
  EXPECT_EQ(dm->PawnRegistryCount(), 0u);
  // a monster without a row is ignored
  Appear(Actor(AT::MONSTER, 34, 9999, 100));
  Appear(Actor(AT::MONSTER, 35, 7001, 100));
  Appear(Actor(AT::MONSTER, 36, 7002, 100));
  EXPECT_EQ(Ids(dm->MonsterPawnDatas()), (std::vector<int32_t>{35}));
  EXPECT_EQ(Ids(dm->MatePawnDatas()), (std::vector<int32_t>{36}));
  EXPECT_EQ(seen, (std::vector<std::string>{"monster 35", "monster 36"}));
}

TEST_F(InSight, MalformedAppearsAreLoggedAndChangeNothing) {
  dm->RecvPkt_Appear(nullptr, nullptr, false);
  NP::sNetActorInfoT noBase;
  dm->RecvPkt_Appear(&noBase, nullptr, false);
  auto noFamily = Actor(AT::CHAR, 5, 100, 10);
  Appear(noFamily);
  auto odd = Actor(static_cast<AT>(16), 6, 1, 10);
  Appear(odd);
  EXPECT_TRUE(Logged("SetupNtfyPkt_Appear // ActorInfo is Null"));
  EXPECT_TRUE(Logged("SetupNtfyPkt_Appear : Have Not ActorBaseInfo.HasValue"));
  EXPECT_TRUE(Logged("RecvPkt_Appear ActorId = 5 : CHAR : has not FamilyInfo"));
  EXPECT_TRUE(Logged("Type: 16 | ActorId: 6"));
  EXPECT_EQ(dm->PawnRegistryCount(), 0u);
}

TEST_F(InSight, ARemoveOnlyDisappearKeepsThePawnAndItsEventForTheDeathPresentation) {
  Appear(Hero(41, 4));
  Appear(Hero(42, 5));
  dm->SetupNtfyPkt_Disappear(41, nullptr, true);
  dm->SetupNtfyPkt_Disappear(42, nullptr, false);
  EXPECT_EQ(seen, (std::vector<std::string>{"appear 41", "appear 42", "gone 42"}));
  EXPECT_EQ(zone.Count("return 41"), 0u);
  EXPECT_EQ(zone.Count("return 42"), 1u);
  // both left alive: kept for a return
  EXPECT_EQ(Ids(dm->DisappearOtherPawnDatas()), (std::vector<int32_t>{41, 42}));
  EXPECT_EQ(dm->OtherPawnDatas().Count(), 0);
}

TEST_F(InSight, ActorsThatLeftAliveComeBackOnTheirMoveWithoutARequest) {
  Appear(Actor(AT::MONSTER, 51, 7001, 100));
  Appear(Hero(52, 5));
  dm->SetupNtfyPkt_Disappear(51, nullptr, false);
  dm->SetupNtfyPkt_Disappear(52, nullptr, false);
  // a dead monster is not kept
  Appear(Actor(AT::MONSTER, 53, 7001, 100));
  dm->MonsterPawnDatas()[53]->SetHp(0);
  dm->SetupNtfyPkt_Disappear(53, nullptr, false);
  EXPECT_EQ(Ids(dm->DisappearMonsterPawnDatas()), (std::vector<int32_t>{51}));
  seen.clear();

  OwnHeroAt(0, 900, 0.0f);
  Move(51, 3.0f, 0, 7001);
  Move(52, 3.0f, 0, 100);
  EXPECT_EQ(seen, (std::vector<std::string>{"monster 51 first", "move 52", "appear 52 first"}));
  EXPECT_EQ(dm->MonsterPawnDatas()[51]->Position().x, 3.0f);
  EXPECT_TRUE(dm->AppearReqPawnIds().empty());
  EXPECT_EQ(dm->DisappearMonsterPawnDatas().Count(), 0);

  // another monster under a known id is forgotten and asked for
  Appear(Actor(AT::MONSTER, 54, 7001, 100));
  dm->SetupNtfyPkt_Disappear(54, nullptr, false);
  Move(54, 1.0f, 0, 7002);
  EXPECT_EQ(dm->DisappearMonsterPawnDatas().Count(), 0);
  EXPECT_EQ(dm->AppearReqPawnIds(), std::vector<int32_t>{54});
}

TEST_F(InSight, AnUnknownMoverIsAskedForOnlyWhenNearEveryOwnHero) {
  OwnHeroAt(0, 900, 0.0f);
  OwnHeroAt(1, 901, 10.0f);
  // an empty slot far away does not count
  auto empty = std::make_shared<cUserPawnData>();
  empty->SetPosition(engine::Vector3(1000, 0, 0));
  dm->SetUserPawnData(2, empty);
  zone.sight = 30.0f;
  Move(61, 35.0f);  // 35 from the first hero
  EXPECT_TRUE(dm->AppearReqPawnIds().empty());
  EXPECT_FALSE(dm->IsAppearRequestArmed());
  Move(62, 20.0f);
  Move(62, 21.0f);  // already pending
  EXPECT_EQ(dm->AppearReqPawnIds(), std::vector<int32_t>{62});
  EXPECT_TRUE(dm->IsAppearRequestArmed());
  // an appear answers it
  Appear(Hero(62, 6));
  EXPECT_TRUE(dm->AppearReqPawnIds().empty());
}

TEST_F(InSight, TheStoresAreBoundedOldestOutFirstAndClearedTogether) {
  DataManager::sInSightBounds bounds;
  bounds.waitingMax = 2;
  bounds.disappearedMax = 2;
  bounds.pendingAppearMax = 3;
  dm->SetInSightBounds(bounds);
  for (int32_t id = 1; id <= 3; ++id) Appear(Hero(id, static_cast<uint64_t>(id)));
  for (int32_t id = 4; id <= 7; ++id) Appear(Hero(id, static_cast<uint64_t>(id)));
  EXPECT_EQ(Ids(dm->WaitAppearOtherPawnDatas()), (std::vector<int32_t>{6, 7}));
  for (int32_t id = 1; id <= 3; ++id) dm->SetupNtfyPkt_Disappear(id, nullptr, false);
  EXPECT_EQ(dm->DisappearOtherPawnDatas().Count(), 2);
  EXPECT_FALSE(dm->DisappearOtherPawnDatas().ContainsKey(1));

  OwnHeroAt(0, 900, 0.0f);
  for (int32_t id = 20; id < 25; ++id) Move(id, 1.0f);
  EXPECT_EQ(dm->AppearReqPawnIds(), (std::vector<int32_t>{22, 23, 24}));

  dm->ClearOtherDatas(false);
  EXPECT_EQ(dm->PawnRegistryCount(), 0u);
  EXPECT_FALSE(dm->IsAppearRequestArmed());
}

TEST_F(InSight, FirstMatchLookUpsFollowTheDictionarysWalkOrderAfterRemovals) {
  // A removed slot is reused by the next entry, as the runtime's Dictionary
  // does: the re-added monster is walked first.
  for (int32_t id : {71, 72, 73}) Appear(Actor(AT::MONSTER, id, id == 73 ? 7002 : 7001, 100));
  std::shared_ptr<cMonsterPawnData> first;
  ASSERT_TRUE(dm->TryGetMonsterPawnData(7001, first));
  EXPECT_EQ(first->PawnId(), 71);
  dm->SetupNtfyPkt_Disappear(71, nullptr, false);
  dm->SetupNtfyPkt_Disappear(72, nullptr, false);
  Appear(Actor(AT::MONSTER, 75, 7001, 100));
  Appear(Actor(AT::MONSTER, 74, 7001, 100));
  EXPECT_EQ(Ids(dm->MonsterPawnDatas()), (std::vector<int32_t>{74, 75}));
  ASSERT_TRUE(dm->TryGetMonsterPawnData(7001, first));
  EXPECT_EQ(first->PawnId(), 74);
  std::shared_ptr<cMatePawnData> mate;
  EXPECT_FALSE(dm->TryGetMatePawnData(7001, mate));
  EXPECT_EQ(mate, nullptr);
}

TEST_F(InSight, LookUpsAcrossTheSlotsAndRegistries) {
  OwnHeroAt(0, 900, 0.0f);
  OwnHeroAt(1, 901, 0.0f);
  dm->SetFamilyName("Vale");
  Appear(Hero(81, 8));
  Appear(Actor(AT::MONSTER, 82, 7001, 100));
  EXPECT_EQ(dm->GetFamilyName(900), "Vale");
  EXPECT_EQ(dm->GetFamilyName(81), "family8");
  EXPECT_EQ(dm->GetFamilyName(82), "");
  EXPECT_EQ(dm->GetFamilyName(uint64_t{8}), "family8");
  EXPECT_TRUE(dm->HasPawnData(82));
  EXPECT_TRUE(dm->HasPawnData(uint64_t{8}));
  EXPECT_FALSE(dm->HasPawnData(kOwnFamily));
  EXPECT_TRUE(dm->IsUserPawn(901));
  EXPECT_FALSE(dm->IsUserPawn(0));
  dm->SetCurMapAreaType(eNetAreaType::INSTANCE_PVP);
  EXPECT_FALSE(dm->IsUserPawn(901));
  EXPECT_NE(dm->GetUserPawnData(901), nullptr);
  std::shared_ptr<cBasePawnData> found;
  EXPECT_FALSE(dm->TryGetPawnData(999, found));
  EXPECT_EQ(found, nullptr);
}

TEST_F(InSight, AnOtherPlayersMoveRaisesAMoveAJumpOrNothingByItsLength) {
  Appear(Hero(91, 9));
  const auto hero = dm->GetOtherPawnData(91, false);
  seen.clear();
  struct Case {
    engine::Vector3 to;
    bool casting;
    std::string event;
    float mspd;
  } cases[] = {
      {{30, 0, 0}, false, "far 91", 240.0f},   // 30 units horizontally: a jump
      {{60, 0, 0}, true, "move 91", 240.0f},   // the same while casting runs there
      {{60.2f, 0, 0}, false, "", 1.6f},        // 0.04 squared: nothing, yet a speed
      {{60, 5, 0}, false, "", 40.0f},          // vertical only
  };
  for (const auto& c : cases) {
    seen.clear();
    const auto casting = c.casting ? std::make_shared<NP::sNetCastingSkillInfoT>() : nullptr;
    hero->SetPawnPosition(eNetMoveType::NONE, c.to, 0.0f, 3.0f, casting);
    EXPECT_EQ(seen, c.event.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.event});
    EXPECT_NEAR(hero->MoveSpeedValue(), c.mspd, 0.01f);
  }
}

TEST_F(InSight, AnActorKeptAtAPlaceThatIsNotANumberJumpsToItsNextPlace) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    std::shared_ptr<NP::sNetActorInfoT> actor;
    bool teleport;  // appears at 0, then is teleported to the place
    const char* far;
  } cases[] = {
      {"another hero appearing there", Hero(51, 9), false, "far 51"},
      {"a monster appearing there", Actor(AT::MONSTER, 52, 7001, 100), false, nullptr},
      // The move is refused: the hero never left its place, and walks on from it.
      {"another hero teleported there", Hero(53, 9), true, "move 53"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t id = c.actor->ActorBaseInfo->ActorId;
    if (!c.teleport) c.actor->ActorBaseInfo->Pos->X = nan;
    Appear(c.actor);
    if (c.teleport)
      dm->SetupNtfyPkt_Move(id, 0, 0, eNetMoveType::TELEPORT, engine::Vector3(nan, 0, 0), 0.0f, 3.0f, nullptr);
    ASSERT_NE(dm->GetPawnData(id), nullptr);
    if (c.teleport)
      EXPECT_EQ(dm->GetPawnData(id)->Position().x, 0.0f) << "a move to no place leaves the record where it was";
    else
      EXPECT_TRUE(std::isnan(dm->GetPawnData(id)->Position().x)) << "the record keeps what it was told";
    seen.clear();
    // The server's next place, a few steps from anywhere the pawn could stand.
    Move(id, 5.0f);
    EXPECT_EQ(dm->GetPawnData(id)->Position().x, 5.0f);
    if (c.far) {
      EXPECT_EQ(seen, std::vector<std::string>{c.far}) << "the pawn jumps or walks there";
    }
    Move(id, 5.5f);
    EXPECT_EQ(dm->GetPawnData(id)->Position().x, 5.5f) << "and walks on from there";
  }
}

TEST_F(InSight, TheMoveThrottleHoldsAfterWeeksOfUptime) {
  // 46 days: a float clock steps by a quarter second there.
  engine::Time::AdvanceRealtime(4'000'000.0);
  OwnPawn hero;
  hero.pawnId = 900;
  zone.pawns = {&hero};
  int batches = 0;
  for (int frame = 0; frame < 60; ++frame) {
    engine::Time::AdvanceRealtime(1.0 / 60.0);
    hero.moving = true;
    dm->SendPkt_Move();
    batches += hero.moving ? 0 : 1;
  }
  EXPECT_LE(batches, 10);
  EXPECT_GE(batches, 9);
}

TEST_F(InSight, SummonSuicideInfluenceAndTheSurroundingsRequest) {
  Appear(Actor(AT::MONSTER, 35, 7001, 100));
  Appear(Actor(AT::MONSTER, 36, 7002, 100));
  Appear(Hero(37, 3));
  NP::C2S::sNetRecv_NtfyInfluenceChangeT side;
  side.ActorId = 37;
  side.InfluenceType = eNetInfluenceType::OUTLAW;
  dm->RecvPkt_NtfyInfluenceChange(side);
  EXPECT_EQ(dm->GetOtherPawnData(37, false)->InfluenceType(), eNetInfluenceType::OUTLAW);
  seen.clear();
  NP::sNetSummonSuicideInfoT end;
  end.ActorId = 36;
  dm->SetupNtfy_SummonSuicide(end);
  EXPECT_EQ(seen, std::vector<std::string>{"monster gone"});
  EXPECT_EQ(dm->MatePawnDatas().Count(), 0);
  EXPECT_EQ(dm->DisappearMonsterPawnDatas().Count(), 0);  // never kept
  EXPECT_EQ(zone.Count("return 36"), 1u);
  dm->AddNpcPawn(5, 300, engine::Vector3(), 0.0f);
  dm->SendPkt_GetAround();
  EXPECT_EQ(dm->PawnRegistryCount(), 1u);  // the map's NPC stays
}

// The pet's pawn waits for the leader's however long it takes (a map still
// loading): the pet the server equipped is the model's at once.
TEST_F(InSight, ThePetChangeTakesThePetAtOnceAndItsPawnWaitsForTheLeaderHoweverLate) {
  Record({eEventType::PET_APPEAR, eEventType::PET_DISAPPEAR});
  auto* driver = engine::GameObject::Create("Tasks")->AddComponent<LoopbackDriver>();
  auto task = driver->StartRoutine(dm->PetChange(40));
  EXPECT_EQ(dm->PetData().EquipPetIdx(), 40);  // the model before any pawn
  engine::Engine::RunFrames(60 * 20, 1.0f / 60.0f);
  EXPECT_TRUE(task.IsRunning()) << "still waiting for the leader";
  EXPECT_TRUE(dm->WorldPetPawnDatas().Count() == 0);
  OwnPawn leader;
  leader.pos = {10, 0, 0};
  leader.yaw = 90.0f;  // facing +x: the pet stands at x 6
  zone.leader = &leader;
  engine::Engine::RunFrames(2, 1.0f / 60.0f);
  EXPECT_FALSE(task.IsRunning());
  EXPECT_EQ(dm->PetData().EquipPetIdx(), 40);
  ASSERT_TRUE(dm->WorldPetPawnDatas().ContainsKey(kOwnFamily));
  EXPECT_EQ(events, std::vector<int>{static_cast<int>(eEventType::PET_APPEAR)});
}

// Waiting changes do not pile up: the latest one's pet is the one that comes
// with the leader, once; and a wait left by a family that signed out brings
// nothing to the next family's leader.
TEST_F(InSight, OnlyTheLatestWaitingPetChangeBringsItsPetAndASignOutEndsIt) {
  Record({eEventType::PET_APPEAR, eEventType::PET_DISAPPEAR});
  auto* driver = engine::GameObject::Create("Tasks")->AddComponent<LoopbackDriver>();
  auto first = driver->StartRoutine(dm->PetChange(40));
  auto second = driver->StartRoutine(dm->PetChange(41));
  engine::Engine::RunFrames(60, 1.0f / 60.0f);
  EXPECT_FALSE(first.IsRunning()) << "the later change took its place";
  OwnPawn leader;
  zone.leader = &leader;
  engine::Engine::RunFrames(2, 1.0f / 60.0f);
  EXPECT_FALSE(second.IsRunning());
  EXPECT_EQ(std::count(events.begin(), events.end(), static_cast<int>(eEventType::PET_APPEAR)), 1);
  ASSERT_TRUE(dm->WorldPetPawnDatas().ContainsKey(kOwnFamily));
  EXPECT_EQ(dm->PetData().EquipPetIdx(), 41);

  zone.leader = nullptr;
  events.clear();
  auto left = driver->StartRoutine(dm->PetChange(42));
  NP::C2S::sNetRecv_BarrackInfoT other;  // another account signs in
  other.Result = eNetResultType::SUCCESS;
  other.UserUid = kOwnFamily + 1;
  dm->RecvPkt_BarrackInfo(other);
  zone.leader = &leader;
  engine::Engine::RunFrames(2, 1.0f / 60.0f);
  EXPECT_FALSE(left.IsRunning());
  EXPECT_TRUE(events.empty()) << "nothing of the signed-out family's change";
}

// --- the delayed requests and the movement batch on the loopback server ----

class InSightLoopback : public Loopback<InSight> {};

TEST_F(InSightLoopback, DelayedAppearRequestsGoInBatchesAndUnansweredIdsAreDropped) {
  NP::C2S::sNetRecv_AppearRequestT answer;
  answer.ActorInfo = {Hero(101, 1)};
  answer.ActorId = {102};
  Reply(NP::C2S::eNetSendPID::AppearRequest, answer);
  ASSERT_TRUE(ConnectGame());
  OwnHeroAt(0, 900, 0.0f);
  for (int32_t id = 101; id <= 105; ++id) Move(id, 1.0f);
  EXPECT_TRUE(server.Frames().empty());
  // the delay of 0.5 s on the test clock; at most three ids a request
  engine::Engine::Tick(0.3f);
  engine::Engine::Tick(0.3f);
  ASSERT_TRUE(server.WaitForFrames(1));
  ASSERT_TRUE(nettest::PumpUntil([&] { return dm->AppearReqPawnIds().size() == 3; }));
  const auto first = NP::Decode<NP::C2S::sNetSend_AppearRequest>(server.Frames()[0].payload);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->ActorId.Items(), (std::vector<int32_t>{101, 102, 103}));
  EXPECT_EQ(Ids(dm->OtherPawnDatas()), std::vector<int32_t>{101});
  EXPECT_EQ(dm->AppearReqPawnIds(), (std::vector<int32_t>{103, 104, 105}));

  // the server never answers the rest: asked for three times, then dropped
  for (int round = 0; round < 8 && !dm->AppearReqPawnIds().empty(); ++round) {
    engine::Engine::Tick(0.6f);
    nettest::PumpUntil([&] { return server.FrameCount() > static_cast<size_t>(round + 1); }, 0.0f,
                       std::chrono::milliseconds(500));
    nettest::PumpFor(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(dm->AppearReqPawnIds().empty());
  EXPECT_FALSE(dm->IsAppearRequestArmed());
  EXPECT_LE(server.FrameCount(), 5u);
}

// A sign-out drops the armed request: the next login's first unknown mover
// waits its own delay, not what was left of the last login's.
TEST_F(InSightLoopback, TheResetDropsTheArmedAppearRequest) {
  ASSERT_TRUE(ConnectGame());
  OwnHeroAt(0, 900, 0.0f);
  Move(62, 20.0f);
  ASSERT_TRUE(dm->IsAppearRequestArmed());
  engine::Engine::Tick(0.3f);
  dm->InitializeData();
  EXPECT_FALSE(dm->IsAppearRequestArmed());

  OwnHeroAt(0, 901, 0.0f);
  Move(63, 5.0f);
  engine::Engine::Tick(0.3f);  // past the old request's time, short of the new one's
  nettest::PumpFor(std::chrono::milliseconds(50));
  EXPECT_TRUE(server.Frames().empty());
  engine::Engine::Tick(0.3f);
  ASSERT_TRUE(server.WaitForFrames(1));
  const auto request = NP::Decode<NP::C2S::sNetSend_AppearRequest>(server.Frames()[0].payload);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->ActorId.Items(), std::vector<int32_t>{63});
}

TEST_F(InSightLoopback, TheMovementBatchIsThrottledAndCorrectionsAloneCountAsFailure) {
  NP::C2S::sNetRecv_MoveT reply;  // no corrections
  Reply(NP::C2S::eNetSendPID::Move, reply);
  ASSERT_TRUE(ConnectGame());
  OwnPawn a, b, c;
  a.pawnId = 1;
  b.pawnId = 2;
  c.pawnId = 3;
  a.pos = {5, 0, 0};
  b.pos = {6, 0, 0};
  zone.pawns = {&a, &b, &c};
  a.moving = b.moving = true;
  engine::Engine::Tick(1.0f);
  dm->SendPkt_Move();
  engine::Engine::Tick(0.05f);
  a.moving = true;  // b has stopped
  dm->SendPkt_Move();  // within 0.1 s: nothing
  ASSERT_TRUE(server.WaitForFrames(1));
  nettest::PumpFor(std::chrono::milliseconds(50));
  EXPECT_EQ(server.FrameCount(), 1u);
  const auto first = NP::Decode<NP::C2S::sNetSend_Move>(server.Frames()[0].payload);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->List.size(), 2u);
  // the final position follows a second later, without the stopped hero
  engine::Engine::Tick(1.0f);
  dm->SendPkt_Move();
  ASSERT_TRUE(server.WaitForFrames(2));
  const auto second = NP::Decode<NP::C2S::sNetSend_Move>(server.Frames()[1].payload);
  ASSERT_TRUE(second);
  ASSERT_EQ(second->List.size(), 1u);
  EXPECT_EQ(second->List[0]->ActorId, 1);
  nettest::PumpFor(std::chrono::milliseconds(50));
  EXPECT_FALSE(Logged("RecvPkt_Move (FAILED)"));

  // a reply that corrects a hero puts it back and counts as a failed move
  auto fix = std::make_shared<NP::sNetActorMoveResT>();
  fix->ActorId = 2;
  fix->Pos = std::make_shared<NP::sNetPositionT>();
  fix->Pos->X = 9;
  fix->Pos->Direction = 180;
  reply.List = {fix};
  Reply(NP::C2S::eNetSendPID::Move, reply);
  b.moving = true;
  engine::Engine::Tick(1.0f);
  dm->SendPkt_Move();
  ASSERT_TRUE(nettest::PumpUntil([&] { return !b.resets.empty(); }));
  EXPECT_EQ(b.resets, std::vector<std::string>{"9 " + std::to_string(180 * 0.017453292f)});
  EXPECT_TRUE(Logged("RecvPkt_Move (FAILED)"));
}

// What the server hears of the own heroes' moves: each moving, living hero
// with its own position, yaw and speed, in slot order; and, after a
// throttled change, the position the hero has reached, not the one sent before.
TEST_F(InSightLoopback, TheMovementBatchCarriesEachHerosOwnPlaceAndTheFinalSendTheLastOne) {
  Reply(NP::C2S::eNetSendPID::Move, NP::C2S::sNetRecv_MoveT{});
  ASSERT_TRUE(ConnectGame());
  OwnPawn a, b, still, fallen;
  a.pawnId = 11;
  a.pos = {5, 1, 2};
  a.yaw = 90;
  a.speed = 4;
  b.pawnId = 12;
  b.pos = {-3, 0, 7};
  b.yaw = 270;
  b.speed = 6;
  still.pawnId = 13;
  fallen.pawnId = 14;
  fallen.dead = true;
  zone.pawns = {&b, &still, &a, &fallen};
  a.moving = b.moving = fallen.moving = true;
  const auto sent = [this](size_t frame) {
    std::vector<std::string> out;
    const auto move = NP::Decode<NP::C2S::sNetSend_Move>(server.Frames()[frame].payload);
    if (!move) return out;
    for (const auto& e : move->List) {
      if (!e || !e->Pos) continue;
      out.push_back(std::to_string(e->ActorId) + " at " + std::to_string(static_cast<int>(e->Pos->X)) + "," +
                    std::to_string(static_cast<int>(e->Pos->Y)) + "," + std::to_string(static_cast<int>(e->Pos->Z)) +
                    " dir " + std::to_string(static_cast<int>(e->Pos->Direction)) + " speed " +
                    std::to_string(static_cast<int>(e->Speed)));
    }
    return out;
  };
  engine::Engine::Tick(1.0f);
  dm->SendPkt_Move();
  ASSERT_TRUE(server.WaitForFrames(1));
  EXPECT_EQ(sent(0), (std::vector<std::string>{"12 at -3,0,7 dir 270 speed 6", "11 at 5,1,2 dir 90 speed 4"}));
  EXPECT_FALSE(a.moving || b.moving);
  EXPECT_TRUE(fallen.moving) << "a fallen hero is not sent and keeps its mark";

  // a moves on within the throttle: nothing goes; its final place follows later
  engine::Engine::Tick(0.05f);
  a.pos = {8, 1, 3};
  a.yaw = 45;
  a.moving = true;
  dm->SendPkt_Move();
  nettest::PumpFor(std::chrono::milliseconds(50));
  EXPECT_EQ(server.FrameCount(), 1u);
  engine::Engine::Tick(1.0f);
  dm->SendPkt_Move();
  ASSERT_TRUE(server.WaitForFrames(2));
  EXPECT_EQ(sent(1), std::vector<std::string>{"11 at 8,1,3 dir 45 speed 4"});
}

// An other hero's uid reaches the client only with its moves; the return
// from the disappeared store compares it, so a hero seen moving comes back
// with its old data and no request, and any doubt asks the server again.
TEST_F(InSightLoopback, AnOtherHeroThatLeftAliveComesBackByTheUidOfItsMoves) {
  struct Case {
    const char* name;
    std::vector<uint64_t> movesInSight;  // uids of its moves before it left
    uint64_t returnUid;                  // uid of the move after it left
    bool back;                           // its old data returns without a request
  };
  const Case cases[] = {
      {"seen moving, the same hero returns", {77}, 77, true},
      {"a later move without a uid keeps the known one", {77, 0}, 77, true},
      {"another hero under the old id", {77}, 78, false},
      {"never seen moving: its uid is unknown", {}, 77, false},
      {"a server that names no uids", {0}, 0, true},
  };
  ASSERT_TRUE(ConnectGame());
  OwnHeroAt(0, 900, 0.0f);
  int32_t id = 200;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ++id;
    const auto push = [this](NP::C2S::eNetRecvPID pid, const auto& record) {
      server.Send(static_cast<uint16_t>(pid), NP::EncodeToVector(record));
    };
    const auto move = [&](uint64_t uid, float x) {
      NP::C2S::sNetRecv_NtfyMoveT m;
      m.ActorId = id;
      m.CharUid = uid;
      m.TableIdx = 100;
      m.Pos = std::make_shared<NP::sNetPositionT>();
      m.Pos->X = x;
      push(NP::C2S::eNetRecvPID::NtfyMove, m);
    };
    NP::C2S::sNetRecv_NtfyAppearT appear;
    appear.ActorInfo = Hero(id, static_cast<uint64_t>(id));
    push(NP::C2S::eNetRecvPID::NtfyAppear, appear);
    ASSERT_TRUE(nettest::PumpUntil([&] { return dm->OtherPawnDatas().ContainsKey(id); }));
    const auto data = dm->GetOtherPawnData(id, false);
    float x = 0.0f;  // where it appeared
    for (const uint64_t uid : c.movesInSight) move(uid, ++x);
    ASSERT_TRUE(nettest::PumpUntil([&] { return data->Position().x == x; }));

    NP::C2S::sNetRecv_NtfyDisappearT gone;
    gone.ActorId = id;
    push(NP::C2S::eNetRecvPID::NtfyDisappear, gone);
    ASSERT_TRUE(nettest::PumpUntil([&] { return dm->DisappearOtherPawnDatas().ContainsKey(id); }));

    move(c.returnUid, 9.0f);
    const auto requested = [&] {
      const auto& ids = dm->AppearReqPawnIds();
      return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    ASSERT_TRUE(nettest::PumpUntil([&] { return dm->OtherPawnDatas().ContainsKey(id) || requested(); }));
    EXPECT_EQ(requested(), !c.back);
    EXPECT_FALSE(dm->DisappearOtherPawnDatas().ContainsKey(id));
    if (c.back) {
      EXPECT_EQ(dm->GetOtherPawnData(id, false).get(), data.get());
      EXPECT_EQ(data->Position().x, 9.0f);
    } else {
      EXPECT_FALSE(dm->OtherPawnDatas().ContainsKey(id));
    }
  }
}

TEST_F(InSightLoopback, PushedAppearsAndMovesFillTheCrowdAndOwnMovesStayUnderTenASecond) {
  ASSERT_TRUE(ConnectGame());
  // Both pushes reach the manager's own handlers, which hand them to the
  // client state; the single move is read in place.
  NP::C2S::sNetRecv_NtfyAppearListT appear;
  for (int32_t id = 1; id <= 4; ++id) {
    auto e = std::make_shared<NP::sNetAppearInfoT>();
    e->ActorInfo = Hero(id, static_cast<uint64_t>(id));
    appear.AppearList.push_back(e);
  }
  server.Send(static_cast<uint16_t>(NP::C2S::eNetRecvPID::NtfyAppearList), NP::EncodeToVector(appear));
  ASSERT_TRUE(nettest::PumpUntil([&] { return dm->WaitAppearOtherPawnDatas().Count() == 1; }));
  EXPECT_EQ(Ids(dm->OtherPawnDatas()), (std::vector<int32_t>{1, 2, 3}));

  for (int32_t id : {2, 4}) {
    NP::C2S::sNetRecv_NtfyMoveT move;
    move.ActorId = id;
    move.Pos = std::make_shared<NP::sNetPositionT>();
    move.Pos->X = 5;
    server.Send(static_cast<uint16_t>(NP::C2S::eNetRecvPID::NtfyMove), NP::EncodeToVector(move));
  }
  ASSERT_TRUE(nettest::PumpUntil([&] { return dm->GetOtherPawnData(4, true)->Position().x == 5.0f; }));
  EXPECT_EQ(dm->GetOtherPawnData(2, false)->Position().x, 5.0f);
  EXPECT_TRUE(dm->WaitAppearOtherPawnDatas().ContainsKey(4));  // still no room

  // a hero that moves every frame for a second at 60 Hz
  OwnPawn hero;
  hero.pawnId = 900;
  zone.pawns = {&hero};
  const size_t before = server.FrameCount();
  for (int frame = 0; frame < 60; ++frame) {
    engine::Engine::Tick(1.0f / 60.0f);
    hero.moving = true;
    dm->SendPkt_Move();
  }
  nettest::PumpFor(std::chrono::milliseconds(100));
  const size_t sent = server.FrameCount() - before;
  EXPECT_GE(sent, 9u);
  EXPECT_LE(sent, 10u);
}

}  // namespace
