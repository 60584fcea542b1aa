// Channel moves and their timers, instance entry and leave, and the play
// time of the time-limited fields with its daily refresh.
#include <limits>

#include "engine/math/Random.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Channel_records.h"
#include "messages/c2s/Chat_records.h"
#include "messages/c2s/Gadget_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Instance_records.h"
#include "messages/common/FieldRecords_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "rx/MainThreadScheduler.h"
#include "shell/EventManager.h"
#include "shell/UpdateManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/RequestGlue.h"
#include "state/StateHelpers.h"
#include "tables/TableManager.h"
#include "tables/gen/cBossSpawnTable.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

using namespace statedetail;
namespace C2S = NetPacket::C2S;

namespace {

// Scheduling and cancelling must use the same key, or a finished move would leave its timeout
// running.
constexpr const char* kWaitChannelMoveRecv = "WaitChannelMoveRecv";

// The fallback also covers a settings table that is not there, so callers need no check of their
// own.
int32_t FieldSystemInt(const char* key, int32_t fallback) {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetInt32(key, fallback) : fallback;
}

std::string FieldSystemText(const char* key) {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetString(key, std::string()) : std::string();
}

// Today's date (UTC) at the daily reset's time of day.
runtime::DateTime TodayResetUtc() {
  // Without the setting the reset falls on midnight UTC. Otherwise only the time of day is used: a
  // setting of 05:00 gives 05:00 today, which may be before or after now.
  const runtime::DateTime today = runtime::DateTime::UtcNow().Date();
  const std::string text = FieldSystemText("SYSTEM_RESET_TIME");
  if (text.empty()) return today;
  return today + Arvelin::Extensions::AsDateTime(text).TimeOfDay();
}

// Runs on scaled time, so the delay follows the game's time scale. The caller keeps the returned
// handle and disposes it to cancel.
rx::Disposable FieldTimer(float seconds, std::function<void()> fn) {
  return rx::MainThreadScheduler::Instance().Schedule(seconds, rx::TimeKind::Scaled, std::move(fn));
}

}  // namespace

// --- Channel-move timers --------------------------------------------------------------

void DataManager::StartChannelMoveTimer() {
  // Restarts rather than stacks: an older timer left running would empty the new handle too early.
  ClearChannelMoveTimer();
  const int32_t delay = FieldSystemInt("CHANNEL_MOVE_DELAY_TIME", 5);
  _ChannelMoveCooltimeDisposable = FieldTimer(static_cast<float>(delay), [] {
    // Emptying the handle on expiry means the field holds a timer only while the delay runs. The
    // instance is looked up again because it may be gone by then.
    if (auto* self = DataManager::inst()) self->_ChannelMoveCooltimeDisposable = {};
  });
}

void DataManager::ClearChannelMoveTimer() {
  _ChannelMoveCooltimeDisposable.Dispose();
  _ChannelMoveCooltimeDisposable = {};
}

void DataManager::StartFiledBossChannelMoveTimer() {
  MyDebug::Log("StartFiledBossChannelMoveTimer");
  // The old timer object must be stopped before the assignment below destroys it, because its
  // callback points into that object.
  ClearFiledBossChannelMoveTimer();
  _ChannelMoveFieldBossMapTimer = std::make_unique<FieldBossChannelMoveTimer>();
  _ChannelMoveFieldBossMapTimer->StartTimer();
}

void DataManager::ClearFiledBossChannelMoveTimer() {
  MyDebug::Log("ClearFiledBossChannelMoveTimer");
  // ClearTimer comes before reset: the pending callback holds a raw pointer to the timer object
  // and must not outlive it.
  if (_ChannelMoveFieldBossMapTimer) _ChannelMoveFieldBossMapTimer->ClearTimer();
  _ChannelMoveFieldBossMapTimer.reset();
}

