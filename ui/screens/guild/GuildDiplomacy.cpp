/*
 * Shows a guild's relations with other guilds as a scrolling list, with one panel for a single
 * guild's profile and one for searching guilds and answering requests. List rows and search
 * results post a guild's id on the event bus; the tab catches the event and sets up the profile
 * panel, which fetches the profile and offers the actions that fit. Relations and waiting requests
 * live in the own guild's model, so replies and refresh events both lead to rebuilding the lists
 * from there. Callbacks hold a Ref to their widget and test it first, since a reply or event may
 * come after the widget is gone.
 */
#include "ui/screens/guild/GuildDiplomacy.h"

#include <vector>

#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "messages/c2wb/Guild_records.h"
#include "messages/common/GuildMark.h"
#include "messages/common/GuildRecords_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/RichTextEscape.h"
#include "shell/Utils.h"
#include "shell/events/EventRecords.h"
#include "state/models/GuildConstants.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cGuildExpTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/screens/guild/GuildWindows.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/guild/GuildLevelTexts.h"
#include "ui/screens/guild/GuildRules.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace guild {

// Decides who sees the management button and the action buttons. Without the position constant
// only the leader qualifies; with it the constant alone decides, so the leader has no special path
// here.
bool MayManageDiplomacy(eNetGuildMemberPosition position) {
  if (!GuildConst::Has(eGuildConst::GUILD_DUNGEON_REQUIRE_OPEN_POSITION))
    return position == eNetGuildMemberPosition::LEADER;
  return GuildConst::Admits(eGuildConst::GUILD_DUNGEON_REQUIRE_OPEN_POSITION, position);
}

// The limit itself still gets a number: with a limit of 100, rank 100 reads "100" and rank 101
// reads "-". A missing constant counts as 0, which turns every positive rank into "-".
std::string DiplomacyRankText(int32_t ranking) {
  const int64_t limit = GuildConst::NumberOr(eGuildConst::GUILD_RANK_LIMIT_COUNT, 0);
  return ranking > limit ? "-" : std::to_string(ranking);
}

}  // namespace guild

namespace {

using DiplomacyPtr = std::shared_ptr<NetPacket::sNetGuildDiplomacyT>;

// Takes null, so callers can pass parts the template may lack. It switches the whole game object,
// so anything placed below the part goes with it.
void DipShown(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

std::string DipMemberCount(int32_t cur, int32_t max) { return std::to_string(cur) + "/" + std::to_string(max); }

// Works on the numeric value, so the order of the enum matters: a relation value inserted or moved
// across the border between 1 and 2 changes what counts as hostile here and in the waiting row,
// which tests for below 2.
bool DipIsHostile(eNetGuildDiplomacy d) { return static_cast<int32_t>(d) > 1; }

// Looks through the whole table and keeps the first row with this level. The result is null when
// no row has it, which the caller uses to give the lowest level a starting bound of 0.
cGuildExpTable::RecordPtr DipExpRow(int32_t level) {
  cGuildExpTable::RecordPtr found;
  detail::ForEachRow(TableManager::guildExpTable(), [&](const auto& row) {
    if (!found && row && row->GUILD_LEVEL == level) found = row;
  });
  return found;
}

// A guild's mark on a row or panel; only the row's latest set-up paints.
template <class Self>
void DipDrawMark(Self* self, int32_t mark, engine::Ref<engine::Image> icon, engine::Ref<engine::Image> bg,
              uint32_t Self::*seq) {
  engine::Ref<Self> ref(self);
  // The new number is stored in the widget and a copy goes into the callback. If a row is set up
  // for one guild (number 1) and reused for another (number 2) before the first mark is ready, the
  // first callback compares 2 with 1 and yields false. Each widget needs its own counter for this.
  const uint32_t at = ++(self->*seq);
  guild::ShowMarkImages(mark, std::move(icon), std::move(bg), [ref, at, seq] { return ref && (ref.Get()->*seq) == at; });
}

}  // namespace

// ---- Relation row -------------------------------------------------------------------

void UISlot_GuildDiplomacyScrollItem::DeclareFields(engine::WidgetFields<UISlot_GuildDiplomacyScrollItem>& f) {
  using S = UISlot_GuildDiplomacyScrollItem;
  f.Field("_txtRank", &S::_txtRank);
  f.Field("_imgMarkBG", &S::_imgMarkBG);
  f.Field("_imgMark", &S::_imgMark);
  f.Field("_txtName", &S::_txtName);
  f.Field("_txtLevel", &S::_txtLevel);
  f.Field("_txtMemberCount", &S::_txtMemberCount);
  f.Field("_txtRelationship", &S::_txtRelationship);
  f.Field("_btnSelct", &S::_btnSelct);
}

void UISlot_GuildDiplomacyScrollItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_GuildDiplomacyScrollItem> self(this);
  if (_btnSelct) _btnSelct->onClick().AddListener([self] {
      // The record is null until a first valid Setup, so a click before that does nothing. The
      // handler reads it at click time, which makes one listener enough for a row that is reused
      // for many guilds.
      if (!self || !self->_guildData) return;
      // The row knows nothing of the profile panel. It only announces the id, and the tab, which
      // owns the panel, reacts to the event.
      if (EventManager* bus = EventManager::inst()) bus->OnGuildDiplomacyShowInfo(self->_guildData->GuildUid);
    });
}

// 0 stands for a row that has not had a valid Setup yet; the tab's show event treats 0 as no guild
// too.
uint64_t UISlot_GuildDiplomacyScrollItem::GuildUid() const { return _guildData ? _guildData->GuildUid : 0; }

