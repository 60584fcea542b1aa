/*
 * Runs the guild battle's ready room, which is both the waiting room before a battle and the deck
 * exchange during it. The open type chooses between two entries that share a deck list: the
 * setting entry, with its countdown to the start, and the play entry, with its battle clock and
 * confirm button. During a battle, a tap on a deck selects it, confirming sends the exchange, and
 * a successful reply replaces the field team and closes the room. Deck states and cooldown live in
 * the battle model's in-game info, so setups and handlers read them from there each time.
 */
#include "ui/screens/guildbattle/UIPanel_GuildBattleReady.h"

#include <array>
#include <string>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Deck_records.h"
#include "messages/common/ContentRecords_records.h"
#include "net/tcp/NetworkManager.h"
#include "rx/MainThreadScheduler.h"
#include "shell/Consts.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UISlot_CharacterIcon.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/character/equip/UIPanel_EquipChange.h"
#include "ui/screens/character/team/UIPopup_FreeSetSetting.h"
#include "ui/screens/guildbattle/GuildBattleRules.h"
#include "ui/screens/guildbattle/GuildBattleUi.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

namespace guild_battle_ready_types {
VORN_REGISTER_TYPE(UIEntry_ParticipantManange)
VORN_REGISTER_TYPE(UIEntry_GuildBattleReady_TeamManage)
VORN_REGISTER_TYPE(UIEntry_GuildBattlePlay_TeamManage)
VORN_REGISTER_TYPE(UIEntry_GuildBattleSetting)
VORN_REGISTER_TYPE(UIPanel_GuildBattleReady)
}  // namespace guild_battle_ready_types

namespace {

using DS = cGuildBattleData::DeckState;
using TM = TableManager;

void Say(const std::string& key) { Utils::OpenMsg(key); }

// Outside a zone the state is NONE, which callers treat like any state other than WAIT or START.
eNetInstanceState ZoneState() {
  ZoneWorld* zone = WorldManager::curZoneWorld();
  return zone ? zone->State() : eNetInstanceState::NONE;
}

// Makes the entry's widget first and then builds the deck rows into it, as the row builder needs
// the finished entry.
template <class E>
E* BuildDeckEntryAt(engine::TemplateContext& t, const std::string& path) {
  auto* entry = t.Widget<E>(path);
  BuildGuildBattleDeckRow(t, path, *entry);
  return entry;
}

// The decks of an entry below the grid's cells: a column of three is far
// taller than a cell and would lie over the buttons beside it. Both entries
// take the place, as only one shows at a time.
void PlaceDeckColumn(UIEntry_GuildBattleTeamManage* entry, const engine::Transform* root) {
  engine::ScrollRect* scroll = entry ? entry->_ScrollRect.Get() : nullptr;
  engine::RectTransform* view = scroll ? engine::EnsureRectTransform(scroll->gameObject()) : nullptr;
  if (!view) return;
  // Adds up the places of the parents between the view and the root, so they can be taken off
  // again. With parents at (100, 50) and (20, -10) the sum is (120, 40), the view gets (-120,
  // -180), and it lands at (0, -140) from the root.
  engine::Vector2 parentAt{0.0f, 0.0f};
  for (const engine::Transform* t = view->transform()->parent(); t && t != root; t = t->parent())
    if (auto* r = t->gameObject()->GetComponent<engine::RectTransform>()) parentAt = parentAt + r->anchoredPosition();
  const engine::Vector2 size{540.0f, 400.0f};
  view->SetSizeDelta(size);
  view->SetAnchoredPosition(engine::Vector2{0.0f, -140.0f} - parentAt);
  if (engine::RectTransform* content = scroll->content()) {
    // Both anchors at the middle make the size below an absolute one; stretched anchors would add
    // it to the parent's size.
    content->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    content->SetSizeDelta(size);
    content->SetAnchoredPosition({0.0f, 0.0f});
  }
}

template <class E>
std::function<E*(engine::TemplateContext&, const std::string&)> DeckEntryBuilder() {
  return [](engine::TemplateContext& t, const std::string& path) { return BuildDeckEntryAt<E>(t, path); };
}

}  // namespace

