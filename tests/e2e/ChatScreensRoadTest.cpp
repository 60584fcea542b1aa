// The chat window played as a player plays it in the booted client on the
// field, against the local chat hub: the window from the community strip's
// chat button, its world tab, which also picks the world channel, a line
// typed and entered; the hub relays it back as a world line, which the
// window's list shows under the family's name. Whispers by name to a family
// the hub knows and to one it does not, that family blocked from its line's
// card, and its next answer kept out of the window; the block list then
// unblocks it from its row. Another player's refine the hub announces shows
// on the rare success strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/chat/ChatLog.h"
#include "net/chat/NetWSChatClient.h"
#include "net/tcp/NetworkManager.h"
#include "apps/vorn-client/ItemPresses.h"
#include "state/DataManager.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/gen/cSystemValueTable.h"
#include "tests/e2e/RoadPlay.h"
#include "tests/e2e/ScreenRoad.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UISystem_NoticeMessage.h"
#include "ui/hud/community/UIEntry_Community.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/chat/ChatPanels.h"
#include "ui/screens/chat/ChatRules.h"
#include "ui/screens/chat/UIEntry_ChatScroll.h"
#include "ui/screens/chat/UIPopup_ChatMain.h"
#include "ui/screens/chat/UISlot_ChatLog.h"
#include "ui/screens/event/UIPopup_Toast_Rewad_Mini.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/screens/items/inventory/UIPopup_InventoryMain_New.h"
#include "ui/screens/items/tooltip/UIEntry_ItemTooltipGroupBtn.h"

namespace {

using namespace VORN;
using vorn::client::Live;

constexpr const char* kRoadLine = "Anyone for the slime hunt by the road?";

UIPopup_ChatMain* ShownChatWindow() {
  auto* w = UIManager::GetWindow<UIPopup_ChatMain>();
  return w && UIManager::HasOpenWindow<UIPopup_ChatMain>() && w->gameObject()->activeInHierarchy() ? w : nullptr;
}

UIEntry_Community* ChatStrip() {
  auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
  return hud ? hud->_communityUI.Get() : nullptr;
}

// On the settled field the community strip's chat button opens the chat
// window; true once it shows.
bool ChatWindowOpened(vorn::e2e::RoadPhases& road, double now) {
  UIEntry_Community* strip = ChatStrip();
  if (!vorn::client::FieldSettled() || !strip) return false;
  if (ShownChatWindow()) return true;
  road.Tapped(strip->_btnChat.Get(), now);
  return false;
}

// The shown chat window's `tab` pressed until the window prints `type`
// (and, when given, sends on `sends`).
bool ChatTabPicked(vorn::e2e::RoadPhases& road, double now, eChatType type,
                   engine::Ref<Arvelin::UIToggle> UIPopup_ChatMain::*tab, std::optional<eNetChatType> sends = {}) {
  UIPopup_ChatMain* w = ShownChatWindow();
  DataManager* dm = DataManager::inst();
  if (!w || !dm) return false;
  if (dm->PrintChatType() == type && (!sends || dm->InputChatType() == *sends)) return true;
  road.Tapped((w->*tab).Get(), now);
  return false;
}

// A line the window or a strip keeps whole with no-break spaces, read as words.
std::string AsWords(std::string line) {
  for (size_t at = line.find("\xC2\xA0"); at != std::string::npos; at = line.find("\xC2\xA0", at))
    line.replace(at, 2, " ");
  return line;
}

// The window's shown cell that carries the line as its label writes it, null while none does.
UISlot_ChatLog* WindowLineOf(UIPopup_ChatMain* w, const std::string& text) {
  if (!w || !w->_entryChat || !w->_entryChat->_loopScroll) return nullptr;
  const std::string line = chat::MsgText(text);
  for (const auto& cell : w->_entryChat->_loopScroll->ViewItemList())
    if (auto* s = dynamic_cast<UISlot_ChatLog*>(cell.Get());
        s && s->gameObject()->activeInHierarchy() && s->_msgText().find(line) != std::string::npos)
      return s;
  return nullptr;
}

// The window's shown cells that carry the line.
size_t WindowLinesOf(UIPopup_ChatMain* w, const std::string& text) {
  size_t n = 0;
  if (!w || !w->_entryChat || !w->_entryChat->_loopScroll) return 0;
  const std::string line = chat::MsgText(text);
  for (const auto& cell : w->_entryChat->_loopScroll->ViewItemList())
    if (auto* s = dynamic_cast<UISlot_ChatLog*>(cell.Get());
        s && s->gameObject()->activeInHierarchy() && s->_msgText().find(line) != std::string::npos)
      ++n;
  return n;
}

struct ChatRoad : vorn::e2e::RoadPhases {
  // The tab pressed, what it shows and the channel it sends on.
  engine::Ref<Arvelin::UIToggle> UIPopup_ChatMain::*tab = &UIPopup_ChatMain::_tglPrintWorld;
  eChatType shows = eChatType::WORLD;
  eNetChatType sends = eNetChatType::WORLD;
  // The line typed, and the line the window and the tab's log are read for.
  std::string typed = kRoadLine, expected = kRoadLine;
  std::string windowLine, family;
  eChatType lineType = eChatType::NONE;
  uint64_t lineUid = 0;

  bool Step(double now) {
    auto* w = ShownChatWindow();
    DataManager* dm = DataManager::inst();
    switch (phase) {
      case 0:
        waited = "the chat button of the community strip";
        if (ChatWindowOpened(*this, now)) Next(now);
        return false;
      case 1:
        // A tab shows its channel's lines and sends on that channel.
        waited = "the tab";
        if (ChatTabPicked(*this, now, shows, tab, sends)) Next(now);
        return false;
      case 2:
        waited = "the line entered";
        if (!w || !w->_inputMessageField) return false;
        w->_inputMessageField->SetText(typed);
        if (Tapped(w->_btnEnter.Get(), now)) Next(now);
        return false;
      default: {
        UISlot_ChatLog* cell = WindowLineOf(w, expected);
        size_t logged = 0;
        if (dm)
          for (const auto& l : dm->ChatTypeLog()[shows]) logged += l._message.value_or("") == expected;
        waited = "the relayed line in the window (" + std::to_string(logged) + " in the tab's log)";
        if (!cell || !dm) return false;
        windowLine = cell->_msgText();
        lineType = cell->chatData()._chatType;
        lineUid = cell->chatData()._userUid;
        family = dm->FamilyName();
        return true;
      }
    }
  }
};

TEST(e2e_field, AWorldLineEnteredInTheChatWindowComesBackThroughTheHubToItsList) {
  ChatRoad road;
  road.waited = "the field";
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "field-team", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 200);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << " waiting for " << road.waited << "\n"
      << run.peers << run.log;
  EXPECT_EQ(road.lineType, eChatType::WORLD);
  EXPECT_NE(road.lineUid, 0u) << "the hub names the sender by the family's uid";
  EXPECT_FALSE(road.family.empty());
  EXPECT_NE(road.windowLine.find(chat::MsgText(road.family)), std::string::npos) << road.windowLine;
  // The hub heard one world line, and the client asked it nothing it lacks.
  size_t world = 0;
  for (const auto& e : run.peerEntries) {
    if (e.server != "chat") continue;
    world += e.request == "ChatWorld";
    EXPECT_NE(e.request, "ChatTerrain") << "the line went out on the channel picked";
  }
  EXPECT_EQ(world, 1u) << run.peers;
  EXPECT_EQ(run.log.find("Method does not exist"), std::string::npos);
}

