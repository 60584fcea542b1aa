/*
 * Runs the guild list of the matching window: it fetches or takes over guild records, sorts and
 * filters them, and feeds them to a scroll list page by page, with pooled rows that offer joining
 * or cancelling. The list keeps two vectors of shared records, the guilds held and the subset
 * being paged, and a page counter that starts at 1 because the first page is placed directly. Each
 * scroll row is an argument list with the guild at index 0, which the row's set-up unpacks. Join
 * and cancel clicks go out through the matching window, and their completions come back first to
 * the list's owner, then to the row.
 */
#include "ui/screens/guild/GuildPages.h"

#include <algorithm>

#include "engine/ui/Templates.h"
#include "messages/c2wb/Guild_records.h"
#include "messages/common/GuildRecords_records.h"
#include "shell/RichTextEscape.h"
#include "state/DataManager.h"
#include "framework/Extensions.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "shell/events/EventRecords.h"
#include "shell/Utils.h"
#include "state/models/GuildConstants.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/screens/guild/GuildLevelTexts.h"
#include "ui/screens/guild/GuildRules.h"
#include "ui/screens/guild/UIPanel_GuildLobby.h"
#include "ui/screens/guild/UIPanel_GuildMatching.h"

namespace VORN {

// A page keeps nothing until its own tab is built.
void UIEntry_GuildPage::Setup(const engine::AnyArgs& /*args_*/) {}
void UIEntry_GuildPage::ClearData() {}

// ---- Matching pages --------------------------------------------------------------

namespace {

// Shown in place of mark 0; the creation form starts from the same number.
constexpr int32_t kDefaultGuildMark = 3314669;
constexpr float kAddItemSeconds = 0.5f;

// The page size. A missing constant gives 0, which leaves the first page empty and stops further
// paging.
int32_t ListLimit() { return static_cast<int32_t>(GuildConst::NumberOr(eGuildConst::GUILD_LIST_LIMIT_COUNT, 0)); }
// The highest rank that is paged. A missing constant gives 0, so no fetched guild passes the rank
// filter.
int32_t ListMax() { return static_cast<int32_t>(GuildConst::NumberOr(eGuildConst::GUILD_LIST_MAX_COUNT, 0)); }

using GuildRow = UIEntry_GuildList::GuildRow;

// The closing false keeps the waiting mark off, so a guild already requested appears with neither
// the join button nor the cancel button.
UILoopScrollRect::Row RowArgs(const GuildRow& g, bool requested, const UIEntry_GuildList::OnJoined& done) {
  return UILoopScrollRect::Row{engine::Any(g), engine::Any(requested), engine::Any(done), engine::Any(false)};
}

}  // namespace

void UISlot_GuildScrollItem::DeclareFields(engine::WidgetFields<UISlot_GuildScrollItem>& f) {
  using S = UISlot_GuildScrollItem;
  f.Field("_imgRank", &S::_imgRank);
  f.Field("_txtRankOrder", &S::_txtRankOrder);
  f.Field("_txtGuildName", &S::_txtGuildName);
  f.Field("_imgGuildMarkBG", &S::_imgGuildMarkBG);
  f.Field("_imgGuildMarkIcon", &S::_imgGuildMarkIcon);
  f.Field("_txtGuildLeader", &S::_txtGuildLeader);
  f.Field("_txtGuildLevel", &S::_txtGuildLevel);
  f.Field("_txtGuildMemberCnt", &S::_txtGuildMemberCnt);
  f.Field("_btnJoin", &S::_btnJoin);
  f.Field("_objWait", &S::_objWait);
  f.Field("_objWait/_btnCancel", &S::_btnCancel);
}

// The callbacks hold a reference to the row and test it first, since a click or event may come
// after the row is gone.
void UISlot_GuildScrollItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_GuildScrollItem> self(this);
  if (_btnJoin) _btnJoin->onClick().AddListener([self] {
      if (self) self->OnClickJoin();
    });
  if (_btnCancel) _btnCancel->onClick().AddListener([self] {
      if (self) self->OnClickCancel();
    });
  // A leader renamed while the row is on show; the label holds the escaped name.
  rx::AddTo(EventManager::OnEventAsObservable<cFamilyChangeNameEvent>(eEventType::USER_FAMILY_CHANGE_NAME)
                .Subscribe([self](const std::shared_ptr<cFamilyChangeNameEvent>& e) {
                  if (!self || !e || !self->_txtGuildLeader || !self->gameObject()->activeInHierarchy()) return;
                  if (self->_txtGuildLeader->text() == EscapeRichText(e->_prevName))
                    self->_txtGuildLeader->SetText(EscapeRichText(e->_changeName));
                }),
            this);
}

