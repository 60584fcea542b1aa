/*
 * Keeps the push topics and token up to date and schedules local reminders when the app leaves the
 * foreground. Initialize loads the stored values, waits for the permission answer, then hooks up
 * push messages and option events and sets _isInitialized, without which pausing, quitting and
 * sending do nothing. Option events only change _currentTopic; OnBackground later sends it,
 * schedules the reminders and saves the index sets. Coming back to the foreground cancels the
 * local notifications. Game state is read through a replaceable Sources set whose entries may be
 * empty, so each is tested before it is called.
 */
#include "startup/NotificationManager.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "engine/Time.h"
#include "engine/platform/PlatformServices.h"
#include "framework/MyDebug.h"
#include "framework/Utils.h"
#include "messages/c2wb/Player_records.h"
#include "net/http/NetHttpClient.h"
#include "net/tcp/NetworkManager.h"
#include "rx/ObservableTriggers.h"
#include "shell/ConfigManager.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cOptionData.h"
#include "tables/TableManager.h"
#include "tables/ext/EnumText.h"

namespace VORN {

namespace {

// These names are what the stored settings are found by. Renaming one makes the value already
// saved on a device unreachable.
constexpr const char* kNotifyPetHatchIndicesKey = "PET_HATCH_NOTIFICATION_INDICES";
constexpr const char* kNotifyExpeditionIndicesKey = "EXPEDITION_DISPATCH_NOTIFICATION_INDICES";
constexpr const char* kNotifyFcmTokenKey = "FCM_TOKEN";
// Alert, badge, sound and vibrate.
constexpr int32_t kNotifyPresentationOptions = 1 | 2 | 4 | 8;

constexpr int64_t kNotifyTopicDay = static_cast<int64_t>(eNetFcmTopicType::DAY);
// Night covers two topic bits, evening and dawn, which are set and cleared together.
constexpr int64_t kNotifyTopicNight =
    static_cast<int64_t>(eNetFcmTopicType::EVENING) | static_cast<int64_t>(eNetFcmTopicType::DAWN);

// Starts out with the default sources on first use. SetSources replaces the whole set for the
// process, not single entries.
NotificationManager::Sources& InstalledNotificationSources() {
  static NotificationManager::Sources sources = NotificationManager::DefaultSources();
  return sources;
}

// The range from tab to carriage return also takes in line feed, vertical tab and form feed.
bool IsNotifySpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// int.TryParse in the invariant culture: white space around, one sign, digits.
bool TryParseNotifyInt32(std::string_view text, int32_t& out) {
  while (!text.empty() && IsNotifySpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsNotifySpace(text.back())) text.remove_suffix(1);
  // Only one sign is taken, and digits must follow it directly: "+-5" and "- 5" both fail in the
  // digit loop.
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Catches empty text, blanks alone and a sign with no digits.
  if (text.empty()) return false;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    // The limit is one above the largest int32 because the sign is applied later: 2147483648 must
    // get through here so that "-2147483648" can be read. Stopping early also keeps a long run of
    // digits from overflowing the int64.
    if (v > int64_t{std::numeric_limits<int32_t>::max()} + 1) return false;
  }
  if (negative) v = -v;
  // Rejects 2147483648 when it had no minus sign. The output is written only after this test, so a
  // failed parse leaves it untouched.
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
  out = static_cast<int32_t>(v);
  return true;
}

int64_t NotifyNowUnixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(engine::Time::UtcNow().time_since_epoch()).count();
}

}  // namespace

VORN_REGISTER_TYPE(NotificationManager)

