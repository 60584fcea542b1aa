/*
 * Wires the chat window's side panels to the event bus, the saved options and the block list. For
 * the panels and rows here, Awake attaches the listeners and Setup then loads the data to show, so
 * Setup can run again without wiring anything twice. The user card only announces which button was
 * pressed and for whom. The settings panel edits a working mask and a slider that are stored on
 * confirm and put back on close. A block row asks the server first, and on success its callback
 * takes the user out of the shared list and rebuilds the rows.
 */
#include "ui/screens/chat/ChatPanels.h"

#include "engine/GameObject.h"
#include "engine/ui/Templates.h"
#include "net/tcp/NetworkManager.h"
#include "shell/ConfigManager.h"
#include "shell/EventManager.h"
#include "shell/MainThreadManager.h"
#include "shell/RichTextEscape.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/models/cPartyData.h"
#include "tables/TableManager.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/screens/chat/UIPopup_ChatMain.h"

namespace VORN {

namespace chat_panel_types {
VORN_REGISTER_TYPE(UIEntry_ChatInfo)
VORN_REGISTER_TYPE(UIEntry_ChatSetting)
VORN_REGISTER_TYPE(UISlot_CutOff)
VORN_REGISTER_TYPE(UIEntry_CutOff)
}  // namespace chat_panel_types

namespace {

// A player's name on a label: shown as text, never as markup.
void ShowName(engine::Text* label, std::string_view name) {
  if (!label) return;
  label->SetSupportRichText(false);
  label->SetText(std::string(name));
}

// Adds a listener and never removes one, so call it once per button, as the Awake methods do.
// Callers spell out T because a lambda cannot be matched to std::function<void(T&)> by deduction.
template <class T>
void OnClick(const engine::Ref<Arvelin::UIButton>& button, T* owner, std::function<void(T&)> act) {
  if (!button) return;
  // The listener holds a Ref and tests it on the press, so a click that comes after the owner is
  // gone does nothing.
  engine::Ref<T> self(owner);
  button->onClick().AddListener([self, act = std::move(act)] {
    if (self) act(*self.Get());
  });
}

void HideSelf(Arvelin::UIControl& c) { c.gameObject()->SetActive(false); }

}  // namespace

// ---- The user card

void UIEntry_ChatInfo::DeclareFields(engine::WidgetFields<UIEntry_ChatInfo>& f) {
  f.Field("_btnClose", &UIEntry_ChatInfo::_btnClose);
  f.Field("_btnUserInfo", &UIEntry_ChatInfo::_btnUserInfo);
  f.Field("_btnWhisper", &UIEntry_ChatInfo::_btnWhisper);
  f.Field("_btnApplyFriend", &UIEntry_ChatInfo::_btnApplyFriend);
  f.Field("_btnInviteParty", &UIEntry_ChatInfo::_btnInviteParty);
  f.Field("_btnCutOff", &UIEntry_ChatInfo::_btnCutOff);
  f.Field("_txtUserInfo", &UIEntry_ChatInfo::_txtUserInfo);
}

void UIEntry_ChatInfo::Awake() {
  Arvelin::UIEntry::Awake();
  OnClick<UIEntry_ChatInfo>(_btnClose, this, [](UIEntry_ChatInfo& c) { HideSelf(c); });
  // One handler body for the five action buttons. The inner lambda takes kind by value because it
  // outlives this call, and it reads the name and uid at the press, so it sends whatever the
  // latest Setup stored.
  const auto raise = [this](const engine::Ref<Arvelin::UIButton>& b, eSystemChatInfo kind) {
    OnClick<UIEntry_ChatInfo>(b, this, [kind](UIEntry_ChatInfo& c) {
      if (EventManager* bus = EventManager::inst()) bus->OnChatSystemChatInfo(kind, c._userName, c._userUid);
      // Blocking also shows a message with the name in it. The label switches markup off, but this
      // text goes through a message format, so the name is escaped instead.
      if (kind == eSystemChatInfo::CUTOFF) {
        // The argument only views its text: the text must outlive it.
        const std::string escaped = EscapeRichText(c._userName);
        const runtime::FormatArg name(escaped);
        Utils::OpenMsg("MSG_CHATTING_PLAY_BLOCK", std::span<const runtime::FormatArg>(&name, 1));
      }
    });
  };
  raise(_btnUserInfo, eSystemChatInfo::USERINFO);
  raise(_btnWhisper, eSystemChatInfo::WHISPER);
  raise(_btnApplyFriend, eSystemChatInfo::FRIEND);
  raise(_btnInviteParty, eSystemChatInfo::PARTY);
  raise(_btnCutOff, eSystemChatInfo::CUTOFF);
}

void UIEntry_ChatInfo::Setup(const engine::AnyArgs& args_) {
  // Reset first, so that a shorter argument list cannot leave the previous user's data behind: a
  // Setup with only a name ends with uid 0, not the uid of the last card.
  _userName.clear();
  _userUid = 0;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_userName);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(_userUid);
  ShowName(_txtUserInfo.Get(), _userName);
  DataManager* dm = DataManager::inst();
  // Inviting needs a party, so the button is hidden without one, or without a DataManager. The
  // test runs only here; a party joined while the card is open shows at the next Setup.
  if (_btnInviteParty) _btnInviteParty->gameObject()->SetActive(dm && dm->PartyData().HasParty());
}

