// The pawn factory on the test clock: the appear queues and their one build
// at a time, the character pool and its keys, the pawn state machine and the
// status updates of own heroes.
#include <gtest/gtest.h>

#include "pawns/kinds/MezStates.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "pawns/core/CharacterPawn.h"
#include "shell/events/EventRecords.h"
#include "state/cOptionData.h"
#include "state/cCharacterData.h"
#include "state/cUserPawnData.h"
#include "tests/pawns/support/PawnTestSupport.h"

namespace pawntest {
namespace {

using VORN::ePawnState;

class pawn_factory : public PawnTest {
 public:
  // The log lines that start builds, register pawns and pool them.
  std::vector<std::string> Lines(std::initializer_list<const char*> prefixes) const {
    std::vector<std::string> out;
    for (const auto& l : zone.log)
      for (const char* p : prefixes)
        if (l.rfind(p, 0) == 0) out.push_back(l);
    return out;
  }
  // Puts a pawn of each key into the pool, as a field that has shown them: a
  // player's hero in its default look, under that look's costume.
  void WarmPool(std::initializer_list<std::pair<int64_t, bool>> keys) {
    std::vector<VORN::CharacterPawn*> made;
    int32_t shown = 9000;
    for (const auto& [table, isMonster] : keys) {
      VORN::CharacterPawn* pawn = nullptr;
      if (isMonster) {
        pawn = RentNow<VORN::MonsterPawn>(table);
      } else {
        const auto data = Other(++shown, table);
        auto* player = RentNow<VORN::PlayerPawn>(table, data->ClothesCostumeIndex());
        if (player) player->InitPawn(data, nullptr);
        pawn = player;
      }
      ASSERT_NE(pawn, nullptr) << table;
      made.push_back(pawn);
    }
    for (VORN::CharacterPawn* pawn : made) factory->ReturnPawn(pawn);
    zone.log.clear();
  }
};

// The scripted field: an other player O is being built; other A, monster M
// and a preferred monster P appear; A leaves before its build; M leaves while
// it is built, and other B appears during that cancelled build.
TEST_F(pawn_factory, ScriptedAppearsAndDisappearsBuildOneAtATimeOthersFirst) {
  struct Mode {
    const char* name;
    bool warm;
    std::vector<std::string> order;  // build starts, registrations, pooling
    std::vector<int32_t> others, monsters;
    size_t pooledHero, pooledSlime, pooledWolf;
  };
  // "clear" is the world asked to take the id off the map: by the factory as
  // a build starts, by the client state after a disappearance.
  const Mode modes[] = {
      {"deferred loads",
       false,
       {"clear 1", "clear 4", "clear 3", "add other 1", "clear 2", "add monster 3", "clear 2", "clear 5",
        "pooled 500", "add other 5"},
       {1, 5},
       {3},
       0,
       1,
       0},
      // Pool hits build at once: nothing waits, so A and M are shown and then
      // taken off the map by their disappearances; P's second appear builds it
      // again.
      {"pool hits",
       true,
       {"clear 1", "add other 1", "clear 4", "add other 4", "clear 2", "add monster 2", "clear 3", "add monster 3",
        "clear 3", "pooled 501", "add monster 3", "pooled 100", "clear 4", "pooled 500", "clear 2", "clear 5",
        "add other 5"},
       {1, 5},
       {3},
       0,
       1,
       0},
  };
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.name);
    TearDown();
    SetUp();
    if (mode.warm) WarmPool({{100, false}, {100, false}, {500, true}, {501, true}});
    const auto o = Other(1);
    const auto a = Other(4);
    zone.log.clear();
    AppearOther(o);
    AppearOther(a);
    Monster(2, 500);                   // the client state raises its appear
    const auto p = Monster(3, 501);
    AppearMonster(p, true);  // the same pawn again, now preferred: one entry, at the front
    if (!mode.warm) {
      EXPECT_EQ(factory->OtherAppearIds(), (std::vector<int32_t>{4}));
      EXPECT_EQ(factory->MonsterAppearIds(), (std::vector<int32_t>{3, 2}));
    }
    Disappear(4);
    // O is built; then P, preferred, before M.
    for (int i = 0; i < 30 && factory->IsAppearing() && factory->AppearingPawnId() != 2; ++i) Tick();
    if (!mode.warm) {
      ASSERT_EQ(factory->AppearingPawnId(), 2) << "M is being built";
    }
    Disappear(2);
    const auto b = Other(5);
    AppearOther(b);
    if (!mode.warm) {
      EXPECT_TRUE(factory->IsAppearing()) << "B waits for the cancelled build to complete";
      EXPECT_EQ(factory->OtherAppearIds(), (std::vector<int32_t>{5}));
    }
    Tick(10);
    EXPECT_EQ(Lines({"clear", "add", "pooled"}), mode.order);
    std::vector<int32_t> others, monsters;
    for (const auto& [id, pawn] : zone.others) others.push_back(id);
    for (const auto& [id, pawn] : zone.monsters) monsters.push_back(id);
    EXPECT_EQ(others, mode.others);
    EXPECT_EQ(monsters, mode.monsters);
    EXPECT_EQ(factory->PooledPawnCount(1000), mode.pooledHero) << "the hero's default costume";
    EXPECT_EQ(factory->PooledPawnCount(500), mode.pooledSlime);
    EXPECT_EQ(factory->PooledPawnCount(501), mode.pooledWolf);
    EXPECT_FALSE(factory->IsAppearing());
    for (const auto& [id, pawn] : zone.others) {
      ASSERT_TRUE(pawn);
      EXPECT_EQ(pawn->PawnId(), id) << "bound to its record";
      EXPECT_EQ(pawn->CurState(), ePawnState::STATE_IDLE) << "bound and set up: a hero stands idle";
    }
  }
}

