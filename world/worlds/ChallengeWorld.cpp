/*
 * Plays the portal cut scene after a challenge floor and takes it away again. The play routine
 * hides the old pawns, makes the party anew behind a faded-out screen and hands the three heroes
 * to the cut scene; when that ends the server gets the skip notice. The stop call fades out and
 * destroys the cut scene while nothing can be seen. Both sides share the Ref _outtroCutScene,
 * which is empty when there is nothing to stop.
 */
#include "world/worlds/ChallengeWorld.h"

#include <vector>

#include "framework/BaseAssetManager.h"
#include "framework/MyDebug.h"
#include "pawns/factory/PawnFormation.h"
#include "pawns/kinds/PlayerPawn.h"
#include "presentation/camera/CMPawnCamera.h"
#include "presentation/cutscene/BaseCutScene.h"
#include "shell/CameraManager.h"
#include "shell/CutsceneManager.h"
#include "shell/GameServices.h"
#include "state/DataManager.h"
#include "state/models/ModelServices.h"
#include "state/models/cInstanceDungeonData.h"
#include "tables/gen/cDungeonResourceTable.h"

namespace VORN {

namespace {

// With no world camera nothing fades and done is not called, so a caller whose clean-up sits in
// done must check for the camera first.
void FadeWorldCamera(eUICanvasFadeType type, std::function<void()> done = nullptr) {
  if (CMPawnCamera* camera = CameraManager::camWorldMain()) camera->FadeInOut(type, std::move(done), false);
}

}  // namespace

void WORLD_BaseVevirureChallenge::PlayInstanceOuttroCutScene() { StartRoutine(PlayOuttroCutScene_Async()); }

engine::Routine WORLD_BaseVevirureChallenge::PlayOuttroCutScene_Async() {
  engine::Ref<WORLD_BaseVevirureChallenge> self(this);
  FadeWorldCamera(eUICanvasFadeType::OUT);
  CutsceneManager::Services().HideCanvas();
  ModelServices::Windows().CloseWindowToHome();
  ForceDisappearAllPawn(true);
  co_await GameServices::Windows().OpenWindowAsync("UIPanel_DungeonCutScene");
  if (!self) co_return;
  // The zone's own set-up prepares the new pawns and summons the pet.
  co_await CreateMyPawn();
  if (!self) co_return;
  if (PawnFormation* formation = PawnFormationOf()) formation->SetLeader(nullptr);
  // Runs when the cut scene asset is there. The order counts: keep the Ref for the stop call,
  // Setup, show the canvas, fade in, then Play.
  auto placeCutScene = [self](BaseCutScene* cutScene) {
    if (!self || !cutScene) return;
    self->_outtroCutScene = cutScene;
    // Keeps its default value when there is no DataManager or no resource row.
    engine::Vector3 position;
    if (DataManager* dm = DataManager::inst()) {
      if (const auto& resource = dm->InstanceDungeonData().DungeonResourceTable())
        position = {resource->CUT_SCENE_POS_X, resource->CUT_SCENE_POS_Y, resource->CUT_SCENE_POS_Z};
    }
    // The order is leader, left, right. A missing hero stays in the list as an empty Ref, so the
    // others keep their places.
    std::vector<engine::Ref<PlayerPawn>> heroes;
    for (BasePawn* pawn : {self->GetLeaderPawn(), self->GetLeftPawn(), self->GetRightPawn()})
      heroes.emplace_back(dynamic_cast<PlayerPawn*>(pawn));
    std::vector<engine::Any> args;
    // Setup gets its arguments by position: the place first, the heroes second.
    args.emplace_back(position);
    args.emplace_back(std::move(heroes));
    cutScene->Setup(std::move(args));
    CutsceneManager::Services().ShowCanvas();
    if (CameraManager::IsCamera(CameraManager::kWorldMain)) FadeWorldCamera(eUICanvasFadeType::IN);
    cutScene->Play([] {
      if (DataManager* dm = DataManager::inst()) dm->InstanceDungeonData().SendPK_InstanceSkipCutscene();
    });
  };
  co_await Arvelin::BaseAssetManager::CreateAssetAsync<BaseCutScene>(kPortalCutScene, std::move(placeCutScene));
}

void WORLD_BaseVevirureChallenge::StopInstanceOuttroCutScene() {
  MyDebug::Log("StopInstanceOuttroCutScene");
  if (!_outtroCutScene) return;
  ForceDisappearAllPawn(true);
  if (!CameraManager::IsCamera(CameraManager::kWorldMain)) return;
  engine::Ref<WORLD_BaseVevirureChallenge> self(this);
  // The cut scene is stopped and destroyed in the fade's callback, so its end is hidden by the
  // dark screen, and the Ref is cleared for the next call.
  FadeWorldCamera(eUICanvasFadeType::OUT, [self] {
    if (!self) return;
    if (BaseCutScene* cutScene = self->_outtroCutScene.Get()) {
      cutScene->Stop();
      cutScene->Destroy();
    }
    self->_outtroCutScene = nullptr;
    CutsceneManager::Services().ShowCanvas();
    if (CameraManager::IsCamera(CameraManager::kWorldMain)) FadeWorldCamera(eUICanvasFadeType::IN);
  });
}

}  // namespace VORN
