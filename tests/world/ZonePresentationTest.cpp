// What the presentation scripts and the gadget pawns get from the field
// world: skill-area warnings bound to a pawn for their time, warm effect
// pools, pawns back in the pool, the first boss, the registered class name,
// the camera's view test and the gadget and mate look-ups.
#include <map>
#include <memory>
#include <set>
#include <cmath>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/NavMeshAgent.h"
#include "engine/ParticleSystem.h"
#include "engine/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "pawns/core/PawnServices.h"
#include "pawns/factory/GadgetPawnFactory.h"
#include "pawns/factory/PawnFactory.h"
#include "framework/BaseAssetManager.h"
#include "pawns/fx/FxEntry.h"
#include "pawns/fx/FxEntry_Attack.h"
#include "pawns/fx/FxEntry_Projectile.h"
#include "pawns/fx/FxFactory.h"
#include "pawns/indicators/IndicatorAssets.h"
#include "pawns/indicators/IndicatorFactory.h"
#include "pawns/kinds/GadgetPawn.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/indicators/SkillIndicator.h"
#include "shell/UISettings.h"
#include "state/cMonsterPawnData.h"
#include "messages/common/FieldRecords_records.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cSkillBasicTable.h"
#include "shell/CameraManager.h"
#include "shell/Cameras.h"
#include "shell/SystemSettingDocument.h"
#include "tables/gen/cGadgetBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tests/world/WorldTestSupport.h"
#include "world/manager/WorldSeams.h"
#include "world/zone/ZonePawnFactoryOps.h"

namespace worldtest {
namespace {

using VORN::eTeamTags;

// Makes a fresh game object of the given name and returns the component added to it. No pawn data,
// table index or position is set, so each test applies what it needs itself.
template <class T>
T* MakeScriptPawn(const char* name) {
  return engine::GameObject::Create(name)->AddComponent<T>();
}

// A zone class the world table never heard of.
class WORLD_Unlisted_01 : public VORN::ZoneWorld {
  // Gives the class its engine type with ZoneWorld as base, so the class name test can tell an
  // unlisted derived zone from its listed base.
  VORN_ENGINE_TYPE(WORLD_Unlisted_01, VORN::ZoneWorld)
};

// Opens a real field for each test and holds it twice: tests mostly ask through the interface the
// pawns use and check the outcome on the zone itself.
class ZoneScripts : public WorldTest {
 protected:
  // Both pointers name the same object and own nothing. They are null until SetUp has opened the
  // field.
  VORN::ZoneWorld* zone = nullptr;
  VORN::IPawnZoneWorld* pawnSide = nullptr;

