#pragma once
// The world object of every field, town and instance map: the map's portals,
// touch picking on the ground, the auto-hunt range, the pawn set-up that the
// game modes run after the world is loaded, the routing of battle events to
// the pawns, the registries of the pawns in sight, the interaction list and
// the own party of three slots.
//
// Pawns are held by weak handle: one that was destroyed reads as absent and
// is pruned at the next walk. Everything runs on the main thread.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "engine/Navigation.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "pawns/core/BasePawn.h"
#include "pawns/core/PawnServices.h"
#include "runtime/Dictionary.h"
#include "rx/Disposable.h"
#include "rx/ReactiveProperty.h"
#include "shell/Extensions.h"
#include "shell/WorldSteps.h"
#include "shell/GameServices.h"
#include "shell/events/eEventType.h"
#include "state/StateServices.h"
#include "world/zone/BaseWorld.h"
#include "world/zone/SkillAreas.h"

namespace VORN {

class BasePawn;
struct LODCalculateJob;
class cBasePawnData;
class cEventBase;
class cUserPawnData;
class cNonPlayerPawnData;
class CMPawnCamera;
class CharacterPawn;
class FxEntry;
class FxEntry_Link;
class ISkillIndicator;
class TargetIndicator;
class CustomLODRendererList;
enum class eFactoryPoolingCountType : int32_t;
class GadgetPawn;
class GadgetPawnFactory;
class WaypointPawn;
class WaypointPawnFactory;
class IndicatorFactory;
class PawnFactory;
class PawnFormation;
class PetPawn;
class PlayerPawn;
namespace tbl {
struct cSkillBasicTable_Record;
struct cSkillLevelTable_Record;
struct cGadgetMemorialTable_Record;
struct cWaypointTable_Record;
struct cWaypointResourceTable_Record;
}

// One portal of the current map.
struct sMapPortalInfo {
  int64_t PortalLinkIndex = 0;
  engine::Vector3 Position;
  float Radius = 0.0f;
  int32_t LayerMask = 0;
  int64_t DestMapIndex = 0;
  engine::Vector3 DestPosition;
  engine::Vector3 ArrowPosition;
  engine::Vector3 ArrowRotation;  // degrees
};

class ZoneWorld : public BaseWorld, public IPawnZoneWorld, public IStateZoneWorld {
  VORN_ENGINE_TYPE(ZoneWorld, BaseWorld)

 public:
  using PawnRef = engine::Ref<BasePawn>;
  using CastingInfo = IStateZoneWorld::CastingInfo;
  static constexpr const char* kPortalColliderName = "GO_MapPortalCollider";
  static constexpr const char* kPortalArrowAsset = "FX_MapPortalArrow_01";
  static constexpr const char* kPortalTeleportAsset = "FX_PortalTeleport";
  static constexpr int kInteractionListMax = 4;
  static constexpr int kPartySlots = 3;

  ZoneWorld();
  ~ZoneWorld() override;

  // The portal list of a map from the portal tables: for each portal of the
  // map (table order) the first link it starts; a link whose start or
  // destination record is missing, or whose place or arrival the navigation
  // layer would not take, is skipped with a log.
  static std::vector<sMapPortalInfo> BuildMapPortalInfos(int64_t mapIndex);
  // The ground point a ray meets: of the triangles it crosses, the hit
  // nearest to the ray's origin horizontally (ties to the first); the zero
  // vector when it meets none.
  static engine::Vector3 PickGroundPoint(const engine::NavMeshTriangulation& mesh, const engine::Ray& ray);

  // Life cycle and set-up.
  engine::Routine InitPawn();
  virtual engine::Routine SetupInstanceWorld(eInstanceIntroType introType);
  virtual engine::Routine PlayIntroCutscene();
  virtual void StopInstanceIntroCutScene() {}
  virtual void PlayInstanceOuttroCutScene();
  virtual void StopInstanceOuttroCutScene() {}
  void SetInstanceState(eNetInstanceState state) { _state = state; }
  void SetIntroType(eInstanceIntroType introType) { _introType = introType; }
  eNetInstanceState State() const { return _state; }
  eInstanceIntroType IntroType() const { return _introType; }

  const std::vector<sMapPortalInfo>& MapPortalInfos() const { return _mapPortalInfos; }
  // Replaces the list the tables gave (benchmarks).
  void SetMapPortalInfosForTests(std::vector<sMapPortalInfo> infos) { _mapPortalInfos = std::move(infos); }
  const engine::NavMeshTriangulation& TriangulatedNavMesh() const { return _triangulatedNavMesh; }
  // The portal objects the first frame built, in list order.
  const std::vector<engine::Ref<engine::GameObject>>& PortalColliders() const { return _portalColliders; }
  const std::vector<engine::Ref<engine::GameObject>>& PortalArrows() const { return _portalArrows; }
  // The per-frame portal check.
  void CheckPortal();
  const engine::Vector3& CurTriggerPortalPos() const { return _curTriggerPortalPos; }
  void SetCurTriggerPortalPos(const engine::Vector3& pos) override { _curTriggerPortalPos = pos; }
  // Touch picking at a screen point.
  void OnInputPicking(const engine::Vector2& screenPos);

  const engine::Vector3& AutoHuntRangeStartPosition() const override { return _autoHuntRangeStartPositon; }
  void SetAutoHuntRangeStartPosition(const engine::Vector3& pos) override { _autoHuntRangeStartPositon = pos; }
  bool IsReturnStartPos() const override { return _isReturnStartPos; }
  void SetIsReturnStartPos(bool v) override { _isReturnStartPos = v; }
  std::vector<int32_t>& AttackMeMonsterIdList() { return _attackMeMonsterIdList; }

