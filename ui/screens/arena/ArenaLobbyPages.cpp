/*
 * Takes the player from the three arena decks to the request that starts a battle. The ready view
 * checks the decks, copies them and asks the arena model for an opponent; the match view is then
 * filled from the matching reply, prices the entry and sends the start. The deck copy links the
 * two: closing the match view writes it back, while starting a battle drops it, so deck changes
 * made in between outlive the match view only when a battle was started. Both views read tickets,
 * FESO entries and rematches from the shared model, and the rules in ArenaMatchRules choose which
 * step follows.
 */
#include "ui/screens/arena/ArenaLobbyPages.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Time.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "shell/EventManager.h"
#include "shell/RichTextEscape.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/NonItems.h"
#include "state/models/cPartyData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cArenaNotUse.h"
#include "state/cCharacterData.h"
#include "state/cPetData.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/arena/ArenaDeckCards.h"
#include "ui/screens/arena/ArenaMatchRules.h"
#include "ui/screens/arena/ArenaUi.h"
#include "ui/screens/character/team/UISlot_TeamManageEntry.h"
#include "ui/screens/dungeon/DungeonTemplates.h"

namespace VORN {

namespace arena_page_types {
VORN_REGISTER_TYPE(UIEntry_PvpReady)
VORN_REGISTER_TYPE(UIEntry_MatchInfo)
}  // namespace arena_page_types

namespace {

using TM = TableManager;
namespace Match = ArenaMatchRules;

constexpr const char* kArenaSkipWindow = "UIPopup_PvPSkip";
constexpr const char* kArenaTutorial = "UITutorial_Quest_19_Pvp";
constexpr const char* kArenaNoticeTitle = "UI_POPUP_NOTIFICATION_TOP";

// The fallback serves twice: for a system value table that is not there, and as the default handed
// to the lookup.
int32_t ArenaInt(std::string_view key, int32_t fallback) {
  const auto* values = TM::systemValueTable();
  return values ? values->TryGetInt32(key, fallback) : fallback;
}
int64_t ArenaLong(std::string_view key, int64_t fallback) {
  const auto* values = TM::systemValueTable();
  return values ? values->TryGetInt64(key, fallback) : fallback;
}
int32_t FesoMaxPlay() { return ArenaInt("ARENA_BATTLE_TICKET_FESO_MAX_PLAY", 5); }
int32_t RematchMax() { return ArenaInt("ARENA_BATTLE_REMATCH_MAX", 5); }
// No ticket record counts as zero tickets, so the callers need no case of their own for it.
int64_t TicketCount(const cArenaData& arena) {
  const auto ticket = arena.FreeTicket();
  return ticket ? ticket->GetCount() : 0;
}

}  // namespace

// ---- Ready view -----------------------------------------------------------------------------

void UIEntry_PvpReady::DeclareFields(engine::WidgetFields<UIEntry_PvpReady>& f) {
  f.Field("_battleStartBtn", &UIEntry_PvpReady::_battleStartBtn);
  f.Field("_autoBtn", &UIEntry_PvpReady::_autoBtn);
  f.Field("_formationBtn", &UIEntry_PvpReady::_formationBtn);
  f.Field("_btnEquipChange", &UIEntry_PvpReady::_btnEquipChange);
  f.Field("Layout_DeckSlot", &UIEntry_PvpReady::Layout_DeckSlot);
  f.Field("Layout_DeckSlot/_deckSlots", &UIEntry_PvpReady::_deckSlots);
}

void UIEntry_PvpReady::Awake() {
  Arvelin::UIEntry::Awake();
  // The handlers hold a Ref and test it before use, because a click or an event can arrive when
  // the view is already gone.
  engine::Ref<UIEntry_PvpReady> self(this);
  arena_ui::OnClick(_battleStartBtn.Get(), [self] {
    if (self) self->ClickBattleStart();
  });
  arena_ui::OnClick(_btnEquipChange.Get(), [] {
    UIManager::OpenWindow(UIManager::ResolveWindowType("UIPanel_EquipChange", Arvelin::UIPanel::StaticType()),
                          engine::AnyList{engine::Any(eCharacterSortType::PVP)});
  });
  // Redraws the deck cards after a team change. SetTuTorialTeamSetting relies on this: it edits
  // the stored decks and then only raises the event.
  _teamChange = EventManager::OnEventAsObservable(eEventType::ARENA_TEAM_CHANGE_UI).Subscribe([self](const auto&) {
    if (self) self->Setup(std::nullopt);
  });
}

void UIEntry_PvpReady::OnDestroy() {
  // Ends the subscription before the base class tears down, so a late team change cannot reach a
  // half-destroyed view.
  _teamChange.Dispose();
  Arvelin::UIEntry::OnDestroy();
}

void UIEntry_PvpReady::Setup(const engine::AnyArgs&) {
  // Each card gets only its index, cast to int like the card's own team index. The decks
  // themselves are not passed.
  for (size_t i = 0; i < _deckSlots.size(); ++i)
    if (_deckSlots[i]) _deckSlots[i]->Setup(engine::AnyList{engine::Any(static_cast<int>(i))});
}

// Fills the stored decks in three steps: collect the owned heroes, let the rules filter and order
// them, then deal them out deck by deck. Only local data changes, and the closing event makes the
// cards show it.
void UIEntry_PvpReady::SetTuTorialTeamSetting() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  std::vector<Match::TutorialHero> owned;
  for (const auto& [uid, hero] : dm->HaveCharacterDatas())
    if (hero) owned.push_back({hero->Uid(), hero->TableIndex(), hero->BattlePower(), hero->CurStanceIndex()});
  std::vector<int64_t> excluded;
  detail::ForEachRow(TM::arenaNotUse(), [&](const auto& r) {
    if (r) excluded.push_back(r->CHARACTER_INDEX);
  });
  const auto candidates = Match::TutorialCandidates(std::move(owned), excluded);
  std::vector<int64_t> pets;
  for (const auto& [key, pet] : dm->PetData().HavePetDatas()) pets.push_back(key);
  // The last pet in the map's order goes to the first deck: keys met as 1, 2, 3, 4 give the three
  // decks 4, 3 and 2.
  std::reverse(pets.begin(), pets.end());
  const auto decks = dm->ArenaDeckInfo();
  // The limit itself is not enough; at least one candidate more is needed. The test stands before
  // the loop so that a short roster leaves the decks untouched.
  if (candidates.size() <= Match::kTutorialLeastHeroes) {
    Utils::OpenErrorMsg(eNetResultType::ARENA_NOT_EXISTS_MY_DECK_INFO);
    return;
  }
  // Runs on across the decks, so no candidate is dealt twice. With three hero entries in a deck,
  // the second deck starts at candidate 3 and the third at candidate 6.
  size_t next = 0;
  for (size_t p = 0; p < 3; ++p) {
    if (p >= decks.size() || !decks[p]) {
      Utils::OpenErrorMsg(eNetResultType::ARENA_NOT_EXISTS_MY_DECK_INFO);
      return;
    }
    auto& deck = *decks[p];
    // The three decks take the slots 100, 101 and 102.
    deck.Slot = static_cast<uint8_t>(100 + p);
    // Zero means no pet: it is written when there are fewer pets than decks, and in place of a key
    // of -1.
    deck.PetIndex = p < pets.size() && pets[p] != -1 ? pets[p] : 0;
    deck.LeaderSlot = 0;
    for (auto& entry : deck.CharInfo.Items()) {
      // A null entry is passed over without using up a candidate.
      if (!entry) continue;
      // Once the candidates run out, the remaining entries are cleared. Leaving them would keep an
      // earlier hero, who may just have been dealt to another place.
      const bool has = next < candidates.size();
      entry->CharUid = has ? candidates[next].uid : 0;
      entry->SkillStance = has ? candidates[next].stance : 0;
      ++next;
    }
  }
  if (auto* bus = EventManager::inst()) bus->OnCallEvent(eEventType::ARENA_TEAM_CHANGE_UI);
}