  // The pawn ops and the pawn services are in place before the field opens, and the current zone
  // is asked for last, once there is one. A fatal assertion here makes the test framework skip the
  // test body but still run TearDown.
  void SetUp() override {
    WorldTest::SetUp();
    VORN::ZonePawnOps::Set(std::make_shared<VORN::FactoryZonePawnOps>());
    VORN::PawnServices pawns;
    pawns.world = &VORN::PawnWorld();
    VORN::PawnServices::Set(pawns);
    SetParty({{11, 1, 100}}, 1);
    zone = OpenField(100);
    ASSERT_NE(zone, nullptr);
    pawnSide = VORN::PawnServices::CurZoneWorld();
    // The cast comes before the comparison because an interface base can sit at another address
    // inside the object than the object itself. Passing proves that the services lead to this
    // field and no other.
    ASSERT_EQ(pawnSide, static_cast<VORN::IPawnZoneWorld*>(zone));
  }
  // Undoes SetUp in reverse: the services let go of the world before the base fixture takes its
  // own part down.
  void TearDown() override {
    VORN::PawnServices::Reset();
    WorldTest::TearDown();
  }
  // Builds a new record on each call, so no two warnings share one. Only the pattern and the size
  // are filled in; the other fields keep their defaults.
  static std::shared_ptr<VORN::tbl::cSkillLevelTable_Record> CircleLevel() {
    auto level = std::make_shared<VORN::tbl::cSkillLevelTable_Record>();
    level->TARGET_PATTERN_TYPE = VORN::eNetSkillTargetPatternType::CIRCLE;
    level->SKILL_WIDTH = 2.0f;
    level->SKILL_LENGTH = 2.0f;
    return level;
  }
};

TEST_F(ZoneScripts, ASkillWarningIsBoundToItsPawnAndLastsItsTime) {
  VORN::RegisterIndicatorAssets();
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  auto* caster = engine::GameObject::Create("Caster")->transform();
  // Asked before InitFx, this request is dropped rather than kept for later, and it does not
  // create the factory either.
  pawnSide->ShowSkillIndicator(77, caster, {1, 0, 1}, CircleLevel(), 5.0f, eTeamTags::BlueTeam);
  Tick(5);
  EXPECT_EQ(zone->indicatorFactory(), nullptr) << "no pool before the effects are set up: nothing shown";

  zone->InitFx();
  VORN::IndicatorFactory* indicators = zone->indicatorFactory();
  ASSERT_NE(indicators, nullptr);
  EXPECT_EQ(indicators->gameObject(), zone->gameObject());
  Tick(30);  // the pool root and the materials
  pawnSide->ShowSkillIndicator(77, caster, {1, 0, 1}, CircleLevel(), 5.0f, eTeamTags::BlueTeam);
  // Same caster and place, but another pawn id and a tenth of the time, so the two warnings can be
  // told apart by when they end and by whose removal they obey.
  pawnSide->ShowSkillIndicator(78, caster, {1, 0, 1}, CircleLevel(), 0.5f, eTeamTags::BlueTeam);
  // A warning appears some ticks after it is asked for, so this waits for both, at most ten ticks.
  // The assertion below then fails the test instead of the loop hanging.
  for (int f = 0; f < 10 && indicators->LiveSkillIndicatorCount() < 2; ++f) Tick();
  ASSERT_EQ(indicators->LiveSkillIndicatorCount(), 2u);

  Tick(60);  // one second: the short warning filled and went back by itself
  EXPECT_EQ(indicators->LiveSkillIndicatorCount(), 1u);
  EXPECT_EQ(indicators->PooledSkillIndicatorCount(VORN::IndicatorFactory::SKILL_INDICATOR_CIRCLE), 1u);
  // Warning 78 has already run out, so the one left belongs to 77. If the removal ignored the id,
  // the count would drop to 0 here.
  bus->OnIntArgEvent(VORN::eEventType::REMOVE_INDICATOR, 78);
  EXPECT_EQ(indicators->LiveSkillIndicatorCount(), 1u) << "another pawn's removal leaves it";
  bus->OnIntArgEvent(VORN::eEventType::REMOVE_INDICATOR, 77);
  EXPECT_EQ(indicators->LiveSkillIndicatorCount(), 0u) << "bound to the caster's pawn id";

  pawnSide->ShowSkillIndicator(79, caster, {}, nullptr, 1.0f, eTeamTags::BlueTeam);
  Tick(3);
  EXPECT_EQ(indicators->LiveSkillIndicatorCount(), 0u) << "no level record, nothing shown";
}

// A falling strike warns of where it falls through the field's own
// warnings: one circle under the target for the skill's fire time, in the
// user's colour under an own caster and the enemy's under a monster's.
TEST_F(ZoneScripts, AFallingStrikeWarnsWhereItFallsForItsFireTimeInItsCastersColour) {
  // The UI settings document tells the sides' colours apart.
  const std::string folder = engine::AssetCatalogue::contentFolder();
  // The folder is switched before the settings are reset, so the colours are read from the fixture
  // content. The assertion below guards the whole test: with equal colours, the check per caster
  // would prove nothing.
  engine::AssetCatalogue::SetContentFolder(std::string(VORN_FIXTURES_DIR) + "/pawns/content");
  VORN::UISettings::ResetForTests();
  ASSERT_NE(VORN::UISettings::COLOR_INDICATOR_USER_SKILL_ATTACK_MAIN(),
            VORN::UISettings::COLOR_INDICATOR_ENEMY_SKILL_ATTACK_MAIN());
  VORN::RegisterIndicatorAssets();
  // The template has to be registered before the locators are refreshed, or the rent by name
  // further down would find nothing.
  engine::AssetCatalogue::RegisterTemplate("FX_Proj_MeteoWarn", [](engine::GameObject& root) {
    auto* ps = root.AddComponent<engine::ParticleSystem>();
    ps->SetDuration(0.2f);
    ps->SetLoop(false);
    root.AddComponent<VORN::FxEntry_Projectile_Meteo>()->SetDelay(0.3f);
  });
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  // The fire time is in milliseconds: 1000 is one second, or 60 ticks, which the two waits at the
  // end of each round straddle.
  Rows(VORN::TableManager::skillBasicTable(),
       R"([{"SKILL_INDEX": 6601, "SKILL_CODE": "Meteor", "CAST_FIRE_TIME": 1000, "SKILL_ATTACK_TYPE": "SKILL"}])");
  Rows(VORN::TableManager::skillLevelTable(),
       R"([{"SKILL_INDEX": 6601, "SKILL_LEVEL_INDEX": 1, "TARGET_PATTERN_TYPE": "CIRCLE", "SKILL_WIDTH": 2, "SKILL_LENGTH": 2}])");
  zone->InitFx();
  VORN::IndicatorFactory* indicators = zone->indicatorFactory();
  ASSERT_TRUE(indicators && zone->fxFactory());
  Tick(30);  // the pool roots and the materials

  auto* own = MakeScriptPawn<VORN::PlayerPawn>("OwnCaster");
  // Data of the party's own member makes this a user pawn, and that is what should select the
  // user's colour. The assertion makes sure the first case really is an own caster.
  own->ApplyPawnData(dm->UserPawnDatas()[0]);
  ASSERT_TRUE(own->IsUserPawn());
  VORN::NetPacket::sNetActorInfoT actor;
  actor.ActorBaseInfo = std::make_shared<VORN::NetPacket::sNetActorBaseInfoT>();
  actor.ActorBaseInfo->ActorId = 4040;
  actor.ActorBaseInfo->Hp = 100;
  auto monsterData = VORN::cMonsterPawnData::New();
  // The monster's data comes from a network actor record, so it has an id of its own, 4040, for
  // the warning to be bound to.
  monsterData->Apply(actor, nullptr, false, false);
  auto* monster = MakeScriptPawn<VORN::MonsterPawn>("MonsterCaster");
  monster->ApplyPawnData(monsterData);
  auto* target = MakeScriptPawn<VORN::MonsterPawn>("Target");
  // Off the origin on both axes, while the casters are not moved. A circle placed under the caster
  // or left at the origin would fail the position check.
  target->CachedTransform()->SetPosition({3, 0, 4});

  const struct {
    const char* what;
    VORN::CharacterPawn* caster;
    const engine::Color& colour;
  } cases[] = {{"an own caster", own, VORN::UISettings::COLOR_INDICATOR_USER_SKILL_ATTACK_MAIN()},
               {"a monster", monster, VORN::UISettings::COLOR_INDICATOR_ENEMY_SKILL_ATTACK_MAIN()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Ref<VORN::FxEntry> meteo;
    // The effect arrives through the callback, perhaps ticks later, so the loop below waits for
    // it. The reference is weak in use: it is tested again before each later look, as the effect
    // may be gone by then.
    zone->fxFactory()->RentFx("FX_Proj_MeteoWarn", [&meteo](VORN::FxEntry* e) { meteo = engine::Ref<VORN::FxEntry>(e); });
    for (int i = 0; i < 10 && !meteo; ++i) Tick();
    ASSERT_TRUE(meteo);
    meteo->Initialized();
    // Caster, target and skill rows are all handed over before Play, because the warning takes its
    // owner, place, size and time from them.
    meteo->SetPawnControl(c.caster);
    meteo->SetTarget(target->CachedTransform());
    meteo->SetTargetPawnControl(target);
    meteo->SetupSkillData(6601, VORN::detail::Row(VORN::TableManager::skillBasicTable(), int64_t{6601}),
                          VORN::detail::Row(VORN::TableManager::skillLevelTable(), int64_t{6601}, int64_t{1}), 1, 1);
    meteo->Play(true);
    for (int i = 0; i < 10 && indicators->LiveSkillIndicatorCount() == 0; ++i) Tick();
    std::vector<VORN::SkillIndicator*> shown;
    // Counts just the indicators active in the scene, so one left waiting by the first round is
    // not mistaken for the second round's warning.
    for (auto* i : engine::Object::FindObjectsOfType<VORN::SkillIndicator>(false))
      if (i->gameObject()->activeInHierarchy()) shown.push_back(i);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->bindingIndex(), c.caster->PawnId());
    // Compares x and z alone, so the height at which the circle is drawn stays free.
    const engine::Vector3 at = shown[0]->GetTrans()->position();
    EXPECT_LT(std::hypot(at.x - 3.0f, at.z - 4.0f), 1e-3f) << "under the target";
    // The material holds the settings colour after scaling by the indicator's intensity, so the
    // expected value goes through the same conversion instead of being compared raw.
    EXPECT_EQ(shown[0]->propertyBlock().GetColor(VORN::SkillIndicator::MAIN_COLOR),
              VORN::SkillIndicator::CalcHdrColor(c.colour, shown[0]->mainColorIntensity()));
    // 50 ticks are about 0.83 s and the 20 after them make about 1.17 s, one check on each side of
    // the one second fire time.
    Tick(50);
    EXPECT_EQ(indicators->LiveSkillIndicatorCount(), 1u) << "within the fire time";
    Tick(20);
    EXPECT_EQ(indicators->LiveSkillIndicatorCount(), 0u) << "gone after the fire time";
    // Lets the effect finish and go back before the next caster's round, for at most 120 ticks or
    // two seconds. The reference is tested first because the effect could have been destroyed.
    for (int i = 0; i < 120 && meteo && meteo->IsRented(); ++i) Tick();
  }
  // Folder and settings are process-wide, so both go back, folder first, or later tests would read
  // the fixture's colours.
  engine::AssetCatalogue::SetContentFolder(folder);
  VORN::UISettings::ResetForTests();
}

TEST_F(ZoneScripts, APreloadLeavesOneWarmEffectAndItsDependantsInThePool) {
  // The probe names a second effect as its dependant. Preloading asks for the probe alone, so an
  // entry for the dependant in the pool can only have come through this link.
  engine::AssetCatalogue::RegisterTemplate("FX_Preload_Probe", [](engine::GameObject& root) {
    root.AddComponent<VORN::FxEntry_Attack_Dependance>()->SetDependences(
        {{VORN::eFxDependanceType::TOGETHER, "FX_Preload_Dep", 0.0f, false, true}});
  });
  engine::AssetCatalogue::RegisterTemplate("FX_Preload_Dep",
                                           [](engine::GameObject& root) { root.AddComponent<VORN::FxEntry_Attack>(); });
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  VORN::SystemSettingDocument::SetInst(VORN::SystemSettingDocument::Parse(R"({"_factoryCountLimitValue":4})"));
  pawnSide->PreloadFx("FX_Preload_Probe");  // before the effects are set up: no pool, no crash
  zone->InitFx();
  VORN::FxFactory* fx = zone->fxFactory();
  ASSERT_NE(fx, nullptr);
  Tick(3);  // the pool root
  pawnSide->PreloadFx("FX_Preload_Probe");
  Tick(10);
  EXPECT_EQ(fx->PooledFxCount("FX_Preload_Probe"), 1u);
  EXPECT_EQ(fx->PooledFxCount("FX_Preload_Dep"), 1u) << "the dependants are warmed too";
  // Asks again while one entry is waiting. The count must stay at 1: preloading makes sure an
  // effect is warm and does not add one per call.
  pawnSide->PreloadFx("FX_Preload_Probe");
  Tick(10);
  EXPECT_EQ(fx->PooledFxCount("FX_Preload_Probe"), 1u) << "a warm pool gets no second entry";
}

// Plain effect objects: made from their template, put under the parent at
// its origin, back in the pool of their name when given back and handed
// out again from it inactive; a name without a template reaches nobody, nor
// does an arrival whose parent went meanwhile (that object goes back).
TEST_F(ZoneScripts, APlainEffectObjectStandsUnderItsParentAndComesBackFromItsPool) {
  engine::AssetCatalogue::RegisterTemplate("FX_Object_Probe", [](engine::GameObject&) {});
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  VORN::SystemSettingDocument::SetInst(VORN::SystemSettingDocument::Parse(R"({"_factoryCountLimitValue":4})"));
  std::vector<engine::Ref<engine::GameObject>> got;
  // Each arrival adds one entry, so the size of the list counts how often the callback ran, and an
  // unchanged size means that nobody was called.
  auto keep = [&got](engine::GameObject* fx) { got.emplace_back(fx); };
  pawnSide->RentObjectFx("FX_Object_Probe", engine::Vector3{1, 2, 3}, keep);  // no pool yet
  zone->InitFx();
  VORN::FxFactory* fx = zone->fxFactory();
  ASSERT_NE(fx, nullptr);
  Tick(3);
  EXPECT_TRUE(got.empty());

  engine::GameObject* holder = engine::GameObject::Create("Holder");
  // Moved and turned, so that standing at the parent's origin differs from standing at the
  // world's: the object must show up at (5, 0, 5) with the same quarter turn.
  holder->transform()->SetPosition({5, 0, 5});
  holder->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
  pawnSide->RentObjectFx("FX_Object_Probe", holder->transform(), keep);
  Tick(3);
  ASSERT_EQ(got.size(), 1u);
  engine::GameObject* first = got[0].Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), "FX_Object_Probe");
  EXPECT_EQ(first->transform()->parent(), holder->transform());
  EXPECT_LT(engine::Vector3::Distance(first->transform()->position(), {5, 0, 5}), 1e-4f);
  // The dot product of two unit quaternions is 1 when they are the same rotation.
  EXPECT_NEAR(engine::Quaternion::Dot(first->transform()->rotation(), holder->transform()->rotation()), 1.0f, 1e-5f);
  EXPECT_TRUE(first->activeSelf()) << "a new object is handed over as made";

