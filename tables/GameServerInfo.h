#pragma once
// One entry of the server list, made from a world server record; its order
// and display name come from the server-name table.
#include <cstdint>
#include <optional>
#include <string>

namespace VORN::NetPacket {
struct sNetServerInfoT;
}

namespace VORN::Types {

enum class eCrowdedType : int32_t { NONE = 0, COMFORT = 1, CROWDED = 2, FULL = 3 };

struct sGameServerInfo {
  // OrderVal is the world's SERVER_WORLD_ORDER, 0 (and logged) when the
  // server-name table has no row for it; ServerName is the row's localised
  // name, or the world id in decimal when there is no row.
  sGameServerInfo(const NetPacket::sNetServerInfoT& server, bool inMaintenance);

  // Up to 0.40 COMFORT, up to 0.80 CROWDED, above FULL, NaN NONE; compared
  // in single precision.
  eCrowdedType GetCrowdedType() const;

  int32_t WorldID = 0;
  int32_t ServerID = 0;
  int32_t OrderVal = 0;
  std::string ServerName;
  std::optional<std::string> IpAddress;
  uint32_t PortNumber = 0;
  float CrowdedRate = 0;
  bool CanFamilyCreate = false;
  bool inMaintenance = false;
};

}  // namespace VORN::Types
