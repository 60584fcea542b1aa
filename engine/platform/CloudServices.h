#pragma once
// The cloud services' start-up: the device dependency check, and the default
// app and sign-in instances that the sign-in providers use. Without a
// backend the check reports the services missing.
#include <functional>
#include <memory>
#include <string>

namespace engine {

enum class CloudDependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing,
                                   UnavailablePermission, UnavailableUpdaterequired, UnavailableUpdating,
                                   UnavailableOther };
const char* ToString(CloudDependencyStatus status);

// Instances handed to the sign-in layer, which gives them their operations.
class CloudApp {
 public:
  virtual ~CloudApp() = default;
};
class CloudAuth {
 public:
  virtual ~CloudAuth() = default;
};

class CloudBackend {
 public:
  virtual ~CloudBackend() = default;
  // Answers on the main thread.
  virtual void CheckAndFixDependencies(std::function<void(CloudDependencyStatus)> done) = 0;
  virtual std::shared_ptr<CloudApp> DefaultApp() = 0;
  virtual std::shared_ptr<CloudAuth> DefaultAuth() = 0;
};

class CloudServices {
 public:
  static void SetBackend(std::shared_ptr<CloudBackend> backend);
  static CloudBackend& backend();
};

// Answers the check with `status` one frame later; counts the checks.
class ScriptedCloud : public CloudBackend {
 public:
  CloudDependencyStatus status = CloudDependencyStatus::Available;
  int checks = 0;
  void CheckAndFixDependencies(std::function<void(CloudDependencyStatus)> done) override;
  std::shared_ptr<CloudApp> DefaultApp() override { return app_; }
  std::shared_ptr<CloudAuth> DefaultAuth() override { return auth_; }

 private:
  std::shared_ptr<CloudApp> app_ = std::make_shared<CloudApp>();
  std::shared_ptr<CloudAuth> auth_ = std::make_shared<CloudAuth>();
};

}  // namespace engine