// Takes over one guild for a pooled row. Whatever the previous guild left visible has to be
// overwritten or switched off here.
void UISlot_GuildScrollItem::Setup(const engine::AnyArgs& args_) {
  GuildRow g;
  bool requested = false;
  OnUid done;
  // Bad arguments return before the sequence number moves, so the row keeps its former guild and
  // that guild's pending images stay valid.
  if (!args_ || args_->size() < 3 || !(*args_)[0].TryGet(g) || !g || !(*args_)[1].TryGet(requested)) return;
  (*args_)[2].TryGet(done);
  bool showWait = false;
  if (args_->size() >= 4) (*args_)[3].TryGet(showWait);
  // Raised before any image load starts. If set-up 4 asked for the rank 1 sprite and set-up 5
  // shows rank 7, the late sprite carries 4 and is dropped; otherwise it would switch the medal
  // image back on.
  ++_setupSeq;

  // The record is shared with the list, so the replacement stays in the held data too.
  if (g->Mark == 0) g->Mark = kDefaultGuildMark;
  if (_imgRank) {
    // Off until the sprite has arrived, so neither a rank beyond 3 nor a slow load shows the
    // previous guild's image.
    _imgRank->SetEnabled(false);
    if (g->Ranking >= 1 && g->Ranking <= 3) {
      engine::Ref<UISlot_GuildScrollItem> self(this);
      const uint32_t seq = _setupSeq;
      UIManagerSprites::LoadSprite(Consts::Temp::UIATLAS_COMMON_FRAME, "SPR_Ranking_0" + std::to_string(g->Ranking),
                                   [self, seq](engine::Sprite* sprite) {
                                     if (!self || seq != self->_setupSeq || !sprite || !self->_imgRank) return;
                                     self->_imgRank->SetSprite(sprite);
                                     self->_imgRank->SetEnabled(true);
                                   });
    }
  }
  ShowMark(g->Mark);
  _guildUid = g->GuildUid;
  const int64_t rankLimit = GuildConst::NumberOr(eGuildConst::GUILD_RANK_LIMIT_COUNT, 0);
  // With a limit of 100, rank 100 reads "100" and rank 101 reads "-".
  if (_txtRankOrder) _txtRankOrder->SetText(g->Ranking > rankLimit ? "-" : std::to_string(g->Ranking));
  // Names are other players' text: no markup of theirs reaches the label.
  if (_txtGuildName) _txtGuildName->SetText(EscapeRichText(g->GuildName.value_or("")));
  if (_txtGuildLeader) _txtGuildLeader->SetText(EscapeRichText(g->LeaderName.value_or("")));
  if (_txtGuildLevel) _txtGuildLevel->SetText(Arvelin::Extensions::ToStringLevel(g->Level));
  if (_txtGuildMemberCnt)
    _txtGuildMemberCnt->SetText(std::to_string(g->CurMember) + "/" + std::to_string(g->MaxMember));
  // The same completion argument serves as cancel or join completion, depending on which state the
  // row starts in.
  if (requested) {
    _onClickCancelReqFunc = std::move(done);
    if (_btnJoin) _btnJoin->gameObject()->SetActive(false);
    if (_objWait) _objWait->gameObject()->SetActive(showWait);
  } else {
    // A private guild's button only looks disabled. It stays active so that a click still reaches
    // OnClickJoin and gets the message.
    SetJoinLook(g->JoinType == eNetGuildJoinType::PRIVATE);
    _onClickJoinReqFunc = std::move(done);
    if (_btnJoin) _btnJoin->gameObject()->SetActive(true);
    if (_objWait) _objWait->gameObject()->SetActive(false);
  }
}

