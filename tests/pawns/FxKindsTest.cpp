// The effect kinds on the test clock: a buff's aura and what ends it, its
// bar offset, the timed callback, the arc's landing time, the falling
// strike's order of cast and impact, the linked casting and flight, the
// stretched strike and the buff links.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/ParticleSystem.h"
#include "framework/BaseAssetManager.h"
#include "engine/Time.h"
#include "engine/behavior/BehaviorTree.h"
#include "engine/Renderer.h"
#include "engine/content/SceneContent.h"
#include "pawns/fx/FxClasses.h"
#include "pawns/fx/FxEntry_Attack.h"
#include "pawns/fx/FxFactory.h"
#include "pawns/fx/FxEntry_Beam.h"
#include "pawns/fx/FxEntry_Buff.h"
#include "pawns/fx/FxEntry_Obtain.h"
#include "pawns/fx/FxEntry_Projectile.h"
#include "pawns/kinds/PlayerPawn.h"
#include "shell/SystemSettingDocument.h"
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
  // Entries at the same index in the two lists belong to the same cast.
  std::vector<float> sentAt;
  std::vector<int16_t> comboUseCnts;
  // Takes the place of the send, so a cast ends here with its time on the test clock.
  void SendPkt_CastSkill(int64_t, int64_t, int16_t, int16_t, int16_t comboUseCnt, const Vector3&,
                         std::span<const int32_t>) override {
    sentAt.push_back(engine::Time::time());
    comboUseCnts.push_back(comboUseCnt);
  }
};

class fx_kinds : public PawnTest {
 public:
  // Rents by name, waits up to ten frames, initialises the entry and casts it to the kind asked
  // for. The result is null when nothing was made and also when the entry is of another kind, so
  // callers check it before use.
  template <class T = VORN::FxEntry>
  T* RentKind(const std::string& name) {
    engine::Ref<VORN::FxEntry> got;
    bool called = false;
    zone.fx->RentFx(name, [&](VORN::FxEntry* e) {
      got = e;
      called = true;
    });
    // Waits for the callback and not for an entry, because a name that cannot be made is answered
    // with null.
    for (int i = 0; i < 10 && !called; ++i) Tick();
    if (got) got->Initialized();
    return dynamic_cast<T*>(got.Get());
  }
  // A bare object to follow or aim at. Tests move or destroy it to see how an effect reacts.
  engine::Transform* Node(const Vector3& at) {
    engine::GameObject* go = engine::GameObject::Create("Node");
    go->transform()->SetPosition(at);
    return go->transform();
  }
  // Makes the player's own pawn: its record is put under 0 in dm before the pawn is initialised
  // with that same record. Target() skips that step, which is what separates own casters from
  // others in these tests. Null when the rent fails.
  KindsCaster* OwnCaster() {
    auto record = std::make_shared<VORN::cUserPawnData>(9041, 41, 100, 500);
    record->SetHpMax(1000);
    dm->SetUserPawnData(0, record);
    auto* pawn = RentNow<KindsCaster>(100);
    if (pawn) pawn->InitPawn(record, nullptr);
    return pawn;
  }
  // Makes another player's pawn. The position is set after InitPawn, so it is the one that stands,
  // and the pawn is entered in the zone under its id. Null when the rent fails.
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
  // The effect under test belongs to pawn 31 and buff 9. The first three cases each miss by one
  // thing: the buff id, the pawn id, or the dead flag.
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
    // Pawn id, buff id and end time. The end lies 100 s ahead, so within these few frames only the
    // raised event can end the effect.
    const VORN::FxArg args[] = {31, 9, engine::Time::realtimeSinceStartup() + 100.0f};
    buff->Setup(args);
    buff->Play(true);
    // Ten frames are 0.17 s, past the template's start delay of 0.1 s, so the effect is already
    // following.
    Tick(10);
    EXPECT_LT(Vector3::Distance(buff->transform()->position(), node->position()), 1e-5f) << "follows its node";
    c.raise(bus);
    Tick();
    EXPECT_EQ(buff->IsRented(), !c.ends);
    // Gives back the effects that their event left running. For one that has already ended, a
    // second return changes nothing.
    buff->Return();
  }
  // The end time on the real-time clock, after the start delay.
  auto* buff = RentKind<VORN::FxEntry_Buff>("FX_Buff_Loop");
  ASSERT_NE(buff, nullptr);
  buff->SetTarget(node);
  const VORN::FxArg args[] = {31, 9, engine::Time::realtimeSinceStartup() + 1.0f};
  buff->Setup(args);
  buff->Play(true);
  // 55 frames are 0.92 s, just short of the end, and the ten after them make 1.08 s, just past it.
  Tick(55);
  EXPECT_TRUE(buff->IsRented());
  Tick(10);
  EXPECT_FALSE(buff->IsRented());
  // Already past: ends right after its start delay (0.1 s).
  buff = RentKind<VORN::FxEntry_Buff>("FX_Buff_Loop");
  ASSERT_NE(buff, nullptr);
  buff->SetTarget(node);
  const VORN::FxArg past[] = {31, 9, engine::Time::realtimeSinceStartup() - 1.0f};
  buff->Setup(past);
  buff->Play(true);
  // Four frames are 0.07 s, inside the start delay, and eight are 0.13 s, after it. An end time in
  // the past thus does not cut the delay short.
  Tick(4);
  EXPECT_TRUE(buff->IsRented());
  Tick(4);
  EXPECT_FALSE(buff->IsRented());
}

// A following aura whose particles loop stays on its pawn as long as its
// buff lasts, beyond the minute every other wait is bounded by, and goes
// when the buff's time is over.
TEST_F(fx_kinds, ALongBuffsAuraFollowsUntilTheBuffsEnd) {
  // The particles last 1 s and loop, so they do not end the aura by themselves and the buff's time
  // has to.
  engine::AssetCatalogue::RegisterTemplate("FX_Buff_Aura", [](engine::GameObject& root) {
    auto* ps = root.AddComponent<engine::ParticleSystem>();
    ps->SetDuration(1.0f);
    ps->SetLoop(true);
    root.AddComponent<VORN::FxEntry_Buff>()->SetTemplate(0.0f, false, true, true);
  });
  // The names registered above can be rented only after the locators are read again, so this
  // follows the registration.
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  engine::Transform* node = Node({1, 2, 3});
  auto* aura = RentKind<VORN::FxEntry_Buff>("FX_Buff_Aura");
  ASSERT_NE(aura, nullptr);
  aura->SetTarget(node);
  const VORN::FxArg args[] = {31, 9, engine::Time::realtimeSinceStartup() + 120.0f};
  aura->Setup(args);
  aura->Play(true);
  // 5400 frames at 60 a second are 90 s, beyond a bound of one minute but short of the buff's 120
  // s.
  Tick(90 * 60);
  ASSERT_TRUE(aura->IsRented()) << "a minute and a half in";
  node->SetPosition({4, 2, 3});
  Tick();
  EXPECT_LT(Vector3::Distance(aura->transform()->position(), node->position()), 1e-5f) << "still following";
  // Brings the total to 90 s + 1 frame + 31 s, a second past the end time.
  Tick(31 * 60);
  EXPECT_FALSE(aura->IsRented()) << "the buff's time is over";
}

TEST_F(fx_kinds, ABarBuffFollowsBelowTheBarWithItsRotationAndOnItWithout) {
  engine::Transform* bar = Node({0, 3, 0});
  // The same bar at height 3 serves both: with the bar's rotation the effect hangs 0.2 lower, at
  // 2.8, and without it exactly on the bar.
  for (const auto& [name, expected] : {std::pair{"FX_Buff_Bar", Vector3{0, 2.8f, 0}}, std::pair{"FX_Buff_BarNoRot", Vector3{0, 3, 0}}}) {
    SCOPED_TRACE(name);
    auto* buff = RentKind<VORN::FxEntry_Buff>(name);
    ASSERT_NE(buff, nullptr);
    buff->SetTarget(bar);
    const VORN::FxArg args[] = {31, 9, 0.0f};
    buff->Setup(args);
    buff->Play(true);
    Tick(3);
    EXPECT_LT(Vector3::Distance(buff->transform()->position(), expected), 1e-5f);
  }
  // A lost node ends the effect.
  auto* buff = RentKind<VORN::FxEntry_Buff>("FX_Buff_Bar");
  ASSERT_NE(buff, nullptr);
  // A null node stands for one that was lost. The effect has to end within two frames and not stay
  // where it was.
  buff->SetTarget(nullptr);
  const VORN::FxArg args[] = {31, 9, 0.0f};
  buff->Setup(args);
  buff->Play(true);
  Tick(2);
  EXPECT_FALSE(buff->IsRented());
}

