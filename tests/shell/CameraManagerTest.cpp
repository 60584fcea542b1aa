// The camera registry, the world camera's observer view on a fake rig, and
// the scene cameras' own set-up.
#include <gtest/gtest.h>

#include <memory>

#include "ShellTestSupport.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/Layers.h"
#include "engine/camera/CameraBrain.h"
#include "fakes/FakeWorldCamera.h"
#include "framework/WorldControl.h"
#include "framework/BaseSoundManager.h"
#include "shell/CameraManager.h"

namespace {

using VORN::CameraManager;

// Concrete sound manager whose initialisation supplies the audio listener that is moved between
// parents.
class Sound : public Arvelin::BaseSoundManager {
  VORN_ENGINE_TYPE(Sound, Arvelin::BaseSoundManager)
};

// World that offers a camera root for the draw camera to be parented to.
class DrawShopWorld : public Arvelin::WorldControl {
  VORN_ENGINE_TYPE(DrawShopWorld, Arvelin::WorldControl)
};

// The camera registry is static, so it is emptied both before and after each test; otherwise a
// camera registered by one test would still be listed in the next.
class Cameras : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    CameraManager::ResetForTests();
  }
  void TearDown() override {
    CameraManager::ResetForTests();
    ShellTest::TearDown();
  }
  template <class T>
  static T* Make(const char* name) {
    return engine::GameObject::Create(name)->AddComponent<T>();
  }
  // Registers the fake under the world camera's name and returns it as the fake type, so the test
  // can read its call log and switch its rig off.
  shelltest::FakeWorldCamera* WorldCameraWithRig() {
    auto* cam = Make<shelltest::FakeWorldCamera>("CAM_WorldMain");
    CameraManager::SetCamera(CameraManager::kWorldMain, cam);
    return cam;
  }
  // Looks up by literal name and base class, so it gives null both when nothing is registered and
  // when the entry has another class.
  static VORN::WorldCamera* WorldMain() { return CameraManager::GetCamera<VORN::WorldCamera>("WorldMain"); }
};

TEST_F(Cameras, RegistryByNameAndClass) {
  auto* ui = Make<VORN::UICamera>("UICamera");
  auto* gacha = Make<VORN::GachaCamera>("GachaMain");
  auto* barrack = Make<shelltest::FakeWorldCamera>("CAM_Barrack");
  CameraManager::SetCamera(CameraManager::kUIMain, ui);
  CameraManager::SetCamera(CameraManager::kGachaMain, gacha);
  CameraManager::SetCamera(CameraManager::kBarrackMain, barrack);
  EXPECT_EQ(CameraManager::camUIMain(), ui);
  EXPECT_EQ(CameraManager::camGachaMain(), gacha);
  EXPECT_EQ(CameraManager::camBarrackMain(), barrack) << "a camera of a derived class is a world camera";
  EXPECT_EQ(CameraManager::GetCamera<VORN::BaseCamera>("UIMain"), ui);
  EXPECT_EQ(CameraManager::GetCamera<VORN::GachaCamera>("UIMain"), nullptr) << "another class gives none";
  EXPECT_EQ(WorldMain(), nullptr);
  EXPECT_FALSE(CameraManager::IsCamera("WorldMain"));

  CameraManager::SetCamera(CameraManager::kUIMain, gacha);  // replaced without notice
  // The entry exists but now holds a camera of another class, so the typed accessor gives null
  // instead of a wrongly cast pointer.
  EXPECT_EQ(CameraManager::camUIMain(), nullptr);
  EXPECT_EQ(CameraManager::GetCamera<VORN::GachaCamera>("UIMain"), gacha);

  // Removing an unknown name is harmless and leaves the other entries in place.
  CameraManager::RemoveCamera("not registered");
  EXPECT_TRUE(CameraManager::IsCamera("GachaMain"));
  CameraManager::RemoveCamera("GachaMain");
  EXPECT_FALSE(CameraManager::IsCamera("GachaMain"));

  // A destroyed camera that its owner did not remove reads as none.
  engine::Object::DestroyImmediate(barrack->gameObject());
  // IsCamera only tells whether the name has an entry, while the getter also checks that the
  // camera is alive. Code that needs the camera must test the getter's result.
  EXPECT_TRUE(CameraManager::IsCamera("BarrackMain"));
  EXPECT_EQ(CameraManager::camBarrackMain(), nullptr);
}