void UISlot_GuildDiplomacyScrollItem::Setup(const engine::AnyArgs& args_) {
  DiplomacyPtr d;
  // Missing arguments, a first argument of another type and a null record all leave the row as it
  // was. UpdateUI dereferences the record without a test, so it may only run after this check has
  // passed.
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(d) || !d) return;
  _guildData = std::move(d);
  UpdateUI();
}

void UISlot_GuildDiplomacyScrollItem::UpdateUI() {
  const auto& d = *_guildData;
  if (d.Mark > 0) DipDrawMark(this, d.Mark, _imgMark, _imgMarkBG, &UISlot_GuildDiplomacyScrollItem::_markSeq);
  if (_txtRank) _txtRank->SetText(guild::DiplomacyRankText(d.Ranking));
  // The name is free text from another guild. Escaping makes its characters appear as written
  // instead of being read as rich text markup, and a name that was not sent becomes an empty
  // string.
  if (_txtName) _txtName->SetText(EscapeRichText(d.GuildName.value_or("")));
  if (_txtLevel) _txtLevel->SetText(Arvelin::Extensions::ToStringLevel(d.Level));
  if (_txtMemberCount) _txtMemberCount->SetText(DipMemberCount(d.CurMember, d.MaxMember));
  if (!_txtRelationship) return;
  switch (d.Diplomacy) {
    case eNetGuildDiplomacy::NONE: _txtRelationship->SetText("-"); break;
    case eNetGuildDiplomacy::FRIENDLY: _txtRelationship->SetText(TableManager::GetLocalizeString("UI_GUILD_FRIENDLY")); break;
    case eNetGuildDiplomacy::ANTAGONISTIC:
      _txtRelationship->SetText(TableManager::GetLocalizeString("UI_GUILD_ANTAGONISTIC"));
      break;
    // Two values share one text, so the row does not tell them apart.
    case eNetGuildDiplomacy::DECLARE_ANTAGONISTIC:
    case eNetGuildDiplomacy::DECLARED_ANTAGONISTIC:
      _txtRelationship->SetText(TableManager::GetLocalizeString("UI_GUILD_ANTAGONISTIC_PROCLAMATION_GUILD"));
      break;
    default: break;
  }
}

// ---- Search result ---------------------------------------------------------------------

void UISlot_GuildDiplomacySearchScrollItem::DeclareFields(engine::WidgetFields<UISlot_GuildDiplomacySearchScrollItem>& f) {
  using S = UISlot_GuildDiplomacySearchScrollItem;
  f.Field("_txtRank", &S::_txtRank);
  f.Field("_imgMarkBG", &S::_imgMarkBG);
  f.Field("_imgMark", &S::_imgMark);
  f.Field("_txtName", &S::_txtName);
  f.Field("_txtMasterName", &S::_txtMasterName);
  f.Field("_txtLevel", &S::_txtLevel);
  f.Field("_txtMemberCount", &S::_txtMemberCount);
  f.Field("_btnInfo", &S::_btnInfo);
}

void UISlot_GuildDiplomacySearchScrollItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_GuildDiplomacySearchScrollItem> self(this);
  if (_btnInfo) _btnInfo->onClick().AddListener([self] {
      if (!self) return;
      if (EventManager* bus = EventManager::inst()) bus->OnGuildDiplomacyShowInfo(self->_guildUid);
    });
  // Keeps the leader's name current while results are on screen. The subscription is tied to this
  // widget, so it does not need to be ended by hand.
  rx::AddTo(EventManager::OnEventAsObservable<cFamilyChangeNameEvent>(eEventType::USER_FAMILY_CHANGE_NAME)
                .Subscribe([self](const std::shared_ptr<cFamilyChangeNameEvent>& e) {
                  if (!self || !e || !self->_txtMasterName || !self->gameObject()->activeInHierarchy()) return;
                  // The row keeps no id of the leader, so the shown text is the only thing to
                  // match on. The label holds the escaped form, hence the old name has to be
                  // escaped before comparing; a raw name with markup characters would not match.
                  if (self->_txtMasterName->text() == EscapeRichText(e->_prevName))
                    self->_txtMasterName->SetText(EscapeRichText(e->_changeName));
                }),
            this);
}

void UISlot_GuildDiplomacySearchScrollItem::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<NetPacket::sNetApiGuildListT> g;
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(g) || !g) return;
  // Only the id is kept, because a click needs nothing else; the remaining values go straight into
  // the labels.
  _guildUid = g->GuildUid;
  // Writes into the shared record, not a copy. Doing it again is harmless: at a second set-up the
  // mark is no longer 0.
  if (g->Mark == 0) g->Mark = NetPacket::kDefaultGuildMark;
  // Both images go off before the new mark is asked for, so a reused row does not show the
  // previous guild's mark in the meantime.
  DipShown(_imgMark.Get(), false);
  DipShown(_imgMarkBG.Get(), false);
  DipDrawMark(this, g->Mark, _imgMark, _imgMarkBG, &UISlot_GuildDiplomacySearchScrollItem::_markSeq);
  if (_txtRank) _txtRank->SetText(guild::DiplomacyRankText(g->Ranking));
  if (_txtName) _txtName->SetText(EscapeRichText(g->GuildName.value_or("")));
  if (_txtMasterName) _txtMasterName->SetText(EscapeRichText(g->LeaderName.value_or("")));
  if (_txtLevel) _txtLevel->SetText(Arvelin::Extensions::ToStringLevel(g->Level));
  if (_txtMemberCount) _txtMemberCount->SetText(DipMemberCount(g->CurMember, g->MaxMember));
}

