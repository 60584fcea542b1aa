#include "presentation/cutscene/GachaBoxCutScene.h"

#include "engine/AssetCatalogue.h"
#include "engine/PlayableDirector.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Timeline.h"
#include "engine/camera/VirtualCamera.h"
#include "framework/BaseSoundManager.h"
#include "framework/MyDebug.h"
#include "presentation/camera/CMPawnCamera.h"
#include "presentation/cutscene/CutSceneServices.h"
#include "presentation/sound/SoundManager.h"
#include "shell/CameraManager.h"
#include "shell/Consts.h"
#include "shell/CutsceneManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cItemBasicTable.h"

namespace VORN {

namespace {

ICutSceneWorld* g_world = nullptr;
IRecruitDrawWindows* g_recruitWindows = nullptr;

const char* const kTimelines[6] = {"Gacha_Box_Normal", "Gacha_Box_Rare", "Gacha_Box_Epic",
                                   "Gacha_Egg_Normal", "Gacha_Egg_Rare", "Gacha_Egg_Epic"};

}  // namespace

ICutSceneWorld& CutSceneServices::World() {
  static ICutSceneWorld neutral;
  return g_world ? *g_world : neutral;
}
void CutSceneServices::SetWorld(ICutSceneWorld* world) { g_world = world; }

IRecruitDrawWindows& CutSceneServices::RecruitWindows() {
  static IRecruitDrawWindows neutral;
  return g_recruitWindows ? *g_recruitWindows : neutral;
}
void CutSceneServices::SetRecruitWindows(IRecruitDrawWindows* windows) { g_recruitWindows = windows; }

int GachaBoxCutScene::TimelineIndex(eRandomBoxSceneType sceneType, eNetGradeType topGrade) {
  const int base = sceneType == eRandomBoxSceneType::PET ? 3 : 0;
  if (topGrade < eNetGradeType::RARE) return base;
  return base + (topGrade == eNetGradeType::RARE ? 1 : 2);
}

void GachaBoxCutScene::Awake() {
  CutsceneControl::Awake();
  SetDirector(CachedGameObject()->GetComponent<engine::PlayableDirector>());
}

void GachaBoxCutScene::OnDestroy() { Unsubscribe(); }

void GachaBoxCutScene::Setup(const std::vector<int64_t>& list_, eRandomBoxSceneType sceneType_,
                             const ShopRecord& gachaInfo_) {
  SoundManager::PlayBGM(kBgmIndex, 0.75f, 1.0f);
  if (engine::GameObject* cam = _cam.Get()) {
    engine::Object::DestroyImmediate(cam);
    _cam = nullptr;
  }
  _gachaResultsList = list_;
  _sceneType = sceneType_;
  _gachaItem = gachaInfo_;
  if (engine::GameObject* light = _light.Get()) light->SetActive(false);
  const bool pet = _sceneType == eRandomBoxSceneType::PET;
  for (const auto& box : _box) {
    if (engine::GameObject* go = box.Get()) go->SetActive(!pet);
  }
  for (const auto& egg : _egg) {
    if (engine::GameObject* go = egg.Get()) go->SetActive(pet);
  }
  engine::PlayableDirector* director = this->director();
  const int k = [&] {
    _topGradeType = eNetGradeType::NONE;
    const cItemBasicTable* items = TableManager::itemBasicTable();
    for (int64_t idx : _gachaResultsList) {
      std::shared_ptr<tbl::cItemBasicTable_Record> r;
      if (items && items->TryGetRecord(idx, r) && r && r->ITEM_GRADE_TYPE > _topGradeType) _topGradeType = r->ITEM_GRADE_TYPE;
    }
    return TimelineIndex(_sceneType, _topGradeType);
  }();
  if (engine::GameObject* post = _postProcessVolume.Get()) post->SetActive(true);
  CutSceneServices::World().SetFieldPostProcessing(false);
  if (director) director->SetPlayableAsset(_playableAsset[static_cast<size_t>(k)].Get());
  if (CMPawnCamera* camera = CameraManager::camWorldMain()) {
    BindingObject("Cinemachine Track", camera->CachedGameObject());
    BindingObject("Activation Track (2)", camera->CachedGameObject());
  }
  if (engine::VirtualCamera* vcam = _cutSceneCamera.Get()) vcam->SetPriority(11);
  if (!director) return;
  director->SetTime(0.0);
  // The audio tracks go to the shared effects source; without one they stay
  // unbound and the timeline plays silent, never waiting for a binding.
  _audioTrack = nullptr;
  if (engine::TimelineAsset* timeline = director->playableAsset()) {
    for (engine::TrackAsset* track : timeline->outputTracks()) {
      if (!dynamic_cast<engine::AudioTrack*>(track)) continue;
      _audioTrack = track;
      engine::AudioSource* se = Arvelin::BaseSoundManager::audioSourceSE();
      if (se && !director->GetGenericBinding(track)) director->SetGenericBinding(track, se);
    }
  }
}

void GachaBoxCutScene::Play() {
  engine::PlayableDirector* director = this->director();
  if (!director) return;
  Unsubscribe();
  engine::Ref<GachaBoxCutScene> self(this);
  _played = director->AddPlayed([self](engine::PlayableDirector&) {
    if (GachaBoxCutScene* s = self.Get()) s->OnPlayScene();
  });
  _stopped = director->AddStopped([self](engine::PlayableDirector&) {
    if (GachaBoxCutScene* s = self.Get()) s->StopPlayScene();
  });
  director->Play();
}

void GachaBoxCutScene::OnPlayScene() {
  MyDebug::Log("!!! OnPlayScene");
  CutSceneServices::World().SetSceneFog(false);
  if (CameraManager::IsCamera(CameraManager::kWorldMain)) {
    if (CMPawnCamera* camera = CameraManager::camWorldMain()) camera->FadeInOut(eUICanvasFadeType::IN, nullptr, true);
  }
  StartRoutine(OpenSkipWindow());
}

engine::Routine GachaBoxCutScene::OpenSkipWindow() {
  CutsceneServices& windows = CutsceneManager::Services();
  const double until = engine::Time::realtimeSinceStartupAsDouble() + kWindowWaitTimeoutSeconds;
  while (windows.IsOpeningWindow() && engine::Time::realtimeSinceStartupAsDouble() < until) {
    co_await Consts::WAIT_FOR_100_MSEC;
  }
  windows.ShowCanvas();
  engine::Ref<GachaBoxCutScene> self(this);
  windows.OpenCutSceneSkip(eCutSceneType::BOXGACHA, 0, [self] {
    GachaBoxCutScene* s = self.Get();
    return s && s->DoStopPlayScene();
  });
}

void GachaBoxCutScene::StopPlayScene() { DoStopPlayScene(); }

bool GachaBoxCutScene::DoStopPlayScene() {
  CutsceneServices& windows = CutsceneManager::Services();
  const bool pet = EndsOnPetReward(_sceneType, _gachaItem);
  if (!(pet ? windows.IsPetRewardLoaded() : windows.IsGachaBoxLoaded())) return false;
  InitCamera();
  if (pet)
    windows.OpenPetReward(_gachaResultsList);
  else
    windows.OpenGachaBox(_gachaResultsList, _gachaItem, true);
  windows.CloseCutSceneSkip();
  return true;
}

void GachaBoxCutScene::Unsubscribe() {
  engine::PlayableDirector* director = this->director();
  if (director && _played != 0) director->RemovePlayed(_played);
  if (director && _stopped != 0) director->RemoveStopped(_stopped);
  _played = _stopped = 0;
}

void GachaBoxCutScene::InitCamera() {
  engine::VirtualCamera* vcam = _cutSceneCamera.Get();
  if (!vcam || vcam->priority() == 0) return;
  MyDebug::Log("!!! InitCamera");
  CutSceneServices::World().SetSceneFog(true);
  Unsubscribe();
  if (engine::PlayableDirector* director = this->director()) {
    director->SetTime(0.0);
    director->Stop();
  }
  vcam->SetPriority(0);
  if (engine::GameObject* post = _postProcessVolume.Get()) post->SetActive(false);
  CutSceneServices::World().SetFieldPostProcessing(true);
}

void GachaBoxCutScene::Hide() {
  CutsceneControl::Hide();
  MyDebug::Log("GachaBoxCutScene : Hide");
  InitCamera();
}

void GachaBoxCutScene::Final(engine::AnyArgs args_) {
  CutsceneControl::Final(std::move(args_));
  MyDebug::Log("GachaBoxCutScene : Final");
  InitCamera();
}

void RegisterGachaBoxScene() {
  engine::SceneManager::RegisterScene(std::string(CutsceneManager::kBoxDrawScene), [](engine::Scene) {
    engine::GameObject* root = engine::GameObject::Create("Gacha_Scene");
    auto* director = root->AddComponent<engine::PlayableDirector>();
    (void)director;
    auto* scene = root->AddComponent<GachaBoxCutScene>();
    auto child = [root](const char* name) {
      engine::GameObject* go = engine::GameObject::Create(name);
      go->transform()->SetParent(root->transform(), false);
      return go;
    };
    scene->_cutSceneCamera = child("CM_GachaBox")->AddComponent<engine::VirtualCamera>();
    for (size_t i = 0; i < 6; ++i) {
      scene->_playableAsset[i] =
          dynamic_cast<engine::TimelineAsset*>(engine::AssetCatalogue::LoadAsset(std::string("Cutscene/") + kTimelines[i]));
    }
    scene->_box = {child("Box")};
    scene->_egg = {child("Egg")};
    scene->_light = child("Light");
    scene->_cam = child("EditorCamera");
    scene->_postProcessVolume = child("PostProcess");
    scene->_postProcessVolume->SetActive(false);
  });
}

}  // namespace VORN
