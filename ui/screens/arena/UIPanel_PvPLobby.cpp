/*
 * Runs the arena lobby window: the season standing with its countdown, the entry tickets, the
 * ranking, and the steps into and out of the ready and match views. Opening resets the pages, asks
 * the arena model to enter the lobby and refreshes the parts once that reply arrives. The same
 * refresh runs on ARENA_UI_UPDATE, which the standing raises itself after a season re-entry. Two
 * one-second timers are at work, the panel's for tickets and the standing's for the season. The
 * registration at the end links the parts to one another before laying them out.
 */
#include "ui/screens/arena/UIPanel_PvPLobby.h"

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Templates.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/NonItems.h"
#include "state/cCharacterData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cArenaNotUse.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/arena/ArenaDeckCards.h"
#include "ui/screens/arena/ArenaLobbyRules.h"
#include "ui/screens/arena/ArenaSeasonPopups.h"
#include "ui/screens/arena/ArenaUi.h"
#include "ui/screens/arena/UIPopup_PvPContribution.h"
#include "ui/screens/arena/UIPopup_PvPFormation.h"
#include "ui/screens/arena/UIPanel_ArenaHud.h"
#include "ui/screens/arena/UIPopup_PvPSkip.h"
#include "ui/screens/arena/UIPopup_PvpTeamSetting.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "world/manager/WorldManager.h"

namespace VORN {

namespace arena_lobby_types {
VORN_REGISTER_TYPE(UISlot_PvPNotUseCharacter)
VORN_REGISTER_TYPE(UIEntry_PvPLobbyInfo)
VORN_REGISTER_TYPE(UIPanel_PvPLobby)
}  // namespace arena_lobby_types

namespace {

using TM = TableManager;
namespace Rules = ArenaLobbyRules;

// Both countdowns tick at this rate, the season time and the ticket time. The season check hangs
// on the same tick, so a due re-entry can be noticed up to a second late.
constexpr float kArenaTickSeconds = 1.0f;  // Consts::TIME_SPAN_1_SEC
// Resolved by name in EnterReady, to close the tutorial window when the season turns out to be
// over.
constexpr const char* kArenaTutorialWindow = "UITutorial_Quest_19_Pvp";

}  // namespace

// ---- Banned hero row ------------------------------------------------------------------------

void UISlot_PvPNotUseCharacter::DeclareFields(engine::WidgetFields<UISlot_PvPNotUseCharacter>& f) {
  f.Field("_imgCharacter", &UISlot_PvPNotUseCharacter::_imgCharacter);
}

void UISlot_PvPNotUseCharacter::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<cCharacterData> hero;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(hero);
  // Written before the early return: a row emptied while a face is still loading gets index 0, so
  // the late face no longer matches and is dropped.
  _characterIndex = hero ? hero->TableIndex() : 0;
  if (!hero) return;
  engine::Ref<UISlot_PvPNotUseCharacter> self(this);
  const int64_t index = _characterIndex;
  // A face that lands after the row was reused for another hero is dropped.
  UIManagerSprites::LoadPCFaceIcon(index, [self, index](engine::Sprite* sprite) {
    if (self && self->_imgCharacter && sprite && self->_characterIndex == index) self->_imgCharacter->SetSprite(sprite);
  });
}

// ---- Standing -------------------------------------------------------------------------------

void UIEntry_PvPLobbyInfo::DeclareFields(engine::WidgetFields<UIEntry_PvPLobbyInfo>& f) {
  f.Field("_totalRankText", &UIEntry_PvPLobbyInfo::_totalRankText);
  f.Field("_rankClassText", &UIEntry_PvPLobbyInfo::_rankClassText);
  f.Field("_rankClassPointText", &UIEntry_PvPLobbyInfo::_rankClassPointText);
  f.Field("_recordText", &UIEntry_PvPLobbyInfo::_recordText);
  f.Field("_rankMark", &UIEntry_PvPLobbyInfo::_rankMark);
  f.Field("_seasonText", &UIEntry_PvPLobbyInfo::_seasonText);
  f.Field("_seasonSlider", &UIEntry_PvPLobbyInfo::_seasonSlider);
  f.Field("_arenaDailyPointText", &UIEntry_PvPLobbyInfo::_arenaDailyPointText);
  f.Field("_notUseCharText", &UIEntry_PvPLobbyInfo::_notUseCharText);
  // The view is 400 wide and a face row is registered as 80 by 80, so five faces fit side by side
  // when there is no spacing.
  LoopListField(f, "_loopHorizontalScrollRect", &UIEntry_PvPLobbyInfo::_loopHorizontalScrollRect,
                {"UISlot_PvPNotUseCharacter", {400.0f, 80.0f}, LoopScrollRectDirection::Horizontal});
  f.Field("_pvpBattleReportBtn", &UIEntry_PvPLobbyInfo::_pvpBattleReportBtn);
  f.Field("_rankInfoBtn", &UIEntry_PvPLobbyInfo::_rankInfoBtn);
  f.Field("Area_RankInfo", &UIEntry_PvPLobbyInfo::Area_RankInfo);
  f.Field("Area_BanCharacter", &UIEntry_PvPLobbyInfo::Area_BanCharacter);
  f.Field("Area_SeasonTime", &UIEntry_PvPLobbyInfo::Area_SeasonTime);
  f.Field("Area_ArenaTicket", &UIEntry_PvPLobbyInfo::Area_ArenaTicket);
}