// ---- Before the battle ------------------------------------------------------------------------

void UIEntry_GuildBattleReady_TeamManage::DeclareFields(engine::WidgetFields<UIEntry_GuildBattleReady_TeamManage>& f) {
  using E = UIEntry_GuildBattleReady_TeamManage;
  f.Field("_btnEnterGuildBattle", &E::_btnEnterGuildBattle);
  f.Field("_btnEquipChange", &E::_btnEquipChange);
}

void UIEntry_GuildBattleReady_TeamManage::Awake() {
  UIEntry_GuildBattleTeamManage::Awake();
  engine::Ref<UIEntry_GuildBattleReady_TeamManage> self(this);
  if (_btnEnterGuildBattle)
    _btnEnterGuildBattle->onClick().AddListener([self] {
      if (self) self->OnClickGuildBattleEnter();
    });
  if (_btnEquipChange)
    _btnEquipChange->onClick().AddListener(
        [] { UIManager::OpenWindow<UIPanel_EquipChange>(engine::AnyList{engine::Any(eCharacterSortType::GUILD_BATTLE)}); });
  // The event lets the enter button change while the room stays open, without another setup.
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::GUILD_BATTLE_UPDATE_BUTTON_STATE).Subscribe([self](const auto&) {
    if (self && self->isActiveAndEnabled()) self->UpdateGuildBattleEnterBtn();
  }),
            this);
}

void UIEntry_GuildBattleReady_TeamManage::Setup(const engine::AnyArgs& args_) {
  UIEntry_GuildBattleTeamManage::Setup(args_);
  UpdateGuildBattleEnterBtn();
}

void UIEntry_GuildBattleReady_TeamManage::UpdateGuildBattleEnterBtn() {
  cGuildBattleData* model = guild_battle::BattleModel();
  // Without a model the button looks disabled, just as it does before the battle opens.
  if (_btnEnterGuildBattle) _btnEnterGuildBattle->SetIsDisabledState(!model || !model->IsOpenBattle());
}

// The button's look does not guard this path, so the battle's state is checked again here and a
// tap made too early gets an answer. Decks are checked next, and the enter popup opens when both
// checks pass.
void UIEntry_GuildBattleReady_TeamManage::OnClickGuildBattleEnter() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  if (!dm->GuildBattleData().IsOpenBattle()) {
    Say("MSG_GUILDBATTLE_WAITING_FOR_START");
    return;
  }
  // Each deck needs at least one hero. Null members and members with uid 0 count as empty places,
  // so a deck of {0, 0, 57} passes while {0, 0, 0} stops the entry with a message.
  for (const auto& deck : dm->GuildBattleDeckInfo()) {
    bool empty = true;
    for (const auto& m : deck->CharInfo)
      if (m && m->CharUid != 0) empty = false;
    if (empty) {
      Say("MSG_GUILDBATTLE_BATTLEREADY_NOT_FINISH_SETTING");
      return;
    }
  }
  dm->OpenGuildBattleEnterPopup();
}

void UIEntry_GuildBattleReady_TeamManage::ClickSlot(Deck deck) {
  // The base handles the tap first, even when the deck turns out to be null or locked.
  UIEntry_GuildBattleTeamManage::ClickSlot(deck);
  if (!deck) return;
  cGuildBattleData* model = guild_battle::BattleModel();
  bool holdsHero = false;
  for (const auto& m : deck->CharInfo)
    if (m && m->CharUid != 0) holdsHero = true;
  // Once the battle is open a deck that holds heroes can no longer be changed, but an empty one
  // can still be filled; otherwise a player with an empty deck could not get past the enter check.
  if (model && model->IsOpenBattle() && holdsHero) {
    Say("MSG_GUILDBATTLE_BATTLEREADY_CANT_CHANGE");
    return;
  }
  engine::Ref<UIEntry_GuildBattleReady_TeamManage> self(this);
  // The popup hands the saved deck back through this callback, which may run after the entry is
  // gone, hence the Ref.
  std::function<void(Deck)> apply = [self](Deck saved) {
    if (self) self->ApplyDeck(std::move(saved));
  };
  UIManager::OpenWindow<UIPopup_FreeSetSetting>(
      engine::AnyList{engine::Any(deck), engine::Any(apply), engine::Any(UISlot_CharacterItem::TYPE::GuildBattle)});
}

