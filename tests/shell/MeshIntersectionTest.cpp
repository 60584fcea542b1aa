// Rays against triangles and meshes, in float with the tests' own epsilons.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "ShellTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Navigation.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "shell/Utils.h"

namespace {

using engine::Ray;
using engine::Vector3;
using VORN::Utils;

const Vector3 A{0, 0, 0}, B{1, 0, 0}, C{0, 1, 0};

void ExpectNear(const Vector3& got, const Vector3& want, float eps = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

TEST(Triangles, OneSidedAndTwoSidedTests) {
  Vector3 hit;
  const Ray down({0.25f, 0.25f, 1}, {0, 0, -1});
  ASSERT_TRUE(Utils::IntersectRayTriangle(down, A, B, C, hit));
  ExpectNear(hit, {0.25f, 0.25f, 0});
  EXPECT_FALSE(Utils::IntersectRayTriangle(down, A, C, B, hit)) << "the back side";
  ASSERT_TRUE(Utils::IntersectTriangle(down, A, C, B, hit));
  ExpectNear(hit, {0.25f, 0.25f, 0});
  ASSERT_TRUE(Utils::IntersectTriangle(down, A, B, C, hit));

  const Ray away({0.25f, 0.25f, -1}, {0, 0, -1});
  EXPECT_FALSE(Utils::IntersectRayTriangle(away, A, B, C, hit)) << "behind the origin";
  ASSERT_TRUE(Utils::IntersectTriangle(away, A, B, C, hit)) << "a line test reports it";
  ExpectNear(hit, {0.25f, 0.25f, 0});

  const Ray parallel({-1, 0.25f, 0}, {1, 0, 0});
  EXPECT_FALSE(Utils::IntersectRayTriangle(parallel, A, B, C, hit));
  EXPECT_FALSE(Utils::IntersectTriangle(parallel, A, B, C, hit));
}

TEST(Triangles, EdgesAndVerticesAreInside) {
  const std::vector<Vector3> through = {{0.5f, 0, 1}, {0, 0.5f, 1}, {0.5f, 0.5f, 1}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
  for (const Vector3& o : through) {
    Vector3 hit;
    EXPECT_TRUE(Utils::IntersectRayTriangle(Ray(o, {0, 0, -1}), A, B, C, hit)) << o.x << "," << o.y;
    EXPECT_TRUE(Utils::IntersectTriangle(o, {0, 0, -1}, A, B, C, hit)) << o.x << "," << o.y;
  }
  Vector3 hit;
  EXPECT_FALSE(Utils::IntersectRayTriangle(Ray({0.51f, 0.5f, 1}, {0, 0, -1}), A, B, C, hit));
}

TEST(Triangles, OnlyTheRayFormNormalisesItsDirection) {
  // A direction of length 5e-5 makes the two-sided test's determinant fall
  // under its 1e-4 limit; the ray has made it a unit vector.
  const Vector3 origin{0.25f, 0.25f, 1}, tiny{0, 0, -5e-5f};
  Vector3 hit;
  EXPECT_FALSE(Utils::IntersectTriangle(origin, tiny, A, B, C, hit));
  ASSERT_TRUE(Utils::IntersectTriangle(Ray(origin, tiny), A, B, C, hit));
  ExpectNear(hit, {0.25f, 0.25f, 0});
  // A long direction: the hit point is the same line point.
  ASSERT_TRUE(Utils::IntersectTriangle(origin, {0, 0, -4}, A, B, C, hit));
  ExpectNear(hit, {0.25f, 0.25f, 0});
}

TEST(Triangles, UnitNormal) {
  ExpectNear(Utils::GetNormalVecter(A, B, C), {0, 0, 1});
  ExpectNear(Utils::GetNormalVecter({0, 0, 0}, {0, 0, 3}, {3, 0, 0}), {0, 1, 0});
}

// Random triangles and rays against a double-precision solve of
// O + tD = V0 + u e1 + v e2 by Cramer's rule; cases within a hair of an
// edge or of the origin, and ill-conditioned ones (a skinny triangle, a ray
// nearly along its plane), where float and double may part, are left out.
TEST(Triangles, HundredThousandSeededRaysAgainstCramersRule) {
  std::mt19937 rng(20261228);
  std::uniform_real_distribution<float> coord(-10.0f, 10.0f);
  auto vec = [&] { return Vector3(coord(rng), coord(rng), coord(rng)); };
  int hits = 0, compared = 0;
  for (int i = 0; i < 100000; ++i) {
    const Vector3 v0 = vec(), v1 = vec(), v2 = vec(), o = vec();
    // Aim at the triangle's plane half of the time, so that hits are common.
    const Vector3 target = i % 2 ? v0 + (v1 - v0) * 0.3f + (v2 - v0) * 0.3f : vec();
    const Ray ray(o, target - o);
    const double D[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const double e1[3] = {double(v1.x) - v0.x, double(v1.y) - v0.y, double(v1.z) - v0.z};
    const double e2[3] = {double(v2.x) - v0.x, double(v2.y) - v0.y, double(v2.z) - v0.z};
    const double s[3] = {double(o.x) - v0.x, double(o.y) - v0.y, double(o.z) - v0.z};
    // [e1 e2 -D] (u v t)^T = s
    auto det3 = [](const double* a, const double* b, const double* c) {
      return a[0] * (b[1] * c[2] - b[2] * c[1]) - b[0] * (a[1] * c[2] - a[2] * c[1]) + c[0] * (a[1] * b[2] - a[2] * b[1]);
    };
    const double minusD[3] = {-D[0], -D[1], -D[2]};
    const double det = det3(e1, e2, minusD);
    auto length = [](const double* a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); };
    if (std::fabs(det) < 0.05 * length(e1) * length(e2)) continue;
    const double u = det3(s, e2, minusD) / det, v = det3(e1, s, minusD) / det, t = det3(e1, e2, s) / det;
    // Front side: the ray travels against e1 x e2, which is det > 0 here.
    const bool expected = det > 0 && u >= 0 && v >= 0 && u + v <= 1 && t > 0;
    const double margin = 1e-3;
    if (std::fabs(u) < margin || std::fabs(v) < margin || std::fabs(u + v - 1) < margin || std::fabs(t) < margin ||
        std::fabs(u - 1) < margin)
      continue;
    ++compared;
    Vector3 hit;
    const bool got = Utils::IntersectRayTriangle(ray, v0, v1, v2, hit);
    ASSERT_EQ(got, expected) << "ray " << i;
    if (got) {
      ++hits;
      const double want[3] = {o.x + t * D[0], o.y + t * D[1], o.z + t * D[2]};
      const double scale = 1e-3 * (1 + std::fabs(t));
      ASSERT_NEAR(hit.x, want[0], scale) << i;
      ASSERT_NEAR(hit.y, want[1], scale) << i;
      ASSERT_NEAR(hit.z, want[2], scale) << i;
    }
  }
  EXPECT_GT(compared, 60000);
  EXPECT_GT(hits, 10000);
}

class Meshes : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Utils::ClearMeshCache();
  }
  static engine::GameObject* WithMesh(std::shared_ptr<engine::Mesh> mesh) {
    auto* go = engine::GameObject::Create("Picked");
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    return go;
  }
  // Two triangles facing +z, one at z = 0 and one at z = -1, both under (0.25, 0.25).
  static std::shared_ptr<engine::Mesh> TwoLayers(std::vector<engine::SubMeshDescriptor> subs) {
    auto mesh = std::make_shared<engine::Mesh>("layers");
    EXPECT_TRUE(mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {1, 0, -1}, {0, 1, -1}}));
    EXPECT_TRUE(mesh->SetIndices({3, 4, 5, 0, 1, 2}, std::move(subs)));
    return mesh;
  }
};

