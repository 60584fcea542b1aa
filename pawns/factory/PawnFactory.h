#pragma once
// The field world's pawn factory: turns the client state's appear and
// disappear events into pooled pawns bound to their records and registered
// with the zone world, one queued pawn at a time with other players before
// monsters; builds the own party and the NPCs on the world's request; pools
// pets and equipment units; preloads the pawn trees.
//
// Queued builds are serialised by the pawn id in flight: a disappear for it
// marks the build cancelled, and only its completion lets the next one
// start. The queues are walked in a loop, so pool hits and failing entries,
// which complete at once, never nest one build inside another. Each queue is
// bounded; when full, its oldest entry that is not preferred goes (logged).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Material.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/math/Color.h"
#include "engine/Transform.h"
#include "pawns/factory/AppearQueue.h"
#include "rx/Disposable.h"
#include "shell/BaseFactory.h"
#include "shell/PawnSteps.h"

namespace engine::behavior {
class ExternalBehavior;
}

namespace VORN {

class BasePawn;
class CharacterPawn;
class PlayerPawn;
class MonsterPawn;
class MonsterObjectPawn;
class MatePawn;
class NonPlayerPawn;
class PetPawn;
class WeaponEquipUnit;
class BackEquipUnit;
class IPawnZoneWorld;
class cBasePawnData;
class cOtherPawnData;
class cMonsterPawnData;
class cNonPlayerPawnData;
class cPetPawnData;
namespace NetPacket {
struct sNetCastingSkillInfoT;
}

class PawnFactory;

// What the shell's rent steps ask of the factory, over character pawns.
struct PawnRentOps {
  PawnFactory* owner = nullptr;
  bool TryRent(int64_t key, CharacterPawn*& pawn);
  bool IsActive(CharacterPawn* pawn);
  int32_t PawnId(CharacterPawn* pawn);
  void ShowRenderer(CharacterPawn* pawn);
  void ApplyTableIndex(CharacterPawn* pawn, int64_t index);
  void SetParent(CharacterPawn* pawn, engine::Transform* parent);
  void SetLODType(CharacterPawn* pawn, int32_t lODType);
  void AddLODGroup(CharacterPawn* pawn);
  void SetLOD(CharacterPawn* pawn, const std::string& assetName, int32_t lODType, bool isUnderground,
              std::function<void()> onSet);
  void StartRoutine(engine::Routine routine);
};

class PawnFactory : public BaseFactory {
  VORN_ENGINE_TYPE(PawnFactory, BaseFactory)

 public:
  using CastingInfo = std::shared_ptr<NetPacket::sNetCastingSkillInfoT>;

  struct sOtherAppearData {
    std::shared_ptr<cOtherPawnData> _otherPawnData;
    CastingInfo _skillCastingData;
    bool _isPreferred = false;
  };
  struct sMonsterAppearData {
    std::shared_ptr<cMonsterPawnData> _monsterPawnData;
    CastingInfo _skillCastingData;
    bool _isPreferred = false;
  };

  // The state names the pawn classes play.
  static constexpr const char* ATTACK_STATE_NAME_FORMAT = "Attack_{0:00}_01";
  static constexpr const char* ATTACK_STATE_NAME_01 = "Attack_01_01";
  static constexpr const char* ATTACK_STATE_NAME_02 = "Attack_02_01";
  static constexpr const char* ATTACK_STATE_NAME_03 = "Attack_03_01";
  static constexpr const char* KNOCKBACK_STATE_NAME_01_01 = "Knockback_01_01";
  static constexpr const char* KNOCKBACK_STATE_NAME_01_02 = "Knockback_01_02";
  static constexpr const char* KNOCKBACK_STATE_NAME_01_03 = "Knockback_01_03";
  static constexpr const char* STUN_STATE_NAME_01_01 = "Stun_01_01";
  static constexpr const char* DEAD_STATE_NAME_01 = "Die_01_01";
  static constexpr const char* DEAD_STATE_NAME_02 = "Die_02_01";
  static constexpr const char* STATE_NAME_REVIVE_01_01 = "Revive_01_01";
  static constexpr const char* STATE_NAME_GATHER_01_01 = "Gather_01_01";
  static constexpr const char* BARRACK_STATE_BARRACK_01_01 = "Barrack_01_01";
  static constexpr const char* BARRACK_STATE_SELECT_01_01 = "Select_01_01";
  static constexpr const char* BARRACK_STATE_SELECT_01_02 = "Select_01_02";
  static constexpr const char* BARRACK_STATE_CANCEL_01_01 = "Cancel_01_01";
  static constexpr const char* BARRACK_STATE_NO_01_01 = "No_01_01";
  static constexpr const char* BARRACK_STATE_YES_01_01 = "Yes_01_01";
  // "Skill_0M_NN": the main numbers 1 to 5 with 8 sub-states, 9 for the second.
  static std::string SkillStateName(int main, int sub);
  static int SkillStateCount(int main) { return main == 2 ? 9 : 8; }