TEST_F(fx_kinds, ATimedCallbackFiresOnceInTheFirstFrameAtItsTime) {
  auto* fx = RentKind<VORN::FxEntry_Effect_Event>("FX_Effect_Event");
  ASSERT_NE(fx, nullptr);
  std::vector<float> fired;
  // Stores the time of each call, so the length of the list also shows a second firing.
  fx->RegistEvent([&fired](VORN::FxEntry*) { fired.push_back(engine::Time::time()); });
  const float start = engine::Time::time();
  fx->Play(true);
  // 150 frames are 2.5 s, which covers the 0.5 s of the callback and the 2 s the effect lives.
  Tick(150);
  ASSERT_EQ(fired.size(), 1u);
  // A frame rarely falls exactly on 0.5 s, so the first one at or after it may be up to one frame
  // late.
  EXPECT_NEAR(fired[0] - start, 0.5f, kDt + 1e-4f);
  EXPECT_FALSE(fx->IsRented()) << "after its 2 s";
}

TEST_F(fx_kinds, AnArcLandsAfterDistanceOverSpeedAndSendsItsCastWithAHitCountOfTwo) {
  auto* caster = OwnCaster();
  auto* target = Target(32, {5, 0, 0});
  // The aim is the pawn's hit point, so that must exist before its position is used below.
  ASSERT_TRUE(caster && target && target->HitTarget());
  auto* arc = RentKind<VORN::FxEntry_Projectile_Parabola>("FX_Proj_Arc");
  ASSERT_NE(arc, nullptr);
  // Placed from the hit point and not from the pawn's feet, so the distance is exactly 5 along x
  // and the height is the same at both ends.
  engine::Transform* start = Node(target->HitTarget()->position() - Vector3{5, 0, 0});
  arc->SetPawnControl(caster);
  arc->SetEffectPoint(start);
  arc->SetTarget(target->HitTarget());
  arc->SetTargetPawnControl(target);
  arc->SetupSkillData(601, VORN::detail::Row(VORN::TableManager::skillBasicTable(), int64_t{601}),
                      VORN::detail::Row(VORN::TableManager::skillLevelTable(), int64_t{601}, int64_t{1}), 1, 1);
  // The effect is put at its start by hand, before Play sets it flying.
  arc->transform()->SetPosition(start->position());
  const float t0 = engine::Time::time();
  arc->Play(true);
  float peak = 0.0f;
  // 30 frames are 0.5 s, half of the flight, so the highest point has been reached but nothing may
  // have been sent. At 0.5 per unit, 5 units give a height of 2.5.
  for (int i = 0; i < 30; ++i) {
    Tick();
    peak = std::max(peak, arc->transform()->position().y - start->position().y);
  }
  EXPECT_TRUE(caster->sentAt.empty());
  EXPECT_GT(peak, 1.0f) << "an arc of height 0.5 per unit";
  // 70 frames in all, 1.17 s, leave some room after the landing at 5 / 5 = 1 s.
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
  // The two templates show their impact 0.3 s after and 0.3 s before the fire time, while the cast
  // must go out at 1 s in both.
  for (const auto& [name, impact] : {std::pair{"FX_Proj_MeteoLate", 1.3f}, std::pair{"FX_Proj_MeteoEarly", 0.7f}}) {
    SCOPED_TRACE(name);
    // The caster serves both cases, so the first one's cast is removed before the second is
    // counted.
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
    // 90 frames are 1.5 s, past the later impact at 1.3 s.
    for (int i = 0; i < 90; ++i) {
      Tick();
      // Keeps only the first frame in which the particles play. If they are not seen, shownAt
      // stays at -1 and the check below fails.
      if (shownAt < 0.0f && main->isPlaying()) shownAt = engine::Time::time() - t0;
    }
    ASSERT_EQ(caster->sentAt.size(), 1u);
    EXPECT_NEAR(caster->sentAt[0] - t0, 1.0f, 2 * kDt) << "the fire time";
    EXPECT_NEAR(shownAt, impact, 2 * kDt);
    // It comes down where the pawn stands, though the target it was given is the hit point.
    EXPECT_LT(Vector3::Distance(meteo->transform()->position(), target->CachedTransform()->position()), 1e-5f);
    // Returned once its particles have all lived out.
    for (int i = 0; i < 900 && meteo->IsRented(); ++i) Tick();
    EXPECT_FALSE(meteo->IsRented());
  }
}

// Where it falls is marked for the fire time: blue under an own caster,
// red under anyone else's.
TEST_F(fx_kinds, AFallingStrikeWarnsOfItsAreaForItsFireTimeInItsCastersColour) {
  auto* own = OwnCaster();
  // Made by Target(), so its record is not the player's own and its strike has to be marked red.
  auto* other = Target(33, {-2, 0, 0});
  auto* target = Target(32, {2, 0, 0});
  ASSERT_TRUE(own && other && target);
  const struct {
    VORN::CharacterPawn* caster;
    VORN::eTeamTags team;
  } cases[] = {{own, VORN::eTeamTags::BlueTeam}, {other, VORN::eTeamTags::RedTeam}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caster->PawnId());
    // The whole list is compared below, so the marks of the case before must go.
    zone.indicators.clear();
    auto* meteo = RentKind<VORN::FxEntry_Projectile_Meteo>("FX_Proj_MeteoLate");
    ASSERT_NE(meteo, nullptr);
    meteo->SetPawnControl(c.caster);
    meteo->SetTarget(target->HitTarget());
    meteo->SetTargetPawnControl(target);
    meteo->SetupSkillData(601, VORN::detail::Row(VORN::TableManager::skillBasicTable(), int64_t{601}),
                          VORN::detail::Row(VORN::TableManager::skillLevelTable(), int64_t{601}, int64_t{1}), 1, 1);
    meteo->Play(true);
    Tick();
    // A mark is logged as the caster's id, the time it shows and the number of its team. The 1.00
    // is the fire time of this template.
    EXPECT_EQ(zone.indicators, std::vector<std::string>{std::to_string(c.caster->PawnId()) + " 1.00 " +
                                                        std::to_string(static_cast<int>(c.team))});
    // Runs until the strike is back, so that a second mark at the impact or later would be found
    // too.
    for (int i = 0; i < 900 && meteo->IsRented(); ++i) Tick();
    EXPECT_EQ(zone.indicators.size(), 1u) << "once per strike";
  }
}

// Writes calls of three sorts into one list with a prefix for each, so a test can compare both the
// names and their order.
struct KindsSoundLog final : VORN::IPawnSound {
  std::vector<std::string> played;
  void PlaySE_CharacterSkill_Loop(engine::Transform*, std::string_view name) override {
    played.push_back("loop " + std::string(name));
  }
  void RemoveLoopPlay(std::string_view name) override { played.push_back("stop " + std::string(name)); }
  void PlaySE(std::string_view name) override { played.push_back("se " + std::string(name)); }
};

TEST_F(fx_kinds, AnAttackEffectLivesItsPlayTimeOverSpeedOrItsParticles) {
  // A play time of 1 s at double speed gives 0.5 s, or 30 frames. With a play time of 0 the
  // particles decide, and their duration takes 60 frames.
  for (const auto& [playTime, speed, frames] : {std::tuple{1.0f, 2.0f, 30}, std::tuple{0.0f, 1.0f, 60}}) {
    SCOPED_TRACE(playTime);
    auto* fx = RentKind<VORN::FxEntry_Attack>("FX_Atk_Timed");
    ASSERT_NE(fx, nullptr);
    fx->SetFxSpeed(speed);
    fx->SetPlayTime(playTime);
    fx->Play(true);
    // Stops two frames before the expected end, which catches an effect that leaves early. The
    // upper bound below is wide, because particles may live on after the duration.
    Tick(frames - 2);
    EXPECT_TRUE(fx->IsRented());
    // A particle system lives out its particles after its duration.
    for (int i = 0; i < 600 && fx->IsRented(); ++i) Tick();
    EXPECT_FALSE(fx->IsRented());
  }
}

