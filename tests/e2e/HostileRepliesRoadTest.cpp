// Screens against servers whose replies no reader takes: the game server's
// join reply broken once or refused by its error push (the player is told
// once, the join pressed again joins), a letter's claim refused by the push
// alone (told once, whatever code it names),
// the join pressed while the game connection is down, three broken frames in
// a row (the stream is out of step: the connection is taken for lost and made
// again), web lists whose bodies do not decode, one of them 100,000 rows long
// (the player is told once), market and arena lists and the trade history
// broken once (told once, shown when asked again), a party list refused or
// lost (the popup says why) and a world entry with balances no server holds.
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "apps/vorn-client/ArenaPresses.h"
#include "apps/vorn-client/DungeonPresses.h"
#include "apps/vorn-client/GuildPresses.h"
#include "apps/vorn-client/MarketPresses.h"
#include "apps/vorn-client/PressPhases.h"
#include "net/tcp/NetworkManager.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "state/models/cGuildData.h"
#include "state/models/cMailData.h"
#include "tests/e2e/ScreenRoad.h"
#include "tables/TableManager.h"
#include "tests/fixtures/peers/set/Scenario.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/framework/UISystem_WaitForReceive.h"
#include "ui/hud/community/UIEntry_Community.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/team/UIEntry_CharacterGroup.h"
#include "ui/screens/arena/UIPanel_PvPLobby.h"
#include "ui/screens/auction/UIEntry_AuctionBuyList.h"
#include "ui/screens/auction/UIEntry_AuctionTransactionHistoryList.h"
#include "ui/screens/auction/UIPanel_AuctionMain.h"
#include "ui/screens/dungeon/UIEntry_DungeonLobby.h"
#include "ui/screens/dungeon/UIPanel_Dungeon.h"
#include "state/models/cInstanceDungeonData.h"
#include "ui/screens/guild/UIPanel_GuildLobby.h"
#include "ui/screens/guild/UIPanel_GuildMatching.h"
#include "ui/screens/mail/MailWindows.h"
#include "ui/screens/party/UIPopup_PartyList.h"

namespace {

using Menu = VORN::runmain::eMenuButton;
using vorn::e2e::OpenWindow;
using vorn::e2e::StripText;

constexpr uint64_t kLantern = 880100;

// How often the strip showed `text` so far (the history goes with the run).
long TimesShown(const std::string& text) {
  const auto& shown = VORN::UISystem_MessagePanel::ShownHistory();
  return std::count(shown.begin(), shown.end(), text);
}

bool IsMessageKey(const std::string& text, const std::string& key) { return text.rfind(key, 0) == 0; }

// The game connection is down and nothing opens it again yet: the
// reconnect window is up and has not made its try. A frame sent now is not
// taken by a connecting socket, so it ends as not connected.
bool GameDownAndNotReopening() {
  if (VORN::NetworkManager::inst().isConnectToGameServer()) return false;
  auto* reconnect = VORN::UIManager::GetWindow<VORN::UISystem_Reconnect>();
  return reconnect && reconnect->IsShow() && reconnect->reconnectServerType() == VORN::eNetServerType::GAME &&
         reconnect->reconnectCount() == 0;
}

// A scenario file whose error push names `code` in place of FAIL.
std::string WithPushCode(const std::string& scenario, const std::string& code) {
  std::ifstream in(vorn::test::Scenario::Directory() + "/" + scenario + ".json");
  std::stringstream text;
  text << in.rdbuf();
  std::string json = text.str();
  const std::string fail = R"("Result": "FAIL")";
  const size_t at = json.find(fail);
  if (at == std::string::npos) return {};
  return json.replace(at, fail.size(), R"("Result": ")" + code + R"(")");
}

// Codes the error push shows nothing for: the request's caller is handed a
// failure all the same, and the player must read it once.
constexpr const char* kSilentPushCodes[] = {"SUCCESS", "INVALID_PID"};

size_t TimesIn(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// Opens the matching window, presses the guild's join and waits for what the
// press brought: the strip's message, then (`again`) a second press and the lobby.
struct JoinRoad : vorn::e2e::RoadPhases {
  bool again = true;
  std::string said;
  long told = 0;  // times the strip showed it, up to the road's end

  bool Step(double now) {
    auto* matching = OpenWindow<VORN::UIPanel_GuildMatching>();
    if (!said.empty()) told = TimesShown(said);
    switch (phase) {
      case 0:
        waited = "the matching window";
        if (!vorn::client::FieldSettled()) return false;
        if (matching) Next(now);
        else vorn::e2e::PressMenu(*this, Menu::GuildMain, now);
        return false;
      case 1:
        waited = "the guild list's join";
        if (!TooSoon(now, nullptr) && vorn::e2e::Tap(vorn::client::GuildRowJoin(kLantern))) {
          pressedAt = now;
          Next(now);
        }
        return false;
      case 2:
        waited = "the join's failure on the strip";
        said = StripText();
        if (!IsMessageKey(said, "ERRMSG_FAIL")) return false;
        Next(now);
        return !again;
      case 3:
        waited = "the join pressed again";
        if (!TooSoon(now, nullptr) && vorn::e2e::Tap(vorn::client::GuildRowJoin(kLantern))) Next(now);
        return false;
      default: {
        waited = "the lobby";
        auto* lobby = OpenWindow<VORN::UIPanel_GuildLobby>();
        return lobby && VORN::DataManager::inst()->GuildData().Uid() == kLantern;
      }
    }
  }
};

// The join's first answer is a failure the player reads once: a reply that
// does not decode, or the server's error push in place of the reply (shown
// by the push; the join's own handler, handed the same refusal, adds none;
// a code the push shows nothing for is told by the handler or, failing
// that, as a failure). The join pressed again is answered.
TEST(e2e_guild, AJoinThatFailsSaysSoOnceAndTheJoinCanBePressedAgain) {
  const struct {
    const char* scenario;
    const char* firstOutcome;  // how the game server answered the first join
  } cases[] = {
      {"hostile-guild-join", "corrupted"},
      {"hostile-guild-join-refused-by-push", "; push #60004 NtfyErrorMsg"},
  };
  struct Played {
    std::string scenario, json, firstOutcome;
  };
  std::vector<Played> played;
  for (const auto& k : cases) played.push_back({k.scenario, "", k.firstOutcome});
  // The push naming a code it shows nothing for: the refusal is still told once.
  for (const char* code : kSilentPushCodes) {
    const std::string json = WithPushCode("hostile-guild-join-refused-by-push", code);
    ASSERT_FALSE(json.empty());
    played.push_back({"hostile-guild-join-refused-by-push", json, "; push #60004 NtfyErrorMsg"});
  }
  for (const Played& k : played) {
    SCOPED_TRACE(k.scenario + (k.json.empty() ? "" : " (the push's code changed)"));
    JoinRoad road;
    vorn::e2e::ScreenRoad guild{.scenario = k.scenario, .json = k.json, .content = VORN_CLIENT_CONTENT};
    const vorn::e2e::RoadRun run = guild.Play(road, [&](double now) { return road.Step(now); });
    ASSERT_TRUE(guild.Done(run, road, 4)) << guild.Story(run, road);
    EXPECT_EQ(road.told, 1) << "told once";
    const auto joins = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "GuildJoin"; });
    ASSERT_EQ(joins.size(), 2u) << run.peers;
    EXPECT_EQ(joins[0].outcome.rfind(k.firstOutcome, 0), 0u) << joins[0].outcome;
  }
}

