#pragma once
// The content models of the shop, the guild battle,
// events and the battle pass, to the least the client state's request and
// push glue reads and writes.
#include <cstdint>
#include <memory>
#include <vector>

#include "messages/c2s/Shop_records.h"
#include "messages/common/ShopRecords_records.h"
#include "runtime/DateTime.h"
#include "runtime/Dictionary.h"
#include "state/models/cBattlePass.h"
#include "state/models/cEventData.h"
#include "state/models/cMapLimitTimeInfo.h"
#include "state/models/cShopData.h"
#include "tables/gen/Enums.h"
#include "tables/gen/TableForward.h"

namespace VORN {

namespace NetPacket::C2WB {
struct sNetRecv_GuildBattleInfoT;
struct sNetRecv_GuildBattleTargetT;
struct sNetRecv_GuildBattleTournamentListT;
}  // namespace NetPacket::C2WB

class cGuildBattleData {
 public:
  int64_t InstanceTableIdx = 0;
  eNetMapDifficulty Difficulty{};
  uint64_t CurrentGvgInstanceUid = 0;
  bool IsParticipationRegist = false;
  std::shared_ptr<NetPacket::C2WB::sNetRecv_GuildBattleTournamentListT> GuildBattleTournamentList;
  std::shared_ptr<NetPacket::C2WB::sNetRecv_GuildBattleInfoT> info;
  std::shared_ptr<NetPacket::C2WB::sNetRecv_GuildBattleTargetT> target;
  // No schedule is held yet: the information is due.
  bool IsNeedUpdate() const { return !info; }
  void ClearTargetGuildInfo() { target.reset(); }
  void RecvHttp_GuildBattleInfo(std::shared_ptr<NetPacket::C2WB::sNetRecv_GuildBattleInfoT> reply);
  void RecvHttp_GuildBattleTarget(std::shared_ptr<NetPacket::C2WB::sNetRecv_GuildBattleTargetT> reply) {
    target = std::move(reply);
  }
  void Clear();
};

}  // namespace VORN
