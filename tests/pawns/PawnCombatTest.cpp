// What a pawn shows of a hit taken, and its crowd-control states, on the
// flat test mesh at 60 frames a second.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/NavMeshAgent.h"
#include "engine/Time.h"
#include "pawns/core/IMezState.h"
#include "pawns/kinds/MezStates.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/kinds/PlayerPawn.h"
#include "shell/events/EventRecords.h"
#include "state/cMonsterPawnData.h"
#include "state/cTargetData.h"
#include "state/cUserPawnData.h"
#include "tests/navmesh/NavTestSupport.h"
#include "tests/pawns/support/PawnTestSupport.h"

namespace {

using engine::Vector3;
using VORN::ePawnState;
using VORN::eTeamTags;

// One floating-number event cut down to the values the tests compare, copied out so that nothing
// depends on how long the event object lives.
struct Floated {
  int32_t pawnId, value;
  VORN::eFloatingType type;
  eTeamTags team;
};

// Gives each test an own hero or another player's hero as victim, builds the hits, collects the
// floating numbers the hits raise, and plays crowd-control states by hand. Pawn trees are off, so
// in these tests a queued mez state moves forward where a test calls its TryOnStart and
// TryOnUpdate, or lets RunMez do so.
class pawn_combat : public pawntest::PawnTest {
 public:
  void SetUp() override {
    // Hits and gadgets are driven by hand here, not by the pawns' trees.
    withTrees = false;
    PawnTest::SetUp();
    navtest::PlaceMesh("flat");
    Tick();
    // Every floating number published from here on lands in `floated`. The list is not emptied
    // between hits, so a test clears it before each hit it wants to count.
    floatingSub = VORN::EventManager::OnEventAsObservable<VORN::cFloatingDamageInfoEvent>(
                      VORN::eEventType::FLOATING_DAMAGE_INFO)
                      .Subscribe([this](const std::shared_ptr<VORN::cFloatingDamageInfoEvent>& e) {
                        floated.push_back({e->_targetPawnId, e->_value, e->_floatingType, e->_teamTag});
                      });
  }
  void TearDown() override {
    // The subscription goes first, before the base class tears down, because its lambda holds
    // `this` and writes into the fixture's list.
    floatingSub.Dispose();
    PawnTest::TearDown();
  }
  // The record goes into user slot 0 and the pawn into the zone's user slot, and this pair is what
  // makes the victim the own hero. Returns null when no pawn could be rented; the record stays in
  // the slot then, so callers must check the pointer.
  VORN::PlayerPawn* OwnVictim(int32_t pawnId, const Vector3& at) {
    auto record = std::make_shared<VORN::cUserPawnData>(9000 + pawnId, pawnId, 100, 500);
    record->SetHpMax(1000);
    record->SetPosition(at);
    record->SetTotalSpeedsForTests(3.0f, 1.0f, 1000.0f);
    dm->SetUserPawnData(0, record);
    auto* pawn = RentNow<VORN::PlayerPawn>(100);
    if (!pawn) return nullptr;
    pawn->gameObject()->AddComponent<engine::NavMeshAgent>();
    pawn->InitPawn(record, nullptr);
    zone.SetUserPawn(0, pawn);
    return pawn;
  }
  // Unlike OwnVictim it leaves user slot 0 alone and registers the pawn among the zone's other
  // pawns, so the same hit can be tried from the other side. Null when no pawn could be rented.
  VORN::PlayerPawn* OtherVictim(int32_t pawnId, const Vector3& at) {
    auto record = Other(pawnId);
    record->SetPosition(at);
    auto* pawn = RentNow<VORN::PlayerPawn>(100);
    if (!pawn) return nullptr;
    pawn->gameObject()->AddComponent<engine::NavMeshAgent>();
    pawn->InitPawn(record, nullptr);
    zone.AddOtherPawn(pawnId, pawn);
    return pawn;
  }
  // Builds a hit as plain damage with one ability. `hp` is what the victim has left after the hit,
  // not what it loses, so the default of 400 leaves it alive. `combo` is the number of parts the
  // damage is shown in. `changePos` is where a knock-back lands.
  static std::shared_ptr<VORN::cTargetData> Hit(int32_t attacker, int32_t victim, int32_t damage, int16_t combo,
                                                bool normal = true, Vector3 changePos = {},
                                                std::vector<int64_t> abilities = {7003}, int32_t hp = 400) {
    using R = VORN::eNetAttackResultType;
    return std::make_shared<VORN::cTargetData>(static_cast<int32_t>(R::DAMAGE), attacker, victim, nullptr, hp, damage,
                                               0, abilities, 0, changePos, std::span<const VORN::sBuffData>{}, normal,
                                               int16_t{1}, combo);
  }
  // The mez tasks' road: start the head, update it each frame, drop it
  // when over; the frames it took, or -1.
  int RunMez(VORN::CharacterPawn* pawn, int limit = 600) {
    // Three outcomes need telling apart: -1 means no state was waiting or the limit ran out, 0
    // means the head refused to start and was dropped, and a positive number is the frames it ran.
    std::shared_ptr<VORN::IMezState> head;
    if (!pawn->TryGetFirstMezState(head)) return -1;
    if (!head->TryOnStart()) {
      // A head that refuses to start is still taken off, otherwise it would block the states
      // queued behind it.
      pawn->RemoveFirstMezState();
      return 0;
    }
    for (int frames = 1; frames <= limit; ++frames) {
      // Time moves before the update, so a state that ends at its first update counts as 1 frame
      // and cannot be mistaken for a refused start.
      Tick();
      states.push_back(pawn->CurState());
      if (head->TryOnUpdate()) {
        pawn->RemoveFirstMezState();
        return frames;
      }
    }
    // Out of frames, 600 being 10 s by default. The head stays queued here, unlike in the other
    // exits that had one.
    return -1;
  }