  // Settings of the pawn set-up (0 until it ran).
  float PcSightRange() const { return _pcSightRange; }
  float SqrPcSightRange() const { return _sqrPcSightRange; }
  float TeamSingleSelectDistanceLimit() const { return _teamSingleSelectDistanceLimit; }
  float TeamAllSelectDistanceLimit() const { return _teamAllSelectDistanceLimit; }
  float UiInteractionIconOutPut() const { return _uiInteractionIconOutPut; }
  float LeaderDistanceLimit() override { return _leaderDistanceLimit; }
  float MagWalkSpeed() const { return _magWalkSpeed; }
  float MagSprintSpeed() override { return _magSprintSpeed; }
  float VillageSprintSpeed() override { return _villageSprintSpeed; }
  float BattleTargetResetRange() const { return _battleTargetResetRange; }
  float LeaderCurMoveSpeed() override { return _leaderCurMoveSpeed; }
  void SetLeaderCurMoveSpeed(float v) override { _leaderCurMoveSpeed = v; }
  // Made by the pawn set-up; none before.
  rx::ReactiveProperty<bool>* IsMyLeaderPawnMoving() const { return _isMyLeaderPawnMoving.get(); }
  rx::ReactiveProperty<bool>* IsMyLeaderMezState() const { return _isMyLeaderMezState.get(); }
  rx::ReactiveProperty<eTeamSelectMode>* TeamSelectMode() const { return _teamSelectMode.get(); }
  eTeamSelectMode TeamSelectModeValue() const;
  rx::ReactiveProperty<bool>* IsMyLeaderPawnMovingProperty() override { return IsMyLeaderPawnMoving(); }
  rx::ReactiveProperty<bool>* IsMyLeaderMezStateProperty() override { return IsMyLeaderMezState(); }
  rx::ReactiveProperty<eTeamSelectMode>* TeamSelectModeProperty() override { return TeamSelectMode(); }

  // Registries (an add replaces: the pawn held under the key goes back to
  // its pool first).
  // The pawn factory's hand-ins (IPawnZoneWorld) land in the same registries.
  void AddOtherPawn(int32_t pawnId, CharacterPawn* pawn) override;
  void AddMonsterPawn(int32_t pawnId, CharacterPawn* pawn) override;
  void AddMatePawn(int32_t pawnId, CharacterPawn* pawn) override;
  void AddNpcPawn(int32_t pawnId, CharacterPawn* pawn) override;
  void AppearPetPawn(uint64_t familyUid, PetPawn* pet) override;
  void SetUserPawn(int32_t slot, PlayerPawn* pawn) override;
  CharacterPawn* FindPawn(int32_t pawnId) override;
  // The own family: the leader pawn; another: the first of its pawn data
  // whose id is an other player's pawn in sight.
  CharacterPawn* FindPawnFormFamilyUid(uint64_t familyUid) override;
  BasePawn* FindPawnBaseFormFamilyUid(uint64_t familyUid);
  void AddOtherPawn(int32_t pawnId, BasePawn* pawn);
  void AddMonsterPawn(int32_t pawnId, BasePawn* pawn);
  void AddMatePawn(int32_t pawnId, BasePawn* pawn);
  void AddNpcPawn(int32_t pawnId, BasePawn* pawn);
  void AppearPetPawn(uint64_t familyUid, BasePawn* pet);
  BasePawn* GetOtherPawn(int32_t pawnId) const;
  BasePawn* GetMonsterPawn(int32_t pawnId) const;
  BasePawn* GetMatePawn(int32_t pawnId) const;
  BasePawn* GetNpcPawn(int32_t pawnId) const;
  BasePawn* GetPetPawn(uint64_t familyUid) const;
  void DisappearOtherPawn(int32_t pawnId, const CastingInfo& casting) override;
  void DisappearMonsterPawn(int32_t pawnId, const CastingInfo& casting) override;
  void DisappearNpcPawn(int32_t pawnId);
  void DisappearPetPawn(uint64_t familyUid) override;
  void ResetPositionMonsterPawn(int32_t pawnId, const engine::Vector3& position, float directionDeg) override;
  void ReturnPawn(int32_t pawnId) override;
  void DisappearPawn(int32_t pawnId) override;
  void ForceDisappearAllPawn(bool changeWorld) override;
  void RemoveTargetData(int32_t pawnId) override;
  bool HasPawn(int32_t pawnId) override;
  std::optional<PawnPlace> LivePawnPlace(int32_t pawnId) override;
  bool IsExistPawn(int32_t pawnId) { return HasPawn(pawnId); }
  BasePawn* FindPawnBase(int32_t pawnId);
  // None for an empty list; otherwise the living pawns found, in id order.
  std::optional<std::vector<BasePawn*>> FindPawns(const std::vector<int32_t>& pawnIds);
  BasePawn* GetPawnFromTableIndex(int64_t tableIndex);
  BasePawn* GetMatePawnFromTableIndex(int64_t tableIndex);
  BasePawn* GetMonsterPawnFromTableIndex(int64_t tableIndex);
  // The living pawns of each registry in map order (the destroyed pruned).
  std::vector<BasePawn*> OtherPawns();
  std::vector<BasePawn*> MonsterPawns();
  std::vector<BasePawn*> MatePawns();
  std::vector<BasePawn*> NpcPawns();
  // The same, appended to a list the caller keeps (no list made per call).
  void AppendOtherPawns(std::vector<BasePawn*>& out) { AppendLiveOf(_otherPawns, out); }
  void AppendMonsterPawns(std::vector<BasePawn*>& out) { AppendLiveOf(_monsterPawns, out); }
  void AppendMatePawns(std::vector<BasePawn*>& out) { AppendLiveOf(_matePawns, out); }

  // The interaction list: the pawns near `finderPos` whose buttons show.
  BasePawn* FindNearbyInteractionPawn(const engine::Vector3& finderPos);
  const std::vector<PawnRef>& InteractionPawnList() const { return _interactionPawnList; }
  void ClearInteractionList() override { _interactionPawnList.clear(); }
  void UpdateInteractionPawn() override;

