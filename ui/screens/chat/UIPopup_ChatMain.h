/*
 * Declares the popup in which the player reads and types chat. Reading and typing are chosen
 * separately: a display tab is an eChatType, an input channel is an eNetChatType, and each has its
 * own toggles and its own setter. The widget references are public, while the running state (sent
 * lines, whisper target, delay, background colour) is private and leaves the class only through
 * read-only getters, if at all. Other code drives the window through Open, Close and the public
 * methods.
 */
#pragma once
// The chat window: the log of one display tab or of all of them, the input
// channel and the typed line with its delay, ban and map rules, the history
// of sent lines, and the user card, settings and block list beside it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIToggle.h"
#include "framework/UIWindow.h"
#include "rx/Disposable.h"
#include "ui/screens/chat/ChatPanels.h"
#include "ui/screens/chat/ChatRules.h"
#include "ui/screens/chat/UIEntry_ChatScroll.h"

namespace engine {
// A forward declaration is enough here, because DeclareFields only takes the binder by reference.
template <class T>
class WidgetFields;
}

namespace VORN {

class cItemData;

class UIPopup_ChatMain : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_ChatMain, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_ChatMain>& f);

  // args[0] (bool) draws over the screen when true; args[1] the whisper target.
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;

  void SetupChat(bool isOpen);
  void InputChat();
  void PrintChatDelay();
  void SetInputToggle(eNetChatType type);
  // Takes the display enum, not the channel enum of the setter below; the two are separate types
  // and their values should not be cast into one another.
  void SetUIPrintChatType(eChatType type);
  void SetUIInputChatType(eNetChatType type, const std::string& whisperTargetName);
  void SetInputFieldItemLink(const cItemData& item);
  void SetBackGroundTransparency(float alpha);

  // Hands out a reference to the live list, so copy it if it has to outlast the next change to the
  // history.
  const std::vector<std::string>& myChatList() const { return _myChatList; }
  const std::string& myWhisperUserName() const { return _myWhisperUserName; }
  // There is no separate flag for the delay: the handle itself is the answer, so code that starts
  // or ends the delay must keep _corChatDelay up to date.
  bool IsChatDelaying() const { return static_cast<bool>(_corChatDelay); }

  // Display tabs.
  engine::Ref<Arvelin::UIToggle> _tglPrintZone;
  engine::Ref<Arvelin::UIToggle> _tglPrintWorld;
  engine::Ref<Arvelin::UIToggle> _tglPrintParty;
  engine::Ref<Arvelin::UIToggle> _tglPrintGuild;
  engine::Ref<Arvelin::UIToggle> _tglPrintWhisper;
  engine::Ref<Arvelin::UIToggle> _tglPrintNotice;
  engine::Ref<Arvelin::UIToggle> _tglPrintSystem;
  engine::Ref<Arvelin::UIToggle> _tglPrintAll;
  // Input channels.
  engine::Ref<Arvelin::UIToggle> _tglInputChatTypeGroup;
  engine::Ref<engine::RectTransform> _rtfInputTglGroup;
  engine::Ref<Arvelin::UIToggle> _tglInputZone;
  engine::Ref<Arvelin::UIToggle> _tglInputWorld;
  engine::Ref<Arvelin::UIToggle> _tglInputParty;
  engine::Ref<Arvelin::UIToggle> _tglInputGuild;
  engine::Ref<Arvelin::UIToggle> _tglInputWhisper;
  engine::Ref<Arvelin::UIToggle> _tglInputNotice;
  engine::Ref<Arvelin::UIToggle> _tglInputSystem;

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnEnter;
  engine::Ref<Arvelin::UIButton> _btnSetting;
  engine::Ref<Arvelin::UIButton> _btnCutOff;
  engine::Ref<engine::Text> _txtInputChatGroup;
  engine::Ref<engine::Image> _imgChatBackGround;
  engine::Ref<engine::InputField> _inputMessageField;
  engine::Ref<engine::InputField> _inputNameField;
  engine::Ref<engine::RectTransform> _mask;
  engine::Ref<engine::RectTransform> _sizeFitter;
  engine::Ref<UIEntry_ChatScroll> _entryChat;
  engine::Ref<UIEntry_ChatSetting> _uiChatSetting;
  engine::Ref<UIEntry_CutOff> _uiCutOff;
  engine::Ref<UIEntry_ChatInfo> _uiChatInfo;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Subscribe();
  engine::Routine SetChatDelay();
  // Without a name the reference binds to a temporary empty string that dies after the call, so
  // the body must not keep a reference to it.
  void WriteSystemLine(const std::string& key, const std::string& name = {});
  void OnPrintTab(eChatType type);
  void OnSystemChatInfo(eSystemChatInfo kind, const std::string& name, uint64_t uid);
  void ToggleSetting();
  void ToggleCutOff();
  std::string NameFieldText() const;

  std::vector<std::string> _myChatList;
  // Signed, while the list's size() is unsigned; cast before comparing, or a negative index turns
  // into a huge one.
  int32_t _myChatIndex = 0;
  std::string _myWhisperUserName;
  int32_t _inputChatDelayTime = 0;
  engine::RoutineHandle _corChatDelay;
  bool _checkDelayChatPrint = false;
  bool _isTglReady = false;
  engine::Color _backColor = engine::Color::white();
  // Owns the input field's subscription, whose callbacks must not outlive this window.
  rx::Disposable _disposeInputField;
};

void RegisterChatTemplates();

}  // namespace VORN