  rx::Disposable floatingSub;
  std::vector<Floated> floated;
  std::vector<ePawnState> states;
};

TEST_F(pawn_combat, AComboHitSplitsItsDamageAndTakesTheTeamColour) {
  auto* own = OwnVictim(61, {1, 0, 1});
  auto* other = OtherVictim(401, {4, 0, 4});
  ASSERT_TRUE(own && other);
  // The attackers as the appear list leaves them: a monster, and a mate the
  // own hero summoned.
  ASSERT_TRUE(Monster(900));
  auto mate = std::make_shared<VORN::NetPacket::sNetActorInfoT>();
  mate->ActorBaseInfo = std::make_shared<VORN::NetPacket::sNetActorBaseInfoT>();
  mate->ActorBaseInfo->Type = VORN::eNetActorType::MONSTER;
  mate->ActorBaseInfo->ActorId = 905;
  mate->ActorBaseInfo->TableIdx = 503;
  mate->ActorBaseInfo->Hp = mate->ActorBaseInfo->MaxHp = 100;
  mate->ActorBaseInfo->Pos = std::make_shared<VORN::NetPacket::sNetPositionT>();
  mate->SummonInfo = std::make_shared<VORN::NetPacket::sNetSummonInfoT>();
  // 61 is the own hero's pawn id. This link makes a hit by 905 count as the own side's, while the
  // monster 900 has no such link.
  mate->SummonInfo->SummonerId = 61;
  dm->RecvPkt_Appear(mate.get(), nullptr, false);
  // `shown` is 3 or 0 because each hit has a combo of 3: either all its parts are shown or none. A
  // number appears when the own hero is the victim, when the attacker is the own hero or its mate,
  // or when the flag asks for it. The colour follows the victim.
  struct Case {
    const char* what;
    VORN::CharacterPawn* victim;
    int32_t attacker;
    bool showFlag;
    size_t shown;
    eTeamTags team;
  } cases[] = {
      {"own hero hit by a monster", own, 900, false, 3, eTeamTags::BlueTeam},
      {"other hero hit by an own hero", other, 61, false, 3, eTeamTags::RedTeam},
      {"other hero hit by a third party", other, 902, false, 0, eTeamTags::RedTeam},
      {"other hero, shown by the server", other, 902, true, 3, eTeamTags::RedTeam},
      {"other hero hit by an own mate", other, 905, false, 3, eTeamTags::RedTeam},
      {"other hero hit by a monster", other, 900, false, 0, eTeamTags::RedTeam},
      {"own hero hit by a monster, after a mate", own, 900, false, 3, eTeamTags::BlueTeam},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    floated.clear();
    VORN::cBattleVictimEvent e;
    e._targetData = Hit(c.attacker, c.victim->PawnId(), 100, 3);
    e._isShowFloating = c.showFlag;
    c.victim->PlayBattleVictim(e);
    ASSERT_EQ(floated.size(), c.shown);
    for (const auto& f : floated) {
      // 100 / 3 is 33.3, rounded up to 34 for each part, so the three numbers add up to 102 and
      // not to the damage dealt.
      EXPECT_EQ(f.value, 34) << "ceil(100 / 3)";
      EXPECT_EQ(f.team, c.team);
      EXPECT_EQ(f.type, VORN::eFloatingType::COMMON);
      EXPECT_EQ(f.pawnId, c.victim->PawnId());
    }
  }
  // The arena: the side decides, whoever hits.
  dm->SetCurMapAreaType(VORN::eNetAreaType::INSTANCE_PVP);
  // Attacker 902 is the third party whose unflagged hit showed nothing in the field. Here the same
  // attacker must give a number, and just one, as the combo is 1.
  floated.clear();
  other->AttackHit(Hit(902, 401, 10, 1, false), false);
  ASSERT_EQ(floated.size(), 1u);
  EXPECT_EQ(floated[0].team, eTeamTags::RedTeam);
  // The hit was built with `normal` false, which gives SKILL; the cases above used the default
  // true and gave COMMON.
  EXPECT_EQ(floated[0].type, VORN::eFloatingType::SKILL);
  dm->SetCurMapAreaType(VORN::eNetAreaType::ZONE_FIELD);
  // Floating numbers switched off: none.
  dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::GRAPHIC_2,
                                         static_cast<int32_t>(VORN::eOptionGraphic_2::GRAPHIC_FLOATING_OFF));
  floated.clear();
  // An own hero hit by a monster gave three numbers in the first case, so an empty list here comes
  // from the option.
  own->AttackHit(Hit(900, 61, 100, 3), true);
  EXPECT_TRUE(floated.empty());
}

