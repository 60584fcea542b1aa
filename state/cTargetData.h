#pragma once
// One hit on one target, as the pawns play it: who hit whom, the target's
// status after the hit, damage and reflected damage, the result flags, the
// skill's effect rows, the combo step and where the target is pushed to.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/Dictionary.h"

#include "engine/math/Vector3.h"
#include "shell/BuffData.h"

namespace VORN {

namespace NetPacket {
struct sNetTargetInfoT;
}
namespace tbl {
struct cSkillAbilityValueTable_Record;
}
class cBasePawnData;

class cTargetData {
 public:
  // One target of an ability notice.
  cTargetData(int32_t attacker, const NetPacket::sNetTargetInfoT& t, std::span<const int64_t> abilityValueIndexs,
              bool isNormalAttack, std::string skillCode, int16_t comboNo, int16_t comboUseCnt);
  // A hit from values: the reflected damage of an ability notice, and the
  // hits of the local battle computation. `target` gives the maxima; none
  // leaves them 0.
  cTargetData(int32_t attackResultBitFlag, int32_t attackerPawnId, int32_t actorId, const cBasePawnData* target,
              int32_t hp, int32_t damage, int64_t skillIndex, std::span<const int64_t> abilityValueIndexs,
              uint64_t skillEndTime, const engine::Vector3& changePos, std::span<const sBuffData> addBuffDatas,
              bool isNormalAttack, int16_t comboNo, int16_t comboUseCnt);
  // One target with the effect rows of the skill level.
  cTargetData(int32_t attacker, const NetPacket::sNetTargetInfoT& t, int64_t skillIndex, int64_t skillLv,
              int16_t comboNo, int16_t comboUseCnt);

  void SetAttackResultBitFlag(int32_t bitFlag);

  int32_t AttackerId() const { return _attackerId; }
  int32_t ActorId() const { return _actorId; }
  int32_t Hp() const { return _hp; }
  int32_t HpMax() const { return _hpMax; }
  int32_t Damage() const { return _damage; }
  int32_t ReflectDmg() const { return _reflectDmg; }
  bool IsHideFloating() const { return _isHideFloating; }
  bool IsHit() const { return _isHit; }
  bool IsCritical() const { return _isCritical; }
  bool IsBlocking() const { return _isBlocking; }
  bool IsDamage() const { return _isDamage; }
  bool IsNormalAttack() const { return _isNormalAttack; }
  int32_t Sp() const { return _sp; }
  int32_t SpMax() const { return _spMax; }
  int32_t Reinforce() const { return _reinforce; }
  int32_t ReinforceMax() const { return _reinforceMax; }
  void SetHp(int32_t v) { _hp = v; }
  void SetDamage(int32_t v) { _damage = v; }
  const std::vector<int64_t>& AbilityValueIndexs() const { return _abilityValueIndexs; }
  using RowMap = runtime::Dictionary<int64_t, std::shared_ptr<tbl::cSkillAbilityValueTable_Record>>;
  // Each listed row once, by index; indexes the tables lack have none.
  const RowMap& SkillAbilityValueTableRecords() const { return _skillAbilityValueTableRecords; }
  // The row of the first index, or none.
  std::shared_ptr<tbl::cSkillAbilityValueTable_Record> MainAbilityValueTableRecord() const;
  uint64_t SkillEndTime() const { return _skillEndTime; }
  const std::vector<sBuffData>& AddBuffDatas() const { return _addBuffDatas; }
  const std::vector<int32_t>& DelBuffIndexs() const { return _delBuffIndexs; }
  const std::string& SkillCode() const { return _skillCode; }
  const std::string& CostumeWeaponType() const { return _costumeWeaponType; }
  int16_t ComboNo() const { return _comboNo; }
  int16_t ComboUseCnt() const { return _comboUseCnt; }
  const engine::Vector3& ChangePos() const { return _changePos; }

 private:
  void TakeEffectRows();
  void TakeCostumeWeaponType();
  void TakeBuffLists(const NetPacket::sNetTargetInfoT& t);

  int32_t _attackerId = 0;
  int32_t _actorId = 0;
  int32_t _hp = 0, _hpMax = 0, _sp = 0, _spMax = 0, _reinforce = 0, _reinforceMax = 0;
  int32_t _damage = 0;
  int32_t _reflectDmg = 0;
  bool _isHideFloating = false, _isHit = false, _isCritical = false, _isBlocking = false;
  std::vector<int64_t> _abilityValueIndexs;
  RowMap _skillAbilityValueTableRecords;
  std::string _skillCode;
  bool _isNormalAttack = false;
  int16_t _comboNo = 0, _comboUseCnt = 0;
  uint64_t _skillEndTime = 0;
  std::string _costumeWeaponType = "None";
  engine::Vector3 _changePos{};
  std::vector<sBuffData> _addBuffDatas;
  std::vector<int32_t> _delBuffIndexs;
  bool _isDamage = false;
};

}  // namespace VORN
