/*
 * Checks boxes, rays, planes and rectangles on small whole-number shapes whose answers can be
 * worked out by hand. The boundary rules differ and matter to callers: a box includes its faces
 * and touching boxes intersect, while a rectangle leaves out its far edges and touching rectangles
 * do not overlap. Several tests edit one shape step by step, so later expectations depend on the
 * earlier calls.
 */
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "tests/engine/math/MathTestSupport.h"

namespace engine {
namespace {

using test::Near;

TEST(BoundsTest, ContainsEncapsulateIntersect) {
  // The second argument is the full size, and extents are half of it.
  Bounds b({0, 0, 0}, {2, 4, 6});
  EXPECT_TRUE(ExactlyEqual(b.extents, {1, 2, 3}));
  EXPECT_TRUE(ExactlyEqual(b.min(), {-1, -2, -3}));
  EXPECT_TRUE(ExactlyEqual(b.max(), {1, 2, 3}));
  struct Case {
    Vector3 p;
    bool inside;
  };
  const Case cases[] = {{{0, 0, 0}, true}, {{1, 2, 3}, true}, {{-1, -2, -3}, true}, {{1.01f, 0, 0}, false},
                        {{0, -2.5f, 0}, false}};
  for (const auto& c : cases) EXPECT_EQ(b.Contains(c.p), c.inside) << c.p.x << " " << c.p.y;

  b.Encapsulate({5, 0, 0});
  EXPECT_TRUE(ExactlyEqual(b.min(), {-1, -2, -3}));
  EXPECT_TRUE(ExactlyEqual(b.max(), {5, 2, 3}));
  // This box spans y from 9 to 11, so only the top of b moves.
  b.Encapsulate(Bounds({0, 10, 0}, {2, 2, 2}));
  EXPECT_TRUE(ExactlyEqual(b.max(), {5, 11, 3}));
  // The amount is added to the full size, so each face moves out by half of it: x from 5 to 6.
  b.Expand(2);
  EXPECT_TRUE(ExactlyEqual(b.max(), {6, 12, 4}));

  Bounds a({0, 0, 0}, {2, 2, 2});
  EXPECT_TRUE(a.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));   // touching faces
  EXPECT_FALSE(a.Intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));
  EXPECT_TRUE(ExactlyEqual(a.ClosestPoint({5, 0.5f, -9}), {1, 0.5f, -1}));
  EXPECT_TRUE(ExactlyEqual(a.ClosestPoint({0.5f, 0.5f, 0.5f}), {0.5f, 0.5f, 0.5f}));
  // The nearest point is (1, 1, 0), so the offsets are 3 and 4.
  EXPECT_FLOAT_EQ(a.SqrDistance({4, 5, 0}), 9 + 16);
  Bounds c;
  c.SetMinMax({1, 1, 1}, {3, 5, 7});
  EXPECT_TRUE(ExactlyEqual(c.center, {2, 3, 4}));
  EXPECT_TRUE(ExactlyEqual(c.size(), {2, 4, 6}));
}

TEST(BoundsTest, IntersectRay) {
  Bounds b({0, 0, 0}, {2, 2, 2});
  struct Case {
    Ray ray;
    bool hit;
    float distance;
  };
  const Case cases[] = {
      {Ray({-5, 0, 0}, {1, 0, 0}), true, 4},
      {Ray({-5, 0, 0}, {3, 0, 0}), true, 4},  // direction normalised
      {Ray({0, 0, 0}, {0, 1, 0}), true, 0},   // from inside
      {Ray({-5, 0, 0}, {-1, 0, 0}), false, 0},
      {Ray({-5, 3, 0}, {1, 0, 0}), false, 0},  // parallel, outside the slab
      {Ray({-5, -5, 0}, {1, 1, 0}), true, 5.656854f},  // corner-wise, enters at (-1,-1)
  };
  for (const auto& c : cases) {
    // The distance is compared only on a hit. It is measured along a unit direction: the diagonal
    // ray goes from (-5, -5) to (-1, -1), which is 4 * sqrt(2).
    float d = -1;
    EXPECT_EQ(b.IntersectRay(c.ray, d), c.hit);
    if (c.hit) {
      EXPECT_NEAR(d, c.distance, 1e-4f);
    }
  }
}

