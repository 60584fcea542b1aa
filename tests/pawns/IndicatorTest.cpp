// Skill-area warnings and the target line: the shapes' geometry, colours,
// the pools (shared fan pool, limits, patterns that show nothing), the fill
// and its return, the remove and clear events, and the line's curve, fade
// and reuse.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "pawns/indicators/IndicatorAssets.h"
#include "pawns/indicators/IndicatorFactory.h"
#include "pawns/indicators/SkillIndicator.h"
#include "pawns/indicators/TargetIndicator.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tests/pawns/support/PawnTestSupport.h"

namespace {

using VORN::eNetSkillTargetPatternType;
using VORN::eTeamTags;
using VORN::IndicatorFactory;
using VORN::ISkillIndicator;
using VORN::SkillIndicator;
using VORN::TargetIndicator;
using Pattern = eNetSkillTargetPatternType;

// Absolute tolerance per component. It leaves room for expected values written to four decimals:
// 2.5 * sin(45) is 1.76777, and the 1.7678 used for the fan's edge line is within 0.0001 of it.
constexpr float kGeomTol = 1e-4f;

void ExpectNear3(const engine::Vector3& got, const engine::Vector3& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, kGeomTol) << what;
  EXPECT_NEAR(got.y, want.y, kGeomTol) << what;
  EXPECT_NEAR(got.z, want.z, kGeomTol) << what;
}

// A quaternion and its negation are the same turn, so the dot product's sign is dropped and a
// magnitude near 1 means equal. Both must be unit length. The dot is the cosine of half the angle
// between them, so 1e-5 lets through a difference of about half a degree.
void ExpectSameRotation(const engine::Quaternion& got, const engine::Quaternion& want, const char* what) {
  EXPECT_NEAR(std::fabs(engine::Quaternion::Dot(got, want)), 1.0f, 1e-5f) << what;
}

// A heading as a direction on the ground.
engine::Vector3 HeadingDir(float degrees) {
  // Measured from the z axis towards x: 0 gives (0, 0, 1), 90 gives (1, 0, 0), and the result has
  // length 1.
  const float r = degrees * engine::Mathf::Deg2Rad;
  return {std::sin(r), 0.0f, std::cos(r)};
}

// Runs a real IndicatorFactory on fixture content. The factory's rent and show calls are
// coroutines, so a test starts them on the runner and moves time on with Tick; nothing that needs
// a later frame happens between two ticks. Pointers to indicators stay raw while the pool keeps
// the object; a Ref is used where the object may be destroyed.
class pawn_indicators : public pawntest::PawnTest {
 public:
  void SetUp() override {
    PawnTest::SetUp();
    // The content folder is static, shared with every other test in the process, so the old value
    // is kept for TearDown. It is read before the assertions below, because TearDown also runs
    // after SetUp has failed.
    folder = engine::AssetCatalogue::contentFolder();
    engine::AssetCatalogue::SetContentFolder(std::string(VORN_FIXTURES_DIR) + "/pawns/content");
    VORN::UISettings::ResetForTests();
    VORN::RegisterIndicatorAssets();
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    indicators = worldObject->AddComponent<IndicatorFactory>();
    Tick(30);  // the pool root, then the six materials one after the other
    // A fatal failure here makes the framework skip the test body, so the tests use the factory
    // root and its materials without checking them again.
    ASSERT_NE(indicators->Factory(), nullptr);
    ASSERT_NE(indicators->matLineBlue(), nullptr);
    caster = engine::GameObject::Create("Caster")->transform();
  }
  void TearDown() override {
    engine::AssetCatalogue::SetContentFolder(folder);
    PawnTest::TearDown();
  }