// ---- During the battle ------------------------------------------------------------------------

void UIEntry_GuildBattlePlay_TeamManage::DeclareFields(engine::WidgetFields<UIEntry_GuildBattlePlay_TeamManage>& f) {
  using E = UIEntry_GuildBattlePlay_TeamManage;
  f.Field("_ImgDeckSetCoolTime", &E::_ImgDeckSetCoolTime);
  f.Field("_TimerRoot", &E::_TimerRoot);
  f.Field("_TimerRoot/_txtTimerStateName", &E::_txtTimerStateName);
  f.Field("_TimerRoot/_txtRemainTime", &E::_txtRemainTime);
  f.Field("_BtnSurrender", &E::_BtnSurrender);
  f.Field("_BtnConfirmDeck", &E::_BtnConfirmDeck);
}

void UIEntry_GuildBattlePlay_TeamManage::Awake() {
  UIEntry_GuildBattleTeamManage::Awake();
  engine::Ref<UIEntry_GuildBattlePlay_TeamManage> self(this);
  if (_BtnConfirmDeck)
    _BtnConfirmDeck->onClick().AddListener([self] {
      if (self) self->OnClickConfirmDeck();
    });
  if (_BtnSurrender)
    _BtnSurrender->onClick().AddListener([] {
      if (cGuildBattleData* model = guild_battle::BattleModel()) model->OpenPopupLeaveGuildBattle();
    });
  rx::AddTo(EventManager::OnEventAsObservable<cGvgUpdateTimerEvent>(eEventType::GUILD_BATTLE_UPDATE_TIMER)
                .Subscribe([self](const std::shared_ptr<cGvgUpdateTimerEvent>& e) {
                  if (self && e && self->isActiveAndEnabled()) self->SetTimer(e->_RemainTimeTxt, e->_IsInit);
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cInstanceChangeStateEvent>(eEventType::INSTANCE_CHANGE_STATE)
                .Subscribe([self](const std::shared_ptr<cInstanceChangeStateEvent>& e) {
                  if (!self || !e || !self->isActiveAndEnabled()) return;
                  // States other than these three have no timer label, so they leave the present
                  // one alone.
                  if (e->state == eNetInstanceState::WAIT || e->state == eNetInstanceState::START ||
                      e->state == eNetInstanceState::START_BOSS)
                    self->SetTimerState(e->state);
                }),
            this);
}

void UIEntry_GuildBattlePlay_TeamManage::OnDisable() {
  // The cooldown routine is stopped and its flag cleared together. If the flag stayed set, the
  // confirm button would go on being treated as cooling down with nothing left to end it.
  ClearDeckSetCooltimeCo();
  UIEntry_GuildBattleTeamManage::OnDisable();
}

// The timer stays hidden until SetTimer receives an update marked as the initial one.
void UIEntry_GuildBattlePlay_TeamManage::InitPlayTeamManager() { guild_battle::ShowPart(_TimerRoot.Get(), false); }

// False means that no deck is selected, no model exists or the deck has no state on record.
// Callers must test the result before they rely on `state`.
bool UIEntry_GuildBattlePlay_TeamManage::SelectedState(DS& state) const {
  cGuildBattleData* model = guild_battle::BattleModel();
  return model && _CurSelectDeckType != eNetDeckContentType::NONE &&
         model->InGameInfo().TryGetGuildBattleDeckState(_CurSelectDeckType, state);
}

void UIEntry_GuildBattlePlay_TeamManage::UpdateUseableLook() {
  cGuildBattleData* model = guild_battle::BattleModel();
  if (!model || !_FreeSetSlot) return;
  for (const auto& data : *_FreeSetSlot) {
    DS state{};
    // A deck without a recorded state keeps the look it has.
    if (UISlot_GuildBattleDeck* slot = data._SlotFreeSet.Get())
      if (model->InGameInfo().TryGetGuildBattleDeckState(data._Type, state)) slot->SetUseableState(state == DS::USEABLE);
  }
}

// The order matters: the base builds the slots, used-up decks are reset, and the looks are then
// drawn from the reset states.
void UIEntry_GuildBattlePlay_TeamManage::Setup(const engine::AnyArgs& args_) {
  UIEntry_GuildBattleTeamManage::Setup(args_);
  UpdateSlotSelectState();
  cGuildBattleData* model = guild_battle::BattleModel();
  if (!model) return;
  cGuildBattleData::cInGameInfo& game = model->InGameInfo();
  // When all decks have been used they are released again, so the player is not left without a
  // choice.
  if (game.IsAllUseDeck()) game.ResetDeckState();
  UpdateUseableLook();
  if (_BtnConfirmDeck) {
    // The button takes taps but looks disabled, so that a tap can explain what is missing. Taking
    // taps also has to be restored here because a confirmed exchange switches it off.
    _BtnConfirmDeck->SetInteractable(true);
    _BtnConfirmDeck->SetIsDisabledState(true);
  }
  if (game.IsExistTeamsettingCoolTime()) {
    // Stops an earlier run first, since two routines would both drive the fill image. The flag is
    // set after this call because the call clears it.
    ClearDeckSetCooltimeCo();
    _coolTimeRuns = true;
    _CoDeckSetCoolTime = StartRoutine(GvgAcceptButtonCacluator());
  }
  // Gives the clock a value at once instead of waiting for the next timer event.
  guild_battle::SetLabel(_txtRemainTime, guild_battle::ClockText(game.CurBattleTime()));
  SetTimerState(ZoneState());
}

void UIEntry_GuildBattlePlay_TeamManage::SetTimer(const std::string& text, bool isInit) {
  // Updates not marked as initial change the text without showing the timer root.
  if (isInit) guild_battle::ShowPart(_TimerRoot.Get(), true);
  guild_battle::SetLabel(_txtRemainTime, text);
}

void UIEntry_GuildBattlePlay_TeamManage::SetTimerState(eNetInstanceState state) {
  if (state == eNetInstanceState::WAIT)
    guild_battle::SetLabel(_txtTimerStateName, TM::GetLocalizeString("UI_GUILDBATTLE_TIME_WAITING"));
  else if (state == eNetInstanceState::START || state == eNetInstanceState::START_BOSS)
    guild_battle::SetLabel(_txtTimerStateName, TM::GetLocalizeString("UI_GUILDBATTLE_TIME_STATE_BATTLE"));
}

void UIEntry_GuildBattlePlay_TeamManage::ClickSlot(Deck deck) {
  UIEntry_GuildBattleTeamManage::ClickSlot(std::move(deck));
  UpdateSlotSelectState();
  DS state{};
  if (!SelectedState(state)) return;
  // An unusable deck stays selected; the player is told why, and the confirm button keeps its
  // disabled look.
  if (state == DS::NOT_USEABLE) Say("MSG_GUILDBATTLE_WAITING_TIME_SELECT");
  // While the cooldown runs the button is left as it is. The routine works out the look for the
  // deck selected at its end.
  if (!_coolTimeRuns && _BtnConfirmDeck) _BtnConfirmDeck->SetIsDisabledState(state == DS::NOT_USEABLE);
}

// The refusal rule is asked when the button looks disabled. An empty refusal lets the tap go
// through despite the look, and an enabled look skips the question.
void UIEntry_GuildBattlePlay_TeamManage::OnClickConfirmDeck() {
  if (_BtnConfirmDeck && _BtnConfirmDeck->IsDisabledState()) {
    DS state{};
    const bool hasState = SelectedState(state);
    const std::string_view refusal = guild_battle::DeckConfirmRefusal(
        _coolTimeRuns, _CurSelectDeckType != eNetDeckContentType::NONE, hasState, state);
    if (!refusal.empty()) {
      Say(std::string(refusal));
      return;
    }
  }
  // Taps stay blocked while the request is out, so a second tap cannot send a second exchange. A
  // refused reply unblocks the button; a successful one closes the room.
  if (_BtnConfirmDeck) _BtnConfirmDeck->SetInteractable(false);
  DataManager* dm = DataManager::inst();
  // With the whole team dead the exchange waits for the resurrection's callback, so the two
  // requests go out one after the other.
  if (dm && dm->IsUserPawnAllDead()) {
    engine::Ref<UIEntry_GuildBattlePlay_TeamManage> self(this);
    // Whatever the resurrection reports, the exchange follows.
    dm->SendPkt_Resurrect(eNetResurrectType::GUILD_BATTLE, 0, [self](bool) {
      if (self) self->SendDeckChange();
    });
    return;
  }
  SendDeckChange();
}

void UIEntry_GuildBattlePlay_TeamManage::SendDeckChange() {
  engine::Ref<UIEntry_GuildBattlePlay_TeamManage> self(this);
  // The type is copied now, so a deck tapped while the reply is on its way does not change which
  // deck the reply is applied to.
  const eNetDeckContentType type = _CurSelectDeckType;
  NetworkManager::inst().SendDeckExchange(
      static_cast<uint8_t>(type), [self, type](std::shared_ptr<NetPacket::C2S::sNetRecv_DeckExchangeT> reply) {
        // The entry may be gone by now. It is needed just to unblock the button; the rest of the
        // reply is handled through managers and goes on without it.
        UIEntry_GuildBattlePlay_TeamManage* e = self.Get();
        if (!reply || reply->Result != eNetResultType::SUCCESS) {
          MyDebug::LogNet("RecvPkt_DeckExchange refused");
          if (e && e->_BtnConfirmDeck) e->_BtnConfirmDeck->SetInteractable(true);
          // A refused exchange says why.
          if (reply) Utils::OpenErrorMsg(reply->Result);
          return;
        }
        DataManager* dm = DataManager::inst();
        if (!dm) return;
        // Starts as zeros, so places without a member stay 0: a deck with the two heroes 11 and 12
        // gives {11, 12, 0}. If the deck is not found, all three stay 0 and the leader slot is 0.
        std::array<uint64_t, 3> uids{};
        int32_t leaderSlot = 0;
        if (const auto* held = dm->TeamFreeSetList().Find(static_cast<int32_t>(type)); held && *held) {
          const auto& members = (*held)->CharInfo;
          for (size_t i = 0; i < uids.size() && i < members.size(); ++i) uids[i] = members[i] ? members[i]->CharUid : 0;
          leaderSlot = (*held)->LeaderSlot;
        }
        // While the instance still waits for its start, the change is made without a notice.
        if (ZoneState() != eNetInstanceState::WAIT) Say("MSG_TEAMSETTING_CHANGE");
        // On the window manager: the room closes in this same step, and a
        // routine of its own would stop with a field team half replaced.
        UIManager::StartCor(dm->SetupRecvPkt_ExChangeTeam(uids, leaderSlot, reply));
        dm->GuildBattleData().InGameInfo().SelectGuildBattleDeck(type);
        UIManager::CloseWindow<UIPanel_GuildBattleReady>(false);
      });
}

// Fills the cooldown image from 0 to 1 over the model's cooldown and then settles the confirm
// button. With a total of 10 s, 2.5 s elapsed gives a fill of 0.25. It ends by itself without
// clearing its handle, so _coolTimeRuns, not the handle, tells whether a cooldown is on.
engine::Routine UIEntry_GuildBattlePlay_TeamManage::GvgAcceptButtonCacluator() {
  cGuildBattleData* model = guild_battle::BattleModel();
  const float total = model ? static_cast<float>(model->InGameInfo().TeamSlotChangeCoolTime()) : 0.0f;
  float elapsed = 0.0f;
  float ratio = 0.0f;
  if (_ImgDeckSetCoolTime) _ImgDeckSetCoolTime->SetFillAmount(0.0f);
  while (ratio < 1.0f) {
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime();
    // A total of 0, from the model or for want of one, ends the loop after one frame instead of
    // dividing by zero.
    ratio = total > 0.0f ? elapsed / total : 1.0f;
    if (_ImgDeckSetCoolTime) _ImgDeckSetCoolTime->SetFillAmount(ratio < 1.0f ? ratio : 1.0f);
  }
  if (_ImgDeckSetCoolTime) _ImgDeckSetCoolTime->SetFillAmount(1.0f);
  // The model is fetched again rather than kept across the frames waited. Clearing the cooldown
  // there keeps the next setup from starting it over.
  if (cGuildBattleData* m = guild_battle::BattleModel()) m->InGameInfo().ClearTeamSlotCoolTime();
  DS state{};
  // The selection is read now, as the player may have picked another deck while the cooldown ran.
  const bool hasState = SelectedState(state);
  if (_BtnConfirmDeck) _BtnConfirmDeck->SetIsDisabledState(guild_battle::DeckConfirmLooksDisabled(hasState, state));
  _coolTimeRuns = false;
}

// Can be called with nothing running, as Setup does before it starts a new cooldown.
void UIEntry_GuildBattlePlay_TeamManage::ClearDeckSetCooltimeCo() {
  if (_CoDeckSetCoolTime) StopRoutine(_CoDeckSetCoolTime);
  _CoDeckSetCoolTime = {};
  _coolTimeRuns = false;
}

// ---- Setting entry ----------------------------------------------------------------------------

void UIEntry_GuildBattleSetting::DeclareFields(engine::WidgetFields<UIEntry_GuildBattleSetting>& f) {
  using E = UIEntry_GuildBattleSetting;
  f.Field("_tglTeamManage", &E::_tglTeamManage);
  f.Field("_tglParticipantManage", &E::_tglParticipantManage);
  TabSetField(f, "_tabSet", &E::_tabSet, {"_tglTeamManage", "_tglParticipantManage"}, 0);
  f.Field("_txtRemainTime", &E::_txtRemainTime);
  f.Field("_EntryParticiPantManage", &E::_EntryParticiPantManage,
          std::function<UIEntry_ParticipantManange*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return t.Widget<UIEntry_ParticipantManange>(path);
              }));
  f.Field("_EntryGuildBattleReadyTeamManage", &E::_EntryGuildBattleReadyTeamManage,
          DeckEntryBuilder<UIEntry_GuildBattleReady_TeamManage>());
}

