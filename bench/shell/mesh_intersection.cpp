// A pick against a scene object's mesh of 100,000 triangles that the ray
// misses, so every triangle is tested: with the world-space vertices kept
// from the last pick (the object has not moved), and with the object moved
// before each pick (every vertex transformed again).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "shell/Utils.h"

namespace bench_shell_mesh_intersection {

namespace {

engine::GameObject* BigMesh() {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> d(-50.0f, 50.0f);
  std::vector<engine::Vector3> vertices;
  std::vector<int32_t> indices;
  for (int i = 0; i < 100000; ++i) {
    const engine::Vector3 base(d(rng), 0, d(rng));
    for (const engine::Vector3& off : {engine::Vector3(0, 0, 0), engine::Vector3(0, 0, 0.3f), engine::Vector3(0.3f, 0, 0)}) {
      indices.push_back(static_cast<int32_t>(vertices.size()));
      vertices.push_back(base + off);
    }
  }
  auto mesh = std::make_shared<engine::Mesh>("ground");
  mesh->SetVertices(std::move(vertices));
  mesh->SetTriangles(std::move(indices));
  auto* go = engine::GameObject::Create("Ground");
  go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
  go->transform()->SetPosition({1, 2, 3});
  go->transform()->SetRotation(engine::Quaternion::Euler({0, 30, 0}));
  return go;
}

void BM_IntersectMesh100kTriangles(benchmark::State& state) {
  engine::Engine::Reset();
  VORN::Utils::ClearMeshCache();
  engine::GameObject* go = BigMesh();
  const engine::Ray miss({0, 10, 0}, {0, 1, 0});  // points away from the ground
  engine::Vector3 hit;
  for (auto _ : state) benchmark::DoNotOptimize(VORN::Utils::IntersectMesh(miss, go, hit));
}
BENCHMARK(BM_IntersectMesh100kTriangles)->Unit(benchmark::kMillisecond);

void BM_IntersectMesh100kTrianglesMovedEachTime(benchmark::State& state) {
  engine::Engine::Reset();
  VORN::Utils::ClearMeshCache();
  engine::GameObject* go = BigMesh();
  const engine::Ray miss({0, 10, 0}, {0, 1, 0});
  engine::Vector3 hit;
  float x = 0;
  for (auto _ : state) {
    go->transform()->SetPosition({x += 0.01f, 2, 3});
    benchmark::DoNotOptimize(VORN::Utils::IntersectMesh(miss, go, hit));
  }
}
BENCHMARK(BM_IntersectMesh100kTrianglesMovedEachTime)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench_shell_mesh_intersection
