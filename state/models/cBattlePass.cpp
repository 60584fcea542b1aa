/*
 * Keeps the points, step, rewards and missions of the battle passes, and sends the claims and step
 * purchases. SetBattlePassInfo turns the server's points into a step and builds one reward entry
 * per table step, with received, bought and claimable flags for its tracks. Mission updates,
 * purchases and replies then change those shared entries in place, and the main panel's alarm
 * follows the claimable flags. Missions have to be set before their updates arrive, and a pass
 * needs its points before an update can earn more; otherwise the update is logged and earns
 * nothing.
 */
#include "state/models/cBattlePass.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "engine/Any.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "messages/c2s/BattlePass_records.h"
#include "messages/common/EventRecords_records.h"
#include "messages/common/ItemFlags.h"
#include "messages/common/ItemRecords_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/DateTime.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/RequestGlue.h"
#include "state/cItemData.h"
#include "state/models/ModelServices.h"
#include "state/models/ModelTables.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "tables/gen/cBattlePassBasicTable.h"
#include "tables/gen/cBattlePassDetailTable.h"
#include "tables/gen/cBattlePassMissionTable.h"
#include "tables/gen/cItemBasicTable.h"

namespace VORN {

namespace {

namespace BattlePassC2S = NetPacket::C2S;
using BattlePassStepRow = std::shared_ptr<tbl::cBattlePassDetailTable_Record>;

// The step rows of one pass, in table order (ascending PASS_STEP).
std::vector<BattlePassStepRow> BattlePassSteps(int64_t passIdx) {
  // Walks the whole detail table on each call. BattlePassStepFromPoints depends on the order of
  // the rows, so it must not be lost here.
  std::vector<BattlePassStepRow> out;
  models::ForEachRow(TableManager::battlePassDetailTable(), [&](const BattlePassStepRow& row) {
    if (row->BATTLE_PASS_INDEX == passIdx) out.push_back(row);
  });
  return out;
}

// The table's STEP_POINT is 64-bit; the pass counts its points in 32 bits.
int32_t BattlePassStepPoint(const tbl::cBattlePassDetailTable_Record& row) {
  return static_cast<int32_t>(row.STEP_POINT);
}

// Gives 0 when the pass has no rows.
int32_t BattlePassLargestStep(const std::vector<BattlePassStepRow>& rows) {
  int32_t largest = 0;
  for (const auto& row : rows) largest = std::max(largest, row->PASS_STEP);
  return largest;
}

// STEP_POINT is the cost of that one step, not a running total, so the costs are taken off in turn
// until one cannot be paid. With costs 100, 200 and 300, 250 points leave 150 after step 1 and
// fall short at step 2, which gives step 1. Paying a cost exactly counts as reaching the step, so
// 300 points give step 2, and 600 or more give the largest step. Fewer than 100 points give 0.
int32_t BattlePassStepFromPoints(const std::vector<BattlePassStepRow>& rows, int32_t points) {
  int64_t remain = points;
  for (const auto& row : rows) {
    remain -= BattlePassStepPoint(*row);
    if (remain < 0) return runtime::WrapSub(row->PASS_STEP, 1);
  }
  return BattlePassLargestStep(rows);
}

// The skip day is a UTC date text; one that reads as no date never opens.
bool BattlePassIsOpenDay(const tbl::cBattlePassDetailTable_Record& row) {
  try {
    // Open from the very moment of the skip day onward, since only an earlier time fails the test.
    return !(runtime::DateTime::UtcNow() < Arvelin::Extensions::ToDateTimeUtc(row.PASS_STEP_SKIP_DAY));
  } catch (const std::exception& e) {
    MyDebug::LogErrorFormat("cBattlePass : PASS_STEP_SKIP_DAY '{0}' of pass {1} step {2} is not a date: {3}",
                            {row.PASS_STEP_SKIP_DAY.view(), row.BATTLE_PASS_INDEX, row.PASS_STEP, std::string(e.what())});
    return false;
  }
}

// Null when the item table has no such row, so a track without a reward at a step simply holds no
// item.
std::shared_ptr<cItemData> BattlePassItem(int64_t itemIndex, int64_t count) {
  if (!models::Row(TableManager::itemBasicTable(), itemIndex)) return nullptr;
  return std::make_shared<cItemData>(itemIndex, count);
}

void BattlePassNetLog(std::string_view line) { MyDebug::Log(line); }

EventManager* BattlePassBus() { return EventManager::inst(); }

}  // namespace

// ---- State from the pushes -----------------------------------------------------

void cBattlePass::Init() {
  _battlePassIndexList.clear();
  _battlePassStepInfos.Clear();
  _battlePassInfos.Clear();
  _battlePassMissionInfos.Clear();
}

// Works in three stages: the base entries give the bought and received flags, the points give the
// steps, and the table rows then join both into reward entries. Reward entries already held are
// kept as they are, while step infos are replaced, so a list that should rebuild the flags needs
// Init first.
void cBattlePass::SetBattlePassInfo(const BaseList& recvPkt_, const StepList& recvPktStep_) {
  using Track = eNetBattlePassType;
  runtime::Dictionary<int64_t, runtime::Dictionary<Track, bool>> isBuy;
  runtime::Dictionary<int64_t, runtime::Dictionary<Track, uint32_t>> rewardBits;
  for (const auto& base : recvPkt_) {
    if (!base) continue;
    if (std::find(_battlePassIndexList.begin(), _battlePassIndexList.end(), base->PassIdx) ==
        _battlePassIndexList.end())
      _battlePassIndexList.push_back(base->PassIdx);
    // TryAdd leaves the rewards of a pass that is already held in place. The two local maps are
    // filled anew on each call.
    _battlePassInfos.TryAdd(base->PassIdx, RewardMap{});
    isBuy.TryAdd(base->PassIdx, runtime::Dictionary<Track, bool>{});
    rewardBits.TryAdd(base->PassIdx, runtime::Dictionary<Track, uint32_t>{});
    // One entry per pass and track: a repeat is outside the format, the
    // first one stands.
    if (!isBuy.Find(base->PassIdx)->TryAdd(base->Type, base->IsBuy) ||
        !rewardBits.Find(base->PassIdx)->TryAdd(base->Type, base->RewardBit))
      MyDebug::LogErrorFormat("cBattlePass : pass {0} lists track {1} twice; the first entry is kept",
                              {base->PassIdx, static_cast<int32_t>(base->Type)});
  }

  for (const auto& point : recvPktStep_) {
    if (!point) continue;
    const auto rows = BattlePassSteps(point->PassIdx);
    // Without rows no step can be worked out, so the pass gets no step info, and the code further
    // down treats it as a pass without points.
    if (rows.empty()) {
      MyDebug::LogErrorFormat("cBattlePass : no BattlePassDetailTable rows for pass {0}", {point->PassIdx});
      continue;
    }
    // A new object each time, not an edit of the held one: the step purchase compares pointers to
    // notice that a list arrived while it waited for its reply.
    auto info = std::make_shared<cBattlePassStepInfo>();
    info->point = point->Point;
    info->step = BattlePassStepFromPoints(rows, point->Point);
    _battlePassStepInfos.Set(point->PassIdx, std::move(info));
  }

  models::ForEachRow(TableManager::battlePassDetailTable(), [&](const BattlePassStepRow& row) {
    RewardMap* rewards = _battlePassInfos.Find(row->BATTLE_PASS_INDEX);
    const auto* passBits = rewardBits.Find(row->BATTLE_PASS_INDEX);
    const auto* passBought = isBuy.Find(row->BATTLE_PASS_INDEX);
    // Skips table rows of passes the server did not list, and steps that already have an entry.
    if (!rewards || !passBits || !passBought || rewards->ContainsKey(row->PASS_STEP)) return;
    const auto& bits = *passBits;
    const auto& bought = *passBought;
    if (row->PASS_STEP < 1 || row->PASS_STEP > 32)
      MyDebug::LogErrorFormat("cBattlePass : pass {0} step {1} has no received flag (steps are 1 to 32)",
                              {row->BATTLE_PASS_INDEX, row->PASS_STEP});
    // A track the server sent no entry for reads as not received, and likewise as not bought
    // below.
    const auto received = [&](Track track) {
      const uint32_t* b = bits.Find(track);
      return b && NetPacket::IsBattlePassStepClaimed(*b, row->PASS_STEP);
    };
    const auto isBought = [&](Track track) {
      const bool* b = bought.Find(track);
      return b && *b;
    };

    auto info = std::make_shared<cBattlePassRewardInfo>();
    info->battlePassIndex = row->BATTLE_PASS_INDEX;
    info->step = row->PASS_STEP;
    info->isFreeRewarded = received(Track::FREE);
    info->isPremiumRewarded = received(Track::PREMIUM);
    info->isPremiumPlusRewarded = received(Track::PREMIUM_PLUS);
    info->isPremiumBuy = isBought(Track::PREMIUM);
    info->isPremiumPlusBuy = isBought(Track::PREMIUM_PLUS);
    info->freeItemData = BattlePassItem(row->REWARD_ITEM_INDEX_01, row->REWARD_VALUE_01);
    info->premiumItemData = BattlePassItem(row->REWARD_ITEM_INDEX_02, row->REWARD_VALUE_02);
    info->premiumPlusItemData = BattlePassItem(row->REWARD_ITEM_INDEX_03, row->REWARD_VALUE_03);
    info->isOpenDay = BattlePassIsOpenDay(*row);
    const auto stepInfo = StepInfo(row->BATTLE_PASS_INDEX);
    // Needs the step infos from the loop above. With step 5 reached, a bought and unreceived
    // premium reward of step 3 becomes claimable, while the entry of step 6 keeps its claimable
    // flags as constructed. The free track needs no purchase.
    if (stepInfo && stepInfo->step >= row->PASS_STEP) {
      info->isFreeAbleReward = !info->isFreeRewarded;
      info->isPremiumAbleReward = info->isPremiumBuy && !info->isPremiumRewarded;
      info->isPremiumPlusAbleReward = info->isPremiumPlusBuy && !info->isPremiumPlusRewarded;
    }
    rewards->Add(row->PASS_STEP, std::move(info));
  });
}

void cBattlePass::SetBattleMissionInfo(const MissionList& recvPkt_) {
  using MissionRow = std::shared_ptr<tbl::cBattlePassMissionTable_Record>;
  // First gives each mission of the table an entry, so missions the server does not mention exist
  // too. TryAdd keeps entries already held, with their counts.
  models::ForEachRow(TableManager::battlePassMissionTable(), [&](const MissionRow& row) {
    _battlePassMissionInfos.TryAdd(row->BATTLE_PASS_INDEX, MissionMap{});
    auto info = std::make_shared<cBattlePassMissionInfo>();
    info->missionRecord = row;
    _battlePassMissionInfos.Find(row->BATTLE_PASS_INDEX)->TryAdd(row->PASS_MISSION, std::move(info));
  });
  for (const auto& entry : recvPkt_) {
    if (!entry) continue;
    const MissionMap* missions = _battlePassMissionInfos.Find(entry->PassIdx);
    std::shared_ptr<cBattlePassMissionInfo> mission;
    // The server's SubIdx is matched against the table's PASS_MISSION; a mission the table does
    // not know is logged and skipped, and the rest are still read.
    if (!missions || !missions->TryGetValue(static_cast<int32_t>(entry->SubIdx), mission) || !mission) {
      MyDebug::LogErrorFormat("cBattlePass : unknown mission {0} of pass {1} dropped", {entry->SubIdx, entry->PassIdx});
      continue;
    }
    mission->nowCount = entry->NowCnt;
    mission->dailyCount = entry->DailyClearCnt;
    mission->totalCount = entry->TotalCount;
  }
}

void cBattlePass::SetBattleMissionUpdate(const NetPacket::sNetBattlePassMissionInfoT& info_) {
  const MissionMap* missions = _battlePassMissionInfos.Find(info_.PassIdx);
  std::shared_ptr<cBattlePassMissionInfo> mission;
  if (!missions || !missions->TryGetValue(static_cast<int32_t>(info_.SubIdx), mission) || !mission) {
    MyDebug::LogErrorFormat("cBattlePass : update of unknown mission {0} of pass {1} dropped",
                            {info_.SubIdx, info_.PassIdx});
    return;
  }
  // Read before the counts are overwritten, since the points earned come from the difference. The
  // counts themselves are stored before any of the returns below, so they stay current even when
  // nothing is earned.
  const int32_t oldDaily = mission->dailyCount;
  mission->nowCount = info_.NowCnt;
  mission->dailyCount = info_.DailyClearCnt;
  mission->totalCount = info_.TotalCount;

  const auto& record = mission->missionRecord;
  // Points come only from a daily count that rises. A repeated update (3 to 3) or a count that
  // starts over (5 to 0) earns nothing.
  if (!record || oldDaily >= info_.DailyClearCnt) return;
  // A limit of 0 means no limit. With a limit of 5, going from 4 to 5 still earns points, and
  // going from 5 to 6 does not.
  if (record->LIMIT_NUMBER != 0 && info_.DailyClearCnt > record->LIMIT_NUMBER) return;
  const auto stepInfo = StepInfo(info_.PassIdx);
  if (!stepInfo) {
    MyDebug::LogErrorFormat("cBattlePass : mission update for pass {0} without points dropped", {info_.PassIdx});
    return;
  }
  // Already at the last step: nothing more to earn.
  if (stepInfo->step == BattlePassLargestStep(BattlePassSteps(info_.PassIdx))) return;
  // Pays for each completion since the last update: from 2 to 4 at 50 points each earns 100.
  const int32_t earned = runtime::WrapMul(runtime::WrapSub(info_.DailyClearCnt, oldDaily), record->PASS_POINT);
  stepInfo->point = runtime::WrapAdd(stepInfo->point, earned);

  const int32_t newStep = CalculateStep(info_.PassIdx);
  // The stored step stays: the screens compute the current one.
  if (newStep <= stepInfo->step || newStep < 1) return;
  // Goes over all steps up to the new one, not just those gained. As the stored step does not
  // move, later updates come through here again, which only sets the same flags once more. Here a
  // track also needs an item to become claimable.
  const bool any = MarkAbleUpTo(info_.PassIdx, newStep, [](cBattlePassRewardInfo& r) {
    bool set = false;
    if (!r.isFreeRewarded && r.freeItemData) set = r.isFreeAbleReward = true;
    if (!r.isPremiumRewarded && r.isPremiumBuy && r.premiumItemData) set = r.isPremiumAbleReward = true;
    if (!r.isPremiumPlusRewarded && r.isPremiumPlusBuy && r.premiumPlusItemData) set = r.isPremiumPlusAbleReward = true;
    return set;
  });
  // Only ever switches the alarm on; switching it off is left to ShowRunMainRedDot.
  if (any)
    if (DataManager* dm = DataManager::inst()) dm->ShowRunMainPanelMenuAlarm(ePanelBtnType::BATTLE_PASS);
}

// Works the step out from the current points, so it can be ahead of the stored `step`. The 0 for a
// pass without points looks the same as the 0 of a pass below its first step.
int32_t cBattlePass::CalculateStep(int64_t passIdx_) const {
  const auto stepInfo = StepInfo(passIdx_);
  if (!stepInfo) {
    MyDebug::LogErrorFormat("cBattlePass.CalculateStep : pass {0} has no points", {passIdx_});
    return 0;
  }
  return BattlePassStepFromPoints(BattlePassSteps(passIdx_), stepInfo->point);
}

void cBattlePass::BuyPremiumProduct(int64_t productIdx_) {
  // Without this, 0 would match any row that holds 0 in a product column.
  if (productIdx_ == 0) return;
  using PassRow = std::shared_ptr<tbl::cBattlePassBasicTable_Record>;
  const auto* passes = TableManager::battlePassBasicTable();
  PassRow pass;
  eNetBattlePassType track = eNetBattlePassType::NONE;
  // The walk cannot be stopped from inside, so testing `pass` is what makes the first match stand.
  // The third product column is searched only when no row matched on the second.
  models::ForEachRow(passes, [&](const PassRow& row) {
    if (!pass && row->PRODUCT_INDEX_02 == productIdx_) {
      pass = row;
      track = row->PASS_TYPE_02;
    }
  });
  if (!pass)
    models::ForEachRow(passes, [&](const PassRow& row) {
      if (!pass && row->PRODUCT_INDEX_03 == productIdx_) {
        pass = row;
        track = row->PASS_TYPE_03;
      }
    });
  if (!pass) {
    MyDebug::LogErrorFormat("cBattlePass.BuyPremiumProduct : no pass sells product {0}", {productIdx_});
    return;
  }
  const int64_t passIdx = pass->BATTLE_PASS_INDEX;
  RewardMap* rewards = _battlePassInfos.Find(passIdx);
  if (!rewards) {
    MyDebug::LogErrorFormat("cBattlePass.BuyPremiumProduct : pass {0} is not held", {passIdx});
    return;
  }
  const auto stepInfo = StepInfo(passIdx);
  // Without step info this is 0: the purchase is still noted on each entry, but no step from 1 up
  // becomes claimable.
  const int32_t reached = stepInfo ? stepInfo->step : 0;
  // The bought flag goes on all steps, the claimable one only on those reached. With step 4 of 10
  // reached, 1 to 4 can be claimed at once if not yet received, and 5 to 10 are merely marked as
  // bought.
  for (auto& [step, info] : *rewards) {
    if (!info) continue;
    // A received reward stays received, whatever reports the purchase again.
    if (track == eNetBattlePassType::PREMIUM_PLUS) {
      info->isPremiumPlusBuy = true;
      if (reached >= info->step && !info->isPremiumPlusRewarded) info->isPremiumPlusAbleReward = true;
    } else if (track == eNetBattlePassType::PREMIUM) {
      info->isPremiumBuy = true;
      if (reached >= info->step && !info->isPremiumRewarded) info->isPremiumAbleReward = true;
    }
  }
  // Raised after the flags are set, so a listener that reads the rewards sees the purchase.
  if (auto* bus = BattlePassBus()) bus->OnEventPayment(passIdx);
  ShowRunMainRedDot();
}

// ---- Requests ---------------------------------------------------------------------

void cBattlePass::SendPkt_BattlePassReward(int64_t passIdx_, eNetBattlePassType type_, int32_t step_,
                                           std::function<void()> act_) {
  auto info = RewardInfo(passIdx_, step_);
  if (!info) {
    MyDebug::LogErrorFormat("cBattlePass.SendPkt_BattlePassReward : unknown pass {0} step {1}", {passIdx_, step_});
    return;
  }
  BattlePassNetLog("SendPkt_BattlePassReward");
  // The reply handler shares ownership of the reward entry, so the entry outlives an Init that
  // happens in between. It holds `this` as a plain pointer, though, so the model has to live until
  // the reply is in.
  statedetail::SendOrRefuse<BattlePassC2S::sNetRecv_BattlePassRewardT>(
      [&](NetworkManager& nm, auto cb) { nm.SendBattlePassReward(passIdx_, type_, step_, std::move(cb)); },
      [this, info = std::move(info), passIdx_, type_, act_ = std::move(act_)](
          std::shared_ptr<BattlePassC2S::sNetRecv_BattlePassRewardT> reply) {
        if (reply->Result != eNetResultType::SUCCESS) {
          // Silent for the player: the track stays claimable.
          MyDebug::LogErrorFormat("cBattlePass.SendPkt_BattlePassReward : refused ({0})",
                                  {EnumText(reply->Result)});
          return;
        }
        BattlePassNetLog("RecvPkt_BattlePassReward");
        std::shared_ptr<cItemData> item;
        // The claimable flag is cleared together with setting the received one; otherwise the
        // alarm would stay on for a reward already taken. Another track value changes no flag and
        // leaves `item` null.
        switch (type_) {
          case eNetBattlePassType::PREMIUM_PLUS:
            info->isPremiumPlusAbleReward = false;
            info->isPremiumPlusRewarded = true;
            item = info->premiumPlusItemData;
            break;
          case eNetBattlePassType::PREMIUM:
            info->isPremiumAbleReward = false;
            info->isPremiumRewarded = true;
            item = info->premiumItemData;
            break;
          case eNetBattlePassType::FREE:
            info->isFreeAbleReward = false;
            info->isFreeRewarded = true;
            item = info->freeItemData;
            break;
          default:
            break;
        }
        if (act_) act_();
        std::vector<std::shared_ptr<cItemData>> items;
        if (item) items.push_back(item);
        // The toast opens even without an item, with an empty list.
        ModelServices::Windows().OpenWindow(
            "UIPopup_Toast_Rewad_Mini", engine::AnyList{TableManager::GetLocalizeString("UI_GET_REWARD"), items});
        // Has to come after the flags have changed, because it decides between showing and hiding
        // by looking at them.
        ShowRunMainRedDot();
        if (auto* bus = BattlePassBus()) bus->OnEventRedDotActive(passIdx_);
      });
}

void cBattlePass::SendPkt_BattlePassRewardAll(int64_t passIdx_, std::function<void()> act_) {
  // Only asks whether the pass is held; whether anything is claimable is left to the server.
  if (!_battlePassInfos.ContainsKey(passIdx_)) {
    MyDebug::LogErrorFormat("cBattlePass.SendPkt_BattlePassRewardAll : unknown pass {0}", {passIdx_});
    return;
  }
  BattlePassNetLog("SendPkt_BattlePassRewardAll");
  statedetail::SendOrRefuse<BattlePassC2S::sNetRecv_BattlePassRewardAllT>(
      [&](NetworkManager& nm, auto cb) { nm.SendBattlePassRewardAll(passIdx_, std::move(cb)); },
      [this, passIdx_, act_ = std::move(act_)](std::shared_ptr<BattlePassC2S::sNetRecv_BattlePassRewardAllT> reply) {
        if (reply->Result != eNetResultType::SUCCESS) {
          MyDebug::LogErrorFormat("cBattlePass.SendPkt_BattlePassRewardAll : refused ({0})",
                                  {EnumText(reply->Result)});
          return;
        }
        BattlePassNetLog("RecvPkt_BattlePassRewardAll");
        std::vector<std::shared_ptr<cItemData>> items;
        // The panel shows what the server says it gave, not what the table lists for the steps.
        for (const auto& e : reply->ItemList.Items())
          if (e) items.push_back(std::make_shared<cItemData>(e->ItemIdx, e->ItemCnt));
        // The received flags are derived here rather than read from the reply's item list:
        // whatever was marked claimable is taken as received. The claimable flags must be cleared
        // last, since the three lines before read them.
        if (RewardMap* rewards = _battlePassInfos.Find(passIdx_)) {
          for (auto& [step, info] : *rewards) {
            if (!info) continue;
            if (info->isFreeAbleReward) info->isFreeRewarded = true;
            if (info->isPremiumAbleReward) info->isPremiumRewarded = true;
            if (info->isPremiumPlusAbleReward) info->isPremiumPlusRewarded = true;
            info->isFreeAbleReward = info->isPremiumAbleReward = info->isPremiumPlusAbleReward = false;
          }
        }
        ModelServices::Windows().OpenWindow("UIPanel_QuestComplete",
                                            engine::AnyList{eCompletePanel::EVENT, items, passIdx_});
        if (act_) act_();
        ShowRunMainRedDot();
        if (auto* bus = BattlePassBus()) bus->OnEventRedDotActive(passIdx_);
      });
}

void cBattlePass::SendPkt_BattlePassNextStepOpen(int64_t passIdx_, int32_t applyStep_, std::function<void()> act_) {
  const auto info = RewardInfo(passIdx_, applyStep_);
  auto stepInfo = StepInfo(passIdx_);
  if (!info || !stepInfo) {
    MyDebug::LogErrorFormat("cBattlePass.SendPkt_BattlePassNextStepOpen : unknown pass {0} step {1}",
                            {passIdx_, applyStep_});
    return;
  }
  // A step already reached needs no purchase, so this ends without a message.
  if (stepInfo->step >= applyStep_) return;
  if (!info->isOpenDay) {
    Utils::OpenMsg("UI_POPUP_BATTLEPASS_REACH_PERIOD_LACK");
    return;
  }
  BattlePassNetLog("SendPkt_BattlePassNextStepOpen");
  // Holding the old step info also keeps it alive, so a newer one cannot get the same address and
  // pass for it in the comparison below.
  statedetail::SendOrRefuse<BattlePassC2S::sNetRecv_BattlePassStepUpT>(
      [&](NetworkManager& nm, auto cb) { nm.SendBattlePassStepUp(passIdx_, applyStep_, std::move(cb)); },
      [this, stepInfo = std::move(stepInfo), passIdx_, applyStep_, act_ = std::move(act_)](
          std::shared_ptr<BattlePassC2S::sNetRecv_BattlePassStepUpT> reply) {
        // Only the lack of currency is told to the player; other refusals are just logged. In both
        // cases neither the points nor the flags change and `act_` is not run.
        switch (reply->Result) {
          case eNetResultType::SUCCESS:
            break;
          case eNetResultType::NOT_ENOUGH_FESO:
            Utils::OpenMsg("ERRMSG_BATTELPASS_SKIP_REQUIRE_FESO_LACK");
            return;
          default:
            MyDebug::LogErrorFormat("RecvPkt_BattlePassStepUp : {0}", {static_cast<int32_t>(reply->Result)});
            return;
        }
        BattlePassNetLog("RecvPkt_BattlePassStepUp");
        // A new info list that arrived meanwhile already holds the server's
        // points: adding the bought steps again would count them twice.
        if (StepInfo(passIdx_) == stepInfo) {
          // Adds the full cost of each bought step, so points already collected towards the next
          // one are kept. With costs 100, 200 and 300, a player with 150 points at step 1 who buys
          // step 2 has 350, which gives step 2 with 50 left over.
          for (const auto& row : BattlePassSteps(passIdx_))
            if (row->PASS_STEP > stepInfo->step && row->PASS_STEP <= applyStep_)
              stepInfo->point = runtime::WrapAdd(stepInfo->point, BattlePassStepPoint(*row));
          // Has to follow the loop, which selects rows by the old step. Unlike a mission update, a
          // purchase does move the stored step.
          stepInfo->step = CalculateStep(passIdx_);
          // Unlike the rule for mission updates, this one does not ask whether the track has an
          // item.
          MarkAbleUpTo(passIdx_, stepInfo->step, [](cBattlePassRewardInfo& r) {
            bool set = false;
            if (!r.isFreeRewarded) set = r.isFreeAbleReward = true;
            if (!r.isPremiumRewarded && r.isPremiumBuy) set = r.isPremiumAbleReward = true;
            if (!r.isPremiumPlusRewarded && r.isPremiumPlusBuy) set = r.isPremiumPlusAbleReward = true;
            return set;
          });
        } else {
          MyDebug::LogErrorFormat("RecvPkt_BattlePassStepUp : pass {0} was refreshed meanwhile", {passIdx_});
        }
        // The event, the callback and the alarm follow in both cases, also when a newer list has
        // replaced the step info.
        if (auto* bus = BattlePassBus()) bus->OnEventPayment(passIdx_);
        if (act_) act_();
        ShowRunMainRedDot();
      });
}

// ---- Checks -------------------------------------------------------------------------

bool cBattlePass::FindReward(const RewardMap& enumrable_) {
  for (const auto& [step, info] : enumrable_)
    if (info && info->HasAbleReward()) return true;
  return false;
}

bool cBattlePass::CheckAbleReward() const {
  for (const auto& [pass, rewards] : _battlePassInfos)
    if (FindReward(rewards)) return true;
  return false;
}

// An unknown pass counts as having nothing to claim.
bool cBattlePass::CheckAbleReward(int64_t battlePassIdx_) const {
  const RewardMap* rewards = _battlePassInfos.Find(battlePassIdx_);
  return rewards && FindReward(*rewards);
}

// Looks at all passes together, so claiming the last reward of one pass keeps the alarm on while
// another still has something.
void cBattlePass::ShowRunMainRedDot() const {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  if (CheckAbleReward())
    dm->ShowRunMainPanelMenuAlarm(ePanelBtnType::BATTLE_PASS);
  else
    dm->HideRunMainPanelMenuAlarm(ePanelBtnType::BATTLE_PASS);
}

// ---- Look-ups -----------------------------------------------------------------------

std::shared_ptr<cBattlePassStepInfo> cBattlePass::StepInfo(int64_t passIdx) const {
  std::shared_ptr<cBattlePassStepInfo> info;
  _battlePassStepInfos.TryGetValue(passIdx, info);
  return info;
}

// Null if either the pass or the step is unknown; otherwise the shared entry, which callers may
// change in place.
std::shared_ptr<cBattlePassRewardInfo> cBattlePass::RewardInfo(int64_t passIdx, int32_t step) const {
  std::shared_ptr<cBattlePassRewardInfo> info;
  if (const RewardMap* rewards = _battlePassInfos.Find(passIdx)) rewards->TryGetValue(step, info);
  return info;
}

// Applies `rule` to the held entries from step 1 to `toStep`. The rule sets the flags and returns
// whether it set one, and the result tells whether any entry did.
template <class Rule>
bool cBattlePass::MarkAbleUpTo(int64_t passIdx, int32_t toStep, Rule&& rule) {
  RewardMap* rewards = _battlePassInfos.Find(passIdx);
  if (!rewards) return false;
  // Walks the held steps rather than counting 1 to toStep, so a step number
  // the table makes huge costs nothing.
  bool any = false;
  // The rule is called before `any` is tested. The other way round, the first success would
  // short-circuit the call and leave the remaining steps unmarked.
  for (auto& [step, info] : *rewards)
    if (info && step >= 1 && step <= toStep) any = rule(*info) || any;
  return any;
}

}  // namespace VORN
