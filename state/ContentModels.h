#pragma once
// The content models the client state creates, resets and reads, to the
// least its root and stat road need: the bonus totals of pioneer and
// peerage, the lock flag of the auction and the party's battle-power
// refresh. Each model grows with its own screens; the full ones are in
// state/models/.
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
#include "state/models/cRewardChoiceData.h"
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

// Models whose content arrives with later features; here they keep their
// identity across resets and answer their reset.
#define VORN_PLAIN_MODEL(Name, Reset) \
  class Name {                        \
   public:                            \
    void Reset() {}                   \
  };
VORN_PLAIN_MODEL(cRotationData, Clear)
VORN_PLAIN_MODEL(cRankData, Init)
#undef VORN_PLAIN_MODEL

}  // namespace VORN
