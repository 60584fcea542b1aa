#include "tools/ToolMode.h"

namespace VORN {

engine::Routine ToolMode::Start() {
  co_await OnToolStart();
  _isToolStarted = true;
}

}  // namespace VORN
