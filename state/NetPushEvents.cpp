/*
 * Passes pushes on to the peerage, event and battle pass models held by the DataManager, and does
 * nothing when no DataManager exists. The handlers for whole lists first call a preparing method
 * on their model and then feed in the records, so that order has to stay. Where the event screen's
 * red dot may change, the handler raises a recheck on the event bus after the model is up to date.
 * The second half defines the NetPushState methods that book purchases in the shop and event
 * models. NetPushEventSeam gives out the single handler object.
 */
#include "state/NetPushEvents.h"

#include "messages/c2s/BattlePass_records.h"
#include "messages/c2s/CashLocker_records.h"
#include "messages/c2s/Event_records.h"
#include "messages/c2s/Mission_records.h"
#include "framework/MyDebug.h"
#include "messages/common/EventRecords_records.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cShopBasicTable.h"
#include "state/NetPushState.h"
#include "state/models/ModelTables.h"
#include "state/models/cBattlePass.h"
#include "state/models/cEventData.h"
#include "state/models/cPeerageData.h"

namespace VORN {

namespace {

// Call this after the model has been changed, since listeners recheck against what it holds at
// that moment. Without an event bus the request is dropped.
void RaiseEventRedDotCheck() {
  // Index 0 asks the event model to recheck the field screen's red dot.
  if (auto* bus = EventManager::inst()) bus->OnEventRedDotActive(0);
}

}  // namespace

void NetPushEvents::OnNtfyPeerage(const NetPacket::C2S::sNetRecv_NtfyPeerageT& pkt) {
  if (auto* dm = DataManager::inst()) dm->PeerageData().RecvPkt_NtfyUpdatePeerageData(pkt);
}

void NetPushEvents::OnNtfyEventList(const NetPacket::C2S::sNetRecv_NtfyEventListT& pkt) {
  auto* dm = DataManager::inst();
  if (!dm) return;
  auto& events = dm->EventData();
  // Runs before the loop so that it acts on the old state and not on the entries this push is
  // about to add.
  events.InitRefresh();
  for (const auto& info : pkt.Data.Items())
    if (info) events.SetEventData(info->EventIdx, info->DayBitValue, info->TodayLastKey, info->IsPaymentBuy);
  // Raised once after the loop, so the recheck sees the complete list; an empty list raises it
  // too.
  RaiseEventRedDotCheck();
}

void NetPushEvents::OnNtfyEventDetailList(const NetPacket::C2S::sNetRecv_NtfyEventDetailListT& pkt) {
  auto* dm = DataManager::inst();
  if (!dm) return;
  auto& events = dm->EventData();
  // Takes nothing from the packet and comes first, so the details that follow are applied on top
  // of its result. Null details are skipped one by one.
  events.SetAllMissionData();
  for (const auto& detail : pkt.Data.Items())
    if (detail) events.SetMissionDetailData(*detail);
}

void NetPushEvents::OnNtfyEventDetail(const NetPacket::C2S::sNetRecv_NtfyEventDetailT& pkt) {
  auto* dm = DataManager::inst();
  // Returning here also skips the red-dot recheck, as nothing has changed.
  if (!dm || !pkt.Data) return;
  dm->EventData().SetMissionDetailData(*pkt.Data);
  RaiseEventRedDotCheck();
}

void NetPushEvents::OnNtfyPaymentRefillList(const NetPacket::C2S::sNetRecv_NtfyPaymentRefillListT& pkt) {
  if (auto* dm = DataManager::inst()) dm->EventData().SetPaymentRefill(pkt.List);
}

void NetPushEvents::OnNtfyBattlePassInfoList(const NetPacket::C2S::sNetRecv_NtfyBattlePassInfoListT& pkt) {
  auto* dm = DataManager::inst();
  if (!dm) return;
  auto& pass = dm->BattlePassData();
  // Init comes before both setters; run later, it would act on the data just stored.
  pass.Init();
  pass.SetBattlePassInfo(pkt.BaseList.ToVector(), pkt.StepList.ToVector());
  pass.SetBattleMissionInfo(pkt.MissionList.ToVector());
}

void NetPushEvents::OnNtfyBattlePassMissionUpdate(const NetPacket::C2S::sNetRecv_NtfyBattlePassMissionUpdateT& pkt) {
  auto* dm = DataManager::inst();
  if (!dm) return;
  // The update is dereferenced below, so a push without Info is logged and dropped.
  if (!pkt.Info) {
    MyDebug::LogError("OnNtfyBattlePassMissionUpdate : Info == null");
    return;
  }
  dm->BattlePassData().SetBattleMissionUpdate(*pkt.Info);
}

// ---- The purchase push (NetPushState's share of the shop and event models).

std::pair<int16_t, int64_t> NetPushState::AddStepUpStepList(int64_t productIdx, int16_t step, int64_t count) {
  auto* dm = DataManager::inst();
  // The shop row is keyed by product and step together, so a known product with an unknown step
  // finds no row.
  const auto record = models::Row(TableManager::shopBasicTable(), productIdx, static_cast<int64_t>(step));
  if (!dm || !record) return {0, 0};
  const auto entry = dm->ShopData().AddStepUpStepList(productIdx, step, count, *record);
  // The pair comes from the entry the model returned, not from the arguments, so it can differ
  // from the step and count passed in. The pair 0, 0 stands for a missing DataManager, a missing
  // row or no entry alike.
  return entry ? std::pair<int16_t, int64_t>{entry->Step, entry->BuyCount} : std::pair<int16_t, int64_t>{0, 0};
}

void NetPushState::AddLimitInfoData(int64_t productIdx, int64_t count) {
  if (auto* dm = DataManager::inst()) dm->ShopData().AddLimitInfoData(productIdx, count);
}

void NetPushState::SetEventDataPayment(int64_t productIdx) {
  if (auto* dm = DataManager::inst()) dm->EventData().SetEventDataPayment(productIdx);
}

void NetPushState::SetFirstPaySetData() {
  if (auto* dm = DataManager::inst()) dm->EventData().SetFirstPaySetData();
}

void NetPushState::SetRefillPaySetData() {
  if (auto* dm = DataManager::inst()) dm->EventData().SetRefillPaySetData();
}

INetPushEvent& NetPushEventSeam() {
  // A function-local static is built on the first call and lives until the program exits, so the
  // returned reference stays valid for whoever keeps it.
  static NetPushEvents seam;
  return seam;
}

}  // namespace VORN