  // Rents and waits for the callback; none when it never comes.
  SkillIndicator* Rent(Pattern pattern, eTeamTags team = eTeamTags::RedTeam, bool basic = false, int frames = 10) {
    // Filled by the callback, which may run inside StartRoutine or some frames later.
    engine::Ref<SkillIndicator> got;
    int calls = 0;
    runner->StartRoutine(indicators->RentSkillIndicator(pattern, team, basic, [&got, &calls](ISkillIndicator* i) {
      got = dynamic_cast<SkillIndicator*>(i);
      // Counted apart from the pointer, so the wait ends when the callback comes even if the cast
      // gave null.
      ++calls;
    }));
    // No frame passes if the callback already came, as it does for a pooled shape, so renting one
    // does not advance the fills of other indicators.
    for (int f = 0; f < frames && calls == 0; ++f) Tick();
    return got.Get();
  }
  // What width and length mean depends on the pattern: a circle's width is its radius; a rectangle
  // takes both as its sides; a fan has its radius in the width and its arc in degrees in the
  // length; a donut has its inner radius in the width and the thickness of the band in the length.
  static VORN::tbl::cSkillLevelTable_Record Geometry(float w, float l, float d = 0.0f, float a = 0.0f) {
    VORN::tbl::cSkillLevelTable_Record r;
    r.SKILL_WIDTH = w;
    r.SKILL_LENGTH = l;
    r.SKILL_USE_POSITION_DISTANCE = d;
    r.SKILL_USE_POSITION_ANGLE = a;
    return r;
  }
  // Reads the block held by the indicator, not the one on its renderer; the colour test compares
  // the renderer's copy separately.
  static float BlockFloat(const SkillIndicator* i, const char* name) { return i->propertyBlock().GetFloat(name); }
  bool Pooled(const SkillIndicator* i) const { return indicators->IsPooled(i->gameObject()); }

  IndicatorFactory* indicators = nullptr;
  engine::Transform* caster = nullptr;
  std::string folder;
};

