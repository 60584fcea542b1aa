#pragma once
// The game server's event pushes as the client state applies them: the
// event list, the mission details, the refill list, the peerage title and
// the battle pass.
#include "net/handlers/PushSeams.h"

namespace VORN {

class NetPushEvents final : public INetPushEvent {
 public:
  void OnNtfyPeerage(const NetPacket::C2S::sNetRecv_NtfyPeerageT& pkt) override;
  void OnNtfyEventList(const NetPacket::C2S::sNetRecv_NtfyEventListT& pkt) override;
  void OnNtfyEventDetailList(const NetPacket::C2S::sNetRecv_NtfyEventDetailListT& pkt) override;
  void OnNtfyEventDetail(const NetPacket::C2S::sNetRecv_NtfyEventDetailT& pkt) override;
  void OnNtfyPaymentRefillList(const NetPacket::C2S::sNetRecv_NtfyPaymentRefillListT& pkt) override;
  void OnNtfyBattlePassInfoList(const NetPacket::C2S::sNetRecv_NtfyBattlePassInfoListT& pkt) override;
  void OnNtfyBattlePassMissionUpdate(const NetPacket::C2S::sNetRecv_NtfyBattlePassMissionUpdateT& pkt) override;
};

// The one instance NetworkManager is handed.
INetPushEvent& NetPushEventSeam();

}  // namespace VORN