void UIEntry_PvPLobbyInfo::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_PvPLobbyInfo> self(this);
  // The panel listens to the same event and calls Setup on this entry too, so one event can set it
  // up twice. Setup has to stay repeatable, which it does by overwriting its texts and replacing
  // its countdown.
  _uiUpdate = EventManager::OnEventAsObservable(eEventType::ARENA_UI_UPDATE).Subscribe([self](const auto&) {
    if (self) self->Setup(std::nullopt);
  });
  // The report list is looked up at the tap, through self, because the link is set by the panel's
  // template and not by this entry's own fields.
  arena_ui::OnClick(_pvpBattleReportBtn.Get(), [self] {
    if (self && self->_pvpBattleReport) self->_pvpBattleReport->Setup(std::nullopt);
  });
  arena_ui::OnClick(_rankInfoBtn.Get(), [] {
    UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_PVPReward", Arvelin::UIPopup::StaticType()),
                          engine::AnyList{engine::Any(eBattleTYPE::PvP)});
  });
}

void UIEntry_PvPLobbyInfo::OnDestroy() {
  _uiUpdate.Dispose();
  _disposable.Dispose();
  Arvelin::UIEntry::OnDestroy();
}

// Takes the standing from the arena model, has the lobby rules turn it into texts and writes them.
// Without a model the texts, the mark and the countdown stay as they were, but the banned heroes
// are still set up, since they come from a table.
void UIEntry_PvPLobbyInfo::Setup(const engine::AnyArgs&) {
  if (cArenaData* arena = arena_ui::Model()) {
    const Rules::StandingInput in = Rules::StandingOf(*arena);
    const Rules::StandingTexts texts = Rules::Standing(in);
    arena_ui::Label(_totalRankText.Get(), texts.totalRank);
    arena_ui::Label(_rankClassText.Get(), texts.rankClass);
    arena_ui::Label(_rankClassPointText.Get(), texts.rankClassPoint);
    arena_ui::Label(_recordText.Get(), texts.record);
    // Besides writing the time this restarts the countdown and clears _reentryAsked, so a new
    // standing can ask for its own re-entry.
    SetUpSeasonTime();
    arena_ui::Label(_arenaDailyPointText.Get(), texts.dailyPoint);
    if (_rankMark) _rankMark->Setup(eBattleTYPE::PvP, arena->RankPoint, arena->RankNo);
  }
  SetUpBannedHeroes();
}

void UIEntry_PvPLobbyInfo::SetUpBannedHeroes() {
  const auto* table = TM::arenaNotUse();
  // With no table or no rows, the list and its text are left untouched.
  if (!table || !table->Records() || table->Records()->Count() == 0) return;
  std::vector<std::shared_ptr<cCharacterData>> heroes;
  detail::ForEachRow(table, [&](const auto& r) {
    // A ban row whose hero is missing from the character table is passed over, so the list can be
    // shorter than the table. If three rows name two known heroes, two records are made.
    if (!r || !detail::Row(TM::characterBasicTable(), r->CHARACTER_INDEX)) return;
    auto hero = cCharacterData::New();
    // The record exists for display and stands for no owned hero. The slot reads nothing but its
    // table index, so uid and level stay 0.
    hero->SetUid(0);
    hero->SetLevel(0);
    hero->SetTableIndex(r->CHARACTER_INDEX);
    heroes.push_back(std::move(hero));
  });
  // Reached when the table has rows but none names a known hero: the text is shown in place of a
  // filled list.
  if (heroes.empty()) {
    arena_ui::ShowPart(_notUseCharText.Get(), true);
    return;
  }
  if (_loopHorizontalScrollRect) _loopHorizontalScrollRect->InitItemSetupArguments(heroes, 0);
  arena_ui::ShowPart(_notUseCharText.Get(), false);
}

