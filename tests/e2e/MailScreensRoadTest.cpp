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
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/mail/MailWindows.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

namespace fs = std::filesystem;
using Menu = VORN::runmain::eMenuButton;
using vorn::e2e::Tap;

template <class T>
T* ShownMailWindow() {
  return VORN::UIManager::HasOpenWindow<T>() ? VORN::UIManager::GetWindow<T>() : nullptr;
}

TEST(e2e_field, TheMailboxFromTheFieldMenuReadsTheSystemLetterOverHttps) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-mail-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  double phaseAt = 0, pressedAt = 0;
  std::string failure, waited = "the field", title, body;
  vorn::e2e::Script script;
  auto tap = [&](engine::Component* widget, double now) {
    if (now < pressedAt + 1 || !Tap(widget)) return false;
    pressedAt = now;
    return true;
  };
  auto next = [&](double now) {
    ++phase;
    phaseAt = now;
  };
  script.then = [&](double now) {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    VORN::WorldManager* wm = VORN::WorldManager::inst();
    auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    if (phase > 0 && now > phaseAt + 20) {
      failure = "phase " + std::to_string(phase) + " timed out";
      return true;
    }
    switch (phase) {
      case 0: {  // the field standing: the drop menu's mail button
        if (!zone || !wm || wm->IsMoving() || Arvelin::WorldControl::isLoadingWorld || !hud || !zone->GetLeaderPawn())
          return false;
        waited = "the mailbox";
        if (ShownMailWindow<VORN::UIPanel_MailMain>()) {
          next(now);
        } else if (!hud->IsOpenDropMenu()) {
          tap(hud->MenuButton(Menu::DropMenuOpen), now);
        } else {
          tap(hud->MenuButton(Menu::MailMain), now);
        }
        return false;
      }
      case 1: {  // the letter's line, read
        auto* box = ShownMailWindow<VORN::UIPanel_MailMain>();
        waited = "the letter's line";
        if (!box || !box->_entry_ScrollLetters) return false;
        for (auto* line : box->_entry_ScrollLetters->gameObject()->GetComponentsInChildren<VORN::UISlot_MailLetter>())
          if (line->gameObject()->activeInHierarchy() && line->MailInfo() && line->MailInfo()->Uid == 31 &&
              tap(line->_btnMessage.Get(), now)) {
            next(now);
            break;
          }
        return false;
      }
      case 2: {  // the reading popup with the letter from the web server
        auto* popup = ShownMailWindow<VORN::UIPopup_Mail_Message>();
        waited = "the reading popup";
        if (!popup || !popup->MailInfo()) return false;
        title = popup->_txt_Title->text();
        body = popup->_txt_Content->text();
        next(now);
        return true;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("mail-read"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty() && phase == 3)
      << run.failure << failure << "\nphase " << phase << " waiting for " << waited << "\n" << run.peers << run.log;
  // The documents' keys, composed (the road's string table has no text for them).
  EXPECT_EQ(title, "MAIL_TITLE_WELCOME");
  EXPECT_EQ(body, "MAIL_BODY_WELCOME");
  std::vector<std::string> views;
  for (const auto& e : run.peerEntries)
    if (e.server == "web" && e.request == "MailView") views.push_back(e.fields);
  ASSERT_EQ(views.size(), 1u) << run.peers;
  EXPECT_NE(views[0].find("31"), std::string::npos) << views[0];
}

}  // namespace