// Waits a random number of seconds and then raises _isEndTimer through ClearTimer. Stopping the
// timer early raises the same flag, so the flag means "not waiting" rather than "waited in full".
void DataManager::FieldBossChannelMoveTimer::StartTimer() {
  _isEndTimer = false;
  _timer.Dispose();
  const int32_t lo = FieldSystemInt("CHANNEL_MOVE_RANDOM_DELAY_TIME_MIN", 0);
  const int32_t hi = FieldSystemInt("CHANNEL_MOVE_RANDOM_DELAY_TIME_MAX", 0);
  // Both ends included.
  const int32_t seconds = hi <= lo ? lo : engine::Random::Range(lo, hi == INT32_MAX ? hi : hi + 1);
  MyDebug::Log(runtime::Format("Start FieldBossTimer Time = {0}", {seconds}));
  _timer = FieldTimer(static_cast<float>(seconds), [this] { ClearTimer(); });
}

void DataManager::FieldBossChannelMoveTimer::ClearTimer() {
  MyDebug::Log("ClearFieldBossTimer");
  _timer.Dispose();
  _isEndTimer = true;
}

// Tells whether now lies within the apply time after a boss spawn. Spawns are counted in steps of
// SPAWN_TIME seconds from the daily reset of the day the server started; the code finds the first
// spawn not before now and tests the window after it and after the one before.
bool DataManager::IsFieldBossChannelMoveStartTimer(const tbl::cBossSpawnTable_Record& record) const {
  // All in UTC: a device zone must not move the window.
  const int64_t now = runtime::DateTime::UtcNow().ToUnixSeconds();
  const auto startSeconds = _bossData->ServerStartTimestamp();
  // A start time beyond the signed range would turn into an arbitrary negative number in the cast,
  // so -1 stands in for it.
  runtime::DateTime start = statedetail::UtcFromUnix(
      startSeconds > static_cast<uint64_t>(INT64_MAX) ? -1 : static_cast<int64_t>(startSeconds), runtime::DateTime::UtcNow());
  const runtime::DateTime reset = TodayResetUtc();
  // A start before the reset hour belongs to the previous game day: with a reset at 05:00, a start
  // at 03:00 counts from 05:00 the day before. The year check keeps the earliest dates from
  // stepping below the calendar's start.
  if (start.Hour() < reset.Hour() && start.Year() > 1) start = start.AddDays(-1);
  const int64_t base = (start.Date() + reset.TimeOfDay()).ToUnixSeconds();
  const int64_t spawn = record.SPAWN_TIME;
  int64_t m = base;
  if (spawn > 0 && now > base) {
    // Rounds up to whole spawns. With base 1000, spawn 600 and now 1700, (700 + 599) / 600 gives
    // 2, so m is 2200 and the spawn before it is 1600. If now is exactly 1600 the result is 1 and
    // m is 1600 itself.
    const int64_t steps = (now - base + spawn - 1) / spawn;
    // Capped at the largest value, because base + steps * spawn would overflow otherwise.
    m = steps > (std::numeric_limits<int64_t>::max() - base) / spawn ? std::numeric_limits<int64_t>::max()
                                                                      : base + steps * spawn;
  }
  const int64_t apply = FieldSystemInt("CHANNEL_MOVE_RANDOM_DELAY_APPLY_TIME", 0);
  // Both ends count. In the example above an apply time of 120 makes 1600 to 1720 true, so 1700
  // passes.
  const bool isInPrevSpawn = m - spawn <= now && now <= m - spawn + apply;
  // Past the base, m is never before now when spawn is positive, so this matches only at the spawn
  // second itself. With a spawn time of zero or less m stays at the base, and this becomes the
  // window after the base.
  const bool isInCurrentSpawn = m <= now && now <= m + apply;
  MyDebug::Log(runtime::Format("isInPrevSpawn = {0}", {isInPrevSpawn}));
  MyDebug::Log(runtime::Format("isInCurrentSpawn = {0}", {isInCurrentSpawn}));
  return isInPrevSpawn || isInCurrentSpawn;
}

// --- Channel moves and chat ----------------------------------------------------------

namespace {
// How long a channel move waits for its reply when the settings give no time.
constexpr int32_t kChannelMoveRestoreDefaultSeconds = 10;
}  // namespace

