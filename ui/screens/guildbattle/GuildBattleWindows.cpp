/*
 * Gathers the template registration of the guild battle screens into a single function, which
 * calls each screen's own register function in turn. A screen added to this group needs its call
 * here too, or this entry point leaves its templates unregistered.
 */
#include "ui/screens/guildbattle/GuildBattleWindows.h"

#include "ui/framework/UITemplates.h"
#include "ui/screens/guildbattle/UIPanel_GuildBattleLobby.h"
#include "ui/screens/guildbattle/UIPopup_GuildBattleMap.h"
#include "ui/screens/guildbattle/UIPopup_GuildBattleSelect.h"
#include "ui/screens/guildbattle/UIPopup_GuildBattleSituation.h"
#include "ui/screens/guildbattle/UIPopup_GuildBattleTournament.h"
#include "ui/screens/guildbattle/UIPopup_GvGHUD.h"

namespace VORN {

void RegisterGuildBattleWindowTemplates() {
  RegisterGvGHUDTemplates();
  RegisterGuildBattleLobbyTemplates();
  RegisterGuildBattleMapTemplates();
  RegisterGuildBattleReadyTemplates();
  RegisterGuildBattleResultTemplates();
  RegisterGuildBattleObserveTemplates();
  RegisterGuildBattleSelectTemplates();
  RegisterGuildBattleSituationTemplates();
  RegisterGuildBattleTournamentTemplates();
}

}  // namespace VORN