TEST_F(fx_kinds, AHitObservingEffectFollowsTheWeaponUntilTheHitAndStaysAtTheImpact) {
  auto* caster = Target(31, {0, 0, 0});
  ASSERT_NE(caster, nullptr);
  auto* fx = RentKind<VORN::FxEntry_Attack_Basic>("FX_Atk_HitObserve");
  ASSERT_NE(fx, nullptr);
  engine::Transform* weapon = Node({1, 1, 0});
  fx->SetPawnControl(caster);
  fx->SetEffectPoint(weapon);
  // Two seconds are far more than the seven frames this test runs, so an end by play time cannot
  // be mistaken for the one at the bottom.
  fx->SetPlayTime(2.0f);
  fx->Play(true);
  Tick(2);
  weapon->SetPosition({2, 1, 0});
  Tick();
  EXPECT_LT(Vector3::Distance(fx->transform()->position(), {2, 1, 0}), 1e-5f) << "follows before the hit";
  // The hit comes after a frame in which the effect stood at (2, 1, 0), and before the weapon
  // moves on. That point is therefore the impact it has to keep.
  caster->TargetHit(1);
  weapon->SetPosition({3, 1, 0});
  Tick(2);
  EXPECT_LT(Vector3::Distance(fx->transform()->position(), {2, 1, 0}), 1e-5f) << "stays at the impact";
  EXPECT_FALSE(fx->IsHitObserveLink());
  // The effect no longer follows the node at this point, yet it still ends when the node is
  // destroyed.
  engine::Object::Destroy(weapon->gameObject());
  Tick(2);
  EXPECT_FALSE(fx->IsRented()) << "its node gone";
}

TEST_F(fx_kinds, AnInteractionEventOfItsIndexPlaysBothInteractiveDependantsAndReturnsOnce) {
  auto* caster = Target(31, {0, 0, 0});
  ASSERT_TRUE(caster && caster->Model());
  auto* fx = RentKind<VORN::FxEntry_Attack_Dependance>("FX_Atk_Dep");
  ASSERT_NE(fx, nullptr);
  int ended = 0;
  // Counts the ends, so an effect returned both by the event and by its own course would show as
  // 2.
  fx->SetRegisterEndCallback([&ended] { ++ended; });
  fx->SetPawnControl(caster);
  fx->SetEffectPoint(Node({4, 0, 4}));  // followed: where the effect stands
  fx->SetInteractionIndex(77);
  fx->Play(true);
  // Neither index 0 nor the neighbouring 78 may set off an effect that waits for 77.
  for (int64_t index : {int64_t{0}, int64_t{78}}) bus->OnLongArgEvent(VORN::eEventType::INTERACTION_FX, index);
  Tick(3);
  EXPECT_TRUE(fx->IsRented());
  // Only the effect itself is out, so its interactive dependants have not been rented ahead of the
  // event.
  EXPECT_EQ(zone.fx->ActiveCount(), 1u);
  // The return happens inside the event call, so it is checked before a frame runs. The dependants
  // may take a few frames to appear, hence the ticks after it.
  bus->OnLongArgEvent(VORN::eEventType::INTERACTION_FX, 77);
  EXPECT_FALSE(fx->IsRented());
  EXPECT_EQ(ended, 1);
  Tick(4);
  std::vector<std::string> names;
  for (auto* e : engine::Object::FindObjectsOfType<VORN::FxEntry>(false))
    if (e->IsRented()) names.push_back(e->FxName());
  // The order in which objects are found is not part of the check, so the names are sorted.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"FX_Hit_Sword_01", "FX_Skill_Slash"}));
  for (auto* e : engine::Object::FindObjectsOfType<VORN::FxEntry>(false))
    if (e->IsRented()) { EXPECT_LT(Vector3::Distance(e->transform()->position(), {4, 0, 4}), 1e-5f) << e->FxName(); }
}

TEST_F(fx_kinds, AThrowStopsAtItsPointAndAFlightTimeOfZeroArrivesAtOnce) {
  engine::Transform* target = Node({10, 0, 0});
  // The second value is the expected flight in frames: 30 for the ordinary throw and a single
  // frame for the one with a flight time of 0.
  for (const auto& [name, frames] : {std::pair{"FX_Atk_Throw", 30}, std::pair{"FX_Atk_Throw0", 1}}) {
    SCOPED_TRACE(name);
    auto* fx = RentKind<VORN::FxEntry_Attack_Throw>(name);
    ASSERT_NE(fx, nullptr);
    fx->transform()->SetPosition({0, 0, 0});
    fx->SetTarget(target);
    fx->Play(true);
    float farthest = 0.0f;
    for (int i = 0; i < frames + 5; ++i) {
      Tick();
      // Keeps the largest x of the whole run, so an overshoot of a single frame is caught too.
      farthest = std::max(farthest, fx->transform()->position().x);
      // A flight time of 0 must not end up as a division that leaves the position infinite or not
      // a number.
      EXPECT_TRUE(std::isfinite(fx->transform()->position().x));
    }
    EXPECT_LE(farthest, 10.0f + 1e-4f) << "never past the point";
    // The effect may stop up to 0.2 short of the 10 units and still count as arrived.
    EXPECT_GT(farthest, 9.8f - 1e-4f);
  }
}

TEST_F(fx_kinds, AnInstalledEffectOutlivesItsCastersCrowdControlAndEndsWithItsSkillObject) {
  KindsSoundLog sound;
  // Swaps in the sound log and keeps the fixture's other services. The log is a local, so the
  // services point at it only for the length of this test.
  VORN::PawnServices::Set({&pawnWorld, &windows, &sound, &camera, &floating});
  auto* fx = RentKind<VORN::FxEntry_Attack_Install>("FX_Atk_Install");
  ASSERT_NE(fx, nullptr);
  // Two ids are in play: 70 is the skill object the effect shows, and 31 is the caster it is bound
  // to. The events below use one or the other.
  fx->SetPawnId(70);
  fx->SetBindingPawnId(31);
  fx->Play(true);
  Tick(3);
  // With false the event reports the caster's crowd control, which the effect outlives. With true,
  // further down, the caster has left and the effect goes with it.
  bus->OnRemoveFxEvent(31, false);
  bus->OnSkillDisappearEvent(71);
  Tick();
  EXPECT_TRUE(fx->IsRented()) << "a knock-back, or another object";
  bus->OnSkillDisappearEvent(70);
  EXPECT_FALSE(fx->IsRented());
  // One start and one stop, in that order. A loop that was not stopped would leave only the first
  // entry.
  EXPECT_EQ(sound.played, (std::vector<std::string>{"loop SND_Zone", "stop SND_Zone"}));
  // The owner's disappearance ends one too.
  fx = RentKind<VORN::FxEntry_Attack_Install>("FX_Atk_Install");
  ASSERT_NE(fx, nullptr);
  fx->SetPawnId(72);
  fx->SetBindingPawnId(31);
  fx->Play(true);
  bus->OnRemoveFxEvent(31, true);
  EXPECT_FALSE(fx->IsRented());
}

TEST_F(fx_kinds, ALootFlightEndsAtItsSpeedCapWithThePickupSound) {
  KindsSoundLog sound;
  VORN::PawnServices::Set({&pawnWorld, &windows, &sound, &camera, &floating});
  // 500 units away, so the flight comes to its speed cap before it could arrive.
  engine::Transform* leader = Node({500, 0, 0});
  struct Case {
    const char* name;
    float cap;
  } cases[] = {{"FX_Obtain", VORN::FxEntry_Obtain::kSpeedCap}, {"FX_Obtain_New", VORN::FxEntry_Obtain_New::kSpeedCap}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sound.played.clear();
    // Rented as the base type, since the two cases are different classes.
    auto* fx = RentKind(c.name);
    ASSERT_NE(fx, nullptr);
    const VORN::FxArg start[] = {Vector3{1, 0, 1}};
    fx->Setup(start);
    fx->SetTarget(leader);
    fx->Play(true);
    // The scatter (none, or 1 unit at 4/s), the 1 s pause, then 0.5 a frame
    // from 1 up to the cap.
    Tick(60);
    EXPECT_TRUE(fx->IsRented());
    for (int i = 0; i < 200 && fx->IsRented(); ++i) Tick();
    EXPECT_FALSE(fx->IsRented());
    // The speed is read after the return, so it is the value at which the flight stopped. Each
    // class has its own CurSpeed, hence the two casts.
    const float speed = std::string(c.name) == "FX_Obtain" ? dynamic_cast<VORN::FxEntry_Obtain*>(fx)->CurSpeed()
                                                           : dynamic_cast<VORN::FxEntry_Obtain_New*>(fx)->CurSpeed();
    // The flight stops in the first frame at or above the cap. One frame adds 0.5, so the last
    // speed is less than one such step over it.
    EXPECT_GE(speed, c.cap);
    EXPECT_LT(speed, c.cap + 0.5f + 1e-4f);
    EXPECT_EQ(sound.played, std::vector<std::string>{"se SE_UI_GET_GOODS"});
  }
}

