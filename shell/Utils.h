#pragma once
// The game's class-level operations beside the framework's Utils: the one way
// the client tells the player something (message panel, server and web
// errors, the fixed dialogs).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/Utils.h"
#include "messages/common/Enums_generated.h"
#include "runtime/Format.h"
#include "shell/PopupServices.h"

namespace VORN {

class Utils : public Arvelin::Utils {
 public:
  static void SetPopupServices(std::shared_ptr<PopupServices> services);
  static PopupServices& Popups();

  // A web reply as the popups see it: its status, whether it decoded, and
  // the side server it came from.
  struct HttpResult {
    int32_t ErrorCode = 0;
    bool hasProtocol = false;
    eWebServerType serverType = eWebServerType::ARENA;
  };

  // False for SUCCESS; otherwise logs, shows the message (not for
  // INVALID_PID) and answers true.
  static bool OpenErrorMsg(eNetResultType result_);
  // True when an error was shown.
  static bool OpenHttpErrorCode(const HttpResult& result_);

  static void OpenMsg(std::string_view strKey_, std::span<const runtime::FormatArg> args = {});
  static void OpenMsg(std::string_view strKey_, std::initializer_list<runtime::FormatArg> args) {
    OpenMsg(strKey_, std::span<const runtime::FormatArg>(args.begin(), args.size()));
  }
  static void OpenMsg(bool isAutoClose, std::string_view strKey_, std::span<const runtime::FormatArg> args = {});
  static void OpenClientMsg(bool isAutoClose, std::string_view strKey_, std::span<const runtime::FormatArg> args = {});
  static void CloseMsg();

  static void OpenUIPopup_YesNo(std::function<void(bool)> result_, std::string_view contents_,
                                std::span<const runtime::FormatArg> args = {});
  static void OpenUIPopUp_CancelOK(std::string contents_, std::function<void(eDialogButtonType)> onAnswer_,
                                   std::string_view title);
  static void OpenUIPopUp_WebServerDisconnect(std::string_view address_, eWebServerType serverType_,
                                              int32_t uwrResult_, int32_t httpResponseCode_, std::string_view error_,
                                              std::function<void()> onClose_);
  static void OpenUIPopup_UpdateClient();
  static void OpenUIPopUp_RODOZONotice();
  static void OpenUIPopUp_MaintenanceNotice(std::string_view contents_);
  static void OpenUIPopup_GameQuit();
  static void OpenUIPopup_Check(std::string_view contents_, std::span<const runtime::FormatArg> args = {});
  static void OpenUIPopup_MoveShop(int64_t itemIndex_);
  // A confirmation the player may silence until the next daily reset.
  static void OpenCheckBoxPopup(const std::string& configKey_, std::string title_, std::string contents_,
                                eDialogButtonType buttonType_, std::function<void()> clickAct_);
};

}  // namespace VORN
