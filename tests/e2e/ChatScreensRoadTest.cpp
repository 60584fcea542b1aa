// The chat window played as a player plays it in the booted client on the
// field, against the local chat hub: the window from the community strip's
// chat button, its world tab, which also picks the world channel, a line
// typed and entered; the hub relays it back as a world line, which the
// window's list shows under the family's name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/chat/ChatLog.h"
#include "state/DataManager.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/community/UIEntry_Community.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/chat/ChatRules.h"
#include "ui/screens/chat/UIEntry_ChatScroll.h"
#include "ui/screens/chat/UIPopup_ChatMain.h"
#include "ui/screens/chat/UISlot_ChatLog.h"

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

struct ChatRoad : vorn::e2e::RoadPhases {
  std::string windowLine, family;
  eChatType lineType = eChatType::NONE;
  uint64_t lineUid = 0;

  bool Step(double now) {
    auto* w = ShownChatWindow();
    DataManager* dm = DataManager::inst();
    switch (phase) {
      case 0: {
        waited = "the chat button of the community strip";
        UIEntry_Community* strip = ChatStrip();
        if (!vorn::client::FieldSettled() || !strip) return false;
        if (w) {
          Next(now);
        } else {
          Tapped(strip->_btnChat.Get(), now);
        }
        return false;
      }
      case 1:
        // The world tab shows the world's lines and sends on the world channel.
        waited = "the world tab";
        if (!w || !dm) return false;
        if (dm->PrintChatType() == eChatType::WORLD && dm->InputChatType() == eNetChatType::WORLD) {
          Next(now);
        } else {
          Tapped(w->_tglPrintWorld.Get(), now);
        }
        return false;
      case 2:
        waited = "the line entered";
        if (!w || !w->_inputMessageField) return false;
        w->_inputMessageField->SetText(kRoadLine);
        if (Tapped(w->_btnEnter.Get(), now)) Next(now);
        return false;
      default: {
        UISlot_ChatLog* cell = WindowLineOf(w, kRoadLine);
        size_t logged = 0;
        if (dm)
          for (const auto& l : dm->ChatTypeLog()[eChatType::WORLD]) logged += l._message.value_or("") == kRoadLine;
        waited = "the relayed line in the window (" + std::to_string(logged) + " in the world log)";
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

}  // namespace
