// What the renderers, materials and drawing keep: property blocks and their
// writes, own material copies, blend-shape weights, lines, curves, the draw
// log, frustum planes with the box test and the light-probe sampler.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"

namespace recordertest {
namespace {

class RecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    // Each property carries its name, type and default value; a material that never set the
    // property reads that default. The closing 2450 is the render queue its materials report until
    // they set their own.
    shader = engine::Shader::Register("VORN/Character", {{"_DissovleValue", engine::ShaderPropertyType::Float, {0, 0, 0, 0}},
                                                         {"_HitBlending", engine::ShaderPropertyType::Float, {0, 0, 0, 0}},
                                                         {"_MainColor", engine::ShaderPropertyType::Color, {1, 1, 1, 1}}},
                                      2450);
  }
  void TearDown() override { engine::Engine::Reset(); }
  engine::Shader* shader = nullptr;
};

TEST_F(RecorderTest, MaterialsKnowTheirShadersPropertiesAndRenderersKeepTheirOwnCopies) {
  EXPECT_EQ(engine::Shader::Find("VORN/Character"), shader);
  EXPECT_EQ(engine::Shader::Find("VORN/Missing"), nullptr);
  engine::Material shared(shader, "Body");
  EXPECT_TRUE(shared.HasProperty("_HitBlending"));
  EXPECT_FALSE(shared.HasProperty("_OutlineWidth"));
  EXPECT_EQ(shared.GetColor("_MainColor"), engine::Color(1, 1, 1, 1));  // the shader's default
  EXPECT_EQ(shared.renderQueue(), 2450);
  shared.SetRenderQueue(3000);
  EXPECT_EQ(shared.renderQueue(), 3000);
  shared.SetFloat("_OutlineWidth", 2.0f);  // kept, though the shader lacks it
  EXPECT_FLOAT_EQ(shared.GetFloat("_OutlineWidth"), 2.0f);

  auto* renderer = engine::GameObject::Create("MODEL")->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterials({&shared, nullptr});
  // The first call makes a copy of each filled slot and puts it in the renderer in place of the
  // shared material. From then on sharedMaterial() returns the copy too, so later writes through
  // the renderer no longer reach the original.
  std::vector<engine::Material*> own = renderer->materials();
  ASSERT_EQ(own.size(), 2u);
  ASSERT_NE(own[0], &shared);
  EXPECT_EQ(own[1], nullptr);  // an empty slot stays empty
  own[0]->SetFloat("_DissovleValue", 0.5f);
  EXPECT_FLOAT_EQ(shared.GetFloat("_DissovleValue"), 0.0f);
  EXPECT_EQ(renderer->materials()[0], own[0]);  // made once
  EXPECT_EQ(renderer->sharedMaterial(), own[0]);
  // The copy counts its own writes: the one to _DissovleValue is in, the _OutlineWidth write made
  // on the original before the copy is not.
  EXPECT_EQ(own[0]->floatWrites(), 1);
  EXPECT_FALSE(renderer->isParticleRenderer());
  EXPECT_TRUE(engine::GameObject::Create("FX")->AddComponent<engine::ParticleSystemRenderer>()->isParticleRenderer());
}

TEST_F(RecorderTest, PropertyBlockWritesAreCountedAndReadBack) {
  auto* renderer = engine::GameObject::Create("Tower")->AddComponent<engine::MeshRenderer>();
  engine::MaterialPropertyBlock block;
  renderer->GetPropertyBlock(block);
  EXPECT_TRUE(block.isEmpty());
  // A fade as the tower's death plays it: read, set, write back, per frame.
  for (int frame = 0; frame <= 4; ++frame) {
    // Reading first brings in what the renderer already holds, so a property set elsewhere is part
    // of the block written back.
    renderer->GetPropertyBlock(block);
    // Falls in a straight line: 2.0 at frame 0, 1.0 at frame 2, 0.0 at frame 4, the value read
    // back below.
    block.SetFloat("Vector1_glow", 2.0f * (1.0f - frame / 4.0f));
    block.SetColor("_ColorA", engine::Color(1, 0, 0, 1));
    renderer->SetPropertyBlock(block);
  }
  // Frames 0 to 4 make five writes. A write is one SetPropertyBlock, however many properties the
  // block holds; reading adds none.
  EXPECT_EQ(renderer->propertyBlockWrites(), 5);
  engine::MaterialPropertyBlock out;
  renderer->GetPropertyBlock(out);
  EXPECT_FLOAT_EQ(out.GetFloat("Vector1_glow"), 0.0f);
  EXPECT_EQ(out.GetColor("_ColorA"), engine::Color(1, 0, 0, 1));
  EXPECT_FALSE(out.HasProperty("_Missing"));
}

