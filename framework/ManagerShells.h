/*
 * Stamps out one abstract singleton manager base per name, each passing itself to Manager as the
 * instance type, so every base gets its own BaseSingleton instantiation. Initialize and Terminate
 * stay pure virtual and are left to the deriving class.
 */
#pragma once
// Framework bases of managers that carry no behaviour of their own; the
// game's concrete managers derive from them.
#include "framework/Manager.h"

namespace Arvelin {

// The Base alias is needed because the template arguments contain a comma, which the preprocessor
// would take as a separator between arguments of VORN_ENGINE_TYPE.
#define ARVELIN_MANAGER_SHELL(Name)                                   \
  class Name : public Manager<Name, ISingletonDontDestroyable> {     \
    using Base = Manager<Name, ISingletonDontDestroyable>;           \
    VORN_ENGINE_TYPE(Name, Base)                                      \
                                                                      \
   protected:                                                         \
    Name() = default;                                                 \
  };

ARVELIN_MANAGER_SHELL(BaseCameraManager)
ARVELIN_MANAGER_SHELL(BaseConfigManager)
ARVELIN_MANAGER_SHELL(BaseDataManager)
ARVELIN_MANAGER_SHELL(BaseInputManager)
ARVELIN_MANAGER_SHELL(BaseNetworkManager)
ARVELIN_MANAGER_SHELL(BasePlatformManager)
ARVELIN_MANAGER_SHELL(BaseTableManager)
ARVELIN_MANAGER_SHELL(BaseTriggerSystemManager)
ARVELIN_MANAGER_SHELL(BaseFirebaseManager)
ARVELIN_MANAGER_SHELL(BaseAccountManager)
ARVELIN_MANAGER_SHELL(BaseNotificationManager)
ARVELIN_MANAGER_SHELL(BaseWebViewManager)
ARVELIN_MANAGER_SHELL(BaseAnalyticsManager)

#undef ARVELIN_MANAGER_SHELL

}  // namespace Arvelin
