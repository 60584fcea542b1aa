/*
 * Takes the player from a sign-in button to a signed-in account with a world list. A click starts
 * the account login, its result arrives in OnReceiveLoginPkt, and a usable one passes through
 * CheckSuccess into SucceededLogin, which stores the account, asks for the login token and
 * rebuilds the list. The maintenance table is filled before that, because the world list reads it.
 * _isBlockLogin is held from the start click until the result, and _isCompleteLogin is raised once
 * account and worlds are in place. Replies come through callbacks that may outlive this object, so
 * they hold a weak_ptr to _alive and test it before touching any member.
 */
#include "startup/StartMainLogin.h"

#include "engine/Log.h"
#include "runtime/DateTime.h"
#include "shell/ConfigManager.h"
#include "shell/Utils.h"
#include "startup/AccountManager.h"
#include "startup/NoticeDocuments.h"
#include "startup/SignInServer.h"
#include "startup/UIPanel_DebugMode.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"

namespace VORN::Experimental {
namespace {

namespace C2LS = NetPacket::C2LS;
using Types::cLoginResult;

// A string-table key, not text: OpenNotice looks it up, while the restore offer hands over the key
// itself.
constexpr const char* kTitle = "UI_POPUP_NOTIFICATION_TOP";

// The enum name is also part of message keys: "ERRMSG_" + Name(result) picks the text, so renaming
// a result code changes the key that is looked up.
std::string Name(eNetResultType result) { return EnumNameeNetResultType(result); }

// The button only closes the dialog; whatever must follow (log-out, quitting) hangs on onClosed,
// not on the click.
void OpenNotice(std::string contents, std::function<void()> onClosed) {
  DialogSetup s;
  s.title = TableManager::GetLocalizeString(kTitle);
  s.contents = std::move(contents);
  s.buttonType = eDialogButtonType::MiddleButton;
  s.buttonTexts = {TableManager::GetLocalizeString("UI_OK_BUTTON")};
  s.onClickAction = [](eDialogButtonType) { Utils::Popups().CloseDialog(eDialogWindow::Common); };
  s.onClosed = std::move(onClosed);
  Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(s));
}

}  // namespace

StartMainLogin::StartMainLogin(Hooks hooks) : _hooks(std::move(hooks)) {}
// The callbacks test expired(), which turns true when _alive itself is destroyed. It is declared
// last, so it goes before the other members do.
StartMainLogin::~StartMainLogin() { *_alive = false; }

std::string StartMainLogin::LocalTimeText(int64_t unixSeconds) {
  return runtime::DateTime::FromUnixSeconds(unixSeconds).ToLocalTime().ToString("yyyy-MM-dd HH:mm:ss");
}

std::string StartMainLogin::TimeSpanText(int64_t ticks) {
  std::string out;
  // Negated as unsigned, because negating the lowest int64_t as signed would overflow.
  uint64_t t = ticks < 0 ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
  if (ticks < 0) out += '-';
  const uint64_t perSecond = 10'000'000;
  // A tick is 100 ns. Example: 937,845,000,000 ticks are 93,784.5 s, so days = 1, seconds = 7,384
  // and fraction = 5,000,000, written "1.02:03:04.5000000". Zero days and a zero fraction are left
  // out: one hour gives "01:00:00".
  const uint64_t days = t / (perSecond * 86400);
  const uint64_t fraction = t % perSecond;
  uint64_t seconds = t / perSecond % 86400;
  char buf[64];
  if (days > 0) out += std::to_string(days) + ".";
  std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", static_cast<unsigned>(seconds / 3600),
                static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60));
  out += buf;
  if (fraction) {
    std::snprintf(buf, sizeof buf, ".%07u", static_cast<unsigned>(fraction));
    out += buf;
  }
  return out;
}

void StartMainLogin::ShowLoginGroup() {
  if (_hooks.showLoginGroup) _hooks.showLoginGroup();
}