  // The target chain: ten searches tried in order, the first that answers
  // yes decides (its target may be none: a party member waiting for its
  // leader's target).
  class ITargetSearch;
  class BaseTargetSearch;
  class FirstPriorityTargetSearch;
  class PartyLeaderTargetSearch;
  class MaintainCurTargetSearch;
  class PickingTargetSearch;
  class BaronTargetSearch;
  class AntagonisticGuildTargetSearch;
  class HitMeTargetSearch;
  class QuestTargetSearch;
  class AggressiveTargetSearch;
  class NearbyTargetSearch;
  // Who hit which own pawn.
  struct sHitMeData {
    int32_t _targetPawnId = 0;
    int32_t _hitMePawnId = 0;
    bool operator==(const sHitMeData&) const = default;
  };
  bool TryGetTarget(BasePawn* searchPawn, int64_t skillIndex, int16_t skillLevel, BasePawn*& target);
  bool TryGetTarget(BasePawn* searchPawn, const tbl::cSkillBasicTable_Record* skill,
                    const tbl::cSkillLevelTable_Record* level, BasePawn*& target);
  CharacterPawn* TryGetTarget(PlayerPawn* pawn, const SkillRow& skill, const SkillLevelRow& level) override;
  void CreateTargetSearchFlow();
  size_t TargetSearchFlowSize() const { return _targetSearchFlow.size(); }
  // A tap on a pawn: a second tap on the picked one acts by its kind.
  void SetPickingTargetPawn(BasePawn* pawn);
  void RemovePickingTargetPawn();
  BasePawn* PickingTargetPawn() const { return _pickingTargetPawn.Get(); }
  bool HasPickingTargetPawn() const { return _pickingTargetPawn.Get() != nullptr; }
  BasePawn* FirstPriorityTarget() const { return _firstPriorityTarget.Get(); }
  void SetFirstPriorityTarget(BasePawn* pawn) { _firstPriorityTarget = pawn; }
  // Present and alive.
  bool HasFirstPriorityTarget() override;
  void ClearTargetData();
  // Another own pawn fights a target it chose (all-select modes only), and
  // whether that target is the given pawn (any mode).
  bool HasTeamTarget(int32_t searchPawnId) override;
  bool IsTeamTarget(int32_t searchPawnId, int32_t pawnId);
  bool IsTeamTarget(PlayerPawn* pawn) override;
  // The hit-me list.
  bool HasHitMeTargetPawn() override { return !_hitMeDatas.empty(); }
  void SetupHitMePawnId(int32_t pawnId, int32_t attackerId) override;
  void RemoveHitMePawnId(int32_t attackerId);
  void ClearHitMePawnIds() override { _hitMeDatas.clear(); }
  void RemoveAutoHuntLimitOutTarget();
  const std::vector<sHitMeData>& HitMeDatas() const { return _hitMeDatas; }
  // Comparisons of hunting candidates: negative puts x first.
  int32_t HuntTypeSort(BasePawn* finder, BasePawn* x, BasePawn* y);
  int32_t SortEnemyGuild(BasePawn* x, BasePawn* y);
  int32_t SortHitMeMonster(BasePawn* x, BasePawn* y);
  int32_t SortQuestMonster(BasePawn* x, BasePawn* y);
  int32_t SortAggressiveType(BasePawn* x, BasePawn* y);
  int32_t SortDistance(BasePawn* finder, BasePawn* x, BasePawn* y);
  // Distances and choices of the target searches.
  static constexpr float kUnreachable = 3.4028235e38f;
  // Along the mesh between two points: the corner sum, the straight distance
  // for a path without length, the largest float without a path.
  float GetNavDistance(const engine::Vector3& from, const engine::Vector3& to);
  // Along the finder's agent from its own position; the straight distance
  // from `from` without an agent or for a path without length.
  float GetNavDistance(BasePawn* finder, const engine::Vector3& from, const engine::Vector3& to);
  bool IsOutAutoHuntRange(const engine::Vector3& searchPos, const engine::Vector3& position, float addRange) override;
  // An auto-hunting pawn out of range starts walking back (the leader's
  // walk clears the target data); true while it walks back.
  bool IsReturnHuntStartPos(BasePawn* pawn);
  bool IsReturnHuntStartPos(PlayerPawn* pawn) override;
  bool HasAttackingTarget() override;
  // The nearest hostile pawn within `maxDistance` of the path.
  BasePawn* FindNearbyTarget(const engine::Vector3& finderPos, BasePawn* finder, float maxDistance,
                             const std::vector<int32_t>* exceptIds, eQuestDoningTargetType questTargetType,
                             int64_t questTargetIndex, const sTargetOrderCondition& condition,
                             eMonsterAggressiveType aggressive);
  // The pawns' form of it (a chain's next link): aggressive or any.
  CharacterPawn* FindNearbyTarget(const engine::Vector3& finderPos, CharacterPawn* finder, float maxDistance,
                                  std::span<const int32_t> exceptIds, eQuestDoningTargetType questTargetType,
                                  int64_t questTargetIndex, const sTargetOrderCondition& condition,
                                  bool isAggressive) override;
  // Hostile pawns for a skill by the zone's PK rules; false (none, not an
  // empty list) when nothing lies within `maxDistance`.
  bool FindNearbyTargets(const engine::Vector3& finderPos, BasePawn* finder, eNetSkillUseTargetType targetType,
                         int32_t count, float maxDistance, const std::vector<int32_t>* exceptIds,
                         const sTargetOrderCondition& condition, std::vector<BasePawn*>& out);
  std::vector<BasePawn*> GetBaronAllPawn();
  // Own pawns first, then (party flag) the party's members.
  BasePawn* FindArrivePlayer(bool party);
  std::vector<BasePawn*> FindArrivePlayers(int32_t count);
  BasePawn* FindLeastHpPlayer(bool party);
  std::vector<BasePawn*> FindLeastHpUserPawns(int32_t count);
  std::vector<BasePawn*> FindLeastHpOtherPawn(eNetSkillUseTargetType targetType, int32_t count);
  BasePawn* FindLeastSpPlayer();
  BasePawn* FindTargetAbliityTypePlayer(const std::vector<eNetAbilityType>& abilityTypes, bool party);
  BasePawn* FindTargetAbliityTypePlayer(bool party);
  static int32_t TargetAbilityTypeCount(const cBasePawnData& data, const std::vector<eNetAbilityType>& abilityTypes);
  static int32_t FindAbilityTypeBuffCount(const cBasePawnData& data, eNetBuffType buffType);
  BasePawn* FindNearbyUser(BasePawn* finder, float distance, eNetSkillUseTargetType targetType);
  std::vector<BasePawn*> FindNearbyUsers(const engine::Vector3& finderPos, BasePawn* finder, int32_t count,
                                         eNetSkillUseTargetType targetType, float maxDistance,
                                         const sTargetOrderCondition& condition);
  // The hit lists of a cast and the aim of a skill.
  std::vector<int32_t> FindSkillTargetPawnIds(BasePawn* pawn, const engine::Vector3& targetPos,
                                              const tbl::cSkillBasicTable_Record& skill,
                                              const tbl::cSkillLevelTable_Record& level, bool backAttack);
  std::vector<int32_t> FindSkillTargetPawnIds(CharacterPawn* caster, const engine::Vector3& pos, const SkillRow& skill,
                                              const SkillLevelRow& level, bool isBackAttack) override;
  std::vector<int32_t> FindTeamSkillTarget(BasePawn* finder, const engine::Vector3& targetPos,
                                           const tbl::cSkillBasicTable_Record& skill,
                                           const tbl::cSkillLevelTable_Record& level, bool backAttack);
  BasePawn* FindSkillTarget(BasePawn* pawn, const tbl::cSkillBasicTable_Record& skill,
                            const tbl::cSkillLevelTable_Record& level, float maxDistance,
                            eQuestDoningTargetType questTargetType, int64_t questTargetIndex,
                            eMonsterAggressiveType aggressive);
  // The living pawns of a family (other players in sight).
  std::vector<BasePawn*> FindOtherTeamPawns(uint64_t familyUid);
  // Filters or orders `pawns` in place by one condition; never empties it.
  void UnitFilterTargetOrderCondition(BasePawn* finder, const engine::Vector3& finderPos, std::vector<BasePawn*>& pawns,
                                      int32_t conditionType, float conditionValue, float maxDistance);
  // The pawns filtered and ordered by both conditions into `out`.
  void FinderTargetOrderConditoin(BasePawn* finder, const engine::Vector3& finderPos,
                                  const std::vector<BasePawn*>& pawns, const sTargetOrderCondition& condition,
                                  float maxDistance, std::vector<BasePawn*>& out);
  // The candidates inside the skill's area, at most SKILL_TARGET_COUNT, in
  // the condition's order. The list is the zone world's, valid until the
  // next search.
  const std::vector<int32_t>& FindRangeInnerPawnIds(BasePawn* searcher, const std::vector<BasePawn*>& candidates,
                                                    const engine::Vector3& usePos,
                                                    const tbl::cSkillBasicTable_Record& skill,
                                                    const tbl::cSkillLevelTable_Record& level, bool backAttack,
                                                    int32_t exceptPawnId, const sTargetOrderCondition& condition);
  const std::vector<engine::Vector3>& RecycleVec3List() const { return _recycleVec3List; }
  // A guild-battle structure in a guild battle (it stands off the mesh).
  bool GvgMatePawnRangeInnerCheck(BasePawn* pawn) const;
  // True when the pair is skipped for standing off the mesh (in a guild
  // battle a mate counts as on it).
  bool CheckGvgFindNearByPawn(BasePawn* target, BasePawn* finder) const;
  // The generic finders over candidates: the single best one, or up to
  // `findCount` into `out` (false, `out` empty, for a count of 0).
  BasePawn* FindNearbyPawn(const engine::Vector3& finderPos, BasePawn* finder, const std::vector<BasePawn*>& pawns,
                           eNetSkillUseTargetType targetType, float maxDistance, const std::vector<int32_t>* exceptIds,
                           eQuestDoningTargetType questTargetType, int64_t questTargetIndex,
                           const sTargetOrderCondition& condition);
  bool FindNearbyPawns(const engine::Vector3& finderPos, BasePawn* finder, const std::vector<BasePawn*>& pawns,
                       eNetSkillUseTargetType targetType, int32_t findCount, float maxDistance,
                       const std::vector<int32_t>* exceptIds, const sTargetOrderCondition& condition,
                       std::vector<BasePawn*>& out);

