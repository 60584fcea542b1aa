#pragma once
// What the pawns ask of the layers built above them: the current zone world
// (registries, parent nodes, the level-of-detail pass, meshes and effect
// objects), the windows, the sound and the camera. Those layers register
// one implementation of each at start-up (PawnServices::Set); until then
// there is no zone world, no window is open, nothing sounds and the camera
// follows nobody, so a pawn never depends on them being there.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Routine.h"
#include "engine/math/Vector3.h"
#include "pawns/core/PawnTypes.h"
#include "rx/ReactiveProperty.h"

namespace engine {
class GameObject;
class NavMeshAgent;
class Transform;
class Sprite;
}  // namespace engine

namespace VORN {

class WorldCamera;

namespace tbl {
struct cSkillBasicTable_Record;
struct cSkillLevelTable_Record;
}  // namespace tbl

enum class eTeamSelectMode : int32_t;
enum class eQuestType : int32_t;
enum class eQuestDoningTargetType : int32_t;
struct sTargetOrderCondition;
namespace NetPacket {
struct sNetCastingSkillInfoT;
}
class BasePawn;
class CharacterPawn;
class PlayerPawn;
class PetPawn;
class PawnFactory;
class FxFactory;
class CustomLODRendererList;
class GadgetPawn;
class GadgetPawnFactory;

// The field world (ZoneWorld) as the pawns and their factory see it.
class IPawnZoneWorld {
 public:
  using CastingInfo = std::shared_ptr<NetPacket::sNetCastingSkillInfoT>;
  virtual ~IPawnZoneWorld() = default;

  // Parent nodes of the pawns: other players; monsters, monster objects and
  // mates; NPCs; the own party; pets.
  virtual engine::Transform* tmCharRoot_OtherPC() { return nullptr; }
  virtual engine::Transform* tmCharRoot_Monster() { return nullptr; }
  virtual engine::Transform* tmCharRoot_NPC() { return nullptr; }
  virtual engine::Transform* tmCharRoot_TeamPC() { return nullptr; }
  virtual engine::Transform* tmEtcRoot() { return nullptr; }
  virtual PawnFactory* pawnFactory() { return nullptr; }
  virtual FxFactory* fxFactory() { return nullptr; }

  // Registries: the pawn under its id; one already registered under that id
  // goes back to the pawn factory first.
  virtual void AddOtherPawn(int32_t /*pawnId*/, CharacterPawn* /*pawn*/) {}
  virtual void AddMonsterPawn(int32_t /*pawnId*/, CharacterPawn* /*pawn*/) {}
  virtual void AddMatePawn(int32_t /*pawnId*/, CharacterPawn* /*pawn*/) {}
  virtual void AddNpcPawn(int32_t /*pawnId*/, CharacterPawn* /*pawn*/) {}
  // ZoneWorld::UserPawns at the party slot.
  virtual void SetUserPawn(int32_t /*slot*/, PlayerPawn* /*pawn*/) {}
  // The family's pet; a pet already registered for it goes back first.
  virtual void AppearPetPawn(uint64_t /*familyUid*/, PetPawn* /*pet*/) {}
  // Back to the factory and out of its registry (own party, other players,
  // monsters, mates, NPCs); ReturnPawn leaves a dying mate alone.
  virtual void DisappearPawn(int32_t /*pawnId*/) {}
  virtual void ReturnPawn(int32_t /*pawnId*/) {}
  virtual void DisappearOtherPawn(int32_t /*pawnId*/, const CastingInfo& /*casting*/) {}
  virtual void DisappearMonsterPawn(int32_t /*pawnId*/, const CastingInfo& /*casting*/) {}
  virtual void DisappearPetPawn(uint64_t /*familyUid*/) {}
  virtual CharacterPawn* FindPawn(int32_t /*pawnId*/) { return nullptr; }
  // The own leader for the own family, else the first other player's hero
  // of that family in sight.
  virtual CharacterPawn* FindPawnFormFamilyUid(uint64_t /*familyUid*/) { return nullptr; }

