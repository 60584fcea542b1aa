/*
 * Shows where the guild battle season stands and lets a member act on it. Opening the panel asks
 * the server for fresh battle info unless a recent request still throttles it, and sets up the
 * info entry with its buttons blocked while that request is out. The lobby update event then sets
 * the entry up again, this time usable, and refreshes the result part. The entry keeps no copy of
 * the state: its setup and its tap handler read DataManager and the tables anew, so what a tap
 * does follows the state at that moment, not the label on the button.
 */
#include "ui/screens/guildbattle/UIPanel_GuildBattleLobby.h"

#include <string>

#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "rx/MainThreadScheduler.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/models/cGuildBattleData.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"
#include "tables/gen/cGuildBattleScheduleTable.h"
#include "tables/gen/cGuildBattleSeasonTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/guildbattle/GuildBattleRules.h"
#include "ui/screens/guildbattle/GuildBattleUi.h"
#include "ui/screens/guildbattle/GuildBattleWindows.h"
#include "ui/screens/guildbattle/UIPanel_GuildBattleResult.h"
#include "ui/screens/guildbattle/UIPopup_GuildBattleReward.h"
#include "ui/screens/guildbattle/UIPopup_GuildBattleTournament.h"

namespace VORN {

namespace guild_battle_lobby_types {
VORN_REGISTER_TYPE(UIEntry_GuildBattleLobbyInfo)
VORN_REGISTER_TYPE(UIPanel_GuildBattleLobby)
}  // namespace guild_battle_lobby_types

namespace {

using MS = cGuildBattleData::MATCHING_STATE;
using TM = TableManager;

// The device's default date and time text (the invariant culture's "G").
constexpr const char* kDateTimeText = "MM/dd/yyyy HH:mm:ss";

// Both ends go through the same fixed pattern, for example "03/01/2030 00:00:00 ~ 03/28/2030
// 23:59:59".
std::string Dates(const runtime::DateTime& from, const runtime::DateTime& to) {
  return runtime::Format("{0} ~ {1}", {runtime::FormatArg(from.ToString(kDateTimeText)), runtime::FormatArg(to.ToString(kDateTimeText))});
}

// A guild uid of 0 stands for no guild.
bool HasGuild(DataManager& dm) { return dm.GuildData().Uid() != 0; }

}  // namespace

// ---- Info entry -------------------------------------------------------------------------------

void UIEntry_GuildBattleLobbyInfo::DeclareFields(engine::WidgetFields<UIEntry_GuildBattleLobbyInfo>& f) {
  using E = UIEntry_GuildBattleLobbyInfo;
  f.Field("_txtSeasonDate", &E::_txtSeasonDate);
  f.Field("_txtRegistDate", &E::_txtRegistDate);
  f.Field("_txtBattleDate", &E::_txtBattleDate);
  f.Field("_btnParticipation", &E::_btnParticipation);
  f.Field("_txtParticipationBtn", &E::_txtParticipationBtn);
  f.Field("_btnRewardInfo", &E::_btnRewardInfo);
  f.Field("_btnTournamnent", &E::_btnTournamnent);
}

void UIEntry_GuildBattleLobbyInfo::Awake() {
  Arvelin::UIEntry::Awake();
  // The listener may outlive the entry, so it holds a Ref and tests it before the call.
  engine::Ref<UIEntry_GuildBattleLobbyInfo> self(this);
  if (_btnParticipation)
    _btnParticipation->onClick().AddListener([self] {
      if (self) self->OnClickParticipationBtn();
    });
  if (_btnRewardInfo)
    _btnRewardInfo->onClick().AddListener(
        [] { UIManager::OpenWindow<UIPopup_GuildBattleReward>(engine::AnyList{engine::Any(eBattleTYPE::GuildBattle)}); });
  if (_btnTournamnent)
    _btnTournamnent->onClick().AddListener([] { UIManager::OpenWindow<UIPopup_GuildBattleTournament>(std::nullopt); });
}

// Runs from top to bottom through season, schedule and matching state; a missing step fills the
// labels that depend on it with the "no season" text and hides the bracket button. The
// participation button is settled afterwards in any case, as it depends on the guild and not on
// the tables.
void UIEntry_GuildBattleLobbyInfo::Setup(const engine::AnyArgs& args_) {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  cGuildBattleData& battle = dm->GuildBattleData();
  cGuildData& guild = dm->GuildData();
  if (_btnParticipation) _btnParticipation->SetIsDisabledState(true);
  const runtime::DateTime now = runtime::DateTime::UtcNow();
  const auto* seasons = TM::guildBattleSeasonTable();
  const auto season = seasons ? seasons->GetTable(now) : nullptr;
  const std::string none = TM::GetLocalizeString("UI_GUILDBATTLE_MAIN_NOT_SEASON_INFO_ANSWER");
  if (!season) {
    guild_battle::SetLabel(_txtSeasonDate, none);
    guild_battle::SetLabel(_txtRegistDate, none);
    guild_battle::SetLabel(_txtBattleDate, none);
    guild_battle::ShowPart(_btnTournamnent.Get(), false);
  } else {
    guild_battle::SetLabel(_txtSeasonDate, Dates(season->SeasonStartLocalDate(), season->SeasonEndLocalDate()));
    const auto* schedules = TM::guildBattleScheduleTable();
    // The schedule is looked up by the season's plain dates together with the UTC time, while the
    // labels show the local dates. Mixing the two would shift the lookup by the time zone.
    const auto schedule =
        schedules ? schedules->GetCurScheduleTable(season->SeasonStartDate(), season->SeasonEndDate(), now) : nullptr;
    if (!schedule) {
      guild_battle::ShowPart(_btnTournamnent.Get(), false);
      guild_battle::SetLabel(_txtRegistDate, none);
      guild_battle::SetLabel(_txtBattleDate, none);
    } else {
      // The bracket can be opened from the moment registration ends: with an end at 12:00:00 the
      // button is hidden at 11:59:59 and shown at 12:00:00 exactly.
      guild_battle::ShowPart(_btnTournamnent.Get(), !(schedule->RegistEndDate() > now));
      guild_battle::SetLabel(_txtRegistDate, Dates(schedule->RegistStartLocalDate(), schedule->RegistEndLocalDate()));
      // The battle has dates to show once a match is made. Other states show the text their key
      // names, and a state without a key clears the label so that no text of an earlier setup
      // stays.
      const MS state = battle.MatchingState();
      if (state == MS::MATCH_SUCCEEDED)
        guild_battle::SetLabel(_txtBattleDate, Dates(battle.CurBattleStartLocalDate(), battle.CurBattleEndLocalDate()));
      else if (const std::string_view key = guild_battle::BattleLabelKey(state); !key.empty())
        guild_battle::SetLabel(_txtBattleDate, TM::GetLocalizeString(key));
      else
        guild_battle::SetLabel(_txtBattleDate, "");
    }
  }
  const bool hasGuild = HasGuild(*dm);
  if (_btnParticipation) {
    // Without a guild this is false and the battle model is not asked.
    const bool registTime = hasGuild && battle.IsRegistTime();
    const guild_battle::ParticipationButton look = guild_battle::ParticipationButtonLook(
        hasGuild, registTime, guild.PositionType(), battle.IsParticipationRegist(), battle.MatchingState());
    // Sets the look alone. Whether the button takes taps is a separate switch, set below, so a
    // button that looks disabled can still answer a tap with a reason.
    _btnParticipation->SetIsDisabledState(look.disabledLook);
    guild_battle::SetLabel(_txtParticipationBtn, TM::GetLocalizeString(look.labelKey));
  }
  bool usable = true;
  // The flag counts for guild members alone; for a player without a guild this step blocks
  // nothing, and a tap can still say that a guild is needed. With false both buttons stop taking
  // taps and the label goes blank until a setup with true restores them.
  if (hasGuild && args_ && !args_->empty() && (*args_)[0].TryGet(usable)) {
    if (_btnParticipation) _btnParticipation->SetInteractable(usable);
    if (_btnTournamnent) _btnTournamnent->SetInteractable(usable);
    if (!usable) guild_battle::SetLabel(_txtParticipationBtn, "");
  }
}

// Rewrites just the button's text from the current registration state, without a full setup.
void UIEntry_GuildBattleLobbyInfo::SetParticipationBtnText(bool isLeaderOrSubLeader) {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  guild_battle::SetLabel(_txtParticipationBtn, TM::GetLocalizeString(guild_battle::ParticipationTextKey(
                                     dm->GuildBattleData().IsParticipationRegist(), isLeaderOrSubLeader)));
}

// Checks in a fixed order: guild first, then the registration window, then the matching state.
// Inside the window the matching state is not looked at, so a tap there leads to registering or
// cancelling and never to the ready room.
void UIEntry_GuildBattleLobbyInfo::OnClickParticipationBtn() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  if (!HasGuild(*dm)) {
    Utils::OpenMsg("MSG_GUILDBATTLE_REGIST_NOT_IN_GUILD");
    return;
  }
  cGuildBattleData& battle = dm->GuildBattleData();
  if (battle.IsRegistTime()) {
    // Positions compare by number: ELITE and those below it are turned away, and those above it
    // may go on.
    if (static_cast<int32_t>(dm->GuildData().PositionType()) <= static_cast<int32_t>(eNetGuildMemberPosition::ELITE)) {
      Utils::OpenMsg("MSG_GUILDBATTLE_REGIST_NOT_GUILD_LEADER");
      return;
    }
    AskParticipation(battle.IsParticipationRegist());
    return;
  }
  switch (battle.MatchingState()) {
    case MS::MATCH_SUCCEEDED:
      // The open type travels as its number, which the ready room's Open accepts as well as the
      // enum itself.
      UIManager::OpenWindow<UIPanel_GuildBattleReady>(
          engine::AnyList{engine::Any(static_cast<int32_t>(UIPanel_GuildBattleReady::eOpenType::READY_GUILDBATTLE))});
      return;
    case MS::MATCH_FAILD:
    case MS::MATCH_FAILD_TARGET_GUILD_DISSOLUTION:
    case MS::MATCH_WAIT: Utils::OpenMsg("ERRMSG_GUILD_BATTLE_NOT_REGIST_TIME"); return;
  }
}

