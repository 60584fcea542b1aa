// The effect kinds on the test clock: a buff's aura and what ends it, its
// bar offset, the timed callback, the arc's landing time and the falling
// strike's order of cast and impact.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ParticleSystem.h"
#include "engine/Time.h"
#include "pawns/fx/FxEntry_Buff.h"
#include "pawns/fx/FxEntry_Projectile.h"
#include "pawns/kinds/PlayerPawn.h"
#include "state/cUserPawnData.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tests/pawns/support/PawnTestSupport.h"

namespace pawntest {
namespace {

using engine::Vector3;

// A hero that keeps its casts and when they were sent.
class KindsCaster : public VORN::PlayerPawn {
  VORN_ENGINE_TYPE(KindsCaster, VORN::PlayerPawn)

 public:
  std::vector<float> sentAt;
  std::vector<int16_t> comboUseCnts;
  void SendPkt_CastSkill(int64_t, int64_t, int16_t, int16_t, int16_t comboUseCnt, const Vector3&,
                         std::span<const int32_t>) override {
    sentAt.push_back(engine::Time::time());
    comboUseCnts.push_back(comboUseCnt);
  }
};

class fx_kinds : public PawnTest {
 public:
  template <class T = VORN::FxEntry>
  T* RentKind(const std::string& name) {
    engine::Ref<VORN::FxEntry> got;
    bool called = false;
    zone.fx->RentFx(name, [&](VORN::FxEntry* e) {
      got = e;
      called = true;
    });
    for (int i = 0; i < 10 && !called; ++i) Tick();
    if (got) got->Initialized();
    return dynamic_cast<T*>(got.Get());
  }
  engine::Transform* Node(const Vector3& at) {
    engine::GameObject* go = engine::GameObject::Create("Node");
    go->transform()->SetPosition(at);
    return go->transform();
  }
  KindsCaster* OwnCaster() {
    auto record = std::make_shared<VORN::cUserPawnData>(9041, 41, 100, 500);
    record->SetHpMax(1000);
    dm->SetUserPawnData(0, record);
    auto* pawn = RentNow<KindsCaster>(100);
    if (pawn) pawn->InitPawn(record, nullptr);
    return pawn;
  }
  VORN::PlayerPawn* Target(int32_t id, const Vector3& at) {
    auto record = Other(id);
    auto* pawn = RentNow<VORN::PlayerPawn>(100);
    if (!pawn) return nullptr;
    pawn->InitPawn(record, nullptr);
    pawn->CachedTransform()->SetPosition(at);
    zone.AddOtherPawn(id, pawn);
    return pawn;
  }
};

TEST_F(fx_kinds, ALoopingBuffEndsOnItsOwnDeleteOrItsEndTimeAndNotOnAnothersId) {
  struct Case {
    const char* what;
    std::function<void(VORN::EventManager*)> raise;
    bool ends;
  } cases[] = {
      {"another buff id", [](VORN::EventManager* b) { b->OnBuffDeleteEvent(31, 8, {}, 0.0f, 0); }, false},
      {"another pawn", [](VORN::EventManager* b) { b->OnBuffDeleteEvent(32, 9, {}, 0.0f, 0); }, false},
      {"alive again", [](VORN::EventManager* b) { b->OnCharacterDead(31, VORN::ePawnType::PLAYER, 100, false); }, false},
      {"its delete", [](VORN::EventManager* b) { b->OnBuffDeleteEvent(31, 9, {}, 0.0f, 0); }, true},
      {"its pawn died", [](VORN::EventManager* b) { b->OnCharacterDead(31, VORN::ePawnType::PLAYER, 100, true); }, true},
      {"its pawn left", [](VORN::EventManager* b) { b->OnOtherCharacterDisappearEvent(31, nullptr); }, true},
      {"the monster left", [](VORN::EventManager* b) { b->OnMonsterDisappearEvent(31, nullptr); }, true},
  };
  engine::Transform* node = Node({1, 2, 3});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* buff = RentKind<VORN::FxEntry_Buff>("FX_Buff_Loop");
    ASSERT_NE(buff, nullptr);
    buff->SetTarget(node);
    const float args[] = {31.0f, 9.0f, engine::Time::realtimeSinceStartup() + 100.0f};
    buff->Setup(args);
    buff->Play(true);
    Tick(10);
    EXPECT_LT(Vector3::Distance(buff->transform()->position(), node->position()), 1e-5f) << "follows its node";
    c.raise(bus);
    Tick();
    EXPECT_EQ(buff->IsRented(), !c.ends);
    buff->Return();
  }
  // The end time on the real-time clock, after the start delay.
  auto* buff = RentKind<VORN::FxEntry_Buff>("FX_Buff_Loop");
  ASSERT_NE(buff, nullptr);
  buff->SetTarget(node);
  const float args[] = {31.0f, 9.0f, engine::Time::realtimeSinceStartup() + 1.0f};
  buff->Setup(args);
  buff->Play(true);
  Tick(55);
  EXPECT_TRUE(buff->IsRented());
  Tick(10);
  EXPECT_FALSE(buff->IsRented());
  // Already past: ends right after its start delay (0.1 s).
  buff = RentKind<VORN::FxEntry_Buff>("FX_Buff_Loop");
  ASSERT_NE(buff, nullptr);
  buff->SetTarget(node);
  const float past[] = {31.0f, 9.0f, engine::Time::realtimeSinceStartup() - 1.0f};
  buff->Setup(past);
  buff->Play(true);
  Tick(4);
  EXPECT_TRUE(buff->IsRented());
  Tick(4);
  EXPECT_FALSE(buff->IsRented());
}

TEST_F(fx_kinds, ABarBuffFollowsBelowTheBarWithItsRotationAndOnItWithout) {
  engine::Transform* bar = Node({0, 3, 0});
  for (const auto& [name, expected] : {std::pair{"FX_Buff_Bar", Vector3{0, 2.8f, 0}}, std::pair{"FX_Buff_BarNoRot", Vector3{0, 3, 0}}}) {
    SCOPED_TRACE(name);
    auto* buff = RentKind<VORN::FxEntry_Buff>(name);
    ASSERT_NE(buff, nullptr);
    buff->SetTarget(bar);
    const float args[] = {31.0f, 9.0f, 0.0f};
    buff->Setup(args);
    buff->Play(true);
    Tick(3);
    EXPECT_LT(Vector3::Distance(buff->transform()->position(), expected), 1e-5f);
  }
  // A lost node ends the effect.
  auto* buff = RentKind<VORN::FxEntry_Buff>("FX_Buff_Bar");
  ASSERT_NE(buff, nullptr);
  buff->SetTarget(nullptr);
  const float args[] = {31.0f, 9.0f, 0.0f};
  buff->Setup(args);
  buff->Play(true);
  Tick(2);
  EXPECT_FALSE(buff->IsRented());
}

TEST_F(fx_kinds, ATimedCallbackFiresOnceInTheFirstFrameAtItsTime) {
  auto* fx = RentKind<VORN::FxEntry_Effect_Event>("FX_Effect_Event");
  ASSERT_NE(fx, nullptr);
  std::vector<float> fired;
  fx->RegistEvent([&fired](VORN::FxEntry*) { fired.push_back(engine::Time::time()); });
  const float start = engine::Time::time();
  fx->Play(true);
  Tick(150);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_NEAR(fired[0] - start, 0.5f, kDt + 1e-4f);
  EXPECT_FALSE(fx->IsRented()) << "after its 2 s";
}

TEST_F(fx_kinds, AnArcLandsAfterDistanceOverSpeedAndSendsItsCastWithAHitCountOfTwo) {
  auto* caster = OwnCaster();
  auto* target = Target(32, {5, 0, 0});
  ASSERT_TRUE(caster && target && target->HitTarget());
  auto* arc = RentKind<VORN::FxEntry_Projectile_Parabola>("FX_Proj_Arc");
  ASSERT_NE(arc, nullptr);
  engine::Transform* start = Node(target->HitTarget()->position() - Vector3{5, 0, 0});
  arc->SetPawnControl(caster);
  arc->SetEffectPoint(start);
  arc->SetTarget(target->HitTarget());
  arc->SetTargetPawnControl(target);
  arc->SetupSkillData(601, VORN::detail::Row(VORN::TableManager::skillBasicTable(), int64_t{601}),
                      VORN::detail::Row(VORN::TableManager::skillLevelTable(), int64_t{601}, int64_t{1}), 1, 1);
  arc->transform()->SetPosition(start->position());
  const float t0 = engine::Time::time();
  arc->Play(true);
  float peak = 0.0f;
  for (int i = 0; i < 30; ++i) {
    Tick();
    peak = std::max(peak, arc->transform()->position().y - start->position().y);
  }
  EXPECT_TRUE(caster->sentAt.empty());
  EXPECT_GT(peak, 1.0f) << "an arc of height 0.5 per unit";
  Tick(40);
  ASSERT_EQ(caster->sentAt.size(), 1u);
  EXPECT_NEAR(caster->sentAt[0] - t0, 1.0f, 2 * kDt) << "5 units at 5 a second";
  EXPECT_EQ(caster->comboUseCnts[0], 2);
  EXPECT_FALSE(arc->IsRented());
}

TEST_F(fx_kinds, AFallingStrikeSendsAtTheFireTimeAndShowsItsImpactByItsDelay) {
  auto* caster = OwnCaster();
  auto* target = Target(32, {2, 0, 0});
  ASSERT_TRUE(caster && target);
  for (const auto& [name, impact] : {std::pair{"FX_Proj_MeteoLate", 1.3f}, std::pair{"FX_Proj_MeteoEarly", 0.7f}}) {
    SCOPED_TRACE(name);
    caster->sentAt.clear();
    auto* meteo = RentKind<VORN::FxEntry_Projectile_Meteo>(name);
    ASSERT_NE(meteo, nullptr);
    meteo->SetPawnControl(caster);
    meteo->SetTarget(target->HitTarget());
    meteo->SetTargetPawnControl(target);
    meteo->SetupSkillData(601, VORN::detail::Row(VORN::TableManager::skillBasicTable(), int64_t{601}),
                          VORN::detail::Row(VORN::TableManager::skillLevelTable(), int64_t{601}, int64_t{1}), 1, 1);
    auto* main = meteo->GetComponent<engine::ParticleSystem>();
    const float t0 = engine::Time::time();
    meteo->Play(true);
    float shownAt = -1.0f;
    for (int i = 0; i < 90; ++i) {
      Tick();
      if (shownAt < 0.0f && main->isPlaying()) shownAt = engine::Time::time() - t0;
    }
    ASSERT_EQ(caster->sentAt.size(), 1u);
    EXPECT_NEAR(caster->sentAt[0] - t0, 1.0f, 2 * kDt) << "the fire time";
    EXPECT_NEAR(shownAt, impact, 2 * kDt);
    EXPECT_LT(Vector3::Distance(meteo->transform()->position(), target->CachedTransform()->position()), 1e-5f);
    // Returned once its particles have all lived out.
    for (int i = 0; i < 900 && meteo->IsRented(); ++i) Tick();
    EXPECT_FALSE(meteo->IsRented());
  }
}

}  // namespace
}  // namespace pawntest
