#pragma once
// What the expedition screens' item lists show, read the same way by every
// expedition case.
#include <string>
#include <vector>

#include "state/cItemData.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UISlot_ItemIcon.h"

namespace screentest {

// "index x count" of each shown item cell, in order.
inline std::vector<std::string> ExpeditionItemRows(const VORN::UILoopScrollRect* list) {
  std::vector<std::string> out;
  if (!list) return out;
  for (const auto& s : list->ViewItemList()) {
    auto* cell = dynamic_cast<VORN::UISlot_ItemIcon*>(s.Get());
    if (!cell || !cell->gameObject()->activeInHierarchy() || !cell->ItemData()) continue;
    out.push_back(std::to_string(cell->ItemData()->Index()) + "x" + std::to_string(cell->ItemData()->StackCount()));
  }
  return out;
}

}  // namespace screentest