NotificationManager::Sources NotificationManager::DefaultSources() {
  Sources s;
  // The default sources look up DataManager on every call instead of holding a pointer, so they
  // can be installed before it exists. Until then they answer 0, false or an empty list.
  s.notifyOptions = [] {
    DataManager* dm = DataManager::inst();
    return dm ? dm->OptionData().GetOptionConfigCategory(eOptionCategory::NOTIFY) : 0;
  };
  s.petHatchSeconds = [] {
    std::vector<double> out;
    DataManager* dm = DataManager::inst();
    if (!dm) return out;
    // Hatch times are absolute, so the current time is taken off to get the seconds left. An egg
    // already due gives zero or less, which the scheduler's minimum is there to sort out.
    const double now = static_cast<double>(NotifyNowUnixSeconds());
    // An empty incubator holds no egg.
    for (const auto& egg : dm->PetData().HaveIncubationDatas())
      if (egg && egg->eggIndex > 0) out.push_back(egg->hatchUnixTime - now);
    return out;
  };
  s.shipReturnSeconds = [] {
    std::vector<double> out;
    DataManager* dm = DataManager::inst();
    if (!dm) return out;
    // Ships already carry their remaining seconds, so nothing is subtracted here.
    for (const auto& [slot, ship] : dm->ExpeditionData().DispatchShipDatas())
      if (ship) out.push_back(ship->remainTimeSec);
    return out;
  };
  s.hasChannelServer = [] {
    DataManager* dm = DataManager::inst();
    return dm && dm->ConnetedChannelServerInfo() != nullptr;
  };
  s.worldId = [] {
    DataManager* dm = DataManager::inst();
    return dm ? dm->WorldId() : 0;
  };
  s.sendFcmSubscribe = [](const std::string& token, int32_t worldId, int64_t topics,
                          std::function<void(eNetResultType)> done) {
    // One handler serves as both callbacks of the request. An answer without a readable record is
    // reported as FAIL, so the caller hears about that case too.
    auto answer = [done](const NetPacket::BaseHttpClient::PPResult& r) {
      auto recv = r.Get<NetPacket::C2WB::sNetRecv_FcmSubscribeT>();
      if (done) done(recv ? recv->ResultType : eNetResultType::FAIL);
    };
    NetworkManager::inst().Http().SendFcmSubscribe(token, worldId, static_cast<eNetFcmTopicType>(topics), answer,
                                                   answer);
  };
  return s;
}

void NotificationManager::SetSources(Sources sources) { InstalledNotificationSources() = std::move(sources); }

NotificationManager* NotificationManager::inst() {
  // Gives null when the base instance is missing or is of another type.
  return dynamic_cast<NotificationManager*>(Arvelin::BaseNotificationManager::inst());
}

engine::Routine NotificationManager::Initialize() {
  LoadIndices();
  // The stored token lets SetTopic send before the platform has delivered a new one.
  _fcmToken = ConfigManager::GetString_Common(eConfigCategoryType::PLATFORM, kNotifyFcmTokenKey, "");
  engine::ILocalNotifications* local = engine::PlatformServices::LocalNotifications();
  if (local) {
    local->Initialize(kNotifyPresentationOptions, ANDROID_CHANEL_ID, "Notifications", "Main notifications");
    // Drops reminders left from an earlier run; the next move to the background schedules them
    // again from current data.
    local->CancelAll();
  }
  // The object may be destroyed while the permission is pending. The Ref is tested after the wait,
  // before any member is touched, and the callbacks below test it again for the same reason.
  engine::Ref<NotificationManager> self(this);
  co_await RequestNotificationPermission();
  if (!self) co_return;
  engine::IPushMessaging* push = engine::PlatformServices::PushMessaging();
  if (push) {
    push->SetTokenRegistrationOnInitEnabled(true);
    push->SetTokenReceived([self](const std::string& token) {
      if (self) self->OnTokenReceived(token);
    });
    push->SetMessageReceived([self](const engine::PushMessage& message) {
      if (self) self->OnMessageReceived(message);
    });
  }
  // Ends any earlier subscription, so running Initialize again leaves one option handler and not
  // two.
  _optionSubscription.Dispose();
  _optionSubscription = EventManager::OnEventAsObservable<cOptionNotification>(eEventType::OPTION_NOTIFICATION)
                            .Subscribe([self](const std::shared_ptr<cOptionNotification>& e) {
                              if (self && e) self->OnNotificationOptionValueChanged(*e);
                            });
  // Set last, when the push hooks are in place. There is no wait between the hooks and this line,
  // so OnDestroy can use the flag to decide whether they need removing.
  _isInitialized = true;
}

engine::Routine NotificationManager::RequestNotificationPermission() {
  engine::ILocalNotifications* local = engine::PlatformServices::LocalNotifications();
  if (!local) co_return;
  // The flag is shared because the platform may answer after the routine has timed out and its
  // locals are gone.
  auto answered = std::make_shared<bool>(false);
  local->RequestPermission([answered](bool) { *answered = true; });
  // The deadline uses real time, so scaled or stopped game time does not stretch the wait.
  const float until = engine::Time::realtimeSinceStartup() + kPermissionTimeOutSeconds;
  const engine::WaitUntil settled{[answered, until] { return *answered || engine::Time::realtimeSinceStartup() >= until; }};
  co_await settled;
  // Running out of time is only logged, and Initialize goes on. A refusal is handled the same way
  // as a grant, since only the arrival of an answer is noted.
  if (!*answered) MyDebug::LogError("NotificationManager : the notification permission was not answered in time");
}