bool UIEntry_PvpReady::CheckArenaDeck() const {
  DataManager* dm = DataManager::inst();
  // Without a DataManager the check passes; otherwise the rules judge the stored decks.
  return !dm || Match::CheckArenaDeck(dm->ArenaDeckInfo());
}

void UIEntry_PvpReady::GetOriginDeckData() {
  // Cleared before the DataManager test, so a failed backup leaves none at all instead of one from
  // an earlier matching.
  BackUpDeckData.clear();
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  for (const auto& deck : dm->ArenaDeckInfo())
    if (deck) BackUpDeckData.push_back(std::make_shared<NetPacket::sNetDeckInfoT>(*deck));
}

void UIEntry_PvpReady::SetOriginDeckData() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  // Writes back only to slots the list already holds, so restoring never adds a deck. The slot is
  // a small integer in the record and is widened to the list's int32_t key.
  for (const auto& deck : BackUpDeckData)
    if (deck && dm->TeamFreeSetList().ContainsKey(deck->Slot)) dm->TeamFreeSetList().Set(int32_t{deck->Slot}, deck);
}

void UIEntry_PvpReady::SendMatching() {
  // The backup has to come before the request: it must hold the decks as they were before the
  // match view could change them.
  GetOriginDeckData();
  if (cArenaData* arena = arena_ui::Model()) arena->SendNetArenaMatching();
}