// Ignores further clicks while a login is under way. The block set here must be lifted on every
// way out, or the button stays dead.
void StartMainLogin::OnClickBtn_StartLogin() {
  if (_isBlockLogin) {
    engine::Log::Info("UIPanel_StartMain.OnClickBtn_StartLogin() >> action is blocked.");
    return;
  }
  _isBlockLogin = true;
  auto* account = AccountManager::inst();
  if (!account) {
    _isBlockLogin = false;
    return;
  }
  std::weak_ptr<bool> alive = _alive;
  const auto onLogin = [this, alive](const cLoginResult& r) {
    if (!alive.expired()) OnReceiveLoginPkt(r);
  };
#if VORN_DEVELOPER_BUILD
  // This path has no authentication callback, so the block stays until the login result arrives.
  if (UIPanel_DebugMode::UseTestLogin) {
    account->TestLogin(_hooks.testLoginId ? _hooks.testLoginId() : std::string(), onLogin);
    return;
  }
#endif
  // A failed authentication lifts the block here, since no login result is awaited then; after a
  // successful one the block stays until OnReceiveLoginPkt ends.
  account->Login(
      [this, alive](const Types::sAuthResult& r) {
        if (!alive.expired() && !r.isSuccess) _isBlockLogin = false;
      },
      onLogin,
      [this, alive] {
        if (!alive.expired()) LogOut();
      });
}

// Feeds the same outcomes as the start button into the same handlers, but begins with
// StartAuthenticate instead of Login.
void StartMainLogin::OnClickBtn_Account() {
  auto* account = AccountManager::inst();
  if (!account) return;
  std::weak_ptr<bool> alive = _alive;
  account->StartAuthenticate(
      [this, alive](const Types::sAuthResult& r) {
        if (!alive.expired() && !r.isSuccess) _isBlockLogin = false;
      },
      [this, alive](const cLoginResult& r) {
        if (!alive.expired()) OnReceiveLoginPkt(r);
      },
      [this, alive] {
        if (!alive.expired()) LogOut();
      },
      false);
}

// A null list means the result says nothing about maintenance; an empty one is a real answer and
// clears the table.
void StartMainLogin::ApplyMaintenanceList(const cLoginResult& result) {
  if (result.MaintenanceList.IsNull()) return;  // the earlier table stays
  _maintenanceTable.Clear();
  _hasMaintenanceTable = true;
  for (const auto& entry : result.MaintenanceList.Items()) {
    if (!entry) continue;
    // The first entry of a world is kept; a later one for the same world is only logged.
    if (!_maintenanceTable.TryAdd(entry->WorldId, entry)) {
      engine::Log::Info("OnReceiveLoginPkt : MaintenanceList Same worldID : WorldId = " +
                        std::to_string(entry->WorldId) + ", Type = " + EnumNameeNetMaintenanceType(entry->Type));
    }
  }
  // World id 0 stands for the service as a whole, not for one world, so its notice is shown at
  // once whatever the player chose.
  if (_maintenanceTable.ContainsKey(0)) {
    // Copied into a bool because the popup closes long after the reference to result may have
    // ended. On any result but SUCCESS, closing the notice quits the application.
    const bool succeeded = result.Result == eNetResultType::SUCCESS;
    OpenMaintenancePopup(0, [succeeded] {
      if (!succeeded) Arvelin::Utils::App::QuitPlayer();
    });
  }
}