TEST_F(RecorderTest, BlendShapeWeightsAreKeptPerShapeOfTheMesh) {
  auto* face = engine::GameObject::Create("Face")->AddComponent<engine::SkinnedMeshRenderer>();
  face->SetBlendShapeWeight(0, 50.0f);  // no mesh: nothing to weigh
  EXPECT_EQ(face->blendShapeWrites(), 0);
  auto mesh = std::make_shared<engine::Mesh>("Face_Mesh");
  mesh->SetBlendShapeCount(2);
  face->SetSharedMesh(mesh);
  struct Case {
    int index;
    float weight;
    bool written;
  };
  // With two shapes the valid indices are 0 and 1, so 2 is one past the end and -1 is below the
  // start. The infinite weight has a valid index and is refused for its value, which leaves the
  // 37.5 written before it in place.
  const Case cases[] = {{1, 100.0f, true}, {0, 37.5f, true}, {2, 10.0f, false}, {-1, 10.0f, false},
                        {0, std::numeric_limits<float>::infinity(), false}};
  int writes = 0;
  for (const Case& c : cases) {
    face->SetBlendShapeWeight(c.index, c.weight);
    writes += c.written ? 1 : 0;
  }
  EXPECT_EQ(face->blendShapeWrites(), writes);
  EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(0), 37.5f);
  EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(1), 100.0f);
  // Reading an index the mesh lacks gives 0, not the refused 10.
  EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(2), 0.0f);
}