TEST_F(pawn_combat, AKnockBackTravelsAtTheSystemSpeedHoldsTheMezThroughTheGetUpAndEnds) {
  auto* pawn = OtherVictim(402, {1, 0, 1});
  ASSERT_NE(pawn, nullptr);
  pawn->SetState(ePawnState::STATE_IDLE);
  const Vector3 start = pawn->transform()->position();
  // Pushed 5 along +x by a knock-back ability: 5 / 10 = 0.5 s of travel.
  pawn->AttackHit(Hit(903, 402, 10, 1, false, start + Vector3(5, 0, 0), {7001}), false);
  EXPECT_EQ(pawn->CurState(), ePawnState::STATE_MEZ);
  // The hit only queues the knock-back and sets the state. The pawn has not travelled yet; that
  // begins once the head is started and updated below.
  ASSERT_EQ(pawn->AppliedMezStates().size(), 1u);
  auto head = pawn->AppliedMezStates().front();
  ASSERT_TRUE(head->TryOnStart());
  auto* knockback = dynamic_cast<VORN::MezKnockback*>(head.get());
  ASSERT_NE(knockback, nullptr);
  EXPECT_FLOAT_EQ(knockback->KnockbackSec(), 0.5f);
  // 0.5 + 1.0 + 0.8 = 2.3 s, or 138 frames, which is the upper bound checked further down.
  EXPECT_FLOAT_EQ(knockback->TotalMezSec(), 0.5f + 1.0f + 0.8f) << "travel, the get-up clip, 0.8";
  int frames = 0;
  // 15 frames are 0.25 s, half of the travel. One frame covers 10 / 60 = 0.17 units, more than the
  // 0.05 allowed below, so even a single frame too many or too few would show.
  for (; frames < 15; ++frames) {
    Tick();
    ASSERT_FALSE(head->TryOnUpdate());
  }
  EXPECT_NEAR(pawn->transform()->position().x, start.x + 2.5f, 0.05f) << "10 units/s for 0.25 s";
  // `frames` runs on from 15, so it counts the whole state. The update is asked before the tick,
  // so the loop leaves without another tick once the state is over, and STATE_MEZ is checked only
  // for frames in which it still runs.
  for (; frames < 600 && !head->TryOnUpdate(); ++frames) {
    Tick();
    EXPECT_EQ(pawn->CurState(), ePawnState::STATE_MEZ);
  }
  EXPECT_NEAR(pawn->transform()->position().x, start.x + 5.0f, 1e-3f);
  // The get-up is a 1 s clip, sped up to fit: the state ends before the
  // total; never later.
  EXPECT_LE(frames, static_cast<int>(std::ceil(2.3f * 60.0f)) + 1);
  // 30 frames of travel and at least half a second more: the state must not end as soon as the
  // pawn lands.
  EXPECT_GE(frames, 30 + 30);
  // The test drove this head itself instead of through RunMez, so it also has to take it off the
  // queue.
  pawn->RemoveFirstMezState();
  EXPECT_FALSE(pawn->HasMezState());

  // A system speed of 0: an instant move, logged once, and the state ends.
  VORN::TableManager::systemValueTable()->Clear();
  engine::LogCapture log;
  // Measured anew, since the first knock-back has left the pawn 5 units from `start`.
  const Vector3 here = pawn->transform()->position();
  pawn->AttackHit(Hit(903, 402, 10, 1, false, here + Vector3(0, 0, 4), {7001}), false);
  const int took = RunMez(pawn);
  // Above 0 means the state did start and then ended by itself, where a refused start would give 0
  // and an endless one -1.
  EXPECT_GT(took, 0);
  EXPECT_NEAR(pawn->transform()->position().z, here.z + 4.0f, 1e-3f);
  EXPECT_EQ(log.Count(engine::LogType::Error, "not above 0"), 1u);
  // A distance divided by a speed of 0 is infinite, and infinity times 0 is not a number. One such
  // value in the position would spread to whatever is computed from it.
  for (float v : {pawn->transform()->position().x, pawn->transform()->position().y, pawn->transform()->position().z})
    EXPECT_TRUE(std::isfinite(v));
  // A landing point that is not a number is refused at start.
  const int64_t knockbackRow[] = {7001};
  // Queued directly, without a hit. The 0 from RunMez shows that the state was queued and then
  // refused; had it never been queued, the result would be -1.
  pawn->ApplySlipState(here, knockbackRow, Vector3(std::nanf(""), 0, 0));
  EXPECT_EQ(RunMez(pawn), 0);
  EXPECT_FALSE(pawn->HasMezState());
  // The same point as the pawn's: no knock-back.
  pawn->AttackHit(Hit(903, 402, 10, 1, false, pawn->transform()->position(), {7001}), false);
  // Here nothing is queued at all, so there is no start to refuse.
  EXPECT_FALSE(pawn->HasMezState());
}