// An absent reply is turned into a refused one, so onResult can read Result without a null check.
void DataManager::SendTerrainChannelInfo(
    int64_t terrainIdx, std::function<void(std::shared_ptr<C2S::sNetRecv_TerrainChannelInfoT>)> onResult) {
  auto onReply = [onResult = std::move(onResult)](std::shared_ptr<C2S::sNetRecv_TerrainChannelInfoT> reply) {
    if (!reply) reply = RefusedReply<C2S::sNetRecv_TerrainChannelInfoT>();
    // The caller hears of a failure too, and reads the result.
    if (reply->Result != eNetResultType::SUCCESS) Utils::OpenErrorMsg(reply->Result);
    if (onResult) onResult(reply);
  };
  SendOrRefuse<C2S::sNetRecv_TerrainChannelInfoT>(
      [&](NetworkManager& nm, auto cb) { nm.SendTerrainChannelInfo(terrainIdx, std::move(cb)); }, std::move(onReply));
}

// Starts a timeout before sending, so that a reply that never comes still releases the UI's
// waiting state. Any reply, good or bad, cancels the timeout and then reaches onResult.
void DataManager::SendPkt_MoveChannel(int64_t terrainIdx, int32_t channelId,
                                      std::function<void(std::shared_ptr<C2S::sNetRecv_MoveChannelT>)> onResult) {
  int32_t restore = FieldSystemInt("CHANNEL_NETWORK_DISCONNET_RESTORE_TIME", 0);
  if (restore <= 0) {
    // Unset, a lost reply would end the wait at once (a second move could go
    // out) or never: wait a while instead.
    MyDebug::LogError(runtime::Format("CHANNEL_NETWORK_DISCONNET_RESTORE_TIME is {0}: the channel move waits {1} s",
                                      {restore, kChannelMoveRestoreDefaultSeconds}));
    restore = kChannelMoveRestoreDefaultSeconds;
  }
  // A second move replaces the first one's timeout; otherwise the older one would end the new wait
  // early.
  UpdateManager::CancelDelayCall(std::string(kWaitChannelMoveRecv));
  UpdateManager::OnDelayCall(std::string(kWaitChannelMoveRecv), static_cast<float>(restore), [] {
    auto* self = DataManager::inst();
    if (self && self->_services.ui) self->_services.ui->SetIsWaitChannelMove(false);
  });
  auto onReply = [onResult = std::move(onResult)](std::shared_ptr<C2S::sNetRecv_MoveChannelT> reply) {
    UpdateManager::CancelDelayCall(std::string(kWaitChannelMoveRecv));
    if (!reply) reply = RefusedReply<C2S::sNetRecv_MoveChannelT>();
    // A full channel has its own message; other failures show the general one for their result.
    if (reply->Result == eNetResultType::CHANNEL_IS_FULL) {
      Utils::OpenMsg("ERRMSG_CHANNEL_MAX");
    } else if (reply->Result != eNetResultType::SUCCESS) {
      Utils::OpenErrorMsg(reply->Result);
    } else if (auto* self = DataManager::inst()) {
      // The id comes from the reply, not from the request, and is stored before the event so that
      // listeners read the new channel.
      self->_ChannelID = reply->ChannelId;
      if (auto* bus = Bus()) bus->OnEventChannelMove();
    }
    if (onResult) onResult(reply);
  };
  SendOrRefuse<C2S::sNetRecv_MoveChannelT>(
      [&](NetworkManager& nm, auto cb) { nm.SendMoveChannel(terrainIdx, channelId, std::move(cb)); },
      std::move(onReply));
}

// A pushed id raises the channel UI event, not the move event that an answered move request
// raises.
void DataManager::RecvPkt_NtfyNtfyChannelId(const C2S::sNetRecv_NtfyChannelIdT& pkt) {
  _ChannelID = pkt.ChannelId;
  if (auto* bus = Bus()) bus->OnEventUpdateChannelUI(pkt.ChannelId);
}

void DataManager::SendPkt_Chat(const std::string& text) { NetworkManager::inst().SendNtfyChat(eNetChatType::TERRAIN, text); }

// --- Instances --------------------------------------------------------------------------