TEST(RayTest, NormalisesDirection) {
  Ray r({1, 2, 3}, {0, 0, 10});
  EXPECT_TRUE(ExactlyEqual(r.direction, Vector3::forward()));
  EXPECT_TRUE(ExactlyEqual(r.GetPoint(2.5f), {1, 2, 5.5f}));
}

TEST(PlaneTest, DistancesSidesRaycast) {
  Plane ground(Vector3::up(), Vector3(0, 2, 0));
  // The stored distance is minus the plane's offset along its normal, so the signed height of a
  // point is y - 2 here.
  EXPECT_FLOAT_EQ(ground.distance, -2);
  EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({5, 7, -1}), 5);
  EXPECT_TRUE(ground.GetSide({0, 3, 0}));
  EXPECT_FALSE(ground.GetSide({0, 1, 0}));
  EXPECT_TRUE(ground.SameSide({0, 3, 0}, {9, 9, 9}));
  EXPECT_FALSE(ground.SameSide({0, 3, 0}, {0, -9, 0}));
  EXPECT_TRUE(ExactlyEqual(ground.ClosestPointOnPlane({4, 10, 4}), {4, 2, 4}));

  float enter = 0;
  EXPECT_TRUE(ground.Raycast(Ray({0, 7, 0}, Vector3::down()), enter));
  EXPECT_FLOAT_EQ(enter, 5);
  EXPECT_FALSE(ground.Raycast(Ray({0, 7, 0}, Vector3::up()), enter));
  // The out value is written even when the result is false. A negative value means that the plane
  // lies behind the ray, and 0 that the ray runs parallel to it.
  EXPECT_FLOAT_EQ(enter, -5);
  EXPECT_FALSE(ground.Raycast(Ray({0, 7, 0}, Vector3::right()), enter));
  EXPECT_FLOAT_EQ(enter, 0);

  // Three points: the normal of (a, b, c) follows Cross(b - a, c - a).
  Plane p3(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 0));
  EXPECT_TRUE(Near(p3.normal, Vector3::up()));
  Plane scaled(Vector3(0, 5, 0), 3.0f);
  EXPECT_TRUE(ExactlyEqual(scaled.normal, Vector3::up()));
  Plane f = scaled.flipped();
  EXPECT_TRUE(ExactlyEqual(f.normal, Vector3::down()));
  EXPECT_FLOAT_EQ(f.distance, -3);
  ground.Translate({0, 1, 0});
  EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({0, 2, 0}), 1);
}

TEST(RectTest, EdgesContainsOverlaps) {
  Rect r(10, 20, 30, 40);
  EXPECT_EQ(r.xMax(), 40);
  EXPECT_EQ(r.yMax(), 60);
  EXPECT_TRUE(ExactlyEqual(r.center(), {25, 40}));
  struct Case {
    Vector2 p;
    bool inside;
  };
  const Case cases[] = {{{10, 20}, true}, {{39.99f, 59.99f}, true}, {{40, 30}, false}, {{20, 60}, false},
                        {{9.99f, 30}, false}};
  for (const auto& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << " " << c.p.y;

  EXPECT_TRUE(r.Overlaps(Rect(39, 59, 10, 10)));
  EXPECT_FALSE(r.Overlaps(Rect(40, 20, 10, 10)));  // touching edges
  // Negative sizes describe the same area as r, x from 10 to 40 and y from 20 to 60. It contains
  // points only when the extra flag allows inverted rectangles.
  Rect inverted(40, 60, -30, -40);
  EXPECT_FALSE(inverted.Contains({20, 30}));
  EXPECT_TRUE(inverted.Contains({20, 30}, true));
  EXPECT_TRUE(r.Overlaps(inverted, true));

  Rect m = r;
  m.xMin(0);  // keeps the right edge
  EXPECT_EQ(m.x, 0);
  EXPECT_EQ(m.width, 40);
  // Setting a far edge keeps y at 20, so the height becomes 100 - 20. Setting the center moves the
  // rectangle without resizing it.
  m.yMax(100);
  EXPECT_EQ(m.height, 80);
  m.center({0, 0});
  EXPECT_TRUE(ExactlyEqual(m.position(), {-20, -40}));
  EXPECT_TRUE(Rect::MinMaxRect(1, 2, 4, 8) == Rect(1, 2, 3, 6));
  EXPECT_TRUE(Rect(1, 2, 3, 4) != Rect(1, 2, 3, 4.0001f));
}

}  // namespace
}  // namespace engine