// The shapes from their skill level records (the caster at the origin,
// heading 0 unless a case turns it).
TEST_F(pawn_indicators, EachShapePlacesAndSizesItsSurfacesFromTheSkillGeometry) {
  // One row per shape. The check runs straight after ShowIndicator with no frame between, so
  // placement has to be complete when that call returns.
  struct Case {
    const char* name;
    Pattern pattern;
    VORN::tbl::cSkillLevelTable_Record geometry;
    engine::Vector3 target;
    std::function<void(SkillIndicator*)> check;
  };
  const Case cases[] = {
      {"circle", Pattern::CIRCLE, Geometry(2, 0), {1, 0, 1},
       [](SkillIndicator* i) {
         // The radius of 2 becomes a diameter of 4 on the two ground axes; the third scale is a
         // depth of 5, the same for the shapes here except the cross.
         ExpectNear3(i->GetTrans()->position(), {1, 0, 1}, "circle position");
         ExpectNear3(i->GetTrans()->localScale(), {4, 4, 5}, "circle scale");
         EXPECT_FLOAT_EQ(BlockFloat(i, "_Angle"), 360.0f);
       }},
      {"rect", Pattern::RECT, Geometry(2, 10), {0, 0, 0},
       [](SkillIndicator* i) {
         // The target is the near end of the rectangle, so its centre lies half the length ahead:
         // 10 / 2 = 5 along heading 0.
         ExpectNear3(i->GetTrans()->position(), {0, 0, 5}, "rect centre ahead of the target");
         ExpectNear3(i->GetTrans()->localScale(), {2, 10, 5}, "rect scale");
       }},
      {"rect turned by its angle", Pattern::RECT, Geometry(2, 10, 0, 90), {0, 0, 0},
       [](SkillIndicator* i) {
         // The record's angle turns the surface about its centre but does not swing the centre
         // round: it stays 5 ahead on z while the long axis points along x.
         ExpectNear3(i->GetTrans()->position(), {0, 0, 5}, "the same centre");
         ExpectNear3(i->GetTrans()->rotation() * engine::Vector3::up(), HeadingDir(90), "long axis at heading 90");
       }},
      {"rect centre", Pattern::RECT_CENTER, Geometry(2, 10), {0, 0, 0},
       [](SkillIndicator* i) {
         ExpectNear3(i->GetTrans()->position(), {0, 0, 0}, "centred on the target");
         ExpectNear3(i->GetTrans()->localScale(), {2, 10, 5}, "rect centre scale");
       }},
      {"donut", Pattern::DOUNUT, Geometry(1, 3), {0, 0, 0},
       [](SkillIndicator* i) {
         auto* ring = dynamic_cast<VORN::SkillIndicator_Dounut*>(i);
         ASSERT_NE(ring, nullptr);
         // Inner radius 1 plus band 3 gives an outer radius of 4, so the scale is 8. The inner
         // disc is a child of the ring, so its local scale is the ratio 1 / 4 = 0.25, which is
         // also where the fill starts.
         ExpectNear3(i->GetTrans()->localScale(), {8, 8, 5}, "ring scale");
         ExpectNear3(ring->internalRenderer()->transform()->localScale(), {0.25f, 0.25f, 1}, "inner disc");
         EXPECT_FLOAT_EQ(BlockFloat(i, "_BaseChangeValue"), 0.25f);
       }},
      {"donut of no size", Pattern::DOUNUT, Geometry(0, 0), {0, 0, 0},
       [](SkillIndicator* i) {
         // With both sizes 0 the ratio would be 0 / 0. The shape must answer 0 instead, and no NaN
         // may reach the vector it keeps between uses.
         EXPECT_EQ(BlockFloat(i, "_BaseChangeValue"), 0.0f);
         EXPECT_TRUE(std::isfinite(i->recycleVector3().x));
       }},
      {"fan", Pattern::FANWISE, Geometry(5, 90), {0, 0, 0},
       [](SkillIndicator* i) {
         auto* fan = dynamic_cast<VORN::SkillIndicator_Fanwise*>(i);
         ASSERT_NE(fan, nullptr);
         ExpectNear3(i->GetTrans()->localScale(), {10, 10, 5}, "fan scale");
         EXPECT_FLOAT_EQ(BlockFloat(i, "_Angle"), 90.0f);
         // For an arc of 90 the surface is turned by 45, which centres the arc on the caster's
         // heading.
         ExpectNear3(i->GetTrans()->rotation() * engine::Vector3::up(), HeadingDir(45), "turned by half its arc");
         // The line's centre sits halfway along the edge: 2.5 out of a radius of 5, at heading
         // -45, giving x = -1.7678 and z = 1.7678.
         ExpectNear3(fan->line(1)->position(), {-1.7678f, 0, 1.7678f}, "second edge line");
         ExpectSameRotation(fan->line(1)->localRotation(), engine::Quaternion::identity(), "edge line turn");
         EXPECT_TRUE(fan->line(0)->gameObject()->activeSelf());
         EXPECT_TRUE(fan->line(1)->gameObject()->activeSelf());
       }},
      {"full disc fan", Pattern::FANWISE, Geometry(5, 360), {0, 0, 0},
       [](SkillIndicator* i) {
         auto* fan = dynamic_cast<VORN::SkillIndicator_Fanwise*>(i);
         ASSERT_NE(fan, nullptr);
         EXPECT_FLOAT_EQ(BlockFloat(i, "_Angle"), 360.0f);
         // The edge line's turn is 90 minus the arc: 0 for the 90 degree fan above, and -270 for a
         // full disc.
         ExpectSameRotation(fan->line(1)->localRotation(), engine::Quaternion::Euler(0, 0, -270), "edge line turn");
       }},
      {"four circles", Pattern::CIRCLE_4, Geometry(1, 0, 3), {0, 0, 0},
       [](SkillIndicator* i) {
         auto* c4 = dynamic_cast<VORN::SkillIndicator_Circle_4*>(i);
         ASSERT_NE(c4, nullptr);
         // Front, back, left, right, each 3 from the middle. The order matters because the parts
         // are matched by index, and the cross below uses another one.
         const engine::Vector3 at[4] = {{0, 0, 3}, {0, 0, -3}, {-3, 0, 0}, {3, 0, 0}};
         for (size_t p = 0; p < 4; ++p) {
           ExpectNear3(c4->parts()[p]._main->localScale(), {2, 2, 5}, "part scale");
           ExpectNear3(c4->parts()[p]._main->localPosition(), at[p], "part position");
         }
       }},
      {"both sides", Pattern::RECT_BOTHSIDE, Geometry(1.5f, 4, 2), {0, 0, 0},
       [](SkillIndicator* i) {
         auto* both = dynamic_cast<VORN::SkillIndicator_Rect_BothSide*>(i);
         ASSERT_NE(both, nullptr);
         // The use distance of 2 goes to either side along local x; width and length are taken as
         // they are, without doubling.
         ExpectNear3(both->parts()[0]._main->localPosition(), {2, 0, 0}, "right part");
         ExpectNear3(both->parts()[1]._main->localPosition(), {-2, 0, 0}, "left part");
         for (const auto& p : both->parts()) ExpectNear3(p._main->localScale(), {1.5f, 4, 5}, "part scale");
       }},
      {"cross", Pattern::RECT_CROSS, Geometry(1, 6, 0, 33), {0, 0, 0},
       [](SkillIndicator* i) {
         auto* cross = dynamic_cast<VORN::SkillIndicator_Rect_Cross*>(i);
         ASSERT_NE(cross, nullptr);
         // Front, right, back, left, each arm's centre at half its length, 6 / 2 = 3. The angle of
         // 33 is there to show that it changes nothing.
         const engine::Vector3 at[4] = {{0, 0, 3}, {3, 0, 0}, {0, 0, -3}, {-3, 0, 0}};
         for (size_t p = 0; p < 4; ++p) {
           ExpectNear3(cross->parts()[p]._main->position(), at[p], "arm centre (its angle unused)");
           ExpectNear3(cross->parts()[p]._main->localScale(), {1, 6, 50}, "arm scale");
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkillIndicator* i = Rent(c.pattern);
    ASSERT_NE(i, nullptr);
    // Ten seconds is far longer than the case takes, so the fill cannot end and reset the shape
    // during the check.
    i->ShowIndicator(7, caster, c.target, c.geometry, 10.0f);
    EXPECT_EQ(i->bindingIndex(), 7);
    c.check(i);
    // Reached even when an assertion in the check fails, since that leaves only the lambda. The
    // shape goes back to its pool, so a later case of the same pattern can get a used object and
    // must overwrite all that the earlier case set.
    i->Abort();
  }
}

TEST_F(pawn_indicators, TheBasePlacementLaysTheShapeAlongTheCasterHeadingPlusItsAngle) {
  SkillIndicator* rect = Rent(Pattern::RECT);
  ASSERT_NE(rect, nullptr);
  // Caster heading 30 plus the last argument, 15, gives 45. The -90 about x lays the flat surface
  // on the ground, so the shape's own up axis runs along the heading.
  rect->SetIndicator(3, {1, 0, 2}, engine::Quaternion::Euler(0, 30, 0), 10, 2, 0, 15);
  const engine::Quaternion got = rect->GetTrans()->rotation();
  ExpectSameRotation(got, engine::Quaternion::Euler(-90, 45, 180), "(-90, 45, 180)");
  ExpectNear3(got * engine::Vector3::up(), HeadingDir(45), "second axis along heading 45");
  ExpectNear3(got * engine::Vector3::forward(), engine::Vector3::up(), "third axis up");
  ExpectNear3(rect->GetTrans()->position(), {1, 0, 2}, "placed at the point");
  // A pitched caster changes nothing but its heading.
  rect->SetIndicator(3, {0, 0, 0}, engine::Quaternion::Euler(20, 30, 0), 10, 2, 0, 15);
  ExpectNear3(rect->GetTrans()->rotation() * engine::Vector3::up(), HeadingDir(45), "pitch ignored");
}

TEST_F(pawn_indicators, ColoursAreDoubledAndHalvedAndPickedBySideAndAttackKind) {
  const engine::Color grey(0.5f, 0.5f, 0.5f, 0.8f);
  // The second argument acts as a power of two on red, green and blue: 0.5 becomes 1 for +1 and
  // 0.25 for -1. Alpha stays 0.8.
  const engine::Color doubled = SkillIndicator::CalcHdrColor(grey, 1.0f);
  const engine::Color halved = SkillIndicator::CalcHdrColor(grey, -1.0f);
  EXPECT_EQ(doubled, engine::Color(1, 1, 1, 0.8f));
  EXPECT_EQ(halved, engine::Color(0.25f, 0.25f, 0.25f, 0.8f));

  // The other side's skill colours are that grey: written doubled and halved.
  SkillIndicator* other = Rent(Pattern::CIRCLE, eTeamTags::None, false);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->propertyBlock().GetColor("_MainColor"), doubled);
  EXPECT_EQ(other->propertyBlock().GetColor("_SubColor"), halved);
  // Read back from the renderer, since colours kept in the indicator's block alone would not be
  // drawn.
  engine::MaterialPropertyBlock onRenderer;
  other->renderer()->GetPropertyBlock(onRenderer);
  EXPECT_EQ(onRenderer.GetColor("_MainColor"), doubled);

  struct Side {
    eTeamTags team;
    bool basic;
    const engine::Color& main;
  };
  const Side sides[] = {
      {eTeamTags::RedTeam, true, VORN::UISettings::COLOR_INDICATOR_ENEMY_BASIC_ATTACK_MAIN()},
      {eTeamTags::RedTeam, false, VORN::UISettings::COLOR_INDICATOR_ENEMY_SKILL_ATTACK_MAIN()},
      {eTeamTags::BlueTeam, true, VORN::UISettings::COLOR_INDICATOR_USER_BASIC_ATTACK_MAIN()},
      {eTeamTags::BlueTeam, false, VORN::UISettings::COLOR_INDICATOR_USER_SKILL_ATTACK_MAIN()},
      {eTeamTags::None, true, VORN::UISettings::COLOR_INDICATOR_OTHER_BASIC_ATTACK_MAIN()},
  };
  for (const Side& s : sides) {
    // The same indicator is recoloured in each round, so a side that wrote nothing would still
    // show the previous colour and fail.
    IndicatorFactory::SetIndicatorColor(s.team, s.basic, other);
    EXPECT_EQ(other->propertyBlock().GetColor("_MainColor"), SkillIndicator::CalcHdrColor(s.main, 1.0f));
  }
  // If these two were equal, the loop above could not tell the two teams apart.
  EXPECT_NE(VORN::UISettings::COLOR_INDICATOR_ENEMY_BASIC_ATTACK_MAIN(),
            VORN::UISettings::COLOR_INDICATOR_USER_BASIC_ATTACK_MAIN());
  // An unknown side leaves what the last one set.
  const engine::Color before = other->propertyBlock().GetColor("_MainColor");
  IndicatorFactory::SetIndicatorColor(eTeamTags::Max, false, other);
  EXPECT_EQ(other->propertyBlock().GetColor("_MainColor"), before);
}

TEST_F(pawn_indicators, PoolsShareTheFanAndPatternsWithoutAShapeShowNothing) {
  // An empty pool creates the template: the callback comes on a later frame,
  // after the shape got its materials, its colours and its activation.
  int frames = 0;
  engine::Ref<SkillIndicator> made;
  runner->StartRoutine(indicators->RentSkillIndicator(Pattern::HALF_CIRCLE, eTeamTags::RedTeam, false,
                                                      [&made](ISkillIndicator* i) {
                                                        made = dynamic_cast<SkillIndicator*>(i);
                                                        ASSERT_TRUE(i->GetSceneObject()->activeSelf());
                                                      }));
  while (!made && frames < 10) {
    Tick();
    ++frames;
  }
  ASSERT_TRUE(made);
  // At least one frame must pass, so callers cannot count on having the shape when StartRoutine
  // returns.
  EXPECT_GT(frames, 0);
  EXPECT_EQ(made->renderer()->sharedMaterial(), indicators->matCircle());
  // Asked for a half circle, the factory hands out the fan, and the object reports the pattern it
  // was built as. That is why it is pooled under the fan's key.
  EXPECT_EQ(made->GetPatternType(), Pattern::FANWISE);
  SkillIndicator* fan = made.Get();
  fan->Abort();
  EXPECT_TRUE(Pooled(fan));
  EXPECT_EQ(indicators->PooledSkillIndicatorCount("SKILL_INDICATOR_FANWISE"), 1u);

  // The next fan, for a FANWISE skill, is the same object, handed over at once.
  SkillIndicator* again = nullptr;
  runner->StartRoutine(indicators->RentSkillIndicator(Pattern::FANWISE, eTeamTags::BlueTeam, true,
                                                      [&again](ISkillIndicator* i) {
                                                        again = dynamic_cast<SkillIndicator*>(i);
                                                      }));
  // No Tick in between: with a pooled shape the coroutine reaches the callback before it first
  // suspends.
  EXPECT_EQ(again, fan);
  EXPECT_FALSE(Pooled(fan));

  // For these patterns the callback never runs, not even with null, so a caller must not wait for
  // it without a limit.
  for (Pattern none : {Pattern::NONE, Pattern::BEAM, Pattern::RUSH, Pattern::FANWISE_4}) {
    SCOPED_TRACE(static_cast<int>(none));
    int calls = 0;
    runner->StartRoutine(
        indicators->RentSkillIndicator(none, eTeamTags::RedTeam, false, [&calls](ISkillIndicator*) { ++calls; }));
    Tick(5);
    EXPECT_EQ(calls, 0);
  }
  // The one live indicator is the fan rented above; the four empty requests added none.
  EXPECT_EQ(indicators->LiveSkillIndicatorCount(), 1u);
}

TEST_F(pawn_indicators, AFullPoolDestroysTheNextIndicatorReturnedUnderItsKey) {
  // The limit counts what lies in the pool, not what is rented: two circles can be out at once,
  // and the second is turned away when it comes back.
  PoolLimit(1);
  SkillIndicator* a = Rent(Pattern::CIRCLE);
  SkillIndicator* b = Rent(Pattern::CIRCLE);
  ASSERT_TRUE(a && b && a != b);
  // The Ref notices the destruction, where the raw pointer b could no longer be used. The Tick
  // after the two aborts gives the destruction a frame to take effect.
  engine::Ref<SkillIndicator> second(b);
  a->Abort();
  b->Abort();
  Tick();
  EXPECT_TRUE(Pooled(a));
  EXPECT_FALSE(second.IsAlive());
  EXPECT_EQ(indicators->PooledSkillIndicatorCount("SKILL_INDICATOR_CIRCLE"), 1u);
}

TEST_F(pawn_indicators, TheFillRunsOverTheCastTimeThenTheIndicatorResetsAndGoesBack) {
  SkillIndicator* circle = Rent(Pattern::CIRCLE);
  ASSERT_NE(circle, nullptr);
  circle->ShowIndicator(9, caster, {0, 0, 0}, Geometry(1, 0), 0.5f);
  Tick(15);  // a quarter of a second
  const float half = BlockFloat(circle, "_ChangeValue");
  // The cast takes 0.5 seconds, so a quarter of a second is about half way. The wide window allows
  // for a frame more or less at the start.
  EXPECT_GT(half, 0.3f);
  EXPECT_LT(half, 0.7f);
  EXPECT_FALSE(Pooled(circle));
  // 35 frames in total, about 0.58 seconds, is past the cast time.
  Tick(20);
  EXPECT_TRUE(Pooled(circle));
  EXPECT_FALSE(circle->gameObject()->activeSelf());
  // A fill that ends by itself clears the binding and the progress before pooling, unlike the
  // removal by event in the remove test.
  EXPECT_EQ(circle->bindingIndex(), 0);
  EXPECT_EQ(BlockFloat(circle, "_ChangeValue"), 0.0f);
}

TEST_F(pawn_indicators, AZeroFillKeepsTheIndicatorForItsCallerUntilTheNextFrame) {
  SkillIndicator* circle = Rent(Pattern::CIRCLE);
  ASSERT_NE(circle, nullptr);
  // The handle stands for this one rental, not for the object: it reads null once the indicator is
  // returned and stays so when the same object is rented again.
  const auto handle = VORN::SkillIndicatorHandle::Of(circle);
  circle->ShowIndicator(9, caster, {2, 0, 2}, Geometry(1, 0), 0.0f);
  // Still the caller's: active, placed and not pooled.
  EXPECT_EQ(handle.Get(), circle);
  EXPECT_TRUE(circle->gameObject()->activeSelf());
  ExpectNear3(circle->GetTrans()->position(), {2, 0, 2}, "placed");
  EXPECT_FALSE(Pooled(circle));
  Tick();
  EXPECT_TRUE(Pooled(circle));
  EXPECT_EQ(handle.Get(), nullptr);
  // Rented again, the old handle still reads none.
  SkillIndicator* again = Rent(Pattern::CIRCLE);
  EXPECT_EQ(again, circle);
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_EQ(VORN::SkillIndicatorHandle::Of(again).Get(), again);
}

TEST_F(pawn_indicators, RemoveTakesOnlyTheCastersIndicatorsAndClearTakesEverythingOut) {
  SkillIndicator* mine = Rent(Pattern::CIRCLE);
  SkillIndicator* theirs = Rent(Pattern::RECT);
  SkillIndicator* radar = Rent(Pattern::CIRCLE, eTeamTags::None);
  ASSERT_TRUE(mine && theirs && radar);
  mine->ShowIndicator(7, caster, {0, 0, 0}, Geometry(1, 0), 0.5f);
  theirs->ShowIndicator(8, caster, {0, 0, 0}, Geometry(1, 2), 0.5f);
  radar->SetIndicator(-1, {0, 0, 0}, engine::Quaternion::identity(), 1, 1, 0, 0);
  Tick(3);

  // An id that no indicator is bound to leaves all of them alone.
  bus->OnIntArgEvent(VORN::eEventType::REMOVE_INDICATOR, 99);
  EXPECT_FALSE(Pooled(mine));
  bus->OnIntArgEvent(VORN::eEventType::REMOVE_INDICATOR, 7);
  EXPECT_TRUE(Pooled(mine));
  EXPECT_FALSE(Pooled(theirs));
  EXPECT_FALSE(Pooled(radar));  // no pawn's id is the radar's -1
  // The event path skips the reset, and the fill never completes.
  const float stopped = BlockFloat(mine, "_ChangeValue");
  EXPECT_EQ(mine->bindingIndex(), 7);
  // One second is twice the cast time, so a fill still running on the pooled object would have
  // moved the value or reset it.
  Tick(60);
  EXPECT_EQ(BlockFloat(mine, "_ChangeValue"), stopped);
  EXPECT_TRUE(Pooled(theirs));  // its own fill ended meanwhile

  theirs = Rent(Pattern::RECT);
  // Five seconds, so that only the clear event can account for its return.
  theirs->ShowIndicator(8, caster, {0, 0, 0}, Geometry(1, 2), 5.0f);
  bus->OnCallEvent(VORN::eEventType::CLEAR_INDICATOR);
  EXPECT_TRUE(Pooled(theirs));
  EXPECT_TRUE(Pooled(radar));
  EXPECT_EQ(indicators->LiveSkillIndicatorCount(), 0u);
}

class pawn_target_line : public pawn_indicators {
 public:
  // Call this with no line live: the wait stops as soon as the live count is not 0, so it would
  // not wait for a second line. It returns null if none appears within ten frames.
  TargetIndicator* Show(eTeamTags team, engine::Transform* finder, engine::Transform* target) {
    runner->StartRoutine(indicators->ShowTargetIndicator(team, finder, target));
    for (int f = 0; f < 10 && indicators->LiveTargetIndicatorCount() == 0; ++f) Tick();
    if (indicators->LiveTargetIndicatorCount() == 0) return nullptr;
    // The newest line is the one just shown.
    return lastLine = FindLine();
  }
  TargetIndicator* FindLine() {
    TargetIndicator* found = nullptr;
    for (engine::Transform* child : indicators->Factory()->children()) {
      auto* l = child->gameObject()->GetComponent<TargetIndicator>();
      // Pooled lines can be children of the same root, so inactive ones are passed over; among
      // several active ones the last child wins.
      if (l && l->gameObject()->activeSelf()) found = l;
    }
    return found;
  }
  engine::Transform* At(const char* name, const engine::Vector3& p) {
    engine::Transform* t = engine::GameObject::Create(name)->transform();
    t->SetPosition(p);
    return t;
  }
  TargetIndicator* lastLine = nullptr;
};

TEST_F(pawn_target_line, TheCurveRisesOverTheFinderLandsLowAndGrowsToOneHundredAndOnePoints) {
  engine::Transform* finder = At("finder", {0, 0, 0});
  engine::Transform* target = At("target", {10, 0, 0});
  TargetIndicator* line = Show(eTeamTags::BlueTeam, finder, target);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->line()->positionCount(), 0);  // nothing drawn before its first frame
  Tick();
  // The first frame starts at progress 0: still no points.
  EXPECT_EQ(line->line()->positionCount(), 0);
  // Half the distance of 10 would be 5, so the height is capped at 3.
  EXPECT_FLOAT_EQ(line->curHeight(), 3.0f);
  ExpectNear3(line->curvePoint1(), {0, 3, 0}, "over the finder");
  // The second control point is at 0.3 of the height: 3 * 0.3 = 0.9.
  ExpectNear3(line->curvePoint2(), {10, 0.9f, 0}, "low over the target");
  // At the midpoint a cubic curve weighs its points 1, 3, 3, 1 over 8: x = (3 * 10 + 10) / 8 = 5
  // and y = (3 * 3 + 3 * 0.9) / 8 = 1.4625.
  ExpectNear3(TargetIndicator::CalculBezierCurvePoint(0.5f, {0, 0, 0}, line->curvePoint1(), line->curvePoint2(),
                                                      {10, 0, 0}),
              {5, 1.4625f, 0}, "the middle of the arc");
  Tick();
  EXPECT_GT(line->line()->positionCount(), 0);
  while (line->maxProgress() < 1.0f) Tick();
  // One more frame, so the points are drawn with the progress at its end.
  Tick();
  // Steps 0 to 100 with both ends included, so the last point has index 100.
  EXPECT_EQ(line->line()->positionCount(), 101);
  const engine::Vector3 last = line->line()->GetPosition(100);
  EXPECT_NEAR(last.x, 10.0f, 0.01f);
  EXPECT_FLOAT_EQ(line->line()->startWidth(), 0.3f);
  EXPECT_EQ(line->line()->sharedMaterial(), indicators->matLineBlue());

  // Two apart, the arc is as high as half the distance.
  target->SetPosition({2, 0, 0});
  Tick();
  EXPECT_FLOAT_EQ(line->curHeight(), 1.0f);
}

TEST_F(pawn_target_line, ARedLineIsThinnerAndRedThenFadesBackToThePoolAndIsReusedClean) {
  engine::Transform* finder = At("finder", {0, 0, 0});
  engine::Transform* target = At("target", {4, 0, 0});
  TargetIndicator* line = Show(eTeamTags::RedTeam, finder, target);
  ASSERT_NE(line, nullptr);
  EXPECT_FLOAT_EQ(line->line()->startWidth(), 0.1f);
  EXPECT_EQ(line->line()->sharedMaterial(), indicators->matLineRed());
  int frames = 0;
  // The bound of 600 frames makes a line that never fades fail the test instead of hanging it.
  while (line->gameObject()->activeSelf() && frames < 600) {
    Tick();
    ++frames;
  }
  EXPECT_FALSE(line->gameObject()->activeSelf());
  EXPECT_EQ(indicators->PooledTargetIndicatorCount(), 1u);
  EXPECT_EQ(line->line()->positionCount(), 0);
  EXPECT_FLOAT_EQ(line->middleAlpha(), 1.0f);

  TargetIndicator* reused = Show(eTeamTags::BlueTeam, finder, target);
  EXPECT_EQ(reused, line);
  EXPECT_EQ(indicators->PooledTargetIndicatorCount(), 0u);
  EXPECT_EQ(reused->line()->positionCount(), 0);
  EXPECT_FLOAT_EQ(reused->middleAlpha(), 1.0f);
  // Left at the old value of 1, the reused line would appear whole instead of growing from the
  // finder.
  EXPECT_FLOAT_EQ(reused->maxProgress(), 0.0f);
  EXPECT_FLOAT_EQ(reused->line()->startWidth(), 0.3f);
}

TEST_F(pawn_target_line, ALineWithAMissingOrVanishingEndGoesBackToThePool) {
  engine::Transform* finder = At("finder", {0, 0, 0});
  engine::Transform* target = At("target", {4, 0, 0});
  TargetIndicator* line = Show(eTeamTags::BlueTeam, finder, target);
  ASSERT_NE(line, nullptr);
  Tick(3);
  // Destroyed at once, not at the end of a frame, so the line's next update already finds its
  // target gone.
  engine::Object::DestroyImmediate(target->gameObject());
  Tick();
  EXPECT_FALSE(line->gameObject()->activeSelf());
  EXPECT_EQ(indicators->PooledTargetIndicatorCount(), 1u);

  // A missing end at the start: nothing shown, and the pooled line is kept.
  runner->StartRoutine(indicators->ShowTargetIndicator(eTeamTags::BlueTeam, finder, nullptr));
  Tick();
  // The count is unchanged, so a request without a target does not use up a pooled line.
  EXPECT_EQ(indicators->PooledTargetIndicatorCount(), 1u);
  EXPECT_EQ(indicators->LiveTargetIndicatorCount(), 0u);
  EXPECT_FALSE(line->gameObject()->activeSelf());
}

TEST_F(pawn_target_line, ClearTakesLiveLinesBackAndEachRequestGetsItsOwnLine) {
  engine::Transform* finder = At("finder", {0, 0, 0});
  TargetIndicator* first = Show(eTeamTags::BlueTeam, finder, At("a", {3, 0, 0}));
  // Started directly because Show would not wait for a second line. Both share a finder, and the
  // second must not replace or take over the first.
  runner->StartRoutine(indicators->ShowTargetIndicator(eTeamTags::BlueTeam, finder, At("b", {0, 0, 3})));
  Tick(3);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(indicators->LiveTargetIndicatorCount(), 2u);
  bus->OnCallEvent(VORN::eEventType::CLEAR_INDICATOR);
  EXPECT_EQ(indicators->LiveTargetIndicatorCount(), 0u);
  EXPECT_EQ(indicators->PooledTargetIndicatorCount(), 2u);
  EXPECT_FALSE(first->gameObject()->activeSelf());
}

}  // namespace
