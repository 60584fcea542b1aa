/*
 * Runs the chat window: it shows the log of the chosen tab, sends what the player types to the
 * chosen channel and opens the side panels for settings, blocked users and a user card. Awake
 * hooks up the widgets and events once; Open sets the widgets from DataManager and fills the list;
 * Close stops the list's timers and gives input back. The tab, the input channel and the log live
 * in DataManager, shared with the field strip, so changes go there first and are then drawn or
 * announced by event. The toggles' handlers do nothing until the first Open has finished.
 */
#include "ui/screens/chat/UIPopup_ChatMain.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/OpenShape.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Templates.h"
#include "messages/common/ChatRecords_generated.h"
#include "net/tcp/NetworkManager.h"
#include "shell/ConfigManager.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cItemData.h"
#include "state/models/cPartyData.h"
#include "tables/TableManager.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/chat/UIEntry_AreaChat.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace chat_main_types {
VORN_REGISTER_TYPE(UIPopup_ChatMain)
}  // namespace chat_main_types

namespace {

using Tab = engine::Ref<Arvelin::UIToggle> UIPopup_ChatMain::*;

// Pairs a toggle member with its channel, so one loop can wire, mark or group the tabs of a given
// window.
struct PrintTab {
  Tab toggle;
  eChatType type;
};
constexpr PrintTab kPrintTabs[] = {
    {&UIPopup_ChatMain::_tglPrintZone, eChatType::TERRAIN},     {&UIPopup_ChatMain::_tglPrintWorld, eChatType::WORLD},
    {&UIPopup_ChatMain::_tglPrintParty, eChatType::PARTY},      {&UIPopup_ChatMain::_tglPrintGuild, eChatType::GUILD},
    {&UIPopup_ChatMain::_tglPrintWhisper, eChatType::WHISPER},  {&UIPopup_ChatMain::_tglPrintNotice, eChatType::NOTICE},
    {&UIPopup_ChatMain::_tglPrintSystem, eChatType::SYSTEM},    {&UIPopup_ChatMain::_tglPrintAll, eChatType::ALL},
};

// NOTICE stands for two toggles in the table, so a search by type can match twice;
// SetUIInputChatType allows for that.
struct InputTab {
  Tab toggle;
  eNetChatType type;
};
// Notice and system select nothing: SetInputToggle refuses NOTICE.
constexpr InputTab kInputTabs[] = {
    {&UIPopup_ChatMain::_tglInputZone, eNetChatType::TERRAIN},   {&UIPopup_ChatMain::_tglInputWorld, eNetChatType::WORLD},
    {&UIPopup_ChatMain::_tglInputParty, eNetChatType::PARTY},    {&UIPopup_ChatMain::_tglInputGuild, eNetChatType::GUILD},
    {&UIPopup_ChatMain::_tglInputWhisper, eNetChatType::WHISPER}, {&UIPopup_ChatMain::_tglInputNotice, eNetChatType::NOTICE},
    {&UIPopup_ChatMain::_tglInputSystem, eNetChatType::NOTICE},
};

int32_t SystemValue(std::string_view key) {
  const cSystemValueTable* t = TableManager::systemValueTable();
  return t ? t->TryGetInt32(key, 0) : 0;
}

bool MapHidesAllChat() {
  DataManager* dm = DataManager::inst();
  return dm && chat::HasException(chat::MapDisplayException(dm->curMapIndex()), eChatDisplayExceptionType::ChatTypeAll);
}

void RaiseChatLog(bool isUpdate, eChatType type) {
  // The window refills only when isUpdate is true, while the strip does not look at it; a tab
  // change can so reach the strip without redoing the window.
  if (EventManager* bus = EventManager::inst()) bus->OnChatUpdateLogEvent(isUpdate, type, false);
}

}  // namespace

