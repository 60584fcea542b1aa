#pragma once
// What the zone world asks of the pawns it keeps and of the pools they come
// from: the pawn kinds and their factory answer it (ZonePawnOps::Set at
// start-up). The world holds pawns only as BasePawn; every call that needs a
// hero, monster or NPC goes through here, so the world never depends on the
// pawn classes' layout. Until an answer is installed no pawn is rented, a
// returned pawn is only forgotten and the pawns hear nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "shell/events/eEventType.h"
#include "state/cBasePawnData.h"

namespace engine {
class Transform;
struct AnimationEvent;
}

namespace VORN {

class cNonPlayerPawnData;

namespace NetPacket {
struct sNetCastingSkillInfoT;
}
class BasePawn;
enum class eCharacterAnimation : int32_t;
class cEventBase;
class cUserPawnData;
class IStatePlayerPawn;
class ZoneWorld;

class ZonePawnOps {
 public:
  using CastingInfo = std::shared_ptr<NetPacket::sNetCastingSkillInfoT>;
  virtual ~ZonePawnOps() = default;

  // The pawn set-up's pool: made on the world object and set up; the world
  // waits for it. Without one the world rents nothing.
  virtual engine::Routine CreatePawnFactory(ZoneWorld& /*world*/) { return {}; }
  // The pools (PawnFactory::ReturnPawn, ReturnPet, RentPawn<PlayerPawn>).
  // A rent answers on a later frame, with none when it fails.
  virtual void ReturnPawn(BasePawn* /*pawn*/) {}
  virtual void ReturnPet(BasePawn* /*pet*/) {}
  virtual void RentPlayerPawn(int64_t /*tableIndex*/, int64_t /*costumeIndex*/, engine::Transform* /*parent*/,
                              std::function<void(BasePawn*)> done) {
    if (done) done(nullptr);
  }
  // RentPawn<MatePawn>: the arena's summoned creatures.
  virtual void RentMatePawn(int64_t /*tableIndex*/, int64_t /*costumeIndex*/, engine::Transform* /*parent*/,
                            std::function<void(BasePawn*)> done) {
    if (done) done(nullptr);
  }

  // What the registries read of a pawn.
  virtual bool IsDying(const BasePawn& /*pawn*/) { return false; }
  virtual uint64_t FamilyUid(const BasePawn& /*pawn*/) { return 0; }
  virtual uint64_t CharUid(const BasePawn& /*pawn*/) { return 0; }
  // NonPlayerPawn::IsInteraction, MatePawn::IsInteraction.
  virtual bool IsInteraction(const BasePawn& /*pawn*/) { return false; }
  // The pawn id of the pawn's interaction target (0: none).
  virtual int32_t InteractionTargetPawnId(const BasePawn& /*pawn*/) { return 0; }

  // What the registries and the party do to a pawn.
  // CharacterPawn::DisappearSkillCastingData: the pawn plays its leave and
  // goes back to its pool itself.
  virtual void DisappearSkillCastingData(BasePawn& pawn, const CastingInfo& /*casting*/) { ReturnPawn(&pawn); }
  virtual void ReturnOraEffect(BasePawn& /*pawn*/) {}
  // The events of the pawn's current animation clip (none without one).
  virtual const std::vector<engine::AnimationEvent>* CurrAnimationEvents(const BasePawn& pawn);
  virtual void ClearInteractionTargets(BasePawn& /*pawn*/) {}
  // PlayerPawn::ClearAllBattleData: the skill in use, the targets and the
  // chase target go.
  virtual void ClearAllBattleData(BasePawn& pawn) { ClearInteractionTargets(pawn); }
  virtual void ResetPosition(BasePawn& /*pawn*/, const engine::Vector3& /*position*/,
                             const engine::Quaternion& /*rotation*/) {}
  // A battle or status event the zone world routed to the pawn (the record
  // of `type`: CharacterPawn::PlayBattleVictim for BATTLE_VICTIM, ...).
  virtual void OnPawnEvent(BasePawn& /*pawn*/, eEventType /*type*/, const cEventBase& /*record*/) {}