TEST_F(Meshes, WithoutAMeshThereIsNoHit) {
  Vector3 hit;
  const Ray down({0.25f, 0.25f, 1}, {0, 0, -1});
  EXPECT_FALSE(Utils::IntersectMesh(down, engine::GameObject::Create("Bare"), hit));
  EXPECT_FALSE(Utils::IntersectMesh(down, WithMesh(nullptr), hit));
  EXPECT_FALSE(Utils::IntersectMesh(down, static_cast<const engine::GameObject*>(nullptr), hit));
}

TEST_F(Meshes, TheFirstHitInIndexOrderAcrossSubMeshes) {
  const Ray down({0.25f, 0.25f, 1}, {0, 0, -1});
  Vector3 hit, normal;
  // One sub-mesh: the farther triangle comes first in the index list.
  ASSERT_TRUE(Utils::IntersectMesh(down, WithMesh(TwoLayers({{0, 6}})), hit, normal));
  ExpectNear(hit, {0.25f, 0.25f, -1});
  ExpectNear(normal, {0, 0, 1});
  // Sub-meshes are walked in their order, whatever their index starts.
  ASSERT_TRUE(Utils::IntersectMesh(down, WithMesh(TwoLayers({{3, 3}, {0, 3}})), hit));
  ExpectNear(hit, {0.25f, 0.25f, 0});
  // In the mesh's own coordinates.
  ASSERT_TRUE(Utils::IntersectMesh(down, *TwoLayers({{3, 3}, {0, 3}}), hit));
  ExpectNear(hit, {0.25f, 0.25f, 0});
}

