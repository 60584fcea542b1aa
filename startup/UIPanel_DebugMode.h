#pragma once
// The developer settings panel: server kind and login server, developer
// switches and a test login id, applied to the running client and kept in
// the settings store. Only developer builds (VORN_DEV_TOOLS) carry it; a
// shipped build keeps nothing of it but the test-login switch, fixed off.
#include "framework/Utils.h"

#if VORN_DEVELOPER_BUILD
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIButton.h"
#include "framework/UIInputField.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "startup/AuthTypes.h"
#include "ui/framework/UIWindowKinds.h"

namespace engine {
template <class T>
class WidgetFields;
}
#endif

namespace VORN {

#if VORN_DEVELOPER_BUILD

class UIPanel_DebugMode : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_DebugMode, Arvelin::UIPanel)

 public:
  struct sConnectServerInfo {
    Arvelin::eAppServiceType ServiceType = Arvelin::eAppServiceType::DEV;
    std::string ServerName;
    std::string ServerDesc;
    bool IsUseVerify = false;
    std::string ConnectServerIP;
    int32_t ConnectServerPort = 0;
  };

  static inline bool UseTestLogin = false;
  static inline Arvelin::RuntimePlatform Platform{};
  static inline Arvelin::eAppServiceType AppServiceType = Arvelin::eAppServiceType::DEV;
  static sConnectServerInfo ConnectServerInfo;
  static inline bool UseLiveLogin = false;
  static inline eNetSNSAccessType LiveLoginUserType{};
  static inline int8_t LiveLoginOsType = 0;
  static inline std::string LiveLoginUserId;

  // At most this many recent ids are kept (the oldest goes once more are held).
  static constexpr size_t kMaxTestIds = 10;

  // Test login signs in with an id alone: never against production servers.
  static bool IsTestLoginAllowed(Arvelin::eAppServiceType kind);

  static void DeclareFields(engine::WidgetFields<UIPanel_DebugMode>& f);
  static void ResetForTests();

  // Completes on the first frame after the start button has applied the settings.
  engine::WaitUntil WaitUntilDebugSettingDone() const;
  bool AllOpenContents() const;

  void _btnStartGame_OnClick();
  void _cmbLoginServer_OnValueChanged(int32_t index);
  void _cmdPatchServerType_OnValueChanged(int32_t index);
  void _cmdOs_OnValueChanged(int32_t index);
  void _tglUseTestLogin_OnValueChange(bool isOn);

  void SetUserIDDropDownInit();
  void LoadTestIDList();
  void AddTestID(const std::string& id);
  void SaveTestIDList();
  void ClearDropDownOptionList();
  void UpdateLoginServerList();
  void _txtUseVerify_UpdateText();
  void UpdateServerUrl();
  void _txtPatchServerURL_UpdateText();
  void _txtLoginServerURL_UpdateText();

  const std::vector<std::string>& testLoginIDList() const { return _testLoginIDList; }
  const std::vector<sConnectServerInfo>& filteredServerList() const { return _filteredServerList; }
  bool settingApplied() const { return _settingApplied; }

  engine::Ref<Arvelin::UITextTMP> _txtBuildTarget;
  engine::Ref<Arvelin::UIDropdownTMP> _cmdAppServiceType;
  engine::Ref<Arvelin::UIDropdownTMP> _cmbLoginServer;
  engine::Ref<Arvelin::UITextTMP> _txtUseVerify;
  engine::Ref<engine::RectTransform> _goPatchServerUrlGroup;
  engine::Ref<engine::RectTransform> _goLoginServerUrlGroup;
  engine::Ref<Arvelin::UITextTMP> _txtPatchServerURL;
  engine::Ref<Arvelin::UITextTMP> _txtLoginServerURL;
  engine::Ref<Arvelin::UIButton> _btnStartGame;
  engine::Ref<Arvelin::UIToggle> _tglUseConsoleDebugger;
  engine::Ref<Arvelin::UIToggle> _tglUseEngineLogger;
  engine::Ref<Arvelin::UIToggle> _tglUseRenderDebugger;
  engine::Ref<Arvelin::UIToggle> _tglUseEncryptTable;
  engine::Ref<Arvelin::UIToggle> _tglAllOpenContents;
  engine::Ref<Arvelin::UIToggle> _tglUseTestLogin;
  engine::Ref<Arvelin::UIInputFieldTMP> _inputTestLogin;
  engine::Ref<Arvelin::UIDropdownTMP> _uiDropdownTMP;
  engine::Ref<Arvelin::UIDropdownTMP> _cmdOs;

  // Set by the template.
  std::vector<sConnectServerInfo> _connectServerInfos;
  bool _useLiveLogin = false;
  eNetSNSAccessType _liveLoginUserType{};
  int8_t _liveLoginOsType = 0;
  std::string _liveLoginUserId;

 protected:
  void Awake() override;
  engine::Routine Start() override;

 private:
  std::vector<sConnectServerInfo> _filteredServerList;
  int32_t _latestConnectServerIdx = 0;
  std::vector<Arvelin::RuntimePlatform> _appBuildTargets{Arvelin::RuntimePlatform::Android,
                                                         Arvelin::RuntimePlatform::IPhonePlayer};
  std::vector<Arvelin::eAppServiceType> _appServiceTypes;
  std::vector<std::string> _testLoginIDList;
  bool _settingApplied = false;
};

// The in-game developer console and the render pipeline's debug window:
// platform facilities this build has none of, kept as their switches.
struct DeveloperConsole {
  // The console's own setting: on until switched off, for the rest of the run.
  static inline bool enabled = true;
  static inline bool renderDebugWindowAllowed = false;
};

// Shows the developer log lines to the test accounts the system settings list,
// with the secrets they name masked.
class UIPopup_CustomDebugUI final : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_CustomDebugUI, Arvelin::UIPopup)

 public:
  // The lines the popup shows, oldest first; nothing in the client writes one yet.
  static inline std::vector<std::string> CustomDebugLog;

  static void DeclareFields(engine::WidgetFields<UIPopup_CustomDebugUI>& f);
  void Open(engine::AnyArgs args_) override;

  engine::Ref<Arvelin::UIButton> _close;
  engine::Ref<Arvelin::UIInputFieldTMP> _input;

 protected:
  void Awake() override;
};

// A command line that echoes what is typed into a history; nothing reads the commands.
class UISystem_Debug final : public UISystem {
  VORN_ENGINE_TYPE(UISystem_Debug, UISystem)

 public:
  static constexpr float kMaxHistoryHeight = 1000.0f;

  static void DeclareFields(engine::WidgetFields<UISystem_Debug>& f);
  void EnterCommand(const std::string& text);

  engine::Ref<Arvelin::UIInputFieldTMP> _ifpCommand;
  engine::Ref<engine::RectTransform> _commandHistoryRect;
  engine::Ref<Arvelin::UITextTMP> _txtCommandHistory;

 protected:
  engine::Routine Start() override;
};

class DebugMode {
 public:
  static inline std::string DebugModePatchServerURL;
  static inline bool EncryptPacket = false;
};

// The panel's template with its server list, the debug popup and the command
// window; developer builds register them at boot.
void RegisterDebugModeTemplates();

#else

class UIPanel_DebugMode {
 public:
  static constexpr bool UseTestLogin = false;
  static constexpr bool IsTestLoginAllowed(Arvelin::eAppServiceType) { return false; }
};

#endif

}  // namespace VORN
