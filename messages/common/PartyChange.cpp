/*
 * Unpacks one changed setting from a 64-bit value into a party list entry and leaves the entry's
 * other fields as they were.
 */
#include "messages/common/PartyChange.h"

namespace VORN::NetPacket {

bool ApplyPartyChange(const sNetPartyChangeInfoT& change, sNetNormalPartyListInfoT& entry) {
  const uint64_t v = change.Value;
  switch (change.ChangeType) {
    case eNetPartyChangeType::JOIN_TYPE:
      // The cast through int8_t keeps the byte's sign: 0xFF becomes -1, not 255.
      entry.JoinType = static_cast<eNetPartyJoinType>(static_cast<int8_t>(v & 0xFF));
      return true;
    case eNetPartyChangeType::INVITE_TYPE:
      entry.InviteType = static_cast<eNetPartyInviteType>(static_cast<int8_t>(v & 0xFF));
      return true;
    case eNetPartyChangeType::LEVEL:
      // 0x0000003C0000000A gives 10 and 60.
      entry.LevelMin = static_cast<uint16_t>(v & 0xFFFF);
      entry.LevelMax = static_cast<uint16_t>((v >> 32) & 0xFFFF);
      return true;
    case eNetPartyChangeType::CHANGE_LEADER:
      entry.LeaderUserUid = v;
      return true;
    default:
      return false;
  }
}

}  // namespace VORN::NetPacket