// A letter's claim answered only by the error push, whatever code it names:
// the waiting window closes, the player reads the refusal once, no reward
// shows and the letter stays on the list with what it carries.
TEST(e2e_field, AClaimRefusedByTheErrorPushSaysSoOnceWhateverItsCode) {
  constexpr uint64_t kLetter = 31;
  std::vector<std::string> codes(std::begin(kSilentPushCodes), std::end(kSilentPushCodes));
  codes.push_back("FAIL");
  for (const std::string& code : codes) {
    SCOPED_TRACE(code);
    const std::string json = R"({"base": "mail-claim", "servers": {"game": {"MailAttach": [)"
                             R"({"pushes": [{"push": "NtfyErrorMsg", "message": {"SendPid": "MailAttach", "Result": ")" +
                             code + R"("}}]}]}}})";
    vorn::e2e::RoadPhases road;
    std::string said;
    long told = 0;
    bool rewardShown = false, waitingAfter = true, lineKept = false;
    vorn::e2e::ScreenRoad mail{.scenario = "mail-claim", .json = json, .content = VORN_CLIENT_CONTENT};
    const vorn::e2e::RoadRun run = mail.Play(road, [&](double now) {
      auto* box = OpenWindow<VORN::UIPanel_MailMain>();
      VORN::UISlot_MailLetter* line = nullptr;
      if (box && box->_entry_ScrollLetters)
        for (auto* l : box->_entry_ScrollLetters->gameObject()->GetComponentsInChildren<VORN::UISlot_MailLetter>())
          if (l->gameObject()->activeInHierarchy() && l->MailInfo() && l->MailInfo()->Uid == kLetter) line = l;
      if (OpenWindow<VORN::UIPopup_Mail_Reward>()) rewardShown = true;
      if (!said.empty()) told = TimesShown(said);
      switch (road.phase) {
        case 0:
          road.waited = "the mailbox";
          if (box) road.Next(now);
          else vorn::e2e::PressMenu(road, Menu::MailMain, now);
          return false;
        case 1:
          road.waited = "the letter's claim";
          if (line && vorn::client::Live(line->_btnReceive.Get()) && road.Tapped(line->_btnReceive.Get(), now))
            road.Next(now);
          return false;
        case 2:
          road.waited = "the refusal on the strip";
          if (!IsMessageKey(StripText(), "ERRMSG_")) return false;
          said = StripText();
          road.Next(now);
          return false;
        default: {
          road.waited = "a while after the refusal";
          if (now < road.phaseAt + 3) return false;
          auto* waiting = VORN::UIManager::GetWindow<VORN::UISystem_WaitForReceive>();
          waitingAfter = waiting && waiting->IsShow();
          lineKept = line != nullptr;
          return true;
        }
      }
    });
    ASSERT_TRUE(mail.Done(run, road, 3)) << mail.Story(run, road);
    EXPECT_EQ(told, 1) << said;
    EXPECT_TRUE(IsMessageKey(said, "ERRMSG_FAIL")) << said;
    EXPECT_FALSE(rewardShown);
    EXPECT_FALSE(waitingAfter) << "the waiting window stays up";
    EXPECT_TRUE(lineKept) << "the letter left the list";
    const auto claims = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "MailAttach"; });
    EXPECT_EQ(claims.size(), 1u) << run.peers;
  }
}

// The return to the city answered only by the error push, whatever code it
// names: the player is told once, by the push's message or, where its code
// shows none, by the return's own dialog (shown a frame's routine later
// than the push), never by both.
TEST(e2e_field, AReturnToTheCityRefusedByTheErrorPushSaysSoOnce) {
  std::vector<std::string> codes(std::begin(kSilentPushCodes), std::end(kSilentPushCodes));
  codes.push_back("FAIL");
  for (const std::string& code : codes) {
    SCOPED_TRACE(code);
    const std::string json = R"({"base": "field", "servers": {"game": {"ReturnCity": [)"
                             R"({"pushes": [{"push": "NtfyErrorMsg", "message": {"SendPid": "ReturnCity", "Result": ")" +
                             code + R"("}}]}]}}})";
    vorn::e2e::RoadPhases road;
    const std::string refused = VORN::TableManager::GetLocalizeString("UI_RETURN_CITY_NOT_TEXT");
    size_t stripBefore = 0;
    std::vector<std::string> strip;  // what the strip showed after the confirm
    int dialogs = 0;                 // refusal dialogs seen open, each counted once
    bool dialogUp = false, waitingAfter = true;
    vorn::e2e::ScreenRoad home{.scenario = "field-return-refused", .json = json, .content = VORN_CLIENT_CONTENT};
    const vorn::e2e::RoadRun run = home.Play(road, [&](double now) {
      auto* hud = OpenWindow<VORN::UIPanel_RunMain>();
      auto* dialog = OpenWindow<VORN::UIPopup_Common>();
      const bool refusalUp = dialog && dialog->IsShow() && dialog->_txtContents && dialog->_txtContents->text() == refused;
      if (road.phase >= 2) {
        if (refusalUp && !dialogUp) ++dialogs;
        const auto& shown = VORN::UISystem_MessagePanel::ShownHistory();
        strip.assign(shown.begin() + static_cast<long>(std::min(stripBefore, shown.size())), shown.end());
      }
      dialogUp = refusalUp;
      switch (road.phase) {
        case 0:
          road.waited = "the home button on the field";
          if (!vorn::client::FieldSettled() || !hud || !hud->_communityUI) {
            road.phaseAt = now;
            return false;
          }
          // What the arrival pushes comes in first.
          if (now < road.phaseAt + road.stand) return false;
          if (road.Tapped(hud->_communityUI->_btnHome.Get(), now)) road.Next(now);
          return false;
        case 1:
          road.waited = "the return's question";
          if (dialog && dialog->IsShow() && road.Tapped(dialog->BtnConfirm(), now)) {
            stripBefore = VORN::UISystem_MessagePanel::ShownHistory().size();
            road.Next(now);
          }
          return false;
        case 2:
          road.waited = "the refusal told";
          if (dialogs == 0 && strip.empty()) return false;
          road.Next(now);
          return false;
        default: {
          road.waited = "a while after the refusal";
          if (now < road.phaseAt + 3) return false;
          auto* waiting = VORN::UIManager::GetWindow<VORN::UISystem_WaitForReceive>();
          waitingAfter = waiting && waiting->IsShow();
          return true;
        }
      }
    });
    ASSERT_TRUE(home.Done(run, road, 3)) << home.Story(run, road);
    // Told once: by the push's message where its code has one, or else by
    // the return's own dialog.
    const bool pushTells = code == "FAIL";
    EXPECT_EQ(dialogs, pushTells ? 0 : 1) << "the return's refusal dialog";
    EXPECT_EQ(strip, pushTells ? std::vector<std::string>{"ERRMSG_FAIL"} : std::vector<std::string>{});
    EXPECT_FALSE(waitingAfter) << "the waiting window stays up";
    const auto returns = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "ReturnCity"; });
    EXPECT_EQ(returns.size(), 1u) << run.peers;
  }
}

