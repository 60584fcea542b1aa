#include "messages/types/GameServerInfo.h"

#include <cmath>

#include "messages/common/Records_records.h"

namespace VORN::Types {

sGameServerInfo::sGameServerInfo(const NetPacket::sNetServerInfoT& server, bool maintenance, int32_t orderVal,
                                 std::string serverName)
    : WorldID(server.WorldId),
      ServerID(server.ServerId),
      OrderVal(orderVal),
      ServerName(std::move(serverName)),
      IpAddress(server.Ip),
      PortNumber(server.Port),
      CrowdedRate(server.CrowdedRate),
      CanFamilyCreate(server.IsFamilyCreate),
      inMaintenance(maintenance) {}

eCrowdedType sGameServerInfo::GetCrowdedType() const {
  if (std::isnan(CrowdedRate)) return eCrowdedType::NONE;
  if (CrowdedRate <= 0.40f) return eCrowdedType::COMFORT;
  if (CrowdedRate <= 0.80f) return eCrowdedType::CROWDED;
  return eCrowdedType::FULL;
}

}  // namespace VORN::Types