// The hub drops every connection as the first world line reaches it: that
// line is lost, the client's hub connects again on its own, signs the family
// in again and enters its channels again, and the next line entered comes
// back to the window.
TEST(e2e_field, AfterTheHubDropsTheConnectionTheChatSignsInAgainAndTheNextLineComesBack) {
  constexpr const char* kAgain = "Back again: who is at the mill?";
  const nlohmann::json doc = {{"base", "field-team"},
                              {"servers", nlohmann::json::object()},
                              {"chat", {{"chat", {{"dropOn", "ChatWorld"}}}}}};
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  size_t firstShown = 99;
  std::string againShown;
  double sentAt = 0;
  vorn::e2e::ScreenRoad field{.scenario = "hub-drop", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto enter = [&](const char* line, double now) {
    auto* w = ShownChatWindow();
    if (!w || !w->_inputMessageField) return false;
    w->_inputMessageField->SetText(line);
    return road.Tapped(w->_btnEnter.Get(), now);
  };
  const auto step = [&](double now) {
    auto* w = ShownChatWindow();
    switch (road.phase) {
      case 0:
        road.waited = "the chat window";
        if (ChatWindowOpened(road, now)) road.Next(now);
        return false;
      case 1:
        road.waited = "the world tab";
        if (ChatTabPicked(road, now, eChatType::WORLD, &UIPopup_ChatMain::_tglPrintWorld, eNetChatType::WORLD))
          road.Next(now);
        return false;
      case 2:
        road.waited = "the first line entered";
        if (enter(kRoadLine, now)) {
          sentAt = now;
          road.Next(now);
        }
        return false;
      case 3:
        // The hub's own schedule: a new try at once, the sign-in a second later.
        road.waited = "a while for the hub to come back";
        if (now > sentAt + 6) road.Next(now);
        return false;
      case 4:
        road.waited = "the next line entered";
        firstShown = WindowLinesOf(w, kRoadLine);
        if (enter(kAgain, now)) road.Next(now);
        return false;
      default: {
        road.waited = "the next line back in the window";
        UISlot_ChatLog* cell = WindowLineOf(w, kAgain);
        if (!cell) return false;
        againShown = cell->_msgText();
        return true;
      }
    }
  };
  const vorn::e2e::RoadRun run = field.Play(road, step);
  ASSERT_TRUE(field.Done(run, road, 5)) << field.Story(run, road);
  EXPECT_EQ(firstShown, 0u) << "the dropped line never came back";
  EXPECT_NE(againShown.find(chat::MsgText(kAgain)), std::string::npos) << againShown;
  // What the hub heard, in order: each session signed in and entered the world channel before its line.
  std::vector<std::string> heard;
  for (const auto& e : run.peerEntries)
    if (e.server == "chat" && (e.request == "AuthWithBlockList" || e.request == "EnterWorld" || e.request == "ChatWorld"))
      heard.push_back(e.request);
  EXPECT_EQ(heard, (std::vector<std::string>{"AuthWithBlockList", "EnterWorld", "ChatWorld", "AuthWithBlockList",
                                             "EnterWorld", "ChatWorld"}))
      << run.peers;
}

// A chat line the game server relays is only logged: the chat window shows
// the hub's lines, and no tab holds the game server's.
TEST(e2e_field, AChatLineTheGameServerPushesIsShownNowhereWhileTheHubsLineIs) {
  constexpr const char* kRelayed = "Three slimes left by the mill.";
  const nlohmann::json push = {{"push", "NtfyChat"},
                               {"message", {{"Type", "WORLD"}, {"UserName", "Vesk"}, {"Msg", kRelayed}}}};
  const nlohmann::json doc = {{"base", "field-team"},
                              {"servers", {{"game", {{"NtfyMapLoadComPlete", {{{"pushes", {push}}}}}}}}}};
  ChatRoad road;
  road.waited = "the field";
  vorn::e2e::ScreenRoad field{.scenario = "game-chat-push", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  size_t relayedShown = 99, relayedLogged = 99;
  const vorn::e2e::RoadRun run = field.Play(road, [&](double now) {
    if (!road.Step(now)) return false;
    relayedShown = WindowLinesOf(ShownChatWindow(), kRelayed);
    relayedLogged = 0;
    for (const auto& [type, lines] : DataManager::inst()->ChatTypeLog())
      for (const auto& l : lines) relayedLogged += l._message.value_or("").find(kRelayed) != std::string::npos;
    return true;
  });
  ASSERT_TRUE(field.Done(run, road, 3)) << field.Story(run, road);
  EXPECT_NE(road.windowLine.find(chat::MsgText(road.family)), std::string::npos) << "the hub's line shows";
  EXPECT_EQ(relayedShown, 0u) << "the game server's line is not in the window";
  EXPECT_EQ(relayedLogged, 0u) << "nor in any tab's log";
  // The push reached the client: its frame left the game server.
  EXPECT_NE(run.peers.find("NtfyChat"), std::string::npos) << run.peers;
}

// The chat hub is down for the whole play: the failed connection is told to
// the login server, a world line entered in the chat window is not sent, and
// the player is asked to try again.
TEST(e2e_field, AWorldLineEnteredWhileTheChatHubIsDownAsksThePlayerToTryAgain) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string strip, expected;
  const nlohmann::json doc = {{"base", "field-team"},
                              {"servers", nlohmann::json::object()},
                              {"chat", {{"chat", {{"down", true}}}}}};
  vorn::e2e::ScreenRoad field{.scenario = "hub-down", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    auto* w = ShownChatWindow();
    switch (road.phase) {
      case 0:
        road.waited = "the chat window";
        if (ChatWindowOpened(road, now)) road.Next(now);
        return false;
      case 1:
        road.waited = "the world tab";
        if (ChatTabPicked(road, now, eChatType::WORLD, &UIPopup_ChatMain::_tglPrintWorld, eNetChatType::WORLD))
          road.Next(now);
        return false;
      case 2:
        road.waited = "the line entered";
        if (!w || !w->_inputMessageField) return false;
        w->_inputMessageField->SetText(kRoadLine);
        if (road.Tapped(w->_btnEnter.Get(), now)) road.Next(now);
        return false;
      default:
        road.waited = "the message to try again";
        expected = TableManager::GetLocalizeString("ERRMSG_TRY_AGAIN");
        strip = vorn::e2e::StripText();
        return strip == expected;
    }
  };
  const vorn::e2e::RoadRun run = field.Play(road, step);
  ASSERT_TRUE(field.Done(run, road, 3)) << field.Story(run, road) << "\nstrip: " << strip;
  EXPECT_FALSE(expected.empty());
  for (const auto& e : run.peerEntries) EXPECT_NE(e.server, "chat") << e.request << ": the hub took no connection";
  // The failed connection is reported to the login server, once however often it fails.
  size_t reports = 0;
  for (const auto& e : vorn::e2e::Heard(run, "login", [](const std::string& r) { return r == "LogClient"; }))
    reports += e.fields.find("LogType: \"CHAT\"") != std::string::npos;
  EXPECT_EQ(reports, 1u) << run.peers;
}

// A line typed past the chat's length keeps only what fits, and that is what
// the hub hears and relays; a second line entered before the chat's delay
// has run is not sent, and the system tab asks the player to try again.
TEST(e2e_field, ALineTypedPastTheChatsLengthIsCutAndALineTooSoonAfterItWaits) {
  const std::string typed = std::string(kRoadLine) + " Bring potions, the big one hits hard.";
  constexpr const char* kTooSoon = "And bring a healer.";
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  int32_t limit = 0;
  std::string fits, shown, refusal;
  bool wholeShown = false;
  vorn::e2e::ScreenRoad field{.scenario = "field-team", .content = VORN_CLIENT_CONTENT};
  const auto enter = [&](const std::string& line, double now) {
    auto* w = ShownChatWindow();
    if (!w || !w->_inputMessageField) return false;
    w->_inputMessageField->SetText(line);
    return road.Tapped(w->_btnEnter.Get(), now);
  };
  const auto step = [&](double now) {
    auto* w = ShownChatWindow();
    switch (road.phase) {
      case 0:
        road.waited = "the chat window";
        if (ChatWindowOpened(road, now)) road.Next(now);
        return false;
      case 1:
        road.waited = "the world tab";
        if (ChatTabPicked(road, now, eChatType::WORLD, &UIPopup_ChatMain::_tglPrintWorld, eNetChatType::WORLD))
          road.Next(now);
        return false;
      case 2:
        road.waited = "the long line entered";
        if (const auto* values = TableManager::systemValueTable())
          limit = values->TryGetInt32("CHATTING_MAX_INPUT_TEXT", 0);
        fits = limit > 0 ? typed.substr(0, static_cast<size_t>(limit)) : typed;
        if (enter(typed, now)) road.Next(now);
        return false;
      case 3:
        road.waited = "the next line entered at once";
        if (enter(kTooSoon, now)) road.Next(now);
        return false;
      case 4: {
        road.waited = "the cut line back in the window";
        UISlot_ChatLog* cell = WindowLineOf(w, fits);
        if (!cell) return false;
        shown = cell->_msgText();
        wholeShown = WindowLineOf(w, typed) != nullptr;
        road.Next(now);
        return false;
      }
      case 5:
        road.waited = "the system tab";
        if (ChatTabPicked(road, now, eChatType::SYSTEM, &UIPopup_ChatMain::_tglPrintSystem)) road.Next(now);
        return false;
      default: {
        road.waited = "the line asking to try again";
        UISlot_ChatLog* cell = WindowLineOf(w, TableManager::GetLocalizeString("ERRMSG_TRY_AGAIN"));
        if (!cell) return false;
        refusal = cell->_msgText();
        return true;
      }
    }
  };
  const vorn::e2e::RoadRun run = field.Play(road, step);
  ASSERT_TRUE(field.Done(run, road, 6)) << field.Story(run, road);
  ASSERT_GT(limit, 0) << "the chat has a length";
  ASSERT_LT(static_cast<size_t>(limit), typed.size());
  EXPECT_FALSE(wholeShown) << shown;
  EXPECT_FALSE(refusal.empty());
  // The hub heard the cut line once, and nothing of the line entered too soon.
  using J = nlohmann::json;
  std::vector<J> heard;
  for (const auto& e : run.peerEntries)
    if (e.server == "chat" && e.request == "ChatWorld") heard.push_back(J::parse(e.fields, nullptr, false));
  EXPECT_EQ(heard, (std::vector<J>{J::array({fits})})) << run.peers;
}

// Lines entered faster than the chat's delay: the second and third within it
// go nowhere and are answered by one system line asking to try again; the
// next one after the delay goes out.
TEST(e2e_field, LinesEnteredWithinTheChatDelayStayUnsentAndAreToldOnceToTryAgain) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  const nlohmann::json doc = {{"base", "field-team"}, {"patch", "chat-delay"}, {"servers", nlohmann::json::object()}};
  vorn::e2e::ScreenRoad field{.scenario = "chat-delay", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const std::string tryAgain = TableManager::GetLocalizeString("ERRMSG_TRY_AGAIN");
  const auto told = [&] {
    size_t n = 0;
    if (DataManager* dm = DataManager::inst())
      for (const auto& l : dm->ChatTypeLog()[eChatType::SYSTEM]) n += l._message.value_or("") == tryAgain;
    return n;
  };
  size_t toldWithin = 0, toldAfter = 0;
  double firstAt = -1, lastAt = -1;
  const auto enter = [&](UIPopup_ChatMain* w, const char* line, double now) {
    if (!w || !w->_inputMessageField) return false;
    w->_inputMessageField->SetText(line);
    return road.Tapped(w->_btnEnter.Get(), now);
  };
  const auto step = [&](double now) {
    auto* w = ShownChatWindow();
    road.gap = road.retry = 0.5;
    switch (road.phase) {
      case 0:
        road.waited = "the chat window";
        if (ChatWindowOpened(road, now)) road.Next(now);
        return false;
      case 1:
        road.waited = "the world tab";
        if (ChatTabPicked(road, now, eChatType::WORLD, &UIPopup_ChatMain::_tglPrintWorld, eNetChatType::WORLD))
          road.Next(now);
        return false;
      case 2:
      case 3:
      case 4:
        road.waited = "a line entered";
        if (enter(w, road.phase == 2 ? kRoadLine : "Too soon", now)) {
          if (road.phase == 2) firstAt = now;
          road.Next(now);
        }
        return false;
      case 5:
        road.waited = "the delay over";
        toldWithin = told();
        if (now < firstAt + 5) return false;
        if (enter(w, "In time", now)) {
          lastAt = now;
          road.Next(now);
        }
        return false;
      default:
        road.waited = "a moment after the last line";
        toldAfter = told();
        if (now < road.phaseAt + 2) return false;
        road.Next(now);
        return true;
    }
  };
  const vorn::e2e::RoadRun run = field.Play(road, step);
  ASSERT_TRUE(field.Done(run, road, 7)) << field.Story(run, road);
  EXPECT_LT(lastAt - firstAt, 8);
  EXPECT_EQ(toldWithin, 1u) << "told once however often the player tries";
  EXPECT_EQ(toldAfter, 1u);
  std::vector<std::string> lines;
  for (const auto& e : run.peerEntries)
    if (e.server == "chat" && e.request == "ChatWorld")
      lines.push_back(e.fields.find("Too soon") != std::string::npos ? "too soon" : e.fields.find("In time") != std::string::npos ? "in time" : "first");
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "in time"})) << run.peers;
}

