#pragma once
// The request/reply pairing of a group of game-server ids, checked against
// lists written from the message tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <span>
#include <utility>

#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/PacketIds.h"

namespace VORN::NetPacket::test {

// Each paired request answers with its reply and waits unless it is in
// noWait; each one-way request has no reply and never waits.
inline void ExpectPairs(std::span<const std::pair<uint32_t, uint32_t>> pairs, const std::set<uint32_t>& noWait,
                        const std::set<uint32_t>& oneWay) {
  using C2S::eNetSendPID;
  for (const auto& [send, recv] : pairs) {
    SCOPED_TRACE(send);
    const auto s = static_cast<eNetSendPID>(send);
    const auto reply = C2S::PairedRecvPid(s);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(static_cast<uint32_t>(*reply), recv);
    EXPECT_EQ(C2S::IsIgnorePairPacket(s), noWait.count(send) == 1);
  }
  for (const uint32_t send : oneWay) {
    EXPECT_FALSE(C2S::PairedRecvPid(static_cast<eNetSendPID>(send)).has_value()) << send;
    EXPECT_FALSE(C2S::IsIgnorePairPacket(static_cast<eNetSendPID>(send))) << send;
  }
}

}  // namespace VORN::NetPacket::test