// The letter's line of the mailbox that shows `uid`, if any.
VORN::UISlot_MailLetter* LetterLine(VORN::UIPanel_MailMain* box, uint64_t uid) {
  if (!box || !box->_entry_ScrollLetters) return nullptr;
  for (auto* l : box->_entry_ScrollLetters->gameObject()->GetComponentsInChildren<VORN::UISlot_MailLetter>())
    if (l->gameObject()->activeInHierarchy() && l->MailInfo() && l->MailInfo()->Uid == uid) return l;
  return nullptr;
}

// The model holds the system letter `uid`: the mailbox opened now lists it
// (an open one is not redrawn by the list's refresh).
bool LetterKept(uint64_t uid) {
  auto& lists = VORN::DataManager::inst()->MailData().MailListDic();
  const auto it = lists.find(VORN::eNetMailCategory::NORMAL);
  if (it == lists.end() || !it->second) return false;
  const auto& kept = it->second->_mailList;
  return std::any_of(kept.begin(), kept.end(), [uid](const auto& m) { return m && m->Uid == uid; });
}

// A claim left unanswered, then a return to the city whose answer is two
// error pushes: the claim's refusal (told by its push) and the return's
// with a code the push shows nothing for. Both end in the same frame; the
// claim is told once by its push, and the return, a request of its own, by
// its own dialog all the same.
TEST(e2e_field, AReturnRefusedInTheFrameOfAToldClaimsRefusalStillShowsItsOwnDialog) {
  constexpr uint64_t kLetter = 31;
  const std::string json = R"({"base": "mail-claim", "servers": {"game": {)"
                           R"("MailAttach": [{"fault": "Silent"}],)"
                           R"("ReturnCity": [{"pushes": [)"
                           R"({"push": "NtfyErrorMsg", "message": {"SendPid": "MailAttach", "Result": "FAIL"}},)"
                           R"({"push": "NtfyErrorMsg", "message": {"SendPid": "ReturnCity", "Result": "SUCCESS"}}]}]}}})";
  vorn::e2e::RoadPhases road;
  road.gap = road.retry = 0.2;
  const std::string refused = VORN::TableManager::GetLocalizeString("UI_RETURN_CITY_NOT_TEXT");
  size_t stripBefore = 0;
  std::vector<std::string> strip;  // what the strip showed from the claim on
  int dialogs = 0;                 // the return's refusal dialogs seen open, each counted once
  bool dialogUp = false;
  vorn::e2e::ScreenRoad mail{.scenario = "mail-claim", .json = json, .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = mail.Play(road, [&](double now) {
    auto* hud = OpenWindow<VORN::UIPanel_RunMain>();
    auto* box = OpenWindow<VORN::UIPanel_MailMain>();
    auto* dialog = OpenWindow<VORN::UIPopup_Common>();
    const bool refusalUp = dialog && dialog->IsShow() && dialog->_txtContents && dialog->_txtContents->text() == refused;
    if (road.phase >= 2) {
      if (refusalUp && !dialogUp) ++dialogs;
      const auto& shown = VORN::UISystem_MessagePanel::ShownHistory();
      strip.assign(shown.begin() + static_cast<long>(std::min(stripBefore, shown.size())), shown.end());
    }
    dialogUp = refusalUp;
    switch (road.phase) {
      case 0:
        road.waited = "the mailbox with the letter";
        if (box) road.Next(now);
        else if (LetterKept(kLetter)) vorn::e2e::PressMenu(road, Menu::MailMain, now);
        return false;
      case 1: {
        road.waited = "the letter's claim";
        VORN::UISlot_MailLetter* line = LetterLine(box, kLetter);
        if (line && vorn::client::Live(line->_btnReceive.Get()) && road.Tapped(line->_btnReceive.Get(), now)) {
          stripBefore = VORN::UISystem_MessagePanel::ShownHistory().size();
          road.Next(now);
        }
        return false;
      }
      case 2:
        road.waited = "the mailbox closed";
        if (box && box->_btnClose) road.Tapped(box->_btnClose.Get(), now);
        if (!box) road.Next(now);
        return false;
      case 3:
        road.waited = "the home button";
        if (hud && hud->_communityUI && road.Tapped(hud->_communityUI->_btnHome.Get(), now)) road.Next(now);
        return false;
      case 4:
        road.waited = "the return's question";
        if (dialog && dialog->IsShow() && road.Tapped(dialog->BtnConfirm(), now)) road.Next(now);
        return false;
      case 5:
        road.waited = "a refusal told";
        if (dialogs == 0 && strip.empty()) return false;
        road.Next(now);
        return false;
      default:
        road.waited = "a while after the refusals";
        return now >= road.phaseAt + 3;
    }
  });
  ASSERT_TRUE(mail.Done(run, road, 6)) << mail.Story(run, road);
  EXPECT_EQ(strip, std::vector<std::string>{"ERRMSG_FAIL"}) << "the claim's refusal, by its push";
  EXPECT_EQ(dialogs, 1) << "the return's refusal dialog";
  const auto heard = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "MailAttach" || r == "ReturnCity"; });
  EXPECT_EQ(heard.size(), 2u) << run.peers;
}