  // Gadgets: their factory (models are rented through it), the camera view
  // test of the visibility checks, one of the `count` nearest alive gadgets
  // of an index by path length (picked at random) and a mate by table index
  // (ZoneWorld::GetMatePawnFromTableIndex).
  // Without a zone nothing is in view and nothing is found.
  virtual GadgetPawnFactory* gadgetFactory() { return nullptr; }
  // A gadget's model from and back to the zone's model pool.
  virtual void RentGadgetPawnModel(int64_t /*gadgetIndex*/, std::function<void(engine::GameObject*)> callback,
                                   engine::Transform* /*parent*/) {
    if (callback) callback(nullptr);
  }
  virtual void ReturnGadgetPawnModel(int64_t /*gadgetIndex*/, engine::GameObject* /*model*/) {}
  virtual bool IsObjectInsideFrustum(const engine::Vector3& /*position*/, float /*radius*/) { return false; }
  virtual GadgetPawn* RandomFindNearByGadgetPawn(engine::NavMeshAgent* /*agent*/, int64_t /*gadgetIndex*/,
                                                 int32_t /*count*/) {
    return nullptr;
  }
  virtual CharacterPawn* MatePawnFromTableIndex(int64_t /*tableIndex*/) { return nullptr; }

  // The level-of-detail pass.
  virtual void AddLODGroup(BasePawn* /*pawn*/) {}
  virtual void RemoveLODGroup(BasePawn* /*pawn*/) {}
  virtual std::span<const float> GetDefultScreenRelativeTransitionHeight(ePawnType /*pawnType*/) { return {}; }

  // Zone state the pawns write and clear.
  virtual void SetIsMyLeaderPawnMoving(bool /*moving*/) {}
  virtual void SetIsMyLeaderMezState(bool /*mezzed*/) {}
  virtual void RemoveTargetData(int32_t /*pawnId*/) {}

  // The zone's observable flags (current value on subscription); none
  // without a zone that keeps them.
  virtual rx::ReactiveProperty<bool>* IsMyLeaderPawnMovingProperty() { return nullptr; }
  virtual rx::ReactiveProperty<bool>* IsMyLeaderMezStateProperty() { return nullptr; }
  virtual rx::ReactiveProperty<eTeamSelectMode>* TeamSelectModeProperty() { return nullptr; }
  // The own party's pawn in a slot (0..2), none when empty.
  virtual PlayerPawn* UserPawn(int32_t /*slot*/) { return nullptr; }
  // Distances measured from the own leader and from the party leader.
  virtual bool IsMyFollowPawnDistanceLimitOver(const engine::Vector3& /*position*/) { return false; }
  virtual bool IsPartyLeaderDistanceLimitOver(const engine::Vector3& /*position*/) { return false; }
  virtual float LeaderDistanceLimit() { return 0.0f; }
  // The field's sprint factor and the town's absolute sprint speed.
  virtual float MagSprintSpeed() { return 1.0f; }
  virtual float VillageSprintSpeed() { return 0.0f; }
  virtual float LeaderCurMoveSpeed() { return 0.0f; }
  virtual void SetLeaderCurMoveSpeed(float /*speed*/) {}
  virtual void ClearHitMePawnIds() {}
  virtual bool HasFirstPriorityTarget() { return false; }
  // The arena side of a pawn: 1 the local player's side, 2 the other.
  virtual int32_t ArenaTeamSideType(int32_t /*pawnId*/) { return 0; }
  // Monsters that attacked the player (each listed once).
  virtual void RemoveAttackMeMonsterId(int32_t /*pawnId*/) {}
  virtual void AddAttackMeMonsterId(int32_t /*pawnId*/) {}
  // The arena replay's speed, multiplied into speeds there.
  virtual float ArenaPlaySpeed() { return 1.0f; }
  // Where the leader touched a map portal (the world's portal check reads it).
  virtual void SetCurTriggerPortalPos(const engine::Vector3& /*pos*/) {}
  // Nothing of the own party moves (a guild-battle instance may hold it).
  virtual bool IsNotMovePawns() { return false; }

