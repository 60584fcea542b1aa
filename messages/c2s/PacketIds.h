#pragma once

// Id tables of the world and game connections for the connection layer:
// the reply id that answers each request (PAIR_NET_PIDS_C2S), the requests
// whose sending opens no waiting window (IGNORE_PAIR_PACKET_SET), and the
// received messages that are read in place rather than unpacked. The tables
// are complete; message groups give the numbered entries their names as they
// are written.

#include <cstdint>
#include <optional>
#include <span>

namespace VORN::NetPacket::C2S {

enum class eNetSendPID : uint32_t;
enum class eNetRecvPID : uint32_t;

struct PidPair {
  eNetSendPID send;
  eNetRecvPID recv;
};

// Every request with a paired reply, in request id order. One-way notices
// (names beginning with Ntfy) have none.
std::span<const PidPair> PairNetPids();

// The reply id of a request, or nullopt for a request without one.
std::optional<eNetRecvPID> PairedRecvPid(eNetSendPID send);

// Requests whose sending opens no waiting window, in id order.
std::span<const eNetSendPID> IgnorePairPacketSet();
bool IsIgnorePairPacket(eNetSendPID send);

// Received messages handed to their handler as the verified bytes, read in
// place (messages/c2s/FieldReaders.h): NtfyDisappear, NtfyMove,
// NtfyDisappearList, NtfyMoveList, NtfyPacketInfo, NtfyAppearList and the Move
// reply.
bool IsReadInPlace(eNetRecvPID recv);

}  // namespace VORN::NetPacket::C2S