// Two letters' claims, the first left unanswered, the second answered by two
// error pushes that refuse both in one frame: each refusal is told once, by
// its push where its code shows a message, or else as a failure, so the
// strip says it twice whatever the codes; both letters stay.
TEST(e2e_field, TwoClaimsRefusedByErrorPushesInOneFrameAreEachToldOnce) {
  constexpr uint64_t kLetters[] = {31, 32};
  const struct {
    const char* first;
    const char* second;
  } cases[] = {{"SUCCESS", "SUCCESS"}, {"SUCCESS", "FAIL"}, {"FAIL", "INVALID_PID"}, {"FAIL", "FAIL"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.first) + " then " + k.second);
    const std::string letter = R"({"SenderName": "{\"strkey\":\"MAIL_SENDER_OPS\"}", "Title": "{\"strkey\":\"MAIL_TITLE_WELCOME\"}",)"
                               R"( "IsRead": false, "ExpireTime": 4102444800, "AttachItems": ["{\"idx\":2301,\"stack\":2}"], "Uid": )";
    const std::string json =
        R"({"base": "mail-claim", "servers": {"web": {"MailList": [)"
        R"({"reply": {"ResultType": "SUCCESS", "List": [)" + letter + "32}, " + letter + R"(31}]}},)"
        R"({"reply": {"ResultType": "SUCCESS", "List": []}}]},)"
        R"("game": {"MailAttach": [{"fault": "Silent"}, {"pushes": [)"
        R"({"push": "NtfyErrorMsg", "message": {"SendPid": "MailAttach", "Result": ")" + k.first + R"("}},)"
        R"({"push": "NtfyErrorMsg", "message": {"SendPid": "MailAttach", "Result": ")" + k.second + R"("}}]}]}}})";
    vorn::e2e::RoadPhases road;
    road.gap = road.retry = 0.2;
    size_t stripBefore = 0;
    std::vector<std::string> strip;  // what the strip showed from the first claim on
    bool linesKept = false;
    vorn::e2e::ScreenRoad mail{.scenario = "mail-claim", .json = json, .content = VORN_CLIENT_CONTENT};
    const vorn::e2e::RoadRun run = mail.Play(road, [&](double now) {
      auto* box = OpenWindow<VORN::UIPanel_MailMain>();
      if (road.phase >= 1) {
        const auto& shown = VORN::UISystem_MessagePanel::ShownHistory();
        strip.assign(shown.begin() + static_cast<long>(std::min(stripBefore, shown.size())), shown.end());
      }
      switch (road.phase) {
        case 0:
          road.waited = "the mailbox with the letters";
          if (box) road.Next(now);
          else if (LetterKept(kLetters[0]) && LetterKept(kLetters[1])) vorn::e2e::PressMenu(road, Menu::MailMain, now);
          return false;
        case 1:
        case 2: {
          road.waited = "a letter's claim";
          VORN::UISlot_MailLetter* line = LetterLine(box, kLetters[road.phase - 1]);
          if (road.phase == 1) stripBefore = VORN::UISystem_MessagePanel::ShownHistory().size();
          if (line && vorn::client::Live(line->_btnReceive.Get()) && road.Tapped(line->_btnReceive.Get(), now))
            road.Next(now);
          return false;
        }
        case 3:
          road.waited = "a refusal told";
          if (strip.empty()) return false;
          road.Next(now);
          return false;
        default:
          road.waited = "a while after the refusals";
          if (now < road.phaseAt + 3) return false;
          linesKept = LetterLine(box, kLetters[0]) && LetterLine(box, kLetters[1]);
          return true;
      }
    });
    ASSERT_TRUE(mail.Done(run, road, 4)) << mail.Story(run, road);
    EXPECT_EQ(strip, (std::vector<std::string>{"ERRMSG_FAIL", "ERRMSG_FAIL"}));
    EXPECT_TRUE(linesKept) << "a letter left the list";
    const auto claims = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "MailAttach"; });
    EXPECT_EQ(claims.size(), 2u) << run.peers;
  }
}

TEST(e2e_guild, ThreeFramesInARowThatDoNotDecodeCloseTheGameConnectionAsALostOne) {
  JoinRoad road;
  road.again = false;
  bool lost = false, back = false;
  double backAt = 0;
  vorn::e2e::ScreenRoad guild{.scenario = "hostile-stream", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = guild.Play(road, [&](double now) {
    if (road.phase < 3) road.Step(now);
    if (road.phase < 2) return false;
    road.told = TimesShown(road.said);
    const bool up = VORN::NetworkManager::inst().isConnectToGameServer();
    lost = lost || !up;
    if (!back && lost && up) backAt = now;
    back = lost && up;
    if (road.phase < 3) return false;
    road.waited = "the game connection lost and made again";
    return back && now > backAt + 2;  // its reconnect request on its way
  });
  ASSERT_TRUE(guild.Done(run, road, 3) && back) << guild.Story(run, road);
  EXPECT_EQ(TimesIn(run.log, "frames in a row did not decode: the stream is out of step"), 1u) << run.log;
  EXPECT_EQ(road.told, 1) << "the join's own reply is told first, once";
  // Made again as a lost connection is: the game server hears the reconnect.
  const auto reconnects = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "Reconnect"; });
  EXPECT_EQ(reconnects.size(), 1u) << run.peers;
}

// The join pressed while the game connection is down (dropped by the server
// after the first join's refusal, before the client reconnects): the player
// reads that the client is not connected, once, and the join pressed once
// the connection is back is answered.
TEST(e2e_guild, AJoinPressedWhileTheGameConnectionIsDownSaysSoOnceAndTheJoinCanBePressedAgain) {
  JoinRoad road;
  road.again = false;
  road.gap = road.retry = 0.3;  // past the button's own interval, inside the second before the reconnect
  std::string down;
  long toldDown = 0;
  vorn::e2e::ScreenRoad guild{.scenario = "hostile-guild-join-down", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = guild.Play(road, [&](double now) {
    if (road.phase < 3) road.Step(now);
    if (road.phase < 2) return false;
    road.told = TimesShown(road.said);
    if (!down.empty()) toldDown = TimesShown(down);
    const bool up = VORN::NetworkManager::inst().isConnectToGameServer();
    switch (road.phase) {
      case 2:
        return false;
      case 3:
        road.waited = "the game connection down";
        if (!up) road.Next(now);
        return false;
      case 4:
        road.waited = "the join pressed while the connection is down and not reopened";
        if (!GameDownAndNotReopening()) return false;
        if (!road.TooSoon(now, nullptr) && vorn::e2e::Tap(vorn::client::GuildRowJoin(kLantern))) {
          road.pressedAt = now;
          road.Next(now);
        }
        return false;
      case 5:
        road.waited = "the not-connected message on the strip";
        if (!IsMessageKey(StripText(), "ERRMSG_NOT_CONNECTED")) return false;
        down = StripText();
        road.Next(now);
        return false;
      case 6:
        road.waited = "the join pressed again once reconnected";
        if (up && now > road.phaseAt + 2 && vorn::e2e::Tap(vorn::client::GuildRowJoin(kLantern))) road.Next(now);
        return false;
      default: {
        road.waited = "the lobby";
        auto* lobby = OpenWindow<VORN::UIPanel_GuildLobby>();
        return lobby && VORN::DataManager::inst()->GuildData().Uid() == kLantern;
      }
    }
  });
  ASSERT_TRUE(guild.Done(run, road, 7)) << guild.Story(run, road);
  EXPECT_EQ(road.told, 1) << "the refusal told once";
  EXPECT_EQ(toldDown, 1) << down;
  EXPECT_EQ(TimesIn(run.log, "GuildJoin could not be sent: the request ends as NOT_CONNECTED"), 1u) << run.log;
  const auto joins = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "GuildJoin"; });
  EXPECT_EQ(joins.size(), 2u) << "the join pressed while down never went out\n" << run.peers;
}

