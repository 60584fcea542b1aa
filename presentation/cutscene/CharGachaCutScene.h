#pragma once
// The hero appearance scene ("CUT_GachaResult_01", loaded once and reused):
// the hero's pawn stands in a small set, the camera flies in along an
// authored path, then follows and frames the hero while it plays its
// signature skill. Scouting starts it through InitCutSceneNew (a director
// made from an asset, the effect templates its timeline names, a rented
// pawn); the recruit draw switches it on and calls Play itself. Every wait
// ends after kWaitTimeoutSeconds through the skip path, so the cut-scene
// flags never stay set.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/Ref.h"
#include "engine/math/Vector3.h"
#include "framework/CutsceneControl.h"
#include "rx/Disposable.h"
#include "shell/CutsceneServices.h"

namespace engine {
class Animator;
class TimelineAsset;
class VirtualCamera;
}  // namespace engine

namespace VORN {

class PlayerPawn;

// What the recruit draw answers when it owns a run of the appearance scene.
class IRecruitDrawOwner {
 public:
  virtual ~IRecruitDrawOwner() = default;
  // The appearance timeline's signals, counted from 0 since it was switched on.
  virtual void OnCharCutSceneEvent(int32_t eventOrder_, int64_t itemIdx_) = 0;
  // Binds the appearance timeline's camera tracks to the draw's camera brain.
  virtual void NullTrackCheck(engine::PlayableDirector* director_) = 0;
  // The appearance scene was ended before its own end (skipped, or closed
  // with the map): what its end signal would have told the draw.
  virtual void OnCharCutSceneCancel() = 0;
};

class CharGachaCutScene final : public Arvelin::CutsceneControl, public IHeroAppearanceCutScene {
  VORN_ENGINE_TYPE(CharGachaCutScene, Arvelin::CutsceneControl)

 public:
  static constexpr std::string_view kDirectorAsset = "CUT_GachaResult_Director";
  static constexpr float kWaitTimeoutSeconds = 10.0f;
  static constexpr float kPawnHeight = 0.8f;

  // Editor values.
  engine::Ref<engine::Transform> _playablePf;
  float _cameraOffsetPosX = 0.5f;
  float _cameraOffsetPosY = 1.0f;
  float _cameraOffsetPosZ = 0.5f;
  float _cameraSpeed = 2.0f;
  float _cameraRotationSpeed = 1.0f;
  float _zoomCameraStandardOffset = 2.8f;
  double _pawnActionStartSec = 0.0;
  double _pawnActionEndSec = 0.0;

  int32_t _eventProgressOrder = 0;
  int64_t _characterIndex = 0;
  int64_t _stanceIndex = 0;
  int64_t _skillIndex = 0;
  bool _isDirectorSet = false;
  bool _cutSceneStart = false;
  bool _cameraMoveActive = false;
  bool _cutSceneLoadComplete = false;
  float _zoomCameraScale = 0.0f;
  float _cameraOffsetY = 0.0f;
  double _cameraAnimEndSec = 0.0;
  engine::Vector3 _pawnCutScenePosition;
  engine::Ref<engine::Animator> _cameraAnimator;
  engine::Ref<engine::VirtualCamera> _cutSceneCamera;
  engine::Ref<engine::Component> _gachaPlayCutscene;  // answers IRecruitDrawOwner
  engine::Ref<engine::TimelineAsset> _timelineAsset;
  engine::Ref<PlayerPawn> _pawn;
  // Effect templates by track name; a null entry is a load in flight.
  std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> _fxDic;
  std::function<void()> _startAct;
  std::function<void()> _endAct;
  eScoutType _scoutType = eScoutType::NONE;

  engine::PlayableDirector* Director() const { return director(); }

  void InitCutSceneNew(eScoutType scoutType_, int64_t charIndex_, std::function<void()> startAct_,
                       std::function<void()> endAct_) override;
  void Play();
  bool CutSceneCancel();
  // A timeline signal: counted and passed on to the recruit draw owning the run.
  void OnCutSceneEvent();
  void SetActive(bool active_);
  void ReturnPawn();
  using CutsceneControl::Init;
  void Init(IRecruitDrawOwner* owner_, engine::Component* ownerComponent_, int64_t characterIndex_);
  // Makes the director a scouting run makes, when none has been made yet:
  // the recruit draw plays the scene without such a run. Ends when the
  // director is set up or after kWaitTimeoutSeconds.
  engine::Routine PrepareDirector();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  engine::Routine Start() override;
  void LateUpdate() override;

 private:
  void SetupDirector(engine::PlayableDirector* director_);
  void SetDataNew();
  engine::Routine CreateCutScenePawnNew(int64_t charIndex_);
  void OnPawnRented(PlayerPawn* pawn_);
  void OnPlayScene();
  void KeepPawnStance();
  void PawnStep();
  void CameraStep();
  void Unsubscribe();
  IRecruitDrawOwner* Owner() const;
  engine::Transform* HeadParent() const;

  rx::CompositeDisposable _subscriptions;
  int _played = 0;
  int _stopped = 0;
  uint64_t _run = 0;  // bumped by each start and cancel: stale arrivals are dropped
};

// Registers the "CUT_GachaResult_01" scene and its director asset.
void RegisterCharGachaScene();

}  // namespace VORN
