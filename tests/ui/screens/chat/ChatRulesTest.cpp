// The chat screens' rules without a window: the ALL filter, the map's
// display exceptions, line texts per channel, the party advertisement and
// the join button's place.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "runtime/DateTime.h"
#include "ui/screens/chat/ChatRules.h"

namespace {

using VORN::eChatType;
using VORN::eChatUIType;
using VORN::sChatPrintInfo;
namespace chat = VORN::chat;

// Builds one log line for the tests. The uid defaults to a nonzero 5, as for a line some player
// sent; the notice and system lines below pass 0 instead.
sChatPrintInfo RulesLine(eChatType type, std::string name, std::string message, uint64_t uid = 5) {
  sChatPrintInfo l;
  l._chatType = type;
  l._name = std::move(name);
  l._message = std::move(message);
  l._userUid = uid;
  return l;
}

// Reduces lines to their channels in list order, so a single comparison catches a dropped line, an
// extra one and a changed order.
std::vector<eChatType> KindsOf(const chat::Lines& lines) {
  std::vector<eChatType> out;
  for (const auto& l : lines) out.push_back(l._chatType);
  return out;
}

// One line for each of nine channels, shared read-only by the filter tests. Expected lists follow
// this order, so a line moved or added here changes them too.
const std::deque<sChatPrintInfo> kEveryKind = {
    RulesLine(eChatType::TERRAIN, "a", "1"), RulesLine(eChatType::WORLD, "b", "2"),
    RulesLine(eChatType::PARTY, "c", "3"),   RulesLine(eChatType::GUILD, "d", "4"),
    RulesLine(eChatType::WHISPER, "e", "5"), RulesLine(eChatType::NOTICE, "", "6", 0),
    RulesLine(eChatType::SYSTEM, "", "7", 0), RulesLine(eChatType::GUILDBATTLE, "f", "8"),
    RulesLine(eChatType::ALL, "", "9", 0)};

TEST(screens_chat_Rules, TheAllTabDropsOnlyTheClearedChannelsAndHidesEverythingWhereTheMapSaysSo) {
  using E = eChatType;
  // The flag is a set of channel bits, cast to the enum only at the call. An exception of nullopt
  // means the map has no record, which must act like 0.
  struct Case {
    int32_t flag;
    std::optional<int32_t> exception;
    std::vector<E> shown;
  };
  const std::vector<E> every = KindsOf(chat::Lines(kEveryKind.begin(), kEveryKind.end()));
  // Bit 2 is the WORLD channel, so 127 & ~2 = 125 loses that line alone. Of the map's exception
  // bits only 4 matters to this tab: 1 and 2 leave the list whole, while 4, and 5 = 4 + 1, empty
  // it.
  const Case cases[] = {
      {127, 0, every},
      {127, std::nullopt, every},
      {127 & ~2, 0, {E::TERRAIN, E::PARTY, E::GUILD, E::WHISPER, E::NOTICE, E::SYSTEM, E::GUILDBATTLE, E::ALL}},
      // Every settings toggle off: the notice bit stays (the settings panel sets it), and
      // lines of other values stay.
      {32, 0, {E::NOTICE, E::GUILDBATTLE, E::ALL}},
      {127, 1, every},
      {127, 2, every},
      {127, 4, {}},
      {127, 5, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KindsOf(chat::AllTabLines(&kEveryKind, static_cast<E>(c.flag), c.exception)), c.shown)
        << "flag " << c.flag << " exception " << c.exception.value_or(-1);
  // A null log is accepted and gives an empty list.
  EXPECT_TRUE(chat::AllTabLines(nullptr, E::ALL, 0).empty());
}

TEST(screens_chat_Rules, ASingleChannelTabFollowsTheMapsExceptionBits) {
  const std::deque<sChatPrintInfo> world = {RulesLine(eChatType::WORLD, "Rook", "hi"),
                                            RulesLine(eChatType::WORLD, "Pawn", "yo")};
  // No record: the list keeps what it shows.
  EXPECT_FALSE(chat::ChannelTabLines(&world, std::nullopt).has_value());
  const auto plain = chat::ChannelTabLines(&world, 0);
  ASSERT_TRUE(plain);
  EXPECT_EQ((*plain)[1]._name, "Pawn");
  // Exception bit 1 blanks the names but keeps the lines and their messages.
  const auto nameless = chat::ChannelTabLines(&world, 1);
  ASSERT_TRUE(nameless);
  ASSERT_EQ(nameless->size(), 2u);
  EXPECT_EQ((*nameless)[0]._name, "");
  EXPECT_EQ((*nameless)[0]._message.value_or(""), "hi");
  // Bits 2 and 4 each empty a single-channel tab, as does 6 = 2 + 4. The ALL tab differs, since
  // there 2 hides nothing.
  for (int32_t bits : {2, 4, 6})
    EXPECT_TRUE(chat::ChannelTabLines(&world, bits)->empty()) << "exception " << bits;
  // With 5 = 4 + 1 the name bit wins over bit 4 here, whereas the same value empties the ALL tab.
  EXPECT_EQ(chat::ChannelTabLines(&world, 5)->size(), 2u) << "the name bit keeps the lines";
}

TEST(screens_chat_Rules, TheStripKeepsNoticesAndTheNewestLinesOldestFirst) {
  // Both the world bit (2) and the notice bit (32) are cleared, yet only the world line goes: the
  // strip shows notices whatever the flag says.
  const chat::Lines area = chat::AreaAllLines(&kEveryKind, static_cast<eChatType>(127 & ~2 & ~32));
  EXPECT_EQ(KindsOf(area), (std::vector<eChatType>{eChatType::TERRAIN, eChatType::PARTY, eChatType::GUILD,
                                                   eChatType::WHISPER, eChatType::NOTICE, eChatType::SYSTEM,
                                                   eChatType::GUILDBATTLE, eChatType::ALL}));
  chat::Lines ten;
  for (int i = 1; i <= 10; ++i) ten.push_back(RulesLine(eChatType::WORLD, "n", std::to_string(i)));
  // The refs point into the list above, so they are taken only once it is full and can no longer
  // move its lines.
  chat::LineRefs refs;
  for (const auto& line : ten) refs.push_back(&line);
  // Of ten lines the last three remain, 8, 9 and 10, still oldest first rather than reversed.
  const auto three = chat::NewestLines(refs, 3);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[0]->_message.value_or(""), "8");
  EXPECT_EQ(three[2]->_message.value_or(""), "10");
  // With fewer lines than the limit, all of them come back and nothing is padded.
  EXPECT_EQ(chat::NewestLines(chat::LineRefs(refs.begin(), refs.begin() + 2), 3).size(), 2u);
}

TEST(screens_chat_Rules, LineTextsPerChannelAndLayout) {
  // The MAIN layout indents its text by 28 spaces; the AREA layout has no indent.
  const std::string lead(28, ' ');
  struct Case {
    sChatPrintInfo line;
    eChatUIType ui;
    bool hideName;
    std::string text;
    const char* tag;
  };
  // A world line with a notice type of 1 prints its message alone, without the sender "Op".
  sChatPrintInfo shutdown = RulesLine(eChatType::WORLD, "Op", "going down");
  shutdown._noticeType = 1;
  // Hiding the name keeps the separator, giving " : hi". Notice, system and ALL lines drop both,
  // even when the line carries a name such as "N".
  const Case cases[] = {
      {RulesLine(eChatType::TERRAIN, "Rook", "hi"), eChatUIType::MAIN, false, lead + "Rook : hi", "UI_CHATTING_GENERAL_BUTTON"},
      {RulesLine(eChatType::TERRAIN, "Rook", "hi"), eChatUIType::AREA, false, "Rook : hi", "UI_CHATTING_GENERAL_BUTTON"},
      {RulesLine(eChatType::WORLD, "Rook", "hi"), eChatUIType::AREA, true, " : hi", "UI_CHATTING_SERVER_BUTTON"},
      {shutdown, eChatUIType::MAIN, false, lead + "going down", "UI_CHATTING_SERVER_BUTTON"},
      {RulesLine(eChatType::PARTY, "P", "m"), eChatUIType::AREA, false, "P : m", "UI_CHATTING_PARTY_BUTTON"},
      {RulesLine(eChatType::GUILD, "G", "m"), eChatUIType::AREA, false, "G : m", "UI_CHATTING_GUILD_BUTTON"},
      {RulesLine(eChatType::WHISPER, "W", "m"), eChatUIType::AREA, false, "W : m", "UI_CHATTING_WHISPER_BUTTON"},
      {RulesLine(eChatType::NOTICE, "N", "m", 0), eChatUIType::AREA, false, "m", "UI_CHATTING_NOTICE_BUTTON"},
      {RulesLine(eChatType::SYSTEM, "S", "m", 0), eChatUIType::MAIN, false, lead + "m", "UI_CHATTING_SYSTEM_BUTTON"},
      {RulesLine(eChatType::ALL, "", "m", 0), eChatUIType::AREA, false, "m", "UI_OPTION_NOTIFICATION_TITLE"},
  };
  for (const Case& c : cases) {
    const chat::LineView v = chat::FormatLine(c.line, c.ui, c.hideName);
    EXPECT_EQ(v.text, c.text);
    // The look is optional and is dereferenced next, so a missing one has to end the test here.
    ASSERT_TRUE(v.look);
    EXPECT_STREQ(v.look->tagKey, c.tag);
  }
  EXPECT_FALSE(chat::FormatLine(RulesLine(eChatType::GUILDBATTLE, "x", "y"), eChatUIType::AREA, false).look)
      << "a value without a channel look keeps the label as it was";
  // A space becomes a no-break space (bytes C2 A0), while tab and newline are removed. The
  // expected literal is split because "bcd" are hex digits and would otherwise be read as part of
  // the \xA0 escape.
  EXPECT_EQ(chat::MsgText("a b\tc\nd"), "a\xC2\xA0" "bcd");
}

TEST(screens_chat_Rules, TheTimeSuffixIsTheLocalHourAndMinuteAndNothingForTheMinimumDate) {
  // Hour and minute are padded to two digits, seconds are left out, and the leading space lets the
  // suffix follow a text directly.
  EXPECT_EQ(chat::TimeSuffix(runtime::DateTime(2026, 3, 1, 9, 5, 0)), " (09:05)");
  EXPECT_EQ(chat::TimeSuffix(runtime::DateTime::MinValue()), "");
}

TEST(screens_chat_Rules, TheAdvertisementIsTheJsonObjectAfterTheLastHash) {
  struct Case {
    std::string message;
    bool reads;
    std::string text;
    uint64_t party;
  };
  // The last hash splits the message, so "a#b#{...}" keeps "a#b" as text. An empty object reads as
  // party 0 and unknown keys are ignored. The id must be an unsigned 64-bit integer:
  // 18446744073709551615 is the largest that fits and one more is refused, as are negative,
  // fractional and quoted ids.
  const Case cases[] = {
      {R"(come along#{"_partyId":42})", true, "come along", 42},
      {R"(a#b#{"_partyId":18446744073709551615})", true, "a#b", 18446744073709551615ull},
      {"come#{}", true, "come", 0},
      {R"(x#{"_partyId":7,"other":1})", true, "x", 7},
      {"come#not json", false, "", 0},
      {"come#", false, "", 0},
      {"come#42", false, "", 0},
      {R"(x#{"_partyId":-1})", false, "", 0},
      {R"(x#{"_partyId":4.5})", false, "", 0},
      {R"(x#{"_partyId":"42"})", false, "", 0},
      {R"(x#{"_partyId":18446744073709551616})", false, "", 0},
      {"no hash at all", false, "", 0},
  };
  for (const Case& c : cases) {
    const auto advert = chat::ParseAdvert(c.message);
    ASSERT_EQ(advert.has_value(), c.reads) << c.message;
    if (!advert) continue;
    EXPECT_EQ(advert->text, c.text) << c.message;
    EXPECT_EQ(advert->partyId, c.party) << c.message;
  }
  // The largest id must survive writing and reading exactly, which it would not if it passed
  // through a double. AdvertJson writes only the document; the hash is added by the caller.
  EXPECT_EQ(chat::ParseAdvert("x#" + chat::AdvertJson(18446744073709551615ull))->partyId, 18446744073709551615ull);

  // In a world line: the text without the document and the join button; a
  // document that does not read leaves the whole message and no button.
  const auto shown = chat::FormatLine(RulesLine(eChatType::WORLD, "Rook", R"(join us#{"_partyId":42})"),
                                      eChatUIType::AREA, false);
  EXPECT_EQ(shown.text, "Rook : join us");
  EXPECT_TRUE(shown.joinShown);
  EXPECT_EQ(shown.partyJoinId, 42u);
  // The part after the hash, "1 wins", is not a JSON object, so the message is not cut at the
  // hash.
  const auto plain = chat::FormatLine(RulesLine(eChatType::WORLD, "Rook", "tag #1 wins"), eChatUIType::AREA, false);
  EXPECT_EQ(plain.text, "Rook : tag #1 wins");
  EXPECT_FALSE(plain.joinShown);
  EXPECT_FALSE(chat::FormatLine(RulesLine(eChatType::TERRAIN, "R", R"(x#{"_partyId":42})"), eChatUIType::AREA, false)
                   .joinShown)
      << "only world lines advertise";
}

TEST(screens_chat_Rules, TheJoinButtonGoesBesideOrUnderTheLabel) {
  struct Case {
    float width;
    float x;
    bool breakLine;
  };
  // From 476 up the button stands at x = width - 475, so 500 gives 25. Widths from 416 to 475
  // break the line and put it at 0. At 415 and below it follows the text at x = width. The pairs
  // 476/475 and 416/415 pin both borders.
  for (const Case& c : {Case{500, 25, false}, Case{476, 1, false}, Case{475, 0, true}, Case{450, 0, true},
                        Case{416, 0, true}, Case{415, 415, false}, Case{300, 300, false}}) {
    const chat::JoinPlace p = chat::PlaceJoinButton(c.width);
    EXPECT_FLOAT_EQ(p.x, c.x) << c.width;
    EXPECT_EQ(p.breakLine, c.breakLine) << c.width;
  }
}

}  // namespace