  // Trees preloaded by InitPawnFactory.
  static constexpr const char* kBehaviorTreeAssets[] = {
      "VORN_BehaviorTree_User", "VORN_BehaviorTree_Other", "VORN_BehaviorTree_Monster",
      "VORN_BehaviorTree_Npc",  "VORN_BehaviorTree_Pvp",   "VORN_BehaviorTree_Pet"};
  // Entries each appear queue holds at most, as a multiple of the
  // other-pawn limit (a floor when that limit is not set).
  static constexpr int32_t kAppearQueueLimitFactor = 4;
  static constexpr size_t kAppearQueueFloor = 256;
  // Pets waiting for their owner's pawn, which may come into sight however
  // late: past this many the longest-waiting gives way.
  static constexpr size_t kMaxPetWaits = 256;

  PawnFactory();
  ~PawnFactory() override;

  void SetWorld(IPawnZoneWorld* world) { _world = world; }
  IPawnZoneWorld* World() const { return _world; }
  bool IsDevNpcCreate() const { return _isDevNpcCreate; }
  engine::Material* SilhouetteMaskMaterial() const { return _silhouetteMaskMaterial.Get(); }
  engine::Material* SilhouetteFillMaterial() const { return _silhouetteFillMaterial.Get(); }

  // Preloads, subscribes and opens the appear gate; the world waits for it.
  engine::Routine InitPawnFactory();
  engine::Routine CreateMyPawn();
  engine::Routine CreateNpcPawnAsync(std::shared_ptr<cNonPlayerPawnData> npcPawnData);

  // A pawn of kind T for the callback, pooled or new (none when it cannot
  // be made); the pool key is the costume index when it is 1 or more, else
  // the table index.
  template <class T>
  void RentPawn(int64_t tableIndex, int64_t costumeIndex, engine::Transform* parent, std::function<void(T*)> callback,
                int32_t lODType = 0);
  void ReturnPawn(CharacterPawn* pawn);
  std::shared_ptr<const engine::behavior::ExternalBehavior> GetPawnBehaviorTree(std::string_view name) const;

  // Pets and equipment units.
  void RentPet(int64_t tableIndex, std::function<void(PetPawn*)> callback, int32_t lODType);
  void ReturnPet(PetPawn* petPawn);
  engine::RoutineHandle RentWeapon(const std::string& weaponKey, const std::string& objName, engine::Transform* parent,
                                   std::function<void(WeaponEquipUnit*)> callback);
  void ReturnWeapon(WeaponEquipUnit* unit);
  engine::RoutineHandle RentBackItem(const std::string& costumeKey, const std::string& objName,
                                     engine::Transform* parent, std::function<void(BackEquipUnit*)> callback);
  void ReturnBackItem(BackEquipUnit* unit);

  // Handlers of the appear events (also reachable by tests and the world).
  void OnOtherAppear(const std::shared_ptr<cOtherPawnData>& data, const CastingInfo& casting, bool isPreferred);
  void OnMonsterAppear(const std::shared_ptr<cMonsterPawnData>& data, const CastingInfo& casting, bool isPreferred);
  void OnDisappear(int32_t pawnId, const CastingInfo& casting, bool isOtherEvent);
  void OnOtherCostumeChange(int32_t pawnId, const std::shared_ptr<cOtherPawnData>& data, int64_t costumeIndex);
  void OnPetAppear(const std::shared_ptr<cPetPawnData>& data, const engine::Vector3& summonPos);
  void OnPetDisappear(uint64_t familyUid);
  void OnOtherPetUpdate(uint64_t familyUid, int64_t petIdx);

  // The move and far-away events reach the pawn bound under their id: one
  // subscription per event kind here, not a filter per pawn. A pawn binds
  // its route when it is set up and drops it when reset.
  void BindRoute(int32_t pawnId, CharacterPawn* pawn);
  void DropRoute(int32_t pawnId, const CharacterPawn* pawn);
  CharacterPawn* RoutedPawn(int32_t pawnId) const;
  size_t RouteCount() const { return _pawnRoutes.size(); }

