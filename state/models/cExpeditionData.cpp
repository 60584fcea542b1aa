/*
 * Keeps a family's running expeditions in a slot map and its daily ticket counts beside them. A
 * dispatch comes either from a server record through Apply or from a table row through New, and
 * both ways set the end time and the seconds left before arming one main-thread timer. When the
 * timer fires, the dispatch flags the menu, runs its callbacks and blanks its times, but its map
 * entry stays until other code removes it. The ticket getters fall back to the free count while no
 * ticket record is held.
 */
#include "state/models/cExpeditionData.h"

#include <algorithm>
#include <cmath>

#include "framework/MyDebug.h"
#include "messages/c2s/Expedition_records.h"
#include "messages/common/ContentRecords_records.h"
#include "messages/common/ExpeditionRecords_records.h"
#include "runtime/DateTime.h"
#include "runtime/Format.h"
#include "rx/MainThreadScheduler.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCompleteSlotTable.h"
#include "tables/gen/cExpeditionBasicTable.h"

namespace VORN {

namespace {

// Keeps the fraction of a second, which ToUnixSeconds drops, so the seconds left are finer than
// whole steps.
double ExpeditionNowUnix() {
  return static_cast<double>(runtime::DateTime::UtcNow().Ticks() - runtime::DateTime::UnixEpochTicks) /
         static_cast<double>(runtime::TimeSpan::TicksPerSecond);
}

// The next daily reset not before now: today's when it has not passed yet.
int64_t NextExpeditionReset() {
  const runtime::DateTime now = runtime::DateTime::SpecifyKind(runtime::DateTime::UtcNow(), runtime::DateTimeKind::Utc);
  runtime::DateTime next = Utils::SetResetTime(ePeriodType::DAILY, 0);
  // If SetResetTime gives tomorrow 05:00 and it is 03:00 now, today 05:00 is still ahead and wins;
  // at 06:00 tomorrow's stays.
  const runtime::DateTime today = next.AddDays(-1);
  if (!(today < now)) next = today;
  return next.ToUnixSeconds();
}

}  // namespace

// ---- Dispatches ---------------------------------------------------------------

cExpeditionData::cDispatchData::cDispatchData(const NetPacket::sNetExpeditionDispatchT& dispatch) {
  completeUnixTime = static_cast<double>(dispatch.EndTime);
  crewCharUids = dispatch.CharInfo.ToVector();
  // Missing keys leave the ship's fields at 0, so two dispatches without keys compare as the same
  // ship.
  if (const auto& keys = dispatch.ExpeditionInfo) {
    if (keys->TableKey) {
      shipData.expeditionIdx = keys->TableKey->GroupIdx;
      shipData.expeditionKey = keys->TableKey->GroupKey;
    }
    if (keys->ConditionKey) {
      shipData.conditionIdx = keys->ConditionKey->GroupIdx;
      shipData.conditionKey = keys->ConditionKey->GroupKey;
    }
  }
  // Negative when the expedition ended before the record arrived; ArmComplete then waits 0
  // seconds.
  remainTimeSec = completeUnixTime - ExpeditionNowUnix();
  ArmComplete();
}

std::shared_ptr<cExpeditionData::cDispatchData> cExpeditionData::cDispatchData::New(
    const NetPacket::sNetTableKeyT& expeditionKey, const NetPacket::sNetTableKeyT& conditionKey,
    const std::vector<uint64_t>& crew) {
  // The row supplies the travel time, so without it no end time can be worked out and the caller
  // gets null.
  const auto row = detail::Row(TableManager::expeditionBasicTable(), expeditionKey.GroupIdx, expeditionKey.GroupKey);
  if (!row) {
    MyDebug::LogError(runtime::Format("cExpeditionData.cDispatchData : Not find ExpeditionBasicTable : {0}, {1}",
                                      {expeditionKey.GroupIdx, expeditionKey.GroupKey}));
    return nullptr;
  }
  // The default constructor is private, which rules out make_shared here.
  std::shared_ptr<cDispatchData> d(new cDispatchData());
  d->crewCharUids = crew;
  d->shipData = {expeditionKey.GroupIdx, expeditionKey.GroupKey, conditionKey.GroupIdx, conditionKey.GroupKey};
  const double now = ExpeditionNowUnix();
  // Whole seconds of travel, counted from the whole second of now.
  const int64_t complete = runtime::DateTime::UtcNow().ToUnixSeconds() + row->EXPEDITION_TIME / 1000;
  // With EXPEDITION_TIME 90500 and now at 1000.7, the end is 1000 + 90 = 1090 and 89.3 seconds are
  // left.
  d->completeUnixTime = static_cast<double>(complete);
  d->remainTimeSec = d->completeUnixTime - now;
  d->ArmComplete();
  return d;
}

cExpeditionData::cDispatchData::~cDispatchData() {
  disposable.Dispose();
  viewInfoDisposable.Dispose();
}

void cExpeditionData::cDispatchData::ArmComplete() {
  // Arming again drops the earlier timer, so one dispatch never completes twice from two timers.
  disposable.Dispose();
  const float wait = static_cast<float>(std::max(0.0, remainTimeSec));
  // The handle dies with the dispatch, so the timer never outlives it.
  disposable = rx::MainThreadScheduler::Instance().Schedule(wait, rx::TimeKind::Unscaled, [this] {
    // Emptied before the callbacks run, so IsCompleteArmed already reads false inside them.
    disposable = {};
    CompleteExpedition();
  });
}

// ClearData comes last because it drops both callbacks; one that is set again while these run is
// dropped too.
void cExpeditionData::cDispatchData::CompleteExpedition() {
  // A callback may take the dispatch out of the model.
  const auto keep = weak_from_this().lock();
  if (DataManager* dm = DataManager::inst()) dm->ShowRunMainPanelMenuAlarm(ePanelBtnType::EXPEDITION);
  // Copies: a callback may clear or replace them.
  if (auto f = completeFunc) f();
  if (auto f = completeViewFunc) f();
  ClearData();
}

void cExpeditionData::cDispatchData::ClearData() {
  disposable.Dispose();
  disposable = {};
  viewInfoDisposable.Dispose();
  viewInfoDisposable = {};
  remainTimeSec = 0;
  completeUnixTime = 0;
  completeViewFunc = nullptr;
  completeFunc = nullptr;
}

// ---- The model ----------------------------------------------------------------

cExpeditionData::cExpeditionData() = default;

cExpeditionData::~cExpeditionData() = default;

void cExpeditionData::Apply(const NetPacket::C2S::sNetRecv_NtfyExpeditionInfoT& info) {
  int32_t free = 0;
  detail::ForEachRow(TableManager::completeSlotTable(), [&](const auto& row) {
    // Slots that cost nothing are the free tickets.
    if (row && row->COST_TYPE == eNetCurrencyType::NONE) ++free;
  });
  _maxFreeTicketCnt = free;
  _expeditionTicketInfo = info.ExpeditionTicketInfo;
  _resetUnixTime = NextExpeditionReset();
  for (const auto& dispatch : info.ExpeditionDispatchList.Items()) {
    // A slot already held keeps its dispatch, timer and callbacks, even if the server's record
    // differs. Among duplicates in one push the first wins.
    if (!dispatch || _dispatchShipDatas.ContainsKey(dispatch->Slot)) continue;
    _dispatchShipDatas.Add(dispatch->Slot, std::make_shared<cDispatchData>(*dispatch));
  }
}

void cExpeditionData::Clear() {
  _expeditionTicketInfo.reset();
  _isUpdateTicketCnt = false;
  // Each dispatch is stopped by hand, since a screen may still share ownership and its timer would
  // otherwise run on. The free count and the reset time survive the clear.
  for (const auto& [slot, dispatch] : _dispatchShipDatas)
    if (dispatch) dispatch->ClearData();
  _dispatchShipDatas.Clear();
}

const std::shared_ptr<NetPacket::sNetExpeditionTicketInfoT>& cExpeditionData::ExpeditionTicketInfo() {
  if (!_expeditionTicketInfo) {
    _expeditionTicketInfo = std::make_shared<NetPacket::sNetExpeditionTicketInfoT>();
    // The record stores counts as int8_t, so they must stay within 127.
    _expeditionTicketInfo->TicketCnt = static_cast<int8_t>(_maxFreeTicketCnt);
    _expeditionTicketInfo->UsePayTickatCnt = 0;
  }
  return _expeditionTicketInfo;
}

void cExpeditionData::SetExpeditionTicketInfo(std::shared_ptr<NetPacket::sNetExpeditionTicketInfoT> info) {
  _expeditionTicketInfo = std::move(info);
  // The next reset after now, not a day after it: a write between midnight
  // and the reset time keeps today's reset.
  if (_resetUnixTime < runtime::DateTime::UtcNow().ToUnixSeconds()) _resetUnixTime = NextExpeditionReset();
}

// Unlike ExpeditionTicketInfo, this does not create the record.
int32_t cExpeditionData::HaveTicketCnt() const {
  return _expeditionTicketInfo ? _expeditionTicketInfo->TicketCnt : _maxFreeTicketCnt;
}

// Dropped without a record; read ExpeditionTicketInfo first to make one.
void cExpeditionData::SetHaveTicketCnt(int32_t value) {
  if (_expeditionTicketInfo) _expeditionTicketInfo->TicketCnt = static_cast<int8_t>(value);
}

int32_t cExpeditionData::BuyTicketCnt() const {
  return _expeditionTicketInfo ? _expeditionTicketInfo->UsePayTickatCnt : 0;
}

void cExpeditionData::SetBuyTicketCnt(int32_t value) {
  if (_expeditionTicketInfo) _expeditionTicketInfo->UsePayTickatCnt = static_cast<int8_t>(value);
}

// The day's allowance, not the tickets in hand: 3 free and 2 bought give 5 however many are spent.
int32_t cExpeditionData::TotalTicketCnt() const { return _maxFreeTicketCnt + BuyTicketCnt(); }

// A completed dispatch still counts, because its crew stays until the map entry goes.
bool cExpeditionData::IsDispatchChar(uint64_t charUid) const {
  for (const auto& [slot, dispatch] : _dispatchShipDatas)
    if (dispatch && std::find(dispatch->crewCharUids.begin(), dispatch->crewCharUids.end(), charUid) !=
                        dispatch->crewCharUids.end())
      return true;
  return false;
}

// The argument's signedness picks the overload: uint64_t is a hero's uid, int64_t a table index.
// Crew uids not found among the owned heroes are skipped.
bool cExpeditionData::IsDispatchChar(int64_t charTableIndex) const {
  DataManager* dm = DataManager::inst();
  if (!dm) return false;
  for (const auto& [slot, dispatch] : _dispatchShipDatas) {
    if (!dispatch) continue;
    for (const uint64_t uid : dispatch->crewCharUids) {
      std::shared_ptr<cCharacterData> hero;
      if (dm->HaveCharacterDatas().TryGetValue(uid, hero) && hero && hero->TableIndex() == charTableIndex) return true;
    }
  }
  return false;
}

int32_t cExpeditionData::GetDispatchSlotIdx(const sShipData& ship) const {
  for (const auto& [slot, dispatch] : _dispatchShipDatas)
    if (dispatch && dispatch->shipData == ship) return slot;
  return -1;
}

}  // namespace VORN