TEST_F(pawn_combat, MezStatesRunInOrderStableForEqualOrders) {
  auto* pawn = OtherVictim(403, {1, 0, 1});
  ASSERT_NE(pawn, nullptr);
  pawn->SetState(ePawnState::STATE_IDLE);
  // All ends are counted from this one moment. They are absolute times, so a state waiting in the
  // queue keeps running out while those before it play.
  const float now = engine::Time::realtimeSinceStartup();
  auto buff = [now](int32_t id, VORN::eNetAbilityType type, float seconds) {
    VORN::sBuffData b;
    b._buffId = id;
    b._skillAbilityType = type;
    b._endSinceStartupSec = now + seconds;
    return b;
  };
  // Traced by id, the queue grows as 1, then 1 2, then 3 1 2: the hold moves to the front, the
  // stun goes in behind its equal, and the taunt leaves the queue as it was.
  pawn->ApplyMezState(buff(1, VORN::eNetAbilityType::KNOCKDOWN, 3.0f), 0);
  pawn->ApplyMezState(buff(2, VORN::eNetAbilityType::STUN, 3.0f), 0);
  pawn->ApplyMezState(buff(3, VORN::eNetAbilityType::HOLD, 3.0f), 0);
  pawn->ApplyMezState(buff(4, VORN::eNetAbilityType::TAUNT, 3.0f), 0);
  std::vector<int32_t> order;
  for (const auto& s : pawn->AppliedMezStates()) order.push_back(s->BuffData()._buffId);
  EXPECT_EQ(order, (std::vector<int32_t>{3, 1, 2})) << "order 0 first; a stun stays behind the knock-down; no taunt";
  EXPECT_EQ(pawn->CurState(), ePawnState::STATE_MEZ);
  EXPECT_EQ(RunMez(pawn), 0) << "a hold drops itself at the head";
  // The knock-down: 3 s left, fall and get-up 1 s each: it ends 1 s early.
  const int knockdown = RunMez(pawn);
  // 3 s less the 1 s early end is 2 s, or 120 frames, with 2 frames of slack for rounding.
  EXPECT_NEAR(knockdown, 120, 2);
  const int stun = RunMez(pawn);
  // The stun began with the same 3 s, and 2 s passed during the knock-down, so 1 s or 60 frames
  // are left. Were its time to start only at the head, it would take 180.
  EXPECT_NEAR(stun, 60, 2) << "what is left of its 3 s";
  EXPECT_FALSE(pawn->HasMezState());
  // The stun's effect played (it may be back in its pool by now).
  EXPECT_TRUE(zone.fx->PooledFxCount("FX_Mez_Stun") == 1 ||
              pawn->PlayingBuffFxNames() == std::vector<std::string>{"FX_Mez_Stun"});
  std::shared_ptr<VORN::IMezState> none;
  EXPECT_FALSE(pawn->TryGetFirstMezState(none));
  pawn->RemoveFirstMezState();  // empty: nothing
  // A stun whose end is not a number never starts.
  pawn->ApplyMezState(buff(5, VORN::eNetAbilityType::STUN, std::nanf("")), 0);
  EXPECT_EQ(RunMez(pawn), 0);
}

