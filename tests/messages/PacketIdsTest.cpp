// Request-to-reply pairs, the no-wait set and the read-in-place set of the
// world and game connections.
#include "messages/c2s/PacketIds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "messages/c2s/Ids_generated.h"

namespace VORN::NetPacket::C2S {
namespace {

// Checks the lookups that tell a sender which reply a request gets and whether sending it waits,
// and a receiver which ids are read in place. The tests cast plain numbers to the send or receive
// enum and compare the answers with lists kept here, so a change to the id tables has to be
// repeated in these lists. They also hold the lookups against each other: paired ids must share a
// name, and a no-wait id must still have a reply.
struct Pair {
  uint32_t send;
  uint32_t recv;
};

// Written from the message tables, not from the code: request id, reply id.
const Pair kExpectedPairs[] = {
    {2, 2},       {3, 3},       {4, 4},       {6, 5},       {7, 6},       {8, 7},       {9, 8},
    {10, 10},     {11, 11},     {12, 12},     {1012, 1112}, {100, 106},   {101, 108},   {102, 100},
    {103, 101},   {104, 102},   {105, 105},   {106, 109},   {107, 110},   {108, 113},   {109, 114},
    {110, 116},   {111, 207},   {112, 122},   {113, 123},   {300, 300},   {303, 305},   {304, 312},
    {400, 400},   {401, 403},   {1400, 1500}, {1401, 1501}, {1403, 1505}, {1904, 108},  {1907, 108},
    {2402, 2602}, {60000, 60001},
};

TEST(PacketIds, EveryRequestFindsItsReply) {
  for (const auto& p : kExpectedPairs) {
    SCOPED_TRACE(p.send);
    const auto reply = PairedRecvPid(static_cast<eNetSendPID>(p.send));
    // Stops the test at the first id without a reply, because the next line dereferences the
    // optional.
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(static_cast<uint32_t>(*reply), p.recv);
  }
  // The list above names only some of the pairs; the total notices one added or dropped outside
  // it.
  EXPECT_EQ(PairNetPids().size(), 197u);  // every paired request of the game server
}

TEST(PacketIds, RepliesCarryTheRequestsName) {
  for (const auto& p : PairNetPids()) {
    const std::string send = EnumNameeNetSendPID(p.send);
    const std::string recv = EnumNameeNetRecvPID(p.recv);
    if (send.empty()) continue;  // a message group whose schema is not written yet
    ASSERT_FALSE(recv.empty()) << send;
    // These two requests share a reply that has its own name, so they are the exceptions to the
    // equal-name rule.
    if (send == "MoveTargetTrace" || send == "MoveBaronLevelTrace") {
      EXPECT_EQ(recv, "MovePortal");
    } else {
      EXPECT_EQ(recv, send);
    }
    // rfind with position 0 can match only at the start: it gives 0 for a name that begins with
    // Ntfy and npos for others.
    EXPECT_NE(send.rfind("Ntfy", 0), 0u) << "a one-way notice has no reply: " << send;
    EXPECT_LT(static_cast<uint32_t>(p.send), 65536u);
    EXPECT_LT(static_cast<uint32_t>(p.recv), 65536u);
  }
}

TEST(PacketIds, OneWayNoticesAndUnknownIdsHaveNoReply) {
  // 5 and 60001 are replies, to 6 and 60000; asked about as requests they must find nothing.
  for (uint32_t id : {301u, 302u, 1402u, 2400u, 2401u, 3000u, 1u, 5u, 60001u, 0u, 99999u}) {
    EXPECT_FALSE(PairedRecvPid(static_cast<eNetSendPID>(id)).has_value()) << id;
  }
}

TEST(PacketIds, NoWaitSet) {
  const std::set<uint32_t> noWait = {4,    8,    10,   11,   100,  101,  102,  103,  104,  105,
                                     110,  300,  304,  504,  601,  700,  702,  713,  800,  900,
                                     1000, 1010, 1208, 1212, 1213, 1217, 1400, 1401, 1901, 1902,
                                     1903, 2100, 2500, 2501, 2502, 2503, 2504, 2505, 60000};
  // requests whose sending opens the waiting window
  const std::set<uint32_t> waits = {6, 7, 9, 12, 1012, 106, 107, 108, 109, 111, 112, 113, 303, 400, 401, 1403, 2402};
  for (uint32_t id : noWait) EXPECT_TRUE(IsIgnorePairPacket(static_cast<eNetSendPID>(id))) << id;
  for (uint32_t id : waits) EXPECT_FALSE(IsIgnorePairPacket(static_cast<eNetSendPID>(id))) << id;
  // Each listed id was found above, so equal sizes leave no room for an unlisted one.
  EXPECT_EQ(IgnorePairPacketSet().size(), noWait.size());
  // Not waiting differs from being one-way: these requests do get a reply.
  for (const auto id : IgnorePairPacketSet()) EXPECT_TRUE(PairedRecvPid(id).has_value());
}

TEST(PacketIds, ReadInPlace) {
  // Being a reply does not decide this: 106 answers request 100 and is read in place, while 108
  // answers 101 and is not.
  for (uint32_t id : {99u, 104u, 106u, 107u, 117u, 118u, 121u}) EXPECT_TRUE(IsReadInPlace(static_cast<eNetRecvPID>(id))) << id;
  for (uint32_t id : {103u, 108u, 100u, 0u}) EXPECT_FALSE(IsReadInPlace(static_cast<eNetRecvPID>(id))) << id;
}

// 400 is both a request and a reply, 401 a request and an unrelated push.
TEST(PacketIds, IdsOfTheTwoDirectionsAreIndependent) {
  // The names are C strings, so EXPECT_STREQ compares their characters where EXPECT_EQ would
  // compare pointers.
  EXPECT_STREQ(EnumNameeNetSendPID(static_cast<eNetSendPID>(401)), "StanceUnlock");
  EXPECT_STREQ(EnumNameeNetRecvPID(static_cast<eNetRecvPID>(401)), "NtfyChangeStance");
  EXPECT_STREQ(EnumNameeNetRecvPID(static_cast<eNetRecvPID>(403)), "StanceUnlock");
  EXPECT_STREQ(EnumNameeNetRecvPID(static_cast<eNetRecvPID>(99)), "NtfyPacketInfo");
  EXPECT_STREQ(EnumNameeNetRecvPID(static_cast<eNetRecvPID>(2601)), "NtfyMapLimitTimeInfo");
}

}  // namespace
}  // namespace VORN::NetPacket::C2S