TEST_F(Meshes, AScaledRotatedObjectInWorldSpaceAndAMoveAfterACachedPick) {
  auto mesh = std::make_shared<engine::Mesh>("tri");
  ASSERT_TRUE(mesh->SetVertices({A, B, C}));
  ASSERT_TRUE(mesh->SetTriangles({0, 1, 2}));
  engine::GameObject* parent = engine::GameObject::Create("Parent");
  parent->transform()->SetPosition({0, 5, 0});
  engine::GameObject* go = WithMesh(mesh);
  go->transform()->SetParent(parent->transform(), false);
  go->transform()->SetLocalPosition({10, 0, 0});
  go->transform()->SetLocalRotation(engine::Quaternion::Euler({0, 90, 0}));
  go->transform()->SetLocalScale({2, 2, 2});
  // The local triangle's front faces local +z, which is world +x here.
  const Vector3 local{0.25f, 0.25f, 0};
  const Vector3 world = go->transform()->TransformPoint(local);
  const Vector3 facing = go->transform()->TransformDirection({0, 0, 1});
  Vector3 hit, normal;
  ASSERT_TRUE(Utils::IntersectMesh(Ray(world + facing * 3.0f, facing * -1.0f), go->transform(), hit, normal));
  ExpectNear(hit, world, 1e-4f);
  ExpectNear(normal, facing, 1e-5f);
  EXPECT_FALSE(Utils::IntersectMesh(Ray(world - facing * 3.0f, facing), go->transform(), hit)) << "from behind";

  // Moving the parent moves the mesh: the kept world vertices are not reused.
  parent->transform()->SetPosition({0, 6, 0});
  EXPECT_FALSE(Utils::IntersectMesh(Ray(world + facing * 3.0f, facing * -1.0f), go->transform(), hit));
  const Vector3 moved = go->transform()->TransformPoint(local);
  ASSERT_TRUE(Utils::IntersectMesh(Ray(moved + facing * 3.0f, facing * -1.0f), go, hit));
  ExpectNear(hit, moved, 1e-4f);
  // So does changing the mesh itself.
  ASSERT_TRUE(mesh->SetVertices({A + Vector3(0, 0, 0), B, {0, 0.2f, 0}}));
  EXPECT_FALSE(Utils::IntersectMesh(Ray(moved + facing * 3.0f, facing * -1.0f), go, hit));
}

TEST(NavTriangulation, TriplesInOrderAndBadIndexesSkipped) {
  engine::NavMeshTriangulation nav;
  nav.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, -1, 0}, {0, -1, 1}, {1, -1, 0}};
  // Triangles facing up; the first names a vertex that does not exist.
  nav.indices = {0, 1, 9, 3, 4, 5, 0, 1, 2};
  const Ray down({0.25f, 5, 0.25f}, {0, -1, 0});
  Vector3 hit, normal;
  ASSERT_TRUE(Utils::IntersectMesh(down, nav, hit, normal));
  ExpectNear(hit, {0.25f, -1, 0.25f});
  ExpectNear(normal, {0, 1, 0});
  nav.indices = {0, 1};
  EXPECT_FALSE(Utils::IntersectMesh(down, nav, hit));
}

}  // namespace
