// The mailbox in the booted client on the field, against the web peer: the
// player opens it from the field menu, finds the system letter the lists
// brought and reads it; the letter's text comes over HTTPS and the reading
// popup shows its title and body. A letter written from the letters tab to a
// family the game server does not know is refused and stays written; sent to
// one it knows, the server charges its price and the player is told. A
// letter locked from its line is kept from deletion until it is unlocked.
// Mail past the mailbox's limit is claimed or deleted on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/vorn-client/MailPresses.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UITestDriver.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Mail_records.h"
#include "messages/common/Codec.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tests/e2e/PopupSteps.h"
#include "tests/e2e/ScreenRoad.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/screens/mail/MailWindows.h"

namespace {

TEST(e2e_field, TheMailboxFromTheFieldMenuReadsTheSystemLetterOverHttps) {
  vorn::client::MailReadPresses road;
  vorn::e2e::ScreenRoad mail{.scenario = "mail-read", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = mail.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(mail.Done(run, road, vorn::client::MailReadPresses::kDone)) << mail.Story(run, road);
  // The documents name their texts by key; the letter shows the texts.
  EXPECT_EQ(road.title, "Welcome, traveller");
  EXPECT_EQ(road.body, "A small gift for your first days on the road");
  const auto views = vorn::e2e::Heard(run, "web", [](const std::string& r) { return r == "MailView"; });
  ASSERT_EQ(views.size(), 1u) << run.peers;
  EXPECT_NE(views[0].fields.find("31"), std::string::npos) << views[0].fields;
}

// The web server holds the start-up's token for expired: every mail list
// asked with it is refused so. The mail model asks for a new token, whose
// first exchange is refused (the player is told) and tried again a second
// later; the list asked with the new token brings the letter, which the
// player reads.
TEST(e2e_field, AMailListRefusedForAnExpiredTokenIsAskedAgainWithTheRenewedOne) {
  vorn::client::MailReadPresses road;
  const std::string letter = R"({"Uid": 31, "SenderName": "{\"strkey\":\"MAIL_SENDER_OPS\"}",)"
                             R"( "Title": "{\"strkey\":\"MAIL_TITLE_WELCOME\"}", "ExpireTime": 4102444800})";
  vorn::e2e::ScreenRoad mail{
      .scenario = "mail-token-expired",
      .json = R"({"base": "mail-read", "servers": {"web": {)"
              R"("Token": [{"reply": {"ResultType": "SUCCESS", "Token": [1, 2, 3]}},)"
              R"(          {"reply": {"ResultType": "TOKEN_FAIL_CREATE"}},)"
              R"(          {"reply": {"ResultType": "SUCCESS", "Token": [4, 5, 6]}}],)"
              R"("MailList": [{"reply": {"ResultType": "TOKEN_EXPIRED"}},)"
              R"(             {"when": {"Token": [4, 5, 6]}, "reply": {"ResultType": "SUCCESS", "List": [)" + letter +
              R"(]}},)"
              R"(             {"when": {"Token": [4, 5, 6]}, "reply": {"ResultType": "SUCCESS", "List": []}}]}}})",
      .content = VORN_CLIENT_CONTENT};
  // The mailbox is opened once the HUD marks new mail.
  bool marked = false;
  long refusalsTold = 0;
  const vorn::e2e::RoadRun run = mail.Play(road, [&](double now) {
    const auto& shown = VORN::UISystem_MessagePanel::ShownHistory();
    refusalsTold = std::count_if(shown.begin(), shown.end(), [](const std::string& t) {
      return t.find("TOKEN_FAIL_CREATE") != std::string::npos;
    });
    auto* dm = VORN::DataManager::inst();
    marked = marked || (dm && dm->IsShowRunMainPanelMenuAlarm(VORN::ePanelBtnType::MAIL));
    return marked && road.Step(now);
  });
  ASSERT_TRUE(mail.Done(run, road, vorn::client::MailReadPresses::kDone)) << mail.Story(run, road);
  EXPECT_EQ(road.title, "Welcome, traveller");
  // The start-up's token, the renewal refused, the renewal a second later;
  // the letter's list only after it.
  const auto tokens = vorn::e2e::Heard(run, "web", [](const std::string& r) { return r == "Token"; });
  ASSERT_EQ(tokens.size(), 3u) << run.peers;
  EXPECT_NE(tokens[1].outcome.find("TOKEN_FAIL_CREATE"), std::string::npos) << tokens[1].outcome;
  EXPECT_GE(tokens[2].time, tokens[1].time + 1);
  EXPECT_EQ(refusalsTold, 1) << "the refused renewal is told, though it is asked again";
  const auto lists = vorn::e2e::Heard(run, "web", [](const std::string& r) { return r == "MailList"; });
  ASSERT_FALSE(lists.empty());
  EXPECT_NE(lists[0].outcome.find("TOKEN_EXPIRED"), std::string::npos) << lists[0].outcome;
  for (const auto& l : lists)
    if (l.outcome.find("Uid: 31") != std::string::npos) {
      EXPECT_GT(l.time, tokens[2].time) << "the letter came to the renewed token";
    }
}

// The mailbox opened while the first page is still on its way: the letter
// that page brings shows in the open mailbox, which the player did not
// close and open again.
TEST(e2e_field, AMailboxOpenedBeforeTheListCameShowsTheLetterWhenItComes) {
  vorn::client::MailReadPresses road;
  const std::string letter = R"({"Uid": 31, "SenderName": "{\"strkey\":\"MAIL_SENDER_OPS\"}",)"
                             R"( "Title": "{\"strkey\":\"MAIL_TITLE_WELCOME\"}", "ExpireTime": 4102444800})";
  vorn::e2e::ScreenRoad mail{
      .scenario = "mail-list-late",
      .json = R"({"base": "mail-read", "servers": {"web": {)"
              R"("MailList": [{"delay": 10, "reply": {"ResultType": "SUCCESS", "List": [)" + letter + R"(]}},)"
              R"(             {"reply": {"ResultType": "SUCCESS", "List": []}}]}}})",
      .content = VORN_CLIENT_CONTENT};
  bool emptyAtOpening = false, opened = false;
  const vorn::e2e::RoadRun run = mail.Play(road, [&](double now) {
    if (!opened && vorn::e2e::OpenWindow<VORN::UIPanel_MailMain>()) {
      opened = true;
      emptyAtOpening = true;
      for (const auto& [category, info] : VORN::DataManager::inst()->MailData().MailListDic())
        emptyAtOpening = emptyAtOpening && (!info || info->_mailList.empty());
    }
    return road.Step(now);
  });
  ASSERT_TRUE(mail.Done(run, road, vorn::client::MailReadPresses::kDone)) << mail.Story(run, road);
  EXPECT_TRUE(emptyAtOpening) << "the mailbox opened before the letter came";
  EXPECT_EQ(road.title, "Welcome, traveller");
}