void UIPopup_ChatMain::DeclareFields(engine::WidgetFields<UIPopup_ChatMain>& f) {
  f.Field("_tglPrintZone", &UIPopup_ChatMain::_tglPrintZone);
  f.Field("_tglPrintWorld", &UIPopup_ChatMain::_tglPrintWorld);
  f.Field("_tglPrintParty", &UIPopup_ChatMain::_tglPrintParty);
  f.Field("_tglPrintGuild", &UIPopup_ChatMain::_tglPrintGuild);
  f.Field("_tglPrintWhisper", &UIPopup_ChatMain::_tglPrintWhisper);
  f.Field("_tglPrintNotice", &UIPopup_ChatMain::_tglPrintNotice);
  f.Field("_tglPrintSystem", &UIPopup_ChatMain::_tglPrintSystem);
  f.Field("_tglPrintAll", &UIPopup_ChatMain::_tglPrintAll);
  f.Field("_tglInputChatTypeGroup", &UIPopup_ChatMain::_tglInputChatTypeGroup);
  f.Field("_rtfInputTglGroup", &UIPopup_ChatMain::_rtfInputTglGroup);
  f.Field("_rtfInputTglGroup/_tglInputZone", &UIPopup_ChatMain::_tglInputZone);
  f.Field("_rtfInputTglGroup/_tglInputWorld", &UIPopup_ChatMain::_tglInputWorld);
  f.Field("_rtfInputTglGroup/_tglInputParty", &UIPopup_ChatMain::_tglInputParty);
  f.Field("_rtfInputTglGroup/_tglInputGuild", &UIPopup_ChatMain::_tglInputGuild);
  f.Field("_rtfInputTglGroup/_tglInputWhisper", &UIPopup_ChatMain::_tglInputWhisper);
  f.Field("_rtfInputTglGroup/_tglInputNotice", &UIPopup_ChatMain::_tglInputNotice);
  f.Field("_rtfInputTglGroup/_tglInputSystem", &UIPopup_ChatMain::_tglInputSystem);
  f.Field("_btnClose", &UIPopup_ChatMain::_btnClose);
  f.Field("_btnEnter", &UIPopup_ChatMain::_btnEnter);
  f.Field("_btnSetting", &UIPopup_ChatMain::_btnSetting);
  f.Field("_btnCutOff", &UIPopup_ChatMain::_btnCutOff);
  f.Field("_txtInputChatGroup", &UIPopup_ChatMain::_txtInputChatGroup);
  f.Field("_imgChatBackGround", &UIPopup_ChatMain::_imgChatBackGround);
  f.Field("_inputMessageField", &UIPopup_ChatMain::_inputMessageField);
  f.Field("_inputNameField", &UIPopup_ChatMain::_inputNameField);
  f.Field("_mask", &UIPopup_ChatMain::_mask);
  f.Field("_sizeFitter", &UIPopup_ChatMain::_sizeFitter);
  f.Field("_entryChat", &UIPopup_ChatMain::_entryChat);
  f.Field("_uiChatSetting", &UIPopup_ChatMain::_uiChatSetting);
  f.Field("_uiCutOff", &UIPopup_ChatMain::_uiCutOff);
  f.Field("_uiChatInfo", &UIPopup_ChatMain::_uiChatInfo);
}

void UIPopup_ChatMain::Awake() {
  Arvelin::UIPopup::Awake();
  _inputChatDelayTime = SystemValue("CHATTING_INPUT_DELAY_TIME");
  if (_inputMessageField) _inputMessageField->SetCharacterLimit(SystemValue("CHATTING_MAX_INPUT_TEXT"));
  // Kept whole so that later transparency changes replace the alpha and leave the colour.
  if (_imgChatBackGround) _backColor = _imgChatBackGround->color();
  // Done here and not in Open, so opening the window again does not add a second set of listeners.
  Subscribe();
}

void UIPopup_ChatMain::OnDestroy() {
  _disposeInputField.Dispose();
  Arvelin::UIPopup::OnDestroy();
}

