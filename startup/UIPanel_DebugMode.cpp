#include "startup/UIPanel_DebugMode.h"

#if VORN_DEVELOPER_BUILD
#include <algorithm>
#include <regex>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "framework/ExtensionsUI.h"
#include "runtime/Format.h"
#include "shell/BuildSettingDocument.h"
#include "shell/ConfigManager.h"
#include "startup/PatchSystem.h"
#include "state/DataManager.h"
#include "tables/Table.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"

namespace VORN {

VORN_REGISTER_TYPE(UIPanel_DebugMode)
VORN_OPEN_SHAPE(UIPanel_DebugMode, Args<>)
VORN_REGISTER_TYPE(UIPopup_CustomDebugUI)
VORN_REGISTER_TYPE(UISystem_Debug)
VORN_OPEN_SHAPE(UISystem_Debug, Args<>)

UIPanel_DebugMode::sConnectServerInfo UIPanel_DebugMode::ConnectServerInfo;

namespace {

using Category = eConfigCategoryType;

struct ToggleKey {
  engine::Ref<Arvelin::UIToggle> UIPanel_DebugMode::*toggle;
  const char* key;
  bool fallback;
};
// The six switches and their stored keys, with the value of a first start.
constexpr ToggleKey kToggleKeys[] = {
    {&UIPanel_DebugMode::_tglUseConsoleDebugger, "enable_console_debugger", true},
    {&UIPanel_DebugMode::_tglUseEngineLogger, "enable_engine_logger", true},
    {&UIPanel_DebugMode::_tglUseRenderDebugger, "enable_render_debugger", false},
    {&UIPanel_DebugMode::_tglUseEncryptTable, "use_encrypt_table", false},
    {&UIPanel_DebugMode::_tglAllOpenContents, "All_OpenContents", false},
    {&UIPanel_DebugMode::_tglUseTestLogin, "use_test_login", false},
};

bool IsOn(const engine::Ref<Arvelin::UIToggle>& t) { return t && t->isOn(); }

void SetText(const engine::Ref<Arvelin::UITextTMP>& label, const std::string& text) {
  if (label) label->SetText(text);
}

void ShowGroup(const engine::Ref<engine::RectTransform>& part, bool shown) {
  if (part) part->gameObject()->SetActive(shown);
}

std::vector<std::string> SplitIds(const std::string& joined) {
  std::vector<std::string> out;
  size_t from = 0;
  for (;;) {
    const size_t comma = joined.find(',', from);
    out.push_back(joined.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return out;
}

}  // namespace

bool UIPanel_DebugMode::IsTestLoginAllowed(Arvelin::eAppServiceType kind) {
  using K = Arvelin::eAppServiceType;
  return kind != K::LIVE && kind != K::STAGING && kind != K::REVIEW;
}

void UIPanel_DebugMode::ResetForTests() {
  UseTestLogin = false;
  Platform = {};
  AppServiceType = Arvelin::eAppServiceType::DEV;
  ConnectServerInfo = {};
  UseLiveLogin = false;
  LiveLoginUserType = {};
  LiveLoginOsType = 0;
  LiveLoginUserId.clear();
  DeveloperConsole::enabled = true;
  DeveloperConsole::renderDebugWindowAllowed = false;
}

void UIPanel_DebugMode::DeclareFields(engine::WidgetFields<UIPanel_DebugMode>& f) {
  f.Field("_txtBuildTarget", &UIPanel_DebugMode::_txtBuildTarget);
  f.Field("_cmdAppServiceType", &UIPanel_DebugMode::_cmdAppServiceType);
  f.Field("_cmdOs", &UIPanel_DebugMode::_cmdOs);
  f.Field("_cmbLoginServer", &UIPanel_DebugMode::_cmbLoginServer);
  f.Field("_txtUseVerify", &UIPanel_DebugMode::_txtUseVerify);
  f.Field("_goPatchServerUrlGroup", &UIPanel_DebugMode::_goPatchServerUrlGroup);
  f.Field("_goPatchServerUrlGroup/_txtPatchServerURL", &UIPanel_DebugMode::_txtPatchServerURL);
  f.Field("_goLoginServerUrlGroup", &UIPanel_DebugMode::_goLoginServerUrlGroup);
  f.Field("_goLoginServerUrlGroup/_txtLoginServerURL", &UIPanel_DebugMode::_txtLoginServerURL);
  f.Field("_btnStartGame", &UIPanel_DebugMode::_btnStartGame);
  f.Field("_tglUseConsoleDebugger", &UIPanel_DebugMode::_tglUseConsoleDebugger);
  f.Field("_tglUseEngineLogger", &UIPanel_DebugMode::_tglUseEngineLogger);
  f.Field("_tglUseRenderDebugger", &UIPanel_DebugMode::_tglUseRenderDebugger);
  f.Field("_tglUseEncryptTable", &UIPanel_DebugMode::_tglUseEncryptTable);
  f.Field("_tglAllOpenContents", &UIPanel_DebugMode::_tglAllOpenContents);
  f.Field("_tglUseTestLogin", &UIPanel_DebugMode::_tglUseTestLogin);
  f.Field("_inputTestLogin", &UIPanel_DebugMode::_inputTestLogin);
  f.Field("_uiDropdownTMP", &UIPanel_DebugMode::_uiDropdownTMP);
}

void UIPanel_DebugMode::Awake() {
  UIPanel::Awake();
  if (BuildSettingDocument::isForceUseVerify())
    for (auto& info : _connectServerInfos) info.IsUseVerify = true;

  Platform = static_cast<Arvelin::RuntimePlatform>(ConfigManager::GetInt_Common(
      Category::DEBUG, "patch_platform_type", static_cast<int32_t>(Arvelin::Utils::App::CurrentPlatform())));
  AppServiceType =
      static_cast<Arvelin::eAppServiceType>(ConfigManager::GetInt_Common(Category::DEBUG, "patch_server_type", 0));

  for (const ToggleKey& k : kToggleKeys) {
    if (auto& t = this->*k.toggle)
      t->SetIsOnWithoutNotify(ConfigManager::GetInt_Common(Category::DEBUG, k.key, k.fallback ? 1 : 0) != 0);
  }
  engine::Ref<UIPanel_DebugMode> self(this);
  if (_tglUseTestLogin) {
    _tglUseTestLogin->onValueChanged().AddListener([self](bool on) {
      if (self) self->_tglUseTestLogin_OnValueChange(on);
    });
  }
  _tglUseTestLogin_OnValueChange(IsOn(_tglUseTestLogin));

  SetUserIDDropDownInit();
  SetText(_txtBuildTarget, Arvelin::Utils::App::GetAppBuildTargetName().value_or(""));

  _appServiceTypes.clear();
  for (Arvelin::eAppServiceType kind : Arvelin::EnumMembers(Arvelin::eAppServiceType{}))
    if (kind != Arvelin::eAppServiceType::MAX) _appServiceTypes.push_back(kind);
  std::stable_sort(_appServiceTypes.begin(), _appServiceTypes.end(), [](auto a, auto b) {
    return static_cast<uint32_t>(a) < static_cast<uint32_t>(b);
  });
  if (_cmdAppServiceType) {
    std::vector<std::string> names;
    for (auto kind : _appServiceTypes) names.emplace_back(Arvelin::EnumName(kind));
    _cmdAppServiceType->ClearOptions();
    _cmdAppServiceType->AddOptions(names);
    Arvelin::Extensions::SetEvent(_cmdAppServiceType.Get(), [self](int32_t i) {
      if (self) self->_cmdPatchServerType_OnValueChanged(i);
    });
    const auto at = std::find(_appServiceTypes.begin(), _appServiceTypes.end(), AppServiceType);
    _cmdAppServiceType->SetValueWithoutNotify(static_cast<int>(at - _appServiceTypes.begin()));
  }
  if (_cmdOs) {
    std::vector<std::string> names;
    for (auto platform : _appBuildTargets) names.push_back(Arvelin::Utils::App::GetAppBuildTarget(platform).value_or(""));
    _cmdOs->ClearOptions();
    _cmdOs->AddOptions(names);
    Arvelin::Extensions::SetEvent(_cmdOs.Get(), [self](int32_t i) {
      if (self) self->_cmdOs_OnValueChanged(i);
    });
  }
  if (_btnStartGame) Arvelin::Extensions::SetEvent(_btnStartGame.Get(), [self] {
      if (self) self->_btnStartGame_OnClick();
    });

  UpdateLoginServerList();
  _txtUseVerify_UpdateText();
  UpdateServerUrl();

  if (_cmbLoginServer) {
    Arvelin::Extensions::SetEvent(_cmbLoginServer.Get(), [self](int32_t i) {
      if (self) self->_cmbLoginServer_OnValueChanged(i);
    });
  }
  _latestConnectServerIdx = ConfigManager::GetInt_Common(Category::DEBUG, "patch_connect_server_idx", 0);
  // A stored index the list no longer has: the first server of the kind.
  if (_latestConnectServerIdx < 0 || static_cast<size_t>(_latestConnectServerIdx) >= _filteredServerList.size())
    _latestConnectServerIdx = 0;
  if (_cmbLoginServer) _cmbLoginServer->SetValueWithoutNotify(_latestConnectServerIdx);
  if (!_filteredServerList.empty()) {
    ConnectServerInfo = _filteredServerList[static_cast<size_t>(_latestConnectServerIdx)];
    _txtUseVerify_UpdateText();
    UpdateServerUrl();
  }

  UseLiveLogin = _useLiveLogin;
  LiveLoginUserType = _liveLoginUserType;
  LiveLoginOsType = _liveLoginOsType;
  LiveLoginUserId = _liveLoginUserId;
}

engine::Routine UIPanel_DebugMode::Start() {
  co_await UIPanel::Start();
  _settingApplied = false;
}

engine::WaitUntil UIPanel_DebugMode::WaitUntilDebugSettingDone() const {
  engine::Ref<const UIPanel_DebugMode> self(this);
  // A panel gone before the press ends the wait too: nothing is left to apply.
  return engine::WaitUntil{[self] { return !self || self->_settingApplied; }};
}

bool UIPanel_DebugMode::AllOpenContents() const { return IsOn(_tglAllOpenContents); }

void UIPanel_DebugMode::_tglUseTestLogin_OnValueChange(bool isOn) {
  if (_inputTestLogin) _inputTestLogin->SetInteractable(isOn);
}

void UIPanel_DebugMode::SetUserIDDropDownInit() {
  LoadTestIDList();
  if (_uiDropdownTMP) {
    ClearDropDownOptionList();
    std::vector<std::string> newestFirst(_testLoginIDList.rbegin(), _testLoginIDList.rend());
    _uiDropdownTMP->AddOptions(newestFirst);
    _uiDropdownTMP->gameObject()->SetActive(!_testLoginIDList.empty());
    engine::Ref<UIPanel_DebugMode> self(this);
    Arvelin::Extensions::SetEvent(_uiDropdownTMP.Get(), [self](int32_t i) {
      if (!self || !self->_uiDropdownTMP || !self->_inputTestLogin) return;
      const auto& shown = self->_uiDropdownTMP->options();
      if (i >= 0 && static_cast<size_t>(i) < shown.size()) self->_inputTestLogin->SetText(shown[static_cast<size_t>(i)].text);
    });
  }
  if (_inputTestLogin)
    _inputTestLogin->SetTextWithoutNotify(ConfigManager::GetString_Common(Category::PLATFORM, "TEST_LOGIN_ID"));
}

void UIPanel_DebugMode::LoadTestIDList() {
  _testLoginIDList = SplitIds(ConfigManager::GetString_Common(Category::PLATFORM, "TEST_LOGIN_ID_LIST"));
  if (_testLoginIDList.size() == 1 && _testLoginIDList.front().empty()) _testLoginIDList.clear();
}

void UIPanel_DebugMode::AddTestID(const std::string& id) {
  if (std::find(_testLoginIDList.begin(), _testLoginIDList.end(), id) == _testLoginIDList.end()) {
    if (_testLoginIDList.size() > kMaxTestIds) _testLoginIDList.erase(_testLoginIDList.begin());
    _testLoginIDList.push_back(id);
  }
  SaveTestIDList();
}

void UIPanel_DebugMode::SaveTestIDList() {
  std::string joined;
  for (size_t i = 0; i < _testLoginIDList.size(); ++i) {
    if (i) joined += ',';
    joined += _testLoginIDList[i];
  }
  ConfigManager::SetString_Common(Category::PLATFORM, "TEST_LOGIN_ID_LIST", joined);
}

void UIPanel_DebugMode::ClearDropDownOptionList() {
  if (_uiDropdownTMP) _uiDropdownTMP->ClearOptions();
}

void UIPanel_DebugMode::UpdateLoginServerList() {
  _filteredServerList.clear();
  for (const auto& info : _connectServerInfos)
    if (info.ServiceType == AppServiceType) _filteredServerList.push_back(info);
  if (_cmbLoginServer) _cmbLoginServer->ClearOptions();
  if (_filteredServerList.empty()) return;
  if (_cmbLoginServer) {
    std::vector<std::string> shown;
    for (const auto& info : _filteredServerList) shown.push_back(info.ServerName + "\n" + info.ServerDesc);
    _cmbLoginServer->AddOptions(shown);
    _cmbLoginServer->SetValueWithoutNotify(0);
  }
  _cmbLoginServer_OnValueChanged(0);
}

void UIPanel_DebugMode::_cmbLoginServer_OnValueChanged(int32_t index) {
  // An empty or shorter list keeps the server chosen before.
  if (index < 0 || static_cast<size_t>(index) >= _filteredServerList.size()) return;
  _latestConnectServerIdx = index;
  ConnectServerInfo = _filteredServerList[static_cast<size_t>(index)];
  _txtUseVerify_UpdateText();
  UpdateServerUrl();
}

void UIPanel_DebugMode::_txtUseVerify_UpdateText() {
  SetText(_txtUseVerify, ConnectServerInfo.IsUseVerify ? "True" : "False");
}

void UIPanel_DebugMode::UpdateServerUrl() {
  ShowGroup(_goPatchServerUrlGroup, ConnectServerInfo.IsUseVerify);
  ShowGroup(_goLoginServerUrlGroup, !ConnectServerInfo.IsUseVerify);
  if (ConnectServerInfo.IsUseVerify) {
    _txtPatchServerURL_UpdateText();
  } else {
    _txtLoginServerURL_UpdateText();
  }
}

void UIPanel_DebugMode::_txtPatchServerURL_UpdateText() { SetText(_txtPatchServerURL, PatchSystem::PatchVerifyInfoUrl()); }

void UIPanel_DebugMode::_txtLoginServerURL_UpdateText() {
  SetText(_txtLoginServerURL, runtime::Format("{0}:{1}", {ConnectServerInfo.ConnectServerIP, ConnectServerInfo.ConnectServerPort}));
}

void UIPanel_DebugMode::_cmdPatchServerType_OnValueChanged(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= _appServiceTypes.size()) return;
  AppServiceType = _appServiceTypes[static_cast<size_t>(index)];
  UpdateLoginServerList();
}

void UIPanel_DebugMode::_cmdOs_OnValueChanged(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= _appBuildTargets.size()) return;
  Platform = _appBuildTargets[static_cast<size_t>(index)];
}

void UIPanel_DebugMode::_btnStartGame_OnClick() {
  // The console can only be switched off here, and stays off for the run.
  if (DeveloperConsole::enabled && !IsOn(_tglUseConsoleDebugger)) DeveloperConsole::enabled = false;
  engine::Log::SetEnabled(IsOn(_tglUseEngineLogger));
  DeveloperConsole::renderDebugWindowAllowed = IsOn(_tglUseRenderDebugger);
  Arvelin::cBaseTable::useEncryptTable = IsOn(_tglUseEncryptTable);

  ConfigManager::SetInt_Common(Category::DEBUG, "patch_platform_type", static_cast<int32_t>(Platform));
  ConfigManager::SetInt_Common(Category::DEBUG, "patch_server_type", static_cast<int32_t>(AppServiceType));
  ConfigManager::SetInt_Common(Category::DEBUG, "patch_connect_server_idx", _latestConnectServerIdx);
  for (const ToggleKey& k : kToggleKeys)
    ConfigManager::SetInt_Common(Category::DEBUG, k.key, IsOn(this->*k.toggle) ? 1 : 0);

  const bool testLogin = IsOn(_tglUseTestLogin);
  if (testLogin) {
    const std::string id = _inputTestLogin ? _inputTestLogin->text() : std::string();
    AddTestID(id);
    ConfigManager::SetString_Common(Category::PLATFORM, "TEST_LOGIN_ID", id);
  }
  if (testLogin && !IsTestLoginAllowed(ConnectServerInfo.ServiceType))
    engine::Log::Warning("UIPanel_DebugMode >> test login is refused on " +
                         std::string(Arvelin::EnumName(ConnectServerInfo.ServiceType)) + " servers");
  UseTestLogin = testLogin && IsTestLoginAllowed(ConnectServerInfo.ServiceType);
  if (DataManager* dm = DataManager::inst()) {
    dm->AppServiceType = ConnectServerInfo.ServiceType;
    dm->SetIsAllOpenContents(IsOn(_tglAllOpenContents));
  }
  _settingApplied = true;
}

void UIPopup_CustomDebugUI::DeclareFields(engine::WidgetFields<UIPopup_CustomDebugUI>& f) {
  f.Field("_close", &UIPopup_CustomDebugUI::_close);
  f.Field("_input", &UIPopup_CustomDebugUI::_input);
}

void UIPopup_CustomDebugUI::Awake() {
  UIPopup::Awake();
  if (_close) Arvelin::Extensions::SetEvent(_close.Get(), [] { UIManager::CloseWindow<UIPopup_CustomDebugUI>(false); });
}

namespace {

// The popup is shown to remotely listed accounts: a token, key or password
// a line names before its value never reaches the screen.
std::string RedactDebugLine(const std::string& line) {
  static const std::regex named(
      R"(\b((?:access|auth|id|refresh|fcm|firebase|custom|api|connect|session)?_?(?:token|key)|authorization|auth_?code|)"
      R"(code_?verifier|password|passwd|pwd|secret|device_?u?id|cookie)\b(\s*[:=]\s*)("[^"]*"|[^\s,;&]+))",
      std::regex::icase);
  static const std::regex bearer(R"(\b(bearer\s+)[^\s,;&]+)", std::regex::icase);
  // The scheme goes first, so that a named header keeps none of its token.
  return std::regex_replace(std::regex_replace(line, bearer, "$1***"), named, "$1$2***");
}

}  // namespace