// ---- Waiting request -------------------------------------------------------------------

void UISlot_GuildDiplomacyWaitingScrollItem::DeclareFields(engine::WidgetFields<UISlot_GuildDiplomacyWaitingScrollItem>& f) {
  using S = UISlot_GuildDiplomacyWaitingScrollItem;
  f.Field("_friendly", &S::_friendly);
  f.Field("_antagonistic", &S::_antagonistic);
  f.Field("_imgMarkBG", &S::_imgMarkBG);
  f.Field("_imgMark", &S::_imgMark);
  f.Field("_txtName", &S::_txtName);
  f.Field("_txtLevel", &S::_txtLevel);
  f.Field("_txtMemberCount", &S::_txtMemberCount);
  f.Field("_btnRefusal", &S::_btnRefusal);
  f.Field("_btnAccept", &S::_btnAccept);
}

void UISlot_GuildDiplomacyWaitingScrollItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_GuildDiplomacyWaitingScrollItem> self(this);
  if (_btnRefusal) _btnRefusal->onClick().AddListener([self] {
      if (self) self->Approve(false);
    });
  if (_btnAccept) _btnAccept->onClick().AddListener([self] {
      if (self) self->Approve(true);
    });
}

uint64_t UISlot_GuildDiplomacyWaitingScrollItem::GuildUid() const { return _guildData ? _guildData->GuildUid : 0; }

void UISlot_GuildDiplomacyWaitingScrollItem::Setup(const engine::AnyArgs& args_) {
  DiplomacyPtr d;
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(d) || !d) return;
  // The record has to be stored first, as UpdateUI reads it. Init then frees the buttons that an
  // answer to an earlier request may have left disabled on this row object.
  _guildData = std::move(d);
  Init();
  UpdateUI();
}

void UISlot_GuildDiplomacyWaitingScrollItem::Init() {
  for (auto* b : {_btnRefusal.Get(), _btnAccept.Get()})
    if (b) b->SetInteractable(true);
}

void UISlot_GuildDiplomacyWaitingScrollItem::UpdateUI() {
  const auto& d = *_guildData;
  DipShown(_imgMark.Get(), false);
  DipShown(_imgMarkBG.Get(), false);
  DipDrawMark(this, d.Mark, _imgMark, _imgMarkBG, &UISlot_GuildDiplomacyWaitingScrollItem::_markSeq);
  if (_txtName) _txtName->SetText(EscapeRichText(d.GuildName.value_or("")));
  if (_txtLevel) _txtLevel->SetText(Arvelin::Extensions::ToStringLevel(d.Level));
  if (_txtMemberCount) _txtMemberCount->SetText(DipMemberCount(d.CurMember, d.MaxMember));
  // Both branches set both signs, since a reused row may still show the one of its last request.
  // Anything below 2 counts as friendly here, the counterpart of DipIsHostile.
  if (static_cast<int32_t>(d.Diplomacy) < 2) {
    DipShown(_friendly.Get(), true);
    DipShown(_antagonistic.Get(), false);
  } else if (d.Diplomacy == eNetGuildDiplomacy::ANTAGONISTIC) {
    DipShown(_antagonistic.Get(), true);
    DipShown(_friendly.Get(), false);
  }
}

void UISlot_GuildDiplomacyWaitingScrollItem::Approve(bool accept) {
  // Both buttons are disabled before the answer goes out, so a quick second click cannot send
  // another or a contradicting one. They stay that way until the next Setup runs Init.
  for (auto* b : {_btnRefusal.Get(), _btnAccept.Get()})
    if (b) b->SetInteractable(false);
  // The relation kind of the request is sent back with the answer, next to the guild's id, so the
  // reply names both whose request and which kind it settles.
  if (cGuildData* g = guild::OwnGuild(); g && _guildData)
    g->Send_GuildDiplomacyResponse(_guildData->GuildUid, accept, _guildData->Diplomacy);
}

// ---- Information panel -----------------------------------------------------------------

void UIPopup_GuildDiplomacyInfo::DeclareFields(engine::WidgetFields<UIPopup_GuildDiplomacyInfo>& f) {
  using P = UIPopup_GuildDiplomacyInfo;
  f.Field("_content", &P::_content);
  // Outside the body: a profile that never comes still leaves a way out.
  f.Field("_btnClose", &P::_btnClose);
  // Everything below _content follows its scale. Setup sets that to 0 and UpdateUI back to 1,
  // which hides and shows the whole profile body at once without touching the single parts.
  f.Field("_content/_imgMarkBg", &P::_imgMarkBg);
  f.Field("_content/_imgMark", &P::_imgMark);
  f.Field("_content/_txtLevel", &P::_txtLevel);
  f.Field("_content/_txtName", &P::_txtName);
  f.Field("_content/_sldExp", &P::_sldExp);
  f.Field("_content/_txtExp", &P::_txtExp);
  f.Field("_content/_txtExpPer", &P::_txtExpPer);
  f.Field("_content/_txtMasterName", &P::_txtMasterName);
  f.Field("_content/_txtMember", &P::_txtMember);
  f.Field("_content/_txtPower", &P::_txtPower);
  // The proclaim button sits in a group of its own, hidden whole when no
  // action is offered.
  f.Field("_content/_actions/_btnForceAntagonicstic", &P::_btnForceAntagonicstic);
  f.Field("_content/_btnAntagonicstic", &P::_btnAntagonicstic);
  f.Field("_content/_btnFriendly", &P::_btnFriendly);
  f.Field("_content/_btnAntagonicsticCancel", &P::_btnAntagonicsticCancel);
  f.Field("_content/_btnFriendlyCancel", &P::_btnFriendlyCancel);
  f.Field("_content/_txtBtnNotice", &P::_txtBtnNotice);
}

