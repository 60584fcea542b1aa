#pragma once
// The family (the account-level character) with the stat total of its active
// ability preset, the family's formation levels, the record the team screens
// attach to a hero slot, and the collection book's bonus totals as the stat
// road reads them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "messages/common/Enums_generated.h"
#include "messages/common/NetList.h"
#include "state/ContentModels.h"

namespace VORN {

namespace NetPacket {
struct sNetFamilyAbilityPresetInfoT;
struct sNetFamilyAbilityInfoT;
struct sNetFormationInfoT;
}  // namespace NetPacket

class UISlot_PlayerCharacter;

class cFamilyData {
 public:
  uint64_t userUid = 0;
  std::string name;
  int16_t level = 0;
  int64_t exp = 0;
  int16_t abilityPoint = 0;
  int16_t abilityPresetNum = 0;
  runtime::Dictionary<int16_t, std::shared_ptr<NetPacket::sNetFamilyAbilityPresetInfoT>> abilityPresetInfos;
  bool initDetailInfo = false;
  std::vector<int64_t> pepresentativeCharIdxList;
  int64_t battlePowerRewardStep = 0;
  std::string introduce;
  bool hasIntroduce = false;
  StatTotals totalAbilityStat;

  // Stores the preset under its number; absent lists become empty and an
  // unnamed preset takes its localised default name.
  void SetFamilyAbilityInfo(const std::shared_ptr<NetPacket::sNetFamilyAbilityPresetInfoT>& preset);
  void UpdateAbilityPresetInfo(const std::shared_ptr<NetPacket::sNetFamilyAbilityPresetInfoT>& preset);
  // Rebuilds the totals of the active preset.
  void UpdateAbilityStat();
  void AddStat(const NetPacket::NetList<std::shared_ptr<NetPacket::sNetFamilyAbilityInfoT>>& list);
};

class cFormationData {
 public:
  runtime::Dictionary<int64_t, std::shared_ptr<NetPacket::sNetFormationInfoT>>& FormationInfos() {
    return _formationInfos;
  }
  // 1 for a formation never received.
  int32_t CurFormationLevel(int64_t formationIndex) const;

 private:
  runtime::Dictionary<int64_t, std::shared_ptr<NetPacket::sNetFormationInfoT>> _formationInfos;
};

// What a team screen attaches to one hero slot; the screen sets the flags
// and callbacks.
class cCharacterSlotSyncData {
 public:
  cCharacterSlotSyncData(int64_t characterIndex_, uint64_t characterUid_, int32_t slotNumber_)
      : characterIndex(characterIndex_), characterUid(characterUid_), slotNumber(slotNumber_) {}
  int64_t characterIndex = 0;
  uint64_t characterUid = 0;
  int32_t slotNumber = 0;
  bool showLevel = false;
  bool isRegistried = false;
  bool showDetailIcon = false;
  std::function<void(UISlot_PlayerCharacter*, int64_t, const std::string&)> actClick;
  std::function<void(int32_t)> actArrow;
};


}  // namespace VORN