void UIEntry_PvpReady::ClickBattleStart() {
  cArenaData* arena = arena_ui::Model();
  if (!arena) return;
  engine::Ref<UIEntry_PvpReady> self(this);
  // The rules weigh the daily point limit, the points earned today and the deck check, and name a
  // single step.
  switch (Match::MatchingStepOf(arena->ARENA_POINT_MAX(), arena->EarnArenaPointDaily, CheckArenaDeck())) {
    case Match::MatchingStep::Notice:
      Utils::OpenCheckBoxPopup("PVPDailyPointNoticeSkipDay", TM::GetLocalizeString(kArenaNoticeTitle),
                               TM::GetLocalizeString("UI_ARENA_POINT_NULL"),
                               eDialogButtonType::LeftButton | eDialogButtonType::RightButton, [self] {
                                 // The decks are checked again when the popup answers, because
                                 // SendMatching does not check them and they may have changed
                                 // while it was open.
                                 if (self && self->CheckArenaDeck()) self->SendMatching();
                               });
      return;
    case Match::MatchingStep::EmptyDeck:
      Utils::OpenMsg("ARENA_UI_ERROR_EMPTY_CHARACTER");
      return;
    case Match::MatchingStep::Send:
      SendMatching();
      return;
  }
}

// ---- Match view -----------------------------------------------------------------------------

void UIEntry_MatchInfo::DeclareFields(engine::WidgetFields<UIEntry_MatchInfo>& f) {
  // Only the single widgets are declared here. The name labels and team cards of the two groups
  // are bound by BuildMatchInfoParts.
  f.Field("_closeBtn", &UIEntry_MatchInfo::_closeBtn);
  f.Field("_changeTargetBtn", &UIEntry_MatchInfo::_changeTargetBtn);
  f.Field("_skipStartBattleBtn", &UIEntry_MatchInfo::_skipStartBattleBtn);
  f.Field("_skipStartBattleCost", &UIEntry_MatchInfo::_skipStartBattleCost);
  f.Field("_changeCostUI", &UIEntry_MatchInfo::_changeCostUI);
  f.Field("TutoralRect", &UIEntry_MatchInfo::TutoralRect);
}

