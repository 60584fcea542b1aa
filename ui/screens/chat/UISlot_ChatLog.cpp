/*
 * Turns one chat record into a drawn line. Setup unpacks its arguments, clears what the slot's
 * previous line left behind, lets chat::FormatLine decide the text, look and join offer, and then
 * applies them in steps that build on each other: text, colour, time, join button, layout,
 * callback. The record and the party id stay in _chatData and _partyJoinId, which the click
 * handlers read later, so both have to match the line on display. The lookups in the chat
 * namespace supply the map's display exception and the tag and colour of a channel.
 */
#include "ui/screens/chat/UISlot_ChatLog.h"

#include <functional>

#include "engine/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Templates.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cOptionData.h"
#include "state/models/cPartyData.h"
#include "messages/common/ChatRecords_generated.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMapBasicTable.h"

namespace VORN {

namespace chat {

// Empty means the table has no row for the map, which differs from a row holding 0; Setup passes
// the optional on to HasException as it is.
std::optional<int32_t> MapDisplayException(int64_t mapIndex) {
  const auto map = detail::Row(TableManager::mapBasicTable(), mapIndex);
  if (!map) return std::nullopt;
  return map->DISPLAY_EXCEPTION;
}

// The first string is a localization key and not display text. Types without a case, such as a
// notice, give an empty look.
std::optional<ChannelLook> LookOfInput(eNetChatType type) {
  switch (type) {
    case eNetChatType::TERRAIN: return ChannelLook{"UI_CHATTING_GENERAL_BUTTON", "#00FFCA"};
    case eNetChatType::WORLD: return ChannelLook{"UI_CHATTING_SERVER_BUTTON", "#FFC700"};
    case eNetChatType::PARTY: return ChannelLook{"UI_CHATTING_PARTY_BUTTON", "#69AF50"};
    case eNetChatType::GUILD: return ChannelLook{"UI_CHATTING_GUILD_BUTTON", "#5A96E6"};
    case eNetChatType::WHISPER: return ChannelLook{"UI_CHATTING_WHISPER_BUTTON", "#D7A0FF"};
    default: return std::nullopt;
  }
}

}  // namespace chat

namespace chat_slot_types {
VORN_REGISTER_TYPE(UISlot_ChatLog)
}  // namespace chat_slot_types

namespace {

// White is set first, so a line without a look is drawn white.
engine::Color ColourOf(const std::optional<chat::ChannelLook>& look) {
  engine::Color c = engine::Color::white();
  if (look) engine::ColorUtility::TryParseHtmlString(look->colour, c);
  return c;
}

}  // namespace

// _partyJoinRect is not bound here; Awake takes it from the join button.
void UISlot_ChatLog::DeclareFields(engine::WidgetFields<UISlot_ChatLog>& f) {
  f.Field("_txt_chat", &UISlot_ChatLog::_txt_chat);
  f.Field("sizeFitter", &UISlot_ChatLog::sizeFitter);
  f.Field("_imgChatTypeBG", &UISlot_ChatLog::_imgChatTypeBG);
  f.Field("_txtChatType", &UISlot_ChatLog::_txtChatType);
  // Last: over the label it sits beside.
  f.Field("_btnPartyJoin", &UISlot_ChatLog::_btnPartyJoin);
}

void UISlot_ChatLog::Awake() {
  Arvelin::UISlot::Awake();
  if (_btnPartyJoin) _partyJoinRect = _btnPartyJoin->gameObject()->GetComponent<engine::RectTransform>();
  // The listener holds a Ref and tests it, and it reads the party id at the time of the tap, so
  // one listener serves each line this slot shows in turn.
  engine::Ref<UISlot_ChatLog> self(this);
  // The join button stays a tap of the player's: the party model sends one
  // request per party until its answer.
  if (_btnPartyJoin)
    _btnPartyJoin->onClick().AddListener([self] {
      if (!self || self->_partyJoinId == 0) return;
      if (DataManager* dm = DataManager::inst()) dm->PartyData().SendPkt_PartyJoin(self->_partyJoinId);
    });
}

// The later additions in Setup call SetText directly and so do not pass through chat::MsgText
// again.
void UISlot_ChatLog::Set_msgText(std::string_view value) {
  if (_txt_chat) _txt_chat->SetText(chat::MsgText(value));
}

void UISlot_ChatLog::Setup(const engine::AnyArgs& args_) {
  if (!args_ || args_->size() < 2) return;
  sChatPrintInfo line;
  eChatUIType ui = eChatUIType::MAIN;
  // Both values are read into locals first, so a wrong type leaves the slot's current line and
  // record untouched.
  if (!(*args_)[0].TryGet(line) || !(*args_)[1].TryGet(ui)) return;
  _chatData = std::move(line);
  // Players' lines show their text as typed, markup included.
  if (_txt_chat) _txt_chat->SetSupportRichText(_chatData._userUid == 0);
  if (_btnPartyJoin) _btnPartyJoin->gameObject()->SetActive(false);
  // A slot can be set up again for another line; without this reset, a line with no offer would
  // keep the last party's id.
  _partyJoinId = 0;
  if (ui == eChatUIType::AREA && _imgChatTypeBG) _imgChatTypeBG->gameObject()->SetActive(true);

  DataManager* dm = DataManager::inst();
  const bool hideName = dm && chat::HasException(chat::MapDisplayException(dm->curMapIndex()),
                                                 eChatDisplayExceptionType::ChatTypeAll);
  const chat::LineView view = chat::FormatLine(_chatData, ui, hideName);
  if (view.look) {
    Set_msgText(view.text);
    if (_txtChatType) _txtChatType->SetText(TableManager::GetLocalizeString(view.look->tagKey));
  }
  if (view.joinShown) {
    _partyJoinId = view.partyJoinId;
    if (_btnPartyJoin) _btnPartyJoin->gameObject()->SetActive(true);
  }
  const engine::Color colour = ColourOf(view.look);
  if (_txt_chat) _txt_chat->SetColor(colour);
  // The time is appended before the join button is placed, because the button's position comes
  // from the width of the finished text.
  if (_txt_chat && dm &&
      dm->OptionData().CheckHaveOptionSetting(eOptionCategory::GAMESETTING, eOptionGameSetting::CHAT_TIME_ON))
    _txt_chat->SetText(_txt_chat->text() + chat::TimeSuffix(_chatData._chatTime));
  if (view.joinShown && _txt_chat) {
    const chat::JoinPlace place = chat::PlaceJoinButton(_txt_chat->preferredWidth());
    // The position was already computed from the width without this extra row, so the break does
    // not shift it.
    if (place.breakLine) _txt_chat->SetText(_txt_chat->text() + "\n\xC2\xB7");
    if (_partyJoinRect) _partyJoinRect->SetAnchoredPosition({place.x, 0.0f});
  }
  if (_imgChatTypeBG) _imgChatTypeBG->SetColor(colour);
  // Rebuilt at once instead of on the next layout pass, so the line has its final size when the
  // callback below reports the row.
  if (sizeFitter) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(sizeFitter.Get());
  if (args_->size() >= 4) {
    int32_t row = 0;
    std::function<void(int32_t)> done;
    if ((*args_)[2].TryGet(row) && (*args_)[3].TryGet(done) && done) done(row);
  }
}

void UISlot_ChatLog::OnPointerClick(engine::PointerEventData&) {
  DataManager* dm = DataManager::inst();
  // Lines with user id 0 and the player's own lines open no card.
  if (!dm || _chatData._userUid == 0 || _chatData._userUid == dm->FamilyUid()) return;
  if (EventManager* bus = EventManager::inst()) bus->OnChatClickLog(_chatData._name, _chatData._userUid);
}

void UISlot_ChatLog::HideAreaOption() {
  if (_imgChatTypeBG) _imgChatTypeBG->gameObject()->SetActive(false);
  if (_btnPartyJoin) _btnPartyJoin->gameObject()->SetActive(false);
  // With the id at 0 the join listener returns early, as it does for a line without an offer.
  _partyJoinId = 0;
  if (_txt_chat) _txt_chat->SetText(std::string());
}

}  // namespace VORN
