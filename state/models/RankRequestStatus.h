#pragma once
// What the battle-power ranking's last request that came back without data
// answered, for the screen's notice: its HTTP status, 0 when no answer came.
#include <cstdint>

namespace VORN::rank_requests {

int32_t LastFailure(bool own);
void SetLastFailure(bool own, int32_t status);

}  // namespace VORN::rank_requests