// A web list whose body does not decode, on the screen that asks for it:
// broken at its root, or longer than the verifier takes.
struct WebListCase {
  const char* scenario;
  Menu opens;
  const char* request;
  const char* outcome;  // the web server's, as it answered
};

TEST(e2e_field, AWebListThatDoesNotDecodeSaysSoOnceOnItsScreen) {
  const WebListCase cases[] = {
      {"hostile-guild-list", Menu::GuildMain, "GuildList", "200 corrupted"},
      {"hostile-mail-list", Menu::MailMain, "MailList", "200 corrupted"},
      {"hostile-guild-list-rows", Menu::GuildMain, "GuildList", "200 unchecked 100000 rows of List"},
  };
  for (const WebListCase& c : cases) {
    SCOPED_TRACE(c.scenario);
    vorn::e2e::RoadPhases road;
    road.waited = "the field";
    std::string said;
    long told = 0;
    vorn::e2e::ScreenRoad screen{.scenario = c.scenario, .content = VORN_CLIENT_CONTENT};
    const vorn::e2e::RoadRun run = screen.Play(road, [&](double now) {
      auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
      switch (road.phase) {
        case 0:
          road.waited = "the screen's menu button";
          if (!vorn::client::FieldSettled() || !hud) return false;
          if (!hud->IsOpenDropMenu()) road.Tapped(hud->MenuButton(Menu::DropMenuOpen), now);
          else if (road.Tapped(hud->MenuButton(c.opens), now)) road.Next(now);
          return false;
        case 1:
          road.waited = "the web error on the strip";
          said = StripText();
          if (!IsMessageKey(said, "ERRMSG_WEB_ERROR")) return false;
          road.Next(now);
          return false;
        default:
          road.waited = "a second on the screen";
          told = TimesShown(said);
          return now > road.phaseAt + 1;
      }
    });
    ASSERT_TRUE(screen.Done(run, road, 2)) << screen.Story(run, road);
    EXPECT_EQ(told, 1) << said;
    EXPECT_EQ(TimesIn(run.log, "the reply does not decode") + TimesIn(run.log, "no page (200)"), 1u) << run.log;
    const auto asked = vorn::e2e::Heard(run, "web", [&](const std::string& r) { return r == c.request; });
    ASSERT_FALSE(asked.empty()) << run.peers;
    EXPECT_EQ(asked[0].outcome.rfind(c.outcome, 0), 0u) << asked[0].outcome;
  }
}

// A market or arena list whose first body does not decode: the player reads
// the message once, and the screen asked again shows the list. The market's
// row is pressed again from the item's rows, its trade history's tab from
// another tab; the arena lobby is opened again.
struct AskedAgainCase {
  const char* scenario;
  const char* message;  // the strip's message key
  const char* server;
  const char* request;
  // Presses until the list is asked; true once it is.
  std::function<bool(double now)> ask;
  // Presses back to where the list is asked again.
  std::function<bool(double now)> back;
  // The list shown.
  std::function<bool()> shown;
  // The screen still marks the list as loading (none when it has no mark).
  std::function<bool()> loading;
};

