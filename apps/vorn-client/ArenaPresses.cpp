#include "apps/vorn-client/ArenaPresses.h"

#include "engine/GameObject.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/arena/ArenaBattleReports.h"
#include "ui/screens/arena/ArenaLobbyPages.h"
#include "ui/screens/arena/ArenaRankWidgets.h"
#include "ui/screens/arena/UIPanel_PvPLobby.h"

namespace vorn::client {

namespace {

// The live rows of a list, in its order.
template <class Row>
std::vector<Row*> LiveRows(engine::Component* list) {
  std::vector<Row*> out;
  if (!list) return out;
  for (auto* row : list->gameObject()->GetComponentsInChildren<Row>())
    if (row->gameObject()->activeInHierarchy() && row->Info()) out.push_back(row);
  return out;
}

}  // namespace

VORN::UIPanel_PvPLobby* ShownArenaLobby() {
  return VORN::UIManager::HasOpenWindow<VORN::UIPanel_PvPLobby>() ? VORN::UIManager::GetWindow<VORN::UIPanel_PvPLobby>()
                                                                  : nullptr;
}

bool OpenArenaLobbyFromTheField(const std::function<bool(engine::Component*)>& tap) {
  using Menu = VORN::runmain::eMenuButton;
  auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
  if (!FieldSettled() || !hud) return false;
  if (ShownArenaLobby()) return true;
  tap(hud->MenuButton(hud->IsOpenDropMenu() ? Menu::PvpMain : Menu::DropMenuOpen));
  return false;
}

bool ArenaLobbyPresses::Step(double now) {
  switch (phase) {
    case 0:  // the field standing: the drop menu's arena button
      waited = "the arena lobby";
      if (OpenArenaLobbyFromTheField([&](engine::Component* w) { return Tapped(w, now); })) Next(now);
      return false;
    case 1: {  // the standing from the lobby entry, the rankers from the top 50
      auto* lobby = ShownArenaLobby();
      waited = "the standing and the ranking rows";
      if (!lobby || !lobby->_info || !lobby->_info->_recordText) return false;
      const auto rows = LiveRows<VORN::UISlot_PvPRankingListItem>(lobby->_rankingList.Get());
      record = lobby->_info->_recordText->text();
      if (record.find("battles") == std::string::npos || rows.empty()) return false;
      rankers.clear();
      for (auto* row : rows) rankers.push_back(row->_familyName ? row->_familyName->text() : "");
      Next(now);
      return false;
    }
    case 2: {  // the standing's report button: the stored battles
      auto* lobby = ShownArenaLobby();
      waited = "the report rows";
      if (!lobby || !lobby->_info) return false;
      const auto rows = LiveRows<VORN::UISlot_PvPBattleReportListItem>(lobby->_pvpBattleReport.Get());
      if (rows.empty()) {
        Tapped(lobby->_info->BattleReportBtn(), now);
        return false;
      }
      for (auto* row : rows) opponents.push_back(row->_name ? row->_name->text() : "");
      Next(now);
      return true;
    }
    default: return true;
  }
}

}  // namespace vorn::client