// The chat settings: the world channel turned off and confirmed is kept;
// reopened, the panel shows it off; its reset turns every channel on, and
// closing without confirming puts back what was kept.
TEST(e2e_field, TheChatSettingsKeepAConfirmedChannelOffAndAResetClosedUnconfirmedPutsItBack) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  const auto settings = []() -> UIEntry_ChatSetting* {
    auto* w = ShownChatWindow();
    auto* s = w ? w->_uiChatSetting.Get() : nullptr;
    return s && vorn::client::Live(s) ? s : nullptr;
  };
  const auto worldKept = [] {
    DataManager* dm = DataManager::inst();
    return dm && (static_cast<int32_t>(dm->ChatTypeFlag()) & static_cast<int32_t>(eChatType::WORLD)) != 0;
  };
  bool keptAfterConfirm = true, shownOnReopen = true, allOnAfterReset = false, shownAfterClose = true,
       keptAfterClose = true;
  const auto step = [&](double now) {
    auto* w = ShownChatWindow();
    UIEntry_ChatSetting* s = settings();
    switch (road.phase) {
      case 0:
        road.waited = "the chat window";
        if (ChatWindowOpened(road, now)) road.Next(now);
        return false;
      case 1:
      case 3:
        road.waited = "the settings panel";
        if (s) road.Next(now);
        else if (w) road.Tapped(w->_btnSetting.Get(), now);
        return false;
      case 2:
        road.waited = "the world channel off and confirmed";
        if (!s) {
          keptAfterConfirm = worldKept();
          road.Next(now);
        } else if (s->_tglWorld->isOn()) {
          road.Tapped(s->_tglWorld.Get(), now);
        } else {
          road.Tapped(s->_btnConfirm.Get(), now);
        }
        return false;
      case 4: {
        road.waited = "the reset";
        if (!s) return false;
        if (road.pressedOn != s->_btnReset.Get()) {
          shownOnReopen = s->_tglWorld->isOn();
          road.Tapped(s->_btnReset.Get(), now);
          return false;
        }
        bool all = true;
        for (auto* t : {s->_tglZone.Get(), s->_tglWorld.Get(), s->_tglParty.Get(), s->_tglGuild.Get(),
                        s->_tglWhisper.Get(), s->_tglSystem.Get()})
          all = all && t && t->isOn();
        if (!all) return false;
        allOnAfterReset = true;
        road.Next(now);
        return false;
      }
      case 5:
        road.waited = "the panel closed unconfirmed";
        if (!s) {
          keptAfterClose = worldKept();
          road.Next(now);
          return false;
        }
        shownAfterClose = s->_tglWorld->isOn();
        road.Tapped(s->_btnClose.Get(), now);
        return false;
      default:
        if (w && w->_uiChatSetting) shownAfterClose = w->_uiChatSetting->_tglWorld->isOn();
        return true;
    }
  };
  vorn::e2e::ScreenRoad field{.scenario = "field-team", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = field.Play(road, step);
  ASSERT_TRUE(field.Done(run, road, 6)) << field.Story(run, road);
  EXPECT_FALSE(keptAfterConfirm);
  EXPECT_FALSE(shownOnReopen);
  EXPECT_TRUE(allOnAfterReset);
  EXPECT_FALSE(shownAfterClose) << "the toggles show what was kept again";
  EXPECT_FALSE(keptAfterClose);
}