void UISlot_GuildScrollItem::ShowMark(int32_t mark) {
  engine::Ref<UISlot_GuildScrollItem> self(this);
  const uint32_t seq = _setupSeq;
  // The predicate turns false once the row is gone or set up for another guild, which marks late
  // images as stale.
  guild::ShowMarkImages(mark, _imgGuildMarkIcon, _imgGuildMarkBG, [self, seq] { return self && seq == self->_setupSeq; });
}

void UISlot_GuildScrollItem::SetJoinLook(bool disabled) {
  // Kept even without a button, because OnClickJoin decides by this flag and not by the look.
  _joinLooksDisabled = disabled;
  if (!_btnJoin) return;
  if (_btnJoin->m_DisableObject) _btnJoin->m_DisableObject->SetActive(disabled);
  if (_btnJoin->m_NormalObject) _btnJoin->m_NormalObject->SetActive(!disabled);
}

// The click itself changes nothing on the row. Buttons and visibility switch in the completion, so
// without one the guild can still be asked.
void UISlot_GuildScrollItem::OnClickJoin() {
  if (_joinLooksDisabled) {
    Utils::OpenMsg("ERRMSG_GUILD_CANT_JOIN_PRIVATE_02");
    return;
  }
  auto* matching = UIManager::GetWindow<UIPanel_GuildMatching>();
  if (!matching) return;
  engine::Ref<UISlot_GuildScrollItem> self(this);
  matching->SendPkt_JoinRequest(_guildUid, [self](uint64_t uid) {
    if (!self) return;
    if (self->_onClickJoinReqFunc) self->_onClickJoinReqFunc(uid);
    if (self->_btnJoin) self->_btnJoin->gameObject()->SetActive(false);
    if (self->_objWait) self->_objWait->gameObject()->SetActive(true);
    self->gameObject()->SetActive(false);
  });
}

// Mirrors OnClickJoin: the owner hears first, then the join button returns and the row is hidden.
void UISlot_GuildScrollItem::OnClickCancel() {
  auto* matching = UIManager::GetWindow<UIPanel_GuildMatching>();
  if (!matching) return;
  engine::Ref<UISlot_GuildScrollItem> self(this);
  matching->SendPkt_CanceljoinRequest(_guildUid, [self](uint64_t uid) {
    if (!self) return;
    if (self->_onClickCancelReqFunc) self->_onClickCancelReqFunc(uid);
    if (self->_btnJoin) self->_btnJoin->gameObject()->SetActive(true);
    if (self->_objWait) self->_objWait->gameObject()->SetActive(false);
    self->gameObject()->SetActive(false);
  });
}

void UIEntry_GuildList::DeclareFields(engine::WidgetFields<UIEntry_GuildList>& f) {
  LoopListField(f, "_scrollRect", &UIEntry_GuildList::_scrollRect, {"UISlot_GuildScrollItem", {700, 600}});
  f.Field("_txtNotice", &UIEntry_GuildList::_txtNotice);
  f.Field("_imgLoadAnim", &UIEntry_GuildList::_imgLoadAnim);
  f.Field("_btnAutoSignUp", &UIEntry_GuildList::_btnAutoSignUp);
}

void UIEntry_GuildList::Awake() {
  UIEntry_GuildPage::Awake();
  if (_imgLoadAnim) _imgLoadAnim->gameObject()->SetActive(false);
  if (_btnAutoSignUp) _btnAutoSignUp->onClick().AddListener([] {
      if (auto* matching = UIManager::GetWindow<UIPanel_GuildMatching>()) matching->SendPkt_AutoJoinRequest();
    });
}