using vorn::e2e::OpenWindow;
using vorn::e2e::StripText;

constexpr const char* kLetterTitle = "Supplies";
// The body as sent: the first five of the seven lines typed, the letter's
// line limit on the road.
constexpr const char* kLetterBody =
    "Bring ten potions to the bridge.\nTwo of them blue.\nThree red.\nFour for the road.\nFive to spare.";
const std::string kLetterBodyTyped = std::string(kLetterBody) + "\nSix too many.\nSeven.";

struct MailWriteRoad : vorn::e2e::RoadPhases {
  std::string countShown, refusalSaid, successSaid, keptTitle, keptBody;
  bool stayedOpen = false, closed = false;
  int32_t countAfter = -1;
  int64_t visBefore = -1, visAfter = -1;

  bool Write(VORN::UIPopup_Mail_Reply* w, const char* receiver, double now) {
    if (!w || !w->_inputField_Receiver || !w->_inputField_Title || !w->_inputField_Content) return false;
    // Typed as the player types, each field's editing ending as the next is
    // pressed, the body's as the send button is.
    const auto type = [](engine::InputField* field, std::string_view text) {
      field->SetText("");
      engine::UITestDriver::Type(field, text);
    };
    type(w->_inputField_Receiver.Get(), receiver);
    type(w->_inputField_Title.Get(), kLetterTitle);
    type(w->_inputField_Content.Get(), kLetterBodyTyped);
    return Tapped(w->_btnSend.Get(), now);
  }