void UIPopup_ChatMain::Subscribe() {
  engine::Ref<UIPopup_ChatMain> self(this);
  const auto whisperInput = [] {
    DataManager* dm = DataManager::inst();
    return dm && dm->InputChatType() == eNetChatType::WHISPER;
  };
  if (_inputNameField) {
    _inputNameField->onValueChanged().AddListener([self, whisperInput](const std::string& text) {
      if (self && self->_inputNameField && whisperInput()) Utils::TrimNameInputFieldString(text, *self->_inputNameField);
    });
    _inputNameField->onEndEdit().AddListener([whisperInput](const std::string& text) {
      if (whisperInput() && Utils::IsIncludeSpecialCharacter(text)) Utils::OpenMsg("ERRMSG_NOT_USE_TEXT");
    });
  }
  const auto add = [this](rx::Disposable d) { rx::AddTo(std::move(d), this); };
  add(EventManager::OnEventAsObservable<cChatUpdateLogEvent>(eEventType::CHAT_LOG_UPDATE)
          .Subscribe([self](const std::shared_ptr<cChatUpdateLogEvent>& e) {
            DataManager* dm = DataManager::inst();
            // Lines arriving while the window is hidden or the toast pause is on are not drawn
            // here; Open and the end of the pause each refill from the log.
            if (!self || !e || !e->_isUpdate || !dm || dm->IsPauseingToast().Value() || !self->IsShow()) return;
            self->SetupChat(false);
          }));
  if (DataManager* dm = DataManager::inst())
    add(dm->IsPauseingToast().Subscribe([self](const bool& paused) {
      // Before the first Open the widgets are not set yet, so the end of a pause is ignored.
      if (self && !paused && self->_isTglReady) self->SetupChat(true);
    }));
  add(EventManager::OnEventAsObservable<cChatClickLog>(eEventType::CHAT_CLICK_LOG)
          .Subscribe([self](const std::shared_ptr<cChatClickLog>& e) {
            if (!self || !e || !self->_uiChatInfo) return;
            engine::GameObject* card = self->_uiChatInfo->gameObject();
            // A click on a line while the card is open only closes it, even for another user; the
            // next click shows that user.
            if (card->activeSelf()) {
              card->SetActive(false);
              return;
            }
            // The three panels exclude each other; ToggleSetting and ToggleCutOff do the same from
            // their side.
            if (self->_uiChatSetting) self->_uiChatSetting->gameObject()->SetActive(false);
            if (self->_uiCutOff) self->_uiCutOff->gameObject()->SetActive(false);
            self->_uiChatInfo->Setup(engine::AnyList{engine::Any(e->_userName), engine::Any(e->_userUid)});
            card->SetActive(true);
          }));
  add(EventManager::OnEventAsObservable<cChatItemLink>(eEventType::CHAT_ITEMLINK)
          .Subscribe([self](const std::shared_ptr<cChatItemLink>& e) {
            if (self && e && e->_itemData && self->gameObject()->activeInHierarchy())
              self->SetInputFieldItemLink(*e->_itemData);
          }));
  add(EventManager::OnEventAsObservable<cChatSystemChatInfo>(eEventType::CHAT_SYSTEM_CHATINFO)
          .Subscribe([self](const std::shared_ptr<cChatSystemChatInfo>& e) {
            if (self && e && self->IsShow()) self->OnSystemChatInfo(e->_systemChatInfo, e->_userName, e->_userUid);
          }));

  // Wires a button that may be absent to a member function; the window is tested again at the
  // click.
  const auto click = [self](const engine::Ref<Arvelin::UIButton>& b, void (UIPopup_ChatMain::*act)()) {
    if (b)
      b->onClick().AddListener([self, act] {
        if (self) ((*self.Get()).*act)();
      });
  };
  if (_btnClose)
    _btnClose->onClick().AddListener([] { UIManager::CloseWindow<UIPopup_ChatMain>(false); });
  click(_btnEnter, &UIPopup_ChatMain::InputChat);
  click(_btnSetting, &UIPopup_ChatMain::ToggleSetting);
  click(_btnCutOff, &UIPopup_ChatMain::ToggleCutOff);

  // A new choice switches one toggle off and another on, and reacting to on alone runs the change
  // once.
  for (const PrintTab& tab : kPrintTabs)
    if (Arvelin::UIToggle* toggle = (this->*tab.toggle).Get())
      toggle->onValueChanged().AddListener([self, type = tab.type](bool on) {
        if (self && on && self->_isTglReady) self->OnPrintTab(type);
      });
  if (_tglInputChatTypeGroup)
    _tglInputChatTypeGroup->onValueChanged().AddListener([self](bool on) {
      // The channel button's toggle state is the open state of the list, which is why
      // SetUIInputChatType resets it when it closes the list.
      if (self && self->_isTglReady && self->_rtfInputTglGroup) self->_rtfInputTglGroup->gameObject()->SetActive(on);
    });
  for (const InputTab& tab : kInputTabs)
    if (Arvelin::UIToggle* toggle = (this->*tab.toggle).Get())
      toggle->onValueChanged().AddListener([self, type = tab.type](bool on) {
        if (self && on && self->_isTglReady) self->SetInputToggle(type);
      });
}