// The map's and the party's tabs as the world's: the line goes out on the
// tab's channel and the hub's relay of it shows in the window.
TEST(e2e_field, ALineEnteredOnTheMapsOrThePartysTabComesBackThroughTheHubToItsList) {
  const struct {
    const char* scenario;
    engine::Ref<Arvelin::UIToggle> UIPopup_ChatMain::*tab;
    eChatType shows;
    eNetChatType sends;
    const char* heard;
  } cases[] = {
      {"field-team", &UIPopup_ChatMain::_tglPrintZone, eChatType::TERRAIN, eNetChatType::TERRAIN, "ChatTerrain"},
      {"party-pushed", &UIPopup_ChatMain::_tglPrintParty, eChatType::PARTY, eNetChatType::PARTY, "ChatParty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heard);
    ChatRoad road;
    road.tab = c.tab;
    road.shows = c.shows;
    road.sends = c.sends;
    road.waited = "the field";
    std::string failure;
    const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
        c.scenario, VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 200);
    ASSERT_TRUE(run.failure.empty() && failure.empty())
        << run.failure << failure << "\nphase " << road.phase << " waiting for " << road.waited << "\n"
        << run.peers << run.log;
    EXPECT_EQ(road.lineType, c.shows);
    EXPECT_NE(road.lineUid, 0u) << "the hub names the sender by the family's uid";
    EXPECT_NE(road.windowLine.find(chat::MsgText(road.family)), std::string::npos) << road.windowLine;
    std::vector<std::string> lines;
    for (const auto& e : run.peerEntries)
      if (e.server == "chat" && e.request.rfind("Chat", 0) == 0) lines.push_back(e.request);
    EXPECT_EQ(lines, std::vector<std::string>{c.heard}) << run.peers;
  }
}

constexpr const char* kNobody = "Nobody";
constexpr const char* kBrannoc = "Brannoc";  // the hub's other family
constexpr uint64_t kBrannocUid = 6200001;
constexpr const char* kToNobody = "Anyone there?";
constexpr const char* kAsk = "Where are you camped?";
constexpr const char* kAgain = "Still at the bridge?";
constexpr const char* kAnswer = "At the old bridge, come over.";

struct WhisperRoad : vorn::e2e::RoadPhases {
  std::string refusal = TableManager::GetLocalizeString("ERRMSG_NOT_EXIST_FAMILY");
  size_t askShown = 0, answersShown = 0, answerNamed = 0, againShown = 0, answersAfterBlock = 0;
  size_t refusalsInAll = 0;
  std::string blockedName, blockRowName;
  bool blocked = false, unblocked = false;

  // Types the line for `name` into the whisper fields and enters it.
  bool Whisper(UIPopup_ChatMain* w, const char* name, const char* line, double now) {
    if (!w || !w->_inputMessageField || !w->_inputNameField || !Live(w->_inputNameField.Get())) return false;
    w->_inputNameField->SetText(name);
    w->_inputMessageField->SetText(line);
    return Tapped(w->_btnEnter.Get(), now);
  }

