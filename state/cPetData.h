#pragma once
// The family's pets: the owned pets with their counts and battle power, the
// equipped pet and the stats its two passive skills give, new high-grade pets
// waiting for confirmation until a deadline, the egg incubators with their
// hatching timers, the daily hatch count and the filters of three pet lists.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "messages/common/Enums_generated.h"
#include "runtime/Dictionary.h"
#include "rx/Disposable.h"
#include "state/ContentModels.h"
#include "tables/gen/Enums.h"

namespace VORN {

namespace NetPacket {
struct sNetPetConfirmInfoT;
namespace C2S {
struct sNetRecv_NtfyPetInfoT;
struct sNetRecv_PetConfirmT;
}  // namespace C2S
}  // namespace NetPacket

class cPetPawnData {
 public:
  cPetPawnData(int64_t petIndex, int32_t count) { Apply(petIndex, count); }
  // A pet shown beside its owner on the map; raises the pet appear event.
  static std::shared_ptr<cPetPawnData> AppearOnMap(uint64_t familyUid, int64_t petIndex,
                                                   const engine::Vector3& summonPos);
  void Apply(int64_t petIndex, int32_t count);
  // Each ability of the four skills at level 1, weighted by the battle-power
  // row of the stat that ability type pairs with.
  void SetBattlePower(int64_t petIndex);
  uint64_t FamilyUid() const { return _familyUid; }
  int64_t Index() const { return _petIndex; }
  int32_t OverlapCnt() const { return _overlapCnt; }
  void SetOverlapCnt(int32_t v) { _overlapCnt = v; }
  int32_t BattlePower() const { return _battlePower; }
  void SetBattlePower(int32_t v) { _battlePower = v; }
  eNetGradeType PetGrade() const { return _petGrade; }

 private:
  uint64_t _familyUid = 0;
  int64_t _petIndex = 0;
  int32_t _overlapCnt = 0;
  int32_t _battlePower = 0;
  eNetGradeType _petGrade{};
};

enum class eHaveStateFilterType : int32_t { NONE = 0, HAVE = 1, NOTHAVE = 2, ALL = 2147483647 };
enum class eGradeFilterType : int32_t {
  NONE = 0, NORMAL = 2, MAGIC = 4, RARE = 8, EPIC = 16, LEGENDARY = 32, MYTHIC = 64, ALL = 2147483647
};

class cPetData {
 public:
  struct sFilterOption {
    eHaveStateFilterType haveStateType = eHaveStateFilterType::ALL;
    eGradeFilterType gradeType = eGradeFilterType::ALL;
  };
  // A new pet waiting for the player's confirmation until its deadline.
  class cPetFixationData {
   public:
    explicit cPetFixationData(const NetPacket::sNetPetConfirmInfoT& info);
    void ClearData();
    int64_t index = 0;
    int32_t sequence = 0;
    int32_t exchangeCnt = 0;
    double fixationUnixTime = 0;
    double remainTimeSec = 0;
    std::function<void()> onCompleteFunc;
    rx::Disposable disposable;
  };
  class cPetIncubationData {
   public:
    cPetIncubationData(int64_t index_, int64_t eggIndex_, double hatchUnixTime_)
        : index(index_), eggIndex(eggIndex_), hatchUnixTime(hatchUnixTime_) {}
    void Apply(int64_t eggIndex_, double hatchUnixTime_);
    void ClearData();
    int64_t index = 0;
    int64_t eggIndex = 0;
    double hatchUnixTime = 0;
    double remainTimeSec = 0;
    rx::Disposable disposable;
  };

  cPetData() = default;
  ~cPetData();
  cPetData(const cPetData&) = delete;
  cPetData& operator=(const cPetData&) = delete;

  void Init();
  // Replaces the whole pet state from the pet information push.
  void Apply(const NetPacket::C2S::sNetRecv_NtfyPetInfoT& pkt);
  void SetTotalStat();
  void SetEquipPetIndex(int64_t petIndex);
  // A removal never takes a count below 0.
  void ModifyPetData(bool add, int64_t petIndex, int32_t count);
  void AddPetFixation(std::shared_ptr<cPetFixationData> fixation);
  void ModifyPetFixationCnt(int64_t prevPetIndex, int32_t prevSequence, int64_t newPetIndex, int32_t newSequence);
  void RecvPkt_PetConfirm(const NetPacket::C2S::sNetRecv_PetConfirmT& reply);
  void AddPetEggHatching(const cPetIncubationData& data);
  void FastHatchingTime(int64_t incubatorIndex);
  void CheckFamilyLevel(int16_t level);
  bool CheckNewPet(int64_t petIndex);
  void SendPkt_PetSummon(int64_t petIndex, std::function<void(int64_t, bool)> onComplete);
  void SendPkt_PetRelease(int64_t petIndex, std::function<void(bool)> onComplete);
  std::shared_ptr<cPetPawnData> TeamManageGetPetData() const;
  // Higher battle power, then higher grade, then higher index first.
  static bool SortPetData(const cPetPawnData& a, const cPetPawnData& b);

  bool IsCompleteHatchAlarm() const { return _isCompleteHatchAlarm; }
  void SetIsCompleteHatchAlarm(bool v);
  int32_t TodayHatchCnt() const { return _todayHatchCnt; }
  void SetTodayHatchCnt(int32_t v) { _todayHatchCnt = v; }
  int64_t EquipPetIdx() const { return _equipPetIdx; }
  int64_t ResetUnixTime() const { return _resetUnixTime; }
  void SetResetUnixTime(int64_t v) { _resetUnixTime = v; }
  sFilterOption& ManageTapFilterOption() { return _manageTap; }
  sFilterOption& MixTapFilterOption() { return _mixTap; }
  sFilterOption& TeamSettingOption() { return _teamSetting; }
  const StatTotals& TotalStat() const { return _totalStat; }
  runtime::Dictionary<int64_t, std::shared_ptr<cPetPawnData>>& HavePetDatas() { return _havePetDatas; }
  const std::vector<std::shared_ptr<cPetFixationData>>& HavePetFixationDatas() const { return _havePetFixationDatas; }
  const std::vector<std::shared_ptr<cPetIncubationData>>& HaveIncubationDatas() const { return _haveIncubationDatas; }
  const std::vector<int64_t>& NewPetIdxs() const { return _newPetIdxs; }

 private:
  void ClearTimers();
  void SendPetConfirm(const std::shared_ptr<cPetFixationData>& fixation);
  void RemoveFixation(size_t at);

  bool _isCompleteHatchAlarm = false;
  int32_t _todayHatchCnt = 0;
  int64_t _equipPetIdx = 0;
  int64_t _resetUnixTime = 0;
  sFilterOption _manageTap;
  sFilterOption _mixTap;
  sFilterOption _teamSetting;
  runtime::Dictionary<int64_t, std::shared_ptr<cPetPawnData>> _havePetDatas;
  std::vector<std::shared_ptr<cPetFixationData>> _havePetFixationDatas;
  std::vector<std::shared_ptr<cPetIncubationData>> _haveIncubationDatas;
  std::vector<int64_t> _newPetIdxs;
  StatTotals _totalStat;
};

}  // namespace VORN