  // Level of detail: every 50 ms a background job per bucket (0: all but
  // monsters, 1: monsters) measures the pawns against the camera, and the
  // main thread hands each pawn its level (0..2 meshes, 3 hidden, 4 out of
  // view) and counts those in view, which coarsens the next thresholds.
  class cJobData;
  static inline int32_t monsterLODDisIndex = 0;
  static inline int32_t characterLODDisIndex = 0;
  static constexpr std::array<float, 3> ScreenRelativeTransitionHeight1{0.1f, 0.01f, 0.001f};
  static constexpr std::array<float, 3> ScreenRelativeTransitionHeight2{0.2f, 0.15f, 0.002f};
  static constexpr std::array<float, 3> ScreenRelativeTransitionHeight3{0.5f, 0.2f, 0.005f};
  static constexpr std::array<float, 3> ScreenRelativeTransitionHeight4{1.0f, 0.3f, 0.01f};
  static constexpr int kLodForcedPass = 6;
  void AddLODGroup(BasePawn* pawn) override;
  void RemoveLODGroup(BasePawn* pawn) override;
  std::span<const float> GetDefultScreenRelativeTransitionHeight(ePawnType pawnType) override;
  static std::span<const float> DefaultScreenRelativeTransitionHeight(ePawnType pawnType);
  static bool UpdateMonsterLODDistance(int32_t inView);
  static bool UpdateCharacterLODDistance(int32_t inView);
  virtual void SetCullingPivotPos();
  void OnUpdateCull();
  static float SettingCamera(bool orthographic, float orthographicSize, float fieldOfView, float lodBias);
  const engine::Vector3& CullingPivotPos() const { return pawnPos; }
  // The bucket of a key (none before its first pawn); its members and the
  // pawns counted in view by the last collection.
  int32_t LodMemberCount(int64_t key) const;
  int32_t LodInCount(int64_t key) const;
  bool IsLodJobRunning(int64_t key) const;
  // No job of any bucket is still working.
  bool AreLodJobsDone() const;
  // The job a bucket runs (tests stand in a slow one).
  using LodJobRunner = void (*)(const LODCalculateJob& job);
  static inline LodJobRunner lodJobRunner = nullptr;