void BuildMatchInfoParts(UIEntry_MatchInfo* match) {
  if (!match) return;
  engine::TemplateContext t("UIEntry_MatchInfo", *match->gameObject());
  for (size_t i = 0; i < UIEntry_MatchInfo::kGroups; ++i) {
    // Part names are built from the indices: the third card of the opponent's side is
    // "_battleGroup/1/_teamSlot/2".
    const std::string group = "_battleGroup/" + std::to_string(i);
    match->_battleGroup[i]._userNameText = t.Widget<Arvelin::UITextTMP>(group + "/_userNameText");
    for (size_t j = 0; j < match->_battleGroup[i]._teamSlot.size(); ++j) {
      auto* card = t.Widget<UISlot_PvpTeamInfo>(group + "/_teamSlot/" + std::to_string(j));
      // The drop finds its target by the cards' screen rectangles: one row each.
      auto* rect = engine::EnsureRectTransform(card->gameObject());
      rect->SetSizeDelta({300.0f, 100.0f});
      // The player's cards stand at x 0 and the opponent's at x 400, in rows at y 0, -120 and
      // -240. At 300 by 100 units this leaves gaps of 100 across and 20 down, so a drop point lies
      // on one card at most. Larger cards need wider steps.
      rect->SetAnchoredPosition({400.0f * static_cast<float>(i), -120.0f * static_cast<float>(j)});
      BuildTeamCardParts(card, match);
      match->_battleGroup[i]._teamSlot[j] = card;
    }
  }
}

void UIEntry_MatchInfo::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_MatchInfo> self(this);
  arena_ui::OnClick(_closeBtn.Get(), [self] {
    if (!self) return;
    // Leaving without a battle undoes the deck changes made since matching. After a battle start
    // the backup is empty and the decks stay as they are.
    if (self->_PvpReady && self->_PvpReady->HasDeckBackup()) self->_PvpReady->SetOriginDeckData();
    arena_ui::ShowPart(self.Get(), false);
  });
  arena_ui::OnClick(_changeTargetBtn.Get(), [self] {
    if (self) self->ClickChangeTarget();
  });
  arena_ui::OnClick(_skipStartBattleBtn.Get(), [self] {
    if (self) self->ClickStartBattle();
  });
  _renamed = EventManager::OnEventAsObservable<cFamilyChangeNameEvent>(eEventType::USER_FAMILY_CHANGE_NAME)
                 .Subscribe([self](const std::shared_ptr<cFamilyChangeNameEvent>& e) {
                   DataManager* dm = DataManager::inst();
                   // A hidden view skips the rename; the next Setup writes both names anew.
                   if (!self || !e || !dm || !self->gameObject()->activeInHierarchy()) return;
                   // Group 0 is the player and group 1 the opponent, told apart by family uid. The
                   // name is escaped so that markup typed into it shows as plain text.
                   if (e->_familyUid == dm->FamilyUid())
                     arena_ui::Label(self->_battleGroup[0]._userNameText.Get(), EscapeRichText(e->_changeName));
                   else if (e->_familyUid == self->_matchingInfo.VsUserUid)
                     arena_ui::Label(self->_battleGroup[1]._userNameText.Get(), EscapeRichText(e->_changeName));
                 });
  _ticket = EventManager::OnEventAsObservable<cItemRefresh>(eEventType::NONINVEN_ARENATICKET)
                .Subscribe([self](const std::shared_ptr<cItemRefresh>& e) {
                  // Only a changed ticket count matters, and only while the view shows, since
                  // Setup refreshes the costs before showing it.
                  if (self && e && e->_type == cItemRefresh::eType::Modify && self->gameObject()->activeInHierarchy())
                    self->SetUIRefreshCurrency();
                });
}

void UIEntry_MatchInfo::OnDestroy() {
  _renamed.Dispose();
  _ticket.Dispose();
  Arvelin::UIEntry::OnDestroy();
}

// Does nothing on purpose: the view can be filled only from a matching reply, through the other
// overload.
void UIEntry_MatchInfo::Setup(const engine::AnyArgs&) {}

