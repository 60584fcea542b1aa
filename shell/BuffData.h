#pragma once
// One buff or standing effect on a pawn, as the client keeps it: a plain
// value record, copied in and out of the pawn's maps and into event records.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VORN {

// Message enumerations, declared with their wire types; the schema's
// generated header defines them.
enum class eNetAbilityType : int16_t;
enum class eNetEvnetBuffType : int8_t;

enum class eBuffPassiveType : int32_t {
  NONE = 0,
  STANCE = 1,
  PET = 2,
  GUILD = 3,
  PEERAGE = 4,
  REINFORCE = 5,
};

class sBuffData {
 public:
  int32_t _linkBuffGroupId = 0;
  int32_t _buffId = 0;
  int64_t _skillTableIndex = 0;
  std::string _skillCode;
  int64_t _abilityIdx = 0;
  float _value = 0.0f;
  int32_t _stackCount = 0;
  int32_t _remainTickCount = 0;
  int32_t _tickMaxCount = 0;
  int64_t _remainTime = 0;
  eBuffPassiveType _passiveType = eBuffPassiveType::NONE;
  float _arenaRemainSec = 0.0f;
  eNetAbilityType _skillAbilityType{};
  float _buffApplyStartupSec = 0.0f;
  float _endSinceStartupSec = 0.0f;
  eNetEvnetBuffType _eventBuffType{};
  std::string _strKey;
  int32_t _buffUsePawnId = 0;
  int64_t _abilityValueIndex = 0;
  // Made on first use and shared by the copies of a record.
  std::shared_ptr<std::vector<int32_t>> _hitTargetPawnIds;
  int32_t _hitCountValue = 0;

  int32_t LinkBuffGroupId() const { return _linkBuffGroupId; }
  int32_t BuffId() const { return _buffId; }
  int64_t SkillTableIndex() const { return _skillTableIndex; }
  const std::string& SkillCode() const { return _skillCode; }
  int64_t AbilityIdx() const { return _abilityIdx; }
  float Value() const { return _value; }
  int32_t StackCount() const { return _stackCount; }
  int32_t RemainTickCount() const { return _remainTickCount; }
  int32_t TickMaxCount() const { return _tickMaxCount; }
  int64_t RemainTime() const { return _remainTime; }
  eBuffPassiveType PassiveType() const { return _passiveType; }
  float ArenaRemainSec() const { return _arenaRemainSec; }
  void SetArenaRemainSec(float value) { _arenaRemainSec = value; }
  eNetAbilityType SkillAbilityType() const { return _skillAbilityType; }
  float BuffApplyStartupSec() const { return _buffApplyStartupSec; }
  float EndSinceStartupSec() const { return _endSinceStartupSec; }
  int64_t AbilityValueIndex() const { return _abilityValueIndex; }
  eNetEvnetBuffType EventBuffType() const { return _eventBuffType; }
  const std::string& StrKey() const { return _strKey; }
};

}  // namespace VORN