// Writes the time at once, so the text doesn't wait a second for the first tick, then replaces the
// running countdown with a new one.
void UIEntry_PvPLobbyInfo::SetUpSeasonTime() {
  _reentryAsked = false;
  WriteSeasonTime();
  // The old interval has to end before the field is reassigned; repeated set-ups must leave a
  // single countdown running.
  _disposable.Dispose();
  engine::Ref<UIEntry_PvPLobbyInfo> self(this);
  _disposable = rx::AddTo(rx::Interval(kArenaTickSeconds).Subscribe([self](int64_t) {
    if (self) self->UpdateSeasonTime();
  }), this);
}

// Used both by the set-up and by the tick, so text and slider come from one reading of the model's
// clock. Returns 0 without a model, which the caller can't tell from a finished season and so
// checks the model itself.
int64_t UIEntry_PvPLobbyInfo::WriteSeasonTime() {
  cArenaData* arena = arena_ui::Model();
  if (!arena) return 0;
  const Rules::SeasonTime t = Rules::SeasonTimeOf(arena->RemainTimeSec(), arena->MaxRemainTimeSec());
  arena_ui::Label(_seasonText.Get(), t.text);
  if (_seasonSlider) {
    // The range is written ahead of the value, because the maximum comes with the same reading and
    // can differ from the last one. Setting the value without notifying keeps the slider's change
    // listeners out of a mere display update.
    _seasonSlider->SetMinValue(0.0f);
    _seasonSlider->SetMaxValue(t.sliderMax);
    _seasonSlider->SetValueWithoutNotify(t.sliderValue);
  }
  return t.remain;
}

// The tick of the countdown: repaints the time and, once the rules find the re-entry due, enters
// the lobby again without the player's doing.
void UIEntry_PvPLobbyInfo::UpdateSeasonTime() {
  const int64_t remain = WriteSeasonTime();
  cArenaData* arena = arena_ui::Model();
  if (!arena || !Rules::SeasonReentryDue(remain, arena->NextSeasonTableData.get(), runtime::DateTime::UtcNow())) return;
  // One automatic entry at a time: a slow arena server would otherwise get
  // a forced entry, and the player an error, for every second of its wait.
  if (_reentryAsked) return;
  // Set before sending, as ticks go on while the reply is awaited. If the reply takes five
  // seconds, the ticks in between stop at the check above and a single request is out.
  // SetUpSeasonTime clears the flag as well, so a set-up in the meantime permits another.
  _reentryAsked = true;
  engine::Ref<UIEntry_PvPLobbyInfo> self(this);
  // This entry is forced, whereas Open forces it just on request. The event is raised before self
  // is tested, so other listeners are refreshed even if this entry is gone by then.
  arena->SendPK_ArenaLobbyEnter(true, true, [self] {
    if (auto* bus = EventManager::inst()) bus->OnCallEvent(eEventType::ARENA_UI_UPDATE);
    // The set-up the event ran started a new countdown; it stands still
    // until the standing is set up again.
    if (!self) return;
    // These two steps have to follow the event. Disposing first would be undone by the countdown
    // that the event's set-up starts.
    self->_reentryAsked = false;
    self->_disposable.Dispose();
  });
}

// ---- Panel ----------------------------------------------------------------------------------