void UIPopup_GuildDiplomacyInfo::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIPopup_GuildDiplomacyInfo> self(this);
  // Wires a button to a member function without arguments. The two request buttons pass a relation
  // kind and the close button only hides the panel, so those have handlers of their own.
  auto on = [self](Arvelin::UIButton* b, void (UIPopup_GuildDiplomacyInfo::*act)()) {
    if (b) b->onClick().AddListener([self, act] {
        if (self) (self.Get()->*act)();
      });
  };
  // Closing only deactivates the panel. The object stays and is filled again by the next Setup.
  if (_btnClose) _btnClose->onClick().AddListener([self] {
      if (self) self->gameObject()->SetActive(false);
    });
  if (_btnFriendly) _btnFriendly->onClick().AddListener([self] {
      if (self) self->Request(eNetGuildDiplomacy::FRIENDLY);
    });
  if (_btnAntagonicstic) _btnAntagonicstic->onClick().AddListener([self] {
      if (self) self->Request(eNetGuildDiplomacy::ANTAGONISTIC);
    });
  on(_btnForceAntagonicstic.Get(), &UIPopup_GuildDiplomacyInfo::OpenForceDialog);
  on(_btnFriendlyCancel.Get(), &UIPopup_GuildDiplomacyInfo::Cancel);
  on(_btnAntagonicsticCancel.Get(), &UIPopup_GuildDiplomacyInfo::Cancel);
}

void UIPopup_GuildDiplomacyInfo::Setup(const engine::AnyArgs& args_) {
  uint64_t uid = 0;
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(uid)) return;
  gameObject()->SetActive(true);
  // The panel is active from here on but its body has no size, so the values of the guild shown
  // before are not visible while the new profile is on its way.
  if (_content) _content->transform()->SetLocalScale(engine::Vector3{0.0f, 0.0f, 0.0f});
  // Has to be set before the request is sent, because the reply compares its own id with this one.
  // The action buttons also read it as their target.
  _guildUid = uid;
  engine::Ref<UIPopup_GuildDiplomacyInfo> self(this);
  NetworkManager::inst().SendHttp_GuildInfo(
      uid, [self, uid](const std::shared_ptr<NetPacket::sNetApiGuildDiplomacyInfoT>& info) {
        // A later set-up asked for another guild: its profile is the one shown.
        if (self && info && self->_guildUid == uid) self->UpdateUI(info);
      });
}

void UIPopup_GuildDiplomacyInfo::UpdateUI(const std::shared_ptr<NetPacket::sNetApiGuildDiplomacyInfoT>& info) {
  if (info->Mark == 0) info->Mark = NetPacket::kDefaultGuildMark;
  if (info->Mark > 0) DipDrawMark(this, info->Mark, _imgMark, _imgMarkBg, &UIPopup_GuildDiplomacyInfo::_markSeq);
  if (_txtLevel) _txtLevel->SetText(Arvelin::Extensions::ToStringLevel(info->Level));
  const auto row = DipExpRow(info->Level);
  if (row) {
    // The table holds running totals, so the bound of the level below is where this level starts.
    // With bounds of 1000 and 1500 and 1200 exp, have is 200 and need is 500: the text reads "200
    // / 500" and the share is 40%. Without a lower row the start is 0.
    const auto prevRow = DipExpRow(info->Level - 1);
    const int64_t prev = prevRow ? prevRow->GUILD_EXP : 0;
    const int64_t have = info->Exp - prev;
    const int64_t need = row->GUILD_EXP - prev;
    if (_txtExpPer)
      _txtExpPer->SetText(Arvelin::Extensions::ToStringMoney(have) + " / " + Arvelin::Extensions::ToStringMoney(need));
    // A level whose bound equals the one below has nothing to fill.
    const float ratio = need > 0 ? static_cast<float>(have) / static_cast<float>(need) : 0.0f;
    const float percent = ratio * 100.0f;
    // The cast drops the fraction, so 40.9 shows as 40. Zero and negative shares show 0, and the
    // cap keeps the float within what the integer can hold; a share above 100 is shown as it is.
    const int64_t shown = percent > 0.0f ? static_cast<int64_t>(std::min(percent, 1.0e9f)) : 0;
    if (_txtExp) _txtExp->SetText(std::to_string(shown) + "%");
    if (_sldExp) {
      // The slider gets the running totals themselves, not the share: 1000 to 1500 with the value
      // at 1200 in the example above. The range goes in before the value, so that the value is
      // placed within the new bounds.
      _sldExp->SetMinValue(static_cast<float>(prev));
      _sldExp->SetMaxValue(static_cast<float>(row->GUILD_EXP));
      _sldExp->SetValue(static_cast<float>(info->Exp));
    }
  }
  // Kept unescaped, since each use escapes it for itself. Storing the escaped form would make the
  // dialog in OpenForceDialog escape it twice.
  _guildName = info->GuildName.value_or("");
  if (_txtName) _txtName->SetText(EscapeRichText(_guildName));
  if (_txtMasterName) _txtMasterName->SetText(EscapeRichText(info->LeaderName.value_or("")));
  if (_txtMember) _txtMember->SetText(DipMemberCount(info->CurMember, info->MaxMember));
  if (_txtPower) _txtPower->SetText(Arvelin::Extensions::ToStringMoney(info->TotalBattlePower));
  SetButtonUI();
  // Comes last, so the body appears only when texts, slider and buttons all belong to the new
  // guild.
  if (_content) _content->transform()->SetLocalScale(engine::Vector3{1.0f, 1.0f, 1.0f});
}