  // The pivot of the level-of-detail distances: the leader, or a transform
  // the observer screen names.
  enum class LOD_PIVOT_TYPE : int32_t { LEADER_PAWN = 0, CUSTOM = 1 };
  void SetLodPivotType(LOD_PIVOT_TYPE type, engine::Transform* pivot);
  LOD_PIVOT_TYPE LodPivotType() const { return _PivotType; }
  engine::Transform* CustomLodPivot() const { return _CustomLodPivotTr.Get(); }

  // The pawn whose model a tap's ray meets nearest to `from` (other players,
  // monsters, NPCs, mates; the earlier wins a tie); none when it meets none.
  virtual BasePawn* TryGetIntersectRayPawn(const engine::Ray& ray, const engine::Vector3& from);
  // The warnings' pool (nothing while power saving, but the returns).
  void RentSkillIndicator(eNetSkillTargetPatternType pattern, eTeamTags team,
                          std::function<void(ISkillIndicator*)> callback);
  void ReturnSkillIndicator(ISkillIndicator* indicator);
  void ShowTargetIndicator(eTeamTags finderTeam, engine::Transform* finder, engine::Transform* target) override;
  void ReturnTargetIndicator(TargetIndicator* indicator);
  // The mesh set of an asset key, handed over with the caller's ticket on a
  // later frame (none when the key is not in the catalogue).
  void RentMesh(const std::string& key, uint64_t ticket, MeshCallback callback) override;
  engine::Routine CreateMeshAsyne(std::string key, std::function<void(CustomLODRendererList*)> callback);
  // Stops the ground-pick marker.
  virtual void DisablePickingFx();
  // Takes the world object's effect pool, adding it when missing, and
  // empties the link groups.
  virtual void InitFx();
  // Effects of the pool: an entry handed over initialised (a failed rental
  // reaches nobody; the safe form hands over none).
  using FxRental = std::function<void(const std::string& fxName, std::function<void(FxEntry*)> done)>;
  void RentFx(const std::string& fxName, std::function<void(FxEntry*)> callback);
  void SafeRentFx(const std::string& fxName, std::function<void(FxEntry*)> callback);
  void ReturnFx(FxEntry* entry, eFactoryPoolingCountType poolingCountType);
  void UnloadFx(const std::string& fxName);
  // Plain effect objects of the pool: under the parent at its origin, or at
  // the position; a failed rental (or a parent gone meanwhile) reaches nobody.
  void RentObjectFx(const std::string& name, engine::Transform* parent,
                    std::function<void(engine::GameObject*)> callback) override;
  void RentObjectFx(const std::string& name, const engine::Vector3& position,
                    std::function<void(engine::GameObject*)> callback) override;
  void ReturnObjectFx(engine::GameObject* fx) override;
  // `count` rentals at once; the list (entries of kind T) goes when every
  // rental has answered, a failure counting as an answer, or after 10 s with
  // what came. An entry of another kind, or one answering after the list
  // went, goes back to its pool.
  static constexpr float kRentFxsSeconds = 10.0f;
  template <class T>
  void RentFxs(const std::string& fxName, int32_t count, std::function<void(std::vector<T*>)> callback) {
    RentFxEntries(
        fxName, count, [](FxEntry* e) { return dynamic_cast<T*>(e) != nullptr; },
        [callback = std::move(callback)](const std::vector<FxEntry*>& entries) {
          std::vector<T*> kind;
          for (FxEntry* e : entries) kind.push_back(static_cast<T*>(e));
          if (callback) callback(std::move(kind));
        });
  }
  void RentFxEntries(const std::string& fxName, int32_t count, std::function<bool(FxEntry*)> isKind,
                     std::function<void(const std::vector<FxEntry*>&)> done);
  bool IsRentingFxs() const { return static_cast<bool>(_linkFxCrt); }
  // The effect names the factory finds in the catalogue.
  std::string GetSkillFxName(std::string_view skillCode);
  std::string GetHitFxName(std::string_view skillCode);
  std::string GetHitFxName(std::span<const int64_t> abilityValueIndexs);
  std::string GetBuffFxNameFromSkillIndex(int64_t skillIndex);
  std::string GetBuffFxNameFromAbilityValueIndex(int64_t abilityValueIndex);
  std::string GetBuffFxNameFromAbilityIndex(int64_t abilityIndex);
  // Link beams in a ring between the members of a link-damage group.
  void AddLinkFxPawn(int32_t buffId, int32_t groupId, const std::string& skillCode, int32_t pawnId) override;
  void UpdateLinkFx(int32_t buffId, int32_t groupId, const std::string& skillCode, const std::vector<int32_t>& memberIds,
                    int32_t callCount);
  void RemoveLinkFxPawn(int32_t pawnId) override;
  void RemoveLinkFx(int32_t groupId);
  void ClearLinkFx();
  // Rents one beam of the group; `completion` hears the entry, or none.
  void CreateLinkFx(int32_t buffId, int32_t groupId, const std::string& skillCode,
                    std::function<void(FxEntry*)> completion);
  // Sets the group's beams up as a ring over the members and plays them.
  void RefreshLinkFx(int32_t buffId, int32_t groupId, const std::vector<BasePawn*>& pawns);
  std::vector<FxEntry_Link*> LinkFxEntries(int32_t groupId) const;
  const std::vector<int32_t>* LinkFxMembers(int32_t groupId) const { return _linkFxGroupPawnIdDic.Find(groupId); }
  // Where the rentals go (the effect pool unless a test stands in).
  void SetFxRental(FxRental rental) { _fxRental = std::move(rental); }
  virtual void InitLOD();
  virtual void OnDestroyLOD();
  // Starts the new-pawn stream: the map's memorial and waypoint lists, the
  // leader's movement check and the gadget events.
  virtual void InitNewPawn();
  // The NPCs of the patch tables: an NPC's pawn id is its negated spawn
  // index; the leader's slot data decides which are near.
  static constexpr float kNpcEntrySqrDistance = 2500.0f;
  static constexpr float kNpcStreamSqrDistance = 3600.0f;
  static constexpr float kNpcStreamSeconds = 0.2f;
  static int32_t NpcPawnId(int64_t npcSpawnIndex);
  void RefreshNpcDatas() override;
  virtual engine::Routine CreateNpcPawnAsync();
  virtual void StartAppearNpcPawnAsync();
  engine::Routine AppearNpcPawnAsync();
  // One stretch of a streaming pass from `from`: NPCs out of reach lose
  // their pawns; the index of the first in reach without one (to be made
  // now), or the list's size.
  size_t StreamNpcs(std::span<const std::shared_ptr<cNonPlayerPawnData>> datas, size_t from);
  bool IsAppearingNpcPawns() const { return static_cast<bool>(_corUpdateNpcPawn); }
  BasePawn* GetNPCPawn(int64_t npcSpawnIndex) const { return GetNpcPawn(NpcPawnId(npcSpawnIndex)); }

