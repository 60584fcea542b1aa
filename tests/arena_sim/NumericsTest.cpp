// Number conventions of the battle: conversions, min/max with NaN, vectors.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "tests/arena_sim/ArenaTestSupport.h"

namespace arena_test {

TEST(ArenaNumbers, FloatToIntConversions) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Row {
    float v;
    int32_t i;
  } rows[] = {{1.9f, 1},      {-1.9f, -1},      {3e9f, INT32_MAX}, {inf, INT32_MIN},
              {-3e9f, INT32_MIN}, {-inf, INT32_MIN}, {std::nanf(""), 0},
              // the ends of the range: the lowest value is in it, 2^31 is not
              {-2147483648.0f, INT32_MIN}, {2147483520.0f, 2147483520}, {2147483648.0f, INT32_MAX}};
  for (const Row& row : rows) EXPECT_EQ(Trunc(row.v), row.i) << row.v;
  struct Row64 {
    float v;
    int64_t i;
  } rows64[] = {{inf, INT64_MIN},
                {-1.5f, -1},
                {std::nanf(""), 0},
                {-9223372036854775808.0f, INT64_MIN},
                {9223371487098961920.0f, 9223371487098961920},
                {9223372036854775808.0f, INT64_MAX},
                {-1e19f, INT64_MIN}};
  for (const Row64& row : rows64) EXPECT_EQ(Trunc64(row.v), row.i) << row.v;
}

// The inline floor and trunc give the library's bits: signed zeros, values
// past 2^23, infinities and NaN included.
TEST(ArenaNumbers, InlineFloorAndTruncGiveTheLibrarysBits) {
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> values = {0.0f,       -0.0f,       0.5f,       -0.5f,       1.0f,        -1.0f,
                               2.999f,     -2.999f,     1e-30f,     -1e-30f,     8388607.5f,  -8388607.5f,
                               8388608.0f, -8388608.0f, 8388609.0f, -8388609.0f, 3e9f,        -3e9f,
                               inf,        -inf,        std::nanf(""), std::numeric_limits<float>::denorm_min(),
                               -std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max()};
  // Every float whose bits are a step apart around the ends of the fraction range.
  for (float edge : {1.0f, 8388608.0f, 2147483648.0f}) {
    float v = std::nextafter(edge, 0.0f);
    for (int i = 0; i < 8; ++i, v = std::nextafter(v, inf)) {
      values.push_back(v);
      values.push_back(-v);
    }
  }
  auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  for (float v : values) {
    EXPECT_EQ(bits(TruncF(v)), bits(std::trunc(v))) << v;
    EXPECT_EQ(bits(FloorF(v)), bits(std::floor(v))) << v;
  }
}

TEST(ArenaNumbers, MinAndMaxWithNaNGiveTheBound) {
  const float nan = std::nanf("");
  // a > b ? a : b: a NaN value loses to the bound it is held against.
  EXPECT_EQ(FMax(nan, 1.0f), 1.0f);
  EXPECT_EQ(FMin(nan, 0.5f), 0.5f);
  EXPECT_TRUE(std::isnan(FMax(1.0f, nan)));
}

TEST(ArenaNumbers, Vectors) {
  EXPECT_EQ(Normalize({0.000001f, 0, 0}), (Vec3{}));
  EXPECT_EQ(Normalize({3, 0, 4}), (Vec3{0.6f, 0, 0.8f}));
  EXPECT_TRUE(ApproxEqual({1, 0, 0}, {1.000001f, 0, 0}));
  EXPECT_FALSE(ApproxEqual({1, 0, 0}, {1.0001f, 0, 0}));
  EXPECT_EQ(MoveTowards({0, 0, 0}, {1, 0, 0}, 2.0f), (Vec3{1, 0, 0}));
  EXPECT_EQ(MoveTowards({0, 0, 0}, {10, 0, 0}, 0.3f), (Vec3{0.3f, 0, 0}));
  EXPECT_EQ(MoveTowards({0, 0, 0}, {0, 0, 0}, -1.0f), (Vec3{}));
  EXPECT_EQ(ClampToArena({17, 0, 0}), (Vec3{15, 0, 0}));
  EXPECT_EQ(ClampToArena({3, 0, 4}), (Vec3{3, 0, 4}));
}

TEST_F(ArenaTest, RightOfTheFacing) {
  Ran r = RunBattle(Team(eTeamSideType::Home, {Fighter()}, 0.7f, 0), Team(eTeamSideType::Away, {Fighter()}, 0.7f, 0), 1,
                    0, false);
  AiActor* a = r.arena->HomeActorManager()->GetActors()[0];
  a->Forward = {0, 0, 1};
  EXPECT_EQ(a->Right(), (Vec3{1, 0, 0}));
  a->Forward = {};
  EXPECT_EQ(a->Right(), (Vec3{}));
}

TEST_F(ArenaTest, AnEmptyTeamEndsTheBattleAfterOneStep) {
  // Chosen behaviour: nobody has a target, the step ends the battle, the other side wins.
  for (bool emptyHome : {true, false}) {
    ParamFamily empty = Team(emptyHome ? eTeamSideType::Home : eTeamSideType::Away, {}, 0.7f, 0);
    ParamFamily full = Team(emptyHome ? eTeamSideType::Away : eTeamSideType::Home, {Fighter()}, 0.7f, 0);
    Ran r = emptyHome ? RunBattle(empty, full, 1, 100000000) : RunBattle(full, empty, 1, 100000000);
    EXPECT_EQ(r.rec->GameOverTick(), 1000000);
    EXPECT_EQ(r.rec->HomeWin(), !emptyHome);
  }
}

TEST_F(ArenaTest, DrawBoundsOutOfOrderAreRefused) {
  // The tables never hold them; the generator refuses without drawing.
  runtime::Random random(1);
  EXPECT_THROW(random.Next(5, 4), runtime::ArgumentOutOfRangeException);
}

}  // namespace arena_test
