// Item, shop and craft messages against buffers that flatc -b made from the
// JSON fixtures in tests/fixtures/messages.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "messages/c2s/BattlePass_records.h"
#include "messages/c2s/CashLocker_records.h"
#include "messages/c2s/Collection_records.h"
#include "messages/c2s/Event_records.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/ItemCraft_records.h"
#include "messages/c2s/ItemEquip_records.h"
#include "messages/c2s/ItemRefine_records.h"
#include "messages/c2s/ItemUse_records.h"
#include "messages/c2s/Pet_records.h"
#include "messages/c2s/Shop_records.h"
#include "messages/common/Codec.h"
#include "messages/common/ItemRecords_records.h"
#include "tests/messages/Golden.h"

namespace VORN::NetPacket {
namespace {

using test::Golden;

using namespace C2S;

// Makes one element for a reply's result list. The list holds shared pointers, so each call must
// create its own record; sharing one would make the entries change together.
std::shared_ptr<sNetItemEquipResultT> EquipResult(uint64_t uid, eNetResultType result) {
  auto r = std::make_shared<sNetItemEquipResultT>();
  r->ItemUid = uid;
  r->Result = result;
  return r;
}

// Used both to pack the scouting case and as the expected value after decoding it, so a change
// here has to go together with the fixture. It returns a new record on each call, which lets a
// test alter its copy.
sNetSend_ShopBuyT Scouting() {
  sNetSend_ShopBuyT r;
  r.ShopType = eNetShopType::SEMI_GACHA;
  r.ShopIdx = 30;
  r.ProductIdx = 300101;
  r.StepIdx = 1;
  r.Count = 1;
  r.PriceFixBuyType = eNetPriceFixBuyType::PERSUASION_TICKET;
  r.SelectList.AssignEmpty();
  r.RelationCharIdx = 1000203;
  return r;
}

// Pairs a fixture name with the function that builds the same record by hand. The building is put
// off until the test calls it, so a failure is reported under that fixture's name.
struct ItemGoldenCase {
  std::string fixture;
  std::function<std::vector<uint8_t>()> pack;
};

// The table is built on the first call and kept until the program ends, so the returned reference
// stays valid. To cover another message, add an entry here along with the fixture it names.
const std::vector<ItemGoldenCase>& ItemCases() {
  static const std::vector<ItemGoldenCase> cases = {
      {"sNetItemIdxCnt.full",
       [] {
         sNetItemIdxCntT r;
         // The index is a plain 64-bit number that can also carry a currency. The decoding test
         // below expects 103 for this field, the value of VIS.
         r.ItemIdx = static_cast<int64_t>(eNetCurrencyType::VIS);
         // The size is 2^53 + 1, the first whole number a double can't hold. If the value passed
         // through a double on its way, it would come out as ...992 and the bytes would differ.
         r.ItemCnt = -9007199254740993ll;
         return EncodeToVector(r);
       }},
      {"sNetItemUidCnt.full",
       [] {
         sNetItemUidCntT r;
         r.ItemUid = std::numeric_limits<uint64_t>::max();
         r.ItemCnt = 3;
         return EncodeToVector(r);
       }},
      {"sNetItemInfo_Base.full",
       [] {
         sNetItemInfo_BaseT r;
         // In hex this is 0x0123456789ABCDEF. Its eight bytes all differ, so swapped or cut bytes
         // would show in the comparison.
         r.ItemUid = 81985529216486895ull;
         r.ItemIdx = 2000001;
         r.SellCount = 10;
         return EncodeToVector(r);
       }},
      {"sNetSellItemInfo.full",
       [] {
         sNetSellItemInfoT r;
         r.ItemUid = 900;
         r.SellCount = 4;
         r.SellCost = 1250;
         return EncodeToVector(r);
       }},
      // an NPC shop sale leaves the price to the server: no SellCost field
      {"sNetSellItemInfo.npc_shop",
       [] {
         sNetSellItemInfoT r;
         r.ItemUid = 900;
         r.SellCount = 4;
         return EncodeToVector(r);
       }},
      {"sNetAbilityInfo.full",
       [] {
         sNetAbilityInfoT r;
         r.AbilityType = eNetAbilityType::ATK_IN_RATE;
         // 12.5 has an exact binary form, as has -0.25 in the next case, so comparing bytes does
         // not depend on how the decimal text was rounded.
         r.Value = 12.5f;
         return EncodeToVector(r);
       }},
      {"sNetAbilityInfo.unknown_type",
       [] {
         sNetAbilityInfoT r;
         // No member has this value. The cast stores the number as it is, and it must reach the
         // buffer unchanged.
         r.AbilityType = static_cast<eNetAbilityType>(30000);
         r.Value = -0.25f;
         return EncodeToVector(r);
       }},
      {"sNetCraftlimitInfo.full",
       [] {
         sNetCraftlimitInfoT r;
         r.CraftIdx = 5001;
         r.CraftCount = 2;
         r.ResetTime = 1767225600;
         return EncodeToVector(r);
       }},
      {"sNetCraftlimitInfo.no_reset",
       [] {
         // ResetTime is not set, so it keeps its default and is left out of the buffer; reading it
         // back gives 0.
         sNetCraftlimitInfoT r;
         r.CraftIdx = 5001;
         r.CraftCount = 2;
         return EncodeToVector(r);
       }},
      {"C2S.sNetSend_ShopBuy.scouting", [] { return EncodeToVector(Scouting()); }},
      {"C2S.sNetSend_ShopBuy.unknown_shop",
       [] {
         sNetSend_ShopBuyT r;
         r.ShopType = static_cast<eNetShopType>(12);
         r.ShopIdx = 1;
         r.ProductIdx = 2;
         r.Count = 3;
         // Needed in this case too: without the call the list would be absent and the bytes would
         // no longer match the fixture.
         r.SelectList.AssignEmpty();
         return EncodeToVector(r);
       }},
      {"C2S.sNetSend_ItemEquip.empty_list",
       [] {
         sNetSend_ItemEquipT r;
         r.CharUid = 700002;
         r.ItemUid.AssignEmpty();
         return EncodeToVector(r);
       }},
      {"C2S.sNetSend_ItemEquip.null_list",
       [] {
         sNetSend_ItemEquipT r;
         r.CharUid = 700002;
         return EncodeToVector(r);
       }},
      {"C2S.sNetRecv_ItemEquip.mixed",
       [] {
         sNetRecv_ItemEquipT r;
         r.CharUid = 700002;
         // Successes and failures are mixed on purpose, and the order is part of the expected
         // bytes. The last id is the largest unsigned 64-bit value.
         r.Result = {EquipResult(9001, eNetResultType::SUCCESS), EquipResult(9002, eNetResultType::INVEN_FULL),
                     EquipResult(9003, eNetResultType::NOT_MATCH_JOB_TYPE),
                     EquipResult(std::numeric_limits<uint64_t>::max(), eNetResultType::SUCCESS)};
         return EncodeToVector(r);
       }},
      {"C2S.sNetSend_CollectionPeriodEndDel.absent_type",
       [] {
         sNetSend_CollectionPeriodEndDelT r;
         r.CollectionType = eNetCollectionType::HERO;  // the default: not written
         r.IdxList = {4001, 4002};
         return EncodeToVector(r);
       }},
      {"C2S.sNetSend_CollectionPeriodEndDel.full",
       [] {
         sNetSend_CollectionPeriodEndDelT r;
         // NONE is -1 here and not the default, so unlike HERO in the case before, it is written
         // to the buffer.
         r.CollectionType = eNetCollectionType::NONE;
         r.IdxList = {4001, -1};
         return EncodeToVector(r);
       }},
      {"C2S.sNetRecv_ShopSell.unknown_currency",
       [] {
         sNetRecv_ShopSellT r;
         auto a = std::make_shared<sNetCurrencyInfoT>();
         a->CurrencyType = static_cast<eNetCurrencyType>(7);
         a->CurrencyValue = 15;
         auto b = std::make_shared<sNetCurrencyInfoT>();
         b->CurrencyType = eNetCurrencyType::FESO_FREE;
         b->CurrencyValue = 9007199254740993ll;
         // The unknown currency comes first, and a later test reads it at index 0, so the order
         // must be kept.
         r.CurrencyInfo = {a, b};
         r.RemoveItemUidList = {900, std::numeric_limits<uint64_t>::max()};
         return EncodeToVector(r);
       }},
      {"C2S.sNetSend_AutoExtractOption.full",
       [] {
         sNetSend_AutoExtractOptionT r;
         // The nested record is held by pointer and has to be created before its members can be
         // filled in.
         r.AutoExtractInfo = std::make_shared<sNetAutoExtractT>();
         // Thirteen flags, with indexes 0, 9 and 12 set. A false inside a list still takes its own
         // byte, unlike a single field that equals its default, so the positions are preserved.
         r.AutoExtractInfo->Options = {true, false, false, false, false, false, false,
                                       false, false, true, false, false, true};
         return EncodeToVector(r);
       }},
      {"C2S.sNetSend_ChoiceBoxOpen.full",
       [] {
         sNetSend_ChoiceBoxOpenT r;
         r.OpenBoxIdx = 5000001;
         auto c = std::make_shared<sNetChoiceItemInfoT>();
         // A second level of nesting: the key is a table of its own inside the choice, so it too
         // has to be created first.
         c->Tablekey = std::make_shared<sNetTableKeyT>();
         c->Tablekey->GroupIdx = 77;
         c->Tablekey->GroupKey = 3;
         c->Stack = 2;
         r.ChoiceItemList = {c};
         return EncodeToVector(r);
       }},
      {"C2S.sNetSend_EquipSwap.full",
       [] {
         sNetSend_EquipSwapT r;
         // The count is set by hand and must agree with the two entries put into the list below.
         r.SwapCnt = 2;
         auto a = std::make_shared<sNetEquipSwapInfoT>();
         a->FirstCharUid = 700002;
         a->SecondCharUid = 700003;
         a->EquipType = eNetEquipType::WEAPON;
         auto b = std::make_shared<sNetEquipSwapInfoT>();
         b->FirstCharUid = 700003;
         b->SecondCharUid = 700002;
         b->EquipType = eNetEquipType::ARCANE;
         r.SwapInfos = {a, b};
         return EncodeToVector(r);
       }},
      {"C2S.sNetSend_CouponRegister.full",
       [] {
         sNetSend_CouponRegisterT r;
         r.CouponId = "SPRING-2026";
         return EncodeToVector(r);
       }},
      {"C2S.sNetSend_TimeChargeTicketList.empty", [] { return EncodeToVector(sNetSend_TimeChargeTicketListT{}); }},
      {"C2S.sNetSend_ShopInfo.empty", [] { return EncodeToVector(sNetSend_ShopInfoT{}); }},
      {"C2S.sNetSend_ShopUserInfo.empty", [] { return EncodeToVector(sNetSend_ShopUserInfoT{}); }},
      {"C2S.sNetSend_RenewShopTimeSale.empty", [] { return EncodeToVector(sNetSend_RenewShopTimeSaleT{}); }},
      {"C2S.sNetSend_PaymentRefillList.empty", [] { return EncodeToVector(sNetSend_PaymentRefillListT{}); }},
      {"C2S.sNetSend_NtfyEventRefresh.empty", [] { return EncodeToVector(sNetSend_NtfyEventRefreshT{}); }},
      {"C2S.sNetRecv_NtfyEventGvGEnd.empty", [] { return EncodeToVector(sNetRecv_NtfyEventGvGEndT{}); }},
  };
  return cases;
}

// Comparing bytes is stricter than decoding and comparing members: field order, padding and
// left-out defaults must be the same as flatc's as well.
TEST(ItemGoldenBytes, PackedRecordsEqualFlatcOutput) {
  for (const auto& c : ItemCases()) {
    SCOPED_TRACE(c.fixture);
    EXPECT_EQ(c.pack(), Golden(c.fixture));
  }
}

// The opposite direction to the test above: the fixtures are read, and the members must have the
// values their numbers were written from.
TEST(ItemGoldenBytes, SharedRecordsDecodeOutsideBuffers) {
  const auto idx = Decode<sNetItemIdxCnt>(Golden("sNetItemIdxCnt.full"));
  ASSERT_TRUE(idx);
  EXPECT_EQ(idx->ItemIdx, 103);
  EXPECT_EQ(idx->ItemCnt, -9007199254740993ll);

  const auto uid = Decode<sNetItemUidCnt>(Golden("sNetItemUidCnt.full"));
  ASSERT_TRUE(uid);
  EXPECT_EQ(uid->ItemUid, std::numeric_limits<uint64_t>::max());

  const auto sale = Decode<sNetSellItemInfo>(Golden("sNetSellItemInfo.npc_shop"));
  ASSERT_TRUE(sale);
  EXPECT_EQ(sale->SellCount, 4);
  // The field is absent from this buffer, so the reader supplies 0. After decoding, a price that
  // was left out can't be told from a price of 0.
  EXPECT_EQ(sale->SellCost, 0);

  const auto ability = Decode<sNetAbilityInfo>(Golden("sNetAbilityInfo.unknown_type"));
  ASSERT_TRUE(ability);
  EXPECT_EQ(EnumText(ability->AbilityType), "30000");
  EXPECT_EQ(ability->Value, -0.25f);

  const auto limit = Decode<sNetCraftlimitInfo>(Golden("sNetCraftlimitInfo.no_reset"));
  ASSERT_TRUE(limit);
  EXPECT_EQ(limit->ResetTime, 0);
  EXPECT_EQ(limit->CraftCount, 2);
}

// The names repeat the ".empty" entries of ItemCases, which compare the contents; this test pins
// the size, so an accidental field written by flatc would show.
TEST(ItemGoldenBytes, FieldlessTablesAreTwelveBytes) {
  for (const char* name : {"C2S.sNetSend_TimeChargeTicketList.empty", "C2S.sNetSend_ShopInfo.empty",
                           "C2S.sNetSend_ShopUserInfo.empty", "C2S.sNetSend_RenewShopTimeSale.empty",
                           "C2S.sNetSend_PaymentRefillList.empty", "C2S.sNetSend_NtfyEventRefresh.empty",
                           "C2S.sNetRecv_NtfyEventGvGEnd.empty"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Golden(name).size(), 12u);
  }
  EXPECT_TRUE(Decode<sNetRecv_NtfyEventGvGEnd>(Golden("C2S.sNetRecv_NtfyEventGvGEnd.empty")));
}

TEST(ItemGoldenBytes, ShopBuyKeepsSlotEightAndSendsAnEmptySelectList) {
  // id 7 is unused: RelationCharIdx sits at vtable offset 4 + 2 * 8
  EXPECT_EQ(sNetSend_ShopBuy::VT_RELATIONCHARIDX, 20);
  const auto bytes = Golden("C2S.sNetSend_ShopBuy.scouting");
  const auto* table = flatbuffers::GetRoot<flatbuffers::Table>(bytes.data());
  EXPECT_TRUE(table->CheckField(20));
  // Offset 18 is 4 + 2 * 7, the unused id, and must have no entry. Seeing 20 filled and 18 empty
  // in raw bytes proves the gap without relying on the generated accessors.
  EXPECT_FALSE(table->CheckField(18));
  const auto view = flatbuffers::GetRoot<sNetSend_ShopBuy>(bytes.data());
  ASSERT_NE(view->SelectList(), nullptr);  // present and empty, not absent
  EXPECT_EQ(view->SelectList()->size(), 0u);
  const auto back = Decode<sNetSend_ShopBuy>(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->RelationCharIdx, 1000203);
  EXPECT_TRUE(*back == Scouting());
  // a record without SelectList would drop the field the server expects
  auto noList = Scouting();
  // Works on a copy of the record, changing the list from present with no elements to absent. The
  // bytes must then differ, which shows that the packer does not treat the two as the same.
  noList.SelectList.SetNull();
  EXPECT_NE(EncodeToVector(noList), bytes);
}

// Compares the two fixtures themselves and then what the accessors make of them: a pointer to a
// vector of length zero in one, and null in the other. Readers of ItemUid have to expect both.
TEST(ItemGoldenBytes, EmptyAndNullEquipListsDiffer) {
  const auto empty = Golden("C2S.sNetSend_ItemEquip.empty_list");
  const auto null = Golden("C2S.sNetSend_ItemEquip.null_list");
  EXPECT_NE(empty, null);
  EXPECT_NE(flatbuffers::GetRoot<sNetSend_ItemEquip>(empty.data())->ItemUid(), nullptr);
  EXPECT_EQ(flatbuffers::GetRoot<sNetSend_ItemEquip>(null.data())->ItemUid(), nullptr);
}

TEST(ItemGoldenBytes, EquipReplyCarriesAResultPerItem) {
  const auto reply = Decode<sNetRecv_ItemEquip>(Golden("C2S.sNetRecv_ItemEquip.mixed"));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->CharUid, 700002u);
  std::vector<std::string> results;
  // Id and result are joined into one text per item, so a single comparison checks the number of
  // items, their order and both members, and a failure prints readable names.
  for (const auto& r : reply->Result) results.push_back(std::to_string(r->ItemUid) + " " + EnumText(r->Result));
  EXPECT_EQ(results, (std::vector<std::string>{"9001 SUCCESS", "9002 INVEN_FULL", "9003 NOT_MATCH_JOB_TYPE",
                                               "18446744073709551615 SUCCESS"}));
}

TEST(ItemGoldenBytes, AbsentCollectionTypeReadsAsHero) {
  const auto absent = Decode<sNetSend_CollectionPeriodEndDel>(Golden("C2S.sNetSend_CollectionPeriodEndDel.absent_type"));
  ASSERT_TRUE(absent);
  EXPECT_EQ(absent->CollectionType, eNetCollectionType::HERO);
  const auto none = Decode<sNetSend_CollectionPeriodEndDel>(Golden("C2S.sNetSend_CollectionPeriodEndDel.full"));
  ASSERT_TRUE(none);
  // The stored byte pattern has to be read as signed; an unsigned reading would give a positive
  // number and lose the name NONE.
  EXPECT_EQ(static_cast<int>(none->CollectionType), -1);
  EXPECT_EQ(EnumText(none->CollectionType), "NONE");
}

TEST(ItemGoldenBytes, UnknownEnumerationValuesPassThrough) {
  const auto buy = Decode<sNetSend_ShopBuy>(Golden("C2S.sNetSend_ShopBuy.unknown_shop"));
  ASSERT_TRUE(buy);
  EXPECT_EQ(static_cast<int>(buy->ShopType), 12);
  EXPECT_EQ(EnumText(buy->ShopType), "12");
  const auto sell = Decode<sNetRecv_ShopSell>(Golden("C2S.sNetRecv_ShopSell.unknown_currency"));
  ASSERT_TRUE(sell);
  // Must stop the test on a wrong size, since the next check indexes the list.
  ASSERT_EQ(sell->CurrencyInfo.size(), 2u);
  EXPECT_EQ(static_cast<int>(sell->CurrencyInfo[0]->CurrencyType), 7);
  std::string log;
  AppendLogText(log, *sell);
  // The comma belongs to the search: without it, a longer number starting with 7, such as 70,
  // would match too.
  EXPECT_NE(log.find("CurrencyType: 7,"), std::string::npos) << log;
  EXPECT_NE(log.find("CurrencyType: FESO_FREE"), std::string::npos) << log;
  // both repack to the bytes flatc made of the numbers
  EXPECT_EQ(EncodeToVector(*buy), Golden("C2S.sNetSend_ShopBuy.unknown_shop"));
}

TEST(ItemGoldenBytes, IdentityAndCouponsStayOutOfLogs) {
  sNetSend_CraftLimitInfoT craft;
  craft.UserUid = 4100000001u;
  sNetSend_CouponRegisterT coupon;
  coupon.CouponId = "SPRING-2026";
  sNetRecv_NtfyUserPetUpdateT pet;
  pet.UserUid = 4100000002u;
  pet.PetIdx = 40001;
  std::string log;
  AppendLogText(log, craft);
  AppendLogText(log, coupon);
  AppendLogText(log, pet);
  // Both user ids start with these eight digits, so one search covers the two records, and a
  // partly printed id would also be found.
  EXPECT_EQ(log.find("41000000"), std::string::npos) << log;
  EXPECT_EQ(log.find("SPRING"), std::string::npos) << log;
  // The pet's index may be logged. Finding it shows that the text was really produced, so the two
  // searches above mean something.
  EXPECT_NE(log.find("40001"), std::string::npos) << log;
}

TEST(ItemGoldenBytes, OutsideBuffersDecode) {
  const auto pet = Decode<sNetRecv_PetConfirm>(Golden("C2S.sNetRecv_PetConfirm.full"));
  ASSERT_TRUE(pet);
  // The value is 2^32 + 1. Cut to 32 bits it would read as 1, which looks plausible and would be
  // easy to miss.
  EXPECT_EQ(pet->OldSeq, 4294967297ll);  // 64 bits here

  const auto collections = Decode<sNetRecv_NtfyCollectionList>(Golden("C2S.sNetRecv_NtfyCollectionList.full"));
  ASSERT_TRUE(collections);
  ASSERT_EQ(collections->Data.size(), 1u);
  // The zero in the middle must survive as an element, and 65535 is the largest value a 16-bit
  // unsigned element can hold.
  EXPECT_EQ(collections->Data[0]->Data.Items(), (std::vector<uint16_t>{1, 0, 65535}));

  const auto pass = Decode<sNetRecv_NtfyBattlePassInfoList>(Golden("C2S.sNetRecv_NtfyBattlePassInfoList.full"));
  ASSERT_TRUE(pass);
  // This is 2^31 + 1, so the lowest and the highest of 32 bits are set; a signed reading would
  // make it negative.
  EXPECT_EQ(pass->BaseList[0]->RewardBit, 2147483649u);
  EXPECT_EQ(pass->BaseList[0]->Type, eNetBattlePassType::PREMIUM_PLUS);
  // The value is 2^32 + 2, which would shrink to 2 if the member were narrowed to 32 bits.
  EXPECT_EQ(pass->MissionList[0]->SubIdx, 4294967298ll);

  const auto refill = Decode<sNetRecv_PaymentRefillList>(Golden("C2S.sNetRecv_PaymentRefillList.full"));
  ASSERT_TRUE(refill);
  EXPECT_EQ(refill->List[0]->Tier, -1);
  // The time is unsigned while the tier beside it is signed: the same all-ones pattern must read
  // as the maximum here and as -1 there.
  EXPECT_EQ(refill->List[0]->LastPayTime, std::numeric_limits<uint64_t>::max());

  const auto drop = Decode<sNetRecv_NtfyEventMonsterDrop>(Golden("C2S.sNetRecv_NtfyEventMonsterDrop.full"));
  // The nested record is a pointer of its own and is tested together with the message, before
  // anything is read through it.
  ASSERT_TRUE(drop && drop->Data);
  EXPECT_EQ(drop->Data->AddDropRate, 65535);
  // The list of terrains arrives as plain text and is kept that way, brackets included; turning it
  // into numbers is left to whoever uses it.
  EXPECT_EQ(drop->Data->Terrains, std::optional<std::string>("[10,20]"));

  const auto refine = Decode<sNetRecv_ItemRefine>(Golden("C2S.sNetRecv_ItemRefine.full"));
  ASSERT_TRUE(refine && refine->Info);
  EXPECT_EQ(refine->Result, eNetResultType::FAIL_REFINE_DESTROY_ITEM);
  // A refine level can be negative, so the member has to keep its sign.
  EXPECT_EQ(refine->Info->Refine, -2);
  ASSERT_EQ(refine->FailItemList.size(), 1u);
  EXPECT_EQ(refine->FailItemList[0]->SellCount, 0);
}

}  // namespace
}  // namespace VORN::NetPacket
