#pragma once
// The start scene's one full-screen panel: the patch check and download
// stages with their progress line and download question, the sign-in stage
// and the title stage, the version line, and the connection-state flags on
// which the start mode waits.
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

namespace engine {
template <class T>
class WidgetFields;
class GameObject;
class VideoPlayer;
}  // namespace engine

namespace VORN {

class PatchSystem;

class UIPanel_StartMain : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_StartMain, Arvelin::UIPanel)

 public:
  enum class eUiType : int32_t { NONE = 0, PATCH_CHECK = 1, PATCH_IN_PROGRESS = 2, LOGIN = 3, TITLE = 4 };
  static constexpr double kBytesPerMegabyte = 1048576.0;

  static void DeclareFields(engine::WidgetFields<UIPanel_StartMain>& f);

  void Init(engine::AnyArgs args_) override;
  void Open(engine::AnyArgs args_) override;

  bool isFinishLoad() const;
  void UpdateText_Version();
  void SetUI(eUiType type_);
  // Asks to download, then downloads through the patch system; ends when done.
  engine::Routine OpenPatchDialog(PatchSystem& patch, int64_t totalSize_, int32_t totalCount_);
  void OnClickBtn_Exit();

  bool IsCompleteLogin() const { return _isCompleteLogin; }
  void SetIsCompleteLogin(bool value) { _isCompleteLogin = value; }
  bool IsCreatedFamily() const { return _isCreatedFamily; }
  bool IsSelectedCharacter() const { return _isSelectedCharacter; }
  bool isBlockLogin() const { return _isBlockLogin; }
  float patchPercent() const { return _patchPercent.Value(); }
  eUiType uiType() const { return _uiType; }
  // The megabyte figure the download question names: at least 0.01.
  static double DownloadMegabytes(int64_t totalSize_);

  engine::Ref<engine::RectTransform> _goAuthLogin;
  engine::Ref<engine::RectTransform> _goServerSelection;
  engine::Ref<Arvelin::UITextTMP> _txtServerName;
  engine::Ref<Arvelin::UIButton> _btnServerSelect;
  engine::Ref<Arvelin::UIButton> _btn_StartLogin;
  engine::Ref<Arvelin::UIButton> _btn_TouchScreen;
  engine::Ref<Arvelin::UIInputFieldTMP> _inpInputLoginId;
  engine::Ref<engine::RectTransform> _drpLanguage;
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

 private:
  void HideUI_All();
  void ShowUI_CheckUpdate(int32_t step);
  void SetPercent(int64_t done, int64_t total);

  rx::ReactiveProperty<float> _patchPercent{0.0f};
  eUiType _uiType = eUiType::NONE;
  bool _isSelectServer = true;
  bool _isCompleteLogin = false;
  bool _isCreatedFamily = false;
  bool _isSelectedCharacter = false;
  bool _isBlockLogin = false;
  bool _isBlockTouchToStart = false;
  bool _isBlockServerSelect = false;
};

}  // namespace VORN
