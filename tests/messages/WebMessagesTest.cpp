// The web server's messages against buffers that flatc -b made from the JSON
// fixtures in tests/fixtures/messages, the reply decoder by id, paths, the
// Token step and the bookmark text.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "messages/c2wb/BookmarkText.h"
#include "messages/c2wb/GuildActivity_records.h"
#include "messages/c2wb/Guild_records.h"
#include "messages/c2wb/Mail_records.h"
#include "messages/c2wb/Player_records.h"
#include "messages/c2wb/Ranking_records.h"
#include "messages/c2wb/TradeShip_records.h"
#include "messages/c2wb/WebMessageList.h"
#include "messages/c2wb/WebMessages.h"
#include "messages/common/Codec.h"
#include "tests/messages/Golden.h"

namespace VORN::NetPacket::C2WB {
namespace {

// Adds this namespace's "C2WB." prefix, so a case names just table and variant:
// "sNetSend_Token.full" is fetched as "C2WB.sNetSend_Token.full". The call inside must stay
// qualified with test::, because a plain Golden would find this function again and recurse without
// end.
std::vector<uint8_t> Golden(const std::string& name) { return test::Golden("C2WB." + name); }

// Collects decode log lines for as long as it lives. The sink captures this, so the object must
// stay where it was built. The destructor body runs before lines is destroyed, which is why the
// sink can be replaced by an empty one there without a late write to a dead vector. The sink that
// was set before is not restored.
struct QuietWebDecodeLog {
  std::vector<std::string> lines;
  QuietWebDecodeLog() {
    // Copies the text into an owned string, since a string_view does not keep the logged
    // characters alive after the call.
    SetDecodeLogSink([this](std::string_view l) { lines.emplace_back(l); });
  }
  ~QuietWebDecodeLog() { SetDecodeLogSink({}); }
};

// Pairs a fixture with a function that builds the same message in code. The function builds a new
// record per call, so a case can be packed more than once.
struct WebGoldenCase {
  std::string fixture;
  std::function<std::vector<uint8_t>()> pack;
};

template <class Record>
WebGoldenCase Empty(const std::string& name) {
  // Packs a default record, so no field is written. The name and the template argument are given
  // separately and have to agree: Empty<sNetSend_ExpeditionListT>("ExpeditionList") is compared
  // with "sNetSend_ExpeditionList.empty".
  return {"sNetSend_" + name + ".empty", [] { return EncodeToVector(Record{}); }};
}

// Builds the table on the first call and hands out the same vector afterwards. The records
// themselves are made only when a case's pack runs.
const std::vector<WebGoldenCase>& WebCases() {
  static const std::vector<WebGoldenCase> cases = {
      {"sNetSend_Token.full",
       [] {
         sNetSend_TokenT r;
         r.AccountId = "acct-7";
         r.Authkey = "auth-key-7";
         return EncodeToVector(r);
       }},
      {"sNetSend_MailList.full",
       [] {
         sNetSend_MailListT r;
         r.Token = {1, 2, 3};
         r.World = 12;
         r.ENetMailCategory = static_cast<int8_t>(eNetMailCategory::LETTER);
         // The largest 64-bit value shows a narrowing or signed detour at once; a small offset
         // would survive either.
         r.Offset = std::numeric_limits<uint64_t>::max();
         return EncodeToVector(r);
       }},
      {"sNetSend_MailView.full",
       [] {
         sNetSend_MailViewT r;
         r.Token = {1};
         r.World = 12;
         r.ENetMailCategory = static_cast<int8_t>(eNetMailCategory::NORMAL);
         r.MailUid = 90001;
         return EncodeToVector(r);
       }},
      {"sNetRecv_MailView.reply",
       [] {
         sNetRecv_MailViewT r;
         r.Uid = 90001;
         r.SenderName = "Mira";
         r.Title = R"({"text":"Hi"})";
         r.Content = R"({"text":"See you"})";
         r.CreateTime = 1767225600;
         r.ExpireTime = 1769817600;
         r.IsRead = true;
         r.IsLock = true;
         // The second attachment is an empty string, which must stay in the list as an element of
         // length zero and not be dropped.
         r.AttachItems = {R"({"idx":1001,"stack":5})", ""};
         return EncodeToVector(r);
       }},
      {"sNetSend_TutorialList.no_token", [] { return EncodeToVector(sNetSend_TutorialListT{}); }},
      {"sNetSend_TutorialList.empty_token",
       [] {
         sNetSend_TutorialListT r;
         // Marks the token as present with no bytes. The default record of the case above leaves
         // it absent, and the two must give different buffers.
         r.Token.AssignEmpty();
         return EncodeToVector(r);
       }},
      {"sNetSend_TutorialList.token",
       [] {
         sNetSend_TutorialListT r;
         // Bytes chosen for their edges: 0 would end a C string, and 128 and 255 would turn
         // negative in a signed byte.
         r.Token = {0, 128, 255};
         return EncodeToVector(r);
       }},
      {"sNetSend_TutorialSave.full",
       [] {
         sNetSend_TutorialSaveT r;
         r.Token = {9};
         r.Value = {1, std::numeric_limits<int32_t>::min()};
         return EncodeToVector(r);
       }},
      {"sNetRecv_TutorialList.reply",
       [] {
         sNetRecv_TutorialListT r;
         r.Data = {-1, std::numeric_limits<int32_t>::max(), 5};
         return EncodeToVector(r);
       }},
      {"sNetSend_BookMarkList.full",
       [] {
         sNetSend_BookMarkListT r;
         r.Token = {9};
         r.Type = eNetBookMarkType::AUCTION;
         return EncodeToVector(r);
       }},
      {"sNetRecv_BookMarkList.reply",
       [] {
         sNetRecv_BookMarkListT r;
         r.Data = "5,17,230";
         return EncodeToVector(r);
       }},
      {"sNetSend_BookMarkSave.empty_list",
       [] {
         sNetSend_BookMarkSaveT r;
         r.Token = {9};
         r.Type = eNetBookMarkType::CRAFT;
         r.Data = BookmarkText({});
         return EncodeToVector(r);
       }},
      {"sNetSend_BookMarkSave.full",
       [] {
         sNetSend_BookMarkSaveT r;
         r.Token = {9};
         r.Type = eNetBookMarkType::COLLECTION_ITEM;
         const int64_t marks[] = {5, 17, 5, 230, 17};
         // Repeated marks are dropped and the first of each keeps its place, so 5, 17, 5, 230, 17
         // becomes "5,17,230".
         r.Data = BookmarkText(marks);
         return EncodeToVector(r);
       }},
      {"sNetSend_FcmSubscribe.all_topics",
       [] {
         sNetSend_FcmSubscribeT r;
         r.Token = {9, 8};
         r.FcmToken = "fcm-registration-7";
         r.WorldId = 3;
         // The value -1 has all 64 bits set, which selects all topics at once. It has no
         // enumerator name of its own, so it needs the cast.
         r.TopicType = static_cast<eNetFcmTopicType>(-1);
         return EncodeToVector(r);
       }},
      {"sNetSend_GuildList.full",
       [] {
         sNetSend_GuildListT r;
         r.Limit = 50;
         return EncodeToVector(r);
       }},
      {"sNetSend_GuildSearch.full",
       [] {
         sNetSend_GuildSearchT r;
         r.GuildName = "Lanterns";
         return EncodeToVector(r);
       }},
      {"sNetSend_GuildJoinReqList.full",
       [] {
         sNetSend_GuildJoinReqListT r;
         r.Token = {4};
         r.GuildUid = 7001;
         return EncodeToVector(r);
       }},
      {"sNetRecv_GuildMyJoinReqUidList.reply",
       [] {
         sNetRecv_GuildMyJoinReqUidListT r;
         // The last number is 2^53 + 1, the smallest positive integer a double cannot hold, so a
         // route through floating point would change it.
         r.List = {1, std::numeric_limits<uint64_t>::max(), 9007199254740993u};
         return EncodeToVector(r);
       }},
      {"sNetRecv_GuildCheckName.reply",
       [] {
         sNetRecv_GuildCheckNameT r;
         // A result code without a name in the enum still has to be packed as the number it is.
         r.Result = static_cast<eNetResultType>(60101);
         return EncodeToVector(r);
       }},
      {"sNetSend_GuildCraftSlot.full",
       [] {
         sNetSend_GuildCraftSlotT r;
         r.GuildUid = 7001;
         r.SlotIdx = std::numeric_limits<int64_t>::min();
         return EncodeToVector(r);
       }},
      {"sNetSend_GuildDiplomacyRequestList.full",
       [] {
         sNetSend_GuildDiplomacyRequestListT r;
         r.GuildUid = 7001;
         r.Token = {4, 5};
         return EncodeToVector(r);
       }},
      {"sNetSend_GuildBattleInfo.full",
       [] {
         sNetSend_GuildBattleInfoT r;
         // Larger than the int32 maximum of 2147483647, so a signed 32-bit step on the way would
         // show as a different number.
         r.UserUid = 4100000002u;
         r.GuildUid = 7001;
         return EncodeToVector(r);
       }},
      {"sNetRecv_GuildBattleTarget.reply",
       [] {
         sNetRecv_GuildBattleTargetT r;
         r.TargetUid = 7002;
         r.GuildName = "Tide";
         r.BattleScore = 1400;
         return EncodeToVector(r);
       }},
      {"sNetSend_RankingMyPeerage.full",
       [] {
         sNetSend_RankingMyPeerageT r;
         r.Token = {6};
         return EncodeToVector(r);
       }},
      {"sNetRecv_RankingMyBattlePower.reply",
       [] {
         sNetRecv_RankingMyBattlePowerT r;
         r.Rank = std::numeric_limits<uint32_t>::max();
         r.Battlepower = std::numeric_limits<int64_t>::max();
         return EncodeToVector(r);
       }},
      {"sNetSend_GuildDockInfo.full",
       [] {
         sNetSend_GuildDockInfoT r;
         r.Token = {6};
         r.GuildUid = 7001;
         r.SlodIdx = 2;
         return EncodeToVector(r);
       }},
      {"sNetSend_GuildBoardingPassengerInfo.full",
       [] {
         sNetSend_GuildBoardingPassengerInfoT r;
         r.Token = {6};
         r.GuildUid = 7001;
         r.TradeShipUid = 501;
         return EncodeToVector(r);
       }},
      Empty<sNetSend_GuildJoinableUidT>("GuildJoinableUid"),
      Empty<sNetSend_GuildBattleTournamentListT>("GuildBattleTournamentList"),
      Empty<sNetSend_RankingPeerageListT>("RankingPeerageList"),
      Empty<sNetSend_RankingBattlePowerListT>("RankingBattlePowerList"),
      Empty<sNetSend_ExpeditionListT>("ExpeditionList"),
      Empty<sNetSend_ExpeditionMarketListT>("ExpeditionMarketList"),
  };
  return cases;
}

// Compares whole buffers and not decoded values, so field order, padding and vtable have to match
// flatc as well as the contents. A mismatch in one case does not stop the others from being
// checked.
TEST(WebMessages, PackedRecordsEqualFlatcOutput) {
  for (const auto& c : WebCases()) {
    SCOPED_TRACE(c.fixture);
    EXPECT_EQ(c.pack(), Golden(c.fixture));
    // the six requests without fields: root offset, vtable, empty table
    if (c.fixture.ends_with(".empty")) {
      // Four bytes of root offset, four of vtable header and four for the table's link to its
      // vtable make 12.
      EXPECT_EQ(c.pack().size(), 12u);
    }
  }
  // an emptied bookmark list is saved as a present, empty text
  const auto save = Golden("sNetSend_BookMarkSave.empty_list");
  // The accessor gives null for a text that was left out and a pointer to a zero-length string for
  // one that was written, so the null check comes before the size is read.
  const auto* data = flatbuffers::GetRoot<sNetSend_BookMarkSave>(save.data())->Data();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->size(), 0u);
}

// The builder adds the fields of a table in decreasing width and, among
// fields of one width, from the highest slot down; the first added lies
// farthest from the table's start. Each row: a table with every field set
// and its slots in the order they are added.
struct Order {
  const char* table;
  std::vector<uint8_t> bytes;
  // Slots count from 0 in the order of the schema. For the mail list 3, 1, 0, 2 means that the
  // 8-byte offset is added first and the one-byte category last, although its slot number is
  // higher than two of the others.
  std::vector<int> slots;
};

// Turns the order of adding into something a finished buffer can show: walking the slots in the
// listed order, the position of each field inside the table must drop at every step.
TEST(WebMessages, FieldsArePackedInTheStatedOrder) {
  const std::vector<Order> orders = {
      {"sNetRecv_MailView",
       [] {
         auto r = Decode<sNetRecv_MailView>(Golden("sNetRecv_MailView.reply"));
         // The fixture leaves the result at its default, and a default value is not written to the
         // buffer. Without this change slot 0 would be absent and the row could not be checked.
         r->ResultType = eNetResultType::FAIL;
         return EncodeToVector(*r);
       }(),
       {6, 5, 1, 9, 4, 3, 2, 0, 8, 7}},
      {"sNetSend_MailList", Golden("sNetSend_MailList.full"), {3, 1, 0, 2}},
      {"sNetSend_BookMarkList", Golden("sNetSend_BookMarkList.full"), {0, 1}},
      {"sNetRecv_BookMarkList",
       [] {
         sNetRecv_BookMarkListT r;
         r.ResultType = eNetResultType::FAIL;
         r.Data = "5";
         return EncodeToVector(r);
       }(),
       {1, 0}},
      {"sNetSend_BookMarkSave", Golden("sNetSend_BookMarkSave.full"), {2, 0, 1}},
      {"sNetSend_FcmSubscribe", Golden("sNetSend_FcmSubscribe.all_topics"), {3, 2, 1, 0}},
      {"sNetRecv_TutorialList",
       [] {
         sNetRecv_TutorialListT r;
         r.ResultType = eNetResultType::FAIL;
         r.Data = {1};
         return EncodeToVector(r);
       }(),
       {1, 0}},
      {"sNetSend_TutorialSave", Golden("sNetSend_TutorialSave.full"), {1, 0}},
      {"sNetSend_Token", Golden("sNetSend_Token.full"), {1, 0}},
      {"sNetSend_GuildCraftSlot", Golden("sNetSend_GuildCraftSlot.full"), {1, 0}},
      {"sNetSend_GuildDiplomacyRequestList", Golden("sNetSend_GuildDiplomacyRequestList.full"), {0, 1}},
      {"sNetSend_GuildBattleInfo", Golden("sNetSend_GuildBattleInfo.full"), {1, 0}},
      {"sNetRecv_GuildBattleTarget",
       [] {
         sNetRecv_GuildBattleTargetT r;
         r.TargetUid = 7002;
         r.GuildName = "Tide";
         // The reply fixture has no guild mark, so this row builds its own record in which all
         // four slots are present.
         r.GuildMark = 5;
         r.BattleScore = 1400;
         return EncodeToVector(r);
       }(),
       {3, 0, 2, 1}},
  };
  for (const auto& o : orders) {
    SCOPED_TRACE(o.table);
    // Read as a plain flatbuffers table, so one loop serves all rows whatever their message type.
    const auto* table = flatbuffers::GetRoot<flatbuffers::Table>(o.bytes.data());
    // Starts at the largest offset value, so the first slot passes the comparison whatever its
    // position.
    flatbuffers::voffset_t previous = std::numeric_limits<flatbuffers::voffset_t>::max();
    for (const int slot : o.slots) {
      // A vtable opens with two 16-bit sizes, 4 bytes together, followed by a 16-bit entry per
      // slot. Slot 3 is therefore looked up at 4 + 2 * 3 = 10. An absent field gives 0.
      const auto at = table->GetOptionalFieldOffset(static_cast<flatbuffers::voffset_t>(4 + 2 * slot));
      // Must end the test here, because an offset of 0 would otherwise pass the "less than
      // previous" check below.
      ASSERT_NE(at, 0) << "slot " << slot << " absent";
      EXPECT_LT(at, previous) << "slot " << slot;
      previous = at;
    }
  }
}

// Establishes first that the three fixtures really differ in how they hold the token, then uses
// the same three buffers as the expected output of SetRequestToken.
TEST(WebMessages, TokenIsAbsentEmptyOrTheStoredBytes) {
  // The buffers are kept in named vectors because the pointers from GetRoot point into them and
  // own nothing.
  const auto absent = Golden("sNetSend_TutorialList.no_token");
  const auto empty = Golden("sNetSend_TutorialList.empty_token");
  const auto bytes = Golden("sNetSend_TutorialList.token");
  EXPECT_EQ(flatbuffers::GetRoot<sNetSend_TutorialList>(absent.data())->Token(), nullptr);
  ASSERT_NE(flatbuffers::GetRoot<sNetSend_TutorialList>(empty.data())->Token(), nullptr);
  EXPECT_EQ(flatbuffers::GetRoot<sNetSend_TutorialList>(empty.data())->Token()->size(), 0u);
  const auto back = Decode<sNetSend_TutorialList>(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Token.Items(), (std::vector<uint8_t>{0, 128, 255}));

  // the web client's token step, whatever the caller put in the field
  sNetSend_TutorialListT r;
  // A leftover value makes the null case meaningful: if SetRequestToken merely skipped a null
  // pointer, the byte 42 would end up in the packed request.
  r.Token = {42};
  SetRequestToken(r, nullptr);
  EXPECT_EQ(EncodeToVector(r), absent);
  const std::vector<uint8_t> none;
  // A pointer to an empty vector means a token that is present but has no bytes, unlike the null
  // pointer before it. The same record is used again, so each call also has to replace what the
  // previous one left.
  SetRequestToken(r, &none);
  EXPECT_EQ(EncodeToVector(r), empty);
  const std::vector<uint8_t> stored = {0, 128, 255};
  SetRequestToken(r, &stored);
  EXPECT_EQ(EncodeToVector(r), bytes);

  // Token is slot 1 of the diplomacy request list; a request without the
  // field packs as before
  sNetSend_GuildDiplomacyRequestListT diplomacy;
  diplomacy.GuildUid = 7001;
  const std::vector<uint8_t> token = {4, 5};
  SetRequestToken(diplomacy, &token);
  EXPECT_EQ(EncodeToVector(diplomacy), Golden("sNetSend_GuildDiplomacyRequestList.full"));
  sNetSend_GuildListT list;
  list.Limit = 50;
  // The guild list request has no Token field, so this call has to compile for such a record and
  // leave it as it was.
  SetRequestToken(list, &token);
  EXPECT_EQ(EncodeToVector(list), Golden("sNetSend_GuildList.full"));
}

// Follows extreme and unnamed values through decoding, text and logging, where a narrower type or
// a lookup by name could alter or lose them.
TEST(WebMessages, WideNumbersAndTopicSetsPassThrough) {
  const auto uids = Decode<sNetRecv_GuildMyJoinReqUidList>(Golden("sNetRecv_GuildMyJoinReqUidList.reply"));
  ASSERT_TRUE(uids);
  EXPECT_EQ(uids->List.Items(), (std::vector<uint64_t>{1, std::numeric_limits<uint64_t>::max(), 9007199254740993u}));
  // the 8-byte elements are read from any position of the body
  auto shifted = Golden("sNetRecv_GuildMyJoinReqUidList.reply");
  // Three bytes in front shift the whole message: an element that stood at a multiple of 8 from
  // the vector's start now stands 3 past one. The span below skips those bytes, so the message
  // itself is unchanged and only its alignment differs.
  shifted.insert(shifted.begin(), 3, 0);
  const auto moved = Decode<sNetRecv_GuildMyJoinReqUidList>(std::span<const uint8_t>(shifted).subspan(3));
  ASSERT_TRUE(moved);
  EXPECT_TRUE(*moved == *uids);

  const auto mail = Decode<sNetSend_MailList>(Golden("sNetSend_MailList.full"));
  ASSERT_TRUE(mail);
  EXPECT_EQ(mail->Offset, std::numeric_limits<uint64_t>::max());

  const auto all = Decode<sNetSend_FcmSubscribe>(Golden("sNetSend_FcmSubscribe.all_topics"));
  ASSERT_TRUE(all);
  EXPECT_EQ(static_cast<int64_t>(all->TopicType), -1);
  EXPECT_EQ(EnumText(all->TopicType), "-1");
  sNetSend_FcmSubscribeT some;
  // Two topics joined give 9, a value without a name of its own. It has to survive a round trip
  // and print as "9", while a single topic such as SCHEDULE prints its name.
  some.TopicType = static_cast<eNetFcmTopicType>(static_cast<int64_t>(eNetFcmTopicType::DAY) |
                                                 static_cast<int64_t>(eNetFcmTopicType::NOTICE));
  const auto back = Decode<sNetSend_FcmSubscribe>(EncodeToVector(some));
  ASSERT_TRUE(back);
  EXPECT_EQ(static_cast<int64_t>(back->TopicType), 9);
  EXPECT_EQ(EnumText(back->TopicType), "9");
  EXPECT_EQ(EnumText(eNetFcmTopicType::SCHEDULE), "SCHEDULE");

  const auto name = Decode<sNetRecv_GuildCheckName>(Golden("sNetRecv_GuildCheckName.reply"));
  ASSERT_TRUE(name);
  EXPECT_EQ(EnumText(name->Result), "60101");
  std::string log;
  // The logged record must show the number of an unnamed result, so that a code from the server
  // can still be read from the log.
  AppendLogText(log, *name);
  EXPECT_NE(log.find("Result: 60101"), std::string::npos) << log;
  EXPECT_EQ(EnumText(static_cast<eNetBookMarkType>(-7)), "-7");
}

// Logs three records into one string and searches it for each secret value. "9, 8" stands for the
// token bytes in list form, in case they were printed as numbers.
TEST(WebMessages, PushRegistrationTokenAndWebTokenAreNeverLogged) {
  const auto r = Decode<sNetSend_FcmSubscribe>(Golden("sNetSend_FcmSubscribe.all_topics"));
  ASSERT_TRUE(r);
  sNetSend_TokenT token;
  token.AccountId = "acct-7";
  token.Authkey = "auth-key-7";
  sNetSend_GuildBattleInfoT battle;
  battle.UserUid = 4100000002u;
  battle.GuildUid = 7001;
  std::string log;
  AppendLogText(log, *r);
  AppendLogText(log, token);
  AppendLogText(log, battle);
  for (const char* hidden : {"fcm-registration-7", "9, 8", "acct-7", "auth-key-7", "4100000002"}) {
    EXPECT_EQ(log.find(hidden), std::string::npos) << hidden << " in " << log;
  }
  // These two visible fields prove that the records were logged at all; an empty log would pass
  // the search above.
  EXPECT_NE(log.find("WorldId: 3"), std::string::npos) << log;
  EXPECT_NE(log.find("GuildUid: 7001"), std::string::npos) << log;
}

// ---- the reply decoder

TEST(WebReplyDecoder, EveryIdDecodesItsReplyFromFlatcBytes) {
  // Counts the blocks that ran to their end. A message added to VORN_C2WB_MESSAGES therefore needs
  // a reply fixture and a higher expected count.
  size_t decoded = 0;
#define VORN_CHECK_REPLY(Name)                                                                   \
  {                                                                                              \
    SCOPED_TRACE(#Name);                                                                         \
    const auto body = Golden("sNetRecv_" #Name ".reply");                                        \
    const auto reply = DecodeReply(eNetRecvPID::Name, body);                                     \
    ASSERT_TRUE(reply) << NoRecordText(reply.noRecord);                                          \
    std::shared_ptr<sNetRecv_##Name##T> record;                                                  \
    ASSERT_TRUE(reply.record.TryGet(record));                                                    \
    ASSERT_TRUE(record);                                                                         \
    /* the reply table of the id, and something of it read */                                 \
    const auto typed = Decode<sNetRecv_##Name>(body);                                            \
    ASSERT_TRUE(typed);                                                                          \
    EXPECT_TRUE(*record == *typed);                                                              \
    EXPECT_FALSE(*record == sNetRecv_##Name##T{});                                               \
    ++decoded;                                                                                   \
  }
  VORN_C2WB_MESSAGES(VORN_CHECK_REPLY)
#undef VORN_CHECK_REPLY
  EXPECT_EQ(decoded, 48u);
}

// Feeds the decoder bodies and ids that must not give a record and checks the stated reason for
// each.
TEST(WebReplyDecoder, NoRecordSaysWhy) {
  // Takes the messages of the failing decodes for the length of the test, so the last check can
  // confirm that some were logged.
  QuietWebDecodeLog log;
  const auto view = Golden("sNetRecv_MailView.reply");
  struct Case {
    const char* what;
    uint32_t id;
    std::vector<uint8_t> body;
    eNoRecord reason;
  };
  // Id 3 is MailView, the type the body was made for. The rows with an id outside 1 to 48 carry
  // that same valid body, so the id alone has to be the reason they are refused.
  std::vector<Case> cases = {
      {"empty body", 3, {}, eNoRecord::EmptyBody},
      {"empty body of a reply without fields", 32, {}, eNoRecord::EmptyBody},
      {"NONE", 0, view, eNoRecord::NoReplyTable},
      {"past the last id", 49, view, eNoRecord::NoReplyTable},
      {"far past the last id", 0xffffffffu, view, eNoRecord::NoReplyTable},
      {"three bytes", 3, {1, 2, 3}, eNoRecord::FailedVerification},
  };
  // every cut that loses more than the final padding
  for (size_t n = 1; n + 8 <= view.size(); ++n) {
    // The cuts start at one byte because a body of zero bytes has its own reason, EmptyBody. They
    // stop 8 bytes short of the full size: for 100 bytes the last cut keeps 92, since the final
    // few bytes may be padding whose loss goes unnoticed.
    cases.push_back({"truncated", 3, {view.begin(), view.begin() + static_cast<std::ptrdiff_t>(n)},
                     eNoRecord::FailedVerification});
  }
  auto rootPastEnd = view;
  // The first four bytes are the root offset, lowest byte first. Writing the size there and
  // clearing the other three points the root just past the last byte. One byte holds the size only
  // up to 255, so the fixture has to stay below 256 bytes.
  rootPastEnd[0] = static_cast<uint8_t>(view.size());
  rootPastEnd[1] = rootPastEnd[2] = rootPastEnd[3] = 0;
  cases.push_back({"root offset past the end", 3, rootPastEnd, eNoRecord::FailedVerification});
  // the attachment list's length, flipped to a huge count
  auto longList = view;
  const auto* table = flatbuffers::GetRoot<sNetRecv_MailView>(view.data());
  // The pointer to a flatbuffers vector points at its 32-bit length, so the distance from the
  // buffer's start is where that length lies. It is measured in view and holds for longList too,
  // which is a copy of the same bytes.
  const size_t lengthAt = static_cast<size_t>(reinterpret_cast<const uint8_t*>(table->AttachItems()) - view.data());
  // The fourth byte of the length is its highest, so this flips bit 31: the count of 2 attachments
  // becomes 2147483650.
  longList[lengthAt + 3] ^= 0x80;
  cases.push_back({"flipped list length", 3, longList, eNoRecord::FailedVerification});

  for (const auto& c : cases) {
    // The body size tells the many "truncated" rows apart when one of them fails.
    SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.body.size()));
    const auto reply = DecodeReply(static_cast<eNetRecvPID>(c.id), c.body);
    EXPECT_FALSE(reply);
    EXPECT_EQ(reply.noRecord, c.reason);
    // The reason alone is not enough: a refused reply must not carry a partly read record either.
    EXPECT_TRUE(reply.record.IsNull());
  }
  EXPECT_FALSE(log.lines.empty());
}

// Position in this list is the id: the first path belongs to id 1 and the last to id 48, so an
// insertion in the middle renumbers all that follow.
TEST(WebMessageIds, PathsAndTokenCarriers) {
  const std::vector<std::string> paths = {
      "Token", "MailList", "MailView", "GuildList", "GuildMyJoinReqUidList", "GuildMyJoinReqList",
      "GuildSearch", "GuildView", "GuildMemberList", "GuildJoinReqList", "GuildAchievementList",
      "GuildJoinableUid", "GuildCheckName", "GuildInstanceList", "GuildHistoryList", "GuildInventoryList",
      "GuildCraftSlotList", "GuildCraftSlot", "GuildInfo", "GuildDiplomacyList", "GuildDiplomacyRequestList",
      "GuildBattleInfo", "GuildBattleTarget", "GuildBattleTournamentList", "RankingPeerageList",
      "RankingMyPeerage", "RankingBattlePowerList", "RankingMyBattlePower", "ExpeditionList",
      "ExpeditionMarketList", "BookMarkList", "BookMarkSave", "FcmSubscribe", "TutorialList", "TutorialSave",
      "HotTimeBuffList", "EventMonsterDropList", "BaronRankingList", "MyBaronRanking", "TradeShipList",
      "TradeShipInfo", "GuildDockList", "GuildDockInfo", "GuildExpeditionConditionList",
      "GuildDestinationList", "GuildDestinationInfo", "GuildBoardingPassengerList",
      "GuildBoardingPassengerInfo",
  };
  // The ids whose requests are expected to carry a token. For example 21,
  // GuildDiplomacyRequestList, is among them and 22, GuildBattleInfo, is not.
  const std::vector<uint32_t> carriers = {2,  3,  5,  6,  10, 21, 26, 28, 31, 32, 33, 34, 35,
                                          36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48};
  // Checked before the loop, which indexes the list with id - 1 up to 47.
  ASSERT_EQ(paths.size(), 48u);
  for (uint32_t id = 1; id <= 48; ++id) {
    SCOPED_TRACE(id);
    const auto send = static_cast<eNetSendPID>(id);
    const auto path = RequestPath(send);
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, paths[id - 1]);
    // The path of a request equals the name of the reply with the same number, which ties the send
    // and receive ids together.
    EXPECT_EQ(*path, EnumNameeNetRecvPID(static_cast<eNetRecvPID>(id)));
    EXPECT_EQ(CarriesToken(send), std::find(carriers.begin(), carriers.end(), id) != carriers.end());
  }
  // 0 and 49 lie just outside the valid range. The two large ids would be negative as signed
  // 32-bit numbers and so slip under a check of the upper bound alone.
  for (uint32_t id : {0u, 49u, 0x80000000u, 0xffffffffu}) {
    EXPECT_FALSE(RequestPath(static_cast<eNetSendPID>(id))) << id;
    EXPECT_FALSE(CarriesToken(static_cast<eNetSendPID>(id))) << id;
  }
}

// ---- bookmark text

TEST(BookmarkText, ListsToText) {
  // Order is that of first appearance, not of size: 17, 5, 17, 5, 9 gives "17,5,9".
  const std::vector<std::pair<std::vector<int64_t>, std::string>> cases = {
      {{5, 17, 230}, "5,17,230"},
      {{5, 5, 17}, "5,17"},
      {{17, 5, 17, 5, 9}, "17,5,9"},
      {{}, ""},
      {{std::numeric_limits<int64_t>::min(), -1, 0}, "-9223372036854775808,-1,0"},
  };
  for (const auto& [numbers, text] : cases) EXPECT_EQ(BookmarkText(numbers), text) << text;
}

// Reading is not the mirror of writing: repeated numbers are kept here, so "5,5" gives two
// entries, while BookmarkText would have written one.
TEST(BookmarkText, TextToLists) {
  QuietWebDecodeLog log;
  using Numbers = std::vector<int64_t>;
  // Absent or empty text gives no list at all, but "x" gives an empty list, because there was text
  // and none of it was a number. In the last row 0x10, 1e3 and 3.0 are skipped, while +4 and the 6
  // between spaces are read. The number one above the int64 maximum is skipped and not clamped,
  // and the empty piece after a trailing comma counts as skipped.
  const std::vector<std::tuple<std::optional<std::string>, std::optional<Numbers>, size_t>> cases = {
      // text, numbers (none: leave the list unchanged), pieces skipped
      {"5,17,230", Numbers{5, 17, 230}, 0},
      {"", std::nullopt, 0},
      {std::nullopt, std::nullopt, 0},
      {"5,,x,7", Numbers{5, 7}, 2},
      {"5,17,", Numbers{5, 17}, 1},
      {"9223372036854775807,9223372036854775808,-9223372036854775808",
       Numbers{9223372036854775807, std::numeric_limits<int64_t>::min()}, 1},
      {"x", Numbers{}, 1},
      {"5,5", Numbers{5, 5}, 0},
      {"0x10,1e3,3.0,+4, 6 ", Numbers{4, 6}, 3},
  };
  for (const auto& [text, numbers, skipped] : cases) {
    SCOPED_TRACE(text.value_or("(absent)"));
    // Cleared for each row, because the size check below counts one log line per skipped piece of
    // this text alone.
    log.lines.clear();
    EXPECT_EQ(ReadBookmarkText(text), numbers);
    EXPECT_EQ(log.lines.size(), skipped);
  }
  // A piece of 5000 characters must be logged in shortened form, so that bad input cannot flood
  // the log.
  const std::string longPiece(5000, 'x');
  log.lines.clear();
  EXPECT_EQ(ReadBookmarkText(std::string_view(longPiece)), Numbers{});
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_LT(log.lines[0].size(), 200u);
}

}  // namespace
}  // namespace VORN::NetPacket::C2WB