// Asks for confirmation before anything is sent. The same request serves both directions;
// `registered` picks just the question, to cancel or to register.
void UIEntry_GuildBattleLobbyInfo::AskParticipation(bool registered) {
  auto params = std::make_shared<cDialogSetupParams>();
  params->title = TM::GetLocalizeString("UI_OPTION_NOTIFICATION_TITLE");
  params->contents = TM::GetLocalizeString(registered ? "UI_GUILDBATTLE_POPUP_CANCEL_CONFIRM_AGAIN"
                                                      : "UI_GUILDBATTLE_POPUP_REGIST_CONFIRM_AGAIN");
  params->buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  // The texts follow the buttons from left to right, so the right button is OK, the one answer
  // that sends the request.
  params->buttonTexts = {TM::GetLocalizeString("UI_BTN_STRING_CANCEL"), TM::GetLocalizeString("UI_BTN_STRING_OK")};
  engine::Ref<UIEntry_GuildBattleLobbyInfo> self(this);
  params->onClickAction = [self](eDialogButtonType answer) {
    // The dialog closes on either answer, before the answer is looked at.
    UIManager::CloseWindow<UIPopup_Common>(false);
    DataManager* dm = DataManager::inst();
    if (answer != eDialogButtonType::RightButton || !dm) return;
    dm->SendPkt_GuildBattleParticipation([self](eNetResultType result) {
      // True is passed because the tap handler let no one of ELITE rank or below get as far as
      // this dialog. The Ref is tested since the entry may be gone when the reply arrives.
      if (self && result == eNetResultType::SUCCESS) self->SetParticipationBtnText(true);
    });
  };
  UIManager::OpenWindow<UIPopup_Common>(engine::AnyList{engine::Any(params)});
}

