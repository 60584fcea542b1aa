#pragma once
// The device's notifications: the push registration token, the push topics
// the player wants (day-time and night-time pushes, from the notification
// options) told to the web-API server, pushes shown while the game runs, and
// local reminders for incubating pet eggs and expedition ships, scheduled
// when the game goes to the background and cancelled when it returns.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Routine.h"
#include "framework/ManagerShells.h"
#include "messages/common/Enums_generated.h"
#include "runtime/HashSet.h"
#include "rx/Disposable.h"

namespace engine {
struct PushMessage;
}

namespace VORN {

class cOptionNotification;

class NotificationManager final : public Arvelin::BaseNotificationManager {
  VORN_ENGINE_TYPE(NotificationManager, Arvelin::BaseNotificationManager)

 public:
  static constexpr const char* ANDROID_CHANEL_ID = "default";
  // A reminder sooner than this is not worth scheduling.
  static constexpr double kReminderMinSeconds = 60.0;
  // How long the permission question may stay unanswered.
  static constexpr float kPermissionTimeOutSeconds = 30.0f;

  // What the manager reads of the client state and how it reaches the
  // web-API server; by default the client state and the network manager.
  struct Sources {
    std::function<int32_t()> notifyOptions;              // the NOTIFY option bits
    std::function<std::vector<double>()> petHatchSeconds;  // per incubating egg
    std::function<std::vector<double>()> shipReturnSeconds;  // per dispatched ship
    std::function<bool()> hasChannelServer;
    std::function<int32_t()> worldId;
    // Token, world id, topics; the completion gets the reply's result.
    std::function<void(const std::string&, int32_t, int64_t, std::function<void(eNetResultType)>)> sendFcmSubscribe;
  };
  static void SetSources(Sources sources);
  static Sources DefaultSources();

  static NotificationManager* inst();

  engine::Routine Initialize() override;
  void Terminate() override {}

  void InitSubscribe();
  void SetTopic(int64_t topic);
  void OnNotificationOptionValueChanged(const cOptionNotification& option);
  engine::Routine RequestNotificationPermission();
  void ScheduleLocalNotifications();

  const std::string& FcmToken() const { return _fcmToken; }
  int64_t CurrentTopic() const { return _currentTopic; }
  bool IsInitialized() const { return _isInitialized; }
  const runtime::HashSet<int32_t>& PetHatchNotificationIndices() const { return _petHatchNotificationIndices; }
  const runtime::HashSet<int32_t>& ExpeditionDispatchNotificationIndices() const {
    return _expeditionDispatchNotificationIndices;
  }

  // The stored form of an index set: decimal numbers joined by ",", and back
  // (each part trimmed; one that is not a 32-bit number reads 0).
  static std::string JoinIndices(const runtime::HashSet<int32_t>& indices);
  static void ParseIndices(std::string_view text, runtime::HashSet<int32_t>& out);

 protected:
  void OnApplicationPause(bool pause) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const engine::PushMessage& message);
  void OnBackground();
  void LoadIndices();
  void SaveIndices() const;
  void ApplyOption(int32_t option);

  runtime::HashSet<int32_t> _petHatchNotificationIndices;
  runtime::HashSet<int32_t> _expeditionDispatchNotificationIndices;
  // Every topic wanted until the options say otherwise.
  int64_t _currentTopic = -1;
  std::string _fcmToken;
  bool _isInitialized = false;
  rx::Disposable _optionSubscription;
};

}  // namespace VORN