  // The return takes effect at once, with no tick before the checks: the object is counted,
  // inactive and no longer under the holder.
  pawnSide->ReturnObjectFx(first);
  EXPECT_EQ(fx->PooledObjectFxCount("FX_Object_Probe"), 1u);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_NE(first->transform()->parent(), holder->transform());
  // A second return of the same object must change nothing. Two entries for it would let two
  // renters be handed one object.
  pawnSide->ReturnObjectFx(first);
  EXPECT_EQ(fx->PooledObjectFxCount("FX_Object_Probe"), 1u) << "never waits twice";

  pawnSide->RentObjectFx("FX_Object_Probe", engine::Vector3{1, 2, 3}, keep);
  Tick();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].Get(), first) << "from the pool";
  EXPECT_FALSE(first->activeSelf()) << "a pooled object is handed over inactive";
  // This overload takes a position instead of a parent, so the place is checked as the local
  // position.
  EXPECT_LT(engine::Vector3::Distance(first->transform()->localPosition(), {1, 2, 3}), 1e-4f);
  EXPECT_EQ(fx->PooledObjectFxCount("FX_Object_Probe"), 0u);

  pawnSide->RentObjectFx("FX_No_Such_Template", engine::Vector3{}, keep);
  Tick(3);
  EXPECT_EQ(got.size(), 2u);

  // The parent goes before a new object is made: nobody hears of it and it waits in the pool.
  engine::GameObject* brief = engine::GameObject::Create("Brief");
  // The rent is still under way when the parent is destroyed, since no tick runs in between. The
  // pool was empty before and the first object is still out, so the one entry counted at the end
  // is the new object.
  pawnSide->RentObjectFx("FX_Object_Probe", brief->transform(), keep);
  engine::Object::DestroyImmediate(brief);
  Tick(3);
  EXPECT_EQ(got.size(), 2u);
  EXPECT_EQ(fx->PooledObjectFxCount("FX_Object_Probe"), 1u);
}

