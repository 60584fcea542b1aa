/*
 * Declares the option windows as widgets whose public parts are bound by name in DeclareFields,
 * grouped into rows by the window templates and driven by private flags. On the pages built from
 * toggles, Awake binds the handlers and Setup then loads the flags, shows them and lets the
 * handlers act. A toggle's array index is its bit number in the matching flag, which ties the
 * array sizes here to the template's rows and to the stored settings. The option model is the
 * state the pages share, so each reads it again in Setup.
 */
#pragma once
// The options panel: five pages (game, battle, graphics and sound,
// notifications, account) behind five tabs, the coupon popup and the
// auto-extract popup. The pages keep copies of the option model's bit sets,
// write every change through it at once and announce it on the event bus;
// slider drags are stored when the touch ends.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIInputField.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "messages/c2ls/Account_records.h"
#include "rx/Disposable.h"
#include "runtime/Dictionary.h"
#include "state/cOptionData.h"

namespace engine {
// Named only as a parameter by reference, so this declaration is enough here. Sources that define
// DeclareFields need the full template.
template <class T>
class WidgetFields;
class GameObject;
}  // namespace engine

namespace VORN {

// Held only through Ref in this header. Code that calls into it, such as InitColours, includes its
// own header.
class ZiredToggle;

namespace NetPacket::C2S {
// Appears only as the target of a shared_ptr parameter, which works with an incomplete type.
struct sNetRecv_CouponRegisterT;
}  // namespace NetPacket::C2S

// The account side the account page needs, installed by the client's boot
// (the start-up layer's account manager and login server sit above the UI).
class IOptionAccount {
 public:
  // Lets an implementation be destroyed through this interface.
  virtual ~IOptionAccount() = default;
  virtual eNetSNSAccessType UserType() = 0;
  virtual std::string LoginId() = 0;
  // The provider choice in link mode; `done` runs exactly once: true once
  // the login server linked the account, false on a cancel or any failure.
  virtual void Link(std::function<void(bool linked)> done) = 0;
  virtual void Logout() = 0;
  // The account is gone from the login server: signs out and erases what
  // this installation stored to sign in with it, enciphered entries too.
  virtual void ForgetWithdrawnAccount() = 0;
  // The login server's withdrawal; exactly one of the two runs.
  virtual void SendLeave(NetPacket::C2LS::sNetSend_LeaveT net,
                         std::function<void(std::shared_ptr<NetPacket::C2LS::sNetRecv_LeaveT>)> onReply,
                         std::function<void()> onFail) = 0;

  // A plain pointer, which doesn't keep the account alive; the ownership travels through the
  // shared_ptr given to Set.
  static IOptionAccount* inst();
  static void Set(std::shared_ptr<IOptionAccount> account);
};

// The coupon server's codes (ErrorCode of the reply).
enum class CouponResponseType : int32_t {
  // The numbers come from the server's replies, so they must not be renumbered or closed up.
  SUCCESS = 0,
  NOT_ALLOW_COUPON_CODE = 1,
  NOT_EXIST_COUPON_CODE = 2,
  EXPIRED_COUPON = 3,
  ALREADY_USE_COUPON = 4,
  // The values jump from 4 to 9. A code between them has no name here and must be handled as an
  // unknown one.
  ALREADY_USE_FAMILY = 9,
};
// The message a coupon reply shows; a failed Result never reads as success.
std::string CouponMessageKey(bool resultSuccess, int32_t errorCode);

// Rows of the graphics page that the quality preset links.
enum class eGraphicTglOn : int32_t { QUALITY = 0, RESOLUTION = 1, TEXTURE = 2, EFFECT = 3, SHADOW = 4, FRAME = 5 };

// A page's toggle and slider handlers wait for its first set-up.
class UIEntry_OptionGame : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_OptionGame, Arvelin::UIEntry)

 public:
  // One toggle for each of bits 0 to 24. The templates' rows and the shortcut pair 19 and 20 count
  // on this layout, and the masks are built in an int32_t, which limits how far it can grow.
  static constexpr size_t kToggles = 25;
  static void DeclareFields(engine::WidgetFields<UIEntry_OptionGame>& f);
  void Setup(const engine::AnyArgs& args_) override;
  void SetToggleNotify();
  // s is a mask with one bit set, not a toggle index: toggle 3 passes 8.
  void ApplyGameSettingValue(bool on, int32_t s);
  int32_t GameSetFlag() const { return _gameSetFlag; }

  engine::Ref<Arvelin::UIToggle> _tglTabGameSetting;
  // Index equals bit number in _gameSetFlag. An element may be empty if the layout lacks that
  // toggle.
  std::array<engine::Ref<Arvelin::UIToggle>, kToggles> _tglProperties;
  std::vector<engine::Ref<ZiredToggle>> _ziredTgls;  // one colour group per row, made by the template

 protected:
  void Awake() override;

 private:
  // Set by the first Setup and never cleared in this class, so later showings start with live
  // handlers.
  bool _isTglReady = false;
  // Working copy of the model's GAMESETTING set. Each change is made here first and then stored
  // whole.
  int32_t _gameSetFlag = 0;
};

