#pragma once
// The game server's event pushes as the client state applies them: the
// event list, the mission details, the refill list and the peerage title.
#include "net/handlers/PushSeams.h"

namespace VORN {

class NetPushEvents final : public INetPushEvent {
 public:
  void OnNtfyPeerage(const NetPacket::C2S::sNetRecv_NtfyPeerageT& pkt) override;
  void OnNtfyEventList(const NetPacket::C2S::sNetRecv_NtfyEventListT& pkt) override;
  void OnNtfyEventDetailList(const NetPacket::C2S::sNetRecv_NtfyEventDetailListT& pkt) override;
  void OnNtfyEventDetail(const NetPacket::C2S::sNetRecv_NtfyEventDetailT& pkt) override;
  void OnNtfyPaymentRefillList(const NetPacket::C2S::sNetRecv_NtfyPaymentRefillListT& pkt) override;
};

// The one instance NetworkManager is handed.
INetPushEvent& NetPushEventSeam();

}  // namespace VORN
