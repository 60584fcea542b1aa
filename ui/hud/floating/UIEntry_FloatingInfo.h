#pragma once
// The base of every widget that floats over a pawn: it follows its target on
// screen after the cameras have moved, hides its visible part when the target
// is out of view or far from the leader and during cut scenes, and goes back
// to the floating layer that lent it. The layer keeps each entry in exactly
// one place (its free pool, a pawn's queue, or a registry or record); the
// links below are the layer's.
#include <cstdint>

#include "engine/CameraAfterUpdate.h"
#include "engine/Routine.h"
#include "engine/Ref.h"
#include "engine/math/Vector3.h"
#include "framework/UIControl.h"
#include "rx/Disposable.h"

namespace engine {
class Camera;
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace VORN {

class CharacterPawn;
class UISystem_Floating;

class UIEntry_FloatingInfo : public Arvelin::UIEntry, public engine::CameraAfterUpdate::Listener {
  VORN_ENGINE_TYPE(UIEntry_FloatingInfo, Arvelin::UIEntry)

 public:
  // Where the layer keeps the entry.
  enum class Holder : uint8_t { None, Pool, Queue, Held };

  // [0] the layer's rectangle, [1] the target node, [2] the pawn id (int32).
  void Setup(const engine::AnyArgs& args_) override;
  void SetupFloating(engine::RectTransform* uiRect, engine::Transform* target, int32_t pawnId);
  void Init(engine::AnyArgs args_) override;
  // Back to the layer, then idle and inactive; nothing when idle.
  void Return();

  bool IsEmpty() const { return _isEmpty; }
  void SetTarget(engine::Transform* target);
  int32_t GetTargetpawnId() const { return _targetPawnId; }
  // From the target's world position to the point; 0 without target.
  float TargetDistance(const engine::Vector3& point) const;
  // The view test: target in the camera's cone and near the leader.
  virtual bool IsParentActive();
  // Ends the end timer.
  virtual void DisposeTimerObserve() { _endAt = kNoEnd; }

  void SetParentLayer(UISystem_Floating* parent) { _parent = parent; }
  engine::GameObject* uiParent() const { return _uiParent.Get(); }
  const engine::Vector3& adjustPos() const { return _adjustPos; }
  bool isForceHide() const { return _isForceHide; }

  // The layer's bookkeeping.
  Holder holder = Holder::None;
  int32_t holderPawnId = 0;
  UIEntry_FloatingInfo* prevLink = nullptr;
  UIEntry_FloatingInfo* nextLink = nullptr;

  // The visible part (template field).
  engine::Ref<engine::GameObject> _uiParent;

 protected:
  static constexpr float kNoEnd = -1.0f;
  static constexpr int kViewTestFrames = 10;

  engine::Routine Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnCameraAfterUpdate() override;
  // Tells the layer the entry comes back (by kind).
  virtual void ReturnToLayer() = 0;
  // One frame of the entry's own motion (rises), after the placement.
  virtual void StepFrame(float /*now*/) {}
  // The visibility holder has just been switched on.
  virtual void OnVisibleEnabled() {}
  void SetVisible(bool visible);
  // Hands the entry back `seconds` of game time from now (at once for 0 or less).
  void StartEndTimer(float seconds);
  void ApplyViewTest();

  engine::Ref<engine::Transform> _target;
  engine::Ref<engine::RectTransform> _uiRect;
  int32_t _targetPawnId = 0;
  engine::Ref<CharacterPawn> _leaderPawn;
  engine::Ref<engine::Camera> _worldCam;
  engine::Ref<engine::Camera> _uiCam;
  bool _isForceHide = false;
  bool _isEmpty = true;
  UISystem_Floating* _parent = nullptr;
  engine::Vector3 _adjustPos;
  int _framesToViewTest = kViewTestFrames;
  float _endAt = kNoEnd;
  rx::Disposable _cutsceneObserve;
};

}  // namespace VORN
