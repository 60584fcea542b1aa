#pragma once
// A cut-scene object: a timeline director whose tracks the game's live
// objects are bound to by track name (the world camera's brain, pawn models,
// the shared effects source, voice clips). It plays the timeline, reports a
// natural end through a callback and tells the game to stop drawing
// characters while it runs. BossCutScene borrows a boss model for the
// timeline and gives it back exactly as it was.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Any.h"
#include "engine/Ref.h"
#include "framework/Control.h"
#include "rx/Disposable.h"

namespace engine {
class Animator;
class AudioClip;
class AudioPlayableAsset;
class CameraBrain;
class PlayableDirector;
class StateMachineBehaviour;
class TrackAsset;
class VirtualCamera;
}  // namespace engine

namespace VORN {

class CharacterPawn;

// An object of the cut-scene asset fastened under a named part of the model.
struct sCutSceneBindingItem {
  std::string _parentName;
  engine::Ref<engine::Transform> _item;
};
// A camera of the asset aimed at a named part of the model.
struct sCutSceneCameraLoockAt {
  engine::Ref<engine::VirtualCamera> _camera;
  std::string _modelName;
};

class BaseCutScene : public Arvelin::Control {
  VORN_ENGINE_TYPE(BaseCutScene, Arvelin::Control)

 public:
  // The track the world camera's brain is bound to.
  static constexpr std::string_view kCameraTrackName = "Cinemachine Track";
  static constexpr std::string_view kVoiceTrackName = "Voice_Audio";

  engine::Ref<engine::PlayableDirector> _timeline;
  std::function<void()> _timelineEndCallback;
  // The catalogue key of the timeline the template loaded (given back with the object).
  std::string _timelineKey;

  virtual void Play(std::function<void()> endCallback_);
  virtual void Stop();
  virtual void Setup(const engine::AnyArgs& args_);
  virtual void Destroy();

  void SetBindingCameraBrain(engine::CameraBrain* brain);
  void BindingObject(std::string_view trackName_, engine::Object* bindingObj_);
  void BindingObject(std::string_view trackName_, engine::Animator* bindingObj_, bool isChangeClip_);
  void SetAnimationClip(engine::TrackAsset* track, engine::Object* bindingObj_);
  engine::AudioPlayableAsset* FindVoiceAudioAsset() const;
  std::string GetVoiceSoundName() const;
  void BindingVoiceAudioClip(engine::AudioClip* audioclip_);
  void BindingAudioSource();
  std::vector<engine::GameObject*> BindingItems(engine::Transform* _model, std::span<const std::string> itemNames_);
  void BindingItems(engine::Transform* _model, std::span<const sCutSceneBindingItem> items_);
  void UnfasteningItems(std::span<const sCutSceneBindingItem> items_);
  static void SetAllLayer(engine::Transform* transform_, int32_t layer_);

 protected:
  engine::Routine Start() override;
  void OnDestroy() override;
  // The director's stopped handler.
  void End();
  // Play without the character-rendering event (the portal outro's form).
  void PlayTimeline(std::function<void()> endCallback_);

 private:
  int _stoppedHandler = 0;
};

class BossCutScene : public BaseCutScene {
  VORN_ENGINE_TYPE(BossCutScene, BaseCutScene)

 public:
  engine::Ref<engine::Transform> _bossParent;
  engine::Ref<CharacterPawn> _cutscenePawn;
  engine::Ref<engine::Object> _bossAnimator;  // the controller the animator had
  std::unordered_map<int32_t, int32_t> _preLayerDic;
  rx::Disposable _soundControl;
  engine::Vector3 _originScale = engine::Vector3::one();

  void Play(std::function<void()> endCallback_) override;
  void Setup(const engine::AnyArgs& args_) override;
  void Destroy() override;

  // Whether Setup found a pawn with a model.
  bool IsBound() const;
  void SavePreLayer(engine::Transform* transform_);
  void RestoreLayer(engine::Transform* transform_);

 protected:
  void OnDestroy() override;

 private:
  void SoundVolumeControl();
  // The controller given back once: a pawn destroyed mid-scene restores nothing.
  bool _restored = false;
};

}  // namespace VORN