  bool Step(double now) {
    auto* box = OpenWindow<VORN::UIPanel_MailMain>();
    auto* write = OpenWindow<VORN::UIPopup_Mail_Reply>();
    VORN::DataManager* dm = VORN::DataManager::inst();
    switch (phase) {
      case 0:
        waited = "the mailbox";
        if (!vorn::client::FieldSettled()) return false;
        if (box) Next(now);
        else vorn::e2e::PressMenu(*this, VORN::runmain::eMenuButton::MailMain, now);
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
        waited = "the server's refusal (the strip says \"" + StripText() + "\")";
        if (StripText() != refusal) return false;
        refusalSaid = StripText();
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
        waited = "the sent letter's notice (the strip says \"" + StripText() + "\")";
        if (write || StripText() != success || !dm) return false;
        successSaid = StripText();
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
  vorn::e2e::ScreenRoad mail{.scenario = "mail-send", .content = VORN_CLIENT_CONTENT, .virtualLimit = 240};
  const vorn::e2e::RoadRun run = mail.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(mail.Done(run, road, 6)) << mail.Story(run, road);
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
  for (const auto& e : vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "MailSend"; }))
    outcomes.push_back(e.outcome);
  ASSERT_EQ(outcomes.size(), 2u) << run.peers;
  EXPECT_EQ(outcomes[0].rfind("mail refused: no such family", 0), 0u) << outcomes[0];
  EXPECT_EQ(outcomes[1].rfind("mail; push", 0), 0u) << outcomes[1];
  EXPECT_NE(outcomes[1].find("NtfyUpdateCurrency"), std::string::npos) << outcomes[1];
}