// The one entry point for login results, also for the second login after a restored account.
void StartMainLogin::OnReceiveLoginPkt(const cLoginResult& result) {
  engine::Log::Info("UIPanel_StartMain.OnReceiveLoginPkt() >> result: " + Name(result.Result));
  // Must come before the switch: SucceededLogin marks each world from this table.
  ApplyMaintenanceList(result);
  switch (result.Result) {
    case eNetResultType::LEAVING_ACCOUNT:
      OfferRestore(result);
      break;
    case eNetResultType::DELETED_ACCOUNT:
      Utils::OpenMsg("ERRMSG_ACCOUNT_DELITE");
      LogOut();
      break;
    case eNetResultType::NOT_FOUND_USER_UID:
      Utils::OpenErrorMsg(result.Result);
      LogOut();
      break;
    case eNetResultType::NOT_WORLD_Q_LIST:
      Utils::OpenErrorMsg(result.Result);
      break;
    case eNetResultType::BAN_ACCOUNT:
      // A chat ban does not stop the player from signing in; it goes the success way, where
      // CheckSuccess records the ban type.
      if (result.Ban && result.Ban->BanType == eNetBanType::CHAT_PERIOD) {
        CheckSuccess(result);
      } else {
        OpenBanNotice(result);
      }
      break;
    case eNetResultType::SUCCESS:
    case eNetResultType::SELFAUTH_ACCOUNT:
    case eNetResultType::WORLD_MAINTENANCE:
      CheckSuccess(result);
      break;
    case eNetResultType::ALL_MAINTENANCE:
      // Nothing more to show here: a world 0 entry has already opened its notice in
      // ApplyMaintenanceList.
      break;
    case eNetResultType::RERAZOVE_FAIL:
      engine::Log::Info("Error Code (" + std::to_string(result.ErrorCode) + ")");
      Utils::OpenMsg("ERRMSG_" + Name(result.Result), {runtime::FormatArg(result.ErrorCode)});
      LogOut();
      ShowLoginGroup();
      break;
    default:
      engine::Log::Info("Error Code (" + std::to_string(result.ErrorCode) + ")");
      Utils::OpenErrorMsg(result.Result);
      LogOut();
      break;
  }
  // Reached by every case, so the buttons answer again even when the case did not log out.
  _isBlockLogin = false;
  engine::Log::Info("UIPanel_StartMain.OnReceiveLoginPkt() >> login process END");
}

// A success code alone is not enough: user id, token and at least one world are needed before the
// sign-in counts as complete. Otherwise a message is shown and _isCompleteLogin is left as it was.
void StartMainLogin::CheckSuccess(const cLoginResult& result) {
  auto* data = DataManager::inst();
  // Recorded before the checks below, so the ban type is known even when they stop the sign-in.
  if (result.Ban && data) data->UserBanType = result.Ban->BanType;
  if (result.UserId.value_or("").empty() || result.AuthToken.value_or("").empty()) {
    Utils::OpenMsg("ERRMSG_LOGIN_FAIL");
    return;
  }
  if (!result.WorldServerList.empty()) {
    SucceededLogin(result, true);
    return;
  }
  Utils::OpenMsg("ERRMSG_" + Name(eNetResultType::NOT_WORLD_Q_LIST));
}

void StartMainLogin::OpenBanNotice(const cLoginResult& result) {
  const eNetBanType kind = result.Ban ? result.Ban->BanType : eNetBanType::NONE;
  engine::Log::Info("UIPanel_StartMain.OnReceiveLoginPkt() >> ban type: " + std::string(EnumNameeNetBanType(kind)));
  if (auto* data = DataManager::inst()) data->UserBanType = kind;
  std::string notice;
  if (kind == eNetBanType::LOGIN_PERMANENT) {
    notice = TableManager::GetLocalizeString("LOGIN_PERMANENT");
  } else if (kind == eNetBanType::LOGIN_PERIOD) {
    // Reading result.Ban needs no test here: without a ban record, kind is NONE and this branch is
    // not taken.
    notice = TableManager::GetLocalizeString("LOGIN_PERIOD") + "\n" + LocalTimeText(result.Ban->StartTime) + " - " +
             LocalTimeText(result.Ban->EndTime);
  } else {
    // Other ban kinds, and a result without a ban record, open no notice and so cause no log-out.
    return;
  }
  if (result.Ban && result.Ban->Desc && !result.Ban->Desc->empty()) {
    // A document text that can be fetched replaces the whole notice, period included; otherwise
    // the text built above stays.
    if (auto text = NoticeDocumentText(*result.Ban->Desc)) notice = *text;
  }
  std::weak_ptr<bool> alive = _alive;
  OpenNotice(std::move(notice), [this, alive] {
    if (!alive.expired()) LogOut();
  });
}