void UIEntry_GuildBattleSetting::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_GuildBattleSetting> self(this);
  // Both toggles share one handler and differ in the type bound to it.
  const auto bind = [self](Arvelin::UIToggle* toggle, GuildBattleSettingType type) {
    if (toggle)
      toggle->onValueChanged().AddListener([self, type](bool on) {
        if (self) self->SetEntry(on, type);
      });
  };
  bind(_tglTeamManage.Get(), GuildBattleSettingType::TEAM_MANAGE);
  bind(_tglParticipantManage.Get(), GuildBattleSettingType::PARTICIPANT_MANAGE);
}

void UIEntry_GuildBattleSetting::OnDestroy() {
  // The countdown is disposed before the base tears the entry down.
  _GuildBattleStartTimer.Dispose();
  Arvelin::UIEntry::OnDestroy();
}

void UIEntry_GuildBattleSetting::Setup(const engine::AnyArgs&) {
  gameObject()->SetActive(true);
  // Resetting to NONE makes the next line take effect; with TEAM_MANAGE left from the last open,
  // SetEntry would return early and the decks would not be set up again.
  _CurSettingType = GuildBattleSettingType::NONE;
  SetEntry(true, GuildBattleSettingType::TEAM_MANAGE);
  // Brings the tab in line with the entry just shown. Should this raise the toggle's event,
  // SetEntry drops it because the type is already current.
  if (_tabSet) _tabSet->Choose(0);
  SetTimer();
}