class UIEntry_OptionBattle : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_OptionBattle, Arvelin::UIEntry)

 public:
  // Bits 0 to 20 of _autoManualFlag.
  static constexpr size_t kToggles = 21;
  // Bits 0 to 9 of _controlAcquireFlag, a separate set with its own numbering.
  static constexpr size_t kToggles2 = 10;
  static void DeclareFields(engine::WidgetFields<UIEntry_OptionBattle>& f);
  void Setup(const engine::AnyArgs& args_) override;
  // Redraws the first tab from the page's flag without storing anything.
  void SetAutoManualToggleNotify();
  // Redraws the second tab, taking its slider values from the model.
  void SetControlAcquireToggleNotify();
  void ApplyAutoManualValue(bool on, int32_t s);
  void ApplyControlAcquireValue(bool on, int32_t s);
  // For drags: notes and shows the value, and leaves storing to the slider event.
  void ControlSlider(eOptionControlAcquireSlider slider, float value);
  // For the plus and minus buttons: moves the slider by step and stores at once.
  void ClickStep(eOptionControlAcquireSlider slider, int32_t step);
  int32_t AutoManualFlag() const { return _autoManualFlag; }
  int32_t ControlAcquireFlag() const { return _controlAcquireFlag; }

  engine::Ref<Arvelin::UIToggle> _tglTabAuto_Manual;
  engine::Ref<Arvelin::UIToggle> _tglTabControl_Acquire;
  // This container and the next are never meant to show together; the tab handlers switch both
  // each time.
  engine::Ref<engine::RectTransform> _tfAutoManual;
  engine::Ref<engine::RectTransform> _tfControlAcquire;
  engine::Ref<Arvelin::UITextTMP> _txtTargetRange10m;
  engine::Ref<Arvelin::UITextTMP> _txtTargetRange20m;
  engine::Ref<Arvelin::UITextTMP> _txtTargetRange40m;
  engine::Ref<Arvelin::UITextTMP> _txtTargetRange50m;
  // Toggles of the first tab, indexed by bit of _autoManualFlag.
  std::array<engine::Ref<Arvelin::UIToggle>, kToggles> _tglProperties;
  // Toggles of the second tab, indexed by bit of _controlAcquireFlag.
  std::array<engine::Ref<Arvelin::UIToggle>, kToggles2> _tglProperties2;
  // The rows' colour groups, made by the template.
  std::vector<engine::Ref<ZiredToggle>> _autoManualZiredToggles;
  std::vector<engine::Ref<ZiredToggle>> _controlAcquireZiredToggles;
  engine::Ref<Arvelin::UISlider> _sldAutoPotion;
  engine::Ref<Arvelin::UISlider> _sldPriorityHP;
  engine::Ref<Arvelin::UISlider> _sldPrioritySP;
  engine::Ref<Arvelin::UITextTMP> _txtHpPercent;
  engine::Ref<Arvelin::UITextTMP> _txtHpPriority;
  engine::Ref<Arvelin::UITextTMP> _txtSpPriority;
  engine::Ref<Arvelin::UIButton> _btnPotionMinus;
  engine::Ref<Arvelin::UIButton> _btnPotionPlus;
  engine::Ref<Arvelin::UIButton> _btnPriorityHP_MINUS;
  engine::Ref<Arvelin::UIButton> _btnPriorityHP_PLUS;
  engine::Ref<Arvelin::UIButton> _btnPrioritySP_MINUS;
  engine::Ref<Arvelin::UIButton> _btnPrioritySP_PLUS;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Null for NONE or for a slider the layout lacks.
  Arvelin::UISlider* SliderOf(eOptionControlAcquireSlider slider) const;
  Arvelin::UITextTMP* LabelOf(eOptionControlAcquireSlider slider) const;

  bool _isTglReady = false;
  // Copy of the AUTO_MANUAL set, loaded in Setup even when the second tab will be used.
  int32_t _autoManualFlag = 0;
  int32_t _controlAcquireFlag = 0;
  // The slider whose drag waits to be stored; NONE when nothing is pending.
  eOptionControlAcquireSlider _controlSlider = eOptionControlAcquireSlider::NONE;
  // Has a meaning only while _controlSlider isn't NONE.
  int32_t _sliderValue = 0;
  // Kept as a member so that OnDestroy can end the subscription made in Awake.
  rx::Disposable _sliderConfig;
};