// Takes an optional overlay flag and an optional whisper target. The target and its channels are
// stored before the widgets are set from DataManager, and the list is filled after the tab is
// known; in another order the window would show the previous state.
VORN_OPEN_SHAPE(UIPopup_ChatMain, Opt<bool>, Opt<std::string>)
void UIPopup_ChatMain::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  if (EventManager* bus = EventManager::inst()) bus->OnInputActive(false);
  // Two Opens without a Close between them would otherwise leave two submit listeners, and one
  // submit would call InputChat twice.
  _disposeInputField.Dispose();
  if (_inputMessageField) {
    engine::Ref<UIPopup_ChatMain> self(this);
    auto submit = _inputMessageField->onSubmit().AddListener([self](const std::string&) {
      if (self) self->InputChat();
    });
    engine::Ref<engine::InputField> field = _inputMessageField;
    _disposeInputField = rx::Disposable::Create([field, submit] {
      if (field) field->onSubmit().RemoveListener(submit);
    });
  }
  if (engine::Canvas* canvas = Canvas()) {
    const size_t count = args_ ? args_->size() : 0;
    bool overlay = false;
    // No arguments select the camera mode and a true flag the overlay; a false flag leaves the
    // mode as it was.
    if (count == 0)
      canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    else if ((*args_)[0].TryGet(overlay) && overlay)
      canvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
  }
  DataManager* dm = DataManager::inst();
  // Starts from the name of the last whisper, so opening without a target puts that name back in
  // the field.
  std::string target = _myWhisperUserName;
  if (args_ && args_->size() >= 2 && (*args_)[1].TryGet(target)) {
    _myWhisperUserName = target;
    if (dm) {
      dm->SetPrintChatType(eChatType::WHISPER);
      dm->SetInputChatType(eNetChatType::WHISPER);
    }
  }
  // Cuts each channel's log from its oldest end. It comes before the list is filled, so the list
  // does not show lines that are about to be cut.
  if (dm)
    for (auto& [type, lines] : dm->ChatTypeLog())
      while (lines.size() > ChatLogState::MAX_LINES) lines.pop_front();
  _myChatIndex = 0;
  if (dm) {
    SetUIPrintChatType(dm->PrintChatType());
    SetUIInputChatType(dm->InputChatType(), target);
  }
  // The option is a percentage: 40 becomes an alpha of 0.4, and the default of 100 is fully
  // opaque.
  SetBackGroundTransparency(
      ConfigManager::GetFloat(eConfigCategoryType::OPTION, eConfigKeyType::CHAT_TRANSPARENCY, 100.0f) * 0.01f);
  SetupChat(true);
  // Set last, so toggles that change while the window is being set up for the first time do not
  // count as the player's choice.
  _isTglReady = true;
}

void UIPopup_ChatMain::Close(engine::AnyArgs args_) {
  Arvelin::UIPopup::Close(args_);
  _disposeInputField.Dispose();
  // Saved here because the next Open fills the name field from it.
  _myWhisperUserName = NameFieldText();
  // Ends the list's timers while the window is closed; the Setup in the next Open starts them
  // again.
  if (_entryChat) _entryChat->Init();
  if (_inputMessageField) _inputMessageField->DeactivateInputField();
  engine::EventSystem::SetSelectedGameObject(nullptr);
  if (EventManager* bus = EventManager::inst()) bus->OnInputActive(true);
}

std::string UIPopup_ChatMain::NameFieldText() const { return _inputNameField ? _inputNameField->text() : std::string(); }