void UIEntry_GuildBattleSetting::SetEntry(bool isOn, GuildBattleSettingType type) {
  // Switching on the type already shown is dropped, which saves setting up the decks twice.
  if (isOn && type == _CurSettingType) return;
  _CurSettingType = type;
  if (type == GuildBattleSettingType::PARTICIPANT_MANAGE)
    guild_battle::ShowPart(_EntryGuildBattleReadyTeamManage.Get(), false);
  else if (type == GuildBattleSettingType::TEAM_MANAGE && _EntryGuildBattleReadyTeamManage)
    _EntryGuildBattleReadyTeamManage->Setup(std::nullopt);
}

// Writes the time left and reports whether the countdown should go on. The division drops
// fractions toward zero: 90.7 s left shows 90, half a second past the start still counts as 0 and
// goes on, and a full second past gives -1 and ends it. Without a model it is -1 as well.
bool UIEntry_GuildBattleSetting::ShowRemainTime() {
  cGuildBattleData* model = guild_battle::BattleModel();
  const int64_t left = model ? (model->CurBattleStartDate() - runtime::DateTime::UtcNow()).Ticks() /
                                   runtime::TimeSpan::TicksPerSecond
                             : -1;
  guild_battle::SetLabel(_txtRemainTime,
                         TM::GetLocalizeString("UI_GUILDBATTLE_BATTLEREADY_REMAIN_TIME", {guild_battle::ClockText(left)}));
  return left >= 0;
}