  bool Step(double now) {
    auto* w = ShownChatWindow();
    DataManager* dm = DataManager::inst();
    switch (phase) {
      case 0:
        waited = "the chat button of the community strip";
        if (ChatWindowOpened(*this, now)) Next(now);
        return false;
      case 1:
        waited = "the whisper tab";
        if (ChatTabPicked(*this, now, eChatType::WHISPER, &UIPopup_ChatMain::_tglPrintWhisper, eNetChatType::WHISPER))
          Next(now);
        return false;
      case 2:
        waited = "a whisper to a name the hub does not know";
        if (Whisper(w, kNobody, kToNobody, now)) Next(now);
        return false;
      case 3: {
        size_t refusals = 0;
        if (dm)
          for (const auto& l : dm->ChatTypeLog()[eChatType::SYSTEM]) refusals += l._message.value_or("") == refusal;
        waited = "the hub's refusal line";
        // A second apart from the last line, past the input delay.
        if (refusals == 1 && now > phaseAt + 2 && Whisper(w, kBrannoc, kAsk, now)) Next(now);
        return false;
      }
      case 4: {
        waited = "Brannoc's answer in the whisper tab";
        UISlot_ChatLog* answer = WindowLineOf(w, kAnswer);
        if (!answer) return false;
        if (!askShown) {
          // A frame for the hub's answer to the player's own whisper.
          if (now < phaseAt + 2) return false;
          askShown = WindowLinesOf(w, kAsk);
          answersShown = WindowLinesOf(w, kAnswer);
          answerNamed = answer->_msgText().find(chat::MsgText(kBrannoc)) != std::string::npos;
        }
        // The sender's line opens the card of the family.
        if (w->_uiChatInfo && Live(w->_uiChatInfo.Get())) Next(now);
        else Tapped(answer, now);
        return false;
      }
      case 5:
        waited = "Brannoc on the block list";
        if (!w || !w->_uiChatInfo || !dm) return false;
        if (dm->BlockUsers().ContainsKey(kBrannocUid)) {
          blocked = true;
          dm->BlockUsers().TryGetValue(kBrannocUid, blockedName);
          Next(now);
        } else if (pressedAt < phaseAt) {
          Tapped(w->_uiChatInfo->_btnCutOff.Get(), now);
        }
        return false;
      case 6:
        waited = "a whisper to the blocked family";
        if (now > phaseAt + 2 && Whisper(w, kBrannoc, kAgain, now)) Next(now);
        return false;
      case 7:
        waited = "the own line shown";
        if (!WindowLinesOf(w, kAgain)) return false;
        // The send answered, which the hub does after the family's answer; then time for the window to redraw.
        if (NetworkManager::inst()._chatClient().PendingInvocations() != 0) return false;
        if (now < phaseAt + 4) return false;
        againShown = WindowLinesOf(w, kAgain);
        answersAfterBlock = WindowLinesOf(w, kAnswer);
        Next(now);
        return false;
      case 8:
        waited = "the all tab";
        if (!w || !dm) return false;
        if (dm->PrintChatType() != eChatType::ALL) {
          Tapped(w->_tglPrintAll.Get(), now);
          return false;
        }
        refusalsInAll = WindowLinesOf(w, refusal);
        if (refusalsInAll > 0) Next(now);
        return false;
      case 9: {
        waited = "Brannoc's row on the block list";
        if (!w || !w->_uiCutOff) return false;
        if (!Live(w->_uiCutOff.Get())) {
          Tapped(w->_btnCutOff.Get(), now);
          return false;
        }
        for (auto* row : w->_uiCutOff->gameObject()->GetComponentsInChildren<UISlot_CutOff>())
          if (row->userUid() == kBrannocUid && Live(row)) {
            blockRowName = vorn::client::LabelText(row->_txtUserName.Get());
            Next(now);
          }
        return false;
      }
      default: {
        waited = "Brannoc unblocked from his row";
        if (!w || !w->_uiCutOff || !dm) return false;
        UISlot_CutOff* brannoc = nullptr;
        for (auto* row : w->_uiCutOff->gameObject()->GetComponentsInChildren<UISlot_CutOff>())
          if (row->userUid() == kBrannocUid && Live(row)) brannoc = row;
        if (brannoc) {
          Tapped(brannoc->_btnBlockRemove.Get(), now);
          return false;
        }
        unblocked = !dm->BlockUsers().ContainsKey(kBrannocUid);
        return unblocked;
      }
    }
  }
};

TEST(e2e_field, AWhisperByNameIsAnsweredThenItsSenderIsBlockedAndTheirNextAnswerIsNotShown) {
  WhisperRoad road;
  road.waited = "the field";
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "chat-whisper", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 240);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << " waiting for " << road.waited << "\n"
      << run.peers << run.log;
  // The own whisper once, as typed; the answer under the family's name.
  EXPECT_EQ(road.askShown, 1u);
  EXPECT_EQ(road.answersShown, 1u);
  EXPECT_TRUE(road.answerNamed);
  EXPECT_TRUE(road.blocked);
  EXPECT_EQ(road.blockedName, kBrannoc);
  // After the block: the own line shown, the family's second answer kept out.
  EXPECT_EQ(road.againShown, 1u);
  EXPECT_EQ(road.answersAfterBlock, 1u);
  EXPECT_EQ(road.refusalsInAll, 1u);
  // The block list's row names the family, and its remove unblocks it.
  EXPECT_NE(road.blockRowName.find(kBrannoc), std::string::npos) << road.blockRowName;
  EXPECT_TRUE(road.unblocked);

  // What the hub heard of whispers and blocks, argument for argument.
  using J = nlohmann::json;
  std::vector<J> heard;
  std::vector<std::string> answered;
  for (const auto& e : run.peerEntries)
    if (e.server == "chat" && (e.request == "ChatWhisperByName" || e.request == "BlockAdd" || e.request == "BlockRemove" ||
                               e.request == "ChatWhisper")) {
      heard.push_back(J::array({e.request, J::parse(e.fields, nullptr, false)}));
      answered.push_back(e.outcome);
    }
  const std::vector<J> expected = {
      J::array({"ChatWhisperByName", J::array({kNobody, kToNobody})}),
      J::array({"ChatWhisperByName", J::array({kBrannoc, kAsk})}),
      J::array({"BlockAdd", J::array({kBrannocUid})}),
      J::array({"ChatWhisperByName", J::array({kBrannoc, kAgain})}),
      J::array({"BlockRemove", J::array({kBrannocUid})}),
  };
  EXPECT_EQ(heard, expected) << run.peers;
  // The hub relayed the family's answer after the block as before it.
  ASSERT_EQ(answered.size(), 5u);
  const std::string relayed = std::string("ChatWhisperByName [0,6200001,\"Brannoc\",\"") + kAnswer + "\"]";
  EXPECT_NE(answered[1].find(relayed), std::string::npos) << answered[1];
  EXPECT_NE(answered[3].find(relayed), std::string::npos) << answered[3];
  EXPECT_EQ(answered[0], "ChatWhisperByName [758,0,\"\",\"\"]");
  EXPECT_EQ(run.log.find("Method does not exist"), std::string::npos);
}