// With fewer than three arguments the earlier join completion stays in use and no fetch is forced.
void UIEntry_GuildList::Setup(const engine::AnyArgs& args_) {
  OnFresh onFresh;
  bool force = false;
  if (args_ && args_->size() >= 3) {
    (*args_)[0].TryGet(onFresh);
    (*args_)[1].TryGet(_onJoined);
    (*args_)[2].TryGet(force);
  }
  // Three arguments leave the known requested uids untouched; a fourth that is not a uid list
  // clears them.
  if (args_ && args_->size() >= 4) {
    std::vector<uint64_t> uids;
    if ((*args_)[3].TryGet(uids)) _joinReqGuildUids = std::move(uids);
    else _joinReqGuildUids.reset();
  }
  // Page 0 is laid out by InitFirstPage, so the next page asked for is 1.
  _itemAddCnt = 1;
  if (_txtNotice) _txtNotice->SetText("");
  if (_imgLoadAnim) _imgLoadAnim->gameObject()->SetActive(false);
  // Held guilds are shown again without a request unless a fetch is forced.
  if (!_guildDatas.empty() && !force) {
    // Sorted again: a cancelled request's guild takes back its rank's place.
    ShowFirstPage();
    return;
  }
  auto* matching = UIManager::GetWindow<UIPanel_GuildMatching>();
  if (!matching) return;
  engine::Ref<UIEntry_GuildList> self(this);
  matching->SendPkt_GuildList(0, [self, onFresh](const NetPacket::NetList<GuildRow>& rows) {
    if (!self) return;
    std::vector<GuildRow> fresh(rows.Items().begin(), rows.Items().end());
    // Sorting and paging read through each pointer, so nulls must go first.
    std::erase(fresh, nullptr);
    // Runs before the rows are stored, so the owner's edits to the vector are what gets held. It
    // must not add nulls.
    if (onFresh) onFresh(fresh);
    self->_guildDatas = std::move(fresh);
    self->ShowFirstPage();
  });
}

// Held guilds outside ranks 1 to the highest kept (requested ones, shifted
// past it) stay held, so a cancel brings them back, but are not paged.
void UIEntry_GuildList::ShowFirstPage() {
  const int32_t max = ListMax();
  // Stable, so guilds of equal rank keep their order. With a maximum of 100, ranks 120, 40, 0 and
  // 1 sort to 0, 1, 40, 120, and only 1 and 40 are paged.
  std::stable_sort(_guildDatas.begin(), _guildDatas.end(),
                     [](const GuildRow& a, const GuildRow& b) { return a->Ranking < b->Ranking; });
  _pageDatas.clear();
  for (const GuildRow& g : _guildDatas)
    if (g->Ranking >= 1 && g->Ranking <= max) _pageDatas.push_back(g);
  if (_pageDatas.empty()) {
    if (_scrollRect) _scrollRect->Clear();
    return;
  }
  InitFirstPage(true);
}

// The first page of the shown guilds, the next ones added on the scroll
// list's asking.
void UIEntry_GuildList::InitFirstPage(bool markRequested) {
  if (!_scrollRect) return;
  // A copy, so rows and later pages of this list keep their completion even if the member is
  // replaced.
  const OnJoined onJoined = _onJoined;
  // A negative limit is raised to 0 before the cast; as a size_t it would become huge and let the
  // whole list through.
  const size_t n = std::min(_pageDatas.size(), static_cast<size_t>(std::max(ListLimit(), 0)));
  std::vector<UILoopScrollRect::Row> rows;
  rows.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const GuildRow& g = _pageDatas[i];
    // Search results pass false here, so their rows start in the join state whatever the known
    // requests are.
    const bool requested = markRequested && _joinReqGuildUids &&
                           std::ranges::find(*_joinReqGuildUids, g->GuildUid) != _joinReqGuildUids->end();
    rows.push_back(RowArgs(g, requested, onJoined));
  }
  engine::Ref<UIEntry_GuildList> self(this);
  _scrollRect->InitItemSetupArguments(
      [self, onJoined] {
        if (self) self->AddItemFunc(onJoined);
      },
      rows);
}

