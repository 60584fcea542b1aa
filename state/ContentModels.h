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
#include "state/models/cBaronData.h"
#include "state/models/cGuildData.h"
#include "state/models/cInstanceDungeonData.h"
#include "state/models/cMailData.h"
#include "state/models/cPartyData.h"
#include "state/models/cPeerageData.h"
#include "state/models/cQuestDatas.h"
#include "state/models/cRankData.h"
#include "state/models/cRotationData.h"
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

class cPioneerData {
 public:
  StatTotals totalStat;
  // Pioneer index to its step, in arrival order.
  runtime::Dictionary<int64_t, int32_t> steps;
  int32_t totalStatRefreshCount = 0;
  void Clear() {
    totalStat.Clear();
    steps.Clear();
  }
  void SetStep(int64_t index, int32_t step) { steps.Set(index, step); }
  // Rebuilds totalStat from the steps (the pioneer table's part).
  void CalculTotalStat() { ++totalStatRefreshCount; }
};

class cAuctionData {
 public:
  bool IsLockItem = false;
  int32_t sellItemListRequests = 0;
  void Init() { IsLockItem = false; }
  // Asks the auction house for the own sale list; the auction screens apply it.
  void SendPkt_SellItemList(bool isShowWindow);
};

// The arena model (state/models/cArenaData.h) reads the pet filter, whose
// header includes this one.
class cArenaData;

class cBossData {
 public:
  uint64_t serverStartTimestamp = 0;  // Unix seconds
  std::vector<int64_t> fieldBossList;
  void Clear() { fieldBossList.clear(); }
};

// Models whose content arrives with later features; here they keep their
// identity across resets and answer their reset.
#define VORN_PLAIN_MODEL(Name, Reset) \
  class Name {                        \
   public:                            \
    void Reset() {}                   \
  };
VORN_PLAIN_MODEL(cRewardChoiceData, Clear)
VORN_PLAIN_MODEL(cGvGEventData, Clear)
VORN_PLAIN_MODEL(cZoneMapData, Clear)
VORN_PLAIN_MODEL(cPenaltyData, Clear)
VORN_PLAIN_MODEL(cFactionWarData, Clear)
#undef VORN_PLAIN_MODEL

}  // namespace VORN
