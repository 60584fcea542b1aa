#include "startup/PlatformManager.h"

#include <optional>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/platform/Store.h"
#include "shell/Consts.h"

namespace VORN {

VORN_REGISTER_TYPE(PlatformManager)
VORN_REGISTER_TYPE(FirebaseManager)

void PlatformManager::AppUpdate() {
  if (!Consts::APPSTORE_URL.empty()) engine::Application::OpenURL(Consts::APPSTORE_URL);
}

void PlatformManager::RequestReview() {
  if (PlatformManager* self = dynamic_cast<PlatformManager*>(inst())) self->StartRoutine(self->ProcessReview());
}

engine::Routine PlatformManager::ProcessReview() {
  auto answer = std::make_shared<std::optional<std::optional<engine::ReviewInfo>>>();
  engine::Store::backend().RequestReviewFlow([answer](std::optional<engine::ReviewInfo> info, std::string) {
    *answer = std::move(info);
  });
  const engine::WaitUntil answered{[answer] { return answer->has_value(); }};
  co_await answered;
  if (!**answer) co_return;
  auto launched = std::make_shared<bool>(false);
  engine::Store::backend().LaunchReviewFlow(***answer, [launched] { *launched = true; });
  const engine::WaitUntil done{[launched] { return *launched; }};
  co_await done;
}

engine::Routine PlatformManager::ProcessInAppUpdate() {
  auto answer = std::make_shared<std::optional<std::optional<engine::AppUpdateInfo>>>();
  engine::Store::backend().RequestAppUpdateInfo([answer](std::optional<engine::AppUpdateInfo> info, std::string) {
    *answer = std::move(info);
  });
  const engine::WaitUntil answered{[answer] { return answer->has_value(); }};
  co_await answered;
  if (!**answer || !(**answer)->updateAvailable) co_return;
  auto started = std::make_shared<bool>(false);
  engine::Store::backend().StartImmediateUpdate(***answer, [started] { *started = true; });
  const engine::WaitUntil done{[started] { return *started; }};
  co_await done;
}

engine::Routine FirebaseManager::Initialize() {
  auto status = std::make_shared<std::optional<engine::CloudDependencyStatus>>();
  engine::CloudServices::backend().CheckAndFixDependencies([status](engine::CloudDependencyStatus s) { *status = s; });
  const engine::WaitUntil checked{[status] { return status->has_value(); }};
  co_await checked;
  if (**status == engine::CloudDependencyStatus::Available) {
    _firebaseApp = engine::CloudServices::backend().DefaultApp();
  } else {
    engine::Log::Error(std::string("Could not resolve all Firebase dependencies: ") + engine::ToString(**status));
  }
  _firebaseAuth = engine::CloudServices::backend().DefaultAuth();
}

}  // namespace VORN