  // Inspection.
  bool IsAppearing() const { return _isAppearing; }
  int32_t AppearingPawnId() const { return _appearingPawnId; }
  bool IsAppearingCancelled() const { return _appearingCancelled; }
  size_t OtherAppearCount() const { return _otherAppearList.size(); }
  size_t MonsterAppearCount() const { return _monsterAppearList.size(); }
  std::vector<int32_t> OtherAppearIds() const;
  std::vector<int32_t> MonsterAppearIds() const;
  // Pawns waiting in the character pool under the key.
  size_t PooledPawnCount(int64_t key) const;
  size_t PooledPetCount(int64_t petIndex) const;
  size_t PooledWeaponCount(const std::string& key) const;
  size_t PendingPetWaitCount() const { return _petWaits.size(); }
  // The bound of each appear queue now.
  size_t AppearQueueLimit() const;
  static void SetAppearQueueLimitForTests(size_t limit);

 protected:
  std::string FactoryName() const override { return "WORLD_PAWN_FACTORY"; }
  void Initialized() override;
  void OnDestroy() override;

 private:
  friend struct PawnRentOps;
  void LoadNextAppearPawn();
  void StartOtherBuild();
  void StartMonsterBuild();
  void OnOtherBuilt(CharacterPawn* pawn);
  void OnMonsterBuilt(CharacterPawn* pawn);
  // The completion of the queued build of pawnId: true when it was the one
  // in flight (the loop then goes on).
  bool FinishQueuedBuild(int32_t pawnId);
  template <class Entry>
  void Enqueue(AppearQueue<Entry>& queue, Entry entry, int32_t pawnId);
  // A pooled unit under the key placed under parent, or a new one loaded.
  template <class T>
  engine::RoutineHandle RentUnit(FactoryPool<std::string, T>& pool, eCommonBaseAssetType kind, const std::string& key,
                                 const std::string& objName, engine::Transform* parent, std::function<void(T*)> callback,
                                 bool resetScale);
  engine::Routine WaitLoadCharacter(uint64_t familyUid, int64_t petIdx, uint32_t waitId);
  void OnPetModelLoaded(PetPawn* pet, std::function<void(PetPawn*)> callback);

  IPawnZoneWorld* _world = nullptr;
  FactoryPool<int64_t, CharacterPawn> _pawnStackDic;
  FactoryPool<int64_t, PetPawn> _petStackDic;
  FactoryPool<std::string, WeaponEquipUnit> _weaponStackDic;
  FactoryPool<std::string, BackEquipUnit> _backItemStackDic;
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::shared_ptr<const engine::behavior::ExternalBehavior>, NameHash, std::equal_to<>>
      _pawnBehaviorTreeDic;
  engine::Color _silhouetteColor{0.85f, 0.58f, 0.19f, 0.7f};
  engine::Ref<engine::Material> _silhouetteMaskMaterial;
  engine::Ref<engine::Material> _silhouetteFillMaterial;
  bool _isDevNpcCreate = false;
  AppearQueue<sOtherAppearData> _otherAppearList;
  AppearQueue<sMonsterAppearData> _monsterAppearList;
  // The entries of the queued build in flight, read by its completion.
  sOtherAppearData _appearingOther;
  sMonsterAppearData _appearingMonster;
  bool _isAppearing = false;
  // The queued build in flight (0: none) and whether a disappear cancelled it.
  int32_t _appearingPawnId = 0;
  bool _appearingCancelled = false;
  // Inside LoadNextAppearPawn: a completion that arrives at once only marks
  // the loop to go on.
  bool _isPumping = false;
  // One owner wait per family: a newer one replaces it, a disappear ends it.
  std::unordered_map<uint64_t, uint32_t> _petWaits;
  std::unordered_map<uint64_t, engine::RoutineHandle> _petWaitRoutines;
  uint32_t _nextPetWait = 0;
  std::vector<rx::Disposable> _subscriptions;
  std::unordered_map<int32_t, engine::Ref<CharacterPawn>> _pawnRoutes;
  PawnRentOps _rentOps;
  uint64_t _droppedAppears = 0;
};

template <class T>
void PawnFactory::RentPawn(int64_t tableIndex, int64_t costumeIndex, engine::Transform* parent,
                           std::function<void(T*)> callback, int32_t lODType) {
  ::VORN::RentPawn<T, CharacterPawn>(_rentOps, tableIndex, costumeIndex, parent, std::move(callback), lODType);
}

}  // namespace VORN