TEST_F(pawn_factory, AppearQueueEdgeCases) {
  // Nothing builds while an other player's load is in flight.
  const auto first = Other(1);
  AppearOther(first);
  ASSERT_EQ(factory->AppearingPawnId(), 1);

  // Appear then disappear before the build: removed, no world removal.
  const auto gone = Other(2);
  AppearOther(gone);
  Disappear(2);
  EXPECT_TRUE(factory->OtherAppearIds().empty());
  EXPECT_EQ(zone.Count("gone"), 0u);

  // A preferred monster goes ahead of the waiting monsters, never of others.
  const auto waitingOther = Other(3);
  const auto m1 = Monster(10, 500);
  const auto m2 = Monster(11, 500);
  AppearOther(waitingOther);
  AppearMonster(m1, false);
  AppearMonster(m2, true);
  EXPECT_EQ(factory->OtherAppearIds(), (std::vector<int32_t>{3}));
  EXPECT_EQ(factory->MonsterAppearIds(), (std::vector<int32_t>{11, 10}));

  // A monster whose HP reached 0 while it was built is never shown, not even
  // for the frame its binding would take to send it away.
  dm->SetupNtfyPkt_UpdateHp(11, 0, 1000, 0);
  Tick(20);
  EXPECT_EQ(zone.others.size(), 2u);
  EXPECT_EQ(zone.monsters.count(11), 0u);
  EXPECT_EQ(zone.Count("add monster 11"), 0u);
  EXPECT_EQ(zone.monsters.count(10), 1u);
  EXPECT_EQ(factory->PooledPawnCount(500), 1u) << "the dead monster's pawn went back";

  // In the arena world other players' appearances are the arena's.
  dm->SetCurMapAreaType(VORN::eNetAreaType::INSTANCE_PVP);
  const auto arena = Other(20);
  AppearOther(arena);
  EXPECT_FALSE(factory->IsAppearing());
  EXPECT_TRUE(factory->OtherAppearIds().empty());
}

// A monster that leaves while it is built and comes back before the build
// ends: the cancelled build is never shown, though a record of that id
// stands again; the new appearance is built and shown once.
TEST_F(pawn_factory, APawnThatLeavesDuringItsBuildIsNeverAddedWhileItsIdComesBack) {
  Monster(30, 500);
  ASSERT_EQ(factory->AppearingPawnId(), 30);
  Disappear(30);
  const auto again = Monster(30, 500);
  ASSERT_NE(again, nullptr);
  ASSERT_TRUE(dm->HasPawnData(30));
  EXPECT_EQ(factory->AppearingPawnId(), 30) << "the cancelled build is still loading";
  Tick(20);
  EXPECT_EQ(zone.Count("add monster 30"), 1u);
  ASSERT_EQ(zone.monsters.count(30), 1u);
  EXPECT_EQ(zone.monsters[30].Get()->PawnData(), again) << "bound to the record that came back";
}