void UIEntry_GuildList::ClearData() {
  _guildDatas.clear();
  _pageDatas.clear();
  // Stops a pending timer, which would otherwise report a finished batch to the emptied list.
  _completeAdd.Dispose();
  if (_imgLoadAnim) _imgLoadAnim->gameObject()->SetActive(false);
  if (_scrollRect) _scrollRect->Clear();
}

void UIEntry_GuildList::OnShowGuildList(OnFresh onFresh, OnJoined onJoined, bool force) {
  if (_txtNotice) _txtNotice->SetText("");
  // Emptying the held guilds first makes Setup fetch even when force is false.
  ClearData();
  Setup(engine::AnyList{engine::Any(std::move(onFresh)), engine::Any(std::move(onJoined)), engine::Any(force)});
}

// Replaces the held guilds with the search result, kept in the order given, without the rank sort
// or rank filter.
void UIEntry_GuildList::OnSearchGuild(std::vector<GuildRow> found, OnJoined onJoined) {
  std::erase(found, nullptr);
  _onJoined = std::move(onJoined);
  _itemAddCnt = 1;
  if (found.empty()) {
    // With nothing held, the next Setup fetches the list again.
    _guildDatas.clear();
    _pageDatas.clear();
    if (_scrollRect) _scrollRect->Clear();
    if (_txtNotice) _txtNotice->SetText(TableManager::GetLocalizeString("ERRMSG_GUILD_NOT_FOUND_GUILD"));
    return;
  }
  if (_txtNotice) _txtNotice->SetText("");
  _guildDatas = std::move(found);
  _pageDatas = _guildDatas;
  InitFirstPage(false);
}

void UIEntry_GuildList::AddItemFunc(const OnJoined& onJoined) {
  const int32_t page = _itemAddCnt++;
  // The active animation doubles as the busy mark: no rows are added until CompleteAddItem
  // switches it off.
  if (_imgLoadAnim && _imgLoadAnim->gameObject()->activeSelf()) return;
  const int64_t limit = ListLimit();
  // With a limit of 20 and 45 guilds, page 1 adds rows 20 to 39, page 2 adds 40 to 44, and page 3
  // starts at 60 and adds nothing.
  const int64_t from = static_cast<int64_t>(page) * limit;
  if (_pageDatas.empty() || limit <= 0 || from >= static_cast<int64_t>(_pageDatas.size()) || !_scrollRect) return;
  if (_imgLoadAnim) _imgLoadAnim->gameObject()->SetActive(true);
  const int64_t to = std::min<int64_t>(from + limit, static_cast<int64_t>(_pageDatas.size()));
  std::vector<UILoopScrollRect::Row> rows;
  for (int64_t i = from; i < to; ++i)
    rows.push_back(UILoopScrollRect::Row{engine::Any(_pageDatas[static_cast<size_t>(i)]), engine::Any(false),
                                         engine::Any(onJoined)});
  _scrollRect->AddItemArguments(rows);
  engine::Ref<UIEntry_GuildList> self(this);
  _completeAdd.Dispose();
  // The rows are already in place; the delay only times the animation and the completion call.
  // Disposing the former timer first leaves one running.
  _completeAdd = rx::AddTo(rx::Timer(kAddItemSeconds).Subscribe([self](int64_t) {
                             if (self) self->CompleteAddItem();
                           }),
                           this);
}

// Ends the batch begun by AddItemFunc and lets the next one in.
void UIEntry_GuildList::CompleteAddItem() {
  if (_imgLoadAnim) _imgLoadAnim->gameObject()->SetActive(false);
  if (_scrollRect) _scrollRect->CompleteAddItem();
}

// Reads the guilds back from the scroll list's own arguments, so it depends on each row keeping
// its guild at index 0. Rows without one are skipped.
std::vector<GuildRow> UIEntry_GuildList::ShownGuilds() const {
  std::vector<GuildRow> out;
  if (!_scrollRect) return out;
  for (auto& row : _scrollRect->ItemSetupArgList()) {
    GuildRow g;
    if (!row.empty() && row[0].TryGet(g) && g) out.push_back(g);
  }
  return out;
}

}  // namespace VORN
