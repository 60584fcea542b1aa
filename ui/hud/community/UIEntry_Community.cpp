/*
 * Runs the HUD's shortcut strip. BuildTemplate fetches and lays out the parts, Start hooks up
 * buttons and events, and Setup shows the stored camera mode and the mini chat option. Rules that
 * need no widgets are plain functions in the community namespace. Chat events pass through
 * OnChatLog to the new-message mark and to OpenAreaChat, whose routine hides the mini chat after a
 * wait; notices have a similar routine. A handle is kept for each, so that a newer message can
 * stop the older wait.
 */
#include "ui/hud/community/UIEntry_Community.h"

#include "engine/GameObject.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIToggle.h"
#include "net/chat/ChatLog.h"
#include "shell/Cameras.h"
#include "shell/ConfigManager.h"
#include "shell/EventManager.h"
#include "shell/PopupServices.h"
#include "shell/RichTextEscape.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cOptionData.h"
#include "state/models/cBaronData.h"
#include "state/models/cPenaltyData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMapBasicTable.h"
#include "ui/hud/HudLayout.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITabSet.h"
#include "world/manager/WorldManager.h"

namespace VORN {

namespace community {

// The toggle numbers follow the order in which BuildTemplate adds the toggles: free 0, group 1,
// quarter 2. A click in GROUP gives {QUARTER, 2}; a mode outside the cycle gives -1, and
// OnClickCamera then switches no toggle.
CameraStep NextCameraMode(eCameraMode mode) {
  switch (mode) {
    case eCameraMode::FREE: return {eCameraMode::GROUP, 1};
    case eCameraMode::GROUP: return {eCameraMode::QUARTER, 2};
    case eCameraMode::QUARTER: return {eCameraMode::FREE, 0};
    default: return {eCameraMode::QUARTER, -1};
  }
}

// These numbers must agree with those in NextCameraMode: Setup uses these and a click uses those,
// on the same list.
int ToggleOfMode(eCameraMode mode) {
  switch (mode) {
    case eCameraMode::QUARTER: return 2;
    case eCameraMode::GROUP: return 1;
    case eCameraMode::FREE: return 0;
    default: return -1;
  }
}

const char* CameraModeName(eCameraMode mode) {
  switch (mode) {
    case eCameraMode::QUARTER: return "QUARTER";
    case eCameraMode::GROUP: return "GROUP";
    case eCameraMode::FREE: return "FREE";
    case eCameraMode::DEFAULT: return "DEFAULT";
  }
  // Reached by a value that matches no case, which the cast from the stored number in Setup can
  // produce; the label is then empty.
  return "";
}

// Map 1001 is refused only outside a city: as a ZONE_CITY it passes, and so does map 1002 in any
// area.
bool IsHomeInteractable(eNetAreaType mapArea, int64_t mapIndex) {
  return mapArea == eNetAreaType::ZONE_CITY || mapIndex != kHomeLockedMap;
}

// The channel counts only while the window is open. With the window closed and WHISPER still its
// channel, the mark shows.
bool ShowsChatMark(bool wantsMark, bool chatOpen, eChatType chatWindowChannel) {
  return wantsMark && (!chatOpen || chatWindowChannel != eChatType::WHISPER);
}

bool OpensAreaChat(eChatType printChatType, eChatType chatType) {
  return printChatType == eChatType::ALL || printChatType == chatType;
}

}  // namespace community

namespace {

void OpenNamed(std::string_view name) {
  UIManager::OpenWindow(UIManager::ResolveWindowType(name, Arvelin::UIPopup::StaticType()), std::nullopt);
}

// A map without a row gives the enum's zero value instead of failing.
eNetAreaType MapArea(int64_t mapIndex) {
  const auto map = detail::Row(TableManager::mapBasicTable(), tbl::cMapBasicTable_Key(mapIndex));
  return map ? map->AREA_TYPE : eNetAreaType{};
}

}  // namespace

// The option is read afresh each time, so a changed setting counts at once; without a data manager
// the mini chat counts as off.
bool UIEntry_Community::IsMiniChatOn() {
  DataManager* dm = DataManager::inst();
  return dm && dm->OptionData().CheckHaveOptionSetting(eOptionCategory::GAMESETTING, eOptionGameSetting::MINICHAT_UI_ON);
}

// The mark's own active state is the only record here of a waiting whisper, so hiding the mark
// also clears that state.
bool UIEntry_Community::IsOpenWhisperChat() const { return _newChatAlarm && _newChatAlarm->activeSelf(); }

engine::Routine UIEntry_Community::Start() {
  // Callbacks hold this Ref and test it before use, since one may still be called after the strip
  // is gone.
  engine::Ref<UIEntry_Community> self(this);
  auto on = [self](Arvelin::UIButton* button, auto action) {
    if (!button) return;
    // Clearing first keeps a single listener if this runs again, but it also removes listeners
    // that other code added to the button.
    button->onClick().RemoveAllListeners();
    button->onClick().AddListener([self, action] {
      if (self) action(*self);
    });
  };
  on(_btnChat.Get(), [](UIEntry_Community& e) {
    // While the mark shows, the channel is switched to WHISPER before the window opens, so the
    // choice is already in place by then.
    if (e.IsOpenWhisperChat())
      if (DataManager* dm = DataManager::inst()) dm->SetPrintChatType(eChatType::WHISPER);
    OpenNamed("UIPopup_ChatMain");
  });
  on(_btnNotice.Get(), [](UIEntry_Community&) {});
  on(_btnHome.Get(), [](UIEntry_Community&) {
    if (WorldManager* world = WorldManager::inst()) world->OpenPopupReturnCity();
  });
  on(_btnInstanceExit.Get(), [](UIEntry_Community&) { OpenNamed("UIPopup_DungeonExit"); });
  on(_btnDiePenalty.Get(), [](UIEntry_Community&) {
    DataManager* dm = DataManager::inst();
    if (!dm) return;
    cBaronData& baron = dm->BaronData();
    // The refusal needs both a chase (a baron target, or a state other than NONE) and one of the
    // player's pawns in fight mode. Either alone lets the restore popup open.
    const bool chase = baron.HasTarget() || baron.CurBaronState() != eNetBaronStateType::NONE;
    if (chase && dm->IsMyPawnsAnyFightMode().Value()) {
      constexpr const char* kKey = "CHARACTER_DIE_EXP_IMPOSSIBILITY";
      Utils::Popups().OpenKeyedMessagePanel(kKey, TableManager::GetLocalizeString(kKey, {}), std::nullopt);
      return;
    }
    OpenNamed("UIPopup_DiePenaltyRestore");
  });
  on(_btnSavingMode.Get(), [](UIEntry_Community&) {
    DataManager* dm = DataManager::inst();
    if (dm && dm->curMapAreaType() == eNetAreaType::INSTANCE_GVG) {
      Utils::OpenMsg("UI_LIMIT_MAP_NOT_USE_CONTENT");
      return;
    }
    UIManager::OpenWindow(UIManager::ResolveWindowType("UIPanel_SavingMode", Arvelin::UIPanel::StaticType()),
                          std::nullopt);
  });
  on(_btnCamera.Get(), [](UIEntry_Community& e) { e.OnClickCamera(); });

  // AddTo ties each subscription to this component's lifetime, so none has to be disposed by hand.
  auto add = [this](rx::Disposable d) { rx::AddTo(std::move(d), this); };
  add(EventManager::OnEventAsObservable<cChatUpdateLogEvent>(eEventType::CHAT_LOG_UPDATE)
          .Subscribe([self](const std::shared_ptr<cChatUpdateLogEvent>& e) {
            if (self && e) self->OnChatLog(e->_chatType, e->_showRedDot);
          }));
  add(EventManager::OnEventAsObservable(eEventType::CHAT_REDDOT_CHECK).Subscribe([self](const auto&) {
    if (self && self->_newChatAlarm) self->_newChatAlarm->SetActive(false);
  }));
  if (DataManager* dm = DataManager::inst()) {
    // OnChatLog opens no mini chat while toasts are paused; this opens it once the pause ends,
    // whether or not a message came meanwhile.
    add(dm->IsPauseingToast().Subscribe([self](const bool& paused) {
      if (self && !paused && IsMiniChatOn()) self->OpenAreaChat();
    }));
    add(dm->curMapIndexEvent().Subscribe([self](const int64_t&) {
      if (self) self->OnMapChanged();
    }));
  }
  add(EventManager::OnEventAsObservable<cChatNoticeItem>(eEventType::CHAT_NOTICE_GETITEM)
          .Subscribe([self](const std::shared_ptr<cChatNoticeItem>& e) {
            if (!self || !e) return;
            // Without this stop the older routine would hide the newer notice early: with 1 second
            // left on the first, a second one meant for 5 seconds would vanish after 1.
            if (self->_corNoticeMessage) self->StopRoutine(self->_corNoticeMessage);
            self->_corNoticeMessage = self->StartRoutine(self->NoticeMessage(e->_message, e->_lifeTime));
          }));
  add(EventManager::OnEventAsObservable(eEventType::PENALTY_UI_REFRESH_BTN).Subscribe([self](const auto&) {
    if (self) self->RefreshPenaltyButton();
  }));
  add(EventManager::OnEventAsObservable<cOptionGameSetting>(eEventType::OPTION_GAMESETTING)
          .Subscribe([self](const std::shared_ptr<cOptionGameSetting>& e) {
            if (self && e) self->OnGameSetting(static_cast<int32_t>(e->_gameSetting));
          }));
  co_return;
}

void UIEntry_Community::Setup(const engine::AnyArgs&) {
  // FREE stands in when nothing is stored. A stored DEFAULT has no toggle, so the index is -1, the
  // check below skips it and only the label changes.
  _currCamMode = static_cast<eCameraMode>(
      ConfigManager::GetInt(eConfigCategoryType::TEMP, eConfigKeyType::TEMP_LOCAL_CAMERA_MODE,
                            static_cast<int32_t>(eCameraMode::FREE)));
  const int toggle = community::ToggleOfMode(_currCamMode);
  if (toggle >= 0 && static_cast<size_t>(toggle) < _tglCameraModes.size() && _tglCameraModes[toggle])
    _tglCameraModes[toggle]->SetIsOn(true);
  SetCameraModeUI();
  RefreshHomeButton();
  if (_entryAreaChat) {
    // With the option off the entry is not set up here; OnGameSetting does that when the option is
    // turned on later.
    const bool on = IsMiniChatOn();
    _entryAreaChat->gameObject()->SetActive(on);
    if (on) _entryAreaChat->Setup(std::nullopt);
  }
}

void UIEntry_Community::SetCameraModeUI() {
  if (_txtCameraMode) _txtCameraMode->SetText(community::CameraModeName(_currCamMode));
}

void UIEntry_Community::RefreshHomeButton() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  if (_btnHome)
    _btnHome->SetInteractable(community::IsHomeInteractable(MapArea(dm->curMapIndex()), dm->curMapIndex()));
  RefreshPenaltyButton();
}