TEST_F(RecorderTest, ATargetLineOfSinglePrecisionStepsHas101Points) {
  auto* line = engine::GameObject::Create("Line")->AddComponent<engine::LineRenderer>();
  // Grown as the target line grows it: a point per 0.01 added in floats while below 1.
  int points = 0;
  // The count hangs on float rounding: after 100 additions t is still a hair below 1, so the loop
  // runs once more and makes point 100. In exact arithmetic t would be 1 there and the line would
  // have 100 points. Counting with an integer or a double could change the result.
  for (float t = 0.0f; t < 1.0f; t += 0.01f) {
    // The count grows before the write, since a position outside the line is dropped and not
    // counted.
    line->SetPositionCount(points + 1);
    line->SetPosition(points, engine::Vector3(0, 0, t * 10.0f));
    ++points;
  }
  EXPECT_EQ(line->positionCount(), 101);
  EXPECT_EQ(line->positionWrites(), 101);
  EXPECT_NEAR(line->GetPosition(100).z, 10.0f, 1e-4f);
  line->SetPosition(101, engine::Vector3(1, 1, 1));  // outside the line
  EXPECT_EQ(line->positionWrites(), 101);
  EXPECT_EQ(line->GetPosition(101), engine::Vector3());
  engine::Gradient fade;
  // One colour key and two alpha keys, each with its time last. At 0.25 the alpha is a quarter of
  // the way from 1 to 0, so 0.75, while the single colour key holds red at 1 everywhere.
  fade.SetKeys({{engine::Color(1, 0, 0, 1), 0.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
  line->SetColorGradient(fade);
  EXPECT_FLOAT_EQ(line->colorGradient().Evaluate(0.25f).a, 0.75f);
  EXPECT_FLOAT_EQ(line->colorGradient().Evaluate(0.25f).r, 1.0f);
}

TEST_F(RecorderTest, CurvesEvaluateBetweenKeysAndHoldOutside) {
  // Each key is a time, a value and two tangents, all flat here. Before the first key and after
  // the last the curve holds that key's value, which is 0 at both ends.
  const engine::AnimationCurve hit({{0.0f, 0.0f, 0.0f, 0.0f}, {0.2f, 1.0f, 0.0f, 0.0f}, {0.7f, 0.0f, 0.0f, 0.0f}});
  EXPECT_FLOAT_EQ(hit.lastKeyTime(), 0.7f);
  EXPECT_FLOAT_EQ(hit.Evaluate(-1.0f), 0.0f);
  EXPECT_FLOAT_EQ(hit.Evaluate(0.1f), 0.5f);  // flat tangents: half way at the middle
  EXPECT_FLOAT_EQ(hit.Evaluate(0.2f), 1.0f);
  EXPECT_FLOAT_EQ(hit.Evaluate(5.0f), 0.0f);
  const engine::AnimationCurve line = engine::AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 1.0f);
  // The line climbs 1 over 2 seconds, so at 0.5 it stands at 0.25.
  EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 0.25f);
  // A curve without keys answers 0 for its value and its last time instead of failing.
  EXPECT_FLOAT_EQ(engine::AnimationCurve().Evaluate(0.5f), 0.0f);
  EXPECT_FLOAT_EQ(engine::AnimationCurve().lastKeyTime(), 0.0f);
}

TEST_F(RecorderTest, TheDrawLogCountsInstancedDrawsOfAtMostAThousandMatrices) {
  auto mesh = std::make_shared<engine::Mesh>("Grass");
  ASSERT_TRUE(mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
  // Six indices split into two sub-meshes, given as start and count: 0 to 2 and 3 to 5. Valid
  // sub-mesh indices are thus 0 and 1.
  ASSERT_TRUE(mesh->SetIndices({0, 1, 2, 0, 2, 1}, {{0, 3}, {3, 3}}));
  engine::Material material(shader, "GrassMat");
  auto* camera = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
  const std::vector<engine::Matrix4x4> matrices(1001, engine::Matrix4x4::identity());
  const std::span<const engine::Matrix4x4> all(matrices);
  engine::MaterialPropertyBlock props;
  struct Case {
    size_t count;
    int subMesh;
    bool drawn;
  };
  // Refused in turn: 1001 matrices, one over the limit; no matrices at all; and sub-mesh 2 of a
  // mesh that has two. A draw over the limit is refused whole, not cut down to 1000.
  const Case cases[] = {{1000, 0, true}, {1, 1, true}, {1001, 0, false}, {0, 0, false}, {1, 2, false}};
  for (const Case& c : cases) {
    engine::Graphics::DrawMeshInstanced(mesh.get(), c.subMesh, &material, all.first(c.count), &props,
                                        engine::ShadowCastingMode::On, true, 9, camera,
                                        engine::LightProbeUsage::CustomProvided);
  }
  engine::Graphics::DrawMeshInstanced(nullptr, 0, &material, all.first(1));
  EXPECT_EQ(engine::DrawLog::drawCount(), 2);
  // 1000 from the first draw and 1 from the second; refused draws add nothing here. The four
  // refusals are three from the table and the null mesh.
  EXPECT_EQ(engine::DrawLog::instanceCount(), 1001);
  EXPECT_EQ(engine::DrawLog::refusedCount(), 4);
  ASSERT_EQ(engine::DrawLog::draws().size(), 2u);
  // Refers into the log, so it must be read before the Tick below empties it.
  const engine::DrawRecord& first = engine::DrawLog::draws()[0];
  EXPECT_EQ(first.instanceCount, 1000);
  EXPECT_EQ(first.layer, 9);
  EXPECT_EQ(first.camera, camera);
  EXPECT_TRUE(first.withProperties);
  EXPECT_EQ(engine::DrawLog::draws()[1].subMeshIndex, 1);
  engine::Engine::Tick(0.016f);  // a new frame starts a new log
  EXPECT_EQ(engine::DrawLog::drawCount(), 0);
  EXPECT_TRUE(engine::DrawLog::draws().empty());
}

TEST_F(RecorderTest, FrustumPlanesPassBoxesInViewAndRejectOnlyThoseWhollyOutsideAPlane) {
  auto* go = engine::GameObject::Create("Cam");
  auto* camera = go->AddComponent<engine::Camera>();
  // With 90 degrees and an aspect of 1, the view reaches as far to each side as it is deep: at
  // depth 20 it spans -20 to 20. From z = -10 the near plane lies at z = -9 and the far plane at z
  // = 90, and the boxes below are placed around these limits.
  camera->SetFieldOfView(90.0f);
  camera->SetAspect(1.0f);
  camera->SetNearClipPlane(1.0f);
  camera->SetFarClipPlane(100.0f);
  go->transform()->SetPosition(engine::Vector3(0, 0, -10));  // looking along +z
  const auto planes = engine::GeometryUtility::CalculateFrustumPlanes(*camera);
  struct Case {
    const char* what;
    engine::Vector3 center, size;
    bool visible;
  };
  // Sizes are full extents, so a box reaches half of them from its centre. The one before the near
  // plane ends at z = -9.35, short of -9; the one across the far plane runs from 89 to 91. The far
  // left box spans x -102 to -100.5 and z 89 to 92: its corner at depth 102 is inside the left
  // plane and its front is inside the far plane, so neither plane rejects it.
  const Case cases[] = {
      {"ahead", {0, 0, 10}, {2, 2, 2}, true},
      {"behind", {0, 0, -20}, {2, 2, 2}, false},
      {"before the near plane", {0, 0, -9.6f}, {0.5f, 0.5f, 0.5f}, false},
      {"beyond the far plane", {0, 0, 95}, {2, 2, 2}, false},
      {"across the far plane", {0, 0, 90}, {2, 2, 2}, true},
      {"left, out", {-30, 0, 10}, {2, 2, 2}, false},
      {"across the left plane", {-20, 0, 10}, {2, 2, 2}, true},
      {"above, out", {0, 30, 10}, {2, 2, 2}, false},
      // Out of view beyond the edge where the left and far planes meet, yet
      // wholly outside neither: passed.
      {"past the far left edge", {-101.25f, 0, 90.5f}, {1.5f, 2, 3}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(engine::GeometryUtility::TestPlanesAABB(planes, engine::Bounds(c.center, c.size)), c.visible);
  }
  // The planes in order: left, right, bottom, top, near, far, normals inward.
  EXPECT_GT(planes[0].normal.x, 0.0f);
  EXPECT_LT(planes[1].normal.x, 0.0f);
  EXPECT_GT(planes[2].normal.y, 0.0f);
  EXPECT_LT(planes[3].normal.y, 0.0f);
  // A point on a plane has distance 0: near is -10 + 1 and far is -10 + 100.
  EXPECT_FLOAT_EQ(planes[4].GetDistanceToPoint(engine::Vector3(0, 0, -9)), 0.0f);
  EXPECT_FLOAT_EQ(planes[5].GetDistanceToPoint(engine::Vector3(0, 0, 90)), 0.0f);
}

TEST_F(RecorderTest, LightProbesAnswerTheAmbientUnlessASamplerIsInstalled) {
  const std::vector<engine::Vector3> at = {{0, 0, 0}, {5, 0, 0}};
  std::vector<engine::SphericalHarmonicsL2> sh;
  std::vector<engine::Vector4> occlusion;
  // Both output vectors arrive empty and come back with one entry per position.
  engine::LightProbes::CalculateInterpolatedLightAndOcclusionProbes(at, sh, occlusion);
  ASSERT_EQ(sh.size(), 2u);
  EXPECT_EQ(sh[1], engine::LightProbes::Ambient());
  EXPECT_EQ(occlusion[1], engine::Vector4(1, 1, 1, 1));
  // Called with each position, it writes that position's x into the first coefficient, so the
  // second probe reads 5 and shows that results keep the order of the positions.
  engine::LightProbes::SetSampler([](const engine::Vector3& p, engine::SphericalHarmonicsL2& s, engine::Vector4& o) {
    s(0, 0) = p.x;
    o = engine::Vector4(0.5f, 0, 0, 0);
  });
  engine::LightProbes::CalculateInterpolatedLightAndOcclusionProbes(at, sh, occlusion);
  EXPECT_FLOAT_EQ(sh[1](0, 0), 5.0f);
  EXPECT_FLOAT_EQ(occlusion[0].x, 0.5f);
  engine::MaterialPropertyBlock block;
  block.CopySHCoefficientArraysFrom(sh);
  block.CopyProbeOcclusionArrayFrom(occlusion);
  EXPECT_EQ(block.shCoefficients().size(), 2u);
  EXPECT_FALSE(block.isEmpty());
  engine::Engine::Reset();  // the sampler is the test's only
  // The vectors still hold the sampler's results, so getting the ambient back shows that old
  // entries are overwritten as well as that Reset removed the sampler.
  engine::LightProbes::CalculateInterpolatedLightAndOcclusionProbes(at, sh, occlusion);
  EXPECT_EQ(sh[1], engine::LightProbes::Ambient());
}

}  // namespace
}  // namespace recordertest
