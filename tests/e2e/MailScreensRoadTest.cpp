// The mailbox in the booted client on the field, against the web peer: the
// player opens it from the field menu, finds the system letter the lists
// brought and reads it; the letter's text comes over HTTPS and the reading
// popup shows its title and body.
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/WorldControl.h"
#include "state/DataManager.h"
#include "apps/vorn-client/MailPresses.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/mail/MailWindows.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

namespace fs = std::filesystem;

TEST(e2e_field, TheMailboxFromTheFieldMenuReadsTheSystemLetterOverHttps) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-mail-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  vorn::client::MailReadPresses road;
  std::string failure;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    if (road.phase > 0 && road.Stalled(now, 20)) {
      failure = "phase " + std::to_string(road.phase) + " timed out";
      return true;
    }
    return road.Step(now);
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("mail-read"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty() && road.phase == vorn::client::MailReadPresses::kDone)
      << run.failure << failure << "\nphase " << road.phase << " waiting for " << road.waited << "\n" << run.peers
      << run.log;
  // The documents' keys, composed (the road's string table has no text for them).
  EXPECT_EQ(road.title, "MAIL_TITLE_WELCOME");
  EXPECT_EQ(road.body, "MAIL_BODY_WELCOME");
  std::vector<std::string> views;
  for (const auto& e : run.peerEntries)
    if (e.server == "web" && e.request == "MailView") views.push_back(e.fields);
  ASSERT_EQ(views.size(), 1u) << run.peers;
  EXPECT_NE(views[0].find("31"), std::string::npos) << views[0];
}

}  // namespace
