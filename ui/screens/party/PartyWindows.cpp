/*
 * Drives the party window, with its member cards, actions and settings, and two timed notices: the
 * invitation cards and the leader expulsion. UIPopup_PartyMain shows one entry at a time, and the
 * entries repaint from the shared cPartyData. Button presses send requests through cPartyData or
 * NetworkManager, while changes to the party come back as EventManager events that repaint, switch
 * or close the widgets. UISystem_NtfyPartyInvite keeps a queue and shows one card after another
 * until a button or the end of its tween settles it. RegisterPartyTemplates supplies the builders
 * that create the cards, tab sets and sliders these classes work with.
 */
#include "ui/screens/party/PartyWindows.h"

#include <algorithm>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "shell/CooltimeManager.h"
#include "shell/EventManager.h"
#include "shell/UISettings.h"
#include "shell/UpdateManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/models/cPartyData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/party/PartyRules.h"
#include "ui/screens/party/UIPopup_PartyList.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace party_window_types {
VORN_REGISTER_TYPE(UIPopup_PartyMain)
VORN_REGISTER_TYPE(UIEntry_PartyInfo)
VORN_REGISTER_TYPE(UISlot_PartyInfo_UserSlot)
VORN_REGISTER_TYPE(UIEntry_PartyFriend)
VORN_REGISTER_TYPE(UIEntry_PartySetting)
VORN_REGISTER_TYPE(UISystem_NtfyPartyInvite)
VORN_OPEN_SHAPE(UISystem_NtfyPartyInvite, Args<>)
VORN_REGISTER_TYPE(UISystem_LeaderExpulsion)
}  // namespace party_window_types