// Fills the list for the current tab; isOpen true forces the view to the newest line. ALL passes
// pointers into the log, while a single channel needs copies because sender names may have to be
// blanked.
void UIPopup_ChatMain::SetupChat(bool isOpen) {
  DataManager* dm = DataManager::inst();
  if (!dm || !_entryChat) return;
  auto& log = dm->ChatTypeLog();
  const eChatType tab = dm->PrintChatType();
  const std::optional<int32_t> exception = chat::MapDisplayException(dm->curMapIndex());
  if (tab == eChatType::ALL) {
    _entryChat->Setup(chat::AllTabLineRefs(&log[eChatType::ALL], dm->ChatTypeFlag(), exception), isOpen);
    return;
  }
  if (tab == eChatType::WHISPER)
    if (EventManager* bus = EventManager::inst()) bus->OnCallEvent(eEventType::CHAT_REDDOT_CHECK);
  auto lines = chat::ChannelTabLines(&log[tab], exception);
  if (!lines) return;
  _entryChat->Setup(*lines, isOpen);
}

void UIPopup_ChatMain::WriteSystemLine(const std::string& key, const std::string& name) {
  sChatPrintInfo line;
  line._chatType = eChatType::SYSTEM;
  line._name = name;
  line._message = TableManager::GetLocalizeString(key);
  line._chatTime = runtime::DateTime::Now();
  // The log takes the line before the event goes out, because the handlers read the log for their
  // text and not the event.
  NetworkManager::inst().AddChatLogDic(line);
  RaiseChatLog(true, eChatType::SYSTEM);
}

// Sends the field's text after tests in a fixed order: empty text is ignored, a running delay
// refuses, then a ban, then the map rule, and only then does the text go out. What was sent joins
// the history that Update recalls.
void UIPopup_ChatMain::InputChat() {
  if (!_inputMessageField) return;
  const std::string raw = _inputMessageField->text();
  if (raw.empty()) return;
  if (_corChatDelay) {
    // A set handle means the delay is still running, so it serves as the lock; SetChatDelay
    // empties it.
    PrintChatDelay();
    _inputMessageField->SetText("");
    return;
  }
  // Starts before the ban and map tests, so a refused message costs the delay too.
  _corChatDelay = StartRoutine(SetChatDelay());
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  if (dm->UserBanType == eNetBanType::CHAT_PERIOD) {
    _inputMessageField->SetText("");
    WriteSystemLine("CHAT_PERIOD");
    return;
  }
  if (MapHidesAllChat()) {
    WriteSystemLine("ERRMSG_DEADMAN_CHAT");
    return;
  }
  NetworkManager& nm = NetworkManager::inst();
#if VORN_DEVELOPER_BUILD
  // The game server's command line: developer builds only.
  if (raw.front() == '+') {
    nm.SendNtfyChat(eNetChatType::TERRAIN, raw);
    _inputMessageField->SetText("");
    _myChatList.push_back(raw);
    _myChatIndex = static_cast<int32_t>(_myChatList.size()) - 1;
    return;
  }
#endif
  // The censored text is what goes out; the history and the player's own whisper line keep what
  // was typed.
  const std::string censored = Utils::GetCensoredMessage(raw);
  switch (dm->InputChatType()) {
    case eNetChatType::WORLD: nm.SendChatWorld(censored, {}); break;
    case eNetChatType::TERRAIN: nm.SendChatTerrain(censored, {}); break;
    case eNetChatType::PARTY: nm.SendChatParty(censored, {}); break;
    case eNetChatType::GUILD: nm.SendChatGuild(censored, {}); break;
    case eNetChatType::WHISPER: {
      // The sender's copy is written at once, before the result is known; a failed whisper
      // therefore shows the line and then an error line.
      sChatPrintInfo own;
      own._chatType = eChatType::WHISPER;
      own._userUid = dm->FamilyUid();
      // Escaped so that a typed '<' is shown and not read as a tag.
      own._name = ChatEscapeMarkup(dm->FamilyName());
      own._message = ChatEscapeMarkup(raw);
      own._chatTime = runtime::DateTime::Now();
      nm.AddChatLogDic(own);
      RaiseChatLog(true, eChatType::WHISPER);
      _myWhisperUserName = NameFieldText();
      engine::Ref<UIPopup_ChatMain> self(this);
      nm.SendChatWhisperByName(_myWhisperUserName, censored, [self](eNetResultType result) {
        if (self && result != eNetResultType::SUCCESS) self->WriteSystemLine("ERRMSG_NOT_EXIST_FAMILY");
      });
      break;
    }
    // Any other channel sends nothing, yet the text still leaves the field and joins the history.
    default: break;
  }
  _inputMessageField->SetText("");
  _myChatList.push_back(raw);
  _myChatIndex = static_cast<int32_t>(_myChatList.size()) - 1;
}