class UIEntry_OptionBackGround : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_OptionBackGround, Arvelin::UIEntry)

 public:
  // Four rows fill this set without gaps: 0 to 2, 3 to 7, 8 to 11 and 12 to 15.
  static constexpr size_t kGraphic1 = 16;
  // Bits 0 to 21. The last two belong to the rows that begin at 16 and 18.
  static constexpr size_t kGraphic2 = 22;
  // Also sets the number of labels and toggles, and half the number of buttons, so these arrays
  // grow together.
  static constexpr size_t kSliders = 6;
  static constexpr size_t kVoices = 2;
  static void DeclareFields(engine::WidgetFields<UIEntry_OptionBackGround>& f);
  void Setup(const engine::AnyArgs& args_) override;
  void SetUIGraphic();
  void SetUISound();
  void SetVoiceLanguageUI();
  void ApplyGraphicValue_1(bool on, int32_t v);
  void ApplyGraphicValue_2(bool on, int32_t v);
  void ControlSlider(int32_t index, float value);
  void ClickVolume(int32_t button);
  void ApplySoundMuteValue(bool on, int32_t m);
  void OnChangeLanguageVoice(bool on, int32_t language);
  int32_t GraphicFlag1() const { return _graphicFlag_1; }
  int32_t GraphicFlag2() const { return _graphicFlag_2; }
  int32_t SoundMuteFlag() const { return _soundMuteFlag; }
  int32_t GraphicRow(eGraphicTglOn row) const;

  engine::Ref<Arvelin::UIToggle> _tglTabGraphic;
  engine::Ref<Arvelin::UIToggle> _tglTabSound;
  engine::Ref<engine::RectTransform> _tfGraphic;
  engine::Ref<engine::RectTransform> _tfSound;
  engine::Ref<Arvelin::UITextTMP> _txtUISizeStep1;
  engine::Ref<Arvelin::UITextTMP> _txtUISizeStep2;
  engine::Ref<Arvelin::UITextTMP> _txtUISizeStep3;
  // Indexed by bit number, like the toggles of the other pages, and separate from the second set
  // below.
  std::array<engine::Ref<Arvelin::UIToggle>, kGraphic1> _tglGraphicProperty1;
  std::array<engine::Ref<Arvelin::UIToggle>, kGraphic2> _tglGraphicProperty2;
  // The rows' colour groups, made by the template.
  std::vector<engine::Ref<ZiredToggle>> _graphicZiredTgl1;
  std::vector<engine::Ref<ZiredToggle>> _graphicZiredTgl2;
  std::array<engine::Ref<Arvelin::UISlider>, kSliders> _sldProperty;
  std::array<engine::Ref<Arvelin::UITextTMP>, kSliders> _txtProperty;
  // Two buttons for each slider, twelve in all.
  std::array<engine::Ref<Arvelin::UIButton>, kSliders * 2> _btnProperty;
  std::array<engine::Ref<Arvelin::UIToggle>, kSliders> _tglProperty;
  engine::Ref<engine::RectTransform> _voiceLanguageRoot;
  std::array<engine::Ref<Arvelin::UIToggle>, kVoices> _tglVoiceLanguage;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The toggle of a value: index log2 of it in its set.
  Arvelin::UIToggle* GetToggle(eOptionGraphic_1 value) const;
  // The enum's type picks the set. The value 4 means toggle 2 in both, but of a different array.
  Arvelin::UIToggle* GetToggle(eOptionGraphic_2 value) const;
  void SelectPreset(int32_t level);
  bool IsLinkedGraphicUI(int32_t v);
  void CheckSetGraphicOne(eOptionGraphic_1 value);
  void CheckSetGraphicOne(eOptionGraphic_2 value);
  void CheckDeleteGraphicOne(int32_t v);
  void PresetCheck();
  void StoreBoth();

  runtime::Dictionary<eGraphicTglOn, int32_t> _onGraphicTglDic;
  // Two flags because the graphics settings are split over two bit sets, each with its own enum
  // and toggle array.
  int32_t _graphicFlag_1 = 0;
  int32_t _graphicFlag_2 = 0;
  int32_t _soundMuteFlag = 0;
  eOptionSoundSlider _soundSlider = eOptionSoundSlider::NONE;
  int32_t _soundValue = 0;
  bool _isTglReady = false;
  rx::Disposable _sliderConfig;
};