// The guild battle's home and towers stand where they are built: a
// knock-back hit leaves them in place and a stun puts them in no crowd
// control; a plain summoned mate is pushed and stunned as any pawn.
TEST_F(pawn_combat, AGuildBattleStructureIsNeitherPushedNorStunned) {
  // The rows share one monster code and differ in type. 503 is the counter-example without a
  // UNIT_TYPE; without it the test would also pass if no mate could be pushed or stunned.
  pawntest::TableRows(VORN::TableManager::monsterBasicTable(), nlohmann::json::parse(R"([
      {"MONSTER_INDEX": 503, "MONSTER_CODE": "Golem", "MONSTER_TYPE": "MATE_SUMMON"},
      {"MONSTER_INDEX": 504, "MONSTER_CODE": "Golem", "MONSTER_TYPE": "MATE_NPC", "UNIT_TYPE": "TOWER"},
      {"MONSTER_INDEX": 505, "MONSTER_CODE": "Golem", "MONSTER_TYPE": "MATE_NPC", "UNIT_TYPE": "HOME"},
      {"MONSTER_INDEX": 506, "MONSTER_CODE": "Golem", "MONSTER_TYPE": "MATE_NPC", "UNIT_TYPE": "GUARDIAN"}])"));
  pawntest::TableRows(VORN::TableManager::monsterResourceTable(), nlohmann::json::parse(R"([
      {"MONSTER_INDEX": 503, "MESH_ASSETKEY": "K_MATE_GOLEM"}, {"MONSTER_INDEX": 504, "MESH_ASSETKEY": "K_MATE_GOLEM"},
      {"MONSTER_INDEX": 505, "MESH_ASSETKEY": "K_MATE_GOLEM"}, {"MONSTER_INDEX": 506, "MESH_ASSETKEY": "K_MATE_GOLEM"}])"));
  const struct {
    int64_t table;
    bool stands;
  } cases[] = {{503, false}, {504, true}, {505, true}, {506, true}};
  // Each case gets its own id, 601 to 604, because the earlier mates are not removed from the
  // zone.
  int32_t id = 600;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    auto appear = std::make_shared<VORN::NetPacket::sNetActorInfoT>();
    appear->ActorBaseInfo = std::make_shared<VORN::NetPacket::sNetActorBaseInfoT>();
    appear->ActorBaseInfo->Type = VORN::eNetActorType::MONSTER;
    appear->ActorBaseInfo->ActorId = ++id;
    appear->ActorBaseInfo->TableIdx = c.table;
    appear->ActorBaseInfo->Hp = appear->ActorBaseInfo->MaxHp = 1000;
    appear->ActorBaseInfo->Pos = std::make_shared<VORN::NetPacket::sNetPositionT>();
    dm->RecvPkt_Appear(appear.get(), nullptr, false);
    // The pawn and its model may come some frames after the appear packet, so this waits up to 30
    // frames for both. Running out is not reported here; the assertion below catches a pawn that
    // never came.
    for (int i = 0; i < 30 && !(zone.FindPawn(id) && zone.FindPawn(id)->Model()); ++i) Tick();
    auto* mate = dynamic_cast<VORN::MatePawn*>(zone.FindPawn(id));
    ASSERT_NE(mate, nullptr);
    mate->SetState(ePawnState::STATE_IDLE);
    const Vector3 start = mate->transform()->position();
    VORN::cBattleVictimEvent e;
    e._targetData = Hit(903, id, 10, 1, false, start + Vector3(3, 0, 0), {7001});
    mate->PlayBattleVictim(e);
    // Called for every case, since RunMez returns -1 at once for a pawn with no state waiting. The
    // position below is what tells the cases apart, so the result is not used.
    RunMez(mate);
    EXPECT_NEAR(mate->transform()->position().x, c.stands ? start.x : start.x + 3.0f, 1e-3f) << "knock-back";
    VORN::sBuffData stun;
    stun._buffId = id;
    stun._skillAbilityType = VORN::eNetAbilityType::STUN;
    stun._endSinceStartupSec = engine::Time::realtimeSinceStartup() + 3.0f;
    // The stun comes in as a buff and not through ApplyMezState, so the test covers the choice of
    // whether a buff becomes a mez state for this pawn.
    mate->UpdateBuffAdd(stun, 903);
    EXPECT_EQ(mate->HasMezState(), !c.stands) << "stun";
    EXPECT_EQ(mate->CurState() == ePawnState::STATE_MEZ, !c.stands);
    while (mate->HasMezState()) mate->RemoveFirstMezState();
  }
}

