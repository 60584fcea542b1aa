/*
 * Declares the working answers that take the place of the neutral ones in ZonePawnOps once an
 * instance is handed to ZonePawnOps::Set. Callers go on calling through ZonePawnOps::Get and never
 * name this type. Rents answer through a callback, creation of the factory is a routine to be
 * awaited, and the other calls answer at once. Where "none" must differ from a real zero, the
 * answer is an optional or a pointer that can be null.
 */
#pragma once
// The running client's answer to ZonePawnOps: the pawn kinds and the zone
// world's pawn factory. The pawn set-up adds the factory to the world object
// and waits for its own set-up; rents, returns and what the registries read
// of a pawn go to the pawn classes. A pawn of a kind the call does not fit
// (a pet asked for its interaction target) answers neutrally.
#include <memory>

#include "engine/Navigation.h"
#include "world/zone/ZonePawnOps.h"

namespace VORN {

// CurrAnimationEvents, HasLivingData and the two target rules are not overridden, so their
// versions in ZonePawnOps.cpp stay in use after this object is installed.
class FactoryZonePawnOps final : public ZonePawnOps {
 public:
  // ZoneWorld::InitPawn awaits this before it lets the held appear events flow, so the routine
  // must not end before the factory can rent.
  engine::Routine CreatePawnFactory(ZoneWorld& world) override;
  void ReturnPawn(BasePawn* pawn) override;
  void ReturnPet(BasePawn* pet) override;
  // The pawn comes through `done`, possibly null and on a later frame, so a caller has to check
  // both the pointer and whether its own object still lives.
  void RentPlayerPawn(int64_t tableIndex, int64_t costumeIndex, engine::Transform* parent,
                      std::function<void(BasePawn*)> done) override;
  void RentMatePawn(int64_t tableIndex, int64_t costumeIndex, engine::Transform* parent,
                      std::function<void(BasePawn*)> done) override;

  bool IsDying(const BasePawn& pawn) override;
  bool IsInteraction(const BasePawn& pawn) override;
  // Optional because index 0 can then be told from "not a monster".
  std::optional<int64_t> MonsterPartyIndex(const BasePawn& pawn) override;
  bool CanAttackNavArea(const BasePawn& pawn) override;
  uint64_t FamilyUid(const BasePawn& pawn) override;
  uint64_t CharUid(const BasePawn& pawn) override;
  int32_t InteractionTargetPawnId(const BasePawn& pawn) override;
  bool IsInputMoving(const BasePawn& pawn) override;
  IStatePlayerPawn* StateView(BasePawn& pawn) override;
  BasePawn* InteractionTarget(const BasePawn& pawn) override;
  float AttackRange(const BasePawn& pawn) override;
  std::optional<float> CurUseSkillDistance(const BasePawn& pawn) override;
  bool IsReturningToHuntStartPos(const BasePawn& pawn) override;
  void ReturnToHuntStart(BasePawn& pawn, const engine::Vector3& position) override;
  bool HasModel(const BasePawn& pawn) override;
  bool IsServerPlaceRefused(const BasePawn& pawn) override;
  bool HasNavAgent(const BasePawn& pawn) override;
  // Three outcomes: true for a hit, false for a miss, none when there is no model to test.
  std::optional<bool> ModelIntersectsRay(const BasePawn& pawn, const engine::Ray& ray) override;
  engine::Transform* HitTarget(const BasePawn& pawn) override;

  // This call also covers the pawn's return to its pool, so a caller must not follow it with
  // ReturnPawn.
  void DisappearSkillCastingData(BasePawn& pawn, const CastingInfo& casting) override;
  void ReturnOraEffect(BasePawn& pawn) override;
  void ClearInteractionTargets(BasePawn& pawn) override;
  void ClearAllBattleData(BasePawn& pawn) override;
  void StandToTalk(BasePawn& pawn) override;
  void PlayAnimation(BasePawn& pawn, eCharacterAnimation animation) override;
  void PlayStand(BasePawn& pawn) override;
  void ForceStand(BasePawn& pawn) override;
  void SetPlayReviveAnim(BasePawn& pawn, bool isRevive) override;
  void GotoPosition(BasePawn& pawn, const engine::Vector3& position) override;
  void SetBattleState(BasePawn& pawn) override;
  std::optional<float> NavDistanceTo(BasePawn& pawn, const engine::Vector3& position) override;
  // Both axes are written through the references; the neutral answer gives +Z forward and +X
  // right.
  void SkillAxes(const BasePawn& pawn, engine::Vector3& forward, engine::Vector3& right) override;
  float CollisionCircle(const BasePawn& pawn) override;
  bool IsAgentOnNavMesh(const BasePawn& pawn) override;
  std::optional<float> AgentPathLength(BasePawn& pawn, const engine::Vector3& to) override;
  int32_t AttackType(const BasePawn& pawn) override;
  int32_t JobType(const BasePawn& pawn) override;
  int32_t Hp(const BasePawn& pawn) override;
  int32_t BuffTypeCount(const BasePawn& pawn, int32_t buffType) override;
  void CreateNpcPawn(ZoneWorld& world, const std::shared_ptr<cNonPlayerPawnData>& data,
                     std::function<void()> done) override;
  bool IsDevNpcCreate(ZoneWorld& world) override;
  void ResetPosition(BasePawn& pawn, const engine::Vector3& position, const engine::Quaternion& rotation) override;
  // The record has to be of the class that belongs to `type`. ZoneWorld::RoutePawnEvent handles
  // level-ups itself and never sends them here.
  void OnPawnEvent(BasePawn& pawn, eEventType type, const cEventBase& record) override;

  void SetupUserPawn(BasePawn& pawn, int32_t slot, const std::shared_ptr<cUserPawnData>& data,
                     ZoneWorld& world) override;
  void SetState(BasePawn& pawn, ePawnState state) override;
  void SetupModelLayer(BasePawn& pawn, int layer) override;
  void SetLODType(BasePawn& pawn, int32_t lodType) override;
  void ShowRenderer(BasePawn& pawn) override;
  void RefreshPawnData(BasePawn& pawn) override;
  void ResetFormationPosition(BasePawn& pawn, const engine::Quaternion& rotation) override;
  void AttachCameraTarget(BasePawn* leader, ZoneWorld& world) override;
  void CreateFloating(BasePawn& pawn) override;

 private:
  // The path of the agent-form distance, reused (main thread).
  std::unique_ptr<engine::NavMeshPath> _path;
};

}  // namespace VORN