void UIPopup_GuildDiplomacyInfo::SetButtonUI() {
  // Everything goes off first, because the steps below only switch buttons on. Without this the
  // buttons of the guild shown before could remain.
  for (auto* b : {_btnForceAntagonicstic.Get(), _btnAntagonicstic.Get(), _btnFriendly.Get(),
                  _btnAntagonicsticCancel.Get(), _btnFriendlyCancel.Get()})
    DipShown(b, false);
  const auto* contents = TableManager::contentsOpenTable();
  // While this content is open no diplomacy action is offered to anyone, whatever the position:
  // the notice takes the place of the buttons.
  if (contents && contents->IsOpenContents(eContentsType::SERVER_INTEGRATION) == 1) {
    DipShown(_txtBtnNotice.Get(), true);
    if (_btnForceAntagonicstic && _btnForceAntagonicstic->transform()->parent())
      _btnForceAntagonicstic->transform()->parent()->gameObject()->SetActive(false);
    return;
  }
  DipShown(_txtBtnNotice.Get(), false);
  SetButtonActive();
}

// Covers the three buttons that start something. The two cancel buttons are handled apart, as they
// depend on the kind of the existing relation.
void UIPopup_GuildDiplomacyInfo::ShowActions(bool request) {
  DipShown(_btnForceAntagonicstic.Get(), request);
  DipShown(_btnAntagonicstic.Get(), request);
  DipShown(_btnFriendly.Get(), request);
}

// Only switches buttons on, so the caller must have hidden them before. A member without the right
// position and a look at the own guild both end with no button at all.
void UIPopup_GuildDiplomacyInfo::SetButtonActive() {
  cGuildData* g = guild::OwnGuild();
  if (!g || !guild::MayManageDiplomacy(g->PositionType())) return;
  if (g->Uid() == _guildUid) return;
  cGuildData::DiplomacyPtr relation;
  // An existing relation offers at most its own cancel button: friendly the one, any hostile value
  // the other. The three starting buttons need a guild without an entry in the model.
  if (g->TryGetDiplomacyData(_guildUid, relation) && relation) {
    if (relation->Diplomacy == eNetGuildDiplomacy::FRIENDLY) DipShown(_btnFriendlyCancel.Get(), true);
    else if (DipIsHostile(relation->Diplomacy)) DipShown(_btnAntagonicsticCancel.Get(), true);
    return;
  }
  ShowActions(true);
}

void UIPopup_GuildDiplomacyInfo::Request(eNetGuildDiplomacy diplomacy) {
  // The panel closes at once, without waiting for the reply. The callback below therefore captures
  // only the relation kind and needs nothing from the panel.
  gameObject()->SetActive(false);
  cGuildData* g = guild::OwnGuild();
  if (!g) return;
  // Told only once the server took the request: a refused one says why instead.
  g->Send_GuildDiplomacyRequest(_guildUid, diplomacy, [diplomacy] {
    Utils::OpenMsg(diplomacy == eNetGuildDiplomacy::FRIENDLY ? "MSG_GUILD_FRIENDLY_REQUEST"
                                                             : "MSG_GUILD_ANTAGONISTIC_REQUEST");
  });
}

void UIPopup_GuildDiplomacyInfo::OpenForceDialog() {
  auto params = std::make_shared<cDialogSetupParams>();
  params->title = TableManager::GetLocalizeString("UI_POPUP_NOTIFICATION_TOP");
  params->contents = TableManager::GetLocalizeString("UI_GUILD_ANTAGONISTIC_NOFITICATION", {EscapeRichText(_guildName)});
  params->buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  // The texts are in the order left, right. The right button is the one the handler below takes as
  // consent, so swapping the texts alone would make "cancel" send the proclamation.
  params->buttonTexts = {TableManager::GetLocalizeString("UI_CANCEL_BUTTON"),
                         TableManager::GetLocalizeString("UI_OK_BUTTON")};
  engine::Ref<UIPopup_GuildDiplomacyInfo> self(this);
  params->onClickAction = [self](eDialogButtonType button) {
    // Either button closes the dialog, but only the right one goes on. The panel is tested as
    // well, since it may be gone by the time the player answers.
    UIManager::CloseWindow<UIPopup_Common>(false);
    if (button == eDialogButtonType::RightButton && self) self->Force();
  };
  UIManager::OpenWindow<UIPopup_Common>(engine::AnyList{engine::Any(params)});
}