void UIEntry_GuildBattleSetting::SetTimer() {
  if (!ShowRemainTime()) return;
  // Setup runs on each open of the waiting room, so a timer from an earlier open is ended before a
  // new one takes its place.
  _GuildBattleStartTimer.Dispose();
  engine::Ref<UIEntry_GuildBattleSetting> self(this);
  // Ticks come more often than the seconds change, so the label follows a new second closely. The
  // timer ends itself on the first tick that finds the start passed.
  _GuildBattleStartTimer = rx::AddTo(
      rx::Interval(static_cast<float>(Consts::TIME_SPAN_100_MSEC.TotalSeconds())).Subscribe([self](int64_t) {
        if (self && !self->ShowRemainTime()) self->_GuildBattleStartTimer.Dispose();
      }),
      this);
}

// ---- The room ---------------------------------------------------------------------------------

void UIPanel_GuildBattleReady::DeclareFields(engine::WidgetFields<UIPanel_GuildBattleReady>& f) {
  using P = UIPanel_GuildBattleReady;
  f.Field("_EntryGuildBattleSetting", &P::_EntryGuildBattleSetting,
          std::function<UIEntry_GuildBattleSetting*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return t.Widget<UIEntry_GuildBattleSetting>(path);
              }));
  f.Field("_EntryGuildBattlePlayTeamManage", &P::_EntryGuildBattlePlayTeamManage,
          DeckEntryBuilder<UIEntry_GuildBattlePlay_TeamManage>());
  f.Field("_BtnBack", &P::_BtnBack);
  f.Field("_BtnHome", &P::_BtnHome);
}

