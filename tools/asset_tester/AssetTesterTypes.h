#pragma once
// The camera and gait choices the asset tester's screen sends to the
// presenter and the pawn controller.
#include <cstdint>

#include "tools/asset_tester/cAssetTesterData.h"

namespace VORN {

enum class eAssetTesterCameraMode : int32_t { FREE = 0, VIEWER = 1 };
enum class eAssetTesterCameraTarget : int32_t { HEAD = 0, BODY = 1 };
enum class eAssetTesterPawnMoveType : int32_t { WALK = 0, RUN = 1, SPRINT = 2 };

}  // namespace VORN
