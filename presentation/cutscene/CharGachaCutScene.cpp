/*
 * Plays the scouting result scene for one hero. InitCutSceneNew reuses or loads the director while
 * a routine waits for it, rents the hero, waits for the weapon and then calls Play; from there
 * LateUpdate places the hero and, once the camera track is over, eases the camera after it.
 * Asynchronous answers of a scouting run carry the value of _run they started with, and one that
 * comes back stale gives up what it brought. CutSceneCancel is the common exit for the skip
 * button, the map closing, time-outs and failures. The recruit draw can use the same object
 * through Init and PrepareDirector and hears the timeline's signals as its owner.
 */
#include "presentation/cutscene/CharGachaCutScene.h"

#include <algorithm>
#include <cmath>

#include "engine/Animator.h"
#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/PlayableDirector.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Timeline.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/math/Quaternion.h"
#include "framework/BaseSceneManager.h"
#include "framework/MyDebug.h"
#include "pawns/core/PawnServices.h"
#include "pawns/factory/PawnFactory.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/PawnModel.h"
#include "presentation/camera/CMPawnCamera.h"
#include "presentation/cutscene/CutSceneServices.h"
#include "runtime/Format.h"
#include "shell/CameraManager.h"
#include "shell/ClientStateServices.h"
#include "shell/CutsceneManager.h"
#include "shell/EventManager.h"
#include "shell/Cameras.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cCharacterResourceTable.h"

namespace VORN {

namespace {

constexpr std::string_view kHeadName = "Bip001 Head";
constexpr std::string_view kResultTimelineKey = "Cutscene/CUT_GachaResult_01";

void ClearCutSceneFlags() {
  ClientStateServices& state = ClientStateServices::Get();
  state.SetIsCutSceneStart(false);
  state.SetIsCutSceneLoad(false);
}

// Without a world camera no fade starts and the callback is dropped uncalled, so steps placed in
// it depend on that camera.
void FadeWorldCameraIn(std::function<void()> done) {
  if (!CameraManager::IsCamera(CameraManager::kWorldMain)) return;
  if (CMPawnCamera* camera = CameraManager::camWorldMain())
    camera->FadeInOut(eUICanvasFadeType::IN, std::move(done), true);
}

// Depth first with the root itself included, so the first match in hierarchy order wins. Inactive
// objects are searched too, and a null root gives null.
engine::Transform* FindNamed(engine::Transform* root, std::string_view name) {
  if (!root) return nullptr;
  if (root->gameObject()->name() == name) return root;
  for (int i = 0; i < root->childCount(); ++i)
    if (engine::Transform* t = FindNamed(root->GetChild(i), name)) return t;
  return nullptr;
}

// The director's timeline signals reach the scene through this component on
// the director's object (signals go to the director's own object).
class CharGachaSignalRelay final : public engine::Component, public engine::ITimelineSignalReceiver {
  VORN_ENGINE_TYPE(CharGachaSignalRelay, engine::Component)

