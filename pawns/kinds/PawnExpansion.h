#pragma once
// The presentation scripts a hero's or monster's object template may carry:
// the shared base (subscriptions, presentation events with their sound and
// effect, casting effects, keyed delayed steps) and the monster and hero
// bases (warnings, the stage timing rule, sounds and effect routing). The
// per-monster and per-hero scripts in pawns/expansion derive from them.
//
// A script reaches its pawn through a port (ExpansionPawnPorts.h) and keeps
// with it a Ref and the pawn id: every scheduled step captures those, never
// the script's address, and does nothing once the pawn is gone or re-used.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/math/Vector3.h"
#include "pawns/fx/FxEntry.h"
#include "pawns/kinds/ExpansionPawnPorts.h"
#include "pawns/kinds/StateEvents.h"
#include "runtime/InlineAction.h"
#include "rx/Disposable.h"

namespace rx {
class ObservableStateMachineTrigger;
}
namespace VORN {

namespace tbl {
struct cSkillBasicTable_Record;
struct cSkillLevelTable_Record;
struct cMonsterBasicTable_Record;
}  // namespace tbl

class CharacterPawn;
class PlayerPawn;
class MonsterPawn;
enum class eNetSkillTargetObjectType : int8_t;
namespace NetPacket {
struct sNetCastingSkillInfoT;
}

class BasePawnExpansion : public engine::Behaviour {
  VORN_ENGINE_TYPE(BasePawnExpansion, engine::Behaviour)

 public:
  enum class eStateEventType : int32_t {
#define VORN_STATE_EVENT_VALUE(name, value) name = value,
    VORN_STATE_EVENTS(VORN_STATE_EVENT_VALUE)
#undef VORN_STATE_EVENT_VALUE
  };
  static constexpr int32_t kStateEventCount = 49;
  static constexpr eStateEventType SkillEvent(int32_t skill, int32_t stage) {
    return static_cast<eStateEventType>(3 + 9 * (skill - 1) + (stage - 1));
  }
  // The enumeration's own name ("SKILL_01_02_ENTER"); empty out of range.
  static std::string_view StateEventName(eStateEventType type);

  // (skip, casting, name): (true, false, "") for an event without an effect.
  struct FxData {
    bool skip = true;
    bool casting = false;
    std::string name;
  };

  using Triggers = std::span<rx::ObservableStateMachineTrigger* const>;
  // A step's closure is kept in place (a Ref, an id and a few values or an
  // effect name fit), so staging a skill takes nothing from the heap.
  using Action = runtime::InlineAction<64>;
  // A state handler's closure (a Ref, an id and a pointer fit) is kept in
  // the handler list itself: a notice follows no pointer to reach it.
  using StateHandler = runtime::InlineFunction<void(float length), 32>;

  // The script subscribes its own animator-state handlers instead of the pawn's.
  bool IsOverrideAnimatorStateMachineTrigger() const { return _isOverrideAnimatorStateMachineTrigger; }
  void SetIsOverrideAnimatorStateMachineTrigger(bool v) { _isOverrideAnimatorStateMachineTrigger = v; }
  virtual void SetupAnimatorStateMachineTrigger(Triggers /*triggers*/) {}
  // Held by the script (or its compiled spec) until the next call: staging a
  // skill copies no effect name.
  virtual const FxData& GetFxData(eStateEventType /*type*/) { return NoFx(); }
  static const FxData& NoFx() {
    static const FxData none;
    return none;
  }

  // The sound, then (asked) the casting effects' removal, then the effect:
  // a casting one at once, a one-shot one after createDelay_ (a keyed step).
  virtual void StateEvent(eStateEventType eventType_, bool isPlayFx_, float createDelay_,
                          const engine::Vector3& fixFxPos_, bool _isRemoveCastingFx);
  virtual void PlayAttackFx(const std::string& /*fxName*/, const engine::Vector3& /*fixFxPos*/) {}
  virtual void PlayCastingFx(const std::string& /*fxName*/, const engine::Vector3& /*fixFxPos*/) {}
  virtual void PlaySound(eStateEventType /*eventType*/) {}

  void ClearAnimatorSubscribers();
  // Returns every casting effect; ones still on their way go back on arrival.
  void RemoveCastingFx();
  void PlayCastingFx(IExpansionPawn* pawn_, const std::string& fxName_, const engine::Vector3& fixStartPos_);

  // Keyed steps "{pawnId}_DelayCall_{key}": a wait of 0 or less runs at
  // once; a key still pending is replaced, never listed twice.
  void DelayCall(std::string_view key, float time, Action act);
  void DelayCall(int32_t pawnId, std::string_view key, float time, Action act);
  void DelayCall_CreateFx(std::string_view key, float time, Action act);
  void DelayCall_RemoveFx(std::string_view key, float time, Action act);
  void CancelDelayCallAll();

