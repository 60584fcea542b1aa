// The eye blink on real time: blinks go on while the game is paused, the
// weight is the curve times 100 limited to 0..100, a first curve without
// keys waits for ever and an absent one ends the blinking.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "pawns/model/Blink.h"
#include "pawns/model/PawnModel.h"
#include "shell/UpdateManager.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

class pawn_blink : public ::testing::Test {
 public:
  void SetUp() override {
    engine::Engine::Reset();
    face = engine::GameObject::Create("Face")->AddComponent<engine::SkinnedMeshRenderer>();
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetBlendShapeCount(2);
    face->SetSharedMesh(mesh);
  }
  void TearDown() override {
    engine::Time::SetTimeScale(1.0f);
    engine::Engine::Reset();
  }
  static std::shared_ptr<AnimationCurve> Curve(float peak, float length) {
    return std::make_shared<AnimationCurve>(
        std::vector<Keyframe>{{0.0f, 0.0f}, {length * 0.5f, peak}, {length, 0.0f}});
  }
  VORN::Blink* Make(VORN::Blink::Curves curves, float pause = 0.5f) {
    engine::GameObject* go = engine::GameObject::Create("Blinker");
    go->SetActive(false);
    auto* blink = go->AddComponent<VORN::Blink>();
    blink->SetData(face, 1, pause, std::move(curves));
    go->SetActive(true);
    return blink;
  }
  static void Tick(int frames) { engine::Engine::RunFrames(frames, 1.0f / 60.0f); }
  engine::SkinnedMeshRenderer* face = nullptr;
};

TEST_F(pawn_blink, BlinksGoOnAtTimeScaleZeroWithAPauseBetween) {
  engine::Time::SetTimeScale(0.0f);
  Make({Curve(1.0f, 0.2f), Curve(1.0f, 0.2f)});
  int blinks = 0;
  float peak = 0.0f;
  bool closed = false;
  for (int f = 0; f < 4 * 60; ++f) {
    Tick(1);
    const float w = face->GetBlendShapeWeight(1);
    peak = std::max(peak, w);
    if (!closed && w > 50.0f) ++blinks;
    closed = w > 50.0f;
  }
  // 0.2 s of blink and 0.5 s of pause: about 5 in 4 s of real time.
  EXPECT_GE(blinks, 5);
  EXPECT_LE(blinks, 6);
  EXPECT_GT(peak, 90.0f);
  EXPECT_LE(peak, 100.0f);
  EXPECT_EQ(face->GetBlendShapeWeight(0), 0.0f) << "only the eyelid shape";
}

TEST_F(pawn_blink, WeightsAreLimitedAndTheEdgeCurvesStopOrWait) {
  // A curve past 1 is limited to 100.
  Make({Curve(3.0f, 0.4f)});
  Tick(12);
  EXPECT_EQ(face->GetBlendShapeWeight(1), 100.0f);
  // A first curve without keys: nothing ever blinks, the routine waits.
  face->SetBlendShapeWeight(1, 0.0f);
  engine::Engine::Reset();
  SetUp();
  VORN::Blink* waiting = Make({std::make_shared<AnimationCurve>(), Curve(1.0f, 0.2f)});
  Tick(120);
  EXPECT_EQ(face->GetBlendShapeWeight(1), 0.0f);
  EXPECT_TRUE(waiting->IsRunning());
  // An absent first entry ends it at once.
  VORN::Blink* ended = Make({nullptr, Curve(1.0f, 0.2f)});
  Tick(2);
  EXPECT_FALSE(ended->IsRunning());
  // Disabling sets the weight back to 0.
  face->SetBlendShapeWeight(1, 40.0f);
  waiting->gameObject()->SetActive(false);
  EXPECT_EQ(face->GetBlendShapeWeight(1), 0.0f);
}

// The pawn model's own copy: it blinks from its late-frame stream once
// started, a disabled model stops and opens the eyes, enabling again
// resumes, and a model without a face mesh never blinks.
TEST_F(pawn_blink, ThePawnModelBlinksStopsWhenDisabledAndResumes) {
  engine::GameObject::Create("UpdateManager")->AddComponent<VORN::UpdateManager>();
  engine::Time::SetTimeScale(0.0f);
  engine::GameObject* go = engine::GameObject::Create("MODEL");
  go->SetActive(false);
  auto* model = go->AddComponent<VORN::PawnModel>();
  model->SetBlinkSkinnedMeshRenderer(face);
  model->SetBlinkCurves({Curve(1.0f, 0.4f)});
  go->SetActive(true);
  ASSERT_TRUE(model->IsBlinkRunning()) << "the first blink begins on enabling";

  // Weight over time on the test clock: rising to the peak at 0.2 s, back at 0.4 s.
  std::vector<float> weights;
  for (int f = 0; f < 30; ++f) {
    Tick(1);
    weights.push_back(face->GetBlendShapeWeight(0));
  }
  const auto peak = std::max_element(weights.begin(), weights.end());
  EXPECT_GT(*peak, 90.0f);
  const auto peakFrame = peak - weights.begin();
  EXPECT_GE(peakFrame, 10);
  EXPECT_LE(peakFrame, 14);
  EXPECT_LT(weights[3], weights[8]) << "the lid closes gradually";
  EXPECT_LT(weights.back(), 10.0f) << "and opens again once the curve ends";

  // Disabling mid-blink stops it and opens the eyes.
  // The default pause is 2 s: run into the next blink.
  for (int f = 0; f < 200 && face->GetBlendShapeWeight(0) < 40.0f; ++f) Tick(1);
  ASSERT_GE(face->GetBlendShapeWeight(0), 40.0f) << "a second blink after the 2 s pause";
  go->SetActive(false);
  EXPECT_FALSE(model->IsBlinkRunning());
  EXPECT_EQ(face->GetBlendShapeWeight(0), 0.0f);
  Tick(200);
  EXPECT_EQ(face->GetBlendShapeWeight(0), 0.0f) << "no blinking while disabled";

  // Enabling again resumes at once.
  go->SetActive(true);
  EXPECT_TRUE(model->IsBlinkRunning());
  float resumed = 0.0f;
  for (int f = 0; f < 20; ++f) {
    Tick(1);
    resumed = std::max(resumed, face->GetBlendShapeWeight(0));
  }
  EXPECT_GT(resumed, 90.0f);

  // Without a face mesh nothing starts and nothing is searched for.
  engine::GameObject* bare = engine::GameObject::Create("MODEL");
  bare->SetActive(false);
  bare->AddComponent<engine::SkinnedMeshRenderer>();
  auto* faceless = bare->AddComponent<VORN::PawnModel>();
  faceless->SetBlinkCurves({Curve(1.0f, 0.4f)});
  bare->SetActive(true);
  Tick(20);
  EXPECT_FALSE(faceless->IsBlinkRunning());
  EXPECT_EQ(faceless->blinkSkinnedMeshRenderer(), nullptr);

  // A face given once the model has started blinks from its next enabling.
  go->SetActive(false);
  faceless->SetBlinkSkinnedMeshRenderer(face);
  bare->SetActive(false);
  bare->SetActive(true);
  float late = 0.0f;
  for (int f = 0; f < 20; ++f) {
    Tick(1);
    late = std::max(late, face->GetBlendShapeWeight(0));
  }
  EXPECT_GT(late, 90.0f);
}

}  // namespace
