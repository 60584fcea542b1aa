/*
 * Holds the open death penalties by id, the count of free recoveries used, and a timer that zeroes
 * this count after the daily reset. Server data enters through the two Apply overloads and the
 * recovery reply, which update the map, drop expired or surplus entries, rearm the timer and then
 * raise the refresh event. Expiry is judged against the device's UTC clock each time. Limits from
 * the system value table are cached, with 0 standing for not read yet.
 */
#include "state/models/cPenaltyData.h"

#include <algorithm>
#include <string>
#include <utility>

#include "framework/MyDebug.h"
#include "messages/c2s/Team_records.h"
#include "runtime/DateTime.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "rx/MainThreadScheduler.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/RequestGlue.h"
#include "tables/TableManager.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

namespace {

// Keeps the fraction of a second, so comparisons with whole-second expiry times are exact to the
// tick and not rounded.
double PenaltyNowUnix() {
  return static_cast<double>(runtime::DateTime::UtcNow().Ticks() - runtime::DateTime::UnixEpochTicks) /
         static_cast<double>(runtime::TimeSpan::TicksPerSecond);
}

int32_t PenaltySystemValue(const char* key) {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetInt32(key, 0) : 0;
}

}  // namespace

// The timer callback captures this, so it must be cancelled before the object goes away.
cPenaltyData::~cPenaltyData() { _resetFreeTicketUseCnt.Dispose(); }

// Returns copies, so the result stays valid while the caller removes entries from the map, as
// ArrangementPenaltyData does. Penalties with equal expiry keep the map's order.
std::vector<NetPacket::sNetDiePenaltyInfoT> cPenaltyData::PenaltyInfos() const {
  std::vector<NetPacket::sNetDiePenaltyInfoT> out;
  out.reserve(static_cast<size_t>(_penaltyInfoDic.Count()));
  for (const auto& [id, penalty] : _penaltyInfoDic) out.push_back(penalty);
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.ExperioedTime < b.ExperioedTime; });
  return out;
}

void cPenaltyData::ReadRecoverTime() {
  if (_diePenaltyRecoverTime == 0) _diePenaltyRecoverTime = PenaltySystemValue("CHARACTER_DIE_PENALTY_RECOVER_TIME");
}

void cPenaltyData::RaiseRefresh() {
  if (auto* bus = EventManager::inst()) bus->OnCallEvent(eEventType::PENALTY_UI_REFRESH_BTN);
}

bool cPenaltyData::IsAddPossible(const NetPacket::sNetDiePenaltyInfoT& penalty) {
  // Strictly greater: a penalty expiring at 1000 is open at 999.5 and closed at 1000.
  return static_cast<double>(penalty.ExperioedTime) > PenaltyNowUnix();
}

void cPenaltyData::Apply(const NetPacket::sNetDiePenaltyT& list) {
  ReadRecoverTime();
  // The list replaces everything held, so a penalty the server no longer names disappears here.
  _penaltyInfoDic.Clear();
  _freeTicketUseCnt = list.FreeTicketUseCnt;
  _resetTmestamp = list.ResetTmestamp;
  for (const auto& penalty : list.List.Items()) {
    if (!penalty || !IsAddPossible(*penalty)) continue;
    // The server's fault; the rest of the list still counts.
    if (!_penaltyInfoDic.TryAdd(penalty->DiePenaltyId, *penalty))
      MyDebug::LogErrorFormat("cPenaltyData.Apply : DiePenaltyId {0} is listed twice; the first is kept",
                              {penalty->DiePenaltyId});
  }
  ResetFreeUseCnt();
  ArrangementPenaltyData();
  RaiseRefresh();
}

void cPenaltyData::Apply(const NetPacket::sNetDiePenaltyInfoT& penalty) {
  ReadRecoverTime();
  if (IsAddPossible(penalty)) {
    // Unlike the list overload, a known id is overwritten, so the newest push wins.
    _penaltyInfoDic.Set(penalty.DiePenaltyId, penalty);
    ResetFreeUseCnt();
    ArrangementPenaltyData();
    RaiseRefresh();
  } else {
    _penaltyInfoDic.Remove(penalty.DiePenaltyId);
  }
}

void cPenaltyData::ArrangementPenaltyData() {
  // Ids are collected first, because removing entries during the walk would change the map under
  // its own iterator.
  std::vector<int32_t> drop;
  for (const auto& [id, penalty] : _penaltyInfoDic)
    if (!IsAddPossible(penalty)) drop.push_back(id);
  for (const int32_t id : drop) _penaltyInfoDic.Remove(id);
  if (_penaltyInfoDic.Count() <= kMaxPenalties) return;
  const auto byExpiry = PenaltyInfos();
  // The list is sorted by expiry, so its front goes first: with 33 open penalties and a limit of
  // 30, excess is 3 and the three that expire soonest are removed.
  const size_t excess = byExpiry.size() - static_cast<size_t>(kMaxPenalties);
  for (size_t i = 0; i < excess; ++i) _penaltyInfoDic.Remove(byExpiry[i].DiePenaltyId);
}