// A loot flight whose template never moves it (no spreading speed, or no
// speed to gather) or whose trails are all gone still ends, back in its
// pool with the pickup sound, instead of hanging where it was for good.
TEST_F(fx_kinds, ALootFlightThatCannotMoveStillEndsAndGoesBack) {
  KindsSoundLog sound;
  VORN::PawnServices::Set({&pawnWorld, &windows, &sound, &camera, &floating});
  // Registers a flight under the given name, with or without a trail object. The inner function
  // runs later, when the effect is made, so it holds f and trails by value.
  const auto flight = [](const char* name, VORN::sObtainFlight f, bool trails) {
    engine::AssetCatalogue::RegisterTemplate(name, [f, trails](engine::GameObject& r) {
      r.AddComponent<engine::ParticleSystem>()->SetDuration(1.0f);
      // Without trails the plain kind is added and the function ends here, so a template gets only
      // one of the two kinds.
      if (!trails) return void(r.AddComponent<VORN::FxEntry_Obtain>()->SetTemplate(f));
      engine::GameObject* t = engine::GameObject::Create("Trail");
      t->transform()->SetParent(r.transform(), false);
      r.AddComponent<VORN::FxEntry_Obtain_New>()->SetTemplate(f, {engine::Ref<engine::Transform>(t->transform())});
    });
  };
  // The fifth value is the spreading speed and the sixth the speed the gathering starts from. With
  // 0 in the fifth, a loot that should scatter by one unit would never cover it.
  flight("FX_Obtain_NoSpread", {1, 1, 0, 0, 0.0f, 1.0f, 0.5f}, false);
  // No scatter at all, and neither a starting speed nor an increase, so the speed stays at 0 and
  // cannot reach the cap.
  flight("FX_Obtain_Stalled", {0, 0, 0, 0, 4.0f, 0.0f, 0.0f}, false);
  flight("FX_Obtain_New_NoSpread", {1, 1, 0, 0, 0.0f, 1.0f, 0.5f}, true);
  flight("FX_Obtain_New_TrailsGone", {1, 1, 0, 0, 4.0f, 1.0f, 0.5f}, true);
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  engine::Transform* leader = Node({500, 0, 0});
  for (const char* name : {"FX_Obtain_NoSpread", "FX_Obtain_Stalled", "FX_Obtain_New_NoSpread", "FX_Obtain_New_TrailsGone"}) {
    SCOPED_TRACE(name);
    sound.played.clear();
    auto* fx = RentKind(name);
    ASSERT_NE(fx, nullptr);
    const VORN::FxArg start[] = {Vector3{1, 0, 1}};
    fx->Setup(start);
    fx->SetTarget(leader);
    // The trails are destroyed between renting and playing, so the effect starts with references
    // to objects that are gone.
    if (std::string(name) == "FX_Obtain_New_TrailsGone")
      for (engine::Transform* t : fx->GetComponentsInChildren<engine::Transform>(true))
        if (t->gameObject()->name() == "Trail") engine::Object::Destroy(t->gameObject());
    fx->Play(true);
    // 300 frames are 5 s, enough for the pause and a full flight. An effect still rented after
    // that is hanging.
    for (int i = 0; i < 300 && fx->IsRented(); ++i) Tick();
    EXPECT_FALSE(fx->IsRented());
    EXPECT_EQ(sound.played, std::vector<std::string>{"se SE_UI_GET_GOODS"});
  }
}