// The mailbox's take-all and delete-all, each asked first: the game server
// gives the first letter's attachment, which the reward popup shows, and
// deletes the second letter; the letter count follows each answer.
TEST(e2e_field, TheMailboxTakesAllThenDeletesAllAgainstTheGameServer) {
  vorn::e2e::PopupSteps road;
  std::vector<std::string> counts;  // the letter count shown before and after each
  const auto count = []() -> std::string {
    auto* box = OpenWindow<VORN::UIPanel_MailMain>();
    return box ? vorn::client::LabelText(box->_txtTotalLetterCount.Get()) : std::string();
  };
  road.Then("the mailbox with both letters", [&](double now) {
    if (!vorn::client::FieldSettled()) return false;
    if (!OpenWindow<VORN::UIPanel_MailMain>()) {
      vorn::e2e::PressMenu(road, VORN::runmain::eMenuButton::MailMain, now);
      return false;
    }
    if (count() != "2") return false;
    counts.push_back(count());
    return true;
  });
  bool rewardShown = false;
  // `button` of the mailbox, then the question's yes, until the count is `expected`.
  const auto pressAndConfirm = [&](std::function<engine::Component*(VORN::UIPanel_MailMain&)> button, std::string expected) {
    return [&, button, expected](double now) {
      if (auto* ask = vorn::e2e::ShownWindow<VORN::UIPopup_Common>()) {
        road.Tapped(ask->_btnAnswers[2].Get(), now);
        return false;
      }
      if (auto* reward = vorn::e2e::ShownWindow<VORN::UIPopup_Mail_Reward>()) {
        rewardShown = true;
        road.BackKey(now, reward);
        return false;
      }
      auto* box = OpenWindow<VORN::UIPanel_MailMain>();
      if (!box) return false;
      if (count() == expected) {
        counts.push_back(count());
        return true;
      }
      road.Tapped(button(*box), now);
      return false;
    };
  };
  road.Then("take-all, until one letter is left",
            pressAndConfirm([](VORN::UIPanel_MailMain& b) { return b._btnWriteLetter.Get(); }, "1"));
  road.Then("delete-all, until none is left",
            pressAndConfirm([](VORN::UIPanel_MailMain& b) { return b._btnAllDelete.Get(); }, "0"));
  vorn::e2e::ScreenRoad mail{.scenario = "mail-all", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = mail.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(mail.Done(run, road, road.Last())) << mail.Story(run, road);
  EXPECT_EQ(counts, (std::vector<std::string>{"2", "1", "0"}));
  EXPECT_TRUE(rewardShown) << "the attachment's reward popup";
  const std::vector<std::string> game = vorn::e2e::RequestsTo(run, "game");
  EXPECT_EQ(std::count(game.begin(), game.end(), "MailAttachAll"), 1) << ::testing::PrintToString(game);
  EXPECT_EQ(std::count(game.begin(), game.end(), "MailDeleteAll"), 1) << ::testing::PrintToString(game);
}

// The letters tab's two letters from families: the lock of the first asks
// the server and shows its lock; a second lock past the limit is refused
// with its notice and sent nowhere; the locked letter's delete is refused,
// the other's, agreed to, asks the server and leaves one letter.
TEST(e2e_field, ALockedLetterStaysAndTheOtherIsDeletedThroughTheGameServer) {
  vorn::e2e::PopupSteps road;
  const auto box = [] { return OpenWindow<VORN::UIPanel_MailMain>(); };
  const auto row = [](uint64_t uid) -> VORN::UISlot_MailLetter* {
    for (auto* slot : engine::Object::FindObjectsOfType<VORN::UISlot_MailLetter>())
      if (vorn::client::Live(slot) && slot->MailInfo() && slot->MailInfo()->Uid == uid) return slot;
    return nullptr;
  };
  const auto count = [&]() -> std::string { return box() ? vorn::client::LabelText(box()->_txtTotalLetterCount.Get()) : ""; };
  // The one button of a shown dialog.
  const auto dialogButton = []() -> engine::Component* {
    auto* ask = vorn::e2e::ShownWindow<VORN::UIPopup_Common>();
    if (!ask) return nullptr;
    for (const auto& b : ask->_btnAnswers)
      if (vorn::client::Live(b.Get())) return b.Get();
    return nullptr;
  };
  std::vector<std::string> counts;
  std::string limitNotice, lockedRefusal;
  bool lockShown = false;
  road.Then("the letters tab with both letters", [&](double now) {
    if (!vorn::client::FieldSettled()) return false;
    if (!box()) {
      vorn::e2e::PressMenu(road, VORN::runmain::eMenuButton::MailMain, now);
      return false;
    }
    if (box()->CurrentCategory() != VORN::eNetMailCategory::LETTER) {
      road.Tapped(box()->_tglLetterMail.Get(), now);
      return false;
    }
    if (count() != "2" || !row(41) || !row(42)) {
      // The tab shows the letters kept when it opened: a player back on
      // another tab and in again sees those that came since.
      road.Tapped(box()->_tglNormalMail.Get(), now);
      return false;
    }
    counts.push_back(count());
    return true;
  });
  road.Then("the first letter locked", [&](double now) {
    VORN::UISlot_MailLetter* first = row(41);
    if (!first) return false;
    if (first->MailInfo()->IsLock) {
      lockShown = vorn::client::Live(first->_imgLockOn.Get());
      return true;
    }
    if (!vorn::client::Live(first->_imgLockOn.Get())) road.Tapped(first->_btnLock.Get(), now);
    return false;
  });
  road.Then("the second lock's notice", [&](double now) {
    if (auto* ask = vorn::e2e::ShownWindow<VORN::UIPopup_Common>()) {
      limitNotice = vorn::client::LabelText(ask->_txtContents.Get());
      return true;
    }
    if (VORN::UISlot_MailLetter* second = row(42)) road.Tapped(second->_btnLock.Get(), now);
    return false;
  });
  road.Then("the notice shut", [&](double now) {
    engine::Component* ok = dialogButton();
    if (!ok) return true;
    road.Tapped(ok, now);
    return false;
  });
  road.Then("the locked letter's delete refused", [&](double now) {
    const std::string refusal = VORN::TableManager::GetLocalizeString("ERRMSG_LOCK_MAIL_NOT_DELETE");
    if (StripText() == refusal) {
      lockedRefusal = StripText();
      return true;
    }
    if (VORN::UISlot_MailLetter* first = row(41)) road.Tapped(first->_btnReceive.Get(), now);
    return false;
  });
  road.Then("the other letter deleted, agreed to", [&](double now) {
    if (count() == "1" && !row(42)) {
      counts.push_back(count());
      return true;
    }
    if (auto* ask = vorn::e2e::ShownWindow<VORN::UIPopup_Common>()) {
      road.Tapped(ask->BtnConfirm(), now);
      return false;
    }
    if (VORN::UISlot_MailLetter* second = row(42)) road.Tapped(second->_btnReceive.Get(), now);
    return false;
  });
  vorn::e2e::ScreenRoad mail{.scenario = "mail-letters", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = mail.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(mail.Done(run, road, road.Last())) << mail.Story(run, road);
  EXPECT_EQ(counts, (std::vector<std::string>{"2", "1"}));
  EXPECT_TRUE(lockShown) << "the locked letter shows its lock";
  EXPECT_EQ(limitNotice, VORN::TableManager::GetLocalizeString("ERRMSG_MAIL_LOCK_MAX"));
  EXPECT_FALSE(lockedRefusal.empty());
  const auto locks = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "MailLock"; });
  ASSERT_EQ(locks.size(), 1u) << "the refused second lock is sent nowhere\n" << run.peers;
  EXPECT_NE(locks[0].fields.find("41"), std::string::npos) << locks[0].fields;
  const auto deletes = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "MailDelete"; });
  ASSERT_EQ(deletes.size(), 1u) << run.peers;
  EXPECT_NE(deletes[0].fields.find("42"), std::string::npos) << deletes[0].fields;
}


