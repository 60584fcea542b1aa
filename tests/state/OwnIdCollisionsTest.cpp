// Records of another family, of a monster or of an area that name an own
// hero's pawn id: refused with one line per hero and kind, the own hero
// keeping its data; the own family's records under the id still apply.
#include "InSightFixture.h"
#include "engine/Log.h"

using namespace VORN;
using namespace statetest;

namespace {

constexpr uint64_t kCollisionHero = 7001;
constexpr int64_t kCollisionTable = 100;

class OwnIdCollisions : public InSightTest {
 public:
  void SetUp() override {
    InSightTest::SetUp();
    engine::Log::SetSink([this](engine::LogType, std::string_view line) { logs.emplace_back(line); });
    own = std::make_shared<cUserPawnData>(kCollisionHero, 900, kCollisionTable, 700);
    own->SetHpMax(1000);
    own->SetPosition(engine::Vector3(1, 0, 1));
    dm->SetUserPawnData(0, own);
    Record({eEventType::SKILL_APPEAR, eEventType::BATTLE_CASTING_SKILL});
  }
  void TearDown() override {
    engine::Log::SetSink({});
    InSightTest::TearDown();
  }
  size_t Refusals() const {
    size_t n = 0;
    for (const auto& l : logs) n += l.find("names own hero 0's pawn id 900: refused") != std::string::npos;
    return n;
  }
  static std::shared_ptr<NP::sNetActorInfoT> Peer(std::shared_ptr<NP::sNetActorInfoT> hero) {
    hero->FamilyInfo->Peerage = eNetPeerage::KNIGHT1;
    return hero;
  }
  void Cast(int32_t caster, uint64_t charUid, int64_t tableIdx) {
    NP::sNetCastingSkillInfoT info;
    info.CastActorId = caster;
    info.CharUid = charUid;
    info.TableIdx = tableIdx;
    info.SkillIdx = 1;
    info.StartPos = std::make_shared<NP::sNetPositionT>();
    dm->RecvPkt_NtfyCastingSkill(info);
  }
  void Teleport(int32_t id, uint64_t charUid, int64_t tableIdx, float x) {
    dm->SetupNtfyPkt_Move(id, charUid, tableIdx, eNetMoveType::TELEPORT, engine::Vector3(x, 0, 0), 0.0f, 3.0f,
                          nullptr);
  }
  std::shared_ptr<cUserPawnData> own;
  std::vector<std::string> logs;
};

TEST_F(OwnIdCollisions, AppearsOfOtherKindsUnderAnOwnIdAreRefusedOnceEachAndTheHeroKeepsItsData) {
  const struct {
    const char* name;
    std::shared_ptr<NP::sNetActorInfoT> actor;
  } cases[] = {
      {"another family's hero", Peer(Hero(900, 8, kCollisionTable, 5))},
      {"a monster", Actor(eNetActorType::MONSTER, 900, 7001, 5)},
      {"a skill area", Actor(eNetActorType::AREA, 900, 1, 5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.actor->ActorBaseInfo->Pos->X = 40.0f;
    Appear(c.actor);
    Appear(c.actor);
    EXPECT_EQ(dm->OtherPawnDatas().Count(), 0);
    EXPECT_EQ(dm->MonsterPawnDatas().Count(), 0);
    EXPECT_EQ(dm->WaitAppearOtherPawnDatas().Count(), 0);
    EXPECT_EQ(dm->GetPawnData(900), own);
    EXPECT_EQ(own->Hp(), 700);
    EXPECT_EQ(own->Peerage(), eNetPeerage::NONE);
    EXPECT_EQ(own->Position(), engine::Vector3(1, 0, 1));
  }
  EXPECT_TRUE(events.empty()) << "no skill area appeared";
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(Refusals(), 1u) << "one line for the hero's appears";
  EXPECT_TRUE(zone.calls.empty());

  // The own family's record under the id is the hero's own.
  Appear(Peer(Hero(900, kOwnFamily, kCollisionTable, 650)));
  EXPECT_EQ(own->Peerage(), eNetPeerage::KNIGHT1);
  EXPECT_EQ(Refusals(), 1u);

  // A sight cleared and the id named again: said again.
  dm->ClearOtherDatas(false);
  Appear(Hero(900, 8));
  EXPECT_EQ(Refusals(), 2u);
  EXPECT_EQ(own->Peerage(), eNetPeerage::KNIGHT1);
}

TEST_F(OwnIdCollisions, MovesAndCastsOfAnotherHeroUnderAnOwnIdAreRefused) {
  // Another hero's uid, a monster's table index: neither moves the own hero.
  Teleport(900, 8888, kCollisionTable, 30.0f);
  Teleport(900, 0, 7001, 31.0f);
  EXPECT_EQ(own->Position(), engine::Vector3(1, 0, 1));
  EXPECT_TRUE(seen.empty()) << "no far-away jump of the own pawn";
  Cast(900, 8888, kCollisionTable);
  EXPECT_TRUE(events.empty()) << "no cast of the own pawn";
  EXPECT_EQ(Refusals(), 2u) << "one line for the moves, one for the casts";

  // The hero's own records, or ones naming no hero, still apply.
  Teleport(900, kCollisionHero, kCollisionTable, 5.0f);
  EXPECT_EQ(own->Position().x, 5.0f);
  Teleport(900, 0, 0, 6.0f);
  EXPECT_EQ(own->Position().x, 6.0f);
  EXPECT_EQ(seen, (std::vector<std::string>{"far 900", "far 900"}));
  Cast(900, kCollisionHero, kCollisionTable);
  EXPECT_EQ(events, (std::vector<int>{static_cast<int>(eEventType::BATTLE_CASTING_SKILL)}));
  EXPECT_EQ(Refusals(), 2u);
}

TEST_F(OwnIdCollisions, ASummonedMonstersEndUnderAnOwnIdLeavesTheHerosPawnOnTheMap) {
  NP::sNetSummonSuicideInfoT end;
  end.ActorId = 900;
  dm->SetupNtfy_SummonSuicide(end);
  dm->SetupNtfy_SummonSuicide(end);
  EXPECT_EQ(zone.Count("return 900"), 0u) << "the own slot keeps its pawn";
  EXPECT_TRUE(seen.empty()) << "no monster disappears";
  EXPECT_EQ(dm->GetPawnData(900), own);
  EXPECT_EQ(Refusals(), 1u);

  // A summoned monster of its own id still ends.
  Appear(Actor(eNetActorType::MONSTER, 36, 7002, 100));
  end.ActorId = 36;
  dm->SetupNtfy_SummonSuicide(end);
  EXPECT_EQ(zone.Count("return 36"), 1u);
  EXPECT_EQ(dm->MatePawnDatas().Count(), 0);
}

TEST_F(OwnIdCollisions, InTheArenaTheIdsAreTheArenaWorlds) {
  dm->SetCurMapAreaType(eNetAreaType::INSTANCE_PVP);
  Appear(Hero(900, 8, kCollisionTable, 5));
  EXPECT_EQ(Refusals(), 0u);
  EXPECT_EQ(dm->OtherPawnDatas().Count(), 1);
}

}  // namespace
