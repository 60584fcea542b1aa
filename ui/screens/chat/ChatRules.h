#pragma once
// The chat screens' rules that need no window: which lines a tab shows, how
// a line reads, the party advertisement inside a world line and where its
// join button goes.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/chat/ChatLog.h"

namespace VORN {

enum class eNetChatType : int8_t;

// The layout a line cell draws.
enum class eChatUIType : int32_t { MAIN = 0, AREA = 1 };

// What a user card's button asks the chat window to do.
enum class eSystemChatInfo : int32_t { USERINFO = 0, WHISPER = 1, FRIEND = 2, PARTY = 3, CUTOFF = 4 };

// Bits of a map's DISPLAY_EXCEPTION.
enum class eChatDisplayExceptionType : int32_t { NAME = 1, GUILD = 2, ChatTypeAll = 4 };

namespace chat {

using Lines = std::vector<sChatPrintInfo>;
// Lines of the log itself, valid until the log next changes.
using LineRefs = std::vector<const sChatPrintInfo*>;

struct ChannelLook {
  const char* tagKey;  // the tag label's (or input label's) string key
  const char* colour;  // "#RRGGBB"
};
// The tag and colour of a display channel; none for a value without one.
std::optional<ChannelLook> LookOfLine(eChatType type);
// The input label and colour of an input channel; none for notices
// (with the map look-up, in UISlot_ChatLog.cpp: they need the tables).
std::optional<ChannelLook> LookOfInput(eNetChatType type);

// The map's DISPLAY_EXCEPTION bits; none when the map has no record.
std::optional<int32_t> MapDisplayException(int64_t mapIndex);
bool HasException(std::optional<int32_t> exception, eChatDisplayExceptionType bit);

// The ALL tab of the chat window: the shared list without the channels
// whose bit is clear in `flag`, nothing on a map that hides all chat.
Lines AllTabLines(const std::deque<sChatPrintInfo>* all, eChatType flag, std::optional<int32_t> exception);
// The same lines, not copied: the chat window takes only those new to it.
LineRefs AllTabLineRefs(const std::deque<sChatPrintInfo>* all, eChatType flag, std::optional<int32_t> exception);
// A single-channel tab; none when the map has no record (the list keeps
// what it shows).
std::optional<Lines> ChannelTabLines(const std::deque<sChatPrintInfo>* channel, std::optional<int32_t> exception);
// The field strip's lines of the ALL tab: like the window's but without any
// map rule, notices and other values always kept.
Lines AreaAllLines(const std::deque<sChatPrintInfo>* all, eChatType flag);
LineRefs AreaAllLineRefs(const std::deque<sChatPrintInfo>* all, eChatType flag);
// The newest `cells` of `lines`, oldest first.
LineRefs NewestLines(const LineRefs& lines, size_t cells);

// A label text as the line cell writes it: "\n" and "\t" gone, every space
// a no-break space.
std::string MsgText(std::string_view text);

// The party advertisement of a world line: the text before the last '#',
// and the party id of the JSON object after it.
struct Advert {
  std::string text;
  uint64_t partyId = 0;
};
// None when the message has no '#' or what follows the last one is not an
// object whose "_partyId" (when present) is an unsigned 64-bit integer.
std::optional<Advert> ParseAdvert(std::string_view message);
// The advertisement's JSON document.
std::string AdvertJson(uint64_t partyId);

// Where the join button goes beside a label of preferred width `w`.
struct JoinPlace {
  float x = 0.0f;
  bool breakLine = false;  // "\n·" appended to the label
};
JoinPlace PlaceJoinButton(float w);

// One formatted line: the label's text (before the time suffix), the tag
// key, the colour, and the advertised party (0 for none; `joinShown` tells
// whether the button shows).
struct LineView {
  std::string text;
  std::optional<ChannelLook> look;
  uint64_t partyJoinId = 0;
  bool joinShown = false;
};
// `hideName`: the map hides senders (ChatTypeAll).
LineView FormatLine(const sChatPrintInfo& line, eChatUIType ui, bool hideName);
// " (HH:mm)" of the line's local time; empty for the minimum date.
std::string TimeSuffix(const runtime::DateTime& chatTime);

// The list follows the newest line from this normalized position on.
inline constexpr float kFollowPosition = 0.95f;
inline constexpr int kMainLead = 28;

}  // namespace chat
}  // namespace VORN
