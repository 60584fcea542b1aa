/*
 * Holds the time budget of one map group and renews its base part whenever the group's reset comes
 * round. Set stores the values, announces them on the event bus and arms a timer. When that timer
 * fires it puts the table's provision into the base time, announces the change and arms the next
 * timer, so the chain carries on until it is cancelled or the object dies. Budgets are kept in
 * milliseconds, the countdown in seconds. The object must already be owned by a shared_ptr when
 * Set or SetUpdateNextTime runs, because the event and the timer both take their reference from
 * it.
 */
#include "state/models/cMapLimitTimeInfo.h"

#include "framework/MyDebug.h"
#include "messages/common/FieldRecords_records.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "rx/MainThreadScheduler.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMapLimitTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

namespace {

constexpr int64_t kMsPerSecond = 1000;
constexpr int64_t kMsPerMinute = 60 * kMsPerSecond;
constexpr int64_t kMsPerHour = 60 * kMsPerMinute;

// Hours are not wrapped into days: 90,000,000 ms gives 25.
int32_t WholeHours(int64_t ms) { return static_cast<int32_t>(ms / kMsPerHour); }
// The division comes first, then the remainder: 5,400,000 ms is 90 minutes, and 90 % 60 leaves 30.
int32_t MinutePart(int64_t ms) { return static_cast<int32_t>(ms / kMsPerMinute % 60); }
int32_t SecondPart(int64_t ms) { return static_cast<int32_t>(ms / kMsPerSecond % 60); }

void RaiseRefresh(const std::shared_ptr<cMapLimitTimeInfo>& info, int64_t addTime, bool isReset) {
  if (auto* bus = EventManager::inst()) bus->OnCommonRefreshMapLimitInfo(info, addTime, isReset);
}

}  // namespace

std::shared_ptr<cMapLimitTimeInfo> cMapLimitTimeInfo::New(int64_t group, int64_t baseTime, int64_t chargeTime) {
  // The constructor is private, which rules out make_shared. Set has to wait for the shared_ptr,
  // since shared_from_this has nothing to share before that.
  std::shared_ptr<cMapLimitTimeInfo> info(new cMapLimitTimeInfo());
  info->Set(group, baseTime, chargeTime);
  return info;
}

std::shared_ptr<cMapLimitTimeInfo> cMapLimitTimeInfo::New(const NetPacket::sNetMapLimitTimeInfoT& info) {
  return New(info.GroupIdx, info.BaseLimitTime, info.ChargeLimitTime);
}

cMapLimitTimeInfo::~cMapLimitTimeInfo() { CancelUpdateNextTime(); }

int64_t cMapLimitTimeInfo::TotalLimitTime() const { return runtime::WrapAdd(BaseLimitTime, ChargeLimitTime); }

void cMapLimitTimeInfo::Set(int64_t group, int64_t baseTime, int64_t chargeTime) {
  GroupIdx = group;
  BaseLimitTime = baseTime;
  ChargeLimitTime = chargeTime;
  // Part seconds are dropped: 90,500 ms gives 90. It is set before the event so that a listener
  // reads the new countdown.
  RemainLimitTimeSec = TotalLimitTime() / kMsPerSecond;
  // Here the event carries the whole total and true; the timer's event carries just the change and
  // false.
  RaiseRefresh(shared_from_this(), TotalLimitTime(), true);
  SetUpdateNextTime();
}

void cMapLimitTimeInfo::CancelUpdateNextTime() {
  disposable.Dispose();
  // IsResetArmed reads the handle itself, so a disposed one is replaced by an empty one.
  disposable = {};
}

void cMapLimitTimeInfo::SetUpdateNextTime() {
  // The old timer goes first, so arming twice leaves one timer, and the early returns below leave
  // none.
  CancelUpdateNextTime();
  const auto row = detail::Row(TableManager::mapLimitTable(), cMapLimitTable::Key(GroupIdx));
  if (!row) {
    MyDebug::LogError(runtime::Format("cMapLimitTimeInfo.SetUpdateNextTime : Not find MapLimitTable : {0}", {GroupIdx}));
    return;
  }
  ePeriodType period{};
  int32_t day = 0;
  switch (row->LIMIT_RESET_TYPE) {
    case eNetMapLimitTimeResetType::DAY:
      period = ePeriodType::DAILY;
      break;
    case eNetMapLimitTimeResetType::WEEK: {
      period = ePeriodType::WEEKLY;
      const auto* values = TableManager::systemValueTable();
      day = values ? values->TryGetInt32("DUNGEON_PARTYDUNGEON_FREE_ADMISSION_RESET_WEEK", 0) : 0;
      break;
    }
    default:
      return;
  }
  runtime::DateTime next = Utils::SetResetTime(period, day);
  // A timer that fired slightly early can compute the moment it has just served. The next reset is
  // then worked out from that moment instead of from now.
  if (!(next > _firedReset)) next = Utils::SetResetTime(period, _firedReset);
  _nextReset = next;
  const double wait = (next - runtime::DateTime::UtcNow()).TotalSeconds();
  // Copied out of the row, so the timer does not need the row when it fires.
  const int64_t provision = row->RESOURCE_RESET_PROVISION_VALUE;
  // The timer holds the info weakly: an info its owner dropped never resets.
  std::weak_ptr<cMapLimitTimeInfo> weak = weak_from_this();
  disposable = rx::MainThreadScheduler::Instance().Schedule(static_cast<float>(wait), rx::TimeKind::Unscaled,
                                                            [weak, provision] {
                                                              if (auto self = weak.lock()) {
                                                                self->disposable = {};
                                                                // Recorded before the timer is armed again, because
                                                                // SetUpdateNextTime compares the next moment with
                                                                // it.
                                                                self->_firedReset = self->_nextReset;
                                                                const int64_t old = self->BaseLimitTime;
                                                                self->BaseLimitTime = provision;
                                                                // With 600,000 ms left and a provision of 3,600,000
                                                                // the event carries 3,000,000. Unused base time is
                                                                // replaced, not added to, and charged time stays as
                                                                // it is.
                                                                RaiseRefresh(self, runtime::WrapSub(provision, old), false);
                                                                self->SetUpdateNextTime();
                                                              }
                                                            });
}

std::string cMapLimitTimeInfo::ToSting() const {
  std::string text;
  // From one hour up the text shows hours and minutes, below that minutes and seconds: 5,400,000
  // ms gives 1 and 30, and so does 90,000 ms in the smaller units. Zero or less takes the fixed
  // text.
  if (BaseLimitTime >= kMsPerHour)
    text = TableManager::GetLocalizeString("UI_MAP_LIMIT_TIME", {WholeHours(BaseLimitTime), MinutePart(BaseLimitTime)});
  else if (BaseLimitTime > 0)
    text = TableManager::GetLocalizeString("UI_MAP_LIMIT_TIME_SECOND",
                                           {MinutePart(BaseLimitTime), SecondPart(BaseLimitTime)});
  else
    text = TableManager::GetLocalizeString("UI_MAP_LIMIT_TIME_ZERO");
  if (ChargeLimitTime < 1) return text;
  text += '\n';
  if (ChargeLimitTime < kMsPerHour)
    text += TableManager::GetLocalizeString("UI_MAP_LIMIT_CHARGE_TIME_SECOND",
                                            {MinutePart(ChargeLimitTime), SecondPart(ChargeLimitTime)});
  else
    text += TableManager::GetLocalizeString("UI_MAP_LIMIT_CHARGE_TIME",
                                            {WholeHours(ChargeLimitTime), MinutePart(ChargeLimitTime)});
  return text;
}

}  // namespace VORN
