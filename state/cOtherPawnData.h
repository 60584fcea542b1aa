#pragma once
// Another player's hero in sight (or waiting, or left sight alive).
#include <cstdint>
#include <string>
#include <vector>

#include "state/cBasePawnData.h"

namespace AiArenaLib {
struct ParamCharacter;
class AEResurrect;
}  // namespace AiArenaLib

namespace VORN {

class cSkillData;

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
  int64_t PetIdx() const { return _petIdx; }
  eNetBaronStateType BaronState() const { return _baronState; }
  void SetBaronState(eNetBaronStateType v) { _baronState = v; }
  void SetLevel(int32_t v) { _level = v; }
  void SetFamilyName(std::string v) { _familyName = std::move(v); }
  const CastingInfo& SkillCastingData() const { return _skillCastingData; }
  float MoveSpeedValue() const { return _MSPD; }
  const std::vector<float>& Stats() const { return _stats; }
  const std::vector<std::shared_ptr<cSkillData>>& SkillDatas() const { return _skillDatas; }
  int64_t BackCostumeIndex() const { return _backCostumeIndex; }

 private:
  std::string _familyName;
  int32_t _level = 0;
  eNetBaronStateType _baronState{};
  int64_t _petIdx = 0;
  CastingInfo _skillCastingData;
  std::vector<float> _stats;
  std::vector<std::shared_ptr<cSkillData>> _skillDatas;
};

}  // namespace VORN
