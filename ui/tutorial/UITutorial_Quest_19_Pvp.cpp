/*
 * Takes the player through the arena lobby, from its information areas to the battle button, then
 * the ready view, the battle start and the match information. Every step targets the lobby window,
 * because the ready view and match information are reached through the lobby and are not looked up
 * as windows of their own. The helpers in pvp_tutorial follow that chain and yield null at the
 * first missing link. Steps 9 and 13 use Press on a button, and the others point at an area or at
 * none.
 */
#include "ui/tutorial/UITutorial_Quest_19_Pvp.h"
#include "engine/OpenShape.h"
#include "ui/tutorial/TutorialOpenShape.h"

#include "shell/Consts.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/screens/arena/ArenaDeckCards.h"
#include "ui/screens/arena/ArenaLobbyPages.h"
#include "ui/screens/arena/ArenaRankWidgets.h"
#include "ui/screens/arena/UIPanel_PvPLobby.h"
#include "ui/tutorial/TutorialTemplates.h"

namespace VORN {

namespace pvp_tutorial {

const UIManager::WindowType kLobby = &UIPanel_PvPLobby::StaticType();

UIPanel_PvPLobby* Lobby() { return UIManager::GetWindow<UIPanel_PvPLobby>(); }
// Looks the lobby up on each call, so a step does not keep a lobby pointer from before its pause.
UIEntry_PvPLobbyInfo* Info() {
  UIPanel_PvPLobby* lobby = Lobby();
  return lobby ? lobby->GroupInfo() : nullptr;
}
UIEntry_PvpReady* Ready() {
  UIPanel_PvPLobby* lobby = Lobby();
  return lobby ? lobby->PvpReady() : nullptr;
}
// Goes one link further than Ready: lobby, ready view, match information. If the lobby is closed,
// Ready returns null and so does this.
UIEntry_MatchInfo* Match() {
  UIEntry_PvpReady* ready = Ready();
  return ready ? ready->MatchInfo() : nullptr;
}
// Takes a pointer to a member, so one null check serves all the information areas. For example,
// passing &UIEntry_PvPLobbyInfo::Area_RankInfo reads info->Area_RankInfo and returns the
// RectTransform its Ref holds, or null when there is no information entry.
engine::RectTransform* InfoArea(engine::Ref<engine::RectTransform> UIEntry_PvPLobbyInfo::*area) {
  UIEntry_PvPLobbyInfo* info = Info();
  return info ? (info->*area).Get() : nullptr;
}

}  // namespace pvp_tutorial

using pvp_tutorial::kLobby;

engine::Routine UITutorial_Quest_19_PvpItem01::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  // The opening step has no area to show, but still names the lobby as its window.
  co_await PointAtNoArea(kLobby);
}

engine::Routine UITutorial_Quest_19_PvpItem02::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIEntry_PvPLobbyInfo* info = pvp_tutorial::Info();
  // RankMark is reached through an accessor and needs RectOf, so this step does not go through
  // InfoArea.
  co_await PointAt(info ? engine::RectOf(info->RankMark()) : nullptr, kLobby);
}

engine::Routine UITutorial_Quest_19_PvpItem03::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  co_await PointAt(pvp_tutorial::InfoArea(&UIEntry_PvPLobbyInfo::Area_RankInfo), kLobby);
}

engine::Routine UITutorial_Quest_19_PvpItem04::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  co_await PointAt(pvp_tutorial::InfoArea(&UIEntry_PvPLobbyInfo::Area_BanCharacter), kLobby);
}

engine::Routine UITutorial_Quest_19_PvpItem05::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  co_await PointAt(pvp_tutorial::InfoArea(&UIEntry_PvPLobbyInfo::Area_SeasonTime), kLobby);
}

engine::Routine UITutorial_Quest_19_PvpItem06::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIEntry_PvPLobbyInfo* info = pvp_tutorial::Info();
  co_await PointAt(info ? engine::RectOf(info->BattleReportBtn()) : nullptr, kLobby);
}