void UIPopup_ChatMain::PrintChatDelay() {
  // One notice per delay: ten quick presses write one line, and the flag falls when the delay
  // ends.
  if (_checkDelayChatPrint) return;
  DataManager* dm = DataManager::inst();
  WriteSystemLine("ERRMSG_TRY_AGAIN", dm ? dm->FamilyName() : std::string());
  _checkDelayChatPrint = true;
}

engine::Routine UIPopup_ChatMain::SetChatDelay() {
  engine::Ref<UIPopup_ChatMain> self(this);
  co_await engine::WaitForSeconds{static_cast<float>(_inputChatDelayTime)};
  // The window may be destroyed during the wait, so its members are touched only after this test.
  if (!self) co_return;
  self->_corChatDelay = {};
  self->_checkDelayChatPrint = false;
}

void UIPopup_ChatMain::SetInputToggle(eNetChatType type) {
  // Leaves the channel, the label and the open list as they are.
  if (type == eNetChatType::NOTICE) return;
  if (DataManager* dm = DataManager::inst()) dm->SetInputChatType(type);
  SetUIInputChatType(type, {});
}

void UIPopup_ChatMain::SetUIPrintChatType(eChatType type) {
  // Marks the tab without notification, so OnPrintTab does not run and fill the list a second
  // time.
  for (const PrintTab& tab : kPrintTabs)
    if (tab.type == type)
      if (Arvelin::UIToggle* toggle = (this->*tab.toggle).Get()) toggle->SetIsOnWithoutNotify(true);
}

void UIPopup_ChatMain::SetUIInputChatType(eNetChatType type, const std::string& whisperTargetName) {
  if (const auto look = chat::LookOfInput(type); look && _txtInputChatGroup) {
    _txtInputChatGroup->SetText(TableManager::GetLocalizeString(look->tagKey));
    engine::Color c = engine::Color::white();
    engine::ColorUtility::TryParseHtmlString(look->colour, c);
    _txtInputChatGroup->SetColor(c);
  }
  const bool whisper = type == eNetChatType::WHISPER;
  if (_inputNameField) {
    // Only a whisper needs a receiver. On other channels the field is hidden but keeps its text,
    // which OnPrintTab relies on to save the name.
    _inputNameField->gameObject()->SetActive(whisper);
    if (whisper) _inputNameField->SetText(whisperTargetName);
  }
  if (_rtfInputTglGroup) _rtfInputTglGroup->gameObject()->SetActive(false);
  // Closed, the channel button's next press opens the list again.
  if (_tglInputChatTypeGroup) _tglInputChatTypeGroup->SetIsOnWithoutNotify(false);
  // The list's own toggle marks the channel in use: with none on, the list's
  // group would switch the first on as it shows, and that pick closes it again.
  bool marked = false;
  for (const InputTab& tab : kInputTabs)
    if (Arvelin::UIToggle* toggle = (this->*tab.toggle).Get()) {
      // For NOTICE the first match, _tglInputNotice, goes on and _tglInputSystem stays off, as one
      // set holds one choice.
      toggle->SetIsOnWithoutNotify(!marked && tab.type == type);
      marked = marked || tab.type == type;
    }
}

void UIPopup_ChatMain::SetInputFieldItemLink(const cItemData& item) {
  if (!_inputMessageField) return;
  const auto& record = item.ItemBasicTableRecord();
  const std::string name = record ? TableManager::GetLocalizeString(std::string(record->ITEM_NAME_STRKEY)) : std::string();
  // Appended to what is already typed: "Look " and an item named Sword give "Look
  // <link=Sword>[Sword]</link>".
  _inputMessageField->SetText(_inputMessageField->text() + "<link=" + name + ">[" + name + "]</link>");
}