  // The own party.
  engine::Routine CreateMyPawn();
  void InitMyPawn();
  // A new formation for the party (made by the party's creation).
  void InitPawnFormation();
  PawnFormation* PawnFormationOf() const { return _pawnFormation.Get(); }
  // The world camera the party was given at its creation.
  CMPawnCamera* PawnCam() const { return _pawnCam.Get(); }
  std::array<PawnRef, 3>& UserPawnSlots() { return _userPawns; }
  BasePawn* UserSlotPawn(int32_t slot) const;
  // The slot's pawn as the client state reads it; none for an empty slot.
  IStatePlayerPawn* UserSlotView(int32_t slot);
  // The slot's hero (none for an empty slot or a pawn of another kind).
  PlayerPawn* UserPawn(int32_t slot) override;
  // The id of the pawn a slot lost when its hero died, kept apart from the
  // slot's reference (0: none).
  int32_t DeadUserPawnId(int32_t slot) const;
  BasePawn* GetLeaderPawn() const;
  bool CheckLeaderPawn() const { return GetLeaderPawn() != nullptr; }
  bool TryGetLeaderPawn(BasePawn*& pawn) const;
  BasePawn* GetLeftPawn() const;
  BasePawn* GetRightPawn() const;
  void GetLeaderPawn(std::function<void(BasePawn*)> callback);
  engine::Routine GetLeaderPawnAsync(std::function<void(BasePawn*)> callback);
  bool IsMyPawn(int32_t pawnId) const;
  bool IsEmptyMyPawn() const;
  float GetMyPawnHeight() const;
  engine::Routine AppearMyPawnAsync(std::shared_ptr<cUserPawnData> data, bool isRevive);
  void AppearMyPawn(const std::shared_ptr<cUserPawnData>& data, bool isRevive);
  void AppearMyPawn(int32_t slot, BasePawn* pawn);
  void AppearMyPawn(int32_t slot, bool isRevive) override;
  void DisappearMyPawn(int32_t slot) override;
  // A dead own pawn goes back to its pool: its slot drops the reference and
  // keeps the pawn's id, and slot-wide operations skip it.
  void DisappearMyPawn(BasePawn* pawn) override;
  void RefreshGroupCameraTarget() override;
  bool IsUserFollowerGether() const override;
  // The own party holds still on the guild-battle map while its instance
  // waits or while the leader is an observer's hero.
  bool IsNotMovePawns() override;
  bool IsMyFollowPawnDistanceLimitOver(const engine::Vector3& position) override;
  // The same limits measured from the party leader's pawn.
  bool IsPartyLeaderDistanceLimitOver(const engine::Vector3& position) override;
  void SetUserPawnState(ePawnState state);
  void SetLayerTeamPlayerPawns(int layer);
  // Slots whose data has a character: the level type, the renderer shown.
  void SetUserPawnsLODType(int32_t lodType);
  void SetUserPawnsShow();
  // Every own pawn with a pawn id to its idle state.
  void SetUserPawnsIdle();
  // Every own pawn with a pawn id stands and turns to talk.
  void SetUserPawnsTalk();
  // Every living own hero leaves its fight and stands (the dungeon result).
  void ForceStandUserPawns() override;
  void RefreshPawnData();
  void ResetTeamFormationPosition(const engine::Quaternion& rotation);
  void ResetTeamPosition(const engine::Vector3& position, float directionDeg);
  void CreateUserPawnFloating();
  void PlayLevelUpEffect(engine::Transform* transform);

  // IStateZoneWorld.
  std::span<IStatePlayerPawn* const> UserPawns() override;
  void SetEquipBackCostume(uint64_t heroUid) override;
  void ReturnUserPawn(int32_t slot) override { DisappearMyPawn(slot); }
  float pcSightRange() override { return _pcSightRange; }
  int32_t InstanceStateValue() override { return static_cast<int32_t>(_state); }
  IStatePlayerPawn* LeaderPawn() override;
  IStatePlayerPawn* FindUserPawnFormCharUid(uint64_t charUid) override;

  // IPawnZoneWorld.
  engine::Transform* tmCharRoot_OtherPC() override { return TmCharRoot_OtherPC(); }
  engine::Transform* tmCharRoot_Monster() override { return TmCharRoot_Monster(); }
  engine::Transform* tmCharRoot_NPC() override { return TmCharRoot_NPC(); }
  engine::Transform* tmCharRoot_TeamPC() override { return TmCharRoot_TeamPC(); }
  engine::Transform* tmEtcRoot() override { return TmEtcRoot(); }
  PawnFactory* pawnFactory() override;
  // The pool the pawn set-up made (none before it, or without one).
  void SetPawnFactory(PawnFactory* factory);
  void SetIsMyLeaderPawnMoving(bool moving) override;
  void SetIsMyLeaderMezState(bool mezzed) override;
  // The effect pool InitFx took or added (none before it).
  FxFactory* fxFactory() override;
  // The warning pool InitFx took or added (none before it).
  IndicatorFactory* indicatorFactory() const;
  // The gadget pool the pawn set-up took or added (none before it).
  GadgetPawnFactory* gadgetFactory() override;
  void RemoveAttackMeMonsterId(int32_t pawnId) override;
  void AddAttackMeMonsterId(int32_t pawnId) override;

