// The outside-service stand-ins answer at the next frame, never inside the
// call, with the scripted outcomes in order, and record what they were asked.
#include <gtest/gtest.h>

#include <optional>

#include "engine/Engine.h"
#include "engine/platform/PlatformFakes.h"

namespace {

using engine::TaskStatus;

// The services and the engine are process-wide, so whatever a test installs would reach the next
// one. TearDown clears both, and gtest runs it even when an ASSERT ends a test early. SetUp resets
// the engine only; the last test, which expects no service at its start, therefore leans on the
// TearDown of those before it.
class PlatformFakes : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override {
    engine::PlatformServices::Reset();
    engine::Engine::Reset();
  }
  static void Frame() { engine::Engine::Tick(1.0f / 60.0f); }
};

TEST_F(PlatformFakes, TasksEndAtTheNextFrameInScriptOrderThenNull) {
  engine::GoogleSignInFake google;
  // Two outcomes are scripted for three calls, so the third finds the script used up and ends as
  // Null.
  google.signIns = {{TaskStatus::Canceled}, {TaskStatus::Ok, {"uid", "code", "token", "mail"}}};
  std::vector<engine::TaskResult<engine::GoogleUser>> seen;
  // Holds seen by reference: the vector has to outlive the frame in which the callbacks run.
  const auto record = [&](engine::TaskResult<engine::GoogleUser> r) { seen.push_back(std::move(r)); };
  google.SignIn(record);
  google.SignIn(record);
  google.SignIn(record);
  EXPECT_TRUE(seen.empty()) << "never inside the call";
  Frame();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].status, TaskStatus::Canceled);
  EXPECT_EQ(seen[1].status, TaskStatus::Ok);
  EXPECT_EQ(seen[1].value.userId, "uid");
  EXPECT_EQ(seen[2].status, TaskStatus::Null) << "nothing scripted left";
  EXPECT_EQ(google.Names(), (std::vector<std::string>{"SignIn", "SignIn", "SignIn"}));
}

TEST_F(PlatformFakes, CloudTasksPushAndNotificationsRecordAndDeliver) {
  engine::CloudAuthFake cloud;
  cloud.idTokens = {{TaskStatus::Faulted, {}, "expired"}};
  std::optional<engine::TaskResult<std::string>> token;
  cloud.GetIdToken(false, [&](auto r) { token = r; });
  Frame();
  ASSERT_TRUE(token);
  EXPECT_EQ(token->status, TaskStatus::Faulted);
  EXPECT_EQ(token->error, "expired");
  // The record holds the argument first, false being written as "cached", then the status the call
  // was scripted to end with.
  EXPECT_EQ(cloud.calls()[0].args, (std::vector<std::string>{"cached", "Faulted"}));

  engine::PushMessagingFake push;
  std::vector<std::string> tokens;
  push.SetTokenReceived([&](const std::string& t) { tokens.push_back(t); });
  push.EmitToken("fcm-1");
  EXPECT_TRUE(tokens.empty());
  Frame();
  EXPECT_EQ(tokens, std::vector<std::string>{"fcm-1"});

  engine::LocalNotificationsFake notifications;
  // One answer for two requests: the first gets the scripted false, the second the fallback, which
  // is true here and not a Null status as for sign-in.
  notifications.permissionAnswers = {false};
  std::vector<bool> answers;
  notifications.RequestPermission([&](bool g) { answers.push_back(g); });
  notifications.RequestPermission([&](bool g) { answers.push_back(g); });
  notifications.Schedule({"Egg", "hatched", 1700000000, true, "default"});
  Frame();
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  ASSERT_EQ(notifications.scheduled.size(), 1u);
  // Takes effect at once, with no frame in between.
  notifications.CancelAll();
  EXPECT_TRUE(notifications.scheduled.empty());
}

TEST_F(PlatformFakes, NothingIsInstalledUntilABuildInstallsIt) {
  EXPECT_EQ(engine::PlatformServices::GoogleSignIn(), nullptr);
  EXPECT_EQ(engine::PlatformServices::CloudAuth(), nullptr);
  auto attribution = std::make_shared<engine::AttributionFake>();
  engine::PlatformServices::SetAttribution(attribution);
  EXPECT_EQ(engine::PlatformServices::Attribution(), attribution.get());
  engine::PlatformServices::Reset();
  // Null although the test still holds its own shared pointer: Reset empties the slot whoever else
  // owns the object.
  EXPECT_EQ(engine::PlatformServices::Attribution(), nullptr);
}

}  // namespace
