#pragma once
// The play time left in one group of time-limited maps: the base time the
// group's reset grants, the time charged on top, and the seconds the HUD
// counts down. The info resets its base time itself at the group's daily or
// weekly reset; its pending reset ends with it.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/cData.h"
#include "runtime/DateTime.h"
#include "rx/Disposable.h"

namespace VORN {

namespace NetPacket {
struct sNetMapLimitTimeInfoT;
}

class cMapLimitTimeInfo : public Arvelin::cBaseData, public std::enable_shared_from_this<cMapLimitTimeInfo> {
 public:
  // Both run Set once made, so a new info is announced and armed at once.
  static std::shared_ptr<cMapLimitTimeInfo> New(int64_t group, int64_t baseTime, int64_t chargeTime);
  static std::shared_ptr<cMapLimitTimeInfo> New(const NetPacket::sNetMapLimitTimeInfoT& info);
  ~cMapLimitTimeInfo() override;
  cMapLimitTimeInfo(const cMapLimitTimeInfo&) = delete;
  cMapLimitTimeInfo& operator=(const cMapLimitTimeInfo&) = delete;

  int64_t GroupIdx = 0;
  int64_t BaseLimitTime = 0;       // ms
  int64_t ChargeLimitTime = 0;     // ms
  int64_t RemainLimitTimeSec = 0;  // the HUD writes its countdown back here
  int64_t TotalLimitTime() const;  // ms

  void Set(int64_t group, int64_t baseTime, int64_t chargeTime);
  // Arms the reset timer of the group's reset type; none without a
  // map-limit row or for a type that does not reset.
  void SetUpdateNextTime();
  void CancelUpdateNextTime();
  bool IsResetArmed() const { return static_cast<bool>(disposable); }
  // The budget as the dungeon lobby shows it: the base part, and the
  // charged part on a second line when there is any.
  std::string ToSting() const;

 private:
  cMapLimitTimeInfo() = default;
  void OnReset();

  rx::Disposable disposable;
  // The reset the pending timer waits for, and the last one that fired: a
  // timer that fires a hair early must not arm for the same moment again.
  runtime::DateTime _nextReset = runtime::DateTime::MinValue();
  runtime::DateTime _firedReset = runtime::DateTime::MinValue();
};

}  // namespace VORN