// ---- The settings panel

namespace {

// Ties a toggle to its channel bit. The pointer to member lets one constant table serve any panel
// instance through this->*toggle.
struct ToggleBit {
  engine::Ref<Arvelin::UIToggle> UIEntry_ChatSetting::*toggle;
  eChatType bit;
};
// Awake, SetupToggle and ResetToggle all loop over this table, so a channel needs a row here to be
// wired, loaded and reset. NOTICE has no row; confirm adds it.
constexpr ToggleBit kSettingToggles[] = {
    {&UIEntry_ChatSetting::_tglZone, eChatType::TERRAIN},   {&UIEntry_ChatSetting::_tglWorld, eChatType::WORLD},
    {&UIEntry_ChatSetting::_tglParty, eChatType::PARTY},    {&UIEntry_ChatSetting::_tglGuild, eChatType::GUILD},
    {&UIEntry_ChatSetting::_tglWhisper, eChatType::WHISPER}, {&UIEntry_ChatSetting::_tglSystem, eChatType::SYSTEM},
};

// Kept as a percentage, the same 0 to 100 scale as the slider, with 100 as the default.
float StoredTransparency() {
  return ConfigManager::GetFloat(eConfigCategoryType::OPTION, eConfigKeyType::CHAT_TRANSPARENCY, 100.0f);
}

}  // namespace

void UIEntry_ChatSetting::DeclareFields(engine::WidgetFields<UIEntry_ChatSetting>& f) {
  f.Field("_tglZone", &UIEntry_ChatSetting::_tglZone);
  f.Field("_tglWorld", &UIEntry_ChatSetting::_tglWorld);
  f.Field("_tglParty", &UIEntry_ChatSetting::_tglParty);
  f.Field("_tglGuild", &UIEntry_ChatSetting::_tglGuild);
  f.Field("_tglWhisper", &UIEntry_ChatSetting::_tglWhisper);
  f.Field("_tglSystem", &UIEntry_ChatSetting::_tglSystem);
  f.Field("_btnClose", &UIEntry_ChatSetting::_btnClose);
  f.Field("_btnReset", &UIEntry_ChatSetting::_btnReset);
  f.Field("_btnConfirm", &UIEntry_ChatSetting::_btnConfirm);
  f.Field("_sldChatTransparency", &UIEntry_ChatSetting::_sldChatTransparency);
}

