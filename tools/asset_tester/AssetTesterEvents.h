#pragma once
// The tester's events go out on the game's event bus; while the tool has
// none (its managers torn down) they go nowhere.
#include <utility>

#include "shell/EventManager.h"

namespace VORN::Tool {

template <class F>
void RaiseTester(F&& raise) {
  if (EventManager* bus = EventManager::inst()) std::forward<F>(raise)(*bus);
}

}  // namespace VORN::Tool
