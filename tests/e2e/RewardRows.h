#pragma once
// What a season reward popup's rows show, a line a row sorted by its title:
// "title | condition | amount | N items", each part as shown (a hidden one
// empty) and the item icons on show.
#include <algorithm>
#include <string>
#include <vector>

#include "apps/vorn-client/PressPhases.h"
#include "engine/GameObject.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/screens/guildbattle/UIPopup_GuildBattleReward.h"

namespace vorn::e2e {

inline std::vector<std::string> RewardRowsShown(const VORN::UIPopup_GuildBattleReward& popup) {
  std::vector<std::string> rows;
  if (!popup._scroll) return rows;
  for (const auto& cell : popup._scroll->ViewItemList()) {
    auto* row = dynamic_cast<VORN::UISlot_GuildBattleRewardItem*>(cell.Get());
    if (!row || !vorn::client::Live(row)) continue;
    size_t items = 0;
    for (const auto& icon : row->_rewardIcons) items += icon && icon->gameObject()->activeSelf();
    const auto shown = [](const engine::Component* label) {
      return vorn::client::Live(label) ? vorn::client::LabelText(label) : std::string();
    };
    rows.push_back(shown(row->_ranking.Get()) + " | " + shown(row->_point.Get()) + " | " +
                   shown(row->_taxRewardTMP.Get()) + " | " + std::to_string(items) + " items");
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

}  // namespace vorn::e2e
