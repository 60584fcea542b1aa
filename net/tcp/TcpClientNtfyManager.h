#pragma once
// The handlers of the game server's pushes; NetworkManager implements them.
// Each receives the unpacked record, except the high-rate pushes read in
// place, whose handlers get the verified table for the length of the call. More are added with their messages (and a case in the dispatch of
// NetTcpClient::OnNotify).
#include <cstdint>
#include <memory>
#include <string>

namespace VORN {

namespace NetPacket::C2S {
struct sNetRecv_NtfyAdminCheatResultMsgT;
struct sNetRecv_NtfyCharacterListT;
struct sNetRecv_NtfyErrorMsgT;
struct sNetRecv_NtfyMoveList;
struct sNetRecv_NtfyUserKickT;
struct sNetRecv_NtfyChatT;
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

  // The game server's own chat push.
  virtual void OnNtfyChat(std::shared_ptr<NetPacket::C2S::sNetRecv_NtfyChatT> /*pkt*/) {}
  // The chat hub's lines and notices (from the chat client's dispatch).
  virtual void OnNtfyWhisper(uint64_t /*userUid*/, const std::string& /*familyName*/, const std::string& /*msg*/) {}
  virtual void OnNtfyWhisperByName(uint64_t /*userUid*/, const std::string& /*familyName*/, const std::string& /*msg*/) {}
  virtual void OnNtfyWorld(uint64_t /*userUid*/, const std::string& /*familyName*/, const std::string& /*msg*/) {}
  virtual void OnNtfyTerrain(uint64_t /*userUid*/, const std::string& /*familyName*/, const std::string& /*msg*/) {}
  virtual void OnNtfyGuild(uint64_t /*userUid*/, const std::string& /*familyName*/, const std::string& /*msg*/) {}
  virtual void OnNtfyParty(uint64_t /*userUid*/, const std::string& /*familyName*/, const std::string& /*msg*/) {}
  virtual void OnNtfyNotice(uint8_t /*msgType*/, const std::string& /*json*/) {}
  virtual void OnNtfyAuctionSold(uint64_t /*auctionUid*/) {}
  virtual void OnNtfyChangeFamilyName(uint64_t /*userUid*/, const std::string& /*oldName*/, const std::string& /*newName*/) {}
  virtual void OnNtfyEventSummon(uint8_t /*eventKind*/, int64_t /*monsterIndex*/, const std::string& /*familyName*/) {}
};

}  // namespace VORN