void UIPanel_GuildBattleReady::Awake() {
  Arvelin::UIPanel::Awake();
  engine::Ref<UIPanel_GuildBattleReady> self(this);
  if (_BtnBack)
    _BtnBack->onClick().AddListener([self] {
      if (self) self->Back(std::nullopt);
    });
  if (_BtnHome)
    _BtnHome->onClick().AddListener([self] {
      if (self) self->OnClickHome();
    });
}

void UIPanel_GuildBattleReady::Init(engine::AnyArgs args_) {
  Arvelin::UIPanel::Init(std::move(args_));
  // Done at Init, ahead of Open, so the timer root is hidden before the first timer update can
  // show it.
  if (_EntryGuildBattlePlayTeamManage) _EntryGuildBattlePlayTeamManage->InitPlayTeamManager();
}

VORN_OPEN_SHAPE(UIPanel_GuildBattleReady, Opt<Either<UIPanel_GuildBattleReady::eOpenType, int32_t>>)
void UIPanel_GuildBattleReady::Open(engine::AnyArgs args_) {
  // The type is read before the arguments are moved to the base below; after the move they could
  // not be relied on. Missing arguments, or a number outside the range, keep the type already set.
  if (args_ && !args_->empty()) {
    eOpenType type{};
    int32_t number = -1;
    if ((*args_)[0].TryGet(type)) {
      _OpenType = type;
    } else if ((*args_)[0].TryGet(number) && number >= 0 && number <= static_cast<int32_t>(eOpenType::PLAY_GUILDBATTLE)) {
      // The world and the model pass the type as its number.
      _OpenType = static_cast<eOpenType>(number);
    }
  }
  Arvelin::UIPanel::Open(std::move(args_));
  // One entry is hidden and the other set up, since both put their decks in the same place.
  if (_OpenType == eOpenType::PLAY_GUILDBATTLE) {
    guild_battle::ShowPart(_EntryGuildBattleSetting.Get(), false);
    if (_EntryGuildBattlePlayTeamManage)
      _EntryGuildBattlePlayTeamManage->Setup(engine::AnyList{engine::Any(_OpenType)});
  } else if (_OpenType == eOpenType::READY_GUILDBATTLE) {
    guild_battle::ShowPart(_EntryGuildBattlePlayTeamManage.Get(), false);
    if (_EntryGuildBattleSetting) _EntryGuildBattleSetting->Setup(std::nullopt);
  }
}