class UIEntry_OptionNotify : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_OptionNotify, Arvelin::UIEntry)

 public:
  // Bits 0 to 22 of _notificationFlag. Most of them form pairs in the template's rows; 16, 17 and
  // 18 stand alone.
  static constexpr size_t kToggles = 23;
  // Sizes the sliders and labels, and through doubling the buttons.
  static constexpr size_t kSliders = 3;
  static void DeclareFields(engine::WidgetFields<UIEntry_OptionNotify>& f);
  void Setup(const engine::AnyArgs& args_) override;
  // Fills toggles, sliders and labels from the flag and the model. Setup calls it after loading
  // the flag.
  void SetUI();
  // n is one bit. Besides storing it, a toggle going on may move linked rows, so the flag can
  // change in more than that bit.
  void ApplyNotification(bool on, int32_t n);
  // index runs from 0 to 2, one less than the matching eOptionNotificationSlider value.
  void ControlSlider(int32_t index, float value);
  // button runs from 0 to 5: half of it is the slider, and an odd number means plus.
  void ClickBtn(int32_t button);
  int32_t NotificationFlag() const { return _notificationFlag; }

  engine::Ref<Arvelin::UIToggle> _tglTabNotify;
  std::array<engine::Ref<Arvelin::UIToggle>, kToggles> _tglNotifyGroup;
  std::array<engine::Ref<Arvelin::UISlider>, kSliders> _sldNotifyGroup;
  // Minus and plus for each slider, side by side: 0 and 1 for the first, 2 and 3 for the second.
  std::array<engine::Ref<Arvelin::UIButton>, kSliders * 2> _btnNotifyCountGroup;
  std::array<engine::Ref<Arvelin::UITextTMP>, kSliders> _txtNotifyGroup;
  // An array of one, which is why the paths of the parts below it contain a 0.
  std::array<engine::Ref<engine::RectTransform>, 1> _optionParentControl;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Takes a mask and returns the toggle at that bit, or null for 0 and for bits without a toggle.
  Arvelin::UIToggle* GetToggle(int32_t value) const;
  // n must already be in _notificationFlag when this is called, since the links compare it with
  // the other rows.
  void SetLinkedUI(int32_t n);
  // Shows the slider's current value, so the slider has to be set first.
  void Label(int32_t index);

  // Copy of the NOTIFY set. SetLinkedUI changes it in place and stores it again when a link
  // applied.
  int32_t _notificationFlag = 0;
  // Unlike the battle page's counterpart it isn't reset after a store; only Setup puts it back to
  // NONE.
  eOptionNotificationSlider _notificationSlider = eOptionNotificationSlider::NONE;
  int32_t _notificationValue = 0;
  // Set at the end of Setup, so the first filling of the sliders isn't taken for a drag.
  bool _isTglReady = false;
  rx::Disposable _sliderConfig;
};

class UIEntry_OptionAccount : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_OptionAccount, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_OptionAccount>& f);
  void Setup(const engine::AnyArgs& args_) override;
  void UpdateUI();
  void UpdatePlatformIcon();
  void LogOut();
  // Sign-out, link and withdrawal flows still waiting (a question, a link).
  int32_t FlowsRunning() const { return _flowsRunning; }

  engine::Ref<Arvelin::UIText> _txtUserId;
  engine::Ref<Arvelin::UITextTMP> _txtServerInfo;
  engine::Ref<Arvelin::UITextTMP> _txtAccountId;
  engine::Ref<Arvelin::UIButton> _btnAccountIdCopy;
  engine::Ref<Arvelin::UIImage> _imgPlatformIcon;
  engine::Ref<Arvelin::UITextTMP> _txtLoginId;
  engine::Ref<Arvelin::UITextTMP> _txtVersionInfo;
  engine::Ref<Arvelin::UIButton> _btnLinkAccount;
  engine::Ref<Arvelin::UIButton> _btnCustomerServiceCenter;
  engine::Ref<Arvelin::UIButton> _btnLogOut;
  engine::Ref<Arvelin::UIButton> _btnLeaveMembership;
  engine::Ref<Arvelin::UIButton> _btnCustomDebugUI;
  // The auction request test panel: developer builds, test accounts.
  engine::Ref<Arvelin::UIButton> _btnTestAuction;
  engine::Ref<Arvelin::UIButton> _btnCoupon;
  engine::Ref<engine::RectTransform> _couponArea;

 protected:
  void Awake() override;

 private:
  engine::Routine LogOutProcess();
  engine::Routine LinkAccountProcess();
  engine::Routine LeaveMembershipProcess();
  void RecvLeave(const std::shared_ptr<NetPacket::C2LS::sNetRecv_LeaveT>& reply);
  // Takes one of the three routines above as a member pointer, so they share one way of being
  // started.
  void StartFlow(engine::Routine (UIEntry_OptionAccount::*flow)());

  int32_t _flowsRunning = 0;
};