TEST_F(fx_kinds, EightReverseArcsFanOutAlongTheSevenDirectionsAndTheFirstAloneSendsItsCast) {
  engine::AssetCatalogue::RegisterTemplate("FX_Proj_Fan", [](engine::GameObject& root) {
    auto* ps = root.AddComponent<engine::ParticleSystem>();
    ps->SetDuration(1.0f);
    auto* fan = root.AddComponent<VORN::FxEntry_Projectile_ParabolaReverse>();
    fan->SetTemplate(10.0f, false, 1, false, "");
    // A height of 0.5 per unit and eight arcs in all. Over the 4 units of this test that gives the
    // height of 2 used below.
    fan->SetReverseTemplate(0.5f, 8);
  });
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  auto* caster = OwnCaster();
  auto* target = Target(32, {4, 0, 0});
  ASSERT_TRUE(caster && target);
  auto* fan = RentKind<VORN::FxEntry_Projectile_ParabolaReverse>("FX_Proj_Fan");
  ASSERT_NE(fan, nullptr);
  // The reverse flight starts at the target and comes home, so SetTarget gets the far node and
  // SetEffectPoint the near one.
  engine::Transform* from = Node({4, 0, 0});
  engine::Transform* home = Node({0, 0, 0});
  fan->SetPawnControl(caster);
  fan->SetEffectPoint(home);
  fan->SetTarget(from);
  fan->SetTargetPawnControl(target);
  fan->SetupSkillData(601, VORN::detail::Row(VORN::TableManager::skillBasicTable(), int64_t{601}),
                      VORN::detail::Row(VORN::TableManager::skillLevelTable(), int64_t{601}, int64_t{1}), 1, 1);
  const float t0 = engine::Time::time();
  fan->Play(true);
  // The flight takes 0.4 s, or 24 frames, so six frames are a progress of 0.25.
  Tick(6);
  // At progress 0.25 every arc stands 1.125 x its direction off the line,
  // whose point is x = 4 x 0.84375 (4 units from the target home, height 2).
  std::vector<std::tuple<float, float, float>> offsets;
  for (auto* arc : engine::Object::FindObjectsOfType<VORN::FxEntry_Projectile_ParabolaReverse>(false)) {
    const Vector3 off = (arc->transform()->position() - Vector3{4.0f * 0.84375f, 0, 0}) / 1.125f;
    // Rounding to thousandths removes the float noise, so the tuples can be sorted and compared
    // exactly.
    offsets.emplace_back(std::round(off.x * 1000) / 1000, std::round(off.y * 1000) / 1000, std::round(off.z * 1000) / 1000);
  }
  std::vector<std::tuple<float, float, float>> expected;
  for (int i = 0; i < 8; ++i) {
    const Vector3 d = VORN::FxEntry_Projectile_ParabolaReverse::Direction(i);
    expected.emplace_back(std::round(d.x * 1000) / 1000, std::round(d.y * 1000) / 1000, std::round(d.z * 1000) / 1000);
  }
  // Arcs are found in no promised order, so both lists are sorted. The direction used twice stays
  // in both of them twice, which keeps the check on the number of arcs.
  std::sort(offsets.begin(), offsets.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(offsets, expected) << "directions 0 to 6, then 0 again";
  EXPECT_EQ(VORN::FxEntry_Projectile_ParabolaReverse::Direction(7), VORN::FxEntry_Projectile_ParabolaReverse::Direction(0));
  // 4 units at 10 a second: all land after 0.4 s; one cast, the copies gone.
  Tick(24);
  // Eight arcs have landed, but only the rented one may send. A copy that also sent would raise
  // this count.
  ASSERT_EQ(caster->sentAt.size(), 1u);
  EXPECT_NEAR(caster->sentAt[0] - t0, 0.4f, 2 * kDt);
  EXPECT_FALSE(fan->IsRented());
  Tick(2);
  size_t alive = 0;
  // Searches inactive objects as well, so a copy that was only switched off and not destroyed
  // would still be counted.
  for (auto* arc : engine::Object::FindObjectsOfType<VORN::FxEntry_Projectile_ParabolaReverse>(true))
    alive += arc != fan;
  EXPECT_EQ(alive, 0u) << "the copies destroy themselves";
}

// The linked kinds' templates: a flight of 0.5 s with and without a burst
// after it, and castings (1 s of particles, none living on) launching it.
void RegisterLinkFx() {
  // With a start lifetime of 0 no particle outlasts the system, so it ends at its duration of
  // exactly 1 s. The casting that waits for its particles relies on this for its 60 frames.
  auto withParticles = [](engine::GameObject& root) {
    auto* ps = root.AddComponent<engine::ParticleSystem>();
    ps->SetDuration(1.0f);
    ps->SetStartLifetime(0.0f);
    ps->SetLoop(false);
  };
  engine::AssetCatalogue::RegisterTemplate("FX_Link_Burst", [withParticles](engine::GameObject& r) {
    withParticles(r);
    r.AddComponent<TestFx>();
  });
  // An empty next name makes a flight that ends without handing over.
  for (const auto& [name, next] : {std::pair{"FX_Link_Flight", "FX_Link_Burst"}, std::pair{"FX_Link_FlightEnd", ""}})
    engine::AssetCatalogue::RegisterTemplate(name, [withParticles, next = std::string(next)](engine::GameObject& r) {
      withParticles(r);
      r.AddComponent<VORN::FxEntry_LinkProjectile>()->SetTemplate(next, 0.5f);
    });
  struct Cast {
    const char* name;
    float create, play;
  };
  // The first casting launches at its create time of 0.5 s. The second has 0 for both times and so
  // waits until its particles are over.
  for (const Cast c : {Cast{"FX_Link_CastTimed", 0.5f, 1.0f}, Cast{"FX_Link_CastAfter", 0.0f, 0.0f}})
    engine::AssetCatalogue::RegisterTemplate(c.name, [withParticles, c](engine::GameObject& r) {
      withParticles(r);
      r.AddComponent<VORN::FxEntry_LinkCasting>()->SetLinkTemplate("FX_Link_Flight", c.create, c.play);
    });
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
}

// Finds a rented effect by kind and name, or null. The tests need it because the linked effects
// are rented by other effects, so no callback hands them over.
template <class T>
T* LinkPlaying(const std::string& name) {
  for (auto* fx : engine::Object::FindObjectsOfType<T>(false))
    if (fx->FxName() == name && fx->IsRented()) return fx;
  return nullptr;
}

TEST_F(fx_kinds, ALinkedFlightLandsAtItsTimeAndHandsOverToItsNextEffectThere) {
  RegisterLinkFx();
  for (const bool withNext : {false, true}) {
    SCOPED_TRACE(withNext ? "with a next effect" : "without");
    const std::string name = withNext ? "FX_Link_Flight" : "FX_Link_FlightEnd";
    auto* flight = RentKind<VORN::FxEntry_LinkProjectile>(name);
    ASSERT_NE(flight, nullptr);
    flight->transform()->SetPosition({0, 0, 0});
    flight->SetTargetPos({3, 0, 0});
    // The flight is part of this count. Once it has landed with nothing after it, the count must
    // be lower by at least one.
    const size_t before = zone.fx->ActiveCount();
    flight->Play(true);
    Tick(15);  // the play frame's step and 15 more: 16 of the 30
    // 16 of 30 steps over 3 units is x = 1.6.
    EXPECT_NEAR(flight->transform()->position().x, 3.0f * 16.0f / 30.0f, 1e-3f);
    EXPECT_TRUE(flight->IsRented());
    Tick(20);
    EXPECT_FALSE(flight->IsRented()) << "landed";
    TestFx* burst = LinkPlaying<TestFx>("FX_Link_Burst");
    EXPECT_EQ(burst != nullptr, withNext);
    if (burst) {
      EXPECT_LT(Vector3::Distance(burst->transform()->position(), {3, 0, 0}), 1e-4f);
      EXPECT_EQ(burst->plays, 1);
      burst->Return();
    } else {
      EXPECT_LE(zone.fx->ActiveCount(), before - 1) << "nothing rented after it";
    }
  }
}

TEST_F(fx_kinds, ALinkedCastingLaunchesAtItsCreateTimeOrAfterItsParticlesAndNotForADeadCaster) {
  RegisterLinkFx();
  KindsCaster* caster = OwnCaster();
  VORN::PlayerPawn* target = Target(52, {4, 0, 0});
  ASSERT_TRUE(caster && target);
  // Without its behaviour tree the caster does not act on its own death, so the state set below is
  // what the casting sees.
  caster->BehaviorTree()->DisableBehavior();  // its death is only a state here
  struct Case {
    const char* name;
    bool dies;
    // The create time of 0.5 s is 30 frames and the particles' 1 s is 60. The dead caster comes
    // last, since the pawn is shared and stays dead.
    int launchFrames;  // frames until the flight flies; -1 never
  } cases[] = {{"FX_Link_CastTimed", false, 30}, {"FX_Link_CastAfter", false, 60}, {"FX_Link_CastTimed", true, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.dies ? " dead caster" : ""));
    auto* casting = RentKind<VORN::FxEntry_LinkCasting>(c.name);
    ASSERT_NE(casting, nullptr);
    casting->SetPawnControl(caster);
    casting->SetTargetPawnControl(target);
    casting->transform()->SetPosition({0, 0, 0});
    casting->Play(true);
    // The caster dies after the casting has begun, so the casting itself has to notice before it
    // launches.
    if (c.dies) caster->SetState(VORN::ePawnState::STATE_DEAD);
    int frames = 0;
    VORN::FxEntry_LinkProjectile* flight = nullptr;
    // Stops in the first frame that shows the flight, or gives up after 100, well past the later
    // launch at 60.
    while (!flight && frames < 100) {
      Tick();
      ++frames;
      flight = LinkPlaying<VORN::FxEntry_LinkProjectile>("FX_Link_Flight");
    }
    if (c.launchFrames < 0) {
      EXPECT_EQ(flight, nullptr);
      EXPECT_FALSE(casting->IsRented()) << "a dead caster returns the casting";
      continue;
    }
    ASSERT_NE(flight, nullptr);
    // Renting the flight can take a few frames on top of the launch time, hence the slack of 3.
    EXPECT_NEAR(frames, c.launchFrames, 3);
    // It flies from the casting towards where the target stood at the start.
    Tick(40);
    EXPECT_LT(Vector3::Distance(LinkPlaying<TestFx>("FX_Link_Burst")->transform()->position(), {4, 0, 0}), 1e-4f);
    // The burst goes back so that the search by name in the next case cannot find this one.
    LinkPlaying<TestFx>("FX_Link_Burst")->Return();
    Tick(40);
    EXPECT_FALSE(casting->IsRented());
  }
}

TEST_F(fx_kinds, AStretchedStrikeReachesItsTargetOnceOrEveryFrame) {
  for (const bool repeat : {false, true}) {
    const std::string name = repeat ? "FX_Beam_StretchRepeat" : "FX_Beam_Stretch";
    engine::AssetCatalogue::RegisterTemplate(name, [repeat](engine::GameObject& root) {
      auto* ps = root.AddComponent<engine::ParticleSystem>();
      ps->SetDuration(1.0f);
      // With no particles living on, the strike ends at its duration of 1 s, which the 70 frames
      // at the end rely on.
      ps->SetStartLifetime(0.0f);
      ps->SetLoop(false);
      root.AddComponent<VORN::FxEntry_Attack_Stretch>()->SetTemplate(nullptr, {0, 1, 0}, 2.0f, repeat);
    });
  }
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  for (const bool repeat : {false, true}) {
    SCOPED_TRACE(repeat ? "every frame" : "once");
    auto* strike = RentKind<VORN::FxEntry_Attack_Stretch>(repeat ? "FX_Beam_StretchRepeat" : "FX_Beam_Stretch");
    ASSERT_NE(strike, nullptr);
    // At height 1, the same as the strike's own offset, so the raised strike looks straight along
    // z and the distance is exactly 6.
    engine::Transform* target = Node({0, 1, 6});
    strike->transform()->SetPosition({0, 0, 0});
    strike->SetTarget(target);
    strike->Play(true);
    // Raised by its offset, it faces the point 6 away: 3 lengths of 2.
    EXPECT_NEAR(strike->transform()->position().y, 1.0f, 1e-5f);
    EXPECT_NEAR(strike->transform()->localScale().z, 3.0f, 1e-4f);
    EXPECT_NEAR(strike->transform()->forward().z, 1.0f, 1e-4f);
    target->SetPosition({0, 1, 10});
    Tick(2);
    // The target is now 10 away. The repeating strike measures again, 10 / 2 = 5, while the other
    // keeps the 6 / 2 = 3 from its start.
    EXPECT_NEAR(strike->transform()->localScale().z, repeat ? 5.0f : 3.0f, 1e-4f);
    Tick(70);
    EXPECT_FALSE(strike->IsRented()) << "back once its particles end";
  }
}