// ---- Lobby ------------------------------------------------------------------------------------

void UIPanel_GuildBattleLobby::DeclareFields(engine::WidgetFields<UIPanel_GuildBattleLobby>& f) {
  using P = UIPanel_GuildBattleLobby;
  f.Field("_btnBack", &P::_btnBack);
  f.Field("_btnHome", &P::_btnHome);
  f.Field("_info", &P::_info,
          std::function<UIEntry_GuildBattleLobbyInfo*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return t.Widget<UIEntry_GuildBattleLobbyInfo>(path);
              }));
  f.Field("_result", &P::_result,
          std::function<UIEntry_GuildBattleResultInfo*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                return t.Widget<UIEntry_GuildBattleResultInfo>(path);
              }));
}

void UIPanel_GuildBattleLobby::Awake() {
  Arvelin::UIPanel::Awake();
  engine::Ref<UIPanel_GuildBattleLobby> self(this);
  if (_btnBack)
    _btnBack->onClick().AddListener([self] {
      if (self) self->Back(std::nullopt);
    });
  if (_btnHome) _btnHome->onClick().AddListener([] { UIManager::CloseWindowToHome(false); });
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::GUILD_BATTLE_UPDATE_LOBBY_UI).Subscribe([self](const auto&) {
    // A panel that is not showing skips the event; its next Open sets the parts up anyway.
    if (!self || !self->isActiveAndEnabled()) return;
    // Data has arrived, so the buttons that Open blocked take taps again.
    if (self->_info) self->_info->Setup(engine::AnyList{engine::Any(true)});
    self->RefreshResult();
  }),
            this);
}