void UIPanel_PvPLobby::DeclareFields(engine::WidgetFields<UIPanel_PvPLobby>& f) {
  // The strings are paths within the window's template: a slash steps into a part, so _lobby/_info
  // lies inside _lobby and is hidden along with it. The report and ranking lists pass their own
  // builder functions.
  f.Field("_backBtn", &UIPanel_PvPLobby::_backBtn);
  f.Field("_homeBtn", &UIPanel_PvPLobby::_homeBtn);
  f.Field("_contents", &UIPanel_PvPLobby::_contents);
  f.Field("_ticketCout", &UIPanel_PvPLobby::_ticketCout);
  f.Field("_ticketRemainTime", &UIPanel_PvPLobby::_ticketRemainTime);
  f.Field("_topBarRect", &UIPanel_PvPLobby::_topBarRect);
  f.Field("_pvpBattleReport", &UIPanel_PvPLobby::_pvpBattleReport,
          std::function<UIEntry_PvpBattleReport*(engine::TemplateContext&, const std::string&)>(&BuildBattleReportList));
  f.Field("_entryMatchInfo", &UIPanel_PvPLobby::_entryMatchInfo);
  f.Field("_lobby", &UIPanel_PvPLobby::_lobby);
  f.Field("_lobby/_info", &UIPanel_PvPLobby::_info);
  f.Field("_lobby/_rankingList", &UIPanel_PvPLobby::_rankingList,
          std::function<UIPvPRankingList*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return BuildLoopList<UIPvPRankingList>(t, path, {"UISlot_PvPRankingListItem", {600.0f, 400.0f}});
              }));
  f.Field("_lobby/_battleBtn", &UIPanel_PvPLobby::_battleBtn);
  f.Field("_pvpReady", &UIPanel_PvPLobby::_pvpReady);
}

void UIPanel_PvPLobby::Awake() {
  UIPanel_Active::Awake();
  engine::Ref<UIPanel_PvPLobby> self(this);
  if (cArenaData* arena = arena_ui::Model()) {
    // From here on the model can call LobbyBack, ShowMatchInfo and ClickReadyBattleStart on this
    // panel. It is handed a raw pointer, so OnDestroy must take it back.
    arena->SetScreens(this);
    // Held for the countdown in TicketTick, while the count beside it is read from the model anew
    // at each refresh. If there is no model at this moment, the countdown works from 0.
    _ticket = arena->FreeTicket();
  }
  arena_ui::Label(_contents.Get(), TM::GetLocalizeString("UI_PVP_TITLE"));
  arena_ui::OnClick(_backBtn.Get(), [self] {
    if (self) self->Back(std::nullopt);
  });
  arena_ui::OnClick(_homeBtn.Get(), [] { UIManager::CloseWindowToHome(false); });
  arena_ui::OnClick(_battleBtn.Get(), [self] {
    if (self) self->EnterReady();
  });
  // Fills the time text straight away, because the interval's first tick comes a second later.
  TicketTick(true);
  _disposable.Dispose();
  _disposable = rx::AddTo(rx::Interval(kArenaTickSeconds).Subscribe([self](int64_t) {
    if (self) self->TicketTick(false);
  }), this);
  _uiUpdate = EventManager::OnEventAsObservable(eEventType::ARENA_UI_UPDATE).Subscribe([self](const auto&) {
    if (self) self->UpdateUI();
  });
}

void UIPanel_PvPLobby::OnDestroy() {
  // The window manager keeps one lobby: the model's questions end with it.
  if (cArenaData* arena = arena_ui::Model()) arena->SetScreens(nullptr);
  _uiUpdate.Dispose();
  _disposable.Dispose();
  UIPanel_Active::OnDestroy();
}

// Writes the time to the next ticket. The first call, from Awake, passes true and stops after the
// text; the ticks pass false and go on to refresh the ticket count as well.
void UIPanel_PvPLobby::TicketTick(bool writeAtZero) {
  const float remain = _ticket ? _ticket->GetRemainTime() : 0.0f;
  arena_ui::Label(_ticketRemainTime.Get(), Rules::TicketRegenText(remain, writeAtZero));
  if (writeAtZero) return;
  PVPCurrencyUIRefresh();
  // The refresh above returns early when there is no ticket and then rebuilds nothing, so the bar
  // is laid out here for the changed time text too.
  if (_topBarRect) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_topBarRect.Get());
}

// Takes no argument or a single bool or integer. The pages are reset immediately, while the
// contents follow when the model answers the lobby entry.
VORN_OPEN_SHAPE(UIPanel_PvPLobby, Opt<Either<bool, int64_t>>)
void UIPanel_PvPLobby::Open(engine::AnyArgs args_) {
  // Must be read before args_ is moved into the base call, as its contents can't be relied on
  // afterwards.
  const bool isForce = Rules::IsForceArgument(args_);
  UIPanel_Active::Open(std::move(args_));
  // A window left on the ready view, the match view or the report list opens on the lobby page
  // again.
  arena_ui::ShowPart(_rankingList.Get(), true);
  arena_ui::ShowPart(_lobby.Get(), true);
  arena_ui::ShowPart(_info.Get(), true);
  arena_ui::ShowPart(_pvpReady.Get(), false);
  arena_ui::ShowPart(_pvpBattleReport.Get(), false);
  arena_ui::ShowPart(_entryMatchInfo.Get(), false);
  cArenaData* arena = arena_ui::Model();
  if (!arena) return;
  engine::Ref<UIPanel_PvPLobby> self(this);
  arena->SendPK_ArenaLobbyEnter(isForce, false, [self] {
    if (self) self->UpdateUI();
  });
}

