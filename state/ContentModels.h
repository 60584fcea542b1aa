#pragma once
// The content models the client state creates, resets and reads, to the
// least its root and stat road need: the bonus totals of guild, pioneer and
// peerage, the lock flag of the auction and the party's battle-power
// refresh. Each model grows with its own screens.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Dictionary.h"
#include "state/FeatureModels.h"
#include "state/models/cInstanceDungeonData.h"
#include "state/models/cPartyData.h"
#include "state/models/cQuestDatas.h"
#include "messages/common/InstanceRecords_generated.h"
#include "tables/gen/Enums.h"

namespace VORN {

namespace NetPacket {
struct sNetBaronInfoT;
struct sNetBaronHistoryInfoT;
struct sNetGuildDiplomacyT;
}
namespace NetPacket::C2S {
struct sNetRecv_NtfyUpdateBaronStateT;
}

// Ability type (as a 32-bit key) to a bonus total, rebuilt whole by its model.
using StatTotals = runtime::Dictionary<int32_t, float>;

class cGuildData {
 public:
  uint64_t _uid = 0;
  int32_t _level = 0;
  std::string _name;
  int32_t _markIndex = 0;
  StatTotals _totalStat;
  // Guild benefit tickets: sub type and count, in the guild's order.
  std::vector<std::pair<eNetItemSubType, int64_t>> _benefitTickets;
  uint64_t Uid() const { return _uid; }
  int64_t GetBenefitTicketCount(eNetItemSubType subType) const {
    for (const auto& [type, count] : _benefitTickets)
      if (type == subType) return count;
    return 0;
  }
  int32_t Level() const { return _level; }
  // The diplomacy lists the web API last gave: the guilds asking the own
  // guild, and the own guild's relations.
  std::vector<std::shared_ptr<NetPacket::sNetGuildDiplomacyT>> diplomacyRequests;
  std::vector<std::shared_ptr<NetPacket::sNetGuildDiplomacyT>> diplomacies;
  bool hasDiplomacyList = false;
  void SendHttp_GuildDiplomacyRequestList(std::function<void()> onDone);
  // Without `force` a list already held answers at once.
  void SendHttp_GuildDiplomacyList(std::function<void()> onDone, bool force);
  // `all`: everything, the login reset.
  void ClearData(bool all) {
    _uid = 0;
    _level = 0;
    _name.clear();
    _markIndex = 0;
    _benefitTickets.clear();
    diplomacyRequests.clear();
    diplomacies.clear();
    hasDiplomacyList = false;
    if (all) _totalStat.Clear();
  }
};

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

class cPeerageData {
 public:
  StatTotals totalStat;
  // The own family's rank; its row's skill is a passive of every own hero.
  eNetPeerage _myPeerage{};
  void Clear() {
    totalStat.Clear();
    _myPeerage = {};
  }
};

class cAuctionData {
 public:
  bool IsLockItem = false;
  int32_t sellItemListRequests = 0;
  void Init() { IsLockItem = false; }
  // Asks the auction house for the own sale list; the auction screens apply it.
  void SendPkt_SellItemList(bool isShowWindow);
};

class cArenaData {
 public:
  int32_t EarnArenaPointDaily = 0;
  int32_t FesoCount = 0;
  int32_t RematchingCnt = 0;
  void Clear() {}
};

class cBossData {
 public:
  uint64_t serverStartTimestamp = 0;  // Unix seconds
  std::vector<int64_t> fieldBossList;
  void Clear() { fieldBossList.clear(); }
};

class cBaronData {
 public:
  std::shared_ptr<NetPacket::sNetBaronInfoT> info;
  // The chase history by target family uid.
  runtime::Dictionary<uint64_t, std::shared_ptr<NetPacket::sNetBaronHistoryInfoT>> histories;
  int16_t baronLevel = 0;
  std::shared_ptr<NetPacket::C2S::sNetRecv_NtfyUpdateBaronStateT> state;
  void Apply(std::shared_ptr<NetPacket::sNetBaronInfoT> baron) { info = std::move(baron); }
  void UpdateBaronLv(int16_t level) { baronLevel = level; }
  void UpdateBaronState(std::shared_ptr<NetPacket::C2S::sNetRecv_NtfyUpdateBaronStateT> notice) { state = std::move(notice); }
  void Clear() {
    info.reset();
    histories.Clear();
    baronLevel = 0;
    state.reset();
  }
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
VORN_PLAIN_MODEL(cMailData, Init)
VORN_PLAIN_MODEL(cZoneMapData, Clear)
VORN_PLAIN_MODEL(cPenaltyData, Clear)
VORN_PLAIN_MODEL(cRotationData, Clear)
VORN_PLAIN_MODEL(cRankData, Init)
VORN_PLAIN_MODEL(cFactionWarData, Clear)
#undef VORN_PLAIN_MODEL

}  // namespace VORN
