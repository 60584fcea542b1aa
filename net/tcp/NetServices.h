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

// The UI manager's windows that the network layer opens and closes.
enum class eNetWindow : uint8_t { UISystem_WaitForReceive, UISystem_Reconnect };

// One of those windows, as the network layer sees it.
class INetWindow {
 public:
  virtual ~INetWindow() = default;
  virtual bool IsShow() = 0;  // open and not hidden
  // UISystem_WaitForReceive: opened in its immediate mode.
  virtual bool IsShowImediate() = 0;
  virtual void Show() = 0;
  // UISystem_Reconnect: the connection it retries.
  virtual void Set(eNetServerType type, const std::string& host, int32_t port) = 0;
};

// UIManager, for the windows the network layer opens and closes.
class INetUIManager {
 public:
  virtual ~INetUIManager() = default;
  // None until the window was created, or after it was destroyed.
  virtual INetWindow* GetWindow(eNetWindow window) = 0;
  // Without arguments: UISystem_WaitForReceive in its ordinary mode.
  virtual void OpenWindow(eNetWindow window) = 0;
  // UISystem_Reconnect for one connection.
  virtual void OpenWindow(eNetWindow window, eNetServerType type, const std::string& host, int32_t port) = 0;
  // Closed, kept for reuse.
  virtual void CloseWindow(eNetWindow window) = 0;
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
