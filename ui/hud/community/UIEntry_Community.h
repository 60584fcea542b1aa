#pragma once
// The HUD's shortcut strip: chat with its new-message mark, return to town or
// leave the instance, restore lost experience, the power-saving screen and
// the camera mode; it hosts the mini chat shown for ten seconds after each
// new message and a ticker line for acquired-item notices.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIControl.h"
#include "ui/screens/chat/UIEntry_AreaChat.h"

namespace engine {
class GameObject;
class TemplateContext;
class Text;
}  // namespace engine

namespace Arvelin {
class UIButton;
class UIToggle;
}  // namespace Arvelin

namespace VORN {

enum class eCameraMode : int32_t;
enum class eChatType : int32_t;
enum class eNetAreaType : int8_t;

namespace community {

// Outside a town the home button is refused on this map.
inline constexpr int64_t kHomeLockedMap = 1001;
inline constexpr float kAreaChatSeconds = 10.0f;

struct CameraStep {
  eCameraMode next;
  int toggle;  // the toggle turned on; -1 none
};
// FREE -> GROUP -> QUARTER -> FREE; anything else becomes QUARTER untouched.
CameraStep NextCameraMode(eCameraMode mode);
// The toggle a stored mode turns on at set-up; -1 none.
int ToggleOfMode(eCameraMode mode);
// The mode's member name, as the camera labels show it.
const char* CameraModeName(eCameraMode mode);
bool IsHomeInteractable(eNetAreaType mapArea, int64_t mapIndex);
// The new-message mark for a whisper: not while the chat window shows whispers.
bool ShowsChatMark(bool wantsMark, bool chatOpen, eChatType chatWindowChannel);
// Whether a message of `chatType` opens the mini chat.
bool OpensAreaChat(eChatType printChatType, eChatType chatType);

}  // namespace community

class UIEntry_Community : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_Community, Arvelin::UIEntry)

 public:
  static void BuildTemplate(engine::TemplateContext& t, UIEntry_Community& e);

  void Setup(const engine::AnyArgs& args_) override;
  bool IsOpenWhisperChat() const;
  Arvelin::UIButton* BtnReturnHome() const { return _btnHome.Get(); }
  void OpenAreaChat();
  engine::Routine NoticeMessage(std::string message, float seconds);
  eCameraMode CurrCamMode() const { return _currCamMode; }

  engine::Ref<Arvelin::UIButton> _btnChat;
  engine::Ref<engine::GameObject> _newChatAlarm;
  engine::Ref<Arvelin::UIButton> _btnNotice;
  engine::Ref<Arvelin::UIButton> _btnHome;
  engine::Ref<Arvelin::UIButton> _btnInstanceExit;
  engine::Ref<Arvelin::UIButton> _btnDiePenalty;
  engine::Ref<Arvelin::UIButton> _btnSavingMode;
  engine::Ref<Arvelin::UIButton> _btnCamera;
  engine::Ref<engine::Text> _txtCameraMode;
  std::vector<engine::Ref<Arvelin::UIToggle>> _tglCameraModes;
  engine::Ref<UIEntry_AreaChat> _entryAreaChat;
  engine::Ref<engine::GameObject> _tfNoticeText;
  engine::Ref<engine::Text> _txtNoticeText;

 protected:
  engine::Routine Start() override;

 private:
  void SetCameraModeUI();
  void RefreshHomeButton();
  void RefreshPenaltyButton();
  void OnClickCamera();
  void OnChatLog(eChatType chatType, bool showRedDot);
  void OnGameSetting(int32_t setting);
  void OnMapChanged();
  engine::Routine AreaChatLife();
  static bool IsMiniChatOn();

  eCameraMode _currCamMode{};
  engine::RoutineHandle _areaChatLifeCycle;
  engine::RoutineHandle _corNoticeMessage;
};

}  // namespace VORN