TEST_F(ZoneScripts, AReturnedPawnWaitsInTheFieldsPawnPool) {
  // The pawn set-up has to finish first, as it makes the factory whose pool is looked at below.
  ASSERT_TRUE(Run(zone->InitPawn()));
  auto* monster = MakeScriptPawn<VORN::MonsterPawn>("Returned");
  // The pool is keyed by table index, so the pawn needs its index before it is returned.
  monster->ApplyTableIndex(501);
  ASSERT_EQ(zone->pawnFactory()->PooledPawnCount(501), 0u);
  pawnSide->ReturnPawnToPool(monster);
  EXPECT_EQ(zone->pawnFactory()->PooledPawnCount(501), 1u);
}

TEST_F(ZoneScripts, TheFirstBossStaysWhileItLivesAndFacesForward) {
  auto* first = MakeScriptPawn<VORN::MonsterPawn>("Boss1");
  auto* second = MakeScriptPawn<VORN::MonsterPawn>("Boss2");
  // A quarter turn makes a reset visible: its dot product with the identity is about 0.71, far
  // outside the tolerance, while a pawn facing forward gives 1.
  const engine::Quaternion turned = engine::Quaternion::Euler(0, 90, 0);
  first->transform()->SetRotation(turned);
  second->transform()->SetRotation(turned);

  pawnSide->ApplyBossMonsterPawn(first);
  EXPECT_EQ(zone->BossMonsterPawn(), first);
  EXPECT_NEAR(engine::Quaternion::Dot(first->transform()->rotation(), engine::Quaternion::identity()), 1.0f, 1e-5f);
  pawnSide->ApplyBossMonsterPawn(second);
  EXPECT_EQ(zone->BossMonsterPawn(), first) << "the first boss script wins";
  EXPECT_NEAR(engine::Quaternion::Dot(second->transform()->rotation(), turned), 1.0f, 1e-5f) << "left alone";

  // Destroyed at once, so the first pointer is dead from here on and must not be used. The zone
  // has to notice this by itself, as nobody tells it to clear its boss.
  engine::Object::DestroyImmediate(first->gameObject());
  pawnSide->ApplyBossMonsterPawn(second);
  EXPECT_EQ(zone->BossMonsterPawn(), second) << "a destroyed boss is none";
}