void UIPopup_GuildDiplomacyInfo::Force() {
  cGuildData* g = guild::OwnGuild();
  if (!g) return;
  const auto itemIdx = GuildConst::Number(eGuildConst::GUILD_ANTAGONISTIC_PROCLAMATION_REQUIRE_INDEX);
  const auto itemCnt = GuildConst::Number(eGuildConst::GUILD_ANTAGONISTIC_PROCLAMATION_REQUIRE_COINT);
  const auto level = GuildConst::Number(eGuildConst::GUILD_ANTAGONISTIC_REQUIRE_GUILD_LEVEL);
  // The checks need all three constants. If one is missing they are skipped together and the
  // request goes out, leaving the decision to the server.
  if (itemIdx && itemCnt && level) {
    // The server takes the proclamation's cost and refuses it by its result;
    // the storage seen here may be old, so it only informs the log.
    bool held = false;
    for (const auto& [uid, item] : g->InventoryDatas())
      if (item.index == *itemIdx && item.count >= *itemCnt) held = true;
    if (!held) MyDebug::LogNet(runtime::Format("Force : storage holds fewer than {0} of {1}", {*itemCnt, *itemIdx}));
    // Returns before the panel is hidden, so after this message the player is still looking at the
    // same profile. A guild exactly at the required level passes.
    if (g->Level() < *level) {
      Utils::OpenMsg("ERRMSG_GUILD_ANTAGONISTIC_PROCLAMATION_OPEN_LEVEL", {*level});
      return;
    }
  }
  gameObject()->SetActive(false);
  g->Send_GuildDiplomacy(_guildUid);
}

void UIPopup_GuildDiplomacyInfo::Cancel() {
  // Both cancel buttons go off before the request, so it cannot be sent twice while the reply is
  // pending.
  DipShown(_btnFriendlyCancel.Get(), false);
  DipShown(_btnAntagonicsticCancel.Get(), false);
  cGuildData* g = guild::OwnGuild();
  if (!g) return;
  engine::Ref<UIPopup_GuildDiplomacyInfo> self(this);
  g->Send_GuildDiplomacyCancel(_guildUid, [self](bool ok) {
    if (!self) return;
    // On success the relation is over and the starting buttons take its place directly. After a
    // failure the model is consulted again, which brings back the cancel button that fits the
    // relation still there.
    if (ok) self->ShowActions(true);
    else self->SetButtonActive();
  });
}

// ---- Management panel -------------------------------------------------------------------

void UIPopup_GuildDiplomacyManage::DeclareFields(engine::WidgetFields<UIPopup_GuildDiplomacyManage>& f) {
  using P = UIPopup_GuildDiplomacyManage;
  f.Field("_tabs/_tglSerch", &P::_tglSerch);
  f.Field("_tabs/_tglWaiting", &P::_tglWaiting);
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_serach", &P::_serach);
  f.Field("_serach/_ipfSearch", &P::_ipfSearch);
  f.Field("_serach/_btnSearch", &P::_btnSearch);
  f.Field("_serach/_searchWait", &P::_searchWait);
  LoopListField(f, "_serach/_searchScroll", &P::_searchScroll, {"UISlot_GuildDiplomacySearchScrollItem", {700, 500}});
  f.Field("_serach/_searchEmpty", &P::_searchEmpty);
  f.Field("_waiting", &P::_waiting);
  LoopListField(f, "_waiting/_waitingScroll", &P::_waitingScroll, {"UISlot_GuildDiplomacyWaitingScrollItem", {700, 500}});
  // Sits on the tab toggle and not on the waiting page, so waiting requests are also signalled
  // while the search page is open.
  f.Field("_tabs/_tglWaiting/_waitingRedDot", &P::_waitingRedDot);
}

void UIPopup_GuildDiplomacyManage::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIPopup_GuildDiplomacyManage> self(this);
  if (_btnClose) _btnClose->onClick().AddListener([self] {
      if (self) self->gameObject()->SetActive(false);
    });
  if (_btnSearch) _btnSearch->onClick().AddListener([self] {
      // An empty field is ignored before anything changes on screen. Otherwise the button gives
      // way to the wait sign, and SearchDone has to swap them back on every path that follows.
      if (!self || !self->_ipfSearch || self->_ipfSearch->text().empty()) return;
      DipShown(self->_btnSearch.Get(), false);
      DipShown(self->_searchWait.Get(), true);
      self->Send_GuildSearch(self->_ipfSearch->text());
    });
  // Runs when the toggle goes on and when it goes off, so leaving the page also clears its text,
  // results and remembered name.
  if (_tglSerch) _tglSerch->onValueChanged().AddListener([self](bool on) {
      if (!self) return;
      DipShown(self->_serach.Get(), on);
      self->InitSearch();
    });
  if (_tglWaiting) _tglWaiting->onValueChanged().AddListener([self](bool on) {
      if (!self) return;
      DipShown(self->_waiting.Get(), on);
      self->InitWaiting(on);
    });
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::GUILD_DIPLOMACY_REFRESH_STATE).Subscribe([self](const auto&) {
    // A hidden waiting page is not rebuilt: its list is requested anew whenever its toggle goes
    // on.
    if (!self || !self->_waiting || !self->_waiting->gameObject()->activeInHierarchy()) return;
    self->RefreshWaitingScroll();
    cGuildData* g = guild::OwnGuild();
    DipShown(self->_waitingRedDot.Get(), g && g->HasDiplomacyRequestData());
  }),
            this);
}

void UIPopup_GuildDiplomacyManage::Setup(const engine::AnyArgs& /*args_*/) {
  // Init sets the state of both pages itself and does not count on the toggle's callback, which
  // matters when the search toggle was already on from the last time.
  Init();
  gameObject()->SetActive(true);
  if (_tglSerch) _tglSerch->SetIsOn(true);
}

void UIPopup_GuildDiplomacyManage::Init() {
  _preSearchName.clear();
  DipShown(_serach.Get(), true);
  DipShown(_waiting.Get(), false);
  InitSearch();
  if (_waitingScroll) _waitingScroll->Clear();
  cGuildData* g = guild::OwnGuild();
  DipShown(_waitingRedDot.Get(), g && g->HasDiplomacyRequestData());
}