void DataManager::SendPkt_InstanceEnter(const tbl::cInstanceBasicTable_Record& record, OnItemResult onResult) {
  // Copied out of the record because the reply arrives later, when the caller's reference may no
  // longer be valid.
  const int64_t index = record.INSTANCE_INDEX;
  const eNetMapDifficulty difficulty = record.DIFFICULTY_TYPE;
  auto onReply = [index, difficulty, onResult = std::move(onResult)](std::shared_ptr<C2S::sNetRecv_InstanceEnterT> reply) {
    // A missing reply counts as FAIL, so it takes the same path as a refusal.
    const eNetResultType result = reply ? reply->Result : eNetResultType::FAIL;
    if (result != eNetResultType::SUCCESS) {
      MyDebug::LogErrorFormat("RecvPkt_InstanceEnter ({0})", {EnumNameeNetResultType(result)});
      cInstanceDungeonData::OpenDungeonErrorPopup(index, difficulty, result, false);
    } else {
      MyDebug::LogNet("RecvPkt_InstanceEnter (SUCCESS)");
      // Set before onResult runs, so the caller's completion already finds the entered instance in
      // the dungeon data.
      if (auto* self = DataManager::inst()) self->_instanceDungeonData->SetInstanceData(index, difficulty);
    }
    if (onResult) onResult(result);
    // A later frame of this reply id must find no completion.
    NetworkManager::inst().RemoveRecvPairPacketCallback(static_cast<uint32_t>(C2S::eNetRecvPID::InstanceEnter));
  };
  SendOrRefuse<C2S::sNetRecv_InstanceEnterT>(
      [&](NetworkManager& nm, auto cb) { nm.SendInstanceEnter(index, difficulty, std::move(cb)); }, std::move(onReply));
  MyDebug::LogNet("SendPkt_InstanceEnter");
}

// A failure is only logged here; showing it is up to the caller, who gets the result either way.
void DataManager::SendPK_InstanceLeave(OnItemResult onResult) {
  auto onReply = [onResult = std::move(onResult)](std::shared_ptr<C2S::sNetRecv_InstanceLeaveT> reply) {
    const eNetResultType result = reply ? reply->Result : eNetResultType::FAIL;
    if (result != eNetResultType::SUCCESS)
      MyDebug::LogErrorFormat("RecvPkt_DungeonLeave ({0})", {EnumNameeNetResultType(result)});
    else
      MyDebug::LogNet("RecvPkt_DungeonLeave (SUCCESS)");
    if (onResult) onResult(result);
  };
  MyDebug::LogNet("SendPkt_DungeonLeave");
  SendOrRefuse<C2S::sNetRecv_InstanceLeaveT>(
      [&](NetworkManager& nm, auto cb) { nm.SendInstanceLeave(std::move(cb)); }, std::move(onReply));
}

// Handled like an instance leave: no message on failure, and FAIL for a missing reply.
void DataManager::SendPkt_MapLimitLeave(OnItemResult onResult) {
  auto onReply = [onResult = std::move(onResult)](std::shared_ptr<C2S::sNetRecv_MapLimitLeaveT> reply) {
    const eNetResultType result = reply ? reply->Result : eNetResultType::FAIL;
    if (result != eNetResultType::SUCCESS)
      MyDebug::LogErrorFormat("RecvPkt_MapLimitLeave ({0})", {EnumNameeNetResultType(result)});
    else
      MyDebug::LogNet("RecvPkt_MapLimitLeave");
    if (onResult) onResult(result);
  };
  MyDebug::LogNet("SendPkt_MapLimitLeave");
  SendOrRefuse<C2S::sNetRecv_MapLimitLeaveT>(
      [&](NetworkManager& nm, auto cb) { nm.SendMapLimitLeave(std::move(cb)); }, std::move(onReply));
}

// --- Time-limited fields -------------------------------------------------------------

void DataManager::ApplyMapLimitTimeInfo(const NetPacket::sNetMapLimitTimeInfoT& info) {
  // The info announces each change itself.
  std::shared_ptr<cMapLimitTimeInfo> held;
  if (_mapLimitTimeInfoList.TryGetValue(info.GroupIdx, held) && held) {
    // In place: screens holding the object see the change.
    held->Set(info.GroupIdx, info.BaseLimitTime, info.ChargeLimitTime);
  } else {
    _mapLimitTimeInfoList.Set(info.GroupIdx, cMapLimitTimeInfo::New(info));
  }
}

