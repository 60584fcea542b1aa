#pragma once
// The application store's review prompt and update information. Without a
// backend every request answers with an error; ScriptedStore serves tests.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ReviewInfo {
  std::string token;
};

struct AppUpdateInfo {
  bool updateAvailable = false;
  int availableVersionCode = 0;
};

class StoreBackend {
 public:
  virtual ~StoreBackend() = default;
  // Exactly one of info and error is set.
  virtual void RequestReviewFlow(std::function<void(std::optional<ReviewInfo>, std::string error)> done) = 0;
  virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void()> done) = 0;
  virtual void RequestAppUpdateInfo(std::function<void(std::optional<AppUpdateInfo>, std::string error)> done) = 0;
  // Immediate update, asset-pack deletion not allowed.
  virtual void StartImmediateUpdate(const AppUpdateInfo& info, std::function<void()> done) = 0;
};

class Store {
 public:
  static void SetBackend(std::shared_ptr<StoreBackend> backend);
  // The backend, or one that answers every request with an error next frame.
  static StoreBackend& backend();
};

// Records calls ("RequestReviewFlow", "LaunchReviewFlow <token>", ...) and
// answers on the main thread one frame later.
class ScriptedStore : public StoreBackend {
 public:
  std::string reviewError;    // non-empty: the review flow request fails with it
  std::string updateError;
  AppUpdateInfo update;
  const std::vector<std::string>& calls() const { return calls_; }

  void RequestReviewFlow(std::function<void(std::optional<ReviewInfo>, std::string error)> done) override;
  void LaunchReviewFlow(const ReviewInfo& info, std::function<void()> done) override;
  void RequestAppUpdateInfo(std::function<void(std::optional<AppUpdateInfo>, std::string error)> done) override;
  void StartImmediateUpdate(const AppUpdateInfo& info, std::function<void()> done) override;

 private:
  std::vector<std::string> calls_;
};

}  // namespace engine