void NotificationManager::OnDestroy() {
  _optionSubscription.Dispose();
  if (engine::IPushMessaging* push = engine::PlatformServices::PushMessaging(); push && _isInitialized) {
    push->SetTokenReceived(nullptr);
    push->SetMessageReceived(nullptr);
  }
  _isInitialized = false;
  Arvelin::BaseNotificationManager::OnDestroy();
}

// On and off are separate option values, each changing only its own bits. Starting from nothing,
// week on and then night on gives day, evening and dawn; night off then leaves day alone. Any
// other option changes nothing.
void NotificationManager::ApplyOption(int32_t option) {
  switch (static_cast<eOptionNotification>(option)) {
    case eOptionNotification::NOTIFICATION_PUSH_WEEK_ON: _currentTopic |= kNotifyTopicDay; break;
    case eOptionNotification::NOTIFICATION_PUSH_WEEK_OFF: _currentTopic &= ~kNotifyTopicDay; break;
    case eOptionNotification::NOTIFICATION_PUSH_NIGHTTIME_ON: _currentTopic |= kNotifyTopicNight; break;
    case eOptionNotification::NOTIFICATION_PUSH_NIGHTTIME_OFF: _currentTopic &= ~kNotifyTopicNight; break;
    default: break;
  }
}

void NotificationManager::InitSubscribe() {
  if (!_isInitialized) return;
  const Sources& s = InstalledNotificationSources();
  const int32_t options = s.notifyOptions ? s.notifyOptions() : 0;
  using N = eOptionNotification;
  // Each "on" comes before its "off", so off wins if both bits are set. If neither is set, that
  // part of the topic stays as it was.
  for (N flag : {N::NOTIFICATION_PUSH_WEEK_ON, N::NOTIFICATION_PUSH_WEEK_OFF, N::NOTIFICATION_PUSH_NIGHTTIME_ON,
                 N::NOTIFICATION_PUSH_NIGHTTIME_OFF}) {
    if (options & static_cast<int32_t>(flag)) ApplyOption(static_cast<int32_t>(flag));
  }
  SetTopic(_currentTopic);
}

void NotificationManager::OnNotificationOptionValueChanged(const cOptionNotification& option) {
  // Sent at the next pause or quit.
  ApplyOption(static_cast<int32_t>(option._notificationType));
}

void NotificationManager::SetTopic(int64_t topic) {
  // Without a token nothing is sent, but _currentTopic keeps the choice for a later call.
  if (!_isInitialized || _fcmToken.empty()) return;
  const Sources& s = InstalledNotificationSources();
  if (!s.sendFcmSubscribe) return;
  // A failure is logged and not retried here; the next OnBackground may send the topic again.
  s.sendFcmSubscribe(_fcmToken, s.worldId ? s.worldId() : 0, topic, [](eNetResultType result) {
    if (result != eNetResultType::SUCCESS) MyDebug::LogError("Recv_FcmSubscribe(" + EnumText(result) + ")");
  });
}

void NotificationManager::OnApplicationPause(bool pause) {
  if (!_isInitialized) return;
  if (!pause) {
    // Back in the foreground, pending reminders are removed, so the next pause schedules a fresh
    // set instead of adding to the old one.
    if (engine::ILocalNotifications* local = engine::PlatformServices::LocalNotifications()) local->CancelAll();
    return;
  }
  OnBackground();
}

void NotificationManager::OnApplicationQuit() {
  // A quit message counts only once the app's own quit flag is up.
  if (_isInitialized && Arvelin::Utils::App::IsQuit) OnBackground();
}

void NotificationManager::OnBackground() {
  const Sources& s = InstalledNotificationSources();
  // Only the topic needs a known channel server. Reminders and index sets are handled without one.
  if (s.hasChannelServer && s.hasChannelServer()) SetTopic(_currentTopic);
  ScheduleLocalNotifications();
  SaveIndices();
}