 public:
  // Read through Get at each signal, so a signal that arrives after the scene is gone does
  // nothing.
  engine::Ref<CharGachaCutScene> scene;
  void OnTimelineSignal(engine::PlayableDirector&, const engine::TimelineMarker& marker) override {
    if (marker.handler != "OnCutSceneEvent") return;
    if (CharGachaCutScene* s = scene.Get()) s->OnCutSceneEvent();
  }
};

}  // namespace

// ---- Engine steps.

void CharGachaCutScene::OnEnable() {
  CutsceneControl::OnEnable();
  // The count restarts with each activation. CutSceneCancel deactivates the object, so the next
  // showing reports its events from 0 again.
  _eventProgressOrder = 0;
}

void CharGachaCutScene::OnDisable() {
  CutsceneControl::OnDisable();
  // Takes the played and stopped handlers off the director while the scene is inactive; Play adds
  // them anew.
  Unsubscribe();
}

void CharGachaCutScene::OnDestroy() {
  // Both callbacks are dropped, not called: a scene destroyed in the middle of a run reports
  // neither a start nor an end.
  _startAct = nullptr;
  _endAct = nullptr;
  _fxDic.clear();
  _subscriptions.Dispose();
  CutsceneControl::OnDestroy();
}

engine::Routine CharGachaCutScene::Start() {
  // The handlers hold a Ref instead of this, and the subscriptions last until OnDestroy rather
  // than OnDisable, so the events still arrive while the object is inactive.
  engine::Ref<CharGachaCutScene> self(this);
  _subscriptions.Add(EventManager::OnEventAsObservable(eEventType::SEMIGACHA_CUTSCENE_START).Subscribe([self](const auto&) {
    if (CharGachaCutScene* s = self.Get()) s->Play();
  }));
  _subscriptions.Add(EventManager::OnEventAsObservable(eEventType::SEMIGACHA_MAP_CLOSE).Subscribe([self](const auto&) {
    if (CharGachaCutScene* s = self.Get()) s->CutSceneCancel();
  }));
  return CutsceneControl::Start();
}

// The framing steps run late, before the camera brain reads the camera.
void CharGachaCutScene::LateUpdate() {
  if (!_cutSceneStart || !_pawn) return;
  PawnStep();
  // PawnStep is what raises this flag, so the camera starts to follow in the same frame in which
  // its track ends.
  if (_cameraMoveActive && _pawn) CameraStep();
}

// ---- Scouting.

void CharGachaCutScene::InitCutSceneNew(eScoutType scoutType_, int64_t charIndex_, std::function<void()> startAct_,
                                        std::function<void()> endAct_) {
  _cameraMoveActive = false;
  _cutSceneLoadComplete = false;
  _characterIndex = charIndex_;
  _startAct = std::move(startAct_);
  _endAct = std::move(endAct_);
  _scoutType = scoutType_;
  _isDirectorSet = false;
  // Marks what is started from here on. A later scouting call or a cancel raises the number again,
  // and answers holding the old one then know they are stale.
  const uint64_t run = ++_run;
  if (engine::PlayableDirector* existing = director()) {
    existing->gameObject()->SetActive(true);
    // Runs at once, so with a kept director the routine started below finds its first condition
    // already met.
    SetupDirector(existing);
  } else {
    engine::Transform* parent = _playablePf.Get() ? _playablePf.Get() : CachedTransform();
    engine::Ref<CharGachaCutScene> self(this);
    engine::AssetCatalogue::InstantiateAsync(kDirectorAsset, parent).OnCompleted([self, run](const engine::AssetHandle& h) {
      CharGachaCutScene* s = self.Get();
      auto* made = h.ResultAs<engine::PlayableDirector>();
      // A director arriving for an abandoned run is released here, since nothing else holds it.
      if (!s || s->_run != run) {
        if (made) engine::AssetCatalogue::ReleaseInstance(made->gameObject());
        return;
      }
      if (!made) {
        MyDebug::LogError(runtime::Format("CharGachaCutScene : no director asset {0}", {kDirectorAsset}));
        // The caller is promised a start before an end, so it is told of the start even here; the
        // cancel that follows calls the end.
        if (s->_startAct) s->_startAct();
        s->CutSceneCancel();
        return;
      }
      s->SetDirector(made);
      s->SetupDirector(made);
    });
  }
  StartRoutine(CreateCutScenePawnNew(charIndex_));
}

void CharGachaCutScene::SetupDirector(engine::PlayableDirector* director_) {
  if (!director_) return;
  const cCharacterResourceTable* resources = TableManager::characterResourceTable();
  cCharacterResourceTable::RecordPtr resource;
  if (resources) resources->TryGetRecord(cCharacterResourceTable::Key(_characterIndex), resource);
  // Stance and skill fall back to 0 when the table or the hero's record is absent.
  _stanceIndex = resource ? resource->PERSUASION_CUTSCENE_STANCE_INDEX : 0;
  _skillIndex = resource ? resource->PERSUASION_CUTSCENE_SKILL_INDEX : 0;
  _timelineAsset = director_->playableAsset();
  auto* relay = director_->gameObject()->GetComponent<CharGachaSignalRelay>();
  // A reused director already has its relay; a second one would report each signal twice.
  if (!relay) relay = director_->gameObject()->AddComponent<CharGachaSignalRelay>();
  relay->scene = this;
  // Ends the first wait of CreateCutScenePawnNew. That routine looks once a frame, so by its next
  // look SetDataNew has already entered the effects it must wait for next.
  _isDirectorSet = true;
  SetDataNew();
}

void CharGachaCutScene::SetDataNew() {
  engine::PlayableDirector* d = director();
  if (!d) return;
  engine::Transform* root = d->transform();
  engine::CameraBrain* brain = nullptr;
  // The camera is found by position: the first child of the director, as RegisterCharGachaScene
  // builds it.
  if (root->childCount() > 0) {
    engine::GameObject* cam = root->GetChild(0)->gameObject();
    _cutSceneCamera = cam->GetComponent<engine::VirtualCamera>();
    if (engine::VirtualCamera* vcam = _cutSceneCamera.Get()) vcam->SetPriority(0);
    _cameraAnimator = cam->GetComponent<engine::Animator>();
    // CameraStep switches the animator off in the follow phase, so a reused director needs it on
    // again for its camera track to play.
    if (engine::Animator* a = _cameraAnimator.Get()) a->SetEnabled(true);
    brain = cam->GetComponent<engine::CameraBrain>();
  }
  engine::TimelineAsset* timeline = _timelineAsset.Get();
  if (!timeline) return;
  engine::Ref<CharGachaCutScene> self(this);
  for (engine::TrackAsset* track : timeline->outputTracks()) {
    if (dynamic_cast<engine::CameraTrack*>(track)) {
      d->SetGenericBinding(track, brain);
    } else if (dynamic_cast<engine::AnimationTrack*>(track) && track->parent() && track->parent()->name() == "Cam") {
      // This time divides the scene: before it the animation drives the camera, from it on
      // PawnStep and CameraStep take over.
      _cameraAnimEndSec = track->end();
      d->SetGenericBinding(track, _cameraAnimator.Get());
    } else if (dynamic_cast<engine::ControlTrack*>(track) &&
               (track->name() == "FX_ENV" || track->name() == "FX_Screen")) {
      const bool screen = track->name() == "FX_Screen";
      UICamera* ui = screen ? CameraManager::camUIMain() : nullptr;
      // Screen effects hang on the UI camera and environment effects on the director. Without a UI
      // camera the source is null.
      engine::GameObject* source = screen ? (ui ? ui->gameObject() : nullptr) : d->gameObject();
      const std::string trackName = track->name();
      for (engine::TimelineClip& clip : track->clips()) {
        auto* control = clip.As<engine::ControlPlayableAsset>();
        if (!control) continue;
        control->SetSourceGameObject(source);
        // A template loaded in an earlier run is reused instead of loaded again.
        if (auto it = _fxDic.find(trackName); it != _fxDic.end()) {
          control->SetPrefabGameObject(it->second.Get());
          continue;
        }
        // An empty entry means a load is under way, and the routine waits until none is left. It
        // goes in before the request, so that even an immediate answer finds it there.
        _fxDic.emplace(trackName, engine::Ref<engine::GameObject>());
        engine::Ref<engine::ControlPlayableAsset> clipRef(control);
        engine::AssetCatalogue::LoadAssetAsync(clip.displayName).OnCompleted([self, trackName, clipRef](const engine::AssetHandle& h) {
          CharGachaCutScene* s = self.Get();
          if (!s) return;
          auto* fx = h.ResultAs<engine::GameObject>();
          if (!fx) {
            // Removing the entry keeps the routine from waiting for a template that will not come,
            // and lets the next SetDataNew try again. The scene goes on without that effect.
            s->_fxDic.erase(trackName);
            return;
          }
          s->_fxDic[trackName] = fx;
          if (engine::ControlPlayableAsset* c = clipRef.Get()) c->SetPrefabGameObject(fx);
        });
      }
    }
  }
}

engine::Routine CharGachaCutScene::CreateCutScenePawnNew(int64_t charIndex_) {
  // The hero of an earlier run goes back before another is rented.
  ReturnPawn();
  const uint64_t run = _run;
  // Each wait ends: past its time-out the scene ends through the skip path.
  const auto waitFor = [](auto done) -> engine::Routine {
    // Real time is used, so a paused or slowed game does not stretch the limit. The condition is a
    // by-value parameter and therefore stays alive in the coroutine's frame across the waits.
    const double until = engine::Time::realtimeSinceStartupAsDouble() + kWaitTimeoutSeconds;
    while (!done() && engine::Time::realtimeSinceStartupAsDouble() < until) co_await engine::NextFrame{};
  };
  const auto timedOut = [this, run](bool done, std::string_view what) {
    // Returns whether the routine must leave. A finished step gives false; an unfinished one in a
    // stale run gives true without cancelling, so an old routine cannot end the run that replaced
    // it.
    if (done || _run != run) return !done;
    MyDebug::LogError(runtime::Format("CharGachaCutScene : {0} did not come within {1} s", {what, kWaitTimeoutSeconds}));
    CutSceneCancel();
    return true;
  };
  co_await waitFor([this] { return _isDirectorSet; });
  if (_run != run) co_return;
  // A director that never comes ends the run as a missing one does: the
  // caller still hears of the start it was promised.
  if (!_isDirectorSet && _startAct) _startAct();
  if (timedOut(_isDirectorSet, "the director")) co_return;
  const auto templatesIn = [this] {
    // True for an empty map as well, so a timeline without effect tracks does not wait.
    return std::none_of(_fxDic.begin(), _fxDic.end(), [](const auto& e) { return e.second.IsNullReference(); });
  };
  co_await waitFor(templatesIn);
  // The run is checked before timedOut in these conditions, so a stale routine leaves without
  // logging or cancelling.
  if (_run != run || timedOut(templatesIn(), "an effect template")) co_return;
  PawnFactory* factory = PawnServices::CurZoneWorld() ? PawnServices::CurZoneWorld()->pawnFactory() : nullptr;
  const auto rentFailed = [this, charIndex_] {
    CutSceneCancel();
    MyDebug::LogError(runtime::Format("!!! CreateCutScenePawn : RentPawn fail : tableIndex = {0}, costumeIndex = {1}",
                                      {charIndex_, 0}));
  };
  if (!factory) {
    rentFailed();
    co_return;
  }
  // Shared: a rental answering after this routine was stopped finds it.
  const auto answered = std::make_shared<bool>(false);
  engine::Ref<CharGachaCutScene> self(this);
  engine::Transform* parent = director() ? director()->transform() : CachedTransform();
  factory->RentPawn<PlayerPawn>(
      charIndex_, 0, parent,
      [self, run, answered, factory, rentFailed](PlayerPawn* pawn) {
        *answered = true;
        CharGachaCutScene* s = self.Get();
        // A hero arriving late goes straight back to the factory that lent it, which the lambda
        // keeps for this purpose.
        if (!s || s->_run != run) {
          if (pawn) factory->ReturnPawn(pawn);
          return;
        }
        if (!pawn) {
          rentFailed();
          return;
        }
        s->OnPawnRented(pawn);
      },
      -1);
  auto heroAnswered = [answered] { return *answered; };
  co_await waitFor(std::move(heroAnswered));
  if (_run != run || timedOut(*answered, "the hero pawn")) co_return;
  co_await waitFor([this] { return _cutSceneLoadComplete; });
  if (_run != run || timedOut(_cutSceneLoadComplete, "the hero's weapon")) co_return;
  // The caller hears of the start only when director, effects, hero and weapon are all in, just
  // before the timeline plays.
  if (_startAct) _startAct();
  Play();
  ClientStateServices::Get().SetIsCutSceneLoad(false);
}

// Places and initialises the rented hero, measures it for the camera and asks for its weapon. The
// run goes on only when the weapon callback sets _cutSceneLoadComplete, which the routine is
// waiting for.
void CharGachaCutScene::OnPawnRented(PlayerPawn* pawn_) {
  _pawn = pawn_;
  pawn_->transform()->SetLocalPosition({0.0f, kPawnHeight, 0.0f});
  pawn_->transform()->SetLocalRotation(engine::Quaternion::identity());
  pawn_->InitModel();
  pawn_->Init(std::nullopt);
  _pawnCutScenePosition = engine::Vector3::zero();
  PawnModel* model = pawn_->Model();
  if (!model) {
    CutSceneCancel();
    return;
  }
  engine::Transform* head = HeadParent();
  const float directorY = director() ? director()->transform()->localPosition().y : 0.0f;
  // Height of the head's parent above the scene, less the director's own offset. With that parent
  // at 1.5, the director at 0.1 and the scene at 0.2 the result is 1.2.
  const float h = (head ? head->position().y : 0.0f) - directorY - CachedTransform()->position().y;
  // How tall this hero is against the standard: 1.2 against a standard of 1.5 gives 0.8, which
  // brings the camera closer. A standard of 0 gives scale 0 instead of a division by zero.
  _zoomCameraScale = _zoomCameraStandardOffset != 0.0f ? h / _zoomCameraStandardOffset : 0.0f;
  _cameraOffsetY = h;
  const uint64_t run = _run;
  engine::Ref<CharGachaCutScene> self(this);
  model->SetupStanceWeapon(_stanceIndex, 0, 0, "Common", [self, run] {
    CharGachaCutScene* s = self.Get();
    if (s && s->_run == run) s->_cutSceneLoadComplete = true;
  });
}

// ---- Playing.

void CharGachaCutScene::Play() {
  if (IRecruitDrawOwner* owner = Owner()) owner->NullTrackCheck(director());
  if (sceneInstance().Scene.IsValid()) Arvelin::BaseSceneManager::SetActiveScene(sceneInstance().Scene);
  CutSceneServices::World().SetFieldPostProcessing(false);
  // SetDataNew and CutSceneCancel hold this priority at 0, so the camera only competes for the
  // view while the scene plays.
  if (engine::VirtualCamera* vcam = _cutSceneCamera.Get()) vcam->SetPriority(11);
  engine::PlayableDirector* d = director();
  if (d) {
    // An earlier cancel switched it off.
    d->gameObject()->SetActive(true);
    // Play can be reached both from the routine and from the start event; dropping the old
    // handlers first keeps them from being registered twice. The new ones go on before the
    // director starts, so that its played signal is not missed.
    Unsubscribe();
    engine::Ref<CharGachaCutScene> self(this);
    _played = d->AddPlayed([self](engine::PlayableDirector&) {
      if (CharGachaCutScene* s = self.Get()) s->OnPlayScene();
    });
    _stopped = d->AddStopped([self](engine::PlayableDirector&) {
      if (CharGachaCutScene* s = self.Get()) s->KeepPawnStance();
    });
    d->Play();
  }
  // Opens the gate in LateUpdate; until now the framing steps did nothing.
  _cutSceneStart = true;
  engine::Ref<CharGachaCutScene> self(this);
  // The skip handler answers true in both cases: when the scene is gone, and after a cancel, which
  // itself returns true.
  CutsceneManager::Services().OpenCutSceneSkip(eCutSceneType::SEMIGACHA, _characterIndex, [self] {
    CharGachaCutScene* s = self.Get();
    return !s || s->CutSceneCancel();
  });
}

void CharGachaCutScene::OnPlayScene() {
  MyDebug::Log("!!! OnPlayScene");
  CutSceneServices::World().SetSceneFog(false);
  engine::Ref<CharGachaCutScene> self(this);
  // The canvas and the hero's skill wait for the end of the fade. The hero is looked up again
  // then, because a cancel may have returned it meanwhile.
  FadeWorldCameraIn([self] {
    CharGachaCutScene* s = self.Get();
    if (!s) return;
    CutsceneManager::Services().ShowCanvas();
    // The signature skill: the pawn was bound without data, so it takes the
    // skill's stance and controller first.
    if (PlayerPawn* pawn = s->_pawn.Get()) pawn->ForcePlaySkillAnimation(s->_stanceIndex, s->_skillIndex);
  });
}

// Runs when the director stops while the scene still listens. CutSceneCancel unsubscribes before
// its own stop, so a skipped scene does not come through here.
void CharGachaCutScene::KeepPawnStance() {
  if (PlayerPawn* pawn = _pawn.Get()) pawn->SetState(ePawnState::STATE_BATTLE);
}

void CharGachaCutScene::PawnStep() {
  engine::PlayableDirector* d = director();
  PlayerPawn* pawn = _pawn.Get();
  if (!d || !pawn) return;
  const double t = d->time();
  // Happens once per run: the first frame at or past the end of the camera track turns the hero's
  // look toward the camera, and the flag then stays up until a cancel or a new run.
  if (t >= _cameraAnimEndSec && !_cameraMoveActive) {
    if (engine::VirtualCamera* vcam = _cutSceneCamera.Get()) pawn->SetLookAtIK(vcam->transform());
    _cameraMoveActive = true;
  }
  if (t < _cameraAnimEndSec) return;
  PawnModel* model = pawn->Model();
  if (!model) return;
  // Inside the action window the movement of the model is handed to the pawn: a model at local
  // (0.4, 0.1, 0.7) puts the pawn at x 0.4 and z 0.7, with the height fixed. Outside it, both ends
  // included, the pawn holds the last position stored.
  if (_pawnActionStartSec < t && t < _pawnActionEndSec) {
    const engine::Vector3 m = model->transform()->localPosition();
    pawn->transform()->SetLocalPosition({m.x, kPawnHeight, m.z});
    _pawnCutScenePosition = {m.x, kPawnHeight, m.z};
  } else {
    pawn->transform()->SetLocalPosition({_pawnCutScenePosition.x, kPawnHeight, _pawnCutScenePosition.z});
  }
  // The pawn now carries the offset; left on the model as well, it would count twice.
  model->transform()->SetLocalPosition(engine::Vector3::zero());
}

void CharGachaCutScene::CameraStep() {
  engine::VirtualCamera* vcam = _cutSceneCamera.Get();
  PlayerPawn* pawn = _pawn.Get();
  if (!vcam || !pawn) return;
  // An enabled animator could go on writing the camera's pose and undo the movement below.
  if (engine::Animator* a = _cameraAnimator.Get()) a->SetEnabled(false);
  const engine::Vector3 p = pawn->transform()->position();
  const float s = _zoomCameraScale;
  // The target scales with the hero. With scale 0.8, measured height 1.2 and a vertical factor of
  // 1, the camera aims for 0.96 above the pawn.
  const engine::Vector3 target{p.x + s * _cameraOffsetPosX, p.y + s * _cameraOffsetY * _cameraOffsetPosY,
                               p.z + s * _cameraOffsetPosZ};
  engine::Transform* cam = vcam->transform();
  const float dt = engine::Time::deltaTime();
  // Covers a share of the remaining distance: at 0.02 s and speed 5 that is a tenth. The clamp
  // lets a very long frame reach the target but not pass it.
  cam->SetPosition(engine::Vector3::Lerp(cam->position(), target, std::clamp(dt * _cameraSpeed, 0.0f, 1.0f)));
  if (engine::Transform* head = HeadParent()) {
    const engine::Vector3 look = head->position() - cam->position();
    // A camera exactly at the head's parent has no direction to look in, so it keeps its rotation.
    if (look.sqrMagnitude() > 0.0f)
      cam->SetRotation(engine::Quaternion::Slerp(cam->rotation(), engine::Quaternion::LookRotation(look),
                                                 dt * _cameraRotationSpeed));
  }
}

// ---- Ending.

bool CharGachaCutScene::CutSceneCancel() {
  // Raised first, so that answers still on their way, and those set off by the steps below, find
  // their run over.
  ++_run;
  StopAllRoutines();
  _cutSceneStart = _cameraMoveActive = _cutSceneLoadComplete = false;
  if (PlayerPawn* pawn = _pawn.Get()) {
    // Cleared before the hero goes back, or it would return to the factory still looking at this
    // scene's camera.
    pawn->SetLookAtIK(nullptr);
    PawnFactory* factory = PawnServices::CurZoneWorld() ? PawnServices::CurZoneWorld()->pawnFactory() : nullptr;
    if (factory) factory->ReturnPawn(pawn);
    pawn->gameObject()->SetActive(false);
  }
  _pawn = nullptr;
  _pawnCutScenePosition = engine::Vector3::zero();
  ClearCutSceneFlags();
  FadeWorldCameraIn(nullptr);
  // Emptied before the call, so a callback that leads back here, or a later second cancel, does
  // not report the end twice.
  if (auto end = std::exchange(_endAct, nullptr)) end();
  CutsceneManager::Services().CloseCutSceneSkip();
  if (engine::VirtualCamera* vcam = _cutSceneCamera.Get()) vcam->SetPriority(0);
  // A scouting run goes on to the first hero still on offer, or closes the room when there is
  // none; other kinds return to the field and switch its post-processing back on.
  if (_scoutType == eScoutType::SCOUT) {
    const DataManager* dm = DataManager::inst();
    const auto first = dm ? dm->GetSemiGachaFirstCharData() : nullptr;
    if (first) {
      CutSceneServices::World().OpenScoutWorld(first->TableIndex());
    } else {
      CutSceneServices::World().CloseScoutRoom();
    }
  } else {
    CutSceneServices::World().SetFieldSceneActive();
    CutSceneServices::World().SetFieldPostProcessing(true);
  }
  CutsceneManager::Services().ShowCanvas();
  if (engine::PlayableDirector* d = director()) {
    // Comes before Stop, so that the stopped handler does not act on a run already taken down.
    Unsubscribe();
    d->Stop();
    d->gameObject()->SetActive(false);
  }
  CachedGameObject()->SetActive(false);
  // The owner is told last, when the hero is returned and the scene and its director are hidden.
  if (IRecruitDrawOwner* owner = Owner()) owner->OnCharCutSceneCancel();
  return true;
}

// Gives the hero back without ending the run, unlike CutSceneCancel. The field is emptied first,
// so the scene no longer refers to a returned pawn.
void CharGachaCutScene::ReturnPawn() {
  PlayerPawn* pawn = _pawn.Get();
  _pawn = nullptr;
  if (!pawn) return;
  if (PawnFactory* factory = PawnServices::CurZoneWorld() ? PawnServices::CurZoneWorld()->pawnFactory() : nullptr)
    factory->ReturnPawn(pawn);
}

// ---- The recruit draw's side.

void CharGachaCutScene::OnCutSceneEvent() {
  IRecruitDrawOwner* owner = Owner();
  if (!owner) return;
  // The owner gets the count before it is raised, so the first signal after activation is number
  // 0. Signals without an owner are not counted.
  owner->OnCharCutSceneEvent(_eventProgressOrder, _characterIndex);
  ++_eventProgressOrder;
}

void CharGachaCutScene::SetActive(bool active_) { CachedGameObject()->SetActive(active_); }

void CharGachaCutScene::Init(IRecruitDrawOwner* owner_, engine::Component* ownerComponent_, int64_t characterIndex_) {
  // The interface pointer only decides whether there is an owner; the component is what is stored,
  // because a Ref can follow its life. Owner casts it back, so both arguments must be the same
  // object.
  _gachaPlayCutscene = owner_ ? ownerComponent_ : nullptr;
  _characterIndex = characterIndex_;
}

// Loads the director ahead of a run. It returns once the load is answered or the time-out passes;
// an answer after the time-out is still taken if no director has come by then.
engine::Routine CharGachaCutScene::PrepareDirector() {
  if (director()) co_return;
  engine::Ref<CharGachaCutScene> self(this);
  const auto answered = std::make_shared<bool>(false);
  engine::Transform* parent = _playablePf.Get() ? _playablePf.Get() : CachedTransform();
  engine::AssetCatalogue::InstantiateAsync(kDirectorAsset, parent).OnCompleted([self, answered](const engine::AssetHandle& h) {
    *answered = true;
    CharGachaCutScene* s = self.Get();
    auto* made = h.ResultAs<engine::PlayableDirector>();
    if (!made) {
      MyDebug::LogError(runtime::Format("CharGachaCutScene : no director asset {0}", {kDirectorAsset}));
      return;
    }
    // A scouting run made one meanwhile.
    if (!s || s->director()) {
      // One director is enough: the surplus one is released, as is one whose scene has gone.
      engine::AssetCatalogue::ReleaseInstance(made->gameObject());
      return;
    }
    s->SetDirector(made);
    s->SetupDirector(made);
  });
  const double until = engine::Time::realtimeSinceStartupAsDouble() + kWaitTimeoutSeconds;
  while (!*answered && engine::Time::realtimeSinceStartupAsDouble() < until) co_await engine::NextFrame{};
  if (!*answered)
    MyDebug::LogError(runtime::Format("CharGachaCutScene : the director did not come within {0} s", {kWaitTimeoutSeconds}));
}

// A cast from the component to the interface it also implements. It gives null when the owner is
// gone, was not set or is of another kind.
IRecruitDrawOwner* CharGachaCutScene::Owner() const {
  return dynamic_cast<IRecruitDrawOwner*>(_gachaPlayCutscene.Get());
}

// Uses the head's parent rather than the head, for the height measurement as well as for the
// camera's aim. A model without such a part falls back to its root, and a missing pawn or model
// gives null.
engine::Transform* CharGachaCutScene::HeadParent() const {
  PlayerPawn* pawn = _pawn.Get();
  PawnModel* model = pawn ? pawn->Model() : nullptr;
  if (!model) return nullptr;
  engine::Transform* head = FindNamed(model->transform(), kHeadName);
  return head && head->parent() ? head->parent() : model->transform();
}

void CharGachaCutScene::Unsubscribe() {
  engine::PlayableDirector* d = director();
  if (d && _played != 0) d->RemovePlayed(_played);
  if (d && _stopped != 0) d->RemoveStopped(_stopped);
  // Zero stands for not subscribed, so repeated calls do nothing. The ids are cleared even when
  // the director is gone, so they are not tried on the next one.
  _played = _stopped = 0;
}

void RegisterCharGachaScene() {
  // The director and its camera; the timeline is a content document.
  engine::AssetCatalogue::RegisterTemplate(std::string(CharGachaCutScene::kDirectorAsset), [](engine::GameObject& root) {
    auto* director = root.AddComponent<engine::PlayableDirector>();
    if (auto* timeline = dynamic_cast<engine::TimelineAsset*>(engine::AssetCatalogue::LoadAsset(kResultTimelineKey)))
      director->SetPlayableAsset(timeline);
    // Must stay the first child of the root, with all three components on it, because SetDataNew
    // takes child 0 and asks it for each of them by type.
    engine::GameObject* cam = engine::GameObject::Create("CM_GachaResult");
    cam->transform()->SetParent(root.transform(), false);
    cam->AddComponent<engine::VirtualCamera>();
    cam->AddComponent<engine::Animator>();
    cam->AddComponent<engine::CameraBrain>();
  });
  engine::SceneManager::RegisterScene(std::string(CutsceneManager::kScoutResultScene), [](engine::Scene) {
    engine::GameObject* root = engine::GameObject::Create("CUT_GachaResult_01");
    auto* scene = root->AddComponent<CharGachaCutScene>();
    engine::GameObject* pf = engine::GameObject::Create("Playable");
    pf->transform()->SetParent(root->transform(), false);
    // Directors loaded later are placed under this object; without it they would go directly under
    // the scene's own.
    scene->_playablePf = pf->transform();
  });
}

}  // namespace VORN