void UIEntry_MatchInfo::Setup(const NetPacket::C2ARS::sNetRecv_ArenaMatchingT& reply) {
  DataManager* dm = DataManager::inst();
  arena_ui::Label(_battleGroup[0]._userNameText.Get(), EscapeRichText(dm ? dm->FamilyName() : std::string()));
  // Kept after the cards are filled, because the rename handler needs the opponent's uid and
  // Match() hands the reply out.
  _matchingInfo = reply;
  const auto& web = reply.VsUserDeckInfo.Items();
  // Lives only for this call, so a card may use the pointer it gets during its Setup but must not
  // keep it.
  const UISlot_PvpTeamInfo::WebDecks theirDecks(web.begin(), web.end());
  for (size_t j = 0; j < _battleGroup[0]._teamSlot.size(); ++j) {
    // The player's cards get no deck list. The cast picks the Decks overload; a bare nullptr would
    // fit both pointer types and not compile.
    if (auto* mine = _battleGroup[0]._teamSlot[j].Get())
      mine->Setup(static_cast<int>(j), static_cast<const UISlot_PvpTeamInfo::Decks*>(nullptr), false);
    if (auto* theirs = _battleGroup[1]._teamSlot[j].Get()) theirs->Setup(static_cast<int>(j), &theirDecks, true);
  }
  arena_ui::Label(_battleGroup[1]._userNameText.Get(),
                  Match::OpponentName(reply.IsBot, reply.VsFamilyName.value_or("")));
  if (_changeCostUI)
    _changeCostUI->Set(eNetCurrencyType::FESO, ArenaLong("ARENA_BATTLE_REMATCH_REQUIRE_VALUE", 0), false);
  // Needed before the view shows, as ticket changes were ignored while it was hidden.
  SetUIRefreshCurrency();
  arena_ui::ShowPart(this, true);
}

bool UIEntry_MatchInfo::_isStart() const {
  const cArenaData* arena = arena_ui::Model();
  // False without a model; otherwise the rules decide from the tickets left and today's FESO
  // entries against their limit.
  return arena && Match::IsStart(TicketCount(*arena), arena->FesoCount, FesoMaxPlay());
}

void UIEntry_MatchInfo::SetUIRefreshCurrency() {
  cArenaData* arena = arena_ui::Model();
  if (!arena) return;
  const auto ticket = arena->FreeTicket();
  const int64_t tickets = ticket ? ticket->GetCount() : 0;
  // One result drives the cost display and both buttons, so they cannot disagree. It must be
  // worked out again whenever tickets, FESO entries or rematches change.
  const Match::EntryCost cost = Match::EntryCostOf(tickets, IsContentOpen(eContentsType::PVP_FESOBATTLE),
                                                   arena->FesoCount, FesoMaxPlay(), arena->RematchingCnt(), RematchMax());
  if (_skipStartBattleCost) {
    if (cost.shows == Match::EntryCost::Shows::Feso) {
      _skipStartBattleCost->Set(eNetCurrencyType::FESO, ArenaInt(cost.fesoPriceKey, 0), false);
    } else if (cost.shows == Match::EntryCost::Shows::Ticket && ticket) {
      // Set has to run first: the next statement reads back the text it wrote and puts it into a
      // phrase with the maximum count. If the rules name neither cost, the widget keeps its last
      // content.
      _skipStartBattleCost->Set(ticket->GetIndex(), ticket->GetCount(), false);
      _skipStartBattleCost->SetText(
          TM::GetLocalizeString("UI_PVP_TICK_VALUE", {_skipStartBattleCost->GetText(), ticket->GetMaxCount()}));
    }
  }
  // The start button loses its interaction, while the rematch button is only given its disabled
  // state.
  if (_skipStartBattleBtn) _skipStartBattleBtn->SetInteractable(cost.startInteractable);
  if (_changeTargetBtn) _changeTargetBtn->SetIsDisabledState(cost.rematchDisabledLook);
}

void UIEntry_MatchInfo::ClickChangeTarget() {
  cArenaData* arena = arena_ui::Model();
  if (!arena) return;
  arena->ShowPopupTargetChange(
      [](bool yes) {
        // The model is fetched again, since the answer comes later and the pointer from the click
        // may no longer hold.
        if (cArenaData* a = arena_ui::Model(); a && yes) a->SendArenaRematching();
      },
      Match::RematchContentsKey(arena->RematchingCnt(), RematchMax()));
}

