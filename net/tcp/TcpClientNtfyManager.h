#pragma once
// The handlers of the game server's pushes; NetworkManager implements them.
// Each receives the unpacked record, except the high-rate pushes read in
// place, whose handlers get the payload bytes for the length of the call.
// The game server's handlers are declared from net/handlers/Pushes.rows.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "net/handlers/PushForward.h"

namespace VORN {

// The outcome of an event monster summon, as the chat hub sends it (8-bit).
enum class eNetEventSummon : uint8_t { MURDERED = 0, TIMEOUT = 1 };

class TcpClientNtfyManager {
 public:
  TcpClientNtfyManager() = default;
  virtual ~TcpClientNtfyManager() = default;

#include "net/handlers/PushHandlers.inc"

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
