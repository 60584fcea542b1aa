#pragma once
// One skill of a hero at a level with its table rows and the player's
// per-skill settings, and one stance of a hero with its lock.
#include <cstdint>
#include <memory>
#include <string>

#include "tables/gen/Enums.h"
#include "tables/gen/TableForward.h"

namespace VORN {

class cCharacterData;
namespace NetPacket {
struct sNetSkillBaseT;
struct sNetStanceInfoT;
}  // namespace NetPacket

enum class eSkillOrderType : int32_t { First = 0, Second = 1, Third = 2, None = 3 };

class cSkillData {
 public:
  cSkillData() = default;
  // A hero's skill from the hero record; reads the stored settings.
  cSkillData(const std::shared_ptr<cCharacterData>& hero, const NetPacket::sNetSkillBaseT& s);
  cSkillData(int64_t tableIndex, int16_t lv) { Apply(tableIndex, lv); }

  // Re-targets at another skill or level; rows not found keep the old ones.
  void Apply(int64_t tableIndex, int16_t lv);
  void SetupLevel(int16_t lv) { _lv = lv; }

  std::string GetAutoReservationConfigKey() const;
  std::string GetSkillOrderTypeKey() const;
  std::string GetPVPSkillOrderTypeKey() const;
  void SetSkillAutoUse(bool v);
  void SetSkillOrderType(eSkillOrderType t);
  void SetPVPSkillOrderType(int32_t t);
  void SetPvpOrderType(int32_t t) { _skillPvpOrderType = static_cast<eSkillOrderType>(t); }

  bool IsUseSkill(uint64_t charUid, int32_t curSp, int32_t curCharLv) const;
  bool IsSkillLock() const;
  bool IsForceSkillLock() const;
  void ForceSkillLock();
  void AddSkillUseCount() { ++_skillUseCount; }
  void InitSkillUseCount() { _skillUseCount = 0; }

  int64_t TableIndex() const { return _tableIndex; }
  int16_t Level() const { return _lv; }
  bool IsAutoUse() const { return _isAutoUse; }
  const std::shared_ptr<tbl::cSkillBasicTable_Record>& SkillBasicTableRecord() const { return _skillBasicTableRecord; }
  const std::shared_ptr<tbl::cSkillLevelTable_Record>& SkillLevelTableRecord() const { return _skillLevelTableRecord; }
  eSkillOrderType SkillOrderType() const { return _skillOrderType; }
  int32_t SkillUseCount() const { return _skillUseCount; }
  eSkillOrderType SkillPvpOrderType() const { return _skillPvpOrderType; }

 private:
  std::string KeyOf(const char* prefix) const;

  int64_t _tableIndex = 0;
  int16_t _lv = 0;
  bool _isAutoUse = false;
  std::shared_ptr<tbl::cSkillBasicTable_Record> _skillBasicTableRecord;
  std::shared_ptr<tbl::cSkillLevelTable_Record> _skillLevelTableRecord;
  // The owning hero; weak, since the hero owns its skills.
  std::weak_ptr<cCharacterData> _linkCharacterData;
  bool _hasLink = false;
  eSkillOrderType _skillOrderType = eSkillOrderType::First;
  int32_t _skillUseCount = 0;
  float _skillForceLockEndTime = 0.0f;
  eSkillOrderType _skillPvpOrderType = eSkillOrderType::First;
};

class cStanceData {
 public:
  explicit cStanceData(const NetPacket::sNetStanceInfoT& s);
  cStanceData(int64_t stanceTableIndex, bool isLock) : _tableIndex(stanceTableIndex), _isLock(isLock) {}
  void Unlock() { _isLock = false; }
  int64_t TableIndex() const { return _tableIndex; }
  bool IsLock() const { return _isLock; }

 private:
  int64_t _tableIndex = 0;
  bool _isLock = false;
};

}  // namespace VORN