TEST(e2e_field, AMarketOrArenaListThatDoesNotDecodeSaysSoOnceAndIsShownWhenAskedAgain) {
  vorn::client::MarketPresses market;
  vorn::client::MarketPresses historyMarket;  // only its way into the market
  vorn::client::ArenaLobbyPresses arena;
  const auto history = [] {
    auto* panel = OpenWindow<VORN::UIPanel_AuctionMain>();
    return panel ? panel->_transactionHistoryList.Get() : nullptr;
  };
  const AskedAgainCase cases[] = {
      {"hostile-auction-list", "ERRMSG_WEB_ERROR", "auction", "AuctionList",
       [&](double now) {
         market.Step(now);
         return market.phase >= 3;
       },
       [&](double now) {
         auto* panel = OpenWindow<VORN::UIPanel_AuctionMain>();
         auto* buy = panel ? panel->_buyList.Get() : nullptr;
         if (!buy || !buy->IsShowDetailList()) {
           market.phase = 2;  // the material's row again
           return true;
         }
         market.Tapped(buy->_btnPrevList.Get(), now);
         return false;
       },
       [&] { return market.phase >= 4; },
       [&] {
         auto* panel = OpenWindow<VORN::UIPanel_AuctionMain>();
         auto* buy = panel ? panel->_buyList.Get() : nullptr;
         auto* mark = buy ? buy->_imgDetailItemLoadAnim.Get() : nullptr;
         return mark && mark->gameObject()->activeSelf();
       }},
      {"hostile-arena-ranking", "ERRMSG_ARENA_NOT_EXISTS_GAMESERVER", "arena", "ArenaRankingTop50",
       [&](double now) {
         arena.Step(now);
         return arena.phase >= 1;
       },
       [&](double now) {
         auto* lobby = vorn::client::ShownArenaLobby();
         if (!lobby) {
           arena.phase = 0;  // the field menu's arena button again
           return true;
         }
         arena.Tapped(lobby->_backBtn.Get(), now);
         return false;
       },
       [&] { return arena.phase >= 2 && !arena.rankers.empty(); },
       [] { return false; }},
      {"hostile-auction-history", "ERRMSG_WEB_ERROR", "auction", "AuctionHistory",
       [&](double now) {
         auto* panel = OpenWindow<VORN::UIPanel_AuctionMain>();
         if (!panel) {
           historyMarket.phase = 0;
           historyMarket.Step(now);
           return false;
         }
         auto* tab = panel->_tglSellHistory.Get();
         return tab && (tab->isOn() || historyMarket.Tapped(tab, now));
       },
       [&](double now) {
         auto* panel = OpenWindow<VORN::UIPanel_AuctionMain>();
         auto* buy = panel ? panel->_tglBuy.Get() : nullptr;
         if (!buy) return false;
         if (buy->isOn()) return true;
         historyMarket.Tapped(buy, now);
         return false;
       },
       [&] {
         auto* list = history();
         if (!list || !list->_transactionItems) return false;
         size_t rows = 0;
         for (const auto& c : list->_transactionItems->ViewItemList())
           if (auto* row = dynamic_cast<VORN::UISlot_AuctionTransactionHistoryItem*>(c.Get());
               row && vorn::client::Live(row))
             ++rows;
         return rows == 2;
       },
       [&] {
         auto* list = history();
         auto* mark = list ? list->_imgItemLoadAnim.Get() : nullptr;
         return mark && mark->gameObject()->activeSelf();
       }},
  };
  for (const AskedAgainCase& c : cases) {
    SCOPED_TRACE(c.scenario);
    vorn::e2e::RoadPhases road;
    std::string said;
    long told = 0;
    vorn::e2e::ScreenRoad screen{.scenario = c.scenario, .content = VORN_CLIENT_CONTENT};
    const vorn::e2e::RoadRun run = screen.Play(road, [&](double now) {
      if (!said.empty()) told = TimesShown(said);
      switch (road.phase) {
        case 0:
          road.waited = std::string("the ") + c.request + " asked";
          if (c.ask(now)) road.Next(now);
          return false;
        case 1:
          road.waited = std::string("the message ") + c.message + " on the strip";
          said = StripText();
          if (IsMessageKey(said, c.message)) road.Next(now);
          return false;
        case 2:
          // Its loading ends with the message: the next page or press can ask.
          road.waited = "the list's loading mark gone";
          if (c.loading()) return false;
          road.waited = "the way back to the list's press";
          if (!road.TooSoon(now, nullptr) && c.back(now)) road.Next(now);
          return false;
        default:
          road.waited = "the list asked again and shown";
          c.ask(now);
          return c.shown();
      }
    });
    ASSERT_TRUE(screen.Done(run, road, 3)) << screen.Story(run, road);
    EXPECT_EQ(told, 1) << said;
    const auto asked = vorn::e2e::Heard(run, c.server, [&](const std::string& r) { return r == c.request; });
    ASSERT_EQ(asked.size(), 2u) << run.peers;
    EXPECT_EQ(asked[0].outcome.rfind("200 corrupted", 0), 0u) << asked[0].outcome;
  }
}

// A mail page the web server answers only after the client gave it up: past
// the page's own time-out (15 s), its reply, broken or whole, is dropped;
// past the whole try (60 s), the try is given up and asked again, or, held
// past every try, the exchange ends failed. Whichever, the web requests after
// it go and are answered (the guild list's row shows).
TEST(e2e_field, AMailPageAnsweredAfterItsTimeOutLeavesTheLaterWebRequestsFree) {
  const struct {
    const char* scenario;
    const char* outcome;  // the held page's, as the web server answered it
    double held;          // seconds from the field to the last held page's end
    size_t tries;         // of the first category's first page
  } cases[] = {
      {"hostile-mail-late", "200 corrupted", 30, 1},
      {"hostile-mail-late-whole", "200 ", 30, 1},
      {"hostile-mail-late-retried", "200 corrupted", 80, 2},
      {"hostile-mail-held", "200 corrupted", 120, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scenario);
    vorn::e2e::RoadPhases road;
    road.waited = "the field";
    vorn::e2e::ScreenRoad screen{.scenario = c.scenario, .content = VORN_CLIENT_CONTENT, .phaseLimit = c.held + 10};
    const vorn::e2e::RoadRun run = screen.Play(road, [&](double now) {
      VORN::DataManager* dm = VORN::DataManager::inst();
      switch (road.phase) {
        case 0:
          if (vorn::client::FieldSettled()) road.Next(now);
          return false;
        case 1:
          // Held from about a second into the field; given up at 15.
          road.waited = "the held mail page answered";
          if (now > road.phaseAt + c.held && dm && !dm->MailData().IsRefreshing(VORN::eNetMailCategory::NORMAL))
            road.Next(now);
          return false;
        case 2:
          road.waited = "the matching window";
          if (OpenWindow<VORN::UIPanel_GuildMatching>()) road.Next(now);
          else vorn::e2e::PressMenu(road, Menu::GuildMain, now);
          return false;
        default:
          road.waited = "the guild list's row";
          return vorn::client::GuildRowJoin(kLantern) != nullptr;
      }
    });
    ASSERT_TRUE(screen.Done(run, road, 3)) << screen.Story(run, road);
    EXPECT_EQ(TimesIn(run.log, "page timed out (NORMAL)"), 1u) << run.log;
    // Dropped as a page of no refresh: nothing said of it after the time-out.
    EXPECT_EQ(TimesIn(run.log, "no page ("), 0u) << run.log;
    const auto pages = vorn::e2e::Heard(run, "web", [](const std::string& r) { return r == "MailList"; });
    ASSERT_FALSE(pages.empty()) << run.peers;
    EXPECT_EQ(pages[0].outcome.rfind(c.outcome, 0), 0u) << pages[0].outcome;
    const auto firstPage = [](const vorn::test::PeerLogEntry& e) {
      return e.fields.find("ENetMailCategory: 1, Offset: 0") != std::string::npos;
    };
    EXPECT_EQ(static_cast<size_t>(std::count_if(pages.begin(), pages.end(), firstPage)), c.tries) << run.peers;
    const auto lists = vorn::e2e::Heard(run, "web", [](const std::string& r) { return r == "GuildList"; });
    ASSERT_FALSE(lists.empty()) << run.peers;
    EXPECT_GT(lists[0].time, pages[0].time + 20) << "asked after the held page was answered\n" << run.peers;
  }
}