  // What the presentation scripts ask of the zone.
  // Nothing while the power-saving screen is up; another player's red cast
  // shows neutral for a party member and not at all for anyone else.
  void ShowSkillIndicator(int32_t bindingIndex, engine::Transform* user, const engine::Vector3& targetPos,
                          const std::shared_ptr<tbl::cSkillLevelTable_Record>& skillLevelData, float time,
                          eTeamTags useTeam) override;
  void PreloadFx(const std::string& fxName) override;
  void ReturnPawnToPool(CharacterPawn* pawn) override;
  // The first boss stays while it lives; it faces the world's forward.
  void ApplyBossMonsterPawn(CharacterPawn* bossMonsterPawn) override;
  BasePawn* BossMonsterPawn() const { return _bossMonsterPawn.Get(); }
  // The boss world forgets its boss once the instance is over.
  void ClearBossMonsterPawn() { _bossMonsterPawn = nullptr; }
  // Empty for a class the world table does not hold.
  std::string_view CurZoneClassName() override;

  // Gadgets. Memorial gadgets and waypoints show near the leader; spawned
  // gadgets come and go with the server's events.
  struct ShowMemorialInfo {
    bool isVisible = false;
    std::shared_ptr<tbl::cGadgetMemorialTable_Record> table;
    eGadgetType type = eGadgetType::NONE;
    engine::Vector3 pos;
  };
  struct ShowWaypointInfo {
    bool isVisible = false;
    std::shared_ptr<tbl::cWaypointTable_Record> table;
    std::shared_ptr<tbl::cWaypointResourceTable_Record> resourceTable;
    engine::Vector3 Pos;
  };
  static constexpr float kGadgetSqrDistance = 1600.0f;
  static constexpr float kGadgetUpdateSqrDistance = 16.0f;
  void AddGadgetPawn(int64_t spawnIndex, GadgetPawn* pawn, bool memorial);
  GadgetPawn* GetGadgetPawn(eGadgetType type, int64_t gadgetIndex);
  void RentGadgetPawnModel(int64_t gadgetIndex, std::function<void(engine::GameObject*)> callback,
                           engine::Transform* parent) override;
  void ReturnGadgetPawnModel(int64_t gadgetIndex, engine::GameObject* model) override;
  void UpdateSpawnGadgetPawn(int64_t spawnIndex, bool appear);
  void UpdateSpawnGadgetPawns(const std::vector<int64_t>& spawnIndexes);
  void SetShowMemorial(const engine::Vector3& position, float sqrRadius);
  void UpdateMemorialTable();
  void SetShowWaypoint(const engine::Vector3& position, float sqrRadius);
  void UpdateWaypointTable();
  bool IsUpdateGadgetPawn() const;
  // The 100 ms check of the leader's movement.
  void UpdateNearbyGadgets();
  float GetTotalDistance(engine::NavMeshAgent* agent, GadgetPawn* gadget);
  GadgetPawn* FindNearbyGadgetPawn(engine::NavMeshAgent* agent, int64_t gadgetIndex, engine::Vector3& destination);
  const std::vector<ShowMemorialInfo>& MemorialList() const { return _memorialList; }
  const std::vector<ShowWaypointInfo>& WaypointList() const { return _waypointList; }
  GadgetPawn* GetSpawnGadgetPawn(int64_t spawnIndex) const;
  GadgetPawn* GetMemorialGadgetPawn(int64_t memorialIndex) const;
  WaypointPawn* GetWaypointPawn(int64_t waypointIndex) const;
  size_t SpawnGadgetCount() const { return _gadgetSpawnPawns.Count(); }
  // The world camera's left, right and near planes against a sphere of
  // radius + 0.05; without a camera every plane is zero and all is inside.
  bool IsObjectInsideFrustum(const engine::Vector3& position, float radius) override;
  GadgetPawn* RandomFindNearByGadgetPawn(engine::NavMeshAgent* agent, int64_t gadgetIndex, int32_t count) override;
  CharacterPawn* MatePawnFromTableIndex(int64_t tableIndex) override;

  // The routing of pawn events: the own slots, then the other players,
  // then (but for level-up and stance) the monsters and mates.
  // The pawn a routed battle event is about (0 for another event).
  static int32_t RoutedPawnId(eEventType type, const cEventBase& record);
  // The events routed to the pawns, in table order.
  static std::vector<eEventType> RoutedEventTypes();
  BasePawn* RouteTarget(eEventType type, int32_t pawnId);
  void RoutePawnEvent(eEventType type, int32_t pawnId, const cEventBase& record);

  // Scenery fade: one ray a frame from the world camera to each own pawn;
  // the scenery object hit is told the pawn stands behind it.
  void CastSceneryFadeRays();

 protected:
  void Awake() override;
  engine::Routine Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  using Registry = runtime::Dictionary<int32_t, PawnRef>;
  static BasePawn* Live(const Registry& registry, int32_t pawnId);
  // Gives a registry's pawn back and forgets it; false when the id is absent.
  bool ReturnFrom(Registry& registry, int32_t pawnId);
  void AddTo(Registry& registry, int32_t pawnId, BasePawn* pawn);
  std::vector<BasePawn*> LiveOf(Registry& registry);
  // The same appended to `out` (no list of its own).
  void AppendLiveOf(Registry& registry, std::vector<BasePawn*>& out);
  void Prune(Registry& registry);
  void SubscribeCreation();
  void SubscribeFirstFrame();
  void OnAutoHunting(bool on);
  void OnAutoHuntTimer();
  void OnDestroyLoadingUI();
  void ReadSettings();
  void SubscribePawnEvents(bool battleEvents);
  bool LimitOver(const BasePawn* from, const engine::Vector3& position) const;
  bool ConsiderInteraction(BasePawn* pawn, float& best, BasePawn*& answer, const engine::Vector3& finderPos);
  void DropInteraction(BasePawn* pawn);
  void StoreUserPawn(int32_t slot, BasePawn* pawn);

