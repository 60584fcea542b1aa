#pragma once
// What the network manager needs of subsystems built above it: the client
// state, the UI manager's waiting and reconnect windows, the scene manager
// and the world manager. Those subsystems implement these interfaces and
// register with NetworkManager::SetServices at start-up; until then the
// manager does without them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "messages/common/Enums_generated.h"
#include "messages/common/WebServerType_generated.h"

namespace VORN {

namespace NetPacket::C2S {
struct sNetRecv_MovePortalT;
}
struct ChatLogState;

// The client-state root (DataManager). The chat service reads the player's
// family and map and writes the chat log it owns; the defaults stand for a
// state without them.
class INetDataManager {
 public:
  virtual ~INetDataManager() = default;
  virtual int32_t ChatWorldId() const { return 0; }
  // None while the family has no name yet.
  virtual std::optional<std::string> ChatFamilyName() const { return std::nullopt; }
  virtual uint64_t ChatFamilyUid() const { return 0; }
  virtual int64_t ChatCurMapIndex() const { return 0; }
  virtual ChatLogState* ChatLog() { return nullptr; }
};

// The party and guild models (cPartyData, cGuildData), for the chat channels
// and the party's system lines.
class INetChatModels {
 public:
  virtual ~INetChatModels() = default;
  virtual uint64_t PartyId() const = 0;  // 0 without a party
  virtual uint64_t GuildUid() const = 0;  // 0 without a guild
  // The family name of a party member, none when the uid is not a member.
  virtual std::optional<std::string> PartyMemberName(uint64_t familyUid) const = 0;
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

  // Side-server seam; the defaults do nothing, for managers without them.
  // UISystem_WaitForReceive with its arguments: shown at once or after its
  // first second, offering a reconnect or not, closing itself after
  // `shownSeconds` of being shown.
  virtual void OpenWaitForReceive(bool showImmediately, bool reconnect, float shownSeconds) {
    (void)showImmediately, (void)reconnect, (void)shownSeconds;
  }
  // Utils::OpenUIPopUp_WebServerDisconnect: a side-server exchange failed.
  // `onClose`, when set, runs once as the popup closes.
  virtual void OpenUIPopUp_WebServerDisconnect(const std::string& url, Types::eWebServerType kind, int32_t resultKind,
                                               int32_t status, const std::string& error,
                                               std::function<void()> onClose) {
    (void)url, (void)kind, (void)resultKind, (void)status, (void)error, (void)onClose;
  }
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

// cInstanceDungeonData, for the standing InstanceEnter completion.
class INetInstanceDungeonData {
 public:
  virtual ~INetInstanceDungeonData() = default;
  // The message of a failed dungeon entry.
  virtual void OpenDungeonErrorMsg(eNetResultType result) = 0;
};

struct NetServices {
  INetUIManager* ui = nullptr;
  INetSceneManager* scenes = nullptr;
  INetWorldManager* world = nullptr;
  INetInstanceDungeonData* instanceDungeon = nullptr;
  INetChatModels* chatModels = nullptr;
};

}  // namespace VORN
