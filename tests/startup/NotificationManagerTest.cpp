// Push topics, local reminders and the stored index sets of the
// notification manager, over the platform fakes and a recorded web-API
// subscription.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/platform/PlatformFakes.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/Utils.h"
#include "messages/common/ExpeditionRecords_records.h"
#include "messages/common/Records_records.h"
#include "runtime/DateTime.h"
#include "shell/ConfigManager.h"
#include "shell/EventManager.h"
#include "startup/NotificationManager.h"
#include "state/DataManager.h"
#include "state/cOptionData.h"

namespace {

using VORN::NotificationManager;
using N = VORN::eOptionNotification;
using Category = VORN::eConfigCategoryType;

// The clock is held at this second, so fire times can be compared exactly.
constexpr int64_t kNotifyNow = 1'700'000'000;

// Joins the options into the one bit mask that the manager reads from its sources.
int32_t NotifyFlags(std::initializer_list<N> flags) {
  int32_t v = 0;
  for (N f : flags) v |= static_cast<int32_t>(f);
  return v;
}

// Runs the manager on fakes for push, local reminders and the subscription request. Its sources
// are lambdas over the fixture's fields, so a test can change options, eggs, ships or connected
// after the start and the manager reads the new value at its next call.
class notifications : public ::testing::Test {
 protected:
  struct Subscription {
    std::string token;
    int32_t worldId;
    int64_t topics;
  };

  void SetUp() override {
    engine::Engine::Reset();
    engine::PlayerPrefs::ResetForTests();
    Arvelin::Utils::App::ResetForTests();
    engine::Time::SetWallClock([] { return std::chrono::system_clock::time_point(std::chrono::seconds(kNotifyNow)); });
    push = std::make_shared<engine::PushMessagingFake>();
    local = std::make_shared<engine::LocalNotificationsFake>();
    engine::PlatformServices::SetPushMessaging(push);
    engine::PlatformServices::SetLocalNotifications(local);
    bus = engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
    // These replace the manager's links to the client state, so no data manager or server is
    // needed here.
    NotificationManager::Sources s;
    s.notifyOptions = [this] { return options; };
    s.petHatchSeconds = [this] { return eggs; };
    s.shipReturnSeconds = [this] { return ships; };
    s.hasChannelServer = [this] { return connected; };
    s.worldId = [] { return 7; };
    // Records the request and answers at once with the value of reply; done may be empty and is
    // then skipped.
    s.sendFcmSubscribe = [this](const std::string& token, int32_t world, int64_t topics,
                                std::function<void(VORN::eNetResultType)> done) {
      sent.push_back({token, world, topics});
      if (done) done(reply);
    };
    NotificationManager::SetSources(s);
  }
  void TearDown() override {
    engine::Engine::Reset();
    // The test's sources capture this, so they must be replaced before the fixture is gone. The
    // engine is reset first, while they can still be called.
    NotificationManager::SetSources(NotificationManager::DefaultSources());
    engine::PlatformServices::Reset();
    engine::Time::SetWallClock({});
    Arvelin::Utils::App::ResetForTests();
  }
  static void Tick(int frames = 1) { engine::Engine::RunFrames(frames, 1.0f / 60); }

  // Created and initialised, as the main object does.
  NotificationManager* Start() {
    // Initialize is a routine, so it needs frames to run; three are enough with the fakes. Tests
    // that prepare stored values or permission answers must do so before calling this.
    auto* m = engine::GameObject::Create("GAME_MAIN")->AddComponent<NotificationManager>();
    m->StartRoutine(m->Initialize());
    Tick(3);
    return m;
  }
  // Writes each reminder as its text and its distance from the held clock in seconds: a fire time
  // of 1700000060 ends in "@60".
  std::vector<std::string> Scheduled() const {
    std::vector<std::string> out;
    for (const auto& n : local->scheduled) out.push_back(n.text + "@" + std::to_string(n.fireTimeUnixSeconds - kNotifyNow));
    return out;
  }

