/*
 * Runs the lobby's settings tab and two request lists: players asking to join the guild, and the
 * player's own requests to other guilds. The tab holds two sub-pages and shows one at a time,
 * driven by toggles that Update compares with their state in the frame before. The lists turn
 * records into argument rows for a loop list, whose slots read them back by position in their
 * Setup. The player's own requests are fetched once through the matching panel and held until
 * ClearData, so that searching and going back to the full list need no new request.
 */
#include <algorithm>

#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "messages/c2wb/Guild_records.h"
#include "messages/common/GuildRecords_records.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/RichTextEscape.h"
#include "shell/events/EventRecords.h"
#include "tables/TableManager.h"
#include "tables/gen/cContentsOpenTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/guild/GuildPages.h"
#include "ui/screens/guild/UIPanel_GuildLobby.h"
#include "ui/screens/guild/UIPanel_GuildMatching.h"

namespace VORN {

// ---- Settings tab ---------------------------------------------------------------------

void UIEntry_GuildSetting::DeclareFields(engine::WidgetFields<UIEntry_GuildSetting>& f) {
  using S = UIEntry_GuildSetting;
  f.Field("_contentsToggle", &S::_contentsToggle);
  // The entry numbers match the toggle indexes and PageAt: 0 is the management page, 1 the tax
  // page.
  f.Field<UIEntry_GuildManageMentInfo>("_contentsEntry/0", &S::_manageInfo);
  f.Field<UIEntry_GuildTaxMemberInfo>("_contentsEntry/1", &S::_taxInfo);
}

void UIEntry_GuildSetting::Awake() {
  UIEntry_GuildPage::Awake();
  const auto* contents = TableManager::contentsOpenTable();
  const bool taxOpen = contents && contents->IsOpenContents(eContentsType::GUILD_TAXDISTRIBUTE) == 1;
  // Without the contents table the tax toggle is hidden as well.
  if (_contentsToggle[1]) _contentsToggle[1]->gameObject()->SetActive(taxOpen);
  // Starting from the present state keeps a toggle that is already on from counting as newly
  // turned on in the first Update.
  for (size_t i = 0; i < kPages; ++i) _seenOn[i] = _contentsToggle[i] && _contentsToggle[i]->isOn();
}

// Null for an index without a page and for a page that is not bound, so callers test the result.
UIEntry_GuildPage* UIEntry_GuildSetting::PageAt(size_t i) const {
  if (i == 0) return _manageInfo.Get();
  if (i == 1) return _taxInfo.Get();
  return nullptr;
}

// The tax screen casts this result to find out whether its page is the current one, so _curUIType
// must follow the page on show.
Arvelin::UIEntry* UIEntry_GuildSetting::GetUIEntry() const { return PageAt(static_cast<size_t>(_curUIType)); }

void UIEntry_GuildSetting::ShowPage(size_t i) {
  // The old page is hidden before _curUIType changes, because afterwards PageAt could no longer
  // find it.
  if (UIEntry_GuildPage* shown = PageAt(static_cast<size_t>(_curUIType))) shown->gameObject()->SetActive(false);
  _curUIType = static_cast<eGuildContentsType>(i);
  if (UIEntry_GuildPage* page = PageAt(i)) {
    // Set up while still hidden, so the page is filled before it appears.
    page->Setup(std::nullopt);
    page->gameObject()->SetActive(true);
  }
}

// The sub-page toggles are watched a frame at a time: a toggle seen turning on
// brings its page.
void UIEntry_GuildSetting::Update() {
  for (size_t i = 0; i < kPages; ++i) {
    const bool on = _contentsToggle[i] && _contentsToggle[i]->isOn();
    // Only the change from off to on counts. A toggle turning off leaves its page up until another
    // one turns on.
    if (on && !_seenOn[i]) ShowPage(i);
    _seenOn[i] = on;
  }
}

void UIEntry_GuildSetting::Setup(const engine::AnyArgs& /*args_*/) {
  _curUIType = eGuildContentsType::SETTING;
  // Both pages are hidden first, as either may still be active from an earlier visit.
  for (size_t i = 0; i < kPages; ++i)
    if (UIEntry_GuildPage* page = PageAt(i)) page->gameObject()->SetActive(false);
  if (_contentsToggle[0]) _contentsToggle[0]->SetIsOn(true);
  // Read again after SetIsOn: otherwise the next Update would take the first toggle as newly on
  // and set its page up a second time.
  for (size_t i = 0; i < kPages; ++i) _seenOn[i] = _contentsToggle[i] && _contentsToggle[i]->isOn();
  if (UIEntry_GuildPage* page = PageAt(0)) {
    page->Setup(std::nullopt);
    page->gameObject()->SetActive(true);
  }
}

// ---- The guild's join requests ----------------------------------------------------------

void UISlot_GuildRequestScrollItem::DeclareFields(engine::WidgetFields<UISlot_GuildRequestScrollItem>& f) {
  using S = UISlot_GuildRequestScrollItem;
  f.Field("_txtLevel", &S::_txtLevel);
  f.Field("_txtFamilyName", &S::_txtFamilyName);
  f.Field("_txtPower", &S::_txtPower);
  f.Field("_btnAccept", &S::_btnAccept);
  f.Field("_btnRefuse", &S::_btnRefuse);
}

void UISlot_GuildRequestScrollItem::Awake() {
  Arvelin::UISlot::Awake();
  // The listeners hold a Ref and test it, so a click or event that comes after the slot is gone
  // does nothing.
  engine::Ref<UISlot_GuildRequestScrollItem> self(this);
  if (_btnAccept) _btnAccept->onClick().AddListener([self] {
      if (self) self->OnJoinResponse(true);
    });
  if (_btnRefuse) _btnRefuse->onClick().AddListener([self] {
      if (self) self->OnJoinResponse(false);
    });
  rx::AddTo(EventManager::OnEventAsObservable<cFamilyChangeNameEvent>(eEventType::USER_FAMILY_CHANGE_NAME)
                .Subscribe([self](const std::shared_ptr<cFamilyChangeNameEvent>& e) {
                  if (!self || !e || !self->_txtFamilyName || !self->gameObject()->activeInHierarchy()) return;
                  // The label holds the escaped name, so the event's old name is escaped before
                  // comparing. The row is matched by the name it shows, not by uid.
                  if (self->_txtFamilyName->text() == EscapeRichText(e->_prevName))
                    self->_txtFamilyName->SetText(EscapeRichText(e->_changeName));
                }),
            this);
}

void UISlot_GuildRequestScrollItem::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<NetPacket::sNetApiGuildJoinReqInfoT> request;
  // Without a request the slot keeps its former contents, which is why the list drops null records
  // before making rows.
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(request) || !request) return;
  // Emptied first so that a slot set up again without a callback cannot call the one from its
  // earlier row.
  _onClickFunc = {};
  if (args_->size() > 1) (*args_)[1].TryGet(_onClickFunc);
  _familyUid = request->UserUid;
  if (_txtLevel) _txtLevel->SetText(Arvelin::Extensions::ToStringLevel(request->FamilyLevel));
  if (_txtFamilyName) _txtFamilyName->SetText(EscapeRichText(request->FamilyName.value_or("")));
  if (_txtPower) _txtPower->SetText(Arvelin::Extensions::ToStringStat(request->BattlePower));
}