namespace {

// A part the layout lacks is passed over, so callers hand in their references without testing
// them.
template <class C>
void PartyShow(const engine::Ref<C>& part, bool shown) {
  if (part) part->gameObject()->SetActive(shown);
}

void PartyLabel(const engine::Ref<engine::Text>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

// Player text never carries markup into a label.
void PartyPlayerLabel(const engine::Ref<engine::Text>& label, std::string text) {
  if (!label) return;
  label->SetSupportRichText(false);
  label->SetText(std::move(text));
}

// Wires a button to a function that gets its owner by reference. The handler is a plain function
// pointer, so it cannot capture and must reach everything through the owner. Callers name C
// explicitly because a lambda converts to that pointer only when C need not be deduced from it.
// The owner is tested at the click, so a press after it has gone does nothing.
template <class C>
void PartyClick(const engine::Ref<Arvelin::UIButton>& button, C* owner, void (*act)(C&)) {
  if (!button) return;
  engine::Ref<C> self(owner);
  button->onClick().AddListener([self, act] {
    if (self) act(*self.Get());
  });
}

std::string PartyText(std::string_view key) { return TableManager::GetLocalizeString(key); }

// A missing table or key reads as 0, so callers see a zero limit or cool time and not an error.
int32_t PartySystemValue(const char* key) {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetInt32(key, 0) : 0;
}

// The row may be null for a map the table lacks, so callers test it before use.
party::MapRecord PartyMap(int64_t mapIndex) {
  return detail::Row(TableManager::mapBasicTable(), tbl::cMapBasicTable_Key(mapIndex));
}

// Looked up at each use and null without a data manager. Handlers that run later call this again
// and do not capture the model's address.
cPartyData* PartyModel() {
  DataManager* dm = DataManager::inst();
  return dm ? &dm->PartyData() : nullptr;
}

int64_t PartyCurMap() {
  DataManager* dm = DataManager::inst();
  return dm ? dm->curMapIndex() : 0;
}

// Shows a question with Cancel on the left and OK on the right; the button texts follow that same
// order. Only the right button runs onOk, and an empty onOk is allowed.
void OpenPartyWarning(std::string contents, std::function<void()> onOk) {
  auto params = std::make_shared<cDialogSetupParams>();
  params->title = PartyText("UI_POPUP_DUNGEON_NOTIFICATION_TOP");
  params->contents = std::move(contents);
  params->buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  params->buttonTexts = {PartyText("UI_BTN_STRING_CANCEL"), PartyText("UI_BTN_STRING_OK")};
  params->onClickAction = [onOk = std::move(onOk)](eDialogButtonType pressed) {
    // Closed before onOk runs, so whatever onOk opens or closes happens with the question already
    // gone.
    UIManager::CloseWindow<UIPopup_Common>(false);
    if (pressed == eDialogButtonType::RightButton && onOk) onOk();
  };
  UIManager::OpenWindow<UIPopup_Common>(engine::AnyList{engine::Any(params)});
}

bool IsPartyInstanceArea(eNetAreaType area) {
  return area == eNetAreaType::INSTANCE_PVP || area == eNetAreaType::INSTANCE_PVE ||
         area == eNetAreaType::INSTANCE_GVG;
}

}  // namespace

// ---- The window ------------------------------------------------------------------

void UIPopup_PartyMain::DeclareFields(engine::WidgetFields<UIPopup_PartyMain>& f) {
  f.Field("_partyInfo", &UIPopup_PartyMain::_partyInfo);
  f.Field("_partySetting", &UIPopup_PartyMain::_partySetting);
  f.Field("_partyFriend", &UIPopup_PartyMain::_partyFriend);
}

void UIPopup_PartyMain::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_PartyMain> self(this);
  rx::AddTo(EventManager::OnEventAsObservable<cPartyJoinEvent>(eEventType::PARTY_JOIN)
                .Subscribe([self](const std::shared_ptr<cPartyJoinEvent>& e) {
                  cPartyData* party = PartyModel();
                  if (!self || !e || !self->IsShow() || !self->_partySetting || !self->_partySetting->IsShow()) return;
                  // A player who has become a plain member of a party has no settings to make, so
                  // an open settings entry gives way to the member list. A leader stays where they
                  // are.
                  if (e->_hasParty && e->_resultType == eNetResultType::SUCCESS && party && !party->IsLeader())
                    self->ShowEntry(ePartyEntryType::PARTY_INFO);
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cPartyLeaveEvent>(eEventType::PARTY_LEAVE)
                .Subscribe([self](const std::shared_ptr<cPartyLeaveEvent>& e) {
                  if (!self || !e || !self->IsShow() || !self->_partyInfo || !self->_partyInfo->IsShow()) return;
                  // Closes the window only when no party remains. A leave event that still carries
                  // a party is left to UIEntry_PartyInfo, which repaints itself.
                  if (!e->_hasParty && e->_resultType == eNetResultType::SUCCESS)
                    UIManager::CloseWindow<UIPopup_PartyMain>(false);
                }),
            this);
}

VORN_OPEN_SHAPE(UIPopup_PartyMain, Opt<ePartyEntryType>)
void UIPopup_PartyMain::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  ePartyEntryType type = ePartyEntryType::PARTY_INFO;
  // The default in type is never shown by itself: without an entry type as first argument
  // ShowEntry is not called, and this method leaves the entries as they were.
  if (args_ && !args_->empty() && (*args_)[0].TryGet(type)) ShowEntry(type);
}

// Whatever is neither PARTY_INFO nor PARTY_FRIEND gives the settings entry, so a new enum value
// lands there until it has a case of its own. The result may be null when the layout lacks the
// entry.
Arvelin::UIEntry* UIPopup_PartyMain::GetPartyEntry(ePartyEntryType type) const {
  switch (type) {
    case ePartyEntryType::PARTY_INFO: return _partyInfo.Get();
    case ePartyEntryType::PARTY_FRIEND: return _partyFriend.Get();
    default: return _partySetting.Get();
  }
}

void UIPopup_PartyMain::AllDisable() {
  PartyShow(_partyInfo, false);
  PartyShow(_partySetting, false);
  PartyShow(_partyFriend, false);
}

// Hides all entries before showing one, which keeps at most one active. A missing entry therefore
// leaves the window empty and not on the previous page. Setup runs after activation and gets an
// empty list, since the entries read what they need from the party model.
void UIPopup_PartyMain::ShowEntry(ePartyEntryType type) {
  AllDisable();
  Arvelin::UIEntry* entry = GetPartyEntry(type);
  if (!entry) return;
  entry->gameObject()->SetActive(true);
  entry->Setup(engine::AnyList{});
}

// ---- Member cards ----------------------------------------------------------------

void UISlot_PartyInfo_UserSlot::DeclareFields(engine::WidgetFields<UISlot_PartyInfo_UserSlot>& f) {
  using S = UISlot_PartyInfo_UserSlot;
  f.Field("_btnSelect", &S::_btnSelect);
  f.Field("_charSlots", &S::_charSlots);
  f.Field("_imgCharFaces", &S::_imgCharFaces);
  f.Field("_txtFamilyLv", &S::_txtFamilyLv);
  f.Field("_txtFamilyName", &S::_txtFamilyName);
  f.Field("_txtBattlePower", &S::_txtBattlePower);
  f.Field("_txtArea", &S::_txtArea);
  f.Field("_online", &S::_online);
  f.Field("_btnPartyLeaderDelegation", &S::_btnPartyLeaderDelegation);
  f.Field("_btnKick", &S::_btnKick);
}

void UISlot_PartyInfo_UserSlot::Awake() {
  Arvelin::UISlot::Awake();
  // The card does not keep the selection itself; it reports to its entry, which holds one selected
  // card for all of them.
  PartyClick<UISlot_PartyInfo_UserSlot>(_btnSelect, this, [](UISlot_PartyInfo_UserSlot& s) {
    if (s._partyInfo) s._partyInfo->SlotSelect(&s);
  });
  PartyClick<UISlot_PartyInfo_UserSlot>(_btnPartyLeaderDelegation, this, [](UISlot_PartyInfo_UserSlot& s) {
    if (s._partyMemberInfo && PartyModel()) PartyModel()->SendPkt_PartyChangeLeader(s._partyMemberInfo->_familyUid);
  });
  PartyClick<UISlot_PartyInfo_UserSlot>(_btnKick, this, [](UISlot_PartyInfo_UserSlot& s) {
    if (!s._partyMemberInfo) return;
    // Uid and name are taken at the press. The card may be given another member while the question
    // is open, and the kick must still reach the one who was named.
    const uint64_t uid = s._partyMemberInfo->_familyUid;
    // The label's text is preferred, so the question names the member just as the card shows them.
    const std::string name = s._txtFamilyName ? s._txtFamilyName->text() : s._partyMemberInfo->_familyName;
    OpenPartyWarning(TableManager::GetLocalizeString("UI_PARTY_EXPULSION_WARNING_TEXT", {name}), [uid] {
      if (cPartyData* party = PartyModel()) party->SendPkt_PartyKick(uid);
    });
  });
}

// Expects the slot number as int32_t, then the member. A short list, a wrong type or a null member
// returns before anything is stored, so the card keeps its previous member and picture.
void UISlot_PartyInfo_UserSlot::Setup(const engine::AnyArgs& args_) {
  int32_t index = 0;
  std::shared_ptr<cPartyMemberInfo> member;
  if (!args_ || args_->size() < 2 || !(*args_)[0].TryGet(index) || !(*args_)[1].TryGet(member) || !member) return;
  _slotIndex = index;
  _partyMemberInfo = std::move(member);
  RefreshAll();
}

void UISlot_PartyInfo_UserSlot::RefreshAll() {
  RefreshSelectButtonUI();
  RefreshCharacterUI();
  RefreshInfoUI();
}

uint64_t UISlot_PartyInfo_UserSlot::UserUid() const { return _partyMemberInfo ? _partyMemberInfo->_familyUid : 0; }

// Compares object identity and not names, which lets UIEntry_PartyInfo::OnPointerUp tell a press
// on a card from a press elsewhere. A null object matches no card.
bool UISlot_PartyInfo_UserSlot::IsSelectButton(const engine::GameObject* go) const {
  return go && _btnSelect && _btnSelect->gameObject() == go;
}

void UISlot_PartyInfo_UserSlot::RefreshSelectButtonUI() {
  DataManager* dm = DataManager::inst();
  cPartyData* party = PartyModel();
  // Kick and delegation are for the leader acting on somebody else. The controls are therefore off
  // on the leader's own card, on the cards a plain member sees, and when the party model or data
  // manager is missing.
  const bool usable = party && party->IsLeader() && dm && _partyMemberInfo && _partyMemberInfo->_familyUid != dm->FamilyUid();
  if (_btnSelect) _btnSelect->SetInteractable(usable);
  PartyShow(_btnKick, usable);
  PartyShow(_btnPartyLeaderDelegation, usable);
}

void UISlot_PartyInfo_UserSlot::RefreshCharacterUI() {
  DataManager* dm = DataManager::inst();
  if (!_partyMemberInfo || !dm) return;
  const auto& m = *_partyMemberInfo;
  // Another map, or the same map on another server, counts as away; the player's own card does
  // not. Example: with the player on map 5 of server 2, a member on map 5 of server 3 is away.
  const bool away = m._familyUid != dm->FamilyUid() &&
                    (m._terrainIdx != dm->curMapIndex() || m._serverId != static_cast<int64_t>(dm->ServerId()));
  // Away members keep their normal colour while the player is in an instance area.
  const bool grey = away && !IsPartyInstanceArea(dm->curMapAreaType());
  // Walks the portrait images and reads _charSlots at the same index, so _charSlots must be at
  // least as long as _imgCharFaces. A member with fewer characters than portraits, or with a
  // CharIdx of 0, has the remaining slots hidden.
  for (size_t i = 0; i < _imgCharFaces.size(); ++i) {
    const auto* hero = i < m._partyCharacterInfo.size() ? m._partyCharacterInfo[i].get() : nullptr;
    if (!hero || hero->CharIdx == 0) {
      PartyShow(_charSlots[i], false);
      continue;
    }
    PartyShow(_charSlots[i], true);
    if (_imgCharFaces[i]) _imgCharFaces[i]->SetColor(grey ? UISettings::COLOR_UI_DISABLE() : UISettings::COLOR_UI_ENABLE());
    engine::Ref<UISlot_PartyInfo_UserSlot> self(this);
    // The sprite may arrive after the card is gone, so the callback tests the card first and then
    // looks the slot up again by its index. A slot without an image is hidden, as it would have
    // nothing to show.
    UIManagerSprites::LoadPCFaceIcon(hero->CharIdx, [self, i](engine::Sprite* sprite) {
      if (!self || !self->_charSlots[i]) return;
      if (!self->_imgCharFaces[i]) {
        PartyShow(self->_charSlots[i], false);
        return;
      }
      self->_imgCharFaces[i]->SetSprite(sprite);
    });
  }
}

void UISlot_PartyInfo_UserSlot::RefreshInfoUI() {
  if (!_partyMemberInfo) return;
  const auto& m = *_partyMemberInfo;
  PartyLabel(_txtFamilyLv, Arvelin::Extensions::ToStringLevel(m._familyLevel));
  PartyPlayerLabel(_txtFamilyName, m._familyName);
  PartyLabel(_txtBattlePower, Arvelin::Extensions::ToStringStat(m._battlePower));
  const auto map = PartyMap(m._terrainIdx);
  // An unknown map writes an empty text, which also removes the area left over from the member the
  // card showed before.
  PartyLabel(_txtArea, map ? PartyText(map->MAP_TITLE_STRKEY) : std::string());
  PartyShow(_online, false);
}

// ---- Members and actions -----------------------------------------------------------

void UIEntry_PartyInfo::DeclareFields(engine::WidgetFields<UIEntry_PartyInfo>& f) {
  using E = UIEntry_PartyInfo;
  f.Field("_btnSetting", &E::_btnSetting);
  f.Field("_btnClose", &E::_btnClose);
  f.Field("_txtAdvantage", &E::_txtAdvantage);
  f.Field("_btnPromotion", &E::_btnPromotion);
  f.Field("_btnPromotion/_promotion", &E::_promotion);
  f.Field("_btnPromotion/_txtPromotionCool", &E::_txtPromotionCool);
  f.Field("_btnSummon", &E::_btnSummon);
  f.Field("_btnSummon/_txtSummon", &E::_txtSummon);
  f.Field("_btnInvite", &E::_btnInvite);
  f.Field("_searchPanel", &E::_searchPanel);
  f.Field("_searchPanel/_infSearchFamilyName", &E::_infSearchFamilyName);
  f.Field("_searchPanel/_btnSendInvite", &E::_btnSendInvite);
  f.Field("_btnLeave", &E::_btnLeave);
}

void UIEntry_PartyInfo::Awake() {
  Arvelin::UIEntry::Awake();
  _promotionCooltime = PartySystemValue("PARTY_PROMOTION_TIME");
  // The template may have set the window already; the parents are searched only when it has not.
  if (!_partyMain) _partyMain = engine::Ref<UIPopup_PartyMain>(gameObject()->GetComponentInParent<UIPopup_PartyMain>());
  // SlotSelect is reached through this link, so a card without it would ignore its select button.
  for (auto& card : _userSlots)
    if (card) card->_partyInfo = engine::Ref<UIEntry_PartyInfo>(this);

  PartyClick<UIEntry_PartyInfo>(_btnSetting, this, [](UIEntry_PartyInfo&) {
    // The party list stays shut on instance maps and on maps without parties, with a message. A
    // map the table lacks does nothing and shows no message.
    const auto map = PartyMap(PartyCurMap());
    if (!map) return;
    if (map->PARTY_TYPE == ePartyType::INSTANCE || map->PARTY_TYPE == ePartyType::UNABLE) {
      Utils::OpenMsg("ERRMSG_DUNGEON_PLAY_NOT_FUNCTION");
      return;
    }
    UIManager::OpenWindow<UIPopup_PartyList>();
  });
  PartyClick<UIEntry_PartyInfo>(_btnClose, this, [](UIEntry_PartyInfo&) { UIManager::CloseWindow<UIPopup_PartyMain>(false); });
  PartyClick<UIEntry_PartyInfo>(_btnPromotion, this, [](UIEntry_PartyInfo& e) { e.Promote(); });
  // The invite button only opens or closes the search panel; the request goes out with
  // _btnSendInvite.
  PartyClick<UIEntry_PartyInfo>(_btnInvite, this, [](UIEntry_PartyInfo& e) {
    if (e._searchPanel) PartyShow(e._searchPanel, !e._searchPanel->gameObject()->activeSelf());
  });
  PartyClick<UIEntry_PartyInfo>(_btnSendInvite, this, [](UIEntry_PartyInfo& e) {
    // An empty name sends nothing and leaves the panel open for another try.
    if (!e._infSearchFamilyName || e._infSearchFamilyName->text().empty()) return;
    if (cPartyData* party = PartyModel()) party->SendPkt_PartyInvite(e._infSearchFamilyName->text());
    // Cleared after the name has been read for the request, so the panel comes up blank the next
    // time.
    e._infSearchFamilyName->SetText("");
    PartyShow(e._searchPanel, false);
  });
  if (_infSearchFamilyName)
    _infSearchFamilyName->onEndEdit().AddListener([](const std::string&) {
      if (auto* bus = EventManager::inst()) bus->OnInputActive(true);
    });
  PartyClick<UIEntry_PartyInfo>(_btnLeave, this, [](UIEntry_PartyInfo&) {
    OpenPartyWarning(PartyText("UI_PARTY_WITHDRAW_WARNING_TEXT"), [] {
      if (cPartyData* party = PartyModel()) party->SendPkt_PartyLeave();
      // Closes at once and does not wait for the PARTY_LEAVE event.
      UIManager::CloseWindow<UIPopup_PartyMain>(false);
    });
  });
  PartyClick<UIEntry_PartyInfo>(_btnSummon, this, [](UIEntry_PartyInfo&) {
    cPartyData* party = PartyModel();
    // A list of one holds nobody else, so there is no one to summon or to move to.
    if (!party || party->PartyMemberInfos().size() <= 1) return;
    // One button does two jobs, matching the two text keys of ButtonsFor: the leader calls the
    // members over, a member goes to the leader.
    if (party->IsLeader())
      NetworkManager::inst().SendNtfyPartySummonMember();
    else
      party->SendPkt_PartyMoveLeader();
  });

  engine::Ref<UIEntry_PartyInfo> self(this);
  // Gives an empty list without a party model, which makes RefreshMemberUI hide the cards and not
  // leave old ones standing.
  const auto members = [] {
    cPartyData* party = PartyModel();
    return party ? party->PartyMemberInfos() : std::vector<std::shared_ptr<cPartyMemberInfo>>{};
  };
  rx::AddTo(EventManager::OnEventAsObservable<cPartyJoinEvent>(eEventType::PARTY_JOIN)
                .Subscribe([self, members](const std::shared_ptr<cPartyJoinEvent>& e) {
                  // The answer to a refused invitation is also a successful join event but has no
                  // party, so _hasParty is tested along with the result.
                  if (!self || !e || !e->_hasParty || e->_resultType != eNetResultType::SUCCESS) return;
                  self->RefreshMemberUI(members());
                  self->RefreshButtonUI();
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cPartyLeaveEvent>(eEventType::PARTY_LEAVE)
                .Subscribe([self](const std::shared_ptr<cPartyLeaveEvent>& e) {
                  // Handles the leave that still has a party. When none remains, UIPopup_PartyMain
                  // closes the window and a repaint would serve nothing.
                  if (self && e && e->_hasParty && e->_resultType == eNetResultType::SUCCESS) self->RefreshAll();
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::PARTY_CHANGE_LEADER)
                .Subscribe([self, members](const EventManager::Record&) {
                  if (!self) return;
                  // Both parts depend on who leads: the kick and delegation buttons on the cards,
                  // and the action buttons of the entry.
                  self->RefreshMemberUI(members());
                  self->RefreshButtonUI();
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cPartyAdvantageEvent>(eEventType::PARTY_ADVANTAGE)
                .Subscribe([self](const std::shared_ptr<cPartyAdvantageEvent>& e) {
                  if (self && e) self->RefreshAdvantageUI(e->_advantageExp, e->_advantageVis);
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::PARTY_REFRESH_SLOT)
                .Subscribe([self, members](const EventManager::Record&) {
                  if (self) self->RefreshMemberUI(members());
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cFamilyChangeNameEvent>(eEventType::USER_FAMILY_CHANGE_NAME)
                .Subscribe([self, members](const std::shared_ptr<cFamilyChangeNameEvent>& e) {
                  cPartyData* party = PartyModel();
                  // A new name matters only when the entry is visible and the family belongs to
                  // the party. A hidden entry catches up when ShowEntry calls Setup.
                  if (self && e && self->IsShow() && party && party->IsPartyMember(e->_familyUid))
                    self->RefreshMemberUI(members());
                }),
            this);
}

void UIEntry_PartyInfo::Setup(const engine::AnyArgs&) {
  // Requested before the repaint. RefreshAll shows the factors the model holds at this moment, and
  // a later PARTY_ADVANTAGE event overwrites them through the subscription in Awake.
  if (cPartyData* party = PartyModel()) party->RefreshAdvantage();
  RefreshAll();
}

void UIEntry_PartyInfo::RefreshAll() {
  cPartyData* party = PartyModel();
  RefreshButtonUI();
  if (party && party->PartyInfo()) RefreshAdvantageUI(party->PartyInfo()->_advantageExp, party->PartyInfo()->_advantageVis);
  RefreshMemberUI(party ? party->PartyMemberInfos() : std::vector<std::shared_ptr<cPartyMemberInfo>>{});
}

// Sets the action buttons from ButtonsFor and then puts the promotion button into its waiting or
// ready look. The selection is dropped first, even when there is no party. Without party info the
// buttons keep the state they had.
void UIEntry_PartyInfo::RefreshButtonUI() {
  _selected = nullptr;
  cPartyData* party = PartyModel();
  if (!party || !party->PartyInfo()) return;
  // Stays null when no member is marked as leader or the leader's map is unknown; ButtonsFor then
  // judges by the current map alone.
  party::MapRecord leaderMap;
  for (const auto& m : party->PartyMemberInfos())
    if (m && m->_isLeader) leaderMap = PartyMap(m->_terrainIdx);
  const party::ButtonStates s =
      party::ButtonsFor(party->IsLeader(), party->PartyInfo()->_partyInviteType, PartyMap(PartyCurMap()), leaderMap);
  PartyShow(_btnPromotion, s.promotion);
  PartyShow(_btnInvite, s.invite);
  PartyLabel(_txtSummon, PartyText(s.summonKey));
  PartyShow(_btnSummon, s.summon);
  PartyShow(_btnSetting, true);
  PartyShow(_btnClose, true);
  PartyShow(_btnLeave, true);
  // The cool time is kept by CooltimeManager under the party's key and not in this entry. An entry
  // shown again during the wait therefore picks it up with the time that is left.
  if (CooltimeManager::HasCooltime(eCooltimeType::PARTY_PROMOTION, GetPartyCooltimeSubKey())) {
    StartRoutine(PromotionCooldown());
  } else {
    if (_btnPromotion) _btnPromotion->SetInteractable(true);
    PartyShow(_promotion, true);
    PartyShow(_txtPromotionCool, false);
  }
}

// Joins both advantages into one line. Example: factors 1.2 and 0.9 give the experience bonus text
// with 20, a comma, and the vis penalty text with 10.
void UIEntry_PartyInfo::RefreshAdvantageUI(float exp, float vis) {
  const party::Advantage e = party::ExpAdvantage(exp);
  const party::Advantage v = party::VisAdvantage(vis);
  PartyLabel(_txtAdvantage, TableManager::GetLocalizeString(e.key, {e.percent}) + ", " +
                              TableManager::GetLocalizeString(v.key, {v.percent}));
}

// Pairs cards and members by index. With four cards and two members, cards 0 and 1 are set up and
// cards 2 and 3 are hidden. A null member hides its card, and members beyond the last card are not
// shown.
void UIEntry_PartyInfo::RefreshMemberUI(const std::vector<std::shared_ptr<cPartyMemberInfo>>& members) {
  for (size_t i = 0; i < _userSlots.size(); ++i) {
    if (!_userSlots[i]) continue;
    const bool shown = i < members.size() && members[i];
    PartyShow(_userSlots[i], shown);
    if (shown) _userSlots[i]->Setup(engine::AnyList{engine::Any(static_cast<int32_t>(i)), engine::Any(members[i])});
  }
}

std::string UIEntry_PartyInfo::GetPartyCooltimeSubKey() const {
  cPartyData* party = PartyModel();
  // Party 42 gives PARTY_ID_42, so the wait belongs to one party and does not carry over to the
  // next. Without a party model the id is 0.
  return party::PromotionSubKey(party ? party->PartyId() : 0);
}

void UIEntry_PartyInfo::Promote() {
  cPartyData* party = PartyModel();
  // The flag covers the time between press and answer. No cool time is recorded yet, so a
  // RefreshButtonUI in between can make the button pressable again, and the flag is what then
  // stops a second advert.
  if (!party || _promotionSending) return;
  // The cool time waits for the line to go out: an advert the hub never
  // took must not lock the button (the player was asked to try again).
  _promotionSending = true;
  if (_btnPromotion) _btnPromotion->SetInteractable(false);
  engine::Ref<UIEntry_PartyInfo> self(this);
  NetworkManager::inst().SendChatWorld(
      party::PromotionMessage(Utils::GetCensoredMessage(party->PromotionText()), party->PartyId()),
      [self](eNetResultType result) {
        if (!self) return;
        self->_promotionSending = false;
        // Only NOT_CONNECTED means the line did not go out, so only then is the button given back.
        // Other results start the cool time, including ones that are not SUCCESS.
        if (result == eNetResultType::NOT_CONNECTED) {
          if (self->_btnPromotion) self->_btnPromotion->SetInteractable(true);
          return;
        }
        self->StartPromotionCooltime();
      });
}

void UIEntry_PartyInfo::StartPromotionCooltime() {
  // Must be recorded before the routine starts, because PromotionCooldown reads its end time from
  // this entry.
  CooltimeManager::StartCooltime(eCooltimeType::PARTY_PROMOTION, GetPartyCooltimeSubKey(),
                                 static_cast<float>(_promotionCooltime));
  StartRoutine(PromotionCooldown());
}

// Shows the seconds left in place of the promotion label and restores the button when the time is
// over. It is started after an advert went out, and by RefreshButtonUI when a wait is already
// running.
engine::Routine UIEntry_PartyInfo::PromotionCooldown() {
  // Kept for the whole wait, so the cool time removed at the end is the one this routine began
  // with, even if the player has changed party meanwhile.
  const std::string key = GetPartyCooltimeSubKey();
  const float end = CooltimeManager::GetCooltime(eCooltimeType::PARTY_PROMOTION, key)._endTime;
  const std::string format = PartyText("UI_PARTY_PROMOTION_COLTIME_TEXT");
  if (_btnPromotion) _btnPromotion->SetInteractable(false);
  PartyShow(_promotion, false);
  PartyShow(_txtPromotionCool, true);
  // Measured against the stored end time and not by adding up the pauses, so late wake-ups do not
  // stretch the wait.
  while (engine::Time::realtimeSinceStartup() < end) {
    const float left = end - engine::Time::realtimeSinceStartup();
    // The cast cuts off the fraction: 4.9 seconds left shows 4, and the last second shows 0.
    PartyLabel(_txtPromotionCool, runtime::Format(format, {static_cast<int32_t>(left)}));
    co_await engine::WaitForSeconds{0.25f};
  }
  if (_btnPromotion) _btnPromotion->SetInteractable(true);
  PartyShow(_promotion, true);
  PartyShow(_txtPromotionCool, false);
  CooltimeManager::RemoveCooltime(eCooltimeType::PARTY_PROMOTION, key);
}

void UIEntry_PartyInfo::SlotSelect(UISlot_PartyInfo_UserSlot* card) { _selected = engine::Ref<UISlot_PartyInfo_UserSlot>(card); }

void UIEntry_PartyInfo::OnPointerUp(engine::PointerEventData&) {
  // Releasing the pointer on a card's select button keeps the selection; releasing it with
  // anything else selected, or nothing, clears it.
  engine::GameObject* current = engine::EventSystem::currentSelectedGameObject();
  for (const auto& card : _userSlots)
    if (card && card->IsSelectButton(current)) return;
  _selected = nullptr;
}

// ---- Settings --------------------------------------------------------------------

void UIEntry_PartySetting::DeclareFields(engine::WidgetFields<UIEntry_PartySetting>& f) {
  using E = UIEntry_PartySetting;
  f.Field("_btnExit", &E::_btnExit);
  f.Field("_btnConfirm", &E::_btnConfirm);
  f.Field("_btnConfirm/_txtConfirmBtn", &E::_txtConfirmBtn);
  f.Field("_btnCancel", &E::_btnCancel);
  f.Field("_tglAutoJoin", &E::_tglAutoJoin);
  f.Field("_tglApprovalJoin", &E::_tglApprovalJoin);
  f.Field("_tglAllInvitation", &E::_tglAllInvitation);
  f.Field("_tglLeaderOnlyInvitation", &E::_tglLeaderOnlyInvitation);
  f.Field("_tglLevelLimitApply", &E::_tglLevelLimitApply);
  f.Field("_sldLv", &E::_sldLv);
  f.Field("_txtMinLv", &E::_txtMinLv);
  f.Field("_txtMaxLv", &E::_txtMaxLv);
  f.Field("_infPromotionMsg", &E::_infPromotionMsg);
}

// Prepares one visit to the settings. It fills the fields, then records join type, invitation
// type, text and level range as the baseline that Confirm compares with. The confirm button is
// enabled again here, since Confirm disables it when it asks for a new party.
void UIEntry_PartySetting::Setup(const engine::AnyArgs&) {
  // The bits gather during a visit, so leftovers of the last one must not mark something as
  // changed.
  _changeType = 0;
  cPartyData* party = PartyModel();
  DataManager* dm = DataManager::inst();
  const bool hasParty = party && party->HasParty();
  PartyLabel(_txtConfirmBtn, PartyText(hasParty ? "UI_OK_BUTTON" : "UI_SETTING_BUTTON"));
  if (_btnConfirm) _btnConfirm->SetInteractable(true);
  std::string text = party ? party->PromotionText() : std::string();
  // A player who has no advert text yet is offered a standard one with their family name in it.
  if (text.empty())
    text = TableManager::GetLocalizeString("MSG_PARTY_PROMOTION", {dm ? dm->FamilyName() : std::string()});
  if (_infPromotionMsg) _infPromotionMsg->SetText(text);
  _preJoinType = _joinType;
  _preInvitationType = _invitationType;
  // Read back from the field, which may not hold the text exactly as given. Comparing with the
  // original string could then report a change the player never made.
  _prePromotionMsg = _infPromotionMsg ? _infPromotionMsg->text() : text;

  const auto lo = static_cast<uint16_t>(PartySystemValue("PARTY_FAMILY_LEVEL_LIMIT_MIN"));
  const auto hi = static_cast<uint16_t>(PartySystemValue("PARTY_FAMILY_LEVEL_LIMIT_MAX"));
  uint16_t initMin = lo, initMax = hi;
  // With a party the slider's present range is the starting point; without one it is the whole
  // range the table allows.
  if (hasParty && _sldLv) {
    initMin = static_cast<uint16_t>(runtime::FloatToInt32(_sldLv->MinGaugeVal()));
    initMax = static_cast<uint16_t>(runtime::FloatToInt32(_sldLv->MaxGaugeVal()));
  }
  _preMinLv = initMin;
  _preMaxLv = initMax;
  if (_txtMinLv && _sldLv) {
    PartyLabel(_txtMinLv, std::to_string(initMin));
    PartyLabel(_txtMaxLv, std::to_string(initMax));
    engine::Ref<UIEntry_PartySetting> self(this);
    // The chosen range comes first and the outer limits second. The two callbacks repaint the
    // labels as the handles move, and the labels were filled above so that they are right before
    // the first move.
    _sldLv->Setup(initMin, initMax, lo, hi, {},
                  [self](float v) {
                    if (self) PartyLabel(self->_txtMinLv, std::to_string(runtime::FloatToInt32(v)));
                  },
                  [self](float v) {
                    if (self) PartyLabel(self->_txtMaxLv, std::to_string(runtime::FloatToInt32(v)));
                  });
    // Set without notice because the listener from Bind would add the LEVEL bit, although the
    // player has touched nothing.
    if (_tglLevelLimitApply) _tglLevelLimitApply->SetIsOnWithoutNotify(true);
    _sldLv->InteractableControl(true);
  }
}

engine::Routine UIEntry_PartySetting::Start() {
  Bind();
  return {};
}

// Adds the listeners once; a second call returns at the flag, as doubled listeners would send a
// request twice for one press.
void UIEntry_PartySetting::Bind() {
  if (_bound) return;
  _bound = true;
  engine::Ref<UIEntry_PartySetting> self(this);
  // A bound toggle reports its state once, as if it had just changed.
  const auto bind = [](const engine::Ref<Arvelin::UIToggle>& toggle, std::function<void(bool)> act) {
    if (!toggle) return;
    toggle->onValueChanged().AddListener(act);
    // This first report takes _joinType and _invitationType over from the toggles, so both match
    // the screen before the player changes anything.
    act(toggle->isOn());
  };
  bind(_tglAutoJoin, [self](bool on) {
    // Only the toggle that goes on writes the type. Its partner going off is ignored, so it does
    // not matter which of the two reports first.
    if (self && on) self->_joinType = eNetPartyJoinType::AUTO;
  });
  bind(_tglApprovalJoin, [self](bool on) {
    if (self && on) self->_joinType = eNetPartyJoinType::APPROVE;
  });
  bind(_tglAllInvitation, [self](bool on) {
    if (self && on) self->_invitationType = eNetPartyInviteType::EVERYONE;
  });
  bind(_tglLeaderOnlyInvitation, [self](bool on) {
    if (self && on) self->_invitationType = eNetPartyInviteType::LEADER;
  });
  bind(_tglLevelLimitApply, [self](bool on) {
    if (!self) return;
    // Marked whether the limit is switched on or off. The bit is only ever added here, so
    // switching back does not take it away.
    self->_changeType |= static_cast<uint8_t>(eNetPartyChangeType::LEVEL);
    if (self->_sldLv) self->_sldLv->InteractableControl(on);
  });
  if (_infPromotionMsg)
    _infPromotionMsg->onEndEdit().AddListener([](const std::string&) {
      if (auto* bus = EventManager::inst()) bus->OnInputActive(true);
    });
  const auto hide = [](UIEntry_PartySetting& e) { e.gameObject()->SetActive(false); };
  PartyClick<UIEntry_PartySetting>(_btnExit, this, hide);
  PartyClick<UIEntry_PartySetting>(_btnCancel, this, hide);
  PartyClick<UIEntry_PartySetting>(_btnConfirm, this, [](UIEntry_PartySetting& e) { e.Confirm(); });
  // Ends the create path of Confirm, which leaves the entry open until the party exists.
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::PARTY_CREATE).Subscribe([self](const EventManager::Record&) {
    if (self) self->gameObject()->SetActive(false);
  }),
            this);
}

// Does one of two things. Without a party it asks for a new one and waits for PARTY_CREATE to hide
// the entry. With a party it gathers the changes since Setup and sends them in one message,
// provided there are any and the player leads.
void UIEntry_PartySetting::Confirm() {
  cPartyData* party = PartyModel();
  if (!party) return;
  const float low = _sldLv ? _sldLv->MinGaugeVal() : 0.0f;
  const float high = _sldLv ? _sldLv->MaxGaugeVal() : 0.0f;
  const auto minLv = static_cast<uint16_t>(runtime::FloatToInt32(low));
  const auto maxLv = static_cast<uint16_t>(runtime::FloatToInt32(high));
  const std::string input = _infPromotionMsg ? _infPromotionMsg->text() : std::string();

  if (!party->HasParty()) {
    // The slider counts only while the limit toggle is on; otherwise the new party is open to the
    // full range from the table.
    uint16_t lo = static_cast<uint16_t>(PartySystemValue("PARTY_FAMILY_LEVEL_LIMIT_MIN"));
    uint16_t hi = static_cast<uint16_t>(PartySystemValue("PARTY_FAMILY_LEVEL_LIMIT_MAX"));
    if (_tglLevelLimitApply && _tglLevelLimitApply->isOn() && _sldLv) {
      lo = minLv;
      hi = maxLv;
    }
    party->SendPkt_PartyCreate(eNetPartyType::NORMAL, _joinType, _invitationType, Utils::GetCensoredMessage(input), 0,
                               eNetMapDifficulty::NONE, false, PartyCurMap(), lo, hi);
    // Holds back a second request while the first is under way; Setup enables the button again.
    if (_btnConfirm) _btnConfirm->SetInteractable(false);
    return;
  }

  // The message carries all settings, and these bits say which of them differ from the baseline.
  // Example: editing only the advert sets TEXT alone, and so does changing it from empty to one
  // word.
  if (_joinType != _preJoinType) _changeType |= static_cast<uint8_t>(eNetPartyChangeType::JOIN_TYPE);
  if (_invitationType != _preInvitationType) _changeType |= static_cast<uint8_t>(eNetPartyChangeType::INVITE_TYPE);
  if (minLv != _preMinLv || maxLv != _preMaxLv) _changeType |= static_cast<uint8_t>(eNetPartyChangeType::LEVEL);
  if (input != _prePromotionMsg) _changeType |= static_cast<uint8_t>(eNetPartyChangeType::TEXT);
  // Tested before the leader check, so a member who changed nothing can confirm and simply closes
  // the entry.
  if (_changeType == 0) {
    gameObject()->SetActive(false);
    return;
  }
  if (!party->IsLeader()) {
    Utils::Popups().OpenMessagePanel(PartyText("ERRMSG_NOT_PARTY_LEADER"), std::nullopt);
    return;
  }
  _preMinLv = minLv;
  _preMaxLv = maxLv;
  std::string text = Utils::GetCensoredMessage(input);
  // The censored text goes into the model as well, so the next Setup offers what was really sent
  // and not the raw input.
  party->SetPromotionText(text);
  NetworkManager::inst().SendNtfyPartyChangeSetting(_joinType, _invitationType, std::move(text), minLv, maxLv,
                                                     static_cast<eNetPartyChangeType>(_changeType));
  UIManager::OpenWindow<UIPopup_PartyMain>(
      engine::AnyList{engine::Any(UIPopup_PartyMain::ePartyEntryType::PARTY_INFO)});
  gameObject()->SetActive(false);
}

// ---- Invitation cards ------------------------------------------------------------

namespace {
// Cards beyond this many waiting are answered as timed out at once.
constexpr size_t kMaxWaitingCards = 64;
}  // namespace

void UISystem_NtfyPartyInvite::DeclareFields(engine::WidgetFields<UISystem_NtfyPartyInvite>& f) {
  using W = UISystem_NtfyPartyInvite;
  f.Field("_anim", &W::_anim);
  f.Field("_canvasGroup", &W::_canvasGroup);
  f.Field("_txtInfo", &W::_txtInfo);
  f.Field("_sldProgress", &W::_sldProgress);
  f.Field("_btnContirm", &W::_btnContirm);
  f.Field("_btnCancel", &W::_btnCancel);
}

void UISystem_NtfyPartyInvite::Awake() {
  UISystem::Awake();
  PartyClick<UISystem_NtfyPartyInvite>(_btnContirm, this, [](UISystem_NtfyPartyInvite& w) { w.Answer(true); });
  PartyClick<UISystem_NtfyPartyInvite>(_btnCancel, this, [](UISystem_NtfyPartyInvite& w) { w.Answer(false); });
  engine::Ref<UISystem_NtfyPartyInvite> self(this);
  const auto onParty = [self](const std::shared_ptr<cPartyEventBase>& e) {
    // Once the player has created a party the invitations are settled and the window goes. The
    // cards still waiting are answered in ClearData, which Final calls.
    if (self && e && e->_resultType == eNetResultType::SUCCESS) self->Destroy();
  };
  rx::AddTo(EventManager::OnEventAsObservable<cPartyEventBase>(eEventType::PARTY_CREATE).Subscribe(onParty), this);
  // A refused invitation's answer is a successful join event too, with no
  // party: the cards still waiting stay.
  rx::AddTo(EventManager::OnEventAsObservable<cPartyJoinEvent>(eEventType::PARTY_JOIN)
                .Subscribe([self](const std::shared_ptr<cPartyJoinEvent>& e) {
                  if (self && e && e->_resultType == eNetResultType::SUCCESS && e->_hasParty) self->Destroy();
                }),
            this);
}

void UISystem_NtfyPartyInvite::Push(eNtfyType type, uint64_t partyId, uint64_t userUid, int32_t familyLevel,
                                    const std::string& familyName) {
  // Translates the public type into the internal one; whatever is not Invite becomes Participate.
  // The level is narrowed to 16 bits.
  Push(type == eNtfyType::Invite ? eType::Invite : eType::Participate, partyId, userUid,
       static_cast<int16_t>(familyLevel), familyName);
}

// Takes in a card and shows it at once when none is running. It goes through the queue in that
// case too, so cards appear strictly in the order they came.
void UISystem_NtfyPartyInvite::Push(eType type, uint64_t partyId, uint64_t userUid, int16_t familyLv,
                                    std::string familyName) {
  sNtfyPartyInviteInfo card{type, partyId, userUid, familyLv, std::move(familyName)};
  // After Final the card is dropped without an answer, as the window can no longer show it.
  if (_final) return;
  // The card on screen has already left the queue and is not counted. With 64 waiting behind it,
  // the next one is answered as closed and the queue stays as it is.
  if (_ntfyPartyInviteInfos.size() >= kMaxWaitingCards) {
    MyDebug::LogErrorFormat("UISystem_NtfyPartyInvite : {0} cards waiting, one answered as timed out",
                            {static_cast<int32_t>(kMaxWaitingCards)});
    CloseAnswer(card);
    return;
  }
  _ntfyPartyInviteInfos.push_back(std::move(card));
  if (!_isRuuning) {
    sNtfyPartyInviteInfo next = std::move(_ntfyPartyInviteInfos.front());
    _ntfyPartyInviteInfos.pop_front();
    ShowInvitationCard(std::move(next));
  }
}

void UISystem_NtfyPartyInvite::ShowInvitationCard(sNtfyPartyInviteInfo card) {
  // The field screen may only have loaded the window: a card on screen needs it open.
  if (!IsShow()) UIManager::OpenWindow<UISystem_NtfyPartyInvite>();
  // Hidden while the contents change hands, because the label still holds the previous card's text
  // until the tween's first step.
  if (_canvasGroup) _canvasGroup->SetAlpha(0.0f);
  _curNtfyPartyInviteInfo = std::move(card);
  // From here on Push only queues, and Answer and TimedOut are let through.
  _isRuuning = true;
  PartyShow(_btnContirm, true);
  PartyShow(_btnCancel, true);
  if (_anim) _anim->Play();
  // The appearance clip fades the card in; headless clips carry no curves, so
  // its end state is set here.
  if (_canvasGroup) _canvasGroup->SetAlpha(1.0f);
  // The previous card's tween has to stop first; if it ran on, its end would call TimedOut and
  // close the card that has just appeared.
  _tween.Dispose();
  engine::Ref<UISystem_NtfyPartyInvite> self(this);
  _tween = UpdateManager::OnValueUpdate(this, 0.0f, kAnswerSeconds, kAnswerSeconds)
               .Subscribe(
                   [self](const float& x) {
                     if (!self) return;
                     const auto& c = self->_curNtfyPartyInviteInfo;
                     // The card is read from the member at each step, so text and buttons always
                     // refer to the same current card. The number falls while the bar fills: at x
                     // = 3.2 the text shows 7 and the slider stands at 3.2.
                     const char* key = c.Type == eType::Invite ? "UI_PARTY_INVITE_TEXT" : "UI_PARTY_PARTICIPATION_TEXT";
                     PartyPlayerLabel(self->_txtInfo,
                                    TableManager::GetLocalizeString(
                                        key, {Arvelin::Extensions::ToStringLevel(c.familyLv), c.familyName,
                                              party::CardSecondsLeft(x)}));
                     if (self->_sldProgress) self->_sldProgress->SetValue(x);
                   },
                   [self] {
                     if (self) self->TimedOut();
                   });
}

// Answers a card nobody decided on. An invitation has a CLOSE of its own, apart from REFUSE, while
// a request to join knows only yes or no and gets a no. Without a party model nothing is sent.
void UISystem_NtfyPartyInvite::CloseAnswer(const sNtfyPartyInviteInfo& card) {
  cPartyData* party = PartyModel();
  if (!party) return;
  if (card.Type == eType::Invite)
    party->SendPkt_PartyInviteAnswer(eNetPartyInviteAnswerType::CLOSE, card.partyId);
  else
    party->SendPkt_PartyJoinRes(card.partyId, card.userUid, false);
}

void UISystem_NtfyPartyInvite::Answer(bool accept) {
  // Without a running card the member holds an old or empty one, and a late press must not answer
  // that.
  if (!_isRuuning) return;
  cPartyData* party = PartyModel();
  // Copied, since sending may set off events that end in ClearData, which resets the member.
  const sNtfyPartyInviteInfo card = _curNtfyPartyInviteInfo;
  if (party) {
    if (card.Type == eType::Invite)
      party->SendPkt_PartyInviteAnswer(accept ? eNetPartyInviteAnswerType::ACCEPT : eNetPartyInviteAnswerType::REFUSE,
                                       card.partyId);
    else
      party->SendPkt_PartyJoinRes(card.partyId, card.userUid, accept);
  }
  // Accepting ends the window, and with it the cards still queued. A refusal concerns this card
  // only, so the next one follows.
  if (accept) {
    Destroy();
    return;
  }
  ShowNextInvitationCard();
}

// The tween's end is treated like a card closed without a choice, after which the queue moves on.
void UISystem_NtfyPartyInvite::TimedOut() {
  if (!_isRuuning) return;
  CloseAnswer(_curNtfyPartyInviteInfo);
  if (_canvasGroup) _canvasGroup->SetAlpha(0.0f);
  // Cleared before the next card is fetched, so if the queue is empty the window is left with no
  // running card. ShowInvitationCard sets it again otherwise.
  _isRuuning = false;
  ShowNextInvitationCard();
}

// An empty queue takes the window down; it is not kept open for cards to come.
void UISystem_NtfyPartyInvite::ShowNextInvitationCard() {
  if (_ntfyPartyInviteInfos.empty()) {
    Destroy();
    return;
  }
  sNtfyPartyInviteInfo next = std::move(_ntfyPartyInviteInfos.front());
  _ntfyPartyInviteInfos.pop_front();
  ShowInvitationCard(std::move(next));
}

void UISystem_NtfyPartyInvite::Destroy() {
  // Final sets the flag, so a request made while the window is already being taken down is not
  // repeated.
  if (_final) return;
  Arvelin::BaseUIManager::DestroyWindow(&UISystem_NtfyPartyInvite::StaticType());
}

// Answers the queued cards as closed, so that their senders are not left waiting, and resets the
// current card without sending anything for it.
void UISystem_NtfyPartyInvite::ClearData() {
  while (!_ntfyPartyInviteInfos.empty()) {
    CloseAnswer(_ntfyPartyInviteInfos.front());
    _ntfyPartyInviteInfos.pop_front();
  }
  _curNtfyPartyInviteInfo = {};
  _isRuuning = false;
}

void UISystem_NtfyPartyInvite::Final(engine::AnyArgs args_) {
  UISystem::Final(std::move(args_));
  // Set before ClearData: the answers sent there may set off events that push a card or call
  // Destroy, and both stop at this flag.
  _final = true;
  ClearData();
  // Stopped so that no step or timeout reaches the window after this.
  _tween.Dispose();
}

// ---- Leader expulsion ----------------------------------------------------------------

void UISystem_LeaderExpulsion::DeclareFields(engine::WidgetFields<UISystem_LeaderExpulsion>& f) {
  using W = UISystem_LeaderExpulsion;
  f.Field("_anim", &W::_anim);
  f.Field("_canvasGroup", &W::_canvasGroup);
  f.Field("_txtInfo", &W::_txtInfo);
  f.Field("_sldProgress", &W::_sldProgress);
}

VORN_OPEN_SHAPE(UISystem_LeaderExpulsion, Args<>)
void UISystem_LeaderExpulsion::Open(engine::AnyArgs args_) {
  UISystem::Open(std::move(args_));
  if (_canvasGroup) _canvasGroup->SetAlpha(0.0f);
  if (_anim) _anim->Play();
  // The appearance clip's end state (headless clips carry no curves).
  if (_canvasGroup) _canvasGroup->SetAlpha(1.0f);
  // A second opening while the notice is still counting starts from zero; the old tween would
  // otherwise go on writing to the same label and bar.
  _tween.Dispose();
  engine::Ref<UISystem_LeaderExpulsion> self(this);
  _tween = UpdateManager::OnValueUpdate(this, 0.0f, kSeconds, kSeconds)
               .Subscribe(
                   [self](const float& x) {
                     if (!self) return;
                     PartyLabel(self->_txtInfo, TableManager::GetLocalizeString("UI_DUNGEONPARTY_LEADER_EXPULSION",
                                                                               {party::CardSecondsLeft(x)}));
                     if (self->_sldProgress) self->_sldProgress->SetValue(x);
                   },
                   // Invisible until the party model closes it.
                   [self] {
                     if (self && self->_canvasGroup) self->_canvasGroup->SetAlpha(0.0f);
                   });
}

void UISystem_LeaderExpulsion::Close(engine::AnyArgs args_) {
  UISystem::Close(std::move(args_));
  // Stopped with the window, so the countdown does not go on repainting a closed notice.
  _tween.Dispose();
  if (_canvasGroup) _canvasGroup->SetAlpha(0.0f);
}

void UISystem_LeaderExpulsion::Final(engine::AnyArgs args_) {
  UISystem::Final(std::move(args_));
  _tween.Dispose();
}

// ---- Templates ---------------------------------------------------------------------

void BuildPartySettingParts(engine::TemplateContext& t, const std::string& path, UIEntry_PartySetting& e) {
  // One join rule and one invitation rule at a time; the first of each is on.
  for (auto pair : {std::pair{e._tglAutoJoin.Get(), e._tglApprovalJoin.Get()},
                    std::pair{e._tglAllInvitation.Get(), e._tglLeaderOnlyInvitation.Get()}}) {
    // The pair must be bound already, as both toggles are used without a test. The tab set sits on
    // the parent of the first one, and index 0 starts the settings with automatic joining and
    // invitations by everyone.
    BuildTabSet(*pair.first->transform()->parent()->gameObject(), {pair.first, pair.second}, 0);
  }
  e._tglLevelLimitApply->SetIsOnWithoutNotify(true);
  // The range picker (its handles and fill come with it) over the whole level range.
  UIDoubleSlider* range = t.Widget<UIDoubleSlider>(path + "/_sldLv");
  e._sldLv = range;
  // Levels have no fractions, so the handles are limited to whole numbers before the range is set.
  range->_wholeNumbers = true;
  const auto lo = static_cast<float>(PartySystemValue("PARTY_FAMILY_LEVEL_LIMIT_MIN"));
  const auto hi = static_cast<float>(PartySystemValue("PARTY_FAMILY_LEVEL_LIMIT_MAX"));
  // Chosen range and limits are the same here, and no label callbacks are given;
  // UIEntry_PartySetting::Setup adds those when the entry is shown.
  range->Setup(lo, hi, lo, hi, {});
}

void RegisterPartyTemplates() {
  RegisterPartyListTemplates();
  RegisterWindowTemplate<UIPopup_PartyMain>([](engine::TemplateContext& t, UIPopup_PartyMain& w) {
    UIEntry_PartyInfo* info = w._partyInfo.Get();
    // The template may ask for another number of cards; kMemberCards is the default. Members
    // without a card are not shown, so this number bounds the visible party.
    const int cards = t.Value("cards", static_cast<int>(UIEntry_PartyInfo::kMemberCards));
    for (int i = 0; i < cards; ++i) {
      auto* card = t.Widget<UISlot_PartyInfo_UserSlot>("_partyInfo/_userSlots/" + std::to_string(i));
      // Awake of the entry sets the same link for its cards; here it is in place as soon as the
      // card exists.
      card->_partyInfo = engine::Ref<UIEntry_PartyInfo>(info);
      info->_userSlots.emplace_back(card);
    }
    info->_partyMain = engine::Ref<UIPopup_PartyMain>(&w);
    BuildPartySettingParts(t, "_partySetting", *w._partySetting);
    PartyShow(info->_searchPanel, false);
    LayOutPartsOnGrid(w.transform());
    // Comes last, when all parts are built and laid out, so the window starts with no active entry
    // until ShowEntry picks one.
    w.AllDisable();
  });
  RegisterWindowTemplate<UISystem_LeaderExpulsion>([](engine::TemplateContext& t, UISystem_LeaderExpulsion& w) {
    LayOutPartsOnGrid(w.transform());
    // The clip has a name and a length but no curves, with 0.3 as the default length. That is why
    // Open sets the final alpha itself.
    if (w._anim) w._anim->AddClip({"LeaderExpulsion", t.Value("clipLength", 0.3f), {}, false, {}});
    w._sldProgress->SetMinValue(0.0f);
    // The bar spans the same range as the tween, so x goes into SetValue without scaling.
    w._sldProgress->SetMaxValue(UISystem_LeaderExpulsion::kSeconds);
  });
  RegisterWindowTemplate<UISystem_NtfyPartyInvite>([](engine::TemplateContext& t, UISystem_NtfyPartyInvite& w) {
    LayOutPartsOnGrid(w.transform());
    if (w._anim) w._anim->AddClip({"Ntfy_PartyInvite", t.Value("clipLength", 0.3f), {}, false, {}});
    // As with the expulsion notice, the bar's range equals the tween's, here the time allowed for
    // an answer.
    if (w._sldProgress) {
      w._sldProgress->SetMinValue(0.0f);
      w._sldProgress->SetMaxValue(UISystem_NtfyPartyInvite::kAnswerSeconds);
    }
  });
}

}  // namespace VORN
