#pragma once
// The base of a debug manager. The client has none: nothing derives from it
// or creates it, and a tool that wants one implements the initialisation and
// termination its manager base leaves open.
#include "framework/Manager.h"

namespace Arvelin {

class BaseDebugManager : public Manager<BaseDebugManager, ISingletonDontDestroyable> {
  using Base = Manager<BaseDebugManager, ISingletonDontDestroyable>;
  VORN_ENGINE_TYPE(BaseDebugManager, Base)

 protected:
  BaseDebugManager() = default;
};

}  // namespace Arvelin
