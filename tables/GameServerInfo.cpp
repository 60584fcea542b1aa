/*
 * Turns one server record from the network into a server-list entry and grades its load. The
 * constructor copies the record's fields first, then uses the copied world id to look up the order
 * and display name in the server-name table; GetCrowdedType works from the stored rate alone.
 */
#include "tables/GameServerInfo.h"

#include "framework/MyDebug.h"
#include "messages/common/Records_records.h"
#include "runtime/Format.h"
#include "tables/TableManager.h"
#include "tables/gen/cServerNameTable.h"

namespace VORN::Types {

namespace {

// Null stands for no table, a table without records, or a world without a row, so the constructor
// needs a single fallback.
const tbl::cServerNameTable_Record* ServerNameRow(int32_t worldId) {
  cServerNameTable* table = TableManager::serverNameTable();
  if (!table || !table->Records()) return nullptr;
  return table->Records()->Find(cServerNameTable::Key(worldId));
}

}  // namespace

sGameServerInfo::sGameServerInfo(const NetPacket::sNetServerInfoT& server, bool maintenance)
    : WorldID(server.WorldId),
      ServerID(server.ServerId),
      IpAddress(server.Ip),
      PortNumber(server.Port),
      CrowdedRate(server.CrowdedRate),
      CanFamilyCreate(server.IsFamilyCreate),
      inMaintenance(maintenance) {
  const tbl::cServerNameTable_Record* row = ServerNameRow(WorldID);
  if (row) {
    OrderVal = row->SERVER_WORLD_ORDER;
    ServerName = TableManager::GetLocalizeString(row->SERVER_WORLD_NAME);
  } else {
    MyDebug::Log([this] { return runtime::Format("Not Found serverNameTable Key : {0}", {WorldID}); });
    ServerName = std::to_string(WorldID);
  }
}

// A negative rate counts as COMFORT; NaN fails each comparison and reaches the last return.
eCrowdedType sGameServerInfo::GetCrowdedType() const {
  // The bands leave gaps (0.405, 0.805): a rate in one, or NaN, has no level.
  if (CrowdedRate <= 0.40f) return eCrowdedType::COMFORT;
  if (CrowdedRate >= 0.41f && CrowdedRate <= 0.80f) return eCrowdedType::CROWDED;
  if (CrowdedRate >= 0.81f) return eCrowdedType::FULL;
  return eCrowdedType::NONE;
}

}  // namespace VORN::Types
