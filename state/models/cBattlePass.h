#pragma once
// The battle passes: seasons of numbered steps (1 to 32), each with a reward
// on the free, premium and premium-plus tracks, reached by the pass points
// that daily missions earn or bought ahead once their day has come. The game
// server pushes the state whole; the model derives per step and track
// whether the reward is received, bought and claimable, wraps the claim and
// step-purchase requests and keeps the field HUD's battle-pass red dot.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/Dictionary.h"
#include "tables/gen/Enums.h"
#include "tables/gen/TableForward.h"

namespace VORN {

namespace NetPacket {
struct sNetBattlePassBaseInfoT;
struct sNetBattlePassPointInfoT;
struct sNetBattlePassMissionInfoT;
}  // namespace NetPacket

class cItemData;

class cBattlePassStepInfo {
 public:
  int32_t step = 0;   // steps completed
  int32_t point = 0;  // pass points
};

class cBattlePassRewardInfo {
 public:
  int64_t battlePassIndex = 0;
  int32_t step = 0;
  // The step's skip day has come: it may be bought ahead.
  bool isOpenDay = false;
  bool isPremiumBuy = false;
  bool isPremiumPlusBuy = false;
  bool isFreeRewarded = false;
  bool isPremiumRewarded = false;
  bool isPremiumPlusRewarded = false;
  bool isFreeAbleReward = false;
  bool isPremiumAbleReward = false;
  bool isPremiumPlusAbleReward = false;
  // None when the item table lacks the track's reward item.
  std::shared_ptr<cItemData> freeItemData;
  std::shared_ptr<cItemData> premiumItemData;
  std::shared_ptr<cItemData> premiumPlusItemData;

  bool HasAbleReward() const { return isFreeAbleReward || isPremiumAbleReward || isPremiumPlusAbleReward; }
};

class cBattlePassMissionInfo {
 public:
  std::shared_ptr<tbl::cBattlePassMissionTable_Record> missionRecord;
  int32_t nowCount = 0;
  int32_t dailyCount = 0;  // completions today
  int32_t totalCount = 0;
};

class cBattlePass {
 public:
  using RewardMap = runtime::Dictionary<int32_t, std::shared_ptr<cBattlePassRewardInfo>>;
  using MissionMap = runtime::Dictionary<int32_t, std::shared_ptr<cBattlePassMissionInfo>>;
  using BaseList = std::vector<std::shared_ptr<NetPacket::sNetBattlePassBaseInfoT>>;
  using StepList = std::vector<std::shared_ptr<NetPacket::sNetBattlePassPointInfoT>>;
  using MissionList = std::vector<std::shared_ptr<NetPacket::sNetBattlePassMissionInfoT>>;

  cBattlePass() = default;
  cBattlePass(const cBattlePass&) = delete;
  cBattlePass& operator=(const cBattlePass&) = delete;

  void Init();
  // The info-list push: Init, then these two in this order.
  void SetBattlePassInfo(const BaseList& recvPkt_, const StepList& recvPktStep_);
  void SetBattleMissionInfo(const MissionList& recvPkt_);
  // The mission-update push.
  void SetBattleMissionUpdate(const NetPacket::sNetBattlePassMissionInfoT& info_);

  // The step the stored points reach; 0 for a pass without points or steps.
  int32_t CalculateStep(int64_t passIdx_) const;
  // A track product of the shop was bought (shop-buy push or reply).
  void BuyPremiumProduct(int64_t productIdx_);

  void SendPkt_BattlePassReward(int64_t passIdx_, eNetBattlePassType type_, int32_t step_,
                                std::function<void()> act_ = nullptr);
  void SendPkt_BattlePassRewardAll(int64_t passIdx_, std::function<void()> act_ = nullptr);
  void SendPkt_BattlePassNextStepOpen(int64_t passIdx_, int32_t applyStep_, std::function<void()> act_ = nullptr);

  bool CheckAbleReward() const;
  bool CheckAbleReward(int64_t battlePassIdx_) const;
  static bool FindReward(const RewardMap& enumrable_);
  void ShowRunMainRedDot() const;

  const std::vector<int64_t>& BattlePassIndexList() const { return _battlePassIndexList; }
  const runtime::Dictionary<int64_t, std::shared_ptr<cBattlePassStepInfo>>& BattlePassStepInfos() const {
    return _battlePassStepInfos;
  }
  const runtime::Dictionary<int64_t, RewardMap>& BattlePassInfos() const { return _battlePassInfos; }
  const runtime::Dictionary<int64_t, MissionMap>& BattlePassMissionInfos() const { return _battlePassMissionInfos; }

 private:
  std::shared_ptr<cBattlePassStepInfo> StepInfo(int64_t passIdx) const;
  std::shared_ptr<cBattlePassRewardInfo> RewardInfo(int64_t passIdx, int32_t step) const;
  // Steps 1 to `toStep` of the pass become claimable per the rule given.
  template <class Rule>
  bool MarkAbleUpTo(int64_t passIdx, int32_t toStep, Rule&& rule);

  std::vector<int64_t> _battlePassIndexList;
  runtime::Dictionary<int64_t, std::shared_ptr<cBattlePassStepInfo>> _battlePassStepInfos;
  runtime::Dictionary<int64_t, RewardMap> _battlePassInfos;
  runtime::Dictionary<int64_t, MissionMap> _battlePassMissionInfos;
};

}  // namespace VORN
