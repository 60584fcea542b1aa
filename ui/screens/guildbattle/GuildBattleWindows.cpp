#include "ui/screens/guildbattle/GuildBattleWindows.h"

#include "ui/framework/UITemplates.h"
#include "ui/screens/guildbattle/UIPanel_GuildBattleLobby.h"
#include "ui/screens/guildbattle/UIPopup_GuildBattleMap.h"
#include "ui/screens/guildbattle/UIPopup_GvGHUD.h"

namespace VORN {

// Found by class name when the battle map opens them.
VORN_REGISTER_TYPE(UIPanel_GuildBattleReady)
VORN_REGISTER_TYPE(UIPanel_GuildBattleResult)
VORN_REGISTER_TYPE(UIPanel_Observe)

void UIPanel_GuildBattleReady::Open(engine::AnyArgs args_) {
  // An argument that is no open type opens it as none.
  int32_t type = 0;
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(type) || type < 0 ||
      type > static_cast<int32_t>(eOpenType::PLAY_GUILDBATTLE))
    type = 0;
  _openType = static_cast<eOpenType>(type);
  Arvelin::UIPanel::Open(std::move(args_));
}

void RegisterGuildBattleWindowTemplates() {
  RegisterGvGHUDTemplates();
  RegisterGuildBattleLobbyTemplates();
  RegisterGuildBattleMapTemplates();
  RegisterWindowTemplate<UIPanel_GuildBattleReady>();
  RegisterWindowTemplate<UIPanel_GuildBattleResult>();
  RegisterWindowTemplate<UIPanel_Observe>();
}

}  // namespace VORN
