// Effects placed on pawns: the attach point of each kind, attack effects
// with their together, delayed and pending dependants, shots and their
// casts, hit and buff effects with their dependants, hit sounds, the buffs
// a hit adds, and installed skills.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ParticleSystem.h"
#include "engine/Time.h"
#include "pawns/fx/FxEntry.h"
#include "pawns/fx/FxEntry_Buff.h"
#include "pawns/fx/FxEntry_Projectile.h"
#include "pawns/fx/FxFactory.h"
#include "pawns/kinds/PlayerPawn.h"
#include "shell/BuffData.h"
#include "state/cOptionData.h"
#include "state/cSkillData.h"
#include "state/cTargetData.h"
#include "state/cUserPawnData.h"
#include "tests/pawns/support/PawnTestSupport.h"

namespace pawntest {
namespace {

using engine::Vector3;
using VORN::eFxDependanceType;
using VORN::eFxType;
using VORN::FxEntry;

// A hero that keeps the casts its effects send.
class CastingHero : public VORN::PlayerPawn {
  VORN_ENGINE_TYPE(CastingHero, VORN::PlayerPawn)

 public:
  // One cast as the pawn under test sent it. The ids of the targets are copied into a vector
  // because the span they arrive in only borrows the caller's memory and may be gone by the time a
  // test looks.
  struct Cast {
    int64_t skill, level;
    int16_t comboNo, comboUseCnt;
    std::vector<int32_t> targets;
  };
  std::vector<Cast> casts;
  // The override records the call and does not call its base, so a cast ends here. The motion
  // number and the position are dropped; a test that needs them has to add them to Cast first.
  void SendPkt_CastSkill(int64_t skillIndex, int64_t skillLv, int16_t /*motionNo*/, int16_t comboNo,
                         int16_t comboUseCnt, const Vector3& /*pos*/, std::span<const int32_t> targets) override {
    casts.push_back({skillIndex, skillLv, comboNo, comboUseCnt, {targets.begin(), targets.end()}});
  }
};

// Writes each sound request as one line of text, led by a word for the call it came through and
// followed by the arguments in order. Tests compare the whole list, so a sound too many, a missing
// one or a changed order fails alike. An empty argument still leaves its separating space.
struct FxSoundLog final : VORN::IPawnSound {
  std::vector<std::string> played;
  void PlaySE_CommonDamageHit(engine::Transform*, std::string_view resource, std::string_view code,
                              std::string_view attack, std::string_view stance) override {
    played.push_back("common " + std::string(resource) + " " + std::string(code) + " " + std::string(attack) + " " +
                     std::string(stance));
  }
  void PlaySE_CharacterAttackHit(engine::Transform*, std::string_view code, std::string_view stance, int32_t number,
                                 int32_t combo) override {
    played.push_back("attack " + std::string(code) + " " + std::string(stance) + " " + std::to_string(number) + " " +
                     std::to_string(combo));
  }
  void PlaySE_CharacterSkillHit(engine::Transform*, std::string_view code, std::string_view skill) override {
    played.push_back("skill " + std::string(code) + " " + std::string(skill));
  }
};

// Base of the effect tests. Hero builds other players' pawns, OwnShot builds the own one with a
// shot already thrown, and Playing and OnePlaying look up what is rented at that moment. The
// helpers return null when a rent fails, so each test asserts on their results before using them.
class pawn_fx_play : public PawnTest {
 public:
  void SetUp() override {
    PawnTest::SetUp();
    // The service set keeps the address of this fixture's sound log, which is how a hit sound made
    // deep inside a pawn ends up in `played`.
    VORN::PawnServices::Set({&pawnWorld, &windows, &sound, &camera, &floating});
  }
  // A bound other hero with its model and two effect bindings.
  template <class T = VORN::PlayerPawn>
  T* Hero(int32_t id, const Vector3& at) {
    auto record = Other(id);
    record->SetPosition(at);
    T* pawn = RentNow<T>(100);
    if (!pawn) return nullptr;
    pawn->InitPawn(record, nullptr);
    zone.AddOtherPawn(id, pawn);
    // The position is written to the transform as well as to the record, and the frames after it
    // give the model time to arrive; without a model the bindings below could not be made.
    pawn->CachedTransform()->SetPosition(at);
    Tick(3);
    if (VORN::PawnModel* model = pawn->Model()) {
      auto& bindings = model->TmFxBindings();
      // Whatever bindings the model brought are removed, so index 0 and index 1 are exactly the
      // two nodes made here and index 2 is known to be missing.
      bindings.clear();
      for (int i = 0; i < 2; ++i) {
        engine::GameObject* node = engine::GameObject::Create("Binding" + std::to_string(i));
        node->transform()->SetParent(model->transform(), false);
        // Binding 0 lies at (1, 2, 0) and binding 1 at (2, 2, 0) from the model. The two differ
        // from each other and from the model's origin, so a position check can tell which node an
        // effect was placed on.
        node->transform()->SetLocalPosition({static_cast<float>(i + 1), 2.0f, 0.0f});
        bindings.emplace_back(node->transform());
      }
    }
    return pawn;
  }
  // The rented effects of a name, in rent order.
  std::vector<TestFx*> Playing(const std::string& name) {
    std::vector<TestFx*> out;
    // A returned effect lives on in its pool and can still be found as an object, so the name
    // alone is not enough: IsRented separates the effects in play from the pooled ones.
    for (auto* fx : engine::Object::FindObjectsOfType<TestFx>(false))
      if (fx->FxName() == name && fx->IsRented()) out.push_back(fx);
    return out;
  }
  // An own hero with one effect binding that threw a homing shot of skill
  // 601 at the other hero 32, 20 units off: past the 1.5 s cap at 10/s. The
  // cast fixed the target; the shot flies to it with the skill in use.
  CastingHero* OwnShot(VORN::PlayerPawn*& target) {
    auto record = std::make_shared<VORN::cUserPawnData>(9031, 31, 100, 500);
    record->SetHpMax(1000);
    // The record goes into slot 0 before the pawn is bound to it. The check further down insists
    // on IsUserPawn, because another player's shot sends no cast and the tests built on this
    // helper would have nothing to count.
    dm->SetUserPawnData(0, record);
    auto* self = RentNow<CastingHero>(100);
    if (!self) return nullptr;
    self->InitPawn(record, nullptr);
    Tick(3);
    if (!self->IsUserPawn() || !self->Model()) return nullptr;
    engine::GameObject* node = engine::GameObject::Create("Binding0");
    node->transform()->SetParent(self->Model()->transform(), false);
    self->Model()->TmFxBindings().assign(1, engine::Ref<engine::Transform>(node->transform()));
    target = Hero(32, {20, 0, 0});
    if (!target) return nullptr;
    // The order matters. The target is set while the skill is applied and the cast goes out, then
    // cleared before the throw. A shot that looked at the interaction target on launch would find
    // none, so reaching hero 32 proves that it uses the target fixed by the cast.
    self->SetInteractionTarget(target);
    self->ApplyUseSkill(VORN::cSkillData(601, 1));
    self->SendPkt_CastingSkill(601, 1, {0, 0, 0}, {20, 0, 0});
    self->SetInteractionTarget(nullptr);
    self->SetCurAttackDependanceFxData(eFxDependanceType::PROJECTILE_BINDING_INDEX_0, "FX_Proj_Home");
    // Skill 0 is passed on purpose: the cast recorded later carries 601, which can then only have
    // come from the skill applied above.
    self->ThrowProjectile(1, 0);
    return self;
  }
  // The first rented effect of the name that is also a T, or null. Asking for a derived type
  // checks the class of the effect along with its name.
  template <class T = FxEntry>
  T* OnePlaying(const std::string& name) {
    for (auto* fx : engine::Object::FindObjectsOfType<T>(false))
      if (fx->FxName() == name && fx->IsRented()) return fx;
    return nullptr;
  }
  // A damage result from attacker to victim. `normal` picks the kind of hit sound: true gives the
  // attacker's common or attack sound, false the skill sound. Attacker 0 stands for a hit whose
  // attacker plays no part in the test.
  static std::shared_ptr<VORN::cTargetData> Hit(int32_t attacker, int32_t victim, std::vector<VORN::sBuffData> buffs = {},
                                                bool normal = true, int16_t combo = 1) {
    return std::make_shared<VORN::cTargetData>(static_cast<int32_t>(VORN::eNetAttackResultType::DAMAGE), attacker,
                                               victim, nullptr, 400, 10, 0, std::vector<int64_t>{}, 0, Vector3{}, buffs,
                                               normal, int16_t{1}, combo);
  }
  // A member of the fixture, and gtest builds a new fixture for each test, so the list starts
  // empty every time.
  FxSoundLog sound;
};

TEST_F(pawn_fx_play, EachAttachKindAnswersItsNodeAndTheTargetKindsFallBackToTheOwnModel) {
  auto* self = Hero(31, {0, 0, 0});
  auto* target = Hero(32, {5, 0, 0});
  ASSERT_TRUE(self && target && self->Model() && target->Model());
  self->SetInteractionTarget(target);
  engine::Transform* own = self->Model()->transform();
  engine::Transform* b0 = self->Model()->TmFxBindings()[0].Get();
  engine::Transform* b1 = self->Model()->TmFxBindings()[1].Get();
  // Both hit points must exist before the table is used. Were they null, the rows that expect them
  // would compare null with null and pass without showing anything.
  ASSERT_NE(self->HitTarget(), nullptr);
  ASSERT_NE(target->HitTarget(), nullptr);
  // The flag turns the target kinds round: with isHit false they answer a node of the interaction
  // target, with isHit true a node of the pawn itself, since the victim is the one that plays a
  // hit effect. Bindings 2 and 3 expect null because Hero makes two bindings.
  const struct {
    eFxType kind;
    bool isHit;
    engine::Transform* expected;
  } cases[] = {
      {eFxType::ACTIVE, false, own},
      {eFxType::EFFECT, false, own},
      {eFxType::UI_EFFECT, false, own},
      {eFxType::ACTIVE_BINDING_INDEX_0, false, b0},
      {eFxType::ACTIVE_BINDING_INDEX_1, false, b1},
      {eFxType::ACTIVE_BINDING_INDEX_2, false, nullptr},
      {eFxType::ACTIVE_BINDING_INDEX_3, false, nullptr},
      {eFxType::ACTIVE_EFFECT_POINT_0, false, nullptr},
      {eFxType::ACTIVE_EFFECT_POINT_1, false, nullptr},
      {eFxType::ACTIVE_TARGET, false, target->Model()->transform()},
      {eFxType::ACTIVE_TARGET, true, own},
      {eFxType::ACTIVE_TARGET_HIT, true, self->HitTarget()},
      {eFxType::ACTIVE_TARGET_HIT, false, target->HitTarget()},
      {eFxType::ACTIVE_TARGET_BACK, false, own},
      {eFxType::ACTIVE_BAR, false, self->BarTarget()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    EXPECT_EQ(self->GetFxTarget(c.kind, c.isHit), c.expected);
  }
  // A barrack binding left empty takes the weapon point of its index: none
  // here, and the slot now exists.
  EXPECT_EQ(self->GetFxTarget(eFxType::ACTIVE_BARRACK_SELECT_01_INDEX_1, false), nullptr);
  // Asking for index 1 makes the list long enough to hold it, so its size is 1 + 1 = 2 even though
  // the answer was null.
  EXPECT_EQ(self->Model()->TmFxBindingsSelectMotion1().size(), 2u);
  // Without a target the target kinds answer the own model.
  self->SetInteractionTarget(nullptr);
  EXPECT_EQ(self->GetFxTarget(eFxType::ACTIVE_TARGET, false), own);
  EXPECT_EQ(self->GetFxTarget(eFxType::ACTIVE_TARGET_HIT, false), own);
  EXPECT_EQ(self->GetFxTarget(eFxType::ACTIVE_TARGET_BAR, false), own);
}

TEST_F(pawn_fx_play, AnAttackEffectStartsItsDependantsTogetherAfterTheirDelayOverSpeedAndKeepsThePendingOne) {
  auto* self = Hero(31, {0, 0, 0});
  ASSERT_TRUE(self && self->Model());
  // The third value is the delay in seconds before speed is applied, and the last one marks a
  // dependant that waits for the interaction event. At speed 2 the part is due after 0.5 / 2 =
  // 0.25 s, or 15 frames, and the heal after 0.3 / 2 = 0.15 s, or 9 frames.
  TestFx::Deps()["FX_Attack_Owner"] = {
      {eFxDependanceType::TOGETHER_BINDING_INDEX_1, "FX_Attack_Part", 0.5f, false, false},
      {eFxDependanceType::PROJECTILE_BINDING_INDEX_0, "FX_Proj_Home", 0.0f, false, false},
      {eFxDependanceType::TOGETHER, "FX_Skill_Slash", 0.0f, false, true},  // at the interaction event only
      {eFxDependanceType::TOGETHER, "FX_Buff_Heal", 0.3f, false, false},   // a second delay of its own
  };
  // Speed 2, distance 3 and play time 1 are three different numbers so that a swapped argument
  // shows: the effect must report 1 / 2 = 0.5 s and a distance of 3. Binding 2 does not exist on
  // this hero, which covers the missing attach point.
  self->PlayAttackFx("FX_Attack_Owner", 2.0f, 3.0f, 1.0f, eFxType::ACTIVE_BINDING_INDEX_2, true, Vector3::zero(),
                     engine::Quaternion::identity(), 7);
  // The effect is created over some frames. The loop stops at the first frame that has it, so the
  // frames counted below run from the start of the effect and not from the request.
  for (int i = 0; i < 10 && !self->CurAttackFx(); ++i) Tick();
  auto* owner = dynamic_cast<TestFx*>(self->CurAttackFx());
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(owner->FxName(), "FX_Attack_Owner");
  EXPECT_EQ(owner->plays, 1) << "a missing binding places nothing but still plays";
  EXPECT_FLOAT_EQ(owner->playTime, 0.5f) << "play time over speed";
  EXPECT_FLOAT_EQ(owner->distance, 3.0f);
  EXPECT_EQ(owner->InteractionIndex(), 7);
  EXPECT_EQ(self->CurAttackDependanceFxName(), "FX_Proj_Home");
  EXPECT_EQ(self->CurAttackDependanceFxType(), eFxDependanceType::PROJECTILE_BINDING_INDEX_0);
  EXPECT_TRUE(Playing("FX_Skill_Slash").empty()) << "an interaction dependant waits for its event";
  Tick(12);  // 0.2 s: not yet
  EXPECT_TRUE(Playing("FX_Attack_Part").empty());
  Tick(8);  // 0.25 s and the creation frames
  auto part = Playing("FX_Attack_Part");
  ASSERT_EQ(part.size(), 1u) << "0.5 s at speed 2";
  EXPECT_LT(Vector3::Distance(part[0]->transform()->position(), self->Model()->TmFxBindings()[1]->position()), 1e-4f)
      << "the binding index forces its attach kind";
  // The heal starts at 0.15 s and the part at 0.25 s. Both take the place of the current attack
  // effect, and the later one is found there.
  EXPECT_EQ(self->CurAttackFx(), part[0]) << "a together dependant is played as an attack effect";
  EXPECT_EQ(Playing("FX_Buff_Heal").size(), 1u) << "each delayed dependant runs: none replaces another";
}

TEST_F(pawn_fx_play, PendingDependantsFireAtTheHitOrTheAnimationEventAndAShotSendsItsCastOnArrival) {
  auto* self = Hero<CastingHero>(31, {0, 0, 0});
  auto* target = Hero(32, {3, 0, 0});
  ASSERT_TRUE(self && target);
  self->SetInteractionTarget(target);
  // A timing dependant: the hit plays nothing, the animation event plays it.
  self->SetCurAttackDependanceFxData(eFxDependanceType::TIMING_ANIM_EVENT, "FX_Skill_Slash");
  // A hit and an animation event both look at the same pending data. The stored kind decides which
  // of them may use it, so the hit has to leave a timing dependant alone for PlayTimingEventFx.
  self->TargetHit(1);
  Tick(4);
  EXPECT_EQ(zone.fx->ActiveCount(), 0u);
  self->PlayTimingEventFx();
  Tick(4);
  ASSERT_NE(self->CurAttackFx(), nullptr);
  EXPECT_EQ(self->CurAttackFx()->FxName(), "FX_Skill_Slash");
  // An other player's hero throws only while every user's effects show.
  self->SetCurAttackDependanceFxData(eFxDependanceType::PROJECTILE_BINDING_INDEX_0, "FX_Proj_Home");
  self->ThrowProjectile(1, 601);
  Tick(3);
  EXPECT_EQ(OnePlaying<VORN::FxEntry_Projectile>("FX_Proj_Home"), nullptr);
  // The pending shot is not stored again after the refused throw. The second throw works only
  // because a refusal by the options leaves the pending name and kind in place.
  dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::GRAPHIC_2,
                                         static_cast<int32_t>(VORN::eOptionGraphic_2::GRAPHIC_USER_EFFECT_ALL));
  // A shot from binding 0 flies to the target's hit point: 3 units at 10/s.
  self->ThrowProjectile(1, 601);
  Tick(3);
  auto* shot = OnePlaying<VORN::FxEntry_Projectile>("FX_Proj_Home");
  ASSERT_NE(shot, nullptr);
  // Up to three frames of flight may have passed, and 3 / 60 s at 10 units a second is 0.5 units,
  // hence the wide tolerance around the binding.
  EXPECT_LT(Vector3::Distance(shot->transform()->position(), self->Model()->TmFxBindings()[0]->position()), 0.5f);
  EXPECT_TRUE(self->casts.empty()) << "not an own pawn";
  Tick(30);
  // The pointer may still be read after the arrival because a returned effect is pooled, not
  // destroyed.
  EXPECT_FALSE(shot->IsRented()) << "arrived and returned";
  EXPECT_TRUE(self->casts.empty()) << "other players' shots send nothing";
}

// Leaving a skill or a basic attack drops the shot its effect left pending:
// the next swing, whose own effect the options skip, throws nothing.
TEST_F(pawn_fx_play, LeavingASkillOrAnAttackDropsItsPendingShot) {
  // Other players' effects must be shown here. With them hidden the throw would be refused anyway,
  // and finding no shot would say nothing about the pending data having been dropped.
  dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::GRAPHIC_2,
                                         static_cast<int32_t>(VORN::eOptionGraphic_2::GRAPHIC_USER_EFFECT_ALL));
  auto* self = Hero(31, {0, 0, 0});
  auto* target = Hero(32, {3, 0, 0});
  ASSERT_TRUE(self && target && self->Model());
  self->SetInteractionTarget(target);
  // The dependants are a static table shared by the tests, so the entry is copied here and put
  // back at the end.
  const auto kept = TestFx::Deps()["FX_Slash"];
  TestFx::Deps()["FX_Slash"] = {{eFxDependanceType::PROJECTILE_BINDING_INDEX_0, "FX_Proj_Home", 0.0f, false, false}};
  const struct {
    const char* what;
    void (*leave)(VORN::PlayerPawn*);
  } cases[] = {
      {"skill state left", [](VORN::PlayerPawn* p) { p->Animator_SkillExit(); }},
      {"attack state left", [](VORN::PlayerPawn* p) { p->Animator_AttackExit(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    self->PlayAttackFx("FX_Slash", 1.0f, 0.0f, 0.0f, eFxType::NONE, true, Vector3::zero(),
                       engine::Quaternion::identity(), 0);
    // The dependant is stored once the effect has been created, which can take some frames.
    // Leaving the state earlier would drop nothing, and the shot would be stored afterwards.
    for (int i = 0; i < 10 && self->CurAttackDependanceFxName().empty(); ++i) Tick();
    ASSERT_EQ(self->CurAttackDependanceFxName(), "FX_Proj_Home");
    c.leave(self);
    EXPECT_TRUE(self->CurAttackDependanceFxName().empty());
    EXPECT_EQ(self->CurAttackDependanceFxType(), eFxDependanceType::NONE);
    self->TargetHit(1);
    self->ThrowProjectile(1, 601);
    Tick(3);
    EXPECT_EQ(OnePlaying<VORN::FxEntry_Projectile>("FX_Proj_Home"), nullptr) << "no stale shot";
    // The swing's own effect goes back before the next case, so each round starts without a
    // current attack effect left by the one before.
    if (FxEntry* fx = self->CurAttackFx()) fx->Return();
    Tick(2);
  }
  TestFx::Deps()["FX_Slash"] = kept;
}

// Another player's hero chaining its swings: the animator raises the second
// swing's enter, whose pooled effect stores its shot at once, before the
// first swing's leave; that leave keeps the shot, the last one's drops it.
TEST_F(pawn_fx_play, AChainedSwingKeepsTheShotItsOwnEffectStored) {
  dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::GRAPHIC_2,
                                         static_cast<int32_t>(VORN::eOptionGraphic_2::GRAPHIC_USER_EFFECT_ALL));
  auto* self = Hero(31, {0, 0, 0});
  auto* target = Hero(32, {3, 0, 0});
  ASSERT_TRUE(self && target);
  self->SetInteractionTarget(target);
  const auto& stance = self->StanceBasicTableRecord();
  // The name has to match what the hero builds for its second basic attack from its stance code.
  // The check against GetBasicAttackFxName(2) below catches a mismatch before it can make the test
  // miss its effect.
  const std::string second = "FX_Attack_PC_Knight_" + (stance ? stance->STANCE_CODE.str() : std::string()) + "_02";
  engine::AssetCatalogue::RegisterTemplate(second, [](engine::GameObject& root) {
    auto* ps = root.AddComponent<engine::ParticleSystem>();
    ps->SetDuration(1.0f);
    ps->SetLoop(false);
    root.AddComponent<TestFx>();
  });
  // The template was registered after the start-up of the fixture, so the locators are rebuilt and
  // the factory's remembered names thrown away; otherwise the new name could still count as
  // unknown.
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  VORN::FxFactory::ResetNameCacheForTests();
  ASSERT_EQ(self->GetBasicAttackFxName(2), second);
  TestFx::Deps()[second] = {{eFxDependanceType::PROJECTILE_BINDING_INDEX_0, "FX_Proj_Home", 0.0f, false, false}};
  // Played once and back in its pool: the next rent is handed at once.
  self->PlayAttackFx(second, 1.0f, 0.0f, 0.0f, eFxType::NONE, false, Vector3::zero(), engine::Quaternion::identity(), 0);
  for (int i = 0; i < 10 && !self->CurAttackFx(); ++i) Tick();
  ASSERT_NE(self->CurAttackFx(), nullptr);
  self->CurAttackFx()->Return();
  Tick(2);
  self->Animator_AttackEnter(1, "Attack_01_01");
  Tick();
  // No frame passes between this enter and the exit below, so the shot has to be stored inside
  // this call. That works because the effect was played and returned above; a first creation would
  // store it frames later, after the exit.
  self->Animator_AttackEnter(2, "Attack_02_01");
  self->Animator_AttackExit(false);
  EXPECT_EQ(self->CurAttackDependanceFxName(), "FX_Proj_Home") << "the first swing's leave kept it";
  self->ThrowProjectile(1, 601);
  Tick(3);
  EXPECT_NE(OnePlaying<VORN::FxEntry_Projectile>("FX_Proj_Home"), nullptr) << "the second swing shoots";
  self->Animator_AttackExit(false);
  EXPECT_TRUE(self->CurAttackDependanceFxName().empty()) << "the second swing's leave drops its own";
  // Erased rather than restored, because this name had no entry before the test.
  TestFx::Deps().erase(second);
}

// A hero's presentation script arms the animation-event effect and takes the
// attack effect back through the hero's port, as a monster's script does.
TEST_F(pawn_fx_play, AHerosScriptArmsTheEventEffectAndTakesTheAttackEffectBack) {
  auto* self = Hero(31, {0, 0, 0});
  auto* target = Hero(32, {3, 0, 0});
  ASSERT_TRUE(self && target);
  self->SetInteractionTarget(target);
  VORN::IExpansionPawn& script = *self;
  script.ExpansionSetCurAttackDependanceFxData(eFxDependanceType::TIMING_ANIM_EVENT, "FX_Skill_Slash");
  EXPECT_EQ(self->CurAttackDependanceFxName(), "FX_Skill_Slash");
  EXPECT_EQ(self->CurAttackDependanceFxType(), eFxDependanceType::TIMING_ANIM_EVENT);
  self->PlayTimingEventFx();
  Tick(4);
  // The pointer is kept because the removal clears CurAttackFx, and the test still has to see that
  // this very effect went back.
  FxEntry* slash = self->CurAttackFx();
  ASSERT_NE(slash, nullptr);
  ASSERT_TRUE(slash->IsRented());
  script.ExpansionRemoveCurAttackFx();
  EXPECT_EQ(self->CurAttackFx(), nullptr);
  EXPECT_FALSE(slash->IsRented()) << "back in its pool";
  script.ExpansionRemoveCurAttackFx();  // none left: nothing happens
  EXPECT_EQ(self->CurAttackFx(), nullptr);
}

TEST_F(pawn_fx_play, AnOwnShotSendsOneCastWithItsTargetAndACreateOneShotPlaysOnlyFirst) {
  VORN::PlayerPawn* target = nullptr;
  CastingHero* self = OwnShot(target);
  ASSERT_TRUE(self && target);
  // The throw was for hit 1, so the counter stands at 1 + 1 = 2.
  EXPECT_EQ(self->AtkAnimComboNo(), 2) << "the next shot is the next hit";
  // 20 units at 10/s never arrive: the flight ends at 1.5 s and still sends.
  Tick(80);
  // The full distance would take 20 / 10 = 2 s, or 120 frames. After 80 frames (1.33 s) nothing
  // may be sent; after 100 (1.67 s) the cap of 1.5 s has passed while an arrival is still out of
  // reach, so the cast must come from the cap.
  EXPECT_TRUE(self->casts.empty());
  Tick(20);
  ASSERT_EQ(self->casts.size(), 1u);
  EXPECT_EQ(self->casts[0].skill, 601);
  EXPECT_EQ(self->casts[0].level, 1);
  EXPECT_EQ(self->casts[0].comboUseCnt, 1) << "a hit count of 0 is sent as 1";
  EXPECT_EQ(self->casts[0].targets, std::vector<int32_t>{32});
  // Create-one: the second and later shots of a cast go back unplayed.
  for (int createCount : {1, 0}) {
    SCOPED_TRACE(createCount);
    self->PlayProjectileFx("FX_Proj_One", target, 1, 0, nullptr, nullptr, 0, 0.0f, 0, createCount, nullptr);
    Tick(4);
    // A count of 1 says that this cast already has its shot, so the effect is returned without
    // playing; 0 is the first shot and plays.
    EXPECT_EQ(OnePlaying("FX_Proj_One") != nullptr, createCount == 0);
  }
}

// A shot whose target dies in flight ends in the frame of the death and
// sends its cast then, not at the 1.5 s cap.
TEST_F(pawn_fx_play, AHomingShotWhoseTargetDiesInFlightEndsThatFrame) {
  VORN::PlayerPawn* target = nullptr;
  CastingHero* self = OwnShot(target);
  ASSERT_TRUE(self && target);
  Tick(20);
  auto* shot = OnePlaying<VORN::FxEntry_Projectile>("FX_Proj_Home");
  ASSERT_NE(shot, nullptr) << "still flying a third of a second in";
  ASSERT_TRUE(self->casts.empty());
  // By now the shot has flown about 20 / 60 s, some 3.3 of its 20 units, so neither arrival nor
  // the cap can end it in the next frame. The dead target is still named in the cast.
  target->SetState(VORN::ePawnState::STATE_DEAD);
  Tick();
  ASSERT_EQ(self->casts.size(), 1u) << "the flight ended in the frame of the death";
  EXPECT_EQ(self->casts[0].targets, std::vector<int32_t>{32});
}

TEST_F(pawn_fx_play, HitDependantsRunAfterTheirDelayAndTheHitLockStopsAnEarlyOne) {
  auto* self = Hero(31, {0, 0, 0});
  ASSERT_TRUE(self && self->Model());
  // Hit effects have no speed, so the delays count as written. The heal falls due at 0.2 s, inside
  // the lock, and is dropped rather than held back: it is still absent at 0.45 s, after the lock
  // has ended.
  TestFx::Deps()["FX_Skill_Slash"] = {
      {eFxDependanceType::TOGETHER, "FX_Buff_Heal", 0.2f, false, false},  // within the 0.35 s lock
      {eFxDependanceType::TOGETHER, "FX_Attack_Part", 0.5f, false, false},
      {eFxDependanceType::PROJECTILE, "FX_Proj_Home", 0.0f, false, false},  // no kind of a hit's
  };
  // Passing NONE leaves the attach kind to the effect's template.
  self->PlayHitFx(Hit(0, 31), "FX_Skill_Slash", eFxType::NONE, true);
  Tick(3);
  ASSERT_EQ(Playing("FX_Skill_Slash").size(), 1u);
  EXPECT_LT(Vector3::Distance(Playing("FX_Skill_Slash")[0]->transform()->position(),
                              self->Model()->transform()->position()),
            1e-4f)
      << "the template's kind, the model";
  Tick(24);  // 0.45 s
  EXPECT_TRUE(Playing("FX_Buff_Heal").empty()) << "the owner's lock held";
  EXPECT_TRUE(Playing("FX_Attack_Part").empty());
  Tick(8);
  // The frames add up to 3 + 24 + 8 = 35, or 0.58 s, just past the 0.5 s delay.
  EXPECT_EQ(Playing("FX_Attack_Part").size(), 1u) << "0.5 s, no speed on hits";
  EXPECT_TRUE(Playing("FX_Proj_Home").empty());
}

TEST_F(pawn_fx_play, ABuffEffectPlaysOnceWithoutOverlapAndItsEndFreesTheName) {
  auto* self = Hero(31, {0, 0, 0});
  ASSERT_TRUE(self && self->Model());
  VORN::sBuffData buff;
  buff._buffId = 9;
  buff._endSinceStartupSec = 12.5f;
  self->PlayBuffFx("FX_Buff_Heal", buff, eFxType::NONE, true, false);
  // Both calls come in the same frame, before either effect exists. The name must therefore be
  // taken when the call is made; taking it when the effect arrives would let both through.
  self->PlayBuffFx("FX_Buff_Heal", buff, eFxType::NONE, true, false);
  Tick(3);
  auto playing = Playing("FX_Buff_Heal");
  ASSERT_EQ(playing.size(), 1u);
  // The setup arguments are the pawn's id, the buff's id and the time at which the buff ends, in
  // that order.
  EXPECT_EQ(playing[0]->setup, (std::vector<VORN::FxArg>{31, 9, 12.5f}));
  EXPECT_EQ(self->PlayingBuffFxNames(), std::vector<std::string>{"FX_Buff_Heal"});
  self->PlayBuffFx("FX_Buff_Heal", buff, eFxType::NONE, true, true);
  Tick(3);
  EXPECT_EQ(Playing("FX_Buff_Heal").size(), 2u) << "overlap allowed";
  Tick(60);  // both end after their second
  EXPECT_TRUE(self->PlayingBuffFxNames().empty());
  self->PlayBuffFx("FX_Buff_Heal", buff, eFxType::NONE, true, false);
  Tick(1);
  EXPECT_EQ(Playing("FX_Buff_Heal").size(), 1u) << "the name is free again";
}

// A looping buff effect ends with its own buff's delete whatever the size
// of the pawn and buff ids the server counts up.
TEST_F(pawn_fx_play, ALoopingBuffEffectEndsWithItsDeleteForIdsOfAnySize) {
  // A float holds whole numbers exactly up to 16777216, so 16777217 would turn into 16777216 and
  // 2147483000 into 2147483008. An id that went through a float on its way to the effect would
  // miss its delete; 902 would still work and hide the mistake.
  for (const int32_t id : {902, 16777217, 2147483000}) {
    SCOPED_TRACE(id);
    auto* hero = Hero(id, {0, 0, 0});
    ASSERT_TRUE(hero && hero->Model());
    VORN::sBuffData buff;
    buff._buffId = id;
    // The end lies a minute ahead, far beyond the few frames of the test, so the return can be put
    // down to the delete event and not to the time running out.
    buff._endSinceStartupSec = engine::Time::realtimeSinceStartup() + 60.0f;
    hero->PlayBuffFx("FX_Buff_Loop", buff, eFxType::NONE, false, false);
    Tick(10);
    auto* loop = OnePlaying<VORN::FxEntry_Buff>("FX_Buff_Loop");
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->BindingPawnId(), id);
    bus->OnBuffDeleteEvent(id, id, {}, 0.0f, 0);
    Tick();
    EXPECT_FALSE(loop->IsRented()) << "back in its pool";
  }
}

TEST_F(pawn_fx_play, AHitPlaysTheAttackersHitSoundAndTheEffectsOfTheBuffsItAdds) {
  auto* victim = Hero(31, {0, 0, 0});
  auto* hero = Hero(33, {2, 0, 0});
  auto slime = Monster(40, 500);
  AppearMonster(slime, false);
  Tick(10);
  ASSERT_TRUE(victim && hero && zone.FindPawn(40));
  // A buff by the skill's character-specific name, one by the ability's
  // name, and that same name again without overlap.
  VORN::sBuffData guard, slash, again;
  // 601 leads to the character-specific name, while 603 and ability value 7003 both lead to
  // FX_Slash. Three buffs therefore leave two names, in the order in which they were added.
  guard._skillTableIndex = 601;
  slash._skillTableIndex = 603;
  again._abilityValueIndex = 7003;
  victim->AttackHit(Hit(40, 31, {guard, slash, again}), true);
  EXPECT_EQ(victim->PlayingBuffFxNames(), (std::vector<std::string>{"FX_Buff_Knight_Guard", "FX_Slash"}));
  victim->AttackHit(Hit(33, 31, {}, false), true);
  victim->AttackHit(Hit(999, 31), true);  // an attacker not on the map: no sound
  // Three hits give two sounds, since attacker 999 cannot be found. The skill line ends in a space
  // because the hit carries no skill name.
  EXPECT_EQ(sound.played, (std::vector<std::string>{"common MON Slime Attack CommonBattle", "skill Knight "}));
}

TEST_F(pawn_fx_play, AnInstalledSkillShowsItsEffectWhereItLiesUnlessTheOptionsHideIt) {
  dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::GRAPHIC_2, 0);
  // The caster 999 is not on the map. The effect still plays at the given position and keeps the
  // caster's id.
  bus->OnSkillAppearEvent(70, 999, 602, 1, Vector3{4, 0, 4});
  Tick(4);
  auto* fx = OnePlaying<TestFx>("FX_Skill_Zone");
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->BindingPawnId(), 999);
  EXPECT_LT(Vector3::Distance(fx->transform()->position(), {4, 0, 4}), 1e-5f);
  // Returned by hand so that the first case below, which expects nothing, does not find this one.
  fx->Return();
  // The same option that hides a skill announced by the server leaves a local one visible, as the
  // first and third rows show. The last two rows allow effects but name a level or a skill without
  // a table row, which must end quietly with no effect.
  struct Case {
    int32_t option;
    bool local;
    int64_t skill, level;
    bool shown;
  } cases[] = {
      {static_cast<int32_t>(VORN::eOptionGraphic_2::GRAPHIC_USER_EFFECT_ALLOFF), false, 602, 1, false},
      {static_cast<int32_t>(VORN::eOptionGraphic_2::GRAPHIC_USER_EFFECT_MY), false, 602, 1, false},
      {static_cast<int32_t>(VORN::eOptionGraphic_2::GRAPHIC_USER_EFFECT_ALLOFF), true, 602, 1, true},
      {0, false, 602, 9, false},  // no level row
      {0, false, 777, 1, false},  // no skill row
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::GRAPHIC_2, c.option);
    if (c.local)
      bus->OnSkillLocalAppearEvent(70, 999, c.skill, c.level, Vector3{});
    else
      bus->OnSkillAppearEvent(70, 999, c.skill, c.level, Vector3{});
    Tick(4);
    auto* shown = OnePlaying<TestFx>("FX_Skill_Zone");
    EXPECT_EQ(shown != nullptr, c.shown);
    if (!shown) continue;
    // The local kind returns after its particle system's length (1 s).
    Tick(50);
    // 4 + 50 frames are 0.9 s, just short of the particle system's second; the 12 frames that
    // follow bring it to 1.1 s, and the effect must be back by then.
    EXPECT_TRUE(shown->IsRented());
    Tick(12);
    EXPECT_FALSE(shown->IsRented());
  }
}

TEST_F(pawn_fx_play, AnOtherHerosMultiTargetNoticeGivesItsAttackEffectTheTargets) {
  auto* other = Hero(31, {0, 0, 0});
  ASSERT_TRUE(other && other->Model());
  other->Init({});
  other->PlayAttackFx("FX_Attack_Owner", 1.0f, 0.0f, 0.0f, eFxType::NONE, false, Vector3::zero(),
                      engine::Quaternion::identity(), 0);
  Tick(4);
  auto* attack = dynamic_cast<TestFx*>(other->CurAttackFx());
  ASSERT_NE(attack, nullptr);
  // The first id names the caster. A notice for 32 must leave the effect of hero 31 untouched, and
  // the one for 31 reaches the attack effect that hero is playing at that moment.
  bus->OnBattleMultiTarget(32, std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{5}));
  EXPECT_TRUE(attack->targetPawnIds.empty()) << "another caster's";
  bus->OnBattleMultiTarget(31, std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{5, 6}));
  EXPECT_EQ(attack->targetPawnIds, (std::vector<int32_t>{5, 6}));
}

}  // namespace
}  // namespace pawntest
