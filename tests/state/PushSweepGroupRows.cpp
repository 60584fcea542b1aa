#include "tests/state/PushSweepSupport.h"

namespace pushsweep {

std::vector<SweepRow> GroupSweepRows() { return {}; }

}  // namespace pushsweep
