// Item, shop and craft messages against buffers that flatc -b made from the
// JSON fixtures in tests/fixtures/messages.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "messages/common/Codec.h"
#include "messages/common/ItemRecords_records.h"

namespace VORN::NetPacket {
namespace {

std::vector<uint8_t> Golden(const std::string& name) {
  const std::string path = std::string(VORN_BINARY_DIR) + "/fixtures/messages/VORN.NetPacket." + name + ".bin";
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("missing golden buffer " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct GoldenCase {
  std::string fixture;
  std::function<std::vector<uint8_t>()> pack;
};

const std::vector<GoldenCase>& Cases() {
  static const std::vector<GoldenCase> cases = {
      {"sNetItemIdxCnt.full",
       [] {
         sNetItemIdxCntT r;
         r.ItemIdx = static_cast<int64_t>(eNetCurrencyType::VIS);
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
         r.Value = 12.5f;
         return EncodeToVector(r);
       }},
      {"sNetAbilityInfo.unknown_type",
       [] {
         sNetAbilityInfoT r;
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
         sNetCraftlimitInfoT r;
         r.CraftIdx = 5001;
         r.CraftCount = 2;
         return EncodeToVector(r);
       }},
  };
  return cases;
}

TEST(ItemGoldenBytes, PackedRecordsEqualFlatcOutput) {
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.fixture);
    EXPECT_EQ(c.pack(), Golden(c.fixture));
  }
}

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

}  // namespace
}  // namespace VORN::NetPacket
