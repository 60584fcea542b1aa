#include "ui/screens/guildbattle/GuildBattleWindows.h"

#include "ui/framework/UITemplates.h"

namespace VORN {

// Found by class name when the battle map opens them.
VORN_REGISTER_TYPE(UIPopup_GvGHUD)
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
  RegisterWindowTemplate<UIPopup_GvGHUD>();
  RegisterWindowTemplate<UIPanel_GuildBattleReady>();
  RegisterWindowTemplate<UIPanel_GuildBattleResult>();
  RegisterWindowTemplate<UIPanel_Observe>();
}

}  // namespace VORN