void NotificationManager::ScheduleLocalNotifications() {
  engine::ILocalNotifications* local = engine::PlatformServices::LocalNotifications();
  if (!_isInitialized || !local) return;
  const Sources& s = InstalledNotificationSources();
  const int32_t options = s.notifyOptions ? s.notifyOptions() : 0;
  const int64_t now = NotifyNowUnixSeconds();
  auto schedule = [&](const std::vector<double>& remaining, const char* textKey) {
    for (double seconds : remaining) {
      // Written as a negated test so that NaN is skipped along with times that are too short. The
      // upper limit also rejects infinity and keeps the conversion to int64 and the sum below
      // within range.
      if (!(seconds >= kReminderMinSeconds) || seconds > 1e12) continue;
      engine::LocalNotification n;
      n.title = TableManager::GetLocalizeString("");
      n.text = TableManager::GetLocalizeString(textKey);
      // Fractions of a second are cut off: at time 1000, a wait of 90.7 seconds that clears the
      // minimum fires at 1090.
      n.fireTimeUnixSeconds = now + static_cast<int64_t>(seconds);
      n.showTimestamp = true;
      n.channelId = ANDROID_CHANEL_ID;
      local->Schedule(n);
    }
  };
  // The option is tested first, so the list is not even gathered when the player has this reminder
  // off.
  if ((options & static_cast<int32_t>(eOptionNotification::NOTIFICATION_PET_HATCHING_COMPLETE_ON)) && s.petHatchSeconds) {
    schedule(s.petHatchSeconds(), "MSG_PET_INCUBATION_COMPLETE_PUSH");
  }
  if ((options & static_cast<int32_t>(eOptionNotification::NOTIFICATION_TRADE_COMPLETE_ON)) && s.shipReturnSeconds) {
    schedule(s.shipReturnSeconds(), "MSG_EXPEDITION_COMPLETE_PUSH");
  }
}

void NotificationManager::OnTokenReceived(const std::string& token) {
  // Kept in memory for SetTopic and in the settings for the next start. Nothing is sent from here.
  _fcmToken = token;
  ConfigManager::SetString_Common(eConfigCategoryType::PLATFORM, kNotifyFcmTokenKey, token);
}

void NotificationManager::OnMessageReceived(const engine::PushMessage& message) {
  // A message that carries no title and text to show is ignored.
  if (!message.notification) return;
  engine::ILocalNotifications* local = engine::PlatformServices::LocalNotifications();
  if (!local) return;
  engine::LocalNotification n;
  n.title = message.notification->first;
  n.text = message.notification->second;
  // The fire time is the present moment, so the pushed message is handed over as a local
  // notification that is due at once.
  n.fireTimeUnixSeconds = NotifyNowUnixSeconds();
  n.showTimestamp = true;
  n.channelId = ANDROID_CHANEL_ID;
  local->Schedule(n);
}

// Writes a set of 3 and 7 as "3,7", in whatever order the set yields them. An empty set gives an
// empty string.
std::string NotificationManager::JoinIndices(const runtime::HashSet<int32_t>& indices) {
  std::string out;
  for (int32_t v : indices) {
    if (!out.empty()) out += ",";
    out += std::to_string(v);
  }
  return out;
}

void NotificationManager::ParseIndices(std::string_view text, runtime::HashSet<int32_t>& out) {
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    const std::string_view part = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    int32_t v = 0;
    // A part that is empty or not a number counts as 0, and repeats merge in the set: "3,,x" gives
    // 3 and 0.
    if (!TryParseNotifyInt32(part, v)) v = 0;
    out.Add(v);
    // The last part has no comma after it, so the loop ends only after that part has been added.
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
}

void NotificationManager::LoadIndices() {
  for (auto [key, set] : {std::pair{kNotifyPetHatchIndicesKey, &_petHatchNotificationIndices},
                          std::pair{kNotifyExpeditionIndicesKey, &_expeditionDispatchNotificationIndices}}) {
    // Cleared before the key is looked up, so a key that was never saved leaves an empty set and
    // not old contents.
    set->Clear();
    if (!ConfigManager::HasKey_Common(eConfigCategoryType::PLAY, key)) continue;
    ParseIndices(ConfigManager::GetString_Common(eConfigCategoryType::PLAY, key, ""), *set);
  }
}

void NotificationManager::SaveIndices() const {
  // Both keys are rewritten in full on each save, so an index removed from a set also disappears
  // from the settings.
  ConfigManager::SetString_Common(eConfigCategoryType::PLAY, kNotifyPetHatchIndicesKey, JoinIndices(_petHatchNotificationIndices));
  ConfigManager::SetString_Common(eConfigCategoryType::PLAY, kNotifyExpeditionIndicesKey,
                                  JoinIndices(_expeditionDispatchNotificationIndices));
}

}  // namespace VORN