  std::vector<sMapPortalInfo> _mapPortalInfos;
  std::vector<engine::Ref<engine::GameObject>> _portalColliders;
  std::vector<engine::Ref<engine::GameObject>> _portalArrows;
  eInstanceIntroType _introType = eInstanceIntroType::NONE;
  eNetInstanceState _state = eNetInstanceState::NONE;
  // This world is a dungeon's or a guild battle's: its instance ends with it.
  bool _isInstanceWorld = false;
  engine::NavMeshTriangulation _triangulatedNavMesh;
  engine::Vector3 _autoHuntRangeStartPositon;
  bool _isReturnStartPos = false;
  std::vector<int32_t> _attackMeMonsterIdList;
  engine::Vector3 _curTriggerPortalPos;

  std::array<PawnRef, 3> _userPawns;
  // The slots as the client state sees them; the list is the present ones.
  std::array<std::shared_ptr<IStatePlayerPawn>, 3> _userPawnViews;
  std::vector<IStatePlayerPawn*> _userPawnViewList;
  std::array<int32_t, 3> _deadUserPawnIds{};
  Registry _otherPawns;
  Registry _monsterPawns;
  Registry _matePawns;
  Registry _npcPawns;
  runtime::Dictionary<uint64_t, PawnRef> _petPawns;
  std::vector<PawnRef> _interactionPawnList;
  PawnRef _pickingTargetPawn;
  PawnRef _firstPriorityTarget;
  std::vector<std::shared_ptr<ITargetSearch>> _targetSearchFlow;
  std::vector<sHitMeData> _hitMeDatas;
  engine::Ref<CMPawnCamera> _pawnCam;
  engine::Ref<PawnFactory> _pawnFactory;
  engine::Ref<FxFactory> _fxFactory;
  engine::Ref<IndicatorFactory> _indicatorFactory;
  engine::Ref<GadgetPawnFactory> _gadgetPawnFactory;
  runtime::Dictionary<int64_t, engine::Ref<GadgetPawn>> _gadgetMemorialPawns;
  runtime::Dictionary<int64_t, engine::Ref<GadgetPawn>> _gadgetSpawnPawns;
  std::vector<std::pair<float, GadgetPawn*>> _gadgetOrder;
  engine::Ref<WaypointPawnFactory> _waypointPawnFactory;
  runtime::Dictionary<int64_t, engine::Ref<WaypointPawn>> _waypointPawns;
  std::vector<ShowMemorialInfo> _memorialList;
  std::vector<ShowWaypointInfo> _waypointList;
  engine::Vector3 _leaderPawnPos;
  engine::Vector3 _beforeLeaderPawnPos{100000.0f, 10000.0f, 100000.0f};
  float _sqrDistance = kGadgetSqrDistance;
  float _updateDistance = kGadgetUpdateSqrDistance;
  rx::CompositeDisposable _newPawnSubscriptions;
  FxRental _fxRental;
  runtime::Dictionary<int32_t, std::vector<int32_t>> _linkFxGroupPawnIdDic;
  runtime::Dictionary<int32_t, std::vector<engine::Ref<FxEntry_Link>>> _linkFxGroupDic;
  runtime::Dictionary<int32_t, std::string> _linkFxGroupSkillCode;
  // A rebuild's rentals arriving after a newer rebuild or the group's end go back.
  runtime::Dictionary<int32_t, uint32_t> _linkFxGeneration;
  uint32_t _linkFxEpoch = 0;
  engine::RoutineHandle _linkFxCrt;
  PawnRef _bossMonsterPawn;
  engine::Ref<PawnFormation> _pawnFormation;

  float _pcSightRange = 0.0f;
  float _sqrPcSightRange = 0.0f;
  float _teamSingleSelectDistanceLimit = 0.0f;
  float _teamAllSelectDistanceLimit = 0.0f;
  float _uiInteractionIconOutPut = 0.0f;
  float _leaderDistanceLimit = 0.0f;
  float _magWalkSpeed = 0.0f;
  float _magSprintSpeed = 0.0f;
  float _villageSprintSpeed = 0.0f;
  float _battleTargetResetRange = 0.0f;
  float _leaderCurMoveSpeed = 0.0f;
  std::unique_ptr<rx::ReactiveProperty<bool>> _isMyLeaderPawnMoving;
  std::unique_ptr<rx::ReactiveProperty<bool>> _isMyLeaderMezState;
  std::unique_ptr<rx::ReactiveProperty<eTeamSelectMode>> _teamSelectMode;
  rx::Disposable _fightModeObserve;
  rx::CompositeDisposable _pawnEventSubscriptions;
  rx::CompositeDisposable _subscriptions;
  std::vector<engine::Ref<engine::GameObject>> _teleportFx;

  // The target searches' storage, reused by every call.
  std::unique_ptr<engine::NavMeshPath> _path;
  std::vector<engine::Vector3> _recycleVec3List;
  std::vector<engine::Vector3> _subRecycleVec3List;
  std::vector<std::pair<float, BasePawn*>> _orderKeys;
  std::vector<BasePawn*> _orderFirst;
  std::vector<BasePawn*> _orderSecond;
  std::vector<BasePawn*> _rangeOrdered;
  std::vector<int32_t> _rangeIds;
  std::vector<BasePawn*> _finderCandidates;
  std::vector<int32_t> _finderExceptIds;  // the pawns' span of excepted ids, kept for its capacity
  TargetSearchScratch<BasePawn> _searchScratch;
  engine::RoutineHandle _corUpdateNpcPawn;
  runtime::Dictionary<int64_t, std::shared_ptr<cJobData>> m_JobHandles;
  std::array<engine::Plane, 6> _frustum{};
  std::array<engine::Plane, 6> frustum{};
  rx::Disposable _disUpdateCull;
  engine::Vector3 pawnPos{1.0f, 1.0f, 1.0f};
  LOD_PIVOT_TYPE _PivotType = LOD_PIVOT_TYPE::LEADER_PAWN;
  engine::Ref<engine::Transform> _CustomLodPivotTr;
};

}  // namespace VORN
