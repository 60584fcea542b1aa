#pragma once
// The start screen's sign-in stage: the start-login and account buttons, the
// login result (maintenance per world, every result code, bans, the restore
// offer), the login-server token, the world list with the last world, the
// world-merge check and log-out. The start screen owns one and shows what
// it asks for through its hooks.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "messages/c2ls/Service_records.h"
#include "messages/types/LoginResult.h"
#include "runtime/Dictionary.h"
#include "tables/GameServerInfo.h"

namespace VORN::Experimental {

class StartMainLogin {
 public:
  using MaintenanceTable = runtime::Dictionary<int32_t, std::shared_ptr<NetPacket::sNetMaintenanceT>>;

  struct Hooks {
    std::function<void()> showLoginGroup;      // the sign-in buttons again
    std::function<std::string()> testLoginId;  // the test-login input's text
    std::function<void(const std::string&)> setTestLoginId;
    // UIPopup_ServerMerge with the reply, or closed (nothing).
    std::function<void(std::shared_ptr<NetPacket::C2LS::sNetRecv_WorldFamilyInfoT>)> openServerMerge;
  };

  explicit StartMainLogin(Hooks hooks = {});
  ~StartMainLogin();

  void OnClickBtn_StartLogin();
  void OnClickBtn_Account();
  void OnReceiveLoginPkt(const Types::cLoginResult& result);
  void SucceededLogin(const Types::cLoginResult& result, bool isSelfAuth);
  void RequestLoginToken(const std::string& userId, const std::string& authToken,
                         std::function<void(eNetResultType)> onResult);
  void OpenMaintenancePopup(int32_t worldId, std::function<void()> onClose);
  void OpenWindowServerMerge();
  void LogOut();
  void SendPkt_Maintenance();
  void UpdateConfigLastTestLoignID();

  // "yyyy-MM-dd HH:mm:ss" of Unix seconds in the local time zone.
  static std::string LocalTimeText(int64_t unixSeconds);
  // A time span as the runtime writes it: "[-][d.]hh:mm:ss[.fffffff]".
  static std::string TimeSpanText(int64_t ticks);

  MaintenanceTable _maintenanceTable;
  bool _hasMaintenanceTable = false;
  std::vector<Types::sGameServerInfo> _worldQueueServerList;
  std::optional<Types::sGameServerInfo> _worldQueueServerInfo;
  bool _isCompleteLogin = false;
  // Read and set by the connect sequence too: the one flag of the screen.
  bool _isPassedWorldQueue = false;
  bool _isBlockLogin = false;
  bool _isSelectServer = false;

 private:
  void ApplyMaintenanceList(const Types::cLoginResult& result);
  void CheckSuccess(const Types::cLoginResult& result);
  void OpenBanNotice(const Types::cLoginResult& result);
  void OfferRestore(const Types::cLoginResult& result);
  void ShowLoginGroup();

  Hooks _hooks;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace VORN::Experimental