VORN_OPEN_SHAPE(UIPopup_CustomDebugUI, Args<>)
void UIPopup_CustomDebugUI::Open(engine::AnyArgs args_) {
  UIPopup::Open(std::move(args_));
  std::string text;
  for (const std::string& line : CustomDebugLog) text += "\n" + RedactDebugLine(line);
  if (_input) _input->SetTextWithoutNotify(text);
}

void UISystem_Debug::DeclareFields(engine::WidgetFields<UISystem_Debug>& f) {
  f.Field("_ifpCommand", &UISystem_Debug::_ifpCommand);
  f.Field("_commandHistoryRect", &UISystem_Debug::_commandHistoryRect);
  f.Field("_commandHistoryRect/_txtCommandHistory", &UISystem_Debug::_txtCommandHistory);
}

engine::Routine UISystem_Debug::Start() {
  co_await UISystem::Start();
  engine::Ref<UISystem_Debug> self(this);
  if (_ifpCommand) {
    _ifpCommand->onEndEdit().AddListener([self](const std::string& text) {
      if (self) self->EnterCommand(text);
    });
    _ifpCommand->ActivateInputField();
  }
}

void UISystem_Debug::EnterCommand(const std::string& text) {
  if (text.empty()) return;
  if (_ifpCommand) _ifpCommand->SetTextWithoutNotify("");
  if (_txtCommandHistory) {
    std::string history = _txtCommandHistory->text();
    // A long history loses its oldest entry, whole: each entry begins with its line break.
    if (_txtCommandHistory->preferredHeight() > kMaxHistoryHeight) {
      const size_t next = history.find('\n', 1);
      history.erase(0, next == std::string::npos ? history.size() : next);
    }
    _txtCommandHistory->SetText(history + "\n" + text);
    if (_commandHistoryRect) {
      _commandHistoryRect->SetSizeDelta({_commandHistoryRect->sizeDelta().x, _txtCommandHistory->preferredHeight() + 5.0f});
      _commandHistoryRect->SetAnchoredPosition({6.0f, 0.0f});
    }
  }
  if (_ifpCommand) _ifpCommand->ActivateInputField();
}

void RegisterDebugModeTemplates() {
  RegisterWindowTemplate<UIPopup_CustomDebugUI>(
      [](engine::TemplateContext&, UIPopup_CustomDebugUI& popup) { LayOutPartsOnGrid(popup.transform()); });
  RegisterWindowTemplate<UISystem_Debug>(
      [](engine::TemplateContext&, UISystem_Debug& window) { LayOutPartsOnGrid(window.transform()); });
  RegisterWindowTemplate<UIPanel_DebugMode>([](engine::TemplateContext& t, UIPanel_DebugMode& panel) {
    // The selectable servers are settings of the template; by default the
    // local server set, reached through its verify document.
    using Servers = std::vector<UIPanel_DebugMode::sConnectServerInfo>;
    panel._connectServerInfos = t.Value(
        "_connectServerInfos",
        Servers{{Arvelin::eAppServiceType::DEV, "LOCAL", "Local server set", true, "127.0.0.1", 0}});
    panel._useLiveLogin = t.Value("_useLiveLogin", false);
    panel._liveLoginUserId = t.Value("_liveLoginUserId", "");
    LayOutPartsOnGrid(panel.transform());
  });
}

}  // namespace VORN
#endif
