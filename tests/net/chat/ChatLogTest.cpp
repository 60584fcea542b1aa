// The chat log's bounds, blocked senders and print filter.
#include <gtest/gtest.h>

#include "net/chat/ChatLog.h"

namespace {

using VORN::ChatLogState;
using VORN::eChatType;
using VORN::sChatPrintInfo;

// Drives ChatLogState directly, with no hub or engine set up. ChatLine builds a line,
// AddChatLogDic files it under its kind and in the shared ALL list, and the cases read those
// lists, the names remembered by uid and the print filter. Each case builds its own state, so none
// depends on another's lines.
sChatPrintInfo ChatLine(eChatType type, uint64_t uid, const std::string& name, const std::string& text) {
  sChatPrintInfo line;
  line._chatType = type;
  line._userUid = uid;
  line._name = name;
  line._message = text;
  return line;
}

TEST(ChatLogTest, EachKindKeepsAHundredAndTheSharedListOneMore) {
  ChatLogState log;
  // Adds "0" to "100". The world list drops "0" at the 101st line, while the shared list still has
  // room for it and drops it only at the next line.
  for (int i = 0; i < 101; ++i) log.AddChatLogDic(ChatLine(eChatType::WORLD, 1, "a", std::to_string(i)));
  auto& world = log._chatTypeLog[eChatType::WORLD];
  auto& all = log._chatTypeLog[eChatType::ALL];
  ASSERT_EQ(world.size(), 100u);
  EXPECT_EQ(world.front()._message, "1");
  ASSERT_EQ(all.size(), 101u);
  EXPECT_EQ(all.front()._message, "0");
  log.AddChatLogDic(ChatLine(eChatType::TERRAIN, 1, "a", "t"));
  EXPECT_EQ(all.size(), 101u);
  EXPECT_EQ(all.front()._message, "1");
  EXPECT_EQ(all.back()._message, "t");
  // A line of the shared kind itself goes in once.
  log.AddChatLogDic(ChatLine(eChatType::ALL, 1, "a", "x"));
  EXPECT_EQ(all.back()._message, "x");
  EXPECT_EQ(all[all.size() - 2]._message, "t");
}

TEST(ChatLogTest, BlockedSendersAreRememberedButNotStoredAndNoticesAlwaysStored) {
  ChatLogState log;
  log._blockUsers.Set(7, std::string("blocked"));
  // Uid 0 is blocked as well, to show that the notice and system lines below, which carry uid 0,
  // get past the block list.
  log._blockUsers.Set(0, std::string("nobody"));
  EXPECT_FALSE(log.AddChatLogDic(ChatLine(eChatType::WORLD, 7, "Seven", "spam")));
  EXPECT_EQ(log._chatUserData.at(7), "Seven");
  EXPECT_TRUE(log._chatTypeLog[eChatType::WORLD].empty());
  log.AddChatLogDic(ChatLine(eChatType::WHISPER, 8, "First", "a"));
  log.AddChatLogDic(ChatLine(eChatType::WHISPER, 8, "Renamed", "b"));
  // The first name seen for a uid stays; a later line under another name does not replace it.
  EXPECT_EQ(log._chatUserData.at(8), "First");
  EXPECT_TRUE(log.AddChatLogDic(ChatLine(eChatType::NOTICE, 0, "", "n")));
  EXPECT_TRUE(log.AddChatLogDic(ChatLine(eChatType::SYSTEM, 0, "", "s")));
  // Two whispers, the notice and the system line; the blocked world line is in neither list.
  EXPECT_EQ(log._chatTypeLog[eChatType::ALL].size(), 4u);
  EXPECT_FALSE(log._chatUserData.count(0));
}

TEST(ChatLogTest, ThePrintFilterAlwaysHoldsNotices) {
  struct Case {
    int32_t stored;
    int32_t expected;
  };
  // The notice bit, 32, is added to whatever was stored: 3 becomes 35 and 0 becomes 32, while 127
  // already has it.
  for (const Case& c : {Case{127, 127}, Case{1 | 2, 1 | 2 | 32}, Case{0, 32}}) {
    ChatLogState log;
    log._printChatType = eChatType::WORLD;
    log.SetBasicChatLogData(c.stored);
    EXPECT_EQ(static_cast<int32_t>(log._chatTypeFlag), c.expected) << c.stored;
    // Loading the stored filter also puts the selected kind back to ALL.
    EXPECT_EQ(log._printChatType, eChatType::ALL);
  }
}

TEST(ChatLogTest, ResetForgetsTheLinesButKeepsTheSelections) {
  ChatLogState log;
  log.AddChatLogDic(ChatLine(eChatType::WORLD, 1, "a", "x"));
  log._blockUsers.Set(2, std::string("b"));
  log._printChatType = eChatType::GUILD;
  log._chatTypeFlag = eChatType::PARTY;
  log.Reset();
  EXPECT_TRUE(log._chatTypeLog.empty());
  EXPECT_TRUE(log._chatUserData.empty());
  // The block list goes together with the lines and names; only the two selections below survive.
  EXPECT_EQ(log._blockUsers.Count(), 0);
  EXPECT_EQ(log._printChatType, eChatType::GUILD);
  EXPECT_EQ(log._chatTypeFlag, eChatType::PARTY);
}

}  // namespace
