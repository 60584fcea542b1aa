#include "state/FeatureModels.h"

#include "messages/c2wb/GuildActivity_records.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/StateHelpers.h"
#include "tables/TableManager.h"
#include "tables/gen/cCashshopTable.h"
#include "tables/gen/cShopBasicTable.h"

namespace VORN {

void cGuildBattleData::RecvHttp_GuildBattleInfo(std::shared_ptr<NetPacket::C2WB::sNetRecv_GuildBattleInfoT> reply) {
  info = std::move(reply);
  if (info && info->Info) {
    CurrentGvgInstanceUid = info->Info->InstanceUid;
    IsParticipationRegist = info->Info->IsRegist;
  }
}

void cGuildBattleData::Clear() {
  CurrentGvgInstanceUid = 0;
  IsParticipationRegist = false;
  GuildBattleTournamentList.reset();
  info.reset();
  target.reset();
}

}  // namespace VORN
