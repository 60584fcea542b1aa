#pragma once
// The state side of every actor on the map: what the servers said about it
// (identity, HP, SP, reinforce, position, guild, stance, buffs, speeds), kept
// apart from the pawn that draws it. The kinds fill it from their records;
// the pawns follow it through events. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Vector3.h"
#include "messages/common/Enums_generated.h"
#include "runtime/Dictionary.h"
#include "shell/BuffData.h"
#include "state/LocalSkillCaster.h"
#include "tables/TableGeneration.h"

namespace VORN {

namespace NetPacket {
struct sNetActorInfoT;
struct sNetActorBaseInfoT;
struct sNetBuffInfoT;
struct sNetBuffInfo;
struct sNetTargetInfoT;
struct sNetCastingSkillInfoT;
struct sNetPositionT;
}  // namespace NetPacket
namespace tbl {
struct cStanceBasicTable_Record;
}

enum class ePawnType : int32_t {
  PLAYER = 0,
  MONSTER = 1,
  MONSTER_OBJECT = 2,
  NPC = 3,
  GADGET = 4,
  WAYPOINT = 5,
  PET = 6,
  MATE = 7,
};

// What a pawn is doing, as the pawn keeps it in its data.
enum class ePawnState : int32_t {
  NONE = 0,
  STATE_IDLE = 1,
  STATE_MOVE = 2,
  STATE_BATTLE = 3,
  STATE_SKILL = 4,
  STATE_PVP = 5,
  STATE_DEAD = 6,
  STATE_GATHER = 7,
  STATE_TALK = 8,
  STATE_MEZ = 9,
};

enum class eContributionType : int32_t { AttackDamage = 0, HitDamage = 1, HealValue = 2 };

using CastingInfo = std::shared_ptr<NetPacket::sNetCastingSkillInfoT>;

// Fills a buff record from the server's record: a refresh keeps the value
// rolls and counters and restarts the clocks.
void ApplyBuff(sBuffData& buff, const NetPacket::sNetBuffInfoT& info);
// The same from a record read in place in a verified buffer.
void ApplyBuff(sBuffData& buff, const NetPacket::sNetBuffInfo& info);
// A generated entry (stance, pet, guild, peerage); remainTime in ms.
void ApplyBuff(sBuffData& buff, int32_t linkBuffGroupId, int32_t buffId, int64_t skillTableIndex,
               int64_t abilityIndex, float value, int64_t remainTickCount, float remainTime,
               eBuffPassiveType passiveType);

class cTargetData;

// Value rolls and counters of a buff for the local battle computation. A roll
// draws between the value row's two values, both ends included.
// Rolls when the pawn is an own hero whose index or artifact meets the row's
// conditions; a value already set stays.
void CheckAbilityValue(sBuffData& buff, int32_t pawnId, int64_t abilityValueIndex);
// Rolls when the hit meets the row's first operation condition.
void ApplyOperation(sBuffData& buff, int32_t inflictDamage, int64_t useSkillIndex, int64_t useSkillLv,
                    bool hasDeadTarget);
inline void ForceSetupValue(sBuffData& buff, float value) { buff._value = value; }
// Whether `maxCount` different targets were counted.
bool TryCalculFromTargetCount(sBuffData& buff, int32_t pawnId, int64_t maxCount);
// True on every maxCount-th hit of the buff's user.
bool TryCalculFromHitCount(sBuffData& buff, int32_t attackerPawnId, int64_t maxCount);

class cBasePawnData {
 public:
  using BuffMap = runtime::Dictionary<int32_t, sBuffData>;
  using PassiveBuffMap = runtime::Dictionary<int64_t, sBuffData>;
  // Stance passives live under -6890 + i.
  static constexpr int64_t kStancePassiveKey = -6890;

  cBasePawnData() = default;
  virtual ~cBasePawnData() = default;
  cBasePawnData(const cBasePawnData&) = delete;
  cBasePawnData& operator=(const cBasePawnData&) = delete;

  virtual bool IsDead() const { return _hp < 1; }
  virtual void Apply(const NetPacket::sNetActorInfoT& /*a*/, const CastingInfo& /*castingInfo*/, bool /*isNotify*/,
                     bool /*isPreferredAppear*/) {}
  virtual void SetPawnPosition(eNetMoveType moveType, const engine::Vector3& pos, float dir, float moveSpeed,
                               const CastingInfo& castingInfo);
  virtual void SetupStanceIndex(int64_t stanceIndex);
  virtual void CallAppearEvent(bool /*isPreferredAppear*/) {}
  virtual int64_t GetTableIndex() const { return _tableIndex; }
  virtual std::string GetName() const { return {}; }
  virtual int32_t GetLevel() const { return 0; }
  virtual ePawnType GetPawnType() const = 0;
  virtual void CalculSkillSpeed() {}
  virtual void CalculAttackSpeed() {}
  virtual void CalculMoveSpeed() {}
  virtual void CalculTotalSpeed();
  // The totals the local battle computation reads; all zero here.
  virtual sAttackerTotalValue GetAttackerTotalValue() { return {}; }
  virtual sVictimTotalValue GetVictimTotalValue() { return {}; }

