#pragma once
// The chat the client has seen: one list per kind and one shared list, the
// senders seen, the blocked users and the chat screen's print filter.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/DateTime.h"
#include "runtime/Dictionary.h"

namespace VORN {

enum class eNetChatType : int8_t;

// A kind as one flag; as a set, a print filter.
enum class eChatType : int32_t {
  NONE = 0,
  TERRAIN = 1,
  WORLD = 2,
  PARTY = 4,
  GUILD = 8,
  WHISPER = 16,
  NOTICE = 32,
  SYSTEM = 64,
  GUILDBATTLE = 128,
  ALL = 127,  // the first seven
};

enum class eSystemChatType : int32_t {
  NONE = 0, MSG_ITEM_GET = 1, MSG_ITEM_GET_SEVERAL = 2, MSG_ITEM_REGIST = 3, MSG_EPIC_ITEM_GET = 4,
  MSG_PARTY_INVITE = 5, MSG_PARTY_LEAVE = 6, MSG_PARTY_ACCEPT = 7, MSG_PARTY_REJECT = 8, MSG_PARTY_BAN = 9,
  MSG_PARTY_LEADER_CHANGE = 10, MSG_PARTY_POSITION_SHARE = 11, MSG_GUILD_CREAT = 12, MSG_GUILD_JOIN = 13,
  MSG_GUILD_WIHTHDRAW = 14, MSG_GUILD_BAN = 15, MSG_GUILD_DISPERSE = 16, MSG_ITEM_DELETE = 17,
  MSG_ITEM_GET_EXTRACT = 18,
};

// One chat line.
struct sChatPrintInfo {
  eChatType _chatType = eChatType::NONE;
  uint8_t _noticeType = 0;  // eNetNoticeType
  eSystemChatType _systemType = eSystemChatType::NONE;
  int64_t _time = 0;
  int64_t _itemIndex = 0;
  uint64_t _userUid = 0;  // (identity)
  std::string _name;
  std::optional<std::string> _message;
  runtime::DateTime _chatTime;
};

// Owned by the client state and reset with it for a new login.
struct ChatLogState {
  static constexpr size_t MAX_LINES = 100;  // per kind; the shared list holds one more

  std::map<eChatType, std::deque<sChatPrintInfo>> _chatTypeLog;
  std::map<uint64_t, std::string> _chatUserData;  // first name seen per sender
  // In the runtime dictionary's order: the block list shows it.
  runtime::Dictionary<uint64_t, std::string> _blockUsers;
  // The player's selections: kept for the process, not reset with a login.
  eChatType _printChatType = eChatType::ALL;
  eNetChatType _inputChatType{};
  eChatType _chatTypeFlag = eChatType::ALL;

  // False when the line was dropped (a blocked sender).
  bool AddChatLogDic(const sChatPrintInfo& line);
  // The print filter at the start of play from the stored setting; notices
  // are always printed.
  void SetBasicChatLogData(int32_t storedFlag);
  // Forgets the lines, the senders and the blocked users.
  void Reset();
};

// Player text and names shown as rich text: a '<' that could open a tag is
// followed by an invisible zero-width space, so only our own templates add
// markup.
std::string ChatEscapeMarkup(std::string_view text);

}  // namespace VORN