// For an account waiting for deletion: shows the time left and offers to cancel the withdrawal.
// The offer opens only after the login token was granted.
void StartMainLogin::OfferRestore(const cLoginResult& result) {
  if (result.UserId.value_or("").empty() || result.AuthToken.value_or("").empty()) {
    Utils::OpenMsg("ERRMSG_LOGIN_FAIL");
    return;
  }
  if (auto* data = DataManager::inst()) {
    data->SetAccountId(result.UserId);
    data->SetAuthKey(result.AuthToken);
  }
  const auto now = runtime::DateTime::UtcNow();
  // Measured when the result arrives, not when the popup opens. A deletion time already past gives
  // negative ticks and a text with a leading "-".
  const int64_t left = (runtime::DateTime::FromUnixSeconds(result.DeleteTime) - now).Ticks();
  // Copied because the callbacks below run when result may no longer exist.
  const std::string userId = *result.UserId;
  std::weak_ptr<bool> alive = _alive;
  RequestLoginToken(userId, *result.AuthToken, [this, alive, left, userId](eNetResultType token) {
    if (alive.expired() || token != eNetResultType::SUCCESS) return;
    const std::string leftText = TimeSpanText(left);
    Utils::OpenUIPopUp_CancelOK(
        TableManager::GetLocalizeString("ERRMSG_ACCOUNT_WITHDRAWAL_CANCEL", {runtime::FormatArg(leftText)}),
        [this, alive, userId](eDialogButtonType button) {
          // The right button confirms the restore; any other answer closes the dialog and leaves
          // the account as it is.
          if (button != eDialogButtonType::RightButton) {
            Utils::Popups().CloseDialog(eDialogWindow::Common);
            return;
          }
          C2LS::sNetSend_RestoreAccountT net;
          net.UserId = userId;
          net.Pwd = std::string();
          SignInServer::inst().SendRestoreAccount(
              std::move(net),
              [this, alive](const SignInServer::PPResult& r) {
                const auto reply = r.Get<C2LS::sNetRecv_RestoreAccountT>();
                // A reply without a readable record counts as FAIL.
                const auto code = reply ? reply->Result : eNetResultType::FAIL;
                if (code != eNetResultType::SUCCESS) {
                  engine::Log::Info("RecvPkt_RestoreAccount(" + Name(code) + ")");
                  Utils::OpenErrorMsg(code);
                } else if (!alive.expired()) {
                  if (auto* account = AccountManager::inst()) {
                    // The restored account signs in anew, and its result goes through
                    // OnReceiveLoginPkt like any other, which builds the world list that this
                    // result did not.
                    account->Login(
                        nullptr,
                        [this, alive](const cLoginResult& again) {
                          if (!alive.expired()) OnReceiveLoginPkt(again);
                        },
                        [this, alive] {
                          if (!alive.expired()) LogOut();
                        });
                  }
                }
                Utils::Popups().CloseDialog(eDialogWindow::Common);
              },
              [](const SignInServer::PPResult&) { Utils::Popups().CloseDialog(eDialogWindow::Common); });
        },
        kTitle);
  });
}