TEST_F(ZoneScripts, TheClassNameIsTheOneTheWorldTableHolds) {
  EXPECT_EQ(pawnSide->CurZoneClassName(), "WORLD_Fixture_01") << "a derived zone never passes for its base";
  auto* unlisted = engine::GameObject::Create("Unlisted")->AddComponent<WORLD_Unlisted_01>();
  // An engine type missing from the world table yields an empty name, not that of its base, though
  // the base itself is found in the next case.
  EXPECT_EQ(static_cast<VORN::IPawnZoneWorld*>(unlisted)->CurZoneClassName(), "");
  auto* plain = engine::GameObject::Create("Plain")->AddComponent<VORN::ZoneWorld>();
  EXPECT_EQ(static_cast<VORN::IPawnZoneWorld*>(plain)->CurZoneClassName(), "ZoneWorld");
}

TEST_F(ZoneScripts, ThePawnSetUpGivesTheFieldOneGadgetPool) {
  // The pool does not exist until InitPawn has run, so callers that come earlier get null.
  EXPECT_EQ(pawnSide->gadgetFactory(), nullptr);
  ASSERT_TRUE(Run(zone->InitPawn()));
  VORN::GadgetPawnFactory* gadgets = pawnSide->gadgetFactory();
  ASSERT_NE(gadgets, nullptr);
  EXPECT_EQ(gadgets->gameObject(), zone->gameObject());
  // Running the set-up again must hand back the same component, or pointers taken after the first
  // run would lead to a pool the field no longer uses.
  ASSERT_TRUE(Run(zone->InitPawn()));
  EXPECT_EQ(pawnSide->gadgetFactory(), gadgets) << "a second set-up keeps the pool";
}

