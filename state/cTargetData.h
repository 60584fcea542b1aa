#pragma once
// One hit on one target, as the pawns play it: who hit whom, the target's
// status after the hit, damage and reflected damage, the result flags, the
// skill's effect rows, the combo step and where the target is pushed to.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "shell/BuffData.h"

namespace VORN {

namespace NetPacket {
struct sNetTargetInfoT;
}

class cTargetData {
 public:
  // One target of an ability notice.
  cTargetData(int32_t attacker, const NetPacket::sNetTargetInfoT& t, std::span<const int64_t> abilityValueIndexs,
              bool isNormalAttack, std::string skillCode, int16_t comboNo, int16_t comboUseCnt);
  // A hit from values: the reflected damage of an ability notice.
  cTargetData(int32_t attackResultBitFlag, int32_t attackerPawnId, int32_t actorId, int32_t hp, int32_t damage,
              std::span<const int64_t> abilityValueIndexs, bool isNormalAttack, int16_t comboNo, int16_t comboUseCnt);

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
  const std::vector<int64_t>& AbilityValueIndexs() const { return _abilityValueIndexs; }
  const std::string& SkillCode() const { return _skillCode; }
  const std::string& CostumeWeaponType() const { return _costumeWeaponType; }
  int16_t ComboNo() const { return _comboNo; }
  int16_t ComboUseCnt() const { return _comboUseCnt; }
  const engine::Vector3& ChangePos() const { return _changePos; }

 private:
  void TakeEffectRows();
  void TakeCostumeWeaponType();

  int32_t _attackerId = 0;
  int32_t _actorId = 0;
  int32_t _hp = 0, _hpMax = 0, _sp = 0, _spMax = 0, _reinforce = 0, _reinforceMax = 0;
  int32_t _damage = 0;
  int32_t _reflectDmg = 0;
  bool _isHideFloating = false, _isHit = false, _isCritical = false, _isBlocking = false;
  std::vector<int64_t> _abilityValueIndexs;
  std::string _skillCode;
  bool _isNormalAttack = false;
  int16_t _comboNo = 0, _comboUseCnt = 0;
  std::string _costumeWeaponType = "None";
  engine::Vector3 _changePos{};
  std::vector<sBuffData> _addBuffDatas;
  std::vector<int32_t> _delBuffIndexs;
  bool _isDamage = false;
};

}  // namespace VORN