  int32_t PawnId() const { return _pawnId; }
  const std::vector<std::string>& DelayCallKeys() const { return _delayCallKeys; }
  size_t CastingFxCount() const { return _castingFxs.size(); }
  bool IsEndCastingAnimation() const { return _isEndCastingAnimation; }
  // The state handlers subscribed since the last clear.
  size_t AnimatorSubscriberCount() const { return _animatorHandlerCount; }

 protected:
  // Base part of a Setup: the id, the port and its Ref.
  void BindPawn(IExpansionPawn* pawn);
  // The pawn while it is the one the script was set up with.
  IExpansionPawn* BoundPawn() const;
  // Subscribes on the trigger's enter (or exit) stream, filtered by the
  // precomputed state-name hash; tied to this component's object. A notice
  // reaches its handlers in subscription order.
  void Subscribe(rx::ObservableStateMachineTrigger* trigger, bool exit, int32_t stateHash, StateHandler handler);
  // While one is alive, the handlers subscribed on one stream share one
  // subscription that looks the state up by hash, standing where the first
  // of them would. Only for a run of Subscribe calls with no other
  // subscription on those streams in between (a set-up); outside one every
  // handler is its own subscription.
  class StateHandlerBatch {
   public:
    explicit StateHandlerBatch(BasePawnExpansion& owner);
    ~StateHandlerBatch();
    StateHandlerBatch(const StateHandlerBatch&) = delete;
    StateHandlerBatch& operator=(const StateHandlerBatch&) = delete;

   private:
    BasePawnExpansion& _owner;
  };
  void OnDestroy() override;

  int32_t _pawnId = 0;
  std::vector<rx::Disposable> _animatorSubscribers;
  size_t _animatorHandlerCount = 0;
  std::vector<engine::Ref<FxEntry>> _castingFxs;
  std::vector<engine::Ref<FxEntry>> _castingFxsSpare;
  bool _isEndCastingAnimation = false;
  std::vector<std::string> _delayCallKeys;
  // Beside each listed key: the serial of its latest call.
  std::vector<uint32_t> _delayCallSerials;
  uint32_t _lastDelayCallSerial = 0;
  bool _isOverrideAnimatorStateMachineTrigger = false;
  // Cached at set-up: "{pawnId}_DelayCall_".
  std::string _delayCallPrefix;
  engine::Ref<engine::Component> _pawnRef;
  IExpansionPawn* _pawnPort = nullptr;

 private:
  struct StateDispatch;
  // A counted hold on a dispatch (its count lives in its own lines).
  class DispatchHold {
   public:
    explicit DispatchHold(StateDispatch* d);
    DispatchHold(const DispatchHold& o);
    DispatchHold& operator=(const DispatchHold&) = delete;
    ~DispatchHold();
    StateDispatch* operator->() const { return _d; }

   private:
    StateDispatch* _d;
  };
  static void RunDelayed(engine::Ref<BasePawnExpansion> self, int32_t pawnId, uint32_t serial, const Action& act);
  // Returns the serial the key's call now carries.
  uint32_t ListKey(const std::string& fullKey);
  void UnlistKeyAt(size_t i);
  // Listed keys whose call has run (or was cancelled elsewhere) leave the
  // list; the one that runs now (`ran`) is known gone without asking.
  void UnlistFinishedKeys(uint32_t ran);
  // The full key being built, and unlisted keys' strings, kept for their buffers.
  std::string _keyScratch;
  std::string _fxKeyScratch;
  std::vector<std::string> _spareKeys;
  // The streams the open batch has subscribed, still taking handlers.
  std::vector<DispatchHold> _openDispatches;
  int _batchDepth = 0;
};

class MonsterPawnExpansion : public BasePawnExpansion {
  VORN_ENGINE_TYPE(MonsterPawnExpansion, BasePawnExpansion)

 public:
  using SkillRecord = std::shared_ptr<tbl::cSkillBasicTable_Record>;
  using LevelRecord = std::shared_ptr<tbl::cSkillLevelTable_Record>;
  using MonsterRecord = std::shared_ptr<tbl::cMonsterBasicTable_Record>;

  // The attack the server announced last.
  struct AttackData {
    int64_t skillIndex = 0;
    engine::Vector3 startSkillPos;
    float startSkillDir = 0.0f;
    engine::Vector3 endSkillPos;
    float endSkillDir = 0.0f;
    int16_t atkMotionNo = 0;
    int16_t attackCount = 0;
    int32_t targetPawnId = 0;
  };

  bool IsOverrideOnAttack() const { return _isOverrideOnAttack; }
  bool IsOverrideDisappear() const { return _isOverrideDisappear; }
  bool IsOverrideDie() const { return _isOverrideDie; }
  bool IsLockRotation() const { return _isLockRotation; }
  void SetIsLockRotation(bool v) { _isLockRotation = v; }
  bool IsFixLockRotation() const { return _isFixLockRotation; }
  bool CanAttackNavArea() const { return _CanAttackOffNavArea; }
  const AttackData& Attack() const { return _attack; }
  float CastingEndStartupSec() const { return _castingEndStartupSec; }
  const MonsterRecord& MonsterBasicTableRecord() const { return _monsterBasicTableRecord; }