// The hub's announcement of another player's refine on the field: the rare
// success strip names the player and the item.
TEST(e2e_field, AnotherPlayersRefineTheHubAnnouncesShowsOnTheRareSuccessStrip) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string strip;
  vorn::e2e::ScreenRoad field{.scenario = "hub-refine-notice",
                              .json = R"({"base": "field-team", "servers": {}, "chat": {"chat": {"notices": [
                                  {"Channel": 4, "Text": "[{\"i\":\"1101\",\"n\":\"Bold\",\"r\":\"7\"}]"}]}}})",
                              .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    road.waited = "the rare success strip";
    auto* epic = VORN::UIManager::GetWindow<VORN::UISystem_GetEpicMessage>();
    if (!epic || !epic->gameObject()->activeInHierarchy() || !epic->msgText || epic->msgText->text().empty()) return false;
    strip = AsWords(epic->msgText->text());
    road.Next(now);
    return true;
  };
  const vorn::e2e::RoadRun run = field.Play(road, step);
  ASSERT_TRUE(field.Done(run, road, 1)) << field.Story(run, road);
  EXPECT_EQ(strip, "Bold refined ITEM_NAME_1101 to +7!") << "the player, the item and its step";
}

// The hub's other calls to the player as the family enters the world: a sale
// of the family's at the auction house on the message strip, a summoned
// monster's defeat as a system line of the chat.
TEST(e2e_field, TheHubsAuctionSaleAndSummonsOutcomeAreToldOnTheStripAndInTheChat) {
  const struct {
    const char* call;
    const char* arguments;
    bool onStrip;  // else a system line of the chat
    const char* said;  // the whole strip, or how the line begins
  } cases[] = {
      {"NtfyAuctionSold", "[880001]", true, "An item of yours was sold at the auction house"},
      {"NtfyEventSummon", R"([0, 500, "Bold"])", false, "Bold defeated the summoned"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    vorn::e2e::RoadPhases road;
    std::string told;
    const std::string json = std::string(R"({"base": "field-team", "servers": {}, "chat": {"chat": {"calls": [{"Target": ")") +
                             c.call + R"(", "Arguments": )" + c.arguments + "}]}}}";
    vorn::e2e::ScreenRoad field{.scenario = "hub-calls", .json = json, .content = VORN_CLIENT_CONTENT};
    const auto step = [&](double now) {
      road.waited = "the hub's call told";
      if (c.onStrip) {
        if (vorn::e2e::StripText().empty()) return false;
        told = vorn::e2e::StripText();
      } else {
        DataManager* dm = DataManager::inst();
        if (!dm) return false;
        for (const auto& line : dm->ChatTypeLog()[eChatType::SYSTEM])
          if (line._message.value_or("").find("Bold") != std::string::npos) told = *line._message;
        if (told.empty()) return false;
      }
      road.Next(now);
      return true;
    };
    const vorn::e2e::RoadRun run = field.Play(road, step);
    ASSERT_TRUE(field.Done(run, road, 1)) << field.Story(run, road);
    if (c.onStrip)
      EXPECT_EQ(told, c.said);
    else
      EXPECT_EQ(told.rfind(c.said, 0), 0u) << told;
  }
}

// Another family whispers to the player by the family's uid, then the hub
// tells that this family took a new name: the chat button shows its mark,
// and the whisper tab shows the line under the name the family took since.
TEST(e2e_field, AWhisperFromAnotherFamilyMarksTheChatButtonAndShowsUnderTheNameItTookSince) {
  constexpr const char* kMeet = "Meet me by the well.";
  constexpr const char* kRenamed = "Corvell";
  const std::string json = std::string(R"({"base": "field-team", "servers": {}, "chat": {"chat": {"calls": [)") +
                           R"({"Target": "ChatWhisper", "Arguments": [0, 6200001, "Brannoc", ")" + kMeet + R"("]},)" +
                           R"({"Target": "NtfyChangeFamilyName", "Arguments": [6200001, "Brannoc", ")" + kRenamed +
                           R"("]}]}}})";
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  bool marked = false;
  std::string line;
  uint64_t lineUid = 0;
  vorn::e2e::ScreenRoad field{.scenario = "hub-whisper", .json = json, .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    auto* w = ShownChatWindow();
    switch (road.phase) {
      case 0: {
        road.waited = "the mark on the chat button";
        UIEntry_Community* strip = ChatStrip();
        if (!vorn::client::FieldSettled() || !strip || !strip->_newChatAlarm) return false;
        if (!strip->_newChatAlarm->activeInHierarchy()) return false;
        marked = true;
        road.Next(now);
        return false;
      }
      case 1: {
        road.waited = "the chat window";
        if (w) road.Next(now);
        else if (UIEntry_Community* strip = ChatStrip()) road.Tapped(strip->_btnChat.Get(), now);
        return false;
      }
      case 2:
        road.waited = "the whisper tab";
        if (ChatTabPicked(road, now, eChatType::WHISPER, &UIPopup_ChatMain::_tglPrintWhisper)) road.Next(now);
        return false;
      default: {
        road.waited = "the whisper in the tab";
        UISlot_ChatLog* cell = WindowLineOf(w, kMeet);
        if (!cell) return false;
        line = cell->_msgText();
        lineUid = cell->chatData()._userUid;
        return true;
      }
    }
  };
  const vorn::e2e::RoadRun run = field.Play(road, step);
  ASSERT_TRUE(field.Done(run, road, 3)) << field.Story(run, road);
  EXPECT_TRUE(marked);
  EXPECT_EQ(lineUid, kBrannocUid);
  EXPECT_NE(line.find(chat::MsgText(kRenamed)), std::string::npos) << line;
  EXPECT_EQ(line.find(chat::MsgText(kBrannoc)), std::string::npos) << line;
}

// A family the player blocked in an earlier session: the hub hands the block
// list back at sign-in, so the family's row is on the block list and its
// whisper stays out of the whisper tab, where another family's shows.
TEST(e2e_field, AFamilyBlockedBeforeIsOnTheBlockListFromSignInAndItsWhisperStaysOut) {
  constexpr const char* kKeptOut = "Did you get my letter?";
  constexpr const char* kShown = "The bridge is clear now.";
  const nlohmann::json chat = {
      {"blocked", {{{"UserUid", kBrannocUid}, {"FamilyName", kBrannoc}}}},
      {"calls",
       {{{"Target", "ChatWhisper"}, {"Arguments", {0, kBrannocUid, kBrannoc, kKeptOut}}},
        {{"Target", "ChatWhisper"}, {"Arguments", {0, 6200002, "Dunmere", kShown}}}}}};
  const nlohmann::json doc = {{"base", "field-team"}, {"servers", nlohmann::json::object()}, {"chat", {{"chat", chat}}}};
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  size_t keptOutShown = 0;
  std::string rowName;
  vorn::e2e::ScreenRoad field{.scenario = "hub-blocked", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    auto* w = ShownChatWindow();
    switch (road.phase) {
      case 0:
        road.waited = "the chat button of the community strip";
        if (ChatWindowOpened(road, now)) road.Next(now);
        return false;
      case 1:
        road.waited = "the whisper tab";
        if (ChatTabPicked(road, now, eChatType::WHISPER, &UIPopup_ChatMain::_tglPrintWhisper)) road.Next(now);
        return false;
      case 2:
        // The hub calls in order: once the second whisper shows, the first has come too.
        road.waited = "the unblocked family's whisper";
        if (!WindowLineOf(w, kShown) || now < road.phaseAt + 2) return false;
        keptOutShown = WindowLinesOf(w, kKeptOut);
        road.Next(now);
        return false;
      default:
        road.waited = "Brannoc's row on the block list";
        if (!w || !w->_uiCutOff) return false;
        if (!Live(w->_uiCutOff.Get())) {
          road.Tapped(w->_btnCutOff.Get(), now);
          return false;
        }
        for (auto* row : w->_uiCutOff->gameObject()->GetComponentsInChildren<UISlot_CutOff>())
          if (row->userUid() == kBrannocUid && Live(row)) rowName = vorn::client::LabelText(row->_txtUserName.Get());
        return !rowName.empty();
    }
  };
  const vorn::e2e::RoadRun run = field.Play(road, step);
  ASSERT_TRUE(field.Done(run, road, 3)) << field.Story(run, road);
  EXPECT_EQ(keptOutShown, 0u);
  EXPECT_NE(rowName.find(kBrannoc), std::string::npos) << rowName;
}

