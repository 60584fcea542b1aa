#pragma once
// Another player's hero in sight (or waiting, or left sight alive).
#include <cstdint>
#include <string>
#include <vector>

#include "arena_sim/AiDefine.h"
#include "messages/common/CostumeRecords_generated.h"
#include "state/cBasePawnData.h"

namespace AiArenaLib {
struct ParamCharacter;
class AEResurrect;
}  // namespace AiArenaLib

namespace VORN {

class cSkillData;
class cItemData;
namespace NetPacket::C2S {
struct sNetRecv_NtfyCharacterItemUpdateT;
}

// The facing of an arena hero, in degrees: the yaw of its forward vector.
float ArenaFacingDegrees(float forwardX, float forwardZ);

class cOtherPawnData : public cBasePawnData, public std::enable_shared_from_this<cOtherPawnData> {
 public:
  static std::shared_ptr<cOtherPawnData> New() { return std::make_shared<cOtherPawnData>(); }

  void Apply(const NetPacket::sNetActorInfoT& a, const CastingInfo& castingInfo, bool isNotify,
             bool isPreferredAppear) override;
  void Apply(const NetPacket::sNetActorBaseInfoT& b);
  // An arena hero from its team record, and one the battle revives.
  void Apply(const AiArenaLib::ParamCharacter& p);
  void Apply(const AiArenaLib::AEResurrect& r);
  // A hero from plain values (tutorials, simulators); raises its appear.
  void Apply(std::string familyName, int32_t pawnId, int64_t tableIndex, int16_t lv, int64_t curStanceIndex,
             const engine::Vector3& pos, float dir);
  // A placeholder hero (a party member not yet in sight); no event.
  void ApplyDummyData(uint64_t uid, int32_t pawnId, int64_t charIndex, int32_t lv, int32_t curHp, int32_t maxHp,
                      int32_t curReinforce, const engine::Vector3& pos);
  // The costume-change notice; clothes are left to the pawn that redraws.
  void SetCostumeTableIndex(eNetCostumeType type, int64_t costumeIndex);
  // The item-update notice: one event per look that changed.
  void SetCostumeOtherPawn(const NetPacket::C2S::sNetRecv_NtfyCharacterItemUpdateT& pkt);
  void SetupBattleSpeed(float aspd, float cspd) {
    _ASPD = aspd;
    _CSPD = cspd;
  }
  // The current stance's skills at level 1; skills already held stay.
  void SetupSkillData();
  // The PvP behaviour asks; another player's hero never picks a skill here.
  bool TryGetAvailableSkill(std::shared_ptr<cSkillData>& skill) const {
    skill.reset();
    return false;
  }
  void AddEquipItemData(std::shared_ptr<cItemData> item);
  void AddEquipItemData(int32_t itemIndex);
  const std::vector<std::shared_ptr<cItemData>>& EquipItemDatas() const { return _equipItemDatas; }
  // Flat main values times one plus 1 % per point of the rate type.
  float GetEquipItemValue(eNetAbilityType valueType, eNetAbilityType valueRateType) const;
  sAttackerValue GetEquipItemAttackerOptionValue() const;
  sVictimValue GetEquipItemVictimOptionValue() const;
  sAttackerTotalValue GetAttackerTotalValue() override;
  sVictimTotalValue GetVictimTotalValue() override;
  void SetPawnPosition(eNetMoveType moveType, const engine::Vector3& pos, float dir, float moveSpeed,
                       const CastingInfo& castingInfo) override;
  void CallAppearEvent(bool isPreferredAppear) override;
  std::string GetName() const override { return _familyName; }
  int32_t GetLevel() const override { return _level; }
  ePawnType GetPawnType() const override { return ePawnType::PLAYER; }
  void CalculSkillSpeed() override { _CSPD = 1.0f; }
  void CalculAttackSpeed() override;

  const std::string& FamilyName() const { return _familyName; }
  int32_t Level() const { return _level; }
  void SetLevel(int32_t v) { _level = v; }
  void SetDymmyTableIndex(int64_t charIndex) { _tableIndex = charIndex; }
  int32_t FamilyLv() const { return _familyLv; }
  void SetFamilyLv(int32_t v) { _familyLv = v; }
  int64_t PvpRankPoint() const { return _pvpRankPoint; }
  void SetPvpRankPoint(int64_t v) { _pvpRankPoint = v; }
  AiArenaLib::eTeamSideType TeamType() const { return _teamType; }
  void SetBaronState(eNetBaronStateType v) { _baronState = v; }
  int32_t GetEquipRefineCount() const { return _weaponRefineCount; }
  int64_t PetIdx() const { return _petIdx; }
  eNetBaronStateType BaronState() const { return _baronState; }
  void SetFamilyName(std::string v) { _familyName = std::move(v); }
  // The appear record carries no hero uid; the moves name it beside the pawn
  // id, and the return from the disappeared store compares it. A move
  // without one keeps what is known.
  void TakeCharUid(uint64_t charUid) {
    if (charUid != 0) _charUid = charUid;
  }
  const CastingInfo& SkillCastingData() const { return _skillCastingData; }
  float MoveSpeedValue() const { return _MSPD; }
  const std::vector<float>& Stats() const { return _stats; }
  const std::vector<std::shared_ptr<cSkillData>>& SkillDatas() const { return _skillDatas; }

 private:
  std::string _familyName;
  int32_t _familyLv = 0;
  int64_t _pvpRankPoint = 0;
  int32_t _level = 0;
  eNetBaronStateType _baronState{};
  int64_t _petIdx = 0;
  CastingInfo _skillCastingData;
  std::vector<float> _stats;
  std::vector<std::shared_ptr<cSkillData>> _skillDatas;
  std::vector<std::shared_ptr<cItemData>> _equipItemDatas;
  AiArenaLib::eTeamSideType _teamType = AiArenaLib::eTeamSideType::Home;
};

}  // namespace VORN
