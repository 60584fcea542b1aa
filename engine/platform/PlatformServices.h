#pragma once
// The outside services of a phone that this machine lacks: Google sign-in,
// the cloud sign-in service, install attribution, app analytics, push
// messages and local notifications. Each is an interface; a build installs
// what it has. A release build on Linux installs none of the sign-in
// services, so only the guest and the ID account can be offered there.
//
// Every asynchronous answer arrives on the main thread, never inside the call.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// How an outside task ended: no result at all, cancelled, failed, or done.
enum class TaskStatus { Null, Canceled, Faulted, Ok };

template <class T>
struct TaskResult {
  TaskStatus status = TaskStatus::Null;
  T value{};
  std::string error;  // the fault's text; never a credential
  bool ok() const { return status == TaskStatus::Ok; }
};

// ---- Google sign-in plugin.
struct GoogleSignInConfiguration {
  std::string webClientId;
  bool useGameSignIn = false;
  bool requestEmail = false;
  bool requestIdToken = false;
  bool requestAuthCode = false;
};

struct GoogleUser {
  std::string userId;
  std::string authCode;
  std::string idToken;
  std::string email;
};

class IGoogleSignIn {
 public:
  virtual ~IGoogleSignIn() = default;
  virtual void Configure(const GoogleSignInConfiguration& configuration) = 0;
  virtual void SignIn(std::function<void(TaskResult<GoogleUser>)> done) = 0;
  virtual void SignOut() = 0;
};

// ---- Cloud sign-in service.
struct FederatedProviderData {
  std::string providerId;
  std::vector<std::string> scopes;
  std::map<std::string, std::string> customParameters;
};

struct CloudUser {
  std::string userId;
};

class ICloudAuth {
 public:
  virtual ~ICloudAuth() = default;
  virtual void SignInWithProvider(const FederatedProviderData& provider,
                                  std::function<void(TaskResult<CloudUser>)> done) = 0;
  // The signed-in user's id token.
  virtual void GetIdToken(bool forceRefresh, std::function<void(TaskResult<std::string>)> done) = 0;
  virtual void SignInWithCustomToken(const std::string& token, std::function<void(TaskResult<CloudUser>)> done) = 0;
  virtual void SignOut() = 0;
};

// ---- Install attribution and app analytics.
using EventValues = std::map<std::string, std::string>;

class IAttribution {
 public:
  virtual ~IAttribution() = default;
  virtual void Init(const std::string& devKey, const std::string& appId) = 0;
  virtual void Start() = 0;
  virtual void SetCurrencyCode(const std::string& code) = 0;
  virtual void SendEvent(const std::string& name, const EventValues& values) = 0;
  // This installation's id, "" while the service has none.
  virtual std::string InstallationId() = 0;
  // The service's request-response notice (status code); empty removes it.
  virtual void SetRequestResponseListener(std::function<void(int32_t status)> listener) = 0;
};

class IAppAnalytics {
 public:
  virtual ~IAppAnalytics() = default;
  virtual void LogEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& parameters) = 0;
};

// ---- Push messages and local notifications.
struct PushMessage {
  std::map<std::string, std::string> data;
  std::optional<std::pair<std::string, std::string>> notification;  // title, body
};

class IPushMessaging {
 public:
  virtual ~IPushMessaging() = default;
  virtual void SetTokenReceived(std::function<void(const std::string& token)> handler) = 0;
  virtual void SetMessageReceived(std::function<void(const PushMessage& message)> handler) = 0;
  // Whether the service fetches and reports its token by itself at start-up.
  virtual void SetTokenRegistrationOnInitEnabled(bool /*enabled*/) {}
};

struct LocalNotification {
  std::string title;
  std::string text;
  int64_t fireTimeUnixSeconds = 0;
  bool showTimestamp = false;
  std::string channelId;
};

class ILocalNotifications {
 public:
  virtual ~ILocalNotifications() = default;
  virtual void Initialize(int32_t presentationOptions, const std::string& channelId, const std::string& channelName,
                          const std::string& channelDescription) = 0;
  virtual void RequestPermission(std::function<void(bool granted)> answer) = 0;
  virtual void Schedule(const LocalNotification& notification) = 0;
  virtual void CancelAll() = 0;
};

// What this build has. Each accessor answers null when nothing is installed.
class PlatformServices {
 public:
  static IGoogleSignIn* GoogleSignIn();
  static ICloudAuth* CloudAuth();
  static IAttribution* Attribution();
  static IAppAnalytics* AppAnalytics();
  static IPushMessaging* PushMessaging();
  static ILocalNotifications* LocalNotifications();

  static void SetGoogleSignIn(std::shared_ptr<IGoogleSignIn> service);
  static void SetCloudAuth(std::shared_ptr<ICloudAuth> service);
  static void SetAttribution(std::shared_ptr<IAttribution> service);
  static void SetAppAnalytics(std::shared_ptr<IAppAnalytics> service);
  static void SetPushMessaging(std::shared_ptr<IPushMessaging> service);
  static void SetLocalNotifications(std::shared_ptr<ILocalNotifications> service);
  // Removes every service.
  static void Reset();
};

}  // namespace engine