// A list request lost across a reconnect: its reply has no result field to
// tell the lobby, so the manager says it once.
TEST(e2e_dungeon, APartyListLostAcrossAReconnectSaysSoOnceInTheLobby) {
  vorn::client::DungeonPresses road;
  std::string said;
  long told = 0;
  double saidAt = 0;
  vorn::e2e::ScreenRoad dungeon{.scenario = "hostile-dungeon-list-lost", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = dungeon.Play(road, [&](double now) {
    if (road.phase < 2) {
      road.Step(now);
      return false;
    }
    road.waited = "the lost list on the strip";
    if (said.empty() && IsMessageKey(StripText(), "ERRMSG_NOT_CONNECTED")) {
      said = StripText();
      saidAt = now;
    }
    if (!said.empty()) told = TimesShown(said);
    return !said.empty() && now > saidAt + 2 && VORN::NetworkManager::inst().isConnectToGameServer();
  });
  ASSERT_TRUE(dungeon.Done(run, road, 2)) << dungeon.Story(run, road);
  EXPECT_EQ(told, 1) << said;
  const auto lists = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "InstancePartyList"; });
  ASSERT_FALSE(lists.empty()) << run.peers;
  EXPECT_EQ(lists[0].outcome, "reset");
  EXPECT_EQ(TimesIn(run.log, "InstancePartyList was sent on a connection now replaced"), 1u) << run.log;
}

// The dungeon lobby on screen, with the party ids its list shows; null
// before it is up.
VORN::UIEntry_DungeonLobby* ShownLobby(std::vector<uint64_t>& listed) {
  auto* screen = VORN::UIManager::GetWindow<VORN::UIPanel_Dungeon>();
  VORN::UIEntry_DungeonLobby* lobby = screen ? screen->_dungeonLobby.Get() : nullptr;
  if (!lobby || !lobby->_partyList) return nullptr;
  listed.clear();
  for (const auto& row : lobby->_partyList->ItemSetupArgList()) {
    std::shared_ptr<VORN::InstancePartyListInfo> p;
    if (!row.empty() && row[0].TryGet(p) && p) listed.push_back(p->PartyId);
  }
  return lobby;
}

// Once the strip reads `key`: what it said, and the list shown then.
bool StripTells(const std::string& key, const std::vector<uint64_t>& listed, std::string& said,
                std::vector<uint64_t>& keptWhenTold) {
  if (!IsMessageKey(StripText(), key)) return false;
  said = StripText();
  keptWhenTold = listed;
  return true;
}

// The lobby's refresh pressed while the game connection is down (dropped by
// the server after the first list, answered past the refresh time): the
// player reads that the client is not connected, once, the lobby keeps the
// party it listed, and the refresh pressed once reconnected is answered.
TEST(e2e_dungeon, ARefreshPressedWhileTheGameConnectionIsDownSaysSoOnceAndKeepsTheLobbysList) {
  vorn::client::DungeonPresses road;
  std::string said;
  long told = 0;
  std::vector<uint64_t> keptWhenTold, listed;
  vorn::e2e::ScreenRoad dungeon{.scenario = "hostile-dungeon-list-down", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = dungeon.Play(road, [&](double now) {
    if (road.phase < 2) {
      road.Step(now);
      return false;
    }
    VORN::UIEntry_DungeonLobby* lobby = ShownLobby(listed);
    if (!lobby) return false;
    if (!said.empty()) told = TimesShown(said);
    const bool up = VORN::NetworkManager::inst().isConnectToGameServer();
    switch (road.phase) {
      case 2:
        road.waited = "the first list, then the connection down";
        if (!listed.empty() && !up) {
          road.gap = road.retry = 0.3;  // inside the second before the reconnect's try
          road.Next(now);
        }
        return false;
      case 3:
        road.waited = "the refresh pressed while the connection is down and not reopened";
        if (!GameDownAndNotReopening()) return false;
        if (road.Tapped(lobby->_partyListReflashBtn.Get(), now)) road.Next(now);
        return false;
      case 4:
        road.waited = "the not-connected message on the strip";
        if (StripTells("ERRMSG_NOT_CONNECTED", listed, said, keptWhenTold)) road.Next(now);
        return false;
      case 5:
        road.waited = "the refresh pressed again once reconnected";
        if (up && now > road.phaseAt + 2 && road.Tapped(lobby->_partyListReflashBtn.Get(), now)) road.Next(now);
        return false;
      default:
        road.waited = "the second list shown";
        return std::find(listed.begin(), listed.end(), 42u) != listed.end();
    }
  });
  ASSERT_TRUE(dungeon.Done(run, road, 6)) << dungeon.Story(run, road);
  EXPECT_EQ(told, 1) << said;
  EXPECT_EQ(keptWhenTold, (std::vector<uint64_t>{41})) << "the list shown before the press";
  EXPECT_EQ(TimesIn(run.log, "InstancePartyList could not be sent: the request ends as NOT_CONNECTED"), 1u) << run.log;
  const auto lists = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "InstancePartyList"; });
  EXPECT_EQ(lists.size(), 2u) << run.peers;
}

// The lobby's refresh refused by the server's error push in place of the
// list, whatever code the push names: the player reads the refusal once,
// the lobby keeps the party it listed, and the refresh pressed again is
// answered.
TEST(e2e_dungeon, ARefreshRefusedByTheServerSaysSoOnceAndKeepsTheLobbysList) {
  std::vector<std::string> codes(std::begin(kSilentPushCodes), std::end(kSilentPushCodes));
  codes.insert(codes.begin(), "FAIL");
  for (const std::string& code : codes) {
    SCOPED_TRACE(code);
    vorn::client::DungeonPresses road;
    std::string said;
    long told = 0;
    std::vector<uint64_t> keptWhenTold, listed;
    const std::string json = WithPushCode("hostile-dungeon-list-refused", code);
    ASSERT_FALSE(json.empty());
    vorn::e2e::ScreenRoad dungeon{
        .scenario = "hostile-dungeon-list-refused", .json = json, .content = VORN_CLIENT_CONTENT};
    const vorn::e2e::RoadRun run = dungeon.Play(road, [&](double now) {
      if (road.phase < 2) {
        road.Step(now);
        return false;
      }
      VORN::UIEntry_DungeonLobby* lobby = ShownLobby(listed);
      if (!lobby) return false;
      if (!said.empty()) told = TimesShown(said);
      switch (road.phase) {
        case 2:
          road.waited = "the first list";
          if (!listed.empty()) road.Next(now);
          return false;
        case 3:
          road.waited = "the refresh pressed once the refresh time is past";
          if (road.Tapped(lobby->_partyListReflashBtn.Get(), now)) road.Next(now);
          return false;
        case 4:
          road.waited = "the refusal on the strip";
          if (StripTells("ERRMSG_FAIL", listed, said, keptWhenTold)) road.Next(now);
          return false;
        case 5:
          road.waited = "the refresh pressed again";
          if (now > road.phaseAt + 2 && road.Tapped(lobby->_partyListReflashBtn.Get(), now)) road.Next(now);
          return false;
        default:
          road.waited = "the second list shown";
          return std::find(listed.begin(), listed.end(), 42u) != listed.end();
      }
    });
    ASSERT_TRUE(dungeon.Done(run, road, 6)) << dungeon.Story(run, road);
    EXPECT_EQ(told, 1) << said;
    EXPECT_EQ(keptWhenTold, (std::vector<uint64_t>{41})) << "the list shown before the press";
    const auto lists = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "InstancePartyList"; });
    EXPECT_EQ(lists.size(), 3u) << run.peers;
  }
}

