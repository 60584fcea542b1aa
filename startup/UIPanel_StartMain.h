#pragma once
// The start scene's one full-screen panel: the title video, the patch check
// and download stages with their progress line and download question, the
// sign-in stage and the title stage, the version line, the language choice,
// the community page, and the connection-state flags on which the start mode
// waits.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "rx/ReactiveProperty.h"
#include "tables/GameServerInfo.h"

namespace engine {
template <class T>
class WidgetFields;
class GameObject;
class VideoPlayer;
}  // namespace engine

namespace VORN {

class PatchSystem;
namespace Experimental {
class StartMainConnect;
class StartMainLogin;
}  // namespace Experimental

// The device-id line (developer builds): shown on request, copied to the clipboard.
class UIEntry_LoginUid : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_LoginUid, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_LoginUid>& f);
  void Setup(const engine::AnyArgs& /*args_: nothing to set up*/) override {}

  engine::Ref<Arvelin::UIButton> _btnShow;
  engine::Ref<Arvelin::UIButton> _btnHide;
  engine::Ref<Arvelin::UIButton> _btnCopy;
  engine::Ref<engine::RectTransform> _goUid;
  engine::Ref<Arvelin::UITextTMP> _txtUid;

 protected:
  engine::Routine Start() override;
};

class UIPanel_StartMain : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_StartMain, Arvelin::UIPanel)

 public:
  enum class eUiType : int32_t { NONE = 0, PATCH_CHECK = 1, PATCH_IN_PROGRESS = 2, LOGIN = 3, TITLE = 4 };
  static constexpr double kBytesPerMegabyte = 1048576.0;

  static void DeclareFields(engine::WidgetFields<UIPanel_StartMain>& f);
  // The window template: the declared fields, the device-id widget in
  // developer builds, and a title video player when the template's
  // "videoPlayer" value is set ("videoClip", "videoLength" in seconds).
  static void RegisterTemplate();

  UIPanel_StartMain();
  ~UIPanel_StartMain() override;

  void Init(engine::AnyArgs args_) override;
  engine::Routine Load(engine::AnyArgs args_) override;
  void Open(engine::AnyArgs args_) override;
  void Show() override;
  void Hide() override;

  bool isFinishLoad() const;
  void UpdateText_Version();
  void SetUI(eUiType type_);
  // Asks to download, then downloads through the patch system; ends when done.
  engine::Routine OpenPatchDialog(PatchSystem& patch, int64_t totalSize_, int32_t totalCount_);
  void OnClickBtn_Exit();
  // The barrack's opening movie takes the title video's place.
  void HideTitleVideo();
  // The community notice page in a full-screen web view; the resolution is
  // the start-up one while it is open, then the graphics option's.
  engine::Routine OpenCommunityWebView();
  // The screen scale the graphics option's resolution flags ask for.
  static float ResolutionScale(int32_t graphicOption1);
  void OnClickBtn_StartLogin();
  void OnClickBtn_TouchToScreen();
  // The world list with this screen's worlds; refused while blocked.
  void OnClickBtn_SelectServer();
  // The world-merge popup; while a merge choice is still required, by the
  // merge check, whose answer lets the touch through again.
  void OnClickBtn_ServerMerge();
  // The chosen world: its name shown; another world than before must queue anew.
  void SetWorldQueueServer(const Types::sGameServerInfo& world);
  void OpenMaintenancePopup(int32_t worldId);
  void UpdateConfigLastSelectLanguage();

  engine::WaitUntil WaitUntil_CompleteLogin() const;
  engine::WaitUntil WaitUntil_RecvCharacterList() const;
  // A stored login id and the test-login switch off.
  engine::WaitUntil WaitUntil_HasLoginInfo() const;
  // After a font change: the rich labels under the object's root that keep
  // no font of their own take the current font.
  void ChangeFontAsset(engine::GameObject* go);
  bool IsCompleteLogin() const;
  void SetIsCompleteLogin(bool value);
  bool IsCreatedFamily() const;
  bool IsSelectedCharacter() const;
  bool isBlockLogin() const;
  Experimental::StartMainLogin& login() { return *_login; }
  Experimental::StartMainConnect& connect() { return *_connect; }
  float patchPercent() const { return _patchPercent.Value(); }
  eUiType uiType() const { return _uiType; }
  // The megabyte figure the download question names: at least 0.01.
  static double DownloadMegabytes(int64_t totalSize_);

  engine::Ref<engine::RectTransform> _goTitleVideoRoot;
  engine::Ref<Arvelin::UIRawImage> _rimgTitleVideo;
  engine::Ref<Arvelin::UIImage> _imgTitleVideo;
  engine::Ref<engine::VideoPlayer> videoPlayer;
  engine::Ref<engine::RectTransform> _goAuthLogin;
  engine::Ref<engine::RectTransform> _goServerSelection;
  engine::Ref<Arvelin::UITextTMP> _txtServerName;
  engine::Ref<Arvelin::UIButton> _btnServerSelect;
  engine::Ref<Arvelin::UIButton> _btn_StartLogin;
  engine::Ref<Arvelin::UIButton> _btn_TouchScreen;
  engine::Ref<Arvelin::UIInputFieldTMP> _inpInputLoginId;
  engine::Ref<Arvelin::UIDropdownTMP> _drpLanguage;
  engine::Ref<engine::RectTransform> _devUid;
  engine::Ref<engine::RectTransform> _goBeforePatchProgress;
  engine::Ref<Arvelin::UITextTMP> _txtCheckUpdate;
  engine::Ref<engine::RectTransform> _goInPatchProgress;
  engine::Ref<engine::RectTransform> _goPatchProgress;
  engine::Ref<Arvelin::UISlider> _sldrProgress;
  engine::Ref<Arvelin::UITextTMP> _txtPercent;
  engine::Ref<Arvelin::UITextTMP> _txtVersion;
  engine::Ref<engine::RectTransform> _goCopyright;
  engine::Ref<Arvelin::UIButton> _btnAccount;
  engine::Ref<Arvelin::UIButton> _btnOpenCommunity;
  engine::Ref<Arvelin::UIButton> _btnExit;
  engine::Ref<Arvelin::UIButton> _btnServerMerge;
  engine::Ref<Arvelin::UIButton> _btnPatchCheck;
  engine::Ref<Arvelin::UIButton> _btnPatchDownload;

 protected:
  void OnDestroy() override;

 private:
  bool PlaysTitleVideo() const;
  void HideUI_All();
  void ShowUI_CheckUpdate(int32_t step);
  void SetPercent(int64_t done, int64_t total);
  void ShowUI_ServerSelection();
  void BindRoad();

  rx::ReactiveProperty<float> _patchPercent{0.0f};
  eUiType _uiType = eUiType::NONE;
  // The sign-in stage and the road to the game server hold the connection
  // state; this screen shows what they ask for.
  std::unique_ptr<Experimental::StartMainLogin> _login;
  std::unique_ptr<Experimental::StartMainConnect> _connect;
};

}  // namespace VORN