  std::shared_ptr<engine::PushMessagingFake> push;
  std::shared_ptr<engine::LocalNotificationsFake> local;
  VORN::EventManager* bus = nullptr;
  int32_t options = 0;
  std::vector<double> eggs;
  std::vector<double> ships;
  bool connected = false;
  VORN::eNetResultType reply = VORN::eNetResultType::SUCCESS;
  std::vector<Subscription> sent;
};

TEST_F(notifications, StartsTheFacilitiesAndWaitsForThePermission) {
  // The one permission request will be answered with a refusal.
  local->permissionAnswers = {false};
  NotificationManager* m = Start();
  EXPECT_TRUE(m->IsInitialized()) << "a denied permission does not stop the manager";
  EXPECT_EQ(local->Names(), (std::vector<std::string>{"Initialize", "CancelAll", "RequestPermission"}));
  EXPECT_EQ(local->calls()[0].args, (std::vector<std::string>{"15", "default", "Notifications", "Main notifications"}));
  EXPECT_EQ(push->Names(), (std::vector<std::string>{"SetTokenRegistrationOnInitEnabled", "SetTokenReceived",
                                                     "SetMessageReceived"}));
  // As a signed number with all bits set, -1 is the mask with no topic cleared.
  EXPECT_EQ(m->CurrentTopic(), -1);
  EXPECT_TRUE(m->FcmToken().empty());
}

// The expected numbers are masks in two's complement: -7 lacks the bits 2 and 4, -8 lacks 1, 2 and
// 4, and -2 lacks just 1. Starting from -7, turning the weekly option off also clears bit 1 and
// gives -8; turning night-time on sets 2 and 4 again and gives -2; the pet option changes no
// topic.
TEST_F(notifications, TopicsFollowTheOptionsAndNeedAToken) {
  options = NotifyFlags({N::NOTIFICATION_PUSH_NIGHTTIME_OFF, N::NOTIFICATION_PUSH_WEEK_ON});
  NotificationManager* m = Start();
  m->InitSubscribe();
  EXPECT_TRUE(sent.empty()) << "no token yet: nothing is sent";
  EXPECT_EQ(m->CurrentTopic(), -7) << "the topics are still rebuilt";

  push->EmitToken("tok-1");
  // The token is taken up on a frame, not inside the callback, so the test steps once before
  // reading it.
  Tick();
  EXPECT_EQ(m->FcmToken(), "tok-1");
  EXPECT_EQ(VORN::ConfigManager::GetString_Common(Category::PLATFORM, "FCM_TOKEN"), "tok-1");
  m->InitSubscribe();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].topics, -7) << "night-time off clears EVENING and DAWN";
  EXPECT_EQ(sent[0].token, "tok-1");
  EXPECT_EQ(sent[0].worldId, 7);

  struct Case {
    N option;
    int64_t topics;
  };
  // An option change is only remembered; the next pause with a game
  // connection sends it.
  for (const Case& c : {Case{N::NOTIFICATION_PUSH_WEEK_OFF, -8}, Case{N::NOTIFICATION_PUSH_NIGHTTIME_ON, -2},
                        Case{N::NOTIFICATION_PET_HATCHING_COMPLETE_ON, -2}}) {
    // Each case builds on the mask the case before it left, so their order matters.
    bus->OnOptionNotificationChanged(c.option);
    EXPECT_EQ(m->CurrentTopic(), c.topics);
  }
  EXPECT_EQ(sent.size(), 1u);
  engine::Engine::RaiseApplicationPause(true);
  EXPECT_EQ(sent.size(), 1u) << "no game connection: no subscription";
  connected = true;
  // The same pause now sends, and it sends the last mask once instead of one request for each
  // change.
  engine::Engine::RaiseApplicationPause(true);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].topics, -2);

  engine::LogCapture log;
  // The fake reads reply when it is called, so the next subscription is refused.
  reply = VORN::eNetResultType::FAIL;
  m->SetTopic(-1);
  EXPECT_EQ(log.Count(engine::LogType::Error, "Recv_FcmSubscribe(FAIL)"), 1u) << "a refusal is only logged";
}

// The limit is 60 seconds, inclusive: 59.0 and 59.9 give no reminder while 60.0 does. Fractions
// are cut off, so 3600.5 is scheduled at 3600.
TEST_F(notifications, RemindersFromSixtySecondsCancelledOnResume) {
  options = NotifyFlags({N::NOTIFICATION_PET_HATCHING_COMPLETE_ON, N::NOTIFICATION_TRADE_COMPLETE_ON});
  eggs = {59.0, 60.0, 3600.5};
  ships = {59.9, 120.0};
  Start();
  // Forgets the calls made while starting, so what follows belongs to the pause.
  local->Clear();
  engine::Engine::RaiseApplicationPause(true);
  EXPECT_EQ(Scheduled(), (std::vector<std::string>{"MSG_PET_INCUBATION_COMPLETE_PUSH@60", "MSG_PET_INCUBATION_COMPLETE_PUSH@3600",
                                                   "MSG_EXPEDITION_COMPLETE_PUSH@120"}));
  for (const auto& n : local->scheduled) {
    EXPECT_EQ(n.channelId, "default");
    EXPECT_TRUE(n.showTimestamp);
  }
  engine::Engine::RaiseApplicationPause(false);
  EXPECT_TRUE(local->scheduled.empty()) << "the return to the foreground cancels them all";

  // Each kind follows its own option.
  options = NotifyFlags({N::NOTIFICATION_TRADE_COMPLETE_ON});
  // The eggs are unchanged but their option is off, so just the ship's reminder is left.
  engine::Engine::RaiseApplicationPause(true);
  EXPECT_EQ(Scheduled(), (std::vector<std::string>{"MSG_EXPEDITION_COMPLETE_PUSH@120"}));
}