void UIPopup_GuildDiplomacyManage::InitSearch() {
  if (_searchScroll) _searchScroll->Clear();
  if (_ipfSearch) _ipfSearch->SetText("");
  // Has to be cleared together with the results. If the old name stayed, searching for it again
  // would be taken as a repeat and the emptied list would not be filled.
  _preSearchName.clear();
  DipShown(_btnSearch.Get(), true);
  DipShown(_searchWait.Get(), false);
  DipShown(_searchEmpty.Get(), true);
}

void UIPopup_GuildDiplomacyManage::InitWaiting(bool on) {
  // The old rows go away in both directions; only entering the page asks the server.
  if (_waitingScroll) _waitingScroll->Clear();
  if (on) Send_GuildDiplomacyRequestList();
}

void UIPopup_GuildDiplomacyManage::Send_GuildDiplomacyRequestList() {
  cGuildData* g = guild::OwnGuild();
  if (!g) return;
  engine::Ref<UIPopup_GuildDiplomacyManage> self(this);
  // The list passed in is ignored and FillWaiting reads the model instead. The reply and the
  // refresh event thus share one path, which relies on the model holding the new list when this
  // callback runs.
  g->SendHttp_GuildDiplomacyRequestList([self](const cGuildData::DiplomacyArray&) {
    if (self) self->FillWaiting();
  });
}

void UIPopup_GuildDiplomacyManage::FillWaiting() {
  if (!_waitingScroll) return;
  cGuildData* g = guild::OwnGuild();
  std::vector<UILoopScrollRect::Row> rows;
  // The model may have no list yet, which gives the same result as an empty one. Null entries are
  // left out, so each row gets a record its Setup accepts.
  if (g && g->DiplomacyRequestDatas())
    for (const auto& d : *g->DiplomacyRequestDatas())
      if (d) rows.push_back(UILoopScrollRect::Row{engine::Any(d)});
  if (rows.empty()) _waitingScroll->Clear();
  else _waitingScroll->InitItemSetupArguments(rows);
}

void UIPopup_GuildDiplomacyManage::RefreshWaitingScroll() { FillWaiting(); }

void UIPopup_GuildDiplomacyManage::SearchDone() {
  DipShown(_btnSearch.Get(), true);
  DipShown(_searchWait.Get(), false);
}

void UIPopup_GuildDiplomacyManage::Send_GuildSearch(const std::string& name) {
  if (name.empty()) return;
  // Searching twice in a row for one name sends one request; the results on screen stay. The click
  // has already hidden the button, so it must be restored here, as no reply will do it.
  if (name == _preSearchName) {
    SearchDone();
    return;
  }
  _preSearchName = name;
  engine::Ref<UIPopup_GuildDiplomacyManage> self(this);
  NetworkManager::inst().SendHttp_GuildSearch(
      name, [self](const NetPacket::NetList<std::shared_ptr<NetPacket::sNetApiGuildListT>>& list) {
        if (!self) return;
        // Comes before the results are looked at, so the button returns even when nothing was
        // found.
        self->SearchDone();
        std::vector<UILoopScrollRect::Row> rows;
        for (const auto& g : list.Items())
          if (g) rows.push_back(UILoopScrollRect::Row{engine::Any(g)});
        DipShown(self->_searchEmpty.Get(), rows.empty());
        if (rows.empty()) {
          Utils::OpenMsg("ERRMSG_GUILD_NOT_FOUND_GUILD");
          return;
        }
        if (self->_searchScroll) self->_searchScroll->InitItemSetupArguments(rows);
      });
}

// ---- The tab ---------------------------------------------------------------------------

void UIEntry_GuildDiplomacy::DeclareFields(engine::WidgetFields<UIEntry_GuildDiplomacy>& f) {
  using E = UIEntry_GuildDiplomacy;
  LoopListField(f, "_scroll", &E::_scroll, {"UISlot_GuildDiplomacyScrollItem", {700, 600}});
  f.Field("_btnDiplomacyManage", &E::_btnDiplomacyManage);
  f.Field("_btnDiplomacyManage/_manageRedDot", &E::_manageRedDot);
  f.Field("_loading", &E::_loading);
  f.Field("_empty", &E::_empty);
  // The two panels are parts of the tab, not windows of their own: they are reactivated through
  // Setup and hide themselves.
  f.Field<UIPopup_GuildDiplomacyManage>("_manage", &E::_manage);
  f.Field<UIPopup_GuildDiplomacyInfo>("_info", &E::_info);
}

