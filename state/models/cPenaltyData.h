#pragma once
// The heroes' death penalties: the experience each death took, which can be
// bought back until the penalty expires, and the free recoveries of the day.
// The game server pushes the whole list at login and single penalties as
// heroes die; the death screens read the penalties and send the recoveries.
//
// A list that names one penalty twice keeps the first and logs the rest.
#include <cstdint>
#include <functional>
#include <vector>

#include "messages/common/GrowthRecords_records.h"
#include "runtime/Dictionary.h"
#include "rx/Disposable.h"

namespace VORN {

namespace NetPacket::C2S {
struct sNetRecv_RecoveryDiePenaltyT;
}

class cPenaltyData {
 public:
  using PenaltyMap = runtime::Dictionary<int32_t, NetPacket::sNetDiePenaltyInfoT>;
  // The penalties kept at most: those expiring last.
  static constexpr int32_t kMaxPenalties = 30;
  // After the daily reset the used count is zeroed this much later.
  static constexpr double kResetDelaySeconds = 5.0;

  cPenaltyData() = default;
  ~cPenaltyData();
  cPenaltyData(const cPenaltyData&) = delete;
  cPenaltyData& operator=(const cPenaltyData&) = delete;

  bool HasPenaltyData() const { return _penaltyInfoDic.Count() > 0; }
  // The kept penalties, the first to expire first.
  std::vector<NetPacket::sNetDiePenaltyInfoT> PenaltyInfos() const;
  int32_t DiePenaltyRecoverTime() const { return _diePenaltyRecoverTime; }
  int32_t FreeTicketResetCnt() const { return _freeTicketResetCnt; }
  int8_t FreeTicketUseCnt() const { return _freeTicketUseCnt; }
  int64_t ResetTmestamp() const { return _resetTmestamp; }
  bool IsResetTimerArmed() const { return static_cast<bool>(_resetFreeTicketUseCnt); }

  void Apply(const NetPacket::sNetDiePenaltyT& list);
  void Apply(const NetPacket::sNetDiePenaltyInfoT& penalty);
  // Open while its expiry lies ahead.
  static bool IsAddPossible(const NetPacket::sNetDiePenaltyInfoT& penalty);
  void ResetFreeUseCnt();
  void ArrangementPenaltyData();
  // Free recoveries left today; negative when more were used.
  int32_t GetFreeTicketCount();
  void SendPkt_RecovertyDiePenalty(int32_t diePenaltyId, bool isUseFreeTicket, std::function<void()> onComplete = {});
  void RecvPkt_RecoveryDiePenalty(const NetPacket::C2S::sNetRecv_RecoveryDiePenaltyT& reply, bool isUseFreeTicket,
                                  const std::function<void()>& onComplete);
  void Clear();

 private:
  void ReadRecoverTime();
  void RaiseRefresh();

  PenaltyMap _penaltyInfoDic;
  int8_t _freeTicketUseCnt = 0;
  int32_t _freeTicketResetCnt = 0;
  int32_t _diePenaltyRecoverTime = 0;
  int64_t _resetTmestamp = 0;
  rx::Disposable _resetFreeTicketUseCnt;
};

}  // namespace VORN
