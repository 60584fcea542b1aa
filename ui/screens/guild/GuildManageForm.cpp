/*
 * Runs the form that creates a guild, or edits the settings of the one the family is already in;
 * GuildFormJoined decides which, each time it is asked. Setup fills the widgets from the guild
 * model or with blanks, and the toggles, mark popup and password pad then change only the form's
 * own state. For a new guild OnClickNameCheck records its result in _isOverlap, which OnClickSetup
 * requires. OnClickSetup then sends one option record, through the lobby window for an existing
 * guild or the matching window for a new one, whose reply OnCreateGuild writes into the model.
 */
#include <charconv>

#include "engine/math/Color.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "messages/c2s/Guild_records.h"
#include "messages/common/GuildRecords_records.h"
#include "runtime/Format.h"
#include "runtime/Text.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "ui/screens/character/family/UIPopup_ChangeGroupName.h"
#include "state/DataManager.h"
#include "state/models/GuildConstants.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cBadWordNameTable.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cGuildResourceTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/screens/guild/GuildLevelTexts.h"
#include "ui/screens/guild/GuildPages.h"
#include "ui/screens/guild/GuildRules.h"
#include "ui/screens/guild/UIPanel_GuildLobby.h"
#include "ui/screens/guild/UIPanel_GuildMatching.h"
#include "ui/screens/guild/UIPopup_GuildMarkSetting.h"
#include "ui/screens/guild/UIPopup_PasswardPad.h"

