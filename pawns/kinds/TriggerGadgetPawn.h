#pragma once
// The gadget of type TRIGGER: an area whose model carries a trigger
// collider. A qualifying pawn walking in reports the collision to the
// trigger system and performs the gadget's action (tutorial, spawn step,
// patrol and AI pause or resume, an interactive mate, or a plain immediate
// interaction); most actions hide the gadget once they succeed.
#include <functional>

#include "engine/Behaviour.h"
#include "engine/physics/Colliders.h"
#include "pawns/kinds/GadgetPawn.h"

namespace VORN {

class CharacterPawn;

// Relays the trigger-collider callbacks of the object it sits on; the
// engine calls them in the physics phase on the main thread.
class TriggerEvent : public engine::Behaviour, public engine::TriggerReceiver {
  VORN_ENGINE_TYPE(TriggerEvent, engine::Behaviour)

 public:
  using Callback = std::function<void(engine::Collider*)>;
  Callback onTriggerEnter;
  Callback onTriggerExit;
  Callback onTriggerStay;  // nothing sets it

  void OnTriggerEnter(const engine::Ref<engine::Collider>& other) override;
  void OnTriggerExit(const engine::Ref<engine::Collider>& other) override;
};

class TriggerGadgetPawn : public GadgetPawn {
  VORN_ENGINE_TYPE(TriggerGadgetPawn, GadgetPawn)

 public:
  static constexpr float kPollSeconds = 0.5f;
  static constexpr float kShowDelaySeconds = 0.1f;

  void Init(engine::AnyArgs args_) override;
  void SetObservable() override;
  void ShowModel() override;
  void SetPawnModel(engine::GameObject* model) override;

  // The own leader is within this trigger's collision radius of the target.
  bool CheckDistanceMe();
  void StopSubscriber();
  void StopPatrolSubscriber();
  bool HasPatrolPolling() const { return static_cast<bool>(_patrolSubscriber); }
  CharacterPawn* TargetPawn() const { return _targetPawn.Get(); }
  // Each trigger keeps its own squared radius (the icon distance of every
  // other gadget stays what the system values say).
  float SqrCollisionRadius() const { return _sqrCollisionRadius; }

  void OnAreaEnter(engine::Collider* other);
  void OnAreaExit(engine::Collider* other);

 protected:
  void OnEnable() override {}
  void OnDestroy() override;

 private:
  CharacterPawn* QualifyingPawn(engine::Collider* other) const;
  void SendInteraction(std::function<void(int32_t result)> onResult);
  void StartPatrolPolling();
  void MakeMateInteractive(CharacterPawn* mate);
  void FindMate();

  rx::Disposable _patrolSubscriber;
  rx::Disposable _findMatePawnSubscriber;
  rx::Disposable _showTimer;
  rx::Disposable _spawnStepSubscriber;
  engine::Ref<CharacterPawn> _targetPawn;
  float _sqrCollisionRadius = 0.0f;
};

}  // namespace VORN