void UIEntry_MatchInfo::ClickStartBattle() {
  cArenaData* arena = arena_ui::Model();
  DataManager* dm = DataManager::inst();
  if (!arena || !dm) return;
  const int64_t tickets = TicketCount(*arena);
  // The price depends on how many FESO entries were already made, so the key is worked out at each
  // click.
  const std::string priceKey = Match::FesoPriceKey(arena->FesoCount);
  const int64_t price = ArenaInt(priceKey, 0);
  engine::Ref<UIEntry_MatchInfo> self(this);
  const auto start = [self](bool isFeso) {
    if (!self) return;
    // From here on closing the view must not bring the old decks back, so the backup goes before
    // the request is sent.
    if (self->_PvpReady) self->_PvpReady->ClearOriginDeckData();
    // Runs on this view, so the wait inside ends when the view does.
    self->StartRoutine(self->SendBattleStart(isFeso, true));
  };
  // All checks are made by one rule, which gets the party, tickets, content lock, entry limit,
  // FESO held and price together and returns the one case to act on.
  switch (Match::BattleStartOf(dm->PartyData().HasParty(), tickets, IsContentOpen(eContentsType::PVP_FESOBATTLE),
                               _isStart(), dm->GetCurrencyCount(eNetCurrencyType::FESO), price)) {
    case Match::BattleStart::InParty:
      Utils::OpenMsg("ERRMSG_PVP_PARTY_NOT_ENTRY");
      if (UIManager::HasOpenWindow(kArenaTutorial))
        UIManager::CloseWindowQueued(false, UIManager::ResolveWindowType(kArenaTutorial, Arvelin::UIPopup::StaticType()));
      return;
    case Match::BattleStart::Ticket:
      start(false);
      return;
    case Match::BattleStart::FesoContentClosed:
      Utils::OpenMsg("ERRMSG_PVP_BATTLE_START_TICKET_NOT");
      return;
    case Match::BattleStart::FesoDailyMax:
      Utils::OpenMsg("ERRMSG_PVP_BATTLE_FESODAILY_COUNTMAX", {FesoMaxPlay()});
      return;
    case Match::BattleStart::FesoShort:
      Utils::OpenMsg("ERRMSG_PVP_BATTLE_START_FESO_NOT");
      return;
    case Match::BattleStart::AskFeso:
      // Paying with FESO is confirmed first, unlike a ticket. The callback holds its own copy of
      // start because this method has returned by the time the player answers.
      arena->ShowPopupUseFeso(
          [start](bool yes) {
            if (yes) start(true);
          },
          "UI_PVP_ENTRY_BUY_NOT_COUNT", price);
      return;
  }
}

// A coroutine: it opens the skip popup, looks once a frame whether it is up, and only then sends
// the start.
engine::Routine UIEntry_MatchInfo::SendBattleStart(bool isFeso, bool isSkip) {
  const auto skip = UIManager::ResolveWindowType(kArenaSkipWindow, Arvelin::UIPopup::StaticType());
  UIManager::OpenWindow(skip, std::nullopt);
  // The start goes out only once the popup that waits for its result is up,
  // however late it comes (its asset still loading): a start given up on
  // would leave the popup waiting for a result never asked for. A long wait
  // is logged once; the wait ends with this view.
  const float logAt = engine::Time::realtimeSinceStartup() + kSkipOpenLogSeconds;
  bool logged = false;
  while (!UIManager::HasOpenWindow(skip)) {
    if (!logged && engine::Time::realtimeSinceStartup() > logAt) {
      MyDebug::LogError("Arena battle start: the skip popup is not up yet; the start waits for it");
      logged = true;
    }
    // Gives the frame back; without it the loop would block the very loading it waits for.
    co_await engine::NextFrame{};
  }
  // Fetched after the wait, since many frames may have passed.
  if (cArenaData* arena = arena_ui::Model()) arena->SendArenaBattleStart(isFeso, isSkip);
}

}  // namespace VORN