  uint64_t FamilyUid() const { return _familyUid; }
  void SetFamilyUid(uint64_t v) { _familyUid = v; }
  uint64_t CharUid() const { return _charUid; }
  bool IsCharacterEmpty() const { return _charUid == 0; }
  int32_t PawnId() const { return _pawnId; }
  void SetPawnId(int32_t v) { _pawnId = v; }
  bool IsMatchPawnId(int32_t pawnId) const { return _pawnId == pawnId; }
  int32_t Hp() const { return _hp; }
  void SetHp(int32_t v) { _hp = v; }
  int32_t HpMax() const { return _hpMax; }
  void SetHpMax(int32_t v) { _hpMax = v; }
  int32_t Sp() const { return _sp; }
  void SetSp(int32_t v) { _sp = v; }
  int32_t SpMax() const { return _spMax; }
  void SetSpMax(int32_t v) { _spMax = v; }
  int32_t ReinForce() const { return _reinforce; }
  int32_t ReinForceMax() const { return _reinforceMax; }
  void SetReinforce(int32_t v, int32_t max) {
    _reinforce = v;
    _reinforceMax = max;
  }
  // 0 worn means the default: the hero's table costume, and for the back
  // the owned hero's.
  int64_t WeaponCostumeIndex() const;
  int64_t ClothesCostumeIndex() const;
  void SetClothesCostumeIndex(int64_t v) { _clothesCostumeIndex = v; }
  int64_t BackCostumeIndex() const;
  void SetBackCostumeIndex(int64_t v) { _backCostumeIndex = v; }
  int32_t WeaponRefineCount() const { return _weaponRefineCount; }
  // The next read of each speed recomputes it.
  void MarkSpeedsStale() { _isRefreshMoveSpeed = _isRefreshAttackSpeed = _isRefreshSkillSpeed = true; }
  uint64_t GuildUid() const { return _guildUid; }
  const std::string& GuildName() const { return _guildName; }
  int64_t GuildMarkIdx() const { return _guildMarkIdx; }
  void GuildData(uint64_t guildUid, std::string guildName, int64_t guildMarkIdx);
  const engine::Vector3& Position() const { return _position; }
  void SetPosition(const engine::Vector3& v) { _position = v; }
  float Direction() const { return _direction; }
  void SetDirection(float v) { _direction = v; }
  // Where the pawn is placed: the point snapped onto the walkable ground.
  void SetPositionAndDirection(const engine::Vector3& pos, float dir);
  eNetInfluenceType InfluenceType() const { return _influenceType; }
  void SetInfluenceType(eNetInfluenceType v) { _influenceType = v; }
  eNetPeerage Peerage() const { return _peerage; }
  ePawnState CurPawnState() const { return _curPawnState; }
  void SetCurPawnState(ePawnState v) { _curPawnState = v; }
  void SetPeerage(eNetPeerage v) { _peerage = v; }
  int64_t CurStanceTableIndex() const { return _curStanceTableIndex; }
  const std::shared_ptr<tbl::cStanceBasicTable_Record>& CurStanceBasicTableRecord() const {
    return _curStanceBasicTableRecord;
  }
  const PassiveBuffMap& PassiveBuffDataDic() const { return _passiveBuffDataDic; }
  const BuffMap& BuffDataDic() const { return _buffDataDic; }

  // Recomputed first when a buff or stance marked them stale.
  float TotalMoveSpeed();
  float TotalAttackSpeed();
  float TotalSkillSpeed();
  // Fixed speeds that the next reads answer until a buff or stance marks
  // them stale (tests and benchmarks without hero stats).
  void SetTotalSpeedsForTests(float move, float attack, float skill) {
    _MSPD = move;
    _ASPD = attack;
    _CSPD = skill;
    _isRefreshMoveSpeed = _isRefreshAttackSpeed = _isRefreshSkillSpeed = false;
  }

  // Hits and status.
  void Hit(const NetPacket::sNetTargetInfoT& t, int32_t castPawnId);
  // A hit the local battle computation made.
  void Hit(const cTargetData& d, int32_t castPawnId);
  void RefreshCurStatus(int32_t curHp, int32_t curReinHp, int32_t curSp, int32_t preHp, int32_t preSp);
  void RefreshMaxStatus(int32_t hpMax, int32_t spMax, bool isRefreshCurStatus);
  void OnEventHPTrigger();
  void AddContributionValue(eContributionType type, int32_t value);
  int32_t GetContributionValue(eContributionType type) const;
  void ClearContribution() { _contributionValue.Clear(); }