void UIEntry_GuildDiplomacy::Awake() {
  UIEntry_GuildPage::Awake();
  engine::Ref<UIEntry_GuildDiplomacy> self(this);
  if (_btnDiplomacyManage) _btnDiplomacyManage->onClick().AddListener([self] {
      if (self && self->_manage) self->_manage->Setup(engine::AnyList{});
    });
  // Clicks from the relation list and from the search results both arrive here, so one profile
  // panel serves both. An id of 0 is dropped.
  rx::AddTo(EventManager::OnEventAsObservable<cGuildEvent>(eEventType::GUILD_DIPLOMACY_SHOW_INFO)
                .Subscribe([self](const std::shared_ptr<cGuildEvent>& e) {
                  if (self && e && e->_guildUid != 0 && self->_info)
                    self->_info->Setup(engine::AnyList{engine::Any(e->_guildUid)});
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::GUILD_DIPLOMACY_REFRESH_STATE).Subscribe([self](const auto&) {
    if (!self) return;
    // Rebuilds from the model without asking the server again, and sets the red dot from the same
    // model so that the two agree.
    self->RefreshDiplomacyScroll();
    cGuildData* g = guild::OwnGuild();
    DipShown(self->_manageRedDot.Get(), g && g->HasDiplomacyRequestData());
  }),
            this);
}

void UIEntry_GuildDiplomacy::Setup(const engine::AnyArgs& /*args_*/) {
  // Clearing comes before the request: it puts up the loading sign that the reply takes down, so
  // the other order could leave the sign over a finished list.
  ClearData();
  cGuildData* g = guild::OwnGuild();
  // Without an own guild, or without the right position, the button is hidden, and with it the red
  // dot placed on it.
  DipShown(_btnDiplomacyManage.Get(), g && guild::MayManageDiplomacy(g->PositionType()));
  DipShown(_manageRedDot.Get(), g && g->HasDiplomacyRequestData());
  SendHttp_GuildDiplomacyList();
}

void UIEntry_GuildDiplomacy::ClearData() {
  DipShown(_loading.Get(), true);
  if (_scroll) _scroll->Clear();
}

void UIEntry_GuildDiplomacy::SendHttp_GuildDiplomacyList() {
  cGuildData* g = guild::OwnGuild();
  if (!g) return;
  engine::Ref<UIEntry_GuildDiplomacy> self(this);
  g->SendHttp_GuildDiplomacyList(
      [self](const cGuildData::DiplomacyArray&) {
        if (!self) return;
        DipShown(self->_loading.Get(), false);
        self->RefreshDiplomacyScroll();
      },
      false);
}

void UIEntry_GuildDiplomacy::RefreshDiplomacyScroll() {
  cGuildData* g = guild::OwnGuild();
  std::vector<UILoopScrollRect::Row> rows;
  if (g && g->DiplomacyDatas())
    for (const auto& d : *g->DiplomacyDatas())
      if (d) rows.push_back(UILoopScrollRect::Row{engine::Any(d)});
  // Decided before the scroll is tested, so the empty sign is right even without a list. It is set
  // on each rebuild and goes away again once a relation appears.
  DipShown(_empty.Get(), rows.empty());
  if (!_scroll) return;
  if (rows.empty()) _scroll->Clear();
  else _scroll->InitItemSetupArguments(rows);
}

// ---- Templates -------------------------------------------------------------------------

namespace guild_diplomacy_types {
VORN_REGISTER_TYPE(UISlot_GuildDiplomacyScrollItem)
VORN_REGISTER_TYPE(UISlot_GuildDiplomacySearchScrollItem)
VORN_REGISTER_TYPE(UISlot_GuildDiplomacyWaitingScrollItem)
VORN_REGISTER_TYPE(UIPopup_GuildDiplomacyInfo)
VORN_REGISTER_TYPE(UIPopup_GuildDiplomacyManage)
}  // namespace guild_diplomacy_types

// Gives a default template to the three row types that the LoopListField calls refer to by class
// name. Renaming a row class means changing those strings as well.
void RegisterGuildDiplomacyTemplates() {
  engine::Templates::RegisterDefault<UISlot_GuildDiplomacyScrollItem>(
      {}, [](engine::TemplateContext&, UISlot_GuildDiplomacyScrollItem& s) { LayOutPartsInCell(s.transform()); });
  engine::Templates::RegisterDefault<UISlot_GuildDiplomacySearchScrollItem>(
      {}, [](engine::TemplateContext&, UISlot_GuildDiplomacySearchScrollItem& s) { LayOutPartsInCell(s.transform()); });
  engine::Templates::RegisterDefault<UISlot_GuildDiplomacyWaitingScrollItem>(
      {}, [](engine::TemplateContext&, UISlot_GuildDiplomacyWaitingScrollItem& s) { LayOutPartsInCell(s.transform()); });
}

// The tab's own parts inside the lobby's template: the panels start hidden
// over it, the two pages of the management panel are one choice.
void FinishGuildDiplomacyPage(engine::TemplateContext& t, UIEntry_GuildDiplomacy& page, const std::string& path) {
  // The casts bring the two panel types to their common base, since the entries of such a braced
  // list must share one type.
  for (auto* panel : {static_cast<engine::Component*>(page._manage.Get()), static_cast<engine::Component*>(page._info.Get())})
    DipShown(panel, false);
  // No action is offered before a profile says which.
  if (auto* info = page._info.Get())
    for (auto* b : {info->_btnForceAntagonicstic.Get(), info->_btnAntagonicstic.Get(), info->_btnFriendly.Get(),
                    info->_btnAntagonicsticCancel.Get(), info->_btnFriendlyCancel.Get()})
      DipShown(b, false);
  if (auto* m = page._manage.Get()) {
    // The path must lead to the part that holds both toggles, as declared in the management
    // panel's fields; the child found there is dereferenced without a test.
    BuildTabSet(*t.Child(path + "/_manage/_tabs"), {m->_tglSerch.Get(), m->_tglWaiting.Get()}, std::nullopt);
    DipShown(m->_waiting.Get(), false);
    DipShown(m->_waitingRedDot.Get(), false);
  }
  // Neither sign has a basis before data is there: Setup sets the red dot from the model, and the
  // first rebuild of the list decides on the empty sign.
  DipShown(page._manageRedDot.Get(), false);
  DipShown(page._empty.Get(), false);
}

}  // namespace VORN
