#pragma once
// The actors no player controls: monsters, mates (monsters a player
// summoned, carrying the summoner's family and a survival time) and NPCs.
#include <cstdint>
#include <memory>
#include <string>

#include "state/cBasePawnData.h"
#include "tables/gen/Enums.h"

namespace AiArenaLib {
class AEAppear;
}

namespace VORN {

namespace tbl {
struct cMonsterBasicTable_Record;
}

class cMonsterPawnData : public cBasePawnData, public std::enable_shared_from_this<cMonsterPawnData> {
 public:
  static std::shared_ptr<cMonsterPawnData> New() { return std::make_shared<cMonsterPawnData>(); }

  void SetTableIndex(int64_t monsterTableIndex);
  void SetLevel(int32_t level) { _level = level; }
  void Apply(const NetPacket::sNetActorInfoT& a, const CastingInfo& castingInfo, bool isNotify,
             bool isPreferredAppear) override;
  // A monster or mate the arena battle brings in.
  virtual void Apply(const AiArenaLib::AEAppear& e);
  void SetPawnPosition(eNetMoveType moveType, const engine::Vector3& pos, float dir, float moveSpeed,
                       const CastingInfo& castingInfo) override;
  void CallAppearEvent(bool isPreferredAppear) override;
  std::string GetName() const override;
  int32_t GetLevel() const override { return _level; }
  ePawnType GetPawnType() const override { return ePawnType::MONSTER; }
  void CalculSkillSpeed() override { _CSPD = 1.0f; }
  void CalculAttackSpeed() override { CalculTotalSpeed(); }
  void CalculMoveSpeed() override { CalculTotalSpeed(); }
  void CalculTotalSpeed() override;

  eMonsterType monsterType() const;
  const std::shared_ptr<tbl::cMonsterBasicTable_Record>& monsterBasicTableRecord() const {
    return _monsterBasicTableRecord;
  }
  int32_t PartyIndex() const { return _partyIndex; }
  const CastingInfo& SkillCastingData() const { return _skillCastingData; }
  // The monster's hit chance in percent, for the local battle computation:
  // h / (h + 3 x level) x 100 with h = buffHit + (1 + buffHitRate) x the row's HIT.
  float AttackerHitValue(float buffHit, float buffHitRate) const;
  // From the monster row and the buffs; all zero without a row.
  sAttackerTotalValue GetAttackerTotalValue() override;
  sVictimTotalValue GetVictimTotalValue() override;

 protected:
  std::shared_ptr<tbl::cMonsterBasicTable_Record> _monsterBasicTableRecord;
  int32_t _level = 0;
  int32_t _partyIndex = 0;
  CastingInfo _skillCastingData;
};

class cMatePawnData final : public cMonsterPawnData {
 public:
  void Apply(const NetPacket::sNetActorInfoT& a, const CastingInfo& castingInfo, bool isNotify,
             bool isPreferredAppear) override;
  void Apply(const AiArenaLib::AEAppear& e) override;
  // A mate already known: the record without an appear event.
  void ApplyData(const NetPacket::sNetActorInfoT& a);
  void SetSummoner(int32_t summonerPawnId);
  ePawnType GetPawnType() const override { return ePawnType::MATE; }

  int32_t SummonerPawnId() const { return _summonerPawnId; }
  const std::string& FamilyName() const { return _familyName; }
  float RemainSurvivalSec() const { return _remainSurvivalSec; }
  float RemainSurvivalSecMax() const { return _remainSurvivalSecMax; }
  float EndStartUpSuvivalSec() const { return _endStartUpSuvivalSec; }

 private:
  void ApplySummon(const NetPacket::sNetActorInfoT& a);

  int32_t _summonerPawnId = 0;
  std::string _familyName;
  float _remainSurvivalSec = 0.0f;
  float _remainSurvivalSecMax = 0.0f;
  float _endStartUpSuvivalSec = 0.0f;
};

class cNonPlayerPawnData final : public cBasePawnData {
 public:
  cNonPlayerPawnData() = default;
  cNonPlayerPawnData(int32_t spawnId, int64_t tableIndex, const engine::Vector3& pos, float dir);
  bool IsDead() const override { return false; }
  ePawnType GetPawnType() const override { return ePawnType::NPC; }
};

}  // namespace VORN
