/*
 * Shows the guild's members as a sortable list of rows, with a menu on a pressed row for
 * information, whispering, changing a position and expulsion. The list is the guild model's own:
 * handlers edit it in place, then OnSort puts it in order and hands its entries to the scroll list
 * as rows. A row is filled by its Setup, and a press comes back through the callback in its
 * arguments to OnClickMemberSlot, which keeps the member in _selectMemberData for the menu
 * buttons. Changes of position and expulsions reach the model only when the lobby's reply or an
 * event arrives.
 */
#include "ui/screens/guild/GuildMemberPage.h"

#include <algorithm>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "messages/common/GuildRecords_records.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/RichTextEscape.h"
#include "shell/Utils.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "state/models/GuildConstants.h"
#include "state/models/cGuildBattleData.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/screens/chat/UIPopup_ChatMain.h"
#include "ui/screens/guild/GuildLevelTexts.h"
#include "ui/screens/guild/GuildRules.h"
#include "ui/screens/guild/GuildTabRules.h"
#include "ui/screens/guild/UIPanel_GuildLobby.h"

namespace VORN {

namespace {

using Member = UIEntry_GuildMember::Member;

// With no DataManager this is 0, and callers then treat no row with a real uid as the player's
// own.
uint64_t OwnFamilyUid() {
  DataManager* dm = DataManager::inst();
  return dm ? dm->FamilyUid() : 0;
}

eNetGuildMemberPosition OwnPosition() {
  cGuildData* g = guild::OwnGuild();
  return g ? g->PositionType() : eNetGuildMemberPosition::NORMAL;
}

// Withdrawals and expulsions wait while the guild is in a battle.
bool RefusedInGuildBattle() {
  DataManager* dm = DataManager::inst();
  // Without a DataManager nothing is refused. Callers must stop on true, as the message has
  // already been shown.
  if (!dm || !dm->GuildBattleData().IsOpenBattle()) return false;
  Utils::OpenErrorMsg(eNetResultType::GUILD_BATTLE_GUILD_WITHDRAWAL_BAN);
  return true;
}

// The warning dialog of an expulsion or a withdrawal: any answer closes it,
// the right one goes on.
void AskMemberAction(std::string contents, std::function<void()> onOk) {
  auto params = std::make_shared<cDialogSetupParams>();
  params->title = TableManager::GetLocalizeString("UI_POPUP_NOTIFICATION_TOP");
  params->contents = std::move(contents);
  params->buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  params->buttonTexts = {TableManager::GetLocalizeString("UI_CANCEL_BUTTON"),
                         TableManager::GetLocalizeString("UI_OK_BUTTON")};
  params->onClickAction = [onOk = std::move(onOk)](eDialogButtonType b) {
    // The dialog closes before onOk runs, so a dialog that onOk opens is not the one closed here.
    UIManager::CloseWindow<UIPopup_Common>(false);
    if (b == eDialogButtonType::RightButton && onOk) onOk();
  };
  UIManager::OpenWindow<UIPopup_Common>(engine::AnyList{engine::Any(params)});
}

// Hands out the live list, not a copy: sorting, erasing or writing through it changes the guild
// model itself. It is null without a guild, so callers test it first.
cGuildData::MemberList* ModelMembers() {
  cGuildData* g = guild::OwnGuild();
  return g ? &g->MemberDatasRef() : nullptr;
}

void ShowMemberPart(const engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

}  // namespace

// ---- A member's row ----------------------------------------------------------------------

void UISlot_GuildMemberScrollItem::DeclareFields(engine::WidgetFields<UISlot_GuildMemberScrollItem>& f) {
  using S = UISlot_GuildMemberScrollItem;
  f.Field("_btnSlot", &S::_btnSlot);
  f.Field("_imgMarkBGIcon", &S::_imgMarkBGIcon);
  f.Field("_imgMarkIcon", &S::_imgMarkIcon);
  f.Field("_txtLevel", &S::_txtLevel);
  f.Field("_txtResponsibility", &S::_txtResponsibility);
  f.Field("_txtMemberName", &S::_txtMemberName);
  f.Field("_txtPower", &S::_txtPower);
  f.Field("_txtLoginState", &S::_txtLoginState);
  f.Field("_inputMemo", &S::_inputMemo);
}

void UISlot_GuildMemberScrollItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_GuildMemberScrollItem> self(this);
  if (_btnSlot) _btnSlot->onClick().AddListener([self] {
      if (self) self->OnClick();
    });
  if (_inputMemo) {
    _inputMemo->SetCharacterLimit(static_cast<int>(GuildConst::NumberOr(eGuildConst::GUILD_MEMO_MAX_COUNT, 0)));
    _inputMemo->onEndEdit().AddListener([self](const std::string& text) {
      if (self) self->OnEndEditMemo(text);
    });
  }
  // AddTo ends the subscription together with the row. An inactive row ignores the event, and
  // Setup writes the name when the row is used again.
  rx::AddTo(EventManager::OnEventAsObservable<cFamilyChangeNameEvent>(eEventType::USER_FAMILY_CHANGE_NAME)
                .Subscribe([self](const std::shared_ptr<cFamilyChangeNameEvent>& e) {
                  if (!self || !e || !self->_txtMemberName || !self->gameObject()->activeInHierarchy()) return;
                  // The row is recognised by its label, which holds escaped text, so the old name
                  // has to be escaped the same way before the two are compared.
                  if (self->_txtMemberName->text() == EscapeRichText(e->_prevName))
                    self->_txtMemberName->SetText(EscapeRichText(e->_changeName));
                }),
            this);
}

// The arguments are the row index, the member and, optionally, the press callback, in the order
// OnSort packs them. Without a valid member the row keeps what it showed before.
void UISlot_GuildMemberScrollItem::Setup(const engine::AnyArgs& args_) {
  Member member;
  if (!args_ || args_->size() < 2 || !(*args_)[1].TryGet(member) || !member) return;
  (*args_)[0].TryGet(_index);
  _familyData = member;
  // A row is reused, so the callback of its last member is dropped before the new one is read.
  _onClickSlot = {};
  if (args_->size() > 2) (*args_)[2].TryGet(_onClickSlot);
  // Each set-up takes a new number, so a mark image still loading for an earlier one fails the
  // comparison below and does not paint.
  ++_setupSeq;
  if (cGuildData* g = guild::OwnGuild()) {
    engine::Ref<UISlot_GuildMemberScrollItem> self(this);
    const uint32_t seq = _setupSeq;
    guild::ShowMarkImages(g->_GuildMarkIdx(), _imgMarkIcon, _imgMarkBGIcon,
                          [self, seq] { return self && seq == self->_setupSeq; });
  }
  if (_txtLevel) _txtLevel->SetText("LV." + std::to_string(member->FamilyLevel));
  if (_txtResponsibility) _txtResponsibility->SetText(TableManager::GetLocalizeString(guildtab::PositionKey(member->Position)));
  if (_txtMemberName) _txtMemberName->SetText(EscapeRichText(member->FamilyName.value_or("")));
  if (_txtPower) _txtPower->SetText(Arvelin::Extensions::ToStringStat(member->BattlePower));
  if (_txtLoginState) _txtLoginState->SetText(cGuildData::ConvertUnixTimeToDayTime(member->LastLoginTime));
  if (_inputMemo) {
    // Filled without notification so that showing a memo does not count as an edit; only the
    // player's own memo can be typed in.
    _inputMemo->SetTextWithoutNotify(member->Memo.value_or(""));
    _inputMemo->SetInteractable(member->UserUid == OwnFamilyUid());
  }
}

void UISlot_GuildMemberScrollItem::OnClick() {
  if (_onClickSlot && _familyData) _onClickSlot(_familyData);
}

// _index points into the model list as sorted when the row was made, so whatever reorders the list
// has to rebuild the rows, as OnSort does. An index past the end skips the model and still sends
// the memo.
void UISlot_GuildMemberScrollItem::OnEndEditMemo(const std::string& text) {
  if (!_inputMemo || !_familyData || _familyData->UserUid != OwnFamilyUid()) return;
  const auto limit = static_cast<int32_t>(GuildConst::NumberOr(eGuildConst::GUILD_MEMO_MAX_COUNT, 0));
  const std::string memo = Utils::CheckLimitStringAndEmoji(limit, text, false);
  _inputMemo->SetTextWithoutNotify(memo);
  _inputMemo->ActivateInputField();
  // The model keeps the player's own words; the server gets them masked.
  if (cGuildData::MemberList* members = ModelMembers();
      members && _index >= 0 && static_cast<size_t>(_index) < members->size() && (*members)[_index])
    (*members)[_index]->Memo = memo;
  if (auto* lobby = UIManager::GetWindow<UIPanel_GuildLobby>()) lobby->SendPkt_GuildMemo(Utils::GetCensoredMessage(memo));
}

// ---- The tab -------------------------------------------------------------------------------

void UIEntry_GuildMember::DeclareFields(engine::WidgetFields<UIEntry_GuildMember>& f) {
  using M = UIEntry_GuildMember;
  f.Field("_btnMemberSorts", &M::_btnMemberSorts);
  LoopListField(f, "_scrollRect", &M::_scrollRect, {"UISlot_GuildMemberScrollItem", {700, 600}});
  f.Field("_dropBoxObj", &M::_dropBoxObj);
  f.Field("_dropBoxObj/_txtFamilyName", &M::_txtFamilyName);
  f.Field("_dropBoxObj/_btnFamilyInfo", &M::_btnFamilyInfo);
  f.Field("_dropBoxObj/_btnWhisper", &M::_btnWhisper);
  f.Field("_dropBoxObj/_btnPositionGroup", &M::_btnPositionGroup);
  f.Field("_dropBoxObj/_btnDeport", &M::_btnDeport);
  f.Field("_dropBoxObj/_btnClose", &M::_btnClose);
  f.Field("_positionGroupObj", &M::_positionGroupObj);
  f.Field("_btnSecession", &M::_btnSecession);
}

void UIEntry_GuildMember::Awake() {
  UIEntry_GuildPage::Awake();
  engine::Ref<UIEntry_GuildMember> self(this);
  // The button, arrow and direction arrays share one index: 0 is position, 1 is power. The arrow
  // is the first child of its button, and a button without children simply has none.
  for (size_t i = 0; i < kSorts; ++i) {
    _isUpSorts[i] = false;
    engine::Transform* button = _btnMemberSorts[i] ? _btnMemberSorts[i]->transform() : nullptr;
    if (button && button->childCount() > 0) _imgSorts[i] = button->GetChild(0)->gameObject()->GetComponent<engine::Image>();
  }
  if (_btnMemberSorts[0]) _btnMemberSorts[0]->onClick().AddListener([self] {
      if (self) self->OnClickSortResponsibility();
    });
  if (_btnMemberSorts[1]) _btnMemberSorts[1]->onClick().AddListener([self] {
      if (self) self->OnClickSortFamilyPower();
    });
  // The position buttons are the group's children in order, found while it shows.
  ShowMemberPart(_dropBoxObj.Get(), true);
  ShowMemberPart(_positionGroupObj.Get(), true);
  // Child order decides the meaning: children 0 to 3 stand for leader, subleader, elite and
  // normal, as in kAsked of OnClickPosition. Children past kPositions are ignored, and one without
  // a button leaves its slot null.
  if (engine::Transform* group = _positionGroupObj ? _positionGroupObj->transform() : nullptr)
    for (int i = 0; i < group->childCount() && static_cast<size_t>(i) < kPositions; ++i)
      _btnPositions[i] = group->GetChild(i)->gameObject()->GetComponent<Arvelin::UIButton>();
  for (size_t i = 0; i < kPositions; ++i)
    if (_btnPositions[i]) _btnPositions[i]->onClick().AddListener([self, i] {
        if (self) self->OnClickPosition(i);
      });
  if (_btnFamilyInfo) _btnFamilyInfo->onClick().AddListener([self] {
      if (!self) return;
      if (auto* lobby = UIManager::GetWindow<UIPanel_GuildLobby>(); lobby && self->_selectMemberData)
        lobby->SendPkt_OtherFamilyInfo(self->_selectMemberData->UserUid);
      self->CloseMenu();
    });
  if (_btnWhisper) _btnWhisper->onClick().AddListener([self] {
      if (!self) return;
      // CloseMenu hides the menu but keeps _selectMemberData, so the name can still be read
      // afterwards.
      self->CloseMenu();
      const std::string name = self->_selectMemberData ? self->_selectMemberData->FamilyName.value_or("") : "";
      if (auto* lobby = UIManager::GetWindow<UIPanel_GuildLobby>()) lobby->Back(std::nullopt);
      UIManager::OpenWindow<UIPopup_ChatMain>(engine::AnyList{engine::Any(false), engine::Any(name)});
    });
  if (_btnPositionGroup) _btnPositionGroup->onClick().AddListener([self] {
      if (self && self->_positionGroupObj)
        ShowMemberPart(self->_positionGroupObj.Get(), !self->_positionGroupObj->gameObject()->activeSelf());
    });
  if (_btnDeport) _btnDeport->onClick().AddListener([self] {
      if (self) self->OnClickDeport();
    });
  if (_btnClose) _btnClose->onClick().AddListener([self] {
      if (self) self->CloseMenu();
    });
  if (_btnSecession) _btnSecession->onClick().AddListener([self] {
      if (self) self->OnClickSecession();
    });
  ShowMemberPart(_dropBoxObj.Get(), false);
  ShowMemberPart(_positionGroupObj.Get(), false);

  rx::AddTo(EventManager::OnEventAsObservable<cGuildChangePositionEvent>(eEventType::USER_GUILD_POSITION_CHANGE)
                .Subscribe([self](const std::shared_ptr<cGuildChangePositionEvent>& e) {
                  if (self && e && self->IsShow() && self->gameObject()->activeInHierarchy())
                    self->OnPositionEvent(e->_familyUid, e->_changePosition);
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::USER_GUILD_MEMBER_JOIN).Subscribe([self](const auto&) {
    if (!self || !self->gameObject()->activeInHierarchy()) return;
    self->OnClickSortResponsibility();
    self->OnClickSortFamilyPower();
  }),
            this);
}

bool UIEntry_GuildMember::IsMenuOpen() const { return _dropBoxObj && _dropBoxObj->gameObject()->activeSelf(); }

void UIEntry_GuildMember::Setup(const engine::AnyArgs& /*args_*/) {
  // Both directions start false and each click handler flips its own, so opening the page ends
  // with both true and the arrows matching. The list is sorted twice on the way, first with true
  // and false, then with true and true.
  _isUpSorts = {};
  // The power is read once and kept until ClearData puts it back to 0. OnSort writes it over the
  // power in the player's own entry.
  if (_familyTotalPower < 1)
    if (DataManager* dm = DataManager::inst()) _familyTotalPower = dm->FamilyBattlePower();
  ShowMemberPart(_btnPositionGroup.Get(), OwnPosition() == eNetGuildMemberPosition::LEADER);
  OnClickSortResponsibility();
  OnClickSortFamilyPower();
}

void UIEntry_GuildMember::ClearData() {
  _familyTotalPower = 0;
  Hide();
}

void UIEntry_GuildMember::Hide() {
  UIEntry_GuildPage::Hide();
  // With the menu closed the position button is left as it is. Once hidden here, it comes back in
  // Setup, and only for a leader.
  if (IsMenuOpen()) {
    CloseMenu();
    ShowMemberPart(_btnPositionGroup.Get(), false);
  }
}

void UIEntry_GuildMember::TurnArrow(size_t idx) {
  if (!_imgSorts[idx]) return;
  // Down when the direction is true; a half turn about the horizontal axis otherwise.
  _imgSorts[idx]->transform()->SetLocalRotation(
      _isUpSorts[idx] ? engine::Quaternion::identity() : engine::Quaternion::AngleAxis(180.0f, {1.0f, 0.0f, 0.0f}));
}

// The flip comes before both calls, since the arrow and the sort read the new direction. The 0
// passed to OnSort means that no member is to be removed.
void UIEntry_GuildMember::OnClickSortResponsibility() {
  _isUpSorts[0] = !_isUpSorts[0];
  TurnArrow(0);
  OnSort(0);
}

void UIEntry_GuildMember::OnClickSortFamilyPower() {
  _isUpSorts[1] = !_isUpSorts[1];
  TurnArrow(1);
  OnSort(0);
}

// Brings model and list into step: sets the player's own power, removes an expelled member if
// asked, sorts, and rebuilds the rows. The order matters, because the power has to be current when
// the list is sorted and the row indices are taken from the sorted list.
void UIEntry_GuildMember::OnSort(uint64_t deportedUid) {
  cGuildData::MemberList* members = ModelMembers();
  if (!members) return;
  const uint64_t own = OwnFamilyUid();
  for (const auto& m : *members)
    if (m && m->UserUid == own) {
      m->BattlePower = _familyTotalPower;
      break;
    }
  // The member is found by uid, so one already gone from the list is no error. Uid 0 stands for no
  // removal.
  if (deportedUid != 0)
    if (auto it = std::find_if(members->begin(), members->end(),
                               [deportedUid](const Member& m) { return m && m->UserUid == deportedUid; });
        it != members->end())
      members->erase(it);
  guildtab::SortMembers(*members, _isUpSorts[0], _isUpSorts[1]);
  if (!_scrollRect) return;
  std::vector<UILoopScrollRect::Row> rows;
  rows.reserve(members->size());
  engine::Ref<UIEntry_GuildMember> self(this);
  const UISlot_GuildMemberScrollItem::OnClickSlot onClick = [self](const Member& m) {
    if (self) self->OnClickMemberSlot(m);
  };
  // The index goes along so that a row can find its entry in the model when a memo is saved. The
  // rows share one callback.
  for (size_t i = 0; i < members->size(); ++i)
    rows.push_back(UILoopScrollRect::Row{engine::Any(static_cast<int32_t>(i)), engine::Any((*members)[i]), engine::Any(onClick)});
  _scrollRect->InitItemSetupArguments(rows);
}

void UIEntry_GuildMember::OnClickMemberSlot(const Member& member) {
  if (!member || member->UserUid == OwnFamilyUid()) return;
  ShowMemberPart(_dropBoxObj.Get(), true);
  _selectMemberData = member;
  if (_txtFamilyName) _txtFamilyName->SetText(EscapeRichText(member->FamilyName.value_or("")));
  const eNetGuildMemberPosition own = OwnPosition();
  // Compares the numeric values of the positions and requires strictly lower: a subleader facing
  // another subleader gets equal values and no expulsion button. Reordering the enum would change
  // who may be expelled.
  const bool mayDeport = (own == eNetGuildMemberPosition::LEADER || own == eNetGuildMemberPosition::SUBLEADER) &&
                         static_cast<int32_t>(member->Position) < static_cast<int32_t>(own);
  ShowMemberPart(_btnDeport.Get(), mayDeport);
}

void UIEntry_GuildMember::CloseMenu() {
  ShowMemberPart(_dropBoxObj.Get(), false);
  ShowMemberPart(_positionGroupObj.Get(), false);
}

void UIEntry_GuildMember::OnClickPosition(size_t idx) {
  static constexpr std::array<eNetGuildMemberPosition, kPositions> kAsked{
      eNetGuildMemberPosition::LEADER, eNetGuildMemberPosition::SUBLEADER, eNetGuildMemberPosition::ELITE,
      eNetGuildMemberPosition::NORMAL};
  if (idx >= kPositions) return;
  CloseMenu();
  if (!_selectMemberData) return;
  if (idx == 1) {
    int64_t subLeaders = 0;
    // Each true comparison adds 1. With a limit of 2 and two subleaders, 2 >= 2 refuses; a missing
    // constant gives limit 0, which refuses every appointment.
    if (const cGuildData::MemberList* members = ModelMembers())
      for (const auto& m : *members) subLeaders += m && m->Position == eNetGuildMemberPosition::SUBLEADER;
    if (subLeaders >= GuildConst::NumberOr(eGuildConst::GUILD_LIMIT_SUBLEADER_COUNT, 0)) {
      Utils::OpenMsg("ERRMSG_GUILD_CHANGE_POSITION_LIMIT");
      return;
    }
  }
  auto* lobby = UIManager::GetWindow<UIPanel_GuildLobby>();
  if (!lobby) return;
  engine::Ref<UIEntry_GuildMember> self(this);
  // The reply is about the member asked for, whichever row is pressed
  // meanwhile and whatever list the model holds by then.
  const uint64_t asked = _selectMemberData->UserUid;
  std::string name = _selectMemberData->FamilyName.value_or("");
  lobby->SendPkt_ChangePosition(asked, kAsked[idx], [self, idx, asked, name = std::move(name)](eNetGuildMemberPosition p) {
    if (!self) return;
    if (idx == 0)
      self->OnLeaderHandOver(asked, name, p);
    else
      self->UpdateMemberPosition(asked, p);
  });
}

void UIEntry_GuildMember::UpdateMemberList(eNetGuildMemberPosition position) {
  // With nothing selected the uid is 0, which changes no member with a real uid and only sorts the
  // list again.
  UpdateMemberPosition(_selectMemberData ? _selectMemberData->UserUid : 0, position);
}

void UIEntry_GuildMember::UpdateMemberPosition(uint64_t familyUid, eNetGuildMemberPosition position) {
  // OnSort fills the scroll list anew, so the scroll position is read before and put back after;
  // otherwise a change far down the list could move the view elsewhere.
  const float scroll = _scrollRect ? _scrollRect->verticalNormalizedPosition() : 0.0f;
  if (cGuildData::MemberList* members = ModelMembers())
    for (const auto& m : *members)
      if (m && m->UserUid == familyUid) m->Position = position;
  OnSort(0);
  if (_scrollRect) _scrollRect->SetVerticalNormalizedPosition(scroll);
}

void UIEntry_GuildMember::OnLeaderHandOver(uint64_t familyUid, const std::string& familyName,
                                           eNetGuildMemberPosition position) {
  // The player steps down first and UpdateMemberPosition comes last, because that call sorts and
  // redraws; made earlier, it would show the player still as leader.
  const uint64_t own = OwnFamilyUid();
  if (cGuildData::MemberList* members = ModelMembers())
    for (const auto& m : *members)
      if (m && m->UserUid == own) m->Position = eNetGuildMemberPosition::NORMAL;
  if (cGuildData* g = guild::OwnGuild()) g->SetLeader(familyName);
  ShowMemberPart(_btnPositionGroup.Get(), false);
  ShowMemberPart(_btnDeport.Get(), false);
  UpdateMemberPosition(familyUid, position);
}

void UIEntry_GuildMember::OnPositionEvent(uint64_t familyUid, eNetGuildMemberPosition position) {
  cGuildData::MemberList* members = ModelMembers();
  if (!members) return;
  if (position == eNetGuildMemberPosition::LEADER) {
    // The old leader steps down before the new position is written below. In the other order this
    // loop would meet the new leader too and make both ordinary members.
    for (const auto& m : *members)
      if (m && m->Position == eNetGuildMemberPosition::LEADER) m->Position = eNetGuildMemberPosition::NORMAL;
    ShowMemberPart(_btnPositionGroup.Get(), OwnPosition() == eNetGuildMemberPosition::LEADER);
  }
  for (const auto& m : *members)
    if (m && m->UserUid == familyUid) m->Position = position;
  const eNetGuildMemberPosition own = OwnPosition();
  if (own == eNetGuildMemberPosition::SUBLEADER || own == eNetGuildMemberPosition::LEADER) ShowMemberPart(_btnDeport.Get(), true);
  OnSort(0);
}

void UIEntry_GuildMember::OnClickDeport() {
  if (RefusedInGuildBattle() || !_selectMemberData) return;
  // The dialog stays open for a while, so the member is held separately; the answer then concerns
  // the person named in the text, whatever _selectMemberData holds by then.
  const Member member = _selectMemberData;
  engine::Ref<UIEntry_GuildMember> self(this);
  AskMemberAction(TableManager::GetLocalizeString("UI_GUILD_EXPULSION_WARNING_TEXT",
                                                  {EscapeRichText(member->FamilyName.value_or(""))}),
                  [self, member] {
                    if (!self) return;
                    self->CloseMenu();
                    auto* lobby = UIManager::GetWindow<UIPanel_GuildLobby>();
                    if (!lobby) return;
                    // The row goes only when the lobby calls back, and by the uid handed back, so
                    // a request without that call leaves the list untouched.
                    lobby->SendPkt_GuildDeportMember(member->UserUid, [self](uint64_t uid) {
                      if (self) self->OnSort(uid);
                    });
                  });
}

void UIEntry_GuildMember::OnClickSecession() {
  if (RefusedInGuildBattle()) return;
  // The lobby is looked up when the answer comes, not when the question is asked, since the window
  // may have closed meanwhile. The member list is not touched here.
  AskMemberAction(TableManager::GetLocalizeString("ERRMSG_GUILD_WITHDRAW"), [] {
    if (auto* lobby = UIManager::GetWindow<UIPanel_GuildLobby>()) lobby->SendPkt_GuildLeave();
  });
}

}  // namespace VORN
