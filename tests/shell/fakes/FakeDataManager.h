#pragma once
// Stands in for the client state's service kind, which the settings store
// reads for its per-service keys.
#include "shell/ConfigManager.h"

namespace shelltest {

struct FakeDataManager {
  static inline VORN::eAppServiceType AppServiceType = VORN::eAppServiceType::UNKNOWN;
  static void Install() {
    AppServiceType = VORN::eAppServiceType::UNKNOWN;
    VORN::ConfigManager::SetAppServiceTypeSource([] { return AppServiceType; });
  }
};

}  // namespace shelltest