// The first quit comes with IsQuit false and schedules nothing; the second, with the flag set,
// schedules the reminder for the egg.
TEST_F(notifications, QuitSchedulesOnlyWhenTheClientQuitsItself) {
  options = NotifyFlags({N::NOTIFICATION_PET_HATCHING_COMPLETE_ON});
  eggs = {600.0};
  Start();
  engine::Engine::RaiseApplicationQuit();
  EXPECT_TRUE(local->scheduled.empty());
  Arvelin::Utils::App::IsQuit = true;
  engine::Engine::RaiseApplicationQuit();
  EXPECT_EQ(Scheduled(), (std::vector<std::string>{"MSG_PET_INCUBATION_COMPLETE_PUSH@600"}));
}

// A message with data alone shows nothing. One with a title and body becomes a local reminder
// whose fire time is the present second.
TEST_F(notifications, PushesWithANotificationPartShowAtOnce) {
  Start();
  local->Clear();
  engine::PushMessage plain;
  plain.data["k"] = "v";
  engine::PushMessage shown;
  shown.notification = std::make_pair(std::string("Title"), std::string("Body"));
  push->EmitMessage(plain);
  push->EmitMessage(shown);
  Tick();
  ASSERT_EQ(local->scheduled.size(), 1u);
  EXPECT_EQ(local->scheduled[0].title, "Title");
  EXPECT_EQ(local->scheduled[0].text, "Body");
  EXPECT_EQ(local->scheduled[0].fireTimeUnixSeconds, kNotifyNow);
}

// The stored texts must be there before Start, which reads them. A blank before a number is
// skipped, and an entry that is no number, or is too large as 99999999999 is, becomes 0 and keeps
// its place.
TEST_F(notifications, StoredIndexSetsAndTokenAreReadBack) {
  VORN::ConfigManager::SetString_Common(Category::PLAY, "PET_HATCH_NOTIFICATION_INDICES", "3, 7,x");
  VORN::ConfigManager::SetString_Common(Category::PLAY, "EXPEDITION_DISPATCH_NOTIFICATION_INDICES", "+5,-2,99999999999");
  VORN::ConfigManager::SetString_Common(Category::PLATFORM, "FCM_TOKEN", "stored");
  NotificationManager* m = Start();
  EXPECT_EQ(m->FcmToken(), "stored");
  EXPECT_EQ(NotificationManager::JoinIndices(m->PetHatchNotificationIndices()), "3,7,0");
  EXPECT_EQ(NotificationManager::JoinIndices(m->ExpeditionDispatchNotificationIndices()), "5,-2,0")
      << "a sign is a number, an overflow is not";
  // The pause writes the sets back in their clean form, so "3, 7,x" is replaced by "3,7,0".
  engine::Engine::RaiseApplicationPause(true);
  EXPECT_EQ(VORN::ConfigManager::GetString_Common(Category::PLAY, "PET_HATCH_NOTIFICATION_INDICES"), "3,7,0");
}

// The component exists but Initialize was not started. A token, a subscription and a pause must
// then leave both the server and the local reminders untouched.
TEST_F(notifications, NothingBeforeInitialisation) {
  auto* m = engine::GameObject::Create("GAME_MAIN")->AddComponent<NotificationManager>();
  options = NotifyFlags({N::NOTIFICATION_PET_HATCHING_COMPLETE_ON});
  eggs = {600.0};
  push->EmitToken("early");
  Tick();
  m->InitSubscribe();
  engine::Engine::RaiseApplicationPause(true);
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(local->calls().empty());
}

// Checks the sources the client really uses, against a data manager filled by hand. The manager is
// a singleton, so it is reset before and after to keep other tests apart.
TEST_F(notifications, DefaultSourcesReadTheClientState) {
  VORN::DataManager::ResetForTests();
  VORN::DataManager* dm = VORN::DataManager::inst();
  dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::NOTIFY, NotifyFlags({N::NOTIFICATION_TRADE_COMPLETE_ON}));
  VORN::NetPacket::sNetExpeditionDispatchT away;
  away.EndTime = runtime::DateTime::UtcNow().ToUnixSeconds() + 90;
  auto ship = std::make_shared<VORN::cExpeditionData::cDispatchData>(away);
  ship->remainTimeSec = 90;  // the screen's countdown
  dm->ExpeditionData().DispatchShipDatas().Add(int8_t{1}, ship);
  const NotificationManager::Sources s = NotificationManager::DefaultSources();
  EXPECT_EQ(s.notifyOptions(), NotifyFlags({N::NOTIFICATION_TRADE_COMPLETE_ON}));
  EXPECT_EQ(s.shipReturnSeconds(), (std::vector<double>{90}));
  EXPECT_TRUE(s.petHatchSeconds().empty());
  EXPECT_FALSE(s.hasChannelServer());
  // An empty server record is enough: the source asks whether there is one, not what is in it.
  dm->SetConnetedChannelServerInfo(std::make_shared<VORN::NetPacket::sNetServerInfoT>());
  EXPECT_TRUE(s.hasChannelServer());
  VORN::DataManager::ResetForTests();
}

}  // namespace