void UIPanel_GuildBattleReady::Back(engine::AnyArgs args_) {
  // During a battle the room cannot be left this way; it closes through a confirmed exchange
  // instead.
  if (_OpenType == eOpenType::PLAY_GUILDBATTLE) {
    Say("ERRMSG_GUILD_BATTLE_NOT_USE");
    return;
  }
  DataManager* dm = DataManager::inst();
  // Once the battle is open the way back leads home, not to the window before this one.
  if (dm && dm->GuildBattleData().IsOpenBattle()) {
    UIManager::CloseWindowToHome(false);
    return;
  }
  // This request does not pass through the lobby's throttle, so battle info is asked for even
  // shortly after the lobby was opened.
  if (dm) dm->SendHttp_GuildBattleInfo(false, nullptr);
  Arvelin::UIPanel::Back(std::move(args_));
}

// Follows the same rule as Back during a battle, but otherwise goes home without checking the
// battle's state.
void UIPanel_GuildBattleReady::OnClickHome() {
  if (_OpenType == eOpenType::PLAY_GUILDBATTLE) {
    Say("ERRMSG_GUILD_BATTLE_NOT_USE");
    return;
  }
  UIManager::CloseWindowToHome(false);
}

namespace {

// `part` with its centre `at` from the window's centre, whatever its parents' places.
void PlaceInWindow(engine::Component* part, const engine::Transform* root, engine::Vector2 at, engine::Vector2 size) {
  if (!part) return;
  // The same sum of parent places as for the deck column. For a target of (480, -200) under a
  // parent at (100, 50), the part is placed at (380, -250).
  engine::Vector2 parentAt{0.0f, 0.0f};
  for (const engine::Transform* t = part->transform()->parent(); t && t != root; t = t->parent())
    if (auto* r = t->gameObject()->GetComponent<engine::RectTransform>()) parentAt = parentAt + r->anchoredPosition();
  PlaceInParent(part->transform(), at - parentAt, size);
}

}  // namespace

void RegisterGuildBattleReadyTemplates() {
  // Each part on a place of its own, clear of the screen's middle where the battle's own buttons stand.
  RegisterWindowTemplate<UIPanel_GuildBattleReady>([](engine::TemplateContext&, UIPanel_GuildBattleReady& w) {
    // The grid has to come first: the placements below subtract the parents' positions as they
    // stand at that moment, and a later layout could move the parents again.
    LayOutPartsOnGrid(w.transform());
    PlaceDeckColumn(w._EntryGuildBattlePlayTeamManage.Get(), w.transform());
    if (w._EntryGuildBattleSetting) PlaceDeckColumn(w._EntryGuildBattleSetting->_EntryGuildBattleReadyTeamManage.Get(), w.transform());
    // The battle's own buttons beside the decks, where none lies over them.
    if (UIEntry_GuildBattlePlay_TeamManage* play = w._EntryGuildBattlePlayTeamManage.Get()) {
      // The two buttons share a column. Their centres are 60 apart and they are 44 high, which
      // leaves 16 between them.
      PlaceInWindow(play->_BtnConfirmDeck.Get(), w.transform(), {480.0f, -200.0f}, {140.0f, 44.0f});
      PlaceInWindow(play->_BtnSurrender.Get(), w.transform(), {480.0f, -260.0f}, {140.0f, 44.0f});
    }
  });
}

}  // namespace VORN
