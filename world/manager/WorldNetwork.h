#pragma once
// The requests and connection moves of the map moves, as the world manager
// makes them. The client's answer is the network manager (MakeNetWorldNetwork);
// tests and the fuzz target install their own. Replies come back through
// the callbacks on the main thread; a callback is called at most once.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Routine.h"
#include "messages/common/Enums_generated.h"
#include "tables/gen/Enums.h"

namespace VORN {

namespace NetPacket::C2S {
struct sNetRecv_MovePortalT;
struct sNetRecv_ReturnCityT;
struct sNetRecv_ConnectT;
struct sNetRecv_CharacterInitT;
}  // namespace NetPacket::C2S

class IWorldNetwork {
 public:
  template <class T>
  using Reply = std::function<void(std::shared_ptr<T>)>;
  virtual ~IWorldNetwork() = default;

  // No paired request is waiting for its reply.
  virtual bool IsRecvParPkt() { return true; }
  virtual void SendMovePortal(eNetPortalType type, int64_t typeIdx, int64_t valueIdx,
                              Reply<NetPacket::C2S::sNetRecv_MovePortalT> onResponse) = 0;
  virtual void SendReturnCity(int64_t terrainIdx, Reply<NetPacket::C2S::sNetRecv_ReturnCityT> onResponse) = 0;
  virtual void SendConnect(const std::optional<std::string>& accountId, uint32_t connectKey,
                           eNetSNSAccessType userType, const std::optional<std::string>& deviceUid,
                           Reply<NetPacket::C2S::sNetRecv_ConnectT> onResponse) = 0;
  virtual void SendCharacterInit(Reply<NetPacket::C2S::sNetRecv_CharacterInitT> onResponse) = 0;
  // Re-makes the game connection to the host; `done` gets whether it came up.
  virtual engine::Routine Reconnect(std::string host, int32_t port, std::function<void(bool)> done) = 0;
  // Closes the game connection and goes back to the start scene.
  virtual void DisconnectToStart() = 0;
  // The closing game connection is expected (not a loss).
  virtual void SetDisconnectMe(bool value) = 0;
  virtual void ChangeTerrainChat(int64_t /*mapIndex*/) {}
};

std::shared_ptr<IWorldNetwork> MakeNetWorldNetwork();

}  // namespace VORN