void StartMainLogin::SucceededLogin(const cLoginResult& result, bool isSelfAuth) {
  auto* data = DataManager::inst();
  // Must be compared before SetAccountId below overwrites the stored id; afterwards the two would
  // be equal and the linked message would not appear.
  if (data && data->AccountId() != result.UserId) {
    const auto kind = AccountManager::UserType();
    if (kind == eNetSNSAccessType::APPLE) Utils::OpenClientMsg(false, "MSG_ACCOUNT_LINKED_APPLE");
    if (kind == eNetSNSAccessType::GOOGLE) Utils::OpenClientMsg(false, "MSG_ACCOUNT_LINKED_GOOGLE");
  }
  if (data) {
    data->SetAccountId(result.UserId);
    data->SetAuthKey(result.AuthToken);
    data->SetMailAuthKey(result.AuthToken);
    data->SetIsSucceededSelfAuth(isSelfAuth);
  }
  engine::Log::Info(std::string("SelfAuth Result = ") + (isSelfAuth ? "True" : "False"));
  std::weak_ptr<bool> alive = _alive;
  // The rest of this method does not wait for the token reply; the merge check follows whenever it
  // comes.
  RequestLoginToken(result.UserId.value_or(""), result.AuthToken.value_or(""), [this, alive](eNetResultType) {
    if (!alive.expired()) OpenWindowServerMerge();
  });
  _worldQueueServerList.clear();
  {
    for (const auto& server : result.WorldServerList.Items()) {
      if (!server) continue;
      // The second argument tells whether the world has a maintenance entry at this moment.
      // SendPkt_Maintenance later renews the table, not these entries.
      _worldQueueServerList.emplace_back(*server, _maintenanceTable.ContainsKey(server->WorldId));
      const auto& w = _worldQueueServerList.back();
      engine::Log::Info("- World Server(" + std::to_string(w.WorldID) + "): " + w.ServerName + " / " +
                        w.IpAddress.value_or("") + "/ " + std::to_string(w.PortNumber));
    }
  }
  // Without a remembered world, or when it is no longer listed, no world stays chosen.
  _worldQueueServerInfo.reset();
  using Category = eConfigCategoryType;
  // A common key: the connect sequence writes it for every service alike.
  if (ConfigManager::HasKey_Common(Category::PLAY, eConfigKeyType::PLAY_LAST_PLAYED_WORLD_SERVER_ID)) {
    const int32_t last = ConfigManager::GetInt_Common(Category::PLAY, eConfigKeyType::PLAY_LAST_PLAYED_WORLD_SERVER_ID);
    // A world listed twice: its last entry.
    for (const auto& w : _worldQueueServerList) {
      if (w.WorldID != last) continue;
      if (_worldQueueServerInfo)
        engine::Log::Warning("world " + std::to_string(last) + " is listed twice: the last is kept");
      // A copy, so the choice survives a later clearing of the list. With 7 remembered and 7, 9, 7
      // listed, the third entry wins.
      _worldQueueServerInfo = w;
    }
  }
  _isPassedWorldQueue = false;
  // Raised last, when the list and the chosen world are ready to be read.
  _isCompleteLogin = true;
}

// onResult gets every result code, failures included, after the error has been shown; a caller
// that depends on the token must test the code.
void StartMainLogin::RequestLoginToken(const std::string& userId, const std::string& authToken,
                                       std::function<void(eNetResultType)> onResult) {
  std::weak_ptr<bool> alive = _alive;
  // An exchange that fails ends in the client's popup and goes no further:
  // the steps after the token (the merge check) would go out without one.
  SignInServer::inst().SetHttpLoginTokenRequest(
      userId, authToken,
      [this, alive, onResult](eNetResultType code) {
        if (code != eNetResultType::SUCCESS) {
          Utils::OpenErrorMsg(code);
          if (!alive.expired()) {
            ShowLoginGroup();
            _isBlockLogin = false;
          }
        } else {
          engine::Log::Info("RecvtPkt_SetToken (SUCCESS)");
        }
        // Called even when this object is gone, so the callback has to make its own _alive test.
        if (onResult) onResult(code);
      },
      nullptr);
}