namespace VORN {

namespace {

// The family in a guild: the form manages it instead of creating one.
cGuildData* GuildFormJoined() {
  cGuildData* g = guild::OwnGuild();
  // A model whose Uid is 0 counts as no guild, so the form can be in creation mode while OwnGuild
  // still returns an object.
  return g && g->Uid() != 0 ? g : nullptr;
}

int32_t GuildNameMinLength() {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetInt32("NICKNAME_MIN_LENGTH", 0) : 0;
}

// Inner blanks stay. For "  123456 " the first kept index is 2 and the last is 7, so substr takes
// 7 - 2 + 1 = 6 characters. Text of blanks alone returns early, because npos is no valid start for
// substr.
std::string GuildTrimSpaces(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

bool GuildUsableName(const std::string& name) {
  auto* badWords = TableManager::badWordNameTable();
  return !Utils::IsIncludeSpecialCharacter(name) && !(badWords && badWords->DetectBadWordFromName(name));
}

}  // namespace

void UIEntry_GuildManageMentInfo::DeclareFields(engine::WidgetFields<UIEntry_GuildManageMentInfo>& f) {
  using M = UIEntry_GuildManageMentInfo;
  f.Field("_imgGuildMarkBG", &M::_imgGuildMarkBG);
  f.Field("_imgGuildMarkIcon", &M::_imgGuildMarkIcon);
  f.Field("_btnMarkChange", &M::_btnMarkChange);
  f.Field("_guildName", &M::_guildName);
  f.Field("_btnInputNameCheck", &M::_btnInputNameCheck);
  f.Field("_introduce", &M::_introduce);
  f.Field("_txtPassword", &M::_txtPassword);
  f.Field("_btnPassword", &M::_btnPassword);
  f.Field("_btnSetup", &M::_btnSetup);
  f.Field("_txtCreateCost", &M::_txtCreateCost);
  f.Field("_tglJoinStatus", &M::_tglJoinStatus);
}

void UIEntry_GuildManageMentInfo::Awake() {
  UIEntry_GuildPage::Awake();
  // The listeners, popups and replies below may run after the form is destroyed, so each captures
  // this reference and tests it before touching a member.
  engine::Ref<UIEntry_GuildManageMentInfo> self(this);
  if (_btnMarkChange) _btnMarkChange->onClick().AddListener([self] {
      if (!self) return;
      UIManager::OpenWindow<UIPopup_GuildMarkSetting>(
          engine::AnyList{engine::Any(self->_guildMark), engine::Any(UIPopup_GuildMarkSetting::OnMark([self](int32_t mark) {
                            if (self) self->SetupMarkImg(mark);
                          }))});
    });
  if (_guildName) {
    _guildName->onValueChanged().AddListener([self](const std::string& text) {
      if (self && self->_guildName) Utils::TrimNameInputFieldString(text, *self->_guildName);
    });
    // Ending an edit withdraws the last check result, and OnClickSetup refuses the name while
    // _isOverlap is false.
    _guildName->onEndEdit().AddListener([self](const std::string&) {
      if (self) self->_isOverlap = false;
    });
  }
  if (_introduce) {
    const int64_t limit = GuildConst::NumberOr(eGuildConst::GUILD_ANNOUNCEMENT_LIMIT_COUNT, 0);
    _introduce->SetCharacterLimit(static_cast<int>(limit));
    _introduce->onValueChanged().AddListener([self, limit](const std::string& text) {
      if (!self || !self->_introduce) return;
      // The cut text is written back without notification, since a notifying write would enter
      // this same listener again.
      const std::string cut = Utils::CheckLimitStringAndEmoji(static_cast<int32_t>(limit), text, false);
      if (cut != text) self->_introduce->SetTextWithoutNotify(cut);
      self->_introduce->ActivateInputField();
    });
  }
  if (_btnPassword) _btnPassword->onClick().AddListener([self] {
      // The pad opens only while the password join type is selected. Its digits stay text until
      // OnClickSetup parses them, so leading zeros remain visible.
      if (!self || self->_joinType != eNetGuildJoinType::PASSWORD) return;
      UIManager::OpenWindow<UIPopup_PasswardPad>(
          engine::AnyList{engine::Any(UIPopup_PasswardPad::OnSend([self](const std::string& digits) {
            if (self && self->_txtPassword) self->_txtPassword->SetText(digits);
          }))});
    });
  if (_btnInputNameCheck) _btnInputNameCheck->onClick().AddListener([self] {
      if (self) self->OnClickNameCheck();
    });
  if (_btnSetup) _btnSetup->onClick().AddListener([self] {
      if (self) self->OnClickSetup();
    });
  using Handler = void (UIEntry_GuildManageMentInfo::*)(bool);
  // The order is the toggle index: 0 approval, 1 free, 2 secret, 3 password. Setup passes
  // GetJoinTypeToIdx() as this index, so a new type must take the same place in both.
  const std::array<Handler, kJoinTypes> handlers{&UIEntry_GuildManageMentInfo::OnClickApprovalJoin,
                                                 &UIEntry_GuildManageMentInfo::OnClickFreeJoin,
                                                 &UIEntry_GuildManageMentInfo::OnClickSecretJoin,
                                                 &UIEntry_GuildManageMentInfo::OnClickSetPassward};
  for (size_t i = 0; i < kJoinTypes; ++i)
    if (_tglJoinStatus[i])
      _tglJoinStatus[i]->onValueChanged().AddListener([self, h = handlers[i]](bool on) {
        if (self) (self.Get()->*h)(on);
      });
}

// ---- Set-up -------------------------------------------------------------------------

void UIEntry_GuildManageMentInfo::SelectJoinToggle(int32_t idx) {
  if (idx < 0 || idx >= static_cast<int32_t>(kJoinTypes) || !_tglJoinStatus[idx]) return;
  Arvelin::UIToggle* toggle = _tglJoinStatus[idx].Get();
  if (toggle->isOn()) {
    // Setting a toggle to the value it already has may raise no change, so the listeners are
    // invoked by hand. Either branch is meant to reach the type's OnClick handler, which sets
    // _joinType.
    toggle->SetIsOnWithoutNotify(true);
    toggle->onValueChanged().Invoke(true);
  } else {
    toggle->SetIsOn(true);
  }
}

void UIEntry_GuildManageMentInfo::Setup(const engine::AnyArgs& /*args_*/) {
  if (cGuildData* guild = GuildFormJoined()) {
    // Comes before the join type and password are filled in, because its handler writes _joinType
    // and, for types other than password, blanks the password text. Run later, it could overwrite
    // what the model supplies.
    SelectJoinToggle(guild->GetJoinTypeToIdx());
    _guildMark = guild->_GuildMarkIdx();
    if (_guildName) _guildName->SetTextWithoutNotify(guild->Name());
    if (_introduce) _introduce->SetTextWithoutNotify(guild->Introduce());
    _prevName = guild->Name();
    _isOverlap = true;
    _joinType = guild->JoinType();
    // Six digits with their leading zeros, as the pad gave them: the form
    // re-sends what it shows. Only a password guild has one to show.
    if (_txtPassword)
      _txtPassword->SetText(_joinType == eNetGuildJoinType::PASSWORD ? runtime::Format("{0:D6}", {runtime::FormatArg(guild->Passward())})
                                                                    : std::string());
    if (_guildName) _guildName->SetReadOnly(true);
  } else {
    // A missing cost is shown as 0 in red. The price turns white from the exact amount on: at a
    // cost of 500, 499 held is red and 500 is white.
    const std::optional<int64_t> cost = GuildConst::Number(eGuildConst::CREATE_GUILD_REQUIRE_VIS);
    SelectJoinToggle(0);
    if (_guildName) {
      _guildName->SetReadOnly(false);
      _guildName->SetTextWithoutNotify("");
    }
    if (_introduce) _introduce->SetTextWithoutNotify("");
    if (_txtPassword) _txtPassword->SetText("");
    _prevName.clear();
    _isOverlap = false;
    if (_txtCreateCost) {
      DataManager* dm = DataManager::inst();
      const int64_t vis = dm ? dm->GetCurrencyCount(eNetCurrencyType::VIS) : 0;
      _txtCreateCost->SetText(Arvelin::Extensions::ToStringMoney(cost.value_or(0)));
      _txtCreateCost->SetColor(cost && vis >= *cost ? engine::Color::white() : engine::Color::red());
    }
  }
  // The creation branch sets no mark, so the one the form held last is drawn again.
  SetupMarkImg(_guildMark);
}

void UIEntry_GuildManageMentInfo::SetupMarkImg(int32_t mark) {
  _guildMark = mark;
  // Sprites may finish loading out of order. If mark A takes number 1 and mark B number 2, A's
  // late load finds 1 != 2 and paints nothing.
  const uint32_t seq = ++_markSeq;
  engine::Ref<UIEntry_GuildManageMentInfo> self(this);
  guild::ShowMarkImages(
      mark, _imgGuildMarkIcon, _imgGuildMarkBG, [self, seq] { return self && seq == self->_markSeq; }, guild::eMarkLog::Keys);
}

bool UIEntry_GuildManageMentInfo::IsValidInputName() const {
  // Length is counted in UTF-16 units and both bounds are included. The maximum depends on the
  // name itself, not on a fixed number.
  const std::string name = _guildName ? _guildName->text() : std::string();
  const auto length = static_cast<int64_t>(runtime::Utf16Length(name));
  return length >= GuildNameMinLength() && length <= Utils::GetMaxNameLength(name);
}

// ---- Join types -----------------------------------------------------------------------

void UIEntry_GuildManageMentInfo::SetJoinType(eNetGuildJoinType type, bool keepPassword) {
  // The password toggle keeps the text, so selecting it again does not lose digits already
  // entered; the other three types clear it.
  _joinType = type;
  if (!keepPassword && _txtPassword) _txtPassword->SetText("");
}

// A toggle reports being switched off as well. Only the one switched on may set the type,
// otherwise the one just left could win.
void UIEntry_GuildManageMentInfo::OnClickApprovalJoin(bool on) {
  if (on) SetJoinType(eNetGuildJoinType::APPROVAL, false);
}
void UIEntry_GuildManageMentInfo::OnClickFreeJoin(bool on) {
  if (on) SetJoinType(eNetGuildJoinType::NONE, false);
}
void UIEntry_GuildManageMentInfo::OnClickSecretJoin(bool on) {
  if (on) SetJoinType(eNetGuildJoinType::PRIVATE, false);
}
void UIEntry_GuildManageMentInfo::OnClickSetPassward(bool on) {
  if (on) SetJoinType(eNetGuildJoinType::PASSWORD, true);
}

// ---- Name check and rename --------------------------------------------------------------

void UIEntry_GuildManageMentInfo::OnClickNameCheck() {
  const std::string name = _guildName ? _guildName->text() : std::string();
  // With a guild the button means renaming, which is refused while SERVER_INTEGRATION is open. The
  // checks below this branch apply to creation only.
  if (GuildFormJoined()) {
    const auto* contents = TableManager::contentsOpenTable();
    if (contents && contents->IsOpenContents(eContentsType::SERVER_INTEGRATION) >= 1) {
      Utils::OpenMsg("ERRMSG_GUILD_NAME_SERVER_INTEGRATION");
      return;
    }
    engine::Ref<UIEntry_GuildManageMentInfo> self(this);
    UIManager::OpenWindow<UIPopup_ChangeGroupName>(
        engine::AnyList{engine::Any(eChangeGroupNameType::GUILD), engine::Any(name),
                        engine::Any(std::function<void(std::string)>([self](std::string changed) {
                          if (self) self->OnChangeGuildName(changed);
                        }))});
    return;
  }
  // Saves a request for a name already answered (_prevName) or still waiting for its reply
  // (_checkingName).
  if (name == _prevName || name == _checkingName) return;
  auto* badWords = TableManager::badWordNameTable();
  if (Utils::IsIncludeSpecialCharacter(name) || (badWords && badWords->DetectBadWordFromName(name)) ||
      name.find(' ') != std::string::npos) {
    Utils::OpenMsg("ERRMSG_NOT_USE_TEXT");
    return;
  }
  if (name.empty()) {
    Utils::OpenMsg("ERRMSG_GUILD_NAME_EMPTY");
    return;
  }
  if (cGuildData* guild = guild::OwnGuild(); guild && guild->Name() == name) {
    Utils::OpenMsg("ERRMSG_GUILD_NAME_ALREADY_USE");
    return;
  }
  if (!IsValidInputName()) {
    Utils::OpenMsg("ERRMSG_TEXT_LENGTH_FAIL_CONDITION_GUILD", {GuildNameMinLength(), Utils::GetMaxNameLength(name)});
    return;
  }
  auto* matching = UIManager::GetWindow<UIPanel_GuildMatching>();
  if (!matching) return;
  engine::Ref<UIEntry_GuildManageMentInfo> self(this);
  _checkingName = name;
  matching->SendPkt_CheckOverlap(name, [self](bool free) {
    if (!self) return;
    self->_checkingName.reset();
    self->_isOverlap = free;
    self->_prevName = self->_guildName ? self->_guildName->text() : std::string();
    Utils::OpenMsg(free ? "MSG_GUILD_POSSIBLE_NAME" : "ERRMSG_GUILD_NAME_ALREADY_USE");
  }, [self] {
    // This path only drops the pending name, so the same name can be asked again; _isOverlap and
    // _prevName keep their values.
    if (self) self->_checkingName.reset();
  });
}

void UIEntry_GuildManageMentInfo::OnChangeGuildName(const std::string& name) {
  auto* lobby = UIManager::GetWindow<UIPanel_GuildLobby>();
  if (!lobby) return;
  engine::Ref<UIEntry_GuildManageMentInfo> self(this);
  // The form keeps the old name until the lobby calls back. The lambda copies the name because the
  // parameter is only a reference, and the message and the closing of the popup happen even if the
  // form is gone.
  lobby->SendPkt_ChangeGuildName(name, [self, name] {
    if (self) {
      self->_isOverlap = true;
      self->_prevName = name;
      if (self->_guildName) self->_guildName->SetTextWithoutNotify(name);
    }
    Utils::OpenMsg("MSG_GUILD_NAME_CHANGE_SUCCESS");
    if (UIManager::HasOpenWindow<UIPopup_ChangeGroupName>())
      UIManager::CloseWindowQueued(false, &UIPopup_ChangeGroupName::StaticType());
  });
}

// ---- Create or apply ------------------------------------------------------------------

void UIEntry_GuildManageMentInfo::OnClickSetup() {
  const auto mark = Utils::ConvertGuildMarkData<cGuildData::sGuildMarkData>(_guildMark);
  const std::string name = _guildName ? _guildName->text() : std::string();
  if (!GuildUsableName(name)) {
    Utils::OpenMsg("ERRMSG_NOT_USE_TEXT");
    return;
  }
  if (!_isOverlap) {
    Utils::OpenMsg("ERRMSG_FAMILY_NICKNAME_OVERLAP_CHECK");
    return;
  }
  DataManager* dm = DataManager::inst();
  const std::optional<int64_t> needLevel = GuildConst::Number(eGuildConst::CREATE_GUILD_REQUIRE_FAMILY_LEVEL);
  // A required level that cannot be read refuses as well, with 0 in the message. Past this test dm
  // is not null, which the currency test further down relies on.
  if (!dm || !needLevel || dm->FamilyLevel() < *needLevel) {
    Utils::OpenMsg("ERRMSG_GUILD_NOT_ENOUGH_FAMILY_LEVEL", {needLevel.value_or(0)});
    return;
  }
  int32_t password = 0;
  if (_joinType == eNetGuildJoinType::PASSWORD) {
    // Six digits at least, and a number the 32-bit field holds; anything else
    // is refused, never parsed into a failure.
    const std::string digits = GuildTrimSpaces(_txtPassword ? _txtPassword->text() : std::string());
    // The end pointer must reach the last character, so "12345a" is refused, and "9999999999"
    // fails as out of range. "001234" gives 1234, which Setup pads back to six digits. The length
    // test comes first in the condition, so front() is not called on empty text.
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), password);
    if (runtime::Utf16Length(digits) < 6 || parsed.ec != std::errc() || parsed.ptr != digits.data() + digits.size() ||
        digits.front() == '-' || digits.front() == '+') {
      Utils::OpenMsg("ERRMSG_GUILD_NEED_PASSWORD");
      return;
    }
  }
  const auto* resources = TableManager::guildResourceTable();
  if (!detail::Row(resources, static_cast<int64_t>(mark.iconIdx)) ||
      !detail::Row(resources, static_cast<int64_t>(mark.bgIdx))) {
    SetupMarkImg(_guildMark);
    Utils::OpenMsg("ERRMSG_GUILD_MISS_GUILDMARK");
    return;
  }
  NetPacket::sNetGuildOptionT option;
  option.Announcement = Utils::GetCensoredMessage(_introduce ? _introduce->text() : std::string());
  option.Mark = _guildMark;
  option.JoinType = _joinType;
  option.JoinPassword = password;
  // Saving settings has no price and sends no name, so this branch ends before the currency test.
  if (GuildFormJoined()) {
    if (auto* lobby = UIManager::GetWindow<UIPanel_GuildLobby>()) lobby->SendPkt_GuildSettingInfo(option);
    return;
  }
  const std::optional<int64_t> cost = GuildConst::Number(eGuildConst::CREATE_GUILD_REQUIRE_VIS);
  // A cost that cannot be read refuses the creation instead of making it free.
  if (!cost || dm->GetCurrencyCount(eNetCurrencyType::VIS) < *cost) {
    Utils::OpenMsg("ERRMSG_GUILD_NOT_ENOUGH_VIS");
    return;
  }
  auto* matching = UIManager::GetWindow<UIPanel_GuildMatching>();
  if (!matching) return;
  engine::Ref<UIEntry_GuildManageMentInfo> self(this);
  matching->SendPkt_CreateGuild(name, option, [self](const NetPacket::C2S::sNetRecv_GuildCreateT& reply) {
    if (self) self->OnCreateGuild(reply);
  });
}

// Without Info in the reply nothing changes and no message appears. The model is updated before
// the event goes out, so listeners that read the guild find the new one. A reply without options
// reports mark 0.
void UIEntry_GuildManageMentInfo::OnCreateGuild(const NetPacket::C2S::sNetRecv_GuildCreateT& reply) {
  if (!reply.Info) return;
  const NetPacket::sNetGuildInfoT& info = *reply.Info;
  if (cGuildData* guild = guild::OwnGuild()) guild->Apply(info, true);
  const std::string name = info.GuildName.value_or("");
  if (EventManager* bus = EventManager::inst())
    bus->OnCreateGuildEvent(info.GuildUid, name, info.Option ? info.Option->Mark : 0);
  Utils::OpenMsg("MSG_GUILD_CREAT", {runtime::FormatArg(name)});
}

}  // namespace VORN
