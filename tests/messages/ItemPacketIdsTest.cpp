// Ids of the item and shop messages: request-to-reply pairs, the no-wait
// set, the one-way notice, and numbers that name unrelated messages in the
// two directions.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/PacketIds.h"

namespace VORN::NetPacket::C2S {
namespace {

// Written from the message tables, not from the code: request id, reply id.
const std::pair<uint32_t, uint32_t> kItemPairs[] = {
    {700, 601},   {701, 603},   {702, 608},   {703, 609},   {704, 610},   {705, 611},   {706, 612},
    {707, 613},   {708, 614},   {709, 615},   {710, 616},   {711, 617},   {712, 618},   {713, 619},
    {714, 620},   {715, 621},   {716, 622},   {717, 624},   {718, 625},   {800, 1000},  {900, 900},
    {902, 902},   {903, 903},   {904, 905},   {905, 906},   {906, 908},   {907, 914},   {2000, 2101},
    {2001, 2102}, {2002, 2103}, {2003, 2104}, {2004, 2105}, {2005, 2106}, {2006, 2107}, {2007, 2108},
    {2008, 2110}, {2300, 2500}, {2700, 2802}, {2701, 2803}, {2702, 2804}, {2703, 2806}, {2800, 3100},
    {2900, 3003}, {2902, 3008}, {2903, 3009}, {4100, 4100}, {4200, 4202}, {4201, 4203}, {4202, 4204},
    {4300, 4300}, {4500, 4500},
};

TEST(ItemPacketIds, PairsNoWaitAndOneWay) {
  // Requests that have a reply and must still be reported by IsIgnorePairPacket. The loop compares
  // both ways, so 700 without the mark fails and so does 701 with it.
  const std::set<uint32_t> noWait = {700, 702, 713, 800, 900};
  for (const auto& [send, recv] : kItemPairs) {
    SCOPED_TRACE(send);
    const auto s = static_cast<eNetSendPID>(send);
    const auto reply = PairedRecvPid(s);
    // Fatal because the optional is dereferenced next; the first id without a reply ends the test
    // and leaves the later pairs unchecked.
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(static_cast<uint32_t>(*reply), recv);
    EXPECT_EQ(IsIgnorePairPacket(s), noWait.count(send) == 1);
    // both ends are named, and by the same name
    EXPECT_STRNE(EnumNameeNetSendPID(s), "");
    // Compares the characters, not the pointers. Two empty names would pass here, which is why the
    // send name is first required to be non-empty.
    EXPECT_STREQ(EnumNameeNetSendPID(s), EnumNameeNetRecvPID(*reply));
  }
  // 2901 is left out of kItemPairs because it has no reply. That alone does not make it a no-wait
  // request: IsIgnorePairPacket still has to return false.
  EXPECT_STREQ(EnumNameeNetSendPID(static_cast<eNetSendPID>(2901)), "NtfyEventRefresh");
  EXPECT_FALSE(PairedRecvPid(static_cast<eNetSendPID>(2901)).has_value());
  EXPECT_FALSE(IsIgnorePairPacket(static_cast<eNetSendPID>(2901)));
}

TEST(ItemPacketIds, PushesAreNamed) {
  // None of these is a reply id in kItemPairs. Some, such as 2800 and 4200, are request ids there,
  // which is no clash because the two directions number separately.
  const uint32_t pushes[] = {600,  602,  604,  605,  606,  607,  623,  904,  907,  909,  910,  911,  912,
                             913,  916,  1001, 2100, 2109, 2111, 2112, 2800, 2801, 2805, 3000, 3001, 3002,
                             3004, 3005, 3006, 3007, 3010, 3101, 4200, 4201, 4301};
  for (uint32_t id : pushes) {
    const std::string name = EnumNameeNetRecvPID(static_cast<eNetRecvPID>(id));
    // With a start of 0, rfind can match only at the beginning, so this is a prefix test; an empty
    // name yields npos and fails.
    EXPECT_EQ(name.rfind("Ntfy", 0), 0u) << id << " " << name;
  }
}

TEST(ItemPacketIds, OneNumberNamesUnrelatedMessagesInTheTwoDirections) {
  EXPECT_STREQ(EnumNameeNetSendPID(static_cast<eNetSendPID>(904)), "SemiGachaStepInit");
  EXPECT_STREQ(EnumNameeNetRecvPID(static_cast<eNetRecvPID>(904)), "NtfyRandomBoxGuaranteeCountUpdate");
  EXPECT_STREQ(EnumNameeNetSendPID(static_cast<eNetSendPID>(4200)), "BattlePassStepUp");
  EXPECT_STREQ(EnumNameeNetRecvPID(static_cast<eNetRecvPID>(4200)), "NtfyBattlePassInfoList");
  EXPECT_STREQ(EnumNameeNetRecvPID(static_cast<eNetRecvPID>(600)), "NtfyInventoryList");
  EXPECT_STREQ(EnumNameeNetRecvPID(static_cast<eNetRecvPID>(2100)), "NtfyPetInfo");
  EXPECT_STREQ(EnumNameeNetSendPID(static_cast<eNetSendPID>(2300)), "EquipSwap");
  // 600, 2100 and 2300 in the other direction answer other groups
  EXPECT_EQ(static_cast<uint32_t>(*PairedRecvPid(static_cast<eNetSendPID>(600))), 803u);
  EXPECT_EQ(static_cast<uint32_t>(*PairedRecvPid(static_cast<eNetSendPID>(2100))), 2203u);
}

}  // namespace
}  // namespace VORN::NetPacket::C2S
