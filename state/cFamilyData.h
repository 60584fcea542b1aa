#pragma once
// The family (the account-level character) and the bonus totals of the
// collection book, to what the state root and the stat road read of them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "messages/common/Enums_generated.h"
#include "state/ContentModels.h"

namespace VORN {

namespace NetPacket {
struct sNetFamilyAbilityPresetInfoT;
}

class cFamilyData {
 public:
  bool initDetailInfo = false;
  uint64_t userUid = 0;
  std::string name;
  int16_t level = 0;
  int64_t exp = 0;
  int16_t abilityPoint = 0;
  int16_t abilityPresetNum = 0;
  runtime::Dictionary<int16_t, std::shared_ptr<NetPacket::sNetFamilyAbilityPresetInfoT>> abilityPresetInfos;
  std::vector<int64_t> pepresentativeCharIdxList;
  int64_t battlePowerRewardStep = 0;
  std::string introduce;
  bool hasIntroduce = false;
  StatTotals totalAbilityStat;
  int32_t updateAbilityStatCount = 0;

  void SetFamilyAbilityInfo(std::shared_ptr<NetPacket::sNetFamilyAbilityPresetInfoT> info);
  // Rebuilds the ability totals of the current preset.
  void UpdateAbilityStat() { ++updateAbilityStatCount; }
};

class cCollectionData {
 public:
  StatTotals heroTotalStat;
  StatTotals itemTotalStat;
  StatTotals petTotalStat;
  StatTotals monsterTotalStat;
  std::vector<int64_t> itemBookMarks;
  void Clear() {
    heroTotalStat.Clear();
    itemTotalStat.Clear();
    petTotalStat.Clear();
    monsterTotalStat.Clear();
  }
};

}  // namespace VORN