// A letter from another family read from its line: the reading popup
// offers a reply, whose press closes it and opens the writing popup
// addressed to the sender.
TEST(e2e_field, ALettersReplyOpensTheWritingPopupAddressedToItsSender) {
  vorn::e2e::PopupSteps road;
  const auto box = [] { return OpenWindow<VORN::UIPanel_MailMain>(); };
  const auto row = [](uint64_t uid) -> VORN::UISlot_MailLetter* {
    for (auto* slot : engine::Object::FindObjectsOfType<VORN::UISlot_MailLetter>())
      if (vorn::client::Live(slot) && slot->MailInfo() && slot->MailInfo()->Uid == uid) return slot;
    return nullptr;
  };
  std::string sender, receiver;
  bool replyOffered = false, readingClosed = false;
  road.Then("the letters tab with Brannoc's letter", [&](double now) {
    if (!vorn::client::FieldSettled()) return false;
    if (!box()) {
      vorn::e2e::PressMenu(road, VORN::runmain::eMenuButton::MailMain, now);
      return false;
    }
    if (box()->CurrentCategory() != VORN::eNetMailCategory::LETTER) {
      road.Tapped(box()->_tglLetterMail.Get(), now);
      return false;
    }
    if (!row(41)) road.Tapped(box()->_tglNormalMail.Get(), now);
    return row(41) != nullptr;
  });
  road.Press<VORN::UIPopup_Mail_Message>(
      "the letter read", [&]() -> engine::Component* { return row(41) ? row(41)->_btnMessage.Get() : nullptr; },
      [&](VORN::UIPopup_Mail_Message& w) {
        sender = vorn::client::LabelText(w._txt_Sender.Get());
        replyOffered = vorn::client::Live(w._btn_Reply.Get());
        return !sender.empty();
      });
  road.Press<VORN::UIPopup_Mail_Reply>(
      "the reply", [&]() -> engine::Component* {
        auto* read = vorn::e2e::ShownWindow<VORN::UIPopup_Mail_Message>();
        return read ? read->_btn_Reply.Get() : nullptr;
      },
      [&](VORN::UIPopup_Mail_Reply& w) {
        receiver = w._inputField_Receiver ? w._inputField_Receiver->text() : "";
        readingClosed = vorn::e2e::ShownWindow<VORN::UIPopup_Mail_Message>() == nullptr;
        return true;
      });
  vorn::e2e::ScreenRoad mail{.scenario = "mail-reply", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = mail.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(mail.Done(run, road, road.Last())) << mail.Story(run, road);
  EXPECT_EQ(sender, "Brannoc");
  EXPECT_TRUE(replyOffered) << "a letter from a family can be answered";
  EXPECT_EQ(receiver, "Brannoc");
  EXPECT_TRUE(readingClosed);
}

// A letter from another family, locked from its line: the lock shows and
// the game server holds it, a delete is refused while it is locked, and once
// unlocked the delete, confirmed, takes it out of the letters.
TEST(e2e_field, ALockedLetterIsRefusedDeletionUntilUnlockedThenDeletedThroughTheGameServer) {
  vorn::e2e::PopupSteps road;
  const auto line = []() -> VORN::UISlot_MailLetter* {
    auto* box = OpenWindow<VORN::UIPanel_MailMain>();
    if (!box || !box->_entry_ScrollLetters) return nullptr;
    for (auto* s : box->_entry_ScrollLetters->gameObject()->GetComponentsInChildren<VORN::UISlot_MailLetter>())
      if (vorn::client::Live(s) && s->MailInfo() && s->MailInfo()->Uid == 41) return s;
    return nullptr;
  };
  const auto locked = [](VORN::UISlot_MailLetter& s) { return vorn::client::Live(s._imgLockOn.Get()); };
  bool lockShown = false, unlockShown = false;
  std::string refusal;
  double settledAt = -1;
  road.Then("the letters tab with Brannoc's letter", [&](double now) {
    if (!vorn::client::FieldSettled()) return false;
    auto* box = OpenWindow<VORN::UIPanel_MailMain>();
    // The box shows the lists as they stand when it opens: the player opens
    // it once the field's three lists have come.
    if (settledAt < 0) settledAt = now;
    if (!box && now < settledAt + 5) return false;
    if (!box) {
      vorn::e2e::PressMenu(road, VORN::runmain::eMenuButton::MailMain, now);
      return false;
    }
    if (box->CurrentCategory() != VORN::eNetMailCategory::LETTER) {
      road.Tapped(box->_tglLetterMail.Get(), now);
      return false;
    }
    return line() != nullptr;
  });
  road.Then("the letter locked", [&](double now) {
    VORN::UISlot_MailLetter* l = line();
    if (!l) return false;
    if (l->MailInfo()->IsLock) {
      lockShown = locked(*l);
      return true;
    }
    if (!locked(*l)) road.Tapped(l->_btnLock.Get(), now);
    return false;
  });
  road.Then("its delete refused", [&](double now) {
    const std::string said = VORN::TableManager::GetLocalizeString("ERRMSG_LOCK_MAIL_NOT_DELETE");
    if (StripText() == said) {
      refusal = said;
      return true;
    }
    if (VORN::UISlot_MailLetter* l = line()) road.Tapped(l->_btnReceive.Get(), now);
    return false;
  });
  road.Then("the letter unlocked", [&](double now) {
    VORN::UISlot_MailLetter* l = line();
    if (!l) return false;
    if (!l->MailInfo()->IsLock) {
      unlockShown = !locked(*l);
      return true;
    }
    if (now > road.phaseAt + 1) road.Tapped(l->_btnLock.Get(), now);
    return false;
  });
  road.Then("the letter deleted", [&](double now) {
    if (auto* ask = vorn::e2e::ShownWindow<VORN::UIPopup_Common>()) {
      road.Tapped(ask->_btnAnswers[2].Get(), now);
      return false;
    }
    VORN::UISlot_MailLetter* l = line();
    if (!l) return OpenWindow<VORN::UIPanel_MailMain>() != nullptr;
    road.Tapped(l->_btnReceive.Get(), now);
    return false;
  });
  vorn::e2e::ScreenRoad mail{.scenario = "mail-letter-unlock", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = mail.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(mail.Done(run, road, road.Last())) << mail.Story(run, road);
  EXPECT_TRUE(lockShown) << "the line shows its lock";
  EXPECT_FALSE(refusal.empty());
  EXPECT_TRUE(unlockShown) << "the line's lock is gone";
  const auto locks = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "MailLock"; });
  ASSERT_EQ(locks.size(), 2u) << run.peers;
  EXPECT_NE(locks[0].fields.find("IsLock: true"), std::string::npos) << locks[0].fields;
  EXPECT_EQ(locks[1].fields.find("IsLock: true"), std::string::npos) << locks[1].fields;
  const auto deletes = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "MailDelete"; });
  ASSERT_EQ(deletes.size(), 1u) << "none while locked: " << run.peers;
  EXPECT_NE(deletes[0].fields.find("MailUid: 41"), std::string::npos) << deletes[0].fields;
  EXPECT_NE(deletes[0].fields.find("LETTER"), std::string::npos) << deletes[0].fields;
}

