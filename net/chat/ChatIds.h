#pragma once
// The chat hub's operations. Hub methods are called by name in both
// directions; the numbers never travel, the client keys its tables by the
// reply id.
#include <cstdint>
#include <string_view>

namespace VORN::NetPacket::C2CH {

// What a server call of a method carries, and so which record fields it fills.
enum class eHubArgs : uint8_t {
  Result,               // result
  ResultText,           // result, text -> Text
  ResultChannel,        // result, channel -> Channel
  ResultUid,            // result, user uid -> UserUid
  ResultUidName,        // result, user uid, family name
  ResultUidNameText,    // result, user uid, family name, text
  ResultRevisionText,   // result, revision -> Channel, text
  Nothing,              // no arguments, result SUCCESS
  Notice,               // message type (8-bit) -> Channel, text
  AuctionSold,          // auction uid -> UserUid
  ChangeFamilyName,     // user uid, old name -> FamilyName, new name -> Text
  EventSummon,          // event kind (8-bit) -> Channel, monster index -> UserUid, family name
};

// A server call that names a user: whether it is the player's own line
// decides whether it answers the player's invocation.
inline constexpr bool CarriesUserUid(eHubArgs args) {
  return args == eHubArgs::ResultUid || args == eHubArgs::ResultUidName || args == eHubArgs::ResultUidNameText;
}

// Method, the client's field holding its name, send id (0: server only),
// reply id, server-call arguments.
#define VORN_CHAT_HUB_METHODS(X)                                           \
  X(Token, TOKEN, 1, 1, ResultText)                                        \
  X(Auth, AUTH, 120, 32, ResultText)                                       \
  X(AuthWithBlockList, AUTH_WITH_BLOCKLIST, 124, 36, ResultText)           \
  X(BlockAdd, BLOCK_ADD, 6, 6, Result)                                     \
  X(BlockRemove, BLOCK_REMOVE, 7, 7, Result)                               \
  X(BlockList, BLOCK_LIST, 122, 34, Result)                                \
  X(EnterWorld, ENTER_WORLD, 100, 11, ResultChannel)                       \
  X(ExitWorld, EXIT_WORLD, 101, 12, Result)                                \
  X(ChangeWorldChannel, CHANGE_WORLD_CHANNEL, 102, 13, Result)             \
  X(EnterTerrain, ENTER_TERRAIN, 103, 14, Result)                          \
  X(ExitTerrain, EXIT_TERRAIN, 104, 15, Result)                            \
  X(ChangeTerrain, CHANGE_TERRAIN, 105, 16, Result)                        \
  X(EnterGuild, ENTER_GUILD, 106, 17, ResultUidName)                       \
  X(ExitGuild, EXIT_GUILD, 107, 18, ResultUid)                             \
  X(EnterParty, ENTER_PARTY, 108, 19, ResultUidName)                       \
  X(ExitParty, EXIT_PARTY, 109, 20, ResultUid)                             \
  X(ChatWhisper, CHAT_WHISPER, 110, 21, ResultUidNameText)                 \
  X(ChatWhisperByName, CHAT_WHISPER_BY_NAME, 111, 22, ResultUidNameText)   \
  X(ChatWorld, CHAT_WORLD, 112, 23, ResultUidNameText)                     \
  X(ChatTerrain, CHAT_TERRAIN, 113, 24, ResultUidNameText)                 \
  X(ChatGuild, CHAT_GUILD, 114, 25, ResultUidNameText)                     \
  X(ChatParty, CHAT_PARTY, 115, 26, ResultUidNameText)                     \
  X(FriendRequest, FRIEND_REQUEST, 116, 27, Result)                        \
  X(FriendPermission, FRIEND_PERMISSION, 117, 28, Result)                  \
  X(FriendRemove, FRIEND_REMOVE, 118, 29, Result)                          \
  X(FriendList, FRIEND_LIST, 119, 30, ResultRevisionText)                  \
  X(FamilyName, FAMILY_NAME, 121, 33, ResultText)                          \
  X(FamilyNameList, FAMILY_NAME_LIST, 123, 35, ResultText)                 \
  X(Ping, PING, 125, 250, Nothing)                                         \
  X(NtfyNotice, NTFY_NOTICE, 0, 31, Notice)                                \
  X(NtfyAuctionSold, NTFY_AUCTION_SOLD, 0, 50, AuctionSold)                \
  X(NtfyChangeFamilyName, NTFY_CHANGE_FAMILYNAME, 0, 51, ChangeFamilyName) \
  X(NtfyEventSummon, NTFY_EVENT_SUMMON, 0, 52, EventSummon)

// Ids without a hub method of the client.
#define VORN_CHAT_UNUSED_IDS(X) X(Enter, 2) X(Exit, 3) X(Chat, 4) X(ChatList, 5) X(GetNickname, 8) \
  X(GetUserUid, 9) X(ChangedFamilyName, 10)

// Server-only methods have no send id.
enum class eNetSendPID : uint8_t {
  NONE = 0,
  Token = 1, Auth = 120, AuthWithBlockList = 124, BlockAdd = 6, BlockRemove = 7, BlockList = 122,
  EnterWorld = 100, ExitWorld = 101, ChangeWorldChannel = 102, EnterTerrain = 103, ExitTerrain = 104,
  ChangeTerrain = 105, EnterGuild = 106, ExitGuild = 107, EnterParty = 108, ExitParty = 109, ChatWhisper = 110,
  ChatWhisperByName = 111, ChatWorld = 112, ChatTerrain = 113, ChatGuild = 114, ChatParty = 115,
  FriendRequest = 116, FriendPermission = 117, FriendRemove = 118, FriendList = 119, FamilyName = 121,
  FamilyNameList = 123, Ping = 125,
#define VORN_CHAT_UNUSED_SEND(name, id) name = id,
  VORN_CHAT_UNUSED_IDS(VORN_CHAT_UNUSED_SEND)
#undef VORN_CHAT_UNUSED_SEND
};

enum class eNetRecvPID : uint8_t {
  NONE = 0,
#define VORN_CHAT_RECV_ID(name, field, send, reply, args) name = reply,
  VORN_CHAT_HUB_METHODS(VORN_CHAT_RECV_ID)
#undef VORN_CHAT_RECV_ID
#define VORN_CHAT_UNUSED_RECV(name, id) name = id,
  VORN_CHAT_UNUSED_IDS(VORN_CHAT_UNUSED_RECV)
#undef VORN_CHAT_UNUSED_RECV
};

struct HubMethod {
  std::string_view name;
  eNetSendPID send;
  eNetRecvPID reply;
  eHubArgs args;
};

inline constexpr HubMethod kHubMethods[] = {
#define VORN_CHAT_METHOD_ROW(name, field, send, reply, args) \
  {#name, static_cast<eNetSendPID>(send), eNetRecvPID::name, eHubArgs::args},
    VORN_CHAT_HUB_METHODS(VORN_CHAT_METHOD_ROW)
#undef VORN_CHAT_METHOD_ROW
};

// The method of a server call's target, or null.
const HubMethod* FindHubMethod(std::string_view target);
const HubMethod* FindHubMethod(eNetRecvPID reply);
std::string_view ToString(eNetRecvPID pid);

}  // namespace VORN::NetPacket::C2CH