TEST_F(pawn_combat, AHitWithNoHpLeftKillsEvenAMezzedPawn) {
  auto* pawn = OtherVictim(404, {1, 0, 1});
  ASSERT_NE(pawn, nullptr);
  pawn->SetState(ePawnState::STATE_IDLE);
  VORN::sBuffData stun;
  stun._skillAbilityType = VORN::eNetAbilityType::STUN;
  stun._endSinceStartupSec = engine::Time::realtimeSinceStartup() + 5.0f;
  pawn->ApplyMezState(stun, 0);
  ASSERT_EQ(pawn->CurState(), ePawnState::STATE_MEZ);
  // Collects the states as they change, because the pawn may pass through STATE_DEAD and on to
  // NONE within the one hit. Looking at the current state afterwards could miss the death.
  std::vector<ePawnState> seen;
  auto sub = pawn->CurStateAsObservable().Subscribe([&seen](const ePawnState& s) { seen.push_back(s); });
  // The last argument, 0 HP left, is what kills; the damage of 500 is only the number shown. The
  // stun still has about 5 s to run, so it cannot have ended by itself.
  pawn->AttackHit(Hit(905, 404, 500, 1, true, {}, {7003}, 0), true);
  // The last state must be the death or what follows it, so a pawn put back into STATE_MEZ by its
  // running stun would fail here.
  EXPECT_EQ(seen.back() == ePawnState::STATE_DEAD || seen.back() == ePawnState::NONE, true);
  EXPECT_NE(std::find(seen.begin(), seen.end(), ePawnState::STATE_DEAD), seen.end());
  // The lambda holds a reference to the local `seen`, so it has to be cut off before the test
  // returns.
  sub.Dispose();
}

}  // namespace
