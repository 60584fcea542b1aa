#pragma once
// The content models the client state creates, resets and reads (each in
// state/models/), in one include for the client state's root.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Dictionary.h"
#include "state/FeatureModels.h"
#include "state/models/cAuctionData.h"
#include "state/models/cBaronData.h"
#include "state/models/cBossData.h"
#include "state/models/cFactionWarData.h"
#include "state/models/cGuildData.h"
#include "state/models/cGvGEventData.h"
#include "state/models/cInstanceDungeonData.h"
#include "state/models/cMailData.h"
#include "state/models/cPartyData.h"
#include "state/models/cPeerageData.h"
#include "state/models/cPenaltyData.h"
#include "state/models/cPioneerData.h"
#include "state/models/cQuestDatas.h"
#include "state/models/cRankData.h"
#include "state/models/cRewardChoiceData.h"
#include "state/models/cRotationData.h"
#include "state/models/cZoneMapData.h"
#include "messages/common/InstanceRecords_generated.h"
#include "tables/gen/Enums.h"

namespace VORN {

namespace NetPacket {
struct sNetBaronInfoT;
struct sNetBaronHistoryInfoT;
}
namespace NetPacket::C2S {
struct sNetRecv_NtfyUpdateBaronStateT;
}

// Ability type (as a 32-bit key) to a bonus total, rebuilt whole by its model.
using StatTotals = runtime::Dictionary<int32_t, float>;

// The arena model (state/models/cArenaData.h) reads the pet filter, whose
// header includes this one.
class cArenaData;

}  // namespace VORN