void UIEntry_Community::RefreshPenaltyButton() {
  DataManager* dm = DataManager::inst();
  if (dm && _btnDiePenalty) _btnDiePenalty->gameObject()->SetActive(dm->PenaltyData().HasPenaltyData());
}

void UIEntry_Community::OnClickCamera() {
  const community::CameraStep step = community::NextCameraMode(_currCamMode);
  // Set before the toggle and the event, so that anything they trigger already gets the new mode
  // from CurrCamMode().
  _currCamMode = step.next;
  if (step.toggle >= 0 && static_cast<size_t>(step.toggle) < _tglCameraModes.size() && _tglCameraModes[step.toggle])
    _tglCameraModes[step.toggle]->SetIsOn(true);
  SetCameraModeUI();
  // Listeners get the mode as an argument; the stored value is written only afterwards, so one
  // that reads the configuration here would still find the old mode.
  if (EventManager* bus = EventManager::inst()) bus->OnUserChangeCameraModeEvent(_currCamMode);
  ConfigManager::SetInt(eConfigCategoryType::TEMP, eConfigKeyType::TEMP_LOCAL_CAMERA_MODE,
                        static_cast<int32_t>(_currCamMode));
}

void UIEntry_Community::OnChatLog(eChatType chatType, bool showRedDot) {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  const bool chatOpen = UIManager::HasOpenWindow("UIPopup_ChatMain");
  // The mark is settled before the early returns below: the toast pause, the channel and the mini
  // chat option limit only the mini chat.
  if (_newChatAlarm && community::ShowsChatMark(showRedDot, chatOpen, dm->PrintChatType()))
    _newChatAlarm->SetActive(true);
  if (dm->IsPauseingToast().Value()) return;
  if (!community::OpensAreaChat(dm->PrintChatType(), chatType)) return;
  if (IsMiniChatOn()) OpenAreaChat();
}

