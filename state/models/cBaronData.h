#pragma once
// The player's own outlaw state with its penalty debuffs, the player family
// being pursued on the field, the chase history and the season figures.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "messages/c2s/Outlaw_records.h"
#include "messages/common/OutlawRecords_records.h"
#include "runtime/Dictionary.h"
#include "shell/BuffData.h"
#include "state/models/ModelServices.h"
#include "tables/gen/Enums.h"

namespace VORN {

class cBasePawnData;
class cOtherPawnData;

class cBaronData {
 public:
  using HistoryPtr = std::shared_ptr<NetPacket::sNetBaronHistoryInfoT>;

  // The penalty debuffs' fixed ids: no server buff uses negative ids.
  static constexpr int64_t kPenaltySkillIndex = -7000;
  static constexpr int32_t kPenaltyBuffIds[3] = {-6999, -6998, -6997};

  // --- Properties
  const std::vector<ModelPawnRef>& Targets() const { return _targets; }
  const std::vector<std::shared_ptr<cBasePawnData>>& TargetPawnDatas() const { return _targetPawnDatas; }
  const std::vector<sBuffData>& BaronPenalty() const { return _baronPenalty; }
  const runtime::Dictionary<uint64_t, HistoryPtr>& Histories() const { return histories; }
  const NetPacket::sNetBaronSeasonInfoT& MyData() const { return _baronMyData; }
  void MyData(NetPacket::sNetBaronSeasonInfoT data) { _baronMyData = std::move(data); }
  int16_t Level() const { return info ? info->BaronLevel : 0; }
  int32_t Exp() const { return info ? info->BaronExp : 0; }
  eNetBaronStateType CurBaronState() const { return info ? info->BaronState : eNetBaronStateType::NONE; }
  uint8_t FreeTraceCnt() const { return info ? info->FreeChaseCount : 0; }
  // Seconds left in the current state.
  float RemainingTick() const;
  bool IsTargetAttack() const { return HasTarget() && _isTargetAttack; }
  int32_t PenaltyLevel() const { return _penaltyLevel; }

  // --- Own state
  void Apply(std::shared_ptr<NetPacket::sNetBaronInfoT> baronInfo_);
  void ChangeBaronState(const NetPacket::C2S::sNetRecv_ChangeBaronStateWaitT& recvPkt_);
  void UpdateBaronState(const NetPacket::C2S::sNetRecv_NtfyUpdateBaronStateT& recvPkt_);
  void UpdateBaronLv(int16_t level_);
  void RefreshBaronPenelty();

  // --- Pursuit
  void TrySetupBaronTarget(const ModelPawnRef& mainTarget_);
  void TrySetupBaronTarget(const ModelPawnRef& mainTarget_, const std::vector<ModelPawnRef>& targets_);
  void SetupBaronTarget(const std::vector<ModelPawnRef>& targets_);
  void ClearTarget();
  void RemoveTarget(int32_t pawnId_);
  bool HasTarget() const;
  bool HasTarget(int32_t pawnId_) const;
  bool TryGetBaronTarget(ModelPawnRef& target_);
  void CheckBaronTargetAttack(const std::vector<int32_t>& pawnIds_);

  // `successAct_` runs once the server has put the player into the waiting
  // state.
  void SendPkt_ChangeBaronStateWait(int32_t pawnId_, std::function<void()> successAct_);

  // --- Chases and history
  void MoveTargetTrace(bool isLevelTrace_, uint64_t targetUserUid_);
  void ModifyHistoryData(eNetBaronHistoryNtfyType modifyType_, const NetPacket::sNetBaronHistoryInfoT& data_);

  void Clear();

  // The state reads these directly.
  std::shared_ptr<NetPacket::sNetBaronInfoT> info;
  // The chase history by target family uid.
  runtime::Dictionary<uint64_t, HistoryPtr> histories;

 private:
  bool IsLiving(size_t i) const;
  void SetEndTick(int64_t remainingMs);
  void RaiseOwnBuffUpdates() const;

  std::vector<ModelPawnRef> _targets;
  std::vector<std::shared_ptr<cBasePawnData>> _targetPawnDatas;
  bool _isTargetAttack = false;
  double _baronEndTick = 0;
  int32_t _penaltyLevel = 0;
  std::vector<sBuffData> _baronPenalty;
  NetPacket::sNetBaronSeasonInfoT _baronMyData;
};

}  // namespace VORN