void UIPanel_GuildBattleLobby::OnDestroy() {
  // Ends a running interval, so that its tick does not come after the panel is gone.
  _RecvGuildBattleInfoIntervalDispose.Dispose();
  Arvelin::UIPanel::OnDestroy();
}

VORN_OPEN_SHAPE(UIPanel_GuildBattleLobby, Args<>)
void UIPanel_GuildBattleLobby::Open(engine::AnyArgs args_) {
  Arvelin::UIPanel::Open(std::move(args_));
  // Read before the interval starts below, because starting it makes IsThrottled() true. The value
  // is needed once more for the info entry.
  const bool throttled = IsThrottled();
  if (!throttled) {
    if (DataManager* dm = DataManager::inst()) dm->SendHttp_GuildBattleInfo(false, nullptr);
    engine::Ref<UIPanel_GuildBattleLobby> self(this);
    // The interval serves as a single timer: its first tick disposes it, which lifts the throttle.
    // An open at 0 s sends a request, one at 3 s does not, and one at 6 s sends again.
    _RecvGuildBattleInfoIntervalDispose =
        rx::Interval(static_cast<float>(Consts::TIME_SPAN_5_SEC.TotalSeconds())).Subscribe([self](int64_t) {
          if (self) self->_RecvGuildBattleInfoIntervalDispose.Dispose();
        });
  }
  // The throttle flag doubles as the usable flag. A request just sent passes false, and the update
  // event unblocks the buttons later; a throttled open sends nothing itself, so it passes true and
  // shows the data already held.
  if (_info) _info->Setup(engine::AnyList{engine::Any(throttled)});
  if (_result) _result->Setup(std::nullopt);
}

void UIPanel_GuildBattleLobby::RefreshResult() {
  if (_result) _result->Refresh();
}

// Each part on a place of its own: the result's guild names stood over the lobby's buttons.
void RegisterGuildBattleLobbyTemplates() {
  RegisterWindowTemplate<UIPanel_GuildBattleLobby>(
      [](engine::TemplateContext&, UIPanel_GuildBattleLobby& w) { LayOutPartsOnGrid(w.transform()); });
}

}  // namespace VORN