engine::Routine UITutorial_Quest_19_PvpItem07::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  co_await PointAt(pvp_tutorial::InfoArea(&UIEntry_PvPLobbyInfo::Area_ArenaTicket), kLobby);
}

engine::Routine UITutorial_Quest_19_PvpItem08::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  co_await PointAt(pvp_tutorial::InfoArea(&UIEntry_PvPLobbyInfo::Area_ArenaTicket), kLobby);
}

engine::Routine UITutorial_Quest_19_PvpItem09::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIPanel_PvPLobby* lobby = pvp_tutorial::Lobby();
  // Uses Press and not PointAt, as the battle button itself is the way on. The steps from 11 on
  // that need a control read it from the ready view.
  co_await Press(lobby ? lobby->BattleBtn() : nullptr, kLobby);
}

engine::Routine UITutorial_Quest_19_PvpItem10::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  co_await PointAtNoArea(kLobby);
}

engine::Routine UITutorial_Quest_19_PvpItem11::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  // The decks get the tutorial team; a refused fill still points at the
  // first deck slot.
  if (UIPanel_PvPLobby* lobby = pvp_tutorial::Lobby()) lobby->SetTutorialSequeens();
  // Fetched after the team has been set, so the first slot is read from the ready view as it
  // stands after the fill.
  UIEntry_PvpReady* ready = pvp_tutorial::Ready();
  // Two checks guard the slot: this one for the ready view, and the one below for the slot itself
  // before its formation button is read.
  UISlot_PVPItemDeckSlot* first = ready ? ready->UISlotFirst() : nullptr;
  co_await PointAt(first ? engine::RectOf(first->FormationBtn()) : nullptr, kLobby);
}

engine::Routine UITutorial_Quest_19_PvpItem12::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  co_await PointAtNoArea(kLobby);
}

engine::Routine UITutorial_Quest_19_PvpItem13::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIEntry_PvpReady* ready = pvp_tutorial::Ready();
  // The second real press of the tour: the start button is handed to Press, and the two steps
  // after it read the match information.
  co_await Press(ready ? ready->BattleStartBtn() : nullptr, kLobby);
}

engine::Routine UITutorial_Quest_19_PvpItem14::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIEntry_MatchInfo* match = pvp_tutorial::Match();
  // TutoralRect is a public Ref on the match information, so Get supplies the rect with no RectOf.
  co_await PointAt(match ? match->TutoralRect.Get() : nullptr, kLobby);
}

engine::Routine UITutorial_Quest_19_PvpItem15::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIEntry_MatchInfo* match = pvp_tutorial::Match();
  co_await PointAt(match ? engine::RectOf(match->SkipStartBattleBtn()) : nullptr, kLobby);
}

VORN_OPEN_SHAPE(UITutorial_Quest_19_Pvp, tutorial::OpenShapeArgs)
void UITutorial_Quest_19_Pvp::RegisterTemplate() {
  // The steps are listed by number. A new step has to be put in at its place here as well as
  // declared in the header, since the list is what ties the step types to this tutorial.
  tutorial::RegisterTutorialTemplate<
      UITutorial_Quest_19_Pvp, UITutorial_Quest_19_PvpItem01, UITutorial_Quest_19_PvpItem02,
      UITutorial_Quest_19_PvpItem03, UITutorial_Quest_19_PvpItem04, UITutorial_Quest_19_PvpItem05,
      UITutorial_Quest_19_PvpItem06, UITutorial_Quest_19_PvpItem07, UITutorial_Quest_19_PvpItem08,
      UITutorial_Quest_19_PvpItem09, UITutorial_Quest_19_PvpItem10, UITutorial_Quest_19_PvpItem11,
      UITutorial_Quest_19_PvpItem12, UITutorial_Quest_19_PvpItem13, UITutorial_Quest_19_PvpItem14,
      UITutorial_Quest_19_PvpItem15>();
}

}  // namespace VORN