void cPenaltyData::ResetFreeUseCnt() {
  // The old timer is cancelled first, so repeated calls leave a single one pending.
  _resetFreeTicketUseCnt.Dispose();
  const runtime::DateTime moment = Utils::SetResetTime(ePeriodType::DAILY, 0).AddSeconds(kResetDelaySeconds);
  // A reset 600 seconds ahead gives a wait of 605. A moment already past gives a negative wait,
  // which is raised to 0 below.
  const double wait = (moment - runtime::DateTime::UtcNow()).TotalSeconds();
  _resetFreeTicketUseCnt = rx::MainThreadScheduler::Instance().Schedule(
      static_cast<float>(std::max(0.0, wait)), rx::TimeKind::Unscaled, [this] {
        _resetFreeTicketUseCnt = {};
        _freeTicketUseCnt = 0;
      });
}

int32_t cPenaltyData::GetFreeTicketCount() {
  // Asking for the count also rearms the timer, so this is not a plain getter.
  ResetFreeUseCnt();
  if (_freeTicketResetCnt == 0) _freeTicketResetCnt = PenaltySystemValue("CHARACTER_DIE_PENALTY_FREE");
  // With 3 free recoveries a day and 5 used, the result is -2; it is not clamped.
  return runtime::WrapSub(_freeTicketResetCnt, static_cast<int32_t>(_freeTicketUseCnt));
}

void cPenaltyData::SendPkt_RecovertyDiePenalty(int32_t diePenaltyId, bool isUseFreeTicket,
                                               std::function<void()> onComplete) {
  statedetail::SendOrRefuse<NetPacket::C2S::sNetRecv_RecoveryDiePenaltyT>(
      [diePenaltyId, isUseFreeTicket](NetworkManager& nm, auto cb) {
        nm.SendRecoveryDiePenalty(diePenaltyId, isUseFreeTicket, std::move(cb));
      },
      [this, isUseFreeTicket, onComplete = std::move(onComplete)](
          std::shared_ptr<NetPacket::C2S::sNetRecv_RecoveryDiePenaltyT> reply) {
        // The flag comes from the request and is carried to the reply handler, which needs it to
        // count a used ticket.
        RecvPkt_RecoveryDiePenalty(*reply, isUseFreeTicket, onComplete);
      });
}

void cPenaltyData::RecvPkt_RecoveryDiePenalty(const NetPacket::C2S::sNetRecv_RecoveryDiePenaltyT& reply,
                                              bool isUseFreeTicket, const std::function<void()>& onComplete) {
  if (reply.Result != eNetResultType::SUCCESS) {
    // On a refusal the penalty, the hero and the ticket count stay untouched, and onComplete is
    // not called.
    Utils::OpenMsg(std::string("ERRMSG_") + EnumNameeNetResultType(reply.Result));
    return;
  }
  if (const auto* penalty = _penaltyInfoDic.Find(reply.DiePenaltyId)) {
    std::shared_ptr<cCharacterData> hero;
    DataManager* dm = DataManager::inst();
    if (dm && dm->HaveCharacterDatas().TryGetValue(penalty->CharUid, hero) && hero)
      hero->RefreshExp(runtime::WrapAdd(hero->Exp(), reply.RecoveryExp), reply.RecoveryExp, true);
    else
      MyDebug::LogErrorFormat("cPenaltyData.RecoveryDiePenalty : no owned hero for penalty {0}", {reply.DiePenaltyId});
    // Removed only after the hero was looked up, since penalty points into the map. It goes even
    // when no hero was found.
    _penaltyInfoDic.Remove(reply.DiePenaltyId);
  } else {
    MyDebug::LogErrorFormat("cPenaltyData.RecoveryDiePenalty : penalty {0} is not held", {reply.DiePenaltyId});
  }
  // A signed byte: past 127 it wraps.
  if (isUseFreeTicket) _freeTicketUseCnt = static_cast<int8_t>(_freeTicketUseCnt + 1);
  ArrangementPenaltyData();
  ResetFreeUseCnt();
  RaiseRefresh();
  // Runs last, so the caller sees the penalty gone and the ticket counted.
  if (onComplete) onComplete();
}

void cPenaltyData::Clear() {
  // Zeroing the cached table values makes the next use read them again.
  _freeTicketResetCnt = 0;
  _freeTicketUseCnt = 0;
  _resetTmestamp = 0;
  _diePenaltyRecoverTime = 0;
  _penaltyInfoDic.Clear();
  _resetFreeTicketUseCnt.Dispose();
  _resetFreeTicketUseCnt = {};
}

}  // namespace VORN