TEST_F(ZoneScripts, TheViewTestUsesTheWorldCamerasSideAndNearPlanes) {
  VORN::CameraManager::RemoveCamera(VORN::CameraManager::kWorldMain);  // the field's own rig
  // With zero planes each distance comes out as 0, which is not below minus the radius even for a
  // radius of 0, so a far point still passes.
  EXPECT_TRUE(pawnSide->IsObjectInsideFrustum({1000, 0, -1000}, 0.0f)) << "no camera: zero planes, all inside";
  auto* go = engine::GameObject::Create("ViewCam");
  auto* camera = go->AddComponent<engine::Camera>();
  auto* control = go->AddComponent<VORN::WorldCamera>();  // takes the object's camera
  camera->SetFieldOfView(60.0f);
  camera->SetNearClipPlane(1.0f);
  go->transform()->SetPosition({0, 0, 0});  // looking down +z
  VORN::CameraManager::SetCamera(VORN::CameraManager::kWorldMain, control);
  // If the control had taken some other camera, the field of view and near plane set above would
  // have no part in the results.
  ASSERT_EQ(control->Camera(), camera);

  // At depth 10 a 60 degree view reaches about 5.8 to a side before the aspect ratio, so 100 is
  // far outside. The near plane is at 1: a point at 0.5 lies 0.5 short of it and a radius of 0.6
  // makes up for that, while the point at -5 is 6 short with no radius to help.
  const struct {
    engine::Vector3 at;
    float radius;
    bool inside;
  } cases[] = {
      {{0, 0, 10}, 0.0f, true},      // straight ahead
      {{-100, 0, 10}, 0.0f, false},  // far left
      {{100, 0, 10}, 0.0f, false},   // far right
      {{100, 0, 10}, 200.0f, true},  // its size reaches into the view
      {{0, 0, -5}, 0.0f, false},     // behind the near plane
      {{0, 0, 0.5f}, 0.6f, true},    // the margin carries it over the near plane
      {{0, 100, 10}, 0.0f, true},    // above: the top plane is not tested
  };
  for (const auto& c : cases)
    EXPECT_EQ(pawnSide->IsObjectInsideFrustum(c.at, c.radius), c.inside)
        << c.at.x << "," << c.at.y << "," << c.at.z << " r " << c.radius;
  // Takes this test's camera out of the shared manager so that it is not left registered for
  // whatever runs next.
  VORN::CameraManager::RemoveCamera(VORN::CameraManager::kWorldMain);
}

