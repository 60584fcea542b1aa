/*
 * Asks the store for a review or an update, and the cloud services for their dependency check, as
 * routines that wait on callbacks. Each wait follows one pattern: a result on the heap shared with
 * the callback, then a wait that ends on the answer or on the time-out. The store routines have
 * two steps, and the second starts only with the information the first one brought.
 */
#include "startup/PlatformManager.h"

#include <functional>
#include <optional>
#include <string>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/platform/Store.h"
#include "shell/Consts.h"

namespace VORN {

VORN_REGISTER_TYPE(PlatformManager)
VORN_REGISTER_TYPE(FirebaseManager)

namespace {

// The wait for `answered`, ended also when `seconds` of unscaled time have
// passed: a store or cloud service that never answers must not hold the
// routine (start-up awaits the dependency check). On the time-out the caller
// goes on as after an error, and one warning names what did not answer.
engine::WaitUntil AnsweredWithin(std::function<bool()> answered, const char* what, double seconds) {
  // The limit counts from this call, not from the first poll: called at 100.0 with 30 seconds, a
  // poll at 129.9 waits on and one at 130.0 ends the wait. `what` is kept as a bare pointer, so it
  // must outlive the wait, as a literal does.
  const double until = engine::Time::unscaledTimeAsDouble() + seconds;
  return engine::WaitUntil{[answered = std::move(answered), what, seconds, until] {
    // Tested before the clock, so an answer found on the last poll still counts and logs no
    // warning.
    if (answered()) return true;
    if (engine::Time::unscaledTimeAsDouble() < until) return false;
    engine::Log::Warning(std::string(what) + " did not answer within " + std::to_string(static_cast<int>(seconds)) +
                         " s");
    return true;
  }};
}

}  // namespace

void PlatformManager::AppUpdate() {
  if (!Consts::APPSTORE_URL.empty()) engine::Application::OpenURL(Consts::APPSTORE_URL);
}

void PlatformManager::RequestReview() {
  if (PlatformManager* self = dynamic_cast<PlatformManager*>(inst())) self->StartRoutine(self->ProcessReview());
}

engine::Routine PlatformManager::ProcessReview() {
  // The outer optional tells whether the store has answered, the inner one whether it gave any
  // information; an empty answer so ends the wait at once. Shared ownership lets a callback that
  // comes after the time-out write to live memory although the routine has ended.
  auto answer = std::make_shared<std::optional<std::optional<engine::ReviewInfo>>>();
  engine::Store::backend().RequestReviewFlow([answer](std::optional<engine::ReviewInfo> info, std::string) {
    *answer = std::move(info);
  });
  const engine::WaitUntil answered =
      AnsweredWithin([answer] { return answer->has_value(); }, "The store's review flow request", STORE_TIME_OUT);
  co_await answered;
  if (!answer->has_value() || !**answer) co_return;
  auto launched = std::make_shared<bool>(false);
  engine::Store::backend().LaunchReviewFlow(***answer, [launched] { *launched = true; });
  const engine::WaitUntil done = AnsweredWithin([launched] { return *launched; }, "The store's review flow", STORE_TIME_OUT);
  co_await done;
}

engine::Routine PlatformManager::ProcessInAppUpdate() {
  auto answer = std::make_shared<std::optional<std::optional<engine::AppUpdateInfo>>>();
  engine::Store::backend().RequestAppUpdateInfo([answer](std::optional<engine::AppUpdateInfo> info, std::string) {
    *answer = std::move(info);
  });
  const engine::WaitUntil answered =
      AnsweredWithin([answer] { return answer->has_value(); }, "The store's update information", STORE_TIME_OUT);
  co_await answered;
  // The order matters, as each test reads through the one before: answered in time, information
  // given, update on offer.
  if (!answer->has_value() || !**answer || !(**answer)->updateAvailable) co_return;
  auto started = std::make_shared<bool>(false);
  engine::Store::backend().StartImmediateUpdate(***answer, [started] { *started = true; });
  const engine::WaitUntil done = AnsweredWithin([started] { return *started; }, "The store's update", STORE_TIME_OUT);
  co_await done;
}

engine::Routine FirebaseManager::Initialize() {
  auto status = std::make_shared<std::optional<engine::CloudDependencyStatus>>();
  engine::CloudServices::backend().CheckAndFixDependencies([status](engine::CloudDependencyStatus s) { *status = s; });
  const engine::WaitUntil checked = AnsweredWithin([status] { return status->has_value(); },
                                                   "The cloud services' dependency check", CHECK_TIME_OUT);
  co_await checked;
  if (status->has_value() && **status == engine::CloudDependencyStatus::Available) {
    _firebaseApp = engine::CloudServices::backend().DefaultApp();
  } else {
    engine::Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                       (status->has_value() ? engine::ToString(**status) : std::string("no answer")));
  }
  _firebaseAuth = engine::CloudServices::backend().DefaultAuth();
}

}  // namespace VORN