void UIEntry_Community::OnGameSetting(int32_t setting) {
  using G = eOptionGameSetting;
  // The two chat time options take the same path as turning the mini chat on, because the entry is
  // set up again for them too.
  const bool chatSetting = setting == static_cast<int32_t>(G::MINICHAT_UI_OFF) ||
                           setting == static_cast<int32_t>(G::MINICHAT_UI_ON) ||
                           setting == static_cast<int32_t>(G::CHAT_TIME_OFF) ||
                           setting == static_cast<int32_t>(G::CHAT_TIME_ON);
  if (!chatSetting || !_entryAreaChat) return;
  // Choosing off has cleared the on bit already: off hides whatever it finds.
  if (setting == static_cast<int32_t>(G::MINICHAT_UI_OFF)) {
    // A running AreaChatLife is left alone: it would only hide the entry again, and OpenAreaChat
    // stops it before starting another.
    _entryAreaChat->gameObject()->SetActive(false);
    return;
  }
  // Changing a time option while the mini chat is off ends here, so it does not bring the chat up.
  if (!IsMiniChatOn()) return;
  _entryAreaChat->gameObject()->SetActive(true);
  _entryAreaChat->Setup(std::nullopt);
  // Starts the wait that hides the entry made active above.
  OpenAreaChat();
}