TEST_F(Cameras, ObserverViewOnAFakeRig) {
  // Without a world camera nothing happens.
  CameraManager::SetObserverCam(nullptr, {});
  EXPECT_FALSE(CameraManager::IsObserverCamMode());

  shelltest::FakeWorldCamera* cam = WorldCameraWithRig();
  EXPECT_FALSE(CameraManager::IsObserverCamMode());
  auto* spot = engine::GameObject::Create("ObserverSpot")->transform();
  spot->SetPosition({10, 20, 30});
  spot->SetRotation(engine::Quaternion::Euler({0, 90, 0}));
  // Entering the view switches the rig off and puts the camera at the spot's position and
  // rotation.
  CameraManager::SetObserverCam(spot, {});
  EXPECT_TRUE(CameraManager::IsObserverCamMode());
  EXPECT_EQ(cam->transform()->position(), engine::Vector3(10, 20, 30));
  // Rotations are compared by the angle between them, with a small tolerance for rounding.
  EXPECT_NEAR(engine::Quaternion::Angle(cam->transform()->rotation(), spot->rotation()), 0.0f, 1e-3f);

  CameraManager::SetObserverCam(nullptr, {});
  EXPECT_FALSE(CameraManager::IsObserverCamMode());
  // Leaving an observer view that is not in force switches on and re-targets anyway.
  CameraManager::SetObserverCam(nullptr, {});
  // Entering logged "off", and each of the two leaving calls logged "on" and "retarget". The very
  // first leaving call came before a camera was registered and so logged nothing.
  EXPECT_EQ(cam->calls, (std::vector<std::string>{"off", "on", "retarget", "on", "retarget"}));

  // A camera without its rig never reports the observer view.
  cam->hasRig = false;
  // The mode is read from the rig's state, so without a rig it stays false even after a spot was
  // given.
  CameraManager::SetObserverCam(spot, {});
  EXPECT_FALSE(CameraManager::IsObserverCamMode());

  CameraManager::RemoveCamera("WorldMain");  // the field world is destroyed
  EXPECT_FALSE(CameraManager::IsCamera("WorldMain"));
  EXPECT_FALSE(CameraManager::IsObserverCamMode());
}

TEST_F(Cameras, TheAudioListenerFollowsTheWorldCameraKeepingItsLocalPose) {
  auto* sound = engine::GameObject::Create("SoundManager")->AddComponent<Sound>();
  // No frame is run after this, so the listener has to exist once the routine's first step is
  // done.
  sound->StartRoutine(sound->Initialize());
  engine::AudioListener* listener = Arvelin::BaseSoundManager::audioListener();
  ASSERT_NE(listener, nullptr);
  // An offset that is not zero, so that the later checks can tell a kept local pose from a reset
  // one.
  listener->transform()->SetLocalPosition({0, 1, 0});
  CameraManager::AttachAudioListenerAtWorldMain();  // no world camera: stays
  EXPECT_EQ(listener->transform()->parent(), sound->transform());

  shelltest::FakeWorldCamera* cam = WorldCameraWithRig();
  cam->transform()->SetPosition({5, 0, 0});
  CameraManager::AttachAudioListenerAtWorldMain();
  EXPECT_EQ(listener->transform()->parent(), cam->transform());
  EXPECT_EQ(listener->transform()->localPosition(), engine::Vector3(0, 1, 0));
  // The camera's position (5, 0, 0) plus the kept local offset (0, 1, 0) gives (5, 1, 0).
  EXPECT_EQ(listener->transform()->position(), engine::Vector3(5, 1, 0));
}

