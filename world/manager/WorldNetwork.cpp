/*
 * Passes the map moves' requests on to the NetworkManager singleton, which is looked up anew in
 * each call, so the object keeps no state of its own. The calls that take a server type have it
 * fixed to GAME here. SendConnect does more than forward: it first installs a handler that carries
 * the barrack information into DataManager.
 */
#include "world/manager/WorldNetwork.h"

#include "messages/c2s/Barrack_records.h"
#include "net/tcp/NetworkManager.h"
#include "state/DataManager.h"

namespace VORN {

namespace {

// The network manager's game connection.
class NetWorldNetwork final : public IWorldNetwork {
 public:
  bool IsRecvParPkt() override { return NetworkManager::inst().IsRecvParPkt(); }
  void SendMovePortal(eNetPortalType type, int64_t typeIdx, int64_t valueIdx,
                      Reply<NetPacket::C2S::sNetRecv_MovePortalT> onResponse) override {
    NetworkManager::inst().SendMovePortal(type, typeIdx, valueIdx, std::move(onResponse));
  }
  void SendReturnCity(int64_t terrainIdx, Reply<NetPacket::C2S::sNetRecv_ReturnCityT> onResponse) override {
    NetworkManager::inst().SendReturnCity(terrainIdx, std::move(onResponse));
  }
  void SendConnect(const std::optional<std::string>& accountId, uint32_t connectKey, eNetSNSAccessType userType,
                   const std::optional<std::string>& deviceUid, Reply<NetPacket::C2S::sNetRecv_ConnectT> onResponse) override {
    // The new server sends its barrack information after the connect; a
    // request of it later takes the id over again.
    NetworkManager::inst().OnRegistBarrackInfo([](std::shared_ptr<NetPacket::C2S::sNetRecv_BarrackInfoT> info) {
      // DataManager is looked up when the packet comes, not captured now; with no manager or a
      // null packet the information is dropped.
      if (DataManager* dm = DataManager::inst(); dm && info) dm->RecvPkt_BarrackInfo(*info);
    });
    // The store type is fixed here, so callers of the interface cannot choose it.
    NetworkManager::inst().SendConnect(accountId, connectKey, userType, eNetClientPlatformStoreType::GOOGLE_PLAY,
                                       deviceUid, std::move(onResponse));
  }
  void SendCharacterInit(Reply<NetPacket::C2S::sNetRecv_CharacterInitT> onResponse) override {
    NetworkManager::inst().SendCharacterInit(std::move(onResponse));
  }
  engine::Routine Reconnect(std::string host, int32_t port, std::function<void(bool)> done) override {
    return NetworkManager::inst().Reconnect(eNetServerType::GAME, std::move(host), port, std::move(done));
  }
  // A move that failed is not the player's leaving: what waited is told.
  void DisconnectToStart() override {
    NetworkManager::inst().Disconnect(eNetServerType::GAME, true, NetworkManager::eCloseChoice::NotPlayers);
  }
  void SetDisconnectMe(bool value) override { NetworkManager::inst().SetDisconnectMe(eNetServerType::GAME, value); }
  void ChangeTerrainChat(int64_t mapIndex) override { NetworkManager::inst().ChangeTerrainChat(mapIndex); }
};

}  // namespace

// The class is local to this file, so callers depend on the interface alone.
std::shared_ptr<IWorldNetwork> MakeNetWorldNetwork() { return std::make_shared<NetWorldNetwork>(); }

}  // namespace VORN
