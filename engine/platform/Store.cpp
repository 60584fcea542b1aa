/*
 * Routes store requests to whichever StoreBackend was installed, or to a fallback that answers
 * requests for information with an error. Replies travel through MainThread::Post, so a caller
 * gets its callback after the request has returned, even when the answer is already known.
 * ScriptedStore logs a call at once and posts an answer built from its public fields.
 */
#include "engine/platform/Store.h"

#include "engine/MainThread.h"

namespace engine {

namespace {

class NoStore : public StoreBackend {
 public:
  void RequestReviewFlow(std::function<void(std::optional<ReviewInfo>, std::string)> done) override {
    MainThread::Post([done] { done(std::nullopt, "no store on this platform"); });
  }
  void LaunchReviewFlow(const ReviewInfo&, std::function<void()> done) override { MainThread::Post(done); }
  void RequestAppUpdateInfo(std::function<void(std::optional<AppUpdateInfo>, std::string)> done) override {
    MainThread::Post([done] { done(std::nullopt, "no store on this platform"); });
  }
  void StartImmediateUpdate(const AppUpdateInfo&, std::function<void()> done) override { MainThread::Post(done); }
};

// A function-local static is built on first use, so static initialisers elsewhere can already
// install a backend.
std::shared_ptr<StoreBackend>& StoreSlot() {
  static std::shared_ptr<StoreBackend> backend;
  return backend;
}

}  // namespace

void Store::SetBackend(std::shared_ptr<StoreBackend> backend) { StoreSlot() = std::move(backend); }

StoreBackend& Store::backend() {
  // Static storage, because a reference to it is handed out; a null slot selects it.
  static NoStore none;
  return StoreSlot() ? *StoreSlot() : none;
}

void ScriptedStore::RequestReviewFlow(std::function<void(std::optional<ReviewInfo>, std::string)> done) {
  calls_.push_back("RequestReviewFlow");
  // Copied now, so changing reviewError before the posted callback runs does not alter this
  // answer.
  const std::string error = reviewError;
  MainThread::Post([done, error] {
    if (error.empty()) {
      done(ReviewInfo{"review-1"}, {});
    } else {
      done(std::nullopt, error);
    }
  });
}

void ScriptedStore::LaunchReviewFlow(const ReviewInfo& info, std::function<void()> done) {
  calls_.push_back("LaunchReviewFlow " + info.token);
  MainThread::Post(done);
}

void ScriptedStore::RequestAppUpdateInfo(std::function<void(std::optional<AppUpdateInfo>, std::string)> done) {
  calls_.push_back("RequestAppUpdateInfo");
  const std::string error = updateError;
  const AppUpdateInfo info = update;
  MainThread::Post([done, error, info] {
    if (error.empty()) {
      done(info, {});
    } else {
      done(std::nullopt, error);
    }
  });
}

void ScriptedStore::StartImmediateUpdate(const AppUpdateInfo& info, std::function<void()> done) {
  calls_.push_back("StartImmediateUpdate " + std::to_string(info.availableVersionCode));
  MainThread::Post(done);
}

}  // namespace engine
