#pragma once
// The guild battle's windows as the battle map, the lobby and the death
// screen open them: the ready room, the result panel and the observer, and
// the templates of every guild battle screen for the client's boot.
#include "ui/screens/guildbattle/UIPanel_GuildBattleReady.h"
#include "ui/screens/guildbattle/UIPanel_GuildBattleResult.h"
#include "ui/screens/guildbattle/UIPanel_Observe.h"

namespace VORN {

void RegisterGuildBattleWindowTemplates();

}  // namespace VORN
