#pragma once
// The handlers of the game server's pushes; NetworkManager implements them.
// Each receives the unpacked record, except the high-rate pushes read in
// place, whose handlers get the verified table for the length of the call. More are added with their messages (and a case in the dispatch of
// NetTcpClient::OnNotify).
#include <memory>

namespace VORN {

namespace NetPacket::C2S {
struct sNetRecv_NtfyAdminCheatResultMsgT;
struct sNetRecv_NtfyCharacterListT;
struct sNetRecv_NtfyErrorMsgT;
struct sNetRecv_NtfyMoveList;
struct sNetRecv_NtfyUserKickT;
}  // namespace NetPacket::C2S

class TcpClientNtfyManager {
 public:
  TcpClientNtfyManager() = default;
  virtual ~TcpClientNtfyManager() = default;

  virtual void OnNtfyAdminCheatResultMsg(std::shared_ptr<NetPacket::C2S::sNetRecv_NtfyAdminCheatResultMsgT> pkt) = 0;
  virtual void OnNtfyCharacterList(std::shared_ptr<NetPacket::C2S::sNetRecv_NtfyCharacterListT> pkt) = 0;
  virtual void OnNtfyErrorMsg(std::shared_ptr<NetPacket::C2S::sNetRecv_NtfyErrorMsgT> pkt) = 0;
  virtual void OnNtfyMoveList(const NetPacket::C2S::sNetRecv_NtfyMoveList& pkt) = 0;
  virtual void OnNtfyUserKick(std::shared_ptr<NetPacket::C2S::sNetRecv_NtfyUserKickT> pkt) = 0;
};

}  // namespace VORN
