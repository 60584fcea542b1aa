/*
 * Turns the chat log into what the chat window and the field strip show, without touching a
 * widget. A tab's lines are picked first, as pointers into the log or as copies; each line is then
 * formatted into text, tag, colour and an optional party advertisement. Channel types double as
 * bits of the filter flag. The functions keep no state between calls.
 */
#include "ui/screens/chat/ChatRules.h"

#include <cstddef>

#include <nlohmann/json.hpp>


namespace VORN::chat {

namespace {

constexpr int32_t Bit(eChatType t) { return static_cast<int32_t>(t); }

// Channels the window's ALL tab can filter out. The area list below leaves NOTICE out, so a
// cleared NOTICE bit hides notices in the window but not on the strip.
constexpr eChatType kFilteredAll[] = {eChatType::TERRAIN, eChatType::WORLD,  eChatType::PARTY, eChatType::GUILD,
                                      eChatType::WHISPER, eChatType::NOTICE, eChatType::SYSTEM};
constexpr eChatType kFilteredArea[] = {eChatType::WORLD, eChatType::TERRAIN, eChatType::PARTY,
                                       eChatType::GUILD, eChatType::WHISPER, eChatType::SYSTEM};

template <size_t N>
bool Filtered(eChatType type, eChatType flag, const eChatType (&kinds)[N]) {
  // True means hide. With a flag holding only the WORLD and PARTY bits, a GUILD line is hidden and
  // a WORLD line stays.
  for (eChatType k : kinds)
    if (k == type) return (Bit(flag) & Bit(k)) == 0;
  // A type outside the list is not governed by the flag and stays visible.
  return false;
}

}  // namespace

std::optional<ChannelLook> LookOfLine(eChatType type) {
  switch (type) {
    case eChatType::TERRAIN: return ChannelLook{"UI_CHATTING_GENERAL_BUTTON", "#00FFCA"};
    case eChatType::WORLD: return ChannelLook{"UI_CHATTING_SERVER_BUTTON", "#FFC700"};
    case eChatType::PARTY: return ChannelLook{"UI_CHATTING_PARTY_BUTTON", "#69AF50"};
    case eChatType::GUILD: return ChannelLook{"UI_CHATTING_GUILD_BUTTON", "#5A96E6"};
    case eChatType::WHISPER: return ChannelLook{"UI_CHATTING_WHISPER_BUTTON", "#D7A0FF"};
    case eChatType::NOTICE: return ChannelLook{"UI_CHATTING_NOTICE_BUTTON", "#C8AF7D"};
    case eChatType::SYSTEM: return ChannelLook{"UI_CHATTING_SYSTEM_BUTTON", "#F07319"};
    case eChatType::ALL: return ChannelLook{"UI_OPTION_NOTIFICATION_TITLE", "#627071"};
    default: return std::nullopt;
  }
}

bool HasException(std::optional<int32_t> exception, eChatDisplayExceptionType bit) {
  // No record counts as no exception. A value of 5 has NAME (1) and ChatTypeAll (4) set, but not
  // GUILD (2).
  return exception && (*exception & static_cast<int32_t>(bit)) != 0;
}

LineRefs AllTabLineRefs(const std::deque<sChatPrintInfo>* all, eChatType flag, std::optional<int32_t> exception) {
  LineRefs out;
  if (!all || HasException(exception, eChatDisplayExceptionType::ChatTypeAll)) return out;
  // A flag holding all of ALL's bits shows the whole list without testing each line.
  const bool filters = (Bit(flag) & Bit(eChatType::ALL)) != Bit(eChatType::ALL);
  out.reserve(all->size());
  for (const auto& line : *all)
    if (!filters || !Filtered(line._chatType, flag, kFilteredAll)) out.push_back(&line);
  return out;
}

Lines AllTabLines(const std::deque<sChatPrintInfo>* all, eChatType flag, std::optional<int32_t> exception) {
  Lines out;
  const LineRefs refs = AllTabLineRefs(all, flag, exception);
  out.reserve(refs.size());
  for (const sChatPrintInfo* line : refs) out.push_back(*line);
  return out;
}

std::optional<Lines> ChannelTabLines(const std::deque<sChatPrintInfo>* channel, std::optional<int32_t> exception) {
  if (!exception) return std::nullopt;
  Lines out;
  // For a map value of 0 the lines pass unchanged, 1 or 3 blanks the sender names, and 2 or 4
  // gives an empty list because NAME is missing.
  if (*exception != 0 && !HasException(exception, eChatDisplayExceptionType::NAME)) return out;
  if (!channel) return out;
  out.assign(channel->begin(), channel->end());
  // Names are cleared in the copies; the log keeps them for maps without the rule.
  if (*exception != 0)
    for (auto& line : out) line._name.clear();
  return out;
}

LineRefs AreaAllLineRefs(const std::deque<sChatPrintInfo>* all, eChatType flag) {
  LineRefs out;
  if (!all) return out;
  out.reserve(all->size());
  for (const auto& line : *all)
    if (!Filtered(line._chatType, flag, kFilteredArea)) out.push_back(&line);
  return out;
}

Lines AreaAllLines(const std::deque<sChatPrintInfo>* all, eChatType flag) {
  Lines out;
  const LineRefs refs = AreaAllLineRefs(all, flag);
  out.reserve(refs.size());
  for (const sChatPrintInfo* line : refs) out.push_back(*line);
  return out;
}

LineRefs NewestLines(const LineRefs& lines, size_t cells) {
  // The size test keeps the unsigned subtraction from wrapping. Ten lines and three cells start at
  // 7; two lines and three cells start at 0.
  const size_t from = lines.size() > cells ? lines.size() - cells : 0;
  return LineRefs(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end());
}

std::string MsgText(std::string_view text) {
  static constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
  std::string out;
  // Each space grows from one byte to two, so the spare 8 bytes cover eight spaces before the
  // string has to grow.
  out.reserve(text.size() + 8);
  for (char c : text) {
    if (c == '\n' || c == '\t') continue;
    if (c == ' ')
      out.append(kNoBreakSpace);
    else
      out.push_back(c);
  }
  return out;
}

std::optional<Advert> ParseAdvert(std::string_view message) {
  // The last '#' is the divider, so the text may hold others: Need 2 #fast #{"_partyId":42} gives
  // the text up to the second '#' and party 42.
  const size_t hash = message.rfind('#');
  if (hash == std::string_view::npos) return std::nullopt;
  // A player's text reaches the log with its '<' escaped, never its JSON.
  const nlohmann::json doc = nlohmann::json::parse(message.substr(hash + 1), nullptr, false);
  // The parse reports bad input as a discarded value instead of throwing, so an ordinary '#' in
  // talk just means no advert.
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  Advert out;
  out.text = std::string(message.substr(0, hash));
  // An object without the key still counts as an advert, with party id 0.
  if (const auto it = doc.find("_partyId"); it != doc.end()) {
    if (!it->is_number_unsigned()) return std::nullopt;
    out.partyId = it->get<uint64_t>();
  }
  return out;
}

std::string AdvertJson(uint64_t partyId) { return nlohmann::json{{"_partyId", partyId}}.dump(); }

JoinPlace PlaceJoinButton(float w) {
  // A label of 500 gives x 25, 450 gives x 0 with a line break, and 415 gives x 415. Both limits
  // belong to the lower range, so 475 still breaks the line.
  if (w > 475.0f) return {w - 475.0f, false};
  if (w > 415.0f) return {0.0f, true};
  return {w, false};
}

LineView FormatLine(const sChatPrintInfo& line, eChatUIType ui, bool hideName) {
  LineView view;
  view.look = LookOfLine(line._chatType);
  const std::string lead = ui == eChatUIType::MAIN ? std::string(kMainLead, ' ') : std::string();
  const std::string name = hideName ? std::string() : line._name;
  std::string message = line._message.value_or(std::string());
  switch (line._chatType) {
    case eChatType::WORLD:
      // Only WORLD lines are searched for an advert; the same text on another channel keeps its
      // JSON.
      if (auto advert = ParseAdvert(message)) {
        message = std::move(advert->text);
        view.partyJoinId = advert->partyId;
        view.joinShown = true;
      }
      // A notice (any type but NONE, 0) carries no sender.
      view.text = line._noticeType == 0 ? lead + name + " : " + message : lead + message;
      break;
    case eChatType::TERRAIN:
    case eChatType::PARTY:
    case eChatType::GUILD:
    case eChatType::WHISPER: view.text = lead + name + " : " + message; break;
    case eChatType::NOTICE:
    case eChatType::SYSTEM:
    case eChatType::ALL: view.text = lead + message; break;
    // Other types keep an empty text and, from LookOfLine, no look.
    default: break;
  }
  return view;
}

std::string TimeSuffix(const runtime::DateTime& chatTime) {
  if (chatTime.Ticks() == runtime::DateTime::MinValue().Ticks()) return {};
  return " (" + chatTime.ToString("HH:mm") + ")";
}

}  // namespace VORN::chat
