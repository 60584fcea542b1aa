#pragma once
// The handlers of the game server's pushes; NetworkManager implements them.
// One handler per push whose message exists; each receives the unpacked
// record. More are added with their messages (and a case in the dispatch of
// NetTcpClient::OnNotify).
#include <memory>

namespace VORN {

namespace NetPacket::C2S {
struct sNetRecv_NtfyAdminCheatResultMsgT;
struct sNetRecv_NtfyCharacterListT;
struct sNetRecv_NtfyErrorMsgT;
struct sNetRecv_NtfyUserKickT;
}  // namespace NetPacket::C2S

class TcpClientNtfyManager {
 public:
  TcpClientNtfyManager() = default;
  virtual ~TcpClientNtfyManager() = default;

  virtual void OnNtfyAdminCheatResultMsg(std::shared_ptr<NetPacket::C2S::sNetRecv_NtfyAdminCheatResultMsgT> pkt) = 0;
  virtual void OnNtfyCharacterList(std::shared_ptr<NetPacket::C2S::sNetRecv_NtfyCharacterListT> pkt) = 0;
  virtual void OnNtfyErrorMsg(std::shared_ptr<NetPacket::C2S::sNetRecv_NtfyErrorMsgT> pkt) = 0;
  virtual void OnNtfyUserKick(std::shared_ptr<NetPacket::C2S::sNetRecv_NtfyUserKickT> pkt) = 0;
};

}  // namespace VORN
