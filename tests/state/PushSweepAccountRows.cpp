#include "tests/state/PushSweepSupport.h"

namespace pushsweep {

std::vector<SweepRow> AccountSweepRows() { return {}; }

}  // namespace pushsweep