TEST_F(ZoneScripts, ARandomNearGadgetIsOneOfTheNearestLivingOfItsIndex) {
  auto record = [](int64_t index) {
    auto r = std::make_shared<VORN::tbl::cGadgetBasicTable_Record>();
    r->GADGET_INDEX = index;
    return r;
  };
  // Places a gadget on the x axis. The seeker stays at the origin, so x is also the distance
  // between them.
  auto place = [&](int64_t spawn, int64_t index, float x, bool memorial) {
    auto* g = MakeScriptPawn<VORN::GadgetPawn>("Gadget");
    g->InitGadget(record(index));
    g->transform()->SetPosition({x, 0, 0});
    zone->AddGadgetPawn(spawn, g, memorial);
    return g;
  };
  auto* hero = engine::GameObject::Create("Seeker");
  auto* agent = hero->AddComponent<engine::NavMeshAgent>();
  EXPECT_EQ(pawnSide->RandomFindNearByGadgetPawn(agent, 5, 3), nullptr) << "no candidates";

  // The memorial flag is set on this one alone, and it still has to be found like the others.
  VORN::GadgetPawn* near1 = place(1, 5, 1.0f, true);
  VORN::GadgetPawn* near2 = place(2, 5, 2.0f, false);
  VORN::GadgetPawn* near3 = place(3, 5, 3.0f, false);
  place(4, 5, 10.0f, false);                       // too far for three
  place(5, 6, 0.5f, false);                        // another index
  // The dead gadget at 0.2 and the one of another index at 0.5 are nearer than all valid ones, so
  // either would win the search for the single nearest if it were not filtered out.
  place(6, 5, 0.2f, false)->SetState(VORN::ePawnState::STATE_DEAD);  // dead
  EXPECT_EQ(near1->SpawnIdx(), 1);

  // With a count of 1 the choice is fixed to the nearest, so no luck is involved; a count of 0
  // leaves nothing to choose from.
  EXPECT_EQ(pawnSide->RandomFindNearByGadgetPawn(agent, 5, 1), near1);
  EXPECT_EQ(pawnSide->RandomFindNearByGadgetPawn(agent, 5, 0), nullptr);
  // A fixed seed makes the draws the same on every run.
  engine::Random::InitState(7);
  std::set<VORN::GadgetPawn*> seen;
  // With three equally likely gadgets, a given one is missed in 60 draws with a chance of
  // (2/3)^60, about 3 in 100 billion. Comparing whole sets also shows that the fourth, at distance
  // 10, is not drawn.
  for (int i = 0; i < 60; ++i) seen.insert(pawnSide->RandomFindNearByGadgetPawn(agent, 5, 3));
  EXPECT_EQ(seen, (std::set<VORN::GadgetPawn*>{near1, near2, near3}));
  EXPECT_EQ(pawnSide->RandomFindNearByGadgetPawn(agent, 7, 3), nullptr);
  EXPECT_EQ(pawnSide->RandomFindNearByGadgetPawn(nullptr, 5, 3), nullptr);
}

TEST_F(ZoneScripts, AMateIsFoundByItsTableIndex) {
  auto* mate = MakeScriptPawn<VORN::MatePawn>("Mate");
  mate->ApplyTableIndex(9001);
  // Filed under 40 but looked up by table index 9001, so the look-up has to compare the mates' own
  // indices and not the key.
  pawnSide->AddMatePawn(40, mate);
  EXPECT_EQ(pawnSide->MatePawnFromTableIndex(9001), mate);
  EXPECT_EQ(pawnSide->MatePawnFromTableIndex(9002), nullptr);
  auto* monster = MakeScriptPawn<VORN::MonsterPawn>("NotAMate");
  monster->ApplyTableIndex(9003);
  // The monster is in the field with a matching table index, so the null below comes from its kind
  // and not from its absence.
  pawnSide->AddMonsterPawn(41, monster);
  EXPECT_EQ(pawnSide->MatePawnFromTableIndex(9003), nullptr) << "only the mates are asked";
}

}  // namespace
}  // namespace worldtest