// The answer is a notice without a reply: the row goes whatever the server decides.
void UISlot_GuildRequestScrollItem::OnJoinResponse(bool accept) {
  gameObject()->SetActive(false);
  if (auto* lobby = UIManager::GetWindow<UIPanel_GuildLobby>()) lobby->SendPkt_JoinResponse(_familyUid, accept);
  // Called even when no lobby was found to send the answer, so the owner of the list hears of each
  // answered row.
  if (_onClickFunc) _onClickFunc(_familyUid);
}

void UIEntry_GuestRequestList::DeclareFields(engine::WidgetFields<UIEntry_GuestRequestList>& f) {
  LoopListField(f, "_scrollRect", &UIEntry_GuestRequestList::_scrollRect, {"UISlot_GuildRequestScrollItem", {700, 600}});
}

void UIEntry_GuestRequestList::Setup(const engine::AnyArgs& args_) {
  UIPanel_GuildLobby::JoinReqList requests;
  std::function<void(uint64_t)> done;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(requests);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(done);
  if (!_scrollRect) return;
  // Done before the empty test, so a list of nothing but nulls clears the scroll too.
  std::erase(requests, nullptr);
  if (requests.empty()) {
    _scrollRect->Clear();
    return;
  }
  std::vector<UILoopScrollRect::Row> rows;
  rows.reserve(requests.size());
  // The order matters: the slot reads the request at position 0 and the callback at position 1.
  for (const auto& r : requests) rows.push_back(UILoopScrollRect::Row{engine::Any(r), engine::Any(done)});
  _scrollRect->InitItemSetupArguments(rows);
}

