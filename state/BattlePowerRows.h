#pragma once
// The battle-power table's rows as every battle power reads them: a refresh
// of all owned heroes would otherwise copy the table once per hero.
#include <vector>

#include "state/StatFormulas.h"

namespace VORN::statroad {

// In table order; read again whenever the tables' generation moves (kept per
// thread). Valid until the next call on the same thread.
const std::vector<BattlePowerRow>& TableBattlePowerRows();

}  // namespace VORN::statroad