void UIEntry_Community::OnMapChanged() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  // Only INSTANCE_PVE swaps the home button for the exit; INSTANCE_GVG, for one, keeps the home
  // button.
  const bool instance = dm->curMapAreaType() == eNetAreaType::INSTANCE_PVE;
  if (_btnHome) _btnHome->gameObject()->SetActive(!instance);
  if (_btnInstanceExit) _btnInstanceExit->gameObject()->SetActive(instance);
}

void UIEntry_Community::OpenAreaChat() {
  if (!_entryAreaChat) return;
  // Restarts the ten seconds: a message at second 8 keeps the chat up until second 18, where the
  // first routine would have hidden it at 10.
  if (_areaChatLifeCycle) StopRoutine(_areaChatLifeCycle);
  _entryAreaChat->gameObject()->SetActive(true);
  _areaChatLifeCycle = StartRoutine(AreaChatLife());
}

engine::Routine UIEntry_Community::AreaChatLife() {
  engine::Ref<UIEntry_Community> self(this);
  co_await engine::WaitForSeconds{community::kAreaChatSeconds};
  // The strip may have been destroyed during the wait, so its members are reached through the Ref
  // and not through `this`.
  if (self && self->_entryAreaChat) self->_entryAreaChat->gameObject()->SetActive(false);
}

// Taken by value, the text lives in the coroutine's own frame and does not depend on the event
// that carried it.
engine::Routine UIEntry_Community::NoticeMessage(std::string message, float seconds) {
  engine::Ref<UIEntry_Community> self(this);
  if (_tfNoticeText) _tfNoticeText->SetActive(true);
  // The notice carries item names from outside: shown as text, never as markup.
  if (_txtNoticeText) _txtNoticeText->SetText(EscapeRichText(message));
  co_await engine::WaitForSeconds{seconds};
  if (self && self->_tfNoticeText) self->_tfNoticeText->SetActive(false);
}