  // Editor values of the model template.
  std::vector<std::string> _preloadFxNames;
  bool _CanAttackOffNavArea = false;
  // The template data's form of _preloadFxNames: names separated by ','.
  void SetPreloadFxNames(const std::string& names);
  void SetCanAttackOffNavArea(bool v) { _CanAttackOffNavArea = v; }

  // Binds the script to the monster: LOD off (unless a subclass wants it),
  // the monster record, the preloads.
  virtual void Setup(IExpansionMonsterPawn* pawn);
  // Casting effects, subscriptions, the recorded attack and pending steps.
  virtual void Clear();
  // The base stores the attack.
  virtual void OnAttack(int64_t skillIndex, const engine::Vector3& startSkillPos, float startSkillDir,
                        const engine::Vector3& endSkillPos, float endSkillDir, int16_t atkMotionNo,
                        int16_t attackCount, int32_t targetPawnId);
  virtual void TargetHit() {}
  virtual void Disappear(const std::shared_ptr<NetPacket::sNetCastingSkillInfoT>& /*casting*/) {}
  virtual void Die() {}

  void PreloadFx();
  void ShowSkillIndicator(int32_t pawnId, const LevelRecord& levelRecord, eNetSkillTargetObjectType targetObjectType,
                          float endSec, const engine::Vector3& pos);
  // After the entered stage's length (or at the cast moment) the next
  // stage; the last one at the cast moment when that comes first.
  void PlayNextSkillAnimation(std::string_view stateName, int32_t animationNumber, int32_t nextAnimaValue,
                              int32_t lastAnimValue, float _curAnimLength, bool _isCasting);
  void PlayAttackFx(const std::string& fxName, const engine::Vector3& fixFxPos) override;
  void PlayCastingFx(const std::string& fxName, const engine::Vector3& fixFxPos) override;
  using BasePawnExpansion::PlayCastingFx;
  void PlaySound(eStateEventType eventType) override;

  IExpansionMonsterPawn* MonsterPawnPort() const;

 protected:
  // Loads the skill and its level-1 record; false (logged once per class
  // and index) when either is missing, keeping the records held before.
  bool TrySetupSkillTable(int64_t skillIndex);
  // The class name for logs.
  virtual std::string_view ClassName() const { return StaticType().name; }

  IExpansionMonsterPawn* _monsterPawn = nullptr;
  MonsterRecord _monsterBasicTableRecord;
  AttackData _attack;
  SkillRecord _skillBasicTableRecord;
  LevelRecord _skillLevelTableRecord;
  float _castingEndStartupSec = 0.0f;
  bool _IsNotUseLOD = true;
  bool _isOverrideOnAttack = false;  // set, never cleared: the tree's attack check keeps a true it saw
  bool _isOverrideDisappear = false;
  bool _isOverrideDie = false;
  bool _isLockRotation = false;
  bool _isFixLockRotation = false;
};

class PlayerPawnExpansion : public BasePawnExpansion {
  VORN_ENGINE_TYPE(PlayerPawnExpansion, BasePawnExpansion)

 public:
  virtual void Setup(IExpansionHeroPawn* pawn);
  // Casting effects and subscriptions; pending stage steps stay.
  virtual void Clear();
  // Stores the stance, then whether the script stages it.
  bool IsOverrideStanceIndex(int64_t stanceIndex);
  virtual std::span<const int64_t> OverrideStanceIndexs() const { return {}; }
  // The pawn's non-skill handlers, then the script's skill handlers, per trigger.
  void SetupAnimatorStateMachineTrigger(Triggers triggers) override;
  virtual void SkillAttack01_Observable(rx::ObservableStateMachineTrigger* /*trigger*/) {}
  virtual void SkillAttack02_Observable(rx::ObservableStateMachineTrigger* /*trigger*/) {}
  virtual void SkillAttack03_Observable(rx::ObservableStateMachineTrigger* /*trigger*/) {}
  virtual void SkillAttack04_Observable(rx::ObservableStateMachineTrigger* /*trigger*/) {}
  void PlayNextSkillAnimation(std::string_view stateName, int64_t skillIndex, int32_t nextAnimaValue,
                              int32_t lastAnimValue, float _curAnimLength, bool _isCasting);
  void PlayAttackFx(const std::string& fxName, const engine::Vector3& fixFxPos) override;
  void PlayCastingFx(const std::string& fxName, const engine::Vector3& fixFxPos) override;
  using BasePawnExpansion::PlayCastingFx;
  void PlaySound(eStateEventType /*eventType*/) override {}

  IExpansionHeroPawn* HeroPawnPort() const;
  int64_t CurStanceIndex() const { return _curStanceIndex; }
  float CastingEndTime() const { return _castingEndTime; }

 protected:
  IExpansionHeroPawn* _playerPawn = nullptr;
  int64_t _curStanceIndex = 0;
  float _castingEndTime = 0.0f;
};

}  // namespace VORN