void UIEntry_GuestRequestList::ClearData() {
  if (_scrollRect) _scrollRect->Clear();
}

// ---- The player's own join requests -------------------------------------------------------

void UIEntry_JoinRequestList::DeclareFields(engine::WidgetFields<UIEntry_JoinRequestList>& f) {
  LoopListField(f, "_scrollRect", &UIEntry_JoinRequestList::_scrollRect, {"UISlot_GuildScrollItem", {700, 600}});
}

void UIEntry_JoinRequestList::Setup(const engine::AnyArgs& args_) {
  bool fetch = false;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_onClickCancelJoinReqFunc);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(fetch);
  // The held list is reused unless the caller asks for a fetch. An empty held list counts as held
  // and sends nothing.
  if (_joinReqDatas && !fetch) {
    ShowRequests(*_joinReqDatas);
    return;
  }
  auto* matching = UIManager::GetWindow<UIPanel_GuildMatching>();
  if (!matching) return;
  // The answer comes later, when this entry may be gone, so the callback tests the Ref before
  // touching it.
  engine::Ref<UIEntry_JoinRequestList> self(this);
  matching->SendPkt_JoinRequestList([self](const UIPanel_GuildMatching::GuildRows& list) {
    if (!self) return;
    std::vector<GuildRow> held(list.Items().begin(), list.Items().end());
    // Nulls are removed before the list is kept, because OnSearchGuild reads each held row without
    // a test.
    std::erase(held, nullptr);
    self->_joinReqDatas = std::move(held);
    self->ShowRequests(*self->_joinReqDatas);
  });
}

void UIEntry_JoinRequestList::ShowRequests(const std::vector<GuildRow>& guilds) {
  if (!_scrollRect) return;
  if (guilds.empty()) {
    _scrollRect->Clear();
    return;
  }
  std::vector<UILoopScrollRect::Row> rows;
  rows.reserve(guilds.size());
  for (const GuildRow& g : guilds)
    rows.push_back(UILoopScrollRect::Row{engine::Any(g), engine::Any(true),
                                         engine::Any(UISlot_GuildScrollItem::OnUid(_onClickCancelJoinReqFunc)),
                                         engine::Any(true)});
  _scrollRect->InitItemSetupArguments(rows);
}

void UIEntry_JoinRequestList::ClearData() {
  if (_scrollRect) _scrollRect->Clear();
  // Dropping the held list, not just emptying it, makes the next Setup ask the server again.
  _joinReqDatas.reset();
}

// Brings back the full list after a search, from the held rows. Before the first answer there is
// nothing to show.
void UIEntry_JoinRequestList::OnShowGuildList() {
  if (_joinReqDatas) ShowRequests(*_joinReqDatas);
}

// Matches the whole name exactly, including case. The held list is not changed, and a search that
// finds nothing clears the scroll.
void UIEntry_JoinRequestList::OnSearchGuild(const std::string& name) {
  if (!_joinReqDatas) return;
  std::vector<GuildRow> found;
  for (const GuildRow& g : *_joinReqDatas)
    if (g->GuildName.value_or("") == name) found.push_back(g);
  ShowRequests(found);
}

}  // namespace VORN