// Without an entry for the world no popup opens and onClose is not called, so callers must not
// rely on it to continue.
void StartMainLogin::OpenMaintenancePopup(int32_t worldId, std::function<void()> onClose) {
  std::shared_ptr<NetPacket::sNetMaintenanceT> entry;
  if (!_maintenanceTable.TryGetValue(worldId, entry) || !entry) return;
  const std::string start = LocalTimeText(entry->StartTime);
  const std::string end = LocalTimeText(entry->EndTime);
  std::string text;
  if (!entry->Desc || entry->Desc->empty()) {
    text = TableManager::GetLocalizeString(
        entry->Type == eNetMaintenanceType::REGULAR ? "UI_REGULAR_INSPECTION" : "UI_URGENT_INSPECTION",
        {runtime::FormatArg(start), runtime::FormatArg(end)});
  } else {
    // When no document text is found, the description itself is used as the key to look up.
    text = TableManager::GetLocalizeString(NoticeDocumentText(*entry->Desc).value_or(*entry->Desc));
  }
  OpenNotice(std::move(text), std::move(onClose));
}

void StartMainLogin::OpenWindowServerMerge() {
  // Set by the first answer, good or bad, and not reset in this class: after it the merge check is
  // not sent again.
  if (_isSelectServer) return;
  engine::Log::Info("UIPopup_ServerMerge - SendWorldFamilyInfo");
  std::weak_ptr<bool> alive = _alive;
  // Serves as both success and failure handler, so the code 200 has to be told apart inside.
  const auto answer = [this, alive](const SignInServer::PPResult& r) {
    engine::Log::Info("Recv SendWorldFamilyInfo // Result : " + std::to_string(r.ErrorCode));
    if (alive.expired()) return;
    _isSelectServer = true;
    if (r.ErrorCode == 200) {
      if (_hooks.openServerMerge) _hooks.openServerMerge(r.Get<C2LS::sNetRecv_WorldFamilyInfoT>());
      return;
    }
    engine::Log::Info("Recv SendWorldFamilyInfo // ErrorCode : " + std::to_string(r.ErrorCode) +
                      " / Error : " + r.Error.value_or(""));
    Utils::OpenMsg("HttpErrorCode_" + NetPacket::HttpStatusName(r.ErrorCode));
    if (_hooks.openServerMerge) _hooks.openServerMerge(nullptr);
  };
  SignInServer::inst().SendWorldFamilyInfo(C2LS::sNetSend_WorldFamilyInfoT{}, answer, answer);
}

// Also withdraws _isCompleteLogin, so the stage counts as not signed in; the world list and the
// maintenance table stay.
void StartMainLogin::LogOut() {
  if (auto* account = AccountManager::inst()) account->Logout();
  ShowLoginGroup();
  _isBlockLogin = false;
  _isCompleteLogin = false;
}

void StartMainLogin::SendPkt_Maintenance() {
  std::weak_ptr<bool> alive = _alive;
  SignInServer::inst().SendMaintenance(
      C2LS::sNetSend_MaintenanceT{},
      [this, alive](const SignInServer::PPResult& r) {
        if (alive.expired()) return;
        const auto reply = r.Get<C2LS::sNetRecv_MaintenanceT>();
        // Without a usable list the earlier table is kept; only a real answer replaces it.
        if (!reply || reply->MaintenanceList.IsNull()) {
          engine::Log::Info("UIPanel_StartMain.SendPkt_Maintenance() >> there is no maintenance server.");
          return;
        }
        _maintenanceTable.Clear();
        for (const auto& entry : reply->MaintenanceList.Items())
          if (entry) _maintenanceTable.TryAdd(entry->WorldId, entry);
        // Unlike the notice after a failed login, closing this one does not quit the application.
        if (_maintenanceTable.ContainsKey(0)) OpenMaintenancePopup(0, nullptr);
      },
      {});
}

void StartMainLogin::UpdateConfigLastTestLoignID() {
#if VORN_DEVELOPER_BUILD
  using Category = eConfigCategoryType;
  // With no stored id the input keeps its text. Outside developer builds this method does nothing.
  if (!ConfigManager::HasKey_Common(Category::PLATFORM, "TEST_LOGIN_ID")) return;
  if (_hooks.setTestLoginId) _hooks.setTestLoginId(ConfigManager::GetString_Common(Category::PLATFORM, "TEST_LOGIN_ID"));
#endif
}

}  // namespace VORN::Experimental
