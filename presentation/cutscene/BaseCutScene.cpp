/*
 * Plays a timeline through a playable director: scene objects are bound to its outputs by track
 * name, and the director's stopped event leads to End, which runs the caller's callback. Play
 * signals character rendering off, and End or Stop signals it on again. The boss version borrows a
 * pawn's model: Setup records its controller, layers and scale and reparents it, Play adds a sound
 * fade-in, and Destroy gives the model back. Setup therefore has to come before Play, and Destroy
 * after it.
 */
#include "presentation/cutscene/BaseCutScene.h"

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/AssetCatalogue.h"
#include "engine/Layers.h"
#include "engine/PlayableDirector.h"
#include "engine/Timeline.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "framework/BaseSoundManager.h"
#include "framework/ExtensionsObjects.h"
#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/model/PawnModel.h"
#include "presentation/camera/CMPawnCamera.h"
#include "shell/CameraManager.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "shell/UpdateManager.h"

namespace VORN {

namespace {

void RaiseCharacterRendering(bool isActive) {
  if (EventManager* events = EventManager::inst()) events->OnCharacterActiveRendering(isActive);
}

// Self first, then the children in sibling order, depth first.
void CollectTransforms(engine::Transform* t, bool includeInactive, std::vector<engine::Transform*>& out) {
  // An inactive object hides its whole subtree, since the walk ends there.
  if (!includeInactive && !t->gameObject()->activeInHierarchy()) return;
  out.push_back(t);
  for (engine::Transform* child : t->children()) CollectTransforms(child, includeInactive, out);
}

engine::Transform* FirstNamed(const std::vector<engine::Transform*>& all, std::string_view name) {
  for (engine::Transform* t : all) {
    if (t->gameObject()->name() == name) return t;
  }
  return nullptr;
}

}  // namespace

engine::Routine BaseCutScene::Start() {
  engine::Routine base = Control::Start();
  // A handler id of 0 means not hooked, so the handler is added only once even if Start runs
  // again.
  if (engine::PlayableDirector* director = _timeline.Get(); director && _stoppedHandler == 0) {
    engine::Ref<BaseCutScene> self(this);
    _stoppedHandler = director->AddStopped([self](engine::PlayableDirector&) {
      if (BaseCutScene* s = self.Get()) s->End();
    });
  }
  return base;
}

void BaseCutScene::OnDestroy() {
  if (engine::PlayableDirector* director = _timeline.Get(); director && _stoppedHandler != 0) {
    director->RemoveStopped(_stoppedHandler);
  }
  _stoppedHandler = 0;
  _timelineEndCallback = nullptr;
  if (!_timelineKey.empty()) engine::AssetCatalogue::ReleaseAsset(_timelineKey);
  // An empty key means nothing is held, so a second call does not release the asset twice.
  _timelineKey.clear();
  Control::OnDestroy();
}

void BaseCutScene::PlayTimeline(std::function<void()> endCallback_) {
  if (CMPawnCamera* camera = CameraManager::camWorldMain()) SetBindingCameraBrain(camera->CameraBrain());
  if (engine::PlayableDirector* director = _timeline.Get()) director->Play();
  _timelineEndCallback = std::move(endCallback_);
  // This reaches a borrowed boss model too if it hangs under this object, so its layers must be
  // recorded before this point.
  SetAllLayer(CachedTransform(), engine::LayerMask::NameToLayer("Default"));
}

void BaseCutScene::Play(std::function<void()> endCallback_) {
  RaiseCharacterRendering(false);
  PlayTimeline(std::move(endCallback_));
}

void BaseCutScene::Stop() {
  RaiseCharacterRendering(true);
  // Cleared before the director stops: if stopping raises the stopped event, End finds no
  // callback, and a cancelled scene does not report an end.
  _timelineEndCallback = nullptr;
  if (engine::PlayableDirector* director = _timeline.Get()) director->Stop();
}

void BaseCutScene::Setup(const engine::AnyArgs& /*args_*/) {}

void BaseCutScene::Destroy() { engine::Object::Destroy(CachedGameObject()); }

void BaseCutScene::End() {
  if (_timelineEndCallback) {
    // A copy: the callback may destroy this object.
    std::function<void()> callback = _timelineEndCallback;
    callback();
  }
  // Reads no member, so it still works after the callback has destroyed this object.
  RaiseCharacterRendering(true);
}

void BaseCutScene::SetBindingCameraBrain(engine::CameraBrain* brain) { BindingObject(kCameraTrackName, brain); }

void BaseCutScene::BindingObject(std::string_view trackName_, engine::Object* bindingObj_) {
  engine::PlayableDirector* director = _timeline.Get();
  if (!director) return;
  for (const engine::PlayableDirector::Output& output : director->outputs()) {
    // There is no break: every output with that name gets the object.
    if (output.streamName == trackName_) director->SetGenericBinding(output.sourceObject.Get(), bindingObj_);
  }
}

void BaseCutScene::BindingObject(std::string_view trackName_, engine::Animator* bindingObj_, bool isChangeClip_) {
  engine::PlayableDirector* director = _timeline.Get();
  if (!director) return;
  for (const engine::PlayableDirector::Output& output : director->outputs()) {
    if (output.streamName != trackName_) continue;
    director->SetGenericBinding(output.sourceObject.Get(), bindingObj_);
    if (isChangeClip_) SetAnimationClip(dynamic_cast<engine::TrackAsset*>(output.sourceObject.Get()), bindingObj_);
  }
}

// Swaps each clip in the track for the controller's clip of the same name, so one timeline can
// play the bound character's own animations. A clip without a match stays, and nothing changes
// unless the animator has a controller.
void BaseCutScene::SetAnimationClip(engine::TrackAsset* track, engine::Object* bindingObj_) {
  auto* animation = dynamic_cast<engine::AnimationTrack*>(track);
  auto* animator = dynamic_cast<engine::Animator*>(bindingObj_);
  engine::RuntimeAnimatorController* controller = animator ? animator->runtimeAnimatorController() : nullptr;
  if (!animation || !controller) return;
  for (engine::TimelineClip& clip : animation->clips()) {
    auto* asset = clip.As<engine::AnimationPlayableAsset>();
    if (!asset || !asset->clip()) continue;
    for (const auto& own : controller->animationClips()) {
      if (own && own->name == asset->clip()->name) {
        asset->SetClip(own);
        break;
      }
    }
  }
}

// Finds the first filled clip on an audio track with the voice name. The name query and the
// replacement both go through here, so a caller can read the name and then put another clip in the
// same place.
engine::AudioPlayableAsset* BaseCutScene::FindVoiceAudioAsset() const {
  engine::PlayableDirector* director = _timeline.Get();
  engine::TimelineAsset* timeline = director ? director->playableAsset() : nullptr;
  if (!timeline) return nullptr;
  for (engine::TrackAsset* track : timeline->outputTracks()) {
    if (!dynamic_cast<engine::AudioTrack*>(track) || track->name() != kVoiceTrackName) continue;
    for (engine::TimelineClip& clip : track->clips()) {
      auto* asset = clip.As<engine::AudioPlayableAsset>();
      if (asset && asset->clip()) return asset;
    }
  }
  return nullptr;
}

std::string BaseCutScene::GetVoiceSoundName() const {
  engine::AudioPlayableAsset* asset = FindVoiceAudioAsset();
  return asset ? asset->clip()->name() : std::string();
}

void BaseCutScene::BindingVoiceAudioClip(engine::AudioClip* audioclip_) {
  if (engine::AudioPlayableAsset* asset = FindVoiceAudioAsset()) asset->SetClip(audioclip_);
}

void BaseCutScene::BindingAudioSource() {
  engine::PlayableDirector* director = _timeline.Get();
  engine::TimelineAsset* timeline = director ? director->playableAsset() : nullptr;
  engine::AudioSource* se = Arvelin::BaseSoundManager::audioSourceSE();
  if (!timeline || !se) return;
  for (engine::TrackAsset* track : timeline->outputTracks()) {
    // Tracks that already have a binding keep it. The shared source is silenced only when a track
    // takes it, and in a boss scene SoundVolumeControl raises it again.
    if (!dynamic_cast<engine::AudioTrack*>(track) || director->GetGenericBinding(track)) continue;
    director->SetGenericBinding(track, se);
    se->SetVolume(0.0f);
  }
}

// Each name serves both for the object in the model and for the track. Inactive objects are found
// too. Names not found are left out, so the result can be shorter than the list and its indexes
// need not match.
std::vector<engine::GameObject*> BaseCutScene::BindingItems(engine::Transform* _model,
                                                            std::span<const std::string> itemNames_) {
  std::vector<engine::GameObject*> found;
  if (!_model) return found;
  std::vector<engine::Transform*> all;
  CollectTransforms(_model, true, all);
  for (const std::string& name : itemNames_) {
    engine::Transform* t = FirstNamed(all, name);
    if (!t) continue;
    found.push_back(t->gameObject());
    BindingObject(name, t->gameObject());
  }
  return found;
}

void BaseCutScene::BindingItems(engine::Transform* _model, std::span<const sCutSceneBindingItem> items_) {
  if (!_model) return;
  std::vector<engine::Transform*> active;
  CollectTransforms(_model, false, active);
  for (const sCutSceneBindingItem& item : items_) {
    // Only active objects were collected, so an item whose parent is inactive stays where it is.
    engine::Transform* parent = FirstNamed(active, item._parentName);
    engine::Transform* t = item._item.Get();
    if (!parent || !t) continue;
    t->SetParent(parent, false);
    Arvelin::Extensions::ResetLocalPosition(t);
    Arvelin::Extensions::ResetLocalRotation(t);
  }
}

// Takes the items off the model and puts them under the scene, so they do not stay on the pawn
// when its model goes back.
void BaseCutScene::UnfasteningItems(std::span<const sCutSceneBindingItem> items_) {
  for (const sCutSceneBindingItem& item : items_) {
    if (engine::Transform* t = item._item.Get()) t->SetParent(CachedTransform());
  }
}

void BaseCutScene::SetAllLayer(engine::Transform* transform_, int32_t layer_) {
  if (!transform_ || layer_ < 0) return;
  transform_->gameObject()->SetLayer(layer_);
  for (engine::Transform* child : transform_->children()) SetAllLayer(child, layer_);
}

// ---- BossCutScene ----

bool BossCutScene::IsBound() const {
  CharacterPawn* pawn = _cutscenePawn.Get();
  return pawn && pawn->Model();
}

void BossCutScene::Setup(const engine::AnyArgs& args_) {
  CharacterPawn* pawn = nullptr;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(pawn);
  _cutscenePawn = pawn;
  if (!pawn) {
    MyDebug::LogError("!!! BossCutScene.Setup : _cutscenePawn == null");
    return;
  }
  PawnModel* model = pawn->Model();
  if (!model) {
    MyDebug::LogError("!!! BossCutScene.Setup : _cutscenePawn.Model == null");
    return;
  }
  _restored = false;
  model->ShowRenderer();
  engine::Transform* tm = model->transform();
  tm->SetParent(_bossParent.Get(), false);
  Arvelin::Extensions::ResetLocalPosition(tm);
  Arvelin::Extensions::ResetLocalRotation(tm);
  // SetParent with false keeps the local scale, so this is still the pawn's own value.
  _originScale = tm->localScale();
  if (engine::Animator* animator = pawn->Animator()) {
    // Kept so that Destroy can put it back; with no controller set, the pawn's state machine does
    // not compete with the timeline for the pose.
    _bossAnimator = animator->runtimeAnimatorController();
    animator->SetRuntimeAnimatorController(nullptr);
  }
  _preLayerDic.clear();
  SavePreLayer(tm);
  BindingAudioSource();
  BindingObject("Boss", model->gameObject());
  // A fade left from an earlier run would raise the volume that BindingAudioSource may just have
  // set to 0.
  _soundControl.Dispose();
  _soundControl = {};
}

// With no model to show, the callback runs at once, so a caller waiting for the end is not left
// hanging. Rendering has not been switched off at that point, so there is nothing to undo.
void BossCutScene::Play(std::function<void()> endCallback_) {
  if (!IsBound()) {
    if (endCallback_) endCallback_();
    return;
  }
  BaseCutScene::Play(std::move(endCallback_));
  SoundVolumeControl();
}

// Adds 0.02 per update, so from 0 the fade takes 51 updates, about 0.85 s at 60 a second, and then
// disposes its own subscription. While there is no source it does nothing and tries again on the
// next update.
void BossCutScene::SoundVolumeControl() {
  engine::Ref<BossCutScene> self(this);
  _soundControl = UpdateManager::UpdateAsObservable(this).Subscribe([self](const rx::Unit&) {
    BossCutScene* s = self.Get();
    engine::AudioSource* se = Arvelin::BaseSoundManager::audioSourceSE();
    if (!s || !se) return;
    // Float steps as the source keeps them: 0.02 fifty times is still below 1.
    const float volume = se->volume() + 0.02f;
    se->SetVolume(volume);
    if (volume >= 1.0f) {
      se->SetVolume(1.0f);
      s->_soundControl.Dispose();
    }
  });
}

void BossCutScene::Destroy() {
  CharacterPawn* pawn = _cutscenePawn.Get();
  if (pawn && !_restored) {
    // Set first, so a second Destroy does not put the old values onto a pawn that may be in use
    // again.
    _restored = true;
    if (engine::Animator* animator = pawn->Animator()) {
      animator->SetRuntimeAnimatorController(dynamic_cast<engine::RuntimeAnimatorController*>(_bossAnimator.Get()));
      // The restored controller makes new state behaviours and the old ones
      // are gone: the boss hooks them again, through its script where the
      // script takes the triggers over, else with its own attack, skill and
      // death handlers.
      pawn->ResetObservableStateMachine();
    }
    if (PawnModel* model = pawn->Model()) {
      RestoreLayer(model->transform());
      _preLayerDic.clear();
      model->transform()->SetLocalScale(_originScale);
    }
    _preLayerDic.clear();
    // Has to come before the scene's object is destroyed: a model still under it would go with it.
    pawn->InitModelParent();
    pawn->SetupModelLayer(Consts::LAYER_INDEX_CHARACTER);
  }
  // Runs even without a pawn: a scene ended in mid-fade, say at 0.4, would otherwise leave the
  // shared source quiet.
  if (engine::AudioSource* se = Arvelin::BaseSoundManager::audioSourceSE()) se->SetVolume(1.0f);
  _soundControl.Dispose();
  _soundControl = {};
  BaseCutScene::Destroy();
}

// Stops only the fade; the pawn gets its model back in Destroy, so a boss scene is to be ended
// through that.
void BossCutScene::OnDestroy() {
  _soundControl.Dispose();
  BaseCutScene::OnDestroy();
}

void BossCutScene::SavePreLayer(engine::Transform* transform_) {
  if (!transform_) return;
  _preLayerDic[transform_->gameObject()->GetInstanceID()] = transform_->gameObject()->layer();
  for (engine::Transform* child : transform_->children()) SavePreLayer(child);
}

void BossCutScene::RestoreLayer(engine::Transform* transform_) {
  if (!transform_) return;
  const auto it = _preLayerDic.find(transform_->gameObject()->GetInstanceID());
  // An object without an entry was added after Setup; it and everything under it keep their
  // layers.
  if (it == _preLayerDic.end()) return;
  transform_->gameObject()->SetLayer(it->second);
  for (engine::Transform* child : transform_->children()) RestoreLayer(child);
}

}  // namespace VORN
