#pragma once
// The guild's trade records: the dock slots, the ships moored in them and
// the families aboard. The guild model (cGuildData) keeps them and names
// them as its nested types; the ship is declared at namespace level because
// the trade screens' event carries it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "messages/common/TradeShipRecords_generated.h"
#include "runtime/Dictionary.h"
#include "tables/gen/TableForward.h"

namespace VORN {

namespace NetPacket {
struct sNetTradeShipInfoT;
struct sNetGuildExpeditionInfoT;
}  // namespace NetPacket

// One family aboard a ship, with the heroes it put aboard.
class cGuildData_cGuildTradeJoinMemberInfo {
 public:
  int32_t _level = 0;
  std::string _name;
  std::vector<int64_t> _charList;
};

// One ship the guild owns.
class cGuildData_cGuildTradeShip {
 public:
  using JoinMemberPtr = std::shared_ptr<cGuildData_cGuildTradeJoinMemberInfo>;

  // A record the tables do not know leaves the ship's record as it was.
  void Apply(const NetPacket::sNetTradeShipInfoT& info);
  // A destination the tables do not know leaves the ship without one.
  void Apply(const NetPacket::sNetGuildExpeditionInfoT& info);

  std::shared_ptr<tbl::cTradeShipBasicTable_Record> _shipBasicRecord;
  std::shared_ptr<tbl::cDestinationTable_Record> _destinationRecord;
  // Every family aboard, the own one included.
  runtime::Dictionary<uint64_t, JoinMemberPtr> _otherChars;
  // The own family's heroes aboard, by hero uid.
  std::vector<uint64_t> _myChars;
  eNetTradeShipStatusType _state = eNetTradeShipStatusType::NONE;
  uint64_t _uid = 0;
  int32_t _slotIndex = 0;
  int64_t _grade = 0;
  int64_t _itemIndex = 0;
  int64_t _durability = 0;
  double _waitTime = 0;
  double _endTime = 0;
  int32_t _safeTradeCount = 0;
  int32_t _totalTradeCount = 0;
};

// One dock slot of the guild, with the ship moored in it (or none).
class cGuildData_cGuildTradeSlot {
 public:
  // A completed voyage with the own family aboard: a reward to collect here.
  bool IsCheckReward() const;

  int32_t _slotNum = 0;
  std::shared_ptr<tbl::cGuildDockSlotTable_Record> _dockSlotData;
  std::shared_ptr<cGuildData_cGuildTradeShip> _registShipData;
};

}  // namespace VORN