  static bool ConfirmCrowdControlState(eNetAbilityType type);
  bool IsCrowdControlState() const;
  void CalculSpeedValue(eNetAbilityType type);
  void CalculSpeedValue(int64_t abilityIndex);

  // Buffs.
  void AddBuff(const NetPacket::sNetBuffInfoT& info, bool isShowFloating, int32_t castPawnId);
  void AddBuff(const NetPacket::sNetBuffInfo& info, bool isShowFloating, int32_t castPawnId);
  void AddBuff(const sBuffData& buff, bool isShowFloating, int32_t castPawnId);
  void RemoveBuff(int32_t buffId, bool isCallEvent);
  void RemoveFinishedBuff(bool isCallEvent);
  void ClearBuff();
  bool IsContainsBuffType(eNetAbilityType type) const;
  // The held buffs whose ability row has this buff type; one without a row is not counted.
  int32_t IsContainsBuffType(eNetBuffType type) const;
  // The arena world's battle clock runs the buff's time down.
  void MinusBuffArenaRemainSec(int32_t buffId, float remainSec);
  // The active buffs (not the passives) folded into value records.
  sAttackerValue GetAttackerBuffValue() const;
  sVictimValue GetVictimBuffValue() const;
  // After a hit this pawn dealt: each held buff waiting on a hit condition
  // may roll its value (ApplyOperation).
  void ApplyBuffOperations(int32_t inflictDamage, int64_t useSkillIndex, int64_t useSkillLv, bool hasDeadTarget);

  // When the registry that bounds its size took the entry (oldest out first).
  uint64_t storedSequence = 0;

 protected:
  // The held record of the id refreshed by `fill`, or a new one; the rest of
  // the add (link effect, speed, events) as for any buff.
  template <class Fill>
  void AddFilledBuff(int32_t buffId, int64_t remainTime, bool isShowFloating, int32_t castPawnId, Fill&& fill);
  void FinishAddBuff(const sBuffData& stored, bool isShowFloating, int32_t castPawnId);
  // Stores pos and dir and announces a jump when the move is a teleport.
  void TeleportIfAsked(eNetMoveType moveType, const engine::Vector3& pos, float dir);
  // The status and place every actor record carries.
  void TakeStatus(int32_t pawnId, int32_t hp, int32_t hpMax, int32_t sp, int32_t spMax,
                  const std::shared_ptr<NetPacket::sNetPositionT>& pos, eNetInfluenceType influence);
  // A move of more than 20 units is a jump unless a cast runs there; one of
  // 0.1 squared or less is none.
  template <class OnFar, class OnMove>
  void MoveOrJump(const engine::Vector3& pos, float dir, const CastingInfo& castingInfo, const char* farLine,
                  OnFar&& onFar, OnMove&& onMove);

  uint64_t _familyUid = 0;
  uint64_t _charUid = 0;
  int32_t _pawnId = 0;
  int32_t _hp = 0;
  int32_t _hpMax = 0;
  int32_t _sp = 0;
  int32_t _spMax = 0;
  int32_t _reinforce = 0;
  int32_t _reinforceMax = 0;
  int64_t _tableIndex = 0;
  uint64_t _guildUid = 0;
  std::string _guildName;
  int64_t _guildMarkIdx = 0;
  engine::Vector3 _position{};
  float _direction = 0.0f;
  eNetInfluenceType _influenceType = eNetInfluenceType::NONE;
  eNetPeerage _peerage{};
  ePawnState _curPawnState = ePawnState::NONE;
  int64_t _curStanceTableIndex = 0;
  std::shared_ptr<tbl::cStanceBasicTable_Record> _curStanceBasicTableRecord;
  PassiveBuffMap _passiveBuffDataDic;
  BuffMap _buffDataDic;
  float _MSPD = 0.0f;
  float _ASPD = 0.0f;
  float _CSPD = 0.0f;
  bool _isRefreshMoveSpeed = true;
  bool _isRefreshAttackSpeed = true;
  bool _isRefreshSkillSpeed = true;
  runtime::Dictionary<eContributionType, int32_t> _contributionValue;
  // A default look once read becomes the pawn's own, so a later notice of
  // none worn is a change.
  mutable int64_t _clothesCostumeIndex = 0;
  mutable int64_t _weaponCostumeIndex = 0;
  // The hero table's default weapon look for the table index: every hit asks,
  // and a monster's index finds none, so none is kept too.
  mutable Arvelin::KeptByGeneration<int64_t, int64_t> _defaultWeaponLook;
  mutable int64_t _backCostumeIndex = 0;
  int32_t _weaponRefineCount = 0;
};

}  // namespace VORN