// The common refresh for the entry reply and ARENA_UI_UPDATE. Setting up the standing also
// restarts its season countdown.
void UIPanel_PvPLobby::UpdateUI() {
  PVPCurrencyUIRefresh();
  if (_info) _info->Setup(std::nullopt);
  arena_ui::ShowPart(_rankingList.Get(), true);
  if (_rankingList) _rankingList->Setup();
}

// Runs every second from TicketTick, so the count on the bar follows the model without a separate
// event. Without a model or a ticket it leaves the bar as it is.
void UIPanel_PvPLobby::PVPCurrencyUIRefresh() {
  cArenaData* arena = arena_ui::Model();
  const std::shared_ptr<INonItem> ticket = arena ? arena->FreeTicket() : nullptr;
  if (!ticket) return;
  if (_ticketCout) _ticketCout->Set(ticket->GetIndex(), ticket->GetCount(), ticket->GetMaxCount(), "PVP_ENTRY_MAX_COUNT");
  // Passes the ticket on to other listeners; this panel's own display was set directly above.
  if (auto* bus = EventManager::inst()) bus->OnNonInvenItemRefresh(ticket, ticket->GetItemType());
  if (_topBarRect) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_topBarRect.Get());
}

void UIPanel_PvPLobby::Show() {
  UIPanel_Active::Show();
  // Coming back to the front with the ready view showing sets that view up again, so it doesn't
  // keep what it showed before.
  if (arena_ui::IsShown(_pvpReady.Get())) _pvpReady->Setup(std::nullopt);
}

void UIPanel_PvPLobby::Back(engine::AnyArgs args_) {
  // The visible views select a single step, and each case returns after it. From the match view it
  // therefore takes several presses to leave: to the ready view, to the lobby, then out of the
  // window.
  switch (Rules::BackStepOf(arena_ui::IsShown(_pvpBattleReport.Get()), arena_ui::IsShown(_entryMatchInfo.Get()), arena_ui::IsShown(_pvpReady.Get()))) {
    case Rules::BackStep::HideReport:
      arena_ui::ShowPart(_pvpBattleReport.Get(), false);
      return;
    case Rules::BackStep::CloseWindow:
      UIPanel_Active::Back(std::move(args_));
      return;
    case Rules::BackStep::LeaveReady:
      // The reverse of EnterReady: the two pages swap places again, with no new request to the
      // model.
      arena_ui::ShowPart(_pvpReady.Get(), false);
      arena_ui::ShowPart(_lobby.Get(), true);
      return;
    case Rules::BackStep::LeaveMatch:
      arena_ui::ShowPart(_entryMatchInfo.Get(), false);
      // Hiding the match view uncovers the ready view beneath. If that view holds a backup of the
      // deck, the original deck is put back, so a change made for the match doesn't stay.
      if (_pvpReady && _pvpReady->HasDeckBackup()) _pvpReady->SetOriginDeckData();
      return;
  }
}

void UIPanel_PvPLobby::Close(engine::AnyArgs args_) { UIPanel_Active::Close(std::move(args_)); }

void UIPanel_PvPLobby::OpenBattleReport() { arena_ui::ShowPart(_pvpBattleReport.Get(), true); }

void UIPanel_PvPLobby::SetTutorialSequeens() {
  if (_pvpReady) _pvpReady->SetTuTorialTeamSetting();
}