void UIEntry_Community::BuildTemplate(engine::TemplateContext& t, UIEntry_Community& e) {
  e._btnChat = t.Widget<Arvelin::UIButton>("_btnChat");
  e._newChatAlarm = t.Child("_newChatAlarm");
  e._newChatAlarm->SetActive(false);
  e._btnNotice = t.Widget<Arvelin::UIButton>("_btnNotice");
  e._btnHome = t.Widget<Arvelin::UIButton>("_btnHome");
  // A template may do without the exit button; the field is then not filled, and the code that
  // uses it checks for null.
  if (t.Value("hasInstanceExit", true)) {
    e._btnInstanceExit = t.Widget<Arvelin::UIButton>("_btnInstanceExit");
    e._btnInstanceExit->gameObject()->SetActive(false);
  }
  e._btnDiePenalty = t.Widget<Arvelin::UIButton>("_btnDiePenalty");
  e._btnDiePenalty->gameObject()->SetActive(false);
  e._btnSavingMode = t.Widget<Arvelin::UIButton>("_btnSavingMode");
  e._btnCamera = t.Widget<Arvelin::UIButton>("_btnCamera");
  e._txtCameraMode = t.Widget<engine::Text>("_btnCamera/_txtCameraMode");
  // The order of these names fixes the toggle numbers that NextCameraMode and ToggleOfMode return,
  // so all three change together.
  for (const char* name : {"_tglFree", "_tglGroup", "_tglQuarter"})
    e._tglCameraModes.emplace_back(t.Widget<Arvelin::UIToggle>(std::string("_cameraModes/") + name));
  // They show the one mode in use; a stored mode they have no toggle for lights none.
  BuildTabSet(*t.Child("_cameraModes"), e._tglCameraModes, std::nullopt, true);
  e._entryAreaChat = UIEntry_AreaChat::BuildAt(t, "_entryAreaChat");
  e._entryAreaChat->gameObject()->SetActive(false);
  // The last lines of chat right of the team, over the quick slots: they
  // only show, bar a line's party-join button.
  constexpr float kChatLine = 32.0f;
  PlaceRect(e._entryAreaChat.Get(), {-240.0f, 40.0f}, {300.0f, kChatLine * UIEntry_AreaChat::kCells});
  // Centres the lines as a block around the entry's middle, the first on top. With three cells the
  // centres would lie at 32, 0 and -32.
  for (size_t i = 0; i < UIEntry_AreaChat::kCells; ++i)
    PlaceRect(e._entryAreaChat->_slotChatList[i].Get(),
              {0.0f, kChatLine * (0.5f * static_cast<float>(UIEntry_AreaChat::kCells - 1) - static_cast<float>(i))},
              {300.0f, kChatLine});
  LetTapsThroughMarks(e._entryAreaChat->transform());
  e._tfNoticeText = t.Child("_tfNoticeText");
  e._txtNoticeText = t.Widget<engine::Text>("_tfNoticeText/_txtNoticeText");
  e._tfNoticeText->SetActive(false);
  // The chat, notices and the way home (or out) along the bottom left, the
  // death penalty over them; the power saving and camera modes in a row at
  // the top, clear of the skills under the right thumb.
  const engine::Vector2 button{60.0f, 60.0f};
  // Buttons 60 wide at steps of 70 leave gaps of 10; the upper row stands 65 higher, which leaves
  // 5 between the rows.
  PlaceRect(e._btnChat.Get(), {-600.0f, -320.0f}, button);
  PlaceRect(e._btnNotice.Get(), {-530.0f, -320.0f}, button);
  PlaceRect(e._btnHome.Get(), {-460.0f, -320.0f}, button);
  PlaceRect(e._btnInstanceExit.Get(), {-530.0f, -255.0f}, button);
  PlaceRect(e._btnDiePenalty.Get(), {-600.0f, -255.0f}, button);
  PlaceRect(e._btnSavingMode.Get(), {180.0f, 285.0f}, button);
  PlaceRect(e._btnCamera.Get(), {110.0f, 285.0f}, button);
  FillWithParts(e._btnCamera->gameObject());
  // The three centres fall at -100, -30 and 40, so the camera button at 110 and power saving at
  // 180 carry on the same step of 70.
  for (size_t i = 0; i < e._tglCameraModes.size(); ++i)
    PlaceRect(e._tglCameraModes[i].Get(), {-100.0f + 70.0f * static_cast<float>(i), 285.0f}, button);
  // The notice spans heights 216 to 244 and so stays below the top row, whose lower edge is at
  // 255.
  PlaceRect(e._tfNoticeText.Get(), {0.0f, 230.0f}, {420.0f, 28.0f});
  FillWithParts(e._tfNoticeText.Get());
  LetTapsThrough(e._tfNoticeText.Get());
}

}  // namespace VORN
