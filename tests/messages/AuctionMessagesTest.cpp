// Auction messages of the game server and the auction server against
// buffers that flatc -b made from the JSON fixtures in tests/fixtures/messages.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "messages/c2au/Auction_records.h"
#include "messages/c2au/Ids_generated.h"
#include "messages/c2s/Auction_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/PacketIds.h"
#include "messages/common/AuctionFields.h"
#include "messages/common/Codec.h"
#include "messages/common/ItemJson.h"
#include "tests/messages/Golden.h"

namespace VORN::NetPacket {
namespace {

using test::Golden;

// Pairs a fixture name with the function that packs its record. The function runs inside the test
// loop, so what goes wrong in it is reported with the fixture's name.
struct AuctionGoldenCase {
  std::string fixture;
  std::function<std::vector<uint8_t>()> pack;
};

TEST(AuctionMessages, PackedRequestsEqualFlatcOutput) {
  const AuctionGoldenCase cases[] = {
      {"C2AU.sNetSend_AuctionList.no_token",
       [] {
         C2AU::sNetSend_AuctionListT r;
         r.ListFindType = eNetAuctionListType::ITEM_IDX;
         r.ItemType = eNetItemType::EQUIP;
         r.AuctionCategoryType = eNetAuctionCategoryType::WEAPON;
         r.ItemIdx = 5100001;
         // The result is an optional. It may be dereferenced because both bounds lie within 0 to
         // 15; a bound outside that range would leave it without a value.
         r.ItemRefine = *RefineRangeByte(0, 10);
         // A filter of 0 gives an empty text, and assigning it still makes the field present.
         // Leaving the field unset would pack to other bytes.
         r.ItemGradeList = GradeListText(0);  // no grade: present and empty
         return EncodeToVector(r);
       }},
      {"C2AU.sNetSend_AuctionList.token",
       [] {
         C2AU::sNetSend_AuctionListT r;
         r.Token = {1, 2, 255};
         r.ItemType = eNetItemType::CONSUME;
         r.AuctionCategoryType = eNetAuctionCategoryType::CONSUME;
         // The greatest signed 64-bit value, next to a page number of 65535, the greatest unsigned
         // 16-bit one: both must be packed without losing a bit.
         r.ItemIdx = INT64_MAX;
         // 7 * 16 + 3 = 115, the number the reading test below expects from the same fixture.
         r.ItemRefine = *RefineRangeByte(3, 7);
         r.ItemGradeList = GradeListText(2 + 16);
         r.PageNo = 65535;
         return EncodeToVector(r);
       }},
      {"C2AU.sNetSend_AuctionMySellList.no_token", [] { return EncodeToVector(C2AU::sNetSend_AuctionMySellListT{}); }},
      {"C2AU.sNetSend_AuctionBookmarkRegistedList.full",
       [] {
         C2AU::sNetSend_AuctionBookmarkRegistedListT r;
         r.Token = {7};
         // The -1 shows that the entries of this list are signed, unlike the ItemUid of the
         // registration request below, which takes the greatest unsigned 64-bit value.
         r.ItemUidList = {5, 17, -1};
         return EncodeToVector(r);
       }},
      {"C2S.sNetSend_AuctionRegist.full",
       [] {
         C2S::sNetSend_AuctionRegistT r;
         r.ItemUid = UINT64_MAX;
         r.Stack = INT64_MAX;
         r.Price = 1;
         return EncodeToVector(r);
       }},
      {"C2S.sNetSend_AuctionUnregist.full",
       [] {
         C2S::sNetSend_AuctionUnregistT r;
         r.AuctionUid = 77;
         r.ItemUid = 78;
         return EncodeToVector(r);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    EXPECT_EQ(c.pack(), Golden(c.fixture));
  }
  // Twelve bytes is the size of a table without fields, so neither the token nor the other
  // defaults were written.
  EXPECT_EQ(Golden("C2AU.sNetSend_AuctionMySellList.no_token").size(), 12u);
}

TEST(AuctionMessages, TokenAndGradeTextPresence) {
  const auto absent = Golden("C2AU.sNetSend_AuctionList.no_token");
  // Uses the raw view because presence is the question: a null pointer means absent, and size 0
  // means present and empty. Both occur in this one buffer.
  const auto* view = flatbuffers::GetRoot<C2AU::sNetSend_AuctionList>(absent.data());
  EXPECT_EQ(view->Token(), nullptr);
  ASSERT_NE(view->ItemGradeList(), nullptr);
  EXPECT_EQ(view->ItemGradeList()->size(), 0u);
  // As an unsigned byte this is 160, or 10 * 16 + 0: upper bound 10, lower bound 0.
  EXPECT_EQ(view->ItemRefine(), -96);

  const auto back = Decode<C2AU::sNetSend_AuctionList>(Golden("C2AU.sNetSend_AuctionList.token"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Token.Items(), (std::vector<uint8_t>{1, 2, 255}));
  EXPECT_EQ(back->ItemRefine, 115);
  std::string log;
  AppendLogText(log, *back);
  // The token's bytes must not show up in the log. The next check looks for another field's name,
  // so a log that left out the whole record would not pass.
  EXPECT_EQ(log.find("1, 2, 255"), std::string::npos) << log;
  EXPECT_NE(log.find("ItemGradeList"), std::string::npos) << log;

  C2AU::sNetSend_AuctionHistoryT history;
  // A field other than the token is set, so the token is shown to stay absent in a table that has
  // content.
  history.PageNo = 3;
  const auto none = EncodeToVector(history);
  EXPECT_EQ(flatbuffers::GetRoot<C2AU::sNetSend_AuctionHistory>(none.data())->Token(), nullptr);
}

TEST(AuctionMessages, RepliesReadAsTheServerWroteThem) {
  const auto list = Decode<C2AU::sNetRecv_AuctionList>(Golden("C2AU.sNetRecv_AuctionList.full"));
  ASSERT_TRUE(list);
  // The count is far greater than the two goods in the list, so it must be read from its own field
  // and not taken from the list's size.
  EXPECT_EQ(list->ListCount, 2147483647);
  ASSERT_EQ(list->GoodsList.size(), 2u);
  const auto& mine = *list->GoodsList[0];
  EXPECT_EQ(mine.AuctionUid, UINT64_MAX);
  EXPECT_TRUE(mine.IsMine);
  EXPECT_EQ(mine.Refine, 255);
  EXPECT_EQ(static_cast<int>(mine.AuctionType), 7);  // no member: passes through
  EXPECT_EQ(EnumText(mine.AuctionType), "7");
  // The text is optional. Falling back to an empty string keeps an absent text from being
  // dereferenced and lets the size check below report the failure.
  const auto sums = ReadItemJsonEnchantSums(mine.ItemJson.value_or(""));
  ASSERT_EQ(sums.size(), 1u);
  EXPECT_EQ(sums[0].value, 340);
  // An absent text stays distinguishable from an empty one after decoding: the optional has no
  // value.
  EXPECT_FALSE(list->GoodsList[1]->ItemJson.has_value());
  EXPECT_EQ(list->GoodsList[1]->AuctionType, eNetAuctionType::RegistStepComplete);
  std::string log;
  AppendLogText(log, *list);
  EXPECT_NE(log.find("AuctionType: 7"), std::string::npos) << log;

  const auto empty = Decode<C2AU::sNetRecv_AuctionHistory>(Golden("C2AU.sNetRecv_AuctionHistory.empty"));
  ASSERT_TRUE(empty);
  EXPECT_EQ(static_cast<int>(empty->ResultType), 68);
  // The list must come back empty and not null, so that callers can walk it without a check.
  EXPECT_FALSE(empty->GoodsList.IsNull());
  EXPECT_TRUE(empty->GoodsList.empty());
  const auto history = Decode<C2AU::sNetRecv_AuctionHistory>(Golden("C2AU.sNetRecv_AuctionHistory.full"));
  ASSERT_TRUE(history);
  EXPECT_EQ(history->GoodsList[0]->BuyOrSell, 2);
  EXPECT_EQ(EnumText(history->GoodsList[0]->AuctionType), "UnregistFail");

  const auto row = Decode<C2AU::sNetRecv_AuctionRepresentListByItemIdx>(
      Golden("C2AU.sNetRecv_AuctionRepresentListByItemIdx.full"));
  // Item is a nested table and would be null if it were absent, so both pointers are tested before
  // the fields are read.
  ASSERT_TRUE(row && row->Item);
  // 1.5, like the -0.5 further down, has an exact binary form, so comparing for equality is sound.
  EXPECT_EQ(row->Item->Price, 1.5);
  EXPECT_EQ(row->Item->Count, 4294967295u);
  const auto detail = Decode<C2AU::sNetRecv_AuctionItemDetail>(Golden("C2AU.sNetRecv_AuctionItemDetail.full"));
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->Stack, 4294967295u);
  // A negative refine must keep its sign here, although the field of the same name in the goods
  // list read 255.
  EXPECT_EQ(detail->Refine, -1);
  EXPECT_EQ(detail->YesterdayAvrPrice, -0.5f);
  const auto sold = Decode<C2AU::sNetRecv_AuctionCheckSold>(Golden("C2AU.sNetRecv_AuctionCheckSold.unknown"));
  ASSERT_TRUE(sold);
  EXPECT_EQ(EnumText(sold->SoldType), "9");

  const auto bought = Decode<C2S::sNetRecv_AuctionPurchase>(Golden("C2S.sNetRecv_AuctionPurchase.equip"));
  // An equipment purchase carries its item two levels down, in Equip->Equip. Each level is tested
  // first, and the plain Item beside it must be null.
  ASSERT_TRUE(bought && bought->Equip && bought->Equip->Equip);
  EXPECT_EQ(bought->Item, nullptr);
  EXPECT_EQ(bought->FesoFree, -20);
  EXPECT_EQ(bought->Equip->Equip->ItemBaseInfo->Uid, 900u);
  EXPECT_EQ(bought->Equip->Equip->MinorAbility.size(), 1u);
  const auto back = Decode<C2S::sNetRecv_AuctionUnregist>(Golden("C2S.sNetRecv_AuctionUnregist.full"));
  ASSERT_TRUE(back);
  EXPECT_EQ(static_cast<int>(back->ResultType), 1238);
  EXPECT_EQ(back->Refine, -1);
  // Reads the enchant and the minor ability lines out of one JSON text. The fixture has one of
  // each, so a line sorted into the wrong list would break both size checks.
  const auto lines = ReadItemJsonAbilities(back->ItemJson.value_or(""));
  ASSERT_EQ(lines.EnchantAbility.size(), 1u);
  ASSERT_EQ(lines.MinorAbility.size(), 1u);
  EXPECT_EQ(lines.MinorAbility[0]->Value, 8);

  // The servers' own purchase record: its seller is an identity.
  const auto s2au = Decode<sNetAuctionPurchaseS2AU>(Golden("sNetAuctionPurchaseS2AU.full"));
  ASSERT_TRUE(s2au);
  // The lowest value of a signed byte.
  EXPECT_EQ(s2au->Refine, -128);
  std::string s2auLog;
  AppendLogText(s2auLog, *s2au);
  // The seller's id was in the decoded buffer, yet it must not reach the log text.
  EXPECT_EQ(s2auLog.find("4100000002"), std::string::npos) << s2auLog;
}

TEST(AuctionMessages, Ids) {
  // the game server: each request answered by the reply of its own number
  const std::tuple<uint32_t, const char*> pairs[] = {
      {4000, "AuctionRegist"},      {4001, "AuctionUnregist"}, {4002, "AuctionPurchase"},
      {4003, "AuctionGetProceeds"}, {4004, "AuctionReregist"},
  };
  // Unlike the deck and arena requests, these are answered under their own number, so the reply is
  // compared with the request's id itself.
  for (const auto& [id, name] : pairs) {
    SCOPED_TRACE(name);
    const auto send = static_cast<C2S::eNetSendPID>(id);
    const auto reply = C2S::PairedRecvPid(send);
    ASSERT_TRUE(reply);
    EXPECT_EQ(static_cast<uint32_t>(*reply), id);
    EXPECT_STREQ(C2S::EnumNameeNetSendPID(send), name);
    EXPECT_STREQ(C2S::EnumNameeNetRecvPID(*reply), name);
    EXPECT_FALSE(C2S::IsIgnorePairPacket(send));
  }
  // ids without a table pair with nothing
  for (uint32_t id = 4005; id <= 4011; ++id) EXPECT_FALSE(C2S::PairedRecvPid(static_cast<C2S::eNetSendPID>(id))) << id;

  // the auction server: one id for a request and its reply, the member name its path
  const std::tuple<uint32_t, const char*> paths[] = {
      {1, "Token"},
      {4000, "AuctionList"},
      {4001, "AuctionHistory"},
      {4002, "AuctionMySellList"},
      {4003, "AuctionItemDetail"},
      {4004, "AuctionAvrQuote"},
      {4005, "AuctionRecommand"},
      {4006, "AuctionRepresentList"},
      {4007, "AuctionCheckSold"},
      {4008, "AuctionIsClose"},
      {4009, "AuctionBookmarkRegistedList"},
      {4010, "AuctionRepresentListByItemIdx"},
  };
  // The number alone does not name a message: 4000 is AuctionRegist on the game server and
  // AuctionList here. Both directions must give the same text, since request and reply share it.
  for (const auto& [id, path] : paths) {
    EXPECT_STREQ(C2AU::EnumNameeNetSendPID(static_cast<C2AU::eNetSendPID>(id)), path);
    EXPECT_STREQ(C2AU::EnumNameeNetRecvPID(static_cast<C2AU::eNetRecvPID>(id)), path);
  }
}

}  // namespace
}  // namespace VORN::NetPacket