// A hero that keeps the targets of its casts.
class ChainCaster : public VORN::PlayerPawn {
  VORN_ENGINE_TYPE(ChainCaster, VORN::PlayerPawn)

 public:
  // One list of ids per cast. They are copied, as the span passed in is only a view of the
  // sender's data.
  std::vector<std::vector<int32_t>> targets;
  std::vector<int16_t> uses;
  void SendPkt_CastSkill(int64_t, int64_t, int16_t, int16_t, int16_t comboUseCnt, const Vector3&,
                         std::span<const int32_t> ids) override {
    targets.emplace_back(ids.begin(), ids.end());
    uses.push_back(comboUseCnt);
  }
};

// A chain rooted in the effect of the name, on four targets in a row,
// with a skill of target count 3 hit three times.
void ChainOfThreeTargets(fx_kinds& t, const std::string& name) {
  // This caster too is made with the record under 0 in dm, so it is the player's own and its chain
  // sends casts.
  auto record = std::make_shared<VORN::cUserPawnData>(9042, 42, 100, 500);
  record->SetHpMax(1000);
  t.dm->SetUserPawnData(0, record);
  auto* caster = t.RentNow<ChainCaster>(100);
  ASSERT_NE(caster, nullptr);
  caster->InitPawn(record, nullptr);
  std::vector<VORN::PlayerPawn*> targets;
  // Ids 81 to 84 stand at x = 2, 4, 6 and 8. The fourth is there to show that the chain stops at
  // three.
  for (int32_t i = 0; i < 4; ++i) targets.push_back(t.Target(81 + i, {2.0f + 2.0f * static_cast<float>(i), 0, 0}));
  t.zone.nearbyIds = {81, 82, 83, 84};
  auto* root = t.RentKind<VORN::FxEntry_Attack_Chain>(name);
  ASSERT_NE(root, nullptr);
  root->SetPawnControl(caster);
  // Only the first target is given; the other two have to come from the search among the zone's
  // nearby ids.
  root->SetTargetPawnControl(targets[0]);
  root->Play(true);
  EXPECT_TRUE(root->IsSelfSkillCastFx());
  const auto basic = VORN::detail::Row(VORN::TableManager::skillBasicTable(), int64_t{602});
  const auto level = VORN::detail::Row(VORN::TableManager::skillLevelTable(), int64_t{602}, int64_t{1});
  // The lists expected below hold only for a skill with three targets, so the table row is checked
  // first.
  ASSERT_TRUE(basic && level && level->SKILL_TARGET_COUNT == 3);
  for (int hit = 1; hit <= 3; ++hit) {
    root->CastSkill_TargetSearch(602, basic, level, 1, static_cast<int16_t>(hit), {0, 0, 0});
    // A new link may take a few frames to be rented, and the next hit needs it in place.
    t.Tick(4);
  }
  // The cast goes out before the search of the same hit, so a new target appears one hit later: 81
  // alone first, then with 82, then with 83.
  EXPECT_EQ(caster->targets, (std::vector<std::vector<int32_t>>{{81}, {81, 82}, {81, 82, 83}}));
  EXPECT_EQ(caster->uses, (std::vector<int16_t>{1, 1, 1}));
  const auto links = root->GetChilds();
  ASSERT_EQ(links.size(), 3u) << "two links after the first, no fourth";
  EXPECT_EQ(links[2]->TargetPawnControl(), targets[2]);
  EXPECT_LT(Vector3::Distance(links[1]->transform()->position(), targets[0]->HitTarget()->position()), 1e-4f)
      << "a link starts at the previous target";
  // The root ends the chain at its play time.
  t.Tick(300);
  // 300 frames are 5 s, on top of the 12 frames the hits took.
  for (auto* link : links) EXPECT_FALSE(link->IsRented());
}

TEST_F(fx_kinds, AChainOfThreeTargetsGainsTwoLinksAndSendsTheIdsKnownBeforeEachSearch) {
  engine::AssetCatalogue::RegisterTemplate("FX_Beam_Chain", [](engine::GameObject& root) {
    root.AddComponent<engine::ParticleSystem>()->SetDuration(1.0f);
    // The template names itself as its link effect, so the links are made from the same template
    // as the root.
    root.AddComponent<VORN::FxEntry_Attack_Chain>()->SetChainTemplate(5.0f, "FX_Beam_Chain", 1.0f);
  });
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  ChainOfThreeTargets(*this, "FX_Beam_Chain");
}

TEST_F(fx_kinds, ARayDrawsExtraRaysBetweenItsFurtherTargetsAndDropsThemWhenItsTargetIsReused) {
  engine::AssetCatalogue::RegisterTemplate("FX_Beam_Ray", [](engine::GameObject& root) {
    auto* ps = root.AddComponent<engine::ParticleSystem>();
    ps->SetDuration(1.0f);
    ps->SetStartLifetime(0.0f);
    // It names itself for the extra rays, so they are of the same class as the ray and rented()
    // below counts both.
    root.AddComponent<VORN::FxEntry_Attack_Connect>()->SetConnectTemplate(10.0f, "FX_Beam_Ray", "", 1.0f, 0.0f);
  });
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  KindsCaster* caster = OwnCaster();
  ASSERT_NE(caster, nullptr);
  std::vector<VORN::PlayerPawn*> targets;
  for (int32_t i = 0; i < 4; ++i) targets.push_back(Target(71 + i, {2.0f + 2.0f * static_cast<float>(i), 0, 0}));
  for (auto* t : targets) ASSERT_NE(t, nullptr);
  auto* ray = RentKind<VORN::FxEntry_Attack_Connect>("FX_Beam_Ray");
  ASSERT_NE(ray, nullptr);
  ray->SetPawnControl(caster);
  ray->SetTargetPawnControl(targets[0]);
  ray->Play(true);
  // The first id is the pawn that the ray already points at; the other three call for extra rays.
  const int32_t four[] = {71, 72, 73, 74};
  ray->SetTargetPawnIds(four);
  Tick(4);
  auto rented = [] {
    std::vector<VORN::FxEntry_Attack_Connect*> out;
    for (auto* fx : engine::Object::FindObjectsOfType<VORN::FxEntry_Attack_Connect>(false))
      if (fx->IsRented()) out.push_back(fx);
    return out;
  };
  ASSERT_EQ(ray->ExtraRayCount(), 3u) << "four pawns, three rays between them";
  // The three extra rays and the ray itself.
  EXPECT_EQ(rented().size(), 4u);
  std::vector<float> starts;
  // Leaves out the ray itself, which belongs to the caster, and rounds away small differences
  // between the pawn and its hit point.
  for (auto* r : rented())
    if (r != ray) starts.push_back(std::round(r->transform()->position().x));
  std::sort(starts.begin(), starts.end());
  EXPECT_EQ(starts, (std::vector<float>{2, 4, 6})) << "each from a pawn towards the next";
  const int32_t two[] = {71, 72};
  ray->SetTargetPawnIds(two);
  // Two pawns need only one ray between them. The count drops within the call, before a frame has
  // run.
  EXPECT_EQ(ray->ExtraRayCount(), 1u) << "the first two go back, one is kept";
  Tick();
  EXPECT_EQ(rented().size(), 2u);
  // The target's object goes back to the pool and is another pawn's.
  factory->ReturnPawn(targets[0]);
  Tick(2);
  EXPECT_EQ(ray->ExtraRayCount(), 0u);
  EXPECT_EQ(rented().size(), 1u) << "the ray itself waits, hidden";
  EXPECT_FALSE(ray->AnyParticlePlaying());
  // Without a target the ray stays rented and does not end, so the test gives it back itself.
  ray->Return();
}

