#pragma once
// What the network manager needs of subsystems built above it: the client
// state, the UI manager's waiting and reconnect windows, the scene manager
// and the world manager. Those subsystems implement these interfaces and
// register with NetworkManager::SetServices at start-up; until then the
// manager does without them.
#include <cstdint>
#include <memory>
#include <string>

#include "messages/common/Enums_generated.h"

namespace VORN {

namespace NetPacket::C2S {
struct sNetRecv_MovePortalT;
}

// The client-state root (DataManager).
class INetDataManager {
 public:
  virtual ~INetDataManager() = default;
};

// UIManager, for the windows the network layer opens and closes.
class INetUIManager {
 public:
  virtual ~INetUIManager() = default;
  // UISystem_WaitForReceive
  virtual bool HasWaitForReceive() = 0;  // created and not destroyed
  virtual bool IsWaitForReceiveShow() = 0;
  virtual bool IsWaitForReceiveShowImediate() = 0;
  virtual void OpenWaitForReceive() = 0;   // no arguments: the ordinary mode
  virtual void CloseWaitForReceive() = 0;  // closed, kept for reuse
  // UISystem_Reconnect
  virtual bool HasReconnect() = 0;
  virtual bool IsReconnectShow() = 0;
  virtual void OpenReconnect(eNetServerType type, const std::string& host, int32_t port) = 0;
  virtual void ShowReconnect(eNetServerType type, const std::string& host, int32_t port) = 0;  // show, then Set
  // Leaving for the start scene: closes UISystem_Reconnect, UIPanel_SavingMode
  // and UIPanel_RunMain, then destroys UIPanel_RunMain.
  virtual void CloseWindowsForStartScene() = 0;
};

// SceneManager::OpenScene(GAME_01_START, showLoadingScreen).
class INetSceneManager {
 public:
  virtual ~INetSceneManager() = default;
  virtual void OpenStartScene(bool showLoadingScreen) = 0;
};

// WorldManager, for the standing MovePortal completion.
class INetWorldManager {
 public:
  virtual ~INetWorldManager() = default;
  virtual void RecvPkt_MovePortal(std::shared_ptr<NetPacket::C2S::sNetRecv_MovePortalT> pkt, eNetPortalType portalType,
                                  int64_t a, int64_t b) = 0;
};

struct NetServices {
  INetUIManager* ui = nullptr;
  INetSceneManager* scenes = nullptr;
  INetWorldManager* world = nullptr;
};

}  // namespace VORN