TEST_F(pawn_factory, EachAppearQueueIsBoundedOldestOrdinaryEntryFirst) {
  VORN::PawnFactory::SetAppearQueueLimitForTests(3);
  const auto busy = Other(1);
  AppearOther(busy);  // in flight: the rest wait
  for (int32_t id : {2, 3}) AppearOther(Other(id));
  AppearOther(Other(4), true);
  AppearOther(Other(5));
  EXPECT_EQ(factory->OtherAppearIds(), (std::vector<int32_t>{4, 3, 5})) << "2, the oldest ordinary entry, went";
  for (int32_t id : {6, 7, 8}) AppearOther(Other(id), true);
  EXPECT_EQ(factory->OtherAppearIds().size(), 3u);
  EXPECT_EQ(factory->OtherAppearIds().front(), 8);
}

TEST_F(pawn_factory, AQueueOfTenThousandBadKeysDrainsInOneLoopWithoutNesting) {
  VORN::PawnFactory::SetAppearQueueLimitForTests(20000);
  const auto busy = Other(1);
  AppearOther(busy);
  ASSERT_TRUE(factory->IsAppearing());
  for (int32_t id = 100; id < 10100; ++id) AppearOther(Other(id, /*tableIndex*/ 9999));
  ASSERT_EQ(factory->OtherAppearCount(), 10000u);
  // Each build start asks the world to clear the id; the stack depth there
  // tells whether the builds nested inside each other.
  zone.shallowest = zone.deepest = 0;
  const size_t before = zone.log.size();
  Tick(4);  // the busy build completes and the queue drains at once
  EXPECT_EQ(factory->OtherAppearCount(), 0u);
  EXPECT_FALSE(factory->IsAppearing());
  EXPECT_EQ(zone.log.size() - before, 10001u) << "the busy registration, then a clear per bad entry";
  EXPECT_EQ(zone.others.size(), 1u);
  EXPECT_LT(zone.shallowest - zone.deepest, 16u * 1024u) << "the builds ran one after another, not nested";
}

TEST_F(pawn_factory, PoolKeysAndReturns) {
  // Costume 0 and a costume of the same hero keep separate stacks.
  VORN::PlayerPawn* plain = RentNow<VORN::PlayerPawn>(100, 0);
  VORN::PlayerPawn* red = RentNow<VORN::PlayerPawn>(100, 1001);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(red, nullptr);
  const auto redData = Other(7, 100, 1001);
  red->InitPawn(redData, nullptr);
  EXPECT_EQ(red->gameObject()->name(), "PC_KnightRed");
  factory->ReturnPawn(plain);
  factory->ReturnPawn(red);
  EXPECT_EQ(factory->PooledPawnCount(100), 1u);
  EXPECT_EQ(factory->PooledPawnCount(1001), 1u) << "a costume pawn waits under its costume";

  // Returned twice (a costume pawn too): pooled once, rented by one renter.
  factory->ReturnPawn(plain);
  factory->ReturnPawn(red);
  EXPECT_EQ(factory->PooledPawnCount(100), 1u);
  EXPECT_EQ(factory->PooledPawnCount(1001), 1u);
  EXPECT_EQ(RentNow<VORN::PlayerPawn>(100, 1001), red);
  VORN::PlayerPawn* again = RentNow<VORN::PlayerPawn>(100, 1001);
  EXPECT_NE(again, red) << "a new pawn, not the one already rented";

  // A pooled pawn destroyed while it waited is skipped.
  red->InitPawn(Other(8, 100, 1001), nullptr);
  again->InitPawn(Other(9, 100, 1001), nullptr);
  factory->ReturnPawn(red);
  factory->ReturnPawn(again);
  ASSERT_EQ(factory->PooledPawnCount(1001), 2u);
  engine::Object::DestroyImmediate(again->gameObject());
  EXPECT_EQ(RentNow<VORN::PlayerPawn>(100, 1001), red);
  EXPECT_EQ(factory->PooledPawnCount(1001), 0u);
}

class pawn_factory_state : public pawn_factory {
 public:
  // A monster the factory built from its appear, or an unbound pawn for id 0.
  VORN::MonsterPawn* Bound(int32_t id) {
    if (id == 0) return RentNow<VORN::MonsterPawn>(500);
    Monster(id, 500);
    for (int i = 0; i < 30 && !zone.monsters.count(id); ++i) Tick();
    auto it = zone.monsters.find(id);
    return it == zone.monsters.end() ? nullptr : dynamic_cast<VORN::MonsterPawn*>(it->second.Get());
  }
};