  // The own party: ApplyPawnData, SetInfo(slot, formation), the camera and
  // Init of a slot's new pawn; its state, layer and data refresh.
  virtual void SetupUserPawn(BasePawn& /*pawn*/, int32_t /*slot*/, const std::shared_ptr<cUserPawnData>& /*data*/,
                             ZoneWorld& /*world*/) {}
  virtual void SetState(BasePawn& /*pawn*/, ePawnState /*state*/) {}
  // A revived own hero plays its revival once its behaviour starts.
  virtual void SetPlayReviveAnim(BasePawn& /*pawn*/, bool /*isRevive*/) {}
  virtual void SetupModelLayer(BasePawn& /*pawn*/, int /*layer*/) {}
  // The camera's shows of the own pawns (CharacterPawn::SetLODType, ShowRenderer).
  virtual void SetLODType(BasePawn& /*pawn*/, int32_t /*lodType*/) {}
  virtual void ShowRenderer(BasePawn& /*pawn*/) {}
  virtual void RefreshPawnData(BasePawn& /*pawn*/) {}
  virtual void ResetFormationPosition(BasePawn& /*pawn*/, const engine::Quaternion& /*rotation*/) {}
  // The camera follows the leader and frames the party (CMPawnCamera::AttachTarget).
  virtual void AttachCameraTarget(BasePawn* /*leader*/, ZoneWorld& /*world*/) {}
  // The pawn's name plate (EventManager::OnFloatingCharacterInfo(pawn, true)).
  virtual void CreateFloating(BasePawn& /*pawn*/) {}
  // PlayerPawn::IsInputMoving.
  virtual bool IsInputMoving(const BasePawn& /*pawn*/) { return false; }
  // An own hero as the client state reads it (PlayerPawn::StateView): its
  // speed, facing and fight mode for the move batch. None: the slot's stand-in.
  virtual IStatePlayerPawn* StateView(BasePawn& /*pawn*/) { return nullptr; }
  // Out of fight mode, its targets dropped, standing, in STATE_TALK.
  virtual void StandToTalk(BasePawn& /*pawn*/) {}
  // A character's animation and its standing pose (the arena's intro).
  virtual void PlayAnimation(BasePawn& /*pawn*/, eCharacterAnimation /*animation*/) {}
  virtual void PlayStand(BasePawn& /*pawn*/) {}
  // A living hero drops its skill in use, targets and chase targets and stands.
  virtual void ForceStand(BasePawn& /*pawn*/) {}
  // Automatic movement's hold of the leader: walk to a point, battle state.
  virtual void GotoPosition(BasePawn& /*pawn*/, const engine::Vector3& /*position*/) {}
  virtual void SetBattleState(BasePawn& /*pawn*/) {}
  // The path distance from the pawn to `position` when its agent is on the
  // mesh; none without an agent or off the mesh.
  virtual std::optional<float> NavDistanceTo(BasePawn& /*pawn*/, const engine::Vector3& /*position*/) {
    return std::nullopt;
  }
  // What the skill areas and target orders read of a pawn.
  // The forward and right axes fixed for its current skill use.
  virtual void SkillAxes(const BasePawn& /*pawn*/, engine::Vector3& forward, engine::Vector3& right) {
    forward = engine::Vector3(0.0f, 0.0f, 1.0f);
    right = engine::Vector3(1.0f, 0.0f, 0.0f);
  }
  virtual float CollisionCircle(const BasePawn& /*pawn*/) { return 0.0f; }
  virtual bool IsAgentOnNavMesh(const BasePawn& /*pawn*/) { return true; }
  // The path length from the pawn's agent to `to`: none without an agent,
  // the largest float without a path, 0 for a path without length.
  virtual std::optional<float> AgentPathLength(BasePawn& /*pawn*/, const engine::Vector3& /*to*/) {
    return std::nullopt;
  }
  virtual int32_t AttackType(const BasePawn& /*pawn*/) { return 0; }
  virtual int32_t JobType(const BasePawn& /*pawn*/) { return 0; }
  virtual int32_t Hp(const BasePawn& /*pawn*/) { return 0; }
  // Buffs on the pawn whose ability has the buff type (BUFF 1, DEBUFF 2).
  virtual int32_t BuffTypeCount(const BasePawn& /*pawn*/, int32_t /*buffType*/) { return 0; }
  // Creates the NPC pawn of the data and registers it with the world;
  // `done` runs when the rent has answered (also on a failure).
  virtual void CreateNpcPawn(ZoneWorld& /*world*/, const std::shared_ptr<cNonPlayerPawnData>& /*data*/,
                             std::function<void()> done) {
    if (done) done();
  }
  virtual bool IsDevNpcCreate(ZoneWorld& /*world*/) { return false; }
  // A monster's party index; none for another kind.
  virtual std::optional<int64_t> MonsterPartyIndex(const BasePawn& /*pawn*/) { return std::nullopt; }
  // A monster whose expansion lets it be attacked off the mesh.
  virtual bool CanAttackNavArea(const BasePawn& /*pawn*/) { return false; }
  // What the target chain and the finders read of a pawn and do to it.
  // The pawn its interaction target points at (none: none or gone).
  virtual BasePawn* InteractionTarget(const BasePawn& /*pawn*/) { return nullptr; }
  virtual float AttackRange(const BasePawn& /*pawn*/) { return 0.0f; }
  // SKILL_USE_DISTANCE of the hero's current skill level; none without one.
  virtual std::optional<float> CurUseSkillDistance(const BasePawn& /*pawn*/) { return std::nullopt; }
  virtual bool IsReturningToHuntStartPos(const BasePawn& /*pawn*/) { return false; }
  // The pawn walks to `position` in returning mode.
  virtual void ReturnToHuntStart(BasePawn& /*pawn*/, const engine::Vector3& /*position*/) {}
  virtual bool HasModel(const BasePawn& /*pawn*/) { return true; }
  // CharacterPawn::IsServerPlaceRefused: the server's last place for the
  // pawn was refused, so where it stands is unknown.
  virtual bool IsServerPlaceRefused(const BasePawn& /*pawn*/) { return false; }
  virtual bool HasNavAgent(const BasePawn& /*pawn*/) { return false; }
  // Whether a ray meets the pawn's model (its renderers' boxes); none for a
  // pawn without a model.
  virtual std::optional<bool> ModelIntersectsRay(const BasePawn& /*pawn*/, const engine::Ray& /*ray*/) {
    return std::nullopt;
  }
  // The client state holds the pawn's data and it is alive.
  virtual bool HasLivingData(const BasePawn& pawn);
  // The hit-target node of a pawn (link beams end there).
  virtual engine::Transform* HitTarget(const BasePawn& /*pawn*/) { return nullptr; }
  // The client state's target rules for a pawn id (the data manager's).
  virtual bool IsTargetAttackPossible(int32_t pawnId);
  virtual bool IsTargetTeamSkillPossible(int32_t pawnId);

  // Null puts the neutral answer back.
  static void Set(std::shared_ptr<ZonePawnOps> ops);
  static ZonePawnOps& Get();
};

}  // namespace VORN