void UIPanel_PvPLobby::EnterReady() {
  cArenaData* arena = arena_ui::Model();
  // Without a model the end time becomes the earliest date, so the rules still get a value to
  // compare with the current UTC time.
  const runtime::DateTime end = arena ? arena->SeasonEndTime : runtime::DateTime::MinValue();
  if (Rules::ReadyEntryOf(end, runtime::DateTime::UtcNow()) == Rules::ReadyEntry::SeasonOver) {
    // An open tutorial is closed along with the error, since the ready view its next steps would
    // point at is not going to appear.
    if (UIManager::IsOpenedTutorialUI())
      UIManager::CloseWindowQueued(true, UIManager::ResolveWindowType(kArenaTutorialWindow, Arvelin::UIPopup::StaticType()));
    Utils::OpenErrorMsg(eNetResultType::ARENA_SEASON_OFF);
    return;
  }
  // Reached when the season is running: movement in the world is stopped before the lobby gives
  // way to the ready view.
  if (WorldManager* world = WorldManager::inst()) world->AllMoveStop();
  arena_ui::ShowPart(_lobby.Get(), false);
  arena_ui::ShowPart(_pvpReady.Get(), true);
  if (_pvpReady) _pvpReady->Setup(std::nullopt);
}

// Lets the model take the same single step back as the back button.
void UIPanel_PvPLobby::LobbyBack() { Back(std::nullopt); }

void UIPanel_PvPLobby::ShowMatchInfo(const NetPacket::C2ARS::sNetRecv_ArenaMatchingT& reply) {
  if (_entryMatchInfo) _entryMatchInfo->Setup(reply);
}

void UIPanel_PvPLobby::ClickReadyBattleStart() {
  if (_pvpReady) _pvpReady->ClickBattleStart();
}

// ---- Templates ------------------------------------------------------------------------------

namespace {

// The lobby: the window's own bar along the top, the standing at the left,
// the ranking at the right with its filter tabs over it, the battle button
// under it; the report list over the lobby's centre, its rows in its
// clipped viewport.
void LayOutLobby(UIPanel_PvPLobby& w) {
  // Places are measured from the centre of a 1280 by 720 screen. The back button spans -635 to
  // -525 and the home button -515 to -405, which leaves a gap of 10; the bar, 60 high at 330, ends
  // at the top edge of 360.
  constexpr engine::Vector2 kBar{110.0f, 40.0f};
  constexpr float kTop = 330.0f;
  const auto place = [](engine::Component* c, engine::Vector2 at, engine::Vector2 size) {
    if (c) PlaceInParent(c->transform(), at, size);
  };
  place(w._backBtn.Get(), {-580.0f, kTop}, kBar);
  place(w._homeBtn.Get(), {-460.0f, kTop}, kBar);
  place(w._contents.Get(), {-260.0f, kTop}, {260.0f, 40.0f});
  place(w._ticketCout.Get(), {380.0f, kTop}, {160.0f, 40.0f});
  place(w._ticketRemainTime.Get(), {540.0f, kTop}, {140.0f, 40.0f});
  place(w._topBarRect.Get(), {0.0f, kTop}, {1280.0f, 60.0f});
  if (UICurrency* ticket = w._ticketCout.Get()) IconAndAmountInside(ticket, ticket->_icon.Get(), ticket->_text.Get());
  place(w._lobby.Get(), {0.0f, 0.0f}, {1280.0f, 720.0f});
  if (UIEntry_PvPLobbyInfo* info = w._info.Get()) {
    // The standing covers x from -610 to -50 and the ranking from 20 to 620, so the halves stay 70
    // apart. Widening either one eats into that gap.
    place(info, {-330.0f, -20.0f}, {560.0f, 600.0f});
    // The four lines go down in steps of 36, at 260, 224, 188 and 152. Being 30 high, they keep 6
    // between them.
    float y = 260.0f;
    for (engine::Component* line : std::initializer_list<engine::Component*>{
             info->_totalRankText.Get(), info->_rankClassText.Get(), info->_rankClassPointText.Get(), info->_recordText.Get()}) {
      place(line, {0.0f, y}, {500.0f, 30.0f});
      y -= 36.0f;
    }
    place(info->_rankMark.Get(), {-180.0f, 50.0f}, {140.0f, 140.0f});
    if (info->_rankMark) LayOutPartsInCell(info->_rankMark->transform());
    place(info->_seasonText.Get(), {80.0f, 90.0f}, {300.0f, 30.0f});
    place(info->_seasonSlider.Get(), {80.0f, 50.0f}, {300.0f, 20.0f});
    place(info->_arenaDailyPointText.Get(), {80.0f, 10.0f}, {300.0f, 30.0f});
    place(info->_notUseCharText.Get(), {0.0f, -40.0f}, {460.0f, 30.0f});
    place(info->_loopHorizontalScrollRect.Get(), {0.0f, -110.0f}, {400.0f, 80.0f});
    place(info->_pvpBattleReportBtn.Get(), {-140.0f, -230.0f}, {200.0f, 60.0f});
    place(info->_rankInfoBtn.Get(), {140.0f, -230.0f}, {200.0f, 60.0f});
    for (engine::Component* area : std::initializer_list<engine::Component*>{
             info->Area_RankInfo.Get(), info->Area_BanCharacter.Get(), info->Area_SeasonTime.Get(), info->Area_ArenaTicket.Get()})
      place(area, {0.0f, 0.0f}, {0.0f, 0.0f});
    LetTapsThroughMarks(info->transform());
  }
  if (UIPvPRankingList* ranking = w._rankingList.Get()) {
    place(ranking, {320.0f, -40.0f}, {600.0f, 400.0f});
    // The tabs' common parent isn't a field of the list, so it is reached through the first tab.
    // It sits at 235, above the list's own top edge of 200.
    if (ranking->_tglFilters[0]) {
      engine::Transform* tabs = ranking->_tglFilters[0]->transform()->parent();
      PlaceInParent(tabs, {-230.0f, 235.0f}, {0.0f, 0.0f});
      LayOutPartsInRow(tabs, {140.0f, 44.0f}, 8.0f, eRowStart::First);
    }
    place(ranking->_txtDesc.Get(), {200.0f, 235.0f}, {200.0f, 30.0f});
    place(ranking->_emptyText.Get(), {0.0f, 0.0f}, {600.0f, 40.0f});
    LetTapsThroughMarks(ranking->transform());
  }
  place(w._battleBtn.Get(), {480.0f, -300.0f}, {220.0f, 70.0f});
  if (UIEntry_PvpBattleReport* reports = w._pvpBattleReport.Get()) {
    place(reports, {0.0f, -30.0f}, {900.0f, 520.0f});
    place(reports->_desc.Get(), {-200.0f, 290.0f}, {400.0f, 40.0f});
    place(reports->_closeBtn.Get(), {390.0f, 290.0f}, {100.0f, 44.0f});
    // Opened from the lobby, over it.
    reports->transform()->SetAsLastSibling();
  }
}

}  // namespace