TEST_F(pawn_factory_state, SetStateAcceptance) {
  struct Case {
    const char* what;
    VORN::eNetAreaType area;
    bool mez;
    int32_t pawnId;
    ePawnState before, asked, after;
  };
  using A = VORN::eNetAreaType;
  const Case cases[] = {
      {"battle in a field", A::ZONE_FIELD, false, 40, ePawnState::STATE_IDLE, ePawnState::STATE_BATTLE,
       ePawnState::STATE_BATTLE},
      {"battle in a town", A::ZONE_CITY, false, 41, ePawnState::STATE_IDLE, ePawnState::STATE_BATTLE,
       ePawnState::STATE_IDLE},
      {"move while stunned", A::ZONE_FIELD, true, 42, ePawnState::STATE_IDLE, ePawnState::STATE_MOVE,
       ePawnState::STATE_MEZ},
      {"mez while stunned", A::ZONE_FIELD, true, 43, ePawnState::STATE_IDLE, ePawnState::STATE_MEZ,
       ePawnState::STATE_MEZ},
      {"death while stunned", A::ZONE_FIELD, true, 44, ePawnState::STATE_IDLE, ePawnState::STATE_DEAD,
       ePawnState::STATE_DEAD},
      {"idle after death", A::ZONE_FIELD, false, 45, ePawnState::STATE_DEAD, ePawnState::STATE_IDLE,
       ePawnState::STATE_DEAD},
      {"unbound pawn", A::ZONE_FIELD, false, 0, ePawnState::NONE, ePawnState::STATE_IDLE, ePawnState::NONE},
  };
  for (const Case& c : cases) {
    dm->SetCurMapAreaType(A::ZONE_FIELD);
    VORN::MonsterPawn* pawn = Bound(c.pawnId);
    ASSERT_NE(pawn, nullptr) << c.what;
    if (c.before != ePawnState::NONE) pawn->SetState(c.before);
    if (c.mez) pawn->SetupMezState(std::make_shared<VORN::MezStun>());
    dm->SetCurMapAreaType(c.area);
    pawn->SetState(c.asked);
    EXPECT_EQ(pawn->CurState(), c.after) << c.what;
    if (pawn->PawnData()) { EXPECT_EQ(pawn->PawnData()->CurPawnState(), c.after) << c.what << ": the record follows"; }
    factory->ReturnPawn(pawn);
    EXPECT_EQ(pawn->CurState(), ePawnState::NONE) << c.what << ": reset by the pool";
  }
}

TEST_F(pawn_factory_state, DeathRaisesTheMobKillForMonstersOnlyAndDropsTheRecord) {
  std::vector<int64_t> kills;
  std::vector<int32_t> removals;
  auto k = VORN::EventManager::OnEventAsObservable<VORN::cBattleMobKillEvent>(VORN::eEventType::BATTLE_MOB_KILL)
               .Subscribe([&kills](const std::shared_ptr<VORN::cBattleMobKillEvent>& e) { kills.push_back(e->tableIndex); });
  auto r = VORN::EventManager::OnEventAsObservable<VORN::cIntArgEvent>(VORN::eEventType::REMOVE_INDICATOR)
               .Subscribe([&removals](const std::shared_ptr<VORN::cIntArgEvent>& e) { removals.push_back(e->_intArg); });
  VORN::MonsterPawn* monster = Bound(50);
  monster->SetState(ePawnState::STATE_DEAD);
  VORN::PlayerPawn* hero = RentNow<VORN::PlayerPawn>(100);
  hero->InitPawn(Other(51), nullptr);
  hero->SetState(ePawnState::STATE_DEAD);
  EXPECT_EQ(kills, (std::vector<int64_t>{500}));
  EXPECT_EQ(removals, (std::vector<int32_t>{50, 51}));
  EXPECT_FALSE(dm->HasPawnData(50)) << "the record only is removed";
  EXPECT_FALSE(dm->HasPawnData(51));
  k.Dispose();
  r.Dispose();
}

struct StatusUI final : VORN::IStateUI {
  bool shown = false;
  void OpenCharacterPowerUpgrade(int32_t, int32_t, const runtime::Dictionary<int32_t, float>&) override {}
  bool IsRunMainCreated() override { return true; }
  bool IsRunMainShown() override { return true; }
  bool IsEmergencyOverlayShown() override { return shown; }
  void OpenEmergencyOverlay() override { shown = true; }
  void HideEmergencyOverlay() override { shown = false; }
};