void UIPopup_ChatMain::SetBackGroundTransparency(float alpha) {
  _backColor.a = alpha;
  if (_imgChatBackGround) _imgChatBackGround->SetColor(_backColor);
}

void UIPopup_ChatMain::OnPrintTab(eChatType type) {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  // SetupChat and the strip both read the tab from DataManager, so it must be stored first.
  dm->SetPrintChatType(type);
  SetupChat(true);
  // False because the window was just filled; the strip still changes to the new tab.
  RaiseChatLog(false, type);
  switch (type) {
    case eChatType::TERRAIN: SetInputToggle(eNetChatType::TERRAIN); break;
    case eChatType::WORLD: SetInputToggle(eNetChatType::WORLD); break;
    case eChatType::PARTY: SetInputToggle(eNetChatType::PARTY); break;
    case eChatType::GUILD: SetInputToggle(eNetChatType::GUILD); break;
    // SetInputToggle ignores NOTICE, so this tab keeps the input channel, as SYSTEM and ALL do
    // through the default.
    case eChatType::NOTICE: SetInputToggle(eNetChatType::NOTICE); break;
    case eChatType::WHISPER:
      SetInputToggle(eNetChatType::WHISPER);
      // SetInputToggle blanks the name field for a whisper, so the saved name goes in after it.
      if (_inputNameField) _inputNameField->SetText(_myWhisperUserName);
      return;
    default: break;
  }
  // Takes the name from the field even when it is hidden: whispering to Hero, switching to WORLD
  // and back finds Hero again.
  _myWhisperUserName = NameFieldText();
}

void UIPopup_ChatMain::OnSystemChatInfo(eSystemChatInfo kind, const std::string& name, uint64_t uid) {
  DataManager* dm = DataManager::inst();
  switch (kind) {
    case eSystemChatInfo::WHISPER:
      // Switching the toggle on runs SetInputToggle, which blanks the name, so the name is written
      // afterwards.
      if (_tglInputWhisper) _tglInputWhisper->SetIsOn(true);
      if (_inputNameField) _inputNameField->SetText(name);
      break;
    case eSystemChatInfo::PARTY:
      if (dm) dm->PartyData().SendPkt_PartyInvite(name);
      break;
    case eSystemChatInfo::CUTOFF:
      // The callback holds uid and name by value and not the window, so the answer still counts
      // after the window is gone.
      NetworkManager::inst().SetChatBlockAdd(uid, [uid, name](eNetResultType result) {
        // The hub keeps the list (and its limit): ours follows only what it took.
        if (result != eNetResultType::SUCCESS) {
          Utils::OpenErrorMsg(result);
          return;
        }
        if (DataManager* d = DataManager::inst()) d->BlockUsers().TryAdd(uid, name);
      });
      break;
    default: break;
  }
}

void UIPopup_ChatMain::ToggleSetting() {
  if (!_uiChatSetting) return;
  engine::GameObject* panel = _uiChatSetting->gameObject();
  if (panel->activeSelf()) {
    _uiChatSetting->Setup(std::nullopt);
    panel->SetActive(false);
    return;
  }
  if (_uiCutOff) _uiCutOff->gameObject()->SetActive(false);
  if (_uiChatInfo) _uiChatInfo->gameObject()->SetActive(false);
  panel->SetActive(true);
  _uiChatSetting->Setup(std::nullopt);
}

void UIPopup_ChatMain::ToggleCutOff() {
  if (!_uiCutOff) return;
  engine::GameObject* panel = _uiCutOff->gameObject();
  if (panel->activeSelf()) {
    panel->SetActive(false);
    return;
  }
  if (_uiChatSetting) _uiChatSetting->gameObject()->SetActive(false);
  if (_uiChatInfo) _uiChatInfo->gameObject()->SetActive(false);
  panel->SetActive(true);
  _uiCutOff->Setup(std::nullopt);
}

