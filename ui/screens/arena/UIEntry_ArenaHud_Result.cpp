/*
 * Shows how a replayed arena match ended and takes the player on from there. Setup reads the
 * winner from its arguments and the match record from the arena model, picks the banner and
 * rewards, and unlocks the buttons. Start ties the buttons to their handlers. Leaving for the
 * lobby or the field goes through OpenField, and a rematch is asked of the arena world that is
 * still standing.
 */
#include "ui/screens/arena/UIEntry_ArenaHud_Result.h"

#include <memory>

#include "engine/Time.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "messages/common/ArenaDeckRecords_records.h"
#include "shell/Extensions.h"
#include "shell/GameServices.h"
#include "shell/SceneManager.h"
#include "state/DataManager.h"
#include "state/models/cArenaData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cArenaRankTierTable.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/arena/ArenaRankWidgets.h"
#include "ui/screens/arena/ArenaUi.h"
#include "ui/screens/arena/UIPanel_PvPLobby.h"
#include "world/manager/WorldManager.h"
#include "world/worlds/ArenaBattleWorld.h"

namespace VORN {

namespace arena_result_types {
VORN_REGISTER_TYPE(UIEntry_ArenaHud_Result)
}  // namespace arena_result_types

namespace {

using TM = TableManager;

// Back to the field on the map the replay left; `then` runs once it stands.
void OpenField(std::function<void()> then) {
  DataManager* dm = DataManager::inst();
  SceneManager* scenes = SceneManager::inst();
  if (!dm || !scenes) {
    MyDebug::LogError("UIEntry_ArenaHud_Result : no scene manager; the field does not open");
    return;
  }
  // The callback travels as the scene's second argument after the map index, so it must stay in
  // that place.
  scenes->OpenScene(eSceneType::GAME_03_RUN, true, engine::AnyList{engine::Any(dm->preMapIndex()), engine::Any(std::move(then))});
}

}  // namespace

void UIEntry_ArenaHud_Result::DeclareFields(engine::WidgetFields<UIEntry_ArenaHud_Result>& f) {
  using E = UIEntry_ArenaHud_Result;
  f.Field("_victory", &E::_victory);
  f.Field("_defeat", &E::_defeat);
  f.Field("_btnContributed", &E::_btnContributed);
  f.Field("_btnLobby", &E::_btnLobby);
  f.Field("_btnRematching", &E::_btnRematching);
  f.Field("_btnExit", &E::_btnExit);
  f.Field("_uiItemList", &E::_uiItemList);
}

engine::Routine UIEntry_ArenaHud_Result::Start() {
  // The handlers hold a checked reference, since a tap may come after this entry is destroyed.
  engine::Ref<UIEntry_ArenaHud_Result> self(this);
  arena_ui::OnClick(_btnContributed.Get(), [self] {
    if (self) self->ClickContributed();
  });
  arena_ui::OnClick(_btnLobby.Get(), [self] {
    if (self) self->ClickLobby();
  });
  arena_ui::OnClick(_btnRematching.Get(), [self] {
    if (self) self->ClickRematching();
  });
  arena_ui::OnClick(_btnExit.Get(), [self] {
    if (self) self->ClickExit();
  });
  co_return;
}

void UIEntry_ArenaHud_Result::Setup(const engine::AnyArgs& args_) {
  int index = 0;
  _winnerTeamType = Extensions::ParseParameter<eTeamSideType>(args_, index, eTeamSideType::Home);
  // Still read, because each read moves the index on to the next argument; without it the round
  // winners would be looked for in the play time's place.
  Extensions::ParseParameter<float>(args_, index, 0.0f);  // the play time is not shown
  _winnerTeams = Extensions::ParseParameter<std::vector<eTeamSideType>>(args_, index, {});
  const bool isSkip = Extensions::ParseParameter<bool>(args_, index, false);
  gameObject()->SetActive(true);
  arena_ui::ShowPart(_btnContributed.Get(), !isSkip);
  const cArenaData* arena = arena_ui::Model();
  const NetPacket::sNetArenaHistoryT* history = arena ? arena->CurReplayHistoryData().get() : nullptr;
  const bool recordWin = history && history->WinOrLose;
  // A skipped match takes its banner from the record, and a missing record then counts as a
  // defeat. A match played to its end goes by the winning side, and a side other than Home or Away
  // shows neither banner.
  if (isSkip) {
    arena_ui::ShowPart(_victory.Get(), recordWin);
    arena_ui::ShowPart(_defeat.Get(), !recordWin);
  } else {
    arena_ui::ShowPart(_victory.Get(), _winnerTeamType == eTeamSideType::Home);
    arena_ui::ShowPart(_defeat.Get(), _winnerTeamType == eTeamSideType::Away);
  }
  // The icons are hidden first because the rewards are filled only when a tier row is found;
  // otherwise those of an earlier result would stay up.
  for (auto& icon : _uiItemList) arena_ui::ShowPart(icon.Get(), false);
  if (!history) MyDebug::LogError("UIEntry_ArenaHud_Result : no history record of the replayed match");
  const auto tier = history ? detail::Row(TM::arenaRankTable(), static_cast<int64_t>(history->RankStep)) : nullptr;
  // The rewards follow the record, also when the banner follows the replay.
  if (tier) ShowTierRewards(_uiItemList, *tier, recordWin);
  // Undoes the lock a leave or rematch tap set, as this entry may be set up again for the next
  // result.
  SetButtonInteraction(true);
}

void UIEntry_ArenaHud_Result::SetButtonInteraction(bool active) {
  for (auto* button : {_btnContributed.Get(), _btnLobby.Get(), _btnRematching.Get(), _btnExit.Get()})
    if (button) button->SetInteractable(active);
}

bool UIEntry_ArenaHud_Result::Throttle(int64_t& lastFrame, int frames) {
  const int64_t now = engine::Time::frameCount();
  // With 30 frames and a tap taken at frame 100, one at 129 is refused and one at 130 is taken. A
  // refused tap does not move the mark, so steady tapping cannot hold the button shut. The far
  // negative start value lets the first tap through.
  if (now - lastFrame < frames) return false;
  lastFrame = now;
  return true;
}

void UIEntry_ArenaHud_Result::ClickContributed() {
  if (!Throttle(_contributedFrame, kReportTapFrames)) return;
  cArenaData* arena = arena_ui::Model();
  if (!arena || !arena->CurReplayHistoryData()) return;
  arena->OpenBattleReportWindow(*arena->CurReplayHistoryData());
}

void UIEntry_ArenaHud_Result::ClickLobby() {
  if (!Throttle(_lobbyFrame, kLeaveTapFrames)) return;
  SetButtonInteraction(false);
  UIManager::OpenWindow<UIPanel_PvPLobby>(std::nullopt);
  OpenField([] { UIManager::OpenWindow<UIPanel_PvPLobby>(std::nullopt); });
}

void UIEntry_ArenaHud_Result::ClickRematching() {
  // The world is checked before the buttons are locked, so a failed rematch leaves the other
  // buttons usable.
  auto* host = dynamic_cast<IArenaBattleHost*>(WorldManager::curZoneWorld());
  if (!host) {
    MyDebug::LogError("UIEntry_ArenaHud_Result : the arena world is gone; the match does not play again");
    return;
  }
  GameServices::Windows().OpenWindow(UIManager::kLoadingMain);
  SetButtonInteraction(false);
  host->PlayArena();
}

void UIEntry_ArenaHud_Result::ClickExit() {
  if (!Throttle(_exitFrame, kLeaveTapFrames)) return;
  SetButtonInteraction(false);
  OpenField([] {
    // The manager is looked up when the field stands, not captured at the tap, because a scene
    // change lies between.
    if (DataManager* dm = DataManager::inst()) dm->SendPkt_GetAround();
  });
}

}  // namespace VORN