class pawn_factory_status : public pawn_factory {
 public:
  void SetUp() override {
    pawn_factory::SetUp();
    dm->SetServices({&stateWorld, &ui, nullptr, nullptr, nullptr});
    record = std::make_shared<VORN::cUserPawnData>(9001, kOwnPawn, 100, 400);
    record->SetHpMax(1000);
    dm->SetUserPawnData(0, record);
    pawn = RentNow<VORN::PlayerPawn>(100);
    ASSERT_NE(pawn, nullptr);
    pawn->InitPawn(record, nullptr);
    ASSERT_TRUE(pawn->IsUserPawn());
    pawn->SetState(ePawnState::STATE_IDLE);
    heals = VORN::EventManager::OnEventAsObservable<VORN::cFloatingDamageInfoEvent>(VORN::eEventType::FLOATING_HEAL_INFO)
                .Subscribe([this](const std::shared_ptr<VORN::cFloatingDamageInfoEvent>& e) {
                  healed.push_back(e->_value);
                });
  }
  void TearDown() override {
    heals.Dispose();
    pawn_factory::TearDown();
  }
  void Options(int32_t slider, bool notify) {
    dm->OptionData().SetSliderOptionValue(VORN::eOptionNotificationSlider::NOTIFICATION_SLIDER_HERO_HP_DANGER, slider);
    dm->OptionData().SetConfigDataCategory(
        VORN::eOptionCategory::NOTIFY,
        notify ? static_cast<int32_t>(VORN::eOptionNotification::NOTIFICATION_HERO_HP_DANGER_ON) : 0);
  }
  void Status(int32_t preHp, int32_t hp, int32_t hpMax) {
    record->SetHp(hp);
    record->SetHpMax(hpMax);
    VORN::cPawnUpdateStatusEvent e;
    e._pawnId = kOwnPawn;
    e._preHp = preHp;
    e._hp = hp;
    e._hpMax = hpMax;
    pawn->UpdateStatus(e);
  }
  bool Marked() const { return dm->OptionData().GetHeroDangerEvent(kOwnPawn); }

  static constexpr int32_t kOwnPawn = 60;
  StatusUI ui;
  std::shared_ptr<VORN::cUserPawnData> record;
  VORN::PlayerPawn* pawn = nullptr;
  rx::Disposable heals;
  std::vector<int32_t> healed;
};

TEST_F(pawn_factory_status, TheDangerThresholdArmsAtItAndClearsAbove) {
  Options(30, true);
  Status(400, 300, 1000);  // threshold 300 is not below 300
  EXPECT_TRUE(Marked());
  EXPECT_TRUE(ui.shown);
  Status(300, 301, 1000);
  EXPECT_EQ(healed, (std::vector<int32_t>{1}));
  EXPECT_FALSE(Marked());
  EXPECT_FALSE(ui.shown);
}

TEST_F(pawn_factory_status, TheThresholdOfTheLargestMaximumDoesNotWrap) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  Options(100, true);
  Status(kMax, kMax - 1, kMax);  // threshold kMax, not a wrapped negative
  EXPECT_TRUE(Marked());
  Options(30, true);
  Status(kMax, kMax - 1, kMax);
  EXPECT_TRUE(Marked()) << "already marked stays marked";
}

TEST_F(pawn_factory_status, NoHealNumberAfterZeroAndNoWarningWithTheNotificationOff) {
  Options(30, false);
  Status(0, 900, 1000);
  EXPECT_TRUE(healed.empty()) << "previous HP 0 shows no heal, however large";
  Status(900, 100, 1000);
  EXPECT_FALSE(Marked()) << "the notification is off";
  Status(100, 0, 1000);
  EXPECT_EQ(pawn->CurState(), ePawnState::STATE_DEAD);
  EXPECT_TRUE(record->BuffDataDic().Count() == 0) << "buffs cleared before it died";
}