class UIPanel_OptionMain : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_OptionMain, Arvelin::UIPanel)

 public:
  static void DeclareFields(engine::WidgetFields<UIPanel_OptionMain>& f);
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnHome;
  engine::Ref<Arvelin::UIToggle> _tglTitleGame;
  engine::Ref<Arvelin::UIToggle> _tglTitleBattle;
  engine::Ref<Arvelin::UIToggle> _tglTitleBackGround;
  engine::Ref<Arvelin::UIToggle> _tglTitleNotify;
  engine::Ref<Arvelin::UIToggle> _tglTitleAccount;
  // The pages are parts of the panel. The template completes the first four only if they are
  // present.
  engine::Ref<UIEntry_OptionGame> _entryOptionGame;
  engine::Ref<UIEntry_OptionBattle> _entryOptionBattle;
  engine::Ref<UIEntry_OptionBackGround> _entryOptionBackGround;
  engine::Ref<UIEntry_OptionNotify> _entryOptionNotify;
  engine::Ref<UIEntry_OptionAccount> _entryOptionAccount;

 protected:
  engine::Routine Start() override;

 private:
  void ShowPage(int32_t page);
  // Five, to match the five title toggles, and as base pointers so that the pages can be treated
  // alike.
  std::array<Arvelin::UIEntry*, 5> Pages() const;

  bool _isTglReady = false;
};

class UIPopup_OptionCoupon : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_OptionCoupon, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_OptionCoupon>& f);
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void OnClick_OkButton();
  void RecvCouponRegister(const std::shared_ptr<NetPacket::C2S::sNetRecv_CouponRegisterT>& reply);

  engine::Ref<Arvelin::UIButton> _btnCancel;
  engine::Ref<Arvelin::UIButton> _btnOk;
  engine::Ref<Arvelin::UIInputField> _CouponData;
  engine::Ref<Arvelin::UIText> _PlaceHolder;

 protected:
  void Awake() override;
};

class UIPopup_OptionExtract : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_OptionExtract, Arvelin::UIPopup)

 public:
  // Equals the number of item toggles below, from _tglWeapon to _tglCollection.
  static constexpr int32_t kOptions = 13;
  static void DeclareFields(engine::WidgetFields<UIPopup_OptionExtract>& f);
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void AllTogglesActive(bool active);
  uint32_t AutoExtractOptionValue() const { return _autoExtractOptionValue; }
  bool IsExtractActive() const { return _isExtractActive; }
  // The option toggle of an eNetAutoExtract value (1..13), or none.
  Arvelin::UIToggle* OptionToggle(int32_t option) const;

  engine::Ref<Arvelin::UIButton> _btnClose;
  // This one and the next form a row where one excludes the other; the thirteen item toggles are
  // independent.
  engine::Ref<Arvelin::UIToggle> _tglAutoExtractUse;
  engine::Ref<Arvelin::UIToggle> _tglAutoExtractNotUse;
  engine::Ref<Arvelin::UIToggle> _tglWeapon;
  engine::Ref<Arvelin::UIToggle> _tglArmor;
  engine::Ref<Arvelin::UIToggle> _tglBelt;
  engine::Ref<Arvelin::UIToggle> _tglGlove;
  engine::Ref<Arvelin::UIToggle> _tglShoes;
  engine::Ref<Arvelin::UIToggle> _tglNecklace;
  engine::Ref<Arvelin::UIToggle> _tglEarRing;
  engine::Ref<Arvelin::UIToggle> _tglRing;
  engine::Ref<Arvelin::UIToggle> _tglArtifact;
  engine::Ref<Arvelin::UIToggle> _tglNormal;
  engine::Ref<Arvelin::UIToggle> _tglMagic;
  engine::Ref<Arvelin::UIToggle> _tglRare;
  engine::Ref<Arvelin::UIToggle> _tglCollection;

 protected:
  void Awake() override;

 private:
  void SetToggles(int32_t option);

  std::vector<bool> _extractOptions;
  bool _isExtractActive = false;
  uint32_t _autoExtractOptionValue = 0;
  bool _isTglReady = false;
};

// The rows, colour groups and slider ranges of these windows come from the templates registered
// here, so it has to run before the windows are built.
void RegisterOptionTemplates();

}  // namespace VORN