// The field's party list refused, and lost across a reconnect: the popup
// says why, and the list asked again with its refresh shows the field's party.
TEST(e2e_field, APartyListRefusedOrLostSaysWhyInThePopupAndIsShownWhenAskedAgain) {
  const struct {
    const char* scenario;
    const char* said;
    const char* outcome;  // of the first list at the game peer
  } cases[] = {
      {"hostile-party-list-refused", "ERRMSG_FAIL", "#1330 sNetRecv_PartyList { Result: FAIL"},
      {"hostile-party-list-lost", "ERRMSG_NOT_CONNECTED", "reset"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scenario);
    vorn::e2e::RoadPhases road;
    road.waited = "the field";
    std::string said;
    long told = 0;
    size_t emptyWhenTold = 0;
    std::vector<uint64_t> listed;
    vorn::e2e::ScreenRoad screen{.scenario = c.scenario, .content = VORN_CLIENT_CONTENT};
    const vorn::e2e::RoadRun run = screen.Play(road, [&](double now) {
      auto* list = OpenWindow<VORN::UIPopup_PartyList>();
      if (!said.empty()) told = TimesShown(said);
      switch (road.phase) {
        case 0: {
          if (!vorn::client::FieldSettled()) return false;
          road.waited = "the party list";
          if (list) {
            road.Next(now);
            return false;
          }
          auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
          if (hud && hud->_charGroupUI) road.Tapped(hud->_charGroupUI->_btnParty.Get(), now);
          return false;
        }
        case 1:
          road.waited = std::string("the popup's ") + c.said;
          if (!IsMessageKey(StripText(), c.said)) return false;
          said = StripText();
          emptyWhenTold = list && list->_partyList ? list->_partyList->Parties().size() : 99;
          road.Next(now);
          return false;
        case 2:
          road.waited = "the list's refresh";
          if (list && VORN::NetworkManager::inst().isConnectToGameServer() && road.Tapped(list->_btnRefresh.Get(), now))
            road.Next(now);
          return false;
        default:
          road.waited = "the field's party listed";
          if (!list || !list->_partyList) return false;
          listed.clear();
          for (const auto& p : list->_partyList->Parties()) listed.push_back(p->PartyId);
          return !listed.empty();
      }
    });
    ASSERT_TRUE(screen.Done(run, road, 3)) << screen.Story(run, road);
    EXPECT_EQ(told, 1) << said;
    EXPECT_EQ(emptyWhenTold, 0u);
    EXPECT_EQ(listed, std::vector<uint64_t>{61});
    const auto lists = vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "PartyList"; });
    ASSERT_GE(lists.size(), 2u) << run.peers;
    EXPECT_EQ(lists[0].outcome.rfind(c.outcome, 0), 0u) << lists[0].outcome;
  }
}

// A world entry whose balances no server holds: the negative one is logged
// and shown as 0, and a total over the largest balance stays at it.
TEST(e2e_field, AWorldEntryWithANegativeBalanceLogsItAndShowsItAsZero) {
  using C = VORN::eNetCurrencyType;
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  struct Shown {
    C type;
    int64_t amount = -1;
  };
  Shown shown[] = {{C::FESO_FREE}, {C::FESO_CHARGED}, {C::FESO}, {C::VIS_CHARGED}, {C::VIS_FREE}, {C::VIS}};
  vorn::e2e::ScreenRoad screen{.scenario = "hostile-world-balance", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = screen.Play(road, [&](double now) {
    VORN::DataManager* dm = VORN::DataManager::inst();
    if (!vorn::client::FieldSettled() || !dm) return false;
    for (Shown& s : shown) s.amount = dm->GetCurrencyCount(s.type);
    road.Next(now);
    return true;
  });
  ASSERT_TRUE(screen.Done(run, road, 1)) << screen.Story(run, road);
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  const int64_t wanted[] = {0, 70, 70, kMax, 1, kMax};
  for (size_t i = 0; i < std::size(shown); ++i)
    EXPECT_EQ(shown[i].amount, wanted[i]) << VORN::EnumNameeNetCurrencyType(shown[i].type);
  EXPECT_EQ(TimesIn(run.log, "Currency FESO_FREE: the server gives a balance of -500; shown as 0"), 1u) << run.log;
}

// A monster the server moves to no place at all: the move is refused, the
// slime stays where it stood and the hunt goes on to the field's end.
TEST(e2e_field, AMonsterMovedToAPlaceThatIsNotANumberKeepsItsPlaceAndTheHuntGoesOn) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-nan-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  vorn::client::Player::Options options{true, nullptr};
  options.playField = true;
  // Every frame: slime 301's record holds a place.
  bool seen = false, placeless = false;
  vorn::e2e::Script script;
  script.each = [&](double) {
    VORN::DataManager* dm = VORN::DataManager::inst();
    const auto* slime = dm ? dm->MonsterPawnDatas().Find(301) : nullptr;
    if (!slime || !*slime) return;
    seen = true;
    const engine::Vector3& at = (*slime)->Position();
    placeless = placeless || !std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z);
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("hostile-field-nan"), options, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.finished) << run.failure << "\n" << run.peers;
  const bool done = std::any_of(run.lines.begin(), run.lines.end(),
                                [](const std::string& l) { return l.find("  field done ") != std::string::npos; });
  EXPECT_TRUE(done) << run.peers;
  EXPECT_EQ(TimesIn(run.log, "SetupNtfyPkt_Move : pawn 301 moved to (NaN"), 1u) << run.log;
  EXPECT_TRUE(seen);
  EXPECT_FALSE(placeless) << "the slime's record took the place that is not a number";
  // Refused before the pawn: it never counts as a pawn whose place the server keeps from the hunt.
  EXPECT_EQ(TimesIn(run.log, "for pawn 301 (NaN"), 0u) << run.log;
  // Hit again after the move it refused: the first hit carried the move.
  size_t castsAt301 = 0;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request == "CastSkill" && e.fields.find("TargetActorIdList: [301]") != std::string::npos)
      ++castsAt301;
  EXPECT_GT(castsAt301, 1u) << run.peers;
}

}  // namespace
