#include "apps/vorn-client/GuildPresses.h"

#include "engine/GameObject.h"
#include "framework/UIButton.h"
#include "state/DataManager.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/guild/UIPanel_GuildLobby.h"
#include "ui/screens/guild/UIPanel_GuildMatching.h"

namespace vorn::client {

namespace {

template <class T>
T* OpenGuildWindow() {
  return VORN::UIManager::HasOpenWindow<T>() ? VORN::UIManager::GetWindow<T>() : nullptr;
}

}  // namespace

Arvelin::UIButton* GuildRowJoin(uint64_t guildUid) {
  auto* matching = OpenGuildWindow<VORN::UIPanel_GuildMatching>();
  if (!matching || !matching->_guildList || !matching->_guildList->_scrollRect) return nullptr;
  for (const auto& slot : matching->_guildList->_scrollRect->ViewItemList())
    if (auto* row = dynamic_cast<VORN::UISlot_GuildScrollItem*>(slot.Get());
        row && row->GuildUid() == guildUid && row->gameObject()->activeInHierarchy() && row->_btnJoin &&
        row->_btnJoin->gameObject()->activeInHierarchy())
      return row->_btnJoin.Get();
  return nullptr;
}

bool GuildJoinPresses::Step(double now) {
  using Menu = VORN::runmain::eMenuButton;
  auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
  VORN::DataManager* dm = VORN::DataManager::inst();
  switch (phase) {
    case 0: {  // the field standing: the drop menu's guild button
      if (!FieldSettled() || !hud || !dm) return false;
      waited = "the matching window";
      if (OpenGuildWindow<VORN::UIPanel_GuildMatching>()) {
        Next(now);
      } else if (!hud->IsOpenDropMenu()) {
        Tapped(hud->MenuButton(Menu::DropMenuOpen), now);
      } else {
        Tapped(hud->MenuButton(Menu::GuildMain), now);
      }
      return false;
    }
    case 1: {  // the list page holds the guild: its row's join
      waited = "the guild list's join";
      if (taps_ == 0 && Tap(GuildRowJoin(options_.guild))) {
        ++taps_;
        firstTapAt_ = now;
      } else if (taps_ > 0 && taps_ < options_.taps && now > firstTapAt_ + 0.6) {
        // The first tap's row stays until the reply: a later one finds it.
        if (Tap(GuildRowJoin(options_.guild))) ++taps_;
      }
      if (taps_ >= options_.taps) Next(now);
      return false;
    }
    case 2: {  // the lobby on its information page, with the guild view
      auto* lobby = OpenGuildWindow<VORN::UIPanel_GuildLobby>();
      waited = "the lobby's guild view";
      if (!lobby || !lobby->_guildInfo || !lobby->_guildInfo->HasData()) return false;
      matchingGone = VORN::UIManager::GetWindow<VORN::UIPanel_GuildMatching>() == nullptr;
      shownPage = lobby->ShownPage() ? lobby->ShownPage()->GetType().name : "";
      joinTime = dm ? dm->GuildData().JoinTime() : 0;
      Next(now);
      return true;
    }
    default: return true;
  }
}

}  // namespace vorn::client