// Gives a group an entry before its info has arrived, with the provision as base time and no
// charged time. ApplyMapLimitTimeInfo later fills the same object in place, so whoever holds it
// sees the real values.
std::shared_ptr<cMapLimitTimeInfo> DataManager::MapLimitTimeInfoOrProvision(int64_t group, int64_t provision) {
  std::shared_ptr<cMapLimitTimeInfo> held;
  if (_mapLimitTimeInfoList.TryGetValue(group, held) && held) return held;
  held = cMapLimitTimeInfo::New(group, provision, 0);
  _mapLimitTimeInfoList.Set(group, held);
  return held;
}

void DataManager::RecvPkt_NtfyMapLimitTimeInfo(const C2S::sNetRecv_NtfyMapLimitTimeInfoT& pkt) {
  // Without an entry the refresh timer is left as it was.
  if (!pkt.List) {
    MyDebug::LogError("RecvPkt_NtfyMapLimitTimeInfo : no entry");
    return;
  }
  ApplyMapLimitTimeInfo(*pkt.List);
  SetUpdateNextMapLinitTimeInfo();
}

void DataManager::RecvPkt_NtfyMapLimitTimeInfoList(const C2S::sNetRecv_NtfyMapLimitTimeInfoListT& pkt) {
  for (const auto& e : pkt.List.Items())
    if (e) ApplyMapLimitTimeInfo(*e);
  // Armed once after the whole list, and also when the list is empty, since the daily refresh must
  // go on.
  SetUpdateNextMapLinitTimeInfo();
}

// Plans the refresh for five seconds after the daily reset. If the reset is 60 seconds away the
// timer runs for 65.
void DataManager::SetUpdateNextMapLinitTimeInfo() {
  // Disposed first so that repeated pushes leave one timer, not one each.
  _refreshMapLimitTimeInfo.Dispose();
  const runtime::DateTime at = Utils::SetResetTime(ePeriodType::DAILY, 0).AddSeconds(5);
  const double seconds = (at - runtime::DateTime::UtcNow()).TotalSeconds();
  // A moment already past becomes a delay of zero instead of a negative one.
  _refreshMapLimitTimeInfo = FieldTimer(static_cast<float>(seconds < 0 ? 0 : seconds), [] {
    if (auto* self = DataManager::inst()) self->OnMapLimitRefreshTimer();
  });
}

// Keeps the daily cycle going by one of two routes: in a time-limited zone the request leads to a
// push whose handler arms the timer again, elsewhere the timer is armed here and nothing is sent.
void DataManager::OnMapLimitRefreshTimer() {
  // This timer has fired, so its handle is dropped before a new one is stored.
  _refreshMapLimitTimeInfo = {};
  if (_curMapAreaType == eNetAreaType::ZONE_LIMIT) {
    MyDebug::Log("!!! SendNtfyMapLimitTimeInfoUpdate : curMapAreaType == eNetAreaType.ZONE_LIMIT");
    // The server's time-limit push arms the next timer.
    NetworkManager::inst().SendNtfyMapLimitTimeInfoUpdate();
    return;
  }
  MyDebug::Log("!!! SendNtfyMapLimitTimeInfoUpdate : curMapAreaType != eNetAreaType.ZONE_LIMIT");
  SetUpdateNextMapLinitTimeInfo();
}

void DataManager::ClearMapLimitTimeInfos() {
  // Screens and the bus's last record may still hold an info: it must stop
  // resetting all the same.
  for (const auto& [group, info] : _mapLimitTimeInfoList)
    if (info) info->CancelUpdateNextTime();
  _mapLimitTimeInfoList.Clear();
}

// Stops the timers and pending actions of the glue code. The map time infos are not touched;
// ClearMapLimitTimeInfos handles those.
void DataManager::ClearGlueState() {
  _resetFunciontTypeAction.Dispose();
  _resetFunciontTypeAction = {};
  _packetFunctionType = eNetItemFunctionType{};
  _refreshMapLimitTimeInfo.Dispose();
  _refreshMapLimitTimeInfo = {};
  ClearChannelMoveTimer();
  // Stopped before it is destroyed, because its callback points into the object.
  if (_ChannelMoveFieldBossMapTimer) _ChannelMoveFieldBossMapTimer->ClearTimer();
  _ChannelMoveFieldBossMapTimer.reset();
}

}  // namespace VORN
