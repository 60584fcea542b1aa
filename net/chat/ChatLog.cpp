/*
 * Files each chat line under its own kind and in a shared list, both bounded, after dropping lines
 * from blocked senders. It also sets the print filter and defuses markup in player text.
 */
#include "net/chat/ChatLog.h"

namespace VORN {

bool ChatLogState::AddChatLogDic(const sChatPrintInfo& line) {
  if (line._chatType != eChatType::NOTICE && line._chatType != eChatType::SYSTEM) {
    _chatUserData.try_emplace(line._userUid, line._name);
    if (_blockUsers.ContainsKey(line._userUid)) return false;
  }
  // References into a std::map survive insertion, so the next lookup cannot invalidate this one.
  auto& all = _chatTypeLog[eChatType::ALL];
  auto& own = _chatTypeLog[line._chatType];
  own.push_back(line);
  if (own.size() > MAX_LINES) own.pop_front();
  // Trimmed before the append: the shared list holds one line more.
  if (all.size() > MAX_LINES) all.pop_front();
  // For an ALL line both references name the same deque, which already holds it.
  if (line._chatType != eChatType::ALL) all.push_back(line);
  return true;
}

void ChatLogState::SetBasicChatLogData(int32_t storedFlag) {
  _printChatType = eChatType::ALL;
  // A stored 3 becomes 35.
  _chatTypeFlag = static_cast<eChatType>(storedFlag | static_cast<int32_t>(eChatType::NOTICE));
}

void ChatLogState::Reset() {
  _chatTypeLog.clear();
  _chatUserData.clear();
  _blockUsers.Clear();
}

std::string ChatEscapeMarkup(std::string_view text) {
  static constexpr std::string_view kZeroWidthSpace = "\xE2\x80\x8B";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out.push_back(c);
    if (c == '<') out.append(kZeroWidthSpace);
  }
  return out;
}

}  // namespace VORN