void UIEntry_ChatSetting::Awake() {
  Arvelin::UIEntry::Awake();
  _beforeChatTransparency = 100.0f;
  engine::Ref<UIEntry_ChatSetting> self(this);
  // The range is set before the listener is added, so an adjustment of the value made by the range
  // cannot reach the chat window.
  if (_sldChatTransparency) {
    _sldChatTransparency->SetMinValue(0.0f);
    _sldChatTransparency->SetMaxValue(100.0f);
    _sldChatTransparency->onValueChanged().AddListener([self](float v) {
      // Live preview while the slider moves; nothing is stored yet. The window takes a fraction,
      // so 40 on the slider becomes 0.4.
      if (self && self->_chatMain) self->_chatMain->SetBackGroundTransparency(v / 100.0f);
    });
  }
  for (const ToggleBit& tb : kSettingToggles) {
    Arvelin::UIToggle* toggle = (this->*tb.toggle).Get();
    if (!toggle) continue;
    const int32_t bit = static_cast<int32_t>(tb.bit);
    // Changes only this toggle's bit. With a bit of 2, a mask of 5 becomes 7 when switched on and
    // 5 again when switched off.
    const auto copy = [self, bit](bool on) {
      if (!self) return;
      self->_typeFlag = on ? (self->_typeFlag | bit) : (self->_typeFlag & ~bit);
    };
    // The listener hears only later changes, so the starting state is copied by hand; a toggle
    // that begins on would otherwise be missing from _typeFlag.
    copy(toggle->isOn());
    toggle->onValueChanged().AddListener(copy);
  }
  // Touches the widgets only. The mask follows through the toggle listeners, and the options stay
  // as stored until confirm.
  OnClick<UIEntry_ChatSetting>(_btnReset, this, [](UIEntry_ChatSetting& s) {
    if (s._sldChatTransparency) s._sldChatTransparency->SetValue(100.0f);
    s.ResetToggle();
  });
  OnClick<UIEntry_ChatSetting>(_btnConfirm, this, [](UIEntry_ChatSetting& s) {
    const float slider = s._sldChatTransparency ? s._sldChatTransparency->value() : 100.0f;
    // The confirmed value becomes the one that close returns to.
    s._beforeChatTransparency = slider;
    // Notices have no toggle, so their bit is forced on in what is stored, while _typeFlag itself
    // stays as the toggles left it.
    const int32_t flag = s._typeFlag | static_cast<int32_t>(eChatType::NOTICE);
    if (DataManager* dm = DataManager::inst()) dm->SetChatTypeFlag(static_cast<eChatType>(flag));
    ConfigManager::SetInt(eConfigCategoryType::OPTION, eConfigKeyType::CHAT_PRINTTYPE, flag);
    ConfigManager::SetFloat(eConfigCategoryType::OPTION, eConfigKeyType::CHAT_TRANSPARENCY, slider);
    // Sent after the new mask is in place, so that a listener redrawing the log can read it.
    if (EventManager* bus = EventManager::inst()) bus->OnChatUpdateLogEvent(true, eChatType::ALL, false);
    HideSelf(s);
  });
  // Drops unconfirmed edits: moving the slider back also takes back the preview, and the toggles
  // return to the mask DataManager holds.
  OnClick<UIEntry_ChatSetting>(_btnClose, this, [](UIEntry_ChatSetting& s) {
    if (s._sldChatTransparency) s._sldChatTransparency->SetValue(s._beforeChatTransparency);
    if (DataManager* dm = DataManager::inst()) s.SetupToggle(dm->ChatTypeFlag());
    HideSelf(s);
  });
}

void UIEntry_ChatSetting::Setup(const engine::AnyArgs&) {
  if (DataManager* dm = DataManager::inst()) SetupToggle(dm->ChatTypeFlag());
  _beforeChatTransparency = StoredTransparency();
  if (_sldChatTransparency) _sldChatTransparency->SetValue(_beforeChatTransparency);
}

void UIEntry_ChatSetting::SetupToggle(eChatType bits) {
  for (const ToggleBit& tb : kSettingToggles)
    if (Arvelin::UIToggle* toggle = (this->*tb.toggle).Get())
      toggle->SetIsOn((static_cast<int32_t>(bits) & static_cast<int32_t>(tb.bit)) != 0);
}

void UIEntry_ChatSetting::ResetToggle() {
  for (const ToggleBit& tb : kSettingToggles)
    if (Arvelin::UIToggle* toggle = (this->*tb.toggle).Get()) toggle->SetIsOn(true);
}

// ---- The block list

void UISlot_CutOff::DeclareFields(engine::WidgetFields<UISlot_CutOff>& f) {
  f.Field("_txtUserName", &UISlot_CutOff::_txtUserName);
  f.Field("_btnBlockRemove", &UISlot_CutOff::_btnBlockRemove);
}

