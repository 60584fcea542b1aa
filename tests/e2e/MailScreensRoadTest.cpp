// The mailbox in the booted client on the field, against the web peer: the
// player opens it from the field menu, finds the system letter the lists
// brought and reads it; the letter's text comes over HTTPS and the reading
// popup shows its title and body. A letter written from the letters tab to a
// family the game server does not know is refused and stays written; sent to
// one it knows, the server charges its price and the player is told.
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/WorldControl.h"
#include "state/DataManager.h"
#include "apps/vorn-client/MailPresses.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Mail_records.h"
#include "messages/common/Codec.h"
#include "tables/TableManager.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UISystem_MessagePanel.h"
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

template <class T>
T* OpenMailWindowOf() {
  return VORN::UIManager::HasOpenWindow<T>() ? VORN::UIManager::GetWindow<T>() : nullptr;
}

std::string MessagePanelText() {
  auto* strip = VORN::UIManager::GetWindow<VORN::UISystem_MessagePanel>();
  return strip ? strip->LastText() : std::string();
}

constexpr const char* kLetterTitle = "Supplies";
constexpr const char* kLetterBody = "Bring ten potions to the bridge.";

struct MailWriteRoad : vorn::e2e::RoadPhases {
  std::string countShown, refusalSaid, successSaid, keptTitle, keptBody;
  bool stayedOpen = false, closed = false;
  int32_t countAfter = -1;
  int64_t visBefore = -1, visAfter = -1;

  bool Write(VORN::UIPopup_Mail_Reply* w, const char* receiver, double now) {
    if (!w || !w->_inputField_Receiver || !w->_inputField_Title || !w->_inputField_Content) return false;
    w->_inputField_Receiver->SetText(receiver);
    w->_inputField_Title->SetText(kLetterTitle);
    w->_inputField_Content->SetText(kLetterBody);
    return Tapped(w->_btnSend.Get(), now);
  }

  bool Step(double now) {
    using Menu = VORN::runmain::eMenuButton;
    auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    auto* box = OpenMailWindowOf<VORN::UIPanel_MailMain>();
    auto* write = OpenMailWindowOf<VORN::UIPopup_Mail_Reply>();
    VORN::DataManager* dm = VORN::DataManager::inst();
    switch (phase) {
      case 0:
        waited = "the mailbox";
        if (!vorn::client::FieldSettled() || !hud) return false;
        if (box) Next(now);
        else if (!hud->IsOpenDropMenu()) Tapped(hud->MenuButton(Menu::DropMenuOpen), now);
        else Tapped(hud->MenuButton(Menu::MailMain), now);
        return false;
      case 1:
        waited = "the letters tab";
        if (!box) return false;
        if (box->CurrentCategory() == VORN::eNetMailCategory::LETTER) Next(now);
        else Tapped(box->_tglLetterMail.Get(), now);
        return false;
      case 2:
        waited = "the writing popup";
        if (write) {
          countShown = vorn::client::LabelText(write->_txtSendMailCount.Get());
          if (dm) visBefore = dm->GetCurrencyCount(VORN::eNetCurrencyType::VIS);
          Next(now);
        } else if (box) {
          Tapped(box->_btnWriteLetter.Get(), now);
        }
        return false;
      case 3:
        waited = "the letter to an unknown family sent";
        if (Write(write, "Nobody", now)) Next(now);
        return false;
      case 4: {
        const std::string refusal = VORN::TableManager::GetLocalizeString("ERRMSG_MAIL_USER_NOT_FIND");
        waited = "the server's refusal (the strip says \"" + MessagePanelText() + "\")";
        if (MessagePanelText() != refusal) return false;
        refusalSaid = MessagePanelText();
        stayedOpen = write != nullptr;
        if (write) {
          keptTitle = write->_inputField_Title->text();
          keptBody = write->_inputField_Content->text();
        }
        Next(now);
        return false;
      }
      case 5:
        waited = "the letter to Brannoc sent";
        if (now > phaseAt + 1 && Write(write, "Brannoc", now)) Next(now);
        return false;
      default: {
        const std::string success = VORN::TableManager::GetLocalizeString("MSG_MAIL_SEND_SUCCESS");
        waited = "the sent letter's notice (the strip says \"" + MessagePanelText() + "\")";
        if (write || MessagePanelText() != success || !dm) return false;
        successSaid = MessagePanelText();
        closed = true;
        countAfter = dm->PossibleMailSendCount;
        visAfter = dm->GetCurrencyCount(VORN::eNetCurrencyType::VIS);
        return true;
      }
    }
  }
};

TEST(e2e_field, ALetterToAnUnknownFamilyIsRefusedAndKeptThenSentToAKnownOneItsPriceIsCharged) {
  MailWriteRoad road;
  road.waited = "the field";
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "mail-send", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 240);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << " waiting for " << road.waited << "\n"
      << run.peers << run.log;
  // Five a day, one sent before the arrival.
  EXPECT_EQ(road.countShown, "4 / 5");
  EXPECT_TRUE(road.stayedOpen) << "a refused letter keeps its popup";
  EXPECT_EQ(road.keptTitle, kLetterTitle);
  EXPECT_EQ(road.keptBody, kLetterBody);
  EXPECT_TRUE(road.closed);
  EXPECT_EQ(road.countAfter, 3);
  EXPECT_EQ(road.visBefore, 2500);
  EXPECT_EQ(road.visAfter, 1500) << "the price the server charged";

  // Two letters reached the game server, as written; the first refused.
  namespace C2S = VORN::NetPacket::C2S;
  std::vector<std::string> letters;
  for (const auto& f : run.gameFrames)
    if (f.pid == static_cast<uint16_t>(C2S::eNetSendPID::MailSend))
      if (auto r = VORN::NetPacket::Decode<C2S::sNetSend_MailSend>(f.payload))
        letters.push_back(r->Target.value_or("") + "|" + r->Title.value_or("") + "|" + r->Contents.value_or(""));
  const std::string written = std::string("|") + kLetterTitle + "|" + kLetterBody;
  EXPECT_EQ(letters, (std::vector<std::string>{"Nobody" + written, "Brannoc" + written})) << run.peers;
  std::vector<std::string> outcomes;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request == "MailSend") outcomes.push_back(e.outcome);
  ASSERT_EQ(outcomes.size(), 2u) << run.peers;
  EXPECT_EQ(outcomes[0].rfind("mail refused: no such family", 0), 0u) << outcomes[0];
  EXPECT_EQ(outcomes[1].rfind("mail; push", 0), 0u) << outcomes[1];
  EXPECT_NE(outcomes[1].find("NtfyUpdateCurrency"), std::string::npos) << outcomes[1];
}

}  // namespace