TEST_F(pawn_factory, PositionsThatAreNotNumbersKeepThePawnInPlace) {
  VORN::PlayerPawn* pawn = RentNow<VORN::PlayerPawn>(100);
  ASSERT_NE(pawn, nullptr);
  const auto d = Other(80);
  d->SetPosition({3, 0, 4});
  pawn->InitPawn(d, nullptr);
  EXPECT_EQ(pawn->transform()->position(), engine::Vector3(3, 0, 4)) << "no mesh: the position as given";
  const float nan = std::numeric_limits<float>::quiet_NaN();
  pawn->ResetPosition({nan, 0, 1}, engine::Quaternion::identity());
  EXPECT_EQ(pawn->transform()->position(), engine::Vector3(3, 0, 4));
  auto cast = std::make_shared<VORN::NetPacket::sNetCastingSkillInfoT>();
  cast->SkillIdx = 5;
  cast->StartPos = std::make_shared<VORN::NetPacket::sNetPositionT>();
  cast->StartPos->X = std::numeric_limits<float>::infinity();
  VORN::PlayerPawn* other = RentNow<VORN::PlayerPawn>(100);
  const auto d2 = Other(81);
  d2->SetPosition({1, 0, 1});
  other->InitPawn(d2, cast);
  EXPECT_EQ(other->transform()->position(), engine::Vector3(1, 0, 1));
  EXPECT_EQ(other->SkillCastingData(), cast) << "the cast is kept all the same";
  bus->OnCharacterFarAwayEvent(80, {7, 0, 8}, 90.0f);
  EXPECT_EQ(pawn->transform()->position(), engine::Vector3(7, 0, 8)) << "a finite far-away jump moves it";
}

TEST_F(pawn_factory, OwnPartyAndNpcBuilds) {
  EXPECT_EQ(Drive(factory->CreateMyPawn()), 1) << "no hero in any slot: done at the next check";
  auto character = std::make_shared<VORN::cCharacterData>();
  character->SetTableIndex(100);
  dm->HaveCharacterDatas().Set(9100, character);
  auto hero = std::make_shared<VORN::cUserPawnData>(9100, 90, 100, 500);
  dm->SetUserPawnData(1, hero);
  EXPECT_GE(Drive(factory->CreateMyPawn()), 1);
  EXPECT_EQ(zone.userPawns.count(1), 1u) << "only slot 1 holds a living hero";

  // An NPC is built, bound and registered under its spawn id.
  auto npc = std::make_shared<VORN::cNonPlayerPawnData>(95, 700, engine::Vector3(2, 0, 3), 90.0f);
  EXPECT_GE(Drive(factory->CreateNpcPawnAsync(npc)), 1);
  ASSERT_EQ(zone.npcs.count(95), 1u);
  VORN::CharacterPawn* pawn = zone.npcs[95].Get();
  ASSERT_NE(pawn, nullptr);
  EXPECT_EQ(pawn->PawnId(), 95);
  EXPECT_EQ(pawn->PawnType(), VORN::ePawnType::NPC);
  EXPECT_EQ(pawn->gameObject()->name(), "NPC_Guard");
  // An NPC of no table is logged and ends the build all the same.
  auto unknown = std::make_shared<VORN::cNonPlayerPawnData>(96, 12345, engine::Vector3(), 0.0f);
  EXPECT_GE(Drive(factory->CreateNpcPawnAsync(unknown)), 0);
  EXPECT_EQ(zone.npcs.count(96), 0u);
}

}  // namespace
}  // namespace pawntest

namespace pawntest {
namespace {

TEST_F(pawn_factory, SharedMaterialsArePreparedOnce) {
  engine::Material* fill = factory->SilhouetteFillMaterial();
  engine::Material* mask = factory->SilhouetteMaskMaterial();
  ASSERT_NE(fill, nullptr);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(fill->GetFloat("_ZTest"), 5.0f);
  EXPECT_EQ(mask->GetFloat("_ZTest"), 4.0f);
  EXPECT_EQ(fill->GetFloat("_OutlineWidth"), 0.0f);
  EXPECT_EQ(fill->GetColor("_OutlineColor"), engine::Color(0.85f, 0.58f, 0.19f, 0.7f));
  VORN::PlayerPawn* pawn = RentNow<VORN::PlayerPawn>(100);
  ASSERT_NE(pawn, nullptr);
  Tick(6);  // its first frame loads the control marks
  const auto& marks = VORN::CharacterPawn::matControlMarks();
  ASSERT_EQ(marks.size(), 2u);
  ASSERT_TRUE(marks[0] && marks[1]);
  EXPECT_EQ(marks[0]->name(), "PAWN_ControlMark_PC_Leader");
  EXPECT_EQ(marks[1]->name(), "PAWN_ControlMark_PC_Follower");
}

}  // namespace
}  // namespace pawntest
