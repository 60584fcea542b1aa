// Scenery fade on the test clock: a pawn that stays at the starting distance
// lowers the alpha one step and no further, one walking up to the object
// sinks it towards the threshold, the fade-in after the hold gives the
// shaders back, dead own pawns end the fade-out at once, and the zone
// world's per-frame ray finds the object between its camera and a pawn.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Physics.h"
#include "engine/Renderer.h"
#include "engine/physics/Colliders.h"
#include "pawns/kinds/PlayerPawn.h"
#include "shell/CameraManager.h"
#include "shell/UISettings.h"
#include "tests/world/WorldTestSupport.h"
#include "world/zone/TransparentObject.h"

namespace {

using VORN::TransparentObject;

class SceneryFade : public worldtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The settings document is read from the content folder.
    folder = std::filesystem::temp_directory_path() / ("vorn_scenery_fade_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Settings/UI");
    std::ofstream(folder / "Settings/UI/UISettings.json") << R"({"_transparentData": {
        "DivideAlphaParts": 4, "ThresholdAlpha": 0.2, "AlphaCurve": [[0, 1], [1, 1]],
        "MaintainTime": 0.5, "IntervalTime": 0, "OpaqueIntervalTime": 0}})";
    previousContent = engine::AssetCatalogue::contentFolder();
    engine::AssetCatalogue::SetContentFolder(folder.string());
    VORN::UISettings::ResetForTests();
    ASSERT_EQ(VORN::UISettings::TRANSPARENT_DIVIDE_ALPHA_PARTS(), 4) << VORN::UISettings::LoadError();
    if (!engine::Shader::Find("VORN/SceneryOpaque")) {
      engine::Shader::Register("VORN/SceneryOpaque", {{TransparentObject::kColor, engine::ShaderPropertyType::Color, {1, 1, 1, 1}}});
      engine::Shader::Register(TransparentObject::kTransparentShader,
                               {{TransparentObject::kColor, engine::ShaderPropertyType::Color, {1, 1, 1, 1}}});
    }
    material = std::make_unique<engine::Material>(engine::Shader::Find("VORN/SceneryOpaque"), "wall");
    engine::GameObject* wall = engine::GameObject::Create("WALL");
    wall->transform()->SetPosition({0, 1, 5});
    wall->AddComponent<engine::BoxCollider>()->SetSize({4, 4, 1});
    wall->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material.get());
    scenery = wall->AddComponent<TransparentObject>();
    pawn = engine::GameObject::Create("Hero")->AddComponent<VORN::PlayerPawn>();
    SetParty({{11, 1, 100}});
    Tick();
  }
  void TearDown() override {
    VORN::UISettings::ResetForTests();
    engine::AssetCatalogue::SetContentFolder(previousContent);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    WorldTest::TearDown();
  }
  float Alpha() { return scenery->Renderers()[0]->materials()[0]->GetColor(TransparentObject::kColor).a; }
  engine::Shader* Shader() { return scenery->Renderers()[0]->materials()[0]->shader(); }
  void PawnAt(float z) { pawn->transform()->SetPosition({0, 0, z}); }

  std::filesystem::path folder;
  std::string previousContent;
  std::unique_ptr<engine::Material> material;
  TransparentObject* scenery = nullptr;
  VORN::PlayerPawn* pawn = nullptr;
};

TEST_F(SceneryFade, APawnStayingAtTheStartLowersTheAlphaOnceAndNoFurther) {
  PawnAt(9);  // 4 m from the wall
  scenery->BecomeTransparent(pawn);
  EXPECT_EQ(Shader(), engine::Shader::Find(TransparentObject::kTransparentShader));
  EXPECT_EQ(scenery->Renderers()[0]->materials()[0]->renderQueue(), TransparentObject::kTransparentQueue);
  Tick(10);
  EXPECT_NEAR(Alpha(), 0.97f, 1e-4f) << "band 4's target is 1: one step, then it holds";
  EXPECT_TRUE(scenery->IsTransparent());
}

TEST_F(SceneryFade, APawnWalkingUpSinksTheAlphaThenLeavingFadesBackAndGivesTheShaderBack) {
  PawnAt(9);
  scenery->BecomeTransparent(pawn);
  for (float z = 9.0f; z >= 5.0f; z -= 0.25f) {
    PawnAt(z);
    scenery->BecomeTransparent(pawn);  // told every frame it stays hidden
    Tick();
  }
  // Below the threshold the fade-out ends; the requests hold it transparent.
  for (int frame = 0; frame < 60; ++frame) {
    scenery->BecomeTransparent(pawn);
    Tick();
  }
  EXPECT_TRUE(scenery->IsTransparent());
  EXPECT_LT(Alpha(), 0.2f);
  EXPECT_GE(Alpha(), 0.2f - 0.03f) << "not below the threshold by more than a step";
  // Away and no longer told: the hold runs out, then opaque.
  PawnAt(20);
  Tick(3);
  EXPECT_TRUE(scenery->IsTransparent());
  Tick(40);  // past the 0.5 s hold
  EXPECT_FALSE(scenery->IsTransparent());
  Tick(120);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  EXPECT_EQ(Shader(), engine::Shader::Find("VORN/SceneryOpaque"));
  EXPECT_FLOAT_EQ(scenery->Renderers()[0]->materials()[0]->GetFloat("_AlphaBlending"), 1.0f);
}

TEST_F(SceneryFade, AllOwnPawnsDeadEndTheFadeOutAtOnce) {
  SetParty({{11, 1, 0}, {12, 1, 0}});  // hp 0: dead
  PawnAt(6);
  scenery->BecomeTransparent(pawn);
  Tick(3);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f) << "nothing faded";
  Tick(40);
  EXPECT_FALSE(scenery->IsTransparent()) << "back to opaque after the hold";
}

TEST_F(SceneryFade, TheZoneWorldsRayFromItsCameraFindsTheSceneryBeforeAPawn) {
  VORN::ZoneWorld* zone = OpenField();
  ASSERT_NE(zone, nullptr);
  VORN::CMPawnCamera* camera = VORN::CameraManager::camWorldMain();
  ASSERT_NE(camera, nullptr);
  camera->transform()->SetPosition({0, 1, 0});
  PawnAt(9);  // the wall at z 5 stands between
  zone->UserPawnSlots()[0] = pawn;
  Tick(2);
  EXPECT_TRUE(scenery->IsTransparent());
  EXPECT_EQ(scenery->TargetPawn(), pawn);
}

}  // namespace