void RegisterArenaScreenTemplates() {
  RegisterArenaSeasonTemplates();
  RegisterArenaContributionTemplates();
  RegisterArenaFormationTemplates();
  RegisterArenaReportTemplates();
  RegisterArenaHudTemplates();
  RegisterArenaDeckTemplates();
  RegisterArenaTeamTemplates();
  // Row sizes have to agree with the list views: five ranking rows of 80 fill the 400 high
  // ranking.
  arena_ui::RegisterRow<UISlot_PvPNotUseCharacter>(80.0f, 80.0f);
  arena_ui::RegisterRow<UISlot_PvPRankingListItem>(600.0f, 80.0f);
  RegisterWindowTemplate<UIPopup_PvPSkip>([](engine::TemplateContext&, UIPopup_PvPSkip& w) {
    LayOutPartsOnGrid(w.transform());
  });
  RegisterWindowTemplate<UIPanel_PvPLobby>([](engine::TemplateContext&, UIPanel_PvPLobby& w) {
    // The standing's report button opens the panel's one report list.
    if (w._info) w._info->_pvpBattleReport = w._pvpBattleReport;
    // The ready and match views hold each other, as control passes both ways between them.
    if (w._pvpReady) w._pvpReady->_matchInfo = w._entryMatchInfo;
    if (w._entryMatchInfo) w._entryMatchInfo->_PvpReady = w._pvpReady;
    // Parts are built before the grid layout below, so that the grid finds them and gives them
    // places.
    BuildMatchInfoParts(w._entryMatchInfo.Get());
    if (w._pvpReady)
      for (auto& card : w._pvpReady->_deckSlots) BuildDeckCardParts(card.Get());
    // Every part takes its own taps: the ready and match views on the grid,
    // the lobby and its report list laid out as a phone's screen.
    LayOutPartsOnGrid(w.transform());
    // The formation markers go over the hero places the grid gave the cards.
    if (w._pvpReady)
      for (auto& card : w._pvpReady->_deckSlots) BuildDeckCardLayouts(card.Get());
    // Comes last on purpose: the grid has already placed the lobby's parts, and these positions
    // replace the grid's.
    LayOutLobby(w);
  });
}

}  // namespace VORN