TEST_F(fx_kinds, ABarrackDependantIsSetUpWhenMadeAndPooledUnderTheDefaultLimit) {
  engine::AssetCatalogue::RegisterTemplate("FX_Barrack_Dep", [](engine::GameObject& root) {
    root.AddComponent<engine::ParticleSystem>()->SetDuration(1.0f);
    engine::GameObject* child = engine::GameObject::Create("Glow");
    child->transform()->SetParent(root.transform(), false);
    child->AddComponent<engine::ParticleSystem>();
    root.AddComponent<VORN::FxEntry_Barrack_Dependance>();
  });
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  // The default limit keeps one, the others would keep three.
  VORN::SystemSettingDocument::SetInst(VORN::SystemSettingDocument::Parse(
      R"({"_factoryCountLimitValue": 1, "_factoryCountHighLimitValue": 3, "_factoryCountVeryHighLimitValue": 3})"));
  std::vector<VORN::FxEntry*> made;
  for (int i = 0; i < 3; ++i) {
    engine::Ref<VORN::FxEntry> got;
    // Rents directly and not through RentKind, which would call Initialized and so hide whether
    // the effect was set up when it was made.
    zone.fx->RentFx("FX_Barrack_Dep", [&got](VORN::FxEntry* e) { got = e; });
    for (int f = 0; f < 10 && !got; ++f) Tick();
    ASSERT_TRUE(got);
    made.push_back(got.Get());
  }
  // Made and set up: both systems play with it, no Initialized asked.
  made[0]->Play(true);
  EXPECT_TRUE(made[0]->AnyParticlePlaying());
  // Asks for the very high limit of 3, which would keep the three entries. Only the default limit
  // of 1 leaves a single one.
  for (auto* e : made) e->Return(VORN::eFactoryPoolingCountType::VERY_HIGH);
  Tick(2);
  size_t kept = 0;
  // Counts the entries that still exist but are not rented, which are the pooled ones. A surplus
  // entry has been destroyed and is no longer found.
  for (auto* e : engine::Object::FindObjectsOfType<VORN::FxEntry_Barrack_Dependance>(true)) kept += !e->IsRented();
  EXPECT_EQ(kept, 1u) << "the default limit, whatever the return asked";
  // The settings are a shared instance, so the limit of 1 would otherwise carry over into later
  // tests.
  PoolLimit(8);
}

TEST_F(fx_kinds, AVfxLineTakesOnePointPerTargetNodeAtItsFirstRun) {
  for (const size_t nodes : {size_t{1}, size_t{3}}) {
    SCOPED_TRACE(nodes);
    engine::GameObject* go = engine::GameObject::Create("Line");
    auto* line = go->AddComponent<engine::LineRenderer>();
    line->SetPositionCount(2);
    auto* sizing = go->AddComponent<VORN::VFXLine>();
    // The nodes are added before the first frame, as the line takes its number of points when it
    // first runs.
    for (size_t i = 0; i < nodes; ++i) sizing->targetObjects.emplace_back(Node({static_cast<float>(i), 0, 0}));
    Tick();
    EXPECT_EQ(sizing->Line(), line);
    // Three nodes make three points. With a single node there is nothing to join, so the 2 set
    // above remain.
    EXPECT_EQ(line->positionCount(), nodes > 1 ? 3 : 2) << "one node leaves the authored count";
  }
}

TEST_F(fx_kinds, ABuffLinkLineJoinsTwoPawnsAndHidesInTheFrameItsBuffGoes) {
  engine::AssetCatalogue::RegisterTemplate("FX_Link_Bind", [](engine::GameObject& root) {
    root.AddComponent<engine::ParticleSystem>()->SetDuration(1.0f);
    auto* line = root.AddComponent<engine::LineRenderer>();
    line->SetPositionCount(2);
    auto* link = root.AddComponent<VORN::FxEntry_Link_Line>();
    link->SetLinkTemplate(1.0f, 0.0f);
    link->SetLine(line);
  });
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  VORN::PlayerPawn* a = Target(61, {1, 0, 0});
  VORN::PlayerPawn* b = Target(62, {5, 0, 0});
  ASSERT_TRUE(a && b);
  VORN::sBuffData buff;
  buff._buffId = 9;
  buff._remainTime = 100000;
  // The line shows only while pawn a holds the buff, so the buff has to be there before the link
  // plays.
  a->PawnData()->AddBuff(buff, false, 0);
  auto* link = RentKind<VORN::FxEntry_Link_Line>("FX_Link_Bind");
  ASSERT_NE(link, nullptr);
  auto* line = link->GetComponent<engine::LineRenderer>();
  link->SetPawnControl(a);
  link->SetPawnId(61);
  link->SetTarget(a->CachedTransform());
  link->SetBuffId(9);
  link->SetBuffId(0);  // keeps 9
  link->SetSubTarget(b->CachedTransform());
  link->Play(true);
  Tick(2);
  EXPECT_TRUE(link->gameObject()->activeSelf());
  b->CachedTransform()->SetPosition({5, 0, 3});
  Tick();
  // Point 0 is the pawn that holds the buff and point 1 the other end, so only the second may have
  // moved.
  EXPECT_LT(Vector3::Distance(line->GetPosition(0), {1, 0, 0}), 1e-5f);
  EXPECT_LT(Vector3::Distance(line->GetPosition(1), {5, 0, 3}), 1e-5f) << "follows its end";
  a->PawnData()->RemoveBuff(9, false);
  Tick();
  EXPECT_FALSE(link->gameObject()->activeSelf()) << "the frame the buff goes";
  EXPECT_EQ(link->PawnId(), 0) << "hidden, it forgets its pawns";
  EXPECT_TRUE(link->IsRented()) << "the link group keeps it";
}

// ---- The client's own effect templates, registered as its boot registers
// the documents of its content folder.

class fx_content : public fx_kinds {
 protected:
  void SetUp() override {
    fx_kinds::SetUp();
    // The content folder is static and outlives the test, so the old one is kept here and put back
    // in TearDown.
    savedFolder = engine::AssetCatalogue::contentFolder();
    // The documents name their components by class, so the classes are registered before a
    // template is made from them.
    VORN::RegisterFxClasses();
    engine::AssetCatalogue::SetContentFolder(kFolder.string());
    for (const auto& file : std::filesystem::directory_iterator(kFolder / "Templates")) {
      const std::string stem = file.path().stem().string();
      // The folder holds other templates as well; only those whose file name starts with FX_ are
      // effects.
      if (stem.rfind("FX_", 0) != 0) continue;
      const std::string key = "Templates/" + stem;
      // The file is entered under its key first, since the template on the next line is looked up
      // by that key.
      ASSERT_TRUE(engine::AssetCatalogue::RegisterFile(key, key + ".json")) << key;
      ASSERT_TRUE(engine::SceneContent::RegisterTemplate(key)) << key;
      // The kind is the component beside its particles; a plain effect
      // object (the portal arrow) has none.
      const nlohmann::json doc = nlohmann::json::parse(std::ifstream(file.path()), nullptr, false);
      // Only the first object of a document, its root, is searched. An effect whose root has no
      // FxEntry_ component is left out of kinds and so out of the tests that go through it.
      for (const auto& c : doc["objects"][0].value("components", nlohmann::json::array()))
        if (c.value("type", "").rfind("FxEntry_", 0) == 0) kinds[stem] = c.value("type", "");
    }
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    // The record is shared by all factories, so it is cleared to let the counts start from nothing
    // for this test.
    VORN::FxFactory::ResetMadeRecord();
  }
  void TearDown() override {
    engine::AssetCatalogue::SetContentFolder(savedFolder);
    fx_kinds::TearDown();
  }
  const std::filesystem::path kFolder = std::filesystem::path(VORN_CLIENT_CONTENT_FIXTURES);
  std::string savedFolder;
  std::map<std::string, std::string> kinds;  // effect name -> the kind its document names
};

TEST_F(fx_content, EveryEffectTemplateOfTheClientsContentIsMadeAsTheKindItsDocumentNames) {
  // Without this, an empty or wrong folder would leave the loop nothing to do and the test would
  // pass.
  ASSERT_GE(kinds.size(), 20u);
  for (const auto& [name, kind] : kinds) {
    SCOPED_TRACE(name);
    VORN::FxEntry* made = RentKind(name);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetType().name, kind);
    EXPECT_EQ(made->FxName(), name);
    made->Return();
  }
  EXPECT_TRUE(VORN::FxFactory::MadeRecord().unmade.empty()) << "the common hit stood in for one";
  // Each name is rented once, so the counts over the kinds must add up to the number of names. A
  // name that was made twice or not at all changes the sum.
  int64_t made = 0;
  for (const auto& [kind, count] : VORN::FxFactory::MadeRecord().madeByKind) made += count;
  EXPECT_EQ(made, static_cast<int64_t>(kinds.size()));
}

