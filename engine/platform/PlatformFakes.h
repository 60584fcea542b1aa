#pragma once
// Scriptable stand-ins for the outside services, for tests and local runs.
// Each answers a task with the next scripted outcome (a task with no script
// left ends as Null), always on the main thread at the next frame, and
// records every call it receives in order.
#include <deque>
#include <string>
#include <vector>

#include "engine/platform/PlatformServices.h"

namespace engine {

// One received call: its name and its arguments as text.
struct FakeCall {
  std::string name;
  std::vector<std::string> args;
};

class FakeCallLog {
 public:
  const std::vector<FakeCall>& calls() const { return calls_; }
  // The names only, in order.
  std::vector<std::string> Names() const;
  size_t Count(const std::string& name) const;
  void Clear() { calls_.clear(); }

 protected:
  void Record(std::string name, std::vector<std::string> args = {});

 private:
  std::vector<FakeCall> calls_;
};

class GoogleSignInFake : public IGoogleSignIn, public FakeCallLog {
 public:
  std::deque<TaskResult<GoogleUser>> signIns;
  GoogleSignInConfiguration configuration;

  void Configure(const GoogleSignInConfiguration& configuration) override;
  void SignIn(std::function<void(TaskResult<GoogleUser>)> done) override;
  void SignOut() override;
};

class CloudAuthFake : public ICloudAuth, public FakeCallLog {
 public:
  std::deque<TaskResult<CloudUser>> providerSignIns;
  std::deque<TaskResult<std::string>> idTokens;
  std::deque<TaskResult<CloudUser>> customTokenSignIns;
  FederatedProviderData lastProvider;

  void SignInWithProvider(const FederatedProviderData& provider,
                          std::function<void(TaskResult<CloudUser>)> done) override;
  void GetIdToken(bool forceRefresh, std::function<void(TaskResult<std::string>)> done) override;
  void SignInWithCustomToken(const std::string& token, std::function<void(TaskResult<CloudUser>)> done) override;
  void SignOut() override;
};

class AttributionFake : public IAttribution, public FakeCallLog {
 public:
  std::string installationId = "attr-install-1";
  struct Event {
    std::string name;
    EventValues values;
  };
  std::vector<Event> events;
  std::function<void(int32_t)> listener;

  void Init(const std::string& devKey, const std::string& appId) override;
  void Start() override;
  void SetCurrencyCode(const std::string& code) override;
  void SendEvent(const std::string& name, const EventValues& values) override;
  std::string InstallationId() override { return installationId; }
  void SetRequestResponseListener(std::function<void(int32_t status)> listener) override;
};

class AppAnalyticsFake : public IAppAnalytics, public FakeCallLog {
 public:
  struct Event {
    std::string name;
    std::vector<std::pair<std::string, std::string>> parameters;
  };
  std::vector<Event> events;

  void LogEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& parameters) override;
};

class PushMessagingFake : public IPushMessaging, public FakeCallLog {
 public:
  void SetTokenReceived(std::function<void(const std::string& token)> handler) override;
  void SetMessageReceived(std::function<void(const PushMessage& message)> handler) override;
  void SetTokenRegistrationOnInitEnabled(bool enabled) override;
  // Delivered at the next frame to the handler set then.
  void EmitToken(std::string token);
  void EmitMessage(PushMessage message);

 private:
  std::function<void(const std::string&)> onToken_;
  std::function<void(const PushMessage&)> onMessage_;
};

class LocalNotificationsFake : public ILocalNotifications, public FakeCallLog {
 public:
  std::deque<bool> permissionAnswers;  // none left: granted
  std::vector<LocalNotification> scheduled;

  void Initialize(int32_t presentationOptions, const std::string& channelId, const std::string& channelName,
                  const std::string& channelDescription) override;
  void RequestPermission(std::function<void(bool granted)> answer) override;
  void Schedule(const LocalNotification& notification) override;
  void CancelAll() override;
};

}  // namespace engine