void UISlot_CutOff::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_CutOff> self(this);
  OnClick<UISlot_CutOff>(_btnBlockRemove, this, [](UISlot_CutOff& row) {
    // The uid is copied at the press because Setup may give this row another user before the reply
    // arrives; the reply must still act on the one that was clicked.
    const uint64_t uid = row._userUid;
    engine::Ref<UISlot_CutOff> alive(&row);
    NetworkManager::inst().SetChatBlockRemove(uid, [alive, uid](eNetResultType result) {
      // The hub keeps the list: ours follows only what it took.
      if (result != eNetResultType::SUCCESS) {
        Utils::OpenErrorMsg(result);
        return;
      }
      if (alive && alive->_blockRemoveAct) alive->_blockRemoveAct(uid);
    });
  });
  // Keeps a visible row's name current when that family is renamed, matching by uid since the name
  // is what changes.
  _renamed = EventManager::OnEventAsObservable<cFamilyChangeNameEvent>(eEventType::USER_FAMILY_CHANGE_NAME)
                 .Subscribe([self](const std::shared_ptr<cFamilyChangeNameEvent>& e) {
                   if (!self || !e || e->_familyUid != self->_userUid) return;
                   self->_userName = e->_changeName;
                   ShowName(self->_txtUserName.Get(), self->_userName);
                 });
}

void UISlot_CutOff::OnDestroy() {
  _renamed.Dispose();
  Arvelin::UISlot::OnDestroy();
}

void UISlot_CutOff::Setup(const engine::AnyArgs& args_) {
  // Both uid and name are needed; with fewer arguments the row keeps what it shows.
  if (!args_ || args_->size() < 2) return;
  (*args_)[0].TryGet(_userUid);
  (*args_)[1].TryGet(_userName);
  ShowName(_txtUserName.Get(), _userName);
  if (args_->size() > 2) {
    std::function<void(uint64_t)> act;
    // A missing or empty callback leaves the earlier one in place.
    if ((*args_)[2].TryGet(act) && act) _blockRemoveAct = std::move(act);
  }
}

void UIEntry_CutOff::DeclareFields(engine::WidgetFields<UIEntry_CutOff>& f) {
  f.Field("_btnClose", &UIEntry_CutOff::_btnClose);
  f.Field("_txtCutTitle", &UIEntry_CutOff::_txtCutTitle);
  LoopListField(f, "_scrollRect", &UIEntry_CutOff::_scrollRect, {"UISlot_CutOff", {400.0f, 300.0f}});
}

void UIEntry_CutOff::Awake() {
  Arvelin::UIEntry::Awake();
  if (_txtCutTitle) _txtCutTitle->SetText(TableManager::GetLocalizeString("UI_CHATTING_BLOCK_LIST_TITLE"));
  OnClick<UIEntry_CutOff>(_btnClose, this, [](UIEntry_CutOff& c) { HideSelf(c); });
}

// Ignores its arguments and rebuilds from DataManager, which is why RemoveBlockUser can refresh
// with none.
void UIEntry_CutOff::Setup(const engine::AnyArgs&) {
  DataManager* dm = DataManager::inst();
  if (!dm || !_scrollRect) return;
  engine::Ref<UIEntry_CutOff> self(this);
  // Declared as the exact std::function type that the row asks for with TryGet; a bare lambda in
  // the Any would have a type of its own.
  const std::function<void(uint64_t)> remove = [self](uint64_t uid) {
    if (self) self->RemoveBlockUser(uid);
  };
  std::vector<UILoopScrollRect::Row> rows;
  for (const auto& [uid, name] : dm->BlockUsers())
    rows.push_back({engine::Any(uid), engine::Any(name), engine::Any(remove)});
  _scrollRect->ClearCells();
  _scrollRect->InitItemSetupArguments(rows);
}

// Handed to MainThreadManager, with the removal first so that the rebuild reads the shortened
// list. The removal does not depend on the panel; only the redraw needs it to be alive.
void UIEntry_CutOff::RemoveBlockUser(uint64_t userUid) {
  engine::Ref<UIEntry_CutOff> self(this);
  MainThreadManager::GetAction([self, userUid] {
    DataManager* dm = DataManager::inst();
    if (!dm) return;
    dm->BlockUsers().Remove(userUid);
    if (self) self->Setup(std::nullopt);
  });
}

}  // namespace VORN