// The hub no longer knows the family when it enters the world channel (60009,
// as after a restart of the hub): the client signs in to the hub afresh and
// enters its channels again, and a world line entered then comes back.
TEST(e2e_field, AWorldChannelRefusedForAnUnknownFamilySignsInToTheHubAgainAndTheLineStillComesBack) {
  ChatRoad road;
  road.waited = "the field";
  const nlohmann::json doc = {{"base", "field-team"},
                              {"servers", nlohmann::json::object()},
                              {"chat", {{"chat", {{"refusals", {{"EnterWorld", {60009}}}}}}}}};
  vorn::e2e::ScreenRoad field{.scenario = "hub-forgot", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = field.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(field.Done(run, road, 3)) << field.Story(run, road);
  EXPECT_EQ(road.lineType, eChatType::WORLD);
  std::vector<std::string> heard;
  for (const auto& e : run.peerEntries)
    if (e.server == "chat" && (e.request == "AuthWithBlockList" || e.request == "EnterWorld")) heard.push_back(e.request);
  // The refused entry, the fresh sign-in, and the entry again.
  const std::vector<std::string> expected = {"AuthWithBlockList", "EnterWorld", "AuthWithBlockList", "EnterWorld"};
  EXPECT_EQ(heard, expected) << run.peers;
}

// The game server breaks a picked-up sword into dust on its own (the bag's
// automatic extraction): the dust comes into the bag and the chat window's
// system tab tells what it came from.
TEST(e2e_field, AnItemTheServerBreaksUpOnItsOwnComesIntoTheBagAndIsToldOnTheSystemTab) {
  constexpr uint64_t kDustUid = 8000060;
  using J = nlohmann::json;
  const J extract = {{"push", "NtfyAutoExtract"},
                     {"message", {{"Extract", 1101}, {"ResultList", {{{"ItemUid", kDustUid}, {"ItemIdx", 2202}, {"SellCount", 3}}}}}}};
  const J doc = {{"base", "items"},
                 {"patch", "chat-lines"},
                 {"servers", {{"game", {{"NtfyMapLoadComPlete", {{{"pushes", {extract}}}}}}}}}};
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  int64_t dust = 0;
  std::string line;
  vorn::e2e::ScreenRoad field{.scenario = "auto-extract", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    auto* w = ShownChatWindow();
    DataManager* dm = DataManager::inst();
    switch (road.phase) {
      case 0:
        road.waited = "the chat window";
        if (ChatWindowOpened(road, now)) road.Next(now);
        return false;
      case 1:
        road.waited = "the system tab";
        if (ChatTabPicked(road, now, eChatType::SYSTEM, &UIPopup_ChatMain::_tglPrintSystem)) road.Next(now);
        return false;
      default: {
        road.waited = "the extraction's line";
        UISlot_ChatLog* cell = WindowLineOf(w, "broke into");
        if (!cell || !dm) return false;
        line = AsWords(cell->_msgText());
        if (const auto held = dm->inventoryData().GetInvenItem(kDustUid)) dust = held->StackCount();
        return true;
      }
    }
  };
  const vorn::e2e::RoadRun run = field.Play(road, step);
  ASSERT_TRUE(field.Done(run, road, 2)) << field.Story(run, road);
  EXPECT_NE(line.find("Rusty Sword"), std::string::npos) << line;
  EXPECT_NE(line.find("ITEM_NAME_2202"), std::string::npos) << line;
  EXPECT_NE(line.find("x3"), std::string::npos) << line;
  EXPECT_EQ(dust, 3);
}

// The system lines of the bag: a pouch of VIS opened from its tooltip (its
// box without a scene, as the patch has it), the game server giving the
// coins, a second pouch giving a potion, and a sword that cannot be broken
// up thrown away from its tooltip after the question. The server answers as
// it does: the reply, then the pushes that take the used and thrown items
// out of the bag and put the gains in; the client changes no holdings
// itself. The reward toast names each box's gain, and the chat window's
// system tab shows the coins' line and the sword's, and no line for the
// potion.
TEST(e2e_field, ARandomBoxsCoinsAndAThrownAwayItemAreToldOnTheChatWindowsSystemTab) {
  constexpr int64_t kPouch = 8401, kSword = 1101, kPotion = 2101;
  constexpr uint64_t kSwordUid = 8000001, kPouchUid = 8000009, kSecondPouchUid = 8000010;
  using J = nlohmann::json;
  const auto push = [](const char* name, J message) { return J{{"push", name}, {"message", std::move(message)}}; };
  const J coins = {{"reply", {{"Result", "SUCCESS"}, {"List", {{{"ItemIdx", 103}, {"ItemCnt", 50}}}}}},
                   {"pushes",
                    {push("NtfyItemDelete", {{"List", {kPouchUid}}}),
                     push("NtfyUpdateCurrency", {{"PaidType", static_cast<int>(eNetCurrencyType::VIS_CHARGED)},
                                                 {"PaidValue", 1050},
                                                 {"FreeType", static_cast<int>(eNetCurrencyType::VIS_FREE)},
                                                 {"FreeValue", 0}})}}};
  const J potion = {
      {"reply", {{"Result", "SUCCESS"}, {"List", {{{"ItemIdx", kPotion}, {"ItemCnt", 1}}}}}},
      {"pushes",
       {push("NtfyItemDelete", {{"List", {kSecondPouchUid}}}),
        push("NtfyItemCreate", {{"List", {{{"ItemBaseInfo", {{"Uid", 8000020}, {"Idx", kPotion}, {"Stack", 1}}}}}}})}}};
  const J thrown = {{"reply", {{"Result", "SUCCESS"}}}, {"pushes", {push("NtfyItemDelete", {{"List", {kSwordUid}}})}}};
  const J doc = {{"base", "items"},
                 {"patch", "chat-lines"},
                 {"servers", {{"game", {{"ItemUseRandomBox", {coins, potion}}, {"ItemDestroy", {thrown}}}}}},
                 {"items",
                  {{"game",
                    {{"capacity", 300},
                     {"vis", 1000},
                     {"heroes", {{"7000001", 1001}, {"7000002", 1002}, {"7000003", 1003}}},
                     {"bag",
                      {{{"uid", kSwordUid}, {"item", kSword}},
                       {{"uid", kPouchUid}, {"item", kPouch}},
                       {{"uid", kSecondPouchUid}, {"item", kPouch}}}}}}}}};
  const auto logged = [](const std::string& part) {
    DataManager* dm = DataManager::inst();
    if (!dm) return false;
    for (const auto& l : dm->ChatTypeLog()[eChatType::SYSTEM])
      if (l._message.value_or("").find(part) != std::string::npos) return true;
    return false;
  };
  const auto held = [](uint64_t uid) {
    DataManager* dm = DataManager::inst();
    return dm && dm->inventoryData().GetInvenItem(uid) != nullptr;
  };
  // Each reward toast as it showed: its text and its items (index, count).
  struct Toast {
    std::string text;
    std::vector<std::pair<int64_t, int64_t>> items;
    bool operator==(const Toast&) const = default;
  };
  std::vector<Toast> toasts;
  const auto readToast = [&] {
    auto* toast = UIManager::GetWindow<UIPopup_Toast_Rewad_Mini>();
    if (!toast || !UIManager::HasOpenWindow<UIPopup_Toast_Rewad_Mini>() || !toast->_loopScroll) return;
    Toast seen{toast->_txtMessage ? toast->_txtMessage->text() : "", {}};
    for (auto* icon : toast->_loopScroll->GetComponentsInChildren<UISlot_ItemIcon>())
      if (icon->ItemData() && icon->gameObject()->activeInHierarchy())
        seen.items.emplace_back(icon->ItemData()->Index(), icon->ItemData()->StackCount());
    if (!seen.items.empty() && (toasts.empty() || !(toasts.back() == seen))) toasts.push_back(std::move(seen));
  };
  vorn::e2e::RoadPhases pouch, second, sword, chat;
  pouch.waited = second.waited = sword.waited = chat.waited = "the field";
  std::vector<std::string> shown;
  bool pouchGone = false, secondGone = false, potionHeld = false, swordGone = false;
  int64_t visAfter = 0;
  int stage = 0;
  vorn::e2e::ScreenRoad field{.scenario = "chat-lines", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    readToast();
    switch (stage) {
      case 0:  // the first pouch opened from its tooltip
        if (vorn::client::ThroughTooltip(pouch, now, [&](const cItemData& i) { return i.Uid() == kPouchUid; },
                                         &UIEntry_ItemTooltipGroupBtn::_btnApply, logged("x50") && !held(kPouchUid)))
          ++stage;
        return false;
      case 1:  // the second pouch: a potion, no coins
        if (vorn::client::ThroughTooltip(second, now,
                                         [&](const cItemData& i) { return i.Uid() == kSecondPouchUid; },
                                         &UIEntry_ItemTooltipGroupBtn::_btnApply, !held(kSecondPouchUid))) {
          pouchGone = !held(kPouchUid);
          secondGone = !held(kSecondPouchUid);
          visAfter = DataManager::inst()->GetCurrencyCount(eNetCurrencyType::VIS_CHARGED);
          ++stage;
        }
        return false;
      case 2:  // the sword thrown away, the question answered
        if (auto* ask = UIManager::GetWindow<UIPopup_Common>(); ask && UIManager::HasOpenWindow<UIPopup_Common>())
          sword.Tapped(ask->_btnAnswers[2].Get(), now);
        else if (vorn::client::ThroughTooltip(sword, now, [&](const cItemData& i) { return i.Uid() == kSwordUid; },
                                              &UIEntry_ItemTooltipGroupBtn::_btnDelete,
                                              logged("thrown away") && !held(kSwordUid))) {
          swordGone = !held(kSwordUid);
          potionHeld = DataManager::inst()->inventoryData().GetInvenItemCnt(kPotion) == 1;
          ++stage;
        }
        return false;
      default: {  // the chat window's system tab, the bag closed first
        auto* w = ShownChatWindow();
        DataManager* dm = DataManager::inst();
        chat.waited = "the system tab with the two lines";
        if (!w) {
          auto* bag = UIManager::GetWindow<UIPopup_InventoryMain_New>();
          if (bag && UIManager::HasOpenWindow<UIPopup_InventoryMain_New>())
            chat.BackKey(now, bag);
          else if (UIEntry_Community* strip = ChatStrip())
            chat.Tapped(strip->_btnChat.Get(), now);
          return false;
        }
        if (!dm || dm->PrintChatType() != eChatType::SYSTEM) {
          chat.Tapped(w->_tglPrintSystem.Get(), now);
          return false;
        }
        shown.clear();
        if (w->_entryChat && w->_entryChat->_loopScroll)
          for (const auto& cell : w->_entryChat->_loopScroll->ViewItemList())
            if (auto* c = dynamic_cast<UISlot_ChatLog*>(cell.Get()); c && c->gameObject()->activeInHierarchy()) {
              shown.push_back(AsWords(c->_msgText()));
            }
        return shown.size() >= 2;
      }
    }
  };
  const vorn::e2e::RoadRun run = field.Play(step);
  ASSERT_GE(shown.size(), 2u) << "stage " << stage << "; " << pouch.waited << " / " << second.waited << " / "
                              << sword.waited << " / " << chat.waited << "\n" << run.failure << run.peers;
  const auto has = [&](const std::string& a, const std::string& b) {
    return std::any_of(shown.begin(), shown.end(), [&](const std::string& l) {
      return l.find(a) != std::string::npos && l.find(b) != std::string::npos;
    });
  };
  EXPECT_TRUE(has("VIS", "x50 gained")) << ::testing::PrintToString(shown);
  EXPECT_TRUE(has("Rusty Sword", "thrown away")) << ::testing::PrintToString(shown);
  const auto gains =
      std::count_if(shown.begin(), shown.end(), [](const std::string& l) { return l.find("gained") != std::string::npos; });
  EXPECT_EQ(gains, 1) << "the potion is no currency: no line; " << ::testing::PrintToString(shown);
  // The bag as the pushes left it.
  EXPECT_TRUE(pouchGone && secondGone) << "the pouches used";
  EXPECT_TRUE(swordGone) << "the sword thrown away";
  EXPECT_TRUE(potionHeld) << "the second pouch's potion";
  EXPECT_EQ(visAfter, 1050);
  const std::string reward = TableManager::GetLocalizeString("UI_GET_REWARD");
  EXPECT_EQ(toasts, (std::vector<Toast>{{reward, {{103, 50}}}, {reward, {{kPotion, 1}}}}))
      << ::testing::PrintToString(toasts.size());
}

}  // namespace
