/*
 * Declares panels that keep little state of their own: the widget refs are public so that
 * DeclareFields can bind them by name, and the private fields hold only what a later click needs.
 * Setup supplies that data, while Awake connects the buttons that use it. Block rows reach their
 * list through a callback and do not know its type.
 */
#pragma once
// The chat window's side panels: the user card of a clicked line, the
// settings (which channels the ALL tab shows, the background opacity) and
// the block list with its rows.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "rx/Disposable.h"
#include "ui/framework/UILoopVerticalScrollRect.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

// The fixed underlying type lets the enum be passed by value here without its list of values.
enum class eChatType : int32_t;
class UIPopup_ChatMain;

// Remembers one user between Setup and a button press, then passes that user on with the chosen
// action.
class UIEntry_ChatInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ChatInfo, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_ChatInfo>& f);
  // [0] family name (may be none), [1] family uid.
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnUserInfo;
  engine::Ref<Arvelin::UIButton> _btnWhisper;
  engine::Ref<Arvelin::UIButton> _btnApplyFriend;
  engine::Ref<Arvelin::UIButton> _btnInviteParty;
  engine::Ref<Arvelin::UIButton> _btnCutOff;
  engine::Ref<engine::Text> _txtUserInfo;

 protected:
  void Awake() override;

 private:
  // Held raw, as received; code that puts it into formatted text must escape it.
  std::string _userName;
  uint64_t _userUid = 0;
};

class UIEntry_ChatSetting : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ChatSetting, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_ChatSetting>& f);
  void Setup(const engine::AnyArgs& args_) override;
  // Sets the toggles from a mask; _typeFlag is not written directly but follows through their
  // listeners.
  void SetupToggle(eChatType bits);
  void ResetToggle();
  // The working mask, which can differ from the stored one until confirm.
  int32_t TypeFlag() const { return _typeFlag; }

  engine::Ref<Arvelin::UIToggle> _tglZone;
  engine::Ref<Arvelin::UIToggle> _tglWorld;
  engine::Ref<Arvelin::UIToggle> _tglParty;
  engine::Ref<Arvelin::UIToggle> _tglGuild;
  engine::Ref<Arvelin::UIToggle> _tglWhisper;
  engine::Ref<Arvelin::UIToggle> _tglSystem;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnReset;
  engine::Ref<Arvelin::UIButton> _btnConfirm;
  engine::Ref<engine::Slider> _sldChatTransparency;
  // Not bound by DeclareFields. While it is null the slider still works but previews nothing.
  engine::Ref<UIPopup_ChatMain> _chatMain;

 protected:
  void Awake() override;

 private:
  // Percentage last loaded or confirmed, from 0 to 100, which close restores.
  float _beforeChatTransparency = 100.0f;
  int32_t _typeFlag = 0;
};

class UISlot_CutOff : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_CutOff, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_CutOff>& f);
  // [0] family uid, [1] family name, [2] optional callback taking the uid.
  void Setup(const engine::AnyArgs& args_) override;
  uint64_t userUid() const { return _userUid; }

  engine::Ref<Arvelin::UIButton> _btnBlockRemove;
  engine::Ref<engine::Text> _txtUserName;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  uint64_t _userUid = 0;
  std::string _userName;
  // Called with the uid only after the server has accepted the removal.
  std::function<void(uint64_t)> _blockRemoveAct;
  // The rename subscription, disposed in OnDestroy so that it ends with the row.
  rx::Disposable _renamed;
};

// Holds no copy of the block list; the rows are rebuilt from DataManager.
class UIEntry_CutOff : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_CutOff, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_CutOff>& f);
  void Setup(const engine::AnyArgs& args_) override;
  // Changes the local list only and sends no request, so call it once the server has agreed.
  void RemoveBlockUser(uint64_t userUid);

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<engine::Text> _txtCutTitle;
  engine::Ref<UILoopVerticalScrollRect> _scrollRect;

 protected:
  void Awake() override;
};

}  // namespace VORN
