#pragma once
// What a presentation script may ask of its pawn. The monster and hero pawns
// implement these; tests use recording stand-ins. A script never keeps the
// port alone: it also keeps a Ref to the port's component and the pawn id it
// was set up with, and treats the pawn as gone once either no longer holds.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/math/Vector3.h"
#include "runtime/InlineAction.h"

namespace engine {
class Component;
class Transform;
}  // namespace engine

namespace rx {
class ObservableStateMachineTrigger;
}

namespace VORN {

class FxEntry;
enum class eFxType : int32_t;
enum class eFxDependanceType : int32_t;
enum class eCharacterAnimation : int32_t;
enum class ePawnState : int32_t;
enum class eNetInfluenceType : int32_t;

// What both pawn kinds answer.
class CharacterPawn;

class IExpansionPawn {
 public:
  // Kept in place: a casting effect's hand-over (two Refs, the id and the
  // place) takes nothing from the heap.
  using FxArrival = runtime::InlineFunction<void(FxEntry*), 80>;
  virtual ~IExpansionPawn() = default;

  // The pawn's own component (what the script's Ref holds).
  virtual engine::Component* ExpansionComponent() = 0;
  // The pawn as the worlds know it; none for a stand-in.
  virtual CharacterPawn* ExpansionCharacterPawn() = 0;
  virtual int32_t ExpansionPawnId() const = 0;
  virtual int64_t ExpansionTableIndex() const = 0;
  virtual int64_t ExpansionCastSkillIndex() const = 0;
  // The pawn data's influence type; false without pawn data.
  virtual bool TryGetPawnInfluenceType(eNetInfluenceType& type) const = 0;
  virtual engine::Transform* ExpansionTransform() = 0;
  virtual void ExpansionSetState(ePawnState state) = 0;
  virtual std::string ExpansionCurrAnimationName() const = 0;
  virtual float ExpansionAnimationLength(std::string_view clipName) const = 0;
  virtual float ExpansionAnimationFirstHitEventSec(std::string_view clipName) const = 0;

  // Rents, places and starts the effect, then hands it over (maybe frames
  // later); never calls back when nothing is played.
  virtual void ExpansionPlayFx(const std::string& fxName, FxArrival arrival, eFxType fixFxType,
                               const engine::Vector3& fixStartPos) = 0;
  // A one-shot attack effect towards the interaction target.
  virtual void ExpansionPlayAttackFx(const std::string& fxName, float speed, float distance, float playTime,
                                     eFxType fixFxType, bool isPlayDependance, const engine::Vector3& fixStartPos,
                                     const engine::Vector3& fixStartRot, int64_t interactionIdx) = 0;
  virtual void ExpansionRemoveCurAttackFx() = 0;
  virtual void ExpansionSetCurAttackDependanceFxData(eFxDependanceType type, const std::string& fxName) = 0;
};

class IExpansionMonsterPawn : public IExpansionPawn {
 public:
  virtual void ExpansionSetLODType(int32_t lodType) = 0;
  // (kind, number, value): nothing when it equals the triple played last;
  // NONE releases the script's rotation lock unless it is fixed.
  virtual void ExpansionPlayAnimation(eCharacterAnimation animType, int32_t animNumber, int32_t animValue) = 0;
  virtual void ExpansionPlayStand() = 0;
  virtual void ExpansionPlayAttackSound(int32_t attackStateNumber, float attackSpeed) = 0;
  virtual void ExpansionPlaySkillSound(int32_t skillMainNumber, int32_t skillSubNumber, float playSpeed) = 0;
  virtual void ExpansionPlayBasicAttackFx(int32_t attackNumber) = 0;
  virtual std::string ExpansionBasicAttackFxName(int32_t attackNumber) = 0;
  virtual void ExpansionSetFightMode(bool fightMode) = 0;
  // A boss that moves itself: where it stands, a landing on the mesh (false
  // when no walkable point is near), its move, turn and destination, an
  // effect placed on the ground, and its return to the pawn pool.
  virtual engine::Vector3 ExpansionWorldPos() = 0;
  virtual bool ExpansionSampleOnMesh(const engine::Vector3& pos, engine::Vector3& onMesh) = 0;
  virtual void ExpansionSetWorldPos(const engine::Vector3& pos) = 0;
  virtual void ExpansionSetYaw(float radians) = 0;
  virtual void ExpansionSetDestination(const engine::Vector3& pos) = 0;
  virtual void ExpansionPlayMeteoFx(const std::string& fxName, const engine::Vector3& pos, float dirDeg) = 0;
  virtual void ExpansionReturnPawn() = 0;
};

class IExpansionHeroPawn : public IExpansionPawn {
 public:
  virtual bool ExpansionHasCurUseSkill() const = 0;
  // CAST_FIRE_TIME of the current skill record; false without one.
  virtual bool TryGetCurUseSkillCastFireTime(int32_t& castFireTimeMs) const = 0;
  virtual void ExpansionSkillEnter(const std::string& animationName) = 0;
  virtual void ExpansionSkillExit() = 0;
  virtual void ExpansionPlayAnimation(eCharacterAnimation animType, int64_t skillIndex, int32_t attackCount,
                                      bool autoTypeChange) = 0;
  virtual std::string ExpansionSkillFxName(int64_t skillIndex) = 0;
  virtual void ExpansionClearObservable() = 0;
  // The pawn's own non-skill handlers on one trigger (its subscriptions).
  virtual void ExpansionReviveObservable(rx::ObservableStateMachineTrigger* trigger) = 0;
  virtual void ExpansionBasicAttackObservable(rx::ObservableStateMachineTrigger* trigger) = 0;
  virtual void ExpansionGatherObservable(rx::ObservableStateMachineTrigger* trigger) = 0;
  virtual void ExpansionDeadObservable(rx::ObservableStateMachineTrigger* trigger) = 0;
};

}  // namespace VORN