  // The mesh set of a level of detail, handed over with the caller's ticket
  // on a later frame (none when it cannot be made). Without a mesh source
  // nothing is handed over and the pawn keeps the meshes it has.
  using MeshCallback = std::function<void(uint64_t ticket, CustomLODRendererList* meshSet)>;
  virtual void RentMesh(const std::string& /*key*/, uint64_t /*ticket*/, MeshCallback /*callback*/) {}
  // Plain effect objects: under a parent at zero offset, or at a position.
  virtual void RentObjectFx(const std::string& /*name*/, engine::Transform* /*parent*/,
                            std::function<void(engine::GameObject*)> callback) {
    if (callback) callback(nullptr);
  }
  virtual void RentObjectFx(const std::string& /*name*/, const engine::Vector3& /*position*/,
                            std::function<void(engine::GameObject*)> callback) {
    if (callback) callback(nullptr);
  }
  virtual void ReturnObjectFx(engine::GameObject* /*fx*/) {}
  // The curved line from a pawn's head to its new target's (the indicator
  // factory's); without a zone world nothing is drawn.
  virtual void ShowTargetIndicator(eTeamTags /*finderTeam*/, engine::Transform* /*finder*/,
                                   engine::Transform* /*target*/) {}

  // What the presentation scripts ask of the zone: a skill-area warning of
  // the level record's shape at a position for some seconds (bound to a pawn
  // id, oriented by the user transform); one pooled instance of an effect
  // with its dependants; a pawn back to the pawn pool; the boss of a boss
  // zone (the first one stays); the class name the world table registered
  // the open zone under, so a derived zone never passes for its base.
  virtual void ShowSkillIndicator(int32_t /*bindingIndex*/, engine::Transform* /*user*/,
                                  const engine::Vector3& /*targetPos*/,
                                  const std::shared_ptr<tbl::cSkillLevelTable_Record>& /*skillLevelData*/,
                                  float /*time*/, eTeamTags /*useTeam*/) {}
  virtual void PreloadFx(const std::string& /*fxName*/) {}
  virtual void ReturnPawnToPool(CharacterPawn* /*pawn*/) {}
  virtual void ApplyBossMonsterPawn(CharacterPawn* /*bossMonsterPawn*/) {}
  virtual std::string_view CurZoneClassName() { return {}; }
  // The own party's battle questions: the target chain, the skill's target
  // search, the hunt range and the team's targets (ZoneWorld). Without a
  // zone that answers, nobody is found and nothing is out of range.
  using SkillRow = std::shared_ptr<tbl::cSkillBasicTable_Record>;
  using SkillLevelRow = std::shared_ptr<tbl::cSkillLevelTable_Record>;
  virtual CharacterPawn* TryGetTarget(PlayerPawn* /*pawn*/, const SkillRow& /*skill*/,
                                      const SkillLevelRow& /*level*/) {
    return nullptr;
  }
  virtual std::vector<int32_t> FindSkillTargetPawnIds(CharacterPawn* /*caster*/, const engine::Vector3& /*pos*/,
                                                      const SkillRow& /*skill*/, const SkillLevelRow& /*level*/,
                                                      bool /*isBackAttack*/) {
    return {};
  }
  // The nearest pawn to attack from a position within a distance, none of
  // the excepted ids (ZoneWorld::FindNearbyTarget); none without a zone.
  virtual CharacterPawn* FindNearbyTarget(const engine::Vector3& /*finderPos*/, CharacterPawn* /*finder*/,
                                          float /*maxDistance*/, std::span<const int32_t> /*exceptIds*/,
                                          eQuestDoningTargetType /*questTargetType*/, int64_t /*questTargetIndex*/,
                                          const sTargetOrderCondition& /*condition*/, bool /*isAggressive*/) {
    return nullptr;
  }
  virtual bool IsTeamTarget(PlayerPawn* /*pawn*/) { return false; }
  virtual bool HasTeamTarget(int32_t /*pawnId*/) { return false; }
  virtual bool HasAttackingTarget() { return false; }
  virtual bool HasHitMeTargetPawn() { return false; }
  virtual void SetupHitMePawnId(int32_t /*pawnId*/, int32_t /*attackerId*/) {}
  // Outside the hunt range (the holding anchor, the option's hunt distance),
  // widened by addRange.
  virtual bool IsOutAutoHuntRange(const engine::Vector3& /*searchPos*/, const engine::Vector3& /*position*/,
                                  float /*addRange*/) {
    return false;
  }
  // True while the hero returns to the hunt start; with auto hunting on and
  // the hero out of the hunt range it starts the return.
  virtual bool IsReturnHuntStartPos(PlayerPawn* /*pawn*/) { return false; }
  virtual bool IsUserFollowerGether() const { return false; }
  virtual const engine::Vector3& AutoHuntRangeStartPosition() const {
    static const engine::Vector3 none;
    return none;
  }
  virtual bool IsReturnStartPos() const { return false; }
  virtual void SetIsReturnStartPos(bool /*returning*/) {}
  // Off the map and back to the factory (the camera's group refreshed).
  virtual void DisappearMyPawn(BasePawn* /*pawn*/) {}
};

// WorldManager: the open world when it is a zone world.
class IPawnWorld {
 public:
  virtual ~IPawnWorld() = default;
  virtual IPawnZoneWorld* curZoneWorld() { return nullptr; }
  virtual void StopAutoMove() {}
  // The barrack hall's own effect factory, none outside the barrack.
  virtual FxFactory* barrackFxFactory() { return nullptr; }
  // The barrack hall's answers to a hero whose select motion begins: the
  // turn by the offset of its table index, and the select sound routine of
  // its character index, which the hero runs on itself (none outside).
  virtual void CharacterRotationOffset(int64_t /*tableIndex*/) {}
  virtual engine::Routine PlaySelectSound(int64_t characterIndex);
  // An auto-move drives the leader; resuming a stored auto-move destination
  // answers whether one was stored.
  virtual bool IsAutoMoveTrigger() { return false; }
  virtual bool SetLastAutoMove() { return false; }
};

// UIManager.
class IPawnWindows {
 public:
  virtual ~IPawnWindows() = default;
  // The window layer is visible and a window of that class is open with its
  // canvas enabled ("UIPanel_SavingMode": the power-saving screen).
  virtual bool IsEnableWindowType(std::string_view /*windowClass*/) { return false; }
  // UIManager::TryGetQuestMark: the loaded mark sprite of a quest type and
  // mark type (PawnQuestMark::eQuestMarkType as its number); false without.
  virtual bool TryGetQuestMark(eQuestType /*questType*/, int32_t /*markType*/, engine::Sprite*& sprite) {
    sprite = nullptr;
    return false;
  }
};

// SoundManager's sounds, each at the given node or audio source.
class IPawnSound {
 public:
  virtual ~IPawnSound() = default;
  virtual void Play3DSound(engine::Transform* /*node*/, std::string_view /*soundName*/) {}
  virtual void PlaySE_Battle(engine::Transform* /*node*/, std::string_view /*soundName*/) {}
  virtual void PlaySE_CharacterFootstep(engine::Transform* /*source*/) {}
  virtual void PlaySE_MonsterAttack(engine::Transform* /*audioParent*/, std::string_view /*monsterCode*/,
                                    int32_t /*attackNumber*/) {}
  virtual void PlaySE_MonsterSkill(engine::Transform* /*audioParent*/, std::string_view /*monsterCode*/,
                                   int32_t /*skillMain*/, int32_t /*skillSub*/) {}
  // The sounds of a hit taken: the common one by resource kind and code,
  // and a hero's attack or skill hit.
  virtual void PlaySE_CommonDamageHit(engine::Transform* /*anchor*/, std::string_view /*resourceCode*/,
                                      std::string_view /*characterCode*/, std::string_view /*attackCode*/,
                                      std::string_view /*stanceCode*/) {}
  virtual void PlaySE_CharacterAttackHit(engine::Transform* /*anchor*/, std::string_view /*characterCode*/,
                                         std::string_view /*stanceCode*/, int32_t /*attackAniNumber*/,
                                         int32_t /*comboCount*/) {}
  virtual void PlaySE_CharacterSkillHit(engine::Transform* /*anchor*/, std::string_view /*characterCode*/,
                                        std::string_view /*skillCode*/) {}
  // A hero's attack and skill sounds and shouts.
  virtual void PlaySE_CharacterAttack(engine::Transform* /*source*/, std::string_view /*characterCode*/,
                                      std::string_view /*stanceCode*/, int32_t /*attackState*/, float /*speed*/) {}
  virtual void PlayVoice_CharacterAttackShout(engine::Transform* /*source*/, std::string_view /*characterCode*/,
                                              int32_t /*attackState*/) {}
  virtual void PlaySE_CharacterSkill(engine::Transform* /*source*/, std::string_view /*characterCode*/,
                                     std::string_view /*skillCode*/, float /*speed*/) {}
  virtual void PlayVoice_CharacterSkill(engine::Transform* /*source*/, std::string_view /*characterCode*/,
                                        std::string_view /*skillCode*/) {}
  virtual void PlayVoice_CharacterDeathShout(engine::Transform* /*source*/, std::string_view /*characterCode*/) {}
  // An effect's own sound by name: once at a speed, looping, and the loop's end.
  virtual void PlaySE_SkillSound(engine::Transform* /*node*/, std::string_view /*soundName*/, float /*speed*/) {}
  virtual void PlaySE_CharacterSkill_Loop(engine::Transform* /*node*/, std::string_view /*soundName*/) {}
  virtual void RemoveLoopPlay(std::string_view /*soundName*/) {}
  // A 2D sound effect, once (the goods pickup).
  virtual void PlaySE(std::string_view /*soundName*/) {}
};

// The follow camera (CMPawnCamera), the one a hero was given.
class IPawnCamera {
 public:
  virtual ~IPawnCamera() = default;
  // The hero's follow camera follows it from now on.
  virtual void RefreshTarget(CharacterPawn* /*pawn*/) {}
  // The frame of the follow camera; false without one.
  virtual bool TryGetFrame(const WorldCamera* /*camera*/, engine::Vector3& /*forward*/, engine::Vector3& /*up*/,
                           engine::Vector3& /*right*/) {
    return false;
  }
};

// The floating-text window (UISystem_Floating), for the name-plate retry.
class IPawnFloating {
 public:
  virtual ~IPawnFloating() = default;
  // False when the window is not loaded.
  virtual bool IsLoaded() { return false; }
  virtual bool HasCharacterFloating(int32_t /*pawnId*/) { return false; }
};

class PawnServices {
 public:
  IPawnWorld* world = nullptr;
  IPawnWindows* windows = nullptr;
  IPawnSound* sound = nullptr;
  IPawnCamera* camera = nullptr;
  IPawnFloating* floating = nullptr;

  // A member left null keeps the neutral stand-in.
  static void Set(const PawnServices& services);
  static void Reset();
  static const PawnServices& Registered();
  static IPawnWorld& World();
  static IPawnWindows& Windows();
  static IPawnSound& Sound();
  static IPawnCamera& Camera();
  static IPawnFloating& Floating();

  // The current zone world, none outside a field.
  static IPawnZoneWorld* CurZoneWorld() { return World().curZoneWorld(); }
  // The power-saving screen is up: no effects, dying pawns leave at once.
  static bool IsSavingMode() { return Windows().IsEnableWindowType("UIPanel_SavingMode"); }
};

}  // namespace VORN