TEST_F(Cameras, ABaseWorldCameraHasNoRigAndFadesAtOnce) {
  auto* barrack = Make<VORN::WorldCamera>("CAM_WorldMain");
  CameraManager::SetCamera(CameraManager::kBarrackMain, barrack);
  // Switching a missing rig is accepted, and its state then reads as inactive.
  barrack->SetActiveRig(false);
  EXPECT_FALSE(barrack->GetActiveRig());
  int done = 0;
  // The callback must run inside this call, since the count is checked without a frame in between.
  // A caller waiting for the fade would otherwise never continue.
  barrack->FadeInOut(VORN::eUICanvasFadeType::OUT, [&] { ++done; }, true);
  EXPECT_EQ(done, 1) << "nothing to fade with: complete at once";
  // Combines a fade type outside the enum with an empty callback; the call only has to return
  // normally.
  barrack->FadeInOut(static_cast<VORN::eUICanvasFadeType>(7), nullptr, false);  // no callback: nothing to run
}

TEST_F(Cameras, TheUICameraOverlaysAndTheDrawCameraSeesAllButTheUI) {
  auto* uiObject = engine::GameObject::Create("CAM_UIMain");
  // The camera and its pipeline data are added before the UICamera, which sets the overlay type on
  // that data as soon as it is added.
  uiObject->AddComponent<engine::Camera>();
  auto* uiData = uiObject->AddComponent<engine::CameraPipelineData>();
  uiObject->AddComponent<VORN::UICamera>();
  EXPECT_EQ(uiData->renderType(), engine::CameraRenderType::Overlay);

  auto* worldObject = engine::GameObject::Create("World");
  // The child is in place before the world component is added, so the component can find its
  // camera root.
  engine::GameObject::Create("WORLD_CAMERA")->transform()->SetParent(worldObject->transform(), false);
  auto* root = worldObject->AddComponent<DrawShopWorld>();
  auto* cameraRoot = root->TmCameraRoot();
  ASSERT_NE(cameraRoot, nullptr);
  auto* go = engine::GameObject::Create("GachaMain");
  go->transform()->SetPosition({3, 4, 5});
  // Only a plain camera is added here; the brain and the pipeline data checked below come with the
  // GachaCamera.
  go->AddComponent<engine::Camera>();
  auto* gacha = go->AddComponent<VORN::GachaCamera>();
  ASSERT_NE(gacha->CinemaCam(), nullptr);
  ASSERT_NE(gacha->URPCameraData(), nullptr) << "the pipeline data is added before the base hook looks";
  // The cast fixes the type stored in the Any as a pointer to the engine's base object, not to the
  // world class.
  gacha->Init(engine::AnyList{engine::Any(static_cast<engine::Object*>(root))});
  EXPECT_FALSE(gacha->CinemaCam()->enabled());
  // A cut with zero time makes the brain switch views at once instead of blending.
  EXPECT_EQ(gacha->CinemaCam()->defaultBlend().style, engine::BlendStyle::Cut);
  EXPECT_EQ(gacha->CinemaCam()->defaultBlend().time, 0.0f);
  EXPECT_TRUE(gacha->URPCameraData()->renderPostProcessing());
  // Init moves the camera under the world's camera root but keeps its world position, unlike the
  // listener above, which keeps its local pose.
  EXPECT_EQ(gacha->transform()->parent(), cameraRoot);
  EXPECT_EQ(gacha->transform()->position(), engine::Vector3(3, 4, 5)) << "keeps its world pose";
  const engine::Camera* cam = gacha->Camera();
  const int ui = engine::LayerMask::NameToLayer("UI");
  EXPECT_FALSE(cam->SeesLayer(ui));
  // Goes through all 32 layer bits, so a mask that drops some layer besides the UI one is caught
  // and named in the failure.
  for (int layer = 0; layer < 32; ++layer)
    if (layer != ui) { EXPECT_TRUE(cam->SeesLayer(layer)) << layer; }
  EXPECT_EQ(cam->fieldOfView(), 54.0f);
  EXPECT_EQ(cam->farClipPlane(), 500.0f);
  EXPECT_EQ(cam->nearClipPlane(), 0.3f);
  EXPECT_EQ(cam->depth(), 4);
}

}  // namespace