// A mailbox of ordinary mail past its limit of two, as the field's fetch
// brings it: the oldest, carrying an item, is claimed and the next deleted on
// the game server without a press, and the box the player opens holds the two
// newest, the newest on top.
TEST(e2e_field, MailPastTheMailboxLimitIsClaimedOrDeletedAndTheBoxKeepsTheNewest) {
  vorn::e2e::PopupSteps road;
  std::string count;
  std::vector<uint64_t> shown;
  road.Then("the mailbox after the overflow's answers", [&](double now) {
    if (!vorn::client::FieldSettled()) return false;
    VORN::DataManager* dm = VORN::DataManager::inst();
    const auto& lists = dm->MailData().MailListDic();
    const auto it = lists.find(VORN::eNetMailCategory::NORMAL);
    if (it == lists.end() || !it->second || it->second->_mailList.size() != 2) return false;
    auto* box = OpenWindow<VORN::UIPanel_MailMain>();
    if (!box) {
      vorn::e2e::PressMenu(road, VORN::runmain::eMenuButton::MailMain, now);
      return false;
    }
    if (box->CurrentCategory() != VORN::eNetMailCategory::NORMAL) {
      road.Tapped(box->_tglNormalMail.Get(), now);
      return false;
    }
    count = vorn::client::LabelText(box->_txtTotalLetterCount.Get());
    // Top of the list first, as the player reads it.
    std::vector<std::pair<float, uint64_t>> rows;
    for (auto* slot : engine::Object::FindObjectsOfType<VORN::UISlot_MailLetter>())
      if (vorn::client::Live(slot) && slot->MailInfo() && slot->Rect())
        rows.emplace_back(-slot->Rect()->anchoredPosition().y, slot->MailInfo()->Uid);
    std::sort(rows.begin(), rows.end());
    shown.clear();
    for (const auto& [y, uid] : rows) shown.push_back(uid);
    return shown.size() == 2;
  });
  vorn::e2e::ScreenRoad mail{.scenario = "mail-past-limit", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = mail.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(mail.Done(run, road, road.Last())) << mail.Story(run, road);
  EXPECT_EQ(count, "2");
  EXPECT_EQ(shown, (std::vector<uint64_t>{13, 12})) << "newest on top";
  const auto claims = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "MailAttach"; });
  ASSERT_EQ(claims.size(), 1u) << run.peers;
  EXPECT_NE(claims[0].fields.find("MailUid: 10"), std::string::npos) << claims[0].fields;
  const auto deletes = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "MailDelete"; });
  ASSERT_EQ(deletes.size(), 1u) << run.peers;
  EXPECT_NE(deletes[0].fields.find("MailUid: 11"), std::string::npos) << deletes[0].fields;
}

}  // namespace
