/*
 * Keeps the one cloud backend in use and falls back to NoCloud, which reports a missing dependency
 * and has no app or auth. Both backends here answer dependency checks through MainThread::Post,
 * not by calling done directly.
 */
#include "engine/platform/CloudServices.h"

#include "engine/MainThread.h"

namespace engine {

const char* ToString(CloudDependencyStatus status) {
  switch (status) {
    case CloudDependencyStatus::Available: return "Available";
    case CloudDependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case CloudDependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case CloudDependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case CloudDependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case CloudDependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case CloudDependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case CloudDependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "UnavailableOther";
}

namespace {

class NoCloud : public CloudBackend {
 public:
  void CheckAndFixDependencies(std::function<void(CloudDependencyStatus)> done) override {
    MainThread::Post([done] { done(CloudDependencyStatus::UnavailableMissing); });
  }
  std::shared_ptr<CloudApp> DefaultApp() override { return nullptr; }
  std::shared_ptr<CloudAuth> DefaultAuth() override { return nullptr; }
};

std::shared_ptr<CloudBackend>& CloudSlot() {
  static std::shared_ptr<CloudBackend> backend;
  return backend;
}

}  // namespace

// Setting null brings NoCloud back. The slot gives up its share of the old backend, so call
// backend() again rather than keeping its reference.
void CloudServices::SetBackend(std::shared_ptr<CloudBackend> backend) { CloudSlot() = std::move(backend); }

CloudBackend& CloudServices::backend() {
  static NoCloud none;
  return CloudSlot() ? *CloudSlot() : none;
}

void ScriptedCloud::CheckAndFixDependencies(std::function<void(CloudDependencyStatus)> done) {
  ++checks;
  // Copied now, so changing status afterwards does not alter an answer already posted.
  const CloudDependencyStatus s = status;
  MainThread::Post([done, s] { done(s); });
}

}  // namespace engine
