// The camera registry and the world camera's observer view, on a fake rig.
#include <gtest/gtest.h>

#include <memory>

#include "ShellTestSupport.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "fakes/FakeCameraRig.h"
#include "framework/BaseSoundManager.h"
#include "shell/CameraManager.h"

namespace {

using VORN::CameraManager;

class Sound : public Arvelin::BaseSoundManager {
  VORN_ENGINE_TYPE(Sound, Arvelin::BaseSoundManager)
};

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
  VORN::CMPawnCamera* WorldCameraWithRig() {
    auto* cam = Make<VORN::CMPawnCamera>("CAM_WorldMain");
    rig_ = std::make_shared<shelltest::FakeCameraRig>();
    cam->SetRig(rig_);
    CameraManager::SetCamera(CameraManager::kWorldMain, cam);
    return cam;
  }
  std::shared_ptr<shelltest::FakeCameraRig> rig_;
};

TEST_F(Cameras, RegistryByNameAndClass) {
  auto* ui = Make<VORN::UICamera>("UICamera");
  auto* gacha = Make<VORN::GachaCamera>("GachaMain");
  auto* barrack = Make<VORN::CMPawnCamera>("CAM_Barrack");
  CameraManager::SetCamera(CameraManager::kUIMain, ui);
  CameraManager::SetCamera(CameraManager::kGachaMain, gacha);
  CameraManager::SetCamera(CameraManager::kBarrackMain, barrack);
  EXPECT_EQ(CameraManager::camUIMain(), ui);
  EXPECT_EQ(CameraManager::camGachaMain(), gacha);
  EXPECT_EQ(CameraManager::camBarrackMain(), barrack) << "a pawn camera is a world camera";
  EXPECT_EQ(CameraManager::GetCamera<VORN::BaseCamera>("UIMain"), ui);
  EXPECT_EQ(CameraManager::GetCamera<VORN::GachaCamera>("UIMain"), nullptr) << "another class gives none";
  EXPECT_EQ(CameraManager::camWorldMain(), nullptr);
  EXPECT_FALSE(CameraManager::IsCamera("WorldMain"));

  CameraManager::SetCamera(CameraManager::kUIMain, gacha);  // replaced without notice
  EXPECT_EQ(CameraManager::camUIMain(), nullptr);
  EXPECT_EQ(CameraManager::GetCamera<VORN::GachaCamera>("UIMain"), gacha);

  CameraManager::RemoveCamera("not registered");
  EXPECT_TRUE(CameraManager::IsCamera("GachaMain"));
  CameraManager::RemoveCamera("GachaMain");
  EXPECT_FALSE(CameraManager::IsCamera("GachaMain"));

  // A destroyed camera that its owner did not remove reads as none.
  engine::Object::DestroyImmediate(barrack->gameObject());
  EXPECT_TRUE(CameraManager::IsCamera("BarrackMain"));
  EXPECT_EQ(CameraManager::camBarrackMain(), nullptr);
}

TEST_F(Cameras, ObserverViewOnAFakeRig) {
  // Without a world camera nothing happens.
  CameraManager::SetObserverCam(nullptr, {});
  EXPECT_FALSE(CameraManager::IsObserverCamMode());

  VORN::CMPawnCamera* cam = WorldCameraWithRig();
  EXPECT_FALSE(CameraManager::IsObserverCamMode());
  auto* spot = engine::GameObject::Create("ObserverSpot")->transform();
  spot->SetPosition({10, 20, 30});
  spot->SetRotation(engine::Quaternion::Euler({0, 90, 0}));
  CameraManager::SetObserverCam(spot, {});
  EXPECT_TRUE(CameraManager::IsObserverCamMode());
  EXPECT_EQ(cam->transform()->position(), engine::Vector3(10, 20, 30));
  EXPECT_NEAR(engine::Quaternion::Angle(cam->transform()->rotation(), spot->rotation()), 0.0f, 1e-3f);

  CameraManager::SetObserverCam(nullptr, {});
  EXPECT_FALSE(CameraManager::IsObserverCamMode());
  // Leaving an observer view that is not in force switches on and re-targets anyway.
  CameraManager::SetObserverCam(nullptr, {});
  EXPECT_EQ(rig_->calls, (std::vector<std::string>{"off", "on", "retarget", "on", "retarget"}));

  // A camera without its rig never reports the observer view.
  cam->SetRig(nullptr);
  CameraManager::SetObserverCam(spot, {});
  EXPECT_FALSE(CameraManager::IsObserverCamMode());

  CameraManager::RemoveCamera("WorldMain");  // the field world is destroyed
  EXPECT_FALSE(CameraManager::IsCamera("WorldMain"));
  EXPECT_FALSE(CameraManager::IsObserverCamMode());
}

TEST_F(Cameras, TheAudioListenerFollowsTheWorldCameraKeepingItsLocalPose) {
  auto* sound = engine::GameObject::Create("SoundManager")->AddComponent<Sound>();
  sound->StartRoutine(sound->Initialize());
  engine::AudioListener* listener = Arvelin::BaseSoundManager::audioListener();
  ASSERT_NE(listener, nullptr);
  listener->transform()->SetLocalPosition({0, 1, 0});
  CameraManager::AttachAudioListenerAtWorldMain();  // no world camera: stays
  EXPECT_EQ(listener->transform()->parent(), sound->transform());

  VORN::CMPawnCamera* cam = WorldCameraWithRig();
  cam->transform()->SetPosition({5, 0, 0});
  CameraManager::AttachAudioListenerAtWorldMain();
  EXPECT_EQ(listener->transform()->parent(), cam->transform());
  EXPECT_EQ(listener->transform()->localPosition(), engine::Vector3(0, 1, 0));
  EXPECT_EQ(listener->transform()->position(), engine::Vector3(5, 1, 0));
}

}  // namespace