// What a player sees of an effect is its particles: each template carries
// them, and an effect played on a target still shows them a few frames on
// (a kind that waits on its particles ends at once without any).
TEST_F(fx_content, EveryEffectTemplateOfTheClientsContentShowsItsParticlesWhilePlaying) {
  ASSERT_GE(kinds.size(), 20u);
  KindsCaster* caster = OwnCaster();
  ASSERT_NE(caster, nullptr);
  VORN::PlayerPawn* target = Target(71, {10, 0, 0});
  ASSERT_NE(target, nullptr);
  for (const auto& [name, kind] : kinds) {
    SCOPED_TRACE(name + " (" + kind + ")");
    VORN::FxEntry* made = RentKind(name);
    ASSERT_NE(made, nullptr);
    // What the renters set, each kind taking what it uses.
    made->SetPawnId(71);
    // One set of values serves for all kinds, so that none ends early for lack of a caster, a
    // start point or a target.
    made->SetPawnControl(caster);
    made->SetEffectPoint(caster->CachedTransform());
    made->SetTargetPawnControl(target);
    made->SetTarget(target->HitTarget());
    made->SetSubTarget(target->HitTarget());
    made->SetDistance(5.0f);  // a penetrating shot's reach, from its skill's range
    if (auto* buff = dynamic_cast<VORN::FxEntry_Buff*>(made)) {
      // The end time is 10 s ahead, so a buff effect is not over in the three frames before the
      // check.
      const VORN::FxArg args[] = {71, 9, engine::Time::realtimeSinceStartup() + 10.0f};
      buff->Setup(args);
    }
    // A link's renter gives it the pawn of its id, whose beam it is.
    if (auto* link = dynamic_cast<VORN::FxEntry_Link*>(made)) link->SetPawnControl(target);
    // A line shows while that pawn holds the buff it draws.
    if (auto* line = dynamic_cast<VORN::FxEntry_Link_Line*>(made)) {
      // The line hides as soon as its pawn does not hold its buff, so the target is given buff 9
      // before the line is told to draw it.
      VORN::sBuffData buff;
      buff._buffId = 9;
      buff._remainTime = 100000;
      target->PawnData()->AddBuff(buff, false, 0);
      line->SetBuffId(9);
    }
    made->Play(true);
    Tick(3);
    const auto systems = made->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true);
    EXPECT_FALSE(systems.empty()) << "no particles to show";
    // One playing system is enough, since an effect may carry others that start later or stay
    // silent.
    EXPECT_TRUE(std::any_of(systems.begin(), systems.end(), [](auto* ps) { return ps->isPlaying(); }));
    EXPECT_TRUE(made->IsRented()) << "ended in the frame it began";
    // Gives the effect back so that it does not run on beside the next one.
    made->Return();
  }
}

TEST_F(fx_content, TheContentsChainSkillSendsTheTargetsKnownBeforeEachLinksSearch) {
  ChainOfThreeTargets(*this, "FX_Skill_PC_KNIGHT_Bow_");
}

TEST_F(fx_content, TheContentsTemplateFieldsReachTheirKinds) {
  // The bow's attack carries its arrow; the arrow flies to its target and,
  // for an own caster, sends the cast when it lands.
  auto* bow = RentKind<VORN::FxEntry_Attack_Dependance>("FX_Attack_PC_RANGER_Bow_01");
  ASSERT_NE(bow, nullptr);
  // The entry at index 0 is read right after this, so a list of another length has to stop the
  // test here.
  ASSERT_EQ(bow->GetDependences().size(), 1u);
  EXPECT_EQ(bow->GetDependences()[0]._dependanceType, VORN::eFxDependanceType::PROJECTILE);
  EXPECT_EQ(bow->GetDependences()[0]._fxName, "FX_Projectile_Arrow_01");
  EXPECT_EQ(bow->FxType(), VORN::eFxType::ACTIVE_EFFECT_POINT_0);
  bow->Return();
  auto* arrow = RentKind<VORN::FxEntry_Projectile>("FX_Projectile_Arrow_01");
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->HitCount(), 1);
  KindsCaster* caster = OwnCaster();
  ASSERT_NE(caster, nullptr);
  VORN::PlayerPawn* target = Target(61, {6, 0, 0});
  ASSERT_NE(target, nullptr);
  const auto basic = VORN::detail::Row(VORN::TableManager::skillBasicTable(), int64_t{602});
  const auto level = VORN::detail::Row(VORN::TableManager::skillLevelTable(), int64_t{602}, int64_t{1});
  arrow->SetPawnControl(caster);
  arrow->SetTargetPawnControl(target);
  arrow->SetTarget(target->HitTarget());
  arrow->SetupSkillData(602, basic, level, 1, 0);
  // The arrow starts at the height of the hit point, so its way is level and 6 units long: 6 / 24
  // = 0.25 s, or 15 frames.
  arrow->transform()->SetPosition({0, target->HitTarget()->position().y, 0});
  arrow->Play(true);
  // 24 a second over about 6: a quarter of a second.
  Tick(10);
  // Ten frames have run, 5 short of the landing. The 20 that follow carry it well past.
  EXPECT_TRUE(caster->sentAt.empty()) << "still in flight";
  Tick(20);
  EXPECT_EQ(caster->sentAt.size(), 1u);
  EXPECT_FALSE(arrow->IsRented());
  // The common hit lives its template's play time, 0.3 s.
  auto* hit = RentKind<VORN::FxEntry_Hit>("FX_Hit_Common_01");
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->FxType(), VORN::eFxType::ACTIVE_TARGET_HIT);
  hit->Play(true);
  // 12 frames are 0.2 s, before the 0.3 s are over, and 24 are 0.4 s, after them.
  Tick(12);
  EXPECT_TRUE(hit->IsRented());
  Tick(12);
  EXPECT_FALSE(hit->IsRented());
}

// Needs no fixture, as the parser works on text alone.
TEST(fx_content_fields, ADependantListIsReadOrRefusedNamingTheEntry) {
  const auto read = VORN::ParseFxDependances(" PROJECTILE, FX_A ,0.25,true,false; ;TOGETHER_BINDING_INDEX_1,FX_B,0,0,1");
  // Three pieces between the semicolons give two entries: the blank one is skipped. Spaces around
  // a field are dropped, and flags may be written as true and false or as 1 and 0.
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0]._dependanceType, VORN::eFxDependanceType::PROJECTILE);
  EXPECT_EQ(read[0]._fxName, "FX_A");
  EXPECT_FLOAT_EQ(read[0]._createDelay, 0.25f);
  EXPECT_TRUE(read[0]._isFixStartPos);
  EXPECT_FALSE(read[0]._isInteraction);
  EXPECT_EQ(read[1]._dependanceType, VORN::eFxDependanceType::TOGETHER_BINDING_INDEX_1);
  EXPECT_TRUE(read[1]._isInteraction);
  EXPECT_TRUE(VORN::ParseFxDependances("").empty());
  // In order: too few fields, an unknown kind, no name, a negative delay, one that is not a
  // number, one with a unit behind it, a flag that is neither true nor false, and too many fields.
  for (const char* bad : {"PROJECTILE,FX_A,0,false", "ARROW,FX_A,0,false,false", "PROJECTILE,,0,false,false",
                          "PROJECTILE,FX_A,-1,false,false", "PROJECTILE,FX_A,nan,false,false",
                          "PROJECTILE,FX_A,0.5s,false,false", "PROJECTILE,FX_A,0,yes,false",
                          "PROJECTILE,FX_A,0,false,false,extra"}) {
    SCOPED_TRACE(bad);
    try {
      // A good entry goes first, so the parser has to refuse the whole list because of a later
      // entry and name that one in its message.
      VORN::ParseFxDependances(std::string("TOGETHER,FX_OK,0,false,false;") + bad);
      // Reached only if the parser accepted the entry. An exception of another type would pass the
      // catch below and fail the test as well.
      ADD_FAILURE() << "taken";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace pawntest