void UIPopup_ChatMain::Update() {
  if (!IsShow()) return;
  // Walks back through the sent messages. With three of them the index is 2 after a send, so Down
  // shows 2, 1, 0; it is then -1 and the next press wraps to 2.
  if (engine::Input::GetKeyDown(engine::KeyCode::DownArrow) && !_myChatList.empty() && _inputMessageField) {
    if (_myChatIndex < 0) _myChatIndex = static_cast<int32_t>(_myChatList.size()) - 1;
    _inputMessageField->SetText(_myChatList[static_cast<size_t>(_myChatIndex)]);
    --_myChatIndex;
  }
  if ((engine::Input::GetKeyDown(engine::KeyCode::Return) || engine::Input::GetKeyDown(engine::KeyCode::KeypadEnter)) &&
      _inputMessageField)
    _inputMessageField->ActivateInputField();
}

// A list row of a fixed size.
template <class TRow>
void RegisterChatRow(float width, float height, std::function<void(engine::TemplateContext&, TRow&)> finish = {}) {
  engine::Templates::RegisterDefault<TRow>(
      [width, height](engine::TemplateContext& t) {
        engine::EnsureRectTransform(&t.root())->SetSizeDelta({width, height});
        auto* le = t.root().AddComponent<engine::LayoutElement>();
        le->preferredWidth = width;
        le->preferredHeight = height;
      },
      std::move(finish));
}

void RegisterChatTemplates() {
  RegisterChatRow<UISlot_ChatLog>(560.0f, 40.0f, [](engine::TemplateContext&, UISlot_ChatLog& cell) {
    // The join button is placed from the line's left edge.
    if (auto* rt = cell._btnPartyJoin ? engine::EnsureRectTransform(cell._btnPartyJoin->gameObject()) : nullptr) {
      rt->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
      // With anchor and pivot both on the left edge, an anchored x of 25 puts the button's left
      // side 25 units into the row.
      rt->SetPivot({0.0f, 0.5f});
      rt->SetSizeDelta({60.0f, 30.0f});
    }
  });
  RegisterChatRow<UISlot_CutOff>(400.0f, 40.0f, [](engine::TemplateContext&, UISlot_CutOff& row) {
    // The name on the left, the remove button on the right, both inside the row.
    const auto place = [](engine::Component* c, float anchorX, engine::Vector2 size) {
      if (auto* rt = c ? engine::EnsureRectTransform(c->gameObject()) : nullptr) {
        // Anchor and pivot share one value, so the widget lies flush with its side: in a row 400
        // wide the name covers 0 to 300 and the button 320 to 400.
        rt->SetAnchors({anchorX, 0.5f}, {anchorX, 0.5f});
        rt->SetPivot({anchorX, 0.5f});
        rt->SetAnchoredPosition({0.0f, 0.0f});
        rt->SetSizeDelta(size);
      }
    };
    place(row._txtUserName.Get(), 0.0f, {300.0f, 30.0f});
    place(row._btnBlockRemove.Get(), 1.0f, {80.0f, 30.0f});
  });
  RegisterWindowTemplate<UIPopup_ChatMain>([](engine::TemplateContext&, UIPopup_ChatMain& w) {
    LayOutPartsOnGrid(w.transform());
    // The side panels start hidden; the settings panel previews on this window.
    if (w._uiChatSetting) {
      w._uiChatSetting->_chatMain = &w;
      w._uiChatSetting->gameObject()->SetActive(false);
    }
    if (w._uiCutOff) w._uiCutOff->gameObject()->SetActive(false);
    if (w._uiChatInfo) w._uiChatInfo->gameObject()->SetActive(false);
    if (w._rtfInputTglGroup) w._rtfInputTglGroup->gameObject()->SetActive(false);
    if (w._inputNameField) w._inputNameField->gameObject()->SetActive(false);
    // The tabs and the input channels are each one choice.
    std::vector<engine::Toggle*> tabs, inputs;
    // Built from the same tables the handlers use, so a new table entry joins its set without a
    // change here.
    for (const PrintTab& tab : kPrintTabs) tabs.push_back((w.*tab.toggle).Get());
    for (const InputTab& tab : kInputTabs) inputs.push_back((w.*tab.toggle).Get());
    BuildTabSet(*w.gameObject(), tabs, std::nullopt);
    // The input set sits on the list's own object, apart from the tabs' set, so choosing a channel
    // does not switch a tab off.
    if (w._rtfInputTglGroup) BuildTabSet(*w._rtfInputTglGroup->gameObject(), inputs, std::nullopt);
  });
}

}  // namespace VORN
